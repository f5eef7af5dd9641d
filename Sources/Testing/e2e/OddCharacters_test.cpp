// Names and values with characters at the edges of what the run carries,
// moved as a user moves them: bin/Morvane from a live MariaDB into
// PostgreSQL, from a live PostgreSQL into MariaDB, and a file of SQL in
// SQLite's dialect into PostgreSQL, each time with bin/VQImLA running the
// general script into a throwaway server.
//
// A zero-width space, a no-break space and a full-width comma are letters
// of a name, a value, a default, a comment or a view's literal, never a
// blank or a comma; a name that is a LIKE pattern (a_b, p%q) reads its own
// columns and indexes, not those of the table it matches (aXb, pXXq); from
// a live source a name with a C0 control character (a carriage return
// among them) fails alone and by name while the others arrive, and the
// exit code says so, while a file of SQL carries such a name as written;
// a file of SQL that names a table with a line break or a carriage return
// fails whole and by the name; two MariaDB tables whose names
// become one in PostgreSQL (a name of 64 characters, cut with its hash, and
// a table that already bears the cut name) never share one table: the
// second is refused by name. A PostgreSQL schema and table whose names
// end in a blank keep it into PostgreSQL and fail by name into MariaDB.
// Every arriving table's rows are compared by digest.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::BackQuoted;
using morvane::testing::Describe;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::MyLiteral;
using morvane::testing::PgServer;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

const std::string kZwsp = "\xE2\x80\x8B";
const std::string kNbsp = "\xC2\xA0";
const std::string kWideComma = "\xEF\xBC\x8C";
const std::string kAstral = "\xF0\x9F\x98\x80";
// What the formatting took for a blank or a comma.
const std::string kLookAlikes = kZwsp + kNbsp + kWideComma;

enum Way : unsigned { kFromMariaDb = 1, kFromPostgreSql = 2, kFromScript = 4, kEveryWay = 7 };

struct OddName {
    const char* label;
    std::string name;
    unsigned ways = kEveryWay;
    bool fails = false;    // from a live source: fails by name, the run goes on
    bool sibling = false;  // has a column and an index more, which a pattern of another name matches
};

// MariaDB takes no trailing blank and no character beyond the BMP in a
// name: those come from the file of SQL only.
const std::vector<OddName>& Names()
{
    static const std::vector<OddName> names = {
        {"plain", "plain"},
        {"zero-width space", "zw" + kZwsp + "sp"},
        {"no-break space", "no" + kNbsp + "break"},
        {"full-width comma", "full" + kWideComma + "comma"},
        {"underscore", "a_b"},
        {"what a_b matches", "aXb", kEveryWay, false, true},
        {"percent", "p%q"},
        {"what p%q matches", "pXXq", kEveryWay, false, true},
        {"trailing blanks", "trailing  ", kFromScript},
        {"astral character", "astral" + kAstral, kFromScript},
        {"start of heading", "c\x01x", kEveryWay, true},
        {"escape", "e\x1bx", kEveryWay, true},
        {"vertical tab", "v\x0bx", kEveryWay, true},
        {"unit separator", "u\x1fx", kEveryWay, true},
        {"carriage return", "carriage\rreturn", kFromMariaDb | kFromPostgreSql, true},
    };
    return names;
}

// Row 1 is plain, row 2 holds every odd character.
std::string Value(std::size_t table, int row)
{
    std::string v = "T" + std::to_string(table) + ":" + std::to_string(row);
    if (row == 2)
        v += " it's \\ " + kLookAlikes + kAstral + "\x01\x1b\x0b\x1f";
    return v;
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
        hex += std::string(1, digits[c >> 4]) + digits[c & 15];
    return hex;
}

std::string Unhex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string Md5(const std::string& text)
{
    return PgServer::instance().query("SELECT md5(decode(" + Literal(Hex(text)) + ", 'hex'))");
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

// The name as the converter's log shows it.
std::string Shown(const std::string& name)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : name)
        out += c == '\r'  ? std::string("\\r")
               : c < 0x20 ? std::string("\\x") + digits[c >> 4] + digits[c & 15]
                          : std::string(1, static_cast<char>(c));
    return out;
}

