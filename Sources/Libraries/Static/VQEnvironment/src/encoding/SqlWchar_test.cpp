/*
 * Pins the results of converting between UTF-8 and UTF-16, in detail enough that callers can rely
 * on the partial and failed cases. The raw buffer converters come first, driven by tables of
 * input, capacity and expected result; their length arguments go in as capacities and come back as
 * bytes written and consumed. The allocating SQL wide-character functions are then checked by
 * round trips and by inputs that must leave the outputs alone. Last come the string helpers and
 * the strict UTF-8 check, which refuses forms the buffer converter lets through.
 */
#include "encoding/SqlWchar.h"
#include "encoding/Utf16Buffers.h"
#include "encoding/VQDBTextConversion.h"
#include "strings/u8string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vqe::SqlWchar;
using Vqe::U8CString;

// Spells units as bytes, low byte first, whatever the host's own order: 0xD83D becomes 3D D8.
// Values must fit 16 bits, so a character above U+FFFF is given as its two surrogates.
std::vector<unsigned char> LE(std::initializer_list<unsigned> units)
{
    std::vector<unsigned char> out;
    for (unsigned u : units) {
        out.push_back(static_cast<unsigned char>(u & 0xFF));
        out.push_back(static_cast<unsigned char>(u >> 8));
    }
    return out;
}

// What one converter call left behind: its return value, then the two length arguments as it
// updated them, both in bytes. Keeping them apart matters because a call can return -2 and still
// report progress.
struct Result {
    long rc, written, consumed;
    std::string out;
};

// A negative inBytes means the whole input; a smaller count cuts it, even in the middle of a unit.
// Empty buffers still get one byte, so the converter never sees a zero-length allocation.
Result Utf16LE(const std::vector<unsigned char>& in, long capacity, long inBytes = -1)
{
    // Exact-sized buffers: the sanitizer sees any access beyond them.
    auto out = std::make_unique<unsigned char[]>(capacity > 0 ? capacity : 1);
    auto input = std::make_unique<unsigned char[]>(in.size() ? in.size() : 1);
    std::copy(in.begin(), in.end(), input.get());
    long outLen = capacity;
    long inLen = inBytes < 0 ? static_cast<long>(in.size()) : inBytes;
    const long rc = VQDB::UTF16LEToUTF8(out.get(), &outLen, input.get(), &inLen);
    return {rc, outLen, inLen, std::string(reinterpret_cast<char*>(out.get()), outLen > 0 ? outLen : 0)};
}

// The returned string holds raw UTF-16 bytes, not text, and is built with its length so that zero
// bytes survive the comparison.
Result Utf8To16(const std::string& in, long capacity)
{
    auto out = std::make_unique<unsigned char[]>(capacity > 0 ? capacity : 1);
    auto input = std::make_unique<unsigned char[]>(in.size() ? in.size() : 1);
    std::copy(in.begin(), in.end(), input.get());
    long outLen = capacity;
    long inLen = static_cast<long>(in.size());
    const long rc = VQDB::UTF8ToUTF16LE(out.get(), &outLen, input.get(), &inLen);
    return {rc, outLen, inLen, std::string(reinterpret_cast<char*>(out.get()), outLen > 0 ? outLen : 0)};
}

