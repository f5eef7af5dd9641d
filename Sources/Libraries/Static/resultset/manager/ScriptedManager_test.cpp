// The result-set connection on the scripted driver API, for the DBMSs that
// have no server here and for driver answers no real driver gives on demand.
#include "manager/ODBCManager.h"

#include "testing/ScriptedSession.h"

#include "objects/DataTypeInfo.h"
#include "session/testing/FakeCatalogueSession.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/DMColExtendedInfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using VQDBTesting::ScriptedDatabaseApi;
using VQResultSetTesting::ScriptedSession;
using Desc = ScriptedDatabaseApi::ColumnDesc;

// The defaults of -1 leave sub type and major version unspecified, so a case that depends on
// neither names the DBMS type alone. Tests pass either a VQDB_DB_ constant or its bare number.
DB_VERSION_INFO Dbms(std::int64_t type, std::int64_t subType = -1, std::int64_t major = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = major;
    return v;
}

// Ties one scripted session to one manager. The source DBMS goes to the session and the target
// DBMS to the manager, so a test chooses a migration direction with the two arguments. The last
// argument is the C type asked for text columns.
struct Fixture {
    Fixture(DB_VERSION_INFO source, DB_VERSION_INFO target, int bindType = SQL_C_CHAR)
        : session(std::make_shared<ScriptedSession>(source)), manager(session, target, bindType)
    {
    }
    ScriptedDatabaseApi& api() { return *session->api; }
    // The text of the last statement executed.
    std::string LastExec() const
    {
        // The call log is walked from its end so that the newest execution wins over earlier ones.
        // The prefix "SQLExecDirectW " has 15 characters, blank included, so substr(15) leaves the
        // bare statement text, which can be fed back to AddResult as a script key.
        for (auto it = session->api->calls.rbegin(); it != session->api->calls.rend(); ++it)
            if (it->rfind("SQLExecDirectW ", 0) == 0)
                return it->substr(15);
        // With no execution in the log the answer is an empty string, so a search for a fragment
        // fails as an ordinary expectation.
        return {};
    }
    // Members are built in declaration order and the manager's constructor takes this pointer, so
    // session has to stay declared before manager. Swapped, the manager would be handed a pointer
    // that is not constructed yet.
    std::shared_ptr<ScriptedSession> session;
    CODBCManager manager;
};

// The length comes from the indicator and not from a terminator, so zero bytes inside a value
// survive. The column must have a buffer and must not be NULL: an indicator of -1 would turn into
// a huge size. Callers check for NULL first.
std::string Text(const RSColumnDesc& c) { return std::string(c.buffer(), static_cast<std::size_t>(c.lengthIndicator)); }

// The steps share one manager and depend on their order: the script for "select 1" is used again
// further down, and the allocation failure set later stays on to the end.
TEST(ScriptedManager, ExecutionResults)
{
    Fixture f(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_POSTGRESQL));
    EXPECT_EQ(0, f.manager.Connect());
    // Success with information runs the query: the statement stays open.
    f.api().AddResult("select 1", {"one"}, {{"1"}});
    // Scripts are keyed by the exact statement text, so an entry made by AddResult can still be
    // adjusted here before the statement runs.
    f.api().queries["select 1"].executeResult = SQL_SUCCESS_WITH_INFO;
    // The driver's code comes back as it is, not folded to 0. A caller that tests only for 0 would
    // take this working statement for a failed one.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, f.manager.SQLExecDirect("select 1"));
    EXPECT_TRUE(f.manager.statementOpen());
    EXPECT_NE(nullptr, f.manager.mainStatement());
    EXPECT_EQ(0, f.manager.FreeStatementResources(0));

    f.api().AddFailure("select nothing", 942, "ORA-00942: table or view does not exist");
    // A failed execution cleans up after itself: the handle is freed and the main statement is
    // null again, while the driver's message remains readable. The caller has nothing to free.
    EXPECT_EQ(SQL_ERROR, f.manager.SQLExecDirect("select nothing"));
    EXPECT_STREQ("ORA-00942: table or view does not exist", f.manager.GetLastErrorMessage());
    EXPECT_EQ(nullptr, f.manager.mainStatement());
    EXPECT_EQ(0u, f.api().OpenStatements());
    // A heading passed in is put before the last error with a line break between them.
    EXPECT_EQ("Query failed\nORA-00942: table or view does not exist", f.manager.GetErrorMessage("Query failed").str());

    // Here the failure comes before there is a statement that could execute. The text "kept" is
    // planted first to show that this path leaves the last error message as it was.
    f.api().allocStatementResult = SQL_ERROR;
    f.manager.SetErrorMessage("kept");
    EXPECT_EQ(SQL_ERROR, f.manager.SQLExecDirect("select 1"));
    EXPECT_STREQ("kept", f.manager.GetLastErrorMessage());

    // Without a connection, Connect reports -1. The next two calls cover absent input: a null
    // statement has -1 columns, and column 0, with nothing described so far in this test, gives an
    // empty string and not a null pointer.
    f.session->connected = false;
    EXPECT_EQ(-1, f.manager.Connect());
    EXPECT_EQ(-1, f.manager.SQLGetNumberColumnsFromExec(nullptr));
    EXPECT_STREQ("", f.manager.GetColData(0));
}

// One row of the description table: a source, a target, the column as the driver describes it, and
// what the manager must make of it. The last four fields are the expectations.
struct DescribeCase {
    const char* name;
    DB_VERSION_INFO source;
    // The target as the manager's constructor receives it, while argument is the target passed to
    // CreateColumnDesc. The rows give both the same number, so the table does not tell which of
    // the two a rule reads.
    std::int64_t stored;
    int argument;
    Desc column;
    bool longData;
    // A value of 1 does not mean the column is long: ordinary columns expect it too. The rows with
    // 2 are long columns of bytes, but the Informix smart BLOB is long and still has 1, which is
    // why the byte count below looks at typeExtension as well.
    int lobKind;
    // Long columns expect 512 whatever size the driver declared. For the others it is the width as
    // text, for example 11 for INTEGER and 25 for DOUBLE.
    std::int64_t displaySize;
    // The type after correction, which can differ from the one described: DB2's CHAR FOR BIT DATA
    // arrives as SQL_BINARY and becomes SQL_CHAR for Oracle, and Informix's DATETIME YEAR TO MONTH
    // arrives as a timestamp and becomes SQL_TYPE_DATE.
    short sqlType;
};

// Members not covered by the parameters, such as nullable and autoUnique, keep the defaults of
// ColumnDesc. A test that needs other values sets them on the returned copy.
Desc Col(short type, SQLULEN size, short digits = 0, const char* typeName = "", SQLLEN display = 0)
{
    Desc d;
    d.type = type;
    d.size = size;
    d.digits = digits;
    d.typeName = typeName;
    d.displaySize = display;
    return d;
}

