// Keys into MariaDB through the real Morvane and VQImLA, as InnoDB loads
// fastest: each table's primary key stands before its rows are loaded (a
// key added after the data rebuilds the whole table), and each foreign key
// is added in place with the key checks off, once an anti-join of its rows
// found none that refers to no row. A key whose rows do not hold it (rows
// loaded into the source with its checks off) is refused by name, with the
// count of such rows, and the import says so; the rows arrive all the same.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;

const char* kSource = R"SQL(
CREATE TABLE `pa'rent` (id INT, k2 INT, note VARCHAR(20), PRIMARY KEY (id, k2));
INSERT INTO `pa'rent` VALUES (1, 1, 'one'), (2, 2, 'two');
CREATE TABLE kept (id INT PRIMARY KEY, a INT, b INT, CONSTRAINT kept_fk FOREIGN KEY (a, b) REFERENCES `pa'rent` (id, k2) ON DELETE CASCADE);
INSERT INTO kept VALUES (1, 1, 1), (2, 2, 2), (3, NULL, 5);
SET foreign_key_checks = 0;
CREATE TABLE `orph``ans` (id INT PRIMARY KEY, a INT, b INT, CONSTRAINT `orphans; fk` FOREIGN KEY (a, b) REFERENCES `pa'rent` (id, k2));
INSERT INTO `orph``ans` VALUES (1, 1, 1), (2, 7, 7), (3, 8, 8);
SET foreign_key_checks = 1;
)SQL";

const char* kRows =
    "SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT_WS('|', id, k2, note) ORDER BY id SEPARATOR ';') FROM `pa'rent`), '/',"
    " (SELECT GROUP_CONCAT(CONCAT_WS('|', id, IFNULL(a, 'N'), b) ORDER BY id SEPARATOR ';') FROM kept), '/',"
    " (SELECT GROUP_CONCAT(CONCAT_WS('|', id, a, b) ORDER BY id SEPARATOR ';') FROM `orph``ans`))";

} // namespace

TEST(MariaDbKeyOrder, KeysStandBeforeTheRowsAndAForeignKeyTheRowsDoNotHoldIsRefusedByName)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS ko_source; CREATE DATABASE ko_source CHARACTER SET utf8mb4;"
             " DROP DATABASE IF EXISTS ko_copy; CREATE DATABASE ko_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query(kSource, "ko_source");
    const std::string rows = my.query(kRows, "ko_source");
    ASSERT_EQ(rows, "1|1|one;2|2|two/1|1|1;2|2|2;3|N|5/1|1|1;2|7|7;3|8|8");

    TempDir work;
    const fs::path out = work.path() / "out";
    fs::create_directories(out);
    std::ofstream(work.path() / "odbcinst.ini");
    std::ofstream(work.path() / "morvane.ini");
    std::ofstream(work.path() / "odbc.ini") << "[src]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                            << my.port() << "\nDatabase=ko_source\n";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const ProcessResult convert =
            RunIn(work.path(), "Morvane",
                  {"/D=src", "/U=root", "/T=ko_source.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
                   "/TD=ko_copy", "/TU=root", "/IMPS=Unix", "/DIR=" + out.string() + "/"});
        ASSERT_EQ(convert.exitCode, 0) << Describe(convert) << readFile(out / "morvane.log");
        // The primary key comes with the table, before the rows.
        for (const char* tab : {"ko_source_kept_tab.sql"}) {
            ASSERT_TRUE(fs::exists(out / tab)) << tab;
            EXPECT_NE(readFile(out / tab).find("PRIMARY KEY"), std::string::npos) << readFile(out / tab);
        }
        const ProcessResult import =
            RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
        // The refused key fails the import, named with its count of rows.
        EXPECT_NE(import.exitCode, 0) << Describe(import);
        std::string logs;
        for (const auto& entry : fs::directory_iterator(out))
            if (entry.path().extension() == ".log")
                logs += readFile(entry.path());
        EXPECT_NE(logs.find("foreign key orphans; fk: 2 row(s) refer to no row; the key is not added"), std::string::npos)
            << logs;
        EXPECT_EQ(my.query(kRows, "ko_copy"), rows);
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(CONSTRAINT_NAME, ':', DELETE_RULE) ORDER BY CONSTRAINT_NAME) FROM"
                           " information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'ko_copy'"),
                  "kept_fk:CASCADE");
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLE_CONSTRAINTS"
                           " WHERE CONSTRAINT_SCHEMA = 'ko_copy' AND CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                  "kept,orph`ans,pa'rent");
        // The key added in place holds from now on.
        EXPECT_NE(my.mysql("INSERT INTO kept VALUES (9, 5, 5)", "ko_copy").exitCode, 0);
    }
    my.query("DROP DATABASE ko_copy; DROP DATABASE ko_source");
}
