// MariaDB triggers through the session's catalogue request: the set's
// trigger text is the whole statement, built by its query from the
// trigger's columns with the names quoted, and it recreates the trigger.
#include "lists/triggers/TriggerList.h"
#include "support/OdbcTestSources.h"

#include "records/CatalogueRecords.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using VQDBTesting::OdbcTestSources;
using morvane::testing::MariaDbServer;

// A round trip: list the triggers, drop them, replay the listed texts through the command-line
// client and compare the server's catalogue before and after.
TEST(TriggerServers, MariaDbTriggersRecreateFromTheirTexts)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().MariaDb().c_str());
    session->set_UserName(OdbcTestSources::kMariaDbUser);
    session->set_Password(OdbcTestSources::kMariaDbPassword);
    ASSERT_EQ(session->Connect(), 0);
    // The names are chosen to break careless quoting: the table is called trg `t, one trigger name
    // holds an apostrophe, and its body has an escaped apostrophe inside a string. Dropping a
    // leftover table first also removes its triggers, so the creates can be repeated.
    for (const char* sql : {"DROP TABLE IF EXISTS `trg ``t`", "CREATE TABLE `trg ``t` (a INT, b VARCHAR(20))",
                            "CREATE TRIGGER `it's trg` BEFORE INSERT ON `trg ``t` FOR EACH ROW SET NEW.b = "
                            "CONCAT('x''', NEW.a)",
                            "CREATE TRIGGER t_del AFTER DELETE ON `trg ``t` FOR EACH ROW BEGIN DECLARE n INT; SET n = "
                            "OLD.a; END"})
        ASSERT_EQ(session->ExecuteDirect(sql), 0) << sql;
    VQDBObjectInfoListPtr list;
    ASSERT_EQ(session->get_Objects(VQDB_DBO_TRIGGER, "", "morvane", "%", list, 1, nullptr), 0);
    std::vector<std::string> bodies;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        // A null list ends the loop like the end of the data, so the count check below reports it.
        if (!list || list->get_Next(item) != 0)
            break;
        Vqe::U8CString xml;
        CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
        std::string text = xml.str();
        // The search goes to the tag's closing bracket rather than assuming a bare tag, so
        // attributes on Body do not end up in the text.
        const std::size_t start = text.find('>', text.find("<Body")) + 1;
        text = text.substr(start, text.find("</Body>") - start);
        // The ampersand entity must come last: &amp;lt; stands for the text &lt; and would become
        // < if ampersands were decoded first. Searching on from at + 1 keeps a character just
        // written from being read again as the start of an entity.
        for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
            for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, entity.size(), c);
        bodies.push_back(text);
    }
    ASSERT_EQ(bodies.size(), 2u);
    MariaDbServer& server = MariaDbServer::instance();
    // The sort makes the two results comparable as plain strings, whatever order the triggers are
    // recreated in.
    const std::string compare = "SELECT TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, EVENT_OBJECT_TABLE, "
                                "ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'morvane' "
                                "ORDER BY 1";
    const std::string before = server.query(compare);
    ASSERT_EQ(session->ExecuteDirect("DROP TRIGGER `it's trg`"), 0);
    ASSERT_EQ(session->ExecuteDirect("DROP TRIGGER t_del"), 0);
    // The body of t_del contains semicolons, at which the client would cut the statement. With //
    // as delimiter each body is sent whole.
    std::string script = "DELIMITER //\n";
    for (const std::string& body : bodies)
        script += body + "//\n";
    script += "DELIMITER ;\n";
    const auto r = server.mysql(script, "morvane");
    EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.err;
    EXPECT_EQ(server.query(compare), before);
    ASSERT_EQ(session->ExecuteDirect("DROP TABLE `trg ``t`"), 0);
}

} // namespace

