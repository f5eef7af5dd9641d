// A step of an end-to-end test run as a user types it: a shell command line
// of the test's own (the test shell-quotes every name and value it puts in
// it), run in a folder with the ODBC configuration of a folder (its odbc.ini
// and odbcinst.ini, never the system's), without input and without leak
// checks of the programs it starts (the converter and the launcher exit
// through their own paths); standard output and error come back together.
#pragma once

#include <filesystem>
#include <string>

namespace morvane::testing {

struct Step {
    int exitCode = -1;   // the command's exit status, -1 when it did not exit
    std::string output;  // what it printed
};

// `environment` is more NAME=value words for the command ("" for none);
// the output passes through step.txt in `folder`. A command that runs
// VQImLA without MORVANE_TARGET_PASSWORD among them gets the last converter
// step's assignment of it (give "MORVANE_TARGET_PASSWORD=" for none).
Step RunIn(const std::filesystem::path& folder, const std::filesystem::path& config, const std::string& environment,
           const std::string& command);

} // namespace morvane::testing
