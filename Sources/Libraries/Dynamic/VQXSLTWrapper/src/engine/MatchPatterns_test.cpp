/*
 * Checks the joining of predicates from two sides. A table compares rewritten patterns with the
 * expected text, character for character, so the spacing and parentheses of the joined form count
 * too. A second test rewrites a small stylesheet in memory, compiles and runs it with libxslt, and
 * reads from the output which template took each node. The first shows what is rewritten, the
 * second that the rewritten pattern still matches as meant.
 */
#include "engine/MatchPatterns.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <string>

namespace xsltwrap {
namespace {

struct JoinCase {
    const char* pattern;
    const char* joined;  // what it becomes; the pattern itself when it stays
};

// Runs of predicates that never read the node's position are joined; a
// predicate that could be a number, or reads position() or last(), keeps
// the run apart, as do predicates of other steps and those inside strings.
TEST(MatchPatterns, JoinsOnlyPredicatesThatNeverReadThePosition)
{
    // The parentheses matter because "and" binds tighter than "or": without them the first row
    // would read T__EQ or (T__LT and count = 3). A bare number means a position, so a[b][2] is the
    // second a that has a b, while (b) and (2) would hold for each of them, 2 being true. In
    // c[last()] the call belongs to the inner step, so that row joins. Unbalanced brackets come
    // back unchanged.
    const JoinCase cases[] = {
        {"sub_select//expression[T__EQ or T__LT][count(*[not(self::T__SPACE)]) = 3]",
         "sub_select//expression[(T__EQ or T__LT) and (count(*[not(self::T__SPACE)]) = 3)]"},
        {"expression[T__SLASH][count(*) = 3]", "expression[(T__SLASH) and (count(*) = 3)]"},
        {"a[x]  [y/z] [not(w)]", "a[(x) and (y/z) and (not(w))]"},
        {"primary_key[index_using] | unique_key[index_using][not(identifier)]",
         "primary_key[index_using] | unique_key[(index_using) and (not(identifier))]"},
        {"index_column[*[1][self::column_ref]]", "index_column[*[1][self::column_ref]]"},
        {"a[b]/c[d]", "a[b]/c[d]"},
        {"a[1][b]", "a[1][b]"},
        {"a[b][2]", "a[b][2]"},
        {"a[b][last()]", "a[b][last()]"},
        {"a[b][position() > 1]", "a[b][position() > 1]"},
        {"a[b][$n]", "a[b][$n]"},
        {"a[b][count(c)]", "a[b][count(c)]"},
        {"a[b][@n + 1]", "a[b][@n + 1]"},
        {"a[b][string(c)]", "a[b][string(c)]"},
        {"a[b][c[last()]]", "a[(b) and (c[last()])]"},
        {"a[@n = ']['][b]", "a[(@n = '][') and (b)]"},
        {"a[b = \"x[\"][c]", "a[(b = \"x[\") and (c)]"},
        {"a[b][c or d]", "a[(b) and (c or d)]"},
        {"a[b][last_tspace]", "a[(b) and (last_tspace)]"},
        {"a[b][x/or]", "a[(b) and (x/or)]"},
        {"a[b]][c]", "a[b]][c]"},
        {"a[b][c", "a[b][c"},
        {"key('k', 'v')[b][c]", "key('k', 'v')[(b) and (c)]"},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(JoinPredicates(c.pattern), c.joined) << c.pattern;
}

// The joined stylesheet picks the same templates, through libxslt, as the
// one written with the runs of predicates.
TEST(MatchPatterns, StylesheetMatchesTheSameNodes)
{
    const std::string sheet = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:template match="/"><xsl:apply-templates select="//e"/></xsl:template>
<xsl:template match="s//e[@k = 'a' or @k = 'b'][count(*) = 2]">[<xsl:value-of select="@n"/>]</xsl:template>
<xsl:template match="e"><xsl:value-of select="@n"/>,</xsl:template>
</xsl:stylesheet>)";
    // Nodes 1 and 4 meet both predicates below an s, 4 through the t between. Node 2 has one
    // child, 3 has no s above it and 5 has another k, so these fall to the plain e template.
    const std::string source = R"(<r><s><e n="1" k="a"><x/><y/></e><e n="2" k="b"><x/></e></s>
<e n="3" k="a"><x/><y/></e><s><t><e n="4" k="b"><x/><x/></e></t><e n="5" k="c"><x/><x/></e></s></r>)";
    xmlDocPtr style = xmlReadMemory(sheet.data(), static_cast<int>(sheet.size()), nullptr, "UTF-8", 0);
    ASSERT_NE(style, nullptr);
    // Must come before the compile, which reads the match attributes. Only the s//e template has a
    // run to join, hence 1.
    EXPECT_EQ(JoinMatchPredicates(style), 1);
    xsltStylesheetPtr compiled = xsltParseStylesheetDoc(style);
    ASSERT_NE(compiled, nullptr);
    xmlDocPtr doc = xmlReadMemory(source.data(), static_cast<int>(source.size()), nullptr, "UTF-8", 0);
    ASSERT_NE(doc, nullptr);
    xmlDocPtr result = xsltApplyStylesheet(compiled, doc, nullptr);
    ASSERT_NE(result, nullptr);
    xmlChar* text = nullptr;
    int length = 0;
    ASSERT_EQ(xsltSaveResultToString(&text, &length, result, compiled), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)), "[1]2,3,[4]5,");
    xmlFree(text);
    xmlFreeDoc(result);
    xmlFreeDoc(doc);
    // Frees the style document too, which the compiled stylesheet has owned since the parse.
    xsltFreeStylesheet(compiled);
}

} // namespace
} // namespace xsltwrap
