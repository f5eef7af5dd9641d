// A live source migrated into its own family by the programs a user runs
// (bin/Morvane over the ODBC driver, bin/VQImLA with the real clients) and
// into the other family, its target's catalogue compared with the source's:
// MariaDB by SHOW CREATE TABLE of each table, PostgreSQL by pg_dump
// --schema-only of both sides. Into its own family each table arrives as
// the source holds it (SET members, a column's own character set and
// collation, keys of tables whose names differ only in case, deferrable
// keys, the columns an ON DELETE SET NULL sets); into the other family each
// such property is carried or named with a non-zero exit (checks of BETWEEN
// are read, and of REGEXP named into PostgreSQL). Into its own family
// every procedure, function and trigger is made with the source server's
// text. A second run into the same target replaces the views and routines
// it wrote.
#include "support/Catalogues.h"
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/Victims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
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
using morvane::testing::PgTool;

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
CREATE TABLE refs (id INT PRIMARY KEY, plain INT, nulled INT, FOREIGN KEY (plain) REFERENCES ab (id),
  CONSTRAINT refs_nulled FOREIGN KEY (nulled) REFERENCES ab (id) ON DELETE SET NULL ON UPDATE NO ACTION);
INSERT INTO refs VALUES (1, 1, 1), (2, NULL, NULL);
CREATE VIEW totals AS SELECT COUNT(*) AS n FROM members;
CREATE VIEW smiles AS SELECT 'ß😀' AS s, CONCAT(id, '😀') AS t FROM members WHERE note <> '😀?';
CREATE TABLE ranges (id INT PRIMARY KEY, v INT, w INT, d DATE,
  CONSTRAINT dated CHECK (d BETWEEN '2020-01-01' AND '2030-12-31' OR d IS NULL),
  CONSTRAINT inside CHECK (v BETWEEN 1 AND 10), CONSTRAINT outside CHECK (w NOT BETWEEN -5 AND (v * 2) AND id > 0));
INSERT INTO ranges VALUES (1, 1, 30, '2021-02-03'), (2, 10, -6, NULL);
CREATE TABLE levels (id INT PRIMARY KEY, q INT CHECK (q > 0), j JSON, r VARCHAR(5) COMMENT 'r' CHECK (r <> '😀'),
  m INT, CONSTRAINT filled CHECK (m IS NOT NULL));
INSERT INTO levels VALUES (1, 2, '{"a": 1}', 'x', 1), (2, NULL, NULL, NULL, 2);
CREATE TABLE smileys (id INT PRIMARY KEY, e ENUM('x','😀','aß🙂b','?') DEFAULT '😀', s SET('p','🙂','?') DEFAULT 'p,🙂',
  v VARCHAR(10) DEFAULT 'd😀?', q ENUM('?','a') DEFAULT '?');
INSERT INTO smileys (id) VALUES (1);
INSERT INTO smileys VALUES (2, 'aß🙂b', '🙂', 'x', 'a'), (3, '?', 'p,?', NULL, '?');
)SQL";

// Each member of the ENUM and SET columns of `smileys` by its number, and
// each column's default, as the server holds them (no catalogue form gives
// a character beyond three-byte UTF-8 of these): rows inserted by number
// and by default, read back in hexadecimal, and rolled back.
const char* kSmileyBytes =
    "START TRANSACTION; INSERT INTO smileys (id, e, s, q) VALUES (100, 1, 1, 1), (101, 2, 2, 2), (102, 3, 4, 1),"
    " (103, 4, 3, 2); INSERT INTO smileys (id) VALUES (104);"
    " SELECT id, HEX(e), HEX(s), HEX(v), HEX(q) FROM smileys WHERE id >= 100 ORDER BY id;"
    " SELECT HEX(DEFAULT(t.e)), HEX(DEFAULT(t.s)), HEX(DEFAULT(t.v)), HEX(DEFAULT(t.q))"
    " FROM (SELECT 1) d LEFT JOIN smileys t ON 0; ROLLBACK";

// Checks by regular expression, which MariaDB matches by PCRE under the
// collation of their text: three whose patterns PostgreSQL's ~ reads alike
// once "." and "$" are written as PCRE reads them (no letters, brackets,
// ranges of digits, groups, quantifiers, NOT), and one of letters, whose
// case the collation decides.
const char* kMariaDbPatterns = R"SQL(
CREATE TABLE patterns (id INT PRIMARY KEY, code VARCHAR(10), tag VARCHAR(10) COLLATE utf8mb4_bin,
  dotted VARCHAR(10), phone VARCHAR(20),
  CONSTRAINT dialled CHECK (phone NOT REGEXP '[^-0-9 +()]' AND phone REGEXP '^[+]?[0-9]'),
  CONSTRAINT digits CHECK (code REGEXP '^[0-9]+$'), CONSTRAINT dots CHECK (dotted RLIKE '^.{2}-(0|1)?$'),
  CONSTRAINT lower_tag CHECK (tag NOT RLIKE '[A-Z]'));
INSERT INTO patterns VALUES (1, '123', 'abc', 'ab-1', '+49 (30) 1'), (2, '4', NULL, NULL, NULL);
)SQL";

const char* kMariaDbTables[] = {"members", "ab", "AB", "x", "X", "refs", "ranges", "levels", "smileys", "patterns"};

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

// Stored programs of the shapes users write: a body of one statement, a
// block with IN, OUT and INOUT parameters, a DETERMINISTIC function with a
// COMMENT and a body holding characters beyond three-byte UTF-8, a
// function whose last line is a comment, a trigger BEFORE UPDATE, names
// with quotes of every kind, a function made under another sql_mode, by
// which its body reads. Their comments and strings hold what the mysql
// client reads apart elsewhere (\!, \u, DELIMITER, //, ;;, $$, back quotes);
// CANARY is a file that a shell command of the client would make.
const char* kMariaDbPrograms = R"SQL(
CREATE TABLE stock (id INT PRIMARY KEY, qty INT NOT NULL, note VARCHAR(40));
INSERT INTO stock VALUES (1, 10, 'a'), (2, 20, 'b');
DELIMITER //
CREATE PROCEDURE p_one() DELETE FROM stock WHERE id < 0//
CREATE PROCEDURE p_modes(IN a INT, OUT b INT, INOUT c INT)
  SQL SECURITY INVOKER COMMENT 'it''s a block'
BEGIN
  -- \! touch CANARY, \u other; DELIMITER ;; and // here
  DECLARE s VARCHAR(60) DEFAULT 'x;;y $$ \\! `q` DELIMITER // 😀';
  /* \! touch CANARY */
  SET b = a + 1;
  SET c = c + CHAR_LENGTH(s);
END//
CREATE FUNCTION f_smile(a INT) RETURNS VARCHAR(10) DETERMINISTIC COMMENT 'ß😀 note' RETURN CONCAT(a, '😀')//
CREATE FUNCTION `it's "odd"; DROP`() RETURNS INT NO SQL
RETURN 1
-- x
//
CREATE TRIGGER t_bu BEFORE UPDATE ON stock FOR EACH ROW SET NEW.qty = NEW.qty + 1//
CREATE TRIGGER `odd``trigger` AFTER INSERT ON stock FOR EACH ROW BEGIN SET @seen = CONCAT('$$', NEW.id); END//
SET SESSION sql_mode = CONCAT(@@sql_mode, ',PIPES_AS_CONCAT')//
CREATE FUNCTION f_joined() RETURNS VARCHAR(10) DETERMINISTIC RETURN 'a' || 'b'//
DELIMITER ;
)SQL";

const char* kMariaDbProgramNames[][2] = {{"PROCEDURE", "p_one"},     {"PROCEDURE", "p_modes"},
                                         {"FUNCTION", "f_smile"},    {"FUNCTION", "it's \"odd\"; DROP"},
                                         {"TRIGGER", "t_bu"},        {"TRIGGER", "odd`trigger"},
                                         {"FUNCTION", "f_joined"}};

std::string ShowCreateProgram(const std::string& database, const std::string& kind, const std::string& name)
{
    return morvane::testing::MariaDbShownProgram(MariaDbServer::instance(), database, kind, name);
}

// Replaces every CANARY of `text` with `path`.
std::string WithCanary(std::string text, const std::string& path)
{
    for (std::size_t at = text.find("CANARY"); at != std::string::npos; at = text.find("CANARY", at + path.size()))
        text.replace(at, 6, path);
    return text;
}

} // namespace

// MariaDB into MariaDB, twice into the same database: every table's SHOW
// CREATE TABLE is the source's (SET members and defaults, ENUM, a column's
// own character set and collation, checks whose text holds characters
// beyond three-byte UTF-8, ENUM and SET members and defaults beyond it,
// foreign keys with and without their actions, the keys of `ab` and `AB`,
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
    my.query(kMariaDbPatterns, "sf_src");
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
        // The members and defaults beyond three-byte UTF-8, which every
        // catalogue form gives as '?', are the source's, byte for byte; a
        // member or default that is a '?' stays one.
        const std::string bytes = my.query(kSmileyBytes, "sf_src");
        EXPECT_NE(bytes.find("F09F9880"), std::string::npos) << bytes;
        EXPECT_EQ(my.query(kSmileyBytes, "sf_copy"), bytes);
    }
    my.query("DROP DATABASE sf_src; DROP DATABASE sf_copy");
}

// MariaDB into MariaDB, twice into the same database: every procedure,
// function and trigger is made as the source server shows it (SHOW CREATE,
// its sql_mode among it, the definer aside), comments and characters beyond
// three-byte UTF-8 of its body with it, and the client runs nothing of what
// its body holds; on the copy each answers as on the source.
TEST(SameFamilySchemas, MariaDbIntoMariaDbKeepsRoutinesAndTriggersAsTheServerShowsThem)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS sf_prg; DROP DATABASE IF EXISTS sf_prg_copy;"
             " CREATE DATABASE sf_prg CHARACTER SET utf8mb4; CREATE DATABASE sf_prg_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1");
    TempDir work;
    const fs::path canary = work / "canary";
    // Made by a client that keeps comments, as a user's tool may: the
    // server then keeps them in the programs' texts.
    const ProcessResult made = morvane::testing::runProcess(
        {"mariadb", "--no-defaults", "--comments", "--default-character-set=utf8mb4", "--protocol=tcp",
         "--host=127.0.0.1", "--port=" + std::to_string(my.port()), "--user=root", "--database=sf_prg"},
        WithCanary(kMariaDbPrograms, canary.string()));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_FALSE(fs::exists(canary));
    ASSERT_NE(ShowCreateProgram("sf_prg", "PROCEDURE", "p_modes").find("-- \\! touch "), std::string::npos)
        << ShowCreateProgram("sf_prg", "PROCEDURE", "p_modes");
    ASSERT_NE(ShowCreateProgram("sf_prg", "FUNCTION", "it's \"odd\"; DROP").find("\n-- x"), std::string::npos);
    for (const char* leg : {"first", "again"}) {
        SCOPED_TRACE(leg);
        const Migration run = morvane::testing::Migrate(
            work / leg, MariaDbSource("sf_prg"),
            {"/U=root", "/O=sf_prg.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
             "/TD=sf_prg_copy", "/TU=root"},
            "MariaDB");
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run);
        for (const char* counted : {"Stored procedures: 2, converted 2, failed 0", "Functions: 3, converted 3, failed 0",
                                    "Triggers: 2, converted 2, failed 0"})
            EXPECT_NE(run.log.find(counted), std::string::npos) << counted << "\n" << run.log;
        for (const auto& [kind, name] : kMariaDbProgramNames)
            EXPECT_EQ(ShowCreateProgram("sf_prg_copy", kind, name), ShowCreateProgram("sf_prg", kind, name))
                << kind << " " << name;
        EXPECT_EQ(MariaDbRows("sf_prg_copy", "stock"), MariaDbRows("sf_prg", "stock"));
        EXPECT_FALSE(fs::exists(canary));
    }
    // Each program answers on the copy as on the source.
    const char* probes[] = {
        "SET @c = 5; CALL p_modes(1, @b, @c); SELECT CONCAT_WS('|', @b, @c)",
        "SELECT CONCAT_WS('|', f_smile(3), `it's \"odd\"; DROP`(), f_joined())",
        "INSERT INTO stock VALUES (3, 30, 'c'); UPDATE stock SET qty = qty WHERE id = 1; CALL p_one();"
        " SELECT CONCAT_WS('|', @seen, (SELECT GROUP_CONCAT(CONCAT_WS(':', id, qty) ORDER BY id) FROM stock))",
    };
    for (const char* probe : probes)
        EXPECT_EQ(my.query(probe, "sf_prg_copy"), my.query(probe, "sf_prg")) << probe;
    EXPECT_EQ(my.query(probes[1], "sf_prg"), "3😀|1|ab");
    my.query("DROP DATABASE sf_prg; DROP DATABASE sf_prg_copy");
}

