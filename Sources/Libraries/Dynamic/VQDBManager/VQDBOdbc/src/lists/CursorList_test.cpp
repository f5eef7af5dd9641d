// The cursor list template and the object list base on the scripted driver
// API: how the query runs, the catalogue switch, rows to items, the
// template-name check, and what a list does without its session.
#include "lists/ObjectList.h"
#include "lists/testing/ScriptedSession.h"
#include "lists/testing/TestLists.h"
#include "support/RecordingLog.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <sql.h>

namespace {

using namespace VQDBTesting;

const char* kQuery = "select objects";

ScriptedSession WithRows(DB_VERSION_INFO version, std::vector<ScriptedDatabaseApi::Row> rows)
{
    ScriptedSession s(version);
    s.api->AddResult(kQuery, {"owner", "name", "kind"}, std::move(rows));
    return s;
}

TEST(CursorList, AListWithoutAQueryIsNotSupportedAndKeepsNoStatement)
{
    morvane::testing::RecordingLog trace{255};
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL));
    TestObjectList list(s.session->WeakSelf(), "");
    EXPECT_EQ(list.Load("s", "%"), 300);
    EXPECT_EQ(s.LastError(), "Objects not supported.");
    EXPECT_EQ(s.api->OpenStatements(), 0u);
    EXPECT_TRUE(trace.sink().Has("\nOpen ODBC Cursor for TestObjectList..."));
    EXPECT_TRUE(trace.sink().Has("\nINFO: Objects not supported."));
    EXPECT_FALSE(trace.sink().Has("FINISHED Open ODBC Cursor"));
    // A plain object list has no query of its own.
    CODBCSqlStatement empty(s.session->WeakSelf());
    EXPECT_EQ(empty.Load("", ""), 300);
}

TEST(CursorList, OracleWithThePreprocessorRunsTheQueryDirectly)
{
    struct Case {
        long dbms;
        bool option;
        const char* call;
    } cases[] = {{VQDB_DB_ORA, true, "SQLExecDirectW select objects"},
                 {VQDB_DB_ORA, false, "SQLPrepareW select objects"},
                 {VQDB_DB_POSTGRESQL, true, "SQLPrepareW select objects"}};
    for (const Case& c : cases) {
        ScriptedSession s = WithRows(Version(c.dbms), {{"S", "T", "x"}});
        CVQDBOptionWrapper::SetOptSetParam<bool>(s.session.get(), "ORACLE_USE_PREPROCESSOR", c.option);
        TestObjectList list(s.session->WeakSelf(), kQuery);
        ASSERT_EQ(list.Load("S", "%"), 0) << c.call;
        EXPECT_TRUE(s.api->Called(c.call)) << c.call;
        morvane::testing::RecordingLog trace{255};
        int end = 0;
        EXPECT_EQ(ReadAll(list, end), (std::vector<ReadItem>{{"S", "T", "x"}})) << c.call;
        EXPECT_EQ(end, 100);
    }
}

// Describing a result column costs psqlODBC a query on the server; only a
// traced run asks, for the trace's lines.
TEST(CursorList, ResultColumnsAreDescribedOnlyInATracedRun)
{
    for (const char* traced : {"", "1"}) {
        ScriptedSession s = WithRows(Version(VQDB_DB_POSTGRESQL), {{"S", "T", "x"}});
        if (*traced)
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(s.session.get(), "TRACE_MODE", Vqe::U8CString(traced));
        morvane::testing::RecordingLog trace{255};
        TestObjectList list(s.session->WeakSelf(), kQuery);
        ASSERT_EQ(list.Load("S", "%"), 0);
        EXPECT_EQ(trace.sink().Has("debug info: SQLDescribeColW 1: colname - owner"), *traced != 0) << traced;
        int end = 0;
        EXPECT_EQ(ReadAll(list, end), (std::vector<ReadItem>{{"S", "T", "x"}})) << traced;
    }
}

TEST(CursorList, CatalogueIsSwitchedBeforeTheQueryOnTheDbmsThatNeedIt)
{
    struct Case {
        DB_VERSION_INFO version;
        const char* catalog;
        const char* expected;  // null: no switch
    } cases[] = {
        {Version(VQDB_DB_MSSQL, -1, 15), "", "SQLSetConnectAttrW 109 builderdb"},
        {Version(VQDB_DB_MSSQL, -1, 15), "other", "SQLSetConnectAttrW 109 other"},
        {Version(VQDB_DB_MySQL, 1, 10), "", "SQLSetConnectAttrW 109 builderdb"},
        {Version(VQDB_DB_SYBASE, 1, 16), "", "SQLSetConnectAttrW 109 builderdb"},
        {Version(VQDB_DB_SYBASE, 2, 17), "other", nullptr},
        {Version(VQDB_DB_POSTGRESQL), "other", nullptr},
    };
    for (const Case& c : cases) {
        ScriptedSession s = WithRows(c.version, {});
        s.session->GetQueryBuilder().SetDatabaseName("builderdb");
        TestObjectList list(s.session->WeakSelf(), kQuery);
        ASSERT_EQ(list.Load(c.catalog, "", "%"), 0);
        if (c.expected)
            EXPECT_TRUE(s.api->Called(c.expected)) << c.expected;
        else
            EXPECT_FALSE(s.api->Called("SQLSetConnectAttrW 109")) << c.version.dbmsType;
    }
}

