// The extraction's cases by kind and direction, through the converter test
// double loaded from beside the test program, and the Vertica load-command
// file.
#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"
#include "engine/XsltWrapper.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "report/manager/ReportManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using looptest::LoopDriver;
using looptest::ObjectPtr;

struct Cases : ::testing::Test {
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
        driver.SetStatementDelimiter(";");
        driver.m_dirExportFiles = capture.dir().path().string().c_str();
        driver.m_impDir = capture.dir().path().string().c_str();
        Direction({VQDB_DB_ORA, -1, 19, 0}, {VQDB_DB_POSTGRESQL, -1, 15, 0});
        ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0) << capture.Trace();
        ReportManager::Factory(&driver);
    }
    void TearDown() override { ReportManager::Release(); }

    void Direction(DB_VERSION_INFO source, DB_VERSION_INFO target)
    {
        driver.m_inSourceDB = source;
        session->set_DbmsVersion(&driver.m_inSourceDB);
        driver.SetTarget(target);
    }
    ObjectPtr Object(const char* xmlName, const char* name, const std::string& body)
    {
        auto object = looptest::MakeObject(xmlName, "HR", name);
        CVQDBOptionWrapper::SetParam(object, "Dirty", true);
        CVQDBOptionWrapper::SetParam(object, "BodyXML", Vqe::U8CString("<O><Body>" + body + "</Body></O>"));
        CVQDBOptionWrapper::SetParam(object, "DatabaseInfo", std::shared_ptr<IVQDBDatabaseSession>(session));
        return object;
    }
    int Extract(const ObjectPtr& object)
    {
        VQDBObjectInfoList one{object};
        return driver.ExtractObjects(&one);
    }
    static std::string Text(const ObjectPtr& object, const char* name)
    {
        Vqe::U8CString text;
        CVQDBOptionWrapper::GetParam(object, name, text);
        return text.str();
    }
};

TEST_F(Cases, SybaseTypesBecomeOracleObjectTypesWithoutTheConverter)
{
    Direction({VQDB_DB_SYBASE, 1, 15, 0}, {VQDB_DB_ORA, -1, 19, 0});
    auto type = Object("UserDefinedType", "phone", "execute sp_addtype phone, \"varchar(20)\"");
    ASSERT_EQ(Extract(type), 0) << capture.Log();
    EXPECT_EQ(Text(type, "TargetScript"), "CREATE TYPE phone AS OBJECT (textdoc_typ  varchar(20));");
    // The converter never saw the type.
    Vqe::U8CString calls;
    CVQDBOptionWrapper::GetOptSetParam(static_cast<IVQDBOptionSet*>(driver.m_spSQLConverter.get()), "Calls", calls);
    EXPECT_EQ(calls.str().find("Convert false"), std::string::npos) << calls.str();
}

TEST_F(Cases, StoredProceduresTowardsAndroidAreNotWritten)
{
    Direction({VQDB_DB_ORA, -1, 19, 0}, {VQDB_DB_ANDROID, -1, -1, -1});
    auto procedure = Object("StoredProcedure", "P1", "AS IS begin null; end;");
    ASSERT_EQ(Extract(procedure), 0) << capture.Log();
    int status = 0;
    CVQDBOptionWrapper::GetParam(procedure, "ConvertStatus", status);
    EXPECT_EQ(status, -1);
    EXPECT_NE(capture.Log().find("\nConverting StoredProcedure(HR.P1): Failed."), std::string::npos) << capture.Log();
}

TEST_F(Cases, OraclePackagesWithoutABodyAreWrittenWithAWarning)
{
    // An excluded package has no source text: only its target text, made
    // before, is written.
    auto package = Object("Package", "PKG", "AS IS create package pkg as end;");
    CVQDBOptionWrapper::SetParam(package, "Exclude", Vqe::U8CString("Yes"));
    CVQDBOptionWrapper::SetParam(package, "TargetScript", Vqe::U8CString("create package pkg as end;"));
    ASSERT_EQ(Extract(package), 0) << capture.Log();
    EXPECT_NE(capture.Log().find("\nWarning: Package body missing or not accessible."), std::string::npos)
        << capture.Log();
    ASSERT_NE(package->get_ConvWarnings(), nullptr);
    EXPECT_EQ(package->get_ConvWarnings()->size(), 1u);
}

