// The driver answers its report operations through the report parts, also
// when called through its host interface.
#include "objects/ObjectInfo.h"
#include "report/manager/ReportManager.h"
#include "testing/ReportObjects.h"
#include "testing/TestMorvane.h"
#include "testing/TranslatorFakes.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(MorvaneReportOperations, StatusWordsAndObjectStatus)
{
    morvane::testing::TestMorvane driver;
    IMorvaneInternal& host = driver;
    EXPECT_EQ(host.ConversionStatusToString(0), "Ok");
    EXPECT_EQ(host.ConversionStatusToString(2), "Skipped");
    EXPECT_EQ(host.ConversionStatusToString(3), "Generated");
    EXPECT_EQ(host.ConversionStatusToString(1), "Failed");

    auto object = std::make_shared<CPlainObjectInfo>();
    EXPECT_EQ(host.GetObjectConversionStatus(object), 1);
    CVQDBOptionWrapper::SetOptSetParam<int>(object.get(), "ConvertStatus", 0);
    EXPECT_EQ(host.GetObjectConversionStatus(object), 0);
    CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "ParserError", true);
    EXPECT_EQ(host.GetObjectConversionStatus(object), 4);
}

class ReportingDriver : public morvane::testing::TestMorvane {
public:
    void SetConverter(std::shared_ptr<IVQDBSQLConverter2> converter) { m_spSQLConverter = std::move(converter); }
    void SetGenerateReport(bool on) { m_generateReport = on; }
    void SetResultsFolder(const char* folder) { m_dirExportFiles = folder; }
};

TEST(MorvaneReportOperations, TranslatorReportOnlyWhenReportsAreMadeAndAPlugInIsThere)
{
    ReportingDriver driver;
    IMorvaneInternal& host = driver;
    EXPECT_EQ(host.GetTranslatorReportXML(), "");

    auto converter = std::make_shared<morvane::testing::TranslatorOnlyConverter>();
    driver.SetConverter(converter);
    EXPECT_EQ(host.GetTranslatorReportXML(), "");  // no translator in the plug-in
    converter->translator = std::make_shared<morvane::testing::RecordingTranslator>();
    converter->translator->patternReport = "<Object key=\"1\"/><Report pattern=\"p\"/>";
    EXPECT_EQ(host.GetTranslatorReportXML(), converter->translator->patternReport.c_str());

    driver.SetGenerateReport(false);
    EXPECT_EQ(host.GetTranslatorReportXML(), "");
}

TEST(MorvaneReportOperations, ReportPathsStayInTheReportFolder)
{
    ReportingDriver driver;
    driver.SetResultsFolder("/out/run 1");
    IMorvaneInternal& host = driver;
    struct Case {
        const char* name;
        const char* path;  // empty: refused
    };
    const Case cases[] = {
        {"", "/out/run 1/reports"},
        {".", "/out/run 1/reports"},
        {"index.html", "/out/run 1/reports/index.html"},
        {"objects/hr.emp.json", "/out/run 1/reports/objects/hr.emp.json"},
        {"a/../b.html", "/out/run 1/reports/b.html"},
        {"it's \"x\" <y>.html", "/out/run 1/reports/it's \"x\" <y>.html"},
        {"../index.html", ""},
        {"a/../../etc/passwd", ""},
        {"/etc/passwd", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host.GetReportPath(c.name).str(), c.path) << c.name;
}

TEST(MorvaneReportOperations, ObjectReportIsTheObjectsEntryAndErrors)
{
    ReportingDriver driver;
    IMorvaneInternal& host = driver;
    EXPECT_EQ(host.GetObjectReport("hr.emp"), "") << "no report manager";

    auto manager = ReportManager::Factory(&driver);
    EXPECT_EQ(host.GetObjectReport("hr.emp"), "") << "no report model";
    manager->InitMorvaneDataModelForAnOutside();
    auto table = ReportTesting::Make<ReportTesting::Table>("hr", "emp", 0);
    auto view = ReportTesting::Make<ReportTesting::View>("hr", "v\"<1>", 0);
    manager->AddTable(table);
    manager->AddObject(view);
    manager->SetObjInfo_ToMFAO(table, 10, 2048, 7);
    manager->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_OK);
    manager->SetObjStatus_ToMFAO(view, ConversionReport::STATUS_FAILED);
    manager->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, view, "no such column \"x\"");

    const std::string emp = host.GetObjectReport("hr.emp").str();
    EXPECT_NE(emp.find("\"object_name\":\"hr.emp\""), std::string::npos) << emp;
    EXPECT_NE(emp.find("\"value_count\":10,\"size_of_bytes\":2048,\"line_count\":7"), std::string::npos) << emp;
    EXPECT_NE(emp.find("\"errors_count\":0},\"errors\":[]}"), std::string::npos) << emp;

    const std::string v = host.GetObjectReport("hr.v\"<1>").str();
    EXPECT_EQ(v.rfind("{\"object\":{\"object_name\":\"hr.v\\\"<1>\"", 0), 0u) << v;
    EXPECT_NE(v.find("\"errors_count\":1}"), std::string::npos) << v;
    EXPECT_NE(v.find("\"errors\":[{\"error_type\":\"Conversion\",\"object_name\":\"hr.v\\\"<1>\","
                     "\"error_message\":\"no such column \\\"x\\\"\"}]"),
              std::string::npos)
        << v;
    EXPECT_EQ(host.GetObjectReport("hr.other"), "");
    ReportManager::Release();
}

TEST(MorvaneReportOperations, HtmlReportEscapesEveryText)
{
    ReportingDriver driver;
    IMorvaneInternal& host = driver;
    const std::string page = host.GetHtmlReport("Run <1>", "Table \"a&b\"", "line 1\n</pre><script>x</script>").str();
    EXPECT_EQ(page.rfind("<HTML><head><meta charset=\"UTF-8\">", 0), 0u) << page;
    EXPECT_NE(page.find("<title>Run &lt;1&gt;</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h1>Table &quot;a&amp;b&quot;</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("<pre>line 1\n&lt;/pre&gt;&lt;script&gt;x&lt;/script&gt;</pre>"), std::string::npos) << page;
    EXPECT_EQ(page.find("<script>x"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 15), "</BODY></HTML>\n");
}

} // namespace
