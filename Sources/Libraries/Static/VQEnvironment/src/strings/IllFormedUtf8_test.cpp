// Every text operation over a table of ill-formed UTF-8. Nothing here checks
// particular answers: the point is that no operation reads or writes outside
// the text (the sanitizers report that), loops, or hands out a view that
// leaves the string.
#include "encoding/WideConversion.h"
#include "strings/U8CString.h"
#include "strings/u8string_view.h"
#include "unicode/CaseMapping.h"
#include "unicode/CodePoint.h"
#include "unicode/Collation.h"
#include "unicode/UnicodeData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vqe::U8CString;

// Built on the first call and shared by the tests below. No row is empty and none starts with a
// NUL, which the length check in EveryStringOperation relies on.
const std::vector<std::string>& IllFormed()
{
    // Rows with a NUL inside pass an explicit length, because the conversion from a plain literal
    // would stop at that NUL. Other rows split a literal in two so that a following letter such as
    // A is not read as one more hex digit.
    static const std::vector<std::string> table = {
        "\x80",                          // stray continuation byte
        "\xBF\x80\xBF",                  // several
        "\xC3",                          // 2-byte sequence cut off at the end
        "a\xE2\x82",                     // 3-byte sequence cut off
        "\xF0\x9F\x98",                  // 4-byte sequence cut off
        "\xF0\x9F" "A",                  // cut off by an ASCII byte
        "\xC3\xC3\xA9",                  // lead byte followed by a lead byte
        "\xC0\x80",                      // overlong NUL
        "\xE0\x80\xAF",                  // overlong slash
        "\xED\xA0\x80",                  // UTF-16 surrogate
        "\xF4\x90\x80\x80",              // above U+10FFFF
        "\xF8\x88\x80\x80\x80",          // 5-byte form
        "\xFC\x84\x80\x80\x80\x80",      // 6-byte form
        "\xFC\x84",                      // 6-byte form cut off
        "\xFE\xFF",                      // never valid
        "abc\xFD",                       // 6-byte lead as last byte
        "\xE2\x82\xAC\xE2\x82",          // good then cut off
        std::string("\xC3\0\xA9", 3),    // NUL inside a sequence
        std::string("a\0\xF0\x9F", 4),   // NUL then a cut-off sequence
        "I\xCC",                         // dotted I cut off (Turkic lookahead)
    };
    return table;
}

// An exact-sized heap copy, so that the sanitizer sees one byte too far.
std::unique_ptr<char[]> Exact(const std::string& s)
{
    // At least one byte is requested for an empty string; for the rows of the table the block is
    // exactly as long as the text.
    auto p = std::make_unique<char[]>(s.size() ? s.size() : 1);
    std::memcpy(p.get(), s.data(), s.size());
    return p;
}

// A NUL-terminated heap copy for the interfaces that take texts.
std::unique_ptr<char[]> Terminated(const std::string& s)
{
    // A row with a NUL inside looks shorter to a function that reads up to the NUL: the four bytes
    // of a, NUL, F0, 9F read as just "a".
    auto p = std::make_unique<char[]>(s.size() + 1);
    std::memcpy(p.get(), s.data(), s.size());
    p[s.size()] = '\0';
    return p;
}

// The upper bound lies one byte past the text because GetUTF8At at the end position returns a
// one-byte view of the terminating NUL.
void ExpectInside(const U8CString& s, std::string_view v)
{
    EXPECT_GE(v.data(), s.c_str());
    EXPECT_LE(v.data() + v.size(), s.c_str() + s.GetLengthBytes() + 1);
}

// Decoding starts at each byte offset, not just at lead bytes, so the decoders also meet
// continuation bytes in first place and sequences with fewer and fewer bytes left.
TEST(IllFormedUtf8, DecodersStayInsideTheirInput)
{
    for (const auto& bytes : IllFormed()) {
        auto exact = Exact(bytes);
        const char* end = exact.get() + bytes.size();
        for (const char* p = exact.get(); p < end; ++p) {
            std::size_t len = 0;
            Vqe::utf8_to_codepoint(p, end, len);
            // The reported length has to stop at end too: a caller that steps by len would
            // otherwise walk out of the block.
            EXPECT_LE(p + len, end);
            Vqe::get_codepoint_from_std_iterator(p, end);
        }
        auto text = Terminated(bytes);
        // These overloads get no end pointer, so they run on the terminated copy, and the loop
        // stops at the first NUL.
        for (const char* p = text.get(); *p; ++p) {
            Vqe::utf8_to_codepoint(p);
            Vqe::get_codepoint_from_std_iterator(p);
        }
        std::size_t count = 0;
        Vqe::utf8_free(Vqe::utf8_to_ucs4_fast(exact.get(), bytes.size(), &count));
        // Size -1 gives no byte count, so this call gets the terminated copy; the exact copy has
        // no NUL to stop at.
        Vqe::utf8_free(Vqe::utf8_to_ucs4_fast(text.get(), std::size_t(-1), &count));
    }
}

