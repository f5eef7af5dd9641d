// Live PostgreSQL and MariaDB databases, and a SQLite database read through
// the SQLite ODBC driver, whose tables hold constraints and column
// properties stronger than a plain key, run as a user runs them:
// bin/Morvane reads the source, bin/VQImLA loads the scripts into a
// throwaway PostgreSQL or MariaDB. For each constraint or property a
// statement that the source refuses (or accepts, or an order it gives) is
// then run on the target: the target answers as the source did, or the run
// named the constraint, left it for manual work and exited non-zero, and
// never said that all objects were converted. Every row arrives.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::TempDir;

namespace {

enum class Family { PostgreSql, MariaDb, Sqlite };

const char* kPgSource = R"SQL(
CREATE EXTENSION IF NOT EXISTS btree_gist;
CREATE SCHEMA cst;
CREATE TABLE cst.nnd (id int PRIMARY KEY, x int, CONSTRAINT nnd_x UNIQUE NULLS NOT DISTINCT (x));
CREATE TABLE cst.booking (id int PRIMARY KEY, room int, lo int, hi int,
  CONSTRAINT booking_overlap EXCLUDE USING gist (room WITH =, int4range(lo, hi) WITH &&));
CREATE TABLE cst.parent (id int PRIMARY KEY);
CREATE TABLE cst.child (id int PRIMARY KEY,
  p int CONSTRAINT child_deferred REFERENCES cst.parent DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE cst.pair (a int, b int, PRIMARY KEY (a, b));
CREATE TABLE cst.full_ref (id int PRIMARY KEY, a int, b int,
  CONSTRAINT full_ref_pair FOREIGN KEY (a, b) REFERENCES cst.pair MATCH FULL);
CREATE TABLE cst.words (id int PRIMARY KEY, c text COLLATE "C", i text COLLATE "en-x-icu");
CREATE UNIQUE INDEX words_i_bytes ON cst.words (i COLLATE "C");
CREATE TABLE cst.ordered (id int PRIMARY KEY, v int, name text);
CREATE INDEX ord_v ON cst.ordered (v DESC NULLS LAST);
CREATE INDEX ord_name ON cst.ordered (name text_pattern_ops);
CREATE UNIQUE INDEX ord_left ON cst.ordered (left(name, 3));
INSERT INTO cst.nnd VALUES (1, NULL), (2, 5);
INSERT INTO cst.booking VALUES (1, 10, 1, 5), (2, 11, 1, 5);
INSERT INTO cst.parent VALUES (1);
INSERT INTO cst.child VALUES (1, 1);
INSERT INTO cst.pair VALUES (1, 1);
INSERT INTO cst.full_ref VALUES (1, 1, 1), (2, NULL, NULL);
INSERT INTO cst.words VALUES (1, 'a', 'a'), (2, 'B', 'B'), (3, 'c', 'c');
INSERT INTO cst.ordered VALUES (1, NULL, 'abc-1'), (2, 5, 'abd-1');
CREATE TABLE cst.checked (id int PRIMARY KEY, n int);
INSERT INTO cst.checked VALUES (1, -5), (2, 3);
ALTER TABLE cst.checked ADD CONSTRAINT checked_n CHECK (n >= 0) NOT VALID;
CREATE TABLE cst.loose (id int PRIMARY KEY, p int);
INSERT INTO cst.loose VALUES (1, 99), (2, 1);
ALTER TABLE cst.loose ADD CONSTRAINT loose_p FOREIGN KEY (p) REFERENCES cst.parent NOT VALID;
)SQL";

const char* kMariaDbSource = R"SQL(
CREATE TABLE pref (id INT PRIMARY KEY, name VARCHAR(20), UNIQUE KEY u_pref (name(5)));
CREATE TABLE coll (id INT PRIMARY KEY, cs VARCHAR(20) COLLATE utf8mb4_bin UNIQUE,
  ci VARCHAR(20) COLLATE utf8mb4_unicode_ci, l1 VARCHAR(20) CHARACTER SET latin1);
INSERT INTO pref VALUES (1, 'abcde-1');
CREATE TABLE pk_pref (name VARCHAR(20) NOT NULL, raw VARBINARY(20) NOT NULL, v INT, PRIMARY KEY (name(5), raw(3)));
INSERT INTO pk_pref VALUES ('abcdé-1', 'éab', 1);
INSERT INTO coll VALUES (1, 'A', 'x', 'e'), (2, 'a', 'y', 'f');
)SQL";

