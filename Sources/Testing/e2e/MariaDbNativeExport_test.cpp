// The rows of a MariaDB source come streamed through the MariaDB client
// library where every column's value is the server's text or bytes, and
// over the ODBC result set otherwise. The two roads must write the same
// bytes: the source's tables of every type and hostile value are exported
// by the real Morvane twice, once with the client library's road switched
// off in the options file, for a PostgreSQL and a MariaDB target; every
// data file of the two runs is compared byte for byte, and the PostgreSQL
// ones are loaded by VQImLA into databases of their own and compared row by
// row.
//
// The source login needs a password: it reaches the programs through the
// environment only and must appear in no log or data file of the run.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/RunFiles.h"
#include "support/ServerAccounts.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::DataFiles;
using morvane::testing::DataFilesDiffer;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::MariaDbSource;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::Quoted;
using morvane::testing::TempDir;
using morvane::testing::WhereShown;

namespace {

const char* kUser = "morvane_nx";

// The types of the MariaDB type tests (BIT, JSON, zero dates, spatial, big
// identities), every number, time and text type with the values text formats
// break on (NULL and empty, tabs, line ends, backslashes, quotes, \N, 4-byte
// characters), TIME beyond a day, FLOATs whose text has fewer digits than
// their value, bytes with zeros, generated columns, long text and bytes
// above the slice threshold of the ODBC road, and names that need quoting.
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
  ts TIMESTAMP NULL, dt6 DATETIME(6) NOT NULL DEFAULT '0000-00-00 00:00:00.000000');
INSERT INTO `t_dates` VALUES
  (1, '0000-00-00', '0000-00-00 00:00:00', '0000-00-00 00:00:00.000', '0000-00-00 00:00:00', '2020-01-02 03:04:05.123456'),
  (2, '2020-00-15', '2020-05-00 10:11:12', '2020-00-00 01:02:03.456', NULL, '1000-01-01 00:00:00.000001'),
  (3, '2020-01-02', '2020-01-02 03:04:05', '2020-01-02 03:04:05.678', '2020-01-02 03:04:05', DEFAULT),
  (4, NULL, NULL, DEFAULT, NULL, '9999-12-31 23:59:59.999999'),
  (5, '0000-03-04', '1999-12-31 23:59:59', '1000-01-01 00:00:00.001', '2038-01-19 03:14:07', '2020-02-29 12:00:00');
CREATE TABLE `t_geo` (k INT PRIMARY KEY, p POINT, l LINESTRING, pn POINT NOT NULL, g GEOMETRY);
INSERT INTO `t_geo` VALUES (1, POINT(1, 2), ST_GeomFromText('LINESTRING(0 0, 1 1, 2 3.5)'), POINT(-1.5, 0.001),
  ST_GeomFromText('POLYGON((0 0, 1 0, 1 1, 0 0))')),
  (2, NULL, NULL, POINT(0, 0), NULL), (3, POINT(123456.25, -7), ST_GeomFromText('LINESTRING(-1 -2, 3 4)'), POINT(1e10, 2),
  POINT(0.1, 0.2));
CREATE TABLE `t_big` (k BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY, v VARCHAR(10));
INSERT INTO `t_big` VALUES (1, 'a'), (9223372036854775000, 'b');
CREATE TABLE `t_plain` (k INT PRIMARY KEY, ti TINYINT, tu TINYINT UNSIGNED, si SMALLINT, mi MEDIUMINT, bi BIGINT,
  bu BIGINT UNSIGNED, de DECIMAL(38,10), dz DECIMAL(5,0), f FLOAT, f73 FLOAT(7,3), d DOUBLE, d104 DOUBLE(10,4),
  tm TIME, tm3 TIME(3), y YEAR, bin BINARY(16), vb VARBINARY(20), vc VARCHAR(60), ch CHAR(5), e ENUM('a','b c'),
  st SET('x','y'), gv INT AS (k * 2) VIRTUAL, gs VARCHAR(50) AS (CONCAT(vc, '!')) STORED);