// The same MariaDB source into PostgreSQL: the keys of `ab` and `AB`, `x`
// and `X` are each of its own table's columns, a SET column takes its
// members alone, a view's and a check's characters beyond three-byte
// UTF-8 arrive as the source holds them, the checks of BETWEEN and a
// column's own checks hold as in MariaDB, and the columns of a collation
// of their own are named.
TEST(SameFamilySchemas, MariaDbIntoPostgreSqlKeepsKeysMembersAndCharacters)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    my.query("DROP DATABASE IF EXISTS sf_src2; CREATE DATABASE sf_src2 CHARACTER SET utf8mb4");
    my.query(kMariaDbSource, "sf_src2");
    pg.query("DROP DATABASE IF EXISTS sf_from_my WITH (FORCE)");
    pg.query("CREATE DATABASE sf_from_my");
    pg.query("CREATE SCHEMA sf_src2", "sf_from_my");
    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), MariaDbSource("sf_src2"),
        {"/U=root", "/T=sf_src2.*", "/V=sf_src2.*", "/TARGET=PostgreSQL", "/TVER=15",
         "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=sf_from_my", "/TU=" + pg.user()},
        "PostgreSQL");
    // The columns of their own collation, which PostgreSQL has none of,
    // are named and counted; the JSON column's, which becomes jsonb, is not.
    EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
    ASSERT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
    for (const char* named : {"column collation sf_src2.members.cs: of utf8mb4_bin, which PostgreSQL has not",
                              "column collation sf_src2.members.l1: of latin1_bin, which PostgreSQL has not",
                              "Left for manual work: 2 column collation\n"})
        EXPECT_NE(run.log.find(named), std::string::npos) << named << "\n" << run.log;
    const struct {
        const char* table;
        const char* key;
    } keys[] = {{"ab", "id"}, {"AB", "id"}, {"x", "id,v"}, {"X", "k"}};
    for (const auto& k : keys) {
        EXPECT_EQ(pg.query(std::string("SELECT string_agg(a.attname, ',' ORDER BY a.attnum) FROM pg_index i JOIN "
                                       "pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) WHERE "
                                       "i.indisprimary AND i.indrelid = 'sf_src2.\"") + k.table + "\"'::regclass",
                           "sf_from_my"),
                  k.key)
            << k.table;
        EXPECT_EQ(pg.query(std::string("SELECT count(*) FROM sf_src2.\"") + k.table + "\"", "sf_from_my"), "1")
            << k.table;
    }
    EXPECT_EQ(pg.query("SELECT string_agg(s || t, ';') FROM sf_src2.smiles", "sf_from_my"), "ß😀1😀");
    // The ENUM and SET members and the defaults beyond three-byte UTF-8
    // arrive as the source holds them: the rows arrive, the defaults fill a
    // row, each member is taken and a member the source lacks refused.
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, e, s, v, q), ';' ORDER BY id) FROM sf_src2.smileys",
                       "sf_from_my"),
              "1|😀|p,🙂|d😀?|?;2|aß🙂b|🙂|x|a;3|?|p,?|?");
    EXPECT_EQ(pg.query("INSERT INTO sf_src2.smileys (id) VALUES (20) RETURNING concat_ws('|', e, s, v, q)", "sf_from_my"),
              "😀|p,🙂|d😀?|?");
    EXPECT_NO_THROW(pg.query("INSERT INTO sf_src2.smileys (id, e, s) VALUES (21, 'aß🙂b', '🙂,?')", "sf_from_my"));
    for (const char* refused : {"INSERT INTO sf_src2.smileys (id, e) VALUES (22, 'aß?b')",
                                "INSERT INTO sf_src2.smileys (id, s) VALUES (23, '😀')"})
        EXPECT_ANY_THROW(pg.query(refused, "sf_from_my")) << refused;
    // The SET column takes its members and refuses another; the check
    // refuses its own four-byte value and takes another.
    for (const char* taken : {"INSERT INTO sf_src2.members (id, s) VALUES (10, 'c d,it''s')",
                              "INSERT INTO sf_src2.levels (id, q, r, m) VALUES (10, 1, 'ß', 3)",
                              "INSERT INTO sf_src2.members (id, s, cs) VALUES (-11, 'a', 'ß😀')"})
        EXPECT_NO_THROW(pg.query(taken, "sf_from_my")) << taken;
    for (const char* refused : {"INSERT INTO sf_src2.members (id, s) VALUES (12, 'z')",
                                "INSERT INTO sf_src2.members (id, s, cs) VALUES (-13, 'a', 'ß🙂')",
                                "INSERT INTO sf_src2.members (id, s, note) VALUES (14, 'a', '😀')",
                                "INSERT INTO sf_src2.levels (id, q, m) VALUES (15, 0, 1)",
                                "INSERT INTO sf_src2.levels (id, r, m) VALUES (16, '😀', 1)",
                                "INSERT INTO sf_src2.levels (id) VALUES (17)"})
        EXPECT_ANY_THROW(pg.query(refused, "sf_from_my")) << refused;
    // The BETWEEN checks answer as MariaDB's do: each row below is taken,
    // or refused, by both servers alike.
    const struct {
        const char* row;
        bool taken;
    } ranges[] = {
        {"(10, 5, 11, '2030-12-31')", true}, {"(11, 1, -6, NULL)", true},   {"(12, 0, 30, NULL)", false},
        {"(13, 11, 30, NULL)", false},       {"(14, 5, 10, NULL)", false},  {"(15, 5, -5, NULL)", false},
        {"(-16, 5, 30, NULL)", false},       {"(17, 5, 30, '2019-12-31')", false},
    };
    for (const auto& r : ranges) {
        const std::string row = r.row;
        bool tookMy = true, tookPg = true;
        try {
            my.query("INSERT INTO ranges VALUES " + row, "sf_src2");
        } catch (...) {
            tookMy = false;
        }
        try {
            pg.query("INSERT INTO sf_src2.ranges VALUES " + row, "sf_from_my");
        } catch (...) {
            tookPg = false;
        }
        EXPECT_EQ(tookMy, r.taken) << row;
        EXPECT_EQ(tookPg, r.taken) << row;
    }
    my.query("DROP DATABASE sf_src2");
    pg.query("DROP DATABASE sf_from_my WITH (FORCE)");
}

// MariaDB's checks by regular expression into PostgreSQL, whose ~ matches
// by another language and never by a collation: one whose pattern ~ reads
// alike becomes ~ and takes and refuses the rows MariaDB's does; one of
// letters is named and counted for manual work with a non-zero exit, and
// the table arrives with its rows.
TEST(SameFamilySchemas, MariaDbIntoPostgreSqlNamesTheChecksByRegularExpression)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    my.query("DROP DATABASE IF EXISTS sf_rx; CREATE DATABASE sf_rx CHARACTER SET utf8mb4");
    my.query(kMariaDbPatterns, "sf_rx");
    pg.query("DROP DATABASE IF EXISTS sf_rx_pg WITH (FORCE)");
    pg.query("CREATE DATABASE sf_rx_pg");
    pg.query("CREATE SCHEMA sf_rx", "sf_rx_pg");
    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), MariaDbSource("sf_rx"),
        {"/U=root", "/T=sf_rx.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
         "/TD=sf_rx_pg", "/TU=" + pg.user()},
        "PostgreSQL");
    EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
    EXPECT_NE(run.log.find("Left for manual work: 1 check constraint, 1 column collation\n"), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("check constraint lower_tag of table sf_rx.patterns is left out"), std::string::npos)
        << run.log;
    for (const char* converted : {"check constraint digits ", "check constraint dots ", "check constraint dialled "})
        EXPECT_EQ(run.log.find(converted), std::string::npos) << converted << "\n" << run.log;
    EXPECT_EQ(pg.query("SELECT string_agg(concat_ws('|', id, code, tag, dotted, phone), ';' ORDER BY id) FROM "
                       "sf_rx.patterns",
                       "sf_rx_pg"),
              "1|123|abc|ab-1|+49 (30) 1;2|4");
    EXPECT_EQ(pg.query("SELECT string_agg(conname, ',' ORDER BY conname) FROM pg_constraint WHERE conrelid = "
                       "'sf_rx.patterns'::regclass AND contype = 'c'",
                       "sf_rx_pg"),
              "dialled,digits,dots");
    // Each row is taken, or refused, by both servers alike: a last line
    // break is where "$" stands too, "." takes none, and ^ stands at the
    // start alone.
    const struct {
        const char* row;
        bool taken;
    } rows[] = {
        {"(10, '123\n', NULL, NULL)", true},  {"(11, '12a', NULL, NULL)", false},
        {"(12, '\n123', NULL, NULL)", false}, {"(13, '', NULL, NULL)", false},
        {"(14, NULL, 'ab-', NULL)", true},     {"(15, NULL, 'a\n-1', NULL)", false},
        {"(16, NULL, 'ab-2', NULL)", false},   {"(17, NULL, 'ab-1\n', NULL)", true},
        {"(18, NULL, NULL, '+1 (2)')", true},  {"(19, NULL, NULL, '1x')", false},
        {"(20, NULL, NULL, '(1)')", false},
    };
    for (const auto& r : rows) {
        const std::string row = r.row;
        const std::string columns = " (id, code, dotted, phone)";
        bool tookMy = true, tookPg = true;
        try {
            my.query("INSERT INTO patterns" + columns + " VALUES " + row, "sf_rx");
        } catch (...) {
            tookMy = false;
        }
        try {
            pg.query("INSERT INTO sf_rx.patterns" + columns + " VALUES " + row, "sf_rx_pg");
        } catch (...) {
            tookPg = false;
        }
        EXPECT_EQ(tookMy, r.taken) << row;
        EXPECT_EQ(tookPg, r.taken) << row;
    }
    my.query("DROP DATABASE sf_rx");
    pg.query("DROP DATABASE sf_rx_pg WITH (FORCE)");
}

