// Generated scripts and names through the converter test double loaded from
// beside the test program (the translation of the driver's passes part, run
// here where a converter plug-in is at hand).
#include "extraction/testing/LoopDriver.h"

#include "report/manager/ReportManager.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslateScript, TheScriptReachesTheRulesAsAnSqlDocumentWithItsIdentifiersAsElements)
{
    readingtest::LogCapture capture;
    looptest::LoopDriver driver;
    auto session = std::make_shared<readingtest::ScriptedSession>();
    driver.m_spDatabaseSession = session;
    driver.m_spLog = capture.sink();
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    driver.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
    // No converter yet: nothing is translated.
    EXPECT_EQ(driver.Morvane::TranslateScript("select 1").str(), "");
    ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0) << capture.Trace();

    const std::string text =
        driver.Morvane::TranslateScript("copy a<b from '&' <qualified_sql_identifier>x</qualified_sql_identifier>")
            .str();
    // The double answers the document in upper case behind its marker.
    EXPECT_EQ(text, "-- converted\n<SQL>COPY A&LT;B FROM &APOS;&AMP;&APOS; "
                    "<QUALIFIED_SQL_IDENTIFIER>X</QUALIFIED_SQL_IDENTIFIER></SQL>");
    // A name: its qualified identifier fragment through the (here the test
    // driver's) script translation, which keeps the identifier texts.
    EXPECT_EQ(driver.Morvane::GetTranslatedName("HR.EMP", "", 0).str(), "HR.EMP");
    ReportManager::Release();
}

} // namespace
