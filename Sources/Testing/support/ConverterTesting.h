// Test support of the converter plug-in: a log sink that keeps its traces,
// database infos of a DBMS with text options, and the plug-in as the
// converter program sets it up, loaded from the test program's folder.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "interfaces/IVQDBSQLParser.h"
#include "objects/ObjectInfo.h"
#include "runtime/logging/ILog.h"
#include "support/RecordingLog.h"
#include "runtime/plugins/PluginHelpers.h"
#include "testing/TestDatabaseInfo.h"

namespace converter::testing {

// The plug-ins' log sink: the tests' recording sink at the full trace level.
using KeptLog = morvane::testing::RecordingSink;

// The plug-ins keep their log sink in module-wide state for as long as they
// are loaded: one sink for the whole program, emptied for each use.
inline std::shared_ptr<KeptLog> SharedLog()
{
    static auto* log = new std::shared_ptr<KeptLog>(std::make_shared<KeptLog>(255));
    (*log)->log.clear();
    (*log)->trace.clear();
    return *log;
}

inline std::shared_ptr<morvane::testing::TestDatabaseInfo> Database(std::int64_t type, std::int64_t major = 15)
{
    auto info = std::make_shared<morvane::testing::TestDatabaseInfo>();
    info->version.dbmsType = type;
    info->version.dbmsSubType = -1;
    info->version.majorVersion = major;
    info->version.minorVersion = 0;
    return info;
}

inline void SetText(const std::shared_ptr<morvane::testing::TestDatabaseInfo>& info, const char* name,
                    const std::string& value)
{
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(info.get(), name, Vqe::U8CString(value.c_str()));
}

struct ErrorRecord {
    long code = -99;
    std::string description;
    std::map<std::string, int> tokens;
    bool present = false;
};

inline ErrorRecord LastError(IVQDBSQLConverter2& converter)
{
    std::shared_ptr<IVQDBErrorInfo> error;
    converter.get_LastError(error);
    ErrorRecord record;
    if (!error)
        return record;
    record.present = true;
    error->get_Code(&record.code);
    unsigned long length = 0;
    error->get_Description(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    error->get_Description(text.data(), length + 1, &length);
    text.resize(length);
    record.description = text;
    void* list = nullptr;
    if (error->get_ErrorList(&list) == 0 && list)
        record.tokens = *static_cast<std::map<std::string, int>*>(list);
    return record;
}

// Values that a plug-in stores into a caller's option set carry that
// plug-in's code (their deleters): the plug-ins stay loaded for the whole
// test program, so that a database info outliving its converter can still
// be released.
inline void KeepPluginsLoaded()
{
    static auto* converter = new std::shared_ptr<IVQDBSQLConverter2>(PluginHelpers::CreateConverter());
    static auto* translator = new std::shared_ptr<IVQDBSQLTranslator>(PluginHelpers::CreateTranslator());
    static auto* parser = new std::shared_ptr<IVQDBSQLParser>(PluginHelpers::CreateParser());
    (void)converter, (void)translator, (void)parser;
}

// The converter plug-in from the program's folder, set up as the converter
// program does it: sinks, source, target, settings.
struct ConverterRun {
    std::shared_ptr<KeptLog> log = SharedLog();
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source, target;
    std::shared_ptr<IVQDBSQLConverter2> converter;

    explicit ConverterRun(std::int64_t targetType = VQDB_DB_POSTGRESQL,
                          std::shared_ptr<morvane::testing::TestDatabaseInfo> sourceInfo = {},
                          const std::string& settings = "<Settings><Options/></Settings>")
        : source(sourceInfo ? sourceInfo : Database(VQDB_DB_POSTGRESQL)), target(Database(targetType))
    {
        KeepPluginsLoaded();
        converter = PluginHelpers::CreateConverter();
        converter->set_Log(log);
        setUpResult = converter->set_SourceDatabaseInfo(source);
        if (setUpResult == 0)
            setUpResult = converter->set_TargetDatabaseInfo(target);
        if (setUpResult == 0)
            setUpResult = converter->Init(settings.c_str());
        if (auto translator = converter->get_Translator())
            translator->set_QueryName("q1");
    }

    // Converts the text; the result of Convert.
    int Convert(const std::string& text, bool translate = false)
    {
        converter->set_SourceQuery(Vqe::U8CString(text.c_str()));
        return converter->Convert(translate);
    }

    // Converts the text as the converter program converts a file of SQL:
    // its object names the file, by which the rules tell a file's
    // statements from a database's objects.
    int ConvertFile(const std::string& text, bool translate = true)
    {
        std::shared_ptr<IVQDBObjectInfo> object = std::make_shared<CPlainObjectInfo>();
        CVQDBOptionWrapper::SetParam(object, "FilePath", Vqe::U8CString("script.sql"));
        converter->set_ConvertingObject(object);
        return Convert(text, translate);
    }

    std::string Target()
    {
        Vqe::U8CString text;
        converter->get_TargetQuery(text);
        return text.str();
    }

    int setUpResult = -99;
};

} // namespace converter::testing
