// The child-process runner of the import: executes the generated script
// file itself (no shell, no search of the program path), reads everything
// it prints on standard output and standard error through one pipe, line by
// line, and hands each non-empty line on, its passwords masked.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vqa {

// The script's arguments: "no_echo", the non-empty pieces of `args` between
// ";", then "2>&1" (an ordinary last argument: the script sees it as text).
std::vector<std::string_view> AddImportArgs(std::string_view args);

struct ChildRunResult {
    bool started = false;  // the program was executed
    int exitCode = -1;     // its exit status, or the signal number that ended it
    bool signalled = false;
};

// Runs `script` with `argv` (the script path is prepended as argument 0),
// calling onLine for every non-empty masked output line, in order, without
// its line break. Returns when the child has ended and all its output is
// read. Errors of the process library are raised as standard exceptions; a
// child left running by an exception is killed.
ChildRunResult RunChild(const std::string& script, const std::vector<std::string>& argv,
                        const std::function<void(const std::string&)>& onLine,
                        const std::function<void(const ChildRunResult&)>& onEarlyExit = {});

// The generic launcher's run: traces the arguments and every output line,
// reports its own failures and never raises except a trace-file write error.
// Returns the script's exit code, or -1 when it could not be run.
int Run(std::string_view script, std::string_view args);

} // namespace Vqa
