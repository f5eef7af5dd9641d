// The DELIMITER lines of a MySQL-family script in the spelling the scanner
// reads: every end the client would find, and nothing inside a quoted text
// or a comment; the commands the client takes by their name, marked.
#include "reading/scripts/Delimiters.h"
#include "reading/testing/ServerTextMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

struct DelimiterCase {
    const char* label;
    const char* script;
    const char* readable;
};

const DelimiterCase kCases[] = {
    {"no DELIMITER line", "INSERT INTO t VALUES ('a|b');\n", "INSERT INTO t VALUES ('a|b');\n"},
    {"a bar", "DELIMITER |\nCREATE PROCEDURE p() BEGIN SELECT 1; END|\nDELIMITER ;\nSELECT '|';\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\nDELIMITER ;\nSELECT '|';\n"},
    {"a dollar right after a word", "delimiter $\nCREATE PROCEDURE p() BEGIN SELECT 1; END$\ndelimiter ;\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\ndelimiter ;\n"},
    {"two dollars right after a word", "DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; END$$\nDELIMITER ;\n",
     "DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1; END $$\nDELIMITER ;\n"},
    {"two percent signs, in texts and comments too",
     "DELIMITER %%\nCREATE PROCEDURE p() BEGIN SELECT '%%', \"%%\", `a%%`; -- %%\n# %%\n/* %% */ END %%\nDELIMITER ;\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT '%%', \"%%\", `a%%`; -- %%\n# %%\n/* %% */ END ;;\nDELIMITER ;\n"},
    {"an escaped quote", "DELIMITER |\nSELECT 'it\\'s | here', 'x''|'|\nDELIMITER ;\n",
     "DELIMITER ;;\nSELECT 'it\\'s | here', 'x''|';;\nDELIMITER ;\n"},
    {"a versioned comment is the script's text", "DELIMITER |\n/*!50003 CREATE TRIGGER t BEFORE INSERT ON a FOR EACH ROW SET @x = 1 */|\nDELIMITER ;\n",
     "DELIMITER ;;\n/*!50003 CREATE TRIGGER t BEFORE INSERT ON a FOR EACH ROW SET @x = 1 */;;\nDELIMITER ;\n"},
    {"the known ends stay", "DELIMITER ;;\nSELECT 1;;\nDELIMITER //\nSELECT 2//\nDELIMITER ;\n",
     "DELIMITER ;;\nSELECT 1;;\nDELIMITER //\nSELECT 2//\nDELIMITER ;\n"},
    {"a string ending in a backslash while NO_BACKSLASH_ESCAPES is set",
     "SET sql_mode='NO_BACKSLASH_ESCAPES';\nDELIMITER |\nSELECT 'C:\\'|\nSELECT '|'|\nDELIMITER ;\n",
     "SET sql_mode='NO_BACKSLASH_ESCAPES';\nDELIMITER ;;\nSELECT 'C:\\';;\nSELECT '|';;\nDELIMITER ;\n"},
    // The client sends "INSERT ...;" at "|", which the server runs as the
    // one statement: its ";" is the first half of the ";;" the scanner
    // reads, never an end and a stray ";" that took the DELIMITER line and
    // the next statement with it.
    {"a semicolon right before a delimiter written \";;\"",
     "DELIMITER |\nINSERT INTO t VALUES (4);|\nDELIMITER ;\nINSERT INTO t VALUES (5);\n",
     "DELIMITER ;;\nINSERT INTO t VALUES (4);;\nDELIMITER ;\nINSERT INTO t VALUES (5);\n"},
    // The client takes a quoted argument without its quotes (tried on the
    // mariadb client 10.11: DELIMITER '$' ends the next statement at $).
    // The scanner reads ";;", "$$" and "//" as ends in every DELIMITER
    // block; the client sends a statement under "|" at "|" alone, whatever
    // it holds (the server refuses `BEGIN SET @c = 1;; END`). The end a
    // block is given is one none of its statements holds outside its
    // quotes and comments; where each of the three stands in it, a
    // statement that holds one is flagged whole ("$", and a blank inside
    // each end in it).
    {"a bar whose block holds \";;\"",
     "DELIMITER |\nCREATE PROCEDURE p() BEGIN SET @c = 1;; END|\nSELECT ';;'|\nDELIMITER ;\n",
     "DELIMITER $$\nCREATE PROCEDURE p() BEGIN SET @c = 1;; END $$\nSELECT ';;'$$\nDELIMITER ;\n"},
    {"a bar whose block holds \";;\" and \"$$\", and one ending in a slash",
     "DELIMITER |\nCREATE PROCEDURE p() BEGIN SET @a$$b = 1;; END|\nDELIMITER %\nCREATE PROCEDURE q() BEGIN SELECT 6 /%\n"
     "DELIMITER ;\n",
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN SET @a$$b = 1;; END//\nDELIMITER ;;\nCREATE PROCEDURE q() BEGIN SELECT 6 /;;\n"
     "DELIMITER ;\n"},
    {"a bar whose block holds all three",
     "DELIMITER |\nCREATE PROCEDURE p() BEGIN SELECT 1;; DELETE FROM k $$ SELECT 6 // 2; END|\nSELECT 2|\n"
     "DELIMITER ;\n",
     "DELIMITER ;;\n$CREATE PROCEDURE p() BEGIN SELECT 1; ; DELETE FROM k $ $ SELECT 6 / / 2; END;;\nSELECT 2;;\n"
     "DELIMITER ;\n"},
    {"a delimiter in quotes", "DELIMITER '$'\nSELECT 1$\nDELIMITER \"//\"\nSELECT 2//\nDELIMITER `a b`\nSELECT 3a b\nDELIMITER ;\n",
     "DELIMITER ;;\nSELECT 1;;\nDELIMITER //\nSELECT 2//\nDELIMITER ;;\nSELECT 3;;\nDELIMITER ;\n"},
    {"a quote never closed sets none", "DELIMITER '$\nSELECT 1;\n", "DELIMITER '$\nSELECT 1;\n"},
    {"a DELIMITER word inside a text is no command", "SELECT '\nDELIMITER |\n';\nSELECT 1|2;\n",
     "SELECT '\nDELIMITER |\n';\nSELECT 1|2;\n"},
    // The commands the client takes by their name, where no statement has
    // begun, get the mark the scanner reads a client command by.
    {"named commands between statements", "INSERT INTO t VALUES (1);\nsystem touch x\n  SOURCE f.sql\nuse db\n",
     "INSERT INTO t VALUES (1);\n\\ system touch x\n  \\ SOURCE f.sql\n\\ use db\n"},
    {"a line with the delimiter is SQL", "use db;\nsystem x; y\n", "use db;\nsystem x; y\n"},
    {"columns named as commands inside a statement", "CREATE TABLE t (\n  source int,\n  status\n);\n",
     "CREATE TABLE t (\n  source int,\n  status\n);\n"},
    // So does the client's DELIMITER (the mariadb client reads these
    // tables as SQL).
    {"a column named delimiter that begins a line", "CREATE TABLE d (\ndelimiter varchar(5),\n  id int);\n"
     "CREATE TABLE e (id int,\n  delimiter varchar(5));\nDELIMITER //\nSELECT 1//\n",
     "CREATE TABLE d (\ndelimiter varchar(5),\n  id int);\nCREATE TABLE e (id int,\n  delimiter varchar(5));\nDELIMITER //\nSELECT 1//\n"},
    {"a command of no words alone on its line", "status\nexit now\n", "\\ status\nexit now\n"},
    {"a backslash command begins no statement", "\\! ls\nsystem ls\nSELECT \\N;\n",
     "\\! ls\n\\ system ls\nSELECT \\N;\n"},
    {"under another delimiter", "DELIMITER |\nsystem ls;\nSELECT 1|\nDELIMITER ;\n",
     "DELIMITER ;;\n\\ system ls;\nSELECT 1;;\nDELIMITER ;\n"},
    {"in a comment or a text", "-- system ls\n/* use x\n*/\nSELECT 'a\nsystem ls';\n",
     "-- system ls\n/* use x\n*/\nSELECT 'a\nsystem ls';\n"},
    // The client's \c clears what the statement holds and reads on right
    // after it: the statement ends there; where none has begun, nothing.
    {"\\c clearing a statement", "INSERT INTO t VALUES (1) \\c INSERT INTO t VALUES (2);\nSELECT 1; \\c\nSELECT 2 \\C utf8\n;\n",
     "INSERT INTO t VALUES (1) \\c; INSERT INTO t VALUES (2);\nSELECT 1;   \nSELECT 2 \\C utf8\n;\n"},
    {"\\c under another delimiter", "DELIMITER |\nCREATE PROCEDURE p() BEGIN SELECT 1; END \\c\nSELECT 2 |\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END \\c;;\nSELECT 2 ;;\n"},
    {"\\c under a delimiter the scanner knows", "DELIMITER //\nFOO x;\n\\c\nSELECT 2//\nDELIMITER $$\nFOO \\c\nSELECT 3$$\n",
     "DELIMITER //\nFOO x;\n\\c//\nSELECT 2//\nDELIMITER $$\nFOO \\c $$\nSELECT 3 $$\n"},
    {"\\c in a text or a comment", "SELECT 'a \\c b' /* \\c */;\n", "SELECT 'a \\c b' /* \\c */;\n"},
    // The client's \d sets a delimiter as DELIMITER does: alone on its line
    // it becomes one; within a line the scanner flags it, and the ends it
    // set are the scanner's. A command's argument takes the delimiter after
    // it, which ends no statement.
    {"the client's \\d alone on its line", "\\d |\nCREATE PROCEDURE p() BEGIN SELECT 1; END|\n\\d ;\nSELECT 2;\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\nDELIMITER ;\nSELECT 2;\n"},
    {"\\d within a line", "SELECT 1; \\d |\nSELECT 2|\n", "SELECT 1; \\d |\nSELECT 2;\n"},
    {"a command's argument takes the delimiter", "DELIMITER |\n\\u db| SELECT 1|\n", "DELIMITER ;;\n\\u db| SELECT 1;;\n"},
    {"DELIMITER and \\d naming none", "delimiter\n\\d\nSELECT 1;\n", "delimiter\n\\d\nSELECT 1;\n"},
    {"lines ending in a carriage return", "\\d |\r\nSELECT 1|\r\nDELIMITER %\r\nSELECT 2%\r\n",
     "DELIMITER ;;\r\nSELECT 1;;\r\nDELIMITER ;;\r\nSELECT 2;;\r\n"},
    // The client sends quit; and exit; and stops: they read as its quit.
    {"quit and exit with the delimiter", "SELECT 1;\nquit; SELECT 2;\nSELECT 3;\n",
     "SELECT 1;\n\\ quit           \nSELECT 3;\n"},
    // At \q it sends the statement it holds: the statement ends before it.
    {"\\q inside a statement", "SELECT 1;\nSELECT 2 \\q SELECT 3;\n", "SELECT 1;\nSELECT 2 ;\\q SELECT 3;\n"},
    {"\\q inside a statement of a DELIMITER block", "DELIMITER |\nSELECT 2 \\q\nSELECT 3|\n",
     "DELIMITER ;;\nSELECT 2 ;;\\q\nSELECT 3;;\n"},
    {"\\q where no statement has begun", "SELECT 1; \\q\nSELECT 2;\n", "SELECT 1; \\q\nSELECT 2;\n"},
    {"exit under another delimiter", "DELIMITER |\nEXIT|\n", "DELIMITER ;;\n\\ EXIT \n"},
    // Under another delimiter the client sends the statements up to it as
    // one text, which the server runs one after another: each ends where
    // the scanner reads it, a comment between them too. A stored program's
    // body stays one statement.
    {"statements apart by \";\" under another delimiter",
     "DELIMITER //\nINSERT INTO t VALUES (1); INSERT INTO t VALUES ('2;')//\nDELIMITER |\nSELECT 1;SELECT 2|\n"
     "CREATE PROCEDURE p() BEGIN SELECT 1; END|\nSELECT 1; -- a\nSELECT 2|\nSELECT 3;|\n",
     "DELIMITER //\nINSERT INTO t VALUES (1) // INSERT INTO t VALUES ('2;')//\nDELIMITER ;;\nSELECT 1 ;;SELECT 2;;\n"
     "CREATE PROCEDURE p() BEGIN SELECT 1; END;;\nSELECT 1 ;; -- a\nSELECT 2;;\nSELECT 3;;\n"},
};

