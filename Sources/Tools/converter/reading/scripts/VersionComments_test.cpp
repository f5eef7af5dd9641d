// A MySQL-family script's versioned comments as the source server reads
// them: one for a later server, or one MariaDB skips, becomes a plain
// comment; the others stay the script's text, and one that holds a whole
// statement before its ";" loses its marks, so that a note written for the
// statement never stands inside the comment.
#include "reading/scripts/VersionComments.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    const char* label;
    bool mariaDb;
    const char* script;
    const char* read;
};

const VersionCase kCases[] = {
    {"a past version runs", false, "/*!40101 SET NAMES utf8 */;\n", "         SET NAMES utf8   ;\n"},
    {"a future version is a comment", false, "/*!99999 DELETE FROM t */;\n", "/* 99999 DELETE FROM t */ \n"},
    {"MariaDB skips MySQL 5.7 and later", true, "/*!50717 DELETE FROM t */;\n/*!50100 SET @a = 1 */;\n",
     "/* 50717 DELETE FROM t */ \n         SET @a = 1   ;\n"},
    {"a MySQL header names the server", true,
     "-- Server version\t8.0.36\n/*!80000 SET @a = 1 */;\n/*!80040 SET @b = 1 */;\n",
     "-- Server version\t8.0.36\n         SET @a = 1   ;\n/* 80040 SET @b = 1 */ \n"},
    {"a MariaDB header names the server", false,
     "-- Server version\t10.11.6-MariaDB-0+deb12u1\n/*!100200 SET @a = 1 */;\n/*!110000 SET @b = 1 */;\n"
     "/*!80000 SET @c = 1 */;\n",
     "-- Server version\t10.11.6-MariaDB-0+deb12u1\n          SET @a = 1   ;\n/* 110000 SET @b = 1 */ \n"
     "/* 80000 SET @c = 1 */ \n"},
    // MySQL's dump tool writes a MariaDB server's release behind the
    // "5.5.5-" the server gives clients of the MySQL protocol: the server
    // is MariaDB 10.11.6, which runs 50606 and 100100 (MySQL 5.5.5 would
    // skip both), and still skips MySQL 5.7's.
    {"a MariaDB release behind 5.5.5 in a header of MySQL's dump tool", false,
     "-- Server version\t5.5.5-10.11.6-MariaDB-log\n/*!50606 SET @a = 1 */;\n/*!100100 SET @b = 1 */;\n"
     "/*!50717 SET @c = 1 */;\n/*M!100100 SET @d = 1 */;\n",
     "-- Server version\t5.5.5-10.11.6-MariaDB-log\n         SET @a = 1   ;\n          SET @b = 1   ;\n"
     "/* 50717 SET @c = 1 */ \n           SET @d = 1   ;\n"},
    {"MySQL 5.5.5 itself", false, "-- Server version\t5.5.5-log\n/*!50505 SET @a = 1 */;\n/*!50606 SET @b = 1 */;\n",
     "-- Server version\t5.5.5-log\n         SET @a = 1   ;\n/* 50606 SET @b = 1 */ \n"},
    {"inside a text or a comment nothing changes", false, "SELECT '/*!99999 x */';\n-- /*!99999 y */\n",
     "SELECT '/*!99999 x */';\n-- /*!99999 y */\n"},
    // A quote in a skipped comment is a string's to the client, which reads
    // on past the comment's close: what it sends up to the delimiter after
    // the string the server refuses (it holds more than the comment), and
    // none of the statements in the string runs. The comment keeps its
    // marks, a "$" the grammar knows no token by after its version: the
    // statement is flagged whole, as the client cuts it.
    {"a quote inside a skipped comment opens a text", false,
     "/*!99999 it's */;\nINSERT INTO t VALUES ('b');\n/*!99999 ' */;\n/*!99999 DROP TABLE t */;\n",
     "/*!99999$it's */;\nINSERT INTO t VALUES ('b');\n/*!99999 ' */;\n/* 99999 DROP TABLE t */ \n"},
    {"a quote inside a skipped comment to the script's end", true,
     "/*!50717 \"a; \\c */;\n/*!40000 SELECT \"b\" */;\n/*M!999999 `c; */;\n/*!40000 SELECT 'd' */;\n",
     "/*!50717$\"a; \\c */;\n/*!40000 SELECT \"b\" */;\n/*M!999999 `c; */;\n/*!40000 SELECT 'd' */;\"$\n"},
    {"MariaDB's own form with a quote inside, skipped", false, "/*M!100000 it's */;\nSELECT 1;\n';\nSELECT 2;\n",
     "$/*!100000$it's */;\nSELECT 1;\n';\nSELECT 2;\n"},
    // The client's delimiter and its commands act inside a skipped comment
    // as outside it (tried on MariaDB 10.11 and its client, the general
    // log): it sends the comment cut at a ";", at a \g, at a \c, or where
    // a command's argument takes the close ("/*M!" only: in "/*!" the
    // client closes the comment after the command itself), and glues the
    // rest to what follows, the statement on the next line too; the server
    // refuses each piece. The comment keeps its marks, each piece flagged
    // whole. A quoted text closed inside, a quote behind a "--", or a
    // command of no argument leaves a plain comment.
    {"a delimiter, a command or a closed text inside a skipped comment", true,
     "/*!50717 'a' -- it's\n; \\c */;\n/*!40000 SELECT \"b\" */;\n/*M!999999 `c`; */;\n/*!40000 SELECT 'd' */;\n",
     "/*!50717$'a' -- it's\n; \\c $/;\n         SELECT \"b\"   ;\n$/*!999999$`c`; $/;\n         SELECT 'd'   ;\n"},
    {"a statement glued to a skipped comment the client cuts", false,
     "/*!99999 SELECT 1; */\nDROP TABLE k;\n/*!99999 SELECT 2 \\g */ DELETE FROM k;\n"
     "/*M!999999 \\! touch x */;\nDELETE FROM k;\n/*!99999 SELECT 3; SELECT 4; */;\n",
     "/*!99999$SELECT 1; $/\nDROP TABLE k;\n/*!99999$SELECT 2 \\g $/ DELETE FROM k;\n"
     "$/*!999999$\\! touch x */;\nDELETE FROM k;\n/*!99999$SELECT 3; SELECT 4; $/;\n"},
    // So after a command of an argument in a "/*M!" comment the server
    // runs: the client sends the next line inside it.
    {"a command taking the close of a running MariaDB comment", false,
     "-- Server version\t10.11.6-MariaDB\n/*M!100000 \\! touch x */;\nDROP TABLE k;\n/*M!100000 \\p */;\n",
     "-- Server version\t10.11.6-MariaDB\n$/*!100000$\\! touch x */;\nDROP TABLE k;\n           \\p   ;\n"},
    {"a command that leaves a skipped comment plain", false,
     "/*!99999 x \\. f */;\nINSERT INTO t VALUES (1);\n/*M!999999 \\p */;\nINSERT INTO t VALUES (2);\n"
     "/*!99999 'a;b' */;\n",
     "/* 99999 x \\. f */ \nINSERT INTO t VALUES (1);\n/*  999999 \\p */ \nINSERT INTO t VALUES (2);\n"
     "/* 99999 'a;b' */ \n"},
    // A "--" or "#" comment holding the close of a skipped comment: the
    // client drops the rest of the line, close and ";" with it, and sends
    // what follows up to the next ";" inside the comment it left open,
    // which the server refuses (tried on MariaDB 10.11 and its client: the
    // INSERT after it never runs). So with a plain comment inside holding
    // the close. The comment keeps its marks and the statement is flagged
    // whole; one whose "--" ends before the close, or stands in a string,
    // or has no blank after it, is a plain comment.
    {"a line comment holding a skipped comment's close", true,
     "/*!99999 -- x */;\nINSERT INTO t VALUES (1);\n/*!99999 # x */;\nINSERT INTO t VALUES (2);\n"
     "/*M!999999 -- x */;\nINSERT INTO t VALUES (3);\n/*!99999 /* -- x */ */;\nINSERT INTO t VALUES (4);\n",
     "/*!99999$-- x */;\nINSERT INTO t VALUES (1);\n/*!99999$# x */;\nINSERT INTO t VALUES (2);\n"
     "$/*!999999$-- x */;\nINSERT INTO t VALUES (3);\n/*!99999$/* -- x *$ */;\nINSERT INTO t VALUES (4);\n"},
    {"a line comment that leaves a skipped comment's close", false,
     "/*!99999 -- x\n*/;\nINSERT INTO t VALUES (1);\n/*!99999 'a -- x' */;\n/*!99999 --x */;\n",
     "/* 99999 -- x\n*/ \nINSERT INTO t VALUES (1);\n/* 99999 'a -- x' */ \n/* 99999 --x */ \n"},
    {"a line comment holding a skipped comment's close under another delimiter", false,
     "DELIMITER //\n/*!99999 -- x\n*/ //\n/*!99999 -- x */ //\nINSERT INTO t VALUES (1)//\n",
     "DELIMITER //\n/* 99999 -- x\n*/ //\n/*!99999$-- x */ //\nINSERT INTO t VALUES (1)//\n"},
    // One the server runs: the client sends it open with the next
    // statement, as above.
    {"a line comment holding a running comment's close", false,
     "/*!40000 -- x */;\nINSERT INTO t VALUES (1);\n/*!40000 # x */ INSERT INTO t VALUES (2);\n",
     "/*!40000$-- x */;\nINSERT INTO t VALUES (1);\n/*!40000$# x */ INSERT INTO t VALUES (2);\n"},
    // The client still holds that comment open at the next one, whose
    // opening it reads as a versioned one's, not a plain comment's: the
    // first close ends both.
    {"a skipped comment where the client holds one open", false,
     "/*!40000 -- x */;\nINSERT INTO t VALUES (1);\n/*!99999 -- x\n*/;\nINSERT INTO t VALUES (2);\n"
     "/*!99999 'a -- x' */;\n",
     "/*!40000$-- x */;\nINSERT INTO t VALUES (1);\n/*!99999$-- x\n*/;\nINSERT INTO t VALUES (2);\n"
     "/* 99999 'a -- x' */ \n"},
    // Fewer than five digits are no version to the server, which reads
    // them as the text (tried on MariaDB 10.11: "/*!4 ..." is "4 ...",
    // refused), nor a seventh digit; a comment with no digits runs.
    {"a short version, a letter in it, a seventh digit", false,
     "/*!4 DELETE FROM t */;\n/*!4x00 DELETE FROM t */;\n/*!1000000 DELETE FROM t */;\n/*! SELECT 1 */;\n"
     "SELECT 2 /*!*/;\nSELECT 3 /*!40000x */;\n",
     "/*!4$DELETE FROM t */;\n/*!$x00 DELETE FROM t */;\n/*!1000$00 DELETE FROM t */;\n    SELECT 1   ;\n"
     "SELECT 2 /*!*/;\nSELECT 3 /*!40000x */;\n"},
    // Six digits are a version to MySQL from 8.1 on; before, the sixth is
    // the comment's text, which the server refuses ("0 DELETE ..."), and
    // the statement is flagged whole. Where no header names the release,
    // a comment both skip is a comment, and one either runs is flagged.
    {"six digits to MySQL 8.1 and later", false,
     "-- Server version\t8.4.3\n/*!100000 DELETE FROM t */;\n/*!080100 SET @a = 1 */;\n/*!0800000 SET @b = 1 */;\n",
     "-- Server version\t8.4.3\n/* 100000 DELETE FROM t */ \n          SET @a = 1   ;\n/*!08000$0 SET @b = 1 */;\n"},
    {"six digits where no header names the release", false,
     "/*!100000 DELETE FROM t */;\n/*!080100 SET @a = 1 */;\n/*!801000 SET @b = 1 */;\n",
     "/*!1000$0 DELETE FROM t */;\n/*!0801$0 SET @a = 1 */;\n/* 801000 SET @b = 1 */ \n"},
    {"six digits to MySQL 8.0", false,
     "-- Server version\t8.0.36\n/*!100000 DELETE FROM t */;\n/*!800001 SET @a = 1 */;\n/*!99999 SET @b = 1 */;\n",
     "-- Server version\t8.0.36\n/*!1000$0 DELETE FROM t */;\n/*!8000$1 SET @a = 1 */;\n/* 99999 SET @b = 1 */ \n"},
    // A "--" before a control character other than a blank is a comment to
    // the server, text to the client. Where the client ends the statement
    // on its line, the comment up to there is blanks; where it reads a
    // quote, a comment or a command there, the statement is flagged whole;
    // where only text follows to the line's end, both read a comment.
    {"two hyphens before a control character", false,
     "SELECT 1 --\x01 ; INSERT INTO t VALUES (5);\nSELECT 2 --\x1f it's\n; INSERT INTO t VALUES (6); ';\n"
     "SELECT 3 --\x7f x\n, 4;\nSELECT 5 --\x02 # ;\n;\nSELECT '--\x01 ;';\n",
     "SELECT 1     ; INSERT INTO t VALUES (5);\nSELECT 2 --$ it's\n; INSERT INTO t VALUES (6); ';\n"
     "SELECT 3 --\x7f x\n, 4;\nSELECT 5 --\x02 # ;\n;\nSELECT '--\x01 ;';\n"},
    // A quote nothing closes takes the rest of the script into one
    // statement, with or without versioned comments.
    // "--" where no statement has begun is a comment to the client, blank
    // after it or not; in a statement it needs one.
    {"two hyphens where no statement has begun", false, "SELECT 1; --DELETE FROM t;\n--x\nSELECT 2--1;\n-- y\n",
     "SELECT 1; #-DELETE FROM t;\n#-x\nSELECT 2--1;\n-- y\n"},
    {"a quote nothing closes", false, "SELECT 'a;\nDROP TABLE t;\n", "SELECT 'a;\nDROP TABLE t;'$\n"},
    // A quote where the version stands opens a string to the client, which
    // reads on to the end: the grammar reads it closed there, after a mark
    // it knows no token by, as the one statement the server refuses.
    // A "/*!" inside a plain comment: the client's mark of it takes the
    // first "*/" after it on its line, and the comment ends at the next.
    {"a versioned comment's opening inside a plain comment", false,
     "/* see /*!40000 x */ DELETE FROM t; */\nSELECT 1;\n/* /*!40000 y\n*/ SELECT 2;\n",
     "/* see /*$40000 x *$ DELETE FROM t; */\nSELECT 1;\n/* /*!40000 y\n*/ SELECT 2;\n"},
    {"a quote in the version", false, "/*!40'00 SELECT 1*/;\nSELECT 2;\n", "/*!4$'00 SELECT 1*/;\nSELECT 2;'$\n"},
    // A skipped comment that nothing closes is the script's text to the
    // client, which sends it at the delimiter (tried on the mariadb client
    // 10.11: "SELECT 1 /*!99999 x" is refused, the INSERT after it runs):
    // it keeps its marks and its statement is flagged whole, where a plain
    // comment would take the rest of the script.
    {"a skipped comment nothing closes", false, "SELECT 1 /*!99999 x;\nINSERT INTO t VALUES (2);\n",
     "SELECT 1 /*!99999$x;\nINSERT INTO t VALUES (2);\n"},
    {"MariaDB's own form nothing closes", true, "/*M!999999 DELETE FROM k;\nINSERT INTO t VALUES (2);\n",
     "$/*!999999$DELETE FROM k;\nINSERT INTO t VALUES (2);\n"},
};

