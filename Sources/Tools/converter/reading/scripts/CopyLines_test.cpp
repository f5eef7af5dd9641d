// The statements after a COPY ... FROM stdin's head on its line go where
// psql runs them, after the rows; every other line stays as it is.
#include "reading/scripts/CopyLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct MoveCase {
    const char* label;
    std::string script;
    std::string read;
};

TEST(CopyLines, StatementsAfterAHeadOnItsLineGoAfterTheRows)
{
    const MoveCase cases[] = {
        {"one statement", "COPY t (id) FROM stdin; INSERT INTO t VALUES ('f');\nd\n\\.\nSELECT 1;\n",
         "COPY t (id) FROM stdin; \nd\n\\.\nINSERT INTO t VALUES ('f'); SELECT 1;\n"},
        {"two, and a comment that stays", "COPY t FROM stdin;  DELETE FROM t; SELECT 2; -- after\nd\n\\.\n\nSELECT 1;\n",
         "COPY t FROM stdin;   -- after\nd\n\\.\nDELETE FROM t; SELECT 2;\nSELECT 1;\n"},
        {"rows in CSV, a carriage return", "COPY t FROM stdin CSV; SELECT 3;\r\n\"a\nb\"\r\n\\.\r\nSELECT 1;\r\n",
         "COPY t FROM stdin CSV; \r\n\"a\nb\"\r\n\\.\r\nSELECT 3; SELECT 1;\r\n"},
        {"the rows' end is the text's", "COPY t FROM stdin; SELECT 3;\nd\n\\.", "COPY t FROM stdin; \nd\n\\.\nSELECT 3;\n"},
        {"the rows' end is the last line", "COPY t FROM stdin; SELECT 3;\nd\n\\.\n", "COPY t FROM stdin; \nd\n\\.\nSELECT 3;\n"},
        {"two COPYs in turn", "COPY t FROM stdin; SELECT 1;\nd\n\\.\nCOPY u FROM stdin; SELECT 2;\ne\n\\.\nSELECT 3;\n",
         "COPY t FROM stdin; \nd\n\\.\nSELECT 1; COPY u FROM stdin; \ne\n\\.\nSELECT 2; SELECT 3;\n"},
        // Blanks and comments as psql reads them may stand between the
        // head's ";" and the statements and after them: a line comment ends
        // at a carriage return, and the text after one is SQL.
        {"a comment before the statement", "COPY t FROM stdin; /* c */ SELECT 1;\nd\n\\.\n",
         "COPY t FROM stdin; /* c */ \nd\n\\.\nSELECT 1;\n"},
        {"the head's ; on the next line", "COPY t (id) FROM stdin\n; INSERT INTO t VALUES ('x');\nd\n\\.\nSELECT 1;\n",
         "COPY t (id) FROM stdin\n; \nd\n\\.\nINSERT INTO t VALUES ('x'); SELECT 1;\n"},
        {"after a line comment a carriage return ends", "COPY t FROM stdin; -- c\rINSERT INTO t VALUES (1);\nd\n\\.\n",
         "COPY t FROM stdin; -- c\r\nd\n\\.\nINSERT INTO t VALUES (1);\n"},
        {"a head whose line comment a carriage return ends", "COPY t FROM stdin -- c\r; SELECT 1;\nd\n\\.\n",
         "COPY t FROM stdin -- c\r; \nd\n\\.\nSELECT 1;\n"},
        {"comments between and after the statements",
         "COPY t FROM stdin; SELECT 1; -- c\rSELECT 2; /* d */\nd\n\\.\nSELECT 3;\n",
         "COPY t FROM stdin;  /* d */\nd\n\\.\nSELECT 1; -- c\rSELECT 2; SELECT 3;\n"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string read = reading::StatementsAfterTheirCopyRows(c.script);
        EXPECT_EQ(read, c.read);
        // No line is added before the last one.
        if (c.script.back() == '\n' && c.script.find("\\.\n") + 3 != c.script.size())
            EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), std::count(c.script.begin(), c.script.end(), '\n'));
    }
}

