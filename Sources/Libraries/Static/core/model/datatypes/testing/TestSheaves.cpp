#include "datatypes/testing/TestSheaves.h"

#include "datatypes/DataTypeRegistry.h"

namespace morvane::testing {
namespace {

const SVQDBToDBMSDataType kBinaryTarget[] = {
    {1, 8000, 0, 0, 0, "VARCHAR"},
    {1, 2147483647, 0, 0, 0, "TEXT"},
    {17, 8000, 0, 0, 0, "VARBINARY"},
    {17, 2147483647, 0, 0, 0, "IMAGE"},
};

} // namespace

DB_VERSION_INFO Dbms(long long type, long long subtype, long long major, long long minor)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subtype;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

DB_VERSION_INFO PostgreSQL84() { return Dbms(VQDB_DB_POSTGRESQL, -1, 8, 4); }
DB_VERSION_INFO MySQL51() { return Dbms(VQDB_DB_MySQL, -1, 5, 1); }
DB_VERSION_INFO SqlServer110() { return Dbms(VQDB_DB_MSSQL, -1, 11, 0); }
DB_VERSION_INFO Teradata() { return Dbms(VQDB_DB_TERADATA, -1, 0, 0); }
DB_VERSION_INFO BinaryDatabaseTarget() { return Dbms(VQDB_DB_MSSQL_GOOGLE_CLOUD_SQL, -1, 0, 0); }
DB_VERSION_INFO BinaryLanguageTarget() { return Dbms(VQDB_DB_XQUERY, -1, 0, 0); }

void DeclareTestSheaves()
{
    static const bool declared = [] {
        (void)VQDB::GetIndex(PostgreSQL84()); // the built-in maps first
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(BinaryDatabaseTarget(), kBinaryTarget);
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(BinaryLanguageTarget(), kBinaryTarget);
        return true;
    }();
    (void)declared;
}

} // namespace morvane::testing
