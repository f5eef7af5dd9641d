// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The Oracle maps, one per declared version; each later version is written
// as the edits of the one before it.
#include "sheaves/SheafEdits.h"
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

namespace {

// Rows that share a leading code never shrink in column size as the list goes on: code 0 runs CHAR
// 2000, VARCHAR2 4000, CLOB 2147483647. Code 136 has two rows of equal size, CLOB then LONG, so
// only their place and type name tell them apart. Both later maps start from these rows, and their
// edits name a row by its full content. Changing the {112, 16, RAW} row, for example, would make
// the 9.2 edit that puts XMLTYPE after it throw, and 10.2 would fail too because it is built on
// 9.2.
const SVQDBToDBMSDataType kOracle83ToDBMSDataTypes[] = {
    {0, 2000, 0, 0, 0, "CHAR"},
    {0, 4000, 0, 0, 0, "VARCHAR2"},
    {0, 2147483647, 0, 0, 0, "CLOB"},
    {1, 4000, 0, 0, 0, "VARCHAR2"},
    {1, 2147483647, 0, 0, 0, "CLOB"},
    {3, 4000, 0, 0, 0, "VARCHAR2"},
    {3, 2147483647, 0, 0, 0, "CLOB"},
    {4, 2147483647, 0, 0, 0, "CLOB"},
    {136, 2147483647, 0, 0, 0, "CLOB"},
    {136, 2147483647, 0, 0, 0, "LONG"},
    {8, 1000, 0, 0, 0, "NCHAR"},
    {8, 2000, 0, 0, 0, "NVARCHAR2"},
    {8, 1073741823, 0, 0, 0, "NCLOB"},
    {9, 2000, 0, 0, 0, "NVARCHAR2"},
    {9, 1073741823, 0, 0, 0, "NCLOB"},
    {10, 1073741823, 0, 0, 0, "NCLOB"},
    {24, 2147483647, 0, 0, 0, "BFILE"},
    {16, 2000, 0, 0, 0, "RAW"},
    {16, 2147483647, 0, 0, 0, "BLOB"},
    {17, 2000, 0, 0, 0, "RAW"},
    {17, 2147483647, 0, 0, 0, "BLOB"},
    {23, 2147483647, 0, 0, 0, "BLOB"},
    {20, 2147483647, 0, 0, 0, "BLOB"},
    {25, 38, 0, -84, 127, "NUMBER"},
    {26, 38, 0, -84, 127, "NUMBER"},
    {27, 1, 0, 0, 0, "NUMBER"},
    {33, 3, 0, 0, 0, "NUMBER"},
    {34, 5, 0, 0, 0, "NUMBER"},
    {14, 9, 0, 0, 0, "NUMBER"},
    {36, 10, 0, 0, 0, "NUMBER"},
    {35, 10, 0, 0, 0, "NUMBER"},
    {37, 20, 0, 0, 0, "NUMBER"},
    {38, 3, 0, 0, 0, "NUMBER"},
    {39, 5, 0, 0, 0, "NUMBER"},
    {40, 10, 0, 0, 0, "NUMBER"},
    {41, 20, 0, 0, 0, "NUMBER"},
    {42, 24, 0, 0, 0, "NUMBER"},
    {43, 53, 0, 0, 0, "NUMBER"},
    {46, 53, 0, 0, 0, "NUMBER"},
    {47, 53, 0, 0, 0, "NUMBER"},
    {48, 10, 0, 0, 0, "DATE"},
    {57, 10, 0, 0, 0, "DATE"},
    {49, 8, 0, 0, 0, "DATE"},
    {52, 16, 0, 0, 0, "DATE"},
    {102, 19, 0, 0, 0, "TIMESTAMP() WITH TIME ZONE"},
    {53, 19, 0, 0, 0, "DATE"},
    {54, 34, 0, 0, 0, "TIMESTAMP() WITH TIME ZONE"},
    {58, 10, 0, 4, 4, "NUMBER"},
    {59, 19, 0, 4, 4, "NUMBER"},
    {61, 9, 0, 0, 0, "NUMBER"},
    {62, 12, 9, 0, 0, "INTERVAL YEAR() TO MONTH"},
    {63, 9, 0, 0, 0, "NUMBER"},
    {64, 9, 0, 0, 0, "NUMBER"},
    {65, 12, 0, 0, 0, "NUMBER"},
    {66, 15, 0, 0, 0, "NUMBER"},
    {67, 28, 0, 0, 0, "NUMBER"},
    {69, 9, 0, 0, 0, "NUMBER"},
    {70, 12, 0, 0, 0, "NUMBER"},
    {71, 25, 0, 0, 0, "NUMBER"},
    {72, 9, 0, 0, 0, "NUMBER"},
    {73, 22, 0, 0, 0, "NUMBER"},
    {74, 12, 0, 0, 0, "NUMBER"},
    {75, 9, 0, 0, 0, "DATE"},
    {76, 9, 0, 0, 0, "DATE"},
    {77, 9, 0, 0, 0, "DATE"},
    {78, 9, 0, 0, 0, "DATE"},
    {79, 9, 0, 0, 0, "DATE"},
    {80, 9, 0, 0, 0, "DATE"},
    {81, 9, 0, 0, 0, "DATE"},
    {82, 9, 0, 0, 0, "DATE"},
    {83, 9, 0, 0, 0, "DATE"},
    {84, 9, 0, 0, 0, "DATE"},
    {87, 9, 0, 0, 0, "TIMESTAMP"},
    {91, 9, 0, 0, 0, "TIMESTAMP"},
    {95, 9, 0, 0, 0, "TIMESTAMP"},
    {96, 9, 0, 0, 0, "TIMESTAMP"},
    {99, 9, 0, 0, 0, "TIMESTAMP"},
    {101, 9, 0, 0, 0, "TIMESTAMP"},
    {85, 9, 0, 0, 0, "DATE"},
    {86, 9, 0, 0, 0, "DATE"},
    {88, 9, 0, 0, 0, "DATE"},
    {89, 9, 0, 0, 0, "DATE"},
    {90, 9, 0, 0, 0, "DATE"},
    {92, 9, 0, 0, 0, "DATE"},
    {93, 9, 0, 0, 0, "DATE"},
    {94, 9, 0, 0, 0, "DATE"},
    {97, 9, 0, 0, 0, "DATE"},
    {98, 9, 0, 0, 0, "DATE"},
    {100, 9, 0, 0, 0, "DATE"},
    {103, 36, 0, 0, 0, "RAW"},
    {105, 8000, 0, 0, 0, "BLOB"},
    {104, 8000, 0, 0, 0, "BLOB"},
    {29, 18, 0, 0, 0, "ROWID"},
    {30, 18, 0, 0, 0, "UROWID"},
    {106, 2147483647, 0, 0, 0, "MDSYS.SDO_GEOMETRY"},
    {112, 16, 0, 0, 0, "RAW"},
    {135, 2147483647, 0, 0, 0, "CLOB"},
    {127, 4294967295, 0, 0, 0, "JSON"},
};

// Oracle 9.2: 8.3 with TIMESTAMP for the time types and XMLTYPE.
const SheafEdit kOracle92Edits[] = {
    {Replace, {49, 8, 0, 0, 0, "DATE"}, {49, 8, 0, 0, 0, "TIMESTAMP"}},
    {Replace, {52, 16, 0, 0, 0, "DATE"}, {52, 16, 0, 0, 0, "TIMESTAMP"}},
    {Replace, {102, 19, 0, 0, 0, "TIMESTAMP() WITH TIME ZONE"}, {54, 19, 0, 0, 0, "TIMESTAMP() WITH TIME ZONE"}},
    {Replace, {53, 19, 0, 0, 0, "DATE"}, {53, 19, 0, 0, 0, "TIMESTAMP"}},
    {Replace, {54, 34, 0, 0, 0, "TIMESTAMP() WITH TIME ZONE"}, {102, 34, 0, 0, 0, "TIMESTAMP() WITH TIME ZONE"}},
    {InsertAfter, {112, 16, 0, 0, 0, "RAW"}, {110, 2147483647, 0, 0, 0, "XMLTYPE"}},
};

// Oracle 10.2: 9.2 with BINARY_FLOAT and BINARY_DOUBLE, INTERVAL DAY TO
// SECOND, JSONB and more integer rows.
const SheafEdit kOracle102Edits[] = {
    {InsertAfter, {10, 1073741823, 0, 0, 0, "NCLOB"}, {7, 2147483647, 0, 0, 0, "CLOB"}},
    {Erase, {14, 9, 0, 0, 0, "NUMBER"}, {}},
    {InsertAfter, {37, 20, 0, 0, 0, "NUMBER"}, {129, 10, 0, 0, 0, "NUMBER"}},
    {InsertAfter, {39, 5, 0, 0, 0, "NUMBER"}, {113, 5, 0, 0, 0, "NUMBER"}},
    {InsertAfter, {113, 5, 0, 0, 0, "NUMBER"}, {14, 9, 0, 0, 0, "NUMBER"}},
    {Replace, {42, 24, 0, 0, 0, "NUMBER"}, {42, 24, 0, 0, 0, "BINARY_FLOAT"}},
    {Replace, {43, 53, 0, 0, 0, "NUMBER"}, {43, 15, 0, 0, 0, "BINARY_FLOAT"}},
    {Replace, {46, 53, 0, 0, 0, "NUMBER"}, {43, 53, 0, 0, 0, "BINARY_DOUBLE"}},
    {Replace, {47, 53, 0, 0, 0, "NUMBER"}, {46, 0, 0, 0, 0, "NUMBER"}},
    {InsertAfter, {46, 0, 0, 0, 0, "NUMBER"}, {46, 53, 0, 0, 0, "BINARY_DOUBLE"}},
    {InsertAfter, {46, 53, 0, 0, 0, "BINARY_DOUBLE"}, {47, 53, 0, 0, 0, "BINARY_DOUBLE"}},
    {InsertAfter, {47, 53, 0, 0, 0, "BINARY_DOUBLE"}, {45, 53, 0, 0, 0, "BINARY_FLOAT"}},
    {InsertAfter, {52, 16, 0, 0, 0, "TIMESTAMP"}, {53, 9, 0, 0, 0, "TIMESTAMP"}},
    {Erase, {53, 19, 0, 0, 0, "TIMESTAMP"}, {}},
    {InsertAfter, {67, 28, 0, 0, 0, "NUMBER"}, {68, 28, 2, 0, 6, "INTERVAL DAY() TO SECOND()"}},
    {InsertAfter, {127, 4294967295, 0, 0, 0, "JSON"}, {128, 4294967295, 0, 0, 0, "JSONB"}},
};

} // namespace

