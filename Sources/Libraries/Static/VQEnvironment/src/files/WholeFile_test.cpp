#include "files/WholeFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "support/TempDir.h"

namespace Vqe {
namespace {

namespace fs = std::filesystem;
using morvane::testing::TempDir;
using morvane::testing::readFile;

mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(0, ::lstat(path.c_str(), &st)) << path;
    return st.st_mode & 07777;
}

std::size_t EntriesIn(const fs::path& folder)
{
    std::size_t n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

// Sets a umask for the scope of a test and puts the old one back.
struct Umask {
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

TEST(WholeFile, WritesEveryByteWithTheGivenModeWhateverTheUmask)
{
    TempDir tmp;
    const Umask strict(077);
    const std::string bytes = std::string("a\0b\r\n", 5) + std::string(200000, 'x');
    const struct {
        const char* name;
        mode_t mode;
    } cases[] = {{"script.sh", 0700}, {"secret.cmd", 0600}, {"load.ctl", 0644}, {"empty", 0644}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = tmp.path() / c.name;
        const std::string content = std::string(c.name) == "empty" ? std::string() : bytes;
        std::string error = "untouched";
        ASSERT_TRUE(WriteWholeFile(path.string(), content, c.mode, &error));
        EXPECT_EQ("untouched", error);
        EXPECT_EQ(content, readFile(path));
        EXPECT_EQ(c.mode, ModeOf(path));
    }
    // Nothing but the files themselves: no temporary file stays behind.
    EXPECT_EQ(4u, EntriesIn(tmp.path()));
}

TEST(WholeFile, ReplacesAnOldFileAndALinkWithoutWritingThroughIt)
{
    TempDir tmp;
    const fs::path path = tmp.path() / "run.sh";
    {
        std::ofstream(path) << "a longer old text than the new one";
    }
    ASSERT_TRUE(WriteWholeFile(path.string(), "new", 0700));
    EXPECT_EQ("new", readFile(path));

    const fs::path elsewhere = tmp.path() / "elsewhere.txt";
    {
        std::ofstream(elsewhere) << "keep";
    }
    const fs::path planted = tmp.path() / "planted.sh";
    fs::create_symlink(elsewhere, planted);
    ASSERT_TRUE(WriteWholeFile(planted.string(), "script", 0700));
    EXPECT_FALSE(fs::is_symlink(planted));
    EXPECT_EQ("script", readFile(planted));
    EXPECT_EQ("keep", readFile(elsewhere));
}

TEST(WholeFile, AFailureKeepsTheErrorNamesPathAndStepAndLeavesNothing)
{
    TempDir tmp;
    const fs::path folderInTheWay = tmp.path() / "taken";
    fs::create_directories(folderInTheWay / "inside");
    const struct {
        const char* label;
        fs::path path;
        int errnoValue;
        const char* step;
    } cases[] = {
        {"missing folder", tmp.path() / "no such folder" / "t.sh", ENOENT, "creating a temporary file beside it"},
        {"a folder holds the name", folderInTheWay, EISDIR, "putting it in place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t before = EntriesIn(tmp.path());
        std::string error;
        errno = 0;
        EXPECT_FALSE(WriteWholeFile(c.path.string(), "text", 0600, &error));
        EXPECT_EQ(c.errnoValue, errno);
        EXPECT_EQ(c.path.string() + ": " + c.step + " failed: " + std::strerror(c.errnoValue), error);
        EXPECT_EQ(before, EntriesIn(tmp.path()));
    }
    EXPECT_TRUE(fs::is_directory(folderInTheWay / "inside"));
}

TEST(WholeFile, APathFromASourceCannotSplitTheErrorLine)
{
    TempDir tmp;
    const std::string path = (tmp.path() / "gone\nERROR forged" / "t.sql").string();
    std::string error;
    EXPECT_FALSE(WriteWholeFile(path, "x", 0644, &error));
    EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    EXPECT_NE(std::string::npos, error.find("gone\\nERROR forged")) << error;
}

TEST(WholeFile, CreationModeAppliesTheUmask)
{
    const Umask mask(027);
    EXPECT_EQ(static_cast<mode_t>(0640), CreationMode(0666));
    EXPECT_EQ(static_cast<mode_t>(0750), CreationMode(0777));
    // The umask itself is left as it was.
    EXPECT_EQ(static_cast<mode_t>(027), ::umask(027));
}

// Under a umask that lets everyone write, what the run makes is still not
// writable by the group or others: a file made by mode, one a stream is to open (also
// one that was there with the others' write bit), and folders.
TEST(WholeFile, NothingMadeIsWritableByOthersUnderUmask000)
{
    TempDir tmp;
    const Umask mask(0);
    auto modeOf = [](const std::filesystem::path& path) {
        struct stat status {};
        ::lstat(path.c_str(), &status);
        return static_cast<mode_t>(status.st_mode & 07777);
    };
    EXPECT_EQ(static_cast<mode_t>(0644), CreationMode(0666));
    const std::filesystem::path fresh = tmp.path() / "fresh.txt";
    ASSERT_TRUE(PrepareOutputFile(fresh.string()));
    EXPECT_EQ(static_cast<mode_t>(0644), modeOf(fresh));
    const std::filesystem::path old = tmp.path() / "old.txt";
    std::ofstream(old) << "kept";
    ::chmod(old.c_str(), 0666);
    ASSERT_TRUE(PrepareOutputFile(old.string()));
    EXPECT_EQ(static_cast<mode_t>(0644), modeOf(old));
    std::ifstream in(old);
    std::string text;
    in >> text;
    EXPECT_EQ("kept", text);
    // A link is not followed but replaced: the file it names keeps its
    // mode, and the link's place holds a file of the run's own.
    std::filesystem::create_symlink(old, tmp.path() / "link.txt");
    ::chmod(old.c_str(), 0666);
    EXPECT_TRUE(PrepareOutputFile((tmp.path() / "link.txt").string()));
    EXPECT_EQ(static_cast<mode_t>(0666), modeOf(old));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(tmp.path() / "link.txt")));

    const std::filesystem::path folders = tmp.path() / "a" / "b";
    ASSERT_TRUE(MakeOutputFolders(folders.string()));
    EXPECT_EQ(static_cast<mode_t>(0755), modeOf(tmp.path() / "a"));
    EXPECT_EQ(static_cast<mode_t>(0755), modeOf(folders));
    EXPECT_TRUE(MakeOutputFolders(folders.string()));
    // A program that keeps others from writing makes its files so through
    // any call, also one that gives no mode of its own.
    KeepOthersFromWriting();
    EXPECT_EQ(static_cast<mode_t>(022), ::umask(0));
    EXPECT_EQ(static_cast<mode_t>(0), ::umask(0));
    EXPECT_FALSE(MakeOutputFolders((old / "sub").string()));
}

// A file a stream is to open without truncating it: made or emptied, never
// writable by the group or others, and a link is not followed.
TEST(WholeFile, AFileToOpenWithoutTruncatingIsMadeEmpty)
{
    TempDir tmp;
    const Umask mask(0);
    const std::filesystem::path fresh = tmp.path() / "fresh.txt";
    ASSERT_TRUE(PrepareEmptyOutputFile(fresh.string()));
    EXPECT_EQ(0u, std::filesystem::file_size(fresh));
    const std::filesystem::path old = tmp.path() / "old.txt";
    std::ofstream(old) << "old bytes";
    ::chmod(old.c_str(), 0666);
    ASSERT_TRUE(PrepareEmptyOutputFile(old.string()));
    EXPECT_EQ(0u, std::filesystem::file_size(old));
    struct stat status {};
    ::lstat(old.c_str(), &status);
    EXPECT_EQ(static_cast<mode_t>(0644), static_cast<mode_t>(status.st_mode & 07777));
    std::ofstream(old) << "kept";
    std::filesystem::create_symlink(old, tmp.path() / "link.txt");
    EXPECT_TRUE(PrepareEmptyOutputFile((tmp.path() / "link.txt").string()));
    EXPECT_EQ(4u, std::filesystem::file_size(old));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(tmp.path() / "link.txt")));
}

// A log or trace opened by name: a link in its place is replaced, a FIFO is
// refused without blocking, a device is written as it is.
TEST(WholeFile, AStreamOpensTheRunsOwnFileWhateverStandsInItsPlace)
{
    TempDir tmp;
    const std::filesystem::path victim = tmp.path() / "victim.txt";
    std::ofstream(victim) << "kept";
    const std::filesystem::path log = tmp.path() / "run.log";
    std::filesystem::create_symlink(victim, log);
    {
        std::ofstream stream;
        ASSERT_TRUE(OpenOutputStream(stream, log.string(), std::ios::out | std::ios::trunc));
        stream << "log text";
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(log)));
    EXPECT_EQ(8u, std::filesystem::file_size(log));
    EXPECT_EQ(4u, std::filesystem::file_size(victim));

    const std::filesystem::path fifo = tmp.path() / "fifo.log";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream blocked;
    EXPECT_FALSE(OpenOutputStream(blocked, fifo.string(), std::ios::out | std::ios::trunc));
    std::ofstream null;
    EXPECT_TRUE(OpenOutputStream(null, "/dev/null", std::ios::out | std::ios::trunc));
}

} // namespace
} // namespace Vqe