TEST(ScriptedManager, DescriptionCorrectionsAndLongDataRules)
{
    const DB_VERSION_INFO ss = Dbms(VQDB_DB_MSSQL), db2 = Dbms(VQDB_DB_DB2, 0, 11), ora = Dbms(VQDB_DB_ORA, -1, 19);
    // Several rows come in pairs that fix a rule from both sides. A DB2 BLOB of 500,000 bytes is
    // ordinary for SQL Server but long for PostgreSQL, and at 2,000,000 it is long for SQL Server
    // too. LONGVARCHAR 5000 is long for Oracle and not for MySQL. NUMERIC(10,0) is 11 wide from
    // SQL Server, 12 from DB2. When a rule changes, check both rows of its pair.
    const DescribeCase cases[] = {
        {"VARCHAR(MAX) to MySQL", ss, 5, 5, Col(SQL_VARCHAR, 0), true, 1, 512, SQL_VARCHAR},
        {"XML to DB2", ss, 0, 0, Col(-152, 0), true, 1, 512, -152},
        {"XML to PostgreSQL", ss, 8, 8, Col(-152, 0), true, 1, 512, -152},
        {"XML to SAP HANA", ss, 37, 37, Col(-152, 0), true, 1, 512, -152},
        {"XML to Oracle", ss, 1, 1, Col(-152, 0), true, 1, 512, -152},
        {"XML to SingleStore", ss, 130, 130, Col(-152, 0), true, 1, 512, -152},
        {"XML to Sybase", ss, 4, 4, Col(-152, 0), false, 1, 0, -152},
        {"UDT", ss, 4, 4, Col(-151, 0), true, 1, 512, -151},
        {"DB2 BLOB 2,000,000 to SQL Server", db2, 2, 2, Col(-98, 2000000), true, 2, 512, -98},
        {"DB2 BLOB 500,000 to SQL Server", db2, 2, 2, Col(-98, 500000), false, 1, 500000, -98},
        {"DB2 BLOB 500,000 to PostgreSQL", db2, 8, 8, Col(-98, 500000), true, 2, 512, -98},
        {"DB2 CHAR FOR BIT DATA to Oracle", db2, 1, 1, Col(SQL_BINARY, 10, 0, "CHAR () FOR BIT DATA"), false, 1, 10, SQL_CHAR},
        {"DB2 CHAR FOR BIT DATA to SQL Server", db2, 2, 2, Col(SQL_BINARY, 10, 0, "CHAR () FOR BIT DATA"), true, 2, 512, SQL_BINARY},
        {"NUMERIC(10,0) from SQL Server", ss, 8, 8, Col(SQL_NUMERIC, 10), false, 1, 11, SQL_NUMERIC},
        {"NUMERIC(10,0) from DB2", db2, 8, 8, Col(SQL_NUMERIC, 10), false, 1, 12, SQL_NUMERIC},
        {"Oracle NUMBER", ora, 8, 8, Col(SQL_DECIMAL, 0), false, 1, 39, SQL_DECIMAL},
        {"INTEGER", ss, 1, 1, Col(SQL_INTEGER, 10), false, 1, 11, SQL_INTEGER},
        {"DOUBLE", ss, 8, 8, Col(SQL_DOUBLE, 15), false, 1, 25, SQL_DOUBLE},
        {"SQL Server DATETIME", ss, 8, 8, Col(SQL_TYPE_TIMESTAMP, 16), false, 1, 23, SQL_TYPE_TIMESTAMP},
        {"Sybase TIMESTAMP", Dbms(4, 1), 8, 8, Col(SQL_TYPE_TIMESTAMP, 19), false, 1, 26, SQL_TYPE_TIMESTAMP},
        {"TIMESTAMP to DB2", ora, 0, 0, Col(SQL_TYPE_TIMESTAMP, 19), false, 1, 26, SQL_TYPE_TIMESTAMP},
        {"LONGVARCHAR 5000 to Oracle", ss, 1, 1, Col(SQL_LONGVARCHAR, 5000), true, 1, 512, SQL_LONGVARCHAR},
        {"LONGVARCHAR 5000 to MySQL", ss, 5, 5, Col(SQL_LONGVARCHAR, 5000), false, 1, 5000, SQL_LONGVARCHAR},
        {"WVARCHAR 2001 to Oracle", ss, 1, 1, Col(SQL_WVARCHAR, 2001), true, 1, 512, SQL_WVARCHAR},
        {"DB2 VARCHAR 4000 to Oracle", db2, 1, 1, Col(SQL_VARCHAR, 4000), true, 1, 512, SQL_VARCHAR},
        {"VARBINARY 16", ora, 8, 8, Col(SQL_VARBINARY, 16), true, 2, 512, SQL_VARBINARY},
        {"PostgreSQL TEXT", Dbms(VQDB_DB_POSTGRESQL), 8, 8, Col(SQL_LONGVARCHAR, 8190, 0, "text"), true, 1, 512, SQL_LONGVARCHAR},
        {"PostgreSQL short TEXT", Dbms(VQDB_DB_POSTGRESQL), 8, 8, Col(SQL_LONGVARCHAR, 4000, 0, "text"), false, 1, 4000, SQL_LONGVARCHAR},
        {"Informix LVARCHAR", Dbms(VQDB_DB_INFORMIX), 8, 8, Col(SQL_VARCHAR, 100, 0, "lvarchar  "), false, 1, 100, SQL_VARCHAR},
        {"Informix DATETIME YEAR TO MONTH", Dbms(VQDB_DB_INFORMIX), 8, 8, Col(SQL_TYPE_TIMESTAMP, 7, 0, "DATETIME YEAR TO MONTH"), false, 1, 25, SQL_TYPE_DATE},
        {"Informix smart BLOB", Dbms(VQDB_DB_INFORMIX), 8, 8, Col(-102, 100), true, 1, 512, -102},
        {"unknown DBMS DATE", Dbms(60), 8, 8, Col(SQL_TYPE_DATE, 10, 0, "DATE"), false, 1, 25, SQL_TYPE_DATE},
        {"Pervasive TIMESTAMP", Dbms(6), 8, 8, Col(SQL_TYPE_TIMESTAMP, 19, 0, "TIMESTAMP"), false, 1, 27, SQL_TYPE_TIMESTAMP},
    };
    for (const DescribeCase& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh manager for each row keeps the long data counters and described columns of one
        // case out of the next.
        Fixture f(k.source, Dbms(k.stored));
        // The empty middle list means no rows. Description works from the column data alone, so
        // nothing needs to be fetched.
        ScriptedDatabaseApi::ResultSet set{{"c"}, {}, {k.column}};
        f.api().queries["select c from t"].sets.push_back(set);
        // An ASSERT leaves the whole test, so the rows after a failing one are not tried. It is
        // used where going on would be pointless, as without a statement or a column there is
        // nothing to inspect.
        ASSERT_EQ(0, f.manager.SQLExecDirect("select c from t"));
        // With no model table and an empty table name, the description rests on what the driver
        // says about the column.
        EXPECT_EQ(0, f.manager.CreateColumnDesc(nullptr, k.argument, ""));
        ASSERT_EQ(1u, f.manager.GetColumnCount());
        const RSColumnDesc& c = *f.manager.GetColumnDesc(0);
        EXPECT_EQ(k.longData, c.longData);
        EXPECT_EQ(k.lobKind, c.lobKind);
        EXPECT_EQ(k.displaySize, c.displaySize);
        EXPECT_EQ(k.sqlType, c.sqlType);
        // The fixture holds a single column, so the counter has to be exactly 1 or 0 in step with
        // the column's own flag.
        EXPECT_EQ(k.longData ? 1 : 0, f.manager.longDataCount());
        // An Informix smart LOB counts as bytes read from a file.
        EXPECT_EQ(k.longData && (k.lobKind == 2 || c.typeExtension == 50) ? 1 : 0, f.manager.byteLobCount());
    }
}

TEST(ScriptedManager, DescribingWholeResultSets)
{
    Fixture f(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL));
    Desc id = Col(SQL_INTEGER, 10, 0, "int identity");
    // The auto-unique attribute is what marks the column as an identity. Together with the table
    // name given to CreateColumnDesc it leads to the extra query for the current maximum, scripted
    // below.
    id.autoUnique = 1;
    ScriptedDatabaseApi::ResultSet set{{"id", "doc", "n"}, {}, {id, Col(SQL_WVARCHAR, 0, 0, "nvarchar"), Col(SQL_INTEGER, 10)}};
    f.api().queries["select * from dbo.t"].sets.push_back(set);
    // The name dbo.t is expected split at the dot with both parts quoted. The value is 2^53 + 1,
    // which a double cannot hold: a detour through floating point would give 9007199254740992, so
    // the maximum has to travel as text.
    f.api().AddResult("select max(\"id\") from \"dbo\".\"t\"", {"m"}, {{"9007199254740993"}});
    ASSERT_EQ(0, f.manager.SQLExecDirect("select * from dbo.t"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, 8, "dbo.t"));
    // A long column before an ordinary one: the later one is read after
    // the fetch as well.
    EXPECT_TRUE(f.manager.getDataRequired());
    // Only doc counts. It is a WVARCHAR of size 0, the driver's way of describing a type without a
    // declared limit, while n is read after the fetch merely because of its position.
    EXPECT_EQ(1, f.manager.textLobCount());
    const RSColumnDesc* c = f.manager.GetColumn("id");
    ASSERT_NE(nullptr, c);
    EXPECT_STREQ("int identity", c->GetTypeName());
    Vqe::U8CString max, identity;
    CVQDBOptionWrapper::GetParam(c->columnInfo, "IdentityMax", max);
    CVQDBOptionWrapper::GetParam(c->columnInfo, "IsIdentity", identity);
    EXPECT_EQ("9007199254740993", max.str());
    EXPECT_EQ("1", identity.str());
    // Lookup by name is case sensitive here, unlike the exclusion list of BindColumnsToChar.
    EXPECT_EQ(nullptr, f.manager.GetColumn("ID"));
    // 42 is a marker. The set has columns 0 to 2, so index 3 lies just past the end, and the call
    // must return false without touching the output.
    int bindType = 42;
    EXPECT_FALSE(f.manager.GetColBindType(3, bindType));
    EXPECT_EQ(42, bindType);

    // No columns and no COLUMN_COUNT to fall back on.
    f.api().AddResult("exec p", {}, {});
    ASSERT_EQ(0, f.manager.FreeStatementResources(0));
    ASSERT_EQ(0, f.manager.SQLExecDirect("exec p"));
    EXPECT_EQ(-1, f.manager.CreateColumnDesc(nullptr, 8, ""));
    EXPECT_STREQ("There are no columns in the result set and in COLUMN_COUNT option", f.manager.GetLastErrorMessage());

    // A model column the session cannot make ends the description loudly.
    f.session->refuseObjects = true;
    // The earlier result is released before the next statement runs. The script for this text is
    // still in place and answers a second time.
    ASSERT_EQ(0, f.manager.FreeStatementResources(0));
    ASSERT_EQ(0, f.manager.SQLExecDirect("select * from dbo.t"));
    // What is thrown is a character pointer and not a std::exception, so a handler for
    // std::exception would not catch it. Callers need a catch for const char*.
    EXPECT_THROW(f.manager.CreateColumnDesc(nullptr, 8, "dbo.t"), const char*);
}

// One row of the binding table. The target serves both the manager and CreateColumnDesc, and the
// last three fields are the expectations after BindColumnsToChar.
struct BindCase {
    const char* name;
    DB_VERSION_INFO source;
    std::int64_t target;
    Desc column;
    // The C type the caller asks for. It is a wish for text columns: the rows that expect a
    // different bindType show where the manager decides otherwise, as with INTEGER or the text of
    // the MySQL family.
    int charBindType;
    const char* datetimeFormat;
    // Goes into kDatetimeWithFraction before binding. With a Sybase target and no format given, it
    // goes with a default format ending in .FFF.
    bool fraction;
    int bindType;
    // In bytes, with room for a terminator. VARCHAR(40000) gives 40,001, while VARCHAR(10) is
    // raised to 32,768. INTEGER has a width of 11 and gives 12. MySQL text of 10 characters gives
    // 10 * 4 + 1 = 41, and a timestamp of 26 gives 27.
    std::int64_t bufferLength;
    const char* valueFormat;
};

