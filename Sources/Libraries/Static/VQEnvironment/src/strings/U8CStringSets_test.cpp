#include "strings/U8CString.h"
#include "unicode/UChar.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Vqe::U8CString;

std::string Bytes(const U8CString& s) { return std::string(s.bytes()); }

TEST(U8CStringSets, WhiteSpaceTrims)
{
    struct Row {
        const char* in;
        const char* trim;
        const char* left;
        const char* right;
    } rows[] = {
        {" \t\r\n \v\f", "", "", ""},
        {"  ab c \n", "ab c", "ab c \n", "  ab c"},
        {"abc", "abc", "abc", "abc"},
        // The no-break space is neither byte nor code-point white space.
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},
        // Nor is U+3000 for the narrow trims.
        {"x\xE3\x80\x80", "x\xE3\x80\x80", "x\xE3\x80\x80", "x\xE3\x80\x80"},
        {"\xC3\xA9 ", "\xC3\xA9", "\xC3\xA9 ", "\xC3\xA9"},
        {"", "", "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(U8CString(r.in).Trim(), r.trim) << r.in;
        EXPECT_EQ(U8CString(r.in).TrimLeft(), r.left) << r.in;
        EXPECT_EQ(U8CString(r.in).TrimRight(), r.right) << r.in;
    }
    U8CString untouched("abc");
    untouched.GetUTF8At(2);
    untouched.GetLength();
    untouched.Trim();
    EXPECT_EQ(untouched.GetData().posIndex, 2u);
    EXPECT_TRUE(untouched.GetData().length.has_value());
}

