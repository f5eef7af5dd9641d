/*
 * These tests turn an expression into a token list, fold it and compare the texts of the tokens
 * left over. A condition that folds completely leaves one decimal number, while anything else
 * leaves several tokens or throws. Conversion of number texts by stringToLL is checked on its own
 * at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "macro/testing/TokenTestHelpers.h"

namespace MacroPreprocessorChecker::internal {
namespace {

using testing::ReadText;
using Texts = std::vector<std::string>;

// All remaining tokens are returned, so a fold that stopped halfway cannot pass for a finished
// one.
Texts fold(const std::string& expression)
{
    ReadText read(expression);
    read.list.constFold();
    return read.texts();
}

// The values a C compiler's preprocessor gives these conditions.
TEST(ConstFold, FollowsCPrecedenceAndArithmetic)
{
    struct Case {
        const char* expression;
        const char* value;
    };
    // Several rows tell precedence levels apart: "1 | 2 & 0" is 1 because & goes first, whereas
    // going from left to right would give 0. The rows with word operators expect the same values
    // as the symbols would give.
    const Case cases[] = {
        {"(1 + 2) * 3", "9"},
        {"2 * (3 + 4) - 1", "13"},
        {"((5))", "5"},
        {"1 - 2 - 3", "-4"},
        {"1 || 0 && 0", "1"},
        {"0 && 1 || 1", "1"},
        {"0 == 1 < 2", "0"},
        {"2 > 1 == 1", "1"},
        {"1 | 2 & 0", "1"},
        {"6 ^ 3 | 8", "13"},
        {"- 5", "-5"},
        {"- 0x10", "-16"},
        {"- 010", "-8"},
        {"- - 3", "3"},
        {"2 - -3", "5"},
        {"! 0", "1"},
        {"! 7", "0"},
        {"! 00", "1"},
        {"~0", "-1"},
        {"1 << 64", "1"},
        {"-8 >> 1", "-4"},
        {"-7 / 2", "-3"},
        {"-7 % 2", "-1"},
        {"9223372036854775807 + 1", "-9223372036854775808"},
        {"1 ? 2 : 0 ? 3 : 4", "2"},
        {"0 ? 2 : 0 ? 3 : 4", "4"},
        {"00 ? 1 : 2", "2"},
        {"not 0", "1"},
        {"1 and 0", "0"},
        {"1 or 0", "1"},
        {"6 bitand 3", "2"},
        {"6 xor 3", "5"},
        {"6 bitor 3", "7"},
        {"compl 0", "-1"},
        {"1 not_eq 2", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fold(c.expression), Texts{c.value}) << c.expression;
}

TEST(ConstFold, UnfoldableInputIsLeftForTheCaller)
{
    // A name is not turned into 0 here, so the condition cannot be chosen. In the next check the
    // parentheses stay too, because their group did not shrink to one token.
    EXPECT_EQ(fold("x ? 1 : 2"), (Texts{"x", "?", "1", ":", "2"}));
    EXPECT_EQ(fold("(x + 1)"), (Texts{"(", "x", "+", "1", ")"}));
}

TEST(ConstFold, Errors)
{
    struct Case {
        const char* expression;
        const char* message;
    };
    // The first two come from the multiplicative pass. The last two lack a condition or the
    // operands, which the conditional pass rejects before it folds anything.
    const Case cases[] = {
        {"7 / 0", "division/modulo by zero"},
        {"7 % 0", "division/modulo by zero"},
        {"? 1 : 2", "invalid expression"},
        {"1 ?", "invalid expression"},
    };
    for (const Case& c : cases) {
        try {
            fold(c.expression);
            ADD_FAILURE() << c.expression << " folded";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message) << c.expression;
        }
    }
    // The lowest value has to be computed, since stringToLL would cap 9223372036854775808 at the
    // highest one. The sign before the last 1 follows "/", so it is folded as a prefix before the
    // division.
    ReadText overflow("(0 - 9223372036854775807 - 1) / -1");
    EXPECT_THROW(overflow.list.constFold(), std::overflow_error);
}

TEST(ConstFold, StringToLL)
{
    struct Case {
        const char* text;
        long long value;
    };
    // "0b101" gives 0 because reading stops at the "b", and the value too large for long long is
    // capped at the upper limit.
    const Case cases[] = {{"0x1F", 31}, {"017", 15},       {"08", 8},      {"09", 9},
                          {"018", 1},   {"10UL", 10},      {"0b101", 0},   {"99999999999999999999", 9223372036854775807LL},
                          {"-12", -12}, {"0X10", 16}};
    for (const Case& c : cases)
        EXPECT_EQ(stringToLL(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace MacroPreprocessorChecker::internal
