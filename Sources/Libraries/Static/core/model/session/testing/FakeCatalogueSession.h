// A session that reads its "catalogue" from rows given by the test, the way
// the access plug-in's session reads a server's catalogue: tables are read
// on a cache miss, made into model objects with their columns and data
// types, and added to the object cache. Queries are answered from a table of
// texts; the dependency stylesheet is a recording fake.
#pragma once

#include "datatypes/DataTypeLookups.h"
#include "interfaces/XMLTransform.h"
#include "objects/DataTypeInfo.h"
#include "session/DatabaseSession.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VQDBTesting {

// One row describes one column. A table exists only through its rows, so a table without columns
// cannot be given.
struct CatalogueColumn {
    std::string schema;
    std::string table;
    std::string column;
    std::string typeName;  // as the catalogue names it
    long length = -1;      // -1 when the catalogue gives none
    long precision = -1;
    long scale = -1;
};

// A table of the catalogue with its columns.
class FakeTableInfo : public CObjectInfoT<0, IVQDBTableInfo> {
public:
    std::vector<std::shared_ptr<IVQDBObjectInfo> > columns;
    // Counts calls of get_Objects only; a test can tell them from direct calls of
    // get_ObjectsFromCache, which leave it alone.
    int columnReads = 0;

    // Builds a new list at each call, so callers do not disturb each other's reading. A table
    // without columns gives 0 and an empty list; another kind gives 100 and leaves the list
    // untouched.
    int get_ObjectsFromCache(long kind, VQDBObjectListPtr& list, const char*) override
    {
        if (kind != VQDB_DBO_COLUMN)
            return 100;
        auto out = std::make_shared<CVQDBUnknownList>();
        for (const auto& column : columns)
            out->Add(column);
        out->Reset();
        list = out;
        return 0;
    }
    int get_Objects(long kind, VQDBObjectListPtr& list, const char* pattern) override
    {
        // Counted before the kind is looked at, so a request for something other than columns
        // counts too.
        ++columnReads;
        return get_ObjectsFromCache(kind, list, pattern);
    }
    int CreateObjects(long, VQDBObjectListPtr) override { return -3; }
    int CreateObjects(long, Vqe::U8CString) override { return -3; }
    Vqe::U8CString get_TableType() override { return m_tableType; }
    int set_TableType(const Vqe::U8CString& type) override
    {
        m_tableType = type;
        return 0;
    }

private:
    Vqe::U8CString m_tableType;
};

// Records what the dependency analysis asks of it.
class FakeTransformer : public xsltwrap::XMLTransform {
public:
    // Counts accepted documents only; a refused one leaves both this and lastSource as they were.
    int sourcesLoaded = 0;
    std::string lastSource;
    // Values stay for the fake's whole life, since ResetParam does nothing here; a later value of
    // the same name replaces the earlier one.
    std::map<std::string, std::string> params;
    bool acceptSource = true;

    bool SetSource(const std::string& document, const std::string&) override
    {
        if (!acceptSource)
            return false;
        ++sourcesLoaded;
        lastSource = document;
        return true;
    }
    bool SetParam(const std::string& name, const std::string& value) override
    {
        params[name] = value;
        return true;
    }
    // Reports success without doing anything, and GetResult stays empty, so tests look at the
    // recorded source and parameters instead.
    bool Transform(const DB_VERSION_INFO*) override { return true; }

    // Not asked for by the dependency analysis.
    bool IsValid() override { return true; }
    bool SetStylesheet(const std::string&) override { return true; }
    void ResetParam(bool) override {}
    void ResetDocuments() override {}
    bool SetParamXML(const std::string&, const std::string&) override { return true; }
    std::string GetResult(bool, bool) override { return {}; }
    // Lands in the same map as SetParam, so a test cannot tell which of the two was called.
    bool SetParamString(const std::string& name, const std::string& text) override { return SetParam(name, text); }
};

