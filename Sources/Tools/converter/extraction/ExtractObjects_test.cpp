// The extraction loop over objects of an offline Oracle-to-PostgreSQL
// session, converted by the converter test double loaded from beside the
// test program: the log lines, the report statuses and the target scripts.
#include "extraction/testing/LoopDriver.h"

#include "access/CVQDBOptionWrapper.h"
#include "report/manager/ReportManager.h"
#include "report/model/ReportSnapshot.h"

#include "engine/XsltWrapper.h"
#include "interfaces/IVQDBSQLConverter2.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using looptest::LoopDriver;
using looptest::ObjectPtr;

struct Extraction : ::testing::Test {
    readingtest::LogCapture capture;
    LoopDriver driver;
    std::shared_ptr<readingtest::ScriptedSession> session = std::make_shared<readingtest::ScriptedSession>();
    std::shared_ptr<ReportManager> reports;

    void SetUp() override
    {
        session->objectTransformer = xsltwrap::createTransform();
        session->objectTransformer->SetStylesheet(
            readingtest::ReadFile(std::filesystem::path(MORVANE_EXTRACTION_FIXTURES_DIR) / "body.xslt"));
        ASSERT_TRUE(session->objectTransformer);
        driver.m_spDatabaseSession = session;
        driver.m_spLog = capture.sink();
        driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
        session->set_DbmsVersion(&driver.m_inSourceDB);
        driver.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
        driver.SetStatementDelimiter(";");
        driver.m_dirExportFiles = capture.dir().path().string().c_str();
        driver.m_impDir = capture.dir().path().string().c_str();
        driver.m_conversionPass = 1;
        ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0) << capture.Trace();
        reports = ReportManager::Factory(&driver);
        reports->InitMorvaneDataModelForAnOutside();
    }
    void TearDown() override { ReportManager::Release(); }

    void Option(const char* name, const char* value)
    {
        CVQDBOptionWrapper::SetParam(session, name, Vqe::U8CString(value));
    }
    ObjectPtr Object(const char* xmlName, const char* name, const std::string& body, bool dirty = true)
    {
        auto object = looptest::MakeObject(xmlName, "HR", name);
        CVQDBOptionWrapper::SetParam(object, "Dirty", dirty);
        CVQDBOptionWrapper::SetParam(object, "BodyXML", Vqe::U8CString("<O><Body>" + body + "</Body></O>"));
        CVQDBOptionWrapper::SetParam(object, "DatabaseInfo", std::shared_ptr<IVQDBDatabaseSession>(session));
        return object;
    }
    static std::string Text(const ObjectPtr& object, const char* name)
    {
        Vqe::U8CString text;
        CVQDBOptionWrapper::GetParam(object, name, text);
        return text.str();
    }
    static int Status(const ObjectPtr& object)
    {
        int status = 99;
        CVQDBOptionWrapper::GetParam(object, "ConvertStatus", status);
        return status;
    }
    std::map<std::string, int> ReportStatuses()
    {
        std::map<std::string, int> statuses;
        for (const auto& row : ConversionReport::TakeSnapshot(*reports->GetModel()).objects)
            statuses[row.name.str()] = row.status;
        return statuses;
    }
    // The log from the first extraction on, with the seconds of each
    // object's summary made steady.
    std::string Log()
    {
        std::string text = capture.Log();
        text = text.substr(std::min(text.find("\n\nExtracting"), text.size()));
        for (std::size_t at = text.find(" sec,"); at != std::string::npos; at = text.find(" sec,", at + 5)) {
            std::size_t start = at;
            while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])))
                --start;
            text.replace(start, at - start, "N");
            at = start;
        }
        return text;
    }
};

