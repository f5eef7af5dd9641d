#include "reading/scripts/PsqlQuits.h"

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
