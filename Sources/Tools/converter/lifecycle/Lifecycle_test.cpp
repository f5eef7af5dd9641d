// The converter as its users start it: the banner, the usage text and the
// exit codes of the program itself, run in a folder of its own.
#include "driver/Morvane.h"

#include "support/DbServers.h"
#include "support/OdbcTestSources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Golden() { return ReadFile(fs::path(MORVANE_FIXTURES_DIR) / ".." / "lifecycle" / "fixtures" / "usage.golden"); }

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string log;
    std::string outLog;
    std::string outTrace;
    std::string outFiles;  // the names in the folder out/, sorted, blank-separated
};

// Runs the program with an empty standard input in a fresh folder.
ProgramRun RunMorvane(const std::string& name, const std::string& args, bool withIni = false)
{
    const fs::path folder = fs::temp_directory_path() / ("morvane_lifecycle_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (withIni) {
        std::ofstream(folder / "morvane.ini") << "";
        std::ofstream(folder / "a.sql") << "create table t(a int);\n";
    }
    const std::string command = "cd '" + folder.string() + "' && '" + std::string(MORVANE_BIN_DIR) +
                                "/Morvane' " + args + " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(folder / "out.txt");
    run.log = ReadFile(folder / "morvane.log");
    run.outLog = ReadFile(folder / "out" / "morvane.log");
    run.outTrace = ReadFile(folder / "out" / "morvane.trc");
    std::set<std::string> names;
    if (fs::is_directory(folder / "out"))
        for (const auto& entry : fs::directory_iterator(folder / "out"))
            names.insert(entry.path().filename().string());
    for (const auto& name : names)
        run.outFiles += (run.outFiles.empty() ? "" : " ") + name;
    fs::remove_all(folder);
    return run;
}

const std::string kBanner =
    "\nMorvane 10.48 Build 7876 Revision 0 64bit - Database and Application Migration Software.\n\n";

} // namespace

TEST(LifecycleTest, BannerText)
{
    Morvane driver(0, nullptr);
    EXPECT_EQ(std::string(driver.GetCopyrightMessage().c_str()) + "\n", kBanner);
}

TEST(LifecycleTest, UsageTextListsWhatThisBuildDoes)
{
    const std::string usage = Morvane::UsageText("Morvane");
    EXPECT_EQ(usage, Golden());
    // The program as started, in the synopsis and the example.
    const std::string started = Morvane::UsageText("./bin/Morvane");
    EXPECT_NE(started.find("Usage: ./bin/Morvane /D=DataSourceName"), std::string::npos);
    EXPECT_NE(started.find("... ./bin/Morvane /D=dsn"), std::string::npos);
    EXPECT_EQ(usage.find("Morvane.exe"), std::string::npos);
    EXPECT_EQ(Morvane::UsageText(nullptr), usage);
    // Every switch of the option list has its line, the target kinds that
    // work theirs, each once.
    for (const char* line :
         {"\t/D      - Data source name (ODBC alias)\n", "\t/O      - Convert all objects according to template\n",
          "\t/SOURCE_DB - Type of source database in application:\n", "\t\t   MariaDB - MariaDB database\n",
          "\t\t   SQLite - SQLite database (as a source)\n", "\t\t   PostgreSQL - PostgreSQL database\n",
          "\t/IMPS   - Import system (default Unix)\n", "[/TH=TargetHost[:Port]]", "[/OTN=OutTableName]",
          "[/O=Template]", "[/RPT=ReportFile][/LOG=LogFile]", "MORVANE_SOURCE_PASSWORD", "MORVANE_TARGET_PASSWORD",
          "\t\t   EnterpriseDB - EnterpriseDB Postgres Plus database\n"}) {
        const std::size_t at = usage.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos && std::string(line).rfind("MORVANE_", 0) != 0)
            EXPECT_EQ(usage.find(line, at + 1), std::string::npos) << line;
    }
    EXPECT_EQ(usage.find("Press any key"), std::string::npos);
}

