// Declaration text both ways: pre-formatting of source names and numbers,
// and formatting of target declarations.
#include "datatypes/DataTypeFormatting.h"
#include "datatypes/DataTypeLookups.h"
#include "datatypes/testing/TestSheaves.h"

#include <gtest/gtest.h>

using morvane::testing::Dbms;

// The removed text is checked beside the key, since the pre-formatting has to recover the numbers
// that the key form drops.
TEST(DataTypeFormatting, NormalizeTypeName)
{
    struct Case {
        const char* name;
        long long dbms;
        const char* expected;
        const char* removed;
    };
    // Each pair of parentheses adds one ";", even an empty one, so the position of a number stays
    // countable: "(2)" and "(6)" give "2;6;", two empty pairs give ";;". For SQL Server the pair
    // goes only when it ends the name, which is why "timestamp(3) with time zone" keeps "()".
    const Case cases[] = {
        {"interval day(2) to second(6)", VQDB_DB_ORA, "INTERVAL DAY() TO SECOND()", "2;6;"},
        {"decimal(10,2)", VQDB_DB_ORA, "DECIMAL()", "10,2;"},
        {"nvarchar(max)", VQDB_DB_MSSQL, "NVARCHAR", "MAX;"},
        {"timestamp(3) with time zone", VQDB_DB_MSSQL, "TIMESTAMP() WITH TIME ZONE", "3;"},
        {"varchar", VQDB_DB_ORA, "VARCHAR", ""},
        {"INTERVAL DAY() TO SECOND()", VQDB_DB_ORA, "INTERVAL DAY() TO SECOND()", ";;"},
        {"VARCHAR2(100)", VQDB_DB_ORA, "VARCHAR2()", "100;"},
        {"char(10", VQDB_DB_ORA, "CHAR(10", ""},  // an unclosed "(" stays as written
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a call which appends without clearing first fails the
        // comparison.
        std::string removed = "left over";
        EXPECT_EQ(VQDB::NormalizeTypeName(c.name, removed, Dbms(c.dbms), -1), c.expected) << c.name;
        EXPECT_EQ(removed, c.removed) << c.name;
    }
    // Mode 3 is the one mode that leaves the case of the name alone.
    std::string removed;
    EXPECT_EQ(VQDB::NormalizeTypeName("varchar", removed, Dbms(VQDB_DB_ORA), 3), "varchar");
}

TEST(DataTypeFormatting, FullForm)
{
    const auto ora = Dbms(VQDB_DB_ORA);
    const auto mssql = Dbms(VQDB_DB_MSSQL, -1, 11, 0);
    const auto db2 = Dbms(VQDB_DB_DB2);
    const auto pg = Dbms(VQDB_DB_POSTGRESQL, -1, 8, 4);
    const auto td = Dbms(VQDB_DB_TERADATA);
    // The largest unsigned value, which is what a size of -1 becomes; it is cut to the limit like
    // 5000 is, giving VARCHAR2(4000).
    const auto all = static_cast<std::uint64_t>(-1);
    // The fields stand in the order of the parameters of the full form.
    struct Case {
        DB_VERSION_INFO target;
        const char* name;
        std::uint64_t size;
        std::int64_t maxSize, lead, maxLead, scale, minScale, maxScale;
        const char* params;
        const char* expected;
    };
    // DB2 LOB sizes round up to a whole unit: 2097152 is 2 * 1024 * 1024 and gives 2M, 1000 gives
    // 1K, and 2147483647, one short of 2 * 1024^3, gives 2G. A size over its limit is cut, but the
    // PostgreSQL scale 9 over the limit 6 drops the parentheses altogether. FOO has no "()" to
    // fill and takes only the leading precision. For Teradata, -128 as size writes "*", and as
    // scale leaves the scale out.
    const Case cases[] = {
        {ora, "NUMBER", 10, 38, 0, 0, 2, -84, 127, "PRECISION,SCALE", "NUMBER(10,2)"},
        {ora, "NUMBER", 0, 38, 0, 0, 0, -84, 127, "PRECISION,SCALE", "NUMBER"},
        {ora, "VARCHAR2", 5000, 4000, 0, 0, 0, 0, 0, "LENGTH", "VARCHAR2(4000)"},
        {ora, "VARCHAR2", all, 4000, 0, 0, 0, 0, 0, "LENGTH", "VARCHAR2(4000)"},
        {ora, "RAW", 10, 2000, 0, 0, 0, 0, 0, "", "RAW"},
        {mssql, "VARCHAR(MAX)", 2147483647, 2147483647, 0, 0, 0, 0, 0, "LENGTH", "VARCHAR(MAX)"},
        {mssql, "NVARCHAR(MAX)", 1073741823, 1073741823, 0, 0, 0, 0, 0, "LENGTH", "NVARCHAR(MAX)"},
        {db2, "BLOB", 2097152, 2147483647, 0, 0, 0, 0, 0, "LENGTH", "BLOB(2M)"},
        {db2, "BLOB", 1000, 2147483647, 0, 0, 0, 0, 0, "LENGTH", "BLOB(1K)"},
        {db2, "BLOB", 2147483647, 2147483647, 0, 0, 0, 0, 0, "LENGTH", "BLOB(2G)"},
        {ora, "INTERVAL DAY() TO SECOND()", 0, 28, 2, 9, 6, 0, 9, "LEADING PRECISION;SCALE",
         "INTERVAL DAY(2) TO SECOND(6)"},
        {ora, "FOO", 0, 0, 3, 9, 4, 0, 9, "LEADING PRECISION;SCALE", "FOO(3)"},
        {pg, "TIMESTAMP() WITH TIME ZONE", 0, 6, 0, 0, 9, 0, 6, "SCALE", "TIMESTAMP WITH TIME ZONE"},
        {pg, "NUMERIC", 0, 1000, 0, 0, 0, 0, 1000, "PRECISION,SCALE", "NUMERIC"},
        {td, "NUMERIC", static_cast<std::uint64_t>(-128), 38, 0, 0, -128, 0, 38, "PRECISION,SCALE", "NUMERIC(*)"},
        {td, "NUMERIC", static_cast<std::uint64_t>(-128), 38, 0, 0, 2, 0, 38, "PRECISION,SCALE", "NUMERIC(*,2)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VQDB::FormatDBMSDataType(c.target, c.name, c.size, c.maxSize, c.lead, c.maxLead, c.scale,
                                           c.minScale, c.maxScale, c.params),
                  c.expected)
            << c.name;
    }
}

