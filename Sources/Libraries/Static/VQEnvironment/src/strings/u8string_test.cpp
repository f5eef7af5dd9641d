/*
 * Checks Vqe::u8string through its public interface, mostly by comparing the bytes from str(),
 * because u8string's own equality is collation and would let different bytes pass as equal. The
 * tests share a fixture that switches the process's collation locale and puts it back, so
 * en_US.UTF-8 must be installed or they fail in set-up. Many cases start from kAnb, where
 * code-point and byte positions part after index 1: the final b is code point 2 but byte 3.
 */
#include "strings/u8string.h"
#include "strings/u8string_view.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <stdexcept>
#include <string>

namespace {

using Vqe::u8string;
constexpr auto npos = u8string::npos;

// 'añb': 3 code points in 4 bytes.
const char* const kAnb = "a\xC3\xB1" "b";

class U8stringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is copied into a std::string before the next call because a later setlocale may
        // overwrite the buffer it returned.
        saved_ = std::setlocale(LC_COLLATE, nullptr);
        ASSERT_NE(std::setlocale(LC_COLLATE, "en_US.UTF-8"), nullptr);
    }
    // Runs even when the assertion in SetUp fails, which is why the old name is saved before the
    // switch.
    void TearDown() override { std::setlocale(LC_COLLATE, saved_.c_str()); }
    std::string saved_;
};

TEST_F(U8stringTest, SizesAndAccess)
{
    const u8string s(kAnb);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.length(), 3u);
    EXPECT_EQ(s.bytes(), 4u);
    EXPECT_EQ(s[0], 0x61u);
    EXPECT_EQ(s[1], 0xF1u);
    EXPECT_EQ(s[2], 0x62u);
    EXPECT_EQ(s[3], 0u);
    EXPECT_EQ(s[10], 0u);
    EXPECT_EQ(std::string(s.begin(), s.end()), kAnb);
    EXPECT_TRUE(u8string().empty());
    EXPECT_TRUE(u8string(static_cast<const char*>(nullptr)).empty());
    EXPECT_EQ(u8string("a\xC3").size(), 2u); // a cut-off last character counts as one
}

TEST_F(U8stringTest, Construction)
{
    // Two code points are three bytes here, so a count taken as bytes would cut the second
    // character in half.
    EXPECT_EQ(u8string(kAnb, 2).str(), "a\xC3\xB1");
    EXPECT_EQ(u8string(kAnb, 100).str(), kAnb);
    EXPECT_EQ(u8string(kAnb, 0).str(), "");
    EXPECT_THROW(u8string(kAnb, npos), std::length_error);
    // A count never runs past the text's NUL, not even inside a sequence.
    EXPECT_EQ(u8string("\xE2\x82", 5).str(), "\xE2\x82");

    const u8string s(kAnb);
    EXPECT_EQ(u8string(s, 1, 100).str(), "\xC3\xB1" "b");
    EXPECT_EQ(u8string(s, 1).str(), "\xC3\xB1" "b");
    EXPECT_EQ(u8string(s, 1, 1).str(), "\xC3\xB1");
    // A start past the end gives an empty string, while npos in the next check throws.
    EXPECT_EQ(u8string(s, 7, 1).str(), "");
    EXPECT_THROW(u8string(s, npos, 1), std::out_of_range);

    const u8string euros(3, 0x20ACu);
    EXPECT_EQ(euros.bytes(), 9u);
    EXPECT_EQ(euros.size(), 3u);
    EXPECT_EQ(u8string(3, 'x').str(), "xxx");
    // The u suffix matters: a plain int converts equally well to std::uint32_t and to char, so the
    // call would be ambiguous.
    EXPECT_EQ(u8string(2, 0x41u).str(), "AA");

    Vqe::u8string_view v(s, 1, 2);
    EXPECT_EQ(u8string(v).str(), "\xC3\xB1" "b");
}

TEST_F(U8stringTest, MoveAssignmentExchanges)
{
    u8string a("first");
    u8string b("second");
    a = std::move(b);
    EXPECT_EQ(a.str(), "second");
    // Reading b after the move is deliberate: move assignment swaps, so b must hold the old text
    // of a. Move construction below must leave its source empty instead.
    EXPECT_EQ(b.str(), "first");
    u8string c(std::move(a));
    EXPECT_EQ(c.str(), "second");
    EXPECT_TRUE(a.empty());
}

