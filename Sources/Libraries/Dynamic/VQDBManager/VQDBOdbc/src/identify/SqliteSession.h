// Whether a session reads a SQLite database. SQLite has no DBMS number of
// its own: it is the unknown DBMS (60), told apart by the name its driver
// answers SQL_DBMS_NAME with.
#pragma once

class CODBCDatabaseSession;

bool IsSqliteSession(CODBCDatabaseSession& session);

// Whether a name is one SQLite keeps for itself ("sqlite_sequence",
// "sqlite_stat1", ...): SQLite refuses a CREATE of any name that begins with
// "sqlite_" in any letter case, so none is a user's table.
bool IsSqliteInternalName(const char* name);
