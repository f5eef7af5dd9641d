// The rules of the conversion passes on plain object lists: the execution
// order, the last-object mark, the dirty test and the schema of members.
#include "passes/ConversionPasses.h"

#include "access/CVQDBOptionWrapper.h"
#include "cache/CachedLists.h"
#include "ddl/testing/DdlTestHost.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IDBConnectionManager.h"
#include "testing/TestMorvane.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// The using declarations make inherited members public, so that tests can fill the lists and the
// connection manager directly.
class PassDriver : public morvane::testing::TestMorvane {
public:
    using Morvane::m_objectLists;
    using Morvane::m_spObjectList;
    using Morvane::m_spConnectionManager;
};

// The source as the statistics step sees it: what it executes, in order.
class RecordingConnection : public IDBConnection {
public:
    // Keeps a reference, not a copy: the statements remain readable after the connection is gone,
    // but the vector has to outlive the connection.
    explicit RecordingConnection(std::vector<std::string>& executed) : m_executed(executed) {}
    short Connect() override { return 0; }
    short Disconnect() override { return 0; }
    short CloseStatement() override { return 0; }
    short SQLExecDirect(const Vqe::U8CString& query) override
    {
        m_executed.push_back(query.str());
        return 0;
    }
    // Executing succeeds with 0, while the calls that bind or describe data answer -1 and a fetch
    // answers 100, so a step that needs result rows gets none from this connection.
    short SQLGetNumberColumnsFromExec(short*) override { return -1; }
    short SQLColAttribute(unsigned short, unsigned short, Vqe::U8CString&, long*) override { return -1; }
    short SQLFetch() override { return 100; }
    short SQLBindParameter(int, short, void*, const long&, long&) override { return -1; }
    short SQLGetData(IMemoryAgent*) override { return -1; }
    const char* GetLastErrorMessage() override { return ""; }

private:
    std::vector<std::string>& m_executed;
};

class RecordingConnections : public IDBConnectionManager {
public:
    void DestroyConnetions() override {}
    std::shared_ptr<IDBConnection> CreateConnectToDataBase(CONNECTION_TYPE) override
    {
        // Each connection writes into the manager's one vector, which keeps the order of
        // statements even across several connections.
        return std::make_shared<RecordingConnection>(executed);
    }
    std::vector<std::string> executed;
};

// Objects are dirty unless a test says otherwise, so a plain call yields one that asks for a
// further pass. The kind has to be a valid "XMLName", because NeedConvertInList derives the object
// type from it.
std::shared_ptr<IVQDBObjectInfo> Object(const char* kind, const std::string& name, bool dirty = true)
{
    auto item = std::make_shared<ddltest::Item>();
    item->set_ObjectName(name.c_str());
    CVQDBOptionWrapper::SetParam(item, "XMLName", Vqe::U8CString(kind));
    CVQDBOptionWrapper::SetParam(item, "Dirty", dirty);
    return item;
}

// Empty braces give a list without objects, which is a different case from a null list; the tests
// use both.
std::shared_ptr<CVQDBObjectInfoVectorList> List(std::initializer_list<std::shared_ptr<IVQDBObjectInfo>> objects)
{
    auto list = std::make_shared<CVQDBObjectInfoVectorList>();
    for (const auto& object : objects)
        list->Append(object);
    return list;
}

// An object that was never marked is expected to count as not last.
bool IsLast(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    bool last = false;
    CVQDBOptionWrapper::GetParam(object, "IS_LAST_SELECTED_OBJECT", last);
    return last;
}

