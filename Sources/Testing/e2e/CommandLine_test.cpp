// The converter's command line as a Linux user meets it, through the real
// Morvane and VQImLA against throwaway PostgreSQL 15 and MariaDB servers:
// the import system of the platform, the target port given with
// /TH=host:port (reaching the psql and mariadb lines of the generated
// scripts and a real import), patterns that select nothing, object kinds the
// installed rules do not read, a MySQL-family data source's database as the
// bound of "*.*", and passwords given on the command line.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;
using morvane::testing::kMariaDbOdbc;

struct Step {
    int exitCode = -1;
    std::string output;  // the screen, standard output and error
    std::string log;     // out/morvane.log
    std::string files;   // the names in out/, one a line, sorted
    std::string scripts; // every out/*.sh and *.bat, concatenated
};

// The converter in `folder`, with the folder's own ODBC configuration and
// its output in out/; the arguments are passed as they stand.
Step Convert(const fs::path& folder, const std::vector<std::string>& args)
{
    fs::remove_all(folder / "out");
    fs::create_directories(folder / "out");
    std::vector<std::string> argv = {"env",
                                     "-C",
                                     folder.string(),
                                     "ODBCINI=" + (folder / "odbc.ini").string(),
                                     "ODBCSYSINI=" + folder.string(),
                                     "ASAN_OPTIONS=detect_leaks=0",
                                     MORVANE_BIN_DIR "/Morvane"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("/DIR=" + (folder / "out").string() + "/");
    const morvane::testing::ProcessResult result = morvane::testing::runProcess(argv);
    Step step;
    step.exitCode = result.exitCode;
    step.output = result.out + result.err;
    if (fs::exists(folder / "out" / "morvane.log"))
        step.log = readFile(folder / "out" / "morvane.log");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "out"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        step.files += name + "\n";
        const std::string ext = fs::path(name).extension().string();
        if (ext == ".sh" || ext == ".bat")
            step.scripts += readFile(folder / "out" / name);
    }
    return step;
}

std::string Describe(const Step& step)
{
    return "exit " + std::to_string(step.exitCode) + "\n--- screen:\n" + step.output + "\n--- log:\n" + step.log +
           "\n--- files:\n" + step.files;
}

// A folder with an ODBC data source of the given text and an empty options
// file, as the README's example makes them.
void Prepare(const fs::path& folder, const std::string& dsn, const std::string& section)
{
    fs::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "odbc.ini") << "[" << dsn << "]\n" << section;
    std::ofstream(folder / "morvane.ini");
}

// The source database of the PostgreSQL cases: one table with rows, one
// function and one sequence.
void MakePgSource(PgServer& pg)
{
    pg.query("DROP DATABASE IF EXISTS cl_source");
    pg.query("DROP DATABASE IF EXISTS cl_back");
    pg.query("CREATE DATABASE cl_source");
    pg.query("CREATE DATABASE cl_back");
    pg.query("CREATE TABLE cl_items (id integer PRIMARY KEY, label varchar(20));"
             "INSERT INTO cl_items VALUES (1, 'one'), (2, 'it''s two');"
             "CREATE FUNCTION cl_add(a integer, b integer) RETURNS integer LANGUAGE sql AS 'SELECT a + b';"
             "CREATE SEQUENCE cl_numbers;",
             "cl_source");
}

std::string PgSection(const PgServer& pg)
{
    return std::string("Driver=") + kPsqlOdbc + "\nServername=127.0.0.1\nPort=" + std::to_string(pg.port()) +
           "\nDatabase=cl_source\nUsername=" + pg.user() + "\n";
}

} // namespace

