// A database description for the converter's tests: a version record, an
// option bag that owns its values, an optional session (itself) that carries
// the session options, and a set of tables that the user's mapping fills
// from many source tables. Every other operation answers "not supported".
#pragma once

#include "dbms/IdentifierRules.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/ProcedureCallObject.h"
#include "names/converter/NamingOptions.h"
#include "optionhost/OptionsHost.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace names::testing {

class TestDatabase : public OptionsHost<IVQDBDatabaseSession> {
public:
    static std::shared_ptr<TestDatabase> make(DB_VERSION_INFO version)
    {
        auto database = std::make_shared<TestDatabase>();
        database->version = version;
        return database;
    }
    static std::shared_ptr<TestDatabase> make(std::int64_t type, std::int64_t subType = -1)
    {
        DB_VERSION_INFO v;
        v.dbmsType = type;
        v.dbmsSubType = subType;
        return make(v);
    }

    template <class T>
    TestDatabase& set(const char* name, T value)
    {
        auto held = std::make_shared<T>(std::move(value));
        owned[name] = held;
        this->SetOptValue(name, typeid(T).name(), held.get());
        return *this;
    }
    TestDatabase& setText(const char* name, const char* value) { return set(name, Vqe::U8CString(value)); }

    DB_VERSION_INFO version;
    bool hasSession = false;
    std::set<std::string> manyTableTargets;

    int get_DbmsVersion(DB_VERSION_INFO* out) override
    {
        if (!out)
            return -1;
        *out = version;
        return 0;
    }
    std::shared_ptr<IVQDBDatabaseSession> get_DatabaseSession() override
    {
        return hasSession ? cast<IVQDBDatabaseSession>() : nullptr;
    }
    int get_IdentifierCase(long* code) override
    {
        long v = VQDBGetIdentifierCaseGuess(version);
        Vqe::U8CString text;
        if (names::ReadOption(static_cast<IVQDBOptionSet*>(this), "IdentifierCase", text))
            v = std::strtol(text.c_str(), nullptr, 10);
        *code = v;
        return 0;
    }
    int get_QuotedIdentifierCase(long* code) override
    {
        long v = VQDBGetQuotedIdentifierCaseGuess(version);
        Vqe::U8CString text;
        if (names::ReadOption(static_cast<IVQDBOptionSet*>(this), "QuotedIdentifierCase", text))
            v = std::strtol(text.c_str(), nullptr, 10);
        *code = v;
        return 0;
    }
    bool MapFromManyTables(const char* name) override { return manyTableTargets.count(name ? name : "") > 0; }
    CNormalizeName* GetIdentifierConverter() override { return nullptr; }

