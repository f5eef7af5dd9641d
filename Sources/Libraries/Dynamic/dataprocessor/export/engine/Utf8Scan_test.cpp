// The UTF-8 test of text values, whole and cut into pieces anywhere.
#include "engine/Utf8Scan.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8Scan, TellsTextFromOtherBytesInAnyPieces)
{
    struct Case {
        std::string bytes;
        bool valid, nul;
    } cases[] = {
        {"", true, false},
        {"plain", true, false},
        {"zo\xC3\xAB \xF0\x9F\x98\x80", true, false},
        {std::string("a\0b", 3), true, true},
        {"\xC3\x28", false, false},           // a lead byte without its follower
        {"\xFF", false, false},
        {"\xC0\xAF", false, false},           // an overlong '/'
        {"\xE0\x80\xAF", false, false},       // overlong in three bytes
        {"\xED\xA0\x80", false, false},       // a surrogate
        {"\xF4\x90\x80\x80", false, false},   // past U+10FFFF
        {"ab\xE2\x82", false, false},         // cut off at the end
        {"\x80", false, false},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true, false},
    };
    for (const Case& c : cases)
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            Utf8Scan scan;
            scan.Feed(c.bytes.data(), cut);
            scan.Feed(c.bytes.data() + cut, c.bytes.size() - cut);
            EXPECT_EQ(scan.Valid(), c.valid) << c.bytes << " cut at " << cut;
            if (c.valid)
                EXPECT_EQ(scan.HasNul(), c.nul) << c.bytes;
        }
}
