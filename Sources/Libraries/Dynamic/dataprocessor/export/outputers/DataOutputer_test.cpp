// The file and memory outputers agree byte for byte, in size and in what
// GetLastRow hands back, over a table of writes; writes that cannot land
// are failures, not quiet losses.
#include "outputers/DataOutputer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Step {
    std::string write;     // bytes written, then
    long long takeFrom;    // -1: nothing; else GetLastRow(size, takeFrom)
    std::string expected;  // the bytes GetLastRow gives back
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string content;  // what the sink holds at the end
};

const std::vector<Case> kCases = {
    {"plain", {{"abcdefghij", -1, ""}}, "abcdefghij"},
    {"last row", {{"abcdefghij", 4, "efghij"}}, "abcd"},
    {"append after a taken row", {{"abcdefghij", 4, "efghij"}, {"XYZ", -1, ""}}, "abcdXYZ"},
    {"take everything", {{"abc", 0, "abc"}, {"d", -1, ""}}, "d"},
    {"take nothing", {{"abc", 3, ""}}, "abc"},
    {"binary bytes", {{std::string("a\0b\r\n\xff", 6), 2, std::string("b\r\n\xff", 4)}}, std::string("a\0", 2)},
    {"two rows, twice", {{"r1\nr2\n", 3, "r2\n"}, {"r3\n", 3, "r3\n"}}, "r1\n"},
    {"empty write", {{"", -1, ""}, {"x", -1, ""}}, "x"},
};

TEST(DataOutputer, FileAndMemoryAgree)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        morvane::testing::TempDir folder;
        const auto path = folder.path() / "data.txt";
        std::unique_ptr<IDataOutputer> file(IDataOutputer::Factory(0, nullptr));
        std::unique_ptr<IDataOutputer> memory(IDataOutputer::Factory(1, nullptr));
        ASSERT_TRUE(file->CreateOutputer(path.string().c_str()));
        ASSERT_TRUE(memory->CreateOutputer(nullptr));
        for (const Step& step : c.steps) {
            for (IDataOutputer* out : {file.get(), memory.get()}) {
                EXPECT_EQ(static_cast<std::int64_t>(step.write.size()), out->WriteBuffer(step.write.data(), step.write.size()));
                std::streampos size;
                ASSERT_TRUE(out->VQGetFileSizeEx(&size));
                if (step.takeFrom < 0)
                    continue;
                std::streampos length;
                std::unique_ptr<char[]> row(out->GetLastRow(size, std::streampos(step.takeFrom), &length));
                ASSERT_TRUE(row);
                EXPECT_EQ(static_cast<std::streamoff>(step.expected.size()), std::streamoff(length));
                EXPECT_EQ(step.expected, std::string(row.get(), static_cast<std::size_t>(std::streamoff(length))));
                std::streampos after;
                ASSERT_TRUE(out->VQGetFileSizeEx(&after));
                EXPECT_EQ(std::streamoff(step.takeFrom), std::streamoff(after));
            }
        }
        std::streampos fileSize, memorySize;
        ASSERT_TRUE(file->VQGetFileSizeEx(&fileSize));
        ASSERT_TRUE(memory->VQGetFileSizeEx(&memorySize));
        EXPECT_EQ(std::streamoff(memorySize), std::streamoff(fileSize));
        EXPECT_TRUE(file->Destroy());
        EXPECT_EQ(c.content, ReadFile(path));
        EXPECT_EQ(c.content, static_cast<DataOutputerMemory*>(memory.get())->data());
    }
}

TEST(DataOutputer, KindsAndStates)
{
    try {
        std::unique_ptr<IDataOutputer> none(IDataOutputer::Factory(2, nullptr));
        ADD_FAILURE();
    } catch (const char* text) {
        EXPECT_STREQ("Unknown data outputer type", text);
    }
    DataOutputerMemory memory;
    EXPECT_FALSE(memory.OutputerValidP());
    memory.CreateOutputer(nullptr);
    EXPECT_EQ(3, memory.WriteBuffer("abc", 3));
    EXPECT_TRUE(memory.Destroy());
    EXPECT_EQ(-1, memory.WriteBuffer("d", 1));
    EXPECT_EQ("abc", memory.data());
    std::streampos length;
    EXPECT_THROW(memory.GetLastRow(3, 4, &length), std::out_of_range);

    morvane::testing::TempDir folder;
    const auto path = folder.path() / "old.txt";
    std::ofstream(path) << "old content";
    DataOutputerFile file;
    ASSERT_TRUE(file.CreateOutputer(path.string().c_str()));
    EXPECT_TRUE(file.Destroy());
    EXPECT_EQ("", ReadFile(path));
    // Reopening without a name empties the stored file again.
    ASSERT_TRUE(file.CreateOutputer(nullptr));
    EXPECT_EQ(2, file.WriteBuffer("hi", 2));
    EXPECT_TRUE(file.Destroy());
    EXPECT_EQ("hi", ReadFile(path));
    EXPECT_FALSE(file.CreateOutputer((folder.path() / "no" / "such.txt").string().c_str()));
    EXPECT_EQ(-1, file.WriteBuffer("x", 1));
}

