// What a live MariaDB's catalogue holds beyond columns and keys, through
// the real Morvane and VQImLA into MariaDB and into PostgreSQL: a
// system-versioned table, a table of another engine with its ROW_FORMAT and
// STATS_PERSISTENT, ON UPDATE CURRENT_TIMESTAMP columns, INVISIBLE
// columns (one of its own character set), two indexes on one column,
// partitioned tables, views with CHECK OPTION, SQL SECURITY INVOKER and
// ALGORITHM, views that call a stored function of their own database (by
// its name, back-quoted and bare) and of another, views of values of their
// own collations, a view made under utf8mb3 whose strings stand behind
// their character sets, triggers ordered by FOLLOWS and PRECEDES, an event, and a
// procedure made under NO_BACKSLASH_ESCAPES.
//
// The system-versioned table was not read at all (its catalogue kind is
// not "BASE TABLE"), the INVISIBLE column's values were lost (SELECT *
// leaves it out), and MariaDB into MariaDB dropped ON UPDATE, INVISIBLE,
// the engine and its options, the second index, the views' properties and
// the triggers' order, each without a word; an INVISIBLE column of its own
// character set arrived visible, a view that calls a stored function was
// left out as a statement the grammar does not know, and a view's strings
// lost their character sets. Now, into MariaDB, SHOW CREATE
// of every table, view, trigger and procedure is the source's but for what
// the run names (the versioned table's history, the views' definer, the
// event); into PostgreSQL each property the target has
// acts there (the view refuses the row the source refuses, an update moves
// the timestamp, the view runs as its caller) and each other one is named
// for manual work, and the converter's exit code says so.
#include "support/Catalogues.h"
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::BackQuoted;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::Quoted;
using morvane::testing::TempDir;

namespace {

// The shapes of the server's own CREATE TABLE and CREATE VIEW references,
// under names that need quoting.
const char* kTables = R"SQL(
CREATE TABLE `v hist` (id INT PRIMARY KEY, note VARCHAR(20), UNIQUE KEY `note key` (note)) WITH SYSTEM VERSIONING;
INSERT INTO `v hist` VALUES (1, 'first'), (2, 'second'), (3, 'it''s third');
UPDATE `v hist` SET note = 'first, again' WHERE id = 1;
DELETE FROM `v hist` WHERE id = 2;
CREATE TABLE `audit``s` (id INT PRIMARY KEY, qty INT NOT NULL,
  `chan``ged` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  touched DATETIME(3) NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP(3),
  `hidden one` INT INVISIBLE DEFAULT 7,
  `hid``den two` VARCHAR(10) CHARACTER SET latin1 COLLATE latin1_bin DEFAULT 'l' INVISIBLE)
  ENGINE=Aria ROW_FORMAT=PAGE STATS_PERSISTENT=0;
INSERT INTO `audit``s` (id, qty, `chan``ged`, `hidden one`, `hid``den two`) VALUES
  (1, 10, '2001-02-03 04:05:06', 42, 'café'), (2, 20, '2001-02-03 04:05:06', DEFAULT, DEFAULT);
CREATE TABLE twice (id INT PRIMARY KEY, a INT, KEY a_one (a), KEY a_two (a))
  ENGINE=InnoDB ROW_FORMAT=COMPRESSED STATS_PERSISTENT=1 STATS_SAMPLE_PAGES=5;
INSERT INTO twice VALUES (1, 1), (2, 2);
CREATE TABLE parted (id INT NOT NULL, y INT NOT NULL, PRIMARY KEY (id, y))
  PARTITION BY RANGE (y) (PARTITION p0 VALUES LESS THAN (10), PARTITION p1 VALUES LESS THAN MAXVALUE);
INSERT INTO parted VALUES (1, 5), (2, 50);
CREATE TABLE hashed (id INT PRIMARY KEY, `it's` INT) PARTITION BY HASH (id) PARTITIONS 3;
INSERT INTO hashed VALUES (1, 1), (2, 2), (3, 3), (4, 4);
CREATE TABLE listed (id INT NOT NULL, c CHAR(2) NOT NULL)
  PARTITION BY LIST COLUMNS (c) (PARTITION `a'b` VALUES IN ('x', 'y'), PARTITION pz VALUES IN ('z'));
INSERT INTO listed VALUES (1, 'x'), (2, 'z'), (3, 'y');
CREATE TABLE ordered (id INT PRIMARY KEY, s VARCHAR(10) NOT NULL DEFAULT '') DEFAULT CHARSET=latin1;
CREATE ALGORITHM=MERGE SQL SECURITY INVOKER VIEW `kept view` AS
  SELECT id, note FROM `v hist` WHERE id > 0 WITH CASCADED CHECK OPTION;
CREATE VIEW `it's local` AS SELECT id, qty FROM `audit``s` WHERE qty < 100 WITH LOCAL CHECK OPTION;
CREATE ALGORITHM=TEMPTABLE VIEW `temp view` AS SELECT id FROM twice;
CREATE EVENT nightly ON SCHEDULE EVERY 1 DAY DO DELETE FROM ordered WHERE id < 0;
)SQL";

