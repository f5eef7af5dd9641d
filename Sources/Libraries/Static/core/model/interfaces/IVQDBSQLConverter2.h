// The parse-translate-format plug-in's interface: one converter object turns
// one piece of source code into target code per call, with a parser and a
// translator of its own. Created through the creation object
// "CreateInstanceIVQDBSQLConverter2" of libVQDBSQLConverter
// (PluginHelpers::CreateConverter).
//
// The slot order below is the contract between the libraries: the two
// destructor entries, the six option-set operations of the base, then the
// converter's operations in the order written here. IVQDBSQLConverter adds
// no operation of its own. New operations go at the end.
//
// Results are signed: 0 success, negative failure. Convert also answers 100
// (nothing to convert) and -2 (the translator's own answer), which callers
// pass on.
#pragma once

#include "interfaces/IVQDBOptionSet.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class IVQDBDatabaseInfo2;
class IVQDBErrorInfo;
class IVQDBObjectInfo;
class ILog;
class IProfiler;

// Ten durations in milliseconds; 1 to 5 are never filled (0.0), 6 the
// parser's Parse, 7 reading the tree, 8 handing the tree to the translator,
// 9 Translate, 10 reading the target tree.
struct ConvertProfileInfo {
    double times[10] = {};
};

class IVQDBSQLConverter : public IVQDBOptionSet {
public:
    ~IVQDBSQLConverter() override = default;
};

class IVQDBSQLConverter2 : public IVQDBSQLConverter {
public:
    // The error list handed to SetLastError: text to count.
    using ErrorList = std::map<std::string, int>;

    ~IVQDBSQLConverter2() override = default;

    virtual int set_Log(std::shared_ptr<ILog> log) = 0;
    virtual int set_IniFilePath(const Vqe::U8CString& path) = 0;
    virtual int set_Profiler(std::shared_ptr<IProfiler> profiler) = 0;
    virtual int set_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) = 0;
    virtual int set_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info) = 0;
    // 1 when none is set.
    virtual int get_SourceDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) = 0;
    virtual int get_TargetDatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info) = 0;
    // The settings text "<Settings>...</Settings>"; may be null.
    virtual int Init(const char* settings) = 0;
    virtual int set_SourceQueryXML(const Vqe::U8CString& tree) = 0;
    virtual int set_SourceQuery(const Vqe::U8CString& text) = 0;
    virtual int get_TargetQuery(Vqe::U8CString& text) = 0;
    virtual int get_SourceXML(Vqe::U8CString& tree) = 0;
    virtual int get_TargetXML(Vqe::U8CString& tree) = 0;
    virtual int set_ConvertingObject(std::shared_ptr<IVQDBObjectInfo> object) = 0;
    // 1, and the output untouched, when none is set.
    virtual int get_ConvertingObject(std::shared_ptr<IVQDBObjectInfo>& object) = 0;
    virtual int Parse() = 0;
    // true forces the translation in assessment mode.
    virtual int Convert(bool translate) = 0;
    virtual int TranslatorAddParameter(const Vqe::U8CString& name, const Vqe::U8CString& value,
                                       const Vqe::U8CString& unused) = 0;
    virtual int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) = 0;
    // Texts may be null; the list may be null.
    virtual int SetLastError(std::int64_t code, const char* description, const char* nativeInfo,
                             const ErrorList* errors) = 0;
    virtual Vqe::U8CString GetPatternReport() = 0;
    virtual int get_ConversionReportLog(const Vqe::U8CString& objectName, Vqe::U8CString& log) = 0;
    virtual int set_ConverterDevelopmentMode(bool on) = 0;
    virtual int set_SpecificCallBack(VQDBTranslatorProgressCallback callback) = 0;
    virtual int set_SpecificCallBackParam(void* parameter) = 0;
    virtual void removeCurrentParser() = 0;
    // The translator under its info interface; empty without a translator.
    virtual std::shared_ptr<IVQDBSQLTranslatorInfo> get_TranslatorInfo() = 0;
    virtual std::shared_ptr<IVQDBSQLTranslator> get_Translator() = 0;
    virtual int set_SourceInfo(const char* folder, const char* name) = 0;
    virtual int get_ConvertTimes(ConvertProfileInfo& times) = 0;
};
