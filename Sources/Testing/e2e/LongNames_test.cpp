// MariaDB keeps names of 64 characters, PostgreSQL 63 bytes. Two MariaDB
// tables whose names agree in their first 63 bytes were both created in
// PostgreSQL under the full name: PostgreSQL cut both to one name (with a
// NOTICE), the second DROP removed the first table, and one table ended up
// holding both tables' rows while both programs said success. Columns of
// 64 characters that agree in 63 fared alike. Every name the run writes
// into PostgreSQL now fits by the rule the keys follow: longer than 63
// bytes, it is cut at a character to 54 bytes and ended with "_" and 8 hex
// digits of the MD5 of the whole name; the DDL, its DROP guards, the
// \COPY, the comments, a view's body and the numbering's continuation all
// name the one placed name, and the log names each rename. A second run
// over the first keeps each table with its own rows.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::MariaDbSource;
using morvane::testing::MigrateWhole;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kSqliteOdbc;

// 63 characters, one byte each.
const std::string kTableBase = "orders_of_the_customers_that_came_back_after_the_winter_sale_in";
const std::string kColumnBase = "amount_paid_by_the_customer_in_the_currency_of_the_order_placed";
// 40 characters of two bytes each: 40 characters for MariaDB, 80 bytes
// for PostgreSQL, cut at a character.
const std::string kWide = [] {
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += "\xC5\xBE"; // z with caron
    return s;
}();

// The name PostgreSQL gets for a longer one, by PostgreSQL's own md5();
// `keep` bytes of ASCII.
std::string Placed(PgServer& pg, const std::string& name, std::size_t keep)
{
    return name.substr(0, keep) + "_" + pg.query("SELECT left(md5(convert_to('" + name + "', 'UTF8')), 8)");
}

} // namespace

