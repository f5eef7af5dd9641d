/*
 * Pins down the exact text that the output path helpers produce, largely through tables of inputs
 * and expected results, and then checks the helpers that consult the running process and the file
 * system. The second test changes the working directory of the whole process, so it has to restore
 * it for whatever runs afterwards.
 */
#include "output/OutputPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace Vqe {
namespace {

std::string S(const U8CString& s) { return s.str(); }

TEST(OutputPaths, NamingRules) {
    struct {
        const char *in, *out;
    } prepared[] = {
        {"out", "out/"},
        {"out/", "out/"},
        {"out///", "out/"},
        {"/", "/"},
        {"//", "/"},
        {"", ""},
        // Every other byte is part of the folder's name, at either end too.
        {"a\\b", "a\\b/"},
        {"a\\", "a\\/"},
        {"\\", "\\/"},
        {"  out ", "  out /"},
        {"/tmp/it's \"$x\" `y` \\z", "/tmp/it's \"$x\" `y` \\z/"},
        {"a//b/", "a//b/"},
        {"./out", "./out/"},
    };
    for (const auto& p : prepared)
        EXPECT_EQ(S(PrepareDir(p.in)), p.out) << p.in;

    // Each pair goes through all four joining helpers. Only "a" with "/b" separates them:
    // CreatePath appends regardless and gives "a//b", while the others let an absolute second part
    // win.
    struct {
        const char *a, *b, *created, *combined, *full;
    } joins[] = {
        {"out", "x.sql", "out/x.sql", "out/x.sql", "out/x.sql"},
        {"", "x.sql", "x.sql", "x.sql", "x.sql"},
        {"out", "", "out/", "out/", "out/"},
        {"a", "/b", "a//b", "/b", "/b"},
        {"/base", "x/../y", "/base/x/../y", "/base/x/../y", "/base/x/../y"},
    };
    for (const auto& j : joins) {
        EXPECT_EQ(S(CreatePath(j.a, j.b)), j.created) << j.a << "|" << j.b;
        EXPECT_EQ(S(PathCombine(j.a, j.b)), j.combined) << j.a << "|" << j.b;
        EXPECT_EQ(S(GetFullPathNameEx(j.a, j.b)), j.full) << j.a << "|" << j.b;
        U8CString appended = j.a;
        EXPECT_TRUE(PathAppendEx(appended, j.b));
        EXPECT_EQ(S(appended), j.combined);
    }

    // Only the last extension is removed, and a name whose sole dot comes first counts as having
    // none.
    EXPECT_EQ(S(PathRemoveExtension("dir/name.tar.gz")), "dir/name.tar");
    EXPECT_EQ(S(PathRemoveExtension("dir/.profile")), "dir/.profile");
    EXPECT_EQ(S(PathGetDirectory("a/b/c.txt")), "a/b");
    EXPECT_EQ(S(PathGetFileName("a/b/")), "");
    EXPECT_EQ(S(PathGetFileName("/")), "");
    EXPECT_EQ(S(PathGetFileName("a/b")), "b");

    // The brackets make empty pieces visible, which a plain join would hide.
    auto pieces = [](const char* p) {
        std::string joined;
        for (const auto& piece : SplitPath(VQEstring(p)))
            joined += std::string("[") + piece.c_str() + "]";
        return joined;
    };
    EXPECT_EQ(pieces("a/b"), "[a][b]");
    EXPECT_EQ(pieces("/a/b/"), "[][a][b][]");
    EXPECT_EQ(pieces(""), "[]");
    OutputDebugStringEx("ignored");
}

TEST(OutputPaths, DirectoriesOfTheRun) {
    morvane::testing::TempDir tmp;
    std::string cwd = std::filesystem::current_path();
    // This call must come before the directory change: it makes sure the cache is filled, and the
    // later call has to return that same value.
    U8CString first = GetModuleDirectory();
    std::filesystem::current_path(tmp.path());
    EXPECT_EQ(S(GetModuleDirectory()), S(first));
    std::filesystem::current_path(cwd);

    EXPECT_EQ(S(GetProgrammDirectory()), std::filesystem::canonical("/proc/self/exe").parent_path().string());

    EXPECT_EQ(S(FindFirstFileName(tmp.path().c_str())), "");
    EXPECT_EQ(S(FindFirstFileName((tmp / "missing").c_str())), "");
    // With a single entry the result does not depend on file-system order.
    tmp.write("only", "x");
    EXPECT_EQ(S(FindFirstFileName(tmp.path().c_str())), "only");
}

} // namespace
} // namespace Vqe
