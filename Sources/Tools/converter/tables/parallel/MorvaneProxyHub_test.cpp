// The per-table host proxy over the real driver: its own out-files name,
// conflict file and data-file part, the driver's values put back after a
// swapped call, two tables' file names built side by side on two threads,
// the warning of the operations the exporters should not ask, and the lock
// the DDL work holds until it is given back, also for a name translated by
// the run's converter plug-in while the DDL work converts with it (a test
// that ThreadSanitizer runs: without the lock the two threads meet in the
// plug-in's state).
#include "tables/parallel/MorvaneProxyHub.h"
#include "tables/parallel/TablesExporterMulti.h"
#include "tables/testing/ExportWorld.h"

#include "support/RecordingLog.h"

#include "interfaces/IVQDBSQLConverter2.h"
#include "runtime/plugins/DLL.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Whether the thread `tid` of this process sleeps on a futex: it waits for
// a lock or a condition that another thread holds.
bool WaitsOnALock(pid_t tid)
{
    long call = -1;
    std::ifstream("/proc/self/task/" + std::to_string(tid) + "/syscall") >> call;
    return call == SYS_futex;
}

} // namespace

TEST(MorvaneProxyHub, OwnValuesAndSwappedCalls)
{
    tablestest::ExportDriver driver;
    driver.m_dirExportFiles = "/out";
    driver.SetOutFilesName("driver_name");
    driver.SetConflictDataFile("driver_del.txt");
    driver.SetDataFilePartCurrent(0);

    MorvaneProxyHub proxy(&driver);
    proxy.SetOutFilesName("shop_orders");
    proxy.SetDataFilePartCurrent(3);
    proxy.SetConflictDataFile("orders_del.txt");
    EXPECT_STREQ("shop_orders", proxy.GetOutFilesName());
    EXPECT_EQ(3, proxy.GetDataFilePartCurrent());
    EXPECT_EQ("orders_del.txt", proxy.GetConflictDataFile().str());
    EXPECT_EQ(0, driver.GetDataFilePartCurrent());

    MorvaneProxyHub first(&driver);
    first.SetOutFilesName("shop_orders");
    const std::string own = first.GetOutputDataFileFullName(0).str();
    EXPECT_NE(std::string::npos, own.find("shop_orders")) << own;
    // The driver's own values are back after the call.
    EXPECT_STREQ("driver_name", driver.GetOutFilesName());
    EXPECT_EQ("driver_del.txt", driver.GetConflictDataFile().str());
    EXPECT_EQ(0, driver.GetDataFilePartCurrent());
}

TEST(MorvaneProxyHub, ColumnTypesAreLookedUpInTheProxysTableNotTheDdlThreads)
{
    // The column-type mappings read the driver's current object; while a
    // table is read in its download thread the DDL thread has another one
    // current. Each asked through the proxy sees the proxy's table, and the
    // DDL thread's stays current afterwards.
    struct Driver : tablestest::ExportDriver {
        std::vector<std::string> seen;
        void See() { seen.push_back(GetCurrentObject() ? GetCurrentObject()->get_ObjectName().str() : "none"); }
        Vqe::U8CString GetTableColumnType(const char*, std::shared_ptr<IColumnDescription>) override
        {
            See();
            return "text";
        }
        void SetUDTColumnType(std::shared_ptr<IColumnDescription>) override { See(); }
        bool IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription>) override
        {
            See();
            return true;
        }
    } driver;
    auto ddlTable = tablestest::MakeTable("s", "in_ddl");
    auto readTable = tablestest::MakeTable("s", "being_read");
    driver.SetCurrentObject(ddlTable);
    MorvaneProxyHub proxy(&driver);
    proxy.SetTable(readTable);
    proxy.SetUDTColumnType(nullptr);
    EXPECT_EQ("text", proxy.GetTableColumnType("t", nullptr).str());
    EXPECT_TRUE(proxy.IsDefaultTargetDataTypeMapping(nullptr));
    EXPECT_EQ((std::vector<std::string>{"being_read", "being_read", "being_read"}), driver.seen);
    EXPECT_EQ(std::static_pointer_cast<IVQDBObjectInfo>(ddlTable), driver.GetCurrentObject());
}

