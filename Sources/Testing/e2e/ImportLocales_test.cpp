// The import as users run it from cron, a systemd unit or a plain
// container: with no UTF-8 locale at all (LC_ALL=C, LANG empty) beside
// C.UTF-8, on both roads (the target's data files and /OF=INS), from a live
// PostgreSQL, MariaDB and SQLite into PostgreSQL and MariaDB. bin/Morvane
// and bin/VQImLA run in that locale, and so does every client the
// generated scripts start.
//
// Every non-ASCII and four-byte table, column and view name, default,
// comment, CHECK literal, view literal and row arrives as the source holds
// it, compared byte for byte (hex). Into PostgreSQL the INSERT road keeps an
// identity column GENERATED ALWAYS with the source's keys, NaN and the
// infinities, and a nullable bytea with NULL and every byte 0-255, and counts
// its rows as loaded. VQImLA takes the targets it knows by the converter's
// spellings in any case and refuses, before anything runs, a /D it does not
// know or none.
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
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::TempDir;

namespace {

const std::string kAstral = "\xF0\x9F\x98\x80";  // U+1F600, four bytes in UTF-8
const std::string kTable = "caf\xC3\xA9";         // café
const std::string kView = "v\xC3\xBC" "e";         // vüe
const std::string kColumn = "\xC3\x9F";            // ß
const std::string kDefault = "zo\xC3\xAB" + kAstral;
const std::string kComment = "na\xC3\xAFve" + kAstral;
const std::string kCheck = "\xC3\xA9";             // é, which the CHECK keeps out
const std::string kLiteral = "\xC3\x9F" + kAstral;  // the view's literal
// The rows: a value of each kind of character, one beyond U+FFFF.
const std::vector<std::pair<std::string, std::string>> kRows = {
    {"zo\xC3\xAB", "\xC3\x9F"},
    {kAstral + " emoji", "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"plain", "a" + kAstral + "b"},
};

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes)
        hex += std::string(1, digits[c >> 4]) + digits[c & 15];
    return hex;
}

// The rows as each target's hex of them gives them back.
std::string RowsHex()
{
    std::string out;
    for (std::size_t i = 0; i < kRows.size(); ++i)
        out += (out.empty() ? "" : ",") + std::to_string(i + 1) + ":" + Hex(kRows[i].first) + ":" +
               Hex(kRows[i].second);
    return out;
}

std::string PgText(const std::string& bytes) { return "convert_from(decode('" + Hex(bytes) + "', 'hex'), 'UTF8')"; }
std::string MyText(const std::string& bytes) { return "CONVERT(UNHEX('" + Hex(bytes) + "') USING utf8mb4)"; }

// The schema of the cases in each source's dialect, its names and literals
// written as bytes the server decodes (never through a client's character
// set).
void MakePgSource(const std::string& database)
{
    PgServer& pg = PgServer::instance();
    pg.freshDatabase(database);
    std::string sql = "DO $do$ BEGIN EXECUTE format('CREATE TABLE %I (id integer PRIMARY KEY, v text DEFAULT %L, "
                      "w varchar(20) CHECK (w <> %L), %I text)', " +
                      PgText(kTable) + ", " + PgText(kDefault) + ", " + PgText(kCheck) + ", " + PgText(kColumn) +
                      "); EXECUTE format('COMMENT ON COLUMN %I.v IS %L', " + PgText(kTable) + ", " +
                      PgText(kComment) + "); EXECUTE format('CREATE VIEW %I AS SELECT id, %L::text AS lit FROM %I', " +
                      PgText(kView) + ", " + PgText(kLiteral) + ", " + PgText(kTable) + ");";
    for (std::size_t i = 0; i < kRows.size(); ++i)
        sql += " EXECUTE format('INSERT INTO %I VALUES (" + std::to_string(i + 1) + ", %L, ''a'', %L)', " +
               PgText(kTable) + ", " + PgText(kRows[i].first) + ", " + PgText(kRows[i].second) + ");";
    pg.query(sql + " END $do$;", database);
}