TEST(IllFormedUtf8, CaseMappingFoldingAndCollation)
{
    for (const auto& bytes : IllFormed()) {
        auto exact = Exact(bytes);
        for (auto loc : {Vqe::Locale::Default, Vqe::Locale::Turkic}) {
            // Called twice: with a null buffer for the size, then into a heap block of just that
            // size. A second pass that wrote more than the first one counted would overrun the
            // block, and the equal return values show that both passes agree.
            const std::size_t up = Vqe::utf8_to_uppercase(exact.get(), bytes.size(), nullptr, loc);
            auto ubuf = std::make_unique<char[]>(up ? up : 1);
            EXPECT_EQ(Vqe::utf8_to_uppercase(exact.get(), bytes.size(), ubuf.get(), loc), up);
            const std::size_t low = Vqe::utf8_to_lowercase(exact.get(), bytes.size(), nullptr, loc);
            auto lbuf = std::make_unique<char[]>(low ? low : 1);
            EXPECT_EQ(Vqe::utf8_to_lowercase(exact.get(), bytes.size(), lbuf.get(), loc), low);
        }
        Vqe::utf8_free(Vqe::utf8_casefold(exact.get(), static_cast<std::ptrdiff_t>(bytes.size())));
        Vqe::utf8_free(Vqe::utf8_normalize(exact.get(), static_cast<std::ptrdiff_t>(bytes.size()),
                                           Vqe::NormalizeMode::NFKC));
        auto text = Terminated(bytes);
        Vqe::casefold_impl(text.get(), -1);
        Vqe::utf8_collate(text.get(), "a");
        Vqe::utf8_collate(exact.get(), static_cast<std::ptrdiff_t>(bytes.size()), "a", -1);
    }
}

// Here s holds all bytes of the row, embedded NULs included, while text gives the same bytes as a
// C string. The row thus serves as subject and as needle, delimiter or trim set.
TEST(IllFormedUtf8, EveryStringOperation)
{
    for (const auto& bytes : IllFormed()) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        auto text = Terminated(bytes);
        const U8CString s(bytes.data(), bytes.size());
        const int n = s.GetLength();
        EXPECT_GE(n, 1);
        for (int i = 0; i <= n; ++i) ExpectInside(s, s.GetUTF8At(i));
        // Going down again after going up makes Resolve start from the position cached by the call
        // before and step back with Prev, so both walking directions are covered.
        for (int i = n; i >= 0; --i) ExpectInside(s, s.GetUTF8At(i));
        // Position n is still valid and gives the terminator; n + 1 is the first one that has to
        // throw.
        EXPECT_THROW(s.GetUTF8At(n + 1), std::out_of_range);

        // Runs from one before the first position to one past the end position, so negative and
        // too large starts are both covered.
        for (int start = -1; start <= n + 1; ++start) {
            s.Find(text.get(), start);
            s.Find("\x80", start);
            s.Mid(start, 2);
            s.ReverseFindOneOf(text.get(), start);
            s.ReverseFindOneOf("\xC3\x80", start);
        }
        s.ReverseFind(text.get());
        s.ReverseFind("\xF0");
        s.FindOneOf(text.get());
        s.FindOneOf("\xE2");
        for (int k = -1; k <= n + 1; ++k) {
            s.Left(k);
            s.Right(k);
        }
        // The cast gives all list elements the type const char*; with a plain char* among them the
        // list type could not be deduced.
        for (const char* delims : {static_cast<const char*>(text.get()), "\x80", ",", "\xC3"}) {
            int pos = 0;
            // Tokenize signals the end with a negative pos. No row is longer than six bytes, so 64
            // rounds are ample, and if the guard ends the loop the check after it fails instead of
            // the test hanging.
            for (int guard = 0; pos >= 0 && guard < 64; ++guard) s.Tokenize(delims, pos);
            EXPECT_EQ(pos, -1);
        }

        for (int k = -1; k <= n + 1; ++k) {
            // A new string for each k, since the edits below change it. The inserted E2 82 lacks
            // its third byte, so the later edits work on a text with one more cut-off sequence.
            U8CString e(bytes.data(), bytes.size());
            e.Insert(k, "\xE2\x82");
            e.Delete(k, 2);
            e.AppendImpl(text.get(), 1);
            e.Replace("\x80", "\xC3");
            e.GetLength();
        }
        U8CString e(bytes.data(), bytes.size());
        e.MakeReverse();
        // Reversing moves whole units and may not drop or add a byte, whatever the text looks
        // like.
        EXPECT_EQ(e.GetLengthBytes(), bytes.size());
        U8CString up(bytes.data(), bytes.size());
        up.MakeUpper();
        U8CString low(bytes.data(), bytes.size());
        low.MakeLower();
        for (const char* set : {static_cast<const char*>(text.get()), "\x80", "\xC3\xA9"}) {
            U8CString t(bytes.data(), bytes.size());
            t.Trim(set);
            t.TrimLeft(set);
            t.TrimRight(set);
        }
        U8CString w(bytes.data(), bytes.size());
        w.Trim();
        // Restores the untrimmed text, so that the one-sided trims do not start from what Trim
        // left.
        w = U8CString(bytes.data(), bytes.size());
        w.TrimRight();
        w.TrimLeft();
        s.Collate(text.get());
        s.CollateNoCase(text.get());
        const std::wstring wide = s.toWide();
        // Surrogates only ever come as pairs.
        for (std::size_t k = 0; k < wide.size(); ++k) {
            if (wide[k] >= 0xD800 && wide[k] <= 0xDBFF) {
                // ASSERT leaves the test on failure, which keeps the next line from reading past
                // the end of wide.
                ASSERT_LT(k + 1, wide.size());
                EXPECT_TRUE(wide[k + 1] >= 0xDC00 && wide[k + 1] <= 0xDFFF);
                // Steps over the low half of the pair, which would otherwise count as a lone one
                // in the next round.
                ++k;
            } else {
                // The row ED A0 80 is the case in point: decoded by its bits alone it gives
                // 0xD800, half a pair with no partner.
                EXPECT_FALSE(wide[k] >= 0xDC00 && wide[k] <= 0xDFFF);
            }
        }
        Vqe::WideToUTF8(wide);
        U8CString r(bytes.data(), bytes.size());
        r.GetBuffer();
        // GetBuffer has dropped the cached length, so the n code points are counted afresh from
        // the start, up to the first NUL.
        r.ReleaseBuffer(n);
    }
}