TEST(MorvaneProxyHub, EachTableKeepsItsOwnConflictFileUntilItsDdlWork)
{
    // A table whose rows met conflicts has a conflict file in parts of its
    // own; while other tables are read the driver keeps its values, and the
    // DDL work of the table (its import script names the files) sees the
    // table's, not those of the table read last.
    tablestest::ExportDriver driver;
    driver.m_dirExportFiles = "/out";
    driver.SetNeedDelFile(false);
    driver.SetDelDataFilePartCurrent(0);
    MorvaneProxyHub conflicts(&driver), plain(&driver);
    conflicts.SetNeedDelFile(true);
    conflicts.SetDelDataFilePartCurrent(2);
    plain.SetNeedDelFile(false);
    EXPECT_TRUE(conflicts.GetNeedDelFile());
    EXPECT_EQ(2, conflicts.GetDelDataFilePartCurrent());
    EXPECT_FALSE(plain.GetNeedDelFile());
    EXPECT_EQ(0, plain.GetDelDataFilePartCurrent());
    EXPECT_FALSE(driver.GetNeedDelFile());
    EXPECT_EQ(0, driver.GetDelDataFilePartCurrent());
    // A call answered with the table's values puts them back afterwards.
    conflicts.GetOutputDataFileFullName(-1);
    EXPECT_FALSE(driver.GetNeedDelFile());
    EXPECT_EQ(0, driver.GetDelDataFilePartCurrent());
    for (MorvaneProxyHub* proxy : {&conflicts, &plain}) {
        IMorvaneInternal* ddl = proxy->ReleaseAfterExportData();
        EXPECT_EQ(proxy->GetNeedDelFile(), ddl->GetNeedDelFile());
        EXPECT_EQ(proxy->GetDelDataFilePartCurrent(), ddl->GetDelDataFilePartCurrent());
        proxy->ReleaseLock();
    }
}

TEST(MorvaneProxyHub, TwoTablesOnTwoThreadsKeepTheirNames)
{
    tablestest::ExportDriver driver;
    driver.m_dirExportFiles = "/out";
    MorvaneProxyHub a(&driver), b(&driver);
    a.SetOutFilesName("alpha");
    b.SetOutFilesName("beta");
    std::atomic<int> wrong{0};
    auto run = [&wrong](MorvaneProxyHub& proxy, const char* name) {
        for (int i = 0; i < 2000; ++i)
            if (proxy.GetOutputDataFileFullName(0).str().find(name) == std::string::npos)
                ++wrong;
    };
    std::thread ta(run, std::ref(a), "alpha"), tb(run, std::ref(b), "beta");
    ta.join();
    tb.join();
    EXPECT_EQ(0, wrong.load());
}

TEST(MorvaneProxyHub, UnexpectedOperationsAreTracedAndServed)
{
    morvane::testing::RecordingLog log;
    tablestest::ExportDriver driver;
    MorvaneProxyHub proxy(&driver);
    EXPECT_EQ(driver.GetStmtDel() == nullptr, proxy.GetStmtDel() == nullptr);
    const std::string trace = log.sink().trace;
    const std::string warning = "\n !!ATTENTION!!QTX_TEST not expected behavior MorvaneProxyHub> GetStmtDel \n";
    ASSERT_NE(std::string::npos, trace.find(warning));
    EXPECT_EQ(std::string::npos, trace.find(warning, trace.find(warning) + 1));
}

