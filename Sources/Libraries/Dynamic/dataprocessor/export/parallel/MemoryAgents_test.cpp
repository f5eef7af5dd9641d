// The fetch buffers over scripted ODBC reads: NULL against empty, chunked
// reads of unknown length, UTF-16 that grows in UTF-8, timestamps of every
// kind and scale, offsets, bits, raw binary, and the server's LOB files.
#include "parallel/MemoryAgents.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

std::string Wide(const std::u16string& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// A driver with one value: answers the probe with its length (or NULL, or
// no total), and hands the bytes out piece by piece like SQLGetData.
struct Driver {
    bool null = false;
    bool noTotal = false;
    std::string bytes;  // as the driver holds them for the C type asked
    std::size_t at = 0;
    int reads = 0;

    IMemoryAgent::LengthProbe Probe()
    {
        return [this](int, short, long& indicator) -> short {
            if (null) {
                indicator = -1;
                return 0;
            }
            indicator = noTotal ? -4 : static_cast<long>(bytes.size());
            return bytes.empty() ? 0 : 1;
        };
    }
    IMemoryAgent::DataReader Reader()
    {
        return [this](int, short type, void* buffer, long length, long& indicator) -> short {
            ++reads;
            std::memset(buffer, 0, static_cast<std::size_t>(length));
            if (null) {
                indicator = -1;
                return 0;
            }
            if (at >= bytes.size() && at > 0)
                return 100;
            const long terminator = type == -8 ? 2 : 0;
            const std::size_t room = static_cast<std::size_t>(std::max(0L, length - terminator));
            const std::size_t n = std::min(room, bytes.size() - at);
            std::memcpy(buffer, bytes.data() + at, n);
            indicator = noTotal && at + n < bytes.size() ? -4 : static_cast<long>(bytes.size() - at);
            at += n;
            return at < bytes.size() ? 1 : 0;
        };
    }
};

std::string Value(const IMemoryAgent& agent)
{
    return agent.GetDataLength() < 0 ? std::string("<NULL>")
                                     : std::string(agent.GetDataBuffer(), static_cast<std::size_t>(agent.GetDataLength()));
}

} // namespace