bool Takes(const OddName& n, Way way) { return (n.ways & way) != 0; }

// The source's statements, in one dialect: each table (id, v) with an index
// on v and two rows, the siblings with a column and an index more; the
// table props with a default, and its view with a literal (the comment is
// the caller's).
struct Dialect {
    std::string (*name)(const std::string&);
    std::string (*literal)(const std::string&);
    const char* text;  // the type of v
};

std::string SourceScript(Way way, const Dialect& d)
{
    std::string sql;
    for (std::size_t i = 0; i < Names().size(); ++i) {
        const OddName& n = Names()[i];
        if (!Takes(n, way))
            continue;
        const std::string table = d.name(n.name);
        sql += "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, v " + d.text + (n.sibling ? ", extra INTEGER" : "") +
               ");\n";
        sql += "CREATE INDEX " + d.name("i" + std::to_string(i)) + " ON " + table + " (v);\n";
        if (n.sibling)
            sql += "CREATE INDEX " + d.name("x" + std::to_string(i)) + " ON " + table + " (extra);\n";
        sql += "INSERT INTO " + table + " (id, v) VALUES (1, " + d.literal(Value(i, 1)) + ");\n";
        sql += "INSERT INTO " + table + " (id, v) VALUES (2, " + d.literal(Value(i, 2)) + ");\n";
    }
    sql += std::string("CREATE TABLE props (id INTEGER PRIMARY KEY, v ") + d.text + " DEFAULT " +
           d.literal("d" + kLookAlikes) + ");\n";
    sql += "INSERT INTO props (id) VALUES (1);\n";
    sql += "CREATE VIEW props_view AS SELECT id, " + d.literal("l" + kLookAlikes) + " AS lit FROM props;\n";
    return sql;
}

// A target table as found: its columns, its indexes other than the
// primary key, its rows as "id:md5(v)".
struct Found {
    std::string columns;
    std::string indexes;
    std::vector<std::string> rows;
};

std::map<std::string, Found> PgTables(const std::string& database, const std::string& schema)
{
    PgServer& pg = PgServer::instance();
    std::map<std::string, Found> out;
    for (const std::string& hex :
         Lines(pg.query("SELECT encode(convert_to(c.relname, 'UTF8'), 'hex') FROM pg_class c JOIN pg_namespace n"
                        " ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND n.nspname = " + Literal(schema),
                        database))) {
        const std::string name = Unhex(hex);
        const std::string regclass = Literal(Quoted(schema) + "." + Quoted(name)) + "::regclass";
        Found f;
        f.columns = pg.query("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid = " +
                                 regclass + " AND attnum > 0 AND NOT attisdropped",
                             database);
        f.indexes = pg.query("SELECT count(*) FROM pg_index WHERE indrelid = " + regclass + " AND NOT indisprimary",
                             database);
        f.rows = Lines(pg.query("SELECT id || ':' || md5(convert_to(v, 'UTF8')) FROM " + Quoted(schema) + "." +
                                    Quoted(name) + " ORDER BY id",
                                database));
        out[name] = f;
    }
    return out;
}

std::map<std::string, Found> MyTables(const std::string& database)
{
    MariaDbServer& my = MariaDbServer::instance();
    std::map<std::string, Found> out;
    for (const std::string& hex : Lines(my.query("SELECT HEX(TABLE_NAME) FROM information_schema.TABLES WHERE"
                                                 " TABLE_TYPE = 'BASE TABLE' AND TABLE_SCHEMA = " +
                                                 MyLiteral(database)))) {
        const std::string name = Unhex(hex);
        const std::string where = " WHERE TABLE_SCHEMA = " + MyLiteral(database) + " AND TABLE_NAME = " + MyLiteral(name);
        Found f;
        f.columns = my.query("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION SEPARATOR ',') FROM"
                             " information_schema.COLUMNS" + where);
        f.indexes = my.query("SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS" + where +
                             " AND INDEX_NAME <> 'PRIMARY'");
        f.rows = Lines(my.query("SELECT CONCAT(id, ':', MD5(v)) FROM " + BackQuoted(database) + "." + BackQuoted(name) +
                                " ORDER BY id"));
        out[name] = f;
    }
    return out;
}

