// The connection is handed to the exporter and the table DDL generator as
// IDBConnection and ISupportLegacyDBConnection, and the single-threaded
// exporter calls the operations only CODBCManager has through its own
// table: the slot order is what separately built deliverables agree on.
// Under the Itanium C++ ABI a pointer to a virtual member function holds
// 1 + the byte offset of its slot.
#include "manager/ODBCManager.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>

namespace {

template <class M>
long SlotOf(M member)
{
    static_assert(sizeof(M) == 2 * sizeof(void*));
    std::uintptr_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

TEST(ManagerSlots, PrimaryTableInDeclaredOrder)
{
    using M = CODBCManager;
    EXPECT_EQ(SlotOf(&M::Connect), 2);
    EXPECT_EQ(SlotOf(&M::Disconnect), 3);
    EXPECT_EQ(SlotOf(static_cast<short (M::*)()>(&M::CloseStatement)), 4);
    EXPECT_EQ(SlotOf(&M::SQLExecDirect), 5);
    EXPECT_EQ(SlotOf(&M::SQLGetNumberColumnsFromExec), 6);
    EXPECT_EQ(SlotOf(&M::SQLColAttribute), 7);
    EXPECT_EQ(SlotOf(&M::SQLFetch), 8);
    EXPECT_EQ(SlotOf(&M::SQLBindParameter), 9);
    EXPECT_EQ(SlotOf(static_cast<short (M::*)(IMemoryAgent*)>(&M::SQLGetData)), 10);
    EXPECT_EQ(SlotOf(&M::GetLastErrorMessage), 11);
    // Appended to the connection interface after its own operations;
    // the manager's own operations follow it.
    EXPECT_EQ(SlotOf(&M::AsResultSetManager), 12);
    EXPECT_EQ(SlotOf(&M::CreateColumnDesc), 13);
    EXPECT_EQ(SlotOf(&M::BindColumnsToChar), 14);
    EXPECT_EQ(SlotOf(static_cast<short (M::*)(RSColumnDesc*, CDLOB_TYPE)>(&M::SQLGetData)), 15);
    EXPECT_EQ(SlotOf(static_cast<short (M::*)(RSColumnDesc*, short, const char*, bool)>(&M::SQLGetData)), 16);
    EXPECT_EQ(SlotOf(static_cast<short (M::*)(void*)>(&M::CloseStatement)), 17);
    EXPECT_EQ(SlotOf(&M::FreeStatementResources), 18);
    EXPECT_EQ(SlotOf(&M::GeometryMetadataStructureBuild), 19);
    EXPECT_EQ(SlotOf(&M::GeometryMetadataStructureGet), 20);
    EXPECT_EQ(SlotOf(&M::ColumnIdentityBuild), 21);
    EXPECT_EQ(SlotOf(&M::ColumnIdentityGet), 22);
    EXPECT_EQ(SlotOf(&M::ColumnIdentityGetCurrMax), 23);
}

TEST(ManagerSlots, BothInterfacesReachTheConnection)
{
    DB_VERSION_INFO target;
    auto manager = std::make_shared<CODBCManager>(nullptr, target, SQL_C_CHAR);
    std::shared_ptr<IDBConnection> connection = manager;
    std::shared_ptr<ISupportLegacyDBConnection> legacy = manager;
    EXPECT_EQ(-1, connection->Connect());
    EXPECT_STREQ("", connection->GetLastErrorMessage());
    // A source without an identity query answers 100.
    DMColExtendedInfo* none = nullptr;
    EXPECT_EQ(100, legacy->ColumnIdentityBuild("T", none));
}

TEST(ManagerSlots, CalledAcrossALibraryBoundary)
{
    const std::string path = std::string(MORVANE_BIN_DIR) + "/libResultSetConnectionFixture.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    using Make = void (*)(std::shared_ptr<IDBConnection>*, std::shared_ptr<ISupportLegacyDBConnection>*);
    auto make = reinterpret_cast<Make>(dlsym(library, "MakeResultSetConnection"));
    ASSERT_NE(nullptr, make);
    {
        std::shared_ptr<IDBConnection> connection;
        std::shared_ptr<ISupportLegacyDBConnection> legacy;
        make(&connection, &legacy);
        EXPECT_STREQ("made across the boundary", connection->GetLastErrorMessage());
        // The library's object, seen as the manager through its own answer
        // (the type information of the two copies is hidden).
        CODBCManager* manager = connection->AsResultSetManager();
        ASSERT_NE(nullptr, manager);
        EXPECT_EQ(static_cast<IDBConnection*>(manager), connection.get());
        EXPECT_EQ(Vqe::U8CString("made across the boundary"), manager->GetErrorMessage());
        EXPECT_EQ(-1, connection->Connect());
        EXPECT_EQ(0, connection->CloseStatement());
        short count = 5;
        EXPECT_EQ(-1, connection->SQLGetNumberColumnsFromExec(&count));
        EXPECT_EQ(5, count);
        Vqe::U8CString text;
        long number = 0;
        EXPECT_EQ(-1, connection->SQLColAttribute(1, 6, text, &number));
        EXPECT_EQ(-1, connection->SQLGetData(static_cast<IMemoryAgent*>(nullptr)));
        EXPECT_EQ(100, legacy->ColumnIdentityBuild("T", nullptr));
        EXPECT_EQ(-1, legacy->ColumnIdentityGetCurrMax("T", nullptr));
    }
    dlclose(library);
}

} // namespace
