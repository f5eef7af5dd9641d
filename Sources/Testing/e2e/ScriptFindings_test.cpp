// A script's findings on the whole road: a real pg_dump of a database of
// many functions, which the grammar of the MySQL family does not read,
// converted by bin/Morvane into MariaDB and loaded by bin/VQImLA. The
// report keeps each finding with its statement's whole text (held packed
// while the run goes on); what the report's data file and the log say of
// them is checked here against the dump itself.
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

// The converter's exit code for a run whose script converted but for
// statements written back for manual work.
constexpr int kFlaggedExitCode = 2;

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

struct Statement {
    long line;         // of its first line in the dump, from 1
    std::string text;  // its lines as the dump has them, to its final ";"
};

// The CREATE FUNCTIONs of a pg_dump in their order: each ends with the
// dollar quote its AS opens, then ";".
std::vector<Statement> FunctionsOf(const std::string& dump)
{
    std::vector<Statement> found;
    const std::string head = "\nCREATE FUNCTION ";
    for (std::size_t at = dump.find(head); at != std::string::npos; at = dump.find(head, at + 1)) {
        const std::size_t begin = at + 1;
        const std::size_t as = dump.find("AS $", begin);
        const std::size_t tagEnd = dump.find('$', as + 4);
        const std::string tag = dump.substr(as + 3, tagEnd - as - 2);
        const std::size_t close = dump.find(tag + ";", tagEnd + 1);
        if (as == std::string::npos || tagEnd == std::string::npos || close == std::string::npos)
            throw std::runtime_error("pg_dump wrote a function this test does not read: " + dump.substr(begin, 200));
        const long line = 1 + static_cast<long>(std::count(dump.begin(), dump.begin() + static_cast<long>(begin), '\n'));
        found.push_back({line, dump.substr(begin, close + tag.size() + 1 - begin)});
    }
    return found;
}

// Hundreds of functions, enough for their findings to fill blocks of the
// report's packed error table many times over, with names and bodies of
// every kind a source holds: quotes, a backslash, letters of two to four
// bytes, a comment line, PL/pgSQL under $$ and SQL under $_$ in turn.
std::string SourceScript(int functions)
{
    std::ostringstream sql;
    sql << "CREATE TABLE public.t (a integer NOT NULL PRIMARY KEY, b text);\n"
           "INSERT INTO public.t VALUES (1, 'one'), (2, 'Grüße Ωmega 😀'), (3, 'it''s \\ here');\n";
    for (int i = 1; i <= functions; ++i) {
        const std::string name = i % 3 == 0 ? "\"say \"\"hi\"\" " + std::to_string(i) + "\""
                               : i % 3 == 1 ? "\"Grüße_" + std::to_string(i) + "\""
                                            : "f" + std::to_string(i);
        if (i % 2)
            sql << "CREATE FUNCTION public." << name << "(x integer) RETURNS text LANGUAGE plpgsql AS $$\nBEGIN\n"
                << "  -- keeps \"quotes\", 'ticks' and a \\ backslash\n  RETURN 'Ωmega 😀 ' || (x + " << i
                << ")::text;\nEND;\n$$;\n";
        else
            sql << "CREATE FUNCTION public." << name << "(integer) RETURNS bigint LANGUAGE sql IMMUTABLE AS "
                << "$_$SELECT count(*) FROM public.t WHERE a = $1 + " << i << " AND b <> 'it''s'$_$;\n";
    }
    return sql.str();
}

