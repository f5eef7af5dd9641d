// Generated columns and sequence defaults through the shipped rules, each
// converted text run on the real target: the MySQL family's AS (expression)
// STORED, VIRTUAL and PERSISTENT become PostgreSQL's GENERATED ALWAYS AS
// (expression) STORED, PostgreSQL's the family's AS (expression) STORED
// without its NULL or NOT NULL, and each computes for a new row what the
// source computes. A MariaDB default of a sequence's next value becomes
// nextval of the sequence's name as a regclass text.
#include <gtest/gtest.h>

#include <string>

#include "dbms/DBMSTypes.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "testing/RulesTesting.h"

using morvane::rules::testing::Convert;
using morvane::rules::testing::Converted;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;

namespace {

std::string Describe(const Converted& c)
{
    std::string tokens;
    for (const auto& t : c.unexpectedTokens)
        tokens += " [" + t + "]";
    return "result " + std::to_string(c.result) + ": " + c.error + tokens + "\n" + c.text;
}

} // namespace

TEST(GeneratedColumns, MariaDbGeneratedColumnsComputeTheSameInPostgreSql)
{
    // A column per kind and expression; the insert gives the plain columns
    // only, the select reads every column in order.
    const std::string ddl = "CREATE TABLE `gen \"t'` (\n"
                            "  a INT,\n"
                            "  s VARCHAR(10),\n"
                            "  `b \"2'x` INT AS (a * 2) STORED,\n"
                            "  c INT AS (a + 1) VIRTUAL,\n"
                            "  d BIGINT AS ((a - 3) * (a + 3)) PERSISTENT,\n"
                            "  e VARCHAR(40) AS (CONCAT(UPPER(s), '-', IFNULL(a, 0))) VIRTUAL,\n"
                            "  f INT AS (IF(a > 1, a, NULL)) STORED\n"
                            ");\n";
    const std::string rows = "(1, 'ab'), (5, NULL), (NULL, 'x''y')";
    auto& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS gen_source; CREATE DATABASE gen_source;");
    const std::string expected =
        my.query(ddl + "INSERT INTO `gen \"t'` (a, s) VALUES " + rows +
                     "; SELECT CONCAT_WS('|', IFNULL(a, 'N'), IFNULL(s, 'N'), IFNULL(`b \"2'x`, 'N'), IFNULL(c, 'N'),"
                     " IFNULL(d, 'N'), IFNULL(e, 'N'), IFNULL(f, 'N')) FROM `gen \"t'` ORDER BY a;",
                 "gen_source");
    my.query("DROP DATABASE gen_source;");

    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_EQ(c.text.find("VIRTUAL"), std::string::npos) << c.text;
    EXPECT_EQ(c.text.find("PERSISTENT"), std::string::npos) << c.text;
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS gen_target;");
    pg.query("CREATE DATABASE gen_target;");
    const morvane::testing::ProcessResult run =
        pg.psql(c.text + "INSERT INTO \"gen \"\"t'\" (a, s) VALUES " + rows +
                    "; SELECT concat_ws('|', coalesce(a::text, 'N'), coalesce(s, 'N'), coalesce(\"b \"\"2'x\"::text, 'N'),"
                    " coalesce(c::text, 'N'), coalesce(d::text, 'N'), coalesce(e, 'N'), coalesce(f::text, 'N'))"
                    " FROM \"gen \"\"t'\" ORDER BY a NULLS FIRST;"
                    " SELECT string_agg(attname || attgenerated::text, ',' ORDER BY attnum) FROM pg_attribute"
                    " WHERE attrelid = '\"gen \"\"t''\"'::regclass AND attnum > 0;",
                "gen_target");
    EXPECT_EQ(run.exitCode, 0) << run.err << c.text;
    EXPECT_EQ(run.out, expected + "\na,s,b \"2'xs,cs,ds,es,fs\n") << c.text;
    pg.query("DROP DATABASE gen_target;");
}

TEST(GeneratedColumns, PostgreSqlGeneratedColumnsComputeTheSameInMariaDb)
{
    const std::string ddl = "CREATE TABLE public.\"gen \"\"t'\" (\n"
                            "  a integer NOT NULL,\n"
                            "  s text,\n"
                            "  \"b `2'x\" integer GENERATED ALWAYS AS ((a * 2)) STORED NOT NULL,\n"
                            "  e text GENERATED ALWAYS AS ((upper(s) || '-'::text) || (a)::text) STORED,\n"
                            "  f integer GENERATED ALWAYS AS (abs((a - 6))) STORED\n"
                            ");\n";
    const std::string rows = "(1, 'ab'), (5, NULL), (7, 'x''y')";
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS gen_pg_source;");
    pg.query("CREATE DATABASE gen_pg_source;");
    const morvane::testing::ProcessResult source =
        pg.psql(ddl + "INSERT INTO public.\"gen \"\"t'\" (a, s) VALUES " + rows +
                    "; SELECT concat_ws('|', a, coalesce(s, 'N'), \"b `2'x\", coalesce(e, 'N'), f)"
                    " FROM public.\"gen \"\"t'\" ORDER BY a;",
                "gen_pg_source");
    ASSERT_EQ(source.exitCode, 0) << source.err;
    pg.query("DROP DATABASE gen_pg_source;");

    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_EQ(c.text.find("GENERATED"), std::string::npos) << c.text;
    auto& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS public; CREATE DATABASE public;");
    const std::string got =
        my.query(c.text + "INSERT INTO `gen \"t'` (a, s) VALUES " + rows +
                     "; SELECT CONCAT_WS('|', a, IFNULL(s, 'N'), `b ``2'x`, IFNULL(e, 'N'), f) FROM `gen \"t'` ORDER BY a;",
                 "public");
    EXPECT_EQ(got + "\n", source.out) << c.text;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(EXTRA ORDER BY ORDINAL_POSITION) FROM information_schema.COLUMNS"
                       " WHERE TABLE_SCHEMA = 'public' AND TABLE_NAME = 'gen \"t'''"),
              ",,STORED GENERATED,STORED GENERATED,STORED GENERATED");
    my.query("DROP DATABASE public;");
}

TEST(GeneratedColumns, AMariaDbSequenceDefaultNamesItsSequenceInPostgreSql)
{
    const std::string ddl = "CREATE SEQUENCE `seq_db`.`s q'\"` START WITH 40 INCREMENT BY 2;\n"
                            "CREATE TABLE `seq_db`.`numbered` (\n"
                            "  id INT NOT NULL DEFAULT nextval(`seq_db`.`s q'\"`),\n"
                            "  v INT\n"
                            ");\n";
    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_NE(c.text.find("nextval('\"seq_db\".\"s q''\"\"\"'::regclass)"), std::string::npos) << c.text;
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS seq_target;");
    pg.query("CREATE DATABASE seq_target;");
    const morvane::testing::ProcessResult run =
        pg.psql("CREATE SCHEMA seq_db;\n" + c.text +
                    "INSERT INTO seq_db.numbered (v) VALUES (1), (2);"
                    " SELECT string_agg(id || ':' || v, ',' ORDER BY v) FROM seq_db.numbered;",
                "seq_target");
    EXPECT_EQ(run.exitCode, 0) << run.err << c.text;
    EXPECT_EQ(run.out, "40:1,42:2\n") << c.text;
    pg.query("DROP DATABASE seq_target;");
}
