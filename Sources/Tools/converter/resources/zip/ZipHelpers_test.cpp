#include "resources/testing/ResourceTesting.h"
#include "resources/zip/ZipHelpers.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <sys/stat.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace morvane::resources::testing;
namespace fs = std::filesystem;

std::string Message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

// An archive with the given entries, written with minizip directly so that
// a test can give it names our own zip would never write.
std::string Archive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                    unsigned long linkEntry = ~0ul)
{
    zipFile file = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(file, nullptr);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        zip_fileinfo info{};
        if (i == linkEntry)
            info.external_fa = static_cast<uLong>(S_IFLNK | 0777) << 16;
        // Made by Unix (3), so that the mode bits count.
        EXPECT_EQ(zipOpenNewFileInZip4_64(file, entries[i].first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                          Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0),
                  ZIP_OK);
        zipWriteInFileInZip(file, entries[i].second.data(), static_cast<unsigned>(entries[i].second.size()));
        zipCloseFileInZip(file);
    }
    zipClose(file, nullptr);
    return ReadFile(path);
}

void Unzip(const std::string& bytes, const fs::path& folder)
{
    unzip(bytes.data(), static_cast<int>(bytes.size()), folder.string());
}

TEST(Zip, FolderRoundTripWithSubfoldersAndReplacement)
{
    ScratchDir scratch("zip");
    const fs::path source = scratch.path() / "source";
    WriteFile(source / "top.txt", "top\n");
    WriteFile(source / "a" / "b" / "deep.bin", std::string("\0\1\2binary", 9));
    const fs::path archive = scratch.path() / "out.zip";
    zip(source.string(), archive.string());

    // Names are relative to the folder itself; the real unzip agrees.
    const Command list = RunCommand("unzip -Z1 '" + archive.string() + "'");
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_EQ(list.output, "a/\na/b/\na/b/deep.bin\ntop.txt\n");
    EXPECT_EQ(RunCommand("unzip -tq '" + archive.string() + "'").status, 0);

    const fs::path target = scratch.path() / "target";
    fs::create_directories(target);
    const std::string bytes = ReadFile(archive);
    Unzip(bytes, target);
    EXPECT_EQ(Tree(target), Tree(source));
    // Twice into the same folder: every file replaced, the same tree.
    WriteFile(target / "top.txt", "changed");
    Unzip(bytes, target);
    EXPECT_EQ(Tree(target), Tree(source));
}

TEST(Zip, PackingIntoAnExistingArchiveAppends)
{
    ScratchDir scratch("zip");
    WriteFile(scratch.path() / "one" / "first.txt", "1");
    WriteFile(scratch.path() / "two" / "second.txt", "2");
    const fs::path archive = scratch.path() / "both.zip";
    zip((scratch.path() / "one").string(), archive.string());
    zip((scratch.path() / "two").string(), archive.string());
    const Command list = RunCommand("unzip -Z1 '" + archive.string() + "'");
    EXPECT_EQ(list.output, "first.txt\nsecond.txt\n");
}

TEST(Zip, FailuresGiveTheirTexts)
{
    ScratchDir scratch("zip");
    const fs::path target = scratch.path() / "target";
    fs::create_directories(target);
    const std::string notZip = "this is not a zip archive at all";
    EXPECT_EQ(Message([&] { Unzip(notZip, target); }), "Unable to open zip buffer.");
    EXPECT_EQ(Message([&] { unzip(nullptr, 0, target.string()); }), "Unable to open zip buffer.");
    EXPECT_TRUE(fs::is_empty(target));

    EXPECT_EQ(Message([&] { zip((scratch.path() / "missing").string(), (scratch.path() / "x.zip").string()); }),
              "Unable to add path to archive");
    WriteFile(scratch.path() / "in" / "f.txt", "f");
    EXPECT_EQ(Message([&] { zip((scratch.path() / "in").string(), (scratch.path() / "no" / "x.zip").string()); }),
              "Unable to open zip file for writing");

    // A corrupted member fails its check and says so.
    std::string bytes = Archive(scratch.path() / "ok.zip", {{"f.txt", std::string(2000, 'x')}});
    bytes[bytes.find("f.txt") + 5 + 10] ^= 0x55;
    EXPECT_EQ(Message([&] { Unzip(bytes, target); }), "Unable to unzip archive.");
}

TEST(Zip, EntriesLeavingTheFolderAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        unsigned long link;
    } cases[] = {
        {"a parent part", {{"fine.txt", "ok"}, {"../x", "escaped"}}, ~0ul},
        {"a parent part deeper", {{"fine.txt", "ok"}, {"a/../../x", "escaped"}}, ~0ul},
        {"a backslash parent part", {{"fine.txt", "ok"}, {"a\\..\\..\\x", "escaped"}}, ~0ul},
        {"an absolute path", {{"fine.txt", "ok"}, {"/tmp/x", "escaped"}}, ~0ul},
        {"a drive letter", {{"fine.txt", "ok"}, {"C:x", "escaped"}}, ~0ul},
        {"a symbolic link", {{"fine.txt", "ok"}, {"link", "/etc"}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch("zip");
        const fs::path target = scratch.path() / "deep" / "target";
        fs::create_directories(target);
        const std::string bytes = Archive(scratch.path() / "evil.zip", c.entries, c.link);
        EXPECT_EQ(Message([&] { Unzip(bytes, target); }), "Unable to unzip archive.");
        EXPECT_TRUE(fs::is_empty(target));
        EXPECT_FALSE(fs::exists(scratch.path() / "deep" / "x"));
        EXPECT_FALSE(fs::exists(scratch.path() / "x"));
    }
}

TEST(Zip, OverwriteCallbacksFollowTheExistingFileFlag)
{
    mz_zip_settings on;
    mz_zip_settings off;
    off.overwrite = 0;
    EXPECT_EQ(mz_zip_handle::mz_extract_overwrite_cb(nullptr, &on, nullptr, "p"), MZ_OK);
    EXPECT_EQ(mz_zip_handle::mz_extract_overwrite_cb(nullptr, &off, nullptr, "p"), MZ_EXIST_ERROR);
    EXPECT_EQ(mz_zip_handle::mz_new_overwrite_cb(nullptr, &on, "p"), MZ_EXIST_ERROR);
    EXPECT_EQ(mz_zip_handle::mz_new_overwrite_cb(nullptr, &off, "p"), MZ_OK);
}

} // namespace
