// Throughput of the parallel export against psql's own \copy of the same
// table (disabled: bench/parallel-export.sh runs it on an optimised tree).
#include "parallel/VQDataExporterMulti.h"
#include "parallel/testing/ModelTable.h"
#include "testing/OdbcTestConnection.h"
#include "parallel/testing/ScriptedParallel.h"
#include "testing/ExportTestHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "support/DbServers.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"
#include "support/OdbcTestSources.h"
#include "testing/ScriptedSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace ParallelTesting;

TEST(ParallelBench, DISABLED_Throughput)
{
    const char* rowsText = std::getenv("MORVANE_BENCH_ROWS");
    const long rows = rowsText ? std::atol(rowsText) : 1000000;
    auto& server = morvane::testing::PgServer::instance();
    const std::string dsn = "DSN=" + VQDBTesting::OdbcTestSources::instance().Postgres() + ";UID=postgres;PWD=";
    server.query("drop table if exists bench_par; create table bench_par (id int, t text, v varchar(60), n numeric(12,3), "
                 "ts timestamp(6)); insert into bench_par select g, 'text ' || g || ', with a comma', md5(g::text), "
                 "g / 7.0, timestamp '2020-01-01' + g * interval '1.000001 second' from generate_series(1, " +
                 std::to_string(rows) + ") g;");
    morvane::testing::TempDir dir;
    const auto copyStart = std::chrono::steady_clock::now();
    const auto copy = server.psql("\\copy bench_par to " +
                                  morvane::testing::Literal((dir.path() / "copy.txt").string()) +
                                  " with (delimiter ',')\n");
    ASSERT_EQ(0, copy.exitCode) << copy.err;
    const double copySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - copyStart).count();
    std::printf("psql \\copy: %ld rows in %.2f s\n", rows, copySeconds);
    for (int threads : {1, 2, 4, 8}) {
        ExportTestHost host;
        host.source.dbmsType = VQDB_DB_DB2;
        host.source.dbmsSubType = VQDB_DB2_UDB_FOR_LUW;
        host.multiExport = true;
        host.dir = dir.path().string();
        host.filesName = "par" + std::to_string(threads);
        host.delim.m_colDelimiter[0] = ',';
        std::snprintf(host.delim.m_lineDelimiter, sizeof host.delim.m_lineDelimiter, "\n");
        host.delim.m_lineDelimiterLength = 1;
        auto session = std::make_shared<VQResultSetTesting::ScriptedSession>(host.source);
        host.session = session;
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "MULTIPROCESS_COUNT_CONVERT_THREAD",
                                                           Vqe::U8CString(std::to_string(threads)));
        auto table = MakeTable("public", "bench_par");
        table->columns = {MakeColumnInfo("id", 35, "INTEGER"), MakeColumnInfo("t", 17, "CLOB"),
                          MakeColumnInfo("v", 12, "VARCHAR", "", 60), MakeColumnInfo("n", 26, "NUMERIC", "", 12),
                          MakeColumnInfo("ts", 53, "TIMESTAMP", "", 0, 6)};
        ExportTestOwner owner;
        VQDataExporterMulti exporter;
        exporter.Initialization(&host, session, &owner, nullptr);
        exporter.InitAddConnection(std::make_shared<OdbcTestConnection>(dsn));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(0, exporter.ExportData(table, ""));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("parallel export, %d convert threads: %.2f s, %.2f of \\copy's rate\n", threads, seconds,
                    copySeconds / seconds);
    }
}
