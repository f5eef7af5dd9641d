// What psql holds in its query buffer around a meta-command inside a
// statement: the marks the scanner is given for a statement \r clears, and
// the statements that go on around a command that only writes a line.
#include "reading/scripts/PsqlQueryBuffer.h"

#include "reading/scripts/CopyLines.h"
#include "texthelpers/ControlBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The script with "|" at each word break, ")" at each bracket close and
// "E" at each block end.
std::string Marked(const std::string& script)
{
    std::vector<std::size_t> breaks = {0};
    std::vector<std::size_t> closes;
    std::vector<std::size_t> ends;
    reading::ClearedStatementMarks(script, breaks, closes, ends);
    EXPECT_FALSE(breaks.empty());
    EXPECT_EQ(breaks.front(), 0U) << "a break given before is kept";
    std::string out;
    std::size_t b = 1, c = 0, e = 0;
    for (std::size_t i = 0; i <= script.size(); ++i) {
        for (; c < closes.size() && closes[c] == i; ++c)
            out += ')';
        for (; e < ends.size() && ends[e] == i; ++e)
            out += 'E';
        for (; b < breaks.size() && breaks[b] == i; ++b)
            out += '|';
        if (i < script.size())
            out += script[i];
    }
    return out;
}

} // namespace

// Tried on psql 15: after each \r the INSERT runs and nothing of the text
// before it.
TEST(PsqlQueryBuffer, AClearedStatementClosesWhatItLeavesOpenAtItsReset)
{
    struct Case {
        const char* what;
        std::string script;
        std::string marked;
    };
    const std::vector<Case> cases = {
        {"a bracket", "FOO (a \\r\nINSERT INTO t VALUES (1);\n", "FOO (a )\\r\nINSERT INTO t VALUES (1);\n"},
        {"two brackets and a ; inside them", "FOO ((a; b) \\reset\nSELECT 1;\n", "FOO ((a; b) )\\reset\nSELECT 1;\n"},
        // A routine's body psql holds: the grammar is given an END for each
        // block it leaves open, and reads its ";" inside the body.
        {"a routine's BEGIN ATOMIC and a CASE",
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT CASE WHEN true; \\r\nSELECT 2;\n",
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT CASE WHEN true; EE\\r\nSELECT 2;\n"},
        {"a routine's body with several ; and closed blocks",
         "create or replace procedure p() BEGIN ATOMIC\n  SELECT CASE WHEN a THEN 1 END; DELETE FROM k;\n"
         "  SELECT CASE b WHEN 1 THEN 2 END CASE; IF x THEN y; END IF;\n\\r\nSELECT 2;\n",
         "create or replace procedure p() BEGIN ATOMIC\n  SELECT CASE WHEN a THEN 1 END; DELETE FROM k;\n"
         "  SELECT CASE b WHEN 1 THEN 2 END CASE; IF x THEN y; END IF;\n"
         "E\\r\nSELECT 2;\n"},
        {"brackets close first, a block inside one is broken",
         "CREATE FUNCTION f() BEGIN ATOMIC SELECT (1; CASE WHEN (2 \\r\nSELECT 2;\n",
         "CREATE FUNCTION f() BEGIN ATOMIC SELECT (1; CA|SE WHEN (2 ))E\\r\nSELECT 2;\n"},
        // Elsewhere each BEGIN and CASE is broken and each bracket closed
        // (a ";" held there is taken into a dollar quote before).
        {"a BEGIN that is no routine's", "FOO BEGIN ATOMIC (SELECT 1; \\r\nSELECT 2;\n",
         "FOO BE|GIN ATOMIC (SELECT 1; )\\r\nSELECT 2;\n"},
        {"a ; before the routine's BEGIN, in its arguments",
         "CREATE FUNCTION f(a int; BEGIN ATOMIC SELECT 1; \\r\nSELECT 2;\n",
         "CREATE FUNCTION f(a int; BE|GIN ATOMIC SELECT 1; )\\r\nSELECT 2;\n"},
        {"a routine's body with no ; keeps the breaks",
         "CREATE FUNCTION f() BEGIN ATOMIC SELECT CASE WHEN true \\r\nSELECT 2;\n",
         "CREATE FUNCTION f() BE|GIN ATOMIC SELECT CA|SE WHEN true \\r\nSELECT 2;\n"},
        {"a ) the grammar reads inside a body",
         "CREATE FUNCTION f() BEGIN ATOMIC SELECT 1); \\r\nSELECT 2;\n",
         "CREATE FUNCTION f() BE|GIN ATOMIC SELECT 1); \\r\nSELECT 2;\n"},
        {"brackets in quotes and comments count for nothing",
         "FOO ('(' \"(\" /* ( */ $$($$ -- (\n\\r\nSELECT 3;\n", "FOO ('(' \"(\" /* ( */ $$($$ -- (\n)\\r\nSELECT 3;\n"},
        {"a closed bracket and words that only begin so",
         "FOO (a) beginning cases \\r\nSELECT 4;\n", "FOO (a) beginning cases \\r\nSELECT 4;\n"},
        {"a statement sent at its ; gets nothing", "SELECT (1);\nBEGIN;\n", "SELECT (1);\nBEGIN;\n"},
        {"a \\r in a string or a dollar quote is text",
         "SELECT ('a \\r\n');\nSELECT ($$ \\r\n$$);\n", "SELECT ('a \\r\n');\nSELECT ($$ \\r\n$$);\n"},
        {"a \\r in a branch psql skips gets nothing", "\\if false\nFOO (a \\r\n\\endif\n",
         "\\if false\nFOO (a \\r\n\\endif\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Marked(c.script), c.marked);
    }
}

// The marks cross to the scanner and the converted text reads them back as
// nothing.
TEST(PsqlQueryBuffer, TheMarksOfAClearedStatementReadBackAsNothing)
{
    const std::string script = "CREATE FUNCTION f() BEGIN ATOMIC SELECT (1; \\r\nSELECT 2;\n";
    std::vector<std::size_t> breaks;
    std::vector<std::size_t> closes;
    std::vector<std::size_t> ends;
    reading::ClearedStatementMarks(script, breaks, closes, ends);
    ASSERT_EQ(closes.size(), 1U);
    ASSERT_EQ(ends.size(), 1U);
    const std::string marked = morvane_scripts::MarkControlBytes(script, {}, breaks, closes, ends);
    EXPECT_NE(marked.find(std::string(morvane_scripts::kBracketCloseMarker) + " " +
                          std::string(morvane_scripts::kBlockEndMarker) + "\\r"),
              std::string::npos)
        << marked;
    EXPECT_EQ(morvane_scripts::RestoreSourceLetters(morvane_scripts::UnmarkControlBytes(marked)), script);
}

// Tried on psql 15 with a canary: psql sends each statement without its
// command (a line break it keeps where a blank stands before the command);
// it runs the back-quoted word of an \echo there.
TEST(PsqlQueryBuffer, ACommandThatOnlyWritesALineGoesBeforeItsStatement)
{
    struct Case {
        const char* what;
        std::string script;
        std::string read;
    };
    const std::vector<Case> cases = {
        {"\\echo and its \\\\", "INSERT INTO t \\echo x \\\\ VALUES (1);\n", "\\echo x \\\\ INSERT INTO t  VALUES (1);\n"},
        {"two commands, on two lines",
         "SELECT 0; INSERT INTO t\n  \\warn a \\\\ \\qecho b :c \\\\\tVALUES ('a' \\echo d\n'b');\n",
         "SELECT 0; \\warn a \\\\ \\qecho b :c \\\\ \\echo d\\\\ INSERT INTO t\n   \tVALUES ('a' \n'b');\n"},
        {"each statement its own",
         "INSERT INTO t VALUES (1 \\echo x \\\\ );\nINSERT INTO t \\echo y \\\\ VALUES (2);\n",
         "\\echo x \\\\ INSERT INTO t VALUES (1  );\n\\echo y \\\\ INSERT INTO t  VALUES (2);\n"},
        {"anything after the \\\\", "INSERT INTO t VALUES \\echo x \\\\('a');\n",
         "\\echo x \\\\ INSERT INTO t VALUES ('a');\n"},
        // Each of these psql sends otherwise than the text without the
        // command, or the command does more than write a line.
        {"no blank before: psql joins VAL and UES", "INSERT INTO t VAL\\echo x \\\\UES (1);\n",
         "INSERT INTO t VAL\\echo x \\\\UES (1);\n"},
        {"no blank before: psql joins two strings", "INSERT INTO t VALUES ('a'\\echo x \\\\'b');\n",
         "INSERT INTO t VALUES ('a'\\echo x \\\\'b');\n"},
        {"at a line's start psql drops the line break too",
         "INSERT INTO t -- c\n\\echo x \\\\ VALUES (1);\n", "INSERT INTO t -- c\n\\echo x \\\\ VALUES (1);\n"},
        {"a back-quoted word runs", "INSERT INTO t \\echo `touch C` \\\\ VALUES (1);\n",
         "INSERT INTO t \\echo `touch C` \\\\ VALUES (1);\n"},
        {"a command that changes the output", "INSERT INTO t \\o f \\\\ VALUES (1);\n",
         "INSERT INTO t \\o f \\\\ VALUES (1);\n"},
        {"one of them changes the output", "INSERT INTO t \\echo x \\\\ \\o f \\\\ VALUES (1);\n",
         "INSERT INTO t \\echo x \\\\ \\o f \\\\ VALUES (1);\n"},
        {"one ended by another command's backslash", "INSERT INTO t \\echo x \\echo y \\\\ VALUES (1);\n",
         "INSERT INTO t \\echo x \\echo y \\\\ VALUES (1);\n"},
        {"a quoted word", "INSERT INTO t \\echo 'a \\\\ b' \\\\ VALUES (1);\n",
         "INSERT INTO t \\echo 'a \\\\ b' \\\\ VALUES (1);\n"},
        {"a quote the line leaves open", "INSERT INTO t \\echo it's\nVALUES (1);\n",
         "INSERT INTO t \\echo it's\nVALUES (1);\n"},
        {"a statement sent by \\g", "INSERT INTO t \\echo x \\\\ VALUES (1) \\g\n",
         "INSERT INTO t \\echo x \\\\ VALUES (1) \\g\n"},
        {"a statement \\r clears", "INSERT INTO t \\echo x \\\\ VALUES (1) \\r\n",
         "INSERT INTO t \\echo x \\\\ VALUES (1) \\r\n"},
        {"a COPY's head", "COPY t \\echo x \\\\ FROM stdin;\n1\n\\.\n", "COPY t \\echo x \\\\ FROM stdin;\n1\n\\.\n"},
        {"a branch psql skips", "\\if false\nINSERT INTO t \\echo x \\\\ VALUES (1);\n\\endif\n",
         "\\if false\nINSERT INTO t \\echo x \\\\ VALUES (1);\n\\endif\n"},
        {"a command between statements stays", "\\echo x \\\\ INSERT INTO t VALUES (1);\n",
         "\\echo x \\\\ INSERT INTO t VALUES (1);\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reading::LineWritersOutOfTheirStatements(c.script), c.read);
    }
}

// psql -f reads a line in pieces of 1023 bytes and keeps each up to its
// first NUL byte: the rest of that piece is lost, and the next line joins
// where the line's break was in it (tried on psql 15: "CREATE TABLE t
// <NUL>(id int);" then "DELETE FROM keepme;" sends "CREATE TABLE t DELETE
// FROM keepme;"; a NUL among the first 1023 bytes of a longer line keeps
// the line from byte 1023 on, with its break).
TEST(PsqlQueryBuffer, TheTextAfterANulByteIsLostAsPsqlLosesIt)
{
    using namespace std::string_literals;
    const std::string head = "SELECT length('A";
    const std::string x40(40, 'x'), x1100(1100, 'x'), y2000(2000, 'y'), y20(20, 'y');
    const std::size_t firstLost = 1023 - (head.size() + 40 + 1);
    const struct {
        const char* label;
        std::string script;
        std::string read;
    } cases[] = {
        {"none", "SELECT 1;\nSELECT 2;\n", "SELECT 1;\nSELECT 2;\n"},
        {"in a statement", "CREATE TABLE t \0(id int);\nDELETE FROM keepme;\nSELECT 1;\n"s,
         "CREATE TABLE t DELETE FROM keepme;\nSELECT 1;\n"},
        {"in a string", "SELECT 'c\0'); DROP TABLE k; --\n'), ('d');\n"s,
         "SELECT 'c'), ('d');\n"},
        {"in a comment", "-- note \0\nDELETE FROM k;\nSELECT 1;\n"s, "-- note DELETE FROM k;\nSELECT 1;\n"},
        {"at a line's start", "\0DELETE FROM k;\nSELECT 1;\n"s, "SELECT 1;\n"},
        {"in a COPY's row", "COPY t FROM stdin;\nb\0x\nc\n\0\\.\nd\n\\.\n"s,
         "COPY t FROM stdin;\nbc\nd\n\\.\n\n"},
        {"at the text's end", "SELECT 1;\0x"s, "SELECT 1;"},
        {"in a long line's first piece", head + x40 + std::string(1, '\0') + y2000 + "') AS v;\nSELECT 2;\n",
         head + x40 + std::string(2000 - firstLost, 'y') + "') AS v;\nSELECT 2;\n"},
        {"in a long line's second piece", head + x1100 + std::string(1, '\0') + y20 + "') AS v;\nSELECT 2;\n",
         head + x1100 + "SELECT 2;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::PsqlFileLines(c.script), c.read);
    }
}

// psql reads a COPY's rows from stdin otherwise than its lines (copy.c):
// each read takes what its buffer of 8192 bytes has room for and keeps it
// up to its first NUL byte, a line is done where the buffer ends with a
// line break, and only a line "\." read whole at a line's start ends the
// rows. Each case tried on psql 15 with -f, the server's rows and the line
// psql names the statement after them by ("psql:f.sql:N") compared: a NUL
// that joins a row to the line "\." after it hides that line, the server
// ends the rows there and psql reads on to the next "\." (the DELETE
// between never runs); the read keeps a long row to its buffer's room, not
// to 1023 bytes; a read that keeps nothing after a done row loses that line
// and counts it. The lines psql reads after the server's end and the lost
// lines are blank lines after the rows, so that what follows them stands
// on the line psql counts it on.
TEST(PsqlQueryBuffer, ANulByteInCopyRowsIsReadAsPsqlReadsRows)
{
    using namespace std::string_literals;
    const std::string a8500(8500, 'a'), a8188(8188, 'a'), b500(500, 'b'), x2000(2000, 'x');
    const struct {
        const char* label;
        std::string script;
        std::string read;
    } cases[] = {
        {"a row joined to the closing line", "COPY t FROM stdin;\nr1\0zz\n\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n"s,
         "COPY t FROM stdin;\nr1\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n"},
        {"the first row lost into the closing line",
         "COPY t FROM stdin;\n\0r1\n\\.\nDELETE FROM keepme;\n\\.\nINSERT INTO t VALUES ('c');\n"s,
         "COPY t FROM stdin;\n\\.\n\n\nINSERT INTO t VALUES ('c');\n"},
        {"the same rows of a \\copy", "\\copy t from stdin\n\0r1\n\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n"s,
         "\\copy t from stdin\n\\.\n\n\nSELECT 1;\n"},
        {"a row lost after a done row", "COPY t FROM stdin;\nr0\n\0r1\nr2\n\\.\nSELECT 1;\n"s,
         "COPY t FROM stdin;\nr0\nr2\n\\.\n\nSELECT 1;\n"},
        {"a long row lost to its read's end", "COPY t FROM stdin;\nr0\nab\0"s + x2000 + "\n\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n",
         "COPY t FROM stdin;\nr0\nab\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n"},
        {"a row longer than the buffer", "COPY t FROM stdin;\nr0\n"s + a8500 + std::string(1, '\0') + b500 + "\n\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n",
         "COPY t FROM stdin;\nr0\n"s + a8500 + "\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n"},
        {"a NUL right after the buffer was sent", "COPY t FROM stdin;\nr0\n"s + a8188 + std::string(1, '\0') + "zz\n\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n",
         "COPY t FROM stdin;\nr0\n"s + a8188 + "\\.\nDELETE FROM keepme;\n\\.\nSELECT 1;\n"},
        {"in the closing line", "COPY t FROM stdin;\nr0\n\\.\0\nr2\n\\.\nSELECT 1;\n"s,
         "COPY t FROM stdin;\nr0\n\\.r2\n\\.\nSELECT 1;\n"},
        {"after the closing line", "COPY t FROM stdin;\nr0\n\\.\n\0\nSELECT 1;\n"s,
         "COPY t FROM stdin;\nr0\n\\.\nSELECT 1;\n"},
        {"rows with no NUL before one after them", "COPY t FROM stdin;\n\\N\n\\.\nSELECT 'x\0y';\nSELECT 1;\n"s,
         "COPY t FROM stdin;\n\\N\n\\.\nSELECT 'xSELECT 1;\n"},
        {"a second COPY of the head's line", "COPY t FROM stdin; COPY u FROM stdin;\n\0r1\n\\.\nx\n\\.\nu1\n\\.\nSELECT 1;\n"s,
         "COPY t FROM stdin; COPY u FROM stdin;\n\\.\nu1\n\\.\n\n\nSELECT 1;\n"},
        {"binary rows, read to the text's end", "COPY t FROM stdin WITH (FORMAT binary);\n\0r1\n\\.\nSELECT 1;\n"s,
         "COPY t FROM stdin WITH (FORMAT binary);\n\\.\nSELECT 1;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string read = reading::PsqlFileLines(c.script);
        EXPECT_TRUE(read == c.read) << "read " << read.size() << " bytes, ending \""
                                    << read.substr(read.size() - std::min<std::size_t>(read.size(), 60)) << '"';
    }
}

// psql runs a \copy from stdin inside the statement it reads and then
// reads on with the statement after the rows (tried on psql 15): the
// statement's text before the command goes after the rows, marked with the
// lines it moved; a statement ended before the command, around rows no
// "\." ends, holding another command or cleared is left as it stands.
TEST(PsqlQueryBuffer, AStatementHeldAcrossACopyCommandGoesOnAfterItsRows)
{
    const std::string mark = reading::CopyLineMark();
    const auto marked = [&](const std::string& moved, int down) {
        return "/*" + mark + "-" + std::to_string(down) + "*/" + moved + "/*" + mark + "+" + std::to_string(down) + "*/";
    };
    // A head of `head` lines before a command and `rows` lines of it and its rows.
    const auto down = [&](int head) { return "/*" + mark + "+" + std::to_string(head) + "*/"; };
    const auto up = [&](int lines) { return "/*" + mark + "-" + std::to_string(lines) + "*/"; };
    const auto moved = [&](const std::string& text, int head, int rows) {
        return "/*" + mark + "-" + std::to_string(head + rows) + "*/" + text + "/*" + mark + "+" + std::to_string(rows) +
               "*/";
    };
    const struct {
        const char* label;
        std::string script;
        std::string read;
    } cases[] = {
        {"a statement's head on the command's line",
         "INSERT INTO t VALUES ('a')\\copy t from stdin\nr\n\\.\n, ('b');\nSELECT 1;\n",
         "\\copy t from stdin\nr\n\\.\n" + marked("INSERT INTO t VALUES ('a')", 3) + " , ('b');\nSELECT 1;\n"},
        {"after a blank and before more rows", "SELECT 1;\n  INSERT INTO t VALUES ('a') \\copy t from stdin\nr\ns\n\\.\n;\n",
         "SELECT 1;\n  \\copy t from stdin\nr\ns\n\\.\n" + marked("INSERT INTO t VALUES ('a') ", 4) + " ;\n"},
        {"a word on each side", "SELECT 1 AS a\\copy t from stdin\n\\.\n  b;\n",
         "\\copy t from stdin\n\\.\n" + marked("SELECT 1 AS a", 2) + "  b;\n"},
        {"a word after the rows' line", "SELECT 1 AS a\\copy t from stdin\n\\.\nb;\n",
         "\\copy t from stdin\n\\.\n" + marked("SELECT 1 AS a", 2) + " b;\n"},
        {"a statement ended before the command", "INSERT INTO t VALUES ('a');\\copy t from stdin\nr\n\\.\nSELECT 1;\n",
         "INSERT INTO t VALUES ('a');\\copy t from stdin\nr\n\\.\nSELECT 1;\n"},
        // A head over lines goes with its line breaks, which psql sends
        // with it (inside a string, a comment, an E'' string's backslash at
        // a line's end too): the command and its rows are marked down to
        // their lines, the head back up to its own.
        {"a statement begun on the lines before", "INSERT INTO t\nVALUES (1)\n\\copy t from stdin\nr\n\\.\n, (2);\n",
         down(2) + "\\copy t from stdin\nr\n\\.\n" + moved("INSERT INTO t\nVALUES (1)\n", 2, 3) + ", (2);\n"},
        {"a quote on the lines before", "INSERT INTO t\nVALUES ('a')\n\\copy t from stdin\nr\n\\.\n;\n",
         down(2) + "\\copy t from stdin\nr\n\\.\n" + moved("INSERT INTO t\nVALUES ('a')\n", 2, 3) + ";\n"},
        {"a string over the lines before", "INSERT INTO t VALUES ('a\nb')\n\\copy t from stdin\nr\n\\.\n;\n",
         down(2) + "\\copy t from stdin\nr\n\\.\n" + moved("INSERT INTO t VALUES ('a\nb')\n", 2, 3) + ";\n"},
        {"a comment on the lines before", "INSERT INTO t -- c '\nVALUES (1)\n\\copy t from stdin\nr\n\\.\n;\n",
         down(2) + "\\copy t from stdin\nr\n\\.\n" + moved("INSERT INTO t -- c '\nVALUES (1)\n", 2, 3) + ";\n"},
        {"a block comment over the lines before, the command after a blank",
         "SELECT 1;\nINSERT INTO t /* c\n */ VALUES (1) \\copy t from stdin\nr\n\\.\n, (2);\n",
         "SELECT 1;\n" + down(1) + "\\copy t from stdin\nr\n\\.\n" + moved("INSERT INTO t /* c\n */ VALUES (1) ", 1, 3) +
             " , (2);\n"},
        {"an escape string's backslash at a line's end", "INSERT INTO t VALUES (E'a\\\nb')\n\\copy t from stdin\n\\.\n;\n",
         down(2) + "\\copy t from stdin\n\\.\n" + moved("INSERT INTO t VALUES (E'a\\\nb')\n", 2, 2) + ";\n"},
        // psql holds a ";" inside a bracket, runs the \copy and sends the
        // text at the text's end (or at a ";" outside brackets after the
        // rows), refused: the command and its rows are no part of it.
        {"a bracket held open to the text's end", "CREATE TABLE t (id text);\nFOO (x;\n\\copy t FROM stdin\na\n\\.\nSELECT 1;\n",
         "CREATE TABLE t (id text);\n" + down(1) + "\\copy t FROM stdin\na\n\\.\n" + moved("FOO (x;\n", 1, 3) +
             "SELECT 1;\n"},
        {"a bracket held open to a \";\" after the rows", "SELECT (1;\n\\copy t FROM stdin\na\n\\.\n);\nSELECT 2;\n",
         down(1) + "\\copy t FROM stdin\na\n\\.\n" + moved("SELECT (1;\n", 1, 3) + ");\nSELECT 2;\n"},
        // Sent at the text's end, or at a \q, with nothing or a line after the rows.
        {"a statement sent at the text's end", "INSERT INTO t VALUES ('a')\\copy t from stdin\nr\n\\.\n",
         "\\copy t from stdin\nr\n\\.\n" + marked("INSERT INTO t VALUES ('a')", 3)},
        {"a statement sent at a \\q", "INSERT INTO t VALUES ('a')\\copy t from stdin\nr\n\\.\n, ('b') \\q\n",
         "\\copy t from stdin\nr\n\\.\n" + marked("INSERT INTO t VALUES ('a')", 3) + " , ('b') \\q\n"},
        {"a statement sent at a \\q after two commands",
         "INSERT INTO t VALUES ('a')\\copy t from stdin\n\\.\n\\copy u from stdin\n\\.\n, ('b') \\q\n",
         "\\copy t from stdin\n\\.\n\\copy u from stdin\n\\.\n" + up(4) + "INSERT INTO t VALUES ('a')" + down(2) +
             down(2) + " , ('b') \\q\n"},
        // psql ends rows at the text's end too, and sends the statement
        // after them: a line "\." ends them for the scanner, counted.
        {"rows the text's end ends", "INSERT INTO t VALUES ('a')\\copy t from stdin\nr\n;\n",
         "\\copy t from stdin\nr\n;\n\\.\n" + up(4) + "INSERT INTO t VALUES ('a')" + down(3)},
        {"rows whose last line has no line break", "INSERT INTO t VALUES ('a')\\copy t from stdin\nr",
         "INSERT INTO t VALUES ('a')\\copy t from stdin\nr"},
        // Each \copy psql meets in the statement runs where it stands, in
        // its order: the commands and their rows go first, each marked down
        // past the held text before it, the held pieces after them, each
        // marked down past the rows between. Another command stays in the
        // held text (read, and flagged or dropped, by the readings after).
        {"a statement held across two commands",
         "INSERT INTO t\n\\copy t from stdin\na\n\\.\nVALUES (1)\n\\copy u from stdin\nb\nc\n\\.\n;\n",
         down(1) + "\\copy t from stdin\na\n\\.\n" + down(1) + "\\copy u from stdin\nb\nc\n\\.\n" + up(9) +
             "INSERT INTO t\n" + down(3) + "VALUES (1)\n" + down(4) + ";\n"},
        {"two commands on the heads' lines, the second right after the first's rows",
         "INSERT INTO t VALUES ('a')\\copy t from stdin\n\\.\n\\copy u from stdin\nb\n\\.\n, ('c');\n",
         "\\copy t from stdin\n\\.\n\\copy u from stdin\nb\n\\.\n" + up(5) + "INSERT INTO t VALUES ('a')" +
             down(2) + down(3) + " , ('c');\n"},
        {"an \\echo in the statement", "INSERT INTO t \\echo x\nVALUES ('a')\\copy t from stdin\nr\n\\.\n;\n",
         "\\echo x\n\\copy t from stdin\nr\n\\.\n" + up(4) + "INSERT INTO t " + down(1) + " VALUES ('a')" + down(3) +
             " ;\n"},
        {"another command in the statement", "INSERT INTO t \\i f\nVALUES ('a')\\copy t from stdin\nr\n\\.\n;\n",
         down(1) + "\\copy t from stdin\nr\n\\.\n" + moved("INSERT INTO t \\i f\nVALUES ('a')", 1, 3) + " ;\n"},
        // psql runs a \\!, a \\set, a \\c or a \\copy of a file where it meets
        // it, holding the text, and sends the text once the statement ends
        // (tried on psql 15, -e and the server's log): each goes first, by
        // its own line, as a \\copy from stdin does.
        {"a shell command after the rows", "INSERT INTO t VALUES ('a')\\copy t from stdin\nr\n\\.\n\\! true\n;\n",
         "\\copy t from stdin\nr\n\\.\n\\! true\n" + up(4) + "INSERT INTO t VALUES ('a')" + down(3) + down(1) +
             " ;\n"},
        {"a shell command on a line of its own, no \\copy",
         "INSERT INTO t VALUES ('a')\n\\! touch c\n, ('b');\nSELECT 1;\n",
         down(1) + "\\! touch c\n" + moved("INSERT INTO t VALUES ('a')\n", 1, 1) + ", ('b');\nSELECT 1;\n"},
        {"commands on the statement's lines",
         "INSERT INTO t VALUES ('c') \\! touch c\n, ('d') \\set v 'x'\n, (:'v')\n\\c other\n;\n",
         "\\! touch c\n\\set v 'x'\n" + down(1) + "\\c other\n" + up(4) + "INSERT INTO t VALUES ('c') " + down(1) +
             " , ('d') " + down(1) + " , (:'v')\n" + down(1) + ";\n"},
        {"a \\copy of a file, the statement sent at the text's end",
         "INSERT INTO t VALUES (1)\\copy t from stdi2);\n", "\\copy t from stdi2);\n" + marked("INSERT INTO t VALUES (1)", 1)},
        {"a \\copy of a file, then rows the text's end ends",
         "INSERT INTO t VALUES (1)\\copy t from f\n\\copy t from stdin\nDELETE FROM keepme;\n f\n",
         "\\copy t from f\n\\copy t from stdin\nDELETE FROM keepme;\n f\n\\.\n" + up(5) + "INSERT INTO t VALUES (1)" +
             down(1) + down(3)},
        // So does it run a command that only writes or sets the output
        // (tried on psql 15: \\o, \\pset, \\timing, \\warn, \\qecho, \\t,
        // \\x, \\unset, \\setenv, \\getenv between a statement's lines,
        // the statement sent whole): each goes first by its own line. \\i
        // reads another file's lines into the text: it stays.
        {"output commands on lines of their own",
         "INSERT INTO t VALUES ('a')\n\\pset null x\n\\o f\n\\timing on\n\\warn w\n, ('b');\n",
         down(1) + "\\pset null x\n\\o f\n\\timing on\n\\warn w\n" + up(5) + "INSERT INTO t VALUES ('a')\n" + down(1) +
             down(1) + down(1) + down(1) + ", ('b');\n"},
        {"an output command after a \\copy whose words end at a \\\\",
         "INSERT INTO t VALUES ('a')\\copy t from stdin\n\\.\n, ('b') \\pset null x \\\\ , ('c');\n",
         "\\copy t from stdin\n\\.\n\\pset null x \\\\" + up(2) + "INSERT INTO t VALUES ('a')" + down(2) + " , ('b')  , ('c');\n"},
        {"a command the scanner reads to its line's end whose words end at a \\\\",
         "INSERT INTO t VALUES ('a')\n\\o f \\\\ , ('b');\n", "INSERT INTO t VALUES ('a')\n\\o f \\\\ , ('b');\n"},
        {"a command that reads another file", "INSERT INTO t VALUES ('a')\n\\i f\n, ('b');\n",
         "INSERT INTO t VALUES ('a')\n\\i f\n, ('b');\n"},
        {"an output command in a branch psql may skip", "INSERT INTO t VALUES ('a')\n\\if :x\n\\o f\n\\endif\n;\n",
         "INSERT INTO t VALUES ('a')\n\\if :x\n\\o f\n\\endif\n;\n"},
        // A command in a branch the script decides psql skips never runs
        // and changes nothing; one in the branch psql runs goes first.
        {"commands in a branch psql skips, another in the one it runs",
         "INSERT INTO t VALUES ('a')\n\\if false\n\\! touch c\n\\o f\n\\else\n\\pset null x\n\\endif\n, ('b');\n",
         down(5) + "\\pset null x\n" + up(6) + "INSERT INTO t VALUES ('a')\n\\if false\n\\! touch c\n\\o f\n\\else\n" +
             down(1) + "\\endif\n, ('b');\n"},
        // After its "\\\\" psql reads the rest of the line into the held
        // text: a command the scanner reads before a statement on its line
        // goes first with its "\\\\", the rest of the line after the held
        // text; any other stays where it stands, flagged with it.
        {"a \\set whose \\\\ goes on with the statement",
         "INSERT INTO t VALUES ('z') \\set v 1 \\\\ , ('y');\n", "\\set v 1 \\\\INSERT INTO t VALUES ('z')  , ('y');\n"},
        // psql takes away the line break before a command that begins its
        // line, so that the rest of the line joins a "--" comment before
        // it, and joins two words around a command with no blank before
        // it: such a command stays.
        {"a \\pset at its line's start whose \\\\ goes on with the statement",
         "INSERT INTO t -- c\n\\pset null x \\\\ VALUES ('y');\nSELECT 1;\n",
         "INSERT INTO t -- c\n\\pset null x \\\\ VALUES ('y');\nSELECT 1;\n"},
        {"a \\pset after blanks at its line's start", "INSERT INTO t\n  \\pset null x \\\\ VALUES ('y');\n",
         "INSERT INTO t\n  \\pset null x \\\\ VALUES ('y');\n"},
        {"a \\set with no blank before it", "INSERT INTO t\\set v 1 \\\\VALUES ('y');\n",
         "INSERT INTO t\\set v 1 \\\\VALUES ('y');\n"},
        {"a \\pset after a statement's text on its line",
         "INSERT INTO t\nVALUES ('z') \\pset null x \\\\ , ('y');\nSELECT 1;\n",
         down(1) + "\\pset null x \\\\" + up(1) + "INSERT INTO t\nVALUES ('z')  , ('y');\nSELECT 1;\n"},
        {"a \\c whose \\\\ goes on with the statement", "INSERT INTO t VALUES ('z') \\c db \\\\ , ('y');\n",
         "INSERT INTO t VALUES ('z') \\c db \\\\ , ('y');\n"},
        {"a \\set with a back-quoted word whose \\\\ goes on with the statement",
         "INSERT INTO t VALUES ('z') \\set v `c` \\\\ , ('y');\n", "INSERT INTO t VALUES ('z') \\set v `c` \\\\ , ('y');\n"},
        {"a command after another whose \\\\ goes on with the statement",
         "INSERT INTO t VALUES ('z') \\set v 1 \\\\ , ('y')\n\\! touch c\n;\n",
         "INSERT INTO t VALUES ('z') \\set v 1 \\\\ , ('y')\n\\! touch c\n;\n"},
        {"a shell command in a branch psql may skip",
         "INSERT INTO t VALUES ('a')\n\\if :x\n\\! touch c\n\\endif\n;\n",
         "INSERT INTO t VALUES ('a')\n\\if :x\n\\! touch c\n\\endif\n;\n"},
        {"a command between statements stays", "SELECT 1;\n\\! touch c\nSELECT 2;\n", "SELECT 1;\n\\! touch c\nSELECT 2;\n"},
        {"a \\copy that is not certain beside one that is",
         "INSERT INTO t\n\\copy t from stdin\n\\.\nVALUES (1)\\copy t from stdin\nr\n;",
         "INSERT INTO t\n\\copy t from stdin\n\\.\nVALUES (1)\\copy t from stdin\nr\n;"},
        {"a statement psql clears", "INSERT INTO t\n\\copy t from stdin\n\\.\n\\r\nSELECT 1;\n",
         "INSERT INTO t\n\\copy t from stdin\n\\.\n\\r\nSELECT 1;\n"},
        {"a \\copy that reads no rows", "INSERT INTO t VALUES ('a')\\copy t to stdout\n;\n",
         "\\copy t to stdout\n" + marked("INSERT INTO t VALUES ('a')", 1) + " ;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::StatementsHeldAcrossACopyCommand(c.script), c.read);
    }
}

TEST(PsqlQueryBuffer, ANamePsqlNeverClosesIsFoundWhereItOpens)
{
    const struct {
        const char* label;
        std::string script;
        std::size_t open;
    } cases[] = {
        {"a name to the text's end", "SELECT 1;\nINSERT INTO \"t VALUES (2);\nSELECT 3;\n", 22},
        {"a doubled quote inside it", "SELECT \"a\"\"b;\n", 7},
        {"a Unicode name", "SELECT U&\"a;\n", 9},
        {"names closed, one over lines", "SELECT \"a\nb\", \"c\"\"\";\n", std::string::npos},
        {"a quote in a string, a comment, a dollar quote", "SELECT '\"', $$\"$$; -- \"\n/* \" */\n", std::string::npos},
        {"a string never closed holding a quote", "SELECT 'a \"b;\n", std::string::npos},
        {"a quote in a command's words", "\\echo \"x\nSELECT 1;\n", std::string::npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::PsqlUnclosedName(c.script), c.open);
    }
}

TEST(PsqlQueryBuffer, ACommentPsqlNeverClosesIsClosedAtTheTextsEnd)
{
    const struct {
        const char* label;
        std::string script;
        std::string read;
    } cases[] = {
        {"a comment to the text's end", "SELECT 1;\nSELECT (/*b);\nDELETE FROM k;\n", "SELECT 1;\nSELECT (/*b);\nDELETE FROM k; */\n"},
        {"nested, each level closed", "SELECT 1 /* a /* b */ c /\n\n", "SELECT 1 /* a /* b */ c / */\n\n"},
        {"two levels open", "/* a /* b", "/* a /* b */ */"},
        {"closed, nested", "SELECT 1 /* a /* b */ c */;\n", "SELECT 1 /* a /* b */ c */;\n"},
        {"in a string, a name, a line comment, a dollar quote",
         "SELECT '/*', \"/*\", $$/*$$; -- /*\n", "SELECT '/*', \"/*\", $$/*$$; -- /*\n"},
        {"after a string never closed", "SELECT 'a /* b;\n", "SELECT 'a /* b;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::PsqlClosedBlockComment(c.script), c.read);
    }
}
