// The throwaway servers start, answer through their client tools, keep to
// their own folders and ports, and leave nothing behind.
#include "support/DbServers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;

// The tests use either the server that instance() keeps for the whole process or servers built in
// a block of their own. query() throws when the client fails and strips the final newline, so its
// result compares as plain text; psql() and mysql() hand back the exit code, so a statement that
// must fail goes through them.
TEST(ThrowawayServers, PostgreSqlFifteenAnswersThroughPsql)
{
    const PgServer& pg = PgServer::instance();
    // The number starts with the major version: 150004 gives "15".
    EXPECT_EQ(pg.query("SHOW server_version_num").substr(0, 2), "15");
    EXPECT_EQ(pg.query("SELECT current_user"), "postgres");
    EXPECT_EQ(pg.query("SHOW server_encoding"), "UTF8");
    // Reachable over loopback TCP too, for the ODBC tests.
    EXPECT_EQ(pg.query("SHOW listen_addresses"), "127.0.0.1");
    EXPECT_EQ(pg.query("SHOW port"), std::to_string(pg.port()));
    // psql() sets ON_ERROR_STOP; without it psql would end with 0 after a failed statement.
    EXPECT_NE(pg.psql("SELECT * FROM no_such_table").exitCode, 0);
}

TEST(ThrowawayServers, TwoPostgreSqlServersAreIndependentAndCleanUp)
{
    // Declared outside the block, since the path is checked after both servers are destroyed.
    std::filesystem::path folder;
    {
        PgServer a;
        PgServer b;
        folder = a.folder();
        EXPECT_NE(a.port(), b.port());
        EXPECT_NE(a.folder(), b.folder());
        a.query("CREATE TABLE only_in_a (x int)");
        EXPECT_EQ(a.query("SELECT count(*) FROM pg_class WHERE relname = 'only_in_a'"), "1");
        // Asking pg_class gives a count of 0 where selecting from the missing table would make
        // query() throw.
        EXPECT_EQ(b.query("SELECT count(*) FROM pg_class WHERE relname = 'only_in_a'"), "0");
    }
    // The derived destructor stops the server before the base destructor removes the folder.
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

// A \copy is one line of psql's own syntax: whatever a file's path holds,
// it names that file and nothing more is read from it.
TEST(ThrowawayServers, CopyFromLoadsTheFileWhateverItsPathHolds)
{
    const PgServer& pg = PgServer::instance();
    // The server is shared within the process, so a table left by an earlier run is dropped first.
    pg.query("DROP TABLE IF EXISTS copied; CREATE TABLE copied (n int)");
    morvane::testing::TempDir work;
    const char* folders[] = {"it's", "it''s", "two ' quotes '", "back\\slash", "semi;colon with (delimiter '|')",
                             "~tilde", "\"double\""};
    int rows = 0;
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        std::filesystem::create_directories(work / folder);
        const std::filesystem::path file = work / folder / "rows's.txt";
        // The temporary stream closes at the end of this statement, so the row is on disk before
        // psql reads it.
        std::ofstream(file, std::ios::binary) << ++rows << "\n";
        const auto load = pg.copyFrom("copied", file);
        ASSERT_EQ(load.exitCode, 0) << load.err;
        // After the third file this must be "3 3"; loading the second file again would give "3 2".
        EXPECT_EQ(pg.query("SELECT count(*) || ' ' || max(n) FROM copied"), std::to_string(rows) + " " +
                                                                             std::to_string(rows));
    }
    pg.query("DROP TABLE copied");
}
