// The fuzz harness's count of what a script's own client sends, over
// scripts whose statements were counted on psql 15, the mariadb client
// 10.11 (with --force) and sqlite3 3.40 themselves, each statement the
// server received with text beyond blanks and comments; where the count
// reads a group as the conversion's log counts it (a psql conditional, a
// stored program's body the mysql client cuts), the row says so.
#include "ClientSends.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Case {
    const char* label;
    VQDB::ScriptDialect dialect;
    std::string_view script;
    std::size_t sends;
};

// A COPY row of 2,000 bytes after a NUL byte, then "\.", a statement,
// "\." and a statement.
const std::string kLongNulRow = std::string("COPY t FROM stdin;\n1", 20) + '\0' + std::string(2000, 'x') +
                                "\n\\.\nSELECT 5;\n\\.\nSELECT 3;\n";

const Case kCases[] = {
    // psql sends ";" and "/* */;" too, which run nothing; \g sends, \r
    // clears, \copy sends its COPY, a ";" inside brackets ends nothing,
    // a false branch and what follows \q are never sent.
    {"psql", VQDB::ScriptDialect::PostgreSql,
     "CREATE TABLE t (id int);\nINSERT INTO t VALUES (1);\n-- c\n;\n/* only a comment */;\nSELECT 1 \\g\n"
     "\\copy t FROM stdin\n5\n\\.\nSELECT 2 \\r\nSELECT 3;\n\\if false\nDELETE FROM t;\n\\endif\nSELECT (1;\n2);\n"
     "\\q\nSELECT 4;\n",
     6},
    {"psql: COPY rows are no statements, the rest of the head's line runs after them",
     VQDB::ScriptDialect::PostgreSql, "COPY t (id) FROM stdin; INSERT INTO t VALUES (2);\n1;\n\\.\nSELECT 1;\n", 3},
    // psql may send both statements of a branch a variable chooses; the
    // conversion flags the conditional whole, and the log counts it once.
    {"psql: a conditional a variable decides counts once", VQDB::ScriptDialect::PostgreSql,
     "\\if :x\nINSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n\\endif\nSELECT 1;\n", 2},
    // One the script decides is converted as psql takes it: the statements
    // of the branch it runs count each, those of the branches it skips none
    // (an undecided one inside it once).
    {"psql: a decided conditional counts what psql runs", VQDB::ScriptDialect::PostgreSql,
     "\\if true\nINSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n\\else\nDELETE FROM t;\n\\endif\nSELECT 1;\n"
     "\\if maybe\nSELECT 2;\n\\elif on\n\\if :x\nSELECT 3;\nSELECT 4;\n\\endif\nSELECT 5;\n\\endif\n",
     5},
    // psql holds a statement across a decided conditional's commands and
    // sends the text of the branch it takes: three INSERTs and one SELECT.
    {"psql: a statement held across a decided conditional counts as psql sends it", VQDB::ScriptDialect::PostgreSql,
     "INSERT INTO t VALUES\n\\if true\n(1);\nINSERT INTO t VALUES (2);\nINSERT INTO t VALUES\n\\endif\n(3);\n"
     "SELECT 1\n\\if false\n; DELETE FROM keepme;\n\\endif\n, 2;\n",
     4},
    // A COPY's rows hold no command: the \endif among them is a row, and
    // psql reads the conditional to the text's end (two COPYs, the INSERT
    // of the branch taken at the end; the DELETEs skipped). Where a \q
    // stops psql inside one left open, it counts once.
    {"psql: a conditional whose endif is a COPY's row counts what psql runs", VQDB::ScriptDialect::PostgreSql,
     "\\if true\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\n\\if false\nDELETE FROM t;\n\\endif\n"
     "COPY t FROM stdin;\nr2\n\\.\n\\else\nDELETE FROM t;\n\\elif true\nSELECT 2;\n\\endif\n"
     "\\if no\nDELETE FROM t;\n\\else\nINSERT INTO t VALUES (1)",
     3},
    {"psql: one left open that a \\q stops counts once", VQDB::ScriptDialect::PostgreSql,
     "\\if true\nINSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n\\q\n", 1},
    // psql holds the INSERT across a conditional a variable decides: with
    // x unset it sends `INSERT ... ('d')`, with x true the INSERT of 'c'
    // and a refused `('d')` (tried on psql 15 -e); the conversion flags the
    // INSERT, the conditional and the statement psql may join to it as
    // one, and the log counts it once, as here. A statement that crosses
    // the \endif psql ends where its reader does, and the next is its own.
    {"psql: a statement a variable may join to one held across its conditional", VQDB::ScriptDialect::PostgreSql,
     "INSERT INTO t VALUES\n\\if :x\n('c');\n\\endif\n('d');\nSELECT 1;\n", 2},
    {"psql: ... held across its \\else", VQDB::ScriptDialect::PostgreSql,
     "\\if :x\nINSERT INTO t VALUES\n\\else\nSELECT 1;\n\\endif\n(1);\nSELECT 2;\n", 2},
    {"psql: ... held across its \\endif", VQDB::ScriptDialect::PostgreSql,
     "INSERT INTO t VALUES\n\\if :x\n\\endif\n(1);\nSELECT 2;\n\\if :x\nINSERT INTO t VALUES\n\\endif\n(1);\n"
     "SELECT 3;\n",
     4},
    // psql refuses a \\copy with no FROM or TO after its table, or no word
    // after it, and sends nothing (tried on psql 15: the three COPYs of
    // the server's log).
    {"psql: a \\copy it refuses by its words", VQDB::ScriptDialect::PostgreSql,
     "\\copy t FRAM stdin\n\\copy t from\n\\copy (SELECT 1) to stdout\n\\copy t(id) from stdin\nx\n\\.\n\\copy t\n"
     "\\copy \"t\" (id) FROM stdin\ny\n\\.\n",
     3},
    // At the end of a branch that ran psql keeps what it holds, and holds
    // it again after the branch it skips: the INSERT left open takes
    // "(2)", and the one the branch sent is not held after the \\endif
    // (tried on psql 15: 2, 5 and 7 stored).
    {"psql: what a branch that ran leaves held", VQDB::ScriptDialect::PostgreSql,
     "\\if true\nINSERT INTO t VALUES\n\\else\n(1);\n\\endif\n(2);\nINSERT INTO t VALUES\n\\if true\n(5);\n\\else\n"
     "SELECT 9;\n\\endif\nINSERT INTO t VALUES (7);\n",
     3},
    {"psql: a quote the text never closes", VQDB::ScriptDialect::PostgreSql, "SELECT 1;\nSELECT 'a;\n", 1},
    // The statements of one text of the mysql client as the conversion
    // writes them into PostgreSQL, each after the first in the false
    // branch of a conditional on psql's ERROR of its own: psql sends each
    // up to the first the server refuses (tried on psql 15 with
    // ON_ERROR_STOP off, the second refused: 1 and 2 sent, 3 not), and
    // each conditional counts once, as the statement it holds.
    {"psql: each statement after the first of a text waits on the one before it", VQDB::ScriptDialect::PostgreSql,
     "INSERT INTO t VALUES (1) ;\n\\if :ERROR\n\\else\n-- c\nINSERT INTO t VALUES (2) ;\n\\endif\n\\if :ERROR\n"
     "\\else\nINSERT INTO t VALUES (3);\n\\endif\nSELECT 4;\n",
     4},
    // The mariadb client sends /*!99999 */ too, which the server reads as
    // a comment; USE and \u (as Init DB), \g, \G, a routine under its
    // DELIMITER; \c clears, nothing after quit.
    {"mysql client", VQDB::ScriptDialect::MySql,
     "CREATE TABLE t (id int);\nINSERT INTO t VALUES (1);\n/* c */;\n-- x\n;\n/*!40000 INSERT INTO t VALUES (2)*/;\n"
     "/*!99999 INSERT INTO t VALUES (3)*/;\nUSE v;\n\\u o\nSELECT 1\\g\nSELECT 2\\G\nDELIMITER ;;\n"
     "CREATE PROCEDURE p() BEGIN SELECT 1; END;;\nDELIMITER ;\nSELECT 3 \\c\nquit\nSELECT 4;\n",
     8},
    {"mysql client: a DELIMITER line inside a statement is its text", VQDB::ScriptDialect::MySql,
     "INSERT INTO t VALUES (1)\nDELIMITER ;;\nSELECT 1;\nINSERT INTO t VALUES (4);\n", 3},
    // The client sends "CREATE PROCEDURE p() BEGIN SELECT 1" and "END",
    // both refused; the conversion reads and flags the routine whole.
    {"mysql client: a routine's body cut at its \";\" counts once", VQDB::ScriptDialect::MySql,
     "CREATE PROCEDURE p() BEGIN SELECT 1; END;\nSELECT 2;\nBEGIN;\nSELECT 3;\n", 4},
    // A versioned comment's text counts where every server of the family
    // runs it: the mariadb client 10.11 with its server (which reads six
    // digits) stored 1, 2, 6 and 8 and refused 3 and 5 (their digits past
    // the version, and fewer than five, are text); MySQL reads six digits
    // from 8.1 on and five before (its documentation), so that 2 and 8
    // (10.0.0, 10.11.0) are skipped there and 1 (4.0.0, or 4.0.0 and a "0"
    // of text) runs on both. A seventh digit is text to both readings, not
    // part of the version (3 is 4.0.0 and "1", refused, never 400001).
    {"mysql client: a version of five or six digits", VQDB::ScriptDialect::MySql,
     "/*!040000 INSERT INTO t VALUES (1)*/;\n/*!100000 INSERT INTO t VALUES (2)*/;\n"
     "/*!0400001 INSERT INTO t VALUES (3)*/;\n/*!50700 INSERT INTO t VALUES (4)*/;\n"
     "/*!5 INSERT INTO t VALUES (5)*/;\n/*!40000 INSERT INTO t VALUES (6)*/;\n"
     "/*!999999 INSERT INTO t VALUES (7)*/;\n/*!101100 INSERT INTO t VALUES (8)*/;\n",
     4},
    // sqlite3 skips "#" and "." lines where no statement has begun and
    // runs a trigger's body whole, and the last statement without its ";".
    {"sqlite3", VQDB::ScriptDialect::Sqlite,
     "CREATE TABLE t (id int);\nINSERT INTO t VALUES (1); INSERT INTO t VALUES (2);\n;\n-- c\n# hash\n.print hi\n"
     "CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE t SET id = id WHERE id = new.id; SELECT 1; END;\n"
     "INSERT INTO t VALUES (3)\n;\nSELECT 1 /* x */ ; -- y\nSELECT 2",
     7},
    // A "/*" nothing closes is a comment to the text's end: the statement
    // before it runs, with or without its ";"; a quote nothing closes makes
    // the rest one statement, refused (tried on sqlite3 3.40 with INSERTs).
    {"sqlite3: a comment nothing closes", VQDB::ScriptDialect::Sqlite,
     "SELECT 1;\nSELECT 2 /* open\nSELECT 3;\n", 2},
    {"sqlite3: a comment nothing closes after a statement's end", VQDB::ScriptDialect::Sqlite,
     "SELECT 1;\nSELECT 2; SELECT 4; /* open\nSELECT 3;\n", 3},
    {"sqlite3: a line comment at the text's end", VQDB::ScriptDialect::Sqlite,
     "SELECT 1;\nSELECT 2 --1; SELECT 3", 2},
    {"sqlite3: a quote nothing closes", VQDB::ScriptDialect::Sqlite,
     "SELECT 1;\nSELECT 2; SELECT 'a\nSELECT 3;\n", 2},
    // The shell loses what a line's read took after a NUL byte, the line's
    // break with it: the next line joins (tried on sqlite3 3.40: 1, 2, 3).
    {"sqlite3: the rest of a line after a NUL byte", VQDB::ScriptDialect::Sqlite,
     std::string_view("SELECT 1;\nSELECT 2\0; SELECT 9;\n;\nSELECT 3;\n", 43), 3},
    // psql reads a line in pieces of 1023 bytes, each kept up to its NUL
    // byte, and joins the next line where the lost rest held the line's
    // break (tried on psql 15: 1, the joined "SELECT 2SELECT 9;", 3); the
    // mysql client stops the script at a line holding a NUL (tried on the
    // mariadb client 10.11: 1 only).
    {"psql: the rest of a line after a NUL byte", VQDB::ScriptDialect::PostgreSql,
     std::string_view("SELECT 1;\nSELECT 2\0; SELECT 8;\nSELECT 9;\nSELECT 3;\n", 51), 3},
    // psql reads a COPY's rows otherwise (tried on psql 15): a NUL that
    // joins a row to the "\." after it hides that line, the server ends
    // the rows there and psql reads the lines after it as rows, up to the
    // next "\." (the COPY, 3 and 4 are sent, the DELETE never); a long
    // row is lost to its read of up to 8191 bytes, the line's break with
    // it, so that the "\." after it is the row's text (the COPY and 3 are
    // sent, 5 is a row).
    {"psql: a NUL byte in COPY rows", VQDB::ScriptDialect::PostgreSql,
     std::string_view("COPY t FROM stdin;\n\0r\n\\.\nDELETE FROM k;\n\\.\nSELECT 3;\nSELECT 4;\n", 63), 3},
    {"psql: a long row with a NUL byte", VQDB::ScriptDialect::PostgreSql,
     kLongNulRow, 2},
    {"mysql: a line holding a NUL byte", VQDB::ScriptDialect::MySql,
     std::string_view("SELECT 1;\nSELECT 2; SELECT 4\0;\nSELECT 3;\n", 41), 1},
    // The client reads each statement's strings in the sql_mode the server
    // reported after the one before it (tried on the mariadb client 10.11,
    // the server's general log): under ANSI_QUOTES "a\" is a name, under
    // NO_BACKSLASH_ESCAPES 'b\' a string, each closed at its second quote;
    // in the default mode each opens a quote to the text's end, sent there
    // and refused. A SET naming no mode is refused whole; a GLOBAL one sets
    // the mode DEFAULT takes; a SET takes its values before it sets any.
    {"mysql client: strings read in the mode a SET before them set", VQDB::ScriptDialect::MySql,
     "SET sql_mode='ANSI_QUOTES';\nSELECT \"a\\\";\nDELETE FROM keepme;\nSET sql_mode='NO_BACKSLASH_ESCAPES';\n"
     "INSERT INTO t VALUES ('b\\');\nINSERT INTO t VALUES ('1');\n",
     6},
    {"mysql client: a SET of a mode the server does not know", VQDB::ScriptDialect::MySql,
     "SET sql_mode='NO_BACKSLASH_ESCAPES,NOSUCH';\nINSERT INTO t VALUES ('a\\');\nDELETE FROM keepme;\nSELECT 1;\n", 1},
    {"mysql client: a mode saved and set again", VQDB::ScriptDialect::MySql,
     "SET @o=@@sql_mode, sql_mode='NO_BACKSLASH_ESCAPES';\nINSERT INTO t VALUES ('a\\');\nSET sql_mode=@o;\n"
     "INSERT INTO t VALUES ('b\\');\nDELETE FROM keepme;\n",
     3},
    {"mysql client: the global mode DEFAULT takes", VQDB::ScriptDialect::MySql,
     "SET GLOBAL sql_mode='NO_BACKSLASH_ESCAPES';\nSET sql_mode=DEFAULT;\nINSERT INTO t VALUES ('a\\');\n"
     "SET @@session.sql_mode='';\nINSERT INTO t VALUES ('b\\');\nDELETE FROM keepme;\n",
     4},
    {"mysql client: a versioned SET and a combined mode", VQDB::ScriptDialect::MySql,
     "/*!40101 SET SQL_MODE='ANSI_QUOTES' */;\nSELECT \"a\\\";\nDELETE FROM keepme;\nSET sql_mode=postgresql;\n"
     "SELECT \"b\\\";\nSELECT 1;\n",
     6},
};

} // namespace

