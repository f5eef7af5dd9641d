// Types of a MariaDB source that PostgreSQL has no column of the same
// making for, through the real Morvane and VQImLA into PostgreSQL 15, each
// compared row by row with what the mariadb client reads from the source:
//   - BIT(1) is BOOLEAN and BIT(n) bit(n): the defaults b'1' the catalogue
//     gives were a parser error (the table was not converted), and the
//     values the driver's bytes (0xA5 was "invalid byte sequence");
//   - JSON (LONGTEXT with the check json_valid) is jsonb, without the check
//     PostgreSQL has no function for;
//   - a zero date or one with a zero month or day failed the whole table:
//     it is NULL, counted in a warning that names its column, and a NOT NULL
//     column's row is kept in the rejected file; a zero default goes;
//   - POINT is point, the other spatial types the text of their WKT;
//   - BIGINT UNSIGNED AUTO_INCREMENT is a BIGINT identity where no key
//     reached 2^63, which goes on after the largest key loaded (its start
//     was read through a double and fell below it).
//   - a tree's ENUM is a VARCHAR with a CHECK of its labels, and its
//     unnamed key to itself arrives with its rule, the rows whole where a
//     child's key is below its parent's.
// And PostgreSQL uuids into MariaDB keep their text in small letters on
// both roads of the export (COPY and psqlODBC, which gives capitals),
// unless UUID_CONVERSION asks for capitals.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::Migrate;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

const char* kSource = R"SQL(
CREATE TABLE `t_bits` (k INT PRIMARY KEY, b1 BIT(1) DEFAULT b'1', b16 BIT(16) NOT NULL DEFAULT b'101', b64 BIT(64));
INSERT INTO `t_bits` VALUES (1, b'0', 0, 0), (2, b'1', 0xA5F0, 0xFFFFFFFFFFFFFFFF), (3, NULL, 0xFFFF, NULL),
  (4, DEFAULT, DEFAULT, 0xA5), (5, 1, 0x00A5, 1);
CREATE TABLE `t_docs` (k INT PRIMARY KEY, j JSON, jn JSON NOT NULL DEFAULT '{}');
INSERT INTO `t_docs` VALUES
  (1, '{"a": {"b": [1, 2, {"c": "ü€😀 \\" q"}]}, "t": "tab\\there", "n": null}', '[]'),
  (2, NULL, '"x\\"y"'),
  (3, '[true, null, 1.5e3, "line\\nbreak", "back\\\\slash", {"": {"deep": [[[]]]}}]', DEFAULT),
  (4, '"éé"', '{"k": "中文"}');
CREATE TABLE `t_dates` (k INT PRIMARY KEY, d DATE, dt DATETIME, dt3 DATETIME(3) NULL DEFAULT '0000-00-00 00:00:00.000',
  ts TIMESTAMP NULL);
INSERT INTO `t_dates` VALUES
  (1, '0000-00-00', '0000-00-00 00:00:00', '0000-00-00 00:00:00.000', '0000-00-00 00:00:00'),
  (2, '2020-00-15', '2020-05-00 10:11:12', '2020-00-00 01:02:03.456', NULL),
  (3, '2020-01-02', '2020-01-02 03:04:05', '2020-01-02 03:04:05.678', '2020-01-02 03:04:05'),
  (4, NULL, NULL, DEFAULT, NULL),
  (5, '0000-03-04', '1999-12-31 23:59:59', '1000-01-01 00:00:00.001', '2038-01-19 03:14:07');
CREATE TABLE `t_geo` (k INT PRIMARY KEY, p POINT, l LINESTRING, pn POINT NOT NULL);
INSERT INTO `t_geo` VALUES (1, POINT(1, 2), ST_GeomFromText('LINESTRING(0 0, 1 1, 2 3.5)'), POINT(-1.5, 0.001)),
  (2, NULL, NULL, POINT(0, 0)), (3, POINT(123456.25, -7), ST_GeomFromText('LINESTRING(-1 -2, 3 4)'), POINT(1e10, 2));
