// The multi-threaded tables export of a real run: twenty PostgreSQL 15
// tables linked by foreign keys, read through psqlODBC by one and by four
// download threads, each table through its own proxy, connection and
// parallel data exporter; the DDL and scripts of both runs are the same,
// and the data files load back with psql \copy equal row for row to the
// source. The driver is mostly wrapped to answer as a DB2 source with
// multi-export on, so that the tables go through the row pipeline, which
// serves sources that do not run here; answering as the PostgreSQL source
// it is, each table is read by the serial data exporter and the files are
// compared byte for byte with the single-threaded run's. One run names
// its tables through a converter plug-in, as a real run does, so that the
// threads share the plug-in's state; one exports custom SELECT statements
// (/S) instead of tables.
#include "tables/DBConnectionManager.h"
#include "tables/TablesExporter.h"
#include "tables/parallel/MorvaneProxyHub.h"
#include "tables/parallel/TablesExporterMulti.h"
#include "tables/testing/ExportWorld.h"
#include "report/manager/ReportManager.h"
#include "report/model/ReportSnapshot.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/VQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/IDataExporterManager.h"
#include "interfaces/IVQDBManager.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "runtime/plugins/DLL.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"
#include "support/ThreadStartFailure.h"
#include "support/OdbcTestSources.h"
#include "support/RecordingLog.h"
#include "testing/TranslatorFakes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <atomic>
#include <functional>

namespace {

namespace fs = std::filesystem;
constexpr int kTables = 20;

// The run's threads (not the test's own) that asked the converter plug-in
// for a name. Counted without a lock of the test's own: a lock here would
// order the threads' use of the plug-in and hide from ThreadSanitizer a use
// that the run does not order.
struct ConverterUse {
    const std::thread::id test = std::this_thread::get_id();
    std::atomic<int> calls{0};
    std::atomic<int> threads{0};
    void Count()
    {
        static thread_local const ConverterUse* counted = nullptr;
        if (std::this_thread::get_id() == test)
            return;
        calls.fetch_add(1, std::memory_order_relaxed);
        if (counted != this) {
            counted = this;
            threads.fetch_add(1, std::memory_order_relaxed);
        }
    }
};

// The object-reading tests' converter plug-in: it records every call in
// state of its own, unguarded, like any plug-in that converts one text at
// a time.
std::shared_ptr<IVQDBSQLConverter2> ConverterPlugIn()
{
    return Vqe::DLL::createInstance<IVQDBSQLConverter2>(
        std::string(MORVANE_BIN_DIR) + "/../reading-tests/libVQDBSQLConverter.so", "CreateInstanceIVQDBSQLConverter2");
}

std::shared_ptr<IVQDBDatabaseSession> ConnectedSession(const std::string& dsn, const char* user, const char* password)
{
    static std::shared_ptr<IVQDBManager2> manager = [] {
        auto m = PluginHelpers::CreateDatabaseManager(0);
        if (m)
            m->Initialize(false);
        return m;
    }();
    if (!manager)
        return {};
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(dsn.c_str());
    session->set_UserName(user);
    session->set_Password(password);
    if (session->Connect() != 0)
        return {};
    return session;
}

std::shared_ptr<IVQDBDatabaseSession> PostgresSession()
{
    return ConnectedSession(VQDBTesting::OdbcTestSources::instance().Postgres(), "postgres", "");
}

// A source other than the PostgreSQL one: its session, the DBMS the driver
// answers as, and the schema its tables are read from.
struct OtherSource {
    std::function<std::shared_ptr<IVQDBDatabaseSession>()> connect;
    DB_VERSION_INFO version;
    std::string schema;
};

struct MultiDriver : tablestest::ExportDriver {
    bool multi = true;
    // False: the driver answers as the PostgreSQL source it reads.
    bool posesAsDb2 = true;
    DB_VERSION_INFO source{VQDB_DB_POSTGRESQL, -1, 15};
    DB_VERSION_INFO GetInSourceDB() const override
    {
        if (!posesAsDb2)
            return source;
        DB_VERSION_INFO v;
        v.dbmsType = VQDB_DB_DB2;
        v.dbmsSubType = VQDB_DB2_UDB_FOR_LUW;
        v.majorVersion = 11;
        return v;
    }
    bool CheckEnableMultiExport() const override { return multi; }
    // With a converter plug-in the names go through it as in a real run; the
    // answer stays the bare name, which this plug-in's conversion is not.
    ConverterUse* converterUse = nullptr;
    void SetConverter(std::shared_ptr<IVQDBSQLConverter2> converter) { m_spSQLConverter = std::move(converter); }
    Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override
    {
        if (converterUse) {
            Morvane::TranslateScript(text);
            converterUse->Count();
        }
        return tablestest::ExportDriver::TranslateScript(text);
    }
    // A table whose DDL work fails: the host refuses to make it current.
    std::string failDdlOf;
    void SetCurrentObject(std::shared_ptr<IVQDBObjectInfo> object) override
    {
        if (object && !failDdlOf.empty() && object->get_ObjectName().str() == failDdlOf)
            throw std::runtime_error("no current object for " + failDdlOf);
        tablestest::ExportDriver::SetCurrentObject(std::move(object));
    }
};

std::string Name(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "t%02d", i);
    return name;
}

