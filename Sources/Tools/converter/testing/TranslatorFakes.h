// A converter plug-in that only hands out its translator, and a translator
// that records what the driver's parts tell it and answers a set pattern
// report; every other call answers 0.
#pragma once

#include "interfaces/IVQDBSQLConverter2.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "optionhost/OptionsHost.h"

#include <memory>
#include <string>
#include <vector>

namespace morvane::testing {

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
    Vqe::U8CString GetPatternReport() override { return patternReport.c_str(); }
    int get_ConversionReportLog(const Vqe::U8CString&, Vqe::U8CString&) override { return 0; }

    std::string patternReport;
};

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
    Vqe::U8CString GetPatternReport() override
    {
        return translator ? translator->GetPatternReport() : Vqe::U8CString();
    }
    int get_ConversionReportLog(const Vqe::U8CString&, Vqe::U8CString&) override { return 0; }
    int set_ConverterDevelopmentMode(bool) override { return 0; }
    int set_SpecificCallBack(VQDBTranslatorProgressCallback) override { return 0; }
    int set_SpecificCallBackParam(void*) override { return 0; }
    void removeCurrentParser() override {}
    int set_SourceInfo(const char*, const char*) override { return 0; }
    int get_ConvertTimes(ConvertProfileInfo&) override { return 0; }
};

} // namespace morvane::testing
