// The rule-stage translator: turns the XML parse tree of one piece of
// source code into the target tree by running, stage by stage, the rule
// stylesheets of the stage map whose conditions hold for the source and
// target DBMS.
//
// The object embeds its own conversion context, shared by every stylesheet
// of every run: the translator writes its settings there and reads back what
// the extension functions leave (terminate flag, pattern counters, report
// table). The members and operations are split over several files:
// VQDBSQLTranslator.cpp (settings), StageSelection.cpp, WorkingFiles.cpp,
// TranslationRun.cpp and PatternReport.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "engine/XMLTransform.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "stagemap/XsltTable.h"
#include "strings/U8CString.h"
#include "xml/XmlDocument.h"

class IVQDBDatabaseInfo;

class CVQDBSQLTranslator : public IVQDBSQLTranslator {
public:
    // One selected rule, a stage of the run.
    struct XSLT_INFO {
        std::uint64_t nId = 0;
        Vqe::U8CString strType;
        Vqe::U8CString strName;
        Vqe::U8CString strPath;
        std::int64_t nReserved = -1;
        Vqe::U8CString strStage;  // the name of the map's stage it belongs to
    };
    struct TRANSLATOR_STAGE_INFO {
        std::uint64_t nId = 0;
        Vqe::U8CString strName;
        Vqe::U8CString strFileName;
        Vqe::U8CString strFileName2;
    };

    CVQDBSQLTranslator();
    CVQDBSQLTranslator(const CVQDBSQLTranslator&) = delete;
    CVQDBSQLTranslator& operator=(const CVQDBSQLTranslator&) = delete;
    ~CVQDBSQLTranslator() override;

    int set_TranslatorStartStageNumber(std::int64_t number) override;
    int set_TranslatorDevelopmentMode(bool on) override;
    int set_TranslatorParseOnlyMode(bool on) override;
    int set_QueryName(const char* name) override;
    int set_StatFlag(std::uint16_t flag) override;
    int set_TraceMode(bool on) override;
    int set_OutputFolder(const char* folder) override;
    int set_InputFolder(const char* folder) override;
    int set_ExecuteFolder(const char* folder) override;
    int set_AbsoluteInputFolder(const Vqe::U8CString& folder) override;
    int set_BuildVersion(const Vqe::U8CString& version) override;
    int set_ConvertingFilePath(const Vqe::U8CString& path) override;
    int set_NamesKeeper(NamesKeeper* keeper) override;
    int set_DevelopmentFolder(const char* folder) override;
    int set_PatternsLogFileName(const char* path) override;
    int set_ObjectLogName(const char* name) override;
    int set_ObjectId(std::int32_t id) override;
    Vqe::U8CString get_XmlSourceFileName() override;
    Vqe::U8CString get_XmlTargetFileName() override;
    int set_IniFilePath(const Vqe::U8CString& path) override;
    int set_Log(std::shared_ptr<ILog> log) override;
    int set_Profiler(std::shared_ptr<IProfiler> profiler) override;
    int set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) override;
    int set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) override;
    int get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) override;
    int get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) override;
    int set_ProcessManager(void* manager) override;
    int Init(const char* optionsXml) override;
    int Save() override;
    int set_UsingXSLT(std::uint64_t rule) override;
    int reset_UsingXSLT() override;
    // The stages see the tree without the parser's token mark type="TOKEN"
    // (no stage reads it); every other attribute stays.
    int set_SourceSQLTree(const Vqe::U8CString& tree) override;
    int get_TargetSQLTree(Vqe::U8CString& tree) override;
    // A run that applies a rule consumes the source tree (SetTarget): each
    // run needs set_SourceSQLTree before it.
    int Translate(VQDBTranslatorProgressCallback callback, void* parameter) override;
    int set_Parser(std::shared_ptr<IVQDBSQLParser> parser) override;
    std::shared_ptr<UndefinedTokens> GetUndefinesTokens() override;
    int AddParameter(const Vqe::U8CString& name, const Vqe::U8CString& value, const Vqe::U8CString& unused) override;
    int SetParameterInContext(const Vqe::U8CString& name, const Vqe::U8CString& value) override;
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) override;
    Vqe::U8CString GetPatternReport() override;
    int get_ConversionReportLog(const Vqe::U8CString& objectName, Vqe::U8CString& log) override;
    // The sibling is set up here, on the calling thread: its stylesheets
    // are read and compiled before it first runs (the rule files and their
    // archives are read by process-wide code).
    std::shared_ptr<IVQDBSQLTranslator> MakeSibling() override;

    // ---- used by the other files of the translator ----
    int SetLastError(std::int64_t code, const char* description, const char* detail);

    // Stage selection.
    // The rules of the run's direction, in order. missing, when given,
    // receives the shipped stage files the map names for the direction that
    // are not installed (they are left out of the run).
    void GetXsltArray(std::vector<XSLT_INFO>& rules, std::vector<std::string>* missing = nullptr) const;
    // Why the installed rule set cannot convert this direction, naming the
    // file and its fault, or "": a stage map that did not read, a stage of
    // the direction missing or damaged, or a database target of another
    // family than the source's that no rule converts into.
    std::string RuleSetFault();
    // The kinds of stage (the stage names of the shipped map) that a
    // conversion from `source` into `target` cannot do without; none for a
    // direction the shipped map does not convert.
    static std::vector<std::string> NeededStageNames(std::int64_t source, std::int64_t target);
    std::shared_ptr<xsltwrap::LIBXMLTransformDoc> GetTransformHelper(const XSLT_INFO& rule);
    void FormSkippedStages();
    bool IsSkippedStage(const Vqe::U8CString& name) const;
    int get_StageXsltNumber(std::uint64_t* count);
    int get_StageXsltInfo(std::int64_t stage, TRANSLATOR_STAGE_INFO& info);

    // Working files.
    Vqe::U8CString GetFileName(std::int64_t stage, const char* suffix) const;
    std::filesystem::path XmlSourceFilePath() const;
    std::filesystem::path XmlTargetFilePath() const;
    int Save(Vqe::XmlDocument doc, const std::filesystem::path& base);
    bool saveFileFromString(const std::filesystem::path& path, const Vqe::U8CString& text);
    void tryRenameTranslatorFiles();
    void NormalizeJavaFileName(Vqe::U8CString& name) const;
    static Vqe::U8CString GetDbFileNamePart(const std::shared_ptr<IVQDBDatabaseInfo>& info);

    // The run.
    int Transform(VQDBTranslatorProgressCallback callback, void* parameter, const std::vector<XSLT_INFO>& rules);
    void XsltTranslateError(const char* message, const XSLT_INFO& rule, const Vqe::U8CString& unused = {},
                            bool unused2 = false);
    bool PreprocessFormattingSqlStage(xmlNodePtr element);
    int AddOptionsParam(const std::shared_ptr<xsltwrap::LIBXMLTransformDoc>& transform);
    int SetVBPart();

    // For the tests of this library: the stage map and the context.
    CGlobalXsltMap* StageMap() const { return pStageMap; }
    xsltwrap::TransformContext& Context() { return context; }

