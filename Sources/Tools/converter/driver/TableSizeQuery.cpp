// The driver's table-size query: the text the table statistics run, for the
// run's source and its session, so that a caller is shown what would be
// measured.
#include "driver/Morvane.h"

#include "statistics/TableSizeQuery.h"

Vqe::U8CString Morvane::GetTableSizeQuery(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    return Vqe::U8CString(VQDB::TableSizeQuery(VQDB::TableSizeSourceOf(*this), schema.str(), table.str()));
}
