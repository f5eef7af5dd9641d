// The parallel export of a MariaDB and a SQLite source, run as a user runs
// it: the real Morvane exports the same tables of awkward values once
// serially and once side by side (USE_MULTIPROCESS_EXPORT=Yes in a run that
// goes on past a failed table, three download threads, each table on a
// connection of its own), and VQImLA
// loads each run into a PostgreSQL database of its own. Every data, conflict
// and LOB file of the two runs must be the same bytes, the two loads the same
// rows by digest, with the source's row counts; the source's password never
// reaches a log, the output or a data file.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/RunFiles.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::Quoted;
using morvane::testing::DataFiles;
using morvane::testing::readFile;
using morvane::testing::Step;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;
using morvane::testing::kSqliteOdbc;
const char* kReader = "pe_reader";

// Every common MariaDB type with the values that break text formats (tabs,
// line breaks, backslashes, quotes, \N, NULL beside empty, characters
// outside the BMP, the ends of each range); long text and bytes read in
// pieces; a name and column names that need quoting; and a table of some
// thousand rows so that the threads overlap.
const char* kMariaDbSource = R"SQL(
SET NAMES utf8mb4;
CREATE TABLE plain (id int PRIMARY KEY, ti tinyint, si smallint, bi bigint, de decimal(38,10), f float, d double,
  dt date, ts datetime(6), tm time(6), y year, v varchar(300), c char(6), e enum('a', 'b c', '')) CHARACTER SET utf8mb4;
INSERT INTO plain VALUES
  (1, -128, -32768, -9223372036854775808, -1234567890123456789012345678.0123456789, 0.1, 0.1, '1000-01-01',
   '2024-02-29 23:59:59.999999', '23:59:59.999999', 1901, NULL, NULL, NULL),
  (2, 127, 32767, 9223372036854775807, 0, -1.5e30, 1.7976931348623157e308, '9999-12-31', '1970-01-01 00:00:00',
   '00:00:00', 2155, '', '', ''),
  (3, 0, 0, 0, -0.5, 3.4e38, -2.2250738585072014e-308, NULL, NULL, '00:00:00.5', NULL, 'tab\there', 'a b', 'b c'),
  (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'line1\nline2\r\nline3\r', 'x\ty', 'a'),
  (5, 1, 1, 1, 1, 1, 1, '2020-02-02', '2020-02-02 02:02:02.000001', '02:02:02.000001', 2020,
   'back\\slash \\\\ two \\N \\t', '\\', NULL),
  (6, 2, 2, 2, 2, 2, 2, NULL, NULL, NULL, NULL, '''single'' "double" `back` ,comma; semi|pipe', '''"', NULL),
  (7, 3, 3, 3, 3, 3, 3, NULL, NULL, NULL, NULL, '中文 é ü ß 😀 𝄞', '中文é', NULL),
  (8, 4, 4, 4, 4, 4, 4, NULL, NULL, NULL, NULL, 'NULL', '\\N', NULL),
  (9, 5, 5, 5, 5, 5, 5, NULL, NULL, NULL, NULL, ' lead ', '\n', NULL);
INSERT INTO plain (id, si, bi, de, d, dt, ts, v, c)
  SELECT seq, seq % 30000, seq * 1000003, seq / 7, seq / 9, '2000-01-01' + INTERVAL seq DAY,
  '2020-01-01 00:00:00.123456' + INTERVAL seq SECOND, CONCAT('note ', MD5(seq), IF(seq % 5 = 0, CONCAT('\t', seq), '')),
  IF(seq % 3 = 0, NULL, '') FROM seq_100_to_2599;
CREATE TABLE lobs (id int PRIMARY KEY, t mediumtext, b mediumblob) CHARACTER SET utf8mb4;
INSERT INTO lobs VALUES (1, NULL, NULL), (2, '', ''), (3, 'a\tb\nc\\d ''q'' "dq" 😀', UNHEX('00015C0A090D27FF')),
  (4, REPEAT('long \t\n\\ ', 20000), UNHEX(REPEAT('00FF5C', 30000))),
  (5, CONCAT(REPEAT('é€😀', 30001), '\r\n'), UNHEX(REPEAT('5C4E0D0A', 50000)));
CREATE TABLE `Odd ``name"` (id int PRIMARY KEY, `a b` varchar(20), `c"d` int) CHARACTER SET utf8mb4;
INSERT INTO `Odd ``name"` VALUES (1, 'x', 1), (2, NULL, NULL), (3, '\t', -1);
CREATE TABLE child (id int PRIMARY KEY, plain_id int, note varchar(40), FOREIGN KEY (plain_id) REFERENCES plain (id));
INSERT INTO child SELECT seq, seq % 9 + 1, IF(seq % 2 = 0, '', NULL) FROM seq_1_to_500;
)SQL";