TEST(Utf16Buffers, Utf16LEToUtf8)
{
    // The first two rows differ by one byte of capacity: with 5 nothing is taken, with 6 the A is
    // written and the 5 bytes left are too few for B, although B needs only one. A high surrogate
    // at the end is left unconsumed, one followed by a plain unit is ill-formed, and a lone low
    // surrogate passes as three bytes.
    struct Row {
        std::vector<unsigned char> in;
        long capacity;
        long rc, written, consumed;
        std::string out;
    } rows[] = {
        {LE({'A', 'B'}), 5, 0, 0, 0, ""},
        {LE({'A', 'B'}), 6, 1, 1, 2, "A"},
        {LE({'A', 0xD83D}), 64, 1, 1, 2, "A"},          // waits for the low surrogate
        {LE({0xD83D, 'A'}), 64, -2, 0, 0, ""},
        {LE({0xD83D, 0xDE00}), 64, 4, 4, 4, "\xF0\x9F\x98\x80"},
        {LE({0xDC00}), 64, 3, 3, 2, "\xED\xB0\x80"},
        {LE({'x', 0x20AC, 0xD83D}), 64, 4, 4, 4, "x\xE2\x82\xAC"},
    };
    for (const auto& r : rows) {
        const Result got = Utf16LE(r.in, r.capacity);
        EXPECT_EQ(got.rc, r.rc);
        EXPECT_EQ(got.written, r.written);
        EXPECT_EQ(got.consumed, r.consumed);
        EXPECT_EQ(got.out, r.out);
    }
    // An odd length comes back even, even when everything converted.
    std::vector<unsigned char> odd = LE({'a', 'b', 'c'});
    // Five bytes are two whole units and half of the third, so only four are consumed.
    const Result got = Utf16LE(odd, 64, 5);
    EXPECT_EQ(got.rc, 2);
    EXPECT_EQ(got.consumed, 4);

    long outLen = 4, inLen = 2;
    unsigned char buf[4];
    // A null output is an error, while a null input counts as nothing to convert and sets the
    // input length to 0.
    EXPECT_EQ(VQDB::UTF16LEToUTF8(nullptr, &outLen, buf, &inLen), -1);
    EXPECT_EQ(VQDB::UTF16LEToUTF8(buf, &outLen, nullptr, &inLen), 0);
    EXPECT_EQ(inLen, 0);
}

TEST(Utf16Buffers, Utf16BEToUtf8)
{
    const unsigned char in[] = {0x00, 'A', 0x20, 0xAC, 0xD8, 0x3D};
    unsigned char out[16];
    long outLen = 16, inLen = 6;
    // Unlike the little-endian converter, this one fails on a trailing high surrogate instead of
    // waiting for more. The lengths still tell what came before it: A and the euro sign, 1 + 3
    // bytes written from 4 read.
    EXPECT_EQ(VQDB::UTF16BEToUTF8(out, &outLen, in, &inLen), -2); // high surrogate as the last unit
    EXPECT_EQ(outLen, 4);
    EXPECT_EQ(inLen, 4);
    // The lengths were overwritten by the call before, so they must be set again for each one.
    outLen = 3, inLen = 4;
    EXPECT_EQ(VQDB::UTF16BEToUTF8(out, &outLen, in, &inLen), 1); // the euro sign does not fit
    EXPECT_EQ(inLen, 2);
    // The fifth byte is half a unit and stays unread; the pair fills the four bytes of output
    // exactly, with no spare room asked for.
    const unsigned char pair[] = {0xD8, 0x3D, 0xDE, 0x00, 0x00};
    outLen = 4, inLen = 5;
    EXPECT_EQ(VQDB::UTF16BEToUTF8(out, &outLen, pair, &inLen), 4);
    EXPECT_EQ(inLen, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "\xF0\x9F\x98\x80");
}

