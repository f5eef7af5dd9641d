// The trigger list and its parameter list: rebuilt heads per DBMS on the
// scripted driver API, and PostgreSQL triggers recreated from their texts
// on a scratch database.
#include "lists/triggers/TriggerList.h"
#include "lists/testing/ScriptedSession.h"
#include "support/OdbcTestSources.h"

#include "queries/VQDBQueries.h"
#include "records/CatalogueRecords.h"
#include "support/DbServers.h"

#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;
using morvane::testing::PgServer;

using VQDBTesting::PresetBuilder;

// The parameter query carries schema and name in its text, so a test can script a separate answer
// for each trigger. The list query has no placeholders and reads the same whatever is asked for.
const char* const kTriggerSet =
    "<QuerySet>"
    "<Queries name=\"VQDB_QUERY_TRIGGERLIST\"><Query><body>TRIGGERS</body></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_TRIGGERPARAMSLIST\"><Query><body>TRIGGER PARAMS '%1' '%2'</body><Parameters>"
    "<param num=\"1\" name=\"SchemaPattern\"/><param num=\"2\" name=\"ObjectPattern\"/></Parameters></Query></Queries>"
    "</QuerySet>";

struct Triggers : ScriptedSession {
    explicit Triggers(DB_VERSION_INFO version) : ScriptedSession(version)
    {
        session->SetQueryBuilder(std::make_unique<PresetBuilder>(kTriggerSet));
    }
    // Keeps the items after ReadAll returns, so a test can also check their names and parameter
    // records.
    std::vector<std::shared_ptr<IVQDBObjectInfo> > items;
    std::vector<std::string> ReadAll(const char* schema, const char* table = nullptr, const char* name = "%")
    {
        auto list = std::make_shared<CODBCTriggerList>(session->WeakSelf());
        EXPECT_EQ(list->Load("", schema, name, table, true), 0) << LastError();
        std::vector<std::string> bodies;
        for (;;) {
            std::shared_ptr<IVQDBObjectInfo> item;
            const int rc = list->get_Next(item);
            if (rc != 0) {
                // 100 is ODBC's code for no more data; any other nonzero code means that the list
                // ended on an error.
                EXPECT_EQ(rc, 100);
                return bodies;
            }
            items.push_back(item);
            Vqe::U8CString xml;
            CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
            std::string text = xml.str();
            // The search for '>' starts at "<Body", which skips attributes such as the encrypted
            // mark. A '<' in the trigger text is escaped, so the first "</Body>" found is the real
            // end.
            const std::size_t start = text.find('>', text.find("<Body")) + 1;
            text = text.substr(start, text.find("</Body>") - start);
            // The ampersand comes last: "&amp;lt;" has to end as "&lt;", and decoding it first
            // would turn it into "<". Going on from at + 1 keeps a character just put in from
            // being read again.
            for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
                     {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
                for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                    text.replace(at, entity.size(), c);
            bodies.push_back(text);
        }
    }
};

TEST(TriggerList, OracleHeadsAndCallOnlyBeforeACallAction)
{
    Triggers s(Version(VQDB_DB_ORA, -1, 19));
    // Oracle rows have the description and WHEN clause ahead of the body, which moves the body to
    // column 5 and the line number to 6. The three rows cover an action that needs CALL, one that
    // starts with BEGIN and one that starts with DECLARE.
    s.api->AddResult("TRIGGERS", {"owner", "name", "description", "when", "body", "line"},
                     {{"HR", "T_CALL", "t_call BEFORE INSERT ON emp FOR EACH ROW\n", std::nullopt, "audit_proc(:new.id)\n", "1"},
                      {"HR", "T_BLOCK", "t_block AFTER UPDATE ON emp FOR EACH ROW\n", "new.sal > 0",
                       "BEGIN\n  x := 1; -- no end of a call here\nEND;\n", "1"},
                      {"HR", "T_DECL", "t_decl AFTER DELETE ON emp\n", std::nullopt,
                       "declare v number; begin null; end;", "1"}});
    const auto bodies = s.ReadAll("HR");
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0], "CREATE TRIGGER t_call BEFORE INSERT ON emp FOR EACH ROW\nCALL audit_proc(:new.id)\n");
    // The empty line before WHEN comes from two line ends: one closes the description, the other
    // is written in front of WHEN.
    EXPECT_EQ(bodies[1], "CREATE TRIGGER t_block AFTER UPDATE ON emp FOR EACH ROW\n\nWHEN (new.sal > 0)\n"
                         "BEGIN\n  x := 1; -- no end of a call here\nEND;\n");
    // The lower-case "declare" gets no CALL, as the start of the action is compared in upper case.
    EXPECT_EQ(bodies[2], "CREATE TRIGGER t_decl AFTER DELETE ON emp\ndeclare v number; begin null; end;");
}

