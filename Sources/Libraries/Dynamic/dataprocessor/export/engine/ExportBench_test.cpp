// The export benchmarks that bench/export-throughput.sh runs (disabled in
// the test run): rows per second of a large PostgreSQL table exported to a
// delimited file beside psql's own \copy to a file, and the peak resident
// memory of exporting tables of large LOBs. They print figures and check
// only that the export itself worked.
#include "exporter/VQDataExporter.h"
#include "testing/ExportTestHost.h"

#include "manager/ODBCManager.h"
#include "support/OdbcTestSources.h"

#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;
using morvane::testing::PgServer;

long EnvNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// Seconds of CPU this process (or its waited-for children) used so far: on
// a shared machine the CPU time of a leg varies less than its wall time.
double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Kilobytes of the process's peak resident set.
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The PostgreSQL data source, optionally read through a cursor a few rows
// at a time, so that the driver does not hold the whole result in memory.
std::shared_ptr<IVQDBDatabaseSession> Session(long fetchRows)
{
    const std::string dsn = VQDBTesting::OdbcTestSources::instance().Postgres();
    if (fetchRows > 0) {
        const char* current = std::getenv("ODBCINI");
        std::ifstream in(current ? current : "");
        std::ostringstream text;
        for (std::string line; std::getline(in, line);) {
            text << line << "\n";
            if (line == "[" + dsn + "]")
                text << "UseDeclareFetch=1\nFetch=" << fetchRows << "\n";
        }
        const auto path = VQDBTesting::OdbcTestSources::instance().folder() / "odbc-bench.ini";
        std::ofstream(path) << text.str();
        setenv("ODBCINI", path.c_str(), 1);
    }
    static auto manager = [] {
        auto m = PluginHelpers::CreateDatabaseManager(0);
        m->Initialize(false);
        return m;
    }();
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(dsn.c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    return session->Connect() == 0 ? session : nullptr;
}

double Export(const std::string& table, long fetchRows, const std::filesystem::path& folder, bool lobsInside)
{
    auto session = Session(fetchRows);
    EXPECT_TRUE(session);
    if (!session)
        return -1;
    ExportTestHost host;
    host.target.dbmsType = VQDB_DB_POSTGRESQL;
    host.session = session;
    host.tableName = table;
    host.filesName = table;
    host.dir = folder.string();
    host.lobsInside = lobsInside;
    ExportTestOwner owner;
    auto log = MakeExportLog();
    VQDataExporter exporter;
    exporter.Initialization(&host, session, &owner, log);
    exporter.InitAddConnection(std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR));
    const auto start = Clock::now();
    int r = -1;
    try {
        r = exporter.ExportData(nullptr, "select * from " + table);
    } catch (const Vqe::MorvaneError&) {
        r = -1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(0, r) << log->FileText();
    return seconds;
}

TEST(ExportBench, DISABLED_Throughput)
{
    const long rows = EnvNumber("MORVANE_BENCH_ROWS", 1000000);
    auto& server = PgServer::instance();
    // Two tables: one whose notes hold the column delimiter (every row then
    // goes to the conflict file, written in COPY text escapes), one without.
    for (const auto& [table, note] : {std::pair<const char*, const char*>{"bench_plain", "plain note number "},
                                      {"bench_comma", "note, with a comma, number "}}) {
        server.query(std::string("drop table if exists ") + table + "; create table " + table +
                     "(id bigint, name varchar(40), amount numeric(12,2), created timestamp, note varchar(100));"
                     " insert into " + table + " select i, 'name ' || i, i * 1.25,"
                     " timestamp '2024-01-01' + i * interval '1 second', '" + note + "' || i"
                     " from generate_series(1, " + std::to_string(rows) + ") i; analyze " + table);
        morvane::testing::TempDir folder;
        const double cpuBefore = CpuSeconds(RUSAGE_SELF);
        const double ours = Export(table, EnvNumber("MORVANE_BENCH_FETCH", 0), folder.path(), true);
        const double ourCpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
        const auto file = folder.path() / "copy.txt";
        const double childCpuBefore = CpuSeconds(RUSAGE_CHILDREN);
        const auto start = Clock::now();
        const auto copy = server.psql(std::string("\\copy (select * from ") + table + ") to " +
                                      morvane::testing::Literal(file.string()) + "\n");
        const double theirs = std::chrono::duration<double>(Clock::now() - start).count();
        const double theirCpu = CpuSeconds(RUSAGE_CHILDREN) - childCpuBefore;
        ASSERT_EQ(0, copy.exitCode) << copy.err;
        std::printf("%s, %ld rows\n  exporter: %.0f rows/s (%.2f s, client CPU %.2f s)\n"
                    "  psql \\copy: %.0f rows/s (%.2f s, client CPU %.2f s)\n  ratio: %.2f (target 0.80)\n",
                    table, rows, rows / ours, ours, ourCpu, rows / theirs, theirs, theirCpu, theirs / ours);
    }
}

TEST(ExportBench, DISABLED_LobMemory)
{
    const long rows = EnvNumber("MORVANE_BENCH_LOB_ROWS", 2000);
    const long megabytes = EnvNumber("MORVANE_BENCH_LOB_MB", 1);
    auto& server = PgServer::instance();
    // Values of the given size with a comma, a backslash and line breaks in
    // them, so that their rows go through the conflict file as well.
    server.query("drop table if exists bench_lob; create table bench_lob(id int, doc text, bin bytea);"
                 " insert into bench_lob select i, repeat(E'lob text, \\\\ with\r\n breaks ', " +
                 std::to_string(megabytes * 1024 * 1024 / 32) + "), decode(repeat('00ff0d0a', " +
                 std::to_string(megabytes * 1024 * 1024 / 4) + "), 'hex') from generate_series(1, " +
                 std::to_string(rows) + ") i");
    const long before = PeakKb();
    morvane::testing::TempDir folder;
    const double seconds = Export("bench_lob", 1, folder.path(), true);
    const long after = PeakKb();
    std::printf("LOB table: %ld rows of %ld MB text and %ld MB binary, %.2f s\n"
                "VmHWM before export: %ld kB, after: %ld kB\ntarget: at most %ld kB\n",
                rows, megabytes, megabytes, seconds, before, after, 128 * 1024 + 2 * megabytes * 1024);
}

// The same LOB table only fetched and read piece by piece, nothing written:
// the peak of the driver and the result-set connection alone, beside which
// the engine's own share of DISABLED_LobMemory shows.
TEST(ExportBench, DISABLED_LobMemoryFetchOnly)
{
    const long rows = EnvNumber("MORVANE_BENCH_LOB_ROWS", 2);
    const long megabytes = EnvNumber("MORVANE_BENCH_LOB_MB", 200);
    auto& server = PgServer::instance();
    server.query("drop table if exists bench_lob; create table bench_lob(id int, doc text, bin bytea);"
                 " insert into bench_lob select i, repeat(E'lob text, \\\\ with\r\n breaks ', " +
                 std::to_string(megabytes * 1024 * 1024 / 32) + "), decode(repeat('00ff0d0a', " +
                 std::to_string(megabytes * 1024 * 1024 / 4) + "), 'hex') from generate_series(1, " +
                 std::to_string(rows) + ") i");
    auto session = Session(1);
    ASSERT_TRUE(session);
    ExportTestHost host;
    host.target.dbmsType = VQDB_DB_POSTGRESQL;
    host.session = session;
    host.tableName = host.filesName = "bench_lob";
    ExportTestOwner owner;
    VQDataExporter exporter;
    exporter.Initialization(&host, session, &owner, MakeExportLog());
    auto connection = std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR);
    exporter.InitAddConnection(connection);
    const long before = PeakKb();
    ASSERT_EQ(0, exporter.Execute(nullptr, "select * from bench_lob"));
    std::uint64_t bytes = 0;
    while (connection->SQLFetch() == 0)
        for (auto& column : connection->Columns())
            if (column.longData)
                for (short rc = 1; rc == 1;) {
                    rc = connection->SQLGetData(&column, -1, nullptr, false);
                    if (column.lengthIndicator > 0)
                        bytes += static_cast<std::uint64_t>(column.lengthIndicator);
                }
    std::printf("fetch only: %ld rows of %ld MB, %llu bytes read\nVmHWM before: %ld kB, after: %ld kB\n", rows, megabytes,
                static_cast<unsigned long long>(bytes), before, PeakKb());
}

