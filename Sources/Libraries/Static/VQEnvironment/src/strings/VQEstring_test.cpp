/*
 * Fixes the byte-wise behaviour of VQEstring and of the formatter beneath it. Edits change the
 * object in place and return it, so the tests chain calls on temporaries and build a new one for
 * each expectation. The formatting tests cover a result that fits, one that makes the buffer grow
 * and one that cannot be formatted, the last under a temporarily changed locale.
 */
#include "strings/VQEstring.h"

#include "buffers/VQException.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <map>
#include <memory>
#include <string>

namespace {

using Vqe::VQEstring;

TEST(VQEstring, AssignmentAndComparison)
{
    VQEstring s("abc");
    EXPECT_TRUE(s == "abc");
    EXPECT_TRUE(s != "abd");
    s = 'x';
    EXPECT_EQ(s.str(), "x");
    // Assigning a std::string keeps all three bytes, while the copies made from s below stop at
    // the NUL and hold one.
    s = std::string("a\0b", 3);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_TRUE(s == "a"); // compared up to the first NUL
    const VQEstring copy(s);
    EXPECT_EQ(copy.size(), 1u);
    VQEstring assigned;
    assigned = s;
    EXPECT_EQ(assigned.size(), 1u);
    EXPECT_TRUE(assigned == copy);

    EXPECT_TRUE(VQEstring("Abc").EqualNoCase("aBC"));
    EXPECT_FALSE(VQEstring("Abc").EqualNoCase("abcd"));
    EXPECT_TRUE(VQEstring("").EqualNoCase(""));
    EXPECT_TRUE(VQEstring("").Contains(""));
    EXPECT_TRUE(VQEstring("hello").Contains("ell"));
    EXPECT_FALSE(VQEstring("hello").Contains("elk"));

    std::map<VQEstring, int> keys{{"b", 2}, {"a", 1}};
    EXPECT_EQ(keys.begin()->second, 1);
}

TEST(VQEstring, Editing)
{
    struct Row {
        const char* in;
        const char* old;
        const char* repl;
        const char* all;
        const char* first;
        const char* last;
    } rows[] = {
        {"aaa", "a", "aa", "aaaaaa", "aaaa", "aaaa"},
        {"abab", "ab", "x", "xx", "xab", "abx"},
        {"abc", "", "x", "abc", "abc", "abc"},
        {"abc", "z", "x", "abc", "abc", "abc"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(VQEstring(r.in).Replace(r.old, r.repl).str(), r.all) << r.in;
        EXPECT_EQ(VQEstring(r.in).ReplaceFirst(r.old, r.repl).str(), r.first) << r.in;
        EXPECT_EQ(VQEstring(r.in).ReplaceLast(r.old, r.repl).str(), r.last) << r.in;
    }
    EXPECT_EQ(VQEstring("***a*b***").Trim('*').str(), "a*b");
    EXPECT_EQ(VQEstring("***").Trim('*').str(), "");
    EXPECT_EQ(VQEstring("**a**").TrimLeft('*').str(), "a**");
    EXPECT_EQ(VQEstring("**a**").TrimRight('*').str(), "**a");
    EXPECT_EQ(VQEstring("aBc1").ToUpper().str(), "ABC1");
    EXPECT_EQ(VQEstring("aBc1").ToLower().str(), "abc1");
    // Byte by byte: a UTF-8 letter is left alone.
    EXPECT_EQ(VQEstring("\xC3\xA9").ToUpper().str(), "\xC3\xA9");
}

TEST(VQEstring, Numbers)
{
    VQEstring s;
    EXPECT_EQ(s.itoa(42, 5).str(), "00042");
    EXPECT_EQ(s.itoa(42, 1).str(), "42");
    EXPECT_EQ(s.itoa(0, 0).str(), "0");
    // The largest 64-bit value has 20 digits, so a width of 22 adds two zeros.
    EXPECT_EQ(s.itoa(18446744073709551615ull, 22).str(), "0018446744073709551615");
    // Leading blanks are skipped and reading stops at the first byte that is not a digit.
    EXPECT_EQ(VQEstring("  -17xyz").atoi(), -17);
    EXPECT_EQ(VQEstring("x").atoi(), 0);
    EXPECT_EQ(VQEstring("+8").atoi(), 8);
}

// Turns a plain argument list into the va_list that VQVsnprintf takes, so its return value can be
// checked directly.
int Measure(char* buf, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = Vqe::VQVsnprintf(buf, size, format, args);
    va_end(args);
    return n;
}

TEST(VQEstring, Formatting)
{
    VQEstring s("old");
    s.Format("%s", "");
    EXPECT_TRUE(s.empty());
    s = "old";
    s.Format(nullptr);
    EXPECT_TRUE(s.empty());
    // Far longer than twice the format: the buffer grows.
    const std::string long_text(1000, 'x');
    s.Format("%s!", long_text.c_str());
    EXPECT_EQ(s.size(), 1001u);
    s.Format("%d-%s", 12, "ab");
    EXPECT_EQ(s.str(), "12-ab");

    char buf[16];
    // Ten characters do not fit in 4 bytes, so the answer is 2 * 10 = 20. With 16 bytes they fit,
    // and the true length 10 comes back.
    EXPECT_EQ(Measure(buf, 4, "%s", "0123456789"), 20);
    EXPECT_EQ(Measure(buf, 16, "%s", "0123456789"), 10);
    EXPECT_STREQ(buf, "0123456789");
}

TEST(VQEstring, FormattingErrorIsTheBufferAllocationFailure)
{
    // In the C locale a non-ASCII wide character cannot be converted, which
    // makes the formatter fail.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    VQEstring s("kept");
    try {
        s.Format("%lc", static_cast<wint_t>(0x20AC));
        ADD_FAILURE() << "no exception";
    } catch (Vqe::VQException* e) {
        // The exception is thrown as a pointer, so the handler owns the object; the unique_ptr
        // deletes it when the block ends.
        std::unique_ptr<Vqe::VQException> owned(e);
        EXPECT_EQ(e->ErrCode(), -993);
        // rfind with position 0 can match just at the start, so this checks the message's
        // beginning and leaves the size after it open.
        EXPECT_EQ(std::string(e->ErrMsg()).rfind("Not enough memory, try to alloc: ", 0), 0u);
    }
    // The error comes before anything is assigned to the string, so the old text is still there.
    EXPECT_EQ(s.str(), "kept");
    std::setlocale(LC_CTYPE, saved.c_str());
}

} // namespace