// Every name of the way arrives with its own columns, indexes and rows,
// or fails by name; nothing else is in the target.
void ExpectTables(Way way, const std::map<std::string, Found>& tables, const Migration& run,
                  const std::vector<std::string>& others)
{
    const std::string describe = Describe(run.convert) + "\nlog:\n" + run.log + "\nimport:\n" + Describe(run.import);
    std::size_t expected = others.size();
    for (std::size_t i = 0; i < Names().size(); ++i) {
        const OddName& n = Names()[i];
        if (!Takes(n, way))
            continue;
        SCOPED_TRACE(n.label);
        const auto found = tables.find(n.name);
        // A file of SQL carries a control character of a name in its
        // statements, which the target takes as written.
        if (n.fails && way != kFromScript) {
            EXPECT_EQ(found, tables.end()) << describe;
            EXPECT_NE(run.log.find(Shown(n.name) + ": its name holds the control character"), std::string::npos)
                << run.log;
            continue;
        }
        ++expected;
        ASSERT_NE(found, tables.end()) << Shown(n.name) << " is not in the target\n" << describe;
        EXPECT_EQ(found->second.columns, n.sibling ? "id,v,extra" : "id,v");
        EXPECT_EQ(found->second.indexes, n.sibling ? "2" : "1");
        EXPECT_EQ(found->second.rows, (std::vector<std::string>{"1:" + Md5(Value(i, 1)), "2:" + Md5(Value(i, 2))}));
    }
    for (const std::string& other : others)
        EXPECT_NE(tables.find(other), tables.end()) << Shown(other) << "\n" << describe;
    EXPECT_EQ(tables.size(), expected) << describe;
    // The failed names make the conversion's exit code a failure; what
    // was written loads whole, and a files run's import ends naming the
    // file it refused whole.
    EXPECT_NE(run.convert.exitCode, 0) << describe;
    EXPECT_EQ(run.import.exitCode, way == kFromScript ? 1 : 0) << describe;
}

} // namespace

TEST(OddCharacters, MariaDbIntoPostgreSql)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS oc_source; CREATE DATABASE oc_source CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query(SourceScript(kFromMariaDb, {BackQuoted, MyLiteral, "VARCHAR(80)"}) +
                 "ALTER TABLE props COMMENT = " + MyLiteral("c" + kLookAlikes) + ";",
             "oc_source");
    // A name of 64 characters, which PostgreSQL gets cut with its hash, and
    // a table that bears the cut name already.
    const std::string longName = std::string(60, 'k') + "_one";
    const std::string cut = longName.substr(0, 54) + "_" + pg.query("SELECT left(md5(" + Literal(longName) + "), 8)");
    my.query("CREATE TABLE " + BackQuoted(longName) + " (id INT PRIMARY KEY, v VARCHAR(80));"
             " INSERT INTO " + BackQuoted(longName) + " VALUES (1, 'long'); CREATE TABLE " + BackQuoted(cut) +
                 " (id INT PRIMARY KEY, v VARCHAR(80)); INSERT INTO " + BackQuoted(cut) + " VALUES (1, 'cut');",
             "oc_source");

    pg.query("DROP DATABASE IF EXISTS oc_pg WITH (FORCE)");
    pg.query("CREATE DATABASE oc_pg");
    pg.query("CREATE SCHEMA oc_source", "oc_pg");
    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::MariaDbSource("oc_source"),
        {"/U=root", "/T=oc_source.*", "/V=oc_source.*", "/TARGET=PostgreSQL", "/TVER=15",
         "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=oc_pg", "/TU=" + pg.user(), "/NSTOP"},
        "PostgreSQL");
    std::map<std::string, Found> tables = PgTables("oc_pg", "oc_source");

    // One of the two long names arrives under the cut name with its own
    // row; the other is refused, naming both.
    const auto placed = tables.find(cut);
    ASSERT_NE(placed, tables.end()) << run.log;
    EXPECT_TRUE(placed->second.rows == std::vector<std::string>{"1:" + Md5("long")} ||
                placed->second.rows == std::vector<std::string>{"1:" + Md5("cut")})
        << placed->second.rows.size();
    const std::size_t refused = run.log.find("two objects would become one");
    ASSERT_NE(refused, std::string::npos) << run.log;
    const std::string line = run.log.substr(run.log.rfind('\n', refused), refused - run.log.rfind('\n', refused));
    EXPECT_NE(line.find(longName), std::string::npos) << line;
    EXPECT_NE(line.find(cut), std::string::npos) << line;
    EXPECT_EQ(tables.count(longName), 0u);

    ExpectTables(kFromMariaDb, tables, run, {"props", cut});
    EXPECT_EQ(pg.query("SELECT pg_get_expr(adbin, adrelid) FROM pg_attrdef WHERE adrelid = 'oc_source.props'::regclass",
                       "oc_pg")
                  .find("'d" + kLookAlikes + "'"),
              0u);
    EXPECT_EQ(pg.query("SELECT obj_description('oc_source.props'::regclass, 'pg_class')", "oc_pg"), "c" + kLookAlikes);
    EXPECT_EQ(pg.query("SELECT lit FROM oc_source.props_view", "oc_pg"), "l" + kLookAlikes);

    my.query("DROP DATABASE oc_source");
    pg.query("DROP DATABASE oc_pg WITH (FORCE)");
}