// psql reads rows after a COPY's head the server refuses by its syntax (a
// ";" inside its brackets) up to a line "\." or the text's end, and then
// the rest of the head's line (tried on psql 15: the INSERT after ");"
// runs): the statements go after those rows too, a line "\." before them.
// Where the server may take the head, rows no "\." ends are its to read,
// and the line stays as it is.
TEST(CopyLines, StatementsAfterARefusedHeadGoAfterRowsTheTextsEndEnds)
{
    const MoveCase cases[] = {
        {"a head refused by a ; in its brackets",
         "COPY t FROM stdin (x;\n); INSERT INTO t VALUES ('a');\nINSERT INTO t VALUES ('b');\n",
         "COPY t FROM stdin (x;\n); \nINSERT INTO t VALUES ('b');\n\\.\nINSERT INTO t VALUES ('a');\n"},
        {"no rows after the head's line", "COPY t FROM stdin (x;\n); SELECT 1;\n", "COPY t FROM stdin (x;\n); SELECT 1;\n"},
        {"a ; in a string of the brackets", "COPY t FROM stdin (x ';'); SELECT 1;\nr\n",
         "COPY t FROM stdin (x ';'); SELECT 1;\nr\n"},
        {"a head the server may take", "COPY t FROM stdin; SELECT 1;\nr\n", "COPY t FROM stdin; SELECT 1;\nr\n"},
        {"rows whose last line has no line break", "COPY t FROM stdin (x;\n); SELECT 1;\nr",
         "COPY t FROM stdin (x;\n); SELECT 1;\nr"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::StatementsAfterTheirCopyRows(c.script), c.read);
    }
    const std::string mark = reading::CopyLineMark();
    EXPECT_EQ(reading::StatementsAfterTheirCopyRows("COPY t FROM stdin (x;\n); SELECT 1;\nr\n", true),
              "COPY t FROM stdin (x;\n); \nr\n\\.\n/*" + mark + "-3*/SELECT 1;/*" + mark + "+3*/\n")
        << "the line \\. counted with the lines moved down";
}

