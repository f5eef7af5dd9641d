// A PostgreSQL source into MariaDB through the real Morvane and VQImLA,
// with the parts of a table the MySQL family has no form for.
//
// One index the rules could not convert (a partial one) failed its whole
// table, rows and all; a domain's default did not reach the columns that
// take it; a foreign key that sets a NOT NULL column to NULL was written
// for MariaDB to refuse; and aggregates, rules and inheritance, when they
// were a run's only losses, left the exit code at 0. Now every table
// arrives with its rows: a plain partial index covers every row, a unique
// one and the refused key are left out by name, a domain's default is the
// column's, and the converter's exit code is not 0 exactly when something
// is left for manual work.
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
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;

const char* kSource = R"SQL(
CREATE SCHEMA lo;
CREATE DOMAIN lo.yr AS int NOT NULL DEFAULT 2000 CHECK (VALUE > 1900);
CREATE TABLE lo.parts (id int PRIMARY KEY, x int, y int, note text COLLATE "C", born lo.yr, died lo.yr DEFAULT 1999,
  tag uuid NOT NULL DEFAULT gen_random_uuid());
INSERT INTO lo.parts (id, x, y, note, born, died, tag) VALUES
  (1, 5, 1, 'it''s', 1950, 1990, '0e37df36-f698-11e6-8dd4-cb9ced3df976'),
  (2, -1, -1, 'b\c', 1960, 2000, 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'),
  (3, -1, -1, NULL, 1970, 2010, 'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A12');
CREATE INDEX parts_x ON lo.parts (x) WHERE x > 0;
CREATE UNIQUE INDEX parts_y ON lo.parts (y) WHERE y > 0;
CREATE TABLE lo.kids (id int PRIMARY KEY, keep int NOT NULL REFERENCES lo.parts (id) ON DELETE SET NULL,
  gone int REFERENCES lo.parts (id) ON DELETE CASCADE ON UPDATE RESTRICT, other int REFERENCES lo.parts (id) ON DELETE SET DEFAULT);
INSERT INTO lo.kids VALUES (1, 1, 2, 3), (2, 2, NULL, NULL);
CREATE AGGREGATE lo.total (int) (SFUNC = int4pl, STYPE = int);
CREATE TABLE lo.base (id int PRIMARY KEY);
CREATE TABLE lo.derived (extra text) INHERITS (lo.base);
INSERT INTO lo.derived VALUES (7, 'e');
CREATE RULE keep_base AS ON DELETE TO lo.base DO INSTEAD NOTHING;
)SQL";

const char* kPgRows =
    "SELECT concat((SELECT string_agg(concat_ws('|', id, x, y, coalesce(note, 'N'), born, died, tag), ';' ORDER BY id)"
    " FROM lo.parts), '/', (SELECT string_agg(concat_ws('|', id, keep, coalesce(gone::text, 'N'), coalesce(other::text,"
    " 'N')), ';' ORDER BY id) FROM lo.kids))";
const char* kMyRows =
    "SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT_WS('|', id, x, y, IFNULL(note, 'N'), born, died, LOWER(tag)) ORDER BY id"
    " SEPARATOR ';') FROM parts), '/', (SELECT GROUP_CONCAT(CONCAT_WS('|', id, keep, IFNULL(gone, 'N'), IFNULL(other,"
    " 'N')) ORDER BY id SEPARATOR ';') FROM kids))";

struct Leg {
    ProcessResult convert;
    ProcessResult import;
    std::string log;
};