TEST_F(U8stringTest, Editing)
{
    u8string s("abc");
    s.insert(10, "x");
    EXPECT_EQ(s.str(), "abcx");
    EXPECT_THROW(s.insert(npos, "x"), std::out_of_range);
    s = kAnb;
    // Inserts two three-byte characters at code point 1, between the a and the two-byte character.
    s.insert(1, 2, 0x20ACu);
    EXPECT_EQ(s.str(), "a\xE2\x82\xAC\xE2\x82\xAC\xC3\xB1" "b");

    s = kAnb;
    s.erase(1, 100);
    EXPECT_EQ(s.str(), "a");
    s = kAnb;
    s.erase(1, 1);
    EXPECT_EQ(s.str(), "ab");
    EXPECT_THROW(s.erase(npos, 1), std::out_of_range);

    s = kAnb;
    s.replace(1, 1, "NN");
    EXPECT_EQ(s.str(), "aNNb");
    // Both ranges are in code points: NN goes out, and the second character of the source, its
    // bytes 2 and 3, comes in.
    s.replace(1, 2, u8string("\xC3\xB1\xC3\xB1"), 1, 1);
    EXPECT_EQ(s.str(), "a\xC3\xB1" "b");
    EXPECT_THROW(s.replace(npos, 1, "x"), std::out_of_range);
    EXPECT_THROW(s.append("x", npos), std::length_error);
    EXPECT_THROW(s.append(u8string("x"), npos, 1), std::out_of_range);

    s = "a";
    // One append of each kind: code point 1 of kAnb, the first character of a two-character text,
    // a repeated byte, and 0xE9, which must arrive encoded as two bytes.
    s.append(u8string(kAnb), 1, 1).append("\xE2\x82\xAC" "z", 1).append(2, 'q').append(1, 0xE9u);
    EXPECT_EQ(s.str(), "a\xC3\xB1\xE2\x82\xAC" "qq\xC3\xA9");
}

TEST_F(U8stringTest, Searches)
{
    const u8string s(kAnb);
    EXPECT_EQ(s.find("b"), 2u);
    EXPECT_EQ(s.find('b'), 2u);
    EXPECT_EQ(s.find(0xF1u), 1u);
    EXPECT_EQ(s.find("zz"), npos);
    // An empty needle matches at the end of the text, so the start of 7 comes back as 3.
    EXPECT_EQ(s.find("", 7), 3u);
    EXPECT_EQ(s.find("b", 3), npos);
    EXPECT_EQ(s.find("b\xC3\xB1", 0, 1), 2u);
    EXPECT_EQ(s.find("b", 0, npos), npos);
    EXPECT_EQ(u8string("abab").rfind("ab"), 2u);
    // The position limits where a match may begin: from 1, the match at 2 is out of reach and the
    // one at 0 is found.
    EXPECT_EQ(u8string("abab").rfind("ab", 1), 0u);
    // A byte inside a character: the character counts as passed.
    EXPECT_EQ(s.find('\xB1'), 2u);

    struct SetRow {
        const char* text;
        const char* set;
        std::size_t start;
        std::size_t first_of, last_of, first_not_of, last_not_of;
    } rows[] = {
        {kAnb, "xb", 0, 2, 2, 0, 1},
        {"a\xC3\xB1" "a", "a", npos, npos, 2, npos, 1},
        {"a\xC3\xB1" "a", "a", 1, 2, 0, 1, 1},
        {"abba", "ab", 0, 0, 0, npos, npos},
        {"", "a", 0, npos, npos, npos, npos},
        {"abc", "", 0, npos, npos, 0, 2},
    };
    for (const auto& r : rows) {
        const u8string t(r.text);
        SCOPED_TRACE(std::string(r.text) + " / " + r.set);
        // The start value decides which columns count. Rows starting at npos skip the forward
        // searches, and rows starting at 0 skip the backward ones, so their last_of and
        // last_not_of values are not compared. Only the row starting at 1 uses all four.
        if (r.start != npos) {
            EXPECT_EQ(t.find_first_of(r.set, r.start), r.first_of);
            EXPECT_EQ(t.find_first_not_of(r.set, r.start), r.first_not_of);
        }
        if (r.start == npos || r.start == 1) {
            EXPECT_EQ(t.find_last_of(r.set, r.start), r.last_of);
            EXPECT_EQ(t.find_last_not_of(r.set, r.start), r.last_not_of);
        }
    }
    EXPECT_EQ(u8string("a\xC3\xB1" "a").find_last_of(u8string("a")), 2u);
    EXPECT_EQ(u8string("xyz").find_first_of("zx", 0, 1), 2u); // set limited to "z"

    EXPECT_EQ(u8string("  ab").find_first_not_of(' '), 2u);
    EXPECT_EQ(u8string("ab  ").find_last_not_of(' '), 1u);
    EXPECT_EQ(u8string("   ").find_first_not_of(' '), npos);
    EXPECT_EQ(u8string("   ").find_last_not_of(' '), npos);
    EXPECT_EQ(u8string("\xC3\xB1\xC3\xB1x").find_first_not_of(0xF1u), 2u);
    EXPECT_EQ(u8string("x\xC3\xB1\xC3\xB1").find_last_not_of(0xF1u), 0u);
    // The search starts on the matching character at 1 and steps back to the x at 0, never seeing
    // the y.
    EXPECT_EQ(u8string("x\xC3\xB1y").find_last_not_of(0xF1u, 1), 0u);
    EXPECT_EQ(u8string("abc").find_first_not_of('a', npos), npos);
}

