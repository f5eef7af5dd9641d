// The steps of the run that touch the export folder and the temporary
// folder, and the helper stylesheets, on a driver of the test's own.
#include "driver/Morvane.h"
#include "report/manager/ReportManager.h"

#include "objects/ObjectInfo.h"

#include "engine/XMLTransform.h"
#include "engine/XsltWrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RunStepsDriver : Morvane {
    RunStepsDriver() : Morvane(0, nullptr) {}
    using Morvane::m_dirExportFiles;
    using Morvane::m_sourceFileNames;
    using Morvane::m_transformGetTableColumnType;
    using Morvane::m_transformReplicationControlReader;
};

struct Folder {
    fs::path root;
    explicit Folder(const std::string& name)
        : root(fs::temp_directory_path() / ("morvane_runsteps_" + std::to_string(getpid()) + "_" + name))
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Folder() { fs::remove_all(root); }
    fs::path File(const std::string& name, const std::string& text) const
    {
        const fs::path path = root / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }
};

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(RunStepsTest, InconvertibleFilesAreCopiedIntoTheExportFolderOnly)
{
    Folder f("copy");
    const fs::path source = f.File("src/a.pc", "EXEC SQL COMMIT;\n");
    const fs::path style = f.File("src/style.css", "p {}\n");
    RunStepsDriver driver;
    driver.m_dirExportFiles = (f.root / "out").string() + "/";
    driver.m_sourceFileNames[source.c_str()] = "/conv/a";
    driver.m_sourceFileNames[style.c_str()] = "style";
    driver.m_sourceFileNames[f.File("src/evil.txt", "x").c_str()] = "../escaped";
    driver.m_sourceFileNames[f.File("src/deep.txt", "x").c_str()] = "/a/../../escaped2";

    driver.CopyInconvertibleFilesToResult();
    EXPECT_EQ(Read(f.root / "out/conv/a.pc"), "EXEC SQL COMMIT;\n");
    EXPECT_EQ(Read(f.root / "out/style.css"), "p {}\n");
    // A relative name that leads out of the export folder is refused.
    EXPECT_FALSE(fs::exists(f.root / "escaped.txt"));
    EXPECT_FALSE(fs::exists(f.root / "escaped2.txt"));

    // A re-run into the same folder refreshes the copies.
    std::ofstream(source) << "EXEC SQL ROLLBACK;\n";
    driver.CopyInconvertibleFilesToResult();
    EXPECT_EQ(Read(f.root / "out/conv/a.pc"), "EXEC SQL ROLLBACK;\n");

    // A link in the export folder that points out of it is not written
    // through.
    fs::create_directories(f.root / "elsewhere");
    fs::create_directory_symlink(f.root / "elsewhere", f.root / "out/link");
    driver.m_sourceFileNames.clear();
    driver.m_sourceFileNames[source.c_str()] = "link/a";
    driver.CopyInconvertibleFilesToResult();
    EXPECT_FALSE(fs::exists(f.root / "elsewhere/a.pc"));
}

TEST(RunStepsTest, AFailedCopyThrowsTheFileSystemError)
{
    Folder f("copyfail");
    RunStepsDriver driver;
    driver.m_dirExportFiles = (f.root / "out").string() + "/";
    driver.m_sourceFileNames[(f.root / "src/missing.pc").c_str()] = "missing";
    EXPECT_THROW(driver.CopyInconvertibleFilesToResult(), fs::filesystem_error);
}

TEST(RunStepsTest, ScratchFoldersAreRemovedOnlyWhenTheyAreOwnFolders)
{
    Folder f("scratch");
    const fs::path temp = f.root / "tmp";
    fs::create_directories(temp);
    const char* oldTemp = std::getenv("TMPDIR");
    const std::string savedTemp = oldTemp ? oldTemp : "";
    setenv("TMPDIR", temp.c_str(), 1);

    // The export folder's: a real folder whose link inside points at a file
    // that must survive.
    const fs::path keep = f.File("keep/data.txt", "keep\n");
    f.File("out/tmp_convert_sql/x.sql", "select 1;\n");
    fs::create_directory_symlink(f.root / "keep", f.root / "out/tmp_convert_sql/link");
    // The temporary folder's: a link to another folder, kept as it is.
    f.File("other/y.sql", "select 2;\n");
    fs::create_directory_symlink(f.root / "other", temp / "tmp_convert_sql");

    RunStepsDriver driver;
    driver.m_dirExportFiles = (f.root / "out").string() + "/";
    driver.RemoveTemporaryConvertFolders();
    if (oldTemp)
        setenv("TMPDIR", savedTemp.c_str(), 1);
    else
        unsetenv("TMPDIR");

    EXPECT_FALSE(fs::exists(f.root / "out/tmp_convert_sql"));
    EXPECT_EQ(Read(keep), "keep\n");
    EXPECT_TRUE(fs::is_symlink(temp / "tmp_convert_sql"));
    EXPECT_EQ(Read(f.root / "other/y.sql"), "select 2;\n");
}

TEST(RunStepsTest, HelperStylesheetsByNumber)
{
    RunStepsDriver driver;
    const struct {
        unsigned id;
        int result;
    } cases[] = {{3, 0}, {9, 0}, {16, 0}, {13, -1}, {15, -1}, {99, -1}};
    for (const auto& c : cases) {
        auto transform = xsltwrap::createTransform();
        EXPECT_EQ(driver.InitTransformHelper(c.id, transform), c.result) << c.id;
    }
    std::shared_ptr<xsltwrap::XMLTransform> none;
    EXPECT_EQ(driver.InitTransformHelper(3, none), -1);

    EXPECT_EQ(driver.InitTransformHelpers(), 0);
    EXPECT_TRUE(driver.m_transformGetTableColumnType);
    EXPECT_TRUE(driver.m_transformReplicationControlReader);
}

// The report manager keeps the run's objects, whose options hold values of
// the plug-ins: the end of the run lets it go before they are unloaded,
// rather than leaving it to the program's exit (where it crashed).
TEST(RunStepsTest, TheEndOfTheRunReleasesTheReportManager)
{
    RunStepsDriver driver;
    ASSERT_TRUE(ReportManager::Factory(&driver));
    ASSERT_TRUE(ReportManager::GetObj());
    driver.Destroy();
    EXPECT_FALSE(ReportManager::GetObj());
}

// The last table the run worked on goes at the end of the run too: its
// options hold values of the plug-ins, which are unloaded before the
// driver itself is destroyed (a Release build crashed at exit).
TEST(RunStepsTest, TheEndOfTheRunReleasesTheCurrentObject)
{
    RunStepsDriver driver;
    std::shared_ptr<IVQDBObjectInfo> table = std::make_shared<CPlainObjectInfo>();
    driver.SetCurrentObject(table);
    ASSERT_EQ(driver.GetCurrentObject(), table);
    driver.Destroy();
    EXPECT_FALSE(driver.GetCurrentObject());
    EXPECT_EQ(table.use_count(), 1);
}
