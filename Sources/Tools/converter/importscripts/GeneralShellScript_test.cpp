// morvane_all.sh as the run's end writes it: its text against golden
// copies, bash -n and shellcheck, what it calls when run, and the runs that
// must leave no script behind.
#include "importscripts/testing/ImportWorld.h"

#include "importscripts/GeneralScriptParts.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/files/ScriptText.h"
#include "ddl/testing/Golden.h"
#include "ddl/writers/postgresql/KeyIndexes.h"
#include "passwords/PasswordManger.h"
#include "dbms/DBMSTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace importtest {
namespace {

namespace fs = std::filesystem;

TEST(GeneralShellScript, EmptyRunStillWritesTheWholeFrame)
{
    ImportWorld world;
    world.host.SetTarget(VQDB_DB_MySQL);
    world.host.targetText = "MySQL";
    world.host.CreateGeneralShellScript();
    ASSERT_TRUE(world.Exists("morvane_all.sh"));
    ExpectGolden("empty_run.sh", world.Read("morvane_all.sh"));
    EXPECT_EQ(ShellFindings(world.dir / "morvane_all.sh"), "");
    EXPECT_TRUE(world.Mode("morvane_all.sh") & S_IXUSR);
}

TEST(GeneralShellScript, UsageEntriesFollowTheImportOrder)
{
    struct Case {
        short order;
        bool noDDL;
        int tables;
        std::vector<std::string> words;  // in order; "-" for the entry without a word
    };
    const Case cases[] = {
        {IMPORT_ORDER_CLEAN, false, 0, {"-"}},
        {IMPORT_ORDER_CLEAN, true, 1, {"import"}},
        {IMPORT_ORDER_CLEAN, false, 1, {"all", "table", "import", "idx", "ddl"}},
        {IMPORT_ORDER_FAST, false, 1, {"all", "table", "import", "cns", "idx", "ddl"}},
        {IMPORT_ORDER_READY, false, 1, {"all", "ddl", "idx", "import"}},
        {4, false, 1, {}},
    };
    for (const Case& c : cases) {
        ImportWorld world;
        world.host.SetOrder(c.order);
        world.host.SetNoDDL(c.noDDL);
        world.host.SetGeneralName("load_all.sh");
        for (int i = 0; i < c.tables; ++i)
            world.host.AddTable("public", "t" + std::to_string(i), "t" + std::to_string(i));
        world.host.CreateGeneralShellScript();
        const std::string text = world.Read("load_all.sh");
        std::vector<std::string> words;
        for (std::size_t at = text.find("# \tload_all.sh"); at != std::string::npos;
             at = text.find("# \tload_all.sh", at + 1)) {
            const std::size_t end = text.find('\n', at);
            const std::string rest = text.substr(at + 14, end - at - 14);
            words.push_back(rest.empty() ? "-" : rest.substr(1));
        }
        EXPECT_EQ(words, c.words) << "order " << c.order << " noDDL " << c.noDDL;
        // The specific-type lines name the default script whatever its name.
        EXPECT_NE(text.find("# morvane_all.sh typename [ typename]*\n"), std::string::npos);
        EXPECT_NE(text.find("\necho Import script load_all.sh finished\n"), std::string::npos);
    }
}

TEST(GeneralShellScript, TableEchoCountsEveryExportedTable)
{
    ImportWorld world;
    world.host.AddTable("public", "one", "one");
    world.host.CreateGeneralShellScript();
    EXPECT_NE(world.Read("morvane_all.sh").find("echo Importing tables \\(1 table\\)\n"), std::string::npos);

    ImportWorld two;
    two.host.AddTable("public", "ok", "ok");
    two.host.AddTable("public", "failed", "failed", 1);
    two.host.CreateGeneralShellScript();
    const std::string text = two.Read("morvane_all.sh");
    EXPECT_NE(text.find("echo Importing tables ordered by referential constraints \\(2 tables\\)\n"),
              std::string::npos);
    EXPECT_NE(text.find(". ./'ok.sh' $table_import_arg 2>&1\n"), std::string::npos);
    EXPECT_EQ(text.find("failed.sh"), std::string::npos);

    ImportWorld noDDL;
    noDDL.host.SetNoDDL(true);
    noDDL.host.AddTable("public", "a", "a");
    noDDL.host.AddTable("public", "b", "b");
    noDDL.host.CreateGeneralShellScript();
    EXPECT_NE(noDDL.Read("morvane_all.sh").find("echo Importing tables \\(2 tables\\)\n"), std::string::npos);
}

TEST(GeneralShellScript, OnlyConvertedObjectsGetACallLine)
{
    // An object that never got a status (its conversion did not run) and
    // one that replication skips have scripts of no use to this import.
    ImportWorld world;
    world.host.SetTarget(VQDB_DB_POSTGRESQL);
    world.host.AddObject("View", "v_ok", "v_ok");
    world.host.AddObject("View", "v_failed", "v_failed", 1);
    world.host.AddObject("View", "v_unmarked", "v_unmarked", std::nullopt);
    auto skipped = world.host.AddObject("View", "v_replicated", "v_replicated");
    ddltest::SetText(skipped, "ReplicationTabSkipped", "Yes");
    world.host.AddTable("public", "t", "t");
    world.host.CreateGeneralShellScript();
    const std::string text = world.Read("morvane_all.sh");
    // A failed or unmarked object stays in the script as a comment, for the
    // user to see; only a converted one is called.
    const auto called = [&text](const std::string& name) {
        return text.find("\n. ./'" + name + ".sh' 2>&1\n") != std::string::npos;
    };
    EXPECT_TRUE(called("v_ok")) << text;
    for (const char* name : {"v_failed", "v_unmarked", "v_replicated"})
        EXPECT_FALSE(called(name)) << name << "\n" << text;
    EXPECT_NE(text.find("# (Converter error) . ./'v_unmarked.sh' 2>&1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("v_replicated"), std::string::npos) << text;
}

// A PostgreSQL run with everything the script can hold: the password file,
// an initialization object, the language, collations and an extension, a
// view, and tables of which one carries a hostile name and one failed.
void StagePostgreSQLRun(ImportWorld& world)
{
    ImportHost& host = world.host;
    host.SetTarget(VQDB_DB_POSTGRESQL);
    host.login["postgre/database"] = "mig";
    host.login["postgre/user"] = "loader";
    host.SetTargetLogin("postgre", "pa'ss $(touch pwned) w");
    host.ini["postgre/HOST"] = "db1";
    world.session->SetText("CASE_INSENS_DATA", "1");
    world.session->SetText("CREATE_POSTGIS_EXTENSION", "1");
    host.AddObject("Sequence", "orders_id_seq", "orders_id_seq", 0, true);
    host.AddObject("View", "v1", "v1");
    host.AddObject("View", "v$(touch x)", "v$(touch x)");
    host.AddTable("public", "orders", "orders");
    host.AddTable("public", "a'b$(touch x)", "a'b$(touch x)");
    host.AddTable("public", "broken", "broken", 1);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(world.session.get(), "MULTIPROCESS_COUNT_TABLE",
                                                       Vqe::U8CString("4"));
}

TEST(GeneralShellScript, PostgreSQLRunGoldenAndChecks)
{
    OwnLog log;
    ImportWorld world;
    StagePostgreSQLRun(world);
    world.host.CreateGeneralCmdOrScript();
    ASSERT_TRUE(world.Exists("morvane_all.sh")) << log.sink().log;
    ExpectGolden("postgresql_all.sh", world.Read("morvane_all.sh"));
    EXPECT_EQ(ShellFindings(world.dir / "morvane_all.sh"), "");
    ExpectGolden("postgresql_create_lang.sh", world.Read("create_lang.sh"));
    ExpectGolden("postgresql_create_collation.sh", world.Read("create_collation.sh"));
    ExpectGolden("postgresql_create_extension_postgis.sh", world.Read("create_extension_postgis.sh"));
    for (const char* file : {"create_lang.sh", "create_collation.sh", "create_extension_postgis.sh"})
        EXPECT_EQ(ShellFindings(world.dir / file), "") << file;
    EXPECT_EQ(world.Read("create_lang.sql"), "CREATE OR REPLACE LANGUAGE plpgsql; \n");
    EXPECT_EQ(world.Mode("password_info.sh"), 0700u);
    EXPECT_EQ(world.Read("password_info.sh"), Passwords::ShellPasswordScript({"PGPASSWORD", "MORVANE_TARGET_PWD"}));
    EXPECT_EQ(world.Read("password_info.sh").find("pwned"), std::string::npos);
    EXPECT_EQ(log.sink().log.find("pwned"), std::string::npos) << log.sink().log;
    EXPECT_EQ(log.sink().trace.find("pwned"), std::string::npos);
}

// The run's psql where Debian's wrapper is the psql on the PATH: the
// newest installed client, called straight, given PGSYSCONFDIR as the
// wrapper gives it (its folder unless the caller set one, empty or not);
// another psql first on the PATH is called as it is.
TEST(GeneralShellScript, ThePsqlOfTheRunIsTheOneTheWrapperWouldStart)
{
    ImportWorld world;
    const fs::path own = world.dir / "own bin";
    fs::create_directories(own);
    std::ofstream(own / "psql") << "#!/bin/sh\necho own psql\n";
    chmod((own / "psql").c_str(), 0755);
    std::ofstream(world.dir / "direct.sh") << "#!/bin/bash\n" << ImportScripts::DirectPsql()
                                           << "type -t psql\npsql --version\n"
                                              "test -z \"$morvane_psql\" || morvane_psql=$(command -v env)\n"
                                              "psql | grep '^PGSYSCONFDIR=' || echo no PGSYSCONFDIR\n";
    EXPECT_EQ(ShellFindings(world.dir / "direct.sh"), "");
    const auto wrapper = ddltest::RunTool({"/usr/bin/psql", "--version"});
    ASSERT_EQ(wrapper.exitCode, 0) << wrapper.err;
    const struct {
        const char* what;
        std::string path;
        std::vector<std::string> settings;  // of the environment
        std::string out;
    } cases[] = {
        {"the wrapper", "/usr/bin:/bin", {}, "function\n" + wrapper.out + "PGSYSCONFDIR=/etc/postgresql-common\n"},
        {"the wrapper, a folder of the caller's", "/usr/bin:/bin", {"PGSYSCONFDIR=/own conf"},
         "function\n" + wrapper.out + "PGSYSCONFDIR=/own conf\n"},
        {"the wrapper, an empty folder of the caller's", "/usr/bin:/bin", {"PGSYSCONFDIR="},
         "function\n" + wrapper.out + "PGSYSCONFDIR=\n"},
        {"a psql of its own first", own.string() + ":/usr/bin:/bin", {}, "file\nown psql\nno PGSYSCONFDIR\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> command = {"env", "-u", "PGSYSCONFDIR", "-C", world.dir.path().string(),
                                            "PATH=" + c.path};
        command.insert(command.end(), c.settings.begin(), c.settings.end());
        command.insert(command.end(), {"bash", "./direct.sh"});
        const auto run = ddltest::RunTool(command);
        EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
        EXPECT_EQ(run.out, c.out) << c.what;
    }
}

TEST(GeneralShellScript, RunOverStubScriptsCallsEachOnceInOrderAndRunsNoName)
{
    ImportWorld world;
    StagePostgreSQLRun(world);
    world.host.CreateGeneralCmdOrScript();
    ASSERT_TRUE(world.Exists("morvane_all.sh"));
    // Every script the general script calls, replaced by one that says its
    // name and its arguments.
    for (const std::string name : {"create_lang.sh", "create_collation.sh", "create_extension_postgis.sh",
                                   "orders_id_seq.sh", "v1.sh", "v$(touch x).sh", "orders.sh", "a'b$(touch x).sh"}) {
        std::ofstream(world.dir / name) << "echo " << DDL::ShellQuote("called " + name) << " \"$*\"\n";
    }
    // The password step takes the password from the environment.
    auto run = ddltest::RunTool({"env", "-C", world.dir.path().string(), "MORVANE_TARGET_PASSWORD=stub", "bash",
                                 "./morvane_all.sh", "all"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(world.dir / "x"));
    EXPECT_FALSE(fs::exists(world.dir / "pwned"));
    const std::vector<std::string> expected = {
        "Importing database objects to PostgreSQL",
        "Specifies Password",
        "Import initialization",
        "called orders_id_seq.sh",
        "Create plpgsql language",
        "called create_lang.sh",
        "Create collation",
        "called create_collation.sh",
        "Create PostGIS extension",
        "called create_extension_postgis.sh",
        "Importing tables ordered by referential constraints (3 tables)",
        "called orders.sh table\n",
        "called a'b$(touch x).sh table\n",
        "Loading the tables, up to 2 at a time",
        "called orders.sh import cns idx\n",
        "called a'b$(touch x).sh import cns idx\n",
    };
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = run.out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << run.out;
        at = found + line.size();
    }
    EXPECT_NE(run.out.find("called v$(touch x).sh", at), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Import script morvane_all.sh finished\n", at), std::string::npos);
    // Without arguments only the unguarded parts run.
    auto bare = ddltest::RunTool(
        {"env", "-C", world.dir.path().string(), "MORVANE_TARGET_PASSWORD=stub", "bash", "./morvane_all.sh"});
    EXPECT_EQ(bare.out.find("called orders.sh"), std::string::npos) << bare.out;
    EXPECT_NE(bare.out.find("called create_lang.sh"), std::string::npos);
}

// The tables of a Fast run load side by side: made one after another
// first, then at most the export's thread count of loads at once, each
// table's output whole and in the order of the tables whatever order the
// loads end in, the foreign keys after every load. Words without the table
// step keep the serial calls (the foreign keys may stand already).
// The general script run with "all" from the world's folder, the held
// output of its parallel loads in `held` (its TMPDIR), which it must leave
// empty.
morvane::testing::ProcessResult RunAllHeldIn(const ImportWorld& world, const fs::path& held)
{
    fs::create_directory(held);
    return ddltest::RunTool(
        {"env", "-C", world.dir.path().string(), "TMPDIR=" + held.string(), "bash", "./morvane_all.sh", "all"});
}

// Writes the general script over the stub table scripts, checks it, runs
// it with its held output in a folder of its own (empty again at the end)
// and gives its output with the lines of it that `keep` keeps.
struct StubbedRun {
    std::string out;
    std::vector<std::string> lines;
};
StubbedRun RunOverStubs(ImportWorld& world, const std::function<bool(const std::string&)>& keep)
{
    world.host.CreateGeneralCmdOrScript();
    EXPECT_TRUE(world.Exists("morvane_all.sh"));
    EXPECT_EQ(ShellFindings(world.dir / "morvane_all.sh"), "");
    const fs::path held = world.dir / "held";
    const auto run = RunAllHeldIn(world, held);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_empty(held));
    StubbedRun result{run.out, {}};
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        if (keep(line))
            result.lines.push_back(line);
    return result;
}

// Stub scripts for the tables a and b, whose `step` says `say` (after the
// table's name), runs `body` and then, in a, waits until b's has started
// beside it (up to 30 s) and says so; the run's lines of a and b.
StubbedRun AWaitsForB(ImportWorld& world, const std::string& step, const std::string& say, const std::string& body)
{
    for (const std::string name : {"a", "b"})
        std::ofstream(world.dir / (name + ".sh"))
            << "case \" $* \" in *' " << step << " '*)\n"
            << "  echo \"" << name << " " << say << "\"\n"
            << body << "  : >started_" << name << "\n"
            << (name == "a" ? "  for _ in $(seq 300); do [ -e started_b ] && break; sleep 0.1; done\n"
                              "  [ -e started_b ] && echo 'a saw b'\n"
                            : "")
            << "  ;;\nesac\n";
    return RunOverStubs(world,
                        [](const std::string& line) { return line.rfind("a ", 0) == 0 || line.rfind("b ", 0) == 0; });
}

TEST(GeneralShellScript, ParallelLoadsStayBoundedAndShowEachTableWholeInOrder)
{
    ImportWorld world;
    world.host.SetTarget(VQDB_DB_POSTGRESQL);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(world.session.get(), "MULTIPROCESS_COUNT_TABLE",
                                                       Vqe::U8CString("2"));
    const std::vector<std::string> names = {"t1", "t2", "t3", "t4"};
    for (const std::string& name : names) {
        auto table = world.host.AddTable("public", name, name);
        CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyScript", name == "t3" ? 1 : 0);
    }
    world.host.CreateGeneralCmdOrScript();
    ASSERT_TRUE(world.Exists("morvane_all.sh"));
    EXPECT_EQ(ShellFindings(world.dir / "morvane_all.sh"), "");
    // Each stub notes its start with the loads running then, and its end;
    // t1 waits until t2 has started (so two run at once) and ends last,
    // once the others have ended (each waited for boundedly).
    for (const std::string& name : names) {
        std::ofstream(world.dir / (name + ".sh"))
            << "echo \"" << name << " begins $*\"\n"
            << "case \" $* \" in *' import '*)\n"
            << "  mkdir -p running; : >running/" << name << "\n"
            << "  echo \"start " << name << " $(ls running | wc -l)\" >>events\n"
            << (name == "t1" ? "  for _ in $(seq 300); do [ -e started_t2 ] && break; sleep 0.1; done\n"
                               "  for _ in $(seq 600); do [ -e ended_t2 ] && [ -e ended_t3 ] && [ -e ended_t4 ] && break;"
                               " sleep 0.1; done\n"
                             : "")
            << (name == "t2" ? "  : >started_t2\n" : "")
            << "  rm running/" << name << "\n"
            << "  : >ended_" << name << "\n"
            << "  echo \"end " << name << "\" >>events ;;\n"
            << "esac\n"
            << "echo \"" << name << " ends\"\n";
    }
    const fs::path held = world.dir / "held";
    auto run = RunAllHeldIn(world, held);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.insert(expected.end(), {name + " begins table", name + " ends"});
    expected.push_back("Loading the tables, up to 2 at a time");
    for (const std::string& name : names)
        expected.insert(expected.end(), {name + " begins import cns idx", name + " ends"});
    expected.insert(expected.end(), {"Creating the foreign keys of the tables", "t3 begins fk", "t3 ends",
                                     "Import script morvane_all.sh finished"});
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("t", 0) == 0 || line.rfind("Loading", 0) == 0 || line.rfind("Creating", 0) == 0 ||
            line.rfind("Import script", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, expected) << run.out;
    std::ifstream events(world.dir / "events");
    int starts = 0;
    bool t1Ended = false;
    for (std::string word, name; events >> word >> name;) {
        if (word == "end") {
            t1Ended = t1Ended || name == "t1";
            continue;
        }
        int running = 0;
        events >> running;
        ++starts;
        EXPECT_LE(running, 2) << name;
        if (name == "t2")
            EXPECT_FALSE(t1Ended) << "t2 started only after t1 ended";
    }
    EXPECT_EQ(starts, 4);
    // The private folder of the held output is gone.
    EXPECT_TRUE(fs::is_empty(held));

    // Serial calls with the words as given: without the table step, and
    // where no private folder can be made for the held output.
    struct Serial {
        const char* word;
        const char* tmpdir;
    };
    for (const Serial c : {Serial{"import", nullptr}, Serial{"all", "/nonexistent/folder"}}) {
        std::vector<std::string> command = {"env", "-C", world.dir.path().string()};
        if (c.tmpdir)
            command.push_back(std::string("TMPDIR=") + c.tmpdir);
        command.insert(command.end(), {"bash", "./morvane_all.sh", c.word});
        auto data = ddltest::RunTool(command);
        std::vector<std::string> serial;
        std::istringstream dataOut(data.out);
        for (std::string line; std::getline(dataOut, line);)
            if (line.rfind("t", 0) == 0 || line.rfind("Loading", 0) == 0)
                serial.push_back(line);
        std::vector<std::string> each;
        for (const std::string& name : names)
            each.insert(each.end(), {name + " begins " + c.word, name + " ends"});
        if (std::string(c.word) == "all")
            each.insert(each.end(), {"t3 begins fk", "t3 ends"});
        EXPECT_EQ(serial, each) << data.out;
        EXPECT_EQ(data.out.find("No private folder") != std::string::npos, c.tmpdir != nullptr) << data.out;
        EXPECT_EQ(data.err, "") << c.word;
    }
}

// Into MariaDB a table's foreign keys are checked and added in one step,
// and the steps of different tables run side by side like the loads: at
// most the thread count at once, each table's output whole and in the
// order of the tables. t1's step waits until t3's has started (so two run
// at once) and ends last. MySQL keeps them one after another.
TEST(GeneralShellScript, MariaDbForeignKeysOfDifferentTablesRunSideBySide)
{
    for (const std::int64_t subtype : {static_cast<std::int64_t>(VQDB_MySQL_FOR_MariaDB), std::int64_t{0}}) {
        SCOPED_TRACE(subtype ? "MariaDB" : "MySQL");
        ImportWorld world;
        world.host.SetTarget(VQDB_DB_MySQL, subtype);
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(world.session.get(), "MULTIPROCESS_COUNT_TABLE",
                                                           Vqe::U8CString("2"));
        const std::vector<std::string> names = {"t1", "t2", "t3", "t4"};
        for (const std::string& name : names) {
            auto table = world.host.AddTable("shop", name, name);
            CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyScript", name == "t2" ? 0 : 1);
        }
        world.host.CreateGeneralCmdOrScript();
        ASSERT_TRUE(world.Exists("morvane_all.sh"));
        EXPECT_EQ(ShellFindings(world.dir / "morvane_all.sh"), "");
        for (const std::string& name : names)
            std::ofstream(world.dir / (name + ".sh"))
                << "echo \"" << name << " begins $*\"\n"
                << "case \" $* \" in *' fk '*)\n"
                << "  mkdir -p running; : >running/" << name << "\n"
                << "  echo \"start " << name << " $(ls running | wc -l)\" >>events\n"
                << (name == "t1" && subtype ? "  for _ in $(seq 300); do [ -e started_t3 ] && break; sleep 0.1; done\n"
                                              "  for _ in $(seq 600); do [ -e ended_t3 ] && [ -e ended_t4 ] && break;"
                                              " sleep 0.1; done\n"
                                            : "")
                << (name == "t3" ? "  : >started_t3\n" : "")
                << "  rm running/" << name << "\n"
                << "  : >ended_" << name << "\n"
                << "  echo \"end " << name << "\" >>events ;;\n"
                << "esac\n"
                << "echo \"" << name << " ends\"\n";
        const fs::path held = world.dir / "held";
        auto run = RunAllHeldIn(world, held);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> expected = {
            subtype ? "Creating the foreign keys of the tables, up to 2 at a time" : "Creating the foreign keys of the tables"};
        for (const std::string& name : {"t1", "t3", "t4"})
            expected.insert(expected.end(), {name + std::string(" begins fk"), name + std::string(" ends")});
        expected.push_back("Import script morvane_all.sh finished");
        std::vector<std::string> lines;
        std::istringstream out(run.out.substr(std::min(run.out.size(), run.out.find("Creating the foreign keys"))));
        for (std::string line; std::getline(out, line);)
            if (line.rfind("t", 0) == 0 || line.rfind("Creating", 0) == 0 || line.rfind("Import script", 0) == 0)
                lines.push_back(line);
        EXPECT_EQ(lines, expected) << run.out;
        std::ifstream events(world.dir / "events");
        int starts = 0, most = 0;
        for (std::string word, name; events >> word >> name;) {
            if (word == "end")
                continue;
            int running = 0;
            events >> running;
            ++starts;
            most = std::max(most, running);
        }
        EXPECT_EQ(starts, 3);
        EXPECT_EQ(most, subtype ? 2 : 1);
        EXPECT_TRUE(fs::is_empty(held));
    }
}

// The loads start with the most data (a row counted as 100 bytes), and so
// do MariaDB's key steps,
// which run side by side; the tables are made, and the keys added one after
// another elsewhere, in the order of the tables. Tables of equal size keep
// that order. A table whose data loads in two pieces (16 MiB or more, into
// PostgreSQL or MariaDB) takes its second client slot as it starts and
// holds it while its script runs; a MariaDB key step that checks its rows in
// parts is handed the free slots as it starts.
TEST(GeneralShellScript, TheLargestTablesLoadFirst)
{
    struct Case {
        std::int64_t dbms, subtype;
        std::vector<std::string> keys;
        bool pieces;
    };
    for (const Case& c : {Case{VQDB_DB_POSTGRESQL, 0, {"t1", "t3", "t4"}, true},
                          Case{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, {"t3 with part slots 2", "t4", "t1"}, true},
                          Case{VQDB_DB_MySQL, 0, {"t1", "t3", "t4"}, false}}) {
        SCOPED_TRACE(std::to_string(c.dbms) + "/" + std::to_string(c.subtype));
        ImportWorld world;
        world.host.SetTarget(c.dbms, c.subtype);
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(world.session.get(), "MULTIPROCESS_COUNT_TABLE",
                                                           Vqe::U8CString("2"));
        const std::vector<std::pair<std::string, std::int64_t>> tables = {
            {"t1", 10}, {"t2", 0}, {"t3", std::int64_t{16} << 20}, {"t4", 20}, {"t5", 10}};
        for (const auto& [name, bytes] : tables) {
            auto table = world.host.AddTable("shop", name, name);
            CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyScript", name == "t2" || name == "t5" ? 0 : 1);
            CVQDBOptionWrapper::SetParam(table, "DataBytes", bytes);
            // A row weighs as 100 bytes: t2's one row outweighs t4's 20 bytes.
            CVQDBOptionWrapper::SetParam(table, "RowsCount", std::uint64_t{name == "t2" ? 1u : 0u});
            // t3's key step checks its rows in parts: it gives back the
            // slots it is handed, as the table script does.
            CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyPartsScript", name == "t3" ? 1 : 0);
            std::ofstream(world.dir / (name + ".sh"))
                << "echo \"" << name << " $*${MORVANE_SPARE_SLOT:+ with second slot ${MORVANE_SPARE_SLOT##*/}}"
                << "${MORVANE_PART_SLOTS:+ with part slots$MORVANE_PART_SLOTS}\"\n"
                << "for n in ${MORVANE_PART_SLOTS:-}; do rmdir -- \"$MORVANE_SLOTS/$n\"; done\n";
        }
        const StubbedRun run = RunOverStubs(
            world, [](const std::string& line) { return line.size() > 2 && line[0] == 't' && line[2] == ' '; });
        std::vector<std::string> expected;
        for (const char* name : {"t1", "t2", "t3", "t4", "t5"})
            expected.push_back(name + std::string(" table"));
        expected.push_back(c.pieces ? "t3 import cns idx with second slot 3" : "t3 import cns idx");
        for (const char* name : {"t2", "t4", "t1", "t5"})
            expected.push_back(name + std::string(" import cns idx"));
        for (const std::string& name : c.keys)
            expected.push_back(name.substr(0, 2) + " fk" + name.substr(2));
        EXPECT_EQ(run.lines, expected) << run.out;
    }
}

// Two tables whose data load in pieces, loading at once with two client
// slots, each hold the slots paired with their own for the pieces past the
// first: the pieces are not counted among the loads, and the second table
// neither waits for a slot nor loads whole. A table holds one more for
// each 16 MiB of its data, up to four pieces.
TEST(GeneralShellScript, LargeTablesLoadingAtOnceEachHoldTheirPiecesSlots)
{
    struct Case {
        std::int64_t dbms, subtype, aBytes;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{VQDB_DB_POSTGRESQL, 0, (std::int64_t{16} << 20) + 1, {"a loads 2 with 3", "a saw b", "b loads 2 with 4"}},
          Case{VQDB_DB_POSTGRESQL, 0, std::int64_t{48} << 20, {"a loads 3 with 3 5", "a saw b", "b loads 2 with 4"}},
          Case{VQDB_DB_POSTGRESQL, 0, std::int64_t{1} << 30, {"a loads 4 with 3 5 7", "a saw b", "b loads 2 with 4"}},
          Case{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, std::int64_t{1} << 30,
               {"a loads 4 with 3 5 7", "a saw b", "b loads 2 with 4"}}}) {
        SCOPED_TRACE(std::to_string(c.dbms) + "/" + std::to_string(c.aBytes));
        ImportWorld world;
        world.host.SetTarget(c.dbms, c.subtype);
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(world.session.get(), "MULTIPROCESS_COUNT_TABLE",
                                                           Vqe::U8CString("2"));
        for (const auto& [name, bytes] : {std::pair{"a", c.aBytes}, {"b", std::int64_t{16} << 20}}) {
            auto table = world.host.AddTable("shop", name, name);
            CVQDBOptionWrapper::SetParam(table, "DataBytes", bytes);
        }
        // The slots paired with the table's own (its own plus 2, 4, 6) that
        // it holds as its script runs.
        const StubbedRun run =
            AWaitsForB(world, "import",
                       "loads $MORVANE_PIECES with$(s=${MORVANE_SPARE_SLOT##*/}; for k in 0 1 2; do "
                       "test -d \"$MORVANE_SLOTS/$((s + 2 * k))\" && printf ' %s' $((s + 2 * k)); done)",
                       "");
        EXPECT_EQ(run.lines, c.lines) << run.out;
    }
}

// A MariaDB key step that gives back its part slots while it still runs
// (its keys' ALTER comes after the parts) wakes the general script, which
// starts the next key step on them at once, not when the first step ends.
TEST(GeneralShellScript, SlotsGivenBackWhileAStepRunsGoToTheNextStepAtOnce)
{
    ImportWorld world;
    world.host.SetTarget(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(world.session.get(), "MULTIPROCESS_COUNT_TABLE",
                                                       Vqe::U8CString("2"));
    for (const auto& [name, bytes] : {std::pair{"a", std::int64_t{20}}, {"b", std::int64_t{10}}}) {
        auto table = world.host.AddTable("shop", name, name);
        CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyScript", 1);
        CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyPartsScript", 1);
        CVQDBOptionWrapper::SetParam(table, "DataBytes", bytes);
    }
    // As the table script does: the parts' slots go back, with the wake-up,
    // before the keys are added; a's keys wait for b's step.
    const StubbedRun run =
        AWaitsForB(world, "fk", "fk with part slots${MORVANE_PART_SLOTS:-}",
                   std::string("  for n in ${MORVANE_PART_SLOTS:-}; do rmdir -- \"$MORVANE_SLOTS/$n\"; done\n  ") +
                       DDL::kSlotGivenBackWake);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"a fk with part slots 2", "a saw b", "b fk with part slots"}))
        << run.out;
}

