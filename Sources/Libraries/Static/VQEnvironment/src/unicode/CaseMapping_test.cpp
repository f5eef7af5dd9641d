/*
 * Checks the case mappings in both locales, then folding, normalisation, decoding to code points
 * and collation. The mapping helpers follow the two-pass protocol, measuring with a null buffer
 * and then filling a string of just that size. Malformed input is a recurring theme, because the
 * functions treat it differently: case mapping and folding keep the bytes, normalisation returns
 * null, and decoding marks them as invalid. The collation tests depend on the process locale,
 * which their fixture sets and restores.
 */
#include "unicode/CaseMapping.h"
#include "unicode/CodePoint.h"
#include "unicode/Collation.h"
#include "unicode/UnicodeData.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Vqe::Locale;

std::string Upper(const std::string& s, Locale loc)
{
    // The measured size becomes the size of the buffer, so the check that the second pass returns
    // the same n also shows that it filled the buffer exactly.
    const std::size_t n = Vqe::utf8_to_uppercase(s.data(), s.size(), nullptr, loc);
    std::string out(n, '?');
    EXPECT_EQ(Vqe::utf8_to_uppercase(s.data(), s.size(), out.data(), loc), n);
    return out;
}

std::string Lower(const std::string& s, Locale loc)
{
    const std::size_t n = Vqe::utf8_to_lowercase(s.data(), s.size(), nullptr, loc);
    std::string out(n, '?');
    EXPECT_EQ(Vqe::utf8_to_lowercase(s.data(), s.size(), out.data(), loc), n);
    return out;
}

struct CaseRow {
    std::string in;
    Locale locale;
    std::string upper;
    std::string lower;
};

TEST(CaseMapping, SimpleMappingsAndTurkicTailoring)
{
    const CaseRow rows[] = {
        {"i", Locale::Default, "I", "i"},
        {"i", Locale::Turkic, "\xC4\xB0", "i"},
        {"I", Locale::Default, "I", "i"},
        {"I", Locale::Turkic, "I", "\xC4\xB1"},
        {"I\xCC\x87", Locale::Turkic, "I\xCC\x87", "i"},
        {"\xC4\xB0", Locale::Turkic, "\xC4\xB0", "i"},
        {"\xEF\xBC\xA9", Locale::Turkic, "\xEF\xBC\xA9", "\xC4\xB1"},
        {"a\xC3\xA9", Locale::Default, "A\xC3\x89", "a\xC3\xA9"},
        // Greek capital sigma always becomes the non-final small sigma.
        {"\xCE\xA3\xCE\xA3", Locale::Default, "\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x83"},
        // The sharp s has no single-code-point upper case.
        {"\xC3\x9F", Locale::Default, "\xC3\x9F", "\xC3\x9F"},
        // Width changes: U+0131 (2 bytes) upper-cases to I (1 byte).
        {"\xC4\xB1", Locale::Default, "I", "\xC4\xB1"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Upper(r.in, r.locale), r.upper) << r.in;
        EXPECT_EQ(Lower(r.in, r.locale), r.lower) << r.in;
    }
}

TEST(CaseMapping, DotAboveOutsideTheLengthIsNotLookedAt)
{
    const std::string s = "I\xCC\x87";
    // The string holds the combining dot, but the length covers only the I. The result is
    // therefore the 2-byte dotless i; looking past the length would give the 1-byte "i".
    EXPECT_EQ(Vqe::utf8_to_lowercase(s.data(), 1, nullptr, Locale::Turkic), 2u);
}

TEST(CaseMapping, IllFormedBytesPassThroughUnchanged)
{
    // These are lead bytes without all their continuations, a stray continuation byte, and bytes
    // that never occur in UTF-8. In the last case the lead byte must not swallow the letter after
    // it.
    const std::string cases[] = {"\xC3", "a\xE2\x82", "\x80z", "\xFF\xFE", "\xF0\x9F\x98", "\xC3" "A"};
    for (const auto& s : cases) {
        // The copy has exactly the length of the text and no terminating NUL, so a read past the
        // end leaves the allocation, where a memory checker can catch it.
        auto buf = std::make_unique<char[]>(s.size());
        std::memcpy(buf.get(), s.data(), s.size());
        const std::size_t n = Vqe::utf8_to_uppercase(buf.get(), s.size(), nullptr, Locale::Default);
        std::string out(n, '?');
        Vqe::utf8_to_uppercase(buf.get(), s.size(), out.data(), Locale::Default);
        std::string expected = s;
        // Only ASCII letters change in these inputs, so the expected text differs by 32 in those
        // bytes and nowhere else.
        for (auto& ch : expected)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        EXPECT_EQ(out, expected);
    }
}