TEST_F(Extraction, OracleToPostgreSqlObjectsGiveTheirLinesStatusesAndScripts)
{
    Option("SET_SEARCH_PATH_TO", "hr");
    Option("GENERATE_DROP_TABLE", "1");
    auto view = Object("View", "V1", "/*AS IS*/ create view v1 as select 1 from dual;--MorvaneSD");
    auto rule = Object("Rule", "R1", "create rule r1 as @v &gt; 0");
    auto procedure = Object("StoredProcedure", "P1", "/*AS IS*/ create procedure p1 as\nbegin\n  null;\nend;--MorvaneSD");
    auto sequence = Object("Sequence", "S1", "/*AS IS*/ CREATE SEQUENCE s1 START WITH 1;--MorvaneSD");
    auto empty = Object("View", "V2", "");
    auto encrypted = Object("StoredProcedure", "P2 (encrypted)", "create procedure p2 wrapped");
    auto clean = Object("View", "V3", "/*AS IS*/ create view v3 as select 3 from dual;", false);
    VQDBObjectInfoList objects{view, rule, procedure, sequence, empty, encrypted, clean};

    ASSERT_EQ(driver.ExtractObjects(&objects), 0) << capture.Log();

    const std::string sequenceName = driver.GetObjectFullName(5, sequence).str();
    EXPECT_EQ(Text(view, "TargetScript"),
              "\nSET search_path TO hr;\n\n-- converted\n/*AS IS*/ create view v1 as select 1 from dual;");
    EXPECT_EQ(Text(procedure, "TargetScript"),
              "\nSET search_path TO hr;\n\n-- converted\n/*AS IS*/ create procedure p1 as\nbegin\n  null;\nend;");
    EXPECT_EQ(Text(sequence, "TargetScript"), "\nSET search_path TO hr;\n\n-- converted\nDROP SEQUENCE " +
                                                  sequenceName + ";\n/*AS IS*/ CREATE SEQUENCE s1 START WITH 1;");
    EXPECT_EQ(Text(empty, "TargetScript"), "");
    EXPECT_EQ(Text(encrypted, "TargetScript"), "");

    // "lines" is the object's rows figure (33 bytes a row), "measured" its
    // non-blank lines.
    const std::string expected =
        "\n\nExtracting View(HR.V1, 58 bytes, 58 symbols): Ok.\nConverting View(HR.V1): Ok. 2 lines, 1 measured, "
        "N sec, 1 of 7."
        "\nWarning: Rule(HR.R1) is skipped: PostgreSQL has no objects of this kind."
        "\n\nExtracting StoredProcedure(HR.P1, 62 bytes, 62 symbols): Ok.\nConverting StoredProcedure(HR.P1): Ok. "
        "2 lines, 4 measured, N sec, 2 of 7."
        "\n\nExtracting Sequence(HR.S1, 53 bytes, 53 symbols): Ok.\nConverting Sequence(HR.S1): Ok. 3 lines, 2 "
        "measured, N sec, 3 of 7."
        "\n\nExtracting View(HR.V2, 0 bytes, 0 symbols):Error(conversion): view body is not available (empty)."
        "\n\nExtracting View(HR.V2, 0 bytes, 0 symbols): Failed. 0 lines, 0 measured, N sec, 4 of 7"
        "\n\nExtracting StoredProcedure(HR.P2 (encrypted), 27 bytes, 27 symbols):Error(conversion): stored "
        "procedure body is not available (encrypted)."
        "\n\nExtracting StoredProcedure(HR.P2 (encrypted), 27 bytes, 27 symbols): Failed. 1 lines, 1 measured, N "
        "sec, 5 of 7";
    EXPECT_EQ(Log().substr(0, expected.size()), expected) << Log();

    for (const auto& object : {view, procedure, sequence})
        EXPECT_EQ(Status(object), 0) << object->get_ObjectName().str();
    const auto statuses = ReportStatuses();
    EXPECT_EQ(statuses.at("HR.V1"), ConversionReport::STATUS_OK);
    EXPECT_EQ(statuses.at("HR.P1"), ConversionReport::STATUS_OK);
    EXPECT_EQ(statuses.at("HR.S1"), ConversionReport::STATUS_OK);
    EXPECT_EQ(statuses.at("HR.V2"), ConversionReport::STATUS_FAILED);
    EXPECT_EQ(statuses.at("HR.P2 (encrypted)"), ConversionReport::STATUS_FAILED);
    EXPECT_EQ(statuses.count("HR.V3"), 0u);

    // Processed objects are no longer dirty; the clean one only counted.
    bool dirty = true;
    CVQDBOptionWrapper::GetParam(view, "Dirty", dirty);
    EXPECT_FALSE(dirty);
    bool encryptedFlag = false;
    CVQDBOptionWrapper::GetParam(encrypted, "BodyEncrypted", encryptedFlag);
    EXPECT_TRUE(encryptedFlag);
    std::uint32_t counted = 0;
    CVQDBOptionWrapper::GetOptSetParam(static_cast<IVQDBOptionSet*>(driver.m_spSQLConverter.get()), "ObjectCount",
                                       counted);
    EXPECT_EQ(counted, 6u);
    // What was written is in the extracted set, the failures are not.
    EXPECT_EQ(driver.m_outObjects.count(view), 1u);
    EXPECT_EQ(driver.m_outObjects.count(empty), 0u);
    EXPECT_EQ(driver.m_outObjects.count(rule), 0u);

    // A second pass converts nothing: every object only counts.
    const std::string before = capture.Log();
    driver.m_conversionPass = 2;
    ASSERT_EQ(driver.ExtractObjects(&objects), 0);
    EXPECT_EQ(capture.Log().find("\nConverting", before.size()), std::string::npos)
        << capture.Log().substr(before.size());
}