void MakeMariaDbSource(const std::string& database)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.freshDatabase(database);
    std::string sql =
        "SET @ddl = CONCAT('CREATE TABLE `', " + MyText(kTable) + ", '` (id INT PRIMARY KEY, v TEXT DEFAULT ', QUOTE(" +
        MyText(kDefault) + "), ' COMMENT ', QUOTE(" + MyText(kComment) +
        "), ', w VARCHAR(20) CHECK (w <> ', QUOTE(" + MyText(kCheck) + "), '), `', " + MyText(kColumn) +
        ", '` TEXT) CHARACTER SET utf8mb4'); PREPARE s FROM @ddl; EXECUTE s; DEALLOCATE PREPARE s;"
        " SET @ddl = CONCAT('CREATE VIEW `', " + MyText(kView) + ", '` AS SELECT id, ', QUOTE(" + MyText(kLiteral) +
        "), ' AS lit FROM `', " + MyText(kTable) + ", '`'); PREPARE s FROM @ddl; EXECUTE s; DEALLOCATE PREPARE s;";
    for (std::size_t i = 0; i < kRows.size(); ++i)
        sql += " SET @ddl = CONCAT('INSERT INTO `', " + MyText(kTable) + ", '` VALUES (" + std::to_string(i + 1) +
               ", ', QUOTE(" + MyText(kRows[i].first) + "), ', ''a'', ', QUOTE(" + MyText(kRows[i].second) +
               "), ')'); PREPARE s FROM @ddl; EXECUTE s; DEALLOCATE PREPARE s;";
    my.query(sql, database);
}

// SQLite keeps no comment: its table has none.
fs::path MakeSqliteSource(const fs::path& folder)
{
    const fs::path db = folder / "locales.db";
    std::string sql = "CREATE TABLE \"" + kTable + "\" (id INTEGER PRIMARY KEY, v TEXT DEFAULT '" + kDefault +
                      "', w VARCHAR(20) CHECK (w <> '" + kCheck + "'), \"" + kColumn + "\" TEXT);"
                      " CREATE VIEW \"" + kView + "\" AS SELECT id, '" + kLiteral + "' AS lit FROM \"" + kTable + "\";";
    for (std::size_t i = 0; i < kRows.size(); ++i)
        sql += " INSERT INTO \"" + kTable + "\" VALUES (" + std::to_string(i + 1) + ", '" + kRows[i].first + "', 'a', '" +
               kRows[i].second + "');";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    if (made.exitCode != 0)
        throw std::runtime_error("sqlite3 failed: " + made.err);
    return db;
}

// A default, a comment and a view's literal as a server's catalogue gives
// them. MariaDB shows its dictionary (defaults, comments, view definitions)
// in three-byte utf8, where a character beyond U+FFFF becomes "?" (the
// default and the view still give it whole, and the run reads them so; the
// comment keeps the "?"):
// what it makes of the default and the comment is read from the MariaDB
// source, which was given them as bytes, and every MariaDB target must show
// the same, and a PostgreSQL target read from it hold it. A view's text is
// read again from SHOW CREATE VIEW where the catalogue's holds a "?", and
// its literal arrives whole. A client that read the scripts in another
// character set would store other bytes.
struct Kept {
    std::string defaultText;  // as the catalogue shows it, quotes and all
    std::string comment;
    std::string literal;
};

Kept AsGiven() { return {"'" + kDefault + "'", kComment, kLiteral}; }

Kept AsMariaDbKeeps(const std::string& database)
{
    MariaDbServer& my = MariaDbServer::instance();
    const std::string column = "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '" + database +
                               "' AND COLUMN_NAME = 'v' AND HEX(TABLE_NAME) = '" + Hex(kTable) + "'";
    return {my.query("SELECT COLUMN_DEFAULT " + column), my.query("SELECT COLUMN_COMMENT " + column), kLiteral};
}

