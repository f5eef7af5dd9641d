// Conversions of files without a database, as a user runs them:
// bin/Morvane /SOURCE=... /TARGET=... '/F=<folder>/*' /DIR=out converts a
// folder of SQL scripts with the example grammars and rules of the program
// folder, and the scripts it writes are run on the real target (MariaDB or
// PostgreSQL 15), where the objects must arrive as the source meant them.
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

struct OfflineRun {
    int exitCode = -1;
    std::string screen;
    std::string log;
    std::string trace;
};

// The scripts of `in` below the run folder, converted into `out`. The run
// folder is the working folder (it has no morvane.ini: the defaults hold).
OfflineRun ConvertFiles(const TempDir& folder, const std::string& source, const std::string& target,
                        const std::vector<std::string>& extra = {})
{
    fs::create_directories(folder / "out");
    std::vector<std::string> argv = {"env",
                                     "-C",
                                     folder.path().string(),
                                     "ASAN_OPTIONS=detect_leaks=0",
                                     MORVANE_BIN_DIR "/Morvane",
                                     "/SOURCE=" + source,
                                     "/TARGET=" + target,
                                     "/F=" + (folder / "in").string() + "/*",
                                     "/DIR=" + (folder / "out").string() + "/"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const morvane::testing::ProcessResult result = morvane::testing::runProcess(argv);
    OfflineRun run;
    run.exitCode = result.exitCode;
    run.screen = result.out + result.err;
    if (fs::exists(folder / "out" / "morvane.log"))
        run.log = readFile(folder / "out" / "morvane.log");
    if (fs::exists(folder / "out" / "morvane.trc"))
        run.trace = readFile(folder / "out" / "morvane.trc");
    return run;
}

std::string Written(const TempDir& folder, const std::string& name)
{
    const fs::path path = folder / "out" / name;
    return fs::exists(path) ? readFile(path) : std::string("<missing " + name + ">");
}

// PostgreSQL scripts: a table whose name is not ASCII, with a default that
// holds a quote and a backslash and a comment; a second script with a
// foreign key that cascades and a view over both.
const char* kPgCities = "CREATE TABLE \"St\xC3\xA4" "dte\" (\n"
                        "    id integer NOT NULL,\n"
                        "    name varchar(40) NOT NULL DEFAULT 'O''Brien \\ back',\n"
                        "    note text,\n"
                        "    PRIMARY KEY (id)\n"
                        ");\n"
                        "COMMENT ON TABLE \"St\xC3\xA4" "dte\" IS 'Z\xC3\xBCrich und K\xC3\xB6ln';\n"
                        "CREATE INDEX staedte_name ON \"St\xC3\xA4" "dte\" (name);\n";
const char* kPgShops = "CREATE TABLE shops (\n"
                       "    shop_id integer NOT NULL,\n"
                       "    city_id integer NOT NULL,\n"
                       "    title varchar(60),\n"
                       "    PRIMARY KEY (shop_id),\n"
                       "    CONSTRAINT shops_city FOREIGN KEY (city_id) REFERENCES \"St\xC3\xA4" "dte\" (id)"
                       " ON DELETE CASCADE\n"
                       ");\n"
                       "CREATE VIEW shop_cities AS SELECT s.shop_id, c.name FROM shops s"
                       " JOIN \"St\xC3\xA4" "dte\" c ON c.id = s.city_id;\n";

// The same objects in MySQL's dialect: back quotes, AUTO_INCREMENT, a
// backslash-escaped quote, table options.
const char* kMyCities = "CREATE TABLE `St\xC3\xA4" "dte` (\n"
                        "  `id` int NOT NULL AUTO_INCREMENT,\n"
                        "  `name` varchar(40) NOT NULL DEFAULT 'O\\'Brien \\\\ back',\n"
                        "  `note` text,\n"
                        "  PRIMARY KEY (`id`)\n"
                        ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
                        "CREATE INDEX `staedte_name` ON `St\xC3\xA4" "dte` (`name`);\n";
const char* kMyShops = "CREATE TABLE `shops` (\n"
                       "  `shop_id` int NOT NULL,\n"
                       "  `city_id` int NOT NULL,\n"
                       "  `title` varchar(60),\n"
                       "  PRIMARY KEY (`shop_id`),\n"
                       "  CONSTRAINT `shops_city` FOREIGN KEY (`city_id`) REFERENCES `St\xC3\xA4" "dte` (`id`)"
                       " ON DELETE CASCADE\n"
                       ") ENGINE=InnoDB;\n"
                       "CREATE VIEW `shop_cities` AS SELECT `s`.`shop_id`, `c`.`name` FROM `shops` `s`"
                       " JOIN `St\xC3\xA4" "dte` `c` ON `c`.`id` = `s`.`city_id`;\n";

// The converter's exit code for a run whose scripts converted but for
// statements written back flagged for manual work.
constexpr int kManualWork = 2;

std::string Database(const char* prefix)
{
    return std::string(prefix) + std::to_string(::getpid());
}

} // namespace

