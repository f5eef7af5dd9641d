// Where a script may be cut into pieces of whole statements: only before a
// statement that begins a line, never inside what its client reads as one
// statement or as data.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "texthelpers/ScriptStatements.h"

namespace {

using VQDB::ScriptDialect;
using VQDB::ScriptPieceStarts;

// The text of each piece.
std::vector<std::string> Pieces(const std::string& script, ScriptDialect dialect, std::size_t bytes)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t start : ScriptPieceStarts(script, dialect, bytes)) {
        pieces.push_back(script.substr(from, start - from));
        from = start;
    }
    pieces.push_back(script.substr(from));
    return pieces;
}

TEST(ScriptPieces, CutOnlyBeforeAStatementThatBeginsALine)
{
    struct Case {
        const char* what;
        ScriptDialect dialect;
        std::string script;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"plain statements", ScriptDialect::MySql, "SELECT 1;\nSELECT 2;\nSELECT 3;\nSELECT 4;\n",
         {"SELECT 1;\nSELECT 2;\n", "SELECT 3;\nSELECT 4;\n"}},
        {"a short tail stays with the piece before", ScriptDialect::MySql, "SELECT 1;\nSELECT 2;\nSELECT 3;\n",
         {"SELECT 1;\nSELECT 2;\nSELECT 3;\n"}},
        {"two statements on a line", ScriptDialect::MySql, "SELECT 1;\nSELECT 2; SELECT 3;\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nSELECT 2; SELECT 3;\n", "SELECT 4;\nSELECT 5;\n"}},
        {"a string that looks like a statement's end", ScriptDialect::MySql,
         "SELECT 1;\nSELECT 'a;\nSELECT 2';\nSELECT 'it\\';\nSELECT 3';\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nSELECT 'a;\nSELECT 2';\n", "SELECT 'it\\';\nSELECT 3';\nSELECT 4;\nSELECT 5;\n"}},
        {"a DELIMITER block", ScriptDialect::MySql,
         "SELECT 1;\nSELECT 2;\nDELIMITER ;;\nCREATE TRIGGER t BEGIN\nSET a = 1;\nSET b = 2;\nEND ;;\nDELIMITER ;\n"
         "SELECT 3;\nSELECT 4;\n",
         {"SELECT 1;\nSELECT 2;\nDELIMITER ;;\nCREATE TRIGGER t BEGIN\nSET a = 1;\nSET b = 2;\nEND ;;\nDELIMITER ;\n",
          "SELECT 3;\nSELECT 4;\n"}},
        {"COPY rows", ScriptDialect::PostgreSql,
         "SELECT 1;\nCOPY t (a) FROM stdin;\nSELECT 2;\nSELECT 3;\n\\.\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nCOPY t (a) FROM stdin;\nSELECT 2;\nSELECT 3;\n\\.\n", "SELECT 4;\nSELECT 5;\n"}},
        {"a dollar quote and a nested comment", ScriptDialect::PostgreSql,
         "SELECT 1;\nSELECT $$a;\nSELECT 2$$;\n/* x; /* y; */\nSELECT 3; */\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nSELECT $$a;\nSELECT 2$$;\n/* x; /* y; */\nSELECT 3; */\n", "SELECT 4;\nSELECT 5;\n"}},
        {"backslashes escape after standard_conforming_strings is off", ScriptDialect::PostgreSql,
         "SET standard_conforming_strings = off;\nSELECT 'a\\';\nSELECT 1';\nSELECT 2;\nSELECT 3;\n",
         {"SET standard_conforming_strings = off;\nSELECT 'a\\';\nSELECT 1';\n", "SELECT 2;\nSELECT 3;\n"}},
        {"a Unicode-escape string's backslash escapes nothing, standard_conforming_strings off too",
         ScriptDialect::PostgreSql,
         "SET standard_conforming_strings = off;\nSELECT U&'\\';\nSELECT 1;\nSELECT 2;\nSELECT 3;\n",
         {"SET standard_conforming_strings = off;\nSELECT U&'\\';\n", "SELECT 1;\nSELECT 2;\nSELECT 3;\n"}},
        {"a meta-command of psql is no statement", ScriptDialect::PostgreSql,
         "SELECT 1;\nSELECT 2;\n\\connect db\nSELECT 3;\nSELECT 4;\n",
         {"SELECT 1;\nSELECT 2;\n\\connect db\n", "SELECT 3;\nSELECT 4;\n"}},
        // The client ends a statement at a delimiter inside a versioned
        // comment, whose text is the script's own (the grammar's scanner
        // reads its marks as blanks): a piece begins where the client
        // begins the next statement, inside it too, and a quote in it is
        // a string's, which a "*" "/" inside does not end.
        {"a versioned comment holding a delimiter", ScriptDialect::MySql,
         "SELECT 1;\nSELECT 2;\n/*!40000 SELECT 3;\nSELECT 4 */;\nSELECT 5;\nSELECT 6;\n",
         {"SELECT 1;\nSELECT 2;\n/*!40000 SELECT 3;\n", "SELECT 4 */;\nSELECT 5;\nSELECT 6;\n"}},
        {"a versioned comment holding a string with its close", ScriptDialect::MySql,
         "SELECT 1;\n/*!40000 SET @a = '*/' */;\nSELECT 2;\nSELECT 3;\nSELECT 4;\n",
         {"SELECT 1;\n/*!40000 SET @a = '*/' */;\n", "SELECT 2;\nSELECT 3;\nSELECT 4;\n"}},
        // The grammar's scanner takes the client's quit and all after it
        // as one command: nothing after it is cut.
        {"a quit of the client", ScriptDialect::MySql, "SELECT 1;\nSELECT 2;\n\\q\nSELECT 3;\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nSELECT 2;\n\\q\nSELECT 3;\nSELECT 4;\nSELECT 5;\n"}},
        {"a quit by its name as the scanner reads it", ScriptDialect::MySql,
         "SELECT 1;\nSELECT 2;\n\\ quit\nSELECT 3;\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nSELECT 2;\n\\ quit\nSELECT 3;\nSELECT 4;\nSELECT 5;\n"}},
        {"SQLite's strings know no backslash", ScriptDialect::Sqlite,
         "SELECT 1;\nSELECT 'C:\\';\nSELECT 2;\nSELECT 3;\n",
         {"SELECT 1;\nSELECT 'C:\\';\n", "SELECT 2;\nSELECT 3;\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Pieces(c.script, c.dialect, 12), c.pieces);
    }
}

