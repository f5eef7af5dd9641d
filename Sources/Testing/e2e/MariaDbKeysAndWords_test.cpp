// Keys and table names into MariaDB through the real Morvane and VQImLA,
// from PostgreSQL, SQLite and MariaDB.
//
// MariaDB takes an explicit 0 in an AUTO_INCREMENT column for "the next
// number" unless the session's sql_mode holds NO_AUTO_VALUE_ON_ZERO: a key
// 0 arrived as the next key (5 and 0 became 5 and 6), and where the next
// number was a key of its own that row was then refused as a duplicate,
// while the import counted the table loaded. Keys 0, negative and large now
// arrive as they were, and the numbering goes on after the largest.
//
// A table named by a reserved word (`order`, `select`, `table`, `key`) of a
// MariaDB source was created, quoted, and stayed empty: its load command
// named it bare. Every source's load command now names it quoted.
//
// A PostgreSQL table, column or schema named by a word the server does not
// reserve but the converter's grammar reads as a keyword (`key`, `if`,
// `index`) failed its conversion: its source text named it bare. It now
// names it quoted, and such names arrive in MariaDB and in PostgreSQL. So
// do the indexes, checks and views over such columns, whose texts the
// server writes with the names bare (`USING btree (index)`, `t.index`):
// they were left out for manual work while their table arrived.
//
// Each table's rows are compared with the source's, row by row.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::MariaDbSource;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::PgSource;
using morvane::testing::SqliteSource;
using morvane::testing::TempDir;

namespace {

// The tables of every source: each named by a reserved word, each with a
// numbered key holding 0, a negative and a large key beside small ones.
const std::vector<std::string> kTables = {"order", "select", "table", "key"};
const char* const kRows = "(0, 'zero'), (5, 'five'), (-3, 'minus three'), (1, 'one'), (1000000, 'large')";

// One table's rows in MariaDB, a row a line in key order.
std::string MariaDbRows(const std::string& table, const std::string& database)
{
    return MariaDbServer::instance().query("SELECT GROUP_CONCAT(CONCAT(k, ':', v) ORDER BY k SEPARATOR '\\n') FROM `" +
                                               table + "`",
                                           database);
}

std::string Expected()
{
    return "-3:minus three\n0:zero\n1:one\n5:five\n1000000:large";
}

void FreshMariaDb(const std::string& database)
{
    MariaDbServer::instance().query("DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database +
                                    " CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
}

// The run into `database`, both programs expected to end with 0; then every
// table holds the source's rows, and a row given no key takes the one after
// the largest.
void ExpectArrived(const Migration& run, const std::string& database)
{
    // The load commands, for a failure's message.
    std::string loads;
    for (const auto& entry : fs::directory_iterator(run.out))
        if (entry.path().extension() == ".ldi")
            loads += entry.path().filename().string() + ":\n" + morvane::testing::readFile(entry.path());
    EXPECT_EQ(run.convert.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << loads;
    if (::testing::Test::HasFailure())
        return;
    MariaDbServer& my = MariaDbServer::instance();
    for (const std::string& table : kTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(MariaDbRows(table, database), Expected());
        my.query("INSERT INTO `" + table + "` (v) VALUES ('next')", database);
        EXPECT_EQ(my.query("SELECT k FROM `" + table + "` WHERE v = 'next'", database), "1000001");
    }
}

} // namespace

TEST(MariaDbKeysAndWords, KeysZeroNegativeAndLargeArriveFromPostgreSql)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS kw_pg WITH (FORCE)");
    pg.query("CREATE DATABASE kw_pg");
    // `key` is no word PostgreSQL reserves, so the server's own texts write
    // it bare, but the grammar the converter reads them with has it for a
    // keyword; so has the column `index`.
    std::string source = "CREATE SCHEMA kw;";
    for (const std::string& table : kTables)
        source += " CREATE TABLE kw.\"" + table + "\" (k bigserial PRIMARY KEY, v text, index integer);" +
                  " INSERT INTO kw.\"" + table + "\" (k, v) VALUES " + kRows + "; UPDATE kw.\"" + table +
                  "\" SET index = k * 2; CREATE INDEX ON kw.\"" + table + "\" (v); CREATE INDEX ON kw.\"" + table +
                  "\" (index); ALTER TABLE kw.\"" + table + "\" ADD CHECK (index % 2 = 0);";
    source += " CREATE VIEW kw.evens AS SELECT t.k, t.index AS key FROM kw.\"order\" t WHERE t.index > 0;";
    pg.query(source, "kw_pg");
    FreshMariaDb("kw_from_pg");

    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), PgSource("kw_pg"),
        {"/U=" + pg.user(), "/T=kw.*", "/V=kw.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
         "/TD=kw_from_pg", "/TU=root"},
        "MariaDB");
    ExpectArrived(run, "kw_from_pg");
    EXPECT_EQ(run.log.find("create it by hand"), std::string::npos) << run.log;
    for (const std::string& table : kTables)
        if (!::testing::Test::HasFailure())
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(`index` ORDER BY k) FROM `" + table + "` WHERE v <> 'next'",
                               "kw_from_pg"),
                      "-6,0,2,10,2000000")
                << table;
    // Each table's indexes came too: the server's own text of them names
    // the table and the column `index` bare. So did the check over it,
    // which refuses what the source's refuses, and the view.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ':', COLUMN_NAME) ORDER BY TABLE_NAME, COLUMN_NAME)"
                       " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'kw_from_pg' AND INDEX_NAME <> 'PRIMARY'"),
              "key:index,key:v,order:index,order:v,select:index,select:v,table:index,table:v");
    for (const std::string& table : kTables) {
        SCOPED_TRACE(table);
        EXPECT_NE(my.mysql("INSERT INTO `" + table + "` (v, `index`) VALUES ('odd', 3)", "kw_from_pg").exitCode, 0);
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM `" + table + "` WHERE v = 'odd'", "kw_from_pg"), "0");
    }
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(k, ':', `key`) ORDER BY k) FROM evens", "kw_from_pg"),
              "1:2,5:10,1000000:2000000");
    my.query("DROP DATABASE kw_from_pg");
    pg.query("DROP DATABASE kw_pg WITH (FORCE)");
}

