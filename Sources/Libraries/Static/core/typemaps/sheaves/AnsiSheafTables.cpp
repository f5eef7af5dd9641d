// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The 51-row ANSI map, shared by 27 targets (ANSI SQL, SQLBase, the web and
// markup targets and the legacy languages and tools).
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

const SVQDBToDBMSDataType kAnsiToDBMSDataTypes[] = {
    {0, 255, 0, 0, 0, "CHAR"},
    {0, 2147483647, 0, 0, 0, "CLOB"},
    {1, 255, 0, 0, 0, "VARCHAR"},
    {1, 2147483647, 0, 0, 0, "CLOB"},
    {4, 2147483647, 0, 0, 0, "CLOB"},
    {136, 2147483647, 0, 0, 0, "CLOB"},
    {8, 255, 0, 0, 0, "NCHAR"},
    {8, 2147483647, 0, 0, 0, "NCLOB"},
    {9, 255, 0, 0, 0, "NVARCHAR"},
    {9, 2147483647, 0, 0, 0, "NCLOB"},
    {10, 2147483647, 0, 0, 0, "NCLOB"},
    {16, 2147483647, 0, 0, 0, "BIT"},
    {17, 2147483647, 0, 0, 0, "BIT VARYING"},
    {20, 2147483647, 0, 0, 0, "BLOB"},
    {25, 28, 0, 0, 27, "DECIMAL"},
    {26, 28, 0, 0, 27, "NUMERIC"},
    {27, 1, 0, 0, 0, "BIT"},
    {33, 3, 0, 0, 0, "SMALLINT"},
    {34, 5, 0, 0, 0, "SMALLINT"},
    {35, 10, 0, 0, 0, "INTEGER"},
    {37, 20, 0, 0, 0, "DOUBLE PRECISION"},
    {38, 3, 0, 0, 0, "SMALLINT"},
    {39, 5, 0, 0, 0, "SMALLINT"},
    {40, 10, 0, 0, 0, "INTEGER"},
    {41, 20, 0, 0, 0, "DOUBLE PRECISION"},
    {42, 24, 0, 0, 0, "REAL"},
    {43, 53, 0, 0, 0, "FLOAT"},
    {46, 53, 0, 0, 0, "DOUBLE PRECISION"},
    {48, 10, 0, 0, 0, "DATE"},
    {49, 8, 0, 0, 0, "TIME"},
    {52, 16, 0, 0, 0, "TIMESTAMP"},
    {57, 10, 0, 0, 0, "TIMESTAMP"},
    {53, 26, 0, 6, 6, "TIMESTAMP"},
    {58, 10, 0, 4, 4, "DECIMAL"},
    {59, 19, 0, 4, 4, "DECIMAL"},
    {61, 9, 0, 0, 0, "CHAR"},
    {62, 12, 0, 0, 0, "CHAR"},
    {63, 9, 0, 0, 0, "CHAR"},
    {64, 9, 0, 0, 0, "CHAR"},
    {65, 12, 0, 0, 0, "CHAR"},
    {66, 15, 0, 0, 0, "CHAR"},
    {67, 28, 0, 0, 0, "CHAR"},
    {69, 9, 0, 0, 0, "CHAR"},
    {70, 12, 0, 0, 0, "CHAR"},
    {71, 25, 0, 0, 0, "CHAR"},
    {72, 9, 0, 0, 0, "CHAR"},
    {73, 22, 0, 0, 0, "CHAR"},
    {74, 12, 0, 0, 0, "CHAR"},
    {103, 36, 0, 0, 0, "CHAR"},
    {105, 2147483647, 0, 0, 0, "BIT VARYING"},
    {112, 8, 0, 0, 0, "BIT"},
};

} // namespace VQDB::TypeMaps
