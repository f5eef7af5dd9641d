// A stand-in for a client program (psql, mysql) that a generated script
// runs from PATH: it writes each argument list it is given to a file, one
// line a run, and then runs the real client with them, so that a test can
// check what the script asked for (a file, a switch, no password) and still
// load into a real server.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace morvane::testing {

// A text as one single-quoted shell word ('\'' for a quote).
inline std::string ShellWord(const std::string& text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Writes `folder`/`name`, which records into `folder`/calls and then execs
// `real` (the client's path and any leading options of the test's own, one
// shell line) with its arguments; gives the path of the record.
inline std::filesystem::path ClientShim(const std::filesystem::path& folder, const std::string& name,
                                        const std::string& real)
{
    const std::filesystem::path calls = folder / "calls";
    const std::filesystem::path shim = folder / name;
    std::ofstream(shim) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " << ShellWord(calls.string()) << "\nexec " << real
                        << " \"$@\"\n";
    ::chmod(shim.c_str(), 0755);
    return calls;
}

} // namespace morvane::testing