void MakeSchema()
{
    std::string sql = "drop schema if exists mt cascade; create schema mt;\n";
    for (int i = 1; i <= kTables; ++i) {
        sql += "create table mt." + Name(i) + " (id int primary key, parent int" +
               (i > 1 ? " references mt." + Name(i - 1) + "(id)" : std::string()) +
               ", t text, v varchar(80), n numeric(12,3), b bytea);\n";
        sql += "insert into mt." + Name(i) + " select g, " + (i > 1 ? "g" : "null") +
               ", E'row ' || g || E', \"q\" \\\\ ''s''\\r\\nnext', case when g % 5 = 0 then null else 'v' || g end, "
               "g / 8.0, decode(md5(g::text), 'hex') from generate_series(1, " +
               std::to_string(200 + 37 * (kTables + 1 - i)) + ") g;\n";
    }
    morvane::testing::PgServer::instance().query(sql);
}

std::string Digest(const std::string& table)
{
    return morvane::testing::PgServer::instance().query(
        "select count(*) || '/' || coalesce(string_agg(md5(concat_ws('|', id, coalesce('V' || parent, 'N'), "
        "coalesce('V' || t, 'N'), coalesce('V' || v, 'N'), coalesce('V' || n, 'N'), coalesce('V' || encode(b, 'hex'), "
        "'N'))), ',' order by id), '') from " + table);
}

struct ExportRun {
    morvane::testing::TempDir folder;
    std::map<std::string, std::string> scripts;  // file name -> text without time lines
    int result = -100;
    std::uint64_t exported = 0;
    std::string log;
    unsigned long failedInReport = 0;  // tables the report counts as failed
    std::map<std::string, int> reportStatus;  // table name -> status in the report model
    bool nonStop = true;                      // the run goes on past a failed table (/NSTOP)
};

void ReadScripts(ExportRun& run)
{
    for (const auto& entry : fs::recursive_directory_iterator(run.folder.path())) {
        if (!entry.is_regular_file() || entry.path().extension() == ".txt")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text, line;
        while (std::getline(in, line)) {
            // Lines that carry the run's time or folder differ by nature.
            if (line.find("20") != std::string::npos && (line.find(':') != std::string::npos))
                continue;
            std::size_t at;
            while ((at = line.find(run.folder.path().string())) != std::string::npos)
                line.replace(at, run.folder.path().string().size(), "<dir>");
            text += line + "\n";
        }
        run.scripts[fs::relative(entry.path(), run.folder.path()).string()] = text;
    }
}

void Export(ExportRun& run, int threads, bool multi, int failing = 0,
            std::vector<std::shared_ptr<IVQDBObjectInfo>>* made = nullptr, const std::string& failDdlOf = {},
            int notDirty = 0, int refusedStart = 0, ConverterUse* converterUse = nullptr, bool asPostgres = false,
            const OtherSource* other = nullptr)
{
    auto session = other ? other->connect() : PostgresSession();
    ASSERT_TRUE(session);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "MULTIPROCESS_COUNT_TABLE",
                                                       Vqe::U8CString(std::to_string(threads)));
    morvane::testing::RecordingLog log;
    // What the export library writes, through the log it is given.
    auto libraryLog = std::make_shared<morvane::testing::RecordingSink>();
    MultiDriver driver;
    driver.multi = multi;
    driver.m_nonStop = run.nonStop;
    driver.posesAsDb2 = !asPostgres && !other;
    if (other)
        driver.source = other->version;
    const std::string schema = other ? other->schema : "mt";
    const std::string from = schema.empty() ? "" : schema + ".";
    driver.failDdlOf = failDdlOf;
    if (converterUse) {
        auto converter = ConverterPlugIn();
        ASSERT_TRUE(converter);
        driver.SetConverter(converter);
        driver.converterUse = converterUse;
    }
    driver.m_spDatabaseSession = session;
    driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15});
    driver.m_dirExportFiles = run.folder.path().string();
    driver.m_spConnectionManager =
        std::make_shared<CDBConnectionManager>(session, DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15}, SQL_C_CHAR);
    auto manager = tablestest::LoadDataProcessor<IDataExporterManager>("CreateInstanceIDataExporterManager");
    ASSERT_TRUE(manager);
    std::vector<std::shared_ptr<IVQDBObjectInfo>> tables(kTables + 1);
    for (int i = 1; i <= kTables; ++i) {
        ASSERT_EQ(session->create_new_object(tables[i], 0), 0);
        tables[i]->set_SchemaName(schema.c_str());
        tables[i]->set_ObjectName(Name(i).c_str());
        if (i > 1)
            tables[i]->RefObjects_insert(tables[i - 1], 1);
        if (i == notDirty)
            CVQDBOptionWrapper::SetStrParam(tables[i], "Dirty", false);
        // The columns come from the table's query (the custom-query road of
        // the exporter): these bare model tables have no cached columns.
        CVQDBOptionWrapper::SetParam(tables[i], "SelectClause",
                                     Vqe::U8CString(i == failing ? "select no_such_column from " + from + Name(i)
                                                                 : "select id, parent, t, v, n, b from " + from + Name(i)));
    }
    std::vector<std::shared_ptr<IVQDBObjectInfo>> list;
    for (int i = kTables; i >= 1; --i)
        list.push_back(tables[i]);
    std::shared_ptr<ReportManager> reports;
    if (made) {
        reports = ReportManager::Factory(&driver);
        reports->InitMorvaneDataModelForAnOutside();
        // The table left out was reported by an earlier pass: it keeps
        // that status.
        if (notDirty > 0) {
            auto kept = std::dynamic_pointer_cast<IVQDBTableInfo>(tables[notDirty]);
            CVQDBOptionWrapper::SetParam(tables[notDirty], "ConvertStatus", 0);
            reports->AddTable(kept);
            reports->SetObjStatus_ToMFAO(kept, ConversionReport::STATUS_OK_WARNING);
        }
    }
    std::shared_ptr<ITablesExporter> exporter;
    if (multi)
        exporter = std::make_shared<CTablesExporterMulti>(
            &driver, manager, CTablesExporterMulti::DownloadThreads(session), libraryLog);
    else
        exporter = std::make_shared<CTablesExporter>(&driver, manager, nullptr);
    morvane::testing::RefuseThreadStart(refusedStart);
    // The LOB files of a run without a LOB folder go below the working
    // folder: the run's own, so that none is left behind.
    const fs::path working = fs::current_path();
    fs::current_path(run.folder.path());
    run.result = exporter->ExportTables(tablestest::MakeList(list));
    fs::current_path(working);
    morvane::testing::RefuseThreadStart(0);
    run.exported = exporter->GetTotalTabExported();
    exporter.reset();
    run.log = log.sink().log + log.sink().trace + libraryLog->log + libraryLog->trace;
    if (made) {
        *made = tables;
        run.failedInReport = reports->GetFailedObjectCount();
        for (const auto& row : ConversionReport::TakeSnapshot(*reports->GetModel()).objects)
            run.reportStatus[row.name.str()] = row.status;
        reports.reset();
        ReportManager::Release();
    }
    ReadScripts(run);
}

