// One row through the fetch buffers, the rule list of each target and the
// row text agents: golden lines for PostgreSQL (COPY text and INSERT),
// MySQL, SQL Server and Oracle, the box's result buffer, events through the
// row, and LOB file numbers handed out to several threads.
#include "parallel/MultiConvertRows.h"
#include "parallel/OutputerAgents.h"
#include "parallel/FreeFileWriter.h"
#include "parallel/testing/ScriptedParallel.h"
#include "testing/ExportTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <thread>

using namespace ParallelTesting;
using MultiExportData::RowBox;

namespace {

struct Col {
    std::string name;
    short sqlType;
    long size;
    bool longData;
    int lobType;
    short cType;  // what the scripted driver serves
    ScriptedValue value;
};

struct FileSink : IFreeFileWriter {
    std::vector<std::string> paths;
    bool WriteDataToFile(const char* path, const char*, long, const char*) override
    {
        paths.emplace_back(path);
        return true;
    }
};

DB_VERSION_INFO Dbms(std::int64_t type)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    return v;
}

struct RowFixture {
    explicit RowFixture(std::int64_t target, int format = 0) : exporter(std::make_shared<TestExporter>())
    {
        host.target = Dbms(target);
        host.format = static_cast<KRV_OUT>(format);
        std::snprintf(host.delim.m_colDelimiter, sizeof host.delim.m_colDelimiter, ",");
        host.delim.m_colDelimiterLength = 1;
        std::snprintf(host.delim.m_lineDelimiter, sizeof host.delim.m_lineDelimiter, "\n");
        host.delim.m_lineDelimiterLength = 1;
        host.lobDir = "/out/lobs";
        host.filesName = "T";
    }
    // The text of row `row` (0-based) of the given columns.
    std::string Line(const std::vector<Col>& cols, unsigned long row = 0)
    {
        exporter->columns.clear();
        std::vector<short> types;
        for (const Col& c : cols) {
            exporter->Add(std::make_shared<TestColumn>(c.name, c.sqlType, c.size, c.longData, c.lobType));
            types.push_back(c.cType);
        }
        auto connection = std::make_shared<ScriptedConnection>(
            1, types, [&cols](std::uint64_t, int column) { return cols[static_cast<std::size_t>(column - 1)].value; });
        exporter->connection = connection;
        RowBox box(exporter.get());
        EXPECT_EQ(0, connection->SQLFetch());
        for (const auto& column : box.Columns())
            EXPECT_EQ(0, connection->SQLGetData(column->Agent()));
        box.CopyDataComplete(row);
        auto converter = std::make_shared<CMultiConvertRows>(&host, writer);
        EXPECT_EQ(0, converter->Init(exporter.get()));
        std::shared_ptr<IOutputerAgent> agent;
        if (host.format == 4)
            agent = std::make_shared<MultiExportData::COutputerAgentINSERT>(&host.delim, exporter.get());
        else if (host.target.dbmsType == VQDB_DB_ORA)
            agent = std::make_shared<MultiExportData::COutputerAgentOracleTxt>(&host.delim, exporter.get());
        else
            agent = std::make_shared<MultiExportData::COutputerAgentTxt>(&host.delim, exporter.get());
        agent->SetCurrentRowBox(&box);
        EXPECT_EQ(0, converter->Convert(&box));
        agent->CalcResultString();
        EXPECT_EQ(static_cast<long>(row), agent->GetIndex());
        const std::string text = agent->GetResultStr();
        box.Free();
        // After Free the box shows the fetched values again.
        for (const auto& column : box.Columns())
            EXPECT_EQ(column->Agent()->GetDataLength(), column->GetDataLen());
        return text;
    }

    ExportTestHost host;
    std::shared_ptr<TestExporter> exporter;
    std::shared_ptr<FileSink> sink = std::make_shared<FileSink>();
    std::weak_ptr<IFreeFileWriter> writer = sink;
};

ScriptedValue V(const std::string& s) { return {false, s}; }
const ScriptedValue Null{true, {}};

std::string Timestamp()
{
    CMemoryAgentTimeStamp::Timestamp t{2021, 3, 4, 5, 6, 7, 890000000};
    return std::string(reinterpret_cast<const char*>(&t), sizeof t);
}

} // namespace