TEST_F(Cases, RulesAndDefaultsTakeTheirOwnShortPath)
{
    Direction({VQDB_DB_MSSQL, -1, 15, 0}, {VQDB_DB_MSSQL, -1, 15, 0});
    auto rule = Object("Rule", "r1", "create rule r1 as @v &gt; 0");
    rule->Set_XMLAttributes_attrib("schema", "dbo");
    rule->Set_XMLAttributes_attrib("object", "r1");
    auto broken = Object("Default", "d1", "create default d1 as SYNTAX ERROR zork");
    broken->Set_XMLAttributes_attrib("schema", "dbo");
    broken->Set_XMLAttributes_attrib("object", "d1");
    auto clean = Object("Rule", "r2", "create rule r2 as @v &lt; 9");
    CVQDBOptionWrapper::SetParam(clean, "Dirty", false);
    VQDBObjectInfoList objects{rule, broken, clean};
    ASSERT_EQ(driver.ExtractObjects(&objects), 0) << capture.Log();
    const std::string log = capture.Log();
    EXPECT_NE(log.find("\nConverting Rule ("), std::string::npos) << log;
    EXPECT_NE(log.find("r1)...Ok"), std::string::npos) << log;
    EXPECT_NE(log.find("\nConverting Default ("), std::string::npos) << log;
    EXPECT_NE(log.find("unexpected token 'zork'"), std::string::npos) << log;
    EXPECT_EQ(log.find("r2"), std::string::npos) << log;
    int status = 0;
    CVQDBOptionWrapper::GetParam(broken, "ConvertStatus", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Text(rule, "TargetScript"), "-- converted\nCREATE RULE R1 AS @V > 0");
    EXPECT_EQ(driver.m_outObjects.count(rule), 1u);
    EXPECT_EQ(driver.m_outObjects.count(broken), 1u);
    EXPECT_EQ(driver.m_outObjects.count(clean), 0u);
}

TEST_F(Cases, ScriptExtensionsOfProgressSources)
{
    Direction({VQDB_DB_4GL_PROGRESS, -1, -1, -1}, {VQDB_DB_POSTGRESQL, -1, 15, 0});
    const char* rows[][2] = {{"prog_cbl", "cbl"}, {"report.text", "text"}, {"a.b.verylongext", ""}, {"x_y.sql", ""}};
    for (const auto& row : rows) {
        auto script = looptest::MakeObject("Script", "", row[0]);
        CVQDBOptionWrapper::SetParam(script, "Dirty", true);
        CVQDBOptionWrapper::SetParam(script, "BodyXML", Vqe::U8CString("<O><Body>AS IS display 1.</Body></O>"));
        CVQDBOptionWrapper::SetParam(script, "DatabaseInfo", std::shared_ptr<IVQDBDatabaseSession>(session));
        Extract(script);
        EXPECT_EQ(Text(script, "OBJECT_SRC_EXTENSION"), row[1]) << row[0] << "\n" << capture.Log();
    }
}

TEST_F(Cases, VerticaLoadCommandQuotesItsLiterals)
{
    driver.m_importSystem = IMPORT_SYSTEM_UNIX;
    driver.m_impDir = "/data/it's here";
    auto table = looptest::MakeObject("Table", "HR", "EMP");
    driver.SetCurrentObject(table);
    std::strcpy(driver.m_delimiter->m_colDelimiterText, "'");
    driver.CreateVerticaAnalyticDatabaseLDIScript("emp.txt", "emp.ldi", false);
    const std::string text = readingtest::ReadFile(capture.dir().path() / "emp.ldi");
    EXPECT_EQ(text, "COPY HR.EMP FROM LOCAL '/data/it''s here/emp.txt'     WITH      DELIMITER AS ''''    NULL AS ''"
                    "    ENCLOSED BY '\"' ;\n");
}

} // namespace