TEST(OfflineFiles, PostgreSqlScriptsConvertForMariaDbAndRunThere)
{
    TempDir folder;
    folder.write("in/1_cities.sql", kPgCities);
    folder.write("in/2_shops.sql", kPgShops);
    const OfflineRun run = ConvertFiles(folder, "PostgreSQL", "MySQL");
    ASSERT_EQ(run.exitCode, 0) << run.screen;
    EXPECT_NE(run.screen.find("Reading file list...(2 files) OK"), std::string::npos) << run.screen;
    EXPECT_NE(run.log.find("Reading files (template "), std::string::npos) << run.log;
    const std::string cities = Written(folder, "1_cities.sql"), shops = Written(folder, "2_shops.sql");
    EXPECT_NE(cities.find("CREATE TABLE `St\xC3\xA4" "dte`"), std::string::npos) << cities;

    MariaDbServer& server = MariaDbServer::instance();
    const std::string db = Database("offline_pg_");
    server.query("CREATE DATABASE " + db + " CHARACTER SET utf8mb4");
    for (const std::string* script : {&cities, &shops}) {
        const morvane::testing::ProcessResult applied = server.mysql(*script, db);
        ASSERT_EQ(applied.exitCode, 0) << applied.err << "\n" << *script;
    }
    // The default keeps its quote and backslash, the comment its letters.
    server.query("INSERT INTO `St\xC3\xA4" "dte` (id) VALUES (1), (2)", db);
    EXPECT_EQ(server.query("SELECT name FROM `St\xC3\xA4" "dte` WHERE id = 1", db), "O'Brien \\ back");
    EXPECT_EQ(server.query("SELECT hex(name) FROM `St\xC3\xA4" "dte` WHERE id = 1", db),
              "4F27427269656E205C206261636B");
    EXPECT_EQ(server.query("SELECT table_comment FROM information_schema.tables WHERE table_schema = '" + db +
                               "' AND table_name = 'St\xC3\xA4" "dte'"),
              "Z\xC3\xBCrich und K\xC3\xB6ln");
    EXPECT_EQ(server.query("SELECT count(*) FROM information_schema.statistics WHERE table_schema = '" + db +
                               "' AND index_name = 'staedte_name'"),
              "1");
    // The view answers through the foreign key, which cascades.
    server.query("INSERT INTO shops VALUES (10, 1, 'a'), (11, 2, 'b')", db);
    EXPECT_EQ(server.query("SELECT shop_id FROM shop_cities ORDER BY shop_id", db), "10\n11");
    server.query("DELETE FROM `St\xC3\xA4" "dte` WHERE id = 2", db);
    EXPECT_EQ(server.query("SELECT group_concat(shop_id) FROM shops", db), "10");
    server.query("DROP DATABASE " + db);
}

// A PostgreSQL script's column collations and named column constraints,
// which MariaDB refuses as written: a collation becomes the target's
// nearest one or goes with a warning naming its column; a named UNIQUE or
// CHECK of a column becomes a table constraint of that name, the name of a
// PRIMARY KEY or NOT NULL goes. Run on the real server, for MariaDB
// (whose Unicode collations of 10.10 on keep case and accents apart, as
// PostgreSQL's do) and for MySQL (which keeps only "C" and "POSIX").
const char* kPgCollated =
    "CREATE DOMAIN code AS varchar(10) COLLATE \"C\" NOT NULL;\n"
    "CREATE TABLE words (\n"
    "    id integer CONSTRAINT words_pk PRIMARY KEY,\n"
    "    c_word text COLLATE pg_catalog.\"C\",\n"
    "    de_word varchar(20) COLLATE \"de_DE\",\n"
    "    book varchar(20) COLLATE \"de-u-co-phonebk-x-icu\",\n"
    "    sv_word varchar(20) COLLATE \"sv-SE-x-icu\",\n"
    "    ci_word varchar(20) COLLATE public.nocase,\n"
    "    ja_word varchar(20) COLLATE \"ja-x-icu\",\n"
    "    k code,\n"
    "    d_word varchar(20) COLLATE \"default\",\n"
    "    serial_no integer CONSTRAINT words_serial_key UNIQUE CONSTRAINT words_serial_positive CHECK (serial_no > 0),\n"
    "    qty integer CONSTRAINT qty_nn NOT NULL CONSTRAINT qty_small CHECK (qty < 100) DEFAULT 1,\n"
    "    parent integer CONSTRAINT words_parent_fk REFERENCES words (id)\n"
    ");\n"
    "INSERT INTO words (id, c_word, de_word, k, serial_no) VALUES (1, 'a', 'Apfel', 'x', 1), (2, 'a ', 'apfel', 'x ', 2);\n";

