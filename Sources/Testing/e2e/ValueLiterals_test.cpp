// A value becomes SQL text only as a literal of its target: the real
// Morvane and VQImLA move SQLite, PostgreSQL and MariaDB tables whose values
// are hostile texts (an expression, a column's name, a quote that would end
// the statement, a backslash, line breaks, a NUL byte), boolean texts,
// uuids, money, intervals and bit strings into PostgreSQL and MariaDB, as
// INSERT statements and as data files. Each value arrives as it was,
// compared byte by byte with the source's, or its row is named in the log
// and kept apart with a non-zero exit of the import; never a computed or a
// changed value with exit 0. A SQLite real arrives as the same double,
// every digit of it. A PostgreSQL and a MariaDB table with a column of
// every type their catalogues offer arrive by value on every road, over
// COPY, the client library and ODBC.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/ValueRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::FreshTarget;
using morvane::testing::Lines;
using morvane::testing::MariaDbServer;
using morvane::testing::MariaDbSource;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::PgSource;
using morvane::testing::Road;
using morvane::testing::RoadName;
using morvane::testing::RowLine;
using morvane::testing::SqliteSource;
using morvane::testing::TargetArgs;
using morvane::testing::TempDir;

namespace {

// Every road into both targets: data files with the tables read side by
// side (the default) and one after another, and INSERT statements.
const Road kRoads[] = {
    {true, "", ""},
    {true, "", "/OF=INS"},
    {true, "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n", "/OF=INS"},
    {false, "", ""},
    {false, "", "/OF=INS"},
    {false, "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n", "/OF=INS"},
};

// The rows of a table read into a map by id: the rows a query gives one a
// line, each beginning with its id.
std::map<int, std::string> RowsById(const std::string& text)
{
    std::map<int, std::string> rows;
    for (const std::string& line : Lines(text))
        if (!line.empty())
            rows[std::stoi(line)] = line;
    return rows;
}

// What the run's rejected files hold, together.
std::string RejectedFiles(const fs::path& out)
{
    std::string rejected;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file() && entry.path().filename().string().find("_rejected") != std::string::npos)
            rejected += morvane::testing::readFile(entry.path());
    return rejected;
}


} // namespace

// SQLite keeps any text in a column of any type. Its BOOLEAN texts fail
// their rows by name on every road (into PostgreSQL a 2 too, which its
// boolean has no value for); every text of a text column, and the bytes of
// a column of no type, arrive byte for byte, whatever SQL they spell.
TEST(ValueLiterals, SqliteTextsArriveAsTextsOrFailTheirRowsByName)
{
    struct Case {
        const char* b;        // the BOOLEAN's value, as SQLite is given it
        const char* t;        // the TEXT's
        const char* whyPg;    // what the log says of the row into PostgreSQL, "" where it loads
        const char* whyMy;    // into MariaDB
    };
    const Case cases[] = {
        {"'id'", "'a'", "the value 'id' is no integer", "the value 'id' is no integer"},
        {"'1+1'", "'a'", "the value '1+1' is no integer", "the value '1+1' is no integer"},
        {"'2>1'", "'a'", "the value '2>1' is no integer", "the value '2>1' is no integer"},
        {"'3-5'", "'a'", "the value '3-5' is no integer", "the value '3-5' is no integer"},
        {"'b'", "'a'", "the value 'b' is no integer", "the value 'b' is no integer"},
        {"2", "'a'", "the value 2 is neither 0 nor 1", ""},
        {"1", "'1+1'", "", ""},
        {"0", "'id'", "", ""},
        {"NULL", "'''); DROP TABLE lit; --'", "", ""},
        {"1", "'a''b\\c\\'", "", ""},
        {"0", "'x' || char(10) || 'y' || char(13) || char(10) || 'z' || char(13)", "", ""},
        {"1", "'\\0 \\n \\' || char(9)", "", ""},
        {"0", "'a' || char(0) || 'b'", "holds a NUL byte", ""},
        {"1", "'2021-06-01'", "", ""},
        {"0", "'1e5'", "", ""},
        {"1", "NULL", "", ""},
    };
    std::string sql = "CREATE TABLE lit (id INTEGER PRIMARY KEY, b BOOLEAN, t TEXT, v VARCHAR(40), g);";
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        sql += " INSERT INTO lit VALUES (" + std::to_string(id) + ", " + c.b + ", " + c.t + ", " + c.t + ", " + c.t +
               ");";
    }
    TempDir folder;
    const fs::path db = folder / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The source's bytes of each value, by SQLite itself.
    const auto source = morvane::testing::runProcess(
        {"sqlite3", db.string(),
         "SELECT id || '|' || iif(t IS NULL, 'N', hex(t)) || '|' || iif(v IS NULL, 'N', hex(v)) || '|' ||"
         " iif(g IS NULL, 'N', hex(g)) FROM lit ORDER BY id"});
    ASSERT_EQ(source.exitCode, 0) << source.err;
    std::map<int, std::string> sourceRows;
    for (const std::string& line : Lines(source.out))
        sourceRows[std::stoi(line)] = line;

    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        args.insert(args.begin(), "/T=*.*");
        const Migration migrated = morvane::testing::Migrate(run.path(), SqliteSource(db), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 1) << Describe(migrated.import) << migrated.log;
        const std::string loaded =
            road.toPg ? PgServer::instance().query(
                            "SELECT string_agg(concat_ws('|', id, coalesce(upper(encode(convert_to(t, 'UTF8'), 'hex')),"
                            " 'N'), coalesce(upper(encode(convert_to(v, 'UTF8'), 'hex')), 'N'),"
                            " coalesce(upper(encode(g, 'hex')), 'N')), E'\\n' ORDER BY id) FROM lit",
                            "lit_target")
                      : MariaDbServer::instance().query(
                            "SELECT CONCAT_WS('|', id, IFNULL(HEX(t), 'N'), IFNULL(HEX(v), 'N'), IFNULL(HEX(g), 'N'))"
                            " FROM lit ORDER BY id",
                            "lit_target");
        std::map<int, std::string> targetRows = RowsById(loaded);
        id = 0;
        for (const Case& c : cases) {
            ++id;
            SCOPED_TRACE(std::string(c.b) + " " + c.t);
            const std::string why = road.toPg ? c.whyPg : c.whyMy;
            if (why.empty()) {
                EXPECT_EQ(targetRows[id], sourceRows[id]) << migrated.log;
                continue;
            }
            EXPECT_EQ(targetRows.count(id), 0u) << targetRows[id];
            const std::string line = RowLine(migrated.log, "lit", why == "holds a NUL byte" ? "t" : "b", id);
            EXPECT_NE(line.find(why), std::string::npos) << migrated.log;
            EXPECT_NE(line.find("the row is not loaded"), std::string::npos) << line;
        }
        // The booleans that arrive are the source's.
        const std::string flags =
            road.toPg ? PgServer::instance().query(
                            "SELECT string_agg(coalesce(b::int::text, 'N'), ',' ORDER BY id) FROM lit", "lit_target")
                      : MariaDbServer::instance().query(
                            "SELECT GROUP_CONCAT(IFNULL(b, 'N') ORDER BY id) FROM lit", "lit_target");
        EXPECT_EQ(flags, road.toPg ? "1,0,N,1,0,1,1,0,1" : "2,1,0,N,1,0,1,0,1,0,1") << migrated.log;
    }
    PgServer::instance().query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    MariaDbServer::instance().query("DROP DATABASE IF EXISTS lit_target");
}

