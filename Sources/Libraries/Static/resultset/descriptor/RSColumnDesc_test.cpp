/*
 * Checks the column descriptor from the outside: a test gives it a buffer, puts in the raw bytes
 * and length a driver would have left, runs a conversion and compares what the buffer then holds.
 * The length indicator is part of the result, since the converted value is read back by it. The
 * code page test takes its reference from the iconv program, which must be installed and know
 * IBM037.
 */
#include "descriptor/RSColumnDesc.h"

#include "support/Process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Reads exactly lengthIndicator bytes, so a conversion that writes the right text but a wrong
// length fails too. Call it only for a value that is not null: a length of -1 would become a huge
// size.
std::string Value(const RSColumnDesc& c) { return std::string(c.buffer(), static_cast<std::size_t>(c.lengthIndicator)); }

TEST(RSColumnDesc, NamesCopiesAndFlags)
{
    RSColumnDesc c(3);
    EXPECT_STREQ("", c.GetColName());
    EXPECT_STREQ("", c.GetTypeName());
    EXPECT_TRUE(c.flag(RSColumnDesc::kDatetimeWithFraction));
    EXPECT_TRUE(c.IsConvert(CONVERT_LONG_RAW_TO_BLOB));
    EXPECT_FALSE(c.IsConvert(CONVERT_TO_CLOB));
    // One past the last reported number, 33, so the answer has to be false and not a lookup in the
    // flags.
    EXPECT_FALSE(c.IsConvert(static_cast<CONVERT_TYPE>(34)));
    // CONVERT_TYPE numbers skip the flags that have none: 19 is the
    // interval flag, 30 UNIVARCHAR, 33 UNIQUEIDENTIFIER.
    c.setFlag(RSColumnDesc::kInterval);
    c.setFlag(RSColumnDesc::kUnivarcharTarget);
    c.setFlag(RSColumnDesc::kUniqueidentifierTarget);
    EXPECT_TRUE(c.IsConvert(CONVERT_INTERVAL));
    EXPECT_TRUE(c.IsConvert(CONVERT_TO_UNIVARCHAR));
    EXPECT_TRUE(c.IsConvert(CONVERT_TO_UNIQUEIDENTIFIER));
    EXPECT_FALSE(c.IsConvert(CONVERT_TO_TEXT_ARRAY));

    // The length of 5 takes in the NUL and the x after it, but GetColName returns a C string,
    // which ends at the NUL.
    c.SetColName(std::string("col\0x", 5));
    EXPECT_EQ(std::string("col"), c.GetColName());
    c.sqlType = SQL_VARCHAR;
    c.AllocateBuffer(16);
    std::strcpy(c.buffer(), "abc");
    c.lengthIndicator = 3;
    {
        // The copy gets the description and the flags but no buffer. The inner block ends its life
        // before the last check, so a destructor that freed the source's buffer would show there.
        RSColumnDesc copy(c);
        EXPECT_STREQ("col", copy.GetColName());
        EXPECT_EQ(SQL_VARCHAR, copy.sqlType);
        EXPECT_TRUE(copy.IsConvert(CONVERT_INTERVAL));
        EXPECT_EQ(nullptr, copy.buffer());
        EXPECT_EQ(nullptr, copy.keeper());
    }
    // The copy is gone; the source's buffer is still its own.
    EXPECT_EQ("abc", Value(c));
}

TEST(RSColumnDesc, UpdateDataConvertsOncePerRow)
{
    RSColumnDesc c(1);
    c.bindType = SQL_C_WCHAR;
    c.AllocateBuffer(64);
    const char16_t text[] = u"Zoë 𝄞";
    // Six UTF-16 units, the clef being a surrogate pair, make 12 bytes without the terminator; as
    // UTF-8 the same text has 9.
    std::memcpy(c.buffer(), text, sizeof text - 2);
    c.lengthIndicator = sizeof text - 2;
    c.UpdateData();
    EXPECT_EQ("Zoë 𝄞", Value(c));
    c.UpdateData();  // still flagged as converted: nothing happens again
    EXPECT_EQ("Zoë 𝄞", Value(c));
}

struct IntervalCase {
    short type;
    SQL_INTERVAL_STRUCT value;
    const char* text;
};

SQL_INTERVAL_STRUCT DaySecond(int day, int hour, int minute, int second, unsigned fraction, bool negative = false)
{
    // Zeroing leaves interval_type at 0, so the form of the text has to follow from the column's
    // sqlType.
    SQL_INTERVAL_STRUCT v{};
    v.interval_sign = negative ? SQL_TRUE : SQL_FALSE;
    v.intval.day_second = {static_cast<SQLUINTEGER>(day), static_cast<SQLUINTEGER>(hour),
                           static_cast<SQLUINTEGER>(minute), static_cast<SQLUINTEGER>(second), fraction};
    return v;
}

