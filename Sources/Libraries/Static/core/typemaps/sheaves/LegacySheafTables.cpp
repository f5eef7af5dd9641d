// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The maps of SEA 4GL (shared with Gupta SAL) and ACCELL (4GL and forms).
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

namespace {

const SVQDBToDBMSDataType kSea4GLToDBMSDataTypes[] = {
    {0, 32767, 0, 0, 0, "CHAR"},
    {0, 2147483647, 0, 0, 0, "CLOB"},
    {1, 255, 0, 0, 0, "VARCHAR"},
    {1, 32739, 0, 0, 0, "LVARCHAR"},
    {1, 2147483647, 0, 0, 0, "CLOB"},
    {4, 32739, 0, 0, 0, "LVARCHAR"},
    {136, 32739, 0, 0, 0, "LVARCHAR"},
    {4, 2147483647, 0, 0, 0, "CLOB"},
    {136, 2147483647, 0, 0, 0, "CLOB"},
    {8, 32767, 0, 0, 0, "NCHAR"},
    {8, 1073741823, 0, 0, 0, "CLOB"},
    {9, 255, 0, 0, 0, "NVARCHAR"},
    {9, 16350, 0, 0, 0, "LVARCHAR"},
    {9, 1073741823, 0, 0, 0, "CLOB"},
    {10, 16350, 0, 0, 0, "LVARCHAR"},
    {10, 1073741823, 0, 0, 0, "CLOB"},
    {16, 254, 0, 0, 0, "BLOB"},
    {17, 254, 0, 0, 0, "BLOB"},
    {20, 2147483647, 0, 0, 0, "BLOB"},
    {25, 31, 0, 0, 31, "DECIMAL"},
    {26, 31, 0, 0, 31, "NUMERIC"},
    {27, 1, 0, 0, 0, "SMALLINT"},
    {33, 3, 0, 0, 0, "SMALLINT"},
    {34, 5, 0, 0, 0, "SMALLINT"},
    {14, 9, 0, 0, 0, "INTEGER"},
    {35, 10, 0, 0, 0, "INTEGER"},
    {37, 20, 0, 0, 0, "INT8"},
    {38, 3, 0, 0, 0, "SMALLINT"},
    {39, 5, 0, 0, 0, "SMALLINT"},
    {40, 10, 0, 0, 0, "INTEGER"},
    {41, 20, 0, 0, 0, "INT8"},
    {42, 24, 0, 0, 0, "REAL"},
    {43, 53, 0, 0, 0, "FLOAT"},
    {46, 53, 0, 0, 0, "DOUBLE PRECISION"},
    {48, 10, 0, 0, 0, "DATE"},
    {49, 8, 0, 0, 0, "DATETIME YEAR TO FRACTION()"},
    {52, 16, 0, 0, 0, "DATETIME YEAR TO FRACTION()"},
    {57, 10, 0, 0, 0, "DATETIME YEAR TO SECOND"},
    {53, 26, 0, 0, 0, "DATETIME YEAR TO SECOND"},
    {53, 26, 0, 6, 6, "DATETIME YEAR TO FRACTION()"},
    {58, 10, 0, 4, 4, "DECIMAL"},
    {59, 19, 0, 4, 4, "DECIMAL"},
    {61, 9, 0, 0, 0, "INTERVAL YEAR() TO YEAR"},
    {62, 12, 0, 0, 0, "INTERVAL YEAR() TO MONTH"},
    {63, 9, 0, 0, 0, "INTERVAL MONTH() TO MONTH"},
    {64, 9, 0, 0, 0, "INTERVAL DAY() TO DAY"},
    {65, 12, 0, 0, 0, "INTERVAL DAY() TO HOUR"},
    {66, 15, 0, 0, 0, "INTERVAL DAY() TO MINUTE"},
    {67, 28, 0, 0, 0, "INTERVAL DAY() TO SECOND"},
    {69, 9, 0, 0, 0, "INTERVAL HOUR() TO HOUR"},
    {70, 12, 0, 0, 0, "INTERVAL HOUR() TO MINUTE"},
    {71, 25, 0, 0, 0, "INTERVAL HOUR() TO SECOND"},
    {72, 9, 0, 0, 0, "INTERVAL MINUTE() TO MINUTE"},
    {73, 22, 0, 0, 0, "INTERVAL MINUTE() TO SECOND"},
    {74, 12, 0, 0, 0, "INTERVAL SECOND() TO SECOND"},
    {103, 36, 0, 0, 0, "CHAR"},
    {105, 8000, 0, 0, 0, "BYTE"},
    {112, 8, 0, 0, 0, "BYTE"},
};

const SVQDBToDBMSDataType kAccellToDBMSDataTypes[] = {
    {0, 32767, 0, 0, 0, "CHAR"},
    {0, 2147483647, 0, 0, 0, "CLOB"},
    {1, 255, 0, 0, 0, "VARCHAR"},
    {1, 32739, 0, 0, 0, "LVARCHAR"},
    {1, 2147483647, 0, 0, 0, "CLOB"},
    {4, 32739, 0, 0, 0, "LVARCHAR"},
    {136, 32739, 0, 0, 0, "LVARCHAR"},
    {4, 2147483647, 0, 0, 0, "CLOB"},
    {136, 2147483647, 0, 0, 0, "CLOB"},
    {8, 32767, 0, 0, 0, "NCHAR"},
    {8, 1073741823, 0, 0, 0, "CLOB"},
    {9, 255, 0, 0, 0, "NVARCHAR"},
    {9, 16350, 0, 0, 0, "LVARCHAR"},
    {9, 1073741823, 0, 0, 0, "CLOB"},
    {10, 16350, 0, 0, 0, "LVARCHAR"},
    {10, 1073741823, 0, 0, 0, "CLOB"},
    {16, 254, 0, 0, 0, "BLOB"},
    {17, 254, 0, 0, 0, "BLOB"},
    {20, 2147483647, 0, 0, 0, "BLOB"},
    {25, 31, 0, 0, 31, "DECIMAL"},
    {26, 31, 0, 0, 31, "NUMERIC"},
    {27, 1, 0, 0, 0, "SMALLINT"},
    {33, 3, 0, 0, 0, "SMALLINT"},
    {34, 5, 0, 0, 0, "SMALLINT"},
    {14, 9, 0, 0, 0, "INTEGER"},
    {35, 10, 0, 0, 0, "INTEGER"},
    {37, 20, 0, 0, 0, "INT8"},
    {38, 3, 0, 0, 0, "SMALLINT"},
    {39, 5, 0, 0, 0, "SMALLINT"},
    {40, 10, 0, 0, 0, "INTEGER"},
    {41, 20, 0, 0, 0, "INT8"},
    {42, 24, 0, 0, 0, "REAL"},
    {43, 53, 0, 0, 0, "FLOAT"},
    {46, 53, 0, 0, 0, "DOUBLE PRECISION"},
    {48, 10, 0, 0, 0, "DATE"},
    {49, 8, 0, 0, 0, "DATETIME YEAR TO FRACTION()"},
    {52, 16, 0, 0, 0, "DATETIME YEAR TO FRACTION()"},
    {57, 10, 0, 0, 0, "DATETIME YEAR TO SECOND"},
    {53, 26, 0, 0, 0, "DATETIME YEAR TO SECOND"},
    {53, 26, 0, 6, 6, "DATETIME YEAR TO FRACTION()"},
    {58, 10, 0, 4, 4, "DECIMAL"},
    {59, 19, 0, 4, 4, "DECIMAL"},
    {60, 32, 0, 0, 32, "DECIMAL"},
    {61, 9, 0, 0, 0, "INTERVAL YEAR() TO YEAR"},
    {62, 12, 0, 0, 0, "INTERVAL YEAR() TO MONTH"},
    {63, 9, 0, 0, 0, "INTERVAL MONTH() TO MONTH"},
    {64, 9, 0, 0, 0, "INTERVAL DAY() TO DAY"},
    {65, 12, 0, 0, 0, "INTERVAL DAY() TO HOUR"},
    {66, 15, 0, 0, 0, "INTERVAL DAY() TO MINUTE"},
    {67, 28, 0, 0, 0, "INTERVAL DAY() TO SECOND"},
    {69, 9, 0, 0, 0, "INTERVAL HOUR() TO HOUR"},
    {70, 12, 0, 0, 0, "INTERVAL HOUR() TO MINUTE"},
    {71, 25, 0, 0, 0, "INTERVAL HOUR() TO SECOND"},
    {72, 9, 0, 0, 0, "INTERVAL MINUTE() TO MINUTE"},
    {73, 22, 0, 0, 0, "INTERVAL MINUTE() TO SECOND"},
    {74, 12, 0, 0, 0, "INTERVAL SECOND() TO SECOND"},
    {103, 36, 0, 0, 0, "CHAR"},
    {105, 8000, 0, 0, 0, "BYTE"},
    {112, 8, 0, 0, 0, "BYTE"},
};

} // namespace

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_4GL_SEA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kSea4GLToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_GUPTA_SAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kSea4GLToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_4GL_ACCELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kAccellToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_4GL_ACCELL_FORM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kAccellToDBMSDataTypes;
}

} // namespace VQDB::TypeMaps
