// Files runs (/F) taken through the real bin/Morvane, bin/VQImLA, psql and
// the mariadb client into throwaway servers: a run that stops, fails or
// reads nothing leaves no general script of an earlier run that the
// launcher would import as its own; a script of PostgreSQL's own dialect whose transaction block PostgreSQL
// rolls back fails the import, names the block and ends its part with a
// failing exit code when a user runs the part by hand; a mariadb-dump of
// every byte value, with its routines, and a plain one of every two-byte
// sequence arrive row by row in PostgreSQL and in MariaDB, as do dumps of
// tables with generated columns; a MySQL script into MariaDB lands where
// /OSN places it.
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

// Writes `text` as in/<file> of the folder and converts it from `source`
// into the database `db` of the throwaway PostgreSQL, with `more` words on
// the command line; the output folder is the folder's out/.
ProcessResult ConvertInto(const TempDir& folder, const std::string& source, const std::string& file,
                          const std::string& text, const std::string& db, const std::vector<std::string>& more = {})
{
    const fs::path out = morvane::testing::MakeRunFolder(
        folder.path(), "", "[postgre]\nPORT=" + std::to_string(PgServer::instance().port()) + "\n");
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / file, std::ios::binary | std::ios::trunc) << text;
    std::vector<std::string> args = {"/SOURCE=" + source, "/TARGET=PostgreSQL", "/TVER=15",
                                     "/TU=" + PgServer::instance().user(), "/TH=127.0.0.1", "/TD=" + db,
                                     "/F=" + (folder / "in" / file).string(), "/DIR=" + out.string() + "/"};
    args.insert(args.end(), more.begin(), more.end());
    return morvane::testing::RunIn(folder.path(), "Morvane", args);
}

ProcessResult Import(const fs::path& out)
{
    return morvane::testing::RunIn(out, "VQImLA",
                                   {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
}

} // namespace

// A folder that holds a clean run's scripts (and a Windows general script
// an earlier run left there) is converted into again by runs that go
// wrong: one that stops at an unknown switch, one whose source kind is
// unknown, one over an empty file, one whose only script fails. None
// leaves either general script of the earlier run; what the launcher is
// given then fails the import, and the rows of the clean run are not
// loaded a second time.
TEST(FilesRunOutcomes, ARunThatGoesWrongLeavesNoEarlierGeneralScriptForTheLauncher)
{
    struct Run {
        const char* label;
        const char* source;
        std::string text;
        std::vector<std::string> more;
    };
    const std::vector<Run> runs = {
        {"unknown switch", "SQLite", "CREATE TABLE t(id INTEGER PRIMARY KEY);\n", {"/NO_SUCH_SWITCH=1"}},
        {"unknown source", "NoSuchDbms", "CREATE TABLE t(id INTEGER PRIMARY KEY);\n", {}},
        {"empty file", "SQLite", "", {}},
        {"failed script", "SQLite", "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT);\nINSERT INTO t VALUES(1,'caf\xE9');\n",
         {}},
    };
    const std::string clean = "CREATE TABLE kept(id INTEGER PRIMARY KEY, v TEXT);\nINSERT INTO kept VALUES(1,'one');\n";
    for (const Run& r : runs) {
        SCOPED_TRACE(r.label);
        TempDir folder;
        const std::string db = Unique("files_outcome_");
        PgServer::instance().freshDatabase(db);
        const ProcessResult first = ConvertInto(folder, "SQLite", "clean.sql", clean, db);
        ASSERT_EQ(first.exitCode, 0) << morvane::testing::Describe(first);
        const fs::path out = folder / "out";
        ASSERT_TRUE(fs::exists(out / "morvane_all.sh"));
        ASSERT_EQ(Import(out).exitCode, 0);
        ASSERT_EQ(PgServer::instance().query("SELECT count(*) FROM kept", db), "1");
        fs::copy_file(out / "morvane_all.sh", out / "morvane_all.bat");

        const ProcessResult failed = ConvertInto(folder, r.source, "wrong.sql", r.text, db, r.more);
        EXPECT_NE(failed.exitCode, 0) << morvane::testing::Describe(failed);
        EXPECT_FALSE(fs::exists(out / "morvane_all.bat"));
        if (fs::exists(out / "morvane_all.sh")) {
            const ProcessResult imported = Import(out);
            EXPECT_NE(imported.exitCode, 0) << morvane::testing::Describe(imported);
        }
        // The clean run's table is not made again (its DROP would empty it)
        // nor given its row a second time.
        EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM kept", db), "1");
    }
}

// A script of PostgreSQL's dialect with its own transaction block: the
// block's third statement repeats a key, so PostgreSQL refuses it, ignores
// the fourth and rolls back the first two at the COMMIT. The statements
// outside the block run; the import fails, naming the refused statement
// and the rolled-back block with each of its statements by line; the part
// run by hand, as a user runs it,
// ends with a failing exit code and names them as well. A clean script's
// part ends with 0.
TEST(FilesRunOutcomes, ARolledBackTransactionBlockOfAScriptIsNamedAndFailsThePart)
{
    const std::string text = "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
                             "INSERT INTO a VALUES (0, 'before');\n"
                             "BEGIN;\n"
                             "INSERT INTO a VALUES (1, 'in the block');\n"
                             "CREATE TABLE b (id integer PRIMARY KEY);\n"
                             "INSERT INTO a VALUES (0, 'repeated key');\n"
                             "INSERT INTO a VALUES (3, 'ignored');\n"
                             "COMMIT;\n"
                             "INSERT INTO a VALUES (4, 'after');\n";
    TempDir folder;
    const std::string db = Unique("files_block_");
    PgServer& pg = PgServer::instance();
    pg.freshDatabase(db);
    const ProcessResult converted = ConvertInto(folder, "PostgreSQL", "block.sql", text, db);
    ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted);
    const fs::path out = folder / "out";
    const ProcessResult imported = Import(out);
    EXPECT_NE(imported.exitCode, 0) << morvane::testing::Describe(imported);
    const std::string screen = imported.out + imported.err;
    // The block's lines as psql counts them in the converted script, which
    // holds three lines of psql's before the COMMIT.
    const std::string rolledBack = "the transaction block of lines 3-11 was rolled back at its COMMIT after a refused "
                                   "statement; none of its 4 statement(s) was imported: line 4 INSERT INTO a, line 5 "
                                   "CREATE TABLE b, line 6 INSERT INTO a, line 7 INSERT INTO a";
    for (const std::string& named : {std::string("psql:block.sql:6: ERROR:  duplicate key"), rolledBack})
        EXPECT_NE(screen.find(named), std::string::npos) << named << "\n" << screen;
    const fs::path log = out / "reports" / "Import" / "import_log.html";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_NE(readFile(log).find("line 5 CREATE TABLE b"), std::string::npos);
    EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM a", db), "0,4");
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_tables WHERE tablename = 'b'", db), "0");

    // By hand, in the output folder, after the tables are gone again, by a
    // user whose psqlrc keeps a block going past a refused statement: the
    // part reads no psqlrc, so the block is still rolled back as its lines
    // say, and the statement after it still runs.
    pg.query("DROP TABLE a", db);
    TempDir home;
    std::ofstream(home / ".psqlrc") << "\\set ON_ERROR_ROLLBACK on\n\\set ON_ERROR_STOP on\n";
    const ProcessResult byHand = morvane::testing::runProcess(
        {"env", "-C", out.string(), "HOME=" + home.path().string(), "bash", "block.sh"});
    EXPECT_EQ(byHand.exitCode, 3) << morvane::testing::Describe(byHand);
    EXPECT_NE((byHand.out + byHand.err).find(rolledBack), std::string::npos)
        << morvane::testing::Describe(byHand);
    EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM a", db), "0,4");

    TempDir cleanFolder;
    const std::string cleanDb = Unique("files_block_clean_");
    pg.freshDatabase(cleanDb);
    ASSERT_EQ(ConvertInto(cleanFolder, "PostgreSQL", "block.sql",
                          "CREATE TABLE a (id integer PRIMARY KEY);\nBEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n",
                          cleanDb)
                  .exitCode,
              0);
    const ProcessResult cleanHand =
        morvane::testing::runProcess({"env", "-C", (cleanFolder / "out").string(), "bash", "block.sh"});
    EXPECT_EQ(cleanHand.exitCode, 0) << morvane::testing::Describe(cleanHand);
    EXPECT_EQ(pg.query("SELECT count(*) FROM a", cleanDb), "1");
}

