// PostgreSQL names a trigger per table, so one name can stand on many
// tables, beside a function of the same name. Run as a user runs it:
// bin/Morvane reads a real PostgreSQL 15 source with its triggers into
// each target kind. Every trigger is an object of its own, with a file of
// its own that holds its own statement only, and the function keeps its
// file.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;

const char* kSource =
    "CREATE SCHEMA trg;"
    "CREATE TABLE trg.plain (id int PRIMARY KEY, touched timestamp);"
    "CREATE TABLE trg.\"it's b\" (id int PRIMARY KEY, touched timestamp);"
    "CREATE TABLE trg.third (id int PRIMARY KEY, touched timestamp);"
    "CREATE FUNCTION trg.touch() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW.touched := now(); RETURN NEW; END$$;"
    "CREATE TRIGGER touch BEFORE INSERT ON trg.plain FOR EACH ROW EXECUTE FUNCTION trg.touch();"
    "CREATE TRIGGER touch BEFORE UPDATE ON trg.\"it's b\" FOR EACH ROW EXECUTE FUNCTION trg.touch();"
    "CREATE TRIGGER touch AFTER DELETE ON trg.third FOR EACH ROW EXECUTE FUNCTION trg.touch();";

// Each trigger's own statement, by the table it stands on.
const char* kOwnTables[] = {"ON trg.plain ", "ON trg.\"it's b\" ", "ON trg.third "};

// Whether a text holds a trigger's CREATE (a PostgreSQL target of 14 or
// later replaces one in place: CREATE OR REPLACE TRIGGER).
bool HoldsCreateTrigger(const std::string& text)
{
    for (const char* head : {"CREATE TRIGGER", "create trigger", "CREATE OR REPLACE TRIGGER"})
        if (text.find(head) != std::string::npos)
            return true;
    return false;
}

class SameNamedTriggers : public ::testing::TestWithParam<const char*> {};

TEST_P(SameNamedTriggers, EachTriggerIsAnObjectWithAFileOfItsOwn)
{
    PgServer& pg = PgServer::instance();
    static bool loaded = false;
    if (!loaded) {
        pg.query("CREATE DATABASE trg_source");
        pg.query(kSource, "trg_source");
        loaded = true;
    }
    TempDir work;
    const fs::path out = work / "out";
    fs::create_directories(out);
    std::ofstream(work / "odbcinst.ini");
    std::ofstream(work / "morvane.ini");
    std::ofstream(work / "odbc.ini") << "[trg_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                     << pg.port() << "\nDatabase=trg_source\nUsername=" << pg.user() << "\n";
    const std::string w = work.path().string();
    const std::string line = "cd '" + w + "' && ODBCINI='" + w + "/odbc.ini' ODBCSYSINI='" + w +
                             "' ASAN_OPTIONS=detect_leaks=0 '" MORVANE_BIN_DIR "/Morvane' /D=trg_source /U=postgres"
                             " '/T=trg.*' '/FN=trg.*' '/TG=trg.*' /TARGET=" + std::string(GetParam()) +
                             " /TVER=15 /TD=trg_target /IMPS=Unix /DIR='" + out.string() + "/' </dev/null >'" + w +
                             "/step.txt' 2>&1";
    const int status = std::system(line.c_str());
    const std::string output = readFile(work / "step.txt");
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_NE(output.find("Triggers: 3,"), std::string::npos) << output;

    // The files that hold a CREATE TRIGGER, each with one statement.
    std::map<std::string, std::string> triggerFiles;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() != ".sql")
            continue;
        const std::string text = readFile(entry.path());
        if (HoldsCreateTrigger(text))
            triggerFiles[entry.path().filename().string()] = text;
    }
    ASSERT_EQ(triggerFiles.size(), 3u) << output;
    for (const char* table : kOwnTables) {
        int holding = 0;
        for (const auto& [file, text] : triggerFiles) {
            if (text.find(table) == std::string::npos)
                continue;
            ++holding;
            for (const char* other : kOwnTables)
                if (std::string(other) != table)
                    EXPECT_EQ(text.find(other), std::string::npos) << file << " holds two triggers:\n" << text;
        }
        EXPECT_EQ(holding, 1) << table;
    }
    // A file named apart from its object's name is named on the report page
    // beside that object, with the trigger's table.
    const std::string report = readFile(out / "reports" / "data.js");
    EXPECT_NE(report.find("the file of trigger trg.third.touch is named trg_touch_trigger3"), std::string::npos)
        << report;
    // The function's file is the function's.
    ASSERT_TRUE(fs::exists(out / "trg_touch.sql")) << output;
    const std::string function = readFile(out / "trg_touch.sql");
    EXPECT_NE(function.find("FUNCTION"), std::string::npos) << function;
    EXPECT_FALSE(HoldsCreateTrigger(function)) << function;
}

INSTANTIATE_TEST_SUITE_P(Targets, SameNamedTriggers, ::testing::Values("PostgreSQL", "MariaDB"));

} // namespace
