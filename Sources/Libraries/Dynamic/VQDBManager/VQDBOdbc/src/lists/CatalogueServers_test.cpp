// The table, procedure and function lists through the session's catalogue
// requests against real servers and drivers: a throwaway PostgreSQL 15
// (psqlODBC), a throwaway MariaDB (Connector/ODBC) and SQLite files (SQLite
// ODBC, which has only the generic query set). Routine texts read from one
// database are run with the server's own client on a scratch database and
// the recreated routines compared with the originals.
#include "lists/routines/FunctionList.h"
#include "lists/tables/TableList.h"
#include "support/RecordingLog.h"
#include "support/OdbcTestSources.h"
#include "testing/ServerTables.h"

#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "support/DbServers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using VQDBTesting::Connected;
using VQDBTesting::OdbcTestSources;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;

std::shared_ptr<CODBCDatabaseSession> Postgres() { return Connected(OdbcTestSources::instance().Postgres(), "postgres", ""); }
std::shared_ptr<CODBCDatabaseSession> MariaDb()
{
    return Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                     OdbcTestSources::kMariaDbPassword);
}

// Runs the statements in order and stops at the first that fails. ASSERT_EQ leaves only this
// helper: the test is marked as failed, but its caller goes on with the next line.
void Execute(CODBCDatabaseSession& session, const std::vector<std::string>& statements)
{
    for (const std::string& sql : statements)
        ASSERT_EQ(session.ExecuteDirect(sql.c_str()), 0) << sql;
}

// One listed object as plain values. The type is filled for items that are tables, the body and
// the trigger mark only for requests of another type than 0. Objects are ordered by name alone, so
// the overloads of a function count as equal.
struct Listed {
    std::string schema, name, type, body;
    bool triggerFunction = false;
    bool operator<(const Listed& o) const { return name < o.name; }
};

