// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The maps of the application languages.
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

namespace {

const SVQDBToDBMSDataType kOracleSqlFormsToDBMSDataTypes[] = {
    {1, 255, 0, 0, 0, "VARCHAR"},
};

const SVQDBToDBMSDataType kVBToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "String"},
    {1, 254, 0, 0, 0, "String"},
    {4, 2147483647, 0, 0, 0, "String"},
    {136, 2147483647, 0, 0, 0, "String"},
    {33, 3, 0, 0, 0, "INTEGER"},
    {35, 10, 0, 0, 0, "INTEGER"},
    {46, 15, 0, 0, 0, "DOUBLE"},
    {47, 15, 0, 0, 0, "DOUBLE"},
    {43, 15, 0, 0, 0, "DOUBLE"},
    {27, 1, 0, 0, 0, "BOOLEAN"},
};

const SVQDBToDBMSDataType kVBForCrystalToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "String"},
    {1, 254, 0, 0, 0, "String"},
    {4, 2147483647, 0, 0, 0, "String"},
    {136, 2147483647, 0, 0, 0, "String"},
    {33, 3, 0, 0, 0, "INTEGER"},
    {35, 10, 0, 0, 0, "INTEGER"},
    {46, 15, 0, 0, 0, "DOUBLE"},
    {43, 15, 0, 0, 0, "DOUBLE"},
    {27, 1, 0, 0, 0, "BOOLEAN"},
};

const SVQDBToDBMSDataType kVBNetToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "String"},
    {1, 254, 0, 0, 0, "String"},
    {4, 2147483647, 0, 0, 0, "String"},
    {136, 2147483647, 0, 0, 0, "String"},
    {33, 3, 0, 0, 0, "INTEGER"},
    {35, 10, 0, 0, 0, "Integer"},
    {46, 15, 0, 0, 0, "DOUBLE"},
    {43, 15, 0, 0, 0, "DOUBLE"},
    {27, 1, 0, 0, 0, "BOOLEAN"},
};

const SVQDBToDBMSDataType kCFamilyToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "char"},
    {1, 254, 0, 0, 0, "char"},
    {4, 2147483647, 0, 0, 0, "char"},
    {136, 2147483647, 0, 0, 0, "char"},
    {33, 3, 0, 0, 0, "int"},
    {35, 10, 0, 0, 0, "int"},
    {37, 20, 0, 0, 0, "LONG"},
    {46, 15, 0, 0, 0, "double"},
    {43, 15, 0, 0, 0, "float"},
    {27, 1, 0, 0, 0, "bool"},
};

const SVQDBToDBMSDataType kPowerShellToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "string"},
    {1, 254, 0, 0, 0, "string"},
    {4, 2147483647, 0, 0, 0, "string"},
    {136, 2147483647, 0, 0, 0, "string"},
    {33, 3, 0, 0, 0, "int"},
    {34, 5, 0, 0, 0, "int"},
    {35, 10, 0, 0, 0, "int"},
    {46, 15, 0, 0, 0, "double"},
    {25, 15, 0, 0, 0, "double"},
    {43, 15, 0, 0, 0, "float"},
    {59, 32, 0, 0, 32, "decimal"},
    {27, 1, 0, 0, 0, "bool"},
    {48, 10, 0, 0, 0, "System.DateTime"},
    {49, 8, 0, 0, 0, "System.DateTime"},
    {52, 16, 0, 0, 0, "System.DateTime"},
    {57, 10, 0, 0, 0, "System.DateTime"},
    {53, 26, 0, 6, 6, "System.DateTime"},
};

const SVQDBToDBMSDataType kJavaScriptToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "string"},
    {1, 254, 0, 0, 0, "string"},
    {4, 2147483647, 0, 0, 0, "string"},
    {136, 2147483647, 0, 0, 0, "string"},
    {33, 3, 0, 0, 0, "int"},
    {34, 5, 0, 0, 0, "int"},
    {35, 10, 0, 0, 0, "int"},
    {46, 15, 0, 0, 0, "double"},
    {47, 15, 0, 0, 0, "double"},
    {25, 15, 0, 0, 0, "double"},
    {43, 15, 0, 0, 0, "float"},
    {59, 32, 0, 0, 32, "decimal"},
    {60, 32, 0, 0, 32, "decimal"},
    {27, 1, 0, 0, 0, "bool"},
    {48, 10, 0, 0, 0, "System.DateTime"},
    {49, 8, 0, 0, 0, "System.DateTime"},
    {52, 16, 0, 0, 0, "System.DateTime"},
    {57, 10, 0, 0, 0, "System.DateTime"},
    {53, 26, 0, 6, 6, "System.DateTime"},
};

const SVQDBToDBMSDataType kCSharpToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "string"},
    {1, 254, 0, 0, 0, "string"},
    {4, 2147483647, 0, 0, 0, "string"},
    {136, 2147483647, 0, 0, 0, "string"},
    {33, 3, 0, 0, 0, "int"},
    {14, 2, 0, 0, 0, "int"},
    {34, 5, 0, 0, 0, "int"},
    {35, 10, 0, 0, 0, "int"},
    {46, 15, 0, 0, 0, "double"},
    {47, 15, 0, 0, 0, "double"},
    {25, 15, 0, 0, 0, "double"},
    {43, 15, 0, 0, 0, "float"},
    {59, 32, 0, 0, 32, "decimal"},
    {60, 32, 0, 0, 32, "decimal"},
    {27, 1, 0, 0, 0, "bool"},
    {48, 10, 0, 0, 0, "System.DateTime"},
    {49, 8, 0, 0, 0, "System.DateTime"},
    {52, 16, 0, 0, 0, "System.DateTime"},
    {57, 10, 0, 0, 0, "System.DateTime"},
    {53, 26, 0, 6, 6, "System.DateTime"},
};

