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
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

} // namespace
