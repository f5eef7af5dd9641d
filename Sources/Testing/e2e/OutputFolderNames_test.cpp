// The output folder (/DIR) is a Linux folder's name as the user typed it:
// a backslash, both quotes, a dollar, a backquote and blanks are ordinary
// characters of it. bin/Morvane reads a SQLite database through the real
// SQLite ODBC driver and writes into such a folder; bin/VQImLA runs the
// general script it wrote, whose load scripts reach the data files through
// the real clients of PostgreSQL 15 and MariaDB. Every file of the run must
// be inside the folder (the working folder and the folder's parent are
// listed before and after), the rows must arrive, and the generated shell
// scripts must pass shellcheck.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

// Every path below `root`, relative to it, folders with a trailing "/".
std::set<std::string> Listing(const fs::path& root)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.insert(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
    return names;
}

std::string Lines(const std::set<std::string>& names)
{
    std::string lines;
    for (const std::string& name : names)
        lines += name + "\n";
    return lines;
}

const char* kRows = "1|plain\n2|it's \"quoted\" \\ back\n3|$HOME `id`";

std::string MakeDatabase(const fs::path& db)
{
    const ProcessResult made = morvane::testing::runProcess(
        {"sqlite3", "-bail", db.string(),
         "CREATE TABLE items (id INTEGER PRIMARY KEY, label VARCHAR(40) NOT NULL);"
         " INSERT INTO items VALUES (1, 'plain'), (2, 'it''s \"quoted\" \\ back'), (3, '$HOME `id`');"});
    return made.exitCode == 0 ? std::string() : made.err;
}

struct Target {
    const char* name;
    std::vector<std::string> switches;
};

} // namespace

// Folders whose names hold each character a careless path, shell line or
// client command would change, at the start, inside and at the end; one
// given with its trailing "/", the others without (among them names that
// end in blanks, which the switch's value keeps).
TEST(OutputFolderNames, EveryFileOfTheRunIsInTheFolderAsGiven)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS folder_names WITH (FORCE)");
    pg.query("CREATE DATABASE folder_names");
    my.query("DROP DATABASE IF EXISTS folder_names; CREATE DATABASE folder_names CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");

    const Target targets[] = {
        {"PostgreSQL",
         {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TU=" + pg.user()}},
        {"MariaDB", {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TU=root"}},
    };
    const struct {
        const char* folder;
        bool trailingSlash;
    } folders[] = {
        {"back\\slash", false},
        {" it's \"q\" $HOME `id` \\x ", true},
        {"a\\b\\", false},
        // A name that ends in a blank, given without a "/" after it: the
        // blank is the last character of the value, not a separator.
        {"ends in a blank ", false},
        {"  two  ", false},
    };

    for (const Target& target : targets) {
        for (const auto& f : folders) {
            SCOPED_TRACE(std::string(target.name) + " into [" + f.folder + "]");
            TempDir work;
            const fs::path parent = work / "runs";
            fs::create_directories(parent);
            ASSERT_EQ(MakeDatabase(work / "source.db"), "");
            std::ofstream(work / "odbcinst.ini");
            std::ofstream(work / "odbc.ini") << "[src]\nDriver=" << morvane::testing::kSqliteOdbc
                                             << "\nDatabase=" << (work / "source.db").string() << "\n";
            std::ofstream(work / "morvane.ini");
            const fs::path out = parent / f.folder;
            const std::set<std::string> before = Listing(work.path());

            if (std::string(target.name) == "PostgreSQL")
                pg.query("DROP TABLE IF EXISTS items", "folder_names");
            else
                my.query("DROP TABLE IF EXISTS folder_names.items");
            std::vector<std::string> args = {"/D=src", "/T=*.*", "/TD=folder_names", "/IMPS=Unix",
                                             "/DIR=" + out.string() + (f.trailingSlash ? "/" : "")};
            args.insert(args.end(), target.switches.begin(), target.switches.end());
            const ProcessResult convert = RunIn(work.path(), "Morvane", args);
            const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : "(no log)";
            ASSERT_EQ(convert.exitCode, 0) << Describe(convert) << log;
            ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << Describe(convert) << log;

            // The general script reaches the others from its own folder,
            // where a user starts it.
            const ProcessResult import = RunIn(
                out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), std::string("/D=") + target.name, "/RPT"});
            std::string scripts;
            for (const auto& entry : fs::directory_iterator(out))
                if (entry.is_regular_file() && (entry.path().extension() == ".sh" || entry.path().extension() == ".sql"))
                    scripts += entry.path().filename().string() + ":\n" + readFile(entry.path()) + "\n";
            EXPECT_EQ(import.exitCode, 0) << Describe(import) << scripts;

            const std::string rows =
                std::string(target.name) == "PostgreSQL"
                    ? pg.query("SELECT string_agg(id || '|' || label, E'\\n' ORDER BY id) FROM items", "folder_names")
                    : my.query("SELECT GROUP_CONCAT(CONCAT(id, '|', label) ORDER BY id SEPARATOR '\\n')"
                               " FROM folder_names.items");
            EXPECT_EQ(rows, kRows) << scripts;

            // What the run added lies in the folder; nothing else changed.
            std::set<std::string> strays;
            const std::string inside = fs::relative(out, work.path()).string() + "/";
            for (const std::string& name : Listing(work.path()))
                if (!before.count(name) && name != inside && name.compare(0, inside.size(), inside) != 0)
                    strays.insert(name);
            EXPECT_EQ(Lines(strays), "") << "folder " << inside;
            EXPECT_TRUE(before.count("runs/")) << Lines(before);

            for (const auto& entry : fs::recursive_directory_iterator(out))
                if (entry.is_regular_file() && entry.path().extension() == ".sh") {
                    const ProcessResult checked = morvane::testing::runProcess(
                        {"shellcheck", "-s", "bash", "-S", "warning", "-e", "SC2034", entry.path().string()});
                    EXPECT_EQ(checked.exitCode, 0) << entry.path() << "\n" << checked.out << checked.err;
                }
        }
    }
    pg.query("DROP DATABASE folder_names WITH (FORCE)");
    my.query("DROP DATABASE folder_names");
}