const SVQDBToDBMSDataType kAndroidToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "String"},
    {1, 254, 0, 0, 0, "String"},
    {4, 2147483647, 0, 0, 0, "String"},
    {136, 2147483647, 0, 0, 0, "String"},
    {8, 10485760, 0, 0, 0, "String"},
    {8, 1073741823, 0, 0, 0, "String"},
    {9, 10485760, 0, 0, 0, "String"},
    {9, 1073741823, 0, 0, 0, "String"},
    {10, 10485760, 0, 0, 0, "String"},
    {10, 1073741823, 0, 0, 0, "String"},
    {16, 2147483647, 0, 0, 0, "byte[]"},
    {17, 2147483647, 0, 0, 0, "byte[]"},
    {20, 2147483647, 0, 0, 0, "byte[]"},
    {33, 3, 0, 0, 0, "Byte"},
    {34, 5, 0, 0, 0, "Short"},
    {35, 10, 0, 0, 0, "Integer"},
    {37, 20, 0, 0, 0, "Long"},
    {38, 3, 0, 0, 0, "Byte"},
    {39, 5, 0, 0, 0, "Short"},
    {40, 10, 0, 0, 0, "Integer"},
    {41, 20, 0, 0, 0, "Long"},
    {42, 24, 0, 0, 0, "Double"},
    {46, 15, 0, 0, 0, "Double"},
    {43, 15, 0, 0, 0, "Float"},
    {27, 1, 0, 0, 0, "Boolean"},
    {103, 36, 0, 0, 0, "Long"},
    {25, 31, 0, 0, 31, "BigDecimal"},
    {26, 31, 0, 0, 31, "BigDecimal"},
    {58, 10, 0, 4, 4, "Long"},
    {59, 19, 0, 4, 4, "Long"},
    {48, 10, 0, 0, 0, "Date"},
    {49, 8, 0, 0, 0, "Time"},
    {52, 16, 0, 0, 0, "Timestamp"},
    {57, 10, 0, 0, 0, "Timestamp"},
    {53, 26, 0, 6, 6, "Timestamp"},
    {112, 8, 0, 0, 0, "Timestamp"},
};

const SVQDBToDBMSDataType kJavaToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "String"},
    {1, 254, 0, 0, 0, "String"},
    {4, 2147483647, 0, 0, 0, "String"},
    {136, 2147483647, 0, 0, 0, "String"},
    {8, 10485760, 0, 0, 0, "String"},
    {8, 1073741823, 0, 0, 0, "String"},
    {9, 10485760, 0, 0, 0, "String"},
    {9, 1073741823, 0, 0, 0, "String"},
    {10, 10485760, 0, 0, 0, "String"},
    {10, 1073741823, 0, 0, 0, "String"},
    {16, 2147483647, 0, 0, 0, "byte[]"},
    {17, 2147483647, 0, 0, 0, "byte[]"},
    {20, 2147483647, 0, 0, 0, "byte[]"},
    {33, 3, 0, 0, 0, "Byte"},
    {34, 5, 0, 0, 0, "Short"},
    {129, 10, 0, 0, 0, "Integer"},
    {35, 10, 0, 0, 0, "Integer"},
    {37, 19, 0, 0, 0, "Long"},
    {37, 20, 0, 0, 0, "BigDecimal"},
    {38, 3, 0, 0, 0, "Byte"},
    {39, 5, 0, 0, 0, "Short"},
    {40, 10, 0, 0, 0, "Integer"},
    {41, 20, 0, 0, 0, "Long"},
    {42, 24, 0, 0, 0, "Double"},
    {46, 15, 0, 0, 0, "Double"},
    {47, 15, 0, 0, 0, "BigDecimal"},
    {43, 15, 0, 0, 0, "Float"},
    {27, 1, 0, 0, 0, "Boolean"},
    {103, 36, 0, 0, 0, "Long"},
    {25, 31, 0, 0, 31, "BigDecimal"},
    {26, 31, 0, 0, 31, "BigDecimal"},
    {58, 10, 0, 4, 4, "Long"},
    {59, 19, 0, 4, 4, "Long"},
    {48, 10, 0, 0, 0, "Date"},
    {49, 8, 0, 0, 0, "Time"},
    {52, 16, 0, 0, 0, "Timestamp"},
    {57, 10, 0, 0, 0, "Timestamp"},
    {53, 26, 0, 6, 6, "Timestamp"},
    {112, 8, 0, 0, 0, "Timestamp"},
};

} // namespace

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_ORACLE_SQL_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kOracleSqlFormsToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_VB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kVBToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_VBFORCRYSTAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kVBForCrystalToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_VBNET, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kVBNetToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_CPP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kCFamilyToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_CPP_RC, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kCFamilyToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_C, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kCFamilyToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_OBJECTIVEC, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kCFamilyToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_IPHONE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kCFamilyToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_POWERSHELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kPowerShellToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kPowerShellToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kPowerShellToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_JAVASCRIPT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kJavaScriptToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_CS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kCSharpToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_ANDROID, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kAndroidToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_JPL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kAndroidToDBMSDataTypes;
}

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_JAVA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kJavaToDBMSDataTypes;
}

} // namespace VQDB::TypeMaps
