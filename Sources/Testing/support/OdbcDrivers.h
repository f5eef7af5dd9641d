// The ODBC drivers of Debian's packages that the tests reach the real
// servers through (odbc-postgresql, odbc-mariadb, libsqliteodbc), by the
// path of their library: a test's odbc.ini names a driver by its path, so
// that its odbcinst.ini can stay empty.
#pragma once

namespace morvane::testing {

inline constexpr const char* kPsqlOdbc = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";
inline constexpr const char* kMariaDbOdbc = "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so";
inline constexpr const char* kSqliteOdbc = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

} // namespace morvane::testing
