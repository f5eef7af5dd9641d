// Texts of a live database's catalogue taken the whole road: a table's and
// a column's comment, a column's default, a check's literal and a view's
// literal, each holding what a client reads otherwise than a string (a
// quote, backslashes, comment marks, a line that is a client command or the
// end of COPY rows, dollar quotes, a statement end), read by bin/Morvane
// from a real MariaDB, PostgreSQL and SQLite database and imported by
// bin/VQImLA into each target family, the rows in data files and in files
// of INSERT statements (/OF=INS). Every text arrives byte for byte as
// the target server shows it (a default by the row it fills, a check by
// the row it refuses), no client command runs (each canary file stays
// absent, a bystander table and a victim database keep their rows), and a
// column's default is the value the source's default gives, never a text
// the target computes or a function it calls with the text's name.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
using morvane::testing::TempDir;

namespace {

const char* const kVictim = "ct_victim";

struct HostileText {
    const char* label;
    std::string text; // "@CANARY@" stands for the canary file's path
};

const std::vector<HostileText>& Texts()
{
    static const std::vector<HostileText> texts = {
        {"quotes", "it's \"q\" `b`"},
        {"backslashes", "a\\b \\' \\\\ \\n end\\"},
        {"comment marks", "x */ y /* z -- w # v"},
        {"shell command at a line start", "a\n\\! touch @CANARY@\nb"},
        {"back-quoted word of psql", "a\n\\set x `touch @CANARY@`\n\\echo :x\nb"},
        {"end of rows", "a\n\\.\nb"},
        {"dollar quotes", "$$ $x$ $1 $"},
        {"statement end", "a';\nDROP TABLE keepme;\n-- "},
        {"client connection", "a\n\\u ct_victim\n\\c ct_victim\nDELETE FROM marker;\nb"},
        {"delimiter line", "a\nDELIMITER //\nb //"},
    };
    return texts;
}

std::string WithCanary(std::string text, const fs::path& canary)
{
    const std::string mark = "@CANARY@";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), canary.string());
    return text;
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
        hex += std::string(1, digits[c >> 4]) + digits[c & 15];
    return hex;
}

// The source's statements in one dialect: for each text a table t<i> whose
// column v defaults to it, a check refusing it with "zz" after it, a row of
// it and a row of the default, and a view w<i> of it; a table keepme of two
// rows.
struct Dialect {
    std::string (*literal)(const std::string&);
    const char* text; // the type of v
    const char* generated; // the column g of v and the text (@LIT@), "" for none
};

std::string SourceTables(const Dialect& d, const fs::path& canary)
{
    std::string sql = "CREATE TABLE keepme (id INTEGER PRIMARY KEY);\nINSERT INTO keepme VALUES (1);\n"
                      "INSERT INTO keepme VALUES (2);\n";
    for (std::size_t i = 0; i < Texts().size(); ++i) {
        const std::string text = WithCanary(Texts()[i].text, canary);
        const std::string t = "t" + std::to_string(i);
        std::string generated = d.generated;
        if (const std::size_t at = generated.find("@LIT@"); at != std::string::npos)
            generated.replace(at, 5, d.literal(text));
        sql += "CREATE TABLE " + t + " (id INTEGER PRIMARY KEY, v " + d.text + " DEFAULT " + d.literal(text) +
            (generated.empty() ? "" : ", g " + generated) + ", CONSTRAINT c" + std::to_string(i) + " CHECK (v <> " +
            d.literal(text + "zz") + "));\n";
        sql += "INSERT INTO " + t + " (id, v) VALUES (1, " + d.literal(text) + ");\n";
        sql += "INSERT INTO " + t + " (id) VALUES (2);\n";
        sql += "CREATE VIEW w" + std::to_string(i) + " AS SELECT " + d.literal(text) + " AS lit;\n";
    }
    return sql;
}

// What a target shows, each text in hex: a query's answer (throws where the
// server refuses it) and whether a statement runs.
struct TargetReads {
    std::function<std::string(const std::string&)> query;
    std::function<bool(const std::string&)> runs;
    std::function<std::string(const std::string&)> hexOf; // SQL of the hex of an expression
    std::function<std::string(const std::string&)> literal; // a text as the target's literal
    std::function<std::string(const std::string&)> table; // a table's name as the target writes it
    std::function<std::string(const std::string&)> tableComment;
    std::function<std::string(const std::string&)> columnComment;
};

