/*
 * Feeds short source strings to the test reader and compares the token texts, the text written
 * back and the verdicts on operator words with the expected ones. The first test covers joining
 * alone; the later ones also look at layout and at single tokens of the list.
 */
#include <gtest/gtest.h>

#include "macro/testing/TokenTestHelpers.h"

namespace MacroPreprocessorChecker::internal {
namespace {

using testing::ReadText;
using Texts = std::vector<std::string>;

TEST(OperatorCombination, JoinsAdjacentOperatorCharacters)
{
    struct Case {
        const char* in;
        Texts out;
    };
    // The rows hold near pairs: `+ =` stays two tokens while `<< =` joins, and `a&=b` joins in an
    // if condition but splits inside a call's parentheses and in a parameter declaration.
    const Case cases[] = {
        {"a+=b", {"a", "+=", "b"}},
        {"a+ =b", {"a", "+", "=", "b"}},
        {"a<<=b", {"a", "<<=", "b"}},
        {"a<< =b", {"a", "<<=", "b"}},
        {"a<<==b", {"a", "<<", "==", "b"}},
        {"x++ ;", {"x", "++", ";"}},
        {"1++2", {"1", "+", "+", "2"}},
        {"a&&b||c", {"a", "&&", "b", "||", "c"}},
        {"a&=b", {"a", "&=", "b"}},
        {"void f(int&=x);", {"void", "f", "(", "int", "&", "=", "x", ")", ";"}},
        {"if(a&=b)", {"if", "(", "a", "&=", "b", ")"}},
        {"return g(a&=b);", {"return", "g", "(", "a", "&", "=", "b", ")", ";"}},
        {"p->q::r", {"p", "->", "q", "::", "r"}},
        {"1.5, 1 . 5, 1.f, 1.e+5, .5, a.b", {"1.5", ",", "1.5", ",", "1.f", ",", "1.e+5", ",", ".5", ",", "a", ".", "b"}},
        {"0x1p+3 0x1e+3 017e+3", {"0x1p+3", "0x1e", "+", "3", "017e", "+", "3"}},
        {"f(...) . ..", {"f", "(", "...", ")", ".", ".", "."}},
        {"a +\n= b", {"a", "+", "=", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadText(c.in).texts(), c.out) << c.in;
}

TEST(OperatorCombination, LayoutBetweenJoinedTokensStays)
{
    // The blank is kept but ends up behind the joined operator, so the written text has as many
    // characters as the source.
    ReadText read("a<< =b");
    EXPECT_EQ(read.written(), "a<<= b");
    ReadText fraction("x = 1 . 5;");
    EXPECT_EQ(fraction.texts(), (Texts{"x", "=", "1.5", ";"}));
}

TEST(OperatorCombination, AlternativeOperatorWordsInPlace)
{
    ReadText unary("not x");
    EXPECT_TRUE(isAlternativeUnaryOp(unary.list.front, "not"));
    ReadText binary("a bitand 3");
    const Token* word = binary.list.front->nextSkip();
    EXPECT_TRUE(isAlternativeBinaryOp(word, "bitand"));
    // With nothing on its left the word has no first operand and stays a plain name.
    ReadText leading("bitand 3");
    EXPECT_FALSE(isAlternativeBinaryOp(leading.list.front, "bitand"));
}

}  // namespace
}  // namespace MacroPreprocessorChecker::internal
