// The generator hands the converter plug-in's translator to the driver and
// names the script the translator's reports speak of.
#include "ddl/testing/GeneratorFixture.h"

#include "interfaces/IVQDBSQLConverter2.h"
#include "optionhost/OptionsHost.h"
#include "interfaces/IVQDBSQLTranslator.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

// Records what the generator tells the translator; every other call answers 0.
class RecordingTranslator : public IVQDBSQLTranslator {
public:
    std::vector<std::string> queryNames;
    std::vector<bool> developmentModes;

    int set_QueryName(const char* name) override
    {
        if (name)
            queryNames.emplace_back(name);
        return 0;
    }
    int set_TranslatorDevelopmentMode(bool on) override
    {
        developmentModes.push_back(on);
        return 0;
    }
    int set_TranslatorStartStageNumber(std::int64_t) override { return 0; }
    int set_TranslatorParseOnlyMode(bool) override { return 0; }
    int set_StatFlag(std::uint16_t) override { return 0; }
    int set_TraceMode(bool) override { return 0; }
    int set_OutputFolder(const char*) override { return 0; }
    int set_InputFolder(const char*) override { return 0; }
    int set_ExecuteFolder(const char*) override { return 0; }
    int set_AbsoluteInputFolder(const Vqe::U8CString&) override { return 0; }
    int set_BuildVersion(const Vqe::U8CString&) override { return 0; }
    int set_ConvertingFilePath(const Vqe::U8CString&) override { return 0; }
    int set_NamesKeeper(NamesKeeper*) override { return 0; }
    int set_DevelopmentFolder(const char*) override { return 0; }
    int set_PatternsLogFileName(const char*) override { return 0; }
    int set_ObjectLogName(const char*) override { return 0; }
    int set_ObjectId(std::int32_t) override { return 0; }
    Vqe::U8CString get_XmlSourceFileName() override { return {}; }
    Vqe::U8CString get_XmlTargetFileName() override { return {}; }
    int set_IniFilePath(const Vqe::U8CString&) override { return 0; }
    int set_Log(std::shared_ptr<ILog>) override { return 0; }
    int set_Profiler(std::shared_ptr<IProfiler>) override { return 0; }
    int set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>) override { return 0; }
    int set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>) override { return 0; }
    int get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>&) override { return 0; }
    int get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>&) override { return 0; }
    int set_ProcessManager(void*) override { return 0; }
    int Init(const char*) override { return 0; }
    int Save() override { return 0; }
    int set_UsingXSLT(std::uint64_t) override { return 0; }
    int reset_UsingXSLT() override { return 0; }
    int set_SourceSQLTree(const Vqe::U8CString&) override { return 0; }
    int get_TargetSQLTree(Vqe::U8CString&) override { return 0; }
    int Translate(VQDBTranslatorProgressCallback, void*) override { return 0; }
    int set_Parser(std::shared_ptr<IVQDBSQLParser>) override { return 0; }
    std::shared_ptr<UndefinedTokens> GetUndefinesTokens() override { return {}; }
    int AddParameter(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) override { return 0; }
    int SetParameterInContext(const Vqe::U8CString&, const Vqe::U8CString&) override { return 0; }
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>&) override { return 0; }
    Vqe::U8CString GetPatternReport() override { return {}; }
    int get_ConversionReportLog(const Vqe::U8CString&, Vqe::U8CString&) override { return 0; }
};

// A converter plug-in that only hands out its translator (or none).
class TranslatorOnlyConverter : public OptionsHost<IVQDBSQLConverter2> {
public:
    std::shared_ptr<RecordingTranslator> translator;

