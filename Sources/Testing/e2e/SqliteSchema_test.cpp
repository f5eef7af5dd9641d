// A SQLite database's schema as a user's holds it, read through the real
// SQLite ODBC driver by bin/Morvane and imported by bin/VQImLA into
// PostgreSQL 15 and MariaDB: foreign keys without names (several to one
// parent, a composite one, one to its own table), CHAR(n) columns, labels
// kept by a CHECK, SQLite's own tables, defaults of the current time, of
// constants and of expressions, triggers, and names beyond the BMP. Each
// target's catalogue is read back, and every cell compared with what
// sqlite3 returns.
#include "support/ClientShim.h"
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::ConverterRun;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::SqliteSource;
using morvane::testing::TempDir;

namespace {

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::string Sqlite(const fs::path& db, const std::string& sql)
{
    const auto result = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    if (result.exitCode != 0)
        throw std::runtime_error("sqlite3 failed: " + result.err + " in: " + sql);
    return Trimmed(result.out);
}

fs::path MakeDatabase(const fs::path& folder, const std::string& sql)
{
    const fs::path db = folder / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    if (made.exitCode != 0)
        throw std::runtime_error("sqlite3 failed: " + made.err);
    return db;
}

enum class Target { PostgreSQL, MariaDB };

const char* Name(Target target) { return target == Target::PostgreSQL ? "PostgreSQL" : "MariaDB"; }

// Converts the SQLite database into `database` of the target and runs the
// import, each expected to end with its exit code; gives the run, the
// converter's log among it.
Migration Migrate(const fs::path& folder, const fs::path& db, Target target, const std::string& database,
                  int converterExit = 0, int importExit = 0, const std::string& options = "",
                  const std::vector<std::string>& more = {})
{
    std::vector<std::string> args = {"/T=*.*", "/TD=" + database};
    args.insert(args.end(), more.begin(), more.end());
    if (target == Target::PostgreSQL)
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15",
                                 "/TH=127.0.0.1:" + std::to_string(PgServer::instance().port()),
                                 "/TU=" + PgServer::instance().user()});
    else
        args.insert(args.end(), {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(MariaDbServer::instance().port()),
                                 "/TU=root"});
    MigrationSetup setup;
    setup.options = options;
    const Migration run = morvane::testing::Migrate(folder, SqliteSource(db), args, Name(target), setup);
    EXPECT_EQ(run.convert.exitCode, converterExit) << Describe(run);
    if (run.convert.exitCode != converterExit)
        return run;
    const fs::path log = run.out / "reports" / "Import" / "import_log.html";
    EXPECT_EQ(run.import.exitCode, importExit) << Describe(run.import) << (fs::exists(log) ? readFile(log) : std::string());
    return run;
}

// A fresh database of the name in both targets.
void FreshDatabases(const std::string& name)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    // Left by an earlier run of the program that stopped half-way.
    pg.query("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS " + name);
    pg.query("CREATE DATABASE " + name);
    my.query("CREATE DATABASE " + name + " CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
}

void DropDatabases(const std::string& name)
{
    PgServer::instance().query("DROP DATABASE " + name + " WITH (FORCE)");
    MariaDbServer::instance().query("DROP DATABASE " + name);
}

// The SQLite database into fresh databases `database` of both targets, as
// Migrate runs it; `check` looks at each target's run while its folder is
// there.
void MigrateIntoBoth(const fs::path& db, const std::string& database,
                     const std::function<void(Target, const Migration&)>& check = {}, int converterExit = 0,
                     int importExit = 0)
{
    FreshDatabases(database);
    for (Target target : {Target::PostgreSQL, Target::MariaDB}) {
        SCOPED_TRACE(Name(target));
        TempDir run;
        const Migration migrated = Migrate(run.path(), db, target, database, converterExit, importExit);
        if (check)
            check(target, migrated);
    }
}

// sqlite3's .dump of the database as a file of SQL, converted for `target`
// into the folder's out/; gives the run and the script it wrote ("" when
// none).
std::pair<ConverterRun, std::string> ConvertDump(const fs::path& folder, const fs::path& dump, const std::string& target)
{
    const ConverterRun run =
        morvane::testing::ConvertFiles(folder, {"/SOURCE=SQLite", "/TARGET=" + target, "/F=" + dump.string()});
    const fs::path script = folder / "out" / dump.filename();
    return {run, fs::exists(script) ? readFile(script) : std::string()};
}

} // namespace

// SQLite's driver names no foreign key and counts each key's columns from
// 1: two and three keys of a table to one parent, beside composite ones
// (two to one parent's primary key, one to a parent's UNIQUE, which SQLite
// keeps as an index), each arrive as the key it is, with its own rule, and
// hold the rows they held.
TEST(SqliteSchema, UnnamedForeignKeysToOneParentEachArrive)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "PRAGMA foreign_keys = ON;"
        " CREATE TABLE l (id INTEGER PRIMARY KEY, k INTEGER NOT NULL, UNIQUE (id, k));"
        " CREATE TABLE pair (a INTEGER, b INTEGER, PRIMARY KEY (a, b));"
        " CREATE TABLE two (id INTEGER PRIMARY KEY, a int references l(id), b int references l(id), m int,"
        " FOREIGN KEY (b, m) REFERENCES l (id, k));"
        " CREATE TABLE links (id INTEGER PRIMARY KEY, a int references l(id), b int references l(id) ON DELETE CASCADE,"
        " c int REFERENCES l (id), x int, y int, FOREIGN KEY (x, y) REFERENCES pair (a, b),"
        " FOREIGN KEY (y, x) REFERENCES pair (a, b) ON DELETE SET NULL);"
        " INSERT INTO l VALUES (1, 10), (2, 20), (3, 30);"
        " INSERT INTO pair VALUES (1, 10), (10, 1), (3, 30), (30, 3);"
        " INSERT INTO two VALUES (1, 1, 2, 20), (2, 3, NULL, NULL), (3, NULL, 3, NULL);"
        " INSERT INTO links VALUES (1, 1, 2, 3, 1, 10), (2, 2, 2, NULL, 3, 30), (3, NULL, 1, 1, NULL, NULL);");
    MigrateIntoBoth(db, "lite_keys");
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    if (::testing::Test::HasFailure())
        return;
    const std::string expected =
        "links:(a)>l(id):NO ACTION|links:(b)>l(id):CASCADE|links:(c)>l(id):NO ACTION|links:(x,y)>pair(a,b):NO ACTION|"
        "links:(y,x)>pair(a,b):SET NULL|two:(a)>l(id):NO ACTION|two:(b)>l(id):NO ACTION|two:(b,m)>l(id,k):NO ACTION";
    // PostgreSQL's catalogue: each key with its columns in key order.
    EXPECT_EQ(pg.query("SELECT string_agg(line, '|' ORDER BY line) FROM (SELECT c.conrelid::regclass || ':(' ||"
                       " (SELECT string_agg(a.attname, ',' ORDER BY k.n) FROM unnest(c.conkey) WITH ORDINALITY k(attnum, n)"
                       " JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.attnum) || ')>' ||"
                       " c.confrelid::regclass || '(' || (SELECT string_agg(a.attname, ',' ORDER BY k.n) FROM"
                       " unnest(c.confkey) WITH ORDINALITY k(attnum, n) JOIN pg_attribute a ON a.attrelid = c.confrelid"
                       " AND a.attnum = k.attnum) || '):' || CASE c.confdeltype WHEN 'c' THEN 'CASCADE' WHEN 'a' THEN"
                       " 'NO ACTION' WHEN 'r' THEN 'RESTRICT' WHEN 'n' THEN 'SET NULL' ELSE c.confdeltype::text END AS line"
                       " FROM pg_constraint c WHERE c.contype = 'f') AS fks",
                       "lite_keys"),
              expected);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(line ORDER BY line SEPARATOR '|') FROM (SELECT CONCAT(k.TABLE_NAME, ':(',"
                       " GROUP_CONCAT(k.COLUMN_NAME ORDER BY k.ORDINAL_POSITION), ')>', k.REFERENCED_TABLE_NAME, '(',"
                       " GROUP_CONCAT(k.REFERENCED_COLUMN_NAME ORDER BY k.ORDINAL_POSITION), '):', MIN(r.DELETE_RULE)) AS line"
                       " FROM information_schema.KEY_COLUMN_USAGE k JOIN information_schema.REFERENTIAL_CONSTRAINTS r"
                       " ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME"
                       " AND r.TABLE_NAME = k.TABLE_NAME WHERE k.TABLE_SCHEMA = 'lite_keys'"
                       " GROUP BY k.TABLE_NAME, k.CONSTRAINT_NAME) AS fks"),
              expected);
    // Every cell, and the keys at work: a row naming no parent is refused.
    struct Table {
        const char* name;
        std::vector<const char*> columns;
        const char* order;
    };
    for (const Table& t : {Table{"l", {"id", "k"}, "id"}, Table{"pair", {"a", "b"}, "a, b"},
                           Table{"two", {"id", "a", "b", "m"}, "id"}, Table{"links", {"id", "a", "b", "c", "x", "y"}, "id"}}) {
        std::string lite, pgLine, myLine;
        for (const char* c : t.columns) {
            const std::string sep = lite.empty() ? "" : " || ',' || ";
            lite += sep + "coalesce(" + c + ", 'N')";
            pgLine += sep + "coalesce(" + c + "::text, 'N')";
            myLine += std::string(myLine.empty() ? "" : ", ',', ") + "COALESCE(" + c + ", 'N')";
        }
        const std::string rows = Sqlite(db, "SELECT group_concat(line, '|') FROM (SELECT " + lite + " AS line FROM " +
                                                t.name + " ORDER BY " + t.order + ")");
        EXPECT_EQ(pg.query("SELECT string_agg(" + pgLine + ", '|' ORDER BY " + t.order + ") FROM " + t.name, "lite_keys"),
                  rows)
            << t.name;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(" + myLine + ") ORDER BY " + t.order + " SEPARATOR '|') FROM " +
                               t.name,
                           "lite_keys"),
                  rows)
            << t.name;
    }
    // (1, 10) is a pair, (10, 1) too; (3, 10) is none either way round.
    EXPECT_NO_THROW(pg.query("INSERT INTO links (id, x, y) VALUES (8, 10, 1)", "lite_keys"));
    EXPECT_NO_THROW(my.query("INSERT INTO links (id, x, y) VALUES (8, 10, 1)", "lite_keys"));
    EXPECT_ANY_THROW(pg.query("INSERT INTO links (id, x, y) VALUES (9, 3, 10)", "lite_keys"));
    EXPECT_ANY_THROW(my.query("INSERT INTO links (id, x, y) VALUES (9, 3, 10)", "lite_keys"));
    EXPECT_ANY_THROW(pg.query("INSERT INTO two (id, b) VALUES (9, 4)", "lite_keys"));
    EXPECT_ANY_THROW(my.query("INSERT INTO two (id, b) VALUES (9, 4)", "lite_keys"));
    // The key to the parent's UNIQUE (id, k), which SQLite keeps as an index.
    EXPECT_ANY_THROW(pg.query("INSERT INTO two (id, b, m) VALUES (9, 1, 20)", "lite_keys"));
    EXPECT_ANY_THROW(my.query("INSERT INTO two (id, b, m) VALUES (9, 1, 20)", "lite_keys"));
    DropDatabases("lite_keys");
}