// A whole versioned statement before its ";" stands bare, into either
// family; one inside a statement, without its ";" or holding one keeps
// its marks.
const VersionCase kIntoTheFamily[] = {
    {"USE and the database statements", false,
     "/*!40000 USE `shop` */;\n/*!40000 USE shop_2 */;\n/*!32312 CREATE DATABASE IF NOT EXISTS x*/ ;\n/*!40000 drop\tschema x */;\n",
     "         USE `shop`   ;\n         USE shop_2   ;\n         CREATE DATABASE IF NOT EXISTS x   ;\n         drop\tschema x   ;\n"},
    {"other statements, a USE inside a statement or without its semicolon", false,
     "/*!40101 SET NAMES utf8 */;\nSELECT 1 /*!40000 USE x */;\n/*!40000 USE x */\n/*!40000 USE x; */;\n"
     "/*!40000 USEFUL */;\n",
     "         SET NAMES utf8   ;\nSELECT 1 /*!40000 USE x */;\n/*!40000 USE x */\n/*!40000$USE x; $/;\n"
     "         USEFUL   ;\n"},
    // Its ";" behind a comment; a comment inside it keeps its marks: the
    // client takes the comment's close for the versioned comment's, drops
    // the comment and sends "/*!40000 DELETE ", which the server refuses.
    // So is what the client sends with a versioned comment left open, or
    // holding the close of one opened before it: a "$" the grammar knows
    // no token by flags it whole.
    {"a comment before the semicolon or inside the statement", false,
     "/*!40000 USE x*/ /* why */;\n/*!40000 DELETE /* a */ FROM t */;\n",
     "         USE x   /* why */;\n/*!40000$DELETE /* a *$ FROM t */;\n"},
    // The client ends a comment at its own close where it stands on a
    // later line than its versioned comment's opening (tried on the
    // mariadb client 10.11): it drops the comment and sends the rest, a
    // trigger's body as mariadb-dump writes it under DELIMITER ;; too, which
    // the server creates. The statement keeps its marks and is read as it
    // stands.
    {"a comment on a later line of a versioned comment", false,
     "/*!40000 DELETE\n/* a */ FROM t */;\nDELIMITER ;;\n"
     "/*!50003 CREATE*/ /*!50003 TRIGGER tr BEFORE INSERT ON t FOR EACH ROW\nBEGIN\n /* c */\n SET NEW.id = 0;\nEND */;;\n"
     "DELIMITER ;\n",
     "/*!40000 DELETE\n/* a */ FROM t */;\nDELIMITER ;;\n"
     "/*!50003 CREATE*/ /*!50003 TRIGGER tr BEFORE INSERT ON t FOR EACH ROW\nBEGIN\n /* c */\n SET NEW.id = 0;\nEND */;;\n"
     "DELIMITER ;\n"},
    // What the client drops (up to the comment's own close) the grammar
    // reads as the comment too, a ";" in it ending nothing.
    {"a delimiter in the comment inside one", false, "/*!40000 SELECT /* a */ 1; DELETE FROM t */;\n",
     "/*!40000$SELECT /* a *$ 1; DELETE FROM t */;\n"},
    {"what the client sends with a versioned comment open", false,
     "/*!50000 INSERT INTO t VALUES (1) \\G */;\n/*!50000 -- note */;\nINSERT INTO t VALUES (2);\n/*!40000\nSELECT 3; */;\n",
     "/*!50000$INSERT INTO t VALUES (1) \\G $/;\n/*!50000$-- note */;\nINSERT INTO t VALUES (2);\n/*!4000$\nSELECT 3; $/;\n"},
    // What is a string, a delimiter and the comment's close inside it is
    // the client's reading: a "*/" or a ";" in a string ends nothing.
    {"strings inside the statement", false,
     "/*!40000 SELECT '*/' */;\n/*!40000 INSERT INTO t VALUES ('a;b') */;\n/*!40000 SELECT 1; SELECT 2 */;\n",
     "         SELECT '*/'   ;\n         INSERT INTO t VALUES ('a;b')   ;\n/*!40000$SELECT 1; SELECT 2 $/;\n"},
    // MariaDB's own form is read as the common one where a MariaDB server
    // of its version wrote the script, as a plain comment otherwise.
    {"MariaDB's own versioned comments", true,
     "/*M!100000 DELETE FROM t */;\n/*M!999999 DROP TABLE t */;\n",
     "           DELETE FROM t   ;\n/*  999999 DROP TABLE t */ \n"},
    {"MariaDB's own versioned comment in a MySQL script", false, "/*M!100000 DELETE FROM t */;\n",
     "/*  100000 DELETE FROM t */ \n"},
    {"one the source skips stays a comment", true, "/*!50717 USE x */;\n", "/* 50717 USE x */ \n"},
    // A statement made of versioned comments one after another (a view's
    // head as mariadb-dump writes it) stands bare where the server runs
    // every one of them; one it skips, or one holding a ";", keeps them all.
    {"a statement of several versioned comments", false,
     "/*!50001 CREATE ALGORITHM=UNDEFINED */\n/*!50013 DEFINER=`r`@`h` */\n/*!50001 VIEW `w` AS select 1 */;\n",
     "         CREATE ALGORITHM=UNDEFINED   \n         DEFINER=`r`@`h`   \n         VIEW `w` AS select 1   ;\n"},
    {"several with MariaDB's own form", true, "/*!50003 CREATE*/ /*M!100100 DEFINER=`r`@`h`*/ /*!50003 TRIGGER x */;\n",
     "         CREATE              DEFINER=`r`@`h`            TRIGGER x   ;\n"},
    {"several, one of them skipped or holding a semicolon", false,
     "/*!50001 CREATE */ /*!99999 OR REPLACE */ /*!50001 VIEW v AS select 1 */;\n"
     "/*!50001 CREATE */ /*!50001 VIEW v AS select 1; */;\n",
     "/*!50001 CREATE */ /* 99999 OR REPLACE */ /*!50001 VIEW v AS select 1 */;\n"
     "/*!50001 CREATE */ /*!50001$VIEW v AS select 1; $/;\n"},
};

TEST(VersionComments, AWholeVersionedStatementStandsBare)
{
    for (const VersionCase& c : kIntoTheFamily) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::VersionCommentsOfTheSource(c.script, c.mariaDb, true), c.read);
    }
    // Into PostgreSQL too.
    EXPECT_EQ(reading::VersionCommentsOfTheSource("/*!40000 USE x */;\n", false), "         USE x   ;\n");
    // A statement of several keeps their marks into PostgreSQL, whose
    // scanner reads them as blanks: a flagged one shows them as written.
    EXPECT_EQ(reading::VersionCommentsOfTheSource("/*!50001 CREATE */ /*!50001 VIEW v AS select 1 */;\n", false),
              "/*!50001 CREATE */ /*!50001 VIEW v AS select 1 */;\n");
}

TEST(VersionComments, EachIsReadAsItsSourceServerReadsIt)
{
    for (const VersionCase& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::VersionCommentsOfTheSource(c.script, c.mariaDb), c.read);
    }
}

} // namespace