CREATE TABLE `t_big` (k BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, v VARCHAR(10));
INSERT INTO `t_big` VALUES (1, 'a'), (9223372036854775000, 'b');
CREATE TABLE `t_tree` (k INT PRIMARY KEY, parent INT NULL, state ENUM('new','in use','it''s done') NOT NULL DEFAULT 'new',
  FOREIGN KEY (parent) REFERENCES `t_tree` (k) ON DELETE CASCADE);
INSERT INTO `t_tree` VALUES (1, NULL, 'new'), (3, 1, 'in use'), (2, 3, 'it''s done'), (4, 1, DEFAULT);
CREATE TABLE `nn_dates` (k INT PRIMARY KEY, d DATE NOT NULL);
INSERT INTO `nn_dates` VALUES (1, '2021-03-04'), (2, '0000-00-00'), (3, '2021-00-04');
)SQL";

// The data source of the source database, logged in as root.
std::string MariaDbSource(const std::string& database) { return morvane::testing::MariaDbSource(database, "User=root\n"); }

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

} // namespace

TEST(MariaDbTypes, BitsJsonZeroDatesSpatialAndBigIdentitiesArriveInPostgreSql)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    my.query("DROP DATABASE IF EXISTS ty_source; CREATE DATABASE ty_source CHARACTER SET utf8mb4;");
    my.query(kSource, "ty_source");
    pg.query("DROP DATABASE IF EXISTS ty_pg WITH (FORCE)");
    pg.query("CREATE DATABASE ty_pg");
    pg.query("CREATE SCHEMA ty_source", "ty_pg");

    TempDir work;
    const std::vector<std::string> target = {"/U=root", "/TARGET=PostgreSQL", "/TVER=15",
                                             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=ty_pg",
                                             "/TU=" + pg.user()};
    auto args = [&](const std::string& tables) {
        std::vector<std::string> all = target;
        all.push_back("/T=" + tables);
        return all;
    };
    const Migration leg = Migrate(work.path() / "types", MariaDbSource("ty_source"), args("ty_source.t_%"), "PostgreSQL");
    ASSERT_EQ(leg.convert.exitCode, 0) << Describe(leg);
    ASSERT_EQ(leg.import.exitCode, 0) << Describe(leg);
    const auto inPg = [&](const std::string& sql) { return pg.query(sql, "ty_pg"); };
    const auto inMy = [&](const std::string& sql) { return my.query(sql, "ty_source"); };

    // --- the catalogue: types, defaults, no check left, the identity -------
    EXPECT_EQ(inPg("SELECT string_agg(table_name || '.' || column_name || ' ' || format_type(atttypid, atttypmod) || ' '"
                   " || coalesce(column_default, '-') || ' ' || is_nullable || ' ' || coalesce(attidentity::text, ''),"
                   " E'\\n' ORDER BY table_name, ordinal_position) FROM information_schema.columns"
                   " JOIN pg_attribute ON attrelid = ('ty_source.' || table_name)::regclass AND attname = column_name"
                   " WHERE table_schema = 'ty_source'"),
              "t_big.k bigint - NO d\n"
              "t_big.v character varying(10) - YES \n"
              "t_bits.k integer - NO \n"
              "t_bits.b1 boolean true YES \n"
              "t_bits.b16 bit(16) '0000000000000101'::\"bit\" NO \n"
              "t_bits.b64 bit(64) - YES \n"
              "t_dates.k integer - NO \n"
              "t_dates.d date - YES \n"
              "t_dates.dt timestamp(0) without time zone - YES \n"
              "t_dates.dt3 timestamp(3) without time zone - YES \n"
              "t_dates.ts timestamp(0) without time zone - YES \n"
              "t_docs.k integer - NO \n"
              "t_docs.j jsonb - YES \n"
              "t_docs.jn jsonb '{}'::jsonb NO \n"
              "t_geo.k integer - NO \n"
              "t_geo.p point - YES \n"
              "t_geo.l text - YES \n"
              "t_geo.pn point - NO \n"
              "t_tree.k integer - NO \n"
              "t_tree.parent integer - YES \n"
              "t_tree.state character varying(9) 'new'::character varying NO ");
    EXPECT_EQ(inPg("SELECT count(*) FROM pg_constraint WHERE contype = 'c' AND connamespace = 'ty_source'::regnamespace"
                   " AND conrelid <> 'ty_source.t_tree'::regclass"),
              "0");

    // --- BIT: every value's bits, the defaults a new row takes -------------
    EXPECT_EQ(inPg("SELECT string_agg(k || '|' || coalesce(b1::int::text, 'N') || '|' || b16::text || '|' ||"
                   " coalesce(b64::text, 'N'), ',' ORDER BY k) FROM ty_source.t_bits"),
              inMy("SELECT GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(b1 + 0, 'N'), LPAD(BIN(b16), 16, '0'),"
                   " IFNULL(LPAD(BIN(b64), 64, '0'), 'N')) ORDER BY k SEPARATOR ',') FROM t_bits"));
    EXPECT_NE(inPg("SELECT b16::text FROM ty_source.t_bits WHERE k = 2"), "");
    EXPECT_EQ(inPg("INSERT INTO ty_source.t_bits (k) VALUES (6) RETURNING b1::int || '|' || b16::text"),
              "1|0000000000000101");
    EXPECT_EQ(inMy("INSERT INTO t_bits (k) VALUES (6); SELECT CONCAT(b1 + 0, '|', LPAD(BIN(b16), 16, '0')) FROM t_bits"
                   " WHERE k = 6"),
              "1|0000000000000101");

    // --- JSON: each value is the source's, as JSON --------------------------
    for (const std::string& k : Lines(inMy("SELECT k FROM t_docs ORDER BY k"))) {
        SCOPED_TRACE("t_docs row " + k);
        const std::string j = inMy("SELECT IFNULL(j, 'NULL') FROM t_docs WHERE k = " + k);
        const std::string jn = inMy("SELECT jn FROM t_docs WHERE k = " + k);
        EXPECT_EQ(inPg("SELECT " + (j == "NULL" ? std::string("j IS NULL") : "j = " + Literal(j) + "::jsonb") + " AND jn = " +
                       Literal(jn) + "::jsonb FROM ty_source.t_docs WHERE k = " + k),
                  "t")
            << j << "\n" << jn;
    }
    EXPECT_EQ(inPg("SELECT j -> 'a' -> 'b' -> 2 ->> 'c' FROM ty_source.t_docs WHERE k = 1"),
              "ü€😀 \" q");

    // --- zero dates: NULL, counted by column; the others as they were ------
    const std::string stamp = "'%Y-%m-%d %H:%i:%s.%f'";
    auto zeroOr = [&](const std::string& column, const std::string& text) {
        return "IF(" + column + " IS NULL OR YEAR(" + column + ") = 0 OR MONTH(" + column + ") = 0 OR DAYOFMONTH(" +
               column + ") = 0, 'N', " + text + ")";
    };
    const std::string pgStamp = "'YYYY-MM-DD HH24:MI:SS.US'";
    EXPECT_EQ(inPg("SELECT string_agg(concat_ws('|', k, coalesce(to_char(d, 'YYYY-MM-DD'), 'N'), coalesce(to_char(dt, " +
                   pgStamp + "), 'N'), coalesce(to_char(dt3, " + pgStamp + "), 'N'), coalesce(to_char(ts, " + pgStamp +
                   "), 'N')), ',' ORDER BY k) FROM ty_source.t_dates"),
              inMy("SELECT GROUP_CONCAT(CONCAT_WS('|', k, " + zeroOr("d", "DATE_FORMAT(d, '%Y-%m-%d')") + ", " +
                   zeroOr("dt", "DATE_FORMAT(dt, " + stamp + ")") + ", " + zeroOr("dt3", "DATE_FORMAT(dt3, " + stamp + ")") +
                   ", " + zeroOr("ts", "DATE_FORMAT(ts, " + stamp + ")") + ") ORDER BY k SEPARATOR ',') FROM t_dates"));
    for (const char* warned : {"table ty_source.t_dates, column d: 3 zero date(s)",
                               "table ty_source.t_dates, column dt: 2 zero date(s)",
                               "table ty_source.t_dates, column dt3: 3 zero date(s)",
                               "table ty_source.t_dates, column ts: 1 zero date(s)"})
        EXPECT_NE(leg.log.find(warned), std::string::npos) << warned << "\n" << leg.log;
    EXPECT_NE(leg.log.find("the column's default is a zero date"), std::string::npos) << leg.log;

    // --- spatial: a POINT is a point, a LINESTRING its WKT -------------------
    EXPECT_EQ(inPg("SELECT string_agg(concat_ws('|', k, coalesce(p::text, 'N'), coalesce(l, 'N'), pn::text), ','"
                   " ORDER BY k) FROM ty_source.t_geo"),
              inMy("SELECT GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(CONCAT('(', ST_X(p), ',', ST_Y(p), ')'), 'N'),"
                   " IFNULL(ST_AsText(l), 'N'), CONCAT('(', ST_X(pn), ',', ST_Y(pn), ')')) ORDER BY k SEPARATOR ',')"
                   " FROM t_geo"));
    EXPECT_EQ(inPg("SELECT p[0] || ' ' || p[1] FROM ty_source.t_geo WHERE k = 1"), "1 2");
    EXPECT_NE(leg.log.find("the spatial column becomes TEXT holding the WKT"), std::string::npos) << leg.log;

    // --- a tree: its unnamed key to itself, its ENUM a CHECK of the labels --
    // A child's key is below its parent's: the rows load whole all the same.
    EXPECT_EQ(inPg("SELECT string_agg(concat_ws('|', k, coalesce(parent::text, 'N'), state), ',' ORDER BY k)"
                   " FROM ty_source.t_tree"),
              inMy("SELECT GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(parent, 'N'), state) ORDER BY k SEPARATOR ',') FROM t_tree"));
    EXPECT_EQ(inPg("SELECT confrelid::regclass || ' ' || confdeltype::text || ' ' || (SELECT string_agg(attname, ',') FROM"
                   " pg_attribute WHERE attrelid = conrelid AND attnum = ANY (conkey)) FROM pg_constraint"
                   " WHERE contype = 'f' AND conrelid = 'ty_source.t_tree'::regclass"),
              "ty_source.t_tree c parent");
    EXPECT_EQ(inPg("INSERT INTO ty_source.t_tree (k, parent) VALUES (5, 2) RETURNING state"), "new");
    EXPECT_NO_THROW(inPg("INSERT INTO ty_source.t_tree VALUES (6, 5, 'it''s done')"));
    for (const char* refused : {"(7, 1, 'New')", "(7, 1, 'in use ')", "(7, 99, 'new')"})
        EXPECT_ANY_THROW(inPg(std::string("INSERT INTO ty_source.t_tree VALUES ") + refused)) << refused;
    // The whole tree goes with its root.
    inPg("DELETE FROM ty_source.t_tree WHERE k = 1");
    EXPECT_EQ(inPg("SELECT count(*) FROM ty_source.t_tree"), "0");

    // --- the big identity: every key, and the next one after the largest ---
    EXPECT_EQ(inPg("SELECT string_agg(k || ':' || v, ',' ORDER BY k) FROM ty_source.t_big"),
              inMy("SELECT GROUP_CONCAT(CONCAT(k, ':', v) ORDER BY k) FROM t_big"));
    EXPECT_EQ(inPg("INSERT INTO ty_source.t_big (v) VALUES ('new') RETURNING k"), "9223372036854775001");
    EXPECT_NE(leg.log.find("BIGINT UNSIGNED AUTO_INCREMENT becomes BIGINT with an identity"), std::string::npos)
        << leg.log;

    // --- a zero date in a NOT NULL column: its row is kept apart -----------
    const Migration kept = Migrate(work.path() / "kept", MariaDbSource("ty_source"), args("ty_source.nn_%"), "PostgreSQL");
    ASSERT_EQ(kept.convert.exitCode, 0) << Describe(kept);
    EXPECT_NE(kept.import.exitCode, 0) << Describe(kept);
    EXPECT_NE(kept.import.out.find("1 rows loaded, 3 rows exported"), std::string::npos) << Describe(kept);
    for (const char* row : {"column d, row 2: the zero date 0000-00-00", "column d, row 3: the zero date 2021-00-04"})
        EXPECT_NE(kept.log.find(row), std::string::npos) << row << "\n" << kept.log;
    ASSERT_TRUE(fs::exists(kept.out / "ty_source_nn_dates_rejected.txt")) << Describe(kept);
    const std::string rejected = readFile(kept.out / "ty_source_nn_dates_rejected.txt");
    EXPECT_NE(rejected.find("0000-00-00"), std::string::npos) << rejected;
    EXPECT_NE(rejected.find("2021-00-04"), std::string::npos) << rejected;
    EXPECT_EQ(inPg("SELECT string_agg(k || ' ' || d, ',') FROM ty_source.nn_dates"), "1 2021-03-04");

    my.query("DROP DATABASE ty_source");
    pg.query("DROP DATABASE ty_pg WITH (FORCE)");
}

