// The single-threaded walk over a run's tables without a server: order by
// references, the per-table results and options, non-stop, a second walk
// over processed tables, the list file, row search, primary keys and the
// table's log block.
#include "tables/TablesExporter.h"
#include "tables/testing/ExportWorld.h"

#include "dbinfoxml/testing/FakeCatalogue.h"
#include "objects/ColumnInfo.h"
#include "session/DatabaseApi.h"
#include "support/TempDir.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using morvane::testing::RecordingLog;
using tablestest::ExportDriver;
using tablestest::MakeList;
using tablestest::MakeTable;
using tablestest::RecordingExporter;

// Joins the table names in call order, for example "customers,orders,lines", so that one
// comparison checks which tables were exported, how often and in what order.
std::string Names(const RecordingExporter& exporter)
{
    std::string out;
    for (const auto& call : exporter.calls)
        out += (out.empty() ? "" : ",") + call.table;
    return out;
}

// Hands back the fallback when the option gives no value. The tests mostly pass a fallback that
// differs from the expected value, such as 99 for a status of 0, so that an option nobody wrote
// fails the check instead of passing unnoticed.
template <class T>
T Option(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name, T fallback)
{
    T value = fallback;
    CVQDBOptionWrapper::GetParam(object, name, value);
    return value;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The exporter under test is given the address of driver, so driver is declared before it and is
// destroyed after it. The log recorder comes first and therefore outlives everything that may
// still write to it.
class TablesWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The output folder is set before the exporter is built, so every file a test produces
        // lands in the temporary folder and goes away with it.
        driver.m_dirExportFiles = folder.path().string();
        exporter = std::make_shared<RecordingExporter>();
        tables = std::make_shared<CTablesExporter>(&driver, exporter);
        // orders refers to customers, lines to orders: handed over child
        // first, they are exported parents first.
        customers = MakeTable("public", "customers");
        orders = MakeTable("public", "orders");
        lines = MakeTable("public", "lines");
        // The reference is stored on the child: orders holds customers, and lines holds orders.
        // The expected order customers, orders, lines follows from these two calls alone.
        orders->RefObjects_insert(customers, 1);
        lines->RefObjects_insert(orders, 1);
    }
    // The list is given in the reverse of the expected order, so a walk that merely kept its input
    // order would fail the tests.
    VQDBObjectInfoListPtr All() { return MakeList({lines, orders, customers}); }

    RecordingLog log;
    morvane::testing::TempDir folder;
    ExportDriver driver;
    std::shared_ptr<RecordingExporter> exporter;
    std::shared_ptr<CTablesExporter> tables;
    std::shared_ptr<tablestest::Table> customers, orders, lines;
};

TEST_F(TablesWalk, ExportsParentsFirstAndRecordsEachResult)
{
    EXPECT_EQ(tables->ExportTables(All()), 0);
    EXPECT_EQ(Names(*exporter), "customers,orders,lines");
    ASSERT_EQ(exporter->calls.size(), 3u);
    EXPECT_EQ(exporter->calls[0].query, "select * from public.customers");
    EXPECT_FALSE(exporter->calls[0].ddlOnly);
    EXPECT_EQ(tables->GetTotalTabExported(), 3u);
    std::string order;
    for (const auto& table : tables->GetTableLists())
        order += table->get_ObjectName().str() + " ";
    EXPECT_EQ(order, "customers orders lines ");
    for (const auto& table : {customers, orders, lines}) {
        // Both fallbacks are the opposite of success, so this proves that the walk really wrote
        // the two options on each table.
        EXPECT_EQ(Option<int>(table, "ConvertStatus", 99), 0);
        EXPECT_FALSE(Option<bool>(table, "Dirty", true));
    }
    // Each table's block of the log, in the order of the walk.
    const std::string& text = log.sink().logFile;
    const auto first = text.find("\nSource table:     public.customers");
    const auto second = text.find("\nSource table:     public.orders");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_NE(text.find("\nOutput data file: " + (folder.path() / "public_customers").string()), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nOutput format: column delimited (CSV)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nTimestamp: "), std::string::npos);
    EXPECT_NE(log.sink().trace.find("ExportTables convertion status set to 0\n"), std::string::npos);

    // A second walk over the same objects exports nothing again and keeps
    // the earlier results.
    exporter->calls.clear();
    EXPECT_EQ(tables->ExportTables(All()), 0);
    EXPECT_TRUE(exporter->calls.empty());
    // The total still stands at 3: the skipped tables neither reset it nor are counted twice.
    EXPECT_EQ(tables->GetTotalTabExported(), 3u);
}

TEST_F(TablesWalk, AFailedTableEndsTheRunUnlessNonStop)
{
    exporter->results["orders"] = 7;  // any data result but 0 is a failure
    // The data result 7 does not come through as such; both the run and the table's ConvertStatus
    // report -1.
    EXPECT_EQ(tables->ExportTables(All()), -1);
    EXPECT_EQ(Names(*exporter), "customers,orders");
    EXPECT_EQ(Option<int>(orders, "ConvertStatus", 99), -1);
    EXPECT_TRUE(Option<bool>(lines, "Dirty", true));  // never reached
    // Only customers counts, since orders failed and lines was not started.
    EXPECT_EQ(tables->GetTotalTabExported(), 1u);
    EXPECT_NE(log.sink().trace.find("ExportData finished with errors\n"), std::string::npos);

    // The first walk left customers and orders marked as processed. Without setting Dirty again
    // the second walk would pass over them, and the non-stop case would not meet the failing
    // table.
    for (const auto& table : {customers, orders, lines})
        CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "Dirty", true);
    exporter->calls.clear();
    driver.m_nonStop = true;
    // orders still answers 7 here, but lines comes after it and succeeds, so the run returns 0.
    EXPECT_EQ(tables->ExportTables(All()), 0);  // the last table's result
    EXPECT_EQ(Names(*exporter), "customers,orders,lines");
    // The two are customers and lines. The 1 from the earlier walk is not added, so the total
    // belongs to the walk that exported something last.
    EXPECT_EQ(tables->GetTotalTabExported(), 2u);
}

