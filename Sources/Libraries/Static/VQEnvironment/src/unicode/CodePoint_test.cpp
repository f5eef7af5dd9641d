
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "unicode/CodePoint.h"

namespace {

using Vqe::kInvalidCodepoint;

struct DecodeCase {
    std::string bytes;
    std::uint32_t cp;
    std::size_t length;
};

TEST(CodePoint, DecodesOneToFourByteSequencesAndRejectsBadLeads)
{
    const DecodeCase cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x80", kInvalidCodepoint, 0},
        {"\xF8\x88\x80\x80\x80", kInvalidCodepoint, 0},
        // Overlong forms and surrogates are returned, not rejected.
        {"\xC0\x81", 0x01, 2},
        {"\xED\xA0\x80", 0xD800, 3},
    };
    for (const auto& c : cases) {
        std::size_t len = 99;
        EXPECT_EQ(Vqe::utf8_to_codepoint(c.bytes.c_str(), len), c.cp) << c.bytes;
        EXPECT_EQ(len, c.length) << c.bytes;
        EXPECT_EQ(Vqe::utf8_to_codepoint(c.bytes.c_str()), c.cp);
        EXPECT_EQ(Vqe::utf8_to_codepoint(c.bytes.data(), c.bytes.data() + c.bytes.size(), len), c.cp);
    }
}

TEST(CodePoint, SequenceCutShortIsInvalidAndReadsNothingBeyond)
{
    // Each of these is exactly as long as the buffer the sanitizer guards.
    const std::string cut[] = {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xE2" "A", "\xF0\x9F" "A"};
    for (const auto& s : cut) {
        auto buf = std::make_unique<char[]>(s.size());
        std::memcpy(buf.get(), s.data(), s.size());
        std::size_t len = 99;
        EXPECT_EQ(Vqe::utf8_to_codepoint(buf.get(), buf.get() + s.size(), len), kInvalidCodepoint);
        EXPECT_EQ(len, 0u);
        // Without an end, the terminating NUL stops the decoder.
        EXPECT_EQ(Vqe::utf8_to_codepoint(s.c_str(), len), kInvalidCodepoint);
    }
    std::size_t len = 99;
    EXPECT_EQ(Vqe::utf8_to_codepoint("x", static_cast<const char*>("x"), len), kInvalidCodepoint);
}

TEST(CodePoint, EncodesByRange)
{
    char buf[4];
    char* end = Vqe::utf8_from_codepoint(0x20AC, buf);
    EXPECT_EQ(end, buf + 3);
    EXPECT_EQ(std::string(buf, end), "\xE2\x82\xAC");
    EXPECT_EQ(Vqe::utf8_from_codepoint(0x7F, buf), buf + 1);
    EXPECT_EQ(buf[0], '\x7F');
    end = Vqe::utf8_from_codepoint(0x1F600, buf);
    EXPECT_EQ(std::string(buf, end), "\xF0\x9F\x98\x80");
    end = Vqe::utf8_from_codepoint(0xE9, buf);
    EXPECT_EQ(std::string(buf, end), "\xC3\xA9");
    std::string appended = "x";
    Vqe::utf8_append(appended, 0x10FFFF);
    Vqe::utf8_append(appended, 0);
    EXPECT_EQ(appended, std::string("x\xF4\x8F\xBF\xBF\0", 6));
}

TEST(CodePoint, Latin1BytesBecomeTheirCodePoints)
{
    EXPECT_EQ(Vqe::latin1_to_utf8("caf\xE9 \x80\xFF"), "caf\xC3\xA9 \xC2\x80\xC3\xBF");
    EXPECT_EQ(Vqe::latin1_to_utf8(std::string("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(Vqe::latin1_to_utf8(""), "");
}

TEST(CodePoint, AccumulatingDecoder)
{
    const std::string euro = "\xE2\x82\xAC";
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator(euro.begin()), 0x20ACu);
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator(euro.begin(), euro.end()), 0x20ACu);
    const char* e_acute = "\xC3\xA9";
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator(e_acute), 0xE9u);
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator("\xF0\x9F\x98\x80"), 0x1F600u);
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator("a"), 0x61u);
    // Five- and six-byte forms are read in full.
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator("\xF8\x88\x80\x80\x80"), 0x200000u);
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator("\xFC\x84\x80\x80\x80\x80"), 0x4000000u);
    const std::string cut = "\xE2\x82";
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator(cut.begin(), cut.end()), kInvalidCodepoint);
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator(cut.c_str()), kInvalidCodepoint);
    EXPECT_EQ(Vqe::get_codepoint_from_std_iterator("\x80"), kInvalidCodepoint);
}

TEST(CodePoint, Widths)
{
    const std::pair<unsigned char, std::size_t> leads[] = {{0x00, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2},
                                                           {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4},
                                                           {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFD, 6}, {0xFE, 1},
                                                           {0xFF, 1}};
    for (auto [b, w] : leads) EXPECT_EQ(Vqe::utf8_lead_width(b), w) << int(b);
    const std::pair<std::uint32_t, std::size_t> values[] = {{0x7F, 1},      {0x80, 2},      {0x7FF, 2},
                                                            {0x800, 3},     {0xFFFF, 3},    {0x10000, 4},
                                                            {0x1FFFFF, 4},  {0x200000, 5},  {0x3FFFFFF, 5},
                                                            {0x4000000, 6}, {0xFFFFFFFF, 6}};
    for (auto [v, w] : values) EXPECT_EQ(Vqe::utf8_codepoint_width(v), w) << v;
}

TEST(CodePoint, WhiteSpacePredicates)
{
    using Vqe::u8char;
    const std::uint32_t wspace[] = {0x09, 0x0B, 0x0D, 0x20, 0x1680, 0x180E, 0x2000, 0x2006, 0x2008,
                                    0x200A, 0x2028, 0x2029, 0x205F, 0x3000};
    for (auto cp : wspace) EXPECT_TRUE(u8char::iswspace(cp)) << std::hex << cp;
    for (auto cp : {0xA0u, 0x2007u, 0x202Fu, 0x85u, 0x41u}) EXPECT_FALSE(u8char::iswspace(cp)) << std::hex << cp;
    EXPECT_TRUE(u8char::isspace(0x0B));
    EXPECT_FALSE(u8char::isspace(0xA0));
    EXPECT_FALSE(u8char::isspace(0x3000));
    EXPECT_TRUE(u8char::isnewline(0x0A));
    EXPECT_TRUE(u8char::isnewline(0x0D));
    EXPECT_FALSE(u8char::isnewline(0x85));
    EXPECT_FALSE(u8char::isnewline(0x2028));
}

} // namespace
