#include "reading/structure/UnreadColumns.h"

#include "reading/structure/NotConverted.h"

namespace reading {

const char* PostgresUnreadColumnsQuery()
{
    return "SELECT n.nspname AS table_schem, c.relname AS table_name, pg_catalog.quote_ident(a.attname) AS column_name,"
           " CURRENT_USER AS role_name FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
           " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') AND a.attnum > 0"
           " AND NOT a.attisdropped AND NOT pg_catalog.has_table_privilege(c.oid, 'SELECT')"
           " AND pg_catalog.has_any_column_privilege(c.oid, 'SELECT, INSERT, UPDATE, REFERENCES')"
           " AND NOT pg_catalog.has_column_privilege(c.oid, a.attnum, 'SELECT')"
           " AND n.nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast')"
           " AND n.nspname NOT LIKE 'pg\\_temp%' AND n.nspname NOT LIKE 'pg\\_toast\\_temp%' ORDER BY 1, 2, a.attnum";
}

std::map<std::pair<std::string, std::string>, UnreadColumns> ParseUnreadColumns(const std::string& result)
{
    std::map<std::pair<std::string, std::string>, UnreadColumns> tables;
    for (auto& row : ParseResultRows(result)) {
        UnreadColumns& table = tables[{row["table_schem"], row["table_name"]}];
        table.columns.push_back(row["column_name"]);
        table.role = row["role_name"];
    }
    return tables;
}

std::string UnreadColumnsText(const UnreadColumns& unread)
{
    std::string names;
    for (const std::string& column : unread.columns)
        names += (names.empty() ? "" : ", ") + column;
    std::string text = std::string(unread.columns.size() == 1 ? "the column " : "the columns ") + names +
                       " may not be read by the role " + unread.role +
                       " (no SELECT privilege), and the table would arrive without " +
                       (unread.columns.size() == 1 ? "it" : "them");
    // One line in the log whatever the names hold.
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return text;
}

} // namespace reading
