// DB2-for-i multi-member files: the members of a base table found in the
// catalogue (a SQLite database attached as QSYS2 stands in for the
// system's), registered as tables that refer to their base, the base
// table's DDL script rewritten for each member, and names holding "_",
// "%" or "$" matching only themselves.
#include "tables/TablesExporter.h"
#include "tables/testing/ExportWorld.h"

#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/PluginHelpers.h"
#include "session/DatabaseApi.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/OdbcTestSources.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace {

TEST(MemberScript, RewritesTheBaseTablesCreateAndDropOnly)
{
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"CREATE TABLE LIB.BASE$1 (A INT);", "CREATE TABLE MLIB.M_1 (A INT);"},
        {"create or replace table \"LIB\".\"BASE$1\" (a int)", "create or replace table \"MLIB\".\"M_1\" (a int)"},
        {"DROP TABLE BASE$1;\nCREATE TABLE\n  BASE$1 (A INT);", "DROP TABLE M_1;\nCREATE TABLE\n  M_1 (A INT);"},
        // Another table whose name only begins like the base's, and a name
        // the "$" would have read as an end of text.
        {"CREATE TABLE LIB.BASE$12 (A INT);", "CREATE TABLE LIB.BASE$12 (A INT);"},
        {"CREATE TABLE LIB.BASEx1 (A INT);", "CREATE TABLE LIB.BASEx1 (A INT);"},
        {"INSERT INTO LIB.BASE$1 VALUES (1);", "INSERT INTO LIB.BASE$1 VALUES (1);"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTablesExporter::RewriteMemberScript(c.script, "LIB", "BASE$1", "MLIB", "M_1"), c.expected)
            << c.script;
}

TEST(MultiMemberTables, MembersBecomeTablesThatReferToTheirBase)
{
    morvane::testing::TempDir folder;
    const auto catalogue = folder.path() / "qsys2.db";
    const auto run = morvane::testing::runProcess(
        {"sqlite3", catalogue.string(),
         "create table SYSTABLES(TABLE_SCHEMA text, TABLE_NAME text, TABLE_TYPE text, BASE_TABLE_NAME text,"
         " BASE_TABLE_SCHEMA text, BASE_TABLE_MEMBER text);"
         "insert into SYSTABLES values ('LIB', 'T_A_M1', 'A', 'T_A', 'LIB', 'M1'),"
         " ('LIB', 'T_A_M2', 'A', 'T_A', 'LIB', 'M2'), ('LIB', 'T_A_F', 'A', 'T_A', 'LIB', '*FIRST'),"
         " ('LIB', 'TXA_M1', 'A', 'TXA', 'LIB', 'M1'), ('LIB', 'P%_M1', 'A', 'P%', 'LIB', 'M1');"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    auto manager = PluginHelpers::CreateDatabaseManager(0);
    ASSERT_TRUE(manager);
    manager->Initialize(false);
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(tablestest::SqliteDsn().c_str());
    ASSERT_EQ(session->Connect(), 0);
    CDatabaseApi* api = session->GetDatabaseApi();
    ASSERT_NE(api, nullptr);
    CDatabaseApi::Handle statement = nullptr;
    ASSERT_EQ(api->SQLAllocStmt(session->GetHDBC(), &statement), 0);
    ASSERT_EQ(api->SQLExecDirectW(statement, "ATTACH DATABASE '" + catalogue.string() + "' AS QSYS2"), 0);
    api->SQLFreeStmt(statement, SQL_DROP);
    CVQDBOptionWrapper::SetParam(session, "CONVERT_MM_TAB", 1);

    morvane::testing::RecordingLog log;
    tablestest::ExportDriver driver;
    driver.m_spDatabaseSession = session;
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_DB2, 2, 7};
    CTablesExporter tables(&driver, nullptr);

    std::shared_ptr<IVQDBObjectInfo> base;
    ASSERT_EQ(session->create_new_object(base, 0), 0);
    base->set_SchemaName("LIB");
    base->set_ObjectName("T_A");
    CVQDBOptionWrapper::SetParam(base, "SourceScript", Vqe::U8CString("CREATE TABLE LIB.T_A (A INT);"));
    auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(base);
    ASSERT_TRUE(table);
    EXPECT_EQ(tables.ConvertMultiMemberedTable(table), 0);

    bool needConvert = true;
    CVQDBOptionWrapper::GetParam(base, "NeedConvert", needConvert);
    EXPECT_FALSE(needConvert);  // the base exports no rows
    Vqe::U8CString flag;
    CVQDBOptionWrapper::GetParam(base, "NeedCreateDDL", flag);
    EXPECT_EQ(flag, "1");
    const VQDBObjectInfoSet* back = base->get_BackRefObjects();
    ASSERT_NE(back, nullptr);
    std::set<std::string> members;
    for (const auto& member : *back) {
        members.insert(member->get_ObjectName().str());
        Vqe::U8CString script;
        CVQDBOptionWrapper::GetParam(member, "SourceScript", script);
        EXPECT_EQ(script, "CREATE TABLE LIB." + member->get_ObjectName().str() + " (A INT);");
        bool memberTable = false;
        CVQDBOptionWrapper::GetParam(member, "MEMBER_TABLE", memberTable);
        EXPECT_TRUE(memberTable);
    }
    // Exactly the two members of T_A: those of TXA (which "_" would have
    // matched under LIKE) and the first member stay out.
    EXPECT_EQ(members, (std::set<std::string>{"T_A_M1", "T_A_M2"}));

    // Searched once: a second pass asks nothing.
    EXPECT_EQ(tables.ConvertMultiMemberedTable(table), 0);
    EXPECT_EQ(base->get_BackRefObjects()->size(), 2u);

    // A table without members is exported normally.
    std::shared_ptr<IVQDBObjectInfo> lone;
    ASSERT_EQ(session->create_new_object(lone, 0), 0);
    lone->set_SchemaName("LIB");
    lone->set_ObjectName("P_");
    EXPECT_EQ(tables.ConvertMultiMemberedTable(std::dynamic_pointer_cast<IVQDBTableInfo>(lone)), 0);
    CVQDBOptionWrapper::GetParam(lone, "NeedConvert", needConvert);
    EXPECT_TRUE(needConvert);
}

} // namespace
