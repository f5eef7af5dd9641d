// The converter's tables exporter as the data exporter sees it: nested
// tables found while columns are described are handed back, and the primary
// key of a table is asked for. Slot order is a contract between the
// converter and the export library.
#pragma once

#include "strings/U8CString.h"

#include <cstdint>
#include <memory>

class IVQDBTableInfo;

class IDataExporterOwner {
public:
    // 0, 1
    virtual ~IDataExporterOwner() = default;
    // 2: records a nested-table column for a later nested export.
    virtual void AddNestedTable(const char* column, const char* table, unsigned long position) = 0;
    // 3: true and the key column's name when the owner knows one.
    virtual bool GetColumWithPrimaryKey(std::shared_ptr<IVQDBTableInfo> table, Vqe::U8CString& column) const = 0;
    // 4: the rows of the table being exported so far, about once a second
    // while its rows are read, so that a long table shows it moves. An
    // owner that shows nothing ignores them.
    virtual void RowsExportedSoFar(std::uint64_t /*rows*/) {}
};
