/*
 * Checks the compatibility functions against real files, small buffers and tables of numbers.
 * Temporary files are examined for their names, permissions and leaked descriptors, and filler
 * bytes show whether a string function wrote beyond the size it was given. Some steps depend on
 * process-wide state, namely the TMPDIR variable and errno, so their order matters.
 */
#include "platform/Compat.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace Vqe::Compat {
namespace {

using morvane::testing::TempDir;

// The count includes "." and ".." as well as the descriptor opened for the listing itself. It is
// therefore useful only for comparison with another count, where equal numbers show that no
// descriptor was left open.
int OpenDescriptors() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (readdir(d))
        ++n;
    closedir(d);
    return n;
}

TEST(Compat, TemporaryFilesAreExclusiveAndPrivate) {
    TempDir tmp;
    std::string dir = tmp.path().string();
    int before = OpenDescriptors();
    U8CString first, second;
    ASSERT_TRUE(GetTempFileNameW(dir.c_str(), "TMP", 7, first));
    // A trailing slash on the directory is not folded, so this path contains "//" before the
    // prefix.
    ASSERT_TRUE(GetTempFileNameW((dir + "/").c_str(), "TMP", 7, second));
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_NE(first.str(), second.str());
    EXPECT_EQ(first.str().rfind(dir + "/TMP", 0), 0u);
    // The 4 stands for "/TMP" and the 6 for the characters chosen by mkstemp.
    EXPECT_EQ(first.str().size(), dir.size() + 4 + 6);
    EXPECT_EQ(second.str().rfind(dir + "//TMP", 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A directory that cannot hold the file gives false, output untouched.
    U8CString out = "unchanged";
    EXPECT_FALSE(GetTempFileNameW((dir + "/missing").c_str(), "TMP", 0, out));
    EXPECT_EQ(out.str(), "unchanged");

    // The temporary directory is looked up through TMPDIR, so setting it steers the calls below
    // into the test's own folder. It is removed again at the end because it affects the whole
    // process.
    setenv("TMPDIR", dir.c_str(), 1);
    U8CString tempDir;
    EXPECT_TRUE(GetTempPathW(tempDir));
    EXPECT_EQ(tempDir.str(), dir);
    U8CString viaPrefix;
    EXPECT_EQ(GetTemporaryFilePath("pre", viaPrefix), 0);
    EXPECT_EQ(viaPrefix.str().rfind(dir + "/pre", 0), 0u);
    // The stream is the file mkstemp made: same inode, private, and what
    // is written through it is in the file of that name.
    U8CString opened;
    FILE* file = OpenTemporaryFile("lob", opened);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(opened.str().rfind(dir + "/lob", 0), 0u);
    struct stat byName {}, byStream {};
    ASSERT_EQ(stat(opened.c_str(), &byName), 0);
    ASSERT_EQ(fstat(fileno(file), &byStream), 0);
    EXPECT_EQ(byName.st_ino, byStream.st_ino);
    EXPECT_EQ(byName.st_mode & 0777, 0600u);
    EXPECT_EQ(std::fputs("lob bytes", file), 1);
    // A stream has to be repositioned between writing and reading, and the text is read from its
    // start.
    std::rewind(file);
    char back[16] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof back, file), 9u);
    EXPECT_STREQ(back, "lob bytes");
    std::fclose(file);
    // Closing the stream also closes the descriptor that mkstemp returned, so the count is back at
    // its start.
    EXPECT_EQ(OpenDescriptors(), before);
    // A TMPDIR that names no directory makes all three functions fail, and the two outputs preset
    // just for this must keep their text.
    setenv("TMPDIR", (dir + "/missing").c_str(), 1);
    U8CString kept = "kept";
    EXPECT_FALSE(GetTempPathW(kept));
    EXPECT_EQ(kept.str(), "kept");
    EXPECT_EQ(GetTemporaryFilePath("pre", viaPrefix), 2);
    U8CString untouched = "untouched";
    EXPECT_EQ(OpenTemporaryFile("lob", untouched), nullptr);
    EXPECT_EQ(untouched.str(), "untouched");
    unsetenv("TMPDIR");
}

TEST(Compat, SizedStringShimsNeverWritePastTheSize) {
    char buf[8];
    // The filler makes stray writes visible: a call given size 4 must leave the "z" at index 4
    // alone.
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(strcpy_s(buf, 4, "abc"), 0);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(strcpy_s(buf, 4, "abcd"), ERANGE);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(buf[4], 'z');
    EXPECT_EQ(strcpy_s(buf, 8, "ab"), 0);
    EXPECT_EQ(strcat_s(buf, 5, "cd"), 0);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(strcat_s(buf, 5, "e"), ERANGE);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(buf[5], 'z');

    char up[8] = "mixEd";
    up[6] = 'q';
    EXPECT_EQ(_strupr_s(up, sizeof up), 0);
    EXPECT_STREQ(up, "MIXED");
    EXPECT_EQ(up[6], 'q');  // beyond the terminator nothing changes
    // None of the three bytes is a terminator, so the function must refuse rather than read on.
    char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(_strupr_s(unterminated, 3), EINVAL);

    char n[6];
    std::memset(n, 'z', sizeof n);
    // The count of 10 is cut to the size of 4, so the last two filler bytes stay. Comparing with
    // an explicit length covers every byte of the array.
    EXPECT_EQ(strncpy_s(n, 4, "abcdef", 10), 0);
    EXPECT_EQ(std::string(n, 6), "abcdzz");
    // As with strncpy, a source shorter than the count is padded with zeros: "ab" with count 4
    // writes two of them.
    EXPECT_EQ(strncpy_s(n, 6, "ab", 4), 0);
    EXPECT_EQ(std::string(n, 6), std::string("ab\0\0zz", 6));

    char m[4] = {'1', '2', '3', '4'};
    EXPECT_EQ(memcpy_s(m, 4, "ab", 2), 0);
    EXPECT_EQ(std::string(m, 4), "ab34");
    // Six bytes do not fit into four, so the copy is refused as a whole rather than shortened.
    EXPECT_EQ(memcpy_s(m, 4, "abcdef", 6), ERANGE);

    char digits[12];
    EXPECT_STREQ(itoa(-5, digits, 16), "-5");
    // The longest int text fills the 12-byte array exactly, terminator included.
    EXPECT_STREQ(itoa(INT_MIN, digits, 10), "-2147483648");

    time_t t = 0;
    char when[26];
    EXPECT_EQ(ctime_s(when, sizeof when, &t), 0);
    // The text has 24 visible characters and a newline; the terminator is the 26th byte.
    EXPECT_EQ(std::strlen(when), 25u);
    char tooSmall[10];
    EXPECT_EQ(ctime_s(tooSmall, sizeof tooSmall, &t), ERANGE);
    struct tm parts;
    EXPECT_EQ(localtime_s(&parts, &t), 0);
}

