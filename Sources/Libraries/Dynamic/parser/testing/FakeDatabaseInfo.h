// A database description for the tests: a version and an option bag that
// owns its values; every other operation answers "not supported".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBOptionValueOwner.h"

namespace vqparser::testing {

class FakeDatabaseInfo : public IVQDBDatabaseInfo2, public IVQDBOptionValueOwner {
public:
    DB_VERSION_INFO version;

    FakeDatabaseInfo() { version.dbmsType = 60; }

    template <class T>
    void SetOption(const std::string& name, const T& value)
    {
        auto stored = std::make_shared<T>(value);
        m_options[name] = {typeid(T).name(), stored};
    }
    void SetText(const std::string& name, const char* text) { SetOption(name, Vqe::U8CString(text)); }
    template <class T>
    const T* Option(const std::string& name) const
    {
        const auto it = m_options.find(name);
        return it == m_options.end() || it->second.key != typeid(T).name() ? nullptr : static_cast<const T*>(it->second.value.get());
    }

    int GetOptValue(const char* name, const char* typeName, void** value) override
    {
        const auto it = m_options.find(name);
        if (it == m_options.end())
            return 1;
        *value = it->second.value.get();
        return it->second.key == typeName ? 0 : -1;
    }
    int SetOptValue(const char* name, const char* typeName, const void* value) override
    {
        auto& o = m_options[name];
        o.key = typeName;
        o.raw = value;
        return 0;
    }
    void AdoptOptValue(const char* name, std::shared_ptr<void> value) override { m_options[name].value = std::move(value); }
    std::shared_ptr<void> GetAdoptedOptValue(const char* name) override { return m_options[name].value; }
    bool IsOptionValid(const char* name) override { return m_options.count(name) != 0; }
    bool GetOptTypeName(const char* name, Vqe::U8CString& typeName) override
    {
        const auto it = m_options.find(name);
        if (it == m_options.end())
            return false;
        typeName = it->second.key.c_str();
        return true;
    }
    bool IsEmpty() override { return m_options.empty(); }
    int get_BodyXML_Option(Vqe::U8CString&) override { return 1; }
    int get_DbmsVersion(DB_VERSION_INFO* v) override
    {
        if (!v)
            return -1;
        *v = version;
        return 0;
    }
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
    Vqe::U8CString GetTableTarget(const char*) override { return Vqe::U8CString(""); }
    bool MapFromManyTables(const char*) override { return false; }
    int GetIdentifierTarget(long, const char*, const char*, const char*, const char*, Vqe::U8CString&) override { return -3; }
    int AddIdentifierType(const char*, const char*) override { return -3; }
    int GetIdentifierType(const char*, Vqe::U8CString&) override { return -3; }
    CNormalizeName* GetIdentifierConverter() override { return nullptr; }
    int getDataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>&) override { return -3; }

private:
    struct Value {
        std::string key;
        std::shared_ptr<void> value;
        const void* raw = nullptr;
    };
    std::map<std::string, Value> m_options;
};

} // namespace vqparser::testing