TEST(Utf16Buffers, Utf8ToUtf16LE)
{
    auto units = [](std::initializer_list<unsigned> u) {
        const auto b = LE(u);
        return std::string(b.begin(), b.end());
    };
    // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten, 0x200,
    // give 0xDE00. The pair is written whole or not at all, hence nothing at capacity 3. In the C3
    // 41 row the 41 is consumed too, leaving just the lead's bits, 3.
    struct Row {
        std::string in;
        long capacity;
        long rc, written, consumed;
        std::string out;
    } rows[] = {
        {"\xE2\x82", 16, 0, 0, 0, ""},                      // incomplete at the end
        {"\xBF", 16, -2, 0, 0, ""},
        {"a\xF8", 16, -2, 2, 1, units({'a'})},
        {"\xC3\x41", 16, 2, 2, 2, units({0x0003})},         // the foreign byte ends the sequence
        {"\xF0\x9F\x98\x80", 3, 0, 0, 0, ""},
        {"\xF0\x9F\x98\x80", 4, 4, 4, 4, units({0xD83D, 0xDE00})},
        {"\xF0\x9F\x98\x80", 5, 4, 4, 4, units({0xD83D, 0xDE00})},
        {"ab", 3, 2, 2, 1, units({'a'})},                   // capacity rounded down to even
        {"\xF4\x90\x80\x80" "a", 16, 0, 0, 0, ""},          // above U+10FFFF: stop
        {"\xC0\x80", 16, 2, 2, 2, units({0})},              // overlong forms are not rejected
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::PrintToString(r.in));
        const Result got = Utf8To16(r.in, r.capacity);
        EXPECT_EQ(got.rc, r.rc);
        EXPECT_EQ(got.written, r.written);
        EXPECT_EQ(got.consumed, r.consumed);
        EXPECT_EQ(got.out, r.out);
    }
    long outLen = 4, inLen = 2;
    unsigned char buf[4];
    // A missing length pointer is an error, but a missing input returns 0 and clears both lengths.
    EXPECT_EQ(VQDB::UTF8ToUTF16LE(buf, nullptr, buf, &inLen), -1);
    EXPECT_EQ(VQDB::UTF8ToUTF16LE(buf, &outLen, buf, nullptr), -1);
    EXPECT_EQ(VQDB::UTF8ToUTF16LE(buf, &outLen, nullptr, &inLen), 0);
    EXPECT_EQ(outLen, 0);
    EXPECT_EQ(inLen, 0);
}

TEST(SqlWchar, FourByteCharactersRoundTrip)
{
    const char* const texts[] = {
        "\xF0\x9F\x98\x80",
        "A\xF0\x9F\x98\x80" "B\xF0\x90\x8D\x88\xF0\x9F\x98\x80",
        "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD\xE6\x96\x87 \xF4\x8F\xBF\xBF",
        "x",
    };
    for (const char* t : texts) {
        const U8CString text(t);
        SqlWchar* units = nullptr;
        long length = 0;
        const long rc = Vqe::UTF8StringToSqlWchar(text, &units, &length);
        // Takes ownership before the assertion, which leaves the test at once when it fails.
        std::unique_ptr<SqlWchar[]> owned(units);
        ASSERT_GT(rc, 0) << t;
        EXPECT_EQ(length, rc);
        // The result counts bytes, so half of it is the index just past the last unit: 4 bytes for
        // one surrogate pair, zero unit at index 2.
        EXPECT_EQ(units[rc / 2], 0u); // terminated
        EXPECT_EQ(Vqe::SqlWcharToUTF8String(units, rc), t);

        unsigned char out[64];
        // This function takes a count of units where SqlWcharToUTF8String takes bytes. It writes
        // no terminator, so the comparison below supplies the length.
        EXPECT_EQ(Vqe::SqlWcharToUTF8Char(units, rc / 2, out, sizeof out), static_cast<long>(text.GetLengthBytes()));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), text.GetLengthBytes()), t);

        SqlWchar* units2 = nullptr;
        long length2 = 0;
        // This overload sizes its array from the byte count, so only the converted units are
        // compared, not the allocations.
        const long rc2 = Vqe::UTF8StringToSqlWchar(t, static_cast<long>(std::strlen(t)), &units2, &length2);
        std::unique_ptr<SqlWchar[]> owned2(units2);
        EXPECT_EQ(rc2, rc);
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(units2), rc2 / 2),
                  std::u16string(reinterpret_cast<char16_t*>(units), rc / 2));
    }
}