TEST(OfflineFiles, PostgreSqlCollationsAndNamedColumnConstraintsReachTheMySqlFamily)
{
    struct Case {
        const char* target;
        const char* collations;  // of the columns that have their own, by name
        const char* dropped;     // the columns whose collation went
        const char* likeA;       // rows whose "C" column equals 'a' ('a' and 'a ')
    } const cases[] = {
        {"MariaDB",
         "book:utf8mb4_uca1400_german2_nopad_as_cs,c_word:utf8mb4_nopad_bin,de_word:utf8mb4_uca1400_nopad_as_cs,"
         "k:utf8mb4_nopad_bin,sv_word:utf8mb4_uca1400_swedish_nopad_as_cs",
         "ci_word ja_word", "1"},
        // utf8mb4_bin ignores trailing blanks, as MySQL before 8 has no
        // binary NO PAD collation.
        {"MySQL", "c_word:utf8mb4_bin,k:utf8mb4_bin", "book ci_word de_word ja_word sv_word", "2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.target);
        TempDir folder;
        folder.write("in/words.sql", kPgCollated);
        const OfflineRun run = ConvertFiles(folder, "PostgreSQL", k.target);
        ASSERT_EQ(run.exitCode, 0) << run.screen << run.log;
        const std::string script = Written(folder, "words.sql");
        // Each collation that went is named with its column in the log.
        std::istringstream dropped(k.dropped);
        for (std::string column; dropped >> column;)
            EXPECT_NE(run.log.find("of the column \"" + column + "\" is dropped"), std::string::npos)
                << column << "\n" << run.log;
        EXPECT_EQ(run.log.find("\"d_word\""), std::string::npos) << run.log;

        MariaDbServer& server = MariaDbServer::instance();
        const std::string db = Database("offline_coll_");
        server.query("DROP DATABASE IF EXISTS " + db + "; CREATE DATABASE " + db + " CHARACTER SET utf8mb4");
        const morvane::testing::ProcessResult applied = server.mysql(script, db);
        ASSERT_EQ(applied.exitCode, 0) << applied.err << "\n" << script;
        EXPECT_EQ(server.query("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ':', COLLATION_NAME) ORDER BY COLUMN_NAME) FROM"
                               " information_schema.COLUMNS WHERE TABLE_SCHEMA = '" + db + "' AND TABLE_NAME = 'words'"
                               " AND COLLATION_NAME <> 'utf8mb4_general_ci'"),
                  k.collations);
        EXPECT_EQ(server.query("SELECT GROUP_CONCAT(CONCAT(CONSTRAINT_NAME, ':', CONSTRAINT_TYPE) ORDER BY CONSTRAINT_NAME)"
                               " FROM information_schema.TABLE_CONSTRAINTS WHERE TABLE_SCHEMA = '" + db + "'"),
                  "PRIMARY:PRIMARY KEY,qty_small:CHECK,words_parent_fk:FOREIGN KEY,words_serial_key:UNIQUE,"
                  "words_serial_positive:CHECK");
        // "C" keeps 'a' and 'a ' apart on MariaDB, as PostgreSQL does.
        EXPECT_EQ(server.query("SELECT COUNT(*) FROM words WHERE c_word = 'a'", db), k.likeA);
        EXPECT_NE(server.mysql("INSERT INTO words (id, k, serial_no) VALUES (3, 'z', 0)", db).exitCode, 0);
        EXPECT_NE(server.mysql("INSERT INTO words (id, k, serial_no) VALUES (3, 'z', 1)", db).exitCode, 0);
        EXPECT_NE(server.mysql("INSERT INTO words (id, k, qty) VALUES (3, 'z', 100)", db).exitCode, 0);
        server.query("INSERT INTO words (id, k) VALUES (3, 'z')", db);
        EXPECT_EQ(server.query("SELECT qty FROM words WHERE id = 3", db), "1");
        server.query("DROP DATABASE " + db);
    }
}

// The other way, in trace mode (which maps the data types into the trace
// before the files are read): MySQL scripts into PostgreSQL 15.
TEST(OfflineFiles, MySqlScriptsConvertForPostgreSqlAndRunThere)
{
    TempDir folder;
    folder.write("in/1_cities.sql", kMyCities);
    folder.write("in/2_shops.sql", kMyShops);
    const OfflineRun run = ConvertFiles(folder, "MySQL", "PostgreSQL", {"/TRACE"});
    ASSERT_EQ(run.exitCode, 0) << run.screen << run.log;
    EXPECT_NE(run.screen.find("Reading file list...(2 files) OK"), std::string::npos) << run.screen;
    EXPECT_NE(run.trace.find("\nGlobal data type mapping...\n"), std::string::npos);
    EXPECT_EQ(run.trace.find("parser error"), std::string::npos);
    const std::string cities = Written(folder, "1_cities.sql"), shops = Written(folder, "2_shops.sql");

    PgServer& server = PgServer::instance();
    const std::string db = Database("offline_my_");
    server.query("CREATE DATABASE " + db);
    for (const std::string* script : {&cities, &shops}) {
        const morvane::testing::ProcessResult applied = server.psql(*script, db);
        ASSERT_EQ(applied.exitCode, 0) << applied.err << "\n" << *script;
    }
    // The AUTO_INCREMENT column numbers its rows, the default arrives whole.
    server.query("INSERT INTO \"St\xC3\xA4" "dte\" (note) VALUES ('x'), ('y')", db);
    EXPECT_EQ(server.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM \"St\xC3\xA4" "dte\"", db), "1,2");
    EXPECT_EQ(server.query("SELECT name FROM \"St\xC3\xA4" "dte\" WHERE id = 1", db), "O'Brien \\ back");
    EXPECT_EQ(server.query("SELECT count(*) FROM pg_indexes WHERE indexname = 'staedte_name'", db), "1");
    server.query("INSERT INTO shops VALUES (10, 1, 'a'), (11, 2, 'b')", db);
    EXPECT_EQ(server.query("SELECT string_agg(shop_id::text, ',' ORDER BY shop_id) FROM shop_cities", db), "10,11");
    server.query("DELETE FROM \"St\xC3\xA4" "dte\" WHERE id = 2", db);
    EXPECT_EQ(server.query("SELECT string_agg(shop_id::text, ',') FROM shops", db), "10");
    server.query("DROP DATABASE " + db);
}

