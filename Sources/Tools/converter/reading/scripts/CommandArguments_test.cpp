// The mysql client's "\q" inside the argument of a command that takes one,
// which the client never reads as a quit, broken for the scanner.
#include "reading/scripts/CommandArguments.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The script with "@" where the scanner is given a word break.
std::string Shown(const std::string& script)
{
    std::string out;
    std::size_t copied = 0;
    for (const std::size_t at : reading::QuitsInCommandArguments(script)) {
        out.append(script, copied, at - copied);
        out += '@';
        copied = at;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

struct ArgumentCase {
    const char* label;
    const char* script;
    const char* shown;
};

// Each tried on the mariadb client 10.11 (-vvv, with --force and without):
// where it reads on after the command's line the "\q" is broken, where it
// quits it is not.
const ArgumentCase kArgumentCases[] = {
    {"glued to a character set before the delimiter", "CREATE TABLE t (id int);\n\\C utf8mb4\\q;\nINSERT INTO t VALUES (1);\n",
     "CREATE TABLE t (id int);\n\\C utf8mb4\\@q;\nINSERT INTO t VALUES (1);\n"},
    {"apart from the argument, no delimiter on the line", "\\C utf8 \\q\nSELECT 1;\n", "\\C utf8 \\@q\nSELECT 1;\n"},
    {"apart from the argument, before the delimiter", "\\C utf8 \\q;\nSELECT 1;\n", "\\C utf8 \\@q;\nSELECT 1;\n"},
    {"glued to a database's name", "\\u db\\q\nSELECT 1;\n", "\\u db\\@q\nSELECT 1;\n"},
    {"apart from a database's name", "\\u db \\q;\nSELECT 1;\n", "\\u db \\@q;\nSELECT 1;\n"},
    {"in a tee's file name", "\\T out\\q;\n\\T out \\q\nSELECT 1;\n", "\\T out\\@q;\n\\T out \\@q\nSELECT 1;\n"},
    {"in a script's name", "\\. other \\q\nSELECT 1;\n", "\\. other \\@q\nSELECT 1;\n"},
    {"in a connection's database and host", "\\r db \\q\n\\r db\\q;\nSELECT 1;\n", "\\r db \\@q\n\\r db\\@q;\nSELECT 1;\n"},
    {"more than one on the line", "\\C a\\q \\q\\q;\n", "\\C a\\@q \\@q\\@q;\n"},
    {"inside a statement the client reads on with", "SELECT 1 \\u db\\q;\n", "SELECT 1 \\u db\\@q;\n"},
    {"under another delimiter", "DELIMITER //\n\\u db\\q; \\q//\nSELECT 1//\n", "DELIMITER //\n\\u db\\@q; \\@q//\nSELECT 1//\n"},
    // After the delimiter the client reads the line on: its "\q" quits
    // (`\C utf8; \q` runs nothing after it).
    {"after the delimiter", "\\C utf8; \\q\nSELECT 1;\n", "\\C utf8; \\q\nSELECT 1;\n"},
    {"one in the argument and one after the delimiter", "\\u db\\q; \\q\n", "\\u db\\@q; \\q\n"},
    // A command of no argument, after which the client reads on right away.
    {"after a command of no argument", "\\p \\q\n\\t\\q\n", "\\p \\q\n\\t\\q\n"},
    // The DELIMITER command looks for the delimiter it has just set
    // (`\d // \q` quits, `\d //\q` sets "//q").
    {"in a DELIMITER command", "\\d // \\q\n\\d //\\q\ndelimiter ;; \\q\n", "\\d // \\q\n\\d //\\q\ndelimiter ;; \\q\n"},
    // A command by its name takes its line, as the scanner reads it.
    {"after a command by its name", "use db \\q\ncharset utf8 \\q\n", "use db \\q\ncharset utf8 \\q\n"},
    {"in strings, names and comments", "SELECT '\\C a\\q', `\\u b\\q`; -- \\u c\\q\n/* \\C d\\q */\n",
     "SELECT '\\C a\\q', `\\u b\\q`; -- \\u c\\q\n/* \\C d\\q */\n"},
    {"a capital Q, a command the client does not know", "\\C utf8\\Q;\n", "\\C utf8\\Q;\n"},
    {"in a versioned comment, up to its close", "/*!40101 \\C utf8\\q */; \\q\n", "/*!40101 \\C utf8\\@q */; \\q\n"},
    {"none", "SELECT 1;\n", "SELECT 1;\n"},
};

} // namespace

TEST(QuitsInCommandArguments, OnlyAQuitInsideTheArgumentTheClientSkipsIsBroken)
{
    for (const ArgumentCase& c : kArgumentCases)
        EXPECT_EQ(Shown(c.script), c.shown) << c.label;
}
