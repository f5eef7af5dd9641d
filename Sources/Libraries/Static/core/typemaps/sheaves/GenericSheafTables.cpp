// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The 47-row generic map, shared by the FoxPro targets and the script
// targets Perl, ksh, AutoLISP, Python and PHP.
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

const SVQDBToDBMSDataType kGenericToDBMSDataTypes[] = {
    {0, 32708, 0, 0, 0, "CHAR"},
    {1, 32708, 0, 0, 0, "VARCHAR"},
    {4, 32708, 0, 0, 0, "VARCHAR"},
    {136, 32708, 0, 0, 0, "VARCHAR"},
    {8, 32708, 0, 0, 0, "NCHAR"},
    {8, 1073741823, 0, 0, 0, "TEXT"},
    {9, 32708, 0, 0, 0, "NCHAR VARYING"},
    {9, 1073741823, 0, 0, 0, "TEXT"},
    {10, 32708, 0, 0, 0, "NCHAR VARYING"},
    {10, 1073741823, 0, 0, 0, "TEXT"},
    {16, 2147483647, 0, 0, 0, "BYTEA"},
    {17, 2147483647, 0, 0, 0, "BYTEA"},
    {20, 2147483647, 0, 0, 0, "BYTEA"},
    {25, 31, 0, 0, 31, "DECIMAL"},
    {26, 31, 0, 0, 31, "NUMERIC"},
    {27, 1, 0, 0, 0, "BOOLEAN"},
    {33, 3, 0, 0, 0, "SMALLINT"},
    {34, 5, 0, 0, 0, "SMALLINT"},
    {35, 10, 0, 0, 0, "INTEGER"},
    {37, 20, 0, 0, 0, "LARGEINT"},
    {38, 3, 0, 0, 0, "SMALLINT"},
    {39, 5, 0, 0, 0, "SMALLINT"},
    {40, 10, 0, 0, 0, "INTEGER"},
    {41, 20, 0, 0, 0, "BIGINT"},
    {42, 53, 0, 0, 0, "FLOAT"},
    {43, 53, 0, 0, 0, "FLOAT"},
    {46, 53, 0, 0, 0, "FLOAT"},
    {48, 10, 0, 0, 0, "DATE"},
    {49, 8, 0, 0, 0, "TIME"},
    {52, 19, 0, 0, 0, "TIMESTAMP"},
    {57, 10, 0, 0, 0, "DATE"},
    {53, 26, 0, 0, 6, "TIMESTAMP"},
    {58, 10, 0, 4, 4, "MONEY"},
    {59, 19, 0, 4, 4, "NUMERIC"},
    {61, 9, 9, 0, 0, "INTERVAL YEAR()"},
    {62, 12, 2, 0, 0, "INTERVAL YEAR() TO MONTH"},
    {63, 9, 2, 0, 0, "INTERVAL MONTH()"},
    {64, 9, 2, 0, 0, "INTERVAL DAY()"},
    {65, 12, 2, 0, 0, "INTERVAL DAY() TO HOUR"},
    {66, 15, 2, 0, 0, "INTERVAL DAY() TO MINUTE"},
    {67, 28, 2, 0, 6, "INTERVAL DAY() TO SECOND"},
    {69, 9, 2, 0, 0, "INTERVAL HOUR()"},
    {70, 12, 2, 0, 0, "INTERVAL HOUR() TO MINUTE"},
    {71, 25, 2, 0, 6, "INTERVAL HOUR() TO SECOND"},
    {72, 9, 2, 0, 0, "INTERVAL MINUTE()"},
    {73, 22, 2, 0, 6, "INTERVAL MINUTE() TO SECOND"},
    {74, 12, 0, 0, 6, "INTERVAL SECOND()"},
};

} // namespace VQDB::TypeMaps