TEST(ScriptedManager, BindingAsText)
{
    const DB_VERSION_INFO ss = Dbms(VQDB_DB_MSSQL), my = Dbms(VQDB_DB_MySQL), pg = Dbms(VQDB_DB_POSTGRESQL);
    // The three timestamp rows belong together: a format from the caller binds the column as a
    // timestamp structure, a Sybase target does so with no format, and an Oracle target without
    // one leaves it as plain text with an empty valueFormat.
    const BindCase cases[] = {
        {"VARCHAR(10)", ss, 8, Col(SQL_VARCHAR, 10), SQL_C_CHAR, nullptr, false, SQL_C_CHAR, 32768, ""},
        {"VARCHAR(40000)", ss, 8, Col(SQL_VARCHAR, 40000), SQL_C_CHAR, nullptr, false, SQL_C_CHAR, 40001, ""},
        {"INTEGER to Oracle", ss, 1, Col(SQL_INTEGER, 10), SQL_C_WCHAR, nullptr, false, SQL_C_CHAR, 12, ""},
        {"wide VARCHAR", ss, 8, Col(SQL_VARCHAR, 10), SQL_C_WCHAR, nullptr, false, SQL_C_WCHAR, 131072, ""},
        {"TIMESTAMP with a format", ss, 8, Col(SQL_TYPE_TIMESTAMP, 26), SQL_C_CHAR, "YYYY-MM-DD HH24:MI:SS", false, SQL_C_TIMESTAMP, 27, "YYYY-MM-DD HH24:MI:SS"},
        {"TIMESTAMP to Sybase", pg, 4, Col(SQL_TYPE_TIMESTAMP, 26), SQL_C_CHAR, nullptr, true, SQL_C_TIMESTAMP, 27, "YYYY-MM-DD HH24:MI:SS.FFF"},
        {"TIMESTAMP to Oracle", pg, 1, Col(SQL_TYPE_TIMESTAMP, 26), SQL_C_CHAR, nullptr, true, SQL_C_CHAR, 27, ""},
        {"PostgreSQL numeric", pg, 8, Col(SQL_NUMERIC, 28, 6), SQL_C_CHAR, nullptr, false, SQL_C_CHAR, 147459, ""},
        // The MySQL family's text is read as its UTF-8, four bytes a
        // character of the declared width, whatever the export's encoding.
        {"MySQL utf8 to MySQL", my, 5, Col(SQL_VARCHAR, 10), SQL_C_CHAR, nullptr, false, SQL_C_CHAR, 41, ""},
        {"MySQL to PostgreSQL in UTF-8", my, 8, Col(SQL_WVARCHAR, 10), SQL_C_WCHAR, nullptr, false, SQL_C_CHAR, 41, ""},
        {"MySQL text of no width", my, 8, Col(SQL_VARCHAR, 0), SQL_C_WCHAR, nullptr, false, SQL_C_CHAR, 32768, ""},
        {"MySQL number in UTF-8", my, 8, Col(SQL_DECIMAL, 65, 30), SQL_C_WCHAR, nullptr, false, SQL_C_CHAR, 68, ""},
    };
    for (const BindCase& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f(k.source, Dbms(k.target), k.charBindType);
        if (k.source.dbmsType == VQDB_DB_MySQL)
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(f.session.get(), "CHARACTER_SET", Vqe::U8CString("UTF8"));
        ScriptedDatabaseApi::ResultSet set{{"c"}, {}, {k.column}};
        f.api().queries["q"].sets.push_back(set);
        ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
        ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, static_cast<int>(k.target), ""));
        // The flag can be set only between these two calls: describing creates the column, and
        // binding is where its effect on the format is expected.
        f.manager.GetColumnDesc(0)->setFlag(RSColumnDesc::kDatetimeWithFraction, k.fraction);
        ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, k.datetimeFormat, nullptr, nullptr, false));
        const RSColumnDesc& c = *f.manager.GetColumnDesc(0);
        EXPECT_EQ(k.bindType, c.bindType);
        if (c.bindType == SQL_C_TIMESTAMP)
            EXPECT_EQ(k.bufferLength, c.bufferLength);
        else
            EXPECT_EQ(k.bufferLength, c.bufferLength);
        // Empty for columns bound as text. A format stands here only when the value arrives as a
        // timestamp structure and has to be written out by the fetch.
        EXPECT_EQ(k.valueFormat, c.valueFormat.str());
    }
}

TEST(ScriptedManager, FetchFormatsDoublesDatesAndReportsCutValues)
{
    Fixture f(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_MSSQL));
    // The cut INTEGER value in the second row is noticed through the driver's truncation report,
    // so the error expected below depends on this switch.
    f.api().reportTruncation = true;
    // The first row has a double without a fraction and the last day before 1753, the second the
    // first day of 1753 and a number too long for its buffer, the third nothing but NULLs.
    ScriptedDatabaseApi::ResultSet set{
        {"d", "r", "ts", "n"},
        {{"0", "0.1", "1752-12-31 10:20:30", "1"},
         {"2.5", "1.5", "1753-01-01 10:20:30.5", "12345678901234567890"},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {Col(SQL_DOUBLE, 15), Col(SQL_REAL, 7), Col(SQL_TYPE_TIMESTAMP, 26), Col(SQL_INTEGER, 10)}};
    f.api().queries["q"].sets.push_back(set);
    ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_MSSQL, ""));
    ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, "YYYY-MM-DD HH24:MI:SS.FFF", nullptr, nullptr, false));
    ASSERT_EQ(0, f.manager.SQLFetch());
    // One reference serves all rows: a fetch refills the same columns, so a row has to be checked
    // before the next fetch overwrites it.
    auto& cols = f.manager.Columns();
    EXPECT_EQ("0.0", Text(cols[0]));
    // The fetch turned "0" into "0.0", and the indicator has to follow the rewritten text, 3 and
    // not the 1 the driver reported.
    EXPECT_EQ(3, cols[0].lengthIndicator);
    // A REAL must not be widened on its way to text. As a double, the single-precision 0.1 would
    // print as 0.10000000149.
    EXPECT_EQ("0.1", Text(cols[1]));
    // SQL Server takes no date before 1753.
    EXPECT_EQ("1900-01-01 00:00:00.000", Text(cols[2]));
    EXPECT_EQ("1", Text(cols[3]));
    // The INTEGER text buffer (12 bytes) cannot hold 20 digits: an error
    // that names the column, not a warning.
    EXPECT_EQ(SQL_ERROR, f.manager.SQLFetch());
    EXPECT_NE(std::string::npos, std::string(f.manager.GetLastErrorMessage()).find("column n"));
    // The failing row is still formatted in its other columns: the double keeps its fraction, and
    // the timestamp's .5 is padded to the three digits of FFF.
    EXPECT_EQ("2.5", Text(cols[0]));
    EXPECT_EQ("1753-01-01 10:20:30.500", Text(cols[2]));
    // The error ended neither the statement nor the cursor, and the next fetch delivers the third
    // row. Its NULLs must pass through the number and date formatting untouched, with -1 in every
    // column.
    ASSERT_EQ(0, f.manager.SQLFetch());
    for (const RSColumnDesc& c : cols)
        EXPECT_EQ(-1, c.lengthIndicator);
    EXPECT_EQ(SQL_NO_DATA, f.manager.SQLFetch());
}

TEST(ScriptedManager, MariaDbZeroDateOfANotNullColumn)
{
    Fixture f(Dbms(VQDB_DB_MySQL, 1, 10), Dbms(VQDB_DB_POSTGRESQL));
    Desc stamp = Col(SQL_TYPE_TIMESTAMP, 19);
    // NOT NULL is what makes the difference: a NULL arriving for such a timestamp cannot be a real
    // NULL, so the fetch writes the zero date in its place. The text must have the indicator of a
    // real value too, or Text could not read it.
    stamp.nullable = 0;
    ScriptedDatabaseApi::ResultSet set{{"ts"}, {{std::nullopt}}, {stamp}};
    f.api().queries["q"].sets.push_back(set);
    ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
    ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, "YYYY-MM-DD HH24:MI:SS", nullptr, nullptr, false));
    ASSERT_EQ(0, f.manager.SQLFetch());
    EXPECT_EQ("0000-00-00 00:00:00", Text(f.manager.Columns()[0]));
}