// Decodes the five named entities in one pass, so that a decoded "&" is never read again as the
// start of another entity. Character references such as "&#xD;" are left as they stand.
std::string Unescape(const std::string& text)
{
    std::string out;
    const std::pair<std::string, std::string> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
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

// The objects of one catalogue request, sorted by name.
std::vector<Listed> Request(CODBCDatabaseSession& session, int type, const char* schema, const char* pattern,
                            unsigned long flags, int expected = 0)
{
    VQDBObjectInfoListPtr list;
    const int rc = session.get_Objects(type, "", schema, pattern, list, flags, nullptr);
    // A wrong return value fails the test but does not stop the helper. Where a refusal is
    // expected, as with 300, the check passes and the empty vector is returned below.
    EXPECT_EQ(rc, expected) << "type " << type;
    std::vector<Listed> out;
    if (rc != 0 || !list)
        return out;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        // The helper takes every non-zero value as the end of the list, so an error in the middle
        // shows up only as missing objects in the comparison of the names.
        if (list->get_Next(item) != 0)
            break;
        if (!item)
            continue;
        Listed l{item->get_SchemaName().str(), item->get_ObjectName().str(), "", ""};
        if (auto table = item->cast<IVQDBTableInfo>())
            l.type = table->get_TableType().str();
        // Type 0 asks for tables in these tests, 6 for procedures and 7 for functions. Only the
        // routines have a body to read.
        if (type != 0) {
            Vqe::U8CString xml;
            CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
            const std::string text = xml.str();
            const std::size_t open = text.find("<Body");
            // Without a Body element the body stays empty.
            if (open != std::string::npos) {
                const std::size_t start = text.find('>', open) + 1;
                l.body = Unescape(text.substr(start, text.find("</Body>") - start));
            }
            CVQDBOptionWrapper::GetParam<bool>(item, "TRIGGER_FUNCTION", l.triggerFunction);
        }
        out.push_back(l);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Names(const std::vector<Listed>& listed)
{
    std::vector<std::string> names;
    for (const Listed& l : listed)
        names.push_back(l.name);
    return names;
}

// Table names that break naive quoting, escaping and pattern matching.
const std::vector<std::string> kHostileTables = {"a b", "back\\slash", "it's", "p%c", "t_1", "tx1"};

// Puts the expected names in the order in which Request sorts the listed ones, by bytes and not by
// any collation of the server, so the two vectors can be compared directly.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CatalogueServers, PostgresTablesListExactlyWithTypesAndComeFromTheCacheAgain)
{
    std::shared_ptr<CODBCDatabaseSession> session = Postgres();
    std::vector<std::string> expected = kHostileTables;
    expected.push_back("Grüße");
    Execute(*session, {"CREATE SCHEMA catl", "CREATE TABLE catl.untouched_other_schema (a int)"});
    // The second schema has a name that begins with the first one's and a table t_1 of its own. A
    // loose match of the schema would list that table too and break the exact comparison of the
    // names.
    Execute(*session, {"CREATE SCHEMA catl2", "CREATE TABLE catl2.t_1 (a int)"});
    for (const std::string& name : expected) {
        std::string quoted;
        // A quotation mark inside a quoted name is doubled; the other characters of the names, the
        // backslash and the apostrophe among them, need nothing inside the quotes.
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        Execute(*session, {"CREATE TABLE catl.\"" + quoted + "\" (a int)"});
    }
    // The dropped table must not be listed any more, and the view must not be listed as a table.
    Execute(*session, {"DROP TABLE catl.untouched_other_schema", "CREATE VIEW catl.v AS SELECT 1 AS a"});

    const std::vector<Listed> tables = Request(*session, 0, "catl", "%", 0);
    EXPECT_EQ(Names(tables), Sorted(expected));
    for (const Listed& t : tables) {
        EXPECT_EQ(t.type, "TABLE") << t.name;
        EXPECT_EQ(t.schema, "catl");
    }

    // Asked again: from the session's cache, no statement runs.
    {
        morvane::testing::RecordingLog capture{255};
        EXPECT_EQ(Names(Request(*session, 0, "catl", "%", 0)), Sorted(expected));
        EXPECT_FALSE(capture.sink().Has("Open ODBC Cursor")) << capture.sink().trace;
    }
    // One exact name (the lookup of a qualified name): t_1 alone, not tx1.
    const std::vector<Listed> exact = Request(*session, 0, "catl", "t_1", 8);
    EXPECT_EQ(Names(exact), std::vector<std::string>{"t_1"});
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].schema, "catl");

    Execute(*session, {"DROP SCHEMA catl CASCADE", "DROP SCHEMA catl2 CASCADE"});
    // The weak pointer shows whether reset() let go of the last owner. A list or a cache entry
    // that still held the session would keep it, and its connection, alive.
    std::weak_ptr<CODBCDatabaseSession> released = session;
    session.reset();
    EXPECT_TRUE(released.expired());
    // Asks the server itself whether the connection is closed. The count leaves out the backend
    // that runs this query, so 0 means that no other client of this user is left.
    EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM pg_stat_activity WHERE usename = 'postgres' AND "
                                         "backend_type = 'client backend' AND pid <> pg_backend_pid()"),
              "0");
}

TEST(CatalogueServers, MariaDbTablesListExactlyWithTypes)
{
    std::shared_ptr<CODBCDatabaseSession> session = MariaDb();
    std::vector<std::string> expected = kHostileTables;
    expected.push_back("Grüße");
    for (const std::string& name : expected) {
        std::string quoted;
        // MariaDB quotes names in backticks, so here it is the backtick that is doubled.
        for (char c : name)
            quoted += c == '`' ? std::string("``") : std::string(1, c);
        Execute(*session, {"CREATE TABLE `" + quoted + "` (a int)"});
    }
    Execute(*session, {"CREATE VIEW catv AS SELECT 1 AS a"});
    const std::vector<Listed> tables = Request(*session, 0, "morvane", "%", 0);
    EXPECT_EQ(Names(tables), Sorted(expected));
    for (const Listed& t : tables)
        EXPECT_EQ(t.type, "TABLE") << t.name;
    {
        morvane::testing::RecordingLog capture{255};
        EXPECT_EQ(Names(Request(*session, 0, "morvane", "%", 0)), Sorted(expected));
        EXPECT_FALSE(capture.sink().Has("Open ODBC Cursor"));
    }
    // These tables lie in the database morvane, which the other tests use as well, and not in a
    // schema that could be dropped whole. Each has to go by name, or a later exact list would find
    // it.
    for (const std::string& name : expected) {
        std::string quoted;
        for (char c : name)
            quoted += c == '`' ? std::string("``") : std::string(1, c);
        Execute(*session, {"DROP TABLE `" + quoted + "`"});
    }
    Execute(*session, {"DROP VIEW catv"});
}