// SHOW CREATE TRIGGER leaves FOLLOWS and PRECEDES out: the server fires
// these as `c zero`, `b one`, `a two`, which their names do not tell.
const char* kPrograms = R"SQL(DELIMITER //
CREATE TRIGGER `b one` BEFORE INSERT ON ordered FOR EACH ROW SET NEW.s = CONCAT(NEW.s, 'b')//
CREATE TRIGGER `a two` BEFORE INSERT ON ordered FOR EACH ROW FOLLOWS `b one` SET NEW.s = CONCAT(NEW.s, 'a')//
CREATE TRIGGER `c zero` BEFORE INSERT ON ordered FOR EACH ROW PRECEDES `b one` SET NEW.s = CONCAT(NEW.s, 'c')//
DELIMITER ;
SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES';
DELIMITER //
CREATE PROCEDURE `ends in a backslash`() SELECT 'x\' AS v, '//' AS w//
DELIMITER ;
SET SESSION sql_mode = 'ANSI_QUOTES';
DELIMITER //
CREATE PROCEDURE "named with a backslash\"() SELECT 1 AS "v\", '//' AS w//
DELIMITER ;
SET SESSION sql_mode = DEFAULT;
DELIMITER //
CREATE FUNCTION `dou``ble it`(x INT) RETURNS INT DETERMINISTIC RETURN x * 2//
CREATE FUNCTION `cq_sou``rce`.`el``se`(x INT) RETURNS INT DETERMINISTIC RETURN x + 1//
DELIMITER ;
CREATE VIEW `calls it` AS SELECT id, `dou``ble it`(qty) AS twice, cq_source.`dou``ble it`(id) AS again FROM `audit``s`;
CREATE VIEW `calls another` AS SELECT id, `cq_sou``rce`.`el``se`(id) AS other FROM twice;
DELIMITER //
CREATE FUNCTION plain_one(x INT) RETURNS INT DETERMINISTIC RETURN x + 100//
DELIMITER ;
CREATE VIEW `calls bare` AS SELECT id, cq_source.plain_one(id) AS p FROM twice;
)SQL";

// Values of their own collations in a view's query: a column, a call and a
// bracket (the server writes each `t`.`c` collate name), binary ones and one
// of another comparison.
const char* kCollated = R"SQL(
CREATE VIEW `col``lated` AS SELECT id, note COLLATE utf8mb4_bin AS b, CONCAT(note, '!') COLLATE utf8mb4_bin AS c,
  (note) COLLATE utf8mb4_bin AS d FROM `v hist`;
CREATE VIEW `col``lated ci` AS SELECT id, note COLLATE utf8mb4_general_ci AS g FROM `v hist`;
)SQL";

// What the server writes behind a string's character set in a view's text
// (SHOW CREATE VIEW keeps the introducers that information_schema.VIEWS
// leaves out), each with its own meaning: a latin1 literal's bytes are
// latin1 characters, a binary one's are bytes.
const char* kIntroducers = R"SQL(SET NAMES utf8mb3;
CREATE VIEW `intro``duced` AS SELECT _utf8mb3'abc' AS a, _latin1'café' AS l, _binary'a\0b' AS b, _utf8mb4'é' AS u,
  _latin1'x' = 'x' AS same, 'y' COLLATE utf8mb3_bin AS c FROM twice WHERE id = 1;
)SQL";

