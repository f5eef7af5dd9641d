// What a run writes is run or read later, by the import: under a umask of
// 000 the converter made its scripts (morvane_all.sh, each table's .sh)
// and its other files writable by every user, who could then change what
// the import runs. Whatever the umask, a generated script is 0700 and no
// file or folder that the converter, the launcher or the generated scripts
// write (data files, morvane.log, morvane.trc, reports/, the table logs
// whose row counts the launcher reads) is writable by the group or others.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    // Both programs are started under umask 000, and so is every script
    // and client the launcher starts.
    const auto underUmask000 = [](const fs::path& folder, const std::string& program,
                                  const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"sh", "-c", "umask 000; exec \"$@\"", "sh"};
        for (const std::string& word : morvane::testing::ProgramArgv(folder, program, args))
            argv.push_back(word);
        return morvane::testing::runProcess(argv);
    };
    const ProcessResult run =
        underUmask000(work.path(), "Morvane", {"/D=src", "/U=root", "/T=gm_source.*", "/TARGET=PostgreSQL", "/TVER=15",
                                  "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=gm_pg", "/TU=" + pg.user(),
                                  "/IMPS=Unix", "/TRACE", "/DIR=" + out.string() + "/"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);

    const fs::path all = out / "morvane_all.sh";
    const fs::path table = out / "gm_source_items.sh";
    ASSERT_TRUE(fs::exists(all)) << Describe(run);
    ASSERT_TRUE(fs::exists(table)) << Describe(run);
    EXPECT_EQ(Octal(ModeOf(all)), "0700");
    EXPECT_EQ(Octal(ModeOf(table)), "0700");
    // Each script sets its own umask before anything it runs writes (its
    // first command after the shebang and the comments): a table script run
    // by hand under umask 000 makes its log the owner's.
    for (const fs::path& script : {all, table}) {
        std::istringstream lines(readFile(script));
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line) && (line.empty() || line[0] == '#')) {
        }
        EXPECT_EQ(line, "umask 077") << script;
    }

    // The scripts so written still run under umask 000: the import loads
    // the table, and writes its logs and reports beside the converter's.
    const ProcessResult import = underUmask000(out, "VQImLA", {"/BAT=" + all.string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(import.exitCode, 0) << Describe(import);
    EXPECT_EQ(pg.query("SELECT string_agg(id || '|' || label, ';' ORDER BY id) FROM gm_source.items", "gm_pg"),
              "1|one;2|two");

    std::vector<std::string> seen;
    std::string listing;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        const std::string name = entry.path().lexically_relative(out).string();
        const mode_t mode = ModeOf(entry.path());
        seen.push_back(name);
        listing += name + " " + Octal(mode) + "\n";
        EXPECT_EQ(mode & (S_IWGRP | S_IWOTH), 0u) << name << " " << Octal(mode);
        if (entry.path().extension() == ".sh")
            EXPECT_EQ(mode & (S_IRWXG | S_IRWXO), 0u) << name << " " << Octal(mode);
    }
    // Among what was looked at: the converter's log and trace, the reports
    // folder and its data, and the table's files beside its script (its data
    // file and the import log its client wrote through the script's >>).
    for (const char* name : {"morvane.log", "morvane.trc", "reports", "reports/data.js"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name << "\n" << listing;
    EXPECT_GE(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& n) {
                                return n.starts_with("gm_source_items") && !n.ends_with(".sh") && !n.ends_with(".sql");
                            }),
              2)
        << listing;

    my.query("DROP DATABASE gm_source");
    pg.query("DROP DATABASE gm_pg WITH (FORCE)");
}
