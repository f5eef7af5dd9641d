// The Windows command interpreter of the tests: each interpreter has a prefix
// of its own, and everything wine makes for it (the prefix, the server's
// socket folder, which wine puts below TMPDIR) goes when it goes.
#include "support/TempDir.h"
#include "support/WineCmd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::TempDir;
using morvane::testing::WineCmd;

namespace {

// TMPDIR pointed at a folder of the test's own for as long as it lives.
class TemporaryFolderSwitch {
public:
    explicit TemporaryFolderSwitch(const fs::path& folder)
    {
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSwitch()
    {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> old_;
};

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

TEST(WineInterpreter, EachHasAPrefixOfItsOwnAndLeavesNothingBehind)
{
    const TempDir scratch;
    {
        const TemporaryFolderSwitch switched(scratch.path());
        const TempDir work;
        WineCmd first({"psql.exe"});
        WineCmd second({"psql.exe"});
        std::ofstream(work / "mark.bat", std::ios::binary)
            << "@echo off\r\necho %1> C:\\users\\mark.txt\r\npsql.exe -f \"%~2\"\r\n";
        const auto a = first.Run(work / "mark.bat", {"first", "a b.sql"});
        const auto b = second.Run(work / "mark.bat", {"second", "c.sql"});
        ASSERT_EQ(a.exitCode, 0) << a.output;
        ASSERT_EQ(b.exitCode, 0) << b.output;
        ASSERT_EQ(a.calls.size(), 1u);
        EXPECT_EQ(a.calls[0].program, "psql.exe");
        EXPECT_EQ(a.calls[0].args, (std::vector<std::string>{"-f", "a b.sql"}));
        ASSERT_EQ(b.calls.size(), 1u);
        // What one interpreter writes into its drive C: the other never sees.
        const auto read = first.Run(work / "mark.bat", {"again", "d.sql"});
        EXPECT_EQ(read.exitCode, 0) << read.output;
        std::ofstream(work / "show.bat", std::ios::binary) << "@echo off\r\ntype C:\\users\\mark.txt\r\n";
        EXPECT_EQ(second.Run(work / "show.bat", {}).output, "second\n");
        EXPECT_EQ(first.Run(work / "show.bat", {}).output, "again\n");
    }
    EXPECT_EQ(Entries(scratch.path()), std::vector<std::string>{});
}
