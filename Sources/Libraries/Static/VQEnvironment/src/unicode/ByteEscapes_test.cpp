#include "unicode/ByteEscapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
    std::string bytes;
    std::u32string points;
};

TEST(ByteEscapes, WellFormedTextDecodesAndEveryOtherByteIsCarried)
{
    const EscapeCase cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        // Latin-1 text: each high byte on its own.
        {"caf\xE9", std::u32string(U"caf") + char32_t(0xDCE9)},
        // A sequence cut by a foreign byte: the lead is carried, the foreign byte decodes.
        {"\xE2\x82" "A", std::u32string{0xDCE2, 0xDC82, U'A'}},
        // Overlong, surrogate and past U+10FFFF forms are no characters.
        {"\xC0\xAF", std::u32string{0xDCC0, 0xDCAF}},
        {"\xED\xA0\x80", std::u32string{0xDCED, 0xDCA0, 0xDC80}},
        {"\xF4\x90\x80\x80", std::u32string{0xDCF4, 0xDC90, 0xDC80, 0xDC80}},
        {"\xFF\xFE", std::u32string{0xDCFF, 0xDCFE}},
        // Cut off by the end of the text.
        {"x\xF0\x9F\x98", std::u32string{U'x', 0xDCF0, 0xDC9F, 0xDC98}},
        {std::string("\0z", 2), std::u32string{0, U'z'}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vqe::decode_keeping_bytes(c.bytes), c.points);
        EXPECT_EQ(Vqe::encode_keeping_bytes(c.points), c.bytes);
    }
}

TEST(ByteEscapes, EveryByteValueComesBackUnchanged)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Vqe::encode_keeping_bytes(Vqe::decode_keeping_bytes(all)), all);
}

} // namespace
