// Whether a session reads a SQLite database. SQLite has no DBMS number of
// its own: it is the unknown DBMS (60), told apart by the name its driver
// answers SQL_DBMS_NAME with.
#pragma once

class CODBCDatabaseSession;

bool IsSqliteSession(CODBCDatabaseSession& session);