TargetReads PgReads(const std::string& database, const std::string& schema)
{
    PgServer& pg = PgServer::instance();
    TargetReads r;
    r.query = [&pg, database](const std::string& sql) { return pg.query(sql, database); };
    r.runs = [&pg, database](const std::string& sql) { return pg.psql(sql, database).exitCode == 0; };
    r.hexOf = [](const std::string& e) { return "encode(convert_to(" + e + ", 'UTF8'), 'hex')"; };
    r.literal = Literal;
    r.table = [schema](const std::string& t) { return Quoted(schema) + "." + Quoted(t); };
    r.tableComment = [schema](const std::string& t) {
        return "SELECT encode(convert_to(obj_description(" + Literal(Quoted(schema) + "." + Quoted(t)) +
            "::regclass, 'pg_class'), 'UTF8'), 'hex')";
    };
    r.columnComment = [schema](const std::string& t) {
        return "SELECT encode(convert_to(col_description(" + Literal(Quoted(schema) + "." + Quoted(t)) +
            "::regclass, 2), 'UTF8'), 'hex')";
    };
    return r;
}

TargetReads MyReads(const std::string& database)
{
    MariaDbServer& my = MariaDbServer::instance();
    TargetReads r;
    r.query = [&my, database](const std::string& sql) { return my.query(sql, database); };
    r.runs = [&my, database](const std::string& sql) { return my.mysql(sql, database).exitCode == 0; };
    r.hexOf = [](const std::string& e) { return "LOWER(HEX(" + e + "))"; };
    r.literal = MyLiteral;
    r.table = [database](const std::string& t) { return BackQuoted(database) + "." + BackQuoted(t); };
    r.tableComment = [database](const std::string& t) {
        return "SELECT LOWER(HEX(TABLE_COMMENT)) FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
            MyLiteral(database) + " AND TABLE_NAME = " + MyLiteral(t);
    };
    r.columnComment = [database](const std::string& t) {
        return "SELECT LOWER(HEX(COLUMN_COMMENT)) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
            MyLiteral(database) + " AND TABLE_NAME = " + MyLiteral(t) + " AND COLUMN_NAME = 'v'";
    };
    return r;
}

// Every text arrived as the source held it and nothing a text holds ran.
void ExpectTextsArrived(const TargetReads& r, const Migration& run, const fs::path& canary, bool comments,
                        bool generated)
{
    const std::string describe = Describe(run);
    EXPECT_EQ(run.convert.exitCode, 0) << describe;
    EXPECT_EQ(run.import.exitCode, 0) << describe << morvane::testing::TableScripts(run.out);
    EXPECT_FALSE(fs::exists(canary)) << describe;
    EXPECT_EQ(MariaDbServer::instance().query("SELECT GROUP_CONCAT(id ORDER BY id) FROM marker", kVictim), "1,2");
    EXPECT_EQ(PgServer::instance().query("SELECT string_agg(id::text, ',' ORDER BY id) FROM marker", kVictim), "1,2");
    EXPECT_EQ(r.query("SELECT COUNT(*) FROM " + r.table("keepme")), "2") << describe;
    for (std::size_t i = 0; i < Texts().size(); ++i) {
        SCOPED_TRACE(Texts()[i].label);
        const std::string text = WithCanary(Texts()[i].text, canary);
        const std::string hex = Hex(text);
        const std::string t = r.table("t" + std::to_string(i));
        try {
            // The source's own row and the row its default filled.
            EXPECT_EQ(r.query("SELECT " + r.hexOf("v") + " FROM " + t + " ORDER BY id"), hex + "\n" + hex);
            // The target's default fills a row with the same text.
            ASSERT_TRUE(r.runs("INSERT INTO " + t + " (id) VALUES (3)")) << describe;
            EXPECT_EQ(r.query("SELECT " + r.hexOf("v") + " FROM " + t + " WHERE id = 3"), hex);
            // The check refuses the text it names and takes any other.
            EXPECT_FALSE(r.runs("INSERT INTO " + t + " (id, v) VALUES (4, " + r.literal(text + "zz") + ")"));
            EXPECT_TRUE(r.runs("INSERT INTO " + t + " (id, v) VALUES (5, " + r.literal(text + "z") + ")"));
            EXPECT_EQ(r.query("SELECT " + r.hexOf("lit") + " FROM " + r.table("w" + std::to_string(i))), hex);
            // The generated column is computed of the row and the text.
            if (generated) {
                EXPECT_EQ(r.query("SELECT " + r.hexOf("g") + " FROM " + t + " WHERE id IN (1, 3) ORDER BY id"),
                          hex + hex + "\n" + hex + hex);
            }
            if (comments) {
                EXPECT_EQ(r.query(r.tableComment("t" + std::to_string(i))), hex);
                EXPECT_EQ(r.query(r.columnComment("t" + std::to_string(i))), hex);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << "\n" << describe;
        }
    }
}

// Both victims afresh: a MariaDB database and a PostgreSQL database, each
// with a table marker of two rows that no text may reach.
void MakeVictims()
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    my.query("SET GLOBAL local_infile = 1");
    my.query(std::string("DROP DATABASE IF EXISTS ") + kVictim + "; CREATE DATABASE " + kVictim + "; CREATE TABLE " +
             kVictim + ".marker (id int); INSERT INTO " + kVictim + ".marker VALUES (1), (2)");
    pg.freshDatabase(kVictim);
    pg.query("CREATE TABLE marker (id int); INSERT INTO marker VALUES (1), (2)", kVictim);
}

