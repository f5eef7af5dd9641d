// The live-source functions against real servers through the ODBC access
// plug-in, loaded from the program folder as the converter loads it: a
// throwaway PostgreSQL 15 through psqlODBC and a throwaway MariaDB read as a
// MySQL source through MariaDB Connector/ODBC, each with data sources of
// this test process's own (odbc.ini and odbcinst.ini in its folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "context/TransformContext.h"
#include "extensions/Extensions.h"
#include "extensions/testing/DatabaseCalls.h"
#include "support/DbServers.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using testing::Connected;
using testing::NewSession;
using testing::Nodes;
using testing::Value;

const char* kDrivers = "/usr/lib/x86_64-linux-gnu/odbc/";

// One data source in a folder of this process; the driver named by path.
std::string DataSource(const std::string& name, const std::string& lines)
{
    static morvane::testing::TempDir folder;
    static int generation = 0;
    std::ofstream(folder.path() / "odbcinst.ini") << "";
    const fs::path ini = folder.path() / ("odbc-" + std::to_string(++generation) + ".ini");
    std::ofstream(ini) << "[" << name << "]\n" << lines;
    setenv("ODBCSYSINI", folder.path().c_str(), 1);
    setenv("ODBCINI", ini.c_str(), 1);
    return name;
}