// Marked, the statements moved stand between two comments of the run's own
// spelling that give the lines they moved down (the line break added at the
// text's end counted), and the text read back without them is the text
// moved unmarked.
TEST(CopyLines, MarkedStatementsGiveTheLinesTheyMovedDown)
{
    const std::string mark = reading::CopyLineMark();
    ASSERT_EQ(mark.size(), 10u + 32u);
    const struct {
        const char* label;
        std::string script;
        std::string read;
    } cases[] = {
        {"two rows", "COPY t FROM stdin; SELECT 1;\nd\ne\n\\.\nSELECT 2;\n",
         "COPY t FROM stdin; \nd\ne\n\\.\n/*" + mark + "-4*/SELECT 1;/*" + mark + "+4*/ SELECT 2;\n"},
        {"the rows' end is the text's", "COPY t FROM stdin; SELECT 3;\nd\n\\.",
         "COPY t FROM stdin; \nd\n\\.\n/*" + mark + "-3*/SELECT 3;/*" + mark + "+3*/\n"},
        {"the head's ; on the next line", "COPY t FROM stdin\n; SELECT 1;\nd\n\\.\nSELECT 2;\n",
         "COPY t FROM stdin\n; \nd\n\\.\n/*" + mark + "-3*/SELECT 1;/*" + mark + "+3*/ SELECT 2;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string read = reading::StatementsAfterTheirCopyRows(c.script, true);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(reading::WithoutCopyLineMarks(read), reading::StatementsAfterTheirCopyRows(c.script));
    }
    // Text that only looks like a mark stays.
    for (const std::string& kept : {"/*" + mark + "*/", "/*" + mark + "-*/", "/*" + mark + "-3", "/*" + mark + "x3*/",
                                    std::string("/*copy_line_0-3*/")})
        EXPECT_EQ(reading::WithoutCopyLineMarks("a " + kept + " b"), "a " + kept + " b");
}

TEST(CopyLines, WhatIsNoWholeStatementOfTheLineStaysWhereItIs)
{
    const std::string kept[] = {
        // pg_dump's shape, and no COPY at all.
        "COPY public.t (a, b) FROM stdin;\n1\tx\n\\.\nSELECT 1;\n",
        "SELECT 1; INSERT INTO t VALUES (1);\nSELECT 2;\n",
        // A statement the line does not end: psql goes on with the lines
        // after the rows.
        "COPY t FROM stdin; INSERT INTO t\nd\n\\.\nVALUES (1);\n",
        // A meta-command, a second head.
        "COPY t FROM stdin; \\echo x\nd\n\\.\n",
        "COPY t FROM stdin; SELECT 1; \\echo x\nd\n\\.\n",
        "COPY t FROM stdin; COPY u FROM stdin;\nd\n\\.\ne\n\\.\n",
        // A comment inside a comment, which the grammar's reading of the
        // head's line does not nest, or one that does not close there.
        "COPY t FROM stdin; /* a /* b */ */ SELECT 1;\nd\n\\.\n",
        "COPY t FROM stdin; /* a\nd\n\\.\n*/ SELECT 1;\n",
        // A query on a table named stdin asks for no rows.
        "SELECT * FROM stdin; SELECT 1;\nSELECT 2;\n",
        // A head psql never sends: after \q, in a branch it skips, in one a
        // variable decides.
        "\\q\nCOPY t FROM stdin; SELECT 1;\nd\n\\.\n",
        "\\if false\nCOPY t FROM stdin; SELECT 1;\nd\n\\.\n\\endif\n",
        "\\if :x\nCOPY t FROM stdin; SELECT 1;\nd\n\\.\n\\endif\n",
        // Rows never closed.
        "COPY t FROM stdin; SELECT 1;\nd\n",
    };
    for (const std::string& script : kept)
        EXPECT_EQ(reading::StatementsAfterTheirCopyRows(script), script) << script;
}

// Tried on psql 15: `COPY t (id) FROM stdin;SELECT 1`, a row, "\.", then
// `COPY t (id) FROM stdin;` and a row: psql loads the first row, sends
// `SELECT 1\nCOPY t (id) FROM stdin` (refused) and reads the second row
// and its "\." as SQL, so that a DELETE after them is joined to the row
// and refused too. The text from the head to the end of the statement
// psql holds across the rows is held as one.
TEST(CopyLines, AStatementTheHeadsLineDoesNotEndIsHeldWithTheRowsToItsEnd)
{
    const struct {
        const char* what;
        std::string script;
        std::string read;
    } cases[] = {
        {"a second head joined to it", "COPY t FROM stdin;SELECT 1\n5\n\\.\nCOPY t FROM stdin;\n6\n\\.\nSELECT 2;\n",
         " $HeldAcrossCopyRows$COPY t FROM stdin;SELECT 1\n5\n\\.\nCOPY t FROM stdin$HeldAcrossCopyRows$;\n6\n\\.\n"
         "SELECT 2;\n"},
        {"one the script's end ends", "SELECT 0;\nCOPY t FROM stdin; INSERT INTO t\nd\n\\.\nVALUES (1)\n",
         "SELECT 0;\n $HeldAcrossCopyRows$COPY t FROM stdin; INSERT INTO t\nd\n\\.\nVALUES (1)\n$HeldAcrossCopyRows$"},
        {"a branch psql skips inside it", "COPY t FROM stdin;r1\nd\n\\.\n\\if false\nSELECT 1;\n\\endif\nSELECT 2;\n",
         " $HeldAcrossCopyRows$COPY t FROM stdin;r1\nd\n\\.\n\\if false\nSELECT 1;\n\\endif\nSELECT 2"
         "$HeldAcrossCopyRows$;\n"},
        {"whole statements on the head's line, a head in a branch psql skips",
         "COPY t FROM stdin; SELECT 1;\nd\n\\.\n\\if false\nCOPY t FROM stdin; SELECT 3\nd\n\\.\n\\endif\n",
         "COPY t FROM stdin; SELECT 1;\nd\n\\.\n\\if false\nCOPY t FROM stdin; SELECT 3\nd\n\\.\n\\endif\n"},
        // Rows never closed, flagged with their head as before.
        {"rows never closed", "COPY t FROM stdin; SELECT 2\nd\n",
         " $HeldAcrossCopyRows$COPY t FROM stdin; SELECT 2\nd\n$HeldAcrossCopyRows$"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::StatementsHeldAcrossTheirCopyRows(c.script), c.read) << c.what;
}

// Tried on psql 15: after a COPY ... FROM stdin whose head the server
// refuses (`COPY t FROM stdin nosuch;`), psql
// reads the lines to "\." as rows and runs none of them. Where the scanner
// would not take the head, it and its rows are held as one; a head the
// scanner takes, and one psql sends no rows after, stay.
TEST(CopyLines, AHeadTheScannerDoesNotTakeIsHeldWithItsRows)
{
    const struct {
        const char* what;
        std::string script;
        std::string read;
    } cases[] = {
        {"a word no option opens with", "COPY t FROM stdin nosuch;\nDELETE FROM keepme;\n\\.\nSELECT 1;\n",
         " $HeldCopyHead$COPY t FROM stdin nosuch;\nDELETE FROM keepme;\n\\.$HeldCopyHead$;\nSELECT 1;\n"},
        {"in capitals after a comment, a second such head",
         "copy t FROM /* c */ STDIN nosuch;\nDELETE FROM keepme;\n\\.\nCOPY t FROM stdin x;\n\\.",
         " $HeldCopyHead$copy t FROM /* c */ STDIN nosuch;\nDELETE FROM keepme;\n\\.$HeldCopyHead$;\n"
         " $HeldCopyHead$COPY t FROM stdin x;\n\\.$HeldCopyHead$;"},
        {"a comma after the stdin, which the reading of psql takes for no head",
         "COPY t FROM stdin, x;\nDELETE FROM keepme;\n\\.\nSELECT 1;\n",
         " $HeldCopyHead$COPY t FROM stdin, x;\nDELETE FROM keepme;\n\\.$HeldCopyHead$;\nSELECT 1;\n"},
        {"options of either syntax, a comment before them, the ;",
         "COPY t FROM stdin WITH (FORMAT csv);\n1\n\\.\nCOPY t FROM stdin /* c */ CSV HEADER;\n1\n\\.\n"
         "COPY t FROM stdin(FORMAT csv);\n1\n\\.\nCOPY t FROM stdin ;\n1\n\\.\nCOPY t (a) FROM stdin DELIMITER '|';\n1\n\\.\n",
         "COPY t FROM stdin WITH (FORMAT csv);\n1\n\\.\nCOPY t FROM stdin /* c */ CSV HEADER;\n1\n\\.\n"
         "COPY t FROM stdin(FORMAT csv);\n1\n\\.\nCOPY t FROM stdin ;\n1\n\\.\nCOPY t (a) FROM stdin DELIMITER '|';\n1\n\\.\n"},
        {"no rows: a file, a name in quotes, a word of a string",
         "COPY t FROM 'stdin' nosuch;\nSELECT 1;\nCOPY t FROM \"stdin\" x;\nCOPY (SELECT 'from stdin') TO stdout x;\n",
         "COPY t FROM 'stdin' nosuch;\nSELECT 1;\nCOPY t FROM \"stdin\" x;\nCOPY (SELECT 'from stdin') TO stdout x;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::CopyHeadsTheScannerDoesNotTake(c.script), c.read) << c.what;
}

} // namespace