TEST(TriggerList, PostgresHeadsFromTheParametersAndWholeStatementsKept)
{
    Triggers s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    s.api->AddResult("TRIGGERS", {"s", "n", "text", "line"},
                     {{"public", "audit_t", "EXECUTE PROCEDURE audit()", "1"},
                      {"public", "whole",
                       "CREATE TRIGGER whole AFTER DELETE ON public.items FOR EACH ROW EXECUTE FUNCTION f()", "1"}});
    // Two records for one trigger have to come out as a single "INSERT OR UPDATE". Nothing is
    // scripted for the trigger "whole", because a complete statement is kept without asking for
    // its parameters.
    s.api->AddResult("TRIGGER PARAMS 'public' 'audit_t'", {"timing", "event", "table", "orientation"},
                     {{"BEFORE", "INSERT", "items", "ROW"}, {"BEFORE", "UPDATE", "items", "ROW"}});
    const auto bodies = s.ReadAll("public");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], "CREATE TRIGGER public.audit_t BEFORE INSERT OR UPDATE ON items FOR EACH ROW EXECUTE PROCEDURE "
                         "audit()");
    EXPECT_EQ(bodies[1], "CREATE TRIGGER whole AFTER DELETE ON public.items FOR EACH ROW EXECUTE FUNCTION f()");
}

TEST(TriggerList, FirebirdHeadsFromTypeAndPosition)
{
    Triggers s(Version(VQDB_DB_FIREBIRD, -1, 3));
    s.api->AddResult("TRIGGERS", {"s", "n", "text", "line"},
                     {{std::nullopt, "TRG_ID                 ", "AS BEGIN new.ID = gen_id(G_ID, 1); END", "1"},
                      {std::nullopt, "TRG_SEVEN", "AS BEGIN END", "1"}});
    // The key holds the name with its trailing blanks, since the parameters are asked for before
    // the name is trimmed. The item and the head show it trimmed.
    s.api->AddResult("TRIGGER PARAMS '' 'TRG_ID                 '", {"n", "t", "type", "pos"}, {{"TRG_ID", "T", "17", "0"}});
    s.api->AddResult("TRIGGER PARAMS '' 'TRG_SEVEN'", {"n", "t", "type", "pos"}, {{"TRG_SEVEN", "T", "7", "3"}});
    const auto bodies = s.ReadAll("");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(s.items[0]->get_ObjectName().str(), "TRG_ID");
    EXPECT_EQ(bodies[0], "CREATE TRIGGER TRG_ID FOR T\nBEFORE INSERT OR UPDATE POSITION 0\nAS BEGIN new.ID = gen_id(G_ID, 1); END");
    // Type 7 gives no words for the head here, so the second line is just a blank and the
    // position.
    EXPECT_EQ(bodies[1], "CREATE TRIGGER TRG_SEVEN FOR T\n POSITION 3\nAS BEGIN END");
}

TEST(TriggerList, SybaseGroupsGetGoAndAseItemsCarryTheirParameters)
{
    Triggers s(Version(VQDB_DB_SYBASE, 1, 16));
    // The rows share one name and have rising line numbers, so they form one trigger in three
    // pieces. The second starts with "create trigger" in lower case and gets a "go" line before
    // it; the third starts with a blank and upper case and gets none.
    s.api->AddResult("TRIGGERS", {"s", "n", "text", "line"},
                     {{"dbo", "tr", "create trigger tr on t for insert as print 'a'", "1"},
                      {"dbo", "tr", "create trigger tr2 on t for update as print 'b'", "2"},
                      {"dbo", "tr", " CREATE TRIGGER in upper case stays", "3"}});
    s.api->AddResult("TRIGGER PARAMS 'dbo' 'tr'", {"schema", "name", "table", "letters"}, {{"dbo", "tr", "t", "IU"}});
    const auto bodies = s.ReadAll("dbo");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("print 'a'\ngo\ncreate trigger tr2"), std::string::npos) << bodies[0];
    auto trigger = std::dynamic_pointer_cast<CODBCTriggerInfo>(s.items[0]);
    ASSERT_TRUE(trigger);
    std::vector<std::shared_ptr<IVQDBTriggerParamInfo> > params;
    trigger->get_TriggerParams(params);
    ASSERT_EQ(params.size(), 1u);
    // The item hands out its records by interface, so a cast to the record class is needed to read
    // the fields.
    auto record = std::dynamic_pointer_cast<CTriggerParamInfo>(params[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_TriggerType.str(), "IU");
    EXPECT_EQ(record->m_RelationSchema.str(), "dbo");
}