TEST(ScriptedManager, ChunkLengthsByReadTypeAndSurrogatesAcrossChunks)
{
    // A value's first read has room for 256 bytes (the column has had no
    // value yet), the reads after it for chunks of 65,500. The wide value
    // holds a character outside the BMP whose two halves fall into the
    // first piece and the second, and another whose halves fall into the
    // second and the third.
    const std::string clef = "\xF0\x9D\x84\x9E";
    // In UTF-16 units, 256 bytes hold 127 and a terminator: 126 letters and the first high half.
    // The next buffer of 65,500 bytes holds 32,750 units: the waiting high half, its low half,
    // 32,746 letters, the second high half and a terminator. Changing either letter count moves
    // the halves off the chunk borders.
    const std::string wideValue = std::string(126, 'a') + clef + std::string(32746, 'a') + clef + "b";
    // The narrow value splits into 255, then 65,499, then 4,246 bytes, as each text piece gives up
    // one byte to the terminator.
    const std::string charValue(70000, 'x');
    for (const int bindType : {SQL_C_CHAR, SQL_C_WCHAR}) {
        SCOPED_TRACE(bindType);
        Fixture f(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_POSTGRESQL), bindType);
        const std::string& value = bindType == SQL_C_WCHAR ? wideValue : charValue;
        ScriptedDatabaseApi::ResultSet set{{"doc", "bin"}, {{value, std::string(65501, '\x01')}},
                                           {Col(SQL_LONGVARCHAR, 2147483647), Col(SQL_LONGVARBINARY, 2147483647)}};
        f.api().queries["q"].sets.push_back(set);
        ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
        ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
        ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false));
        ASSERT_EQ(0, f.manager.SQLFetch());
        RSColumnDesc& doc = f.manager.Columns()[0];
        std::string read;
        // With -1 the value is read in pieces: 1 says that more follows, 0 that this was the last
        // piece, and a negative code is an error. Repeated calls continue where the previous one
        // stopped.
        short rc = f.manager.SQLGetData(&doc, -1, nullptr, false);
        ASSERT_EQ(1, rc);
        if (bindType == SQL_C_CHAR)
            EXPECT_EQ(255, doc.lengthIndicator);
        else
            EXPECT_EQ(126, doc.lengthIndicator);  // the high half waits
        // Also for a wide read the buffer holds UTF-8 at this point, so pieces can be joined as
        // plain bytes whatever the bind type.
        read += Text(doc);
        rc = f.manager.SQLGetData(&doc, -1, nullptr, false);
        ASSERT_EQ(1, rc);
        if (bindType == SQL_C_CHAR)
            EXPECT_EQ(65499, doc.lengthIndicator);
        else
            EXPECT_EQ(4 + 32746, doc.lengthIndicator);  // the first whole, the second's high half waits
        read += Text(doc);
        // Runs until the last piece is reported. The assertion inside leaves the test on an error
        // code.
        while (rc == 1) {
            rc = f.manager.SQLGetData(&doc, -1, nullptr, false);
            ASSERT_GE(rc, 0);
            read += Text(doc);
        }
        EXPECT_EQ(value, read);

        RSColumnDesc& bin = f.manager.Columns()[1];
        ASSERT_EQ(1, f.manager.SQLGetData(&bin, -1, nullptr, false));
        // Bytes need no terminator, so the binary column gets the full 256 in its first piece
        // where narrow text got 255. The remaining 65,245 fit into one chunk, hence the 0 for the
        // second read.
        EXPECT_EQ(256, bin.lengthIndicator);
        ASSERT_EQ(0, f.manager.SQLGetData(&bin, -1, nullptr, false));
        EXPECT_EQ(65501 - 256, bin.lengthIndicator);
    }
}

// A value's first read asks for about the room its column's last value
// took, whole chunks at most: a column of short values is never read into
// 64 KB, and one of long values goes on in whole chunks at once. Every
// value arrives whole whatever room it was first asked in.
TEST(ScriptedManager, FirstReadsAskForTheRoomOfTheColumnsLastValue)
{
    // The last character differs from the rest, so a tail that is lost or read twice shows in the
    // comparison. The value has 70,000 bytes, more than one chunk.
    const std::string longValue = std::string(69999, 'x') + "y";
    const std::string middle = std::string(5000, 'm') + "n";
    struct Step {
        std::optional<std::string> value;
        long firstPiece;  // the bytes of its first piece, -1 for NULL
    };
    // The order of the rows is part of the test, as each expected piece depends on the row before
    // it. After a value of 5,001 bytes the room is 8,192, so the same value comes whole, and the
    // long value after the NULL starts with 8,191 bytes and a terminator. Inserting a row changes
    // the expectation of the one that follows.
    const Step steps[] = {
        {longValue, 255},   // the column's first value
        {longValue, 65499}, // after a long one: a whole chunk
        {std::string("s"), 1},
        {middle, 255},      // after a short one: the least room again
        {middle, 5001},     // after one of 5,001 bytes: 8,192 of room
        {std::nullopt, -1},
        {longValue, 8191},  // a NULL leaves the last width as it was
        {std::string(), 0},
    };
    ScriptedDatabaseApi::ResultSet set{{"doc"}, {}, {Col(SQL_LONGVARCHAR, 2147483647)}};
    // The rows are made from the same table as the expectations, so the two cannot drift apart.
    for (const Step& step : steps)
        set.rows.push_back({step.value});
    Fixture f(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_POSTGRESQL), SQL_C_CHAR);
    f.api().queries["q"].sets.push_back(set);
    ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
    ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false));
    RSColumnDesc& doc = f.manager.Columns()[0];
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(0, f.manager.SQLFetch());
        short rc = f.manager.SQLGetData(&doc, -1, nullptr, false);
        ASSERT_GE(rc, 0);
        EXPECT_EQ(steps[i].firstPiece, doc.lengthIndicator);
        // A NULL ends after one call. Text must not be reached, because its indicator is -1.
        if (!steps[i].value) {
            EXPECT_EQ(0, rc);
            continue;
        }
        std::string read = Text(doc);
        // Reading to the end matters beyond this row: the next first read is sized by the length
        // of the complete value, not by that of its first piece. The 70,000 bytes above began with
        // 255 and still led to a whole chunk.
        while (rc == 1) {
            rc = f.manager.SQLGetData(&doc, -1, nullptr, false);
            ASSERT_GE(rc, 0);
            read += Text(doc);
        }
        EXPECT_EQ(*steps[i].value, read);
    }
    // A whole read of a value takes the same first room and brings it whole.
    Fixture g(Dbms(VQDB_DB_POSTGRESQL), Dbms(VQDB_DB_POSTGRESQL));
    g.api().queries["q"].sets.push_back({{"doc"}, {{std::string("s")}, {longValue}, {middle}, {std::string("t")}},
                                         {Col(SQL_LONGVARCHAR, 8190, 0, "text")}});
    ASSERT_EQ(0, g.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, g.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
    ASSERT_EQ(0, g.manager.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false));
    RSColumnDesc& whole = g.manager.Columns()[0];
    for (const std::string& expected : {std::string("s"), longValue, middle, std::string("t")}) {
        ASSERT_EQ(0, g.manager.SQLFetch());
        // With 1 a single call brings the complete value and returns 0, even for 70,000 bytes,
        // which exceed a chunk. The sequence short, long, middle, short makes a leftover from a
        // longer value visible.
        ASSERT_EQ(0, g.manager.SQLGetData(&whole, 1));
        EXPECT_EQ(expected, Text(whole));
    }
}

TEST(ScriptedManager, WideChunksTakeTheSessionsCharacterCase)
{
    for (const char* dataCase : {"lower", "UPPER", ""}) {
        SCOPED_TRACE(dataCase);
        Fixture f(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), SQL_C_WCHAR);
        // The option lives in the session, not in the manager, and is set before the query so that
        // it is in force when the value is read.
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(f.session.get(), "CHAR_DATA_CASE", Vqe::U8CString(dataCase));
        f.api().queries["q"].sets.push_back({{"doc"}, {{"MiXeD Case"}}, {Col(SQL_WLONGVARCHAR, 1073741823)}});
        ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
        ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
        ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false));
        ASSERT_EQ(0, f.manager.SQLFetch());
        RSColumnDesc& doc = f.manager.Columns()[0];
        ASSERT_TRUE(doc.longData);
        // The last argument asks for the UTF-8 header. The value fits into the first piece, so the
        // call returns 0 straight away.
        ASSERT_EQ(0, f.manager.SQLGetData(&doc, -1, nullptr, true));
        const std::string expected = std::string(dataCase) == "lower" ? "mixed case"
                                     : std::string(dataCase) == "UPPER" ? "MIXED CASE"
                                                                        : "MiXeD Case";
        // The UTF-8 header asked for comes first.
        EXPECT_EQ("\xEF\xBB\xBF" + expected, Text(doc));
    }
}

// The MySQL family's long text is read as UTF-8 and takes the case there,
// bytes of a character without case kept.
TEST(ScriptedManager, Utf8ChunksOfTheMySqlFamilyTakeTheSessionsCharacterCase)
{
    for (const char* dataCase : {"lower", "UPPER", ""}) {
        SCOPED_TRACE(dataCase);
        Fixture f(Dbms(VQDB_DB_MySQL), Dbms(VQDB_DB_POSTGRESQL), SQL_C_WCHAR);
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(f.session.get(), "CHAR_DATA_CASE", Vqe::U8CString(dataCase));
        // The three bytes between the words form one character without case, and each of them is
        // above 0x7F. A conversion that went byte by byte through a locale's table could alter
        // them and break the character.
        f.api().queries["q"].sets.push_back({{"doc"}, {{"MiXeD \xE4\xBB\x98 Case"}}, {Col(SQL_LONGVARCHAR, 1073741823)}});
        ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
        ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
        ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false));
        ASSERT_EQ(0, f.manager.SQLFetch());
        RSColumnDesc& doc = f.manager.Columns()[0];
        ASSERT_TRUE(doc.longData);
        ASSERT_EQ(0, f.manager.SQLGetData(&doc, -1, nullptr, false));
        // The fixture asked for wide text, yet the column is read as narrow bytes. The case
        // conversion therefore runs on UTF-8 here, a different path from the wide test above.
        EXPECT_EQ(SQL_C_CHAR, doc.longDataReadType);
        const std::string expected = std::string(dataCase) == "lower" ? "mixed \xE4\xBB\x98 case"
                                     : std::string(dataCase) == "UPPER" ? "MIXED \xE4\xBB\x98 CASE"
                                                                        : "MiXeD \xE4\xBB\x98 Case";
        EXPECT_EQ(expected, Text(doc));
    }
}

