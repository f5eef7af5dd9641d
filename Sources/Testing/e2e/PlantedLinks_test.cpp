// Symbolic links planted in an output folder before a run, in the place of
// every file the run writes there (its log, the import's log, each table's
// scripts, load files and logs), all pointing at one file of somebody
// else's: bin/Morvane converts a real SQLite table into it and bin/VQImLA
// imports it into a throwaway PostgreSQL or MariaDB. The other file is
// never written through a link, and each link's place holds the run's own
// file afterwards. A /DIR that cannot be made is named on the screen and
// ends the run with 255.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::Step;
using morvane::testing::TempDir;

namespace {

const char* kRole = "pl_loader";
const char* kVictim = "somebody else's file\n";

struct Into {
    const char* label;
    bool maria;
};

void PrintTo(const Into& into, std::ostream* out) { *out << into.label; }

class PlantedLinks : public ::testing::TestWithParam<Into> {};

TEST_P(PlantedLinks, AreReplacedNeverWrittenThrough)
{
    const Into into = GetParam();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    std::ofstream(work / "odbcinst.ini");
    const fs::path db = work / "source.db";
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", db.string(),
         "CREATE TABLE t (id INTEGER PRIMARY KEY, v VARCHAR(20)); INSERT INTO t VALUES (1, 'one'), (2, 'two');"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::ofstream(work / "odbc.ini") << "[pl_source]\nDriver=" << morvane::testing::kSqliteOdbc
                                     << "\nDatabase=" << db.string() << "\n";
    const std::string password = "Pl" + std::to_string(::getpid()) + "'$x";
    setenv("PL_PASSWORD", password.c_str(), 1);

    std::string targetArgs, launcher;
    pg.query("DROP DATABASE IF EXISTS pl_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS pl_target; DROP USER IF EXISTS '" + std::string(kRole) + "'@'127.0.0.1';");
    if (into.maria) {
        morvane::testing::MakeMariaDbAccount(my, kRole, password, {"pl_target"});
        std::ofstream(work / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n";
        targetArgs = "/TARGET=MariaDB /TH=127.0.0.1 /TD=pl_target /TU=" + std::string(kRole);
        launcher = "MariaDB";
    } else {
        pg.query("CREATE DATABASE pl_target");
        std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
        targetArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=pl_target /TU=postgres";
        launcher = "PostgreSQL";
    }
    const auto run = [&](const fs::path& out) {
        const Step convert = RunIn(work.path(), work.path(), "MORVANE_TARGET_PASSWORD=\"$PL_PASSWORD\"",
                                   "'" MORVANE_BIN_DIR "/Morvane' /D=pl_source '/T=*.*' " + targetArgs +
                                       " /IMPS=Unix /DIR='" + out.string() + "/'");
        const Step import = RunIn(out, work.path(), "PGPORT=" + std::to_string(pg.port()),
                                  "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=" +
                                      launcher + " /RPT");
        return std::make_pair(convert, import);
    };

    // A first run in a folder of its own names every file a run writes.
    const fs::path first = work / "first";
    fs::create_directories(first);
    const auto [firstConvert, firstImport] = run(first);
    ASSERT_EQ(firstConvert.exitCode, 0) << firstConvert.output;
    ASSERT_EQ(firstImport.exitCode, 0) << firstImport.output;
    std::set<std::string> names = {"morvane.log", "morvane_imp.log"};
    for (const auto& entry : fs::directory_iterator(first))
        if (entry.is_regular_file() && entry.path().filename() != "morvane_import.lock" &&
            entry.path().filename() != "step.txt")
            names.insert(entry.path().filename().string());

    // The second run's folder holds a link in the place of each.
    const fs::path victim = work / "victim.txt";
    std::ofstream(victim) << kVictim;
    const fs::path out = work / "out";
    fs::create_directories(out);
    for (const std::string& name : names)
        fs::create_symlink(victim, out / name);
    my.query("DROP DATABASE IF EXISTS pl_target; CREATE DATABASE pl_target;");
    if (!into.maria) {
        pg.query("DROP DATABASE IF EXISTS pl_target WITH (FORCE)");
        pg.query("CREATE DATABASE pl_target");
    }
    const auto [convert, import] = run(out);
    unsetenv("PL_PASSWORD");
    const std::string describe = "converter exit " + std::to_string(convert.exitCode) + ":\n" + convert.output +
                                 "\nimport exit " + std::to_string(import.exitCode) + ":\n" + import.output;
    EXPECT_EQ(readFile(victim), kVictim) << describe;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::is_symlink(out / name)) << describe;
    }
    EXPECT_EQ(convert.exitCode, 0) << describe;
    EXPECT_EQ(import.exitCode, 0) << describe;
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, PlantedLinks,
                         ::testing::Values(Into{"PostgreSql", false}, Into{"MariaDb", true}),
                         [](const ::testing::TestParamInfo<Into>& info) { return std::string(info.param.label); });

// An output folder below a plain file, which nobody (root included) can
// make.
TEST(OutputFolder, ThatCannotBeMadeIsNamedAndEndsWith255)
{
    TempDir work;
    std::ofstream(work / "odbcinst.ini");
    const fs::path db = work / "source.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", db.string(), "CREATE TABLE t (id INTEGER);"}).exitCode, 0);
    std::ofstream(work / "odbc.ini") << "[pl_source]\nDriver=" << morvane::testing::kSqliteOdbc
                                     << "\nDatabase=" << db.string() << "\n";
    std::ofstream(work / "plain") << "x";
    const fs::path out = work / "plain" / "out";
    const Step convert = RunIn(work.path(), work.path(), "",
                               "'" MORVANE_BIN_DIR "/Morvane' /D=pl_source '/T=*.*' /TARGET=PostgreSQL /DDL"
                               " /IMPS=Unix /DIR='" + out.string() + "/'");
    EXPECT_EQ(convert.exitCode, 255) << convert.output;
    EXPECT_NE(convert.output.find("Error: the output folder " + out.string()), std::string::npos) << convert.output;
    EXPECT_NE(convert.output.find("cannot be made: "), std::string::npos) << convert.output;
}

} // namespace
