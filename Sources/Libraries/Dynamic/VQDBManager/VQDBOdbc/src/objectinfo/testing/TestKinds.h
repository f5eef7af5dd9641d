// Test item classes of the 21 kinds of the access plug-in, on the layers
// each kind uses; the kinds' own classes come with their lists. The
// interface operations of each kind do nothing here.
#pragma once

#include "objectinfo/ODBCObjectInfo.h"
#include "objectinfo/ODBCObjectInfoWithBody.h"
#include "objectinfo/ODBCObjectWithDependencies.h"

#include "lists/DependenciesList.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VQDBTesting {

using SessionLink = std::weak_ptr<CODBCDatabaseSession>;
using ObjectInfoList = IVQDBList<std::shared_ptr<IVQDBObjectInfo> >;

class TestTableItem : public CODBCObjectInfoT<0, IVQDBTableInfo> {
public:
    using CODBCObjectInfoT::CODBCObjectInfoT;
    int get_ObjectsFromCache(long, std::shared_ptr<VQDBObjectList>&, const char*) override { return 100; }
    int get_Objects(long, std::shared_ptr<VQDBObjectList>&, const char*) override { return 300; }
    int CreateObjects(long, std::shared_ptr<VQDBObjectList>) override { return 0; }
    int CreateObjects(long, Vqe::U8CString) override { return 0; }
    Vqe::U8CString get_TableType() override { return m_tableType; }
    int set_TableType(const Vqe::U8CString& type) override
    {
        m_tableType = type;
        return 0;
    }
    Vqe::U8CString m_tableType;
};

class TestViewItem
    : public CODBCObjectWithDependenciesInfoT<2, IVQDBViewInfo, CODBCObjectDependenciesListT<2, TestViewItem> > {
public:
    using CODBCObjectWithDependenciesInfoT::CODBCObjectWithDependenciesInfoT;
    int get_ViewDependencies(std::shared_ptr<ObjectInfoList>& list) override { return get_Dependencies(list); }
};

class TestProcedureItem
    : public CODBCObjectWithDependenciesInfoT<6, IVQDBStoredProcedureInfo,
                                              CODBCObjectDependenciesListT<6, TestProcedureItem> > {
public:
    using CODBCObjectWithDependenciesInfoT::CODBCObjectWithDependenciesInfoT;
    int get_StoredProcedureDependencies(std::shared_ptr<ObjectInfoList>& list) override
    {
        return get_Dependencies(list);
    }
};

class TestFunctionItem
    : public CODBCObjectWithDependenciesInfoT<7, IVQDBFunctionInfo, CODBCObjectDependenciesListT<7, TestFunctionItem> > {
public:
    using CODBCObjectWithDependenciesInfoT::CODBCObjectWithDependenciesInfoT;
    int get_FunctionDependencies(std::shared_ptr<ObjectInfoList>& list) override { return get_Dependencies(list); }
};

class TestSynonymItem : public CODBCObjectInfoWithBodyT<3, IVQDBSynonymInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
    enVQDB_DATABASE_OBJECT get_RefObjectType() override { return m_refType; }
    void set_RefObjectType(enVQDB_DATABASE_OBJECT type) override { m_refType = type; }
    enVQDB_DATABASE_OBJECT m_refType = VQDB_DBO_TABLE;
};

class TestTriggerItem : public CODBCObjectInfoWithBodyT<8, IVQDBTriggerInfo> {
public:
    using CODBCObjectInfoWithBodyT::CODBCObjectInfoWithBodyT;
    int get_TriggerParams(std::vector<std::shared_ptr<IVQDBTriggerParamInfo> >&) override { return 0; }
};

// The body kinds whose interface adds nothing.
template <long N, class I>
class TestBodyItem : public CODBCObjectInfoWithBodyT<N, I> {
public:
    using CODBCObjectInfoWithBodyT<N, I>::CODBCObjectInfoWithBodyT;
};

// A table sub-object: core layers only, with a session link of its own.
template <long N>
class TestSubObjectItem : public CObjectInfoT<N, IVQDBExecuteDatabaseInfo> {
public:
    explicit TestSubObjectItem(SessionLink session) : m_session(std::move(session)) {}
    int get_ColumnList(std::deque<Vqe::U8CString>&) override { return 0; }
    int get_ColumnNames(std::list<Vqe::U8CString>&) override { return 0; }
    int get_XmlBody(Vqe::U8CString&) override { return 0; }
    int get_DataType(std::shared_ptr<IVQDBDataTypeInfo>&) override { return -1; }
    int get_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo>&) override { return -1; }
    int set_DataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo>) override { return 0; }
    SessionLink m_session;
};

struct TestKind {
    long kind;
    const char* xmlName;
    bool pluginLayer;  // kinds 0 to 16
    bool bodyLayer;    // kinds 2 to 16
    std::function<std::shared_ptr<IVQDBObjectInfo>(SessionLink)> make;
};

// Every kind, in the order of the kinds table. Defined once, in
// TestKinds.cpp: the table makes an item of each kind, which instantiates
// all 21 item classes with the hundred virtual members of their layers, and
// made each test source that walks the kinds several times as long to
// compile as the rest of it.
const std::vector<TestKind>& AllKinds();

// The plug-in layer's operations of an item of kinds 0 to 16, whatever its
// interface: every such item is one of these classes.
template <class F>
auto WithPluginLayer(const std::shared_ptr<IVQDBObjectInfo>& item, F f) -> decltype(f(std::declval<CODBCObjectInfoT<0, IVQDBTableInfo>&>()))
{
#define MORVANE_TRY_KIND(N, I)                                                       \
    if (auto* layer = dynamic_cast<CODBCObjectInfoT<N, I>*>(item.get()))             \
        return f(*layer);
    MORVANE_TRY_KIND(0, IVQDBTableInfo)
    MORVANE_TRY_KIND(2, IVQDBViewInfo)
    MORVANE_TRY_KIND(3, IVQDBSynonymInfo)
    MORVANE_TRY_KIND(4, IVQDBUserAccountInfo)
    MORVANE_TRY_KIND(5, IVQDBSequenceInfo)
    MORVANE_TRY_KIND(6, IVQDBStoredProcedureInfo)
    MORVANE_TRY_KIND(7, IVQDBFunctionInfo)
    MORVANE_TRY_KIND(8, IVQDBTriggerInfo)
    MORVANE_TRY_KIND(9, IVQDBPackageInfo)
    MORVANE_TRY_KIND(12, IVQDBUserDefinedTypeInfo)
    MORVANE_TRY_KIND(14, IVQDBMacroInfo)
    MORVANE_TRY_KIND(15, IVQDBExceptionInfo)
    MORVANE_TRY_KIND(16, IVQDBEventInfo)
#undef MORVANE_TRY_KIND
    throw std::logic_error("not an item of the plug-in layer");
}

} // namespace VQDBTesting
