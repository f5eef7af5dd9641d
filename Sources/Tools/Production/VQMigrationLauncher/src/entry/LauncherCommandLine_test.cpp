// The launcher's command line, start-up and exit codes, run on the real
// program in a folder of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <string>
#include <vector>

#include "generic/DBLaunch.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

using morvane::testing::TempDir;
using morvane::testing::readFile;
using testing::InstallScript;
using testing::MaskTimes;
using testing::RunLauncher;
namespace fs = std::filesystem;

const std::string kBanner = "MigrationLauncher 10.48 Build 7876 Revision 0 - Database and Application Migration "
                            "Software.\n";

std::string Notice1999To2023()
{
    std::string notice = MORVANE_LEGAL_NOTICE;
    notice.replace(notice.find("{years}"), 7, "1999-2023");
    return notice;
}

const char* const kHelp =
    "\nAllowed options:\n"
    "  --HELP                        Produce help message.\n"
    "  --BAT arg (=morvane_all.sh)   Import script (default: the converter's general\n"
    "                                script).\n"
    "  --ARG arg (=all)              Arguments for bat file\n"
    "  --ECHOLOG arg (=echo_imp.log) Echo log file name.\n"
    "  --LOG arg (=morvane_imp.log)  Analyzed log file name.\n"
    "  --DEBUG                       Run in debug mode.\n"
    "  --CF arg                      Current folder of child process.\n"
    "  --RPT                         Generate html report.\n"
    "  --D arg (=NA)                 Target database.\n"
    "  --H arg (=NA)                 Target host.\n"
    "  --RPT_DIR arg (=reports)      Import report directory.\n"
    "  --EVENTPORT arg (=0)          Port of the wizard's event receiver.\n"
    "\n";

std::string MissingAnalysed(const std::string& path)
{
    return "Initialization>\n\nError: The import process was not initiated because the import script (" + path +
           " file) is missed.\n\nSolution: Please re-run the conversion process and wait until it is completed and "
           "rerun the import. If the issue persists, the conversion's log and its report (reports/index.html) "
           "name what stopped it.";
}

TEST(LauncherCommandLineTest, BannerAndHelp)
{
    TempDir dir;
    // The help asked for is the run's whole answer, and a success.
    for (const char* help : {"/HELP", "/?"}) {
        const auto r = RunLauncher(dir.path(), {help});
        EXPECT_EQ(r.exitCode, 0) << help;
        EXPECT_EQ(MaskTimes(r.out), kBanner + Notice1999To2023() + "\nTimestamp: <ctime>\n" + kHelp) << help;
        EXPECT_EQ(r.err, "") << help;
    }
    // A line that cannot be read says why, shows the help and fails.
    const auto bad = RunLauncher(dir.path(), {"/NOSUCH=1"});
    EXPECT_EQ(bad.exitCode, 255);
    EXPECT_NE(bad.err.find("ERROR: "), std::string::npos) << bad.err;
    EXPECT_NE(bad.out.find(kHelp), std::string::npos) << bad.out;
}

struct ExitCase {
    std::vector<std::string> args;
    int exitCode;
    // Expected trace file (relative to the run's folder) and its content
    // with times masked; empty when no trace file is written.
    std::string traceFile;
    std::string trace;
};

const std::string kNoTarget =
    "<time> [CRI] Target database> /D is missing: the import needs the target's kind; nothing was run\r\n";

std::string Unknown(const std::string& target)
{
    return "<time> [CRI] Target database> /D=" + target + " names no target the import knows; nothing was run\r\n";
}

