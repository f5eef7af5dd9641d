// The neutral answers of a database description, for test fakes: every
// slot answers "not supported" (-3), an empty value or nothing at all, and
// get_DbmsVersion hands out the public `version`. A fake derives from the
// level it needs (a description or a whole session) over the option bag it
// needs, and overrides only what its tests look at.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/ProcedureCallObject.h"

namespace VQDBTesting {

// Base is IVQDBDatabaseInfo2 or something derived from it (an option bag
// over it, IVQDBDatabaseSession...).
template <class Base>
class NeutralDatabaseInfo : public Base {
public:
    DB_VERSION_INFO version;

    int get_DbmsVersion(DB_VERSION_INFO* out) override
    {
        if (!out)
            return -1;
        *out = version;
        return 0;
    }
    using Base::get_DbmsVersion;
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
    int get_IdentifierCase(long*) override { return -3; }
    int get_IdentifierQuoteChar(char*, std::size_t, std::size_t*) override { return -3; }
    int ExecuteQuery(const char*, Vqe::U8CString&, bool) override { return -3; }
    int TryExecuteQuery(const char*, Vqe::U8CString&) override { return -3; }
    int GetProcedureCallObject(PROCEDURE_CALL_OBJECT&) override { return -3; }
    int CallProcedure(PROCEDURE_CALL_OBJECT, Vqe::U8CString&) override { return -3; }
    int get_QuotedIdentifierCase(long*) override { return -3; }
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
    bool MapFromManyTables(const char*) override { return false; }
    int GetIdentifierTarget(long, const char*, const char*, const char*, const char*, Vqe::U8CString&) override { return -3; }
    int AddIdentifierType(const char*, const char*) override { return -3; }
    int GetIdentifierType(const char*, Vqe::U8CString&) override { return -3; }
    CNormalizeName* GetIdentifierConverter() override { return nullptr; }
    int getDataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>&) override { return -3; }
};

// Base is IVQDBDatabaseSession or something derived from it.
template <class Base>
class NeutralDatabaseSession : public NeutralDatabaseInfo<Base> {
public:
    int set_ServerName(const char*) override { return -3; }
    int set_DatabaseName(const char*) override { return -3; }
    int set_CatalogName(const char*) override { return -3; }
    int set_UserName(const char*) override { return -3; }
    const char* get_UserName() override { return nullptr; }
    int set_Password(const char*) override { return -3; }
    const char* get_Password() override { return nullptr; }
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
    CDatabaseApi* GetDatabaseApi() override { return nullptr; }
    void* AllocateStatement() override { return nullptr; }
    void* GetEnv() override { return nullptr; }
    void* GetHDBC() override { return nullptr; }
    int GetODBCInfo(std::vector<Vqe::U8CString>&) override { return -3; }
    const char* GetDriverDescription() override { return nullptr; }
    int SetCurCatalog(const char*) override { return -3; }
    int SetPrecacheObjects(bool) override { return -3; }
    int InjectQueryBuilderParam(const char*, const char*) override { return -3; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*, const char*, bool, bool) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char*, const char*, const char*, const char*) override { return {}; }
    Vqe::U8CString GetQuery(enVQDB_QUERY, std::map<Vqe::U8CString, Vqe::U8CString>) override { return {}; }
    int CacheSystemTables() override { return -3; }
    long GetTableRowCount(Vqe::U8CString) override { return -1; }
    bool get_TrimBlankSpaces() override { return false; }
    void set_TrimBlankSpaces(bool) override {}
    const char* get_DSN() override { return nullptr; }
    void ResetConnectionInfo() override {}
    int getDatabaseVersionInfo(Vqe::U8CString&) override { return -3; }
    int getDatabaseSetupParams(std::map<Vqe::U8CString, Vqe::U8CString>&) override { return -3; }
};

} // namespace VQDBTesting
