// The parts of a MySQL-family script its client reads before its
// statements: here, the carriage returns of its line comments.
#include "reading/scripts/MySqlText.h"

#include "texthelpers/ScriptStatements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// What the client sends ("S ...") and runs itself ("C ..."), reading each
// statement in the sql_mode the server reported after the one before it.
std::vector<std::string> ClientReads(const std::string& script)
{
    std::vector<std::string> read;
    VQDB::MySqlClientReader reader(script);
    reading::SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        std::string text = script.substr(unit.start, unit.end - unit.start);
        text.erase(0, text.find_first_not_of(" \n"));
        text.erase(text.find_last_not_of(" \n") + 1);
        if (unit.kind == VQDB::MySqlUnitKind::Command)
            read.push_back("C " + text);
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            continue;
        read.push_back("S " + text);
        mode = reading::QuotingAfterStatement(script, unit.start, unit.end, mode);
        reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
    }
    return read;
}

struct ReportedCase {
    const char* label;
    const char* script;
    std::vector<std::string> read;
};

// Each as the mariadb client 10.11 splits it against a server 10.11 (its
// -v echo of what it sends, its errors for what it runs): a SET STATEMENT
// reports the mode its statement ran in, and the client reads the next
// statement by it; after that one the session's mode is reported again,
// unless the server refused it for reading its strings otherwise than the
// client did, which reports nothing.
const ReportedCase kReported[] = {
    {"the next statement in the mode of the SET STATEMENT",
     "SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1;\nSELECT 'a\\'; SELECT 'b';\n",
     {"S SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1", "S SELECT 'a\\'", "S SELECT 'b'"}},
    {"the session's mode after the next statement ran",
     "SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1;\nSELECT 2;\nSELECT 'a\\''; \\! echo x\n-- '\n",
     {"S SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1", "S SELECT 2", "S SELECT 'a\\''",
      "C \\! echo x"}},
    {"the mode kept while the server refuses what the client read otherwise",
     "SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1;\nSELECT 'a\\'; SELECT 'b\\';\n"
     "SELECT 'c'; SELECT 'd\\'';\n",
     {"S SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1", "S SELECT 'a\\'", "S SELECT 'b\\'",
      "S SELECT 'c'", "S SELECT 'd\\''"}},
    {"among other variables, computed from the session's, in a versioned comment",
     "SET STATEMENT max_statement_time=10, sql_mode=CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES') FOR SELECT 1;\n"
     "SELECT 'a\\'; /*!40101 SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1 */;\nSELECT 'b\\';\n",
     {"S SET STATEMENT max_statement_time=10, sql_mode=CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES') FOR SELECT 1",
      "S SELECT 'a\\'", "S /*!40101 SET STATEMENT sql_mode='NO_BACKSLASH_ESCAPES' FOR SELECT 1 */", "S SELECT 'b\\'"}},
    {"other variables only report the session's mode",
     "SET STATEMENT max_statement_time=10 FOR SELECT 'sql_mode=NO_BACKSLASH_ESCAPES';\nSELECT 'a\\'; SELECT 'b';\n",
     {"S SET STATEMENT max_statement_time=10 FOR SELECT 'sql_mode=NO_BACKSLASH_ESCAPES'",
      "S SELECT 'a\\'; SELECT 'b';"}},
    {"the session's mode set after the SET STATEMENT",
     "SET STATEMENT sql_mode='' FOR SELECT 1;\nSET sql_mode='NO_BACKSLASH_ESCAPES';\nSELECT 'a\\'; SELECT 'b';\n",
     {"S SET STATEMENT sql_mode='' FOR SELECT 1", "S SET sql_mode='NO_BACKSLASH_ESCAPES'", "S SELECT 'a\\'",
      "S SELECT 'b'"}},
    {"ANSI_QUOTES for the next statement",
     "SET STATEMENT sql_mode='ANSI_QUOTES' FOR SELECT 1;\nSELECT \"a\\\"; SELECT 2;\n",
     {"S SET STATEMENT sql_mode='ANSI_QUOTES' FOR SELECT 1", "S SELECT \"a\\\"", "S SELECT 2"}},
    // 'a\\b' the two read alike (the server runs it): the session's mode
    // is reported after it.
    {"the session's NO_BACKSLASH_ESCAPES taken out for one statement",
     "SET sql_mode='NO_BACKSLASH_ESCAPES';\nSET STATEMENT sql_mode='' FOR SELECT 1;\nSELECT 'a\\\\b';\n"
     "SELECT 'c\\'; SELECT 'd';\n",
     {"S SET sql_mode='NO_BACKSLASH_ESCAPES'", "S SET STATEMENT sql_mode='' FOR SELECT 1", "S SELECT 'a\\\\b'",
      "S SELECT 'c\\'", "S SELECT 'd'"}},
};

