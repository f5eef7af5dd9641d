/*
 * Checks the path functions on tables of inputs and on a temporary folder with a symbolic link.
 * The first test works on text alone; the second compares full paths with what std::filesystem
 * reports for the folder, the working directory and the executable.
 */
#include "files/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace Vqe {
namespace {

std::string S(const U8CString& s) { return s.c_str(); }

TEST(Path, CombineAndTakeApart) {
    struct {
        const char *a, *b, *combined;
    } joins[] = {{"", "b", "b"}, {"a", "", "a"}, {"a", "/b", "/b"}, {"a/", "b", "a/b"}, {"a", "b", "a/b"}};
    for (const auto& j : joins)
        EXPECT_EQ(S(Path::Combine(j.a, j.b)), j.combined) << j.a << " + " << j.b;
    EXPECT_EQ(S(Path::Combine("a", "b", "c")), "a/b/c");
    EXPECT_EQ(S(Path::Combine("a", "", "c")), "a/c");

    // Only the last dot counts, so archive.tar.gz keeps archive.tar as its stem, and a name
    // without an extension is its own stem. The UTF-8 literal is split because the e after \x9F
    // would be read as one more hexadecimal digit.
    struct {
        const char *path, *dir, *name, *stem, *ext, *extNoDot;
    } parts[] = {
        {"dir/archive.tar.gz", "dir", "archive.tar.gz", "archive.tar", ".gz", "gz"},
        {"a/b/c.txt", "a/b", "c.txt", "c", ".txt", "txt"},
        {"c.txt", "", "c.txt", "c", ".txt", "txt"},
        {"/c.txt", "/", "c.txt", "c", ".txt", "txt"},
        {"a/b/", "a/b", "", "", "", ""},
        {".profile", "", ".profile", ".profile", "", ""},
        {"x/..", "x", "..", "..", "", ""},
        {"Stra\xC3\x9F" "e.sql", "", "Stra\xC3\x9F" "e.sql", "Stra\xC3\x9F" "e", ".sql", "sql"},
    };
    for (const auto& p : parts) {
        EXPECT_EQ(S(Path::GetDirectory(p.path)), p.dir) << p.path;
        EXPECT_EQ(S(Path::GetFileName(p.path)), p.name) << p.path;
        EXPECT_EQ(S(Path::GetFileName(p.path, true)), p.stem) << p.path;
        EXPECT_EQ(S(Path::GetExtension(p.path)), p.ext) << p.path;
        EXPECT_EQ(S(Path::GetExtension(p.path, true)), p.extNoDot) << p.path;
    }
    EXPECT_TRUE(Path::IsAbsolute("/x"));
    EXPECT_TRUE(Path::IsRelative("x"));
    EXPECT_TRUE(Path::IsRelative(""));
}

TEST(Path, FullPaths) {
    morvane::testing::TempDir tmp;
    // The temporary folder may itself lie behind a link, and GetFullPath resolves links, so the
    // expected prefix has to be canonical too.
    std::string base = std::filesystem::canonical(tmp.path()).string();
    std::filesystem::create_directory(tmp / "real");
    std::filesystem::create_symlink(tmp / "real", tmp / "link");
    EXPECT_EQ(S(Path::GetFullPath("x/../y", base.c_str())), base + "/y");
    // This root is meant not to exist, so the dots are taken out without any link to resolve.
    EXPECT_EQ(S(Path::GetFullPath("/nonexistent-root/./b/../c")), "/nonexistent-root/c");
    // The existing part is resolved, links included.
    EXPECT_EQ(S(Path::GetFullPath("link/new/./f", base.c_str())), base + "/real/new/f");
    EXPECT_EQ(S(Path::GetFullPath("f")), std::filesystem::current_path().string() + "/f");
    EXPECT_EQ(S(Path::GetCurrentPath()), std::filesystem::current_path().string());
    EXPECT_EQ(S(Path::GetExePath()), std::filesystem::canonical("/proc/self/exe").string());
}

} // namespace
} // namespace Vqe