TEST(U8CStringSets, SetTrims)
{
    struct Row {
        const char* in;
        const char* set;
        const char* trim;
        const char* left;
        const char* right;
    } rows[] = {
        {"\xE2\x80\xA6" "ab\xE2\x80\xA6", "\xE2\x80\xA6", "ab", "ab\xE2\x80\xA6", "\xE2\x80\xA6" "ab"},
        {", a,", ", ", "a", "a,", ", a"},
        {",,,", ",", "", "", ""},
        {"xax", "x", "a", "ax", "xa"},
        {"xax", "", "xax", "xax", "xax"},
        {"xax", nullptr, "xax", "xax", "xax"},
        // U+00E9 in the set does not match the bare lead byte of U+00E8.
        {"\xC3\xA8" "a", "\xC3\xA9", "\xC3\xA8" "a", "\xC3\xA8" "a", "\xC3\xA8" "a"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(U8CString(r.in).Trim(r.set), r.trim) << r.in;
        EXPECT_EQ(U8CString(r.in).TrimLeft(r.set), r.left) << r.in;
        EXPECT_EQ(U8CString(r.in).TrimRight(r.set), r.right) << r.in;
    }
}

TEST(U8CStringSets, FindOneOfAndReverseFindOneOf)
{
    EXPECT_EQ(U8CString("a\xC3\xA9" "b,").FindOneOf(",b"), 2);
    EXPECT_EQ(U8CString("a\xC3\xA9" "b").FindOneOf("\xC3\xA9"), 1);
    EXPECT_EQ(U8CString("abc").FindOneOf(""), -1);
    EXPECT_EQ(U8CString("abc").FindOneOf(nullptr), -1);
    EXPECT_EQ(U8CString("").FindOneOf("a"), -1);
    EXPECT_EQ(U8CString("abc").FindOneOf("xyz"), -1);
    EXPECT_EQ(U8CString("ab\0c", 4).FindOneOf("c"), -1);

    const U8CString s("a,b,");
    const std::pair<int, int> starts[] = {{-1, 3}, {2, 1}, {0, -1}, {100, 3}, {3, 3}, {1, 1}, {4, 3}};
    for (auto [start, expected] : starts) EXPECT_EQ(s.ReverseFindOneOf(",", start), expected) << start;
    EXPECT_EQ(U8CString(",b").ReverseFindOneOf(",", 0), 0);
    EXPECT_EQ(s.ReverseFindOneOf("", -1), -1);
    EXPECT_EQ(U8CString().ReverseFindOneOf(",", -1), -1);
    EXPECT_EQ(U8CString("\xE2\x82\xAC" "x\xE2\x82\xAC" "y").ReverseFindOneOf("\xE2\x82\xAC", -1), 2);
}

TEST(U8CStringSets, TokenizeLoop)
{
    const U8CString s("a,,b");
    int pos = 0;
    EXPECT_EQ(s.Tokenize(",", pos), "a");
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(s.Tokenize(",", pos), "b");
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(s.Tokenize(",", pos), "");
    EXPECT_EQ(pos, -1);

    pos = -1;
    try {
        s.Tokenize(",", pos);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Invalid position (negative)");
    }
    EXPECT_EQ(pos, -1);

    pos = 1;
    EXPECT_EQ(s.Tokenize("", pos), ",,b");
    EXPECT_EQ(pos, 1);
    pos = 0;
    EXPECT_EQ(U8CString(",,,").Tokenize(",", pos), "");
    EXPECT_EQ(pos, -1);
    pos = 0;
    EXPECT_EQ(U8CString().Tokenize(",", pos), "");
    EXPECT_EQ(pos, -1);

    // Multi-byte delimiters and tokens.
    const U8CString t("\xC3\xA9t\xC3\xA9\xE2\x80\xA2hiver\xE2\x80\xA2\xE2\x80\xA2" "automne");
    std::vector<std::string> tokens;
    pos = 0;
    for (U8CString tok = t.Tokenize("\xE2\x80\xA2", pos); pos >= 0; tok = t.Tokenize("\xE2\x80\xA2", pos))
        tokens.push_back(Bytes(tok));
    EXPECT_EQ(tokens, (std::vector<std::string>{"\xC3\xA9t\xC3\xA9", "hiver", "automne"}));
}

TEST(U8CStringSets, CaseMapping)
{
    struct Row {
        std::string in;
        std::string upper;
        std::string lower;
    } rows[] = {
        {"a\xC3\xA9", "A\xC3\x89", "a\xC3\xA9"},
        {"A\xC3\x89", "A\xC3\x89", "a\xC3\xA9"},
        // No Turkic tailoring here.
        {"iI", "II", "ii"},
        // U+0131 (2 bytes) upper-cases to I (1 byte); U+023A (2) lower-cases
        // to U+2C65 (3).
        {"\xC4\xB1", "I", "\xC4\xB1"},
        {"\xC8\xBA", "\xC8\xBA", "\xE2\xB1\xA5"},
        {"", "", ""},
        // Ill-formed bytes come through unchanged.
        {"a\xFF" "b\xC3", "A\xFF" "B\xC3", "a\xFF" "b\xC3"},
        {"\xE2\x82" "a", "\xE2\x82" "A", "\xE2\x82" "a"},
    };
    for (const auto& r : rows) {
        U8CString up(r.in.data(), r.in.size());
        EXPECT_EQ(Bytes(up.MakeUpper()), r.upper) << r.in;
        U8CString low(r.in.data(), r.in.size());
        EXPECT_EQ(Bytes(low.MakeLower()), r.lower) << r.in;
    }
}

TEST(UChar, Classification)
{
    using Vqe::UChar;
    EXPECT_TRUE(UChar::iswspace(0x3000));
    EXPECT_TRUE(UChar::iswspace(0x2028));
    EXPECT_TRUE(UChar::iswspace(0x20));
    EXPECT_FALSE(UChar::iswspace(0xA0));
    EXPECT_FALSE(UChar::iswspace(0x2007));
    EXPECT_FALSE(UChar::iswspace(0x202F));
    EXPECT_TRUE(UChar::isspace(0x0C));
    EXPECT_FALSE(UChar::isspace(0x3000));
    EXPECT_TRUE(UChar::isalnum('7'));
    EXPECT_FALSE(UChar::isalnum(0x100));
    EXPECT_FALSE(UChar::iswalnum(0x10400));
    // In en_US.UTF8 letters of every script are alphanumeric.
    EXPECT_TRUE(UChar::iswalnum_l(0xE9));
    EXPECT_TRUE(UChar::iswalnum_l(0x416));
    EXPECT_FALSE(UChar::iswalnum_l(0x2C));
}

} // namespace
