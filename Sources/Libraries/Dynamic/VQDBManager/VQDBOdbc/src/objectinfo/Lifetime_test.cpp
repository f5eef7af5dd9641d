// Items never keep their session: a session that made items of every kind,
// holds lists of them in its object cache and has lists open on them ends
// (and disconnects) as soon as its creator lets go. The program runs under
// LeakSanitizer, which reports a session kept by a cycle.
#include "objectinfo/testing/TestKinds.h"
#include "testing/RegistrationScope.h"

#include "lists/testing/ScriptedSession.h"

#include "lists/VQDBList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using namespace VQDBTesting;

TEST(ItemLifetime, ASessionEndsWithItsCreatorWhateverItemsItMadeOrCached)
{
    auto api = std::make_shared<ScriptedDatabaseApi>();
    std::weak_ptr<CODBCDatabaseSession> watched;
    std::shared_ptr<IVQDBObjectInfo> survivor;
    std::weak_ptr<IVQDBObjectInfo> cachedOnly;
    std::shared_ptr<ObjectInfoList> openList;
    VQDBTesting::RegistrationScope scope({VQDB_DBO_SEQUENCE});
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_SEQUENCE,
                                             {nullptr, nullptr, [](CODBCDatabaseSession& session) {
                                                  return std::make_shared<TestBodyItem<5, IVQDBSequenceInfo> >(
                                                      session.WeakSelf());
                                              }});
    {
        auto session = std::make_shared<CODBCDatabaseSession>(Version(VQDB_DB_POSTGRESQL, -1, 15), false);
        session->SetApiFactory(api->Factory());
        session->SetDatabaseApi(api);
        session->set_DatabaseName("SRC");
        api->AddResult("select 1", {"x"}, {{"1"}});
        ASSERT_EQ(session->ExecuteDirect("select 1"), 0);
        watched = session;

        auto cached = std::make_shared<CVQDBUnknownList>();
        for (const TestKind& k : AllKinds())
            cached->Add(k.make(session->WeakSelf()));
        std::shared_ptr<IVQDBObject> first;
        cachedOnly = std::dynamic_pointer_cast<IVQDBObjectInfo>(*[&] {
            cached->Reset();
            cached->get_Next(first);
            return &first;
        }());
        first.reset();
        ASSERT_EQ(session->AddObjectsToCache(VQDB_DBO_VIEW, "", "app", "%", cached), 0);

        // An item made by the session's factory, registered with it.
        ASSERT_EQ(session->create_new_object(survivor, VQDB_DBO_SEQUENCE), 0);
        ASSERT_EQ(survivor->GetDatabaseInfo(), static_cast<IVQDBDatabaseSession*>(session.get()));

        // A dependency list left open on the session's statement.
        api->AddResult("VIEW DEPENDENCIES", {"s", "v", "rs", "rn"}, {{"app", "v", "app", "t"}});
        auto view = std::make_shared<TestViewItem>(session->WeakSelf());
        openList = std::make_shared<CODBCObjectDependenciesListT<2, TestViewItem> >(session->WeakSelf());
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(cachedOnly.expired());
    EXPECT_TRUE(api->Called("SQLDisconnect"));
    // What outlives the session knows it has ended.
    EXPECT_EQ(survivor->GetDatabaseInfo(), nullptr);
    Vqe::U8CString body;
    EXPECT_EQ(survivor->get_BodyXML_Option(body), -1);
    openList.reset();
    survivor.reset();
}

// Under the Itanium C++ ABI a pointer to a virtual member function holds
// 1 + the byte offset of its slot, so the layers' slot order can be read.
template <class M>
long SlotOf(M member)
{
    std::uintptr_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    EXPECT_EQ(raw[1], 0u);
    EXPECT_EQ(raw[0] % sizeof(void*), 1u);
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

TEST(ItemLayers, PlugInOperationsFollowTheBodyAccessorsInLayerOrder)
{
    using Base = CObjectInfoBaseT<2, IVQDBViewInfo>;
    using Plugin = CODBCObjectInfoT<2, IVQDBViewInfo>;
    using Body = CODBCObjectInfoWithBodyT<2, IVQDBViewInfo>;
    using Dependencies = CODBCObjectWithDependenciesInfoT<2, IVQDBViewInfo, CODBCObjectDependenciesListT<2, TestViewItem> >;
    const long get = SlotOf(&Base::get_Body);
    EXPECT_GT(get, SlotOf(&IVQDBViewInfo::get_ViewDependencies));
    EXPECT_EQ(SlotOf(&Base::set_Body), get + 1);
    EXPECT_EQ(SlotOf(&Base::IsBodyEncrypted), get + 2);
    EXPECT_EQ(SlotOf(&Plugin::set_Dirty), get + 3);
    EXPECT_EQ(SlotOf(&Plugin::IsDirty), get + 4);
    EXPECT_EQ(SlotOf(&Body::set_BodyXML_Option), get + 5);
    EXPECT_EQ(SlotOf(&Dependencies::get_Dependencies), get + 6);
    // A table has no body layer: its own operations follow IsDirty.
    EXPECT_EQ(SlotOf(&CODBCObjectInfoT<0, IVQDBTableInfo>::IsDirty),
              SlotOf(&CObjectInfoBaseT<0, IVQDBTableInfo>::IsBodyEncrypted) + 2);
}

} // namespace
