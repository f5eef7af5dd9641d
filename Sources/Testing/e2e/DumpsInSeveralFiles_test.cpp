// One database dumped in several files, as its tools offer it, given to one
// run of bin/Morvane by a pattern and loaded by bin/VQImLA into both
// families' throwaway servers: pg_dump's --schema-only and --data-only files
// and its three sections, mariadb-dump's --no-data and --no-create-info
// files and its --tab folder, under names that sort the data before the
// schema and the other way round. Every row arrives with the values the
// source holds (texts and bytes compared as their hex), the tables' keys and
// indexes stand, and a row whose text is a statement arrives as text: the
// target's table that the statement names keeps its row. A data file whose
// tables no file of the run creates, into the other family, a --tab data
// file without its .sql file, and a --tab folder of another form than the
// default (fields enclosed in quotes, terminated by commas, lines ending in
// CRLF) are refused by name, and nothing of them loads.
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;
using morvane::testing::Unique;
using morvane::testing::PgTool;

namespace {

std::string Dumped(const std::vector<std::string>& argv)
{
    const ProcessResult r = morvane::testing::runProcess(argv, {});
    if (r.exitCode != 0)
        throw std::runtime_error(argv[0] + " failed: " + r.err);
    return r.out;
}

// The rows of c, each value as text (texts and bytes as their hex), by the
// server's own functions; `~` for NULL.
const char* kPgRows =
    "SELECT string_agg(concat_ws('|', id::text, coalesce(b::int::text, '~'), coalesce(n::text, '~'), "
    "coalesce(encode(convert_to(t, 'UTF8'), 'hex'), '~'), coalesce(encode(convert_to(v, 'UTF8'), 'hex'), '~'), "
    "coalesce(d::text, '~'), coalesce(to_char(ts, 'YYYY-MM-DD HH24:MI:SS'), '~'), coalesce(encode(bin, 'hex'), '~'), "
    "coalesce(g::text, '~'), coalesce(big::text, '~'), coalesce(f::text, '~'), coalesce(to_char(tm, 'HH24:MI:SS.US'), '~'), "
    "coalesce(encode(convert_to(j::text, 'UTF8'), 'hex'), '~'), coalesce(e::text, '~')), E'\\n' ORDER BY id) FROM c";
const char* kMyRows =
    "SELECT GROUP_CONCAT(CONCAT_WS('|', CAST(id AS CHAR), COALESCE(CAST(b + 0 AS CHAR), '~'), COALESCE(CAST(n AS "
    "CHAR), '~'), COALESCE(LOWER(HEX(t)), '~'), COALESCE(LOWER(HEX(v)), '~'), COALESCE(CAST(d AS CHAR), '~'), "
    "COALESCE(DATE_FORMAT(ts, '%Y-%m-%d %H:%i:%s'), '~'), COALESCE(LOWER(HEX(bin)), '~'), COALESCE(CAST(g AS "
    "CHAR), '~'), COALESCE(CAST(big AS CHAR), '~'), COALESCE(CAST(f AS CHAR), '~'), COALESCE(TIME_FORMAT(tm, '%H:%i:%s.%f'), '~'), "
    "COALESCE(LOWER(HEX(j)), '~'), COALESCE(CAST(e AS CHAR), '~')) ORDER BY id SEPARATOR '\\n') FROM c";
const char* kPgChildren = "SELECT string_agg(id || ':' || c_id, ',' ORDER BY id) FROM k";
const char* kMyChildren = "SELECT GROUP_CONCAT(CONCAT(id, ':', c_id) ORDER BY id) FROM k";

// The rows of both sources: a text that is a statement, a quote, a line
// break, a tab, a backslash and letters beyond ASCII, NULLs, empty texts and
// bytes, bytes that are not UTF-8, an integer beyond a double's digits, a
// JSON text and a label of an enumerated type.
const char* kPgSource =
    "CREATE TYPE mood AS ENUM ('ok', 'sad');"
    "CREATE TABLE c (id int PRIMARY KEY, b boolean, n numeric(10,2), t text, v varchar(20), d date, ts timestamp, "
    "bin bytea, g int GENERATED ALWAYS AS (id * 2) STORED, big bigint, f double precision, tm time, j json, e mood);"
    "CREATE TABLE k (id int PRIMARY KEY, c_id int REFERENCES c (id));"
    "CREATE INDEX k_c ON k (c_id);"
    "INSERT INTO c VALUES (1, true, 1.50, 'DELETE FROM keepme;', 'it''s', '2024-01-02', '2024-01-02 03:04:05', "
    "'\\x00ff41', DEFAULT, 9007199254740993, 1.5, '13:14:15', '{\"a\": [1, \"x\"]}', 'ok'), (2, false, -3.25, "
    "E'line\\nbreak\\ttab \\\\ Z\\u00fcrich', NULL, NULL, NULL, NULL, DEFAULT, -1, -0.25, '00:00:00', '[]', 'sad'), "
    "(3, NULL, NULL, NULL, '', '1999-12-31', '1999-12-31 23:59:59', '', DEFAULT, NULL, NULL, NULL, NULL, NULL);"
    "INSERT INTO k VALUES (1, 3), (2, 1);";
const char* kMySource =
    "CREATE TABLE c (id int PRIMARY KEY, b tinyint(1), n decimal(10,2), t text, v varchar(20), d date, ts datetime, "
    "bin varbinary(16), g int AS (id * 2) VIRTUAL, big bigint, f double, tm time, j json, e enum('ok', 'sad'));"
    "CREATE TABLE k (id int PRIMARY KEY, c_id int, KEY k_c (c_id), CONSTRAINT k_fk FOREIGN KEY (c_id) REFERENCES c "
    "(id));"
    "INSERT INTO c (id, b, n, t, v, d, ts, bin, big, f, tm, j, e) VALUES (1, 1, 1.50, 'DELETE FROM keepme;', 'it''s', "
    "'2024-01-02', '2024-01-02 03:04:05', X'00ff41', 9007199254740993, 1.5, '13:14:15', '{\"a\": [1, \"x\"]}', 'ok'), "
    "(2, 0, -3.25, 'line\\nbreak\\ttab \\\\ Z\xC3\xBCrich', NULL, NULL, NULL, NULL, -1, -0.25, '00:00:00', '[]', "
    "'sad'), (3, NULL, NULL, NULL, '', '1999-12-31', '1999-12-31 23:59:59', '', NULL, NULL, NULL, NULL, NULL);"
    "INSERT INTO k VALUES (1, 3), (2, 1);";
const char* kRows = "1|1|1.50|44454c4554452046524f4d206b6565706d653b|69742773|2024-01-02|2024-01-02 03:04:05|00ff41|2|"
                    "9007199254740993|1.5|13:14:15.000000|7b2261223a205b312c202278225d7d|ok\n"
                    "2|0|-3.25|6c696e650a627265616b09746162205c205ac3bc72696368|~|~|~|~|4|-1|-0.25|00:00:00.000000|5b5d|sad\n"
                    "3|~|~|~||1999-12-31|1999-12-31 23:59:59||6|~|~|~|~|~";

struct DumpRun {
    std::string label;
    bool fromPg;
    bool toPg;
    std::map<std::string, std::string> files;  // file name -> text
    std::string pattern;                       // relative to the run's input folder
    std::string refused;                       // the log's words, empty where every row arrives
    // Where refused, the import ends failing: it finds no script to run
    // (the run's every file refused), or it runs a --tab folder's other
    // files, notes, and names the refused one.
    bool nothingImported = true;
};

} // namespace

