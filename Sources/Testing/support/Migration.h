// One migration as a user runs it, for the tests that move a live source
// into a throwaway server: bin/Morvane reads the data source "src" of the
// folder's odbc.ini and writes into out/, then bin/VQImLA runs the general
// script it wrote. For tests that are compiled with MORVANE_BIN_DIR.
#pragma once

#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace morvane::testing {

// The data source "src" of a MariaDB database of the test's server.
inline std::string MariaDbSource(const std::string& database)
{
    return "[src]\nDriver=" + std::string(kMariaDbOdbc) + "\nServer=127.0.0.1\nPort=" +
           std::to_string(MariaDbServer::instance().port()) + "\nDatabase=" + database + "\n";
}

// The data source "src" of a PostgreSQL database of the test's server.
inline std::string PgSource(const std::string& database)
{
    const PgServer& pg = PgServer::instance();
    return "[src]\nDriver=" + std::string(kPsqlOdbc) + "\nServername=127.0.0.1\nPort=" + std::to_string(pg.port()) +
           "\nDatabase=" + database + "\nUsername=" + pg.user() + "\n";
}

struct Migration {
    ProcessResult convert;
    ProcessResult import;  // not run (exit code -1) when no general script was written
    std::string log;       // the converter's log
};

// The converter into the folder's out/ with `args` after /D=src, then the
// whole import into the `launcherTarget` DBMS when the general script is
// there.
inline Migration Migrate(const std::filesystem::path& folder, const std::string& odbcIni,
                         std::vector<std::string> args, const std::string& launcherTarget)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder / "out");
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "morvane.ini");
    std::ofstream(folder / "odbc.ini") << odbcIni;
    args.insert(args.begin(), "/D=src");
    args.insert(args.end(), {"/IMPS=Unix", "/DIR=" + (folder / "out").string() + "/"});
    Migration run;
    run.convert = RunIn(folder, "Morvane", args);
    const fs::path logFile = folder / "out" / "morvane.log";
    run.log = fs::exists(logFile) ? readFile(logFile) : std::string();
    run.import.exitCode = -1;
    const fs::path general = folder / "out" / "morvane_all.sh";
    if (fs::exists(general))
        run.import = RunIn(folder / "out", "VQImLA", {"/BAT=" + general.string(), "/D=" + launcherTarget, "/RPT"});
    return run;
}

} // namespace morvane::testing