TEST(LongNames, TablesAndColumnsThatAgreeInTheFirst63BytesStayApartInPostgreSql)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string one = kTableBase + "1";
    const std::string two = kTableBase + "2";
    const std::string first = kColumnBase + "1";
    const std::string second = kColumnBase + "2";
    my.query("DROP DATABASE IF EXISTS ln_source; CREATE DATABASE ln_source CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    const std::string view = kTableBase + "v";
    my.query("CREATE TABLE `" + one + "` (id INT PRIMARY KEY, `" + first + "` VARCHAR(20) COMMENT 'the first', `" +
                 second + "` VARCHAR(20)) COMMENT 'table one';"
                 " INSERT INTO `" + one + "` VALUES (1, 'one-a', 'one-b'), (2, 'it''s one', NULL);"
                 " CREATE TABLE `" + two + "` (id INT AUTO_INCREMENT PRIMARY KEY, `" + first + "` VARCHAR(20), `" + second +
                 "` VARCHAR(20));"
                 " INSERT INTO `" + two + "` VALUES (1, 'two-a', 'two-b'), (3, NULL, 'two \"c\"');"
                 " CREATE TABLE `" + kWide + "` (id INT PRIMARY KEY, `" + kWide + "` INT);"
                 " INSERT INTO `" + kWide + "` VALUES (7, 70);"
                 " CREATE VIEW `" + view + "` AS SELECT id, `" + first + "` FROM `" + one + "` WHERE id > 1;",
             "ln_source");
    auto mariaRows = [&](const std::string& table) {
        return my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(`" + first + "`, 'N'), IFNULL(`" + second +
                            "`, 'N')) ORDER BY id SEPARATOR ';') FROM `" + table + "`",
                        "ln_source");
    };
    const std::string rowsOne = mariaRows(one);
    const std::string rowsTwo = mariaRows(two);
    ASSERT_EQ(rowsOne, "1|one-a|one-b;2|it's one|N");
    ASSERT_EQ(rowsTwo, "1|two-a|two-b;3|N|two \"c\"");

    pg.query("DROP DATABASE IF EXISTS ln_pg WITH (FORCE)");
    pg.query("CREATE DATABASE ln_pg");
    pg.query("CREATE SCHEMA ln_source", "ln_pg");
    const std::string placedOne = Placed(pg, one, 54);
    const std::string placedTwo = Placed(pg, two, 54);
    const std::string placedFirst = Placed(pg, first, 54);
    const std::string placedSecond = Placed(pg, second, 54);
    // 27 characters of two bytes.
    const std::string placedWide = Placed(pg, kWide, 54);
    const std::string placedView = Placed(pg, view, 54);
    ASSERT_NE(placedOne, placedTwo);
    ASSERT_EQ(placedOne.size(), 63u);

    TempDir work;
    const std::vector<std::string> args = {"/U=root", "/T=ln_source.*", "/V=ln_source.*", "/TARGET=PostgreSQL", "/TVER=15",
                                           "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=ln_pg",
                                           "/TU=" + pg.user()};
    // The same migration twice over one target: the second run's DROP
    // guards name each table by its own placed name.
    for (const char* run : {"first run", "second run"}) {
        SCOPED_TRACE(run);
        const std::string log = MigrateWhole(work.path() / "to-postgresql", MariaDbSource("ln_source"), args,
                                        "PostgreSQL");
        if (::testing::Test::HasFailure())
            return;
        EXPECT_EQ(pg.query("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class c JOIN pg_namespace n"
                           " ON n.oid = c.relnamespace WHERE n.nspname = 'ln_source' AND c.relkind = 'r'",
                           "ln_pg"),
                  placedOne + "," + placedTwo + "," + placedWide);
        auto pgRows = [&](const std::string& table) {
            return pg.query("SELECT string_agg(concat_ws('|', id, coalesce(\"" + placedFirst + "\", 'N'), coalesce(\"" +
                                placedSecond + "\", 'N')), ';' ORDER BY id) FROM ln_source.\"" + table + "\"",
                            "ln_pg");
        };
        EXPECT_EQ(pgRows(placedOne), rowsOne);
        EXPECT_EQ(pgRows(placedTwo), rowsTwo);
        // The numbering of the second table goes on in its own sequence.
        EXPECT_EQ(pg.query("WITH added AS (INSERT INTO ln_source.\"" + placedTwo + "\" (\"" + placedFirst +
                               "\") VALUES ('next') RETURNING id) SELECT id FROM added",
                           "ln_pg"),
                  "4");
        // The view's body names the placed table and column.
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, \"" + placedFirst + "\"), ';' ORDER BY id) FROM ln_source.\"" +
                               placedView + "\"",
                           "ln_pg"),
                  "2|it's one");
        // The comments are on the placed table and column.
        EXPECT_EQ(pg.query("SELECT obj_description('ln_source.\"" + placedOne + "\"'::regclass, 'pg_class') || '|' ||"
                           " col_description('ln_source.\"" + placedOne + "\"'::regclass, 2)",
                           "ln_pg"),
                  "table one|the first");
        EXPECT_EQ(pg.query("SELECT concat_ws('|', id, \"" + placedWide + "\") FROM ln_source.\"" + placedWide + "\"",
                           "ln_pg"),
                  "7|70");
        for (const auto& [from, to] : {std::pair{one, placedOne}, std::pair{two, placedTwo},
                                       std::pair{first, placedFirst}, std::pair{second, placedSecond},
                                       std::pair{kWide, placedWide}, std::pair{view, placedView}})
            EXPECT_NE(log.find("\"" + from + "\" is longer than the 63 bytes PostgreSQL keeps; it is \"" + to + "\""),
                      std::string::npos)
                << from << "\n" << log;
    }

    my.query("DROP DATABASE ln_source");
    pg.query("DROP DATABASE ln_pg WITH (FORCE)");
}

