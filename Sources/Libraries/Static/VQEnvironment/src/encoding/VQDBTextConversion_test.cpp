// The UTF-8 check against utfcpp's, the reading of RFC 3629 it replaced.
#include "encoding/VQDBTextConversion.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <string>

namespace {

// Every string of up to four bytes drawn from the bytes where the forms
// change (ASCII, each continuation range, the leads of over-long forms, of
// surrogates and past U+10FFFF, bytes that lead nothing), alone and between
// ASCII text: the check must answer as utfcpp does for each.
TEST(Utf8Check, EveryShortStringOfTheBoundaryBytesIsJudgedAsUtfcppJudgesIt)
{
    const unsigned char bytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5,
                                   0xF7, 0xF8, 0xFB, 0xFC, 0xFE, 0xFF};
    const std::size_t n = sizeof bytes;
    std::size_t judged = 0, differing = 0;
    std::string text;
    for (std::size_t length = 1; length <= 4; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i)
            count *= n;
        for (std::size_t k = 0; k < count; ++k) {
            text.clear();
            for (std::size_t i = 0, rest = k; i < length; ++i, rest /= n)
                text += static_cast<char>(bytes[rest % n]);
            for (const std::string& s : {text, "ab" + text + "cd"}) {
                ++judged;
                const bool expected = utf8::is_valid(s.begin(), s.end());
                if (VQDB::IsValidUTF8(s) != expected && differing++ < 10)
                    ADD_FAILURE() << ::testing::PrintToString(s) << ": utfcpp says " << expected;
            }
        }
    }
    EXPECT_EQ(differing, 0u) << "of " << judged;
}

} // namespace
