// DBMS to DBMS: the conversions the data types are known by, and the rules
// of a user's mapping.
#include "datatypes/DataTypeConversion.h"
#include "datatypes/DataTypeLookups.h"
#include "datatypes/testing/TestSheaves.h"

#include <gtest/gtest.h>

using morvane::testing::Dbms;
using VQDB::SDataTypeConversionRequest;

namespace {

class DataTypeConversion : public ::testing::Test {
protected:
    void SetUp() override { morvane::testing::DeclareTestSheaves(); }
};

// A plain request: the rule is the source type itself, unbounded.
SDataTypeConversionRequest Plain(const char* name, std::uint64_t length, std::uint64_t precision, std::int64_t scale,
                                 bool format = true)
{
    SDataTypeConversionRequest r;
    r.sourceName = name;
    r.ruleSourceName = name;
    r.length = length;
    r.precision = precision;
    r.scale = scale;
    r.format = format;
    return r;
}

const DB_VERSION_INFO kOracle = Dbms(VQDB_DB_ORA, -1, 10, 2);
const DB_VERSION_INFO kDB2 = Dbms(VQDB_DB_DB2, -1, 8, 1);
const DB_VERSION_INFO kInformix = Dbms(VQDB_DB_INFORMIX, -1, 0, 0);

} // namespace