// PostgreSQL's uuids, money, intervals, bit strings, booleans and texts
// arrive in PostgreSQL as the source's values on every road, and in
// MariaDB as their texts (its booleans as 0 and 1): none is computed by
// the target.
TEST(ValueLiterals, PostgreSqlValuesOfEveryKindArriveAsTheyWere)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS lit_pg WITH (FORCE)");
    pg.query("CREATE DATABASE lit_pg");
    pg.query("SET lc_monetary = 'C'; ALTER DATABASE lit_pg SET lc_monetary = 'C'");
    pg.query(R"SQL(
CREATE TABLE kinds (id integer PRIMARY KEY, u uuid, m money, iv interval, bs bit varying(8), f boolean, t text);
INSERT INTO kinds VALUES
  (1, '12345678-1234-1234-1234-123456789012', '0.00', '1 day 02:03:04', B'101', true, '1+1'),
  (2, 'abcdef01-2345-6789-abcd-ef0123456789', '-12.5', '-3 mons', B'0', false, 'id'),
  (3, NULL, NULL, NULL, NULL, NULL, E'a''b\\c'),
  (4, '00000000-0000-0000-0000-000000000000', '1234567.89', '00:00:00.5', B'11111111', true,
   E'''); DROP TABLE kinds; --\nx');
CREATE TABLE ids (id integer PRIMARY KEY, u uuid, t text);
INSERT INTO ids SELECT id, u, t FROM kinds;
CREATE TABLE idsm (id integer PRIMARY KEY, m money);
INSERT INTO idsm SELECT id, m FROM kinds;
)SQL",
             "lit_pg");
    const std::string all = "SELECT string_agg(concat_ws('|', id, coalesce(u::text, 'N'), coalesce(m::numeric::text, 'N'),"
                            " coalesce(iv::text, 'N'), coalesce(bs::text, 'N'), coalesce(f::text, 'N'),"
                            " md5(coalesce(t, 'N'))), ';' ORDER BY id) FROM kinds";
    const std::string expected = pg.query(all, "lit_pg");
    const std::string texts =
        "SELECT string_agg(concat_ws('|', id, coalesce(u::text, 'N'), md5(coalesce(t, 'N'))), ';' ORDER BY id) FROM ids";
    const std::string expectedTexts = pg.query(texts, "lit_pg");
    const std::string expectedMy =
        pg.query("SELECT string_agg(concat_ws('|', id, coalesce(u::text, 'N'), coalesce(m::text, 'N'),"
                 " coalesce(iv::text, 'N'), coalesce(bs::text, 'N'), coalesce(f::int::text, 'N'),"
                 " md5(coalesce(t, 'N'))), ';' ORDER BY id) FROM kinds",
                 "lit_pg");
    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        if (road.toPg)
            pg.query("CREATE SCHEMA IF NOT EXISTS public", "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        // Into MariaDB every value as PostgreSQL's text of it, money with
        // its currency sign ($1,234,567.89), in the LONGTEXT the type map
        // gives it.
        args.insert(args.begin(), "/T=public.*");
        const Migration migrated = morvane::testing::Migrate(run.path(), PgSource("lit_pg"), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated.import) << migrated.log;
        if (road.toPg) {
            EXPECT_EQ(pg.query(all, "lit_target"), expected) << migrated.log;
            EXPECT_EQ(pg.query(texts, "lit_target"), expectedTexts) << migrated.log;
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(CAST(u AS CHAR), 'N'),"
                               " MD5(IFNULL(t, 'N'))) ORDER BY id SEPARATOR ';') FROM ids",
                               "lit_target"),
                      expectedTexts)
                << migrated.log;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(CAST(u AS CHAR), 'N'), IFNULL(m, 'N'),"
                               " IFNULL(iv, 'N'), IFNULL(bs, 'N'), IFNULL(f, 'N'), MD5(IFNULL(t, 'N'))) ORDER BY id"
                               " SEPARATOR ';') FROM kinds",
                               "lit_target"),
                      expectedMy)
                << migrated.log;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(m, 'N')) ORDER BY id SEPARATOR ';')"
                               " FROM idsm",
                               "lit_target"),
                      "1|$0.00;2|-$12.50;3|N;4|$1,234,567.89")
                << migrated.log;
        }
    }
    pg.query("DROP DATABASE IF EXISTS lit_pg WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS lit_target");
}

// A double's and a real's negative zero arrive as negative zero on every
// road into PostgreSQL (bare in an INSERT, -0 is the integer 0, which the
// column would take as +0); MariaDB has no negative zero (its own
// SELECT -0e0 gives 0), where they arrive as its zero. An exact number's
// zero, which has no sign, and the other values beside them arrive as they
// were.
TEST(ValueLiterals, PostgreSqlNegativeZerosArriveWithTheirSign)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS lit_zero WITH (FORCE)");
    pg.query("CREATE DATABASE lit_zero");
    pg.query(R"SQL(
CREATE TABLE zeros (id integer PRIMARY KEY, d double precision, r real, n numeric(5,2), i integer);
INSERT INTO zeros VALUES
  (1, '-0', '-0', -0.0, -0), (2, '0', '0', 0, 0), (3, '-0.0e5', '-0e-3', '-0.00', 0),
  (4, '-1.5e-300', '-1.5e-30', -1.5, -1), (5, NULL, NULL, NULL, NULL);
)SQL",
             "lit_zero");
    const std::string expected = pg.query("SELECT string_agg(concat_ws('|', id, coalesce(d::text, 'N'),"
                                          " coalesce(r::text, 'N'), coalesce(n::text, 'N'), coalesce(i::text, 'N')),"
                                          " ';' ORDER BY id) FROM zeros",
                                          "lit_zero");
    ASSERT_EQ(expected, "1|-0|-0|0.00|0;2|0|0|0.00|0;3|-0|-0|0.00|0;4|-1.5e-300|-1.5e-30|-1.50|-1;5|N|N|N|N");
    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        if (road.toPg)
            pg.query("CREATE SCHEMA IF NOT EXISTS public", "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        args.insert(args.begin(), "/T=public.*");
        const Migration migrated = morvane::testing::Migrate(run.path(), PgSource("lit_zero"), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated.import) << migrated.log;
        if (road.toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, coalesce(d::text, 'N'), coalesce(r::text, 'N'),"
                               " coalesce(n::text, 'N'), coalesce(i::text, 'N')), ';' ORDER BY id) FROM zeros",
                               "lit_target"),
                      expected)
                << migrated.log;
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(CAST(d AS CHAR), 'N'),"
                               " IFNULL(CAST(r AS CHAR), 'N'), IFNULL(n, 'N'), IFNULL(i, 'N')) ORDER BY id"
                               " SEPARATOR ';') FROM zeros",
                               "lit_target"),
                      "1|0|0|0.00|0;2|0|0|0.00|0;3|0|0|0.00|0;4|-1.5e-300|-1.5e-30|-1.50|-1;5|N|N|N|N")
                << migrated.log;
        }
    }
    ASSERT_EQ(my.query("SELECT CAST(-0e0 AS CHAR)"), "0");
    pg.query("DROP DATABASE IF EXISTS lit_zero WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS lit_target");
}

// A MariaDB TINYINT(1) becomes PostgreSQL's boolean: its 0 and 1 arrive as
// false and true in INSERT statements as in data files, and its texts as
// they were.
TEST(ValueLiterals, MariaDbFlagsAndTextsArriveInPostgreSqlInsertStatements)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS lit_my; CREATE DATABASE lit_my CHARACTER SET utf8mb4");
    my.query("CREATE TABLE flags (id INT PRIMARY KEY, b TINYINT(1), t VARCHAR(60));"
             " INSERT INTO flags VALUES (1, 1, '1+1'), (2, 0, 'id'), (3, NULL, 'a\\'b\\\\c'),"
             " (4, 1, '''); DROP TABLE flags; --')",
             "lit_my");
    const std::string expected =
        my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, CASE WHEN b IS NULL THEN 'N' WHEN b THEN 'true' ELSE 'false'"
                 " END, MD5(t)) ORDER BY id"
                 " SEPARATOR ';') FROM flags",
                 "lit_my");
    for (const char* format : {"", "/OF=INS"}) {
        SCOPED_TRACE(format);
        pg.query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
        pg.query("CREATE DATABASE lit_target");
        pg.query("CREATE SCHEMA lit_my", "lit_target");
        TempDir run;
        std::vector<std::string> args = {"/U=root", "/T=lit_my.*", "/TARGET=PostgreSQL", "/TVER=15",
                                         "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=lit_target",
                                         "/TU=" + pg.user()};
        if (*format)
            args.push_back(format);
        const Migration migrated = morvane::testing::Migrate(run.path(), MariaDbSource("lit_my"), args, "PostgreSQL");
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated.import) << migrated.log;
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, coalesce(b::text, 'N'), md5(t)), ';' ORDER BY id)"
                           " FROM lit_my.flags",
                           "lit_target"),
                  expected)
            << migrated.log;
    }
    my.query("DROP DATABASE IF EXISTS lit_my");
    pg.query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
}