    std::shared_ptr<IVQDBSQLTranslatorInfo> get_TranslatorInfo() override { return translator; }
    std::shared_ptr<IVQDBSQLTranslator> get_Translator() override { return translator; }
    int set_Log(std::shared_ptr<ILog>) override { return 0; }
    int set_IniFilePath(const Vqe::U8CString&) override { return 0; }
    int set_Profiler(std::shared_ptr<IProfiler>) override { return 0; }
    int set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>) override { return 0; }
    int set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>) override { return 0; }
    int get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>&) override { return 1; }
    int get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>&) override { return 1; }
    int Init(const char*) override { return 0; }
    int set_SourceQueryXML(const Vqe::U8CString&) override { return 0; }
    int set_SourceQuery(const Vqe::U8CString&) override { return 0; }
    int get_TargetQuery(Vqe::U8CString&) override { return 0; }
    int get_SourceXML(Vqe::U8CString&) override { return 0; }
    int get_TargetXML(Vqe::U8CString&) override { return 0; }
    int set_ConvertingObject(std::shared_ptr<IVQDBObjectInfo>) override { return 0; }
    int get_ConvertingObject(std::shared_ptr<IVQDBObjectInfo>&) override { return 1; }
    int Parse() override { return 0; }
    int Convert(bool) override { return 0; }
    int TranslatorAddParameter(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) override
    {
        return 0;
    }
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>&) override { return 0; }
    int SetLastError(std::int64_t, const char*, const char*, const ErrorList*) override { return 0; }
    Vqe::U8CString GetPatternReport() override { return {}; }
    int get_ConversionReportLog(const Vqe::U8CString&, Vqe::U8CString&) override { return 0; }
    int set_ConverterDevelopmentMode(bool) override { return 0; }
    int set_SpecificCallBack(VQDBTranslatorProgressCallback) override { return 0; }
    int set_SpecificCallBackParam(void*) override { return 0; }
    void removeCurrentParser() override {}
    int set_SourceInfo(const char*, const char*) override { return 0; }
    int get_ConvertTimes(ConvertProfileInfo&) override { return 0; }
};

class TranslatorHandOver : public GeneratorTest {
protected:
    std::shared_ptr<TranslatorOnlyConverter> converter = std::make_shared<TranslatorOnlyConverter>();
    void SetUp() override
    {
        converter->translator = std::make_shared<RecordingTranslator>();
        host.SetConverter(converter);
        host.SetOutFilesName("orders");
        Add("Table", "CREATE TABLE public.orders (id INTEGER);");
    }
};

TEST_F(TranslatorHandOver, TheScriptNameFollowsTheImportOrder)
{
    for (const auto& [order, name] : std::vector<std::pair<short, std::string>>{
             {IMPORT_ORDER_CLEAN, "orders_ddl.sql"}, {IMPORT_ORDER_READY, "orders_ddl.sql"},
             {IMPORT_ORDER_FAST, "orders_tab.sql"}}) {
        converter->translator = std::make_shared<RecordingTranslator>();
        host.SetOrder(order);
        ASSERT_EQ(Generate(), 0) << name;
        EXPECT_EQ(host.GetTranslatorInfo(), converter->translator) << name;
        EXPECT_EQ(converter->translator->queryNames, std::vector<std::string>{name});
        // The table script ends with the development mode switched off.
        EXPECT_EQ(converter->translator->developmentModes, std::vector<bool>{false}) << name;
    }
}

TEST_F(TranslatorHandOver, WithoutATranslatorOrAPlugInNothingIsNamed)
{
    host.SetOrder(IMPORT_ORDER_CLEAN);
    converter->translator.reset();
    EXPECT_EQ(Generate(), 0);
    EXPECT_EQ(host.GetTranslatorInfo(), nullptr);

    // No plug-in: the driver keeps what it had.
    auto kept = std::make_shared<RecordingTranslator>();
    host.SetConverter(nullptr);
    host.SetTranslatorInfo(kept);
    EXPECT_EQ(Generate(), 0);
    EXPECT_EQ(host.GetTranslatorInfo(), kept);
    EXPECT_EQ(kept->queryNames, std::vector<std::string>{"orders_ddl.sql"});
}

TEST_F(TranslatorHandOver, TheTestEnvironmentHandsItOverAgainForTheTableScript)
{
    host.SetTestEnvNear(true);
    ASSERT_EQ(Generate(), 0);
    // Named once, in Generate; the table script's hand-over names nothing.
    EXPECT_EQ(converter->translator->queryNames.size(), 1u);
    EXPECT_EQ(host.GetTranslatorInfo(), converter->translator);
}

} // namespace
} // namespace ddltest
