// A MariaDB ENUM column's labels as the server keeps them (lower and mixed
// case, a quote, markup, a backslash, letters beyond ASCII) migrated by
// the programs a user runs into PostgreSQL 15, where the column is a
// VARCHAR with a CHECK of its labels, and from that copy back into
// MariaDB: bin/Morvane reads each end over its ODBC driver, bin/VQImLA
// runs the scripts with the real clients. Every row arrives with its label
// unchanged; the CHECK takes each label and nothing else.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::MariaDbSource;
using morvane::testing::PgSource;
using morvane::testing::PgServer;
using morvane::testing::Describe;
using morvane::testing::ProcessResult;
using morvane::testing::RunIn;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {


// The labels as SQL literals of both dialects (no backslash: the two read
// it differently, and the one label that has one is written apart).
const char* kLabels[] = {"'a'", "'b''<c>&'", "'Mixed Case'", "'été'", "'日本'"};

// One leg: the converter into the folder's out/, then the whole import.
void Migrate(const fs::path& folder, const std::string& odbcIni, std::vector<std::string> args,
             const std::string& launcherTarget)
{
    const morvane::testing::Migration run = morvane::testing::Migrate(folder, odbcIni, std::move(args), launcherTarget);
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run.convert);
    const fs::path log = run.out / "reports" / "Import" / "import_log.html";
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run.import) << (fs::exists(log) ? readFile(log) : std::string());
}

} // namespace

TEST(EnumLabels, MariaDbEnumLabelsKeepTheirCaseIntoPostgreSqlAndBack)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    std::string list;
    for (const char* label : kLabels)
        list += std::string(list.empty() ? "" : ",") + label;
    list += ",'back\\\\slash'";
    // Left by an earlier run of the program that stopped half-way.
    my.query("DROP DATABASE IF EXISTS en_source; DROP DATABASE IF EXISTS en_source_back");
    pg.query("DROP DATABASE IF EXISTS en_pg WITH (FORCE)");
    my.query("CREATE DATABASE en_source CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE labels (id INT PRIMARY KEY, label ENUM(" + list + ") NOT NULL, spare ENUM('x', 'Y'));"
             " INSERT INTO labels VALUES (1, 'a', 'x'), (2, 'b''<c>&', 'Y'), (3, 'Mixed Case', NULL), (4, 'été', 'x'),"
             " (5, '日本', 'Y'), (6, 'back\\\\slash', NULL), (7, 'a', NULL);",
             "en_source");
    const std::string rows = my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', label, ':', COALESCE(spare, 'N'))"
                                      " ORDER BY id SEPARATOR '|') FROM labels",
                                      "en_source");
    ASSERT_NE(rows.find("6:back\\slash:N"), std::string::npos) << rows;

    TempDir work;
    // --- MariaDB -> PostgreSQL ------------------------------------------------
    pg.query("CREATE DATABASE en_pg");
    pg.query("CREATE SCHEMA en_source", "en_pg");
    Migrate(work / "to-postgresql",
            MariaDbSource("en_source"),
            {"/U=root", "/T=en_source.*", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=en_pg", "/TU=" + pg.user()},
            "PostgreSQL");
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || label || ':' || coalesce(spare, 'N'), '|' ORDER BY id)"
                       " FROM en_source.labels",
                       "en_pg"),
              rows);
    // The CHECK holds the labels themselves: each is taken, a label in
    // another case is not.
    for (const char* label : kLabels)
        EXPECT_NO_THROW(pg.query(std::string("INSERT INTO en_source.labels (id, label) VALUES (100, ") + label +
                                     "); DELETE FROM en_source.labels WHERE id = 100",
                                 "en_pg"))
            << label;
    for (const char* refused : {"'A'", "'MIXED CASE'", "'ÉTÉ'", "'b'"})
        EXPECT_ANY_THROW(pg.query(std::string("INSERT INTO en_source.labels (id, label) VALUES (100, ") + refused + ")",
                                  "en_pg"))
            << refused;

    // --- PostgreSQL -> MariaDB ------------------------------------------------
    my.query("CREATE DATABASE en_source_back CHARACTER SET utf8mb4");
    // The copy's schema becomes a MariaDB database of its name: the back
    // leg names its own.
    pg.query("ALTER SCHEMA en_source RENAME TO en_source_back", "en_pg");
    Migrate(work / "to-mariadb",
            PgSource("en_pg"),
            {"/U=" + pg.user(), "/T=en_source_back.*", "/TARGET=MariaDB",
             "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=en_source_back", "/TU=root"},
            "MariaDB");
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', label, ':', COALESCE(spare, 'N')) ORDER BY id SEPARATOR '|')"
                       " FROM labels",
                       "en_source_back"),
              rows);

    my.query("DROP DATABASE en_source; DROP DATABASE en_source_back");
    pg.query("DROP DATABASE en_pg WITH (FORCE)");
}

