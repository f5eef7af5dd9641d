// The writer side: rows handed over out of order come out in fetch order,
// a missing row holds back the rest (counted at the end), parts split
// before the row that would overflow them, INSERT parts each start their
// own statement with their first row, and failures reach the pipeline.
#include "parallel/OutputerManager.h"
#include "parallel/testing/ScriptedParallel.h"
#include "testing/ExportTestHost.h"

#include "runtime/logging/LogWrapper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace ParallelTesting;
using MultiExportData::COutputerManager;

namespace {

struct Sink : MultiExportData::IPipelineSink {
    std::atomic<std::uint64_t> bytes{0};
    std::vector<std::string> errors;
    std::mutex m;
    void AddBytes(std::uint64_t n) override { bytes += n; }
    bool SendErrorEvent(const std::string& message) override
    {
        std::lock_guard<std::mutex> lock(m);
        errors.push_back(message);
        return false;
    }
};

// An agent that only carries a row number and a text.
struct Row : IOutputerAgent {
    Row(long n, std::string t) : n(n), t(std::move(t)) {}
    void Reset(unsigned long) override {}
    void ProcessEvent(const CEvent&) override {}
    long GetIndex() const override { return n; }
    void SetCurrentRowBox(MultiExportData::RowBox*) override {}
    std::string GetResultStr() override { return t; }
    void CalcResultString() override {}
    void CalcPrefixResultString() override {}
    const char* GetDelimiter(bool, const IColumnDescription*) override { return ""; }
    long n;
    std::string t;
};

std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Fixture {
    Fixture()
    {
        host.dir = dir.path().string();
        host.filesName = "T";
        host.target.dbmsType = VQDB_DB_POSTGRESQL;
        std::snprintf(host.delim.m_statementLineBreak, sizeof host.delim.m_statementLineBreak, "\n");
        host.tableName = "public.t";
        exporter.Add(std::make_shared<TestColumn>("a", 12, 10));
        exporter.Add(std::make_shared<TestColumn>("b", 12, 10));
    }
    morvane::testing::TempDir dir;
    ExportTestHost host;
    TestExporter exporter;
    Sink sink;
};

} // namespace

TEST(OutputerManager, RowsComeOutInFetchOrder)
{
    Fixture f;
    COutputerManager manager(1, &f.host, &f.exporter, 0, f.sink);
    EXPECT_EQ((f.dir.path() / "T_del.txt").string(), f.host.conflictFile.str());
    ASSERT_TRUE(manager.Init());
    for (long i = 9; i >= 0; --i)
        manager.Write(std::make_shared<Row>(i, std::to_string(i) + "\n"));
    manager.Finalize();
    EXPECT_EQ("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n", Read(f.dir.path() / "T.txt"));
    EXPECT_EQ(0u, manager.NotWritten());
    EXPECT_EQ(20u, f.sink.bytes.load());
}

TEST(OutputerManager, MissingRowHoldsBackTheRest)
{
    Fixture f;
    COutputerManager manager(1, &f.host, &f.exporter, 0, f.sink);
    ASSERT_TRUE(manager.Init());
    for (long i = 0; i < 10; ++i)
        if (i != 5)
            manager.Write(std::make_shared<Row>(i, std::to_string(i)));
    manager.StopWriteThread();
    manager.Finalize();
    EXPECT_EQ("01234", Read(f.dir.path() / "T.txt"));
    EXPECT_EQ(4u, manager.NotWritten());
}

TEST(OutputerManager, PartsSplitBeforeTheRowThatOverflows)
{
    Fixture f;
    f.host.partSize = 10;
    COutputerManager manager(1, &f.host, &f.exporter, 0, f.sink);
    ASSERT_TRUE(manager.Init());
    manager.Write(std::make_shared<Row>(0, "aaaa\n"));
    manager.Write(std::make_shared<Row>(1, "bbbb\n"));
    manager.Write(std::make_shared<Row>(2, "cccccccccccc\n"));  // longer than a part
    manager.Write(std::make_shared<Row>(3, "dd\n"));
    manager.Finalize();
    EXPECT_EQ("aaaa\nbbbb\n", Read(f.dir.path() / "T.txt"));
    EXPECT_EQ("cccccccccccc\n", Read(f.dir.path() / "T2.txt"));
    EXPECT_EQ("dd\n", Read(f.dir.path() / "T3.txt"));
    EXPECT_EQ(2, f.host.dataPart);
}