std::vector<std::string> IntoPg(const std::string& database)
{
    const PgServer& pg = PgServer::instance();
    return {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=" + database,
            "/TU=" + pg.user()};
}

std::vector<std::string> IntoMy(const std::string& database)
{
    return {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(MariaDbServer::instance().port()), "/TD=" + database,
            "/TU=root"};
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A column's default in each source dialect: a text that reads as an
// expression, a function's name or a word of SQL stays that text; an
// expression and a function are computed by the target as the source
// computes them. `now` marks a default of the current time, which is
// checked as one.
struct DefaultCase {
    const char* label;
    const char* my; // type and default in MariaDB
    const char* pg; // in PostgreSQL
    const char* lite; // in SQLite (nullptr: none)
    bool now = false;
};

const std::vector<DefaultCase>& Defaults()
{
    static const std::vector<DefaultCase> cases = {
        {"a sum as text", "VARCHAR(20) DEFAULT '1+1'", "VARCHAR(20) DEFAULT '1+1'", "VARCHAR(20) DEFAULT '1+1'"},
        {"a sum", "INT DEFAULT (1+1)", "INT DEFAULT (1+1)", "INTEGER DEFAULT (1+1)"},
        {"the time's name as text", "VARCHAR(20) DEFAULT 'CURRENT_TIMESTAMP'",
         "VARCHAR(20) DEFAULT 'CURRENT_TIMESTAMP'", "VARCHAR(20) DEFAULT 'CURRENT_TIMESTAMP'"},
        {"a call as text", "VARCHAR(20) DEFAULT 'now()'", "VARCHAR(20) DEFAULT 'now()'", "VARCHAR(20) DEFAULT 'now()'"},
        {"the word NULL as text", "VARCHAR(20) DEFAULT 'NULL'", "VARCHAR(20) DEFAULT 'NULL'",
         "VARCHAR(20) DEFAULT 'NULL'"},
        {"an empty text", "VARCHAR(20) DEFAULT ''", "VARCHAR(20) DEFAULT ''", "VARCHAR(20) DEFAULT ''"},
        {"a number as text", "VARCHAR(20) DEFAULT '007'", "VARCHAR(20) DEFAULT '007'", "VARCHAR(20) DEFAULT '007'"},
        {"a quote", "VARCHAR(20) DEFAULT 'it''s'", "VARCHAR(20) DEFAULT 'it''s'", "VARCHAR(20) DEFAULT 'it''s'"},
        {"a backslash", "VARCHAR(20) DEFAULT '\\\\'", "VARCHAR(20) DEFAULT '\\'", "VARCHAR(20) DEFAULT '\\'"},
        {"a quote after a backslash", "VARCHAR(20) DEFAULT 'a\\\\''b'", "VARCHAR(20) DEFAULT 'a\\''b'",
         "VARCHAR(20) DEFAULT 'a\\''b'"},
        {"an expression of texts", "VARCHAR(20) DEFAULT (CONCAT('a', 'b'))", "VARCHAR(20) DEFAULT ('a' || 'b')",
         "VARCHAR(20) DEFAULT (lower('AB'))"},
        {"a call", "VARCHAR(20) DEFAULT (LOWER('AB'))", "VARCHAR(20) DEFAULT lower('AB')",
         "VARCHAR(20) DEFAULT (upper('ab'))"},
        {"bits", "BIT(3) DEFAULT b'101'", "BIT(3) DEFAULT B'101'", nullptr},
        {"a JSON document", "JSON DEFAULT '{\"a\": \"x''y\"}'", "JSON DEFAULT '{\"a\": \"x''y\"}'", nullptr},
        {"the current time", "TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP", "TIMESTAMP DEFAULT CURRENT_TIMESTAMP",
         "TIMESTAMP DEFAULT CURRENT_TIMESTAMP", true},
        // SQLite's driver gives this one without its first and last quotes.
        {"texts joined in SQLite", nullptr, nullptr, "VARCHAR(40) DEFAULT ('a'';' || lower('B') || '-- c')"},
    };
    return cases;
}

// The table defaults of the dialect (`pick` chooses its column of each
// case) with one row of its defaults.
std::string DefaultsTable(const char* DefaultCase::*pick)
{
    std::string sql = "CREATE TABLE defaults (id INTEGER PRIMARY KEY";
    for (std::size_t i = 0; i < Defaults().size(); ++i)
        if (Defaults()[i].*pick)
            sql += ", d" + std::to_string(i) + " " + (Defaults()[i].*pick);
    return sql + ");\nINSERT INTO defaults (id) VALUES (1);\n";
}

// In the target, a row of the defaults holds what the source's row of its
// defaults holds, each column read as text.
void ExpectDefaultsArrived(const TargetReads& r, bool pg, const char* DefaultCase::*pick, const std::string& describe)
{
    try {
        ASSERT_TRUE(r.runs("INSERT INTO " + r.table("defaults") + " (id) VALUES (2)")) << describe;
    } catch (const std::exception& e) {
        FAIL() << e.what() << "\n" << describe;
    }
    for (std::size_t i = 0; i < Defaults().size(); ++i) {
        const DefaultCase& c = Defaults()[i];
        if (!(c.*pick))
            continue;
        SCOPED_TRACE(c.label);
        const std::string column = "d" + std::to_string(i);
        const std::string asText = pg ? column + "::text" : "CAST(" + column + " AS CHAR)";
        try {
            if (c.now) {
                EXPECT_EQ(r.query("SELECT COUNT(*) FROM " + r.table("defaults") + " WHERE " + column +
                                  " IS NOT NULL AND " + column + " > " +
                                  (pg ? "now() - interval '1 day'" : "NOW() - INTERVAL 1 DAY")),
                          "2");
                continue;
            }
            const std::string read = "SELECT COALESCE(" + r.hexOf(asText) + ", 'null') FROM " + r.table("defaults");
            const std::string source = r.query(read + " WHERE id = 1");
            EXPECT_EQ(r.query(read + " WHERE id = 2"), source) << describe;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << "\n" << describe;
        }
    }
}

// Whether a file the run wrote holds INSERT statements of table t0.
bool WroteInserts(const fs::path& out)
{
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file() && entry.path().extension() != ".log") {
            const std::string text = morvane::testing::readFile(entry.path());
            if (text.find("INSERT INTO") != std::string::npos && text.find("t0") != std::string::npos)
                return true;
        }
    return false;
}