TEST(DumpsInSeveralFiles, AreReadAsOneDumpInTheOrderTheyLoadOrRefusedByName)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();

    const std::string pgSource = Unique("several_pg_");
    pg.freshDatabase(pgSource);
    pg.query(kPgSource, pgSource);
    // Rows enough that a dump's script is converted in batches, each of
    // which types its booleans by the schema file's table.
    const std::string pgBig = Unique("several_pg_big_");
    pg.freshDatabase(pgBig);
    pg.query(std::string(kPgSource) + "CREATE TABLE big (id int PRIMARY KEY, flag boolean, label text); INSERT INTO "
             "big SELECT i, i % 3 = 0, 'row-' || i FROM generate_series(1, 20000) i;",
             pgBig);
    const std::vector<std::string> pgDump = {PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()),
                                             "-U", pg.user(), "--no-owner", "--no-privileges", pgSource};
    const auto pgDumped = [&](const std::string& option, const std::string& database = {}) {
        std::vector<std::string> argv = pgDump;
        argv.insert(argv.end() - 1, option);
        if (!database.empty())
            argv.back() = database;
        return Dumped(argv);
    };
    ASSERT_EQ(pg.query(kPgRows, pgSource), kRows);

    const std::string mySource = Unique("several_my_");
    my.freshDatabase(mySource);
    my.query(kMySource, mySource);
    ASSERT_EQ(my.query(kMyRows, mySource), kRows);
    const std::vector<std::string> myDump = {"mariadb-dump", "--no-defaults", "--user=root",
                                             "--socket=" + my.socketPath()};
    const auto myDumped = [&](const std::string& option) {
        std::vector<std::string> argv = myDump;
        argv.push_back(option);
        argv.push_back(mySource);
        return Dumped(argv);
    };
    // mariadb-dump --tab: the server writes each table's rows beside the
    // .sql file the client writes, in the folder it may write files in.
    // Its options of the data files' form too: fields enclosed in quotes,
    // terminated otherwise than by a tab, lines otherwise than by a line feed.
    const auto tabDumped = [&](const std::vector<std::string>& options) {
        const fs::path tab = my.filesFolder() / Unique("several_tab_");
        fs::remove_all(tab);
        fs::create_directories(tab);
        fs::permissions(tab, fs::perms::all);
        std::vector<std::string> argv = myDump;
        argv.push_back("--tab=" + tab.string());
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(mySource);
        Dumped(argv);
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(tab))
            files[entry.path().filename().string()] = readFile(entry.path());
        fs::remove_all(tab);
        return files;
    };
    std::map<std::string, std::string> tabFiles = tabDumped({});
    ASSERT_EQ(tabFiles.size(), 4u);
    ASSERT_NE(tabFiles["c.txt"].find("DELETE FROM keepme;"), std::string::npos) << tabFiles["c.txt"];
    const std::map<std::string, std::string> tabEnclosed = tabDumped({"--fields-enclosed-by=\""}),
                                             tabOptionally = tabDumped({"--fields-optionally-enclosed-by='"}),
                                             tabCommas = tabDumped({"--fields-terminated-by=,"}),
                                             tabCrLf = tabDumped({"--lines-terminated-by=\r\n"});
    ASSERT_NE(tabEnclosed.at("k.txt").find("\"1\"\t\"3\""), std::string::npos) << tabEnclosed.at("k.txt");
    ASSERT_NE(tabCrLf.at("k.txt").find("\r\n"), std::string::npos) << tabCrLf.at("k.txt");

    const std::string pgSchema = pgDumped("--schema-only"), pgData = pgDumped("--data-only");
    const std::string pgPre = pgDumped("--section=pre-data"), pgRows = pgDumped("--section=data"),
                      pgPost = pgDumped("--section=post-data");
    const std::string mySchema = myDumped("--no-data"), myData = myDumped("--no-create-info");
    const std::string bigSchema = pgDumped("--schema-only", pgBig), bigData = pgDumped("--data-only", pgBig);
    ASSERT_EQ(pgSchema.find("COPY"), std::string::npos);
    ASSERT_NE(pgData.find("COPY public.c"), std::string::npos);

    std::map<std::string, std::string> tabTextOnly = {{"c.txt", tabFiles["c.txt"]}, {"c.sql", tabFiles["c.sql"]}};
    const std::vector<DumpRun> runs = {
        {"pg_dump schema and data, data first, into MariaDB", true, false,
         {{"data.sql", pgData}, {"schema.sql", pgSchema}}, "*.sql", ""},
        {"pg_dump schema and data of many rows, data first, into MariaDB", true, false,
         {{"data.sql", bigData}, {"schema.sql", bigSchema}}, "*.sql", ""},
        {"pg_dump schema and data, schema first, into MariaDB", true, false,
         {{"1_schema.sql", pgSchema}, {"2_data.sql", pgData}}, "*.sql", ""},
        {"pg_dump schema and data, data first, into PostgreSQL", true, true,
         {{"data.sql", pgData}, {"schema.sql", pgSchema}}, "*.sql", ""},
        {"pg_dump sections, post-data first, into MariaDB", true, false,
         {{"a_post.sql", pgPost}, {"b_data.sql", pgRows}, {"c_pre.sql", pgPre}}, "*", ""},
        {"pg_dump sections, post-data first, into PostgreSQL", true, true,
         {{"a_post.sql", pgPost}, {"b_data.sql", pgRows}, {"c_pre.sql", pgPre}}, "*", ""},
        {"mariadb-dump --no-data and --no-create-info, data first, into PostgreSQL", false, true,
         {{"data.sql", myData}, {"schema.sql", mySchema}}, "*.sql", ""},
        {"mariadb-dump --no-create-info and --no-data, schema first, into PostgreSQL", false, true,
         {{"a_schema.sql", mySchema}, {"b_data.sql", myData}}, "*.sql", ""},
        {"mariadb-dump --no-data and --no-create-info, data first, into MariaDB", false, false,
         {{"data.sql", myData}, {"schema.sql", mySchema}}, "*.sql", ""},
        {"mariadb-dump --tab folder into MariaDB", false, false, tabFiles, "*", ""},
        {"mariadb-dump --tab folder into PostgreSQL", false, true, tabFiles, "*", ""},
        // Refused by name: nothing of them loads.
        {"pg_dump data alone into MariaDB", true, false, {{"data.sql", pgData}}, "*.sql",
         "loads rows into tables that no file of the run creates"},
        {"mariadb-dump data alone into PostgreSQL", false, true, {{"data.sql", myData}}, "*.sql",
         "loads rows into tables that no file of the run creates"},
        {"a --tab data file without its .sql file", false, false, tabTextOnly, "*.txt",
         "is not SQL: it is a data file of a mariadb-dump --tab folder"},
        // A --tab folder of another form than the default: read as the
        // default, each value arrived with its quotes, or its fields did
        // not split.
        {"a --tab folder of fields enclosed in quotes into MariaDB", false, false, tabEnclosed, "*",
         "is a data file of a mariadb-dump --tab folder in a form the run does not read: "},
        {"a --tab folder of fields enclosed in quotes into PostgreSQL", false, true, tabEnclosed, "*",
         "in a form the run does not read"},
        {"a --tab folder of fields optionally enclosed in quotes into MariaDB", false, false, tabOptionally, "*",
         "in a form the run does not read"},
        {"a --tab folder of fields terminated by commas into PostgreSQL", false, true, tabCommas, "*",
         "in a form the run does not read: its row "},
        {"a --tab folder of lines ending in CRLF into MariaDB", false, false, tabCrLf, "*",
         "in a form the run does not read: "},
    };
    int n = 0;
    for (const DumpRun& run : runs) {
        SCOPED_TRACE(run.label);
        TempDir folder;
        const fs::path in = folder / "in";
        fs::create_directories(in);
        for (const auto& [name, text] : run.files)
            std::ofstream(in / name, std::ios::binary) << text;
        const std::string db = Unique("several_target_") + "_" + std::to_string(++n);
        std::vector<std::string> args = {"/SOURCE=" + std::string(run.fromPg ? "PostgreSQL" : "MySQL"),
                                         "/TH=127.0.0.1", "/TD=" + db, "/F=" + (in / run.pattern).string()};
        std::vector<std::string> env;
        fs::path out;
        if (run.toPg) {
            pg.freshDatabase(db);
            pg.query("CREATE TABLE keepme (id int); INSERT INTO keepme VALUES (7);", db);
            out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                  "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            morvane::testing::MakeMariaDbAccount(my, "several_writer", "Several'pass1", {db});
            my.query("CREATE TABLE keepme (id int); INSERT INTO keepme VALUES (7);", db);
            out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                  "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=several_writer"});
            env.push_back("MORVANE_TARGET_PASSWORD=Several'pass1");
        }
        args.push_back("/DIR=" + out.string() + "/");
        const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", args, env);
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        const std::string described = morvane::testing::Describe(converted) + log;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), run.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
            env);
        const auto query = [&](const std::string& pgText, const std::string& myText) {
            return run.toPg ? pg.query(pgText, db) : my.query(myText, db);
        };
        // The statement a row holds never ran.
        EXPECT_EQ(query("SELECT string_agg(id::text, ',') FROM keepme", "SELECT GROUP_CONCAT(id) FROM keepme"), "7");
        if (!run.refused.empty()) {
            EXPECT_NE(converted.exitCode, 0) << described;
            EXPECT_NE(log.find(run.refused), std::string::npos) << run.refused << "\n" << described;
            if (run.nothingImported) {
                EXPECT_NE(imported.exitCode, 0) << morvane::testing::Describe(imported);
                // By the refused file's name, where other files ran.
                const std::string said = morvane::testing::Describe(imported);
                EXPECT_TRUE(said.find("nothing to import") != std::string::npos ||
                            said.find("Error: not imported: the file " + (in / "").string()) != std::string::npos)
                    << said;
                if (said.find("nothing to import") == std::string::npos)
                    EXPECT_NE(said.find(run.refused), std::string::npos) << said;
            }
            EXPECT_EQ(query("SELECT count(*) FROM pg_tables WHERE tablename IN ('c', 'k')",
                            "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() AND "
                            "table_name IN ('c', 'k')"),
                      "0");
            if (run.pattern == "*.sql")
                EXPECT_NE(log.find(std::string(run.fromPg ? "public.c" : "`c`") + " (3 rows), " +
                                   (run.fromPg ? "public.k" : "`k`") + " (2 rows)"),
                          std::string::npos)
                    << described;
        } else {
            EXPECT_TRUE(converted.exitCode == 0 || converted.exitCode == 2) << described;
            if (run.files.size() > 2 || run.files.count("data.sql"))
                EXPECT_NE(log.find("are one dump: they are read as one script in the order a dump loads them"),
                          std::string::npos)
                    << described;
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
            EXPECT_EQ(query(kPgRows, kMyRows), kRows) << described;
            EXPECT_EQ(query(kPgChildren, kMyChildren), "1:3,2:1");
            if (run.files.count("data.sql") && run.files.at("data.sql") == bigData)
                EXPECT_EQ(query("SELECT count(*) || ' ' || sum(flag::int) || ' ' || max(label) FROM big",
                                "SELECT CONCAT(COUNT(*), ' ', SUM(flag), ' ', MAX(label)) FROM big"),
                          "20000 6666 row-9999");
            // The keys and the index stand: the primary key refuses a
            // repeated row, the foreign key a child of no row.
            EXPECT_EQ(query("SELECT count(*) FROM pg_indexes WHERE tablename = 'k' AND indexdef LIKE '%(c_id)%'",
                            "SELECT COUNT(DISTINCT index_name) FROM information_schema.statistics WHERE table_schema = "
                            "DATABASE() AND table_name = 'k' AND column_name = 'c_id'"),
                      "1");
            const ProcessResult again = run.toPg ? pg.psql("INSERT INTO c (id) VALUES (1)", db)
                                                 : my.mysql("INSERT INTO c (id) VALUES (1)", db);
            EXPECT_NE(again.exitCode, 0);
            const ProcessResult orphan = run.toPg ? pg.psql("INSERT INTO k VALUES (9, 99)", db)
                                                  : my.mysql("INSERT INTO k VALUES (9, 99)", db);
            EXPECT_NE(orphan.exitCode, 0);
        }
        if (!run.toPg)
            my.query("DROP DATABASE IF EXISTS " + db);
    }
    my.query("DROP DATABASE " + mySource);
}

