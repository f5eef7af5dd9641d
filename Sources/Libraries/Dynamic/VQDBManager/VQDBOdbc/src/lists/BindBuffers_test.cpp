// Column buffers: cuts at character boundaries, the wide-to-UTF-8
// conversions and the attribute's growing length limit.
#include "lists/BindBuffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<Vqe::SqlWchar> Units(const std::u16string& text) { return {text.begin(), text.end()}; }

TEST(BindBuffers, Utf8IsCutOnlyAtCharacterBoundaries)
{
    // "é" takes two bytes in UTF-8, "€" three and "𝄞" four. So "aé" at a limit of 2 keeps only the
    // "a", and "a𝄞", five bytes long, loses the whole sign at a limit of 4.
    struct Case {
        std::string text;
        std::size_t max;
        std::size_t expected;
    } cases[] = {{"abc", 5, 3}, {"abc", 2, 2}, {"aé", 2, 1}, {"aé", 3, 3}, {"€", 2, 0}, {"a𝄞", 4, 1}, {"", 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(VQDBLists::Utf8PrefixLength(c.text, c.max), c.expected) << c.text << " " << c.max;
    char buffer[4];
    // One of the four bytes is the terminator's, which leaves three. After "ab" there is one left,
    // too few for the three of "€", so two bytes are copied.
    EXPECT_EQ(VQDBLists::CopyUtf8("ab€", buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "ab");
}

TEST(BindBuffers, BindColumnConvertsWhatTheIndicatorGives)
{
    CODBWCharBindColumn unbound(CODBWCharBindColumn::kNotBound, 8);
    unbound.Clean();
    unbound.ConvertWcharToUTF8();
    EXPECT_TRUE(unbound.m_text.IsEmpty());

    CODBWCharBindColumn column(1, 5);
    const auto four = Units(u"Çaüx");
    std::copy(four.begin(), four.end(), column.m_buffer.get());
    // The indicator counts bytes, not characters: 8 / 2 = 4 units.
    column.m_indicator = 8;
    column.ConvertWcharToUTF8();
    EXPECT_EQ(column.m_text.str(), "Çaüx");
    // A longer value arrives cut by the driver; the indicator keeps the
    // whole length, the conversion stops at the buffer.
    column.Clean();
    const auto cut = Units(u"abc\xD834");  // the cut split a surrogate pair
    std::copy(cut.begin(), cut.end(), column.m_buffer.get());
    // 40 bytes would be 20 units, and the conversion takes the smaller of 20 and the capacity 5.
    // The high surrogate at the end has no partner and is dropped, which leaves "abc".
    column.m_indicator = 40;
    column.ConvertWcharToUTF8();
    EXPECT_EQ(column.m_text.str(), "abc");
    column.Clean();
    column.ConvertWcharToUTF8();  // NULL
    EXPECT_TRUE(column.m_text.IsEmpty());
    EXPECT_EQ(column.m_indicator, -1);
}

TEST(BindBuffers, AttributeLimitGrowsWithTheLongestValue)
{
    CODBCCharAttribute<8> a;
    const auto wide = Units(u"€€€€€€€");  // 7 characters, 21 bytes of UTF-8
    std::copy(wide.begin(), wide.end(), a.m_wide);
    ConvertCODBCCharAttributeToUTF8(a);
    EXPECT_EQ(a.m_limit, 21);
    EXPECT_STREQ(a.m_narrow, "€€€€€€€");
    a.clean();
    EXPECT_EQ(a.m_limit, 21);
    const auto shorter = Units(u"ab");
    std::copy(shorter.begin(), shorter.end(), a.m_wide);
    ConvertCODBCCharAttributeToUTF8(a);
    EXPECT_STREQ(a.m_narrow, "ab");
    // clean() zeroes only the first N = 8 bytes of the narrow value. The bytes 8 to 20 of the long
    // value go because SetNarrow zeroes up to the limit, still 21, before it copies "ab".
    for (int i = 2; i < 21; ++i)
        EXPECT_EQ(a.m_narrow[i], '\0') << i;
    a.clean();
    ConvertCODBCCharAttributeToUTF8(a);  // NULL: nothing written
    EXPECT_STREQ(a.m_narrow, "");
    EXPECT_EQ(a.m_indicator, -1);
}

TEST(BindBuffers, WideBuffersTakeUtf8CutBeforeACharacterThatDoesNotFit)
{
    Vqe::SqlWchar buffer[4];
    // Three units are free beside the terminator. "ab" leaves one, and the surrogate pair needs
    // two; after "a" alone the pair fits exactly.
    EXPECT_EQ(VQDBLists::Utf8ToWide("ab𝄞", buffer, 4), 2u);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(VQDBLists::Utf8ToWide("a𝄞", buffer, 4), 3u);
    EXPECT_EQ(VQDBLists::WideToUtf8(buffer, 4).str(), "a𝄞");
}

} // namespace
