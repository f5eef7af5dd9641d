// The generic launcher, which reads no client's output, on a folder the
// converter wrote for a target it serves (Greenplum, from a PostgreSQL
// source: one family, no rules needed). No such server runs here: a
// stand-in psql on the PATH records how it was called and ends with 0.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::TempDir;
using morvane::testing::readFile;

namespace {

void Write(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

TEST(GenericImport, AnImportThatRanNoTablesScriptFailsByName)
{
    PgServer& pg = PgServer::instance();
    pg.freshDatabase("gi_src");
    pg.query("CREATE TABLE t (id integer PRIMARY KEY, v text); INSERT INTO t VALUES (1, 'a'), (2, 'b');"
             "CREATE TABLE u (id integer PRIMARY KEY, t integer REFERENCES t (id)); INSERT INTO u VALUES (1, 1);"
             "CREATE VIEW w AS SELECT id FROM t;",
             "gi_src");
    TempDir work;
    MigrationSetup setup;
    setup.import = false;
    const Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::PgSource("gi_src"),
        {"/U=" + pg.user(), "/T=public.*", "/V=public.*", "/TARGET=Greenplum", "/TH=127.0.0.1:5999", "/TD=gp", "/TU=gpadmin"},
        "Greenplum", setup);
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
    const fs::path general = run.out / "morvane_all.sh";
    ASSERT_TRUE(fs::exists(general)) << Describe(run);
    std::string files;
    for (const auto& entry : fs::directory_iterator(run.out))
        files += entry.path().filename().string() + " ";
    ASSERT_TRUE(fs::exists(run.out / "public_t.sh")) << files;

    const fs::path stand = work.path() / "client";
    fs::create_directories(stand);
    Write(stand / "psql", "#!/bin/sh\nprintf '%s\\n' \"$*\" >>\"$(dirname \"$0\")/calls\"\n");
    ::chmod((stand / "psql").c_str(), 0755);
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {"PATH=" + stand.string() + ":" + (path ? path : "/usr/bin:/bin")};

    const struct {
        const char* label;
        std::vector<std::string> words;  // after /BAT and /D
        std::vector<std::string> gone;  // table scripts taken away for the run
        int exitCode;
        std::string said;  // on standard error, or "" for an import
        std::vector<std::string> ran;  // the files the client was given
    } cases[] = {
        // No step word: the general script runs nothing and ends with 0.
        // The initialization (the language) runs whatever the words.
        {"no /ARG", {}, {}, 1, "ran no object's script (arguments: none): nothing was imported",
         {"create_lang.sql"}},
        {"a step of objects it has none of", {"/ARG=trigger"}, {}, 1,
         "ran no object's script (arguments: trigger): nothing was imported", {"create_lang.sql"}},
        // The view's script runs; the tables' are gone.
        {"the table scripts gone", {"/ARG=all"}, {"public_t.sh", "public_u.sh"}, 1,
         "listed 2 tables but ran no table's script (arguments: all): no table was imported",
         {"create_lang.sql", "public_w.sql"}},
        // The shell says so, and goes on: the script still ends with 0.
        {"one table's script gone", {"/ARG=all"}, {"public_u.sh"}, 1,
         "ran a step the shell could not run: " + general.string() + ": line ",
         {"create_lang.sql", "public_t_tab.sql", "public_t.ldi", "public_t_cns.sql", "public_w.sql"}},
        {"the whole import", {"/ARG=all"}, {}, 0, "",
         {"create_lang.sql", "public_t_tab.sql", "public_t.ldi", "public_t_cns.sql", "public_u_tab.sql",
          "public_u.ldi", "public_u_cns.sql", "public_u_fk.sql", "public_w.sql"}},
        {"the view alone", {"/ARG=view"}, {}, 0, "", {"create_lang.sql", "public_w.sql"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Write(stand / "calls", "");
        const fs::path kept = work.path() / "kept";
        fs::create_directories(kept);
        for (const std::string& script : c.gone)
            fs::rename(run.out / script, kept / script);
        std::vector<std::string> launch = {"/BAT=" + general.string(), "/D=Greenplum"};
        launch.insert(launch.end(), c.words.begin(), c.words.end());
        const auto imported = morvane::testing::RunIn(run.out, "VQImLA", launch, environment);
        for (const std::string& script : c.gone)
            fs::rename(kept / script, run.out / script);
        EXPECT_EQ(imported.exitCode, c.exitCode) << Describe(imported);
        const std::string trace = readFile(run.out / "morvane_imp.log");
        const std::string calls = readFile(stand / "calls");
        if (!c.said.empty()) {
            EXPECT_NE(imported.err.find("Error: Import script " + general.string() + " " + c.said), std::string::npos)
                << Describe(imported);
            EXPECT_NE(trace.find(c.said), std::string::npos) << trace;
            EXPECT_NE(trace.find("Import process failed: "), std::string::npos) << trace;
        } else {
            EXPECT_NE(trace.find("Import process finished."), std::string::npos) << trace;
        }
        // Each call of the client names its file last.
        std::vector<std::string> given;
        for (std::size_t at = 0, end; at < calls.size(); at = end + 1) {
            end = calls.find('\n', at);
            if (end == std::string::npos)
                end = calls.size();
            const std::string call = calls.substr(at, end - at);
            given.push_back(call.substr(call.rfind(' ') + 1));
            // Every client line reaches the server the run names, its
            // port included: the table's DDL as well as its rows.
            EXPECT_NE(call.find(" -p 5999 "), std::string::npos) << call;
        }
        EXPECT_EQ(given, c.ran) << calls;
    }
}
