// The two managers of libVQDataProcessor, created through the library's
// exported creation objects.
#pragma once

#include "interfaces/IDataExporterManager.h"

class CDataExporterManager : public IDataExporterManager {
public:
    // The parallel exporter for a host that enables multi-export, the
    // single-threaded one otherwise.
    std::shared_ptr<IDataExporter> Factory(IMorvane* host) override;
};

class CTableStatisticManager : public ITableStatisticExporterManager {
public:
    std::shared_ptr<ITableStatisticExporter> Factory(IMorvane* host) override;
};

IDataExporterManager* pluginCreateInstanceIDataExporterManager();
ITableStatisticExporterManager* pluginCreateInstanceITableStatisticExporterManager();