TEST(MySqlText, TheClientReadsAStatementInTheModeTheServerReportedBeforeIt)
{
    for (const ReportedCase& c : kReported) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ClientReads(c.script), c.read);
    }
}

// What the reader knows of the mode after each statement the client sends:
// "K" a mode it computed ("Kn" with NO_BACKSLASH_ESCAPES), "U" one it
// cannot compute, "1" one it cannot for the next statement alone, "C" one
// it cannot until a statement sets one (after a CALL).
std::string ModesAfter(const std::string& script)
{
    std::string after;
    VQDB::MySqlClientReader reader(script);
    reading::SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            continue;
        mode = reading::QuotingAfterStatement(script, unit.start, unit.end, mode);
        reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        after += after.empty() ? "" : " ";
        after += !mode.unknown                ? (mode.noBackslashEscapes ? "Kn" : "K")
                 : mode.unknownForOneStatement ? "1"
                 : mode.unknownUntilSet        ? "C"
                                               : "U";
    }
    return after;
}

struct KnownCase {
    const char* label;
    const char* script;
    const char* after;
};

// The client reads the next statement in the mode the server reports (tried
// on the mariadb client and server 10.11 for each value and for a CALL of a
// program that sets a mode: the next statement is read in it; after a SET
// STATEMENT the session's mode is back after that one unless the server
// refused it, after a CALL only once a statement sets a mode).
const KnownCase kKnown[] = {
    {"a variable set to a quoted list", "SET @v = 'NO_BACKSLASH_ESCAPES';\nSET sql_mode = @v;\n", "K Kn"},
    {"a variable the script never set, then a quoted list",
     "SET sql_mode = @w;\nSET sql_mode = 'NO_BACKSLASH_ESCAPES';\n", "U Kn"},
    {"CONCAT of the session's mode, and of a variable",
     "SET sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES');\nSET sql_mode = CONCAT(@x, ',ANSI');\n", "Kn U"},
    {"CONCAT of texts", "SET sql_mode = CONCAT('NO_BACKSLASH', '_ESCAPES');\n", "U"},
    {"CONCAT_WS of the session's mode, as the load scripts set it",
     "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_BACKSLASH_ESCAPES');\n"
     "SET sql_mode = CONCAT_WS('_', 'NO_BACKSLASH', 'ESCAPES');\n",
     "Kn U"},
    {"a subquery", "SET @@session.sql_mode = (SELECT 'NO_BACKSLASH_ESCAPES');\n", "U"},
    {"the server's mode", "SET GLOBAL sql_mode = @w;\nSET @@global.sql_mode = CONCAT(@w, '');\n", "K K"},
    {"a SET STATEMENT of a variable", "SET STATEMENT sql_mode = @w FOR SELECT 1;\nSELECT 2;\n", "1 K"},
    {"a CALL, then a statement modes read apart, then DEFAULT",
     "CALL p();\nSELECT 'a\\' -- ', 1;\nSET sql_mode = DEFAULT;\n", "C C K"},
    {"a CALL, then a statement every mode ends alike", "CALL p();\nSELECT 'a\\nb';\n", "C C"},
    {"a CALL after a SET STATEMENT's FOR", "SET STATEMENT max_statement_time = 1 FOR CALL p();\n", "C"},
    {"a saved mode, and the variable set to a number",
     "SET @m = @@sql_mode;\nSET sql_mode = 'NO_BACKSLASH_ESCAPES';\nSET sql_mode = @m;\nSET @m = 1;\n"
     "SET sql_mode = @m;\n",
     "K Kn K K U"},
    {"a mode saved while none is known", "SET sql_mode = @w;\nSET @m = @@sql_mode;\nSET sql_mode = '';\nSET sql_mode = @m;\n",
     "U U K U"},
    {"a variable selected into", "SET @m = '';\nSELECT 'x' INTO @m;\nSET sql_mode = @m;\n", "K K U"},
    {"the session's own mode set again while none is known", "SET sql_mode = @w;\nSET sql_mode = @@SESSION.sql_mode;\n",
     "U U"},
    {"a prepared statement run", "EXECUTE IMMEDIATE CONCAT('SET sql_mode=''NO_BACKSLASH', '_ESCAPES''');\nEXECUTE s;\n",
     "U U"},
    {"a mariadb-dump's header and footer",
     "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
     "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n",
     "K K"},
};

TEST(MySqlText, AModeTheReaderCannotComputeIsKnownAsSuchUntilOneItCanIsSet)
{
    for (const KnownCase& c : kKnown) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ModesAfter(c.script), c.after);
    }
}

} // namespace