TEST(TriggerList, AsaTriggerIsNamedWithItsTableAsAWholeIdentifierOnly)
{
    Triggers s(Version(VQDB_DB_SYBASE, 2, 17));
    s.api->AddResult("TRIGGERS", {"s", "n", "text", "line"},
                     {{"DBA", "TR", "create trigger TR before insert on T referencing new as TRnew -- TR_x TR", "1"}});
    // The trigger is asked for as TR on table T, and its item is then named TR_T. In the text only
    // the freestanding TR changes: TRnew and TR_x go on with an identifier character and stay.
    const auto bodies = s.ReadAll("DBA", "T", "TR");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(s.items[0]->get_ObjectName().str(), "TR_T");
    EXPECT_EQ(bodies[0], "create trigger TR_T before insert on T referencing new as TRnew -- TR_x TR_T");
}

TEST(TriggerList, PostgresTriggersRecreateOnAScratchDatabase)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    ASSERT_EQ(session->Connect(), 0);
    // The order matters: the first three statements make the schema, table and function that the
    // two triggers need, and the loop over the scratch database relies on that split. The table
    // name has an apostrophe and a blank, so both quoting and XML escaping are put to work.
    const std::vector<std::string> fixture = {
        "CREATE SCHEMA catt", "CREATE TABLE catt.\"It's t\" (a int, b text)",
        "CREATE FUNCTION catt.touch() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW.b := 'x'; RETURN NEW; END$$",
        "CREATE TRIGGER \"t one\" BEFORE INSERT OR UPDATE OF b ON catt.\"It's t\" FOR EACH ROW WHEN (NEW.a > 0) "
        "EXECUTE FUNCTION catt.touch()",
        "CREATE TRIGGER t_two AFTER DELETE ON catt.\"It's t\" FOR EACH STATEMENT EXECUTE FUNCTION catt.touch()"};
    for (const std::string& sql : fixture)
        ASSERT_EQ(session->ExecuteDirect(sql.c_str()), 0) << sql;
    VQDBObjectInfoListPtr list;
    ASSERT_EQ(session->get_Objects(VQDB_DBO_TRIGGER, "", "catt", "%", list, 1, nullptr), 0);
    std::vector<std::string> bodies;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        if (!list || list->get_Next(item) != 0)
            break;
        Vqe::U8CString xml;
        CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
        std::string text = xml.str();
        const std::size_t start = text.find('>', text.find("<Body")) + 1;
        text = text.substr(start, text.find("</Body>") - start);
        for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
            for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, entity.size(), c);
        bodies.push_back(text);
    }
    ASSERT_EQ(bodies.size(), 2u);
    PgServer& pg = PgServer::instance();
    pg.query("CREATE DATABASE catt_scratch");
    // Stops before the two trigger statements, so any trigger in the scratch database can only
    // come from the bodies that were read back.
    for (std::size_t i = 0; i < 3; ++i)
        pg.query(fixture[i], "catt_scratch");
    for (const std::string& body : bodies) {
        // The bodies end without a semicolon, so one is added for psql to run them.
        const auto r = pg.psql(body + ";\n", "catt_scratch");
        EXPECT_EQ(r.exitCode, 0) << body << "\n" << r.err;
    }
    // The server's own definitions are compared, which leaves layout differences in the bodies out
    // of account. Internal triggers are excluded, and the sort makes the order the same on both
    // sides.
    const std::string compare = "SELECT tgname || ':' || pg_get_triggerdef(t.oid) FROM pg_trigger t WHERE NOT "
                                "tgisinternal ORDER BY 1";
    EXPECT_EQ(pg.query(compare, "catt_scratch"), pg.query(compare));
    pg.query("DROP DATABASE catt_scratch");
    ASSERT_EQ(session->ExecuteDirect("DROP SCHEMA catt CASCADE"), 0);
}

} // namespace