TEST(DataOutputer, LastRowThatCannotBeCutIsAFailure)
{
    morvane::testing::TempDir folder;
    const auto path = folder.path() / "gone.txt";
    DataOutputerFile file;
    ASSERT_TRUE(file.CreateOutputer(path.string().c_str()));
    EXPECT_EQ(6, file.WriteBuffer("abcdef", 6));
    std::streampos size;
    ASSERT_TRUE(file.VQGetFileSizeEx(&size));
    // The file went away under the outputer: the row cannot be taken out of
    // it, and saying otherwise would write the row twice.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    std::streampos length;
    std::unique_ptr<char[]> row(file.GetLastRow(size, 3, &length));
    EXPECT_FALSE(row);
    EXPECT_EQ(-1, file.WriteBuffer("x", 1));
}

// Rows cut off the end of the data file, with the file kept open: each
// write after a cut lands at the new end, also after a row taken out by
// GetLastRow (which leaves the file open for appending), and the kept size
// follows the file.
TEST(DataOutputer, CutRowsLeaveTheFileEndingWhereTheyBegan)
{
    morvane::testing::TempDir folder;
    const auto path = folder.path() / "cut.txt";
    DataOutputerFile file;
    ASSERT_TRUE(file.CreateOutputer(path.string().c_str()));
    std::streampos size;
    const auto sizeNow = [&] {
        EXPECT_TRUE(file.VQGetFileSizeEx(&size));
        return static_cast<long long>(std::streamoff(size));
    };
    EXPECT_EQ(4, file.WriteBuffer("one\n", 4));
    EXPECT_EQ(9, file.WriteBuffer("two,a,b\n", 9));
    ASSERT_TRUE(file.CutTo(4));
    EXPECT_EQ(4, sizeNow());
    EXPECT_EQ(6, file.WriteBuffer("three\n", 6));
    EXPECT_EQ(10, sizeNow());
    std::streampos length;
    std::unique_ptr<char[]> row(file.GetLastRow(std::streampos(10), std::streampos(4), &length));
    ASSERT_TRUE(row);
    EXPECT_EQ("three\n", std::string(row.get(), 6));
    EXPECT_EQ(5, file.WriteBuffer("four\n", 5));
    EXPECT_EQ(4, file.WriteBuffer("x,y\n", 4));
    ASSERT_TRUE(file.CutTo(9));
    EXPECT_EQ(9, sizeNow());
    ASSERT_TRUE(file.CutTo(9));
    EXPECT_EQ(5, file.WriteBuffer("five\n", 5));
    EXPECT_EQ(14, sizeNow());
    EXPECT_TRUE(file.Destroy());
    EXPECT_EQ("one\nfour\nfive\n", ReadFile(path));
}

TEST(DataOutputer, CutOfAFileThatIsGoneIsAFailure)
{
    morvane::testing::TempDir folder;
    const auto path = folder.path() / "gone.txt";
    DataOutputerFile file;
    ASSERT_TRUE(file.CreateOutputer(path.string().c_str()));
    EXPECT_EQ(6, file.WriteBuffer("abcdef", 6));
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_FALSE(file.CutTo(3));
    DataOutputerFile closed;
    EXPECT_FALSE(closed.CutTo(0));
}

