#include "reading/scripts/PsqlQuits.h"
#include "reading/scripts/ServerTexts.h"

#include <gtest/gtest.h>

#include <string>

// Each shape tried on psql 15 with -f: after \dt, \d t, \c db, \lo_list or
// \o file psql quits at the \q where the command succeeds, and reads on
// where it fails; after \echo, \r and \g with a file it surely quits, which
// the scanner reads so already; a pipe's command and the words of \h take
// the \q with them, and psql reads on.
TEST(PsqlQuits, WhatFollowsAQuitAfterACommandThatMayFailIsHeldFromThatCommand)
{
    const struct {
        const char* what;
        std::string script;
        std::string read;
    } cases[] = {
        {"a \\q after \\dt", "SELECT 1;\n\\dt \\q\nDROP TABLE k;\n",
         "SELECT 1;\n $HeldAfterQuit$\\dt \\q\nDROP TABLE k;\n$HeldAfterQuit$"},
        {"after a statement on the line", "SELECT 1; \\d t \\q\nDROP TABLE k;\n",
         "SELECT 1;  $HeldAfterQuit$\\d t \\q\nDROP TABLE k;\n$HeldAfterQuit$"},
        {"after a command that surely succeeds, then one that may fail",
         "\\echo x \\c db \\q\nDROP TABLE k;", " $HeldAfterQuit$\\echo x \\c db \\q\nDROP TABLE k;$HeldAfterQuit$"},
        {"\\g with a word holding a bar", "SELECT 1 \\g x|y \\q\nDROP TABLE k;\n",
         "SELECT 1  $HeldAfterQuit$\\g x|y \\q\nDROP TABLE k;\n$HeldAfterQuit$"},
        {"a tag the script holds", "SELECT '$HeldAfterQuit$';\n\\lo_list \\quit\n",
         "SELECT '$HeldAfterQuit$';\n $HeldAfterQuit0$\\lo_list \\quit\n$HeldAfterQuit0$"},
        {"\\q after \\echo, \\r and \\g with a file", "\\echo x \\r \\g f \\q\nDROP TABLE k;\n",
         "\\echo x \\r \\g f \\q\nDROP TABLE k;\n"},
        {"\\q alone", "SELECT 1;\n\\q\nDROP TABLE k;\n", "SELECT 1;\n\\q\nDROP TABLE k;\n"},
        {"\\q in a pipe's command", "SELECT 1 \\g |cat \\q\nSELECT 2;\n", "SELECT 1 \\g |cat \\q\nSELECT 2;\n"},
        {"\\q in the words of \\h", "\\h select \\q\nSELECT 2;\n", "\\h select \\q\nSELECT 2;\n"},
        {"\\q after a command psql does not know", "\\foo \\q\nSELECT 2;\n", "\\foo \\q\nSELECT 2;\n"},
        {"\\q in a quoted word", "\\set x '\\q'\nSELECT 2;\n", "\\set x '\\q'\nSELECT 2;\n"},
        {"\\dt on the line before the \\q", "\\dt\n\\q\nSELECT 2;\n", "\\dt\n\\q\nSELECT 2;\n"},
        {"in a branch psql skips", "\\if false\n\\dt \\q\n\\endif\nSELECT 2;\n",
         "\\if false\n\\dt \\q\n\\endif\nSELECT 2;\n"},
        {"on a conditional's line", "\\if true\n\\endif \\q\nSELECT 2;\n", "\\if true\n\\endif \\q\nSELECT 2;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::StatementsAfterAQuitThatMayFail(c.script), c.read) << c.what;
}

// Each tried on psql 15 with -f: after a COPY ... FROM stdin of binary rows
// psql reads the rest of the file as the rows ("COPY file signature not
// recognized") and runs nothing of it; a text COPY ends at its "\.".
TEST(PsqlQuits, WhatFollowsABinaryCopyHeadIsHeldFromTheHead)
{
    const struct {
        const char* what;
        std::string script;
        std::string read;
    } cases[] = {
        {"FORMAT binary", "SELECT 1;\nCOPY t FROM stdin WITH (FORMAT binary);\n\\.\nDROP TABLE k;\n",
         "SELECT 1;\n $HeldBinaryRows$COPY t FROM stdin WITH (FORMAT binary);\n\\.\nDROP TABLE k;\n$HeldBinaryRows$"},
        {"FORMAT 'binary'", "COPY t (a) FROM STDIN (FORMAT 'binary');\n\\.\nSELECT 2;",
         " $HeldBinaryRows$COPY t (a) FROM STDIN (FORMAT 'binary');\n\\.\nSELECT 2;$HeldBinaryRows$"},
        {"FORMAT 'BINARY', which the server refuses", "COPY t (a) FROM STDIN (FORMAT 'BINARY');\n\\.\nSELECT 2;",
         "COPY t (a) FROM STDIN (FORMAT 'BINARY');\n\\.\nSELECT 2;"},
        {"WITH BINARY", "COPY t FROM stdin WITH BINARY;\n\\.\nSELECT 2;\n",
         " $HeldBinaryRows$COPY t FROM stdin WITH BINARY;\n\\.\nSELECT 2;\n$HeldBinaryRows$"},
        {"\\copy binary", "\\copy binary t from stdin\n\\.\nSELECT 2;\n",
         " $HeldBinaryRows$\\copy binary t from stdin\n\\.\nSELECT 2;\n$HeldBinaryRows$"},
        {"\\copy with FORMAT binary", "\\copy t from stdin with (format binary)\n\\.\nSELECT 2;\n",
         " $HeldBinaryRows$\\copy t from stdin with (format binary)\n\\.\nSELECT 2;\n$HeldBinaryRows$"},
        {"a text COPY of a column named binary", "COPY t (binary) FROM stdin;\nx\n\\.\nSELECT 2;\n",
         "COPY t (binary) FROM stdin;\nx\n\\.\nSELECT 2;\n"},
        {"a binary COPY to stdout", "COPY t TO stdout WITH (FORMAT binary);\nSELECT 2;\n",
         "COPY t TO stdout WITH (FORMAT binary);\nSELECT 2;\n"},
        {"in a branch psql skips", "\\if false\nCOPY t FROM stdin WITH (FORMAT binary);\n\\endif\nSELECT 2;\n",
         "\\if false\nCOPY t FROM stdin WITH (FORMAT binary);\n\\endif\nSELECT 2;\n"},
        {"binary in a row of a text COPY", "COPY t FROM stdin;\nbinary\n\\.\nSELECT 2;\n",
         "COPY t FROM stdin;\nbinary\n\\.\nSELECT 2;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::StatementsAfterBinaryCopyRows(c.script), c.read) << c.what;
}

// Tried on psql 15 with -f: under \set SINGLELINE on psql sends
// `DELETE FROM k WHERE id = 'zz'` at its line's end (nothing deleted) and
// refuses the `OR true;` of the next line, where the two lines read as one
// statement delete every row; under \set AUTOCOMMIT off what follows stays
// in a transaction the script's end rolls back. The text from such a \set
// on is held as one flagged statement; the standing values, other
// variables and a branch psql skips change nothing.
TEST(PsqlQuits, WhatFollowsASettingThatChangesWhatPsqlSendsIsHeldFromItsLine)
{
    const struct {
        const char* what;
        std::string script;
        std::string read;
    } cases[] = {
        {"SINGLELINE on", "SELECT 1;\n\\set SINGLELINE on\nDELETE FROM k WHERE id = 'zz'\nOR true;\n",
         "SELECT 1;\n $HeldAfterASetting$\\set SINGLELINE on\nDELETE FROM k WHERE id = 'zz'\nOR true;\n"
         "$HeldAfterASetting$"},
        {"AUTOCOMMIT off, first in the script", "\\set AUTOCOMMIT 'OFF'\nDELETE FROM k;\n",
         " $HeldAfterASetting$\\set AUTOCOMMIT 'OFF'\nDELETE FROM k;\n$HeldAfterASetting$"},
        {"a value psql may read either way", "\\set SINGLELINE :v\nSELECT 1;\n",
         " $HeldAfterASetting$\\set SINGLELINE :v\nSELECT 1;\n$HeldAfterASetting$"},
        {"after a statement on the line", "SELECT 1; \\set SINGLELINE 1\nSELECT 2;\n",
         "SELECT 1;  $HeldAfterASetting$\\set SINGLELINE 1\nSELECT 2;\n$HeldAfterASetting$"},
        {"after other commands on its line, which the conversion drops with the line's rest",
         "\\pset format aligned \\x \\set SINGLELINE on\nDELETE FROM k;\n",
         " $HeldAfterASetting$\\pset format aligned \\x \\set SINGLELINE on\nDELETE FROM k;\n$HeldAfterASetting$"},
        {"after a \\g on its line, the statement it sends held with it",
         "INSERT INTO k VALUES (1) \\g \\set SINGLELINE on\nDELETE FROM k;\n",
         "INSERT INTO k VALUES (1)  $HeldAfterASetting$\\g \\set SINGLELINE on\nDELETE FROM k;\n$HeldAfterASetting$"},
        {"a command after a statement on its line", "SELECT 1; \\x \\set AUTOCOMMIT off\nSELECT 2;\n",
         "SELECT 1;  $HeldAfterASetting$\\x \\set AUTOCOMMIT off\nSELECT 2;\n$HeldAfterASetting$"},
        {"\\unset AUTOCOMMIT, which psql reads as off", "\\unset AUTOCOMMIT\nDELETE FROM k;\n",
         " $HeldAfterASetting$\\unset AUTOCOMMIT\nDELETE FROM k;\n$HeldAfterASetting$"},
        {"a name psql takes quotes off", "\\set SINGLE'LINE' on\nSELECT 1;\n",
         " $HeldAfterASetting$\\set SINGLE'LINE' on\nSELECT 1;\n$HeldAfterASetting$"},
        {"a name in quotes, \\unset", "\\unset 'AUTOCOMMIT'\nSELECT 1;\n",
         " $HeldAfterASetting$\\unset 'AUTOCOMMIT'\nSELECT 1;\n$HeldAfterASetting$"},
        {"a name of a variable's value", "\\set v SINGLELINE\n\\set :v on\nSELECT 1;\n",
         "\\set v SINGLELINE\n $HeldAfterASetting$\\set :v on\nSELECT 1;\n$HeldAfterASetting$"},
        {"a setting from the environment", "\\getenv SINGLELINE HOME\nSELECT 1;\n",
         " $HeldAfterASetting$\\getenv SINGLELINE HOME\nSELECT 1;\n$HeldAfterASetting$"},
        {"the standing values", "\\set SINGLELINE off\n\\set AUTOCOMMIT on\n\\set AUTOCOMMIT y\nSELECT 1;\n",
         "\\set SINGLELINE off\n\\set AUTOCOMMIT on\n\\set AUTOCOMMIT y\nSELECT 1;\n"},
        {"another variable, another case", "\\set singleline on\n\\set x SINGLELINE\nSELECT 1;\n",
         "\\set singleline on\n\\set x SINGLELINE\nSELECT 1;\n"},
        {"\\unset SINGLELINE, other variables from the environment",
         "\\unset SINGLELINE\n\\getenv x SINGLELINE\n\\unset x\nSELECT 1;\n",
         "\\unset SINGLELINE\n\\getenv x SINGLELINE\n\\unset x\nSELECT 1;\n"},
        {"in a branch psql skips", "\\if false\n\\set SINGLELINE on\n\\endif\nSELECT 1;\n",
         "\\if false\n\\set SINGLELINE on\n\\endif\nSELECT 1;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::StatementsAfterASettingOfTheReading(c.script), c.read) << c.what;
}

// Tried on psql 15 with -f under -v ON_ERROR_STOP=0: after `\set
// ON_ERROR_STOP` of on, ON, true, t, tr, 1, yes, y, 'on' or no value at all
// a statement that fails stops psql (exit 3, the DELETE after it never
// runs); after off, of, false, 0 or no it goes on; a value it refuses (o,
// 2, "on", `on x` read as onx) is an error that keeps the setting. Each
// setting psql decides on a line it ends is the converter's own mark and a
// note; any other is held from its line as the settings of the reading are.
TEST(PsqlQuits, ASourcesOwnErrorStopIsTheConvertersOwnSettingOrHeldFromItsLine)
{
    const auto mark = [](bool on, int line) {
        return reading::ErrorStopMark(on) + "-- psql's \\set ON_ERROR_STOP " + (on ? "on" : "off") + " (line " +
               std::to_string(line) + "): " +
               (on ? "psql stops at its first error from here" : "psql goes on past an error from here");
    };
    const std::string held = " $HeldAfterASetting$";
    const struct {
        const char* value;
        int read;  // 1 on, 0 off, -1 held from its line
    } cases[] = {
        {" on", 1},   {" ON", 1},  {" true", 1}, {" t", 1},      {" tr", 1},     {" 1", 1},     {" yes", 1},
        {" y", 1},    {" 'on'", 1}, {"", 1},     {" off", 0},    {" of", 0},     {" FALSE", 0}, {" 0", 0},
        {" no", 0},   {" :x", -1}, {" :'x'", -1}, {" `echo on`", -1}, {" 2", -1}, {" o", -1}, {" \"on\"", -1},
        {" on x", -1}, {" on \\\\ SELECT 3;", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string script = std::string("SELECT 1;\n\\set ON_ERROR_STOP") + c.value + "\nSELECT 2;\n";
        const std::string afterSettings = reading::StatementsAfterASettingOfTheReading(script);
        if (c.read < 0) {
            EXPECT_EQ(afterSettings, "SELECT 1;\n" + held + script.substr(10) + held.substr(1));
            continue;
        }
        EXPECT_EQ(afterSettings, script);
        EXPECT_EQ(reading::ErrorStopsOfTheScript(script), "SELECT 1;\n" + mark(c.read == 1, 2) + "\nSELECT 2;\n");
    }
    // After a statement on its line; another variable, another case; a
    // branch psql skips, and one it may skip (held).
    EXPECT_EQ(reading::ErrorStopsOfTheScript("SELECT 1; \\set ON_ERROR_STOP on\nSELECT 2;"),
              "SELECT 1; " + mark(true, 1) + "\nSELECT 2;");
    for (const std::string same : {"\\set on_error_stop on\n\\set x ON_ERROR_STOP\nSELECT 1;\n",
                                   "\\if false\n\\set ON_ERROR_STOP on\n\\endif\nSELECT 1;\n"}) {
        EXPECT_EQ(reading::ErrorStopsOfTheScript(same), same);
        EXPECT_EQ(reading::StatementsAfterASettingOfTheReading(same), same);
    }
    const std::string mayRun = "\\if :v\n\\set ON_ERROR_STOP on\n\\endif\nSELECT 1;\n";
    EXPECT_EQ(reading::StatementsAfterASettingOfTheReading(mayRun),
              "\\if :v\n" + held + mayRun.substr(7) + held.substr(1));
}

// Each tried on psql 15.20 with -f: under ON_ERROR_STOP psql stops at a
// command it refuses, the statement it holds unsent; off, or in a branch it
// skips, it reads on. A \restrict whose key psql reads otherwise than it
// stands is held from its line.
TEST(PsqlQuits, WhatFollowsARefusedCommandUnderErrorStopIsHeldFromItsLine)
{
    const std::string on = "\\set ON_ERROR_STOP on\n";
    const struct {
        const char* what;
        std::string script;
        std::string read;
    } cases[] = {
        {"a command psql does not know", on + "SELECT 1\n\\foo\n;\nDROP TABLE k;\n",
         on + "SELECT 1\n $HeldAfterAnErrorStop$\\foo\n;\nDROP TABLE k;\n$HeldAfterAnErrorStop$"},
        {"from the first command of its line", on + "\\echo x \\Q\nDROP TABLE k;\n",
         on + " $HeldAfterAnErrorStop$\\echo x \\Q\nDROP TABLE k;\n$HeldAfterAnErrorStop$"},
        {"a command \\restrict refuses", on + "\\restrict K\nSELECT 1;\n\\echo x\nDROP TABLE k;\n",
         on + "\\restrict K\nSELECT 1;\n $HeldAfterAnErrorStop$\\echo x\nDROP TABLE k;\n$HeldAfterAnErrorStop$"},
        {"\\unrestrict of another key", on + "\\restrict K\n\\unrestrict k\nDROP TABLE k;\n",
         on + "\\restrict K\n $HeldAfterAnErrorStop$\\unrestrict k\nDROP TABLE k;\n$HeldAfterAnErrorStop$"},
        {"a key psql may read otherwise", "\\restrict 'K'\n\\unrestrict K\n\\q\nDROP TABLE k;\n",
         " $HeldAfterAnErrorStop$\\restrict 'K'\n\\unrestrict K\n\\q\nDROP TABLE k;\n$HeldAfterAnErrorStop$"},
        {"an \\endif no \\if opened", on + "SELECT 1;\n\\endif\nDROP TABLE k;\n",
         on + "SELECT 1;\n $HeldAfterAnErrorStop$\\endif\nDROP TABLE k;\n$HeldAfterAnErrorStop$"},
        {"an \\else after \\else", on + "\\if true\n\\else\n\\else\nDROP TABLE k;\n\\endif\n",
         on + "\\if true\n\\else\n $HeldAfterAnErrorStop$\\else\nDROP TABLE k;\n\\endif\n$HeldAfterAnErrorStop$"},
        // (psql says a condition is no boolean, and reads on.)
        {"a condition that is no boolean", on + "\\if maybe\n\\elif maybe\n\\endif\nSELECT 1;\n",
         on + "\\if maybe\n\\elif maybe\n\\endif\nSELECT 1;\n"},
        {"after it is off again", on + "\\set ON_ERROR_STOP off\n\\foo\nSELECT 1;\n",
         on + "\\set ON_ERROR_STOP off\n\\foo\nSELECT 1;\n"},
        {"off from the start", "\\foo\nSELECT 1;\n", "\\foo\nSELECT 1;\n"},
        {"in a branch psql skips", on + "\\if false\n\\foo\n\\endif\nSELECT 1;\n",
         on + "\\if false\n\\foo\n\\endif\nSELECT 1;\n"},
        {"a command psql knows", on + "\\restrict K\n\\unrestrict K\n\\echo x\nSELECT 1;\n",
         on + "\\restrict K\n\\unrestrict K\n\\echo x\nSELECT 1;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::StatementsAfterAnErrorStop(c.script), c.read) << c.what;
}

// Each tried on psql 15: with an empty query buffer \g and its kin send the
// statement psql sent last again, and after a COPY ... FROM stdin read the
// lines after theirs as its rows, to a line "\.".
TEST(PsqlQuits, ACopySentAgainIsHeldWithItsRows)
{
    const struct {
        const char* what;
        std::string script;
        std::string read;
    } cases[] = {
        {"\\g", "COPY t FROM stdin;\na\n\\.\n\\g\nDROP TABLE k;\n\\.\nSELECT 1;\n",
         "COPY t FROM stdin;\na\n\\.\n $HeldRowsSentAgain$\\g\nDROP TABLE k;\n\\.$HeldRowsSentAgain$;\nSELECT 1;\n"},
        {"twice, \\gexec and \\g to a pipe",
         "COPY t FROM stdin;\n\\.\n\\gexec\nb\n\\.\n\\g |cat\nc\n\\.\n",
         "COPY t FROM stdin;\n\\.\n $HeldRowsSentAgain$\\gexec\nb\n\\.$HeldRowsSentAgain$;\n"
         " $HeldRowsSentAgain$\\g |cat\nc\n\\.$HeldRowsSentAgain$;\n"},
        {"rows to the text's end", "COPY t FROM stdin;\n\\.\n\\g\nDROP TABLE k;",
         "COPY t FROM stdin;\n\\.\n $HeldRowsSentAgain$\\g\nDROP TABLE k;$HeldRowsSentAgain$;"},
        {"\\watch, again after each \\.", "COPY t FROM stdin;\n\\.\n\\watch 1\nb\n\\.\nDROP TABLE k;\n",
         "COPY t FROM stdin;\n\\.\n $HeldRowsSentAgain$\\watch 1\nb\n\\.\nDROP TABLE k;\n$HeldRowsSentAgain$;"},
        {"after another statement", "COPY t FROM stdin;\n\\.\nSELECT 1;\n\\g\nSELECT 2;\n",
         "COPY t FROM stdin;\n\\.\nSELECT 1;\n\\g\nSELECT 2;\n"},
        {"\\gdesc runs nothing", "COPY t FROM stdin;\n\\.\n\\gdesc\nSELECT 2;\n",
         "COPY t FROM stdin;\n\\.\n\\gdesc\nSELECT 2;\n"},
        {"a \\g that ends a statement", "COPY t FROM stdin;\n\\.\nSELECT 1 \\g\nSELECT 2;\n",
         "COPY t FROM stdin;\n\\.\nSELECT 1 \\g\nSELECT 2;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::CopiesSentAgainWithTheirRows(c.script), c.read) << c.what;
}