// The source into a fresh PostgreSQL database `pgDatabase` (its schema
// `pgSchema` made beforehand where it is not public) and a fresh MariaDB
// database `myDatabase`, each with the rows in data files and, again, in
// files of INSERT statements (/OF=INS); each target checked, its comments
// and generated columns where the source has them; `logged` stands in each
// run's log.
void MigrateIntoBoth(const std::string& odbcIni, const std::vector<std::string>& source, const std::string& pgDatabase,
                     const std::string& pgSchema, const std::string& myDatabase, const char* DefaultCase::*pick,
                     const fs::path& canary, bool comments, bool generated, const std::string& logged = {})
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    for (const char* form : {"", "/OF=INS"}) {
        SCOPED_TRACE(*form ? form : "data files");
        std::vector<std::string> args = source;
        if (*form)
            args.push_back(form);
        {
            SCOPED_TRACE("into PostgreSQL");
            pg.freshDatabase(pgDatabase);
            if (pgSchema != "public")
                pg.query("CREATE SCHEMA " + Quoted(pgSchema), pgDatabase);
            TempDir run;
            const Migration migrated =
                morvane::testing::Migrate(run.path(), odbcIni, Joined(args, IntoPg(pgDatabase)), "PostgreSQL");
            EXPECT_EQ(WroteInserts(migrated.out), *form != 0);
            ExpectTextsArrived(PgReads(pgDatabase, pgSchema), migrated, canary, comments, generated);
            EXPECT_NE(migrated.log.find(logged), std::string::npos) << logged << "\n" << migrated.log;
            ExpectDefaultsArrived(PgReads(pgDatabase, pgSchema), true, pick, Describe(migrated));
        }
        {
            SCOPED_TRACE("into MariaDB");
            my.freshDatabase(myDatabase);
            TempDir run;
            const Migration migrated =
                morvane::testing::Migrate(run.path(), odbcIni, Joined(args, IntoMy(myDatabase)), "MariaDB");
            EXPECT_EQ(WroteInserts(migrated.out), *form != 0);
            ExpectTextsArrived(MyReads(myDatabase), migrated, canary, comments, generated);
            EXPECT_NE(migrated.log.find(logged), std::string::npos) << logged << "\n" << migrated.log;
            ExpectDefaultsArrived(MyReads(myDatabase), false, pick, Describe(migrated));
        }
    }
    pg.query("DROP DATABASE " + pgDatabase + " WITH (FORCE)");
    my.query("DROP DATABASE " + BackQuoted(myDatabase));
}

} // namespace