TEST(LauncherCommandLineTest, ExitCodesAndTraces)
{
    TempDir dir;
    const std::string folder = dir.path().string();
    InstallScript("ok.sh", dir.path(), 0755);
    InstallScript("one_table.sh", dir.path(), 0755);
    const std::string ok = folder + "/ok.sh";
    const std::string one = folder + "/one_table.sh";
    const std::vector<ExitCase> cases = {
        // A missing script: the analysing launcher raises, the generic one
        // answers 1.
        {{"/BAT=" + folder + "/missing.sh", "/D=PostgreSQL"},
         255,
         "morvane_imp.log",
         "<time> [CRI] Migration launcher> Exception: " + MissingAnalysed(folder + "/missing.sh") + "\r\n"},
        {{"/BAT=" + folder + "/missing.sh", "/D=DB2"}, 1, "morvane_imp.log", ""},
        // Ports: no digits, and beyond 16 bits, are refused.
        {{"/BAT=" + ok, "/EVENTPORT=abc"}, 255, "morvane_imp.log",
         "<time> [CRI] Migration launcher> Exception: stoul\r\n"},
        {{"/BAT=" + ok, "/EVENTPORT=95537"}, 255, "morvane_imp.log",
         "<time> [CRI] Migration launcher> Exception: EVENTPORT 95537 is not a port number (0 to 65535)\r\n"},
        {{"/BAT=" + one, "/EVENTPORT=30001", "/D=DB2"}, 0, "morvane_imp.log", ""},
        // The environment library's exception ends the run with 2 at once:
        // here the trace file cannot be created.
        {{"/BAT=" + ok, "/LOG=/nonexistent-folder/imp.log"}, 2, "", ""},
        // A trace file that takes no writes: the handler's own trace line
        // fails too, and the exit code stays 2.
        {{"/BAT=" + ok, "/LOG=/dev/full"}, 2, "", ""},
        // A command line that cannot be read ends the run before any
        // launcher starts.
        {{"/BAT=" + ok, "/ARG="}, 255, "", ""},
        {{"/bat=" + ok}, 255, "", ""},
        {{"/NOSUCH=1"}, 255, "", ""},
        // One dash works like a slash for the switch table, but the generic
        // launcher's own reading wants "/BAT=" first; two dashes and plain
        // words are ignored.
        {{"-BAT=" + ok, "/D=DB2"}, 1, "morvane_imp.log", ""},
        {{"/BAT=" + ok, "--D=Oracle", "word"}, 2, "morvane_imp.log", kNoTarget},
        // A target the import knows, in any case and under each of the
        // converter's spellings, chooses its launcher; one it does not know,
        // or none, runs nothing.
        {{"/BAT=" + one, "/D=DB2"}, 0, "morvane_imp.log", ""},
        {{"/BAT=" + one, "/D=db2"}, 0, "morvane_imp.log", ""},
        {{"/BAT=" + one, "/D=sybaseasa"}, 0, "morvane_imp.log", ""},
        {{"/BAT=" + one, "/D=IBM DB2 for Linux"}, 0, "morvane_imp.log", ""},
        {{"/BAT=" + one, "/D=vfabric postgres (vpostgres)"}, 0, "morvane_imp.log", ""},
        {{"/BAT=" + one, "/D=Amazon Aurora (compatibility with PostgreSQL)"}, 0, "morvane_imp.log",
         "<time>  one_table.sh> CREATE TABLE\r\n"},
        // The generic launcher reads no client, but the scripts announce
        // what they import: a script that announced nothing imported
        // nothing, whatever its exit code.
        {{"/BAT=" + ok, "/D=DB2"},
         1,
         "morvane_imp.log",
         "<time>  import done\r\n<time>  Error: Import script " + ok +
             " ran no object's script (arguments: none): nothing was imported\r\n"},
        {{"/BAT=" + ok, "/D=Greenplum", "/ARG=all"},
         1,
         "morvane_imp.log",
         "<time>  Error: Import script " + ok + " ran no object's script (arguments: all): nothing was imported\r\n"},
        {{"/BAT=" + one, "/D=Google Cloud SQL for PostgreSQL"}, 0, "morvane_imp.log",
         "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + one, "/D=oracle"}, 0, "morvane_imp.log", "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + one, "/D=ORA"}, 0, "morvane_imp.log", "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + one, "/D=postgresql"}, 0, "morvane_imp.log", "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + one, "/D=POSTGRE"}, 0, "morvane_imp.log", "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + one, "/D=mariadb"}, 0, "morvane_imp.log", "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + one, "/D=amazonauroramysql"}, 0, "morvane_imp.log", "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + one, "/D=MSAZURESQL"}, 0, "morvane_imp.log", "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + ok}, 2, "morvane_imp.log", kNoTarget},
        {{"/BAT=" + ok, "/D=NA"}, 2, "morvane_imp.log", Unknown("NA")},
        {{"/BAT=" + ok, "/D="}, 255, "", ""},
        {{"/BAT=" + ok, "/D=Postgres"}, 2, "morvane_imp.log", Unknown("Postgres")},
        {{"/BAT=" + ok, "/D=Maria"}, 2, "morvane_imp.log", Unknown("Maria")},
        {{"/BAT=" + ok, "/D=PostgreSQL 15"}, 2, "morvane_imp.log", Unknown("PostgreSQL 15")},
        // The analysing launcher runs the script and traces what its rules
        // make of each line; a script that runs no object's script
        // imported nothing.
        {{"/BAT=" + one, "/D=Oracle"}, 0, "morvane_imp.log", "<time>  one_table.sh> CREATE TABLE\r\n"},
        {{"/BAT=" + ok, "/D=Oracle"},
         1,
         "morvane_imp.log",
         "<time>  ok.sh> import done\r\n<time> [ERR] Import script> Import script " + ok +
             " ran no object's script (arguments: all): nothing was imported\r\n"},
        // Script path forms: a backslash and a double quote are characters
        // of a Linux file's name, not a separator and a quote to drop. The
        // first names a file of the run's folder (sub/deeper exists, and
        // its trace goes where the script's folder is); the second a folder
        // that does not exist, whose trace cannot be opened: the run fails
        // with 2 and says why (see below).
        {{"/BAT=sub\\deeper\\missing.sh", "/D=MySQL"},
         255,
         "morvane_imp.log",
         "<time> [CRI] Migration launcher> Exception: " + MissingAnalysed("sub\\deeper\\missing.sh") + "\r\n"},
        {{"/BAT=\"" + folder + "/missing.sh\"", "/D=MySQL"}, 2, "", ""},
        {{"/BAT=missing.sh", "/LOG=own.log", "/D=MariaDB"},
         255,
         "own.log",
         "<time> [CRI] Migration launcher> Exception: " + MissingAnalysed("missing.sh") + "\r\n"},
    };
    fs::create_directories(dir / "sub" / "deeper");
    for (const ExitCase& c : cases) {
        std::string label;
        for (const auto& a : c.args)
            label += a + " ";
        for (const char* name : {"morvane_imp.log", "own.log", "sub/deeper/morvane_imp.log"})
            fs::remove(dir / name);
        const auto r = RunLauncher(dir.path(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << label << "\n" << r.out << r.err;
        EXPECT_EQ(MaskTimes(r.out).rfind(kBanner, 0), 0u) << label;
        if (c.traceFile.empty()) {
            EXPECT_FALSE(fs::exists(dir / "morvane_imp.log")) << label;
            continue;
        }
        ASSERT_TRUE(fs::exists(dir / c.traceFile)) << label;
        if ((c.exitCode == 0 || c.exitCode == 1) && !c.trace.empty())
            EXPECT_NE(MaskTimes(readFile(dir / c.traceFile)).find(c.trace), std::string::npos) << label;
        else if (c.exitCode == 0)
            EXPECT_NE(readFile(dir / c.traceFile).find("Import process finished."), std::string::npos) << label;
        else
            EXPECT_EQ(MaskTimes(readFile(dir / c.traceFile)), c.trace) << label;
    }
    EXPECT_FALSE(fs::exists(dir / "sub" / "deeper" / "morvane_imp.log"));

    // A run that ends with 2 because its trace cannot be written says why
    // on the screen, where the trace cannot.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"/BAT=" + ok, "/LOG=/nonexistent-folder/imp.log"},
             {"/BAT=\"" + folder + "/missing.sh\"", "/D=MySQL"},
             {"/BAT=" + folder + "/no\\such \"dir\"/ok.sh", "/D=PostgreSQL"}}) {
        const auto r = RunLauncher(dir.path(), args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("ERROR: "), std::string::npos) << args[0] << "\n" << r.out << r.err;
    }
}

