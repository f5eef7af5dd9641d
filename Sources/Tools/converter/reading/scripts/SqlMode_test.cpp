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
    // The client ends a statement at a delimiter inside a versioned comment
    // nothing closes: the comment is read to there, and what follows once,
    // as the next unit (a \\c clearing it, a statement).
    {"a delimiter in a versioned comment nothing closes, then a clearing",
     "\"\"/*M!;C\n\\c", "''/*M!;C\n\\c"},
    {"a delimiter in a versioned comment nothing closes, then a statement",
     "SELECT \"a\" /*!40101 x;\nSELECT \"b\";\n", "SELECT 'a' /*!40101 x;\nSELECT 'b';\n"},
    {"an open quote in a versioned comment holds the rest, no delimiter in it",
     "SELECT \"a\" /*!40101 'x;\nSELECT \"b\";\n", "SELECT 'a' /*!40101 'x;\nSELECT \"b\";\n"},    // A mode the reader cannot compute (tried on the mariadb client and
    // server 10.11: SET sql_mode = @v, a CONCAT of texts, a subquery, and
    // after a CALL of a program that sets one, the client reads the next
    // statement in it). What every mode reads alike is read as before;
    // from where two modes part to where a mode the reader knows is set,
    // the text is one statement flagged whole, none of it read as a string
    // of either mode.
    {"read alike in every mode after a value not known",
     "SET sql_mode = @v;\nINSERT INTO t VALUES ('a', 1);\nSET sql_mode = '';\nSELECT 'b\\n';\n",
     "SET sql_mode = @v;\nINSERT INTO t VALUES ('a', 1);\nSET sql_mode = '';\nSELECT 'b\\n';\n"},
    {"read apart after a value not known, up to a mode set",
     "SET sql_mode = @v;\nINSERT INTO t VALUES ('a');\nINSERT INTO t VALUES ('b\\');\nDELETE FROM k; -- ');\n"
     "SET sql_mode = '';\nSELECT 'c\\n';\n",
     "SET sql_mode = @v;\nINSERT INTO t VALUES ('a');\n$ /* the sql_mode these statements are read in cannot be "
     "known */ 'INSERT INTO t VALUES (''b\\\\'');\nDELETE FROM k; -- '');';\nSET sql_mode = '';\nSELECT 'c\\n';\n"},
    {"read apart after a CONCAT of texts, to the end",
     "SET sql_mode = CONCAT('NO_BACKSLASH', '_ESCAPES');\nSELECT 'a\\'; SELECT 'b';\n",
     "SET sql_mode = CONCAT('NO_BACKSLASH', '_ESCAPES');\n$ /* the sql_mode these statements are read in cannot be "
     "known */ 'SELECT ''a\\\\''; SELECT ''b'';';\n"},
    {"a double-quoted text in a mode not known",
     "SET @@session.sql_mode = (SELECT m FROM modes);\nSELECT \"x\";\nSET sql_mode = DEFAULT;\nSELECT \"y\";\n",
     "SET @@session.sql_mode = (SELECT m FROM modes);\n$ /* the sql_mode these statements are read in cannot be "
     "known */ 'SELECT \"x\";';\nSET sql_mode = DEFAULT;\nSELECT 'y';\n"},
    {"after a CALL, up to the statement every mode reads alike",
     "CALL p();\nINSERT INTO t VALUES ('a\\'); -- ');\nINSERT INTO t VALUES ('b\\n');\n",
     "CALL p();\n$ /* the sql_mode these statements are read in cannot be known */ 'INSERT INTO t VALUES "
     "(''a\\\\''); -- '');';\nINSERT INTO t VALUES ('b\\n');\n"},
    {"a CALL whose next statement reads alike", "CALL p();\nSELECT 1;\nSELECT 'a\\n';\n",
     "CALL p();\nSELECT 1;\nSELECT 'a\\n';\n"},
    {"a SET STATEMENT of a mode not known", "SET STATEMENT sql_mode = @v FOR SELECT 1;\nSELECT 'a\\', 'b';\n",
     "SET STATEMENT sql_mode = @v FOR SELECT 1;\n$ /* the sql_mode these statements are read in cannot be known */ "
     "'SELECT ''a\\\\'', ''b'';';\n"},
    {"after a prepared statement run", "EXECUTE s;\nSELECT 'a\\';\n",
     "EXECUTE s;\n$ /* the sql_mode these statements are read in cannot be known */ 'SELECT ''a\\\\'';';\n"},
    // Saved in a variable, a mode is known again (a mariadb-dump's trigger
    // and routine shape); a variable set otherwise is not.
    {"a mode saved and set again",
     "/*!50003 SET @saved_sql_mode       = @@sql_mode */ ;\n/*!50003 SET sql_mode = 'NO_BACKSLASH_ESCAPES' */ ;\n"
     "SELECT 'a\\';\n/*!50003 SET sql_mode = @saved_sql_mode */ ;\nSELECT 'b\\n';\n",
     "/*!50003 SET @saved_sql_mode       = @@sql_mode */ ;\n/*!50003 SET sql_mode = 'NO_BACKSLASH_ESCAPES' */ ;\n"
     "SELECT 'a\\\\';\n/*!50003 SET sql_mode = @saved_sql_mode */ ;\nSELECT 'b\\n';\n"},
    {"a saved variable set again otherwise",
     "SET @m = '';\nSELECT 'NO_BACKSLASH_ESCAPES' INTO @m;\nSET sql_mode = @m;\nSELECT 'a\\';\n",
     "SET @m = '';\nSELECT 'NO_BACKSLASH_ESCAPES' INTO @m;\nSET sql_mode = @m;\n$ /* the sql_mode these statements are "
     "read in cannot be known */ 'SELECT ''a\\\\'';';\n"},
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
