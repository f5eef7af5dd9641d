#include "runtime/logging/LogWrapper.h"

#include "support/RecordingLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using morvane::testing::RecordingSink;

// A sink that reports trace level `level` (0 unless a test says otherwise).
std::shared_ptr<RecordingSink> Sink(unsigned char level = 0)
{
    return std::make_shared<RecordingSink>(level);
}

// A minimal file sink: what the host's real log sink does with WriteLog.
class FileLog : public RecordingSink {
public:
    explicit FileLog(const std::filesystem::path& path) : RecordingSink(0), out(path) {}
    void WriteLog(const char* t) override { out << t << std::flush; }

private:
    std::ofstream out;
};

using Calls = std::vector<std::pair<std::string, std::string>>;

class LogWrapperTest : public ::testing::Test {
protected:
    // The facade is process-wide: start every test with nothing pending and
    // no sink attached.
    void SetUp() override
    {
        CLogWrapper::Init(Sink());
        CLogWrapper::Init(nullptr);
    }
    void TearDown() override { CLogWrapper::Init(nullptr); }
};

TEST_F(LogWrapperTest, LinesWrittenBeforeInitReachTheSinkInOrderWhenItIsAttached)
{
    CLogWrapper::WriteLog("a");
    CLogWrapper::WriteLog("b");
    CLogWrapper::WriteTrace(std::string("t"));
    CLogWrapper::WriteLogScreen("s");
    CLogWrapper::WriteLogFile("f");
    CLogWrapper::WriteProfile("p");
    CLogWrapper::WriteLog("c");

    auto sink = Sink();
    CLogWrapper::Init(sink);
    EXPECT_EQ(sink->calls(), (Calls{{"log", "ab"}, {"trace", "t"}, {"screen", "s"}, {"file", "f"},
                                    {"profile", "p"}, {"log", "c"}}));

    CLogWrapper::WriteLog("d");
    CLogWrapper::WriteTrace("e");
    EXPECT_EQ(sink->calls().size(), 8u);
    EXPECT_EQ(sink->calls()[6], (std::pair<std::string, std::string>{"log", "d"}));
    EXPECT_EQ(sink->calls()[7], (std::pair<std::string, std::string>{"trace", "e"}));
}

TEST_F(LogWrapperTest, LinesWrittenBeforeInitAppearInTheLogFileInOrder)
{
    morvane::testing::TempDir dir;
    for (int i = 1; i <= 3; ++i)
        CLogWrapper::WriteLog(("\nstart-up line " + std::to_string(i)).c_str());
    CLogWrapper::WriteLogF(TRACE_ERROR, "proc.sql", 12, 7, "bad %s", "x");

    CLogWrapper::Init(std::make_shared<FileLog>(dir / "morvane.log"));
    CLogWrapper::WriteLog("\nafter start-up");
    CLogWrapper::Init(nullptr);

    EXPECT_EQ(morvane::testing::readFile(dir / "morvane.log"),
              "\nstart-up line 1\nstart-up line 2\nstart-up line 3\nproc.sql(12) : error E0007: bad x"
              "\nafter start-up");
}

TEST_F(LogWrapperTest, PrintfStyleMethodsWithoutTypeWriteNothingWithoutSink)
{
    CLogWrapper::WriteLogF("%s", "log");
    CLogWrapper::WriteTraceF("%s", "trace");
    CLogWrapper::WriteLogFileF("%s", "file");
    CLogWrapper::WriteLogScreenF("%s", "screen");
    CLogWrapper::WriteTraceWithLevel(0, "level");
    CLogWrapper::WriteTraceFWithLevel(0, "%s", "level");
    CLogWrapper::SetLog(false);

    auto sink = Sink();
    CLogWrapper::Init(sink);
    EXPECT_TRUE(sink->calls().empty());
}

TEST_F(LogWrapperTest, TypedLinesWrittenBeforeInitWaitInTheirPlainMethod)
{
    CLogWrapper::WriteTraceF(TRACE_WARNING, "a.sql", 0, 3, "w%d", 1);
    CLogWrapper::WriteLogFileF(TRACE_INFO, "b.sql", 2, 0, "i");
    auto sink = Sink();
    CLogWrapper::Init(sink);
    EXPECT_EQ(sink->calls(), (Calls{{"trace", "\na.sql : warning W0003: w1"}, {"file", "\nb.sql(2) : i"}}));
}

