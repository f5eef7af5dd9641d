// The parts of a SQLite script sqlite3 reads before its statements: here,
// the carriage returns of its line comments.
#include "reading/scripts/SqliteText.h"

#include "reading/scripts/Delimiters.h"
#include "reading/scripts/ServerTexts.h"
#include "reading/testing/ServerTextMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

struct CommentCase {
    const char* label;
    const char* script;
    const char* read;
};

// sqlite3 ends "--" at a line feed only (tried on sqlite3: "-- note\rDROP
// TABLE keepme;" drops nothing).
const CommentCase kComments[] = {
    {"none", "SELECT 1; -- note\nSELECT 2;\n", "SELECT 1; -- note\nSELECT 2;\n"},
    {"in a line comment", "SELECT 1; -- note\rDROP TABLE k;\n", "SELECT 1; -- note DROP TABLE k;\n"},
    {"in a comment without a blank after its hyphens", "SELECT 1 --a\rb\rDROP TABLE k;\n",
     "SELECT 1 --a b DROP TABLE k;\n"},
    {"at the comment's line end", "SELECT 1; -- note\r\nSELECT 2;\r\n", "SELECT 1; -- note\r\nSELECT 2;\r\n"},
    {"at the text's end", "SELECT 1; -- note\r", "SELECT 1; -- note\r"},
    {"a string's, the names' and a block comment's",
     "SELECT '-- a\rb', `-- c\rd`, \"-- e\rf\", [-- g\rh] /* -- i\rj */;\rSELECT 2;\n",
     "SELECT '-- a\rb', `-- c\rd`, \"-- e\rf\", [-- g\rh] /* -- i\rj */;\rSELECT 2;\n"},
    // No backslash escapes: the quote after one closes the string.
    {"after a backslash in a string", "SELECT 'a\\'; -- x\ry';\n", "SELECT 'a\\'; -- x y';\n"},
    {"after a doubled quote", "SELECT 'it''s -- x\ry';\n", "SELECT 'it''s -- x\ry';\n"},
    // A bracketed name ends at its first "]", a quote inside is its text.
    {"after a quote in a bracketed name", "SELECT [a'b]; -- x\ry;\n", "SELECT [a'b]; -- x y;\n"},
    // Block comments do not nest.
    {"after a block comment", "/* a /* b */ SELECT 1; -- x\ry;\n", "/* a /* b */ SELECT 1; -- x y;\n"},
};

TEST(SqliteText, ALoneCarriageReturnInALineCommentIsABlankAsSqlite3ReadsIt)
{
    for (const CommentCase& c : kComments) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::BlankCarriageReturnsInSqliteLineComments(c.script), c.read);
    }
}

// sqlite3 ends a block comment at its first "*/"; PostgreSQL nests them.
TEST(SqliteText, ABlockCommentsInnerOpeningIsWrittenApartSoThatNoReaderNestsIt)
{
    const CommentCase cases[] = {
        {"none", "SELECT 1 /* a */;\n", "SELECT 1 /* a */;\n"},
        {"one inside", "SELECT 1 /* a /* b */ AS x;\n", "SELECT 1 /* a / * b */ AS x;\n"},
        {"several, and one sharing the close's star", "/* /* /*/ SELECT 1;\n", "/* / * / */ SELECT 1;\n"},
        {"never closed", "SELECT 1; /* a /* b", "SELECT 1; /* a / * b"},
        {"in a string, a name and a line comment", "SELECT '/* a', \"/*\", [/*], `/*` -- /* c\n;\n",
         "SELECT '/* a', \"/*\", [/*], `/*` -- /* c\n;\n"},
        {"a comment's opening in a string after a doubled quote", "SELECT 'it''s /* x' /* y /* z */;\n",
         "SELECT 'it''s /* x' /* y / * z */;\n"},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::UnnestedSqliteBlockComments(c.script), c.read);
    }
}

} // namespace

