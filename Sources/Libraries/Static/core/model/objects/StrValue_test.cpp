/*
 * Checks the text-out rule with a table of inputs, and then ReadTextOut on top of it. Buffer and
 * length start with marker values, so a case can tell what was written from what was left alone.
 */
#include "objects/StrValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Case {
    const char* what;
    const char* text;
    unsigned long size;
    bool withLength;
    int code;
    unsigned long length;
    const char* buffer;  // what the buffer holds afterwards
};

TEST(VQDBGetStrValue, FollowsTheTextAccessorRule)
{
    const Case cases[] = {
        {"no length pointer", "abc", 10, false, -1, 0, "########"},
        {"length query leaves the buffer", "abcdefghij", 0, true, 0, 10, "########"},
        {"fits with its NUL", "abc", 4, true, 0, 3, "abc"},
        {"roomy buffer", "abc", 8, true, 0, 3, "abc"},
        {"size equal to the length cuts one byte", "abcd", 4, true, 0, 3, "abc"},
        {"ten bytes into five", "abcdefghij", 5, true, 0, 4, "abcd"},
        {"size 1 gives the empty text", "abc", 1, true, 0, 0, ""},
        {"empty text", "", 5, true, 0, 0, ""},
        {"null text is empty", nullptr, 5, true, 0, 0, ""},
        // The cut is byte-wise: the first byte of "é" and a NUL.
        {"cut inside a character", "\xc3\xa9t\xc3\xa9", 2, true, 0, 1, "\xc3"},
        {"multi-byte length is in bytes", "\xc3\xa9t\xc3\xa9", 0, true, 0, 5, "########"},
    };
    for (const Case& c : cases) {
        // Eight marks and a NUL: an untouched buffer reads back in full, a written one ends at its
        // new NUL.
        char buffer[9] = "########";
        // No case expects this number, so it shows that a call without a length pointer changed
        // nothing here.
        unsigned long length = 12345;
        int r = VQDBGetStrValue(c.text, buffer, c.size, c.withLength ? &length : nullptr);
        EXPECT_EQ(r, c.code) << c.what;
        if (c.withLength)
            EXPECT_EQ(length, c.length) << c.what;
        else
            EXPECT_EQ(length, 12345u) << c.what;
        EXPECT_STREQ(buffer, c.buffer) << c.what;
    }
}

TEST(VQDBGetStrValue, NullBufferIsFineForALengthQuery)
{
    unsigned long length = 0;
    EXPECT_EQ(VQDBGetStrValue("hello", nullptr, 0, &length), 0);
    EXPECT_EQ(length, 5u);
}

TEST(ReadTextOut, ReadsTheWholeTextInTwoCalls)
{
    const std::string text(300, 'x');
    int calls = 0;
    // The first call asks for the length with size 0 and gets 300; the second reads with size 301.
    Vqe::U8CString got = VQDB::ReadTextOut([&](char* b, unsigned long s, unsigned long* l) {
        ++calls;
        return VQDBGetStrValue(text.c_str(), b, s, l);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(std::string(got.c_str()), text);
    // An announced length of 0 ends the read after the first call, with an empty result.
    EXPECT_TRUE(VQDB::ReadTextOut([](char* b, unsigned long s, unsigned long* l) {
                    return VQDBGetStrValue("", b, s, l);
                }).IsEmpty());
}

} // namespace
