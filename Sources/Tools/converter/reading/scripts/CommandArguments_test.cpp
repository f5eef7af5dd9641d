// The mysql client's "\q" inside the argument of a command that takes one,
// which the client never reads as a quit, broken for the scanner.
#include "reading/scripts/CommandArguments.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The script with "@" where the scanner is given a word break.
std::string Shown(const std::string& script)
{
    std::string out;
    std::size_t copied = 0;
    for (const std::size_t at : reading::QuitsInCommandArguments(script)) {
        out.append(script, copied, at - copied);
        out += '@';
        copied = at;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

struct ArgumentCase {
    const char* label;
    const char* script;
    const char* shown;
};

// Each tried on the mariadb client 10.11 (-vvv, with --force and without):
// where it reads on after the command's line the "\q" is broken, where it
// quits it is not.
const ArgumentCase kArgumentCases[] = {
    {"glued to a character set before the delimiter",
     "CREATE TABLE t (id int);\n\\C utf8mb4\\q;\nINSERT INTO t VALUES (1);\n",
     "CREATE TABLE t (id int);\n\\C utf8mb4\\@q;\nINSERT INTO t VALUES (1);\n"},
    {"apart from the argument, no delimiter on the line", "\\C utf8 \\q\nSELECT 1;\n", "\\C utf8 \\@q\nSELECT 1;\n"},
    {"apart from the argument, before the delimiter", "\\C utf8 \\q;\nSELECT 1;\n", "\\C utf8 \\@q;\nSELECT 1;\n"},
    {"glued to a database's name", "\\u db\\q\nSELECT 1;\n", "\\u db\\@q\nSELECT 1;\n"},
    {"apart from a database's name", "\\u db \\q;\nSELECT 1;\n", "\\u db \\@q;\nSELECT 1;\n"},
    {"in a tee's file name", "\\T out\\q;\n\\T out \\q\nSELECT 1;\n", "\\T out\\@q;\n\\T out \\@q\nSELECT 1;\n"},
    {"in a script's name", "\\. other \\q\nSELECT 1;\n", "\\. other \\@q\nSELECT 1;\n"},
    {"in a connection's database and host", "\\r db \\q\n\\r db\\q;\nSELECT 1;\n",
     "\\r db \\@q\n\\r db\\@q;\nSELECT 1;\n"},
    // The shell's line (the whole line, the delimiter and what follows it
    // included), the prompt, the pager and help's topic: the client reads on
    // after the argument's delimiter or line as for the others.
    {"in a shell's line", "\\! echo a \\q\n\\! echo a\\q;\nSELECT 1;\n",
     "\\! echo a \\@q\n\\! echo a\\@q;\nSELECT 1;\n"},
    {"in a prompt", "\\R x \\q\n\\R x \\q;\nSELECT 1;\n", "\\R x \\@q\n\\R x \\@q;\nSELECT 1;\n"},
    {"in a pager's program", "\\P cat \\q;\nSELECT 1;\n", "\\P cat \\@q;\nSELECT 1;\n"},
    {"as help's topic", "\\? \\q\n\\h x \\q;\nSELECT 1;\n", "\\? \\@q\n\\h x \\@q;\nSELECT 1;\n"},
    {"more than one on the line", "\\C a\\q \\q\\q;\n", "\\C a\\@q \\@q\\@q;\n"},
    {"inside a statement the client reads on with", "SELECT 1 \\u db\\q;\n", "SELECT 1 \\u db\\@q;\n"},
    {"under another delimiter", "DELIMITER //\n\\u db\\q; \\q//\nSELECT 1//\n",
     "DELIMITER //\n\\u db\\@q; \\@q//\nSELECT 1//\n"},
    // After the delimiter the client reads the line on: its "\q" quits
    // (`\C utf8; \q` runs nothing after it).
    {"after the delimiter", "\\C utf8; \\q\nSELECT 1;\n", "\\C utf8; \\q\nSELECT 1;\n"},
    {"one in the argument and one after the delimiter", "\\u db\\q; \\q\n", "\\u db\\@q; \\q\n"},
    {"after the delimiter of a shell's line, a prompt, a pager or help",
     "\\! echo a; \\q\n\\R x;\\q\n\\P cat; \\q\n\\?; \\q\n",
     "\\! echo a; \\q\n\\R x;\\q\n\\P cat; \\q\n\\?; \\q\n"},
    // A command of no argument, after which the client reads on right away.
    {"after a command of no argument", "\\p \\q\n\\t\\q\n", "\\p \\q\n\\t\\q\n"},
    // The DELIMITER command looks for the delimiter it has just set
    // (`\d // \q` quits, `\d //\q` sets "//q").
    {"in a DELIMITER command", "\\d // \\q\n\\d //\\q\ndelimiter ;; \\q\n",
     "\\d // \\q\n\\d //\\q\ndelimiter ;; \\q\n"},
    // A command by its name takes its line, as the scanner reads it.
    {"after a command by its name", "use db \\q\ncharset utf8 \\q\nsystem echo a \\q\nprompt x \\q\n",
     "use db \\q\ncharset utf8 \\q\nsystem echo a \\q\nprompt x \\q\n"},
    // A line by a command's name holding the delimiter is a statement's
    // text to the client (`pager cat \q;` sends `pager cat`, then quits).
    {"in a line by a command's name that holds the delimiter", "pager cat \\q;\nhelp \\q;\n",
     "pager cat \\q;\nhelp \\q;\n"},
    {"in strings, names and comments", "SELECT '\\C a\\q', `\\u b\\q`; -- \\u c\\q\n/* \\C d\\q */\n",
     "SELECT '\\C a\\q', `\\u b\\q`; -- \\u c\\q\n/* \\C d\\q */\n"},
    {"a capital Q, a command the client does not know", "\\C utf8\\Q;\n", "\\C utf8\\Q;\n"},
    {"in a versioned comment, up to its close", "/*!40101 \\C utf8\\q */; \\q\n", "/*!40101 \\C utf8\\@q */; \\q\n"},
    {"none", "SELECT 1;\n", "SELECT 1;\n"},
};

} // namespace

TEST(QuitsInCommandArguments, OnlyAQuitInsideTheArgumentTheClientSkipsIsBroken)
{
    for (const ArgumentCase& c : kArgumentCases)
        EXPECT_EQ(Shown(c.script), c.shown) << c.label;
}

namespace {

struct MovedCase {
    const char* label;
    const char* script;
    const char* moved; // the script given back
};

// Each tried on the mariadb client 10.11 with the server's general log: the
// statement it sends is the one the moved text holds.
const MovedCase kMovedCases[] = {
    {"before the delimiter", "INSERT INTO t VALUES (1) \\p;\n", "\\p INSERT INTO t VALUES (1) ;\n"},
    {"glued to a name", "INSERT INTO t\\p VALUES (1);\n", "\\p INSERT INTO t VALUES (1);\n"},
    {"on a line of its own inside the statement", "INSERT INTO t\n\\p\nVALUES (1);\n",
     "\\p INSERT INTO t\n\nVALUES (1);\n"},
    {"several, on two lines", "SELECT 1;\nINSERT INTO t VALUES\n  (1) \\t,\n  (2) \\n;\n",
     "SELECT 1;\n\\t \\n INSERT INTO t VALUES\n  (1) ,\n  (2) ;\n"},
    {"two side by side", "INSERT INTO t VALUES (1),\\#\\W(2);\n", "\\# \\W INSERT INTO t VALUES (1),(2);\n"},
    // The client joins what stands on each side.
    {"joining two digits", "INSERT INTO t VALUES (1\\p2);\n", "\\p INSERT INTO t VALUES (12);\n"},
    {"joining two strings", "INSERT INTO t VALUES ('a'\\s'b');\n", "\\s INSERT INTO t VALUES ('a''b');\n"},
    {"after a statement on its line", "SELECT 1; INSERT INTO t VALUES (1) \\w;\n",
     "SELECT 1; \\w INSERT INTO t VALUES (1) ;\n"},
    // Under another delimiter the client sends the text at it the same way
    // (`INSERT ...; \p INSERT ...//` is sent as the two statements).
    {"under another delimiter", "DELIMITER //\nINSERT INTO t VALUES (1) \\p//\n",
     "DELIMITER //\n\\p INSERT INTO t VALUES (1) //\n"},
    {"in a text of two statements under another delimiter",
     "DELIMITER $$\nINSERT INTO t VALUES (1); \\p INSERT INTO t VALUES (2)$$\n",
     "DELIMITER $$\n\\p INSERT INTO t VALUES (1);  INSERT INTO t VALUES (2)$$\n"},
    {"in a routine's body", "DELIMITER |\nCREATE PROCEDURE p() BEGIN SELECT 1 \\p; END|\n",
     "DELIMITER |\n\\p CREATE PROCEDURE p() BEGIN SELECT 1 ; END|\n"},
    // The client drops a plain comment, as the scanner does.
    {"a statement holding a comment", "INSERT INTO t VALUES (1) -- x\n\\p ;\nSELECT 1 /* c */ \\p;\n",
     "\\p INSERT INTO t VALUES (1) -- x\n ;\n\\p SELECT 1 /* c */ ;\n"},
    {"beside a comment", "INSERT INTO t /* c */\\p VALUES (1) # d\n;\n",
     "\\p INSERT INTO t /* c */ VALUES (1) # d\n;\n"},
    {"a comment's marks in its strings", "INSERT INTO t VALUES ('-- /*', '*/ #') \\p;\n",
     "\\p INSERT INTO t VALUES ('-- /*', '*/ #') ;\n"},
    // Left as they stand (and flagged).
    {"where the cut would join a comment's mark", "SELECT 1 -\\p- 2;\nSELECT 2 /\\p* 3;\n",
     "SELECT 1 -\\p- 2;\nSELECT 2 /\\p* 3;\n"},
    {"where the cut would leave a comment's mark before a blank", "SELECT 1 --\\p 2;\n", "SELECT 1 --\\p 2;\n"},
    {"where the cut would join the delimiter",
     "DELIMITER //\nSELECT 1 /\\p/ 2//\nDELIMITER $$\nSELECT 1 $\\p$ 2$$\n",
     "DELIMITER //\nSELECT 1 /\\p/ 2//\nDELIMITER $$\nSELECT 1 $\\p$ 2$$\n"},
    {"after a backslash the client reads as a command it does not know", "SELECT 1 \\\\\\p'a';\n",
     "SELECT 1 \\\\\\p'a';\n"},
    {"a comment's mark the client reads as none", "SELECT 1--1 \\p;\nSELECT 1 */ \\p;\n",
     "SELECT 1--1 \\p;\nSELECT 1 */ \\p;\n"},
    // A versioned comment's text is the statement's to the client, which
    // runs a command in it as outside it.
    {"a statement in a versioned comment",
     "/*!40101 INSERT INTO t VALUES (1) \\p */;\nINSERT INTO t VALUES /*M!100000 (2)\\t*/;\n",
     "\\p /*!40101 INSERT INTO t VALUES (1)  */;\n\\t INSERT INTO t VALUES /*M!100000 (2)*/;\n"},
    {"where the cut would touch a versioned comment's digits",
     "/*!4010\\p1 INSERT INTO t VALUES (1) */;\n/*!40101\\p2 SELECT 1 */;\n",
     "/*!4010\\p1 INSERT INTO t VALUES (1) */;\n/*!40101\\p2 SELECT 1 */;\n"},
    {"a statement holding another command", "INSERT INTO t VALUES (1) \\p \\u db\nVALUES (2);\n",
     "INSERT INTO t VALUES (1) \\p \\u db\nVALUES (2);\n"},
    // \e gives the statement to the editor and reads back what it leaves:
    // with no terminal the editor leaves it as it was (or fails, which
    // keeps it too), and the client sends it without the command.
    {"the editor's command", "INSERT INTO t VALUES (1) \\e;\nINSERT INTO t \\p VALUES (1) \\e;\n",
     "\\e INSERT INTO t VALUES (1) ;\n\\p \\e INSERT INTO t  VALUES (1) ;\n"},
    {"a statement sent at \\g or \\G", "INSERT INTO t VALUES (1) \\p \\g\nINSERT INTO t VALUES (2) \\t\\G\n",
     "\\p INSERT INTO t VALUES (1)  \\g\n\\t INSERT INTO t VALUES (2) \\G\n"},
    {"a statement the script's end sends", "INSERT INTO t VALUES (1) \\p\n", "\\p INSERT INTO t VALUES (1) \n"},
    // The client sends the text it holds at a \\q and stops: the commands go
    // after the \\q, read with it and all after it.
    {"a statement a quit sends", "INSERT INTO t VALUES (1) \\p \\q\nSELECT 1;\n",
     "INSERT INTO t VALUES (1)  \\q \\p\nSELECT 1;\n"},
    {"a statement over lines a quit sends", "INSERT INTO t VALUES (1)\n\\t\n, (2)\\w\\q DROP TABLE k;\n",
     "INSERT INTO t VALUES (1)\n\n, (2)\\q \\t \\w DROP TABLE k;\n"},
    {"a statement a quit sends holding a command of an argument", "INSERT INTO t \\p VALUES (1) \\C utf8\n\\q\n",
     "INSERT INTO t \\p VALUES (1) \\C utf8\n\\q\n"},
    {"in strings and names", "INSERT INTO t VALUES ('\\p', `\\t`);\n", "INSERT INTO t VALUES ('\\p', `\\t`);\n"},
    {"before a statement, where none has begun", "\\p INSERT INTO t VALUES (1);\n", "\\p INSERT INTO t VALUES (1);\n"},
    {"none", "SELECT 1;\n", "SELECT 1;\n"},
};

} // namespace

TEST(NoArgumentCommandsOutOfTheirStatements, TheStatementIsTheTextTheClientSendsWhereThatTextIsCertain)
{
    for (const MovedCase& c : kMovedCases)
        EXPECT_EQ(reading::NoArgumentCommandsOutOfTheirStatements(c.script), c.moved) << c.label;
}

namespace {

// Each tried on the mariadb client 10.11 with the server's general log: the
// statement it sends is the one the moved text holds.
const MovedCase kArgumentMovedCases[] = {
    {"in a routine under another delimiter", "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; \\u db;; END;;\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1;  END;; \\u db;;\n"},
    {"to its delimiter", "INSERT INTO t \\T f; VALUES (1);\n", "INSERT INTO t  VALUES (1); \\T f;\n"},
    // The prompt is "x;;": the client reads on after the first ";".
    {"to the line's end, two of them", "INSERT INTO t\n\\C utf8\nVALUES (1) \\R x;;\n",
     "INSERT INTO t\n\nVALUES (1) ; \\C utf8 \\R x;\n"},
    // Left as they stand (and flagged).
    {"text after the statement's delimiter", "SELECT 1 \\u db; 2; SELECT 3;\n", "SELECT 1 \\u db; 2; SELECT 3;\n"},
    {"the shell's line", "SELECT 1 \\! echo; 2;\n", "SELECT 1 \\! echo; 2;\n"},
    {"in a versioned comment", "/*!50000 SELECT 1 \\u db */;\n", "/*!50000 SELECT 1 \\u db */;\n"},
    {"a statement sent at \\g", "SELECT 1 \\u db; 2 \\g\n", "SELECT 1 \\u db; 2 \\g\n"},
    {"beside a command of no argument", "SELECT 1 \\p \\u db; 2;\n", "SELECT 1 \\p \\u db; 2;\n"},
    {"where the cut would join a comment's mark", "SELECT 1 -\\u db;- 2;\n", "SELECT 1 -\\u db;- 2;\n"},
    // Where none has begun, the client runs the command and reads the rest
    // of its line as statements (`\u db;` tries the database "db;").
    {"before statements on its line, where none has begun", "\\u db; SELECT 1;\n\\T f; SELECT 2; SELECT 3; \n",
     " SELECT 1; \\u db;\n SELECT 2; SELECT 3; \\T f; \n"},
    {"before a statement going on to the next line", "\\u db; INSERT INTO t\nVALUES (1); SELECT 2;\nSELECT 3;\n",
     " INSERT INTO t\nVALUES (1); SELECT 2; \\u db;\nSELECT 3;\n"},
    {"before a statement the script's end ends", "\\u db; SELECT 1", "\\u db; SELECT 1"},
    // Both commands stand after the statement the client sends (`SELECT 1  2`),
    // the \\u last, so that its note takes no other.
    {"before a statement holding a command", "\\u db; SELECT 1 \\T f; 2;\n", " SELECT 1  2; \\T f; \\u db;\n"},
    {"before statements, the last holding commands",
     "\\u db; SELECT 1; INSERT INTO t \\T f; VALUES (1) \\R x;;\nSELECT 3;\n",
     " SELECT 1; INSERT INTO t  VALUES (1) ; \\T f; \\R x; \\u db;\nSELECT 3;\n"},
    // Left as they stand (and flagged).
    {"before a statement holding a command, with a statement after it on the line",
     "\\u db; SELECT 1 \\T f; 2; SELECT 3;\n", "\\u db; SELECT 1 \\T f; 2; SELECT 3;\n"},
    {"before a command and a statement", "\\u db; \\T f; SELECT 1;\n", "\\u db; \\T f; SELECT 1;\n"},
    {"before a statement holding the shell's line", "\\u db; SELECT 1 \\! echo; 2;\n",
     "\\u db; SELECT 1 \\! echo; 2;\n"},
    {"the line's end ending its argument", "\\u db\nSELECT 1;\n", "\\u db\nSELECT 1;\n"},
};

} // namespace

TEST(ArgumentCommandsOutOfTheirStatements, TheStatementIsTheTextTheClientSendsAndTheCommandStandsAfterIt)
{
    for (const MovedCase& c : kArgumentMovedCases)
        EXPECT_EQ(reading::ArgumentCommandsOutOfTheirStatements(c.script), c.moved) << c.label;
}

namespace {

// Each tried on the mariadb client 10.11 with --force -vvv and the
// server's general log: the client runs the command, then the rest of its
// line as statements (`\u db;` tries the database "db;"), a quote it
// leaves open taking the lines after it into one statement.
const MovedCase kAheadOfTheirLinesCases[] = {
    {"before a quote its line leaves open", "SELECT 0;\n\\u db'x; SELECT 1; SELECT ';\nSELECT 2;\n",
     "SELECT 0; \\u db'x;\n         SELECT 1; SELECT ';\nSELECT 2;\n"},
    {"two of them, the \\u after the other", "SELECT 0;\n\\u db; SELECT 1; \\T f; SELECT 2 \\g\n",
     "SELECT 0; \\T f; \\u db;\n       SELECT 1;       SELECT 2 \\g\n"},
    {"two of them and another command before the statement", "SELECT 0;\n\\u db; \\T f; \\p SELECT 1;\n",
     "SELECT 0; \\T f; \\u db;\n             \\p SELECT 1;\n"},
    // Commands alone after a statement on their line (as the earlier pass
    // leaves them) stay: the scanner reads them there.
    {"commands alone after a statement", "SELECT 0;\nSELECT 1 , 2; \\T f; \\u db;\n",
     "SELECT 0;\nSELECT 1 , 2; \\T f; \\u db;\n"},
    {"under another delimiter", "DELIMITER //\nSELECT 0//\n\\u db// SELECT 1// SELECT '//\n",
     "DELIMITER //\nSELECT 0// \\u db//\n        SELECT 1// SELECT '//\n"},
    // Where no statement ends its line before it (none since the script's
    // start or a DELIMITER line), the command stands after the statements
    // of its line, at the first of them that ends its line (each tried as
    // a script's first lines, after `DELIMITER ;` and inside `DELIMITER
    // ;;`: the client runs every statement of the line).
    {"no statement ending its line before it, a quote it opens closed on the next line",
     "\\u db; SELECT 1; SELECT '\n';\nSELECT 2;\n", "       SELECT 1; SELECT '\n'; \\u db;\nSELECT 2;\n"},
    {"at the script's start, a \\g between its statements", "\\u db; SELECT 1 \\g SELECT 2;\nSELECT 3;\n",
     "       SELECT 1 \\g SELECT 2; \\u db;\nSELECT 3;\n"},
    {"at the script's start, a \\g or a \\G ending its line", "\\u db; SELECT 1 \\g\n\\T f; SELECT 2 \\G\n",
     "       SELECT 1 \\g \\u db;\n      SELECT 2 \\G \\T f;\n"},
    {"at the script's start, another command before its statement", "\\u db; \\T f; SELECT 1;\nSELECT 2;\n",
     "             SELECT 1; \\T f; \\u db;\nSELECT 2;\n"},
    {"at the script's start, another command between its statements", "\\u db; SELECT 1; \\. g; SELECT 2 \\g\n",
     "       SELECT 1;       SELECT 2 \\g \\. g; \\u db;\n"},
    {"at the script's start, a command of no argument between its statements",
     "\\u db; SELECT 1; \\p SELECT 2;\n", "       SELECT 1; \\p SELECT 2; \\u db;\n"},
    {"at the script's start, a comment after its last statement", "\\u db; SELECT 1 \\g -- c\n\\R x; SELECT 2; # d\n",
     "       SELECT 1 \\g \\u db; -- c\n      SELECT 2; \\R x; # d\n"},
    {"at the script's start, a versioned comment its statement closes",
     "\\u db; /*!40101 SELECT 1 */; SELECT 2;\n", "       /*!40101 SELECT 1 */; SELECT 2; \\u db;\n"},
    {"after DELIMITER ;", "DELIMITER ;;\nSELECT 0;;\nDELIMITER ;\n\\u db; SELECT 1 \\g SELECT 2;\n",
     "DELIMITER ;;\nSELECT 0;;\nDELIMITER ;\n       SELECT 1 \\g SELECT 2; \\u db;\n"},
    {"a DELIMITER line before it", "SELECT 0;\nDELIMITER ;;\n\\u db;; SELECT 1 \\g SELECT '\n';;\nSELECT 2;;\n",
     "SELECT 0;\nDELIMITER ;;\n        SELECT 1 \\g SELECT '\n';; \\u db;;\nSELECT 2;;\n"},
    // A statement the script's end sends (a quote it opens never closed):
    // the command after the statement before it, its lines joined to the
    // command's, which the scanner reads with it.
    {"at the script's start, a statement the script's end sends", "\\u db; SELECT 1; SELECT 2",
     "       SELECT 1; \\u db; SELECT 2"},
    {"after DELIMITER ;, a quote the script never closes", "DELIMITER ;\n\\u db'x; SELECT 1; SELECT ';\nSELECT 2;\n",
     "DELIMITER ;\n         SELECT 1; \\u db'x; SELECT '; SELECT 2; \n\n"},
    // Commands alone on a line: the \\u after the others.
    {"commands alone at the script's start", "\\u db; \\T f;\nSELECT 1;\n", "       \\T f; \\u db;\nSELECT 1;\n"},
    {"before the shell's line, which takes the rest of its line", "\\u db; \\! echo\nSELECT 1;\n",
     "\\u db; \\! echo\nSELECT 1;\n"},
    // Where no such statement stands after it on its line, the lines of the
    // one its line leaves open are joined to its line, their breaks after it.
    {"a comment after the statement before it", "SELECT 0; -- c\n\\u db; SELECT ';\nSELECT 2;\n",
     "SELECT 0; -- c\n\\u db; SELECT '; SELECT 2; \n\n"},
    {"past a comment, after the statement before that", "SELECT 0;\nSELECT 1; -- c\n\\u db; SELECT ';\n",
     "SELECT 0; \\u db;\nSELECT 1; -- c\n       SELECT ';\n"},
    // Left as they stand.
    {"at the script's start, a statement holding a command", "\\u db; SELECT 1 \\T f; 2; SELECT 3;\n",
     "\\u db; SELECT 1 \\T f; 2; SELECT 3;\n"},
    {"at the script's start, a versioned comment its statement leaves open",
     "\\u db; /*!40101 SELECT 1; */ SELECT 2;\n", "\\u db; /*!40101 SELECT 1; */ SELECT 2;\n"},
    {"at the script's start, the shell's line after it", "\\u db; SELECT 1; \\! echo; SELECT 2;\n",
     "\\u db; SELECT 1; \\! echo; SELECT 2;\n"},
    // \\r takes the next word of its line for its host, and stops the
    // client where that fails.
    {"a reconnection at the script's start", "\\r db; SELECT 1 \\g SELECT 2;\n", "\\r db; SELECT 1 \\g SELECT 2;\n"},
    {"inside a statement", "SELECT 0;\nSELECT 1\n\\u db; 2;\n", "SELECT 0;\nSELECT 1\n\\u db; 2;\n"},
    // The scanner reads the \\T inside the statement to the line's end, its
    // delimiter with it: the statement ends in the \\u's flag, never on the
    // next line.
    {"before a statement holding a command", "SELECT 0;\n\\u db; SELECT 1 \\T f; 2; SELECT 3;\nSELECT 4;\n",
     "SELECT 0;\n\\u db; SELECT 1 \\T f; 2; SELECT 3;\nSELECT 4;\n"},
    {"the line's end ending its argument", "SELECT 0;\n\\u db\nSELECT 1;\n", "SELECT 0;\n\\u db\nSELECT 1;\n"},
    {"only a comment after it", "SELECT 0;\n\\u db; -- c\nSELECT 1;\n", "SELECT 0;\n\\u db; -- c\nSELECT 1;\n"},
    {"the charset, which the reading follows where it stands", "SELECT 0;\n\\C utf8; SELECT 1;\n",
     "SELECT 0;\n\\C utf8; SELECT 1;\n"},
    {"the charset before a quote its line leaves open", "SELECT 0;\n\\C utf8; SELECT '\n';\n",
     "SELECT 0;\n\\C utf8; SELECT ' ';\n\n"},
};

} // namespace

TEST(ArgumentCommandsAheadOfTheirLines, TheCommandStandsWhereNoStatementHasBegunAndItsLineIsReadAsTheClientReadsIt)
{
    for (const MovedCase& c : kAheadOfTheirLinesCases)
        EXPECT_EQ(reading::ArgumentCommandsAheadOfTheirLines(c.script), c.moved) << c.label;
    // After the first pass, which moves a command only where the statements
    // after it end their line.
    const std::string script = "SELECT 0;\n\\u db; SELECT 1; \\u db; SELECT 2;\n";
    EXPECT_EQ(reading::ArgumentCommandsAheadOfTheirLines(reading::ArgumentCommandsOutOfTheirStatements(script)),
              "SELECT 0; \\u db; \\u db;\n       SELECT 1;        SELECT 2;\n");
}

namespace {

struct HeldCase {
    const char* label;
    const char* script;
    std::vector<long> lines; // of the statements a command's flag holds
};

// Each tried on the mariadb client 10.11 with --force -vvv: the client runs
// every statement these lines hold after the command.
const HeldCase kHeldCases[] = {
    {"a statement holding a command the client skips, and one after it", "\\u db; SELECT 1 \\T f; 2; SELECT 3;\n",
     {1, 1}},
    {"after DELIMITER ;, the shell's line among them", "DELIMITER ;\n\\u db; SELECT 1; \\! echo; SELECT 2;\n", {2, 2}},
    {"the character set, which stays where it stands", "SELECT 0;\n\\C utf8; SELECT 1 \\g SELECT 2;\n", {2, 2}},
    {"after a statement ending its line, a statement holding a command",
     "SELECT 0;\n\\u db; SELECT 1 \\T f; 2; SELECT 3;\nSELECT 4;\n", {2, 2}},
    // The command stands after the statement before the one the script's
    // end sends, which its flag holds.
    {"a quote the script never closes", "DELIMITER ;\n\\u db'x; SELECT 1; SELECT ';\nSELECT 2;\n", {2}},
    {"none, the command written after its line's statements", "\\u db; SELECT 1 \\g SELECT 2;\n", {}},
    {"none, a comment alone after it", "\\u db; -- c\nSELECT 1;\n", {}},
};

} // namespace

TEST(ArgumentCommandsAheadOfTheirLines, EachStatementTheClientRunsThatAStayingCommandHoldsIsNamedByItsLine)
{
    for (const HeldCase& c : kHeldCases) {
        std::vector<long> lines;
        reading::ArgumentCommandsAheadOfTheirLines(c.script, &lines);
        EXPECT_EQ(lines, c.lines) << c.label;
    }
}