SQL_INTERVAL_STRUCT YearMonth(int year, int month, bool negative = false)
{
    SQL_INTERVAL_STRUCT v{};
    v.interval_sign = negative ? SQL_TRUE : SQL_FALSE;
    // intval is a union, so the year and month cases need this member written, not day_second.
    v.intval.year_month = {static_cast<SQLUINTEGER>(year), static_cast<SQLUINTEGER>(month)};
    return v;
}

// A UTF-16 value changes case unit by unit within its length and its
// buffer: a surrogate pair, the letters' ASCII neighbours, a trailing odd
// byte and the bytes past the length stay as they are.
TEST(RSColumnDesc, Utf16ValueChangesCaseUnitByUnitWithinItsLength)
{
    struct Row {
        const char* label;
        bool upper;
        std::u16string text;
        std::int64_t length;  // bytes; -1 for the whole text, -2 for a null value
        std::u16string expected;
    };
    // The length counts bytes, not units: 3 bytes of "ab" cover one whole unit and half of the
    // next, so only the a changes, and 4 bytes of "ABCD" cover just A and B.
    const Row rows[] = {
        {"mixed up", true, u"aBc", -1, u"ABC"},
        {"mixed down", false, u"aBc", -1, u"abc"},
        {"neighbours up", true, u"@[`{z", -1, u"@[`{Z"},
        {"neighbours down", false, u"@[`{Z", -1, u"@[`{z"},
        {"surrogate pair", true, u"\U0001D11Ex", -1, u"\U0001D11EX"},
        {"odd length", true, u"ab", 3, u"Ab"},
        {"short length", false, u"ABCD", 4, u"abCD"},
        {"no length", true, u"ab", 0, u"ab"},
        {"null value", true, u"ab", -2, u"ab"},
        {"length past the buffer", true, u"ab", 100, u"AB"},
    };
    for (const Row& r : rows) {
        RSColumnDesc c(1);
        c.bindType = SQL_C_WCHAR;
        const std::int64_t bytes = static_cast<std::int64_t>(r.text.size() * 2);
        c.AllocateBuffer(bytes);
        std::memcpy(c.buffer(), r.text.data(), static_cast<std::size_t>(bytes));
        // SQL_NULL_DATA is itself -1, which is why the table writes a null value as -2.
        c.lengthIndicator = r.length == -1 ? bytes : r.length == -2 ? SQL_NULL_DATA : r.length;
        if (r.upper)
            c.MakeUpper();
        else
            c.MakeLower();
        // Compares the whole text, not just the part within the length, so a change past the
        // length is caught.
        EXPECT_EQ(0, std::memcmp(c.buffer(), r.expected.data(), static_cast<std::size_t>(bytes))) << r.label;
    }
}

TEST(RSColumnDesc, IntervalTexts)
{
    // The first field is not padded, later ones have two digits. How the fraction is read depends
    // on the type: DAY_TO_SECOND and SECOND drop its last digit (1234 gives .123, 5000 gives .500,
    // 7 gives none), while HOUR_TO_SECOND and MINUTE_TO_SECOND take it as thousandths (5 gives
    // .005, 20 gives .020).
    const IntervalCase cases[] = {
        {SQL_INTERVAL_DAY_TO_SECOND, DaySecond(3, 4, 5, 6, 1234), "3 04:05:06.123"},
        {SQL_INTERVAL_DAY_TO_SECOND, DaySecond(3, 4, 5, 6, 7), "3 04:05:06"},
        {SQL_INTERVAL_HOUR_TO_SECOND, DaySecond(0, 4, 5, 6, 5), "4:05:06.005"},
        {SQL_INTERVAL_HOUR_TO_SECOND, DaySecond(0, 4, 5, 6, 0), "4:05:06"},
        {SQL_INTERVAL_MINUTE_TO_SECOND, DaySecond(0, 0, 5, 6, 20), "5:06.020"},
        {SQL_INTERVAL_YEAR_TO_MONTH, YearMonth(2, 3), "2-03"},
        {SQL_INTERVAL_YEAR_TO_MONTH, YearMonth(2, 3, true), "-2-03"},
        {SQL_INTERVAL_DAY_TO_SECOND, DaySecond(1, 2, 0, 0, 0, true), "-1 02:00:00"},
        {SQL_INTERVAL_YEAR, YearMonth(7, 0), "7"},
        {SQL_INTERVAL_MONTH, YearMonth(0, 11), "11"},
        {SQL_INTERVAL_DAY, DaySecond(9, 0, 0, 0, 0), "9"},
        {SQL_INTERVAL_HOUR, DaySecond(0, 23, 0, 0, 0), "23"},
        {SQL_INTERVAL_MINUTE, DaySecond(0, 0, 59, 0, 0), "59"},
        {SQL_INTERVAL_SECOND, DaySecond(0, 0, 0, 8, 5000), "8.500"},
        {SQL_INTERVAL_DAY_TO_HOUR, DaySecond(5, 6, 0, 0, 0), "5 06"},
        {SQL_INTERVAL_DAY_TO_MINUTE, DaySecond(5, 6, 7, 0, 0), "5 06:07"},
        {SQL_INTERVAL_HOUR_TO_MINUTE, DaySecond(0, 6, 7, 0, 0, true), "-6:07"},
    };
    for (const IntervalCase& k : cases) {
        RSColumnDesc c(1);
        c.AllocateBuffer(64);
        c.sqlType = k.type;
        c.setFlag(RSColumnDesc::kInterval);
        c.interval = k.value;
        // UpdateData must replace this length with that of the text, 14 for "3 04:05:06.123".
        c.lengthIndicator = 28;
        c.UpdateData();
        EXPECT_EQ(k.text, Value(c)) << "type " << k.type;
    }
    // Any other type keeps the text and only measures it.
    RSColumnDesc other(1);
    other.AllocateBuffer(16);
    std::strcpy(other.buffer(), "P1D");
    other.sqlType = SQL_VARCHAR;
    other.setFlag(RSColumnDesc::kInterval);
    // Longer than the text on purpose: the result must be measured up to the terminator, giving 3.
    other.lengthIndicator = 10;
    other.UpdateData();
    EXPECT_EQ("P1D", Value(other));
}