TEST(LifecycleTest, TraceFileNames)
{
    const struct {
        const char* log;
        const char* trace;
    } cases[] = {
        {"morvane.log", "morvane.trc"},
        {"run.log", "run.trc"},
        {"run", "run.trc"},
        {"a.log.log", "a.trc.trc"},
        {"logs.txt", "logs.txt.trc"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Morvane::TraceFileNameOf(c.log).c_str(), c.trace) << c.log;
}

TEST(LifecycleTest, UsageExitCodes)
{
    // Asked for, the usage text is a success; a start with nothing to do is
    // not. No key is awaited: the runs' standard input is /dev/null, and a
    // wait would still end there, so the text must end the output.
    const std::string usage = Morvane::UsageText(MORVANE_BIN_DIR "/Morvane");
    const struct {
        const char* name;
        const char* args;
        int exitCode;
    } cases[] = {
        {"noargs", "", 255},
        {"help", "/HELP", 0},
        {"question", "'/?'", 0},
        {"helplower", "/help", 0},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunMorvane(c.name, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.out, kBanner + usage + "\n") << c.name;
    }
}

TEST(LifecycleTest, UnknownSwitchEnds255WithTheParserMessageInTheLog)
{
    const ProgramRun run = RunMorvane("unknown", "/BOGUS");
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.out.rfind(kBanner, 0), 0u);
    EXPECT_NE(run.log.find("Parameter /BOGUS is unknown."), std::string::npos) << run.log;
}

TEST(LifecycleTest, TraceAndLogNamesGoToTheExportFolder)
{
    // No options file: the settings fail after the log has been opened.
    const ProgramRun run = RunMorvane("trace", "/D=FIXED /TRACE /LOG=run.log /DIR=out");
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.outFiles, "run.log run.trc");
}

TEST(LifecycleTest, OfflineRunCopiesSettingsIntoTheSession)
{
    const ProgramRun run =
        RunMorvane("offline", "/D=FIXED /SOURCE=Oracle /TARGET=PostgreSQL /F=a.sql /DIR=out /TRACE", true);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.outLog.find("\nTarget version: unknown"), std::string::npos) << run.outLog;
    EXPECT_NE(run.outTrace.find("\nINFO: Option CONVERT_DATABASE_TO_SCHEMA = "), std::string::npos);
    EXPECT_NE(run.outTrace.find("\nINFO: Option EMPTY_SCHEMA = "), std::string::npos);
}

TEST(LifecycleTest, EventPortThatIsNoNumberFallsBackToProgressLines)
{
    const ProgramRun run = RunMorvane(
        "eventport", "/D=FIXED /SOURCE=Oracle /TARGET=PostgreSQL /F=a.sql /DIR=out /TRACE /SHOWPROGRESS /EVENTPORT=abc",
        true);
    EXPECT_NE(run.outTrace.find("\nFailed to bind to givent port.\nstoul"), std::string::npos) << run.outTrace;
    EXPECT_NE(run.out.find("Progress: "), std::string::npos);
}

