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

class ITablesExporter {
public:
    using TableList = std::list<std::shared_ptr<IVQDBTableInfo>>;

    virtual ~ITablesExporter() = default;
    // Exports the tables of the run's object list; 0 done.
    virtual int ExportTables(VQDBObjectInfoListPtr objects) = 0;
    // The exported tables, in import order.
    virtual TableList GetTableLists() = 0;
    virtual std::uint64_t GetTotalTabExported() = 0;
};