TEST(OddCharacters, PostgreSqlIntoMariaDb)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS oc_src WITH (FORCE)");
    pg.query("CREATE DATABASE oc_src");
    pg.query("CREATE SCHEMA oc_source; SET search_path = oc_source; " +
                 SourceScript(kFromPostgreSql, {Quoted, Literal, "VARCHAR(80)"}) +
                 "COMMENT ON TABLE props IS " + Literal("c" + kLookAlikes) + ";",
             "oc_src");
    my.query("DROP DATABASE IF EXISTS oc_source; CREATE DATABASE oc_source CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::PgSource("oc_src"),
        {"/U=" + pg.user(), "/T=oc_source.*", "/V=oc_source.*", "/TARGET=MariaDB",
         "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=oc_source", "/TU=root", "/NSTOP"},
        "MariaDB");
    ExpectTables(kFromPostgreSql, MyTables("oc_source"), run, {"props"});
    // MariaDB's HEX() writes upper-case digits.
    const auto hex = [](const std::string& text) {
        std::string upper = Hex(text);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    };
    EXPECT_EQ(my.query("SELECT HEX(COLUMN_DEFAULT) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'oc_source'"
                       " AND TABLE_NAME = 'props' AND COLUMN_NAME = 'v'"),
              hex("'d" + kLookAlikes + "'"));
    EXPECT_EQ(my.query("SELECT HEX(TABLE_COMMENT) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'oc_source'"
                       " AND TABLE_NAME = 'props'"),
              hex("c" + kLookAlikes));
    EXPECT_EQ(my.query("SELECT HEX(lit) FROM oc_source.props_view"), hex("l" + kLookAlikes));
    pg.query("DROP DATABASE oc_src WITH (FORCE)");
    my.query("DROP DATABASE oc_source");
}

