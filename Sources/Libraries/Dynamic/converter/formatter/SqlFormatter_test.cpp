// The formatter engine: settings, the entry point, the output primitives and
// the writing of whitespace tokens, on hand-written trees. Elements without
// rule entries take the generic course, so the engine shows through the
// PostgreSQL formatter unchanged.
#include <gtest/gtest.h>

#include "formatter/PostgreSQLFormatter.h"
#include "testing/TreeText.h"

using converter::testing::E;
using converter::testing::S;
using converter::testing::T;
using sqlformat::PostgreSQLFormatter;

namespace {

std::string Format(const std::string& tree, PostgreSQLFormatter& formatter)
{
    std::string out = "<unchanged>";
    EXPECT_EQ(formatter.FormatCode(tree, out), 0) << tree;
    return out;
}

std::string Format(const std::string& tree)
{
    PostgreSQLFormatter formatter;
    return Format(tree, formatter);
}

} // namespace

TEST(SqlFormatterSettings, IndentLengthCharacterAndKeywordCase)
{
    PostgreSQLFormatter formatter;
    EXPECT_EQ(formatter.m_indentLength, 4u);
    EXPECT_EQ(formatter.m_indentChar, ' ');
    EXPECT_EQ(formatter.m_keyWordCase, 2);
    for (unsigned length : {0u, 11u, 12u}) {
        formatter.SetIndentLength(length);
        EXPECT_EQ(formatter.m_indentLength, 4u) << length;
    }
    formatter.SetIndentLength(10);
    EXPECT_EQ(formatter.m_indentLength, 10u);
    formatter.SetIndentLength(1);
    EXPECT_EQ(formatter.m_indentLength, 1u);

    formatter.SetIndentChar("tabs");
    EXPECT_EQ(formatter.m_indentChar, ' ');
    formatter.SetIndentChar("TAB");
    EXPECT_EQ(formatter.m_indentChar, '\t');
    formatter.SetIndentChar("Space");
    EXPECT_EQ(formatter.m_indentChar, ' ');

    formatter.SetKeyWordCase("UPPER");
    EXPECT_EQ(formatter.m_keyWordCase, 1);
    formatter.SetKeyWordCase("uppercase");
    EXPECT_EQ(formatter.m_keyWordCase, 1);
    formatter.SetKeyWordCase("lower");
    EXPECT_EQ(formatter.m_keyWordCase, 0);
}

TEST(SqlFormatterEntry, TextThatIsNoDocumentLeavesTheOutput)
{
    PostgreSQLFormatter formatter;
    for (const char* text : {"", "not xml", "<open>", "<?xml version=\"1.0\"?>"}) {
        std::string out = "kept";
        EXPECT_EQ(formatter.FormatCode(text, out), -1) << text;
        EXPECT_EQ(out, "kept");
    }
    // Each call starts again: settings stay, run state and output do not.
    std::string out = "old text";
    EXPECT_EQ(formatter.FormatCode(E("SQL", {T("TIDENT", "a")}), out), 0);
    EXPECT_EQ(out, "a");
}

TEST(SqlFormatterEntry, TreesDeeperThanTheParserDefaultLimitAreFormatted)
{
    std::string tree = T("TIDENT", "x");
    for (int i = 0; i < 400; ++i)
        tree = "<expression_" + std::to_string(i % 3) + ">" + tree + "</expression_" + std::to_string(i % 3) + ">";
    EXPECT_EQ(Format(tree), "x");
}

TEST(SqlFormatterPrimitives, IndentsAndLineBreaks)
{
    PostgreSQLFormatter formatter;
    formatter.m_indent = "  ";
    std::string out;
    formatter.addGlobalIndent(out);
    EXPECT_EQ(out, "");
    sqlformat::SqlFormatter::addNewLine(out, 2);
    EXPECT_EQ(out, "");

    formatter.decreaseGlobalIndent(3);
    EXPECT_EQ(formatter.m_globalIndent, "");
    formatter.increaseGlobalIndent(1);
    EXPECT_EQ(formatter.m_globalIndent, "  ");
    formatter.increaseGlobalIndent(2);
    formatter.decreaseGlobalIndent(1);
    EXPECT_EQ(formatter.m_globalIndent, "    ");

    out = "a \t ";
    sqlformat::SqlFormatter::removeUnnecessarySpaces(out);
    EXPECT_EQ(out, "a");
    sqlformat::SqlFormatter::addNewLine(out, 2);
    EXPECT_EQ(out, "a\n\n");
    sqlformat::SqlFormatter::addNewLine(out, 1);
    EXPECT_EQ(out, "a\n\n");
    formatter.addGlobalIndent(out);
    EXPECT_EQ(out, "a\n\n    ");
    formatter.addIndent(out, 1);
    EXPECT_EQ(out, "a\n\n      ");
}

