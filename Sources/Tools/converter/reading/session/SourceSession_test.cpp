// The run's connection through the real access plug-in (loaded from beside
// the test program) to the throwaway PostgreSQL and MariaDB servers and to a
// SQLite file, each a data source of the test's own odbc.ini.
#include "reading/testing/ReadingFixture.h"

#include "support/OdbcTestSources.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "runtime/rules/PcreRegex.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace readingtest;

namespace {

// Each test starts with a session that has been created and told its target, but is not connected.
// The capture is declared before the driver, so it is destroyed after it and still exists while
// the driver is torn down.
struct Connection : ::testing::Test {
    LogCapture capture;
    ReadingDriver driver;

    void SetUp() override
    {
        // The SQLite driver converts wide text through the character locale.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        // The log and the target must be set first, because CreateDatabaseSession hands both to
        // the session. A failed assertion here keeps the test body from running.
        driver.m_spLog = capture.sink();
        driver.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
        ASSERT_EQ(driver.CreateDatabaseSession(driver.m_spDatabaseSession), 0);
    }

    // The log line of a connection: the message, OK and the description
    // with the elapsed time on one line, once, at its end: the server's
    // version text keeps its own parentheses.
    void ExpectConnectedLine(const std::string& dsn)
    {
        const std::string log = capture.Log();
        // The data source name goes into the pattern unescaped, so it has to be free of regex
        // characters. A dot does not match a newline in PCRE, so ".+" keeps OK, description and
        // time on one line.
        const Vqe::Rules::PcreRegex line(
            ("\n\nConnecting to " + dsn + "\\.\\.\\.OK \\(.+, \\d+ msec \\)\n").c_str());
        EXPECT_TRUE(line.Matches(log)) << log;
        // Searching again from one past the first hit shows that the time was added once and not
        // at every closing parenthesis.
        const std::size_t first = log.find(" msec )");
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(" msec )", first + 1), std::string::npos) << log;
        EXPECT_NE(log.find("Database driver info: \n\tDriver name: \""), std::string::npos) << log;
        EXPECT_NE(log.find("\"\n\tDriver version: "), std::string::npos) << log;
        EXPECT_NE(log.find("\n\tODBC version: "), std::string::npos) << log;
    }
};

TEST_F(Connection, PostgreSqlConnectsAndTheServersVersionReachesTheDriver)
{
    const std::string dsn = VQDBTesting::OdbcTestSources::instance().Postgres();
    ASSERT_EQ(driver.Connect(driver.m_spDatabaseSession, dsn.c_str(), "postgres", nullptr, false), 0)
        << capture.Log();
    ExpectConnectedLine(dsn);
    EXPECT_EQ(driver.GetInSourceDB().dbmsType, VQDB_DB_POSTGRESQL);
    EXPECT_EQ(driver.GetInSourceDB().majorVersion, 15);
    const std::string log = capture.Log();
    // The text stops after "15." so that any minor release of the server passes.
    EXPECT_NE(log.find("Database postgres (PostgreSQL 15."), std::string::npos) << log;
    // The session was told the target.
    Vqe::U8CString target;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(driver.m_spDatabaseSession, "targetDbmsName", target));
    EXPECT_FALSE(target.IsEmpty());
}

TEST_F(Connection, MariaDbConnectsWithAPasswordThatNeverReachesLogOrTrace)
{
    auto& sources = VQDBTesting::OdbcTestSources::instance();
    const std::string dsn = sources.MariaDb();
    const char* select = "select * from t";
    // The clause has to be set before Connect, which turns it into session options as its last
    // step.
    driver.m_selectClause = select;
    ASSERT_EQ(driver.Connect(driver.m_spDatabaseSession, dsn.c_str(), sources.kMariaDbUser, sources.kMariaDbPassword,
                             false),
              0)
        << capture.Log();
    ExpectConnectedLine(dsn);
    EXPECT_EQ(driver.GetInSourceDB().dbmsType, VQDB_DB_MySQL);
    Vqe::U8CString query, noIndexes;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(driver.m_spDatabaseSession, "EXPORTQUERYTEXT", query));
    EXPECT_EQ(query, select);
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(driver.m_spDatabaseSession, "NOT_GENERATE_INDEX", noIndexes));
    EXPECT_EQ(noIndexes, "1");
    // This covers the successful path, where the name, version and driver details are logged. The
    // refused login below covers the failure path.
    EXPECT_EQ(capture.Log().find(sources.kMariaDbPassword), std::string::npos);
    EXPECT_EQ(capture.Trace().find(sources.kMariaDbPassword), std::string::npos);
}

TEST_F(Connection, SqliteConnectsThroughItsDriver)
{
    const std::string dsn = VQDBTesting::OdbcTestSources::instance().Sqlite({});
    // Only a SELECT file: the indexes are left out, no query text is set.
    driver.m_selectClauseFile = "select.sql";
    ASSERT_EQ(driver.Connect(driver.m_spDatabaseSession, dsn.c_str(), nullptr, nullptr, false), 0)
        << capture.Log();
    ExpectConnectedLine(dsn);
    Vqe::U8CString value;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(driver.m_spDatabaseSession, "NOT_GENERATE_INDEX", value));
    EXPECT_EQ(value, "1");
    EXPECT_FALSE(driver.m_spDatabaseSession->IsOptionValid("EXPORTQUERYTEXT"));
}

