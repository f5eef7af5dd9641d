/*
 * Checks that both keepers give back stored chunks in order and tell NULL, empty and nothing
 * stored apart. A test hands the keeper its own buffer: AddData takes the bytes from it and
 * GetData overwrites it, so each fill must come before its AddData. The file-backed keeper needs
 * Reset between writing and reading. The last test covers the free functions for temporary names
 * and number text.
 */
#include "keepers/DataSaver.h"

#include "runtime/errors/MorvaneError.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(DataSaverMemory, NullMarkerStaysAtTheFront)
{
    std::vector<char> buffer(64, 'x');
    DataSaverMemory keeper(buffer.data(), buffer.size());
    keeper.AddData(10);
    keeper.AddData(-1);
    // These 5 bytes are queued behind the marker and never come out, since GetData doesn't pop a
    // negative length.
    keeper.AddData(5);
    long size = 0;
    EXPECT_TRUE(keeper.GetData(size));
    EXPECT_EQ(10, size);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(keeper.GetData(size));
        EXPECT_EQ(-1, size);
    }
    EXPECT_TRUE(keeper.IsNullData());
}

TEST(DataSaverMemory, EmptyChunkIsNotNull)
{
    std::vector<char> buffer(8, 0);
    DataSaverMemory keeper(buffer.data(), buffer.size());
    keeper.AddData(0);
    EXPECT_FALSE(keeper.IsNullData());
    long size = -5;
    EXPECT_FALSE(keeper.GetData(size));
    EXPECT_EQ(0, size);
}

TEST(DataSaver, MovesToAPrivateFileAndRemovesIt)
{
    // A full kChunk is needed here because GetData clears and fills up to 65500 bytes at once.
    std::vector<char> buffer(DataSaver::kChunk);
    std::filesystem::path file;
    {
        DataSaver keeper(buffer.data());
        std::fill(buffer.begin(), buffer.begin() + 100, 'a');
        EXPECT_EQ(100, keeper.AddData(100));
        EXPECT_TRUE(keeper.DataInMemoryP());
        EXPECT_FALSE(keeper.DataInFile());
        std::fill(buffer.begin(), buffer.begin() + 65000, 'b');
        // 65000 is below kChunk, yet it goes to the file: memory takes only the first chunk, whose
        // 100 bytes are written out ahead of these.
        EXPECT_EQ(65000, keeper.AddData(65000));
        EXPECT_TRUE(keeper.DataInFile());
        std::fill(buffer.begin(), buffer.begin() + 500, 'c');
        keeper.AddData(500);
        file = keeper.FilePath().str();
        struct stat st{};
        ASSERT_EQ(0, ::stat(file.c_str(), &st));
        EXPECT_EQ(0600u, st.st_mode & 0777u);
        EXPECT_EQ(65600, std::filesystem::file_size(file) + 0 * keeper.Reset());

        // Two passes read the same bytes.
        for (int pass = 0; pass < 2; ++pass) {
            // Rewinds the stream, which stands at its end after writing or a full pass, and
            // restores the remaining length.
            keeper.Reset();
            long size = 0;
            EXPECT_TRUE(keeper.GetData(size));
            EXPECT_EQ(65500, size);
            EXPECT_EQ('a', buffer[99]);
            EXPECT_EQ('b', buffer[100]);
            // 100 'a' and 65000 'b' end at index 65099, so 400 'c' fill this read and the other
            // 100 form the next.
            EXPECT_EQ('c', buffer[65499]);
            EXPECT_FALSE(keeper.GetData(size));
            EXPECT_EQ(100, size);
            EXPECT_EQ('c', buffer[0]);
            EXPECT_EQ('c', buffer[99]);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(DataSaver, NullAndNothing)
{
    std::vector<char> buffer(16);
    DataSaver nothing(buffer.data());
    // With nothing stored GetData leaves size alone, so the 7 must survive.
    long size = 7;
    EXPECT_FALSE(nothing.GetData(size));
    EXPECT_EQ(7, size);
    EXPECT_FALSE(nothing.HaveDataP());
    DataSaver null(buffer.data());
    null.AddData(-1);
    EXPECT_TRUE(null.HaveDataP());
    EXPECT_TRUE(null.IsNullData());
    EXPECT_FALSE(null.GetData(size));
    EXPECT_EQ(-1, size);
}

// A value too long for memory that finds no place for its file fails its
// row with an error that says so (it used to throw a bare -1, and the
// table's log line could not say why the table failed); what it kept in
// memory so far is no file to clean up.
TEST(DataSaver, NoPlaceForTheFileIsAnErrorThatNamesTheStep)
{
    const std::filesystem::path notAFolder =
        std::filesystem::temp_directory_path() / ("morvane-not-a-folder-" + std::to_string(::getpid()));
    std::ofstream(notAFolder) << "x";
    const char* before = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer getenv returned; nullopt keeps an unset
    // variable distinct from an empty one.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("TMPDIR", notAFolder.c_str(), 1);

    std::vector<char> buffer(DataSaver::kChunk, 'v');
    std::optional<Vqe::MorvaneError> caught;
    {
        DataSaver keeper(buffer.data());
        EXPECT_EQ(100, keeper.AddData(100));
        try {
            keeper.AddData(65000);
        } catch (const Vqe::MorvaneError& error) {
            caught = error;
        }
        EXPECT_FALSE(keeper.DataInFile());
    }
    // Restored before the assertions: a failing ASSERT_TRUE leaves the test at once, and later
    // tests use the temporary folder too.
    if (kept)
        ::setenv("TMPDIR", kept->c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    std::filesystem::remove(notAFolder);

    ASSERT_TRUE(caught);
    EXPECT_EQ("a long value", caught->object());
    EXPECT_EQ("making its temporary file", caught->operation());
    EXPECT_FALSE(caught->message().empty());
    EXPECT_EQ(0u, std::string(caught->what()).find("a long value: making its temporary file failed: "))
        << caught->what();
}

TEST(DataSaver, TemporaryNamesAndPrintDouble)
{
    const Vqe::U8CString a = CreateTemporaryDirectory(1000);
    EXPECT_FALSE(std::filesystem::exists(a.str()));
    EXPECT_EQ(std::filesystem::temp_directory_path(), std::filesystem::path(a.str()).parent_path());
    // "%f" rounds to six decimals, so 0.0000004 becomes "0.000000" and then "0"; 100 keeps its
    // zeros because stripping stops at the point.
    const std::pair<double, const char*> cases[] = {{1.5, "1.5"}, {2.0, "2"}, {0.0, "0"}, {0.0000004, "0"},
                                                    {-0.5, "-0.5"}, {100, "100"}, {-180, "-180"}, {0.005, "0.005"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(text, PrintDouble(value).str()) << value;
}

} // namespace