// The statements of a MySQL-family script are those the client sends: a
// delimiter in a versioned comment ends one, \g sends one, the client's
// commands, DELIMITER lines and what \c throws away are none, and nothing
// after a quit is read.
TEST(ScriptStatements, OfTheMySqlFamilyAreWhatTheClientSends)
{
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> statements;  // each with its delimiter, after "|"
    };
    const std::vector<Case> cases = {
        {"a delimiter inside a versioned comment", "/*!40000 SELECT 1; SELECT 2 */;\n",
         {"/*!40000 SELECT 1|;", "SELECT 2 */|;"}},
        {"\\g and \\G", "SELECT 1 \\g SELECT 2 \\G\nSELECT 3;", {"SELECT 1 |;", "SELECT 2 |;", "SELECT 3|;"}},
        {"a command by its name, \\c", "use db\nSELECT 4 \\c SELECT 5;\nsource x;\n", {"SELECT 5|;"}},
        {"DELIMITER", "DELIMITER ;;\nSELECT 6; SELECT 7;;\nDELIMITER ;\nSELECT 8;", {"SELECT 6; SELECT 7|;;", "SELECT 8|;"}},
        {"a quote after a backslash opens no string", "SELECT \\'x;\nSELECT 9;", {"SELECT \\'x|;", "SELECT 9|;"}},
        {"a quit", "SELECT 10;\nquit\nSELECT 11;", {"SELECT 10|;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> read;
        VQDB::ForEachStatement(c.script, ScriptDialect::MySql, [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer&) {
            read.push_back(c.script.substr(s.start, s.end - s.start) + "|" + std::string(s.delimiter));
            return true;
        });
        EXPECT_EQ(read, c.statements);
    }
}

TEST(ScriptPieces, CutUnderTheDelimitersTheReaderGoesOnIn)
{
    // A reader that keeps its scanner's start condition from one piece to
    // the next may take pieces cut under the client delimiters it knows.
    const std::vector<std::string_view> known = {";", ";;", "//"};
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> pieces;
        std::size_t piecesUnderSemicolonAlone;
    };
    const std::vector<Case> cases = {
        {"routines under one DELIMITER ;;",
         "DELIMITER ;;\nCREATE PROCEDURE p1() BEGIN\nSELECT 1;\nEND;;\nCREATE PROCEDURE p2() BEGIN\nSELECT 2;\nEND;;\n"
         "CREATE PROCEDURE p3() BEGIN\nSELECT 3;\nEND;;\nCREATE PROCEDURE p4() BEGIN\nSELECT 4;\nEND;;\nDELIMITER ;\n",
         {"DELIMITER ;;\nCREATE PROCEDURE p1() BEGIN\nSELECT 1;\nEND;;\nCREATE PROCEDURE p2() BEGIN\nSELECT 2;\nEND;;\n",
          "CREATE PROCEDURE p3() BEGIN\nSELECT 3;\nEND;;\nCREATE PROCEDURE p4() BEGIN\nSELECT 4;\nEND;;\nDELIMITER ;\n"},
         1},
        {"never inside a routine's body, its strings or comments",
         "DELIMITER //\nCREATE PROCEDURE p1() BEGIN\nSELECT 'a //\nSELECT 9';\nEND //\nCREATE PROCEDURE p2() BEGIN\n"
         "/* x //\nSELECT 8; */\nEND //\nSELECT 3 //\nSELECT 4 //\n",
         {"DELIMITER //\nCREATE PROCEDURE p1() BEGIN\nSELECT 'a //\nSELECT 9';\nEND //\nCREATE PROCEDURE p2() BEGIN\n"
          "/* x //\nSELECT 8; */\nEND //\n",
          "SELECT 3 //\nSELECT 4 //\n"},
         1},
        {"a delimiter the reader does not know is never cut under",
         "DELIMITER |\nSELECT 1 |\nSELECT 2 |\nSELECT 3 |\nSELECT 4 |\nDELIMITER ;\nSELECT 5;\nSELECT 6;\n",
         {"DELIMITER |\nSELECT 1 |\nSELECT 2 |\nSELECT 3 |\nSELECT 4 |\nDELIMITER ;\n", "SELECT 5;\nSELECT 6;\n"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> pieces;
        std::size_t from = 0;
        for (std::size_t start : ScriptPieceStarts(c.script, ScriptDialect::MySql, 12, known)) {
            pieces.push_back(c.script.substr(from, start - from));
            from = start;
        }
        pieces.push_back(c.script.substr(from));
        EXPECT_EQ(pieces, c.pieces);
        // Without them the reader is cut under ";" alone.
        EXPECT_EQ(Pieces(c.script, ScriptDialect::MySql, 12).size(), c.piecesUnderSemicolonAlone);
    }
}

} // namespace

namespace {

using VQDB::ForEachMySqlClientUnit;
using VQDB::MySqlClientUnit;
using VQDB::MySqlUnitKind;

std::string Trimmed(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos)
        return {};
    const std::size_t to = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(from, to - from + 1));
}

// Each unit as "S;" (a statement and what sent it) and its text, "C" and a
// command's letter and argument, "D" and the delimiter set, "X" and the
// statement \c cleared, "Q" a quit.
std::vector<std::string> Units(const std::string& script)
{
    std::vector<std::string> units;
    const std::string_view t(script);
    ForEachMySqlClientUnit(script, [&](const MySqlClientUnit& u) {
        switch (u.kind) {
        case MySqlUnitKind::Statement:
            units.push_back(std::string("S") + (u.sentBy == 0 ? '.' : u.sentBy) + Trimmed(t.substr(u.start, u.end - u.start)));
            break;
        case MySqlUnitKind::Command:
            units.push_back(std::string("C") + u.command + (u.named ? "n" : "") + ":" +
                            Trimmed(t.substr(u.argumentStart, u.argumentEnd - u.argumentStart)));
            break;
        case MySqlUnitKind::Delimiter:
            units.push_back("D" + std::string(u.delimiter));
            break;
        case MySqlUnitKind::Cleared:
            units.push_back("X" + Trimmed(t.substr(u.start, u.end - u.start)));
            break;
        case MySqlUnitKind::Quit:
            units.push_back("Q");
            break;
        }
        return true;
    });
    return units;
}