TEST(RowConversion, PostgreSqlCopyText)
{
    RowFixture f(VQDB_DB_POSTGRESQL);
    const std::vector<Col> cols = {
        {"i", 4, 10, false, 1, -8, V("42")},
        {"v", 12, 100, false, 1, -8, V(std::string("a,b\nc\\d\0e\rf", 11))},
        {"n", 12, 100, false, 1, -8, Null},
        {"e", 12, 100, false, 1, -8, V("")},
        {"t", 93, 23, false, 1, 93, V(Timestamp())},
        {"b", -4, 0, true, 2, -2, V(std::string("\0\xAB", 2))},
        {"c", -1, 0, true, 1, -8, V("x,y\\z\tw\n")},
        {"nb", -4, 0, true, 2, -2, Null},
    };
    EXPECT_EQ("42,a\\054b\\012c\\\\de\\015f,\\N,,\"2021-03-04 05:06:07.890\",\\\\x00ab,x\\054y\\\\z\tw\\n,\\N\n",
              f.Line(cols));
}

TEST(RowConversion, PostgreSqlInsertLiterals)
{
    RowFixture f(VQDB_DB_POSTGRESQL, 4);
    const std::vector<Col> cols = {
        {"i", 4, 10, false, 1, -8, V("-7")},
        {"f", 8, 20, false, 1, -8, V("NaN")},
        {"v", 12, 100, false, 1, -8, V("it's a \\ back')--")},
        {"n", 12, 100, false, 1, -8, Null},
        {"b", -4, 0, true, 2, -2, V(std::string("\0\xAB", 2))},
        {"nb", -4, 0, true, 2, -2, Null},
        {"t", 93, 23, false, 1, 93, V(Timestamp())},
    };
    const std::string body = "-7,E'NaN',E'it\\'s a \\\\ back\\')--',NULL,DECODE('00ab','hex'),NULL,"
                             "E'2021-03-04 05:06:07.890')\n";
    EXPECT_EQ("(" + body, f.Line(cols, 0));
    EXPECT_EQ(",(" + body, f.Line(cols, 5));
}

TEST(RowConversion, MySqlQuotesNullsAndLobs)
{
    RowFixture f(VQDB_DB_MySQL);
    const std::vector<Col> cols = {
        {"d", 12, 100, false, 1, -8, V("a,\"b\"  ")},
        {"nulltext", 12, 100, false, 1, -8, V("NULL")},
        {"null", 12, 100, false, 1, -8, Null},
        {"clobnull", -1, 0, true, 1, -8, Null},
        {"blobnull", -4, 0, true, 2, -2, Null},
        {"blob", -4, 0, true, 2, -2, V(std::string("\x01\xfe", 2))},
        {"clob", -1, 0, true, 1, -8, V("l\"o")},
    };
    // NULL large objects are the bare NULL word too, so LOAD DATA keeps
    // them apart from empty values.
    EXPECT_EQ("\"a,\"\"b\"\"\",\"NULL\",NULL,NULL,NULL,01FE,\"l\"\"o\"\n", f.Line(cols));
}

TEST(RowConversion, SqlServerLengthPrefixes)
{
    RowFixture f(VQDB_DB_MSSQL, 2);
    const std::vector<Col> cols = {
        {"v", 12, 50, false, 1, -8, V("abc")},
        {"e", 12, 50, false, 1, -8, V("")},
        {"n", 12, 50, false, 1, -8, Null},
        {"l", -1, 0, true, 1, -8, V("xy")},
    };
    EXPECT_EQ(std::string("\x03\x00" "abc,\x00\x00,\x00\x00,\x02\x00\x00\x00xy\n", 19), f.Line(cols));
}

TEST(RowConversion, OracleRecordsQuotesAndLobFiles)
{
    RowFixture f(VQDB_DB_ORA);
    std::vector<Col> cols = {
        {"c", 12, 10, false, 1, -8, V("a\"b")},
        {"r", -3, 2000, true, 2, -2, V("xyz")},
        {"n", 4, 10, false, 1, -8, V("5")},
    };
    // The quote doubled and the value enclosed (6), the raw column with its
    // 4-byte length and no delimiter after it (7), and the last column,
    // numeric, enclosed (3): 6 + 1 + 7 + 3 + 1 = 18.
    const std::string line = f.Line(cols);
    EXPECT_EQ(std::string("000018\"a\"\"b\",\x03\x00\x00\x00xyz\"5\"\n", 24), line);

    // A LOB value goes to a numbered file under the LOB folder; its name
    // parts are single path components.
    cols = {{"../up", -1, 0, true, 1, -8, V("lob text")}, {"x", -1, 0, true, 1, -8, Null}};
    f.exporter->lobFiles = 7;
    const std::string lob = f.Line(cols);
    ASSERT_EQ(1u, f.sink->paths.size());
    EXPECT_EQ("/out/lobs/T..._up/T.7", f.sink->paths[0]);
    EXPECT_EQ(8u, f.exporter->lobFiles);
    EXPECT_NE(std::string::npos, lob.find("\"./lobs/T..._up/T.7\",\" \"\n")) << lob;
}

