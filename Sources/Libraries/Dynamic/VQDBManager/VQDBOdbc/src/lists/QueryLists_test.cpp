// The executed query, the per-table list base and the dependency lists on
// the scripted driver API.
#include "lists/DependenciesList.h"
#include "lists/ExecuteList.h"
#include "lists/ExecuteQuery.h"
#include "lists/ProcedureCall.h"
#include "lists/testing/ScriptedSession.h"
#include "lists/testing/TestLists.h"

#include "queries/VQDBQueries.h"

#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace VQDBTesting;

std::string Result(ScriptedSession& s, const char* sql, int expected = 0)
{
    Vqe::U8CString result;
    EXPECT_EQ(s.session->ExecuteDatabaseQuery(sql, result, true), expected) << sql;
    return result.str();
}

TEST(ExecutedQuery, RowTextsColumnNamesAndValues)
{
    ScriptedSession s(Version(VQDB_DB_ORA, -1, 19));
    s.api->AddResult("update t set a = 1", {}, {});
    s.api->AddResult("select three", {"A", "b", "COUNT(*)"}, {{"x ", "y", "3"}});
    EXPECT_EQ(Result(s, "update t set a = 1"), "<Result></Result>");
    EXPECT_EQ(Result(s, "", -1), "<Error/>");
    EXPECT_EQ(Result(s, "select three"), "<Result><Row a=\"x \" b=\"y\" count(*)=\"3\" /></Result>");

    CODBCExecuteDatabaseQuery named(s.session->WeakSelf(), true);
    named.SetColumnNames({Vqe::U8CString("first"), Vqe::U8CString("Second")});
    ASSERT_EQ(named.Load(Vqe::U8CString("select three")), 0);
    EXPECT_EQ(named.GetResult().str(), "<Result><Row first=\"x \" Second=\"y\" count(*)=\"3\" /></Result>");
    const std::vector<QueryResultSet> sets = named.GetResultVect();
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].rows.size(), 1u);
    ASSERT_EQ(sets[0].rows[0].values.size(), 3u);
    EXPECT_EQ(sets[0].rows[0].values[2].first.str(), "count(*)");
    EXPECT_EQ(sets[0].rows[0].values[0].second.str(), "x ");
}

TEST(ExecutedQuery, PaddingDbmsLoseTrailingBlanksInTheRowTextOnly)
{
    for (long dbms : {VQDB_DB_DB2, VQDB_DB_FIREBIRD, VQDB_DB_INGRES}) {
        ScriptedSession s(Version(dbms));
        s.api->AddResult("select padded", {"v"}, {{"a<b  "}});
        CODBCExecuteDatabaseQuery query(s.session->WeakSelf(), true);
        ASSERT_EQ(query.Load(Vqe::U8CString("select padded")), 0);
        EXPECT_EQ(query.GetResult().str(), "<Result><Row v=\"a&lt;b\" /></Result>") << dbms;
        EXPECT_EQ(query.GetResultVect()[0].rows[0].values[0].second.str(), "a&lt;b  ") << dbms;
    }
}

// A driver that fetches rows but cannot hand out their values.
class NoValues : public ScriptedDatabaseApi {
public:
    Return SQLGetData(Handle, USmall, Small, Pointer, Len, Len*) override { return -1; }
};

TEST(ExecutedQuery, AFetchFailureGivesTheErrorText)
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL));
    s.api = std::make_shared<NoValues>();
    s.session->SetApiFactory(s.api->Factory());
    s.session->SetDatabaseApi(s.api);
    s.api->AddResult("select broken", {"a"}, {{"1"}});
    CODBCExecuteDatabaseQuery query(s.session->WeakSelf(), true);
    ASSERT_EQ(query.Load(Vqe::U8CString("select broken")), 0);
    EXPECT_EQ(query.GetResult().str(), "<Error/>");
    EXPECT_TRUE(query.GetResultVect().empty());
    // Asked again, still the error: a text cut short is never handed out.
    EXPECT_EQ(query.GetResult().str(), "<Error/>");
    Vqe::U8CString result;
    EXPECT_EQ(s.session->ExecuteDatabaseQuery("select broken", result, true), -1);
    EXPECT_EQ(result.str(), "<Error/>");
    // Nor is the failure kept as the text's result.
    EXPECT_EQ(s.session->ExecuteQuery("select broken", result, true), -1);
}

TEST(ExecutedQuery, TableRowCounts)
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    const Vqe::U8CString sql = s.session->GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "orders", true, false);
    ASSERT_FALSE(sql.IsEmpty());
    s.api->AddResult(sql.str(), {"count"}, {});
    EXPECT_EQ(s.session->GetTableRowCount("orders"), 0);
    s.api->queries.erase(sql.str());
    s.api->AddResult(sql.str(), {"count"}, {{"42"}});
    CODBCTableRowCountQuery count(s.session->WeakSelf());
    ASSERT_EQ(count.Load("", "orders"), 0);
    EXPECT_EQ(count.GetResult().str(), "<Result><Row count=\"42\" /></Result>");
    EXPECT_EQ(count.GetRowCount(), 42);
    EXPECT_EQ(count.RecordLabel().str(), "TableRowCountQuery..orders");
}

