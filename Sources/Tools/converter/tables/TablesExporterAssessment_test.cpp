// The assessment run's tables exporter: statistics per selected table on a
// connection of its own, the outcome in the table's options and the log,
// a failure that ends the walk, and the conversion of every table's group.
// The real statistics exporter of the loaded export library counts the
// rows of a throwaway PostgreSQL table.
#include "tables/DBConnectionManager.h"
#include "tables/TablesExporterAssessment.h"
#include "tables/testing/ExportWorld.h"

#include "database/VQDBDatabaseInfo.h"
#include "interfaces/IDataExporterManager.h"
#include "interfaces/ITableStatisticExporter.h"
#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/DLL.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"
#include "support/OdbcTestSources.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <set>
#include <string>

namespace {

using morvane::testing::RecordingLog;
using tablestest::MakeList;
using tablestest::MakeTable;

// Records each conversion range by the names in it.
class AssessmentDriver : public tablestest::ExportDriver {
public:
    int ConvertObjectsI(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last) override
    {
        std::string names;
        for (auto it = first; it != last; ++it)
            names += (names.empty() ? "" : "+") + (*it)->get_ObjectName().str();
        converted.push_back(names);
        return 0;
    }
    std::vector<std::string> converted;
};

// Statistics that store a row count per table, or fail for one table.
class CountingStatistics : public ITableStatisticExporter {
public:
    CountingStatistics(std::set<std::string>& seen, std::string failOn) : m_seen(seen), m_failOn(std::move(failOn)) {}
    int Initialization(IMorvane*, std::shared_ptr<IDBConnection> connection, std::shared_ptr<ILog>) override
    {
        m_connected = connection != nullptr;
        return 0;
    }
    int CollectTableStatistic(std::shared_ptr<IVQDBTableInfo> table) override
    {
        const std::string name = table->get_ObjectName().str();
        m_seen.insert(name);
        if (!m_connected || name == m_failOn)
            return 1;
        CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "RowsCount",
                                     static_cast<std::uint64_t>(name.size()));
        return 0;
    }

private:
    std::set<std::string>& m_seen;
    std::string m_failOn;
    bool m_connected = false;
};

class CountingManager : public ITableStatisticExporterManager {
public:
    std::shared_ptr<ITableStatisticExporter> Factory(IMorvane*) override
    {
        ++made;
        return std::make_shared<CountingStatistics>(seen, failOn);
    }
    std::set<std::string> seen;
    std::string failOn;
    int made = 0;
};

class Assessment : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVQDBOptionWrapper::SetParam(driver.m_spDatabaseSession, "COLLECT_DATA_SIZE", true);
        driver.m_spConnectionManager =
            std::make_shared<CDBConnectionManager>(driver.m_spDatabaseSession, DB_VERSION_INFO{VQDB_DB_MySQL}, 1);
        for (const char* name : {"a", "bb", "ccc"}) {
            auto table = MakeTable("s", name);
            CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "Dirty", true);
            tables.push_back(table);
        }
        tables[1]->RefObjects_insert(tables[0], 1);
        tables[2]->RefObjects_insert(tables[1], 1);
    }
    VQDBObjectInfoListPtr All() { return MakeList({tables[2], tables[1], tables[0]}); }
    template <class T>
    T Option(int i, const char* name, T fallback)
    {
        T value = fallback;
        CVQDBOptionWrapper::GetParam(std::static_pointer_cast<IVQDBObjectInfo>(tables[i]), name, value);
        return value;
    }

    RecordingLog log;
    AssessmentDriver driver;
    std::shared_ptr<CountingManager> statistics = std::make_shared<CountingManager>();
    std::vector<std::shared_ptr<tablestest::Table>> tables;
};

TEST_F(Assessment, MeasuresEachSelectedTableAndConvertsItsGroup)
{
    CTablesExporterAssessment exporter(&driver, statistics, nullptr);
    EXPECT_EQ(exporter.ExportTables(All()), 0);
    EXPECT_EQ(statistics->made, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Option<std::uint64_t>(i, "RowsCount", 0), i + 1u);
        EXPECT_EQ(Option<int>(i, "ConvertStatus", 99), 0);
        EXPECT_FALSE(Option<bool>(i, "Dirty", true));
    }
    EXPECT_EQ(driver.converted, (std::vector<std::string>{"a", "bb", "ccc"}));
    EXPECT_NE(log.sink().log.find("\nCollecting statistics for Table(s.a). Ok("), std::string::npos) << log.sink().log;
    EXPECT_NE(log.sink().trace.find("\nTablesExporterAssessment> END"), std::string::npos);
    EXPECT_EQ(exporter.GetTotalTabExported(), 0u);
    ASSERT_EQ(exporter.GetTableLists().size(), 3u);
    EXPECT_EQ(exporter.GetTableLists().front()->get_ObjectName(), "a");

    // Measured once per run: a second walk only converts.
    statistics->made = 0;
    EXPECT_EQ(exporter.ExportTables(All()), 0);
    EXPECT_EQ(statistics->made, 0);
}

