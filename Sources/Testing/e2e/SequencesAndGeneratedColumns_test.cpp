// Sequences and generated columns between MariaDB and PostgreSQL, through
// the real Morvane and VQImLA, each import run twice (a user's rerun into
// the filled target).
//
// MariaDB's sequences were never read, and a column numbered by one
// (DEFAULT NEXT VALUE FOR s, which the catalogue gives as nextval(db.s))
// became DEFAULT nextval("db"."s"), a column reference PostgreSQL refuses:
// the table and its rows were lost. The sequences now arrive with their
// next value and options, the default as nextval('schema.s'::regclass).
// Generated columns arrived as plain ones both ways, so a new row got NULL
// where the source computes its value; they stay generated now (a VIRTUAL
// one of MariaDB is stored by PostgreSQL, which the run says), and no data
// file or load command carries their values. A rerun of PostgreSQL into
// MariaDB failed on every sequence (ERROR 1050): its DROP named the source's
// schema while the CREATE went where /TD points.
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
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {


// The converter into the folder's out/; its log is handed back.
std::string Convert(const fs::path& folder, const std::string& odbcIni, std::vector<std::string> args,
                    bool leftForManualWork = false)
{
    morvane::testing::MigrationSetup converterOnly;
    converterOnly.import = false;
    const morvane::testing::Migration run = morvane::testing::Migrate(folder, odbcIni, std::move(args), "", converterOnly);
    if (leftForManualWork)
        EXPECT_NE(run.convert.exitCode, 0) << Describe(run.convert) << run.log;
    else
        EXPECT_EQ(run.convert.exitCode, 0) << Describe(run.convert) << run.log;
    return run.log;
}

// The whole import of what Convert wrote; the run's scripts on a failure.
void Import(const fs::path& folder, const std::string& launcherTarget)
{
    const ProcessResult import = RunIn(folder / "out", "VQImLA",
                                       {"/BAT=" + (folder / "out" / "morvane_all.sh").string(),
                                        "/D=" + launcherTarget, "/RPT"});
    std::string scripts;
    if (import.exitCode != 0)
        for (const auto& entry : fs::directory_iterator(folder / "out"))
            if (entry.path().extension() == ".sql" || entry.path().extension() == ".ldi")
                scripts += entry.path().filename().string() + ":\n" + readFile(entry.path());
    EXPECT_EQ(import.exitCode, 0) << Describe(import) << scripts;
}

// What every file of the output folder holds, for the data files' check.
std::vector<std::string> DataFiles(const fs::path& out)
{
    std::vector<std::string> texts;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file() && (entry.path().extension() == ".txt" || entry.path().extension() == ".csv" ||
                                        entry.path().extension() == ".dat"))
            texts.push_back(readFile(entry.path()));
    return texts;
}

// A sequence whose name needs quoting in both dialects, one with the
// defaults, a table numbered by the first, with a stored and two virtual
// generated columns (one of text), and rows that took values from it.
const char* kMariaDbSource = R"SQL(
CREATE SEQUENCE `s q'"` START WITH 100 INCREMENT BY 5 MINVALUE 10 MAXVALUE 100000 CYCLE CACHE 20;
CREATE SEQUENCE plain;
CREATE TABLE `t "g'en` (
  id INT NOT NULL DEFAULT (NEXT VALUE FOR `s q'"`) PRIMARY KEY,
  a INT,
  `b "2'x` INT AS (a * 2) STORED,
  c INT AS (a + 1) VIRTUAL,
  note VARCHAR(20) AS (CONCAT('n', a)) VIRTUAL);
INSERT INTO `t "g'en` (a) VALUES (1), (2), (NULL);
)SQL";

const char* kMariaDbRows = "SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(a, 'N'), IFNULL(`b \"2'x`, 'N'),"
                           " IFNULL(c, 'N'), IFNULL(note, 'N')) ORDER BY id SEPARATOR ';') FROM `t \"g'en`";
const char* kPgRows = "SELECT string_agg(concat_ws('|', id, coalesce(a::text, 'N'), coalesce(\"b \"\"2'x\"::text, 'N'),"
                      " coalesce(c::text, 'N'), coalesce(note, 'N')), ';' ORDER BY id) FROM sg_src.\"t \"\"g'en\"";

} // namespace