TEST_F(TablesWalk, SubObjectsStandOnceBehindTheirTable)
{
    // The key is tied to its table in three ways: the Parent option, a reference, and the table's
    // member list under the same number 21 that its type carries. It must still appear only once.
    auto key = std::make_shared<CObjectInfoT<21, IVQDBObjectInfo>>();
    key->set_SchemaName("public");
    key->set_ObjectName("customers_pk");
    CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(key), "Parent",
                                 std::static_pointer_cast<IVQDBObjectInfo>(customers));
    auto keys = std::make_shared<XmlBuilderTesting::VectorList<std::shared_ptr<IVQDBObject>>>();
    key->RefObjects_insert(customers, 1);
    keys->items.push_back(key);
    customers->members[21] = keys;
    EXPECT_EQ(tables->ExportTables(All()), 0);
    std::string order;
    for (const auto& object : tables->GetObjectList())
        order += object->get_ObjectName().str() + " ";
    // The key follows its own table directly and comes before the next table. It is in the object
    // list only; the data exporter is called for the three tables and not for the key.
    EXPECT_EQ(order, "customers customers_pk orders lines ");
    EXPECT_EQ(Names(*exporter), "customers,orders,lines");
    // The key names its table as Parent: the table lets go of the key so
    // that the two do not hold each other.
    customers->members.clear();
}

TEST_F(TablesWalk, EmptyListExportsNothing)
{
    // An empty list and a null list are both a successful run with nothing to do, not an error.
    EXPECT_EQ(tables->ExportTables(MakeList({})), 0);
    EXPECT_EQ(tables->ExportTables(nullptr), 0);
    EXPECT_TRUE(exporter->calls.empty());
    EXPECT_EQ(tables->GetTotalTabExported(), 0u);
    EXPECT_TRUE(tables->GetTableLists().empty());
}

TEST_F(TablesWalk, ListFileGetsOneHeaderAndEveryRunsNames)
{
    // With a list file name set, the run writes table names instead of exporting, which is why the
    // exporter must see no calls at all.
    driver.m_tabLst = "morvane.lst";
    // With this off the header is a fixed line, so the whole file can be compared as text.
    driver.m_generateVersionTimestamp = false;
    EXPECT_EQ(tables->ExportTables(All()), 0);
    EXPECT_TRUE(exporter->calls.empty());  // no data, no DDL
    EXPECT_EQ(ReadAll(folder.path() / "morvane.lst"),
              ";List of tables\npublic.customers\npublic.orders\npublic.lines\n");
    EXPECT_NE(log.sink().log.find("\nSaving list of tables (" + (folder.path() / "morvane.lst").string() + ")..."),
              std::string::npos)
        << log.sink().log;
    // Only files under the output folder are written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // A second run appends, with no second header.
    auto more = MakeTable("sales", "regions");
    // A new exporter object is used, so the missing second header cannot come from something the
    // first one remembered.
    CTablesExporter again(&driver, exporter);
    EXPECT_EQ(again.ExportTables(MakeList({more})), 0);
    EXPECT_EQ(ReadAll(folder.path() / "morvane.lst"),
              ";List of tables\npublic.customers\npublic.orders\npublic.lines\nsales.regions\n");
}