// pg_dump's form of a database of 400 functions into MariaDB: the report's
// data file holds one error for each, in the order of the dump, naming the
// script, saying the line the statement begins at and holding its whole
// text as pg_dump wrote it, then the script's own error that counts them;
// the script's entry counts them all and shows the first; the log names
// each by its line. The converted script loads into
// MariaDB: the table and its rows arrive, and no function is created.
TEST(ScriptFindings, APgDumpOfManyFunctionsReportsEachWholeInTheOrderOfTheScript)
{
    const int functions = 400;
    TempDir folder;
    PgServer& pg = PgServer::instance();
    const std::string source = morvane::testing::Unique("findings_src_");
    pg.freshDatabase(source);
    const auto made = pg.psql(SourceScript(functions), source);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto dumped = morvane::testing::runProcess({morvane::testing::PgTool("pg_dump"), "-h", pg.socketDir(), "-p",
                                                      std::to_string(pg.port()), "-U", pg.user(), "-d", source});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    const std::vector<Statement> expected = FunctionsOf(dumped.out);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(functions)) << dumped.out;

    MariaDbServer& my = MariaDbServer::instance();
    const std::string target = morvane::testing::Unique("findings_into_");
    const std::string password = morvane::testing::MakePassword("Find1ngs");
    morvane::testing::MakeMariaDbAccount(my, "findings_writer", password, {target});
    const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                         "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "shop.sql", std::ios::binary) << dumped.out;
    const auto run = morvane::testing::ConvertIn(
        folder.path(), out,
        {"/SOURCE=PostgreSQL", "/TARGET=MariaDB", "/TU=findings_writer", "/TH=127.0.0.1", "/TD=" + target,
         "/F=" + (folder / "in" / "shop.sql").string(), "/DIR=" + out.string() + "/"},
        {"MORVANE_TARGET_PASSWORD=" + password});
    ASSERT_EQ(run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(run);

    // The report's data as the page reads it: its counts, then each error
    // of its table with its message's bytes.
    const std::string script =
        "import json, sys, binascii\n"
        "text = open(sys.argv[1], encoding='utf-8').read()\n"
        "data = json.loads(text[len('const json ='):])\n"
        "o = data['objects'][0]\n"
        "errors = data['error_table']\n"
        "print('%d|%d|%s|%s' % (data['general_information']['errors_count'], o['errors_count'], o['object_name'],\n"
        "                       o['conversion_error'] == errors[0]['error_message']))\n"
        "for e in errors:\n"
        "    print('%s|%s|%s' % (e['error_type'], e['object_name'],\n"
        "                        binascii.hexlify(e['error_message'].encode('utf-8')).decode()))\n";
    const auto read = morvane::testing::runProcess({"python3", "-c", script, (out / "reports" / "data.js").string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // Each function, then the script's own error, which counts them and
    // names their lines.
    std::string want = std::to_string(functions + 1) + "|" + std::to_string(functions + 1) + "|shop.sql|True\n";
    const std::string reason =
        " - statement not converted: the grammar does not know it; it is written back as a comment and needs manual work";
    for (const Statement& s : expected)
        want += "Parser|shop.sql|" + Hex("line " + std::to_string(s.line) + reason + ":\n" + s.text) + "\n";
    const std::string summary = "Error(conversion): " + std::to_string(functions) +
                                " statement(s) of the script need manual work (line " + std::to_string(expected[0].line) +
                                ", " + std::to_string(expected[1].line) + ", ";
    want += "Conversion|shop.sql|" + Hex("\n" + summary);
    EXPECT_EQ(read.out.substr(0, want.size()), want);
    EXPECT_EQ(std::count(read.out.begin() + static_cast<long>(std::min(want.size(), read.out.size())), read.out.end(), '\n'),
              1)
        << read.out;

    // The log names each by its line, in the same order.
    std::size_t at = 0;
    for (const Statement& s : expected) {
        const std::string line = "\nError(parser): line " + std::to_string(s.line) + reason + "\n";
        at = run.log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << run.log;
    }
    EXPECT_NE(run.log.find("\n" + summary), std::string::npos) << run.log;

    const auto imported = morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(),
                                                                  "/D=MariaDB", "/RPT"});
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
    EXPECT_EQ(my.query("SELECT a, HEX(b) FROM t ORDER BY a", target),
              my.query("SELECT 1, HEX('one') UNION ALL SELECT 2, HEX('Grüße Ωmega 😀') UNION ALL SELECT 3, "
                       "HEX('it''s \\\\ here')"));
    EXPECT_EQ(my.query("SELECT count(*) FROM information_schema.routines WHERE routine_schema = '" + target + "'"), "0");
}

// A MySQL script of many tables, each followed by an ALTER TABLE ... ADD
// COLUMN of it, and a VIRTUAL generated column every fifth, into
// PostgreSQL: the marks the rules leave for each ALTER (no attribute but
// its reason) and for each generated column (its column's name) are read
// each in its own place, so the log names every ALTER by its line, in the
// order of the script, and every generated column by its own name, none
// taking another mark's. The converted script runs in PostgreSQL: each
// table arrives with its generated column stored, and no ALTER ran.
TEST(ScriptFindings, EachFlaggedAlterAndEachGeneratedColumnIsNamedByItsOwnMark)
{
    const int tables = 300;
    std::ostringstream sql;
    for (int i = 1; i <= tables; ++i) {
        sql << "CREATE TABLE `t" << i << "` (`a` int NOT NULL";
        if (i % 5 == 0)
            sql << ", `g\"it's " << i << "` int GENERATED ALWAYS AS (`a` + " << i << ") VIRTUAL";
        sql << ", PRIMARY KEY (`a`));\nALTER TABLE `t" << i << "` ADD COLUMN `c` int;\n";
    }
    TempDir folder;
    const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", "");
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "alters.sql", std::ios::binary) << sql.str();
    const auto run = morvane::testing::ConvertIn(folder.path(), out,
                                                 {"/SOURCE=MySQL", "/TARGET=PostgreSQL",
                                                  "/F=" + (folder / "in" / "alters.sql").string(),
                                                  "/DIR=" + out.string() + "/"});
    ASSERT_EQ(run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(run);

    std::size_t at = 0;
    for (int i = 1; i <= tables; ++i) {
        const std::string line = "\nError(conversion): line " + std::to_string(2 * i) +
                                 " - statement not converted: ADD COLUMN or DROP COLUMN, after which the script's rows "
                                 "are converted for the columns its CREATE TABLE gives; it is written back as a "
                                 "comment and needs manual work\n";
        at = run.log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << run.log;
    }
    at = 0;
    for (int i = 5; i <= tables; i += 5) {
        const std::string line = "\nWarning: line " + std::to_string(2 * i - 1) + " - the VIRTUAL generated column \"g\"it's " +
                                 std::to_string(i) + "\" becomes a STORED one";
        at = run.log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << run.log;
    }
    EXPECT_EQ(run.log.find("the VIRTUAL generated column \"\""), std::string::npos) << run.log;

    PgServer& pg = PgServer::instance();
    const std::string db = morvane::testing::Unique("findings_alters_");
    pg.freshDatabase(db);
    const auto loaded = pg.psql(readFile(out / "alters.sql"), db);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(pg.query("SELECT count(*), count(*) FILTER (WHERE a.attgenerated = 's'), count(*) FILTER (WHERE "
                       "a.attname = 'c'), min(a.attname) FILTER (WHERE a.attgenerated = 's') FROM pg_attribute a "
                       "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                       "n.nspname = 'public' AND c.relkind = 'r' AND a.attnum > 0",
                       db),
              std::to_string(tables + tables / 5) + "|" + std::to_string(tables / 5) + "|0|g\"it's 10");
    pg.query("INSERT INTO t5 (a) VALUES (2)", db);
    EXPECT_EQ(pg.query("SELECT \"g\"\"it's 5\" FROM t5", db), "7");
}