TEST(MorvaneProxyHub, DdlWorkHoldsTheLockUntilGivenBack)
{
    tablestest::ExportDriver driver;
    driver.m_dirExportFiles = "/out";
    MorvaneProxyHub ddl(&driver), download(&driver);
    ddl.SetOutFilesName("ddl_table");
    download.SetOutFilesName("other");
    IMorvaneInternal* host = ddl.ReleaseAfterExportData();
    EXPECT_EQ(&driver, host);
    EXPECT_STREQ("ddl_table", driver.GetOutFilesName());
    // Every shared operation a download thread asks for waits: the file
    // name, and the name translation that the DDL work runs on the same
    // converter.
    const std::function<void()> asks[] = {
        [&] { download.GetOutputDataFileFullName(0); },
        [&] { download.GetTranslatedName("orders", "", 0); },
    };
    for (std::size_t i = 0; i < std::size(asks); ++i) {
        SCOPED_TRACE(i);
        if (i != 0)
            ddl.ReleaseAfterExportData();
        std::atomic<bool> done{false};
        std::atomic<pid_t> tid{0};
        std::thread other([&] {
            tid = static_cast<pid_t>(::syscall(SYS_gettid));
            asks[i]();
            done = true;
        });
        // Until the ask has ended (wrongly) or waits on the lock; bounded.
        for (int n = 0; n < 3000 && !done && (tid == 0 || !WaitsOnALock(tid)); ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(done.load());
        ddl.ReleaseLock();
        other.join();
        EXPECT_TRUE(done.load());
    }
    // The driver keeps the values the DDL work put there.
    EXPECT_STREQ("ddl_table", driver.GetOutFilesName());
}

// The run settings the data exporter asks for each row answer while the
// DDL work holds the lock, and leave no trace line: the download threads do
// not wait for it, nor for each other, row by row.
TEST(MorvaneProxyHub, RowByRowSettingsDoNotWaitForTheDdlWork)
{
    morvane::testing::RecordingLog log;
    tablestest::ExportDriver driver;
    driver.m_startRow = 7;
    MorvaneProxyHub ddl(&driver), download(&driver);
    ddl.ReleaseAfterExportData();
    long startRow = 0;
    bool resolve = false, emptyToNull = true;
    std::atomic<bool> done{false};
    std::thread other([&] {
        startRow = download.GetStartRow();
        resolve = download.GetResolveDelimiterConflicts();
        emptyToNull = download.GetConvertEmptyString2NULL();
        done = true;
    });
    // Bounded: a getter that takes the lock waits here until it is given back.
    for (int i = 0; i < 3000 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(done.load()) << "a row-by-row setting waited for the DDL work";
    ddl.ReleaseLock();
    other.join();
    EXPECT_EQ(7, startRow);
    EXPECT_EQ(driver.GetResolveDelimiterConflicts(), resolve);
    EXPECT_EQ(driver.GetConvertEmptyString2NULL(), emptyToNull);
    EXPECT_EQ(std::string::npos, log.sink().trace.find("not expected behavior MorvaneProxyHub")) << log.sink().trace;
}

TEST(MorvaneProxyHub, NamesThroughTheConverterWaitForTheDdlWorkOnIt)
{
    // The driver with a converter plug-in (the object-reading tests' one,
    // which keeps every call in state of its own, unguarded): its names go
    // through the plug-in as in a real run.
    struct ConverterDriver : tablestest::ExportDriver {
        explicit ConverterDriver(std::shared_ptr<IVQDBSQLConverter2> converter)
        {
            m_spSQLConverter = std::move(converter);
        }
        Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override
        {
            return Morvane::TranslateScript(text);
        }
    };
    ConverterDriver driver(Vqe::DLL::createInstance<IVQDBSQLConverter2>(
        std::string(MORVANE_BIN_DIR) + "/../reading-tests/libVQDBSQLConverter.so", "CreateInstanceIVQDBSQLConverter2"));
    driver.m_dirExportFiles = "/out";
    MorvaneProxyHub ddl(&driver), download(&driver);
    IMorvaneInternal* host = ddl.ReleaseAfterExportData();
    std::atomic<int> named{0};
    std::thread other([&] {
        for (int i = 0; i < 50; ++i)
            if (!download.GetTranslatedName("orders", "", 0).IsEmpty())
                ++named;
    });
    // The DDL work converts with the same plug-in while it holds the lock.
    int converted = 0;
    for (int i = 0; i < 50; ++i)
        if (!host->TranslateScript("create table <qualified_sql_identifier>t</qualified_sql_identifier>").IsEmpty())
            ++converted;
    EXPECT_EQ(0, named.load());
    ddl.ReleaseLock();
    other.join();
    EXPECT_EQ(50, converted);
    EXPECT_EQ(50, named.load());
}

TEST(TablesExporterMulti, ThreadCountsAreBroughtIntoRange)
{
    morvane::testing::RecordingLog log;
    tablestest::ExportDriver driver;
    struct Case {
        unsigned asked, used;
    };
    for (const Case& c : {Case{0, 1}, Case{65, 64}, Case{4, 4}}) {
        CTablesExporterMulti exporter(&driver, nullptr, c.asked, nullptr);
        EXPECT_EQ(c.used, exporter.ThreadCount());
    }
    EXPECT_NE(std::string::npos, log.sink().trace.find("download threads 0 out of 1..64, using 1"));
    EXPECT_NE(std::string::npos, log.sink().trace.find("download threads 65 out of 1..64, using 64"));
}

TEST(TablesExporterMulti, NullListAndLobFolderOutsideTheOutputFolder)
{
    morvane::testing::RecordingLog log;
    tablestest::ExportDriver driver;
    {
        CTablesExporterMulti exporter(&driver, nullptr, 2, nullptr);
        EXPECT_EQ(0, exporter.ExportTables(nullptr));
        EXPECT_NE(std::string::npos, log.sink().trace.find("\nExportTables skip, table list is empty"));
    }
    struct Outside : tablestest::ExportDriver {
        const char* GetLobDir() const override { return "/"; }
        const char* GetDir() override { return "/tmp/morvane-out"; }
    } outside;
    CTablesExporterMulti exporter(&outside, nullptr, 2, nullptr);
    EXPECT_EQ(-2, exporter.ExportTables(tablestest::MakeList({})));
    EXPECT_NE(std::string::npos, log.sink().log.find("the LOB folder / lies outside the output folder")) << log.sink().log;
    EXPECT_NE(std::string::npos, log.sink().log.find("!!ERROR!! PrepareDownload not good!"));
}