// psqlODBC hands a uuid over in capitals; COPY gives the server's text.
// Both roads write the source's text into MariaDB's CHAR(36), unless the
// options file asks for capitals.
TEST(MariaDbTypes, PostgreSqlUuidsKeepTheirTextInMariaDbOnBothRoads)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS ty_uuid WITH (FORCE)");
    pg.query("CREATE DATABASE ty_uuid");
    pg.query("CREATE TABLE public.ids (k integer PRIMARY KEY, u uuid, c char(36));"
             " INSERT INTO public.ids VALUES (1, 'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11', 'Kept As Written'),"
             " (2, NULL, NULL), (3, 'ffffffff-0000-4000-8000-00000000abcd', 'x');"
             " INSERT INTO public.ids SELECT g, md5(g::text)::uuid, g::text FROM generate_series(4, 50) g;",
             "ty_uuid");
    const std::string source =
        pg.query("SELECT string_agg(k || '|' || coalesce(u::text, 'N') || '|' || coalesce(c, 'N'), ',' ORDER BY k)"
                 " FROM public.ids",
                 "ty_uuid");
    ASSERT_NE(source.find("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"), std::string::npos) << source;
    const struct {
        const char* name;
        const char* options;
        bool upper;
    } kRoads[] = {
        {"copy", "", false},
        {"odbc", "[DATA]\nUSE_POSTGRESQL_COPY_EXPORT=No\n", false},
        {"odbc-upper", "[DATA]\nUSE_POSTGRESQL_COPY_EXPORT=No\nUUID_CONVERSION=UPPER\n", true},
        {"copy-upper", "[DATA]\nUUID_CONVERSION=UPPER\n", true},
    };
    TempDir work;
    for (const auto& road : kRoads) {
        SCOPED_TRACE(road.name);
        const std::string database = std::string("ty_uuid_") + (road.upper ? "u" : "l") + road.name[0];
        my.query("DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database +
                 " CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
        MigrationSetup setup;
        setup.options = road.options;
        const Migration leg = Migrate(work.path() / road.name, morvane::testing::PgSource("ty_uuid"),
                                      {"/U=" + pg.user(), "/T=public.*", "/TARGET=MariaDB",
                                       "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=" + database, "/TU=root"},
                                      "MariaDB", setup);
        ASSERT_EQ(leg.convert.exitCode, 0) << Describe(leg);
        ASSERT_EQ(leg.import.exitCode, 0) << Describe(leg);
        std::string expected = source;
        if (road.upper) {
            // Only the uuids change: the text column stays as written.
            expected = pg.query("SELECT string_agg(k || '|' || coalesce(upper(u::text), 'N') || '|' || coalesce(c, 'N'),"
                                " ',' ORDER BY k) FROM public.ids",
                                "ty_uuid");
        }
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(u, 'N'), IFNULL(c, 'N')) ORDER BY k"
                           " SEPARATOR ',') FROM ids",
                           database),
                  expected);
        my.query("DROP DATABASE " + database);
    }
    pg.query("DROP DATABASE ty_uuid WITH (FORCE)");
}