TEST(ConversionPasses, ExecutionOrderAndLastMark)
{
    PassDriver d;
    std::deque<VQDBObjectInfoListPtr> lists(17);
    // The position in this array is the type number and has to agree with kExecutionOrder: "Rule"
    // stands at 10 and "Default" at 11.
    const char* kinds[17] = {"Table", "DataType", "View", "Synonym", "UserAccount", "Sequence", "StoredProcedure",
                             "Function", "Trigger", "Package", "Rule", "Default", "UserDefinedType", "Script",
                             "Macro", "Exception", "Event"};
    for (int type = 0; type < 17; ++type)
        lists[type] = List({Object(kinds[type], std::string(kinds[type]) + "1"),
                            Object(kinds[type], std::string(kinds[type]) + "2")});
    lists[14].reset();  // a slot may be empty
    Morvane::ExecutionList execution;
    d.PrepareExecuteObjects(lists, execution);
    std::vector<int> types;
    // Neighbours of one type collapse, so 0, 0, 10, 10 becomes 0, 10. A type whose objects were
    // split over two places would appear twice and fail the comparison.
    for (const auto& [type, object] : execution)
        if (types.empty() || types.back() != type)
            types.push_back(type);
    EXPECT_EQ(types, (std::vector<int>{0, 10, 11, 1, 2, 3, 4, 5, 12, 6, 7, 8, 9, 13, 15, 16}));
    // Sixteen filled lists with two objects each; the null list 14 adds nothing.
    ASSERT_EQ(execution.size(), 32u);
    for (std::size_t i = 0; i + 1 < execution.size(); ++i)
        EXPECT_FALSE(IsLast(execution[i].second)) << i;
    EXPECT_TRUE(IsLast(execution.back().second));

    // A second build starts afresh and moves the mark.
    lists[16].reset();
    d.PrepareExecuteObjects(lists, execution);
    // Fifteen lists of two remain. Without the clear at the start of a build, the count would be
    // 32 + 30 = 62.
    EXPECT_EQ(execution.size(), 30u);
    // Type 15 stands just before 16 in the order, so its second object is now the last.
    EXPECT_EQ(execution.back().first, 15);
    EXPECT_TRUE(IsLast(execution.back().second));
    EXPECT_FALSE(IsLast(lists[16] ? nullptr : Object("Event", "x")));

    // Only empty lists: nothing, and no mark.
    std::deque<VQDBObjectInfoListPtr> empty(17);
    // One list is present but empty and the other slots are null; both cases add nothing, and the
    // 30 entries of the previous build must be gone.
    empty[2] = List({});
    d.PrepareExecuteObjects(empty, execution);
    EXPECT_TRUE(execution.empty());
}

// The passes convert what the structure reading put into the driver's
// lists; lists a run set for itself are kept.
TEST(ConversionPasses, PreConvertTakesTheListsTheReadingFilled)
{
    PassDriver d;
    auto tables = List({Object("Table", "t1"), Object("Table", "t2")});
    auto views = List({Object("View", "v1")});
    // Just the reading's lists are filled. The pass lists stay empty, which is the condition under
    // which PreConvert takes them over.
    d.m_spObjectList[0] = tables;
    d.m_spObjectList[2] = views;
    ASSERT_EQ(d.PreConvert(), 0);
    ASSERT_EQ(d.m_objectLists.size(), 17u);
    // Shared pointers compare by address, so this proves that the very same list was taken, not an
    // equal copy. Null slots come over as well, as slot 5 shows.
    EXPECT_EQ(d.m_objectLists[0], tables);
    EXPECT_EQ(d.m_objectLists[2], views);
    EXPECT_EQ(d.m_objectLists[5], nullptr);
    EXPECT_TRUE(d.NeedConvertIteration());

    PassDriver own;
    // Seventeen null entries still make a non-empty deque, and that alone keeps PreConvert from
    // taking the reading's lists.
    own.m_objectLists.assign(17, nullptr);
    own.m_objectLists[2] = views;
    own.m_spObjectList[0] = tables;
    ASSERT_EQ(own.PreConvert(), 0);
    // The table list of the reading must not slip into a slot that the run left null.
    EXPECT_EQ(own.m_objectLists[0], nullptr);
    EXPECT_EQ(own.m_objectLists[2], views);
}