TEST(ReadableDelimiters, EveryEndTheClientFindsIsOneTheScannerReads)
{
    for (const DelimiterCase& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::string readable = reading::ReadableDelimiters(c.script);
        EXPECT_EQ(readable, c.readable);
        const std::string script = c.script;
        EXPECT_EQ(std::count(readable.begin(), readable.end(), '\n'), std::count(script.begin(), script.end(), '\n'));
    }
}

// The marks of the texts the client sends whole, holding several
// statements, shown as "@<" before a text, "@N@" after each end the reading
// adds (N the line of the statement after it) and "@>" after its delimiter.
std::string ShownMarks(const std::string& text)
{
    return readingtest::ShownServerTexts(text);
}

TEST(ReadableDelimiters, ATextOfSeveralStatementsTheServerRunsInTurnIsMarkedWhereAsked)
{
    const DelimiterCase cases[] = {
        {"statements apart by \";\"", "DELIMITER $$\nINSERT INTO t VALUES (1); INSERT INTO t VALUES (2)$$\n",
         "DELIMITER $$\n@<INSERT INTO t VALUES (1) $$@2@ INSERT INTO t VALUES (2)$$@>\n"},
        // The server steps over comments: the next statement's line is
        // the one its text begins on.
        {"comments between them", "DELIMITER //\nSELECT 1; -- a\n# b\n/* c */ SELECT 2; SELECT 3//\n",
         "DELIMITER //\n@<SELECT 1 //@4@ -- a\n# b\n/* c */ SELECT 2 //@4@ SELECT 3//@>\n"},
        // It reads a stored program's CREATE to the text's end, the ";" of
        // its body included.
        {"a stored program last", "DELIMITER |\nINSERT INTO t VALUES (9);\nCREATE DEFINER=`a`@`b` PROCEDURE p() BEGIN SELECT 1; END|\n",
         "DELIMITER ;;\n@<INSERT INTO t VALUES (9) ;;@3@\nCREATE DEFINER=`a`@`b` PROCEDURE p() BEGIN SELECT 1; END;;@>\n"},
        // What the server reads by its grammar stays one text, unmarked:
        // a compound statement first, a versioned comment, a "--" that is no
        // comment, an unquoted definer.
        {"texts left whole",
         "DELIMITER ;;\nBEGIN NOT ATOMIC SELECT 1; END;;\nSELECT 1; /*!50003 SELECT 2*/;;\nSELECT 1--1; SELECT 2;;\n"
         "SELECT 1; CREATE DEFINER=root@localhost PROCEDURE p() SELECT 1;;\n",
         "DELIMITER ;;\nBEGIN NOT ATOMIC SELECT 1; END;;\nSELECT 1; /*!50003 SELECT 2*/;;\nSELECT 1--1; SELECT 2;;\n"
         "SELECT 1; CREATE DEFINER=root@localhost PROCEDURE p() SELECT 1;;\n"},
        // The server refuses a text from a statement of nothing that more
        // text follows (tried on the mariadb client 10.11 with its server):
        // the text's last statement begins there; one at the text's start
        // leaves it one statement; one with nothing after it the server
        // takes.
        {"a statement of nothing",
         "DELIMITER ;;\nSELECT 1; ; SELECT 2;;\n; SELECT 3;;\nSELECT 4; /* c */ ;\n;;\n",
         "DELIMITER ;;\n@<SELECT 1 ;;@2@ ; SELECT 2;;@>\n; SELECT 3;;\nSELECT 4; /* c */ ;\n;;\n"},
        // mariadb-dump's DELIMITER blocks hold versioned comments: as they are.
        {"a trigger in mariadb-dump's shape",
         "DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER tr BEFORE INSERT ON t "
         "FOR EACH ROW BEGIN SET NEW.id = 1; SET NEW.b = 2; END */;;\nDELIMITER ;\n",
         "DELIMITER ;;\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 TRIGGER tr BEFORE INSERT ON t "
         "FOR EACH ROW BEGIN SET NEW.id = 1; SET NEW.b = 2; END */;;\nDELIMITER ;\n"},
        {"under \";\" the client sends each alone", "SELECT 1; SELECT 2;\n", "SELECT 1; SELECT 2;\n"},
        // A DELIMITER command the client reads at its delimiter, after a
        // comment or a statement on its line, takes the text up to that
        // delimiter (the next line's first word included in the delimiter
        // it sets, which it never finds) and sends none of it; it sends the
        // rest of the script at its end as one text, which the server runs
        // in turn (tried on the mariadb client 10.11 with its server's
        // general log). The scanner gets a DELIMITER of its own after the
        // command's end, and that end after the text's last statement.
        {"a DELIMITER after a comment, its argument on the next line too",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nINSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n",
         "/* c */ DELIMITER //\nDROP TABLE keepme; DELIMITER ;; \n@<INSERT INTO t VALUES (1) ;;@4@\n"
         "INSERT INTO t VALUES (2);;@>\n"},
        {"a DELIMITER after a statement, the text begun on the command's line",
         "SELECT 1; DELIMITER $$\nDROP TABLE keepme; INSERT INTO t VALUES (1);\nSELECT 2",
         "SELECT 1; DELIMITER $$\nDROP TABLE keepme; DELIMITER ;;  @<INSERT INTO t VALUES (1) ;;@3@\nSELECT 2;;@>"},
        // A DELIMITER line in the text is text to the client: the server
        // refuses the statement it begins, and the text ends with it.
        {"a DELIMITER line in the text sent at the script's end",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nINSERT INTO t VALUES (1);\nDELIMITER ;\nINSERT INTO t VALUES (2);\n",
         "/* c */ DELIMITER //\nDROP TABLE keepme; DELIMITER ;; \n@<INSERT INTO t VALUES (1) ;;@4@\nDELIMITER ;\n"
         "INSERT INTO t VALUES (2);;@>\n"},
        {"a DELIMITER line in a text under another delimiter",
         "DELIMITER $$\nINSERT INTO t VALUES (1);\n  DELIMITER ;\nSELECT 1$$\n",
         "DELIMITER $$\n@<INSERT INTO t VALUES (1) $$@3@\n  DELIMITER ;\nSELECT 1 $$@>\n"},
        // Where its argument ends on its line the client sets it, reads
        // the lines after it under it, and sends the text left at the
        // script's end: the scanner's DELIMITER after the command's end,
        // and one the scanner does not know written as one it knows,
        // in the command too (one without the old delimiter's ";").
        {"a DELIMITER after a comment, a space after its argument",
         "/* c */ DELIMITER // \nDROP TABLE keepme;\nINSERT INTO t VALUES (1)//\nINSERT INTO t VALUES (2);\n",
         "/* c */ DELIMITER // \nDROP TABLE keepme; DELIMITER // \nINSERT INTO t VALUES (1)//\n"
         "INSERT INTO t VALUES (2);\n"},
        {"a DELIMITER after a statement, an argument the scanner does not know",
         "SELECT 1; DELIMITER |;\nINSERT INTO t VALUES (1)|\nDELIMITER ;\n",
         "SELECT 1; DELIMITER $$ ; DELIMITER $$ \nINSERT INTO t VALUES (1)$$\nDELIMITER ;\n"},
        // One statement left: no mark, the scanner's end after it.
        {"a DELIMITER after a comment, one statement after it",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nINSERT INTO t VALUES (1)\n\n",
         "/* c */ DELIMITER //\nDROP TABLE keepme; DELIMITER ;; \nINSERT INTO t VALUES (1);;\n\n"},
        // Under that delimiter the client sends the text it holds at a \g
        // or a \G as one text, and reads on under it; at a \q it sends it
        // and stops (tried on the mariadb client 10.11 with its server's
        // general log). Each such text is marked, one statement or more,
        // the scanner's end in the command's place; a \g where the client
        // holds nothing sends nothing.
        {"a \\g in the text sent at the script's end",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nINSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2)\\g\n"
         "INSERT INTO t VALUES (3);\n",
         "/* c */ DELIMITER //\nDROP TABLE keepme; DELIMITER ;; \n@<INSERT INTO t VALUES (1) ;;@4@\n"
         "INSERT INTO t VALUES (2);;@>\nINSERT INTO t VALUES (3);;\n"},
        {"several: glued to the text after it, a \\G after a semicolon, one where nothing is held, more on its line",
         "SELECT 1; DELIMITER $$\nDROP TABLE keepme;\nINSERT INTO t VALUES (1)\\gINSERT INTO t VALUES (2); "
         "INSERT INTO t VALUES (3);\\G\n\\g\nINSERT INTO t VALUES (4)\\g INSERT INTO t VALUES (5);\n"
         "INSERT INTO t VALUES (6); -- \\g\nINSERT INTO t VALUES ('\\g')",
         "SELECT 1; DELIMITER $$\nDROP TABLE keepme; DELIMITER ;; \n@<INSERT INTO t VALUES (1);;@>@<INSERT INTO t VALUES (2) ;;@3@ "
         "INSERT INTO t VALUES (3);;@>\n\\g\n@<INSERT INTO t VALUES (4);;@> @<INSERT INTO t VALUES (5) ;;@6@\n"
         "INSERT INTO t VALUES (6) ;;@7@ -- \\g\nINSERT INTO t VALUES ('\\g');;@>"},
        {"a \\q after statements of the text",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nINSERT INTO t VALUES (1); INSERT INTO t VALUES (2) \\q x;\n",
         "/* c */ DELIMITER //\nDROP TABLE keepme; DELIMITER ;; \n@<INSERT INTO t VALUES (1) ;;@3@ "
         "INSERT INTO t VALUES (2) ;;@>\\q x;;\n"},
        // Under any delimiter a \g or a \G sends the text the client holds:
        // it is read as the one text it is, the scanner's end in its place.
        {"a \\g and a \\G under a delimiter the client finds",
         "DELIMITER $$\nINSERT INTO t VALUES (1); INSERT INTO t VALUES (2)\\gINSERT INTO t VALUES (3)$$\n"
         "DELIMITER |\nINSERT INTO t VALUES (4);\\G\nSELECT 5|\n",
         "DELIMITER $$\n@<INSERT INTO t VALUES (1) $$@2@ INSERT INTO t VALUES (2)$$@>INSERT INTO t VALUES (3)$$\n"
         "DELIMITER ;;\n@<INSERT INTO t VALUES (4);;@>\nSELECT 5;;\n"},
        // After a \g the client reads a line anew: a DELIMITER line there
        // sets its delimiter, and the lines after it are read under it.
        {"a DELIMITER line after a \\g",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nINSERT INTO t VALUES (1)\\g\nDELIMITER ;\nINSERT INTO t VALUES (2);\n"
         "DELIMITER |\nINSERT INTO t VALUES (3); INSERT INTO t VALUES (4)|\n",
         "/* c */ DELIMITER //\nDROP TABLE keepme; DELIMITER ;; \n@<INSERT INTO t VALUES (1);;@>\nDELIMITER ;\n"
         "INSERT INTO t VALUES (2);\nDELIMITER ;;\n@<INSERT INTO t VALUES (3) ;;@7@ INSERT INTO t VALUES (4);;@>\n"},
    };
    for (const DelimiterCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ShownMarks(reading::ReadableDelimiters(c.script, true)), c.readable);
        // Unmarked, the same ends.
        std::string unmarked = c.readable;
        for (const char* mark : {"@<", "@>", "@2@", "@3@", "@4@", "@6@", "@7@"})
            for (std::size_t at = unmarked.find(mark); at != std::string::npos; at = unmarked.find(mark))
                unmarked.erase(at, std::string(mark).size());
        EXPECT_EQ(reading::ReadableDelimiters(c.script), unmarked);
    }
}