// What each input of a files run came to decides its exit code: 0 when
// everything converted, 2 when statements wait for manual work, 3 when an
// input gave nothing (a pattern that names no file, an empty file: the
// others are converted), 255 for any other failure, which outranks the
// two, as an input that gave nothing outranks flagged statements.
TEST(OfflineFiles, TheExitCodeSaysWhatTheInputsCameTo)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // name in in/, text
        std::vector<std::string> patterns;                      // below in/, joined by "|"
        int exitCode;
        const char* said;  // on the screen and in the log
    };
    const std::string good = "CREATE TABLE t (id integer);\n";
    const std::string flagged = "CREATE TABLE u (id integer);\nLISTEN somewhere;\n";
    const Case cases[] = {
        {"all converted", {{"good.sql", good}}, {"good.sql"}, 0, ""},
        {"a flagged statement", {{"flagged.sql", flagged}}, {"flagged.sql"}, 2, "line 2 - statement not converted"},
        {"an empty file", {{"empty.sql", ""}}, {"empty.sql"}, 3, "empty.sql is empty: nothing of it was read"},
        {"a file that is not there", {}, {"gone.sql"}, 3, "gone.sql' names no file: nothing of it was read"},
        {"a mask that matches none", {{"good.sql", good}}, {"*.txt"}, 3, "*.txt' names no file"},
        {"a missing file beside a good one", {{"good.sql", good}}, {"good.sql", "gone.sql"}, 3,
         "gone.sql' names no file"},
        {"an empty file beside a flagged one", {{"flagged.sql", flagged}, {"empty.sql", ""}},
         {"flagged.sql", "empty.sql"}, 3, "empty.sql is empty"},
        {"a file that is not UTF-8 beside an empty one", {{"latin.sql", "CREATE TABLE \xE9t\xE9 (id integer);\n"}, {"empty.sql", ""}},
         {"latin.sql", "empty.sql"}, 255, "empty.sql is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        fs::create_directories(folder / "in");
        for (const auto& [name, text] : c.files)
            folder.write("in/" + name, text);
        std::string list;
        for (const std::string& pattern : c.patterns)
            list += (list.empty() ? "" : "|") + (folder / "in" / pattern).string();
        fs::create_directories(folder / "out");
        const morvane::testing::ProcessResult r = morvane::testing::runProcess(
            {"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0", MORVANE_BIN_DIR "/Morvane",
             "/SOURCE=PostgreSQL", "/TARGET=MySQL", "/F=" + list, "/DIR=" + (folder / "out").string() + "/"});
        const std::string screen = r.out + r.err;
        const std::string log = fs::exists(folder / "out" / "morvane.log") ? readFile(folder / "out" / "morvane.log") : "";
        EXPECT_EQ(r.exitCode, c.exitCode) << screen;
        EXPECT_NE(screen.find(c.said), std::string::npos) << screen;
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        // What could be read is converted all the same.
        if (std::find(c.patterns.begin(), c.patterns.end(), "good.sql") != c.patterns.end())
            EXPECT_EQ(Written(folder, "good.sql"), "SET NAMES utf8mb4; CREATE TABLE `t` (`id` INT);\n");
    }
}