// SQLite's reals arrive in both targets as the same doubles, every digit
// of them, on every road: the driver's text of a real has 15 digits, which
// name another double (0.1 + 0.2 as 0.3, the largest double as a number
// beyond it). The source's doubles are SQLite's own, exactly, by its
// ieee754() (M * 2^E). A real in a column of no type or of BLOB arrives as
// the bytes of the shortest text of its double; a BLOB, a text or an
// integer there that looks like the form a real is read in arrives as its
// own bytes.
TEST(ValueLiterals, SqliteRealsArriveAsTheSameDoubles)
{
    const char* const values[] = {"0.1 + 0.2",
                                  "2.0 / 3",
                                  "123456789.12345678",
                                  "1.7976931348623157e308",
                                  "-1.7976931348623157e308",
                                  "2.2250738585072014e-308",
                                  "1e300",
                                  "1.0000000000000002",
                                  "0.1",
                                  "1e-7",
                                  "3.0",
                                  "-2.5",
                                  "1e120 * 3.3",
                                  "4.35e-290 / 7"};
    // Values of the bytes columns that are no reals of the table above, or
    // reals of no pair.
    const std::pair<const char*, const char*> bytes[] = {
        {"X'FE312032'", "CAST(X'FE31202D33' AS TEXT)"},  // a real's pair, as a BLOB and a text
        {"X'FF41'", "X'FFFE00'"},                         // the mark put before a value
        {"X'FE'", "CAST(X'FF' AS TEXT)"},
        {"7", "'abc'"},
        {"'X''41'''", "-12"},
        {"0.0", "9e999"},
        {"NULL", "-0.0"},
    };
    std::string sql = "CREATE TABLE reals (id INTEGER PRIMARY KEY, r REAL, d DOUBLE PRECISION, t, b BLOB);";
    int id = 0;
    for (const char* v : values)
        sql += " INSERT INTO reals VALUES (" + std::to_string(++id) + ", " + v + ", -(" + v + "), " + v + ", -(" + v +
               "));";
    id = 100;
    for (const auto& [t, b] : bytes)
        sql += " INSERT INTO reals (id, t, b) VALUES (" + std::to_string(++id) + ", " + t + ", " + b + ");";
    TempDir folder;
    const fs::path db = folder / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto source = morvane::testing::runProcess(
        {"sqlite3", db.string(), "SELECT ieee754_mantissa(r), ieee754_exponent(r), ieee754_mantissa(d),"
                                 " ieee754_exponent(d) FROM reals WHERE id < 100 ORDER BY id"});
    ASSERT_EQ(source.exitCode, 0) << source.err;
    std::vector<std::pair<double, double>> expected;
    for (const std::string& line : Lines(source.out)) {
        long long m1 = 0, m2 = 0;
        int e1 = 0, e2 = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lld|%d|%lld|%d", &m1, &e1, &m2, &e2), 4) << line;
        expected.emplace_back(std::ldexp(static_cast<double>(m1), e1), std::ldexp(static_cast<double>(m2), e2));
    }
    ASSERT_EQ(expected.size(), std::size(values));
    // The driver's own text says otherwise for the first of them.
    ASSERT_NE(expected[0].first, 0.3);
    const auto sourceBytes = morvane::testing::runProcess(
        {"sqlite3", db.string(),
         "SELECT CASE WHEN t IS NULL THEN 'NULL' ELSE hex(t) END || '|' || CASE WHEN b IS NULL THEN 'NULL' ELSE hex(b)"
         " END FROM reals WHERE id > 100 ORDER BY id"});
    ASSERT_EQ(sourceBytes.exitCode, 0) << sourceBytes.err;
    ASSERT_EQ(Lines(sourceBytes.out).size(), std::size(bytes));

    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        args.insert(args.begin(), "/T=*.*");
        const Migration migrated = morvane::testing::Migrate(run.path(), SqliteSource(db), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated.import) << migrated.log;
        const std::string loaded =
            road.toPg ? PgServer::instance().query("SELECT string_agg(r::text || '|' || d::text || '|' || "
                                                   "convert_from(t, 'UTF8') || '|' || convert_from(b, 'UTF8'), "
                                                   "E'\\n' ORDER BY id) FROM reals WHERE id < 100",
                                                   "lit_target")
                      : MariaDbServer::instance().query(
                            "SELECT CONCAT(CAST(r AS CHAR), '|', CAST(d AS CHAR), '|', CAST(t AS CHAR), '|', "
                            "CAST(b AS CHAR)) FROM reals WHERE id < 100 ORDER BY id",
                            "lit_target");
        const std::vector<std::string> rows = Lines(loaded);
        ASSERT_EQ(rows.size(), expected.size()) << loaded << migrated.log;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(std::string(values[i]) + " arrived as " + rows[i]);
            std::vector<std::string> parts;
            for (std::size_t at = 0;;) {
                const std::size_t bar = rows[i].find('|', at);
                parts.push_back(rows[i].substr(at, bar == std::string::npos ? bar : bar - at));
                if (bar == std::string::npos)
                    break;
                at = bar + 1;
            }
            ASSERT_EQ(parts.size(), 4u);
            EXPECT_EQ(std::strtod(parts[0].c_str(), nullptr), expected[i].first);
            EXPECT_EQ(std::strtod(parts[1].c_str(), nullptr), expected[i].second);
            // The columns of no number type hold the bytes of a text that
            // reads back as the double.
            EXPECT_EQ(std::strtod(parts[2].c_str(), nullptr), expected[i].first);
            EXPECT_EQ(std::strtod(parts[3].c_str(), nullptr), expected[i].second);
        }
        const std::string loadedBytes =
            road.toPg ? PgServer::instance().query(
                            "SELECT string_agg(coalesce(upper(encode(t, 'hex')), 'NULL') || '|' || "
                            "coalesce(upper(encode(b, 'hex')), 'NULL'), E'\\n' ORDER BY id) FROM reals WHERE id > 100",
                            "lit_target")
                      : MariaDbServer::instance().query(
                            "SELECT CONCAT(coalesce(hex(t), 'NULL'), '|', coalesce(hex(b), 'NULL')) FROM reals"
                            " WHERE id > 100 ORDER BY id",
                            "lit_target");
        EXPECT_EQ(Lines(loadedBytes), Lines(sourceBytes.out)) << migrated.log;
    }
    PgServer::instance().query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    MariaDbServer::instance().query("DROP DATABASE IF EXISTS lit_target");
}

// SQLite keeps a text of any length in a BOOLEAN, a TIME, a DATE or an
// INTEGER column, longer than its type's size says: such a value is read
// whole and fails its row by name, on every road; the table's other rows
// arrive.
TEST(ValueLiterals, SqliteLongTextsOfShortTypesFailTheirRowsOnly)
{
    struct Case {
        const char* column;
        const char* value;  // as SQLite is given it
        const char* why;    // what the log says, or "" where it loads
    };
    const Case cases[] = {
        {"b", "printf('%.*c', 300, 'x')", "is no integer"},
        {"b", "'true'", "is no integer"},
        {"tm", "printf('%.*c', 300, 'y')", "is no date or time, which the column's TIME(6) holds only"},
        {"tm", "'10:00:00'", ""},
        {"dt", "'2021-01-01' || printf('%.*c', 200, '9')", "is no date or time, which the column's DATE holds only"},
        {"dt", "'later'", "is no date or time"},
        // SQLite keeps an integer beyond 64 bits as a real.
        {"i", "printf('%.*c', 300, '7')", "is no integer"},
        {"i", "printf('%.*c', 300, 'w')", "is no integer"},
        {"b", "1", ""},
    };
    std::string sql = "CREATE TABLE lng (id INTEGER PRIMARY KEY, b BOOLEAN, tm TIME, dt DATE, i INTEGER);";
    int id = 0;
    for (const Case& c : cases)
        sql += " INSERT INTO lng (id, " + std::string(c.column) + ") VALUES (" + std::to_string(++id) + ", " + c.value +
               ");";
    TempDir folder;
    const fs::path db = folder / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        args.insert(args.begin(), "/T=*.*");
        const Migration migrated = morvane::testing::Migrate(run.path(), SqliteSource(db), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 1) << Describe(migrated.import) << migrated.log;
        id = 0;
        for (const Case& c : cases) {
            ++id;
            SCOPED_TRACE(std::string(c.column) + " " + c.value);
            const std::string count = road.toPg ? PgServer::instance().query(
                                                      "SELECT count(*) FROM lng WHERE id = " + std::to_string(id),
                                                      "lit_target")
                                                : MariaDbServer::instance().query(
                                                      "SELECT COUNT(*) FROM lng WHERE id = " + std::to_string(id),
                                                      "lit_target");
            const std::string line = RowLine(migrated.log, "lng", c.column, id);
            if (!*c.why) {
                EXPECT_EQ(count, "1") << migrated.log;
                EXPECT_EQ(line, "");
                continue;
            }
            EXPECT_EQ(count, "0");
            EXPECT_NE(line.find(c.why), std::string::npos) << migrated.log;
            EXPECT_NE(line.find("the row is not loaded"), std::string::npos) << line;
        }
    }
    PgServer::instance().query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    MariaDbServer::instance().query("DROP DATABASE IF EXISTS lit_target");
}

// A SQLite text longer than its VARCHAR(n) or CHAR(n) costs its own row
// only, in the first, a middle and the last row of its table, on every road
// into both targets (PostgreSQL's COPY would lose the whole table, an
// INSERT the statements after it, MariaDB's LOAD DATA would cut it): every
// other row arrives byte for byte, a text of exactly its length (of
// two-byte characters, or ending in blanks) among them, and each long one is
// named in the log and kept in the rejected file.
TEST(ValueLiterals, SqliteTextsLongerThanTheirColumnsFailTheirRowsAlone)
{
    struct Case {
        const char* s;      // the VARCHAR(5)'s value, as SQLite is given it
        const char* c;      // the CHAR(3)'s
        const char* column; // the column the log names, or "" where the row loads
        const char* why;    // what it says of the value
        const char* kept;   // a part of the row the rejected file holds
    };
    const Case cases[] = {
        {"'first' || printf('%.*c', 495, 'x')", "'ab'", "s", "is 500 character(s) long", "firstxxxx"},
        {"'abcde'", "'abc'", "", "", ""},
        {"'ééééé'", "'€€€'", "", "", ""},
        {"'ab   '", "NULL", "", "", ""},
        {"'ok'", "'four'", "c", "is 4 character(s) long, and the column's declared length is 3", "four"},
        {"'éééééé'", "'a'", "s", "is 6 character(s) long", "\xC3\xA9\xC3\xA9"},
        {"123456", "'b'", "s", "is 6 character(s) long", "123456"},
        {"'abc  ' || ' '", "'c'", "s", "is 6 character(s) long", "abc"},
        {"NULL", "''", "", "", ""},
        {"'x'');--'", "'d'", "s", "is 6 character(s) long, and the column's declared length is 5", "--"},
    };
    std::string sql = "CREATE TABLE lng5 (id INTEGER PRIMARY KEY, s VARCHAR(5), c CHAR(3), t TEXT);";
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        sql += " INSERT INTO lng5 VALUES (" + std::to_string(id) + ", " + c.s + ", " + c.c + ", 'row " +
               std::to_string(id) + "');";
    }
    TempDir folder;
    const fs::path db = folder / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto source = morvane::testing::runProcess(
        {"sqlite3", db.string(),
         "SELECT id || '|' || iif(s IS NULL, 'N', hex(s)) || '|' || iif(c IS NULL, 'N', hex(c)) || '|' || hex(t)"
         " FROM lng5 ORDER BY id"});
    ASSERT_EQ(source.exitCode, 0) << source.err;
    std::map<int, std::string> sourceRows;
    for (const std::string& line : Lines(source.out))
        sourceRows[std::stoi(line)] = line;
    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        args.insert(args.begin(), "/T=*.*");
        const Migration migrated = morvane::testing::Migrate(run.path(), SqliteSource(db), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 1) << Describe(migrated.import) << migrated.log;
        // Blanks a CHAR(3) pads with are no part of its value in either
        // target, as SQLite keeps none.
        const std::string loaded =
            road.toPg ? PgServer::instance().query(
                            "SELECT string_agg(concat_ws('|', id, coalesce(upper(encode(convert_to(s, 'UTF8'), 'hex')),"
                            " 'N'), coalesce(upper(encode(convert_to(rtrim(c), 'UTF8'), 'hex')), 'N'),"
                            " upper(encode(convert_to(t, 'UTF8'), 'hex'))), E'\\n' ORDER BY id) FROM lng5",
                            "lit_target")
                      : MariaDbServer::instance().query(
                            "SELECT CONCAT_WS('|', id, IFNULL(HEX(s), 'N'), IFNULL(HEX(c), 'N'), HEX(t))"
                            " FROM lng5 ORDER BY id",
                            "lit_target");
        std::map<int, std::string> targetRows = RowsById(loaded);
        const std::string rejected = RejectedFiles(migrated.out);
        id = 0;
        for (const Case& c : cases) {
            ++id;
            SCOPED_TRACE(std::to_string(id) + " " + c.s + " " + c.c);
            if (!*c.column) {
                EXPECT_EQ(targetRows[id], sourceRows[id]) << migrated.log;
                continue;
            }
            EXPECT_EQ(targetRows.count(id), 0u) << targetRows[id];
            const std::string line = RowLine(migrated.log, "lng5", c.column, id);
            EXPECT_NE(line.find(c.why), std::string::npos) << migrated.log;
            EXPECT_NE(line.find("the row is not loaded"), std::string::npos) << line;
            EXPECT_NE(rejected.find(c.kept), std::string::npos) << rejected;
            EXPECT_NE(rejected.find("row " + std::to_string(id)), std::string::npos) << rejected;
        }
    }
    PgServer::instance().query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    MariaDbServer::instance().query("DROP DATABASE IF EXISTS lit_target");
}

