// The places a converted script creates afresh, the query that asks the
// target for them, and the shell lines that stop the import where one
// stands: hostile names stay data (hexadecimal in the query, quoted words
// in the shell), the lines pass bash -n and shellcheck, and they end the
// run only where the answer is not "none".
#include "ddl/testing/Golden.h"
#include "ddl/writers/conventions/FreshPlaces.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FreshPlaces, TheScriptsOwnCreatesAfreshButTheRunsPlacesAndIfNotExists)
{
    const struct {
        const char* label;
        bool postgres;
        const char* script;
        std::set<std::string> own;
        std::vector<std::string> fresh;
    } cases[] = {
        {"PostgreSQL: quoted kept as written, unquoted folded, public and IF NOT EXISTS not", true,
         "CREATE SCHEMA \"o'dd; $(touch pwned)\";\nCREATE SCHEMA IF NOT EXISTS kept;\nCREATE SCHEMA public;\n"
         "CREATE SCHEMA Plain AUTHORIZATION me;\n-- CREATE SCHEMA commented;\nCREATE TABLE plain.t (id int);\n",
         {"public"},
         {"o'dd; $(touch pwned)", "plain"}},
        {"PostgreSQL: /OSN's schema is the run's", true, "CREATE SCHEMA placed;\nCREATE SCHEMA other;\n",
         {"public", "Placed"}, {"other"}},
        {"MySQL family: back-quoted, compared in lower case, the import's database not", false,
         "CREATE DATABASE `A``b`;\nCREATE DATABASE /*!32312 IF NOT EXISTS*/ kept;\nCREATE DATABASE Run_DB;\n"
         "USE `A``b`;\n",
         {"run_db"}, {"a`b"}},
        {"no CREATE of a place", false, "CREATE TABLE t (id INT);\nINSERT INTO t VALUES (1);\n", {""}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DDL::FreshPlacesOf(c.script, c.postgres, c.own), c.fresh) << c.label;
}

TEST(FreshPlaces, TheQueryHoldsTheNamesAsHexadecimalText)
{
    const std::vector<std::string> places = {"o'dd\\", "x"};
    for (const bool postgres : {true, false}) {
        const std::string query = DDL::FreshPlacesQuery(places, postgres);
        EXPECT_EQ(query.find("o'dd"), std::string::npos) << query;
        EXPECT_NE(query.find("6f2764645c"), std::string::npos) << query;
        EXPECT_NE(query.find("'none'"), std::string::npos) << query;
    }
}

// The lines run in bash with a stand-in for the client: they go on after
// "none" and stop with 1 and the names otherwise, and a hostile name runs
// nothing.
TEST(FreshPlaces, TheGuardStopsTheRunOnlyWhereAPlaceStands)
{
    morvane::testing::TempDir dir;
    const fs::path pwned = dir.path() / "pwned";
    const std::vector<std::string> places = {"o'dd $(touch " + pwned.string() + ")", "`touch " + pwned.string() + "`"};
    const struct {
        const char* answer;
        int exitCode;
    } answers[] = {{"none", 0}, {"standing: x", 1}, {"psql: error: connection refused", 1}, {"", 1}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        const fs::path script = dir.path() / "guard.sh";
        std::ofstream(script) << "#!/bin/bash\n"
                              << DDL::FreshPlacesShellGuard("printf '%s' '" + std::string(a.answer) + "'",
                                                            "a'b $(touch " + pwned.string() + ").sql", places)
                              << "echo went on\n";
        const auto syntax = ddltest::RunTool({"bash", "-n", script.string()});
        EXPECT_EQ(syntax.exitCode, 0) << syntax.err;
        const auto check = ddltest::RunTool({"shellcheck", "-S", "warning", script.string()});
        EXPECT_EQ(check.exitCode, 0) << check.out;
        const auto run = ddltest::RunTool({"bash", script.string()});
        EXPECT_EQ(run.exitCode, a.exitCode) << run.out << run.err;
        EXPECT_EQ(run.out.find("went on") != std::string::npos, a.exitCode == 0) << run.out;
        if (a.exitCode != 0) {
            EXPECT_NE(run.err.find("Error: nothing of a'b $(touch"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(a.answer), std::string::npos) << run.err;
        }
        EXPECT_FALSE(fs::exists(pwned));
    }
}

// The check's files beside a part, for both import systems: the query
// holds the names, the lines that run it hold none; a part runs its own
// check unless the general shell script ran it (the variable set to that
// shell's process id, not to a value the environment hands it); where the
// script creates nothing afresh an earlier run's files go; where they
// cannot be written the part refuses.
TEST(FreshPlaces, APartsCheckStandsInAFileOfItsOwnThatThePartRunsFirst)
{
    morvane::testing::TempDir dir;
    const std::string base = "h&b %PATH% !x! ^q 'o $(x)";
    const std::vector<std::string> places = {"vs\" & echo pwned > p.txt & \"", "o'dd $(touch p)"};
    for (const bool cmd : {false, true}) {
        SCOPED_TRACE(cmd ? "cmd" : "shell");
        const std::string lines = DDL::WriteFreshPlacesCheck(dir.path().string(), cmd, base, base + ".sql", places,
                                                             true, cmd ? "psql.exe --file \"q.sql\"" : "printf none");
        const fs::path check = dir.path() / DDL::FreshPlacesCheckFile(base, cmd);
        ASSERT_TRUE(fs::exists(check));
        ASSERT_TRUE(fs::exists(dir.path() / (base + "_places.sql")));
        const std::string text = Slurp(check);
        const std::string query = Slurp(dir.path() / (base + "_places.sql"));
        EXPECT_EQ(query.find("vs\""), std::string::npos) << query;
        EXPECT_EQ(fs::status(check).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        if (cmd) {
            // Calls its check first and ends with 1 where it refused.
            EXPECT_EQ(lines, "call \"h&b %%PATH%% !x! ^q 'o $(x)_places.bat\"\nif errorlevel 1 exit /b 1\n");
            // No place name in any line; the file words quoted, % doubled.
            for (const std::string& place : places)
                EXPECT_EQ(text.find(place.substr(0, 4)), std::string::npos) << text;
            EXPECT_EQ(text.rfind("setlocal disabledelayedexpansion\n", 0), 0u) << text;
            EXPECT_NE(text.find("psql.exe --file \"q.sql\" > \"h&b %%PATH%% !x! ^q 'o $(x)_places.out\" 2> "
                                "\"h&b %%PATH%% !x! ^q 'o $(x)_places.err\"\n"),
                      std::string::npos)
                << text;
            // The answer is held only where its size is "none" and a line
            // end, compared under delayed expansion, and 0 only after that.
            const std::size_t compared = text.find("setlocal enabledelayedexpansion\nif \"!morvane_places!\"==\"none\"");
            ASSERT_NE(compared, std::string::npos) << text;
            EXPECT_GT(text.find("exit /b 0"), compared) << text;
            EXPECT_NE(text.find("\"0:5:0\" set /p morvane_places=<"), std::string::npos) << text;
            EXPECT_EQ(text.find("%morvane_places%"), std::string::npos) << text;
            EXPECT_TRUE(text.size() > 10 && text.compare(text.size() - 10, 10, "exit /b 1\n") == 0) << text;
            EXPECT_NE(text.find("echo Error: nothing of h^&b %%PATH%% !x! ^^q 'o $^(x^).sql is imported"),
                      std::string::npos)
                << text;
        } else {
            EXPECT_EQ(lines, "if test \"${morvane_places_checked-}\" != \"$$\"; then\n"
                             "    . ./'h&b %PATH% !x! ^q '\\''o $(x)_places.sh'\nfi\n");
            const auto linted = ddltest::RunTool({"shellcheck", "-S", "warning", check.string()});
            EXPECT_EQ(linted.exitCode, 0) << linted.out;
        }
    }
    // The shell part's lines run: alone, under the general script (the
    // variable set to its own process id) and with the variable handed by
    // the environment; its check finds a place standing.
    const std::string refusing = DDL::WriteFreshPlacesCheck(dir.path().string(), false, "r", "r.sql", places, true,
                                                            "printf 'standing: vs'");
    std::ofstream(dir.path() / "part.sh") << refusing << "echo went on\n";
    const struct {
        const char* label;
        std::string run;
        std::vector<std::string> env;
        bool wentOn;
    } runs[] = {
        {"alone", ". ./part.sh", {}, false},
        {"under the general script", "morvane_places_checked=$$; . ./part.sh", {}, true},
        {"the variable from the environment", ". ./part.sh", {"morvane_places_checked=1"}, false},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.label);
        std::vector<std::string> argv = {"env"};
        argv.insert(argv.end(), r.env.begin(), r.env.end());
        argv.insert(argv.end(), {"bash", "-c", "cd \"$1\" && " + r.run, "bash", dir.path().string()});
        const auto ran = ddltest::RunTool(argv);
        EXPECT_EQ(ran.exitCode, r.wentOn ? 0 : 1) << ran.out << ran.err;
        EXPECT_EQ(ran.out.find("went on") != std::string::npos, r.wentOn) << ran.out;
        EXPECT_EQ(ran.err.find("standing: vs") != std::string::npos, !r.wentOn) << ran.err;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "p"));
    // Nothing afresh: what an earlier run left under the names goes.
    for (const bool cmd : {false, true}) {
        EXPECT_EQ(DDL::WriteFreshPlacesCheck(dir.path().string(), cmd, base, base + ".sql", {}, true, "x"), "");
        EXPECT_FALSE(fs::exists(dir.path() / DDL::FreshPlacesCheckFile(base, cmd)));
    }
    EXPECT_FALSE(fs::exists(dir.path() / (base + "_places.sql")));
    // A folder the files cannot be written into: the part refuses.
    for (const bool cmd : {false, true}) {
        const std::string lines = DDL::WriteFreshPlacesCheck((dir.path() / "missing").string(), cmd, "a", "a.sql",
                                                             places, true, "x");
        EXPECT_NE(lines.find("Error: nothing of a.sql is imported: its check of the places it creates afresh could "
                             "not be written"),
                  std::string::npos)
            << lines;
        EXPECT_NE(lines.find(cmd ? "exit /b 1\n" : "exit 1\n"), std::string::npos) << lines;
    }
}

} // namespace
