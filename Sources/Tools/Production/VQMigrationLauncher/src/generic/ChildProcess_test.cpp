#include "generic/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>
#include <unistd.h>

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
    TempDir dir;
    struct Case {
        const char* fixture;
        int mode;
        const char* message;
    };
    for (const Case& c : {Case{"lines.sh", 0644, "execve failed: Permission denied"},
                          Case{"no_interpreter.sh", 0755, "execve failed: Exec format error"}}) {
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
