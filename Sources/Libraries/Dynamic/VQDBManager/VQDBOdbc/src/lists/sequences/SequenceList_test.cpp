// The sequence list: statements composed per DBMS on the scripted driver
// API, each sequence's restart value kept with it, and PostgreSQL
// sequences recreated from their statements on a scratch database.
#include "lists/sequences/SequenceList.h"
#include "lists/testing/ScriptedSession.h"
#include "support/OdbcTestSources.h"

#include "queries/VQDBQueries.h"
#include "support/DbServers.h"

#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;
using morvane::testing::PgServer;

using VQDBTesting::PresetBuilder;

struct Sequence {
    std::string name, body, restart;
};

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

std::vector<Sequence> Read(CODBCSequenceList& list)
{
    std::vector<Sequence> out;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        const int rc = list.get_Next(item);
        if (rc != 0) {
            EXPECT_EQ(rc, 100);
            return out;
        }
        Vqe::U8CString restart;
        CVQDBOptionWrapper::GetParam(item, "RESTART_OPTION", restart);
        out.push_back({item->get_ObjectName().str(), Body(item), restart.str()});
    }
}

std::vector<Sequence> Scripted(DB_VERSION_INFO version, std::vector<ScriptedDatabaseApi::Row> rows)
{
    ScriptedSession s(version);
    s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_SEQUENCELIST\"><Query><body>SEQUENCES</body></Query></Queries>"
        "</QuerySet>"));
    s.api->AddResult("SEQUENCES", {"s", "n", "min", "max", "inc", "cycle", "order", "cache", "start", "restart"},
                     std::move(rows));
    auto list = std::make_shared<CODBCSequenceList>(s.session->WeakSelf());
    EXPECT_EQ(list->Load("", "", "%", true), 0) << s.LastError();
    return Read(*list);
}

TEST(SequenceList, StatementsPerDbms)
{
    auto oracle = Scripted(Version(VQDB_DB_ORA, -1, 19),
                           {{"HR", "EMP_SEQ", "NOMINVALUE", "NOMAXVALUE", "1", "N", "N", "20", "21"},
                            {"HR", "NC", "MINVALUE 1", "MAXVALUE 9", "1", "Y", "Y", "0", "1"}});
    ASSERT_EQ(oracle.size(), 2u);
    EXPECT_EQ(oracle[0].body,
              "CREATE SEQUENCE HR.EMP_SEQ INCREMENT BY 1 START WITH 21 NOMAXVALUE NOMINVALUE NOCYCLE CACHE 20 NOORDER ;");
    EXPECT_EQ(oracle[1].body, "CREATE SEQUENCE HR.NC INCREMENT BY 1 START WITH 1 MAXVALUE 9 MINVALUE 1 CYCLE NOCACHE  ORDER ;");

    auto db2 = Scripted(Version(VQDB_DB_DB2, 0, 11), {{"S", "ONE", "1", "9", "1", "N", "N", "1", "1"},
                                                       {"S", "ZERO", "1", "9", "1", "Y", "Y", "0", "1"}});
    ASSERT_EQ(db2.size(), 2u);
    EXPECT_EQ(db2[0].body, "CREATE SEQUENCE S.ONE INCREMENT BY 1 START WITH 1 MAXVALUE 9 MINVALUE 1 NO CYCLE NO CACHE  NO ORDER ");
    EXPECT_EQ(db2[1].body, "CREATE SEQUENCE S.ZERO INCREMENT BY 1 START WITH 1 MAXVALUE 9 MINVALUE 1 CYCLE CACHE 0 ORDER ");

    auto firebird = Scripted(Version(VQDB_DB_FIREBIRD, -1, 3),
                             {{std::nullopt, "G1                ", "", "", "", "", "", "0", std::nullopt},
                              {std::nullopt, "G100", "", "", "", "", "", "0", "100"},
                              {std::nullopt, "low gen", "", "", "", "", "", "0", "1"}});
    ASSERT_EQ(firebird.size(), 3u);
    EXPECT_EQ(firebird[0].name, "G1");
    EXPECT_EQ(firebird[1].body, "CREATE GENERATOR G100 START WITH 100");
    EXPECT_EQ(firebird[2].body, "CREATE GENERATOR \"low gen\"");
}

TEST(SequenceList, EachInformixSequenceKeepsItsOwnRestartValue)
{
    auto informix = Scripted(Version(VQDB_DB_INFORMIX, -1, 14),
                             {{"", "a", "1", "9", "1", "1", "0", "0", "1", std::nullopt},
                              {"", "b", "1", "9", "1", "0", "0", "10", "5", "7"},
                              {"", "c", "1", "9", "1", "Y", "0", "0", "1", ""}});
    ASSERT_EQ(informix.size(), 3u);
    EXPECT_EQ(informix[0].body, "CREATE SEQUENCE a INCREMENT BY 1 START WITH 1 MAXVALUE 9 MINVALUE 1 NOCACHE  CYCLE NOORDER");
    EXPECT_EQ(informix[0].restart, "");
    EXPECT_EQ(informix[1].restart, "7");
    EXPECT_EQ(informix[2].restart, "");
    EXPECT_NE(informix[2].body.find("NOCYCLE"), std::string::npos);
}