// A second script beside the first names a table with a line break and
// one with a carriage return: its statements after the CREATE would name
// the table cut at the break (another table), so it fails whole, naming the
// name, and the first script arrives.
TEST(OddCharacters, FilesOfSqlIntoPostgreSql)
{
    PgServer& pg = PgServer::instance();
    TempDir work;
    fs::create_directories(work.path() / "in");
    const fs::path script = work.path() / "in" / "odd.sql";
    std::ofstream(script, std::ios::binary) << SourceScript(kFromScript, {Quoted, Literal, "TEXT"});
    std::ofstream(work.path() / "in" / "breaks.sql", std::ios::binary)
        << "CREATE TABLE beside_breaks (id INTEGER PRIMARY KEY);\nINSERT INTO beside_breaks VALUES (1);\n"
           "CREATE TABLE \"line\nbreak\" (id INTEGER PRIMARY KEY);\nINSERT INTO \"line\nbreak\" VALUES (1);\n"
           "CREATE TABLE \"carriage\rreturn\" (id INTEGER PRIMARY KEY);\nINSERT INTO \"carriage\rreturn\" VALUES (1);\n";
    // The script's own dialect takes them as written.
    for (const char* file : {"odd.sql", "breaks.sql"}) {
        const auto made = morvane::testing::runProcess(
            {"sqlite3", "-bail", (work.path() / "odd.db").string(), ".read " + (work.path() / "in" / file).string()});
        ASSERT_EQ(made.exitCode, 0) << file << made.err;
    }

    pg.query("DROP DATABASE IF EXISTS oc_file WITH (FORCE)");
    pg.query("CREATE DATABASE oc_file");
    const fs::path folder = work.path() / "run";
    const fs::path out = morvane::testing::MakeRunFolder(folder, "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
    Migration run;
    run.convert = morvane::testing::RunIn(folder, "Morvane",
                                          {"/SOURCE=SQLite", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1",
                                           "/TD=oc_file", "/TU=" + pg.user(), "/F=" + (work.path() / "in").string() + "/*.sql",
                                           "/DIR=" + out.string() + "/"});
    run.log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << Describe(run.convert) << run.log;
    run.import = morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
    ExpectTables(kFromScript, PgTables("oc_file", "public"), run, {"props"});
    EXPECT_NE(run.log.find("breaks.sql names \"line\\nbreak\", which holds a line break"), std::string::npos) << run.log;
    EXPECT_EQ(pg.query("SELECT pg_get_expr(adbin, adrelid) FROM pg_attrdef WHERE adrelid = 'props'::regclass", "oc_file")
                  .find("'d" + kLookAlikes + "'"),
              0u);
    EXPECT_EQ(pg.query("SELECT lit FROM props_view", "oc_file"), "l" + kLookAlikes);
    pg.query("DROP DATABASE oc_file WITH (FORCE)");
}

// A PostgreSQL schema and a table whose names end in a blank, with a table
// of a plain name beside it; each table has a default, a comment, an
// index, a view over it and two rows. PostgreSQL holds every name: all arrive under their exact
// names. MariaDB takes no table or view name ending in a blank: those fail
// by name and the exit code says so, while the plain table and its view
// arrive in the database the run names.
TEST(OddCharacters, PostgreSqlSchemaEndingInABlank)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string schema = "trail ";
    // Each table with its index and its view.
    const std::vector<std::vector<std::string>> objects = {{"tt ", "ti ", "tv "}, {"kept", "ki", "kv"}};
    std::string sql = "CREATE SCHEMA " + Quoted(schema) + ";";
    for (const std::vector<std::string>& o : objects) {
        const std::string table = Quoted(schema) + "." + Quoted(o[0]);
        sql += "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, v VARCHAR(80) DEFAULT 'dv'); COMMENT ON TABLE " +
               table + " IS 'ct'; CREATE INDEX " + Quoted(o[1]) +
               " ON " + table + " (v); INSERT INTO " + table + " VALUES (1, " + Literal(Value(0, 1)) + "), (2, " +
               Literal(Value(0, 2)) + "); CREATE VIEW " + Quoted(schema) + "." + Quoted(o[2]) +
               " AS SELECT id, v FROM " + table + ";";
    }
    pg.query("DROP DATABASE IF EXISTS oc_trail WITH (FORCE)");
    pg.query("CREATE DATABASE oc_trail");
    pg.query(sql, "oc_trail");
    const std::vector<std::string> rows = {"1:" + Md5(Value(0, 1)), "2:" + Md5(Value(0, 2))};
    const auto describe = [](const Migration& run) {
        return Describe(run.convert) + "\nlog:\n" + run.log + "\nimport:\n" + Describe(run.import);
    };

    {
        SCOPED_TRACE("into PostgreSQL");
        pg.query("DROP DATABASE IF EXISTS oc_trail_pg WITH (FORCE)");
        pg.query("CREATE DATABASE oc_trail_pg");
        pg.query("CREATE SCHEMA " + Quoted(schema), "oc_trail_pg");
        TempDir work;
        const Migration run = morvane::testing::Migrate(
            work.path(), morvane::testing::PgSource("oc_trail"),
            {"/U=" + pg.user(), "/T=" + schema + ".*", "/V=" + schema + ".*", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=oc_trail_pg", "/TU=" + pg.user(), "/NSTOP"},
            "PostgreSQL");
        const std::map<std::string, Found> tables = PgTables("oc_trail_pg", schema);
        EXPECT_EQ(tables.size(), objects.size()) << describe(run);
        for (const std::vector<std::string>& o : objects) {
            SCOPED_TRACE(o[0]);
            const auto found = tables.find(o[0]);
            ASSERT_NE(found, tables.end()) << describe(run);
            EXPECT_EQ(found->second.columns, "id,v");
            EXPECT_EQ(found->second.rows, rows);
            const std::string regclass = Literal(Quoted(schema) + "." + Quoted(o[0])) + "::regclass";
            EXPECT_EQ(pg.query("SELECT pg_get_expr(adbin, adrelid) FROM pg_attrdef WHERE adrelid = " + regclass,
                               "oc_trail_pg")
                          .find("'dv'"),
                      0u);
            EXPECT_EQ(pg.query("SELECT obj_description(" + regclass + ", 'pg_class')", "oc_trail_pg"), "ct");
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_indexes WHERE schemaname = " + Literal(schema) +
                                   " AND tablename = " + Literal(o[0]) + " AND indexname = " + Literal(o[1]),
                               "oc_trail_pg"),
                      "1");
            EXPECT_EQ(Lines(pg.query("SELECT id || ':' || md5(convert_to(v, 'UTF8')) FROM " + Quoted(schema) + "." +
                                         Quoted(o[2]) + " ORDER BY id",
                                     "oc_trail_pg")),
                      rows)
                << describe(run);
        }
        EXPECT_EQ(run.convert.exitCode, 0) << describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << describe(run);
        pg.query("DROP DATABASE oc_trail_pg WITH (FORCE)");
    }
    {
        SCOPED_TRACE("into MariaDB");
        my.query("DROP DATABASE IF EXISTS oc_trail; CREATE DATABASE oc_trail CHARACTER SET utf8mb4;"
                 " SET GLOBAL local_infile = 1;");
        TempDir work;
        const Migration run = morvane::testing::Migrate(
            work.path(), morvane::testing::PgSource("oc_trail"),
            {"/U=" + pg.user(), "/T=" + schema + ".*", "/V=" + schema + ".*", "/TARGET=MariaDB",
             "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=oc_trail", "/TU=root", "/NSTOP"},
            "MariaDB");
        const std::map<std::string, Found> tables = MyTables("oc_trail");
        EXPECT_EQ(tables.size(), 1u) << describe(run);
        const auto found = tables.find("kept");
        ASSERT_NE(found, tables.end()) << describe(run);
        EXPECT_EQ(found->second.columns, "id,v");
        EXPECT_EQ(found->second.indexes, "1");
        EXPECT_EQ(found->second.rows, rows);
        EXPECT_EQ(Lines(my.query("SELECT CONCAT(id, ':', MD5(v)) FROM oc_trail.kv ORDER BY id")), rows);
        for (const char* refused :
             {"Table trail .tt : its name ends in a blank", "View trail .tv : its name ends in a blank"})
            EXPECT_NE(run.log.find(refused), std::string::npos) << refused << "\n" << describe(run);
        EXPECT_NE(run.convert.exitCode, 0) << describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << describe(run);
        my.query("DROP DATABASE oc_trail");
    }
    pg.query("DROP DATABASE oc_trail WITH (FORCE)");
}