TEST_F(LogWrapperTest, FormattedMethodsWithSink)
{
    auto sink = Sink();
    CLogWrapper::Init(sink);
    CLogWrapper::WriteLogF("%s-%d", "x", 1);
    CLogWrapper::WriteTraceF("%s", "t");
    CLogWrapper::WriteLogFileF("%s", "f");
    CLogWrapper::WriteLogScreenF("%s", "s");
    CLogWrapper::WriteLogConversionError("conversion of %s failed", std::string("p1"));
    CLogWrapper::SetLog(false);
    EXPECT_EQ(sink->calls(), (Calls{{"log", "x-1"}, {"trace", "t"}, {"file", "f"}, {"screen", "s"},
                                    {"log", "conversion of p1 failed"}, {"setlog", "0"}}));
}

TEST_F(LogWrapperTest, LongMessagesAreFormattedWhole)
{
    auto sink = Sink();
    CLogWrapper::Init(sink);
    std::string big(100000, 'x');
    CLogWrapper::WriteLogF("%s!", big.c_str());
    ASSERT_EQ(sink->calls().size(), 1u);
    EXPECT_EQ(sink->calls()[0].second, big + "!");
}

TEST_F(LogWrapperTest, TraceLevelDecidesWhetherALevelledLineIsWritten)
{
    auto sink = Sink(2);
    CLogWrapper::Init(sink);
    CLogWrapper::WriteTraceWithLevel(3, "three");
    CLogWrapper::WriteTraceWithLevel(2, "two");
    CLogWrapper::WriteTraceFWithLevel(0, "%s", "zero");
    CLogWrapper::WriteTraceFWithLevel(255, "%s", "max");
    EXPECT_EQ(sink->calls(), (Calls{{"trace", "two"}, {"trace", "zero"}}));
}

TEST_F(LogWrapperTest, DetachingReturnsToBuffering)
{
    auto first = Sink();
    CLogWrapper::Init(first);
    CLogWrapper::Init(nullptr);
    CLogWrapper::WriteLog("later");
    EXPECT_TRUE(first->calls().empty());
    auto second = Sink();
    CLogWrapper::Init(second);
    EXPECT_EQ(second->calls(), (Calls{{"log", "later"}}));
}

struct MessageCase {
    enTraceMessageType type;
    const char* file;
    int line;
    int code;
    const char* expected;
};

TEST(FormMessageString, Forms)
{
    const MessageCase cases[] = {
        {TRACE_ERROR, "proc.sql", 12, 7, "\nproc.sql(12) : error E0007: bad x"},
        {TRACE_ERROR, "proc.sql", 0, 7, "\nproc.sql : error E0007: bad x"},
        {TRACE_ERROR, "", 12, 7, "\nbad x"},
        {TRACE_WARNING, "a", 1, 123456, "\na(1) : warning W123456: bad x"},
        {TRACE_WARNING, "a", 0, 42, "\na : warning W0042: bad x"},
        {TRACE_INFO, "a", 3, 0, "\na(3) : bad x"},
        {TRACE_INFO, "a", 0, 0, "\na : bad x"},
        {TRACE_DETAIL, "a", 3, 0, "\n\ta(3) : bad x"},
        {TRACE_DETAIL, "a", 0, 0, "\n\ta : bad x"},
        {static_cast<enTraceMessageType>(4), "a", 0, 0, ""},
        {static_cast<enTraceMessageType>(4), "", 0, 0, "\nbad x"},
    };
    for (const MessageCase& c : cases)
        EXPECT_STREQ(CLogWrapper::FormMessageString(c.type, c.file, c.line, c.code, "bad x").c_str(), c.expected)
            << c.type << " " << c.file << " " << c.line;
}

TEST_F(LogWrapperTest, LinesFromManyThreadsAreNeitherLostNorReordered)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    auto sink = Sink();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                std::string line = "\n" + std::to_string(t) + ":" + std::to_string(i);
                if (i % 2)
                    CLogWrapper::WriteTrace(line.c_str());
                else
                    CLogWrapper::WriteLog(line.c_str());
            }
        });
    CLogWrapper::Init(sink);
    for (auto& th : threads)
        th.join();

    // Split joined texts back into lines; each thread's lines must come in
    // the order it wrote them, every one exactly once.
    std::vector<int> next(kThreads, 0);
    int total = 0;
    for (const auto& call : sink->calls()) {
        std::size_t pos = 0;
        while ((pos = call.second.find('\n', pos)) != std::string::npos) {
            std::size_t end = call.second.find('\n', pos + 1);
            std::string line = call.second.substr(pos + 1, end == std::string::npos ? end : end - pos - 1);
            int t = std::stoi(line.substr(0, line.find(':')));
            int i = std::stoi(line.substr(line.find(':') + 1));
            EXPECT_EQ(i, next[t]) << line;
            next[t] = i + 1;
            ++total;
            pos = pos + 1;
        }
    }
    EXPECT_EQ(total, kThreads * kLines);
}

} // namespace