// The run's data and conflict files, and the LOB files in the tables'
// folders, by name.
std::map<std::string, std::string> DataFiles(const ExportRun& run)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(run.folder.path())) {
        if (!entry.is_regular_file() ||
            (entry.path().extension() != ".txt" && entry.path().parent_path() == run.folder.path()))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), run.folder.path()).string()] = bytes.str();
    }
    return files;
}

void LoadAndCompare(const ExportRun& run, const std::string& delimiter, int skip = 0, int skipToo = 0)
{
    auto& server = morvane::testing::PgServer::instance();
    std::string sql = "drop schema if exists mtc cascade; create schema mtc;\n";
    for (int i = 1; i <= kTables; ++i)
        sql += "create table mtc." + Name(i) + " (like mt." + Name(i) + ");\n";
    server.query(sql);
    for (int i = 1; i <= kTables; ++i) {
        if (i == skip || i == skipToo)
            continue;
        int files = 0;
        for (const auto& entry : fs::directory_iterator(run.folder.path())) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("mt_" + Name(i), 0) != 0 || entry.path().extension() != ".txt")
                continue;
            const auto load = server.copyFrom("mtc." + Name(i), entry.path(),
                                              "(delimiter " + morvane::testing::Literal(delimiter) + ")");
            ASSERT_EQ(0, load.exitCode) << file << load.err;
            ++files;
        }
        EXPECT_GE(files, 1) << Name(i);
        EXPECT_EQ(Digest("mt." + Name(i)), Digest("mtc." + Name(i))) << Name(i);
    }
}

} // namespace

TEST(PgTablesMultiRun, OneAndFourDownloadThreadsWriteTheSameScriptsAndData)
{
    MakeSchema();
    ExportRun one, four;
    Export(one, 1, true);
    ASSERT_EQ(0, one.result) << one.log.substr(0, 4000);
    EXPECT_EQ(static_cast<std::uint64_t>(kTables), one.exported) << one.log.substr(one.log.find("DATAEXPORT"), 6000);
    Export(four, 4, true);
    ASSERT_EQ(0, four.result) << four.log.substr(0, 4000);
    EXPECT_EQ(static_cast<std::uint64_t>(kTables), four.exported);
    EXPECT_FALSE(one.scripts.empty());
    EXPECT_EQ(one.scripts, four.scripts);
    tablestest::ExportDriver plain;
    LoadAndCompare(four, plain.GetDelim()->m_colDelimiter);
}

TEST(PgTablesMultiRun, DownloadThreadsNameTablesThroughTheConverterWhileTheDdlThreadConverts)
{
    // The download threads ask the run's one converter plug-in for their
    // tables' names while the DDL thread converts with it, through a whole
    // run (ThreadSanitizer runs it too; the hub's lock itself is held to
    // account by MorvaneProxyHub.NamesThroughTheConverterWaitForTheDdlWorkOnIt).
    MakeSchema();
    ExportRun run;
    ConverterUse use;
    Export(run, 4, true, 0, nullptr, {}, 0, 0, &use);
    ASSERT_EQ(0, run.result) << run.log.substr(0, 4000);
    EXPECT_EQ(static_cast<std::uint64_t>(kTables), run.exported);
    EXPECT_GE(use.calls.load(), kTables);
    EXPECT_GE(use.threads.load(), 2);
    tablestest::ExportDriver plain;
    LoadAndCompare(run, plain.GetDelim()->m_colDelimiter);
}

