/*
 * Checks the token model with hand-made tokens and positions, without the tokenizer: flags, column
 * counting, the file table, writing back, copying and deleting. Each test has its own file table,
 * declared before the list and locations that point to it, so that it outlives them.
 */
#include "macro/Token.h"

#include <gtest/gtest.h>

#include <sstream>

namespace MacroPreprocessorChecker::internal {
namespace {

TEST(TokenModel, FlagsFollowTheText)
{
    std::vector<std::string> files;
    const Location at(&files);
    struct Case {
        const char* text;
        char op;
        bool isName, isNumber, isComment;
    };
    // One-character rows expect op to be filled even for a letter or a digit, and the layout text
    // `_SPACE_` is expected to count as a name.
    const Case cases[] = {
        {"x", 'x', true, false, false},   {"7", '7', false, true, false},  {"-5", 0, false, true, false},
        {"-", '-', false, false, false},  {"//c", 0, false, false, true},   {"/*", 0, false, false, true},
        {"/", '/', false, false, false},  {"$v", 0, true, false, false},    {"_SPACE_", 0, true, false, false},
    };
    for (const Case& c : cases) {
        const Token t(c.text, at, false);
        EXPECT_EQ(t.op, c.op) << c.text;
        EXPECT_EQ(t.isName, c.isName) << c.text;
        EXPECT_EQ(t.isNumber, c.isNumber) << c.text;
        EXPECT_EQ(t.isComment, c.isComment) << c.text;
    }
}

TEST(TokenModel, AdjustCountsOnlyCarriageReturnsAsLines)
{
    std::vector<std::string> files;
    Location loc(&files);
    loc.col = 3;
    loc.adjust("ab");
    EXPECT_EQ(loc.col, 5U);

    loc.line = 1;
    loc.col = 5;
    loc.adjust("a\r\nb");
    EXPECT_EQ(loc.line, 2U);
    EXPECT_EQ(loc.col, 2U);

    loc.line = 1;
    loc.col = 5;
    // Here the line feed counts as a column like the two letters, so 5 becomes 8.
    loc.adjust("a\nb");
    EXPECT_EQ(loc.line, 1U);
    EXPECT_EQ(loc.col, 8U);
}

TEST(TokenModel, FileTableLookups)
{
    std::vector<std::string> files = {"a.c"};
    Location loc(&files);
    // One past the end of a table with a single entry.
    loc.fileIndex = 1;
    EXPECT_EQ(loc.file(), "");
    TokenList list(&files);
    EXPECT_EQ(list.fileIndex("a.c"), 0U);
    // Looking up a known name must not grow the table.
    EXPECT_EQ(files.size(), 1U);
    EXPECT_EQ(list.fileIndex("b.h"), 1U);
    EXPECT_EQ(files.size(), 2U);
}

TEST(TokenModel, ToFilePlacesTokensOnTheirLines)
{
    std::vector<std::string> files;
    TokenList list(&files);
    Location l1(&files);
    l1.col = 1;
    Location l1b = l1;
    l1b.col = 2;
    Location l1c = l1;
    l1c.col = 3;
    Location l3 = l1;
    l3.line = 3;
    // The list owns these tokens and deletes them in its destructor.
    list.push_back(new Token("a", l1, false));
    list.push_back(new TokenSpaces(l1b, l1c, false));
    list.push_back(new Token("b", l1c, false));
    list.push_back(new Token("hidden", l1c, true));
    list.push_back(new Token("c", l3, false));
    std::ostringstream out;
    EXPECT_TRUE(list.ToFile(out));
    EXPECT_EQ(out.str(), "a b\n\nc");
}

TEST(TokenModel, CopyKeepsFirstTokenThenOnlySignificantOnes)
{
    std::vector<std::string> files;
    TokenList list(&files);
    Location a(&files), b(&files);
    a.col = 1;
    b.col = 3;
    list.push_back(new TokenSpaces(a, b, false));
    list.push_back(new Token("x", b, false));
    list.push_back(new TokenSpaces(a, b, false));
    list.push_back(new Token("y", b, false));
    // The leading blank is kept as the first token while the blank between x and y is dropped, so
    // y follows x directly.
    TokenList copy(list);
    ASSERT_NE(copy.front, nullptr);
    EXPECT_TRUE(copy.front->SkipWhenNextOrPrev());
    EXPECT_EQ(copy.front->location, a);
    EXPECT_EQ(copy.front->next->text, "x");
    EXPECT_EQ(copy.front->next->next->text, "y");
    EXPECT_EQ(copy.back->text, "y");
}

TEST(TokenModel, DeleteTokenKeepsTheEnds)
{
    std::vector<std::string> files;
    TokenList list(&files);
    list.push_back(new Token("only", Location(&files), false));
    // Null must leave the list as it was.
    list.deleteToken(nullptr);
    EXPECT_EQ(list.front, list.back);
    // A sole token is both front and back, so both have to be reset.
    list.deleteToken(list.front);
    EXPECT_EQ(list.front, nullptr);
    EXPECT_EQ(list.back, nullptr);
}

}  // namespace
}  // namespace MacroPreprocessorChecker::internal
