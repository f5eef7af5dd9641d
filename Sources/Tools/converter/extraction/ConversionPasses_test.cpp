// The run's conversion passes over the driver's own steps, with the
// extraction loop and the converter test double: dirty objects are
// converted once, and a further pass starts only while some stay dirty.
#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"
#include "engine/XsltWrapper.h"
#include "report/manager/ReportManager.h"

#include <gtest/gtest.h>

namespace {

using looptest::LoopDriver;
using looptest::ObjectPtr;

struct Passes : ::testing::Test {
    readingtest::LogCapture capture;
    LoopDriver driver;
    std::shared_ptr<readingtest::ScriptedSession> session = std::make_shared<readingtest::ScriptedSession>();

    void SetUp() override
    {
        session->objectTransformer = xsltwrap::createTransform();
        session->objectTransformer->SetStylesheet(
            readingtest::ReadFile(std::filesystem::path(MORVANE_EXTRACTION_FIXTURES_DIR) / "body.xslt"));
        driver.m_spDatabaseSession = session;
        driver.m_spLog = capture.sink();
        driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
        session->set_DbmsVersion(&driver.m_inSourceDB);
        driver.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
        driver.SetStatementDelimiter(";");
        driver.m_dirExportFiles = capture.dir().path().string().c_str();
        driver.m_impDir = capture.dir().path().string().c_str();
        ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0) << capture.Trace();
        ReportManager::Factory(&driver);
    }
    void TearDown() override { ReportManager::Release(); }

    ObjectPtr Object(const char* xmlName, const char* name, const std::string& body)
    {
        auto object = looptest::MakeObject(xmlName, "HR", name);
        CVQDBOptionWrapper::SetParam(object, "Dirty", true);
        CVQDBOptionWrapper::SetParam(object, "BodyXML", Vqe::U8CString("<O><Body>" + body + "</Body></O>"));
        CVQDBOptionWrapper::SetParam(object, "DatabaseInfo", std::shared_ptr<IVQDBDatabaseSession>(session));
        return object;
    }
    void SetList(int type, std::vector<ObjectPtr> objects)
    {
        if (driver.m_objectLists.size() < 17)
            driver.m_objectLists.resize(17);
        auto list = std::make_shared<readingtest::ScriptedList>();
        list->items = std::move(objects);
        driver.m_objectLists[type] = list;
    }
    std::size_t Count(const std::string& what)
    {
        const std::string log = capture.Log();
        std::size_t n = 0;
        for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(Passes, DirtyObjectsAreConvertedOnceAndTheLoopEndsWhenNoneStaysDirty)
{
    auto v1 = Object("View", "V1", "/*AS IS*/ create view v1 as select 1");
    auto v2 = Object("View", "V2", "/*AS IS*/ create view v2 as select 2");
    auto p1 = Object("StoredProcedure", "P1", "/*AS IS*/ create procedure p1 as begin null; end;");
    SetList(2, {v1, v2});
    SetList(6, {p1});
    EXPECT_EQ(driver.PreConvert(), 0);
    EXPECT_EQ(driver.Convert(10), 0) << capture.Log();
    EXPECT_EQ(Count("\nConverting View("), 2u) << capture.Log();
    EXPECT_EQ(Count("\nConverting StoredProcedure("), 1u) << capture.Log();
    EXPECT_EQ(driver.m_conversionPass, 1);
    Vqe::U8CString target;
    CVQDBOptionWrapper::GetParam(p1, "TargetScript", target);
    EXPECT_EQ(target.str(), "-- converted\n/*AS IS*/ create procedure p1 as begin null; end;");
    // The last object of the execution order is marked.
    bool last = false;
    CVQDBOptionWrapper::GetParam(p1, "IS_LAST_SELECTED_OBJECT", last);
    EXPECT_TRUE(last);
}

TEST_F(Passes, ADirtyTableListWithoutATablesExporterEndsTheRun)
{
    auto table = Object("Table", "T1", "create table t1 (a int)");
    auto view = Object("View", "V1", "/*AS IS*/ create view v1 as select 1");
    SetList(0, {table});
    SetList(2, {view});
    EXPECT_EQ(driver.Convert(10), 0);
    EXPECT_EQ(Count("\nConverting View("), 0u) << capture.Log();
    EXPECT_NE(capture.Trace().find("\nExportTables started..."), std::string::npos);
}

TEST_F(Passes, ATranslatorStopEndsThePasses)
{
    auto stop = Object("View", "V1", "TRANSLATOR-2");
    auto after = Object("StoredProcedure", "P1", "/*AS IS*/ begin null; end;");
    SetList(2, {stop});
    SetList(6, {after});
    EXPECT_EQ(driver.Convert(10), -2);
    EXPECT_EQ(Count("\nConverting StoredProcedure("), 0u) << capture.Log();
}

} // namespace