// SQLite compares a column by BINARY unless it declares NOCASE or RTRIM,
// an index key by its column's collation unless the index names another;
// its foreign keys are checked (with foreign_keys on) at each statement
// unless DEFERRABLE INITIALLY DEFERRED; its indexes may be partial or on
// expressions; a primary key over a text column compares by its column's
// collation.
const char* kSqliteSource = R"SQL(
CREATE TABLE folded (id INTEGER PRIMARY KEY, bin_col TEXT UNIQUE, nocase_col TEXT COLLATE NOCASE UNIQUE,
  rtrim_col TEXT COLLATE RTRIM UNIQUE, idx_col TEXT);
CREATE UNIQUE INDEX folded_c ON folded (idx_col COLLATE NOCASE);
INSERT INTO folded VALUES (1, 'A', 'A', 'a', 'p'), (2, 'a', 'b', 'b', 'q');
CREATE TABLE sparent (id INTEGER PRIMARY KEY);
CREATE TABLE schild (id INTEGER PRIMARY KEY,
  p INTEGER CONSTRAINT schild_deferred REFERENCES sparent (id) DEFERRABLE INITIALLY DEFERRED);
INSERT INTO sparent VALUES (1);
INSERT INTO schild VALUES (1, 1);
CREATE TABLE sworded (id INTEGER PRIMARY KEY, qty INTEGER CONSTRAINT sworded_qty CHECK (qty > 0), state TEXT,
  code TEXT, tag TEXT);
CREATE INDEX sworded_open ON sworded (state) WHERE state = 'open';
CREATE UNIQUE INDEX sworded_code ON sworded (code) WHERE state = 'open';
CREATE UNIQUE INDEX sworded_lower ON sworded (lower(tag));
INSERT INTO sworded VALUES (1, 5, 'open', 'X1', 'Ab'), (2, 6, 'done', 'X1', 'cd');
CREATE TABLE nocase_key (nk TEXT COLLATE NOCASE PRIMARY KEY, v TEXT);
INSERT INTO nocase_key VALUES ('A', 'first'), ('b', 'second');
CREATE TABLE rtrim_key (rk TEXT COLLATE RTRIM PRIMARY KEY, v TEXT);
INSERT INTO rtrim_key VALUES ('a', 'first'), ('b ', 'second');
CREATE TABLE own_key (a INTEGER, b TEXT, PRIMARY KEY (a, b COLLATE NOCASE));
INSERT INTO own_key VALUES (1, 'A'), (2, 'a');
CREATE TABLE own_left (c TEXT COLLATE NOCASE, v TEXT, PRIMARY KEY (c COLLATE BINARY));
INSERT INTO own_left VALUES ('A', 'x'), ('a', 'y');
)SQL";

// What a probe compares: whether the statement is refused, the order of
// a column's values (the statement is the column), an index's definition
// as the server writes it (the statement is the index), or a query's
// answer (the statement is the query).
enum class Answer { Refusal, Order, Definition, Rows };

// One statement run on source and target. `{t}` stands where a table's
// schema goes ("cst." in PostgreSQL, nothing in MariaDB and SQLite).
struct Probe {
    const char* what;
    const char* statement;
    bool sourceAccepts;
    Answer answer;
};

// What becomes of a constraint on one target: carried (the probes answer
// as on the source) or named on the log and left for manual work.
struct Case {
    const char* constraint;
    std::vector<Probe> probes;
    bool carriedIntoPostgreSql;
    bool carriedIntoMariaDb;
};

// The text with `schema` where `{t}` stands: "cst." for a table of a
// PostgreSQL source, or of a MariaDB one in PostgreSQL (its database
// becomes the schema); nothing in MariaDB, and for SQLite's tables, which
// PostgreSQL puts in its default schema.
std::string WithTable(const std::string& text, const std::string& schema)
{
    std::string out;
    const std::string mark = "{t}";
    std::size_t from = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, from)) {
        out += text.substr(from, at - from) + schema;
        from = at + mark.size();
    }
    return out + text.substr(from);
}