// A PostgreSQL bpchar of no length holds a text of any length: it arrives
// whole in both families (bpchar into PostgreSQL, where CHAR(0) is no type;
// LONGTEXT into the MySQL family, where the bare CHAR a bare character
// becomes is CHAR(1) and would cut it). A "char" holding a byte that is no
// ASCII character reads as four characters (its octal escape), which the
// character(1) both targets make of it do not hold: such a value in the
// first, a middle and the last row keeps its row apart by name on every
// road into both, where PostgreSQL's COPY would fail the table whole and
// MariaDB cut it; every other row arrives byte for byte, a char(n)'s and a
// bpchar's padding blanks among them, and a varchar(5) the target's
// VARCHAR(5) holds is never named.
TEST(ValueLiterals, PostgreSqlTextsLongerThanTheirTargetColumnsFailTheirRowsAlone)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    struct Case {
        const char* b;      // the bpchar's value, as PostgreSQL is given it
        const char* q;      // the "char"'s
        const char* named;  // the column both targets' row is refused by, or ""
        const char* kept;   // a part of the refused row its rejected file holds
    };
    const Case cases[] = {
        {"'x'", "'\\200'", "q", "\\200"},
        {"'first long'", "'a'", "", ""},
        {"'é'", "NULL", "", ""},
        {"'z  '", "'c'", "", ""},
        {"'mi'', 1); DROP TABLE lng; --'", "'d'", "", ""},
        {"NULL", "'\\351'", "q", "\\351"},
        {"''", "'g'", "", ""},
        {"'€'", "'e'", "", ""},
        {"'la' || repeat('s', 600) || 't'", "'f'", "", ""},
        {"repeat('€', 70000)", "'h'", "", ""},
        {"'last'", "'\\377'", "q", "\\377"},
    };
    pg.query("DROP DATABASE IF EXISTS lit_long WITH (FORCE)");
    pg.query("CREATE DATABASE lit_long");
    std::string sql = "CREATE TABLE lng (id integer PRIMARY KEY, b bpchar, c char(3), v varchar(5), t text, q \"char\");";
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        sql += " INSERT INTO lng VALUES (" + std::to_string(id) + ", " + c.b + ", 'a', 'ééééé', 'row " +
               std::to_string(id) + "', " + c.q + ");";
    }
    pg.query(sql, "lit_long");
    // Blanks a CHAR pads with are no part of its value in either target.
    const std::string shown =
        "string_agg(concat_ws('|', id, coalesce(upper(encode(convert_to(rtrim(b), 'UTF8'), 'hex')), 'N'),"
        " upper(encode(convert_to(rtrim(c), 'UTF8'), 'hex')), upper(encode(convert_to(v, 'UTF8'), 'hex')),"
        " upper(encode(convert_to(t, 'UTF8'), 'hex')), coalesce(upper(encode(convert_to(q::text, 'UTF8'), 'hex')),"
        " 'N')), E'\\n' ORDER BY id) FROM lng";
    std::map<int, std::string> sourceRows;
    for (const std::string& line : Lines(pg.query("SELECT " + shown, "lit_long")))
        if (!line.empty())
            sourceRows[std::stoi(line)] = line;
    ASSERT_EQ(sourceRows.size(), std::size(cases));
    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        if (road.toPg)
            pg.query("CREATE SCHEMA IF NOT EXISTS public", "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        args.insert(args.begin(), "/T=public.*");
        const Migration migrated = morvane::testing::Migrate(run.path(), PgSource("lit_long"), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 1) << Describe(migrated.import) << migrated.log;
        const std::string loaded =
            road.toPg ? pg.query("SELECT " + shown, "lit_target")
                      // A bpchar's trailing blanks are no part of its
                      // value (PostgreSQL compares and casts without them),
                      // nor of a LONGTEXT's under a PAD SPACE collation.
                      : my.query("SELECT CONCAT_WS('|', id, IFNULL(HEX(RTRIM(b)), 'N'), HEX(c), HEX(v), HEX(t),"
                                 " IFNULL(HEX(q), 'N'))"
                                 " FROM lng ORDER BY id",
                                 "lit_target");
        std::map<int, std::string> targetRows = RowsById(loaded);
        const std::string rejected = RejectedFiles(migrated.out);
        id = 0;
        for (const Case& c : cases) {
            ++id;
            SCOPED_TRACE(std::to_string(id) + " " + c.b + " " + c.q);
            const char* column = c.named;
            if (!*column) {
                EXPECT_EQ(targetRows[id], sourceRows[id]) << migrated.log;
                continue;
            }
            EXPECT_EQ(targetRows.count(id), 0u) << targetRows[id];
            const std::string line = RowLine(migrated.log, "public.lng", column, id);
            EXPECT_NE(line.find("and the column's declared length is 1 character(s)"), std::string::npos)
                << migrated.log;
            EXPECT_NE(line.find("the row is not loaded"), std::string::npos) << line;
            EXPECT_NE(rejected.find(c.kept), std::string::npos) << rejected;
            EXPECT_NE(rejected.find("row " + std::to_string(id)), std::string::npos) << rejected;
        }
        // No other column is named.
        for (const char* column : {", column b,", ", column c,", ", column v,", ", column t,"})
            EXPECT_EQ(migrated.log.find(column), std::string::npos) << migrated.log;
    }
    pg.query("DROP DATABASE IF EXISTS lit_long WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS lit_target");
}

// A MariaDB table's values arrive whole where the target counts its
// columns' lengths otherwise than MariaDB stores them: a utf8mb4
// VARCHAR(5) of five characters of four bytes and a latin1 CHAR(3) of
// three accented letters (characters in both families), a VARBINARY(4) of
// four bytes (bytes). A text holding a NUL, which no PostgreSQL text
// holds, in the first, a middle and the last row keeps its row apart by
// name on every road there, every other row arriving byte for byte; into
// MariaDB every row arrives, nothing named.
TEST(ValueLiterals, MariaDbTextsOfEveryLengthArriveOrFailTheirRowsAlone)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    struct Case {
        const char* v;
        const char* l;
        const char* b;
        const char* t;
        bool nul; // t holds a NUL: its row is named into PostgreSQL
    };
    const Case cases[] = {
        {"'ab'", "'ab'", "0x00", "'a\\0b'", true},
        {"'\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80'", "'\xC3\xA9\xC3\xA9\xC3\xA9'",
         "0x01020304", "'four-byte letters'", false},
        {"'ééééé'", "'ab '", "0xFFFFFFFF", "'x''); DROP TABLE mlen; --'", false},
        {"'mid'", "'é'", "0x0A0D", "'mid\\0dle'", true},
        {"NULL", "NULL", "NULL", "NULL", false},
        {"'€€€€€'", "''", "''", "''", false},
        {"'last'", "'z'", "0x00000000", "'\\0'", true},
    };
    my.query("DROP DATABASE IF EXISTS lit_ml; CREATE DATABASE lit_ml CHARACTER SET utf8mb4");
    std::string sql = "CREATE TABLE mlen (id INT PRIMARY KEY, v VARCHAR(5) CHARACTER SET utf8mb4,"
                      " l CHAR(3) CHARACTER SET latin1, b VARBINARY(4), t TEXT CHARACTER SET utf8mb4);";
    int id = 0;
    for (const Case& c : cases)
        sql += " INSERT INTO mlen VALUES (" + std::to_string(++id) + ", " + c.v + ", " + c.l + ", " + c.b + ", " +
               c.t + ");";
    my.query("SET NAMES utf8mb4; " + sql, "lit_ml");
    const char* const myShown = "SELECT CONCAT_WS('|', id, IFNULL(HEX(CONVERT(v USING utf8mb4)), 'N'),"
                                " IFNULL(HEX(CONVERT(l USING utf8mb4)), 'N'), IFNULL(HEX(b), 'N'),"
                                " IFNULL(HEX(CONVERT(t USING utf8mb4)), 'N')) FROM mlen ORDER BY id";
    const std::map<int, std::string> sourceRows = RowsById(my.query(myShown, "lit_ml"));
    ASSERT_EQ(sourceRows.size(), std::size(cases));
    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        if (road.toPg)
            pg.query("CREATE SCHEMA lit_ml", "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        args.insert(args.begin(), {"/U=root", "/T=lit_ml.*"});
        const Migration migrated = morvane::testing::Migrate(run.path(), MariaDbSource("lit_ml"), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        // PostgreSQL has no latin1 collation: the column's is named, and
        // the run does not end as though nothing were left.
        ASSERT_EQ(migrated.convert.exitCode, road.toPg ? 255 : 0) << Describe(migrated);
        if (road.toPg)
            EXPECT_NE(migrated.log.find("column collation lit_ml.mlen.l: of latin1_swedish_ci"), std::string::npos)
                << migrated.log;
        EXPECT_EQ(migrated.import.exitCode, road.toPg ? 1 : 0) << Describe(migrated.import) << migrated.log;
        const std::map<int, std::string> targetRows = RowsById(
            road.toPg ? pg.query("SELECT string_agg(concat_ws('|', id,"
                                 " coalesce(upper(encode(convert_to(v, 'UTF8'), 'hex')), 'N'),"
                                 " coalesce(upper(encode(convert_to(rtrim(l), 'UTF8'), 'hex')), 'N'),"
                                 " coalesce(upper(encode(b, 'hex')), 'N'),"
                                 " coalesce(upper(encode(convert_to(t, 'UTF8'), 'hex')), 'N')), E'\\n' ORDER BY id)"
                                 " FROM lit_ml.mlen",
                                 "lit_target")
                      : my.query(myShown, "lit_target"));
        const std::string rejected = RejectedFiles(migrated.out);
        id = 0;
        for (const Case& c : cases) {
            ++id;
            SCOPED_TRACE(std::to_string(id) + " " + c.v + " " + c.t);
            if (!(road.toPg && c.nul)) {
                EXPECT_EQ(targetRows.count(id) ? targetRows.at(id) : "", sourceRows.at(id)) << migrated.log;
                continue;
            }
            EXPECT_EQ(targetRows.count(id), 0u) << targetRows.at(id);
            const std::string line = RowLine(migrated.log, "lit_ml.mlen", "t", id);
            EXPECT_NE(line.find("holds a NUL byte"), std::string::npos) << migrated.log;
            EXPECT_NE(rejected.find(std::to_string(id)), std::string::npos) << rejected;
        }
        for (const char* column : {", column v,", ", column l,", ", column b,"})
            EXPECT_EQ(migrated.log.find(column), std::string::npos) << migrated.log;
        if (!road.toPg)
            EXPECT_EQ(migrated.log.find(", column t,"), std::string::npos) << migrated.log;
    }
    my.query("DROP DATABASE IF EXISTS lit_ml");
    pg.query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS lit_target");
}