// A test fills the catalogue, answers and query templates, calls Connected, and then runs the code
// under test against the session. Tables go through the real cache of the base class; the counters
// and lists here record what was asked.
class FakeCatalogueSession : public CDatabaseSession {
public:
    // Read again at every catalogue read, so rows may change during a test, but a list already
    // cached does not follow them.
    std::vector<CatalogueColumn> catalogue;
    // Query texts and their result texts; a query not listed fails.
    std::map<std::string, std::string> answers;
    // Holds failed queries as well, in the order they were run.
    std::vector<std::string> executed;
    // The query text of each query kind, "%1" standing for the first name
    // and "%2" for the second.
    std::map<int, std::string> queryTemplates;
    // Two entries for each template filled, the first name and then the second, with "" for a null
    // or absent one.
    std::vector<std::string> queryArguments;
    // The three transformer getters hand out this one object, so what they are used for adds up in
    // one record.
    std::shared_ptr<FakeTransformer> transformer = std::make_shared<FakeTransformer>();
    // Counts table reads that the cache did not answer, even those that match no row.
    int catalogueReads = 0;

    // Needed before any table is read: column types are worked out from the DBMS version set here.
    void Connected(DB_VERSION_INFO version, const char* user = "")
    {
        set_UserName(user);
        SetDbmsVersion(version);
        set_DefaultSchema();
    }

    int get_DbmsVersion(DB_VERSION_INFO* version) override
    {
        if (!version)
            return -1;
        *version = m_dbmsVersion;
        return 0;
    }
    using CDatabaseSession::get_DbmsVersion;

    int ExecuteDatabaseQuery(const char* query, Vqe::U8CString& result, bool) override
    {
        // Recorded before the lookup so that a query without an answer is seen too. The query must
        // not be null, as a string is made from it.
        executed.push_back(query);
        const auto found = answers.find(query);
        if (found == answers.end()) {
            // The result is overwritten on failure, so a caller that ignores the return value does
            // not go on with an old text.
            result = Vqe::U8CString("<Error/>");
            return -1;
        }
        result = Vqe::U8CString(found->second.c_str());
        return 0;
    }

    // Reads the tables of the catalogue on a cache miss, as the access
    // plug-in does, and caches what it read.
    int get_Objects(int kind, const char* catalog, const char* schema, const char* name,
                    VQDBObjectInfoListPtr& list, unsigned long flags, const char* further) override
    {
        // The base class looks in the cache first. Flag 16 makes it answer 100 even for a cached
        // list, so with that flag the catalogue is read anew.
        const int cached = CDatabaseSession::get_Objects(kind, catalog, schema, name, list, flags, further);
        if (cached != 100 || kind != VQDB_DBO_TABLE)
            return cached;
        ++catalogueReads;
        auto tables = std::make_shared<CVQDBUnknownList>();
        std::map<std::string, std::shared_ptr<FakeTableInfo> > made;
        // Names are compared exactly, null as empty. A schema "%" is no pattern here and matches
        // only a row that says "%".
        for (const auto& row : catalogue) {
            if (row.schema != (schema ? schema : "") || row.table != (name ? name : ""))
                continue;
            // A reference into the map: null at a table's first row and filled in below, so later
            // rows of that table find it even when they do not follow one another.
            auto& table = made[row.table];
            if (!table) {
                table = std::make_shared<FakeTableInfo>();
                table->set_SchemaName(row.schema.c_str());
                table->set_ObjectName(row.table.c_str());
                // The session's cache may hold this table, so an owning link back would tie the
                // two in a cycle that keeps both alive.
                VQDBModelOptions::SetSessionLink(table.get(), "DatabaseInfo", VQDB::NonOwning(this));
                tables->Add(table);
            }
            std::shared_ptr<IVQDBObjectInfo> object;
            create_new_object(object, VQDB_DBO_COLUMN);
            auto column = object->cast<IVQDBColumnInfo>();
            column->set_ColumnName(const_cast<char*>(row.column.c_str()));
            auto type = std::make_shared<CDataTypeInfo>(cast<IVQDBDatabaseSession>());
            type->set_TypeName(row.typeName.c_str());
            type->m_OriginalTypeName = Vqe::U8CString(row.typeName.c_str());
            type->m_DataType = VQDB::DBMSToVQDBDataType(m_dbmsVersion, type->m_OriginalTypeName);
            // The length goes before the precision. Length 20 sets Length to 20; length -1 with
            // precision 10 sets both Length and m_Size to 10; with both at -1 neither is set. A 0
            // counts as given.
            const long size = row.length >= 0 ? row.length : row.precision;
            if (size >= 0) {
                type->set_Length(size);
                if (row.length < 0)
                    type->m_Size = size;
            }
            if (row.scale >= 0)
                type->set_MaxScale(row.scale);
            column->set_DataTypeInfo(type);
            // The column set up above is this same object seen through its column interface.
            table->columns.push_back(object);
        }
        tables->Reset();
        // An empty result is cached as well, so asking again for a table that does not exist costs
        // no second read. With m_cacheLists off nothing is added, and the lookup below can still
        // answer 100.
        if (m_cacheLists)
            AddObjectsToCache(kind, catalog, schema, name, tables);
        // Asked with flags 0, not the caller's: flag 16 would pass over the list just added.
        return CDatabaseSession::get_Objects(kind, catalog, schema, name, list, 0, further);
    }

