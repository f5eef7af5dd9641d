// The fuzz harness's tally of the kinds a conversion keeps, over scripts
// whose statements were tried on psql 15 (-e), the mariadb client 10.11
// (-v, --force, with its server) and sqlite3 3.40 themselves, and its
// reading of a written script's notes and of the statements the conversion
// writes beside a CREATE TABLE.
#include "SentKinds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// INSERT, UPDATE, DELETE, DROP, TRUNCATE, GRANT, REVOKE.
using Tally = std::array<std::size_t, fuzzkinds::kKeptKinds.size()>;

struct Case {
    const char* label;
    VQDB::ScriptDialect dialect;
    std::string_view script;
    Tally sent;
    Tally run;
    std::size_t copies;
};

const Case kCases[] = {
    // psql runs neither the DELETE of a false branch nor one \r clears,
    // nor what follows \q; a word in a string or a comment is none.
    {"psql", VQDB::ScriptDialect::PostgreSql,
     "INSERT INTO t VALUES (1);\n\\if false\nDELETE FROM keepme;\n\\endif\n\\copy t FROM stdin\n2\n\\.\n"
     "COPY t FROM stdin;\n3\n\\.\n/* c */ UPDATE t SET id = id;\nSELECT 'DELETE';\nDELETE FROM keepme \\r\n"
     "DROP TABLE IF EXISTS nothere;\n\\q\nTRUNCATE keepme;\n",
     {1, 1, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}, 2},
    // The client sends the two DELETEs under ";;" as one text, which the
    // server runs as two; a REPLACE is tallied as the INSERT the conversion
    // may write for it; a versioned comment's text is the statement's.
    {"mysql client", VQDB::ScriptDialect::MySql,
     "INSERT INTO t VALUES (1);\nREPLACE INTO t VALUES (2);\nDELIMITER ;;\nDELETE FROM a; DELETE FROM b;;\n"
     "DELIMITER ;\n/*!40000 DROP TABLE x*/;\n# DELETE FROM c;\nSELECT \"DELETE\";\nquit\nDELETE FROM c;\n",
     {2, 0, 1, 1, 0, 0, 0}, {2, 0, 2, 1, 0, 0, 0}, 0},
    // The shell loses the rest of a line's read after a NUL byte, its
    // line break with it: the next line joins the statement there.
    {"sqlite3", VQDB::ScriptDialect::Sqlite,
     std::string_view("INSERT INTO t VALUES(1);\nGRANT x;\nSELECT 1\0; DELETE FROM t;\nUPDATE t SET id = 1;\n"
                      "REVOKE y;\n",
                      91),
     {1, 0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 0, 1, 1}, 0},
    // A kind's word run on by a digit is another word (sqlite3 3.40:
    // 'near "DELETE2FROM": syntax error'; psql and the mariadb client send
    // it, refused alike).
    {"a word of a kind run on by digits", VQDB::ScriptDialect::Sqlite,
     "DELETE2FROM t;\nINSERT1 INTO t VALUES(1);\nDELETE FROM t;\n", {0, 0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, 0},
    {"a word of a kind run on by digits, psql", VQDB::ScriptDialect::PostgreSql,
     "DELETE2FROM t;\nDROP9 TABLE t;\nDELETE FROM t;\n", {0, 0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0}, 0},
    // psql holds the INSERT the branch it takes leaves open across the
    // branch it skips and sends it with "(2)" (tried on psql 15 -e: 2
    // stored); the "(1);" it skips sends nothing.
    {"psql: a statement held across a decided conditional", VQDB::ScriptDialect::PostgreSql,
     "\\if true\nINSERT INTO t VALUES\n\\else\n(1);\n\\endif\n(2);\n", {1, 0, 0, 0, 0, 0, 0},
     {1, 0, 0, 0, 0, 0, 0}, 0},
};

} // namespace

TEST(SentKinds, TalliesTheKeptKindsTheSourcesClientSends)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const fuzzkinds::Kinds kinds = fuzzkinds::SourceKinds(c.script, c.dialect);
        EXPECT_EQ(kinds.sent, c.sent);
        EXPECT_EQ(kinds.run, c.run);
        EXPECT_EQ(kinds.copies, c.copies);
    }
}

// A flagged statement's note holds its text in line comments; a word of a
// kind in a string is none, in a block comment it is.
TEST(SentKinds, ReadsTheKindsTheNotesOfAWrittenScriptName)
{
    const fuzzkinds::Kinds noted = fuzzkinds::NotedKinds(
        "-- Unconverted statement (line 5), needs manual work:\n-- DELETE FROM t;\n"
        "INSERT INTO t VALUES ('DELETE');\n/* DROP TABLE x */\nUPDATE t SET a = 1; -- truncated\n",
        VQDB::ScriptDialect::PostgreSql);
    EXPECT_EQ(noted.sent, (Tally{0, 0, 1, 1, 0, 0, 0}));
}

