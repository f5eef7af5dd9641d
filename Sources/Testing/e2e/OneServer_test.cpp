// A migration whose source and target are one server of the same DBMS, run
// as a user runs it: bin/Morvane reads MariaDB or PostgreSQL, bin/VQImLA
// loads the scripts with the real client into another database (or, on
// PostgreSQL, another schema of the source's own database). The import must
// write where the run points it and nowhere else: a DROP or CREATE that
// named the source's database dropped the source's tables. Each leg imports
// twice (into an empty target, then the user's rerun) and the source's
// tables, columns and rows must be what they were.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::BackQuoted;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::MyLiteral;
using morvane::testing::PgServer;
using morvane::testing::Describe;
using morvane::testing::ProcessResult;
using morvane::testing::RunIn;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {


// Every generated script of the folder, for a failure's message.
std::string Scripts(const fs::path& out)
{
    std::string text;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".sql" || entry.path().extension() == ".log")
            text += entry.path().filename().string() + ":\n" + readFile(entry.path()) + "\n";
    return text;
}

// The converter once, then the import twice: into the empty target and
// again into the target it filled.
void Migrate(const fs::path& folder, const std::string& odbcIni, std::vector<std::string> args,
             const std::string& launcherTarget)
{
    morvane::testing::MigrationSetup converterOnly;
    converterOnly.import = false;
    const morvane::testing::Migration converted =
        morvane::testing::Migrate(folder, odbcIni, std::move(args), launcherTarget, converterOnly);
    ASSERT_EQ(converted.convert.exitCode, 0) << Describe(converted.convert) << converted.log;
    const fs::path& out = converted.out;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run == 1 ? "into the empty target" : "the rerun");
        const ProcessResult import = RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(),
                                                          "/D=" + launcherTarget, "/RPT"});
        EXPECT_EQ(import.exitCode, 0) << Describe(import) << Scripts(out);
    }
}

// Hostile names of both dialects: quotes, a backquote, blanks, a statement
// end and a comment start.
const std::string kTable = "or`ders 'x\" ;--";
const std::string kParent = "Cust \"ómers\"";

// MariaDB: what a database holds (tables and their columns as declared,
// keys and indexes) and every row of each table, as one text.
std::string MyContents(MariaDbServer& my, const std::string& database)
{
    std::string text = my.query(
        "SELECT COALESCE(GROUP_CONCAT(CONCAT_WS(' ', TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, EXTRA)"
        " ORDER BY CAST(TABLE_NAME AS BINARY), ORDINAL_POSITION SEPARATOR '\\n'), '-')"
        " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " + MyLiteral(database));
    text += "\n" + my.query("SELECT COALESCE(GROUP_CONCAT(CONCAT_WS(' ', TABLE_NAME, INDEX_NAME, COLUMN_NAME,"
                            " NON_UNIQUE) ORDER BY CAST(TABLE_NAME AS BINARY), INDEX_NAME, SEQ_IN_INDEX"
                            " SEPARATOR '\\n'), '-') FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = " +
                            MyLiteral(database));
    text += "\n" + my.query("SELECT COALESCE(MD5(GROUP_CONCAT(CONCAT_WS('|', id, name, HEX(name)) ORDER BY id"
                            " SEPARATOR '\\n')), '-') FROM " + BackQuoted(database) + "." + BackQuoted(kParent));
    text += "\n" + my.query("SELECT COALESCE(MD5(GROUP_CONCAT(CONCAT_WS('|', id, cust, amount, HEX(note)) ORDER BY id"
                            " SEPARATOR '\\n')), '-') FROM " + BackQuoted(database) + "." + BackQuoted(kTable));
    text += "\n" + my.query("SELECT COALESCE(MD5(GROUP_CONCAT(CONCAT_WS('|', id, name, s) ORDER BY id"
                            " SEPARATOR '\\n')), '-') FROM " + BackQuoted(database) + ".`v w`");
    return text;
}

