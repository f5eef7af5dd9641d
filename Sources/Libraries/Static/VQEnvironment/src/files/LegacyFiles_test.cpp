/*
 * Tests the older file helpers in a temporary folder, and the script line counts of
 * files/ScriptSize.h on strings. Some cases depend on the current directory, which belongs to the
 * whole process, so each change of it is undone before the test goes on.
 */
#include "files/LegacyFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "files/ScriptSize.h"
#include "support/TempDir.h"

namespace Vqe {
namespace {

using morvane::testing::TempDir;

TEST(LegacyFiles, DirectoriesAndPaths) {
    TempDir tmp;
    std::string root = tmp.path().string();
    EXPECT_EQ(VQMakeFullDir((root + "/a/b/c").c_str()), 1);
    struct stat st;
    ASSERT_EQ(stat((root + "/a/b/c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(VQMakeFullDir((root + "/a/b/c").c_str()), 1);
    EXPECT_FALSE(VQMakeDir((root + "/a").c_str()));
    EXPECT_TRUE(VQMakeDir((root + "/d").c_str()));
    // Root can write to a directory of mode 0500, so the failure can be provoked only as another
    // user.
    if (geteuid() != 0) {
        chmod((root + "/d").c_str(), 0500);
        std::string cwd = std::filesystem::current_path();
        std::filesystem::current_path(root + "/d");
        // A relative name without a separator is the case that gives 0: mkdir fails and there is
        // no parent to make. Hence the move into the locked directory.
        EXPECT_EQ(VQMakeFullDir("name"), 0);
        std::filesystem::current_path(cwd);
        // Writable again, as it was before the case.
        chmod((root + "/d").c_str(), 0700);
    }

    EXPECT_STREQ(VQMakePath("dir/", "f").c_str(), "dir/f");
    EXPECT_STREQ(VQMakePath("dir", "f").c_str(), "dir/f");
    EXPECT_STREQ(VQMakePath("", "f").c_str(), "f");
    EXPECT_STREQ(VQMakePath(nullptr, "f").c_str(), "f");

    tmp.write("file", "x");
    EXPECT_TRUE(VQFileExists((root + "/file").c_str()));
    EXPECT_FALSE(VQFileExists(root.c_str()));
    EXPECT_FALSE(VQFileExists((root + "/none").c_str()));

    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path("/");
    // The root's only slash is also its trailing one, so nothing is left.
    EXPECT_STREQ(VQGetCurrentDir().c_str(), "");
    std::filesystem::current_path(root);
    EXPECT_STREQ(VQGetCurrentDir().c_str(), std::filesystem::current_path().c_str());
    std::filesystem::current_path(cwd);
    EXPECT_FALSE(VQGetUserProfileDir().IsEmpty());
}

TEST(LegacyFiles, TemporaryNamesDiffer) {
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        std::string name = VQGetTmpFileName().c_str();
        EXPECT_EQ(name.rfind("vq_tmp", 0), 0u);
        // The search starts at 6, just after "vq_tmp"; the rest must be lower-case hexadecimal.
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 6), std::string::npos) << name;
        names.insert(name);
    }
    // The set drops duplicates, so 50 entries mean that no name came twice.
    EXPECT_EQ(names.size(), 50u);
}

TEST(ScriptSize, MeasuredAndCodeLines) {
    // The first number counts started units of 32 characters over the whole script, the second the
    // lines that are not blank. Two lines of 33 give 66 characters and so 3 units; rounding each
    // line up by itself would give 4. Line breaks alone count for neither.
    struct {
        std::string script;
        uint64_t measured, code;
    } cases[] = {
        {"", 0, 0},
        {"a\n\n  \n\tb\r\n", 1, 2},
        {std::string(33, 'x'), 2, 1},
        {std::string(32, 'x'), 1, 1},
        {std::string(33, 'x') + "\n" + std::string(33, 'y'), 3, 2},
        {"\n\n\n", 0, 0},
        {"  select\t1\r\n from dual ;", 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetScriptQuantityLines(c.script.c_str()), std::make_pair(c.measured, c.code)) << c.script;
}

} // namespace
} // namespace Vqe
