// Where each DDL script of a table goes, with and without the single file of
// a DDL-only run, and the single file closed as its client can run it.
#include "driver/PathManager.h"

#include "ddl/testing/GeneratorFixture.h"
#include "ddl/testing/Golden.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class PathRows : public ddltest::GeneratorTest {
protected:
    PathManager& paths = *host.GetPathManager();
    std::string ReadAll(const std::string& file) const { return Read(file); }
    void WriteFile(const std::string& file, const std::string& text) const
    {
        std::ofstream(dir.path() / file, std::ios::binary) << text;
    }
    std::string Folder() const { return dir.path().string() + "/"; }
};

TEST_F(PathRows, ScriptNamesByMode)
{
    struct Row {
        bool ddlOnly;
        const char* grouping;
        bool single;
    } const rows[] = {
        {true, "all", true},   {true, "ALL", true},  {true, "All", true},   {false, "all", false},
        {true, " all", false}, {true, "all,", false}, {true, "", false},    {true, "table", false},
    };
    for (const Row& row : rows) {
        host.SetDDLOnly(row.ddlOnly);
        session->SetText("TARGET_FILES_GROUPING", row.grouping);
        SCOPED_TRACE(std::string(row.grouping) + (row.ddlOnly ? " /DDL" : ""));
        EXPECT_EQ(paths.IsOptionUnionDDLSet(), row.single);
        EXPECT_EQ(paths.IsUnionDDL(), row.single);
        const std::string all = "out/db_sql_all.sql";
        EXPECT_EQ(paths.CreateDDLPath(false, "out", "T1").str(), row.single ? all : "out/T1_tab.sql");
        EXPECT_EQ(paths.CreateDDLPath(true, "out/", "T1").str(), row.single ? all : "out/T1_ddl.sql");
        EXPECT_EQ(paths.CreateCNSPath("out", "T1").str(), row.single ? all : "out/T1_cns.sql");
        EXPECT_EQ(paths.CreateIDXPath("out/", "T1").str(), row.single ? all : "out/T1_idx.sql");
        EXPECT_EQ(paths.CreateTemporalPath("out", "T1").str(), "out/T1_tmprl.sql");
        EXPECT_EQ(paths.CreateDDLPath(false, "", "T1").str(), row.single ? "db_sql_all.sql" : "T1_tab.sql");
        std::string mode = "w+t";
        paths.GetOpenMode(mode);
        EXPECT_EQ(mode, row.single ? "a+" : "w+t");
        std::string out = "unchanged";
        EXPECT_EQ(paths.CreateUnionFilePathEx("out", out), row.single);
        EXPECT_EQ(out, row.single ? all : "unchanged");
    }
    std::string stem;
    paths.GetSqlFileNameEx(stem);
    EXPECT_EQ(stem, "db_sql_all");
    EXPECT_EQ(paths.GetSqlFileName(), "db_sql_all.sql");
}

TEST_F(PathRows, SingleFileIsClearedOnceAndClosedByTarget)
{
    host.SetDDLOnly(true);
    session->SetText("TARGET_FILES_GROUPING", "all");
    // The last run's file goes when this run's first table export starts...
    WriteFile("db_sql_all.sql", "CREATE TABLE stale (id INTEGER);\n");
    paths.PreProcces(Folder());
    EXPECT_FALSE(Exists("db_sql_all.sql"));
    // ...and never again in the run, whatever table comes next.
    WriteFile("db_sql_all.sql", "CREATE TABLE t1 (id INTEGER);\n");
    paths.PreProcces(Folder());
    EXPECT_TRUE(Exists("db_sql_all.sql"));

    host.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19};
    paths.PostProcces(Folder(), ";");
    EXPECT_EQ(ReadAll("db_sql_all.sql"), "CREATE TABLE t1 (id INTEGER);\nEXIT;");

    // No DDL written: nothing is created.
    std::filesystem::remove(dir.path() / "db_sql_all.sql");
    paths.PostProcces(Folder(), ";");
    EXPECT_FALSE(Exists("db_sql_all.sql"));
}

TEST_F(PathRows, SingleFileOfPostgreSqlRunsThroughPsql)
{
    auto& server = morvane::testing::PgServer::instance();
    host.SetDDLOnly(true);
    session->SetText("TARGET_FILES_GROUPING", "all");
    host.target = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15};
    const std::string ddl = "CREATE TABLE pathrows_a (id INTEGER PRIMARY KEY);\n"
                            "CREATE TABLE pathrows_b (id INTEGER REFERENCES pathrows_a (id));\n";
    paths.PreProcces(Folder());
    WriteFile("db_sql_all.sql", ddl);
    paths.PostProcces(Folder(), ";");
    EXPECT_EQ(ReadAll("db_sql_all.sql"), ddl);

    auto run = [&](const std::string& file) {
        return ddltest::RunTool({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", server.socketDir(), "-p",
                                 std::to_string(server.port()), "-U", server.user(), "-d", "postgres", "-f",
                                 (dir.path() / file).string()});
    };
    auto result = run("db_sql_all.sql");
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(server.query("SELECT count(*) FROM pg_class WHERE relname LIKE 'pathrows_%' AND relkind = 'r'"), "2");

    // What the closing line would do there: psql sends EXIT to the server.
    WriteFile("with_exit.sql", "SELECT 1;\nEXIT;");
    result = run("with_exit.sql");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("syntax error"), std::string::npos) << result.err;
}

} // namespace