TEST(PgTablesMultiRun, APostgreSqlSourcesTablesAreReadByTheSerialExporterSideBySide)
{
    // Answering as the PostgreSQL source it is, the run reads each table
    // with the serial data exporter in its download thread, four at once:
    // the data files are byte for byte those of the single-threaded run
    // (ThreadSanitizer runs it too: the serial exporters share the driver
    // and the session).
    MakeSchema();
    ExportRun serial, parallel;
    Export(serial, 1, false, 0, nullptr, {}, 0, 0, nullptr, true);
    ASSERT_EQ(0, serial.result) << serial.log.substr(0, 4000);
    std::vector<std::shared_ptr<IVQDBObjectInfo>> tables;
    Export(parallel, 4, true, 0, &tables, {}, 0, 0, nullptr, true);
    ASSERT_EQ(0, parallel.result) << parallel.log.substr(0, 4000);
    EXPECT_EQ(static_cast<std::uint64_t>(kTables), parallel.exported);
    EXPECT_NE(std::string::npos, parallel.log.find("side by side by 4 download threads"));
    // Each table's data bytes and rows, by which the general script orders
    // the loads, are those of its data files and its table.
    int measured = 0;
    for (const auto& object : tables) {
        auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
        if (!table)
            continue;
        std::int64_t bytes = -1, files = 0;
        CVQDBOptionWrapper::GetParam<std::int64_t>(table, "DataBytes", bytes);
        for (const auto& entry : fs::directory_iterator(parallel.folder.path()))
            if (entry.path().extension() == ".txt" &&
                entry.path().filename().string().rfind("mt_" + table->get_ObjectName().str(), 0) == 0)
                files += static_cast<std::int64_t>(entry.file_size());
        EXPECT_GT(files, 0) << table->get_ObjectName().str();
        EXPECT_EQ(bytes, files) << table->get_ObjectName().str();
        std::uint64_t rows = 0;
        CVQDBOptionWrapper::GetParam<std::uint64_t>(table, "RowsCount", rows);
        const int index = std::stoi(table->get_ObjectName().str().substr(1));
        EXPECT_EQ(rows, static_cast<std::uint64_t>(200 + 37 * (kTables + 1 - index))) << table->get_ObjectName().str();
        ++measured;
    }
    EXPECT_EQ(measured, kTables);
    const auto expected = DataFiles(serial);
    const auto written = DataFiles(parallel);
    // A data file of each table, and the LOB files of its bytea column.
    ASSERT_GT(expected.size(), static_cast<std::size_t>(kTables));
    EXPECT_EQ(expected.size(), written.size());
    for (const auto& [name, bytes] : expected) {
        const auto found = written.find(name);
        ASSERT_NE(written.end(), found) << name;
        EXPECT_TRUE(found->second == bytes) << name << ": " << found->second.size() << " bytes, " << bytes.size()
                                            << " from the single-threaded run";
    }
    // What these files load back as through the generated scripts is held
    // by the end-to-end runs of the converter and the launcher.
}

TEST(PgTablesMultiRun, MariaDbAndSqliteSourcesTablesAreReadSideBySideOnConnectionsOfTheirOwn)
{
    // The same twenty tables in a MariaDB database and a SQLite file, each
    // read in its download thread by the serial data exporter on an ODBC
    // connection of its own, four at once: the data files are byte for
    // byte those of the single-threaded run (ThreadSanitizer runs it too:
    // the drivers' connections, the session and the driver are shared).
    auto& my = morvane::testing::MariaDbServer::instance();
    auto& sources = VQDBTesting::OdbcTestSources::instance();
    const std::string dsn = sources.MariaDb();
    std::string mariaDb = "SET NAMES utf8mb4; DROP DATABASE IF EXISTS mt; CREATE DATABASE mt CHARACTER SET utf8mb4; USE mt;\n";
    std::string sqlite;
    for (int i = 1; i <= kTables; ++i) {
        auto columns = [&](const std::string& in) {
            return "(id int primary key, parent int" +
                   (i > 1 ? " references " + in + Name(i - 1) + "(id)" : std::string()) +
                   ", t text, v varchar(80), n decimal(12,3), b blob)";
        };
        const std::string rows = std::to_string(200 + 37 * (kTables + 1 - i));
        mariaDb += "CREATE TABLE mt." + Name(i) + " " + columns("mt.") + ";\nINSERT INTO mt." + Name(i) + " SELECT seq, " +
                   (i > 1 ? "seq" : "NULL") +
                   ", CONCAT('row ', seq, ', \"q\" \\\\ ''s''\\r\\nnext\\t😀'), IF(seq % 5 = 0, NULL, CONCAT('v', seq)),"
                   " seq / 8, UNHEX(MD5(seq)) FROM seq_1_to_" + rows + ";\n";
        sqlite += "CREATE TABLE " + Name(i) + " " + columns("") + ";\nWITH RECURSIVE g(x) AS (SELECT 1 UNION ALL SELECT x + 1"
                  " FROM g WHERE x < " + rows + ") INSERT INTO " + Name(i) + " SELECT x, " + (i > 1 ? "x" : "NULL") +
                  ", 'row ' || x || ', \"q\" \\ ''s''' || char(13, 10) || 'next' || char(9) || '😀', CASE WHEN x % 5 = 0"
                  " THEN NULL ELSE 'v' || x END, x / 8.0, randomblob(16) FROM g;\n";
    }
    my.query(mariaDb);
    morvane::testing::TempDir files;
    const fs::path file = files / "mt.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", file.string(), sqlite});
    ASSERT_EQ(0, made.exitCode) << made.err;
    const std::string liteDsn = sources.Sqlite(file);
    const OtherSource cases[] = {
        {[&] {
             return ConnectedSession(dsn, VQDBTesting::OdbcTestSources::kMariaDbUser,
                                     VQDBTesting::OdbcTestSources::kMariaDbPassword);
         },
         DB_VERSION_INFO{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10}, "mt"},
        {[&] { return ConnectedSession(liteDsn, "", ""); }, DB_VERSION_INFO{kVQDBUnknownDatabaseType, -1, 3}, ""},
    };
    for (const OtherSource& source : cases) {
        SCOPED_TRACE(source.schema.empty() ? "SQLite" : "MariaDB");
        ExportRun serial, parallel;
        Export(serial, 1, false, 0, nullptr, {}, 0, 0, nullptr, false, &source);
        ASSERT_EQ(0, serial.result) << serial.log.substr(0, 4000);
        Export(parallel, 4, true, 0, nullptr, {}, 0, 0, nullptr, false, &source);
        ASSERT_EQ(0, parallel.result) << parallel.log.substr(0, 4000);
        EXPECT_EQ(static_cast<std::uint64_t>(kTables), parallel.exported) << parallel.log.substr(0, 4000);
        EXPECT_NE(std::string::npos, parallel.log.find("side by side by 4 download threads"));
        // MariaDB's catalogue gave every table's size (SQLite keeps none).
        const std::size_t order = parallel.log.find("the tables export largest first: ");
        if (source.schema.empty()) {
            EXPECT_EQ(order, std::string::npos);
        } else {
            ASSERT_NE(order, std::string::npos) << parallel.log.substr(0, 4000);
            const std::string names = parallel.log.substr(order, parallel.log.find('\n', order) - order);
            EXPECT_EQ(std::count(names.begin(), names.end(), ','), kTables - 1) << names;
        }
        const auto expected = DataFiles(serial);
        const auto written = DataFiles(parallel);
        ASSERT_GE(expected.size(), static_cast<std::size_t>(kTables)) << serial.log.substr(0, 4000);
        EXPECT_EQ(expected.size(), written.size());
        for (const auto& [name, bytes] : expected) {
            const auto found = written.find(name);
            ASSERT_NE(written.end(), found) << name;
            EXPECT_TRUE(found->second == bytes) << name << ": " << found->second.size() << " bytes, " << bytes.size()
                                                << " from the single-threaded run";
        }
    }
    my.query("DROP DATABASE IF EXISTS mt");
}

