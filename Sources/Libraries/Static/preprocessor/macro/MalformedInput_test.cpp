// Inputs of a few bytes that a fuzzer and a reading of its findings turned
// up: line markers with absurd numbers, conditionals left open at the end of
// a file, and byte pairs that look like a byte-order mark but are none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "macro/testing/RunHelpers.h"
#include "macro/testing/TokenTestHelpers.h"
#include "support/TempDir.h"

namespace MacroPreprocessorChecker {
namespace {

using testing::runPass;

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

struct MarkerCase {
    std::string text;
    std::size_t maxLines;  // lines the result may hold at most
    std::string ends;      // how the result must end
};

// The bound of the output: the padding budget over the source's own line
// ends, and one line end more for each line that holds text.
std::size_t Bound(const std::string& source) { return 2 * Lines(source) + internal::kMaxLinePadding; }

TEST(MalformedInput, LineMarkersNeverPadTheOutputBeyondItsBound)
{
    const MarkerCase cases[] = {
        // 17 bytes once gave 50 MB of blank lines.
        {"#line 50000000\nx\n", Bound("#line 50000000\nx\n"), "\nx\n"},
        {"#line 2147483647\nx\n", Bound("#line 2147483647\nx\n"), "\nx\n"},
        // A number with a suffix is no line marker: 2222222222222222 cut to
        // 32 bits once asked for 1.85e9 lines.
        {"#2222222222222222include\ny\n", 3, "\ny\n"},
        {"#2222222222222222include \"x\"\ny\n", 3, "\ny\n"},
        {"# 0x10 \"f.c\"\ny\n", 3, "\ny\n"},
        // Small jumps are padded so that the text lands on its numbered line.
        {"#line 5\nx\n", 5, "#line 5\n\n\n\nx\n"},
    };
    for (const MarkerCase& c : cases) {
        for (int32_t function : {PREP_FUNC_APPEND, PREP_FUNC_REPLACE}) {
            const auto run = runPass(c.text, function);
            ASSERT_TRUE(run.ok) << c.text << "\n" << run.errors;
            EXPECT_LE(Lines(run.result), c.maxLines) << c.text;
            ASSERT_GE(run.result.size(), c.ends.size()) << c.text;
            EXPECT_EQ(run.result.substr(run.result.size() - c.ends.size()), c.ends) << c.text;
        }
    }

    // Many markers, each moving the numbering far ahead, still share one
    // bound over the source's own lines.
    std::string many;
    for (int i = 1; i <= 200; ++i)
        many += "#line " + std::to_string(i * 100000) + "\nx" + std::to_string(i) + "\n";
    const auto run = runPass(many, PREP_FUNC_APPEND);
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_LE(Lines(run.result), Bound(many));
    EXPECT_NE(run.result.find("\nx200\n"), std::string::npos);
}

TEST(MalformedInput, LineNumbersAboveTheLimitOfCAreRefused)
{
    for (const char* text : {"#line 2147483648\nx\n", "#line 99999999999999999999\nx\n", "# 4294967296 \"f.c\"\nx\n"}) {
        const auto run = runPass(text, PREP_FUNC_REPLACE);
        EXPECT_FALSE(run.ok) << text;
        EXPECT_EQ(run.errors, "t.c : 1 : syntax error: line number out of range\n") << text;
    }
}

struct OpenCase {
    std::string text;
    std::string errors;
};

TEST(MalformedInput, AConditionalLeftOpenAtTheEndOfAFileIsReported)
{
    morvane::testing::TempDir temp;
    temp.write("open.h", "#define IN_HEADER 1\n#ifdef IN_HEADER\nint h;\n");
    temp.write("closed.h", "#if 1\nint c;\n#endif\n");
    const std::string source = (temp / "main.c").string();
    const std::string header = (temp / "open.h").string();
    const OpenCase cases[] = {
        {"#if 1\nx\n", source + " : 1 : syntax error: unterminated conditional directive\n"},
        {"a\n#ifdef A\nb\n", source + " : 2 : syntax error: unterminated conditional directive\n"},
        {"#ifndef A\n#if 0\n#endif\nx\n", source + " : 1 : syntax error: unterminated conditional directive\n"},
        {"#if 0\n#else\n#if 1\ny\n", source + " : 3 : syntax error: unterminated conditional directive\n"},
        // A header must close what it opens, even when its includer would.
        {"#include \"open.h\"\n#endif\n", header + " : 2 : syntax error: unterminated conditional directive\n"},
        // Closed conditionals pass, in the source and in a header.
        {"#if 1\nx\n#elif 2\n#else\n#endif\n#include \"closed.h\"\n", ""},
    };
    for (const OpenCase& c : cases) {
        for (int32_t function : {PREP_FUNC_APPEND, PREP_FUNC_APPEND_REPLACE, PREP_FUNC_REPLACE}) {
            const auto run = runPass(c.text, function, {}, source);
            EXPECT_EQ(run.ok, c.errors.empty()) << c.text;
            EXPECT_EQ(run.errors, c.errors) << c.text;
            if (!run.ok) {
                EXPECT_EQ(run.result, "<untouched>") << c.text;
            }
        }
    }
}

struct MarkCase {
    std::string bytes;
    std::vector<std::string> texts;
    std::size_t errors;
    std::string written;
};

TEST(MalformedInput, OnlyARealByteOrderMarkIsTakenForOne)
{
    const MarkCase cases[] = {
        // FF FF and FE FE are text, not a mark: the byte is reported, and CR
        // LF was never split into two line ends by a UTF-16 reading.
        {"\xFF\xFF" "a\r\nb\r\n", {}, 1, ""},
        {"\xFE\xFE" "a\r\nb\r\n", {}, 1, ""},
        {"\xFF" "a\r\nb", {}, 1, ""},
        // Real marks.
        {std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10), {"a", "b"}, 0, "a\nb"},
        {std::string("\xFE\xFF" "\0a\0\r\0\n\0b", 10), {"a", "b"}, 0, "a\nb"},
        {"\xEF\xBB\xBF" "a\r\nb\r\n", {"a", "b"}, 0, "a\nb\n"},
        {"a\r\nb\r\n", {"a", "b"}, 0, "a\nb\n"},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        testing::ReadText read(c.bytes);
        EXPECT_EQ(read.errors.size(), c.errors);
        EXPECT_EQ(read.texts(), c.texts);
        if (c.errors == 0) {
            EXPECT_EQ(read.written(), c.written);
        }
    }
}

}  // namespace
}  // namespace MacroPreprocessorChecker