TEST(ScriptedManager, WholeValueReadsKeepEmptyApartFromNull)
{
    Fixture f(Dbms(VQDB_DB_POSTGRESQL), Dbms(VQDB_DB_POSTGRESQL));
    ScriptedDatabaseApi::ResultSet set{{"doc"}, {{""}, {std::nullopt}, {std::string(100000, 'q')}},
                                       {Col(SQL_LONGVARCHAR, 8190, 0, "text")}};
    f.api().queries["q"].sets.push_back(set);
    ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
    ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false));
    RSColumnDesc& doc = f.manager.Columns()[0];
    ASSERT_TRUE(doc.longData);
    ASSERT_EQ(0, f.manager.SQLFetch());
    EXPECT_EQ(0, f.manager.SQLGetData(&doc, 1));
    // The return code is 0 for the empty value and for the NULL alike. The indicator alone
    // separates them: 0 here, -1 for the next row.
    EXPECT_EQ(0, doc.lengthIndicator);
    ASSERT_EQ(0, f.manager.SQLFetch());
    EXPECT_EQ(0, f.manager.SQLGetData(&doc, 1));
    EXPECT_EQ(-1, doc.lengthIndicator);
    ASSERT_EQ(0, f.manager.SQLFetch());
    EXPECT_EQ(0, f.manager.SQLGetData(&doc, 1));
    // 100,000 bytes are more than one chunk of 65,500, so the single call has to gather several
    // reads into one buffer.
    EXPECT_EQ(std::string(100000, 'q'), Text(doc));
}

TEST(ScriptedManager, LobFilesReadInChunksAndRemoved)
{
    Fixture f(Dbms(VQDB_DB_INFORMIX), Dbms(VQDB_DB_POSTGRESQL));
    // The column is built by hand and no query runs. A typeExtension of 50 makes SQLGetData take
    // the value from a file, and the buffer allocated below must hold a full chunk of 65,500
    // bytes.
    RSColumnDesc c(1);
    c.longData = true;
    c.typeExtension = 50;
    c.AllocateBuffer(65500, 65500 * 2);
    const std::string folder = ::testing::TempDir();
    // An ASSERT inside a lambda leaves the lambda and not the test, and needs it to return void.
    // If a file cannot be created, the failure is recorded and the test body goes on.
    auto write = [](const std::string& path, std::size_t n) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(out);
        std::string bytes(n, 'L');
        std::fwrite(bytes.data(), 1, n, out);
        std::fclose(out);
    };
    // 65,500 bytes and 100 more: two chunks, then the file is gone.
    const std::string big = folder + "/lob_big.dat";
    write(big, 65600);
    // Must not be -1 when a read starts, as that would mark the value as NULL and the file would
    // not be opened.
    c.lengthIndicator = 0;
    // The path is given with the first call only. The calls after it pass null and go on in the
    // file that is already open, until the last piece ends the value and removes the file.
    EXPECT_EQ(1, f.manager.SQLGetData(&c, -1, big.c_str(), false));
    EXPECT_EQ(65500, c.lengthIndicator);
    EXPECT_EQ(0, f.manager.SQLGetData(&c, -1, nullptr, false));
    EXPECT_EQ(100, c.lengthIndicator);
    EXPECT_FALSE(std::filesystem::exists(big));
    // A size that is a whole number of chunks ends with an empty piece.
    const std::string exact = folder + "/lob_exact.dat";
    write(exact, 65500);
    // A full chunk does not reveal whether the file ends there, so the answer is 1. The next read
    // finds nothing and closes the value with 0 and a length of 0, which callers must accept as a
    // valid last piece.
    EXPECT_EQ(1, f.manager.SQLGetData(&c, -1, exact.c_str(), false));
    EXPECT_EQ(0, f.manager.SQLGetData(&c, -1, nullptr, false));
    EXPECT_EQ(0, c.lengthIndicator);
    EXPECT_FALSE(std::filesystem::exists(exact));
    // The name as the driver gave it, with one character too many.
    const std::string small = folder + "/lob_small.dat";
    write(small, 10);
    const std::string longer = small + "\x01";
    // No path is passed this time, so the name comes from the column's own buffer, and the
    // indicator holds its length with the extra character. The file is found all the same, which
    // its 10 bytes prove.
    std::strcpy(c.buffer(), longer.c_str());
    c.lengthIndicator = static_cast<SQLLEN>(longer.size());
    EXPECT_EQ(0, f.manager.SQLGetData(&c, -1, nullptr, false));
    EXPECT_EQ(10, c.lengthIndicator);
    // A NULL value reads nothing; a missing file is an error with the
    // system's text.
    c.lengthIndicator = -1;
    // The file does not exist, so the 0 shows that a NULL is recognised before a file is opened.
    // The same path with an indicator of 0 fails just below.
    EXPECT_EQ(0, f.manager.SQLGetData(&c, -1, (folder + "/none").c_str(), false));
    c.lengthIndicator = 0;
    EXPECT_EQ(-1, f.manager.SQLGetData(&c, -1, (folder + "/none").c_str(), false));
    EXPECT_NE(std::string::npos, std::string(f.manager.GetLastErrorMessage()).find("No such file")) << f.manager.GetLastErrorMessage();
}

TEST(ScriptedManager, ExcludedAndGeometryColumnsWhenBinding)
{
    Fixture f(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_POSTGRESQL));
    ScriptedDatabaseApi::ResultSet set{{"ID", "G", "N", "BLOBCOL"}, {},
                                       {Col(SQL_INTEGER, 10), Col(SQL_VARCHAR, 10), Col(SQL_DECIMAL, 10, 2),
                                        Col(SQL_LONGVARBINARY, 2147483647)}};
    f.api().queries["q"].sets.push_back(set);
    ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
    EXPECT_EQ(1, f.manager.byteLobCount());
    // The list is given in lower case with a blank after the comma, while the result set has N and
    // BLOBCOL. Names in it are matched without regard to case or surrounding blanks.
    ASSERT_EQ(0, f.manager.BindColumnsToChar("blobcol, n", true, nullptr, nullptr, nullptr, false));
    // Excluding a column takes it out of the counters that describing had already raised: the byte
    // LOB count was 1 before the call.
    EXPECT_EQ(0, f.manager.longDataCount());
    EXPECT_EQ(0, f.manager.byteLobCount());
    EXPECT_TRUE(f.manager.GetColumnDesc(2)->excluded);
    EXPECT_TRUE(f.manager.GetColumnDesc(3)->excluded);
    // An excluded column keeps its place in the list, so the indexes of the others do not shift,
    // but it has no buffer. Code that walks the columns has to test excluded before it touches
    // one.
    EXPECT_EQ(nullptr, f.manager.GetColumnDesc(3)->buffer());
    EXPECT_EQ(32768, f.manager.GetColumnDesc(1)->bufferLength);
    EXPECT_EQ(2u, f.api().CountCalls("SQLBindCol"));
    // A bound column is never read in pieces or whole: its buffer is the
    // driver's and smaller than a piece.
    EXPECT_EQ(-1, f.manager.SQLGetData(f.manager.GetColumnDesc(0), -1, nullptr, false));
    EXPECT_EQ(-1, f.manager.SQLGetData(f.manager.GetColumnDesc(0), 1));
}