// A SQLite text keeps any length whatever its column's declared type: a
// declared TINYTEXT or TEXT becomes a type of no length in both families,
// never MariaDB's TINYTEXT of 255 bytes or TEXT of 65535, so every value
// arrives whole on every road, one of more than 255 bytes (of two-, three-
// and four-byte characters or one-byte ones, and one of 280,000 bytes) in
// the first, a middle and the last row among them, and no row is named.
TEST(ValueLiterals, SqliteTextsOfShortTextTypesArriveWholeInBothFamilies)
{
    // n times the character: SQLite's zeroblob(n) is 2n zeros in hex.
    const auto times = [](int n, const char* character) {
        return "replace(hex(zeroblob(" + std::to_string(n) + ")), '00', '" + character + "')";
    };
    const std::string cases[] = {
        times(128, "é"),
        times(127, "é") + " || 'a'",
        times(255, "a"),
        times(86, "€"),
        "NULL",
        times(63, "\xF0\x9F\x98\x80") + " || '''--'",
        times(85, "€"),
        times(70000, "\xF0\x9F\x98\x80"),
    };
    std::string sql = "CREATE TABLE blen (id INTEGER PRIMARY KEY, tt TINYTEXT, t TEXT);";
    int id = 0;
    for (const std::string& c : cases) {
        ++id;
        // The TEXT column holds the same value and its row's number.
        sql += " INSERT INTO blen VALUES (" + std::to_string(id) + ", " + c + ", coalesce(" + c + ", '') || 'row " +
               std::to_string(id) + "');";
    }
    TempDir folder;
    const fs::path db = folder / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto source = morvane::testing::runProcess(
        {"sqlite3", db.string(),
         "SELECT id || '|' || iif(tt IS NULL, 'N', hex(tt)) || '|' || hex(t) FROM blen ORDER BY id"});
    ASSERT_EQ(source.exitCode, 0) << source.err;
    const std::map<int, std::string> sourceRows = RowsById(source.out);
    ASSERT_EQ(sourceRows.size(), std::size(cases));
    for (const Road& road : kRoads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "lit_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "lit_target");
        args.insert(args.begin(), "/T=*.*");
        const Migration migrated = morvane::testing::Migrate(run.path(), SqliteSource(db), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated.import) << migrated.log;
        const std::map<int, std::string> targetRows = RowsById(
            road.toPg ? PgServer::instance().query(
                            "SELECT string_agg(concat_ws('|', id, coalesce(upper(encode(convert_to(tt, 'UTF8'), 'hex')),"
                            " 'N'), upper(encode(convert_to(t, 'UTF8'), 'hex'))), E'\\n' ORDER BY id) FROM blen",
                            "lit_target")
                      : MariaDbServer::instance().query(
                            "SELECT CONCAT_WS('|', id, IFNULL(HEX(tt), 'N'), HEX(t)) FROM blen ORDER BY id",
                            "lit_target"));
        id = 0;
        for (const std::string& c : cases) {
            ++id;
            SCOPED_TRACE(std::to_string(id) + " " + c);
            EXPECT_TRUE(targetRows.count(id) && targetRows.at(id) == sourceRows.at(id))
                << (targetRows.count(id) ? targetRows.at(id).substr(0, 300) : "absent");
        }
        EXPECT_EQ(migrated.log.find("table blen, column"), std::string::npos) << migrated.log;
        EXPECT_EQ(RejectedFiles(migrated.out), "");
    }
    PgServer::instance().query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
    MariaDbServer::instance().query("DROP DATABASE IF EXISTS lit_target");
}

// A MariaDB table of numbers, date-times, an enumeration and hostile texts
// arrives in PostgreSQL as its values on every road: 17-digit doubles as
// the same doubles, and no text computed.
TEST(ValueLiterals, MariaDbValuesOfEveryKindArriveInPostgreSqlAsTheyWere)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS lit_mk; CREATE DATABASE lit_mk CHARACTER SET utf8mb4");
    my.query("CREATE TABLE kinds (id INT PRIMARY KEY, d DOUBLE, n DECIMAL(10,2), big BIGINT, dt DATETIME(6),"
             " dd DATE, e ENUM('a', 'b''c', '1+1'), v VARCHAR(60));"
             " INSERT INTO kinds VALUES"
             " (1, 0.1 + 0.2, 12345678.25, 9223372036854775807, '2021-01-01 10:00:00.123456', '2021-06-01', 'a', '1+1'),"
             " (2, 2.0e0 / 3, -0.5, -9223372036854775808, '1000-01-01 00:00:00', '9999-12-31', 'b''c', 'id'),"
             " (3, 1.7976931348623157e308, 0, 0, NULL, NULL, '1+1', '''); DROP TABLE kinds; --'),"
             " (4, -2.2250738585072014e-308, NULL, NULL, '2024-02-29 23:59:59.999999', '2024-02-29', NULL,"
             " 'a\\\\b''c\\nd'),"
             " (5, 123456789.12345678, 99999999.99, 1, '2021-01-01 00:00:00', '2021-01-01', 'a', NULL)",
             "lit_mk");
    // One a line: GROUP_CONCAT cuts a double's text.
    const std::string doubles = my.query("SELECT d FROM kinds ORDER BY id", "lit_mk");
    const std::string rest =
        my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(n, 'N'), IFNULL(big, 'N'),"
                 " IFNULL(DATE_FORMAT(dt, '%Y-%m-%d %H:%i:%s.%f'), 'N'), IFNULL(dd, 'N'), IFNULL(e, 'N'),"
                 " MD5(IFNULL(v, 'N'))) ORDER BY id SEPARATOR ';') FROM kinds",
                 "lit_mk");
    for (const char* format : {"", "/OF=INS"}) {
        for (const char* options : {"", "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\n"}) {
            SCOPED_TRACE(std::string(format) + " " + options);
            pg.query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
            pg.query("CREATE DATABASE lit_target");
            pg.query("CREATE SCHEMA lit_mk", "lit_target");
            TempDir run;
            MigrationSetup setup;
            setup.options = options;
            std::vector<std::string> args = {"/U=root", "/T=lit_mk.*", "/TARGET=PostgreSQL", "/TVER=15",
                                             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=lit_target",
                                             "/TU=" + pg.user()};
            if (*format)
                args.push_back(format);
            const Migration migrated =
                morvane::testing::Migrate(run.path(), MariaDbSource("lit_mk"), args, "PostgreSQL", setup);
            ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
            EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated.import) << migrated.log;
            const std::string loadedDoubles =
                pg.query("SELECT string_agg(d::text, E'\\n' ORDER BY id) FROM lit_mk.kinds", "lit_target");
            std::stringstream a(doubles), b(loadedDoubles);
            std::string x, y;
            while (std::getline(a, x)) {
                ASSERT_TRUE(std::getline(b, y)) << loadedDoubles;
                EXPECT_EQ(std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr)) << x << " arrived as " << y;
            }
            EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, coalesce(n::text, 'N'), coalesce(big::text, 'N'),"
                               " coalesce(to_char(dt, 'YYYY-MM-DD HH24:MI:SS.US'), 'N'), coalesce(dd::text, 'N'),"
                               " coalesce(e::text, 'N'), md5(coalesce(v, 'N'))), ';' ORDER BY id) FROM lit_mk.kinds",
                               "lit_target"),
                      rest)
                << migrated.log;
        }
    }
    my.query("DROP DATABASE IF EXISTS lit_mk");
    pg.query("DROP DATABASE IF EXISTS lit_target WITH (FORCE)");
}

