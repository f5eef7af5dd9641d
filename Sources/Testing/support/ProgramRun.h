// Runs one of the build's own programs (Morvane, VQImLA) in a test's folder,
// with that folder's ODBC data sources and no leak report of its own (the
// program's exit code is what a test checks), and says how a run ended for
// a failure's message. For tests that are compiled with MORVANE_BIN_DIR.
#pragma once

#include "support/Process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace morvane::testing {

inline ProcessResult RunIn(const std::filesystem::path& folder, const std::string& program,
                           const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"env", "-C", folder.string(), "ODBCINI=" + (folder / "odbc.ini").string(),
                                     "ODBCSYSINI=" + folder.string(), "ASAN_OPTIONS=detect_leaks=0",
                                     std::string(MORVANE_BIN_DIR) + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

inline std::string Describe(const ProcessResult& r)
{
    return "exit " + std::to_string(r.exitCode) + "\n" + r.out + r.err;
}

} // namespace morvane::testing
