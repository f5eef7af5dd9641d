// The whole pipeline over a scripted connection: every row reaches the file
// once and in fetch order for every convert thread count, pauses when the
// row boxes run out and resumes, the row limit, failures of the fetch, of
// a column read, of a conversion and of the writer ending the table
// "Failed" within a time limit, and pipelines of several tables at once.
#include "parallel/MultiExportData.h"
#include "parallel/testing/ScriptedParallel.h"
#include "support/ThreadStartFailure.h"
#include "testing/ExportTestHost.h"
#include "testing/ReportObjects.h"

#include "access/CVQDBOptionWrapper.h"
#include "runtime/logging/LogWrapper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

using namespace ParallelTesting;
using morvane::testing::RefuseThreadStart;
using morvane::testing::ThreadStarts;

namespace {

// Gives the file's bytes as they stand. A file that cannot be opened reads as an empty string, the
// same as an empty file.
std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A column whose conversions can be slowed or made to fail at one row.
struct HookedColumn : TestColumn {
    using TestColumn::TestColumn;
    // Wraps the agent that the base column makes and forwards each call to it; only
    // TransformPureData adds something, the hold and the failure. The column pointer does not own:
    // the column must outlive its agents, which Pipeline sees to by keeping its columns in
    // shared_ptr members while the exporter object lives inside Run.
    struct Agent : IMemoryAgent {
        std::unique_ptr<IMemoryAgent> inner;
        const HookedColumn* column;
        const char* GetTraceName() const override { return "Hooked"; }
        short ExecFillMemory(DataReader r, LengthProbe p) override { return inner->ExecFillMemory(r, p); }
        const char* GetDataBuffer() const override { return inner->GetDataBuffer(); }
        long GetDataLength() const override { return inner->GetDataLength(); }
        void TransformPureData() override
        {
            // The counter sits in the column, so n numbers the conversions from 0 over all agents
            // together. With several convert threads it is the order in which they got here, which
            // need not be the fetch order.
            const std::uint64_t n = column->transforms++;
            // slowAt has an effect only together with holdUntil; calling an empty std::function
            // would throw instead of waiting.
            if (n == column->slowAt && column->holdUntil) {
                // Bounded: a pipeline that never gets there fails the test's
                // checks rather than hanging.
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!column->holdUntil() && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // Thrown before the inner agent runs, so the failing value is never converted. The
            // exception leaves through the convert thread, whose trace line the failure test looks
            // for.
            if (n == column->throwAt)
                throw std::runtime_error("value cannot be converted");
            inner->TransformPureData();
        }
    };
    std::unique_ptr<IMemoryAgent> CreateMemoryAgent() const override
    {
        // The base class is named explicitly because an unqualified call would come back to this
        // override and recurse without end.
        auto agent = std::make_unique<Agent>();
        agent->inner = CDefaultColumn::CreateMemoryAgent();
        agent->column = this;
        return agent;
    }
    // Mutable because the agents see the column as const, atomic because several convert threads
    // count at once.
    mutable std::atomic<std::uint64_t> transforms{0};
    // The largest 64-bit value, a count no run reaches, so the hold is off unless a test sets it.
    std::uint64_t slowAt = ~0ull;
    // The conversion of row slowAt waits until this answers true.
    std::function<bool()> holdUntil;
    std::uint64_t throwAt = ~0ull;
};

// Computes a value from the row number alone, so that the expected file can be worked out without
// storing the rows. Columns count from 1, and the first member of a ScriptedValue marks a null.
// Row 40 gives "40", "v240,x" (40 * 31 = 1240, modulo 1000) and the byte 0x28; rows 3, 10, 17 and
// so on have a null in column 2.
ScriptedValue RowValue(std::uint64_t row, int column)
{
    switch (column) {
    case 1:
        return {false, std::to_string(row)};
    case 2:
        // The comma inside the text equals the column delimiter, so a writer that failed to escape
        // it would show up as an extra column.
        return row % 7 == 3 ? ScriptedValue{true, {}} : ScriptedValue{false, "v" + std::to_string(row * 31 % 1000) + ",x"};
    default:
        return {false, std::string(1, static_cast<char>(row % 256))};
    }
}

// The file line for RowValue's row, built without the exporter's code. Row 40 becomes
// 40,v240\054x,\\x28 and row 3 becomes 3,\N,\\x03: a null is \N, the comma in the text its octal
// escape, the byte two hex digits after two backslashes. A change in RowValue needs the same
// change here.
std::string ExpectedLine(std::uint64_t row)
{
    static const char digits[] = "0123456789abcdef";
    const unsigned char b = static_cast<unsigned char>(row % 256);
    std::string line = std::to_string(row) + ",";
    line += row % 7 == 3 ? "\\N" : "v" + std::to_string(row * 31 % 1000) + "\\054x";
    line += std::string(",\\\\x") + digits[b >> 4] + digits[b & 15] + "\n";
    return line;
}

// Everything one table's run needs: a directory, a host, three hooked columns, a scripted
// connection and a log. A test changes the public members after construction and before Run, for
// instance to set a row limit or inject a failure.
struct Pipeline {
    explicit Pipeline(std::uint64_t rows)
    {
        host.dir = dir.path().string();
        host.filesName = "T";
        // The escapes in ExpectedLine belong to this target; another target writes the same values
        // differently, as the golden byte test shows.
        host.target.dbmsType = VQDB_DB_POSTGRESQL;
        std::snprintf(host.delim.m_colDelimiter, sizeof host.delim.m_colDelimiter, ",");
        host.delim.m_colDelimiterLength = 1;
        std::snprintf(host.delim.m_lineDelimiter, sizeof host.delim.m_lineDelimiter, "\n");
        host.delim.m_lineDelimiterLength = 1;
        id = std::make_shared<HookedColumn>("id", 4, 10);
        text = std::make_shared<HookedColumn>("v", 12, 40);
        bin = std::make_shared<HookedColumn>("b", -4, 0, true, 2);
        exporter.Add(id);
        exporter.Add(text);
        exporter.Add(bin);
        // One type for each column, in the order of the Add calls above; RowValue's column numbers
        // follow the same order.
        connection = std::make_shared<ScriptedConnection>(rows, std::vector<short>{-8, -8, -2}, RowValue);
        exporter.connection = connection;
        table = ReportTesting::Make<ReportTesting::Table>("s", "t", 0);
        exporter.table = table;
        log = MakeExportLog();
        // The log is set through a static call and not per pipeline, so where two Pipelines are
        // alive, read the log of the one built last.
        CLogWrapper::Init(log);
    }
    ~Pipeline() { CLogWrapper::Init(nullptr); }