private:
    void FreeDocuments();
    // Replaces docTarget by the next stage's result, freeing it unless it is
    // the source document.
    void SetTarget(xmlDocPtr next);

    std::shared_ptr<IVQDBDatabaseInfo2> spSourceInfo;
    std::shared_ptr<IVQDBDatabaseInfo2> spTargetInfo;
    Vqe::U8CString strOptionsXml;
    xmlDocPtr docSource = nullptr;
    xmlDocPtr docTarget = nullptr;
    xsltwrap::TransformContext context;
    std::shared_ptr<IVQDBErrorInfo> spLastError;
    CGlobalXsltMap* pStageMap = nullptr;
    std::map<Vqe::U8CString, Vqe::U8CString> mapParameters;
    std::map<std::string, std::string> mapObjects;
    std::shared_ptr<IProfiler> spProfiler;
    std::list<Vqe::U8CString> lstSkippedStages;
    bool bTraceMode = false;
    std::uint16_t nStatFlag = 0;
    bool bDevelopmentMode = false;
    bool bParseOnlyMode = false;
    std::int64_t nStartStageNumber = 0;
    Vqe::U8CString strQueryName;
    Vqe::U8CString strOutputFolder;
    Vqe::U8CString strInputFolder;
    Vqe::U8CString strExecuteFolder;
    Vqe::U8CString strAbsoluteInputFolder;
    Vqe::U8CString strBuildVersion;
    Vqe::U8CString strConvertingFilePath;
    Vqe::U8CString strDevelopmentFolder;
    Vqe::U8CString strPatternsLogFileName;
    Vqe::U8CString strObjectLogName;
    std::vector<std::uint64_t> vecUsingXslt;
    std::shared_ptr<IVQDBSQLParser> spParser;
    std::map<Vqe::U8CString, std::shared_ptr<xsltwrap::LIBXMLTransformDoc>> mapTransformCache;
    // Why GetTransformHelper gave no transform, naming the rule set's file;
    // empty when it did not say.
    std::string strTransformFault;
    std::deque<Vqe::U8CString> dqWorkingFiles;
    bool bRecordWorkingFiles = false;
};

// Text as UTF-8: well-formed UTF-8 stays, anything else is read as Latin-1.
std::string TranslatorUtf8(const std::string& text);
