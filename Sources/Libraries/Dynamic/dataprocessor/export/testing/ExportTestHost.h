// A host, owner and log sink for driving the exporter in tests: the host
// answers the few questions the export path asks with settings a test
// sets; the log sink keeps everything it is given.
#pragma once

#include "testing/HostStub.h"

#include "interfaces/IDataExporterOwner.h"
#include "interfaces/KrvOut.h"
#include "interfaces/StrColDelimiter.h"
#include "runtime/logging/ILog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

class ExportTestHost : public HostStub {
public:
    ExportTestHost() : delim(DB_VERSION_INFO{})
    {
        source.dbmsType = VQDB_DB_POSTGRESQL;
        target.dbmsType = VQDB_DB_POSTGRESQL;
        delim.m_colDelimiter[0] = ',';
    }

    DB_VERSION_INFO source;
    DB_VERSION_INFO target;
    mutable StrColDelimiter delim;
    KRV_OUT format = static_cast<KRV_OUT>(0);
    std::string dir;
    std::string filesName = "table";
    std::string outTextFileName;
    std::string tableName;
    std::string columnType = "TEXT";
    bool ddlOnly = false;
    bool multiExport = false;
    bool nonStop = false;

    bool IsTraceMode() const override { return true; }
    StrColDelimiter* GetDelim() const override { return &delim; }
    const char* GetDir() override { return dir.c_str(); }
    const char* GetOutFilesName() override { return filesName.c_str(); }
    const char* GetOutTextFileName() override { return outTextFileName.c_str(); }
    bool GetOutTextFileNameDefined() override { return !outTextFileName.empty(); }
    const char* GetBooleanRepresentation() override { return "Default"; }
    bool GetDDLOnly() const override { return ddlOnly; }
    bool GetNonStop() override { return nonStop; }
    KRV_OUT GetOutFormat() const override { return format; }
    void SetOutFormat(KRV_OUT f) override { format = f; }
    DB_VERSION_INFO GetInSourceDB() const override { return source; }
    DB_VERSION_INFO GetOutTargetDB() const override { return target; }
    long GetIniValueLogic(const char*, const char*) const override { return -1; }
    Vqe::U8CString GetObjectFullName(int, std::shared_ptr<IVQDBObjectInfo>) override { return tableName; }
    Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo>, bool, bool) const override { return tableName; }
    Vqe::U8CString GetObjectLogName(std::shared_ptr<IVQDBObjectInfo>) override { return tableName; }
    Vqe::U8CString GetTranslatedName(const char* name, const char*, unsigned long) override { return name; }
    Vqe::U8CString GetTableColumnType(const char*, std::shared_ptr<IColumnDescription>) override { return columnType; }
    bool IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription>) override { return true; }
    bool CheckEnableMultiExport() const override { return multiExport; }
};

class ExportTestOwner : public IDataExporterOwner {
public:
    void AddNestedTable(const char*, const char*, unsigned long) override {}
    bool GetColumWithPrimaryKey(std::shared_ptr<IVQDBTableInfo>, Vqe::U8CString&) const override { return false; }
};

class RecordingLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char* text) override { Add(log, text); }
    void WriteLogScreen(const char* text) override { Add(log, text); }
    void WriteTrace(const char* text) override { Add(trace, text); }
    void WriteTraceFV(const char* format, va_list args) override
    {
        char buffer[8192];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        Add(trace, buffer);
    }
    void WriteTraceF(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        WriteTraceFV(format, args);
        va_end(args);
    }
    void WriteLogFile(const char* text) override { Add(log, text); }
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 255; }

    std::string Log() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return log;
    }
    std::string Trace() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return trace;
    }

private:
    void Add(std::string& to, const char* text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (text)
            to += text;
    }
    mutable std::mutex m_mutex;
    std::string log;
    std::string trace;
};