TEST(DataTypeFormatting, ShortFormTakesTheEntryOfTheTargetTable)
{
    // The same 2M as in the full form, but here the limit and the create params come from the DB2
    // entry for BLOB, neutral id 23.
    EXPECT_EQ(VQDB::FormatDBMSDataType(Dbms(VQDB_DB_DB2), "BLOB", 2097152, 0, 0, 23), "BLOB(2M)");
    EXPECT_EQ(VQDB::FormatDBMSDataType(Dbms(VQDB_DB_ORA), "NUMBER", 10, 2, 0, 25), "NUMBER(10,2)");
    // Size 0 and scale 0 leave the name bare instead of writing NUMBER(0,0).
    EXPECT_EQ(VQDB::FormatDBMSDataType(Dbms(VQDB_DB_ORA), "NUMBER", 0, 0, 0, 65), "NUMBER");
    EXPECT_EQ(VQDB::FormatDBMSDataType(Dbms(VQDB_DB_MySQL), "DATETIME", 0, 3, 0, 53), "DATETIME(3)");
    EXPECT_EQ(VQDB::FormatDBMSDataType(Dbms(VQDB_DB_SingleStoreDB), "DATETIME", 0, 6, 0, 53), "DATETIME(6)");
    // A name without a table entry comes back as it is, and the size 10 and scale 2 are dropped.
    EXPECT_EQ(VQDB::FormatDBMSDataType(Dbms(VQDB_DB_ORA), "NO SUCH TYPE", 10, 2, 0, 25), "NO SUCH TYPE");
    // The scale goes into the empty pair inside the outer parentheses, not to the end of the name.
    EXPECT_EQ(VQDB::FormatDBMSDataType(Dbms(VQDB_DB_TERADATA), "PERIOD(TIMESTAMP() WITH TIME ZONE)", 0, 3, 0, -1),
              "PERIOD(TIMESTAMP(3) WITH TIME ZONE)");
}