namespace {

// A run through to its end, from a folder with an options file whose root
// folder is src/, which holds the given files. Leak detection stays on for
// the program in a sanitizer build: a run that sets up the converter must
// free the session and the target info it bound, and a leak shows as an
// exit status of 1 with the sanitizer's report on the screen.
ProgramRun RunToTheEnd(const std::string& name, const std::string& args,
                       const std::vector<std::pair<std::string, std::string>>& files,
                       const std::vector<std::string>& folders = {})
{
    const fs::path folder = fs::temp_directory_path() / ("morvane_lifecycle_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder / "src");
    for (const auto& [file, text] : files)
        std::ofstream(folder / "src" / file) << text;
    for (const auto& made : folders)
        fs::create_directories(folder / made);
    std::ofstream(folder / "morvane.ini") << "[common]\ndsn=" << (folder / "src").string() << "/\n";
    const std::string command = "cd '" + folder.string() + "' && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 '" +
                                std::string(MORVANE_BIN_DIR) + "/Morvane' /D=FIXED /SOURCE=PostgreSQL /TARGET=MySQL " +
                                "'/F=" + (folder / "src").string() + "/*' /DIR=out " + args +
                                " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(folder / "out.txt") + ReadFile(folder / "err.txt");
    run.outLog = ReadFile(folder / "out" / "morvane.log");
    run.outTrace = ReadFile(folder / "out" / "morvane.trc");
    fs::remove_all(folder);
    return run;
}

} // namespace

TEST(LifecycleTest, OfflineRunGoesThroughEveryStepToItsEnd)
{
    const ProgramRun run =
        RunToTheEnd("end", "/TRACE /PROFILE", {{"a.sql", "create table t(a int primary key, b varchar(10));\n"}});
    // 255 only when a list read failed on the way, after the run went on to
    // its end; never the exception's 1.
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 255) << run.exitCode << run.out;
    if (run.outLog.find("Reading file list...Failed") != std::string::npos)
        EXPECT_EQ(run.exitCode, 255);
    EXPECT_EQ(run.out.find("AddressSanitizer"), std::string::npos) << run.out;
    for (const char* step : {"\nConnectionManager is created.", "\nCreateDataExporterManager is created.\n",
                             "\nCreateTableExporter is created.\n", "Profiling: MakeALL"})
        EXPECT_NE(run.outTrace.find(step), std::string::npos) << step;
    // An offline source: no disconnect line and no final report.
    EXPECT_EQ(run.outLog.find("Disconnected from"), std::string::npos);
    EXPECT_NE(run.outLog.find("\nTimestamp: "), std::string::npos);
    EXPECT_NE(run.outLog.find("Elapsed time: "), std::string::npos) << run.outLog;
    // No /SHOWPROGRESS: no progress lines on the screen.
    EXPECT_EQ(run.out.find("Progress: "), std::string::npos) << run.out;
}

TEST(LifecycleTest, AnExceptionFromAStepEndsTheRunWithExit1AndItsMessage)
{
    // The copy of the stylesheet file meets a folder of its name.
    const ProgramRun run = RunToTheEnd("throw", "", {{"a.sql", "create table t(a int);\n"}, {"style.css", "p {}\n"}},
                                       {"out/style.css"});
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.outLog.find("Std exception: filesystem error: cannot copy file"), std::string::npos) << run.outLog;
    EXPECT_NE(run.outLog.find("src/style.css]"), std::string::npos);
    EXPECT_EQ(run.out.find("AddressSanitizer"), std::string::npos) << run.out;
}

TEST(LifecycleTest, ErrorListFileThatCannotBeCreatedEndsTheRun)
{
    const ProgramRun made = RunToTheEnd("errfile", "/ERRFILE=out/errors.txt", {{"a.sql", "create table t(a int);\n"}});
    EXPECT_TRUE(made.exitCode == 0 || made.exitCode == 255) << made.out;
    EXPECT_NE(made.outLog.find("Elapsed time: "), std::string::npos);
    const ProgramRun failed =
        RunToTheEnd("errfile2", "/ERRFILE=out/no/such/folder/errors.txt", {{"a.sql", "create table t(a int);\n"}});
    EXPECT_EQ(failed.exitCode, 255);
    EXPECT_NE(failed.outLog.find("Creating Error list file"), std::string::npos) << failed.outLog;
    EXPECT_EQ(failed.outLog.find("Elapsed time: "), std::string::npos);
}