struct Direction {
    Family source;
    Family target;
};

const char* NameOf(Family family)
{
    return family == Family::PostgreSql ? "PostgreSQL" : family == Family::MariaDb ? "MariaDB" : "SQLite";
}

void PrintTo(const Direction& d, std::ostream* out) { *out << NameOf(d.source) << " into " << NameOf(d.target); }

std::vector<Case> CasesOf(Family source)
{
    if (source == Family::PostgreSql)
        return {
            // Into PostgreSQL a UNIQUE NULLS NOT DISTINCT constraint is made
            // a unique index that refuses the same rows, and then the
            // constraint again (the run into another schema below shows
            // it); into MariaDB it is named.
            {"nnd_x", {{"a second NULL", "INSERT INTO {t}nnd VALUES (9, NULL)", false, Answer::Refusal}}, true, false},
            {"booking_overlap",
             {{"an overlapping range of one room", "INSERT INTO {t}booking VALUES (9, 10, 3, 8)", false, Answer::Refusal},
              {"the same range of another room", "INSERT INTO {t}booking VALUES (10, 12, 1, 5)", true, Answer::Refusal}},
             true,
             false},
            // Deferred in PostgreSQL; into MariaDB the key is added after
            // the rows and named not deferrable, and it still refuses an
            // orphan.
            {"child_deferred",
             {{"a row before its parent in one transaction",
               "BEGIN; INSERT INTO {t}child VALUES (9, 7); INSERT INTO {t}parent VALUES (7); COMMIT;", true, Answer::Refusal}},
             true,
             false},
            {"child_deferred",
             {{"a row without its parent", "INSERT INTO {t}child VALUES (10, 12345)", false, Answer::Refusal}}, true, true},
            {"full_ref_pair",
             {{"a key NULL in part", "INSERT INTO {t}full_ref VALUES (9, 1, NULL)", false, Answer::Refusal},
              {"a key NULL in whole", "INSERT INTO {t}full_ref VALUES (10, NULL, NULL)", true, Answer::Refusal}},
             true,
             false},
            {"c", {{"the order of the \"C\" collation", "c", true, Answer::Order}}, true, true},
            {"i", {{"the order of the ICU collation", "i", true, Answer::Order}}, true, true},
            // A unique index of a deterministic collation of its own holds
            // the values apart that the column's holds apart.
            {"words_i_bytes",
             {{"the same value again", "INSERT INTO {t}words VALUES (9, 'z', 'a')", false, Answer::Refusal},
              {"another value", "INSERT INTO {t}words VALUES (10, 'z', 'd')", true, Answer::Refusal}},
             true,
             true},
            {"ord_v", {{"the order of NULLS LAST after DESC", "ord_v", true, Answer::Definition}}, true, false},
            {"ord_name", {{"the operator class", "ord_name", true, Answer::Definition}}, true, false},
            {"ord_left",
             {{"a value of the same first 3 characters", "INSERT INTO {t}ordered VALUES (9, 1, 'abc-other')", false,
               Answer::Refusal},
              {"a value of other first characters", "INSERT INTO {t}ordered VALUES (10, 1, 'abe')", true,
               Answer::Refusal},
              {"the expression", "ord_left", true, Answer::Definition}},
             true,
             false},
            // Not checked on the rows the table held when it was added:
            // they arrive, and a new row is checked.
            {"checked_n",
             {{"the rows that break it", "SELECT string_agg(id || ':' || n, ',' ORDER BY id) FROM {t}checked", true,
               Answer::Rows},
              {"a new row that breaks it", "INSERT INTO {t}checked VALUES (9, -1)", false, Answer::Refusal}},
             true,
             false},
            {"loose_p",
             {{"the rows that break it", "SELECT string_agg(id || ':' || p, ',' ORDER BY id) FROM {t}loose", true,
               Answer::Rows},
              {"a new row without its parent", "INSERT INTO {t}loose VALUES (9, 12345)", false, Answer::Refusal}},
             true,
             false},
        };
    if (source == Family::Sqlite)
        return {
            {"bin_col",
             {{"a value that differs by case alone", "INSERT INTO folded (id, bin_col) VALUES (9, 'B')", true,
               Answer::Refusal},
              {"the same value again", "INSERT INTO folded (id, bin_col) VALUES (10, 'a')", false, Answer::Refusal},
              {"the order of BINARY", "bin_col", true, Answer::Order}},
             true,
             true},
            // PostgreSQL has no collation of either: the key would take
            // values the source holds the same.
            {"nocase_col",
             {{"a value that differs by case alone", "INSERT INTO folded (id, nocase_col) VALUES (11, 'a')", false,
               Answer::Refusal},
              {"another value", "INSERT INTO folded (id, nocase_col) VALUES (12, 'z')", true, Answer::Refusal}},
             false,
             true},
            {"rtrim_col",
             {{"a value with a trailing blank", "INSERT INTO folded (id, rtrim_col) VALUES (13, 'a ')", false,
               Answer::Refusal},
              {"a value that differs by case alone", "INSERT INTO folded (id, rtrim_col) VALUES (14, 'B')", true,
               Answer::Refusal}},
             false,
             true},
            // An index of a collation of its own, over a BINARY column.
            {"folded_c",
             {{"a value that differs by case alone", "INSERT INTO folded (id, idx_col) VALUES (15, 'P')", false,
               Answer::Refusal}},
             false,
             false},
            {"sworded_qty",
             {{"a quantity of 0", "INSERT INTO sworded (id, qty) VALUES (9, 0)", false, Answer::Refusal}}, true, true},
            {"the foreign key is DEFERRABLE INITIALLY DEFERRED in the source",
             {{"a row before its parent in one transaction",
               "BEGIN; INSERT INTO schild VALUES (9, 7); INSERT INTO sparent VALUES (7); COMMIT;", true,
               Answer::Refusal}},
             true,
             false},
            {"schild",
             {{"a row without its parent", "INSERT INTO schild VALUES (10, 12345)", false, Answer::Refusal}}, true, true},
            // Plain and partial: over every row in MariaDB, which refuses
            // nothing more; named into PostgreSQL.
            {"sworded_open",
             {{"the rows", "SELECT count(*) FROM sworded WHERE state = 'open'", true, Answer::Rows}}, false, true},
            {"sworded_code",
             {{"a second open row of one code", "INSERT INTO sworded VALUES (11, 1, 'open', 'X1', 'zz')", false,
               Answer::Refusal},
              {"a closed row of that code", "INSERT INTO sworded VALUES (12, 1, 'done', 'X1', 'yy')", true,
               Answer::Refusal}},
             false,
             false},
            {"sworded_lower",
             {{"a tag of the same lower case", "INSERT INTO sworded VALUES (13, 1, 'done', 'Q', 'AB')", false,
               Answer::Refusal}},
             false,
             false},
            // A primary key compares by its column's collation: MariaDB's
            // case-insensitive one folds at least what NOCASE folds, and
            // utf8mb4_bin pads as RTRIM does; PostgreSQL compares bytes, and
            // the key, written all the same, is named.
            {"\"nk\" (NOCASE)",
             {{"a key that differs by case alone", "INSERT INTO nocase_key VALUES ('a', 'x')", false, Answer::Refusal},
              {"another key", "INSERT INTO nocase_key VALUES ('c', 'x')", true, Answer::Refusal}},
             false,
             true},
            {"\"rk\" (RTRIM)",
             {{"a key with a trailing blank", "INSERT INTO rtrim_key VALUES ('a ', 'x')", false, Answer::Refusal},
              {"a key that differs by case alone", "INSERT INTO rtrim_key VALUES ('A', 'x')", true, Answer::Refusal}},
             false,
             true},
            {"the keys of NOCASE and RTRIM stand, with their rows",
             {{"the same NOCASE key again", "INSERT INTO nocase_key VALUES ('A', 'again')", false, Answer::Refusal},
              {"the same RTRIM key again", "INSERT INTO rtrim_key VALUES ('a', 'again')", false, Answer::Refusal},
              {"the NOCASE keys",
               "SELECT count(*) FROM nocase_key WHERE (nk = 'A' AND v = 'first') OR (nk = 'b' AND v = 'second')", true,
               Answer::Rows},
              {"the RTRIM keys, trailing blank and all",
               "SELECT count(*) FROM rtrim_key WHERE (rk = 'a' AND v = 'first') OR (length(rk) = 2 AND v = 'second')",
               true, Answer::Rows}},
             true,
             true},
            // A primary key of a collation of its own compares by its
            // column's in the target: over a BINARY column it is written and
            // takes a key the source holds the same; over a NOCASE one, whose
            // case-insensitive collation would refuse the source's rows, it
            // is left out in MariaDB and its rows arrive.
            {"compares \"b\" (NOCASE)",
             {{"a key that differs by case alone", "INSERT INTO own_key VALUES (1, 'a')", false, Answer::Refusal}},
             false,
             false},
            {"primary key of table own_left is left out",
             {{"keys that differ by case alone", "INSERT INTO own_left VALUES ('B', 'w'), ('b', 'w')", true,
               Answer::Refusal},
              {"the same key again", "INSERT INTO own_left VALUES ('A', 'again')", false, Answer::Refusal}},
             true,
             false},
            {"the tables of keys of collations of their own stand, with their rows",
             {{"the same key of own_key again", "INSERT INTO own_key VALUES (1, 'A')", false, Answer::Refusal},
              {"the rows of own_key", "SELECT count(*) FROM own_key WHERE (a = 1 AND b = 'A') OR (a = 2 AND b = 'a')",
               true, Answer::Rows},
              {"the rows of own_left",
               "SELECT count(*) FROM own_left WHERE (c = 'A' AND v = 'x') OR (c = 'a' AND v = 'y')", true,
               Answer::Rows}},
             true,
             true},
        };
    return {
        {"u_pref",
         {{"a value of the same first 5 characters", "INSERT INTO {t}pref VALUES (9, 'abcde-other')", false, Answer::Refusal},
          {"a value of other first characters", "INSERT INTO {t}pref VALUES (10, 'abcdf')", true, Answer::Refusal}},
         true,
         true},
        // A prefix counts the characters of a text and the bytes of a
        // binary value: 'ñ' and 'é' differ, and begin with the same byte.
        {"pk_pref",
         {{"a key of the same first 5 characters and 3 bytes", "INSERT INTO {t}pk_pref VALUES ('abcdé-2', 'éaz', 2)",
           false, Answer::Refusal},
          {"a key whose 5th character differs, not its 5th byte", "INSERT INTO {t}pk_pref VALUES ('abcdñ-2', 'éab', 3)",
           true, Answer::Refusal},
          {"a key whose 3rd byte differs", "INSERT INTO {t}pk_pref VALUES ('abcdé-3', 'éb', 4)", true, Answer::Refusal},
          {"the keys", "SELECT COUNT(*) FROM {t}pk_pref", true, Answer::Rows}},
         true,
         true},
        {"cs",
         {{"a value that differs by case alone", "INSERT INTO {t}coll (id, cs) VALUES (10, 'B')", true, Answer::Refusal},
          {"the same value again", "INSERT INTO {t}coll (id, cs) VALUES (11, 'a')", false, Answer::Refusal},
          {"the order of the binary collation", "cs", true, Answer::Order}},
         true,
         true},
        // PostgreSQL has none of these collations: each column takes the
        // database's, and the run names it (utf8mb4_bin pads blanks, which
        // no PostgreSQL collation does).
        {"column collation cst.coll.cs: of utf8mb4_bin", {}, false, true},
        {"column collation cst.coll.ci: of utf8mb4_unicode_ci", {}, false, true},
        {"column collation cst.coll.l1: of latin1_swedish_ci", {}, false, true},
    };
}