TEST(DataTypeFormatting, PreFormatting)
{
    struct Result {
        std::string name;
        std::uint64_t size;
        bool sizeGiven;
        std::int64_t scale;
        bool scaleGiven;
        std::int64_t lead;
        bool leadGiven;
    };
    // The scale and leading precision flags start as false, so a true in the result was set by the
    // pre-formatting. The size flag is an input as well and can be cleared.
    const auto run = [](const DB_VERSION_INFO& source, const char* name, std::uint64_t size, bool sizeGiven,
                        std::int64_t scale) {
        Result r{name, size, sizeGiven, scale, false, 0, false};
        // The name is changed in place through a U8CString reference, so it needs its own object
        // and is copied back afterwards.
        Vqe::U8CString text(name);
        VQDB::PreFormatDBMSDataType(source, text, r.size, r.sizeGiven, r.scale, r.scaleGiven, r.lead, r.leadGiven,
                                    -1);
        r.name = text.str();
        return r;
    };
    // A given size of 0 stands for MAX here and becomes 2147483647. The next checks bound the
    // rule: with 8 in place of 10 in the version, or for LONG VARCHAR, the 0 stays.
    Result r = run(Dbms(VQDB_DB_MSSQL, -1, 10, 0), "nvarchar", 0, true, 0);
    EXPECT_EQ(r.name, "NVARCHAR");
    EXPECT_EQ(r.size, 2147483647u);
    EXPECT_EQ(run(Dbms(VQDB_DB_MSSQL, -1, 8, 0), "NVARCHAR", 0, true, 0).size, 0u);
    EXPECT_EQ(run(Dbms(VQDB_DB_MSSQL, -1, 10, 0), "LONG VARCHAR", 0, true, 0).size, 0u);
    EXPECT_EQ(run(Dbms(VQDB_DB_MSSQL, -1, 10, 0), "INT IDENTITY", 0, true, 0).name, "INT");

    // Both numbers come out of the name: 3 as leading precision, 5 as scale. The size flag went in
    // as true and comes back false.
    r = run(Dbms(VQDB_DB_INFORMIX), "INTERVAL DAY(3) TO FRACTION(5)", 0, true, 0);
    EXPECT_EQ(r.name, "INTERVAL DAY() TO FRACTION()");
    EXPECT_EQ(r.lead, 3);
    EXPECT_TRUE(r.leadGiven);
    EXPECT_EQ(r.scale, 5);
    EXPECT_TRUE(r.scaleGiven);
    EXPECT_FALSE(r.sizeGiven);
    // An Informix scale of 255 is not taken as a number of digits: it comes back as 0 and still
    // counts as given.
    r = run(Dbms(VQDB_DB_INFORMIX), "decimal", 16, true, 255);
    EXPECT_EQ(r.scale, 0);
    EXPECT_TRUE(r.scaleGiven);

    r = run(Dbms(VQDB_DB_DB2), "DECFLOAT(16)", 16, true, 0);
    EXPECT_EQ(r.scale, 34);
    EXPECT_TRUE(r.scaleGiven);
    // The blank before "(" has to go too, or the name would not match the key form.
    EXPECT_EQ(run(Dbms(VQDB_DB_DB2), "varchar (20) for bit data", 0, true, 0).name, "VARCHAR() FOR BIT DATA");
    EXPECT_EQ(run(Dbms(VQDB_DB_DB2, 1), "LONG VARCHAR", 100, true, 0).name, "VARCHAR");
    EXPECT_EQ(run(Dbms(VQDB_DB_DB2, 2), "CHAR()", 10, true, 0).name, "CHAR");

    // A PostgreSQL varchar without a length gets none: it holds any text.
    r = run(Dbms(VQDB_DB_POSTGRESQL), "character varying", 0, false, 0);
    EXPECT_EQ(r.size, 0u);
    EXPECT_FALSE(r.sizeGiven);
    // The counterpart: a length that was given passes through unchanged.
    r = run(Dbms(VQDB_DB_POSTGRESQL), "varchar", 30, true, 0);
    EXPECT_EQ(r.size, 30u);
    EXPECT_TRUE(r.sizeGiven);
    // No size is given, yet 30 comes back, along with the 2 and the 6 read from the name.
    r = run(Dbms(VQDB_DB_ORA), "interval day(2) to second(6)", 0, false, 0);
    EXPECT_EQ(r.lead, 2);
    EXPECT_EQ(r.scale, 6);
    EXPECT_EQ(r.size, 30u);
    // TIMESTAMP loses its parentheses entirely, while the interval names keep the empty pairs.
    EXPECT_EQ(run(Dbms(VQDB_DB_ORA), "TIMESTAMP(6)", 0, false, 0).name, "TIMESTAMP");
    EXPECT_EQ(run(Dbms(VQDB_DB_ORA), "urowid", 0, false, 0).size, 18u);
}

TEST(DataTypeFormatting, ArrayDimensions)
{
    EXPECT_EQ(VQDB::GetArrayDataType("INTEGER"), "INTEGER");
    EXPECT_EQ(VQDB::GetArrayDataType("INTEGER[10]"), "INTEGER[]");
    // A "]" that comes before the "[" closes nothing, so the name stays whole.
    EXPECT_EQ(VQDB::GetArrayDataType("INTEGER]10["), "INTEGER]10[");
}
