// The lists against real servers through their real ODBC drivers: a
// throwaway PostgreSQL 15 (psqlODBC), a throwaway MariaDB (its Connector/ODBC)
// and SQLite files (SQLite ODBC).
#include "lists/ExecuteQuery.h"
#include "lists/ObjectList.h"
#include "lists/ProcedureCall.h"
#include "lists/testing/TestLists.h"
#include "support/OdbcTestSources.h"
#include "testing/ServerTables.h"

#include "interfaces/IVQDBErrorInfo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using VQDBTesting::Connected;
using VQDBTesting::NativeError;
using VQDBTesting::OdbcTestSources;
using VQDBTesting::ReadAll;
using VQDBTesting::ReadItem;
using VQDBTesting::Recording;
using VQDBTesting::TestObjectList;

std::shared_ptr<CODBCDatabaseSession> Postgres() { return Connected(OdbcTestSources::instance().Postgres(), "postgres", ""); }
std::shared_ptr<CODBCDatabaseSession> MariaDb()
{
    return Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                     OdbcTestSources::kMariaDbPassword);
}

std::string Query(CODBCDatabaseSession& session, const std::string& sql)
{
    Vqe::U8CString result;
    EXPECT_EQ(session.ExecuteDatabaseQuery(sql.c_str(), result, true), 0) << sql << ": " << NativeError(session);
    return result.str();
}

// Long texts compared without printing them whole: the first difference.
void ExpectSameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return;
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    ADD_FAILURE() << "differs at byte " << at << " (lengths " << actual.size() << ", " << expected.size()
                  << "): got \"" << actual.substr(at > 20 ? at - 20 : 0, 60) << "\", expected \""
                  << expected.substr(at > 20 ? at - 20 : 0, 60) << "\"";
}

// The same rows through each driver: escaped entities, NULL and empty both
// empty, a value far longer than a column buffer arrives whole, tabs and
// line breaks as character references. Statement
// text outside ASCII reaches Debian's SQLite driver through the driver
// manager one byte per UTF-16 unit, so SQLite gets no such row.
TEST(ListsServers, ExecutedQueriesGiveTheExactResultText)
{
    const std::string longValue(10000, 'x');
    morvane::testing::TempDir folder;
    auto& sources = OdbcTestSources::instance();
    const std::string sqlite = sources.Sqlite(folder.path() / "values.db");
    struct Source {
        std::shared_ptr<CODBCDatabaseSession> session;
        const char* textType;
        bool unicode;
    } servers[] = {{Postgres(), "text", true}, {MariaDb(), "longtext", true}, {Connected(sqlite, "", ""), "text", false}};
    for (Source& s : servers) {
        CODBCDatabaseSession& session = *s.session;
        SCOPED_TRACE(std::string(s.textType) + " on DBMS " + std::to_string(session.get_DbmsVersion()->dbmsType));
        session.ExecuteDirect("drop table if exists list_values");
        ASSERT_EQ(session.ExecuteDirect((std::string("create table list_values(id int, t ") + s.textType + ")").c_str()),
                  0)
            << NativeError(session);
        ASSERT_EQ(session.ExecuteDirect("insert into list_values values (1, 'a<b&c>\"d''e'), (2, NULL), (3, '')"), 0)
            << NativeError(session);
        if (s.unicode)
            ASSERT_EQ(session.ExecuteDirect("insert into list_values values (4, 'é€𝄞')"), 0);
        ASSERT_EQ(session.ExecuteDirect(("insert into list_values values (5, '" + longValue + "')").c_str()), 0);
        // Tabs and line breaks as character references: an XML reader of
        // the row makes each, written as itself, a blank.
        ASSERT_EQ(session.ExecuteDirect("insert into list_values values (6, 'a\r\nb\tc\rd\n')"), 0);
        const std::string expected = std::string("<Result><Row id=\"1\" t=\"a&lt;b&amp;c&gt;&quot;d&apos;e\" />"
                                                 "<Row id=\"2\" t=\"\" /><Row id=\"3\" t=\"\" />") +
                                     (s.unicode ? "<Row id=\"4\" t=\"é€𝄞\" />" : "") + "<Row id=\"5\" t=\"" +
                                     longValue + "\" /><Row id=\"6\" t=\"a&#xD;&#xA;b&#x9;c&#xD;d&#xA;\" /></Result>";
        ExpectSameText(Query(session, "select id, t from list_values order by id"), expected);
        EXPECT_EQ(session.GetTableRowCount("list_values"), s.unicode ? 6 : 5);
        // A statement without rows.
        EXPECT_EQ(Query(session, "update list_values set id = id where id = 0"), "<Result></Result>");
        ASSERT_EQ(session.ExecuteDirect("drop table list_values"), 0);
    }
}

TEST(ListsServers, MariaDbResultSetsOfAProcedureJoinInOneElement)
{
    auto session = MariaDb();
    ASSERT_EQ(session->ExecuteDirect("drop procedure if exists two_sets"), 0);
    ASSERT_EQ(session->ExecuteDirect("create procedure two_sets() begin select 1 as a; select 'x' as B, 2 as c; end"),
              0);
    EXPECT_EQ(Query(*session, "call two_sets()"), "<Result><Row a=\"1\" /><Row b=\"x\" c=\"2\" /></Result>");
    ASSERT_EQ(session->ExecuteDirect("drop procedure two_sets"), 0);
}