TEST(Compat, ComparisonsAndNumbers) {
    EXPECT_EQ(_strnicmp("ABC", "abd", 2), 0);
    // The first two bytes agree after lowering, and the third decides because "c" sorts before
    // "d".
    EXPECT_LT(_strnicmp("ABC", "abd", 3), 0);
    EXPECT_EQ(_strnicmp("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", 10), 0);  // ÉTÉ / été
    EXPECT_EQ(stricmp("Table", "TABLE"), 0);
    EXPECT_NE(stricmp("Table", "Tables"), 0);
    EXPECT_TRUE(IsCharAlphaNumeric('7'));
    EXPECT_FALSE(IsCharAlphaNumeric('-'));

    // Each row goes through all three signed parsers. "010" gives 10 and "0x1F" gives 0 even with
    // base 16, since the scan is decimal and stops at the "x".
    struct {
        const char* text;
        int64_t value;
    } signedCases[] = {{"  -42abc", -42}, {"abc", 0}, {"+17", 17}, {"010", 10}, {"0x1F", 0},
                       {"99999999999999999999", INT64_MAX}, {"-99999999999999999999", INT64_MIN},
                       {"-9223372036854775808", INT64_MIN}, {nullptr, 0}, {"", 0}, {"-", 0}};
    for (const auto& c : signedCases) {
        EXPECT_EQ(_strtoi64(c.text, nullptr, 16), c.value) << (c.text ? c.text : "null");
        EXPECT_EQ(strtol(c.text, nullptr, 10), c.value);
        EXPECT_EQ(_atoi64(c.text), c.value);
    }
    // These two reach the same value by different routes: "-1" wraps around, while the next number
    // is one above the maximum and is clamped.
    EXPECT_EQ(_strtoui64("-1", nullptr, 10), UINT64_MAX);
    EXPECT_EQ(_strtoui64("18446744073709551616", nullptr, 10), UINT64_MAX);
    EXPECT_EQ(strtoul(" 42 ", nullptr, 10), 42u);
    EXPECT_EQ(strtoul(nullptr, nullptr, 10), 0u);
}

TEST(Compat, FilesProcessAndPaths) {
    TempDir tmp;
    auto path = tmp.write("f", "x");
    FILE* f = nullptr;
    // A stale error is planted first, to show that a successful open returns 0 whatever errno held
    // before.
    errno = ENOENT;
    EXPECT_EQ(fopen_s(&f, path.c_str(), "rb"), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_GE(_fileno(f), 0);
    fclose(f);
    EXPECT_EQ(fopen_s(&f, (tmp / "missing").c_str(), "rb"), ENOENT);
    EXPECT_EQ(f, nullptr);
    // This reads errno as the failed open left it, so it has to follow that call closely.
    EXPECT_EQ(GetLastError(), ENOENT);
    EXPECT_FALSE(GetLastErrorMessage().IsEmpty());

    EXPECT_EQ(GetCurrentProcessExePath().str(), std::filesystem::canonical("/proc/self/exe").string());
    U8CString home;
    EXPECT_TRUE(GetUserDirectory(home));
    // The output starts non-empty so that the test can tell clearing it from leaving it alone.
    U8CString pub = "x";
    EXPECT_EQ(GetPublicDirectory(pub), 0);
    EXPECT_TRUE(pub.IsEmpty());
    EXPECT_EQ(ClearReadOnlyFlag(path.c_str()), 0);
    EXPECT_EQ(GetACP(), 0u);

    char drive[8], dir[64], name[64], ext[16];
    _splitpath("/a/b/c.txt", drive, dir, name, ext);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, "/a/b");
    EXPECT_STREQ(name, "c");
    EXPECT_STREQ(ext, ".txt");

    const char* expected[] = {"Compat::GetPrivateProfileString not implemented!",
                              "Compat::GetPrivateProfileInt not implemented!",
                              "Compat::FindFirstFileExA not implemented!"};
    // The index selects both the call and its expected text, so the two orders must match. FAIL is
    // reached only if a call returns instead of throwing.
    for (int i = 0; i < 3; ++i) {
        try {
            U8CString out;
            VQEstring name8;
            if (i == 0)
                GetPrivateProfileString("s", "k", "d", out, "f.ini");
            else if (i == 1)
                GetPrivateProfileInt("s", "k", 1, "f.ini");
            else
                FindFirstFileExA(VQEstring("*"), name8);
            FAIL();
        } catch (const char* text) {
            EXPECT_STREQ(text, expected[i]);
        }
    }
}

} // namespace
} // namespace Vqe::Compat
