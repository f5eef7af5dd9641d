// Look-ups over the registered DBMS-to-neutral tables, from the examples the
// tables are known by. The odd rows are kept as they are on purpose: other
// look-ups depend on them.
#include "datatypes/DataTypeLookups.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Names a table by type and subtype only; the other fields keep their defaults. Leaving out the
// subtype gives -1, the table for any subtype.
DB_VERSION_INFO Version(std::int64_t type, std::int64_t subtype = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subtype;
    return v;
}

// The expected value is the neutral type's number, or -1 when the name is not found.
struct NameCase {
    std::int64_t type;
    std::int64_t subtype;
    const char* name;
    std::int64_t expected;
};

struct SizedCase {
    std::int64_t type;
    std::int64_t subtype;
    const char* name;
    std::uint64_t size;
    std::int64_t scale;
    std::int64_t expected;
};

} // namespace

TEST(DataTypeParamsTables, LookupByNameAlone)
{
    // The subtype can change the answer for the same name. For VQDB_DB_SYBASE, timestamp gives 53
    // with subtype -1 but 112 with subtype 1, and LONG VARCHAR is found under subtype 0 but not
    // under 1.
    const NameCase cases[] = {
        {VQDB_DB_ACCESS, -1, "NUMBER", 46},
        {VQDB_DB_ACCESS, -1, "BYTE", 34},
        {VQDB_DB_ACCESS, -1, "GUID", 103},
        {VQDB_DB_ACCESS, -1, "String", -1},  // keyed in mixed case, look-ups upper-case
        {VQDB_DB_ACCESS, -1, "STRING", -1},
        {VQDB_DB_ANSI, -1, "String", -1},
        {VQDB_DB_ANSI, -1, "BYTE", 33},
        {VQDB_DB_ANSI, -1, "DEC", 25},
        {VQDB_DB_DB2, -1, "BLOB", 23},
        {VQDB_DB_DB2, -1, "CLOB", 4},
        {VQDB_DB_DB2, -1, "int", 35},
        {VQDB_DB_DB2, 0, "NUMERIC", 26},  // LUW reads the any-subtype table
        {VQDB_DB_DB2, 1, "DEC", 25},
        {VQDB_DB_HIRDB, -1, "MVARCHAR", 1},
        {VQDB_DB_HIRDB, -1, "BINARY", 20},
        {VQDB_DB_HIRDB, -1, "INT", 34},
        {VQDB_DB_HIRDB, -1, "DEC", 37},
        {VQDB_DB_HIRDB, -1, "TIMESTAMP", 53},
        {VQDB_DB_HIRDB, -1, "VARCHAR", -1},
        {VQDB_DB_ORA, -1, "number", 25},
        {VQDB_DB_ORA, -1, "VARCHAR2", 1},
        {VQDB_DB_ORA, -1, "MDSYS.SDO_GEOMETRY", 106},
        {VQDB_DB_ORA, -1, "TIMESTAMP() WITH LOCAL TIME Z", 53},
        {VQDB_DB_ORA, -1, "timestamp(6) with time zone", 54},
        {VQDB_DB_ORA, -1, "VARCHAR2(100)", -1},  // callers pass names without parameters
        {VQDB_DB_SYBASE, 0, "LONG VARCHAR", 4},
        {VQDB_DB_SYBASE, 0, "UNICHAR", -1},
        {VQDB_DB_SYBASE, -1, "timestamp", 53},
        {VQDB_DB_SYBASE, 1, "UNICHAR", 11},
        {VQDB_DB_SYBASE, 1, "LONG VARCHAR", -1},
        {VQDB_DB_SYBASE, 1, "timestamp", 112},
        {VQDB_DB_SYBASE, 1, "varchar(20)", -1},
        {VQDB_DB_VB, -1, "String", -1},
        {VQDB_DB_VBNET, -1, "INTEGER", -1},  // stored as "Integer"
        {VQDB_DB_VB, -1, "INTEGER", 35},
        {3, -1, "VARCHAR", -1},  // no table at all
    };
    for (const auto& c : cases) {
        // One loop runs all rows, so the trace is what tells a failing row from the others.
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype) + " " + c.name);
        EXPECT_EQ(VQDB::DBMSToVQDBDataType(Version(c.type, c.subtype), c.name), c.expected);
    }
}