TEST(ScriptedManager, IdentityQueriesPerDbms)
{
    // The owner and table names both contain a quote, and the fragments show it doubled wherever
    // the name stands in a literal. The two DB2 LUW rows and the two z/OS rows differ in major
    // version alone and so fix where the query changes or is dropped.
    const struct {
        const char* name;
        DB_VERSION_INFO source;
        const char* expectFragment;  // empty: no query
    } cases[] = {
        {"DB2 z/OS 8", Dbms(0, 1, 8), "sdep.dcreator='O''wn' and sdep.dname='T''ab'"},
        {"DB2 z/OS 6", Dbms(0, 1, 6), ""},
        {"DB2 LUW 9", Dbms(0, 0, 9), "sdep.dname = 'T''ab' and sdep.dschema = 'O''wn'"},
        {"DB2 LUW 7", Dbms(0, 0, 7), "sdep.bname='T''ab' and sdep.bschema='O''wn' and seq.seqname=sdep.dname and "
                                     "seq.seqschema=sdep.dschema and col.tabschema='O''wn' and col.tabname='T''ab'"},
        {"HiRDB", Dbms(11), "sdep.dname = 'T''ab' and sdep.dschema = 'O''wn'"},
        {"SQL Server", Dbms(2), "USER_NAME(obj.uid)='O''wn'             AND obj.name='T''ab'"},
        {"Oracle", Dbms(1, -1, 19), ""},
        {"PostgreSQL", Dbms(8), ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f(k.source, Dbms(VQDB_DB_POSTGRESQL));
        DMColExtendedInfo info;
        const int rc = f.manager.ColumnIdentityBuild("O'wn.T'ab", &info);
        if (!*k.expectFragment) {
            // 100 is ODBC's SQL_NO_DATA. It is returned before a statement is even allocated, so
            // it means that this DBMS has no identity query, not that a query found no rows.
            EXPECT_EQ(100, rc);
            EXPECT_FALSE(f.api().Called("SQLAllocStmt"));
            continue;
        }
        // Not scripted: the execution fails and the statement is freed.
        EXPECT_EQ(SQL_ERROR, rc);
        // The first, unscripted call serves to learn the statement text from the log. That text
        // then becomes the key of the script, so the test need not repeat the whole query.
        EXPECT_NE(std::string::npos, f.LastExec().find(k.expectFragment)) << f.LastExec();
        EXPECT_EQ(0u, f.api().OpenStatements());
        // The same text scripted gives the rows.
        f.api().AddResult(f.LastExec(), {"name", "seed", "incr", "gen"}, {{"id", "1", "2", "A"}, {"x", std::nullopt, "1", "D"}});
        // The same call with the same name now finds its script. This works only while the query
        // text depends on nothing but the arguments and the DBMS.
        ASSERT_EQ(0, f.manager.ColumnIdentityBuild("O'wn.T'ab", &info));
        ASSERT_EQ(0, f.manager.ColumnIdentityGet(&info));
        EXPECT_EQ(u"id", std::u16string(info.columnName));
        EXPECT_EQ(1.0, info.start);
        EXPECT_EQ(2.0, info.increment);
        EXPECT_EQ(u"A", std::u16string(info.generation));
        ASSERT_EQ(0, f.manager.ColumnIdentityGet(&info));
        // A NULL seed is reported through its indicator. Since info is reused from the previous
        // row, start must not be read without checking this first.
        EXPECT_EQ(-1, info.startIndicator);
        // Running out of rows also frees the statement, so a caller that reads to the end has
        // nothing left to close.
        EXPECT_EQ(SQL_NO_DATA, f.manager.ColumnIdentityGet(&info));
        EXPECT_EQ(0u, f.api().OpenStatements());
    }
}

TEST(ScriptedManager, IdentityMaximum)
{
    Fixture f(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL));
    // The column name contains a double quote, which has to appear doubled inside the quoted
    // identifier: I"d becomes "I""d" in the query below.
    auto column = std::make_shared<CColumnInfoBase>();
    char name[] = "I\"d";
    column->set_ColumnName(name);
    // The first statement fails (a closed connection); a fresh one from the
    // session is tried once more.
    const std::string query = "select max(\"I\"\"d\") from \"S\".\"T\"";
    f.api().AddResult(query, {"m"}, {{"1234.0"}});
    f.api().queries[query].executeResult = SQL_SUCCESS;
    EXPECT_EQ(0, f.manager.ColumnIdentityGetCurrMax("S.T", column));
    Vqe::U8CString max;
    CVQDBOptionWrapper::GetParam(column, "IdentityMax", max);
    // The driver delivered "1234.0", and the option holds the whole number without its decimal
    // part.
    EXPECT_EQ("1234", max.str());
    EXPECT_EQ(query, f.LastExec());

    f.api().AddResult("select max(\"I\"\"d\") from \"T\"", {"m"}, {{std::nullopt}});
    EXPECT_EQ(0, f.manager.ColumnIdentityGetCurrMax("T", column));
    CVQDBOptionWrapper::GetParam(column, "IdentityMax", max);
    // A maximum of NULL, as an empty table gives, is stored as "0". It replaces the 1234 of the
    // call before.
    EXPECT_EQ("0", max.str());

    // Both tries fail: the option stays and the error is kept.
    f.api().AddFailure("select max(\"I\"\"d\") from \"U\"", 208, "Invalid object name 'U'.");
    EXPECT_EQ(SQL_ERROR, f.manager.ColumnIdentityGetCurrMax("U", column));
    // The count covers all three calls of this test. The two that succeeded did not need the
    // session's statement, and the failing one asked for it once, so there is one retry and no
    // more.
    EXPECT_EQ(1, f.session->allocateStatementCalls);
    EXPECT_STREQ("Invalid object name 'U'.", f.manager.GetLastErrorMessage());
    CVQDBOptionWrapper::GetParam(column, "IdentityMax", max);
    // Still the "0" written for table T, which shows that a failed query does not overwrite the
    // option.
    EXPECT_EQ("0", max.str());
    EXPECT_EQ(0u, f.api().OpenStatements());
}

TEST(ScriptedManager, GeometryItemsTypeCheckAndCursors)
{
    Fixture f(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_ORA));
    EXPECT_EQ("c.\"GEOM\".sdo_gtype,c.\"GEOM\".sdo_srid,c.\"GEOM\".sdo_point.x,c.\"GEOM\".sdo_point.y,"
              "c.\"GEOM\".sdo_point.z,(select count(*) from TABLE(c.\"GEOM\".sdo_elem_info)),"
              "(select count(*) from TABLE(c.\"GEOM\".sdo_ordinates))",
              f.manager.FormGeometryQuery("GEOM").str());

    // The type check: the query names the column and the table as
    // identifiers, whatever they hold.
    EXPECT_EQ(-1, f.manager.GeometryTypeCheckBuild("S.T\"x", "G"));
    // The unscripted call fails on purpose and leaves its text in the log, to be scripted and
    // called again. The element and ordinate queries below use the same two steps.
    const std::string typeQuery = f.LastExec();
    EXPECT_NE(std::string::npos, typeQuery.find("from \"S\".\"T\"\"x\" t) a")) << typeQuery;
    f.api().AddResult(typeQuery, {"t"}, {{"3"}});
    ASSERT_EQ(0, f.manager.GeometryTypeCheckBuild("S.T\"x", "G"));
    // 99 is a marker that must be overwritten by the 3 from the query.
    std::uint64_t type = 99;
    EXPECT_EQ(0, f.manager.GeometryTypeCheckGet(type));
    EXPECT_EQ(3u, type);

    // Three elements and six ordinates of a first row, then the next row's.
    EXPECT_EQ(-1, f.manager.GeometryElemInfoBuild("T", "G"));
    const std::string elemQuery = f.LastExec();
    EXPECT_NE(std::string::npos, elemQuery.find("order by rid, rn")) << elemQuery;
    EXPECT_EQ(-1, f.manager.GeometryOrdinatesBuild("T", "G"));
    const std::string ordQuery = f.LastExec();
    EXPECT_NE(std::string::npos, ordQuery.find("TABLE(c.\"G\".sdo_ordinates)")) << ordQuery;
    // Both builds above failed. Freeing here resets the geometry state before the real cursors are
    // opened.
    f.manager.GeometryFree();
    f.api().AddResult(elemQuery, {"v"}, {{"1"}, {"1003"}, {"1"}, {"7"}});
    f.api().AddResult(ordQuery, {"v"}, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"70"}});
    ASSERT_EQ(0, f.manager.GeometryElemInfoBuild("T", "G"));
    ASSERT_EQ(0, f.manager.GeometryOrdinatesBuild("T", "G"));
    double value = 0;
    std::int64_t indicator = 0;
    // The two cursors are open side by side and advance independently: three elements are taken
    // from one, six ordinates from the other, then one more from each. The values of all rows form
    // one stream, so the caller has to know how many belong to a row. The ordering by row id and
    // number in the query keeps the streams aligned.
    for (double expected : {1.0, 1003.0, 1.0}) {
        ASSERT_EQ(0, f.manager.GeometryElemInfoGet(value, indicator));
        EXPECT_EQ(expected, value);
    }
    for (int i = 1; i <= 6; ++i) {
        ASSERT_EQ(0, f.manager.GeometryOrdinatesGet(value));
        EXPECT_EQ(i, value);
    }
    ASSERT_EQ(0, f.manager.GeometryElemInfoGet(value, indicator));
    EXPECT_EQ(7.0, value);
    ASSERT_EQ(0, f.manager.GeometryOrdinatesGet(value));
    EXPECT_EQ(70.0, value);
    // 3 is ODBC's handle type for statements. The count is taken beforehand because the earlier
    // failed builds may have freed handles of their own.
    const std::size_t before = f.api().CountCalls("SQLFreeHandle 3");
    EXPECT_EQ(0, f.manager.GeometryFree());
    // A second call has nothing to do and still returns 0. The count below rises by exactly 2, one
    // per cursor, so no handle is freed twice.
    EXPECT_EQ(0, f.manager.GeometryFree());
    EXPECT_EQ(before + 2, f.api().CountCalls("SQLFreeHandle 3"));
}