// IN, OUT and INOUT text parameters with non-ASCII values, through a
// procedure whose name holds a quote.
TEST(ListsServers, MariaDbProcedureCallReturnsItsOutputParameters)
{
    auto session = MariaDb();
    ASSERT_EQ(session->ExecuteDirect("drop procedure if exists `it's_p`"), 0);
    ASSERT_EQ(session->ExecuteDirect("create procedure `it's_p`(IN a VARCHAR(40), OUT b VARCHAR(40), "
                                     "INOUT c VARCHAR(40)) begin set b = concat(a, '→'); set c = concat(c, 'ü'); "
                                     "select concat(a, c) as both_values; end"),
              0)
        << NativeError(*session);
    PROCEDURE_CALL_OBJECT call;
    call.ProcedureName = "it's_p";
    ASSERT_EQ(session->GetProcedureCallObject(call), 0) << NativeError(*session);
    ASSERT_EQ(call.Params.size(), 3u);
    call.Params[Vqe::U8CString("a")] = "Zoë";
    call.Params[Vqe::U8CString("c")] = "Ça";
    Vqe::U8CString result;
    ASSERT_EQ(session->CallProcedure(call, result), 0) << NativeError(*session);
    // The connector hands the output values out once more, as a result set
    // of their own after the procedure's.
    EXPECT_EQ(result.str(), "<Params><Row a=\"Zoë\" b=\"Zoë→\" c=\"Çaü\" /></Params>"
                            "<Result><Row both_values=\"ZoëÇaü\" /><Row b=\"Zoë→\" c=\"Çaü\" /></Result>");
    ASSERT_EQ(session->ExecuteDirect("drop procedure `it's_p`"), 0);
}

TEST(ListsServers, ChangeDatabaseReachesAMariaDbDatabaseNamedWithABackquoteAndABlank)
{
    auto session = MariaDb();
    ASSERT_EQ(session->ExecuteDirect("create database if not exists `list``s db`"), 0);
    TestObjectList list(session->WeakSelf(), "select 1");
    ASSERT_EQ(list.AllocateCursor(), 0);
    EXPECT_GE(list.ChangeDatabase("list`s db"), 0);
    EXPECT_EQ(Query(*session, "select database() as db"), "<Result><Row db=\"list`s db\" /></Result>");
    EXPECT_LT(list.ChangeDatabase("no such`db"), 0);
    ASSERT_EQ(session->ExecuteDirect("drop database `list``s db`"), 0);
}

// An object list read from PostgreSQL is recorded; the recording replays on
// a session that never connects, gives the same items and records itself
// again byte for byte.
TEST(ListsServers, PostgreSqlObjectListReplaysOfflineByteForByte)
{
    const std::string query = "select n.nspname, c.relname, c.relkind::text from pg_class c join pg_namespace n "
                              "on n.oid = c.relnamespace where n.nspname = 'replay_s' order by c.relname";
    std::vector<ReadItem> live;
    Recording recording;
    DB_VERSION_INFO version;
    {
        auto session = Postgres();
        session->ExecuteDirect("drop schema if exists replay_s cascade");
        ASSERT_EQ(session->ExecuteDirect("create schema replay_s"), 0);
        ASSERT_EQ(session->ExecuteDirect("create table replay_s.\"Ünïcode T\"(a int)"), 0);
        ASSERT_EQ(session->ExecuteDirect("create view replay_s.v1 as select 1 as one"), 0);
        ASSERT_EQ(session->ExecuteDirect("create sequence replay_s.s1"), 0);
        session->get_DbmsVersion(&version);
        auto writer = recording.Writer();
        session->SetOutputStream(writer.get());
        auto list = std::make_shared<TestObjectList>(session->WeakSelf(), query);
        ASSERT_EQ(list->Load("replay_s", "%"), 0) << NativeError(*session);
        int end = 0;
        live = ReadAll(*list, end);
        EXPECT_EQ(end, 100);
        session->SetOutputStream(nullptr);
        ASSERT_EQ(session->ExecuteDirect("drop schema replay_s cascade"), 0);
    }
    ASSERT_EQ(live, (std::vector<ReadItem>{{"replay_s", "s1", "S"}, {"replay_s", "v1", "v"},
                                           {"replay_s", "Ünïcode T", "r"}}));

    auto offline = std::make_shared<CODBCDatabaseSession>(version, false);
    auto reader = recording.Reader();
    Recording again;
    auto writer = again.Writer();
    offline->SetInputStream(reader.get());
    offline->SetOutputStream(writer.get());
    auto list = std::make_shared<TestObjectList>(offline->WeakSelf(), query);
    ASSERT_EQ(list->Load("replay_s", "%"), 0);
    int end = 0;
    EXPECT_EQ(ReadAll(*list, end), live);
    EXPECT_EQ(end, 100);
    EXPECT_EQ(offline->GetHDBC(), nullptr);
    EXPECT_EQ(again.Bytes(), recording.Bytes());
}

} // namespace