// Into MariaDB the indexes of a table that another table's foreign key
// refers to are put off from its load and built as soon as it has loaded,
// beside the other loads and then beside the checks that read the table,
// before the key steps take the free slots for their parts. A table whose
// index holds the columns a key refers to (as its first ones) builds it
// with its load, since InnoDB adds the key on it. A
// table with keys of its own builds its put-off indexes in its key step,
// before them, and is handed no slots that would wait for the index.
TEST(GeneralShellScript, MariaDbIndexesOfReferredTablesAreBuiltBesideTheKeyChecks)
{
    ImportWorld world;
    world.host.SetTarget(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(world.session.get(), "MULTIPROCESS_COUNT_TABLE",
                                                       Vqe::U8CString("2"));
    auto columns = [](const std::shared_ptr<ddltest::Item>& object, const char* attribute,
                      std::initializer_list<const char*> names) {
        for (const char* name : names) {
            auto child = ddltest::MakeItem("COLUMN", "", "");
            child->Set_XMLAttributes_attrib(attribute, name);
            object->ChildObjects_insert(child);
        }
        return object;
    };
    auto index = [&](std::initializer_list<const char*> names) {
        auto item = ddltest::MakeItem("Index", "", "");
        item->Set_XMLAttributes_attrib("unique", "no");
        return columns(item, "name", names);
    };
    auto key = [&](const char* table, std::initializer_list<const char*> names) {
        auto item = ddltest::MakeItem("ForeignKey", "", "");
        item->Set_XMLAttributes_attrib("ref_schema", "shop");
        item->Set_XMLAttributes_attrib("ref_table", table);
        return columns(item, "ref_column", names);
    };
    // p and m are referred to by their keys; u by the first column of its
    // index; c refers to all three, m to p.
    const std::vector<std::pair<std::string, std::int64_t>> tables = {{"p", 40}, {"m", 30}, {"u", 20}, {"c", 10}};
    for (const auto& [name, bytes] : tables) {
        auto table = world.host.AddTable("shop", name, name);
        CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyScript", name == "m" || name == "c" ? 1 : 0);
        CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyPartsScript", name == "m" || name == "c" ? 1 : 0);
        CVQDBOptionWrapper::SetParam<int>(table, "IndexesApartFromKeys", 1);
        CVQDBOptionWrapper::SetParam(table, "DataBytes", bytes);
        if (name == "p")
            world.host.members[table] = {index({"p_note"})};
        else if (name == "m")
            world.host.members[table] = {index({"m_note"}), key("p", {"p_id"})};
        else if (name == "u")
            world.host.members[table] = {index({"u_code", "u_note"})};
        else
            world.host.members[table] = {key("m", {"m_id"}), key("u", {"U_CODE"}), key("p", {"p_id"})};
        // c's load, the last, waits until p's index build has started,
        // and p's index build until m's key step has started beside it.
        std::ofstream(world.dir / (name + ".sh"))
            << "echo \"" << name << " $*${MORVANE_PART_SLOTS:+ with part slots$MORVANE_PART_SLOTS}\"\n"
            << "for n in ${MORVANE_PART_SLOTS:-}; do rmdir -- \"$MORVANE_SLOTS/$n\"; done\n"
            << "case \" $* \" in *' fk '*) : >started_" << name << " ;; esac\n"
            << (name == "p" ? "case \" $* \" in ' idx ')\n"
                              "  : >started_p_idx\n"
                              "  for _ in $(seq 300); do [ -e started_m ] && break; sleep 0.1; done\n"
                              "  [ -e started_m ] && echo 'p saw m' ;;\nesac\n"
                            : "")
            << (name == "c" ? "case \" $* \" in *' import '*)\n"
                              "  for _ in $(seq 300); do [ -e started_p_idx ] && break; sleep 0.1; done\n"
                              "  [ -e started_p_idx ] && echo 'c saw p build' ;;\nesac\n"
                            : "");
    }
    StubbedRun run = RunOverStubs(world, [](const std::string& line) {
        return line.size() > 2 && line[1] == ' ' && std::string("pmuc").find(line[0]) != std::string::npos;
    });
    const std::vector<std::string> expected = {"p table", "m table", "u table", "c table",
                                               "p import cns", "m import cns", "u import cns idx", "c import cns idx",
                                               "c saw p build", "p idx", "p saw m", "m idx fk"};
    // c's key step takes what the others leave: its part slots vary.
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back().rfind("c fk", 0), 0u) << run.out;
    run.lines.pop_back();
    EXPECT_EQ(run.lines, expected) << run.out;
}