TEST(ScriptedManager, GeometryMetadataStatement)
{
    Fixture f(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_ORA));
    const std::string srid =
        "select c.TABLE_NAME,c.COLUMN_NAME,c.SRID from USER_SDO_GEOM_METADATA c where c.table_name ='PARKS'";
    const std::string dims =
        "select e.* from USER_SDO_GEOM_METADATA c, TABLE(c.DIMINFO) e where c.table_name ='PARKS'";
    f.api().AddResult(srid, {"t", "c", "s"}, {{"PARKS", "GEOM", "4326"}});
    f.api().AddResult(dims, {"n", "lo", "hi", "tol"}, {{"X", "-180", "180", "0.005"}, {"Y", "-90", "90", "0.005"}});
    // The table is named with its schema, but both scripted queries filter on 'PARKS' alone, so
    // the schema part has to be dropped before the literal is built.
    ASSERT_EQ(0, f.manager.GeometryMetadataStructureBuild("SCOTT.PARKS"));
    // The output starts with text in it to show that the statement is appended and does not
    // replace what the caller has collected.
    Vqe::U8CString text("-- ");
    ASSERT_EQ(0, f.manager.GeometryMetadataStructureGet("PARKS", "GEOM", text));
    EXPECT_EQ("-- INSERT INTO USER_SDO_GEOM_METADATA\nVALUES('PARKS','GEOM',\nMDSYS.SDO_DIM_ARRAY(\nMDSYS.SDO_DIM_"
              "ELEMENT('X', -180, 180, 0.005),\nMDSYS.SDO_DIM_ELEMENT('Y', -90, 90, 0.005)),4326)",
              text.str());
    EXPECT_EQ(0u, f.api().OpenStatements());

    // No metadata row; a quote in the names stays inside the literals.
    const std::string srid2 =
        "select c.TABLE_NAME,c.COLUMN_NAME,c.SRID from USER_SDO_GEOM_METADATA c where c.table_name ='O''B'";
    const std::string dims2 =
        "select e.* from USER_SDO_GEOM_METADATA c, TABLE(c.DIMINFO) e where c.table_name ='O''B'";
    f.api().AddResult(srid2, {"t", "c", "s"}, {});
    f.api().AddResult(dims2, {"n", "lo", "hi", "tol"}, {{std::nullopt, "0", "1", "0.5"}});
    // With no SRID row, the table and column names in the result come from the arguments of the
    // Get call and the SRID becomes NULL. The dimension's missing name becomes an empty literal,
    // while its numbers are written without quotes.
    ASSERT_EQ(0, f.manager.GeometryMetadataStructureBuild("O'B"));
    Vqe::U8CString empty;
    ASSERT_EQ(0, f.manager.GeometryMetadataStructureGet("O'B", "G", empty));
    EXPECT_EQ("INSERT INTO USER_SDO_GEOM_METADATA\nVALUES('O''B','G',\nMDSYS.SDO_DIM_ARRAY(\nMDSYS.SDO_DIM_ELEMENT('', "
              "0, 1, 0.5)),NULL)",
              empty.str());
}

TEST(ScriptedManager, OracleSelectListRewrite)
{
    Fixture f(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_POSTGRESQL));
    ScriptedDatabaseApi::ResultSet set{{"A", "B", "C", "D", "E", "F"}, {},
                                       {Col(SQL_TYPE_TIMESTAMP, 26), Col(SQL_VARCHAR, 10), Col(SQL_VARCHAR, 10),
                                        Col(SQL_VARCHAR, 10), Col(SQL_VARCHAR, 10), Col(SQL_VARCHAR, 10)}};
    f.api().queries["select * from SCOTT.T"].sets.push_back(set);
    ASSERT_EQ(0, f.manager.SQLExecDirect("select * from SCOTT.T"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, ""));
    // Closes the statement but keeps the described columns. The rewrite below needs them, as it
    // records a typeExtension in them.
    f.manager.CloseStatement();

    auto table = std::make_shared<VQDBTesting::FakeTableInfo>();
    table->set_SchemaName("SC'OTT");
    table->set_ObjectName("T");
    Vqe::U8CString list;
    // The catalogue query is not scripted yet, so it fails, the result is 1, and its text can be
    // taken from the log. The callback may be null here because no column is reached.
    EXPECT_EQ(1, f.manager.FixColumnDescribingKnownBugs(table, list, nullptr));
    const std::string catalogue = f.LastExec();
    EXPECT_NE(std::string::npos, catalogue.find("OWNER = 'SC''OTT'")) << catalogue;
    // The third value is the column's position. G appears in the catalogue but not among the six
    // described columns, and still has to reach the select list as a plain quoted name.
    f.api().AddResult(catalogue, {"COLUMN_NAME", "DATA_TYPE", "COLUMN_ID"},
                      {{"A", "TIMESTAMP(6)", "1"}, {"B", "SDO_GEOMETRY", "2"}, {"C", "INTERVAL DAY(2) TO SECOND(6)", "3"},
                       {"D", "INTERVAL YEAR(2) TO MONTH", "4"}, {"E", "XMLTYPE", "5"}, {"F", "NT_TYPE", "6"},
                       {"G", "VARCHAR2", "7"}});
    // The type of F is not one the catalogue answer explains, so the session is asked whether it
    // can be counted as a nested table. A count coming back, whatever its size, is what makes F a
    // nested table.
    f.session->probeResults["select count(*) from \"T\", table(\"F\")"] = "<Result>3</Result>";
    std::vector<std::string> nested;
    ASSERT_EQ(0, f.manager.FixColumnDescribingKnownBugs(table, list, [&](const char* p, const char* t, unsigned long k) {
        // Receives the quoted column, the table name and a number. For F that number is 6, its
        // position in the catalogue, not the 3 rows counted by the probe. A nested column goes to
        // this callback and is missing from the select list.
        nested.push_back(std::string(p) + "|" + t + "|" + std::to_string(k));
    }));
    EXPECT_EQ("TO_CHAR(\"A\", 'YYYY-MM-DD HH24:MI:SS.FF') as \"A\", " + f.manager.FormGeometryQuery("B").str() +
                  ", TO_CHAR(\"C\") as \"C\", TO_CHAR(\"D\") as \"D\", TO_CLOB(\"E\"), \"G\"",
              list.str());
    ASSERT_EQ(1u, nested.size());
    EXPECT_EQ("\"F\"|T|6", nested[0]);
    // Positions are counted from 0 here: B is the second column of the table and is stored as 1.
    EXPECT_EQ(std::vector<std::uint64_t>{1}, f.manager.geometryColumns());
    EXPECT_EQ(1, f.manager.GetColumnDesc(0)->typeExtension);
    EXPECT_EQ(8, f.manager.GetColumnDesc(2)->typeExtension);
    EXPECT_EQ(6, f.manager.GetColumnDesc(3)->typeExtension);
    EXPECT_EQ(0u, f.api().OpenStatements());

    // PostgreSQL needs no rewrite.
    Fixture pg(Dbms(VQDB_DB_POSTGRESQL), Dbms(VQDB_DB_POSTGRESQL));
    // 1 therefore covers two situations, a DBMS without a rewrite and a catalogue query that
    // failed. Only after a 0 is the list meant to be used.
    EXPECT_EQ(1, pg.manager.FixColumnDescribingKnownBugs(table, list, nullptr));
}

std::shared_ptr<CColumnInfoBase> ModelColumn(const char* name)
{
    // The setter gets writable characters from a local string, which is why the literal is copied
    // first. That string is gone on return, so the column has to hold a name of its own.
    auto c = std::make_shared<CColumnInfoBase>();
    std::string n = name;
    c->set_ColumnName(n.data());
    return c;
}

TEST(ScriptedManager, ModelColumnsAndArrayElements)
{
    Fixture f(Dbms(VQDB_DB_POSTGRESQL), Dbms(VQDB_DB_POSTGRESQL));
    f.session->driverDescription = "OpenLink Generic ODBC Driver";
    // Five result columns face three model columns. ARR@1 and ARR@2 are to be folded into the one
    // array column, while the last two find no partner in the model.
    ScriptedDatabaseApi::ResultSet set{{"ID", "ARR@1", "ARR@2", "X(1", "EXTRA"}, {},
                                       {Col(SQL_INTEGER, 10), Col(SQL_INTEGER, 4), Col(SQL_INTEGER, 4),
                                        Col(SQL_INTEGER, 10), Col(SQL_INTEGER, 10)}};
    f.api().queries["q"].sets.push_back(set);
    auto table = std::make_shared<VQDBTesting::FakeTableInfo>();
    auto arr = ModelColumn("ARR");
    arr->m_ArrayExtent = 2;
    auto type = std::make_shared<CDataTypeInfo>();
    type->set_Length(10);
    arr->set_DataTypeInfo(type);
    // "X(" holds a pattern character: it matches only itself.
    auto x = ModelColumn("X(");
    x->m_ArrayExtent = 1;
    table->columns = {ModelColumn("ID"), arr, x};
    ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(table, VQDB_DB_POSTGRESQL, ""));
    const auto& cols = f.manager.Columns();
    // Compares pointers: the result column refers to the model's own object, not to a copy, so
    // options written through one are seen through the other.
    EXPECT_EQ(table->columns[0], cols[0].columnInfo);
    // The driver's ARR@1 is renamed with an underscore, and later lookups have to use the new
    // name.
    EXPECT_STREQ("ARR_1", cols[1].GetColName());
    EXPECT_STREQ("ARR_2", cols[2].GetColName());
    EXPECT_EQ(1, cols[1].arrayElementIndex);
    EXPECT_EQ(2, cols[2].arrayElementIndex);
    // First and last follow from the element number and the extent: with an extent of 2, element 1
    // is the first and element 2 the last. For an ordinary column such as cols[3] the first flag
    // stays false.
    EXPECT_TRUE(cols[1].firstArrayElement);
    EXPECT_FALSE(cols[1].lastArrayElement);
    EXPECT_TRUE(cols[2].lastArrayElement);
    EXPECT_EQ(table->columns[1], cols[1].columnInfo);
    // "X(1" is no element of "X(": it gets a model column of its own.
    ASSERT_NE(nullptr, cols[3].columnInfo);
    EXPECT_NE(table->columns[2], cols[3].columnInfo);
    EXPECT_FALSE(cols[3].firstArrayElement);
    Vqe::U8CString name;
    CVQDBOptionWrapper::GetParam(cols[3].columnInfo, "ColumnName", name);
    EXPECT_EQ("X(1", name.str());
    // A result column unknown to the model still ends up with a column object carrying the
    // driver's name, so code that follows can use columnInfo without a null check.
    ASSERT_NE(nullptr, cols[4].columnInfo);
    CVQDBOptionWrapper::GetParam(cols[4].columnInfo, "ColumnName", name);
    EXPECT_EQ("EXTRA", name.str());
}

