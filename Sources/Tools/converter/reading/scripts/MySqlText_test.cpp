// The parts of a MySQL-family script its client reads before its
// statements: here, the carriage returns of its line comments.
#include "reading/scripts/MySqlText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CommentCase {
    const char* label;
    const char* script;
    const char* read;
};

// The clients end "-- " and "#" at a line feed only (tried on the mariadb
// client 10.11: "-- note\rDROP TABLE keepme;" drops nothing).
const CommentCase kComments[] = {
    {"none", "SELECT 1; -- note\nSELECT 2;\n", "SELECT 1; -- note\nSELECT 2;\n"},
    {"in a line comment", "SELECT 1; -- note\rDROP TABLE k;\n", "SELECT 1; -- note DROP TABLE k;\n"},
    {"in a # comment", "SELECT 1; # a\rb\rDROP TABLE k;\n", "SELECT 1; # a b DROP TABLE k;\n"},
    {"at the comment's line end", "SELECT 1; -- note\r\nSELECT 2;\r\n", "SELECT 1; -- note\r\nSELECT 2;\r\n"},
    {"at the text's end", "SELECT 1; -- note\r", "SELECT 1; -- note\r"},
    {"a string's, a name's, a block comment's and a statement's",
     "SELECT '-- a\rb', `-- c\rd`, \"# e\rf\" /* -- g\rh */;\rSELECT 2;\n",
     "SELECT '-- a\rb', `-- c\rd`, \"# e\rf\" /* -- g\rh */;\rSELECT 2;\n"},
    {"after an escaped quote", "SELECT 'it\\'s -- x\ry';\n", "SELECT 'it\\'s -- x\ry';\n"},
    {"no comment without its blank", "SELECT 1--1\rDROP TABLE k;\n", "SELECT 1--1\rDROP TABLE k;\n"},
    // \' outside a quote is the client's, and opens no string.
    {"after the client's \\'", "SELECT 1 \\' -- x\ry;\n", "SELECT 1 \\' -- x y;\n"},
    // Under NO_BACKSLASH_ESCAPES 'a\' is closed, and what follows is read.
    {"in the sql_mode set before",
     "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'a\\'; -- x\ry;\n",
     "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'a\\'; -- x y;\n"},
};

TEST(MySqlText, ALoneCarriageReturnInALineCommentStaysTheCommentsText)
{
    for (const CommentCase& c : kComments) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::BlankCarriageReturnsInLineComments(c.script), c.read);
    }
}

} // namespace
