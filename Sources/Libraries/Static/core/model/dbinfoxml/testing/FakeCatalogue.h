// A session with a small in-memory catalogue for the builder's tests:
// object lists per kind, data types, a last error, queries and answers.
#pragma once

#include "dbinfoxml/ErrorAndPartitionRecords.h"
#include "objects/ObjectInfo.h"
#include "session/DatabaseSession.h"
#include "testing/FakeSession.h"

#include <map>
#include <string>
#include <vector>

namespace XmlBuilderTesting {
using VQDBTesting::FakeSession;

// A list read forward through one shared position. Readers holding the same list move each other's
// position, so whoever hands it out again has to call Reset first.
template <class T>
class VectorList : public IVQDBList<T> {
public:
    std::vector<T> items;
    std::size_t position = 0;
    int failAt = -1;  // a negative status at this position

    // Reports how many items have been handed out since the last Reset, not how many there are;
    // get_Length gives the total.
    int get_Count(unsigned long& count, unsigned long& cached) override
    {
        count = static_cast<unsigned long>(position);
        cached = 0;
        return 0;
    }
    int get_Length(long* length) override
    {
        *length = static_cast<long>(items.size());
        return 0;
    }
    // Returns 0 with an item, 100 at the end and -7 at failAt. The failure is tested before the
    // end and does not advance the position, so it repeats on the next call. With two items and
    // failAt 2 the reader gets both items and then -7 instead of 100.
    int get_Next(T& item) override
    {
        if (static_cast<int>(position) == failAt)
            return -7;
        if (position >= items.size())
            return 100;
        item = items[position++];
        return 0;
    }
    int Add(std::shared_ptr<IVQDBObject>) override { return -3; }
    int Clear() override
    {
        items.clear();
        return 0;
    }
    int Reset() override
    {
        position = 0;
        return 0;
    }
};

using InfoList = VectorList<std::shared_ptr<IVQDBObjectInfo> >;
using ObjList = VectorList<std::shared_ptr<IVQDBObject> >;

// A table whose child objects are plain vectors by kind, and which records the texts the builder
// gives back to it.
class FakeTable : public CObjectInfoT<0, IVQDBTableInfo> {
public:
    std::map<long, std::vector<std::shared_ptr<IVQDBObject> > > items;
    std::map<long, int> statuses;  // get_Objects answers other than 0
    std::map<long, std::string> handedBack;

    int get_ObjectsFromCache(long kind, std::shared_ptr<VQDBObjectList>& list, const char* f) override
    {
        return get_Objects(kind, list, f);
    }
    int get_Objects(long kind, std::shared_ptr<VQDBObjectList>& list, const char*) override
    {
        // An entry for the kind wins over its items, and the caller's list pointer is then left
        // untouched.
        auto status = statuses.find(kind);
        if (status != statuses.end())
            return status->second;
        // Each call makes a new list with its own position, so the same kind can be read
        // repeatedly or by two readers at once. Items added later appear only in lists made
        // afterwards.
        auto made = std::make_shared<ObjList>();
        made->items = items[kind];
        list = made;
        return 0;
    }
    // Only the text form below is recorded; handing back a list of objects is refused.
    int CreateObjects(long, std::shared_ptr<VQDBObjectList>) override { return -1; }
    int CreateObjects(long kind, Vqe::U8CString text) override
    {
        // Texts for the same kind are appended, so an exact comparison in a test also shows that
        // they were handed back just once.
        handedBack[kind] += text.str();
        return 0;
    }
    Vqe::U8CString get_TableType() override { return {}; }
    int set_TableType(const Vqe::U8CString&) override { return 0; }
};

// Hands out the same dependency list each time without a Reset: a second reader starts where the
// first one stopped unless it calls Reset itself.
class FakeView : public CObjectInfoT<2, IVQDBViewInfo> {
public:
    std::shared_ptr<InfoList> dependencies = std::make_shared<InfoList>();
    int get_ViewDependencies(std::shared_ptr<VQDBObjectInfoListIface>& list) override
    {
        list = dependencies;
        return 0;
    }
};

class FakeProcedure : public CObjectInfoT<6, IVQDBStoredProcedureInfo> {
public:
    std::shared_ptr<InfoList> dependencies = std::make_shared<InfoList>();
    // Returned as it is, and the list is set even when this is not 0, so a test can check that the
    // status is what the builder follows.
    int status = 0;
    int get_StoredProcedureDependencies(std::shared_ptr<VQDBObjectInfoListIface>& list) override
    {
        list = dependencies;
        return status;
    }
};

// A key, index, constraint or comment row of the catalogue.
class FakeCatalogueRow : public CObjectInfoT<22, IVQDBExecuteDatabaseInfo> {
public:
    // Values and names are paired by position, and the two may differ in length.
    std::deque<Vqe::U8CString> values;
    std::list<Vqe::U8CString> names;
    Vqe::U8CString body;
    int get_ColumnList(std::deque<Vqe::U8CString>& out) override
    {
        out = values;
        return 0;
    }
    int get_ColumnNames(std::list<Vqe::U8CString>& out) override
    {
        out = names;
        return 0;
    }
    int get_XmlBody(Vqe::U8CString& out) override
    {
        out = body;
        return 0;
    }
    // These rows carry no data type; 300 is also what the session's get_LastError returns when it
    // has nothing to give.
    int get_DataType(std::shared_ptr<IVQDBDataTypeInfo>&) override { return 300; }
    int get_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo>&) override { return 300; }
    int set_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo>) override { return 0; }
};