// A source session where the server refuses the anonymous block that reads
// a member (sql_mode ORACLE, whose blocks are another syntax): each ENUM
// or SET member the catalogue gives with a '?' that the server did not give
// is named and counted for manual work, with a non-zero exit; a literal
// '?' member is one of them, since no form tells it apart, and the
// defaults, which DEFAULT() still gives, arrive exact.
TEST(SameFamilySchemas, AMemberTheServerDoesNotGiveIsNamed)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS sf_unread; DROP DATABASE IF EXISTS sf_unread_copy;"
             " CREATE DATABASE sf_unread CHARACTER SET utf8mb4; CREATE DATABASE sf_unread_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1");
    my.query("CREATE TABLE marks (id INT PRIMARY KEY, e ENUM('x','😀') DEFAULT 'x', s SET('a','?'),"
             " v VARCHAR(10) DEFAULT 'd😀'); INSERT INTO marks (id, e, s) VALUES (1, 'x', 'a'), (2, 'x', '?')",
             "sf_unread");
    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), MariaDbSource("sf_unread", "InitStmt=SET SESSION sql_mode='ORACLE'\n"),
        IntoMariaDb("sf_unread", "sf_unread_copy"), "MariaDB");
    EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
    for (const char* named : {"catalogue character sf_unread.marks.e: ENUM member 2: the catalogue gives '?'",
                              "catalogue character sf_unread.marks.s: SET member 2: the catalogue gives '?'",
                              "Left for manual work: 2 catalogue character\n"})
        EXPECT_NE(run.log.find(named), std::string::npos) << named << "\n" << run.log;
    EXPECT_EQ(run.log.find("DEFAULT: the catalogue"), std::string::npos) << run.log;
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
    EXPECT_EQ(my.query("SELECT HEX(DEFAULT(t.v)) FROM (SELECT 1) d LEFT JOIN marks t ON 0", "sf_unread_copy"),
              "64F09F9880");
    EXPECT_EQ(MariaDbRows("sf_unread_copy", "marks"), MariaDbRows("sf_unread", "marks"));
    my.query("DROP DATABASE sf_unread; DROP DATABASE sf_unread_copy");
}

namespace {

const char* kPgSource = R"SQL(
CREATE SCHEMA cf;
CREATE COLLATION public.ci_nd (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
CREATE TABLE cf.words (id int PRIMARY KEY, w text COLLATE public.ci_nd UNIQUE, plain text);
INSERT INTO cf.words VALUES (1, 'Straße', 'a'), (2, 'abc', 'b');
CREATE TABLE cf.parent (a int, b int, PRIMARY KEY (a, b));
CREATE TABLE cf.later (id int PRIMARY KEY DEFERRABLE INITIALLY DEFERRED, x int UNIQUE DEFERRABLE INITIALLY DEFERRED,
  y int, CONSTRAINT later_y UNIQUE (y) DEFERRABLE);
CREATE TABLE cf.child_n (id int PRIMARY KEY, a int NOT NULL, b int,
  CONSTRAINT child_nulls FOREIGN KEY (a, b) REFERENCES cf.parent ON DELETE SET NULL (b));
CREATE TABLE cf.child_d (id int PRIMARY KEY, a int DEFAULT 1, b int DEFAULT 0,
  CONSTRAINT child_defaults FOREIGN KEY (a, b) REFERENCES cf.parent ON DELETE SET DEFAULT (a));
CREATE TABLE cf.child_late (id int PRIMARY KEY, a int, b int,
  CONSTRAINT child_late_parent FOREIGN KEY (a, b) REFERENCES cf.parent DEFERRABLE INITIALLY DEFERRED);
INSERT INTO cf.parent VALUES (1, 0), (2, 2), (3, 3), (1, 3);
INSERT INTO cf.later VALUES (1, 1, 1), (2, 2, 2);
INSERT INTO cf.child_n VALUES (1, 2, 2), (2, 3, 3);
INSERT INTO cf.child_d VALUES (1, 2, 2), (2, 3, 3);
INSERT INTO cf.child_late VALUES (1, 1, 3);
CREATE VIEW cf.child_rows AS SELECT id, a, b FROM cf.child_n;
)SQL";

// pg_dump --schema-only of the schema cf (or `schema`) of `database`, without its
// comment lines and settings, which name the dump's time and version.
std::string SchemaDump(const std::string& database, const std::string& schema = "cf")
{
    const PgServer& pg = PgServer::instance();
    const ProcessResult dump = morvane::testing::runProcess(
        {PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(), "--schema-only",
         "--no-owner", "--no-privileges", "-n", schema, database});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    std::string kept;
    std::size_t from = 0;
    while (from < dump.out.size()) {
        std::size_t end = dump.out.find('\n', from);
        if (end == std::string::npos)
            end = dump.out.size();
        const std::string line = dump.out.substr(from, end - from);
        if (!line.empty() && line.rfind("--", 0) != 0 && line.rfind("SET ", 0) != 0 &&
            line.rfind("SELECT pg_catalog.set_config", 0) != 0 && line.rfind("\\restrict ", 0) != 0 &&
            line.rfind("\\unrestrict ", 0) != 0)
            kept += line + "\n";
        from = end + 1;
    }
    return kept;
}

// Where each sequence of a schema stands, as "name=last_value:is_called"
// in the order of their names: plain ones, serials' and identities'.
std::string SequenceStates(const std::string& database, const std::string& schema)
{
    return PgServer::instance().query(
        "SELECT string_agg(pg_catalog.format('%s=%s', c.relname, (pg_catalog.xpath('/row/s/text()', "
        "pg_catalog.query_to_xml(pg_catalog.format('SELECT last_value || '':'' || is_called AS s FROM %I.%I', "
        "n.nspname, c.relname), false, true, '')))[1]::text), ' ' ORDER BY c.relname COLLATE \"C\") FROM pg_catalog.pg_class c "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'S' AND n.nspname = '" +
            schema + "'",
        database);
}

} // namespace

// PostgreSQL into PostgreSQL: pg_dump --schema-only of the copy is the
// source's, its deferrable keys and the columns its ON DELETE SET NULL and
// SET DEFAULT set among it; an update that passes through a repeated value
// and a parent's delete answer on the copy as on the source.
TEST(SameFamilySchemas, PostgreSqlIntoPostgreSqlKeepsDeferrableKeysAndSetColumnLists)
{
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS sf_pg WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS sf_pg_copy WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg");
    pg.query("CREATE DATABASE sf_pg_copy");
    pg.query(kPgSource, "sf_pg");
    // A collation of the table's own schema, which the target's search
    // path does not find first.
    pg.query("CREATE COLLATION cf.ci_cf (provider = icu, locale = 'und-u-ks-level2', deterministic = false);"
             " CREATE TABLE cf.tags (id int PRIMARY KEY, t text COLLATE cf.ci_cf UNIQUE);"
             " INSERT INTO cf.tags VALUES (1, 'Tag')",
             "sf_pg");
    pg.query("CREATE SCHEMA cf", "sf_pg_copy");
    TempDir work;
    for (const char* leg : {"first", "again"}) {
        SCOPED_TRACE(leg);
        const Migration run = morvane::testing::Migrate(
            work / leg, PgSource("sf_pg"),
            {"/U=" + pg.user(), "/T=cf.*", "/V=cf.*", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=sf_pg_copy", "/TU=" + pg.user()},
            "PostgreSQL");
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
        ASSERT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        EXPECT_EQ(SchemaDump("sf_pg_copy"), SchemaDump("sf_pg"));
        // child_n's key sets b alone, never its NOT NULL column a.
        EXPECT_EQ(run.log.find("but the column is NOT NULL"), std::string::npos) << run.log;
        // The collation the source's DBA created is made on the copy as
        // the source holds it, once however often the run goes.
        const std::string collation = "SELECT string_agg(concat_ws('|', n.nspname, c.collname, c.collprovider, "
                                      "c.colliculocale, c.collisdeterministic), ';') FROM pg_collation c JOIN "
                                      "pg_namespace n ON n.oid = c.collnamespace WHERE c.collname = 'ci_nd'";
        EXPECT_EQ(pg.query(collation, "sf_pg_copy"), pg.query(collation, "sf_pg"));
        EXPECT_EQ(pg.query(collation, "sf_pg_copy"), "public|ci_nd|i|und-u-ks-level2|f");
        const std::string own = "SELECT string_agg(concat_ws('|', n.nspname, c.collname), ';') FROM pg_collation c"
                                " JOIN pg_namespace n ON n.oid = c.collnamespace WHERE c.collname = 'ci_cf'";
        EXPECT_EQ(pg.query(own, "sf_pg_copy"), "cf|ci_cf");
        EXPECT_ANY_THROW(pg.query("INSERT INTO cf.tags VALUES (2, 'TAG')", "sf_pg_copy"));
    }
    // The unique key of the collation's column holds texts apart as the
    // source's does: neither takes another case of a value it holds.
    for (const char* database : {"sf_pg", "sf_pg_copy"}) {
        EXPECT_ANY_THROW(pg.query("INSERT INTO cf.words VALUES (3, 'ABC', 'c')", database)) << database;
        EXPECT_NO_THROW(pg.query("INSERT INTO cf.words VALUES (4, 'abd', 'd')", database)) << database;
    }
    // An update through repeated values of deferred keys; a parent's delete
    // that sets b of child_n to NULL and a of child_d to its default, each
    // row keeping its other column.
    const char* probes[] = {
        "UPDATE cf.later SET x = x + 1, y = y + 1, id = id + 1",
        "DELETE FROM cf.child_d WHERE id = 1; DELETE FROM cf.parent WHERE a = 2 AND b = 2",
        "DELETE FROM cf.parent WHERE a = 3 AND b = 3",
    };
    for (const char* probe : probes)
        for (const char* database : {"sf_pg", "sf_pg_copy"})
            EXPECT_NO_THROW(pg.query(probe, database)) << probe << " in " << database;
    for (const char* table : {"cf.later", "cf.child_n", "cf.child_d", "cf.words"}) {
        const std::string rows = std::string("SELECT string_agg(t::text, ';' ORDER BY t::text) FROM ") + table + " t";
        EXPECT_EQ(pg.query(rows, "sf_pg_copy"), pg.query(rows, "sf_pg")) << table;
    }
    EXPECT_EQ(pg.query("SELECT string_agg(t::text, ';' ORDER BY id) FROM cf.child_n t", "sf_pg"), "(1,2,);(2,3,)");
    pg.query("DROP DATABASE sf_pg WITH (FORCE)");
    pg.query("DROP DATABASE sf_pg_copy WITH (FORCE)");
}

// PostgreSQL into MariaDB, twice into the same database: the deferrable
// keys are written not deferrable, the keys that set some of their
// columns refuse the delete instead, and the column of a collation the
// source's DBA created takes its table's, each named on the log and counted on
// the "Left for manual work" line, with a non-zero exit; every row arrives,
// and the second run replaces the view it wrote the first time.
TEST(SameFamilySchemas, PostgreSqlIntoMariaDbNamesTheKeysItCannotCarry)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS sf_pg_other WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg_other");
    pg.query(kPgSource, "sf_pg_other");
    my.query("DROP DATABASE IF EXISTS sf_from_pg; CREATE DATABASE sf_from_pg CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1");
    TempDir work;
    for (const char* leg : {"first", "again"}) {
        SCOPED_TRACE(leg);
        const Migration run = morvane::testing::Migrate(
            work / leg, PgSource("sf_pg_other"),
            {"/U=" + pg.user(), "/T=cf.*", "/V=cf.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
             "/TD=sf_from_pg", "/TU=root"},
            "MariaDB");
        EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        EXPECT_NE(run.log.find("Left for manual work: 1 column collation, 3 foreign key, 1 primary key, 2 unique key"),
                  std::string::npos)
            << run.log;
        for (const char* named : {"\"later_pkey\" is DEFERRABLE INITIALLY DEFERRED",
                                  "\"later_x_key\" is DEFERRABLE INITIALLY DEFERRED", "\"later_y\" is DEFERRABLE",
                                  "\"child_nulls\" sets only some of its columns (SET NULL (b))",
                                  "\"child_defaults\" sets only some of its columns (SET DEFAULT (a))",
                                  "\"child_late_parent\" is DEFERRABLE INITIALLY DEFERRED",
                                  "column collation cf.words.w: of public.ci_nd, which the target has not"})
            EXPECT_NE(run.log.find(named), std::string::npos) << named << "\n" << run.log;
        for (const char* table : {"later", "child_n", "child_d", "child_late", "parent", "words"})
            EXPECT_EQ(my.query(std::string("SELECT COUNT(*) FROM `") + table + "`", "sf_from_pg"),
                      pg.query(std::string("SELECT count(*) FROM cf.") + table, "sf_pg_other"))
                << table;
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM child_rows", "sf_from_pg"), "2");
    }
    // The keys hold: a repeated value is refused, and so is the delete of
    // a parent whose children the source would set in part.
    EXPECT_ANY_THROW(my.query("INSERT INTO later VALUES (3, 1, 3)", "sf_from_pg"));
    EXPECT_ANY_THROW(my.query("DELETE FROM parent WHERE a = 3 AND b = 3", "sf_from_pg"));
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS('|', id, a, b) ORDER BY id SEPARATOR ';') FROM child_n",
                       "sf_from_pg"),
              "1|2|2;2|3|3");
    my.query("DROP DATABASE sf_from_pg");
    pg.query("DROP DATABASE sf_pg_other WITH (FORCE)");
}