TEST(ClientSends, CountsWhatTheSourcesClientSendsAsTheLogCountsIt)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(fuzzsends::ClientSends(c.script, c.dialect), c.sends);
    }
}

// The uses of a database the mysql client reads as its own commands, by
// their names without quotes (tried with -vvv on the mariadb client 10.11:
// each an Init DB, none sent as a statement); one inside a string or a
// statement's text is none.
TEST(ClientSends, NamesTheDatabasesTheMysqlClientUses)
{
    const std::vector<fuzzsends::MySqlUse> uses = fuzzsends::MySqlUses(
        "USE `shop`;\nSELECT 'USE x;';\n\\u other\nuse plain\nSELECT 1;\n");
    std::vector<std::string> names;
    for (const fuzzsends::MySqlUse& use : uses)
        names.push_back(use.name);
    EXPECT_EQ(names, (std::vector<std::string>{"shop", "other", "plain"}));
    ASSERT_FALSE(uses.empty());
    EXPECT_EQ(uses[0].start, 0u);
}

// A script that opens with a UTF-16 or UTF-32 byte order mark the
// conversion decodes, and its client sends as bytes: another text on each
// side (a UTF-8 mark is only skipped).
TEST(ClientSends, TakesAScriptWithAUtf16Or32MarkForAnotherText)
{
    using namespace std::string_view_literals;
    for (const std::string_view script : {"\xfe\xff" "EATE TABLE t (id int);\n"sv, "\xff\xfe" "C\0R\0"sv,
                                          "\0\0\xfe\xff\0\0\0C"sv})
        EXPECT_TRUE(fuzzsends::ReadInAnotherEncoding(script));
    for (const std::string_view script : {"\xef\xbb\xbf" "CREATE TABLE t (id int);\n"sv, "CREATE TABLE t (id int);\n"sv,
                                          "\xfe"sv, "x\xfe\xff"sv, ""sv})
        EXPECT_FALSE(fuzzsends::ReadInAnotherEncoding(script));
}

