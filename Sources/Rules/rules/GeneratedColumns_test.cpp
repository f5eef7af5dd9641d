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

// Renders a conversion as the failure message of the result checks: the result code, the error,
// each unexpected token in brackets, then the converted text on its own lines, as in "result 1:
// error [token]".
std::string Describe(const Converted& c)
{
    std::string tokens;
    for (const auto& t : c.unexpectedTokens)
        tokens += " [" + t + "]";
    return "result " + std::to_string(c.result) + ": " + c.error + tokens + "\n" + c.text;
}

} // namespace

// The source server's own output is the expectation: MariaDB creates the table and computes the
// rows, the converted text does the same on PostgreSQL, and the two printed results are compared
// as text. The table and column names hold both quote characters, so each quoting has to survive
// the conversion too.
TEST(GeneratedColumns, MariaDbGeneratedColumnsComputeTheSameInPostgreSql)
{
    // A column per kind and expression (the last one without its kind,
    // VIRTUAL); the insert gives the plain columns only, the select reads
    // every column in order.
    const std::string ddl = "CREATE TABLE `gen \"t'` (\n"
                            "  a INT,\n"
                            "  s VARCHAR(10),\n"
                            "  `b \"2'x` INT AS (a * 2) STORED,\n"
                            "  c INT AS (a + 1) VIRTUAL,\n"
                            "  d BIGINT AS ((a - 3) * (a + 3)) PERSISTENT,\n"
                            "  e VARCHAR(40) AS (CONCAT(UPPER(s), '-', IFNULL(a, 0))) VIRTUAL,\n"
                            "  f INT AS (IF(a > 1, a, NULL)) STORED,\n"
                            "  g INT AS (a * 3)\n"
                            ");\n";
    // Each row reaches a different NULL. With a = 1 the condition a > 1 fails and f is NULL; a
    // NULL s makes e NULL, since the family's CONCAT gives NULL for any NULL argument where
    // PostgreSQL's concat skips it; a NULL a empties b, c, d, f and g, yet e is X'Y-0 through
    // IFNULL. The doubled apostrophe reads the same on both servers.
    const std::string rows = "(1, 'ab'), (5, NULL), (NULL, 'x''y')";
    auto& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS gen_source; CREATE DATABASE gen_source;");
    // CONCAT_WS leaves NULL arguments out, so a missing value would shift the later ones; the N
    // written for a NULL keeps each column in its place. ORDER BY a puts the NULL row first here.
    const std::string expected =
        my.query(ddl + "INSERT INTO `gen \"t'` (a, s) VALUES " + rows +
                     "; SELECT CONCAT_WS('|', IFNULL(a, 'N'), IFNULL(s, 'N'), IFNULL(`b \"2'x`, 'N'), IFNULL(c, 'N'),"
                     " IFNULL(d, 'N'), IFNULL(e, 'N'), IFNULL(f, 'N'), IFNULL(g, 'N')) FROM `gen \"t'` ORDER BY a;",
                 "gen_source");
    // The source database goes before the conversion is checked, because a failed ASSERT leaves
    // the test at once and would skip a later drop.
    my.query("DROP DATABASE gen_source;");

    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    // PostgreSQL is expected to store even the columns declared VIRTUAL or without a kind, so
    // neither of the family's other keywords may be left in the text.
    EXPECT_EQ(c.text.find("VIRTUAL"), std::string::npos) << c.text;
    EXPECT_EQ(c.text.find("PERSISTENT"), std::string::npos) << c.text;
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS gen_target;");
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, and statements sent together
    // in one simple query share an implicit transaction, so the drop and the create stay separate
    // calls.
    pg.query("CREATE DATABASE gen_target;");
    // PostgreSQL sorts NULLs last in ascending order, hence NULLS FIRST to match MariaDB. The
    // numbers are cast to text because coalesce needs one common type and 'N' is no number. The
    // second SELECT lists each column name followed by its attgenerated flag, s for a stored
    // column and empty for a plain one; attnum > 0 leaves out the system columns.
    const morvane::testing::ProcessResult run =
        pg.psql(c.text + "INSERT INTO \"gen \"\"t'\" (a, s) VALUES " + rows +
                    "; SELECT concat_ws('|', coalesce(a::text, 'N'), coalesce(s, 'N'), coalesce(\"b \"\"2'x\"::text, 'N'),"
                    " coalesce(c::text, 'N'), coalesce(d::text, 'N'), coalesce(e, 'N'), coalesce(f::text, 'N'),"
                    " coalesce(g::text, 'N'))"
                    " FROM \"gen \"\"t'\" ORDER BY a NULLS FIRST;"
                    " SELECT string_agg(attname || attgenerated::text, ',' ORDER BY attnum) FROM pg_attribute"
                    " WHERE attrelid = '\"gen \"\"t''\"'::regclass AND attnum > 0;",
                "gen_target");
    EXPECT_EQ(run.exitCode, 0) << run.err << c.text;
    // The text from MariaDB comes without a final newline, so one is added before the catalog
    // line. In that line a and s are bare names of plain columns, while cs is column c with the
    // flag s.
    EXPECT_EQ(run.out, expected + "\na,s,b \"2'xs,cs,ds,es,fs,gs\n") << c.text;
    pg.query("DROP DATABASE gen_target;");
}