// MySQL's CREATE TABLE with its comments, a key, an ON UPDATE
// CURRENT_TIMESTAMP and a foreign key, and a sequence with its comment, as
// the conversion writes them into PostgreSQL: seven statements beside the
// tables and the sequence; an index or a comment on a table the script does
// not create is none of them.
TEST(SentKinds, CountsTheStatementsWrittenBesideACreatedTable)
{
    const std::string_view written =
        "CREATE TABLE \"t\" (\"id\" INTEGER PRIMARY KEY, \"ts\" TIMESTAMP(0) DEFAULT CURRENT_TIMESTAMP);\n"
        "COMMENT ON TABLE \"t\" IS 'tab';\nCOMMENT ON COLUMN \"t\".\"ts\" IS 'c';\n"
        "CREATE INDEX \"k\" ON \"t\" (\"ts\");\n"
        "CREATE OR REPLACE FUNCTION \"t_on_update\"() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN\n"
        "  NEW.\"ts\" := CURRENT_TIMESTAMP;\n  RETURN NEW;\nEND';\n"
        "CREATE TRIGGER \"on_update_current_timestamp\" BEFORE UPDATE ON \"t\" FOR EACH ROW EXECUTE FUNCTION "
        "\"t_on_update\"();\n"
        "CREATE SEQUENCE \"public\".\"s1\" START WITH 3;\nCOMMENT ON SEQUENCE \"public\".\"s1\" IS 'x';\n"
        "CREATE TABLE \"a7\" (\"id\" INTEGER);\nINSERT INTO \"t\" VALUES (1, NULL);\n"
        "CREATE INDEX \"i\" ON \"other\" (\"a\");\nCOMMENT ON TABLE st IS 'x';\n"
        "ALTER TABLE \"a7\" ADD CONSTRAINT \"fk\" FOREIGN KEY (\"id\") REFERENCES \"t\" (\"id\");\n";
    EXPECT_EQ(fuzzkinds::CompanionsOf(written, VQDB::ScriptDialect::PostgreSql), 7u);
}

