/*
 * Feeds sample script output to ImportSteps and checks the counters, the reason text and the shell
 * error it keeps. Each sample gets a fresh object, since the counters add up and the first shell
 * error stays for the object's lifetime.
 */
#include "generic/ImportSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vqa {
namespace {

TEST(ImportStepsTest, WhatTheScriptsAnnouncedSaysWhetherAnythingWasImported)
{
    // The three numbers are the expected Objects(), Tables() and TablesListed(), in that order.
    struct Case {
        const char* label;
        std::vector<const char*> lines;
        std::size_t objects, tables, listed;
        const char* nothing;  // the start of the reason, or "" for an import
    };
    // In the case of two tables, the header alone gives the listed 2 and the two announcements
    // give the other counts; "COPY 2" adds nothing. The quoted name ending in "to" and the
    // trailing "\r" exercise the search for the last " to " and the trimming. Where the table
    // scripts are gone, the view keeps the object count at 1, so the reason about listed tables is
    // reached. The lookalikes each break one detail: letter case, a missing target, a longer word,
    // a count without digits, text after the bracket, a leading space or an empty name.
    const Case cases[] = {
        {"a general script given no step word", {"Importing database objects to Greenplum", "Import script done"},
         0, 0, 0, "Import script s.sh ran no object's script (arguments: none): nothing was imported"},
        {"two tables",
         {"Importing tables ordered by referential constraints (2 tables)", "Starting import script 't1.sh'",
          "Importing Table t1 to Greenplum", "Importing data using the psql", "COPY 2",
          "Importing Table \"Odd to\" to Greenplum\r"},
         2, 2, 2, ""},
        {"one table, the header without the ordering", {"Importing tables (1 table)", "Importing Table t to DB2"},
         1, 1, 1, ""},
        {"a view alone, no table step", {"Importing View v to Greenplum"}, 1, 0, 0, ""},
        {"tables listed, their scripts gone",
         {"Importing View v to Greenplum", "Importing tables (3 tables)", "./morvane_all.sh: line 40: ./t1.sh: No such file or directory"},
         1, 0, 3, "Import script s.sh listed 3 tables but ran no table's script (arguments: none): no table was imported"},
        {"a helper object counts for nothing",
         {"Additional object", "Starting import script 'create_lang.sh'", "Importing Script create_lang to Greenplum"},
         0, 0, 0, "Import script s.sh ran no object's script"},
        {"only the next object is a helper",
         {"Additional object", "Importing Script create_lang to Greenplum", "Importing Table t to Greenplum"}, 1, 1, 0,
         ""},
        {"lines that only look alike",
         {"Importing Tables t to x", "importing Table t to x", "Importing Table t", "Importing Tablet to x",
          "Importing tables (x tables)", "Importing tables (2 tables) more", " Importing View v to x",
          "Importing Table  to"},
         0, 0, 0, "Import script s.sh ran no object's script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ImportSteps steps;
        for (const char* line : c.lines)
            steps.Note(line);
        EXPECT_EQ(steps.Objects(), c.objects);
        EXPECT_EQ(steps.Tables(), c.tables);
        EXPECT_EQ(steps.TablesListed(), c.listed);
        const std::string nothing = steps.NothingImported("s.sh", "");
        // An empty expectation needs its own comparison, because every string starts with "" and
        // the prefix test would pass for any reason.
        if (*c.nothing)
            EXPECT_EQ(nothing.rfind(c.nothing, 0), 0u) << nothing;
        else
            EXPECT_EQ(nothing, "");
    }
    // The shell's own words for a step it could not run, as bash and dash
    // print them; a client's error line is not one.
    const struct {
        // The rejected lines each lack one part: the ".sh: " mark, the digits after "line ", the
        // text after the number, or a script name before ".sh".
        const char* line;
        bool shell;
    } lines[] = {
        {"/o/morvane_all.sh: line 111: ./public_t.sh: No such file or directory", true},
        {"./public_t.sh: 40: psql: not found", true},
        {"public_t.sh: line 9: db2: command not found", true},
        {"psql:public_t_tab.sql:3: ERROR:  relation \"t\" already exists", false},
        {"Import script public_t.sh finished", false},
        {"x.sh: line : y", false},
        {"x.sh: 12:", false},
        {".sh: 1: y", false},
    };
    for (const auto& l : lines) {
        ImportSteps steps;
        steps.Note(l.line);
        // The line is expected back whole, with script name and number, and not just the shell's
        // message.
        EXPECT_EQ(steps.ShellError(), l.shell ? l.line : "") << l.line;
    }
    // With no line noted the object count is 0, and the arguments must appear word for word in
    // place of "none".
    ImportSteps none;
    EXPECT_EQ(none.NothingImported("/o/morvane_all.sh", "views fk"),
              "Import script /o/morvane_all.sh ran no object's script (arguments: views fk): nothing was imported");
}

} // namespace
} // namespace Vqa
