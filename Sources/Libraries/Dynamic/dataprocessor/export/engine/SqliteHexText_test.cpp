// SQLite text values selected as 0xFF and their bytes' hexadecimal, turned
// back whole from pieces cut anywhere.
#include "engine/SqliteHexText.h"

#include <gtest/gtest.h>

#include <string>

// Splits each selected value in two at every offset and feeds both pieces to one decoder, which
// must carry a half-read digit pair across the cut.
TEST(SqliteHexText, GivesTheBytesBackFromPiecesCutAnywhere)
{
    // Literals break after \xFF because a hex escape would swallow the digits behind it.
    struct Case {
        std::string selected, bytes;
    } cases[] = {
        {"\xFF", ""},
        {"\xFF" "610062", std::string("a\0b", 3)},
        {"\xFF" "00", std::string(1, '\0')},
        {"\xFF" "FF41", "\xFF" "A"},
        {"\xFF" "7A6FC3AB00F09F9880", std::string("zo\xC3\xAB\0\xF0\x9F\x98\x80", 9)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SqliteHexText::Marked(c.selected.data(), c.selected.size()));
        // At cut 0 the empty first piece already counts as the start, so the 0xFF arrives in the
        // second and is skipped as no digit.
        for (std::size_t cut = 0; cut <= c.selected.size(); ++cut) {
            std::string first = c.selected.substr(0, cut), second = c.selected.substr(cut);
            SqliteHexText text;
            std::string got(first.data(), text.Decode(first.data(), first.size()));
            got.append(second.data(), text.Decode(second.data(), second.size()));
            EXPECT_EQ(got, c.bytes) << "cut at " << cut;
        }
    }
    EXPECT_FALSE(SqliteHexText::Marked("abc", 3));
    EXPECT_FALSE(SqliteHexText::Marked("", 0));
}