TEST(GeneratedColumns, PostgreSqlGeneratedColumnsComputeTheSameInMariaDb)
{
    // The expressions carry PostgreSQL's own parentheses, ::text casts and ||. In MariaDB's
    // default mode || is a logical OR, so an operator carried over unchanged would give a number
    // instead of the joined text.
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
    // A schema of PostgreSQL corresponds to a database here, so the table's qualifier public needs
    // a database of that name. One already on the server is dropped with its contents.
    my.query("DROP DATABASE IF EXISTS public; CREATE DATABASE public;");
    const std::string got =
        my.query(c.text + "INSERT INTO `gen \"t'` (a, s) VALUES " + rows +
                     "; SELECT CONCAT_WS('|', a, IFNULL(s, 'N'), `b ``2'x`, IFNULL(e, 'N'), f) FROM `gen \"t'` ORDER BY a;",
                 "public");
    EXPECT_EQ(got + "\n", source.out) << c.text;
    // EXTRA is an empty string for the plain columns a and s, and GROUP_CONCAT skips NULLs but
    // keeps empty strings, which gives the two leading commas before the three stored columns.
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
    // The name is quoted twice over. The sequence s q'" first becomes the identifier "s q'""" with
    // its double quote doubled, then the whole qualified name goes into a string literal, which
    // doubles the apostrophe.
    EXPECT_NE(c.text.find("nextval('\"seq_db\".\"s q''\"\"\"'::regclass)"), std::string::npos) << c.text;
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS seq_target;");
    pg.query("CREATE DATABASE seq_target;");
    // The source's database qualifier becomes a schema, which has to exist before the converted
    // CREATE SEQUENCE can put anything in it.
    const morvane::testing::ProcessResult run =
        pg.psql("CREATE SCHEMA seq_db;\n" + c.text +
                    "INSERT INTO seq_db.numbered (v) VALUES (1), (2);"
                    " SELECT string_agg(id || ':' || v, ',' ORDER BY v) FROM seq_db.numbered;",
                "seq_target");
    EXPECT_EQ(run.exitCode, 0) << run.err << c.text;
    // The rows give no id, so each takes the default: the sequence starts at 40 and steps by 2, so
    // v = 1 gets 40 and v = 2 gets 42.
    EXPECT_EQ(run.out, "40:1,42:2\n") << c.text;
    pg.query("DROP DATABASE seq_target;");
}

// The MySQL family's "/" divides exactly and gives NULL for a zero divisor,
// PostgreSQL's divides integers to an integer and fails on a zero: each
// generated column of a division stores on PostgreSQL what MariaDB stores
// (an INT column the rounded quotient, a DECIMAL one its places), and a
// BIT(1) column, a BOOLEAN there, is a number where arithmetic reads it.
TEST(GeneratedColumns, DivisionsAndBooleanArithmeticComputeTheSameInPostgreSql)
{
    const std::string ddl = "CREATE TABLE `div \"t'` (\n"
                            "  a INT,\n"
                            "  b INT,\n"
                            "  d DECIMAL(8,3),\n"
                            "  r DOUBLE,\n"
                            "  flag BIT(1),\n"
                            "  half INT AS (a / 2) STORED,\n"
                            "  third DECIMAL(10,6) AS (a / 3) STORED,\n"
                            "  ratio DECIMAL(12,4) AS ((a + 1) / b) VIRTUAL,\n"
                            "  share DECIMAL(12,5) AS (d / 7 / 3) STORED,\n"
                            "  scaled DOUBLE AS (r / 4) STORED,\n"
                            "  flagged INT AS (flag * 2 + 1) STORED\n"
                            ");\n";
    // The halves tell roundings apart: 7 / 2 is stored as 4 and -7 / 2 as -4, where integer
    // division gives 3 and -3. 1 / 2 is stored as 1, while PostgreSQL's cast of a double 0.5 to
    // integer gives 0, as it rounds halves to even. The second row divides by b = 0, the last has
    // NULL operands beside a zero d and r.
    const std::string rows = "(7, 2, 10.5, 1.5, b'1'), (-7, 0, -3.25, -8, b'0'), (1, 3, NULL, NULL, NULL), "
                             "(NULL, NULL, 0, 0, b'1')";
    const std::string columns = "(a, b, d, r, flag)";
    auto& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS div_source; CREATE DATABASE div_source;");
    const std::string expected =
        my.query(ddl + "INSERT INTO `div \"t'` " + columns + " VALUES " + rows +
                     "; SELECT CONCAT_WS('|', IFNULL(a, 'N'), IFNULL(half, 'N'), IFNULL(third, 'N'), IFNULL(ratio, 'N'),"
                     " IFNULL(share, 'N'), IFNULL(scaled, 'N'), IFNULL(flagged, 'N')) FROM `div \"t'` ORDER BY a;",
                 "div_source");
    my.query("DROP DATABASE div_source;");
    // The literal pins the source's values, so the comparison below can't pass on two equally
    // wrong outputs. For a = -7, ratio is NULL from the zero divisor, share is -3.25 / 7 / 3 =
    // -0.15476 to five places, and flagged is 0 * 2 + 1 = 1.
    ASSERT_EQ(expected, "N|N|N|N|0.00000|0|3\n-7|-4|-2.333333|N|-0.15476|-2|1\n1|1|0.333333|0.6667|N|N|N\n"
                        "7|4|2.333333|4.0000|0.50000|0.375|3");

    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS div_target;");
    pg.query("CREATE DATABASE div_target;");
    // The values repeat those of rows with true and false for the BIT(1) column, because
    // PostgreSQL doesn't assign a bit string to a boolean; a change to one list needs the same
    // change in the other. Stored columns are computed on insert, so a division failing on b = 0
    // would reject the whole INSERT, not just that row.
    const morvane::testing::ProcessResult run =
        pg.psql(c.text + "INSERT INTO \"div \"\"t'\" " + columns + " VALUES " +
                    "(7, 2, 10.5, 1.5, true), (-7, 0, -3.25, -8, false), (1, 3, NULL, NULL, NULL), (NULL, NULL, 0, 0, true)" +
                    "; SELECT concat_ws('|', coalesce(a::text, 'N'), coalesce(half::text, 'N'), coalesce(third::text, 'N'),"
                    " coalesce(ratio::text, 'N'), coalesce(share::text, 'N'), coalesce(scaled::text, 'N'),"
                    " coalesce(flagged::text, 'N')) FROM \"div \"\"t'\" ORDER BY a NULLS FIRST;",
                "div_target");
    EXPECT_EQ(run.exitCode, 0) << run.err << c.text;
    EXPECT_EQ(run.out, expected + "\n") << c.text;
    pg.query("DROP DATABASE div_target;");
}