// SQLite's storage classes, with the same kinds of values; text of any
// length, bytes with zeros and backslashes.
const char* kSqliteSource = R"SQL(
CREATE TABLE plain (id INTEGER PRIMARY KEY, i INTEGER, r REAL, n NUMERIC, v VARCHAR(300), c CHAR(6), t TEXT, b BLOB,
  dt DATE, ts TIMESTAMP);
INSERT INTO plain VALUES
  (1, -2147483648, 0.1, 1.5, NULL, NULL, NULL, NULL, '0001-01-01', '2024-02-29 23:59:59.999'),
  (2, 2147483647, -1.5e30, 0, '', '', '', x'', '9999-12-31', '2000-01-01 00:00:00'),
  (3, 0, 3.0e38, -0.5, 'tab' || char(9) || 'here', 'a b', 'x' || char(10) || 'y' || char(13, 10),
   x'00015c0a090d27ff', NULL, NULL),
  (4, NULL, NULL, NULL, 'back\slash \\ two \N \t', '\', '''single'' "double" `back` ,comma; semi|pipe', NULL, NULL, NULL),
  (5, 5, 1e-30, 7, '😀 中文 é ü ß 𝄞', '中文é', 'NULL', x'5c4e', NULL, NULL),
  (6, 6, 6, 6, ' lead ', char(10), '\N', NULL, NULL, NULL);
WITH RECURSIVE g(x) AS (SELECT 100 UNION ALL SELECT x + 1 FROM g WHERE x < 2599)
  INSERT INTO plain (id, i, r, v, t) SELECT x, x * 1003, x / 9.0, 'note ' || hex(x) || CASE WHEN x % 5 = 0 THEN
  char(9) || x ELSE '' END, CASE WHEN x % 3 = 0 THEN NULL ELSE '' END FROM g;
CREATE TABLE lobs (id INTEGER PRIMARY KEY, t TEXT, b BLOB);
INSERT INTO lobs VALUES (1, NULL, NULL), (2, '', x''),
  (3, replace(hex(zeroblob(40000)), '00', 'long ' || char(9) || char(10) || '\ '), zeroblob(90000)),
  (4, replace(hex(zeroblob(30000)), '00', 'é€😀'), randomblob(100000));
CREATE TABLE "Odd ""name""" (id INTEGER PRIMARY KEY, "a b" VARCHAR(20), "c""d" INTEGER);
INSERT INTO "Odd ""name""" VALUES (1, 'x', 1), (2, NULL, NULL), (3, char(9), -1);
)SQL";

struct Source {
    const char* label;
    bool mariaDb;
    // The tables, their row counts and the schema they land in on the target.
    std::vector<std::pair<std::string, std::string>> tables;
    const char* targetSchema;
};

struct ExportRun {
    Step convert, import;
    std::string log;
    fs::path out;
};

std::string Describe(const ExportRun& run)
{
    return "converter exit " + std::to_string(run.convert.exitCode) + ":\n" + run.convert.output + "\nlog:\n" +
           run.log + "\nimport exit " + std::to_string(run.import.exitCode) + ":\n" + run.import.output;
}

// One export of the source into `database`, then its import by VQImLA.
ExportRun ExportAndLoad(const fs::path& folder, const fs::path& odbc, const std::string& sourceArgs, const std::string& options,
                  const std::string& database, const std::string& schema)
{
    PgServer& pg = PgServer::instance();
    ExportRun run;
    run.out = folder / "out";
    fs::create_directories(run.out);
    std::ofstream(folder / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n[DATA]\n" << options;
    pg.query("DROP DATABASE IF EXISTS " + Quoted(database) + " WITH (FORCE)");
    pg.query("CREATE DATABASE " + Quoted(database));
    if (schema != "public")
        pg.query("CREATE SCHEMA " + Quoted(schema), database);
    run.convert = morvane::testing::RunIn(folder, odbc, "MORVANE_SOURCE_PASSWORD=\"$PE_PASSWORD\"",
                                          "'" MORVANE_BIN_DIR "/Morvane' /D=pe_source " + sourceArgs +
                                              " /TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=" + database +
                                              " /TU=postgres /IMPS=Unix /DIR='" + run.out.string() + "/'");
    if (fs::exists(run.out / "morvane.log"))
        run.log = readFile(run.out / "morvane.log");
    if (fs::exists(run.out / "morvane_all.sh"))
        run.import = morvane::testing::RunIn(run.out, odbc, "PGPORT=" + std::to_string(pg.port()),
                                             "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + run.out.string() +
                                                 "/morvane_all.sh' /D=PostgreSQL /RPT");
    return run;
}

// Every row of a loaded table: its key and the md5 of its row text, which
// tells NULL from empty.
std::string Digests(const std::string& database, const std::string& schema, const std::string& table)
{
    return PgServer::instance().query("SELECT id || ' ' || md5(t::text) FROM " + Quoted(schema) + "." + Quoted(table) +
                                          " t ORDER BY id",
                                      database);
}

// The log's lines about a column type looked up in the type mappings,
// sorted: the threads write them in an order of their own.
std::multiset<std::string> ColumnTypeLookUps(const std::string& log)
{
    std::multiset<std::string> lines;
    for (std::size_t at = log.find("GetTableColumnType schema"); at != std::string::npos;
         at = log.find("GetTableColumnType schema", at + 1))
        lines.insert(log.substr(at, log.find('\n', at) - at));
    return lines;
}

std::size_t Lines(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) == std::string::npos ? text.size()
                                                                                              : text.find('\n', at) + 1)
        ++n;
    return n;
}

} // namespace