TEST(MemoryAgents, TextAndBinaryValues)
{
    const std::string big(70000, 'x');
    const std::u16string nonBmp = u"a\U0001F600\u00e9\u4e2d";
    struct Case {
        const char* name;
        int agent;  // 0 unknown size, 1 CLOB, 2 BLOB, 3 fixed wchar(10)
        Driver driver;
        std::string expected;
    };
    Case cases[] = {
        {"NULL text", 0, {true}, "<NULL>"},
        {"empty text", 0, {false, false, ""}, ""},
        {"4-byte UTF-8", 0, {false, false, Wide(nonBmp)}, "a\xF0\x9F\x98\x80\xC3\xA9\xE4\xB8\xAD"},
        {"NULL clob", 1, {true}, "<NULL>"},
        {"empty clob", 1, {false, false, ""}, ""},
        {"clob over 64 KiB, no total", 1, {false, true, Wide(std::u16string(70000, u'y'))}, std::string(70000, 'y')},
        {"clob with length", 1, {false, false, Wide(u"h\u00e9llo")}, "h\xC3\xA9llo"},
        {"NULL blob", 2, {true}, "<NULL>"},
        {"empty blob", 2, {false, false, ""}, ""},
        {"blob with NUL bytes", 2, {false, false, std::string("\0\xAB\0z", 4)}, std::string("\0\xAB\0z", 4)},
        {"blob over 64 KiB, no total", 2, {false, true, big}, big},
        {"fixed wchar", 3, {false, false, Wide(u"abc")}, "abc"},
        {"fixed wchar NULL", 3, {true}, "<NULL>"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IMemoryAgent> agent;
        switch (c.agent) {
        case 0: agent = std::make_unique<CMemoryAgentUnknownSizeW>(1); break;
        case 1: agent = std::make_unique<CMemoryAgentCLOB>(1); break;
        case 2: agent = std::make_unique<CMemoryAgentBLOB>(1); break;
        default: agent = std::make_unique<CMemoryAgentFixedSizeWCHAR>(1, 10); break;
        }
        EXPECT_EQ(0, agent->ExecFillMemory(c.driver.Reader(), c.driver.Probe()));
        agent->TransformPureData();
        EXPECT_EQ(c.expected, Value(*agent));
        // Terminated for the rules that read up to the first NUL.
        if (agent->GetDataLength() >= 0 && c.agent != 2)
            EXPECT_EQ(0, agent->GetDataBuffer()[agent->GetDataLength()]);
    }
}

TEST(MemoryAgents, UnknownSizeRefusesATextThatDidNotFit)
{
    Driver d{false, true, Wide(std::u16string(70000, u'z'))};
    CMemoryAgentUnknownSizeW agent(1);
    try {
        agent.ExecFillMemory(d.Reader(), d.Probe());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("ExecFillMemory<<Attention unexpected sqlret code >>", e.what());
    }
}

TEST(MemoryAgents, Utf8GrowsPastTheBuffer)
{
    // 3-byte characters: 2 bytes of UTF-16 each, 3 of UTF-8; a buffer of
    // 2 x 4 + 2 bytes cannot hold 12.
    Driver d{false, false, Wide(u"\u4e2d\u4e2d\u4e2d\u4e2d")};
    CMemoryAgentFixedSizeWCHAR agent(1, 10);
    ASSERT_EQ(0, agent.ExecFillMemory(d.Reader(), d.Probe()));
    agent.TransformPureData();
    EXPECT_EQ(12, agent.GetDataLength());
    EXPECT_EQ(20, agent.Capacity());
    EXPECT_EQ("\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", Value(agent));
}

TEST(MemoryAgents, TimestampKindsAndScales)
{
    CMemoryAgentTimeStamp::Timestamp t{2024, 2, 29, 23, 59, 58, 123456789};
    struct Case {
        CMemoryAgentTimeStamp::TimeStamp_TYPE kind;
        long scale;
        const char* expected;
    };
    const Case cases[] = {
        {CMemoryAgentTimeStamp::DateTimeScale, 0, "2024-02-29 23:59:58.123"},
        {CMemoryAgentTimeStamp::DateTimeScale, 3, "2024-02-29 23:59:58.123"},
        {CMemoryAgentTimeStamp::DateTimeScale, 4, "2024-02-29 23:59:58.1234"},
        {CMemoryAgentTimeStamp::DateTimeScale, 5, "2024-02-29 23:59:58.12345"},
        {CMemoryAgentTimeStamp::DateTimeScale, 6, "2024-02-29 23:59:58.123456"},
        {CMemoryAgentTimeStamp::DateTimeScale, 7, "2024-02-29 23:59:58.1234567"},
        {CMemoryAgentTimeStamp::DateTimeScale, 9, "2024-02-29 23:59:58.123456789"},
        {CMemoryAgentTimeStamp::DateTimeFraction5, 0, "2024-02-29 23:59:58.12345"},
        {CMemoryAgentTimeStamp::Date, 0, "2024-02-29"},
        {CMemoryAgentTimeStamp::DateTime, 0, "2024-02-29 23:59:58"},
        {CMemoryAgentTimeStamp::Time, 0, "23:59:58"},
        {CMemoryAgentTimeStamp::Time, 7, "23:59:58.1234567"},
        {CMemoryAgentTimeStamp::Year, 0, "2024"},
        {CMemoryAgentTimeStamp::Month, 0, "02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CMemoryAgentTimeStamp agent(1, c.kind, c.scale);
        const short rc = agent.ExecFillMemory(
            [&](int, short type, void* buffer, long length, long& indicator) -> short {
                EXPECT_EQ(93, type);
                EXPECT_EQ(16, length);
                std::memcpy(buffer, &t, sizeof t);
                indicator = 16;
                return 0;
            },
            {});
        EXPECT_EQ(0, rc);
        agent.TransformPureData();
        EXPECT_EQ(c.expected, Value(agent));
    }
    // NULL stays NULL; a driver that cut the fraction gives success (and
    // its warning once per process).
    CMemoryAgentTimeStamp null(1, CMemoryAgentTimeStamp::DateTimeScale, 6);
    null.ExecFillMemory([](int, short, void*, long, long& i) -> short { i = -1; return 0; }, {});
    null.TransformPureData();
    EXPECT_EQ(-1, null.GetDataLength());
    CMemoryAgentTimeStamp cut(1, CMemoryAgentTimeStamp::DateTimeScale, 6);
    EXPECT_EQ(0, cut.ExecFillMemory([](int, short, void*, long, long& i) -> short { i = 16; return 1; }, {}));
    EXPECT_TRUE(CMemoryAgentTimeStamp::reported.load());
}

TEST(MemoryAgents, TimestampOffsets)
{
    struct Case {
        long scale;
        std::int16_t hour, minute;
        const char* expected;
    };
    const Case cases[] = {
        {7, -5, -30, "2020-01-02 03:04:05.1234567 -05:30"},
        {0, 0, 0, "2020-01-02 03:04:05 +00:00"},
        {3, 2, 0, "2020-01-02 03:04:05.123 +02:00"},
        {6, 0, -45, "2020-01-02 03:04:05.123456 -00:45"},
    };
    for (const Case& c : cases) {
        CMemoryAgentTimestampOffset agent(1, c.scale);
        CMemoryAgentTimestampOffset::Offset o{2020, 1, 2, 3, 4, 5, 123456789, c.hour, c.minute};
        agent.ExecFillMemory(
            [&](int, short type, void* buffer, long length, long& indicator) -> short {
                EXPECT_EQ(-2, type);
                EXPECT_EQ(20, length);
                std::memcpy(buffer, &o, 20);
                indicator = 20;
                return 0;
            },
            {});
        agent.TransformPureData();
        EXPECT_EQ(c.expected, Value(agent));
    }
}

TEST(MemoryAgents, BitsAndRawBinary)
{
    CMemoryAgentBIT bit(2);
    bit.ExecFillMemory([](int column, short type, void* b, long, long& i) -> short {
        EXPECT_EQ(2, column);
        EXPECT_EQ(-7, type);
        static_cast<char*>(b)[0] = 1;
        i = 1;
        return 0;
    }, {});
    bit.TransformPureData();
    EXPECT_EQ(std::string("\x01", 1), Value(bit));

    CMemoryAgentBLOBRaw raw(1, 16);
    long capacity = 0;
    raw.ExecFillMemory([&](int, short, void* b, long length, long& i) -> short {
        capacity = length;
        std::memcpy(b, "\0\1\2", 3);
        i = 3;
        return 0;
    }, {});
    EXPECT_EQ(18, capacity);
    EXPECT_EQ(std::string("\0\1\2", 3), Value(raw));
}

TEST(MemoryAgents, InformixLobFilesOnlyFromTheLobFolder)
{
    morvane::testing::TempDir dir;
    const std::string lobs = (dir.path() / "lobs").string();
    std::filesystem::create_directories(lobs);
    const std::string good = lobs + "/0123456789abcde";
    const std::string outside = (dir.path() / "0123456789abcde").string();
    const std::string badName = lobs + "/secret.txt";
    for (const std::string& file : {good, outside, badName})
        std::ofstream(file, std::ios::binary) << std::string("LOB\0data", 8);

    auto run = [&](const std::string& name) {
        CMemoryAgentInformixLOB agent(1, lobs);
        const std::string wide = Wide(std::u16string(name.begin(), name.end()));
        agent.ExecFillMemory([&](int, short type, void* b, long length, long& i) -> short {
            EXPECT_EQ(-8, type);
            EXPECT_EQ(256, length);
            std::memcpy(b, wide.data(), wide.size());
            i = static_cast<long>(wide.size());
            return 0;
        }, {});
        agent.TransformPureData();
        return Value(agent);
    };
    EXPECT_EQ(std::string("LOB\0data", 8), run(good));
    EXPECT_FALSE(std::filesystem::exists(good));
    // A name the server did not make by the pattern, or outside the LOB
    // folder (also through ".."), is neither read nor deleted.
    for (const std::string& name : {outside, badName, lobs + "/../0123456789abcde"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(run(name), std::runtime_error);
    }
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(badName));
    try {
        run(lobs + "/0123456789abcdf");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("TransformPureData<<File ")) << e.what();
    }
}