TEST(SequencesAndGeneratedColumns, MariaDbSequencesAndGeneratedColumnsArriveInPostgreSqlAndARerunReplacesThem)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS sg_src; CREATE DATABASE sg_src CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query(kMariaDbSource, "sg_src");
    const std::string rows = my.query(kMariaDbRows, "sg_src");
    ASSERT_EQ(rows, "100|1|2|2|n1;105|2|4|3|n2;110|N|N|N|N");
    pg.query("DROP DATABASE IF EXISTS sg_pg WITH (FORCE)");
    pg.query("CREATE DATABASE sg_pg");
    pg.query("CREATE SCHEMA sg_src", "sg_pg");

    TempDir work;
    const std::string log =
        Convert(work.path(),
                morvane::testing::MariaDbSource("sg_src"),
                {"/U=root", "/T=sg_src.*", "/SQ=sg_src.*", "/TARGET=PostgreSQL", "/TVER=15",
                 "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=sg_pg", "/TU=" + pg.user()});
    if (::testing::Test::HasFailure())
        return;
    EXPECT_NE(log.find("(2 sequences,"), std::string::npos) << log;
    EXPECT_NE(log.find("the VIRTUAL generated column \"c\" becomes a STORED one"), std::string::npos) << log;
    EXPECT_NE(log.find("the VIRTUAL generated column \"note\" becomes a STORED one"), std::string::npos) << log;
    // No data file holds a generated column's values: the rows' files hold
    // three fields a row (id, a, and the tab between them).
    for (const std::string& text : DataFiles(work.path() / "out"))
        EXPECT_EQ(text.find("n1"), std::string::npos) << text;

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first import" : "rerun");
        Import(work.path(), "PostgreSQL");
        if (::testing::Test::HasFailure())
            return;
        EXPECT_EQ(pg.query(kPgRows, "sg_pg"), rows);
        // The sequence goes on after every value the source gave out or
        // cached (next_not_cached_value), with the source's options.
        EXPECT_EQ(pg.query("SELECT concat_ws('|', start_value, increment_by, min_value, max_value, cycle)"
                           " FROM pg_sequences WHERE schemaname = 'sg_src' AND sequencename = 's q''\"'",
                           "sg_pg"),
                  "200|5|10|100000|t");
        EXPECT_EQ(pg.query("SELECT concat_ws('|', start_value, increment_by, min_value, max_value, cycle)"
                           " FROM pg_sequences WHERE schemaname = 'sg_src' AND sequencename = 'plain'",
                           "sg_pg"),
                  "1|1|1|9223372036854775806|f");
        // Each generated column is one, stored.
        EXPECT_EQ(pg.query("SELECT string_agg(attname || ':' || attgenerated::text, ',' ORDER BY attnum) FROM pg_attribute"
                           " WHERE attrelid = 'sg_src.\"t \"\"g''en\"'::regclass AND attnum > 0",
                           "sg_pg"),
                  "id:,a:,b \"2'x:s,c:s,note:s");
        // A new row takes its key from the sequence and its computed
        // values from the target.
        EXPECT_EQ(pg.query("INSERT INTO sg_src.\"t \"\"g'en\" (a) VALUES (7)"
                           " RETURNING concat_ws('|', id, a, \"b \"\"2'x\", c, note)",
                           "sg_pg"),
                  "200|7|14|8|n7");
    }
    my.query("DROP DATABASE sg_src");
    pg.query("DROP DATABASE sg_pg WITH (FORCE)");
}

