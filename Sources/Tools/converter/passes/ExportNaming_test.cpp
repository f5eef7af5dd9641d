// Data-file paths and names the driver gives the export and the import
// scripts, and the probe that skips tables whose data files exist.
#include "passes/ExportNaming.h"

#include "testing/TestMorvane.h"

#include "cmdline/testing/ArgumentWords.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The data-file name rules are the import scripts' part; here a plain
// name with the part number stands for them.
class NamingDriver : public morvane::testing::TestMorvane {
public:
    using Morvane::m_dirExportFiles;
    using Morvane::m_impDir;
    using Morvane::m_importSystem;
    using Morvane::m_skipExportIfDataFilesExist;
    Vqe::U8CString GetOutputDataFileName(int part) const override
    {
        const int current = GetDataFilePartCurrent();
        std::string name = part == -1 ? "name_del" : "name";
        if (current > 0)
            name += std::to_string(current + 1);
        return Vqe::U8CString(name + ".txt");
    }
};

TEST(ExportNaming, DataFilePaths)
{
    NamingDriver d;
    d.m_impDir = "/data/imp";
    d.m_importSystem = IMPORT_SYSTEM_WINDOWS;
    EXPECT_EQ(d.GetDataFilePath("T1.txt").str(), "\\\\data\\\\imp\\\\T1.txt");
    d.m_impDir = "imp\\in";
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    EXPECT_EQ(d.GetDataFilePath("T1.txt").str(), "imp/in/T1.txt");

    d.m_dirExportFiles = "out";
    EXPECT_EQ(d.GetOutputDataFileFullName(0).str(), "out/name.txt");
    d.SetDataFilePartCurrent(2);
    EXPECT_EQ(d.GetOutputDataFileFullName(-1).str(), "out/name_del3.txt");
    d.m_dirExportFiles = "";
    EXPECT_EQ(d.GetOutputDataFileFullName(-1).str(), "name_del3.txt");
}

TEST(ExportNaming, SkipProbeOfExistingDataFiles)
{
    NamingDriver d;
    fs::path dir = fs::path(::testing::TempDir()) / ("naming-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    d.m_dirExportFiles = dir.string().c_str();
    std::ofstream(dir / "name.txt") << "1";
    std::ofstream(dir / "name2.txt") << "2";

    // Off: the table is exported whatever lies there.
    EXPECT_TRUE(d.CheckNeedConvertRowAndCmd());
    EXPECT_EQ(d.GetDataFilePartCurrent(), 0);

    d.m_skipExportIfDataFilesExist = true;
    EXPECT_FALSE(d.CheckNeedConvertRowAndCmd());
    EXPECT_EQ(d.GetDataFilePartCurrent(), 1);

    fs::remove(dir / "name.txt");
    fs::remove(dir / "name2.txt");
    d.SetDataFilePartCurrent(0);
    EXPECT_TRUE(d.CheckNeedConvertRowAndCmd());
    EXPECT_EQ(d.GetDataFilePartCurrent(), 0);
    d.SetDataFilePartCurrent(3);
    EXPECT_TRUE(d.CheckNeedConvertRowAndCmd());
    EXPECT_EQ(d.GetDataFilePartCurrent(), 2);
    fs::remove_all(dir);
}

TEST(ExportNaming, OutTextFileNameFromTheText)
{
    NamingDriver d;
    // The stated length no longer cuts or overreads the name.
    EXPECT_STREQ(d.NewOutTextFileName("orders", 6), "orders.txt");
    d.CleanOutTextFileName();
    EXPECT_STREQ(d.NewOutTextFileName("orders", 3), "orders.txt");
    d.CleanOutTextFileName();
    EXPECT_STREQ(d.NewOutTextFileName("ab", 40), "ab.txt");
    d.CleanOutTextFileName();
}

TEST(ExportNaming, ChangeFileNameAndRunNames)
{
    EXPECT_EQ(Passes::ChangeFileName("dir\\a.txt", "b.txt"), "dir\\b.txt");
    EXPECT_EQ(Passes::ChangeFileName("dir/a.txt", "b.txt"), "b.txt");
    EXPECT_EQ(Passes::ChangeFileName("dir\\a.txt", ""), "");

    std::string line = "/SOURCE=Oracle\\12 /TARGET=PostgreSQL";
    morvane::testing::ArgumentWords words(line);
    Morvane driver(words.argc(), words.argv());
    driver.SetParams();
    Vqe::U8CString source = "kept", target = "kept";
    driver.GetRealSourceAndTargetNames(source, target);
    EXPECT_EQ(source.str(), "Oracle\\12");
    EXPECT_EQ(target.str(), "PostgreSQL");

    morvane::testing::TestMorvane bare;
    Vqe::U8CString s = "kept", t = "kept";
    bare.GetRealSourceAndTargetNames(s, t);
    EXPECT_EQ(s.str(), "kept");
    EXPECT_EQ(t.str(), "kept");
    EXPECT_STREQ(bare.SetStartTime(), bare.SetStartTime());
}

} // namespace
