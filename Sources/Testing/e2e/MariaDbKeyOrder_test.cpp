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

#include <algorithm>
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

// The run's folder in `work`: an output folder, and the MariaDB data
// source "src" of `database`; gives the output folder.
fs::path RunFolder(const fs::path& work, const std::string& database)
{
    const fs::path out = work / "out";
    fs::create_directories(out);
    std::ofstream(work / "odbcinst.ini");
    std::ofstream(work / "morvane.ini");
    std::ofstream(work / "odbc.ini") << "[src]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                     << MariaDbServer::instance().port() << "\nDatabase=" << database << "\n";
    return out;
}

// The converter from `source` into `copy` of the same server, writing
// into `out`.
ProcessResult Convert(const fs::path& work, const fs::path& out, const std::string& source, const std::string& copy)
{
    return RunIn(work, "Morvane",
                 {"/D=src", "/U=root", "/T=" + source + ".*", "/TARGET=MariaDB",
                  "/TH=127.0.0.1:" + std::to_string(MariaDbServer::instance().port()), "/TD=" + copy, "/TU=root",
                  "/IMPS=Unix", "/DIR=" + out.string() + "/"});
}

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
    const fs::path out = RunFolder(work.path(), "ko_source");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const ProcessResult convert = Convert(work.path(), out, "ko_source", "ko_copy");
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

// A table's checks run in parts on the client slots the other tables'
// steps leave free: one part each, all of them together counted once. With
// rows that refer to no row at both ends of the key's range, the parts
// fail, and the whole check that follows refuses the key with the count of
// every such row (the table's other key, which its rows hold, is added);
// once the source's rows hold the key, the parts pass and
// the key is added in place, and it holds from then on.
TEST(MariaDbKeyOrder, TheChecksRunInPartsAndTheirRefusalCountsEveryRow)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS kp_source; CREATE DATABASE kp_source CHARACTER SET utf8mb4;"
             " DROP DATABASE IF EXISTS kp_copy; CREATE DATABASE kp_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query("CREATE TABLE `pa'rent` (id BIGINT PRIMARY KEY, code VARCHAR(10) NOT NULL UNIQUE);"
             " INSERT INTO `pa'rent` SELECT seq, CONCAT('c', seq) FROM seq_1_to_3000;"
             " SET foreign_key_checks = 0;"
             " CREATE TABLE `ch;i``ld` (id INT PRIMARY KEY, `r``ef` BIGINT, code VARCHAR(10),"
             " CONSTRAINT `to; id` FOREIGN KEY (`r``ef`) REFERENCES `pa'rent` (id),"
             " CONSTRAINT to_code FOREIGN KEY (code) REFERENCES `pa'rent` (code));"
             " INSERT INTO `ch;i``ld` SELECT seq, seq % 3000 + 1, CONCAT('c', seq % 3000 + 1) FROM seq_1_to_9000;"
             " INSERT INTO `ch;i``ld` VALUES (9001, -4, 'c1'), (9002, 3001, 'c2'), (9003, NULL, NULL);",
             "kp_source");

    TempDir work;
    const fs::path out = RunFolder(work.path(), "kp_source");
    auto keys = [&] {
        return my.query("SELECT GROUP_CONCAT(CONSTRAINT_NAME ORDER BY CONSTRAINT_NAME) FROM"
                        " information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'kp_copy'");
    };
    const std::string childRows = "SELECT COUNT(*), SUM(CRC32(CONCAT_WS('|', id, IFNULL(`r``ef`, 'N'),"
                                  " IFNULL(code, 'N')))) FROM `ch;i``ld`";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const ProcessResult convert = Convert(work.path(), out, "kp_source", "kp_copy");
        ASSERT_EQ(convert.exitCode, 0) << Describe(convert) << readFile(out / "morvane.log");
        const std::string general = readFile(out / "morvane_all.sh");
        const std::size_t jobsAt = general.find("\nmorvane_jobs=");
        ASSERT_NE(jobsAt, std::string::npos) << general;
        const int jobs = std::stoi(general.substr(jobsAt + 14));
        const ProcessResult import =
            RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
        const std::string shown = import.out + readFile(out / "morvane_imp.log");
        // The only table with foreign keys checks them alone, in as many
        // parts as there are slots.
        if (jobs > 1) {
            EXPECT_NE(shown.find("Checking the rows of the foreign keys in " + std::to_string(std::min(jobs, 4)) +
                                 " parts at once"),
                      std::string::npos)
                << shown;
        }
        std::string logs;
        for (const auto& entry : fs::directory_iterator(out))
            if (entry.path().extension() == ".log")
                logs += readFile(entry.path());
        EXPECT_EQ(my.query(childRows, "kp_copy"), my.query(childRows, "kp_source"));
        if (run == 1) {
            EXPECT_NE(import.exitCode, 0) << Describe(import);
            EXPECT_NE(logs.find("foreign key to; id: 2 row(s) refer to no row; the key is not added"),
                      std::string::npos)
                << logs;
            // What a part found stays out of the logs: the whole check speaks.
            EXPECT_EQ(logs.find("rows refer to no row"), std::string::npos) << logs;
            EXPECT_EQ(keys(), "to_code");
            my.query("DELETE FROM `ch;i``ld` WHERE id IN (9001, 9002)", "kp_source");
        } else {
            EXPECT_EQ(import.exitCode, 0) << Describe(import) << logs;
            if (jobs > 1) {
                EXPECT_NE(shown.find("Every part passed: adding the foreign keys"), std::string::npos) << shown;
            }
            EXPECT_EQ(keys(), "to; id,to_code");
            EXPECT_NE(my.mysql("INSERT INTO `ch;i``ld` VALUES (9100, 3001, 'c1')", "kp_copy").exitCode, 0);
            EXPECT_NE(my.mysql("INSERT INTO `ch;i``ld` VALUES (9101, 1, 'zz')", "kp_copy").exitCode, 0);
        }
    }
    my.query("DROP DATABASE kp_copy; DROP DATABASE kp_source");
}