enum class Source { PostgreSql, MariaDb, Sqlite };
enum class Target { PostgreSql, MariaDb };

// The two ways a run meets its locale: none at all, and UTF-8.
const std::vector<std::vector<std::string>>& Locales()
{
    static const std::vector<std::vector<std::string>> locales = {{"LC_ALL=C", "LANG=", "LANGUAGE="},
                                                                  {"LC_ALL=C.UTF-8", "LANG=", "LANGUAGE="}};
    return locales;
}

std::string LocaleName(const std::vector<std::string>& environment) { return environment.front(); }

// What arrived in MariaDB's database `database`, against the cases.
void ExpectInMariaDb(const std::string& database, bool comments, const Kept& kept, const std::string& scripts)
{
    MariaDbServer& my = MariaDbServer::instance();
    const std::string in = "TABLE_SCHEMA = '" + database + "'";
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(HEX(TABLE_NAME) ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE " +
                       in),
              Hex(kTable) + "," + Hex(kView))
        << scripts;
    EXPECT_EQ(my.query("SELECT HEX(COLUMN_DEFAULT) FROM information_schema.COLUMNS WHERE " + in +
                       " AND COLUMN_NAME = 'v' AND HEX(TABLE_NAME) = '" + Hex(kTable) + "'"),
              Hex(kept.defaultText))
        << scripts;
    if (comments)
        EXPECT_EQ(my.query("SELECT HEX(COLUMN_COMMENT) FROM information_schema.COLUMNS WHERE " + in +
                           " AND COLUMN_NAME = 'v' AND HEX(TABLE_NAME) = '" + Hex(kTable) + "'"),
                  Hex(kept.comment))
            << scripts;
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE " + in + " AND HEX(COLUMN_NAME) = '" +
                       Hex(kColumn) + "'"),
              "1")
        << scripts;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(':', id, HEX(v), HEX(`" + kColumn + "`)) ORDER BY id) FROM `" +
                           kTable + "`",
                       database),
              RowsHex())
        << scripts;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(DISTINCT HEX(lit)) FROM `" + kView + "`", database), Hex(kLiteral))
        << scripts;
    // The CHECK keeps its letter out, and only it.
    EXPECT_NE(my.mysql("INSERT INTO `" + kTable + "` (id, w) VALUES (10, " + MyText(kCheck) + ")", database).exitCode, 0)
        << scripts;
    EXPECT_EQ(my.mysql("INSERT INTO `" + kTable + "` (id, w) VALUES (11, " + MyText("\xC3\x83\xC2\xA9") + ")", database)
                  .exitCode,
              0)
        << scripts;
    EXPECT_EQ(my.query("SELECT HEX(v) FROM `" + kTable + "` WHERE id = 11", database), Hex(kDefault)) << scripts;
}

void ExpectInPostgreSql(const std::string& database, bool comments, const Kept& kept, const std::string& scripts)
{
    PgServer& pg = PgServer::instance();
    const auto hex = [](const std::string& expression) {
        return "upper(encode(convert_to(" + expression + ", 'UTF8'), 'hex'))";
    };
    EXPECT_EQ(pg.query("SELECT string_agg(" + hex("relname") + ", ',' ORDER BY relname) FROM pg_class WHERE relkind IN "
                       "('r', 'v') AND relnamespace = 'public'::regnamespace",
                       database),
              Hex(kTable) + "," + Hex(kView))
        << scripts;
    const std::string table = "'public." + std::string("\"") + kTable + "\"'::regclass";
    EXPECT_EQ(pg.query("SELECT " + hex("pg_get_expr(adbin, adrelid)") + " FROM pg_attrdef JOIN pg_attribute ON "
                       "attrelid = adrelid AND attnum = adnum WHERE adrelid = " + table + " AND attname = 'v'",
                       database),
              Hex(kept.defaultText + "::text"))
        << scripts;
    if (comments)
        EXPECT_EQ(pg.query("SELECT " + hex("col_description(" + table + ", 2)"), database), Hex(kept.comment))
            << scripts;
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(':', id, " + hex("v") + ", " + hex("\"" + kColumn + "\"") +
                           "), ',' ORDER BY id) FROM \"" + kTable + "\"",
                       database),
              RowsHex())
        << scripts;
    EXPECT_EQ(pg.query("SELECT string_agg(DISTINCT " + hex("lit") + ", ',') FROM \"" + kView + "\"", database),
              Hex(kept.literal))
        << scripts;
    EXPECT_NE(pg.psql("INSERT INTO \"" + kTable + "\" (id, w) VALUES (10, " + PgText(kCheck) + ")", database).exitCode,
              0)
        << scripts;
    EXPECT_EQ(pg.psql("INSERT INTO \"" + kTable + "\" (id, w) VALUES (11, " + PgText("\xC3\x83\xC2\xA9") + ")", database)
                  .exitCode,
              0)
        << scripts;
}