namespace {

// Routines and a trigger of the shapes users write: an overload pair of
// SQL-language functions, a function of a standard SQL body that calls
// them, a plpgsql trigger function whose body in dollar quotes holds $$,
// other dollar tags and what psql reads apart elsewhere (\!, \u, a
// comment), a procedure with IN, INOUT and OUT parameters, a function whose
// name holds a quote and whose last line is a comment, and the trigger of
// one name on two tables.
const char* kPgPrograms = R"SQL(
CREATE SCHEMA rf;
CREATE TABLE rf.items (id int PRIMARY KEY, qty int NOT NULL, note text);
INSERT INTO rf.items VALUES (1, 10, 'a'), (2, 20, 'b');
CREATE FUNCTION rf.add_one(a int) RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT a + 1';
CREATE FUNCTION rf.add_one(a text) RETURNS text LANGUAGE sql AS $q$SELECT a || '1'$q$;
CREATE FUNCTION rf.twice(a int) RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT rf.add_one(rf.add_one(a)); END;
CREATE FUNCTION rf.touch() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
  -- \! touch CANARY and \u other; DELIMITER ;; $$ here
  NEW.note := coalesce(NEW.note, '') || '$$;;\! $q$';
  RETURN NEW;
END
$body$;
CREATE PROCEDURE rf.bump(IN n int, INOUT total int, OUT done bool) LANGUAGE plpgsql AS $$
BEGIN total := total + n; done := true; END $$;
CREATE TRIGGER items_touch BEFORE INSERT OR UPDATE ON rf.items FOR EACH ROW EXECUTE FUNCTION rf.touch();
CREATE TABLE rf."other's" (id int PRIMARY KEY, note text);
CREATE TRIGGER items_touch BEFORE INSERT ON rf."other's" FOR EACH ROW EXECUTE FUNCTION rf.touch();
CREATE FUNCTION rf."odd""name; DROP"() RETURNS int LANGUAGE sql AS $$SELECT 1
-- x$$;
)SQL";

} // namespace

// PostgreSQL into PostgreSQL, twice into the same database: pg_dump
// --schema-only of the copy is the source's, every overload, routine and
// trigger as the server defines it, and psql runs nothing of what a body
// holds; on the copy each answers as on the source.
TEST(SameFamilySchemas, PostgreSqlIntoPostgreSqlKeepsRoutinesAndTriggersAsTheServerDefinesThem)
{
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS sf_pg_prg WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS sf_pg_prg_copy WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg_prg");
    pg.query("CREATE DATABASE sf_pg_prg_copy");
    TempDir work;
    const fs::path canary = work / "canary";
    pg.query(WithCanary(kPgPrograms, canary.string()), "sf_pg_prg");
    ASSERT_FALSE(fs::exists(canary));
    pg.query("CREATE SCHEMA rf", "sf_pg_prg_copy");
    for (const char* leg : {"first", "again"}) {
        SCOPED_TRACE(leg);
        const Migration run = morvane::testing::Migrate(
            work / leg, PgSource("sf_pg_prg"),
            {"/U=" + pg.user(), "/O=rf.*", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=sf_pg_prg_copy", "/TU=" + pg.user()},
            "PostgreSQL");
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
        ASSERT_EQ(run.import.exitCode, 0) << Describe(run);
        for (const char* counted : {"Stored procedures: 1, converted 1, failed 0", "Functions: 5, converted 5, failed 0",
                                    "Triggers: 2, converted 2, failed 0"})
            EXPECT_NE(run.log.find(counted), std::string::npos) << counted << "\n" << run.log;
        EXPECT_EQ(SchemaDump("sf_pg_prg_copy", "rf"), SchemaDump("sf_pg_prg", "rf"));
        EXPECT_FALSE(fs::exists(canary));
    }
    const char* probes[] = {
        "SELECT concat_ws('|', rf.twice(1), rf.add_one('x'), rf.\"odd\"\"name; DROP\"())",
        "CALL rf.bump(2, 3, NULL)",
        "INSERT INTO rf.items VALUES (3, 30, 'c'); UPDATE rf.items SET qty = qty + 1 WHERE id = 1;"
        " SELECT string_agg(concat_ws(':', id, qty, note), ';' ORDER BY id) FROM rf.items",
        "INSERT INTO rf.\"other's\" VALUES (1, 'o'); SELECT note FROM rf.\"other's\"",
    };
    for (const char* probe : probes)
        EXPECT_EQ(pg.query(probe, "sf_pg_prg_copy"), pg.query(probe, "sf_pg_prg")) << probe;
    EXPECT_EQ(pg.query(probes[0], "sf_pg_prg"), "3|x1|1");
    // A run that places the schema elsewhere carries each routine and
    // trigger with the run's schema where its text names the source's.
    const Migration moved = morvane::testing::Migrate(
        work / "moved", PgSource("sf_pg_prg"),
        {"/U=" + pg.user(), "/O=rf.*", "/TARGET=PostgreSQL", "/TVER=15", "/OSN=rf_moved"}, "PostgreSQL",
        {.import = false});
    for (const char* named : {"procedure rf.bump: ", "function rf.twice: ", "trigger rf.items_touch: "})
        EXPECT_EQ(moved.log.find(std::string(named) + "its text is not carried"), std::string::npos)
            << named << "\n" << moved.log;
    // The scripts' statements, without their comment lines (which name
    // the source's objects).
    std::string written;
    for (const auto& entry : fs::recursive_directory_iterator(moved.out)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".sql")
            continue;
        const std::string text = readFile(entry.path());
        for (std::size_t from = 0; from < text.size();) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos)
                end = text.size();
            if (text.compare(from, 2, "--") != 0)
                written += text.substr(from, end - from) + "\n";
            from = end + 1;
        }
    }
    for (const char* placed : {"PROCEDURE \"rf_moved\".bump(", "FUNCTION \"rf_moved\".twice(", " ON \"rf_moved\".items "})
        EXPECT_NE(written.find(placed), std::string::npos) << placed << "\n" << written;
    EXPECT_EQ(written.find("rf."), std::string::npos) << written;
    pg.query("DROP DATABASE sf_pg_prg WITH (FORCE)");
    pg.query("DROP DATABASE sf_pg_prg_copy WITH (FORCE)");
}

// A routine in a language other than SQL and PL/pgSQL, whose code the
// target server would run as its own, is named for manual work by the
// conversion, as in a file of SQL, and never reaches the target; the table
// beside it arrives with its rows.
TEST(SameFamilySchemas, PostgreSqlIntoPostgreSqlNamesARoutineOfALanguageTheTargetLacks)
{
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS sf_pg_lang WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS sf_pg_lang_copy WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg_lang");
    pg.query("CREATE DATABASE sf_pg_lang_copy");
    // A language of the source's own, on the handler plpgsql has.
    pg.query("CREATE LANGUAGE plother HANDLER plpgsql_call_handler; CREATE SCHEMA rl;"
             " CREATE TABLE rl.kept (id int PRIMARY KEY); INSERT INTO rl.kept VALUES (1), (2);"
             " CREATE FUNCTION rl.elsewhere() RETURNS int LANGUAGE plother AS $$BEGIN RETURN 1; END$$;",
             "sf_pg_lang");
    pg.query("CREATE SCHEMA rl", "sf_pg_lang_copy");
    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work / "run", PgSource("sf_pg_lang"),
        {"/U=" + pg.user(), "/O=rl.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
         "/TD=sf_pg_lang_copy", "/TU=" + pg.user()},
        "PostgreSQL");
    EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
    EXPECT_NE(run.log.find("function rl.elsewhere: its text is not carried as the source server wrote it: a routine "
                           "in the language plother, whose code the target server runs as its own: needs manual work"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run);
    EXPECT_EQ(pg.query("SELECT count(*) FROM rl.kept", "sf_pg_lang_copy"), "2");
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_proc WHERE proname = 'elsewhere'", "sf_pg_lang_copy"), "0");
    pg.query("DROP DATABASE sf_pg_lang WITH (FORCE)");
    pg.query("DROP DATABASE sf_pg_lang_copy WITH (FORCE)");
}

