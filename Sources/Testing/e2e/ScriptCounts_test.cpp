// A statement of a file of SQL is counted by what the conversion writes,
// whatever the script's size: a short script is converted whole, a long one
// in batches of statements, and both paths give the same account. Run as a
// user runs it (bin/Morvane /SOURCE /TARGET /F), each written script loaded
// by the real mariadb client into a real MariaDB.
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

// mariadb-dump's form of a table and `count` procedures under DELIMITER ;;,
// each of the parameter list `parameters`, named with a backquote, a blank
// and a quote in it, its body reading the table.
std::string Procedures(int count, const std::string& parameters)
{
    std::string script = "CREATE TABLE `t``x` (`a` int NOT NULL, `b` varchar(20), PRIMARY KEY (`a`));\nDELIMITER ;;\n";
    for (int i = 1; i <= count; ++i)
        script += "CREATE PROCEDURE `p``" + std::to_string(i) + " o'k`(" + parameters +
                  ")\nBEGIN\n  SELECT `a`, `b` FROM `t``x` WHERE `a` = " + std::to_string(i) + " AND `b` <> ';;';\nEND ;;\n";
    script += "DELIMITER ;\n";
    return script;
}

struct ScriptRun {
    int exitCode = -1;
    std::string screen, log, trace, written;
};

ScriptRun Convert(const TempDir& folder, const std::string& script)
{
    folder.write("in/routines.sql", script);
    fs::create_directories(folder / "out");
    const morvane::testing::ProcessResult result = morvane::testing::runProcess(
        {"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0", MORVANE_BIN_DIR "/Morvane",
         "/SOURCE=MySQL", "/TARGET=MariaDB", "/F=" + (folder / "in" / "routines.sql").string(),
         "/DIR=" + (folder / "out").string() + "/", "/TRACE"});
    ScriptRun run;
    run.exitCode = result.exitCode;
    run.screen = result.out + result.err;
    for (const auto& [file, into] : {std::pair<const char*, std::string*>{"morvane.log", &run.log},
                                     {"morvane.trc", &run.trace},
                                     {"routines.sql", &run.written}})
        if (fs::exists(folder / "out" / file))
            *into = readFile(folder / "out" / file);
    return run;
}

} // namespace

// MySQL procedures into MariaDB, with each kind of parameter list, at 100
// (one batch: converted whole) and at 2,000 (in batches): every procedure
// is counted converted at both sizes, and every one arrives.
TEST(ScriptCounts, ProceduresAreCountedAlikeAtEverySize)
{
    // Each kind with the arguments a call gives it.
    const struct {
        const char* label;
        const char* parameters;
        const char* arguments;
    } kinds[] = {
        {"IN", "IN x INT", "7"},
        {"OUT and INOUT", "OUT x INT, INOUT `y z` VARCHAR(10)", "@x, @y"},
        {"no mode", "x INT", "7"},
        {"none", "", ""},
    };
    MariaDbServer& server = MariaDbServer::instance();
    for (const auto& kind : kinds) {
        for (const int count : {100, 2000}) {
            SCOPED_TRACE(std::string(kind.label) + " at " + std::to_string(count));
            TempDir folder;
            const ScriptRun run = Convert(folder, Procedures(count, kind.parameters));
            ASSERT_EQ(run.exitCode, 0) << run.screen.substr(0, 3000);
            // The table, the two DELIMITER lines and the procedures.
            const std::string total = std::to_string(count + 3);
            EXPECT_NE(run.log.find(total + " statement(s) of the script: " + total +
                                   " converted, 0 flagged for manual work, 0 dropped with a note"),
                      std::string::npos)
                << run.log.substr(0, 3000);
            EXPECT_EQ(run.log.find("not converted"), std::string::npos) << run.log.substr(0, 3000);
            // The two paths the sizes take: whole, and in batches.
            EXPECT_EQ(run.trace.find("is converted in") != std::string::npos, count == 2000) << run.trace.substr(0, 2000);
            const std::string db = "counts_" + std::to_string(::getpid()) + "_" + std::to_string(count);
            server.query("DROP DATABASE IF EXISTS " + db);
            server.query("CREATE DATABASE " + db);
            const morvane::testing::ProcessResult loaded = server.mysql(run.written, db);
            EXPECT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
            EXPECT_EQ(server.query("SELECT count(*) FROM information_schema.routines WHERE routine_schema = '" + db +
                                   "' AND routine_type = 'PROCEDURE' AND routine_name LIKE 'p`%o''k'"),
                      std::to_string(count));
            // Called, each converted procedure gives what the source's
            // script, loaded as it is, gives.
            const std::string source = db + "_src";
            server.query("DROP DATABASE IF EXISTS " + source);
            server.query("CREATE DATABASE " + source);
            const morvane::testing::ProcessResult original = server.mysql(Procedures(count, kind.parameters), source);
            EXPECT_EQ(original.exitCode, 0) << original.err.substr(0, 2000);
            const std::string call = "INSERT INTO `t``x` VALUES (1, 'one'), (" + std::to_string(count) +
                                     ", 'l;;ast'); CALL `p``1 o'k`(" + kind.arguments + "); CALL `p``" +
                                     std::to_string(count) + " o'k`(" + kind.arguments + ")";
            const std::string called = server.query(call, db);
            EXPECT_EQ(called, "1\tone\n" + std::to_string(count) + "\tl;;ast");
            EXPECT_EQ(called, server.query(call, source));
            server.query("DROP DATABASE " + db);
            server.query("DROP DATABASE " + source);
        }
    }
}