// The start of the chain: no edits run here, so the call takes no lock and cannot fail on a
// missing row. The 9.2 map reads the array directly and not through this method, so a change made
// only in this body would not reach the later versions.
std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 3>::rows()
{
    // The span only views the array, which has static storage, so it stays valid for the life of
    // the process.
    return kOracle83ToDBMSDataTypes;
}

// Five replacements and one insertion make this map one row longer than 8.3. The 10.2 map calls
// this method for its base, so a change to these edits also changes the rows that the 10.2 edits
// must find.
std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 2>::rows()
{
    // The two TIMESTAMP() WITH TIME ZONE rows trade codes here: {102, 19} becomes {54, 19}, then
    // {54, 34} becomes {102, 34}. The second edit cannot hit the row the first one made, because
    // the size is compared as well, 34 against 19.
    return EditedSheaf(kOracle83ToDBMSDataTypes, kOracle92Edits);
}

// Ten insertions, two erasures and four replacements leave this map eight rows longer than 9.2. It
// cannot be built straight on 8.3: the edits look for {52, 16, TIMESTAMP} and {53, 19, TIMESTAMP},
// which are still DATE rows there.
std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 10, 2>::rows()
{
    // The inner rows() call has finished, and released the lock, before EditedSheaf takes that
    // same non-recursive mutex again. The order of the edits matters: {47, 53, NUMBER} becomes
    // {46, 0, NUMBER}, {46, 53, BINARY_DOUBLE} goes in after that row, and {47, 53, BINARY_DOUBLE}
    // after that one. An edit moved ahead of the one that makes its anchor would throw.
    return EditedSheaf(VQDBToDBMSDataTypeTableOf<VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 2>::rows(), kOracle102Edits);
}

} // namespace VQDB::TypeMaps