TEST(ScriptedManager, MySqlTakesTheModelTypeAndOracleVirtualColumns)
{
    Fixture f(Dbms(VQDB_DB_MySQL, 0, 8), Dbms(VQDB_DB_POSTGRESQL));
    ScriptedDatabaseApi::ResultSet set{{"doc"}, {}, {Col(SQL_VARCHAR, 255, 0, "varchar")}};
    f.api().queries["q"].sets.push_back(set);
    auto table = std::make_shared<VQDBTesting::FakeTableInfo>();
    auto doc = ModelColumn("doc");
    auto type = std::make_shared<CDataTypeInfo>();
    type->set_TypeName("mediumtext");
    type->set_Length(16777215);
    // The model contradicts the driver's answer of varchar(255). For MySQL the model wins in type,
    // name and size, so a value far longer than 255 is not bound to a short buffer.
    type->m_OdbcType = SQL_LONGVARCHAR;
    doc->set_DataTypeInfo(type);
    table->columns = {doc};
    ASSERT_EQ(0, f.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(table, VQDB_DB_POSTGRESQL, ""));
    const RSColumnDesc& c = f.manager.Columns()[0];
    EXPECT_EQ(SQL_LONGVARCHAR, c.sqlType);
    EXPECT_STREQ("mediumtext", c.GetTypeName());
    EXPECT_EQ(16777215u, c.columnSize);
    // Follows from the model's type, so the type has to be replaced before the long data rule is
    // applied.
    EXPECT_TRUE(c.longData);

    Fixture o(Dbms(VQDB_DB_ORA, -1, 19), Dbms(VQDB_DB_POSTGRESQL));
    o.api().queries["q"].sets.push_back({{"V"}, {}, {Col(SQL_VARCHAR, 10)}});
    auto v = ModelColumn("V");
    v->m_Virtual = "yes";
    // The table object is reused with a new column list. The Oracle fixture has its own session
    // and manager and sees nothing of the MySQL part.
    table->columns = {v};
    ASSERT_EQ(0, o.manager.SQLExecDirect("q"));
    ASSERT_EQ(0, o.manager.CreateColumnDesc(table, VQDB_DB_POSTGRESQL, ""));
    EXPECT_TRUE(o.manager.Columns()[0].flag(RSColumnDesc::kVirtualColumn));
}

} // namespace

// A MariaDB value longer than the threshold reaches the row as '' and is
// read from its own row: whole when it fits a slice, in slices otherwise;
// a real empty value stays empty, a short one is the row's; a row gone
// since the table was read fails its value, naming column and key, instead
// of arriving empty.
TEST(ScriptedManager, LargeMariaDbValuesComeFromSlicesOfTheirRows)
{
    Fixture f(Dbms(VQDB_DB_MySQL, 1), Dbms(VQDB_DB_POSTGRESQL));
    // The limit is in bytes, as the OCTET_LENGTH test in the generated select item shows.
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(f.session.get(), "LOB_SLICE_THRESHOLD", Vqe::U8CString("1000"));
    auto table = std::make_shared<VQDBTesting::FakeTableInfo>();
    table->set_SchemaName("src");
    table->set_ObjectName("d");
    const std::vector<Desc> described{Col(SQL_INTEGER, 10), Col(SQL_LONGVARCHAR, 4294967295u)};
    // Planning needs to know which columns are long, so the table is described by a query without
    // rows before the rows themselves are selected.
    f.api().queries["describe"].sets.push_back(ScriptedDatabaseApi::ResultSet{{"id", "doc"}, {}, described});
    ASSERT_EQ(0, f.manager.SQLExecDirect("describe"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(table, VQDB_DB_POSTGRESQL, ""));
    ASSERT_TRUE(f.manager.GetColumnDesc(1)->longData);

    // The key column is what later addresses a single row: id appears in the WHERE clause of every
    // slice query below.
    f.api().AddResult("SQLPrimaryKeysW src||d", {"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "KEY_SEQ"},
                      {{"src", "", "d", "id", "1"}});
    // A packet limit of 256 KB: slices of 128 KB, 32,768 characters of text.
    f.api().AddResult("SELECT @@max_allowed_packet", {"@@max_allowed_packet"}, {{"262144"}});
    ASSERT_TRUE(f.manager.PlanSlices(table, "`src`.`d`"));
    // The server replaces a value above the threshold by an empty string. An empty string in a
    // fetched row is therefore ambiguous, and the manager has to ask again to tell a real empty
    // value from a replaced one.
    EXPECT_EQ("IF(OCTET_LENGTH(`doc`) > 1000, '', `doc`) AS `doc`",
              f.manager.LongValueItem(*f.manager.GetColumnDesc(1), "`doc`").str());
    f.manager.CloseStatement();
    f.manager.FreeStatementResources(0);

    // The first slice is exactly 32,768 characters. The second holds 6 characters, though 9 bytes,
    // because SUBSTRING counts characters. At up to four bytes a character, a slice stays within
    // 32,768 * 4 = 131,072 bytes, half the packet limit.
    const std::string longValue = std::string(32768, 'a') + "tail \xF0\x9F\x98\x80";
    f.api().queries["rows"].sets.push_back(ScriptedDatabaseApi::ResultSet{
        {"id", "doc"}, {{"1", ""}, {"2", ""}, {"3", "short"}, {"4", ""}}, described});
    // The scripted answers steer the rows. For key 1 the whole read finds no row, which sends the
    // manager to slices. For key 2 it finds a row with an empty value, so the value is really
    // empty. For key 4 the whole read and the first slice both find nothing, which means that the
    // row is gone.
    const std::string where = " FROM `src`.`d` WHERE `id` = ";
    f.api().AddResult("SELECT `doc`" + where + "1 AND OCTET_LENGTH(`doc`) <= 131072", {"doc"}, {});
    f.api().AddResult("SELECT SUBSTRING(`doc`, 1, 32768)" + where + "1", {"s"}, {{std::string(32768, 'a')}});
    f.api().AddResult("SELECT SUBSTRING(`doc`, 32769, 32768)" + where + "1", {"s"}, {{"tail \xF0\x9F\x98\x80"}});
    f.api().AddResult("SELECT `doc`" + where + "2 AND OCTET_LENGTH(`doc`) <= 131072", {"doc"}, {{""}});
    f.api().AddResult("SELECT `doc`" + where + "4 AND OCTET_LENGTH(`doc`) <= 131072", {"doc"}, {});
    f.api().AddResult("SELECT SUBSTRING(`doc`, 1, 32768)" + where + "4", {"s"}, {});
    ASSERT_EQ(0, f.manager.SQLExecDirect("rows"));
    ASSERT_EQ(0, f.manager.CreateColumnDesc(table, VQDB_DB_POSTGRESQL, ""));
    ASSERT_EQ(0, f.manager.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false));

    // Collects one value in pieces and returns the final code. Both return statements yield a
    // short, as the lambda's deduced type requires. On an error the pieces read so far stay in
    // value, so the caller looks at value only when the code is 0.
    auto readValue = [&](std::string& value) {
        RSColumnDesc& doc = f.manager.Columns()[1];
        value.clear();
        short rc = 1;
        while (rc == 1) {
            rc = f.manager.SQLGetData(&doc, -1, nullptr, false);
            if (rc < 0)
                return rc;
            // Skips an empty piece as well as a NULL, whose indicator of -1 Text could not handle.
            if (doc.lengthIndicator > 0)
                value += Text(doc);
        }
        return rc;
    };
    const struct {
        const char* row;
        short result;
        std::string value;
    } rows[] = {{"1", 0, longValue}, {"2", 0, ""}, {"3", 0, "short"}, {"4", SQL_ERROR, ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_EQ(0, f.manager.SQLFetch());
        std::string value;
        EXPECT_EQ(r.result, readValue(value));
        if (r.result == 0)
            EXPECT_EQ(r.value, value);
    }
    // Row 4 was the last one read, so its message is still the current one. Naming the key lets a
    // user find the row that disappeared.
    EXPECT_NE(std::string::npos, f.manager.GetErrorMessage().str().find("column doc's value (key id = 4) is no longer"))
        << f.manager.GetErrorMessage().str();
    EXPECT_TRUE(f.api().Called("SQLExecDirectW SELECT SUBSTRING(`doc`, 32769, 32768)" + where + "1"));
    // The second slice was shorter than 32,768 characters, which is enough to know that the value
    // has ended. A third query would cost a round trip for nothing.
    EXPECT_FALSE(f.api().Called("SQLExecDirectW SELECT SUBSTRING(`doc`, 65537"));
    // Row 3 arrived with "short" in it. A value that is not empty cannot have been replaced, so no
    // query of its own is sent.
    EXPECT_FALSE(f.api().Called("SQLExecDirectW SELECT `doc`" + where + "3"));
    f.manager.FreeStatementResources(0);
    EXPECT_EQ(0u, f.api().OpenStatements());
}