namespace {

// The properties of tables, columns, sequences, domains, types, views and
// triggers that PostgreSQL's CREATE TABLE, CREATE SEQUENCE, CREATE DOMAIN,
// CREATE TYPE, CREATE VIEW and CREATE TRIGGER give, in the shapes users
// write them: a hand-made sequence of its own options and value shared by
// two tables, serials (one of its own increment), an identity of its own
// sequence name and options, domains of a default, NOT NULL, checks and a
// collation, a composite type of a quoted attribute, a function that a
// DEFAULT, a CHECK and a view call, and the properties the run names.
const char* kPgProperties = R"SQL(
CREATE FUNCTION tripled(a int) RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT a * 3';
CREATE DOMAIN posint AS integer NOT NULL DEFAULT 1 CONSTRAINT posint_positive CHECK (VALUE > 0);
CREATE DOMAIN code AS text COLLATE "C" CONSTRAINT code_filled CHECK (VALUE <> '') CHECK (length(VALUE) < 20);
CREATE TYPE pair AS (a integer, "b c" text);
CREATE SEQUENCE item_seq INCREMENT 5 MINVALUE 10 MAXVALUE 100000 START 10 CACHE 3 CYCLE;
SELECT setval('item_seq', 45);
CREATE TABLE items (id int PRIMARY KEY DEFAULT nextval('item_seq'), qty posint, label code,
  t int DEFAULT tripled(2) CHECK (t >= tripled(0)), p pair);
CREATE TABLE others (id int PRIMARY KEY DEFAULT nextval('item_seq'), note text);
CREATE TABLE serials (id serial PRIMARY KEY, big bigserial, v text);
ALTER SEQUENCE serials_id_seq INCREMENT 2;
CREATE TABLE ident (id int GENERATED BY DEFAULT AS IDENTITY (SEQUENCE NAME ident_keys START 7 INCREMENT 3 MAXVALUE 1000)
  PRIMARY KEY, v text);
CREATE VIEW items_v AS SELECT id, tripled(qty) AS tq FROM items;
INSERT INTO items (qty, label, p) VALUES (2, 'a', ROW(1, 'x y')), (5, 'b', NULL);
INSERT INTO others (note) VALUES ('o');
INSERT INTO serials (v) VALUES ('a'), ('b');
INSERT INTO ident (v) VALUES ('a'), ('b');
CREATE UNLOGGED TABLE scratch (id int PRIMARY KEY, v text, w text, CONSTRAINT scratch_vw UNIQUE NULLS NOT DISTINCT (v, w),
  CONSTRAINT scratch_small CHECK (id < 1000) NO INHERIT) WITH (fillfactor = 70);
CREATE STATISTICS scratch_stats (ndistinct, dependencies) ON v, w FROM scratch;
INSERT INTO scratch VALUES (1, NULL, 'w');
CREATE FUNCTION stamp() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW.note := 'stamped'; RETURN NEW; END$$;
CREATE TRIGGER others_stamp BEFORE INSERT ON others FOR EACH ROW EXECUTE FUNCTION stamp();
ALTER TABLE others DISABLE TRIGGER others_stamp;
CREATE VIEW big_items WITH (security_barrier = true) AS SELECT id, qty FROM items WHERE qty > 3 WITH CASCADED CHECK OPTION;
ALTER TABLE scratch ADD CONSTRAINT scratch_wv UNIQUE NULLS NOT DISTINCT (w, v) DEFERRABLE;
CREATE UNLOGGED TABLE "odd ""t""; DROP" (id int PRIMARY KEY, "v w" text, CONSTRAINT "c'k"")" CHECK (id > 0) NO INHERIT)
  WITH (autovacuum_enabled = false, fillfactor = 80, toast.autovacuum_enabled = false);
INSERT INTO "odd ""t""; DROP" VALUES (1, 'a');
ALTER TABLE "odd ""t""; DROP" ADD CONSTRAINT "nv ""c""; x" CHECK ("v w" <> 'a') NO INHERIT NOT VALID;
CREATE STATISTICS "st ""x"" y" (mcv) ON id, "v w" FROM "odd ""t""; DROP";
CREATE FUNCTION odd_mark() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN NEW."v w" := 'marked'; RETURN NEW; END$$;
CREATE TRIGGER "tr ""q"";" BEFORE INSERT ON "odd ""t""; DROP" FOR EACH ROW EXECUTE FUNCTION odd_mark();
ALTER TABLE "odd ""t""; DROP" ENABLE ALWAYS TRIGGER "tr ""q"";";
CREATE VIEW "v ""o""; x" WITH (security_invoker = true) AS SELECT id, "v w" FROM "odd ""t""; DROP" WHERE id > 0
  WITH LOCAL CHECK OPTION;
)SQL";

// The properties the writers leave out that the run sets again from the
// catalogue's values: none of them is named.
const char* const kCarriedProperties[] = {
    "unlogged table public.scratch",
    "storage parameter public.scratch",
    "check constraint public.scratch.scratch_small",
    "unique constraint public.scratch.scratch_vw",
    "unique constraint public.scratch.scratch_wv",
    "extended statistics public.scratch.scratch_stats",
    "trigger state public.others.others_stamp",
    "view option public.big_items",
    "unlogged table public.\"odd",
    "storage parameter public.\"odd",
    "check constraint public.\"odd",
    "extended statistics public.\"odd",
    "trigger state public.\"odd",
    "view option public.\"v",
};

// What makes a copy of the source hold what the run carries and nothing it
// named: each named property, as the log names it, and the statement that
// takes it from the copy.
struct NamedProperty {
    const char* named;
    const char* undone;
};
const std::vector<NamedProperty> kNamedProperties = {};

} // namespace

// PostgreSQL into PostgreSQL, twice into the same database: pg_dump
// --schema-only of the copy is the source's but for the properties the run
// names for manual work (each taken from a copy of the source to compare):
// every sequence keeps its name, options and value and its columns their
// defaults on it (one sequence for two tables), a serial's sequence is
// owned by its column, an identity keeps its sequence's name and options,
// domains keep their default, NOT NULL, checks and collation and their
// columns take them, a composite type's table arrives with its rows, and a
// function that a DEFAULT, a CHECK and a view call is made before them.
TEST(SameFamilySchemas, PostgreSqlIntoPostgreSqlKeepsSequencesDomainsAndTypesAndNamesWhatItLeaves)
{
    PgServer& pg = PgServer::instance();
    for (const char* database : {"sf_pg_props", "sf_pg_props_copy", "sf_pg_props_expected"})
        pg.query(std::string("DROP DATABASE IF EXISTS ") + database + " WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg_props");
    pg.query("CREATE DATABASE sf_pg_props_copy");
    pg.query(kPgProperties, "sf_pg_props");
    TempDir work;
    fs::path lastOut;
    for (const char* leg : {"first", "again"}) {
        SCOPED_TRACE(leg);
        const Migration run = morvane::testing::Migrate(
            work / leg, PgSource("sf_pg_props"),
            {"/U=" + pg.user(), "/T=public.*", "/V=public.*", "/O=public.*", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=sf_pg_props_copy", "/TU=" + pg.user()},
            "PostgreSQL");
        ASSERT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        if (kNamedProperties.empty()) {
            EXPECT_EQ(run.convert.exitCode, 0) << Describe(run);
            EXPECT_EQ(run.log.find("Left for manual work"), std::string::npos) << run.log;
        } else {
            EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
        }
        for (const NamedProperty& property : kNamedProperties)
            EXPECT_NE(run.log.find(property.named), std::string::npos) << property.named << "\n" << run.log;
        for (const char* carried : kCarriedProperties)
            EXPECT_EQ(run.log.find(carried), std::string::npos) << carried << "\n" << run.log;
        // The function the tables and the view call comes before them.
        const std::string general = readFile(run.out / "morvane_all.sh");
        EXPECT_LT(general.find("'public_tripled.sh'"), general.find("'public_items.sh'")) << general;
        // The properties are set by the last scripts the import runs (the
        // tables', the views', the triggers'), after every load and every
        // trigger, so no trigger's state changes what the load writes.
        const std::size_t properties = general.find("'set_properties.sh'");
        ASSERT_NE(properties, std::string::npos) << general;
        std::size_t last = properties;
        for (const char* part : {"'set_view_properties.sh'", "'set_trigger_properties.sh'"}) {
            const std::size_t at = general.find(part, last);
            ASSERT_NE(at, std::string::npos) << part << "\n" << general;
            last = at;
        }
        EXPECT_EQ(general.find(".sh'", last + std::string("'set_trigger_properties.sh'").size()), std::string::npos)
            << general;
        EXPECT_LT(general.find("others_stamp"), properties) << general;
        lastOut = run.out;
    }
    pg.query("CREATE DATABASE sf_pg_props_expected TEMPLATE sf_pg_props");
    for (const NamedProperty& property : kNamedProperties)
        pg.query(property.undone, "sf_pg_props_expected");
    EXPECT_EQ(SchemaDump("sf_pg_props_copy", "public"), SchemaDump("sf_pg_props_expected", "public"));
    // Every sequence, the identity's too, stands where the source's stands.
    EXPECT_EQ(SequenceStates("sf_pg_props_copy", "public"), SequenceStates("sf_pg_props", "public"));
    EXPECT_NE(SequenceStates("sf_pg_props", "public").find("ident_keys=10:true"), std::string::npos);
    // The numbering goes on where the source's stands, the shared sequence
    // drawing for both tables; the domains refuse what the source's refuse.
    struct Probe {
        const char* sql;
        const char* source;  // what the source answers, where the probe shows a property acting
    };
    const Probe probes[] = {
        {"SELECT concat_ws('|', nextval('item_seq'), nextval('serials_id_seq'), nextval('serials_big_seq'),"
         " nextval('ident_keys'))",
         "65|5|3|13"},
        {"INSERT INTO items (qty, label) VALUES (7, 'c') RETURNING id, qty, t", nullptr},
        {"INSERT INTO others (note) VALUES ('n') RETURNING id", nullptr},
        // The disabled trigger does not fire, the one enabled always does.
        {"INSERT INTO others (note) VALUES ('m') RETURNING note", "m"},
        {"INSERT INTO \"odd \"\"t\"\"; DROP\" VALUES (2, 'b') RETURNING \"v w\"", "marked"},
        // The constraint is one again, which ON CONFLICT finds by its name.
        {"INSERT INTO scratch VALUES (2, NULL, 'w') ON CONFLICT ON CONSTRAINT scratch_vw DO NOTHING RETURNING id", ""},
        {"SELECT count(*) FROM scratch", "1"},
        // The deferrable constraint is one, which a transaction defers.
        {"BEGIN; SET CONSTRAINTS scratch_wv DEFERRED; COMMIT; SELECT 'deferred'", "deferred"},
        // The check the source never checked its rows by keeps them, and
        // refuses a new one.
        {"SELECT string_agg(\"v w\", ',' ORDER BY id) FROM \"odd \"\"t\"\"; DROP\" WHERE id < 2", "a"},
        {"INSERT INTO ident (v) VALUES ('c') RETURNING id", nullptr},
        {"SELECT string_agg(concat_ws(':', id, qty, label, t, p), ';' ORDER BY id) FROM items", nullptr},
        {"SELECT string_agg(concat_ws(':', id, tq), ';' ORDER BY id) FROM items_v", nullptr},
    };
    for (const Probe& probe : probes) {
        const std::string source = pg.query(probe.sql, "sf_pg_props");
        if (probe.source)
            EXPECT_EQ(source, probe.source) << probe.sql;
        EXPECT_EQ(pg.query(probe.sql, "sf_pg_props_copy"), source) << probe.sql;
    }
    // The views' check options refuse the rows they would not show.
    for (const char* refused : {"INSERT INTO items (qty) VALUES (0)", "INSERT INTO items (qty) VALUES (NULL)",
                                "INSERT INTO items (label) VALUES ('')", "INSERT INTO items (t) VALUES (-1)",
                                "INSERT INTO big_items (id, qty) VALUES (500, 2)",
                                "INSERT INTO \"v \"\"o\"\"; x\" (id) VALUES (-4)",
                                "BEGIN; ALTER TABLE \"odd \"\"t\"\"; DROP\" DISABLE TRIGGER ALL;"
                                " INSERT INTO \"odd \"\"t\"\"; DROP\" VALUES (3, 'a'); COMMIT"})
        for (const char* database : {"sf_pg_props", "sf_pg_props_copy"})
            EXPECT_ANY_THROW(pg.query(refused, database)) << refused << " in " << database;
    // The import run by hand for some kinds of objects sets the properties
    // of the objects each run makes and no other's: the tables' run alters
    // no view and no trigger it did not make (it ran the properties of
    // every kind, whose statements on views and triggers failed there), and
    // the views' and triggers' run after it ends as the whole import does.
    if (!lastOut.empty()) {
        pg.query("DROP DATABASE sf_pg_props_copy WITH (FORCE)");
        pg.query("CREATE DATABASE sf_pg_props_copy");
        const auto byHand = [&](const std::string& words) {
            return morvane::testing::runProcess(
                {"bash", "-c", "cd \"$1\" && ./morvane_all.sh $2", "bash", lastOut.string(), words});
        };
        const ProcessResult tables = byHand("user_defined_type sequence business_logic_object ddl");
        const std::string tablesSaid = tables.out + tables.err;
        EXPECT_EQ(tables.exitCode, 0) << tablesSaid;
        EXPECT_EQ(tablesSaid.find("ERROR"), std::string::npos) << tablesSaid;
        EXPECT_NE(tablesSaid.find("Setting the properties of tables"), std::string::npos) << tablesSaid;
        for (const char* other : {"Setting the properties of views", "Setting the states of triggers"})
            EXPECT_EQ(tablesSaid.find(other), std::string::npos) << other << "\n" << tablesSaid;
        EXPECT_EQ(pg.query("SELECT count(*) FROM pg_views WHERE schemaname = 'public'", "sf_pg_props_copy"), "0");
        const ProcessResult rest = byHand("view trigger");
        const std::string restSaid = rest.out + rest.err;
        EXPECT_EQ(rest.exitCode, 0) << restSaid;
        EXPECT_EQ(restSaid.find("ERROR"), std::string::npos) << restSaid;
        EXPECT_EQ(restSaid.find("Setting the properties of tables"), std::string::npos) << restSaid;
        EXPECT_EQ(SchemaDump("sf_pg_props_copy", "public"), SchemaDump("sf_pg_props_expected", "public"));
    }
    for (const char* database : {"sf_pg_props", "sf_pg_props_copy", "sf_pg_props_expected"})
        pg.query(std::string("DROP DATABASE ") + database + " WITH (FORCE)");
}

namespace {

// Calls qualified by their schema, as the catalogue writes them for a
// function off the reading session's search path: a DEFAULT, a CHECK, a
// domain's CHECK and a view that call a function of the run's schema (a
// hostile name), and a view that calls one of a schema the run does not
// read.
const char* kPgQualifiedCalls = R"SQL(
CREATE SCHEMA qs;
CREATE FUNCTION qs."Tri""pled; --"(a int) RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT a * 3';
CREATE TABLE qs.calls (id int PRIMARY KEY, t int DEFAULT qs."Tri""pled; --"(2)
  CONSTRAINT calls_t CHECK (t >= qs."Tri""pled; --"(0)));
INSERT INTO qs.calls (id) VALUES (1);
CREATE DOMAIN qs.tripled_pos AS int CONSTRAINT tripled_pos_check CHECK (qs."Tri""pled; --"(VALUE) > 0);
CREATE TABLE qs.typed (id int PRIMARY KEY, p qs.tripled_pos);
INSERT INTO qs.typed VALUES (1, 2);
CREATE VIEW qs.calls_v AS SELECT id, qs."Tri""pled; --"(t) AS tt FROM qs.calls WHERE qs."Tri""pled; --"(id) > 0;
CREATE SCHEMA elsewhere;
CREATE FUNCTION elsewhere.g(a int) RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT a';
CREATE VIEW qs.away AS SELECT id, elsewhere.g(id) AS g FROM qs.calls;
)SQL";

} // namespace

