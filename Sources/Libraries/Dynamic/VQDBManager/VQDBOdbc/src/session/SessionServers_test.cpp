// The session against real servers through real ODBC drivers: a throwaway
// PostgreSQL 15 (psqlODBC), a throwaway MariaDB (MariaDB Connector/ODBC) and
// a SQLite file (SQLite ODBC). The plug-in is loaded as the converter loads
// it, by absolute path from the program folder, and used through its
// interfaces only; the connection-path cases use the session class itself.
#include "session/ODBCDatabaseSession.h"

#include "plugin/VQDBOdbc.h"

#include "support/OdbcTestSources.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBManager.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using VQDBTesting::OdbcTestSources;

// Reads a text getter in two passes: the first call, with a null buffer, yields only the length;
// the second fills a buffer one longer, leaving room for the terminator, which resize then cuts
// off. "SQLite" gives length 6, a buffer of 7 and a string of 6. Return codes are not checked, so
// a getter that writes nothing yields an empty string.
template <class Getter>
std::string Text(Getter getter)
{
    std::size_t length = 0;
    getter(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    getter(text.data(), length + 1, &length);
    text.resize(length);
    return text;
}

std::string LastError(IVQDBDatabaseSession& session, int (IVQDBErrorInfo::*getter)(char*, unsigned long,
                                                                                     unsigned long*))
{
    std::shared_ptr<IVQDBErrorInfo> error;
    session.get_LastError(error);
    if (!error)
        return "<none>";
    unsigned long length = 0;
    (error.get()->*getter)(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    (error.get()->*getter)(text.data(), length + 1, &length);
    text.resize(length);
    return text;
}

std::string Option(IVQDBDatabaseSession& session, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(&session, name, value);
    return value.str();
}

// The manager of the plug-in library beside the program.
std::shared_ptr<IVQDBManager2> Manager()
{
    auto manager = PluginHelpers::CreateDatabaseManager(0);
    EXPECT_TRUE(manager);
    EXPECT_EQ(manager->Initialize(false), 0);
    return manager;
}

// Hands back a session that is set up but not connected, so a test can check the result of Connect
// itself, or set the DBMS version first as the offline case does.
std::shared_ptr<IVQDBDatabaseSession> Session(IVQDBManager2& manager, const std::string& dsn, const char* user,
                                              const char* password)
{
    auto session = manager.CreateDatabaseSession();
    session->set_DatabaseName(dsn.c_str());
    session->set_UserName(user);
    session->set_Password(password);
    return session;
}

// ASSERT_EQ needs a function that returns void, and on failure it leaves this helper only: the
// calling test is marked as failed but goes on with its next line.
void ExpectVersion(IVQDBDatabaseSession& session, std::int64_t type, std::int64_t subType, std::int64_t major)
{
    DB_VERSION_INFO v;
    ASSERT_EQ(session.get_DbmsVersion(&v), 0);
    EXPECT_EQ(v.dbmsType, type);
    EXPECT_EQ(v.dbmsSubType, subType);
    EXPECT_EQ(v.majorVersion, major);
}

std::string QuoteChar(IVQDBDatabaseSession& s)
{
    return Text([&](char* b, std::size_t n, std::size_t* l) { return s.get_IdentifierQuoteChar(b, n, l); });
}

long Case(IVQDBDatabaseSession& s, bool quoted)
{
    // Starts at 0, which is none of the SQL_IC codes (1 to 4), so a getter that writes nothing
    // cannot pass for a valid answer.
    long code = 0;
    if (quoted)
        s.get_QuotedIdentifierCase(&code);
    else
        s.get_IdentifierCase(&code);
    return code;
}

TEST(Servers, PluginManagerHandsOutIndependentSessions)
{
    auto manager = Manager();
    EXPECT_EQ(manager->Initialize(), 0);
    EXPECT_EQ(manager->UnInitialize(), 0);
    EXPECT_EQ(manager->GetError(), 0);
    // These sessions are asked for after UnInitialize, which must not stop the manager from
    // handing them out.
    auto first = manager->CreateDatabaseSession();
    auto second = manager->CreateDatabaseSession();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    manager.reset();
    // Sessions outlive the manager; the library stays loaded for them.
    EXPECT_EQ(first->set_DatabaseName("X"), 0);
}

TEST(Servers, MultiExportFlagReachesLaterSessionsOnly)
{
    VQDBOdbc manager;
    auto before = manager.CreateDatabaseSession();
    EXPECT_EQ(manager.Initialize(true), 0);
    auto during = manager.CreateDatabaseSession();
    EXPECT_EQ(manager.Initialize(false), 0);
    auto after = manager.CreateDatabaseSession();
    auto flag = [](const std::shared_ptr<IVQDBDatabaseSession>& s) {
        return std::dynamic_pointer_cast<CODBCDatabaseSession>(s)->IsMultiExport();
    };
    // The flags are read after the last Initialize, so they show that a session keeps the value in
    // force when it was created: later calls neither set it on the first nor clear it on the
    // second.
    EXPECT_FALSE(flag(before));
    EXPECT_TRUE(flag(during));
    EXPECT_FALSE(flag(after));
}

TEST(Servers, PostgreSqlThroughPsqlOdbc)
{
    const std::string dsn = OdbcTestSources::instance().Postgres();
    auto manager = Manager();
    auto session = Session(*manager, dsn, "postgres", "");
    ASSERT_EQ(session->Connect(), 0) << LastError(*session, &IVQDBErrorInfo::get_NativeInfo);
    ExpectVersion(*session, 8, -1, 15);
    EXPECT_EQ(QuoteChar(*session), "\"");
    // PostgreSQL folds unquoted names to lower case but keeps quoted ones as written, hence two
    // different codes.
    EXPECT_EQ(Case(*session, false), 2);  // SQL_IC_LOWER
    EXPECT_EQ(Case(*session, true), 3);   // SQL_IC_SENSITIVE
    EXPECT_EQ(Option(*session, "IsConnected"), "1");
    EXPECT_EQ(Option(*session, "DATABASE_NAME"), "postgres");
    const std::string version =
        Text([&](char* b, std::size_t n, std::size_t* l) { return session->get_DbmsVersionString(b, n, l); });
    // With start position 0, rfind can match only at the front, so this is a prefix test that
    // leaves the minor version open.
    EXPECT_EQ(version.rfind("15.", 0), 0u) << version;

    // A failed query is asked again, and succeeds once its table exists.
    Vqe::U8CString result;
    EXPECT_EQ(session->ExecuteQuery("select name from late_table order by name", result, true), -1);
    EXPECT_EQ(LastError(*session, &IVQDBErrorInfo::get_Description), "Execute query failed.");
    EXPECT_NE(LastError(*session, &IVQDBErrorInfo::get_NativeInfo).find("late_table"), std::string::npos);
    ASSERT_EQ(session->ExecuteDirect("create table late_table(name varchar(20))"), 0);
    ASSERT_EQ(session->ExecuteDirect("insert into late_table values ('a<b'), ('é')"), 0);
    EXPECT_EQ(session->ExecuteQuery("select name from late_table order by name", result, true), 0);
    EXPECT_EQ(result.str(), "<Result><Row name=\"a&lt;b\" /><Row name=\"é\" /></Result>");
    EXPECT_EQ(session->GetTableRowCount("late_table"), 2);
    EXPECT_EQ(session->GetTableRowCount("no_such_table"), -1);
    // The first query above depends on the table being absent, so it must be gone before this test
    // runs again on the same server.
    ASSERT_EQ(session->ExecuteDirect("drop table late_table"), 0);
    EXPECT_EQ(session->Disconnect(), 0);
    EXPECT_EQ(session->GetHDBC(), nullptr);
}

TEST(Servers, MariaDbThroughItsConnector)
{
    const std::string dsn = OdbcTestSources::instance().MariaDb();
    auto manager = Manager();
    auto session = Session(*manager, dsn, OdbcTestSources::kMariaDbUser, OdbcTestSources::kMariaDbPassword);
    ASSERT_EQ(session->Connect(), 0) << LastError(*session, &IVQDBErrorInfo::get_NativeInfo);
    ExpectVersion(*session, 5, 1, 10);
    DB_VERSION_INFO v;
    session->get_DbmsVersion(&v);
    EXPECT_EQ(v.minorVersion, 11);
    EXPECT_EQ(QuoteChar(*session), "`");
    EXPECT_EQ(Case(*session, false), 4);  // SQL_IC_MIXED
    EXPECT_EQ(Case(*session, true), 3);   // SQL_IC_SENSITIVE
    EXPECT_EQ(Option(*session, "IsConnected"), "1");
    // The catalogue switch quotes the name.
    ASSERT_EQ(session->ExecuteDirect("create database if not exists `odd``name db`"), 0);
    // The name is passed raw; its own backtick has to be doubled inside the quotes, so odd`name db
    // becomes `odd``name db`, as in the create statement above.
    EXPECT_EQ(session->SetCurCatalog("odd`name db"), 0);
    Vqe::U8CString result;
    ASSERT_EQ(session->ExecuteQuery("select database() as db", result, false), 0);
    EXPECT_EQ(result.str(), "<Result><Row db=\"odd`name db\" /></Result>");
    EXPECT_EQ(session->Disconnect(), 0);
}

TEST(Servers, MariaDbProcedureParametersAndCall)
{
    const std::string dsn = OdbcTestSources::instance().MariaDb();
    auto manager = Manager();
    auto session = Session(*manager, dsn, OdbcTestSources::kMariaDbUser, OdbcTestSources::kMariaDbPassword);
    ASSERT_EQ(session->Connect(), 0) << LastError(*session, &IVQDBErrorInfo::get_NativeInfo);
    ASSERT_EQ(session->ExecuteDirect("drop procedure if exists p_echo"), 0);
    ASSERT_EQ(session->ExecuteDirect("create procedure p_echo(IN a INT, IN b VARCHAR(20)) "
                                     "select a + 1 as next_value, b as text_value"),
              0);
    PROCEDURE_CALL_OBJECT call;
    call.ProcedureName = "p_echo";
    // An entry the procedure does not declare: the lookup below must add a and b beside it without
    // clearing the map, which gives three entries.
    call.Params[Vqe::U8CString("kept")] = "as it was";
    ASSERT_EQ(session->GetProcedureCallObject(call), 0) << LastError(*session, &IVQDBErrorInfo::get_NativeInfo);
    ASSERT_EQ(call.Params.size(), 3u);
    EXPECT_EQ(call.Params[Vqe::U8CString("kept")].str(), "as it was");
    ASSERT_TRUE(call.Params.count(Vqe::U8CString("a")) && call.Params.count(Vqe::U8CString("b")));
    call.Params[Vqe::U8CString("a")] = "41";
    call.Params[Vqe::U8CString("b")] = "é <ok>";
    Vqe::U8CString result;
    ASSERT_EQ(session->CallProcedure(call, result), 0) << LastError(*session, &IVQDBErrorInfo::get_NativeInfo);
    // The input values come back first under Params, without the kept entry, and the result set
    // follows: 41 + 1 gives 42, and the angle brackets are escaped in both places.
    EXPECT_EQ(result.str(), "<Params><Row a=\"41\" b=\"é &lt;ok&gt;\" /></Params>"
                            "<Result><Row next_value=\"42\" text_value=\"é &lt;ok&gt;\" /></Result>");

    PROCEDURE_CALL_OBJECT missing;
    missing.ProcedureName = "no_such_procedure";
    EXPECT_EQ(session->CallProcedure(missing, result), -1);
    // The string still held the XML of the successful call, so this also shows that a failure
    // overwrites it.
    EXPECT_EQ(result.str(), "<Error/>");
}

TEST(Servers, PasswordWithSyntaxCharactersLogsInOnBothConnectionPaths)
{
    auto& sources = OdbcTestSources::instance();
    // The flag paired with each source says which path Connect is expected to take: true for the
    // completed connection string, false for the named source that connects without one.
    for (const auto& [dsn, throughString] :
         {std::pair<std::string, bool>{sources.MariaDb(), true}, {sources.MariaDbNamed(), false}}) {
        auto session = std::make_shared<CODBCDatabaseSession>(false);
        session->set_DatabaseName(dsn.c_str());
        session->set_UserName(OdbcTestSources::kMariaDbUser);
        session->set_Password(OdbcTestSources::kMariaDbPassword);
        ASSERT_EQ(session->Connect(), 0) << dsn << ": " << LastError(*session, &IVQDBErrorInfo::get_NativeInfo);
        EXPECT_EQ(session->HasCompletedConnectionString(), throughString) << dsn;
        ExpectVersion(*session, 5, 1, 10);
        session->Disconnect();
    }
}

TEST(Servers, WrongPasswordAndInjectedUserFailWithTheDriversText)
{
    auto& sources = OdbcTestSources::instance();
    for (const std::string& dsn : {sources.MariaDb(), sources.MariaDbNamed()}) {
        auto session = std::make_shared<CODBCDatabaseSession>(false);
        session->set_DatabaseName(dsn.c_str());
        session->set_UserName(OdbcTestSources::kMariaDbUser);
        session->set_Password("wrong");
        EXPECT_LT(session->Connect(), 0) << dsn;
        EXPECT_EQ(LastError(*session, &IVQDBErrorInfo::get_Description), "Connecting error.");
        EXPECT_NE(LastError(*session, &IVQDBErrorInfo::get_NativeInfo).find("Access denied"), std::string::npos)
            << LastError(*session, &IVQDBErrorInfo::get_NativeInfo);
        // A refused login must leave no connection handle behind, since AllocateStatement takes a
        // handle that is set as a usable connection.
        EXPECT_EQ(session->GetHDBC(), nullptr);

        // A user name that would add a driver when pasted into the string
        // stays a user name: the server refuses that user.
        auto injected = std::make_shared<CODBCDatabaseSession>(false);
        injected->set_DatabaseName(dsn.c_str());
        injected->set_UserName("x;DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=/tmp/x.db");
        injected->set_Password("p");
        EXPECT_LT(injected->Connect(), 0) << dsn;
        const std::string native = LastError(*injected, &IVQDBErrorInfo::get_NativeInfo);
        // The refusal quotes the user name the server received. Finding the part after the
        // semicolon in it shows that the value arrived whole and was not cut off at "x".
        EXPECT_NE(native.find("Access denied for user 'x;DRIVER="), std::string::npos) << native;
    }
}

TEST(Servers, SqliteIsTheUnrecognisedDbms)
{
    // Declared first and so destroyed last: the session and the manager variables are gone before
    // the folder that holds the database file.
    morvane::testing::TempDir folder;
    const std::string dsn = OdbcTestSources::instance().Sqlite(folder / "source.db");
    auto manager = Manager();
    auto session = Session(*manager, dsn, "", "");
    ASSERT_EQ(session->Connect(), 0) << LastError(*session, &IVQDBErrorInfo::get_NativeInfo);
    EXPECT_EQ(Text([&](char* b, std::size_t n, std::size_t* l) { return session->get_DbmsName(b, n, l); }), "SQLite");
    DB_VERSION_INFO v;
    ASSERT_EQ(session->get_DbmsVersion(&v), 0);
    // An unrecognised DBMS is no error: the call returns 0 and the structure equals a default one,
    // even though the version string below does start with 3.
    EXPECT_EQ(v, DB_VERSION_INFO());
    const std::string version =
        Text([&](char* b, std::size_t n, std::size_t* l) { return session->get_DbmsVersionString(b, n, l); });
    EXPECT_EQ(version.rfind("3.", 0), 0u) << version;
    EXPECT_EQ(QuoteChar(*session), "\"");
    EXPECT_EQ(Case(*session, false), 3);
    EXPECT_EQ(Case(*session, true), 3);
    EXPECT_EQ(Option(*session, "IsConnected"), "1");

    Vqe::U8CString result;
    EXPECT_EQ(session->ExecuteQuery("select n from numbers", result, true), -1);
    ASSERT_EQ(session->ExecuteDirect("create table numbers(n integer)"), 0);
    ASSERT_EQ(session->ExecuteDirect("insert into numbers values (1), (2), (3)"), 0);
    EXPECT_EQ(session->ExecuteQuery("select n from numbers", result, true), 0);
    EXPECT_EQ(result.str(), "<Result><Row n=\"1\" /><Row n=\"2\" /><Row n=\"3\" /></Result>");
    EXPECT_EQ(session->GetTableRowCount("numbers"), 3);
    // A query after Disconnect connects again, environment and all.
    ASSERT_EQ(session->Disconnect(), 0);
    EXPECT_EQ(session->GetEnv(), nullptr);
    EXPECT_EQ(session->ExecuteQuery("select count(*) as c from numbers", result, false), 0);
    EXPECT_EQ(result.str(), "<Result><Row c=\"3\" /></Result>");

    // The catalogue functions of the driver API, called across the library
    // boundary on the session's own statement: empty catalogue and schema
    // go as null pointers, which SQLite's driver reads as "any".
    CDatabaseApi* api = session->GetDatabaseApi();
    ASSERT_TRUE(api);
    EXPECT_EQ(api->type(), 0);
    auto names = [&](auto call, CDatabaseApi::USmall column) {
        std::vector<std::string> out;
        void* statement = session->AllocateStatement();
        EXPECT_TRUE(statement);
        EXPECT_EQ(call(statement), 0);
        // Only a plain 0 goes on; the end of the rows (100, SQL_NO_DATA) and errors both end the
        // loop, so a failed fetch shows up as a name missing from the expected list.
        while (api->SQLFetch(statement) == 0) {
            std::uint16_t units[256] = {};
            CDatabaseApi::Len length = 0;
            api->SQLGetData(statement, column, -8 /* SQL_C_WCHAR */, units, sizeof units, &length);
            std::string name;
            // Stops at the terminator or after 255 units. Narrowing each unit to one char is right
            // for ASCII names, which the expected ones are.
            for (int i = 0; i < 255 && units[i]; ++i)
                name += static_cast<char>(units[i]);
            out.push_back(name);
        }
        // Freed directly rather than through FreeStatement, which has more to do only for SQL
        // Server, where the statement's connection must be given back.
        api->SQLFreeStmt(statement, 1 /* SQL_DROP */);
        return out;
    };
    // Column 3 of the table list is TABLE_NAME, and % matches any table name.
    EXPECT_EQ(names([&](void* st) { return api->SQLTablesW(st, "", "", "%", "TABLE"); }, 3),
              std::vector<std::string>{"numbers"});
    EXPECT_EQ(names([&](void* st) { return api->SQLColumnsW(st, "", "", "numbers", ""); }, 4),
              std::vector<std::string>{"n"});
    Vqe::U8CString column;
    CDatabaseApi::Small type = 0;
    CDatabaseApi::ULen size = 0;
    CDatabaseApi::Small digits = 0;
    CDatabaseApi::Small nullable = 0;
    void* statement = session->AllocateStatement();
    // The alias has a space and a non-ASCII letter, so it checks the conversion of the statement
    // text on its way to the driver and of the column name on its way back.
    ASSERT_EQ(api->SQLExecDirectW(statement, "select n as \"Zahl é\" from numbers"), 0);
    ASSERT_EQ(api->SQLDescribeColW(statement, 1, column, &type, &size, &digits, &nullable), 0);
    EXPECT_EQ(column.str(), "Zahl é");
    api->SQLFreeStmt(statement, 1);

    std::vector<Vqe::U8CString> sources;
    ASSERT_EQ(session->GetODBCInfo(sources), 0);
    bool listed = false;
    // The list is flat and holds pairs, with the source name at the even index. Testing i + 1
    // against the size, instead of subtracting from an unsigned size, keeps an empty list from
    // wrapping around.
    for (std::size_t i = 0; i + 1 < sources.size(); i += 2)
        listed = listed || sources[i] == dsn.c_str();
    EXPECT_TRUE(listed);
    EXPECT_EQ(sources.size() % 2, 0u);
    EXPECT_EQ(session->Disconnect(), 0);
}

TEST(Servers, OfflineSessionOfThePlugin)
{
    auto manager = Manager();
    auto session = Session(*manager, "FIXED", "", "");
    DB_VERSION_INFO postgres;
    postgres.dbmsType = VQDB_DB_POSTGRESQL;
    postgres.majorVersion = 15;
    // With no server to ask, the caller supplies the DBMS version before connecting.
    session->set_DbmsVersion(&postgres);
    ASSERT_EQ(session->Connect(), 0);
    // Connect succeeds without a live connection: IsConnected says 0 and the API is of type 1,
    // where the SQLite session reported 1 and 0.
    EXPECT_EQ(Option(*session, "IsConnected"), "0");
    EXPECT_EQ(session->GetDatabaseApi()->type(), 1);
    VQDBObjectInfoListPtr list;
    EXPECT_EQ(session->get_Objects(0, "", "", "%", list, 0, nullptr), -1);
}

} // namespace
