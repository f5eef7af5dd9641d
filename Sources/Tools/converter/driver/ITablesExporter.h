// The converter's tables exporter as the rest of the driver sees it: it
// exports every selected table of the run once, and afterwards tells which
// tables it exported, in the order their import must follow. The general
// import script reads the list; the exporters themselves live with the
// export control. Never reorder the slots.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"

#include <cstdint>
#include <list>
#include <memory>

class IVQDBTableInfo;
class Morvane;
class IDataExporterManager;
class ITableStatisticExporterManager;
class ILog;

class ITablesExporter {
public:
    using TableList = std::list<std::shared_ptr<IVQDBTableInfo>>;

    virtual ~ITablesExporter() = default;
    // Exports the tables of the run's object list; 0 done.
    virtual int ExportTables(VQDBObjectInfoListPtr objects) = 0;
    // The exported tables, in import order.
    virtual TableList GetTableLists() = 0;
    virtual std::uint64_t GetTotalTabExported() = 0;

    // The run's tables exporter: the assessment one in an assessment run,
    // the multi-threaded one when the host enables the parallel export,
    // else the single-threaded one. Throws std::logic_error when the export
    // library gives no data exporter.
    static std::shared_ptr<ITablesExporter> Factory(Morvane* host, std::shared_ptr<IDataExporterManager> exporters,
                                                    std::shared_ptr<ITableStatisticExporterManager> statistics,
                                                    std::shared_ptr<ILog> log);
};