// SQLite keeps names of any length: 80 characters, agreeing in their first
// 70, into PostgreSQL (63 bytes) and into MariaDB (64 characters), where
// they keep 54 bytes or 55 characters and the hash.
TEST(LongNames, SqliteTablesAndColumnsLongerThanTheTargetKeepsStayApart)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string base = std::string(70, 't');
    const std::string one = base + "_first_one";
    const std::string two = base + "_second_on";
    const std::string first = std::string(70, 'c') + "_column_a";
    const std::string second = std::string(70, 'c') + "_column_b";
    TempDir work;
    const fs::path db = work.path() / "source.db";
    const ProcessResult made = morvane::testing::runProcess(
        {"sqlite3", "-bail", db.string(),
         "CREATE TABLE " + one + " (id INTEGER PRIMARY KEY, " + first + " TEXT, " + second + " TEXT);"
         " INSERT INTO " + one + " VALUES (1, 'one-a', 'one-b'), (2, 'it''s one', NULL);"
         " CREATE TABLE " + two + " (id INTEGER PRIMARY KEY, " + first + " TEXT, " + second + " TEXT);"
         " INSERT INTO " + two + " VALUES (1, 'two-a', 'two-b'), (3, NULL, 'two \"c\"');"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string odbc = "[src]\nDriver=" + std::string(kSqliteOdbc) + "\nDatabase=" + db.string() + "\n";

    struct Leg {
        const char* target;
        std::size_t keep;
    };
    for (const Leg& leg : {Leg{"PostgreSQL", 54}, Leg{"MariaDB", 55}}) {
        SCOPED_TRACE(leg.target);
        const bool postgres = std::string(leg.target) == "PostgreSQL";
        std::vector<std::string> args = {"/T=*.*"};
        if (postgres) {
            pg.query("DROP DATABASE IF EXISTS ln_sqlite WITH (FORCE)");
            pg.query("CREATE DATABASE ln_sqlite");
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                     "/TD=ln_sqlite", "/TU=" + pg.user()});
        } else {
            my.query("DROP DATABASE IF EXISTS ln_sqlite; CREATE DATABASE ln_sqlite CHARACTER SET utf8mb4;"
                     " SET GLOBAL local_infile = 1;");
            args.insert(args.end(), {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
                                     "/TD=ln_sqlite", "/TU=root"});
        }
        const std::string log = MigrateWhole(work.path() / leg.target, odbc, args, leg.target);
        if (::testing::Test::HasFailure())
            return;
        const std::string placedOne = Placed(pg, one, leg.keep);
        const std::string placedTwo = Placed(pg, two, leg.keep);
        const std::string placedFirst = Placed(pg, first, leg.keep);
        const std::string placedSecond = Placed(pg, second, leg.keep);
        ASSERT_NE(placedOne, placedTwo);
        std::string rowsOne;
        std::string rowsTwo;
        if (postgres) {
            auto rows = [&](const std::string& table) {
                return pg.query("SELECT string_agg(concat_ws('|', id, coalesce(\"" + placedFirst + "\", 'N'),"
                                " coalesce(\"" + placedSecond + "\", 'N')), ';' ORDER BY id) FROM \"" + table + "\"",
                                "ln_sqlite");
            };
            rowsOne = rows(placedOne);
            rowsTwo = rows(placedTwo);
        } else {
            auto rows = [&](const std::string& table) {
                return my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(`" + placedFirst + "`, 'N'), IFNULL(`" +
                                    placedSecond + "`, 'N')) ORDER BY id SEPARATOR ';') FROM `" + table + "`",
                                "ln_sqlite");
            };
            rowsOne = rows(placedOne);
            rowsTwo = rows(placedTwo);
        }
        EXPECT_EQ(rowsOne, "1|one-a|one-b;2|it's one|N");
        EXPECT_EQ(rowsTwo, "1|two-a|two-b;3|N|two \"c\"");
        for (const auto& [from, to] : {std::pair{one, placedOne}, std::pair{two, placedTwo},
                                       std::pair{first, placedFirst}, std::pair{second, placedSecond}})
            EXPECT_NE(log.find("\"" + from + "\" is longer than the " +
                               std::string(postgres ? "63 bytes PostgreSQL" : "64 characters the MySQL family") +
                               " keeps; it is \"" + to + "\""),
                      std::string::npos)
                << from << "\n" << log;
    }
    pg.query("DROP DATABASE ln_sqlite WITH (FORCE)");
    my.query("DROP DATABASE ln_sqlite");
}