// The mariadb client stops a script at a line that holds a NUL byte, with
// --force too, and sends neither that line nor the statement begun before
// it (tried on the mariadb client 10.11): one NUL stands for the rest.
TEST(MySqlText, TheClientStopsTheScriptAtALineHoldingANulByte)
{
    using namespace std::string_literals;
    const struct {
        const char* label;
        std::string script;
        std::string read;
    } cases[] = {
        {"none", "SELECT 1;\nSELECT 2;\n", "SELECT 1;\nSELECT 2;\n"},
        {"in a statement", "SELECT 1;\nCREATE TABLE t \0(id int);\nDELETE FROM k;\n"s,
         "SELECT 1;\n\0"s},
        {"after statements on its line", "SELECT 1; SELECT 2; /* \0 */\nSELECT 3;\n"s,
         "\0"s},
        {"in a statement begun on a line before", "SELECT 1;\nINSERT INTO t\nVALUES ('a\0');\n"s,
         "SELECT 1;\nINSERT INTO t\n\0"s},
        {"at a line's start", "SELECT 1;\n\0DELETE FROM k;\n"s, "SELECT 1;\n\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::MySqlClientTextToItsNul(c.script), c.read);
    }
}

// The mariadb client and the sqlite3 shell drop the carriage return right
// before each line feed as they read the script's lines, wherever it stands
// (tried on the mariadb client 10.11 with its server and on sqlite3 3.40:
// 'c<CR><LF>d' is stored 63 0A 64, 'a<CR>b' 61 0D 62, 'e<CR><CR><LF>f'
// 65 0D 0A 66).
TEST(MySqlText, TheCarriageReturnBeforeALineFeedIsNotRead)
{
    const struct {
        const char* label;
        const char* script;
        const char* read;
    } cases[] = {
        {"none", "SELECT 1;\nSELECT 2;\n", "SELECT 1;\nSELECT 2;\n"},
        {"line ends", "SELECT 1;\r\nSELECT 2;\r\n", "SELECT 1;\nSELECT 2;\n"},
        {"in a string", "INSERT INTO t VALUES ('c\r\nd');\r\n", "INSERT INTO t VALUES ('c\nd');\n"},
        {"a lone one stays", "INSERT INTO t VALUES ('a\rb');\r", "INSERT INTO t VALUES ('a\rb');\r"},
        {"the last of several", "SELECT 'e\r\r\nf';\r\r\n", "SELECT 'e\r\nf';\r\n"},
        {"in names and comments", "SELECT `a\r\nb` -- x\r\n/* y\r\n*/ FROM t;", "SELECT `a\nb` -- x\n/* y\n*/ FROM t;"},
        {"a line feed alone", "\n\r\n\n", "\n\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::WithoutCarriageReturnsBeforeLineFeeds(c.script), c.read);
    }
}

// The mysql client's reading of a file's lines: the carriage return before
// each line feed dropped for another family's target (into the MySQL
// family the target's client drops it itself, and the text stands), and
// the script up to a NUL byte's line, after the carriage returns are
// dropped, whatever bytes stand before it.
TEST(MySqlText, TheClientsReadingOfAFilesLinesDropsCarriageReturnsByTheTargetAndStopsAtANul)
{
    using namespace std::string_literals;
    const struct {
        const char* label;
        std::string script;
        bool intoMySqlFamily;
        std::string read;
    } cases[] = {
        {"into PostgreSQL", "SELECT 'c\r\nd';\r\nSELECT 'e\r\r\nf';\r\n"s, false, "SELECT 'c\nd';\nSELECT 'e\r\nf';\n"s},
        {"into the MySQL family", "SELECT 'c\r\nd';\r\n"s, true, "SELECT 'c\r\nd';\r\n"s},
        {"a lone carriage return", "SELECT 'a\rb';\r"s, false, "SELECT 'a\rb';\r"s},
        {"a NUL's line after line ends", "SELECT 1;\r\nSELECT 2;\r\nx\0y\r\nDELETE FROM k;\r\n"s, false,
         "SELECT 1;\nSELECT 2;\n\0"s},
        {"a NUL's line into the MySQL family", "SELECT 1;\r\nx\0y\r\nDELETE FROM k;\r\n"s, true, "SELECT 1;\r\n\0"s},
        {"a NUL after bytes that are not UTF-8", "SELECT '\xff';\r\nx\0y\r\nDELETE FROM k;\r\n"s, false, "SELECT '\xff';\n\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::MySqlClientFileLines(c.script, c.intoMySqlFamily), c.read);
    }
}