// An ALTER TABLE of several changes is written as one statement of each
// change, and each ADD or DROP COLUMN among them is flagged alone: the
// log's counts are the script's statements, each ALTER one statement
// needing work however many of its changes are flagged, and the statements
// the conversion carries are counted converted. Into PostgreSQL from MySQL
// and into MariaDB from PostgreSQL, the converted script loaded by the
// target's own client: the tables and the ALTER's other change arrive.
TEST(ScriptFindings, AnAlterOfSeveralFlaggedChangesIsOneStatementInTheCounts)
{
    const struct {
        const char* source;
        const char* target;
        const char* script;
    } cases[] = {
        {"MySQL", "PostgreSQL",
         "CREATE TABLE x (id int);\n"
         "ALTER TABLE x ADD COLUMN n INT, ADD m TEXT;\n"
         "ALTER TABLE x ADD COLUMN n2 INT, ALTER COLUMN id SET DEFAULT 7, DROP COLUMN m;\n"
         "CREATE TABLE y (id int);\n"},
        {"PostgreSQL", "MariaDB",
         "CREATE TABLE x (id int);\n"
         "ALTER TABLE x ADD COLUMN n INT, ADD COLUMN m TEXT;\n"
         "ALTER TABLE x ADD COLUMN n2 INT, ALTER COLUMN id SET DEFAULT 7, DROP COLUMN m;\n"
         "CREATE TABLE y (id int);\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " into " + c.target);
        TempDir folder;
        const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", "");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "alters.sql", std::ios::binary) << c.script;
        const auto run = morvane::testing::ConvertIn(
            folder.path(), out,
            {"/SOURCE=" + std::string(c.source), "/TARGET=" + std::string(c.target),
             "/F=" + (folder / "in" / "alters.sql").string(), "/DIR=" + out.string() + "/"});
        ASSERT_EQ(run.exitCode, kFlaggedExitCode) << morvane::testing::Describe(run);
        EXPECT_NE(run.log.find("4 statement(s) of the script: 2 converted, 2 flagged for manual work, 0 dropped with "
                               "a note"),
                  std::string::npos)
            << run.log;
        EXPECT_NE(run.log.find("2 statement(s) of the script need manual work (line 2, 3)"), std::string::npos)
            << run.log;

        const std::string written = readFile(out / "alters.sql");
        const std::string db = morvane::testing::Unique("findings_pieces_");
        std::string defaults;
        if (std::string(c.target) == "PostgreSQL") {
            PgServer& pg = PgServer::instance();
            pg.freshDatabase(db);
            const auto loaded = pg.psql(written, db);
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << written;
            EXPECT_EQ(pg.query("SELECT string_agg(c.relname || '.' || a.attname || '=' || "
                               "coalesce(pg_get_expr(d.adbin, d.adrelid), ''), ',' ORDER BY c.relname, a.attnum) "
                               "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON "
                               "n.oid = c.relnamespace LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND "
                               "d.adnum = a.attnum WHERE n.nspname = 'public' AND c.relkind = 'r' AND a.attnum > 0",
                               db),
                      "x.id=7,y.id=")
                << written;
        } else {
            MariaDbServer& my = MariaDbServer::instance();
            my.freshDatabase(db);
            const auto loaded = my.mysql(written, db);
            ASSERT_EQ(loaded.exitCode, 0) << loaded.err << written;
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, '.', COLUMN_NAME, '=', "
                               "COALESCE(COLUMN_DEFAULT, '')) ORDER BY TABLE_NAME, ORDINAL_POSITION) FROM "
                               "information_schema.COLUMNS WHERE TABLE_SCHEMA = '" + db + "'"),
                      "x.id=7,y.id=NULL")
                << written;
            my.query("DROP DATABASE " + db);
        }
    }
}

} // namespace