// The download threads take the largest table first, as the source's
// catalogue gives the sizes, and the others in the run's order where they
// are of one size: t15, made the largest, is the first taken. One thread
// takes them in the run's order.
TEST(PgTablesMultiRun, TheLargestTableIsTakenFirst)
{
    MakeSchema();
    morvane::testing::PgServer::instance().query(
        "insert into mt.t15 select g, null, repeat('x', 300), 'v', 1, null from generate_series(100000, 120000) g");
    ExportRun parallel, serial;
    Export(parallel, 4, true, 0, nullptr, {}, 0, 0, nullptr, true);
    ASSERT_EQ(0, parallel.result) << parallel.log.substr(0, 4000);
    const std::size_t order = parallel.log.find("the tables export largest first: ");
    ASSERT_NE(order, std::string::npos) << parallel.log.substr(0, 4000);
    EXPECT_EQ(parallel.log.substr(order + 33, 9), "mt.t15, m") << parallel.log.substr(order, 400);
    Export(serial, 1, true, 0, nullptr, {}, 0, 0, nullptr, true);
    ASSERT_EQ(0, serial.result) << serial.log.substr(0, 4000);
    EXPECT_EQ(serial.log.find("the tables export largest first: "), std::string::npos);
    EXPECT_EQ(serial.log.find("ExportData start mt."), serial.log.find("ExportData start mt.t01"));
}

TEST(PgTablesMultiRun, AFailingTableFailsAloneWhileTheOthersLoad)
{
    MakeSchema();
    ExportRun run;
    std::vector<std::shared_ptr<IVQDBObjectInfo>> tables;
    // t05 fails; t10 is not dirty, so it is left out and keeps its status.
    Export(run, 3, true, 5, &tables, {}, 10);
    EXPECT_EQ(0, run.result) << run.log.substr(0, 3000);
    EXPECT_EQ(static_cast<std::uint64_t>(kTables - 2), run.exported);
    EXPECT_EQ(std::string::npos, run.log.find("ExportData start mt.t10"));
    int status = 0;
    bool dirty = true;
    CVQDBOptionWrapper::GetParam(tables[5], "ConvertStatus", status);
    CVQDBOptionWrapper::GetStrParam(tables[5], "Dirty", dirty);
    EXPECT_EQ(-1, status);
    EXPECT_FALSE(dirty);
    // The report counts the one failed table (status 4), and only it; the
    // table left out keeps the status it had, every other one is Ok.
    EXPECT_EQ(1u, run.failedInReport);
    ASSERT_EQ(static_cast<std::size_t>(kTables), run.reportStatus.size());
    for (int i = 1; i <= kTables; ++i) {
        const int expected = i == 5    ? ConversionReport::STATUS_FAILED
                             : i == 10 ? ConversionReport::STATUS_OK_WARNING
                                       : ConversionReport::STATUS_OK;
        EXPECT_EQ(expected, run.reportStatus["mt." + Name(i)]) << Name(i);
    }
    Vqe::U8CString error;
    CVQDBOptionWrapper::GetParam(tables[5], "ErrorDescription", error);
    EXPECT_NE(std::string::npos, error.str().find("no_such_column")) << error.str();
    tablestest::ExportDriver plain;
    LoadAndCompare(run, plain.GetDelim()->m_colDelimiter, 5, 10);
}

