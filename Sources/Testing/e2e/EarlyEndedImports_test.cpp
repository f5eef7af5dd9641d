// Imports that end before their tables are loaded, after an import of the
// same folder that loaded every table: the report page's data (data.js)
// must say what this import did, never what the one before it did. The
// example shop (SQLite) goes into PostgreSQL 15; each case is run through
// the real VQImLA, as a user runs it from the command line.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

struct ObjectReport {
    std::string status;
    std::int64_t loaded = -1;  // loaded_rows, -1 without one
};

std::map<std::string, ObjectReport> ReportedObjects(const fs::path& out)
{
    const std::string data = readFile(out / "reports" / "data.js");
    rapidjson::Document report;
    report.Parse(data.c_str() + std::min(data.find('{'), data.size()));
    std::map<std::string, ObjectReport> objects;
    if (!report.IsObject() || !report.HasMember("objects") || !report["objects"].IsArray())
        return objects;
    for (const auto& entry : report["objects"].GetArray()) {
        if (!entry.HasMember("object_name") || !entry.HasMember("status") ||
            std::string(entry["status"].GetString()).rfind("Ok", 0) != 0)
            continue;
        ObjectReport object;
        if (entry.HasMember("import_status"))
            object.status = entry["import_status"].GetString();
        if (entry.HasMember("loaded_rows") && entry["loaded_rows"].IsUint64())
            object.loaded = static_cast<std::int64_t>(entry["loaded_rows"].GetUint64());
        objects[entry["object_name"].GetString()] = object;
    }
    return objects;
}

} // namespace

TEST(EarlyEndedImports, AnImportThatEndsBeforeItsTablesReportsNoneOfThemAsTheEarlierImportLeftThem)
{
    PgServer& pg = PgServer::instance();
    struct Case {
        const char* name;
        // What the failing import is run with (more NAME=value variables),
        // and what is done to the target or the folder before it.
        std::function<std::vector<std::string>(const fs::path& work, const std::string& database)> arrange;
        // The statuses an object may have after it: none may say "Ok".
        std::set<std::string> allowed;
        const char* said;  // in the launcher's output
    };
    const std::vector<Case> cases = {
        {"no target password given",
         [](const fs::path&, const std::string&) { return std::vector<std::string>{"MORVANE_TARGET_PASSWORD="}; },
         {"Not started"},
         "MORVANE_TARGET_PASSWORD is not set"},
        {"a login the target refuses",
         [&pg](const fs::path&, const std::string& database) {
             pg.query("DROP DATABASE " + database + " WITH (FORCE)");
             return std::vector<std::string>{};
         },
         {"Not started", "Failed"},
         "does not exist"},
        {"no client program",
         [](const fs::path& work, const std::string&) {
             // psql of the PATH is one that is not there any more: the
             // shell says "not found" and the script goes on without it.
             const fs::path bin = work / "bin";
             fs::create_directories(bin);
             std::ofstream(bin / "psql") << "#!/bin/sh\nexec /nonexistent/psql \"$@\"\n";
             ::chmod((bin / "psql").c_str(), 0700);
             const char* path = std::getenv("PATH");
             return std::vector<std::string>{"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")};
         },
         {"Not started", "Failed"},
         "not found"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string database = "early_end_" + std::to_string(++number);
        pg.query("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
        pg.query("CREATE DATABASE " + database);
        TempDir work;
        MigrationSetup setup;
        // The trust login of the test's server takes any password: the
        // converter writes the password file, which the import then needs.
        setup.environment = {"MORVANE_TARGET_PASSWORD=unused"};
        const Migration first = morvane::testing::Migrate(
            work.path(), morvane::testing::SqliteSource(MORVANE_EXAMPLE_SHOP_DB),
            {"/T=*.*", "/TD=" + database, "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TU=" + pg.user()},
            "PostgreSQL", setup);
        ASSERT_EQ(first.import.exitCode, 0) << Describe(first.convert) << Describe(first.import);
        const std::map<std::string, ObjectReport> before = ReportedObjects(first.out);
        ASSERT_FALSE(before.empty());
        for (const auto& [name, object] : before)
            EXPECT_EQ(object.status, "Ok") << name;

        std::vector<std::string> environment = c.arrange(work.path(), database);
        if (environment.empty() || environment.front().rfind("MORVANE_TARGET_PASSWORD=", 0) != 0)
            environment.push_back("MORVANE_TARGET_PASSWORD=unused");
        const fs::path general = first.out / "morvane_all.sh";
        const ProcessResult again =
            RunIn(first.out, "VQImLA", {"/BAT=" + general.string(), "/D=PostgreSQL", "/RPT"}, environment);
        EXPECT_EQ(again.exitCode, 1) << Describe(again);
        EXPECT_NE((again.out + again.err).find(c.said), std::string::npos) << Describe(again);

        const std::map<std::string, ObjectReport> after = ReportedObjects(first.out);
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, object] : after) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(c.allowed.count(object.status)) << object.status;
            // No rows of the earlier import: none reported, or none loaded.
            EXPECT_LE(object.loaded, 0);
        }
        // Nothing of the file keeps the earlier import's outcome.
        const std::string page = readFile(first.out / "reports" / "data.js");
        EXPECT_EQ(page.find("\"import_status\":\"Ok\""), std::string::npos) << page;
        pg.query("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    }
}
