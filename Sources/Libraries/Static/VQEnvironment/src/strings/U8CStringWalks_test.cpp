// The forward and the backward walk of U8CString over ill-formed UTF-8 place
// the code-point boundaries at the same offsets, so that no answer depends on
// which position an earlier call left in the cache.
#include "strings/U8CString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vqe::U8CString;

// The bytes of every code point, walking forward from a fresh string.
std::vector<std::string> Forward(const std::string& bytes)
{
    const U8CString s(bytes.data(), bytes.size());
    std::vector<std::string> out;
    const int n = s.GetLength();
    for (int i = 0; i < n; ++i)
        out.emplace_back(s.GetUTF8At(i));
    return out;
}

// The same, visiting the code points from the last one down, so that every
// step is taken backwards from the position cached by the step before.
std::vector<std::string> Backward(const std::string& bytes)
{
    const U8CString s(bytes.data(), bytes.size());
    const int n = s.GetLength();
    std::vector<std::string> out(static_cast<size_t>(n));
    s.GetUTF8At(n);
    for (int i = n - 1; i >= 1; --i)
        out[static_cast<size_t>(i)] = std::string(s.GetUTF8At(i));
    if (n > 0)
        out[0] = std::string(s.GetUTF8At(0));
    return out;
}

struct WalkCase {
    std::string bytes;
    std::vector<std::string> points;
};

TEST(U8CStringWalks, CutShortSequencesAreOneCodePointInBothDirections)
{
    const std::vector<WalkCase> cases = {
        {"\xC3" "A", {"\xC3", "A"}},                                  // lead cut short by ASCII
        {"\xE2\x82" "A", {"\xE2\x82", "A"}},                          // 3-byte lead, one continuation
        {"\xC3\xA9\xA9", {"\xC3\xA9", "\xA9"}},                       // a continuation too many
        {"ab\xF0\x9F" "cd", {"a", "b", "\xF0\x9F", "c", "d"}},
        {"\xC3\xC3\xA9", {"\xC3", "\xC3\xA9"}},                       // lead after a lead
        {std::string("\xC3\0\xA9", 3), {"\xC3", std::string(1, '\0'), "\xA9"}},
        {"\x80\x80", {"\x80", "\x80"}},                               // stray continuations
        {"\xFC\x80\x80\x80\x80\x80\x80", {"\xFC\x80\x80\x80\x80\x80", "\x80"}},
        {"\xE2\x82\xAC\xE2\x82", {"\xE2\x82\xAC", "\xE2\x82"}},       // cut at the end
        {"\xFE\x80", {"\xFE", "\x80"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(Forward(c.bytes), c.points);
        EXPECT_EQ(Backward(c.bytes), c.points);
    }
}

TEST(U8CStringWalks, AnswersDoNotDependOnTheCachedPosition)
{
    const std::vector<std::string> texts = {
        "a\xC3" "bcd", "\xE2\x82" "Abc", "xy\xC3\xA9\xA9z", "\xF0\x9F\x98" "AB", "\xC3\xC3\xC3\xC3",
        "\x80\xC3\xA9\x80\xE2\x82\xAC\x80", "A\xF8\x88" "BC\xFC",
    };
    for (const auto& bytes : texts) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const int n = U8CString(bytes.data(), bytes.size()).GetLength();
        for (int start = 0; start <= n; ++start) {
            const std::string fresh = U8CString(bytes.data(), bytes.size()).Mid(start).str();
            const std::string left = U8CString(bytes.data(), bytes.size()).Left(start).str();
            const std::string right = U8CString(bytes.data(), bytes.size()).Right(n - start).str();
            EXPECT_EQ(left + fresh, bytes) << start;
            EXPECT_EQ(right, fresh) << start;
            for (int touched = 0; touched <= n; ++touched) {
                const U8CString s(bytes.data(), bytes.size());
                s.GetUTF8At(touched);
                EXPECT_EQ(s.Mid(start).str(), fresh) << "Mid(" << start << ") after GetUTF8At(" << touched << ")";
                EXPECT_EQ(s.GetLength(), n);
                const U8CString t(bytes.data(), bytes.size());
                t.GetUTF8At(touched);
                EXPECT_EQ(std::string(t.GetUTF8At(start)), std::string(U8CString(bytes.data(), bytes.size()).GetUTF8At(start)))
                    << start << " after " << touched;
            }
        }
    }
}

TEST(U8CStringWalks, AppendingKeepsTheCountedLength)
{
    // Appending n code points counts them as the walk does: a cut-short lead
    // in the appended text is one code point, and the cached length stays
    // the length a fresh count gives.
    for (const char* tail : {"\xC3" "A", "\xE2\x82" "A", "\xC3\xA9\xA9", "A\xF0\x9F"}) {
        for (int k = 1; k <= 4; ++k) {
            U8CString s("ab");
            s.GetLength();
            s.AppendImpl(tail, static_cast<size_t>(k));
            const U8CString fresh(s.str());
            EXPECT_EQ(s.GetLength(), fresh.GetLength()) << ::testing::PrintToString(std::string(tail)) << " " << k;
        }
    }
}

} // namespace