// Scripts of PostgreSQL's dialect of the shapes psql reads in a state of
// their own, each with a transaction block PostgreSQL rolls back (a
// repeated key): strings read with backslash escapes after
// standard_conforming_strings is turned off, and without them once it is
// turned on again or RESET; pg_dump's settings (the setting on); psql's \if around
// statements (dropped with a note by the conversion); and a string left
// open (flagged for manual work); a COMMIT sharing its line with the
// statements before it, a whole block on one line; a block left open by
// a last statement without its semicolon; statements after a COPY on its
// line; a COMMIT the server refuses. Converted and imported
// by the launcher, each fails the import, the block is named with each of
// its statements by line on the screen and in the import's log, and the
// statements outside the block are loaded. Where one block of a script
// cannot be given its lines, the part counts the rolled-back blocks as
// well.
TEST(FilesRunOutcomes, ARolledBackBlockIsNamedInScriptsOfSettingsBranchesAndOpenTexts)
{
    struct Shape {
        const char* label;
        std::string text;
        const char* named;  // the block's note, as psql shows it
        const char* rows;   // id=v of table a, by id
        const char* counted = nullptr;  // the part's own count, where it gives one
        const char* alsoNamed = nullptr;  // a second block's note
        const char* target = nullptr;  // what the target holds before the import
    };
    const std::vector<Shape> shapes = {
        {"standard_conforming_strings off and on again",
         "SET standard_conforming_strings = off;\n"
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'it\\'s before');\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block\\'s;\nCOMMIT;');\n"
         "INSERT INTO a VALUES (0, 'repeated key');\n"
         "COMMIT;\n"
         "SET standard_conforming_strings TO on;\n"
         "INSERT INTO a VALUES (4, 'after\\');\n",
         "the transaction block of lines 4-11 was rolled back at its COMMIT after a refused statement; none of its 2 "
         "statement(s) was imported: line 5 INSERT INTO a, line 7 INSERT INTO a",
         "0=it's before,4=after\\"},
        {"standard_conforming_strings off and RESET",
         "SET standard_conforming_strings = off;\n"
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'it\\'s before');\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block\\'s;\nCOMMIT;');\n"
         "INSERT INTO a VALUES (0, 'repeated key');\n"
         "COMMIT;\n"
         "RESET standard_conforming_strings;\n"
         "INSERT INTO a VALUES (4, 'after\\');\n",
         "the transaction block of lines 4-11 was rolled back at its COMMIT after a refused statement; none of its 2 "
         "statement(s) was imported: line 5 INSERT INTO a, line 7 INSERT INTO a",
         "0=it's before,4=after\\"},
        {"pg_dump's settings",
         "SET statement_timeout = 0;\nSET standard_conforming_strings = on;\nSET client_min_messages = warning;\n"
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'C:\\dir\\');\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'D:\\');\n"
         "INSERT INTO a VALUES (0, 'repeated key');\n"
         "COMMIT;\n"
         "INSERT INTO a VALUES (4, 'after');\n",
         "the transaction block of lines 6-12 was rolled back at its COMMIT after a refused statement; none of its 2 "
         "statement(s) was imported: line 7 INSERT INTO a, line 8 INSERT INTO a",
         "0=C:\\dir\\,4=after"},
        // psql's conditional that a variable decides is flagged whole, and
        // its branch never runs.
        {"psql's if",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "\\if :flag\n"
         "INSERT INTO a VALUES (0, 'in the branch');\n"
         "\\endif\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block');\n"
         "INSERT INTO a VALUES (1, 'repeated key');\n"
         "COMMIT;\n"
         "INSERT INTO a VALUES (4, 'after');\n",
         "the transaction block of lines 7-13 was rolled back at its COMMIT after a refused statement; none of its 2 "
         "statement(s) was imported: line 8 INSERT INTO a, line 9 INSERT INTO a",
         "4=after"},
        // One the script decides is converted as psql takes it: the branch
        // psql runs arrives.
        {"psql's if the script decides",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "\\if true\n"
         "INSERT INTO a VALUES (0, 'in the branch');\n"
         "\\endif\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block');\n"
         "INSERT INTO a VALUES (1, 'repeated key');\n"
         "COMMIT;\n"
         "INSERT INTO a VALUES (4, 'after');\n",
         "the transaction block of lines 5-11 was rolled back at its COMMIT after a refused statement; none of its 2 "
         "statement(s) was imported: line 6 INSERT INTO a, line 7 INSERT INTO a",
         "0=in the branch,4=after"},
        {"a string left open",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'before');\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block');\n"
         "INSERT INTO a VALUES (0, 'repeated key');\n"
         "COMMIT;\n"
         "INSERT INTO a VALUES (4, 'after');\n"
         "INSERT INTO a VALUES (5, 'open);\n",
         "the transaction block of lines 3-9 was rolled back at its COMMIT after a refused statement; none of its 2 "
         "statement(s) was imported: line 4 INSERT INTO a, line 5 INSERT INTO a",
         "0=before,4=after"},
        // A COMMIT that shares its line with the statements before it is
        // moved to a line of its own, and the lines after it counted so.
        {"a COMMIT that does not begin its line",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'before');\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block');\n"
         "INSERT INTO a VALUES (0, 'repeated key'); COMMIT;\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (2, 'in the next block');\n"
         "INSERT INTO a VALUES (0, 'repeated key');\n"
         "COMMIT;\n"
         "INSERT INTO a VALUES (4, 'after');\n",
         "psql:shape.sql:9: ERROR:  the transaction block of lines 3-9 was rolled back at its COMMIT after a refused "
         "statement; none of its 2 statement(s) was imported: line 4 INSERT INTO a, line 5 INSERT INTO a",
         "0=before,4=after", nullptr,
         "psql:shape.sql:16: ERROR:  the transaction block of lines 10-16 was rolled back at its COMMIT after a "
         "refused statement; none of its 2 statement(s) was imported: line 11 INSERT INTO a, line 12 INSERT INTO a"},
        // The setting a block sets is off again once the target rolls the
        // block back: the strings after it that hold a backslash are
        // written as escape strings, which psql reads alike either way, so
        // that the rows after the block arrive and the block is named.
        {"standard_conforming_strings set in a block that rolls back",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'before');\n"
         "SET standard_conforming_strings = off;\n"
         "BEGIN;\n"
         "SET standard_conforming_strings = on;\n"
         "INSERT INTO a VALUES (1, 'in the block');\n"
         "INSERT INTO a VALUES (0, 'repeated key');\n"
         "COMMIT;\n"
         "INSERT INTO a VALUES (4, 'C:\\');\n"
         "INSERT INTO a VALUES (5, 'after');\n",
         "psql:shape.sql:11: ERROR:  the transaction block of lines 4-11 was rolled back at its COMMIT after a refused "
         "statement; none of its 3 statement(s) was imported: line 5 SET standard_conforming_strings =, line 6 INSERT "
         "INTO a, line 7 INSERT INTO a",
         "0=before,4=C:\\,5=after"},
        {"a block left open, its last statement without a semicolon",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'before');\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block');\n"
         "INSERT INTO a VALUES (0, 'repeated key');\n"
         "INSERT INTO a VALUES (2, 'the last')",
         "psql:shape.sql:7: ERROR:  the transaction block that begins at line 3 is not ended by the end of the script, "
         "where it is rolled back; none of its 3 statement(s) was imported: line 4 INSERT INTO a, line 5 INSERT INTO "
         "a, line 6 INSERT INTO a",
         "0=before"},
        // psql runs what follows a COPY on its line after the rows: the
        // script holds it on a line of its own after them.
        {"a COPY whose line goes on",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'before');\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block');\n"
         "COPY a (id, v) FROM stdin; INSERT INTO a VALUES (0, 'repeated key'); COMMIT;\n"
         "2\tcopied\n"
         "\\.\n"
         "INSERT INTO a VALUES (4, 'after');\n",
         "psql:shape.sql:12: ERROR:  the transaction block of lines 3-12 was rolled back at its COMMIT after a refused "
         "statement; none of its 3 statement(s) was imported: line 4 INSERT INTO a, line 5 COPY a (id,, line 8 INSERT "
         "INTO a",
         "0=before,4=after"},
        // A deferred foreign key violated at the COMMIT: every statement
        // of the block ran, and the server refuses the COMMIT itself. (The
        // table with the key stands in the target already.)
        {"a COMMIT the server refuses",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"

         "INSERT INTO a VALUES (0, 'before');\n"
         "BEGIN;\n"
         "INSERT INTO a VALUES (1, 'in the block');\n"
         "INSERT INTO b VALUES (7);\n"
         "COMMIT;\n"
         "INSERT INTO a VALUES (4, 'after');\n",
         "psql:shape.sql:9: ERROR:  the transaction block of lines 3-9 was rolled back: the server refused its COMMIT; "
         "none of its 2 statement(s) was imported: line 4 INSERT INTO a, line 5 INSERT INTO b",
         "0=before,4=after", nullptr, nullptr,
         "CREATE TABLE parent (id integer PRIMARY KEY);\n"
         "CREATE TABLE b (id integer REFERENCES parent DEFERRABLE INITIALLY DEFERRED);"},
        {"a block on one line",
         "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
         "INSERT INTO a VALUES (0, 'before');\n"
         "BEGIN; INSERT INTO a VALUES (1, 'in the block'); INSERT INTO a VALUES (0, 'repeated key'); COMMIT; "
         "INSERT INTO a VALUES (4, 'after');\n",
         "psql:shape.sql:7: ERROR:  the transaction block of lines 3-7 was rolled back at its COMMIT after a refused "
         "statement; none of its 2 statement(s) was imported: line 3 INSERT INTO a, line 3 INSERT INTO a",
         "0=before,4=after"},
    };
    PgServer& pg = PgServer::instance();
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.label);
        TempDir folder;
        const std::string db = Unique("files_shape_");
        pg.freshDatabase(db);
        if (shape.target)
            pg.query(shape.target, db);
        const ProcessResult converted = ConvertInto(folder, "PostgreSQL", "shape.sql", shape.text, db);
        ASSERT_TRUE(converted.exitCode == 0 || converted.exitCode == 2) << morvane::testing::Describe(converted);
        const fs::path out = folder / "out";
        const ProcessResult imported = Import(out);
        const std::string described = morvane::testing::Describe(imported) + "\nscript:\n" + readFile(out / "shape.sql");
        EXPECT_NE(imported.exitCode, 0) << described;
        const std::string screen = imported.out + imported.err;
        EXPECT_NE(screen.find("psql:shape.sql:"), std::string::npos) << described;
        EXPECT_NE(screen.find(shape.named), std::string::npos) << shape.named << "\n" << described;
        const fs::path log = out / "reports" / "Import" / "import_log.html";
        ASSERT_TRUE(fs::exists(log));
        EXPECT_NE(readFile(log).find(shape.named), std::string::npos) << readFile(log);
        if (shape.alsoNamed)
            EXPECT_NE(screen.find(shape.alsoNamed), std::string::npos) << shape.alsoNamed << "\n" << described;
        if (shape.counted)
            EXPECT_NE(screen.find(shape.counted), std::string::npos) << described;
        else
            EXPECT_EQ(screen.find("block(s) of the script rolled back"), std::string::npos) << described;
        EXPECT_EQ(pg.query("SELECT string_agg(id || '=' || v, ',' ORDER BY id) FROM a", db), shape.rows);
    }
}