TEST(RowConversion, CaseTrimAndDecimalPointOptions)
{
    RowFixture f(VQDB_DB_MySQL);
    f.host.decPoint = 0;
    const std::vector<Col> cols = {{"f", 8, 20, false, 1, -8, V("1,5")}, {"d", 3, 20, false, 1, -8, V("2,5")}};
    EXPECT_EQ("1.5,2,5\n", f.Line(cols));
    f.host.decPoint = ';';
    EXPECT_EQ("1;5,2;5\n", f.Line(cols));
}

TEST(RowConversion, UnsupportedTargetFailsInit)
{
    ExportTestHost host;
    host.target = Dbms(VQDB_DB_SYBASE);
    CMultiConvertRows converter(&host, {});
    TestExporter exporter;
    try {
        converter.Init(&exporter);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("CMultiConvertRows not support dbTarget", e.what());
    }
}

TEST(RowConversion, ResultBufferReuseAndSwap)
{
    TestExporter exporter;
    exporter.Add(std::make_shared<TestColumn>("a", 12, 10));
    RowBox box(&exporter);
    auto& column = box.Columns()[0];
    column->SetRowResultData("abcdef", 6);
    EXPECT_EQ(7, column->ResultCapacity());
    column->SetRowResultData("xy", 2);
    EXPECT_EQ(7, column->ResultCapacity());
    EXPECT_STREQ("xy", column->GetDataBuffer());
    column->SetRowResultData("1234567", 7);
    EXPECT_EQ(8, column->ResultCapacity());
    auto* fresh = new unsigned char[4]{'q', 'r', 's', 0};
    long capacity = 4, length = 3;
    column->SwapRowResultData(&fresh, &capacity, &length);
    EXPECT_STREQ("qrs", column->GetDataBuffer());
    EXPECT_EQ(8, capacity);
    delete[] fresh;
}

TEST(RowConversion, RowBoxWithoutColumnsAndMissingContainer)
{
    TestExporter empty;
    RowBox box(&empty);
    EXPECT_EQ(0u, box.ColumnCount());
    ExportTestHost host;
    std::snprintf(host.delim.m_lineDelimiter, sizeof host.delim.m_lineDelimiter, "\n");
    MultiExportData::COutputerAgentINSERT agent(&host.delim, &empty);
    agent.SetCurrentRowBox(&box);
    CMultiConvertRows converter(&host, {});
    ASSERT_EQ(0, converter.Init(&empty));
    EXPECT_EQ(0, converter.Convert(&box));
    agent.CalcResultString();
    EXPECT_EQ(")\n", agent.GetResultStr());

    struct Broken : TestExporter {
        std::shared_ptr<IDataContainer> CreateDataContainer(unsigned long) const override { return {}; }
    } broken;
    broken.Add(std::make_shared<TestColumn>("a", 12, 10));
    try {
        RowBox failing(&broken);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("CreateDataContainer fail", e.what());
    }
}

TEST(RowConversion, LobFileNumbersAreUniqueAcrossThreads)
{
    TestExporter exporter;
    ExportTestHost host;
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<std::uint64_t>> got(kThreads);
    struct Catcher : IRowObserver {
        std::vector<std::uint64_t>* out;
        void Reset(unsigned long) override {}
        void ProcessEvent(const CEvent& e) override
        {
            if (e.Is("nominate_lob_file_id"))
                out->push_back(dynamic_cast<const CEventNominateLobFileId&>(e).Id());
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            RowBox box(&exporter);
            MultiExportData::COutputerAgentTxt agent(&host.delim, &exporter);
            Catcher catcher;
            catcher.out = &got[static_cast<std::size_t>(t)];
            agent.SetCurrentRowBox(&box);
            box.Attach(&catcher);
            for (int i = 0; i < kEach; ++i)
                box.NotifyEvent(CEvent("get_lob_file_id"));
        });
    for (auto& t : threads)
        t.join();
    std::set<std::uint64_t> all;
    for (const auto& v : got)
        all.insert(v.begin(), v.end());
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kEach), all.size());
    EXPECT_EQ(static_cast<unsigned long>(kThreads * kEach), exporter.lobFiles);
    EXPECT_EQ(0u, *all.begin());
}