TEST(MariaDbKeysAndWords, KeysZeroNegativeAndLargeArriveFromSqlite)
{
    TempDir work;
    const fs::path db = work.path() / "keys.db";
    std::string source;
    for (const std::string& table : kTables)
        source += "CREATE TABLE \"" + table + "\" (k INTEGER PRIMARY KEY, v TEXT); INSERT INTO \"" +
                  table + "\" VALUES " + kRows + ";";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), source});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The rows in the data files and as INSERT statements, whose import
    // counts the rows each statement loaded.
    // Each road also with the tables placed in another database than the
    // one the client connects to (/OSN), where every load must find them.
    for (const std::string format : {"", "/OF=INS"}) {
        for (const bool placed : {false, true}) {
            SCOPED_TRACE(format + (placed ? " /OSN=kw_placed" : ""));
            FreshMariaDb("kw_from_sqlite");
            FreshMariaDb("kw_placed");
            std::vector<std::string> args = {"/T=*.*", "/TARGET=MariaDB",
                                             "/TH=127.0.0.1:" + std::to_string(MariaDbServer::instance().port()),
                                             "/TD=kw_from_sqlite", "/TU=root"};
            if (!format.empty())
                args.push_back(format);
            if (placed)
                args.push_back("/OSN=kw_placed");
            const Migration run = morvane::testing::Migrate(
                work.path() / ((format.empty() ? "files" : "inserts") + std::string(placed ? "-placed" : "")),
                SqliteSource(db), args, "MariaDB");
            ExpectArrived(run, placed ? "kw_placed" : "kw_from_sqlite");
        }
    }
    MariaDbServer::instance().query("DROP DATABASE kw_from_sqlite; DROP DATABASE kw_placed");
}

TEST(MariaDbKeysAndWords, KeysZeroNegativeAndLargeArriveFromMariaDb)
{
    MariaDbServer& my = MariaDbServer::instance();
    FreshMariaDb("kw_my");
    // The source's own key 0 needs the mode too.
    std::string source = "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO');";
    for (const std::string& table : kTables)
        source += " CREATE TABLE `" + table +
                  "` (k BIGINT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(20)); INSERT INTO `" + table + "` VALUES " +
                  kRows + ";";
    my.query(source, "kw_my");
    for (const std::string& table : kTables)
        ASSERT_EQ(MariaDbRows(table, "kw_my"), Expected()) << table;
    FreshMariaDb("kw_from_my");

    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), MariaDbSource("kw_my"),
        {"/U=root", "/T=kw_my.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=kw_from_my",
         "/TU=root"},
        "MariaDB");
    ExpectArrived(run, "kw_from_my");
    my.query("DROP DATABASE kw_from_my");
    my.query("DROP DATABASE kw_my");
}

