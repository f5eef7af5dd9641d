// Firebird exceptions, generators and triggers: their RDB$ rows read from a
// throwaway Firebird 3 with isql-fb, served to the lists through the
// scripted driver API, and the composed statements run back in isql-fb,
// which must recreate the same objects. Packages, macros and events on the
// scripted API.
#include "lists/others/ExceptionEventLists.h"
#include "lists/others/PackageMacroLists.h"
#include "lists/sequences/SequenceList.h"
#include "lists/testing/ScriptedSession.h"
#include "lists/triggers/TriggerList.h"

#include "queries/VQDBQueries.h"
#include "support/FirebirdServer.h"

#include "lists/testing/FirebirdRows.h"
#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;
using morvane::testing::FirebirdServer;
using Row = ScriptedDatabaseApi::Row;

using VQDBTesting::PresetBuilder;
using VQDBTesting::FirebirdRows;

std::string Body(const std::shared_ptr<IVQDBObjectInfo>& item)
{
    Vqe::U8CString xml;
    CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
    std::string text = xml.str();
    const std::size_t open = text.find("<Body");
    if (open == std::string::npos)
        return "<no body>";
    const std::size_t start = text.find('>', open) + 1;
    text = text.substr(start, text.find("</Body>") - start);
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), c);
    return text;
}

template <class List>
std::vector<std::string> Bodies(ScriptedSession& s)
{
    auto list = std::make_shared<List>(s.session->WeakSelf());
    EXPECT_EQ(list->Load("", "", "%", true), 0) << s.LastError();
    std::vector<std::string> out;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        const int rc = list->get_Next(item);
        if (rc != 0) {
            EXPECT_EQ(rc, 100);
            return out;
        }
        out.push_back(Body(item));
    }
}

Row Fields(const std::vector<std::string>& fields)
{
    Row row;
    for (const std::string& f : fields)
        row.push_back(f.empty() ? std::nullopt : std::optional<std::string>(f));
    return row;
}

const char* const kFixture =
    "CREATE EXCEPTION ERR_QTY 'Quantity can''t be negative';\n"
    "CREATE EXCEPTION \"low exc\" 'plain';\n"
    "CREATE GENERATOR G_ID;\nSET GENERATOR G_ID TO 41;\n"
    "CREATE GENERATOR G_ZERO;\n"
    "CREATE TABLE FB_T (ID INTEGER, V VARCHAR(10));\n"
    "SET TERM ^ ;\n"
    "CREATE TRIGGER TRG_ID FOR FB_T ACTIVE BEFORE INSERT OR UPDATE POSITION 5 AS BEGIN new.ID = gen_id(G_ID, 1); END^\n"
    "CREATE TRIGGER \"after del\" FOR FB_T ACTIVE AFTER DELETE POSITION 0 AS BEGIN EXCEPTION ERR_QTY; END^\n"
    "SET TERM ; ^\nCOMMIT;\n";

struct Catalogue {
    std::vector<std::vector<std::string> > exceptions, generators, triggers;
    bool operator==(const Catalogue&) const = default;
};

