// Imports and conversions stopped as users stop them: a signal to the real
// VQImLA while its import waits on a table the target holds locked (and
// what it then writes of the import), a second import of the folder
// meanwhile, a kill of the launcher alone, and the import run again
// afterwards, checked for doubled rows, and a conversion into the folder
// while its import runs. The example shop (SQLite) goes into PostgreSQL 15.
#include "files/ImportLock.h"
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::ConverterRun;
using morvane::testing::Describe;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

constexpr const char* kTables[] = {"customers", "products", "orders", "order_lines"};

// Waits for `done`, looking again every 100 ms, for at most `seconds`: the
// bound only keeps a failing test from hanging.
bool Eventually(const std::function<bool()>& done, int seconds = 120)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string ShopCount(const std::string& table)
{
    const ProcessResult counted =
        morvane::testing::runProcess({"sqlite3", "-bail", MORVANE_EXAMPLE_SHOP_DB, "SELECT count(*) FROM " + table});
    std::string text = counted.out;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The converter alone over the example shop into `database` of the test's
// PostgreSQL, the objects `objects` (/T=..., /V=...) among its arguments.
Migration ConvertShop(const fs::path& folder, const std::string& database, std::vector<std::string> objects)
{
    const PgServer& pg = PgServer::instance();
    objects.insert(objects.end(), {"/TD=" + database, "/TARGET=PostgreSQL", "/TVER=15",
                                   "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TU=" + pg.user()});
    MigrationSetup setup;
    setup.import = false;
    return morvane::testing::Migrate(folder, morvane::testing::SqliteSource(MORVANE_EXAMPLE_SHOP_DB), objects,
                                     "PostgreSQL", setup);
}

// A session of the test that holds a table of the target locked until it
// is ended: the import's DROP of the table waits for it meanwhile.
class TableHolder {
public:
    TableHolder(const std::string& database, const std::string& table) : m_database(database)
    {
        PgServer& pg = PgServer::instance();
        m_session = std::thread([&pg, database, table] {
            morvane::testing::runProcess({"psql", "-X", "-q", "-h", pg.socketDir(), "-p", std::to_string(pg.port()),
                                          "-U", pg.user(), "-d", database, "-c",
                                          "BEGIN; LOCK TABLE " + table +
                                              " IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(3600)"},
                                         {}, {"PGAPPNAME=morvane_holder"});
        });
        m_locked = Eventually([&] {
            return pg.query("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a USING (pid) WHERE "
                            "a.application_name = 'morvane_holder' AND l.granted AND l.relation = '" +
                                table + "'::regclass",
                            database) != "0";
        });
    }
    ~TableHolder() { Release(); }
    bool Locked() const { return m_locked; }
    // Whether another session waits for the held table.
    bool Waited() const
    {
        return PgServer::instance().query("SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = 'orders'::regclass",
                                          m_database) != "0";
    }
    void Release()
    {
        if (!m_session.joinable())
            return;
        PgServer::instance().query(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'morvane_holder'");
        m_session.join();
    }

private:
    std::string m_database;
    std::thread m_session;
    bool m_locked = false;
};

} // namespace

TEST(StoppedImports, AStoppedImportStopsItsClientsARerunMeanwhileIsRefusedAndTheNextLoadsEveryRowOnce)
{
    PgServer& pg = PgServer::instance();
    const std::string database = "stopped_import";
    pg.query("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    pg.query("CREATE DATABASE " + database);
    pg.query("CREATE TABLE orders (stray text)", database);
    TempDir work;
    const Migration converted = ConvertShop(work.path(), database, {"/T=*.*", "/V=*.*"});
    ASSERT_EQ(converted.convert.exitCode, 0) << Describe(converted);
    const fs::path out = converted.out;
    const std::vector<std::string> import = {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"};
    const std::string lockFile = (out / Vqe::ImportLock::kFileName).string();

    {
        TableHolder holder(database, "orders");
        ASSERT_TRUE(holder.Locked());

        // The first import waits on the held table; a second one of the
        // folder meanwhile is refused, naming the lock, and loads nothing.
        const pid_t first = morvane::testing::StartIn(out, "VQImLA", import, work / "first.txt");
        ASSERT_GT(first, 0);
        ASSERT_TRUE(Eventually([&] { return holder.Waited(); })) << readFile(work / "first.txt");
        const ProcessResult second = RunIn(out, "VQImLA", import);
        EXPECT_EQ(second.exitCode, 255) << Describe(second);
        EXPECT_NE((second.out + second.err).find("another import of this folder is still running"), std::string::npos)
            << Describe(second);
        EXPECT_NE((second.out + second.err).find(lockFile), std::string::npos) << Describe(second);

        // SIGTERM to the launcher, as `kill` sends it: it stops the script
        // and its client, says so and exits with its own code for it.
        ::kill(first, SIGTERM);
        EXPECT_EQ(morvane::testing::WaitFor(first), 128 + SIGTERM);
        const std::string said = readFile(work / "first.txt");
        EXPECT_NE(said.find("The import was stopped by signal 15 (Terminated): tables it was loading may be partly "
                            "loaded; run the import again to load them whole"),
                  std::string::npos)
            << said;
        // What it did is written as at an import's end: the tables it had
        // created but not loaded yet and the one whose DROP waited are not
        // finished, the latter with the rows it holds (none), the others
        // not started; a table whose load it never heard of has no count.
        const std::string data = readFile(out / "reports" / "data.js");
        rapidjson::Document report;
        report.Parse(data.c_str() + std::min(data.find('{'), data.size()));
        ASSERT_TRUE(report.IsObject()) << data;
        const std::map<std::string, std::string> expected = {{"customers", "Not finished"},
                                                             {"products", "Not finished"},
                                                             {"orders", "Not finished"},
                                                             {"order_lines", "Not started"},
                                                             {"order_totals", "Not started"}};
        for (const auto& entry : report["objects"].GetArray()) {
            const std::string name = entry["object_name"].GetString();
            SCOPED_TRACE(name);
            ASSERT_TRUE(expected.count(name));
            ASSERT_TRUE(entry.HasMember("import_status"));
            EXPECT_EQ(entry["import_status"].GetString(), expected.at(name));
            if (name != "orders") {
                EXPECT_FALSE(entry.HasMember("loaded_rows"));
                continue;
            }
            // The held table cannot be counted while it is held: it is the
            // test's own, without rows.
            ASSERT_TRUE(entry.HasMember("loaded_rows"));
            EXPECT_EQ(entry["loaded_rows"].GetUint64(), 0u);
        }
        // Nothing of it holds the lock any more.
        std::string refusal;
        const int free = Vqe::ImportLock::Take(lockFile, refusal);
        EXPECT_GE(free, 0) << refusal;
        if (free >= 0)
            ::close(free);

        // A kill of the launcher alone cannot be forwarded: its script and
        // client go on in their group, and hold the lock, so the next
        // import is refused until they end.
        const pid_t third = morvane::testing::StartIn(out, "VQImLA", import, work / "third.txt");
        ASSERT_GT(third, 0);
        pid_t group = 0;
        ASSERT_TRUE(Eventually([&] { return (group = Vqe::ImportLock::HeldGroup(lockFile, third)) > 0; }))
            << readFile(work / "third.txt");
        ASSERT_TRUE(Eventually([&] { return holder.Waited(); })) << readFile(work / "third.txt");
        ::kill(third, SIGKILL);
        EXPECT_EQ(morvane::testing::WaitFor(third), 128 + SIGKILL);
        const ProcessResult fourth = RunIn(out, "VQImLA", import);
        EXPECT_EQ(fourth.exitCode, 255) << Describe(fourth);
        EXPECT_NE((fourth.out + fourth.err).find(lockFile), std::string::npos) << Describe(fourth);
        ::kill(-group, SIGKILL);
        ASSERT_TRUE(Eventually([&] {
            std::string ignored;
            const int fd = Vqe::ImportLock::Take(lockFile, ignored);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0;
        }));
    }

    // The lock gone, the sessions of the stopped clients end; the import
    // run again loads every table whole, and once more, each row once.
    ASSERT_TRUE(Eventually([&] {
        return pg.query("SELECT count(*) FROM pg_stat_activity WHERE datname = '" + database +
                        "' AND pid <> pg_backend_pid()") == "0";
    }));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the rerun" : "a rerun of it");
        const ProcessResult again = RunIn(out, "VQImLA", import);
        ASSERT_EQ(again.exitCode, 0) << Describe(again);
        for (const char* table : kTables)
            EXPECT_EQ(pg.query(std::string("SELECT count(*) FROM ") + table, database), ShopCount(table)) << table;
        EXPECT_EQ(pg.query("SELECT count(*) FROM information_schema.columns WHERE table_name = 'orders' AND "
                           "column_name = 'stray'",
                           database),
                  "0");
    }
    pg.query("DROP DATABASE " + database + " WITH (FORCE)");
}

// A general script cut short at a line boundary (a disk that filled, a copy
// that stopped) is a script the shell runs happily: its first steps, then
// nothing. Its end line is gone, and the launcher refuses it by name.
TEST(StoppedImports, AGeneralScriptCutShortIsRefusedNamingIt)
{
    PgServer& pg = PgServer::instance();
    const std::string database = "cut_script";
    pg.query("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    pg.query("CREATE DATABASE " + database);
    TempDir work;
    const Migration converted = ConvertShop(work.path(), database, {"/T=*.*"});
    ASSERT_EQ(converted.convert.exitCode, 0) << Describe(converted);
    const fs::path out = converted.out;
    const fs::path script = out / "morvane_all.sh";
    const std::string whole = readFile(script);
    const std::size_t cut = whole.find('\n', whole.size() / 2);
    ASSERT_NE(cut, std::string::npos);
    {
        std::ofstream(script, std::ios::binary | std::ios::trunc) << whole.substr(0, cut + 1);
    }
    const ProcessResult refused = RunIn(out, "VQImLA", {"/BAT=" + script.string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(refused.exitCode, 255) << Describe(refused);
    EXPECT_NE((refused.out + refused.err).find("the general script " + script.string() + " is cut short"),
              std::string::npos)
        << Describe(refused);
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'", database), "0");

    // Whole again, it imports.
    {
        std::ofstream(script, std::ios::binary | std::ios::trunc) << whole;
    }
    const ProcessResult imported = RunIn(out, "VQImLA", {"/BAT=" + script.string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(imported.exitCode, 0) << Describe(imported);
    for (const char* table : kTables)
        EXPECT_EQ(pg.query(std::string("SELECT count(*) FROM ") + table, database), ShopCount(table)) << table;
    pg.query("DROP DATABASE " + database + " WITH (FORCE)");
}

// A conversion into a folder whose import still runs would write over the
// files the import is loading. The import here is the launcher running a
// script of the test's that waits on a FIFO the test controls; meanwhile
// the converter is refused, naming the folder and the import, and leaves
// the earlier run's files as they were. Released, the import ends and the
// conversion runs.
TEST(StoppedImports, AConversionIntoAFolderThatAnImportStillLoadsIsRefusedAndRunsOnceItHasEnded)
{
    TempDir work;
    const fs::path out = morvane::testing::MakeRunFolder(
        work.path(), "[shop]\nDriver=" + std::string(morvane::testing::kSqliteOdbc) + "\nDatabase=" MORVANE_EXAMPLE_SHOP_DB "\n",
        "");
    const std::vector<std::string> convert = {"/D=shop",       "/T=*.*",   "/IMPS=Unix", "/DIR=" + out.string() + "/",
                                              "/TD=held_shop", "/TARGET=PostgreSQL", "/TVER=15"};
    const ConverterRun earlier = morvane::testing::ConvertIn(work.path(), out, convert);
    ASSERT_EQ(earlier.exitCode, 0) << Describe(earlier);
    const std::string marker = readFile(out / "morvane_run.marker");
    const std::string general = readFile(out / "morvane_all.sh");

    // The script says it runs on one FIFO and waits on the other until the
    // test releases it.
    const fs::path ready = work / "ready";
    const fs::path release = work / "release";
    ASSERT_EQ(::mkfifo(ready.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
    const fs::path script = out / "hold.sh";
    {
        // It announces a table as the general script does: an import that
        // runs no object's script imported nothing.
        std::ofstream(script) << "#!/bin/sh\necho importing > '" << ready.string() << "'\nread -r line < '"
                              << release.string() << "'\necho released\necho 'Importing Table t to PostgreSQL'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    struct Release {
        const fs::path& fifo;
        bool done = false;
        void operator()()
        {
            if (done)
                return;
            done = true;
            // Read-write never blocks on a FIFO, whether the script is
            // reading it yet or not.
            const int fd = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t n = ::write(fd, "go\n", 3);
                ::close(fd);
            }
        }
        ~Release() { (*this)(); }
    } releaseImport{release};

    const int readyFd = ::open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readyFd, 0);
    const pid_t import =
        morvane::testing::StartIn(out, "VQImLA", {"/BAT=" + script.string(), "/D=PostgreSQL"}, work / "import.txt");
    ASSERT_GT(import, 0);
    // The bound only keeps a failing launcher from hanging the test.
    pollfd started{readyFd, POLLIN, 0};
    const int polled = ::poll(&started, 1, 120000);
    ::close(readyFd);
    ASSERT_EQ(polled, 1) << readFile(work / "import.txt");

    const ConverterRun refused = morvane::testing::ConvertIn(work.path(), out, convert);
    EXPECT_EQ(refused.exitCode, 255) << Describe(refused);
    const std::string lockFile = (out / Vqe::ImportLock::kFileName).string();
    for (const std::string& said : {"the output folder " + out.string() + "/ is in use",
                                    "an import of it started by VQImLA (process " + std::to_string(import) + ";",
                                    "holds its import lock " + lockFile})
        EXPECT_NE((refused.screen() + refused.log).find(said), std::string::npos) << said << "\n" << Describe(refused);
    EXPECT_EQ(readFile(out / "morvane_run.marker"), marker);
    EXPECT_EQ(readFile(out / "morvane_all.sh"), general);

    releaseImport();
    EXPECT_EQ(morvane::testing::WaitFor(import), 0) << readFile(work / "import.txt");
    const ConverterRun again = morvane::testing::ConvertIn(work.path(), out, convert);
    EXPECT_EQ(again.exitCode, 0) << Describe(again);
    EXPECT_NE(readFile(out / "morvane_run.marker"), marker);
}