TEST(CatalogueServers, SqliteTablesComeFromTheDriverAndRoutinesAreNotSupported)
{
    morvane::testing::TempDir folder;
    std::shared_ptr<CODBCDatabaseSession> session =
        Connected(OdbcTestSources::instance().Sqlite(folder.path() / "tables.db"), "", "");
    ASSERT_EQ(session->get_DbmsVersion()->dbmsType, 60);
    for (const std::string& name : kHostileTables) {
        std::string quoted;
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        Execute(*session, {"CREATE TABLE \"" + quoted + "\" (a int)"});
    }
    Execute(*session, {"CREATE VIEW v AS SELECT 1 AS a"});
    const std::vector<Listed> tables = Request(*session, 0, "", "%", 0);
    EXPECT_EQ(Names(tables), Sorted(kHostileTables));
    for (const Listed& t : tables)
        EXPECT_EQ(t.type, "TABLE") << t.name;
    {
        morvane::testing::RecordingLog capture{255};
        EXPECT_EQ(Names(Request(*session, 0, "", "%", 0)), Sorted(kHostileTables));
        // On SQLite the list comes from the driver's SQLTables call and not from a catalogue
        // statement, so it is this call that must be absent from the trace of the second request.
        EXPECT_FALSE(capture.sink().Has("SQLTables")) << capture.sink().trace;
    }
    // The exact names reach the driver escaped as patterns.
    EXPECT_EQ(Names(Request(*session, 0, "", "t_1", 8)), std::vector<std::string>{"t_1"});
    // As a pattern "p%c" would match every name that starts with p and ends with c. The backslash
    // in the last of these names is the hard case, since it is commonly the escape character of
    // such patterns itself.
    EXPECT_EQ(Names(Request(*session, 0, "", "p%c", 8)), std::vector<std::string>{"p%c"});
    EXPECT_EQ(Names(Request(*session, 0, "", "it's", 8)), std::vector<std::string>{"it's"});
    EXPECT_EQ(Names(Request(*session, 0, "", "back\\slash", 8)), std::vector<std::string>{"back\\slash"});

    // No routines on SQLite: not supported, and the session goes on.
    Request(*session, 6, "", "%", 1, 300);
    Request(*session, 7, "", "%", 1, 300);
    EXPECT_EQ(Names(Request(*session, 0, "", "tx1", 8)), std::vector<std::string>{"tx1"});
}

// pg_get_functiondef of every routine of a schema, by signature.
std::map<std::string, std::string> RoutineDefinitions(const std::string& database, const std::string& schema)
{
    // The definitions contain line breaks, so lines cannot part the rows. Each row is the
    // signature, the character 0x01, the definition and the character 0x02. The signature includes
    // the argument types, which gives overloaded functions different keys in the map.
    const std::string text = PgServer::instance().query(
        "SELECT p.oid::regprocedure::text || E'\\x01' || pg_get_functiondef(p.oid) || E'\\x02' FROM pg_proc p "
        "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = '" +
            schema + "' ORDER BY 1",
        database);
    std::map<std::string, std::string> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t mid = text.find('\x01', at);
        if (mid == std::string::npos)
            break;
        const std::size_t end = text.find('\x02', mid);
        std::string key = text.substr(at, mid - at);
        // From the second row on, the line break that the client puts between rows stands before
        // the signature and would become part of the key.
        key.erase(0, key.find_first_not_of("\n"));
        out[key] = text.substr(mid + 1, end - mid - 1);
        at = end + 1;
    }
    return out;
}