// A mariadb-dump with its routines, made at test time of a table of binary
// columns that hold every byte value (one row all 256 in order, one row
// each byte alone) and a text column, both without and with --hex-blob:
// converted as a file of SQL into PostgreSQL and into MariaDB and imported
// by the launcher, every row arrives as in the source, byte for byte, and
// the procedure, the function and the trigger arrive in MariaDB, carried as
// the dump wrote them and not flagged (into PostgreSQL they are flagged for
// manual work). The plain dump writes the binary bytes raw inside its strings,
// which no UTF-8 text holds: they arrive as the bytes the mariadb client
// loads from the same dump into another database.
TEST(FilesRunOutcomes, AMariaDbDumpOfEveryByteValueWithItsRoutinesArrivesRowByRow)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string source = Unique("dump_bytes_");
    my.query("DROP DATABASE IF EXISTS " + source + "; CREATE DATABASE " + source + " CHARACTER SET utf8mb4;");
    my.query("CREATE TABLE bytes (k INT PRIMARY KEY, vb VARBINARY(300), bl BLOB, t VARCHAR(20));"
             " INSERT INTO bytes VALUES (0, NULL, '', 'none');"
             " INSERT INTO bytes SELECT 1000, CAST(GROUP_CONCAT(CHAR(seq) ORDER BY seq SEPARATOR '') AS BINARY),"
             "  CAST(GROUP_CONCAT(CHAR(255 - seq) ORDER BY seq SEPARATOR '') AS BINARY), 'all' FROM seq_0_to_255;"
             " INSERT INTO bytes SELECT seq + 1, CHAR(seq), CONCAT(CHAR(seq), CHAR(seq)), CONCAT('b', seq) FROM seq_0_to_255;\n"
             "DELIMITER //\nCREATE PROCEDURE count_bytes(OUT n INT) BEGIN SELECT COUNT(*) INTO n FROM bytes; END//\n"
             "CREATE FUNCTION next_key(k INT) RETURNS INT DETERMINISTIC RETURN k + 1//\n"
             "CREATE TRIGGER bytes_kept BEFORE INSERT ON bytes FOR EACH ROW SET NEW.t = NEW.t//\n"
             "DELIMITER ;\n",
             source);
    const std::string rowsQuery = "SELECT GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(LOWER(HEX(vb)), 'N'), LOWER(HEX(bl)), t)"
                                  " ORDER BY k SEPARATOR ';') FROM bytes";
    const std::string expected = my.query(rowsQuery, source);
    ASSERT_NE(expected.find("1000|000102"), std::string::npos) << expected.substr(0, 200);

    for (const bool hexBlob : {true, false}) {
        std::vector<std::string> argv = {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(),
                                         "--routines"};
        if (hexBlob)
            argv.push_back("--hex-blob");
        argv.push_back(source);
        const ProcessResult dump = morvane::testing::runProcess(argv);
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        ASSERT_NE(dump.out.find("count_bytes"), std::string::npos);
        if (!hexBlob) {
            ASSERT_NE(dump.out.find("'\xFF\xFF'"), std::string::npos) << "the plain dump writes the bytes raw";
        }
        // The peer: the mariadb client loads the same dump natively.
        const std::string native = Unique("dump_bytes_native_");
        my.freshDatabase(native);
        const ProcessResult loaded = my.mysql(dump.out, native);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
        EXPECT_EQ(my.query(rowsQuery, native), expected);
        my.query("DROP DATABASE " + native);
        for (const bool toPg : {true, false}) {
            SCOPED_TRACE(std::string(hexBlob ? "--hex-blob" : "plain") + (toPg ? " into PostgreSQL" : " into MariaDB"));
            TempDir folder;
            const std::string db = Unique(toPg ? "dump_bytes_pg_" : "dump_bytes_my_") + (hexBlob ? "_hex" : "_raw");
            const std::string options = toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n"
                                             : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n";
            const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", options);
            fs::create_directories(folder / "in");
            std::ofstream(folder / "in" / "dump.sql", std::ios::binary) << dump.out;
            std::vector<std::string> args = {"/SOURCE=MySQL"};
            if (toPg) {
                pg.freshDatabase(db);
                args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
            } else {
                my.query("DROP DATABASE IF EXISTS " + db);
                morvane::testing::MakeMariaDbAccount(my, "dump_writer", "Dump'pass1", {db});
                // The dump keeps each routine's DEFINER (root@localhost):
                // the server lets only an account that may set another user
                // create it so, and refuses it by name otherwise.
                my.query("GRANT SET USER ON *.* TO 'dump_writer'@'127.0.0.1'");
                args.insert(args.end(), {"/TARGET=MariaDB", "/TU=dump_writer"});
            }
            args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "dump.sql").string(),
                                     "/DIR=" + out.string() + "/"});
            const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", args,
                                                                    {"MORVANE_TARGET_PASSWORD=Dump'pass1"});
            const ProcessResult imported = morvane::testing::RunIn(
                out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
            // Into PostgreSQL the routines are flagged for manual work (2),
            // by their lines, and the rest of the dump imports. Into
            // MariaDB the dump's DROP PROCEDURE IF EXISTS, CREATE
            // DEFINER=... PROCEDURE, FUNCTION and its versioned TRIGGER,
            // which the grammar does not read, are the family's own stored
            // programs: they stand as the dump wrote them and run, and
            // nothing is left for manual work (0).
            ASSERT_EQ(converted.exitCode, toPg ? 2 : 0) << morvane::testing::Describe(converted);
            if (toPg)
                EXPECT_NE(readFile(out / "dump.sql").find("count_bytes"), std::string::npos);
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
            if (toPg) {
                EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', k, coalesce(encode(vb, 'hex'), 'N'), encode(bl, 'hex'), t),"
                                   " ';' ORDER BY k) FROM bytes",
                                   db),
                          expected);
            } else {
                EXPECT_EQ(my.query(rowsQuery, db), expected);
                EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.routines WHERE routine_schema = '" + db +
                                   "' AND routine_name IN ('count_bytes', 'next_key')"),
                          "2");
                EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = '" + db +
                                   "' AND trigger_name = 'bytes_kept'"),
                          "1");
                my.query("DROP DATABASE IF EXISTS " + db);
            }
        }
    }
    my.query("DROP DATABASE " + source);
}

// A plain mariadb-dump (no --hex-blob) of a BLOB that holds every two-byte
// sequence and a BIT(8) of every value. A value of bytes below 0x80 is
// UTF-8 and stays a string of the dump, with 0x10 raw beside its \0: one
// row holds every pair of such bytes (the sequence that meets each pair
// once), a few short rows the data-link escape beside a NUL; each other row
// is a byte beside each of the 256, for the pairs the dump writes in
// strings of no UTF-8 text. Converted into PostgreSQL and into MariaDB and
// imported by the launcher, every value arrives as the mariadb client
// loads it from the same dump.
TEST(FilesRunOutcomes, APlainMariaDbDumpOfEveryTwoByteSequenceArrivesByteForByte)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string source = Unique("dump_pairs_");
    my.query("DROP DATABASE IF EXISTS " + source + "; CREATE DATABASE " + source + " CHARACTER SET utf8mb4;");
    // The sequence over the 128 bytes below 0x80 in which every pair of
    // them stands once (a de Bruijn sequence, Lyndon words in order).
    std::vector<int> word(3, 0);
    std::string ascii;
    const auto lyndon = [&](auto& self, int t, int p) -> void {
        if (t > 2) {
            if (2 % p == 0)
                for (int j = 1; j <= p; ++j)
                    ascii += static_cast<char>(word[static_cast<size_t>(j)]);
            return;
        }
        word[static_cast<size_t>(t)] = word[static_cast<size_t>(t - p)];
        self(self, t + 1, p);
        for (int c = word[static_cast<size_t>(t - p)] + 1; c < 128; ++c) {
            word[static_cast<size_t>(t)] = c;
            self(self, t + 1, t);
        }
    };
    lyndon(lyndon, 1, 1);
    ascii += ascii[0];
    ASSERT_EQ(ascii.size(), 128u * 128u + 1u);
    const auto hex = [](const std::string& bytes) {
        static const char digits[] = "0123456789ABCDEF";
        std::string out;
        for (const unsigned char c : bytes)
            out += std::string(1, digits[c >> 4]) + digits[c & 0xF];
        return out;
    };
    std::string rows = "CREATE TABLE pairs (k INT PRIMARY KEY, bl MEDIUMBLOB, bt BIT(8));\n"
                       "INSERT INTO pairs VALUES (0, X'" + hex(ascii) + "', b'00010000');\n";
    const std::string shortValues[] = {std::string("\x10\0", 2), std::string("\x10\0\0\0", 4), std::string("\0\x10", 2),
                                       std::string("a\x10\0\\\x10'", 6), std::string("\x10", 1)};
    for (size_t k = 1; k <= std::size(shortValues); ++k)
        rows += "INSERT INTO pairs VALUES (" + std::to_string(k) + ", X'" + hex(shortValues[k - 1]) + "', " +
                std::to_string(k) + ");\n";
    for (int first = 0; first < 256; ++first) {
        std::string value;
        for (int second = 0; second < 256; ++second)
            value += std::string(1, static_cast<char>(first)) + static_cast<char>(second);
        rows += "INSERT INTO pairs VALUES (" + std::to_string(100 + first) + ", X'" + hex(value) + "', " +
                std::to_string(first) + ");\n";
    }
    ASSERT_EQ(my.mysql(rows, source).exitCode, 0);
    const std::string rowsQuery = "SELECT GROUP_CONCAT(CONCAT_WS('|', k, MD5(bl), LENGTH(bl), LPAD(BIN(bt), 8, '0'))"
                                  " ORDER BY k SEPARATOR ';') FROM pairs";
    const std::string expected = my.query(rowsQuery, source);
    ASSERT_NE(expected.find("0|"), std::string::npos);
    ASSERT_NE(expected.find("|00010000"), std::string::npos) << expected.substr(0, 200);

    const ProcessResult dump = morvane::testing::runProcess(
        {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(), source});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    ASSERT_NE(dump.out.find(std::string("\x10\\0")), std::string::npos) << "the plain dump writes 0x10 raw beside \\0";
    const std::string native = Unique("dump_pairs_native_");
    my.freshDatabase(native);
    ASSERT_EQ(my.mysql(dump.out, native).exitCode, 0);
    EXPECT_EQ(my.query(rowsQuery, native), expected);
    my.query("DROP DATABASE " + native);

    for (const bool toPg : {true, false}) {
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        TempDir folder;
        const std::string db = Unique(toPg ? "dump_pairs_pg_" : "dump_pairs_my_");
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(), "",
            toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n" : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "pairs.sql", std::ios::binary) << dump.out;
        std::vector<std::string> args = {"/SOURCE=MySQL"};
        if (toPg) {
            pg.freshDatabase(db);
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            my.query("DROP DATABASE IF EXISTS " + db);
            morvane::testing::MakeMariaDbAccount(my, "pairs_writer", "Pairs'pass1", {db});
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=pairs_writer"});
        }
        args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "pairs.sql").string(),
                                 "/DIR=" + out.string() + "/"});
        const ProcessResult converted =
            morvane::testing::RunIn(folder.path(), "Morvane", args, {"MORVANE_TARGET_PASSWORD=Pairs'pass1"});
        ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted);
        EXPECT_EQ(readFile(out / "pairs.sql").find("MORVANE_"), std::string::npos);
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
        if (toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', k, md5(bl), length(bl), bt::text), ';' ORDER BY k) FROM pairs",
                               db),
                      expected);
        } else {
            EXPECT_EQ(my.query(rowsQuery, db), expected);
            my.query("DROP DATABASE IF EXISTS " + db);
        }
    }
    my.query("DROP DATABASE " + source);
}