std::vector<std::string> IntoTarget(Target target, const std::string& database)
{
    if (target == Target::PostgreSql)
        return {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(PgServer::instance().port()),
                "/TD=" + database, "/TU=" + PgServer::instance().user()};
    return {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(MariaDbServer::instance().port()), "/TD=" + database,
            "/TU=root"};
}

} // namespace

// Each source into each target of the other family (and SQLite into
// both), on both roads, in both locales.
TEST(ImportLocales, NamesLiteralsAndRowsArriveByteForByteInAnyLocale)
{
    TempDir work;
    MakePgSource("il_pg");
    MakeMariaDbSource("il_my");
    const fs::path lite = MakeSqliteSource(work.path());
    MariaDbServer::instance().query("SET GLOBAL local_infile = 1");
    const Kept mariaDb = AsMariaDbKeeps("il_my");
    // The characters of the base plane it keeps as given.
    ASSERT_EQ(Hex(mariaDb.comment).substr(0, 12), Hex(kComment).substr(0, 12));
    // The run reads the default again from the column itself, whole; the
    // comment's '?' is the source's own.
    const Kept fromMariaDb = {AsGiven().defaultText, mariaDb.comment, mariaDb.literal};
    const struct Leg {
        Source source;
        Target target;
    } legs[] = {{Source::PostgreSql, Target::MariaDb},
                {Source::MariaDb, Target::PostgreSql},
                {Source::Sqlite, Target::PostgreSql},
                {Source::Sqlite, Target::MariaDb}};
    int n = 0;
    for (const Leg& leg : legs)
        for (const char* road : {"", "/OF=INS"})
            for (const std::vector<std::string>& locale : Locales()) {
                const std::string label = std::string(leg.source == Source::PostgreSql ? "PostgreSQL"
                                                      : leg.source == Source::MariaDb  ? "MariaDB"
                                                                                       : "SQLite") +
                                          (leg.target == Target::PostgreSql ? " into PostgreSQL " : " into MariaDB ") +
                                          (*road ? road : "data files") + " " + LocaleName(locale);
                SCOPED_TRACE(label);
                const std::string database = "il_to_" + std::to_string(++n);
                std::string odbc;
                std::vector<std::string> args;
                if (leg.source == Source::PostgreSql) {
                    odbc = morvane::testing::PgSource("il_pg");
                    args = {"/U=" + PgServer::instance().user(), "/T=public.*", "/V=public.*"};
                } else if (leg.source == Source::MariaDb) {
                    odbc = morvane::testing::MariaDbSource("il_my");
                    // Into PostgreSQL's public schema, where the other
                    // sources' tables go.
                    args = {"/U=root", "/T=il_my.*", "/V=il_my.*"};
                    if (leg.target == Target::PostgreSql)
                        args.push_back("/OSN=public");
                } else {
                    odbc = morvane::testing::SqliteSource(lite);
                    args = {"/T=*.*", "/V=*.*"};
                }
                if (*road)
                    args.push_back(road);
                const std::vector<std::string> into = IntoTarget(leg.target, database);
                args.insert(args.end(), into.begin(), into.end());
                if (leg.target == Target::PostgreSql)
                    PgServer::instance().freshDatabase(database);
                else
                    MariaDbServer::instance().freshDatabase(database);
                MigrationSetup setup;
                setup.environment = locale;
                const Migration run = morvane::testing::Migrate(work / ("run" + std::to_string(n)), odbc, args,
                                                                leg.target == Target::PostgreSql ? "PostgreSQL" : "MariaDB",
                                                                setup);
                // A PostgreSQL comment's character beyond U+FFFF, which
                // MariaDB keeps as '?', is left for manual work.
                if (leg.source == Source::PostgreSql && leg.target == Target::MariaDb) {
                    ASSERT_NE(run.convert.exitCode, 0) << Describe(run);
                    ASSERT_NE(run.log.find("Left for manual work: 1 comment character\n"), std::string::npos)
                        << Describe(run);
                } else {
                    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
                }
                std::string scripts = morvane::testing::TableScripts(run.out);
                // A data file of INSERT statements is a script too.
                for (const auto& entry : fs::directory_iterator(run.out))
                    if (*road && entry.path().extension() == ".sql" && !entry.path().stem().string().ends_with("_tab"))
                        scripts += entry.path().filename().string() + ":\n" + morvane::testing::readFile(entry.path());
                EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << scripts;
                // The MySQL family's INSERT data files name the client's
                // character set in front of their first statement, on its
                // line.
                if (*road && leg.target == Target::MariaDb)
                    for (const auto& entry : fs::directory_iterator(run.out))
                        if (entry.path().extension() == ".sql" && !entry.path().stem().string().ends_with("_tab") &&
                            morvane::testing::readFile(entry.path()).find("INSERT INTO") != std::string::npos)
                            EXPECT_EQ(morvane::testing::readFile(entry.path()).rfind("SET NAMES utf8mb4; INSERT INTO", 0),
                                      0u)
                                << entry.path();
                const bool comments = leg.source != Source::Sqlite;
                if (leg.target == Target::PostgreSql)
                    ExpectInPostgreSql(database, comments, leg.source == Source::MariaDb ? fromMariaDb : AsGiven(),
                                       scripts);
                else
                    ExpectInMariaDb(database, comments, mariaDb, scripts);
            }
}

