// A MariaDB source database whose name holds every quote of both dialects,
// selected by name as a user types it (`/T=d`b 'x".*`, or in backquotes as
// SQL writes it), read by bin/Morvane
// and imported by bin/VQImLA into PostgreSQL: the selection finds its
// tables and views (a backquote inside the name once opened a quoted part
// that never closed, and the pattern matched no table), and every statement
// that names the database quotes it.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::BackQuoted;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

TEST(DatabaseNames, AMariaDbDatabaseNamedWithQuotesIsSelectedAndMigratedIntoPostgreSql)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    const std::string database = "d`b 'x\"";
    my.query("DROP DATABASE IF EXISTS " + BackQuoted(database) + "; CREATE DATABASE " + BackQuoted(database) +
             " CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE `t 1` (id INT AUTO_INCREMENT PRIMARY KEY, v VARCHAR(40), KEY ix_v (v));"
             "INSERT INTO `t 1` (v) VALUES ('a'), ('q''s \"d\" `b`'), (NULL), ('');"
             "CREATE VIEW `v 1` AS SELECT t.id, t.v FROM `t 1` t WHERE t.id > 1;",
             database);

    // As typed bare, and written in backquotes as in SQL.
    for (const std::string& selected : {database, BackQuoted(database)}) {
        SCOPED_TRACE(selected);
        TempDir work;
        const fs::path out = work / "out";
        fs::create_directories(out);
        std::ofstream(work / "odbcinst.ini");
        std::ofstream(work / "morvane.ini");
        // The data source connects to another database: the selection alone
        // names the source's.
        std::ofstream(work / "odbc.ini") << "[src]\nDriver=" << morvane::testing::kMariaDbOdbc
                                         << "\nServer=127.0.0.1\nPort=" << my.port() << "\nDatabase=mysql\n";
        const ProcessResult convert =
            RunIn(work.path(), "Morvane",
                  {"/D=src", "/U=root", "/T=" + selected + ".*", "/V=" + selected + ".*", "/TARGET=PostgreSQL", "/TVER=15",
                   "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=dn_target", "/TU=" + pg.user(), "/IMPS=Unix",
                   "/DIR=" + out.string() + "/"});
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        ASSERT_EQ(convert.exitCode, 0) << Describe(convert) << log;
        EXPECT_NE(log.find("Tables: 1, converted 1, failed 0"), std::string::npos) << log;
        EXPECT_NE(log.find("Views: 1, converted 1, failed 0"), std::string::npos) << log;
        // The report names the server that was read.
        const std::string data = readFile(out / "reports" / "data.js");
        EXPECT_NE(data.find("\"source\":\"MariaDB\""), std::string::npos) << data.substr(0, 400);

        // The database becomes the schema of its tables, which the user makes.
        pg.query("DROP DATABASE IF EXISTS dn_target");
        pg.query("CREATE DATABASE dn_target");
        pg.query("CREATE SCHEMA " + Quoted(database), "dn_target");
        const ProcessResult import =
            RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
        EXPECT_EQ(import.exitCode, 0) << Describe(import);
        const std::string table = Quoted(database) + ".\"t 1\"";
        EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || coalesce(v, 'NULL'), '|' ORDER BY id) FROM " + table,
                           "dn_target"),
                  my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', COALESCE(v, 'NULL')) ORDER BY id SEPARATOR '|') FROM `t 1`",
                           database));
        EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM " + Quoted(database) + ".\"v 1\"",
                           "dn_target"),
                  "2,3,4");
        // The numbering goes on after the rows it brought.
        pg.query("INSERT INTO " + table + " (v) VALUES ('new')", "dn_target");
        EXPECT_EQ(pg.query("SELECT id FROM " + table + " WHERE v = 'new'", "dn_target"), "5");
    }
    my.query("DROP DATABASE " + BackQuoted(database));
    pg.query("DROP DATABASE IF EXISTS dn_target");
}