std::string PgLog(const PgServer& server)
{
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(server.folder()))
        if (entry.is_regular_file() && entry.path().extension() == ".log") {
            std::ifstream in(entry.path());
            all += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    return all;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

std::string PgSource(PgServer& server)
{
    return DataSource("MorvPg", std::string("Driver=") + kDrivers + "psqlodbcw.so\nServername=127.0.0.1\nPort=" +
                                    std::to_string(server.port()) + "\nDatabase=postgres\n");
}

TEST(LiveServers, PostgresWrongPasswordGivesTheDriversErrorWithoutThePassword) {
    auto& server = PgServer::instance();
    const std::string hba = server.query("SHOW hba_file");
    std::ofstream(hba) << "local all all trust\nhost all postgres 127.0.0.1/32 trust\n"
                          "host all all 127.0.0.1/32 scram-sha-256\n";
    // The postmaster re-reads pg_hba.conf when it takes the reload signal; a
    // new session reports when it last did, so the wait ends on that, not
    // on a guess of how long the signal takes.
    const std::string loaded = server.query("SELECT pg_conf_load_time()");
    server.query("CREATE ROLE morv_pw LOGIN PASSWORD 'Right-pw-1'; SELECT pg_reload_conf();");
    for (int i = 0; i < 1200 && server.query("SELECT pg_conf_load_time()") == loaded; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string dsn = PgSource(server);
    TransformContext context;
    context.set_SourceDatabaseInfo(NewSession());
    testing::StylesheetRun run = testing::RunTextCall(
        context, testing::TextCall{"db:Connect($a, 'morv_pw', $b)", {dsn, "Wrong-Secret-9"}});
    EXPECT_EQ(run.output.rfind("<ConnectionError><Errors><ErrorInfo", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("password authentication failed"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Wrong-Secret-9"), std::string::npos);
    EXPECT_EQ(run.traces.find("Wrong-Secret-9"), std::string::npos);
    EXPECT_EQ(run.logs.find("Wrong-Secret-9"), std::string::npos);
}

TEST(LiveServers, PostgresStatementsReadTheSourceOnceAndNeverChangeIt) {
    auto& server = PgServer::instance();
    server.query("ALTER SYSTEM SET log_statement = 'all'; SELECT pg_reload_conf();");
    server.query("CREATE TABLE morv_rows (id int, txt text); INSERT INTO morv_rows VALUES (1, 'plain'), (2, E'two\\nlines');");
    const std::string dsn = PgSource(server);
    auto session = Connected(dsn, "postgres", "");
    ASSERT_TRUE(session);
    TransformContext context;
    context.set_SourceDatabaseInfo(session);

    const std::string query = "SELECT id, txt FROM morv_rows /* morv-once */ ORDER BY id";
    const std::string expected = server.query("SELECT id || '|' || txt FROM morv_rows ORDER BY id");
    std::string got;
    for (int row : {1, 2}) {
        const std::string r = std::to_string(row);
        got += Value(context, "concat(db:ExecuteQuery($a)/Row[" + r + "]/@id, '|', db:ExecuteQuery($a)/Row[" + r + "]/@txt)",
                     {query});
        if (row == 1)
            got += "\n";
    }
    EXPECT_EQ(got, expected) << Nodes(context, "db:ExecuteQuery($a)", {query}) << testing::Traces(context, "db:ExecuteQuery($a)", {query});
    EXPECT_EQ(Value(context, "count(db:ExecuteQuery($a)/Row)", {query}), "2");
    std::string log;
    for (int i = 0; i < 600 && Count(log = PgLog(server), "morv-once") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Count(log, "morv-once"), 1u) << log;
    EXPECT_NE(log.find("START TRANSACTION READ ONLY"), std::string::npos);

    EXPECT_EQ(Nodes(context, "db:ExecuteQuery('DELETE FROM morv_rows')"), "<out><Error/></out>\n");
    EXPECT_EQ(server.query("SELECT count(*) FROM morv_rows"), "2");
    // The session goes on working after the refused statement.
    EXPECT_EQ(Value(context, "count(db:ExecuteQuery('SELECT 1 AS one')/Row)"), "1");

    // A name holding a quote is a literal of the catalogue query: it finds
    // nothing, and the query still runs.
    const std::string text = Value(context, "db:GetQuery('VQDB_QUERY_TABLELIST', 'public', $a)", {"morv_rows' OR '1'='1"});
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Nodes(context, "db:ExecuteQuery($a)", {text}), "<out><Result/></out>\n");
    const std::string plain = Value(context, "db:GetQuery('VQDB_QUERY_TABLELIST', 'public', 'morv_rows')");
    EXPECT_EQ(Value(context, "count(db:ExecuteQuery($a)/Row)", {plain}), "1");
    session->Disconnect();
}

// A value that a stylesheet reads through db:ExecuteQuery keeps its tabs
// and line breaks: the row is XML, whose reader makes a tab or line break
// written as itself a blank and folds a carriage return before a line feed
// into the line feed.
TEST(LiveServers, PostgresQueryValuesKeepTheirTabsAndLineBreaks) {
    auto& server = PgServer::instance();
    const struct {
        const char* literal;  // the body of PostgreSQL's escape string
        const char* bytes;
    } cases[] = {
        {"a\\r\\nb", "a\r\nb"},       {"c\\rd", "c\rd"},           {"e\\nf", "e\nf"},
        {"g\\th", "g\th"},             {"\\r\\n x \\r\\n", "\r\n x \r\n"}, {"q<&>\"''", "q<&>\"'"},
    };
    std::string rows;
    for (const auto& c : cases)
        rows += std::string(rows.empty() ? "" : ", ") + "(" + std::to_string(&c - cases + 1) + ", E'" + c.literal + "')";
    server.query("DROP TABLE IF EXISTS morv_breaks; CREATE TABLE morv_breaks (id int, txt text);"
                 " INSERT INTO morv_breaks VALUES " + rows + ";");
    const std::string dsn = PgSource(server);
    auto session = Connected(dsn, "postgres", "");
    ASSERT_TRUE(session);
    TransformContext context;
    context.set_SourceDatabaseInfo(session);
    const std::string query = "SELECT id, txt FROM morv_breaks ORDER BY id";
    for (const auto& c : cases) {
        const std::string row = std::to_string(&c - cases + 1);
        EXPECT_EQ(Value(context, "string(db:ExecuteQuery($a)/Row[" + row + "]/@txt)", {query}), c.bytes)
            << "row " << row << "\n" << Nodes(context, "db:ExecuteQuery($a)", {query});
    }
    session->Disconnect();
}

TEST(LiveServers, PostgresConnectGivesTheDatabaseDescription) {
    auto& server = PgServer::instance();
    server.query("CREATE TABLE morv_described (id int PRIMARY KEY, name varchar(20));");
    const std::string dsn = PgSource(server);
    TransformContext context;
    auto session = NewSession();
    context.set_SourceDatabaseInfo(session);
    const std::string text = Value(context, "db:Connect($a, 'postgres', '')", {dsn});
    // The description of the connected database, with whatever the
    // catalogue could not give collected after it.
    const size_t errors = text.find("<Errors>");
    const std::string document = errors == std::string::npos ? text : text.substr(0, errors);
    EXPECT_NE(document.find("<DatabaseInfo DatabaseName=\"postgres\" DbmsType=\"8\""), std::string::npos)
        << text.substr(0, 400);
    if (errors != std::string::npos) {
        EXPECT_EQ(text.rfind("<ConnectionError><DatabaseInfo", 0), 0u);
        EXPECT_EQ(text.substr(text.size() - 27), "</Errors></ConnectionError>");
        EXPECT_EQ(text.find("<Errors><Errors>"), std::string::npos);
    }
    // The session stays connected for the functions that follow.
    EXPECT_EQ(Value(context, "count(db:ExecuteQuery('SELECT 1 AS one')/Row)"), "1");
    session->Disconnect();
}

TEST(LiveServers, MariaDbPrivilegesReplayedForAFreshUserGiveTheSameGrants) {
    auto& server = MariaDbServer::instance();
    server.query("CREATE DATABASE morvdb; CREATE TABLE morvdb.`t a` (id int); CREATE TABLE morvdb.plain (id int);"
                 "CREATE USER orig@'%'; CREATE USER fresh@'%'; CREATE USER morv_adm@'%' IDENTIFIED BY 'Adm-pw-1';"
                 "GRANT ALL ON *.* TO morv_adm@'%' WITH GRANT OPTION;"
                 "GRANT SELECT, INSERT ON morvdb.`t a` TO orig@'%'; GRANT SELECT, UPDATE ON morvdb.plain TO orig@'%';");
    const std::string dsn = DataSource("MorvMaria", std::string("Driver=") + kDrivers + "libmaodbc.so\nSERVER=127.0.0.1\nPORT=" +
                                                        std::to_string(server.port()) + "\nDATABASE=morvdb\n");
    auto session = Connected(dsn, "morv_adm", "Adm-pw-1");
    ASSERT_TRUE(session);
    TransformContext context;
    context.set_SourceDatabaseInfo(session);
    for (const char* table : {"t a", "plain"}) {
        const std::string lines = Value(context, "db:GetObjectLevelPrivileges('TABLE', 'morvdb', $a, 'orig')", {table});
        ASSERT_FALSE(lines.empty()) << table;
        std::string replay = lines;
        for (size_t at = replay.find(" to orig;"); at != std::string::npos; at = replay.find(" to orig;", at))
            replay.replace(at, 9, " to fresh;");
        server.query(replay);
    }
    std::string original = server.query("SHOW GRANTS FOR orig@'%'");
    for (size_t at = original.find("`orig`"); at != std::string::npos; at = original.find("`orig`", at))
        original.replace(at, 6, "`fresh`");
    EXPECT_EQ(server.query("SHOW GRANTS FOR fresh@'%'"), original);
    session->Disconnect();
}

} // namespace
} // namespace xsltwrap
