#include "generic/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "files/ImportLock.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"
#include "trace/VQETrace.h"

namespace Vqa {
namespace {

using morvane::testing::TempDir;
using morvane::testing::readFile;
using testing::InstallScript;
using testing::MaskTimes;

std::vector<std::string> Texts(const std::vector<std::string_view>& views)
{
    return {views.begin(), views.end()};
}

TEST(AddImportArgsTest, PiecesBetweenSemicolons)
{
    struct Case {
        const char* args;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {"no_echo", "2>&1"}},
        {"all", {"no_echo", "all", "2>&1"}},
        {"tables;data", {"no_echo", "tables", "data", "2>&1"}},
        {"a;;b;", {"no_echo", "a", "b", "2>&1"}},
        {";lead", {"no_echo", "lead", "2>&1"}},
        {" blank piece ;x", {"no_echo", " blank piece ", "x", "2>&1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(AddImportArgs(c.args)), c.expected) << c.args;
}

std::vector<std::string> Lines(const std::string& script, const std::vector<std::string>& args, ChildRunResult* out)
{
    std::vector<std::string> lines;
    *out = RunChild(script, args, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

TEST(RunChildTest, ReadsEveryLineOfBothStreamsInOrderMasked)
{
    TempDir dir;
    const auto script = InstallScript("lines.sh", dir.path(), 0755);
    // The fixture is a script the shell checker accepts.
    const auto check = morvane::testing::runProcess({"shellcheck", "-s", "sh", script.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;

    ChildRunResult result;
    const auto lines = Lines(script.string(), {"no_echo", "a b", "2>&1"}, &result);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.signalled);
    EXPECT_EQ(result.exitCode, 3);
    const std::vector<std::string> expected{
        "first line",
        "after an empty line: 100% done, %s %d %n",
        "on standard error",
        "mysql --host=127.0.0.1 --user=root --password=******** --port=3306",
        "arguments: no_echo a b 2>&1",
        "last line on standard error",
    };
    EXPECT_EQ(lines, expected);
}

TEST(RunChildTest, ScriptsThatCannotBeExecutedRaise)
{
    struct Case {
        const char* fixture;
        int mode;
        const char* message;
    };
    for (const Case& c : {Case{"lines.sh", 0644, "execve failed: Permission denied"},
                          Case{"no_interpreter.sh", 0755, "execve failed: Exec format error"}}) {
        // A folder each: the child whose exec failed holds the folder's
        // import lock until it has ended, a moment after the error.
        TempDir dir;
        const auto script = InstallScript(c.fixture, dir.path(), c.mode);
        try {
            RunChild(script.string(), {"no_echo"}, [](const std::string&) {});
            ADD_FAILURE() << c.fixture << " ran";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(RunChildTest, AHangingScriptStoppedBySignalEndsTheRun)
{
    TempDir dir;
    const auto script = InstallScript("hang.sh", dir.path(), 0755);
    const std::string pidFile = (dir / "pid").string();
    std::vector<std::string> lines;
    const ChildRunResult result = RunChild(script.string(), {"no_echo", pidFile, "2>&1"}, [&](const std::string& line) {
        lines.push_back(line);
        // The script is stuck after its first line: stop it.
        const pid_t pid = static_cast<pid_t>(std::stol(readFile(pidFile)));
        ::kill(pid, SIGTERM);
    });
    EXPECT_EQ(lines, std::vector<std::string>{"started"});
    EXPECT_TRUE(result.signalled);
    EXPECT_EQ(result.exitCode, SIGTERM);
}

// A client's process id, once the fixture script has written it.
pid_t ClientOf(const std::string& pidFile)
{
    return static_cast<pid_t>(std::stol(readFile(pidFile)));
}

TEST(RunChildTest, AStopOfTheLauncherStopsTheScriptsClientsAndTheLockRefusesASecondImportMeanwhile)
{
    TempDir dir;
    const auto script = InstallScript("loader.sh", dir.path(), 0755);
    const std::string pidFile = (dir / "client").string();
    const std::string lockFile = (dir / "morvane_import.lock").string();
    std::vector<std::string> lines;
    std::string refused;
    pid_t group = 0;
    const ChildRunResult result = RunChild(script.string(), {"no_echo", pidFile, "2>&1"}, [&](const std::string& line) {
        lines.push_back(line);
        // The client runs in the import's own group, which the lock file
        // names for its launcher (and for no other).
        group = ::getpgid(ClientOf(pidFile));
        EXPECT_NE(group, ::getpgrp());
        EXPECT_EQ(Vqe::ImportLock::HeldGroup(lockFile, ::getpid()), group);
        EXPECT_EQ(Vqe::ImportLock::HeldGroup(lockFile, ::getpid() + 1), 0);
        try {
            RunChild(script.string(), {"no_echo", pidFile + ".second", "2>&1"}, [](const std::string&) {});
        } catch (const std::exception& e) {
            refused = e.what();
        }
        // As a user's kill of the launcher: the handler stops the import's
        // whole group, the client the script waits for too. Had the client
        // been left running, it would have held the pipe for its two minutes
        // and the script would have gone on to its last line.
        std::raise(SIGTERM);
    });
    EXPECT_EQ(lines, std::vector<std::string>{"loading"});
    EXPECT_NE(refused.find("another import of this folder is still running"), std::string::npos) << refused;
    EXPECT_NE(refused.find("holds the import lock file " + lockFile), std::string::npos) << refused;
    EXPECT_FALSE(std::filesystem::exists(pidFile + ".second"));
    EXPECT_EQ(result.stopSignal, SIGTERM);
    EXPECT_TRUE(result.signalled);
    EXPECT_GT(group, 0);
    // The lock is free: no import holds it.
    EXPECT_EQ(Vqe::ImportLock::HeldGroup(lockFile, ::getpid()), 0);
    // The launcher's own handlers are back: SIGTERM is no longer caught.
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(RunChildTest, AGroupThatIgnoresTheStopIsKilledOnceItsGraceIsOver)
{
    TempDir dir;
    const auto script = InstallScript("stubborn.sh", dir.path(), 0755);
    const std::string pidFile = (dir / "client").string();
    std::vector<std::string> lines;
    pid_t group = 0;
    // A short grace: the test waits on the script's end, not on the clock.
    const ChildRunResult result = RunChild(
        script.string(), {"no_echo", pidFile, "2>&1"},
        [&](const std::string& line) {
            lines.push_back(line);
            group = ::getpgid(ClientOf(pidFile));
            std::raise(SIGINT);
        },
        nullptr, std::chrono::milliseconds(200));
    EXPECT_EQ(lines, std::vector<std::string>{"loading"});
    EXPECT_EQ(result.stopSignal, SIGINT);
    EXPECT_TRUE(result.signalled);
    EXPECT_EQ(result.exitCode, SIGKILL);
    EXPECT_GT(group, 0);
}

TEST(ImportLockTest, ALockHeldByAnotherProcessRefusesNamingItsFile)
{
    TempDir dir;
    const std::string lockFile = Vqe::ImportLock::PathFor((dir / "morvane_all.sh").string());
    EXPECT_EQ(lockFile, (dir / "morvane_import.lock").string());
    std::string refusal;
    const int held = Vqe::ImportLock::Take(lockFile, refusal);
    ASSERT_GE(held, 0) << refusal;
    // flock locks are per open file: a second open, as a second launcher
    // makes it, is refused while the first is held.
    EXPECT_EQ(Vqe::ImportLock::Take(lockFile, refusal), -1);
    EXPECT_NE(refusal.find(lockFile), std::string::npos) << refusal;
    ::close(held);
    const int again = Vqe::ImportLock::Take(lockFile, refusal);
    EXPECT_GE(again, 0) << refusal;
    ::close(again);
    // A link planted at the lock's name is not followed.
    std::filesystem::remove(lockFile);
    std::filesystem::create_symlink(dir / "elsewhere", lockFile);
    EXPECT_EQ(Vqe::ImportLock::Take(lockFile, refusal), -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST(RunTest, TracesArgumentsAndLinesAndReportsTheExitCode)
{
    TempDir dir;
    const auto script = InstallScript("lines.sh", dir.path(), 0755);
    Vqe::VQTrace* trace = Vqe::VQTrace::GetInstance();
    trace->OpenTraceFile((dir / "trace.log").c_str());
    trace->SetTraceLevel(Vqe::TraceMessage);
    ::testing::internal::CaptureStdout();
    const int rc = Vqa::Run(script.string(), "x;y");
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 3);
    const std::string file = MaskTimes(readFile(dir / "trace.log"));
    EXPECT_NE(file.find("<time>  \n lines.sh arguments: no_echo x y 2>&1\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("<time>  first line\r\n<time>  after an empty line: 100% done, %s %d %n\r\n"
                        "<time>  on standard error\r\n"
                        "<time>  mysql --host=127.0.0.1 --user=root --password=******** --port=3306\r\n"
                        "<time>  arguments: no_echo x y 2>&1\r\n<time>  last line on standard error\r\n"),
              std::string::npos)
        << file;
    EXPECT_EQ(file.find("secret"), std::string::npos);
    EXPECT_NE(console.find("first line\r\n"), std::string::npos);

    ::testing::internal::CaptureStdout();
    const auto denied = InstallScript("ok.sh", dir.path(), 0600);
    EXPECT_EQ(Vqa::Run(denied.string(), ""), -1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("\nUnhandled error: execve failed: Permission denied"),
              std::string::npos);
    trace->SetTraceLevel(Vqe::TraceNone);
}

} // namespace
} // namespace Vqa
