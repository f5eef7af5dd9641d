// What psql holds in its query buffer around a meta-command inside a
// statement: the marks the scanner is given for a statement \r clears.
#include "reading/scripts/PsqlQueryBuffer.h"

#include "texthelpers/ControlBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The script with "|" at each word break and ")" at each bracket close.
std::string Marked(const std::string& script)
{
    std::vector<std::size_t> breaks = {0};
    std::vector<std::size_t> closes;
    reading::ClearedStatementMarks(script, breaks, closes);
    EXPECT_FALSE(breaks.empty());
    EXPECT_EQ(breaks.front(), 0U) << "a break given before is kept";
    std::string out;
    std::size_t b = 1, c = 0;
    for (std::size_t i = 0; i <= script.size(); ++i) {
        for (; c < closes.size() && closes[c] == i; ++c)
            out += ')';
        for (; b < breaks.size() && breaks[b] == i; ++b)
            out += '|';
        if (i < script.size())
            out += script[i];
    }
    return out;
}

} // namespace

// Tried on psql 15: after each \r the INSERT runs and nothing of the text
// before it.
TEST(PsqlQueryBuffer, AClearedStatementClosesWhatItLeavesOpenAtItsReset)
{
    struct Case {
        const char* what;
        std::string script;
        std::string marked;
    };
    const std::vector<Case> cases = {
        {"a bracket", "FOO (a \\r\nINSERT INTO t VALUES (1);\n", "FOO (a )\\r\nINSERT INTO t VALUES (1);\n"},
        {"two brackets and a ; inside them", "FOO ((a; b) \\reset\nSELECT 1;\n", "FOO ((a; b) )\\reset\nSELECT 1;\n"},
        {"a routine's BEGIN ATOMIC and a CASE",
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT CASE WHEN true; \\r\nSELECT 2;\n",
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BE|GIN ATOMIC SELECT CA|SE WHEN true; \\r\nSELECT 2;\n"},
        {"brackets in quotes and comments count for nothing",
         "FOO ('(' \"(\" /* ( */ $$($$ -- (\n\\r\nSELECT 3;\n", "FOO ('(' \"(\" /* ( */ $$($$ -- (\n)\\r\nSELECT 3;\n"},
        {"a closed bracket and words that only begin so",
         "FOO (a) beginning cases \\r\nSELECT 4;\n", "FOO (a) beginning cases \\r\nSELECT 4;\n"},
        {"a statement sent at its ; gets nothing", "SELECT (1);\nBEGIN;\n", "SELECT (1);\nBEGIN;\n"},
        {"a \\r in a string or a dollar quote is text",
         "SELECT ('a \\r\n');\nSELECT ($$ \\r\n$$);\n", "SELECT ('a \\r\n');\nSELECT ($$ \\r\n$$);\n"},
        {"a \\r in a branch psql skips gets nothing", "\\if false\nFOO (a \\r\n\\endif\n",
         "\\if false\nFOO (a \\r\n\\endif\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Marked(c.script), c.marked);
    }
}

// The marks cross to the scanner and the converted text reads them back as
// nothing.
TEST(PsqlQueryBuffer, TheMarksOfAClearedStatementReadBackAsNothing)
{
    const std::string script = "CREATE FUNCTION f() BEGIN ATOMIC SELECT (1; \\r\nSELECT 2;\n";
    std::vector<std::size_t> breaks;
    std::vector<std::size_t> closes;
    reading::ClearedStatementMarks(script, breaks, closes);
    ASSERT_EQ(closes.size(), 1U);
    const std::string marked = morvane_scripts::MarkControlBytes(script, {}, breaks, closes);
    EXPECT_NE(marked.find(std::string(morvane_scripts::kBracketCloseMarker)), std::string::npos);
    EXPECT_EQ(morvane_scripts::RestoreSourceLetters(morvane_scripts::UnmarkControlBytes(marked)), script);
}