TEST(IllFormedUtf8, CodePointStringAndView)
{
    for (const auto& bytes : IllFormed()) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        auto text = Terminated(bytes);
        const Vqe::u8string s{std::string(bytes)};
        const std::size_t n = s.size();
        // Goes one past the end position; the results are not looked at.
        for (std::size_t i = 0; i <= n + 1; ++i) {
            s[i];
            s.find(text.get(), i);
            s.rfind(text.get(), i);
            s.find_first_of(text.get(), i);
            s.find_last_of(text.get(), i);
            s.find_first_not_of(text.get(), i);
            s.find_last_not_of(text.get(), i);
            s.find_first_not_of(0xE9u, i);
            s.find_last_not_of('\x80', i);
            Vqe::u8string(s, i, 2);
            Vqe::u8string e = s;
            e.insert(i, text.get(), 2);
            // The insert has changed the size of e, so i is limited to its current end.
            e.erase(std::min(i, e.size()), 1);
            // U+1F600 takes four bytes in UTF-8, so replacing a shorter character makes the text
            // grow.
            e.replace(0, i, 1, 0x1F600u);
        }
        Vqe::u8string(text.get(), 3);
        s.uppercase();
        s.lowercase();
        s.casefold();
        s.normalize(Vqe::NormalizeMode::NFKC);
        s.compare(Vqe::u8string(text.get()));
        s.compare_nocase(Vqe::u8string("a"));

        // A view over exactly the bytes, with nothing after them.
        auto exact = Exact(bytes);
        Vqe::u8string_view v(std::string_view(exact.get(), bytes.size()));
        for (std::size_t i = 0; i < v.length(); ++i) v[i];
        for (std::size_t i = 0; i <= v.length() + 1; ++i) {
            Vqe::u8string_view sub = v.substr(i, 2);
            // Asking for two characters near the end must give a shorter view, not one that ends
            // beyond v.
            EXPECT_LE(sub.end(), v.end());
            v.find("\x80", i);
            v.find_first_of("\xC3\xA9", i);
            v.find_last_not_of("\xC3", i);
            v.compare(0, i, v);
        }
        v.find_one_of(text.get());
        v.find_one_of(v);
        // This value lies above U+10FFFF, so it is no valid code point to look for.
        v.remove(0xFFFFFFFFu);
        v.make_reverse();
        v.casefold();
        v.compare_nocase(v);
        // U+20AC is E2 82 AC in UTF-8: one row holds it whole, others just its first two bytes.
        Vqe::u8string_view::is_raw_str_contain(text.get(), 0x20AC);
        // Goes up to k equal to the length, where everything is removed. Cutting the front must
        // not move the end beyond v, and cutting the back must leave the start where it was.
        for (std::size_t k = 0; k <= v.length(); ++k) {
            Vqe::u8string_view a = v, b = v;
            a.remove_prefix(k);
            b.remove_suffix(k);
            EXPECT_LE(a.end(), v.end());
            EXPECT_EQ(b.data(), v.data());
        }
        Vqe::u8string_view t = v;
        t.trim();
        // Starts from the whole view again, so the trim with a set does not work on an already
        // trimmed one.
        t = v;
        t.trim(text.get());
        EXPECT_LE(t.end(), v.end());
        EXPECT_GE(t.data(), v.data());
    }
}

} // namespace