// A per-table list that names three of its columns.
class KeyColumns : public CODBCExecuteDatabaseList {
public:
    explicit KeyColumns(SessionLink session) : CODBCExecuteDatabaseList(std::move(session), nullptr)
    {
        m_columnNames = {Vqe::U8CString("table_schem"), Vqe::U8CString("table_name"), Vqe::U8CString("column_name")};
        m_query = "select keys";
    }
    int PostFetch() override
    {
        Serialize(Input());
        Serialize(Output());
        if (m_columns.empty() || m_columns[0].m_indicator == -1)
            return 100;
        rows.push_back({});
        for (const auto& c : m_columns)
            rows.back().push_back(std::string(c.m_leading) + "=" + c.m_narrow);
        return 0;
    }
    int CreateItem(Item&) override { return 400; }
    Vqe::U8CString GetTypeStr() override { return "KeyColumns"; }
    std::vector<std::vector<std::string> > rows;
};

TEST(ExecuteList, ColumnsAreNamedByTheSubclassThenByTheDriver)
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL));
    const std::string long4095(4095, 'k');
    s.api->AddResult("select keys", {"S", "T", "C", "KEY_SEQ", "PK_NAME"},
                     {{"public", "orders", "id", "1", long4095}, {"public", "orders", "no", "2", "pk"}});
    KeyColumns list(s.session->WeakSelf());
    ASSERT_EQ(list.Load("", "public", "orders"), 0);
    std::shared_ptr<IVQDBExecuteDatabaseInfo> item;
    EXPECT_EQ(list.get_Next(item), 0);
    EXPECT_EQ(list.get_Next(item), 0);
    EXPECT_EQ(list.get_Next(item), 100);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[1], (std::vector<std::string>{"table_schem=public", "table_name=orders", "column_name=no",
                                                      "key_seq=2", "pk_name=pk"}));
    // A value of 4095 characters arrives whole.
    EXPECT_EQ(list.rows[0][4], "pk_name=" + long4095);
    // After the end the buffers are empty, as the fetch emptied them.
    for (const auto& column : list.Columns()) {
        EXPECT_EQ(column.m_indicator, -1);
        EXPECT_STREQ(column.m_narrow, "");
    }
}

TEST(ExecuteList, AQueryWithoutColumnsFetchesNothing)
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL));
    s.api->AddResult("select keys", {}, {});
    KeyColumns list(s.session->WeakSelf());
    ASSERT_EQ(list.Load("public", "orders"), 0);
    EXPECT_EQ(list.Fetch(), 100);
    EXPECT_FALSE(s.api->Called("SQLFetch"));
}

// A builder whose every query set is the test's own.
using VQDBTesting::PresetBuilder;

TEST(DependenciesList, ReferencedObjectsAsItemsOfTheOwnersKind)
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_VIEWDEPENDENCIESLIST\"><Query><body>VIEW DEPENDENCIES</body></Query>"
        "</Queries></QuerySet>"));
    s.api->AddResult("VIEW DEPENDENCIES", {"s", "v", "rs", "rn"},
                     {{"app", "v1", "base  ", "orders  "},
                      {"app", "v1", std::nullopt, "f_total"},
                      {"app", "v1", "", ""},
                      {"app", "v1", "never", "read"}});
    auto list = std::make_shared<CODBCObjectDependenciesListT<2, TestItem<2> > >(s.session->WeakSelf());
    ASSERT_EQ(list->Load("app", "v1"), 0);
    EXPECT_EQ(list->RecordLabel().str(), "ObjectDependenciesListT.app.v1");
    int end = 0;
    EXPECT_EQ(ReadAll(*list, end), (std::vector<ReadItem>{{"base", "orders  ", ""}, {"", "f_total", ""}}));
    EXPECT_EQ(end, 100);

    // A DBMS without the query: not supported, no list.
    auto functions = std::make_shared<CODBCObjectDependenciesListT<7, TestItem<7> > >(s.session->WeakSelf());
    EXPECT_EQ(functions->Load("app", "f"), 300);
    EXPECT_EQ(s.LastError(), "Objects not supported.");
}

} // namespace

namespace {

QueryRow Parameter(const char* name, const char* type)
{
    QueryRow row;
    row.values = {{Vqe::U8CString("column_name"), Vqe::U8CString(name)},
                  {Vqe::U8CString("column_type"), Vqe::U8CString(type)},
                  {Vqe::U8CString("data_type"), Vqe::U8CString("-9")}};
    return row;
}

// The call text from a parameter description, with the names quoted the
// DBMS's way: a return value comes first, result-set columns take no marker.
TEST(ProcedureCall, CallTextFromTheParameterDescription)
{
    struct Case {
        DB_VERSION_INFO version;
        const char* schema;
        const char* procedure;
        std::vector<QueryRow> rows;
        const char* expected;
    } cases[] = {
        {Version(VQDB_DB_MSSQL, -1, 15), "dbo", "Add]Order",
         {Parameter("@RETURN_VALUE", "5"), Parameter("@a", "1"), Parameter("@b", "2")},
         "{? = call [dbo].[Add]]Order](?,?)}"},
        {Version(VQDB_DB_MySQL, 1, 10), "", "it`s", {Parameter("a", "1"), Parameter("total", "3")}, "{call `it``s`(?)}"},
        {Version(VQDB_DB_POSTGRESQL), "s", "p", {}, "{call \"s\".\"p\"()}"},
    };
    for (const Case& c : cases) {
        ScriptedSession s(c.version);
        CODBCExecuteDatabaseProcedure call(s.session->WeakSelf());
        QueryResultSet set;
        set.rows = c.rows;
        call.SetCall(c.schema, c.procedure, {set});
        EXPECT_EQ(call.GetQuery().str(), c.expected);
    }
}

} // namespace
