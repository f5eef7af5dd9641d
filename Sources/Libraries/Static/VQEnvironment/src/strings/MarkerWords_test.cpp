/*
 * Passes source text through HandleMorvaneReplaceSymbols and compares the whole result, first for
 * the places a marker word can take in a literal, then for each word in turn.
 */
#include "strings/MarkerWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The order matters: the last test pairs each index with the constant at the same index, and the
// first test picks words by index.
const char* const M[] = {
    "MORVANE_REPLACE_INFORMATION_SEPARATOR_FOUR", "MORVANE_REPLACE_INFORMATION_SEPARATOR_THREE",
    "MORVANE_REPLACE_INFORMATION_SEPARATOR_TWO",  "MORVANE_REPLACE_INFORMATION_SEPARATOR_ONE",
    "MORVANE_REPLACE_ESCAPE",                     "MORVANE_REPLACE_SUBSTITUTE",
    "MORVANE_REPLACE_END_OF_MEDIUM",              "MORVANE_REPLACE_CANCEL",
};

std::string Q(const std::string& s) { return "\"" + s + "\""; }

TEST(MarkerWords, LiteralsAreCutAtEachMarkerWord)
{
    // The names count from one, so m4 is M[3] and its constant is Sep.A.
    const std::string m1 = M[0], m4 = M[3], m5 = M[4], m6 = M[5], m8 = M[7];
    struct Row {
        std::string in;
        std::string out;
    } rows[] = {
        {"x = " + Q("a" + m1 + "b") + ";", "x = (" + Q("a") + " + Sep.D + " + Q("b") + ");"},
        {Q(m8), "(Sep.H)"},
        {Q(m5 + "x"), "(Sep.E + " + Q("x") + ")"},
        {Q("x" + m5), "(" + Q("x") + " + Sep.E)"},
        {Q("a" + m4 + "b" + m1 + "c"), "(" + Q("a") + " + Sep.A + " + Q("b") + " + Sep.D + " + Q("c") + ")"},
        {Q("a" + m1 + m1 + "b"), "(" + Q("a") + " + Sep.D + " + Q("") + " + Sep.D + " + Q("b") + ")"},
        {Q("say \\\"" + m6 + "\\\""), "(" + Q("say \\\"") + " + Sep.F + " + Q("\\\"") + ")"},
        // Outside literals, in literals without them, after an unterminated quote: untouched.
        {m1 + " " + Q("plain") + " " + m1, m1 + " " + Q("plain") + " " + m1},
        {Q("ok") + " \"open " + m1, Q("ok") + " \"open " + m1},
        {"", ""},
        {"no quotes at all", "no quotes at all"},
    };
    // The input is copied because the function rewrites its argument in place; the original is
    // printed on a mismatch.
    for (const auto& r : rows) {
        std::string text = r.in;
        VQDB::HandleMorvaneReplaceSymbols(text);
        EXPECT_EQ(text, r.out) << r.in;
    }
}

TEST(MarkerWords, EveryWordHasItsConstant)
{
    const char* const constants[] = {"Sep.D", "Sep.C", "Sep.B", "Sep.A", "Sep.E", "Sep.F", "Sep.G", "Sep.H"};
    for (int k = 0; k < 8; ++k) {
        std::string text = Q(std::string("a") + M[k] + "b") + " " + Q("c");
        VQDB::HandleMorvaneReplaceSymbols(text);
        // The second literal has no marker word and must come back without parentheses, which also
        // shows that the scan goes on after a rewritten literal.
        EXPECT_EQ(text, "(" + Q("a") + " + " + constants[k] + " + " + Q("b") + ") " + Q("c"));
    }
}

} // namespace