// A script that does not parse is reported with its line, the others are
// still converted, and the exit code says that the run lost an object.
TEST(OfflineFiles, AScriptThatFailsToParseIsReportedAndTheExitCodeSaysSo)
{
    TempDir folder;
    folder.write("in/good.sql", "CREATE TABLE t (id integer);\n");
    folder.write("in/broken.sql", "CREATE TABLE broken (id int,, );\n");
    const OfflineRun run = ConvertFiles(folder, "PostgreSQL", "MySQL");
    EXPECT_EQ(run.exitCode, kManualWork) << run.screen;
    EXPECT_NE(run.screen.find("line 1 - unexpected token ,"), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("Error(parser): line 1 - statement not converted"), std::string::npos) << run.screen;
    EXPECT_EQ(Written(folder, "broken.sql"),
              "-- Unconverted statement (line 1), needs manual work:\n-- CREATE TABLE broken (id int,, );\n\n");
    // The script is named by its file's own name; its only fault is the
    // flagged statement, which the count of its statements shows.
    EXPECT_NE(run.log.find("Converting Script(broken.sql): Ok(Warning)."), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("1 statement(s) of the script: 0 converted, 1 flagged for manual work, 0 dropped with a note"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(Written(folder, "good.sql"), "SET NAMES utf8mb4; CREATE TABLE `t` (`id` INT);\n");
}

// A script that is not UTF-8 fails with the reason and the place of its
// first foreign byte, on the screen, in the log and in the report (it
// failed as an empty body after the stylesheet's own complaint); the other
// scripts of the run convert, and the exit code says that one failed.
TEST(OfflineFiles, AScriptThatIsNotUtf8FailsAndSaysWhereItsFirstForeignByteStands)
{
    TempDir folder;
    folder.write("in/good.sql", "CREATE TABLE t (id integer);\n");
    // Latin-1 text, and an over-long form of "/" that no UTF-8 reader takes.
    folder.write("in/latin.sql", "CREATE TABLE t1 (a int);\nCREATE TABLE caf\xE9 (b text DEFAULT 'na\xEFve');\n");
    folder.write("in/long.sql", "CREATE TABLE t2 (a int);\n-- \xC3\xA9t\xC3\xA9\nCREATE TABLE t3 (p text DEFAULT '\xC0\xAF');\n");
    const OfflineRun run = ConvertFiles(folder, "PostgreSQL", "MySQL");
    EXPECT_EQ(run.exitCode, 255) << run.screen;
    const std::string in = (folder / "in").string();
    for (const std::string& message :
         {"Error(conversion): the script " + in + "/latin.sql is not UTF-8: its byte 0xE9 at byte offset 41 (line 2) is no part of a "
          "UTF-8 character; convert the script to UTF-8 first (iconv -f <its encoding> -t UTF-8).",
          "Error(conversion): the script " + in + "/long.sql is not UTF-8: its byte 0xC0 at byte offset 67 (line 3) is no part of a "
          "UTF-8 character; convert the script to UTF-8 first (iconv -f <its encoding> -t UTF-8)."}) {
        EXPECT_NE(run.screen.find(message), std::string::npos) << run.screen;
        EXPECT_NE(run.log.find(message), std::string::npos) << run.log;
    }
    EXPECT_EQ(run.screen.find("body is not available"), std::string::npos) << run.screen;
    EXPECT_NE(Written(folder, "reports/data.js").find("latin.sql is not UTF-8: its byte 0xE9 at byte offset 41 (line 2)"), std::string::npos);
    EXPECT_EQ(Written(folder, "good.sql"), "SET NAMES utf8mb4; CREATE TABLE `t` (`id` INT);\n");
}

// A MySQL-family script under a session's character set the conversion
// does not read as the server does (the mariadb client reads sjis's
// second bytes as ASCII where the server does not), or holding a byte its
// set has no character for, fails with the reason, the set and the place
// of the byte; so does one holding a string whose column, text or binary,
// the conversion cannot tell.
TEST(OfflineFiles, AScriptUnderACharacterSetNotReadAsTheServerReadsItFailsAndSaysWhy)
{
    TempDir folder;
    folder.write("in/good.sql", "SET NAMES cp1251;\nCREATE TABLE t (id text DEFAULT '\xC0');\n");
    folder.write("in/sjis.sql", "SET NAMES sjis;\nCREATE TABLE u (a text DEFAULT '\x95\\');\n");
    folder.write("in/hole.sql", "SET NAMES cp1251;\nCREATE TABLE v (a text DEFAULT 'a\x98');\n");
    // A string of UTF-8 bytes above ASCII, whose table the script does not
    // create: the server would store other characters into a text column
    // than into a binary one.
    folder.write("in/untold.sql", "SET NAMES latin2;\nINSERT INTO w VALUES ('\xC3\xA9');\n");
    const OfflineRun run = ConvertFiles(folder, "MySQL", "PostgreSQL");
    EXPECT_EQ(run.exitCode, 255) << run.screen;
    const std::string in = (folder / "in").string();
    for (const std::string& message :
         {"Error(conversion): the script " + in + "/sjis.sql holds the byte 0x95 at byte offset 48 (line 2) under the "
          "character set sjis its statements give the session, which the conversion does not read as the server does; "
          "convert the script to UTF-8 under SET NAMES utf8mb4 first (iconv -f <its encoding> -t UTF-8).",
          "Error(conversion): the script " + in + "/hole.sql holds the byte 0x98 at byte offset 51 (line 2) under the "
          "character set cp1251 its statements give the session, which has no character for it (the server refuses it).",
          "Error(conversion): the script " + in + "/untold.sql holds a string at byte offset 40 (line 2) under the "
          "character set latin2 its statements give the session, whose bytes the server stores as they stand into a "
          "binary column and as that set's characters into a text one, and the conversion cannot tell which column "
          "its value goes to: its table is not created in the script (a CREATE TABLE of the table before the INSERT, "
          "or the value as X'...' or with an introducer, tells it)."}) {
        EXPECT_NE(run.screen.find(message), std::string::npos) << run.screen;
        EXPECT_NE(run.log.find(message), std::string::npos) << run.log;
    }
    EXPECT_NE(Written(folder, "good.sql").find("DEFAULT '\xD0\x90'"), std::string::npos) << Written(folder, "good.sql");
}

// A PostgreSQL script under a client encoding the conversion does not
// read as the server does (of more bytes a character, or one a variable
// gives psql), or holding a byte its encoding has no character for, fails
// with the reason, the encoding and the place of the byte; one under
// LATIN1 is read as the server reads it.
TEST(OfflineFiles, APsqlScriptUnderAClientEncodingNotReadAsTheServerReadsItFailsAndSaysWhy)
{
    TempDir folder;
    folder.write("in/good.sql", "SET client_encoding = 'LATIN1';\nCREATE TABLE t (id text DEFAULT 'caf\xE9');\n");
    folder.write("in/sjis.sql", "SET client_encoding = 'SJIS';\nCREATE TABLE u (a text DEFAULT '\x95\\');\n");
    folder.write("in/hole.sql", "\\encoding WIN1252\nCREATE TABLE v (a text DEFAULT 'a\x81');\n");
    folder.write("in/variable.sql", "\\encoding :enc\nCREATE TABLE w (a text DEFAULT '\xC3\xA9');\n");
    // Settings the reading does not follow, each tried on psql and
    // PostgreSQL 15, where the server read the bytes after them as LATIN1:
    // a name of U& escapes, a DO block's SET, a function's set_config at a
    // later call, a connection's own client_encoding.
    struct Unfollowed {
        const char* file;
        const char* setting;
        int offset;
    };
    const Unfollowed unfollowed[] = {
        {"escaped.sql", "SET U&\"client_enc\\006Fding\" TO 'LATIN1';\n", 73},
        {"block.sql", "DO $$BEGIN SET client_encoding = 'LATIN1'; END$$;\n", 82},
        {"called.sql",
         "CREATE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $f$BEGIN PERFORM set_config($$client_encoding$$, "
         "$$LATIN1$$, false); END$f$;\nSELECT f();\n",
         174},
        {"connected.sql", "\\c -reuse-previous=on \"client_encoding=LATIN1\"\n", 79},
    };
    for (const Unfollowed& u : unfollowed)
        folder.write(std::string("in/") + u.file, std::string(u.setting) + "CREATE TABLE w (a text DEFAULT '\xC3\xA9');\n");
    const OfflineRun run = ConvertFiles(folder, "PostgreSQL", "MySQL");
    for (const Unfollowed& u : unfollowed) {
        const std::string message = "Error(conversion): the script " + (folder / "in").string() + "/" + u.file +
                                    " holds the byte 0xC3 at byte offset " + std::to_string(u.offset) +
                                    " (line " + (std::string(u.file) == "called.sql" ? "3" : "2") +
                                    ") under a client encoding its settings may give psql's session";
        EXPECT_NE(run.screen.find(message), std::string::npos) << message << "\n" << run.screen;
    }
    EXPECT_EQ(run.exitCode, 255) << run.screen;
    const std::string in = (folder / "in").string();
    for (const std::string& message :
         {"Error(conversion): the script " + in + "/sjis.sql holds the byte 0x95 at byte offset 62 (line 2) under the "
          "client encoding SJIS its settings give psql's session, which the conversion does not read as the server "
          "does; convert the script to UTF-8 under SET client_encoding = 'UTF8' first (iconv -f <its encoding> -t UTF-8).",
          "Error(conversion): the script " + in + "/hole.sql holds the byte 0x81 at byte offset 51 (line 2) under the "
          "client encoding WIN1252 its settings give psql's session, which has no character for it (the server "
          "refuses it).",
          "Error(conversion): the script " + in + "/variable.sql holds the byte 0xC3 at byte offset 47 (line 2) under a "
          "client encoding its settings may give psql's session, which the conversion does not read as the server "
          "does; convert the script to UTF-8 under SET client_encoding = 'UTF8' first (iconv -f <its encoding> -t "
          "UTF-8)."}) {
        EXPECT_NE(run.screen.find(message), std::string::npos) << run.screen;
        EXPECT_NE(run.log.find(message), std::string::npos) << run.log;
    }
    EXPECT_NE(Written(folder, "good.sql").find("DEFAULT 'caf\xC3\xA9'"), std::string::npos) << Written(folder, "good.sql");
}

// Two scripts of one name from two listed folders: each is named by its
// folder and name, and each writes a file of its own (the later one wrote
// over the earlier one's); a script whose name no other has keeps it.
TEST(OfflineFiles, ScriptsOfOneNameFromTwoFoldersWriteTwoFiles)
{
    TempDir folder;
    folder.write("a/same.sql", "CREATE TABLE from_a (id integer);\n");
    folder.write("b/same.sql", "CREATE TABLE from_b (id integer);\n");
    folder.write("b/own.sql", "CREATE TABLE own (id integer);\n");
    fs::create_directories(folder / "out");
    const morvane::testing::ProcessResult r = morvane::testing::runProcess(
        {"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0", MORVANE_BIN_DIR "/Morvane",
         "/SOURCE=PostgreSQL", "/TARGET=MySQL", "/F=" + (folder / "a").string() + "/*|" + (folder / "b").string() + "/*",
         "/DIR=" + (folder / "out").string() + "/"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string log = fs::exists(folder / "out" / "morvane.log") ? readFile(folder / "out" / "morvane.log") : "";
    EXPECT_NE(log.find("Converting file own.sql: Ok."), std::string::npos) << log;
    EXPECT_EQ(Written(folder, "same.sql") + Written(folder, "same_2.sql"),
              "SET NAMES utf8mb4; CREATE TABLE `from_a` (`id` INT);\nSET NAMES utf8mb4; CREATE TABLE `from_b` (`id` INT);\n");
    EXPECT_EQ(Written(folder, "own.sql"), "SET NAMES utf8mb4; CREATE TABLE `own` (`id` INT);\n");
}

// A dump whose statements the grammar partly knows: the unknown ones in the
// middle (a LISTEN, a function whose dollar-quoted body holds
// ";", a trigger) come back as flagged comments, each reported with its
// line on the screen, in the log and in the report's error table; the
// statements around them convert and run on the target; the exit code
// says that the script needs manual work.
TEST(OfflineFiles, UnknownStatementsInAScriptAreFlaggedWithTheirLinesAndTheRestRuns)
{
    TempDir folder;
    folder.write("in/dump.sql", "CREATE TABLE parent (id integer NOT NULL, PRIMARY KEY (id));\n"
                                "LISTEN parent_changes;\n"
                                "CREATE FUNCTION touch() RETURNS trigger AS $body$\n"
                                "BEGIN\n"
                                "    RETURN NEW;\n"
                                "END;\n"
                                "$body$ LANGUAGE plpgsql;\n"
                                "CREATE TABLE child (id integer NOT NULL, parent_id integer,\n"
                                "    CONSTRAINT child_parent FOREIGN KEY (parent_id) REFERENCES parent (id));\n"
                                "CREATE TRIGGER child_touch BEFORE UPDATE ON child\n"
                                "    FOR EACH ROW EXECUTE FUNCTION touch();\n"
                                "CREATE INDEX child_parent_idx ON child (parent_id);\n");
    const OfflineRun run = ConvertFiles(folder, "PostgreSQL", "MySQL");
    EXPECT_EQ(run.exitCode, kManualWork) << run.screen;
    for (const char* line : {"line 2 - statement not converted", "line 3 - statement not converted",
                             "line 10 - statement not converted"}) {
        EXPECT_NE(run.screen.find(std::string("Error(parser): ") + line), std::string::npos) << line << run.screen;
        EXPECT_NE(run.log.find(std::string("Error(parser): ") + line), std::string::npos) << line << run.log;
    }
    EXPECT_NE(run.log.find("3 statement(s) of the script need manual work (line 2, 3, 10)"), std::string::npos) << run.log;
    const std::string report = Written(folder, "reports/data.js");
    EXPECT_NE(report.find("line 10 - statement not converted"), std::string::npos) << report;

    const std::string dump = Written(folder, "dump.sql");
    EXPECT_NE(dump.find("-- Unconverted statement (line 3), needs manual work:\n"
                        "-- CREATE FUNCTION touch() RETURNS trigger AS $body$\n-- BEGIN\n--     RETURN NEW;\n-- END;\n"
                        "-- $body$ LANGUAGE plpgsql;\n"),
              std::string::npos)
        << dump;
    MariaDbServer& server = MariaDbServer::instance();
    const std::string db = Database("offline_unknown_");
    server.query("CREATE DATABASE " + db);
    const morvane::testing::ProcessResult applied = server.mysql(dump, db);
    ASSERT_EQ(applied.exitCode, 0) << applied.err << "\n" << dump;
    server.query("INSERT INTO parent VALUES (1)", db);
    server.query("INSERT INTO child VALUES (7, 1)", db);
    EXPECT_EQ(server.query("SELECT count(*) FROM information_schema.statistics WHERE table_schema = '" + db +
                               "' AND index_name = 'child_parent_idx'"),
              "1");
    EXPECT_THROW(server.query("INSERT INTO child VALUES (8, 2)", db), std::exception);
    server.query("DROP DATABASE " + db);
}

// A trigger, which the grammars do not know, is reported at its TRIGGER,
// the word that makes it unknown: the words after CREATE once read as a
// view's options and the report named a later word (INSERT, UPDATE).
TEST(OfflineFiles, AnUnknownTriggerIsReportedAtItsTriggerWord)
{
    struct Case {
        const char* source;
        const char* target;
        const char* script;
    };
    const Case cases[] = {
        {"PostgreSQL", "MySQL", "CREATE TRIGGER t_touch AFTER INSERT ON t FOR EACH ROW EXECUTE FUNCTION touch();\n"},
        {"MariaDB", "PostgreSQL", "CREATE TRIGGER `t_touch` BEFORE UPDATE ON `t` FOR EACH ROW SET NEW.a = 1;\n"},
    };
    for (const Case& k : cases) {
        TempDir folder;
        folder.write("in/trigger.sql", k.script);
        const OfflineRun run = ConvertFiles(folder, k.source, k.target);
        EXPECT_EQ(run.exitCode, kManualWork) << run.screen;
        EXPECT_NE(run.screen.find("line 1 - unexpected token TRIGGER"), std::string::npos) << k.source << "\n" << run.screen;
    }
}

// A free-standing sequence of a PostgreSQL script into MySQL, which has no
// sequences: it is reported with its line as needing manual work, on the
// screen, in the log and in the report, and the exit code says so; the run
// never counts it converted while only a comment is written.
TEST(OfflineFiles, AFreeStandingSequenceIntoMySqlNeedsManualWork)
{
    TempDir folder;
    folder.write("in/dump.sql", "CREATE TABLE tickets (id integer NOT NULL, PRIMARY KEY (id));\n"
                                "CREATE SEQUENCE ticket_numbers START WITH 40 INCREMENT BY 2;\n");
    const OfflineRun run = ConvertFiles(folder, "PostgreSQL", "MySQL");
    EXPECT_EQ(run.exitCode, kManualWork) << run.screen;
    EXPECT_NE(run.screen.find("Error(parser): line 2 - sequence not converted"), std::string::npos) << run.screen;
    EXPECT_NE(run.log.find("1 sequence(s) of the script need manual work"), std::string::npos) << run.log;
    EXPECT_NE(Written(folder, "reports/data.js").find("line 2 - sequence not converted"), std::string::npos);
    EXPECT_NE(Written(folder, "dump.sql").find("-- Sequence not converted"), std::string::npos);
}

// A DROP INDEX of the MySQL family whose index the script does not create
// has no name known in PostgreSQL, where a repeated index name takes its
// table's: it needs manual work, on the screen, in the log and the report.
TEST(OfflineFiles, ADropIndexOfAnIndexTheScriptDoesNotCreateNeedsManualWork)
{
    TempDir folder;
    folder.write("in/dump.sql", "CREATE TABLE `t` (`x` int, KEY `ix` (`x`));\nDROP INDEX `other` ON `t`;\nDROP INDEX `ix` ON `t`;\n");
    const OfflineRun run = ConvertFiles(folder, "MySQL", "PostgreSQL");
    EXPECT_EQ(run.exitCode, kManualWork) << run.screen;
    EXPECT_NE(run.screen.find("Error(conversion): line 2 - statement not converted: DROP INDEX names an index"), std::string::npos)
        << run.screen;
    EXPECT_NE(run.log.find("1 statement(s) of the script need manual work (line 2)"), std::string::npos) << run.log;
    EXPECT_NE(Written(folder, "reports/data.js").find("line 2 - statement not converted: DROP INDEX"), std::string::npos);
    const std::string script = Written(folder, "dump.sql");
    EXPECT_NE(script.find("-- Unconverted statement (line 2), needs manual work"), std::string::npos) << script;
    EXPECT_NE(script.find("\nDROP INDEX \"ix\";"), std::string::npos) << script;
}

// What the rules keep from a dump in another form is a warning that names
// its line, on the screen, in the log and in the report, and the run still
// ends well (no statement needs manual work): a GRANT, whose users are the
// source's, dropped with a note; a FULLTEXT key made PostgreSQL's GIN
// full-text index.
TEST(OfflineFiles, WhatADumpKeepsInAnotherFormIsAWarningThatNamesItsLine)
{
    struct Case {
        const char* source;
        const char* target;
        const char* script;
        const char* warning;
        const char* written;
    };
    const Case cases[] = {
        {"PostgreSQL", "MySQL",
         "CREATE TABLE shared (id integer NOT NULL);\nALTER TABLE shared OWNER TO postgres;\n"
         "GRANT SELECT ON TABLE shared TO reader;\n",
         "line 3 - GRANT or REVOKE of the source is dropped", "): GRANT SELECT ON TABLE shared TO reader;"},
        {"MySQL", "PostgreSQL",
         "CREATE TABLE `docs` (`id` int NOT NULL, `body` text, PRIMARY KEY (`id`),\n  FULLTEXT KEY `docs_body` (`body`));\n",
         "line 2 - FULLTEXT key becomes a GIN index",
         "CREATE INDEX \"docs_body\" ON \"docs\" USING gin (to_tsvector('simple', coalesce(\"body\"::text, '')));"},
        {"PostgreSQL", "MySQL",
         "CREATE TABLE parent (id integer NOT NULL, CHECK (id > 0));\nCREATE TABLE child (extra integer)\nINHERITS (parent);\n",
         "line 3 - INHERITS of a table is dropped",
         "CREATE TABLE `child` (\n    `id` INT NOT NULL,\n    CHECK (`id` > 0),\n    `extra` INT\n) /* INHERITS (parent) dropped"},
        {"SQLite", "PostgreSQL", "CREATE TABLE g (id INTEGER PRIMARY KEY,\n  k, v TEXT);\n",
         "line 2 - the column names no type in the source", "\"k\" BYTEA /* no type in the source: its values arrive as bytes */"},
    };
    for (const Case& k : cases) {
        TempDir folder;
        folder.write("in/dump.sql", k.script);
        const OfflineRun run = ConvertFiles(folder, k.source, k.target);
        EXPECT_EQ(run.exitCode, 0) << run.screen << run.log;
        EXPECT_NE(run.screen.find(std::string("Warning: ") + k.warning), std::string::npos) << run.screen;
        EXPECT_NE(run.log.find(std::string("Warning: ") + k.warning), std::string::npos) << run.log;
        EXPECT_NE(Written(folder, "reports/data.js").find(k.warning), std::string::npos);
        const std::string script = Written(folder, "dump.sql");
        EXPECT_NE(script.find(k.written), std::string::npos) << script;
    }
}

// SQLite, whose grammar and rules ship under the unknown DBMS, is a source
// of its own name; a source whose grammar module is not installed (the
// generic ODBC one) says so on the screen and in the log.
TEST(OfflineFiles, SqliteScriptsConvertAndASourceWithoutItsGrammarSaysSo)
{
    TempDir folder;
    folder.write("in/lite.sql", "CREATE TABLE [items] (id INTEGER PRIMARY KEY, label TEXT NOT NULL DEFAULT 'a''b');\n");
    const OfflineRun lite = ConvertFiles(folder, "SQLite", "PostgreSQL");
    ASSERT_EQ(lite.exitCode, 0) << lite.screen << lite.log;
    const std::string script = Written(folder, "lite.sql");
    PgServer& server = PgServer::instance();
    const std::string db = Database("offline_lite_");
    server.query("CREATE DATABASE " + db);
    const morvane::testing::ProcessResult applied = server.psql(script, db);
    ASSERT_EQ(applied.exitCode, 0) << applied.err << "\n" << script;
    server.query("INSERT INTO items (id) VALUES (1)", db);
    EXPECT_EQ(server.query("SELECT label FROM items", db), "a'b");
    server.query("DROP DATABASE " + db);

    TempDir other;
    other.write("in/any.sql", "CREATE TABLE t (a integer);\n");
    const OfflineRun odbc = ConvertFiles(other, "ODBC", "PostgreSQL");
    EXPECT_EQ(odbc.exitCode, 255) << odbc.screen;
    const std::string message = "The grammar module \"Ansi\" of the source is not installed";
    EXPECT_NE(odbc.screen.find(message), std::string::npos) << odbc.screen;
    EXPECT_NE(odbc.log.find(message), std::string::npos) << odbc.log;
}

// A project file the user hands in is parsed with libxml2's limits on:
// nested entities that would expand 579 bytes into gigabytes, and a file
// that is not well-formed, end the run before anything is converted; a
// plain project still converts.
TEST(OfflineFiles, AProjectFileThatCannotBeReadWholeEndsTheRun)
{
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE DatabaseInfo [\n<!ENTITY a \"xxxxxxxxxx\">\n";
    for (char e = 'b'; e <= 'j'; ++e) {
        bomb += std::string("<!ENTITY ") + e + " \"";
        for (int j = 0; j < 10; ++j)
            bomb += std::string("&") + static_cast<char>(e - 1) + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n<DatabaseInfo><SystemSchemas>&j;</SystemSchemas><SelectedObjects></SelectedObjects></DatabaseInfo>\n";
    ASSERT_LT(bomb.size(), 600u);
    const struct {
        const char* what;
        std::string project;
        const char* refusal;  // libxml2's reason in the log; null: the run converts
    } cases[] = {
        {"entity bomb", bomb, "line 14: Detected an entity reference loop"},
        {"not well-formed", "<DatabaseInfo><SelectedObjects></DatabaseInfo>", "line 1: Premature end of data"},
        {"plain", "<?xml version=\"1.0\"?>\n<DatabaseInfo><SelectedObjects></SelectedObjects></DatabaseInfo>\n",
         nullptr},
    };
    for (const auto& c : cases) {
        TempDir folder;
        folder.write("in/good.sql", "CREATE TABLE t (id integer);\n");
        folder.write("project.xml", c.project);
        const OfflineRun run =
            ConvertFiles(folder, "PostgreSQL", "MySQL", {"/PRJF=" + (folder / "project.xml").string()});
        if (!c.refusal) {
            EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.screen << run.log;
            EXPECT_EQ(Written(folder, "good.sql"), "SET NAMES utf8mb4; CREATE TABLE `t` (`id` INT);\n") << c.what;
            continue;
        }
        EXPECT_EQ(run.exitCode, 255) << c.what << "\n" << run.screen;
        const std::string expected =
            "Project file \"" + (folder / "project.xml").string() + "\" is refused: " + c.refusal;
        EXPECT_NE(run.log.find(expected), std::string::npos) << c.what << "\n" << run.log;
        EXPECT_FALSE(fs::exists(folder / "out" / "good.sql")) << c.what;
    }
}
