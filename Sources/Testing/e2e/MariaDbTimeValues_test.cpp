// DATETIME, TIMESTAMP and TIME values of a MariaDB source through the real
// Morvane and VQImLA into PostgreSQL. The export reads DATETIMEs from the
// driver's timestamp structures and writes their text itself: every data
// file line must be the server's own text of the row (fractions of 0 to 6
// digits, NULLs, the ends of the range), and every loaded value the
// source's. A TIME of 100 hours or more, or a negative one, once failed
// the whole table (its text did not fit the buffer of its display size);
// it now meets the rule for values PostgreSQL's TIME cannot hold: the row
// is kept in the rejected file and the others load.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ShellStep.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::Step;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;
const char* kDatabase = "tv_source";

const char* kSource = R"SQL(
CREATE TABLE `st ``q,t` (k INT PRIMARY KEY, d0 DATETIME NULL, d1 DATETIME(1) NOT NULL, d3 DATETIME(3) NULL,
  d6 DATETIME(6) NOT NULL, t2 TIMESTAMP(2) NULL, n BIGINT);
INSERT INTO `st ``q,t` VALUES
  (1, '2020-01-02 03:04:05', '2020-01-02 03:04:05.1', '2020-01-02 03:04:05.123', '2020-01-02 03:04:05.123456',
      '2020-01-02 03:04:05.12', 9223372036854775807),
  (2, NULL, '1000-01-01 00:00:00.0', NULL, '1000-01-01 00:00:00.000001', NULL, NULL),
  (3, '9999-12-31 23:59:59', '9999-12-31 23:59:59.9', '9999-12-31 23:59:59.999', '9999-12-31 23:59:59.999999',
      '2038-01-19 03:14:07.99', 0),
  (4, '0001-01-01 00:00:00', '2000-02-29 12:00:00.0', '2000-02-29 12:00:00.000', '2000-02-29 12:00:00.000000',
      '1970-01-02 00:00:00.00', 1),
  (5, '1999-12-31 23:59:59', '1999-12-31 23:59:59.5', '1999-12-31 23:59:59.050', '1999-12-31 23:59:59.000500',
      '1999-12-31 23:59:59.01', 42);
CREATE TABLE times (k INT PRIMARY KEY, t TIME, t6 TIME(6));
INSERT INTO times VALUES (1, '10:00:00', '23:59:59.999999'), (2, '838:59:59', '00:00:00'),
  (3, '-00:00:01', '12:00:00'), (4, '23:00:00', '-838:59:59.000000'), (5, NULL, NULL),
  (6, '100:00:00', '100:00:00.5');
)SQL";

// The one file below `out` whose name holds `part` and ends with `suffix`.
fs::path FileOf(const fs::path& out, const std::string& part, const std::string& suffix)
{
    fs::path found;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            (suffix != ".txt" || (name.find("_rejected") == std::string::npos && name.find("_del") == std::string::npos)))
            found = entry.path();
    }
    return found;
}

} // namespace

