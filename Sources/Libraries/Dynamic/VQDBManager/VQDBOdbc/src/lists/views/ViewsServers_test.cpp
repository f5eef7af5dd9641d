// The view list through the session's catalogue requests on a throwaway
// PostgreSQL 15 and MariaDB: the texts it reads recreate the views (on a
// scratch database, or after the views were dropped), a view listed
// without its body reads it back once, and a view whose name is a pattern
// of its look-alike gets its own body.
#include "lists/views/ViewList.h"
#include "support/OdbcTestSources.h"
#include "testing/ServerTables.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using VQDBTesting::Connected;
using VQDBTesting::OdbcTestSources;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;

// An ASSERT in a helper leaves only the helper: the remaining statements are skipped, but the
// calling test goes on.
void Execute(CODBCDatabaseSession& session, const std::vector<std::string>& statements)
{
    for (const std::string& sql : statements)
        ASSERT_EQ(session.ExecuteDirect(sql.c_str()), 0) << sql;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    const std::pair<std::string, std::string> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    // One pass from left to right, in which replaced text is not looked at again: "&amp;lt;" gives
    // "&lt;". The order of the entities therefore does not matter here, and an unknown entity is
    // copied character by character.
    for (std::size_t i = 0; i < text.size();) {
        bool done = false;
        for (const auto& [entity, c] : entities)
            if (text.compare(i, entity.size(), entity) == 0) {
                out += c, i += entity.size(), done = true;
                break;
            }
        if (!done)
            out += text[i++];
    }
    return out;
}

// Reading BodyXML may send a request to the session when the stored document has no body, so
// calling this is not a pure lookup. The marker "<no body>" keeps a missing element apart from an
// empty one.
std::string Body(const std::shared_ptr<IVQDBObjectInfo>& item)
{
    Vqe::U8CString xml;
    CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
    const std::string text = xml.str();
    const std::size_t open = text.find("<Body");
    if (open == std::string::npos)
        return "<no body>";
    const std::size_t start = text.find('>', open) + 1;
    return Unescape(text.substr(start, text.find("</Body>") - start));
}

std::vector<std::pair<std::string, std::string> > Views(CODBCDatabaseSession& session, const char* schema,
                                                        const char* pattern, unsigned long flags)
{
    VQDBObjectInfoListPtr list;
    EXPECT_EQ(session.get_Objects(VQDB_DBO_VIEW, "", schema, pattern, list, flags, nullptr), 0);
    std::vector<std::pair<std::string, std::string> > out;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        // A failed read ends the loop just as the end of the list does, so callers check the
        // number of views they get.
        if (!list || list->get_Next(item) != 0)
            break;
        if (item)
            out.emplace_back(item->get_ObjectName().str(), Body(item));
    }
    // Sorting by name makes the result independent of the order in which the catalogue returns the
    // views.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ViewsServers, PostgresViewTextsRecreateTheViewsOnAScratchDatabase)
{
    auto session = Connected(OdbcTestSources::instance().Postgres(), "postgres", "");
    // The names and the literal hold blanks, double quotes and an apostrophe, so a text that loses
    // its quoting cannot recreate the views. The second view selects from the first, which makes
    // the order of creation matter.
    Execute(*session, {"CREATE SCHEMA catv", "CREATE TABLE catv.t (a int, \"B b\" text)",
                       "CREATE VIEW catv.v1 AS SELECT a, \"B b\" FROM catv.t WHERE \"B b\" <> 'it''s'",
                       "CREATE VIEW catv.\"Odd \"\"view\"\"\" AS SELECT a * 2 AS twice FROM catv.v1"});
    // Capital letters sort before small ones, so the view Odd comes before v1, on which it
    // depends. The loop below therefore picks the views by name instead of following this order.
    const auto views = Views(*session, "catv", "%", 1);
    ASSERT_EQ(views.size(), 2u);
    PgServer& pg = PgServer::instance();
    // The scratch database gets the schema and the table but no views, so the views compared later
    // can only come from the texts read. PostgreSQL does not allow CREATE DATABASE inside a
    // transaction block, hence the separate call.
    pg.query("CREATE DATABASE catv_scratch");
    pg.query("CREATE SCHEMA catv; CREATE TABLE catv.t (a int, \"B b\" text)", "catv_scratch");
    // v1 first: the other views depend on it.
    for (const char* name : {"v1", "Odd \"view\""})
        for (const auto& [view, body] : views)
            if (view == name) {
                const auto r = pg.psql(body + "\n", "catv_scratch");
                EXPECT_EQ(r.exitCode, 0) << body << "\n" << r.err;
            }
    // The server prints both definitions from its parsed form, so differences in layout or in the
    // CREATE head do not count. relkind is compared as well, to tell a plain view from a
    // materialized one.
    const std::string compare = "SELECT c.relname || ':' || c.relkind::text || ':' || pg_get_viewdef(c.oid, true) FROM "
                                "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'catv' "
                                "AND c.relkind IN ('v', 'm') ORDER BY 1";
    EXPECT_EQ(pg.query(compare, "catv_scratch"), pg.query(compare));
    pg.query("DROP DATABASE catv_scratch");
    Execute(*session, {"DROP SCHEMA catv CASCADE"});
}