// The same types on the dump road: a real mariadb-dump of a small database,
// converted as a file of SQL and loaded by psql. mariadb-dump writes a BIT
// value as the text of its bytes ('\0', the byte itself, '\n', bytes that
// are no UTF-8 text) unless told --hex-blob (0x...), and keeps zero dates
// as written; a JSON column comes with its column check and, where the
// table had one of its own, a table check json_valid. Each arrives as on
// the live road: bits and booleans, a zero date NULL with a warning that
// counts it by column, jsonb without either check; a zero date of a NOT
// NULL column fails its INSERT by name.
TEST(MariaDbTypes, AMariaDbDumpCarriesBitsZeroDatesAndJsonChecksAsTheLiveRoadDoes)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    my.query("DROP DATABASE IF EXISTS types_dump; CREATE DATABASE types_dump CHARACTER SET utf8mb4;");
    my.query("SET SESSION sql_mode = '';"
             " CREATE TABLE `b \"its'` (k INT PRIMARY KEY, b1 BIT(1), b16 BIT(16) DEFAULT b'101', b8 BIT(8) NOT NULL);"
             " INSERT INTO `b \"its'` VALUES (1, b'0', 0, 0), (2, b'1', 1, 9), (3, NULL, 0x4127, 0x5C),"
             "  (4, b'1', 0x0A5C, 0x0D), (5, b'0', 0x7F7F, 0x1A), (6, b'1', 0x2200, 0x27), (7, NULL, DEFAULT, 0x7F),"
             "  (9, b'1', 0xFF80, 0xFE);"
             " CREATE TABLE `zero dates` (k INT PRIMARY KEY, d DATE, dt DATETIME, ts TIMESTAMP NULL);"
             " INSERT INTO `zero dates` VALUES (1, '0000-00-00', '0000-00-00 00:00:00', '0000-00-00 00:00:00'),"
             "  (2, '2020-00-15', '2020-05-00 10:11:12', NULL), (3, '2020-01-02', '2020-01-02 03:04:05', NULL),"
             "  (4, NULL, '1999-12-31 23:59:59', NULL);"
             " CREATE TABLE docs (k INT PRIMARY KEY, j JSON, t LONGTEXT, CONSTRAINT `j ok` CHECK (json_valid(j)),"
             "  CONSTRAINT t_json CHECK (json_valid(`t`)));"
             " INSERT INTO docs VALUES (1, '{\"a\": [1, \"x\\\\\"y\"]}', '[true]'), (2, NULL, '{}');",
             "types_dump");
    const std::string bits = my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(b1 + 0, 'N'), IFNULL(b16 + 0, 'N'), b8 + 0)"
                                      " ORDER BY k SEPARATOR ';') FROM `b \"its'`",
                                      "types_dump");
    ASSERT_EQ(bits, "1|0|0|0;2|1|1|9;3|N|16679|92;4|1|2652|13;5|0|32639|26;6|1|8704|39;7|N|5|127;9|1|65408|254");
    const std::vector<std::string> base{"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath()};
    auto dump = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = base;
        argv.insert(argv.end(), args.begin(), args.end());
        const ProcessResult r = morvane::testing::runProcess(argv);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    // The converter over one dump as a file of SQL; its log and the script.
    TempDir work;
    auto convert = [&](const std::string& name, const std::string& text, int exitCode) {
        const fs::path in = work.path() / name / "in";
        fs::create_directories(in);
        std::ofstream(in / "types.sql", std::ios::binary) << text;
        const morvane::testing::ConverterRun r = morvane::testing::ConvertFiles(
            work.path() / name, {"/SOURCE=MySQL", "/TARGET=PostgreSQL", "/F=" + in.string() + "/*"});
        EXPECT_EQ(r.exitCode, exitCode) << Describe(r);
        const fs::path script = work.path() / name / "out" / "types.sql";
        return std::make_pair(r.log, fs::exists(script) ? readFile(script) : std::string());
    };

    const std::string plain = dump({"types_dump", "b \"its'", "zero dates", "docs"});
    ASSERT_NE(plain.find("'\\0'"), std::string::npos) << plain;
    const std::string hex = dump({"--hex-blob", "types_dump", "b \"its'", "zero dates", "docs"});
    ASSERT_NE(hex.find("0x4127"), std::string::npos) << hex;
    // mysqldump's form of a binary value, with a blank after its introducer.
    std::string introduced = plain;
    for (std::size_t at = introduced.find("'\\0'"); at != std::string::npos; at = introduced.find("'\\0'", at + 12))
        introduced.replace(at, 4, "_binary '\\0'");
    for (const auto& [name, text] : {std::pair<std::string, std::string>{"plain", plain}, {"hex", hex}, {"introduced", introduced}}) {
        SCOPED_TRACE(name);
        const auto [log, script] = convert(name, text, 0);
        if (::testing::Test::HasFailure())
            return;
        for (const char* warning : {"the column \"d\" is given 2 zero date(s) by the script's rows",
                                    "the column \"dt\" is given 2 zero date(s)", "the column \"ts\" is given 1 zero date(s)"})
            EXPECT_NE(log.find(warning), std::string::npos) << warning << "\n" << log;
        pg.query("DROP DATABASE IF EXISTS types_dump_pg WITH (FORCE)");
        pg.query("CREATE DATABASE types_dump_pg");
        const ProcessResult loaded = pg.psql(script, "types_dump_pg");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << script;
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', k, coalesce(b1::int::text, 'N'), coalesce(b16::int::text, 'N'),"
                           " b8::int), ';' ORDER BY k) FROM \"b \"\"its'\"",
                           "types_dump_pg"),
                  bits);
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', k, coalesce(d::text, 'N'), coalesce(dt::text, 'N'),"
                           " coalesce(ts::text, 'N')), ';' ORDER BY k) FROM \"zero dates\"",
                           "types_dump_pg"),
                  "1|N|N|N;2|N|N|N;3|2020-01-02|2020-01-02 03:04:05|N;4|N|1999-12-31 23:59:59|N");
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', k, coalesce(j::text, 'N'), t::text), ';' ORDER BY k) FROM docs",
                           "types_dump_pg"),
                  "1|{\"a\": [1, \"x\\\"y\"]}|[true];2|N|{}");
        EXPECT_EQ(pg.query("SELECT string_agg(column_name || ' ' || data_type, ',' ORDER BY table_name, ordinal_position)"
                           " FROM information_schema.columns WHERE table_name IN ('docs', 'b \"its''')",
                           "types_dump_pg"),
                  "k integer,b1 boolean,b16 bit,b8 bit,k integer,j jsonb,t jsonb");
        // A new row takes the BIT default as its bits.
        EXPECT_EQ(pg.query("INSERT INTO \"b \"\"its'\" (k, b8) VALUES (8, B'00000001') RETURNING b16::int", "types_dump_pg"), "5");
    }

    // A zero date in a NOT NULL column: the INSERT needs manual work and
    // says why; the rest of the script is converted.
    my.query("SET SESSION sql_mode = ''; CREATE TABLE nn (k INT PRIMARY KEY, d DATE NOT NULL);"
             " INSERT INTO nn VALUES (1, '2021-03-04'), (2, '0000-00-00');",
             "types_dump");
    const auto [log, script] = convert("not_null", dump({"types_dump", "nn"}), 2);
    EXPECT_NE(log.find("a row gives the NOT NULL column \"d\" a zero date, which PostgreSQL has no value for"),
              std::string::npos)
        << log;
    EXPECT_NE(script.find("CREATE TABLE \"nn\""), std::string::npos) << script;
    pg.query("DROP DATABASE IF EXISTS types_dump_pg WITH (FORCE)");
    my.query("DROP DATABASE types_dump");
}

