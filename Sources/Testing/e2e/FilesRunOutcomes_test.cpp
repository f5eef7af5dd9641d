// What a files run (/F) leaves for the import when it goes wrong, taken
// through the real bin/Morvane, bin/VQImLA and psql into a throwaway
// PostgreSQL: a run that stops, fails or reads nothing leaves no general
// script of an earlier run that the launcher would import as its own; a
// script of PostgreSQL's own dialect whose transaction block PostgreSQL
// rolls back fails the import, names the block and ends its part with a
// failing exit code when a user runs the part by hand.
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

std::string Unique(const std::string& prefix) { return prefix + std::to_string(::getpid()); }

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
// and the rolled-back block; the part run by hand, as a user runs it,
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
    for (const char* named : {"duplicate key", "rolled back at their COMMIT"})
        EXPECT_NE(screen.find(named), std::string::npos) << named << "\n" << screen;
    const fs::path log = out / "reports" / "Import" / "import_log.html";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_NE(readFile(log).find("rolled back at their COMMIT"), std::string::npos);
    EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM a", db), "0,4");
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_tables WHERE tablename = 'b'", db), "0");

    // By hand, in the output folder, after the tables are gone again.
    pg.query("DROP TABLE a", db);
    const ProcessResult byHand = morvane::testing::runProcess({"env", "-C", out.string(), "bash", "block.sh"});
    EXPECT_EQ(byHand.exitCode, 3) << morvane::testing::Describe(byHand);
    EXPECT_NE((byHand.out + byHand.err).find("rolled back at their COMMIT"), std::string::npos)
        << morvane::testing::Describe(byHand);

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