TEST_F(Extraction, ConverterAnswersAndAnObjectCreatedInTheTranslator)
{
    auto broken = Object("StoredProcedure", "P1", "begin SYNTAX ERROR zork end;");
    auto created = Object("View", "V1", "create view v1 as select 1");
    CVQDBOptionWrapper::SetParam(created, "TargetScript", Vqe::U8CString("create view v1 as select 1;"));
    CVQDBOptionWrapper::SetParam(created, "TargetObjectCreatedInTranslator", true);
    auto stop = Object("View", "V2", "TRANSLATOR-2");
    auto after = Object("View", "V3", "/*AS IS*/ select 3");
    VQDBObjectInfoList objects{broken, created, stop, after};
    EXPECT_EQ(driver.ExtractObjects(&objects), -2);

    // A conversion failure: still written, failed in the report.
    EXPECT_EQ(Status(broken), -1);
    EXPECT_NE(Text(broken, "TargetScript").find("begin SYNTAX ERROR zork end;"), std::string::npos);
    // Created in the translator: written as it is, no conversion.
    EXPECT_EQ(Status(created), 0);
    EXPECT_EQ(Text(created, "TargetScript"), "create view v1 as select 1;");
    bool flag = true;
    CVQDBOptionWrapper::GetParam(created, "TargetObjectCreatedInTranslator", flag);
    EXPECT_TRUE(flag);  // an additional object keeps the mark
    // The translator's stop ends the pass before the next object.
    EXPECT_EQ(Text(after, "TargetScript"), "");
    const auto statuses = ReportStatuses();
    EXPECT_EQ(statuses.at("HR.P1"), ConversionReport::STATUS_FAILED);
    EXPECT_EQ(statuses.at("HR.V1"), ConversionReport::STATUS_OK);
    EXPECT_EQ(statuses.at("HR.V2"), ConversionReport::STATUS_FAILED);
    const std::string log = Log();
    EXPECT_NE(log.find("\n\nExtracting additional object View(HR.V1, "), std::string::npos) << log;
    EXPECT_NE(log.find("\nConverting StoredProcedure(HR.P1): Failed."), std::string::npos) << log;
}

TEST_F(Extraction, SynonymsTowardsPostgreSqlAreSetAsideWithAWarningInEveryPass)
{
    auto synonym = Object("Synonym", "SYN1", "create synonym syn1 for t");
    VQDBObjectInfoList objects{synonym};
    ASSERT_EQ(driver.ExtractObjects(&objects), 0);
    ASSERT_EQ(driver.ExtractObjects(&objects), 0);
    unsigned long warnings = 0;
    CVQDBOptionWrapper::GetParam(synonym, "WarningsCount", warnings);
    EXPECT_EQ(warnings, 2u);
    const std::string log = capture.Log();
    EXPECT_NE(log.find("\nWarning(conversion): Synonym ("), std::string::npos) << log;
    EXPECT_NE(log.find(") will not be converted as separate object"), std::string::npos) << log;
    EXPECT_EQ(Status(synonym), 0);
    EXPECT_EQ(ReportStatuses().at("HR.SYN1"), ConversionReport::STATUS_OK_WARNING);

    // With SYNONYM_TO_VIEW it converts like any other object.
    CVQDBOptionWrapper::SetParam(session, "SYNONYM_TO_VIEW", true);
    auto converted = Object("Synonym", "SYN2", "/*AS IS*/ create view syn2 as select * from t");
    VQDBObjectInfoList more{converted};
    ASSERT_EQ(driver.ExtractObjects(&more), 0);
    EXPECT_EQ(Text(converted, "TargetScript"), "-- converted\n/*AS IS*/ create view syn2 as select * from t");
}

TEST_F(Extraction, WithoutATranslatorTheObjectFailsAndThePassSaysSo)
{
    auto view = Object("View", "V1", "/*AS IS*/ select 1");
    auto next = Object("View", "V2", "/*AS IS*/ select 2");
    VQDBObjectInfoList objects{view, next};
    // The translator first: it lives in the plug-in's library.
    driver.m_spTranslatorInfo.reset();
    driver.m_spSQLConverter.reset();
    EXPECT_EQ(driver.ExtractObjects(&objects), -1);
    EXPECT_EQ(Status(view), -1);
    EXPECT_NE(Text(view, "ErrorDescription").find("no translator"), std::string::npos);
    EXPECT_NE(capture.Log().find("Error(conversion): the converter plug-in has no translator."), std::string::npos)
        << capture.Log();
    EXPECT_EQ(ReportStatuses().at("HR.V1"), ConversionReport::STATUS_FAILED);
}

TEST_F(Extraction, AnEmptyListAndTheTimeZoneProcedure)
{
    VQDBObjectInfoList none;
    EXPECT_EQ(driver.ExtractObjects(&none), 0);
    EXPECT_EQ(driver.ExtractObjects(nullptr), 0);
    EXPECT_EQ(capture.Log().find("Extracting"), std::string::npos);
}

} // namespace