namespace {

// One column of a type matrix: its type in the source, its values in the
// rows of the matrix (SQL literals of the source, "NULL" for none), and the
// text each server gives of it, compared byte for byte by their hex: the
// source's `src`, the target's `pg` or `my` ("@" stands for the column).
// A double or a real is compared as the number its text reads as.
struct MatrixColumn {
    const char* name;
    const char* type;
    std::vector<const char*> values;
    const char* src = "@::text";
    const char* my = "CAST(@ AS CHAR)";
    char number = 0; // 'd' a double, 'f' a real, 0 a text
};

std::vector<std::string> SplitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos)
            return parts;
        at = end + 1;
    }
}

std::string Unhex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// A column's texts as they read, for a failure's message.
std::string Shown(const std::string& hexes)
{
    std::string out;
    for (const std::string& h : SplitOn(hexes, ','))
        out += (h == "N" ? std::string("NULL") : "[" + Unhex(h) + "]") + " ";
    return out;
}

std::string Substituted(const char* form, const std::string& column)
{
    std::string out;
    for (const char* p = form; *p; ++p)
        if (*p == '@')
            out += column;
        else
            out += *p;
    return out;
}

// Each column's values, row by row, as the hex of the given server's text
// of them ("N" for NULL): one text per column, rows joined by ",".
std::vector<std::string> MatrixTexts(const std::vector<MatrixColumn>& columns, const std::string& table, bool pg,
                                     const std::string& database, bool source)
{
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string quoted =
            pg ? "\"" + std::string(columns[i].name) + "\"" : "`" + std::string(columns[i].name) + "`";
        const std::string expr = Substituted(pg ? (source ? columns[i].src : "@::text") : columns[i].my, quoted);
        if (pg)
            sql += std::string(i ? " || '/' || " : "") + "(SELECT string_agg(coalesce(upper(encode(convert_to(" + expr +
                ", 'UTF8'), 'hex')), 'N'), ',' ORDER BY id) FROM " + table + " WHERE id < 10)";
        else
            sql += std::string(i ? ", '/', " : "CONCAT(") + "(SELECT GROUP_CONCAT(IFNULL(HEX(" + expr +
                "), 'N') ORDER BY id SEPARATOR ',') FROM " + table + " WHERE id < 10)";
    }
    if (!pg)
        sql += ")";
    const std::string text = pg
        ? PgServer::instance().query(sql, database)
        : MariaDbServer::instance().query("SET SESSION group_concat_max_len = 1000000; " + sql, database);
    return SplitOn(text, '/');
}

// The numbers of a column's texts of its values as one text each, so that
// two spellings of one double compare equal.
std::string NumbersOf(const std::string& hexes, char kind)
{
    std::string out;
    for (const std::string& h : SplitOn(hexes, ',')) {
        if (!out.empty())
            out += ",";
        if (h == "N") {
            out += "N";
            continue;
        }
        const std::string text = Unhex(h);
        char buffer[64];
        if (kind == 'f')
            std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(std::strtof(text.c_str(), nullptr)));
        else
            std::snprintf(buffer, sizeof buffer, "%.17g", std::strtod(text.c_str(), nullptr));
        out += buffer;
    }
    return out;
}

} // namespace