// A tree as SQLite catalogues hold one: a table whose unnamed key refers to
// itself (ON DELETE CASCADE), a child whose key is below its parent's, and
// the enumerated column SQLite spells as a CHECK of its labels (a quote
// among them) with a default, under a name with a quote. Both targets get
// the key with its rule, the rows whole, and the labels and nothing else.
TEST(SqliteSchema, ATreeWithItsKeyToItselfAndItsEnumeratedColumnArrives)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "PRAGMA foreign_keys = ON;"
        " CREATE TABLE \"node's\" (id INTEGER PRIMARY KEY, parent INTEGER REFERENCES \"node's\" (id) ON DELETE CASCADE,"
        " kind TEXT NOT NULL DEFAULT 'leaf' CHECK (kind IN ('root', 'branch', 'leaf', 'it''s')));"
        " INSERT INTO \"node's\" VALUES (1, NULL, 'root'), (2, 5, 'leaf'), (5, 1, 'branch'), (3, 5, 'it''s');"
        " INSERT INTO \"node's\" (id, parent) VALUES (4, 1);");
    MigrateIntoBoth(db, "lite_tree");
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    if (::testing::Test::HasFailure())
        return;
    const std::string rows = Sqlite(db, "SELECT group_concat(line, ',') FROM (SELECT id || '|' || coalesce(parent, 'N')"
                                        " || '|' || kind AS line FROM \"node's\" ORDER BY id)");
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, coalesce(parent::text, 'N'), kind), ',' ORDER BY id)"
                       " FROM \"node's\"",
                       "lite_tree"),
              rows);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(parent, 'N'), kind) ORDER BY id) FROM `node's`",
                       "lite_tree"),
              rows);
    EXPECT_EQ(pg.query("SELECT confrelid::regclass || ' ' || confdeltype::text FROM pg_constraint WHERE contype = 'f'"
                       " AND conrelid = '\"node''s\"'::regclass",
                       "lite_tree"),
              "\"node's\" c");
    EXPECT_EQ(my.query("SELECT CONCAT(REFERENCED_TABLE_NAME, ' ', DELETE_RULE) FROM information_schema.REFERENTIAL_CONSTRAINTS"
                       " WHERE CONSTRAINT_SCHEMA = 'lite_tree' AND TABLE_NAME = 'node''s'"),
              "node's CASCADE");
    for (const auto& [target, query] :
         {std::pair<std::string, std::function<std::string(const std::string&)>>{
              "PostgreSQL", [&pg](const std::string& sql) { return pg.query(sql, "lite_tree"); }},
          {"MariaDB", [&my](const std::string& sql) { return my.query(sql, "lite_tree"); }}}) {
        SCOPED_TRACE(target);
        const std::string table = target == "PostgreSQL" ? "\"node's\"" : "`node's`";
        // The default label, the labels and nothing else, the key at work.
        EXPECT_NO_THROW(query("INSERT INTO " + table + " (id, parent) VALUES (6, 2)"));
        EXPECT_EQ(query("SELECT kind FROM " + table + " WHERE id = 6"), "leaf");
        EXPECT_NO_THROW(query("INSERT INTO " + table + " VALUES (7, 6, 'it''s')"));
        for (const char* refused : {"(8, 1, 'its')", "(8, 99, 'leaf')"})
            EXPECT_ANY_THROW(query("INSERT INTO " + table + " VALUES " + refused)) << refused;
        // A label in another case or with a blank after it: PostgreSQL
        // compares as SQLite does, while a MariaDB text column's collation
        // is the database's, which ignores case and trailing blanks.
        if (target == "PostgreSQL")
            for (const char* refused : {"(8, 1, 'Leaf')", "(8, 1, 'leaf ')"})
                EXPECT_ANY_THROW(query("INSERT INTO " + table + " VALUES " + refused)) << refused;
        // The whole tree goes with its root.
        query("DELETE FROM " + table + " WHERE id = 1");
        EXPECT_EQ(query("SELECT count(*) FROM " + table), "0");
    }
    DropDatabases("lite_tree");
}

// SQLite keeps a CHAR(n) value as it was given, without blanks added and of
// any length: a CHAR(n), NCHAR(n) or CHARACTER(n) column arrives as
// VARCHAR(n), whose values are the source's, in both targets.
TEST(SqliteSchema, CharactersOfALengthArriveUnpadded)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE padded (id INTEGER PRIMARY KEY, c CHAR(5), n NCHAR(4), w character(3), nc NATIVE CHARACTER(6),"
        " v VARCHAR(5));"
        " INSERT INTO padded VALUES (1, 'ab', '付', 'x', 'é', 'abc'), (2, '', '', '', '', ''),"
        " (3, 'abcde', '四字文字', 'xyz', 'ab  ', ' x '), (4, NULL, NULL, NULL, NULL, NULL), (5, ' ', 'a''b', '\\', 'a\tb', 'q');");
    MigrateIntoBoth(db, "lite_chars");
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    if (::testing::Test::HasFailure())
        return;
    struct Column {
        const char* name;
        const char* pgType;
        const char* myType;
    };
    for (const Column& c : {Column{"c", "character varying(5)", "varchar(5)"},
                            Column{"n", "character varying(4)", "varchar(4)"},
                            Column{"w", "character varying(3)", "varchar(3)"},
                            Column{"nc", "character varying(6)", "varchar(6)"},
                            Column{"v", "character varying(5)", "varchar(5)"}}) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        EXPECT_EQ(pg.query("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = 'padded'::regclass"
                           " AND attname = '" + name + "'",
                           "lite_chars"),
                  c.pgType);
        EXPECT_EQ(my.query("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'lite_chars'"
                           " AND TABLE_NAME = 'padded' AND COLUMN_NAME = '" + name + "'"),
                  c.myType);
        // Each value's bytes, NULL apart from empty.
        const std::string rows = Sqlite(db, "SELECT group_concat(line, ',') FROM (SELECT id || ':' || CASE WHEN " + name +
                                                " IS NULL THEN 'N' ELSE hex(" + name + ") END AS line FROM padded ORDER BY id)");
        EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || coalesce(upper(encode(convert_to(" + name +
                               ", 'UTF8'), 'hex')), 'N'), ',' ORDER BY id) FROM padded",
                           "lite_chars"),
                  rows);
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', COALESCE(HEX(" + name + "), 'N')) ORDER BY id) FROM padded",
                           "lite_chars"),
                  rows);
    }
    DropDatabases("lite_chars");
}

// SQLite's own tables (sqlite_sequence of an AUTOINCREMENT key, ANALYZE's
// sqlite_stat1) are not the user's: they are not read as tables, and
// neither target gets them; the user's tables arrive whole.
TEST(SqliteSchema, SqlitesOwnTablesAreNotCopied)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE counted (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT);"
        " CREATE INDEX counted_v ON counted (v);"
        " INSERT INTO counted (v) VALUES ('a'), ('b'), ('c'); DELETE FROM counted WHERE id = 3;"
        " CREATE TABLE \"sqlite-like\" (id INTEGER PRIMARY KEY); INSERT INTO \"sqlite-like\" VALUES (1);"
        " ANALYZE;");
    ASSERT_EQ(Sqlite(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type = 'table'"
                         " ORDER BY name)"),
              "counted,sqlite-like,sqlite_sequence,sqlite_stat1");
    MigrateIntoBoth(
        db, "lite_own",
        [](Target, const Migration& converted) {
            EXPECT_NE(converted.log.find("Reading tables (template *.*)...Ok (2 tables"), std::string::npos) << converted.log;
            EXPECT_EQ(converted.log.find("sqlite_sequence"), std::string::npos) << converted.log;
            EXPECT_EQ(converted.log.find("sqlite_stat1"), std::string::npos) << converted.log;
        });
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    if (::testing::Test::HasFailure())
        return;
    EXPECT_EQ(pg.query("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE schemaname = 'public'",
                       "lite_own"),
              "counted,sqlite-like");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES"
                       " WHERE TABLE_SCHEMA = 'lite_own'"),
              "counted,sqlite-like");
    EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || v, ',' ORDER BY id) FROM counted", "lite_own"), "1:a,2:b");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', v) ORDER BY id) FROM counted", "lite_own"), "1:a,2:b");
    DropDatabases("lite_own");
}

// SQLite's defaults: the current time of its own forms (CURRENT_TIMESTAMP,
// datetime, strftime and date of 'now', local or not) becomes the target's
// current time on a column of dates and times; constants stay constants of
// the column's type (the double-quoted "" the empty text, a quote inside);
// other expressions go to the rules as written; what cannot be carried
// (0 on a DATETIME, the time as text) is left out
// with a warning that names the column, never made a literal. The tables
// and their rows arrive; a row the target numbers itself takes each default.
TEST(SqliteSchema, DefaultsArriveAsTheTargetsOwnOrAreLeftOutWithAWarning)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE stamped (id INTEGER PRIMARY KEY,"
        " a DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now')),"
        " b DATETIME DEFAULT (datetime('now','localtime')),"
        " c TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"
        " d DATE DEFAULT (date('now')),"
        " z DATETIME DEFAULT 0,"
        " e text default \"\","
        " f TEXT DEFAULT 'it''s',"
        " g INTEGER DEFAULT -5,"
        " h REAL DEFAULT 1.5,"
        " t TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now')),"
        " s VARCHAR(20) DEFAULT 'strftime(''%Y'')',"
        " l DATETIME DEFAULT '2020-01-01 00:00:00', o TIME DEFAULT CURRENT_TIME, k BOOLEAN DEFAULT 1,"
        " p TEXT DEFAULT (lower('AbC')), q INT DEFAULT (1 + 2));"
        " INSERT INTO stamped VALUES (1, '2024-02-29 12:34:56.789', '2024-01-01 00:00:00', '2024-01-02 03:04:05',"
        " '2024-03-01', '2024-05-06 07:08:09', 'x', 'y', 7, 2.5, 'text', 's', '2021-01-01 00:00:00', '23:59:58', 0, 'P', 9);"
        " INSERT INTO stamped (id, z) VALUES (2, '2024-01-01 00:00:00');");
    MigrateIntoBoth(
        db, "lite_defaults",
        [](Target, const Migration& converted) {
            for (const char* column : {"stamped.z (DATETIME) has DEFAULT 0,",
                                       "stamped.t (TEXT) has DEFAULT strftime('%Y-%m-%d %H:%M:%f','now'),"})
                EXPECT_NE(converted.log.find(std::string("Warning(conversion): column ") + column), std::string::npos)
                    << column << "\n" << converted.log;
            // No other column is warned of.
            std::size_t warnings = 0;
            for (std::size_t at = converted.log.find("which is not carried"); at != std::string::npos;
                 at = converted.log.find("which is not carried", at + 1))
                ++warnings;
            EXPECT_EQ(warnings, 2u) << converted.log;
        });
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    if (::testing::Test::HasFailure())
        return;
    // Every cell of the source's rows, the defaults SQLite gave among them.
    const std::string lite = Sqlite(db, "SELECT group_concat(line, '|') FROM (SELECT id || ',' || a || ',' || b || ',' ||"
                                        " c || ',' || d || ',' || z || ',' || '[' || e || '],' || f || ',' || g || ','"
                                        " || h || ',' || t || ',' || s || ',' || l || ',' || o || ',' || k || ',' || p || ',' || q AS line FROM stamped"
                                        " ORDER BY id)");
    EXPECT_EQ(pg.query("SELECT string_agg(id || ',' || to_char(a, 'YYYY-MM-DD HH24:MI:SS.MS') || ',' || to_char(b,"
                       " 'YYYY-MM-DD HH24:MI:SS') || ',' || to_char(c, 'YYYY-MM-DD HH24:MI:SS') || ',' || d || ',' ||"
                       " to_char(z, 'YYYY-MM-DD HH24:MI:SS') || ',[' || e || '],' || f || ',' || g || ',' || h || ','"
                       " || t || ',' || s || ',' || to_char(l, 'YYYY-MM-DD HH24:MI:SS') || ',' || to_char(o, 'HH24:MI:SS') || ','"
                       " || k::int || ',' || p || ',' || q, '|' ORDER BY id) FROM stamped",
                       "lite_defaults"),
              lite);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ',', LEFT(DATE_FORMAT(a, '%Y-%m-%d %H:%i:%s.%f'), 23), ',',"
                       " DATE_FORMAT(b, '%Y-%m-%d %H:%i:%s'), ',', DATE_FORMAT(c, '%Y-%m-%d %H:%i:%s'), ',', d, ',',"
                       " DATE_FORMAT(z, '%Y-%m-%d %H:%i:%s'), ',[', e, '],', f, ',', g, ',', h, ',', t, ',', s, ',',"
                       " DATE_FORMAT(l, '%Y-%m-%d %H:%i:%s'), ',', TIME_FORMAT(o, '%H:%i:%s'), ',', k, ',', p, ',', q) ORDER BY id SEPARATOR '|')"
                       " FROM stamped",
                       "lite_defaults"),
              lite);
    // Which columns the target's catalogue gives a default.
    EXPECT_EQ(pg.query("SELECT string_agg(column_name || ':' || coalesce(column_default, '-'), ' ' ORDER BY ordinal_position)"
                       " FROM information_schema.columns WHERE table_name = 'stamped' AND column_name <> 'id'",
                       "lite_defaults"),
              "a:CURRENT_TIMESTAMP b:CURRENT_TIMESTAMP c:CURRENT_TIMESTAMP d:CURRENT_DATE z:- e:''::text f:'it''s'::text"
              " g:'-5'::integer h:1.5 t:- s:'strftime(''%Y'')'::character varying l:'2020-01-01 00:00:00'::timestamp"
              " without time zone o:CURRENT_TIME k:true p:lower('AbC'::text) q:(1 + 2)");
    // A row that names only its key takes each default.
    pg.query("INSERT INTO stamped (id) VALUES (3)", "lite_defaults");
    my.query("INSERT INTO stamped (id) VALUES (3)", "lite_defaults");
    EXPECT_EQ(pg.query("SELECT concat_ws(',', abs(extract(epoch FROM a - localtimestamp)) < 86400,"
                       " abs(extract(epoch FROM b - localtimestamp)) < 86400, abs(extract(epoch FROM c - localtimestamp))"
                       " < 86400, abs(d - current_date) <= 1, z IS NULL, '[' || e || ']', f, g, h, t IS NULL, s, l, o IS NOT NULL, k, p, q)"
                       " FROM stamped WHERE id = 3",
                       "lite_defaults"),
              "t,t,t,t,t,[],it's,-5,1.5,t,strftime('%Y'),2020-01-01 00:00:00,t,t,abc,3");
    EXPECT_EQ(my.query("SELECT CONCAT_WS(',', ABS(TIMESTAMPDIFF(SECOND, a, NOW())) < 86400,"
                       " ABS(TIMESTAMPDIFF(SECOND, b, NOW())) < 86400, ABS(TIMESTAMPDIFF(SECOND, c, NOW())) < 86400,"
                       " ABS(DATEDIFF(d, CURDATE())) <= 1, z IS NULL, CONCAT('[', e, ']'), f, g, h, t IS NULL, s,"
                       " DATE_FORMAT(l, '%Y-%m-%d %H:%i:%s'), o IS NOT NULL, k, p, q) FROM stamped WHERE id = 3",
                       "lite_defaults"),
              "1,1,1,1,1,[],it's,-5,1.5,1,strftime('%Y'),2020-01-01 00:00:00,1,1,abc,3");
    DropDatabases("lite_defaults");
}