TEST(SequencesAndGeneratedColumns, PostgreSqlSequencesAndGeneratedColumnsArriveInMariaDbAndARerunReplacesThem)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS sg_pgsrc WITH (FORCE)");
    pg.query("CREATE DATABASE sg_pgsrc");
    pg.query("CREATE SCHEMA sg_back;"
             " CREATE SEQUENCE sg_back.\"n q'\" START 50 INCREMENT 3;"
             " SELECT nextval('sg_back.\"n q''\"'); SELECT nextval('sg_back.\"n q''\"');"
             " CREATE TABLE sg_back.\"g t\" (k int PRIMARY KEY, \"a `q'\" int NOT NULL,"
             " d int GENERATED ALWAYS AS (\"a `q'\" * 3) STORED,"
             " label text GENERATED ALWAYS AS (lower('X' || \"a `q'\"::text)) STORED);"
             " INSERT INTO sg_back.\"g t\" (k, \"a `q'\") VALUES (1, 1), (2, 20);",
             "sg_pgsrc");
    my.query("DROP DATABASE IF EXISTS sg_target; CREATE DATABASE sg_target CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");

    TempDir work;
    Convert(work.path(),
            morvane::testing::PgSource("sg_pgsrc"),
            {"/U=" + pg.user(), "/T=sg_back.*", "/SQ=sg_back.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
             "/TD=sg_target", "/TU=root"});
    if (::testing::Test::HasFailure())
        return;
    for (const std::string& text : DataFiles(work.path() / "out"))
        EXPECT_EQ(text.find("x20"), std::string::npos) << text;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first import" : "rerun");
        Import(work.path(), "MariaDB");
        if (::testing::Test::HasFailure())
            return;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', k, `a ``q'`, d, label) ORDER BY k SEPARATOR ';')"
                           " FROM `g t`",
                           "sg_target"),
                  "1|1|3|x1;2|20|60|x20");
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ':', EXTRA) ORDER BY ORDINAL_POSITION)"
                           " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'sg_target' AND TABLE_NAME = 'g t'"),
                  "k:,a `q':,d:STORED GENERATED,label:STORED GENERATED");
        // The sequence stands where /TD points, and goes on after the
        // values the source gave out.
        EXPECT_EQ(my.query("SELECT NEXTVAL(`n q'`)", "sg_target"), "56");
        my.query("INSERT INTO `g t` (k, `a ``q'`) VALUES (3, 5)", "sg_target");
        EXPECT_EQ(my.query("SELECT CONCAT_WS('|', d, label) FROM `g t` WHERE k = 3", "sg_target"), "15|x5");
    }
    my.query("DROP DATABASE sg_target");
    pg.query("DROP DATABASE sg_pgsrc WITH (FORCE)");
}

// A generated column whose expression calls a function the rules cannot
// vouch for in PostgreSQL is never made a plain column: its table needs
// manual work, named with the column, and the run says it failed.
TEST(SequencesAndGeneratedColumns, AnExpressionTheRulesCannotVouchForFailsItsTableByName)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS sg_crc; CREATE DATABASE sg_crc CHARACTER SET utf8mb4;");
    my.query("CREATE TABLE sums (k INT PRIMARY KEY, a INT, z BIGINT AS (CRC32(a)) STORED);"
             " INSERT INTO sums (k, a) VALUES (1, 5);",
             "sg_crc");
    TempDir work;
    morvane::testing::MigrationSetup converterOnly;
    converterOnly.import = false;
    const morvane::testing::Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::MariaDbSource("sg_crc"),
        {"/U=root", "/T=sg_crc.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1", "/TD=sg_pg", "/TU=postgres"}, "",
        converterOnly);
    const ProcessResult& convert = run.convert;
    const std::string log = readFile(run.out / "morvane.log");
    EXPECT_NE(convert.exitCode, 0) << log;
    EXPECT_NE(log.find("the expression of the generated column \"z\" calls a function whose meaning in the target is "
                       "not known to be the same"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Tables: 1, converted 0, failed 1"), std::string::npos) << log;
    my.query("DROP DATABASE sg_crc");
}

namespace {

// The bytes of a text as upper-case hex digits, as MariaDB's HEX() writes
// them (PostgreSQL's encode() in lower case is compared upper-cased).
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

// A sequence's comment arrives with it, read back from the target's
// catalogue byte for byte, a rerun included: quotes, a backslash, the end
// of a block comment, line breaks of both kinds. MariaDB keeps a comment in
// three-byte UTF-8 and at most 2048 characters of it: a four-byte letter
// becomes '?', a longer comment is cut at a character, and the run warns of
// each by the sequence's name.
TEST(SequencesAndGeneratedColumns, ASequencesCommentArrivesFromMariaDbInPostgreSql)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string comment = "it's \\ \"q\" */ -- \xE2\x82\xAC \xE4\xB8\xAD\nline 2\r\nend";
    my.query("DROP DATABASE IF EXISTS sg_cms; CREATE DATABASE sg_cms CHARACTER SET utf8mb4;");
    my.query("CREATE SEQUENCE `c q'\"` START WITH 7 COMMENT 'it''s \\\\ \"q\" */ -- \xE2\x82\xAC \xE4\xB8\xAD\\nline "
             "2\\r\\nend';"
             " CREATE SEQUENCE bare;",
             "sg_cms");
    ASSERT_EQ(my.query("SELECT HEX(TABLE_COMMENT) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'sg_cms'"
                       " AND TABLE_NAME = 'c q''\"'"),
              Hex(comment));
    pg.query("DROP DATABASE IF EXISTS sg_cmpg WITH (FORCE)");
    pg.query("CREATE DATABASE sg_cmpg");
    pg.query("CREATE SCHEMA sg_cms", "sg_cmpg");
    TempDir work;
    Convert(work.path(), morvane::testing::MariaDbSource("sg_cms"),
            {"/U=root", "/SQ=sg_cms.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
             "/TD=sg_cmpg", "/TU=" + pg.user()});
    if (::testing::Test::HasFailure())
        return;
    const char* read =
        "SELECT string_agg(c.relname || ':' || coalesce(encode(convert_to(pg_catalog.obj_description(c.oid,"
        " 'pg_class'), 'UTF8'), 'hex'), '-'), ',' ORDER BY c.relname) FROM pg_class c JOIN pg_namespace n"
        " ON n.oid = c.relnamespace WHERE n.nspname = 'sg_cms' AND c.relkind = 'S'";
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first import" : "rerun");
        Import(work.path(), "PostgreSQL");
        if (::testing::Test::HasFailure())
            return;
        EXPECT_EQ(Upper(pg.query(read, "sg_cmpg")), Upper("bare:-,c q'\":" + Hex(comment)));
    }
    my.query("DROP DATABASE sg_cms");
    pg.query("DROP DATABASE sg_cmpg WITH (FORCE)");
}

