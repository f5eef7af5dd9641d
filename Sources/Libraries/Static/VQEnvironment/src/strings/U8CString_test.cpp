/*
 * Pins down what callers can observe of U8CString: positions and lengths count code points while
 * storage is bytes, and even a const object carries a cached length and a cached position, which
 * GetData() exposes. A typical test first calls GetLength() or GetUTF8At() to fill those caches,
 * then edits or searches, and checks both the text and what the caches hold afterwards. Edge cases
 * mostly sit in tables of rows run through one loop. The locale is process-wide state, so the
 * tests that change it put the old one back.
 */
#include "strings/U8CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace {

using Vqe::U8CString;

// a, U+00E9, U+20AC, U+1F600: 1 + 2 + 3 + 4 bytes.
const char* const kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";

// Takes the whole byte range, so a comparison sees an embedded NUL and whatever follows it.
// Comparing against a plain literal could not show that, since the literal itself ends at its
// first NUL.
std::string Bytes(const U8CString& s) { return std::string(s.bytes()); }

TEST(U8CString, ConstructionForms)
{
    EXPECT_TRUE(U8CString().IsEmpty());
    EXPECT_TRUE(U8CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(U8CString(static_cast<const char*>(nullptr), 5).IsEmpty());
    EXPECT_EQ(U8CString("abc"), "abc");
    EXPECT_EQ(U8CString(reinterpret_cast<const unsigned char*>("xyz")), "xyz");
    // The expected value needs its explicit count of 3 as well; built from the literal alone,
    // std::string would hold just "a".
    EXPECT_EQ(Bytes(U8CString("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(U8CString('q'), "q");
    EXPECT_EQ(U8CString('z', 3), "zzz");
    EXPECT_EQ(U8CString('z', 0), "");
    EXPECT_THROW(U8CString('z', -1), std::length_error);
}

TEST(U8CString, WideConstructorTakesEachElementAsACodePoint)
{
    // Needs a 32-bit wchar_t, as on Linux, for 0x1F600 to fit one element. The lone surrogate
    // 0xD83D and 0x110000, one past the last code point 0x10FFFF, each become U+FFFD (EF BF BD).
    // The final 0 ends the text and adds nothing.
    const wchar_t wide[] = {0x41, 0x1F600, 0xD83D, 0x110000, 0xE9, 0};
    EXPECT_EQ(U8CString(wide), "A\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9");
    EXPECT_TRUE(U8CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
}

TEST(U8CString, CopiesStopAtNulAndStartWithEmptyCaches)
{
    U8CString src("ab\0cd", 5);
    // Fills the source's cached length, which also covers the bytes after the NUL. The copy holds
    // just "ab", so inheriting that number would give it a wrong length.
    src.GetLength();
    U8CString copy(src);
    EXPECT_EQ(Bytes(copy), "ab");
    EXPECT_FALSE(copy.GetData().length.has_value());
    U8CString assigned;
    assigned = src;
    EXPECT_EQ(Bytes(assigned), "ab");

    U8CString moved_from(kMixed);
    // Fills both caches before the move. They describe the bytes and must travel with them, while
    // the emptied source has to go back to index 0 and no length; a position left over from the
    // old text would lie beyond its end.
    moved_from.GetUTF8At(2);
    moved_from.GetLength();
    U8CString moved(std::move(moved_from));
    EXPECT_EQ(moved, kMixed);
    EXPECT_EQ(moved.GetData().posIndex, 2u);
    EXPECT_EQ(moved.GetData().length, 4u);
    EXPECT_TRUE(moved_from.IsEmpty());
    EXPECT_FALSE(moved_from.GetData().length.has_value());
    EXPECT_EQ(moved_from.GetData().posIndex, 0u);
}

TEST(U8CString, EqualityAndOrder)
{
    // A null pointer counts as the empty text here, so it equals an empty string and differs from
    // "a".
    EXPECT_TRUE(U8CString().GetData().IsEqual(nullptr));
    EXPECT_TRUE(U8CString().GetData().IsEqual(""));
    EXPECT_FALSE(U8CString("a").GetData().IsEqual(nullptr));
    EXPECT_TRUE(U8CString("a") != "b");
    EXPECT_TRUE("a" == U8CString("a"));

    EXPECT_TRUE(U8CString("a") < U8CString("b"));
    EXPECT_TRUE(U8CString("ab") < U8CString("abc"));
    EXPECT_FALSE(U8CString("abc") < U8CString("ab"));
    // Ordering must be strict: std::map treats two keys as the same when neither is less than the
    // other, so a < a being true would break lookups.
    EXPECT_FALSE(U8CString("a") < U8CString("a"));
    // Unsigned bytes: U+00E9 orders after z.
    EXPECT_TRUE(U8CString("z") < U8CString("\xC3\xA9"));
    std::map<U8CString, int> m{{"b", 2}, {"a", 1}, {"\xC3\xA9", 3}};
    EXPECT_EQ(m.begin()->first, "a");
    EXPECT_EQ(m.rbegin()->first, "\xC3\xA9");
}

// Runs each test under the en_US.UTF-8 collation rules and restores the previous locale
// afterwards, because setlocale changes the whole process and would leak into later tests.
class U8CStringCollate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is copied into a std::string because a later setlocale call may overwrite the
        // storage the returned pointer refers to.
        saved_ = std::setlocale(LC_COLLATE, nullptr);
        // When the locale is not installed this fails fatally, and the test body is skipped
        // instead of comparing under the wrong rules.
        ASSERT_NE(std::setlocale(LC_COLLATE, "en_US.UTF-8"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_COLLATE, saved_.c_str()); }
    std::string saved_;
};

TEST_F(U8CStringCollate, EmptyTextsAndNormalisation)
{
    EXPECT_EQ(U8CString().Collate(nullptr), 0);
    EXPECT_EQ(U8CString().Collate(""), 0);
    EXPECT_EQ(U8CString("a").Collate(nullptr), 1);
    EXPECT_EQ(U8CString("a").Collate(""), 1);
    EXPECT_EQ(U8CString().Collate("a"), -1);
    // U+00C5 as one code point against A followed by the combining ring U+030A: different bytes,
    // same text once normalised, hence 0.
    EXPECT_EQ(U8CString("\xC3\x85").Collate("A\xCC\x8A"), 0);
    EXPECT_LT(U8CString("apple").Collate("banana"), 0);
    EXPECT_NE(U8CString("ABC").Collate("abc"), 0);

    EXPECT_EQ(U8CString().CollateNoCase(nullptr), 0);
    EXPECT_EQ(U8CString("x").CollateNoCase(""), 1);
    EXPECT_EQ(U8CString().CollateNoCase("x"), -1);
    // Seven letters equal six because the sharp s folds to "ss"; a comparison letter by letter
    // could not match them. The literal is split before "e" since e is a hex digit and would be
    // read as part of the \x9F escape.
    EXPECT_EQ(U8CString("STRASSE").CollateNoCase("stra\xC3\x9F" "e"), 0);
    EXPECT_EQ(U8CString("\xC3\x89T\xC3\x89").CollateNoCase("\xC3\xA9t\xC3\xA9"), 0);
    EXPECT_LT(U8CString("Apple").CollateNoCase("banana"), 0);
}

TEST(U8CString, LengthAndCodePointAccess)
{
    const U8CString s(kMixed);
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(s.GetLengthBytes(), 10u);
    EXPECT_EQ(s.GetUTF8At(0), "a");
    EXPECT_EQ(s.GetUTF8At(1), "\xC3\xA9");
    EXPECT_EQ(s.GetUTF8At(2), "\xE2\x82\xAC");
    EXPECT_EQ(s.GetUTF8At(3), "\xF0\x9F\x98\x80");
    // The index equal to the length is valid and gives a one-byte view of the terminating NUL. One
    // further (5 for this text of 4), or a negative index, throws std::out_of_range with the text
    // "idx".
    const auto end = s.GetUTF8At(4);
    EXPECT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0], '\0');
    for (int bad : {5, -1, 100}) {
        try {
            s.GetUTF8At(bad);
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "idx");
        }
    }
    EXPECT_EQ(U8CString().GetLength(), 0);
    EXPECT_EQ(U8CString().GetUTF8At(0).size(), 1u);
}

TEST(U8CString, CachedPositionWalksBothWays)
{
    const U8CString s(kMixed);
    // Forwards, backwards and repeated access all agree with a fresh walk.
    const int order[] = {3, 1, 2, 0, 3, 3, 2, 4, 1};
    for (int i : order) EXPECT_EQ(s.GetUTF8At(i), U8CString(kMixed).GetUTF8At(i)) << i;
    EXPECT_EQ(s.GetLength(), 4);
    s.GetUTF8At(2);
    EXPECT_EQ(s.GetData().posIndex, 2u);
    // posOffset is in bytes while posIndex is in code points: index 2 comes after "a" (1 byte) and
    // U+00E9 (2 bytes), so its offset is 3.
    EXPECT_EQ(s.GetData().posOffset, 3u);
}

// A lead byte claims as many continuation bytes as its width allows and are present. F8 with five
// of them takes four, and the fifth counts alone, giving 2; FE and FF count one each.
TEST(U8CString, LengthOfIllFormedTextFollowsTheWidthRule)
{
    struct Row {
        std::string bytes;
        int length;
    } rows[] = {
        {"\xC3", 1},            // cut off: one code point
        {"a\xF0\x9F", 2},       // cut off at the end
        {"\x80\x80", 2},        // stray continuation bytes: one each
        {"\xF8\x80\x80\x80\x80\x80", 2},
        {"\xFE\xFF", 2},
    };
    for (const auto& r : rows) {
        const U8CString s(r.bytes.data(), r.bytes.size());
        EXPECT_EQ(s.GetLength(), r.length) << r.bytes;
        const auto last = s.GetUTF8At(r.length - 1);
        // The view of a cut-off sequence must end with the text. For a lone C3 it is one byte
        // long, although that lead announces two.
        EXPECT_LE(last.data() + last.size(), s.c_str() + s.GetLengthBytes());
    }
}

// Start and result are code-point indices: in the text U+00E9, a, U+00E9 a search from 1 answers
// 2, which is byte 3. A negative start means the beginning. An empty or null needle gives 0
// whatever the start, as the row starting at 2 shows.
TEST(U8CString, Find)
{
    struct Row {
        const char* text;
        const char* needle;
        int start;
        int expected;
    } rows[] = {
        {"abc", "", 0, 0},
        {"abc", nullptr, 2, 0},
        {"", "", 0, 0},
        {"", nullptr, 0, 0},
        {"", "a", 0, -1},
        {"abc", "c", 3, -1},    // start equal to the length
        {"abc", "c", 4, -1},    // start beyond it
        {"\xC3\xA9" "a\xC3\xA9", "\xC3\xA9", 1, 2},
        {"\xC3\xA9" "a\xC3\xA9", "\xC3\xA9", 0, 0},
        {"\xC3\xA9" "a\xC3\xA9", "\xC3\xA9", -3, 0},
        {kMixed, "\xF0\x9F\x98\x80", 0, 3},
        {"abcabc", "bc", 2, 4},
        {"abc", "x", 0, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(U8CString(r.text).Find(r.needle, r.start), r.expected)
            << r.text << " / " << (r.needle ? r.needle : "(null)") << " from " << r.start;
}

TEST(U8CString, MatchInsideACharacterIsNotCached)
{
    const U8CString s("\xC3\xA9" "ab");
    // The bytes A9 61 match at byte 1, in the middle of U+00E9. The cache must not take that
    // offset as a code-point boundary, or the GetUTF8At(1) below would start from the wrong byte.
    EXPECT_EQ(s.Find("\xA9" "a"), 1);
    EXPECT_EQ(s.GetData().posIndex, 0u);
    EXPECT_EQ(s.GetUTF8At(1), "a");
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(U8CString, RepeatedFindFromTheLastMatch)
{
    const U8CString s("\xE2\x82\xAC,\xE2\x82\xAC,,\xE2\x82\xAC");
    std::vector<int> hits;
    // Each search resumes one code point after the last hit. After the hit at 4 it starts at 5,
    // the last euro sign, finds no comma and ends the loop with -1.
    for (int at = s.Find(","); at >= 0; at = s.Find(",", at + 1)) hits.push_back(at);
    EXPECT_EQ(hits, (std::vector<int>{1, 3, 4}));
}

// "bz" is found at 3 although no z follows the b there, since just the first code point of the
// argument counts. An empty or null argument gives -1, unlike Find, which answers 0.
TEST(U8CString, ReverseFindSeeksOnlyTheFirstCodePoint)
{
    EXPECT_EQ(U8CString("abcb").ReverseFind("bz"), 3);
    EXPECT_EQ(U8CString("abcb").ReverseFind("a"), 0);
    EXPECT_EQ(U8CString("abcb").ReverseFind("x"), -1);
    EXPECT_EQ(U8CString("abcb").ReverseFind(""), -1);
    EXPECT_EQ(U8CString("abcb").ReverseFind(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(U8CString().ReverseFind("a"), -1);
    EXPECT_EQ(U8CString("\xC3\xA9x\xC3\xA9y").ReverseFind("\xC3\xA9"), 2);
    // A lead byte alone does not match the whole sequence it begins.
    EXPECT_EQ(U8CString("\xC3\xA9").ReverseFind("\xC3"), -1);
}

TEST(U8CString, Extraction)
{
    const U8CString abc("abc");
    EXPECT_EQ(abc.Left(0), "");
    EXPECT_EQ(abc.Left(-2), "");
    EXPECT_EQ(abc.Left(2), "ab");
    EXPECT_EQ(abc.Left(10), "abc");
    EXPECT_EQ(abc.Right(-1), "");
    EXPECT_EQ(abc.Right(0), "");
    EXPECT_EQ(abc.Right(2), "bc");
    EXPECT_EQ(abc.Right(10), "abc");
    EXPECT_EQ(abc.Mid(1, 0), "");
    // A negative start is moved to 0 without shortening the count, so this is "ab" and not empty.
    EXPECT_EQ(abc.Mid(-5, 2), abc.Left(2));
    EXPECT_EQ(abc.Mid(1), "bc");
    EXPECT_EQ(abc.Mid(3, 1), "");

    const U8CString mixed(kMixed);
    EXPECT_EQ(mixed.Left(2), "a\xC3\xA9");
    EXPECT_EQ(mixed.Right(2), "\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(mixed.Mid(1, 2), "\xC3\xA9\xE2\x82\xAC");
    // Mid leaves the cached position at the start of the piece it took, index 1 here.
    EXPECT_EQ(mixed.GetData().posIndex, 1u);

    // Mid beyond the end leaves the cached position alone.
    mixed.GetUTF8At(2);
    EXPECT_EQ(mixed.Mid(10, 1), "");
    EXPECT_EQ(mixed.GetData().posIndex, 2u);

    // Copies stop at a NUL inside the bytes.
    const U8CString nul("ab\0cd", 5);
    EXPECT_EQ(Bytes(nul.Left(4)), "ab");
    EXPECT_EQ(Bytes(nul.Mid(1, 3)), "b");
    // The two code points taken lie after the NUL, so nothing cuts this copy short.
    EXPECT_EQ(Bytes(nul.Right(2)), "cd");
}

TEST(U8CString, AppendKeepsWhatStaysValid)
{
    U8CString s("ab");
    s.GetUTF8At(1);
    s.GetLength();
    // The count is in code points: 2 takes U+00E9 and x, three bytes, and leaves "yz" out. Since
    // the number added is known, the cached length can go from 2 to 4, and the position at 1 still
    // holds because the bytes before it did not change.
    s.AppendImpl("\xC3\xA9xyz", 2);
    EXPECT_EQ(s, "ab\xC3\xA9x");
    EXPECT_EQ(s.GetData().length, 4u);
    EXPECT_EQ(s.GetData().posIndex, 1u);
    // Without a count the added code points are not known, so the cached length is dropped and the
    // next GetLength() counts afresh.
    s.AppendImpl("q");
    EXPECT_FALSE(s.GetData().length.has_value());
    EXPECT_EQ(s.GetLength(), 5);
    s.AppendImpl("zz", 0);
    s.AppendImpl("");
    s.AppendImpl(nullptr);
    EXPECT_EQ(s, "ab\xC3\xA9xq");
    // A count beyond the end of the appended text stops at that end: 5 + 2 = 7, not 15.
    s.AppendImpl("ab", 10);
    EXPECT_EQ(s.GetLength(), 7);
    EXPECT_EQ(s, "ab\xC3\xA9xqab");

    // A cut-off last sequence completed by the appended bytes.
    U8CString cut("a\xC3", 2);
    EXPECT_EQ(cut.GetLength(), 2);
    cut.GetUTF8At(2);
    // The new byte A9 joins the trailing C3, so the length becomes 3 and not 2 + 2. The position
    // cached at the old end, byte 2, now falls inside U+00E9; index 2 has to be found again at
    // byte 3.
    cut.AppendImpl("\xA9z", 2);
    EXPECT_EQ(cut.GetLength(), 3);
    EXPECT_EQ(cut.GetUTF8At(1), "\xC3\xA9");
    EXPECT_EQ(cut.GetUTF8At(2), "z");

    U8CString op("x");
    op += U8CString("y");
    op += 'z';
    op += std::string("!");
    EXPECT_EQ(op, "xyz!");
    EXPECT_EQ(U8CString("a") + "b" + 'c', "abc");
    EXPECT_EQ("a" + U8CString("b"), "ab");
}

TEST(U8CString, InsertAndDelete)
{
    struct InsertRow {
        const char* text;
        int at;
        const char* ins;
        const char* result;
        int length;
    } inserts[] = {
        {"abc", 100, "x", "abcx", 4},
        {"abc", 3, "x", "abcx", 4},
        {"abc", 0, "x", "xabc", 4},
        {"abc", -4, "x", "xabc", 4},
        {"a\xC3\xA9" "b", 2, "\xE2\x82\xAC", "a\xC3\xA9\xE2\x82\xAC" "b", 4},
        {"abc", 1, nullptr, "abc", 3},
        {"", 5, "x", "x", 1},
    };
    for (const auto& r : inserts) {
        U8CString s(r.text);
        EXPECT_EQ(s.Insert(r.at, r.ins), r.length) << r.text << " at " << r.at;
        EXPECT_EQ(s, r.result);
        // Insert leaves the length it returned in the cache, even for the null text that inserts
        // nothing.
        EXPECT_EQ(s.GetData().length, static_cast<std::uint64_t>(r.length));
    }

    // Delete clamps the count to what is left, and a negative start to 0. A count of zero or less,
    // or a start at or past the end, changes nothing and still returns the current length.
    struct DeleteRow {
        const char* text;
        int at;
        int count;
        const char* result;
        int length;
    } deletes[] = {
        {"abc", 1, 100, "a", 1},
        {"abc", 1, -1, "abc", 3},
        {"abc", 1, 0, "abc", 3},
        {"abc", 5, 1, "abc", 3},
        {"abc", 3, 1, "abc", 3},
        {"abc", -2, 1, "bc", 2},
        {kMixed, 1, 2, "a\xF0\x9F\x98\x80", 2},
        {"", 0, 1, "", 0},
    };
    for (const auto& r : deletes) {
        U8CString s(r.text);
        EXPECT_EQ(s.Delete(r.at, r.count), r.length) << r.text << " at " << r.at;
        EXPECT_EQ(s, r.result);
    }
}

// The result is the number of replacements. Matches do not overlap ("aaaa" holds "aa" twice), and
// inserted text is not searched again, so "aaa" with a to aa stops after 3. A null replacement
// deletes; a null or empty search text finds nothing.
TEST(U8CString, Replace)
{
    struct Row {
        const char* text;
        const char* old;
        const char* repl;
        int count;
        const char* result;
    } rows[] = {
        {"aaaa", "aa", "b", 2, "bb"},
        {"banana", "a", "", 3, "bnn"},
        {"banana", "a", nullptr, 3, "bnn"},
        {"banana", nullptr, "x", 0, "banana"},
        {"banana", "", "x", 0, "banana"},
        {"banana", "z", "x", 0, "banana"},
        {"a\xE2\x82\xAC" "b\xE2\x82\xAC", "\xE2\x82\xAC", "EUR", 2, "aEURbEUR"},
        {"aaa", "a", "aa", 3, "aaaaaa"},
    };
    for (const auto& r : rows) {
        U8CString s(r.text);
        EXPECT_EQ(s.Replace(r.old, r.repl), r.count) << r.text;
        EXPECT_EQ(s, r.result);
    }
    // Nothing found: the caches stay as they were.
    U8CString s("hello");
    s.GetLength();
    s.Replace("x", "y");
    EXPECT_TRUE(s.GetData().length.has_value());
    s.Replace("l", "L");
    EXPECT_FALSE(s.GetData().length.has_value());
    EXPECT_EQ(s, "heLLo");
}

// Sequences change places but the bytes inside each keep their order. Reversing plain bytes would
// turn C3 A9 into A9 C3, which is no longer valid UTF-8.
TEST(U8CString, MakeReverseKeepsEachSequence)
{
    struct Row {
        std::string in;
        std::string out;
    } rows[] = {
        {"a\xC3\xA9\xE2\x82\xAC", "\xE2\x82\xAC\xC3\xA9" "a"},
        {kMixed, "\xF0\x9F\x98\x80\xE2\x82\xAC\xC3\xA9" "a"},
        {"", ""},
        {"ab", "ba"},
        // A stray continuation byte is kept as a unit of its own.
        {"a\x80" "b", "b\x80" "a"},
        {"\x80\xC3\xA9", "\xC3\xA9\x80"},
    };
    for (const auto& r : rows) {
        U8CString s(r.in.data(), r.in.size());
        EXPECT_EQ(Bytes(s.MakeReverse()), r.out);
    }
}

TEST(U8CString, BufferInterface)
{
    U8CString s("0123456789abcdef");
    // Room is made for four bytes per code point, the longest valid UTF-8 sequence: 3 * 4 = 12,
    // which here shortens the 16-byte text.
    char* p = s.GetBuffer(3);
    EXPECT_EQ(s.GetLengthBytes(), 12u);
    // Four bytes, so that the NUL goes in too; ReleaseBuffer(-1) relies on it to find where the
    // new text ends.
    std::memcpy(p, "xyz", 4);
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s, "xyz");

    EXPECT_THROW(s.GetBuffer(-1), std::length_error);
    EXPECT_EQ(s, "xyz");
    s.GetBuffer(0);
    EXPECT_TRUE(s.IsEmpty());

    U8CString t(kMixed);
    t.GetLength();
    // The caller may write through the returned pointer, so the length counted before can no
    // longer be relied on.
    t.GetBuffer();
    EXPECT_FALSE(t.GetData().length.has_value());
    // Counts code points: 2 keeps "a" and U+00E9, three bytes in all.
    t.ReleaseBuffer(2);
    EXPECT_EQ(t, "a\xC3\xA9");
    t.ReleaseBuffer(0);
    EXPECT_TRUE(t.IsEmpty());

    U8CString u;
    char* b = u.GetBufferBytes(8);
    EXPECT_EQ(u.GetLengthBytes(), 8u);
    std::memcpy(b, "ab\0", 3);
    // The limit of 5 is not reached, because the NUL written after "ab" ends the text first.
    u.ReleaseBuffer(5);
    EXPECT_EQ(Bytes(u), "ab");
    u.GetBufferBytes(4);
    // Sets the size in bytes exactly, here to 6 after a buffer of 4 was asked for.
    u.ReleaseBufferBytes(6);
    EXPECT_EQ(u.GetLengthBytes(), 6u);
    u.ReleaseBufferBytes(0);
    EXPECT_TRUE(u.IsEmpty());
}

TEST(U8CString, Formatting)
{
    U8CString s;
    // The formatter writes three bytes, the last being the NUL from %c, and the text keeps just
    // the two before it.
    s.FormatImpl("%s%c", "ab", 0);
    EXPECT_EQ(Bytes(s), "ab");
    s.FormatImpl("%s", "");
    EXPECT_TRUE(s.IsEmpty());
    s = "keep";
    s.AppendFormatImpl("%s", "");
    EXPECT_EQ(s, "keep");
    s.AppendFormatImpl("-%d-%s", 42, "\xC3\xA9");
    EXPECT_EQ(s, "keep-42-\xC3\xA9");
    EXPECT_EQ(s.GetLength(), 9);

    const U8CString name("t\xC3\xA4" "ble");
    const std::string schema = "dbo";
    U8CString f;
    // Format takes std::string and U8CString objects directly for %s, where the FormatImpl calls
    // above pass plain C values.
    f.Format("%s.%s (%d)", schema, name, 3);
    EXPECT_EQ(f, "dbo.t\xC3\xA4" "ble (3)");
    f.AppendFormat(" %s", U8CString("x"));
    EXPECT_EQ(f, "dbo.t\xC3\xA4" "ble (3) x");

    // A long result is formatted in full.
    U8CString big;
    // The star takes the field width from the arguments, giving 4999 zeros and a 7.
    big.Format("%0*d", 5000, 7);
    EXPECT_EQ(big.GetLength(), 5000);
    EXPECT_EQ(big.Right(2), "07");
}

TEST(U8CString, FormattingErrorLeavesTheText)
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    // In the C locale U+20AC has no multibyte form, so %lc makes the formatter report an error.
    // The text survives that, but the cached length does not.
    std::setlocale(LC_CTYPE, "C");
    U8CString s("kept");
    s.GetLength();
    EXPECT_THROW(s.FormatImpl("%lc", static_cast<wint_t>(0x20AC)), std::length_error);
    EXPECT_EQ(s, "kept");
    EXPECT_FALSE(s.GetData().length.has_value());
    EXPECT_THROW(s.AppendFormatImpl("%lc", static_cast<wint_t>(0x20AC)), std::length_error);
    EXPECT_EQ(s, "kept");
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(U8CString, ToWideGivesUtf16Units)
{
    // The opposite of the wide constructor, which takes whole code points: 0x1F600 - 0x10000 =
    // 0xF600 splits into 0x3D and 0x200, giving D83D and DE00. Feeding this result back to that
    // constructor would not restore the character.
    EXPECT_EQ(U8CString("A\xF0\x9F\x98\x80").toWide(), (std::wstring{0x41, 0xD83D, 0xDE00}));
    EXPECT_EQ(U8CString("\xFF").toWide(), std::wstring(1, 0xFFFD));
    EXPECT_TRUE(U8CString().toWide().empty());
}

TEST(U8CString, ThrownByValue)
{
    try {
        throw U8CString("Unable to read the file.");
    } catch (const U8CString& e) {
        EXPECT_STREQ(e.c_str(), "Unable to read the file.");
    }
}

// The expected name is the Itanium C++ ABI form, with each part preceded by its length: 3Vqe,
// 9U8CString. Renaming the class, moving it to another namespace or adding an inline one changes
// the string.
TEST(U8CString, TypeKeyIsTheSameInEveryDeliverable)
{
    // Option values are typed by this name across library boundaries.
    EXPECT_STREQ(typeid(U8CString).name(), "N3Vqe9U8CStringE");
}

} // namespace
