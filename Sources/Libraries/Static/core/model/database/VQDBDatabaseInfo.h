// A database known only by its DBMS and version, with no connection behind
// it: the conversion target, a text parsed for a named DBMS, the model that
// a stylesheet builds. It keeps objects, reference pairs, a query cache and
// an identifier converter like every description, and answers everything
// that needs a live database with -3 or an empty value.
#pragma once

#include "database/DatabaseInfoT.h"

#include <cstdint>

// The version is the only state added here; objects and caches belong to the base template.
// Callers have to tell three kinds of answer apart: -3 for what needs a connection, empty pointers
// or strings where no code can be returned, and real results for the version and for CreateObject.
class CVQDBDatabaseInfo : public CDatabaseInfoT<IVQDBDatabaseInfo2, CPlainObjectInfo, CColumnInfoBase> {
public:
    explicit CVQDBDatabaseInfo(DB_VERSION_INFO version) : m_version(version) {}
    CVQDBDatabaseInfo(std::uint64_t type, std::uint64_t subType, std::uint64_t major, std::uint64_t minor,
                      std::uint64_t fifth);

    // Replaces the whole record, so no part of the former version survives. Objects created
    // earlier are not revisited.
    void SetDbmsType(DB_VERSION_INFO version) { m_version = version; }
    void SetDbmsType(std::uint64_t type, std::uint64_t subType, std::uint64_t major, std::uint64_t minor,
                     std::uint64_t fifth);
    // Narrows the 64-bit type to 16 bits, so a value of 65537 would come back as 1.
    unsigned short GetDbmsType() const { return static_cast<unsigned short>(m_version.dbmsType); }
    std::int64_t GetMajorVersion() const { return m_version.majorVersion; }
    std::int64_t GetMinorVersion() const { return m_version.minorVersion; }

    int get_DbmsVersion(DB_VERSION_INFO* version) override;
    // Points into this object: the pointer lives as long as the object does and shows later
    // SetDbmsType changes. The overload above hands out a copy instead.
    const DB_VERSION_INFO* get_DbmsVersion() override { return &m_version; }
    // Unlike get_DatabaseName below, which returns -3, this has no return code and signals an
    // empty name through a needed length of 0.
    void GetDatabaseName(char* buffer, std::size_t length, std::size_t* needed) override;
    void GetDbmsName(char* buffer, std::size_t length, std::size_t* needed) override;

    // These getters return -3 without touching the buffer or the needed length, so the code must
    // be checked before either is read.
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
    int get_DefaultSchema(char*, std::size_t, std::size_t*) override { return -3; }
    // The pointer is empty, so a caller has to test it before use.
    std::shared_ptr<xsltwrap::XMLTransform> GetTransformer(unsigned) override { return {}; }
    std::shared_ptr<xsltwrap::XMLTransform> CreateMakeDependTransformer() override { return {}; }
    std::shared_ptr<xsltwrap::XMLTransform> CreateObjectTransformer() override { return {}; }
    void ReleaseTransformers() override {}
    int CreateObject(const char* typeName, const char* schema, const char* name, unsigned short flags) override;
    void SetInputStream(Vqe::VQInputStream*) override {}
    // Setting a stream is ignored, so reading it back gives null, whatever was set before.
    void GetInputStream(Vqe::VQInputStream** stream) override
    {
        if (stream)
            *stream = nullptr;
    }
    void SetOutputStream(Vqe::VQOutputStream*) override {}
    void GetOutputStream(Vqe::VQOutputStream** stream) override
    {
        if (stream)
            *stream = nullptr;
    }
    void SetSimulateType(Vqe::U8CString) override {}
    int AddObjectsToCache(long, const char*, const char*, const char*, VQDBObjectListPtr) override { return -3; }
    int get_Objects(int, const char*, const char*, const char*, VQDBObjectInfoListPtr&, unsigned long,
                    const char*) override
    {
        return -3;
    }
    int get_Objects(int, const char*, VQDBObjectInfoListPtr&, unsigned long) override { return -3; }
    // Overriding this overload would hide the base class's other ones of the same name; the using
    // declaration below keeps them callable.
    int GetObjectsFromCache(long, const char*, const char*, const char*, VQDBObjectInfoListPtr&,
                            unsigned long) override
    {
        return -3;
    }
    using CDatabaseInfoT::GetObjectsFromCache;
    int AddIdentifierTarget(long, const char*, const char*, const char*, const char*, const char*) override
    {
        return -3;
    }
    int AddTableTarget(const char*, const char*, const char*) override { return -3; }
    Vqe::U8CString GetTableTarget(const char*) override { return {}; }
    bool MapFromManyTables(const char*) override { return false; }
    int GetIdentifierTarget(long, const char*, const char*, const char*, const char*, Vqe::U8CString&) override
    {
        return -3;
    }
    int AddIdentifierType(const char*, const char*) override { return -3; }
    int GetIdentifierType(const char*, Vqe::U8CString&) override { return -3; }
    // Leaves the weak pointer as the caller passed it, so only the return code tells that no model
    // was supplied.
    int getDataModelForAnOutside(std::weak_ptr<IDataModelForAnOutside>&) override { return -3; }

private:
    // The single source for all version getters; the 16-bit type is derived from it on each call.
    DB_VERSION_INFO m_version;
};
