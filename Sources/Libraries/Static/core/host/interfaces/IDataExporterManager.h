// The two managers that libVQDataProcessor exports, each through its own
// creation object ("CreateInstanceIDataExporterManager",
// "CreateInstanceITableStatisticExporterManager"). The converter asks for
// one of them per run. Slot order is a contract between the converter and
// the export library.
#pragma once

#include <memory>

class IMorvane;
class IDataExporter;
class ITableStatisticExporter;

class IDataExporterManager {
public:
    // 0, 1
    virtual ~IDataExporterManager() = default;
    // 2: the parallel exporter when the host's CheckEnableMultiExport is true.
    virtual std::shared_ptr<IDataExporter> Factory(IMorvane* host) = 0;
};

class ITableStatisticExporterManager {
public:
    // 0, 1
    virtual ~ITableStatisticExporterManager() = default;
    // 2
    virtual std::shared_ptr<ITableStatisticExporter> Factory(IMorvane* host) = 0;
};