// A file of SQL whose name does not end in .sql has no part of its own: the
// general script's line for it is a comment, so the shell never reads its
// converted statements (a string's line that is a shell command) as its own
// lines, and the log says the import does not run it.
TEST(DumpsInSeveralFiles, AScriptNotNamedSqlIsNeverReadByTheShell)
{
    PgServer& pg = PgServer::instance();
    TempDir folder;
    const std::string db = Unique("several_notsql_");
    pg.freshDatabase(db);
    fs::create_directories(folder / "in");
    const fs::path canary = folder / "canary";
    // The dollar-quoted text's middle line is a command to a shell.
    std::ofstream(folder / "in" / "notes.txt", std::ios::binary)
        << "SELECT $q$\ntouch " << canary.string() << "\n$q$ AS body;\n";
    const fs::path out =
        morvane::testing::MakeRunFolder(folder.path(), "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=PostgreSQL", "/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user(), "/TH=127.0.0.1", "/TD=" + db,
         "/F=" + (folder / "in" / "notes.txt").string(), "/DIR=" + out.string() + "/"});
    const std::string log = readFile(out / "morvane.log");
    EXPECT_NE(log.find("is not run by the import"), std::string::npos) << log;
    const std::string general = readFile(out / "morvane_all.sh");
    EXPECT_NE(general.find("# (No import script) "), std::string::npos) << general;
    const ProcessResult imported =
        morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_FALSE(fs::exists(canary)) << morvane::testing::Describe(imported);
    EXPECT_FALSE(fs::exists(out / "canary"));
    EXPECT_TRUE(converted.exitCode == 0 || converted.exitCode == 2) << morvane::testing::Describe(converted) << log;
}

