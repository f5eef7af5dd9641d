// A Windows command interpreter for tests of generated .bat and .cmd files:
// `wine cmd /c` in a wine prefix of the test's own, with recording stand-ins
// of the database clients the files call, built for Windows from
// Sources/Testing/e2e/fixtures/windows/recorder.c by the MinGW-w64 compiler.
// Each call of a stand-in is read back as the program's name, its working
// folder, the arguments as the C runtime split them, and a copy of its
// input when it had one.
#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace morvane::testing {

struct ClientCall {
    std::string program;  // the file name the line called, e.g. "psql.exe"
    std::string folder;   // its working folder, as Windows names it
    std::string input;    // the record's copy of its input, "" when none
    std::vector<std::string> args;
};

struct CmdRun {
    int exitCode = -1;
    std::string output;  // the interpreter's output, line ends made \n
    std::vector<ClientCall> calls;
};

class WineCmd {
public:
    // The stand-ins, one per program name ("psql.exe", "mysql.exe", ...).
    // Throws std::runtime_error when the stand-in does not build.
    explicit WineCmd(const std::vector<std::string>& clients);
    ~WineCmd();
    WineCmd(const WineCmd&) = delete;
    WineCmd& operator=(const WineCmd&) = delete;

    // A client that is itself a command file (name.bat): it hands its
    // arguments to the recording stand-in.
    void AddCommandFileClient(const std::string& name);
    // What every stand-in call writes to its error output from the next
    // run on ("" for nothing), a line of its own.
    void SetClientErrorOutput(const std::string& text) { m_errorOutput = text; }
    // The target's password the command files' password step reads from
    // MORVANE_TARGET_PASSWORD at import, as a user exports it ("" for none).
    void SetTargetPassword(const std::string& password) { m_targetPassword = password; }
    // Runs the command file in its own folder with the arguments (one word
    // each); the stand-in call numbered failCall (from 1) exits with 1.
    CmdRun Run(const std::filesystem::path& script, const std::vector<std::string>& arguments, int failCall = 0);
    // The bytes a call read as its input ("" for none).
    std::string Input(const ClientCall& call) const;

    // The folder of the stand-ins, as Windows names it (for writers that
    // name their client's folder).
    std::string ClientFolder() const { return WindowsPath(bin()); }
    // Z:\... for a path of this system.
    static std::string WindowsPath(const std::filesystem::path& path);

private:
    std::filesystem::path bin() const { return m_folder.path() / "bin"; }
    std::filesystem::path record() const { return m_folder.path() / "record"; }
    std::filesystem::path prefix() const { return m_folder.path() / "prefix"; }
    std::filesystem::path temporary() const { return m_folder.path() / "tmp"; }

    TempDir m_folder;
    std::string m_errorOutput;
    std::string m_targetPassword;
};

} // namespace morvane::testing
