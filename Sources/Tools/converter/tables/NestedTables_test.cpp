// Oracle nested tables, with the catalogue views they are looked up in
// standing in a SQLite database: each nested column reported by the data
// exporter is exported as a table of its own with the parent's index
// columns in front, named after its storage table or, without one, after
// the parent and the column; a failing nested export fails the table.
#include "tables/TablesExporter.h"
#include "tables/testing/ExportWorld.h"

#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/OdbcTestSources.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr const char* kCatalogue =
    "create table all_indexes(owner text, index_name text, table_owner text, table_name text);"
    "create table all_ind_columns(index_owner text, index_name text, table_owner text, table_name text,"
    " column_name text, column_position int);"
    "create table all_ind_expressions(index_owner text, index_name text, column_position int);"
    "create table user_nested_tables(table_name text, parent_table_name text, parent_table_column text);"
    "insert into all_indexes values ('HR', 'ORDERS_PK', 'HR', 'ORDERS');"
    "insert into all_ind_columns values ('HR', 'ORDERS_PK', 'HR', 'ORDERS', 'ID', 1),"
    " ('HR', 'ORDERS_PK', 'HR', 'ORDERS', 'REGION', 2);"
    "insert into user_nested_tables values ('ITEMS_STORE', 'ORDERS', 'ITEMS');";

class NestedTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool made = [] {
            const auto run = morvane::testing::runProcess({"sqlite3", tablestest::SqliteFile(), kCatalogue});
            EXPECT_EQ(run.exitCode, 0) << run.err;
            return run.exitCode == 0;
        }();
        ASSERT_TRUE(made);
        static std::shared_ptr<IVQDBManager2> manager = [] {
            auto m = PluginHelpers::CreateDatabaseManager(0);
            if (m)
                m->Initialize(false);
            return m;
        }();
        ASSERT_TRUE(manager);
        session = manager->CreateDatabaseSession();
        session->set_DatabaseName(tablestest::SqliteDsn().c_str());
        ASSERT_EQ(session->Connect(), 0);
        driver.m_spDatabaseSession = session;
        driver.m_dirExportFiles = folder.path().string();
        exporter = std::make_shared<tablestest::RecordingExporter>();
        tables = std::make_shared<CTablesExporter>(&driver, exporter);
        exporter->owner = tables.get();
        exporter->host = &driver;
        orders = tablestest::MakeTable("HR", "ORDERS");
        exporter->nested["ORDERS"] = {{"ITEMS", "ORDERS"}, {"TAGS", "ORDERS"}};
    }

    morvane::testing::TempDir folder;
    morvane::testing::RecordingLog log;
    std::shared_ptr<IVQDBDatabaseSession> session;
    tablestest::ExportDriver driver;
    std::shared_ptr<tablestest::RecordingExporter> exporter;
    std::shared_ptr<CTablesExporter> tables;
    std::shared_ptr<tablestest::Table> orders;
};

TEST_F(NestedTables, EachNestedColumnIsATableOfItsOwn)
{
    EXPECT_EQ(tables->ExportTables(tablestest::MakeList({orders})), 0) << log.sink().trace.substr(0, 2000);
    ASSERT_EQ(exporter->calls.size(), 3u);
    EXPECT_EQ(exporter->calls[0].table, "ORDERS");
    EXPECT_EQ(exporter->calls[1].table, "ITEMS");
    EXPECT_EQ(exporter->calls[1].query, "SELECT t1.ID, t1.REGION, t2.* FROM ORDERS t1, TABLE(ITEMS) t2");
    EXPECT_EQ(exporter->calls[1].outFiles, "items_store");
    EXPECT_EQ(exporter->calls[2].table, "TAGS");
    EXPECT_EQ(exporter->calls[2].outFiles, "orders_tags");  // no storage table listed
    EXPECT_NE(log.sink().trace.find("Exporting nested tables...\n"), std::string::npos);
    // Each nested table's LOAD DATA command file stands beside its data
    // file, named like it without ".txt".
    for (const char* name : {"items_store", "orders_tags"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / (std::string(name) + ".ldi"))) << name;
        EXPECT_FALSE(std::filesystem::exists(folder / (std::string(name) + ".txt.ldi"))) << name;
    }
}

// A data file that does not end in ".txt" keeps its whole name in front of
// the command file's ".ldi".
TEST_F(NestedTables, ACommandFileOfAnotherDataFileNameKeepsItWhole)
{
    driver.m_outFormat = INS;
    EXPECT_EQ(tables->ExportTables(tablestest::MakeList({orders})), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "items_store.sql.ldi"));
    EXPECT_FALSE(std::filesystem::exists(folder / "items_store.ldi"));
}

TEST_F(NestedTables, AParentWithoutIndexReadsOnlyTheNestedRows)
{
    auto lone = tablestest::MakeTable("HR", "NOTES");
    exporter->nested["NOTES"] = {{"LINES", "NOTES"}};
    EXPECT_EQ(tables->ExportTables(tablestest::MakeList({lone})), 0);
    ASSERT_EQ(exporter->calls.size(), 2u);
    EXPECT_EQ(exporter->calls[1].query, "SELECT t2.* FROM NOTES t1, TABLE(LINES) t2");
}

TEST_F(NestedTables, AFailingNestedExportFailsTheTableAndStops)
{
    exporter->results["ITEMS"] = -1;
    EXPECT_EQ(tables->ExportTables(tablestest::MakeList({orders})), -1);
    ASSERT_EQ(exporter->calls.size(), 2u);  // TAGS is not tried
    EXPECT_NE(log.sink().trace.find("ExportData finished with errors\n"), std::string::npos);
}

} // namespace
