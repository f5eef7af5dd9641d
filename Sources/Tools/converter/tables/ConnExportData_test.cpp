// Export connections through the real drivers: psqlODBC on a throwaway
// PostgreSQL 15 and MariaDB Connector/ODBC on a throwaway MariaDB, logins
// holding the characters of the connection-string syntax, values read back
// through a fetch buffer, and the password kept out of every trace and log.
#include "tables/ConnExportData.h"
#include "tables/DBConnectionManager.h"

#include "interfaces/IMemoryAgent.h"
#include "manager/ODBCManager.h"
#include "support/DbServers.h"
#include "support/TempDir.h"
#include "testing/FakeSession.h"
#include "support/OdbcTestSources.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using morvane::testing::RecordingLog;

// A source session that knows only what an export connection asks of it:
// the environment, the data source, the login and the DBMS.
class LoginSession : public VQDBTesting::FakeSession {
public:
    LoginSession(std::string dsn, std::string user, std::string password, DB_VERSION_INFO dbms)
        : m_dsn(std::move(dsn)), m_user(std::move(user)), m_password(std::move(password))
    {
        version = dbms;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<void*>(SQL_OV_ODBC3), 0);
    }
    ~LoginSession() override { SQLFreeHandle(SQL_HANDLE_ENV, m_env); }
    void* GetEnv() override { return m_env; }
    const char* get_DSN() override { return m_dsn.c_str(); }
    const char* get_UserName() override { return m_user.c_str(); }
    const char* get_Password() override { return m_password.c_str(); }

private:
    SQLHENV m_env = nullptr;
    std::string m_dsn;
    std::string m_user;
    std::string m_password;
};