// The whitespace token after a token, written by the generic course.
TEST(SqlFormatterWhitespace, BlanksLineBreaksAndComments)
{
    struct Case {
        const char* what;
        std::string tree;
        std::string expected;
    } cases[] = {
        {"line breaks collapse, the source's indentation goes",
         E("SQL", {T("TIDENT", "a"), S("\n\n\n    "), T("TIDENT", "b")}), "a\nb"},
        {"blanks between identifiers become one space", E("SQL", {T("TIDENT", "a"), S("  \t "), T("TIDENT", "b")}),
         "a b"},
        {"no blank before a closing bracket", E("SQL", {T("TIDENT", "a"), S("  "), T("T__RIGHT", ")")}), "a)"},
        {"no blank after an opening bracket", E("SQL", {T("T__LEFT", "("), S("  "), T("TIDENT", "a")}), "(a"},
        {"a line comment keeps its line break; blanks after it go",
         E("SQL", {T("TIDENT", "a"), S(" -- note\n  "), T("TIDENT", "b")}), "a -- note\nb"},
        {"a comment at the end of the text", E("SQL", {T("TIDENT", "a"), S(" --end")}), "a --end"},
        {"a block comment is copied whole", E("SQL", {T("TIDENT", "a"), S(" /* x\n  y */ "), T("TIDENT", "b")}),
         "a /* x\n  y */ b"},
        {"\"/*/\" is a whole comment", E("SQL", {T("TIDENT", "a"), S("/*/x"), T("TIDENT", "b")}), "a/*/b"},
        {"an unterminated block comment runs to the end", E("SQL", {T("TIDENT", "a"), S(" /* open")}), "a /* open"},
        {"carriage returns and single hyphens are dropped",
         E("SQL", {T("TIDENT", "a"), S("\r\n-\r"), T("TIDENT", "b")}), "a\nb"},
        {"a leading whitespace token with a line break still writes it",
         E("SQL", {S("  \n  "), T("TIDENT", "a")}), "\na"},
        {"blanks before a line break are dropped", E("SQL", {T("TIDENT", "a"), S("   \n"), T("TIDENT", "b")}),
         "a\nb"},
        {"no whitespace text writes nothing", E("SQL", {T("TIDENT", "a"), "<T__SPACE type=\"TOKEN\"/>", T("TIDENT", "b")}),
         "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.tree), c.expected) << c.what;
}

TEST(SqlFormatterWhitespace, JoinedLinesTurnEachLineBreakIntoASpace)
{
    // A WHERE clause's search condition joins its lines: three line breaks
    // and four blanks give three spaces, and the blanks add none.
    const std::string tree =
        E("where_clause", {T("T__WHERE", "WHERE"), S(" "),
                           E("search_condition", {T("TIDENT", "a"), S("\n\n\n    "), T("TIDENT", "b")})});
    EXPECT_EQ(Format(tree), "WHERE a   b");
}

TEST(SqlFormatterLookAround, NextTokenAndLineEnds)
{
    PostgreSQLFormatter formatter;
    const std::string tree = E("SQL", {E("a", {T("TIDENT", "x")}), S("\n  "), E("b", {T("TIDENT", "y"), S("  ")}),
                                       E("c", {}), T("TIDENT", "z")});
    xmlDocPtr doc = xmlReadMemory(tree.data(), static_cast<int>(tree.size()), nullptr, nullptr, 0);
    ASSERT_NE(doc, nullptr);
    xmlNodePtr root = xmlDocGetRootElement(doc);
    xmlNodePtr a = root->children, space = a->next, b = space->next, c = b->next;
    xmlNodePtr x = a->children, y = b->children, trailing = y->next;

    EXPECT_EQ(sqlformat::SqlFormatter::getNext(x), space);  // up to the parent's sibling
    EXPECT_EQ(sqlformat::SqlFormatter::getNext(trailing), c);
    EXPECT_EQ(sqlformat::getChildElementNode(root), x);
    EXPECT_TRUE(formatter.checkNextNonSpaceToken(a, "B"));
    EXPECT_FALSE(formatter.checkNextNonSpaceToken(space, "b"));
    EXPECT_TRUE(formatter.checkNextTokenValue(c, "Z"));
    EXPECT_FALSE(formatter.checkNextTokenValue(b, "Z"));
    EXPECT_EQ(sqlformat::SqlFormatter::xmlicasecmp(BAD_CAST "token", BAD_CAST "TOKEN"), 0);
    EXPECT_NE(sqlformat::SqlFormatter::xmlicasecmp(BAD_CAST "TOKENS", BAD_CAST "TOKEN"), 0);

    // Before a whitespace token that brings a line break only the blanks go.
    std::string out = "x  ";
    formatter.addNewLineIfNeed(out, x);
    EXPECT_EQ(out, "x");
    // Before one of blanks alone the line is ended.
    out = "y ";
    formatter.addNewLineIfNeed(out, y);
    EXPECT_EQ(out, "y\n");
    // Nothing follows: the line is ended.
    out = "z";
    formatter.addNewLineIfNeed(out, root->last);
    EXPECT_EQ(out, "z\n");
    xmlFreeDoc(doc);
}