TEST(RSColumnDesc, EbcdicTableIsIconvCodePage037)
{
    // Byte b stands at position b, so position b of iconv's output is the mapping of b.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const auto result = morvane::testing::runProcess({"iconv", "-f", "IBM037", "-t", "ISO-8859-1"}, all);
    ASSERT_EQ(0, result.exitCode) << result.err;
    // Stops the test before the loop indexes an output of another size.
    ASSERT_EQ(256u, result.out.size());
    const unsigned char* table = RSColumnDesc_ns::EbcdicTable();
    for (int b = 0; b < 256; ++b) {
        unsigned char expected = static_cast<unsigned char>(result.out[static_cast<std::size_t>(b)]);
        if (expected >= 0x80 && expected <= 0x9F)
            expected = '.';  // C1 controls have no ASCII counterpart
        EXPECT_EQ(expected, table[b]) << "EBCDIC byte " << b;
    }
    RSColumnDesc c(1);
    c.AllocateBuffer(8);
    std::memcpy(c.buffer(), "\xC1\xC2\xF1\x40", 4);
    c.lengthIndicator = 4;
    c.ConvertE2A();
    EXPECT_EQ("AB1 ", Value(c));
}

TEST(RSColumnDesc, KeeperAndEscaping)
{
    RSColumnDesc c(1);
    EXPECT_TRUE(c.CheckNullDataDataKeeper());
    EXPECT_FALSE(c.CheckDataKeeper());
    EXPECT_EQ(-1, c.LoadData());
    c.AllocateBuffer(32);
    c.CreateDataKeeper();
    std::strcpy(c.buffer(), "hello");
    c.lengthIndicator = 5;
    c.SaveData();
    // The buffer still holds "hello"; the length alone makes this second value null.
    c.lengthIndicator = -1;
    c.SaveData();
    EXPECT_TRUE(c.SavedDataP());
    EXPECT_EQ(1, c.LoadData());
    // The buffer was never cleared, so it is the length, back from -1 to 5, that shows the value
    // was loaded.
    EXPECT_EQ("hello", Value(c));
    // The null value comes back as result 0 with the length at -1, unlike the -1 returned when
    // there is no keeper.
    EXPECT_EQ(0, c.LoadData());
    EXPECT_EQ(-1, c.lengthIndicator);
    EXPECT_TRUE(c.CheckDataKeeper());
    c.DeleteDataKeeper();
    EXPECT_FALSE(c.SavedDataP());

    const unsigned char data[] = {'a', ',', 'b'};
    EXPECT_EQ("a<<MORVANE_ESC_CDEL>>,b",
              RSColumnDesc_ns::EscapeDataBuffer("<<MORVANE_ESC_CDEL>>", ",", 3, data).str());
    // An empty delimiter matches nothing, so the bytes pass through without a marker.
    EXPECT_EQ("a,b", RSColumnDesc_ns::EscapeDataBuffer("<<M>>", "", 3, data).str());
    EXPECT_EQ("", RSColumnDesc_ns::EscapeDataBuffer("<<M>>", ",", 0, data).str());
}

} // namespace
