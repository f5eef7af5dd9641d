// The user account list: statements per DBMS on the scripted driver API,
// and a MariaDB account with global privileges recreated from its
// statements with the same privileges; without an initial password no
// statement carries one.
#include "lists/accounts/UserAccountList.h"
#include "lists/testing/ScriptedSession.h"
#include "support/RecordingLog.h"
#include "support/OdbcTestSources.h"

#include "queries/VQDBQueries.h"
#include "support/DbServers.h"

#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;
using morvane::testing::MariaDbServer;

using VQDBTesting::PresetBuilder;

struct Account {
    std::string name, body;
    std::vector<std::string> warnings;
};

std::vector<Account> Read(CODBCUserAccountList& list)
{
    std::vector<Account> out;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        const int rc = list.get_Next(item);
        if (rc != 0) {
            EXPECT_EQ(rc, 100);
            return out;
        }
        Vqe::U8CString xml;
        CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
        std::string text = xml.str();
        const std::size_t start = text.find('>', text.find("<Body")) + 1;
        text = text.substr(start, text.find("</Body>") - start);
        for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
            for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, entity.size(), c);
        Account a{item->get_ObjectName().str(), text, {}};
        if (VQDBMessageList* warnings = item->get_ConvWarnings())
            for (const auto& w : *warnings)
                a.warnings.push_back(Vqe::U8CString(w).str());
        out.push_back(a);
    }
}

std::vector<Account> Scripted(DB_VERSION_INFO version, std::vector<std::string> columns,
                              std::vector<ScriptedDatabaseApi::Row> rows, const char* password)
{
    ScriptedSession s(version);
    s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_USERACCOUNTLIST\"><Query><body>ACCOUNTS</body></Query></Queries>"
        "</QuerySet>"));
    if (password)
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(s.session.get(), "USER_ACCOUNT_INITIAL_PASSWORD",
                                                           Vqe::U8CString(password));
    s.api->AddResult("ACCOUNTS", std::move(columns), std::move(rows));
    auto list = std::make_shared<CODBCUserAccountList>(s.session->WeakSelf());
    EXPECT_EQ(list->Load("", "", "%", true), 0) << s.LastError();
    return Read(*list);
}

TEST(UserAccountList, MySqlGrantsAndThePasswordOnlyWhenSet)
{
    const std::vector<std::string> columns = {"account", "host", "privileges"};
    const std::vector<ScriptedDatabaseApi::Row> rows = {
        {"it's", "%", ", insert, update"}, {"one", "localhost", "select"}, {"g", "%", "Grant"}};
    const auto with = Scripted(Version(VQDB_DB_MySQL, -1, 8), columns, rows, "p'w\\d");
    ASSERT_EQ(with.size(), 3u);
    EXPECT_EQ(with[0].body, "create user 'it''s'@'%' identified by 'p''w\\\\d'\ngrant insert on *.* to 'it''s'@'%'\n"
                            "grant update on *.* to 'it''s'@'%'");
    EXPECT_EQ(with[1].body, "create user 'one'@'localhost' identified by 'p''w\\\\d'\ngrant select on *.* to "
                            "'one'@'localhost'");
    EXPECT_EQ(with[2].body.substr(with[2].body.find('\n')), "\ngrant Grant option on *.* to 'g'@'%'");
    EXPECT_TRUE(with[0].warnings.empty());

    morvane::testing::RecordingLog capture{255};
    const auto without = Scripted(Version(VQDB_DB_MySQL, -1, 8), columns, rows, nullptr);
    ASSERT_EQ(without.size(), 3u);
    EXPECT_EQ(without[0].body, "grant insert on *.* to 'it''s'@'%'\ngrant update on *.* to 'it''s'@'%'");
    EXPECT_EQ(without[0].warnings, std::vector<std::string>{CODBCUserAccountList::kNoPassword});
    EXPECT_FALSE(capture.sink().Has("identified"));
}

TEST(UserAccountList, SqlServerOracleAndSqlAnywhere)
{
    const auto mssql = Scripted(Version(VQDB_DB_MSSQL, -1, 15), {"name", "privileges"},
                                {{"app", "CONNECT, create table"}, {"none", std::nullopt}}, nullptr);
    ASSERT_EQ(mssql.size(), 2u);
    EXPECT_EQ(mssql[0].body, "CREATE USER [app];\nGRANT CONNECT TO [app];\nGRANT CREATE TABLE TO [app];");
    EXPECT_EQ(mssql[1].body, "CREATE USER [none];");

    const auto oracle = Scripted(Version(VQDB_DB_ORA, -1, 19), {"name", "hash", "default", "temp"},
                                 {{"SCOTT", "F894844C34402B67", "USERS", "TEMP"}, {"NOPW", std::nullopt, "USERS", "TEMP"}},
                                 nullptr);
    ASSERT_EQ(oracle.size(), 2u);
    EXPECT_EQ(oracle[0].body,
              "create user SCOTT identified by values 'F894844C34402B67' default tablespace USERS temporary tablespace TEMP;");
    EXPECT_NE(oracle[1].body.find("identified by values ''"), std::string::npos);

    const auto asa = Scripted(Version(VQDB_DB_SYBASE, 2, 17), {"name", "pw", "d", "t", "groups"},
                              {{"u1", "x", "", "", "g1,g2"}}, "init");
    ASSERT_EQ(asa.size(), 1u);
    EXPECT_EQ(asa[0].body, "exec sp_addlogin \"u1\", 'init' ");
    const auto asaWithout = Scripted(Version(VQDB_DB_SYBASE, 2, 17), {"name", "pw", "d", "t", "groups"},
                                     {{"u1", "x", "", "", "g1,g2"}}, nullptr);
    ASSERT_EQ(asaWithout.size(), 1u);
    EXPECT_EQ(asaWithout[0].body, "");
    EXPECT_EQ(asaWithout[0].warnings, std::vector<std::string>{CODBCUserAccountList::kNoPassword});
}

