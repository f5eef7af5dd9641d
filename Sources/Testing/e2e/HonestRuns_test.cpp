// Runs that go wrong part-way, as users meet them, with the programs they
// run. The source is a PostgreSQL 15 database read by bin/Morvane through
// psqlODBC with a cursor (UseDeclareFetch), so rows reach the data file
// while the table is still being read. One table's row policy calls a
// function at one row: it either cuts the reading connection with
// pg_terminate_backend (the table fails half-way), raises an error of its
// own, or holds the query (the test then kills the converter, as a user
// stops a run). bin/VQImLA must
// import what a finished run made, and refuse a general script that no
// finished run backs with its run marker. The stop rule of tables read
// side by side is held for a MariaDB source too, read through MariaDB
// Connector/ODBC, whose table reads the test holds with a lock and cuts
// with KILL.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using morvane::testing::ConverterRun;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;

// Three tables in the order the run takes them; the middle one is cut at
// its 10000th row. The reading role is subject to the policy (the owner
// would not be).
void MakeSource(PgServer& pg)
{
    static bool made = false;
    if (made)
        return;
    made = true;
    pg.query("CREATE DATABASE hr_source");
    pg.query(R"SQL(
create table a1(id int primary key, v text);
insert into a1 select g, 'first ' || g from generate_series(1, 10) g;
create table b2big(id int primary key, v text);
insert into b2big select g, repeat('w', 50) || g from generate_series(1, 20000) g;
create table c3(id int primary key, v text);
insert into c3 select g, 'third ' || g from generate_series(1, 10) g;
create schema ctl;
create table ctl.cut_control(mode text);
insert into ctl.cut_control values ('none');
create function cut_at(id int) returns boolean language plpgsql security definer as $$
declare m text;
begin
  if id = 10000 then
    select mode into m from ctl.cut_control;
    if m = 'cut' then
      perform pg_terminate_backend(pg_backend_pid());
      perform pg_sleep(5);
    elsif m = 'hold' then
      perform pg_sleep(600);
    elsif m = 'refuse' then
      raise exception 'row % is refused by the policy', id;
    end if;
  end if;
  return true;
end $$;
alter table b2big enable row level security;
create policy cut on b2big for select using (cut_at(id));
create role hr_reader login;
grant usage on schema public to hr_reader;
grant select on a1, b2big, c3 to hr_reader;
)SQL",
             "hr_source");
}

void SetCut(PgServer& pg, const std::string& mode)
{
    pg.query("update ctl.cut_control set mode = '" + mode + "'", "hr_source");
}

// Waits until the run's read waits on the held row and `ready` holds, then
// stops the run with SIGTERM, ends the held read's session and lets the
// rows go; whether the row was reached, and how the run ended.
struct Stopped {
    bool held = false;
    int status = 0;
};
Stopped StopAtTheHeldRow(PgServer& pg, pid_t pid, const std::function<bool()>& ready = [] { return true; })
{
    Stopped stopped;
    for (int i = 0; i < 600 && !(stopped.held && ready()); ++i) {
        stopped.held = pg.query("select count(*) from pg_stat_activity where usename = 'hr_reader' and wait_event = "
                                "'PgSleep'") != "0";
        if (!(stopped.held && ready()))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ::kill(pid, SIGTERM);
    stopped.status = morvane::testing::WaitFor(pid);
    pg.query("select pg_terminate_backend(pid) from pg_stat_activity where usename = 'hr_reader'");
    SetCut(pg, "none");
    return stopped;
}

// The run folder: its own ODBC sources, an options file with the target's
// port, and out/ for the converter.
void MakeFolder(const TempDir& folder, const PgServer& pg, bool odbcRoad = false, bool serial = false,
                const std::string& partSize = "")
{
    morvane::testing::MakeRunFolder(folder.path(),
                                    "[hr_source]\nDriver=" + std::string(kPsqlOdbc) + "\nServername=127.0.0.1\nPort=" +
                                        std::to_string(pg.port()) +
                                        "\nDatabase=hr_source\nUsername=hr_reader\nUseDeclareFetch=1\nFetch=100\n",
                                    "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n[DATA]\n" +
                                        (odbcRoad ? "USE_POSTGRESQL_COPY_EXPORT=No\n" : "") +
                                        (serial ? "USE_MULTIPROCESS_EXPORT=No\n" : "") +
                                        (partSize.empty() ? "" : "DATAFILE_PART_SIZE=" + partSize + "\n"));
}

// The converter's arguments for the source hr_source read as hr_reader.
std::vector<std::string> ConverterArgs(const TempDir& folder, const PgServer& pg, bool nonStop)
{
    std::vector<std::string> args = {"/D=hr_source",  "/U=hr_reader", "/T=public.*",
                                     "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1",
                                     "/TD=hr_target",  "/TU=" + pg.user(), "/IMPS=Unix",
                                     "/DIR=" + (folder / "out").string() + "/"};
    if (nonStop)
        args.push_back("/NSTOP");
    return args;
}

const std::vector<std::string> kUnusedPasswords = {"MORVANE_SOURCE_PASSWORD=unused",
                                                   "MORVANE_TARGET_PASSWORD=unused"};

ConverterRun Convert(const TempDir& folder, const PgServer& pg, bool nonStop)
{
    return morvane::testing::ConvertIn(folder.path(), folder / "out", ConverterArgs(folder, pg, nonStop), kUnusedPasswords);
}

morvane::testing::ProcessResult Import(const TempDir& folder)
{
    const fs::path out = folder / "out";
    return morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL"});
}

void FreshTarget(PgServer& pg) { pg.freshDatabase("hr_target"); }

} // namespace