// Tables with generated columns between and after their plain columns,
// dumped by the source's own tool and converted into the other family:
// mariadb-dump gives each row every column's value, a VIRTUAL and a
// STORED one included, sqlite3's .dump none of the generated ones, and
// pg_dump names the others (COPY, --column-inserts) or gives DEFAULT for
// them (--inserts); a SQLite table that is STRICT and WITHOUT ROWID, whose
// generated columns leave out their kind, is a plain table of its types.
// Imported by the launcher, every row arrives and the target computes the
// generated values as the source does; into MariaDB, the dump's own
// family, the server's note that it ignores their values fails nothing.
TEST(FilesRunOutcomes, ADumpOfATableWithGeneratedColumnsArrivesRowByRow)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    TempDir folder;
    constexpr int kRows = 300;
    std::string values;
    for (int i = 1; i <= kRows; ++i)
        values += (i > 1 ? "," : "") + std::string("(") + std::to_string(i) + ", " + std::to_string(i * 7 % 101) +
                  ", 'n" + std::to_string(i) + "')";
    // mariadb-dump of a MariaDB table.
    const std::string source = Unique("gen_source_");
    my.query("DROP DATABASE IF EXISTS " + source + "; CREATE DATABASE " + source + " CHARACTER SET utf8mb4;");
    my.query("CREATE TABLE g (id INT PRIMARY KEY, a INT, twice INT AS (a * 2) VIRTUAL,"
             " label VARCHAR(40) AS (CONCAT('x', a)) STORED, b VARCHAR(20), last_one INT AS (a + 1) PERSISTENT);"
             " INSERT INTO g (id, a, b) VALUES " + values + ";",
             source);
    const ProcessResult myDump = morvane::testing::runProcess(
        {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(), source});
    ASSERT_EQ(myDump.exitCode, 0) << myDump.err;
    my.query("DROP DATABASE " + source);
    // sqlite3 .dump of the same shape.
    const fs::path sqliteDb = folder / "gen.db";
    const ProcessResult made = morvane::testing::runProcess(
        {"sqlite3", "-bail", sqliteDb.string(),
         "CREATE TABLE g (id INTEGER PRIMARY KEY, a INTEGER, twice INTEGER GENERATED ALWAYS AS (a * 2) VIRTUAL,"
         " label TEXT GENERATED ALWAYS AS ('x' || a) STORED, b TEXT, last_one INTEGER AS (a + 1) VIRTUAL);"
         " INSERT INTO g (id, a, b) VALUES " + values + ";"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const ProcessResult liteDump = morvane::testing::runProcess({"sqlite3", sqliteDb.string(), ".dump"});
    ASSERT_EQ(liteDump.exitCode, 0) << liteDump.err;
    // A STRICT table whose generated columns leave out their kind (SQLite's
    // default, VIRTUAL), in both of SQLite's forms.
    const fs::path strictDb = folder / "strict.db";
    const ProcessResult strictMade = morvane::testing::runProcess(
        {"sqlite3", "-bail", strictDb.string(),
         "CREATE TABLE g (id INTEGER PRIMARY KEY, a INT, twice INTEGER AS (a * 2),"
         " label TEXT GENERATED ALWAYS AS ('x' || a), b TEXT, last_one INTEGER AS (a + 1) STORED) WITHOUT ROWID, STRICT;"
         " INSERT INTO g (id, a, b) VALUES " + values + ";"});
    ASSERT_EQ(strictMade.exitCode, 0) << strictMade.err;
    const ProcessResult strictDump = morvane::testing::runProcess({"sqlite3", strictDb.string(), ".dump"});
    ASSERT_EQ(strictDump.exitCode, 0) << strictDump.err;
    ASSERT_NE(strictDump.out.find("STRICT"), std::string::npos) << strictDump.out;
    // pg_dump of a PostgreSQL table, in each of its forms of the rows.
    const std::string pgSource = Unique("gen_source_");
    pg.freshDatabase(pgSource);
    pg.query("CREATE TABLE g (id integer PRIMARY KEY, a integer, twice integer GENERATED ALWAYS AS (a * 2) STORED,"
             " label varchar(40) GENERATED ALWAYS AS ('x' || a::text) STORED, b varchar(20),"
             " last_one integer GENERATED ALWAYS AS (a + 1) STORED);"
             " INSERT INTO g (id, a, b) VALUES " + values + ";",
             pgSource);
    const auto pgDump = [&](const char* form) {
        std::vector<std::string> argv = {"pg_dump", "--no-owner", "-h", pg.socketDir(), "-p", std::to_string(pg.port()),
                                         "-U", pg.user()};
        if (*form)
            argv.push_back(form);
        argv.push_back(pgSource);
        const ProcessResult r = morvane::testing::runProcess(argv);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    const std::string pgCopy = pgDump("");
    const std::string pgInserts = pgDump("--inserts");
    const std::string pgColumnInserts = pgDump("--column-inserts");
    ASSERT_NE(pgInserts.find("DEFAULT)"), std::string::npos) << pgInserts.substr(0, 3000);
    pg.query("DROP DATABASE " + pgSource);

    std::string expected;
    for (int i = 1; i <= kRows; ++i) {
        const int a = i * 7 % 101;
        expected += (i > 1 ? ";" : "") + std::to_string(i) + "|" + std::to_string(a) + "|" + std::to_string(a * 2) + "|x" +
                    std::to_string(a) + "|n" + std::to_string(i) + "|" + std::to_string(a + 1);
    }
    const struct {
        const char* label;
        const char* source;
        const std::string& dump;
        bool toPg;
    } cases[] = {
        {"mariadb-dump into PostgreSQL", "MySQL", myDump.out, true},
        {"mariadb-dump into MariaDB", "MySQL", myDump.out, false},
        {"sqlite3 .dump into PostgreSQL", "SQLite", liteDump.out, true},
        {"sqlite3 .dump into MariaDB", "SQLite", liteDump.out, false},
        {"sqlite3 .dump of a STRICT table into PostgreSQL", "SQLite", strictDump.out, true},
        {"sqlite3 .dump of a STRICT table into MariaDB", "SQLite", strictDump.out, false},
        {"pg_dump into MariaDB", "PostgreSQL", pgCopy, false},
        {"pg_dump --inserts into MariaDB", "PostgreSQL", pgInserts, false},
        {"pg_dump --column-inserts into MariaDB", "PostgreSQL", pgColumnInserts, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const TempDir run;
        const std::string db = Unique("gen_target_") + "_" + std::to_string(++n);
        const fs::path out = morvane::testing::MakeRunFolder(
            run.path(), "",
            c.toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n" : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(run / "in");
        std::ofstream(run / "in" / "g.sql", std::ios::binary) << c.dump;
        std::vector<std::string> args = {std::string("/SOURCE=") + c.source};
        if (c.toPg) {
            pg.freshDatabase(db);
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            my.query("DROP DATABASE IF EXISTS " + db);
            morvane::testing::MakeMariaDbAccount(my, "gen_writer", "Gen'pass1", {db});
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=gen_writer"});
        }
        args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (run / "in" / "g.sql").string(),
                                 "/DIR=" + out.string() + "/"});
        const ProcessResult converted =
            morvane::testing::RunIn(run.path(), "Morvane", args, {"MORVANE_TARGET_PASSWORD=Gen'pass1"});
        const std::string script = readFile(out / "g.sql");
        EXPECT_LE(converted.exitCode, 2) << morvane::testing::Describe(converted);
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << "\nscript:\n" << script.substr(0, 3000)
                                        << "\nclient log:\n" << readFile(out / "g.log").substr(0, 4000);
        // The server's note that it ignored the generated values fails
        // nothing; the log says what was seen.
        if (std::string(c.source) == "MySQL" && !c.toPg)
            EXPECT_NE((imported.out + imported.err).find("ignored the value given for a generated column"), std::string::npos)
                << morvane::testing::Describe(imported);
        if (c.toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, a, twice, label, b, last_one), ';' ORDER BY id) FROM g", db),
                      expected);
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, a, twice, label, b, last_one) ORDER BY id SEPARATOR ';')"
                               " FROM g",
                               db),
                      expected);
            my.query("DROP DATABASE IF EXISTS " + db);
        }
    }
}