// A file of SQL converted into MariaDB and run by the client in each
// locale: its non-ASCII names and four-byte values arrive whole, and a statement the
// server refuses is named by the line of the converted file it stands on,
// where the client's character set stands in front of the first line.
TEST(ImportLocales, AFileOfSqlIntoMariaDbKeepsItsCharactersAndItsLineNumbers)
{
    MariaDbServer& my = MariaDbServer::instance();
    // MariaDB's names hold no character beyond U+FFFF: its values do.
    const std::string table = kTable + "_f";
    const std::string value = kAstral + " " + kTable;
    const struct Case {
        const char* name;
        const char* source;
        std::string script;
        bool refused;         // a statement the server refuses, named by its line
        const char* opening;  // what the converted file begins with
    } cases[] = {
        {"non-ASCII names and four-byte values", "PostgreSQL",
         "-- a hand-written script\nCREATE TABLE \"" + table + "\" (id integer PRIMARY KEY, \"" + kColumn +
             "\" varchar(40));\nINSERT INTO \"" + table + "\" VALUES (1, '" + value + "');\n",
         false, "SET NAMES utf8mb4; "},
        {"a refused statement", "PostgreSQL",
         "CREATE TABLE \"" + table + "\" (id integer PRIMARY KEY, \"" + kColumn + "\" varchar(40));\n\nINSERT INTO \"" +
             table + "\" VALUES (1, '" + value + "');\nINSERT INTO \"" + table + "\" VALUES (1, 'again');\n",
         true, "SET NAMES utf8mb4; "},
        // The client reads DELIMITER only at a line's start: the statement
        // stands after it, ended by the delimiter it sets.
        {"a script that opens with DELIMITER", "MySQL",
         "DELIMITER //\nCREATE TABLE `" + table + "` (id integer PRIMARY KEY, `" + kColumn +
             "` varchar(40))//\nINSERT INTO `" + table + "` VALUES (1, '" + value + "')//\nDELIMITER ;\n",
         false, "DELIMITER //\nSET NAMES utf8mb4// "},
    };
    int n = 0;
    for (const Case& c : cases)
        for (const std::vector<std::string>& locale : Locales()) {
            SCOPED_TRACE(std::string(c.name) + " " + LocaleName(locale));
            TempDir folder;
            const std::string database = "il_file_" + std::to_string(++n);
            my.freshDatabase(database);
            const fs::path out = morvane::testing::MakeRunFolder(
                folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
            fs::create_directories(folder / "in");
            std::ofstream(folder / "in" / "script.sql", std::ios::binary) << c.script;
            const morvane::testing::ProcessResult converted = morvane::testing::RunIn(
                folder.path(), "Morvane",
                {std::string("/SOURCE=") + c.source, "/TARGET=MariaDB", "/TH=127.0.0.1", "/TD=" + database, "/TU=root",
                 "/F=" + (folder / "in" / "script.sql").string(), "/IMPS=Unix", "/DIR=" + out.string() + "/"},
                locale);
            ASSERT_EQ(converted.exitCode, 0) << Describe(converted);
            const std::string text = morvane::testing::readFile(out / "script.sql");
            EXPECT_EQ(text.rfind(c.opening, 0), 0u) << text;
            const morvane::testing::ProcessResult imported = morvane::testing::RunIn(
                out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"}, locale);
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(HEX(TABLE_NAME)) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" +
                               database + "'"),
                      Hex(table))
                << text;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', HEX(`" + kColumn + "`))) FROM `" + table + "`",
                               database),
                      "1:" + Hex(value))
                << text;
            if (!c.refused) {
                EXPECT_EQ(imported.exitCode, 0) << Describe(imported) << text;
                continue;
            }
            // The line of the converted file that holds the refused row.
            int line = 0;
            std::size_t at = 0;
            for (int k = 1; at != std::string::npos; ++k) {
                const std::size_t end = text.find('\n', at);
                if (text.substr(at, end - at).find("'again'") != std::string::npos)
                    line = k;
                at = end == std::string::npos ? end : end + 1;
            }
            ASSERT_GT(line, 0) << text;
            EXPECT_NE(imported.exitCode, 0) << Describe(imported);
            EXPECT_NE(imported.out.find("ERROR 1062 (23000) at line " + std::to_string(line) + ": Duplicate entry"),
                      std::string::npos)
                << Describe(imported) << text;
        }
}

