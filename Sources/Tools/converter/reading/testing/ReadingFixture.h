// Test support of the object-reading tests: a driver whose run settings the
// test sets directly, the log and trace of a real sink in the test's own
// folder, and a scripted source session for the structure reader.
#pragma once

#include "driver/Morvane.h"

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBList.h"
#include "interfaces/XMLTransform.h"
#include "objects/ObjectInfo.h"
#include "session/DatabaseSession.h"
#include "sinks/Log.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace readingtest {

using morvane::testing::TempDir;

class ReadingDriver : public Morvane {
public:
    explicit ReadingDriver(std::vector<std::string> args = {});

    using Morvane::m_datasource;
    using Morvane::m_defsFolder;
    using Morvane::m_dirExportFiles;
    using Morvane::m_impDir;
    using Morvane::m_importOrder;
    using Morvane::m_transformReplicationControlReader;
    using Morvane::m_iniFilePath;
    using Morvane::m_inSourceDB;
    using Morvane::m_objectSelections;
    using Morvane::m_projectDocument;
    using Morvane::m_selectClause;
    using Morvane::m_selectClauseFile;
    using Morvane::m_spDatabaseSession;
    using Morvane::m_spEventSender;
    using Morvane::m_spLog;
    using Morvane::m_spObjectList;
    using Morvane::m_spSQLConverter;
    using Morvane::m_templatesInForce;
    using Morvane::m_transformObjectList;
    using Morvane::m_unexpectedTokens;

    void SetTarget(DB_VERSION_INFO version);

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

// The log and trace of one test, through the converter's own sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::shared_ptr<ILog> sink() const { return m_sink; }
    std::string Log() const;
    std::string Trace() const;
    // What reached the screen since the capture began.
    std::string Screen();
    const TempDir& dir() const { return m_dir; }

private:
    TempDir m_dir;
    std::ostringstream m_screen;
    std::streambuf* m_coutBuffer = nullptr;
    std::shared_ptr<ILog> m_sink;
};

// An in-memory list whose fetch can fail at a given position (1-based;
// 0 never).
class ScriptedList : public IVQDBList<std::shared_ptr<IVQDBObjectInfo> > {
public:
    std::vector<std::shared_ptr<IVQDBObjectInfo> > items;
    std::size_t failAt = 0;

    int get_Count(unsigned long& count, unsigned long& cached) override;
    int get_Length(long* length) override;
    int get_Next(std::shared_ptr<IVQDBObjectInfo>& item) override;
    int Add(std::shared_ptr<IVQDBObject>) override { return -3; }
    int Clear() override;
    int Reset() override;

private:
    std::size_t m_position = 0;
};

// A source session that lists one script object per requested name, each
// naming a file of the given folder; the answer code, the failing position
// and the requests are the test's.
class ScriptedSession : public CDatabaseSession {
public:
    std::string folder;
    int answer = 0;
    std::size_t failAt = 0;
    std::vector<std::pair<int, std::string> > requests;
    std::vector<std::string> injected;

    int get_Objects(int type, const char* names, VQDBObjectInfoListPtr& list, unsigned long flags) override;
    using CDatabaseSession::get_Objects;
    int InjectQueryBuilderParam(const char* name, const char* value) override;
    int Connect() override { return 0; }
    int get_DbmsVersion(DB_VERSION_INFO* version) override
    {
        if (!version)
            return -1;
        *version = m_dbmsVersion;
        return 0;
    }
    using CDatabaseSession::get_DbmsVersion;
    std::shared_ptr<xsltwrap::XMLTransform> GetTransformer(unsigned) override { return {}; }
    std::shared_ptr<xsltwrap::XMLTransform> CreateMakeDependTransformer() override { return {}; }
    std::shared_ptr<xsltwrap::XMLTransform> objectTransformer;
    std::string queryAnswer;
    std::vector<std::string> queries;
    std::shared_ptr<xsltwrap::XMLTransform> CreateObjectTransformer() override { return objectTransformer; }
    int ExecuteQuery(const char* query, Vqe::U8CString& result, bool) override
    {
        queries.emplace_back(query ? query : "");
        result = queryAnswer.c_str();
        return 0;
    }
    void ReleaseTransformers() override {}
    void SetInputStream(Vqe::VQInputStream*) override {}
    void GetInputStream(Vqe::VQInputStream** stream) override { *stream = nullptr; }
    void SetOutputStream(Vqe::VQOutputStream*) override {}
    void GetOutputStream(Vqe::VQOutputStream** stream) override { *stream = nullptr; }
    void SetSimulateType(Vqe::U8CString) override {}
    int Disconnect() override { return 0; }
    int set_DbmsVersion(DB_VERSION_INFO* version) override
    {
        if (version)
            m_dbmsVersion = *version;
        return 0;
    }
    CDatabaseApi* GetDatabaseApi() override { return nullptr; }
    void* AllocateStatement() override { return nullptr; }
    void* GetEnv() override { return nullptr; }
    void* GetHDBC() override { return nullptr; }
    int GetODBCInfo(std::vector<Vqe::U8CString>&) override { return -3; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*, const char*, bool, bool) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*, const char*, const char*, const char*) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, std::map<Vqe::U8CString, Vqe::U8CString>) override { return {}; }
    int CacheSystemTables() override { return -3; }
    long GetTableRowCount(Vqe::U8CString) override { return -1; }
    int getDatabaseVersionInfo(Vqe::U8CString&) override { return -3; }
    int getDatabaseSetupParams(std::map<Vqe::U8CString, Vqe::U8CString>&) override { return -3; }
    void SetNames(const char* dbmsName, const char* version)
    {
        m_dbmsName = dbmsName;
        m_dbmsVersionString = version;
    }
};

// A compiled transform of a stylesheet file of the fixtures.
std::shared_ptr<xsltwrap::XMLTransform> FixtureTransform(const std::string& name);
std::string ReadFile(const std::filesystem::path& path);
// The screen text with every elapsed time "(N sec)" read as "(0 sec)": a
// step of a busy machine can take a second.
std::string WithoutElapsed(std::string screen);

} // namespace readingtest