// Two tables that refer to each other, rows in both, dumped by pg_dump as a
// schema file and a data file (the data file with and without
// --disable-triggers), in either name order, load into MariaDB as pg_dump's
// one file of the same database loads: every row, both foreign keys
// standing. pg_dump's one file puts its keys and foreign keys after every
// table's rows; its schema file, read whole before the data file, put them
// before, and the foreign key of the cycle refused the rows of one table.
TEST(DumpsInSeveralFiles, TablesThatReferToEachOtherLoadFromASchemaAndADataFileAsFromOneFile)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string source = Unique("several_cycle_");
    pg.freshDatabase(source);
    // The first table by name refers to the second: its rows come first.
    pg.query("CREATE TABLE \"Ma \"\"in\"\"\" (id int PRIMARY KEY, other_id int, label text);"
             "CREATE TABLE side (id int PRIMARY KEY, main_id int NOT NULL REFERENCES \"Ma \"\"in\"\"\" (id), label text);"
             "ALTER TABLE \"Ma \"\"in\"\"\" ADD CONSTRAINT main_side FOREIGN KEY (other_id) REFERENCES side (id);"
             "CREATE INDEX side_main ON side (main_id);"
             "INSERT INTO \"Ma \"\"in\"\"\" VALUES (1, NULL, 'DELETE FROM keepme;'), (2, NULL, 'it''s'), (3, NULL, NULL);"
             "INSERT INTO side VALUES (10, 1, 'a'), (20, 2, 'b'), (30, 2, NULL);"
             "UPDATE \"Ma \"\"in\"\"\" SET other_id = 20 WHERE id = 1; UPDATE \"Ma \"\"in\"\"\" SET other_id = 10 WHERE id = 2;",
             source);
    const auto dumped = [&](const std::vector<std::string>& options) {
        std::vector<std::string> argv = {PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()),
                                         "-U", pg.user(), "--no-owner", "--no-privileges"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(source);
        return Dumped(argv);
    };
    const std::string whole = dumped({}), schema = dumped({"--schema-only"}), data = dumped({"--data-only"}),
                      dataDisabled = dumped({"--data-only", "--disable-triggers"});
    ASSERT_LT(data.find("COPY public.\"Ma \"\"in\"\"\""), data.find("COPY public.side")) << data;
    ASSERT_NE(dataDisabled.find("DISABLE TRIGGER ALL"), std::string::npos) << dataDisabled;

    const char* kMainRows = "SELECT GROUP_CONCAT(CONCAT_WS(':', id, IFNULL(other_id, '~'), IFNULL(HEX(label), '~')) "
                            "ORDER BY id) FROM `Ma \"in\"`";
    const char* kSideRows = "SELECT GROUP_CONCAT(CONCAT_WS(':', id, main_id, IFNULL(label, '~')) ORDER BY id) FROM side";
    const char* kForeignKeys = "SELECT GROUP_CONCAT(CONCAT(table_name, '>', referenced_table_name) ORDER BY table_name) "
                               "FROM information_schema.referential_constraints WHERE constraint_schema = DATABASE()";
    struct Loaded {
        std::string main, side, keys;
    };
    const struct {
        const char* label;
        std::map<std::string, std::string> files;
    } runs[] = {
        {"pg_dump's one file", {{"dump.sql", whole}}},
        {"schema and data, data first by name", {{"data.sql", data}, {"schema.sql", schema}}},
        {"schema and data, schema first by name", {{"1_schema.sql", schema}, {"2_data.sql", data}}},
        {"schema and data of --disable-triggers, data first by name", {{"data.sql", dataDisabled}, {"schema.sql", schema}}},
        {"schema and data of --disable-triggers, schema first by name",
         {{"a_schema.sql", schema}, {"b_data.sql", dataDisabled}}},
    };
    std::vector<Loaded> loads;
    int n = 0;
    for (const auto& run : runs) {
        SCOPED_TRACE(run.label);
        TempDir folder;
        const fs::path in = folder / "in";
        fs::create_directories(in);
        for (const auto& [name, text] : run.files)
            std::ofstream(in / name, std::ios::binary) << text;
        const std::string db = Unique("several_cycle_target_") + "_" + std::to_string(++n);
        morvane::testing::MakeMariaDbAccount(my, "cycle_writer", "Cycle'pass1", {db});
        my.query("CREATE TABLE keepme (id int); INSERT INTO keepme VALUES (7);", db);
        const fs::path out =
            morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        const std::vector<std::string> env = {"MORVANE_TARGET_PASSWORD=Cycle'pass1"};
        const ProcessResult converted = morvane::testing::RunIn(
            folder.path(), "Morvane",
            {"/SOURCE=PostgreSQL", "/TARGET=MariaDB", "/TH=127.0.0.1", "/TD=" + db, "/TU=cycle_writer",
             "/F=" + (in / "*.sql").string(), "/DIR=" + out.string() + "/"},
            env);
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        const std::string described = morvane::testing::Describe(converted) + log;
        EXPECT_TRUE(converted.exitCode == 0 || converted.exitCode == 2) << described;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"}, env);
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
        loads.push_back({my.query(kMainRows, db), my.query(kSideRows, db), my.query(kForeignKeys, db)});
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id) FROM keepme", db), "7");
        if (run.files.size() > 1)
            EXPECT_NE(log.find("its keys, indexes and the rest after the rows of every file"), std::string::npos)
                << described;
        // The foreign keys stand: a row of no referenced row is refused.
        EXPECT_NE(my.mysql("INSERT INTO side VALUES (99, 99, 'x')", db).exitCode, 0);
        my.query("DROP DATABASE IF EXISTS " + db);
    }
    ASSERT_EQ(loads.size(), std::size(runs));
    // The one file's load holds the source's rows.
    EXPECT_EQ(loads[0].main, "1:20:44454C4554452046524F4D206B6565706D653B,2:10:69742773,3:~:~");
    EXPECT_EQ(loads[0].side, "10:1:a,20:2:b,30:2:~");
    EXPECT_EQ(loads[0].keys, "Ma \"in\">side,side>Ma \"in\"");
    for (std::size_t k = 1; k < loads.size(); ++k) {
        SCOPED_TRACE(runs[k].label);
        EXPECT_EQ(loads[k].main, loads[0].main);
        EXPECT_EQ(loads[k].side, loads[0].side);
        EXPECT_EQ(loads[k].keys, loads[0].keys);
    }
}
