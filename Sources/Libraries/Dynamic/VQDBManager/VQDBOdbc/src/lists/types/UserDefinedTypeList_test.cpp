// The user-defined type list on the scripted driver API: the statement of
// each DBMS composed from its catalogue rows.
#include "lists/types/UserDefinedTypeList.h"
#include "lists/testing/ScriptedSession.h"

#include "queries/VQDBQueries.h"
#include "support/DbServers.h"
#include "support/OdbcTestSources.h"

#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;

using VQDBTesting::PresetBuilder;

// Runs the user-defined type list over scripted catalogue rows for several DBMSs, and once over a
// live PostgreSQL server, checking the exact CREATE or sp_addtype text it composes. This helper
// serves the scripted tests: the preset query set makes the list's query text the single word
// TYPES, and the scripted result is registered under that same word, so the two must stay equal.
// The list is then read item by item until 100, the end of the data. Rows reach the list by
// position, so each test's column order has to suit the version it passes in.
std::vector<std::string> Statements(DB_VERSION_INFO version, std::vector<std::string> columns,
                                    std::vector<ScriptedDatabaseApi::Row> rows)
{
    ScriptedSession s(version);
    s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_USERDEFINEDTYPESLIST\"><Query><body>TYPES</body></Query></Queries>"
        "</QuerySet>"));
    s.api->AddResult("TYPES", std::move(columns), std::move(rows));
    auto list = std::make_shared<CODBCUserDefinedTypeList>(s.session->WeakSelf());
    EXPECT_EQ(list->Load("", "", "%", true), 0) << s.LastError();
    std::vector<std::string> out;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        const int rc = list->get_Next(item);
        // Anything but 0 ends the loop, and only 100 is accepted as the end, so a failed fetch is
        // reported and not taken for a short list.
        if (rc != 0) {
            EXPECT_EQ(rc, 100);
            return out;
        }
        Vqe::U8CString xml;
        CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
        std::string text = xml.str();
        // The search for '>' starts at the Body tag, so attributes of that tag are skipped and the
        // text begins right after it.
        const std::size_t start = text.find('>', text.find("<Body")) + 1;
        text = text.substr(start, text.find("</Body>") - start);
        // The ampersand entity is decoded last: "&amp;lt;" has to become "&lt;" and not go on to
        // "<". Searching on from at + 1 keeps a character just written from being decoded again.
        for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
            for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, entity.size(), c);
        out.push_back(text);
    }
}