// Without /NSTOP the failed table starts no further table: each table is
// converted, the failed one, or not processed and named; the run fails.
TEST(PgTablesMultiRun, WithoutNonStopAFailingTableStartsNoFurtherTable)
{
    MakeSchema();
    ExportRun run;
    run.nonStop = false;
    std::vector<std::shared_ptr<IVQDBObjectInfo>> tables;
    Export(run, 3, true, 5, &tables);
    EXPECT_EQ(-1, run.result) << run.log.substr(0, 3000);
    EXPECT_NE(std::string::npos, run.log.find("The table mt.t05 failed: no further table is started")) << run.log;
    std::uint64_t notProcessed = 0;
    for (int i = 1; i <= kTables; ++i) {
        bool flag = false;
        CVQDBOptionWrapper::GetParam(tables[i], "NotProcessed", flag);
        const int status = run.reportStatus["mt." + Name(i)];
        SCOPED_TRACE(Name(i));
        if (i == 5) {
            EXPECT_FALSE(flag);
            EXPECT_EQ(ConversionReport::STATUS_FAILED, status);
        } else if (flag) {
            ++notProcessed;
            EXPECT_EQ(ConversionReport::STATUS_NOT_STARTED, status);
            EXPECT_NE(std::string::npos, run.log.find("mt." + Name(i))) << "named in the log";
            EXPECT_FALSE(fs::exists(run.folder / (std::string("mt_") + Name(i) + ".txt")));
        } else {
            EXPECT_EQ(ConversionReport::STATUS_OK, status);
        }
    }
    EXPECT_EQ(static_cast<std::uint64_t>(kTables - 1), run.exported + notProcessed);
    if (notProcessed)
        EXPECT_NE(std::string::npos, run.log.find("not processed after the failed table mt.t05")) << run.log;
}

TEST(PgTablesMultiRun, AnExceptionInATablesDdlEndsTheRun)
{
    MakeSchema();
    ExportRun run;
    const auto start = std::chrono::steady_clock::now();
    Export(run, 3, true, 0, nullptr, Name(7));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
    EXPECT_EQ(-2, run.result);
    EXPECT_NE(std::string::npos, run.log.find("GenerateDDL - Failed: [no current object for t07]")) << run.log.substr(0, 2000);
    EXPECT_NE(std::string::npos, run.log.find("\nStateWorking Error: "));
}

TEST(PgTablesMultiRun, AThreadThatCannotStartEndsTheRun)
{
    // The run's first thread is the DDL thread, its second the first
    // download thread: either refused by the system, the run ends with -2
    // and the reason, and waits for no thread that never ran.
    MakeSchema();
    struct Case {
        int refused;
        const char* message;
    };
    for (const Case& c : {Case{1, "exception when start ddl_controller_thread e="},
                          Case{2, "TablesExporterMulti> exception when start convertThread e="}}) {
        SCOPED_TRACE(c.refused);
        ExportRun run;
        const auto start = std::chrono::steady_clock::now();
        Export(run, 3, true, 0, nullptr, {}, 0, c.refused);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
        EXPECT_EQ(-2, run.result);
        EXPECT_NE(std::string::npos, run.log.find(c.message)) << run.log.substr(0, 3000);
        EXPECT_NE(std::string::npos, run.log.find("Resource temporarily unavailable"));
    }
}

TEST(PgTablesMultiRun, OutTableNamesStandDownloadThreadsWhileTheSessionIsWritten)
{
    // Download threads name their tables through the shared driver while
    // the DDL thread's conversions store options in the same session (the
    // converted object's type, the names it meets): the names stay right
    // and nothing is torn.
    auto session = PostgresSession();
    ASSERT_TRUE(session);
    MultiDriver driver;
    driver.m_spDatabaseSession = session;
    driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15});
    struct Named {
        std::shared_ptr<IVQDBObjectInfo> table;
        std::string expected;
    };
    // A plain name, one with a blank and a capital, and a reserved word.
    const std::pair<const char*, const char*> names[] = {{"t01", "mt.t01"}, {"Order Lines", "mt.\"Order Lines\""},
                                                         {"select", "mt.\"select\""}};
    std::vector<Named> tables;
    for (const auto& [name, expected] : names) {
        std::shared_ptr<IVQDBObjectInfo> table;
        ASSERT_EQ(session->create_new_object(table, 0), 0);
        table->set_SchemaName("mt");
        table->set_ObjectName(name);
        tables.push_back({table, expected});
    }
    for (const auto& t : tables)
        ASSERT_EQ(t.expected, driver.GetOutTableName(t.table, false, true).str());
    std::atomic<bool> writing{true};
    std::atomic<int> wrong{0};
    std::vector<std::thread> downloads;
    for (int d = 0; d < 4; ++d)
        downloads.emplace_back([&, d] {
            for (int i = 0; writing.load() || i < 50; ++i) {
                const Named& t = tables[(d + i) % tables.size()];
                if (driver.GetOutTableName(t.table, false, true).str() != t.expected)
                    ++wrong;
            }
        });
    for (int i = 0; i < 1500; ++i) {
        CVQDBOptionWrapper::SetParam(session, "CONVERTED_OBJECT_TYPE", i % 40);
        CVQDBOptionWrapper::SetParam(session, "ConvertedName" + std::to_string(i), Vqe::U8CString("n"));
    }
    writing = false;
    for (auto& download : downloads)
        download.join();
    EXPECT_EQ(0, wrong.load());
}