TEST(DataTypeParamsTables, LookupBySizeAndScale)
{
    // When a name has several rows, size and scale choose among them, so the answer can differ
    // from the look-up by name alone: DB2's BLOB gives 23 by name but 20 with a size. Neighbouring
    // sizes pin the row limits, as with MVARCHAR, where 32672 still gives 2 and 32673 gives 1. The
    // size is unsigned, so the -1 cast to it is the largest possible size and gives the same
    // answer as the oversized 50.
    const SizedCase cases[] = {
        {VQDB_DB_ACCESS, -1, "NUMBER", 28, 0, 25},
        {VQDB_DB_ACCESS, -1, "NUMBER", 29, 0, 43},   // a FLOAT row lies inside NUMBER's range
        {VQDB_DB_ACCESS, -1, "NUMBER", 54, 0, 46},
        {VQDB_DB_ACCESS, -1, "NUMBER", 10, 2, 46},
        {VQDB_DB_ANSI, -1, "DECIMAL", 10, 2, 25},
        {VQDB_DB_DB2, -1, "BLOB", 2097152, 0, 20},   // the first BLOB row fits every size
        {VQDB_DB_DB2, -1, "BLOB", 2147483647, 0, 20},
        {VQDB_DB_HIRDB, -1, "TIMESTAMP", 0, 0, 57},
        {VQDB_DB_HIRDB, -1, "TIMESTAMP", 26, 6, 53},
        {VQDB_DB_HIRDB, -1, "MVARCHAR", 32672, 0, 2},
        {VQDB_DB_HIRDB, -1, "MVARCHAR", 32673, 0, 1},
        {VQDB_DB_HIRDB, -1, "BINARY", 2147483647, 0, 4},
        {VQDB_DB_HIRDB, -1, "INT", 10, 0, 35},
        {VQDB_DB_HIRDB, -1, "DEC", 36, 0, 35},
        {VQDB_DB_ORA, -1, "NUMBER", 0, 5, 46},
        {VQDB_DB_ORA, -1, "NUMBER", 3, 0, 34},
        {VQDB_DB_ORA, -1, "NUMBER", 5, 0, 14},
        {VQDB_DB_ORA, -1, "NUMBER", 10, 2, 25},
        {VQDB_DB_ORA, -1, "NUMBER", 50, 0, 25},
        {VQDB_DB_ORA, -1, "NUMBER", static_cast<std::uint64_t>(-1), 0, 25},
        {VQDB_DB_ORA, -1, "DECIMAL", 38, 200, 25},
        {VQDB_DB_ORA, -1, "VARCHAR2", 0, 0, 2},
        {VQDB_DB_ORA, -1, "VARCHAR2", 4001, 0, 1},
        {VQDB_DB_ORA, -1, "TIMESTAMP() WITH TIME ZONE", 6, 0, 53},
        {VQDB_DB_ORA, -1, "TIMESTAMP() WITH TIME ZONE", 10, 0, 54},
        {VQDB_DB_SYBASE, 1, "FLOAT", 16, 0, 43},
        {VQDB_DB_SYBASE, -1, "CHAR", 40000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.name + " " + std::to_string(c.size) + "," +
                     std::to_string(c.scale));
        EXPECT_EQ(VQDB::DBMSToVQDBDataType(Version(c.type, c.subtype), c.name, c.size, 0, c.scale), c.expected);
    }
    // These sizes lie between two other answers for the same name: size 0 gives 57, and size 26
    // with scale 6 gives 53. Every size from 1 to 10 must give 48.
    for (std::uint64_t size = 1; size <= 10; ++size)
        EXPECT_EQ(VQDB::DBMSToVQDBDataType(Version(VQDB_DB_HIRDB), "TIMESTAMP", size, 0, 0), 48) << size;
}

