/*
 * Runs small texts through ProcessGlobalVariables and compares the whole result, so lost or
 * leftover characters show up as well as wrong decisions. A table covers the condition syntax, and
 * further tests cover ordinary comments, an unclosed section, the exact error messages and very
 * long input.
 */
#include "runtime/rules/GlobalVariables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The square brackets stand outside the comments, so they must survive even when the section is
// dropped: "[kept]" or "[]".
std::string section(const std::string& condition)
{
    return "[<!--" + condition + "-->kept<!-- End Condition -->]";
}

struct Case {
    const char* condition;
    const char* ruleSet;
    const char* source;
    const char* target;
    bool kept;
};

TEST(ProcessGlobalVariables, SectionsAreKeptOrDroppedByTheirCondition)
{
    // An empty rule set does not act as a wildcard, and a condition without a name drops its
    // section instead of raising an error.
    const Case cases[] = {
        {" Condition: Ora2PG", "ora2pg", "ORA", "PG", true},
        {" Condition: Ora2PG ", "Ora2PG", "ORA", "PG", false}, // a blank after the word alone does not parse
        {" Condition: Ora2PG/* ", "Ora2PG", "ORA", "PG", true},
        {" Condition: Ora2PG", "Other", "ORA", "PG", false},
        {" Condition: Ora2PG", "", "ORA", "PG", false},
        {" Condition: R/PG", "R", "ORA", "pg", true},
        {" Condition: R/MSSQL", "R", "ORA", "PG", false},
        {" Condition: R/* [ORA]", "R", "ora", "X", true},
        {" Condition: R/* [ ORA ; DB2 ]", "R", "DB2", "X", true},
        {" Condition: R/* [ORA;;DB2]", "R", "DB2", "X", true},
        {" Condition: R/* [ORA; DB2]", "R", "MSSQL", "X", false},
        {" Condition: R/PG [*]", "R", "anything", "PG", true},
        {" Condition: R/PG [*]", "R", "anything", "ORA", false},
        {" Condition: R/PG[ORA]", "R", "ORA", "PG", true},
        {"Condition:R", "R", "", "", true},
        {" Condition: ", "R", "", "", false},
    };
    for (const Case& c : cases) {
        std::string out = ProcessGlobalVariables("a" + section(c.condition) + "b", c.ruleSet, c.source, c.target);
        EXPECT_EQ(out, c.kept ? "a[kept]b" : "a[]b") << c.condition << " / " << c.ruleSet;
    }
}

TEST(ProcessGlobalVariables, TextOutsideSectionsAndOrdinaryCommentsPassUnchanged)
{
    // The comma and the dot keep the first two comments from being taken as filter comments;
    // without them they would raise an error.
    const std::string text = "<x>\n<!-- a comment, with a comma -->\n<!-- x.y -->\n"
                             "<!-- Condition: R/T -->in<!-- End Condition -->\n"
                             "<!-- Condition: Other -->out<!--End   Condition-->tail</x>";
    EXPECT_EQ(ProcessGlobalVariables(text, "r", "s", "t"),
              "<x>\n<!-- a comment, with a comma -->\n<!-- x.y -->\nin\ntail</x>");
}

TEST(ProcessGlobalVariables, ASectionLeftOpenAtTheEndIsKept)
{
    EXPECT_EQ(ProcessGlobalVariables("a<!-- Condition: Nothing -->rest", "x", "y", "z"), "arest");
}

TEST(ProcessGlobalVariables, MisplacedCommentsAreErrors)
{
    struct Bad {
        const char* text;
        const char* message;
    };
    // The last text has an empty comment body, which still counts as a filter comment because the
    // character set may match nothing.
    const Bad cases[] = {
        {"<!-- Condition: A --><!-- Condition: B -->", "The previous Condition comment is not closed."},
        {"<!-- End Condition -->", "The Condition comment should be before End Condition comment."},
        {"<!-- just words -->", "Expected End Condition comment."},
        {"<!---->", "Expected End Condition comment."},
    };
    for (const Bad& c : cases) {
        try {
            ProcessGlobalVariables(c.text, "A", "S", "T");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST(ProcessGlobalVariables, LargeTextsDoNotExhaustTheStack)
{
    std::string body(4 << 20, 'v');
    // The second comment never closes, so the search runs through a million word characters and
    // must end in "no match", leaving that tail as ordinary text.
    std::string text = "<!--Condition: R-->" + body + "<!-- End Condition --><!--" + std::string(1 << 20, 'w') + "x";
    // The 5 extra bytes are the four of "<!--" and the final x: 4194304 + 1048576 + 5 = 5242885.
    EXPECT_EQ(ProcessGlobalVariables(text, "R", "", "").size(), body.size() + (1 << 20) + 5);
}

} // namespace
