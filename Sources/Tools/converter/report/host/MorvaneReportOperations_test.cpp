// The driver answers its report operations through the report parts, also
// when called through its host interface.
#include "objects/ObjectInfo.h"
#include "testing/TestMorvane.h"
#include "testing/TranslatorFakes.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
