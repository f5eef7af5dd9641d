/*
 * Checks the text helpers on small fixed inputs, grouped by kind of work, with expected results
 * written out as literals or bytes. Most of the buffers are local arrays, since the helpers edit
 * or fill them in place. Two tests reach beyond their own data: one switches the process's locale
 * and sets it back, the other records the trace output while patterns fail to compile.
 */
#include "texthelpers/StringHelpers.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <utf8.h>

#include <clocale>
#include <cstring>

namespace {

// Runs str_replace on a private copy. The default size leaves space for modest growth; a caller
// whose text grows more than fourfold passes room.
std::string replaced(const std::string& text, const char* search, const char* replacement, std::size_t room = 0)
{
    std::vector<char> buffer(std::max(room, text.size() * 4 + 16), '\0');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    // The returned pointer is turned into a std::string before the buffer goes away. A null result
    // could not be converted, so the null case calls str_replace directly.
    return str_replace(buffer.data(), search, replacement);
}

TEST(StringHelpers, StrReplaceRepeatsFromTheStartOnTextOfAnyLength)
{
    EXPECT_EQ(replaced("a,b,c", ",", "."), "a.b.c");
    // Goes "aaaa", "aaa", "aa", "a": each replacement is searched again.
    EXPECT_EQ(replaced("aaaa", "aa", "a"), "a");
    EXPECT_EQ(replaced("xabcbcy", "abc", "a"), "xay");  // a new occurrence forms before the last one
    EXPECT_EQ(replaced("no match", "zz", "y"), "no match");
    EXPECT_EQ(replaced("keep", "", "y"), "keep");  // an empty search would never end
    EXPECT_EQ(str_replace(nullptr, "a", "b"), nullptr);

    // Far beyond any fixed working copy.
    std::string big;
    for (int i = 0; i < 5000; ++i)
        big += "ab;";
    std::string expected;
    for (int i = 0; i < 5000; ++i)
        expected += "ab<semicolon>";
    // The 15000 bytes grow to 65000, more than the default 60016, so room is passed with one byte
    // for the terminator.
    EXPECT_EQ(replaced(big, ";", "<semicolon>", expected.size() + 1), expected);
}

TEST(StringHelpers, BufferEdits)
{
    char text[] = "a-b-c";
    EXPECT_STREQ(str_replace_char(text, '-', '+'), "a+b+c");
    EXPECT_EQ(str_replace_char(nullptr, 'a', 'b'), nullptr);

    char line[] = "value \t\r";
    EXPECT_STREQ(str_rtrim(line), "value");
    char blanks[] = "   ";
    EXPECT_STREQ(str_rtrim(blanks), "");
    char inner[] = "a b";
    EXPECT_STREQ(str_rtrim(inner), "a b");

    EXPECT_TRUE(isWordInString("USERID, ID", "id"));
    // Here neither side of the hit is a separator; in "USERID" below only the left side fails.
    EXPECT_FALSE(isWordInString("ABC", "B"));
    EXPECT_FALSE(isWordInString("", "B"));
    EXPECT_FALSE(isWordInString(nullptr, "B"));
    EXPECT_TRUE(isWordInString("one,two three", "TWO"));
    EXPECT_FALSE(isWordInString("USERID", "ID"));
}

TEST(StringHelpers, EscapesOfSwitchValues)
{
    EXPECT_EQ(getchar_from_str("0x41"), 'A');
    EXPECT_EQ(getchar_from_str("0X0a"), '\n');
    EXPECT_EQ(getchar_from_str("x"), 'x');
    EXPECT_EQ(getchar_from_str("0"), '0');
    // The prefix alone reads as a number without digits, hence 0, while a lone "0" is an ordinary
    // character.
    EXPECT_EQ(getchar_from_str("0x"), 0);
    EXPECT_EQ(getchar_from_str(nullptr), 0);

    char out[64];
    // The doubled backslashes are C++ escapes: the helper sees a backslash and "n", then 0x41,
    // then a backslash and "q", which is no escape and stays.
    getstr_from_str("\\n0x41\\q", out);
    EXPECT_STREQ(out, "\nA\\q");
    getstr_from_str("a\\\\b\\tc\\r", out);
    EXPECT_STREQ(out, "a\\b\tc\r");
    getstr_from_str("0x4", out);  // too short to be a byte
    EXPECT_STREQ(out, "0x4");
    std::strcpy(out, "untouched");
    getstr_from_str(nullptr, out);
    EXPECT_STREQ(out, "untouched");
}

TEST(StringHelpers, DoublingAndHex)
{
    char out[32];
    // Starts at a value no case yields, so a length that is not stored would show.
    std::size_t length = 99;
    str_dup_symb("it's", out, '\'', &length);
    EXPECT_STREQ(out, "it''s");
    EXPECT_EQ(length, 5u);
    str_dup_symb(nullptr, out, '\'', &length);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(length, 0u);

    const char bytes[] = {'a', 0, '"', 'b'};
    str_dup_symb_bin(bytes, out, '"', sizeof bytes, &length);
    EXPECT_EQ(length, 5u);
    // Both strings take explicit lengths, because the zero byte would otherwise cut them short.
    EXPECT_EQ(std::string(out, length), std::string("a\0\"\"b", 5));

    EXPECT_TRUE(isHexStr("0aF9", 4));
    EXPECT_FALSE(isHexStr("0aG9", 4));
    EXPECT_TRUE(isHexStr("zz", 0));

    const unsigned char raw[] = {0x0F, 0xA0};
    // The fifth byte is the literal's terminator. ConvertToHexStr writes just four and adds none,
    // so the comparison as a C string relies on it.
    char hex[5] = "....";
    ConvertToHexStr(raw, hex, 2);
    EXPECT_STREQ(hex, "0FA0");
    ConvertToHexStr(nullptr, hex, 2);
    EXPECT_STREQ(hex, "0FA0");

    std::vector<unsigned char> decoded;
    StringToHex("0aFF", decoded);
    EXPECT_EQ(decoded, (std::vector<unsigned char>{0x0A, 0xFF}));
    decoded.clear();
    StringToHex("ABC", decoded);
    EXPECT_EQ(decoded, (std::vector<unsigned char>{0xAB, 0x0C}));
    // The vector is not cleared first: its size staying at 2 shows that empty text appends
    // nothing.
    StringToHex("", decoded);
    EXPECT_EQ(decoded.size(), 2u);
}

TEST(StringHelpers, NamesAndLetters)
{
    std::string name = "\xD0\x90\xD0\xA1\xD1\x81 \xD0\xB0";
    ReplaceRussSym(name);
    EXPECT_EQ(name, "ACc a");
    // Shares the lead byte 0xD0 with the replaced letters, so the second byte must decide.
    std::string other = "\xD0\x91";  // not a look-alike
    ReplaceRussSym(other);
    EXPECT_EQ(other, "\xD0\x91");

    EXPECT_EQ(VQDB::ChangeFirstLetterCase("customer", true), "Customer");
    EXPECT_EQ(VQDB::ChangeFirstLetterCase("Customer", false), "customer");
    // The first letter takes two bytes and must change as a whole, while the same letter at the
    // end stays lower case.
    EXPECT_EQ(VQDB::ChangeFirstLetterCase("\xC3\xA9t\xC3\xA9", true), "\xC3\x89t\xC3\xA9");
    EXPECT_TRUE(VQDB::ChangeFirstLetterCase("", true).IsEmpty());

    // The old content shows that the output is replaced, not appended to.
    std::vector<char> quoted{'x'};
    AddQuota({'a', 'b'}, quoted);
    EXPECT_EQ(std::string(quoted.begin(), quoted.end()), "\"ab\"");
}

TEST(StringHelpers, Utf8MakeUpperFollowsTheLocale)
{
    // The accented letter needs a locale that knows it; the test stops here if the system lacks
    // this one.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    Vqe::U8CString text("caf\xC3\xA9");
    Utf8MakeUpper(text);
    EXPECT_EQ(text, "CAF\xC3\x89");
    // Ends in a lead byte without its continuation byte.
    Vqe::U8CString bad("ab\xC3");
    EXPECT_THROW(Utf8MakeUpper(bad), utf8::exception);
    EXPECT_EQ(bad, "ab\xC3");
    // The locale is shared by the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(StringHelpers, WildcardMatch)
{
    EXPECT_EQ(VQDBESCRegExp("a*b+c?d{e^f.g$h|i(j)k[l]m\\n}"), "a\\*b\\+c\\?d\\{e\\^f\\.g\\$h\\|i\\(j\\)k\\[l]m\\n}");
    struct Case {
        const char* subject;
        const char* pattern;
        bool match;
    };
    // A pattern with a wildcard must cover the whole subject: "*mer" fails on the final "s", which
    // "*mer?" takes up. Without one, "tomer" need only occur somewhere. The last case checks that
    // case is ignored beyond ASCII.
    const Case cases[] = {
        {"Customers", "cust", true},       {"Customers", "cust*", true},  {"Customers", "*mer", false},
        {"Customers", "*mer?", true},      {"Customers", "C[a-z]stomers", true},
        {"Customers", "C[0-9]stomers", false}, {"Customers", "tomer", true}, {"Customers", "x", false},
        {"a.b", "a.b", true},              {"axb", "a.b*", false},        {"\xC3\x89T\xC3\x89", "\xC3\xA9*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VQDBMatchRegExp(c.subject, c.pattern), c.match) << c.subject << " ~ " << c.pattern;
}

TEST(StringHelpers, APatternThatDoesNotCompileMatchesNothingAndIsTraced)
{
    // Must exist before the calls below so that it receives their traces.
    morvane::testing::RecordingLog scope{0};
    // Becomes "^[$", a class that is never closed; the next pattern has a range that runs
    // backwards.
    EXPECT_FALSE(VQDBMatchRegExp("anything", "["));
    EXPECT_FALSE(VQDBMatchRegExp("Customers", "C[z-a]*"));
    const auto traces = scope.sink().traces();
    // An assertion that stops the test, since the lines below index both entries.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_NE(traces[0].find("'['"), std::string::npos) << traces[0];
    EXPECT_NE(traces[1].find("C[z-a]*"), std::string::npos) << traces[1];
}

} // namespace