// Data a PostgreSQL script loads from beside itself: psql's \copy ... FROM
// a file, \i and \ir of another script, and the large objects of a
// pg_dump (lo_open, lowrite). Into PostgreSQL a large object arrives as
// pg_dump wrote it; what no converted script carries is flagged for manual
// work by its line (exit code 2, never "dropped with a note") and named on
// the screen, and the rest of the script arrives.
TEST(FilesRunOutcomes, DataAScriptLoadsFromBesideItselfIsCarriedOrFlaggedByItsLine)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    // A pg_dump of a table whose rows name large objects.
    const std::string pgSource = Unique("lo_source_");
    pg.freshDatabase(pgSource);
    pg.query("CREATE TABLE docs (id integer PRIMARY KEY, body oid);"
             " INSERT INTO docs VALUES (1, lo_from_bytea(0, '\\x00104142ff'::bytea)), (2, lo_from_bytea(0, 'two'::bytea));",
             pgSource);
    const std::string objects =
        pg.query("SELECT string_agg(id || '|' || md5(lo_get(body)), ';' ORDER BY id) FROM docs", pgSource);
    const ProcessResult dump = morvane::testing::runProcess(
        {"pg_dump", "--no-owner", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(), pgSource});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    ASSERT_NE(dump.out.find("lowrite"), std::string::npos) << dump.out;
    pg.query("DROP DATABASE " + pgSource);
    const std::string psqlScript = "CREATE TABLE t (id integer PRIMARY KEY, v text);\n"
                                   "INSERT INTO t VALUES (1, 'before');\n"
                                   "\\copy t FROM 'rows.csv' WITH (FORMAT csv)\n"
                                   "\\i more.sql\n"
                                   "\\ir ./more.sql\n"
                                   "INSERT INTO t VALUES (2, 'after');\n";
    const struct {
        const char* label;
        const std::string& script;
        bool toPg;
        std::vector<std::string> flagged;  // the lines flagged
        const char* rows;                  // what arrives
    } cases[] = {
        {"pg_dump with large objects into MariaDB", dump.out, false, {"lowrite"}, "1;2"},
        {"pg_dump with large objects into PostgreSQL", dump.out, true, {}, "1;2"},
        {"psql's \\copy and \\i into MariaDB", psqlScript, false, {"line 3", "line 4", "line 5"}, "1|before;2|after"},
        {"psql's \\copy and \\i into PostgreSQL", psqlScript, true, {"line 3", "line 4", "line 5"}, "1|before;2|after"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const std::string db = Unique("beside_") + std::to_string(++n);
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(), "",
            c.toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n" : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "s.sql", std::ios::binary) << c.script;
        std::ofstream(folder / "in" / "rows.csv", std::ios::binary) << "3,from the file\n";
        std::ofstream(folder / "in" / "more.sql", std::ios::binary) << "INSERT INTO t VALUES (4, 'included');\n";
        std::vector<std::string> args = {"/SOURCE=PostgreSQL"};
        if (c.toPg) {
            pg.freshDatabase(db);
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            my.query("DROP DATABASE IF EXISTS " + db);
            morvane::testing::MakeMariaDbAccount(my, "beside_writer", "Beside'pass1", {db});
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=beside_writer"});
        }
        args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "s.sql").string(),
                                 "/DIR=" + out.string() + "/"});
        const ProcessResult converted =
            morvane::testing::RunIn(folder.path(), "Morvane", args, {"MORVANE_TARGET_PASSWORD=Beside'pass1"});
        const std::string script = readFile(out / "s.sql");
        const std::string screen = converted.out + converted.err;
        EXPECT_EQ(converted.exitCode, c.flagged.empty() ? 0 : 2) << morvane::testing::Describe(converted) << script;
        EXPECT_EQ(script.find("dropped: \\copy"), std::string::npos) << script;
        EXPECT_EQ(script.find("dropped: \\i"), std::string::npos) << script;
        EXPECT_EQ(script.find("dropped: SELECT pg_catalog.lowrite"), std::string::npos) << script;
        for (const std::string& flag : c.flagged) {
            if (flag.rfind("line ", 0) == 0)
                EXPECT_NE(screen.find(flag + " - statement not converted"), std::string::npos) << flag << "\n" << screen;
            else
                EXPECT_NE(script.find("needs manual work: the bytes of a large object"), std::string::npos) << script;
        }
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << script;
        const bool docs = c.script.find("lowrite") != std::string::npos;
        if (c.toPg) {
            EXPECT_EQ(pg.query(docs ? "SELECT string_agg(id::text, ';' ORDER BY id) FROM docs"
                                    : "SELECT string_agg(id || '|' || v, ';' ORDER BY id) FROM t",
                               db),
                      c.rows);
            if (docs)
                EXPECT_EQ(pg.query("SELECT string_agg(id || '|' || md5(lo_get(body)), ';' ORDER BY id) FROM docs", db), objects);
        } else {
            EXPECT_EQ(my.query(docs ? "SELECT GROUP_CONCAT(id ORDER BY id SEPARATOR ';') FROM docs"
                                    : "SELECT GROUP_CONCAT(CONCAT(id, '|', v) ORDER BY id SEPARATOR ';') FROM t",
                               db),
                      c.rows);
            my.query("DROP DATABASE IF EXISTS " + db);
        }
    }
}

// Rows a script of PostgreSQL's dialect gives in CSV, written by psql's
// COPY ... TO STDOUT from a table of values with line breaks (an empty
// line, CR LF and a lone CR too), quotes, the delimiter, ";", backslashes,
// a value "\." and one whose second line begins so, an empty string beside
// NULL, a boolean and a bytea: each COPY ... FROM stdin (the options in
// brackets, with a HEADER, a DELIMITER and a NULL of their own, and the old
// WITH CSV HEADER; the text form with a delimiter that the data holds
// escaped) and the INSERT after its rows arrive in PostgreSQL and in MariaDB
// as psql's own load of the script gives them. A COPY whose CSV has a quote
// of its own arrives in both (into MariaDB read with that quote); one whose
// CSV has an escape of its own runs into PostgreSQL and is flagged for
// manual work by its line into MariaDB, whose load reads no such option.
TEST(FilesRunOutcomes, CsvRowsOfACopyFromStdinArriveAsPsqlLoadsThem)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string source = Unique("csv_source_");
    pg.freshDatabase(source);
    pg.query("CREATE TABLE t (id integer PRIMARY KEY, v text, n numeric(10,2), flag boolean, b bytea);"
             " INSERT INTO t VALUES (1, E'line one\\nline two', 1.5, true, '\\x00ff41'::bytea),"
             " (2, 'say \"hi\", ok; then go', NULL, false, NULL), (3, NULL, 2, NULL, ''::bytea),"
             " (4, '', -3.25, true, 'x'::bytea), (5, E'back\\\\slash \\\\N and \\\\. too', 0, false, NULL),"
             " (6, E'tab\\there, a|b \\u00e9\\u20ac', 7, true, NULL), (7, E'\\\\.', 8, false, NULL),"
             " (8, E'x\\n\\\\.', 9, true, NULL), (9, E'an empty line\\n\\nwithin', 10, false, NULL),"
             " (11, E'cr\\r\\nlf and a lone\\rcr', 11, true, NULL);",
             source);
    const auto copyOut = [&](const std::string& options) {
        const ProcessResult r = morvane::testing::runProcess(
            {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
             pg.user(), "-d", source, "-c", "COPY t TO STDOUT " + options});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    const std::string plain = copyOut("WITH (FORMAT csv)");
    ASSERT_NE(plain.find("\"line one\nline two\""), std::string::npos) << plain;
    const std::string script =
        "CREATE TABLE t (id integer PRIMARY KEY, v text, n numeric(10,2), flag boolean, b bytea);\n"
        "COPY t (id, v, n, flag, b) FROM stdin WITH (FORMAT csv);\n" + plain + "\\.\n"
        "CREATE TABLE t2 (id integer PRIMARY KEY, v text, n numeric(10,2), flag boolean, b bytea);\n"
        "COPY t2 FROM stdin (FORMAT csv, HEADER true, DELIMITER ';', NULL 'NUL');\n" +
        copyOut("(FORMAT csv, HEADER true, DELIMITER ';', NULL 'NUL')") + "\\.\n"
        "CREATE TABLE t3 (id integer PRIMARY KEY, v text, n numeric(10,2), flag boolean, b bytea);\n"
        "COPY t3 FROM stdin WITH CSV HEADER;\n" + copyOut("WITH CSV HEADER") + "\\.\n"
        "INSERT INTO t3 VALUES (10, 'after the rows', NULL, NULL, NULL);\n"
        "CREATE TABLE t4 (id integer PRIMARY KEY, v text, n numeric(10,2), flag boolean, b bytea);\n"
        "COPY t4 FROM stdin WITH (FORMAT text, DELIMITER '|', NULL 'NUL');\n" +
        copyOut("WITH (FORMAT text, DELIMITER '|', NULL 'NUL')") + "\\.\n";
    const std::string quoted = "CREATE TABLE q (id integer PRIMARY KEY, v text);\n"
                               "COPY q FROM stdin WITH (FORMAT csv, QUOTE '''');\n"
                               "1,'it''s, quoted'\n\\.\n"
                               "CREATE TABLE e (id integer PRIMARY KEY, v text);\n"
                               "COPY e FROM stdin WITH (FORMAT csv, ESCAPE '\\');\n"
                               "1,\"an \\\"escaped\\\" quote\"\n\\.\n";
    const std::string pgRows = "SELECT string_agg(concat_ws('|', id, coalesce(md5(v), 'N'), coalesce(n::text, 'N'),"
                               " coalesce(flag::int::text, 'N'), coalesce(md5(b), 'N')), ';' ORDER BY id) FROM ";
    const std::string myRows = "SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(MD5(v), 'N'), IFNULL(n, 'N'), IFNULL(flag, 'N'),"
                               " IFNULL(MD5(b), 'N')) ORDER BY id SEPARATOR ';') FROM ";
    // psql's own load of the script is what every target must hold.
    const std::string native = Unique("csv_native_");
    pg.freshDatabase(native);
    {
        TempDir folder;
        std::ofstream(folder / "s.sql", std::ios::binary) << script << quoted;
        const ProcessResult loaded = morvane::testing::runProcess(
            {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
             pg.user(), "-d", native, "-f", (folder / "s.sql").string()});
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    }
    const std::string expected[] = {pg.query(pgRows + "t", native), pg.query(pgRows + "t2", native),
                                    pg.query(pgRows + "t3", native), pg.query(pgRows + "t4", native)};
    ASSERT_EQ(expected[0], pg.query(pgRows + "t", source));
    EXPECT_EQ(expected[0], expected[1]);
    EXPECT_EQ(expected[0], expected[3]);
    ASSERT_EQ(pg.query("SELECT string_agg(id || '|' || v, ';') FROM q", native), "1|it's, quoted");
    ASSERT_EQ(pg.query("SELECT string_agg(id || '|' || v, ';') FROM e", native), "1|an \"escaped\" quote");
    pg.query("DROP DATABASE " + source);
    pg.query("DROP DATABASE " + native);
    int n = 0;
    for (const bool toPg : {true, false}) {
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        TempDir folder;
        const std::string db = Unique("csv_target_") + std::to_string(++n);
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(), "",
            toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n" : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "s.sql", std::ios::binary) << script << quoted;
        std::vector<std::string> args = {"/SOURCE=PostgreSQL"};
        if (toPg) {
            pg.freshDatabase(db);
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            my.query("DROP DATABASE IF EXISTS " + db);
            morvane::testing::MakeMariaDbAccount(my, "csv_writer", "Csv'pass1", {db});
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=csv_writer"});
        }
        args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "s.sql").string(),
                                 "/DIR=" + out.string() + "/"});
        const ProcessResult converted =
            morvane::testing::RunIn(folder.path(), "Morvane", args, {"MORVANE_TARGET_PASSWORD=Csv'pass1"});
        const std::string written = readFile(out / "s.sql");
        const std::string screen = converted.out + converted.err;
        EXPECT_EQ(converted.exitCode, toPg ? 0 : 2) << morvane::testing::Describe(converted) << written;
        if (!toPg)
            EXPECT_NE(screen.find("statement not converted"), std::string::npos) << screen << written;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << written;
        const char* tables[] = {"t", "t2", "t3", "t4"};
        for (int k = 0; k < 4; ++k) {
            if (toPg)
                EXPECT_EQ(pg.query(pgRows + tables[k], db), expected[k]) << tables[k] << "\n" << written;
            else
                EXPECT_EQ(my.query(myRows + tables[k], db), expected[k]) << tables[k] << "\n" << written;
        }
        if (toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(id || '|' || v, ';') FROM q", db), "1|it's, quoted");
            EXPECT_EQ(pg.query("SELECT string_agg(id || '|' || v, ';') FROM e", db), "1|an \"escaped\" quote");
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id, '|', v SEPARATOR ';') FROM q", db), "1|it's, quoted");
            EXPECT_EQ(my.query("SELECT COUNT(*) FROM e", db), "0");
            my.query("DROP DATABASE IF EXISTS " + db);
        }
    }
}