// sqlite3 ends a statement at its ";" with a "(" left open: the grammar is
// given a ")" there for each and one more, outside a trigger's body; a
// bracket in a string, a [name] or a comment opens nothing.
TEST(SqliteText, AStatementWithABracketOpenAtItsSemicolonIsGivenItsCloses)
{
    const struct {
        const char* label;
        const char* script;
        const char* shown;
    } cases[] = {
        {"an unknown statement", "FOO (a;\nSELECT 1;", "FOO (a~~;\nSELECT 1;"},
        {"a known one", "INSERT INTO t VALUES ((1;", "INSERT INTO t VALUES ((1~~~;"},
        {"closed ones", "SELECT (1), ((2));", "SELECT (1), ((2));"},
        {"in strings, names and comments", "SELECT '(;', [(;], \"(\", `(` /* ( */; -- (\nSELECT 1;",
         "SELECT '(;', [(;], \"(\", `(` /* ( */; -- (\nSELECT 1;"},
        {"after BEGIN TRANSACTION, and a DROP TRIGGER", "BEGIN TRANSACTION;\nDROP TRIGGER g;\nFOO (a;\nCOMMIT;",
         "BEGIN TRANSACTION;\nDROP TRIGGER g;\nFOO (a~~;\nCOMMIT;"},
        {"a temporary trigger's body", "CREATE TEMP TRIGGER g AFTER INSERT ON t BEGIN SELECT (1; END;\nFOO (a;",
         "CREATE TEMP TRIGGER g AFTER INSERT ON t BEGIN SELECT (1; END;\nFOO (a~~;"},
        {"a trigger's body to its END",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN INSERT INTO u VALUES ((1; END;\nFOO (a;",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN INSERT INTO u VALUES ((1; END;\nFOO (a~~;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string script = c.script;
        std::string shown;
        std::size_t copied = 0;
        for (const std::size_t at : reading::SqliteOpenBracketCloses(script)) {
            shown.append(script, copied, at - copied);
            shown += '~';
            copied = at;
        }
        shown.append(script, copied, std::string::npos);
        EXPECT_EQ(shown, c.shown);
    }
}

// sqlite3 reads a quote or "[" nothing closes as one token to the text's
// end, and a "/*" nothing closes as a comment to it (tried on sqlite3 3.40:
// the statement before an open comment runs, nothing after an open quote).
TEST(SqliteText, TheOpeningNothingClosesIsFoundAndAnOpenCommentIsClosedAtTheTextsEnd)
{
    const struct {
        const char* label;
        const char* script;
        std::size_t opening;  // npos where each one closes
        const char* closed;   // the script with its open comment closed
    } cases[] = {
        {"none", "SELECT 'a', \"b\", `c`, [d] /* e */; -- f\n", std::string::npos,
         "SELECT 'a', \"b\", `c`, [d] /* e */; -- f\n"},
        {"a quote", "SELECT 1;\nSELECT 'a\nDELETE FROM k;\n", 17, "SELECT 1;\nSELECT 'a\nDELETE FROM k;\n"},
        {"a quote after a doubled one at the end", "SELECT 'a''", 7, "SELECT 'a''"},
        {"a quote alone at the end", "SELECT '", 7, "SELECT '"},
        {"an empty string at the end", "SELECT ''", std::string::npos, "SELECT ''"},
        {"a double quote, a backquote, a bracket", "SELECT \"a;", 7, "SELECT \"a;"},
        {"a backquote", "SELECT `a;\n", 7, "SELECT `a;\n"},
        {"a bracket", "SELECT [a;\n", 7, "SELECT [a;\n"},
        {"a bracket closed on a later line", "SELECT [a\nb];\n", std::string::npos, "SELECT [a\nb];\n"},
        {"a quote in a comment, a comment in a quote", "SELECT 1 -- it's\n, '/* x';\n", std::string::npos,
         "SELECT 1 -- it's\n, '/* x';\n"},
        {"a block comment", "SELECT 1 /* a\nDELETE FROM k;\n\n", 9, "SELECT 1 /* a\nDELETE FROM k; */\n\n"},
        {"a block comment holding a quote", "SELECT 1; /* it's", 10, "SELECT 1; /* it's */"},
        {"a block comment ending in a slash", "SELECT 1; /* a /", 10, "SELECT 1; /* a / */"},
        {"a block comment alone", "/*", 0, "/* */"},
        {"a block comment closed at the end", "SELECT 1; /* a */", std::string::npos, "SELECT 1; /* a */"},
        {"a quote inside an open block comment", "SELECT 1; /* a ' b\r\n", 10, "SELECT 1; /* a ' b */\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::SqliteUnclosedOpening(c.script), c.opening);
        EXPECT_EQ(reading::ClosedSqliteBlockComment(c.script), c.closed);
    }
}

// The sqlite3 shell reads a line in pieces (99 bytes, then as its buffer
// grows) and goes on from a piece's first NUL byte: the rest of that piece
// is lost, and the next line joins where the line's break was in it (tried
// on sqlite3 3.40: "SEL<NUL>x;" then "ECT 'b';" runs SELECT 'b').
TEST(SqliteText, TheTextAfterANulByteIsLostAsTheSqlite3ShellLosesIt)
{
    const std::string x40(40, 'x'), y60(60, 'y'), x110(110, 'x'), y20(20, 'y');
    const struct {
        const char* label;
        std::string script;
        std::string read;
    } cases[] = {
        {"none", "SELECT 1;\nSELECT 2;\n", "SELECT 1;\nSELECT 2;\n"},
        {"the rest of a line, and its break", std::string("SELECT 'a'\0 junk; SELECT 'x';\nSELECT 'b';\nSELECT 'c';\n", 54),
         "SELECT 'a'SELECT 'b';\nSELECT 'c';\n"},
        {"inside a word", std::string("SELECT 'a';\nSEL\0 DROP TABLE k;\nECT 'b';\n", 40), "SELECT 'a';\nSELECT 'b';\n"},
        {"a whole line", std::string("\0DROP TABLE k;\nSELECT 1;\n", 25), "SELECT 1;\n"},
        {"at the text's end", std::string("SELECT 1;\0x", 11), "SELECT 1;"},
        {"two on a line", std::string("SELECT 1\0a\n, 2\0b\n;\n", 19), "SELECT 1, 2;\n"},
        // A NUL in the first piece of a long line loses the rest of that
        // piece only; the line keeps its break.
        {"in a long line's first piece", "SELECT 'A" + x40 + std::string(1, '\0') + y60 + "K' AS v;\nSELECT 2;\n",
         "SELECT 'A" + x40 + std::string(11, 'y') + "K' AS v;\nSELECT 2;\n"},
        {"in a long line's second piece", "SELECT 'A" + x110 + std::string(1, '\0') + y20 + "K' AS v;\nSELECT 2;\n",
         "SELECT 'A" + x110 + "SELECT 2;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::SqliteShellLines(c.script), c.read);
    }
}

// The sqlite3 shell's reading of a file's lines: the carriage return
// before each line feed dropped, into either target, then in UTF-8 text
// what a NUL byte takes lost.
TEST(SqliteText, TheShellsReadingOfAFilesLinesDropsCarriageReturnsBeforeLineFeedsAndLosesWhatANulTakes)
{
    using namespace std::string_literals;
    const struct {
        const char* label;
        std::string script;
        bool utf8Text;
        std::string read;
    } cases[] = {
        {"none", "SELECT 1;\nSELECT 2;\n"s, true, "SELECT 1;\nSELECT 2;\n"s},
        {"line ends, a lone one, the last of several", "SELECT 'c\r\nd', 'a\rb';\r\nSELECT 'e\r\r\nf';\r\n"s, true,
         "SELECT 'c\nd', 'a\rb';\nSELECT 'e\r\nf';\n"s},
        {"a NUL after line ends", "SELECT 1;\r\nSEL\0 DROP TABLE k;\r\nECT 'b';\r\n"s, true, "SELECT 1;\nSELECT 'b';\n"s},
        {"a NUL in text that is not UTF-8", "SELECT '\xff';\r\nSEL\0x;\r\n"s, false, "SELECT '\xff';\nSEL\0x;\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::SqliteShellFileLines(c.script, c.utf8Text), c.read);
    }
}

// sqlite3 ends a statement that is no trigger at its ";" with a BEGIN or
// CASE left open (and refuses it there): the scanner reads each such word
// as a plain one ("|" below, after its second letter), and the grammar is
// given a ")" at that ";" ("~"), so that the statement stays flagged.
TEST(SqliteText, ABeginOrCaseLeftOpenAtASemicolonIsAPlainWord)
{
    const struct {
        const char* label;
        const char* script;
        const char* shown;
    } cases[] = {
        {"a trigger's word misspelt", "CREATE TRAGGER g AFTER INSERT ON t BEGIN DELETE FROM k; -- x\nEND;",
         "CREATE TRAGGER g AFTER INSERT ON t BE|GIN DELETE FROM k~; -- x\nEND;"},
        {"a CASE left open", "SELECT CASE WHEN 1;\nDELETE FROM k;", "SELECT CA|SE WHEN 1~;\nDELETE FROM k;"},
        // sqlite3 runs none of the line after the one it refuses.
        {"a statement after it on its line", "CREATE TRAGGER g AFTER INSERT ON t BEGIN SELECT 1; DELETE FROM k; END;",
         "CREATE TRAGGER g AFTER INSERT ON t BEGIN SELECT 1; DELETE FROM k; END;"},
        {"two, one inside the other", "FOO BEGIN CASE x;", "FOO BE|GIN CA|SE x~;"},
        {"closed ones", "SELECT CASE WHEN 1 THEN 2 END, CASE x WHEN 1 THEN (2) ELSE 3 END;",
         "SELECT CASE WHEN 1 THEN 2 END, CASE x WHEN 1 THEN (2) ELSE 3 END;"},
        {"a transaction's BEGIN", "BEGIN TRANSACTION;\nBEGIN;\nCOMMIT;", "BEGIN TRANSACTION;\nBEGIN;\nCOMMIT;"},
        {"a name inside brackets", "CREATE TABLE t (begin int, \"case\" int, [begin] int);",
         "CREATE TABLE t (begin int, \"case\" int, [begin] int);"},
        {"in strings, names and comments", "SELECT 'begin', [case], `begin` /* case */; -- begin\nSELECT 1;",
         "SELECT 'begin', [case], `begin` /* case */; -- begin\nSELECT 1;"},
        {"a trigger's body", "CREATE TEMP TRIGGER g AFTER INSERT ON t BEGIN SELECT CASE WHEN 1 THEN 2 END; END;\nFOO BEGIN;",
         "CREATE TEMP TRIGGER g AFTER INSERT ON t BEGIN SELECT CASE WHEN 1 THEN 2 END; END;\nFOO BE|GIN~;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string script = c.script;
        std::vector<std::size_t> closes;
        const std::vector<std::size_t> breaks = reading::SqliteUnclosedBlockBreaks(script, &closes);
        std::string shown;
        std::size_t copied = 0;
        std::size_t b = 0;
        std::size_t k = 0;
        while (b < breaks.size() || k < closes.size()) {
            const bool isBreak = k >= closes.size() || (b < breaks.size() && breaks[b] <= closes[k]);
            const std::size_t at = isBreak ? breaks[b++] : closes[k++];
            shown.append(script, copied, at - copied);
            shown += isBreak ? '|' : '~';
            copied = at;
        }
        shown.append(script, copied, std::string::npos);
        EXPECT_EQ(shown, c.shown);
    }
}

namespace {

std::string Dropped(int refusedLine)
{
    return "-- Dropped, as sqlite3 runs nothing more of the lines it read with the statement of line " +
           std::to_string(refusedLine) + ", which it refuses: ";
}

} // namespace

// The sqlite3 shell runs the statements of the lines it gathers up to a
// complete text in turn and drops the rest of that text at the first it
// refuses. Each case was tried on sqlite3 3.40 (`sqlite3 db < script`, a
// table t of one column): the rows it inserts are the INSERTs kept here.
TEST(SqliteText, TheStatementsTheShellReadsAfterOneItRefusesAreDroppedWithANote)
{
    const struct {
        const char* label;
        std::string script;
        const char* drops;  // "line:refused line", apart by ","
        std::string written = {};  // the script with its note, where not the one given
    } cases[] = {
        {"after a refused statement on its line", "FOO; INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n", "1:1",
         "FOO; " + Dropped(1) + "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n"},
        {"the middle one of three", "INSERT INTO t VALUES (1); FOO; INSERT INTO t VALUES (2);", "1:1",
         "INSERT INTO t VALUES (1); FOO; " + Dropped(1) + "INSERT INTO t VALUES (2);"},
        {"statements spread over lines", "FOO; INSERT INTO t\nVALUES (1); INSERT INTO t VALUES (2);\nINSERT INTO t VALUES (3);\n",
         "1:1,2:1",
         "FOO; " + Dropped(1) + "INSERT INTO t\n-- VALUES (1); INSERT INTO t VALUES (2);\nINSERT INTO t VALUES (3);\n"},
        {"a refused statement begun on the line before", "SELECT 0;\nINSERT INTO t\nVALUES (1) (; INSERT INTO t VALUES (2);\n",
         "3:2", "SELECT 0;\nINSERT INTO t\nVALUES (1) (; " + Dropped(2) + "INSERT INTO t VALUES (2);\n"},
        {"a text a block comment holds open over a line end", "FOO; /* c\n*/ INSERT INTO t VALUES (1);\n", "2:1",
         "FOO; /* c\n*/ " + Dropped(1) + "INSERT INTO t VALUES (1);\n"},
        {"a text the script's end ends", "FOO; INSERT INTO t VALUES (1)", "1:1", "FOO; " + Dropped(1) + "INSERT INTO t VALUES (1)"},
        {"a quote nothing closes, to the script's end", "FOO; INSERT INTO t VALUES ('a\nDELETE FROM k;\n", "1:1",
         "FOO; " + Dropped(1) + "INSERT INTO t VALUES ('a\n-- DELETE FROM k;\n"},
        {"a semicolon alone is no statement", "INSERT INTO t VALUES (1);;; FOO; ; INSERT INTO t VALUES (2);", "1:1",
         "INSERT INTO t VALUES (1);;; FOO; ; " + Dropped(1) + "INSERT INTO t VALUES (2);"},
        {"a semicolon in a string", "SELECT 'a;' FROM; INSERT INTO t VALUES (1);", "1:1",
         "SELECT 'a;' FROM; " + Dropped(1) + "INSERT INTO t VALUES (1);"},
        {"an unrecognized token", "SELECT \\; INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);", "1:1",
         "SELECT \\; " + Dropped(1) + "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);"},
        {"a trigger refused by its syntax", "CREATE TRIGGER g AFTER INSART ON t BEGIN SELECT 1; END; INSERT INTO t VALUES (1);",
         "1:1", "CREATE TRIGGER g AFTER INSART ON t BEGIN SELECT 1; END; " + Dropped(1) + "INSERT INTO t VALUES (1);"},
        {"a BEGIN left open, and a COMMIT on the next line", "FOO BEGIN x; INSERT INTO t VALUES (1);\nCOMMIT;\n", "1:1",
         "FOO BEGIN x; " + Dropped(1) + "INSERT INTO t VALUES (1);\nCOMMIT;\n"},
        // A lone carriage return is a blank to sqlite3 and would end the
        // note's comment in PostgreSQL.
        {"a lone carriage return among them", "FOO; INSERT INTO t VALUES (1); -- x\ry\r\nINSERT INTO t VALUES (2);\r\n", "1:1",
         "FOO; " + Dropped(1) + "INSERT INTO t VALUES (1); -- x y\r\nINSERT INTO t VALUES (2);\r\n"},
        {"no blank before them", "FOO;INSERT INTO t VALUES (1);", "1:1", "FOO; " + Dropped(1) + "INSERT INTO t VALUES (1);"},
        {"two texts, each with a refusal", "FOO; SELECT 1;\nSELECT 2;\nBAR;\nBAZ; SELECT 3;\n", "1:1,4:4",
         "FOO; " + Dropped(1) + "SELECT 1;\nSELECT 2;\nBAR;\nBAZ; " + Dropped(4) + "SELECT 3;\n"},
        // Where only running could tell, the rest is the script's: an
        // unknown table (which the script's database may hold), a PRAGMA it
        // ignores, a trigger on a table of the script.
        {"an unknown table", "INSERT INTO nosuch VALUES (1); INSERT INTO t VALUES (2);\n", ""},
        {"an unknown PRAGMA", "PRAGMA nosuch = 1; INSERT INTO t VALUES (1);", ""},
        {"a trigger's body of its own", "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END; INSERT INTO t VALUES (1);", ""},
        {"statements that parse", "CREATE TABLE u(a b c); INSERT INTO t VALUES (1); SELECT 1;", ""},
        {"a refused one last on its text", "INSERT INTO t VALUES (1); FOO;\nINSERT INTO t VALUES (2);", ""},
        {"a refused one alone on its line", "FOO;\nINSERT INTO t VALUES (1);\n", ""},
        // A line of "/" or "go" alone ends the text as a ";" would; inside
        // a comment it is the comment's. A dot command or a "#" line before
        // any statement is read alone.
        {"a line of a slash", "INSERT INTO t VALUES (1); SELEC 1\n/\nINSERT INTO t VALUES (2); INSERT INTO t VALUES (3);\n", ""},
        {"a line of go", "INSERT INTO t VALUES (1); FOO\n  go -- c\nINSERT INTO t VALUES (2);\n", ""},
        {"dot commands and hash lines", "FOO;\n/\n# FOO; x\n.print a; b\nINSERT INTO t VALUES (2);\n", ""},
        // A trigger's text ends at a ";" right after its END, not one in a
        // string, nor one that only names it.
        {"a trigger's END on a later line", "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 'end;';\nSELECT \"end\";\n"
         "END; FOO; INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n", "3:3",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 'end;';\nSELECT \"end\";\nEND; FOO; " + Dropped(3) +
             "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n"},
        {"a trigger's END before a line of a slash", "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1;\nSELECT 2; end\n/\n"
         "FOO; INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n", "4:4",
         "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1;\nSELECT 2; end\n/\nFOO; " + Dropped(4) +
             "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n"},
        {"a slash a line comment takes", "INSERT INTO t VALUES (1); SELEC 1\n-- c\n/\nINSERT INTO t VALUES (2); SELECT 3;\n",
         "4:1", "INSERT INTO t VALUES (1); SELEC 1\n-- c\n/\nINSERT INTO t VALUES (2); " + Dropped(1) + "SELECT 3;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const reading::SqliteShellDrops read = reading::StatementsTheSqliteShellDrops(c.script);
        EXPECT_EQ(reading::PackedSqliteShellDrops(read.drops), c.drops);
        EXPECT_EQ(read.script, c.written);
        // No line is added or taken away.
        if (!read.script.empty()) {
            EXPECT_EQ(std::count(read.script.begin(), read.script.end(), '\n'),
                      std::count(c.script.begin(), c.script.end(), '\n'));
        }
        const std::vector<reading::SqliteShellDrop> back = reading::SqliteShellDropsOf(reading::PackedSqliteShellDrops(read.drops));
        EXPECT_EQ(reading::PackedSqliteShellDrops(back), c.drops);
    }
    // A trigger nothing ends holds the rest of the script: one text the
    // shell runs at its end, whose one statement it refuses.
    std::string open = "CREATE TRIGGER g AFTER INSERT ON t BEGIN\n";
    for (int i = 0; i < 20000; ++i)
        open += "FOO; INSERT INTO t VALUES (" + std::to_string(i) + "); SELECT 'end';\n";
    EXPECT_TRUE(reading::StatementsTheSqliteShellDrops(open).drops.empty());
    // A statement longer than a megabyte is not read for its syntax: the
    // statements after it are the script's.
    const std::string longRefused = "SELECT '" + std::string(std::size_t(1) << 20, 'x') + "' FROM; INSERT INTO t VALUES (1);";
    EXPECT_TRUE(reading::StatementsTheSqliteShellDrops(longRefused).drops.empty());
    EXPECT_EQ(reading::PackedSqliteShellDrops(
                  reading::StatementsTheSqliteShellDrops("SELECT '" + std::string(1000, 'x') + "' FROM; SELECT 1;").drops),
              "1:1");
    // An option of another form gives no drops.
    for (const char* packed : {"x", "1:", "1:2,", "0:1", "1;2", "3:2:1"})
        EXPECT_TRUE(reading::SqliteShellDropsOf(packed).empty()) << packed;
}

namespace {

std::string Refused(int line, const std::string& message)
{
    return "-- Unconverted statement (line " + std::to_string(line) + "), needs manual work: sqlite3 refuses it by its "
           "syntax (" + message + "): ";
}

} // namespace

// A statement sqlite3 refuses by its syntax is never run, wherever it
// stands: alone on its line, last of its text, or among others. Each case
// was tried on sqlite3 3.40 (`sqlite3 db < script`): the message is the one
// it prints, the statements it runs are those left standing here.
TEST(SqliteText, AStatementSqliteRefusesByItsSyntaxIsFlaggedWithItsMessage)
{
    const struct {
        const char* label;
        std::string script;
        const char* refused;  // "line<TAB>message" a line each
        const char* drops;    // "line:refused line", apart by ","
        std::string written;  // empty where nothing is refused
    } cases[] = {
        {"a MySQL table option, alone", "CREATE TABLE u (id int) ENGINE=InnoDB;\nINSERT INTO u VALUES(1);\n",
         "1\tnear \"=\": syntax error\n", "",
         Refused(1, "near \"=\": syntax error") + "CREATE TABLE u (id int) ENGINE=InnoDB;\nINSERT INTO u VALUES(1);\n"},
        {"a key of a MySQL table, over lines", "SELECT 1;\nCREATE TABLE b (id int,\n  KEY k (id)); -- c\nSELECT 2;\n",
         "2\tnear \"id\": syntax error\n", "",
         "SELECT 1;\n" + Refused(2, "near \"id\": syntax error") + "CREATE TABLE b (id int,\n--   KEY k (id)); -- c\nSELECT 2;\n"},
        {"UNSIGNED after a bracketed size", "CREATE TABLE e (id int(11) unsigned);\n",
         "1\tnear \"unsigned\": syntax error\n", "", Refused(1, "near \"unsigned\": syntax error") + "CREATE TABLE e (id int(11) unsigned);\n"},
        {"last of its text", "INSERT INTO t VALUES (1); CREATE TABLE f (id int) COMMENT='x';\n", "1\tnear \"=\": syntax error\n", "",
         "INSERT INTO t VALUES (1); " + Refused(1, "near \"=\": syntax error") + "CREATE TABLE f (id int) COMMENT='x';\n"},
        {"before others on its line", "FOO; INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n", "1\tnear \"FOO\": syntax error\n",
         "1:1", Refused(1, "near \"FOO\": syntax error") + "FOO; " + Dropped(1) + "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n"},
        {"before others, a block comment over lines between", "FOO; /* c\n*/ INSERT INTO t VALUES (1);\n",
         "1\tnear \"FOO\": syntax error\n", "2:1",
         Refused(1, "near \"FOO\": syntax error") + "FOO; /* c\n-- */ " + Dropped(1) + "INSERT INTO t VALUES (1);\n"},
        {"a token that spans lines", "SELECT 1;\nSELECT 'a\nb;\n", "2\tunrecognized token: \"'a b;\"\n", "",
         "SELECT 1;\n" + Refused(2, "unrecognized token: \"'a b;\"") + "SELECT 'a\n-- b;\n"},
        {"a text the script's end ends", "SELECT 1;\nCREATE TABLE g (id int) ENGINE=x", "2\tnear \"=\": syntax error\n", "",
         "SELECT 1;\n" + Refused(2, "near \"=\": syntax error") + "CREATE TABLE g (id int) ENGINE=x"},
        {"a dump's INSERT of another shape", "INSERT INTO t VALUES (1) x;\n", "1\tnear \"x\": syntax error\n", "",
         Refused(1, "near \"x\": syntax error") + "INSERT INTO t VALUES (1) x;\n"},
        // libsqlite3 looks a trigger's table up before it reads the body:
        // asked beside an empty table of that name, it refuses the body as
        // the shell, whose database holds the table, does (sqlite3 3.40:
        // "near \"BEGIN\"", the text ending at the first END;).
        {"a trigger's body, its table the script's",
         "CREATE TABLE t (id int);\nCREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  BEGIN DELETE FROM t; END;\n"
         "INSERT INTO t VALUES (1);\nEND;\n",
         "2\tnear \"BEGIN\": syntax error\n", "",
         "CREATE TABLE t (id int);\n" + Refused(2, "near \"BEGIN\": syntax error") +
             "CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n--   BEGIN DELETE FROM t; END;\nINSERT INTO t VALUES (1);\nEND;\n"},
        {"a trigger's body, on a temporary table of a quoted name",
         "CREATE TEMP TRIGGER tr AFTER INSERT ON \"a \"\"b\" BEGIN SELECT 1 FROM; END;\n",
         "1\tnear \";\": syntax error\n", "",
         Refused(1, "near \";\": syntax error") + "CREATE TEMP TRIGGER tr AFTER INSERT ON \"a \"\"b\" BEGIN SELECT 1 FROM; END;\n"},
        // Forms sqlite3 takes, and refusals only running tells (a name the
        // script's database may hold), are the script's.
        {"MySQL forms sqlite3 takes",
         "CREATE TABLE `a` (`id` int AUTO_INCREMENT COMMENT 'x', n int unsigned NOT NULL);\nCREATE TABLE s (id int) STRICT;\n",
         "", "", ""},
        {"an unknown table", "INSERT INTO nosuch VALUES(1);\nDROP TABLE nosuch;\n", "", "", ""},
        {"a trigger on a table the script does not create", "CREATE TRIGGER tr AFTER INSERT ON nosuch BEGIN SELECT 1; END;\n",
         "", "", ""},
        {"a dump's INSERT", "INSERT INTO t VALUES(1,'a;b');\nINSERT INTO \"a \"\"b\" VALUES(2);\n", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const reading::SqliteShellReading read = reading::StatementsTheSqliteShellReads(c.script);
        EXPECT_EQ(reading::PackedSqliteRefusals(read.refused), c.refused);
        EXPECT_EQ(reading::PackedSqliteShellDrops(read.drops), c.drops);
        EXPECT_EQ(read.script, c.written);
        if (!read.script.empty()) {
            EXPECT_EQ(std::count(read.script.begin(), read.script.end(), '\n'),
                      std::count(c.script.begin(), c.script.end(), '\n'));
        }
        const std::vector<reading::SqliteRefusal> back = reading::SqliteRefusalsOf(reading::PackedSqliteRefusals(read.refused));
        EXPECT_EQ(reading::PackedSqliteRefusals(back), c.refused);
    }
    // A message is cut between two characters, and an option of another
    // form gives no refusals.
    const std::string longToken = "SELECT 1;\nSELECT '" + std::string(277, 'x') + "\xc3\xa9\n";
    const reading::SqliteShellReading read = reading::StatementsTheSqliteShellReads(longToken);
    ASSERT_EQ(read.refused.size(), 1U);
    EXPECT_EQ(read.refused[0].message, "unrecognized token: \"'" + std::string(277, 'x') + "...");
    for (const char* packed : {"x", "1\t", "1", "0\tx\n", "\tx\n", "1x\ty\n", "1\tx\n2"})
        EXPECT_TRUE(reading::SqliteRefusalsOf(packed).empty()) << packed;
}

// The sqlite3 shell's own commands: a line that begins with "." where no
// statement has begun is one it runs on the importing machine (.shell,
// .system, .read, .import, .output, .once, .open, .load, ...) and never
// sends; its quit ends the script. Each is flagged by its line as its own
// line, and the statement after it read alone. Tried on sqlite3 3.40
// (`sqlite3 db < script`): ".q" to ".quit" and ".ex" to ".exit" quit,
// whatever follows after a blank; ".quit;", ".QUIT", ".e" and a "." after
// a blank are none (the shell reads on); a "." line inside a statement
// over lines is that statement's text, which it refuses.
TEST(SqliteText, TheShellsOwnCommandsAreFlaggedByTheirLinesAndItsQuitEndsTheScript)
{
    const std::string runs = "a command of the sqlite3 shell, which the shell runs on the importing machine";
    const auto note = [](int line, const std::string& why) {
        return "-- Unconverted statement (line " + std::to_string(line) + "), needs manual work: " + why + ": ";
    };
    const auto quits = [](int after) {
        return "the sqlite3 shell stops reading the script at its .quit (.exit): the " + std::to_string(after) +
               " line(s) after it, which the shell never runs, are left out";
    };
    const struct {
        const char* label;
        std::string script;
        std::string commands;  // "line<TAB>why" a line each
        std::string written;
    } cases[] = {
        {"commands that run programs, read files or write output",
         "CREATE TABLE t (id text);\n.shell touch x\nINSERT INTO t VALUES ('b');\n.read f.sql\n.once out\n"
         "SELECT 1;\n",
         "2\t" + runs + "\n4\t" + runs + "\n5\t" + runs + "\n",
         "CREATE TABLE t (id text);\n" + note(2, runs) + ".shell touch x\nINSERT INTO t VALUES ('b');\n" +
             note(4, runs) + ".read f.sql\n" + note(5, runs) + ".once out\nSELECT 1;\n"},
        {"a quote in a command's argument opens nothing", ".print 'it''s\nINSERT INTO t VALUES (1);\n",
         "1\t" + runs + "\n", note(1, runs) + ".print 'it''s\nINSERT INTO t VALUES (1);\n"},
        {"names the shell knows no command by", ".QUIT\n.quit;\n.e\nSELECT 1;\n",
         "1\t" + runs + "\n2\t" + runs + "\n3\t" + runs + "\n",
         note(1, runs) + ".QUIT\n" + note(2, runs) + ".quit;\n" + note(3, runs) + ".e\nSELECT 1;\n"},
        {"a quit", "SELECT 1;\n.quit\nDROP TABLE k;\nINSERT INTO t VALUES (1);\n", "2\t" + quits(2) + "\n",
         "SELECT 1;\n" + note(2, quits(2)) + ".quit\n-- DROP TABLE k;\n-- INSERT INTO t VALUES (1);\n"},
        {"a start of its name, with words after it", ".q x\nDROP TABLE k;", "1\t" + quits(1) + "\n",
         note(1, quits(1)) + ".q x\n-- DROP TABLE k;"},
        {"an exit with its status, last of the script", "SELECT 1;\n.ex 3\n", "2\t" + quits(0) + "\n",
         "SELECT 1;\n" + note(2, quits(0)) + ".ex 3\n"},
        {"a blank before the dot", " .quit\nSELECT 1;\n", "", ""},
        {"inside a statement over lines", "INSERT INTO t VALUES (1,\n.quit\n2);\nSELECT 1;\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const reading::SqliteShellReading read = reading::StatementsTheSqliteShellReads(c.script);
        EXPECT_EQ(reading::PackedSqliteRefusals(read.commands), c.commands);
        if (!c.written.empty())
            EXPECT_EQ(read.script, c.written);
        if (!read.script.empty())
            EXPECT_EQ(std::count(read.script.begin(), read.script.end(), '\n'),
                      std::count(c.script.begin(), c.script.end(), '\n'));
    }
    // What the shell never reads after its quit is no text it drops.
    EXPECT_EQ(reading::PackedSqliteShellDrops(
                  reading::StatementsTheSqliteShellDrops(".quit\nFOO; INSERT INTO t VALUES (1);\n").drops),
              "");
}

// The shell's ".bail on" stops it at its first error from there, ".bail
// off" lets it go on (tried on sqlite3 3.40: ".bai" to ".bail", an argument
// "on", "yes", a number not 0, "off", "no", 0, in any case, bare or quoted;
// ".ba", ".BAIL", "true", "on;" and a second argument are read as no bail).
// Into PostgreSQL each is psql's ON_ERROR_STOP on its line, after a note;
// what the shell does not read as one stays a command, flagged. Into
// MariaDB, whose client no line stops, a bail is flagged, saying so.
TEST(SqliteText, AShellsBailIsPsqlsStopAtAnErrorIntoPostgreSqlAndFlaggedIntoMariaDb)
{
    const std::string mark = "/*" + reading::ServerTextMark();
    const auto bail = [&](bool on, int line) {
        return mark + (on ? "!on*/" : "!off*/") + "-- The sqlite3 shell's .bail " + (on ? "on" : "off") + " (line " +
               std::to_string(line) + "): " +
               (on ? "the shell stops at its first error from here, and so does psql"
                   : "the shell goes on past an error from here, and so does psql");
    };
    const std::string runs = "a command of the sqlite3 shell, which the shell runs on the importing machine";
    const struct {
        const char* command;
        int on;  // 1 on, 0 off, -1 read as no bail
    } cases[] = {
        {".bail on", 1}, {".bai yes", 1}, {".bail ON", 1}, {".bail 'on'", 1}, {".bail \"Yes\"  ", 1},
        {".bail 2", 1}, {".bail 0x10", 1}, {".bail off", 0}, {".bail NO", 0}, {".bail 0", 0},
        {".ba on", -1}, {".BAIL on", -1}, {".bail true", -1}, {".bail on;", -1}, {".bail on x", -1},
        {".bail", -1}, {".bailx on", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string script = std::string("SELECT 1;\n") + c.command + "\nSELECT 2;\n";
        const reading::SqliteShellReading intoPg = reading::StatementsTheSqliteShellReads(script, true);
        const reading::SqliteShellReading intoMy = reading::StatementsTheSqliteShellReads(script, false);
        const std::string flagged = "-- Unconverted statement (line 2), needs manual work: ";
        if (c.on >= 0) {
            EXPECT_EQ(intoPg.script, "SELECT 1;\n" + bail(c.on == 1, 2) + "\nSELECT 2;\n");
            EXPECT_TRUE(intoPg.commands.empty());
        } else {
            EXPECT_EQ(intoPg.script, "SELECT 1;\n" + flagged + runs + ": " + c.command + "\nSELECT 2;\n");
        }
        ASSERT_EQ(intoMy.commands.size(), 1U);
        EXPECT_EQ(intoMy.commands[0].line, 2);
        EXPECT_EQ(intoMy.commands[0].message.find("the mariadb client goes on") != std::string::npos, c.on == 1)
            << intoMy.commands[0].message;
    }
    // Into PostgreSQL the marks read back as psql's variable.
    std::vector<long> flaggedLines;
    EXPECT_EQ(reading::JoinServerTexts("SELECT 1;\n" + bail(true, 2) + "\nSELECT 2;\n" + bail(false, 4) + "\n", true,
                                       flaggedLines, true),
              "SELECT 1;\n\\set ON_ERROR_STOP on\n" + bail(true, 2).substr(mark.size() + 5) +
                  "\nSELECT 2;\n\\set ON_ERROR_STOP off\n" + bail(false, 4).substr(mark.size() + 6) + "\n");
}

// A line of "/" or "go" (any case, blanks and a comment after it) that the
// shell reads as the ";" of the text before it is that ";" to the grammar
// too, and blanks where no statement has begun (tried on sqlite3 3.40: a
// statement so ended runs, a DELETE too); inside a quote it is the quote's.
// After ".bail on" the shell stops at a BEGIN, COMMIT, END, ROLLBACK or
// RELEASE its transaction refuses, and at a PRAGMA of a schema it does not
// hold (tried on sqlite3 3.40), which the conversion would drop with a
// note: each such one is refused by its line with the shell's words, so
// that the converted script stops there as well; where the shell's
// transaction takes it, or ".bail" is off, nothing is refused.
TEST(SqliteText, AStatementTheShellsTransactionRefusesUnderItsBailIsRefusedByItsLine)
{
    const struct {
        const char* label;
        const char* script;
        std::vector<long> refused;  // the lines refused
    } cases[] = {
        {"a COMMIT with no transaction open", ".bail on\nCOMMIT;\nDELETE FROM k;\n", {2}},
        {"END and ROLLBACK with none", ".bail on\nEND TRANSACTION;\n", {2}},
        {"a ROLLBACK with none", ".bail on\nROLLBACK;\n", {2}},
        {"a BEGIN inside a transaction", ".bail on\nBEGIN;\nINSERT INTO t VALUES (1);\nBEGIN;\nCOMMIT;\n", {4}},
        {"a BEGIN before the bail, its COMMIT after", "BEGIN;\n.bail on\nCOMMIT;\nCOMMIT;\n", {4}},
        {"a transaction begun and ended", ".bail on\nBEGIN;\nINSERT INTO t VALUES (1);\nCOMMIT;\nBEGIN "
                                          "IMMEDIATE;\nEND;\n",
         {}},
        {"a RELEASE of no savepoint", ".bail on\nRELEASE s;\n", {2}},
        {"savepoints released in turn", ".bail on\nSAVEPOINT a;\nSAVEPOINT b;\nRELEASE SAVEPOINT b;\nRELEASE a;\n"
                                        "COMMIT;\n",
         {6}},
        {"a ROLLBACK TO a savepoint held", ".bail on\nSAVEPOINT a;\nROLLBACK TO a;\nROLLBACK TRANSACTION TO "
                                           "SAVEPOINT b;\nRELEASE a;\n",
         {4}},
        {"savepoints by any case and quoting, and a ROLLBACK of five words to one held",
         ".bail on\nSAVEPOINT \"Sp\";\nROLLBACK TRANSACTION TO SAVEPOINT sp;\nRELEASE [SP];\nRELEASE sp;\n", {5}},
        {"a PRAGMA of another schema", ".bail on\nPRAGMA main.foreign_keys = OFF;\nPRAGMA nosuch.table_info(x);\n",
         {3}},
        {"the same with .bail off", ".bail on\n.bail off\nCOMMIT;\nRELEASE s;\n", {}},
        {"a COMMIT inside a text of several statements", ".bail on\nINSERT INTO t VALUES (1); COMMIT; DELETE FROM "
                                                         "k;\n",
         {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool intoPg : {true, false}) {
            const reading::SqliteShellReading read = reading::StatementsTheSqliteShellReads(c.script, intoPg);
            std::vector<long> lines;
            for (const reading::SqliteRefusal& refusal : read.refused) {
                lines.push_back(refusal.line);
                EXPECT_NE(refusal.message.find("stops under its .bail on"), std::string::npos) << refusal.message;
            }
            EXPECT_EQ(lines, c.refused) << read.script;
        }
    }
}

// sqlite3 rolls back a transaction the script leaves open at its end or
// its quit (tried on sqlite3 3.40: a .dump cut before its COMMIT keeps no
// table and no row): the text from the BEGIN, or from the SAVEPOINT that
// opened it, to the script's end is one refusal by that line, every line
// of it a comment; a transaction the script ends, by COMMIT, END, ROLLBACK
// or the RELEASE of its first savepoint, keeps its statements.
TEST(SqliteText, ATransactionTheScriptNeverEndsKeepsNothing)
{
    const struct {
        const char* label;
        const char* script;
        std::vector<long> refused;  // the lines refused
        const char* kept;           // a text the written script holds live, or nullptr
    } cases[] = {
        {"a .dump cut before its COMMIT",
         "PRAGMA foreign_keys=OFF;\nBEGIN TRANSACTION;\nCREATE TABLE t(id);\nINSERT INTO t VALUES(1);\n", {2},
         "PRAGMA foreign_keys=OFF;\n"},
        {"a savepoint never released", "CREATE TABLE t(id);\nSAVEPOINT \"s\";\nINSERT INTO t VALUES(1);", {2},
         "CREATE TABLE t(id);\n"},
        {"an inner savepoint released, the outer not",
         "SAVEPOINT a;\nSAVEPOINT b;\nINSERT INTO t VALUES(1);\nRELEASE b;\nINSERT INTO t VALUES(2);\n", {1},
         nullptr},
        {"a transaction ended, another left open",
         "BEGIN;\nINSERT INTO t VALUES(1);\nEND;\nBEGIN IMMEDIATE;\nINSERT INTO t VALUES(2); SELECT 1;\n", {4},
         "END;\n"},
        {"a quit inside the transaction", "BEGIN;\nINSERT INTO t VALUES(1);\n.quit\nCOMMIT;\n", {1}, nullptr},
        {"a statement refused by its syntax inside it", "BEGIN;\nINSERT INTO t VALUES(1;\nINSERT INTO t VALUES(2);\n",
         {1}, nullptr},
        {"every transaction ended", "BEGIN;\nINSERT INTO t VALUES(1);\nCOMMIT;\nSAVEPOINT a;\nRELEASE a;\n", {}, nullptr},
        {"a ROLLBACK to a savepoint leaves it open", "SAVEPOINT a;\nROLLBACK TO a;\nINSERT INTO t VALUES(1);\n", {1},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool intoPg : {true, false}) {
            const reading::SqliteShellReading read = reading::StatementsTheSqliteShellReads(c.script, intoPg);
            std::vector<long> lines;
            for (const reading::SqliteRefusal& refusal : read.refused) {
                lines.push_back(refusal.line);
                EXPECT_NE(refusal.message.find("rolls back at the script's end"), std::string::npos) << refusal.message;
            }
            EXPECT_EQ(lines, c.refused) << read.script;
            EXPECT_TRUE(read.commands.empty()) << read.script;
            if (c.refused.empty())
                continue;
            // No statement of the transaction stands outside a comment.
            std::size_t lineNumber = 1;
            std::size_t at = 0;
            const std::string& written = read.script;
            for (std::size_t k = 0; k < written.size(); ++k) {
                if (written[k] != '\n')
                    continue;
                const std::string line = written.substr(at, k - at);
                if (static_cast<long>(lineNumber) >= c.refused.front())
                    EXPECT_EQ(line.rfind("--", 0), 0U) << line << "\n" << written;
                ++lineNumber;
                at = k + 1;
            }
            if (c.kept != nullptr)
                EXPECT_NE(written.find(c.kept), std::string::npos) << written;
        }
    }
}

TEST(SqliteText, ALineTheShellReadsAsASemicolonEndsTheStatementBeforeIt)
{
    const struct {
        const char* label;
        const char* script;
        const char* written;  // empty where the script is read as it stands
    } cases[] = {
        {"after statements without their semicolon",
         "INSERT INTO t VALUES ('a')\n/\nINSERT INTO t VALUES ('b')\n  GO -- c\nDELETE FROM k\ngo\n",
         "INSERT INTO t VALUES ('a')\n;\nINSERT INTO t VALUES ('b')\n  ;  -- c\nDELETE FROM k\n; \n"},
        {"where no statement has begun", "SELECT 1;\n/\ngo\nSELECT 2;\n", "SELECT 1;\n \n  \nSELECT 2;\n"},
        {"inside a quote", "SELECT 'a\ngo\n';\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::StatementsTheSqliteShellReads(c.script).script, c.written);
    }
}

// The statements of each text the sqlite3 shell gathers and runs in turn,
// stopping at the first it refuses as it runs it (tried on sqlite3 3.40:
// "INSERT INTO nosuch VALUES (1); INSERT INTO t VALUES (2);" on a line
// inserts nothing, on two lines the second row): marked as one text where
// they are several. "@<", "@N@" and "@>" stand for the marks of a text, its
// join before the statement of line N and its close.
TEST(SqliteText, TheStatementsOfATextTheShellRunsInTurnAreMarkedAsOneText)
{
    const struct {
        const char* label;
        const char* script;
        std::string written;  // empty where the script stays as it is
    } cases[] = {
        {"two on a line", "CREATE TABLE t (id int);\nINSERT INTO nosuch VALUES (1); INSERT INTO t VALUES (2);\n",
         "CREATE TABLE t (id int);\n@<INSERT INTO nosuch VALUES (1);@2@ INSERT INTO t VALUES (2);@>\n"},
        {"over lines, a statement longer than a line",
         "INSERT INTO t VALUES (1); INSERT INTO\nnosuch VALUES (1); INSERT INTO t\nVALUES (2);\nSELECT 3;\n",
         "@<INSERT INTO t VALUES (1);@1@ INSERT INTO\nnosuch VALUES (1);@2@ INSERT INTO t\nVALUES (2);@>\nSELECT 3;\n"},
        // A lone ";" the shell reads as nothing, which the grammar would
        // flag, is a blank.
        {"a comment between, a lone \";\" after a statement",
         "SELECT 1; ; /* c */ SELECT 2;; -- d\n", "@<SELECT 1;@1@   /* c */ SELECT 2;@>; -- d\n"},
        // A trigger's body holds its ";": the text's statements are the
        // trigger and the INSERT after its END.
        {"a trigger, then a statement",
         "CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  INSERT INTO u VALUES (1);\nEND; INSERT INTO t VALUES (2);\n",
         "@<CREATE TRIGGER tr AFTER INSERT ON t BEGIN\n  INSERT INTO u VALUES (1);\nEND;@3@ INSERT INTO t VALUES (2);@>\n"},
        // The last one the script's end ends is given its ";"; one a line
        // of "go" ends stays out of the text.
        {"the script's end ends the last", "SELECT 1; SELECT 2 \n", "@<SELECT 1;@1@ SELECT 2;@> \n"},
        {"a line of go ends the last", "SELECT 1; SELECT 2\ngo\nSELECT 3;\n", "@<SELECT 1;@1@ SELECT 2\n;@> \nSELECT 3;\n"},
        // The statements before one refused by its syntax are one text, and
        // those after it are dropped with it.
        {"before one refused by its syntax",
         "INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); FOO; INSERT INTO t VALUES (3);\n",
         "@<INSERT INTO t VALUES (1);@1@ INSERT INTO t VALUES (2);@> -- Unconverted statement (line 1), needs manual "
         "work: sqlite3 refuses it by its syntax (near \"FOO\": syntax error): FOO; -- Dropped, as sqlite3 runs nothing "
         "more of the lines it read with the statement of line 1, which it refuses: INSERT INTO t VALUES (3);\n"},
        // A text of one statement (every line of a .dump) is not marked,
        // nor is one before a refused one.
        {"one statement a line", "BEGIN TRANSACTION;\nCREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT);\n"
         "INSERT INTO t VALUES(1,'a;b');\nCOMMIT;\n", ""},
        {"a comment after a statement ends its line's text", "SELECT 1; -- x; SELECT 9;\nSELECT 2;\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const reading::SqliteShellReading read = reading::StatementsTheSqliteShellReads(c.script);
        EXPECT_EQ(read.script, c.written.empty() ? std::string() : readingtest::MarkedServerTexts(c.written));
    }
}
