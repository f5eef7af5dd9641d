// CHECK constraints read from a SQLite CREATE TABLE text, as sqlite_master
// keeps it: column and table constraints, named and not, among quoted names,
// literals, comments and nested parentheses that hold the words and marks
// of the structure.
#include "table/checks/SqliteChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using VQDBTable::NamedApart;
using VQDBTable::SqliteCheck;
using VQDBTable::SqliteChecksOf;

namespace {

std::string Shown(const std::vector<SqliteCheck>& checks)
{
    std::string out;
    for (const SqliteCheck& c : checks)
        out += "[" + c.name + "|" + c.column + "|" + c.clause + "]";
    return out;
}

} // namespace

TEST(SqliteChecks, ReadFromTheTableText)
{
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"CREATE TABLE t (a INT CHECK (a > 0), b TEXT)", "[|a|a > 0]"},
        {"CREATE TABLE t (a INT, CONSTRAINT pos CHECK(a>0), CHECK (a < 10))", "[pos||a>0][||a < 10]"},
        // A name of each quoting; the name of another constraint is not the
        // check's.
        {"CREATE TABLE t (\"a b\" INT CONSTRAINT \"n\"\"q\" CHECK (\"a b\" <> 0), c INT CONSTRAINT nn NOT NULL CHECK (c IN (1, 2)),"
         " [d] INT CONSTRAINT [x y] CHECK(d), `e` INT CONSTRAINT `b``t` CHECK (e), CONSTRAINT 'lit' CHECK (1))",
         "[n\"q|a b|\"a b\" <> 0][|c|c IN (1, 2)][x y|d|d][b`t|e|e][lit||1]"},
        // Parentheses, commas and the word CHECK inside literals, quoted
        // names and comments; nested calls.
        {"CREATE TABLE t (a TEXT CHECK (a NOT IN ('x)', 'CHECK (y', ',')) -- a ) , CHECK (z)\n, \"check(\" INT,"
         " b INT /* CHECK (b) */ DEFAULT (abs(-1)) CHECK (length(trim(a, ')')) BETWEEN 1 AND (2 + 3)))",
         "[|a|a NOT IN ('x)', 'CHECK (y', ',')][|b|length(trim(a, ')')) BETWEEN 1 AND (2 + 3)]"},
        // A comment inside the expression is one blank; line breaks stay.
        {"CREATE TABLE t (a INT,\n  CHECK (a /* low */>0 -- end\n  AND a < 5))", "[||a  >0  \n  AND a < 5]"},
        // Two checks on a column, a doubled quote in a literal, a typed
        // column with a size, a generated column, keys around.
        {"CREATE TABLE \"t(x\" (id INTEGER PRIMARY KEY, a VARCHAR(10) CHECK (a <> 'it''s') CHECK (a <> ''),"
         " g INT GENERATED ALWAYS AS (id * 2) CHECK (g >= 0), FOREIGN KEY (a) REFERENCES p (a), UNIQUE (a, g))"
         " WITHOUT ROWID",
         "[|a|a <> 'it''s'][|a|a <> ''][|g|g >= 0]"},
        {"create table t (a int constraint c check (a) , check(a>1))", "[c|a|a][||a>1]"},
        // No definition list, or one left open: no checks.
        {"CREATE TABLE t AS SELECT 1 AS a", ""},
        {"CREATE TABLE t (a INT CHECK (a > 0)", ""},
        {"CREATE TABLE t (a INT CHECK (a > 0), b TEXT DEFAULT 'open)", ""},
        {"CREATE TABLE t (a INT CHECK ())", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(SqliteChecksOf(c.sql)), c.expected) << c.sql;
}

TEST(SqliteChecks, EachGetsANameOfItsOwn)
{
    const std::vector<SqliteCheck> checks = {
        {"", "a > 0", "a"}, {"", "a < 9", "a"}, {"", "b > 0", ""}, {"dup", "1", ""},
        {"DUP", "2", ""},   {"", "3", ""},      {"t_check1", "4", ""}};
    EXPECT_EQ(Shown(NamedApart(checks, "t")),
              "[t_a_check|a|a > 0][t_a_check1|a|a < 9][t_check||b > 0][dup||1][DUP1||2][t_check2||3][t_check1||4]");
}

