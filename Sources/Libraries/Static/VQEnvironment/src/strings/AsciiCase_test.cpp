#include <gtest/gtest.h>

#include <string>

#include "strings/AsciiCase.h"

namespace {

using namespace std::string_literals;

TEST(AsciiCase, SameNoCaseFoldsTheAsciiLettersAlone)
{
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"TOKEN", "token", true},
        {"Tab", "tAB", true},
        {"", "", true},
        {"tab", "tabs", false},
        {"tab", "", false},
        // The neighbours of the letters are not letters: a fold by one bit
        // would match them.
        {"@[\\]^_", "`{|}~\x7f", false},
        {"a@", "A`", false},
        // UTF-8 bytes and Latin-1 letters stay as they are.
        {"\xC3\x84", "\xC3\x84", true},
        {"\xC4", "\xE4", false},
        {"\xC3\x84", "\xC3\xA4", false},
        // A NUL is a byte like any other.
        {"a\0b"s, "A\0B"s, true},
        {"a\0b"s, "a"s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vqe::AsciiSameNoCase(c.a, c.b), c.same) << c.a << " ~ " << c.b;
        EXPECT_EQ(Vqe::AsciiSameNoCase(c.b, c.a), c.same) << c.b << " ~ " << c.a;
    }
}

} // namespace