TEST_F(Connection, AProbeLeavesTheDriversSourceAndTheSelectOptionsAlone)
{
    const std::string dsn = VQDBTesting::OdbcTestSources::instance().Postgres();
    driver.m_selectClause = "select 1";
    // The final argument asks for a probe. The connection is real and succeeds, but Connect skips
    // the block that stores the source and sets the options.
    ASSERT_EQ(driver.Connect(driver.m_spDatabaseSession, dsn.c_str(), "postgres", nullptr, true), 0) << capture.Log();
    // The refused login expects this same value: it is what the record holds as long as Connect
    // has not assigned it.
    EXPECT_EQ(driver.GetInSourceDB().dbmsType, 60);
    EXPECT_FALSE(driver.m_spDatabaseSession->IsOptionValid("EXPORTQUERYTEXT"));
    EXPECT_FALSE(driver.m_spDatabaseSession->IsOptionValid("NOT_GENERATE_INDEX"));
    EXPECT_EQ(capture.Log().find("Database postgres ("), std::string::npos) << capture.Log();
}

// Both attempts use one session and one capture, so the second pass sees the log of the first as
// well. That is why the searches run from the end: rfind picks the latest failure, and OK is
// looked for only after the latest "Connecting to".
TEST_F(Connection, ARefusedLoginLogsTheDriversTextAndNotThePassword)
{
    struct Case {
        std::string dsn;
        const char* user;
    };
    auto& sources = VQDBTesting::OdbcTestSources::instance();
    const char* password = "Pw-that-must-stay-hidden-7";
    // Connect must return -1 for each server in turn, which also shows that the session can be
    // given new credentials after a refusal.
    for (const Case& c : {Case{sources.Postgres(), "no_such_role"}, Case{sources.MariaDb(), "no_such_user"}}) {
        ASSERT_EQ(driver.Connect(driver.m_spDatabaseSession, c.dsn.c_str(), c.user, password, false), -1);
        const std::string log = capture.Log();
        const std::size_t failed = log.rfind("Failed: ");
        ASSERT_NE(failed, std::string::npos) << log;
        // The driver's own message follows, and nothing says OK.
        EXPECT_GT(log.size(), failed + 20) << log;
        EXPECT_EQ(log.find("OK", log.rfind("Connecting to")), std::string::npos) << log;
    }
    // Checked after the loop, so these lines cover both refusals together.
    EXPECT_EQ(driver.GetInSourceDB().dbmsType, 60);
    EXPECT_EQ(capture.Log().find(password), std::string::npos);
    EXPECT_EQ(capture.Trace().find(password), std::string::npos);
}

TEST_F(Connection, TheOfflineSourceConnectsSilentlyAndListsTheProjectsScripts)
{
    // There is no server to ask for a version, so the test supplies one, and Connect must leave it
    // Oracle instead of replacing it with an unknown type.
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    ASSERT_EQ(driver.Connect(driver.m_spDatabaseSession, "FIXED", nullptr, nullptr, false), 0);
    EXPECT_EQ(capture.Log().find("Connecting to"), std::string::npos) << capture.Log();
    EXPECT_EQ(driver.GetInSourceDB().dbmsType, VQDB_DB_ORA);

    // The offline session reads no catalogue, but its scripts come by names:
    // the project's script list is read whole and the run is not failed.
    driver.m_datasource = "FIXED";
    driver.m_projectDocument = ReadFile(std::filesystem::path(MORVANE_READING_FIXTURES_DIR) / "project.xml").c_str();
    driver.m_transformObjectList = FixtureTransform("objectlist.xslt");
    ASSERT_EQ(driver.ReadDataSourceStructure(driver.m_spDatabaseSession, driver.m_spObjectList), 0);
    EXPECT_FALSE(driver.SourceReadFailed());
    EXPECT_NE(WithoutElapsed(capture.Screen()).find("(5 files) OK (0 sec)\n"), std::string::npos) << capture.Screen();
    // An assertion and not an expectation, because the next lines dereference the list. Its count
    // must agree with the 5 files named on the screen.
    ASSERT_TRUE(driver.m_spObjectList[13]);
    unsigned long count = 0, cached = 0;
    driver.m_spObjectList[13]->get_Count(count, cached);
    EXPECT_EQ(count, 5u);
}

// GetConnectInfo needs just a session that answers with a version and two texts, so a scripted one
// does and no server or plug-in is involved.
TEST(ConnectInfo, TheEditionWordOfDb2AndTheClosingOfTheLine)
{
    ReadingDriver driver;
    struct Case {
        DB_VERSION_INFO version;
        const char* name;
        const char* expected;
    };
    // The third and fourth rows share subtype 2 and differ only in the name, which decides whether
    // the edition word appears. The record's numbers, such as 7 and 4, do not reach the line: the
    // version shown is the session's text, 11.05 in every row.
    const Case cases[] = {
        {{VQDB_DB_DB2, 0, 11, 5}, "DB2/LINUXX8664", " (DB2/LINUXX8664 LUW 11.05)\n"},
        {{VQDB_DB_DB2, 1, 12, 1}, "DB2 390", " (DB2 390  11.05)\n"},
        {{VQDB_DB_DB2, 2, 7, 4}, "DB2/400", " (DB2/400  11.05)\n"},
        {{VQDB_DB_DB2, 2, 7, 4}, "DB2 iSeries", " (DB2 iSeries AS400 11.05)\n"},
        {{VQDB_DB_ORA, -1, 19, 0}, "Oracle", " (Oracle  11.05)\n"},
    };
    for (const auto& c : cases) {
        auto session = std::make_shared<ScriptedSession>();
        session->SetDbmsVersion(c.version);
        session->SetNames(c.name, "11.05");
        EXPECT_EQ(driver.GetConnectInfo(session), c.expected);
    }
}

} // namespace