TEST(CursorList, RefusedCatalogueAttributeFallsBackToAQuotedStatement)
{
    struct Case {
        DB_VERSION_INFO version;
        const char* statement;  // null: nothing more is sent
    } cases[] = {
        {Version(VQDB_DB_MySQL, 1, 10), "use `we``ird db`"},
        {Version(VQDB_DB_MSSQL, -1, 15), "use [we`ird db]"},
        {Version(VQDB_DB_INFORMIX, -1, 9), "database \"we`ird db\""},
        {Version(VQDB_DB_INFORMIX, -1, 11), nullptr},
        {Version(VQDB_DB_INFORMIX), nullptr},  // an unset version counts as above 10
        {Version(VQDB_DB_INGRES), nullptr},
        {Version(VQDB_DB_SYBASE, 1, 16), nullptr},
    };
    for (const Case& c : cases) {
        morvane::testing::RecordingLog trace{255};
        ScriptedSession s(c.version);
        s.api->setConnectAttrResult = SQL_ERROR;
        if (c.statement)
            s.api->AddResult(c.statement, {}, {});
        TestObjectList list(s.session->WeakSelf(), kQuery);
        ASSERT_EQ(list.AllocateCursor(), 0);
        const int rc = list.ChangeDatabase("we`ird db");
        EXPECT_TRUE(trace.sink().Has("failed with code (-1)."));
        if (c.statement) {
            EXPECT_EQ(rc, 0) << c.statement;
            EXPECT_TRUE(s.api->Called(std::string("SQLPrepareW ") + c.statement)) << c.statement;
            EXPECT_TRUE(trace.sink().Has("\nChangeDatabase: query executed successfully."));
        } else {
            EXPECT_EQ(rc, -1) << c.version.dbmsType;
            EXPECT_FALSE(s.api->Called("SQLPrepareW")) << c.version.dbmsType;
        }
    }
    ScriptedSession s(Version(VQDB_DB_MySQL));
    TestObjectList list(s.session->WeakSelf(), kQuery);
    EXPECT_EQ(list.ChangeDatabase(""), -1);
}

TEST(ObjectList, RowsBecomeItemsUntilARowWithoutNames)
{
    ScriptedSession s = WithRows(Version(VQDB_DB_ORA),
                                 {{"SCOTT  ", "EMP", "TABLE"}, {std::nullopt, "DUAL", std::nullopt},
                                  {"", "", ""}, {"LATE", "NEVER", "read"}});
    TestObjectList list(s.session->WeakSelf(), kQuery);
    ASSERT_EQ(list.Load("", "%"), 0);
    int end = 0;
    EXPECT_EQ(ReadAll(list, end), (std::vector<ReadItem>{{"SCOTT", "EMP", "TABLE"}, {"", "DUAL", ""}}));
    EXPECT_EQ(end, 100);
    unsigned long read = 9, taken = 9;
    EXPECT_EQ(list.get_Count(read, taken), 0);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(taken, 0u);
}

// DB2 pads its catalogue's names unless asked to trim; PostgreSQL's names
// are exact, and a schema there may end in a blank of its own.
TEST(ObjectList, TrailingBlanksOfTheSchemaStayOnlyOnDb2AndPostgreSql)
{
    struct Case {
        long dbms;
        bool trim;
        const char* schema;
    } cases[] = {{VQDB_DB_ORA, false, "SCOTT"}, {VQDB_DB_POSTGRESQL, false, "SCOTT  "},
                 {VQDB_DB_DB2, false, "SCOTT  "}, {VQDB_DB_DB2, true, "SCOTT"}};
    for (const Case& c : cases) {
        ScriptedSession s = WithRows(Version(c.dbms), {{"SCOTT  ", "EMP  ", "x"}});
        s.session->set_TrimBlankSpaces(c.trim);
        TestObjectList list(s.session->WeakSelf(), kQuery);
        ASSERT_EQ(list.Load("", "%"), 0);
        int end = 0;
        EXPECT_EQ(ReadAll(list, end), (std::vector<ReadItem>{{c.schema, "EMP  ", "x"}})) << c.dbms;
    }
}

TEST(ObjectList, TemplateNameCheckRefusesOtherRowsWithoutEndingTheList)
{
    ScriptedSession s = WithRows(Version(VQDB_DB_ORA),
                                 {{"HR", "EMP", "1"}, {"SCOTT", "emp", "2"}, {"SCOTT", "EMPLOYEES", "3"}});
    TestObjectList list(s.session->WeakSelf(), kQuery);
    list.SetTemplateNameCheck(true);
    ASSERT_EQ(list.Load("scott", "EMP"), 0);
    int end = 0;
    EXPECT_EQ(ReadAll(list, end),
              (std::vector<ReadItem>{{"<refused>", "", ""}, {"SCOTT", "emp", "2"}, {"<refused>", "", ""}}));
    EXPECT_EQ(end, 100);
    // Without a schema only the name counts.
    ScriptedSession any = WithRows(Version(VQDB_DB_ORA), {{"HR", "EMP", "1"}});
    TestObjectList unqualified(any.session->WeakSelf(), kQuery);
    unqualified.SetTemplateNameCheck(true);
    ASSERT_EQ(unqualified.Load("", "emp"), 0);
    EXPECT_EQ(ReadAll(unqualified, end), (std::vector<ReadItem>{{"HR", "EMP", "1"}}));
}

