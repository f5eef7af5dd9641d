// The driver API layer: its slot table, the offline layer, the factory and
// the ODBC layer's handle bookkeeping over the real driver manager.
#include "api/DatabaseApiFake.h"
#include "api/DatabaseApiODBC.h"
#include "session/ODBCDatabaseSession.h"

#include "dbms/IdentifierRules.h"
#include "interfaces/IVQDBManager.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>

namespace {

// Reads a virtual operation's vtable slot out of its member pointer, relying on the Itanium C++
// ABI form in which the first word is 1 plus the byte offset in the vtable. With 8-byte pointers a
// first word of 17 gives (17 - 1) / 8 = slot 2.
template <class M>
long SlotOf(M member)
{
    // The second word is the adjustment of the this pointer. A compiler with another member
    // pointer size stops here instead of yielding meaningless slots.
    static_assert(sizeof(M) == 2 * sizeof(void*));
    std::uintptr_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    // A non-virtual member stores its aligned code address, so the remainder is not 1. The
    // expectation records the failure but does not stop the function, which still returns a
    // number.
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

using A = CDatabaseApi;
using T = CDatabaseApi::Text;
using H = CDatabaseApi::Handle;

// Pins the order in which the interface declares its operations, since compiled callers reach them
// by slot number. Inserting, removing or moving a declaration shifts the slots behind it and fails
// here. Overloaded names need the cast to select one signature.
TEST(DatabaseApiSlots, SixtyOperationsFollowTheDestructorInTheirOrder)
{
    const long slots[] = {
        SlotOf(static_cast<A::Return (A::*)(H, A::Char*, A::Integer)>(&A::SQLPrepare)),
        SlotOf(&A::SQLPrepareW),
        SlotOf(&A::SQLExecute),
        SlotOf(&A::SQLExecuteDirect),
        SlotOf(&A::SQLExecuteDirectW),
        SlotOf(&A::SQLFetch),
        SlotOf(&A::SQLFreeStmt),
        SlotOf(&A::SQLNumResultCols),
        SlotOf(&A::SQLColAttribute),
        SlotOf(static_cast<A::Return (A::*)(H, A::USmall, A::USmall, A::Pointer, A::Small, A::Small*, A::Len*)>(
            &A::SQLColAttributeW)),
        SlotOf(static_cast<A::Return (A::*)(H, A::USmall, A::USmall, T&, A::Len*)>(&A::SQLColAttributeW)),
        SlotOf(&A::SQLBindCol),
        SlotOf(&A::SQLGetData),
        SlotOf(&A::SQLMoreResults),
        SlotOf(static_cast<A::Return (A::*)(H, A::Char*, A::Small, A::Char*, A::Small, A::Char*, A::Small, A::Char*,
                                            A::Small)>(&A::SQLTables)),
        SlotOf(static_cast<A::Return (A::*)(H, const T&, const T&, const T&, const T&)>(&A::SQLTables)),
        SlotOf(&A::SQLTablesW),
        SlotOf(&A::SQLForeignKeysW),
        SlotOf(&A::SQLPrimaryKeysW),
        SlotOf(&A::SQLProcedures),
        SlotOf(&A::SQLProceduresW),
        SlotOf(static_cast<A::Return (A::*)(H, A::Char*, A::Small, A::Char*, A::Small, A::Char*, A::Small, A::Char*,
                                            A::Small)>(&A::SQLColumns)),
        SlotOf(static_cast<A::Return (A::*)(H, const T&, const T&, const T&, const T&)>(&A::SQLColumns)),
        SlotOf(&A::SQLColumnsW),
        SlotOf(&A::SQLGetTypeInfo),
        SlotOf(&A::SQLGetTypeInfoW),
        SlotOf(&A::SQLError),
        SlotOf(&A::SQLErrorW),
        SlotOf(&A::SQLGetDiagRecW),
        SlotOf(&A::SQLAllocConnect),
        SlotOf(&A::SQLSetConnectAttr),
        SlotOf(&A::SQLSetConnectAttrW),
        SlotOf(&A::SQLConnect),
        SlotOf(&A::SQLConnectW),
        SlotOf(&A::SQLDrivers),
        SlotOf(&A::SQLFreeConnect),
        SlotOf(&A::SQLAllocStmt),
        SlotOf(&A::SQLDriverConnect),
        SlotOf(&A::SQLDriverConnectW),
        SlotOf(&A::SQLGetInfo),
        SlotOf(&A::SQLGetInfoW),
        SlotOf(&A::SQLDataSources),
        SlotOf(&A::SQLDataSourcesW),
        SlotOf(&A::SQLExecDirect),
        SlotOf(&A::SQLExecDirectW),
        SlotOf(&A::SQLDisconnect),
        SlotOf(&A::SQLGetConnectAttr),
        SlotOf(&A::SQLGetConnectAttrW),
        SlotOf(&A::SQLAllocEnv),
        SlotOf(&A::SQLFreeEnv),
        SlotOf(&A::SQLDescribeCol),
        SlotOf(&A::SQLDescribeColW),
        SlotOf(&A::SQLFreeHandle),
        SlotOf(&A::SQLStatistics),
        SlotOf(&A::SQLStatisticsW),
        SlotOf(&A::LoadDataToLocalBackEnd),
        SlotOf(&A::SQLAllocHandle),
        SlotOf(&A::SQLSetEnvAttr),
        SlotOf(&A::SetDbVersion),
        SlotOf(&A::type),
    };
    // Stops the test on a wrong count, because the comparison below would then mostly repeat the
    // same mistake.
    ASSERT_EQ(std::size(slots), 60u);
    // Slots 0 and 1 belong to the two destructor entries, so index 0 must be in slot 2 and index
    // 59 in slot 61. The message counts operations from 1.
    for (std::size_t i = 0; i < std::size(slots); ++i)
        EXPECT_EQ(slots[i], static_cast<long>(i) + 2) << "operation " << i + 1;
}

// The derived interface continues the numbering of its base: the base ends at slot 4, so
// IVQDBManager2 starts at 5. Its Initialize takes a bool and is therefore a new operation, not an
// override of the one in slot 2.
TEST(DatabaseApiSlots, ManagerInterfaces)
{
    EXPECT_EQ(SlotOf(static_cast<long (IVQDBManager::*)()>(&IVQDBManager::Initialize)), 2);
    EXPECT_EQ(SlotOf(&IVQDBManager::UnInitialize), 3);
    EXPECT_EQ(SlotOf(&IVQDBManager::GetError), 4);
    EXPECT_EQ(SlotOf(static_cast<long (IVQDBManager2::*)(bool)>(&IVQDBManager2::Initialize)), 5);
    EXPECT_EQ(SlotOf(&IVQDBManager2::CreateDatabaseSession), 6);
}

// The name is compared exactly: another case, an empty name or a trailing blank all lead to the
// layer whose type is 0.
TEST(DatabaseApiFactory, OnlyFixedGivesTheOfflineLayer)
{
    EXPECT_EQ(CODBCDatabaseSession::ApiFactory("FIXED")->type(), 1);
    for (const char* name : {"fixed", "", "FIXED ", "SALES"})
        EXPECT_EQ(CODBCDatabaseSession::ApiFactory(name)->type(), 0) << name;
}

// The out variable starts with a recognisable non-null value, so the test can tell a handle that
// was written from one that was left alone.
TEST(DatabaseApiFake, AnswersWithoutADatabase)
{
    CDatabaseApiFake api;
    void* handle = reinterpret_cast<void*>(0x1234);
    void* out = handle;
    EXPECT_EQ(api.SQLAllocConnect(nullptr, &out), 0);
    EXPECT_EQ(out, reinterpret_cast<void*>(~std::uintptr_t{0}));
    // The unary plus turns each lambda into a plain function pointer, giving the three one common
    // type that the loop's list can hold.
    for (auto alloc : {+[](CDatabaseApiFake& a, void** o) { return a.SQLAllocStmt(nullptr, o); },
                       +[](CDatabaseApiFake& a, void** o) { return a.SQLAllocEnv(o); },
                       +[](CDatabaseApiFake& a, void** o) { return a.SQLAllocHandle(SQL_HANDLE_STMT, nullptr, o); }}) {
        out = handle;
        EXPECT_EQ(alloc(api, &out), 0);
        // Unlike SQLAllocConnect, these calls report success without storing a handle, so the
        // caller's variable keeps its former value.
        EXPECT_EQ(out, handle);
    }
    EXPECT_EQ(api.SQLExecDirectW(nullptr, "select 1"), 0);
    EXPECT_EQ(api.SQLFetch(nullptr), SQL_NO_DATA);
    CDatabaseApi::Text text;
    // The offline layer overrides none of SQLGetInfoW, SQLTablesW and SQLErrorW, so the -1 comes
    // from the base class.
    EXPECT_EQ(api.SQLGetInfoW(nullptr, SQL_DBMS_NAME, text), -1);
    EXPECT_EQ(api.SQLTablesW(nullptr, "", "", "%", ""), -1);
    CDatabaseApi::Integer native = 0;
    EXPECT_EQ(api.SQLErrorW(nullptr, nullptr, nullptr, text, &native, text), -1);
    EXPECT_EQ(api.SQLDisconnect(nullptr), 0);
}

// The expected values come from the same guess functions the layer uses, so this checks that each
// question reaches the right function with the session's version, not that the guesses are
// correct.
TEST(DatabaseApiFake, IdentifierCasesFromTheVersionOnly)
{
    for (std::int64_t type : {1, 8, 5, 2}) {
        DB_VERSION_INFO version;
        version.dbmsType = type;
        CDatabaseApiFake api(version);
        std::uint16_t value = 0xffff;
        EXPECT_EQ(api.SQLGetInfo(nullptr, SQL_IDENTIFIER_CASE, &value, sizeof value, nullptr), 0);
        EXPECT_EQ(value, VQDBGetIdentifierCaseGuess(version)) << type;
        EXPECT_EQ(api.SQLGetInfo(nullptr, SQL_QUOTED_IDENTIFIER_CASE, &value, sizeof value, nullptr), 0);
        EXPECT_EQ(value, VQDBGetQuotedIdentifierCaseGuess(version)) << type;
        // A marker value: the refused information type must return -1 and leave the caller's
        // buffer as it was.
        value = 77;
        EXPECT_EQ(api.SQLGetInfo(nullptr, SQL_DBMS_NAME, &value, sizeof value, nullptr), -1);
        EXPECT_EQ(value, 77);
    }
}

TEST(DatabaseApiODBC, KeepsTheStatementsAndEnvironmentsItAllocated)
{
    CDatabaseApiODBC api;
    void* env = nullptr;
    ASSERT_EQ(api.SQLAllocEnv(&env), SQL_SUCCESS);
    EXPECT_TRUE(api.HoldsEnvironment(env));
    void* dbc = nullptr;
    ASSERT_EQ(api.SQLAllocConnect(env, &dbc), SQL_SUCCESS);
    // A statement of a connection that is not open fails and is not kept.
    void* statement = nullptr;
    // Either negative ODBC code passes, SQL_ERROR (-1) or SQL_INVALID_HANDLE (-2).
    EXPECT_LT(api.SQLAllocStmt(dbc, &statement), 0);
    EXPECT_FALSE(api.HoldsStatement(statement));
    // The connection goes before its environment, as the driver manager refuses to free an
    // environment that still has connections.
    EXPECT_EQ(api.SQLFreeConnect(dbc), SQL_SUCCESS);
    EXPECT_EQ(api.SQLFreeEnv(env), SQL_SUCCESS);
    EXPECT_FALSE(api.HoldsEnvironment(env));
}

// Uses one environment handle under two versions. The choice to skip is made at each SQLFreeHandle
// call from the version held at that moment, so the handle left alive under PostgreSQL is released
// once the version is Oracle.
TEST(DatabaseApiODBC, FreeHandleIsSkippedForThePostgreSqlFamily)
{
    DB_VERSION_INFO postgres;
    postgres.dbmsType = VQDB_DB_POSTGRESQL;
    CDatabaseApiODBC api(postgres);
    void* env = nullptr;
    ASSERT_EQ(api.SQLAllocHandle(SQL_HANDLE_ENV, nullptr, &env), SQL_SUCCESS);
    EXPECT_EQ(api.SQLFreeHandle(SQL_HANDLE_ENV, env), SQL_SUCCESS);
    // Still a live handle: an attribute can be set on it.
    EXPECT_EQ(api.SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_SUCCESS);
    DB_VERSION_INFO oracle;
    oracle.dbmsType = VQDB_DB_ORA;
    api.SetDbVersion(oracle);
    EXPECT_EQ(api.SQLFreeHandle(SQL_HANDLE_ENV, env), SQL_SUCCESS);
    // The driver manager no longer knows the handle, which shows that the second SQLFreeHandle did
    // reach it.
    EXPECT_EQ(api.SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_INVALID_HANDLE);
}

} // namespace