TEST(GeneralShellScript, TableWithoutScriptNameLeavesNoScript)
{
    OwnLog log;
    ImportWorld world;
    // A script of an earlier run is there: it must not survive.
    std::ofstream(world.dir / "morvane_all.sh") << "echo old run\n";
    world.host.AddTable("public", "named", "named");
    world.host.AddTable("sales", "nameless", "");
    world.host.CreateGeneralCmdOrScript();
    EXPECT_FALSE(world.Exists("morvane_all.sh"));
    EXPECT_TRUE(world.host.ImportScriptFailed());
    EXPECT_NE(log.sink().log.find("table sales.nameless has no import script"), std::string::npos) << log.sink().log;
    EXPECT_NE(log.sink().trace.find("\nERROR: CreateGeneralShellScript() is completed uncorrectly"), std::string::npos);
}

TEST(GeneralShellScript, NoCmdWritesNothing)
{
    ImportWorld world;
    world.host.SetTargetLogin("postgre", "pw");
    world.host.SetNoCmd(true);
    world.host.CreateGeneralCmdOrScript();
    EXPECT_FALSE(world.Exists("password_info.sh"));
    EXPECT_FALSE(world.Exists("morvane_all.sh"));
    EXPECT_FALSE(world.host.ImportScriptFailed());

    // All DDL in one file: the password file stays, no general script.
    ImportWorld single;
    single.host.SetTargetLogin("postgre", "pw");
    single.host.SetDDLOnly(true);
    single.session->SetText("TARGET_FILES_GROUPING", "all");
    single.host.CreateGeneralCmdOrScript();
    EXPECT_TRUE(single.Exists("password_info.sh"));
    EXPECT_FALSE(single.Exists("morvane_all.sh"));
}