TEST(OutputerManager, InsertPartsEachStartTheirStatement)
{
    Fixture f;
    f.host.format = static_cast<KRV_OUT>(4);
    f.host.partSize = 76;
    COutputerManager manager(1, &f.host, &f.exporter, 0, f.sink);
    ASSERT_TRUE(manager.Init());
    manager.Write(std::make_shared<Row>(0, "(1,2)\n"));
    manager.Write(std::make_shared<Row>(1, ",(3,4)\n"));
    manager.Write(std::make_shared<Row>(2, ",(5,6)\n"));
    manager.Finalize();
    const std::string head = "INSERT INTO public.t (a, b) OVERRIDING SYSTEM VALUE VALUES \n";
    EXPECT_EQ(head + "(1,2)\n,(3,4)\n;", Read(f.dir.path() / "T.txt"));
    EXPECT_EQ(head + "(5,6)\n;", Read(f.dir.path() / "T2.txt"));
}

TEST(OutputerManager, EmptyTableFiles)
{
    for (int format : {0, 4}) {
        Fixture f;
        f.host.format = static_cast<KRV_OUT>(format);
        COutputerManager manager(1, &f.host, &f.exporter, 0, f.sink);
        ASSERT_TRUE(manager.Init());
        manager.Finalize();
        // No rows: an empty file, with no INSERT statement that has no rows.
        EXPECT_TRUE(std::filesystem::exists(f.dir.path() / "T.txt"));
        EXPECT_EQ("", Read(f.dir.path() / "T.txt"));
    }
}

TEST(OutputerManager, InitRefusesTargetsAndFormats)
{
    struct Case {
        std::int64_t target;
        int format;
        const char* cause;
    };
    const Case cases[] = {{VQDB_DB_SYBASE, 0, "target base not support"},
                          {VQDB_DB_POSTGRESQL, 2, "outFormat not support"},
                          {VQDB_DB_ORA, 4, "outFormat not support"}};
    for (const Case& c : cases) {
        Fixture f;
        auto log = MakeExportLog();
        CLogWrapper::Init(log);
        f.host.target.dbmsType = c.target;
        f.host.format = static_cast<KRV_OUT>(c.format);
        COutputerManager manager(1, &f.host, &f.exporter, 0, f.sink);
        EXPECT_FALSE(manager.Init());
        EXPECT_NE(std::string::npos,
                  log->TraceText().find(std::string("Cannot support outformat for this target [%s]") + c.cause + "\n"));
        EXPECT_NE(std::string::npos, log->FileText().find("Failed "));
        CLogWrapper::Init(nullptr);
    }
}

TEST(OutputerManager, FailedWriteIsAnError)
{
    Fixture f;
    f.host.dir = "/dev";
    f.host.outTextFileName = "full";
    COutputerManager manager(1, &f.host, &f.exporter, 0, f.sink);
    ASSERT_TRUE(manager.Init());
    manager.Write(std::make_shared<Row>(0, std::string(1 << 20, 'x')));
    manager.StopWriteThread();
    std::lock_guard<std::mutex> lock(f.sink.m);
    ASSERT_EQ(1u, f.sink.errors.size());
    EXPECT_NE(std::string::npos, f.sink.errors[0].find("WriteThread std::exception[")) << f.sink.errors[0];
}

TEST(OutputerManager, LobFilesIntoNewFolders)
{
    Fixture f;
    COutputerManager manager(1, &f.host, &f.exporter, 0, f.sink);
    const auto folder = f.dir.path() / "lobs" / "T.c";
    const auto file = folder / "T.0";
    EXPECT_TRUE(manager.WriteDataToFile(file.c_str(), "ab\0c", 4, folder.c_str()));
    EXPECT_EQ(std::string("ab\0c", 4), Read(file));
    EXPECT_EQ(4u, f.sink.bytes.load());
    EXPECT_THROW(manager.WriteDataToFile((f.dir.path() / "none" / "x").c_str(), "a", 1, nullptr), std::logic_error);
}

TEST(OutputerManager, RowsHandedOverWhileTheWriterLooksAwayAreWrittenBeforeItStops)
{
    // The writer finds the queue empty and loses its processor; meanwhile
    // the convert threads hand over the table's last rows and the pipeline
    // asks the writer to stop. When it runs again it must still take those
    // rows: a stop only ends the writing once the queue is empty after it.
    struct LooksAway : COutputerManager {
        using COutputerManager::COutputerManager;
        std::atomic<bool> armed{false};
        std::atomic<bool> away{false};
        void QueueLookedAt(bool empty) override
        {
            if (!empty || !armed.exchange(false))
                return;
            away = true;
            while (!StopRequested())
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    };
    Fixture f;
    LooksAway manager(1, &f.host, &f.exporter, 0, f.sink);
    manager.armed = true;
    ASSERT_TRUE(manager.Init());
    while (!manager.away)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    std::string expected;
    for (long i = 0; i < 7; ++i) {
        manager.Write(std::make_shared<Row>(i, std::to_string(i) + "\n"));
        expected += std::to_string(i) + "\n";
    }
    manager.Finalize();
    EXPECT_EQ(expected, Read(f.dir.path() / "T.txt"));
    EXPECT_EQ(0u, manager.NotWritten());
    EXPECT_EQ(7u, manager.Handed());
    EXPECT_EQ(7u, manager.Written());
}