TEST(ConversionPasses, PreConvertUpdatesInformixStatisticsOnlyWhenAsked)
{
    struct Case {
        int source;
        const char* option;
        bool runs;
    };
    // The statement is expected just where an Informix source meets the option "1"; each other row
    // breaks one of the two conditions.
    const Case cases[] = {
        {VQDB_DB_INFORMIX, "1", true},
        {VQDB_DB_INFORMIX, "0", false},
        {VQDB_DB_INFORMIX, "", false},
        {VQDB_DB_POSTGRESQL, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + "/" + c.option);
        PassDriver d;
        auto session = std::make_shared<ddltest::Session>();
        // The empty text stands for an option that is not set at all, as opposed to one set to
        // "0".
        if (*c.option)
            session->SetText("IFMX_UPDATE_STATISTICS", c.option);
        d.m_spDatabaseSession = session;
        d.m_inSourceDB.dbmsType = c.source;
        // Held under its concrete type so that the recorded statements can be read after the run.
        auto connections = std::make_shared<RecordingConnections>();
        d.m_spConnectionManager = connections;
        d.m_spObjectList[0] = List({Object("Table", "t1")});
        ASSERT_EQ(d.PreConvert(), 0);
        // Comparing the whole vector also catches a statement that runs twice or an additional
        // one.
        EXPECT_EQ(connections->executed,
                  c.runs ? std::vector<std::string>{"UPDATE STATISTICS"} : std::vector<std::string>{});
    }
    // Without a connection manager the step has nothing to run on, and
    // says so without failing the run.
    PassDriver bare;
    bare.m_spDatabaseSession = std::make_shared<ddltest::Session>();
    bare.m_inSourceDB.dbmsType = VQDB_DB_INFORMIX;
    EXPECT_EQ(bare.PreConvert(), 0);
}

TEST(ConversionPasses, DirtyTestDecidesAFurtherPass)
{
    PassDriver d;
    d.m_objectLists.assign(17, nullptr);
    // Null slots count as lists without work, so a driver with nothing to convert stops asking for
    // passes.
    EXPECT_FALSE(d.NeedConvertIteration());
    EXPECT_FALSE(d.NeedConvertInList(nullptr));

    auto clean = List({Object("View", "v1", false), Object("View", "v2", false)});
    EXPECT_FALSE(d.NeedConvertInList(clean));
    // The clean object comes first, so the scan has to go on past it to find the dirty one.
    auto dirty = List({Object("View", "v1", false), Object("View", "v2", true)});
    EXPECT_TRUE(d.NeedConvertInList(dirty));
    // The list is left at its start for the next reader.
    std::shared_ptr<IVQDBObjectInfo> first;
    // The scan stopped at v2, the last object. Without the rewind, this read would not find v1.
    ASSERT_EQ(dirty->get_Next(first), 0);
    EXPECT_EQ(first->get_ObjectName().str(), "v1");

    // Data types, rules and defaults never ask for a pass; views do.
    d.m_objectLists[1] = List({Object("DataType", "d")});
    d.m_objectLists[10] = List({Object("Rule", "r")});
    d.m_objectLists[11] = List({Object("Default", "f")});
    // All three objects are dirty by default, so the answer is false because types 1, 10 and 11
    // are absent from kDirtyTestOrder, not because the lists are clean.
    EXPECT_FALSE(d.NeedConvertIteration());
    // The same list was scanned and partly read above, and it still answers correctly because each
    // scan starts with a Reset.
    d.m_objectLists[2] = dirty;
    EXPECT_TRUE(d.NeedConvertIteration());
}

TEST(ConversionPasses, SchemaOfMembersIsTheirParents)
{
    PassDriver d;
    auto package = Object("Package", "pkg");
    package->set_SchemaName("sales");
    auto member = Object("StoredProcedure", "proc");
    // A schema set on the member itself must not show up in any result while the member has a
    // parent.
    member->set_SchemaName("ignored");
    CVQDBOptionWrapper::SetParam(member, "Parent", std::shared_ptr<IVQDBObjectInfo>(package));
    // Two levels deep: f belongs to proc, and proc belongs to pkg. A lookup that went up one step
    // would return "ignored" instead of "sales".
    auto inner = Object("Function", "f");
    CVQDBOptionWrapper::SetParam(inner, "Parent", std::shared_ptr<IVQDBObjectInfo>(member));
    EXPECT_EQ(d.GetSchemaName(inner).str(), "sales");
    EXPECT_EQ(d.GetSchemaName(member).str(), "sales");
    EXPECT_EQ(d.GetSchemaName(package).str(), "sales");
    EXPECT_EQ(d.GetSchemaName(nullptr).str(), "");
}

} // namespace