TEST(ObjectList, SqlServerListsReadTheCatalogueTheyAreLoadedWith)
{
    ScriptedSession s = WithRows(Version(VQDB_DB_MSSQL, -1, 15), {{"dbo", "t", "x"}});
    s.session->set_DatabaseName("maindb");
    auto catalog = [&] {
        char name[256] = {};
        std::size_t length = 0;
        s.session->get_CatalogName(name, sizeof name, &length);
        return std::string(name);
    };
    {
        TestObjectList list(s.session->WeakSelf(), kQuery);
        ASSERT_EQ(list.Load("sales", "dbo", "%"), 0);
        EXPECT_EQ(catalog(), "sales");
        // The catalogue column is never bound while its number is unset,
        // even with a catalogue asked for.
        EXPECT_EQ(list.CatalogColumn().m_column, CODBWCharBindColumn::kNotBound);
        EXPECT_EQ(s.api->CountCalls("SQLBindCol"), 3u);  // schema, name, attribute
        int end = 0;
        EXPECT_EQ(ReadAll(list, end), (std::vector<ReadItem>{{"dbo", "t", "x"}}));
        EXPECT_TRUE(list.FetchedCatalog().IsEmpty());
    }
    {
        TestObjectList list(s.session->WeakSelf(), kQuery);
        ASSERT_EQ(list.Load("", "dbo", "%"), 0);
        EXPECT_EQ(catalog(), "maindb");
    }
    s.session->set_CatalogName("kept");
    TestObjectList list(s.session->WeakSelf(), kQuery);
    ASSERT_EQ(list.Load("dbo", "%"), 0);
    EXPECT_EQ(catalog(), "kept");
}

TEST(SqlStatement, AStatementGivesNoItemsAndReportsItsFailure)
{
    morvane::testing::RecordingLog trace{255};
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL));
    s.api->AddResult("select 1", {"one"}, {{"1"}});
    s.api->AddResult("update t set a = 1", {}, {});
    s.api->AddFailure("drop table nothing", 7, "table \"nothing\" does not exist");
    {
        CODBCSqlStatement statement(s.session->WeakSelf());
        statement.SetQuery("select 1");
        statement.SetQuery(nullptr);
        ASSERT_EQ(statement.Load("", ""), 0);
        EXPECT_EQ(statement.RecordLabel().str(), "SqlStatement..");
        std::shared_ptr<IVQDBObjectInfo> item;
        EXPECT_EQ(statement.get_Next(item), -3);
        EXPECT_FALSE(item);
    }
    {
        CODBCSqlStatement statement(s.session->WeakSelf());
        statement.SetQuery("update t set a = 1");
        ASSERT_EQ(statement.Load("", ""), 0);
        std::shared_ptr<IVQDBObjectInfo> item;
        EXPECT_EQ(statement.get_Next(item), 100);
    }
    EXPECT_EQ(s.session->ExecuteDirect("drop table nothing"), -1);
    EXPECT_EQ(s.LastError(), "Execute query failed.");
    EXPECT_NE(s.LastError(&IVQDBErrorInfo::get_NativeInfo).find("does not exist"), std::string::npos);
    // The failed step is traced with the list, the step and the driver's
    // words, not as a bare code.
    EXPECT_TRUE(trace.sink().Has("SqlStatement..: running its query failed: "));
    EXPECT_TRUE(trace.sink().Has("table \"nothing\" does not exist")) << trace.sink().trace;
    // Every statement went back to the session.
    EXPECT_EQ(s.api->OpenStatements(), 0u);
}

TEST(CursorList, AListNeverKeepsItsSessionAndFailsWithoutIt)
{
    morvane::testing::RecordingLog trace{255};
    auto s = std::make_unique<ScriptedSession>(WithRows(Version(VQDB_DB_POSTGRESQL), {{"s", "t", "x"}}));
    std::weak_ptr<CODBCDatabaseSession> watch = s->session;
    auto list = std::make_shared<TestObjectList>(s->session->WeakSelf(), kQuery);
    ASSERT_EQ(list->Load("s", "%"), 0);
    s.reset();
    EXPECT_TRUE(watch.expired());
    std::shared_ptr<IVQDBObjectInfo> item;
    EXPECT_EQ(list->get_Next(item), -1);
    EXPECT_EQ(list->Load("s", "%"), -1);
    EXPECT_TRUE(trace.sink().Has("Load - m_pDatabaseSession == NULL\n"));
    EXPECT_TRUE(trace.sink().Has("TestObjectList.s.%: reaching its session failed: the session has ended"))
        << trace.sink().trace;
}

} // namespace
