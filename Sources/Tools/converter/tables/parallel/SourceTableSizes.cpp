#include "tables/parallel/SourceTableSizes.h"

#include "ddl/writers/conventions/WriterConventions.h"
#include "reading/structure/NotConverted.h"

#include <cerrno>
#include <cstdlib>

namespace tables {

std::string SourceTableSizesQuery(const DB_VERSION_INFO& source, const std::set<std::string>& schemas)
{
    if (source.dbmsType == VQDB_DB_POSTGRESQL)
        return "SELECT n.nspname AS table_schem, c.relname AS table_name,"
               " pg_catalog.pg_table_size(c.oid) AS table_bytes FROM pg_catalog.pg_class c"
               " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'm')"
               " AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')";
    if (source.dbmsType != VQDB_DB_MySQL || schemas.empty())
        return {};
    // Quotes and backslashes doubled: the text is the name whether or not
    // the server takes backslashes as escapes (without them, a name holding
    // one is not matched, and only its size is missed).
    std::string list;
    for (const std::string& schema : schemas)
        list += (list.empty() ? "'" : ", '") + DDL::MySqlLiteral(schema) + "'";
    return "SELECT TABLE_SCHEMA AS table_schem, TABLE_NAME AS table_name, DATA_LENGTH AS table_bytes"
           " FROM information_schema.TABLES WHERE TABLE_TYPE = 'BASE TABLE' AND TABLE_SCHEMA IN (" +
           list + ")";
}

std::map<std::pair<std::string, std::string>, std::int64_t> ParseSourceTableSizes(const std::string& result)
{
    std::map<std::pair<std::string, std::string>, std::int64_t> sizes;
    for (auto& row : reading::ParseResultRows(result)) {
        const std::string& text = row["table_bytes"];
        char* end = nullptr;
        errno = 0;
        const long long bytes = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno != 0 || bytes < 0)
            continue;
        sizes[{row["table_schem"], row["table_name"]}] = bytes;
    }
    return sizes;
}

} // namespace tables