// The statements a MySQL-family ALTER TABLE of several changes and a
// RENAME TABLE of several pairs become into PostgreSQL beyond the one the
// log counts each as (the conversion writes one statement of each change
// and of each pair, tried on this build: mysql_forms.sql); those of a table
// the script created before are counted beside it.
TEST(SentKinds, CountsTheStatementsOfTheChangesOfOneAlterBeyondTheFirst)
{
    struct Case {
        const char* label;
        std::string_view script;
        std::size_t beyond;
    };
    const Case cases[] = {
        {"three changes, two pairs",
         "ALTER TABLE a MODIFY v VARCHAR(40), ALTER COLUMN w SET DEFAULT 0, DROP PRIMARY KEY;\n"
         "RENAME TABLE a TO b, c TO d;\nINSERT INTO t VALUES (1);\n",
         3},
        {"one change, one pair, no ALTER", "ALTER TABLE a ADD INDEX ia (v);\nRENAME TABLE a TO b;\nSELECT 1, 2;\n", 0},
        // Commas inside brackets, literals, quoted names and comments part
        // nothing.
        {"commas inside brackets, quotes and comments",
         "ALTER TABLE `x,y` ADD KEY k (a, b), ADD COLUMN c ENUM('p,q', 'r') /* s, t */ DEFAULT 'p,q';\n", 1},
        {"after the table's CREATE TABLE",
         "CREATE TABLE a (id int, v text);\nALTER TABLE a ADD KEY kv (v), ADD INDEX iw (id);\n"
         "RENAME TABLE a TO b, c TO d, e TO f;\n",
         1},
        {"a qualified RENAME TABLES, ALTER ONLINE IGNORE",
         "RENAME TABLES s.a TO s.b, s.c TO s.d;\nALTER ONLINE IGNORE TABLE a DROP x, DROP y;\n", 2},
        // Under another delimiter the client sends a text of several
        // statements, each converted as its own.
        {"in a text sent under another delimiter",
         "DELIMITER $$\nALTER TABLE a DROP x, DROP y; RENAME TABLE a TO b, c TO d$$\nDELIMITER ;\n", 2},
        // Read as the client reads: in a comment or a string, none; after a
        // line holding a NUL byte, where the client stops, none.
        {"in comments and strings", "-- ALTER TABLE a DROP x, DROP y;\nSELECT 'RENAME TABLE a TO b, c TO d';\n", 0},
        {"after a NUL byte's line", std::string_view("SELECT 1;\nx\0\nALTER TABLE a DROP x, DROP y;\n", 43), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(fuzzkinds::PiecesBeyondTheirStatements(c.script), c.beyond);
    }
    // A CREATE TABLE the conversion flagged made no table the changes of an
    // ALTER TABLE of it stand beside in the written script (mysql_forms.sql
    // with its first CREATE TABLE broken, found by a campaign): each change
    // beyond the first is the run's, as for a table the script never made.
    const std::string_view script = "CREATE TABLE a (id int, v text, KEY k (v) USING H]]ASH);\n"
                                    "CREATE TABLE b (id int);\nALTER TABLE a ADD KEY kv (v), ADD INDEX iw (id);\n"
                                    "ALTER TABLE b ADD KEY kb (id), ADD INDEX ib (id);\n";
    const std::string_view written = "-- Unconverted statement (line 1), needs manual work:\n"
                                     "-- CREATE TABLE a (id int, v text, KEY k (v) USING H]]ASH);\n\n"
                                     "CREATE TABLE \"b\" (\"id\" INTEGER);\nCREATE INDEX \"kv\" ON \"a\" (\"v\");\n"
                                     "CREATE INDEX \"iw\" ON \"a\" (\"id\");\nCREATE INDEX \"kb\" ON \"b\" (\"id\");\n"
                                     "CREATE INDEX \"ib\" ON \"b\" (\"id\");\n";
    EXPECT_EQ(fuzzkinds::PiecesBeyondTheirStatements(script), 0u);
    EXPECT_EQ(fuzzkinds::PiecesBeyondTheirStatements(script, written), 1u);
}

// The table each statement of a kept kind names, as the harness compares
// the written script's with the source's: past the words that say how it
// runs, its quotes off, the last part of a qualified name, in lower case;
// none for a GRANT, for no name, or for one the conversion may write
// otherwise.
TEST(SentKinds, NamesTheTableOfAStatementOfAKeptKind)
{
    using VQDB::ScriptDialect;
    const struct {
        ScriptDialect dialect;
        std::string_view statement;
        std::string_view object;
    } kCases[] = {
        {ScriptDialect::PostgreSql, "DELETE FROM keepme", "2 keepme"},
        {ScriptDialect::PostgreSql, "/* c */ DELETE FROM ONLY public.\"KeepMe\" WHERE id = 1", "2 keepme"},
        {ScriptDialect::PostgreSql, "INSERT INTO t (id) VALUES (1)", "0 t"},
        {ScriptDialect::PostgreSql, "DROP TABLE IF EXISTS -- why\n keepme, t", "3 keepme"},
        {ScriptDialect::PostgreSql, "TRUNCATE TABLE ONLY a.b.c", "4 c"},
        {ScriptDialect::PostgreSql, "COPY t (id) FROM stdin", "0 t"},
        {ScriptDialect::MySql, "REPLACE LOW_PRIORITY INTO `db`.`t` VALUES (1)", "0 t"},
        {ScriptDialect::MySql, "/*!40000 DROP DATABASE IF EXISTS v*/", "3 v"},
        {ScriptDialect::MySql, "UPDATE IGNORE t SET id = 2", "1 t"},
        {ScriptDialect::MySql, "DELETE # c\n QUICK FROM keepme", "2 keepme"},
        {ScriptDialect::Sqlite, "INSERT OR REPLACE INTO [main].[t] VALUES (1)", "0 t"},
        {ScriptDialect::Sqlite, "DROP VIEW v", "3 v"},
        // A table named by a word that says how a statement runs
        // elsewhere, written with quotes or without.
        {ScriptDialect::PostgreSql, "INSERT INTO rollback (release) VALUES (1)", "0 rollback"},
        {ScriptDialect::MySql, "INSERT INTO `rollback` VALUES (1)", "0 rollback"},
        {ScriptDialect::Sqlite, "INSERT OR ROLLBACK INTO ignore VALUES (1)", "0 ignore"},
        {ScriptDialect::PostgreSql, "DROP INDEX CONCURRENTLY IF EXISTS ix", "3 ix"},
        {ScriptDialect::PostgreSql, "GRANT ALL ON t TO u", ""},
        {ScriptDialect::PostgreSql, "DELETE FROM", ""},
        {ScriptDialect::PostgreSql, "DELETE FROM (x)", ""},
        {ScriptDialect::PostgreSql, "INSERT INTO \"caf\xc3\xa9\" VALUES (1)", ""},
        {ScriptDialect::MySql, "DROP USER 'u'@'h'", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(fuzzkinds::ObjectOf(c.statement, c.dialect), c.object);
    }
}

// Each statement of a kept kind the client sends is named with its table,
// a COPY's and a \copy's apart (whose rows may arrive as INSERTs), so that
// a DELETE of keepme written where psql sends a DELETE of t is one the
// source's client never sends, with every count of the kinds the same.
TEST(SentKinds, NamesTheTablesOfWhatTheSourcesClientSends)
{
    const fuzzkinds::Kinds kinds = fuzzkinds::SourceKinds(
        "DELETE FROM t;\nSELECT 'DELETE FROM keepme;';\nCOPY c1 FROM stdin;\n1\n\\.\n\\copy c2 FROM stdin\n2\n\\.\n"
        "\\if false\nDROP TABLE keepme;\n\\endif\n",
        VQDB::ScriptDialect::PostgreSql);
    EXPECT_EQ(kinds.objects, (std::vector<std::string>{"2 t"}));
    EXPECT_EQ(kinds.copied, (std::vector<std::string>{"0 c1", "0 c2"}));
    const fuzzkinds::Kinds under = fuzzkinds::SourceKinds(
        "DELIMITER ;;\nDELETE FROM a; INSERT INTO b VALUES (1);;\nDELIMITER ;\n", VQDB::ScriptDialect::MySql);
    EXPECT_EQ(under.objects, (std::vector<std::string>{"2 a", "2 a", "0 b"}));
}
