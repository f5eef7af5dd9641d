#include "tables/parallel/SourceTableSizes.h"

#include "ddl/writers/conventions/WriterConventions.h"
#include "reading/structure/NotConverted.h"

#include <cerrno>
#include <cstdlib>

namespace tables {

std::string SourceTableSizesQuery(const DB_VERSION_INFO& source, const std::set<std::string>& schemas)
{
    const bool postgres = source.dbmsType == VQDB_DB_POSTGRESQL;
    if ((!postgres && source.dbmsType != VQDB_DB_MySQL) || schemas.empty())
        return {};
    // Each name a literal with its quotes and backslashes doubled: on
    // PostgreSQL an E'...' constant, the name whatever
    // standard_conforming_strings says; in the MySQL family the name where
    // the server takes backslashes as escapes (without them, a name holding
    // one is not matched, and only its size is missed).
    std::string list;
    for (const std::string& schema : schemas)
        list += (list.empty() ? "" : ", ") + (postgres ? DDL::PgLiteral(schema) : "'" + DDL::MySqlLiteral(schema) + "'");
    // Only the run's schemas: pg_table_size looks at every relation's files.
    if (postgres)
        return "SELECT n.nspname AS table_schem, c.relname AS table_name,"
               " pg_catalog.pg_table_size(c.oid) AS table_bytes FROM pg_catalog.pg_class c"
               " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'm')"
               " AND n.nspname IN (" +
               list + ")";
    return "SELECT TABLE_SCHEMA AS table_schem, TABLE_NAME AS table_name, DATA_LENGTH AS table_bytes"
           " FROM information_schema.TABLES WHERE TABLE_TYPE IN ('BASE TABLE', 'SYSTEM VERSIONED') AND TABLE_SCHEMA IN (" +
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
