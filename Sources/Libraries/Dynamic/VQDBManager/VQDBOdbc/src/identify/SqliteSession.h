// Whether a session reads a SQLite database. SQLite has no DBMS number of
// its own: it is the unknown DBMS (60), told apart by the name its driver
// answers SQL_DBMS_NAME with.
#pragma once

#include <string>

class CODBCDatabaseSession;

bool IsSqliteSession(CODBCDatabaseSession& session);

// Whether a name is one SQLite keeps for itself ("sqlite_sequence",
// "sqlite_stat1", ...): SQLite refuses a CREATE of any name that begins with
// "sqlite_" in any letter case, so none is a user's table.
bool IsSqliteInternalName(const char* name);

// The affinity SQLite gives a column of the declared type, by its rules
// (https://www.sqlite.org/datatype3.html, 3.1): a type holding INT is an
// integer, else one holding CHAR, CLOB or TEXT a text, else one holding BLOB
// or none at all a blob, else REAL, FLOA or DOUB a real, else a number. The
// target's type follows it, and so must the form its values are read in.
enum class SqliteAffinity { Integer, Text, Blob, Real, Numeric };
SqliteAffinity SqliteAffinityOf(const std::string& declared);

// The ODBC type code a SQLite column's values are read with, from its
// declared type and the code the driver gives it: the driver goes by other
// words than SQLite (BLOB SUB_TYPE TEXT, of text affinity, is binary to it;
// a column of no type is a VARCHAR), so a text column whose code is binary
// is read as long text, and a blob column whose code is a text as long
// binary; any other code stands.
short SqliteValueCode(const std::string& declared, short driverCode);