// PostgreSQL into PostgreSQL: a schema, tables and columns named by words
// the server does not reserve but the converter's grammar reads as keywords
// arrive under their names with their rows.
TEST(MariaDbKeysAndWords, GrammarKeywordNamesArriveInPostgreSql)
{
    PgServer& pg = PgServer::instance();
    const std::vector<std::string> tables = {"key", "if", "index", "unique", "values"};
    pg.query("DROP DATABASE IF EXISTS kw_pg_src WITH (FORCE)");
    pg.query("CREATE DATABASE kw_pg_src");
    std::string source = "CREATE SCHEMA key;";
    for (const std::string& table : tables)
        source += " CREATE TABLE key.\"" + table + "\" (key integer PRIMARY KEY CHECK (key >= 0), index text," +
                  " \"if\" integer); INSERT INTO key.\"" + table + "\" VALUES (0, 'zero', 1), (7, 'seven', NULL);" +
                  " CREATE INDEX ON key.\"" + table + "\" (index, \"if\");";
    source += " CREATE VIEW key.\"values and if\" AS SELECT v.key, v.index, i.\"if\" FROM key.\"values\" v"
              " JOIN key.\"if\" i ON i.key = v.key;";
    pg.query(source, "kw_pg_src");
    pg.query("DROP DATABASE IF EXISTS kw_pg_dst WITH (FORCE)");
    pg.query("CREATE DATABASE kw_pg_dst");
    pg.query("CREATE SCHEMA key", "kw_pg_dst");

    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), PgSource("kw_pg_src"),
        {"/U=" + pg.user(), "/T=key.*", "/V=key.*", "/TARGET=PostgreSQL", "/TVER=15",
         "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=kw_pg_dst", "/TU=" + pg.user()},
        "PostgreSQL");
    EXPECT_EQ(run.convert.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run);
    for (const std::string& table : tables)
        if (!::testing::Test::HasFailure())
            EXPECT_EQ(pg.query("SELECT string_agg(key || ':' || index || ':' || coalesce(\"if\"::text, '-'), '|'"
                               " ORDER BY key) FROM key.\"" + table + "\"",
                               "kw_pg_dst"),
                      "0:zero:1|7:seven:-")
                << table;
    EXPECT_EQ(run.log.find("create it by hand"), std::string::npos) << run.log;
    EXPECT_EQ(pg.query("SELECT string_agg(tablename || ':' || indexdef, '|' ORDER BY tablename) FROM pg_indexes"
                       " WHERE schemaname = 'key' AND indexname NOT LIKE '%pkey'",
                       "kw_pg_dst"),
              pg.query("SELECT string_agg(tablename || ':' || indexdef, '|' ORDER BY tablename) FROM pg_indexes"
                       " WHERE schemaname = 'key' AND indexname NOT LIKE '%pkey'",
                       "kw_pg_src"));
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_constraint WHERE contype = 'c' AND conname LIKE '%key_check'",
                       "kw_pg_dst"),
              "5");
    EXPECT_NE(pg.psql("INSERT INTO key.\"if\" VALUES (-1, 'minus', 2)", "kw_pg_dst").exitCode, 0);
    EXPECT_EQ(pg.query("SELECT string_agg(key || ':' || index || ':' || coalesce(\"if\"::text, '-'), '|' ORDER BY key)"
                       " FROM key.\"values and if\"",
                       "kw_pg_dst"),
              "0:zero:1|7:seven:-");
    pg.query("DROP DATABASE kw_pg_dst WITH (FORCE)");
    pg.query("DROP DATABASE kw_pg_src WITH (FORCE)");
}