TEST(GeneralShellScript, PasswordStepAndFileFollowTheTargetVersion)
{
    struct Case {
        const char* version;
        bool newForm;
    };
    for (const Case c : {Case{"", true}, Case{"7.4", false}, Case{"7.4.2", false}, Case{"8.1", false},
                         Case{"8.1.4", true}, Case{"9.6", true}, Case{"10", true}, Case{"12", true},
                         Case{"12beta2", true}, Case{"8.1.4rc1", true}, Case{"8.x", false}}) {
        ImportWorld world;
        world.host.SetTargetLogin("postgre", "secret");
        world.host.ini["common/target_version"] = c.version;
        world.host.CreateGeneralCmdOrScript();
        const std::string text = world.Read("morvane_all.sh");
        EXPECT_EQ(text.find("echo Specifies Password\n\n. ./'password_info.sh' 2>&1\n\n") != std::string::npos,
                  c.newForm)
            << c.version;
        EXPECT_EQ(world.Exists("password_info.sh"), c.newForm) << c.version;
        EXPECT_EQ(world.Exists("password.info"), !c.newForm) << c.version;
        if (!c.newForm) {
            EXPECT_EQ(world.Read("password.info"), "secret");
            EXPECT_EQ(world.Mode("password.info"), 0600u);
        }
    }
}

