// The rows of a PostgreSQL source come over COPY where every value rule can
// be served by COPY text, and over the ODBC result set otherwise. The two
// roads must write the same bytes: each table of awkward values is exported
// by the real Morvane twice, once with the COPY road switched off in the
// options file, into a PostgreSQL and a MariaDB target; every data file of
// the two runs is compared byte for byte, then both are loaded by VQImLA
// into databases of their own and compared row by row by digest, and with
// the source.
//
// The source login needs a password: it reaches the programs through the
// environment only and must appear in no log or data file of the run.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/ServerAccounts.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::DataFilesDiffer;
using morvane::testing::Describe;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgSource;
using morvane::testing::WhereShown;
using morvane::testing::TempDir;
using morvane::testing::BackQuoted;
using morvane::testing::Literal;
using morvane::testing::Quoted;

namespace {

const char* kRole = "morvane_cp";

// The source: a table of every common type whose driver text COPY text
// matches, with the values that break text formats; a table of long text and
// bytes, read in pieces (values of many pieces, multi-byte characters across
// the pieces' ends, NULL and empty); long text between short columns (the
// ODBC road reads it after them, the copy where it stands), with values of
// several pieces and the bytes text formats break on; time stamps and times
// with a zone (the driver drops a time stamp's zone and keeps a time's) and
// the one-byte "char"; a table of plain columns (an enumerated type among
// them, a key to itself), most of whose rows are copied as the server's
// lines, with the values that must not be (escapes, delimiters, text that
// reads as NULL); a name that needs quoting.
const char* kSource = R"SQL(
CREATE TABLE plain (id integer PRIMARY KEY, i2 smallint, i8 bigint, n numeric(38,10), nf numeric(30,9), r real,
  d double precision, b boolean, dt date, ts timestamp(6), ts0 timestamp(0), tm time(6), v varchar(12000),
  c char(6), u uuid, e varchar(20));
INSERT INTO plain VALUES
  (1, -32768, -9223372036854775808, -1234567890123456789012345678.0123456789, 0.000000001, 0.1, 0.1, true,
   '0001-01-01', '2024-02-29 23:59:59.999999', '1999-12-31 23:59:59', '23:59:59.5', NULL, NULL, NULL, ''),
  (2, 32767, 9223372036854775807, 0, 12345678901234567890.5, -1.5e30, 1.7976931348623157e308, false,
   '9999-12-31', '2000-01-01 00:00:00', NULL, '00:00:00', '', '', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', NULL),
  (3, 0, 0, -0.5, -7, 3.4e38, -2.2250738585072014e-308, NULL, NULL, '2024-01-02 03:04:05.1', NULL, NULL,
   E'tab\there', 'a b', NULL, 'NULL'),
  (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, E'line1\nline2\r\nline3\r', E'x\ty', NULL, '\N'),
  (5, 1, 1, 1, 1, 1, 1, true, '2020-02-02', '2020-02-02 02:02:02.000001', '2020-02-02 02:02:02', '02:02:02.000001',
   E'back\\slash \\\\ two \\N \\t', E'\\', NULL, E'\\N'),
  (6, 2, 2, 2, 2, 2, 2, false, NULL, NULL, NULL, NULL, $$'single' "double" `back` ,comma; semi|pipe$$, '''"', NULL, ','),
  (7, 3, 3, 3, 3, 3, 3, true, NULL, NULL, NULL, NULL, E'\U0001F600 \U0001D11E 中文 é ü ß', '中文é', NULL, E'\U0001F600'),
  (8, 4, 4, 4, 4, 4, 4, true, NULL, NULL, NULL, NULL, repeat('long ', 2399) || 'end.', NULL, NULL, ' lead '),
  (9, 5, 5, 5, 5, 5, 5, NULL, NULL, NULL, NULL, NULL, E'\b\f\v bell\x07 end', NULL, NULL, E'\n');
INSERT INTO plain SELECT g, g % 30000, g * 1000003, g / 7.0, g, g / 3.0, g / 9.0, g % 2 = 0, date '2000-01-01' + g,
  timestamp '2020-01-01 00:00:00.123456' + g * interval '1 second', NULL, time '10:00:00' + g * interval '1 second',
  'note ' || md5(g::text) || CASE WHEN g % 5 = 0 THEN E'\t' || g ELSE '' END, 'c' || g % 100,
  md5(g::text)::uuid, CASE WHEN g % 3 = 0 THEN NULL ELSE '' END
  FROM generate_series(100, 2099) g;
CREATE TABLE lobs (id integer PRIMARY KEY, t text, bin bytea);
INSERT INTO lobs VALUES (1, NULL, NULL), (2, '', ''), (3, E'a\tb\nc\\d ''q'' "dq" \U0001F600', E'\\x00015c0a090d27ff'),
  (4, repeat(E'long \t\n\\ ', 20000), decode(repeat('00ff5c', 30000), 'hex')),
  (5, repeat(E'\u00e9\u20ac\U0001F600', 30001) || E'\r\n', decode(repeat('5c4e0d0a', 50000), 'hex'));
CREATE TABLE lobs_mid (id integer PRIMARY KEY, t text, n integer, "Last, v" varchar(30), t2 text);
INSERT INTO lobs_mid VALUES (1, E'a\tb', 1, 'x,y', 'z'), (2, NULL, NULL, NULL, NULL), (3, '', 3, '', ''),
  (4, repeat(E'a,b\\c\r\n\t\U0001F600\u00e9 ', 9000), -4, E'q"\'', repeat(E'\u20ac,', 30000) || E'\n'),
  (5, E'\\N', 5, E'\\.', E'\r');
CREATE TABLE zoned (id integer PRIMARY KEY, tz timestamptz, tz0 timestamptz(0), ttz timetz, n integer, ch "char");
INSERT INTO zoned VALUES (1, '2020-01-01 00:00:00.123456+00', '2020-06-01 12:34:56+05:30', '10:00:00.5+02', 1, 'q'),
  (2, '1890-05-01 00:00:00-03:30', '2024-02-29 23:59:59.999999+14', '23:59:59.999999-03:30', NULL, NULL),
  (3, NULL, NULL, NULL, 3, 'Z'), (4, '2000-01-01 00:00:00.000001-12', '1999-12-31 23:59:59', '00:00:00+00', 4, '7');
CREATE TYPE feeling AS ENUM ('calm', 'it''s ok', 'N', 'a,b', 'x\y');
CREATE TABLE lines (id bigint PRIMARY KEY, name varchar(40), amount numeric(12,2), ts timestamp(6), day date,
  note varchar(100), n integer, mood feeling, parent bigint REFERENCES lines (id));
INSERT INTO lines VALUES (1, 'plain', 1.5, '2020-01-01 00:00:00.123456', '2020-01-01', 'note', 1, 'calm', NULL),
  (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1), (3, '', 0, '2020-01-01 00:00:00', '0001-01-01', '', 0, 'N', 2),
  (4, 'a,b', 2, NULL, NULL, 'N', -1, 'a,b', 3), (5, E'tab\there', 3, NULL, NULL, E'\\N', NULL, 'x\y', 4),
  (6, E'back\\slash', 4, NULL, NULL, '\N', 6, 'it''s ok', 1), (7, 'N', NULL, NULL, NULL, E'line\nbreak', 7, NULL, 7),
  (8, E'\U0001F600 中文', 5, NULL, NULL, 'x\N', NULL, 'calm', NULL), (9, 'NULL', 6, NULL, NULL, E'\r', 9, 'N', 8),
  (10, ' lead and trail ', 7, NULL, NULL, '"q" ''s'' ;|', 10, 'calm', 9);
INSERT INTO lines SELECT g, 'name ' || g, g / 100.0, timestamp '2020-01-01' + g * interval '1 second',
  date '2000-01-01' + g, CASE WHEN g % 10 = 0 THEN NULL WHEN g % 7 = 0 THEN 'c,' || g ELSE 'note ' || g END, g,
  (ARRAY['calm', 'it''s ok', 'N']::feeling[])[1 + g % 3], CASE WHEN g > 100 THEN g - 1 END
  FROM generate_series(100, 2099) g;
CREATE TABLE "Odd ""name""" (id integer PRIMARY KEY, "a b" varchar(20), "c""d" integer);
INSERT INTO "Odd ""name""" VALUES (1, 'x', 1), (2, NULL, NULL), (3, E'\t', -1);
)SQL";

struct TableRow {
    const char* name;     // the PostgreSQL name
    const char* logName;  // as the converter's log shows it
    const char* road;     // what the COPY run's log says of its rows
};
const TableRow kTables[] = {
    {"plain", "public.plain", "Rows of public.plain are read with COPY."},
    {"lobs", "public.lobs", "Rows of public.lobs are read with COPY."},
    {"lobs_mid", "public.lobs_mid", "Rows of public.lobs_mid are read with COPY."},
    {"zoned", "public.zoned", "Rows of public.zoned are read with COPY."},
    {"lines", "public.lines", "Rows of public.lines are read with COPY."},
    {"Odd \"name\"", "public.Odd \"name\"", "Rows of public.Odd \"name\" are read with COPY."},
};

// The source login's password, one for the test process.
const std::string& Password()
{
    static const std::string password = morvane::testing::MakePassword("Cp");
    return password;
}

// One export of the source by the converter, then its import by the
// launcher; both passwords reach them in the environment only. `copy` false
// switches the COPY road off in the options file; `options`, when given, is
// the whole options file instead.
Migration Export(const fs::path& folder, bool copy, std::vector<std::string> args, const std::string& launcherTarget,
                 const std::string& sourceDatabase = "cp_source", const std::string& options = "")
{
    args.insert(args.begin(), {"/U=" + std::string(kRole), "/T=public.*"});
    MigrationSetup setup;
    setup.options = !options.empty() ? options : copy ? "" : "[DATA]\nUSE_POSTGRESQL_COPY_EXPORT=No\n";
    setup.environment = {"MORVANE_SOURCE_PASSWORD=" + Password(), "MORVANE_TARGET_PASSWORD=" + Password()};
    return morvane::testing::Migrate(folder, PgSource(sourceDatabase, kRole), args, launcherTarget, setup);
}

// The arguments that load into `database` of a target, logged in as the role.
std::vector<std::string> IntoPg(const std::string& database)
{
    return {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(PgServer::instance().port()),
            "/TU=" + std::string(kRole), "/TD=" + database};
}

std::vector<std::string> IntoMy(const std::string& database)
{
    return {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(MariaDbServer::instance().port()),
            "/TU=" + std::string(kRole), "/TD=" + database};
}

// Every row of a PostgreSQL table as its key and the md5 of its row text
// (which tells NULL from empty and quotes what needs it).
std::string PgDigests(const PgServer& pg, const std::string& database, const std::string& table)
{
    return pg.query("SELECT id || ' ' || md5(t::text) FROM public." + Quoted(table) + " t ORDER BY id", database);
}

// The same for MariaDB: the hex of every value, N for NULL.
std::string MyDigests(const MariaDbServer& my, const std::string& database, const std::string& table)
{
    const std::string columns =
        my.query("SELECT GROUP_CONCAT(CONCAT('IFNULL(HEX(`', REPLACE(COLUMN_NAME, '`', '``'), '`), ''N'')')"
                 " ORDER BY ORDINAL_POSITION SEPARATOR ', ') FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
                 Literal(database) + " AND TABLE_NAME = " + Literal(table));
    if (columns.empty() || columns == "NULL")
        return "no table " + table;
    return my.query("SELECT CONCAT(id, ' ', MD5(CONCAT_WS('|', " + columns + "))) FROM " + BackQuoted(database) + "." +
                    BackQuoted(table) + " ORDER BY id");
}

void ExpectSameRowsOnBothRoads(const Migration& copy, const Migration& odbc)
{
    ASSERT_EQ(copy.convert.exitCode, 0) << Describe(copy);
    ASSERT_EQ(odbc.convert.exitCode, 0) << Describe(odbc);
    EXPECT_EQ(copy.import.exitCode, 0) << Describe(copy);
    EXPECT_EQ(odbc.import.exitCode, 0) << Describe(odbc);
    for (const TableRow& t : kTables) {
        EXPECT_NE(copy.log.find(t.road), std::string::npos) << t.name << "\n" << copy.log;
        // Switched off, the road is not tried and not mentioned.
        EXPECT_EQ(odbc.log.find(std::string("Rows of ") + t.logName), std::string::npos) << odbc.log;
    }
    EXPECT_EQ(DataFilesDiffer(odbc.out, copy.out, "over ODBC", "over COPY"), "");
    for (const Migration* run : {&copy, &odbc})
        EXPECT_EQ(WhereShown(*run, Password()), "");
}

class PostgreSqlCopyExport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PgServer& pg = PgServer::instance();
        morvane::testing::MakePgPasswordRole(pg, kRole, Password(),
                                             {"cp_source", "cp_copy", "cp_odbc", "cp_cut_copy", "cp_cut_odbc",
                                              "cp_par_serial_copy", "cp_par_copy", "cp_par_serial_odbc",
                                              "cp_par_odbc"});
        pg.query("SET ROLE " + std::string(kRole) + ";" + kSource, "cp_source");
    }
};

} // namespace

TEST_F(PostgreSqlCopyExport, BothRoadsWriteTheSameBytesIntoPostgreSql)
{
    PgServer& pg = PgServer::instance();
    TempDir work;
    const Migration copy = Export(work / "copy", true, IntoPg("cp_copy"), "PostgreSQL");
    const Migration odbc = Export(work / "odbc", false, IntoPg("cp_odbc"), "PostgreSQL");
    ExpectSameRowsOnBothRoads(copy, odbc);
    for (const TableRow& t : kTables) {
        const std::string source = PgDigests(pg, "cp_source", t.name);
        EXPECT_EQ(PgDigests(pg, "cp_copy", t.name), source) << t.name;
        EXPECT_EQ(PgDigests(pg, "cp_odbc", t.name), source) << t.name;
    }
}

TEST_F(PostgreSqlCopyExport, BothRoadsWriteTheSameBytesIntoMariaDb)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    morvane::testing::MakeMariaDbAccount(my, kRole, Password(), {"cp_copy", "cp_odbc"});
    TempDir work;
    const Migration copy = Export(work / "copy", true, IntoMy("cp_copy"), "MariaDB");
    const Migration odbc = Export(work / "odbc", false, IntoMy("cp_odbc"), "MariaDB");
    ExpectSameRowsOnBothRoads(copy, odbc);
    for (const TableRow& t : kTables) {
        const std::string copied = MyDigests(my, "cp_copy", t.name);
        EXPECT_EQ(copied, MyDigests(my, "cp_odbc", t.name)) << t.name;
        // Every row arrived.
        const std::string count = pg.query("SELECT count(*) FROM public." + Quoted(t.name), "cp_source");
        std::istringstream lines(copied);
        std::size_t rows = 0;
        for (std::string line; std::getline(lines, line);)
            rows += line.empty() ? 0 : 1;
        EXPECT_EQ(std::to_string(rows), count) << t.name << "\n" << copied.substr(0, 300);
    }
}

// Asked for, the parallel export reads the tables side by side, each over
// the road the serial export takes for it, and writes the bytes the serial
// export writes: data files, conflict files and rows on the target alike.
TEST_F(PostgreSqlCopyExport, TheParallelExportWritesTheBytesOfTheSerialOne)
{
    PgServer& pg = PgServer::instance();
    struct Case {
        const char* road;  // the COPY option's line, empty for its default
        const char* serialDatabase;
        const char* parallelDatabase;
    };
    const Case cases[] = {{"", "cp_par_serial_copy", "cp_par_copy"},
                          {"USE_POSTGRESQL_COPY_EXPORT=No\n", "cp_par_serial_odbc", "cp_par_odbc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        TempDir work;
        const Migration serial =
            Export(work / "serial", true, IntoPg(c.serialDatabase), "PostgreSQL", "cp_source",
                   std::string("[COMMON]\nNONSTOP=Yes\n[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n") + c.road);
        const Migration parallel =
            Export(work / "parallel", true, IntoPg(c.parallelDatabase), "PostgreSQL", "cp_source",
                   std::string("[COMMON]\nNONSTOP=Yes\n[DATA]\nUSE_MULTIPROCESS_EXPORT=Yes\nMULTIPROCESS_COUNT_TABLE=3\n") + c.road);
        ASSERT_EQ(serial.convert.exitCode, 0) << Describe(serial);
        ASSERT_EQ(parallel.convert.exitCode, 0) << Describe(parallel);
        EXPECT_EQ(serial.import.exitCode, 0) << Describe(serial);
        EXPECT_EQ(parallel.import.exitCode, 0) << Describe(parallel);
        // The run took the parallel road: its tables exporter says so.
        EXPECT_NE(parallel.log.find("Tables are exported side by side by 3 download threads."), std::string::npos)
            << Describe(parallel);
        EXPECT_EQ(serial.log.find("side by side"), std::string::npos) << Describe(serial);
        EXPECT_EQ(DataFilesDiffer(serial.out, parallel.out, "serially", "in parallel"), "");
        EXPECT_EQ(WhereShown(parallel, Password()), "");
        for (const TableRow& t : kTables)
            EXPECT_EQ(PgDigests(pg, c.parallelDatabase, t.name), PgDigests(pg, "cp_source", t.name)) << t.name;
    }
}

// A table cut short by the row count leaves its copy unread: the copy is
// ended and the next tables are read over the same connection.
TEST_F(PostgreSqlCopyExport, ATableCutShortLeavesTheConnectionToTheNext)
{
    PgServer& pg = PgServer::instance();
    TempDir work;
    std::vector<std::string> copyArgs = IntoPg("cp_cut_copy"), odbcArgs = IntoPg("cp_cut_odbc");
    copyArgs.push_back("/CNROWS=3");
    odbcArgs.push_back("/CNROWS=3");
    const Migration copy = Export(work / "copy", true, copyArgs, "PostgreSQL");
    const Migration odbc = Export(work / "odbc", false, odbcArgs, "PostgreSQL");
    ExpectSameRowsOnBothRoads(copy, odbc);
    for (const TableRow& t : kTables) {
        const std::string first = pg.query("SELECT id || ' ' || md5(t::text) FROM public." + Quoted(t.name) +
                                               " t WHERE id IN (SELECT id FROM public." + Quoted(t.name) +
                                               " ORDER BY id LIMIT 3) ORDER BY id",
                                           "cp_source");
        EXPECT_EQ(PgDigests(pg, "cp_cut_copy", t.name), first) << t.name;
    }
}

// Dates and time stamps of the years before the common era and infinite ones.
const char* kEras = R"SQL(
CREATE TABLE eras (id integer PRIMARY KEY, d date, ts timestamp(6), ts0 timestamp(0), tz timestamptz);
INSERT INTO eras VALUES (1, '0044-03-15 BC', '0044-03-15 10:11:12.5 BC', '4713-11-24 00:00:00 BC',
    '0044-03-15 10:11:12.5+00 BC'),
  (2, 'infinity', 'infinity', 'infinity', 'infinity'), (3, '-infinity', '-infinity', '-infinity', '-infinity'),
  (4, '0001-01-01', '0001-01-01 00:00:00', '0001-12-31 23:59:59 BC', '0001-01-01 00:00:00+05 BC'),
  (5, NULL, NULL, NULL, NULL), (6, '2020-01-02', '2020-01-02 03:04:05.5', '2020-01-02 03:04:05', '2020-01-02 03:04:05.5-07');
)SQL";

// psqlODBC hands a date of the years before the common era over without its
// era, an infinite date as 0000-00-00 and an infinite time stamp as the last
// second of 9999; COPY text is the server's own. Over COPY these values reach
// a PostgreSQL target as they are, with a zone or without.
TEST_F(PostgreSqlCopyExport, DatesBeforeTheCommonEraAndInfiniteOnesArriveAsTheyAre)
{
    PgServer& pg = PgServer::instance();
    pg.query("CREATE DATABASE cp_eras OWNER " + std::string(kRole) + "; CREATE DATABASE cp_eras_back OWNER " + kRole);
    pg.query("SET ROLE " + std::string(kRole) + ";" + kEras, "cp_eras");
    TempDir work;
    const Migration run = Export(work / "copy", true, IntoPg("cp_eras_back"), "PostgreSQL", "cp_eras");
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run);
    EXPECT_NE(run.log.find("Rows of public.eras are read with COPY."), std::string::npos) << run.log;
    const std::string source = PgDigests(pg, "cp_eras", "eras");
    EXPECT_EQ(PgDigests(pg, "cp_eras_back", "eras"), source);
    EXPECT_NE(pg.query("SELECT d || ' ' || ts FROM public.eras WHERE id = 1", "cp_eras_back").find("BC"),
              std::string::npos);
    // The time stamps with a zone are the same instants.
    EXPECT_EQ(pg.query("SELECT string_agg(id || ' ' || coalesce(extract(epoch FROM tz)::text, 'null'), ',' ORDER BY id)"
                       " FROM public.eras", "cp_eras_back"),
              pg.query("SELECT string_agg(id || ' ' || coalesce(extract(epoch FROM tz)::text, 'null'), ',' ORDER BY id)"
                       " FROM public.eras", "cp_eras"));
}

// A MySQL-family date has no era and no infinity: psqlODBC's forms and COPY's
// text alike loaded as another date (the year without its era, or zeros)
// with a load that reported nothing. Such a row is kept apart, named in the
// log, and the import reports the rows it did not load.
TEST_F(PostgreSqlCopyExport, DatesAMySqlFamilyTargetCannotHoldAreKeptApartAndNamed)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("CREATE DATABASE cp_eras_src OWNER " + std::string(kRole));
    pg.query("SET ROLE " + std::string(kRole) + ";" + kEras, "cp_eras_src");
    my.query("CREATE DATABASE cp_eras_my CHARACTER SET utf8mb4; CREATE USER IF NOT EXISTS '" + std::string(kRole) +
             "'@'127.0.0.1' IDENTIFIED BY " + Literal(Password()) + "; GRANT ALL ON cp_eras_my.* TO '" + kRole +
             "'@'127.0.0.1'; SET GLOBAL local_infile = 1;");
    TempDir work;
    const Migration run = Export(work / "copy", true, IntoMy("cp_eras_my"), "MariaDB", "cp_eras_src");
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
    EXPECT_NE(run.log.find("Rows of public.eras are read with COPY."), std::string::npos) << run.log;
    for (const char* named : {"column d, row 1: the value 0044-03-15 BC has no MySQL-family date",
                              "column d, row 2: the value infinity has no", "column d, row 3: the value -infinity has no",
                              "column ts0, row 4: the value 0001-12-31 23:59:59 BC has no"})
        EXPECT_NE(run.log.find(named), std::string::npos) << named << "\n" << run.log;
    const auto files = morvane::testing::DataFiles(run.out);
    ASSERT_EQ(files.count("public_eras.txt"), 1u);
    ASSERT_EQ(files.count("public_eras_rejected.txt"), 1u);
    EXPECT_EQ(files.at("public_eras.txt").find("BC"), std::string::npos) << files.at("public_eras.txt");
    EXPECT_EQ(files.at("public_eras.txt").find("infinity"), std::string::npos) << files.at("public_eras.txt");
    for (const char* kept : {"0044-03-15 BC", "infinity", "-infinity", "0001-12-31 23:59:59 BC"})
        EXPECT_NE(files.at("public_eras_rejected.txt").find(kept), std::string::npos) << kept;
    // The rows that have a date arrive; the import says that the others did not.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM cp_eras_my.eras"), "5,6");
    EXPECT_NE(run.import.exitCode, 0) << Describe(run);
    EXPECT_NE((run.import.out + run.import.err).find("2 rows loaded, 6 rows exported"), std::string::npos) << Describe(run);
}

// Numbers the MySQL family has no value for: NaN and the infinities of the
// floating types and of numeric, and numerics of more digits than the
// target's DECIMAL holds (an unconstrained numeric is DECIMAL(65,30), 35
// digits before the point and 30 after). Loaded, each became another number
// (0, the column's largest, the value rounded) with only a count of
// warnings. Zeros at either end need no room. Every other row arrives as
// it is, over either road.
const char* kNumbers = R"SQL(
CREATE TABLE nums (id integer PRIMARY KEY, d double precision, r real, n numeric, n40 numeric(40,0),
  n34 numeric(38,30));
INSERT INTO nums VALUES (1, 'NaN', 1.5, 7, 1, 1), (2, 'Infinity', 1.5, 7, 1, 1), (3, '-Infinity', 1.5, 7, 1, 1),
  (4, 1.5, 'NaN', 7, 1, 1), (5, 1.5, 'Infinity', 7, 1, 1), (6, 1.5, '-Infinity', 7, 1, 1),
  (7, 1.5, 1.5, 1234567890123456789012345678901234567890, 1, 1),
  (8, 1.5, 1.5, 0.1234567890123456789012345678901234, 1, 1),
  (9, 1.5, 1.5, 'NaN', 1, 1), (10, 1.5, 1.5, 'Infinity', 1, 1),
  (11, 1.5, 1.5, -12345678901234567890123456789012345.123456789012345678901234567891, 1, 1),
  (12, 1.5, 1.5, -1.50000000000000000000000000000000000000000, 1, 1),
  (13, 1.5, 1.5, 0000012345678901234567890123456789012345.5, 1, 1),
  (14, -2.25, 1024, 7, 1234567890123456789012345678901234567890, 12345678.123456789012345678901234567891),
  (15, NULL, NULL, NULL, NULL, NULL),
  (16, 1.5, 1.5, 1.5e-31, 1, 1);
)SQL";

TEST_F(PostgreSqlCopyExport, NumbersAMySqlFamilyTargetCannotHoldAreKeptApartAndNamed)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("CREATE DATABASE cp_nums_src OWNER " + std::string(kRole));
    pg.query("SET ROLE " + std::string(kRole) + ";" + kNumbers, "cp_nums_src");
    const struct {
        int row;
        const char* named;  // what the log says of it, or nullptr where it arrives
    } cases[] = {
        {1, "column d, row 1: the value NaN has no MySQL-family number"},
        {2, "column d, row 2: the value Infinity has no MySQL-family number"},
        {3, "column d, row 3: the value -Infinity has no MySQL-family number"},
        {4, "column r, row 4: the value NaN has no MySQL-family number"},
        {5, "column r, row 5: the value Infinity has no MySQL-family number"},
        {6, "column r, row 6: the value -Infinity has no MySQL-family number"},
        {7, "column n, row 7: the value 1234567890123456789012345678901234567890 needs 40 digit(s) before the point "
            "and 0 after, and the column's DECIMAL(65,30) holds 35 and 30"},
        {8, "column n, row 8: the value 0.1234567890123456789012345678901234 needs 0 digit(s) before the point and "
            "34 after"},
        {9, "column n, row 9: the value NaN has no MySQL-family number"},
        {10, "column n, row 10: the value Infinity has no MySQL-family number"},
        {11, nullptr},
        {12, nullptr},
        {13, nullptr},
        {14, nullptr},
        {15, nullptr},
        {16, "column n, row 16: the value 0.00000000000000000000000000000015 needs 0 digit(s) before the point and 32"},
    };
    std::string kept;
    for (const auto& c : cases)
        if (!c.named)
            kept += (kept.empty() ? "" : ",") + std::to_string(c.row);
    // Each arrived row's values, the zeros a DECIMAL adds after the point
    // taken off, against the source's.
    const std::string source = pg.query(
        "SELECT string_agg(concat_ws(':', id, d, r, trim_scale(n), n40, trim_scale(n34)), ',' ORDER BY id) FROM nums "
        "WHERE id IN (" + kept + ")",
        "cp_nums_src");
    // Each road, and the rows written as INSERT statements.
    const struct {
        bool copy;
        bool inserts;
        const char* database;
    } roads[] = {{true, false, "cp_nums_copy"}, {false, false, "cp_nums_odbc"}, {true, true, "cp_nums_ins"}};
    for (const auto& [copy, inserts, name] : roads) {
        SCOPED_TRACE(std::string(copy ? "over COPY" : "over ODBC") + (inserts ? " as INSERT statements" : ""));
        const std::string database = name;
        my.query("DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database +
                 " CHARACTER SET utf8mb4; CREATE USER IF NOT EXISTS '" + std::string(kRole) + "'@'127.0.0.1' "
                 "IDENTIFIED BY " + Literal(Password()) + "; GRANT ALL ON " + database + ".* TO '" + kRole +
                 "'@'127.0.0.1'; SET GLOBAL local_infile = 1;");
        TempDir work;
        std::vector<std::string> into = IntoMy(database);
        if (inserts)
            into.push_back("/OF=INS");
        const Migration run = Export(work / "run", copy, into, "MariaDB", "cp_nums_src");
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
        EXPECT_NE(run.log.find("table public.nums, column n: its numeric becomes DECIMAL(65,30)"), std::string::npos)
            << run.log;
        for (const auto& c : cases) {
            if (c.named)
                EXPECT_NE(run.log.find(c.named), std::string::npos) << c.named << "\n" << run.log;
        }
        const fs::path rejectedFile = run.out / (inserts ? "public_nums_rejected.sql" : "public_nums_rejected.txt");
        ASSERT_TRUE(fs::exists(rejectedFile)) << Describe(run);
        const std::string rejected = morvane::testing::readFile(rejectedFile);
        for (const char* value : {"NaN", "Infinity", "1234567890123456789012345678901234567890",
                                  "0.1234567890123456789012345678901234"})
            EXPECT_NE(rejected.find(value), std::string::npos) << value << "\n" << rejected;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM " + database + ".nums"), kept);
        const auto trimmed = [](const char* column) {
            return "TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM " + std::string(column) + "))";
        };
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(':', id, d, r, " + trimmed("n") + ", n40, " + trimmed("n34") +
                           ") ORDER BY id) FROM " + database + ".nums"),
                  source);
        EXPECT_NE(run.import.exitCode, 0) << Describe(run);
        EXPECT_NE((run.import.out + run.import.err).find("5 rows loaded, 16 rows exported"), std::string::npos)
            << Describe(run);
        my.query("DROP DATABASE " + database);
    }
}

// A table of more than twice 32 MiB of pages: its rows dead, updated (their
// new versions on later pages) and deleted; a small table after it.
const char* kLarge = R"SQL(
CREATE TABLE big (id bigint PRIMARY KEY, name varchar(300), n integer);
INSERT INTO big SELECT g, 'row ' || g || ' ' || repeat(md5(g::text), 8) || CASE WHEN g % 9 = 0 THEN ',' ELSE '' END,
  CASE WHEN g % 11 = 0 THEN NULL ELSE g END FROM generate_series(1, 250000) g;
UPDATE big SET name = 'moved ' || id WHERE id % 10 = 0;
DELETE FROM big WHERE id % 17 = 0;
CREATE TABLE small (id integer PRIMARY KEY, v varchar(10));
INSERT INTO small VALUES (1, 'a'), (2, NULL), (3, 'c');
)SQL";

// Every row of a table in one digest, in key order.
std::string PgTableDigest(const PgServer& pg, const std::string& database, const std::string& table)
{
    return pg.query("SELECT count(*) || ' ' || md5(string_agg(md5(t::text), '' ORDER BY id)) FROM public." +
                        table + " t",
                    database);
}

// A large table is read by one COPY a range of its pages, side by side in one
// snapshot: every row that is arrives once, none that is not. Cut short by
// the row count, every copy is ended and the next table is read whole.
TEST_F(PostgreSqlCopyExport, ALargeTableIsReadInPartsOfItsPagesEveryRowOnce)
{
    PgServer& pg = PgServer::instance();
    const std::string role(kRole);
    pg.query("CREATE DATABASE cp_large OWNER " + role + "; CREATE DATABASE cp_large_back OWNER " + role +
             "; CREATE DATABASE cp_large_cut OWNER " + role);
    pg.query("SET ROLE " + role + ";" + kLarge, "cp_large");
    ASSERT_GE(std::stoll(pg.query("SELECT pg_relation_size('big')", "cp_large")), 64LL * 1024 * 1024);
    TempDir work;
    const Migration whole = Export(work / "whole", true, IntoPg("cp_large_back"), "PostgreSQL", "cp_large");
    ASSERT_EQ(whole.convert.exitCode, 0) << Describe(whole);
    EXPECT_EQ(whole.import.exitCode, 0) << Describe(whole);
    EXPECT_NE(whole.log.find("Rows of public.big are read with COPY.\nThey are read in 2 parts of the table's pages"),
              std::string::npos)
        << whole.log;
    EXPECT_EQ(PgTableDigest(pg, "cp_large_back", "big"), PgTableDigest(pg, "cp_large", "big"));
    EXPECT_EQ(PgTableDigest(pg, "cp_large_back", "small"), PgTableDigest(pg, "cp_large", "small"));
    EXPECT_EQ(WhereShown(whole, Password()), "");

    std::vector<std::string> cut = IntoPg("cp_large_cut");
    cut.push_back("/CNROWS=5");
    const Migration shortened = Export(work / "cut", true, cut, "PostgreSQL", "cp_large");
    ASSERT_EQ(shortened.convert.exitCode, 0) << Describe(shortened);
    EXPECT_EQ(shortened.import.exitCode, 0) << Describe(shortened);
    EXPECT_EQ(pg.query("SELECT count(*) FROM public.big", "cp_large_cut"), "5");
    EXPECT_EQ(PgTableDigest(pg, "cp_large_cut", "small"), PgTableDigest(pg, "cp_large", "small"));
}