    void GetDatabaseName(char*, std::size_t, std::size_t*) override {}
    void GetDbmsName(char*, std::size_t, std::size_t*) override {}
    int get_DataSourceName(char*, std::size_t, std::size_t*) override { return -3; }
    int get_DataDriverName(char*, std::size_t, std::size_t*) override { return -3; }
    int get_DriverVersion(char*, std::size_t, std::size_t*) override { return -3; }
    int get_OdbcVersion(char*, std::size_t, std::size_t*) override { return -3; }
    int get_DatabaseName(char*, std::size_t, std::size_t*) override { return -3; }
    int get_CatalogName(char*, std::size_t, std::size_t*) override { return -3; }
    int get_DbmsName(char*, std::size_t, std::size_t*) override { return -3; }
    int get_DbmsVersionString(char*, std::size_t, std::size_t*) override { return -3; }
    int get_DataTypes(VQDBObjectListPtr&) override { return -3; }
    int get_IdentifierQuoteChar(char*, std::size_t, std::size_t*) override { return -3; }
    int ExecuteQuery(const char*, Vqe::U8CString&, bool) override { return -3; }
    int TryExecuteQuery(const char*, Vqe::U8CString&) override { return -3; }
    int GetProcedureCallObject(PROCEDURE_CALL_OBJECT&) override { return -3; }
    int CallProcedure(PROCEDURE_CALL_OBJECT, Vqe::U8CString&) override { return -3; }
    int get_DefaultSchema(char*, std::size_t, std::size_t*) override { return -3; }
    std::shared_ptr<xsltwrap::XMLTransform> GetTransformer(unsigned) override { return {}; }
    std::shared_ptr<xsltwrap::XMLTransform> CreateMakeDependTransformer() override { return {}; }
    std::shared_ptr<xsltwrap::XMLTransform> CreateObjectTransformer() override { return {}; }
    void ReleaseTransformers() override {}
    int create_new_object(std::shared_ptr<IVQDBObjectInfo>&, int) override { return -3; }
    int CreateObject(const char*, const char*, const char*, unsigned short) override { return -3; }
    void SetInputStream(Vqe::VQInputStream*) override {}
    void GetInputStream(Vqe::VQInputStream**) override {}
    void SetOutputStream(Vqe::VQOutputStream*) override {}
    void GetOutputStream(Vqe::VQOutputStream**) override {}
    void SetSimulateType(Vqe::U8CString) override {}
    int set_ObjectId(int, std::shared_ptr<IVQDBObjectInfo>) override { return -3; }
    int get_ObjectId(int, std::shared_ptr<IVQDBObjectInfo>&) override { return -3; }
    int addObjectRefID(double, double) override { return -3; }
    int clearReferObjectsID() override { return -3; }
    std::vector<double> getReferObjectsID() override { return {}; }
    std::vector<double> getFkObjectsID() override { return {}; }
    int MakeDepend(const char*, int) override { return -3; }
    int AddObjectsToCache(long, const char*, const char*, const char*, VQDBObjectListPtr) override { return -3; }
    int get_Objects(int, const char*, const char*, const char*, VQDBObjectInfoListPtr&, unsigned long, const char*) override { return -3; }
    int get_Objects(int, const char*, VQDBObjectInfoListPtr&, unsigned long) override { return -3; }
    int GetObjectsFromCache(long, const char*, const char*, const char*, VQDBObjectInfoListPtr&, unsigned long) override { return -3; }
    void GetObjectsFromCache(VQDBObjectInfoListPtr&, long, bool) override {}
    void GetObjectsFromCache(VQDBObjectInfoListPtr&, long) override {}
    int AddIdentifierTarget(long, const char*, const char*, const char*, const char*, const char*) override { return -3; }
    int AddTableTarget(const char*, const char*, const char*) override { return -3; }
    Vqe::U8CString GetTableTarget(const char*) override { return {}; }
    int GetIdentifierTarget(long, const char*, const char*, const char*, const char*, Vqe::U8CString&) override { return -3; }
    int AddIdentifierType(const char*, const char*) override { return -3; }
    int GetIdentifierType(const char*, Vqe::U8CString&) override { return -3; }
    int getDataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>&) override { return -3; }
    int set_ServerName(const char*) override { return -3; }
    int set_DatabaseName(const char*) override { return -3; }
    int set_CatalogName(const char*) override { return -3; }
    int set_UserName(const char*) override { return -3; }
    const char* get_UserName() override { return {}; }
    int set_Password(const char*) override { return -3; }
    const char* get_Password() override { return {}; }
    int Connect() override { return -3; }
    int Disconnect() override { return -3; }
    int set_Log(std::shared_ptr<ILog>) override { return -3; }
    int set_Profiler(std::shared_ptr<IProfiler>) override { return -3; }
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>&) override { return -3; }
    int set_LastError(std::shared_ptr<IVQDBErrorInfo>) override { return -3; }
    int set_DataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>) override { return -3; }
    int ExecuteDirect(const char*) override { return -3; }
    int get_DbmsTableTerm(char*, std::size_t, std::size_t*) override { return -3; }
    int set_DbmsVersion(DB_VERSION_INFO*) override { return -3; }
    CDatabaseApi* GetDatabaseApi() override { return {}; }
    void* AllocateStatement() override { return {}; }
    void* GetEnv() override { return {}; }
    void* GetHDBC() override { return {}; }
    int GetODBCInfo(std::vector<Vqe::U8CString>&) override { return -3; }
    const char* GetDriverDescription() override { return {}; }
    int SetCurCatalog(const char*) override { return -3; }
    int SetPrecacheObjects(bool) override { return -3; }
    int InjectQueryBuilderParam(const char*, const char*) override { return -3; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*, const char*, bool, bool) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*, const char*, const char*, const char*) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, std::map<Vqe::U8CString, Vqe::U8CString>) override { return {}; }
    int CacheSystemTables() override { return -3; }
    long GetTableRowCount(Vqe::U8CString) override { return -3; }
    bool get_TrimBlankSpaces() override { return false; }
    void set_TrimBlankSpaces(bool) override {}
    const char* get_DSN() override { return {}; }
    void ResetConnectionInfo() override {}
    int getDatabaseVersionInfo(Vqe::U8CString&) override { return -3; }
    int getDatabaseSetupParams(std::map<Vqe::U8CString, Vqe::U8CString>&) override { return -3; }

private:
    std::map<std::string, std::shared_ptr<void>> owned;
};

} // namespace names::testing