// A PostgreSQL table of timestamps with time zone, with a default given
// with its offset, dumped by pg_dump in a zone of its own (its texts carry
// offsets of -05 and -04, instants across a year's and a leap day's end)
// as COPY and as INSERTs: into MariaDB the table is created, every value
// arrives as the same instant in UTC, and a row without one takes the
// default's instant.
TEST(FilesRunOutcomes, TimestampsWithTimeZoneAndTheirDefaultArriveAsTheSameInstants)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string source = Unique("zoned_source_");
    pg.freshDatabase(source);
    pg.query("ALTER DATABASE " + source + " SET timezone TO 'America/New_York';");
    pg.query("CREATE TABLE ev (id integer PRIMARY KEY, at timestamptz DEFAULT '2020-01-01 00:00:00+00',"
             " fine timestamp(3) with time zone);"
             " INSERT INTO ev VALUES (1, '2021-01-01 02:00:00+00', '2020-03-01 03:59:59.125+00'),"
             " (2, '2020-12-31 23:30:00+00', '2020-06-30 12:00:00+05:30'), (3, '1999-12-31 23:59:59+00', NULL);",
             source);
    const std::string utc = "SELECT string_agg(id || '|' || to_char(at AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.US') || '|'"
                            " || coalesce(to_char(fine AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.US'), 'N'), ';' ORDER BY id) FROM ev";
    const std::string expected = pg.query(utc, source) + ";4|2020-01-01 00:00:00.000000|N";
    for (const char* form : {"", "--inserts"}) {
        SCOPED_TRACE(*form ? form : "COPY");
        std::vector<std::string> argv = {"pg_dump", "--no-owner", "-h", pg.socketDir(), "-p", std::to_string(pg.port()),
                                         "-U", pg.user()};
        if (*form)
            argv.push_back(form);
        argv.push_back(source);
        const ProcessResult dump = morvane::testing::runProcess(argv);
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        ASSERT_NE(dump.out.find("-05"), std::string::npos) << dump.out;
        TempDir folder;
        const std::string db = Unique("zoned_target_") + (*form ? "_inserts" : "_copy");
        const fs::path out =
            morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "ev.sql", std::ios::binary) << dump.out;
        my.query("DROP DATABASE IF EXISTS " + db);
        morvane::testing::MakeMariaDbAccount(my, "zoned_writer", "Zoned'pass1", {db});
        const ProcessResult converted = morvane::testing::RunIn(
            folder.path(), "Morvane",
            {"/SOURCE=PostgreSQL", "/TARGET=MariaDB", "/TU=zoned_writer", "/TH=127.0.0.1", "/TD=" + db,
             "/F=" + (folder / "in" / "ev.sql").string(), "/DIR=" + out.string() + "/"},
            {"MORVANE_TARGET_PASSWORD=Zoned'pass1"});
        const std::string script = readFile(out / "ev.sql");
        EXPECT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted) << script;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << script;
        my.query("INSERT INTO ev (id) VALUES (4)", db);
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, '|', DATE_FORMAT(at, '%Y-%m-%d %H:%i:%s.%f'), '|',"
                           " IFNULL(DATE_FORMAT(fine, '%Y-%m-%d %H:%i:%s.%f'), 'N')) ORDER BY id SEPARATOR ';') FROM ev",
                           db),
                  expected)
            << script;
        my.query("DROP DATABASE IF EXISTS " + db);
    }
    pg.query("DROP DATABASE " + source);
}

// A file of SQL into MariaDB under a sql_mode that is not strict, as
// mariadb-dump's header sets, whose INSERT gives a DECIMAL(10,2) column
// 1.235: the server rounds it to 1.24 with a note, a value that is not the
// script's, and the import fails the script by that note.
TEST(FilesRunOutcomes, AValueTheServerRoundsFailsTheScriptByItsNote)
{
    MariaDbServer& my = MariaDbServer::instance();
    TempDir folder;
    const std::string db = Unique("rounded_");
    const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "price.sql", std::ios::binary)
        << "/*!40101 SET SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
           "CREATE TABLE price (k INT PRIMARY KEY, p DECIMAL(10,2));\n"
           "INSERT INTO price VALUES (1, 0.99), (2, 1.235);\n";
    my.query("DROP DATABASE IF EXISTS " + db);
    morvane::testing::MakeMariaDbAccount(my, "price_writer", "Price'pass1", {db});
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=MySQL", "/TARGET=MariaDB", "/TU=price_writer", "/TH=127.0.0.1", "/TD=" + db,
         "/F=" + (folder / "in" / "price.sql").string(), "/DIR=" + out.string() + "/"},
        {"MORVANE_TARGET_PASSWORD=Price'pass1"});
    ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted);
    const ProcessResult imported =
        morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
    EXPECT_NE(imported.exitCode, 0) << morvane::testing::Describe(imported);
    EXPECT_NE((imported.out + imported.err).find("Note 1265: Data truncated for column 'p' at row 2"), std::string::npos)
        << morvane::testing::Describe(imported) << "\nclient log:\n" << readFile(out / "price.log");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(k, '|', p) ORDER BY k SEPARATOR ';') FROM price", db), "1|0.99;2|1.24");
    my.query("DROP DATABASE IF EXISTS " + db);
}

