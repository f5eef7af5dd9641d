// The file-name log: paths, units, the XML it writes, and that the file is
// written both when a run finishes and when it ends early through the
// driver's error path while the keeper is still alive.
#include "names/fileslog/NamesKeeper.h"

#include "objects/ObjectInfo.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

using Table = CObjectInfoT<0, IVQDBObjectInfo>;

std::string dumpOf(const TempDir& dir)
{
    return readFile(dir / "FileNamesDump.xml");
}

// What a run records: sources with their targets, framework files, and an
// object without a known source.
void record(NamesKeeper& keeper)
{
    keeper.SaveSource("src/procs//GetOrders.sql");
    keeper.SaveObjectLogger("src\\procs\\GetOrders.sql", "out\\procs\\getorders.sql");
    keeper.SaveObjectLogger("SRC\\PROCS\\GETORDERS.SQL", "out\\procs\\getorders_2.sql");
    keeper.SaveSource("src/R&D\fcosts.sql");
    keeper.SaveTarget("framework/build.sh");
    keeper.SaveTarget("framework//README.txt");
    keeper.SaveTarget("");

    auto table = std::make_shared<Table>();
    table->Set_XMLAttributes_attrib("file", "src/tables/orders.sql");
    keeper.SaveObject(table, "out/tables/orders.sql");
    keeper.SaveObject(std::make_shared<Table>(), "out/unknown.sql");
}

TEST(NamesKeeper, NormalisesPaths)
{
    Vqe::U8CString path("a/b//c");
    EXPECT_EQ("a\\b\\c", NamesKeeper::NormalizePath(path).str());
    EXPECT_EQ("a\\b\\c", path.str());
    Vqe::U8CString many("x\\\\\\\\y");
    EXPECT_EQ("x\\y", NamesKeeper::NormalizePath(many).str());
}

TEST(NamesKeeper, UnitsIgnoreLetterCase)
{
    NamesKeeper keeper(true);
    keeper.SaveObjectLogger("A\\b.sql", "t1");
    keeper.SaveObjectLogger("a\\B.SQL", "T1");
    keeper.SaveObjectLogger("a\\B.SQL", "t2");
    keeper.SaveSource("A/b.sql");
    ASSERT_EQ(1u, keeper.units().size());
    EXPECT_EQ("A\\b.sql", keeper.units().begin()->first.str());
    EXPECT_EQ(2u, keeper.units().begin()->second.size());
    keeper.SaveSource("c.sql");
    EXPECT_TRUE(keeper.units().at("c.sql").empty());
}

TEST(NamesKeeper, SourceNameComesFromTheFileAttributeThenTheOption)
{
    EXPECT_TRUE(NamesKeeper::GetSourceName(nullptr).IsEmpty());
    auto table = std::make_shared<Table>();
    const Vqe::U8CString path("from/option.sql");
    table->SetOptValue("SOURCE_FILE_PATH", kVQDBTextTypeKey, &path);
    EXPECT_EQ("from/option.sql", NamesKeeper::GetSourceName(table).str());
    table->Set_XMLAttributes_attrib("file", "from/attribute.sql");
    EXPECT_EQ("from/attribute.sql", NamesKeeper::GetSourceName(table).str());
}

TEST(NamesKeeper, InactiveKeeperRecordsNothing)
{
    TempDir dir;
    {
        NamesKeeper keeper(false);
        EXPECT_TRUE(keeper.Initialize(dir.path().string()));
        keeper.SaveSource("a.sql");
        keeper.SaveTarget("b.sql");
        keeper.SaveObject(std::make_shared<Table>(), "c.sql");
        EXPECT_TRUE(keeper.units().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "FileNamesDump.xml"));
}

TEST(NamesKeeper, NothingRecordedLeavesAnEmptyFile)
{
    TempDir dir;
    {
        NamesKeeper keeper(true);
        ASSERT_TRUE(keeper.Initialize((dir / "reports" / "names").string()));
    }
    EXPECT_EQ("", readFile(dir / "reports" / "names" / "FileNamesDump.xml"));
}

TEST(NamesKeeper, InitializeFailsForAFolderThatCannotBeMade)
{
    TempDir dir;
    dir.write("file", "x");
    NamesKeeper keeper(true);
    EXPECT_FALSE(keeper.Initialize((dir / "file").string()));
    record(keeper);  // still records in memory
    EXPECT_FALSE(keeper.units().empty());
}

// The run ends normally: the keeper goes with the driver.
TEST(NamesKeeper, WrittenWhenTheRunFinishes)
{
    TempDir dir;
    {
        NamesKeeper keeper(true);
        ASSERT_TRUE(keeper.Initialize(dir.path().string()));
        record(keeper);
    }
    const std::string dump = dumpOf(dir);
    if (const char* out = std::getenv("MORVANE_WRITE_GOLDEN"))
        std::ofstream(std::string(out) + "/FileNamesDump.xml") << dump;
    EXPECT_EQ(readFile(MORVANE_FIXTURES_DIR "/names/FileNamesDump.xml"), dump);
    const auto lint = runProcess({"xmllint", "--noout", (dir / "FileNamesDump.xml").string()});
    EXPECT_EQ(0, lint.exitCode) << lint.err;
}

// The run ends early: the driver's error path finishes the keeper while the
// keeper itself is still alive (the process is about to exit), and the file
// is complete already.
TEST(NamesKeeper, WrittenWhenTheRunEndsThroughTheErrorPath)
{
    TempDir dir;
    auto keeper = std::make_unique<NamesKeeper>(true);
    ASSERT_TRUE(keeper->Initialize(dir.path().string()));
    record(*keeper);
    keeper->Write();
    keeper->SaveTarget("framework/late.txt");
    keeper->Finish();
    const std::string dump = dumpOf(dir);
    EXPECT_NE(std::string::npos, dump.find("late.txt"));
    // One document, however often it was written.
    EXPECT_EQ(1u, [&] {
        std::size_t n = 0;
        for (std::size_t p = dump.find("<ConvUnits>"); p != std::string::npos; p = dump.find("<ConvUnits>", p + 1))
            ++n;
        return n;
    }());
    const auto lint = runProcess({"xmllint", "--noout", (dir / "FileNamesDump.xml").string()});
    EXPECT_EQ(0, lint.exitCode) << lint.err;
    // Finishing again, or destroying the keeper, changes nothing.
    keeper->Finish();
    keeper.reset();
    EXPECT_EQ(dump, dumpOf(dir));
}

} // namespace