TEST(ParallelExport, WritesTheBytesOfTheSerialExportForEverySource)
{
    std::random_device device;
    const std::string password = "Pe" + std::to_string(device() % 1000000) + "'$x \"q";
    setenv("PE_PASSWORD", password.c_str(), 1);
    const Source sources[] = {
        {"MariaDB",
         true,
         {{"plain", "2509"}, {"lobs", "5"}, {"Odd `name\"", "3"}, {"child", "500"}},
         "pe_source"},
        {"SQLite", false, {{"plain", "2506"}, {"lobs", "4"}, {"Odd \"name\"", "3"}}, "public"},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.label);
        TempDir work;
        std::ofstream(work / "odbcinst.ini");
        std::string sourceArgs;
        if (source.mariaDb) {
            MariaDbServer& my = MariaDbServer::instance();
            morvane::testing::MakeMariaDbAccount(my, kReader, password, {"pe_source"});
            my.query(kMariaDbSource, "pe_source");
            std::ofstream(work / "odbc.ini") << "[pe_source]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                             << my.port() << "\nDatabase=pe_source\n";
            sourceArgs = "/U=" + std::string(kReader) + " '/T=pe_source.*'";
        } else {
            const fs::path db = work / "source.db";
            const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), kSqliteSource});
            ASSERT_EQ(made.exitCode, 0) << made.err;
            std::ofstream(work / "odbc.ini") << "[pe_source]\nDriver=" << kSqliteOdbc << "\nDatabase=" << db.string()
                                             << "\n";
            sourceArgs = "'/T=*.*'";
        }
        const ExportRun serial = ExportAndLoad(work / "serial", work.path(), sourceArgs, "USE_MULTIPROCESS_EXPORT=No\n[COMMON]\nNONSTOP=Yes\n",
                                         "pe_serial", source.targetSchema);
        const ExportRun parallel = ExportAndLoad(work / "parallel", work.path(), sourceArgs,
                                           "USE_MULTIPROCESS_EXPORT=Yes\nMULTIPROCESS_COUNT_TABLE=3\n[COMMON]\nNONSTOP=Yes\n", "pe_parallel",
                                           source.targetSchema);
        ASSERT_EQ(serial.convert.exitCode, 0) << Describe(serial);
        ASSERT_EQ(parallel.convert.exitCode, 0) << Describe(parallel);
        EXPECT_EQ(serial.import.exitCode, 0) << Describe(serial);
        EXPECT_EQ(parallel.import.exitCode, 0) << Describe(parallel);
        EXPECT_NE(parallel.log.find("Tables are exported side by side by 3 download threads."), std::string::npos)
            << Describe(parallel);
        EXPECT_EQ(serial.log.find("side by side"), std::string::npos) << Describe(serial);

        ASSERT_GE(DataFiles(serial.out).size(), source.tables.size());
        EXPECT_EQ(morvane::testing::DataFilesDiffer(serial.out, parallel.out, "serially", "in parallel"), "");
        // The column-type look-ups the log tells of name each column's own
        // table, as in the serial run (not the table another thread has).
        EXPECT_EQ(ColumnTypeLookUps(parallel.log), ColumnTypeLookUps(serial.log));
        for (const auto& [table, rows] : source.tables) {
            const std::string loaded = Digests("pe_serial", source.targetSchema, table);
            EXPECT_EQ(std::to_string(Lines(loaded)), rows) << table << "\n" << loaded.substr(0, 300);
            EXPECT_EQ(Digests("pe_parallel", source.targetSchema, table), loaded) << table;
        }
        for (const ExportRun* run : {&serial, &parallel}) {
            EXPECT_EQ(run->log.find(password), std::string::npos);
            EXPECT_EQ(run->convert.output.find(password), std::string::npos);
            for (const auto& [name, bytes] : DataFiles(run->out))
                EXPECT_EQ(bytes.find(password), std::string::npos) << name;
        }
    }
    for (const char* database : {"pe_serial", "pe_parallel"})
        PgServer::instance().query("DROP DATABASE IF EXISTS " + std::string(database) + " WITH (FORCE)");
    unsetenv("PE_PASSWORD");
}
