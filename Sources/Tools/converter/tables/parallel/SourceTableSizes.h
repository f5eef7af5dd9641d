// The sizes of the source's tables as its catalogue keeps them, read once
// before a parallel export: the download threads take the largest tables
// first, so that the longest export does not start last.
#pragma once

#include "dbms/DBMSTypes.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace tables {

// The catalogue query of a source that keeps the size of its tables
// (PostgreSQL, the MySQL family): one row per table of `schemas` (table_schem,
// table_name, table_bytes). Empty for any other source, or without a
// schema. The schemas reach the query as quoted literals.
std::string SourceTableSizesQuery(const DB_VERSION_INFO& source, const std::set<std::string>& schemas);

// The bytes by schema and table name in such a query's result document; a
// row whose size is not a number is left out.
std::map<std::pair<std::string, std::string>, std::int64_t> ParseSourceTableSizes(const std::string& result);

} // namespace tables