// Files of several blocks, written behind the row writer while it goes on:
// every operation that reads or cuts the file meets every byte taken
// before it, in order, whether its block still waits, is being written or
// is in the file; a large value between small rows keeps its place.
TEST(DataOutputer, BytesWrittenBehindKeepTheirOrderThroughCutsAndTakenRows)
{
    morvane::testing::TempDir folder;
    const auto path = folder.path() / "blocks.txt";
    DataOutputerFile file;
    ASSERT_TRUE(file.CreateOutputer(path.string().c_str()));
    std::string expected;
    int row = 0;
    // Rows of 1 to 200 bytes, numbered, up to `bytes` more in the file.
    const auto rows = [&](std::size_t bytes) {
        const std::size_t end = expected.size() + bytes;
        while (expected.size() < end) {
            std::string text = std::to_string(row) + ":" + std::string(static_cast<std::size_t>(row++ % 200), 'r') + "\n";
            ASSERT_EQ(static_cast<std::int64_t>(text.size()), file.WriteBuffer(text.data(), text.size()));
            expected += text;
        }
    };
    const auto size = [&] {
        std::streampos at;
        EXPECT_TRUE(file.VQGetFileSizeEx(&at));
        return static_cast<std::size_t>(std::streamoff(at));
    };
    const std::size_t block = DataOutputerFile::kBlock;
    rows(3 * block + 12345);
    EXPECT_EQ(expected.size(), size());
    // A row taken back across the last two blocks.
    {
        const std::size_t from = expected.size() - block - 777;
        std::streampos length;
        std::unique_ptr<char[]> taken(file.GetLastRow(std::streampos(static_cast<std::streamoff>(size())),
                                                      std::streampos(static_cast<std::streamoff>(from)), &length));
        ASSERT_TRUE(taken);
        ASSERT_EQ(static_cast<std::streamoff>(expected.size() - from), std::streamoff(length));
        EXPECT_TRUE(expected.compare(from, std::string::npos, taken.get(), expected.size() - from) == 0);
        expected.resize(from);
        EXPECT_EQ(expected.size(), size());
    }
    rows(2 * block);
    const std::string large(2 * block + 3, 'L');
    ASSERT_EQ(static_cast<std::int64_t>(large.size()), file.WriteBuffer(large.data(), large.size()));
    expected += large;
    rows(block / 2);
    // A cut into bytes that were handed on a block or more ago.
    const std::size_t cut = expected.size() - block - 99;
    ASSERT_TRUE(file.CutTo(std::streampos(static_cast<std::streamoff>(cut))));
    expected.resize(cut);
    EXPECT_EQ(expected.size(), size());
    rows(block + 1);
    EXPECT_TRUE(file.Destroy());
    const std::string content = ReadFile(path);
    ASSERT_EQ(expected.size(), content.size());
    EXPECT_TRUE(content == expected);
    // The sink opens again, as for the next part file, with its writer.
    ASSERT_TRUE(file.CreateOutputer(nullptr));
    expected.clear();
    rows(2 * block + 5);
    EXPECT_TRUE(file.Destroy());
    EXPECT_TRUE(ReadFile(path) == expected);
}

// A device that is full fails a block written behind the rows: the writes
// after it say so (with the cause), and the file is not taken as complete.
TEST(DataOutputer, AFailedBlockFailsTheWritesAfterItAndTheClose)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    DataOutputerFile file;
    ASSERT_TRUE(file.CreateOutputer("/dev/full"));
    const std::string row(4000, 'x');
    int failedAt = -1;
    int cause = 0;
    for (int i = 0; i < 2000 && failedAt < 0; ++i) {
        std::uint64_t written = 0;
        if (!file.Write(row.data(), row.size(), &written, nullptr)) {
            failedAt = i;
            cause = errno;
        }
    }
    // By the fourth block handed on, the first one has been written (at
    // most two wait): the failure cannot be seen any later.
    ASSERT_GE(failedAt, 0);
    EXPECT_LE(static_cast<std::size_t>(failedAt) * row.size(), 4 * DataOutputerFile::kBlock + row.size());
    EXPECT_EQ(ENOSPC, cause);
    EXPECT_EQ(-1, file.WriteBuffer("y", 1));
    EXPECT_FALSE(file.Destroy());
}

TEST(DataOutputer, FullDeviceIsAFailure)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    DataOutputerFile file;
    ASSERT_TRUE(file.CreateOutputer("/dev/full"));
    const std::string block(1 << 20, 'x');
    bool failed = false;
    for (int i = 0; i < 4 && !failed; ++i)
        failed = file.WriteBuffer(block.data(), block.size()) < 0;
    // Bytes the stream held back fail at the latest when it closes.
    EXPECT_TRUE(failed || !file.Destroy());
}

} // namespace