// The throughput table only fetched, each value brought to its text form,
// nothing written: the rate of the driver and the result-set connection,
// the ceiling of the exporter's rate.
TEST(ExportBench, DISABLED_ThroughputFetchOnly)
{
    const long rows = EnvNumber("MORVANE_BENCH_ROWS", 1000000);
    auto& server = PgServer::instance();
    server.query("drop table if exists bench_plain; create table bench_plain(id bigint, name varchar(40), amount "
                 "numeric(12,2), created timestamp, note varchar(100)); insert into bench_plain select i, 'name ' || i, "
                 "i * 1.25, timestamp '2024-01-01' + i * interval '1 second', 'plain note number ' || i from "
                 "generate_series(1, " + std::to_string(rows) + ") i; analyze bench_plain");
    auto session = Session(EnvNumber("MORVANE_BENCH_FETCH", 0));
    ASSERT_TRUE(session);
    ExportTestHost host;
    host.target.dbmsType = VQDB_DB_POSTGRESQL;
    host.session = session;
    host.tableName = host.filesName = "bench_plain";
    ExportTestOwner owner;
    VQDataExporter exporter;
    exporter.Initialization(&host, session, &owner, MakeExportLog());
    auto connection = std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR);
    exporter.InitAddConnection(connection);
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    const auto start = Clock::now();
    ASSERT_EQ(0, exporter.Execute(nullptr, "select * from bench_plain"));
    long fetched = 0;
    while (connection->SQLFetch() == 0) {
        for (auto& column : connection->Columns()) {
            column.rowConverted = false;
            column.UpdateData();
        }
        ++fetched;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("fetch only: %ld rows, %.0f rows/s (%.2f s, client CPU %.2f s), VmHWM %ld kB\n", fetched,
                fetched / seconds, seconds, CpuSeconds(RUSAGE_SELF) - cpuBefore, PeakKb());
}

} // namespace