// A default calling a function of SQLite's own that the targets lack
// (randomblob, hex), alone or inside one they share, is left out with a
// warning naming the column and its table; the table and its rows arrive,
// and a default the targets share still numbers a new row.
TEST(SqliteSchema, ADefaultCallingAFunctionOfSqlitesOwnIsLeftOutByName)
{
    TempDir folder;
    const fs::path db = MakeDatabase(folder.path(),
                                     "CREATE TABLE tokens (id INTEGER PRIMARY KEY,"
                                     " tok TEXT DEFAULT (lower(hex(randomblob(4)))), raw BLOB DEFAULT (randomblob(2)),"
                                     " n INTEGER DEFAULT (abs(-7)), v TEXT);"
                                     " INSERT INTO tokens (id, v) VALUES (1, 'a'), (2, 'b');"
                                     " UPDATE tokens SET tok = 'fixed' || id, raw = x'0102';");
    MigrateIntoBoth(db, "lite_calls", [](Target, const Migration& converted) {
        for (const char* column : {"tokens.tok (TEXT) has DEFAULT lower(hex(randomblob(4))),",
                                   "tokens.raw (BLOB) has DEFAULT randomblob(2),"})
            EXPECT_NE(converted.log.find(std::string("Warning(conversion): column ") + column), std::string::npos)
                << column << "\n" << converted.log;
        EXPECT_NE(converted.log.find("Tables: 1, converted 1, failed 0"), std::string::npos) << converted.log;
    });
    if (::testing::Test::HasFailure())
        return;
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string lite = Sqlite(db, "SELECT group_concat(id || ',' || tok || ',' || hex(raw) || ',' || n || ',' || v, '|')"
                                        " FROM (SELECT * FROM tokens ORDER BY id)");
    EXPECT_EQ(pg.query("SELECT string_agg(id || ',' || tok || ',' || upper(encode(raw, 'hex')) || ',' || n || ',' || v,"
                       " '|' ORDER BY id) FROM tokens",
                       "lite_calls"),
              lite);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ',', tok, ',', HEX(raw), ',', n, ',', v) ORDER BY id SEPARATOR '|')"
                       " FROM tokens",
                       "lite_calls"),
              lite);
    pg.query("INSERT INTO tokens (id, v) VALUES (3, 'c')", "lite_calls");
    EXPECT_EQ(pg.query("SELECT coalesce(tok, 'none') || ',' || n FROM tokens WHERE id = 3", "lite_calls"), "none,7");
    DropDatabases("lite_calls");
}

// SQLite's triggers are read whole from sqlite_master (a hostile name among
// them) and, as the shipped rules convert no trigger, each is named for
// manual work: counted failed (the converter's exit code says so), its file
// holding its whole CREATE TRIGGER behind comment marks, which the general
// script never runs. The tables still arrive, without any trigger.
TEST(SqliteSchema, TriggersAreListedForManualWorkWithTheirWholeText)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT, touched TEXT); CREATE TABLE log (n TEXT);"
        " CREATE TRIGGER \"t_ai'x; DROP TABLE t\" AFTER INSERT ON t BEGIN INSERT INTO log VALUES (NEW.v); END;"
        " CREATE TRIGGER t_bu BEFORE UPDATE ON t FOR EACH ROW WHEN NEW.v <> OLD.v BEGIN"
        " UPDATE t SET touched = datetime('now') WHERE id = NEW.id; END;"
        " INSERT INTO t VALUES (1, 'a', NULL), (2, 'b', '2024-01-01');");
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS lite_triggers WITH (FORCE)");
    pg.query("CREATE DATABASE lite_triggers");
    TempDir run;
    const Migration migrated = morvane::testing::Migrate(
        run.path(), SqliteSource(db),
        {"/T=*.*", "/TG=*.*", "/TD=lite_triggers", "/TARGET=PostgreSQL", "/TVER=15",
         "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TU=" + pg.user()},
        "PostgreSQL");
    const ConverterRun converted = morvane::testing::WithLog(migrated.convert, migrated.out);
    const fs::path out = migrated.out;
    EXPECT_EQ(converted.exitCode, 255) << Describe(converted);
    EXPECT_NE(converted.screen().find("Triggers: 2, converted 0, failed 2"), std::string::npos) << Describe(converted);
    for (const char* name : {"t_ai'x; DROP TABLE t", "t_bu"})
        EXPECT_NE(converted.log.find(std::string("not covered by the installed rule sets: trigger ") + name),
                  std::string::npos)
            << name << "\n" << converted.log;
    // Each trigger's file holds its whole text, every line a comment.
    std::string commented;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() != ".sql")
            continue;
        const std::string text = readFile(entry.path());
        if (text.find("CREATE TRIGGER") == std::string::npos)
            continue;
        ++files;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            const std::size_t first = line.find_first_not_of(' ');
            // Comments alone, beside the psql line that says in which
            // encoding the file is read.
            EXPECT_TRUE(first == std::string::npos || line.compare(first, 2, "--") == 0 || line == "\\encoding UTF8")
                << entry.path() << ":\n" << text;
            if (line.rfind("-- ", 0) == 0 && line.find("Unconverted statement") == std::string::npos &&
                line.find("Trigger definition script") == std::string::npos && line.find("Generated by") == std::string::npos &&
                line.find("Timestamp:") == std::string::npos)
                commented += line.substr(3) + " ";
            start = end + 1;
        }
    }
    EXPECT_EQ(files, 2) << Describe(converted);
    for (const char* piece : {"CREATE TRIGGER \"t_ai'x; DROP TABLE t\" AFTER INSERT ON t BEGIN INSERT INTO log VALUES (NEW.v);",
                              "WHEN NEW.v <> OLD.v BEGIN UPDATE t SET touched = datetime('now') WHERE id = NEW.id;"})
        EXPECT_NE(commented.find(piece), std::string::npos) << piece << "\n" << commented;
    // The import runs the tables and no trigger.
    EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated.import);
    EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || v || ':' || coalesce(touched, 'N'), ',' ORDER BY id) FROM t",
                       "lite_triggers"),
              "1:a:N,2:b:2024-01-01");
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal", "lite_triggers"), "0");
    pg.query("DROP DATABASE lite_triggers WITH (FORCE)");
}

// The same columns from sqlite3's .dump, converted as files of SQL: each
// CHAR(n), NCHAR(n) and CHARACTER(n) is a VARCHAR(n) of the script, which
// loads into PostgreSQL and MariaDB with the values unpadded.
TEST(SqliteSchema, CharactersOfALengthFromADumpArriveUnpadded)
{
    TempDir folder;
    const fs::path db = MakeDatabase(folder.path(),
                                     "CREATE TABLE padded (id INTEGER PRIMARY KEY, c CHAR(5), n NCHAR(4), w character(3));"
                                     " INSERT INTO padded VALUES (1, 'ab', '付', 'x'), (2, '', ' ', NULL), (3, 'abcde', 'a''b', 'xyz');");
    std::ofstream(folder / "dump.sql") << Sqlite(db, ".dump") << "\n";
    // hex(NULL) is the empty text in SQLite: NULL is told apart first.
    std::string line = "id";
    for (const char* c : {"c", "n", "w"})
        line += std::string(" || ':' || CASE WHEN ") + c + " IS NULL THEN 'N' ELSE hex(" + c + ") END";
    const std::string rows =
        Sqlite(db, "SELECT group_concat(line, ',') FROM (SELECT " + line + " AS line FROM padded ORDER BY id)");
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    for (const std::string target : {"PostgreSQL", "MariaDB"}) {
        SCOPED_TRACE(target);
        TempDir run;
        const auto [converted, script] = ConvertDump(run.path(), folder / "dump.sql", target);
        ASSERT_EQ(converted.exitCode, 0) << Describe(converted);
        for (std::string column : {"\"c\" VARCHAR(5)", "\"n\" VARCHAR(4)", "\"w\" VARCHAR(3)"}) {
            if (target == "MariaDB")
                for (char& ch : column)
                    ch = ch == '"' ? '`' : ch;
            EXPECT_NE(script.find(column), std::string::npos) << column << "\n" << script;
        }
        if (target == "PostgreSQL") {
            pg.query("DROP DATABASE IF EXISTS lite_dump_chars WITH (FORCE)");
            pg.query("CREATE DATABASE lite_dump_chars");
            const ProcessResult loaded = pg.psql(script, "lite_dump_chars");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
            EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || coalesce(upper(encode(convert_to(c, 'UTF8'), 'hex')), 'N') ||"
                               " ':' || coalesce(upper(encode(convert_to(n, 'UTF8'), 'hex')), 'N') || ':' ||"
                               " coalesce(upper(encode(convert_to(w, 'UTF8'), 'hex')), 'N'), ',' ORDER BY id) FROM padded",
                               "lite_dump_chars"),
                      rows);
            pg.query("DROP DATABASE lite_dump_chars WITH (FORCE)");
        } else {
            my.query("DROP DATABASE IF EXISTS lite_dump_chars; CREATE DATABASE lite_dump_chars CHARACTER SET utf8mb4;");
            const ProcessResult loaded = my.mysql(script, "lite_dump_chars");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', COALESCE(HEX(c), 'N'), ':', COALESCE(HEX(n), 'N'), ':',"
                               " COALESCE(HEX(w), 'N')) ORDER BY id) FROM padded",
                               "lite_dump_chars"),
                      rows);
            my.query("DROP DATABASE lite_dump_chars");
        }
    }
}