TEST(SqlWchar, EdgeCases)
{
    const SqlWchar nulInside[] = {'A', 0, 'B'};
    // All six bytes are passed, but the resulting string ends at the NUL unit and B is lost.
    EXPECT_EQ(Vqe::SqlWcharToUTF8String(nulInside, 6), "A");
    EXPECT_TRUE(Vqe::SqlWcharToUTF8String(nulInside, 0).IsEmpty());
    EXPECT_TRUE(Vqe::SqlWcharToUTF8String(nulInside, -4).IsEmpty());
    const SqlWchar bad[] = {0xD83D, 'A'};
    EXPECT_TRUE(Vqe::SqlWcharToUTF8String(bad, 4).IsEmpty());
    unsigned char out[8];
    EXPECT_EQ(Vqe::SqlWcharToUTF8Char(bad, 2, out, sizeof out), -2);

    // A marker address that is only compared, never read through: an early return must not write
    // to either output.
    SqlWchar* untouched = reinterpret_cast<SqlWchar*>(0x1);
    long length = 77;
    EXPECT_EQ(Vqe::UTF8StringToSqlWchar(U8CString(), &untouched, &length), 0);
    EXPECT_EQ(untouched, reinterpret_cast<SqlWchar*>(0x1));
    EXPECT_EQ(length, 77);
    EXPECT_EQ(Vqe::UTF8StringToSqlWchar("abc", 0, &untouched, &length), 0);
    EXPECT_EQ(length, 77);
}

TEST(VQDBTextConversion, WideNarrowAndChecks)
{
    // The count of 6 takes in the NUL but not the z, and the result stops before that NUL. The
    // emoji comes out as two surrogates in separate wide characters, while ws2s below accepts it
    // as a single one.
    EXPECT_EQ(VQDB::s2ws(std::string("A\xF0\x9F\x98\x80\0z", 6)), (std::wstring{0x41, 0xD83D, 0xDE00}));
    EXPECT_EQ(VQDB::ws2s(std::wstring{0x41, 0x1F600}), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(VQDB::WCSToMBS(L"\u00e9t\u00e9"), "\xC3\xA9t\xC3\xA9");

    char* bytes = nullptr;
    int length = 0;
    VQDB::WideToMultibyteUTF8(L"\u20ac", 0, &bytes, &length);
    std::unique_ptr<char[]> owned(bytes);
    EXPECT_EQ(length, 3);
    // The length excludes the terminator, so four bytes are compared to see that it is there.
    EXPECT_EQ(std::string(bytes, 4), std::string("\xE2\x82\xAC\0", 4));

    std::string out;
    // Whatever their names say, these two hand the bytes through unchanged here: a lone E9 stays
    // E9 and does not become C3 A9.
    VQDB::UTF8Toisolat1("\xC3\xA9", out);
    EXPECT_EQ(out, "\xC3\xA9");
    VQDB::isolat1ToUTF8(std::string("caf\xE9"), out);
    EXPECT_EQ(out, "caf\xE9");
    Vqe::u8string u;
    VQDB::isolat1ToUTF8(std::string("x\xC3\xB1"), u);
    EXPECT_EQ(u.str(), "x\xC3\xB1");

    // Only the three-byte mark EF BB BF at the start decides the answer; validity is IsValidUTF8's
    // business.
    EXPECT_TRUE(VQDB::IsUtf8("\xEF\xBB\xBF"));
    EXPECT_TRUE(VQDB::IsUtf8("\xEF\xBB\xBFtext"));
    EXPECT_FALSE(VQDB::IsUtf8("\xEF\xBB"));
    EXPECT_FALSE(VQDB::IsUtf8(nullptr));

    // Stricter than UTF8ToUTF16LE, which turns C0 80 into a zero unit. E0 9F BF would be U+07FF in
    // one byte too many, ED A0 80 a surrogate and F4 90 80 80 U+110000. The accepted ED 9F BF and
    // EE 80 80 are U+D7FF and U+E000, the neighbours of the surrogate range.
    struct Row {
        std::string bytes;
        bool valid;
    } rows[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true},
        {"\xC0\x80", false},
        {"\xE0\x9F\xBF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xC3", false},
        {"\xC3" "A", false},
        {"\x80", false},
        {"\xF8\x88\x80\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\xF0\x9F\x98", false},
        {"\xE2\x82" "A", false},
        {"\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", true},
        {std::string("a\0b", 3), true},
    };
    for (const auto& r : rows) EXPECT_EQ(VQDB::IsValidUTF8(r.bytes), r.valid) << ::testing::PrintToString(r.bytes);
}

} // namespace