// PostgreSQL into PostgreSQL, the calls qualified by their schema: into the
// source's schema pg_dump of the copy is the source's but for the view
// that calls a function of a schema the run does not read, which is named
// for manual work; with /OSN the function, the table that calls it and the
// view are placed in the run's schema, their calls too, and act there.
TEST(SameFamilySchemas, PostgreSqlIntoPostgreSqlPlacesTheSchemaOfACallAndNamesOneOutsideTheRun)
{
    PgServer& pg = PgServer::instance();
    for (const char* database : {"sf_pg_calls", "sf_pg_calls_copy", "sf_pg_calls_placed", "sf_pg_calls_expected"})
        pg.query(std::string("DROP DATABASE IF EXISTS ") + database + " WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg_calls");
    pg.query(kPgQualifiedCalls, "sf_pg_calls");
    // The catalogue writes the calls qualified, the schema being off the
    // reading session's path.
    ASSERT_NE(pg.query("SELECT pg_get_expr(adbin, adrelid) FROM pg_attrdef", "sf_pg_calls").find("qs.\"Tri\"\"pled; --\"(2)"),
              std::string::npos);
    pg.query("CREATE DATABASE sf_pg_calls_copy");
    pg.query("CREATE SCHEMA qs", "sf_pg_calls_copy");
    pg.query("CREATE DATABASE sf_pg_calls_placed");
    pg.query("CREATE SCHEMA \"pl \"\"x\"\"\"", "sf_pg_calls_placed");
    TempDir work;
    const std::vector<std::string> common = {"/U=" + pg.user(), "/T=qs.*", "/V=qs.*", "/O=qs.*", "/TARGET=PostgreSQL",
                                             "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TU=" + pg.user()};
    // The check every carried text passes names the view first, by the
    // function's place.
    const char* named = "view qs.away: its text is not carried as the source server wrote it: it names a place other "
                        "than the run's (elsewhere.g)";
    {
        std::vector<std::string> args = common;
        args.push_back("/TD=sf_pg_calls_copy");
        const Migration run = morvane::testing::Migrate(work / "same", PgSource("sf_pg_calls"), args, "PostgreSQL");
        EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        EXPECT_NE(run.log.find(named), std::string::npos) << run.log;
        pg.query("CREATE DATABASE sf_pg_calls_expected TEMPLATE sf_pg_calls");
        pg.query("DROP VIEW qs.away", "sf_pg_calls_expected");
        EXPECT_EQ(SchemaDump("sf_pg_calls_copy", "qs"), SchemaDump("sf_pg_calls_expected", "qs"));
        for (const char* probe : {"INSERT INTO qs.calls (id) VALUES (2) RETURNING t",
                                  "SELECT string_agg(concat_ws(':', id, tt), ';' ORDER BY id) FROM qs.calls_v"})
            EXPECT_EQ(pg.query(probe, "sf_pg_calls_copy"), pg.query(probe, "sf_pg_calls")) << probe;
        for (const char* database : {"sf_pg_calls", "sf_pg_calls_copy"}) {
            EXPECT_ANY_THROW(pg.query("INSERT INTO qs.calls VALUES (3, -1)", database)) << database;
            // The domain, made after the function its check calls.
            EXPECT_ANY_THROW(pg.query("INSERT INTO qs.typed VALUES (3, -1)", database)) << database;
            EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(':', id, p), ';' ORDER BY id) FROM qs.typed", database),
                      "1:2");
        }
    }
    {
        std::vector<std::string> args = common;
        args.push_back("/TD=sf_pg_calls_placed");
        args.push_back("/OSN=pl \"x\"");
        const Migration run = morvane::testing::Migrate(work / "placed", PgSource("sf_pg_calls"), args, "PostgreSQL");
        EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        EXPECT_NE(run.log.find(named), std::string::npos) << run.log;
        // The function is carried into the run's schema.
        EXPECT_EQ(run.log.find("function qs.Tri\"pled; --: its text is not carried"), std::string::npos) << run.log;
        EXPECT_EQ(pg.query("SELECT \"pl \"\"x\"\"\".\"Tri\"\"pled; --\"(5)", "sf_pg_calls_placed"), "15");
        // Every call names the run's schema, none the source's.
        const std::string calls =
            pg.query("SELECT string_agg(pg_get_expr(adbin, adrelid), ' ') FROM pg_attrdef", "sf_pg_calls_placed") + " " +
            pg.query("SELECT string_agg(pg_get_constraintdef(oid), ' ') FROM pg_constraint WHERE contype = 'c'",
                     "sf_pg_calls_placed") +
            " " + pg.query("SELECT pg_get_viewdef('\"pl \"\"x\"\"\".calls_v'::regclass)", "sf_pg_calls_placed");
        EXPECT_EQ(calls.find("qs."), std::string::npos) << calls;
        EXPECT_NE(calls.find("\"pl \"\"x\"\"\".\"Tri\"\"pled; --\"(2)"), std::string::npos) << calls;
        EXPECT_EQ(pg.query("INSERT INTO \"pl \"\"x\"\"\".calls (id) VALUES (3) RETURNING t; SELECT string_agg(concat_ws(':', id,"
                           " tt), ';' ORDER BY id) FROM \"pl \"\"x\"\"\".calls_v",
                           "sf_pg_calls_placed"),
                  "6\n1:18;2:18;3:18");
        EXPECT_ANY_THROW(pg.query("INSERT INTO \"pl \"\"x\"\"\".typed VALUES (3, -1)", "sf_pg_calls_placed"));
        EXPECT_EQ(pg.query("SELECT count(*) FROM pg_namespace WHERE nspname = 'qs'", "sf_pg_calls_placed"), "0");
    }
    for (const char* database : {"sf_pg_calls", "sf_pg_calls_copy", "sf_pg_calls_placed", "sf_pg_calls_expected"})
        pg.query(std::string("DROP DATABASE ") + database + " WITH (FORCE)");
}

namespace {

// The scripts a general script calls, in its order, by their stems: the
// shell script's ". ./'x.sh'" and the command file's call "x.bat" lines,
// up to the first that `stop` ends (the table loads, which the shell
// script writes twice, once for loads side by side).
std::vector<std::string> CalledScripts(const std::string& text, bool cmd, const std::string& stop)
{
    std::vector<std::string> stems;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string head = cmd ? "\"" : "'";
        const std::size_t open = line.find(head);
        if (line.rfind(cmd ? "call " : ". ./", 0) != 0 || open == std::string::npos)
            continue;
        const std::size_t close = line.find(head, open + 1);
        if (close == std::string::npos)
            continue;
        std::string stem = line.substr(open + 1, close - open - 1);
        stem.erase(stem.rfind('.'));
        if (stem == stop)
            break;
        stems.push_back(stem);
    }
    return stems;
}

} // namespace

