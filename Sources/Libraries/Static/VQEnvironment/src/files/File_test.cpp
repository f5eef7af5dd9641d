/*
 * Tests File and Directory against real files in a temporary folder, and DetectEncoding on string
 * streams as well. A table of byte strings drives the encoding cases; the other tests build a
 * small tree, act on it and check both the results and what is left on disk. Expected failures are
 * part of each group: missing files, unreadable files, folders that are not empty and masks that
 * are not expressions.
 */
#include "files/File.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "files/Directory.h"
#include "support/TempDir.h"

namespace Vqe {
namespace {

using morvane::testing::TempDir;
using morvane::testing::readFile;

// Gives the plain bytes, so that a comparison covers the whole string.
std::string S(const U8CString& s) { return s.str(); }

TEST(File, ReadAllTextDetectsEncodings) {
    TempDir tmp;
    const std::string text = "A\xC3\xA9\xF0\x9F\x98\x80z";  // A é 😀 z
    // Strings with NULs state their length, since a bare literal would end at the first one. In
    // the UTF-16 rows D83D DE00 is the pair for U+1F600: 0x10000 + (0x3D << 10) + 0x200, in UTF-8
    // F0 9F 98 80. The "short" row holds two of the three UTF-8 mark bytes, so no mark is found
    // and both bytes must come back.
    struct {
        const char* name;
        std::string bytes;
        File::Encoding stated;
        std::string expected;
    } cases[] = {
        {"empty", "", File::UTF8, ""},
        {"utf16le-a", std::string("\xFF\xFE" "A\0", 4), File::UTF8, "A"},
        {"utf8bom", "\xEF\xBB\xBF" + text, File::UTF8, text},
        {"utf8", text, File::UTF8, text},
        {"utf16le", std::string("\xFF\xFE" "A\0\xE9\0\x3D\xD8\x00\xDEz\0", 12), File::UTF8, text},
        {"utf16be", std::string("\xFE\xFF\0A\0\xE9\xD8\x3D\xDE\x00\0z", 12), File::UTF8, text},
        {"utf32le", std::string("\xFF\xFE\0\0" "A\0\0\0\xE9\0\0\0\x00\xF6\x01\0z\0\0\0", 20), File::UTF8, text},
        {"utf32be", std::string("\0\0\xFE\xFF\0\0\0A\0\0\0\xE9\0\x01\xF6\x00\0\0\0z", 20), File::UTF8, text},
        // Without a mark nothing of the text is skipped, whatever was stated.
        {"nobom-stated-bom", text, File::UTF8BOM, text},
        {"nobom-utf16le", std::string("A\0\xE9\0", 4), File::UTF16LE, "A\xC3\xA9"},
        {"nobom-utf16be", std::string("\0A\0\xE9", 4), File::UTF16BE, "A\xC3\xA9"},
        {"nobom-utf32le", std::string("A\0\0\0", 4), File::UTF32LE, "A"},
        {"short", "\xEF\xBB", File::UTF8, "\xEF\xBB"},
        {"system", "plain", File::System, "plain"},
    };
    for (const auto& c : cases) {
        auto path = tmp.write(c.name, c.bytes);
        EXPECT_EQ(S(File::ReadAllText(path.c_str(), c.stated)), c.expected) << c.name;
    }
    // No encoding is passed here, which covers the default argument.
    EXPECT_EQ(S(File::ReadAllText(tmp.write("default", text).c_str())), text);

    try {
        File::ReadAllText((tmp / "missing").c_str());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to open file. File does not exists.");
    }
    auto locked = tmp.write("locked", "x");
    chmod(locked.c_str(), 0);
    // Root may read a file of mode 0, so the refusal can be expected only of other users.
    if (geteuid() != 0) {
        EXPECT_THROW(File::ReadAllText(locked.c_str()), std::runtime_error);
        EXPECT_THROW(File::GetFileSize(locked.c_str()), std::runtime_error);
    }
    EXPECT_THROW(File::GetFileSize((tmp / "missing").c_str()), std::runtime_error);
    EXPECT_EQ(File::GetFileSize(tmp.write("seven", "1234567").c_str()), 7u);
}

TEST(File, DetectEncodingConsumesOnlyTheMark) {
    // The first four bytes are the UTF-32LE mark; a check that stopped after FF FE would answer 2
    // and UTF16LE.
    std::istringstream in(std::string("\xFF\xFE\0\0rest", 8));
    auto [skip, enc] = DetectEncoding(in, File::UTF8);
    EXPECT_EQ(skip, 4u);
    EXPECT_EQ(enc, File::UTF32LE);
    std::istringstream none("abc");
    // With no mark the stated encoding comes back unchanged and nothing is skipped.
    EXPECT_EQ(DetectEncoding(none, File::UTF16BE), std::make_pair(uint64_t(0), File::UTF16BE));
}

TEST(File, ExistsDeleteWriteAndExecutable) {
    TempDir tmp;
    U8CString path = (tmp / "f.txt").c_str();
    EXPECT_FALSE(File::Exists(path));
    EXPECT_FALSE(File::Delete(path));
    // The stream is binary, so \r\n and the two bytes of é must reach the disk as they are.
    File::WriteAllText(path, "line\r\n\xC3\xA9");
    EXPECT_EQ(readFile(path.c_str()), "line\r\n\xC3\xA9");
    EXPECT_TRUE(File::Exists(path));
    // A directory exists but is not a regular file.
    EXPECT_FALSE(File::Exists(tmp.path().c_str()));
    File::MakeFileExecutable(path);
    struct stat st;
    stat(path.c_str(), &st);
    // 0100 is the owner's execute bit, the one MakeFileExecutable adds.
    EXPECT_TRUE(st.st_mode & 0100);
    // The parent folder is missing: the write must return without throwing.
    File::WriteAllText((tmp / "no/dir/f").c_str(), "x");
    EXPECT_TRUE(File::Delete(path));
    EXPECT_FALSE(File::Exists(path));
}

TEST(Directory, CreateDeleteAndMaskedListings) {
    TempDir tmp;
    std::string root = tmp.path().string();
    EXPECT_TRUE(Directory::Create((root + "/a/b/c").c_str()));
    // The whole path exists by now, so nothing is created and the answer is false.
    EXPECT_FALSE(Directory::Create((root + "/a/b/c").c_str()));
    EXPECT_TRUE(Directory::Exists((root + "/a/b").c_str()));
    EXPECT_FALSE(Directory::Delete((root + "/missing").c_str()));
    EXPECT_FALSE(Directory::Delete((root + "/a").c_str()));  // not empty
    EXPECT_TRUE(Directory::Delete((root + "/a").c_str(), true));
    EXPECT_FALSE(Directory::Exists((root + "/a").c_str()));

    // aXsql tells an escaped dot from a bare one, and é.sql, whose first character takes two
    // bytes, tells characters from bytes.
    for (const char* name : {"one.sql", "two.sql", "three.txt", "a.sql", "aXsql", "\xC3\xA9.sql"})
        tmp.write(std::string("d/") + name, "x");
    // A directory with a matching name must stay out of the list, while the link below counts as
    // the regular file it leads to.
    std::filesystem::create_directory(tmp / "d/dir.sql");
    std::filesystem::create_symlink(tmp / "d/one.sql", tmp / "d/link.sql");
    auto list = [&](const std::string& mask) {
        std::vector<std::string> names;
        for (const auto& f : Directory::GetFiles((root + "/d/" + mask).c_str()))
            names.push_back(f.str());
        // The file system's order is not fixed. Sorting by byte puts é (C3 A9) after the ASCII
        // names.
        std::sort(names.begin(), names.end());
        return names;
    };
    std::string d = root + "/d/";
    EXPECT_EQ(list(".*\\.sql"), (std::vector<std::string>{d + "a.sql", d + "link.sql", d + "one.sql", d + "two.sql",
                                                          d + "\xC3\xA9.sql"}));
    // The bare dot matches any character, so aXsql is listed beside a.sql.
    EXPECT_EQ(list("a.sql"), (std::vector<std::string>{d + "a.sql", d + "aXsql"}));
    // One character for '.', whatever its UTF-8 length.
    EXPECT_EQ(list(".\\.sql"), (std::vector<std::string>{d + "a.sql", d + "\xC3\xA9.sql"}));
    // The leading star has nothing to repeat; the expression fails to compile and GetFiles returns
    // an empty list.
    EXPECT_TRUE(list("*.sql").empty());  // not an expression
    EXPECT_TRUE(list("").empty());
    // Without a slash the directory part is empty, and iterating over an empty path fails.
    EXPECT_TRUE(Directory::GetFiles("a.sql").empty());
    EXPECT_TRUE(Directory::GetFiles((root + "/missing/.*").c_str()).empty());
    try {
        Directory::GetFiles(root.c_str(), ".*");
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Vqe::Directory::GetFiles not implemented!");
    }
}

} // namespace
} // namespace Vqe
