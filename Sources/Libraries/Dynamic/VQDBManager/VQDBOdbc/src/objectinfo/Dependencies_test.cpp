// get_Dependencies of views, procedures and functions on the scripted
// driver API: a new list of items of the owner's own class per request, a
// holder that is emptied first and stays empty on every failure.
#include "objectinfo/testing/TestKinds.h"

#include "lists/testing/ScriptedSession.h"
#include "lists/testing/TestLists.h"

#include "queries/VQDBQueries.h"

#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace VQDBTesting;

// A builder whose every query set is the test's own.
using VQDBTesting::PresetBuilder;

struct Dependencies : ::testing::Test {
    ScriptedSession s{Version(VQDB_DB_POSTGRESQL, -1, 15)};
    void SetUp() override
    {
        s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
            "<QuerySet>"
            "<Queries name=\"VQDB_QUERY_VIEWDEPENDENCIESLIST\"><Query><body>VIEW DEPENDENCIES</body></Query></Queries>"
            "<Queries name=\"VQDB_QUERY_STOREDPROCEDUREDEPENDENCIESLIST\"><Query><body>PROC DEPENDENCIES</body></Query>"
            "</Queries></QuerySet>"));
    }
};

TEST_F(Dependencies, AViewListsWhatItDependsOnAsViewItemsUntilAnEmptyRow)
{
    s.api->AddResult("VIEW DEPENDENCIES", {"s", "v", "rs", "rn"},
                     {{"app", "v1", "base  ", "orders"},
                      {"app", "v1", "app", "f_total"},
                      {"app", "v1", "", ""},
                      {"app", "v1", "never", "read"}});
    auto view = std::make_shared<TestViewItem>(s.session->WeakSelf());
    view->set_SchemaName("app");
    view->set_ObjectName("v1");

    // Whatever the holder held is replaced.
    std::shared_ptr<ObjectInfoList> holder = std::make_shared<CVQDBRunReaderT<IVQDBObjectInfo> >(
        std::make_shared<const VQDBObjectRun>());
    const ObjectInfoList* old = holder.get();
    ASSERT_EQ(view->get_ViewDependencies(holder), 0);
    ASSERT_TRUE(holder);
    EXPECT_NE(holder.get(), old);

    std::vector<std::shared_ptr<IVQDBObjectInfo> > items;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        const int rc = holder->get_Next(item);
        if (rc != 0) {
            EXPECT_EQ(rc, 100);
            break;
        }
        items.push_back(item);
    }
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->get_SchemaName().str(), "base");
    EXPECT_EQ(items[0]->get_ObjectName().str(), "orders");
    EXPECT_EQ(items[1]->get_ObjectName().str(), "f_total");
    for (const auto& item : items) {
        EXPECT_NE(dynamic_cast<TestViewItem*>(item.get()), nullptr);
        EXPECT_EQ(item->GetDatabaseInfo(), static_cast<IVQDBDatabaseSession*>(s.session.get()));
    }
    // Nothing of the list stays on the owner.
    EXPECT_TRUE(view->get_RefObjects()->empty());
    EXPECT_TRUE(view->get_ChildObjects()->empty());
}

TEST_F(Dependencies, NoQueryIsNotSupportedAndAFailedOpenIsItsCode)
{
    auto function = std::make_shared<TestFunctionItem>(s.session->WeakSelf());
    function->set_SchemaName("app");
    function->set_ObjectName("f");
    std::shared_ptr<ObjectInfoList> holder = std::make_shared<CVQDBRunReaderT<IVQDBObjectInfo> >(
        std::make_shared<const VQDBObjectRun>());
    EXPECT_EQ(function->get_FunctionDependencies(holder), 300);
    EXPECT_FALSE(holder);
    EXPECT_EQ(s.LastError(), "Objects not supported.");

    s.api->AddFailure("PROC DEPENDENCIES", 42, "permission denied");
    auto procedure = std::make_shared<TestProcedureItem>(s.session->WeakSelf());
    holder = std::make_shared<CVQDBRunReaderT<IVQDBObjectInfo> >(std::make_shared<const VQDBObjectRun>());
    EXPECT_LT(procedure->get_StoredProcedureDependencies(holder), 0);
    EXPECT_FALSE(holder);

    // A procedure whose session has ended lists nothing.
    std::shared_ptr<ObjectInfoList> none;
    auto orphan = std::make_shared<TestProcedureItem>(SessionLink());
    EXPECT_LT(orphan->get_Dependencies(none), 0);
    EXPECT_FALSE(none);
}

} // namespace
