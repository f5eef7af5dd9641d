// A SQLite real read as the pair of its double becomes the shortest text of
// that double with SQLite's point; anything else is left as it was.
#include "engine/SqliteReal.h"

#include <gtest/gtest.h>

#include <string>

TEST(SqliteReal, PairsBecomeTheShortestTextOfTheirDouble)
{
    struct Case {
        std::string read;
        bool pair;
        std::string written;  // the text after, where it was a pair
    } cases[] = {
        {"\xFE" "14411518807585588 -57", true, "0.1"},
        {"\xFE" "10808639105689192 -55", true, "0.30000000000000004"},
        {"\xFE" "12009599006321322 -54", true, "0.6666666666666666"},
        {"\xFE" "9007199254740991 971", true, "1.7976931348623157e+308"},
        {"\xFE" "-9007199254740991 971", true, "-1.7976931348623157e+308"},
        {"\xFE" "27021597764222976 -53", true, "3.0"},
        {"\xFE" "1 -1074", true, "5.0e-324"},
        {"\xFE" "16570089742325480 -27", true, "123456789.12345678"},
        // Not a pair: a text, an integer, SQLite's own real text, a pair
        // beyond a double or holding more.
        {"1.5", false, ""},
        {"12345678901234567", false, ""},
        {"\xFE" "1 2 3", false, ""},
        {"\xFE" "1 99999", false, ""},
        {"\xFE" "0 5", false, ""},
        {"\xFE" "x 5", false, ""},
        {"\xFE" "36028797018963968 0", false, ""},
        {"\xFE", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        char buffer[64] = {};
        c.read.copy(buffer, c.read.size());
        std::int64_t length = static_cast<std::int64_t>(c.read.size());
        EXPECT_EQ(RealFromPair(buffer, length, sizeof buffer), c.pair);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), c.pair ? c.written : c.read);
    }
}

// The first piece of a bytes column's value read with its reals as pairs:
// a pair becomes its double's text, the byte put before a value that
// begins with a mark is taken off, every other value keeps its bytes.
TEST(SqliteReal, BytesValuesGiveBackTheirOwnBytesOrTheirDouble)
{
    struct Case {
        std::string read;
        bool readBack;
        std::string written;
    } cases[] = {
        {"\xFE" "10808639105689192 -55", true, "0.30000000000000004"},
        {std::string("\xFF\xFE\x31\x20\x32", 5), true, std::string("\xFE\x31\x20\x32", 4)},
        {std::string("\xFF\xFF\x00", 3), true, std::string("\xFF\x00", 2)},
        {"\xFF", true, ""},
        {std::string("A\xFE\x00", 3), true, std::string("A\xFE\x00", 3)},
        {"7", true, "7"},
        {"", true, ""},
        // A pair of no double: reported, its bytes kept.
        {"\xFE" "0 5", false, "\xFE" "0 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        char buffer[64] = {};
        c.read.copy(buffer, c.read.size());
        std::int64_t length = static_cast<std::int64_t>(c.read.size());
        EXPECT_EQ(BytesFromPair(buffer, length, sizeof buffer), c.readBack);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), c.written);
    }
}
