// A range of rows (/SROW, /CNROWS) of a MariaDB table through the real
// Morvane. The rows come in blocks of 500, fetched ahead on a thread of the
// connection while the rows before them are written; the export stops at
// the range's end whichever block is being read then, and the next table
// of the run reads its own rows. Each range's data file must be the
// server's text of exactly the range's rows that the text rows can hold,
// and the conflict file the others (a comma in the value), escaped.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ShellStep.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::Step;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;
const char* kDatabase = "rr_source";

// Both tables hold 1,234 rows; every seventh value holds the delimiter.
const char* kSource = R"SQL(
CREATE TABLE `a ``1` (k INT PRIMARY KEY, v VARCHAR(20), d DATETIME(3) NOT NULL) CHARACTER SET utf8mb4;
INSERT INTO `a ``1` SELECT seq, IF(seq % 7 = 0, CONCAT('a,b', seq), CONCAT('v', seq)),
  TIMESTAMPADD(MICROSECOND, seq * 1001000, '2024-02-28 23:59:00') FROM seq_1_to_1234;
CREATE TABLE `b ``2` LIKE `a ``1`;
INSERT INTO `b ``2` SELECT k, CONCAT(v, 'x'), d FROM `a ``1`;
)SQL";

// The server's text rows of `table` from `first` to `last` holding the
// delimiter (`conflict`) or not, as the export writes them.
std::string Expected(MariaDbServer& my, const std::string& table, long first, long last, bool conflict)
{
    const std::string v = conflict ? "REPLACE(v, ',', '\\\\054')" : "v";
    const std::string text =
        my.query("SELECT CONCAT_WS(',', k, " + v + ", CAST(d AS CHAR)) FROM " + table + " WHERE k BETWEEN " +
                     std::to_string(first) + " AND " + std::to_string(last) + " AND (k % 7 = 0) = " +
                     (conflict ? "TRUE" : "FALSE") + " ORDER BY k",
                 kDatabase);
    return text.empty() || text.back() == '\n' ? text : text + "\n";
}

// The file below `out` whose name ends with `suffix` and holds `part`.
fs::path FileOf(const fs::path& out, const std::string& part, const std::string& suffix)
{
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (name.find(part) != std::string::npos && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            (suffix != ".txt" || name.find("_del") == std::string::npos))
            return entry.path();
    }
    return {};
}

} // namespace

TEST(MariaDbRowRanges, EveryRangeAcrossTheRowBlocksExportsItsRowsOnly)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS " + std::string(kDatabase) + "; CREATE DATABASE " + kDatabase +
             " CHARACTER SET utf8mb4");
    my.query(kSource, kDatabase);
    TempDir work;
    std::ofstream(work.path() / "odbcinst.ini");
    std::ofstream(work.path() / "odbc.ini") << "[rr_source]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                            << my.port() << "\nDatabase=" << kDatabase << "\nUser=root\n";
    struct Case {
        const char* what;
        long start;  // /SROW
        long count;  // /CNROWS; 0 for none
    };
    const Case cases[] = {
        {"every row", 1, 0},
        {"from the second block into the third", 600, 500},
        {"one block exactly", 1, 500},
        {"from the last block past the end", 1230, 100},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path out = work.path() / ("run" + std::to_string(++run));
        fs::create_directories(out);
        std::string command = "'" MORVANE_BIN_DIR "/Morvane' /D=rr_source /U=root '/T=" + std::string(kDatabase) +
                              ".*' /TARGET=PostgreSQL /TVER=15 /IMPS=Unix /DIR='" + out.string() +
                              "/' /SROW=" + std::to_string(c.start);
        if (c.count != 0)
            command += " /CNROWS=" + std::to_string(c.count);
        const Step step = RunIn(work.path(), work.path(), "", command);
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        ASSERT_EQ(0, step.exitCode) << step.output << "\n" << log;
        const long last = c.count == 0 ? 1234 : std::min<long>(1234, c.start + c.count - 1);
        for (const char* name : {"a", "b"}) {
            const std::string table = std::string("`") + name + " ``" + (name[0] == 'a' ? "1`" : "2`");
            const std::string file = std::string("_") + name + (name[0] == 'a' ? "_1" : "_2");
            const fs::path data = FileOf(out, file, ".txt");
            const fs::path conflict = FileOf(out, file, "_del.txt");
            ASSERT_FALSE(data.empty()) << name << "\n" << log;
            ASSERT_FALSE(conflict.empty()) << name << "\n" << log;
            EXPECT_EQ(Expected(my, table, c.start, last, false), readFile(data)) << name;
            EXPECT_EQ(Expected(my, table, c.start, last, true), readFile(conflict)) << name;
        }
    }
    my.query("DROP DATABASE " + std::string(kDatabase));
}