// What the mariadb client (10.11, --batch) sends and runs for each script,
// as its server's general log and canary files showed.
TEST(MySqlClientUnits, AreWhatTheClientSendsAndRuns)
{
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> units;
    };
    const std::vector<Case> cases = {
        {"use at a statement's start within a line",
         "SELECT 1; use victim;\nSELECT database();\n",
         {"S;SELECT 1", "Cun:victim", "S;SELECT database()"}},
        {"a backslash ends no back-quoted name",
         "SELECT 1 AS `a\\`; SELECT 2;\n",
         {"S;SELECT 1 AS `a\\`", "S;SELECT 2"}},
        {"a backslash escapes in a string",
         "SELECT 'a\\'; SELECT 2';\nSELECT 3;\n",
         {"S;SELECT 'a\\'; SELECT 2'", "S;SELECT 3"}},
        {"\\' outside a string opens none", "SELECT 1 \\' ; SELECT 2;\n", {"S;SELECT 1 \\'", "S;SELECT 2"}},
        {"\\! takes the text up to the delimiter",
         "SELECT 1; \\! touch c; SELECT 2;\n",
         {"S;SELECT 1", "C!:touch c", "S;SELECT 2"}},
        {"\\! in a stored program, after \\'",
         "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN \\' \\! touch c\nEND;;\nDELIMITER ;\nSELECT 2;\n",
         {"D;;", "C!:touch c", "S;CREATE PROCEDURE p() BEGIN \\' \\! touch c\nEND", "D;", "S;SELECT 2"}},
        {"\\u between statements of a changed delimiter",
         "DELIMITER ;;\nSELECT 1;; \\u victim ;; SELECT 2;;\n",
         {"D;;", "S;SELECT 1", "Cu:victim", "S;SELECT 2"}},
        {"DELIMITER where a statement has begun is the statement's",
         "SELECT 1\ndelimiter //\nSELECT 2//\n",
         {"S.SELECT 1\ndelimiter //\nSELECT 2//"}},
        // After a comment or a statement on its line the client reads a
        // DELIMITER at its delimiter, from the text it holds without its
        // comments: its argument runs up to the first space, over a tab and
        // line breaks, so that it holds the next line's first word, and the
        // client never finds it; it sends the rest of the script at its end
        // (or at a \g) as one text. One that sets none it refuses; one
        // alone on its line, no command to it, it sends (the server refuses
        // it). Tried on the mariadb client 10.11 with its server's log.
        {"DELIMITER after a comment, its argument into the next line",
         "/* c */ DELIMITER //\nDROP TABLE keepme;\nSELECT 1;\nSELECT 2//\nDELIMITER ;\nSELECT 3;\n",
         {"D//\nDROP", "S.SELECT 1;\nSELECT 2//\nDELIMITER ;\nSELECT 3;"}},
        {"DELIMITER after a statement, a tab and a comment in its argument",
         "SELECT 1; DELIMITER $$\t\nSELECT 2;\nSELECT 3\\g\nDELIMITER ;\nSELECT 4;\n",
         {"S;SELECT 1", "D$$\t\nSELECT", "SgSELECT 3", "D;", "S;SELECT 4"}},
        {"a comment inside the argument is dropped",
         "/* c */ DELIMITER //# c\nSELECT 2;\nSELECT 3;\n", {"D//\nSELECT", "S.SELECT 3;"}},
        {"a space after its argument ends it on its line",
         "/* c */ DELIMITER // \nSELECT 2;\nSELECT 3//\nSELECT 4;\n", {"D//", "S;SELECT 3", "S.SELECT 4;"}},
        {"the delimiter in force right after its argument",
         "SELECT 1; DELIMITER $$;\nSELECT 2$$\n", {"S;SELECT 1", "D$$", "S;SELECT 2"}},
        {"the delimiter in force right after the word",
         "/* c */ DELIMITER ;;\nSELECT 2;\n", {"S;DELIMITER", "S;SELECT 2"}},
        {"DELIMITER with nothing after it on its line",
         "/* c */ DELIMITER\nSELECT 2;\nSELECT 3;\n", {"S;DELIMITER\nSELECT 2", "S;SELECT 3"}},
        {"-- in a versioned comment takes its close",
         "/*!50000 SELECT 1 -- x */;\nSELECT 2;\nSELECT 3;\n",
         {"S;/*!50000 SELECT 1 -- x */;\nSELECT 2", "S;SELECT 3"}},
        {"a delimiter in a versioned comment ends the statement",
         "/*!50000 SELECT 1; SELECT 2 */;\nSELECT 3;\n",
         {"S;/*!50000 SELECT 1", "S;SELECT 2 */", "S;SELECT 3"}},
        {"MariaDB's versioned comment alike",
         "/*M!100000 SELECT 1; SELECT 2 */;\nSELECT 3;\n",
         {"S;/*M!100000 SELECT 1", "S;SELECT 2 */", "S;SELECT 3"}},
        // The client marks a "/*!" it reads on a line, and the next "*/" on
        // that line clears the mark, even inside a plain comment, which then
        // runs on to the next "*/" (tried on the mariadb client 10.11): a
        // comment on a versioned comment's first line takes its close with
        // it, one on a later line ends at its own, and a "/*!" inside a
        // plain comment makes it end at the second "*/" of its line.
        // MariaDB's "/*M!" sets no mark.
        {"a comment on a versioned comment's first line takes its close",
         "/*!50003 SELECT 1 /* c */ ; SELECT 2 */;\nSELECT 3;\n",
         {"S;/*!50003 SELECT 1 /* c */ ; SELECT 2 */", "S;SELECT 3"}},
        {"a comment on a later line of a versioned comment ends at its own close",
         "/*!50003 SELECT 1\n/* c */ ; SELECT 2 */;\nSELECT 3;\n",
         {"S;/*!50003 SELECT 1\n/* c */", "S;SELECT 2 */", "S;SELECT 3"}},
        {"a versioned comment's opening inside a plain comment",
         "/* see /*!40000 x */ SELECT 1; */\nSELECT 2;\n/* /*!40000 y */\n*/ SELECT 3;\n",
         {"S;SELECT 2", "S;SELECT 3"}},
        {"MariaDB's own form sets no mark",
         "/*M!100000 SELECT 1 /* c */ ; SELECT 2 */;\nSELECT 3;\n",
         {"S;/*M!100000 SELECT 1 /* c */", "S;SELECT 2 */", "S;SELECT 3"}},
        {"a command in a versioned comment takes it to its close",
         "/*!50000 SELECT 1 \\u victim */;\nSELECT database();\n",
         {"Cu:victim", "S;/*!50000 SELECT 1 \\u victim */", "S;SELECT database()"}},
        {"\\g and \\G send", "SELECT 1\\g SELECT 2\\G SELECT 3;\n", {"SgSELECT 1", "SGSELECT 2", "S;SELECT 3"}},
        {"\\c clears and reading goes on", "SELECT 1 \\c SELECT 2;\n", {"XSELECT 1 \\c", "S;SELECT 2"}},
        {"\\c where none has begun", "\\c SELECT 2;\n", {"X\\c", "S;SELECT 2"}},
        {"quit alone on its line", "SELECT 1;\nquit\nSELECT 2;\n", {"S;SELECT 1", "Q"}},
        {"quit; is sent, then the client stops", "SELECT 1; quit; SELECT 2;\n", {"S;SELECT 1", "S;quit", "Q"}},
        {"\\q", "SELECT 1; \\q SELECT 2;\nSELECT 3;\n", {"S;SELECT 1", "Q"}},
        {"\\q sends what was read", "/*!50000 SELECT 1 \\q */; SELECT 3;\n", {"S./*!50000 SELECT 1", "Q"}},
        {"source within a line", "SELECT 1; source f; SELECT 2;\n", {"S;SELECT 1", "C.n:f", "S;SELECT 2"}},
        {"system as a line", "system touch c\nSELECT 2;\n", {"C!n:touch c", "S;SELECT 2"}},
        {"system as a statement", "system touch c;\nSELECT 2;\n", {"C!n:touch c", "S;SELECT 2"}},
        {"exit with words is a statement",
         "SELECT 1; exit now; SELECT 2;\n",
         {"S;SELECT 1", "S;exit now", "S;SELECT 2"}},
        {"go; is sent", "SELECT 1; go; SELECT 2;\n", {"S;SELECT 1", "S;go", "S;SELECT 2"}},
        {"use alone on a line",
         "SELECT 1;\nuse\nvictim;\nSELECT database();\n",
         {"S;SELECT 1", "Cun:", "S;victim", "S;SELECT database()"}},
        {"use inside a statement is the statement's",
         "SELECT\nuse victim;\nSELECT database();\n",
         {"S;SELECT\nuse victim", "S;SELECT database()"}},
        {"no command in strings and comments",
         "SELECT '\\q'; /* \\q */ # \\q\nSELECT 3;\n",
         {"S;SELECT '\\q'", "S;SELECT 3"}},
        {"\\N is the server's NULL", "SELECT \\N;\n", {"S;SELECT \\N"}},
        // A backslash at its line's end (before a carriage return and a
        // line feed too) or the text's end it drops and reads on: in a
        // statement, a versioned comment or a routine it goes on, and where
        // none has begun none begins, so that the next line's command by
        // its name is the client's (the server's log: "Init DB victim", the
        // canary of a system made, the script of a source read).
        {"a backslash at a line's end where no statement has begun",
         "\\\nuse victim\nSELECT 1;\n  \\\r\nsystem touch c\nSELECT 2; \\\nsource f\n\\\nDELIMITER ;;\nSELECT 3;;\n\\",
         {"Cun:victim", "S;SELECT 1", "C!n:touch c", "S;SELECT 2", "C.n:f", "D;;", "S;SELECT 3"}},
        {"a backslash at a line's end in a statement, a versioned comment, a routine",
         "SELECT 1 \\\nsystem FROM t;\n/*!40000 SELECT 5 \\\n AS v */;\nDELIMITER ;;\n"
         "CREATE PROCEDURE p() BEGIN SELECT 1; \\\nEND;;\n",
         {"S;SELECT 1 \\\nsystem FROM t", "S;/*!40000 SELECT 5 \\\n AS v */", "D;;",
          "S;CREATE PROCEDURE p() BEGIN SELECT 1; \\\nEND"}},
        {"\\d sets the delimiter its line names",
         "\\d ;;\nSELECT 1;;\nSELECT 2; SELECT 3;;\n",
         {"D;;", "S;SELECT 1", "S;SELECT 2; SELECT 3"}},
        {"-- without a blank is arithmetic", "SELECT 1--1;\nSELECT 2;\n", {"S;SELECT 1--1", "S;SELECT 2"}},
        // Where no statement has begun the client drops a line from "--"
        // on, blank or not (tried on the client: none of x, y, z, w sent).
        {"-- without a blank where no statement has begun is a comment",
         "SELECT 1;   --SELECT 'x';\n--SELECT 'y';\n  --SELECT 'z';\n/* c */ --SELECT 'w';\nSELECT 2\n--SELECT 'v';\n;\n",
         {"S;SELECT 1", "S;SELECT 2\n--SELECT 'v'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Units(c.script), c.units);
    }
}

// A line that begins with a command's name whose argument the client does
// not read (a quote that its line does not close, or that closes on
// nothing) is no command to it: it reads the line as a statement's text,
// the quote open into the lines after it, and sends what it holds at the
// delimiter after the quote's close (tried on the mariadb client 10.11
// with its server's log: no DROP run, no canary made; the DELIMITER whose
// quote a later line closes is read at its delimiter, as after a comment).
TEST(MySqlClientUnits, ALineOfACommandWhoseArgumentTheClientDoesNotReadIsAStatementsText)
{
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> units;
    };
    const std::vector<Case> cases = {
        {"use with a quote its line does not close", "SELECT 1;\nuse 'd\nDROP TABLE keepme;\n';\nSELECT 2;\n",
         {"S;SELECT 1", "S;use 'd\nDROP TABLE keepme;\n'", "S;SELECT 2"}},
        {"system with one", "system 'touch c\nDROP TABLE keepme;\n';\nSELECT 2;\n",
         {"S;system 'touch c\nDROP TABLE keepme;\n'", "S;SELECT 2"}},
        {"an empty quote", "use ''\nDROP TABLE keepme;\nSELECT 2;\n", {"S;use ''\nDROP TABLE keepme", "S;SELECT 2"}},
        {"a backslash before the quote keeps it open", "source 'f\\'\nSELECT 2;\n';\nSELECT 3;\n",
         {"S;source 'f\\'\nSELECT 2;\n'", "S;SELECT 3"}},
        {"a doubled quote too", "tee 'f''\nSELECT 2;\n';\nSELECT 3;\n", {"S;tee 'f''\nSELECT 2;\n'", "S;SELECT 3"}},
        {"double quotes", "charset \"x\nSELECT 2;\n\";\nSELECT 3;\n", {"S;charset \"x\nSELECT 2;\n\"", "S;SELECT 3"}},
        {"DELIMITER with a quote nothing closes", "SELECT 1;\nDELIMITER 'x\nSELECT 2;\nSELECT 3;\n",
         {"S;SELECT 1", "S.DELIMITER 'x\nSELECT 2;\nSELECT 3;"}},
        {"DELIMITER with a quote a later line closes",
         "DELIMITER 'x\ny'\nDROP TABLE keepme;\nSELECT 2;\nSELECT 3;\n", {"Dx\ny", "S.SELECT 2;\nSELECT 3;"}},
        {"DELIMITER with an empty quote", "DELIMITER ''\nSELECT 2;\nSELECT 3;\n", {"S;DELIMITER ''\nSELECT 2", "S;SELECT 3"}},
        // Read as commands: a back quote a backslash does not keep open, a
        // quote after the argument's first byte, a quote that closes.
        {"a back-quoted name", "use `d\\`\nSELECT 2;\n", {"Cun:`d\\`", "S;SELECT 2"}},
        {"a quote inside the argument", "system touch c 'x\nSELECT 2;\n", {"C!n:touch c 'x", "S;SELECT 2"}},
        {"a quote that closes", "use 'd'\nDELIMITER 'x'y\nSELECT 2x\n", {"Cun:'d'", "Dx", "S;SELECT 2"}},
        // The client's \d by its letter reads its argument alike: it sets
        // none (and says so) where the quote is open at the line's end or
        // holds nothing, and skips up to the delimiter it set.
        {"\\d with a quote its line does not close", "\\d 'x\nSELECT 2;\nSELECT 3;\n", {"D;", "S;SELECT 2", "S;SELECT 3"}},
        {"\\d with an empty quote", "\\d ''\nSELECT 2;\n", {"D;", "S;SELECT 2"}},
        {"\\d with a quote that closes", "\\d 'y'\nSELECT 2y\n", {"Dy", "S.'\nSELECT 2y"}},
        // At its delimiter the client reads the text it holds, without its
        // comments, as a command's only where it holds no delimiter.
        {"the delimiter in a quote of a command's text", "use 'a;b';\nSELECT 2;\n", {"S;use 'a;b'", "S;SELECT 2"}},
        {"the delimiter in a comment of a command's text", "use v /* ; */;\nuse w # ;\n;\nSELECT 2;\n",
         {"Cun:v /* ; */", "Cun:w # ;", "S;SELECT 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Units(c.script), c.units);
    }
}

// A command in a versioned comment takes its argument up to the comment's
// close on its line, or the line where none closes it there: the client
// reads on in the comment on the next line, where a DELIMITER line is the
// statement's text, and sends a stored program after it in pieces at each
// ";" (tried on the mariadb client 10.11 with its server's log: no trigger
// made, keepme kept).
TEST(MySqlClientUnits, ACommandInAVersionedCommentItsLineDoesNotCloseTakesTheLine)
{
    EXPECT_EQ(Units("/*!50000 \\. f\n\nDELIMITER ;;\nCREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW\nBEGIN\n"
                    "  DELETE FROM keepme;\nEND;;\nDELIMITER ;\nSELECT 2;\n"),
              (std::vector<std::string>{"C.:f", "S;/*!50000 \\. f\n\nDELIMITER",
                                        "S;CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW\nBEGIN\n  DELETE FROM keepme",
                                        "S;END", "D;", "S;SELECT 2"}));
    EXPECT_EQ(Units("/*!50000 SELECT 1 \\u v */; SELECT 2;\n"),
              (std::vector<std::string>{"Cu:v", "S;/*!50000 SELECT 1 \\u v */", "S;SELECT 2"}));
}

// The reader's settings: the quoting the server reports, older clients'
// reading of back-quoted names, and reading on after a quit.
TEST(MySqlClientUnits, FollowTheReadersSettings)
{
    const auto commands = [](const std::string& script, const std::function<void(VQDB::MySqlClientReader&)>& set) {
        std::string letters;
        VQDB::MySqlClientReader reader(script);
        set(reader);
        MySqlClientUnit unit;
        while (reader.Next(unit))
            if (unit.kind == MySqlUnitKind::Command || unit.kind == MySqlUnitKind::Quit)
                letters += unit.command;
        return letters;
    };
    const auto none = [](VQDB::MySqlClientReader&) {};
    const std::string name = "SELECT `a\\` ` \\! touch x`;\n";
    EXPECT_EQ(commands(name, none), "");
    EXPECT_EQ(commands(name, [](VQDB::MySqlClientReader& r) { r.SetEscapesInNames(true); }), "!");
    const std::string text = "SELECT 'a\\' \\! touch x';\n";
    EXPECT_EQ(commands(text, none), "");
    EXPECT_EQ(commands(text, [](VQDB::MySqlClientReader& r) { r.SetQuoting(true, false); }), "!");
    const std::string quoted = "SELECT \"a\\\" \\! touch x\";\n";
    EXPECT_EQ(commands(quoted, none), "");
    EXPECT_EQ(commands(quoted, [](VQDB::MySqlClientReader& r) { r.SetQuoting(false, true); }), "!");
    const std::string quit = "SELECT 1;\nquit\n\\u victim\n";
    EXPECT_EQ(commands(quit, none), "q");
    EXPECT_EQ(commands(quit, [](VQDB::MySqlClientReader& r) { r.SetReadsPastQuit(true); }), "qu");
    // The conversion's "*$" for a comment's close the client took for a
    // versioned comment's: read so, the comment ends at the next "*/" and
    // the \u after its delimiter is the client's; read as a script's text,
    // the comment runs on past it.
    const std::string marked = "/*!50000$SELECT 1 /* c *$ 2 */; \\u victim\n";
    EXPECT_EQ(commands(marked, none), "");
    EXPECT_EQ(commands(marked, [](VQDB::MySqlClientReader& r) { r.SetReadsConversionMarks(true); }), "u");
}

// The literals, quoted names and comments the clients step over, each with
// what opened it: a backslash outside them opens none (\' is a command the
// client does not know), a doubled quote stays inside, a versioned
// comment's text is the script's own and its marks are given apart, and a
// command's argument holds none.
TEST(MySqlClientUnits, KeepTheLiteralsNamesAndCommentsTheyStepOver)
{
    struct Case {
        std::string script;
        std::vector<std::string> quoted; // what opened it, then its text
    } cases[] = {
        {"SELECT 'it''s', \"a\\\"b\", `x``y`; # c\n-- d\n--e\n",
         // "--e" where no statement has begun is a comment too: the
         // client drops the line.
         {"''it''s'", "\"\"a\\\"b\"", "``x``y`", "## c", "--- d", "---e"}},
        {"SELECT \\' 1, '\\'' x;", {"''\\''"}},
        {"/* a ' */ SELECT /*!50000 'b' */ 1;", {"//* a ' */", "!/*!50000", "''b'", "**/"}},
        // A comment inside a versioned one: the first close ends the
        // versioned one, the next the comment.
        {"SELECT /*!50000 'b' /* c */ */ 1;", {"!/*!50000", "''b'", "//* c */ */"}},
        // On a later line of the versioned comment the comment ends at its
        // own close.
        {"SELECT /*!50000 'b'\n/* c */ */ 1;", {"!/*!50000", "''b'", "//* c */", "**/"}},
        {"/*M!100000 SELECT */ 2;", {"!/*M!100000", "**/"}},
        {"SELECT 1 \\u it's\nSELECT 'x';\n/* open", {"''x'", "//* open"}},
        {"SELECT 'open", {"''open"}},
    };
    for (const Case& c : cases) {
        std::vector<VQDB::MySqlQuoted> kept;
        VQDB::MySqlClientReader reader(c.script);
        reader.KeepQuoted(&kept);
        MySqlClientUnit unit;
        while (reader.Next(unit)) {
        }
        std::vector<std::string> got;
        for (const VQDB::MySqlQuoted& q : kept)
            got.push_back(q.open + c.script.substr(q.start, q.end - q.start));
        EXPECT_EQ(got, c.quoted) << c.script;
    }
}

} // namespace

namespace {

using VQDB::PsqlStatementEnd;
using VQDB::PsqlUnit;
using VQDB::PsqlUnitKind;

// Each unit psql reads, in order: S a statement (S~ one cleared by \r, S.
// one never sent), M a meta-command, R the rows of a COPY, Q the \q that
// stops the reading; a "-" after the letter where psql skips it in a branch
// of \if, then its text.
std::vector<std::string> PsqlUnits(const std::string& script)
{
    std::vector<std::string> units;
    VQDB::ForEachPsqlUnit(script, [&](const PsqlUnit& unit) {
        std::string shown;
        switch (unit.kind) {
        case PsqlUnitKind::Statement:
            shown = unit.how == PsqlStatementEnd::Sent ? "S" : unit.how == PsqlStatementEnd::Cleared ? "S~" : "S.";
            break;
        case PsqlUnitKind::MetaCommand:
            shown = "M";
            break;
        case PsqlUnitKind::CopyRows:
            shown = "R";
            break;
        case PsqlUnitKind::Stopped:
            shown = "Q";
            break;
        case PsqlUnitKind::Quoted:
            shown = "L";
            break;
        }
        if (!unit.runs)
            shown += "-";
        std::string text = script.substr(unit.start, unit.end - unit.start);
        text.erase(text.find_last_not_of(" \t") + 1);
        units.push_back(shown + " " + text);
        return true;
    });
    return units;
}

// The shapes as psql 15 reads them with -f: each was run there with a
// canary where a command could run.
TEST(PsqlUnits, AScriptIsReadAsPsqlReadsIt)
{
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> units;
    };
    const std::vector<Case> cases = {
        {"a meta-command inside a statement runs and leaves it open",
         "SELECT 1 \\echo e1 \\echo e2\n, 2;\n",
         {"M \\echo e1", "M \\echo e2", "S SELECT 1 \\echo e1 \\echo e2\n, 2"}},
        {"after \\\\ the line is SQL again", "\\echo x \\\\ SELECT 3;\n", {"M \\echo x", "S SELECT 3"}},
        {"a meta-command on a COPY's line runs after its rows",
         "COPY t FROM stdin; \\! touch C\nr1\n\\.\nSELECT 1;\n",
         {"S COPY t FROM stdin", "R r1\n\\.", "M \\! touch C", "S SELECT 1"}},
        {"two COPY heads on one line read their rows one after the other",
         "COPY a FROM stdin; COPY b FROM stdin;\nA\n\\.\nB\n\\.\nSELECT 1;\n",
         {"S COPY a FROM stdin", "R A\n\\.", "S COPY b FROM stdin", "R B\n\\.", "S SELECT 1"}},
        {"the rows of \\copy from stdin are no statements",
         "\\copy t from stdin\nDROP TABLE t;\n\\.\nSELECT 1;\n",
         {"M \\copy t from stdin", "R DROP TABLE t;\n\\.", "S SELECT 1"}},
        // The word after \copy's FROM is stdin, or a file's name: psql reads
        // no rows for -stdin and runs the lines after it.
        {"\\copy from a file named like stdin reads no rows",
         "\\copy t FROM -stdin\nDELETE FROM keepme;\n\\.\nSELECT 1;\n",
         {"M \\copy t FROM -stdin", "S DELETE FROM keepme", "M \\.", "S SELECT 1"}},
        {"\\copy from stdin; reads its rows",
         "\\copy t FROM stdin;\nDELETE FROM keepme;\n\\.\nSELECT 1;\n",
         {"M \\copy t FROM stdin;", "R DELETE FROM keepme;\n\\.", "S SELECT 1"}},
        // psql knows \copy by its name in any case, \q in lower case only.
        {"\\COPY is \\copy",
         "\\COPY t from stdin\nDROP TABLE t;\n\\.\n\\Q\nSELECT 1;\n",
         {"M \\COPY t from stdin", "R DROP TABLE t;\n\\.", "M \\Q", "S SELECT 1"}},
        {"a COPY head whose ; stands on the next line, after a comment",
         "COPY t /* c; */ FROM stdin WITH (FORMAT csv) -- x\n; \\echo afterhead\n\"a\"\n\\.\nSELECT 1;\n",
         {"S COPY t /* c; */ FROM stdin WITH (FORMAT csv) -- x\n", "R \"a\"\n\\.", "M \\echo afterhead", "S SELECT 1"}},
        {"a line \\. inside a quoted CSV field ends the rows",
         "COPY t FROM stdin CSV;\n\"a\n\\.\nb\";\n",
         {"S COPY t FROM stdin CSV", "R \"a\n\\.", "S. b\";\n"}},
        {"a qualified, quoted table and its columns",
         "COPY \"s\".\"t x\" (a, \"b\") FROM stdin;\n\"a\nb\"\n\\.\nSELECT 1;\n",
         {"S COPY \"s\".\"t x\" (a, \"b\") FROM stdin", "R \"a\nb\"\n\\.", "S SELECT 1"}},
        {"a column named copy reads no rows",
         "SELECT copy FROM stdin;\nSELECT 2;\n",
         {"S SELECT copy FROM stdin", "S SELECT 2"}},
        {"the query of COPY ... TO reads no rows",
         "COPY (SELECT * FROM stdin) TO stdout;\nSELECT 2;\n",
         {"S COPY (SELECT * FROM stdin) TO stdout", "S SELECT 2"}},
        // psql puts a variable's text in the head before it sends it
        // (\set s stdin, COPY t FROM :s; reads rows on psql 15): a bare
        // variable after FROM may be stdin; a quoted one names a file.
        {"a variable naming the table or the source of a COPY",
         "COPY :tbl FROM stdin;\nDELETE FROM k;\n\\.\nCOPY t FROM :s;\nDROP TABLE k;\n\\.\n"
         "COPY t FROM :s WITH (FORMAT csv);\n\"a\n\\.\nCOPY t FROM :s WHERE id > 0;\nDELETE FROM k;\n\\.\nSELECT 1;\n",
         {"S COPY :tbl FROM stdin", "R DELETE FROM k;\n\\.", "S COPY t FROM :s", "R DROP TABLE k;\n\\.",
          "S COPY t FROM :s WITH (FORMAT csv)", "R \"a\n\\.", "S COPY t FROM :s WHERE id > 0", "R DELETE FROM k;\n\\.",
          "S SELECT 1"}},
        {"a quoted variable, a cast and a query's FROM :t WHERE read no rows",
         "COPY t FROM :'f';\nSELECT 1;\nCOPY t FROM x::s;\nSELECT 2;\n"
         "COPY (SELECT * FROM :t WHERE a) TO stdout;\nSELECT 3;\nCOPY (SELECT * FROM :t) TO stdout;\nSELECT 4;\n",
         {"S COPY t FROM :'f'", "S SELECT 1", "S COPY t FROM x::s", "S SELECT 2",
          "S COPY (SELECT * FROM :t WHERE a) TO stdout", "S SELECT 3", "S COPY (SELECT * FROM :t) TO stdout",
          "S SELECT 4"}},
        // The server refuses a head sent with a bracket open (psql 15 reads
        // no rows after it, and runs the lines after it); one whose brackets
        // close again, refused or not, reads its rows.
        {"a COPY's head sent with a bracket open reads no rows",
         "COPY t FROM stdin (FORMAT text \\g\nSELECT 1;\n\\.\nCOPY t FROM stdin (x;\n) \\g\na\n\\.\nSELECT 2;\n",
         {"M \\g", "S COPY t FROM stdin (FORMAT text", "S SELECT 1", "M \\.", "M \\g", "S COPY t FROM stdin (x;\n)",
          "R a\n\\.", "S SELECT 2"}},
        // \watch sends its statement until the server refuses it, then
        // throws the rest of its line away (psql 15: the next line runs).
        {"\\watch takes its line, a \\q and a \\\\ too",
         "SELECT 1/0 \\watch 1 \\q\nSELECT 2 \\watch \\\\ SELECT 3;\nSELECT 4;\n",
         {"M \\watch 1 \\q", "S SELECT 1/0", "M \\watch \\\\ SELECT 3;", "S SELECT 2", "S SELECT 4"}},
        {"a skipped branch sends no COPY, so its rows are SQL",
         "\\if false\nCOPY t FROM stdin;\nit's\n\\endif\n\\! touch C\nx';\n\\endif\nSELECT 1;\n",
         {"M \\if false", "S- COPY t FROM stdin", "S- it's\n\\endif\n\\! touch C\nx'", "M \\endif", "S SELECT 1"}},
        {"\\elif and \\else",
         "\\if 0\n\\set w `touch C`\n\\elif true\n\\echo e\n\\else\n\\echo f\n\\endif\n",
         {"M \\if 0", "M- \\set w `touch C`", "M \\elif true", "M \\echo e", "M \\else", "M- \\echo f", "M \\endif"}},
        {"a condition of a variable may be true",
         "\\if :x\n\\echo y\n\\else\n\\echo z\n\\endif\n",
         {"M \\if :x", "M \\echo y", "M \\else", "M \\echo z", "M \\endif"}},
        {"nothing after \\q is read",
         "SELECT 1;\nSELECT 2\n\\q\nSELECT 99;\n",
         {"S SELECT 1", "M \\q", "S. SELECT 2\n", "Q \\q\nSELECT 99;\n"}},
        {"a ; inside brackets ends nothing",
         "SELECT (1;\n\\echo p\n2);\n",
         {"M \\echo p", "S SELECT (1;\n\\echo p\n2)"}},
        {"a routine's BEGIN ATOMIC ... END",
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; END;\n"
         "SELECT 1 AS begin;\nSELECT 2;\n",
         {"S CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; END", "S SELECT 1 AS begin",
          "S SELECT 2"}},
        {"\\r and \\reset throw the statement away",
         "SELECT 1 AS x \\r\nSELECT 5;\nSELECT 1 \\reset \\\\ SELECT 6;\n",
         {"M \\r", "S~ SELECT 1 AS x", "S SELECT 5", "M \\reset", "S~ SELECT 1", "S SELECT 6"}},
        // \r clears the brackets it holds open too, and the ";" they held
        // (psql 15: the INSERT after each one runs); its words up to the
        // line's end or a "\\" are arguments it ignores; in a string, a
        // dollar quote, a quoted name or a comment it is text.
        {"\\r clears what an open bracket holds",
         "FOO (a \\r\nINSERT INTO t VALUES (1);\nFOO ((a; \\reset\nINSERT INTO t VALUES (2);\n"
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; \\r\nSELECT 3;\n",
         {"M \\r", "S~ FOO (a", "S INSERT INTO t VALUES (1)", "M \\reset", "S~ FOO ((a;",
          "S INSERT INTO t VALUES (2)", "M \\r",
          "S~ CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1;", "S SELECT 3"}},
        {"\\r with more on its line",
         "FOO (a \\r INSERT INTO t VALUES (4);\nINSERT INTO t VALUES (5);\n"
         "FOO (a \\r \\\\ INSERT INTO t VALUES (6);\n",
         {"M \\r INSERT INTO t VALUES (4);", "S~ FOO (a", "S INSERT INTO t VALUES (5)", "M \\r", "S~ FOO (a",
          "S INSERT INTO t VALUES (6)"}},
        {"\\r in quotes and comments is text",
         "INSERT INTO t VALUES ($$a \\r\n$$);\nINSERT INTO t VALUES ('a \\r\n');\n"
         "INSERT INTO t VALUES (\"a \\r\n\");\nINSERT INTO t /* a \\r\n*/ VALUES (1);\n",
         {"S INSERT INTO t VALUES ($$a \\r\n$$)", "S INSERT INTO t VALUES ('a \\r\n')",
          "S INSERT INTO t VALUES (\"a \\r\n\")", "S INSERT INTO t /* a \\r\n*/ VALUES (1)"}},
        // A command inside a statement runs as psql reads it; after its
        // "\\" the statement goes on (psql 15 inserts 1 and 2).
        {"\\echo x \\\\ inside a statement",
         "INSERT INTO t \\echo x \\\\ VALUES (1);\nINSERT INTO t VALUES \\warn y \\\\ \\qecho z \\\\ (2);\n",
         {"M \\echo x", "S INSERT INTO t \\echo x \\\\ VALUES (1)", "M \\warn y", "M \\qecho z",
          "S INSERT INTO t VALUES \\warn y \\\\ \\qecho z \\\\ (2)"}},
        {"\\g sends the statement", "SELECT 7 \\g\nSELECT 8;\n", {"M \\g", "S SELECT 7", "S SELECT 8"}},
        {"an escape string's backslash escapes, a plain one's does not",
         "SELECT E'a\\';\\echo x';\nSELECT 'a\\';\\echo px\n",
         {"S SELECT E'a\\';\\echo x'", "S SELECT 'a\\'", "M \\echo px"}},
        {"after standard_conforming_strings is off every backslash escapes",
         "SET standard_conforming_strings = off;\nSELECT 'a\\';\\echo x';\n",
         {"S SET standard_conforming_strings = off", "S SELECT 'a\\';\\echo x'"}},
        {"after it is off a Unicode-escape string's backslash still escapes nothing",
         "SET standard_conforming_strings = off;\nSELECT u&'\\' , ' ; DELETE FROM k; SELECT ';\nSELECT xu&'\\';' ;\n",
         {"S SET standard_conforming_strings = off", "S SELECT u&'\\' , ' ; DELETE FROM k; SELECT '",
          "S SELECT xu&'\\';'"}},
        // Tried on psql 15: the server refuses these heads by their
        // syntax, and psql reads the lines after them to "\." as rows
        // all the same (the statement log holds no SELECT 1); a byte of a
        // name after stdin makes another word, and no rows follow.
        {"a head the server refuses for a byte of no name right after stdin is followed by rows",
         std::string("COPY t FROM stdin\x04x;\nSELECT 1;\n\\.\nCOPY t FROM stdin, x;\nd\n\\.\nCOPY t FROM stdin$;\nSELECT 2;\n"),
         {std::string("S COPY t FROM stdin\x04x"), "R SELECT 1;\n\\.", "S COPY t FROM stdin, x", "R d\n\\.",
          "S COPY t FROM stdin$", "S SELECT 2"}},
        {"dollar quotes, nested comments and \\;",
         "SELECT $f$ ; \\q $f$;\n/* a /* b */ ; \\q */ SELECT 1 \\; SELECT 2;\n",
         {"S SELECT $f$ ; \\q $f$", "S SELECT 1 \\; SELECT 2"}},
        // psql knows no \\. outside COPY rows: it throws the rest of the line
        // away, "\\\\" and all, and keeps the query it holds.
        {"a line \\. outside COPY rows takes its line",
         "SELECT 1 \\.\\\\ SELECT 2;\n;\n\\.\rSELECT 3;\nSELECT 4;\n",
         {"M \\.\\\\ SELECT 2;", "S SELECT 1 \\.\\\\ SELECT 2;\n", "M \\.\rSELECT 3;", "S SELECT 4"}},
        // psql throws the rest of the line away after a command it does not
        // know or one that fails; after the "\\" of one that succeeds it
        // reads SQL again, also after a command its "\" ends.
        {"a command psql does not know takes its line",
         "\\foo x \\\\ INSERT INTO t VALUES (1);\n\\Echo x \\\\ SELECT 2;\n\\echo x \\foo \\\\ SELECT 3;\n"
         "\\echo x \\ SELECT 4;\nSELECT 5;\n",
         {"M \\foo x \\\\ INSERT INTO t VALUES (1);", "M \\Echo x \\\\ SELECT 2;", "M \\echo x",
          "M \\foo \\\\ SELECT 3;", "M \\echo x", "M \\ SELECT 4;", "S SELECT 5"}},
        {"after the \\\\ of a command that succeeds the line is SQL",
         "\\set a 1 \\\\ INSERT INTO t VALUES (1);\n\\pset format unaligned \\\\ SELECT 2;\n"
         "\\timing on \\\\ SELECT 3;\n\\echo x \\echo y \\\\ SELECT 4;\n\\t\\\\SELECT 5;\n",
         {"M \\set a 1", "S INSERT INTO t VALUES (1)", "M \\pset format unaligned", "S SELECT 2", "M \\timing on",
          "S SELECT 3", "M \\echo x", "M \\echo y", "S SELECT 4", "M \\t", "S SELECT 5"}},
        // Whether a command it knows fails may hang on the server (\d of a
        // relation, \c) or on its words: it is taken to succeed, so that
        // nothing psql may run is taken for thrown away.
        {"a command of a later psql is taken for known",
         "\\bind 1 \\\\ SELECT 1;\n\\startpipeline \\\\ SELECT 2;\n",
         {"M \\bind 1", "S SELECT 1", "M \\startpipeline", "S SELECT 2"}},
        {"a command psql knows is taken to succeed",
         "\\pset nosuch \\\\ SELECT 1;\n\\d nosuch \\\\ SELECT 2;\n\\o f \\\\ \\! touch C\n\\dZ \\\\ SELECT 4;\n",
         {"M \\pset nosuch", "S SELECT 1", "M \\d nosuch", "S SELECT 2", "M \\o f", "M \\! touch C", "M \\dZ",
          "S SELECT 4"}},
        {"a \\\\ in a command's quotes or back quotes separates nothing",
         "\\echo `echo a \\\\ b` SELECT 1;\n\\echo \"a \\\\ b\" \\\\ SELECT 2;\n\\echo 'a\\'b \\\\ c' \\\\ SELECT 3;\n"
         "\\echo 'open \\\\ SELECT 4;\n",
         {"M \\echo `echo a \\\\ b` SELECT 1;", "M \\echo \"a \\\\ b\"", "S SELECT 2", "M \\echo 'a\\'b \\\\ c'",
          "S SELECT 3", "M \\echo 'open \\\\ SELECT 4;"}},
        {"in a skipped branch nothing after the \\\\ runs",
         "\\if false\n\\foo \\\\ SELECT 1;\n\\echo x \\\\ SELECT 2;\n\\endif\n",
         {"M \\if false", "M- \\foo \\\\ SELECT 1;", "M- \\echo x", "S- SELECT 2", "M \\endif"}},
        // psql ends no statement at a ";" inside brackets it holds open.
        {"a ; inside an open bracket ends nothing", "SELECT ((1;\nDROP TABLE k;\n)) ;\nSELECT 5;\n",
         {"S SELECT ((1;\nDROP TABLE k;\n))", "S SELECT 5"}},
        {"a ) with no open bracket closes none", "SELECT 1);\nDROP TABLE k;\n", {"S SELECT 1)", "S DROP TABLE k"}},
        {"\\g sends a statement a bracket holds open", "SELECT (1;\n\\g\nSELECT 7;\n",
         {"M \\g", "S SELECT (1;\n", "S SELECT 7"}},
        {"a skipped branch's open bracket is closed at its end", "\\if false\nSELECT (1;\n\\endif\nDROP TABLE k;\n",
         {"M \\if false", "M \\endif", "S DROP TABLE k"}},
        {"a bracket open at the \\if is open again after a skipped branch",
         "SELECT (1\n\\if false\nSELECT 2;\n\\endif\n);\nSELECT 3;\n",
         {"M \\if false", "M \\endif", "S SELECT (1\n\\if false\nSELECT 2;\n\\endif\n)", "S SELECT 3"}},
        // psql runs the conditionals while it holds a begun statement: a
        // skipped branch adds nothing to it (its ";" sends nothing), a
        // branch taken adds its text, and the text after the \endif is
        // joined to it.
        {"a statement begun before a false branch goes on after its \\endif",
         "/\n\\if false\nSELECT 2;\nDELETE FROM k;\n\\endif\nSELECT 3;\n",
         {"M \\if false", "S- /\n\\if false\nSELECT 2", "S- DELETE FROM k", "M \\endif",
          "S /\n\\if false\nSELECT 2;\nDELETE FROM k;\n\\endif\nSELECT 3"}},
        {"a statement begun in a branch taken goes on after its \\endif",
         "\\if true\nINSERT INTO t VALUES\n\\endif\n(1);\n",
         {"M \\if true", "M \\endif", "S INSERT INTO t VALUES\n\\endif\n(1)"}},
        {"a statement begun before an \\if takes the \\else that runs",
         "INSERT INTO t VALUES\n\\if false\n(7);\n\\else\n(8);\n\\endif\n",
         {"M \\if false", "S- INSERT INTO t VALUES\n\\if false\n(7)", "M \\else",
          "S INSERT INTO t VALUES\n\\if false\n(7);\n\\else\n(8)", "M \\endif"}},
        // At the end of a branch that ran psql keeps what it holds there,
        // which it holds again after the branches it skips: nothing where
        // the branch sent the statement begun before the \if, the
        // statement the branch left open where it did not.
        {"a statement a branch that ran sent is held no more after the branches it skips",
         "INSERT INTO t VALUES\n\\if true\n(5);\n\\else\nSELECT 9;\n\\endif\nSELECT 3;\n",
         {"M \\if true", "S INSERT INTO t VALUES\n\\if true\n(5)", "M \\else", "S- SELECT 9", "M \\endif", "S SELECT 3"}},
        {"a statement a branch that ran left open goes on after the branches it skips",
         "\\if true\nINSERT INTO t VALUES\n\\else\n(1);\n\\endif\n(2);\n",
         {"M \\if true", "M \\else", "S- INSERT INTO t VALUES\n\\else\n(1)", "M \\endif",
          "S INSERT INTO t VALUES\n\\else\n(1);\n\\endif\n(2)"}},
        {"an \\elif that ran, then an \\else it skips",
         "INSERT INTO t VALUES\n\\if false\n(7);\n\\elif true\n(8);\n\\else\n(9);\n\\endif\nSELECT 4;\n",
         {"M \\if false", "S- INSERT INTO t VALUES\n\\if false\n(7)", "M \\elif true",
          "S INSERT INTO t VALUES\n\\if false\n(7);\n\\elif true\n(8)", "M \\else", "S- (9)", "M \\endif",
          "S SELECT 4"}},
        {"a backslash ends a word, inside quotes it does not",
         "\\echo 'a\\\\b' \\\\ SELECT 3;\n\\echo a\\echo b\n",
         {"M \\echo 'a\\\\b'", "S SELECT 3", "M \\echo a", "M \\echo b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PsqlUnits(c.script), c.units);
    }
}

// Tried on psql 15.20 with -f. After \restrict KEY psql refuses every
// command but \unrestrict of that key ("backslash commands are restricted"),
// throws its line away and runs the statements around it; with an empty
// query buffer \g and its kin send the statement sent last again, a COPY's
// rows read from the lines after theirs. A command is shown with "!" where
// it is refused, and the name it is given.
TEST(PsqlUnits, RefusedCommandsAndCopiesSentAgainAreReadAsPsqlReadsThem)
{
    const auto units = [](const std::string& script) {
        std::vector<std::string> shown;
        VQDB::ForEachPsqlUnit(script, [&](const PsqlUnit& unit) {
            const std::string text = script.substr(unit.start, unit.end - unit.start);
            if (unit.kind == PsqlUnitKind::MetaCommand)
                shown.push_back("M" + std::string(unit.refused ? "!" : "") + "[" + std::string(unit.name) + "] " + text);
            else
                shown.push_back((unit.kind == PsqlUnitKind::Statement  ? "S "
                                 : unit.kind == PsqlUnitKind::CopyRows ? "R "
                                                                       : "Q ") +
                                text);
            return true;
        });
        return shown;
    };
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> units;
    } cases[] = {
        {"under \\restrict a \\q quits nothing and a \\if opens no branch",
         "\\restrict K1\n\\q\nSELECT 1;\n\\if false\nSELECT 2;\n\\endif\n",
         {"M[restrict] \\restrict K1", "M![] \\q", "S SELECT 1", "M![] \\if false", "S SELECT 2", "M![] \\endif"}},
        {"under \\restrict a \\g ends no statement and \\copy reads no rows",
         "\\restrict K1\nSELECT 1 \\g \\\\ SELECT 2;\nSELECT 3;\n\\copy t from stdin\nSELECT 4;\n\\.\n",
         {"M[restrict] \\restrict K1", "M![] \\g \\\\ SELECT 2;", "S SELECT 1 \\g \\\\ SELECT 2;\nSELECT 3",
          "M![] \\copy t from stdin", "S SELECT 4", "M![] \\."}},
        {"only \\unrestrict of the key, its line as it stands, ends it",
         "\\restrict K1\n\\unrestrict k1\n\\unrestrict 'K1'\n\\unrestrict K1 x\n\\unrestrict  K1 \n\\q\nSELECT 1;\n",
         {"M[restrict] \\restrict K1", "M![unrestrict] \\unrestrict k1", "M![unrestrict] \\unrestrict 'K1'",
          "M![unrestrict] \\unrestrict K1 x", "M[unrestrict] \\unrestrict  K1 ", "M[q] \\q", "Q \\q\nSELECT 1;\n"}},
        {"\\restrict without a key, \\unrestrict unrestricted and commands psql does not know are refused",
         "\\restrict\n\\unrestrict K1\n\\foo\n\\Q\n\\q\n",
         {"M![restrict] \\restrict", "M![unrestrict] \\unrestrict K1", "M![foo] \\foo", "M![Q] \\Q", "M[q] \\q",
          "Q \\q\n"}},
        {"a \\restrict in a branch psql skips restricts nothing",
         "\\if false\n\\restrict K1\n\\endif\n\\q\n",
         {"M[if] \\if false", "M[restrict] \\restrict K1", "M[endif] \\endif", "M[q] \\q", "Q \\q\n"}},
        {"\\g after a COPY's rows reads the next lines as its rows",
         "COPY t FROM stdin;\na\n\\.\n-- c\n\\r\n\\g |cat\nDELETE FROM k;\n\\.\nSELECT 1;\n",
         {"S COPY t FROM stdin", "R a\n\\.", "M[r] \\r", "M[g] \\g |cat", "R DELETE FROM k;\n\\.", "S SELECT 1"}},
        {"after a \\copy the COPY before it is sent again, after another statement none",
         "COPY t FROM stdin;\n\\.\n\\copy t from stdin\n\\.\n\\gexec\nb\n\\.\nSELECT 1;\n\\g\nSELECT 2;\n\\gdesc\n",
         {"S COPY t FROM stdin", "R \\.", "M[copy] \\copy t from stdin", "R \\.", "M[gexec] \\gexec", "R b\n\\.",
          "S SELECT 1", "M[g] \\g", "S SELECT 2", "M[gdesc] \\gdesc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(units(c.script), c.units) << c.what;
}

TEST(PsqlUnits, TheShellCommandsOfAMetaCommandAreItsBackQuotedWords)
{
    // psql throws away the line of a \\. outside COPY rows and of a command
    // it does not know, a "\\\\" and the command after it too, and runs none
    // of its back quotes (tried with canaries).
    const std::string script = "\\set v `touch A` x`touch B`\n\\if off\n\\set w `touch C`\n\\endif\n\\! `no`\n"
                               "\\. `touch D` \\\\ \\set z `touch E`\n\\Echo `touch F` \\\\ \\set y `touch G`\n";
    std::vector<std::string> runs, skipped;
    VQDB::ForEachPsqlUnit(script, [&](const PsqlUnit& unit) {
        for (const auto& [from, to] : unit.backquotes)
            (unit.runs ? runs : skipped).push_back(script.substr(from, to - from));
        return true;
    });
    EXPECT_EQ(runs, (std::vector<std::string>{"`touch A`", "`touch B`"}));
    EXPECT_EQ(skipped, (std::vector<std::string>{"`touch C`"}));
}

TEST(PsqlUnits, ABranchOfAVariableIsReadAsOneThatRunsButUndecided)
{
    const std::string script = "\\if :x\nSELECT 1;\n\\elif true\nSELECT 2;\n\\else\nSELECT 3;\n\\endif\n"
                               "\\if off\n\\if :y\nSELECT 4;\n\\endif\n\\endif\nSELECT 5;\n";
    std::vector<std::string> statements;
    VQDB::ForEachPsqlUnit(script, [&](const PsqlUnit& unit) {
        if (unit.kind == PsqlUnitKind::Statement)
            statements.push_back(script.substr(unit.start, unit.end - unit.start) + (unit.runs ? " runs" : " skipped") +
                                 (unit.decided ? "" : ", undecided"));
        return true;
    });
    EXPECT_EQ(statements, (std::vector<std::string>{"SELECT 1 runs, undecided", "SELECT 2 runs, undecided",
                                                    "SELECT 3 skipped, undecided", "SELECT 4 skipped",
                                                    "SELECT 5 runs"}));
}

// Each value tried on psql 15 as `\if VALUE`: 1 it runs the branch, 0 it
// skips it, -1 it says the value is no boolean and skips it; -2 psql takes
// it from a variable or a command, or reads escapes this does not.
TEST(PsqlUnits, AConditionIsReadAsPsqlReadsABoolean)
{
    const struct {
        const char* arguments;
        int value;
    } cases[] = {
        {" true", 1}, {" TRUE", 1}, {" t", 1}, {" tru", 1}, {" TrUe", 1}, {" yes", 1}, {" y", 1}, {" YE", 1},
        {" on", 1}, {" ON", 1}, {" 1", 1}, {" true\t", 1}, {"\ttrue ", 1}, {" true\r", 1},
        {" 'true'", 1}, {" 'ON'", 1}, {" '1'", 1}, {" tr'ue'", 1}, {" ''true", 1},
        {" false", 0}, {" f", 0}, {" fa", 0}, {" FALSE", 0}, {" no", 0}, {" n", 0}, {" of", 0}, {" off", 0},
        {" OFF", 0}, {" 0", 0}, {" 'off'", 0},
        {" truex", -1}, {" o", -1}, {" offx", -1}, {" 01", -1}, {" 00", -1}, {" 10", -1}, {" 1.0", -1},
        {" +1", -1}, {" maybe", -1}, {"", -1}, {" ''", -1}, {" true false", -1}, {" true  false", -1},
        {" false true", -1}, {" 'yes '", -1}, {" ' yes'", -1}, {" 'tr' 'ue'", -1}, {" 'true'x", -1},
        {" 'tr''ue'", -1}, {" '' true", -1}, {" true ''", -1}, {" true;", -1}, {" true -- c", -1},
        {" true /* c */", -1}, {" \xc3\xa9", -1},
        {" :x", -2}, {" :'x'", -2}, {" :{?x}", -2}, {" `echo true`", -2}, {" \"true\"", -2}, {" 't\\x72ue'", -2},
        {" 'true", -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VQDB::PsqlConditionValue(c.arguments), c.value) << "[" << c.arguments << "]";
}

// psql refuses an \elif or an \else after \else, and the else branch goes
// on across it.
TEST(PsqlUnits, AnElifOrElseAfterElseChangesNoBranch)
{
    const std::string script = "\\if false\nSELECT 1;\n\\else\nSELECT 2;\n\\elif true\nSELECT 3;\n\\endif\n"
                               "\\if true\nSELECT 4;\n\\else\nSELECT 5;\n\\else\nSELECT 6;\n\\endif\n";
    std::vector<std::string> statements;
    VQDB::ForEachPsqlUnit(script, [&](const PsqlUnit& unit) {
        if (unit.kind == PsqlUnitKind::Statement)
            statements.push_back(script.substr(unit.start, unit.end - unit.start) + (unit.runs ? " runs" : " skipped"));
        return true;
    });
    EXPECT_EQ(statements, (std::vector<std::string>{"SELECT 1 skipped", "SELECT 2 runs", "SELECT 3 runs",
                                                    "SELECT 4 runs", "SELECT 5 skipped", "SELECT 6 skipped"}));
}

TEST(ScriptPieces, APsqlScriptIsCutNeitherInsideABranchNorAfterItsEnd)
{
    const std::string script = "SELECT 1;\nSELECT 2;\n\\if false\nSELECT 3;\nSELECT 4;\n\\endif\nSELECT 5;\n"
                               "SELECT 6;\n\\q\nSELECT 7;\nSELECT 8;\nSELECT 9;\n";
    EXPECT_EQ(Pieces(script, ScriptDialect::PostgreSql, 12),
              (std::vector<std::string>{"SELECT 1;\nSELECT 2;\n\\if false\nSELECT 3;\nSELECT 4;\n\\endif\n",
                                        "SELECT 5;\nSELECT 6;\n\\q\nSELECT 7;\nSELECT 8;\nSELECT 9;\n"}));
}

} // namespace

namespace {

// The literals, quoted names and comments psql reads, where asked for: a
// quote in a meta-command's words or in rows is none.
TEST(PsqlUnits, TheLiteralsNamesAndCommentsAreGivenWhereAskedFor)
{
    const std::string script = "SELECT 'a''b', E'c\\'d', \"e\"\"f\", $q$ ' $q$ -- g\n/* h /* i */ j */;\n"
                               "\\echo 'k'\nCOPY t FROM stdin;\n'l\n\\.\nSELECT 'm";
    std::vector<std::string> quoted;
    std::vector<bool> closed;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const PsqlUnit& unit) {
            if (unit.kind == PsqlUnitKind::Quoted) {
                quoted.push_back(script.substr(unit.start, unit.end - unit.start));
                closed.push_back(unit.closed);
            }
            return true;
        },
        true);
    EXPECT_EQ(quoted, (std::vector<std::string>{"'a''b'", "E'c\\'d'", "\"e\"\"f\"", "$q$ ' $q$", "-- g",
                                                "/* h /* i */ j */", "'m"}));
    // Only the last runs to the text's end with nothing closing it.
    EXPECT_EQ(closed, (std::vector<bool>{true, true, true, true, true, true, false}));
    // A nested comment that a second "/*" keeps open, and a line comment
    // ending the text, which closes there.
    for (const auto& [text, isClosed] : {std::pair<std::string, bool>{"SELECT 1 /* a /* b */ c", false},
                                         std::pair<std::string, bool>{"SELECT 1 /* a */", true},
                                         std::pair<std::string, bool>{"SELECT 1 -- a", true},
                                         std::pair<std::string, bool>{"SELECT $q$ a $q", false}}) {
        std::vector<bool> ends;
        VQDB::ForEachPsqlUnit(
            text,
            [&](const PsqlUnit& unit) {
                if (unit.kind == PsqlUnitKind::Quoted)
                    ends.push_back(unit.closed);
                return true;
            },
            true);
        EXPECT_EQ(ends, std::vector<bool>{isClosed}) << text;
    }
    std::size_t units = 0;
    VQDB::ForEachPsqlUnit(script, [&](const PsqlUnit& unit) {
        units += unit.kind == PsqlUnitKind::Quoted ? 1 : 0;
        return true;
    });
    EXPECT_EQ(units, 0u);
}

} // namespace