// SQLite keeps its CHECK constraints only in the table's CREATE TABLE text:
// each is read from there (on a column and for the table, named and not,
// among quotes, comments and parentheses that look like structure) and
// arrives in both targets under a name of its own, holding the rows the
// source holds and refusing the rows it refuses. A check the rules cannot
// carry is left out alone, named in the log; its table and rows arrive.
TEST(SqliteSchema, ChecksAreReadFromTheTableTextAndCarried)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE checked (id INTEGER PRIMARY KEY,"
        " qty INTEGER CHECK (qty >= 0) /* CHECK (qty = 1), */,"
        " price REAL CONSTRAINT \"price>0\" CHECK (price > 0),"
        " code TEXT CONSTRAINT code_nn NOT NULL CHECK (code <> 'x)' AND length(code) <= 5),"
        " lo INT, hi INT, pat TEXT CHECK (pat GLOB '[a-z]*'),"
        " CONSTRAINT lo_hi CHECK (lo <= hi), CHECK (qty > 0 OR price IS NOT NULL),"
        " CHECK (qty < 1000 -- the upper bound, CHECK (no)\n ));"
        " INSERT INTO checked VALUES (1, 0, 1.5, 'ab', 1, 2, 'abc'), (2, 999, 0.5, 'x(y', NULL, 5, NULL),"
        " (3, NULL, NULL, 'ééééé', 3, 3, 'z');");
    MigrateIntoBoth(
        db, "lite_checks",
        [](Target, const Migration& converted) {
            EXPECT_NE(converted.log.find("Reading check constraints...OK (7 constraints"), std::string::npos) << converted.log;
            // GLOB is SQLite's own: the check is left out, named, and the run
            // says so.
            EXPECT_NE(converted.log.find("check constraint checked_pat_check of table checked is left out"), std::string::npos)
                << converted.log;
        }, 255, 0);
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    if (::testing::Test::HasFailure())
        return;
    EXPECT_EQ(pg.query("SELECT string_agg(conname || ':' || pg_get_constraintdef(oid), '|' ORDER BY conname)"
                       " FROM pg_constraint WHERE contype = 'c' AND conrelid = 'checked'::regclass",
                       "lite_checks"),
              "checked_check:CHECK (((qty > 0) OR (price IS NOT NULL)))|checked_check1:CHECK ((qty < 1000))|"
              "checked_code_check:CHECK (((code <> 'x)'::text) AND (length(code) <= 5)))|checked_qty_check:CHECK ((qty >= 0))|"
              "lo_hi:CHECK ((lo <= hi))|price>0:CHECK ((price > (0)::double precision))");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(CONSTRAINT_NAME, ':', CHECK_CLAUSE) ORDER BY CONSTRAINT_NAME"
                       " SEPARATOR '|') FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'lite_checks'"),
              "checked_check:`qty` > 0 or `price` is not null|checked_check1:`qty` < 1000|"
              "checked_code_check:`code` <> 'x)' and char_length(`code`) <= 5|checked_qty_check:`qty` >= 0|"
              "lo_hi:`lo` <= `hi`|price>0:`price` > 0");
    // Every cell.
    const std::string rows = Sqlite(db, "SELECT group_concat(line, '|') FROM (SELECT id || ',' || coalesce(qty, 'N') || ','"
                                        " || coalesce(price, 'N') || ',' || code || ',' || coalesce(lo, 'N') || ',' ||"
                                        " coalesce(hi, 'N') || ',' || coalesce(pat, 'N') AS line FROM checked ORDER BY id)");
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(',', id, coalesce(qty::text, 'N'), coalesce(price::text, 'N'), code,"
                       " coalesce(lo::text, 'N'), coalesce(hi::text, 'N'), coalesce(pat, 'N')), '|' ORDER BY id) FROM checked",
                       "lite_checks"),
              rows);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(',', id, COALESCE(qty, 'N'), COALESCE(price, 'N'), code,"
                       " COALESCE(lo, 'N'), COALESCE(hi, 'N'), COALESCE(pat, 'N')) ORDER BY id SEPARATOR '|') FROM checked",
                       "lite_checks"),
              rows);
    // Each check at work: a row SQLite refuses, the targets refuse.
    for (const char* refused : {"(9, -1, 1, 'a', NULL, NULL)", "(9, 1000, 1, 'a', NULL, NULL)", "(9, 1, 0, 'a', NULL, NULL)",
                                "(9, 1, 1, 'x)', NULL, NULL)", "(9, 1, 1, 'abcdef', NULL, NULL)", "(9, 1, 1, 'a', 2, 1)",
                                "(9, 0, NULL, 'a', NULL, NULL)"}) {
        const std::string insert = std::string("INSERT INTO checked (id, qty, price, code, lo, hi) VALUES ") + refused;
        EXPECT_NE(morvane::testing::runProcess({"sqlite3", "-bail", db.string(), insert}).exitCode, 0) << insert;
        EXPECT_ANY_THROW(pg.query(insert, "lite_checks")) << insert;
        EXPECT_ANY_THROW(my.query(insert, "lite_checks")) << insert;
    }
    DropDatabases("lite_checks");
}

// SQLite's driver lists no generated column; each arrives in its place
// (one between plain columns, one after the last, one of another, one in a
// key and an index, in a STRICT table, names needing quotes), its
// expression through the rules: a VIRTUAL one is stored by PostgreSQL,
// which computes no generated column of another (the other's expression
// stands for it there), and lower() and upper() change ASCII letters
// alone, as SQLite's do. No data file carries their values: the targets
// compute them, for the rows loaded and for a row inserted afterwards, as
// SQLite computes them. A column whose expression calls a function the
// rules do not vouch for (json_extract), and one of it, is left out by name
// and counted for manual work; its table and every row still arrive.
TEST(SqliteSchema, GeneratedColumnsArriveInTheirPlacesAndTheTargetComputesSqlitesValues)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE \"order lines\" (id INTEGER PRIMARY KEY, \"Item Name\" TEXT NOT NULL,"
        " lowered TEXT GENERATED ALWAYS AS (lower(\"Item Name\")) VIRTUAL, qty INTEGER, price REAL,"
        " total REAL AS (qty * price) STORED,"
        " \"label \"\"x\"\"\" TEXT AS (lowered || ':' || length(\"Item Name\") /* chars */) STORED,"
        " j TEXT AS (json_extract(note, '$.a')), k TEXT AS (j || 'k'), note TEXT, UNIQUE (lowered, qty));"
        " CREATE INDEX by_total ON \"order lines\" (total);"
        " INSERT INTO \"order lines\" (\"Item Name\", qty, price, note) VALUES ('ÜBER Cup', 2, 1.5, '{\"a\":\"x\"}'),"
        " ('SPOON', 3, 0.25, NULL), ('it''s \"Q\" -- no', 1, 2.0, '[1]');"
        "CREATE TABLE strict_t (id INTEGER PRIMARY KEY, a TEXT NOT NULL, n INT, up TEXT AS (upper(a) || n) STORED,"
        " half INT AS (abs(n) - 1)) STRICT;"
        " CREATE INDEX by_up ON strict_t (up);"
        " INSERT INTO strict_t (a, n) VALUES ('x', 4), ('yé', -7);");
    MigrateIntoBoth(
        db, "lite_generated",
        [](Target target, const Migration& converted) {
            for (const char* column : {"\"j\"", "\"k\""})
                EXPECT_NE(converted.log.find(std::string("the generated column ") + column +
                                             " of table \"order lines\" calls a function whose meaning in the target"
                                             " is not known to be the same (or refers to such a column): the table is"
                                             " created without it"),
                          std::string::npos)
                    << column << "\n" << converted.log;
            EXPECT_NE(converted.log.find("Left for manual work: 2 generated column"), std::string::npos) << converted.log;
            EXPECT_EQ(converted.log.find("not listed by SQLite's ODBC driver"), std::string::npos) << converted.log;
            // PostgreSQL stores the VIRTUAL ones it keeps, and says so.
            EXPECT_EQ(converted.log.find("the VIRTUAL generated column \"lowered\" becomes a STORED one") !=
                          std::string::npos,
                      target == Target::PostgreSQL)
                << converted.log;
            EXPECT_EQ(converted.log.find("the VIRTUAL generated column \"half\" becomes a STORED one") !=
                          std::string::npos,
                      target == Target::PostgreSQL)
                << converted.log;
            // No data file holds a generated column's value.
            for (const auto& entry : fs::directory_iterator(converted.out))
                if (entry.path().extension() == ".txt") {
                    const std::string data = readFile(entry.path());
                    for (const char* computed : {"Über cup", "spoon", "X4", "Yé-7"})
                        EXPECT_EQ(data.find(computed), std::string::npos) << computed << " in " << entry.path();
                }
        },
        255, 0);
    if (::testing::Test::HasFailure())
        return;
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    // The columns in SQLite's order, without the two left out, and which
    // of them the target computes.
    const std::string pgColumns =
        "SELECT string_agg(column_name || ':' || is_generated, ',' ORDER BY ordinal_position) FROM"
        " information_schema.columns WHERE table_name = ";
    EXPECT_EQ(pg.query(pgColumns + "'order lines'", "lite_generated"),
              "id:NEVER,Item Name:NEVER,lowered:ALWAYS,qty:NEVER,price:NEVER,total:ALWAYS,label \"x\":ALWAYS,note:NEVER");
    EXPECT_EQ(pg.query(pgColumns + "'strict_t'", "lite_generated"), "id:NEVER,a:NEVER,n:NEVER,up:ALWAYS,half:ALWAYS");
    const std::string myColumns =
        "SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ':', IF(GENERATION_EXPRESSION IS NULL, 'NEVER', EXTRA)) ORDER BY"
        " ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'lite_generated' AND TABLE_NAME = ";
    EXPECT_EQ(my.query(myColumns + "'order lines'"),
              "id:NEVER,Item Name:NEVER,lowered:VIRTUAL GENERATED,qty:NEVER,price:NEVER,total:STORED GENERATED,"
              "label \"x\":STORED GENERATED,note:NEVER");
    EXPECT_EQ(my.query(myColumns + "'strict_t'"), "id:NEVER,a:NEVER,n:NEVER,up:STORED GENERATED,half:VIRTUAL GENERATED");
    // The key and the indexes over generated columns stand.
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_indexes WHERE tablename IN ('order lines', 'strict_t')"
                       " AND (indexdef LIKE '%lowered%' OR indexdef LIKE '%total%' OR indexdef LIKE '%up%')",
                       "lite_generated"),
              "3");
    EXPECT_EQ(my.query("SELECT COUNT(DISTINCT TABLE_NAME, INDEX_NAME) FROM information_schema.STATISTICS WHERE"
                       " TABLE_SCHEMA = 'lite_generated' AND COLUMN_NAME IN ('lowered', 'total', 'up')"),
              "3");
    // A row the target fills itself, and the same row in SQLite.
    const std::string orderRow = " (id, \"Item Name\", qty, price) VALUES (9, 'Big Mug', 4, 0.5)";
    const std::string strictRow = "; INSERT INTO strict_t (id, a, n) VALUES (9, 'w', 0)";
    Sqlite(db, "INSERT INTO \"order lines\"" + orderRow + strictRow);
    pg.query("INSERT INTO \"order lines\"" + orderRow + strictRow, "lite_generated");
    my.query("SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES'); INSERT INTO \"order lines\"" + orderRow + strictRow,
             "lite_generated");
    // Every cell, by each server's own output.
    const std::string lite = Sqlite(
        db, "SELECT group_concat(line, '|') FROM (SELECT id || ',' || \"Item Name\" || ',' || lowered || ',' ||"
            " CAST(total * 100 AS INTEGER) || ',' || \"label \"\"x\"\"\" || ',' || coalesce(note, 'N') AS line"
            " FROM \"order lines\" ORDER BY id)") +
        "#" + Sqlite(db, "SELECT group_concat(id || ',' || up || ',' || half, '|') FROM (SELECT * FROM strict_t ORDER BY id)");
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(',', id, \"Item Name\", lowered, (total * 100)::bigint,"
                       " \"label \"\"x\"\"\", coalesce(note, 'N')), '|' ORDER BY id) FROM \"order lines\"",
                       "lite_generated") +
                  "#" +
                  pg.query("SELECT string_agg(concat_ws(',', id, up, half), '|' ORDER BY id) FROM strict_t",
                           "lite_generated"),
              lite);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(',', id, `Item Name`, lowered, CAST(total * 100 AS SIGNED),"
                       " `label \"x\"`, COALESCE(note, 'N')) ORDER BY id SEPARATOR '|') FROM `order lines`",
                       "lite_generated") +
                  "#" +
                  my.query("SELECT GROUP_CONCAT(CONCAT_WS(',', id, up, half) ORDER BY id SEPARATOR '|') FROM strict_t",
                           "lite_generated"),
              lite);
    DropDatabases("lite_generated");
}