// A fetch buffer of one text column, read in pieces of 16 bytes so that
// long values take several reads.
class TextAgent : public IMemoryAgent {
public:
    explicit TextAgent(int column) : m_column(column) {}
    const char* GetTraceName() const override { return "TextAgent"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override
    {
        long available = 0;
        short rc = probe(m_column, SQL_C_BINARY, available);
        if (rc < 0)
            return rc;
        if (available == SQL_NULL_DATA) {
            m_null = true;
            return 0;
        }
        m_null = false;
        m_value.clear();
        for (;;) {
            char piece[16];
            long indicator = 0;
            rc = reader(m_column, SQL_C_BINARY, piece, sizeof piece, indicator);
            if (rc == SQL_NO_DATA)
                return 0;
            if (rc < 0)
                return rc;
            const long got = indicator == SQL_NO_TOTAL || indicator > long(sizeof piece) ? long(sizeof piece) : indicator;
            m_value.append(piece, static_cast<std::size_t>(got));
            if (rc == SQL_SUCCESS)
                return 0;
        }
    }
    const char* GetDataBuffer() const override { return m_value.c_str(); }
    long GetDataLength() const override { return m_null ? -1 : static_cast<long>(m_value.size()); }
    void TransformPureData() override {}

private:
    int m_column;
    bool m_null = false;
    std::string m_value;
};

std::shared_ptr<LoginSession> MariaDb(const std::string& password)
{
    const std::string dsn = VQDBTesting::OdbcTestSources::instance().MariaDb();
    return std::make_shared<LoginSession>(dsn, VQDBTesting::OdbcTestSources::kMariaDbUser, password,
                                          DB_VERSION_INFO{VQDB_DB_MySQL, 2, 10, 11});
}

TEST(ConnectionString, AttributesByDbmsAndBracedValues)
{
    struct Case {
        const char *dsn, *user, *password;
        int dbms;
        const char* expected;
    };
    const Case cases[] = {
        {"src", "", "secret", VQDB_DB_POSTGRESQL, "DSN=src"},
        {"src", "u", "", VQDB_DB_POSTGRESQL, "DSN=src;UID=u;PWD="},
        {"/etc/ora.dsn", "u", "p", VQDB_DB_ORA, "FILEDSN=/etc/ora.dsn;UID=u;PWD=p;FBS=52428800;APA=F;DBA=R;MLD=65536"},
        {"my", "u", "p", VQDB_DB_MySQL, "DSN=my;UID=u;PWD=p"},
        {"ing", "u", "p", VQDB_DB_INGRES, "DSN=ing;UID=u;PWD=p;option=3145735"},
        {"ifx", "u", "p", VQDB_DB_INFORMIX, "DSN=ifx;UID=u;PWD=p;DELIMIDENT=Y"},
        // Values ODBC would otherwise cut or misread are braced, "}" doubled.
        {"a;b", "x}y", "p;{w}", VQDB_DB_POSTGRESQL, "DSN={a;b};UID={x}}y};PWD={p;{w}}}"},
        {"src", " lead", "trail ", VQDB_DB_POSTGRESQL, "DSN=src;UID={ lead};PWD={trail }"},
        {"src", "u", "a=b c", VQDB_DB_POSTGRESQL, "DSN=src;UID=u;PWD=a=b c"},
        {"", "", "", VQDB_DB_POSTGRESQL, "DSN="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CConnExportData::BuildConnectionString(c.dsn, c.user, c.password, c.dbms), c.expected) << c.dsn;
}

TEST(ConnectionManager, MakesANewConnectionOfEachKind)
{
    auto session = std::make_shared<LoginSession>("none", "", "", DB_VERSION_INFO{VQDB_DB_POSTGRESQL});
    CDBConnectionManager manager(session, DB_VERSION_INFO{VQDB_DB_MySQL}, 1);
    auto own = manager.CreateConnectToDataBase(CONNECTION_EXPORT_DATA);
    EXPECT_NE(dynamic_cast<CConnExportData*>(own.get()), nullptr);
    EXPECT_NE(own, manager.CreateConnectToDataBase(CONNECTION_EXPORT_DATA));
    EXPECT_NE(dynamic_cast<CODBCManager*>(manager.CreateConnectToDataBase(CONNECTION_ODBC_MANAGER).get()), nullptr);
    EXPECT_NE(dynamic_cast<CODBCManager*>(manager.CreateConnectToDataBase(CONNECTION_RESULT_SET).get()), nullptr);
    EXPECT_EQ(manager.CreateConnectToDataBase(static_cast<CONNECTION_TYPE>(4)), nullptr);
    manager.DestroyConnetions();
    // Not connected yet: closing and disconnecting are no-ops.
    EXPECT_EQ(own->CloseStatement(), 0);
    EXPECT_EQ(own->Disconnect(), 0);
}

TEST(ConnExportData, MariaDbLoginWithSyntaxCharactersReadsValues)
{
    RecordingLog log;
    auto& server = morvane::testing::MariaDbServer::instance();
    const std::string password = VQDBTesting::OdbcTestSources::kMariaDbPassword;
    ASSERT_NE(password.find(';'), std::string::npos);
    ASSERT_NE(password.find('}'), std::string::npos);
    (void)server;
    CConnExportData connection(MariaDb(password));
    ASSERT_EQ(connection.Connect(), 0) << connection.GetLastErrorMessage();
    EXPECT_EQ(connection.Connect(), 0);  // already open

    const std::string longText(70, 'x');
    ASSERT_EQ(connection.SQLExecDirect("select 'a;b\"c' as `first col`, NULL as n, '\xC3\xA9\xF0\x9F\x98\x80' as u, '" +
                                       longText + "' as l union all select '', 'k', '', ''"),
              0)
        << connection.GetLastErrorMessage();
    short count = 0;
    ASSERT_EQ(connection.SQLGetNumberColumnsFromExec(&count), 0);
    EXPECT_EQ(count, 4);
    Vqe::U8CString name;
    long number = 0;
    EXPECT_EQ(connection.SQLColAttribute(1, SQL_DESC_NAME, name, &number), 0);
    EXPECT_STREQ(name.c_str(), "first col");

    std::vector<std::vector<std::string>> rows;
    short rc = 0;
    while ((rc = connection.SQLFetch()) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        std::vector<std::string> row;
        for (int column = 1; column <= 4; ++column) {
            TextAgent agent(column);
            ASSERT_EQ(connection.SQLGetData(&agent), 0) << connection.GetLastErrorMessage();
            row.push_back(agent.GetDataLength() < 0 ? "<NULL>" : std::string(agent.GetDataBuffer(), agent.GetDataLength()));
        }
        rows.push_back(row);
    }
    EXPECT_EQ(rc, SQL_NO_DATA);
    EXPECT_STREQ(connection.GetLastErrorMessage(), "");  // the end of the rows is no error
    const std::vector<std::vector<std::string>> expected = {
        {"a;b\"c", "<NULL>", "\xC3\xA9\xF0\x9F\x98\x80", longText},
        {"", "k", "", ""},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(connection.CloseStatement(), 0);
    EXPECT_EQ(connection.CloseStatement(), 0);
    EXPECT_EQ(connection.Disconnect(), 0);
    EXPECT_EQ(log.sink().trace.find(password), std::string::npos);
}

TEST(ConnExportData, WrongPasswordIsAnOdbcErrorWithoutThePassword)
{
    RecordingLog log;
    const std::string wrong = "no;t}it{ ";
    CConnExportData connection(MariaDb(wrong));
    const short rc = connection.Connect();
    EXPECT_LT(rc, 0);
    const std::string error = connection.GetLastErrorMessage();
    EXPECT_EQ(error.rfind(" ODBC error[", 0), 0u) << error;
    EXPECT_EQ(error.back(), ']');
    EXPECT_NE(error.find("Access denied"), std::string::npos) << error;
    EXPECT_NE(log.sink().trace.find("ret err connect()["), std::string::npos);
    for (const std::string& text : {error, log.sink().trace, log.sink().log, log.sink().logFile}) {
        EXPECT_EQ(text.find(wrong), std::string::npos);
        EXPECT_EQ(text.find("no;t}it{"), std::string::npos);
        EXPECT_EQ(text.find(VQDBTesting::OdbcTestSources::kMariaDbPassword), std::string::npos);
    }
    // A failed connect leaves the object ready for another attempt.
    EXPECT_EQ(connection.SQLExecDirect("select 1"), SQL_INVALID_HANDLE);
}

// A PostgreSQL role that logs in with a scram password holding ";", "}"
// and "{": the server checks the password, so a cut or misread value fails.
constexpr const char* kPgRole = "morvane_exp";
constexpr const char* kPgPassword = "p;w}x{y =z";

void AddPasswordRole(morvane::testing::PgServer& server)
{
    static bool done = false;
    if (done)
        return;
    const std::filesystem::path hba = server.folder() / "data" / "pg_hba.conf";
    const std::string old = morvane::testing::readFile(hba);
    std::ofstream(hba, std::ios::trunc) << "local all " << kPgRole << " scram-sha-256\nhost all " << kPgRole
                                        << " 127.0.0.1/32 scram-sha-256\n"
                                        << old;
    server.query(std::string("DROP ROLE IF EXISTS ") + kPgRole);
    server.query(std::string("SET password_encryption = 'scram-sha-256'; CREATE ROLE ") + kPgRole +
                 " LOGIN PASSWORD '" + kPgPassword + "'");
    server.query("CREATE OR REPLACE FUNCTION noisy() RETURNS int LANGUAGE plpgsql AS "
                 "$$BEGIN RAISE NOTICE 'counting'; RETURN 7; END$$");
    server.query("SELECT pg_reload_conf()");
    done = true;
}

TEST(ConnExportData, PostgresPasswordWithSyntaxCharactersConnectsAndStatementsGoOn)
{
    RecordingLog log;
    auto& server = morvane::testing::PgServer::instance();
    AddPasswordRole(server);
    const std::string dsn = VQDBTesting::OdbcTestSources::instance().Postgres();
    const DB_VERSION_INFO pg{VQDB_DB_POSTGRESQL, -1, 15};
    CConnExportData connection(std::make_shared<LoginSession>(dsn, kPgRole, kPgPassword, pg));
    ASSERT_EQ(connection.Connect(), 0) << connection.GetLastErrorMessage();
    ASSERT_EQ(connection.SQLExecDirect("select current_user::text, noisy()::text"), 0) << connection.GetLastErrorMessage();
    ASSERT_EQ(connection.SQLFetch(), 0);
    TextAgent user(1), value(2);
    ASSERT_EQ(connection.SQLGetData(&user), 0);
    ASSERT_EQ(connection.SQLGetData(&value), 0);
    EXPECT_EQ(std::string(user.GetDataBuffer(), user.GetDataLength()), kPgRole);
    EXPECT_EQ(std::string(value.GetDataBuffer(), value.GetDataLength()), "7");

    // A failing statement is closed, reported, and the connection goes on.
    EXPECT_LT(connection.SQLExecDirect("select * from no_such_table"), 0);
    EXPECT_NE(std::string(connection.GetLastErrorMessage()).find("no_such_table"), std::string::npos);
    EXPECT_EQ(connection.SQLExecDirect("select 1"), 0);
    EXPECT_EQ(connection.Disconnect(), 0);

    // The same role with a wrong password is refused by the server.
    CConnExportData wrong(std::make_shared<LoginSession>(dsn, kPgRole, "p;w}x{y =", pg));
    EXPECT_LT(wrong.Connect(), 0);
    const std::string error = wrong.GetLastErrorMessage();
    EXPECT_EQ(error.rfind(" ODBC error[", 0), 0u) << error;
    EXPECT_NE(error.find("password authentication failed"), std::string::npos) << error;
    for (const std::string& text : {error, log.sink().trace, log.sink().log, log.sink().logFile})
        EXPECT_EQ(text.find("p;w}x{y"), std::string::npos) << text;
}

} // namespace