// A PostgreSQL table with a column of every base type a user declares, each
// holding its boundary values, 17-digit doubles and hostile texts, arrives
// in PostgreSQL and in MariaDB on every road as the source's values,
// compared by each server's own text of them; a row MariaDB has no value
// for (an infinite date, a NaN) is named in the log and kept out, with a
// non-zero exit of the import.
TEST(ValueLiterals, PostgreSqlTypeMatrixArrivesByValue)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const char* hostile = "E'''); DROP TABLE mx; --'";
    const std::vector<MatrixColumn> columns = {
        {"i2", "smallint", {"-32768", "32767", "0"}},
        {"i4", "integer", {"-2147483648", "2147483647", "0"}},
        {"i8", "bigint", {"-9223372036854775808", "9223372036854775807", "0"}},
        {"n",
         "numeric(38,10)",
         {"-9999999999999999999999999999.9999999999", "9999999999999999999999999999.9999999999", "0.0000000001"}},
        {"nu",
         "numeric",
         {"-1.5", "12345678901234567890123456789012345.123456789", "0"},
         "trim_scale(@)::text",
         "TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM CAST(@ AS CHAR)))"},
        {"r", "real", {"-3.4028235e+38", "1.17549435e-38", "0.1"}, "@::text", "CAST(CAST(@ AS DOUBLE) AS CHAR)", 'f'},
        {"d",
         "double precision",
         {"-1.7976931348623157e308", "2.2250738585072014e-308", "0.30000000000000004"},
         "@::text",
         "CAST(@ AS CHAR)",
         'd'},
        {"mo", "money", {"'-92233720368547758.08'", "'92233720368547758.07'", "'0.01'"}},
        {"c", "char(12)", {"'a'", "'1+1'", "E'a''b\\\\c'"}},
        {"vc", "varchar(60)", {"'vc'", hostile, "E'x\\ny\\r\\tz'"}},
        {"t", "text", {"''", "'1+1'", hostile}},
        {"lt", "text", {"repeat('x', 70000)", "repeat(E'''); DROP TABLE mx; --\\n', 3000)", "repeat('\\', 5000)"}},
        {"lb",
         "bytea",
         {"decode(repeat('00ff27', 20000), 'hex')", "'\\x'", "decode(repeat('5c', 9000), 'hex')"},
         "upper(encode(@, 'hex'))",
         "HEX(@)"},
        {"by", "bytea", {"'\\x00ff27'", "'\\x'", "'\\x5c30'"}, "upper(encode(@, 'hex'))", "HEX(@)"},
        {"dt", "date", {"'0001-01-01'", "'9999-12-31'", "'2024-02-29'"}},
        {"tm",
         "time(6)",
         {"'00:00:00'", "'23:59:59.999999'", "'12:00:00.5'"},
         "to_char(@, 'HH24:MI:SS.US')",
         "DATE_FORMAT(@, '%H:%i:%s.%f')"},
        {"ttz",
         "timetz(6)",
         {"'00:00:00+14'", "'23:59:59.999999-12'", "'12:00:00.5+02'"},
         "to_char(@::time, 'HH24:MI:SS.US')",
         "DATE_FORMAT(@, '%H:%i:%s.%f')"},
        {"ts",
         "timestamp(6)",
         {"'0001-01-01 00:00:00'", "'9999-12-31 23:59:59.999999'", "'2024-02-29 12:00:00.5'"},
         "to_char(@, 'YYYY-MM-DD HH24:MI:SS.US')",
         "DATE_FORMAT(@, '%Y-%m-%d %H:%i:%s.%f')"},
        {"tstz",
         "timestamptz(6)",
         {"'1970-01-01 00:00:01+00'", "'9999-12-31 23:59:59.999999+00'", "'2024-02-29 12:00:00.5+05:30'"},
         "to_char(@ AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.US')",
         "DATE_FORMAT(@, '%Y-%m-%d %H:%i:%s.%f')"},
        {"iv", "interval", {"'-178000000 years'", "'1 day 02:03:04.5'", "'-3 mons 1 day -00:00:00.000001'"}},
        {"ivy", "interval year to month", {"'-178000000 years'", "'178000000 years 11 mons'", "'-1 mon'"}},
        {"ivd",
         "interval day to second(3)",
         {"'-2147483648 days'", "'2147483647 days 23:59:59.999'", "'00:00:00.001'"}},
        {"iv0", "interval(0)", {"'0'", "'1 day 1 second'", "'-00:00:01'"}},
        {"bo", "boolean", {"false", "true", "true"}, "@::int::text"},
        {"b8", "bit(8)", {"B'00000000'", "B'11111111'", "B'10100101'"}},
        {"b70",
         "bit(70)",
         {"repeat('0', 70)::bit(70)", "repeat('1', 70)::bit(70)", "('1' || repeat('0', 69))::bit(70)"}},
        {"vb", "bit varying(100)", {"B''", "repeat('1', 100)::varbit", "B'0'"}},
        {"b1", "bit", {"B'0'", "B'1'", "B'1'"}},
        {"vb0", "bit varying", {"B''", "repeat('10', 500)::varbit", "B'01'"}},
        {"vb8", "bit varying(8)", {"B'101'", "B'11111111'", "B'0'"}},
        {"u",
         "uuid",
         {"'00000000-0000-0000-0000-000000000000'", "'ffffffff-ffff-ffff-ffff-ffffffffffff'",
          "'12345678-1234-1234-1234-123456789012'"}},
        {"js", "json", {"'{\"a\": \"1+1\", \"b\": [1, 2.5e300]}'", "'[]'", "E'\"\\\\u0027); DROP TABLE mx; --\"'"}},
        {"jb", "jsonb", {"'{\"k\": \"''); DROP TABLE mx; --\"}'", "'null'", "'1.7976931348623157e308'"}},
        {"x", "xml", {"'<a b=\"1+1\">x&amp;y</a>'", "'<e/>'", "'text'''"}},
        {"ip",
         "inet",
         {"'0.0.0.0'", "'ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128'", "'192.168.0.1/24'"},
         "CASE WHEN @ IS NULL THEN NULL ELSE concat(@) END"},
        {"cr", "cidr", {"'0.0.0.0/0'", "'::/0'", "'10.1.0.0/16'"}},
        {"ma", "macaddr", {"'00:00:00:00:00:00'", "'ff:ff:ff:ff:ff:ff'", "'08:00:2b:01:02:03'"}},
        {"m8", "macaddr8", {"'00:00:00:00:00:00:00:00'", "'ff:ff:ff:ff:ff:ff:ff:ff'", "'08:00:2b:01:02:03:04:05'"}},
        {"pt", "point", {"'(0,0)'", "'(1.7976931348623157e308,-1e-300)'", "'(1.5,-2)'"}},
        {"ln", "line", {"'{1,-1,0}'", "'{0,1,-2.5}'", "'{1,0,3}'"}},
        {"ls", "lseg", {"'[(0,0),(1,1)]'", "'[(-1,2),(3,-4)]'", "'[(0,0),(0,0)]'"}},
        {"bx", "box", {"'(1,1),(0,0)'", "'(3,4),(-1,-2)'", "'(0,0),(0,0)'"}},
        {"pa", "path", {"'[(0,0),(1,1)]'", "'((0,0),(1,1),(2,0))'", "'[(1.5,2)]'"}},
        {"pg", "polygon", {"'((0,0),(1,1),(1,0))'", "'((0,0))'", "'((-1,-1),(1,1),(2,-3),(0,5))'"}},
        {"ci", "circle", {"'<(0,0),1>'", "'<(1.5,-2),0>'", "'<(1e300,1e-300),1e300>'"}},
        {"tv", "tsvector", {"'a fat cat'", "$$'1+1' 'don''t'$$", "''"}},
        {"tq", "tsquery", {"'fat & rat'", "'!(a | b) <-> c'", "$$'x''y'$$"}},
        {"ai", "integer[]", {"'{-2147483648,NULL,2147483647}'", "'{}'", "'{{1,2},{3,4}}'"}},
        {"at", "text[]", {"E'{\"a,b\",\"c\\\\\"d\",NULL}'", "'{\"1+1\"}'", "ARRAY[E'''); DROP TABLE mx; --']"}},
        {"rg", "int4range", {"'empty'", "'[-2147483648,2147483647)'", "'(1,5]'"}},
        {"tr", "tsrange", {"'[2021-01-01,2021-02-01)'", "'(,)'", "'[2024-02-29 12:00:00.5,infinity)'"}},
        {"lsn", "pg_lsn", {"'0/0'", "'FFFFFFFF/FFFFFFFF'", "'16/B374D848'"}},
        {"jp", "jsonpath", {"'$.a[*] ? (@ > 1)'", "'strict $.\"1+1\"'", "'$'"}},
        {"nr", "numrange", {"'empty'", "'(-1e30,1e30]'", "'[0.5,1.5)'"}},
        {"drg", "daterange", {"'[2021-01-01,2021-02-01)'", "'(,)'", "'[2024-02-29,)'"}},
        {"tzr", "tstzrange", {"'[2021-01-01 00:00:00+00,2021-02-01 00:00:00+00)'", "'empty'", "'(,)'"}},
        {"oi", "oid", {"0", "4294967295", "1"}},
        {"nm", "name", {"'nm'", "'1+1'", "E'a''b'"}},
        {"ch", "\"char\"", {"'a'", "''''", "'\\'"}},
        {"en", "mood", {"'sad'", "'1+1'", "E'it''s'"}},
        {"dm", "posint", {"1", "2147483647", "42"}},
    };
    // Rows of values MariaDB has none for, one column each. Over ODBC too:
    // psqlODBC's own reading of a date or time stamp would make infinity
    // 0000-00-00 or a year 9999, and 44 BC the year 44.
    struct Refused {
        const char* column;
        const char* value;
    };
    const Refused refused[] = {
        {"d", "'NaN'"},         {"r", "'-Infinity'"}, {"dt", "'infinity'"},      {"ts", "'-infinity'"},
        {"tstz", "'infinity'"}, {"nu", "'NaN'"},      {"dt", "'0044-03-15 BC'"},
        {"dt", "'12345-01-01'"}, {"ts", "'294276-12-31 23:59:59'"},
    };
    pg.query("DROP DATABASE IF EXISTS mx_pg WITH (FORCE)");
    pg.query("CREATE DATABASE mx_pg");
    pg.query("ALTER DATABASE mx_pg SET lc_monetary = 'C'");
    std::string sql = "CREATE TYPE mood AS ENUM ('sad', '1+1', 'it''s');"
                      " CREATE DOMAIN posint AS integer CHECK (VALUE > 0);"
                      " CREATE TABLE mx (id integer PRIMARY KEY";
    for (const MatrixColumn& c : columns)
        sql += std::string(", \"") + c.name + "\" " + c.type;
    sql += ");";
    for (std::size_t row = 0; row < 4; ++row) {
        sql += " INSERT INTO mx VALUES (" + std::to_string(row + 1);
        for (const MatrixColumn& c : columns)
            sql += std::string(", ") + (row < c.values.size() ? c.values[row] : "NULL");
        sql += ");";
    }
    int id = 10;
    for (const Refused& r : refused)
        sql += " INSERT INTO mx (id, \"" + std::string(r.column) + "\") VALUES (" + std::to_string(++id) + ", " +
            r.value + ");";
    pg.query(sql, "mx_pg");
    const std::vector<std::string> source = MatrixTexts(columns, "mx", true, "mx_pg", true);
    const std::vector<std::string> sourceAll = MatrixTexts(columns, "mx", true, "mx_pg", false);
    ASSERT_EQ(source.size(), columns.size());

    // Every road, and the rows read over ODBC instead of COPY, each value
    // fetched as the driver gives it.
    std::vector<Road> roads(std::begin(kRoads), std::end(kRoads));
    const char* overOdbc = "[DATA]\nUSE_POSTGRESQL_COPY_EXPORT=No\n";
    for (bool toPg : {true, false})
        for (const char* format : {"", "/OF=INS"})
            roads.push_back({toPg, overOdbc, format});
    for (const Road& road : roads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "mx_target");
        if (road.toPg)
            pg.query("CREATE SCHEMA IF NOT EXISTS public", "mx_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "mx_target");
        args.insert(args.begin(), "/T=public.*");
        const Migration migrated =
            morvane::testing::Migrate(run.path(), PgSource("mx_pg"), args, road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, road.toPg ? 0 : 1) << Describe(migrated.import) << migrated.log;
        const std::string table = road.toPg ? "public.mx" : "mx";
        // The rows are read in the order they were written: the refused
        // ones after the four of the matrix.
        int row = 4;
        id = 10;
        for (const Refused& r : refused) {
            ++id;
            ++row;
            if (road.toPg)
                continue;
            SCOPED_TRACE(std::string(r.column) + " " + r.value);
            EXPECT_EQ(my.query("SELECT COUNT(*) FROM mx WHERE id = " + std::to_string(id), "mx_target"), "0");
            EXPECT_NE(RowLine(migrated.log, "public.mx", r.column, row).find("the row is not loaded"),
                      std::string::npos)
                << migrated.log;
        }
        if (road.toPg)
            EXPECT_EQ(pg.query("SELECT count(*) FROM public.mx WHERE id > 10", "mx_target"), std::to_string(id - 10));
        const std::vector<std::string> target = MatrixTexts(columns, table, road.toPg, "mx_target", false);
        ASSERT_EQ(target.size(), columns.size()) << migrated.log;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE(std::string(columns[i].name) + " " + columns[i].type);
            const std::string& expected = road.toPg ? sourceAll[i] : source[i];
            if (columns[i].number)
                EXPECT_EQ(NumbersOf(target[i], columns[i].number), NumbersOf(expected, columns[i].number));
            else
                EXPECT_EQ(target[i], expected) << Shown(target[i]) << "\nfrom\n" << Shown(expected);
        }
        if (::testing::Test::HasFailure())
            std::cerr << Describe(migrated.import) << migrated.log;
    }
    pg.query("DROP DATABASE IF EXISTS mx_pg WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS mx_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS mx_target");
}