TEST(DataTypeParamsTables, EntryByNeutralType)
{
    const auto ora = Version(VQDB_DB_ORA);
    // The third argument is a neutral type that selects one row among those sharing the name. For
    // NUMBER, type 14 finds a row with precision and scale parameters and a maximum size of 2,
    // while type 65 finds one without parameters.
    EXPECT_STREQ(VQDB::GetDBMSDataTypeParams(ora, "NUMBER", 14)->createParams, "PRECISION,SCALE");
    EXPECT_EQ(VQDB::GetDBMSDataTypeParams(ora, "NUMBER", 14)->maxColumnSize, 2);
    EXPECT_STREQ(VQDB::GetDBMSDataTypeParams(ora, "NUMBER", 65)->createParams, "");
    EXPECT_EQ(VQDB::GetDBMSDataTypeParams(ora, "NUMBER", 1)->vqdbDataType, 25);  // the last of the range
    // No NUMBER row is expected to match -1 either, so the result is again the last row, of type
    // 25, and not an empty record.
    EXPECT_EQ(VQDB::GetDBMSDataTypeParams(ora, "NUMBER", -1)->vqdbDataType, 25);
    const auto ase = Version(VQDB_DB_SYBASE, 1);
    EXPECT_EQ(VQDB::GetDBMSDataTypeCreateParams(ase, "FLOAT", 43), "");
    // FLOAT has more than one row in this table, and only the neutral type tells the one taking a
    // precision from the one taking nothing.
    EXPECT_EQ(VQDB::GetDBMSDataTypeCreateParams(ase, "FLOAT", 46), "PRECISION");
    EXPECT_EQ(VQDB::GetDBMSDataTypeColumnSizePurpose(ase, "TIMESTAMP", 112), 0);
    EXPECT_TRUE(VQDB::IsDBMSDataTypePrecScaleFixed(Version(VQDB_DB_SYBASE), "BTIMONEY", 25));
    // An unknown name gives -1 because 0 is a real answer, as the TIMESTAMP check above shows.
    EXPECT_EQ(VQDB::GetDBMSDataTypeColumnSizePurpose(ora, "NO SUCH TYPE", 1), -1);
    // An unknown name still yields a record that can be dereferenced. Callers have to recognise it
    // with this helper, since testing the pointer for null would not reveal the failure.
    EXPECT_TRUE(VQDBHelpers::IsNullSDataTypeParams(*VQDB::GetDBMSDataTypeParams(ora, "NO SUCH TYPE", 1)));
}

TEST(DataTypeParamsTables, SharedRowListsFillSeparateRecords)
{
    // MySQL and SingleStore, the generic language users: the same rows, each
    // in a record of its own.
    const auto& mysql = VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_MySQL));
    const auto& singlestore = VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_SingleStoreDB));
    ASSERT_EQ(mysql.size(), 44u);
    ASSERT_EQ(singlestore.size(), 44u);
    // The addresses are compared because equal contents cannot show that the records are separate.
    // Both lists are bound by reference for this reason: local copies would differ in address even
    // if the registry held a single record.
    EXPECT_NE(&mysql, &singlestore);
    EXPECT_NE(&VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_PERL)),
              &VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_PHP)));
    // Tables that differ from a base table by a few rows.
    const auto& nonstop = VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_HPNonStop));
    const auto& generic = VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_PERL));
    // Fatal, so that position 11 is compared only between lists of equal length.
    ASSERT_EQ(nonstop.size(), generic.size());
    EXPECT_EQ(nonstop[11].maxColumnSize, 128);
    EXPECT_EQ(nonstop[11].maxScale, 5);
    EXPECT_NE(generic[11].maxColumnSize, 128);
    EXPECT_FALSE(VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_ADABAS))[1].synonym);
    EXPECT_TRUE(VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_SQR))[1].synonym);
    // Stored spelling decides whether a name can be found, because look-ups upper-case the name
    // they are given. INTEGER therefore gives 35 for VQDB_DB_VB and -1 for VQDB_DB_VBNET.
    EXPECT_STREQ(VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_VBNET))[4].name, "Integer");
    EXPECT_STREQ(VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_VB))[4].name, "INTEGER");
}