// Views read as the source's server reads them: a division is exact and
// NULL for a zero divisor, and a BIT(1) or TINYINT(1) column, a BOOLEAN in
// PostgreSQL, is summed, added and tested as the 0 or 1 it is there.
TEST(GeneratedColumns, ViewsOfDivisionsAndBooleansGiveTheSameRowsInPostgreSql)
{
    // Each column of per_unit puts a division or a flag in a different place: inside ROUND, inside
    // a CAST, in a sum, as a condition and in a product. The view totals aggregates the same flags
    // through a table alias.
    const std::string ddl = "CREATE TABLE `items` (k INT, qty INT, price DECIMAL(8,2), flag BIT(1), active TINYINT(1));\n"
                            "CREATE VIEW `per_unit` AS SELECT k, ROUND(price / qty, 2) AS unit, CAST(qty / 4 AS DECIMAL(10,3)) AS quarter,"
                            " flag + 0 AS f, IF(active, 'on', 'off') AS state, active * 10 AS tens FROM `items`;\n"
                            "CREATE VIEW `totals` AS SELECT SUM(flag) AS flags, SUM(active) AS actives, COUNT(*) AS n FROM `items` i;\n";
    const std::string rows = "INSERT INTO `items` VALUES (1, 3, 10.00, b'1', 1), (2, 0, 5.50, b'0', 0), (3, 8, 1.25, b'1', 0);";
    const std::string pgRows = "INSERT INTO \"items\" VALUES (1, 3, 10.00, true, true), (2, 0, 5.50, false, false),"
                               " (3, 8, 1.25, true, false);";
    // Views compute when they are read, so an unguarded division by the zero qty would fail in
    // this SELECT and not in the insert before it.
    const std::string query = "SELECT concat_ws('|', k, coalesce(unit::text, 'N'), coalesce(quarter::text, 'N'), f, state, tens)"
                              " FROM per_unit ORDER BY k; SELECT concat_ws('|', flags, actives, n) FROM totals;";
    auto& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS view_source; CREATE DATABASE view_source;");
    const std::string expected =
        my.query(ddl + rows +
                     "SELECT concat_ws('|', k, IFNULL(unit, 'N'), IFNULL(quarter, 'N'), f, state, tens) FROM per_unit ORDER BY k;"
                     " SELECT concat_ws('|', flags, actives, n) FROM totals;",
                 "view_source");
    my.query("DROP DATABASE view_source;");
    // Both queries' rows arrive as one text, the last line being totals: two flags set, one
    // active, three items. For k = 3, unit is 1.25 / 8 = 0.15625, rounded to 0.16, and quarter is
    // 8 / 4 with three places.
    ASSERT_EQ(expected, "1|3.33|0.750|1|on|10\n2|N|0.000|0|off|0\n3|0.16|2.000|1|off|0\n2|1|3");

    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS view_target;");
    pg.query("CREATE DATABASE view_target;");
    const morvane::testing::ProcessResult run = pg.psql(c.text + pgRows + query, "view_target");
    EXPECT_EQ(run.exitCode, 0) << run.err << c.text;
    EXPECT_EQ(run.out, expected + "\n") << c.text;
    pg.query("DROP DATABASE view_target;");
}