TEST(CatalogueServers, PostgresRoutineTextsRecreateTheRoutinesOnAScratchDatabase)
{
    std::shared_ptr<CODBCDatabaseSession> session = Postgres();
    // The routines are chosen for what a wrong text would break: two functions of one name, a "$"
    // inside a dollar-quoted body, an apostrophe in a name, a default value, characters beyond
    // ASCII in a comment followed by a line break, a trigger function and a procedure.
    Execute(*session,
        {"CREATE SCHEMA catf", "CREATE TABLE catf.t (a int)",
         "CREATE FUNCTION catf.f(x integer) RETURNS integer LANGUAGE sql AS 'select x + 1'",
         "CREATE FUNCTION catf.f(x text) RETURNS text LANGUAGE sql AS $$select x || '$'$$",
         "CREATE FUNCTION catf.\"it's fn\"(a integer DEFAULT 5) RETURNS integer LANGUAGE plpgsql AS $$"
         "BEGIN RETURN a * 2; -- é€\nEND$$",
         "CREATE FUNCTION catf.trg() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW.a := 1; RETURN NEW; END$$",
         "CREATE TRIGGER t_set BEFORE INSERT ON catf.t FOR EACH ROW EXECUTE FUNCTION catf.trg()",
         "CREATE PROCEDURE catf.p(INOUT x integer) LANGUAGE plpgsql AS $$BEGIN x := x + 1; END$$"});

    const std::vector<Listed> functions = Request(*session, 7, "catf", "%", 1);
    // Each overload is an item of its own.
    ASSERT_EQ(Names(functions), (std::vector<std::string>{"f", "f", "it's fn", "trg"}));
    EXPECT_NE(functions[0].body.find("catf.f(x integer)"), std::string::npos) << functions[0].body;
    EXPECT_NE(functions[1].body.find("catf.f(x text)"), std::string::npos) << functions[1].body;
    EXPECT_FALSE(functions[0].triggerFunction);
    EXPECT_FALSE(functions[1].triggerFunction);
    EXPECT_FALSE(functions[2].triggerFunction);
    EXPECT_TRUE(functions[3].triggerFunction);
    const std::vector<Listed> procedures = Request(*session, 6, "catf", "%", 1);
    ASSERT_EQ(Names(procedures), std::vector<std::string>{"p"});

    PgServer& pg = PgServer::instance();
    pg.query("CREATE DATABASE catf_scratch");
    // The listed texts name their routines with the schema, so it has to exist before they run. No
    // routine is created here, so whatever the scratch database holds later comes from the listed
    // texts.
    pg.query("CREATE SCHEMA catf; CREATE TABLE catf.t (a int)", "catf_scratch");
    for (const std::vector<Listed>* kind : {&functions, &procedures})
        for (const Listed& routine : *kind) {
            // The listed text is run without changes except for the semicolon that ends the
            // statement for the client.
            const auto r = pg.psql(routine.body + ";\n", "catf_scratch");
            EXPECT_EQ(r.exitCode, 0) << routine.name << ":\n" << routine.body << "\n" << r.err;
        }
    const auto original = RoutineDefinitions("postgres", "catf");
    // Five are the two functions f, "it's fn", trg and p. The count comes first so that the
    // comparison below cannot succeed on two empty maps.
    EXPECT_EQ(original.size(), 5u);
    EXPECT_EQ(RoutineDefinitions("catf_scratch", "catf"), original);

    // Listed again without bodies: the item's document has no body, and
    // reading it reads the body back from the catalogue.
    const std::vector<Listed> names = Request(*session, 7, "catf", "f", 0x10);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].body, functions[0].body);
    EXPECT_EQ(names[1].body, functions[1].body);
    Execute(*session, {"DROP SCHEMA catf CASCADE"});
    pg.query("DROP DATABASE catf_scratch");
}