// Each column's declared collation, by the column's name as declared; a
// COLLATE inside an expression is the expression's.
TEST(SqliteChecks, ColumnCollationsReadFromTheTableText)
{
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"CREATE TABLE t (a TEXT COLLATE NOCASE, b TEXT, c VARCHAR(10) collate rtrim UNIQUE, d BINARY)",
         "[a|NOCASE][c|rtrim]"},
        // Quoted names and collations; the last of two holds.
        {"CREATE TABLE \"t\" (\"a b\" TEXT COLLATE \"NOCASE\", [c] TEXT COLLATE BINARY COLLATE RTRIM, `e` TEXT COLLATE 'NOCASE')",
         "[a b|NOCASE][c|RTRIM][e|NOCASE]"},
        // Inside a CHECK, a default, a generated column or a table
        // constraint, COLLATE is no column's.
        {"CREATE TABLE t (a TEXT CHECK (a <> 'x' COLLATE NOCASE), b TEXT DEFAULT ('y' COLLATE RTRIM),"
         " g TEXT AS (a COLLATE NOCASE), UNIQUE (a COLLATE NOCASE), CHECK (b COLLATE NOCASE <> ''))",
         ""},
        // A DEFAULT literal before the column's COLLATE; a comment between.
        {"CREATE TABLE t (a TEXT DEFAULT 'z' /* why */ COLLATE NOCASE NOT NULL, -- note\n b TEXT)", "[a|NOCASE]"},
        {"CREATE TABLE t AS SELECT 1 AS a", ""},
        {"CREATE TABLE t (a TEXT COLLATE NOCASE", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const VQDBTable::SqliteCollation& found : VQDBTable::SqliteCollationsOf(c.sql))
            shown += "[" + found.column + "|" + found.collation + "]";
        EXPECT_EQ(shown, c.expected) << c.sql;
    }
}

// A generated column's expression stands nowhere but in its table's text:
// the expression as written inside AS ( ), its kind the word after it.
TEST(SqliteChecks, GeneratedColumnsReadFromTheTableText)
{
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"CREATE TABLE t (a TEXT, g TEXT GENERATED ALWAYS AS (a || 'x') STORED, h INT AS (length(a)) VIRTUAL,"
         " i AS (a), b INT)",
         "[g|a || 'x'|S][h|length(a)|V][i|a|V]"},
        // Quoted names, brackets, a comma, a quote and a parenthesis in a
        // literal, a comment inside the expression, lower-case words.
        {"CREATE TABLE \"t\" (\"a b\" TEXT, [g \"1\"] text generated always as ((\"a b\" || ',)''(') /* c */ || x) stored,"
         " `h` INT as (CAST(\"a b\" AS INTEGER)))",
         "[g \"1\"|(\"a b\" || ',)''(')   || x|S][h|CAST(\"a b\" AS INTEGER)|V]"},
        // An AS inside a CHECK, a default or a CAST is no generated column's.
        {"CREATE TABLE t (a INT CHECK (CAST(a AS TEXT) <> ''), b TEXT DEFAULT (CAST(1 AS TEXT)), CHECK (a > 0))",
         ""},
        {"CREATE TABLE t AS SELECT 1 AS a", ""},
        {"CREATE TABLE t (a INT, g INT AS (a + 1", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const VQDBTable::SqliteGenerated& g : VQDBTable::SqliteGeneratedOf(c.sql))
            shown += "[" + g.column + "|" + g.expression + "|" + (g.stored ? "S" : "V") + "]";
        EXPECT_EQ(shown, c.expected) << c.sql;
    }
}

// Only DEFERRABLE INITIALLY DEFERRED defers a key in SQLite; every other
// form is checked at each statement.
TEST(SqliteChecks, DeferredForeignKeysReadFromTheTableText)
{
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"CREATE TABLE c (id INTEGER PRIMARY KEY, p INTEGER REFERENCES par (id) DEFERRABLE INITIALLY DEFERRED,"
         " q INTEGER REFERENCES \"Par Two\" DEFERRABLE INITIALLY IMMEDIATE, r INTEGER REFERENCES par DEFERRABLE,"
         " s INTEGER REFERENCES par NOT DEFERRABLE INITIALLY DEFERRED)",
         "[p>par]"},
        {"CREATE TABLE c (a INT, b INT, CONSTRAINT both_ FOREIGN KEY (a, \"b\") REFERENCES main.pair (x, y)"
         " ON DELETE CASCADE MATCH SIMPLE DEFERRABLE INITIALLY DEFERRED, FOREIGN KEY (b) REFERENCES other (z))",
         "[a,b>pair]"},
        {"CREATE TABLE c (a INT CHECK (a IN (SELECT 'DEFERRABLE INITIALLY DEFERRED')))", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const VQDBTable::SqliteForeignKey& key : VQDBTable::SqliteDeferredKeysOf(c.sql)) {
            shown += "[";
            for (std::size_t i = 0; i < key.columns.size(); ++i)
                shown += (i ? "," : "") + key.columns[i];
            shown += ">" + key.table + "]";
        }
        EXPECT_EQ(shown, c.expected) << c.sql;
    }
}

TEST(SqliteChecks, APartialIndexsConditionReadFromItsText)
{
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"CREATE INDEX o ON t (state) WHERE state = 'open'", "state = 'open'"},
        {"CREATE UNIQUE INDEX \"w h\" ON \"t\" (lower(a), (b + 1) DESC) /* c */ WHERE (a IS NOT NULL) AND b > 0;",
         "(a IS NOT NULL) AND b > 0"},
        {"CREATE INDEX o ON t (state)", ""},
        {"CREATE INDEX o ON t (CASE WHEN a THEN 1 END)", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQDBTable::SqliteIndexWhereOf(c.sql), c.expected) << c.sql;
}