// A statement that sets the session's mode to one the harness does not
// compute leaves the client's reading after it not known (the counts are
// not held to it); the SET lines of the dumps and every form above it reads.
TEST(ClientSends, TellsWhereTheSqlModeIsNotKnown)
{
    const struct {
        std::string_view script;
        bool unknown;
    } cases[] = {
        {"SET sql_mode=CONCAT(@@sql_mode, ',ANSI_QUOTES');\nSELECT 1;\n", true},
        {"SET STATEMENT sql_mode='ANSI_QUOTES' FOR SELECT 1;\n", true},
        {"/*!80000 SET sql_mode='ANSI_QUOTES' */;\n", true},
        {"SET sql_mode=4;\n", true},
        {"SET sql_mode=@never_set;\n", true},
        {"SET sql_mode='ANSI_QUOTES', foreign_key_checks=0;\n", true},
        {"DELIMITER //\nSET sql_mode='ANSI_QUOTES'; SELECT 1//\n", true},
        {"CREATE PROCEDURE p() SET sql_mode='ANSI_QUOTES';\nCALL p();\n", true},
        {"/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
         "/*!50003 SET sql_mode = 'ANSI_QUOTES' */ ;\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n",
         false},
        {"SET NAMES utf8mb4, @@SESSION . sql_mode := \"ANSI\";\nset local Sql_Mode=`traditional`;\n", false},
        {"SELECT 'sql_mode';\n-- sql_mode\nSELECT 1;\n", false},
        {"SET sql_mode='NOSUCH';\nSET GLOBAL sql_mode='';\nSET sql_mode=DEFAULT;\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(fuzzsends::MySqlModeUnknown(c.script), c.unknown);
    }
}