// PostgreSQL into PostgreSQL, the Windows command file makes each called
// function where the shell script does: the one a domain's CHECK calls
// (a hostile name) after the language step and before the types step that
// makes the domain, for the words that make functions; the one only a
// table's DEFAULT calls (a name of cmd's special characters) before the
// tables; neither again with the other functions. Every goto finds its
// label after it: cmd, finding none there, looks from the top, so that a
// run for the tables alone ended the file before them with exit 0, and a
// label repeated above ran the types step again and again. Every call
// names its script as one double-quoted word.
TEST(SameFamilySchemas, PostgreSqlIntoPostgreSqlTheCommandFileMakesTheFunctionsADomainCallsBeforeItsTypes)
{
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS sf_pg_calls_cmd WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg_calls_cmd");
    pg.query(kPgQualifiedCalls, "sf_pg_calls_cmd");
    pg.query("CREATE FUNCTION qs.\"p%x!y^&\"(a int) RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT a + 1';"
             " CREATE TABLE qs.bumped (id int PRIMARY KEY, b int DEFAULT qs.\"p%x!y^&\"(1));",
             "sf_pg_calls_cmd");
    TempDir work;
    std::map<std::string, std::string> general;  // import system: its general script
    for (const char* system : {"Windows", "Unix"}) {
        const fs::path folder = work / system;
        const fs::path out = morvane::testing::MakeRunFolder(folder, PgSource("sf_pg_calls_cmd"), "");
        const morvane::testing::ConverterRun run = morvane::testing::ConvertIn(
            folder, out,
            {"/D=src", "/U=" + pg.user(), "/T=qs.*", "/V=qs.*", "/O=qs.*", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=sf_pg_calls_cmd_copy", "/TU=" + pg.user(),
             std::string("/IMPS=") + system, "/DIR=" + out.string() + "/"});
        const fs::path script = out / (std::string(system) == "Windows" ? "morvane_all.bat" : "morvane_all.sh");
        ASSERT_TRUE(fs::exists(script)) << Describe(run);
        general[system] = readFile(script);
    }
    const std::string& cmd = general["Windows"];
    std::vector<std::string> lines;
    {
        std::istringstream in(cmd);
        for (std::string line; std::getline(in, line);)
            lines.push_back(!line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
    }
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto count = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    // The words are read before the first step.
    EXPECT_LT(at("set import_business_logic_object=false"), at("call \"create_lang.bat\"")) << cmd;
    const std::vector<std::string> order = {"call \"create_lang.bat\"",
                                            "if \"%import_business_logic_object%\"==\"true\" goto "
                                            "import_business_logic_objects",
                                            "call \"qs_tripled .bat\"", ":endif_import_business_logic_objects",
                                            "call \"create_types.bat\"", "call \"qs_pxy.bat\" 2>&1",
                                            "call  \"qs_bumped.bat\" %table_import_arg%"};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT(at(order[i]), at(order[i + 1])) << order[i] << " before " << order[i + 1] << "\n" << cmd;
    EXPECT_LT(at(order.back()), static_cast<long>(lines.size())) << cmd;
    for (const char* once : {"\"qs_tripled .bat\"", "\"qs_pxy.bat\""})
        EXPECT_EQ(count(once), 1) << once << "\n" << cmd;
    // The command file calls what the shell script calls, in its order, up
    // to the tables.
    EXPECT_EQ(CalledScripts(cmd, true, "qs_bumped"), CalledScripts(general["Unix"], false, "qs_bumped"))
        << cmd << "\n" << general["Unix"];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t jump = lines[i].find("goto ");
        if (jump != std::string::npos) {
            const std::string label = ":" + lines[i].substr(jump + 5);
            EXPECT_NE(std::find(lines.begin() + static_cast<long>(i) + 1, lines.end(), label), lines.end())
                << "line " << i + 1 << ": " << lines[i] << "\n" << cmd;
        }
        if (lines[i].rfind("call ", 0) != 0)
            continue;
        // call, a blank or two, the quoted name, then at most a redirection
        // or the table words.
        std::string rest = lines[i].substr(5);
        rest.erase(0, rest.find_first_not_of(' '));
        const std::size_t close = rest.find('"', 1);
        ASSERT_TRUE(!rest.empty() && rest[0] == '"' && close != std::string::npos) << lines[i];
        const std::string tail = rest.substr(close + 1);
        EXPECT_TRUE(tail.empty() || tail == " 2>&1" || tail == " %table_import_arg%") << lines[i];
        EXPECT_EQ(rest.substr(1, close - 1).find_first_of("%!^&|<>()"), std::string::npos) << lines[i];
    }
    pg.query("DROP DATABASE sf_pg_calls_cmd WITH (FORCE)");
}

namespace {

// A schema's code that names its own schema in each spelling a body holds:
// a function calling another of its schema qualified (quoted, spaced), a
// routine of its own SET search_path, a trigger function drawing on its
// schema's sequence by a string and a regclass cast, a domain whose CHECK
// calls a function, a column DEFAULT and a NO INHERIT check calling
// functions, and a view calling them; identities drawn from, never drawn
// from (a hostile sequence name) and descending.
const char* kPgPlacedCode = R"SQL(
CREATE SCHEMA cs;
CREATE SEQUENCE cs.seq AS bigint INCREMENT BY 3 MINVALUE 10 MAXVALUE 100000 START 100 CYCLE;
CREATE FUNCTION cs.base(a int) RETURNS int LANGUAGE sql IMMUTABLE AS 'SELECT a * 3';
CREATE FUNCTION cs.calls(a int) RETURNS int LANGUAGE sql IMMUTABLE
  AS $$SELECT cs.base(a) + "cs".base(1) + "cs" . "base"(0)$$;
CREATE TABLE cs.t (id int PRIMARY KEY, v int, n bigint, k bigint DEFAULT nextval('cs.seq'),
  g int GENERATED BY DEFAULT AS IDENTITY (SEQUENCE NAME cs."g ""i""d" INCREMENT BY 2 START WITH 7));
CREATE FUNCTION cs.counted() RETURNS bigint LANGUAGE sql STABLE SET search_path = cs AS $$SELECT count(*) FROM t$$;
CREATE FUNCTION cs.stamp() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.v := cs.calls(NEW.id) + (SELECT count(*) FROM "cs" . "t");
  NEW.n := nextval('cs.seq') + currval('"cs".seq'::regclass);
  RETURN NEW;
END$$;
CREATE TRIGGER t_stamp BEFORE INSERT ON cs.t FOR EACH ROW EXECUTE FUNCTION cs.stamp();
CREATE DOMAIN cs.pos AS int CONSTRAINT pos_check CHECK (cs.base(VALUE) > 0);
CREATE TABLE cs.u (id int PRIMARY KEY, p cs.pos, w int DEFAULT cs.calls(1), s serial,
  CONSTRAINT u_w CHECK (w >= cs.base(0)) NO INHERIT);
CREATE VIEW cs.uv AS SELECT id, p, cs.calls(w) AS cw, cs.counted() AS c FROM cs.u;
INSERT INTO cs.t VALUES (1, 0), (2, 0);
INSERT INTO cs.u (id, p) VALUES (1, 2), (2, 5);
CREATE TABLE cs.w (id int GENERATED ALWAYS AS IDENTITY (SEQUENCE NAME cs."w's ""k"";" START WITH 40 INCREMENT BY 5)
  PRIMARY KEY, note text);
INSERT INTO cs.w OVERRIDING SYSTEM VALUE VALUES (1, 'a');
CREATE TABLE cs.down (id bigint GENERATED BY DEFAULT AS IDENTITY (INCREMENT BY -2 START WITH -1 MAXVALUE -1)
  PRIMARY KEY, v text);
INSERT INTO cs.down (v) VALUES ('a'), ('b');
)SQL";

// The run's schema, hostile, as /OSN gives it and as SQL names it.
const char* kPlacedSchema = "pl \"x\"";
const char* kPlacedSql = "\"pl \"\"x\"\"\"";

// The text of the source's dump with its schema cs named as the run's:
// the search_path setting's literal, the quoted and the bare name.
std::string InPlacedSchema(const std::string& dump)
{
    std::string out;
    const auto wordByte = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    for (std::size_t i = 0; i < dump.size();) {
        if (dump.compare(i, 4, "'cs'") == 0) {
            out += "'pl \"x\"'";
            i += 4;
        } else if (dump.compare(i, 4, "\"cs\"") == 0) {
            out += kPlacedSql;
            i += 4;
        } else if (dump.compare(i, 2, "cs") == 0 && (i == 0 || !wordByte(dump[i - 1])) &&
                   (i + 2 == dump.size() || !wordByte(dump[i + 2]))) {
            out += kPlacedSql;
            i += 2;
        } else {
            out += dump[i++];
        }
    }
    return out;
}

} // namespace