const char* kTableNames[] = {"v hist", "audit`s", "twice", "parted", "hashed", "listed", "ordered"};
const char* kViewNames[] = {"kept view", "it's local", "temp view", "intro`duced", "col`lated", "col`lated ci"};
const char* kTriggerNames[] = {"c zero", "b one", "a two"};

// SHOW CREATE of a table or view of `database`, its DEFINER clause out (the
// account that made it on that server).
std::string Shown(const std::string& kind, const std::string& name, const std::string& database)
{
    std::string row = MariaDbServer::instance().query("SHOW CREATE " + kind + " " + BackQuoted(name), database);
    row = row.substr(row.find('\t') + 1);
    if (kind == "VIEW")
        row = row.substr(0, row.find('\t'));
    const std::size_t definer = row.find(" DEFINER=");
    if (definer != std::string::npos)
        row.erase(definer, row.find("` ", row.find("@`", definer)) + 1 - definer);
    return row;
}

std::string Rows(const std::string& database)
{
    return MariaDbServer::instance().query(
        "SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT_WS(':', id, note) ORDER BY id SEPARATOR '|') FROM `v hist`), '/',"
        " (SELECT GROUP_CONCAT(CONCAT_WS(':', id, qty, `hidden one`, HEX(`hid``den two`)) ORDER BY id SEPARATOR '|')"
        " FROM `audit``s`), '/',"
        " (SELECT GROUP_CONCAT(CONCAT_WS(':', id, y) ORDER BY id SEPARATOR '|') FROM parted))",
        database);
}

void ExpectNamed(const Migration& run, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        EXPECT_NE(run.log.find(line), std::string::npos) << line << "\n" << run.log;
}

} // namespace

