// The words the dialects give a name from the source or the user's folders:
// each name stands as one word that runs nothing, as the shell reads it
// (bash) and as the command interpreter reads it (wine cmd, with the
// recording stand-in of a client).
#include "ddl/files/ScriptDialect.h"

#include "support/Process.h"
#include "support/TempDir.h"
#include "support/WineCmd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using DDL::ScriptDialect;

struct Hostile {
    std::string name;
    std::string shWord;   // Word and Quoted, CallWord single-quotes every name
    std::string cmdWord;  // Word
    std::string cmdQuoted;
    std::string cmdCall;
};

const std::vector<Hostile>& HostileNames()
{
    static const std::vector<Hostile> names = {
        {"orders_2024.sql", "orders_2024.sql", "orders_2024.sql", "\"orders_2024.sql\"", "\"orders_2024.sql\""},
        {"a'b $(touch x)`id`", "'a'\\''b $(touch x)`id`'", "\"a'b $(touch x)`id`\"", "\"a'b $(touch x)`id`\"",
         "\"a'b $(touch x)`id`\""},
        {"100% \"done\"", "'100% \"done\"'", "\"100%% \"\"done\"\"\"", "\"100%% \"\"done\"\"\"", "\"100%% done\""},
        {"!x! ^y & z|w <v> (u)", "'!x! ^y & z|w <v> (u)'", "\"!x! ^y & z|w <v> (u)\"", "\"!x! ^y & z|w <v> (u)\"",
         "\"^^!x^^! ^y & z|w <v> (u)\""},
        {"%PATH% %1", "'%PATH% %1'", "\"%%PATH%% %%1\"", "\"%%PATH%% %%1\"", "\"%%PATH%% %%1\""},
        {"50%!bang! ^& (v)", "'50%!bang! ^& (v)'", "\"50%%!bang! ^& (v)\"", "\"50%%!bang! ^& (v)\"",
         "\"50%%^^!bang^^! ^& (v)\""},
        {"!bang! ^& (v)", "'!bang! ^& (v)'", "\"!bang! ^& (v)\"", "\"!bang! ^& (v)\"", "\"^^!bang^^! ^& (v)\""},
        {"5%x!y", "'5%x!y'", "\"5%%x!y\"", "\"5%%x!y\"", "\"5%%x^^!y\""},
        {"5%x!y!", "'5%x!y!'", "\"5%%x!y!\"", "\"5%%x!y!\"", "\"5%%x^^!y^^!\""},
        {"line\nbreak\r", "'line\nbreak\r'", "\"line\nbreak\r\"", "\"line\nbreak\r\"", "\"line\nbreak\r\""},
        {"", "''", "\"\"", "\"\"", "\"\""},
    };
    return names;
}

TEST(ScriptDialect, HostileNamesGetTheirWordsInBothDialects)
{
    const ScriptDialect& sh = ScriptDialect::Shell();
    const ScriptDialect& cmd = ScriptDialect::Cmd();
    for (const Hostile& h : HostileNames()) {
        EXPECT_EQ(sh.Word(h.name), h.shWord) << h.name;
        const std::string quoted = h.shWord.front() == '\'' ? h.shWord : "'" + h.shWord + "'";
        EXPECT_EQ(sh.Quoted(h.name), quoted) << h.name;
        EXPECT_EQ(sh.CallWord(h.name), quoted) << h.name;
        EXPECT_EQ(cmd.Word(h.name), h.cmdWord) << h.name;
        EXPECT_EQ(cmd.Quoted(h.name), h.cmdQuoted) << h.name;
        EXPECT_EQ(cmd.CallWord(h.name), h.cmdCall) << h.name;
    }
}

TEST(ScriptDialect, TheShellReadsEachShellWordAsTheName)
{
    const ScriptDialect& sh = ScriptDialect::Shell();
    morvane::testing::TempDir dir;
    std::string script = "cd \"$(dirname \"$0\")\" || exit 1\n";
    std::string expected;
    for (const Hostile& h : HostileNames()) {
        script += "printf '%s\\0' " + sh.Word(h.name) + " " + sh.Quoted(h.name) + " " + sh.CallWord(h.name) + "\n";
        expected += h.name + '\0' + h.name + '\0' + h.name + '\0';
    }
    const fs::path file = dir.path() / "words.sh";
    std::ofstream(file, std::ios::binary) << script;
    const morvane::testing::ProcessResult run = morvane::testing::runProcess({"bash", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, expected) << script;
    EXPECT_FALSE(fs::exists(dir.path() / "x")) << "a word ran a command";
}

// A name the command file hands to a client (Word, Quoted) reaches it as one
// argument; a script called by its CallWord in a file with delayed
// expansion on (as the general command file has it) is the script of that
// name. No client's argument holds a quote or a line break, and no Windows
// file name those or | < >, so such names are left out where they cannot be.
// The run's script names never hold % or ! (the file names leave them out),
// and a call line does not keep them: CALL expands percent signs a second
// time, and inside the quotes the caret before ! stays; so the calls are
// checked with the other names.
TEST(ScriptDialect, TheCommandInterpreterReadsEachCmdWordAsTheName)
{
    const ScriptDialect& cmd = ScriptDialect::Cmd();
    morvane::testing::WineCmd wine({"probe.exe"});
    morvane::testing::TempDir dir;
    std::vector<std::string> arguments, files;
    for (const Hostile& h : HostileNames()) {
        if (h.name.empty() || h.name.find_first_of("\"\r\n") != std::string::npos)
            continue;
        arguments.push_back(h.name);
        if (h.name.find_first_of("|<>%!") == std::string::npos)
            files.push_back(h.name);
    }
    std::string words = "@echo off\r\nsetlocal\r\n";
    for (const std::string& name : arguments)
        words += "probe.exe " + cmd.Word(name) + " " + cmd.Quoted(name) + "\r\n";
    std::string calls = "@echo off\r\nsetlocal enabledelayedexpansion\r\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::ofstream(dir.path() / (files[i] + ".bat"), std::ios::binary) << "@echo off\r\nprobe.exe called " << i
                                                                          << "\r\n";
        calls += "call " + cmd.CallWord(files[i] + ".bat") + "\r\n";
    }
    std::ofstream(dir.path() / "words.bat", std::ios::binary) << words;
    std::ofstream(dir.path() / "calls.bat", std::ios::binary) << calls;

    const morvane::testing::CmdRun wordRun = wine.Run(dir.path() / "words.bat", {});
    ASSERT_EQ(wordRun.calls.size(), arguments.size()) << wordRun.output;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(wordRun.calls[i].args, (std::vector<std::string>{arguments[i], arguments[i]})) << wordRun.output;

    const morvane::testing::CmdRun callRun = wine.Run(dir.path() / "calls.bat", {});
    ASSERT_EQ(callRun.calls.size(), files.size()) << callRun.output;
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(callRun.calls[i].args, (std::vector<std::string>{"called", std::to_string(i)})) << callRun.output;
}

} // namespace