// Values the server changes on loading them (here a DBA narrowed a column
// of the generated table script below what the source holds) fail their
// table by name, with the column and row the server gives, in the import's
// totals and its exit code; the table beside it loads and counts Ok. A
// numeric of more digits, or more decimals, than the MySQL family's widest
// DECIMAL is written as declared, which the server refuses: that table
// fails by name, and none of its values arrives rounded or cut.
TEST(MariaDbKeysAndWords, ValuesTheServerCutFailTheirTableByName)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS kw_cut WITH (FORCE)");
    pg.query("CREATE DATABASE kw_cut");
    pg.query("CREATE SCHEMA kw; CREATE TABLE kw.narrow (k integer PRIMARY KEY, v text);"
             " INSERT INTO kw.narrow VALUES (1, 'ab'), (2, 'abcdef'), (3, NULL);"
             " CREATE TABLE kw.fits (k integer PRIMARY KEY, n integer); INSERT INTO kw.fits VALUES (1, 7);"
             " CREATE TABLE kw.wide (k integer PRIMARY KEY, n numeric(80,10)); INSERT INTO kw.wide VALUES (1, 1.5);"
             " CREATE TABLE kw.fine (k integer PRIMARY KEY, n numeric(20,40)); INSERT INTO kw.fine VALUES (1, 1.5e-21);",
             "kw_cut");
    FreshMariaDb("kw_cut");

    TempDir work;
    morvane::testing::MigrationSetup convertOnly;
    convertOnly.import = false;
    const Migration run = morvane::testing::Migrate(
        work.path(), PgSource("kw_cut"),
        {"/U=" + pg.user(), "/T=kw.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
         "/TD=kw_cut", "/TU=root"},
        "MariaDB", convertOnly);
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
    bool narrowed = false;
    for (const auto& entry : fs::directory_iterator(run.out)) {
        const std::string name = entry.path().filename().string();
        if (name.find("narrow") == std::string::npos || !name.ends_with("_tab.sql"))
            continue;
        std::string script = morvane::testing::readFile(entry.path());
        const std::size_t at = script.find("LONGTEXT");
        ASSERT_NE(at, std::string::npos) << script;
        script.replace(at, 8, "VARCHAR(3)");
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << script;
        narrowed = true;
    }
    ASSERT_TRUE(narrowed);
    const auto import = morvane::testing::RunIn(
        run.out, "VQImLA", {"/BAT=" + (run.out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"}, {});
    const std::string said = import.out + import.err;
    EXPECT_NE(import.exitCode, 0) << said;
    EXPECT_NE(said.find("Data truncated for column 'v' at row 2"), std::string::npos) << said;
    EXPECT_NE(said.find("1 Ok, 3 Error(s)"), std::string::npos) << said;
    // The table script's line of its CREATE TABLE, below its header and
    // the SET NAMES that opens the file.
    EXPECT_NE(said.find("kw_wide> ERROR 1426 (42000) at line 12: Too big precision specified for 'n'"), std::string::npos)
        << said;
    EXPECT_NE(said.find("kw_fine> ERROR 1425 (42000) at line 12: Too big scale specified for 'n'"), std::string::npos)
        << said;
    EXPECT_EQ(my.query("SELECT n FROM fits", "kw_cut"), "7");
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'kw_cut'"
                       " AND TABLE_NAME IN ('wide', 'fine')"),
              "0");
    my.query("DROP DATABASE kw_cut");
    pg.query("DROP DATABASE kw_cut WITH (FORCE)");
}

// A PostgreSQL script's INSERTs of keys 0, negative and large into a serial
// key, converted as a file of SQL and imported into MariaDB: the keys stay.
TEST(MariaDbKeysAndWords, KeysZeroNegativeAndLargeArriveFromAFileOfSql)
{
    MariaDbServer& my = MariaDbServer::instance();
    FreshMariaDb("kw_from_file");
    TempDir work;
    const fs::path out = morvane::testing::MakeRunFolder(
        work.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
    fs::create_directories(work.path() / "in");
    std::ofstream(work.path() / "in" / "keys.sql", std::ios::binary)
        << "CREATE TABLE \"order\" (k bigserial PRIMARY KEY, v text);\nINSERT INTO \"order\" VALUES " << kRows
        << ";\n";
    const auto convert = morvane::testing::RunIn(
        work.path(), "Morvane",
        {"/SOURCE=PostgreSQL", "/TARGET=MariaDB", "/TU=root", "/TH=127.0.0.1", "/TD=kw_from_file",
         "/F=" + (work.path() / "in" / "keys.sql").string(), "/DIR=" + out.string() + "/"});
    ASSERT_EQ(convert.exitCode, 0) << Describe(convert);
    const auto import = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
    EXPECT_EQ(import.exitCode, 0) << Describe(import);
    EXPECT_EQ(MariaDbRows("order", "kw_from_file"), Expected());
    my.query("DROP DATABASE kw_from_file");
}