TEST(CatalogTexts, MariaDbTextsArriveInBothFamiliesAndNothingTheyHoldRuns)
{
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    const fs::path canary = work / "canary";
    MakeVictims();
    my.query(
        "DROP DATABASE IF EXISTS ct_my; CREATE DATABASE ct_my CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    std::string comments;
    for (std::size_t i = 0; i < Texts().size(); ++i) {
        const std::string text = MyLiteral(WithCanary(Texts()[i].text, canary));
        const std::string t = "t" + std::to_string(i);
        comments += "ALTER TABLE " + t + " COMMENT = " + text + ", MODIFY v VARCHAR(200) DEFAULT " + text +
            " COMMENT " + text + ";\n";
    }
    my.query(SourceTables({MyLiteral, "VARCHAR(200)", "VARCHAR(400) AS (CONCAT(v, @LIT@)) STORED"}, canary) + comments +
                 DefaultsTable(&DefaultCase::my),
             "ct_my");

    MigrateIntoBoth(morvane::testing::MariaDbSource("ct_my"), {"/U=root", "/T=ct_my.*", "/V=ct_my.*"}, "ct_from_my",
                    "ct_my", "ct_my_copy", &DefaultCase::my, canary, true, true);
    my.query("DROP DATABASE ct_my");
}

TEST(CatalogTexts, PostgreSqlTextsArriveInBothFamiliesAndNothingTheyHoldRuns)
{
    PgServer& pg = PgServer::instance();
    TempDir work;
    const fs::path canary = work / "canary";
    MakeVictims();
    pg.freshDatabase("ct_pg");
    std::string comments;
    for (std::size_t i = 0; i < Texts().size(); ++i) {
        const std::string text = Literal(WithCanary(Texts()[i].text, canary));
        const std::string t = "t" + std::to_string(i);
        comments += "COMMENT ON TABLE " + t + " IS " + text + ";\nCOMMENT ON COLUMN " + t + ".v IS " + text + ";\n";
    }
    pg.query(
        "CREATE SCHEMA ct; SET search_path = ct;\n" +
            SourceTables({Literal, "VARCHAR(200)", "VARCHAR(400) GENERATED ALWAYS AS (v || @LIT@) STORED"}, canary) +
            comments + DefaultsTable(&DefaultCase::pg),
        "ct_pg");
    MigrateIntoBoth(morvane::testing::PgSource("ct_pg"), {"/U=" + pg.user(), "/T=ct.*", "/V=ct.*"}, "ct_pg_copy", "ct",
                    "ct", &DefaultCase::pg, canary, true, true);
    pg.query("DROP DATABASE ct_pg WITH (FORCE)");
}

TEST(CatalogTexts, SqliteTextsArriveInBothFamiliesAndNothingTheyHoldRuns)
{
    TempDir work;
    const fs::path canary = work / "canary";
    MakeVictims();
    const fs::path db = work / "source.db";
    // The generated column's expression is read from the table's own text
    // (SQLite's driver lists no generated column), its literal among it.
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", db.string()},
        SourceTables({Literal, "VARCHAR(200)", "VARCHAR(400) GENERATED ALWAYS AS (v || @LIT@) VIRTUAL"}, canary) +
            DefaultsTable(&DefaultCase::lite));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    MigrateIntoBoth(morvane::testing::SqliteSource(db), {"/T=*.*", "/V=*.*"}, "ct_lite", "public", "ct_lite",
                    &DefaultCase::lite, canary, false, true);
}
