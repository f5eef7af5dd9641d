// The columns of a table as the catalogue lists them.
#pragma once

#include "interfaces/IVQDBObjectInterfaces.h"

#include <memory>

namespace DDL {

// The kind of a table's sub-objects that lists its columns.
inline constexpr long kTableColumnKind = 17;

// Calls `each` with every column of the table that has a name, and that
// name, in the catalogue's order.
template <class Each>
void ForEachNamedColumn(const std::shared_ptr<IVQDBTableInfo>& table, Each each)
{
    std::shared_ptr<VQDBObjectList> columns;
    if (!table || table->get_Objects(kTableColumnKind, columns, "%") != 0 || !columns)
        return;
    for (;;) {
        std::shared_ptr<IVQDBObject> item;
        const int next = columns->get_Next(item);
        if (next == 100 || next < 0 || !item)
            break;
        const auto column = std::dynamic_pointer_cast<IVQDBColumnInfo>(item);
        char columnName[512] = {};
        unsigned long length = 0;
        if (column && column->get_ColumnName(columnName, sizeof columnName - 1, &length) == 0 && columnName[0] != '\0')
            each(column, columnName);
    }
}

} // namespace DDL