TEST(LifecycleTest, PostgresSourceRunWritesTableDdlAndTheGeneralImportScript)
{
    auto& server = morvane::testing::PgServer::instance();
    server.query("drop table if exists h38_run_orders; "
                 "create table h38_run_orders(id int primary key, note varchar(20)); "
                 "insert into h38_run_orders values (1, 'first'), (2, 'o''brien');");
    const std::string dsn = VQDBTesting::OdbcTestSources::instance().Postgres();
    const fs::path folder = fs::temp_directory_path() / ("morvane_lifecycle_" + std::to_string(getpid()) + "_pg");
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "morvane.ini") << "";
    // The data source file of the test process is inherited through ODBCINI.
    const std::string command = "cd '" + folder.string() + "' && ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 '" +
                                std::string(MORVANE_BIN_DIR) + "/Morvane' '/D=" + dsn +
                                "' /U=postgres /SOURCE=PostgreSQL /TARGET=MySQL /T=public.h38_run_orders /DIR=out" +
                                " </dev/null >out.txt 2>&1";
    const int status = std::system(command.c_str());
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string log = ReadFile(folder / "out" / "morvane.log");
    std::string files;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "out"))
        files += fs::relative(entry.path(), folder / "out").string() + "\n";
    EXPECT_EQ(exitCode, 0) << log << ReadFile(folder / "out.txt");
    EXPECT_NE(log.find("Disconnected from " + dsn + "."), std::string::npos) << log;
    EXPECT_NE(log.find("Elapsed time: "), std::string::npos);
    // The table's script, its data file with the values as they were, and
    // the general import script that calls them.
    EXPECT_NE(files.find("public_h38_run_orders_tab.sql\n"), std::string::npos) << files;
    // The import system of this platform without /IMPS: shell scripts, rows
    // ending with LF, no batch file.
    EXPECT_EQ(ReadFile(folder / "out" / "public_h38_run_orders.txt"), "1\tfirst\n2\to'brien\n");
    EXPECT_NE(ReadFile(folder / "out" / "morvane_all.sh").find("Importing database objects to MySQL"),
              std::string::npos) << files;
    EXPECT_EQ(files.find(".bat"), std::string::npos) << files;
    EXPECT_NE(log.find("General shell script (morvane_all.sh) successfully created."), std::string::npos) << log;
    // The summaries after the disconnect line, then the final report.
    const std::size_t disconnected = log.find("Disconnected from");
    const std::size_t tables = log.find("Tables: 1, converted 1, failed 0");
    EXPECT_NE(tables, std::string::npos);
    EXPECT_LT(disconnected, tables);
    EXPECT_NE(log.find("All 1 objects were converted.", tables), std::string::npos);
    server.query("drop table if exists h38_run_orders;");
    fs::remove_all(folder);
}

TEST(LifecycleTest, ProgressEventsReachAListenerOnTheEventPort)
{
    const fs::path folder = fs::temp_directory_path() / ("morvane_lifecycle_" + std::to_string(getpid()) + "_events");
    fs::remove_all(folder);
    fs::create_directories(folder / "src");
    std::ofstream(folder / "src" / "a.sql") << "create table t(a int);\n";
    std::ofstream(folder / "morvane.ini") << "[common]\ndsn=" << (folder / "src").string() << "/\n";
    const std::string listener = "python3 '" + (fs::path(MORVANE_FIXTURES_DIR) / ".." / "lifecycle" / "fixtures" /
                                                "event_listener.py").string() +
                                 "' '" + (folder / "port").string() + "' '" + (folder / "events").string() + "'";
    const std::string command =
        "cd '" + folder.string() + "' && (" + listener + " & echo $! > listener.pid) && " +
        "for i in $(seq 100); do [ -f port ] && break; sleep 0.1; done && " +
        "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 '" + std::string(MORVANE_BIN_DIR) +
        "/Morvane' /D=FIXED /SOURCE=PostgreSQL /TARGET=MySQL '/F=" + (folder / "src").string() +
        "/*' /DIR=out /SHOWPROGRESS /EVENTPORT=$(cat port) </dev/null >out.txt 2>&1; " +
        "while kill -0 $(cat listener.pid) 2>/dev/null; do sleep 0.2; done";
    ASSERT_EQ(std::system(command.c_str()) >= 0, true);
    std::istringstream events(ReadFile(folder / "events"));
    std::string line;
    std::vector<double> progress;
    bool statusAfterProgress = false;
    while (std::getline(events, line)) {
        const std::string type = line.substr(0, line.find('\t'));
        if (type == "progress")
            progress.push_back(std::stod(line.substr(line.find('\t') + 1)));
        else if (type == "reading_db_struct_status" && !progress.empty())
            statusAfterProgress = true;
    }
    ASSERT_GE(progress.size(), 2u) << ReadFile(folder / "events") << ReadFile(folder / "out.txt");
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i], progress[i - 1]) << i;
    EXPECT_GT(progress.back(), progress.front());
    EXPECT_TRUE(statusAfterProgress) << ReadFile(folder / "events");
    // Events instead of progress lines on the screen.
    EXPECT_EQ(ReadFile(folder / "out.txt").find("Progress: "), std::string::npos);
    fs::remove_all(folder);
}