// A MariaDB table with a column of every type its catalogue offers, each
// holding its boundary values, 17-digit doubles and hostile texts, arrives
// in PostgreSQL and in MariaDB on every road (data files, INSERT
// statements, the rows read over ODBC instead of the server's own export)
// as the source's values, compared by each server's own text of them.
TEST(ValueLiterals, MariaDbTypeMatrixArrivesByValue)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const char* hostile = "'''); DROP TABLE mx; --'";
    // `src` is PostgreSQL's text of the value as MariaDB writes it, `my`
    // MariaDB's own.
    const char* blob = "upper(encode(@, 'hex'))";
    const std::vector<MatrixColumn> columns = {
        {"i1", "TINYINT", {"-128", "127", "0"}},
        {"u1", "TINYINT UNSIGNED", {"0", "255", "1"}},
        {"i2", "SMALLINT", {"-32768", "32767", "0"}},
        {"u2", "SMALLINT UNSIGNED", {"0", "65535", "1"}},
        {"i3", "MEDIUMINT", {"-8388608", "8388607", "0"}},
        {"u3", "MEDIUMINT UNSIGNED", {"0", "16777215", "1"}},
        {"i4", "INT", {"-2147483648", "2147483647", "0"}},
        {"u4", "INT UNSIGNED", {"0", "4294967295", "1"}},
        {"i8", "BIGINT", {"-9223372036854775808", "9223372036854775807", "0"}},
        {"u8", "BIGINT UNSIGNED", {"0", "18446744073709551615", "1"}},
        {"n",
         "DECIMAL(38,10)",
         {"-9999999999999999999999999999.9999999999", "9999999999999999999999999999.9999999999", "0.0000000001"}},
        {"f", "FLOAT", {"-3.40282e38", "1.17549e-38", "0.1"}, "@::text", "CAST(CAST(@ AS DOUBLE) AS CHAR)", 'f'},
        {"d",
         "DOUBLE",
         {"-1.7976931348623157e308", "2.2250738585072014e-308", "0.30000000000000004"},
         "@::text",
         "CAST(@ AS CHAR)",
         'd'},
        {"b1", "BIT(1)", {"b'0'", "b'1'", "b'1'"}, "@::int::text", "CAST(@ + 0 AS CHAR)"},
        {"b8", "BIT(8)", {"b'00000000'", "b'11111111'", "b'10100101'"}, "@::text", "LPAD(BIN(@), 8, '0')"},
        {"b64", "BIT(64)", {"b'0'", "~0", "CAST(1 AS UNSIGNED) << 63"}, "@::text", "LPAD(BIN(@), 64, '0')"},
        {"bo", "BOOL", {"0", "1", "1"}, "@::int::text"},
        {"c", "CHAR(12)", {"'a'", "'1+1'", "'a''b\\\\c'"}},
        {"vc", "VARCHAR(60)", {"'vc'", hostile, "'x\\ny\\r\\tz'"}},
        {"tt", "TINYTEXT", {"''", "'1+1'", hostile}},
        {"tx", "TEXT", {"'tx'", "'a\\\\b'", "'\\''"}},
        {"mt", "MEDIUMTEXT", {"''''", "REPEAT('x', 300)", "'id'"}},
        {"lt", "LONGTEXT", {"REPEAT('y', 70000)", "'\\\\0'", hostile}},
        {"bn", "BINARY(4)", {"X'00000000'", "X'FFFFFFFF'", "X'27273B00'"}, blob, "HEX(@)"},
        {"vb", "VARBINARY(10)", {"X''", "X'FF00FF'", "X'5C30'"}, blob, "HEX(@)"},
        {"tb", "TINYBLOB", {"X'00'", "X'27'", "X''"}, blob, "HEX(@)"},
        {"bl", "BLOB", {"X'0001FF'", "REPEAT(X'AB', 60000)", "X'5C'"}, blob, "HEX(@)"},
        {"mb", "MEDIUMBLOB", {"X'00'", "X'FE'", "X'0D0A'"}, blob, "HEX(@)"},
        {"lb", "LONGBLOB", {"X'00'", "X'FF'", "X'22'"}, blob, "HEX(@)"},
        {"en", "ENUM('a', 'b''c', '1+1')", {"'a'", "'b''c'", "'1+1'"}},
        {"st", "SET('x', 'y', 'z')", {"''", "'x,y,z'", "'y'"}},
        {"dt", "DATE", {"'1000-01-01'", "'9999-12-31'", "'2024-02-29'"}},
        {"tm",
         "TIME(6)",
         {"'00:00:00'", "'23:59:59.999999'", "'12:00:00.5'"},
         "to_char(@, 'HH24:MI:SS.US')",
         "DATE_FORMAT(@, '%H:%i:%s.%f')"},
        {"dtt",
         "DATETIME(6)",
         {"'1000-01-01 00:00:00'", "'9999-12-31 23:59:59.999999'", "'2024-02-29 12:00:00.5'"},
         "to_char(@, 'YYYY-MM-DD HH24:MI:SS.US')",
         "DATE_FORMAT(@, '%Y-%m-%d %H:%i:%s.%f')"},
        {"yr", "YEAR", {"1901", "2155", "2000"}},
        {"js", "JSON", {"'[]'", "'\"''); DROP TABLE mx; --\"'", "'1.5'"}},
        {"i6", "INET6", {"'::'", "'ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff'", "'::ffff:192.168.0.1'"}, "host(@)"},
        {"tsm",
         "TIMESTAMP(6) NULL",
         {"'1970-01-01 00:00:01'", "'2038-01-19 03:14:07.999999'", "'2024-02-29 12:00:00.5'"},
         "to_char(@, 'YYYY-MM-DD HH24:MI:SS.US')",
         "DATE_FORMAT(@, '%Y-%m-%d %H:%i:%s.%f')"},
        {"pt",
         "POINT",
         {"POINT(0, 0)", "POINT(-1.5, 2.25)", "POINT(123456.25, -7)"},
         "'POINT(' || @[0] || ' ' || @[1] || ')'",
         "ST_AsText(@)"},
        {"ls",
         "LINESTRING",
         {"ST_GeomFromText('LINESTRING(0 0, 1 1)')", "ST_GeomFromText('LINESTRING(-1 -2, 3 4.5, 5 6)')", "NULL"},
         "@::text",
         "ST_AsText(@)"},
        {"pl",
         "POLYGON",
         {"ST_GeomFromText('POLYGON((0 0, 1 0, 1 1, 0 0))')", "NULL", "NULL"},
         "@::text",
         "ST_AsText(@)"},
        {"ge",
         "GEOMETRY",
         {"ST_GeomFromText('POINT(1 2)')", "ST_GeomFromText('LINESTRING(0 0, 2 2)')", "NULL"},
         "@::text",
         "ST_AsText(@)"},
        {"i4a", "INET4", {"'0.0.0.0'", "'255.255.255.255'", "'192.168.0.1'"}, "host(@)"},
        {"mpt", "MULTIPOINT", {"ST_GeomFromText('MULTIPOINT(0 0, 1 1)')", "NULL", "NULL"}, "@::text", "ST_AsText(@)"},
        {"mls",
         "MULTILINESTRING",
         {"ST_GeomFromText('MULTILINESTRING((0 0, 1 1), (2 2, 3 3))')", "NULL", "NULL"},
         "@::text",
         "ST_AsText(@)"},
        {"mpl",
         "MULTIPOLYGON",
         {"ST_GeomFromText('MULTIPOLYGON(((0 0, 1 0, 1 1, 0 0)))')", "NULL", "NULL"},
         "@::text",
         "ST_AsText(@)"},
        {"gc",
         "GEOMETRYCOLLECTION",
         {"ST_GeomFromText('GEOMETRYCOLLECTION(POINT(1 2), LINESTRING(0 0, 1 1))')", "NULL", "NULL"},
         "@::text",
         "ST_AsText(@)"},
        {"uu",
         "UUID",
         {"'00000000-0000-0000-0000-000000000000'", "'ffffffff-ffff-ffff-ffff-ffffffffffff'",
          "'12345678-1234-1234-1234-123456789012'"}},
    };
    my.query("DROP DATABASE IF EXISTS mx_my; CREATE DATABASE mx_my CHARACTER SET utf8mb4");
    std::string sql = "CREATE TABLE mx (id INT PRIMARY KEY";
    for (const MatrixColumn& c : columns)
        sql += std::string(", `") + c.name + "` " + c.type;
    sql += ");";
    for (std::size_t row = 0; row < 4; ++row) {
        sql += " INSERT INTO mx VALUES (" + std::to_string(row + 1);
        for (const MatrixColumn& c : columns)
            sql += std::string(", ") + (row < c.values.size() ? c.values[row] : "NULL");
        sql += ");";
    }
    // A NUL byte, which a PostgreSQL text has none of: its row, the fifth,
    // is named and kept out there.
    sql += " INSERT INTO mx (id, tx) VALUES (11, CONCAT('a', CHAR(0), 'b'));";
    my.query("SET SESSION sql_mode = 'STRICT_ALL_TABLES';" + sql, "mx_my");
    const std::vector<std::string> source = MatrixTexts(columns, "mx", false, "mx_my", true);
    ASSERT_EQ(source.size(), columns.size());
    const Road roads[] = {
        {true, "", ""},
        {true, "", "/OF=INS"},
        {true, "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\n", ""},
        {true, "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\n", "/OF=INS"},
        {false, "", ""},
        {false, "", "/OF=INS"},
        {false, "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\n", ""},
        {false, "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\n", "/OF=INS"},
        // Every value longer than 1,000 bytes read after its row, in slices.
        {true, "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\nLOB_SLICE_THRESHOLD=1000\n", ""},
        {true, "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\nLOB_SLICE_THRESHOLD=1000\n", "/OF=INS"},
        {false, "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\nLOB_SLICE_THRESHOLD=1000\n", ""},
        {false, "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\nLOB_SLICE_THRESHOLD=1000\n", "/OF=INS"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(RoadName(road));
        FreshTarget(road, "mx_target");
        if (road.toPg)
            pg.query("CREATE SCHEMA mx_my", "mx_target");
        TempDir run;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = TargetArgs(road, "mx_target");
        args.insert(args.begin(), {"/U=root", "/T=mx_my.*"});
        const Migration migrated = morvane::testing::Migrate(run.path(), MariaDbSource("mx_my"), args,
                                                             road.toPg ? "PostgreSQL" : "MariaDB", setup);
        ASSERT_EQ(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, road.toPg ? 1 : 0) << Describe(migrated.import) << migrated.log;
        if (road.toPg) {
            EXPECT_EQ(pg.query("SELECT count(*) FROM mx_my.mx WHERE id = 11", "mx_target"), "0");
            const std::string line = RowLine(migrated.log, "mx_my.mx", "tx", 5);
            EXPECT_NE(line.find("holds a NUL byte"), std::string::npos) << migrated.log;
            EXPECT_NE(line.find("the row is not loaded"), std::string::npos) << line;
        } else {
            EXPECT_EQ(my.query("SELECT HEX(tx) FROM mx WHERE id = 11", "mx_target"), "610062");
        }
        const std::vector<std::string> target =
            MatrixTexts(columns, road.toPg ? "mx_my.mx" : "mx", road.toPg, "mx_target", true);
        ASSERT_EQ(target.size(), columns.size()) << migrated.log;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE(std::string(columns[i].name) + " " + columns[i].type);
            if (columns[i].number)
                EXPECT_EQ(NumbersOf(target[i], columns[i].number), NumbersOf(source[i], columns[i].number));
            else
                EXPECT_EQ(target[i], source[i]) << Shown(target[i]) << "\nfrom\n" << Shown(source[i]);
        }
        if (::testing::Test::HasFailure())
            std::cerr << Describe(migrated.import) << migrated.log;
    }
    my.query("DROP DATABASE IF EXISTS mx_my");
    pg.query("DROP DATABASE IF EXISTS mx_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS mx_target");
}
