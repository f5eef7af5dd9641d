// The statistics exporter of an assessment run: for one table at a time it
// stores the row count ("RowsCount") and data size ("TableDataSize") as
// options of the table. Slot order is a contract between the converter and
// the export library.
#pragma once

#include <memory>

class IMorvane;
class IDBConnection;
class IVQDBTableInfo;
class ILog;

class ITableStatisticExporter {
public:
    // 0, 1
    virtual ~ITableStatisticExporter() = default;
    // 2: throws std::logic_error for an empty connection.
    virtual int Initialization(IMorvane* host, std::shared_ptr<IDBConnection> connection,
                               std::shared_ptr<ILog> log) = 0;
    // 3: 0 also after a reported failure, -2 after an unrecognised one.
    virtual int CollectTableStatistic(std::shared_ptr<IVQDBTableInfo> table) = 0;
};