// sqlite3's .dump as a file of SQL carries the same generated columns:
// PostgreSQL, which computes none of another, gets the other's expression
// in its place, lower() changes ASCII letters alone, and the values its
// psql load computes are SQLite's. A column whose function the rules do
// not vouch for stays as SQLite wrote it there and is flagged by its line
// (the load decides: PostgreSQL has no json_extract and refuses that table
// alone; MariaDB's computes another text than SQLite's).
TEST(SqliteSchema, GeneratedColumnsOfASqliteDumpAreKeptOrFlagged)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE words (id INTEGER PRIMARY KEY, w TEXT, low TEXT AS (lower(w)),"
        " tagged TEXT GENERATED ALWAYS AS (LOW || '-' || length(\"low\")) STORED, n INT);"
        " INSERT INTO words (w, n) VALUES ('ÜBER', 1), ('Tea', NULL);"
        " CREATE TABLE docs (id INTEGER PRIMARY KEY, body TEXT, a TEXT AS (json_extract(body, '$.a')));"
        " INSERT INTO docs (body) VALUES ('{\"a\":\"x\"}');");
    std::ofstream(folder / "dump.sql") << Sqlite(db, ".dump") << "\n";
    const std::string lite = Sqlite(db, "SELECT group_concat(id || ',' || w || ',' || low || ',' || tagged, '|')"
                                        " FROM (SELECT * FROM words ORDER BY id)");
    EXPECT_EQ(lite, "1,ÜBER,Über,Über-4|2,Tea,tea,tea-3");
    PgServer& pg = PgServer::instance();
    {
        TempDir run;
        const auto [converted, script] = ConvertDump(run.path(), folder / "dump.sql", "PostgreSQL");
        EXPECT_NE(converted.screen().find("the expression of the generated column \"a\" calls a function whose meaning"
                                          " in the target is not known to be the same"),
                  std::string::npos)
            << Describe(converted);
        EXPECT_NE(script.find("json_extract(\"body\""), std::string::npos) << script;
        pg.query("DROP DATABASE IF EXISTS lite_gen_dump WITH (FORCE)");
        pg.query("CREATE DATABASE lite_gen_dump");
        pg.psql(script, "lite_gen_dump");
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(',', id, w, low, tagged), '|' ORDER BY id) FROM words",
                           "lite_gen_dump"),
                  lite);
        EXPECT_EQ(pg.query("SELECT count(*) FROM information_schema.columns WHERE table_name = 'words'"
                           " AND is_generated = 'ALWAYS'",
                           "lite_gen_dump"),
                  "2");
        pg.query("DROP DATABASE lite_gen_dump WITH (FORCE)");
    }
    MariaDbServer& my = MariaDbServer::instance();
    TempDir run;
    const auto [converted, script] = ConvertDump(run.path(), folder / "dump.sql", "MariaDB");
    EXPECT_NE(converted.screen().find("the expression of the generated column \"a\" calls a function whose meaning"
                                      " in the target is not known to be the same"),
              std::string::npos)
        << Describe(converted);
    my.query("DROP DATABASE IF EXISTS lite_gen_dump; CREATE DATABASE lite_gen_dump CHARACTER SET utf8mb4;");
    const ProcessResult loaded = my.mysql(script, "lite_gen_dump");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << script;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(',', id, w, low, tagged) ORDER BY id SEPARATOR '|') FROM words",
                       "lite_gen_dump"),
              lite);
    my.query("DROP DATABASE lite_gen_dump");
}

// A default that is an expression of texts (SQLite's || between literals
// and calls the targets share) is carried through the rules: a row
// inserted without the column takes the text SQLite gives, in both
// targets; one calling a function of SQLite's own is still left out by
// name, and the rows arrive.
TEST(SqliteSchema, ADefaultOfJoinedTextsGivesANewRowTheTextSqliteGives)
{
    TempDir folder;
    const fs::path db = MakeDatabase(folder.path(),
                                     "CREATE TABLE joined (id INTEGER PRIMARY KEY, a TEXT DEFAULT ('a' || 'b'),"
                                     " b VARCHAR(30) DEFAULT ('it''s' || '/' || upper('x') || 1),"
                                     " c TEXT DEFAULT (('x;' || 1.5) || lower(' Y ') || '-- z'),"
                                     " d TEXT DEFAULT ('a' || hex('b')), v TEXT);"
                                     " INSERT INTO joined (id, v) VALUES (1, 'one');"
                                     " INSERT INTO joined VALUES (2, 'A', 'B', 'C', 'D', 'two');");
    MigrateIntoBoth(db, "lite_joined", [](Target, const Migration& converted) {
        EXPECT_NE(converted.log.find("Warning(conversion): column joined.d (TEXT) has DEFAULT"), std::string::npos)
            << converted.log;
        for (const char* column : {"joined.a ", "joined.b ", "joined.c "})
            EXPECT_EQ(converted.log.find(std::string("column ") + column), std::string::npos) << column << converted.log;
    });
    if (::testing::Test::HasFailure())
        return;
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string row = "INSERT INTO joined (id, v) VALUES (3, 'three')";
    Sqlite(db, row);
    pg.query(row, "lite_joined");
    my.query(row, "lite_joined");
    const std::string lite = Sqlite(db, "SELECT group_concat(line, '|') FROM (SELECT id || ',' || a || ',' || b || ',' ||"
                                        " c || ',' || coalesce(d, 'N') || ',' || v AS line FROM joined ORDER BY id)");
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(',', id, a, b, c, coalesce(d, 'N'), v), '|' ORDER BY id) FROM joined",
                       "lite_joined"),
              lite.substr(0, lite.rfind('|')) + "|3,ab,it's/X1,x;1.5 y -- z,N,three");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(',', id, a, b, c, COALESCE(d, 'N'), v) ORDER BY id SEPARATOR '|')"
                       " FROM joined",
                       "lite_joined"),
              lite.substr(0, lite.rfind('|')) + "|3,ab,it's/X1,x;1.5 y -- z,N,three");
    // SQLite's own new row: its text of each default, d's among them.
    EXPECT_EQ(lite.substr(lite.rfind('|') + 1), "3,ab,it's/X1,x;1.5 y -- z,a62,three");
    DropDatabases("lite_joined");
}

// One decision per SQLite column gives its target type and the form its
// values are read in: BLOB SUB_TYPE TEXT and TEXT BLOB are texts by
// SQLite's affinity (the driver calls the first binary) and arrive as the
// texts they hold; a BLOB kept in a text column arrives as the text of its
// bytes, counted in a warning on the column; a column of no type holds
// integers, reals, texts and blobs as their bytes, a text spelled as a blob
// literal (X'C3A9') as the bytes of that text. A value of a text column
// that is no UTF-8 text fails its row, named with its table, column and
// row, and never arrives as a hex literal; the other rows arrive. Every
// cell is compared with what sqlite3 holds, by its bytes.
TEST(SqliteSchema, ValuesArriveInTheFormOfTheirColumnsType)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE kinds (id INTEGER PRIMARY KEY, st BLOB SUB_TYPE TEXT, tb TEXT BLOB, tl, tx TEXT, vc VARCHAR(20));"
        " INSERT INTO kinds VALUES (1, 'abc', 'zoë 😀', 1, 'plain', 'v1'),"
        " (2, 'zoë 😀', '', 2.5, X'6162', 'v2'),"
        " (3, NULL, NULL, 'text', NULL, NULL),"
        " (4, 'q''s', 'X''00FF''', X'00FF10', 'X''00FF''', 'a\\b'),"
        " (5, 'bad', 's', -7, CAST(X'C328' AS TEXT), 'v5'),"
        " (6, 'n', 't', NULL, 'ok', CAST(X'FF' AS TEXT)),"
        " (7, X'7A6FC3AB', 'u', X'', 'é', ''),"
        // Texts spelled as blob literals are texts, in a column of no type
        // as well.
        " (8, 'w', 'x', 'X''C3A9''', 'x''ff''', 'v8'), (9, 'y', 'z', 'x''00FF''', 'X''''', 'v9');");
    ASSERT_EQ(Sqlite(db, "SELECT group_concat(typeof(tl), ',') FROM (SELECT tl FROM kinds ORDER BY id)"),
              "integer,real,text,blob,integer,null,blob,text,text");
    MigrateIntoBoth(
        db, "lite_kinds",
        [](Target, const Migration& converted) {
            for (const char* line : {"column kinds.tx (TEXT) holds 1 BLOB value(s) in a text column",
                                     "column kinds.st (BLOB SUB_TYPE TEXT) holds 1 BLOB value(s) in a text column",
                                     "table kinds, column tx, row 5: the value (bytes X'C328') is not UTF-8 text",
                                     "table kinds, column vc, row"})
                EXPECT_NE(converted.log.find(line), std::string::npos) << line << "\n" << converted.log;
            EXPECT_EQ(converted.log.find("X'6162'"), std::string::npos) << converted.log;
        }, 0, 1);
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    if (::testing::Test::HasFailure())
        return;
    EXPECT_EQ(pg.query("SELECT string_agg(column_name || ':' || data_type, ',' ORDER BY ordinal_position)"
                       " FROM information_schema.columns WHERE table_name = 'kinds'",
                       "lite_kinds"),
              "id:bigint,st:text,tb:text,tl:bytea,tx:text,vc:character varying");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ':', DATA_TYPE) ORDER BY ORDINAL_POSITION)"
                       " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'lite_kinds' AND TABLE_NAME = 'kinds'"),
              "id:bigint,st:longtext,tb:longtext,tl:longblob,tx:longtext,vc:varchar");
    // Each value's bytes, NULL apart from empty; rows 5 and 6 are not loaded.
    std::string lite = "id";
    for (const char* c : {"st", "tb", "tl", "tx", "vc"})
        lite += std::string(" || ':' || CASE WHEN ") + c + " IS NULL THEN 'N' ELSE hex(" + c + ") END";
    const std::string rows =
        Sqlite(db, "SELECT group_concat(line, ',') FROM (SELECT " + lite + " AS line FROM kinds WHERE id NOT IN (5, 6) ORDER BY id)");
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(':', id, coalesce(upper(encode(convert_to(st, 'UTF8'), 'hex')), 'N'),"
                       " coalesce(upper(encode(convert_to(tb, 'UTF8'), 'hex')), 'N'), coalesce(upper(encode(tl, 'hex')), 'N'),"
                       " coalesce(upper(encode(convert_to(tx, 'UTF8'), 'hex')), 'N'),"
                       " coalesce(upper(encode(convert_to(vc, 'UTF8'), 'hex')), 'N')), ',' ORDER BY id) FROM kinds",
                       "lite_kinds"),
              rows);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(':', id, COALESCE(HEX(st), 'N'), COALESCE(HEX(tb), 'N'),"
                       " COALESCE(HEX(tl), 'N'), COALESCE(HEX(tx), 'N'), COALESCE(HEX(vc), 'N')) ORDER BY id) FROM kinds",
                       "lite_kinds"),
              rows);
    DropDatabases("lite_kinds");
}