    std::shared_ptr<xsltwrap::XMLTransform> GetTransformer(unsigned) override { return transformer; }
    std::shared_ptr<xsltwrap::XMLTransform> CreateMakeDependTransformer() override { return transformer; }
    std::shared_ptr<xsltwrap::XMLTransform> CreateObjectTransformer() override { return transformer; }
    void ReleaseTransformers() override {}
    void SetInputStream(Vqe::VQInputStream*) override {}
    void GetInputStream(Vqe::VQInputStream** stream) override { *stream = nullptr; }
    void SetOutputStream(Vqe::VQOutputStream*) override {}
    void GetOutputStream(Vqe::VQOutputStream** stream) override { *stream = nullptr; }
    void SetSimulateType(Vqe::U8CString) override {}
    int Connect() override { return 0; }
    int Disconnect() override { return 0; }
    // Does what Connected does, except for the user name. Unlike get_DbmsVersion it needs a
    // version that is not null.
    int set_DbmsVersion(DB_VERSION_INFO* version) override
    {
        SetDbmsVersion(*version);
        return set_DefaultSchema();
    }
    CDatabaseApi* GetDatabaseApi() override { return nullptr; }
    void* AllocateStatement() override { return nullptr; }
    void* GetEnv() override { return nullptr; }
    void* GetHDBC() override { return m_connectionHandle; }
    int GetODBCInfo(std::vector<Vqe::U8CString>&) override { return -3; }
    Vqe::U8CString GetQuery(enVQDB_QUERY query, const char* a) override { return Fill(query, a, ""); }
    Vqe::U8CString GetQuery(enVQDB_QUERY query, const char* a, const char* b, bool, bool) override
    {
        return Fill(query, a, b);
    }
    Vqe::U8CString GetQuery(enVQDB_QUERY query, const char* a, const char* b, const char*, const char*) override
    {
        return Fill(query, a, b);
    }
    // This form uses no template and records no arguments.
    Vqe::U8CString GetQuery(enVQDB_QUERY, std::map<Vqe::U8CString, Vqe::U8CString>) override { return {}; }
    int CacheSystemTables() override { return -3; }
    long GetTableRowCount(Vqe::U8CString) override { return -1; }
    int getDatabaseVersionInfo(Vqe::U8CString&) override { return -3; }
    int getDatabaseSetupParams(std::map<Vqe::U8CString, Vqe::U8CString>&) override { return -3; }

    // Driver facts, as a connecting session writes them.
    void SetDriverFacts(const char* dbmsName, const char* quote)
    {
        m_dbmsName = Vqe::U8CString(dbmsName);
        m_identifierQuoteChar = Vqe::U8CString(quote);
    }

private:
    // A query kind without a template gives an empty text and records nothing.
    Vqe::U8CString Fill(enVQDB_QUERY query, const char* a, const char* b)
    {
        const auto found = queryTemplates.find(query);
        if (found == queryTemplates.end())
            return {};
        queryArguments.push_back(a ? a : "");
        queryArguments.push_back(b ? b : "");
        std::string text = found->second;
        // The template "%1.%2" with "HR" and "EMP" becomes "HR.EMP". A null name is filled in as
        // empty.
        for (const auto& [marker, value] : {std::pair{std::string("%1"), std::string(a ? a : "")},
                                            std::pair{std::string("%2"), std::string(b ? b : "")}}) {
            // The search goes on behind the text just put in, so a name that itself holds the
            // marker is not expanded again and the loop ends.
            for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
                text.replace(at, marker.size(), value);
        }
        return Vqe::U8CString(text.c_str());
    }
};

} // namespace VQDBTesting
