// One migration as a user runs it, for the tests that move a live source
// into a throwaway server: bin/Morvane reads the data source "src" of the
// folder's odbc.ini and writes into out/, then bin/VQImLA runs the general
// script it wrote. For tests that are compiled with MORVANE_BIN_DIR.
#pragma once

#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ProgramRun.h"
#include "support/RunFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace morvane::testing {

// The data source "src" of a MariaDB database of the test's server;
// `lines` are more lines of it ("Key=value\n" each).
inline std::string MariaDbSource(const std::string& database, const std::string& lines = {})
{
    return "[src]\nDriver=" + std::string(kMariaDbOdbc) + "\nServer=127.0.0.1\nPort=" +
           std::to_string(MariaDbServer::instance().port()) + "\nDatabase=" + database + "\n" + lines;
}

// The data source "src" of a PostgreSQL database of the test's server, for
// `user` (the server's superuser when empty).
inline std::string PgSource(const std::string& database, const std::string& user = {})
{
    const PgServer& pg = PgServer::instance();
    return "[src]\nDriver=" + std::string(kPsqlOdbc) + "\nServername=127.0.0.1\nPort=" + std::to_string(pg.port()) +
           "\nDatabase=" + database + "\nUsername=" + (user.empty() ? pg.user() : user) + "\n";
}

// The data source "src" of a SQLite database file.
inline std::string SqliteSource(const std::filesystem::path& database)
{
    return "[src]\nDriver=" + std::string(kSqliteOdbc) + "\nDatabase=" + database.string() + "\n";
}

struct Migration {
    ProcessResult convert;
    ProcessResult import;  // not run (exit code -1) when not asked for or no general script was written
    std::string log;       // the converter's log
    std::filesystem::path out;  // what the converter wrote: the folder's out/
};

// What a migration is run with beyond its source and arguments.
struct MigrationSetup {
    std::string options;                   // the options file morvane.ini
    std::vector<std::string> environment;  // NAME=value variables of both programs (the passwords)
    bool import = true;                    // false: the converter alone
};

// The converter into the folder's out/ with `args` after /D=src, then the
// whole import into the `launcherTarget` DBMS when the general script is
// there.
inline Migration Migrate(const std::filesystem::path& folder, const std::string& odbcIni,
                         std::vector<std::string> args, const std::string& launcherTarget,
                         const MigrationSetup& setup = {})
{
    namespace fs = std::filesystem;
    Migration run;
    run.out = MakeRunFolder(folder, odbcIni, setup.options);
    args.insert(args.begin(), "/D=src");
    args.insert(args.end(), {"/IMPS=Unix", "/DIR=" + run.out.string() + "/"});
    run.convert = RunIn(folder, "Morvane", args, setup.environment);
    const fs::path logFile = run.out / "morvane.log";
    run.log = fs::exists(logFile) ? readFile(logFile) : std::string();
    run.import.exitCode = -1;
    const fs::path general = run.out / "morvane_all.sh";
    if (setup.import && fs::exists(general))
        run.import = RunIn(run.out, "VQImLA", {"/BAT=" + general.string(), "/D=" + launcherTarget, "/RPT"},
                           setup.environment);
    return run;
}

// The converter alone over files of SQL (/F=... among `args`) into the
// folder's out/, with the options file `options`; the run with its log.
inline ConverterRun ConvertFiles(const std::filesystem::path& folder, std::vector<std::string> args,
                                 const std::string& options = {})
{
    const std::filesystem::path out = MakeRunFolder(folder, "", options);
    args.push_back("/DIR=" + out.string() + "/");
    return ConvertIn(folder, out, args);
}

// The table scripts (*_tab.sql) of a run's output folder, each under its
// name: what a failed import's message shows.
inline std::string TableScripts(const std::filesystem::path& out)
{
    std::string scripts;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        if (entry.path().string().ends_with("_tab.sql"))
            scripts += entry.path().filename().string() + ":\n" + readFile(entry.path());
    return scripts;
}

// Migrate, both programs expected to end with 0 (a failed import's message
// shows the table scripts); the converter's log.
inline std::string MigrateWhole(const std::filesystem::path& folder, const std::string& odbcIni,
                                std::vector<std::string> args, const std::string& launcherTarget)
{
    const Migration run = Migrate(folder, odbcIni, std::move(args), launcherTarget);
    EXPECT_EQ(run.convert.exitCode, 0) << Describe(run.convert) << run.log;
    if (run.convert.exitCode == 0) {
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run.import) << (run.import.exitCode ? TableScripts(run.out) : "");
    }
    return run.log;
}

// Both programs' exit codes and what they said, the converter's log among it.
inline std::string Describe(const Migration& run)
{
    return "converter " + Describe(run.convert) + "\nlog:\n" + run.log + "\nimport " + Describe(run.import);
}

// Where the data files of two runs differ, one line each ("" when every
// file of `expected` is in `written` with the same bytes, and no other);
// the names say which run is which in the lines.
inline std::string DataFilesDiffer(const std::filesystem::path& expected, const std::filesystem::path& written,
                                   const std::string& expectedName, const std::string& writtenName)
{
    const auto want = DataFiles(expected);
    const auto got = DataFiles(written);
    std::string differ = want.empty() ? "no data file " + expectedName + "\n" : std::string();
    for (const auto& [name, bytes] : want) {
        const auto other = got.find(name);
        if (other == got.end())
            differ += name + ": none " + writtenName + "\n";
        else if (other->second != bytes)
            differ += name + ": " + std::to_string(other->second.size()) + " bytes " + writtenName + ", " +
                      std::to_string(bytes.size()) + " " + expectedName + "\n";
    }
    for (const auto& [name, bytes] : got)
        if (!want.count(name))
            differ += name + ": none " + expectedName + "\n";
    return differ;
}

// Where `secret` stands in what a run printed, logged or wrote for its rows,
// one line each ("" nowhere).
inline std::string WhereShown(const Migration& run, const std::string& secret)
{
    std::string shown;
    if (run.log.find(secret) != std::string::npos)
        shown += "the log\n";
    for (const ProcessResult* step : {&run.convert, &run.import})
        if ((step->out + step->err).find(secret) != std::string::npos)
            shown += std::string(step == &run.convert ? "the converter's" : "the import's") + " output\n";
    for (const auto& [name, bytes] : DataFiles(run.out))
        if (bytes.find(secret) != std::string::npos)
            shown += name + "\n";
    return shown;
}

} // namespace morvane::testing