TEST(SequenceList, PostgresSequencesRecreateWithTheirNextValue)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    ASSERT_EQ(session->Connect(), 0);
    for (const char* sql :
         {"CREATE SCHEMA cats", "CREATE SEQUENCE cats.plain",
          "CREATE SEQUENCE cats.\"Odd seq\" INCREMENT BY -2 MINVALUE -100 MAXVALUE 50 START WITH 40 "
          "CACHE 3 CYCLE",
          "CREATE SEQUENCE cats.used START WITH 10", "SELECT nextval('cats.used')", "SELECT nextval('cats.used')",
          // setval(..., false): the value set is the next one.
          "CREATE SEQUENCE cats.reset START WITH 5", "SELECT setval('cats.reset', 9, false)",
          // A comment is carried as a COMMENT ON after
          // the sequence, as hostile as a comment gets.
          "COMMENT ON SEQUENCE cats.\"Odd seq\" IS E'it''s \\\\ \"q\" */ -- \xF0\x9F\x98\x80\\nline 2\\r\\n'"})
        ASSERT_EQ(session->ExecuteDirect(sql), 0) << sql;
    VQDBObjectInfoListPtr list;
    ASSERT_EQ(session->get_Objects(VQDB_DBO_SEQUENCE, "", "cats", "%", list, 1, nullptr), 0);
    std::vector<std::string> bodies;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        if (!list || list->get_Next(item) != 0)
            break;
        if (item)
            bodies.push_back(Body(item));
    }
    ASSERT_EQ(bodies.size(), 4u);
    PgServer& pg = PgServer::instance();
    pg.query("CREATE DATABASE cats_scratch");
    pg.query("CREATE SCHEMA cats", "cats_scratch");
    for (const std::string& body : bodies) {
        const auto r = pg.psql(body + ";\n", "cats_scratch");
        EXPECT_EQ(r.exitCode, 0) << body << "\n" << r.err;
    }
    const std::string attributes = "SELECT sequencename, min_value, max_value, increment_by, cycle, cache_size FROM "
                                   "pg_sequences WHERE schemaname = 'cats' ORDER BY 1";
    EXPECT_EQ(pg.query(attributes, "cats_scratch"), pg.query(attributes));
    const std::string comments = "SELECT string_agg(c.relname || ':' || coalesce(encode(convert_to("
                                 "obj_description(c.oid, 'pg_class'), 'UTF8'), 'hex'), '-'), ',' ORDER BY c.relname)"
                                 " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE n.nspname = 'cats' AND c.relkind = 'S'";
    EXPECT_EQ(pg.query(comments, "cats_scratch"), pg.query(comments));
    EXPECT_NE(pg.query(comments).find("Odd seq:69742773"), std::string::npos) << pg.query(comments);
    const std::string next =
        "SELECT nextval('cats.plain'), nextval('cats.\"Odd seq\"'), nextval('cats.used'), nextval('cats.reset')";
    EXPECT_EQ(pg.query(next, "cats_scratch"), pg.query(next));
    pg.query("DROP DATABASE cats_scratch");
    ASSERT_EQ(session->ExecuteDirect("DROP SCHEMA cats CASCADE"), 0);
}

// A sequence that numbers one serial or identity column and nothing else
// is carried by that column; one that a second column's default also calls,
// or that no column owns, stands on its own.
TEST(SequenceList, PostgresSequencesOfOneColumnAreCarriedByIt)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    ASSERT_EQ(session->Connect(), 0);
    for (const char* sql : {"CREATE SCHEMA carried", "CREATE TABLE carried.serials (id serial, \"we'ird.\"\"c\" bigserial)",
                            "CREATE TABLE carried.ident (id int GENERATED ALWAYS AS IDENTITY)",
                            "CREATE TABLE carried.shared (id serial)",
                            "CREATE TABLE carried.other (n int DEFAULT nextval('carried.shared_id_seq'))",
                            "CREATE SEQUENCE carried.free", "CREATE SEQUENCE carried.owned OWNED BY carried.ident.id"})
        ASSERT_EQ(session->ExecuteDirect(sql), 0) << sql;
    VQDBObjectInfoListPtr list;
    ASSERT_EQ(session->get_Objects(VQDB_DBO_SEQUENCE, "", "carried", "%", list, 1, nullptr), 0);
    std::map<std::string, std::string> carriers;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        if (!list || list->get_Next(item) != 0)
            break;
        Vqe::U8CString carrier;
        CVQDBOptionWrapper::GetParam(item, "CarriedBy", carrier);
        carriers[item->get_ObjectName().str()] = carrier.str();
    }
    const std::map<std::string, std::string> expected = {
        {"free", ""},
        {"ident_id_seq", "carried.ident.id"},
        // OWNED BY alone numbers no column: a column default or identity does.
        {"owned", ""},
        {"serials_id_seq", "carried.serials.id"},
        {"serials_we'ird.\"c_seq", "carried.serials.we'ird.\"c"},
        {"shared_id_seq", ""},
    };
    EXPECT_EQ(carriers, expected);
    ASSERT_EQ(session->ExecuteDirect("DROP SCHEMA carried CASCADE"), 0);
}

} // namespace