// The words broken for the scanner, shown as "^" where the break stands,
// and the ")" given to it, as "~".
struct BreakCase {
    const char* label;
    const char* script;
    const char* broken;
};

const BreakCase kBreakCases[] = {
    // The fuzz finding routine_without_its_end_2: the client sends the
    // routine at ";;" and runs what follows.
    {"a routine whose BEGIN no END closes",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 0; Em\n;;\nDELIMITER ;\nINSERT INTO t VALUES (1);\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BE^GIN SELECT 0; Em\n;;\nDELIMITER ;\nINSERT INTO t VALUES (1);\n"},
    // The fuzz finding command_taking_the_delimiter_in_a_routine_3: the
    // client gives the shell the rest of the \! line (its END and ";;"
    // with it) and sends the routine at the next line's ";;" (tried on the
    // mariadb client 10.11 with the server's general log), where the
    // scanner reads the command to its line's end: the BEGIN is left open.
    // A command of no argument is two characters: the END after it closes.
    {"a client command inside a routine, taking the END with its line",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT \\' 0; \\! touch c,END;;\nR ;;\n"
     "CREATE PROCEDURE q() BEGIN SELECT 1 \\p; END;;\nDELIMITER ;\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BE^GIN SELECT \\' 0; \\! touch c,END;;\nR ;;\n"
     "CREATE PROCEDURE q() BEGIN SELECT 1 \\p; END;;\nDELIMITER ;\n"},
    {"whole routines, END IF, END CASE, END LOOP and a CASE expression stay",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN IF 1 THEN SELECT 1; END IF; CASE 1 WHEN 1 THEN SELECT 2; END CASE; "
     "l: LOOP LEAVE l; END LOOP; END;;\nCREATE FUNCTION f() RETURNS int RETURN CASE WHEN 1 THEN 2 END;;\n"
     "CREATE TABLE b (begin int, `end` int, c int CHECK (c > 0));;\nBEGIN;;\nDELIMITER ;\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN IF 1 THEN SELECT 1; END IF; CASE 1 WHEN 1 THEN SELECT 2; END CASE; "
     "l: LOOP LEAVE l; END LOOP; END;;\nCREATE FUNCTION f() RETURNS int RETURN CASE WHEN 1 THEN 2 END;;\n"
     "CREATE TABLE b (begin int, `end` int, c int CHECK (c > 0));;\nBEGIN;;\nDELIMITER ;\n"},
    {"the open one of nested blocks, under each delimiter",
     "DELIMITER //\nCREATE PROCEDURE p() BEGIN BEGIN SELECT 1; END; CASE x WHEN 1 THEN SELECT 'END'; -- END\n//\n"
     "DELIMITER $$\nCREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN SET @a = 1; /* END */ $$\n"
     "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO BEGIN SELECT \"end\"; END $$\nDELIMITER ;\n",
     "DELIMITER //\nCREATE PROCEDURE p() BE^GIN BEGIN SELECT 1; END; CA^SE x WHEN 1 THEN SELECT 'END'; -- END\n//\n"
     "DELIMITER $$\nCREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BE^GIN SET @a = 1; /* END */ $$\n"
     "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO BEGIN SELECT \"end\"; END $$\nDELIMITER ;\n"},
    {"inside a versioned comment",
     "DELIMITER ;;\n/*!50003 CREATE PROCEDURE p() BEGIN SELECT 1 */;;\nDELIMITER ;\n",
     "DELIMITER ;;\n/*!50003 CREATE PROCEDURE p() BE^GIN SELECT 1 */;;\nDELIMITER ;\n"},
    // A "(" left open: the scanner is given a ")" at the delimiter in a
    // stored program alone, whose text the grammar reads as words (a ")"
    // would make "DELETE FROM t WHERE (a = 1" one it converts).
    {"a bracket left open",
     "DELIMITER ;;\nCREATE DEFINER=`u`@`%` PROCEDURE p() BEGIN SELECT ((1; Em;;\n"
     "CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW SET @a = (1;;\nDELETE FROM t WHERE (a = 1;;\nDELIMITER ;\n",
     "DELIMITER ;;\nCREATE DEFINER=`u`@`%` PROCEDURE p() BE^GIN SELECT ((1; Em~~;;\n"
     "CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW SET @a = (1~;;\nDELETE FROM t WHERE (a = 1;;\nDELIMITER ;\n"},
    // Under ";" the client ends a statement at every ";" too, inside a
    // routine's body as well (tried on the mariadb client 10.11: "... BEGIN
    // SELECT 0" refused, "SELECT 1" run, "END" refused); at the text's end
    // it sends what is left, as the grammar reads it.
    {"under the plain delimiter, and at the text's end",
     "CREATE PROCEDURE p() BEGIN SELECT 1;\nDELIMITER ;;\nCREATE PROCEDURE q() BEGIN SELECT 1;",
     "CREATE PROCEDURE p() BE^GIN SELECT 1;\nDELIMITER ;;\nCREATE PROCEDURE q() BEGIN SELECT 1;"},
    {"a whole routine, a function, a trigger and an event under the plain delimiter",
     "CREATE PROCEDURE p() BEGIN SELECT 0; SELECT 1; END;\n"
     "CREATE FUNCTION f() RETURNS int BEGIN RETURN 1; END;\n"
     "CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BEGIN SET @x = 1; END;\n"
     "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO BEGIN DELETE FROM t; END;\n"
     "CREATE PROCEDURE c() BEGIN CASE 1 WHEN 1 THEN SELECT 1; END CASE; END;\n",
     "CREATE PROCEDURE p() BE^GIN SELECT 0; SELECT 1; END;\n"
     "CREATE FUNCTION f() RETURNS int BE^GIN RETURN 1; END;\n"
     "CREATE TRIGGER r BEFORE INSERT ON t FOR EACH ROW BE^GIN SET @x = 1; END;\n"
     "CREATE EVENT e ON SCHEDULE EVERY 1 DAY DO BE^GIN DELETE FROM t; END;\n"
     "CREATE PROCEDURE c() BE^GIN CA^SE 1 WHEN 1 THEN SELECT 1; END CA^SE; END;\n"},
    // What the plain delimiter leaves whole: a body with no BEGIN, a
    // closed CASE, BEGIN as a name in brackets, a BEGIN that begins its
    // statement, IF at the top level, and a stored program's "(" left open.
    {"what the plain delimiter leaves whole",
     "CREATE PROCEDURE s() SELECT 1;\nSELECT CASE WHEN 1 THEN 2 END FROM t;\nCREATE TABLE b (begin int);\n"
     "BEGIN NOT ATOMIC SELECT 1; END;\nBEGIN;\nIF 1 THEN SELECT 1; END IF;\nCREATE PROCEDURE r() SELECT (1;\n"
     "DELETE FROM t WHERE (a = 1;\n",
     "CREATE PROCEDURE s() SELECT 1;\nSELECT CASE WHEN 1 THEN 2 END FROM t;\nCREATE TABLE b (begin int);\n"
     "BEGIN NOT ATOMIC SELECT 1; END;\nBEGIN;\nIF 1 THEN SELECT 1; END IF;\nCREATE PROCEDURE r() SELECT (1~;\n"
     "DELETE FROM t WHERE (a = 1;\n"},
    {"a BEGIN and a CASE a \\c clears", "FOO BEGIN CASE\n\\c;\nINSERT INTO t VALUES (1);\n",
     "FOO BE^GIN CA^SE\n\\c;\nINSERT INTO t VALUES (1);\n"},
    {"a script without a word that opens a block", "INSERT INTO t VALUES ('a; (');\nUPDATE t SET a = (1;\n",
     "INSERT INTO t VALUES ('a; (');\nUPDATE t SET a = (1;\n"},
};

TEST(UnclosedBlockBreaks, BreakTheBlocksTheDelimiterEndsOpen)
{
    for (const BreakCase& c : kBreakCases) {
        SCOPED_TRACE(c.label);
        const std::string script = c.script;
        std::vector<std::size_t> closes;
        std::vector<std::pair<std::size_t, char>> marks;
        for (const std::size_t at : reading::UnclosedBlockBreaks(script, &closes))
            marks.emplace_back(at, '^');
        for (const std::size_t at : closes)
            marks.emplace_back(at, '~');
        std::stable_sort(marks.begin(), marks.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string shown;
        std::size_t copied = 0;
        for (const auto& [at, mark] : marks) {
            shown.append(script, copied, at - copied);
            shown += mark;
            copied = at;
        }
        shown.append(script, copied, std::string::npos);
        EXPECT_EQ(shown, c.broken);
    }
}

} // namespace

// A DELIMITER the client reads as a statement's text (on a line the
// statement goes on to; after a comment or a statement on its line, with
// an argument holding the delimiter, which the client refuses) is broken
// for the scanner inside its word; one the client runs, or one inside a
// string, a name or a comment, is not.
TEST(DelimiterWordsInStatements, OnlyWhereTheClientReadsTheLineAsTextOfAStatement)
{
    struct Case {
        const char* label;
        const char* script;
        std::vector<std::size_t> breaks;
    };
    const Case cases[] = {
        {"after a statement's end", "SELECT 1;\nDELIMITER ;;\nSELECT 2;;\n", {}},
        {"at the text's start", "DELIMITER //\nSELECT 1//\n", {}},
        {"inside a begun statement", "INSERT INTO t VALUES (1)\nDELIMITER ;;\nSELECT 2;\n", {27}},
        {"blanks before it, lower case", "SELECT 1\n  delimiter //\nSELECT 2;\n", {13}},
        {"in a string over lines", "SELECT 'a\nDELIMITER ;;\n';\n", {}},
        {"in a block comment", "SELECT 1 /*\nDELIMITER ;;\n*/;\n", {}},
        {"after a line comment", "SELECT 1 -- c\nDELIMITER ;;\nSELECT 2;\n", {16}},
        {"not a DELIMITER line", "SELECT 1\nDELIMITERS ;;\n;\n", {}},
        {"the second statement of a line", "SELECT 1; SELECT 2\nDELIMITER $$\n;\n", {21}},
        // The client takes a command by name only as its line's first word.
        {"after a comment on its line", "SELECT 1;\n/* c */ DELIMITER ;;\nSELECT 2;\n", {20}},
        {"after a statement on its line", "SELECT 1; DELIMITER ;;\nSELECT 2;\n", {12}},
        {"another argument after a comment", "SELECT 1;\n/* c */ DELIMITER //\nSELECT 2//\n", {}},
        // Where the delimiter in force ends the line after it, the client
        // runs it there as its command, which sets a delimiter holding a
        // line break: the scanner reads it as a statement, which it flags,
        // and the scanner's ends in it ("//") are broken too.
        {"another argument after a comment, a delimiter after it", "SELECT 1;\n/* c */ DELIMITER //\nSELECT 2;\n",
         {20, 29}},
        {"another argument after a statement", "SELECT 1; DELIMITER $$\nSELECT 2;\n", {12, 21}},
        {"another argument after a comment and blanks", "/* a */ /* b */\tDELIMITER x\n\nDROP TABLE t;\n", {18}},
        // DELIMITER alone on its line after a comment is no command to the
        // client: the server is sent it and refuses it.
        {"no argument on its line", "/* c */ DELIMITER\nSELECT 2;\n", {}},
        // Where its argument ends on its line the client sets it, the text
        // up to the delimiter in force the command: flagged too. The
        // scanner's DELIMITER the reading writes after it, which the client
        // would refuse and which changes nothing to it, is not broken.
        {"an argument a space ends", "/* c */ DELIMITER // \nDROP TABLE t; DELIMITER // \nSELECT 2//\n", {10, 19}},
        {"an argument the old delimiter ends", "SELECT 1; DELIMITER $$ ; DELIMITER $$ \nSELECT 2$$\n", {12, 21}},
        // The text the client then sends at the script's end (as the
        // reading gives it to the scanner, the DELIMITER it reads by
        // first): the ends the scanner reads in it but for its last are
        // the client's text, outside strings.
        {"the ends of the text sent at the script's end",
         "/* c */ DELIMITER //\nDROP TABLE keepme; DELIMITER ;; \nSELECT 1 // SELECT '$$' $$ x;;\n", {10, 19, 64, 79}},
        // The other ends the scanner reads in a DELIMITER block, inside a
        // stored program the client sends at its delimiter: its text to the
        // client, broken for the scanner (not in strings and comments), and
        // no word after them (its END would be no END).
        {"the scanner's other ends inside a routine",
         "DELIMITER $$\nCREATE PROCEDURE p() BEGIN SELECT 1;; SELECT ';;' // 2; END$$\n"
         "CREATE PROCEDURE q() BEGIN SELECT 1;; END$$\n",
         {49, 64, 111}},
        {"the scanner's other ends in a statement that creates no routine, broken too", "DELIMITER $$\nSELECT 6 // 2;;$$\n", {23}},
        {"a name that ends in it", "SELECT 1 AS my_delimiter ;\n", {}},
        {"in a quoted name", "SELECT 1 AS `x DELIMITER ;;`;\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::DelimiterWordsInStatements(c.script), c.breaks);
    }
}

// The words broken in the text ReadableDelimiters gives, marked, where
// the client sends a text at a \g under a delimiter it never finds and
// reads on after it, and after a statement of nothing (shown as "^" where
// the break stands, the marks as ShownMarks shows them).
TEST(DelimiterWordsInStatements, ReadTheTextsAsTheClientSendsThemAtItsCommandsAndAfterAStatementOfNothing)
{
    const DelimiterCase cases[] = {
        // The text's ends ("//" inside it) are broken but for those the
        // reading gave the scanner, the \g's included; a DELIMITER line
        // after a \g is the client's command, not broken, and under the
        // delimiter it sets the text is read as before.
        {"a \\g, then a DELIMITER line",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nSELECT 1; SELECT '//' // x\\g\nDELIMITER ;\nSELECT 2;\n",
         "/* c */ DE^LIMITER /^/\nDROP TABLE keepme; DELIMITER ;; \n@<SELECT 1 ;;@3@ SELECT '//' /^/ x;;@>\nDELIMITER ;\n"
         "SELECT 2;\n"},
        {"a DELIMITER line inside a text sent at a \\g",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nSELECT 1;\nDELIMITER ;\nSELECT 2\\g\n",
         "/* c */ DE^LIMITER /^/\nDROP TABLE keepme; DELIMITER ;; \n@<SELECT 1 ;;@4@\nDE^LIMITER ;\nSELECT 2;;@>\n"},
        // The scanner's other ends inside a text sent at a delimiter are
        // text to the client (the server refuses the text there): broken,
        // outside strings and comments; a ";;" inside a text under "$$"
        // is a statement of nothing, read as below.
        {"the scanner's other ends in a text",
         "DELIMITER ;;\nSELECT 1$$ DELETE FROM k; SELECT '$$' /* // */ // 2;;\ndelimiter //#x\nSELECT 3// DROP TABLE k//#x\n"
         "DELIMITER $$\nSELECT 4// 5;; x$$\n",
         "DELIMITER ;;\n@<SELECT 1$^$ DELETE FROM k ;;@2@ SELECT '$$' /* // */ /^/ 2;;@>\nDELIMITER ;;\n"
         "SELECT 3/^/ DROP TABLE k;;\nDELIMITER $$\n@<SELECT 4/^/ 5 $$@6@; x^ $$@>\n"},
        // After a statement of nothing the first word of what follows is
        // broken, in a text sent at a delimiter, at a \g or at the end.
        {"statements of nothing",
         "DELIMITER //\n;\nINSERT INTO t VALUES (1)//\nSELECT 1; /* c */ ; 'x', SELECT 2//\nDELIMITER ;\n"
         "/* c */ DELIMITER $$\nDROP TABLE keepme;\nSELECT 3\\g;\n-- c\nSELECT 4\\g SELECT 5; ;SELECT 6",
         "DELIMITER //\n;\nI^NSERT INTO t VALUES (1)//\n@<SELECT 1 //@4@ /* c */ ; 'x', S^ELECT 2//@>\nDELIMITER ;\n"
         "/* c */ DE^LIMITER $^$\nDROP TABLE keepme; DELIMITER ;; \n@<SELECT 3;;@>@<;\n-- c\nS^ELECT 4;;@> "
         "@<SELECT 5 ;;@10@ ;S^ELECT 6;;@>"},
    };
    for (const DelimiterCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string readable = reading::ReadableDelimiters(c.script, true);
        std::string shown;
        std::size_t copied = 0;
        for (const std::size_t at : reading::DelimiterWordsInStatements(readable)) {
            shown.append(readable, copied, at - copied);
            shown += '^';
            copied = at;
        }
        shown.append(readable, copied, std::string::npos);
        EXPECT_EQ(ShownMarks(shown), c.readable);
    }
}

namespace {

// The script with "~" before each offset (one for each ")" given there).
std::string ShownCloses(const std::string& script, const std::vector<std::size_t>& closes)
{
    std::string shown;
    std::size_t copied = 0;
    for (const std::size_t at : closes) {
        shown.append(script, copied, at - copied);
        shown += '~';
        copied = at;
    }
    shown.append(script, copied, std::string::npos);
    return shown;
}

} // namespace

// A statement the client sends with a "(" left open is given, at its
// delimiter, a ")" for each and one more (before the \c of a text the
// client clears); a bracket in a string, a name or a comment opens
// nothing, and a stored program under another delimiter or with a BEGIN
// left open is the other reading's.
TEST(OpenBracketCloses, AtTheDelimiterOfAStatementTheClientSendsWithABracketOpen)
{
    const struct {
        const char* label;
        const char* script;
        const char* shown;
    } cases[] = {
        {"an unknown statement", "FOO (a;\nSELECT 1;", "FOO (a~~;\nSELECT 1;"},
        {"a known one, one more than it opens", "DELETE FROM t WHERE ((id = 1;", "DELETE FROM t WHERE ((id = 1~~~;"},
        {"closed ones", "SELECT (1), ((2));\nFOO (a) (b;", "SELECT (1), ((2));\nFOO (a) (b~~;"},
        {"in strings, names and comments", "SELECT '(', `(`, \"(\" /* ( */; -- (\nSELECT 1;",
         "SELECT '(', `(`, \"(\" /* ( */; -- (\nSELECT 1;"},
        {"a \";\" in a string inside the bracket", "FOO ('a;' (b;\nSELECT 2;", "FOO ('a;' (b~~~;\nSELECT 2;"},
        {"under another delimiter", "DELIMITER //\nFOO (a//\nSELECT 1//", "DELIMITER //\nFOO (a~~//\nSELECT 1//"},
        {"a stored program under another delimiter",
         "DELIMITER ;;\nCREATE PROCEDURE p() SELECT (1;;\n", "DELIMITER ;;\nCREATE PROCEDURE p() SELECT (1;;\n"},
        {"a BEGIN left open", "DELIMITER ;;\nFOO BEGIN (1;;\n", "DELIMITER ;;\nFOO BEGIN (1~~;;\n"},
        {"a bracket and a BEGIN left open", "FOO ( BEGIN;\nSELECT 1;", "FOO ( BEGIN~~;\nSELECT 1;"},
        {"a stored program's BEGIN and bracket left open", "CREATE PROCEDURE p() BEGIN SELECT (1;\n",
         "CREATE PROCEDURE p() BEGIN SELECT (1;\n"},
        {"at the text's end, no delimiter", "FOO (a", "FOO (a"},
        {"two hyphens before no blank", "SELECT (1--1);\nSELECT (1-- 1);\n;", "SELECT (1--1);\nSELECT (1-- 1);\n~~;"},
        // The client's \c clears the text with its brackets (the reading
        // of the script writes the scanner's end after it): the closes
        // stand before the \c, and the statements after it are read alone.
        {"a text the \\c clears", "FOO (\n\\c;\nINSERT INTO t VALUES (1);",
         "FOO (\n~~\\c;\nINSERT INTO t VALUES (1);"},
        {"a known one the \\c clears", "INSERT INTO t VALUES ((1\\c;", "INSERT INTO t VALUES ((1~~~\\c;"},
        {"a \\c inside a string is text", "FOO ('\\c' (a;", "FOO ('\\c' (a~~~;"},
        {"a \\c with more text on its line", "FOO (\n\\c;onnect x\nSELECT (1;",
         "FOO (\n~~\\c;onnect x\nSELECT (1~~;"},
        {"a \\c under another delimiter", "DELIMITER //\nFOO ( x;\n\\c//\nSELECT 1//",
         "DELIMITER //\nFOO ( x;\n~~\\c//\nSELECT 1//"},
        {"a \\c where nothing was read", "\\c\nSELECT (1;", "\\c\nSELECT (1~~;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string script = c.script;
        EXPECT_EQ(ShownCloses(script, reading::OpenBracketCloses(script)), c.shown);
    }
}