TEST(PgTablesMultiRun, TablesWhoseNamesCleanAlikeGetFilesOfTheirOwn)
{
    // Names a file system or a script cannot take as they are, and pairs
    // that clean to the same file name (quotes dropped, case folded, a
    // blank made an underscore): through four download threads each table
    // still writes its own files and they hold its own rows.
    const std::vector<std::string> names = {"x",   "\"x\"", "X",      "a b", "a_b", "m\"dq", "mdq",
                                            "o'q;--", "p/q*%", "\xc3\xbc", "u00fc", "order", "b`t\\"};
    auto quoted = [](const std::string& name) {
        std::string out = "\"";
        for (char c : name)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    auto& server = morvane::testing::PgServer::instance();
    std::string sql = "drop schema if exists mh cascade; create schema mh;\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        sql += "create table mh." + quoted(names[i]) + " (id int primary key, t text);\n"
               "insert into mh." + quoted(names[i]) + " select g, 'table " + std::to_string(i) +
               " row ' || g from generate_series(1, " + std::to_string(3 + i) + ") g;\n";
    server.query(sql);

    morvane::testing::TempDir folder;
    auto session = PostgresSession();
    ASSERT_TRUE(session);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "MULTIPROCESS_COUNT_TABLE", Vqe::U8CString("4"));
    morvane::testing::RecordingLog log;
    auto libraryLog = std::make_shared<morvane::testing::RecordingSink>();
    // The rules' answer is the identifier's text, its markup's entities
    // read as the characters they stand for.
    struct TextDriver : MultiDriver {
        Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override
        {
            std::string out = MultiDriver::TranslateScript(text).str();
            for (const auto& [entity, character] : {std::pair<std::string, std::string>{"&quot;", "\""},
                                                    {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
                for (auto at = out.find(entity); at != std::string::npos; at = out.find(entity, at + 1))
                    out.replace(at, entity.size(), character);
            return out;
        }
    } driver;
    driver.m_spDatabaseSession = session;
    driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15});
    driver.m_dirExportFiles = folder.path().string();
    driver.m_spConnectionManager =
        std::make_shared<CDBConnectionManager>(session, DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15}, SQL_C_CHAR);
    auto manager = tablestest::LoadDataProcessor<IDataExporterManager>("CreateInstanceIDataExporterManager");
    ASSERT_TRUE(manager);
    std::vector<std::shared_ptr<IVQDBObjectInfo>> tables(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(session->create_new_object(tables[i], 0), 0);
        tables[i]->set_SchemaName("mh");
        tables[i]->set_ObjectName(names[i].c_str());
        CVQDBOptionWrapper::SetParam(tables[i], "SelectClause",
                                     Vqe::U8CString("select id, t from mh." + quoted(names[i])));
    }
    auto exporter = std::make_shared<CTablesExporterMulti>(&driver, manager, CTablesExporterMulti::DownloadThreads(session),
                                                           libraryLog);
    const int result = exporter->ExportTables(tablestest::MakeList(tables));
    EXPECT_EQ(static_cast<std::uint64_t>(names.size()), exporter->GetTotalTabExported());
    exporter.reset();
    const std::string all = log.sink().log + log.sink().trace + libraryLog->log + libraryLog->trace;
    ASSERT_EQ(0, result) << all.substr(0, 4000);

    // One file name per table, each of them plain.
    std::map<std::string, std::size_t> owners;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto found = driver.GetFileNames().find(tables[i]);
        ASSERT_NE(found, driver.GetFileNames().end()) << names[i];
        const std::string file = found->second.str();
        EXPECT_EQ(std::string::npos, file.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_")) << file;
        EXPECT_TRUE(owners.emplace(file, i).second) << names[i] << " shares " << file;
    }
    // Every data file belongs to one table and loads its rows back.
    tablestest::ExportDriver plain;
    const std::string delimiter = plain.GetDelim()->m_colDelimiter;
    std::map<std::size_t, int> loaded;
    for (std::size_t i = 0; i < names.size(); ++i)
        server.query("drop table if exists mh.c" + std::to_string(i) + "; create table mh.c" + std::to_string(i) +
                     " (like mh." + quoted(names[i]) + ");");
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() != ".txt")
            continue;
        const auto owner = owners.find(entry.path().stem().string());
        ASSERT_NE(owner, owners.end()) << entry.path().filename() << " is no table's file";
        const auto load = server.copyFrom("mh.c" + std::to_string(owner->second), entry.path(),
                                          "(delimiter " + morvane::testing::Literal(delimiter) + ")");
        ASSERT_EQ(0, load.exitCode) << entry.path().filename() << load.err;
        ++loaded[owner->second];
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(1, loaded[i]) << names[i];
        EXPECT_EQ(server.query("select string_agg(id || t, ',' order by id) from mh." + quoted(names[i])),
                  server.query("select string_agg(id || t, ',' order by id) from mh.c" + std::to_string(i)))
            << names[i];
    }
}