// SQLite keeps a value of any kind in a column of any type: a text, a BLOB
// or a non-whole real in an INTEGER column, a text in a REAL, NUMERIC or
// DECIMAL one, which the target's number type cannot hold. Each such row is
// kept apart, named in the log with its table, column, row and value, and
// written to the table's rejected file; the import says the table loaded
// fewer rows than were exported; every other row arrives. A text holding a
// NUL byte (or a BLOB that holds one in a text column), which the driver
// ends there and PostgreSQL's text cannot hold, fails its row there and
// arrives whole in MariaDB; SQLite's infinite real arrives as PostgreSQL's
// Infinity and fails its row in MariaDB, which has none.
TEST(SqliteSchema, ValuesOfAnotherKindThanTheirColumnsFailTheirRowByName)
{
    struct Case {
        int id;
        const char* values;  // i INTEGER, r REAL, n NUMERIC, d DECIMAL(10,2), t TEXT
        const char* pgLog;   // the warning naming the row into PostgreSQL, or "" where it loads
        const char* myLog;   // the same into MariaDB
    };
    const Case cases[] = {
        {1, "5, 1.5, 2, 3.25, 'ok'", "", ""},
        {2, "'abc', 2.0, 3, 4, 'a'", "column i, row 2: the value 'abc' is no integer",
         "column i, row 2: the value 'abc' is no integer"},
        {3, "7, 'xyz', 1, 1, 'b'", "column r, row 3: the value 'xyz' is no number",
         "column r, row 3: the value 'xyz' is no number"},
        {4, "X'00FF', 1, 1, 1, 'c'", "column i, row 4: the value 'X''00FF''' is no integer",
         "column i, row 4: the value 'X''00FF''' is no integer"},
        {5, "1.5, 1, 1, 1, 'd'", "column i, row 5: the value '1.5' is no integer",
         "column i, row 5: the value '1.5' is no integer"},
        {6, "8, 1, 'n/a', 1, 'e'", "column n, row 6: the value 'n/a' is no number",
         "column n, row 6: the value 'n/a' is no number"},
        {7, "9, 1, 1, 'q', 'f'", "column d, row 7: the value 'q' is no number", "column d, row 7: the value 'q' is no number"},
        {8, "10, 1, 1, 1, CAST(X'610062' AS TEXT)", "column t, row 8: the value (bytes X'610062') holds a NUL byte", ""},
        {9, "'', 1, 1, 1, 'g'", "column i, row 9: the value '' is no integer", "column i, row 9: the value '' is no integer"},
        {10, "-3, 1.0e20, -2.5, -0.5, 'h'", "", ""},
        {11, "1, 1e999, 1, 1, 'i'", "", "column r, row 11: the value 'Inf' is no number"},
        // A text that begins with 0xFF (as the NUL's are read) is no text.
        {12, "1, 1, 1, 1, CAST(X'FF41' AS TEXT)", "column t, row 12: the value (bytes X'FF41') is not UTF-8 text",
         "column t, row 12: the value (bytes X'FF41') is not UTF-8 text"},
        {13, "2, 1, 1, 1, X'610062'", "column t, row 13: the value (bytes X'610062') holds a NUL byte", ""},
        // NUMERIC is DECIMAL(65,30) in MariaDB, 35 digits before the point
        // and 30 after, while the driver calls it a double: a value beyond
        // that was loaded as the column's largest number, or rounded.
        {14, "3, 1, 1.5e40, 1, 'j'", "",
         "column n, row 14: the value 1.5e+40 needs 41 digit(s) before the point and 0 after, and the column's "
         "DECIMAL(65,30) holds 35 and 30"},
        {15, "4, 1, 1.5e-31, 1, 'k'", "", "column n, row 15: the value 1.5e-31 needs 0 digit(s) before the point and 32"},
        // A text spelling the form a real is read in is no number either.
        {16, "5, CAST(X'FE312032' AS TEXT), 1, 1, 'l'",
         "column r, row 16: the value (bytes X'FE312032') is not UTF-8 text",
         "column r, row 16: the value (bytes X'FE312032') is not UTF-8 text"},
    };
    std::string sql = "CREATE TABLE nums (id INTEGER PRIMARY KEY, i INTEGER, r REAL, n NUMERIC, d DECIMAL(10,2), t TEXT);";
    for (const Case& c : cases)
        sql += " INSERT INTO nums VALUES (" + std::to_string(c.id) + ", " + c.values + ");";
    TempDir folder;
    const fs::path db = MakeDatabase(folder.path(), sql);
    ASSERT_EQ(Sqlite(db, "SELECT group_concat(typeof(i) || typeof(r) || typeof(n) || typeof(d) || ':' || length(CAST(t AS BLOB)),"
                         " ',') FROM (SELECT * FROM nums ORDER BY id)"),
              "integerrealintegerreal:2,textrealintegerinteger:1,integertextintegerinteger:1,blobrealintegerinteger:1,"
              "realrealintegerinteger:1,integerrealtextinteger:1,integerrealintegertext:1,integerrealintegerinteger:3,"
              "textrealintegerinteger:1,integerrealrealreal:1,integerrealintegerinteger:1,integerrealintegerinteger:2,"
              "integerrealintegerinteger:3,integerrealrealinteger:1,integerrealrealinteger:1,"
              "integertextintegerinteger:1");
    FreshDatabases("lite_nums");
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    // Each target read side by side (the default) and one table after
    // another; MariaDB's rows as INSERT statements too.
    const struct {
        Target target;
        const char* options;
        const char* format;     // the /OF switch, or "" for the target's data files
        const char* separator;  // between a rejected row's values
    } runs[] = {
        {Target::PostgreSQL, "", "", ","},
        {Target::PostgreSQL, "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n", "", ","},
        {Target::MariaDB, "", "/OF=INS", ","},
        {Target::MariaDB, "", "", "\t"},
        {Target::MariaDB, "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n", "", "\t"},
    };
    for (const auto& [target, options, format, separator] : runs) {
        const bool toPg = target == Target::PostgreSQL;
        SCOPED_TRACE(std::string(toPg ? "PostgreSQL " : "MariaDB ") + options + format);
        TempDir run;
        std::vector<std::string> more;
        if (*format)
            more.push_back(format);
        const Migration converted = Migrate(run.path(), db, target, "lite_nums", 0, 1, options, more);
        std::string rejected;
        for (const auto& entry : fs::directory_iterator(run / "out"))
            if (entry.path().filename().string().find("_rejected") != std::string::npos)
                rejected += readFile(entry.path());
        std::string loaded;
        for (const Case& c : cases) {
            const std::string line = toPg ? c.pgLog : c.myLog;
            if (line.empty()) {
                loaded += (loaded.empty() ? "" : ",") + std::to_string(c.id);
                continue;
            }
            EXPECT_NE(converted.log.find("table nums, " + line), std::string::npos) << line << "\n" << converted.log;
            EXPECT_NE(rejected.find(std::to_string(c.id)), std::string::npos) << c.id << "\n" << rejected;
        }
        // A rejected row is kept whole, its values that the driver gives in
        // pieces (the text and the DECIMAL read as text) among them.
        const auto row = [&, separator = separator](std::vector<std::string> values) {
            std::string line;
            for (const std::string& value : values)
                line += (line.empty() ? "" : separator) + value;
            return line + "\n";
        };
        EXPECT_NE(rejected.find(row({"7", "9", "1.0", "1", "q", "f"})), std::string::npos) << rejected;
        if (!toPg)
            EXPECT_NE(rejected.find(row({"14", "3", "1.0", "1.5e+40", "1", "j"})), std::string::npos) << rejected;
        const std::string ids =
            toPg ? pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM nums", "lite_nums")
                 : my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM nums", "lite_nums");
        EXPECT_EQ(ids, loaded);
    }
    if (::testing::Test::HasFailure())
        return;
    // The rows that arrived, each cell against SQLite's: the numbers as
    // numbers, the texts by their bytes.
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(':', id, i, r, n, d, upper(encode(convert_to(t, 'UTF8'), 'hex'))), ','"
                       " ORDER BY id) FROM nums",
                       "lite_nums"),
              "1:5:1.5:2:3.25:6F6B,10:-3:1e+20:-2.5:-0.50:68,11:1:Infinity:1:1.00:69,"
              "14:3:1:15000000000000000000000000000000000000000:1.00:6A,15:4:1:0.00000000000000000000000000000015:1.00:6B");
    // NUMERIC is DECIMAL(65,30) in MariaDB; the texts holding a NUL arrive
    // whole.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(':', id, i, r, n, d, HEX(t)) ORDER BY id) FROM nums", "lite_nums"),
              "1:5:1.5:2.000000000000000000000000000000:3.25:6F6B,8:10:1:1.000000000000000000000000000000:1.00:610062,"
              "10:-3:1e20:-2.500000000000000000000000000000:-0.50:68,13:2:1:1.000000000000000000000000000000:1.00:610062");
    EXPECT_EQ(Sqlite(db, "SELECT hex(CAST(t AS BLOB)) FROM nums WHERE id = 8"), "610062");
    DropDatabases("lite_nums");
}

// A primary key or unique key that compares a column by a collation of its
// own (SQLite's PRIMARY KEY (a, b COLLATE NOCASE)) has no form in MariaDB,
// whose keys compare by their column's collation. Read over ODBC and from
// sqlite3's .dump, the same keys arrive the same way: one over a BINARY
// column is written and named (it takes keys the source holds the same),
// one over a NOCASE or RTRIM column, whose collation would refuse the
// source's rows, is left out and named; every table arrives with its rows, and the run
// says what it left for manual work.
TEST(SqliteSchema, KeysOfCollationsOfTheirOwnArriveAlikeFromTheDatabaseAndItsDump)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "CREATE TABLE own_key (a INTEGER, b TEXT, v TEXT, PRIMARY KEY (a, b COLLATE NOCASE));"
        " INSERT INTO own_key VALUES (1, 'A', 'x'), (2, 'a', 'y'), (1, 'b ', 'z');"
        " CREATE TABLE own_left (c TEXT COLLATE NOCASE, v TEXT, PRIMARY KEY (c COLLATE BINARY));"
        " INSERT INTO own_left VALUES ('A', 'x'), ('a', 'y');"
        " CREATE TABLE own_pad (r TEXT COLLATE RTRIM, n TEXT, PRIMARY KEY (r COLLATE NOCASE));"
        " INSERT INTO own_pad VALUES ('a', 'p'), ('a ', 'q');"
        " CREATE UNIQUE INDEX own_pad_n ON own_pad (n COLLATE RTRIM);");
    std::ofstream(folder / "dump.sql") << Sqlite(db, ".dump") << "\n";
    MariaDbServer& my = MariaDbServer::instance();
    const std::string rows = "SELECT CONCAT_WS(' | ',"
                             " (SELECT GROUP_CONCAT(CONCAT(a, ':', b, ':', v) ORDER BY a, HEX(b) SEPARATOR ',') FROM own_key),"
                             " (SELECT GROUP_CONCAT(CONCAT(c, ':', v) ORDER BY HEX(c) SEPARATOR ',') FROM own_left),"
                             " (SELECT GROUP_CONCAT(CONCAT(HEX(r), ':', n) ORDER BY HEX(r) SEPARATOR ',') FROM own_pad))";
    const std::string keys = "SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ':', IF(INDEX_NAME = 'PRIMARY', 'PRIMARY', 'unique'),"
                             " ':', COLUMN_NAME) ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX SEPARATOR ',')"
                             " FROM information_schema.STATISTICS WHERE NON_UNIQUE = 0 AND TABLE_SCHEMA = DATABASE()";
    const std::string sourceRows = "1:A:x,1:b :z,2:a:y | A:x,a:y | 61:p,6120:q";
    EXPECT_EQ(Sqlite(db, "SELECT (SELECT group_concat(a || ':' || b || ':' || v, ',') FROM (SELECT * FROM own_key"
                         " ORDER BY a, hex(b))) || ' | ' || (SELECT group_concat(c || ':' || v, ',') FROM (SELECT *"
                         " FROM own_left ORDER BY hex(c))) || ' | ' || (SELECT group_concat(hex(r) || ':' || n, ',')"
                         " FROM (SELECT * FROM own_pad ORDER BY hex(r)))"),
              sourceRows);
    // The keys each road names, and whether it left the key out.
    const std::vector<std::pair<std::string, bool>> named = {
        {"compares \"b\" (NOCASE)", false}, {"compares \"c\" (BINARY)", true},
        {"compares \"r\" (NOCASE)", true}, {"compares \"n\" (RTRIM)", false}};
    auto holds = [&](const std::string& database, const std::string& log, const std::string& road) {
        SCOPED_TRACE(road);
        EXPECT_EQ(my.query(rows, database), sourceRows);
        EXPECT_EQ(my.query(keys, database), "own_key:PRIMARY:a,own_key:PRIMARY:b,own_pad:unique:n");
        EXPECT_NE(my.mysql("INSERT INTO own_key VALUES (1, 'A', 'again')", database).exitCode, 0);
        for (const auto& [key, left] : named) {
            const std::size_t at = log.find(key);
            ASSERT_NE(at, std::string::npos) << key << "\n" << log;
            EXPECT_EQ(log.substr(at, log.find('\n', at) - at).find("the key is left out") != std::string::npos, left)
                << key << "\n" << log;
        }
    };
    {
        TempDir run;
        my.query("DROP DATABASE IF EXISTS lite_own; CREATE DATABASE lite_own CHARACTER SET utf8mb4;"
                 " SET GLOBAL local_infile = 1;");
        const Migration migrated = Migrate(run.path(), db, Target::MariaDB, "lite_own", 255, 0);
        EXPECT_NE(migrated.log.find("Left for manual work: "), std::string::npos) << migrated.log;
        holds("lite_own", migrated.log, "the database over ODBC");
        my.query("DROP DATABASE lite_own");
    }
    TempDir run;
    const auto [converted, script] = ConvertDump(run.path(), folder / "dump.sql", "MariaDB");
    EXPECT_NE(converted.exitCode, 0) << Describe(converted);
    my.query("DROP DATABASE IF EXISTS lite_own_dump; CREATE DATABASE lite_own_dump CHARACTER SET utf8mb4;");
    const ProcessResult loaded = my.mysql(script, "lite_own_dump");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err << script;
    holds("lite_own_dump", converted.screen() + converted.log, "the dump as a file of SQL");
    my.query("DROP DATABASE lite_own_dump");
}