TEST(LauncherCommandLineTest, GenericRunOfAFailingScript)
{
    TempDir dir;
    const auto script = InstallScript("lines.sh", dir.path(), 0755);
    const auto r = RunLauncher(dir.path(), {"/BAT=" + script.string(), "/D=DB2", "/ARG=tables;data"});
    EXPECT_EQ(r.exitCode, 1);
    std::string trace = MaskTimes(readFile(dir / "morvane_imp.log"));
    // A script already over when the runner first looks at it did start:
    // nothing says it failed to, its exit code alone says how it ended.
    EXPECT_EQ(trace,
              "<time>  \n lines.sh arguments: no_echo tables data 2>&1\r\n"
              "<time>  first line\r\n"
              "<time>  after an empty line: 100% done, %s %d %n\r\n"
              "<time>  on standard error\r\n"
              "<time>  mysql --host=127.0.0.1 --user=root --password=******** --port=3306\r\n"
              "<time>  arguments: no_echo tables data 2>&1\r\n"
              "<time>  last line on standard error\r\n"
              "<time>  Import script exit code: 3\r\n"
              "<time>  \nTimestamp: <ctime>\n"
              "Import process failed: the import script ended with exit code 3.\r\n");
    EXPECT_EQ(r.out.find("secret"), std::string::npos);

    // Without execute permission the script cannot start: also 1.
    ::chmod(script.c_str(), 0644);
    const auto denied = RunLauncher(dir.path(), {"/BAT=" + script.string(), "/D=DB2"});
    EXPECT_EQ(denied.exitCode, 1);
    EXPECT_NE(denied.out.find("\nUnhandled error: execve failed: Permission denied\n"), std::string::npos);
    EXPECT_NE(readFile(dir / "morvane_imp.log").find("Import process failed: the import script could not be run."),
              std::string::npos);
}