TEST(PgTablesMultiRun, CustomSelectsExportTheirRowsUnderTheNamesOfTheNamesFile)
{
    // /S through the parallel exporter: each statement becomes a table of
    // its own whose data file holds the statement's rows and nothing else,
    // and the run's target-names file names them, line by line in the
    // statements' order (a ";" after a name is dropped).
    MakeSchema();
    const std::vector<std::string> statements = {
        "select id, t from mt.t03 where id % 3 = 0",
        "select id, n, b from mt.t04 where v is null and t <> 'x;y'",
        "select id, v from mt.t05 where id < 40 and v like 'v%'",
    };
    const std::vector<std::string> namesFile = {"Thirds;", "\"Under Fifty\"", "plain"};
    // The parse tree the converter gives for the clause: one delimited
    // statement per SELECT (the grammar's own tree is held by the custom
    // select tests of the single-threaded exporter and the end-to-end runs).
    class TreeConverter : public morvane::testing::TranslatorOnlyConverter {
    public:
        int set_SourceQuery(const Vqe::U8CString&) override { return 0; }
        int get_SourceXML(Vqe::U8CString& out) override
        {
            out = tree.c_str();
            return 0;
        }
        std::string tree;
    };
    auto converter = std::make_shared<TreeConverter>();
    converter->tree = "<SQL><script_statements>";
    for (const auto& statement : statements) {
        std::string escaped;
        for (char c : statement)
            escaped += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
        converter->tree += "<delimited_global_sql_statement>" + escaped + "</delimited_global_sql_statement>";
    }
    converter->tree += "</script_statements></SQL>";
    std::string clause;
    for (const auto& statement : statements)
        clause += statement + "; ";

    struct SelectDriver : MultiDriver {
        using Morvane::m_exportConstraintsForQueries;
        using Morvane::m_pathTableNamesFile;
        using Morvane::m_selectClause;
    } driver;
    morvane::testing::TempDir folder;
    {
        std::ofstream names(folder.path() / "morvane_table_names.sql", std::ios::binary);
        for (const auto& name : namesFile)
            names << name << "\r\n";
    }
    auto session = PostgresSession();
    ASSERT_TRUE(session);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "MULTIPROCESS_COUNT_TABLE", Vqe::U8CString("3"));
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "USE_QUERY_FOR_EXPORT", Vqe::U8CString("1"));
    morvane::testing::RecordingLog log;
    auto libraryLog = std::make_shared<morvane::testing::RecordingSink>();
    driver.SetConverter(converter);
    driver.m_selectClause = clause.c_str();
    driver.m_pathTableNamesFile = folder.path().string().c_str();
    // The statements' tables are not looked up in the source's catalogue.
    driver.m_exportConstraintsForQueries = false;
    driver.m_spDatabaseSession = session;
    driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15});
    driver.m_dirExportFiles = folder.path().string();
    driver.m_spConnectionManager =
        std::make_shared<CDBConnectionManager>(session, DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15}, SQL_C_CHAR);
    auto manager = tablestest::LoadDataProcessor<IDataExporterManager>("CreateInstanceIDataExporterManager");
    ASSERT_TRUE(manager);
    // The run's own table list is set aside for the statements' tables.
    std::shared_ptr<IVQDBObjectInfo> unused;
    ASSERT_EQ(session->create_new_object(unused, 0), 0);
    unused->set_SchemaName("mt");
    unused->set_ObjectName(Name(1).c_str());
    auto exporter = std::make_shared<CTablesExporterMulti>(&driver, manager, CTablesExporterMulti::DownloadThreads(session),
                                                           libraryLog);
    const int result = exporter->ExportTables(tablestest::MakeList({unused}));
    const std::uint64_t exported = exporter->GetTotalTabExported();
    exporter.reset();
    const std::string all = log.sink().log + log.sink().trace + libraryLog->log + libraryLog->trace;
    ASSERT_EQ(0, result) << all.substr(0, 4000);
    EXPECT_EQ(static_cast<std::uint64_t>(statements.size()), exported) << all.substr(0, 4000);
    EXPECT_EQ(driver.GetFileNames().end(), driver.GetFileNames().find(unused));

    // Each statement's table: its clause, its name from the file, its file.
    const std::map<std::string, std::string> expectedNames = {
        {statements[0], "thirds"}, {statements[1], "Under Fifty"}, {statements[2], "plain"}};
    std::map<std::string, std::string> statementOfFile;
    for (const auto& [table, file] : driver.GetFileNames()) {
        Vqe::U8CString statement;
        Vqe::U8CString target;
        CVQDBOptionWrapper::GetParam(table, "SelectClause", statement);
        CVQDBOptionWrapper::GetParam(table, "TargetTableName", target);
        const auto expected = expectedNames.find(statement.str());
        ASSERT_NE(expectedNames.end(), expected) << statement.str();
        EXPECT_EQ(expected->second, target.str()) << statement.str();
        EXPECT_TRUE(statementOfFile.emplace(file.str(), statement.str()).second) << file.str();
    }
    ASSERT_EQ(statements.size(), statementOfFile.size());

    // Every data file loads back the rows of its statement, and only them.
    auto& server = morvane::testing::PgServer::instance();
    tablestest::ExportDriver plain;
    const std::string delimiter = plain.GetDelim()->m_colDelimiter;
    std::map<std::string, int> loaded;
    int copy = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() != ".txt")
            continue;
        const auto owner = statementOfFile.find(entry.path().stem().string());
        ASSERT_NE(statementOfFile.end(), owner) << entry.path().filename() << " is no statement's file";
        const std::string target = "mt.sel" + std::to_string(++copy);
        server.query("drop table if exists " + target + "; create table " + target + " as " + owner->second +
                     " limit 0;");
        const auto load =
            server.copyFrom(target, entry.path(), "(delimiter " + morvane::testing::Literal(delimiter) + ")");
        ASSERT_EQ(0, load.exitCode) << entry.path().filename() << load.err;
        const std::string digest = "select count(*) || '/' || coalesce(string_agg(md5(s::text), ',' order by s::text), '') from ";
        EXPECT_EQ(server.query(digest + "(" + owner->second + ") s"), server.query(digest + target + " s"))
            << owner->second;
        ++loaded[owner->second];
    }
    for (const auto& statement : statements)
        EXPECT_EQ(1, loaded[statement]) << statement;
}