TEST(SequencesAndGeneratedColumns, ASequencesCommentArrivesFromPostgreSqlInMariaDb)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    // A four-byte letter, which MariaDB keeps as '?'.
    const std::string comment = "it's \\ \"q\" */ -- \xF0\x9F\x98\x80 \xE2\x82\xAC\nline 2\r\nend";
    const std::string kept = "it's \\ \"q\" */ -- ? \xE2\x82\xAC\nline 2\r\nend";
    // 2047 letters and a three-byte one are the 2048 characters kept.
    const std::string longKept = std::string(2047, 'x') + "\xE2\x82\xAC";
    const std::string longComment = longKept + std::string(100, 'y');
    pg.query("DROP DATABASE IF EXISTS sg_cmsrc WITH (FORCE)");
    pg.query("CREATE DATABASE sg_cmsrc");
    pg.query("CREATE SCHEMA sg_cmb; CREATE SEQUENCE sg_cmb.\"n q'\" START 3; CREATE SEQUENCE sg_cmb.long;"
             " CREATE SEQUENCE sg_cmb.bare;"
             " COMMENT ON SEQUENCE sg_cmb.\"n q'\" IS E'it''s \\\\ \"q\" */ -- \xF0\x9F\x98\x80 \xE2\x82\xAC\\nline "
             "2\\r\\nend';"
             " COMMENT ON SEQUENCE sg_cmb.long IS '" +
                 longComment + "';",
             "sg_cmsrc");
    ASSERT_EQ(
        Upper(pg.query("SELECT encode(convert_to(obj_description('sg_cmb.\"n q''\"'::regclass, 'pg_class'), 'UTF8'),"
                       " 'hex')",
                       "sg_cmsrc")),
        Hex(comment));
    my.query("DROP DATABASE IF EXISTS sg_cmtarget; CREATE DATABASE sg_cmtarget CHARACTER SET utf8mb4;");
    TempDir work;
    const std::string log = Convert(work.path(), morvane::testing::PgSource("sg_cmsrc"),
                                    {"/U=" + pg.user(), "/SQ=sg_cmb.*", "/TARGET=MariaDB",
                                     "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=sg_cmtarget", "/TU=root"},
                                    true);
    if (::testing::Test::HasFailure())
        return;
    EXPECT_NE(log.find("the comment of the sequence \"n q'\" holds characters beyond U+FFFF"), std::string::npos)
        << log;
    // The '?' is named and left for manual work.
    EXPECT_NE(log.find("Left for manual work: 1 comment character\n"), std::string::npos) << log;
    EXPECT_NE(log.find("the comment of the sequence \"long\" is longer than the 2048 characters"), std::string::npos)
        << log;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first import" : "rerun");
        Import(work.path(), "MariaDB");
        if (::testing::Test::HasFailure())
            return;
        EXPECT_EQ(
            my.query("SET SESSION group_concat_max_len = 1048576;"
                     " SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ':', HEX(TABLE_COMMENT)) ORDER BY TABLE_NAME)"
                     " FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'sg_cmtarget' AND TABLE_TYPE = 'SEQUENCE'"),
            "bare:,long:" + Hex(longKept) + ",n q':" + Hex(kept));
    }
    my.query("DROP DATABASE sg_cmtarget");
    pg.query("DROP DATABASE sg_cmsrc WITH (FORCE)");
}
