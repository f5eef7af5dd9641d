// A live source migrated into its own family by the programs a user runs
// (bin/Morvane over the ODBC driver, bin/VQImLA with the real clients) and
// into the other family, its target's catalogue compared with the source's:
// MariaDB by SHOW CREATE TABLE of each table, PostgreSQL by pg_dump
// --schema-only of both sides. Into its own family each table arrives as
// the source holds it (SET members, a column's own character set and
// collation, keys of tables whose names differ only in case, texts with
// characters beyond three-byte UTF-8). A second run into the same target
// replaces the views it wrote.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::MariaDbSource;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::PgSource;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

const char* kMariaDbSource = R"SQL(
CREATE TABLE members (id INT PRIMARY KEY, s SET('a','b','c d','it''s') NOT NULL DEFAULT 'a', tags SET('x','y'),
  e ENUM('low','high') DEFAULT 'low', l1 VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_bin,
  cs VARCHAR(20) COLLATE utf8mb4_bin, note VARCHAR(20) COMMENT 'a note',
  CONSTRAINT noted CHECK (note <> '😀'), CONSTRAINT smile CHECK (cs <> 'ß🙂' OR id > 0));
INSERT INTO members VALUES (1, 'a,c d', 'y', 'high', 'é', 'Aa', 'n'), (2, 'it''s', NULL, NULL, NULL, NULL, NULL);
CREATE TABLE ab (id INT PRIMARY KEY, u INT UNIQUE);
CREATE TABLE AB (id INT PRIMARY KEY, u INT UNIQUE);
CREATE TABLE x (id INT, v INT, PRIMARY KEY (id, v));
CREATE TABLE X (k INT PRIMARY KEY, ref INT, CONSTRAINT X_ref UNIQUE (ref));
INSERT INTO ab VALUES (1, 10); INSERT INTO AB VALUES (2, 20); INSERT INTO x VALUES (1, 1); INSERT INTO X VALUES (3, 3);
CREATE VIEW totals AS SELECT COUNT(*) AS n FROM members;
CREATE VIEW smiles AS SELECT 'ß😀' AS s, CONCAT(id, '😀') AS t FROM members WHERE note <> '😀?';
)SQL";

const char* kMariaDbTables[] = {"members", "ab", "AB", "x", "X"};

// SHOW CREATE TABLE's text of `table` in `database`, without the counter
// of AUTO_INCREMENT, which follows the rows.
std::string ShowCreateTable(const std::string& database, const std::string& table)
{
    std::string text = MariaDbServer::instance().query("SHOW CREATE TABLE `" + table + "`", database);
    const std::string counter = " AUTO_INCREMENT=";
    for (std::size_t at = text.find(counter); at != std::string::npos; at = text.find(counter, at)) {
        std::size_t end = at + counter.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        text.erase(at, end - at);
    }
    return text;
}

// Every row of a table of `database` as text, in key order.
std::string MariaDbRows(const std::string& database, const std::string& table)
{
    return MariaDbServer::instance().query("SELECT * FROM `" + table + "` ORDER BY 1", database);
}

// The body of a view as SHOW CREATE VIEW writes it (after its name's AS).
std::string ViewBody(const std::string& database, const std::string& view)
{
    const std::string text = MariaDbServer::instance().query("SHOW CREATE VIEW `" + view + "`", database);
    const std::size_t at = text.find("` AS ");
    return at == std::string::npos ? text : text.substr(at + 5, text.find('\t', at) - at - 5);
}

std::vector<std::string> IntoMariaDb(const std::string& source, const std::string& target)
{
    return {"/U=root", "/T=" + source + ".*", "/V=" + source + ".*", "/TARGET=MariaDB", "/TH=127.0.0.1:" +
            std::to_string(MariaDbServer::instance().port()), "/TD=" + target, "/TU=root"};
}

} // namespace

// MariaDB into MariaDB, twice into the same database: every table's SHOW
// CREATE TABLE is the source's (SET members and defaults, ENUM, a column's
// own character set and collation, checks whose text holds characters
// beyond three-byte UTF-8, the keys of `ab` and `AB`,
// `x` and `X` each of its own columns) and every row arrives; every view's text is the
// source's, characters beyond three-byte UTF-8 among it; the second run
// replaces the views it wrote the first time.
TEST(SameFamilySchemas, MariaDbIntoMariaDbKeepsEveryTableAsTheSourceHoldsIt)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS sf_src; DROP DATABASE IF EXISTS sf_copy;"
             " CREATE DATABASE sf_src CHARACTER SET utf8mb4; CREATE DATABASE sf_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1");
    my.query(kMariaDbSource, "sf_src");
    TempDir work;
    for (const char* leg : {"first", "again"}) {
        SCOPED_TRACE(leg);
        const Migration run = morvane::testing::Migrate(work / leg, MariaDbSource("sf_src"),
                                                        IntoMariaDb("sf_src", "sf_copy"), "MariaDB");
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        for (const char* table : kMariaDbTables) {
            EXPECT_EQ(ShowCreateTable("sf_copy", table), ShowCreateTable("sf_src", table)) << table;
            EXPECT_EQ(MariaDbRows("sf_copy", table), MariaDbRows("sf_src", table)) << table;
        }
        // A character beyond three-byte UTF-8 in a view's text, which the
        // catalogue's VIEW_DEFINITION gives as '????', arrives.
        for (const char* view : {"totals", "smiles"})
            EXPECT_EQ(ViewBody("sf_copy", view), ViewBody("sf_src", view)) << view;
        EXPECT_EQ(my.query("SELECT CONCAT(s, t) FROM smiles ORDER BY t", "sf_copy"), "ß😀1😀");
    }
    my.query("DROP DATABASE sf_src; DROP DATABASE sf_copy");
}