// A table shaped as the ones people migrate, read as MariaDB tables are read
// now (rows in arrays, DATETIMEs as structures): a hostile name, an enum, a
// self-reference, text with code points beyond the first plane, a tab, a
// backslash and quotes, fractions of seconds, NULLs, and more rows than one
// array holds. Every row arrives: the md5 of all rows in key order, each
// side computing its own canonical text, is the same.
TEST(EnumLabels, ATableShapedAsARealOneArrivesInPostgreSqlRowForRow)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS rw_source");
    pg.query("DROP DATABASE IF EXISTS rw_pg WITH (FORCE)");
    my.query("CREATE DATABASE rw_source CHARACTER SET utf8mb4");
    my.query("CREATE TABLE `Or\"d ``er's` (id INT PRIMARY KEY, parent INT NULL, mood ENUM('sad','it''s ok','Été') NOT NULL,"
             " note VARCHAR(200) NULL, at DATETIME(3) NOT NULL, seen DATETIME(6) NULL,"
             " FOREIGN KEY (parent) REFERENCES `Or\"d ``er's` (id)) CHARACTER SET utf8mb4;"
             " INSERT INTO `Or\"d ``er's` SELECT seq, IF(seq % 7 = 0 OR seq = 1, NULL, seq DIV 2),"
             " ELT(1 + seq % 3, 'sad', 'it''s ok', 'Été'),"
             " IF(seq % 11 = 0, NULL, IF(seq % 13 = 0, '', CONCAT('n', seq, CONVERT(UNHEX('F09D849EF09F9880') USING utf8mb4),"
             " CHAR(9), CHAR(92), '''\"'))),"
             " TIMESTAMP'2024-02-29 23:59:58' + INTERVAL seq SECOND + INTERVAL (seq % 1000) * 1000 MICROSECOND,"
             " IF(seq % 5 = 0, NULL, TIMESTAMP'1999-12-31 00:00:00' + INTERVAL seq * 7 MICROSECOND)"
             " FROM seq_1_to_1234",
             "rw_source");
    const std::string source = my.query(
        "SET SESSION group_concat_max_len = 16777216; SELECT MD5(GROUP_CONCAT(CONCAT_WS('|', id, COALESCE(parent, 'N'),"
        " mood, COALESCE(HEX(note), 'N'), LEFT(DATE_FORMAT(at, '%Y-%m-%d %H:%i:%s.%f'), 23),"
        " COALESCE(DATE_FORMAT(seen, '%Y-%m-%d %H:%i:%s.%f'), 'N')) ORDER BY id SEPARATOR '\\n'))"
        " FROM `Or\"d ``er's`",
        "rw_source");
    ASSERT_EQ(source.size(), 32u) << source;

    TempDir work;
    pg.query("CREATE DATABASE rw_pg");
    pg.query("CREATE SCHEMA rw_source", "rw_pg");
    Migrate(work / "to-postgresql",
            MariaDbSource("rw_source"),
            {"/U=root", "/T=rw_source.*", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=rw_pg", "/TU=" + pg.user()},
            "PostgreSQL");
    if (::testing::Test::HasFatalFailure())
        return;
    const std::string table =
        pg.query("SELECT quote_ident(table_schema) || '.' || quote_ident(table_name) FROM information_schema.tables"
                 " WHERE table_schema = 'rw_source'",
                 "rw_pg");
    ASSERT_NE(table.find("er's"), std::string::npos) << table;
    EXPECT_EQ(pg.query("SELECT md5(string_agg(concat_ws('|', id, coalesce(parent::text, 'N'), mood,"
                       " coalesce(upper(encode(convert_to(note, 'UTF8'), 'hex')), 'N'),"
                       " to_char(at, 'YYYY-MM-DD HH24:MI:SS.MS'),"
                       " coalesce(to_char(seen, 'YYYY-MM-DD HH24:MI:SS.US'), 'N')), E'\\n' ORDER BY id)) FROM " +
                           table,
                       "rw_pg"),
              source);
    // The self-reference arrived as a key the target holds to.
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_constraint k JOIN pg_namespace n ON n.oid = k.connamespace"
                       " WHERE k.contype = 'f' AND n.nspname = 'rw_source' AND k.conrelid = k.confrelid",
                       "rw_pg"),
              "1");
    EXPECT_ANY_THROW(pg.query("INSERT INTO " + table + " (id, parent, mood, at) VALUES (99999, 88888, 'sad', now())",
                              "rw_pg"));
    my.query("DROP DATABASE rw_source");
    pg.query("DROP DATABASE rw_pg WITH (FORCE)");
}

// A column whose name holds a line break, of an ENUM with a member '?' and
// that member as its default: the catalogue's answer carries the name's
// line break as a character reference, and the run reads the column again
// by its name as it is; the '?' that is one stays, and nothing is named.
TEST(EnumLabels, AColumnNamedWithALineBreakIsReadAgainByItsName)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS en_lined; CREATE DATABASE en_lined CHARACTER SET utf8mb4;"
             " DROP DATABASE IF EXISTS en_lined_copy; CREATE DATABASE en_lined_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1");
    my.query("CREATE TABLE lined (id INT PRIMARY KEY, `two\nlines` ENUM('x', '?') DEFAULT '?');"
             " INSERT INTO lined (id) VALUES (1); INSERT INTO lined VALUES (2, 'x')",
             "en_lined");
    TempDir work;
    const morvane::testing::Migration run = morvane::testing::Migrate(
        work / "run", MariaDbSource("en_lined"),
        {"/U=root", "/T=en_lined.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
         "/TD=en_lined_copy", "/TU=root"},
        "MariaDB");
    EXPECT_EQ(run.convert.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.log.find("catalogue character"), std::string::npos) << run.log;
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', `two\nlines`) ORDER BY id) FROM lined", "en_lined_copy"),
              "1:?,2:x");
    my.query("DROP DATABASE en_lined; DROP DATABASE en_lined_copy");
}
