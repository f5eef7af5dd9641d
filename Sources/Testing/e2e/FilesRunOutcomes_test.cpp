// What a files run (/F) leaves for the import when it goes wrong, taken
// through the real bin/Morvane, bin/VQImLA and psql into a throwaway
// PostgreSQL: a run that stops, fails or reads nothing leaves no general
// script of an earlier run that the launcher would import as its own.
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