TEST_F(U8stringTest, CollationOrderAndMaps)
{
    // U+FB01 is the fi ligature, and its NFKC form is the two letters f and i.
    EXPECT_EQ(u8string("\xEF\xAC\x81").compare("fi"), 0);
    EXPECT_EQ(u8string("STRASSE").compare_nocase("stra\xC3\x9F" "e"), 0);
    EXPECT_LT(u8string("apple").compare("banana"), 0);
    EXPECT_EQ(u8string("xxabc").compare(2, 3, u8string("abc")), 0);
    EXPECT_EQ(u8string("xxabc").compare(2, 3, u8string("--abc--"), 2, 3), 0);
    EXPECT_EQ(u8string("xxabc").compare(2, 3, "abcdef", 3), 0);
    EXPECT_THROW(u8string("abc").compare(npos, 1, u8string("a")), std::out_of_range);
    EXPECT_THROW(u8string("abc").compare(0, 1, "a", npos), std::length_error);
    EXPECT_EQ(u8string("xxABC").compare_nocase(2, 3, "abc", 3), 0);

    // Keys that collate equal are one key.
    std::map<u8string, int> params;
    params[u8string("\xEF\xAC\x81le")] = 1;
    params[u8string("file")] = 2;
    params[u8string("b")] = 3;
    // The ligature spelling and "file" collate equal, so the second assignment overwrote the first
    // value. That leaves two keys, and the lookup below gives 2.
    EXPECT_EQ(params.size(), 2u);
    EXPECT_EQ(params[u8string("\xEF\xAC\x81le")], 2);
}

TEST_F(U8stringTest, CaseMappingUsesTheTurkicRules)
{
    EXPECT_EQ(u8string("it").uppercase().str(), "\xC4\xB0T");
    EXPECT_EQ(u8string("IJ").lowercase().str(), "\xC4\xB1j");
    EXPECT_EQ(u8string("I\xCC\x87").lowercase().str(), "i");
    EXPECT_EQ(u8string("\xC3\x89t\xC3\xA9").casefold().str(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(u8string("A\xCC\x8A").normalize(Vqe::NormalizeMode::NFC).str(), "\xC3\x85");
    EXPECT_EQ(u8string("\xC3\x85").normalize(Vqe::NormalizeMode::NFD).str(), "A\xCC\x8A");
    // The byte 0xFF cannot occur in UTF-8, so normalising fails and gives an empty string.
    EXPECT_TRUE(u8string("a\xFF").normalize(Vqe::NormalizeMode::NFC).empty());
}

TEST_F(U8stringTest, Printf)
{
    EXPECT_TRUE(u8string::printf(nullptr).empty());
    EXPECT_EQ(u8string::printf("%d-%s", 7, "x").str(), "7-x");
    // A long result shows that the buffer is sized from the measured length and the text is not
    // cut.
    EXPECT_EQ(u8string::printf("%s", std::string(3000, 'q').c_str()).bytes(), 3000u);
    // The variadic lambda exists only to obtain a va_list, so that Vqe::vprintf can be called
    // directly. The test then owns the buffer and frees it with delete[].
    char* raw = [](const char* f, ...) {
        va_list a;
        va_start(a, f);
        char* r = Vqe::vprintf(f, a);
        va_end(a);
        return r;
    }("%03d", 5);
    EXPECT_STREQ(raw, "005");
    delete[] raw;
}

} // namespace