TEST_F(Assessment, AStatisticsFailureEndsTheWalkAtThatTable)
{
    statistics->failOn = "bb";
    CTablesExporterAssessment exporter(&driver, statistics, nullptr);
    EXPECT_EQ(exporter.ExportTables(All()), -1);
    EXPECT_FALSE(Option<bool>(0, "Dirty", true));
    EXPECT_TRUE(Option<bool>(1, "Dirty", false));  // stays selected
    EXPECT_NE(Option<int>(1, "ConvertStatus", 99), 0);
    EXPECT_TRUE(Option<bool>(2, "Dirty", false));  // untouched
    EXPECT_EQ(statistics->seen, (std::set<std::string>{"a", "bb"}));
    EXPECT_EQ(driver.converted, (std::vector<std::string>{"a"}));
    EXPECT_NE(log.sink().trace.find("\nTablesExporterAssessment> finished with errors\n"), std::string::npos);
}

TEST_F(Assessment, SwitchedOffAssessmentMakesNoStatistics)
{
    CVQDBOptionWrapper::SetParam(driver.m_spDatabaseSession, "COLLECT_DATA_SIZE", false);
    CTablesExporterAssessment exporter(&driver, statistics, nullptr);
    EXPECT_EQ(exporter.ExportTables(All()), 0);
    EXPECT_EQ(statistics->made, 0);
    EXPECT_NE(log.sink().log.find("\nNOTICE: Data assessment is switched off Ok("), std::string::npos)
        << log.sink().log;
    EXPECT_FALSE(Option<bool>(2, "Dirty", true));
}

TEST_F(Assessment, NoListAndNoTables)
{
    CTablesExporterAssessment exporter(&driver, statistics, nullptr);
    EXPECT_EQ(exporter.ExportTables(nullptr), 0);
    EXPECT_NE(log.sink().trace.find("\nStatTable skip, table list is empty"), std::string::npos);
    EXPECT_EQ(exporter.ExportTables(MakeList({})), 0);
    EXPECT_TRUE(exporter.GetTableLists().empty());
    EXPECT_NE(log.sink().trace.find("\nTablesExporterAssessment> END"), std::string::npos);
}

TEST(AssessmentServer, RowsCountIsTheServersCount)
{
    auto& server = morvane::testing::PgServer::instance();
    server.query("drop table if exists assess_t; create table assess_t(id int, t text);"
                 "insert into assess_t select g, repeat('x', g) from generate_series(1, 137) g;");
    static std::shared_ptr<IVQDBManager2> manager = [] {
        auto m = PluginHelpers::CreateDatabaseManager(0);
        if (m)
            m->Initialize(false);
        return m;
    }();
    ASSERT_TRUE(manager);
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(VQDBTesting::OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    ASSERT_EQ(session->Connect(), 0);
    CVQDBOptionWrapper::SetParam(session, "COLLECT_DATA_SIZE", true);

    RecordingLog log;
    AssessmentDriver driver;
    driver.m_spDatabaseSession = session;
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15};
    driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_MySQL, -1, 8});
    driver.m_spConnectionManager =
        std::make_shared<CDBConnectionManager>(session, DB_VERSION_INFO{VQDB_DB_MySQL, -1, 8}, SQL_C_CHAR);
    auto statistics = tablestest::LoadDataProcessor<ITableStatisticExporterManager>("CreateInstanceITableStatisticExporterManager");
    ASSERT_TRUE(statistics);
    std::shared_ptr<IVQDBObjectInfo> table;
    ASSERT_EQ(session->create_new_object(table, 0), 0);
    table->set_SchemaName("public");
    table->set_ObjectName("assess_t");
    CVQDBOptionWrapper::SetParam(table, "Dirty", true);

    CTablesExporterAssessment exporter(&driver, statistics, nullptr);
    const int result = exporter.ExportTables(MakeList({table}));
    EXPECT_EQ(result, 0) << log.sink().log << log.sink().trace.substr(0, 3000);
    std::uint64_t rows = 0;
    CVQDBOptionWrapper::GetParam(table, "RowsCount", rows);
    EXPECT_EQ(std::to_string(rows), server.query("select count(*) from assess_t"));
    EXPECT_NE(log.sink().log.find("Collecting statistics for Table(public.assess_t)"), std::string::npos)
        << log.sink().log;
}

} // namespace
