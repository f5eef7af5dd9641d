#include "texthelpers/BetweenTokens.h"

#include "dbms/DBMSTypes.h"

#include <gtest/gtest.h>

namespace {

const std::string kZwsp = "\xE2\x80\x8B";
const std::string kNbsp = "\xC2\xA0";
const std::string kWideComma = "\xEF\xBC\x8C";

std::string Cleaned(const std::string& text, std::int64_t dbms)
{
    return VQDB::ReplaceBetweenTokens(text, {{kZwsp, " "}, {kNbsp, " "}, {kWideComma, ","}}, VQDB::TokenRulesFor(dbms));
}

} // namespace

// Between tokens the three characters stand for a blank or a comma; in a
// literal, a quoted name or a comment they are data, whatever the dialect
// quotes with.
TEST(BetweenTokens, OnlyTheGapsBetweenTokensChange)
{
    const std::string z = kZwsp, n = kNbsp, w = kWideComma;
    struct Case {
        std::int64_t dbms;
        std::string text;
        std::string expected;
    } cases[] = {
        {VQDB_DB_ORA, "SELECT" + z + "a" + w + n + "b FROM t", "SELECT a, b FROM t"},
        {VQDB_DB_ORA, "VALUES ('a" + z + n + w + "b', 'it''s" + n + "')", "VALUES ('a" + z + n + w + "b', 'it''s" + n + "')"},
        {VQDB_DB_POSTGRESQL, "CREATE TABLE \"t" + z + "\" (\"c" + n + "\"\"" + w + "\" INT DEFAULT 'x" + n + "')" + n,
         "CREATE TABLE \"t" + z + "\" (\"c" + n + "\"\"" + w + "\" INT DEFAULT 'x" + n + "') "},
        {VQDB_DB_POSTGRESQL, "-- a" + n + "\nSELECT 1" + w + "/* b" + w + " */2", "-- a" + n + "\nSELECT 1,/* b" + w + " */2"},
        {VQDB_DB_POSTGRESQL, "AS $f$ x" + n + " $f$" + n + "$1" + n, "AS $f$ x" + n + " $f$ $1 "},
        // A backslash escapes the quote in the MySQL family only.
        {VQDB_DB_MARIADB, "VALUES ('it\\'s" + n + "'" + w + " `a``" + z + "`) # c" + w + "\n" + w,
         "VALUES ('it\\'s" + n + "', `a``" + z + "`) # c" + w + "\n,"},
        {VQDB_DB_POSTGRESQL, "VALUES ('a\\'" + w + "'b" + n + "')", "VALUES ('a\\','b" + n + "')"},
        {VQDB_DB_MSSQL, "SELECT [a" + n + "]]" + w + "]" + w + "1", "SELECT [a" + n + "]]" + w + "],1"},
        // An unclosed literal keeps the rest of the text.
        {VQDB_DB_ORA, "SELECT 'a" + n, "SELECT 'a" + n},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cleaned(c.text, c.dbms), c.expected) << c.text;
}