Catalogue Read()
{
    Catalogue c;
    c.exceptions = FirebirdRows("SELECT TRIM(RDB$EXCEPTION_NAME) || '~|~' || RDB$MESSAGE AS R FROM RDB$EXCEPTIONS "
                        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    // The current value of each generator, asked one by one.
    for (const auto& name : FirebirdRows("SELECT TRIM(RDB$GENERATOR_NAME) AS R FROM RDB$GENERATORS WHERE "
                                 "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        for (const auto& row : FirebirdRows("SELECT '" + name[0] + "' || '~|~' || GEN_ID(\"" + name[0] +
                                    "\", 0) AS R FROM RDB$DATABASE"))
            c.generators.push_back(row);
    c.triggers = FirebirdRows("SELECT TRIM(RDB$TRIGGER_NAME) || '~|~' || TRIM(RDB$RELATION_NAME) || '~|~' || "
                      "RDB$TRIGGER_TYPE || '~|~' || RDB$TRIGGER_SEQUENCE || '~|~' || "
                      "REPLACE(CAST(RDB$TRIGGER_SOURCE AS VARCHAR(8000)), ASCII_CHAR(10), '~n~') AS R FROM "
                      "RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    return c;
}

TEST(FirebirdObjects, ComposedStatementsRecreateExceptionsGeneratorsAndTriggers)
{
    FirebirdServer& fb = FirebirdServer::instance();
    const auto made = fb.isql(kFixture);
    ASSERT_EQ(made.exitCode, 0) << made.err << made.out;
    const Catalogue before = Read();
    ASSERT_EQ(before.exceptions.size(), 2u);
    ASSERT_EQ(before.generators.size(), 2u);
    ASSERT_EQ(before.triggers.size(), 2u);

    ScriptedSession s(Version(VQDB_DB_FIREBIRD, -1, 3));
    s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet>"
        "<Queries name=\"VQDB_QUERY_EXCEPTIONLIST\"><Query><body>EXCEPTIONS</body></Query></Queries>"
        "<Queries name=\"VQDB_QUERY_SEQUENCELIST\"><Query><body>GENERATORS</body></Query></Queries>"
        "<Queries name=\"VQDB_QUERY_TRIGGERLIST\"><Query><body>TRIGGERS</body></Query></Queries>"
        "<Queries name=\"VQDB_QUERY_TRIGGERPARAMSLIST\"><Query><body>TRIGGER PARAMS '%2'</body><Parameters>"
        "<param num=\"2\" name=\"ObjectPattern\"/></Parameters></Query></Queries>"
        "</QuerySet>"));
    std::vector<Row> exceptions, generators, triggers;
    for (const auto& e : before.exceptions)
        exceptions.push_back(Fields({"", e[0] + "   ", e[1] + "  "}));
    for (const auto& g : before.generators)
        generators.push_back(Fields({"", g[0], "", "", "", "", "", "0", g[1]}));
    for (const auto& t : before.triggers) {
        triggers.push_back(Fields({"", t[0], t[4], "1"}));
        s.api->AddResult("TRIGGER PARAMS '" + t[0] + "'", {"n", "t", "type", "pos"}, {Fields({t[0], t[1], t[2], t[3]})});
    }
    s.api->AddResult("EXCEPTIONS", {"s", "n", "message"}, exceptions);
    s.api->AddResult("GENERATORS", {"s", "n", "min", "max", "inc", "cyc", "ord", "cache", "start"}, generators);
    s.api->AddResult("TRIGGERS", {"s", "n", "text", "line"}, triggers);

    const auto exceptionBodies = Bodies<CODBCExceptionList>(s);
    const auto generatorBodies = Bodies<CODBCSequenceList>(s);
    const auto triggerBodies = Bodies<CODBCTriggerList>(s);
    ASSERT_EQ(exceptionBodies.size(), 2u);
    EXPECT_EQ(exceptionBodies[0], "CREATE EXCEPTION ERR_QTY 'Quantity can''t be negative' ;");
    EXPECT_EQ(exceptionBodies[1], "CREATE EXCEPTION \"low exc\" 'plain' ;");

    std::string script = "DROP TRIGGER TRG_ID;\nDROP TRIGGER \"after del\";\nDROP EXCEPTION ERR_QTY;\n"
                         "DROP EXCEPTION \"low exc\";\nDROP GENERATOR G_ID;\nDROP GENERATOR G_ZERO;\nCOMMIT;\n";
    for (const std::string& body : exceptionBodies)
        script += body + "\n";
    for (const std::string& body : generatorBodies)
        script += body + ";\n";
    script += "COMMIT;\nSET TERM ^ ;\n";
    for (const std::string& body : triggerBodies)
        script += body + "^\n";
    script += "SET TERM ; ^\nCOMMIT;\n";
    const auto rerun = fb.isql(script);
    ASSERT_EQ(rerun.exitCode, 0) << script << "\n" << rerun.err << rerun.out;
    const Catalogue after = Read();
    EXPECT_EQ(after.exceptions, before.exceptions);
    EXPECT_EQ(after.generators, before.generators);
    EXPECT_EQ(after.triggers, before.triggers);
}

TEST(OtherLists, OraclePackagesMacrosAndEvents)
{
    ScriptedSession s(Version(VQDB_DB_ORA, -1, 19));
    s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_PACKAGELIST\"><Query withbody=\"true\"><body>PACKAGES</body></Query>"
        "</Queries></QuerySet>"));
    s.api->AddResult("PACKAGES", {"owner", "name", "text", "line"},
                     {{"HR", "PKG1", "PACKAGE PKG1 AS\n  x number;\nEND;\n", "1"},
                      {"HR", "PKG2", "package \"pkg2\"   wrapped\nabc\n", "1"},
                      {"HR", "PKG3", "PACKAGE OTHER WRAPPED", "1"}});
    auto list = std::make_shared<CODBCPackageList>(s.session->WeakSelf());
    ASSERT_EQ(list->Load("", "HR", "%", true), 0);
    std::vector<std::pair<std::string, bool> > read;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        if (list->get_Next(item) != 0)
            break;
        bool encrypted = false;
        CVQDBOptionWrapper::GetParam<bool>(item, "BodyEncrypted", encrypted);
        Vqe::U8CString xml;
        CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
        read.emplace_back(Body(item), xml.str().find("encrypted=\"Yes\"") != std::string::npos);
    }
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].first, "CREATE PACKAGE PKG1 AS\n  x number;\nEND;\n");
    EXPECT_FALSE(read[0].second);
    EXPECT_TRUE(read[1].second);
    EXPECT_FALSE(read[2].second);

    // An event on a DBMS other than InterBase, Firebird or Ingres keeps an
    // empty body.
    ScriptedSession e(Version(VQDB_DB_INFORMIX, -1, 14));
    e.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_EVENTLIST\"><Query><body>EVENTS</body></Query></Queries></QuerySet>"));
    e.api->AddResult("EVENTS", {"s", "n", "text"}, {{"informix", "ev", "text"}});
    EXPECT_EQ(Bodies<CODBCEventList>(e), std::vector<std::string>{""});
    ScriptedSession f(Version(VQDB_DB_FIREBIRD, -1, 3));
    f.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_EVENTLIST\"><Query><body>EVENTS</body></Query></Queries></QuerySet>"));
    f.api->AddResult("EVENTS", {"s", "n", "text"}, {{std::nullopt, "EV  ", ""}});
    EXPECT_EQ(Bodies<CODBCEventList>(f), std::vector<std::string>{"CREATE EVENT EV '' ;"});
}

} // namespace