// PostgreSQL: the same for one schema of a database.
std::string PgContents(PgServer& pg, const std::string& database, const std::string& schema)
{
    std::string text = pg.query(
        "SELECT coalesce(string_agg(concat_ws(' ', c.relname, a.attname, format_type(a.atttypid, a.atttypmod),"
        " a.attnotnull), E'\\n' ORDER BY c.relname COLLATE \"C\", a.attnum), '-')"
        " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid"
        " WHERE n.nspname = " + Literal(schema) + " AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped",
        database);
    text += "\n" + pg.query("SELECT coalesce(string_agg(c.relname || ' ' || i.relname, E'\\n' ORDER BY i.relname"
                            " COLLATE \"C\"), '-') FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid"
                            " JOIN pg_class c ON c.oid = x.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                            " WHERE n.nspname = " + Literal(schema),
                            database);
    text += "\n" + pg.query("SELECT coalesce(md5(string_agg(concat_ws('|', id, name), E'\\n' ORDER BY id)), '-') FROM " +
                                Quoted(schema) + "." + Quoted(kParent),
                            database);
    text += "\n" + pg.query("SELECT coalesce(md5(string_agg(concat_ws('|', id, cust, amount, note), E'\\n' ORDER BY id)),"
                            " '-') FROM " + Quoted(schema) + "." + Quoted(kTable),
                            database);
    return text;
}

} // namespace

TEST(OneServer, MariaDbIntoAnotherDatabaseOfItsServerLeavesTheSourceWhole)
{
    MariaDbServer& my = MariaDbServer::instance();
    // Names that need quoting everywhere a database is named: blanks and
    // quotes, and in the target's a backquote and a double quote.
    const std::string source = "os src'x";
    const std::string target = "os dst`q 'y\"";
    my.query("DROP DATABASE IF EXISTS " + BackQuoted(source) + "; CREATE DATABASE " + BackQuoted(source) +
             " CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE " + BackQuoted(kParent) + " (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40) NOT NULL,"
             " UNIQUE KEY u_name (name));"
             "CREATE TABLE " + BackQuoted(kTable) + " (id BIGINT PRIMARY KEY, cust INT, amount DECIMAL(8,2),"
             " note TEXT, KEY ix_amount (amount), CONSTRAINT fk_cust FOREIGN KEY (cust) REFERENCES " +
             BackQuoted(kParent) + " (id));"
             "INSERT INTO " + BackQuoted(kParent) + " VALUES (1, 'Ann'), (2, 'Bé''s \"shop\" `q`'), (3, 'back\\\\slash');"
             "INSERT INTO " + BackQuoted(kTable) + " VALUES (10, 1, 12.50, NULL), (11, 2, -0.01, 'tab\\there'),"
             " (12, 3, NULL, 'x;-- DROP DATABASE');"
             // A view, whose body the server keeps with every table named
             // with its database, and a string that holds such a name.
             "CREATE VIEW `v w` AS SELECT o.id, c.name, " + MyLiteral(BackQuoted(source) + ".x") + " AS s FROM " + BackQuoted(kTable) +
             " o JOIN " + BackQuoted(kParent) + " c ON c.id = o.cust;"
             // A table alias spelled as the database: the server writes its
             // columns `os src'x`.`name`, which name no database.
             "CREATE VIEW `v alias` AS SELECT " + BackQuoted(source) + ".id, " + BackQuoted(source) +
             ".name FROM " + BackQuoted(kParent) + " " + BackQuoted(source) + " WHERE " + BackQuoted(source) +
             ".id > 1;",
             source);
    const std::string before = MyContents(my, source);
    ASSERT_NE(before.find("ix_amount"), std::string::npos) << before;

    const std::string odbcIni = morvane::testing::MariaDbSource(source);
    const std::vector<std::string> common = {"/U=root", "/T=" + source + ".*", "/V=" + source + ".*", "/TARGET=MariaDB",
                                             "/TH=127.0.0.1:" + std::to_string(my.port()), "/TU=root"};
    const struct {
        const char* name;
        std::vector<std::string> placement;
    } kLegs[] = {
        {"the target database named by /TD and /OSN", {"/TD=" + target, "/OSN=" + target}},
        {"the target database named by /TD alone", {"/TD=" + target}},
    };
    TempDir work;
    int n = 0;
    for (const auto& leg : kLegs) {
        SCOPED_TRACE(leg.name);
        my.query("DROP DATABASE IF EXISTS " + BackQuoted(target) + "; CREATE DATABASE " + BackQuoted(target) +
                 " CHARACTER SET utf8mb4;");
        std::vector<std::string> args = common;
        args.insert(args.end(), leg.placement.begin(), leg.placement.end());
        Migrate(work.path() / std::to_string(++n), odbcIni, args, "MariaDB");
        EXPECT_EQ(MyContents(my, source), before);
        if (::testing::Test::HasFailure())
            break;
        EXPECT_EQ(MyContents(my, target), before);
        // The target's view reads the target's tables, not the source's.
        my.query("DELETE FROM " + BackQuoted(target) + "." + BackQuoted(kTable) + " WHERE id = 12");
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM " + BackQuoted(target) + ".`v w`"), "2");
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM " + BackQuoted(source) + ".`v w`"), "3");
        const std::string aliased = "SELECT GROUP_CONCAT(CONCAT(id, ':', name) ORDER BY id SEPARATOR '|') FROM ";
        EXPECT_EQ(my.query(aliased + BackQuoted(target) + ".`v alias`"), my.query(aliased + BackQuoted(source) + ".`v alias`"));
        // The scripts' headers and the import's lines name where each object
        // goes: the database of /OSN, or none (the one the import connects
        // to), never the source's.
        const bool named = leg.placement.size() == 2;
        int lines = 0;
        for (const auto& entry : fs::directory_iterator(work.path() / std::to_string(n) / "out")) {
            const std::string file = entry.path().filename().string();
            if (!file.ends_with(".sh") && !file.ends_with("_tab.sql") && !file.ends_with(".sql"))
                continue;
            std::istringstream text(readFile(entry.path()));
            for (std::string line; std::getline(text, line);) {
                if (line.find("Importing Table ") == std::string::npos && line.find("Importing View ") == std::string::npos &&
                    line.find("-- DDL script for table") == std::string::npos &&
                    line.find("-- View definition script") == std::string::npos)
                    continue;
                ++lines;
                EXPECT_EQ(line.find("os src"), std::string::npos) << file << ": " << line;
                EXPECT_EQ(line.find("os dst") != std::string::npos, named) << file << ": " << line;
            }
        }
        EXPECT_GE(lines, 8);  // two tables and two views, a header and a line each
    }
    my.query("DROP DATABASE " + BackQuoted(source) + "; DROP DATABASE IF EXISTS " + BackQuoted(target));
}