// A MariaDB text may hold a NUL byte, which no PostgreSQL text can: its row
// is kept apart, named with its column and bytes, and the other rows arrive
// (the VARCHAR's NUL went into the data file raw and failed the table's
// COPY; the TEXT's arrived as a blank). Bytes holding NULs arrive whole. On
// both roads of the export: the client library side by side, and ODBC one
// table after another; and the INSERT statements of /OF=INS, which meet
// the same checks (their NUL came out as a backslash that psql took for
// a command of its own, and no row loaded).
TEST(MariaDbTypes, ATextHoldingANulByteIsKeptApartByNameAndTheOtherRowsArrive)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    my.query("DROP DATABASE IF EXISTS nul_source; CREATE DATABASE nul_source CHARACTER SET utf8mb4;");
    my.query("CREATE TABLE t_nul (k INT PRIMARY KEY, v VARCHAR(20), t TEXT, b VARBINARY(10));"
             "INSERT INTO t_nul VALUES (1, CONCAT('a', CHAR(0), 'b'), 'plain', 0x00FF00),"
             " (2, 'plain', CONCAT('x', CHAR(0)), NULL), (3, 'o''k', 'ok\\\\', 0x0000);",
             "nul_source");
    const struct {
        const char* name;
        const char* options;
        const char* format;
        const char* rejected;
    } roads[] = {{"native", "", nullptr, "nul_source_t_nul_rejected.txt"},
                 {"odbc", "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\nUSE_MULTIPROCESS_EXPORT=No\n", nullptr,
                  "nul_source_t_nul_rejected.txt"},
                 {"insert statements", "", "/OF=INS", "nul_source_t_nul_rejected.sql"}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        pg.query("DROP DATABASE IF EXISTS nul_pg WITH (FORCE)");
        pg.query("CREATE DATABASE nul_pg");
        pg.query("CREATE SCHEMA nul_source", "nul_pg");
        TempDir work;
        MigrationSetup setup;
        setup.options = road.options;
        std::vector<std::string> args = {"/U=root", "/TARGET=PostgreSQL", "/TVER=15",
                                         "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=nul_pg",
                                         "/TU=" + pg.user(), "/T=nul_source.t_nul"};
        if (road.format)
            args.push_back(road.format);
        const Migration leg = Migrate(work.path(), MariaDbSource("nul_source"), args, "PostgreSQL", setup);
        ASSERT_EQ(leg.convert.exitCode, 0) << Describe(leg);
        EXPECT_NE(leg.import.exitCode, 0) << Describe(leg);
        EXPECT_NE(leg.import.out.find("1 rows loaded, 3 rows exported"), std::string::npos) << Describe(leg);
        for (const char* said : {"table nul_source.t_nul, column v, row 1: the value (bytes X'610062') holds a NUL byte",
                                 "table nul_source.t_nul, column t, row 2: the value (bytes X'7800') holds a NUL byte"})
            EXPECT_NE(leg.log.find(said), std::string::npos) << said << "\n" << leg.log;
        EXPECT_EQ(pg.query("SELECT string_agg(k || ' ' || v || ' ' || t || ' ' || encode(b, 'hex'), ',' ORDER BY k)"
                           " FROM nul_source.t_nul",
                           "nul_pg"),
                  "3 o'k ok\\ 0000");
        const fs::path rejected = leg.out / road.rejected;
        ASSERT_TRUE(fs::exists(rejected)) << Describe(leg);
        const std::string kept = readFile(rejected);
        // The rows kept for manual work; their NULs are named in the log.
        EXPECT_EQ(kept.rfind("1,a", 0), 0u) << kept;
        EXPECT_NE(kept.find("\n2,plain,x"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("\n3,"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("o''k"), std::string::npos) << kept;
    }
    my.query("DROP DATABASE nul_source");
    pg.query("DROP DATABASE nul_pg WITH (FORCE)");
}