TEST(DataTypeParamsTables, NonStopTableIsTheGenericOneWithItsExactNumericLimits)
{
    const auto& nonstop = VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_HPNonStop));
    const auto& generic = VQDB::GetDBMSDataTypeParamsList(Version(VQDB_DB_PERL));
    ASSERT_EQ(nonstop.size(), 47u);
    // Both sizes are fatal checks, because the loops below use one index for both lists.
    ASSERT_EQ(generic.size(), 47u);
    struct Landmark {
        std::size_t pos;
        const char* name;
        std::int64_t neutral;
    };
    // Fixed names and numbers are needed besides the row-by-row comparison, which would still pass
    // if both tables lost or moved the same row.
    for (const Landmark& l : {Landmark{0, "CHAR", 0}, {4, "BYTEA", 20}, {10, "NATIONAL CHAR VARYING", 9},
                              {11, "DECIMAL", 25}, {12, "DEC", 25}, {13, "NUMERIC", 26}, {14, "BOOLEAN", 27},
                              {16, "BIT", 0}, {21, "INTEGER", 35}, {24, "MONEY", 59},
                              {28, "TIMESTAMP WITH TIME ZONE", 53}, {29, "TIMESTAMP() WITH TIME ZONE", 53},
                              {32, "TIME", 49}, {40, "INTERVAL DAY() TO SECOND", 67}, {46, "INTERVAL SECOND()", 74}}) {
        EXPECT_STREQ(nonstop[l.pos].name, l.name) << l.pos;
        EXPECT_EQ(nonstop[l.pos].vqdbDataType, l.neutral) << l.pos;
    }
    // Every row but the three exact numeric ones is the generic row.
    for (std::size_t i = 0; i < nonstop.size(); ++i) {
        const SDataTypeParams& n = nonstop[i];
        const SDataTypeParams& g = generic[i];
        // The names are C strings, so this compares their text; plain equality would compare
        // addresses.
        EXPECT_STREQ(n.name, g.name) << i;
        EXPECT_EQ(n.vqdbDataType, g.vqdbDataType) << i;
        EXPECT_EQ(n.columnSizePurpose, g.columnSizePurpose) << i;
        EXPECT_EQ(n.minScale, g.minScale) << i;
        EXPECT_EQ(n.scaleValid, g.scaleValid) << i;
        EXPECT_EQ(n.precScaleFixed, g.precScaleFixed) << i;
        EXPECT_STREQ(n.createParams, g.createParams) << i;
        EXPECT_EQ(n.synonym, g.synonym) << i;
        // Positions 11 to 13 are DECIMAL, DEC and NUMERIC. Only their maximum size and scale are
        // exempt from the comparison; the fields checked above must match for them too.
        if (i >= 11 && i <= 13) {
            EXPECT_EQ(n.maxColumnSize, 128) << i;
            EXPECT_EQ(n.maxScale, 5) << i;
        } else {
            EXPECT_EQ(n.maxColumnSize, g.maxColumnSize) << i;
            EXPECT_EQ(n.maxScale, g.maxScale) << i;
        }
    }
    // No name twice: both indexes give every name its one position.
    const auto& first = VQDB::GetDBMSDataTypeParamsMapFirst(Version(VQDB_DB_HPNonStop));
    const auto& last = VQDB::GetDBMSDataTypeParamsMapLast(Version(VQDB_DB_HPNonStop));
    // The index is keyed by name, so 47 keys for 47 rows means that no name repeats. A repeated
    // name would lower the count and give different positions in the two indexes.
    EXPECT_EQ(first.size(), 47u);
    EXPECT_EQ(last.size(), 47u);
    EXPECT_EQ(first.at("NATIONAL CHAR VARYING"), 10u);
    EXPECT_EQ(first.at("NUMERIC"), 13u);
    EXPECT_EQ(last.at("NUMERIC"), 13u);
    // A name with one row ends the sized walk at that row, whatever its limits.
    EXPECT_EQ(VQDB::DBMSToVQDBDataType(Version(VQDB_DB_HPNonStop), "NUMERIC", 200, 0, 10), 26);
    // Size 300 is above the limit of 128 and scale 9 above 5, yet the answer is still 25. The
    // limits choose between rows of one name; they do not reject a column.
    EXPECT_EQ(VQDB::DBMSToVQDBDataType(Version(VQDB_DB_HPNonStop), "DECIMAL", 300, 0, 9), 25);
    EXPECT_EQ(VQDB::DBMSToVQDBDataType(Version(VQDB_DB_HPNonStop), "national char varying"), 9);
}

TEST(DataTypeParamsTables, NameCountsOfTheIndexes)
{
    // These are counts of distinct names, not of rows. Oracle's NUMBER adds one key although its
    // first row is at position 20 and its last at 39.
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsMapFirst(Version(VQDB_DB_ORA)).size(), 48u);
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsMapFirst(Version(VQDB_DB_SYBASE, 1)).size(), 39u);
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsMapFirst(Version(VQDB_DB_DB2)).size(), 33u);
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsMapFirst(Version(VQDB_DB_HIRDB)).size(), 29u);
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsMapFirst(Version(VQDB_DB_ORA)).at("NUMBER"), 20u);
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsMapLast(Version(VQDB_DB_ORA)).at("NUMBER"), 39u);
    // The first and last positions bound the range that a sized look-up walks. Rows of other names
    // can lie between 25 and 51, which is how NUMBER with size 29 comes to give the FLOAT answer
    // 43 in the sized test.
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsMapFirst(Version(VQDB_DB_ACCESS)).at("NUMBER"), 25u);
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsMapLast(Version(VQDB_DB_ACCESS)).at("NUMBER"), 51u);
    // Only a lower bound is checked, since a hash container may use more buckets than it was asked
    // for.
    EXPECT_GE(VQDB::GetDBMSDataTypeParamsMapFirst(Version(VQDB_DB_JAVA)).bucket_count(), 128u);
}
