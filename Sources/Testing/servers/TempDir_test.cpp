// A test's temporary folder goes with the object; the folder of a test
// process that was killed before it could remove it goes at the next test
// process's first folder, and a living process's folder stays.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using morvane::testing::TempDir;

TEST(TemporaryFolders, AKilledProcessesFolderIsRemovedAndALivingOnesStays)
{
    fs::path kept;
    {
        const TempDir mine;
        kept = mine.path();
        EXPECT_NE(kept.filename().string().find("-" + std::to_string(::getpid()) + "-"), std::string::npos);

        // A child that makes a folder and ends without its destructors, as
        // a killed test does; it says the folder's name through a pipe.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto* left = new TempDir;
            const std::string name = left->path().string();
            (void)!::write(fds[1], name.data(), name.size());
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string name;
        char buffer[512];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            name.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        // Until it is reaped the child still counts as living, so that no
        // other test process's sweep (ctest runs several at once) takes the
        // folder before it is looked at; once reaped, any sweep may.
        ASSERT_FALSE(name.empty());
        ASSERT_TRUE(fs::is_directory(name));
        EXPECT_NE(fs::path(name).filename().string().find("-" + std::to_string(child) + "-"), std::string::npos);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        morvane::testing::removeFoldersOfDeadProcesses("morvane-test-");
        EXPECT_FALSE(fs::exists(name));
        EXPECT_TRUE(fs::is_directory(kept));
    }
    EXPECT_FALSE(fs::exists(kept));
}