TEST(ViewsServers, PostgresViewListedWithoutBodyReadsItsOwnBodyOnce)
{
    auto session = Connected(OdbcTestSources::instance().Postgres(), "postgres", "");
    // As a pattern, v%1 also matches vxx1. The two views differ only in their WHERE value, which
    // shows whose body was read.
    Execute(*session, {"CREATE SCHEMA catw", "CREATE TABLE catw.t (a int)",
                       "CREATE VIEW catw.vxx1 AS SELECT a FROM catw.t WHERE a = 0",
                       "CREATE VIEW catw.\"v%1\" AS SELECT a FROM catw.t WHERE a = 1"});
    // Loaded without bodies, the list returns both views, and the loop keeps the one whose name is
    // exactly v%1.
    auto list = std::make_shared<CODBCViewList>(session->WeakSelf());
    ASSERT_EQ(list->Load("", "catw", "v%1", false), 0);
    std::shared_ptr<IVQDBObjectInfo> own;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        if (list->get_Next(item) != 0)
            break;
        if (item && item->get_ObjectName() == "v%1")
            own = item;
    }
    ASSERT_TRUE(own);
    auto info = std::dynamic_pointer_cast<CODBCViewInfo>(own);
    ASSERT_TRUE(info);
    Vqe::U8CString xml;
    // This looks at the stored document, which must still be without a body. Body(own) below is
    // the first read that fetches one.
    info->GetStrOptValue("BodyXML", xml);
    EXPECT_EQ(xml.str().find("<Body"), std::string::npos) << xml.str();
    const std::string body = Body(own);
    EXPECT_NE(body.find("a = 1"), std::string::npos) << body;
    EXPECT_EQ(body.find("a = 0"), std::string::npos) << body;
    // Kept: the second reader does not ask the catalogue again.
    Execute(*session, {"DROP SCHEMA catw CASCADE"});
    // The view no longer exists, so an equal answer can only come from the document kept in the
    // object.
    EXPECT_EQ(Body(own), body);
}

TEST(ViewsServers, MariaDbViewTextsRecreateTheViews)
{
    auto session = Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                             OdbcTestSources::kMariaDbPassword);
    // The database is not created by this test, so leftovers of the same names are dropped first,
    // the views before their table. After C++ unescaping the literal reaches the server as
    // 'it''s\\', which MariaDB reads as it's followed by one backslash, so quote and backslash
    // handling are both covered.
    Execute(*session, {"DROP VIEW IF EXISTS `odd ``v`, v1", "DROP TABLE IF EXISTS tv",
                       "CREATE TABLE tv (a INT, `b b` VARCHAR(10))",
                       "CREATE VIEW v1 AS SELECT a AS a, `b b` FROM tv WHERE `b b` <> 'it''s\\\\'",
                       "CREATE VIEW `odd ``v` AS SELECT a * 2 AS twice FROM v1"});
    const auto views = Views(*session, "morvane", "%", 1);
    ASSERT_EQ(views.size(), 2u);
    MariaDbServer& server = MariaDbServer::instance();
    const std::string compare = "SELECT TABLE_NAME, VIEW_DEFINITION, CHECK_OPTION, IS_UPDATABLE FROM "
                                "information_schema.VIEWS WHERE TABLE_SCHEMA = 'morvane' ORDER BY 1";
    // The views are recreated in the same database, so the reference has to be taken before they
    // are dropped.
    const std::string before = server.query(compare);
    Execute(*session, {"DROP VIEW `odd ``v`, v1"});
    // The second view selects from v1, so v1 must exist first.
    for (const char* name : {"v1", "odd `v"})
        for (const auto& [view, body] : views)
            if (view == name) {
                // The body ends without a statement terminator, which the mysql client needs, so
                // one is added.
                const auto r = server.mysql(body + ";\n", "morvane");
                EXPECT_EQ(r.exitCode, 0) << body << "\n" << r.err;
            }
    EXPECT_EQ(server.query(compare), before);
    Execute(*session, {"DROP VIEW `odd ``v`, v1", "DROP TABLE tv"});
}

} // namespace