TEST(UnicodeData, CasefoldNormalizeDecode)
{
    // Folding may expand a character: the sharp s becomes "ss" here, although the simple case
    // mapping above leaves it alone. The length -1 stands for text up to its NUL, and the result
    // is released with utf8_free.
    std::unique_ptr<char, void (*)(void*)> folded(Vqe::utf8_casefold("STRASSE \xC3\x9F", -1), Vqe::utf8_free);
    EXPECT_STREQ(folded.get(), "strasse ss");
    EXPECT_EQ(Vqe::utf8_casefold(nullptr, -1), nullptr);
    EXPECT_EQ(Vqe::casefold_impl("\xC3\x89T\xC3\x89", -1), "\xC3\xA9t\xC3\xA9");
    // Ill-formed bytes survive folding.
    EXPECT_EQ(Vqe::casefold_impl("A\xFF" "B\xC3", -1), "a\xFF" "b\xC3");

    // NFC composes the letter A and the combining ring into the single character U+00C5.
    std::unique_ptr<char, void (*)(void*)> nfc(Vqe::utf8_normalize("A\xCC\x8A", -1, Vqe::NormalizeMode::NFC),
                                               Vqe::utf8_free);
    EXPECT_STREQ(nfc.get(), "\xC3\x85");
    // The fi ligature splits into two letters only under a compatibility form such as NFKD; the
    // canonical forms keep it.
    std::unique_ptr<char, void (*)(void*)> nfkd(Vqe::utf8_normalize("\xEF\xAC\x81", -1, Vqe::NormalizeMode::NFKD),
                                                Vqe::utf8_free);
    EXPECT_STREQ(nfkd.get(), "fi");
    // Unlike folding, the normaliser refuses ill-formed text as a whole, so callers have to expect
    // a null result.
    EXPECT_EQ(Vqe::utf8_normalize("a\xFF", -1, Vqe::NormalizeMode::NFC), nullptr);
    EXPECT_EQ(Vqe::utf8_normalize("a\xE2\x82", -1, Vqe::NormalizeMode::NFC), nullptr);

    std::size_t count = 0;
    std::unique_ptr<std::uint32_t, void (*)(void*)> cps(Vqe::utf8_to_ucs4_fast("a\xE2\x82\xAC", std::size_t(-1), &count),
                                                        Vqe::utf8_free);
    // The count leaves out the terminating zero, which is still stored after the last code point
    // and checked below.
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(cps.get()[0], 0x61u);
    EXPECT_EQ(cps.get()[1], 0x20ACu);
    EXPECT_EQ(cps.get()[2], 0u);
    std::unique_ptr<std::uint32_t, void (*)(void*)> bad(Vqe::utf8_to_ucs4_fast("a\xE2\x82", 3, &count), Vqe::utf8_free);
    // The sequence is cut off by the explicit length, and its two bytes take one entry each after
    // the "a", which makes 3.
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(bad.get()[1], Vqe::kInvalidCodepoint);
}

class Collation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept as a string copy, since the text setlocale returns may be overwritten by the next
        // call.
        saved_ = std::setlocale(LC_COLLATE, nullptr);
        // The tests need this locale to be installed; without it the fixture fails here instead of
        // comparing under another order.
        ASSERT_NE(std::setlocale(LC_COLLATE, "en_US.UTF-8"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_COLLATE, saved_.c_str()); }
    std::string saved_;
};

TEST_F(Collation, CompatibilityFormsCollateEqual)
{
    // A null on either side compares as equal, so a result of 0 does not prove that two texts were
    // given.
    EXPECT_EQ(Vqe::utf8_collate(nullptr, "a"), 0);
    EXPECT_EQ(Vqe::utf8_collate("a", nullptr), 0);
    // The composed letter and the letter with a combining ring must collate as the same text, and
    // so must the ligature and "fi" below.
    EXPECT_EQ(Vqe::utf8_collate("\xC3\x85", "A\xCC\x8A"), 0);
    EXPECT_EQ(Vqe::utf8_collate("\xEF\xAC\x81", "fi"), 0);
    EXPECT_LT(Vqe::utf8_collate("apple", "banana"), 0);
    EXPECT_GT(Vqe::utf8_collate("b", "a"), 0);
    // The lengths stop before the differing third letter, so "ab" is compared with "ab".
    EXPECT_EQ(Vqe::utf8_collate("abc", 2, "abd", 2), 0);
    // A text the normaliser rejects takes part as an empty one.
    EXPECT_EQ(Vqe::utf8_collate("\xFF", ""), 0);
}

} // namespace
