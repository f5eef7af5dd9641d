/*
 * Each test here feeds a whole source text through the macro pass by way of runPass and looks at
 * the four things a run yields: whether it succeeded, the text written, the error text and the
 * report of undefined names. Most expectations compare complete strings, so blank lines, trailing
 * blanks and line ends are part of what is checked. Under the functions that drop lines, a dropped
 * line must leave an empty one behind, which keeps later lines at their old numbers.
 */
#include "macro/Checker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "macro/testing/RunHelpers.h"
#include "support/TempDir.h"

namespace MacroPreprocessorChecker {
namespace {

using testing::runPass;

TEST(Checker, EmptySourceSucceeds)
{
    const auto run = runPass("", PREP_FUNC_REPLACE);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result, "");
    EXPECT_EQ(run.errors, "");
}

// What each function keeps of the same source.
TEST(Checker, FunctionsDecideWhichLinesStay)
{
    const std::string source =
        "#define N 3\n"
        "#define STMT foo();\n"
        "int a[N];\n"
        "#if 0\n"
        "  skipped\n"
        "#else\n"
        "  STMT\n"
        "#endif\n"
        "#pragma pack(1)\n"
        "#undef N\n";
    struct Case {
        int32_t function;
        const char* result;
    };
    const Case cases[] = {
        {PREP_FUNC_APPEND,
         "#define N 3\n#define STMT foo();\nint a[N];\n#if 0\n  skipped\n#else\n  STMT;\n#endif\n#pragma pack(1)\n#undef N\n"},
        {PREP_FUNC_APPEND_REPLACE, "#define N 3\n#define STMT foo();\nint a[N];\n\n\n\n  STMT;\n\n#pragma pack(1)\n#undef N\n"},
        {-1, "#define N 3\n#define STMT foo();\nint a[N];\n\n\n\n  STMT;\n\n#pragma pack(1)\n#undef N\n"},
        {PREP_FUNC_REPLACE, "\n\nint a[3];\n\n\n\n  foo();\n\n#pragma pack(1)\n\n"},
    };
    for (const Case& c : cases) {
        const auto run = runPass(source, c.function);
        EXPECT_TRUE(run.ok) << run.errors;
        EXPECT_EQ(run.result, c.result) << "function " << c.function;
    }
}

// Append keeps every byte of a source whose macro bodies end in no ";".
TEST(Checker, AppendWritesTheFixtureBackUnchanged)
{
    // The include path points at the sysinc directory beside the fixture, and the real path of
    // main.c is passed as the file name of the run.
    const std::filesystem::path main = std::filesystem::path(MORVANE_FIXTURES_DIR) / "macro" / "gcc_tree" / "main.c";
    const std::string source = morvane::testing::readFile(main);
    DefaultPresetValues presets;
    presets.includePaths = {(main.parent_path() / "sysinc").string()};
    const auto run = runPass(source, PREP_FUNC_APPEND, presets, main.string());
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(run.result, source);
}

TEST(Checker, ConditionsAndTheirFunctions)
{
    struct Case {
        const char* condition;
        int32_t function;
        bool taken;
    };
    // The first two rows differ only in the function: append-replace leaves N as a name, so "N >
    // 2" is not taken, while replace folds 3 > 2. A bare name such as true counts as not taken,
    // and so does sizeof of an unknown struct, without failing the run. In "0 == 1 < 2" the
    // relation goes first, giving 0 == 1 and so 0.
    const Case cases[] = {
        {"#if N > 2", PREP_FUNC_APPEND_REPLACE, false},
        {"#if N > 2", PREP_FUNC_REPLACE, true},
        {"#ifdef N", PREP_FUNC_APPEND_REPLACE, true},
        {"#if defined(N)", PREP_FUNC_APPEND_REPLACE, true},
        {"#if defined N && !defined(M)", PREP_FUNC_REPLACE, true},
        {"#if sizeof(unsigned long) == 8", PREP_FUNC_REPLACE, true},
        {"#if sizeof(char *) == 8", PREP_FUNC_REPLACE, true},
        {"#if sizeof(long double) == 16", PREP_FUNC_REPLACE, true},
        {"#if sizeof(struct x)", PREP_FUNC_REPLACE, false},
        {"#if 0x10 == 16", PREP_FUNC_REPLACE, true},
        {"#if 'A' == 65", PREP_FUNC_REPLACE, true},
        {"#if true", PREP_FUNC_REPLACE, false},
        {"#if 1 || 0 && 0", PREP_FUNC_REPLACE, true},
        {"#if 0 == 1 < 2", PREP_FUNC_REPLACE, false},
        {"#if - 0x10 == -16", PREP_FUNC_REPLACE, true},
        {"#if !00", PREP_FUNC_REPLACE, true},
    };
    for (const Case& c : cases) {
        // The branch body is the only place where "yes" can come from, so finding it means the
        // branch was taken. Plain append could not be tested this way, because it writes untaken
        // branches too.
        const auto run = runPass(std::string("#define N 3\n") + c.condition + "\nyes\n#endif\n", c.function);
        ASSERT_TRUE(run.ok) << c.condition << "\n" << run.errors;
        EXPECT_EQ(run.result.find("yes") != std::string::npos, c.taken) << c.condition;
    }
}

TEST(Checker, ElifAndElseStates)
{
    // Once the first branch has been taken, no later #elif or #else opens again, and a second
    // #else is accepted without an error. Nine source lines give nine output lines.
    const auto run = runPass("#if 1\na\n#elif 1\nb\n#else\nc\n#else\nd\n#endif\n", PREP_FUNC_REPLACE);
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(run.result, "\na\n\n\n\n\n\n\n\n");
    // While no branch has been taken yet, the first true #elif wins; the later "#elif 1" stays
    // closed although its condition holds.
    const auto seeking = runPass("#if 0\na\n#elif 2 > 1\nb\n#elif 1\nc\n#endif\n", PREP_FUNC_REPLACE);
    EXPECT_EQ(seeking.result, "\n\n\nb\n\n\n\n");
}

// Each diagnostic is one line "file : line : prefix message".
TEST(Checker, DiagnosticsNameFileAndLine)
{
    struct Case {
        const char* source;
        bool ok;
        const char* errors;
    };
    // A #warning fails the run just as #error does, but the pass goes on, so both warnings are
    // listed. A directive in an untaken branch reports nothing. A header that cannot be found adds
    // text without a file and line, and the run still succeeds.
    const Case cases[] = {
        {"a\n#endif\n", false, "a.c : 2 : syntax error: #endif without #if\n"},
        {"x\n#error stop now\n", false, "a.c : 2 : #error: #error stop now\n"},
        {"#if 0\n#error not here\n#endif\n", true, ""},
        {"#warning one\n#warning two\n", false, "a.c : 1 : #warning: #warning one\na.c : 2 : #warning: #warning two\n"},
        {"#define\n", false, "a.c : 1 : syntax error: Failed to parse #define\n"},
        {"#if\n#endif\n", false, "a.c : 1 : syntax error: Syntax error in #if\n"},
        {"#if defined(\n#endif\n", false, "a.c : 1 : syntax error: failed to evaluate #if condition\n"},
        {"#if 1 / 0\n#endif\n", false, "a.c : 1 : syntax error: failed to evaluate #if condition, division/modulo by zero\n"},
        {"#include\n", false, "a.c : 1 : syntax error: No header in #include\n"},
        {"int \xE9;\n", false,
         "a.c : 1 : unhandled char error: The code contains unhandled character(s) (character code=233). Neither "
         "unicode nor extended ascii is supported.\n"},
        {"#include \"no-such-header.h\"\nint x;\n", true, "Preprocessor> Header not found : \"no-such-header.h\"\n"},
        {"#\n# 12\nx\n", true, ""},
        // Lines inside comments and continued literals count like any other.
        {"/* a\n b */\nx = \"s\\\nt\";\n#error here\n", false, "a.c : 5 : #error: #error here\n"},
    };
    for (const Case& c : cases) {
        const auto run = runPass(c.source, PREP_FUNC_REPLACE, {}, "a.c");
        EXPECT_EQ(run.ok, c.ok) << c.source;
        EXPECT_EQ(run.errors, c.errors) << c.source;
        // The marker still being there shows that a failed run wrote nothing into the result.
        if (!c.ok) {
            EXPECT_EQ(run.result, "<untouched>");
        }
    }
}

// A dropped line that holds a comment over several lines leaves as many
// empty lines as it had.
TEST(Checker, DroppedMultiLineCommentsKeepTheirLines)
{
    // The comment belongs to the dropped #define, so its two lines become two empty ones, and its
    // text does not come along when X is expanded.
    EXPECT_EQ(runPass("#define X 1 /* a\n b */\nX\n", PREP_FUNC_REPLACE).result, "\n\n1 \n");
    EXPECT_EQ(runPass("#if 0\n/* a\n b */\n#endif\nY\n", PREP_FUNC_REPLACE).result, "\n\n\n\nY\n");
}

TEST(Checker, CrLfSourcesKeepTheirLineEnds)
{
    // The line end inside the comment stays CRLF as well. In the next check the source mixes both
    // kinds, and the output uses LF throughout.
    EXPECT_EQ(runPass("#define X 1\r\n/* a\r\n b */ X\r\n", PREP_FUNC_REPLACE).result, "\r\n/* a\r\n b */ 1\r\n");
    EXPECT_EQ(runPass("a\r\nb\n", PREP_FUNC_REPLACE).result, "a\nb\n");
}

TEST(Checker, TopLevelHashOperators)
{
    // These operators work outside any macro body too: # turns the next token into a string and ##
    // joins its neighbours. Blanks around ## do not separate the joined parts, but one is left
    // after them.
    EXPECT_EQ(runPass("a # b\n", PREP_FUNC_REPLACE).result, "a \"b\"\n");
    EXPECT_EQ(runPass("x##y\n", PREP_FUNC_REPLACE).result, "xy\n");
    EXPECT_EQ(runPass("x ## y\n", PREP_FUNC_REPLACE).result, "xy \n");
}

TEST(Checker, NamesLeftUndefinedAreReported)
{
    DefaultPresetValues presets;
    // X is listed as undefined, which outweighs both the preset X=9 and the two #define lines, so
    // the #ifdef is not taken.
    presets.undefined = {"X"};
    presets.defines = {"X=9"};
    const auto run = runPass("#define X 5 + 1\n#define X 7\n#ifdef X\nyes\n#endif\n", PREP_FUNC_REPLACE, presets);
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(run.result.find("yes"), std::string::npos);
    ASSERT_EQ(run.report->count("X"), 1U);
    // The report keeps the first body met in the source, not 7 or the preset 9, and writes it
    // without blanks.
    EXPECT_EQ(run.report->at("X"), "5+1");
}

TEST(Checker, SemicolonSupplementOfAppendReplace)
{
    struct Case {
        const char* source;
        const char* last;
    };
    // A ";" is added after a use whose macro body ends in ";" or "}", unless the source already
    // has one there. A blank after the final ";" of the body, as in ENDS, turns the supplement
    // off.
    const Case cases[] = {
        {"#define STMT foo();\nSTMT\n", "STMT;\n"},
        {"#define STMT foo();\nSTMT;\n", "STMT;\n"},
        {"#define BLK { x(); }\nBLK\n", "BLK;\n"},
        {"#define ENDS foo(); \nENDS\n", "ENDS\n"},
    };
    for (const Case& c : cases) {
        const auto run = runPass(c.source, PREP_FUNC_APPEND_REPLACE);
        // Everything after the kept #define line is compared. Without any line end, npos + 1 would
        // wrap to 0 and the whole result would be compared.
        const std::size_t line = run.result.find('\n');
        EXPECT_EQ(run.result.substr(line + 1), c.last) << c.source;
    }
}

}  // namespace
}  // namespace MacroPreprocessorChecker
