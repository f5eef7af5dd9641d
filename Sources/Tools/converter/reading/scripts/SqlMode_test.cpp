// The strings of a MySQL-family script read in the sql_mode its statements
// set, statement by statement.
#include "reading/scripts/SqlMode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

struct ModeCase {
    const char* label;
    const char* script;
    const char* readable;
};

const ModeCase kModes[] = {
    {"no mode set", "INSERT INTO t VALUES ('a\\nb');\n", "INSERT INTO t VALUES ('a\\nb');\n"},
    {"set, then a saved value",
     "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES' */;\n"
     "INSERT INTO t VALUES ('a\\nb', \"c\\\", 'd''e\\'), (`x\\y`);\n"
     "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
     "INSERT INTO t VALUES ('a\\nb');\n",
     "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES' */;\n"
     "INSERT INTO t VALUES ('a\\\\nb', 'c\\\\', 'd''e\\\\'), (`x\\y`);\n"
     "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
     "INSERT INTO t VALUES ('a\\nb');\n"},
    {"added, then removed",
     "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES');\nSELECT 'a\\';\n"
     "SET @@sql_mode := REPLACE(@@sql_mode, 'NO_BACKSLASH_ESCAPES', '');\nSELECT 'a\\'';\n",
     "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES');\nSELECT 'a\\\\';\n"
     "SET @@sql_mode := REPLACE(@@sql_mode, 'NO_BACKSLASH_ESCAPES', '');\nSELECT 'a\\'';\n"},
    {"reset by DEFAULT", "SET sql_mode='ANSI,NO_BACKSLASH_ESCAPES';\nSELECT 'x\\';\nSET sql_mode=DEFAULT;\nSELECT 'x\\'';\n",
     "SET sql_mode='ANSI,NO_BACKSLASH_ESCAPES';\nSELECT 'x\\\\';\nSET sql_mode=DEFAULT;\nSELECT 'x\\'';\n"},
    {"the server's mode is no session's",
     "SET GLOBAL sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'a\\nb';\nSET @@GLOBAL.sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
     "SELECT 'c\\nd';\nSET PERSIST sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'e\\nf';\n",
     "SET GLOBAL sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'a\\nb';\nSET @@GLOBAL.sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
     "SELECT 'c\\nd';\nSET PERSIST sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'e\\nf';\n"},
    {"a mode in a comment or a text sets nothing",
     "-- SET sql_mode='NO_BACKSLASH_ESCAPES';\nSELECT 'sql_mode=''NO_BACKSLASH_ESCAPES''', 'a\\nb';\n",
     "-- SET sql_mode='NO_BACKSLASH_ESCAPES';\nSELECT 'sql_mode=''NO_BACKSLASH_ESCAPES''', 'a\\nb';\n"},
    {"a double-quoted string by default", "INSERT INTO t VALUES (\"it's\", \"a\"\"b\\\"\", \"\", 'x\"y');\n",
     "INSERT INTO t VALUES ('it''s', 'a\"b\\\"', '', 'x\"y');\n"},
    {"names while ANSI_QUOTES or a mode that holds it is in force",
     "SET sql_mode = 'ANSI_QUOTES';\nSELECT \"a\\b\" FROM \"t\";\nSET sql_mode = DEFAULT;\nSELECT \"s\";\n"
     "SET sql_mode = 'MSSQL';\nSELECT \"n\";\nSET sql_mode = REPLACE(@@sql_mode, 'ANSI', '');\nSELECT \"n\";\n"
     "SET sql_mode = REPLACE(@@sql_mode, 'ANSI_QUOTES', '');\nSELECT \"s\";\n",
     "SET sql_mode = 'ANSI_QUOTES';\nSELECT \"a\\b\" FROM \"t\";\nSET sql_mode = DEFAULT;\nSELECT 's';\n"
     "SET sql_mode = 'MSSQL';\nSELECT \"n\";\nSET sql_mode = REPLACE(@@sql_mode, 'ANSI', '');\nSELECT \"n\";\n"
     "SET sql_mode = REPLACE(@@sql_mode, 'ANSI_QUOTES', '');\nSELECT 's';\n"},
    {"the value's own string is read in the mode before it", "SET sql_mode = \"ANSI_QUOTES\";\nSELECT \"n\";\n",
     "SET sql_mode = 'ANSI_QUOTES';\nSELECT \"n\";\n"},
    // The server reads a statement whole before it runs it, and the client
    // reads the next one in the mode the server then reports.
    {"the mode a statement sets holds from the next one", "SET sql_mode = 'ANSI_QUOTES', @a = \"s\";\nSELECT \"n\";\n",
     "SET sql_mode = 'ANSI_QUOTES', @a = 's';\nSELECT \"n\";\n"},
    {"\\' outside a string opens none", "SELECT 1 \\' ;\nSELECT \"x\";\n", "SELECT 1 \\' ;\nSELECT 'x';\n"},
    // The server runs the statement after a SET STATEMENT in the session's
    // mode; the client reads it in the one reported, which is the same
    // reading but where they cut its strings apart: the server refuses
    // that one, and it is marked for the grammar to flag whole.
    {"a SET STATEMENT's mode is none of the next statement's strings",
     "SET STATEMENT sql_mode='ANSI_QUOTES' FOR SELECT 1;\nSELECT \"s\";\nSELECT \"t\";\n",
     "SET STATEMENT sql_mode='ANSI_QUOTES' FOR SELECT 1;\nSELECT 's';\nSELECT 't';\n"},
    {"a statement read apart after a SET STATEMENT is flagged",
     "SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1;\nINSERT INTO t VALUES ('a\\');\n"
     "INSERT INTO t VALUES ('b');\nSELECT 'c\\n';\n",
     "SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1;\n$ INSERT INTO t VALUES ('a\\\\');\n"
     "INSERT INTO t VALUES ('b');\nSELECT 'c\\n';\n"},
    {"a statement the client's \\c clears changes no mode",
     "SET sql_mode = 'ANSI_QUOTES' \\c\nSELECT \"x\";\n", "SET sql_mode = 'ANSI_QUOTES' \\c\nSELECT 'x';\n"},
};

// A target of the family runs the script's SET sql_mode itself: a
// backslash stays as written, a double-quoted string is still single-quoted.
// The backslashes kept are listed for the scanner, and they are exactly the
// ones another target gets doubled.
TEST(StringsOfTheirSqlMode, ATargetOfTheFamilyKeepsTheBackslashesItReadsInTheSameMode)
{
    std::vector<std::size_t> kept;
    EXPECT_EQ(reading::StringsOfTheirSqlMode("SET sql_mode='NO_BACKSLASH_ESCAPES';\nSELECT \"a\\\", 'b\\';\n", true, &kept),
              "SET sql_mode='NO_BACKSLASH_ESCAPES';\nSELECT 'a\\', 'b\\';\n");
    EXPECT_EQ(kept, (std::vector<std::size_t>{46, 52}));
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.label);
        std::vector<std::size_t> literal;
        const std::string same = reading::StringsOfTheirSqlMode(c.script, true, &literal);
        std::string doubled = same;
        for (auto at = literal.rbegin(); at != literal.rend(); ++at) {
            ASSERT_LT(*at, same.size());
            EXPECT_EQ(same[*at], '\\');
            doubled.insert(*at, 1, '\\');
        }
        EXPECT_EQ(doubled, c.readable);
    }
}

TEST(StringsOfTheirSqlMode, BackslashesAreThemselvesWhileTheScriptSetsNoBackslashEscapes)
{
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::StringsOfTheirSqlMode(c.script), c.readable);
    }
}

} // namespace
