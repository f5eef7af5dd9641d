// PostgreSQL's column list (information_schema.columns) holds only the
// columns the reading role has some privilege on, so a column the role may
// not read is missing from the table as read, and the table would arrive
// without it if its rows could be read another way. The columns the role
// may not read are looked up once after the structure, in the tables where
// the role sees some column, and each such table is failed with them named.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace reading {

// One row per column the role may not SELECT (table_schem, table_name,
// column_name quoted as an identifier, role_name), of the tables where the
// role holds a privilege on some column; tables the role sees no column of
// are left out (they are read as tables without columns, and the query of
// their rows says why).
const char* PostgresUnreadColumnsQuery();

// The rows of that query's result document by table, the columns in their
// order, and the role that may not read them.
struct UnreadColumns {
    std::vector<std::string> columns;
    std::string role;
};
std::map<std::pair<std::string, std::string>, UnreadColumns> ParseUnreadColumns(const std::string& result);

// The cause a failed table is named with: the columns, the role and what
// would become of the table.
std::string UnreadColumnsText(const UnreadColumns& unread);

} // namespace reading