// PostgreSQL into PostgreSQL as INSERT statements: the source's keys of an
// identity column GENERATED ALWAYS, NaN and the infinities of each floating
// and numeric type, a nullable bytea with NULL, no bytes and every byte
// 0-255, all as the data-file road brings them, and every table's rows
// counted as loaded.
TEST(ImportLocales, InsertStatementsIntoPostgreSqlKeepKeysNumberWordsAndBytes)
{
    PgServer& pg = PgServer::instance();
    pg.freshDatabase("il_kinds");
    pg.query("CREATE TABLE kinds (id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, f double precision, r real, "
             "n numeric, b bytea);"
             " INSERT INTO kinds (f, r, n, b) VALUES ('NaN', 'Infinity', 'NaN', NULL), ('-Infinity', '-Infinity', 1.5, "
             "(SELECT decode(string_agg(lpad(to_hex(g), 2, '0'), '' ORDER BY g), 'hex') FROM generate_series(0, 255) g)),"
             " (2.5, 'NaN', 'Infinity', '\\x'::bytea), (-1e300, 1.5e-30, '-Infinity', '\\x00'::bytea);"
             // A key the identity gave and the source no longer holds:
             // the next row's key is the source's, not the target's next.
             " INSERT INTO kinds (f) VALUES (9); DELETE FROM kinds WHERE f = 9;"
             " INSERT INTO kinds (f, r, n, b) VALUES (0, 0, 0, '\\x27275c'::bytea);"
             " CREATE TABLE blobs (id integer PRIMARY KEY, b bytea);"
             " INSERT INTO blobs SELECT id, b FROM kinds;",
             "il_kinds");
    const std::string rows = "SELECT string_agg(concat_ws(':', id, f, r, n, coalesce(encode(b, 'hex'), 'NULL')), ',' "
                             "ORDER BY id) FROM kinds";
    const std::string source = pg.query(rows, "il_kinds");
    ASSERT_EQ(source.substr(0, 20), "1:NaN:Infinity:NaN:N") << source;
    for (const char* road : {"", "/OF=INS"}) {
        SCOPED_TRACE(*road ? road : "data files");
        const std::string database = *road ? "il_kinds_ins" : "il_kinds_copy";
        pg.freshDatabase(database);
        TempDir work;
        std::vector<std::string> args = {"/U=" + pg.user(), "/T=public.*"};
        if (*road)
            args.push_back(road);
        const std::vector<std::string> into = IntoTarget(Target::PostgreSql, database);
        args.insert(args.end(), into.begin(), into.end());
        MigrationSetup setup;
        setup.environment = Locales().front();
        const Migration run =
            morvane::testing::Migrate(work.path(), morvane::testing::PgSource("il_kinds"), args, "PostgreSQL", setup);
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        EXPECT_EQ(run.import.out.find("rows exported"), std::string::npos) << Describe(run);
        EXPECT_EQ(pg.query(rows, database), source);
        EXPECT_EQ(pg.query("SELECT attidentity FROM pg_attribute WHERE attrelid = 'kinds'::regclass AND attname = 'id'",
                           database),
                  "a");
    }
    // The bytes into MariaDB's binary column, as hexadecimal literals on
    // the INSERT road.
    MariaDbServer& my = MariaDbServer::instance();
    my.query("SET GLOBAL local_infile = 1");
    const std::string bytes = pg.query(
        "SELECT string_agg(id || ':' || coalesce(upper(encode(b, 'hex')), 'NULL'), ',' ORDER BY id) FROM blobs",
        "il_kinds");
    for (const char* road : {"", "/OF=INS"}) {
        SCOPED_TRACE(std::string("MariaDB ") + (*road ? road : "data files"));
        const std::string database = *road ? "il_blobs_ins" : "il_blobs_load";
        my.freshDatabase(database);
        TempDir work;
        std::vector<std::string> args = {"/U=" + pg.user(), "/T=public.blobs"};
        if (*road)
            args.push_back(road);
        const std::vector<std::string> into = IntoTarget(Target::MariaDb, database);
        args.insert(args.end(), into.begin(), into.end());
        MigrationSetup setup;
        setup.environment = Locales().front();
        const Migration run =
            morvane::testing::Migrate(work.path(), morvane::testing::PgSource("il_kinds"), args, "MariaDB", setup);
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', IFNULL(HEX(b), 'NULL')) ORDER BY id) FROM blobs",
                           database),
                  bytes);
    }
}

