// The throwaway servers start, answer through their client tools, keep to
// their own folders and ports, and leave nothing behind.
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <filesystem>

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;

TEST(ThrowawayServers, PostgreSqlFifteenAnswersThroughPsql)
{
    const PgServer& pg = PgServer::instance();
    EXPECT_EQ(pg.query("SHOW server_version_num").substr(0, 2), "15");
    EXPECT_EQ(pg.query("SELECT current_user"), "postgres");
    EXPECT_EQ(pg.query("SHOW server_encoding"), "UTF8");
    // Reachable over loopback TCP too, for the ODBC tests.
    EXPECT_EQ(pg.query("SHOW listen_addresses"), "127.0.0.1");
    EXPECT_EQ(pg.query("SHOW port"), std::to_string(pg.port()));
    EXPECT_NE(pg.psql("SELECT * FROM no_such_table").exitCode, 0);
}

TEST(ThrowawayServers, TwoPostgreSqlServersAreIndependentAndCleanUp)
{
    std::filesystem::path folder;
    {
        PgServer a;
        PgServer b;
        folder = a.folder();
        EXPECT_NE(a.port(), b.port());
        EXPECT_NE(a.folder(), b.folder());
        a.query("CREATE TABLE only_in_a (x int)");
        EXPECT_EQ(a.query("SELECT count(*) FROM pg_class WHERE relname = 'only_in_a'"), "1");
        EXPECT_EQ(b.query("SELECT count(*) FROM pg_class WHERE relname = 'only_in_a'"), "0");
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(ThrowawayServers, MariaDbAnswersThroughTheMysqlClient)
{
    const MariaDbServer& db = MariaDbServer::instance();
    EXPECT_NE(db.query("SELECT VERSION()").find("MariaDB"), std::string::npos);
    EXPECT_EQ(db.query("SELECT @@port"), std::to_string(db.port()));
    EXPECT_EQ(db.query("SELECT @@lower_case_table_names"), "0");
    db.query("CREATE DATABASE probe");
    db.query("CREATE TABLE t (x INT); INSERT INTO t VALUES (42)", "probe");
    EXPECT_EQ(db.query("SELECT x FROM t", "probe"), "42");
    EXPECT_NE(db.mysql("SELECT * FROM no_such_table", "probe").exitCode, 0);
}
