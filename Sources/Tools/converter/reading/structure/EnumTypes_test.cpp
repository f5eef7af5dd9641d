// The enumerated types of a PostgreSQL source: the catalogue query and its
// result document on a real PostgreSQL 15, the statements handed to the
// MySQL family's rule set, and the script that makes the types on a
// PostgreSQL target, run by psql into a real server (first run, rerun,
// labels that differ, hostile names and labels).
#include "reading/structure/EnumTypes.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

namespace {

using morvane::testing::PgServer;

TEST(EnumTypes, TheQueryReadsLabelsInTheirOrderAndLeavesOutExtensions)
{
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE enum_query");
    pg.query("CREATE SCHEMA shop; CREATE TYPE shop.mood AS ENUM ('sad', 'o''k', 'happy');"
             "ALTER TYPE shop.mood ADD VALUE 'first' BEFORE 'sad'; CREATE TYPE public.\"Odd \"\"t\" AS ENUM ();"
             "CREATE EXTENSION IF NOT EXISTS citext;",
             "enum_query");
    EXPECT_EQ(pg.query(reading::PostgresEnumQuery(), "enum_query"), "shop|mood|first\nshop|mood|sad\nshop|mood|o'k\n"
                                                                      "shop|mood|happy");
    const reading::EnumTypes types = reading::ParseEnumTypes(
        "<Result><Row schema_name=\"shop\" type_name=\"mood\" label=\"b\" />"
        "<Row schema_name=\"shop\" type_name=\"mood\" label=\"a&apos;&amp;\" />"
        "<Row schema_name=\"a&quot;b\" type_name=\"t\" label=\"x\" /><Row schema_name=\"s\" type_name=\"\" label=\"\" />"
        "</Result>");
    EXPECT_EQ(types, (reading::EnumTypes{{{"shop", "mood"}, {"b", "a'&"}}, {{"a\"b", "t"}, {"x"}}}));
}

TEST(EnumTypes, TheMySqlRuleSetGetsTheTypesTheTableNames)
{
    const reading::EnumTypes types = {{{"public", "mood"}, {"sad", "it's", "back\\slash"}},
                                      {{"public", "Mixed"}, {"a"}},
                                      {{"other", "unused"}, {"x"}}};
    struct Case {
        const char* script;
        const char* statements;
    } cases[] = {
        {"CREATE TABLE t (m mood DEFAULT 'sad'::mood)",
         "CREATE TYPE \"public\".\"mood\" AS ENUM ('sad', 'it''s', 'back\\slash');\n"},
        // A longer word is not the type.
        {"CREATE TABLE t (moody int, m_mood text)", ""},
        {"CREATE TABLE t (m \"Mixed\", u int)", "CREATE TYPE \"public\".\"Mixed\" AS ENUM ('a');\n"},
        {"CREATE TABLE t (x int)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reading::EnumStatementsForMySql(types, c.script), c.statements) << c.script;
}

TEST(EnumTypes, PostgreSqlColumnsNameTheirTypesWithTheSchemaTheyAreMadeIn)
{
    const reading::EnumTypes types = {{{"shop", "level"}, {"lo"}},   {{"shop", "mood"}, {"a"}},
                                      {{"other", "mood"}, {"b"}},    {{"x", "dup"}, {"c"}},
                                      {{"y", "dup"}, {"d"}},         {{"shop", "Odd"}, {"e"}}};
    const reading::SchemaPlacement same = [](const std::string& schema, const std::string&) { return schema; };
    const reading::SchemaPlacement named = [](const std::string&, const std::string&) { return std::string("osn"); };
    const reading::SchemaPlacement none = [](const std::string&, const std::string&) { return std::string(); };
    struct Case {
        const char* script;
        const reading::SchemaPlacement* placed;
        const char* expected;
    } cases[] = {
        {"CREATE TABLE shop.t\n(\n  id INT4 NOT NULL,\n  l level DEFAULT 'lo'::level,\n  m mood\n)", &same,
         "CREATE TABLE shop.t\n(\n  id INT4 NOT NULL,\n  l shop.level DEFAULT 'lo'::shop.level,\n  m shop.mood\n)"},
        // A column named like a type, a longer type name, a qualified one.
        {"  level level,\n  x levels,\n  y other.mood", &same, "  level shop.level,\n  x levels,\n  y other.mood"},
        // The run's target schema, or none.
        {"  l level", &named, "  l osn.level"},
        {"  l level", &none, "  l level"},
        // Two schemas, neither the table's: the name stays.
        {"  d dup", &same, "  d dup"},
        // A constraint named like a type, and a quoted type name.
        {"  CONSTRAINT level CHECK (l <> 'x'),\n  q \"Odd\"", &same, "  CONSTRAINT level CHECK (l <> 'x'),\n  q \"Odd\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reading::QualifyEnumColumns(types, "shop", c.script, *c.placed), c.expected) << c.script;
}

TEST(EnumTypes, ThePostgreSqlScriptMakesTheTypesOnceAndFailsOnOtherLabels)
{
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE enum_target");
    pg.query("CREATE SCHEMA \"we\"\"ird\"", "enum_target");
    const reading::EnumTypes types = {
        {{"public", "mood"}, {"sad", "it's", "back\\slash"}},
        // A label that holds the dollar quote and a statement after it.
        {{"we\"ird", "t\"ype"}, {"$morvane$; DROP SCHEMA public CASCADE; --", "$morvane_$"}},
        {{"unread", "skipped"}, {"x"}},
    };
    const std::string script = reading::PostgresEnumScript(types, {"public", "we\"ird"});
    ASSERT_EQ(script.find("skipped"), std::string::npos) << script;
    auto run = [&](const std::string& sql) { return pg.psql(sql, "enum_target"); };
    for (int pass = 0; pass < 2; ++pass) {
        const auto r = run(script);
        ASSERT_EQ(r.exitCode, 0) << "pass " << pass << "\n" << script << "\n" << r.err;
    }
    EXPECT_EQ(pg.query("SELECT n.nspname || '.' || t.typname || ':' || string_agg(e.enumlabel, '|' ORDER BY e.enumsortorder)"
                       " FROM pg_enum e JOIN pg_type t ON t.oid = e.enumtypid JOIN pg_namespace n ON n.oid = t.typnamespace"
                       " GROUP BY n.nspname, t.typname ORDER BY 1",
                       "enum_target"),
              "public.mood:sad|it's|back\\slash\n"
              "we\"ird.t\"ype:$morvane$; DROP SCHEMA public CASCADE; --|$morvane_$");
    // A type of the same name that the target holds with other labels is
    // not taken for the source's: the script fails and names it.
    const std::string other = reading::PostgresEnumScript({{{"public", "mood"}, {"sad", "other"}}}, {});
    const auto r = run(other);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("the type public.mood exists in the target with other labels"), std::string::npos) << r.err;
    EXPECT_EQ(reading::PostgresEnumScript({}, {}), "");
}

} // namespace
