// Neutral to DBMS through the test maps, and the ODBC code mapping.
#include "datatypes/DataTypeMapping.h"
#include "datatypes/DataTypeRegistry.h"
#include "datatypes/testing/TestSheaves.h"

#include <gtest/gtest.h>

using morvane::testing::Dbms;

namespace {

class DataTypeMapping : public ::testing::Test {
protected:
    void SetUp() override { morvane::testing::DeclareTestSheaves(); }
};

std::vector<std::string> Names(const VQDB::CArray<const SVQDBToDBMSDataType*>& rows)
{
    std::vector<std::string> names;
    for (const auto* r : rows)
        names.emplace_back(r->typeName);
    return names;
}

} // namespace

TEST_F(DataTypeMapping, TargetNameBySizeAndScale)
{
    const auto pg = morvane::testing::PostgreSQL84();
    const auto my = morvane::testing::MySQL51();
    struct Case {
        DB_VERSION_INFO target;
        std::int64_t id;
        std::uint64_t size;
        std::int64_t scale;
        const char* expected;
    };
    const Case cases[] = {
        {pg, 1, 100, 0, "VARCHAR"},
        {pg, 1, 10485761, 0, "TEXT"},
        {pg, 1, static_cast<std::uint64_t>(-1), 0, "TEXT"},  // all bits set: the catch-all
        {pg, 27, 1, 0, "BOOLEAN"},
        {pg, 27, 8, 0, "BIT"},
        {my, 25, 65, 30, "DECIMAL"},
        {my, 25, 65, 66, "DOUBLE"},    // the scale is out of the bounded row's range
        {my, 25, 65, -1, "DOUBLE"},
        {my, 25, 66, 0, "DOUBLE"},
        {my, 20, 256, 0, "BLOB"},
        {my, 20, 16777216, 0, "LONGBLOB"},
        {my, 20, 10, 2, "LONGBLOB"},   // catch-all whatever the scale
        {my, 2, 100, 0, "VARCHAR"},    // no VARCHAR2 row: VARCHAR of the same size
        {my, 2, 70000, 0, "MEDIUMTEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target.dbmsType) + " id " + std::to_string(c.id) + " size " +
                     std::to_string(c.size) + " scale " + std::to_string(c.scale));
        EXPECT_EQ(VQDB::VQDBToDBMSDataType2(c.target, c.id, c.size, 0, c.scale), c.expected);
    }
}

TEST_F(DataTypeMapping, RangeAndInverseRange)
{
    const auto my = morvane::testing::MySQL51();
    VQDB::CArray<const SVQDBToDBMSDataType*> rows;
    VQDB::VQDBToDBMSDataTypesRange(my, 20, 256, 0, 0, rows, false);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"BLOB", "MEDIUMBLOB", "LONGBLOB"}));
    rows.clear();
    VQDB::VQDBToDBMSDataTypesRange(my, 20, 65536, 0, 0, rows, true);
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"TINYBLOB", "BLOB"}));  // never the catch-all
    VQDB::VQDBToDBMSDataTypesRange(my, 140, 10, 0, 0, rows, false);            // appends nothing
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(DataTypeMapping, BinaryTypesStayBinaryOnDatabaseTargets)
{
    // The map has VARBINARY but no BLOB row: a database target takes the
    // binary type rather than VARCHAR, a language target keeps VARCHAR.
    const auto db = morvane::testing::BinaryDatabaseTarget();
    const auto lang = morvane::testing::BinaryLanguageTarget();
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(db, 23, 100, 0, 0), "VARBINARY");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(db, 23, 100000, 0, 0), "IMAGE");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(db, 20, 100, 0, 0), "VARBINARY");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(db, 126, 100, 0, 0), "VARBINARY");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(db, 35, 100, 0, 0), "VARCHAR");  // not binary: unchanged
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(lang, 23, 100, 0, 0), "VARCHAR");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(lang, 23, 100000, 0, 0), "TEXT");
    // The common map has no binary type: the fallback stays VARCHAR.
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(Dbms(VQDB_DB_MS_AZURE_SQL), 23, 100, 0, 0),
              "VARCHAR");
}

TEST_F(DataTypeMapping, ASheafWithoutAVarcharRowAnswersUnknown)
{
    // A target of its own (no DBMS of the catalogue has the value) whose
    // map has neither the asked type nor the VARCHAR fallback.
    static const SVQDBToDBMSDataType kRows[] = {{35, 10, 0, 0, 0, "INTEGER"}};
    static const DB_VERSION_INFO target = [] {
        const DB_VERSION_INFO v = Dbms(907, -1, 0, 0);
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(v, kRows);
        return v;
    }();
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(target, 35, 10, 0, 0), "INTEGER");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(target, 1, 10, 0, 0), "UNKNOWN");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(target, 25, 10, 0, 2), "UNKNOWN");
}

TEST_F(DataTypeMapping, IdentityColumns)
{
    EXPECT_EQ(VQDB::VQDBToDBMSDataType(Dbms(VQDB_DB_PERVASIVE, -1, 8, 0), 34, 5, 0, 0, true), "SMALLIDENTITY");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType(Dbms(VQDB_DB_PERVASIVE, -1, 8, 0), 35, 10, 0, 0, true), "IDENTITY");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType(Dbms(VQDB_DB_SYBASE, 1, 12, 5), 35, 10, 0, 0, true), "NUMERIC");
    const auto pg = morvane::testing::PostgreSQL84();
    EXPECT_EQ(VQDB::VQDBToDBMSDataType(pg, 35, 10, 0, 0, true), "INTEGER");
}

TEST_F(DataTypeMapping, OdbcCodes)
{
    const auto any = Dbms(VQDB_DB_ORA);
    EXPECT_EQ(VQDB::VQDBToODBCDataType(any, 53), 11);
    EXPECT_EQ(VQDB::VQDBToODBCDataType(any, 48), 9);
    EXPECT_EQ(VQDB::VQDBToODBCDataType(any, 103), -11);
    EXPECT_EQ(VQDB::VQDBToODBCDataType(any, 14), 12);
    EXPECT_EQ(VQDB::ODBCToVQDBDataType(any, 4, "smallmoney", 10, 0, 0), 58);
    EXPECT_EQ(VQDB::ODBCToVQDBDataType(any, 4, "Money", 10, 0, 0), 59);
    EXPECT_EQ(VQDB::ODBCToVQDBDataType(any, 93, "NO SUCH TYPE", 10, 0, 0), 53);
    EXPECT_EQ(VQDB::ODBCToVQDBDataType(any, 0, "NO SUCH TYPE", 10, 0, 0), -1);
    EXPECT_EQ(VQDB::ODBCToVQDBDataType(any, 93, "NUMBER", 5, 0, 0), 14);  // the table comes first
    std::unordered_map<std::int64_t, std::int64_t> map;
    VQDB::InitODBCToVQDBDataTypeMap(map);
    EXPECT_EQ(map.size(), 39u);
}
