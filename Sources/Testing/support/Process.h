// Runs a program with an argument list (never through a shell, so names and
// SQL handed to client tools cannot change what is run) and collects what it
// prints.
#pragma once

#include <string>
#include <vector>

namespace morvane::testing {

struct ProcessResult {
    int exitCode = -1;  // the exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up on PATH) with the given standard input and waits for
// it. Throws std::runtime_error when the program cannot be started.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {});

// The same with more NAME=value variables in the program's environment
// (beside this process's own), where a secret such as a password stays out
// of every argument list that ps shows.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& environment);

} // namespace morvane::testing