Leg Migrate(const fs::path& folder, const std::string& tables)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    fs::remove_all(folder);
    fs::create_directories(folder / "out");
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "morvane.ini");
    std::ofstream(folder / "odbc.ini") << "[src]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort=" << pg.port()
                                       << "\nDatabase=lo_source\nUsername=" << pg.user() << "\n";
    Leg leg;
    leg.convert = RunIn(folder, "Morvane",
                        {"/D=src", "/U=" + pg.user(), "/T=" + tables, "/TARGET=MariaDB",
                         "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=lo_copy", "/TU=root", "/IMPS=Unix",
                         "/DIR=" + (folder / "out").string() + "/"});
    leg.log = readFile(folder / "out" / "morvane.log");
    leg.import = RunIn(folder / "out", "VQImLA",
                       {"/BAT=" + (folder / "out" / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
    return leg;
}

} // namespace

TEST(PgPartsLeftOut, EveryTableArrivesAndWhatIsLeftIsNamedAndCounted)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS lo_source WITH (FORCE)");
    pg.query("CREATE DATABASE lo_source");
    pg.query(kSource, "lo_source");
    std::string rows = pg.query(kPgRows, "lo_source");
    ASSERT_NE(rows.find("2|-1|-1|b\\c|1960|2000|a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"), std::string::npos) << rows;
    my.query("DROP DATABASE IF EXISTS lo_copy; CREATE DATABASE lo_copy CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");

    TempDir work;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const Leg leg = Migrate(work.path() / "all", "lo.*");
        // Something is left for manual work: the exit code says so, and the
        // log names each part with its table and the kinds with counts.
        EXPECT_NE(leg.convert.exitCode, 0) << Describe(leg.convert);
        for (const char* named :
             {"Warning(conversion): index parts_x of table lo.parts is partial (WHERE (x > 0))",
              "index parts_y of table lo.parts is left out: it is a partial unique index (WHERE (y > 0))",
              "foreign key kids_keep_fkey of table lo.kids sets column keep to NULL on delete, but the column is NOT NULL, "
              "which the MySQL family refuses: the key is left out",
              "Tables: 4, converted 4, failed 0",
              "Left for manual work: 1 aggregate, 1 foreign key, 1 index, 1 rule, 1 table inheritance"})
            EXPECT_NE(leg.log.find(named), std::string::npos) << named << "\n" << leg.log;
        EXPECT_EQ(leg.import.exitCode, 0) << Describe(leg.import);
        EXPECT_EQ(my.query(kMyRows, "lo_copy"), rows);
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id) FROM derived", "lo_copy"), "7");

        // What arrived: the plain index over every row, the domain's default
        // and check on the column, the column's own default before it, the
        // uuid default, the other keys with their actions.
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(DISTINCT INDEX_NAME ORDER BY INDEX_NAME) FROM information_schema.STATISTICS"
                           " WHERE TABLE_SCHEMA = 'lo_copy' AND TABLE_NAME = 'parts'"),
                  "parts_x,PRIMARY");
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, '=', COLUMN_DEFAULT, ':', IS_NULLABLE) ORDER BY"
                           " ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'lo_copy' AND"
                           " TABLE_NAME = 'parts' AND COLUMN_NAME IN ('born', 'died', 'tag')"),
                  "born=2000:NO,died=1999:NO,tag=uuid():NO");
        // InnoDB refuses a SET DEFAULT action's delete instead: said on the
        // table. (A key added in place, with the checks off, shows RESTRICT
        // as NO ACTION, which InnoDB checks the same way, at once.)
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(CONSTRAINT_NAME, ':', DELETE_RULE, ':', UPDATE_RULE) ORDER BY"
                           " CONSTRAINT_NAME) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA ="
                           " 'lo_copy'"),
                  "kids_gone_fkey:CASCADE:NO ACTION,kids_other_fkey:NO ACTION:NO ACTION");
        // Deleting a referenced row: the cascade removes its kid, the other
        // key refuses the delete.
        EXPECT_NE(my.mysql("DELETE FROM parts WHERE id = 3", "lo_copy").exitCode, 0);
        EXPECT_NE(leg.log.find("foreign key kids_other_fkey of table lo.kids sets its columns to their defaults on "
                               "delete, which the MySQL family does not do"),
                  std::string::npos)
            << leg.log;
        // A new row takes the defaults the source gives it, and the check.
        my.query("INSERT INTO parts (id, x, y) VALUES (100 + " + std::to_string(run) + ", 0, 0)", "lo_copy");
        EXPECT_EQ(my.query("SELECT CONCAT(born, '|', died, '|', LENGTH(tag)) FROM parts WHERE id = 10" +
                               std::to_string(run),
                           "lo_copy"),
                  "2000|1999|36");
        EXPECT_NE(my.mysql("INSERT INTO parts (id, born) VALUES (200, 1800)", "lo_copy").exitCode, 0);
    }

    // Tables whose parts all arrive: the run is a success, whatever the
    // schema holds beside them for other tables (the rule and inheritance
    // of lo.base and lo.derived); the aggregates and types of a schema it
    // reads would still count.
    pg.query("CREATE SCHEMA lc; CREATE TABLE lc.plain (id int PRIMARY KEY, v varchar(10));"
             " INSERT INTO lc.plain VALUES (1, 'v'); CREATE TABLE lc.base (id int); CREATE TABLE lc.kid () INHERITS"
             " (lc.base); CREATE RULE r AS ON INSERT TO lc.base DO ALSO NOTHING;",
             "lo_source");
    const Leg clean = Migrate(work.path() / "plain", "lc.plain");
    EXPECT_EQ(clean.convert.exitCode, 0) << Describe(clean.convert) << clean.log;
    EXPECT_EQ(clean.log.find("Left for manual work"), std::string::npos) << clean.log;
    EXPECT_EQ(clean.import.exitCode, 0) << Describe(clean.import);
    EXPECT_EQ(my.query("SELECT CONCAT(id, v) FROM plain", "lo_copy"), "1v");

    my.query("DROP DATABASE lo_copy");
    pg.query("DROP DATABASE lo_source WITH (FORCE)");
}