// A sqlite3 .dump writes a REAL with twenty digits (0.99 as
// 0.98999999999999999111). Into a NUMERIC(10,2) column of MariaDB each such
// value arrives as the source's own and the import succeeds; beside them a
// value the scale changes (1.234) still fails the script by the server's
// note, which names it.
TEST(FilesRunOutcomes, ARealOfASqliteDumpArrivesInItsDecimalColumnAndARealRoundingStillFails)
{
    MariaDbServer& my = MariaDbServer::instance();
    const struct {
        const char* label;
        const char* values;
        bool fails;
        const char* rows;  // what MariaDB holds after the import
    } cases[] = {
        {"values of the scale", "(1, 0.99), (2, 12345678.99), (3, 0.1), (4, -0.99), (5, 4.5), (6, 7)", false,
         "1|0.99;2|12345678.99;3|0.10;4|-0.99;5|4.50;6|7.00"},
        // The row the scale would change is flagged by its line, never
        // stored rounded; the other arrives.
        {"a value the scale changes", "(1, 0.99), (2, 1.234)", true, "1|0.99"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const fs::path lite = folder / "p.db";
        const ProcessResult made = morvane::testing::runProcess(
            {"sqlite3", "-bail", lite.string(),
             std::string("CREATE TABLE price (k INTEGER PRIMARY KEY, p NUMERIC(10,2)); INSERT INTO price VALUES ") + c.values + ";"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const ProcessResult dump = morvane::testing::runProcess({"sqlite3", lite.string(), ".dump"});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        ASSERT_NE(dump.out.find("0.98999999999999999111"), std::string::npos) << dump.out;
        const std::string db = Unique("real_decimal_") + std::to_string(++n);
        const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "p.sql", std::ios::binary) << dump.out;
        my.query("DROP DATABASE IF EXISTS " + db);
        morvane::testing::MakeMariaDbAccount(my, "real_writer", "Real'pass1", {db});
        const ProcessResult converted = morvane::testing::RunIn(
            folder.path(), "Morvane",
            {"/SOURCE=SQLite", "/TARGET=MariaDB", "/TU=real_writer", "/TH=127.0.0.1", "/TD=" + db,
             "/F=" + (folder / "in" / "p.sql").string(), "/DIR=" + out.string() + "/"},
            {"MORVANE_TARGET_PASSWORD=Real'pass1"});
        const std::string script = readFile(out / "p.sql");
        ASSERT_EQ(converted.exitCode, c.fails ? 2 : 0) << morvane::testing::Describe(converted) << script;
        const ProcessResult imported =
            morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
        const std::string screen = imported.out + imported.err;
        if (c.fails) {
            EXPECT_NE(script.find("-- Unconverted statement (line "), std::string::npos) << script;
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << script;
            EXPECT_EQ(screen.find("Data truncated"), std::string::npos)
                << morvane::testing::Describe(imported) << "\nclient log:\n" << readFile(out / "p.log");
        } else {
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << script << "\nclient log:\n"
                                            << readFile(out / "p.log");
        }
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(k, '|', p) ORDER BY k SEPARATOR ';') FROM price", db), c.rows) << script;
        my.query("DROP DATABASE IF EXISTS " + db);
    }
}

// Columns named delimiter that begin a line of their CREATE TABLE, in a
// MySQL script with a DELIMITER block after them, and in a SQLite script:
// the clients (mariadb, sqlite3) read them as SQL, so the converted
// scripts do too, into MariaDB and into PostgreSQL, and every row arrives
// as the client's own load gives it.
TEST(FilesRunOutcomes, AColumnNamedDelimiterAtALinesStartIsItsStatementsInEitherFamily)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string script = "CREATE TABLE d (\ndelimiter varchar(5),\n  id int);\n"
                               "INSERT INTO d VALUES ('x', 1);\n"
                               "CREATE TABLE e (id int,\n  delimiter varchar(5));\n"
                               "INSERT INTO e VALUES (1, 'y');\n";
    const std::string mysqlScript = script + "DELIMITER //\nINSERT INTO e VALUES (2, 'z')//\nDELIMITER ;\n"
                                             "INSERT INTO d VALUES ('w', 2);\n";
    const std::string liteScript = script + "INSERT INTO e VALUES (2, 'z');\nINSERT INTO d VALUES ('w', 2);\n";
    // The clients' own loads.
    const std::string native = Unique("delimiter_native_");
    my.query("DROP DATABASE IF EXISTS " + native + "; CREATE DATABASE " + native);
    {
        TempDir folder;
        std::ofstream(folder / "s.sql", std::ios::binary) << mysqlScript;
        const ProcessResult loaded = morvane::testing::runProcess(
            {"sh", "-c", "mariadb --no-defaults --user=root --socket=\"$1\" \"$2\" < \"$3\"", "sh", my.socketPath(), native,
             (folder / "s.sql").string()});
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
        const ProcessResult lite = morvane::testing::runProcess(
            {"sqlite3", "-bail", (folder / "s.db").string(), liteScript + "SELECT 1;"});
        ASSERT_EQ(lite.exitCode, 0) << lite.err;
    }
    const std::string expected = "d:w|2;x|1 e:1|y;2|z";
    EXPECT_EQ("d:" + my.query("SELECT GROUP_CONCAT(CONCAT(delimiter, '|', id) ORDER BY id DESC SEPARATOR ';') FROM d", native) +
                  " e:" + my.query("SELECT GROUP_CONCAT(CONCAT(id, '|', delimiter) ORDER BY id SEPARATOR ';') FROM e", native),
              expected);
    my.query("DROP DATABASE " + native);
    const struct {
        const char* label;
        const char* source;
        const std::string& text;
        bool toPg;
    } cases[] = {
        {"MySQL into MariaDB", "MySQL", mysqlScript, false},
        {"MySQL into PostgreSQL", "MySQL", mysqlScript, true},
        {"SQLite into MariaDB", "SQLite", liteScript, false},
        {"SQLite into PostgreSQL", "SQLite", liteScript, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const std::string db = Unique("delimiter_target_") + std::to_string(++n);
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(), "",
            c.toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n" : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "s.sql", std::ios::binary) << c.text;
        std::vector<std::string> args = {std::string("/SOURCE=") + c.source};
        if (c.toPg) {
            pg.freshDatabase(db);
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            my.query("DROP DATABASE IF EXISTS " + db);
            morvane::testing::MakeMariaDbAccount(my, "delimiter_writer", "Delim'pass1", {db});
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=delimiter_writer"});
        }
        args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "s.sql").string(),
                                 "/DIR=" + out.string() + "/"});
        const ProcessResult converted =
            morvane::testing::RunIn(folder.path(), "Morvane", args, {"MORVANE_TARGET_PASSWORD=Delim'pass1"});
        const std::string written = readFile(out / "s.sql");
        EXPECT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted) << written;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << written;
        if (c.toPg) {
            EXPECT_EQ("d:" + pg.query("SELECT string_agg(delimiter || '|' || id, ';' ORDER BY id DESC) FROM d", db) +
                          " e:" + pg.query("SELECT string_agg(id || '|' || delimiter, ';' ORDER BY id) FROM e", db),
                      expected)
                << written;
        } else {
            EXPECT_EQ("d:" + my.query("SELECT GROUP_CONCAT(CONCAT(delimiter, '|', id) ORDER BY id DESC SEPARATOR ';') FROM d", db) +
                          " e:" + my.query("SELECT GROUP_CONCAT(CONCAT(id, '|', delimiter) ORDER BY id SEPARATOR ';') FROM e", db),
                      expected)
                << written;
            my.query("DROP DATABASE IF EXISTS " + db);
        }
    }
}

// Expressions that keep their source's meaning across the families: a
// hexadecimal or bit-value literal that CONCAT or CONCAT_WS is given is a
// string of its bytes in the MySQL family (CONCAT('x', 0x41, b'01000010')
// is xAB), and a PostgreSQL bit string cast to an integer is the number
// its bits spell (B'0101'::int is 5). Each script is loaded by its own
// client and converted into the other family; the rows are the same.
TEST(FilesRunOutcomes, LiteralsOfBitsAndBytesInExpressionsKeepTheirSourcesMeaning)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string mysqlScript = "CREATE TABLE x (id int PRIMARY KEY, v varchar(20));\n"
                                    "INSERT INTO x VALUES (1, CONCAT('x', 0x41, b'01000010')), (2, CONCAT_WS('-', X'4344', 0b01000101)),"
                                    " (3, CONCAT(x'c3a9', 't', B'1'));\n";
    const std::string pgScript = "CREATE TABLE y (id integer PRIMARY KEY, n integer, m bigint);\n"
                                 "INSERT INTO y VALUES (1, B'0101'::int, X'1F'::bigint), (2, CAST(B'11' AS integer), B'0'::int8);\n";
    const std::string myRows = "SELECT GROUP_CONCAT(CONCAT(id, '|', HEX(v)) ORDER BY id SEPARATOR ';') FROM x";
    const std::string pgRows = "SELECT string_agg(id || '|' || n || '|' || m, ';' ORDER BY id) FROM y";
    // The clients' own loads.
    const std::string native = Unique("literal_native_");
    my.query("DROP DATABASE IF EXISTS " + native + "; CREATE DATABASE " + native);
    pg.freshDatabase(native);
    {
        TempDir folder;
        std::ofstream(folder / "my.sql", std::ios::binary) << mysqlScript;
        std::ofstream(folder / "pg.sql", std::ios::binary) << pgScript;
        const ProcessResult myLoad = morvane::testing::runProcess(
            {"sh", "-c", "mariadb --no-defaults --user=root --socket=\"$1\" \"$2\" < \"$3\"", "sh", my.socketPath(), native,
             (folder / "my.sql").string()});
        ASSERT_EQ(myLoad.exitCode, 0) << myLoad.err;
        const ProcessResult pgLoad = morvane::testing::runProcess(
            {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
             pg.user(), "-d", native, "-f", (folder / "pg.sql").string()});
        ASSERT_EQ(pgLoad.exitCode, 0) << pgLoad.err;
    }
    const std::string expectedX = my.query(myRows, native);
    const std::string expectedY = pg.query(pgRows, native);
    ASSERT_EQ(expectedX, "1|784142;2|43442D45;3|C3A97401");
    ASSERT_EQ(expectedY, "1|5|31;2|3|0");
    my.query("DROP DATABASE " + native);
    pg.query("DROP DATABASE " + native);
    int n = 0;
    for (const bool toPg : {true, false}) {
        SCOPED_TRACE(toPg ? "MySQL into PostgreSQL" : "PostgreSQL into MariaDB");
        TempDir folder;
        const std::string db = Unique("literal_target_") + std::to_string(++n);
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(), "",
            toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n" : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "s.sql", std::ios::binary) << (toPg ? mysqlScript : pgScript);
        std::vector<std::string> args;
        if (toPg) {
            pg.freshDatabase(db);
            args = {"/SOURCE=MySQL", "/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()};
        } else {
            my.query("DROP DATABASE IF EXISTS " + db);
            morvane::testing::MakeMariaDbAccount(my, "literal_writer", "Literal'pass1", {db});
            args = {"/SOURCE=PostgreSQL", "/TARGET=MariaDB", "/TU=literal_writer"};
        }
        args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "s.sql").string(),
                                 "/DIR=" + out.string() + "/"});
        const ProcessResult converted =
            morvane::testing::RunIn(folder.path(), "Morvane", args, {"MORVANE_TARGET_PASSWORD=Literal'pass1"});
        const std::string written = readFile(out / "s.sql");
        EXPECT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted) << written;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << written;
        if (toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(id || '|' || upper(encode(convert_to(v, 'UTF8'), 'hex')), ';' ORDER BY id) FROM x", db),
                      expectedX)
                << written;
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, '|', n, '|', m) ORDER BY id SEPARATOR ';') FROM y", db), expectedY)
                << written;
            my.query("DROP DATABASE IF EXISTS " + db);
        }
    }
}