// Serves everything from public members, so a test prepares an answer by assigning to a field and
// afterwards reads queries and cacheCalls to see what the builder asked for.
class FakeCatalogueSession : public FakeSession {
public:
    std::map<int, std::shared_ptr<InfoList> > lists;
    // An entry here makes get_Objects return that status for the kind, whatever lists holds.
    std::map<int, int> statuses;
    std::shared_ptr<ObjList> dataTypes = std::make_shared<ObjList>();
    std::shared_ptr<IVQDBErrorInfo> lastError;
    std::string databaseName = "shop", dbmsName = "Oracle", dbmsVersion = "19.0", driver = "fake.so",
                driverVersion = "1.0", odbcVersion = "03.80";
    long quotedCase = 4;
    std::vector<std::string> queries;
    std::string answer;
    int cacheCalls = 0;
    // Not owned: the object a test puts here must outlive its use by the session. Null unless a
    // test sets it.
    CDatabaseApi* api = nullptr;

    CDatabaseApi* GetDatabaseApi() override { return api; }

    // The shared rule of the text getters. A size of 0 reports the full length and does not touch
    // the buffer; otherwise at most n - 1 characters are copied, a terminator is added and the
    // copied count is reported. For "shop" a size of 0 gives 4, and a size of 3 gives "sh" and 2.
    // The length pointer is always written, so it must not be null.
    static int Text(const std::string& text, char* b, std::size_t n, std::size_t* l)
    {
        *l = text.size();
        // Has to come before n - 1, which would wrap round to the largest value for a size of 0
        // and let the whole text be copied.
        if (n == 0)
            return 0;
        std::size_t count = std::min(n - 1, text.size());
        text.copy(b, count);
        b[count] = '\0';
        *l = count;
        return 0;
    }
    int get_DatabaseName(char* b, std::size_t n, std::size_t* l) override { return Text(databaseName, b, n, l); }
    int get_DbmsName(char* b, std::size_t n, std::size_t* l) override { return Text(dbmsName, b, n, l); }
    int get_DbmsVersionString(char* b, std::size_t n, std::size_t* l) override { return Text(dbmsVersion, b, n, l); }
    int get_DataDriverName(char* b, std::size_t n, std::size_t* l) override { return Text(driver, b, n, l); }
    int get_DriverVersion(char* b, std::size_t n, std::size_t* l) override { return Text(driverVersion, b, n, l); }
    int get_OdbcVersion(char* b, std::size_t n, std::size_t* l) override { return Text(odbcVersion, b, n, l); }
    int get_QuotedIdentifierCase(long* code) override
    {
        *code = quotedCase;
        return 0;
    }
    int get_DataTypes(VQDBObjectListPtr& out) override
    {
        // The one list is handed out on every call, so it is rewound first.
        dataTypes->Reset();
        out = dataTypes;
        return 0;
    }
    // The kind alone selects the list; the name filters are not applied, so "%" and an exact name
    // give the same objects.
    int get_Objects(int type, const char*, const char*, const char*, VQDBObjectInfoListPtr& out, unsigned long,
                    const char*) override
    {
        auto status = statuses.find(type);
        if (status != statuses.end())
            return status->second;
        // A reference into the map, so a list made for an unknown kind stays there and the next
        // call returns the same one.
        auto& list = lists[type];
        if (!list)
            list = std::make_shared<InfoList>();
        list->Reset();
        out = list;
        return 0;
    }
    int GetObjectsFromCache(long type, const char* d, const char* s, const char* n, VQDBObjectInfoListPtr& out,
                            unsigned long flags) override
    {
        // Counts the request before it is answered, so failed ones are included. Apart from the
        // count the cache gives the same result as get_Objects.
        ++cacheCalls;
        return get_Objects(static_cast<int>(type), d, s, n, out, flags, nullptr);
    }
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) override
    {
        error = lastError;
        return lastError ? 0 : 300;
    }
    int AddObjectsToCache(long, const char*, const char*, const char*, VQDBObjectListPtr) override { return 0; }
    // Puts both names between quotes exactly as received; any quoting inside them has to be done
    // by the caller.
    Vqe::U8CString GetQuery(enVQDB_QUERY, const char* schema, const char* name, bool, bool) override
    {
        return Vqe::U8CString("SELECT object_type FROM objects WHERE owner = '") + schema + "' AND name = '" + name + "'";
    }
    // Records the text and gives the same prepared answer to every query.
    int ExecuteQuery(const char* query, Vqe::U8CString& result, bool) override
    {
        queries.emplace_back(query);
        result = answer;
        return 0;
    }
};

} // namespace XmlBuilderTesting