// An index's definition as PostgreSQL writes it (the names are the same
// on source and target).
std::string DefinitionQuery(const std::string& index)
{
    return "SELECT indexdef FROM pg_catalog.pg_indexes WHERE schemaname = 'cst' AND indexname = '" + index + "'";
}

// The column's values in its own order, in each family's words.
std::string OrderQuery(const std::string& table, const std::string& column, Family family)
{
    if (family == Family::PostgreSql)
        return "SELECT string_agg(" + column + ", ',' ORDER BY " + column + ", id) FROM " + table;
    if (family == Family::Sqlite)
        return "SELECT group_concat(" + column + ", ',') FROM (SELECT " + column + " FROM " + table + " WHERE " +
               column + " IS NOT NULL ORDER BY " + column + ", id)";
    return "SELECT GROUP_CONCAT(" + column + " ORDER BY " + column + ", id SEPARATOR ',') FROM " + table;
}

class ConstraintStrength : public ::testing::TestWithParam<Direction> {};

TEST_P(ConstraintStrength, TheTargetRefusesWhatTheSourceRefusesOrTheRunNamesTheConstraint)
{
    const Direction direction = GetParam();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    const bool pgSource = direction.source == Family::PostgreSql;
    const bool pgTarget = direction.target == Family::PostgreSql;
    const std::filesystem::path lite = work.path() / "source.db";
    const std::string sourceSchema = pgSource ? "cst." : "";
    const std::string targetSchema = pgTarget && direction.source != Family::Sqlite ? "cst." : "";
    std::string odbc;
    std::vector<std::string> args;
    if (direction.source == Family::Sqlite) {
        const auto made = morvane::testing::runProcess({"sqlite3", "-bail", lite.string(), kSqliteSource});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        odbc = morvane::testing::SqliteSource(lite);
        args = {"/T=*.*"};
    } else if (pgSource) {
        pg.query("DROP DATABASE IF EXISTS cst_source WITH (FORCE)");
        pg.query("CREATE DATABASE cst_source");
        pg.query(kPgSource, "cst_source");
        odbc = morvane::testing::PgSource("cst_source");
        args = {"/U=" + pg.user(), "/T=cst.*"};
    } else {
        my.query("DROP DATABASE IF EXISTS cst; CREATE DATABASE cst CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
        my.query(kMariaDbSource, "cst");
        odbc = morvane::testing::MariaDbSource("cst");
        args = {"/U=root", "/T=cst.*"};
    }
    if (pgTarget) {
        pg.query("DROP DATABASE IF EXISTS cst_target WITH (FORCE)");
        pg.query("CREATE DATABASE cst_target");
        // An extension is the target's to hold, as its DBA installs it:
        // the run carries the objects that use it.
        pg.query("CREATE SCHEMA cst; CREATE EXTENSION IF NOT EXISTS btree_gist;", "cst_target");
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                 "/TD=cst_target", "/TU=" + pg.user()});
    } else {
        my.query("DROP DATABASE IF EXISTS cst_target; CREATE DATABASE cst_target CHARACTER SET utf8mb4;"
                 " SET GLOBAL local_infile = 1;");
        args.insert(args.end(),
                    {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=cst_target", "/TU=root"});
    }
    const Migration run = morvane::testing::Migrate(work.path(), odbc, args, pgTarget ? "PostgreSQL" : "MariaDB");
    const std::string describe = Describe(run);
    EXPECT_EQ(run.import.exitCode, 0) << describe;

    auto onSource = [&](const std::string& sql, bool answer) {
        if (direction.source == Family::Sqlite) {
            // Each connection of SQLite's checks foreign keys once asked to.
            const auto ran =
                morvane::testing::runProcess({"sqlite3", "-bail", lite.string(), "PRAGMA foreign_keys = ON; " + sql});
            if (!answer)
                return std::to_string(ran.exitCode == 0);
            if (ran.exitCode != 0)
                throw std::runtime_error("sqlite3 failed: " + ran.err + " in: " + sql);
            std::string out = ran.out;
            while (!out.empty() && out.back() == '\n')
                out.pop_back();
            return out;
        }
        if (pgSource)
            return answer ? pg.query(sql, "cst_source") : std::to_string(pg.psql(sql, "cst_source").exitCode == 0);
        return answer ? my.query(sql, "cst") : std::to_string(my.mysql(sql, "cst").exitCode == 0);
    };
    auto onTarget = [&](const std::string& sql, bool answer) {
        if (pgTarget)
            return answer ? pg.query(sql, "cst_target") : std::to_string(pg.psql(sql, "cst_target").exitCode == 0);
        return answer ? my.query(sql, "cst_target") : std::to_string(my.mysql(sql, "cst_target").exitCode == 0);
    };
    bool anyNamed = false;
    for (const Case& c : CasesOf(direction.source)) {
        const bool carried = pgTarget ? c.carriedIntoPostgreSql : c.carriedIntoMariaDb;
        if (!carried) {
            anyNamed = true;
            EXPECT_NE(run.log.find(c.constraint), std::string::npos)
                << c.constraint << " is not named\n" << describe;
            continue;
        }
        for (const Probe& p : c.probes) {
            std::string sourceSql, targetSql;
            const bool answer = p.answer != Answer::Refusal;
            if (p.answer == Answer::Definition) {
                sourceSql = targetSql = DefinitionQuery(p.statement);
            } else if (p.answer == Answer::Order) {
                const std::string tableName =
                    pgSource ? "words" : direction.source == Family::Sqlite ? "folded" : "coll";
                sourceSql = OrderQuery(WithTable("{t}" + tableName, sourceSchema), p.statement, direction.source);
                targetSql = OrderQuery(WithTable("{t}" + tableName, targetSchema), p.statement, direction.target);
            } else {
                // A refusal's statement, or a query of the same words in
                // both families.
                sourceSql = WithTable(p.statement, sourceSchema);
                targetSql = WithTable(p.statement, targetSchema);
            }
            const std::string onSourceAnswer = onSource(sourceSql, answer);
            if (!answer)
                EXPECT_EQ(onSourceAnswer, p.sourceAccepts ? "1" : "0") << c.constraint << ": " << p.what;
            if (p.answer == Answer::Definition)
                EXPECT_NE(onSourceAnswer, "") << c.constraint << ": " << p.what;
            EXPECT_EQ(onTarget(targetSql, answer), onSourceAnswer)
                << c.constraint << ": " << p.what << " (" << targetSql << ")\n" << describe;
        }
    }
    if (anyNamed) {
        EXPECT_NE(run.convert.exitCode, 0) << describe;
        EXPECT_NE(run.log.find("Left for manual work"), std::string::npos) << describe;
        EXPECT_EQ(run.log.find("objects were converted."), std::string::npos) << describe;
    } else {
        EXPECT_EQ(run.convert.exitCode, 0) << describe;
    }
}

// The column properties of the MySQL family stay the source's in MariaDB:
// each column's character set and collation.
TEST(ConstraintStrength, MariaDbColumnsKeepTheirCharacterSetsAndCollationsInMariaDb)
{
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    my.query("DROP DATABASE IF EXISTS cst; CREATE DATABASE cst CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    my.query(kMariaDbSource, "cst");
    my.query("DROP DATABASE IF EXISTS cst_target; CREATE DATABASE cst_target CHARACTER SET utf8mb4;");
    const Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::MariaDbSource("cst"),
        {"/U=root", "/T=cst.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=cst_target",
         "/TU=root"},
        "MariaDB");
    const std::string describe = Describe(run);
    EXPECT_EQ(run.convert.exitCode, 0) << describe;
    EXPECT_EQ(run.import.exitCode, 0) << describe;
    const std::string columns = "SELECT GROUP_CONCAT(CONCAT_WS(':', TABLE_NAME, COLUMN_NAME, CHARACTER_SET_NAME,"
                                " COLLATION_NAME) ORDER BY TABLE_NAME, ORDINAL_POSITION SEPARATOR '|')"
                                " FROM information_schema.COLUMNS WHERE CHARACTER_SET_NAME IS NOT NULL AND TABLE_SCHEMA = ";
    const std::string source = my.query(columns + "'cst'");
    EXPECT_NE(source.find("coll:l1:latin1:latin1_swedish_ci"), std::string::npos) << source;
    EXPECT_EQ(my.query(columns + "'cst_target'"), source) << describe;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(':', id, cs, ci, l1) ORDER BY id SEPARATOR '|') FROM coll",
                       "cst_target"),
              "1:A:x:e|2:a:y:f");
}

