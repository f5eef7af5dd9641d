// The child-process runner of the import: executes the generated script
// file itself (no shell, no search of the program path), reads everything
// it prints on standard output and standard error through one pipe, line by
// line, and hands each non-empty line on, its passwords masked.
#pragma once

#include <chrono>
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
    int stopSignal = 0;    // the signal that stopped the launcher's import, if one did
};

// How long a stopped import's group has, after the SIGTERM forwarded to it,
// before it is killed. Whoever stops the launcher from outside and waits for
// it (the wizard) waits longer than this.
inline constexpr std::chrono::milliseconds kStopGrace{10000};

// The lock of one import of an output folder (files/ImportLock.h), held for
// the launcher's run. Taking it raises std::runtime_error with the refusal
// when another import of the folder still runs.
class ImportLock {
public:
    explicit ImportLock(const std::string& script);
    ~ImportLock();
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;
    int Descriptor() const { return m_fd; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
};

// Runs `script` with `argv` (the script path is prepended as argument 0),
// calling onLine for every non-empty masked output line, in order, without
// its line break. Returns when the child has ended and all its output is
// read. The child runs in a process group of its own, so that the script
// and every client it starts can be stopped together; a SIGTERM, SIGINT,
// SIGHUP or SIGQUIT to the launcher meanwhile forwards SIGTERM to that
// group, and the group is killed when it has not ended `grace` after that
// (or at once on a second signal). The import's lock is `lock`, or one taken
// here for the run when none is given (a refusal raises). Errors of the
// process library are raised as standard exceptions; a child left running by
// an exception is killed.
ChildRunResult RunChild(const std::string& script, const std::vector<std::string>& argv,
                        const std::function<void(const std::string&)>& onLine, const ImportLock* lock = nullptr,
                        std::chrono::milliseconds grace = kStopGrace);

// The generic launcher's run: traces the arguments and every output line,
// reports its own failures and never raises except a trace-file write error.
// Returns the script's exit code, 128 plus the signal's number when a signal
// stopped the import, or -1 when it could not be run. `onLine`, when given,
// sees every traced line too, in order.
int Run(std::string_view script, std::string_view args,
        const std::function<void(const std::string&)>& onLine = {});

} // namespace Vqa