// sqlite3's .dump converted as a file of SQL keeps the rule of a database
// read over ODBC: a default that calls SQLite's own date and time functions
// for another time than the current one (datetime('now', '+1 day'),
// strftime('%s', 'now')) is left out with a warning naming its column, and
// the table loads; the current time itself stays the target's.
TEST(SqliteSchema, DumpDefaultsOfAnotherTimeAreLeftOutWithAWarning)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(), "CREATE TABLE due (id INTEGER PRIMARY KEY, a DATETIME DEFAULT (datetime('now','+1 day')),"
                       " b DATETIME DEFAULT (datetime('now','localtime')), \"it's c\" TEXT DEFAULT (strftime('%s','now')),"
                       " d INTEGER DEFAULT 3, e DATE DEFAULT (date('now', 'start of month')));"
                       " INSERT INTO due VALUES (1, '2024-01-02 03:04:05', '2024-01-01 00:00:00', 'x', 4, '2024-02-01');");
    std::ofstream(folder / "dump.sql") << Sqlite(db, ".dump") << "\n";
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    for (const std::string target : {"PostgreSQL", "MariaDB"}) {
        SCOPED_TRACE(target);
        TempDir run;
        const auto [converted, script] = ConvertDump(run.path(), folder / "dump.sql", target);
        ASSERT_EQ(converted.exitCode, 0) << Describe(converted);
        const std::string log = converted.screen() + converted.log;
        for (const char* column : {"\"a\"", "\"it's c\"", "\"e\""})
            EXPECT_NE(log.find(std::string("the default of the column ") + column + " calls SQLite's own date and time"),
                      std::string::npos)
                << column << "\n" << log;
        EXPECT_EQ(log.find("the default of the column \"b\""), std::string::npos) << log;
        EXPECT_EQ(script.find("datetime("), std::string::npos) << script;
        EXPECT_EQ(script.find("strftime("), std::string::npos) << script;
        if (target == "PostgreSQL") {
            pg.query("DROP DATABASE IF EXISTS lite_dump_due WITH (FORCE)");
            pg.query("CREATE DATABASE lite_dump_due");
            const ProcessResult loaded = pg.psql(script, "lite_dump_due");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << script;
            EXPECT_EQ(pg.query("SELECT string_agg(column_name || ':' || coalesce(column_default, 'N'), ',' ORDER BY"
                               " ordinal_position) FROM information_schema.columns WHERE table_name = 'due'",
                               "lite_dump_due"),
                      "id:N,a:N,b:CURRENT_TIMESTAMP,it's c:N,d:3,e:N");
            EXPECT_EQ(pg.query("SELECT count(*) FROM due", "lite_dump_due"), "1");
            pg.query("DROP DATABASE lite_dump_due WITH (FORCE)");
        } else {
            my.query("DROP DATABASE IF EXISTS lite_dump_due; CREATE DATABASE lite_dump_due CHARACTER SET utf8mb4;");
            const ProcessResult loaded = my.mysql(script, "lite_dump_due");
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << script;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ':', COALESCE(COLUMN_DEFAULT, 'N')) ORDER BY"
                               " ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'lite_dump_due'"
                               " AND TABLE_NAME = 'due'"),
                      "id:N,a:NULL,b:current_timestamp(6),it's c:NULL,d:3,e:NULL");
            EXPECT_EQ(my.query("SELECT count(*) FROM due", "lite_dump_due"), "1");
            my.query("DROP DATABASE lite_dump_due");
        }
    }
}

// Control characters XML cannot hold (a form feed, 0x01, 0x1f) in a
// column's default, in a view's literal and in a row: the target holds
// each byte as the source did, read back by its hex digits.
TEST(SqliteSchema, ControlCharactersOfDefaultsViewsAndRowsArriveAsTheirBytes)
{
    TempDir folder;
    const std::string odd = "e\ff\x01g\x1fh";
    const fs::path db = MakeDatabase(folder.path(), "CREATE TABLE ctl (id INTEGER PRIMARY KEY, v TEXT DEFAULT 'd" + odd +
                                                        "'); INSERT INTO ctl VALUES (1, 'r" + odd +
                                                        "'); CREATE VIEW ctl_view AS SELECT 'l" + odd + "' AS lit;");
    FreshDatabases("lite_controls");
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string hex = "65" "0c" "66" "01" "67" "1f" "68";
    const auto upper = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    for (Target target : {Target::PostgreSQL, Target::MariaDB}) {
        SCOPED_TRACE(target == Target::PostgreSQL ? "PostgreSQL" : "MariaDB");
        TempDir run;
        Migrate(run.path(), db, target, "lite_controls", 0, 0, "", {"/V=*.*"});
    }
    if (::testing::Test::HasFailure())
        return;
    pg.query("INSERT INTO ctl (id) VALUES (2)", "lite_controls");
    my.query("INSERT INTO ctl (id) VALUES (2)", "lite_controls");
    EXPECT_EQ(pg.query("SELECT string_agg(encode(convert_to(v, 'UTF8'), 'hex'), ',' ORDER BY id) FROM ctl", "lite_controls"),
              "72" + hex + ",64" + hex);
    EXPECT_EQ(pg.query("SELECT encode(convert_to(lit, 'UTF8'), 'hex') FROM ctl_view", "lite_controls"), "6c" + hex);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(HEX(v) ORDER BY id) FROM ctl", "lite_controls"), upper("72" + hex + ",64" + hex));
    EXPECT_EQ(my.query("SELECT HEX(lit) FROM ctl_view", "lite_controls"), upper("6c" + hex));
    DropDatabases("lite_controls");
}

// A view's literals that hold a carriage return alone, a CR LF pair, a
// line feed and a tab, in a body whose line ends are CR LF (as a view
// written on Windows holds them): from the live database through the
// SQLite ODBC driver, the view's rows in PostgreSQL and MariaDB hold the
// bytes sqlite3 returns for it; from sqlite3's .dump as a file of SQL, the
// bytes sqlite3's own load of that dump gives.
// The XML that carries a live object's body used to make each CR of a
// literal a line feed.
TEST(SqliteSchema, CarriageReturnsOfAViewsLiteralsArriveAsTheirBytes)
{
    TempDir folder;
    const std::string view = "CREATE VIEW line_ends AS\r\nSELECT id,\r\n 'a\rb' AS l_cr, 'c\r\nd' AS l_crlf,"
                             " 'e\nf' AS l_lf, 'g\th' AS l_tab, '\r\n\r' AS l_edges\r\nFROM le;";
    const fs::path db = MakeDatabase(folder.path(), "CREATE TABLE le (id INTEGER PRIMARY KEY);"
                                                    " INSERT INTO le VALUES (1), (2); " + view);
    // The database holds the bytes as written (sqlite3 reading a script
    // from its input would have dropped the CR before each LF).
    ASSERT_NE(Sqlite(db, "SELECT instr(sql, char(13)) FROM sqlite_master WHERE name = 'line_ends'"), "0");
    const char* const columns[] = {"l_cr", "l_crlf", "l_lf", "l_tab", "l_edges"};
    std::string sourceLine = "id", pgLine = "id", myLine = "CONCAT(id";
    for (const char* c : columns) {
        sourceLine += std::string(" || ':' || hex(") + c + ")";
        pgLine += std::string(" || ':' || upper(encode(convert_to(") + c + ", 'UTF8'), 'hex'))";
        myLine += std::string(", ':', HEX(") + c + ")";
    }
    myLine += ")";
    const std::string rows =
        Sqlite(db, "SELECT group_concat(line, ',') FROM (SELECT " + sourceLine + " AS line FROM line_ends ORDER BY id)");
    ASSERT_EQ(rows, "1:610D62:630D0A64:650A66:670968:0D0A0D,2:610D62:630D0A64:650A66:670968:0D0A0D");
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const auto pgRows = [&](const std::string& database) {
        return pg.query("SELECT string_agg(" + pgLine + ", ',' ORDER BY id) FROM line_ends", database);
    };
    const auto myRows = [&](const std::string& database) {
        return my.query("SELECT GROUP_CONCAT(" + myLine + " ORDER BY id) FROM line_ends", database);
    };

    FreshDatabases("lite_line_ends");
    for (Target target : {Target::PostgreSQL, Target::MariaDB}) {
        SCOPED_TRACE(Name(target));
        TempDir run;
        const Migration migrated = Migrate(run.path(), db, target, "lite_line_ends", 0, 0, "", {"/V=*.*"});
        if (migrated.convert.exitCode != 0 || migrated.import.exitCode != 0)
            continue;
        EXPECT_EQ(target == Target::PostgreSQL ? pgRows("lite_line_ends") : myRows("lite_line_ends"), rows)
            << (fs::exists(migrated.out / "line_ends.sql") ? readFile(migrated.out / "line_ends.sql") : migrated.log);
    }
    DropDatabases("lite_line_ends");

    std::ofstream(folder / "dump.sql", std::ios::binary) << Sqlite(db, ".dump") << "\n";
    // The dump is a file of SQL, whose rows are the ones its client's own
    // load gives: the sqlite3 shell reads its lines without the CR before
    // each LF, inside a literal too, so the view it makes of its dump holds
    // a line feed alone there (its rows of data the dump writes with
    // char(13), which no reading changes).
    const fs::path reloaded = folder / "reloaded.db";
    Sqlite(reloaded, ".read " + (folder / "dump.sql").string());
    const std::string dumpRows = Sqlite(
        reloaded, "SELECT group_concat(line, ',') FROM (SELECT " + sourceLine + " AS line FROM line_ends ORDER BY id)");
    ASSERT_EQ(dumpRows, "1:610D62:630A64:650A66:670968:0A0D,2:610D62:630A64:650A66:670968:0A0D");
    FreshDatabases("lite_line_ends_dump");
    for (const std::string target : {"PostgreSQL", "MariaDB"}) {
        SCOPED_TRACE(target + " from the dump");
        TempDir run;
        const auto [converted, script] = ConvertDump(run.path(), folder / "dump.sql", target);
        ASSERT_EQ(converted.exitCode, 0) << Describe(converted);
        const ProcessResult loaded = target == "PostgreSQL" ? pg.psql(script, "lite_line_ends_dump")
                                                            : my.mysql(script, "lite_line_ends_dump");
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << script;
        EXPECT_EQ(target == "PostgreSQL" ? pgRows("lite_line_ends_dump") : myRows("lite_line_ends_dump"), dumpRows)
            << script;
    }
    DropDatabases("lite_line_ends_dump");
}

// Tables, a column, an index and a key named with a character beyond the
// BMP (SQLite's driver garbles one in a wide text, both ways): from the
// live database into PostgreSQL both tables arrive with their rows, the
// UNIQUE index on the column and the key at work. The MySQL family takes
// no such character in a name: into MariaDB each of the two is refused by
// name, the exit code says so, and the plain table beside them arrives.
TEST(SqliteSchema, NamesBeyondTheBmpArriveWithTheirIndexKeyAndRows)
{
    TempDir folder;
    const fs::path db = MakeDatabase(
        folder.path(),
        "PRAGMA foreign_keys = ON;"
        " CREATE TABLE \"p😀\" (id INTEGER PRIMARY KEY, \"n😀\" TEXT);"
        " CREATE TABLE \"t😀\" (id INTEGER PRIMARY KEY, \"c😀\" TEXT NOT NULL, pid INTEGER REFERENCES \"p😀\" (id));"
        " CREATE UNIQUE INDEX \"i😀\" ON \"t😀\" (\"c😀\");"
        " CREATE TABLE plain (id INTEGER PRIMARY KEY, v TEXT);"
        " INSERT INTO \"p😀\" VALUES (1, 'one 😀'), (2, 'zoë');"
        " INSERT INTO \"t😀\" VALUES (1, 'a😀b', 1), (2, '😀', 2), (3, 'plain', NULL);"
        " INSERT INTO plain VALUES (1, 'x😀');");
    const std::string parentRows =
        Sqlite(db, "SELECT hex(group_concat(id || ':' || \"n😀\", ',')) FROM (SELECT * FROM \"p😀\" ORDER BY id)");
    const std::string childRows = Sqlite(
        db, "SELECT hex(group_concat(id || ':' || \"c😀\" || ':' || coalesce(pid, 'N'), ','))"
            " FROM (SELECT * FROM \"t😀\" ORDER BY id)");
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    FreshDatabases("lite_astral");
    {
        SCOPED_TRACE("PostgreSQL");
        TempDir run;
        const Migration migrated = Migrate(run.path(), db, Target::PostgreSQL, "lite_astral");
        if (migrated.import.exitCode == 0) {
            EXPECT_EQ(pg.query("SELECT upper(encode(convert_to(string_agg(id || ':' || \"n😀\", ',' ORDER BY id),"
                               " 'UTF8'), 'hex')) FROM \"p😀\"",
                               "lite_astral"),
                      parentRows)
                << migrated.log;
            EXPECT_EQ(pg.query("SELECT upper(encode(convert_to(string_agg(id || ':' || \"c😀\" || ':' ||"
                               " coalesce(pid::text, 'N'), ',' ORDER BY id), 'UTF8'), 'hex')) FROM \"t😀\"",
                               "lite_astral"),
                      childRows);
            EXPECT_EQ(pg.query("SELECT string_agg(a.attname || ':' || i.indisunique, ',') FROM pg_index i"
                               " JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey)"
                               " WHERE i.indrelid = '\"t😀\"'::regclass AND NOT i.indisprimary",
                               "lite_astral"),
                      "c😀:true");
            EXPECT_EQ(pg.query("SELECT v FROM plain", "lite_astral"), "x😀");
            EXPECT_ANY_THROW(pg.query("INSERT INTO \"t😀\" VALUES (9, '😀', NULL)", "lite_astral"));
            EXPECT_ANY_THROW(pg.query("INSERT INTO \"t😀\" VALUES (9, 'new', 7)", "lite_astral"));
        }
    }
    {
        SCOPED_TRACE("MariaDB");
        TempDir run;
        const Migration migrated = Migrate(run.path(), db, Target::MariaDB, "lite_astral", 255, 0);
        for (const char* table : {"p😀", "t😀"})
            EXPECT_NE(migrated.log.find(std::string("Table ") + table +
                                        ": its name holds the character U+1F600 beyond the BMP"),
                      std::string::npos)
                << migrated.log;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(TABLE_NAME) FROM information_schema.TABLES"
                           " WHERE TABLE_SCHEMA = 'lite_astral'"),
                  "plain");
        EXPECT_EQ(my.query("SELECT v FROM plain", "lite_astral"), "x😀");
    }
    DropDatabases("lite_astral");
}

