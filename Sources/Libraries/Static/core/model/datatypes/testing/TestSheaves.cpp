#include "datatypes/testing/TestSheaves.h"

#include "datatypes/DataTypeRegistry.h"

namespace morvane::testing {
namespace {

const SVQDBToDBMSDataType kPostgreSQL84[] = {
    {28, 1, 0, 0, 0, "BOOLEAN"},
    {0, 10485760, 0, 0, 0, "CHAR"},
    {0, 2147483647, 0, 0, 0, "TEXT"},
    {1, 10485760, 0, 0, 0, "VARCHAR"},
    {1, 2147483647, 0, 0, 0, "TEXT"},
    {7, 2147483647, 0, 0, 0, "TEXT"},
    {9, 10485760, 0, 0, 0, "VARCHAR"},
    {9, 1073741823, 0, 0, 0, "TEXT"},
    {16, 2147483647, 0, 0, 0, "BYTEA"},
    {17, 2147483647, 0, 0, 0, "BYTEA"},
    {20, 2147483647, 0, 0, 0, "BYTEA"},
    {23, 2147483647, 0, 0, 0, "BYTEA"},
    {25, 31, 0, 0, 31, "DECIMAL"},
    {26, 31, 0, 0, 31, "NUMERIC"},
    {27, 1, 0, 0, 0, "BOOLEAN"},
    {27, 64, 0, 0, 0, "BIT"},
    {34, 5, 0, 0, 0, "SMALLINT"},
    {35, 10, 0, 0, 0, "INTEGER"},
    {37, 20, 0, 0, 0, "BIGINT"},
    {42, 24, 0, 0, 0, "REAL"},
    {43, 53, 0, 0, 0, "DOUBLE PRECISION"},
    {46, 53, 0, 0, 0, "DOUBLE PRECISION"},
    {48, 10, 0, 0, 0, "DATE"},
    {49, 8, 0, 0, 0, "TIME"},
    {57, 10, 0, 0, 0, "TIMESTAMP"},
    {53, 26, 0, 6, 6, "TIMESTAMP"},
    {54, 14, 0, 0, 6, "TIMESTAMP WITH TIME ZONE"},
    {62, 12, 0, 0, 0, "INTERVAL MONTH"},
    {71, 25, 0, 0, 0, "INTERVAL"},
    {103, 36, 0, 0, 0, "UUID"},
};

const SVQDBToDBMSDataType kMySQL51[] = {
    {0, 255, 0, 0, 0, "CHAR"},
    {0, 65535, 0, 0, 0, "TEXT"},
    {0, 16777215, 0, 0, 0, "MEDIUMTEXT"},
    {0, 2147483647, 0, 0, 0, "LONGTEXT"},
    {1, 65535, 0, 0, 0, "VARCHAR"},
    {1, 16777215, 0, 0, 0, "MEDIUMTEXT"},
    {1, 2147483647, 0, 0, 0, "LONGTEXT"},
    {7, 2147483647, 0, 0, 0, "LONGTEXT"},
    {16, 255, 0, 0, 0, "BINARY"},
    {16, 65535, 0, 0, 0, "BLOB"},
    {16, 16777215, 0, 0, 0, "MEDIUMBLOB"},
    {16, 2147483647, 0, 0, 0, "LONGBLOB"},
    {17, 255, 0, 0, 0, "VARBINARY"},
    {17, 65535, 0, 0, 0, "BLOB"},
    {17, 16777215, 0, 0, 0, "MEDIUMBLOB"},
    {17, 2147483647, 0, 0, 0, "LONGBLOB"},
    {20, 255, 0, 0, 0, "TINYBLOB"},
    {20, 65535, 0, 0, 0, "BLOB"},
    {20, 16777215, 0, 0, 0, "MEDIUMBLOB"},
    {20, 2147483647, 0, 0, 0, "LONGBLOB"},
    {23, 2147483647, 0, 0, 0, "LONGBLOB"},
    {25, 65, 0, 0, 65, "DECIMAL"},
    {25, 66, 0, -84, 127, "DOUBLE"},
    {26, 65, 0, 0, 65, "NUMERIC"},
    {26, 66, 0, -84, 127, "DOUBLE"},
    {27, 1, 0, 0, 0, "BOOLEAN"},
    {27, 64, 0, 0, 0, "BIT"},
    {28, 1, 0, 0, 0, "BOOLEAN"},
    {33, 3, 0, 0, 0, "TINYINT"},
    {34, 5, 0, 0, 0, "SMALLINT"},
    {35, 8, 0, 0, 0, "MEDIUMINT"},
    {35, 10, 0, 0, 0, "INT"},
    {14, 2, 0, 0, 0, "TINYINT"},
    {14, 6, 0, 0, 0, "MEDIUMINT"},
    {14, 9, 0, 0, 0, "INT"},
    {37, 20, 0, 0, 0, "BIGINT"},
    {42, 24, 0, 0, 0, "REAL"},
    {43, 53, 0, 0, 0, "FLOAT"},
    {46, 53, 0, 0, 0, "DOUBLE"},
    {48, 10, 0, 0, 0, "DATE"},
    {49, 8, 0, 0, 0, "TIME"},
    {57, 10, 0, 0, 0, "DATETIME"},
    {53, 26, 0, 6, 6, "DATETIME"},
    {103, 36, 0, 0, 0, "CHAR"},
};

const SVQDBToDBMSDataType kSqlServer110[] = {
    {1, 4000, 0, 0, 0, "VARCHAR"},
    {1, 8000, 0, 0, 0, "VARCHAR"},
    {1, 2147483647, 0, 0, 0, "VARCHAR(MAX)"},
    {7, 2147483647, 0, 0, 0, "VARCHAR(MAX)"},
    {9, 4000, 0, 0, 0, "NVARCHAR"},
    {9, 1073741823, 0, 0, 0, "NVARCHAR(MAX)"},
    {17, 8000, 0, 0, 0, "VARBINARY"},
    {17, 2147483647, 0, 0, 0, "VARBINARY(MAX)"},
    {23, 2147483647, 0, 0, 0, "VARBINARY(MAX)"},
    {25, 38, 0, 0, 38, "DECIMAL"},
    {26, 38, 0, 0, 38, "NUMERIC"},
    {34, 5, 0, 0, 0, "SMALLINT"},
    {35, 10, 0, 0, 0, "INT"},
    {43, 53, 0, 0, 0, "FLOAT"},
    {48, 10, 0, 0, 0, "DATE"},
    {53, 20, 0, 0, 0, "DATETIME2"},
    {62, 12, 0, 0, 0, "CHAR"},
    {71, 25, 0, 0, 0, "CHAR"},
};

const SVQDBToDBMSDataType kTeradata[] = {
    {1, 64000, 0, 0, 0, "VARCHAR"},
    {23, 2147483647, 0, 0, 0, "BLOB"},
};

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
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(PostgreSQL84(), kPostgreSQL84);
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(MySQL51(), kMySQL51);
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(SqlServer110(), kSqlServer110);
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(Teradata(), kTeradata);
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(BinaryDatabaseTarget(), kBinaryTarget);
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(BinaryLanguageTarget(), kBinaryTarget);
        return true;
    }();
    (void)declared;
}

} // namespace morvane::testing
