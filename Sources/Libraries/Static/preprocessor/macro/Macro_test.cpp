// Macro expansion, seen through the "Replace" function of the macro pass.
#include "macro/Macro.h"

#include <gtest/gtest.h>

#include "macro/testing/RunHelpers.h"
#include "macro/testing/TokenTestHelpers.h"

namespace MacroPreprocessorChecker {
namespace {

using testing::runPass;
using Texts = std::vector<std::string>;

// Only the text after the last newline is read, so the blanked lines of the definitions drop out.
// Text ending in a newline would yield no tokens, so no source in the table may end in one.
Texts lastLineTokens(const std::string& text)
{
    const std::size_t start = text.rfind('\n');
    return testing::ReadText(start == std::string::npos ? text : text.substr(start + 1)).texts();
}

TEST(MacroExpansion, Cases)
{
    struct Case {
        const char* source;
        Texts last;
    };
    // Rows compare token texts, so blanks between tokens go unchecked. S(G) yields "2": the
    // argument is expanded before # quotes it, unlike in standard C. E(a) leaves the variadic part
    // empty, and ## then drops the comma before it. The counters must read 0, 1, 2, which fails if
    // an argument is expanded twice on the way to the output.
    const Case cases[] = {
        {"#define F(x) #x\nF(a  +  b)", {"\"a + b\""}},
        {"#define G 2\n#define S(x) #x\nS(G)", {"\"2\""}},
        {"#define H # ## #\nH", {"#", "#"}},  // the one token "##", read back
        {"#define E(fmt, ...) f(fmt, ## __VA_ARGS__)\nE(a)", {"f", "(", "a", ")"}},
        {"#define E(fmt, ...) f(fmt, ## __VA_ARGS__)\nE(a, b, c)", {"f", "(", "a", ",", "b", ",", "c", ")"}},
        {"#define J(a, b) a ## b\nJ(x, y)", {"xy"}},
        {"#define J(a, b) a ## b\nJ(+, =)", {"+="}},
        {"#define P() 1\nP() P(7)", {"1", "1"}},
        {"#define A A\nA", {"A"}},
        {"#define F(x) x\nF(F(1))", {"1"}},
        {"#define N(x) x\n#define M N\nM(3)", {"3"}},
        {"#define ID(x) x\nID(__COUNTER__) ID(__COUNTER__) __COUNTER__", {"0", "1", "2"}},
        {"#define C 1 /* note */ + 2\nC", {"1", "+", "2"}},
        {"#define D defined X\n#define X\nD", {"1"}},
        {"#define FL(x) x\nFL x", {"FL", "x"}},
        {"#define T unsigned long\nT v;", {"unsigned", "long", "v", ";"}},
    };
    for (const Case& c : cases) {
        const auto run = runPass(c.source, PREP_FUNC_REPLACE);
        EXPECT_TRUE(run.ok) << c.source << "\n" << run.errors;
        EXPECT_EQ(lastLineTokens(run.result), c.last) << c.source << "\n-> " << run.result;
    }
}

TEST(MacroExpansion, ExpansionErrorsBecomeDiagnostics)
{
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"#define J(a, b) a ## b\nJ(+, -)", "t.c : 1 : syntax error: failed to expand 'J', Invalid ## usage when expanding 'J'.\n"},
        {"#define Q(a, b) a\nQ(1)", "t.c : 2 : syntax error: failed to expand 'Q', Wrong number of parameters for macro 'Q'.\n"},
        {"#define F(x) x\nF(\n#define y\n)",
         "t.c : 3 : syntax error: failed to expand 'F', it is invalid to use a preprocessor directive as macro parameter\n"},
    };
    for (const Case& c : cases) {
        const auto run = runPass(c.source, PREP_FUNC_REPLACE);
        EXPECT_FALSE(run.ok) << c.source;
        EXPECT_EQ(run.result, "<untouched>");
        EXPECT_EQ(run.errors, c.error) << c.source;
    }
}

// A continued value is one logical line: written as blanks, so that the lines
// after the use keep their numbers.
TEST(MacroExpansion, ContinuedValueKeepsTheLineCount)
{
    const auto run = runPass("#define M a \\\n  b\nM\nnext\n", PREP_FUNC_REPLACE);
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(run.result, "\n\na    b\nnext\n");
}

TEST(MacroExpansion, Presets)
{
    DefaultPresetValues presets;
    // X is given twice and the output shows 1, so the first preset wins. FLAG has no value yet
    // counts as defined for #ifdef.
    presets.defines = {"X=1", "WIDE=unsigned int", "SQ(v)=((v)*(v))", "FLAG", "X=2"};
    const auto run = runPass("X WIDE SQ(3)\n#ifdef FLAG\nflag\n#endif\n", PREP_FUNC_REPLACE, presets);
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(run.result, "1 unsigned int ((3)*(3))\n\nflag\n\n");

    // The text is split at '=' into the name "F(" and the value "x"; the parameter list never
    // closes, so the run fails without a source position.
    presets.defines = {"F(=x"};
    const auto bad = runPass("F\n", PREP_FUNC_REPLACE, presets);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.errors, "ERROR!!! std::exception : bad macro syntax. macroname=F( value=x.\n");
}

TEST(MacroDefinition, ParsesParameterLists)
{
    std::vector<std::string> files;
    struct Case {
        const char* definition;
        bool ok;
        bool functionLike;
        std::vector<std::string> parameters;
        bool variadic;
    };
    // A blank before the parenthesis makes F object-like, with "(a) a" as its value. A bare "..."
    // is stored as __VA_ARGS__, while "args..." keeps its own name.
    const Case cases[] = {
        {"F(a, b) a", true, true, {"a", "b"}, false},
        {"F (a) a", true, false, {}, false},
        {"V(x, ...) x", true, true, {"x", "__VA_ARGS__"}, true},
        {"N(args...) args", true, true, {"args"}, true},
        {"E()", true, true, {}, false},
        {"U(a, b", false, true, {}, false},
    };
    for (const Case& c : cases) {
        testing::ReadText read(c.definition);
        internal::Macro macro(&files);
        EXPECT_EQ(macro.parseDefine(read.list.front), c.ok) << c.definition;
        // After a failed parse no field is examined, so the remaining columns of such a row carry
        // no expectation.
        if (!c.ok)
            continue;
        EXPECT_EQ(macro.functionLike(), c.functionLike) << c.definition;
        EXPECT_EQ(macro.parameterNames, c.parameters) << c.definition;
        EXPECT_EQ(macro.isVariadic, c.variadic) << c.definition;
    }
}

}  // namespace
}  // namespace MacroPreprocessorChecker