// The replacements read a script as its client does: outside a string the
// mysql client takes \' for a command of one letter, which opens no string;
// a command's words (\u, system, DELIMITER, psql's meta-commands) are the
// client's own; psql's rows are data whatever their head, a "\." in a CSV
// field ends them where psql ends them, and psql reads nothing after \q
// (what follows is read by the dialect's rules, as the converter reads it).
TEST(BetweenTokens, TheScriptIsReadAsItsClientReadsIt)
{
    const std::string z = kZwsp, n = kNbsp, w = kWideComma;
    struct Case {
        std::int64_t dbms;
        std::string text;
        std::string expected;
    } cases[] = {
        {VQDB_DB_MARIADB, "SELECT \\' 1" + w + n + "2, 'it''s" + n + "'" + w + "3;",
         "SELECT \\' 1, 2, 'it''s" + n + "',3;"},
        {VQDB_DB_MySQL, "SELECT \\\" 1" + w + "2 \\` " + n + "x;", "SELECT \\\" 1,2 \\`  x;"},
        {VQDB_DB_MARIADB, "SELECT 1 \\u db" + n + "\nSELECT 2" + w + "3;", "SELECT 1 \\u db" + n + "\nSELECT 2,3;"},
        {VQDB_DB_MARIADB, "system echo" + n + "x;\nSELECT" + n + "1; -- a" + n + "\n/*! SELECT" + n + "2 */;",
         "system echo" + n + "x;\nSELECT 1; -- a" + n + "\n/*! SELECT 2 */;"},
        {VQDB_DB_MARIADB, "DELIMITER ;;" + n + "\nSELECT" + n + "1;;", "DELIMITER ;;" + n + "\nSELECT 1;;"},
        // \c takes no argument: what follows on its line is SQL.
        {VQDB_DB_MARIADB, "SELECT 1 \\c SELECT" + n + "2;", "SELECT 1 \\c SELECT 2;"},
        // A "--" before no blank is no comment in the MySQL family.
        {VQDB_DB_MARIADB, "SELECT 1--1" + w + "2;", "SELECT 1--1,2;"},
        {VQDB_DB_POSTGRESQL, "\\echo it's" + n + "\nSELECT" + n + "'a" + n + "';", "\\echo it's" + n + "\nSELECT 'a" + n + "';"},
        {VQDB_DB_POSTGRESQL, "COPY t FROM stdin; SELECT" + n + "1;\n1\ta" + n + "\n\\.\nSELECT" + w + "2;",
         "COPY t FROM stdin; SELECT 1;\n1\ta" + n + "\n\\.\nSELECT,2;"},
        {VQDB_DB_POSTGRESQL, "COPY t FROM stdin CSV;\n\"a" + n + "\n\\.\nSELECT" + n + "1;\"",
         "COPY t FROM stdin CSV;\n\"a" + n + "\n\\.\nSELECT 1;\""},
        {VQDB_DB_POSTGRESQL, "SELECT E'a\\'" + n + "';\n\\q\nSELECT" + n + "'b" + n + "';",
         "SELECT E'a\\'" + n + "';\n\\q\nSELECT 'b" + n + "';"},
        // A back quote quotes nothing in PostgreSQL.
        {VQDB_DB_POSTGRESQL, "SELECT `a" + n + "`;", "SELECT `a `;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cleaned(c.text, c.dbms), c.expected) << c.text;
}

// A quoted name with a line break or a carriage return, found outside the
// literals and comments that may hold them.
TEST(BetweenTokens, QuotedNamesHoldingALineBreak)
{
    struct Case {
        std::int64_t dbms;
        std::string text;
        std::string expected;
    } cases[] = {
        {VQDB_DB_POSTGRESQL, "CREATE TABLE \"a\nb\" (c INT);", "\"a\nb\""},
        {VQDB_DB_POSTGRESQL, "INSERT INTO t VALUES ('a\nb'); -- \"x\n\nSELECT \"c\rd\"", "\"c\rd\""},
        {VQDB_DB_POSTGRESQL, "/* \"a\nb\" */ SELECT \"ab\"", ""},
        // PostgreSQL's comments nest, the MySQL family's do not.
        {VQDB_DB_POSTGRESQL, "/* a /* b */ \"c\nd\" */ SELECT /*/ x /**/ */ \"e\rf\"", "\"e\rf\""},
        {VQDB_DB_MARIADB, "/* a /* b */ `c\nd` */", "`c\nd`"},
        {VQDB_DB_MARIADB, "INSERT INTO `t` VALUES (\"a\nb\"); CREATE TABLE `x\ny` (c INT)", "`x\ny`"},
        {VQDB_DB_MSSQL, "SELECT [a\r\nb] FROM t", "[a\r\nb]"},
        // The rows of pg_dump's COPY are data: an apostrophe in one row
        // and double quotes in a later one open nothing.
        {VQDB_DB_POSTGRESQL,
         "COPY public.t (id, v) FROM stdin;\n1\tO'Brien\n2\tsaid \"hi\n3\tthere\"\n\\.\nCREATE TABLE \"ok\" (c INT);", ""},
        {VQDB_DB_POSTGRESQL, "COPY t FROM STDIN ;\r\n1\t\"a\r\n\\.\r\nSELECT \"c\nd\"", "\"c\nd\""},
        // A column named stdin is no COPY.
        {VQDB_DB_POSTGRESQL, "SELECT stdin;\nSELECT \"a\nb\"", "\"a\nb\""},
        // Every head psql sends reads rows: a WHERE and its ";" on lines of
        // their own, and psql's \copy from stdin.
        {VQDB_DB_POSTGRESQL, "COPY t FROM stdin\nWHERE a > 1\n;\n\"x\ny\"\n\\.\nSELECT \"c\nd\"", "\"c\nd\""},
        {VQDB_DB_POSTGRESQL, "\\copy t from stdin\n\"x\ny\"\n\\.\nSELECT \"c\nd\"", "\"c\nd\""},
        // CSV rows with their options: a quoted field holds line breaks,
        // but a "\." line inside it ends the rows, as psql ends them, and
        // the field's rest is script: its quote opens a name that runs to
        // the next one.
        {VQDB_DB_POSTGRESQL,
         "COPY t FROM stdin WITH (FORMAT csv, DELIMITER ';');\n1;\"a\n\\.\nb\"\n\\.\nCREATE TABLE \"ok\" (c INT);",
         "\"\n\\.\nCREATE TABLE \""},
        {VQDB_DB_POSTGRESQL, "COPY t FROM stdin CSV HEADER;\nid\n\"x\ny\"\n\\.\nSELECT \"c\nd\"", "\"c\nd\""},
        // A table named stdin is read as SQL.
        {VQDB_DB_POSTGRESQL, "SELECT * FROM stdin WHERE a = 1;\nSELECT \"a\nb\"", "\"a\nb\""},
        {VQDB_DB_POSTGRESQL, "DELETE FROM stdin;\nSELECT \"a\nb\"", "\"a\nb\""},
        {VQDB_DB_POSTGRESQL, "SELECT x FROM stdin;\nSELECT \"a\nb\"", "\"a\nb\""},
        // A COPY's head with a qualified, quoted name and its columns.
        {VQDB_DB_POSTGRESQL, "COPY \"s\".\"t x\" (a, \"b\") FROM stdin;\n\"a\nb\"\n\\.\nSELECT \"c\nd\"", "\"c\nd\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQDB::FirstQuotedNameHolding(c.text, "\r\n", VQDB::TokenRulesFor(c.dbms)), c.expected) << c.text;
}

// The line ends of a psql script are written as line feeds between tokens,
// and the rows of its COPY keep theirs whatever their first character (a
// CSV field's carriage return is data), with the line end of their head.
TEST(BetweenTokens, TheRowsOfACopyKeepTheirLineEnds)
{
    const VQDB::TokenRules rules = VQDB::TokenRulesFor(VQDB_DB_POSTGRESQL);
    EXPECT_EQ(VQDB::NormalizedLineEnds("SELECT 1;\r\nCOPY t FROM stdin CSV;\r\n-1\r\n\"a\r\nb\"\r\n\\.\r\nSELECT 2;\r\n", rules),
              "SELECT 1;\nCOPY t FROM stdin CSV;\r\n-1\r\n\"a\r\nb\"\r\n\\.\r\nSELECT 2;\n");
    EXPECT_EQ(VQDB::NormalizedLineEnds("\\copy t from stdin\r\n/x\r\n\\.\r\nSELECT 2;\r\n", rules),
              "\\copy t from stdin\r\n/x\r\n\\.\r\nSELECT 2;\n");
    // A comment on the head's line ends at its own line end.
    EXPECT_EQ(VQDB::NormalizedLineEnds("COPY t FROM stdin CSV; -- note\r\n\"a\r\n\\.\r\n", rules),
              "COPY t FROM stdin CSV; -- note\n\"a\r\n\\.\r\n");
}