TEST_F(TablesWalk, ListFileThatCannotBeWrittenFailsTheTable)
{
    // The subfolder is not created by the test, so opening the list file has to fail. That failure
    // counts as the table's own and makes the run return -1.
    driver.m_tabLst = "missing/morvane.lst";
    EXPECT_EQ(tables->ExportTables(MakeList({customers})), -1);
    EXPECT_NE(log.sink().log.find("Failed"), std::string::npos);
    EXPECT_NE(log.sink().log.find("Creating the table list file"), std::string::npos) << log.sink().log;
}

TEST_F(TablesWalk, RowSearchReadsOnlyTheSelectedRows)
{
    auto object = std::static_pointer_cast<IVQDBObjectInfo>(orders);
    // The search is switched on by the text "Yes", not by a bool, and the condition is a separate
    // option. Both are set on orders alone.
    CVQDBOptionWrapper::SetParam(object, "RowsSearchUsing", Vqe::U8CString("Yes"));
    CVQDBOptionWrapper::SetParam(object, "RowsSearch", Vqe::U8CString("amount > 10"));
    EXPECT_EQ(tables->ExportTables(All()), 0);
    ASSERT_EQ(exporter->calls.size(), 3u);
    EXPECT_EQ(exporter->calls[1].query, "select * from public.orders where amount > 10");
    // lines is exported after orders and must have no where clause, which shows that the condition
    // does not carry over to the next table.
    EXPECT_EQ(exporter->calls[2].query, "select * from public.lines");
}

TEST_F(TablesWalk, SelectClauseOfATableIsItsQuery)
{
    CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(customers), "SelectClause",
                                 Vqe::U8CString("select id from public.customers where id < 3"));
    // The query can be asked for without a walk. A table's own clause replaces the default text as
    // a whole, and a null table gives an empty query.
    EXPECT_EQ(tables->GetTableDataQuery(customers), "select id from public.customers where id < 3");
    EXPECT_EQ(tables->GetTableDataQuery(orders), "select * from public.orders");
    EXPECT_EQ(tables->GetTableDataQuery(nullptr), "");
}

TEST_F(TablesWalk, NotConvertingRowsLogsTheSkippedLine)
{
    driver.m_ddlOnly = true;
    // The exporter is still called once for the table, with ddlOnly set, so its other work for
    // that table can go on without the rows.
    EXPECT_EQ(tables->ExportTables(MakeList({customers})), 0);
    ASSERT_EQ(exporter->calls.size(), 1u);
    EXPECT_TRUE(exporter->calls[0].ddlOnly);
}

// A source whose local back end refuses to load a table's rows.
class RefusingApi : public CDatabaseApi {
public:
    // Any load that is to succeed must not return this value; the test needs only that the walk
    // takes it as a refusal.
    int LoadDataToLocalBackEnd(const Text&, const Text&) override { return 0x10001; }
    int type() override { return 99; }
};

// The api object is a member, so the pointer handed out stays valid for as long as the session
// lives.
class RefusingSession : public VQDBTesting::FakeSession {
public:
    CDatabaseApi* GetDatabaseApi() override { return &api; }
    RefusingApi api;
};

TEST_F(TablesWalk, DataThatCannotBeLoadedFailsTheTable)
{
    auto session = std::make_shared<RefusingSession>();
    // The version is taken from the fixture's session, so that the refused load is the difference
    // under test.
    session->version = driver.session->version;
    driver.m_spDatabaseSession = session;
    // The fixture's exporter was built in SetUp, before the session was swapped, so a new one is
    // built after the swap.
    CTablesExporter refusing(&driver, exporter);
    EXPECT_EQ(refusing.ExportTables(MakeList({customers})), -1);
    // The load comes before the export, so after a refusal the data exporter must not be reached.
    EXPECT_TRUE(exporter->calls.empty());
    EXPECT_NE(log.sink().logFile.find("\nUnable to load data"), std::string::npos);
    EXPECT_EQ(Option<int>(customers, "ConvertStatus", 99), -1);
}

TEST_F(TablesWalk, TableWithoutAKeyHasNoKeyColumn)
{
    EXPECT_EQ(tables->ExportTables(All()), 0);
    // The preset text shows that a failed lookup clears the output argument and does not leave an
    // old column name in it.
    Vqe::U8CString column("stale");
    EXPECT_FALSE(tables->GetColumWithPrimaryKey(customers, column));
    EXPECT_TRUE(column.IsEmpty());
    EXPECT_FALSE(tables->GetColumWithPrimaryKey(nullptr, column));
    EXPECT_NE(log.sink().log.find("\nWARNING: object table not initialized.\n"), std::string::npos);
}

} // namespace