    // Returns compute's result, 0 for a finished table and -1 for a failed one. The exporter
    // object is local and is destroyed before the caller looks at the file or the log. elapsed
    // covers compute alone.
    int Run(unsigned threads, unsigned boxes)
    {
        CMultiExportData pipeline(&host, &exporter, 0, threads, boxes);
        const auto start = std::chrono::steady_clock::now();
        const int result = pipeline.compute(table);
        elapsed = std::chrono::steady_clock::now() - start;
        return result;
    }
    std::string Data() const { return Read(dir.path() / "T.txt"); }

    // Declared first and so destroyed last, after the members that may still use files in it.
    morvane::testing::TempDir dir;
    ExportTestHost host;
    TestExporter exporter;
    std::shared_ptr<HookedColumn> id, text, bin;
    std::shared_ptr<ScriptedConnection> connection;
    std::shared_ptr<IVQDBTableInfo> table;
    std::shared_ptr<morvane::testing::RecordingSink> log;
    std::chrono::steady_clock::duration elapsed{};
};

// Rows 0 to rows - 1 in fetch order; 0 rows give an empty string.
std::string Expected(std::uint64_t rows)
{
    std::string all;
    for (std::uint64_t r = 0; r < rows; ++r)
        all += ExpectedLine(r);
    return all;
}

} // namespace

// A million rows for every convert thread count, each count a test of its
// own so that they run side by side.
class MultiExportDataRows : public ::testing::TestWithParam<unsigned> {};

TEST_P(MultiExportDataRows, EveryRowOnceInFetchOrder)
{
    constexpr std::uint64_t kRows = 1000000;
    const unsigned threads = GetParam();
    Pipeline p(kRows);
    // A small bank keeps the fetch waiting on the convert threads.
    ASSERT_EQ(0, p.Run(threads, 64));
    // Comparing the whole file finds a lost, doubled or misplaced row alike, since each line
    // starts with its own row number.
    ASSERT_EQ(Expected(kRows), p.Data());
    std::uint64_t rows = 0;
    // compute leaves the row count as a parameter on the table object; it is read back here under
    // that name.
    CVQDBOptionWrapper::GetParam(p.table, "RowsCount", rows);
    EXPECT_EQ(kRows, rows);
    EXPECT_NE(std::string::npos,
              p.log->FileText().find("\nData exported (s.t): Ok (" + std::to_string(kRows) + " rows exported, "));
}

// Range leaves out its end, so this gives 1 to 8, the limits the constructor keeps. A change of
// kMaxConvertThreads needs a new end here.
INSTANTIATE_TEST_SUITE_P(ConvertThreads, MultiExportDataRows, ::testing::Range(1u, 9u));

TEST(MultiExportData, PauseAndResumeLoseNoRow)
{
    Pipeline p(2000);
    // A conversion held until the fetch thread, finding no free box, has
    // paused the pipeline and ended.
    p.text->slowAt = 500;
    // Runs on the convert thread while the test thread is inside compute. With only 4 boxes for
    // 2000 rows, the fetch cannot have reached the last row while conversion 500 is held, so a
    // finished fetch thread means a pause.
    p.text->holdUntil = [&p] { return p.log->TraceText().find("finish fetch_thread") != std::string::npos; };
    ASSERT_EQ(0, p.Run(1, 4));
    EXPECT_EQ(Expected(2000), p.Data());
    // The fetch thread gave up waiting for a box and was started again.
    const std::string trace = p.log->TraceText();
    std::size_t starts = 0;
    for (auto at = trace.find("start fetch_thread"); at != std::string::npos; at = trace.find("start fetch_thread", at + 1))
        ++starts;
    // Only a lower bound: one start and at least one resume. How often the fetch pauses beyond
    // that depends on timing.
    EXPECT_GE(starts, 2u) << trace.substr(0, 2000);
}

TEST(MultiExportData, RowLimitAndEmptyTable)
{
    Pipeline limited(100);
    limited.host.maxRows = 5;
    ASSERT_EQ(0, limited.Run(2, 16));
    EXPECT_EQ(Expected(5), limited.Data());
    // Five rows are written but six fetches made: the limit shows only when one more row is asked
    // for, and that row does not reach the file.
    EXPECT_EQ(6u, limited.connection->fetches.load());

    Pipeline empty(0);
    ASSERT_EQ(0, empty.Run(2, 16));
    EXPECT_EQ("", empty.Data());
    EXPECT_NE(std::string::npos, empty.log->FileText().find("\nData exported (s.t): Ok (0 rows exported, 0Kb, "));
}

TEST(MultiExportData, FailuresEndTheTableFailed)
{
    // inject changes a ready Pipeline before its run; message is the part of the trace that tells
    // which stage failed.
    struct Case {
        const char* name;
        std::function<void(Pipeline&)> inject;
        const char* message;
    };
    const Case cases[] = {
        {"fetch", [](Pipeline& p) { p.connection->failFetchAt = 300; }, "connectToDB->SQLFetch ret:-1 error[fetch failed here]"},
        {"column read", [](Pipeline& p) {
             p.connection->failGetDataAt = 200;
             p.connection->failGetDataColumn = 3;
         }, "SQLGetData not SUCCESS [-1] col_number=3 : get data failed here"},
        {"conversion", [](Pipeline& p) { p.bin->throwAt = 1000; }, "ConvertThreads std::exception[value cannot be converted]"},
        {"writer", [](Pipeline& p) {
             // Directory and file name together give /dev/full, the Linux device that opens
             // normally and refuses writes for lack of space. The expected message stops at the
             // bracket, so it does not depend on the system's error text.
             p.host.dir = "/dev";
             p.host.outTextFileName = "full";
         }, "WriteThread std::exception["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Far more rows than the 64 boxes and than the points of failure, so the other threads
        // still have work or are waiting when the error comes and have to be stopped.
        Pipeline p(200000);
        c.inject(p);
        EXPECT_EQ(-1, p.Run(4, 64));
        EXPECT_LT(p.elapsed, std::chrono::seconds(60));
        const std::string trace = p.log->TraceText();
        EXPECT_NE(std::string::npos, trace.find("CMultiDataSM EvError(Fail): ")) << c.name;
        EXPECT_NE(std::string::npos, trace.find(c.message)) << trace.substr(0, 3000);
        EXPECT_NE(std::string::npos, p.log->FileText().find("\nData exported (s.t): Failed ("));
    }
}

TEST(MultiExportData, AThreadThatCannotStartFailsTheTable)
{
    // Every thread a table's run starts (writer, fetch, convert, service)
    // is refused in turn: each time the table ends "Failed" with the reason
    // in the trace, and nothing waits for the thread that never ran.
    int starts = 0;
    {
        Pipeline p(2000);
        // 0 refuses no start. This run must succeed, and the number of threads it started sets how
        // many refusals the loop below tries.
        RefuseThreadStart(0);
        ASSERT_EQ(0, p.Run(2, 64));
        starts = ThreadStarts();
        EXPECT_EQ(Expected(2000), p.Data());
    }
    // One writer, one fetch, two convert and one service thread make 5. There can be more, since a
    // fetch thread that paused is started again.
    ASSERT_GE(starts, 5);
    for (int refused = 1; refused <= starts; ++refused) {
        SCOPED_TRACE(refused);
        Pipeline p(20000);
        RefuseThreadStart(refused);
        const int result = p.Run(2, 64);
        // Lifted before the checks, so that a failed check cannot leave the refusal on for later
        // tests.
        RefuseThreadStart(0);
        EXPECT_EQ(-1, result);
        EXPECT_LT(p.elapsed, std::chrono::seconds(60));
        const std::string trace = p.log->TraceText();
        EXPECT_NE(std::string::npos, trace.find("exception when start ")) << trace.substr(0, 3000);
        // The Linux text of EAGAIN, the error std::thread reports when the system cannot give it a
        // thread.
        EXPECT_NE(std::string::npos, trace.find("Resource temporarily unavailable")) << trace.substr(0, 3000);
        EXPECT_NE(std::string::npos, p.log->FileText().find("\nData exported (s.t): Failed ("));
    }
}

TEST(MultiExportData, ThreadCountsAndBoxBankAreBroughtIntoRange)
{
    ExportTestHost host;
    TestExporter exporter;
    struct Case {
        unsigned threads, boxes;
        int wantThreads, wantBoxes;
    };
    // 0 threads rise to 1 and 9 drop to 8; 10101 boxes drop to 10100, the queue's capacity, so
    // that all boxes fit into the queue at once. The last case is within range and stays as it is.
    for (const Case& c : {Case{0, 10, 1, 10}, Case{9, 10, 8, 10}, Case{2, 10101, 2, 10100}, Case{2, 800, 2, 800}}) {
        // compute is not called, so this also builds and destroys a pipeline that never ran.
        CMultiExportData pipeline(&host, &exporter, 0, c.threads, c.boxes);
        EXPECT_EQ(c.wantThreads, pipeline.ConvertThreadCount());
        EXPECT_EQ(c.wantBoxes, pipeline.BoxBankSize());
    }
    // The defaults without session options: 2 threads, 800 boxes.
    std::unique_ptr<CMultiExportData> defaults(CMultiExportData::Create(&host, &exporter, 0));
    EXPECT_EQ(2, defaults->ConvertThreadCount());
    EXPECT_EQ(800, defaults->BoxBankSize());
}

TEST(MultiExportData, RowsCountPathFetchesOnce)
{
    Pipeline empty(0);
    CMultiExportData pipeline(&empty.host, &empty.exporter, 0, 2, 8);
    // Called on the exporter directly, since Run goes through compute. An empty table gives 100
    // here, where compute gives 0, and the data file is created all the same.
    EXPECT_EQ(100, pipeline.computeRowsCount(empty.table, false));
    EXPECT_TRUE(std::filesystem::exists(empty.dir.path() / "T.txt"));
}

TEST(MultiExportData, SeveralTablesAtOnce)
{
    constexpr int kTables = 4;
    std::vector<std::unique_ptr<Pipeline>> pipelines;
    // 20000, 21000, 22000 and 23000 rows: with different lengths, output that landed in another
    // table's file cannot match.
    for (int i = 0; i < kTables; ++i)
        pipelines.push_back(std::make_unique<Pipeline>(20000 + 1000 * i));
    // 99 is neither success nor failure, so a result that was never stored fails the check.
    std::vector<int> results(kTables, 99);
    std::vector<std::thread> threads;
    for (int i = 0; i < kTables; ++i)
        threads.emplace_back([&, i] {
            // Table i runs with 1 + i convert threads, so counts 1 to 4 are active together. Each
            // thread writes only its own element of results, which is read after the joins.
            CMultiExportData pipeline(&pipelines[i]->host, &pipelines[i]->exporter, 0, 1 + i, 32);
            results[i] = pipeline.compute(pipelines[i]->table);
        });
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < kTables; ++i) {
        EXPECT_EQ(0, results[i]);
        EXPECT_EQ(Expected(20000 + 1000 * i), pipelines[i]->Data());
    }
}

TEST(MultiExportData, OracleAndSqlServerFilesAsGoldenBytes)
{
    struct Case {
        std::int64_t target;
        int format;
        const char* delimiter;
        std::vector<std::tuple<std::string, short, long, bool>> columns;  // name, SQL type, size, long data
        std::vector<std::vector<ScriptedValue>> rows;
        // May contain zero bytes, so the second case gives its length, 21, explicitly; built from
        // the literal alone, the string would end at the first zero. The literal is also split
        // after the hex escapes, which would otherwise take in a following letter such as the a of
        // abc.
        std::string expected;
    };
    // In the first case six digits count the bytes that follow, line end included: "a""b","5" and
    // the line end make 11, and "","6" with its line end makes 7. Quotes inside a value are
    // doubled and a null is an empty pair. In the second case each value follows its length, low
    // byte first, in 2 bytes for the plain column and 4 for the long one; a null and an empty
    // value both have length 0.
    const Case cases[] = {
        {VQDB_DB_ORA, 0, ",", {{"c", 12, 10, false}, {"n", 4, 10, false}},
         {{{false, "a\"b"}, {false, "5"}}, {{true, {}}, {false, "6"}}},
         "000011\"a\"\"b\",\"5\"\n000007\"\",\"6\"\n"},
        {VQDB_DB_MSSQL, 2, "\t", {{"v", 12, 50, false}, {"l", -1, 0, true}},
         {{{false, "abc"}, {false, "xy"}}, {{true, {}}, {false, ""}}},
         std::string("\x03\x00" "abc\t\x02\x00\x00\x00" "xy\n\x00\x00\t\x00\x00\x00\x00\n", 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        morvane::testing::TempDir dir;
        ExportTestHost host;
        host.dir = dir.path().string();
        host.filesName = "T";
        host.lobDir = (dir.path() / "lobs").string();
        host.target.dbmsType = c.target;
        host.format = static_cast<KRV_OUT>(c.format);
        std::snprintf(host.delim.m_colDelimiter, sizeof host.delim.m_colDelimiter, "%s", c.delimiter);
        host.delim.m_colDelimiterLength = 1;
        std::snprintf(host.delim.m_lineDelimiter, sizeof host.delim.m_lineDelimiter, "\n");
        host.delim.m_lineDelimiterLength = 1;
        TestExporter exporter;
        std::vector<short> types;
        for (const auto& [name, type, size, longData] : c.columns) {
            exporter.Add(std::make_shared<TestColumn>(name, type, size, longData));
            types.push_back(-8);
        }
        const auto rows = c.rows;
        // The lambda holds its own copy of the rows, so the connection does not depend on the
        // case. Columns count from 1, the vector from 0.
        exporter.connection = std::make_shared<ScriptedConnection>(
            rows.size(), types, [rows](std::uint64_t row, int column) { return rows[row][column - 1]; });
        exporter.table = ReportTesting::Make<ReportTesting::Table>("s", "t", 0);
        CMultiExportData pipeline(&host, &exporter, 0, 2, 8);
        ASSERT_EQ(0, pipeline.compute(exporter.table));
        EXPECT_EQ(c.expected, Read(dir.path() / "T.txt"));
    }
}