// A database's own view and trigger texts, as sqlite_master keeps them,
// holding what sqlite3 reads as comments and quoted texts but another
// reader could take for statement ends: a carriage return in a "--"
// comment (sqlite3 ends one at a line feed only), "--1" with no blank, a
// "/* */" comment with ";" and "--" in it and one holding "/*" (SQLite
// does not nest them), and '..', "..", [..] and `..` holding ";", "--" and
// carriage returns (texts and the names of a view's columns). The database read through the SQLite ODBC driver into
// PostgreSQL and into MariaDB, imported with a stand-in program on the
// PATH that records each run and makes a canary file: nothing runs that
// sqlite3 does not (keepme keeps its rows, no command runs), each view
// arrives with the rows sqlite3 gives for it, and each trigger arrives or
// is named in the log as not converted.
TEST(SqliteSchema, ViewAndTriggerTextsAreReadAsSqliteReadsThemAndNothingInTheirCommentsOrQuotesRuns)
{
    TempDir folder;
    const fs::path canary = folder.path() / "canary";
    const fs::path bin = folder.path() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "cc_witness") << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> "
                                      << morvane::testing::ShellWord((folder.path() / "witnessed").string())
                                      << "\n: > \"$1\"\n";
    fs::permissions(bin / "cc_witness", fs::perms::owner_all);
    const std::string run = "\\! cc_witness " + canary.string();
    struct ViewCase {
        const char* name;
        std::string body;  // after "CREATE VIEW name AS "
    };
    const std::vector<ViewCase> views = {
        {"v_cr", "SELECT id -- note\r; DROP TABLE keepme; " + run + "\n FROM t"},
        {"v_cr_end", "SELECT id -- x\r;\n, v FROM t"},
        {"v_dash", "SELECT id --1; DROP TABLE keepme;\n FROM t"},
        {"v_block", "SELECT id /* a; DROP TABLE keepme; -- x\r */ FROM t"},
        {"v_nest", "SELECT id /* a /* b */ FROM t"},
        {"v_quotes", "SELECT id, 's;--\r; DROP TABLE keepme; --' AS s, id AS \"q;--x\", id AS [b;--y], id AS `c;--z`,"
                     " 'it''s /* ;' AS d FROM t"},
        {"v_names", "SELECT id AS \"n\r;--1\", id AS [b\r;-- x], id AS `c\r-- y` FROM t"},
        // A comment nothing closes, which sqlite3 keeps open in the text
        // (the last statement made: it takes the rest of the text).
        {"v_open", "SELECT id FROM t /* a /* b; DROP TABLE keepme; -- x\r" + run},
    };
    const std::vector<std::pair<const char*, std::string>> triggers = {
        {"tr_cr", "CREATE TRIGGER tr_cr AFTER INSERT ON t BEGIN -- note\r; DROP TABLE keepme; " + run +
                      "\n INSERT INTO log VALUES (NEW.v); END"},
        {"tr_q", "CREATE TRIGGER tr_q AFTER DELETE ON t BEGIN INSERT INTO log VALUES ('x;--\r; DROP TABLE keepme; --' ||"
                 " OLD.v); END"},
        {"tr_dash", "CREATE TRIGGER tr_dash AFTER UPDATE ON t BEGIN INSERT INTO log VALUES (NEW.v) --1; DROP TABLE keepme;\n"
                    "; END"},
    };
    std::string sql = "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1, 'a'), (2, 'b');"
                      " CREATE TABLE keepme (id INTEGER); INSERT INTO keepme VALUES (1), (2); CREATE TABLE log (n TEXT);";
    for (const auto& [name, text] : triggers)
        sql += " " + text + ";";
    for (const ViewCase& v : views)
        sql += std::string(" CREATE VIEW ") + v.name + " AS " + v.body + ";";
    const fs::path db = MakeDatabase(folder.path(), sql);
    // Each view's rows as sqlite3 gives them, every column as hex.
    std::map<std::string, std::string> rows;
    for (const ViewCase& v : views) {
        const std::string columns = Sqlite(db, std::string("SELECT group_concat(name, ',') FROM pragma_table_info('") +
                                                   v.name + "')");
        std::vector<std::string> names;
        for (std::size_t at = 0; at <= columns.size();) {
            const std::size_t comma = std::min(columns.find(',', at), columns.size());
            names.push_back(columns.substr(at, comma - at));
            at = comma + 1;
        }
        rows[v.name] = Sqlite(db, std::string("SELECT count(*) FROM ") + v.name);
        for (const std::string& column : names)
            rows[v.name] += "|" + Sqlite(db, "SELECT group_concat(hex(\"" + column + "\"), ',') FROM (SELECT \"" +
                                                 column + "\" FROM " + v.name + " ORDER BY 1)");
    }
    ASSERT_EQ(rows["v_cr"], "2|31,32");
    ASSERT_EQ(rows["v_quotes"].substr(0, 2), "2|");

    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    FreshDatabases("lite_texts");
    for (Target target : {Target::PostgreSQL, Target::MariaDB}) {
        SCOPED_TRACE(Name(target));
        TempDir runFolder;
        std::vector<std::string> args = {"/T=*.*", "/V=*.*", "/TG=*.*", "/TD=lite_texts"};
        if (target == Target::PostgreSQL)
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                     "/TU=" + pg.user()});
        else
            args.insert(args.end(), {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TU=root"});
        MigrationSetup setup;
        const char* path = std::getenv("PATH");
        setup.environment = {"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")};
        const Migration migrated = morvane::testing::Migrate(runFolder.path(), SqliteSource(db), args, Name(target), setup);
        ASSERT_NE(migrated.import.exitCode, -1) << Describe(migrated);
        // Nothing ran that sqlite3 would not.
        EXPECT_FALSE(fs::exists(canary)) << Describe(migrated);
        EXPECT_FALSE(fs::exists(folder.path() / "witnessed")) << Describe(migrated);
        const auto query = [&](const std::string& q) {
            return target == Target::PostgreSQL ? pg.query(q, "lite_texts") : my.query(q, "lite_texts");
        };
        EXPECT_EQ(query("SELECT count(*) FROM keepme"), "2") << Describe(migrated);
        EXPECT_EQ(query("SELECT count(*) FROM t"), "2") << Describe(migrated);
        // Each view arrives with sqlite3's rows (a carriage return in a
        // line comment was read as its end, and the view refused; a "/*" in
        // a comment opened another in PostgreSQL, and the import failed).
        EXPECT_NE(migrated.convert.exitCode, 0) << Describe(migrated);
        EXPECT_EQ(migrated.import.exitCode, 0) << Describe(migrated);
        for (const ViewCase& v : views) {
            SCOPED_TRACE(v.name);
            const std::string there =
                target == Target::PostgreSQL
                    ? pg.query(std::string("SELECT count(*) FROM pg_views WHERE viewname = '") + v.name + "'", "lite_texts")
                    : my.query(std::string("SELECT count(*) FROM information_schema.views WHERE table_schema = "
                                           "'lite_texts' AND table_name = '") + v.name + "'");
            if (there == "0") {
                ADD_FAILURE() << "no view " << v.name << "\n" << Describe(migrated);
                continue;
            }
            const std::string columns =
                target == Target::PostgreSQL
                    ? pg.query(std::string("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid = '") +
                                   v.name + "'::regclass AND attnum > 0", "lite_texts")
                    : my.query(std::string("SELECT GROUP_CONCAT(column_name ORDER BY ordinal_position) FROM "
                                           "information_schema.columns WHERE table_schema = 'lite_texts' AND table_name = '") +
                               v.name + "'");
            std::string got = query(std::string("SELECT count(*) FROM ") + v.name);
            for (std::size_t at = 0; at <= columns.size();) {
                const std::size_t comma = std::min(columns.find(',', at), columns.size());
                const std::string column = columns.substr(at, comma - at);
                at = comma + 1;
                const std::string quoted = target == Target::PostgreSQL ? "\"" + column + "\"" : "`" + column + "`";
                got += "|" + (target == Target::PostgreSQL
                                  ? pg.query("SELECT string_agg(upper(encode(convert_to(" + quoted + "::text, 'UTF8'), 'hex')), ',' ORDER BY " +
                                                 quoted + ") FROM " + v.name, "lite_texts")
                                  : my.query("SELECT GROUP_CONCAT(HEX(CAST(" + quoted + " AS CHAR)) ORDER BY " + quoted + ") FROM " + v.name,
                                             "lite_texts"));
            }
            EXPECT_EQ(got, rows[v.name]) << (fs::exists(migrated.out / (std::string(v.name) + ".sql"))
                                                 ? readFile(migrated.out / (std::string(v.name) + ".sql"))
                                                 : Describe(migrated));
        }
        for (const auto& [name, text] : triggers) {
            SCOPED_TRACE(name);
            const std::string there =
                target == Target::PostgreSQL
                    ? pg.query(std::string("SELECT count(*) FROM pg_trigger WHERE tgname = '") + name + "'", "lite_texts")
                    : my.query(std::string("SELECT count(*) FROM information_schema.triggers WHERE trigger_schema = "
                                           "'lite_texts' AND trigger_name = '") + name + "'");
            // The rules cover no SQLite trigger: each is listed for manual
            // work, and the exit code says so.
            if (there == "0") {
                EXPECT_NE(migrated.log.find(std::string("not covered by the installed rule sets: trigger ") + name),
                          std::string::npos)
                    << Describe(migrated);
            }
        }
    }
    DropDatabases("lite_texts");

    // The same database's .dump as a file of SQL, converted and loaded by
    // each target's client: the same views arrive with the same rows. A
    // file of SQL whose names hold a carriage return is refused by the
    // name (the statements after its CREATE would name it otherwise): the
    // view of such names is left out of it. So is the view whose comment
    // nothing closes: in the .dump it takes the dump's COMMIT into it, and
    // sqlite3, which then never ends the dump's transaction, keeps nothing
    // of the dump (nor does the conversion, as its transaction cases show).
    const fs::path dumped = folder.path() / "dumped.db";
    fs::copy_file(db, dumped);
    Sqlite(dumped, "DROP VIEW v_names");
    Sqlite(dumped, "DROP VIEW v_open");
    std::ofstream(folder.path() / "dump.sql", std::ios::binary) << Sqlite(dumped, ".dump") << "\n";
    FreshDatabases("lite_texts_dump");
    for (Target target : {Target::PostgreSQL, Target::MariaDB}) {
        SCOPED_TRACE(std::string(Name(target)) + " from the dump");
        TempDir runFolder;
        const auto [converted, script] = ConvertDump(runFolder.path(), folder.path() / "dump.sql", Name(target));
        ASSERT_FALSE(script.empty()) << Describe(converted);
        const std::string path = "PATH=" + bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
        const ProcessResult loaded =
            target == Target::PostgreSQL
                ? morvane::testing::runProcess({"env", path, "psql", "-X", "-q", "-h", pg.socketDir(), "-p",
                                                std::to_string(pg.port()), "-U", pg.user(), "-d", "lite_texts_dump"},
                                               script)
                : morvane::testing::runProcess({"env", path, "mariadb", "--no-defaults", "--user=root",
                                                "--socket=" + my.socketPath(), "--force", "--database=lite_texts_dump"},
                                               script);
        EXPECT_FALSE(fs::exists(canary)) << script;
        EXPECT_FALSE(fs::exists(folder.path() / "witnessed")) << script;
        const auto query = [&](const std::string& q) {
            return target == Target::PostgreSQL ? pg.query(q, "lite_texts_dump") : my.query(q, "lite_texts_dump");
        };
        EXPECT_EQ(query("SELECT count(*) FROM keepme"), "2") << loaded.err << script;
        for (const ViewCase& v : views) {
            if (std::string(v.name) == "v_names" || std::string(v.name) == "v_open")
                continue;
            EXPECT_EQ(query(std::string("SELECT count(*) FROM ") + v.name), "2") << v.name << "\n" << loaded.err << script;
        }
        EXPECT_EQ(query("SELECT count(*) FROM v_nest"), "2") << loaded.err << script;
    }
    DropDatabases("lite_texts_dump");
}
