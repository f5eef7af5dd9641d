// What the tests read back from the throwaway servers' catalogues: the
// columns of a table with the type the catalogue gives, in their order.
#pragma once

#include "support/DbServers.h"
#include "support/SqlQuoting.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace morvane::testing {

using CatalogueColumns = std::vector<std::pair<std::string, std::string>>;  // name, type

namespace detail {
inline CatalogueColumns NameTypeLines(const std::string& text)
{
    CatalogueColumns columns;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            columns.emplace_back(line.substr(0, line.find('|')), line.substr(line.find('|') + 1));
    return columns;
}
} // namespace detail

// The columns of schema.table, with format_type's text of each type.
inline CatalogueColumns PgColumns(const PgServer& server, const std::string& database, const std::string& schema,
                                  const std::string& table)
{
    return detail::NameTypeLines(server.query(
        "SELECT a.attname || '|' || format_type(a.atttypid, a.atttypmod) FROM pg_attribute a"
        " JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
        " WHERE n.nspname = " + Literal(schema) + " AND c.relname = " + Literal(table) +
            " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
        database));
}

// The columns of database.table, with information_schema's COLUMN_TYPE.
inline CatalogueColumns MariaDbColumns(const MariaDbServer& server, const std::string& database,
                                       const std::string& table)
{
    return detail::NameTypeLines(server.query(
        "SELECT CONCAT(COLUMN_NAME, '|', COLUMN_TYPE) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
        MyLiteral(database) + " AND TABLE_NAME = " + MyLiteral(table) + " ORDER BY ORDINAL_POSITION"));
}

// SHOW CREATE `kind` `name` of `database`: its sql_mode and statement,
// without the definer (the account that made it on that server).
inline std::string MariaDbShownProgram(const MariaDbServer& server, const std::string& database,
                                       const std::string& kind, const std::string& name)
{
    const std::string row = server.query("SHOW CREATE " + kind + " " + BackQuoted(name), database);
    const std::size_t mode = row.find('\t');
    const std::size_t text = row.find('\t', mode + 1);
    std::string shown = row.substr(mode + 1, row.find('\t', text + 1) - mode - 1);
    const std::size_t definer = shown.find(" DEFINER=");
    if (definer != std::string::npos)
        shown.erase(definer, shown.find("` ", shown.find("@`", definer)) + 1 - definer);
    return shown;
}

} // namespace morvane::testing