TEST(OneServer, PostgreSqlIntoAnotherDatabaseOrSchemaOfItsServerLeavesTheSourceWhole)
{
    PgServer& pg = PgServer::instance();
    const std::string source = "os_pg_src";
    const std::string other = "os_pg_dst";
    const std::string schema = "x \"sch\"; 'y";
    pg.query("DROP DATABASE IF EXISTS " + source + " WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS " + other + " WITH (FORCE)");
    pg.query("CREATE DATABASE " + source);
    pg.query("CREATE DATABASE " + other);
    pg.query("CREATE TABLE public." + Quoted(kParent) + " (id int GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
             " name text NOT NULL UNIQUE);"
             "CREATE TABLE public." + Quoted(kTable) + " (id bigint PRIMARY KEY, cust int REFERENCES public." +
             Quoted(kParent) + " (id), amount numeric(8,2), note text);"
             "CREATE INDEX ix_amount ON public." + Quoted(kTable) + " (amount);"
             "INSERT INTO public." + Quoted(kParent) + " VALUES (1, 'Ann'), (2, 'Bé''s \"shop\" `q`'), (3, E'back\\\\slash');"
             "INSERT INTO public." + Quoted(kTable) + " VALUES (10, 1, 12.50, NULL), (11, 2, -0.01, E'tab\\there'),"
             " (12, 3, NULL, 'x;-- DROP SCHEMA public');"
             "CREATE SCHEMA " + Quoted(schema) + ";",
             source);
    const std::string before = PgContents(pg, source, "public");
    ASSERT_NE(before.find("ix_amount"), std::string::npos) << before;

    const std::string odbcIni = morvane::testing::PgSource(source);
    const std::vector<std::string> common = {"/U=" + pg.user(), "/T=public.*", "/TARGET=PostgreSQL", "/TVER=15",
                                             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TU=" + pg.user()};
    const struct {
        const char* name;
        std::vector<std::string> placement;
        std::string database;
        std::string schema;
    } kLegs[] = {
        {"public of another database", {"/TD=" + other}, other, "public"},
        {"a schema of the source's own database", {"/TD=" + source, "/OSN=" + schema}, source, schema},
    };
    TempDir work;
    int n = 0;
    for (const auto& leg : kLegs) {
        SCOPED_TRACE(leg.name);
        std::vector<std::string> args = common;
        args.insert(args.end(), leg.placement.begin(), leg.placement.end());
        Migrate(work.path() / std::to_string(++n), odbcIni, args, "PostgreSQL");
        EXPECT_EQ(PgContents(pg, source, "public"), before);
        if (::testing::Test::HasFailure())
            break;
        EXPECT_EQ(PgContents(pg, leg.database, leg.schema), before);
    }
    pg.query("DROP DATABASE " + source + " WITH (FORCE)");
    pg.query("DROP DATABASE " + other + " WITH (FORCE)");
}