// One conversion's import under each /D: the converter's spellings of its
// target in any case import it; a /D the launcher does not know, a slip of
// a known one, or none, is refused with a non-zero exit before the script
// runs, and the target stays empty.
TEST(ImportLocales, TheLauncherTakesTheTargetsItKnowsAndRefusesTheRest)
{
    PgServer& pg = PgServer::instance();
    pg.freshDatabase("il_d_src");
    pg.query("CREATE TABLE t (id integer PRIMARY KEY); INSERT INTO t VALUES (1), (2);", "il_d_src");
    TempDir work;
    std::vector<std::string> args = {"/U=" + pg.user(), "/T=public.*"};
    const std::vector<std::string> into = IntoTarget(Target::PostgreSql, "il_d_to");
    args.insert(args.end(), into.begin(), into.end());
    MigrationSetup setup;
    setup.import = false;
    const Migration run =
        morvane::testing::Migrate(work.path(), morvane::testing::PgSource("il_d_src"), args, "PostgreSQL", setup);
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
    const std::string general = (run.out / "morvane_all.sh").string();
    const struct {
        const char* d;  // the /D word, or null for none
        bool imports;
    } cases[] = {
        {"/D=PostgreSQL", true}, {"/D=postgresql", true}, {"/D=POSTGRESQL", true}, {"/D=Postgre", true},
        {"/D=Postgres", false},  {"/D=Maria", false},     {"/D=NA", false},        {"/D=Postgres SQL", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d ? c.d : "no /D");
        pg.freshDatabase("il_d_to");
        std::vector<std::string> launch = {"/BAT=" + general, "/RPT"};
        if (c.d)
            launch.push_back(c.d);
        const auto imported = morvane::testing::RunIn(run.out, "VQImLA", launch);
        const std::string tables =
            pg.query("SELECT count(*) FROM pg_class WHERE relkind = 'r' AND relnamespace = 'public'::regnamespace",
                     "il_d_to");
        if (c.imports) {
            EXPECT_EQ(imported.exitCode, 0) << Describe(imported);
            EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM t", "il_d_to"), "1,2");
        } else {
            EXPECT_NE(imported.exitCode, 0) << Describe(imported);
            EXPECT_NE(imported.err.find("nothing was run"), std::string::npos) << Describe(imported);
            EXPECT_EQ(tables, "0");
        }
    }
}

