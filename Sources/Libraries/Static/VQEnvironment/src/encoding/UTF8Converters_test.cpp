/*
 * Checks the conversions into and out of UTF-8 against byte strings written out by hand, and
 * against files produced by the iconv program. The small helpers build UTF-16 input in either byte
 * order and turn results into std::string, so that comparisons cover exact bytes, NULs included.
 * The buffer converters are also called directly, because only there can the output capacity be
 * chosen and a failure be told from an empty result. The last test needs iconv on the search path:
 * it encodes one text several ways, reads each file back, takes off the byte-order mark and
 * expects the starting text.
 */
#include "encoding/SystemEncoding.h"
#include "encoding/UTF8Converters.h"
#include "encoding/WideConversion.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

using Vqe::U8CString;
using Vqe::Encoding::UTF8;

std::string Bytes(const U8CString& s) { return std::string(s.bytes()); }

// Low byte first, so 0x20AC becomes AC 20. Values must fit 16 bits, as higher bits are lost in the
// casts.
std::string Units16LE(std::initializer_list<unsigned> units)
{
    std::string out;
    for (unsigned u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::string Units16BE(std::initializer_list<unsigned> units)
{
    std::string out;
    for (unsigned u : units) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    }
    return out;
}

TEST(UTF8Converters, Utf16)
{
    struct Row {
        // Input with NUL bytes needs the explicit length or one of the Units16 helpers, since a
        // bare literal would end at its first NUL.
        std::string input;
        bool little;
        std::string expected;
    } rows[] = {
        {std::string("\x41\x00", 2), true, "A"},
        {std::string("\x41\x00\x42", 3), true, "A"}, // odd last byte ignored
        {"\xAC\x20", true, "\xE2\x82\xAC"},
        {Units16LE({0xD83D, 0xDE00}), true, "\xF0\x9F\x98\x80"},
        {Units16LE({0x41, 0xD83D}), true, "A"},       // lone high surrogate at the end: dropped
        {Units16BE({0x0041, 0xD83D}), false, ""},     // ... but ill-formed in big-endian input
        {Units16LE({0xD83D, 0x0041}), true, ""},      // high surrogate without its low one
        {Units16BE({0xD83D, 0x0041}), false, ""},
        {Units16LE({0xDC00}), true, "\xED\xB0\x80"},  // a lone low surrogate is taken as it is
        {Units16BE({0x00E9, 0xD83D, 0xDE00}), false, "\xC3\xA9\xF0\x9F\x98\x80"},
        {"", true, ""},
    };
    for (const auto& r : rows) {
        const U8CString out = r.little ? UTF8::FromUTF16LE(r.input.data(), r.input.size())
                                       : UTF8::FromUTF16BE(r.input.data(), r.input.size());
        EXPECT_EQ(Bytes(out), r.expected) << ::testing::PrintToString(r.input);
    }
}

TEST(UTF8Converters, BufferConvertersStopWhenTheOutputIsFull)
{
    const std::string in = Units16LE({0x41, 0x20AC, 0x42});
    char out[8] = {};
    // 'A' takes one byte and the euro sign three; 1 + 3 > 3, so the conversion stops with success
    // after one.
    EXPECT_EQ(UTF8::UTF16LEToUTF8(in.data(), in.size(), out, 3), 1u); // the euro sign does not fit
    // Now both fit exactly, and the 'B' that follows does not.
    EXPECT_EQ(UTF8::UTF16LEToUTF8(in.data(), in.size(), out, 4), 4u);
    EXPECT_EQ(UTF8::UTF16LEToUTF8(in.data(), in.size(), out, 8), 5u);
    // 0xD800 must be followed by a low surrogate, and 0x42 is none.
    const std::string bad = Units16LE({0x41, 0xD800, 0x42});
    EXPECT_FALSE(UTF8::UTF16LEToUTF8(bad.data(), bad.size(), out, 8).has_value());
    EXPECT_EQ(out[0], 'A'); // what was written before the failure stays

    // Two little-endian units, 0x41 and 0x1F600, which need 1 + 4 bytes: a capacity of 4 holds
    // only the first, 5 holds both.
    const std::string in32("\x41\x00\x00\x00\x00\xF6\x01\x00", 8);
    EXPECT_EQ(UTF8::UTF32LEToUTF8(in32.data(), in32.size(), out, 4), 1u);
    EXPECT_EQ(UTF8::UTF32LEToUTF8(in32.data(), in32.size(), out, 5), 5u);
}

TEST(UTF8Converters, Utf32)
{
    const std::string be("\x00\x00\x00\x41\x00\x01\xF6\x00", 8);
    EXPECT_EQ(Bytes(UTF8::FromUTF32BE(be.data(), be.size())), "A\xF0\x9F\x98\x80");
    const std::string le("\x41\x00\x00\x00\x00\xF6\x01\x00\x42", 9); // incomplete last unit ignored
    EXPECT_EQ(Bytes(UTF8::FromUTF32LE(le.data(), le.size())), "A\xF0\x9F\x98\x80");
    // No range check: a value above U+10FFFF gives four bytes anyway.
    const std::string big("\x00\x00\x11\x00", 4);
    // The bytes read as 0x110000. The output room is the input size, 4, so this value fills it
    // exactly.
    EXPECT_EQ(UTF8::FromUTF32LE(big.data(), big.size()).GetLengthBytes(), 4u);
    EXPECT_TRUE(UTF8::FromUTF32BE("", 0).IsEmpty());
}

TEST(UTF8Converters, CodePointPatterns)
{
    // Mostly values at the edge of a range: 0x7FF is the last to need two bytes, 0xFFFF the last
    // to need three. 0xD800 and 0x110000 show that values which are no valid characters follow the
    // same patterns.
    struct Row {
        std::uint32_t cp;
        std::string bytes;
    } rows[] = {
        {0x41, "A"},
        {0x7FF, "\xDF\xBF"},
        {0xD800, "\xED\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, "\xF4\x90\x80\x80"},
    };
    for (const auto& r : rows) {
        // No terminator is written, so the text's length comes from the returned end pointer.
        char buf[4];
        char* end = UTF8::cp2UTF8(r.cp, buf);
        EXPECT_EQ(std::string(buf, end), r.bytes) << std::hex << r.cp;
    }
}

TEST(UTF8Converters, SystemEncodingIsUtf8)
{
    EXPECT_EQ(Bytes(UTF8::FromSystem("a\0\xC3\xA9", 4)), std::string("a\0\xC3\xA9", 4));
    EXPECT_EQ(Vqe::SystemToUTF8(std::string("\xC3\xA9")), "\xC3\xA9");
    EXPECT_EQ(Vqe::SystemToUTF8(Vqe::VQEstring("x\xC3\xA9")), "x\xC3\xA9");
    // The source string holds four bytes, but the copy ends at the NUL.
    EXPECT_EQ(Bytes(Vqe::UTF8ToSystem(U8CString("ab\0c", 4))), "ab");
}

TEST(WideConversion, Utf16UnitsAndCodePoints)
{
    // The wide text holds UTF-16 units even where wchar_t is wider: U+1F600 becomes the pair D83D
    // DE00.
    EXPECT_EQ(Vqe::UTF8ToWide(U8CString("A\xF0\x9F\x98\x80")), (std::wstring{0x41, 0xD83D, 0xDE00}));
    // The way back does not join pairs: each surrogate becomes its own U+FFFD (EF BF BD), so such
    // text does not survive a round trip. A single element 0x1F600, below, converts whole.
    EXPECT_EQ(Bytes(Vqe::WideToUTF8(std::wstring{0x41, 0xD83D, 0xDE00})), "A\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Bytes(Vqe::WideToUTF8(std::wstring{0x110000})), "\xEF\xBF\xBD");
    EXPECT_EQ(Bytes(Vqe::WideToUTF8(std::wstring{0x1F600})), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(Vqe::UTF8ToWide(U8CString()).empty());

    // Each ill-formed part becomes one U+FFFD: a sequence cut off by a
    // foreign byte is one part; bytes that never occur are one part each.
    struct Row {
        // ED may be followed only by 80 to 9F, so in ED A0 80 the A0 does not continue it and all
        // three bytes are replaced singly. The last row shows that a leading U+FEFF is kept as
        // text.
        std::string utf8;
        std::wstring wide;
    } rows[] = {
        {"\xFF", {0xFFFD}},
        {"\xE2\x82" "A", {0xFFFD, 0x41}},
        {"\xF0\x9F\x98", {0xFFFD}},
        {"\xC0\x80", {0xFFFD, 0xFFFD}},
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\x80\xC3\xA9", {0xFFFD, 0xE9}},
        {"\xEF\xBB\xBF" "a", {0xFEFF, 0x61}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Vqe::UTF8ToWide(U8CString(r.utf8)), r.wide) << ::testing::PrintToString(r.utf8);
}

// ---- files made by the iconv program ----

void Iconv(const std::string& to, const std::filesystem::path& in, const std::filesystem::path& out)
{
    const std::string in_s = in.string(), out_s = out.string();
    // The strings must all be in place before argv takes pointers into them, and must outlive the
    // spawn call.
    std::vector<std::string> args = {"iconv", "-f", "UTF-8", "-t", to, "-o", out_s, in_s};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(posix_spawnp(&pid, "iconv", nullptr, nullptr, argv.data(), environ), 0) << "iconv not found";
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code has a meaning only if the process ended by itself, hence the order of the two
    // tests.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "iconv -t " << to;
}

// What a reader of text files does: the byte-order mark says the byte
// order and is not part of the text.
U8CString DecodeUnicodeFile(const std::string& bytes, int unitBytes, bool defaultLittle)
{
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    bool little = defaultLittle;
    // The unit size decides which mark is looked for, because the UTF-32 little-endian mark FF FE
    // 00 00 begins with the UTF-16 one.
    if (unitBytes == 2 && n >= 2) {
        if (bytes.compare(0, 2, "\xFF\xFE") == 0) little = true, p += 2, n -= 2;
        else if (bytes.compare(0, 2, "\xFE\xFF") == 0) little = false, p += 2, n -= 2;
    }
    if (unitBytes == 4 && n >= 4) {
        // The explicit length keeps the NULs; without it the big-endian mark would be an empty
        // string.
        if (bytes.compare(0, 4, std::string("\xFF\xFE\0\0", 4)) == 0) little = true, p += 4, n -= 4;
        else if (bytes.compare(0, 4, std::string("\0\0\xFE\xFF", 4)) == 0) little = false, p += 4, n -= 4;
    }
    if (unitBytes == 2) return little ? UTF8::FromUTF16LE(p, n) : UTF8::FromUTF16BE(p, n);
    return little ? UTF8::FromUTF32LE(p, n) : UTF8::FromUTF32BE(p, n);
}

TEST(UTF8Converters, FilesMadeByIconvDecodeToTheSameText)
{
    // Holds characters of one, two, three and four UTF-8 bytes, so each width and the surrogate
    // pairs are exercised.
    const std::string text =
        "SELECT 'caf\xC3\xA9', '\xE2\x82\xAC 5', N'\xE4\xB8\xAD\xE6\x96\x87' -- \xF0\x9F\x98\x80 \xF0\x90\x8D\x88\r\nend\n";
    morvane::testing::TempDir dir;
    const auto plain = dir.write("plain.txt", text);
    // iconv converts this U+FEFF like any character, which puts a byte-order mark in the target
    // encoding at the start of the file.
    const auto marked = dir.write("marked.txt", "\xEF\xBB\xBF" + text); // U+FEFF first

    struct Case {
        // The names without LE or BE make iconv write a mark by itself, so those rows use the
        // unmarked text.
        const char* encoding;
        bool withMark;
        int unitBytes;
        bool little;
    } cases[] = {
        {"UTF-16LE", false, 2, true}, {"UTF-16BE", false, 2, false}, {"UTF-16LE", true, 2, true},
        {"UTF-16BE", true, 2, false}, {"UTF-16", false, 2, true},    {"UTF-32LE", false, 4, true},
        {"UTF-32BE", false, 4, false}, {"UTF-32LE", true, 4, true},  {"UTF-32BE", true, 4, false},
        {"UTF-32", false, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + (c.withMark ? " with mark" : ""));
        const auto out = dir / (std::string(c.encoding) + (c.withMark ? ".bom" : ".raw"));
        Iconv(c.encoding, c.withMark ? marked : plain, out);
        const std::string bytes = morvane::testing::readFile(out);
        // Compared with the unmarked text even for marked files, so a mark left in the result
        // would fail.
        EXPECT_EQ(Bytes(DecodeUnicodeFile(bytes, c.unitBytes, c.little)), text);
    }
}

} // namespace