// A MariaDB table named with 64 Cyrillic letters, and another that differs
// in its last letter only: each letter takes five bytes in a data file's
// name, which the file system would refuse at 255. Both tables arrive in
// PostgreSQL (there cut to 63 bytes by the rule above), each with its own
// rows, and both programs end with 0.
TEST(LongNames, MariaDbTablesOf64CyrillicLettersArriveEachWithItsRows)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    std::string one;
    for (int i = 0; i < 64; ++i)
        one += "\xD0\xB6";  // U+0436
    const std::string two = one.substr(0, one.size() - 2) + "\xD0\xB7";
    my.query("DROP DATABASE IF EXISTS ln_cyr; CREATE DATABASE ln_cyr CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE `" + one + "` (id INT PRIMARY KEY, v VARCHAR(10)); INSERT INTO `" + one +
                 "` VALUES (1, 'a'), (2, 'b');"
                 " CREATE TABLE `" + two + "` (id INT PRIMARY KEY, v VARCHAR(10)); INSERT INTO `" + two +
                 "` VALUES (3, 'c');",
             "ln_cyr");
    pg.query("DROP DATABASE IF EXISTS ln_cyr_pg WITH (FORCE)");
    pg.query("CREATE DATABASE ln_cyr_pg");
    pg.query("CREATE SCHEMA ln_cyr", "ln_cyr_pg");
    TempDir work;
    MigrateWhole(work.path(), MariaDbSource("ln_cyr"),
                 {"/U=root", "/T=ln_cyr.*", "/TARGET=PostgreSQL", "/TVER=15",
                  "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=ln_cyr_pg", "/TU=" + pg.user()},
                 "PostgreSQL");
    if (::testing::Test::HasFailure())
        return;
    // Two tables, each with its own rows (the cut names end in hashes, in
    // no order of their own).
    const std::string names = pg.query("SELECT string_agg(quote_ident(c.relname), ',' ORDER BY c.relname) FROM pg_class c"
                                       " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'ln_cyr'"
                                       " AND c.relkind = 'r'",
                                       "ln_cyr_pg");
    const std::size_t comma = names.find(',');
    ASSERT_NE(comma, std::string::npos) << names;
    std::vector<std::string> rows;
    for (const std::string& name : {names.substr(0, comma), names.substr(comma + 1)})
        rows.push_back(pg.query("SELECT string_agg(id || v, ',' ORDER BY id) FROM ln_cyr." + name, "ln_cyr_pg"));
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"1a,2b", "3c"})) << names;
    my.query("DROP DATABASE ln_cyr");
    pg.query("DROP DATABASE ln_cyr_pg WITH (FORCE)");
}