TEST_F(DataTypeConversion, KnownConversions)
{
    const auto pg = morvane::testing::PostgreSQL84();
    const auto my = morvane::testing::MySQL51();
    const auto mssql = morvane::testing::SqlServer110();
    struct Case {
        const char* what;
        DB_VERSION_INFO source, target;
        SDataTypeConversionRequest request;
        const char* type;
        const char* sourceText;
        const char* target_;
    };
    const Case cases[] = {
        {"Oracle NUMBER(10,2) to PostgreSQL", kOracle, pg, Plain("NUMBER", 0, 10, 2), "NUMERIC", "NUMBER(10,2)",
         "NUMERIC(10,2)"},
        {"Oracle NUMBER(10,2) to MySQL", kOracle, my, Plain("NUMBER", 0, 10, 2), "DECIMAL", "NUMBER(10,2)",
         "DECIMAL(10,2)"},
        {"Oracle NUMBER(5) to MySQL", kOracle, my, Plain("NUMBER", 0, 5, 0), "NUMBER", "NUMBER(5,0)", "MEDIUMINT"},
        {"Oracle VARCHAR2(100) to PostgreSQL", kOracle, pg, Plain("VARCHAR2", 100, 0, 0), "VARCHAR", "VARCHAR2(100)",
         "VARCHAR(100)"},
        {"SQL Server NVARCHAR(MAX) to PostgreSQL", mssql, pg, Plain("NVARCHAR(MAX)", 0, 0, 0), "TEXT",
         "NVARCHAR(MAX)", "TEXT"},
        // A sized DB2 BLOB stops at the table's first BLOB row, LONG VARBINARY.
        {"DB2 BLOB(2M) to PostgreSQL", kDB2, pg, Plain("BLOB", 2097152, 0, 0), "LONG VARBINARY", "BLOB(2M)", "BYTEA"},
        {"DB2 BLOB(2M) to MySQL", kDB2, my, Plain("BLOB", 2097152, 0, 0), "LONG VARBINARY", "BLOB(2M)",
         "MEDIUMBLOB"},
        {"PostgreSQL NUMERIC to SQL Server", pg, mssql, Plain("NUMERIC", 0, 0, 0), "FLOAT", "NUMERIC", "FLOAT"},
        {"Informix 4GL SMALLINT to SQL Server", Dbms(VQDB_DB_4GL_INFORMIX), mssql, Plain("SMALLINT", 0, 5, 0),
         "INTEGER", "SMALLINT", "INT"},
        {"Informix interval to SQL Server", kInformix, mssql, Plain("INTERVAL HOUR() TO SECOND", 0, 2, 0),
         "INTERVAL HOUR() TO SECOND", "INTERVAL HOUR(0) TO SECOND", "CHAR(8)"}, // the source is written without its leading precision
        // A MySQL DATETIME without fraction digits holds whole seconds: the
        // target keeps that scale rather than PostgreSQL's default of six.
        {"MySQL DATETIME to PostgreSQL", my, pg, Plain("DATETIME", 0, 0, 0), "TIMESTAMP", "DATETIME", "TIMESTAMP(0)"},
        // PostgreSQL's varchar without a length holds any text: no length
        // of the target may cut it.
        {"PostgreSQL VARCHAR without a length to PostgreSQL", pg, pg, Plain("VARCHAR", 0, 0, 0), "VARCHAR", "VARCHAR",
         "VARCHAR"},
        {"PostgreSQL CHARACTER VARYING without a length to PostgreSQL", pg, pg, Plain("CHARACTER VARYING", 0, 0, 0),
         "VARCHAR", "CHARACTER VARYING", "VARCHAR"},
        {"PostgreSQL VARCHAR without a length to MySQL", pg, my, Plain("VARCHAR", 0, 0, 0), "LONG VARCHAR", "VARCHAR",
         "LONGTEXT"},
        {"PostgreSQL VARCHAR without a length to Oracle", pg, kOracle, Plain("VARCHAR", 0, 0, 0), "LONG VARCHAR",
         "VARCHAR", "CLOB"},
        {"PostgreSQL VARCHAR without a length to SQL Server", pg, mssql, Plain("VARCHAR", 0, 0, 0), "LONG VARCHAR",
         "VARCHAR", "VARCHAR(MAX)"},
        {"PostgreSQL TEXT to MySQL", pg, my, Plain("TEXT", 2147483647, 2147483647, 0), "LONG VARCHAR", "TEXT",
         "LONGTEXT"},
        {"PostgreSQL VARCHAR(20) to PostgreSQL", pg, pg, Plain("VARCHAR", 20, 20, 0), "VARCHAR", "VARCHAR(20)",
         "VARCHAR(20)"},
        {"PostgreSQL VARCHAR(20) to MySQL", pg, my, Plain("VARCHAR", 20, 20, 0), "VARCHAR", "VARCHAR(20)",
         "VARCHAR(20)"},
        // Time stamps and times with a zone keep their precision as those
        // without one do.
        {"PostgreSQL TIMESTAMPTZ(3) to PostgreSQL", pg, pg, Plain("TIMESTAMPTZ", 26, 26, 3), "TIMESTAMP",
         "TIMESTAMPTZ(3)", "TIMESTAMPTZ(3)"},
        {"PostgreSQL TIMESTAMPTZ(0) to PostgreSQL", pg, pg, Plain("TIMESTAMPTZ", 26, 26, 0), "TIMESTAMP",
         "TIMESTAMPTZ(0)", "TIMESTAMPTZ(0)"},
        {"PostgreSQL TIMETZ(2) to PostgreSQL", pg, pg, Plain("TIMETZ", 15, 15, 2), "TIME", "TIMETZ(2)", "TIMETZ(2)"},
        {"PostgreSQL TIMESTAMP(3) to PostgreSQL", pg, pg, Plain("TIMESTAMP", 26, 26, 3), "TIMESTAMP", "TIMESTAMP(3)",
         "TIMESTAMP(3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = VQDB::ConvertParams(c.source, c.target, c.request);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.source, c.sourceText);
        EXPECT_EQ(r.target, c.target_);
    }
}

TEST_F(DataTypeConversion, ClassificationOfTheSourceType)
{
    // The look-ups the conversions start from.
    EXPECT_EQ(VQDB::DBMSToVQDBDataType(kOracle, "NUMBER", 10, 0, 2), 25);
    EXPECT_EQ(VQDB::NormalizeTypeName("NVARCHAR(MAX)", Dbms(VQDB_DB_MSSQL)), "NVARCHAR");
    EXPECT_EQ(VQDB::DBMSToVQDBDataType(kDB2, "BLOB"), 23);
    EXPECT_EQ(VQDB::DBMSToVQDBDataType(kDB2, "BLOB", 2097152, 0, 0), 20);
}

TEST_F(DataTypeConversion, RulesOfAUserMapping)
{
    const auto pg = morvane::testing::PostgreSQL84();
    const auto mssql = morvane::testing::SqlServer110();

    // NVARCHAR(MAX) with a rule for NVARCHAR: the rule applies to NVARCHAR of
    // the largest length.
    SDataTypeConversionRequest r = Plain("NVARCHAR(MAX)", 0, 0, 0);
    r.ruleSourceName = "NVARCHAR";
    auto out = VQDB::ConvertParams(mssql, pg, r);
    EXPECT_EQ(out.name, "NVARCHAR");
    EXPECT_EQ(out.type, "VARWCHAR");
    EXPECT_EQ(out.target, "TEXT");

    // Letter case: exact through GetDBMSToDBMSConverting, folded by the Ex form.
    r = Plain("number", 0, 10, 2);
    r.ruleSourceName = "NUMBER";
    EXPECT_EQ(VQDB::GetDBMSToDBMSConverting(kOracle, pg, r),
              "<DataType name=\"number\" type=\"UNKNOWN\" source=\"\" target=\"\"></DataType>");
    EXPECT_EQ(VQDB::GetDBMSToDBMSConvertingEx(kOracle, pg, r),
              "NUMBER__VQ_DELIM_DOT__NUMERIC__VQ_DELIM_DOT__NUMBER(10,2)__VQ_DELIM_DOT__NUMERIC(10,2)");

    // Exact sizes: one above or below the rule's length does not apply.
    r = Plain("VARCHAR2", 100, 0, 0);
    r.ruleLength = 100;
    r.rulePrecision = 0;
    r.exactSizes = true;
    EXPECT_EQ(VQDB::ConvertParams(kOracle, pg, r).target, "VARCHAR(100)");
    r.length = 101;
    EXPECT_EQ(VQDB::ConvertParams(kOracle, pg, r).target, "");
    r.length = 99;
    EXPECT_EQ(VQDB::ConvertParams(kOracle, pg, r).type, "UNKNOWN");
    r.exactSizes = false;
    EXPECT_EQ(VQDB::ConvertParams(kOracle, pg, r).target, "VARCHAR(99)");

    // A rule target: bare without format, as written with it.
    r = Plain("CHAR", 10, 0, 0, false);
    r.ruleTarget = "VARCHAR2(100)";
    EXPECT_EQ(VQDB::ConvertParams(pg, kOracle, r).target, "VARCHAR2");
    r.format = true;
    EXPECT_EQ(VQDB::ConvertParams(pg, kOracle, r).target, "VARCHAR2(100)");
    r.ruleTarget = "INTERVAL DAY(2) TO SECOND(6)";
    r.format = false;
    EXPECT_EQ(VQDB::ConvertParams(pg, kOracle, r).target, "INTERVAL DAY TO SECOND()");

    // A neutral type named by the rule fixes the neutral id.
    r = Plain("CHAR", 10, 0, 0);
    r.neutralName = "VARCHAR";
    EXPECT_EQ(VQDB::ConvertParams(kOracle, pg, r).target, "VARCHAR(10)");

    // Array dimensions go before converting.
    r = Plain("integer[10]", 0, 10, 0);
    EXPECT_EQ(VQDB::GetDBMSToDBMSConvertingEx(pg, pg, r).str().substr(0, 9), "INTEGER[]");
}

TEST_F(DataTypeConversion, SqlServerDateTimeBetweenVersions)
{
    SDataTypeConversionRequest r = Plain("DateTime", 0, 0, 0, false);
    EXPECT_EQ(VQDB::ConvertParams(Dbms(VQDB_DB_MSSQL, -1, 9, 0), Dbms(VQDB_DB_MSSQL, -1, 10, 0), r).target,
              "DateTime");
    // Same major version: the source type is kept, in its normalised form.
    EXPECT_EQ(VQDB::ConvertParams(Dbms(VQDB_DB_MSSQL, -1, 10, 0), Dbms(VQDB_DB_MSSQL, -1, 10, 50), r).target,
              "DATETIME");
    // Oracle to Oracle of one major version keeps nothing.
    r = Plain("NUMBER", 0, 10, 2);
    EXPECT_EQ(VQDB::ConvertParams(kOracle, kOracle, r).type, "DECIMAL");
}

TEST_F(DataTypeConversion, MySQLDateTimeFraction)
{
    const auto my = morvane::testing::MySQL51();
    const auto run = [&](const DB_VERSION_INFO& source, const char* name) {
        SDataTypeConversionRequest r = Plain(name, 0, 0, 0);
        r.ruleTarget = "DATETIME(6)";
        return VQDB::ConvertParams(source, my, r).target;
    };
    EXPECT_EQ(run(kDB2, "DATE"), "DATETIME");
    EXPECT_EQ(run(kOracle, "DATE"), "DATETIME");
    EXPECT_EQ(run(kDB2, "TIMESTAMP"), "DATETIME(6)");
    EXPECT_EQ(run(kOracle, "TIMESTAMP"), "DATETIME(6)");
    EXPECT_EQ(run(morvane::testing::PostgreSQL84(), "TIMESTAMP"), "DATETIME");
    EXPECT_EQ(run(morvane::testing::SqlServer110(), "DATETIME2"), "DATETIME(6)");
    SDataTypeConversionRequest r = Plain("DATE", 0, 0, 0);
    r.ruleTarget = "DATETIME(6)";
    EXPECT_EQ(VQDB::ConvertParams(kDB2, morvane::testing::PostgreSQL84(), r).target, "DATETIME(6)");
}

TEST_F(DataTypeConversion, TeradataLargeObjectsLoseTheirLargestLength)
{
    const auto td = morvane::testing::Teradata();
    std::int64_t id = 23;
    EXPECT_EQ(VQDB::GetDefDBMSToDBMSConverting(kOracle, td, "BLOB", id, 2147483647, 0, 0, 0, false, true), "BLOB");
    id = 23;
    EXPECT_EQ(VQDB::GetDefDBMSToDBMSConverting(kOracle, td, "BLOB", id, 1000, 0, 0, 0, false, true), "BLOB(1000)");
}

TEST_F(DataTypeConversion, ResultPartsAreEscaped)
{
    SDataTypeConversionRequest r = Plain("A<B&\"C\"", 0, 0, 0);
    const auto out = VQDB::ConvertParams(kOracle, morvane::testing::PostgreSQL84(), r);
    EXPECT_EQ(out.name, "A&lt;B&amp;&quot;C&quot;");
    EXPECT_EQ(out.type, "VARCHAR");  // unknown: VARCHAR(255)
    EXPECT_EQ(out.target, "VARCHAR(255)");

    // The other two markup characters, a form feed and the data-link
    // escape byte (each its marker word).
    r = Plain("x>'\f\x10y", 0, 0, 0);
    EXPECT_EQ(VQDB::ConvertParams(kOracle, morvane::testing::PostgreSQL84(), r).name,
              "x&gt;&apos;MORVANE_CONTROL_BYTE_0C_REPLACERMORVANE_DATA_LINK_ESCAPE_REPLACERy");
}