TEST(CatalogueServers, MariaDbRoutineTextsAreWholeDefinitions)
{
    // A routine's text is the whole CREATE of its kind, never the bare body:
    // a body of one DELETE converted as it stands would run on the target.
    std::shared_ptr<CODBCDatabaseSession> session = MariaDb();
    // The drops come first because the routines live in the shared database: one left behind by an
    // interrupted run would make its CREATE fail. The first procedure puts the difficult parts
    // together: a definer, a quote in its name, a backtick in a parameter name, and both kinds of
    // quotes in its comment.
    Execute(*session, {"DROP PROCEDURE IF EXISTS `it's p`", "DROP PROCEDURE IF EXISTS p_purge", "DROP FUNCTION IF EXISTS f_two",
                       "CREATE DEFINER = CURRENT_USER PROCEDURE `it's p`(IN a INT, OUT b VARCHAR(20), INOUT `c``x` "
                       "DECIMAL(10,2)) COMMENT 'it''s \"here\"' SQL SECURITY INVOKER BEGIN SET b = CONCAT('x''\"', a); END",
                       "CREATE PROCEDURE p_purge() DELETE FROM nowhere",
                       "CREATE FUNCTION f_two(a INT, `b b` TEXT) RETURNS VARCHAR(20) DETERMINISTIC NO SQL "
                       "RETURN CONCAT('é€', a * 2)"});
    const std::vector<Listed> procedures = Request(*session, 6, "morvane", "%", 1);
    const std::vector<Listed> functions = Request(*session, 7, "morvane", "%", 1);
    ASSERT_EQ(Names(procedures), (std::vector<std::string>{"it's p", "p_purge"}));
    ASSERT_EQ(Names(functions), std::vector<std::string>{"f_two"});
    // rfind with position 0 can match only at the very start of the text, so this checks a prefix;
    // 0 is a match and npos is not.
    EXPECT_EQ(procedures[1].body.rfind("CREATE PROCEDURE `p_purge`()", 0), 0u) << procedures[1].body;
    // As SHOW CREATE FUNCTION gives it, its characters with it.
    EXPECT_EQ(functions[0].body.rfind("CREATE FUNCTION `f_two`(a INT, `b b` TEXT) RETURNS varchar(20)", 0), 0u)
        << functions[0].body;
    EXPECT_NE(functions[0].body.find("RETURN CONCAT('é€', a * 2)"), std::string::npos) << functions[0].body;
    // The definer stays behind: the target's accounts are not the source's.
    for (const Listed& routine : procedures) {
        EXPECT_EQ(routine.body.rfind("CREATE PROCEDURE `", 0), 0u) << routine.body;
        EXPECT_EQ(routine.body.find("DEFINER="), std::string::npos) << routine.body;
    }

    // Each text alone recreates its routine elsewhere: the catalogue holds
    // the copy as it holds the original, parameters and clauses alike.
    MariaDbServer& server = MariaDbServer::instance();
    server.query("CREATE DATABASE IF NOT EXISTS catm_scratch CHARACTER SET utf8mb4");
    for (const std::vector<Listed>* list : {&procedures, &functions})
        for (const Listed& routine : *list) {
            // The body of a routine may contain semicolons, as the one between BEGIN and END does.
            // The client would cut the statement at the first of them, so the delimiter is changed
            // to "//" around the text.
            auto r = server.mysql("DELIMITER //\n" + routine.body + "//\nDELIMITER ;\n", "catm_scratch");
            EXPECT_EQ(r.exitCode, 0) << r.err << "\n" << routine.body;
        }
    // Describes the routines of a database in two lines, one for the routines with their clauses
    // and one for their parameters. Both are put in a fixed order and neither contains the
    // database's name, so the texts of two databases can be compared as they are.
    const auto described = [&](const char* database) {
        const std::string in = std::string(" = '") + database + "'";
        return server.query("SELECT GROUP_CONCAT(CONCAT_WS('|', ROUTINE_TYPE, ROUTINE_NAME, DTD_IDENTIFIER, "
                            "ROUTINE_DEFINITION, IS_DETERMINISTIC, SQL_DATA_ACCESS, SECURITY_TYPE, ROUTINE_COMMENT) "
                            "ORDER BY ROUTINE_NAME SEPARATOR '/') FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA" +
                            in) +
               "\n" +
               server.query("SELECT GROUP_CONCAT(CONCAT_WS('|', SPECIFIC_NAME, ORDINAL_POSITION, PARAMETER_MODE, "
                            "PARAMETER_NAME, DTD_IDENTIFIER) ORDER BY SPECIFIC_NAME, ORDINAL_POSITION SEPARATOR '/') "
                            "FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA" +
                            in);
    };
    const std::string original = described("morvane");
    // These two checks come before the comparison and make sure that the description really holds
    // the difficult parts: the parameter written as c``x is stored as c`x, and the comment has its
    // single and double quotes. Two descriptions that both lacked them would otherwise be equal.
    EXPECT_NE(original.find("INOUT|c`x|decimal(10,2)"), std::string::npos) << original;
    EXPECT_NE(original.find("INVOKER|it's \"here\""), std::string::npos) << original;
    EXPECT_EQ(described("catm_scratch"), original);
    server.query("DROP DATABASE catm_scratch");
    Execute(*session, {"DROP PROCEDURE `it's p`", "DROP PROCEDURE p_purge", "DROP FUNCTION f_two"});
}

} // namespace