TEST(LauncherCommandLineTest, AHangingScriptStoppedFromOutside)
{
    TempDir dir;
    const auto script = InstallScript("hang.sh", dir.path(), 0755);
    const std::string pidFile = (dir / "pid").string();
    morvane::testing::ProcessResult r;
    std::thread run([&] { r = RunLauncher(dir.path(), {"/BAT=" + script.string(), "/ARG=" + pidFile, "/D=DB2"}); });
    // The script writes its process id, prints one line and hangs.
    std::string pid;
    for (int i = 0; i < 600 && pid.empty(); ++i) {
        if (fs::exists(pidFile))
            pid = readFile(pidFile);
        if (pid.empty() || pid.back() != '\n')
            pid.clear(), ::usleep(50000);
    }
    ASSERT_FALSE(pid.empty());
    ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
    run.join();
    EXPECT_EQ(r.exitCode, 1);
    const std::string trace = MaskTimes(readFile(dir / "morvane_imp.log"));
    EXPECT_NE(trace.find("<time>  started\r\n<time>  Import script ended by signal 15\r\n"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("Import process failed: the import script ended with exit code 143."), std::string::npos)
        << trace;
}

TEST(LauncherCommandLineTest, GenericReadingOfTheCommandLine)
{
    TempDir dir;
    InstallScript("ok.sh", dir.path(), 0755);
    InstallScript("one_table.sh", dir.path(), 0755);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
        bool usage;
    };
    const std::string missing =
        "The import process was not initiated because the import script (nothing.sh file) is missed.\n"
        "Please re-run the conversion process and wait until it is completed and rerun the import. If the issue "
        "persists, the conversion's log and its report (reports/index.html) name what stopped it.\n";
    const std::string couldNot = "ERROR: Couldn't process command line arguments\n";
    const std::vector<Case> cases = {
        {{"/BAT=one_table.sh"}, 0, "", false},
        {{"/BAT=ok.sh"}, 1, "Error: Import script ok.sh ran no object's script (arguments: none): nothing was imported\n",
         false},
        {{"/BAT=nothing.sh"}, 1, missing, false},
        // The switch table takes each switch once; what it refuses is said
        // on standard error.
        {{"/BAT=ok.sh", "/ARG=a", "/ARG=b"}, 255, "ERROR: ", false},
        // An /ARG= word before /BAT= does not help.
        {{"/ARG=a", "/BAT=ok.sh"}, 1, couldNot, true},
        // /BAT takes the next word for its value: the /D after it is then
        // missing, and nothing runs.
        {{"/BAT"}, 2, "ERROR: ", false},
        {{"/BATCH=ok.sh"}, 255, "ERROR: ", false},
    };
    for (Case c : cases) {
        // The generic launcher's own reading, of a target it serves.
        c.args.push_back("/D=DB2");
        const auto r = RunLauncher(dir.path(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << r.err;
        if (c.err == "ERROR: ")
            EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args[0] << r.err;
        else
            EXPECT_EQ(r.err, c.err) << c.args[0];
        EXPECT_EQ(r.out.find("Usage: ") != std::string::npos, c.usage) << c.args[0];
    }
}

TEST(LauncherCommandLineTest, GenericReaderTakesTheLastArgumentList)
{
    std::string script, args;
    std::vector<std::string> words{"/opt/tool/VQImLA", "/bat=run.sh", "/ARG=a", "/OUT=x", "/arg=b"};
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    EXPECT_EQ(DBLaunch::ProcessCommandLineArgs(static_cast<int>(argv.size()), argv.data(), script, args), 0);
    EXPECT_EQ(script, "run.sh");
    EXPECT_EQ(args, "b");

    ::testing::internal::CaptureStderr();
    words = {"VQImLA", "/BAT="};
    argv = {words[0].data(), words[1].data()};
    EXPECT_EQ(DBLaunch::ProcessCommandLineArgs(2, argv.data(), script, args), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "/BAT argument is empty\n");
}

} // namespace
} // namespace Vqa