// A MariaDB table whose name is longer than PostgreSQL's 63 bytes: the
// naming step cuts it for the DDL, and the rows reach that table on both
// roads, the INSERT statements naming it as its DDL does.
TEST(ImportLocales, InsertStatementsNameTheTableAsTheNamingStepCutIt)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string name = "long_" + std::string(59, 'n');  // 64 characters, MariaDB's limit
    my.freshDatabase("il_long");
    my.query("CREATE TABLE `" + name + "` (id INT PRIMARY KEY, v VARCHAR(20)); INSERT INTO `" + name +
                 "` VALUES (1, 'a'), (2, " + MyText(kAstral) + "), (3, NULL);",
             "il_long");
    for (const char* road : {"", "/OF=INS"}) {
        SCOPED_TRACE(*road ? road : "data files");
        const std::string database = *road ? "il_long_ins" : "il_long_copy";
        pg.freshDatabase(database);
        TempDir work;
        std::vector<std::string> args = {"/U=root", "/T=il_long.*", "/OSN=public"};
        if (*road)
            args.push_back(road);
        const std::vector<std::string> into = IntoTarget(Target::PostgreSql, database);
        args.insert(args.end(), into.begin(), into.end());
        MigrationSetup setup;
        setup.environment = Locales().front();
        const Migration run =
            morvane::testing::Migrate(work.path(), morvane::testing::MariaDbSource("il_long"), args, "PostgreSQL", setup);
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        const std::string table = pg.query(
            "SELECT relname FROM pg_class WHERE relkind = 'r' AND relnamespace = 'public'::regnamespace", database);
        EXPECT_EQ(table.rfind("long_", 0), 0u) << table;
        EXPECT_LE(table.size(), 63u) << table;
        EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || coalesce(upper(encode(convert_to(v, 'UTF8'), 'hex')), 'N'), "
                           "',' ORDER BY id) FROM public.\"" + table + "\"",
                           database),
                  "1:61,2:" + Hex(kAstral) + ",3:N");
    }
}