// PostgreSQL into PostgreSQL with the tables placed in another schema
// (/OSN): the exclusion constraints and indexes carried as the server
// writes them stand on the tables where the run placed them, and hold
// there as on the source.
TEST(ConstraintStrength, CarriedExclusionsAndIndexesFollowTheRunsSchema)
{
    PgServer& pg = PgServer::instance();
    TempDir work;
    pg.query("DROP DATABASE IF EXISTS cst_source WITH (FORCE)");
    pg.query("CREATE DATABASE cst_source");
    pg.query(kPgSource, "cst_source");
    pg.query("DROP DATABASE IF EXISTS cst_moved WITH (FORCE)");
    pg.query("CREATE DATABASE cst_moved");
    pg.query("CREATE SCHEMA \"Moved On\"; CREATE EXTENSION IF NOT EXISTS btree_gist;", "cst_moved");
    const Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::PgSource("cst_source"),
        {"/U=" + pg.user(), "/T=cst.*", "/OSN=Moved On", "/TARGET=PostgreSQL", "/TVER=15",
         "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=cst_moved", "/TU=" + pg.user()},
        "PostgreSQL");
    const std::string describe = Describe(run);
    // The unique constraint whose NULLs are not distinct, made an index,
    // is made the constraint again, in the run's schema: nothing is named.
    EXPECT_EQ(run.convert.exitCode, 0) << describe;
    EXPECT_EQ(run.log.find("Left for manual work"), std::string::npos) << describe;
    EXPECT_EQ(run.import.exitCode, 0) << describe;
    EXPECT_EQ(pg.query("SELECT string_agg(n.nspname || '.' || k.conname || ' ' || pg_catalog.pg_get_constraintdef(k.oid),"
                       " ' | ') FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_namespace n ON n.oid ="
                       " k.connamespace WHERE k.conname = 'nnd_x'",
                       "cst_moved"),
              "Moved On.nnd_x UNIQUE NULLS NOT DISTINCT (x)");
    // Every index of the source stands in the run's schema, of the same
    // definition but for the schema.
    const std::string indexes = "SELECT string_agg(indexname || ' ' || replace(indexdef, quote_ident(schemaname) || '.', '~.'), ' | '"
                                " ORDER BY indexname) FROM pg_catalog.pg_indexes WHERE schemaname = ";
    const std::string source = pg.query(indexes + "'cst'", "cst_source");
    EXPECT_NE(source.find("ord_left CREATE UNIQUE INDEX ord_left ON ~.ordered"), std::string::npos) << source;
    EXPECT_EQ(pg.query(indexes + "'Moved On'", "cst_moved"), source) << describe;
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_catalog.pg_indexes WHERE schemaname = 'cst'", "cst_moved"), "0");
    const std::string exclusions = "SELECT string_agg(conname || ' ' || pg_catalog.pg_get_constraintdef(oid), ' | '"
                                   " ORDER BY conname) FROM pg_catalog.pg_constraint WHERE contype = 'x'";
    EXPECT_EQ(pg.query(exclusions, "cst_moved"), pg.query(exclusions, "cst_source")) << describe;
    struct Refused {
        const char* statement;
        bool accepted;
    } probes[] = {
        {"INSERT INTO {t}booking VALUES (9, 10, 3, 8)", false},
        {"INSERT INTO {t}booking VALUES (10, 12, 1, 5)", true},
        {"INSERT INTO {t}ordered VALUES (9, 1, 'abc-other')", false},
        {"INSERT INTO {t}nnd VALUES (9, NULL)", false},
    };
    for (const Refused& p : probes) {
        std::string moved = p.statement;
        moved.replace(moved.find("{t}"), 3, "\"Moved On\".");
        EXPECT_EQ(pg.psql(moved, "cst_moved").exitCode == 0, p.accepted) << moved << "\n" << describe;
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, ConstraintStrength,
                         ::testing::Values(Direction{Family::PostgreSql, Family::PostgreSql},
                                           Direction{Family::PostgreSql, Family::MariaDb},
                                           Direction{Family::MariaDb, Family::MariaDb},
                                           Direction{Family::MariaDb, Family::PostgreSql},
                                           Direction{Family::Sqlite, Family::MariaDb},
                                           Direction{Family::Sqlite, Family::PostgreSql}),
                         [](const ::testing::TestParamInfo<Direction>& info) {
                             const auto name = [](Family f) {
                                 return std::string(f == Family::PostgreSql ? "PostgreSql"
                                                    : f == Family::MariaDb  ? "MariaDb"
                                                                            : "Sqlite");
                             };
                             return name(info.param.source) + "Into" + name(info.param.target);
                         });

} // namespace