// PostgreSQL into PostgreSQL with /OSN onto a hostile schema name: every
// routine, trigger, sequence (a serial's and one shared by a default and a
// trigger, identities' of hostile names, with their options and values),
// domain, check and view of the
// schema is made in the run's schema naming it wherever the source's names
// its own (pg_dump of the copy is the source's, the schema's name aside;
// every sequence, an identity's too, stands where the source's stands,
// last_value and is_called, and draws the source's next key), the rows are the
// source's and each object acts on the copy as on the source; exit 0 and
// nothing named. A body or a routine's search_path naming a schema outside
// the run is still named and not made, and the victim schema beside the
// run's stays as it was.
TEST(SameFamilySchemas, PostgreSqlIntoPostgreSqlPlacesItsCodeInTheRunsSchemaAndNamesABodyOutsideIt)
{
    PgServer& pg = PgServer::instance();
    const char* databases[] = {"sf_pg_osn", "sf_pg_osn_copy", "sf_pg_osn_away", "sf_pg_osn_victim"};
    for (const char* database : databases)
        pg.query(std::string("DROP DATABASE IF EXISTS ") + database + " WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg_osn");
    pg.query("CREATE DATABASE sf_pg_osn_copy");
    pg.query(kPgPlacedCode, "sf_pg_osn");
    // The run places its objects in a schema the target holds.
    pg.query(std::string("CREATE SCHEMA ") + kPlacedSql, "sf_pg_osn_copy");
    TempDir work;
    const std::vector<std::string> common = {"/U=" + pg.user(), "/T=cs.*", "/V=cs.*", "/O=cs.*", "/TARGET=PostgreSQL",
                                             "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                             "/TU=" + pg.user(), std::string("/OSN=") + kPlacedSchema};
    // Twice into the same target: a rerun finds its own routines, domain
    // and checks equal.
    for (const char* leg : {"placed", "again"}) {
        SCOPED_TRACE(leg);
        std::vector<std::string> args = common;
        args.push_back("/TD=sf_pg_osn_copy");
        const Migration run = morvane::testing::Migrate(work / leg, PgSource("sf_pg_osn"), args, "PostgreSQL");
        EXPECT_EQ(run.convert.exitCode, 0) << Describe(run);
        ASSERT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        EXPECT_EQ(run.log.find("Left for manual work"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("its text is not carried"), std::string::npos) << run.log;
    }
    // The copy is the source, its schema's name aside: each sequence with
    // its options (the serial's owned by its column), each default on it,
    // each column of the domain.
    EXPECT_EQ(SchemaDump("sf_pg_osn_copy", kPlacedSql), InPlacedSchema(SchemaDump("sf_pg_osn", "cs")));
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_namespace WHERE nspname = 'cs'", "sf_pg_osn_copy"), "0");
    const std::string placed = kPlacedSql;
    // Each sequence stands where the source's stands, last_value and
    // is_called: a plain one and a serial's, made by their own scripts,
    // and the identities' (one drawn from, of a hostile name; one never
    // drawn from, is_called false; a descending one), set after the load.
    const std::string states = SequenceStates("sf_pg_osn", "cs");
    EXPECT_EQ(states, "down_id_seq=-3:true g \"i\"d=9:true seq=109:true u_s_seq=2:true w's \"k\";=40:false");
    EXPECT_EQ(SequenceStates("sf_pg_osn_copy", "pl \"x\""), states);
    // Each probe on the source, then on the copy with its schema placed.
    const struct {
        const char* sql;
        const char* source;  // what the source answers, where the probe shows the object acting
    } probes[] = {
        {"SELECT string_agg(concat_ws(':', id, v, n, k, g), ';' ORDER BY id) FROM $.t", nullptr},
        {"SELECT string_agg(concat_ws(':', id, p, w, s), ';' ORDER BY id) FROM $.u", "1:2:6:1;2:5:6:2"},
        // The defaults and the trigger draw on the placed sequences the
        // keys the source's draw, by the column and by the name.
        {"INSERT INTO $.t VALUES (3, 0) RETURNING concat_ws(':', id, v, n, k, g)", nullptr},
        {"INSERT INTO $.u (id, p) VALUES (3, 1) RETURNING concat_ws(':', id, p, w, s)", "3:1:6:3"},
        {"SELECT nextval('$.seq')", nullptr},
        {"SELECT nextval('$.\"g \"\"i\"\"d\"')", nullptr},
        // The identities draw the source's next keys.
        {"INSERT INTO $.w (note) VALUES ('n') RETURNING id", "40"},
        {"INSERT INTO $.down (v) VALUES ('c') RETURNING id", "-5"},
        {"SELECT string_agg(concat_ws(':', id, p, cw, c), ';' ORDER BY id) FROM $.uv", "1:2:21:3;2:5:21:3;3:1:21:3"},
        {"SELECT $.counted()", "3"},
    };
    for (const auto& probe : probes) {
        std::string onSource = probe.sql, onCopy = probe.sql;
        onSource.replace(onSource.find('$'), 1, "cs");
        onCopy.replace(onCopy.find('$'), 1, placed);
        const std::string answer = pg.query(onSource, "sf_pg_osn");
        if (probe.source) {
            EXPECT_EQ(answer, probe.source) << onSource;
        }
        EXPECT_EQ(pg.query(onCopy, "sf_pg_osn_copy"), answer) << onCopy;
    }
    // The domain's check and the NO INHERIT check refuse on the copy what
    // they refuse on the source.
    for (const char* refused : {"INSERT INTO $.u (id, p) VALUES (9, -1)", "INSERT INTO $.u (id, w) VALUES (9, -1)"})
        for (const auto& [database, schema] : {std::pair<std::string, std::string>{"sf_pg_osn", "cs"},
                                               std::pair<std::string, std::string>{"sf_pg_osn_copy", placed}}) {
            std::string sql = refused;
            sql.replace(sql.find('$'), 1, schema);
            EXPECT_ANY_THROW(pg.query(sql, database)) << sql << " in " << database;
        }

    // A body naming another schema, by a qualified name, by a sequence's
    // string, by its own search_path: named, and the victim untouched.
    pg.query("CREATE DATABASE sf_pg_osn_away TEMPLATE sf_pg_osn");
    pg.query("CREATE FUNCTION cs.away() RETURNS void LANGUAGE plpgsql AS $$BEGIN DELETE FROM vs.marker; END$$;"
             " CREATE FUNCTION cs.drawn() RETURNS void LANGUAGE plpgsql AS $$BEGIN PERFORM setval('vs.vseq', 900);"
             " END$$; CREATE FUNCTION cs.pathed() RETURNS void LANGUAGE plpgsql SET search_path = cs, vs AS"
             " $$BEGIN DELETE FROM marker; END$$",
             "sf_pg_osn_away");
    pg.query("CREATE DATABASE sf_pg_osn_victim");
    const std::string account = "sf_pg_osn_vo";
    morvane::testing::MakePgVictim(pg, "sf_pg_osn_victim", account);
    pg.query(std::string("CREATE SCHEMA ") + kPlacedSql, "sf_pg_osn_victim");
    const std::string before = morvane::testing::PgVictimSnapshot(pg, "sf_pg_osn_victim", account);
    {
        std::vector<std::string> args = common;
        args.push_back("/TD=sf_pg_osn_victim");
        const Migration run = morvane::testing::Migrate(work / "away", PgSource("sf_pg_osn_away"), args, "PostgreSQL");
        EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
        EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
        for (const char* named : {"function cs.away: its text is not carried as the source server wrote it: it names a "
                                  "place other than the run's (vs.marker)",
                                  "function cs.drawn: its text is not carried as the source server wrote it: it names "
                                  "a place other than the run's ('vs.vseq')",
                                  "function cs.pathed: its text is not carried as the source server wrote it: it names "
                                  "a place other than the run's (search_path vs)"})
            EXPECT_NE(run.log.find(named), std::string::npos) << named << "\n" << run.log;
        // The schema's other code is made as before.
        EXPECT_EQ(pg.query("SELECT string_agg(proname, ',' ORDER BY proname) FROM pg_proc WHERE pronamespace = "
                           "'" + placed + "'::regnamespace",
                           "sf_pg_osn_victim"),
                  "base,calls,counted,stamp");
    }
    EXPECT_EQ(morvane::testing::PgVictimSnapshot(pg, "sf_pg_osn_victim", account), before);
    pg.query("SELECT lo_unlink(4242)", "sf_pg_osn_victim");
    for (const char* database : databases)
        pg.query(std::string("DROP DATABASE ") + database + " WITH (FORCE)");
    pg.query("DROP ROLE " + account);
}

// PostgreSQL into MariaDB, the same kinds of property: a domain's check
// and default act on its columns (a row the source refuses is refused),
// a serial goes on numbering, a view's check option refuses the rows it
// would not show and its security_invoker is SQL SECURITY INVOKER (an
// account that may read the views but not their table reads the one of
// its owner's rights only); the table, view and trigger properties
// MariaDB has no form for are named, the exit not 0.
TEST(SameFamilySchemas, PostgreSqlIntoMariaDbCarriesDomainChecksAndNamesTheProperties)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS sf_pg_props_my WITH (FORCE)");
    pg.query("CREATE DATABASE sf_pg_props_my");
    pg.query("CREATE DOMAIN posint AS integer DEFAULT 1 CONSTRAINT posint_positive CHECK (VALUE > 0);"
             " CREATE TABLE items (id serial PRIMARY KEY, qty posint);"
             " INSERT INTO items (qty) VALUES (2), (DEFAULT);"
             " CREATE UNLOGGED TABLE scratch (id int PRIMARY KEY, v text, w text)"
             " WITH (fillfactor = 70, toast.autovacuum_enabled = false);"
             " CREATE STATISTICS scratch_stats (ndistinct) ON v, w FROM scratch;"
             " CREATE FUNCTION stamp() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$;"
             " CREATE TRIGGER items_stamp BEFORE INSERT ON items FOR EACH ROW EXECUTE FUNCTION stamp();"
             " ALTER TABLE items DISABLE TRIGGER items_stamp;"
             " CREATE VIEW big_items WITH (security_invoker = true) AS SELECT id, qty FROM items WHERE qty > 1"
             " WITH LOCAL CHECK OPTION;"
             " CREATE VIEW \"owned `v`; x\" WITH (security_barrier = true) AS SELECT id, qty FROM big_items"
             " WHERE id < 100 WITH CASCADED CHECK OPTION;"
             " CREATE SCHEMA \"q`s\"; CREATE FUNCTION \"q`s\".twice(a int) RETURNS int LANGUAGE sql AS 'SELECT a * 2';"
             " CREATE VIEW twice_items AS SELECT id, \"q`s\".twice(qty) AS q2 FROM items;",
             "sf_pg_props_my");
    my.query("DROP DATABASE IF EXISTS sf_props_from_pg; CREATE DATABASE sf_props_from_pg CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1");
    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work / "run", PgSource("sf_pg_props_my"),
        {"/U=" + pg.user(), "/T=public.*", "/V=public.*", "/TARGET=MariaDB",
         "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=sf_props_from_pg", "/TU=root"},
        "MariaDB");
    EXPECT_NE(run.convert.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run) << morvane::testing::TableScripts(run.out);
    for (const char* named : {"unlogged table public.scratch: is UNLOGGED",
                              "storage parameter public.scratch: WITH (fillfactor=70, toast.autovacuum_enabled=false) is not "
                              "carried",
                              "extended statistics public.scratch.scratch_stats: is not carried",
                              "trigger state public.items.items_stamp: is disabled",
                              "view option public.owned `v`; x: WITH (security_barrier=true) is not carried",
                              // A call qualified by its schema calls a function the run
                              // does not make there.
                              "statement not converted: it calls \"q`s\".twice, a function qualified by its schema: the run"
                              " makes none of the source's functions in the MySQL family"})
        EXPECT_NE(run.log.find(named), std::string::npos) << named << "\n" << run.log;
    for (const char* carried : {"view option public.big_items", "check_option", "security_invoker"})
        EXPECT_EQ(run.log.find(carried), std::string::npos) << carried << "\n" << run.log;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', qty) ORDER BY id) FROM items", "sf_props_from_pg"),
              "1:2,2:1");
    EXPECT_ANY_THROW(my.query("INSERT INTO items (qty) VALUES (0)", "sf_props_from_pg"));
    EXPECT_EQ(my.query("INSERT INTO items (qty) VALUES (4); SELECT MAX(id) FROM items", "sf_props_from_pg"), "3");
    // Each view's check option refuses a row it would not show (the
    // cascaded one the row its underlying view would not show too); a row
    // both show goes through.
    for (const char* refused : {"INSERT INTO big_items (id, qty) VALUES (10, 1)",
                                "INSERT INTO `owned ``v``; x` (id, qty) VALUES (200, 5)",
                                "INSERT INTO `owned ``v``; x` (id, qty) VALUES (11, 1)"})
        EXPECT_NE(my.mysql(refused, "sf_props_from_pg").exitCode, 0) << refused;
    EXPECT_EQ(my.mysql("INSERT INTO `owned ``v``; x` (id, qty) VALUES (12, 7)", "sf_props_from_pg").exitCode, 0);
    // An account that may read both views and not their table: the view of
    // security_invoker runs with its rights and is refused, the other one
    // with its owner's (the importing account's).
    const std::string reader = morvane::testing::Unique("sf_reader");
    my.query("DROP USER IF EXISTS '" + reader + "'@'localhost'; CREATE USER '" + reader + "'@'localhost';"
             " GRANT SELECT ON sf_props_from_pg.big_items TO '" + reader + "'@'localhost';"
             " GRANT SELECT ON sf_props_from_pg.`owned ``v``; x` TO '" + reader + "'@'localhost'");
    const auto asReader = [&](const std::string& sql) {
        return morvane::testing::runProcess({"mariadb", "--no-defaults", "--user=" + reader,
                                             "--socket=" + my.socketPath(), "-N", "-B", "-e", sql, "sf_props_from_pg"});
    };
    EXPECT_NE(asReader("SELECT COUNT(*) FROM items").exitCode, 0);
    const ProcessResult invoker = asReader("SELECT COUNT(*) FROM big_items");
    EXPECT_NE(invoker.exitCode, 0) << invoker.out;
    const ProcessResult definer = asReader("SELECT COUNT(*) FROM `owned ``v``; x`");
    EXPECT_EQ(definer.exitCode, 0) << definer.err;
    EXPECT_EQ(definer.out, "3\n");
    my.query("DROP USER '" + reader + "'@'localhost'");
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = 'sf_props_from_pg' AND"
                       " TABLE_NAME = 'twice_items'"),
              "0");
    my.query("DROP DATABASE sf_props_from_pg");
    pg.query("DROP DATABASE sf_pg_props_my WITH (FORCE)");
}