// A long name that holds a line break (SQLite takes any character in a
// quoted name): the log line of its rename shows the break escaped, as
// every other line of the run shows a name, on the console and in
// morvane.log; no line of either begins with what followed the break.
TEST(LongNames, TheRenameOfANameWithALineBreakIsOneLineOfTheLog)
{
    PgServer& pg = PgServer::instance();
    const std::string tail = "forged line: Error " + std::string(60, 'x');
    const std::string column = "first\n" + tail;
    TempDir work;
    const fs::path db = work.path() / "source.db";
    const ProcessResult made = morvane::testing::runProcess(
        {"sqlite3", "-bail", db.string(),
         "CREATE TABLE broken (id INTEGER PRIMARY KEY, \"" + column + "\" TEXT); INSERT INTO broken VALUES (1, 'a');"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path out = morvane::testing::MakeRunFolder(
        work.path(), "[src]\nDriver=" + std::string(kSqliteOdbc) + "\nDatabase=" + db.string() + "\n", "");
    const morvane::testing::ConverterRun run = morvane::testing::ConvertIn(
        work.path(), out,
        {"/D=src", "/T=*.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
         "/TD=ln_break", "/TU=" + pg.user(), "/IMPS=Unix", "/DIR=" + out.string() + "/"});
    ASSERT_FALSE(run.log.empty()) << Describe(run);
    const std::string shown = "\"first\\n" + tail + "\" is longer than the 63 bytes PostgreSQL keeps";
    for (const auto& [where, text] : {std::pair<const char*, std::string>{"morvane.log", run.log},
                                      std::pair<const char*, std::string>{"console", run.screen()}}) {
        SCOPED_TRACE(where);
        EXPECT_NE(text.find(shown), std::string::npos) << text;
        EXPECT_EQ(text.find("\n" + tail), std::string::npos) << text;
    }
}

// A file of SQL's names, into either family: one spelled like the words the
// converter marks its own texts with arrives whole (it was cut and ended
// with digits, measured with those words in it, though it fits), and one
// longer than the target keeps, whatever it begins with, arrives cut by
// the run's rule, the log naming each rename with the name it becomes.
TEST(LongNames, AScriptsNamesAreCutOnlyWhereTheTargetCannotKeepThemAndEachCutIsLogged)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string word = "MORVANE_SOURCE_LETTER_M_REPLACER";
    const std::string fits = word + "x";                      // 33 characters
    const std::string longWord = "morvane_" + word + "_" + std::string(40, 'w');
    const std::string plainLong = std::string(70, 'c');
    const struct {
        const char* label;
        bool toPg;
        const char* source;
        char quote;
        int kept;  // of an ASCII name cut: its first letters, then "_" and 8 digits of its MD5
        const char* keeps;
    } runs[] = {
        {"a MySQL script into PostgreSQL", true, "MySQL", '`', 54, "63 bytes PostgreSQL keeps"},
        {"a PostgreSQL script into MariaDB", false, "PostgreSQL", '"', 55, "64 characters MySQL and MariaDB keep"},
    };
    int n = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.label);
        const auto quoted = [&](const std::string& name) { return std::string(1, run.quote) + name + run.quote; };
        // The name cut by the run's rule, its MD5 by PostgreSQL's md5().
        const auto fitted = [&](const std::string& name) {
            return name.substr(0, run.kept) + "_" + pg.query("SELECT left(md5('" + name + "'), 8)");
        };
        TempDir work;
        fs::create_directories(work / "in");
        std::ofstream(work / "in" / "names.sql", std::ios::binary)
            << "CREATE TABLE t (id int, " << quoted(fits) << " int, " << quoted(longWord) << " int, "
            << quoted(plainLong) << " int);\nINSERT INTO t VALUES (1, 2, 3, 4);\nINSERT INTO t (id, "
            << quoted(longWord) << ") VALUES (5, 6);\n";
        const std::string db = "ln_script_" + std::to_string(++n) + "_" + std::to_string(::getpid());
        std::vector<std::string> args = {"/SOURCE=" + std::string(run.source), "/TH=127.0.0.1", "/TD=" + db,
                                         "/F=" + (work / "in" / "names.sql").string()};
        std::vector<std::string> env;
        fs::path out;
        if (run.toPg) {
            pg.freshDatabase(db);
            out = morvane::testing::MakeRunFolder(work.path(), "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            morvane::testing::MakeMariaDbAccount(my, "ln_writer", "Ln'pass1", {db});
            out = morvane::testing::MakeRunFolder(work.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=ln_writer"});
            env.push_back("MORVANE_TARGET_PASSWORD=Ln'pass1");
        }
        args.push_back("/DIR=" + out.string() + "/");
        const ProcessResult converted = RunIn(work.path(), "Morvane", args, env);
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        EXPECT_EQ(converted.exitCode, 0) << Describe(converted) << log;
        for (const std::string& name : {longWord, plainLong}) {
            const std::string named = "the name \"" + name + "\" is longer than the " + run.keeps + "; it is \"" +
                                      fitted(name) + "\" there";
            EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
        }
        EXPECT_EQ(log.find("the name \"" + fits + "\""), std::string::npos) << log;
        const ProcessResult imported = RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), run.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
            env);
        EXPECT_EQ(imported.exitCode, 0) << Describe(imported) << log;
        const std::string columns =
            run.toPg ? pg.query("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM "
                                "information_schema.columns WHERE table_name = 't'",
                                db)
                     : my.query("SELECT GROUP_CONCAT(column_name ORDER BY ordinal_position) FROM "
                                "information_schema.columns WHERE table_schema = '" + db + "' AND table_name = 't'");
        EXPECT_EQ(columns, "id," + fits + "," + fitted(longWord) + "," +
                               fitted(plainLong));
        const std::string cut = fitted(longWord);
        const std::string rows =
            run.toPg ? pg.query("SELECT string_agg(concat_ws(':', id, \"" + fits + "\", \"" + cut + "\"), ',' ORDER BY id) FROM t", db)
                     : my.query("SELECT GROUP_CONCAT(CONCAT_WS(':', id, `" + fits + "`, `" + cut + "`) ORDER BY id) FROM t", db);
        EXPECT_EQ(rows, "1:2:3,5:6");
        if (!run.toPg)
            my.query("DROP DATABASE IF EXISTS " + db);
    }
}