TEST(MariaDbTimeValues, DatetimesArriveAsTheirTextAndLongTimesAreRejectedRowByRow)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    my.query("DROP DATABASE IF EXISTS " + std::string(kDatabase) + "; CREATE DATABASE " + kDatabase +
             " CHARACTER SET utf8mb4");
    my.query(kSource, kDatabase);
    pg.query("DROP DATABASE IF EXISTS tv_back");
    pg.query("CREATE DATABASE tv_back");
    pg.query("CREATE SCHEMA " + Quoted(kDatabase), "tv_back");

    TempDir work;
    std::ofstream(work.path() / "odbcinst.ini");
    std::ofstream(work.path() / "odbc.ini") << "[tv_source]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                            << my.port() << "\nDatabase=" << kDatabase << "\nUser=root\n";
    // Each table in a run of its own: the rejected TIMEs make their
    // table's import report the rows it did not load.
    const auto convert = [&](const std::string& tables, const fs::path& out, std::string& log) {
        fs::create_directories(out);
        const Step step = RunIn(work.path(), work.path(), "", "'" MORVANE_BIN_DIR "/Morvane' /D=tv_source /U=root '/T=" + tables +
                                                 "' /TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1:" +
                                                 std::to_string(pg.port()) + " /TD=tv_back /TU=postgres /IMPS=Unix /DIR='" +
                                                 out.string() + "/'");
        log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        return step;
    };
    const fs::path out = work.path() / "stamps", timesOut = work.path() / "times";
    std::string log, timesLog;
    const Step stampsRun = convert(std::string(kDatabase) + ".st*", out, log);
    ASSERT_EQ(0, stampsRun.exitCode) << stampsRun.output << "\n" << log;
    const Step timesRun = convert(std::string(kDatabase) + ".time*", timesOut, timesLog);
    ASSERT_EQ(0, timesRun.exitCode) << timesRun.output << "\n" << timesLog;
    EXPECT_EQ(std::string::npos, timesLog.find("truncated")) << timesLog;

    // Every line of the stamps' data file is the server's text of its row.
    const fs::path stamps = FileOf(out, "st", ".txt");
    ASSERT_FALSE(stamps.empty()) << log;
    const std::string expected = my.query(
        "SELECT CONCAT_WS(',', k, IFNULL(CAST(d0 AS CHAR), '\\\\N'), CAST(d1 AS CHAR), IFNULL(CAST(d3 AS CHAR), '\\\\N'),"
        " CAST(d6 AS CHAR), IFNULL(CAST(t2 AS CHAR), '\\\\N'), IFNULL(CAST(n AS CHAR), '\\\\N')) FROM `st ``q,t` ORDER BY k",
        kDatabase);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected + (expected.back() == '\n' ? "" : "\n"), readFile(stamps));

    // The TIMEs PostgreSQL can hold are in the data file; the others, with
    // their rows, in the rejected file, each named in the log.
    const fs::path times = FileOf(timesOut, "times", ".txt");
    ASSERT_FALSE(times.empty()) << timesLog;
    EXPECT_EQ("1,10:00:00,23:59:59.999999\n5,\\N,\\N\n", readFile(times));
    const fs::path rejected = FileOf(timesOut, "times", "_rejected.txt");
    ASSERT_FALSE(rejected.empty()) << timesLog;
    const std::string kept = readFile(rejected);
    for (const char* value : {"838:59:59", "-00:00:01", "-838:59:59.000000", "100:00:00.5"})
        EXPECT_NE(std::string::npos, kept.find(value)) << value << " in\n" << kept;
    for (const char* row : {"row 2:", "row 3:", "row 4:", "row 6:"})
        EXPECT_NE(std::string::npos, timesLog.find(row)) << row << " in\n" << timesLog;

    const Step import =
        RunIn(out, work.path(), "", "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=PostgreSQL /RPT");
    ASSERT_EQ(0, import.exitCode) << import.output;
    const std::string source = my.query(
        "SELECT MD5(GROUP_CONCAT(CONCAT_WS('|', k, IFNULL(DATE_FORMAT(d0, '%Y-%m-%d %H:%i:%s.%f'), 'N'),"
        " DATE_FORMAT(d1, '%Y-%m-%d %H:%i:%s.%f'), IFNULL(DATE_FORMAT(d3, '%Y-%m-%d %H:%i:%s.%f'), 'N'),"
        " DATE_FORMAT(d6, '%Y-%m-%d %H:%i:%s.%f'), IFNULL(DATE_FORMAT(t2, '%Y-%m-%d %H:%i:%s.%f'), 'N'),"
        " IFNULL(n, 'N')) ORDER BY k SEPARATOR ';')) FROM `st ``q,t`",
        kDatabase);
    const std::string format = "'YYYY-MM-DD HH24:MI:SS.US'";
    const std::string loaded = pg.query(
        "SELECT md5(string_agg(concat_ws('|', k, coalesce(to_char(d0, " + format + "), 'N'), to_char(d1, " + format +
            "), coalesce(to_char(d3, " + format + "), 'N'), to_char(d6, " + format + "), coalesce(to_char(t2, " +
            format + "), 'N'), coalesce(n::text, 'N')), ';' ORDER BY k)) FROM " + Quoted(kDatabase) + "." +
            Quoted("st `q,t"),
        "tv_back");
    EXPECT_EQ(source, loaded);
    my.query("DROP DATABASE " + std::string(kDatabase));
    pg.query("DROP DATABASE tv_back");
}
