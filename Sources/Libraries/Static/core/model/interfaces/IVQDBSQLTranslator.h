// The rule-stage translator plug-in's interfaces. The translator object is
// handed out in two ways: as IVQDBSQLTranslatorInfo to callers that only keep
// it (the converter driver), and as IVQDBSQLTranslator to callers that set it
// up. The info interface has nothing but its destructor and the translator
// interface extends it by single inheritance, so a holder of the info reaches
// the operations with a static_cast: no run-time type information has to
// agree between the separately built libraries.
//
// The slot order below (destructor first) is the contract between the
// libraries; new operations go at the end. Results are 0 for success and
// negative for failure unless a comment says otherwise. Texts given as
// const char* are NUL-terminated UTF-8 and may be null where a comment says
// that a null changes nothing.
#pragma once

#include "strings/U8CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class IVQDBDatabaseInfo2;
class IVQDBErrorInfo;
class IVQDBSQLParser;
class ILog;
class IProfiler;
class NamesKeeper;

// The progress report of a translation: the callback parameter, two
// counters, a text and three further counters; the translator decides what
// they mean, the converter program only forwards them.
using VQDBTranslatorProgressCallback = int (*)(void* parameter, std::uint64_t, std::uint64_t, Vqe::U8CString,
                                               std::uint64_t, std::uint64_t, std::uint64_t);

class IVQDBSQLTranslatorInfo {
public:
    virtual ~IVQDBSQLTranslatorInfo() = default;
};

class IVQDBSQLTranslator : public IVQDBSQLTranslatorInfo {
public:
    // The parser's tokens used without a definition (IVQDBSQLParser's own
    // type: token to text).
    using UndefinedTokens = std::map<std::string, std::string>;

    ~IVQDBSQLTranslator() override = default;

    virtual int set_TranslatorStartStageNumber(std::int64_t number) = 0;
    virtual int set_TranslatorDevelopmentMode(bool on) = 0;
    virtual int set_TranslatorParseOnlyMode(bool on) = 0;
    virtual int set_QueryName(const char* name) = 0;
    virtual int set_StatFlag(std::uint16_t flag) = 0;
    virtual int set_TraceMode(bool on) = 0;
    virtual int set_OutputFolder(const char* folder) = 0;
    virtual int set_InputFolder(const char* folder) = 0;
    virtual int set_ExecuteFolder(const char* folder) = 0;
    virtual int set_AbsoluteInputFolder(const Vqe::U8CString& folder) = 0;
    virtual int set_BuildVersion(const Vqe::U8CString& version) = 0;
    virtual int set_ConvertingFilePath(const Vqe::U8CString& path) = 0;
    // Not owned by the translator.
    virtual int set_NamesKeeper(NamesKeeper* keeper) = 0;
    virtual int set_DevelopmentFolder(const char* folder) = 0;
    virtual int set_PatternsLogFileName(const char* path) = 0;
    virtual int set_ObjectLogName(const char* name) = 0;
    virtual int set_ObjectId(std::int32_t id) = 0;
    virtual Vqe::U8CString get_XmlSourceFileName() = 0;
    virtual Vqe::U8CString get_XmlTargetFileName() = 0;
    virtual int set_IniFilePath(const Vqe::U8CString& path) = 0;
    virtual int set_Log(std::shared_ptr<ILog> log) = 0;
    virtual int set_Profiler(std::shared_ptr<IProfiler> profiler) = 0;
    virtual int set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) = 0;
    virtual int set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) = 0;
    virtual int get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) = 0;
    virtual int get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) = 0;
    // An untyped pointer to the process manager of nested conversions.
    virtual int set_ProcessManager(void* manager) = 0;
    virtual int Init(const char* optionsXml) = 0;
    virtual int Save() = 0;
    virtual int set_UsingXSLT(std::uint64_t rule) = 0;
    virtual int reset_UsingXSLT() = 0;
    virtual int set_SourceSQLTree(const Vqe::U8CString& tree) = 0;
    virtual int get_TargetSQLTree(Vqe::U8CString& tree) = 0;
    virtual int Translate(VQDBTranslatorProgressCallback callback, void* parameter) = 0;
    // -4 for an empty parser.
    virtual int set_Parser(std::shared_ptr<IVQDBSQLParser> parser) = 0;
    virtual std::shared_ptr<UndefinedTokens> GetUndefinesTokens() = 0;
    // The third text is ignored.
    virtual int AddParameter(const Vqe::U8CString& name, const Vqe::U8CString& value,
                             const Vqe::U8CString& unused) = 0;
    // "tr_schema", "tr_object" and "tr_id" (case-sensitive); other names
    // change nothing. Always 0.
    virtual int SetParameterInContext(const Vqe::U8CString& name, const Vqe::U8CString& value) = 0;
    virtual int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) = 0;
    virtual Vqe::U8CString GetPatternReport() = 0;
    virtual int get_ConversionReportLog(const Vqe::U8CString& objectName, Vqe::U8CString& log) = 0;
    // A new translator of the same settings, databases, parser and options
    // whose runs may go on a thread of their own beside this one's (each
    // with its own stage trees, stylesheets and transform context); null
    // where this translator's runs leave something behind that a second
    // one would not (development files, statistics, nested conversions).
    // Made on the thread that drives this translator, while none of them
    // runs. Appended after the last slot, so that no slot moves.
    virtual std::shared_ptr<IVQDBSQLTranslator> MakeSibling() { return nullptr; }
};