// A table cut half-way fails alone: with /NSTOP the run goes on, leaves no
// file of the failed table that a script names, and writes the general
// script of the tables that converted; without it the table walk stops and
// the tables after the failed one are named as not processed. What a run
// made is imported by the launcher: the good tables arrive, the cut one
// does not arrive in part.
// The conversion error of a report entry's text ("conversion_error":"..."),
// its JSON escapes left as they are.
static std::string ConversionError(const std::string& entry)
{
    const std::string key = "\"conversion_error\":\"";
    const std::size_t at = entry.find(key);
    if (at == std::string::npos)
        return {};
    std::size_t end = at + key.size();
    while (end < entry.size() && entry[end] != '"')
        end += entry[end] == '\\' ? 2 : 1;
    return entry.substr(at + key.size(), end - at - key.size());
}

TEST(HonestRuns, ATableCutHalfWayFailsAloneAndNothingOfItIsImported)
{
    PgServer& pg = PgServer::instance();
    MakeSource(pg);
    SetCut(pg, "cut");
    struct Case {
        bool nonStop;
        const char* totals;     // the tables' summary line
        const char* notProcessed;  // named in the log, or ""
        bool odbcRoad;          // the rows are read through ODBC, not COPY
        bool thirdArrives;      // the table after the cut converts and loads
    };
    // The tables one after another on the session's connection (the tables
    // read side by side, each on a connection of its own, are the next
    // test's). Over ODBC the cut connection is the one the export reads
    // through: the table after the cut fails as well with /NSTOP, and is not
    // reached without. Over COPY the cut connection is the copy's: the next
    // table is read through ODBC and arrives.
    const Case cases[] = {
        {true, "Tables: 3, converted 1, failed 2, skipped 0", "", true, false},
        {false, "Tables: 3, converted 1, failed 1, skipped 1", "(1 table: public.c3)", true, false},
        {true, "Tables: 3, converted 2, failed 1, skipped 0", "", false, true},
        {false, "Tables: 3, converted 1, failed 1, skipped 1", "(1 table: public.c3)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nonStop ? "/NSTOP" : "without /NSTOP") + (c.odbcRoad ? ", ODBC" : ", COPY"));
        TempDir folder;
        MakeFolder(folder, pg, c.odbcRoad, true);
        const ConverterRun run = Convert(folder, pg, c.nonStop);
        const fs::path out = folder / "out";
        // Failed objects: the run says so in its exit status.
        EXPECT_NE(run.exitCode, 0) << Describe(run);
        EXPECT_NE(run.log.find(c.totals), std::string::npos) << Describe(run);
        if (*c.notProcessed)
            EXPECT_NE(run.log.find(c.notProcessed), std::string::npos) << Describe(run);
        for (const char* gone : {"public_b2big.txt", "public_b2big.ldi", "public_b2big.sh"})
            EXPECT_FALSE(fs::exists(out / gone)) << gone << "\n" << Describe(run);
        for (const char* third : {"public_c3.txt", "public_c3.sh"})
            EXPECT_EQ(fs::exists(out / third), c.thirdArrives) << third << "\n" << Describe(run);
        for (const char* kept : {"public_a1.txt", "public_a1.sh", "morvane_run.marker"})
            EXPECT_TRUE(fs::exists(out / kept)) << kept << "\n" << Describe(run);
        ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << Describe(run);
        const std::string general = readFile(out / "morvane_all.sh");
        EXPECT_NE(general.find("public_a1.sh"), std::string::npos) << general;
        EXPECT_EQ(general.find("public_b2big"), std::string::npos) << general;
        EXPECT_NE(readFile(out / "morvane_run.marker").find(" public_a1.txt\n"), std::string::npos);
        // The report page names the source and counts the failed table's error.
        const std::string data = readFile(out / "reports" / "data.js");
        EXPECT_NE(data.find("\"source\":\"PostgreSQL"), std::string::npos) << data;
        const std::size_t cut = data.find("\"object_name\":\"public.b2big\"");
        ASSERT_NE(cut, std::string::npos) << data;
        EXPECT_NE(data.substr(cut, data.find('}', cut) - cut).find("\"errors_count\":1"), std::string::npos) << data;
        // Its error is the failure's own, naming the table.
        const std::string why = ConversionError(data.substr(cut, data.find('}', cut) - cut));
        EXPECT_NE(why.find("b2big"), std::string::npos) << why;
        EXPECT_EQ(why.find("see the log"), std::string::npos) << why;

        FreshTarget(pg);
        const morvane::testing::ProcessResult imported = Import(folder);
        EXPECT_EQ(imported.exitCode, 0) << imported.out << imported.err;
        EXPECT_EQ(pg.query("select count(*) from a1", "hr_target"), "10");
        if (c.thirdArrives)
            EXPECT_EQ(pg.query("select count(*) from c3", "hr_target"), "10");
        EXPECT_EQ(pg.query("select coalesce(to_regclass('public.b2big')::text, 'none')", "hr_target"), "none");
    }
    SetCut(pg, "none");
}

// A table that fails is named in the log on one line with the step that
// failed and what the server said, whether the export library reports it
// itself (/NSTOP) or the converter catches it across the library boundary
// (without), on both roads of the rows: a row the policy refuses half-way
// through the fetch, and a query the reading role may not run. The run's
// exit status says it failed.
TEST(HonestRuns, AFailedTableIsLoggedWithItsStepAndTheServersMessage)
{
    PgServer& pg = PgServer::instance();
    MakeSource(pg);
    struct Case {
        const char* cut;       // the policy's mode
        const char* locked;    // a table the reading role loses, or ""
        const char* line;      // how the log line starts
        const char* server;    // the server's words, on that line
        const char* totals;
    };
    const Case cases[] = {
        {"refuse", "", "Error: public.b2big: exporting the rows failed: ", "row 10000 is refused by the policy", ""},
        {"none", "c3", "Error: public.c3: running its query failed: ", "permission denied for table c3",
         "Tables: 3, converted 2, failed 1, skipped 0"},
    };
    for (const Case& c : cases) {
        SetCut(pg, c.cut);
        if (*c.locked)
            pg.query(std::string("revoke select on ") + c.locked + " from hr_reader", "hr_source");
        for (const bool odbcRoad : {false, true})
        for (const bool nonStop : {true, false}) {
            SCOPED_TRACE(std::string(c.line) + (nonStop ? " /NSTOP" : "") + (odbcRoad ? ", ODBC" : ", COPY"));
            TempDir folder;
            MakeFolder(folder, pg, odbcRoad);
            const ConverterRun run = Convert(folder, pg, nonStop);
            EXPECT_NE(run.exitCode, 0) << Describe(run);
            const std::size_t at = run.log.find(std::string("\n") + c.line);
            ASSERT_NE(at, std::string::npos) << Describe(run);
            const std::string line = run.log.substr(at + 1, run.log.find('\n', at + 1) - at - 1);
            EXPECT_NE(line.find(c.server), std::string::npos) << line;
            // The converter's handler took the library's error by its type:
            // a handler of anything would name the step again.
            const std::size_t prefix = std::string("Error: ").size();
            EXPECT_EQ(line.find(std::string(c.line).substr(prefix), prefix + 1), std::string::npos) << line;
            // Said once, by whichever side reported it.
            EXPECT_EQ(run.log.find(std::string("\n") + c.line, at + 1), std::string::npos) << Describe(run);
            if (*c.totals) {
                EXPECT_NE(run.log.find(c.totals), std::string::npos) << Describe(run);
            }
        }
        if (*c.locked)
            pg.query(std::string("grant select on ") + c.locked + " to hr_reader", "hr_source");
    }
    SetCut(pg, "none");
}

// A rerun into the folder of a finished run, stopped in the middle of a
// table: the earlier general script and marker went before the rerun wrote
// anything, so nothing imports the mixture of old and new data files; an
// earlier general script put back by hand is refused by the launcher, and
// so is one whose data file was changed after its run.
TEST(HonestRuns, AStoppedRerunLeavesNoScriptThatTheLauncherImports)
{
    PgServer& pg = PgServer::instance();
    MakeSource(pg);
    SetCut(pg, "none");
    TempDir folder;
    MakeFolder(folder, pg);
    const fs::path out = folder / "out";

    const ConverterRun first = Convert(folder, pg, true);
    // Every object converts; the row policy that drives these tests is all
    // the run leaves for manual work (the target gets none), and its exit
    // code says so.
    ASSERT_NE(first.exitCode, 0) << Describe(first);
    ASSERT_NE(first.log.find("All 3 objects were converted, but 1 source objects or parts of them are left for manual "
                             "work (1 row security policy)"),
              std::string::npos)
        << Describe(first);
    ASSERT_TRUE(fs::exists(out / "morvane_run.marker")) << Describe(first);
    const std::string firstScript = readFile(out / "morvane_all.sh");
    ASSERT_NE(firstScript.find("\n# morvane-run "), std::string::npos) << firstScript;

    // The rerun, held inside the big table's query, is killed there.
    SetCut(pg, "hold");
    // The converter itself is the child (no env in between), so that the
    // kill reaches it by its own id.
    const std::vector<std::string> argv =
        morvane::testing::ProgramArgv(folder.path(), "Morvane", ConverterArgs(folder, pg, true), kUnusedPasswords);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::size_t program = 3;
        if (::chdir(argv[2].c_str()) != 0)
            ::_exit(127);
        for (; argv[program].find('=') != std::string::npos && argv[program][0] != '/'; ++program)
            ::putenv(const_cast<char*>(argv[program].c_str()));
        std::vector<char*> args;
        for (std::size_t i = program; i < argv.size(); ++i)
            args.push_back(const_cast<char*>(argv[i].c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    bool held = false;
    for (int i = 0; i < 600 && !held; ++i) {
        held = pg.query("select count(*) from pg_stat_activity where usename = 'hr_reader' and wait_event = 'PgSleep'") !=
               "0";
        if (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pg.query("select pg_terminate_backend(pid) from pg_stat_activity where usename = 'hr_reader'");
    SetCut(pg, "none");
    ASSERT_TRUE(held) << "the rerun never reached the held row";

    EXPECT_FALSE(fs::exists(out / "morvane_all.sh"));
    EXPECT_FALSE(fs::exists(out / "morvane_run.marker"));
    FreshTarget(pg);
    const morvane::testing::ProcessResult missing = Import(folder);
    EXPECT_NE(missing.exitCode, 0) << missing.out << missing.err;

    // The earlier run's script put back: its marker is gone with the rerun.
    std::ofstream(out / "morvane_all.sh") << firstScript;
    fs::permissions(out / "morvane_all.sh", fs::perms::owner_all);
    const morvane::testing::ProcessResult refused = Import(folder);
    EXPECT_NE(refused.exitCode, 0) << refused.out << refused.err;
    EXPECT_NE((refused.out + refused.err + readFile(out / "morvane_imp.log")).find("did not finish"),
              std::string::npos)
        << refused.out << refused.err;
    EXPECT_EQ(pg.query("select count(*) from pg_tables where schemaname = 'public'", "hr_target"), "0");
}

// A run stopped by SIGTERM in the middle of a table, as `kill` or the
// wizard's terminate stops it: it ends by the signal, saying what it
// removed, and leaves nothing of the held table, nothing staged and no run
// marker, so that the launcher refuses the folder, as after a kill. The run
// again (its rows no longer held) imports every row once.
TEST(HonestRuns, ARunStoppedBySigtermLeavesNothingHalfWritten)
{
    PgServer& pg = PgServer::instance();
    MakeSource(pg);
    TempDir folder;
    MakeFolder(folder, pg);
    const fs::path out = folder / "out";
    SetCut(pg, "hold");
    const pid_t pid = morvane::testing::StartIn(folder.path(), "Morvane", ConverterArgs(folder, pg, true),
                                                folder / "stopped.txt", kUnusedPasswords);
    ASSERT_GT(pid, 0);
    const Stopped stopped = StopAtTheHeldRow(pg, pid);
    ASSERT_TRUE(stopped.held) << "the run never reached the held row";
    EXPECT_EQ(stopped.status, 128 + SIGTERM);
    const std::string said = readFile(folder / "stopped.txt");
    EXPECT_NE(said.find("Stopped by signal 15 (Terminated): "), std::string::npos) << said;
    EXPECT_NE(said.find("The output folder holds no finished run; run the conversion again."), std::string::npos)
        << said;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("b2big"), std::string::npos) << name;
        // A staged file ends in six random characters after its final name.
        const std::size_t dot = name.rfind('.');
        EXPECT_FALSE(dot != std::string::npos && name.size() - dot == 7 && name.find('.') < dot) << name;
    }
    EXPECT_FALSE(fs::exists(out / "morvane_run.marker"));
    FreshTarget(pg);
    EXPECT_NE(Import(folder).exitCode, 0);

    // The row policy is left for manual work, which the exit code says.
    const ConverterRun again = Convert(folder, pg, true);
    ASSERT_TRUE(fs::exists(out / "morvane_run.marker")) << Describe(again);
    const morvane::testing::ProcessResult imported = Import(folder);
    EXPECT_EQ(imported.exitCode, 0) << imported.out << imported.err;
    for (const char* table : {"a1", "b2big", "c3"})
        EXPECT_EQ(pg.query(std::string("select count(*) from ") + table, "hr_target"),
                  pg.query(std::string("select count(*) from ") + table, "hr_source"))
            << table;
}

// A stop in the middle of a table whose data goes into parts of a size:
// every part that the export began is removed, the first as the later ones,
// whether the table is read alone or beside others.
TEST(HonestRuns, ARunStoppedInTheMiddleOfAMultiPartExportLeavesNoPart)
{
    PgServer& pg = PgServer::instance();
    MakeSource(pg);
    for (const bool serial : {true, false}) {
        SCOPED_TRACE(serial ? "one table at a time" : "tables side by side");
        TempDir folder;
        MakeFolder(folder, pg, true, serial, "64K");
        const fs::path out = folder / "out";
        const auto parts = [&out] {
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(out))
                if (const std::string name = entry.path().filename().string();
                    name.find("b2big") != std::string::npos && name.find(".txt") != std::string::npos)
                    names.push_back(name);
            return names;
        };
        SetCut(pg, "hold");
        const pid_t pid = morvane::testing::StartIn(folder.path(), "Morvane", ConverterArgs(folder, pg, true),
                                                    folder / "stopped.txt", kUnusedPasswords);
        ASSERT_GT(pid, 0);
        // The rows before the held one fill several parts, the last of them
        // still being written while the read waits.
        std::vector<std::string> begun;
        const Stopped stopped = StopAtTheHeldRow(pg, pid, [&] {
            begun = parts();
            return begun.size() >= 3;
        });
        ASSERT_TRUE(stopped.held) << "the run never reached the held row";
        ASSERT_GE(begun.size(), 3u) << readFile(folder / "stopped.txt");
        EXPECT_EQ(stopped.status, 128 + SIGTERM);
        const std::string said = readFile(folder / "stopped.txt");
        for (const std::string& part : begun)
            EXPECT_NE(said.find((out / part).string()), std::string::npos) << part << "\n" << said;
        EXPECT_EQ(parts(), std::vector<std::string>{}) << said;
        EXPECT_FALSE(fs::exists(out / "morvane_run.marker"));
    }
}

namespace {

// Four tables read side by side by two threads. a_fail fails at its
// 10000th row (the policy refuses the row, or cuts its own connection).
// b_wait, read beside it, holds its first row until the test releases it
// (once the converter's log holds the words the case waits for), so that
// it is still in flight when a_fail fails and ends after the run has
// decided on the other tables; its wait is bounded so that a wrong run
// ends. The sequence counts the waits that reached the bound.
void MakeSideBySideSource(PgServer& pg)
{
    static bool made = false;
    if (made)
        return;
    made = true;
    pg.query("CREATE DATABASE hr_side");
    pg.query(R"SQL(
create schema ctl;
create table ctl.control(mode text, released boolean);
insert into ctl.control values ('none', true);
create sequence ctl.overdue;
create function fail_at(id int) returns boolean language plpgsql security definer as $$
declare m text;
begin
  if id = 10000 then
    select mode into m from ctl.control;
    if m = 'cut' then
      perform pg_terminate_backend(pg_backend_pid());
      perform pg_sleep(5);
    elsif m = 'refuse' then
      raise exception 'row % is refused by the policy', id;
    end if;
  end if;
  return true;
end $$;
create function wait_at(id int) returns boolean language plpgsql security definer as $$
declare go boolean := false;
begin
  if id = 1 then
    for i in 1 .. 1200 loop
      select released into go from ctl.control;
      exit when go;
      perform pg_sleep(0.05);
    end loop;
    if not go then
      perform nextval('ctl.overdue');
    end if;
  end if;
  return true;
end $$;
create table "a_fail"(id int primary key, v text);
insert into a_fail select g, repeat('f', 40) || g from generate_series(1, 20000) g;
create table b_wait(id int primary key, v text);
insert into b_wait select g, 'wait ''q'' \t' || g from generate_series(1, 2000) g;
create table c_after(id int primary key, v text);
insert into c_after select g, 'after ' || g from generate_series(1, 10) g;
create table "d_after"(id int primary key, v text);
insert into d_after select g, 'last ' || g from generate_series(1, 10) g;
alter table a_fail enable row level security;
create policy cut on a_fail for select using (fail_at(id));
alter table b_wait enable row level security;
create policy hold on b_wait for select using (wait_at(id));
create role hr_side_reader login;
grant usage on schema public to hr_side_reader;
grant select on a_fail, b_wait, c_after, d_after to hr_side_reader;
)SQL",
             "hr_side");
}

} // namespace

// Tables read side by side stop as the serial export stops: without /NSTOP
// the first failed table starts no further table, the table being read
// beside it finishes whole, the tables never started are named and counted
// as not processed, and the run says it failed; with /NSTOP the others go
// on. Nothing of the failed table is left for the import, and the launcher
// imports what the run made.
TEST(HonestRuns, TablesReadSideBySideStopAtTheFirstFailedTableUnlessTheRunGoesOn)
{
    PgServer& pg = PgServer::instance();
    MakeSideBySideSource(pg);
    struct Case {
        const char* mode;      // how a_fail fails
        bool odbcRoad;         // the rows are read through ODBC, not COPY
        bool nonStop;
        const char* waitFor;   // what b_wait waits for in the log
        const char* totals;
        bool laterArrive;      // c_after and d_after convert and load
    };
    const Case cases[] = {
        {"refuse", false, false, "no further table is started", "Tables: 4, converted 1, failed 1, skipped 2", false},
        {"cut", true, false, "no further table is started", "Tables: 4, converted 1, failed 1, skipped 2", false},
        {"refuse", true, true, "Error: public.a_fail", "Tables: 4, converted 3, failed 1, skipped 0", true},
        {"cut", false, true, "Error: public.a_fail", "Tables: 4, converted 3, failed 1, skipped 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.nonStop ? " /NSTOP" : "") + (c.odbcRoad ? ", ODBC" : ", COPY"));
        TempDir folder;
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(),
            "[hr_side]\nDriver=" + std::string(kPsqlOdbc) + "\nServername=127.0.0.1\nPort=" + std::to_string(pg.port()) +
                "\nDatabase=hr_side\nUsername=hr_side_reader\nUseDeclareFetch=1\nFetch=100\n",
            "[postgre]\nPORT=" + std::to_string(pg.port()) +
                "\n[DATA]\nUSE_MULTIPROCESS_EXPORT=Yes\nMULTIPROCESS_COUNT_TABLE=2\n" +
                (c.odbcRoad ? "USE_POSTGRESQL_COPY_EXPORT=No\n" : ""));
        pg.query(std::string("update ctl.control set mode = '") + c.mode + "', released = false", "hr_side");
        const std::string before = pg.query("select is_called::text || last_value from ctl.overdue", "hr_side");
        std::vector<std::string> args = ConverterArgs(folder, pg, c.nonStop);
        for (std::string& arg : args)
            if (arg == "/D=hr_source")
                arg = "/D=hr_side";
            else if (arg == "/U=hr_reader")
                arg = "/U=hr_side_reader";
        // Releases b_wait once the log holds the words.
        std::atomic<bool> ended{false};
        std::thread watcher([&] {
            while (!ended) {
                std::ifstream in(out / "morvane.log", std::ios::binary);
                const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (text.find(c.waitFor) != std::string::npos) {
                    pg.query("update ctl.control set released = true", "hr_side");
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const ConverterRun run = morvane::testing::ConvertIn(folder.path(), out, args, kUnusedPasswords);
        ended = true;
        watcher.join();
        EXPECT_EQ(pg.query("select is_called::text || last_value from ctl.overdue", "hr_side"), before)
            << "b_wait waited in vain\n" << Describe(run);

        EXPECT_NE(run.exitCode, 0) << Describe(run);
        EXPECT_NE(run.log.find("side by side by 2 download threads"), std::string::npos) << Describe(run);
        EXPECT_NE(run.log.find(c.totals), std::string::npos) << Describe(run);
        const std::string notProcessed = "after the failed table public.a_fail (2 tables: public.c_after, public.d_after)";
        EXPECT_EQ(run.log.find(notProcessed) != std::string::npos, !c.nonStop) << Describe(run);
        for (const char* gone : {"public_a_fail.txt", "public_a_fail.ldi", "public_a_fail.sh"})
            EXPECT_FALSE(fs::exists(out / gone)) << gone << "\n" << Describe(run);
        for (const char* later : {"public_c_after.txt", "public_c_after.sh", "public_d_after.txt", "public_d_after.sh"})
            EXPECT_EQ(fs::exists(out / later), c.laterArrive) << later << "\n" << Describe(run);
        ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << Describe(run);
        const std::string general = readFile(out / "morvane_all.sh");
        EXPECT_NE(general.find("public_b_wait.sh"), std::string::npos) << general;
        // The run's marker names the data files the launcher checks.
        const std::string marker = readFile(out / "morvane_run.marker");
        EXPECT_NE(marker.find(" public_b_wait.txt\n"), std::string::npos) << marker;
        EXPECT_EQ(marker.find("public_a_fail"), std::string::npos) << marker;
        EXPECT_EQ(marker.find(" public_d_after.txt\n") != std::string::npos, c.laterArrive) << marker;
        EXPECT_EQ(general.find("public_a_fail"), std::string::npos) << general;
        EXPECT_EQ(general.find("public_c_after") != std::string::npos, c.laterArrive) << general;
        const std::string data = readFile(out / "reports" / "data.js");
        const std::size_t failed = data.find("\"object_name\":\"public.a_fail\"");
        ASSERT_NE(failed, std::string::npos) << data;
        EXPECT_NE(data.substr(failed, data.find('}', failed) - failed).find("\"errors_count\":1"), std::string::npos)
            << data;
        // Its error is the failure's own: the table and, refused, the
        // server's words.
        const std::string why = ConversionError(data.substr(failed, data.find('}', failed) - failed));
        EXPECT_NE(why.find("a_fail"), std::string::npos) << why;
        EXPECT_EQ(why.find("see the log"), std::string::npos) << why;
        if (std::string(c.mode) == "refuse")
            EXPECT_NE(why.find("is refused by the policy"), std::string::npos) << why;

        FreshTarget(pg);
        const morvane::testing::ProcessResult imported = Import(folder);
        EXPECT_EQ(imported.exitCode, 0) << imported.out << imported.err;
        // The table read beside the failed one arrives whole.
        EXPECT_EQ(pg.query("select count(*) || ' ' || md5(string_agg(v, ',' order by id)) from b_wait", "hr_target"),
                  pg.query("select count(*) || ' ' || md5(string_agg(v, ',' order by id)) from b_wait", "hr_side"));
        EXPECT_EQ(pg.query("select coalesce(to_regclass('public.a_fail')::text, 'none')", "hr_target"), "none");
        EXPECT_EQ(pg.query("select coalesce(to_regclass('public.d_after')::text, 'none')", "hr_target"),
                  c.laterArrive ? "d_after" : "none");
    }
    pg.query("update ctl.control set mode = 'none', released = true", "hr_side");
}

namespace {

using morvane::testing::kMariaDbOdbc;

// The MariaDB twin of the side-by-side source: a_fail and b_wait are held
// by a write lock of the test's own session, so the converter's reads of
// both wait inside their queries; the test cuts a_fail's reading
// connection there (KILL, as an operator or a failing network ends it) and
// releases b_wait once the converter's log holds the words a case waits
// for. b_wait's values break text formats (tabs, line breaks, backslashes,
// quotes, \N, four-byte characters, NULL beside empty).
void MakeMariaDbSideBySideSource(MariaDbServer& my, const std::string& password)
{
    morvane::testing::MakeMariaDbAccount(my, "hr_my_reader", password, {"hr_my"});
    my.query(R"SQL(
SET NAMES utf8mb4;
CREATE TABLE a_fail (id int PRIMARY KEY, v varchar(80)) CHARACTER SET utf8mb4;
INSERT INTO a_fail SELECT seq, CONCAT(REPEAT('f', 40), seq) FROM seq_1_to_20000;
CREATE TABLE b_wait (id int PRIMARY KEY, v varchar(80)) CHARACTER SET utf8mb4;
INSERT INTO b_wait SELECT seq, CASE seq % 7 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN CONCAT('tab\there ', seq)
  WHEN 3 THEN CONCAT('line\nbreak\r\n', seq) WHEN 4 THEN CONCAT('back\\slash \\N ''q'' "d" ', seq)
  WHEN 5 THEN CONCAT('😀 中文 ', seq) ELSE CONCAT('wait ', seq) END FROM seq_1_to_2000;
CREATE TABLE c_after (id int PRIMARY KEY, v varchar(20));
INSERT INTO c_after SELECT seq, CONCAT('after ', seq) FROM seq_1_to_10;
CREATE TABLE d_after (id int PRIMARY KEY, v varchar(20));
INSERT INTO d_after SELECT seq, CONCAT('last ', seq) FROM seq_1_to_10;
)SQL",
             "hr_my");
}

// A mariadb client session of the test's own, kept open: statements are
// written to its input, and it ends when the object goes.
class HeldSession {
public:
    explicit HeldSession(const MariaDbServer& my)
    {
        const std::string command = "exec mariadb --no-defaults --batch --user=root --socket='" + my.socketPath() +
                                    "' hr_my >/dev/null";
        m_client = ::popen(command.c_str(), "w");
    }
    ~HeldSession()
    {
        if (m_client)
            ::pclose(m_client);
    }
    HeldSession(const HeldSession&) = delete;
    HeldSession& operator=(const HeldSession&) = delete;

    bool Run(const std::string& sql)
    {
        return m_client && std::fputs((sql + "\n").c_str(), m_client) >= 0 && std::fflush(m_client) == 0;
    }

private:
    FILE* m_client = nullptr;
};

// Waits, bounded, until `done` answers true.
bool WaitFor(const std::function<bool()>& done, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

} // namespace

// The stop rule of tables read side by side with a MariaDB source, read
// through MariaDB Connector/ODBC into PostgreSQL: the connection reading
// a_fail is cut while its query runs. Without /NSTOP no further table is
// started, b_wait, read beside it, arrives whole, and the tables never
// started are named; with /NSTOP they go on. In both the run says it
// failed, leaves no file of a_fail, names the data files it made in its
// marker and counts a_fail's error in its report, and the launcher imports
// what it made.
TEST(HonestRuns, MariaDbTablesReadSideBySideStopAtTheFirstFailedTableUnlessTheRunGoesOn)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string password = "Hr'my \"pw\" $x";
    MakeMariaDbSideBySideSource(my, password);
    struct Case {
        bool nonStop;
        const char* waitFor;  // what b_wait waits for in the log
        const char* totals;
        bool laterArrive;  // c_after and d_after convert and load
    };
    const Case cases[] = {
        {false, "no further table is started", "Tables: 4, converted 1, failed 1, skipped 2", false},
        {true, "Error: hr_my.a_fail", "Tables: 4, converted 3, failed 1, skipped 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nonStop ? "/NSTOP" : "without /NSTOP");
        TempDir folder;
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(),
            "[hr_my]\nDriver=" + std::string(kMariaDbOdbc) + "\nServer=127.0.0.1\nPort=" + std::to_string(my.port()) +
                "\nDatabase=hr_my\n",
            "[postgre]\nPORT=" + std::to_string(pg.port()) +
                "\n[DATA]\nUSE_MULTIPROCESS_EXPORT=Yes\nMULTIPROCESS_COUNT_TABLE=2\n");

        HeldSession held(my);
        ASSERT_TRUE(held.Run("LOCK TABLES a_fail WRITE, b_wait WRITE; DO GET_LOCK('hr_my_held', 0);"));
        ASSERT_TRUE(WaitFor([&] { return my.query("SELECT IS_USED_LOCK('hr_my_held') IS NOT NULL") == "1"; }, 60));

        std::vector<std::string> args = {"/D=hr_my",  "/U=hr_my_reader", "/T=hr_my.*",
                                         "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1",
                                         "/TD=hr_target", "/TU=" + pg.user(), "/IMPS=Unix",
                                         "/DIR=" + out.string() + "/"};
        if (c.nonStop)
            args.push_back("/NSTOP");
        const std::vector<std::string> environment = {"MORVANE_SOURCE_PASSWORD=" + password,
                                                      "MORVANE_TARGET_PASSWORD=unused"};
        // Cuts a_fail's reading connection once its query waits for the
        // lock, then releases b_wait once the log holds the words; both
        // waits are bounded, so that a wrong run ends.
        std::atomic<bool> ended{false}, cut{false}, released{false};
        std::thread watcher([&] {
            const std::string waiting =
                "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'hr_my_reader' AND INFO LIKE "
                "'%a\\_fail%' AND STATE LIKE '%metadata lock%' LIMIT 1";
            cut = WaitFor(
                [&] {
                    if (ended)
                        return true;
                    const std::string id = my.query(waiting);
                    if (id.empty())
                        return false;
                    my.query("KILL CONNECTION " + std::to_string(std::stoll(id)));
                    return true;
                },
                120) &&
                  !ended;
            released = WaitFor(
                [&] {
                    std::ifstream in(out / "morvane.log", std::ios::binary);
                    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                    return ended || text.find(c.waitFor) != std::string::npos;
                },
                120) &&
                       !ended;
            held.Run("UNLOCK TABLES; DO RELEASE_LOCK('hr_my_held');");
        });
        const ConverterRun run = morvane::testing::ConvertIn(folder.path(), out, args, environment);
        ended = true;
        watcher.join();
        EXPECT_TRUE(cut) << "a_fail's query never waited for the lock\n" << Describe(run);
        EXPECT_TRUE(released) << "b_wait waited in vain\n" << Describe(run);

        EXPECT_NE(run.exitCode, 0) << Describe(run);
        EXPECT_NE(run.log.find("side by side by 2 download threads"), std::string::npos) << Describe(run);
        EXPECT_NE(run.log.find(c.totals), std::string::npos) << Describe(run);
        const std::string notProcessed = "after the failed table hr_my.a_fail (2 tables: hr_my.c_after, hr_my.d_after)";
        EXPECT_EQ(run.log.find(notProcessed) != std::string::npos, !c.nonStop) << Describe(run);
        for (const std::string& text : {run.log, run.screen()})
            EXPECT_EQ(text.find(password), std::string::npos) << "the source password shown";
        for (const char* gone : {"hr_my_a_fail.txt", "hr_my_a_fail.ldi", "hr_my_a_fail.sh"})
            EXPECT_FALSE(fs::exists(out / gone)) << gone << "\n" << Describe(run);
        for (const char* later : {"hr_my_c_after.txt", "hr_my_c_after.sh", "hr_my_d_after.txt", "hr_my_d_after.sh"})
            EXPECT_EQ(fs::exists(out / later), c.laterArrive) << later << "\n" << Describe(run);
        ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << Describe(run);
        const std::string general = readFile(out / "morvane_all.sh");
        EXPECT_NE(general.find("hr_my_b_wait.sh"), std::string::npos) << general;
        EXPECT_EQ(general.find("hr_my_a_fail"), std::string::npos) << general;
        EXPECT_EQ(general.find("hr_my_c_after") != std::string::npos, c.laterArrive) << general;
        const std::string marker = readFile(out / "morvane_run.marker");
        EXPECT_NE(marker.find(" hr_my_b_wait.txt\n"), std::string::npos) << marker;
        EXPECT_EQ(marker.find("hr_my_a_fail"), std::string::npos) << marker;
        EXPECT_EQ(marker.find(" hr_my_d_after.txt\n") != std::string::npos, c.laterArrive) << marker;
        const std::string data = readFile(out / "reports" / "data.js");
        // The report names the source's family (MariaDB is read as MySQL).
        EXPECT_TRUE(data.find("\"source\":\"MySQL") != std::string::npos ||
                    data.find("\"source\":\"MariaDB") != std::string::npos)
            << data.substr(0, 400);
        const std::size_t failed = data.find("\"object_name\":\"hr_my.a_fail\"");
        ASSERT_NE(failed, std::string::npos) << data;
        EXPECT_NE(data.substr(failed, data.find('}', failed) - failed).find("\"errors_count\":1"), std::string::npos)
            << data;
        const std::string why = ConversionError(data.substr(failed, data.find('}', failed) - failed));
        EXPECT_NE(why.find("a_fail"), std::string::npos) << why;
        EXPECT_EQ(why.find("see the log"), std::string::npos) << why;

        FreshTarget(pg);
        pg.query("CREATE SCHEMA hr_my", "hr_target");
        const morvane::testing::ProcessResult imported = Import(folder);
        EXPECT_EQ(imported.exitCode, 0) << imported.out << imported.err;
        // The table read beside the failed one arrives whole.
        EXPECT_EQ(pg.query("select count(*) || ' ' || md5(string_agg(coalesce(v, '<null>'), ',' order by id)) from "
                           "hr_my.b_wait",
                           "hr_target"),
                  my.query("SET SESSION group_concat_max_len = 100000000; SELECT CONCAT(COUNT(*), ' ', "
                           "MD5(GROUP_CONCAT(COALESCE(v, '<null>') ORDER BY id SEPARATOR ','))) FROM b_wait",
                           "hr_my"));
        EXPECT_EQ(pg.query("select coalesce(to_regclass('hr_my.a_fail')::text, 'none')", "hr_target"), "none");
        EXPECT_EQ(pg.query("select coalesce(to_regclass('hr_my.d_after')::text, 'none')", "hr_target"),
                  c.laterArrive ? "hr_my.d_after" : "none");
    }
}