// A MySQL script's "||": OR where the session's sql_mode leaves out
// PIPES_AS_CONCAT ('1' || '2' is 1), a join of texts where it holds it
// (set alone, by ANSI, or added by CONCAT). Into MariaDB every row arrives
// as the mariadb client's load gives it; into PostgreSQL, whose || joins,
// a statement that holds an OR of the MySQL family is flagged for manual
// work by its line, and the others arrive.
TEST(FilesRunOutcomes, AMySqlOrWrittenAsTwoBarsIsFlaggedIntoPostgreSqlUnlessTheModeJoins)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string script = "CREATE TABLE p (id int PRIMARY KEY, v varchar(10));\n"
                               "INSERT INTO p VALUES (1, '1' || '2');\n"
                               "SET sql_mode = 'PIPES_AS_CONCAT';\n"
                               "INSERT INTO p VALUES (2, '1' || '2');\n"
                               "SET sql_mode = '';\n"
                               "INSERT INTO p VALUES (3, '0' || '0');\n"
                               "SET SESSION sql_mode = 'ANSI';\n"
                               "INSERT INTO p VALUES (4, '3' || '4');\n"
                               "SET sql_mode = 'ANSI_QUOTES';\n"
                               "INSERT INTO p VALUES (5, '5' || '0');\n"
                               "SET sql_mode = CONCAT(@@sql_mode, ',PIPES_AS_CONCAT');\n"
                               "INSERT INTO p VALUES (6, '6' || '7');\n";
    const std::string rows = "SELECT GROUP_CONCAT(CONCAT(id, '|', v) ORDER BY id SEPARATOR ';') FROM p";
    const std::string native = Unique("bars_native_");
    my.query("DROP DATABASE IF EXISTS " + native + "; CREATE DATABASE " + native);
    {
        TempDir folder;
        std::ofstream(folder / "s.sql", std::ios::binary) << script;
        const ProcessResult loaded = morvane::testing::runProcess(
            {"sh", "-c", "mariadb --no-defaults --user=root --socket=\"$1\" \"$2\" < \"$3\"", "sh", my.socketPath(), native,
             (folder / "s.sql").string()});
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    }
    const std::string expected = my.query(rows, native);
    ASSERT_EQ(expected, "1|1;2|12;3|0;4|34;5|1;6|67");
    my.query("DROP DATABASE " + native);
    int n = 0;
    for (const bool toPg : {true, false}) {
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        TempDir folder;
        const std::string db = Unique("bars_target_") + std::to_string(++n);
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(), "",
            toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n" : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "s.sql", std::ios::binary) << script;
        std::vector<std::string> args = {"/SOURCE=MySQL"};
        if (toPg) {
            pg.freshDatabase(db);
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            my.query("DROP DATABASE IF EXISTS " + db);
            morvane::testing::MakeMariaDbAccount(my, "bars_writer", "Bars'pass1", {db});
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=bars_writer"});
        }
        args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "s.sql").string(),
                                 "/DIR=" + out.string() + "/"});
        const ProcessResult converted =
            morvane::testing::RunIn(folder.path(), "Morvane", args, {"MORVANE_TARGET_PASSWORD=Bars'pass1"});
        const std::string written = readFile(out / "s.sql");
        const std::string screen = converted.out + converted.err;
        EXPECT_EQ(converted.exitCode, toPg ? 2 : 0) << morvane::testing::Describe(converted) << written;
        if (toPg)
            for (const char* line : {"line 2 ", "line 6 ", "line 10 "})
                EXPECT_NE(screen.find(std::string(line) + "- statement not converted: its || is OR"), std::string::npos)
                    << line << "\n" << screen << written;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << written;
        if (toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(id || '|' || v, ';' ORDER BY id) FROM p", db), "2|12;4|34;6|67") << written;
        } else {
            EXPECT_EQ(my.query(rows, db), expected) << written;
            my.query("DROP DATABASE IF EXISTS " + db);
        }
    }
}

// A hand-made MySQL script whose text column is given bytes that are not
// UTF-8 beside a binary column's: the binary value arrives, and the text
// does not arrive changed without the import failing the script by name.
// PostgreSQL refuses it; MariaDB refuses it in its strict sql_mode, and
// under mariadb-dump's own (not strict) it stores "?" with a warning, on
// which the launcher fails the script.
TEST(FilesRunOutcomes, AScriptsTextOfBytesThatAreNotUtf8FailsItsScriptByName)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string rows = "CREATE TABLE tx (k INT PRIMARY KEY, v VARCHAR(10), b VARBINARY(4));\n"
                             "INSERT INTO tx VALUES (1, 'ok', '\xFF\\0');\n"
                             "INSERT INTO tx VALUES (2, 'caf\xE9', 'x');\n";
    const struct {
        const char* label;
        bool toPg;
        std::string script;
        const char* named;  // what the import says
        const char* arrived;
    } cases[] = {
        {"PostgreSQL", true, rows, "invalid byte sequence for encoding \"UTF8\": 0xe9", "1|ok|ff00"},
        {"MariaDB, strict", false, rows, "Incorrect string value: '\\xE9' for column", "1|ok|ff00"},
        {"MariaDB under the dump's sql_mode", false, "/*!40101 SET SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n" + rows,
         "Script tx.sql: the server reported 1 warning(s) while running its INSERT statements", "1|ok|ff00;2|caf?|78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const std::string db = Unique(c.toPg ? "text_bytes_pg_" : "text_bytes_my_");
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(), "",
            c.toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n" : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "tx.sql", std::ios::binary) << c.script;
        std::vector<std::string> args = {"/SOURCE=MySQL"};
        if (c.toPg) {
            pg.freshDatabase(db);
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        } else {
            my.query("DROP DATABASE IF EXISTS " + db);
            morvane::testing::MakeMariaDbAccount(my, "text_writer", "Text'pass1", {db});
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=text_writer"});
        }
        args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "tx.sql").string(),
                                 "/DIR=" + out.string() + "/"});
        const ProcessResult converted =
            morvane::testing::RunIn(folder.path(), "Morvane", args, {"MORVANE_TARGET_PASSWORD=Text'pass1"});
        ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted);
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        const std::string described = morvane::testing::Describe(imported) + "\nscript:\n" + readFile(out / "tx.sql");
        EXPECT_NE(imported.exitCode, 0) << described;
        EXPECT_NE((imported.out + imported.err).find(c.named), std::string::npos) << c.named << "\n" << described;
        EXPECT_NE(readFile(out / "reports" / "Import" / "import_log.html").find("tx"), std::string::npos);
        if (c.toPg) {
            EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', k, v, encode(b, 'hex')), ';' ORDER BY k) FROM tx", db),
                      c.arrived);
        } else {
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', k, v, LOWER(HEX(b))) ORDER BY k SEPARATOR ';') FROM tx", db),
                      c.arrived);
            my.query("DROP DATABASE " + db);
        }
    }
}

// A MySQL script into MariaDB, the target's own family, with /OSN: its
// table, view and rows land in the database /OSN names, where the view
// reads the table; nothing of them reaches the database of /TD.
TEST(FilesRunOutcomes, ASameFamilyMySqlScriptLandsInTheDatabaseOsnNames)
{
    MariaDbServer& my = MariaDbServer::instance();
    TempDir folder;
    const std::string db = Unique("osn_td_");
    const std::string placed = Unique("osn_placed_");
    morvane::testing::MakeMariaDbAccount(my, "osn_writer", "Osn'pass1", {db, placed});
    const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                         "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "shop.sql", std::ios::binary)
        << "CREATE TABLE `items` (`id` int NOT NULL PRIMARY KEY, `title` varchar(20)) ENGINE=InnoDB;\n"
           "INSERT INTO `items` VALUES (1,'pen'),(2,'ink');\n"
           "CREATE VIEW `titles` AS SELECT `title` FROM `items`;\n";
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=MySQL", "/TARGET=MariaDB", "/TU=osn_writer", "/TH=127.0.0.1", "/TD=" + db, "/OSN=" + placed,
         "/F=" + (folder / "in" / "shop.sql").string(), "/DIR=" + out.string() + "/"},
        {"MORVANE_TARGET_PASSWORD=Osn'pass1"});
    ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted);
    const ProcessResult imported =
        morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << readFile(out / "shop.sql");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(title ORDER BY title) FROM titles", placed), "ink,pen")
        << readFile(out / "shop.sql");
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '" + db + "'"), "0");
    my.query("DROP DATABASE " + db + "; DROP DATABASE " + placed);
}