TEST(MariaDbCatalogueProperties, EachPropertyArrivesOrIsNamedInBothTargets)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    // The other database's name, its back quote undoubled, is the source's.
    my.query("DROP DATABASE IF EXISTS `cq_sou``rce`; CREATE DATABASE `cq_sou``rce`;"
             " DROP DATABASE IF EXISTS cq_source; CREATE DATABASE cq_source CHARACTER SET utf8mb4;"
             " DROP DATABASE IF EXISTS cq_copy; CREATE DATABASE cq_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    const auto made = my.mysql(kTables, "cq_source");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto programs = my.mysql(kPrograms, "cq_source");
    ASSERT_EQ(programs.exitCode, 0) << programs.err;
    const auto introduced = my.mysql(kIntroducers, "cq_source");
    ASSERT_EQ(introduced.exitCode, 0) << introduced.err;
    const auto collated = my.mysql(kCollated, "cq_source");
    ASSERT_EQ(collated.exitCode, 0) << collated.err;
    // The server writes each value's collation after it, lower case.
    ASSERT_NE(Shown("VIEW", "col`lated", "cq_source").find("`note` collate utf8mb4_bin"), std::string::npos);
    ASSERT_NE(Shown("VIEW", "calls bare", "cq_source").find("`plain_one`("), std::string::npos);
    // The values each view gives on the source, compared with the copies'.
    const std::string kCalls = "SELECT GROUP_CONCAT(CONCAT_WS(':', id, twice, again) ORDER BY id SEPARATOR '|') FROM `calls it`";
    const std::string kIntroduced = "SELECT CONCAT_WS(':', a, HEX(l), HEX(b), HEX(u), same, c) FROM `intro``duced`";
    ASSERT_EQ(my.query(kCalls, "cq_source"), "1:20:2|2:40:4");
    const std::string kBare = "SELECT GROUP_CONCAT(CONCAT_WS(':', id, p) ORDER BY id SEPARATOR '|') FROM `calls bare`";
    ASSERT_EQ(my.query(kBare, "cq_source"), "1:101|2:102");
    // Each value with its collation, and what the collation compares.
    const std::string kCollatedRows =
        "SELECT GROUP_CONCAT(CONCAT_WS(':', id, b, c, d, COLLATION(b), COLLATION(c), COLLATION(d), b = 'FIRST, AGAIN')"
        " ORDER BY id SEPARATOR '|') FROM `col``lated`";
    ASSERT_EQ(my.query(kCollatedRows, "cq_source"),
              "1:first, again:first, again!:first, again:utf8mb4_bin:utf8mb4_bin:utf8mb4_bin:0|3:it's third:it's "
              "third!:it's third:utf8mb4_bin:utf8mb4_bin:utf8mb4_bin:0");
    ASSERT_EQ(my.query(kIntroduced, "cq_source"), "abc:636166C3A9:610062:C3A9:1:y");
    const std::string rows = Rows("cq_source");
    ASSERT_EQ(rows, "1:first, again|3:it's third/1:10:42:636166E9|2:20:7:6C/1:5|2:50");
    pg.query("DROP DATABASE IF EXISTS cq_pg WITH (FORCE)");
    pg.query("CREATE DATABASE cq_pg");
    pg.query("CREATE SCHEMA cq_source", "cq_pg");
    TempDir work;

    // What no target is given: the versioned table's history, the event,
    // and a view's definer.
    const std::vector<std::string> namedEverywhere = {
        "Error(conversion): table cq_source.v hist: its history (the rows FOR SYSTEM_TIME before now) is not carried",
        "nightly",
        "Warning(conversion): view cq_source.it's local: it runs with the rights of its DEFINER root@",
        "Warning(conversion): view cq_source.temp view: it runs with the rights of its DEFINER root@",
    };

    {
        SCOPED_TRACE("into MariaDB");
        const Migration run = morvane::testing::Migrate(
            work.path() / "my", morvane::testing::MariaDbSource("cq_source"),
            {"/U=root", "/T=cq_source.*", "/V=cq_source.*", "/SP=cq_source.*", "/FN=cq_source.*", "/TG=cq_source.*",
             "/TARGET=MariaDB",
             "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=cq_copy", "/TU=root"},
            "MariaDB");
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run);
        EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
        ExpectNamed(run, namedEverywhere);
        EXPECT_NE(run.log.find("Left for manual work: "), std::string::npos) << run.log;
        // None of what the family keeps is named.
        for (const char* kept : {"ON UPDATE", "INVISIBLE", "ENGINE=", "table option", "CHECK OPTION", "ALGORITHM",
                                 "SQL SECURITY", "WITH SYSTEM VERSIONING is not carried", "partitioning"})
            EXPECT_EQ(run.log.find(kept), std::string::npos) << kept << "\n" << run.log;
        for (const char* table : kTableNames)
            EXPECT_EQ(Shown("TABLE", table, "cq_copy"), Shown("TABLE", table, "cq_source")) << table;
        // Each row in the partition the source holds it in.
        EXPECT_EQ(my.query("SELECT CONCAT((SELECT COUNT(*) FROM parted PARTITION (p0)), (SELECT COUNT(*) FROM listed"
                           " PARTITION (`a'b`)), (SELECT COUNT(*) FROM hashed PARTITION (p1)))",
                           "cq_copy"),
                  "122");
        for (const char* view : kViewNames)
            EXPECT_EQ(Shown("VIEW", view, "cq_copy"), Shown("VIEW", view, "cq_source")) << view;
        // The view that calls the database's own function, by its name and
        // by the database's: the database is the run's place, so its name
        // goes; the view that calls another database's is named, not made.
        for (const char* view : {"calls it", "calls bare"}) {
            std::string calls = Shown("VIEW", view, "cq_source");
            for (std::size_t at = calls.find("`cq_source`."); at != std::string::npos; at = calls.find("`cq_source`."))
                calls.erase(at, std::string("`cq_source`.").size());
            EXPECT_EQ(Shown("VIEW", view, "cq_copy"), calls) << view;
        }
        EXPECT_EQ(my.query(kCalls, "cq_copy"), "1:20:2|2:40:4");
        EXPECT_EQ(my.query(kBare, "cq_copy"), my.query(kBare, "cq_source"));
        EXPECT_EQ(my.query(kCollatedRows, "cq_copy"), my.query(kCollatedRows, "cq_source"));
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM `col``lated ci` WHERE g = 'FIRST, AGAIN'", "cq_copy"), "1");
        EXPECT_EQ(my.query(kIntroduced, "cq_copy"), my.query(kIntroduced, "cq_source"));
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = 'cq_copy'"
                           " AND TABLE_NAME = 'calls another'"),
                  "0");
        // The check every carried text passes names it first, by the place.
        ExpectNamed(run, {"view cq_source.calls another: its text is not carried as the source server wrote it: it "
                          "names a place other than the run's (cq_sou`rce.el`se)"});
        for (const char* trigger : kTriggerNames)
            EXPECT_EQ(morvane::testing::MariaDbShownProgram(my, "cq_copy", "TRIGGER", trigger),
                      morvane::testing::MariaDbShownProgram(my, "cq_source", "TRIGGER", trigger))
                << trigger;
        EXPECT_EQ(morvane::testing::MariaDbShownProgram(my, "cq_copy", "PROCEDURE", "ends in a backslash"),
                  morvane::testing::MariaDbShownProgram(my, "cq_source", "PROCEDURE", "ends in a backslash"));
        EXPECT_EQ(my.query("CALL `ends in a backslash`()", "cq_copy"), "x\\\t//");
        EXPECT_EQ(morvane::testing::MariaDbShownProgram(my, "cq_copy", "PROCEDURE", "named with a backslash\\"),
                  morvane::testing::MariaDbShownProgram(my, "cq_source", "PROCEDURE", "named with a backslash\\"));
        EXPECT_EQ(my.query("CALL `named with a backslash\\`()", "cq_copy"), "1\t//");
        EXPECT_EQ(Rows("cq_copy"), rows);
        // What each carried property does on the copy.
        EXPECT_EQ(my.query("INSERT INTO ordered (id) VALUES (1); SELECT s FROM ordered", "cq_copy"), "cba");
        EXPECT_NE(my.mysql("INSERT INTO `kept view` VALUES (-1, 'refused')", "cq_copy").exitCode, 0);
        EXPECT_NE(my.mysql("INSERT INTO `it's local` (id, qty) VALUES (9, 500)", "cq_copy").exitCode, 0);
        EXPECT_EQ(my.query("UPDATE `audit``s` SET qty = 11 WHERE id = 1;"
                           " SELECT CONCAT(`chan``ged` > '2001-02-03 04:05:06', touched IS NOT NULL)"
                           " FROM `audit``s` WHERE id = 1",
                           "cq_copy"),
                  "11");
    }
    {
        SCOPED_TRACE("into PostgreSQL");
        const Migration run = morvane::testing::Migrate(
            work.path() / "pg", morvane::testing::MariaDbSource("cq_source"),
            {"/U=root", "/T=cq_source.*", "/V=cq_source.*", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=cq_pg", "/TU=" + pg.user()},
            "PostgreSQL");
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run);
        EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
        ExpectNamed(run, namedEverywhere);
        ExpectNamed(run, {
                             "table cq_source.v hist: WITH SYSTEM VERSIONING is not carried",
                             "column hidden one of table cq_source.audit`s is INVISIBLE",
                             "column hid`den two of table cq_source.audit`s is INVISIBLE",
                             "table cq_source.audit`s: ENGINE=Aria is not carried",
                             "table cq_source.audit`s: the table option row_format=PAGE is not carried",
                             "table cq_source.audit`s: the table option stats_persistent=0 is not carried",
                             "table cq_source.twice: the table option row_format=COMPRESSED is not carried",
                             "table cq_source.twice: the table option stats_sample_pages=5 is not carried",
                             "view cq_source.kept view: ALGORITHM=MERGE is not carried",
                             "view cq_source.temp view: ALGORITHM=TEMPTABLE is not carried",
                             "table cq_source.parted: its partitioning (PARTITION BY) is not carried",
                             "table cq_source.hashed: its partitioning (PARTITION BY) is not carried",
                             "table cq_source.listed: its partitioning (PARTITION BY) is not carried",
                             "it calls a stored function of the source (`dou``ble it`, `cq_source`.`dou``ble it`),"
                             " which is not carried into PostgreSQL",
                             "it calls a stored function of the source (`cq_sou``rce`.`el``se`), which is not carried"
                             " into PostgreSQL",
                             "it calls a stored function of the source (`cq_source`.`plain_one`), which is not carried"
                             " into PostgreSQL",
                             "a value of the collation utf8mb4_general_ci, which PostgreSQL has not",
                         });
        // The binary collations go: PostgreSQL's own comparison of text is
        // the binary one.
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(':', id, b, c, d, b = 'FIRST, AGAIN'), '|' ORDER BY id) FROM"
                           " cq_source." + Quoted("col`lated"),
                           "cq_pg"),
                  "1:first, again:first, again!:first, again:f|3:it's third:it's third!:it's third:f");
        EXPECT_EQ(pg.query("SELECT count(*) FROM pg_views WHERE schemaname = 'cq_source' AND viewname = 'col`lated ci'",
                           "cq_pg"),
                  "0");
        EXPECT_EQ(pg.query("SELECT count(*) FROM pg_views WHERE schemaname = 'cq_source' AND viewname LIKE 'calls%'",
                           "cq_pg"),
                  "0");
        // The strings behind their character sets read as the source reads
        // them: a latin1 literal's bytes are latin1 characters, a binary
        // one's are bytes.
        EXPECT_EQ(pg.query("SELECT concat_ws(':', a, upper(encode(convert_to(l, 'LATIN1'), 'hex')),"
                           " upper(encode(b, 'hex')), upper(encode(convert_to(u, 'UTF8'), 'hex')), same::int, c) FROM"
                           " cq_source." + Quoted("intro`duced"),
                           "cq_pg"),
                  "abc:636166C3A9:610062:C3A9:1:y");
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(':', id, note), '|' ORDER BY id) FROM cq_source." +
                               Quoted("v hist"),
                           "cq_pg"),
                  "1:first, again|3:it's third");
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(':', id, qty, \"hidden one\", " + Quoted("hid`den two") +
                               "), '|' ORDER BY id) FROM cq_source." + Quoted("audit`s"),
                           "cq_pg"),
                  "1:10:42:café|2:20:7:l");
        // Both indexes of one column arrive.
        EXPECT_EQ(pg.query("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes WHERE schemaname ="
                           " 'cq_source' AND tablename = 'twice' AND indexname LIKE 'a_%'",
                           "cq_pg"),
                  "a_one,a_two");
        // The views' CHECK OPTION and SQL SECURITY INVOKER act.
        EXPECT_NE(pg.psql("INSERT INTO cq_source." + Quoted("kept view") + " VALUES (-1, 'refused')", "cq_pg").exitCode,
                  0);
        EXPECT_NE(pg.psql("INSERT INTO cq_source." + Quoted("it's local") + " VALUES (9, 500)", "cq_pg").exitCode, 0);
        EXPECT_EQ(pg.query("SELECT string_agg(c.relname || '=' || coalesce(array_to_string(c.reloptions, ','), ''), '|'"
                           " ORDER BY c.relname) FROM pg_class c WHERE c.relkind = 'v' AND c.relnamespace ="
                           " 'cq_source'::regnamespace",
                           "cq_pg"),
                  "col`lated=|intro`duced=|it's local=check_option=local|kept view=check_option=cascaded,"
                  "security_invoker=true|temp view=");
        // ON UPDATE CURRENT_TIMESTAMP is the trigger it becomes.
        const auto updated = pg.psql("UPDATE cq_source." + Quoted("audit`s") + " SET qty = 11 WHERE id = 1", "cq_pg");
        EXPECT_EQ(updated.exitCode, 0) << updated.err;
        EXPECT_EQ(pg.query("SELECT concat(" + Quoted("chan`ged") + " > '2001-02-03 04:05:06', touched IS NOT NULL)"
                           " FROM cq_source." + Quoted("audit`s") + " WHERE id = 1",
                           "cq_pg"),
                  "tt");
    }
    // The source is read, never written.
    EXPECT_EQ(Rows("cq_source"), rows);
    my.query("DROP DATABASE cq_copy; DROP DATABASE cq_source; DROP DATABASE `cq_sou``rce`");
    pg.query("DROP DATABASE cq_pg WITH (FORCE)");
}
