/*
 * Exercises the view with short literals that mix one-byte and two-byte characters, so that a
 * mix-up of byte and code-point positions shows up as a wrong number. Most checks compare the
 * viewed bytes, and several compare the cached length as well. The trimming cases run from a
 * table, and the case-insensitive comparisons run under a collation locale that is set and put
 * back within the test.
 */
#include "strings/u8string_view.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>

namespace {

using Vqe::u8string;
using Vqe::u8string_view;
constexpr auto npos = u8string_view::npos;

// Four bytes and three characters, starting at offsets 0, 1 and 3. The literal is split because b
// is a hex digit and would otherwise become part of the escape.
const char* const kAnb = "a\xC3\xB1" "b";

std::string Bytes(const u8string_view& v) { return std::string(v.bytes()); }

TEST(U8stringView, Construction)
{
    const u8string s(kAnb);
    const u8string_view v(s);
    EXPECT_EQ(v.size(), 4u);
    EXPECT_EQ(v.length(), 3u);
    EXPECT_EQ(v.end(), v.data() + 4);
    EXPECT_EQ(v[1], 0xF1u);

    // The count of 100 is cut to the two characters left after position 1.
    const u8string_view sub = v.substr(1, 100);
    EXPECT_EQ(Bytes(sub), "\xC3\xB1" "b");
    EXPECT_EQ(sub.size(), 3u);
    EXPECT_EQ(sub.length(), 2u);
    EXPECT_TRUE(v.substr(3, 1).empty());
    // A position equal to the length gives an empty view at the end of the text, not a null one.
    EXPECT_EQ(v.substr(3, 1).data(), v.end());
    EXPECT_TRUE(v.substr(9, 1).empty());
    EXPECT_EQ(Bytes(u8string_view(s, 1, 1)), "\xC3\xB1");
    EXPECT_EQ(Bytes(u8string_view(kAnb, 2)), "a\xC3\xB1");
    EXPECT_EQ(u8string_view(kAnb, 2).length(), 2u);
    EXPECT_EQ(u8string_view(kAnb, 100).length(), 3u);
    EXPECT_EQ(u8string_view(kAnb, npos).size(), 4u);
    EXPECT_EQ(u8string_view(std::string_view("ab\0c", 4)).size(), 4u);
    // The NUL at index 2 ends the view, as this constructor goes through c_str(); the line above
    // keeps all 4 bytes. The temporary string lives until the end of the statement.
    EXPECT_EQ(u8string_view(u8string(std::string("ab\0c", 4))).size(), 2u);
    EXPECT_TRUE(u8string_view().empty());
    EXPECT_EQ(u8string_view().length(), 0u);

    u8string_view a("x"), b("yz");
    a.swap(b);
    EXPECT_EQ(Bytes(a), "yz");
    EXPECT_EQ(b.length(), 1u);
}

TEST(U8stringView, Narrowing)
{
    u8string_view v(kAnb);
    v.remove_suffix(1);
    EXPECT_EQ(Bytes(v), "a\xC3\xB1");
    EXPECT_EQ(v.length(), 2u);
    u8string_view w(kAnb);
    w.remove_prefix(2);
    EXPECT_EQ(Bytes(w), "b");
    EXPECT_EQ(w.length(), 1u);

    // Each row gives one input and the results of trimming both sides, only the left and only the
    // right, each on a fresh view.
    struct Row {
        const char* in;
        const char* set; // null: white space
        const char* both;
        const char* left;
        const char* right;
    } rows[] = {
        {"\t ab \n", nullptr, "ab", "ab \n", "\t ab"},
        {"   ", nullptr, "", "", ""},
        {"\xC2\xA0" "a\xC2\xA0", nullptr, "\xC2\xA0" "a\xC2\xA0", "\xC2\xA0" "a\xC2\xA0", "\xC2\xA0" "a\xC2\xA0"},
        {"xax", "x", "a", "ax", "xa"},
        {"xax", "", "xax", "xax", "xax"},
        {"\xC3\xB1" "a\xC3\xB1", "\xC3\xB1", "a", "a\xC3\xB1", "\xC3\xB1" "a"},
        {"xxx", "x", "", "", ""},
    };
    for (const auto& r : rows) {
        u8string_view both(r.in), left(r.in), right(r.in);
        if (r.set) {
            both.trim(r.set);
            left.trim_left(r.set);
            right.trim_right(r.set);
        } else {
            both.trim();
            left.trim_left();
            right.trim_right();
        }
        EXPECT_EQ(Bytes(both), r.both) << r.in;
        EXPECT_EQ(Bytes(left), r.left) << r.in;
        EXPECT_EQ(Bytes(right), r.right) << r.in;
        // Builds a second view that counts from scratch, to check the count that trimming kept up
        // to date.
        EXPECT_EQ(both.length(), u8string_view(std::string_view(both.bytes())).length());
    }
    // Set forms given as other string types.
    u8string_view t("--a--");
    // The first call leaves a, and the chained second call empties the view.
    t.trim(std::string("-")).trim(u8string("a"));
    EXPECT_TRUE(t.empty());
}

TEST(U8stringView, Producing)
{
    EXPECT_EQ(u8string_view("banana").remove('a').str(), "bnn");
    EXPECT_EQ(u8string_view("banana").remove("z").str(), "banana");
    EXPECT_EQ(u8string_view("a\xC3\xB1\xC3\xB1" "b").remove(0xF1u).str(), "ab");
    EXPECT_EQ(u8string_view(kAnb).make_reverse().str(), "b\xC3\xB1" "a");
    EXPECT_TRUE(u8string_view("").make_reverse().empty());
    EXPECT_EQ(u8string_view("\xC3\x89T\xC3\x89").casefold().str(), "\xC3\xA9t\xC3\xA9");
}

TEST(U8stringView, Searches)
{
    const u8string_view v(kAnb);
    EXPECT_EQ(v.find_one_of("x\xC3\xB1"), 1u);
    EXPECT_EQ(u8string_view().find_one_of("a"), npos);
    EXPECT_EQ(v.find_one_of(u8string_view("zb")), 2u);
    EXPECT_EQ(v.find("b"), 2u);
    EXPECT_EQ(v.find(0xF1u), 1u);
    EXPECT_EQ(v.rfind('a'), 0u);
    EXPECT_EQ(v.find_first_of("b"), 2u);
    // Skips b at index 2 and stops at U+00F1, whose index is 1 although its bytes end at offset 2.
    EXPECT_EQ(v.find_last_not_of("b"), 1u);
    EXPECT_EQ(u8string_view("  x").find_first_not_of(' '), 2u);
    // Searches see only the viewed bytes.
    const u8string_view head(u8string_view("abcabc").substr(0, 3));
    // The buffer goes on with a second abc, so a search that ran past the view would give 3 here
    // and 5 for c below.
    EXPECT_EQ(head.rfind("a"), 0u);
    EXPECT_EQ(head.find("abca"), npos);
    EXPECT_EQ(head.find_last_of("c"), 2u);
    EXPECT_TRUE(u8string_view::is_raw_str_contain("x\xE2\x82\xAC", 0x20AC));
    EXPECT_FALSE(u8string_view::is_raw_str_contain("x\xE2\x82", 0x20AC));
}

TEST(U8stringView, Comparing)
{
    EXPECT_LT(u8string_view("abc").compare(u8string_view("abcdef")), 0);
    EXPECT_GT(u8string_view("abd").compare(u8string_view("abc")), 0);
    EXPECT_EQ(u8string_view("abc").compare(u8string_view("abc")), 0);
    // C3 is above 7A only as an unsigned byte; as a signed char it would be negative and order
    // first.
    EXPECT_GT(u8string_view("\xC3\xA9").compare(u8string_view("z")), 0); // unsigned bytes
    EXPECT_EQ(u8string_view("xxabc").compare(2, 3, u8string_view("abc")), 0);
    EXPECT_EQ(u8string_view("xxabc").compare(2, npos, u8string_view("-abc"), 1, npos), 0);
    EXPECT_EQ(u8string_view("xxabc").compare(2, 3, "abcdef", 3), 0);

    // Copied into a string because a later setlocale call may overwrite the returned text.
    const std::string saved = std::setlocale(LC_COLLATE, nullptr);
    // The checks below depend on this locale, so the test stops here if the system does not have
    // it.
    ASSERT_NE(std::setlocale(LC_COLLATE, "en_US.UTF-8"), nullptr);
    EXPECT_EQ(u8string_view("\xC3\x89T\xC3\x89").compare_nocase(u8string_view("\xC3\xA9t\xC3\xA9")), 0);
    EXPECT_EQ(u8string_view("xxABC").compare_nocase(2, 3, "abc", npos), 0);
    EXPECT_NE(u8string_view("abc").compare_nocase(u8string_view("abd")), 0);
    // The locale belongs to the whole process, so it is restored for the tests that follow.
    std::setlocale(LC_COLLATE, saved.c_str());

    std::ostringstream out;
    // The view ends in the middle of a longer literal, so output has to stop by length and not at
    // the NUL.
    out << u8string_view("hello world").substr(0, 5);
    EXPECT_EQ(out.str(), "hello");
}

} // namespace