TEST(UserDefinedTypeList, SqlServerAliasAndTableTypes)
{
    // Four rows give two statements. The row without a column name is an alias type, and the three
    // t_rows rows fold into one table type. Width -1 becomes varchar(max), the width and scale of
    // datetime are dropped, and the padded " 0 " still reads as NOT NULL.
    const auto types = Statements(Version(VQDB_DB_MSSQL, -1, 15), {"s", "n", "base", "width", "scale", "col", "x", "nullable"},
                                  {{"dbo", "long_text", "varchar", "-1", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                                   {"dbo", "t_rows", "int", std::nullopt, std::nullopt, "id", std::nullopt, "1"},
                                   {"dbo", "t_rows", "nvarchar", "50", std::nullopt, "select", std::nullopt, " 0 "},
                                   {"dbo", "t_rows", "datetime", "8", "3", "at", std::nullopt, "1"}});
    // The count is asserted because the lines below index both elements.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0], "execute sp_addtype long_text, \"varchar(max)\"");
    EXPECT_EQ(types[1], "CREATE TYPE dbo.t_rows AS TABLE\n(\nid int NULL,\n[select] nvarchar(50) NOT NULL,\nat datetime NULL\n)");
}

TEST(UserDefinedTypeList, SybaseDomainsAndDefaults)
{
    // The width 4 of integer is not written, the nulls value N gives NOT NULL, and the check text
    // is appended as it stands.
    EXPECT_EQ(Statements(Version(VQDB_DB_SYBASE, 2, 17), {"s", "n", "base", "width", "scale", "def", "nulls", "check"},
                         {{"DBA", "qty", "integer", "4", std::nullopt, "0", "N", "check (@qty >= 0)"}}),
              std::vector<std::string>{"CREATE DOMAIN qty integer NOT NULL DEFAULT 0 check (@qty >= 0)"});
    // With these version numbers the same DBMS yields procedure calls, and the default is bound by
    // name in a second statement after GO.
    EXPECT_EQ(Statements(Version(VQDB_DB_SYBASE, 1, 16), {"s", "n", "base", "width", "scale", "def"},
                         {{"dbo", "code", "char", "3", std::nullopt, "code_def"}}),
              std::vector<std::string>{"execute sp_addtype code, \"char(3)\" GO\nexecute sp_bindefault \"code_def\", \"code\""});
}

TEST(UserDefinedTypeList, PostgresDomainsAndCompositeTypes)
{
    // A null attribute marks a domain; rows with attributes and a shared name become one composite
    // type. Only "B" is quoted, since PostgreSQL folds unquoted names to lower case. The
    // comparison is exact, down to the two spaces after AS. The expected vector stands in
    // parentheses because the macro would split its arguments at the comma between the strings.
    EXPECT_EQ(Statements(Version(VQDB_DB_POSTGRESQL, -1, 15), {"s", "n", "attribute", "type", "length", "scale"},
                         {{"public", "pos_int", std::nullopt, "int4", std::nullopt, std::nullopt},
                          {"public", "pair", "a", "int4", std::nullopt, std::nullopt},
                          {"public", "pair", "B", "text", std::nullopt, std::nullopt}}),
              (std::vector<std::string>{"CREATE DOMAIN public.pos_int AS  int4",
                                        "CREATE TYPE public.pair AS \n(\na int4,\n\"B\" text\n)"}));
}

TEST(UserDefinedTypeList, Db2ArraysAndStructuredTypes)
{
    // INTS has no attribute, so its source type and array size 100 make INTEGER array[100]. ADDR
    // collects its two attribute rows and ends with MODE DB2SQL. A scale of 0 is still written, as
    // in DECIMAL(5,0), while a null scale leaves VARCHAR(30).
    EXPECT_EQ(Statements(Version(VQDB_DB_DB2, 0, 11),
                         {"s", "n", "attribute", "type", "length", "scale", "x", "source", "array", "index", "indexlen"},
                         {{"S", "INTS", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "INTEGER", "100"},
                          {"S", "ADDR", "STREET", "VARCHAR", "30", std::nullopt},
                          {"S", "ADDR", "NO", "DECIMAL", "5", "0"}}),
              (std::vector<std::string>{"CREATE TYPE S.INTS AS INTEGER array[100]",
                                        "CREATE TYPE S.ADDR AS \n(\nSTREET VARCHAR(30),\nNO DECIMAL(5,0)\n) MODE DB2SQL"}));
}

TEST(UserDefinedTypeList, FirebirdDomains)
{
    // Names and types arrive padded with blanks, which must not reach the statement. MONEY takes
    // 18 and 2 from the size and digits columns, NAME_T takes 40 from width, and a null schema
    // leaves the name unqualified.
    EXPECT_EQ(Statements(Version(VQDB_DB_FIREBIRD, -1, 3), {"s", "n", "base", "width", "scale", "size", "digits", "check"},
                         {{std::nullopt, "MONEY     ", "DECIMAL   ", std::nullopt, std::nullopt, "18", "2", "CHECK (VALUE > 0)"},
                          {std::nullopt, "NAME_T", "VARCHAR", "40", std::nullopt, std::nullopt, std::nullopt, std::nullopt}}),
              (std::vector<std::string>{"CREATE DOMAIN MONEY AS DECIMAL(18,2) CHECK (VALUE > 0)",
                                        "CREATE DOMAIN NAME_T AS VARCHAR(40)"}));
}

// Domains without constraints: the catalogue query reads name and base
// type only.
TEST(UserDefinedTypeList, PostgresDomainsRecreateOnAScratchDatabase)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    ASSERT_EQ(session->Connect(), 0);
    // The three domains cover a precision with a scale, a name that needs quotes, and a type whose
    // precision sits in the middle of its name.
    for (const char* sql : {"CREATE SCHEMA catd", "CREATE DOMAIN catd.price AS numeric(10,2)",
                            "CREATE DOMAIN catd.\"Code q\" AS character varying(20)",
                            "CREATE DOMAIN catd.stamp AS timestamp(3) with time zone"})
        ASSERT_EQ(session->ExecuteDirect(sql), 0) << sql;
    VQDBObjectInfoListPtr list;
    ASSERT_EQ(session->get_Objects(VQDB_DBO_USERDEFINEDTYPE, "", "catd", "%", list, 1, nullptr), 0);
    std::vector<std::string> bodies;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        // Any nonzero code ends this loop, an error included; the count asserted after it catches
        // a list that stopped early.
        if (!list || list->get_Next(item) != 0)
            break;
        Vqe::U8CString xml;
        CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
        std::string text = xml.str();
        const std::size_t start = text.find('>', text.find("<Body")) + 1;
        text = text.substr(start, text.find("</Body>") - start);
        // Only quotes need decoding for these three domains. The one-character replacement cannot
        // match again, so the search may resume at the same place.
        for (std::size_t at = text.find("&quot;"); at != std::string::npos; at = text.find("&quot;", at))
            text.replace(at, 6, "\"");
        bodies.push_back(text);
    }
    ASSERT_EQ(bodies.size(), 3u);
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    pg.query("CREATE DATABASE catd_scratch");
    // The composed statements name the schema but do not create it, so it has to exist before they
    // run.
    pg.query("CREATE SCHEMA catd", "catd_scratch");
    for (const std::string& body : bodies) {
        // The bodies carry no terminator, so one is added for psql.
        const auto r = pg.psql(body + ";\n", "catd_scratch");
        EXPECT_EQ(r.exitCode, 0) << body << "\n" << r.err;
    }
    // format_type renders the base type together with its modifier, so numeric(10,2) recreated as
    // plain numeric would show up as a difference. The ordering makes the two results comparable
    // as text.
    const std::string compare = "SELECT t.typname || ':' || format_type(t.typbasetype, t.typtypmod) FROM pg_type t "
                                "JOIN pg_namespace n ON n.oid = t.typnamespace WHERE n.nspname = 'catd' AND "
                                "t.typtype = 'd' ORDER BY 1";
    EXPECT_EQ(pg.query(compare, "catd_scratch"), pg.query(compare));
    pg.query("DROP DATABASE catd_scratch");
    ASSERT_EQ(session->ExecuteDirect("DROP SCHEMA catd CASCADE"), 0);
}

} // namespace