TEST(CommandLine, CasesOfACommandLineAgainstPostgreSql)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    MakePgSource(pg);
    TempDir work;
    const fs::path folder = work / "pg";
    Prepare(folder, "cl_source", PgSection(pg));
    const std::string pgPort = std::to_string(pg.port());
    const std::string myPort = std::to_string(my.port());
    const std::vector<std::string> source = {"/D=cl_source", "/U=postgres"};

    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool succeeds;
        std::vector<std::string> inOutput;     // in the screen or the log
        std::vector<std::string> notInOutput;  // in neither
        std::vector<std::string> inScripts;    // in the generated scripts
        std::vector<std::string> notInScripts;
        std::vector<std::string> files;        // written to out/
        std::vector<std::string> notFiles;
    };
    const std::vector<Case> cases = {
        {"the platform's scripts without /IMPS, the port from /TH",
         {"/T=public.cl_items", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + pgPort, "/TD=cl_back",
          "/TU=postgres"},
         true,
         {"All 1 objects were converted."},
         {"Ini file is empty"},
         {"psql -X -v ON_ERROR_STOP=1 -h 127.0.0.1 -U postgres -p " + pgPort + " -d cl_back"},
         {"127.0.0.1:" + pgPort},
         {"morvane_all.sh", "public_cl_items.sh"},
         {"morvane_all.bat", "public_cl_items.bat"}},
        {"the port of an IPv6 address in brackets",
         {"/T=public.cl_items", "/TARGET=PostgreSQL", "/TVER=15", "/TH=[::1]:" + pgPort, "/TD=cl_back", "/DDL"},
         true,
         {},
         {},
         {" -h ::1 ", " -p " + pgPort + " "},
         {"[::1]"},
         {"morvane_all.sh"},
         {}},
        {"mariadb's line takes host and port apart",
         {"/T=public.cl_items", "/TARGET=MariaDB", "/TH=127.0.0.1:" + myPort, "/TD=cl_copy", "/TU=root"},
         true,
         {},
         {},
         {"--host=127.0.0.1", "--port=" + myPort},
         {"127.0.0.1:" + myPort},
         {"morvane_all.sh"},
         {"morvane_all.bat"}},
        {"batch files only when asked",
         {"/T=public.cl_items", "/TARGET=PostgreSQL", "/TVER=15", "/IMPS=Windows", "/TH=db.example"},
         true,
         {},
         {},
         {"psql.exe", "-h db.example"},
         {},
         {"morvane_all.bat"},
         {"morvane_all.sh"}},
        {"a port that is no port",
         {"/T=public.cl_items", "/TARGET=PostgreSQL", "/TH=127.0.0.1:54x"},
         false,
         {"The target host (/TH) must be host, host:port or [address]:port"},
         {},
         {},
         {},
         {},
         {"morvane_all.sh"}},
        {"a pattern that matches nothing",
         {"/T=public.no_such_%", "/TARGET=PostgreSQL", "/TVER=15"},
         false,
         {"No object matches the selection (table 'public.no_such_%'); nothing was converted."},
         {"No objects were converted.", "All 0 objects"},
         {},
         {},
         {},
         {"morvane_all.sh"}},
        {"a kind the installed rules do not read",
         {"/FN=public.cl_add", "/TARGET=MySQL"},
         false,
         {"not covered by the installed rule sets: function ", "cl_add"},
         {"Try to comment/modify", "statement(s) of the script need manual work"},
         {},
         {},
         {},
         {}},
        {"a password on the command line",
         {"/P=Cmd-Line-Pw", "/T=public.cl_items", "/TARGET=PostgreSQL", "/TVER=15", "/DDL"},
         true,
         {"Warning! A password on the command line (/P, /TP) can be seen by other users while the program starts; "
          "give it in the environment variable MORVANE_SOURCE_PASSWORD or MORVANE_TARGET_PASSWORD instead."},
         {"Cmd-Line-Pw"},
         {},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = source;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Step step = Convert(folder, args);
        EXPECT_EQ(step.exitCode == 0, c.succeeds) << Describe(step);
        const std::string said = step.output + step.log;
        for (const std::string& text : c.inOutput)
            EXPECT_NE(said.find(text), std::string::npos) << text << "\n" << Describe(step);
        for (const std::string& text : c.notInOutput)
            EXPECT_EQ(said.find(text), std::string::npos) << text << "\n" << Describe(step);
        for (const std::string& text : c.inScripts)
            EXPECT_NE(step.scripts.find(text), std::string::npos) << text << "\n" << step.scripts;
        for (const std::string& text : c.notInScripts)
            EXPECT_EQ(step.scripts.find(text), std::string::npos) << text << "\n" << step.scripts;
        for (const std::string& name : c.files)
            EXPECT_NE(step.files.find(name + "\n"), std::string::npos) << name << "\n" << step.files;
        for (const std::string& name : c.notFiles)
            EXPECT_EQ(step.files.find(name + "\n"), std::string::npos) << name << "\n" << step.files;
        // The warning about a password comes once, not per password.
        const std::size_t warning = said.find("Warning! A password on the command line");
        if (warning != std::string::npos)
            EXPECT_EQ(step.output.find("Warning! A password on the command line",
                                       step.output.find("Warning! A password on the command line") + 1),
                      std::string::npos);
    }

    // The first case again, imported by the launcher: the rows arrive on the
    // server's own port, which no environment variable names.
    std::vector<std::string> args = source;
    args.insert(args.end(), {"/T=public.cl_items", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + pgPort,
                             "/TD=cl_back", "/TU=postgres"});
    ASSERT_EQ(Convert(folder, args).exitCode, 0);
    const morvane::testing::ProcessResult import = morvane::testing::runProcess(
        {"env", "-C", (folder / "out").string(), "-u", "PGPORT", "-u", "PGHOST", "ASAN_OPTIONS=detect_leaks=0",
         MORVANE_BIN_DIR "/VQImLA", "/BAT=" + (folder / "out" / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(import.exitCode, 0) << import.out << import.err;
    EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || label, ',' ORDER BY id) FROM cl_items", "cl_back"),
              "1:one,2:it's two");

    // A statement that fails stops its file: the script's exit code line
    // and the launcher say so.
    pg.query("DROP TABLE cl_items", "cl_back");
    std::ofstream(folder / "out" / "public_cl_items_tab.sql", std::ios::app) << "\nSELECT no_such_column FROM cl_items;\n";
    const morvane::testing::ProcessResult failed = morvane::testing::runProcess(
        {"env", "-C", (folder / "out").string(), "-u", "PGPORT", "-u", "PGHOST", "ASAN_OPTIONS=detect_leaks=0",
         MORVANE_BIN_DIR "/VQImLA", "/BAT=" + (folder / "out" / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_NE(failed.exitCode, 0) << failed.out << failed.err;
    // psql's own exit code for a failed statement under ON_ERROR_STOP is 3,
    // and the launcher names it with the table.
    const std::string echoed = failed.out + failed.err;
    EXPECT_NE(echoed.find("public_cl_items> Unhandled exception (psql exited with error code 3)"), std::string::npos)
        << echoed;
}

TEST(CommandLine, AMariaDbDataSourceBoundsTheWildcardToItsDatabase)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS cl_a; DROP DATABASE IF EXISTS cl_b; CREATE DATABASE cl_a; CREATE DATABASE cl_b;"
             "CREATE TABLE cl_a.in_a (id int PRIMARY KEY); CREATE TABLE cl_b.in_b (id int PRIMARY KEY);");
    TempDir work;
    const fs::path folder = work / "my";
    Prepare(folder, "cl_a",
            std::string("Driver=") + kMariaDbOdbc + "\nSOCKET=" + my.socketPath() + "\nDATABASE=cl_a\nUSER=root\n");
    const std::vector<std::string> common = {"/D=cl_a", "/TARGET=PostgreSQL", "/TVER=15", "/DDL"};
    struct Case {
        const char* pattern;
        std::vector<std::string> written;
        std::vector<std::string> notWritten;
    };
    const std::vector<Case> cases = {
        {"/T=*.*", {"cl_a_in_a_tab.sql"}, {"cl_b_in_b_tab.sql"}},
        // Another database of the server, when named.
        {"/T=cl_b.*", {"cl_b_in_b_tab.sql"}, {"cl_a_in_a_tab.sql"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = common;
        args.push_back(c.pattern);
        const Step step = Convert(folder, args);
        EXPECT_EQ(step.exitCode, 0) << c.pattern << "\n" << Describe(step);
        for (const std::string& name : c.written)
            EXPECT_NE(step.files.find(name + "\n"), std::string::npos) << c.pattern << " " << name << "\n" << step.files;
        for (const std::string& name : c.notWritten)
            EXPECT_EQ(step.files.find(name + "\n"), std::string::npos) << c.pattern << " " << name << "\n" << step.files;
    }
}

namespace {

// A converter started with its query file a FIFO nobody writes yet: the
// settings open that file after the command line was read and overwritten,
// so the program is held there, past its start.
struct HeldConverter {
    pid_t pid = -1;
    std::string cmdline;  // as /proc showed it once the program was held
};

// Starts the converter in `folder` with the password switches given, its
// query file `fifo`. With `blockTerm` it inherits SIGTERM blocked, as from a
// launcher thread that waits for its signals. The child calls only
// async-signal-safe functions between fork and exec (the test program has
// threads: a lock held by one of them at the fork would never be released
// in the child), so its environment is made before the fork.
HeldConverter StartHeldConverter(const fs::path& folder, const fs::path& fifo,
                                 const std::vector<std::string>& passwords, bool blockTerm)
{
    const std::string program = MORVANE_BIN_DIR "/Morvane";
    std::vector<std::string> args = {program, "/SOURCE=PostgreSQL"};
    args.insert(args.end(), passwords.begin(), passwords.end());
    args.push_back("/SF=" + fifo.string());
    args.push_back("/DIR=out");
    std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string dir = folder.string();

    HeldConverter held;
    held.pid = ::fork();
    if (held.pid < 0)
        return held;
    if (held.pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // What the harness left blocked or ignored is not the converter's
        // start: only the case under test changes it.
        sigset_t mask;
        ::sigemptyset(&mask);
        if (blockTerm)
            ::sigaddset(&mask, SIGTERM);
        ::sigprocmask(SIG_SETMASK, &mask, nullptr);
        ::signal(SIGTERM, SIG_DFL);
        if (::chdir(dir.c_str()) != 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    // Held once it waits on the FIFO (the kernel's wait for a partner), or,
    // where /proc hides the wait, once its command line shows the switch
    // names with their values overwritten.
    const std::string proc = "/proc/" + std::to_string(held.pid);
    for (int i = 0; i < 600; ++i) {
        std::string wchan;
        try {
            held.cmdline = readFile(proc + "/cmdline");
            wchan = readFile(proc + "/wchan");
        } catch (const std::exception&) {
            break;  // the program is gone: the callers' checks say so
        }
        if (wchan == "wait_for_partner")
            break;
        if ((wchan.empty() || wchan == "0") && held.cmdline.find("/P=xxx") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return held;
}

// Waits at most a minute for `pid` to end, calling `nudge` between looks;
// a program still there then is killed and reaped, and nullopt says so.
std::optional<int> EndOf(pid_t pid, const std::function<void()>& nudge)
{
    int status = 0;
    for (int i = 0; i < 3000; ++i) {
        nudge();
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

} // namespace

TEST(CommandLine, APasswordLeavesTheProcessListOnceTheProgramStarted)
{
    TempDir work;
    const fs::path fifo = work / "held.sql";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string secret = "Pw-" + std::to_string(::getpid()) + "-argv";
    const HeldConverter held =
        StartHeldConverter(work.path(), fifo, {"/P=" + secret, "/TP=" + secret + " /tail"}, false);
    ASSERT_GT(held.pid, 0);
    // By the time it waits on the FIFO its own argument vector shows the
    // switch names with the values overwritten.
    EXPECT_NE(held.cmdline.find(std::string("/P=") + std::string(secret.size(), 'x')), std::string::npos)
        << held.cmdline;
    EXPECT_NE(held.cmdline.find(std::string("/TP=") + std::string(secret.size() + 6, 'x')), std::string::npos)
        << held.cmdline;
    EXPECT_EQ(held.cmdline.find(secret), std::string::npos) << held.cmdline;
    // Let it go on: an empty query file ends the wait. A program not yet at
    // its open has no reader there, and a writer's open without a reader
    // fails at once (ENXIO): the writer's open and close are repeated until
    // the program has ended.
    const std::optional<int> status = EndOf(held.pid, [&] {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    });
    ASSERT_TRUE(status) << "the converter did not end within a minute of its query file's writer";
    EXPECT_TRUE(WIFEXITED(*status)) << *status;
}

TEST(CommandLine, AConverterHeldAtItsQueryFileEndsOnSigterm)
{
    // However it was started, a converter waiting for its query file's
    // writer ends when it is asked to: a SIGTERM inherited blocked (from a
    // launcher thread that waits for its signals) would otherwise leave it
    // waiting for ever, to be ended only by SIGKILL.
    for (const bool blockTerm : {false, true}) {
        SCOPED_TRACE(blockTerm ? "SIGTERM inherited blocked" : "SIGTERM as the harness left it");
        TempDir work;
        const fs::path fifo = work / "held.sql";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const HeldConverter held = StartHeldConverter(work.path(), fifo, {"/P=secret"}, blockTerm);
        ASSERT_GT(held.pid, 0);
        // It overwrites its password before it opens the FIFO: wait, bounded,
        // until it waits there for a writer.
        const std::string wchan = "/proc/" + std::to_string(held.pid) + "/wchan";
        for (int i = 0; i < 600 && readFile(wchan) != "wait_for_partner"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(readFile(wchan), "wait_for_partner");
        const std::optional<int> status = EndOf(held.pid, [&] { ::kill(held.pid, SIGTERM); });
        ASSERT_TRUE(status) << "the converter did not end within a minute of SIGTERM";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
        // Nothing was let through: the query file was never written.
        EXPECT_FALSE(fs::exists(work / "out" / "morvane_all.sh"));
    }
}