TEST(GeneralShellScript, TrustedConnectionAndOtherTargets)
{
    {
        ImportWorld world;
        world.host.SetTargetLogin("postgre", "secret");
        world.host.ini["postgre/trusted_connection"] = "yes";
        world.host.CreateGeneralCmdOrScript();
        EXPECT_FALSE(world.Exists("password_info.sh"));
        EXPECT_EQ(world.Read("morvane_all.sh").find("password_info"), std::string::npos);
    }
    {
        ImportWorld world;
        world.host.SetTarget(VQDB_DB_POSTGRESQL, 2);
        world.host.SetTargetLogin("postgrespro", "pro");
        world.host.CreateGeneralCmdOrScript();
        EXPECT_TRUE(world.Exists("password_info.sh"));
    }
    struct Target {
        std::int64_t type, subtype;
        const char* section;
        const char* variable;
    };
    for (const Target t : {Target{VQDB_DB_MySQL, 1, "MariaDB", "MYSQL_PWD"}, Target{VQDB_DB_MySQL, 0, "mysql", "MYSQL_PWD"},
                           Target{VQDB_DB_MSSQL, 0, "mssql", "SQLCMDPASSWORD"},
                           Target{VQDB_DB_NETEZZA, 0, "netezza", "NZ_PASSWORD"},
                           Target{VQDB_DB_REDSHIFT, 0, "Redshift", "PGPASSWORD"}, Target{VQDB_DB_DB2, 0, "db2", nullptr}}) {
        ImportWorld world;
        world.host.SetTarget(t.type, t.subtype);
        world.host.SetTargetLogin(t.section, "p w");
        // Redshift sources the file whatever the version.
        world.host.ini["common/target_version"] = "7.4";
        world.host.CreateGeneralCmdOrScript();
        std::vector<std::string> variables;
        if (t.variable)
            variables.emplace_back(t.variable);
        variables.emplace_back("MORVANE_TARGET_PWD");
        EXPECT_EQ(world.Read("password_info.sh"), Passwords::ShellPasswordScript(variables)) << t.section;
        EXPECT_NE(world.Read("morvane_all.sh").find(". ./'password_info.sh' 2>&1\n"), std::string::npos) << t.section;
    }
}

} // namespace
} // namespace importtest
