/*
 * Checks the list conversions, the code page 1252 functions, the escapes and the MySQL widths
 * against fixed expected values, and the 1252 table a second time against the system's iconv
 * program. That last test writes the defined bytes to a temporary file, runs iconv as a child
 * process and compares its UTF-32 output position by position. It therefore needs iconv on the
 * PATH and fails where the program cannot be started.
 */
#include "encoding/CodePointLists.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

// POSIX leaves the declaration of environ to the program; it is handed on so that the child gets
// this process's environment.
extern char** environ;

namespace {

TEST(CodePointLists, ListsOfCodePointNumbers)
{
    const std::wstring text{0x41, 0x20AC};
    EXPECT_EQ(VQDB::GetUTF8ListFromString(text, 16), "41,20AC");
    EXPECT_EQ(VQDB::GetUTF8ListFromString(text, 10), "65,8364");
    EXPECT_EQ(VQDB::GetUTF8ListFromString(L"", 16), "");

    EXPECT_EQ(VQDB::ConvertUTF8ListToString(std::wstring(L"41,,20AC"), 16), "A\xE2\x82\xAC");
    EXPECT_EQ(VQDB::ConvertUTF8ListToString(std::wstring(L"zz"), 16), std::string(1, '\0'));
    // strtol skips the blank before 8364, and the comma at the end adds no item.
    EXPECT_EQ(VQDB::ConvertUTF8ListToString(std::string("65, 8364,"), 10), "A\xE2\x82\xAC");
    EXPECT_EQ(VQDB::ConvertUTF8ListToString(std::string(""), 10), "");

    // Inverse of each other for code points up to U+10FFFF.
    const std::wstring samples[] = {{0x41, 0xE9, 0x20AC, 0x1F600, 0x10FFFF}, {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}};
    // The first sample has forms of one to four bytes; the second sits on the edges where the
    // length changes, such as 0x7F and 0x80, or 0x7FF and 0x800.
    const std::string utf8[] = {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
                                "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"};
    for (int k = 0; k < 2; ++k)
        for (int base : {10, 16}) {
            const std::string list = VQDB::GetUTF8ListFromString(samples[k], base);
            // The list holds digits, the letters A to F and commas, all ASCII, so widening it char
            // by char is exact.
            EXPECT_EQ(VQDB::ConvertUTF8ListToString(std::wstring(list.begin(), list.end()), base), utf8[k]) << list;
            EXPECT_EQ(VQDB::ConvertUTF8ListToString(list, base), utf8[k]) << list;
        }
}

TEST(CodePointLists, CodePagesAndEscapes)
{
    EXPECT_EQ(VQDB::GetACP(), 0u);
    EXPECT_FALSE(VQDB::DoesCodePageRequireUnicode(true));
    EXPECT_FALSE(VQDB::DoesCodePageRequireUnicode(false));

    // Holds the five undefined positions, both ends of the table, and values outside it, such as
    // 0xA0 and 0x100, that must come back unchanged.
    const std::pair<int, int> cp1252[] = {{0x80, 0x20AC}, {0x81, 0},    {0x8D, 0},     {0x8F, 0}, {0x90, 0},
                                          {0x9D, 0},      {0x9F, 0x178}, {0xE9, 0xE9}, {0x41, 0x41}, {0xA0, 0xA0},
                                          {0x100, 0x100}};
    for (auto [in, out] : cp1252) EXPECT_EQ(VQDB::CP1252ToUnicode(in), out) << std::hex << in;

    EXPECT_EQ(VQDB::CP1252ToUnicode(static_cast<unsigned char>(0x80), '0', 4), "~u20ac");
    EXPECT_EQ(VQDB::CP1252ToUnicode(static_cast<unsigned char>(0x41), '0', 4), "~u0041");
    EXPECT_EQ(VQDB::CP1252ToUnicode(static_cast<unsigned char>(0x41), ' ', 3), "~u 41");
    EXPECT_EQ(VQDB::UTF8ToUnicode(233, L'0', 4), L"00E9");
    EXPECT_EQ(VQDB::UTF8ToUnicode(0x1F600, L'0', 4), L"1F600");
}

TEST(CodePointLists, Cp1252TableAgreesWithIconv)
{
    // Every defined position of 0x80-0x9F through the iconv program.
    std::string bytes;
    // Remembers which byte each output character belongs to, as the undefined positions leave
    // gaps: 27 of the 32 bytes are written.
    std::vector<int> positions;
    for (int b = 0x80; b <= 0x9F; ++b)
        if (VQDB::CP1252ToUnicode(b) != 0) {
            bytes += static_cast<char>(b);
            positions.push_back(b);
        }
    morvane::testing::TempDir dir;
    const auto in = dir.write("cp1252.bin", bytes);
    const auto out = dir / "utf32.bin";
    std::vector<std::string> args = {"iconv", "-f", "WINDOWS-1252", "-t", "UTF-32LE", "-o", out.string(), in.string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must neither change nor go away before the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(posix_spawnp(&pid, "iconv", nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    // Waiting for the child comes before reading its output, which is complete only once iconv has
    // ended.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string utf32 = morvane::testing::readFile(out);
    // UTF-32LE names its byte order, so iconv writes no byte order mark and the file holds exactly
    // four bytes a character, 108 for 27 positions.
    ASSERT_EQ(utf32.size(), 4 * positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const auto* u = reinterpret_cast<const unsigned char*>(utf32.data() + 4 * k);
        // Put together byte by byte, lowest first, so that the result does not depend on the byte
        // order of the machine.
        const int cp = u[0] | u[1] << 8 | u[2] << 16 | u[3] << 24;
        EXPECT_EQ(VQDB::CP1252ToUnicode(positions[k]), cp) << std::hex << positions[k];
    }
}

TEST(CodePointLists, MySqlCharsetWidths)
{
    // Mixed case checks the case folding; "utf" and "utf8mb3" check that neither a shorter nor a
    // longer name passes for "utf8".
    const std::pair<const char*, int> rows[] = {
        {"UTF8MB4", 4}, {"Utf8", 3},  {"ujis", 3},   {"EUCJPMS", 3}, {"ucs2", 2}, {"sjis", 2},   {"GBK", 2},
        {"euckr", 2},   {"cp932", 2}, {"Big5", 2},   {"latin1", 1},  {"utf8mb3", 1}, {"", 1}, {"utf", 1},
    };
    for (auto [name, bytes] : rows) EXPECT_EQ(VQDB::GetMySQLCharsetMaxSize(name), bytes) << name;
    EXPECT_EQ(VQDB::GetMySQLCharsetMaxSize(nullptr), 1);
}

} // namespace