namespace {

// The PostgreSQL parameter records of a trigger: one per event, each with
// the trigger's timing, table and orientation.
TEST(TriggerServers, PostgresTriggerParametersOnePerEvent)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    ASSERT_EQ(session->Connect(), 0);
    // One trigger fires on two events, which is what makes the catalogue return two rows for it.
    // The apostrophe in the table name and the blank in the trigger name check that both pass
    // through the query intact.
    for (const char* sql : {"CREATE SCHEMA catp", "CREATE TABLE catp.\"it's\" (a int)",
                            "CREATE FUNCTION catp.f() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$",
                            "CREATE TRIGGER \"t one\" BEFORE INSERT OR UPDATE ON catp.\"it's\" FOR EACH ROW EXECUTE "
                            "FUNCTION catp.f()"})
        ASSERT_EQ(session->ExecuteDirect(sql), 0) << sql;
    // The list gets only a weak reference, so the local session must stay alive while params is in
    // use.
    auto params = std::make_shared<CODBCTriggerParamsList>(session->WeakSelf());
    ASSERT_EQ(params->Load("catp", "t one"), 0);
    std::vector<std::string> records;
    for (;;) {
        std::shared_ptr<IVQDBObject> object;
        // Any nonzero result stops the loop, an error as well as the end; a read cut short shows
        // up in the comparison of the records.
        if (params->get_Next(object) != 0)
            break;
        auto record = std::dynamic_pointer_cast<CTriggerParamInfo>(object);
        ASSERT_TRUE(record);
        records.push_back(record->m_ConditionTiming.str() + " " + record->m_EventManipulation.str() + " " +
                          record->m_EventObjectTable.str() + " " + record->m_ActionOrientation.str());
    }
    // The comparison covers the order too: INSERT before UPDATE.
    EXPECT_EQ(records, (std::vector<std::string>{"BEFORE INSERT it's ROW", "BEFORE UPDATE it's ROW"}));
    ASSERT_EQ(session->ExecuteDirect("DROP SCHEMA catp CASCADE"), 0);
}

} // namespace

namespace {

// PostgreSQL names a trigger per table: one name on two tables (and on a
// table of another schema) is three triggers, read with their bodies and
// without, each with its own table and its own one-statement text.
TEST(TriggerServers, PostgresTriggersOfOneNameOnTwoTablesAreTwoObjects)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    ASSERT_EQ(session->Connect(), 0);
    for (const char* sql : {"CREATE SCHEMA same", "CREATE SCHEMA other", "CREATE TABLE same.\"a'b\" (x int)",
                            "CREATE TABLE same.plain (x int)", "CREATE TABLE other.plain (x int)",
                            "CREATE FUNCTION same.f() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$",
                            "CREATE TRIGGER \"to'uch\" BEFORE INSERT ON same.\"a'b\" FOR EACH ROW EXECUTE FUNCTION same.f()",
                            "CREATE TRIGGER \"to'uch\" AFTER UPDATE ON same.plain FOR EACH ROW EXECUTE FUNCTION same.f()",
                            "CREATE TRIGGER \"to'uch\" AFTER DELETE ON other.plain FOR EACH ROW EXECUTE FUNCTION same.f()"})
        ASSERT_EQ(session->ExecuteDirect(sql), 0) << sql;
    // Pairs the flags given to get_Objects with whether body texts are expected, so one loop
    // checks both ways of reading.
    struct Case {
        unsigned long flags;
        bool bodies;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        VQDBObjectInfoListPtr list;
        // The run without bodies also uses a narrower name pattern, so matching by prefix is
        // exercised along with matching everything.
        ASSERT_EQ(session->get_Objects(VQDB_DBO_TRIGGER, "", "same", c.bodies ? "%" : "to%", list, c.flags, nullptr), 0);
        std::vector<std::string> found;
        for (;;) {
            std::shared_ptr<IVQDBObjectInfo> item;
            if (!list || list->get_Next(item) != 0)
                break;
            Vqe::U8CString table, xml;
            CVQDBOptionWrapper::GetParam(item, "TRIGGER_TABLE", table);
            CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
            std::string line = item->get_SchemaName().str() + "|" + item->get_ObjectName().str() + "|" + table.str();
            if (c.bodies) {
                const std::string text = xml.str();
                const std::size_t start = text.find('>', text.find("<Body")) + 1;
                line += "|" + text.substr(start, text.find("</Body>") - start);
            }
            found.push_back(line);
        }
        // Two entries and not three: the listing asks for schema same, so the trigger on
        // other.plain must stay out although it has the same name.
        std::vector<std::string> expected = {"same|to'uch|a'b", "same|to'uch|plain"};
        if (c.bodies) {
            // The text is compared in its XML-escaped form here. Names that need quoting appear in
            // escaped double quotes, while same.plain below stays bare.
            expected[0] += "|CREATE TRIGGER &quot;to&apos;uch&quot; BEFORE INSERT ON same.&quot;a&apos;b&quot; FOR EACH ROW EXECUTE "
                           "FUNCTION same.f()";
            expected[1] += "|CREATE TRIGGER &quot;to&apos;uch&quot; AFTER UPDATE ON same.plain FOR EACH ROW EXECUTE FUNCTION "
                           "same.f()";
        }
        EXPECT_EQ(found, expected) << (c.bodies ? "with bodies" : "without bodies");
    }
    // The trigger on other.plain uses same.f(), so CASCADE is needed to remove it along with the
    // function before the second schema goes.
    ASSERT_EQ(session->ExecuteDirect("DROP SCHEMA same CASCADE"), 0);
    ASSERT_EQ(session->ExecuteDirect("DROP SCHEMA other CASCADE"), 0);
}

} // namespace
