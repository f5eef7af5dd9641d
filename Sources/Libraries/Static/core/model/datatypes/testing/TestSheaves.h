// The targets the tests of the data-type operations use. PostgreSQL 8.4,
// MySQL 5.1, SQL Server 11.0 and Teradata are read through the built-in
// maps; two small maps of targets without a built-in map show the binary
// fallback for a database and a language target. They are declared after
// the built-in maps, so GetIndex prefers them for their versions in the
// test process.
#pragma once

#include "dbms/DBMSTypes.h"

namespace morvane::testing {

// Declares the test maps once per process.
void DeclareTestSheaves();

DB_VERSION_INFO PostgreSQL84();
DB_VERSION_INFO MySQL51();
DB_VERSION_INFO SqlServer110();
DB_VERSION_INFO Teradata();
// A database target (the Google Cloud SQL Server value) whose map has
// VARBINARY but no BLOB row, and a language target with the same rows.
DB_VERSION_INFO BinaryDatabaseTarget();
DB_VERSION_INFO BinaryLanguageTarget();

DB_VERSION_INFO Dbms(long long type, long long subtype = -1, long long major = -1, long long minor = -1);

} // namespace morvane::testing