INSERT INTO `t_plain` (k, ti, tu, si, mi, bi, bu, de, dz, f, f73, d, d104, tm, tm3, y, bin, vb, vc, ch, e, st) VALUES
  (1, -128, 255, -32768, -8388608, -9223372036854775808, 18446744073709551615,
   -1234567890123456789012345678.0123456789, 0, 1.2345678, 1234.5678, 0.1, 3.14159, '838:59:59', '-12:00:00.5', 2021,
   0x00FF0A5C0D09000000000000000000AA, 0x00, 'tab\there', 'a\\b', 'b c', 'x,y'),
  (2, 127, 0, 32767, 8388607, 9223372036854775807, 0, 0.5, 99999, 3.4e38, -0.001, 1.7976931348623157e308, -0.00005,
   '-838:59:59', '100:00:00.999', 1901, NULL, '', '', '', 'a', ''),
  (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL),
  (4, 0, 1, 2, 3, 4, 5, 1e20, -7, 0.1, 0, 1e-300, 0, '00:00:00', '-00:00:01', 0, 0x5C4E, 0x0D0A,
   'line1\nline2\r\nline3\r', '"q''', 'a', 'y'),
  (5, 1, 2, 3, 4, 5, 6, 7, 8, 1e-40, 1, 123456789012345678, 1, '23:59:59', '24:00:00.001', 2155, NULL, 0x5C,
   '\\N', 'NULL', NULL, 'x'),
  (6, 2, 3, 4, 5, 6, 7, 8, 9, -1.5e-7, 2, -2.2250738585072014e-308, 2, '01:02:03', '01:02:03.4', 2000, NULL, NULL,
   '😀 𝄞 中文 é ü ß', ' lead ', 'b c', 'x'),
  (7, 3, 4, 5, 6, 7, 8, 9, 10, 16777217, 3, 0.30000000000000004, 3, '10:00:00', '10:00:00', 1999, NULL, NULL,
   '''single'' "double" `back` ,comma; semi|pipe', ',', 'a', 'y');
INSERT INTO `t_plain` (k, f, d, vc, ch) SELECT seq, seq / 7, seq / 3, CONCAT('note ', MD5(seq), IF(seq % 5 = 0, '\t', '')),
  IF(seq % 3 = 0, NULL, '') FROM seq_100_to_1099;
CREATE TABLE `t_long` (k INT PRIMARY KEY, t LONGTEXT, b LONGBLOB, n INT, tx TEXT);
INSERT INTO `t_long` VALUES (1, REPEAT('é€😀\t\\ \n', 30000), REPEAT(0x005C0A0D, 100000), 1, REPEAT('long ', 3000)),
  (2, NULL, NULL, NULL, NULL), (3, '', '', 3, ''), (4, 'short\\N', 0x01, 4, 'a\tb\r\n'),
  (5, CONCAT(REPEAT('x', 65498), '€', REPEAT('y', 70000)), REPEAT(0xFF, 65500), 5, REPEAT('€', 21845));
CREATE TABLE `odd``name` (k INT PRIMARY KEY, `a b` VARCHAR(10), `c``d` FLOAT, `e"f` TEXT);
INSERT INTO `odd``name` VALUES (1, 'x', 0.1, 'q'), (2, NULL, NULL, NULL), (3, '\t', -1.2345678, '');
)SQL";

const char* const kTables[] = {"t_bits", "t_docs", "t_dates", "t_geo", "t_big", "t_plain", "t_long", "odd`name"};

// The source login's password, one for the test process.
const std::string& Password()
{
    static const std::string password = morvane::testing::MakePassword("Nx");
    return password;
}

// One export of the source by the converter, then its import by the
// launcher unless `import` is false; `options` is the options file,
// `dsnLines` more lines of the data source. The passwords reach both
// programs in the environment only.
Migration Export(const fs::path& folder, const std::string& options, std::vector<std::string> args,
                 const std::string& launcherTarget, const std::string& dsnLines = "", bool import = true)
{
    args.insert(args.begin(), {"/U=" + std::string(kUser), "/T=nx_source.*"});
    MigrationSetup setup;
    setup.options = options;
    setup.environment = {"MORVANE_SOURCE_PASSWORD=" + Password(), "MORVANE_TARGET_PASSWORD=" + Password()};
    setup.import = import;
    return morvane::testing::Migrate(folder, MariaDbSource("nx_source", dsnLines), args, launcherTarget, setup);
}

// The arguments of a PostgreSQL target of the test's server.
std::vector<std::string> IntoPg()
{
    return {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(PgServer::instance().port()),
            "/TU=" + PgServer::instance().user()};
}

std::string Read(const std::string& table) { return "Rows of nx_source." + table + " are read with the MariaDB client library."; }

// The two runs wrote the same files, and the native one read every table
// natively (`native`), the other none.
void ExpectSameFiles(const Migration& native, const Migration& odbc)
{
    ASSERT_EQ(native.convert.exitCode, 0) << Describe(native);
    ASSERT_EQ(odbc.convert.exitCode, 0) << Describe(odbc);
    for (const char* t : kTables) {
        EXPECT_NE(native.log.find(Read(t)), std::string::npos) << t << "\n" << native.log;
        EXPECT_EQ(odbc.log.find(Read(t)), std::string::npos) << t << "\n" << odbc.log;
    }
    EXPECT_EQ(DataFilesDiffer(odbc.out, native.out, "over ODBC", "streamed"), "");
    for (const Migration* run : {&native, &odbc})
        EXPECT_EQ(WhereShown(*run, Password()), "");
}

// Every row of a PostgreSQL table as the md5 of its row text (which tells
// NULL from empty), in order.
std::string PgDigests(const PgServer& pg, const std::string& database, const std::string& table)
{
    return pg.query("SELECT string_agg(md5(t::text), ',' ORDER BY t::text) FROM nx_source." + Quoted(table) + " t",
                    database);
}

class MariaDbNativeExport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MariaDbServer& my = MariaDbServer::instance();
        morvane::testing::MakeMariaDbAccount(my, kUser, Password(), {"nx_source"});
        my.query(kSource, "nx_source");
    }
};

const char* kOff = "[DATA]\nUSE_MARIADB_NATIVE_EXPORT=No\n";

} // namespace

TEST_F(MariaDbNativeExport, BothRoadsWriteTheSameBytesIntoPostgreSql)
{
    PgServer& pg = PgServer::instance();
    for (const char* database : {"nx_pg_native", "nx_pg_odbc"}) {
        pg.query("DROP DATABASE IF EXISTS " + std::string(database) + " WITH (FORCE)");
        pg.query("CREATE DATABASE " + std::string(database));
        pg.query("CREATE SCHEMA nx_source", database);
    }
    TempDir work;
    std::vector<std::string> nativeArgs = IntoPg(), odbcArgs = IntoPg();
    nativeArgs.push_back("/TD=nx_pg_native");
    odbcArgs.push_back("/TD=nx_pg_odbc");
    const Migration native = Export(work.path() / "native", "", nativeArgs, "PostgreSQL");
    const Migration odbc = Export(work.path() / "odbc", kOff, odbcArgs, "PostgreSQL");
    ExpectSameFiles(native, odbc);
    // The rows a NOT NULL column's zero date keeps apart fail the import
    // alike on both roads; every other row arrives the same.
    EXPECT_EQ(native.import.exitCode, odbc.import.exitCode) << Describe(native) << "\n" << Describe(odbc);
    for (const char* t : kTables)
        EXPECT_EQ(PgDigests(pg, "nx_pg_native", t), PgDigests(pg, "nx_pg_odbc", t)) << t;
    EXPECT_EQ(pg.query("SELECT length(t) || ' ' || length(b) FROM nx_source.t_long WHERE k = 1", "nx_pg_native"),
              "210000 400000");
    for (const char* database : {"nx_pg_native", "nx_pg_odbc"})
        pg.query("DROP DATABASE " + std::string(database) + " WITH (FORCE)");
}

// Into the MySQL family the source's database is the target's too: the
// files are compared, and not loaded over the source.
TEST_F(MariaDbNativeExport, BothRoadsWriteTheSameBytesForMariaDb)
{
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    const std::vector<std::string> args = {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
                                           "/TU=" + std::string(kUser)};
    const Migration native = Export(work.path() / "native", "", args, "MariaDB", "", false);
    const Migration odbc = Export(work.path() / "odbc", kOff, args, "MariaDB", "", false);
    ExpectSameFiles(native, odbc);
}

// A table cut short by the row count leaves its streamed result unread: the
// next tables are read on a new connection. A data source with a key the
// client library's connection is not made with keeps every table on ODBC,
// and the log says why. Floating-point values are read as doubles here (the
// driver's FLOAT is its whole value, its text six digits).
TEST_F(MariaDbNativeExport, ATableCutShortLeavesTheNextTablesTheirRowsAndOtherSourcesStayOnOdbc)
{
    TempDir work;
    std::vector<std::string> args = IntoPg();
    args.push_back("/CNROWS=3");
    const char* doubles = "[DATA]\nODBC_FLOAT_CONVERSION=No\n";
    const Migration native = Export(work.path() / "native", doubles, args, "PostgreSQL", "", false);
    const Migration odbc =
        Export(work.path() / "odbc", doubles, args, "PostgreSQL", "InitStmt=SET @morvane_probe = 1\n", false);
    ExpectSameFiles(native, odbc);
    for (const char* t : kTables)
        EXPECT_NE(odbc.log.find("Rows of nx_source." + std::string(t) +
                                " are read through ODBC: no connection of the client library (the data source sets "
                                "InitStmt, which the client library's connection is not made with)."),
                  std::string::npos)
            << t << "\n" << odbc.log;
    const auto files = DataFiles(native.out);
    ASSERT_EQ(files.count("nx_source_t_bits.txt"), 1u);
    std::size_t lines = 0;
    for (char c : files.at("nx_source_t_bits.txt"))
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 3u) << files.at("nx_source_t_bits.txt");
}

// A user's data source often names no default database: the tables of
// /T=db.* are then read with every name qualified by its database, and the
// client library's connection is made with no default database either (it
// was made with the text "null" and refused by the server). The rows that
// arrive in PostgreSQL are those the ODBC road brings.
TEST_F(MariaDbNativeExport, ADataSourceWithoutADatabaseReadsEveryTableNatively)
{
    PgServer& pg = PgServer::instance();
    // Without a description the driver is told by its answers, with one by
    // the description: the run's connections are made on different roads.
    for (const std::string description : {"", "Description=MariaDB source\n"}) {
        SCOPED_TRACE(description.empty() ? "no description" : description);
        for (const char* database : {"nx_pg_nodb", "nx_pg_nodb_odbc"}) {
            pg.query("DROP DATABASE IF EXISTS " + std::string(database) + " WITH (FORCE)");
            pg.query("CREATE DATABASE " + std::string(database));
            pg.query("CREATE SCHEMA nx_source", database);
        }
        const std::string noDatabase = "[src]\nDriver=" + std::string(morvane::testing::kMariaDbOdbc) +
            "\nServer=127.0.0.1\nPort=" + std::to_string(MariaDbServer::instance().port()) + "\n" + description;
        auto run = [&](const fs::path& folder, const std::string& options, const std::string& database) {
            std::vector<std::string> args = IntoPg();
            args.insert(args.begin(), {"/U=" + std::string(kUser), "/T=nx_source.*"});
            args.push_back("/TD=" + database);
            MigrationSetup setup;
            setup.options = options;
            setup.environment = {"MORVANE_SOURCE_PASSWORD=" + Password(), "MORVANE_TARGET_PASSWORD=" + Password()};
            return morvane::testing::Migrate(folder, noDatabase, args, "PostgreSQL", setup);
        };
        TempDir work;
        const Migration native = run(work.path() / "native", "", "nx_pg_nodb");
        const Migration odbc = run(work.path() / "odbc", kOff, "nx_pg_nodb_odbc");
        ExpectSameFiles(native, odbc);
        EXPECT_EQ(native.log.find("null"), std::string::npos) << native.log;
        EXPECT_EQ(native.import.exitCode, odbc.import.exitCode) << Describe(native) << "\n" << Describe(odbc);
        for (const char* t : kTables) {
            const std::string digests = PgDigests(pg, "nx_pg_nodb", t);
            EXPECT_NE(digests, "") << t;
            EXPECT_EQ(digests, PgDigests(pg, "nx_pg_nodb_odbc", t)) << t;
        }
        for (const char* database : {"nx_pg_nodb", "nx_pg_nodb_odbc"})
            pg.query("DROP DATABASE " + std::string(database) + " WITH (FORCE)");
    }
}
