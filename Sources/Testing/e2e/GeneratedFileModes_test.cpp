// What a run writes is run or read later, by the import: under a umask of
// 000 the converter made its scripts (morvane_all.sh, each table's .sh)
// and its other files writable by every user, who could then change what
// the import runs. Whatever the umask, a generated script is 0700 and no
// generated file or folder is writable by others.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;

mode_t ModeOf(const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

std::string Octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

} // namespace

TEST(GeneratedFileModes, ScriptsAreTheOwnersAloneAndNothingIsWorldWritableUnderUmask000)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS gm_source; CREATE DATABASE gm_source CHARACTER SET utf8mb4;");
    my.query("CREATE TABLE items (id INT PRIMARY KEY, label VARCHAR(20));"
             " INSERT INTO items VALUES (1, 'one'), (2, 'two');",
             "gm_source");
    pg.query("DROP DATABASE IF EXISTS gm_pg WITH (FORCE)");
    pg.query("CREATE DATABASE gm_pg");
    pg.query("CREATE SCHEMA gm_source", "gm_pg");

    TempDir work;
    const fs::path out = morvane::testing::MakeRunFolder(
        work.path(),
        "[src]\nDriver=" + std::string(kMariaDbOdbc) + "\nServer=127.0.0.1\nPort=" + std::to_string(my.port()) +
            "\nDatabase=gm_source\n",
        "");
    std::vector<std::string> argv = {"sh", "-c", "umask 000; exec \"$@\"", "sh"};
    for (const std::string& word : morvane::testing::ProgramArgv(
             work.path(), "Morvane",
             {"/D=src", "/U=root", "/T=gm_source.*", "/TARGET=PostgreSQL", "/TVER=15",
              "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=gm_pg", "/TU=" + pg.user(), "/IMPS=Unix",
              "/DIR=" + out.string() + "/"}))
        argv.push_back(word);
    const ProcessResult run = morvane::testing::runProcess(argv);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);

    const fs::path all = out / "morvane_all.sh";
    const fs::path table = out / "gm_source_items.sh";
    ASSERT_TRUE(fs::exists(all)) << Describe(run);
    ASSERT_TRUE(fs::exists(table)) << Describe(run);
    EXPECT_EQ(Octal(ModeOf(all)), "0700");
    EXPECT_EQ(Octal(ModeOf(table)), "0700");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        ++files;
        const mode_t mode = ModeOf(entry.path());
        EXPECT_EQ(mode & S_IWOTH, 0u) << entry.path() << " " << Octal(mode);
        if (entry.path().extension() == ".sh")
            EXPECT_EQ(mode & (S_IRWXG | S_IRWXO), 0u) << entry.path() << " " << Octal(mode);
    }
    EXPECT_GT(files, 5);

    // The scripts so written still run: the import loads the table.
    const ProcessResult import = morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + all.string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(import.exitCode, 0) << Describe(import);
    EXPECT_EQ(pg.query("SELECT string_agg(id || '|' || label, ';' ORDER BY id) FROM gm_source.items", "gm_pg"),
              "1|one;2|two");

    my.query("DROP DATABASE gm_source");
    pg.query("DROP DATABASE gm_pg WITH (FORCE)");
}
