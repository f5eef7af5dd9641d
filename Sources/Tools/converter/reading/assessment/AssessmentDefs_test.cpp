// Where the assessment definitions file lives, when it is written, and
// whether it covers the target.
#include "reading/testing/ReadingFixture.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace readingtest;
using morvane::testing::TempDir;

namespace {

// Drives the folder search and the writing step on temporary folders, checking the driver's
// fields, the files on disk and the captured log. The first test runs the search alone, the second
// starts from a file path set by hand, and the third chains both steps so that the folder found is
// the one written to.
TEST(AssessmentDefs, TheFolderComesFromTheIniFileOrTheResultFolderWithoutItsSlash)
{
    TempDir dir;
    {
        ReadingDriver driver({"/DIR=" + (dir / "results").string() + "/"});
        driver.SetDefsFilesDefaultDirectory();
        EXPECT_EQ(driver.GetDefsFilesDirectory(), (dir / "results").string().c_str());
    }
    {
        LogCapture capture;
        const auto ini = capture.dir().write("cfg/morvane.ini", "[common]\n");
        ReadingDriver driver({"/INI=" + ini.string(), "/DIR=/elsewhere"});
        // Set by hand because the search takes the folder from this field, not from the switch
        // text; the result "cfg" also shows that /INI beats /DIR.
        driver.m_iniFilePath = ini.string().c_str();
        driver.SetDefsFilesDefaultDirectory();
        EXPECT_EQ(driver.GetDefsFilesDirectory(), (capture.dir() / "cfg").string().c_str());
    }
}

TEST(AssessmentDefs, AnExistingFileIsKeptAndAnUnsupportedSourceOnlySaysSo)
{
    LogCapture capture;
    ReadingDriver driver;
    driver.m_spDatabaseSession = std::make_shared<ScriptedSession>();
    const auto existing = capture.dir().write("mine.def", "<definitions/>");
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    driver.m_defsFolder = existing.string().c_str();
    driver.WriteAssessmentDefsFile();
    EXPECT_EQ(ReadFile(existing), "<definitions/>");
    EXPECT_FALSE(driver.IsSupportAssessmentComplextRep());
    // No message at all about the file proves that the write was skipped, not merely that it
    // produced the same content.
    EXPECT_EQ(capture.Log().find("Assessment definition file"), std::string::npos);

    // The same driver goes on, so m_defsFolder still names the existing file when the source
    // changes to an unsupported one.
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    driver.WriteAssessmentDefsFile();
    EXPECT_NE(capture.Log().find("\nAssessment detailed report for source database "), std::string::npos);
    EXPECT_NE(capture.Log().find(" is not supported.\n"), std::string::npos);
    // The unsupported source returns early and must not clear the path.
    EXPECT_EQ(driver.m_defsFolder, existing.string().c_str());
}

TEST(AssessmentDefs, ANewFileLandsInTheFolderUnderTheSourcesName)
{
    LogCapture capture;
    ReadingDriver driver({"/DIR=" + capture.dir().path().string()});
    driver.m_spDatabaseSession = std::make_shared<ScriptedSession>();
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    // Has to come before the write: m_defsFolder is not set here, so the new file's path is built
    // from the folder this call stores.
    driver.SetDefsFilesDefaultDirectory();
    driver.WriteAssessmentDefsFile();
    const auto written = capture.dir() / "Oracle.def";
    EXPECT_EQ(driver.m_defsFolder, written.string().c_str());
    EXPECT_TRUE(std::filesystem::exists(written)) << capture.Log();
    EXPECT_NE(capture.Log().find(" has been successfully created.\n"), std::string::npos) << capture.Log();
}

} // namespace