// The account lists of Oracle and SQL Server through the queries of their
// embedded sets: the columns the set selects are the ones the list binds.
TEST(UserAccountList, OracleAndSqlServerAccountsThroughTheirCatalogueQueries)
{
    struct Case {
        DB_VERSION_INFO version;
        const char* from;  // in the query built
        std::vector<std::string> columns;
        std::vector<ScriptedDatabaseApi::Row> rows;
        std::vector<std::string> bodies;
    };
    const std::vector<Case> cases = {
        {Version(VQDB_DB_ORA, -1, 19), "FROM dba_users u WHERE u.oracle_maintained = 'N'",
         {"USERNAME", "PASSWORD", "DEFAULT_TABLESPACE", "TEMPORARY_TABLESPACE"},
         {{"APP", "4C3D1A2B", "USERS", "TEMP"}, {"Mixed", "9B1E77D0", "DATA", "TEMP2"}},
         {"create user APP identified by values '4C3D1A2B' default tablespace USERS temporary tablespace TEMP;",
          "create user \"Mixed\" identified by values '9B1E77D0' default tablespace DATA temporary tablespace TEMP2;"}},
        {Version(VQDB_DB_ORA, -1, 11), "u.username NOT IN ('SYS', 'SYSTEM'",
         {"USERNAME", "PASSWORD", "DEFAULT_TABLESPACE", "TEMPORARY_TABLESPACE"},
         {{"APP", "4C3D1A2B", "USERS", "TEMP"}},
         {"create user APP identified by values '4C3D1A2B' default tablespace USERS temporary tablespace TEMP;"}},
        {Version(VQDB_DB_MSSQL, -1, 15), "FROM sys.database_principals u WHERE u.type IN ('S', 'U', 'G')",
         {"user_name", "privileges", "roles"},
         {{"app", "CONNECT, CREATE TABLE", "db_datareader"}, {"bare", std::nullopt, std::nullopt}},
         {"CREATE USER [app];\nGRANT CONNECT TO [app];\nGRANT CREATE TABLE TO [app];", "CREATE USER [bare];"}},
    };
    for (const auto& c : cases) {
        ScriptedSession s(c.version);
        const std::string sql = s.session->GetQuery(VQDB_QUERY_OBJECTLIST, 4, "", "", "%", true, false).str();
        SCOPED_TRACE(sql);
        EXPECT_NE(sql.find(c.from), std::string::npos);
        s.api->AddResult(sql, c.columns, c.rows);
        auto list = std::make_shared<CODBCUserAccountList>(s.session->WeakSelf());
        ASSERT_EQ(list->Load("", "", "%", true), 0) << s.LastError();
        const auto accounts = Read(*list);
        ASSERT_EQ(accounts.size(), c.bodies.size());
        for (std::size_t i = 0; i < accounts.size(); ++i)
            EXPECT_EQ(accounts[i].body, c.bodies[i]);
    }
}

TEST(UserAccountList, MariaDbAccountRecreatedWithTheSameGlobalPrivileges)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().MariaDb().c_str());
    session->set_UserName(OdbcTestSources::kMariaDbUser);
    session->set_Password(OdbcTestSources::kMariaDbPassword);
    ASSERT_EQ(session->Connect(), 0);
    MariaDbServer& server = MariaDbServer::instance();
    server.query("DROP USER IF EXISTS 'it''s acct'@'%'; CREATE USER 'it''s acct'@'%' IDENTIFIED BY 'old'; "
                 "GRANT SELECT, INSERT, PROCESS ON *.* TO 'it''s acct'@'%'");
    const std::string privileges = "SELECT PRIVILEGE_TYPE FROM information_schema.USER_PRIVILEGES WHERE GRANTEE = "
                                   "'''it\\'s acct''@''%''' ORDER BY 1";
    const std::string before = server.query(privileges);
    ASSERT_NE(before, "");
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "USER_ACCOUNT_INITIAL_PASSWORD",
                                                       Vqe::U8CString("n3w'pw"));
    VQDBObjectInfoListPtr list;
    ASSERT_EQ(session->get_Objects(VQDB_DBO_USERACCOUNT, "", "", "it's acct", list, 1, nullptr), 0);
    std::shared_ptr<IVQDBObjectInfo> item;
    ASSERT_TRUE(list && list->get_Next(item) == 0 && item);
    Vqe::U8CString xml;
    CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
    std::string body = xml.str();
    const std::size_t start = body.find('>', body.find("<Body")) + 1;
    body = body.substr(start, body.find("</Body>") - start);
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t at = body.find(entity); at != std::string::npos; at = body.find(entity, at + 1))
            body.replace(at, entity.size(), c);
    server.query("DROP USER 'it''s acct'@'%'");
    std::string script;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t end = body.find('\n', at);
        script += body.substr(at, end == std::string::npos ? std::string::npos : end - at) + ";\n";
        at = end == std::string::npos ? body.size() : end + 1;
    }
    const auto r = server.mysql(script);
    EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.err;
    EXPECT_EQ(server.query(privileges), before);
    // The new password logs in.
    const auto login = morvane::testing::runProcess(
        {"mariadb", "--no-defaults", "--user=it's acct", "--password=n3w'pw", "--socket=" + server.socketPath(),
         "-e", "SELECT 1"},
        "");
    EXPECT_EQ(login.exitCode, 0) << login.err;
    server.query("DROP USER 'it''s acct'@'%'");
}

} // namespace
