// The "Replace" function against the system's C preprocessor: the same
// significant tokens, while every line of the source stays on its number.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "support/TempDir.h"
#include "macro/Checker.h"
#include "macro/testing/TokenTestHelpers.h"

namespace MacroPreprocessorChecker {
namespace {

namespace fs = std::filesystem;

const fs::path kTree = fs::path(MORVANE_FIXTURES_DIR) / "macro" / "gcc_tree";

std::string runCompilerPreprocessor(const fs::path& out)
{
    const std::string command = "cd '" + kTree.string() +
                                "' && gcc -E -P -DFOO=3 '-DBAR(x)=((x)*2)' -DFLAG -Isysinc main.c > '" + out.string() +
                                "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return morvane::testing::readFile(out);
}

// Significant tokens, comments left out.
std::vector<std::string> significant(const std::string& text)
{
    testing::ReadText read(text);
    std::vector<std::string> out;
    for (const std::string& t : read.texts()) {
        if (!(t.size() > 1 && t[0] == '/' && (t[1] == '/' || t[1] == '*')))
            out.push_back(t);
    }
    return out;
}

std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(GccParity, ReplaceGivesTheCompilersTokensOnTheSourceLines)
{
    morvane::testing::TempDir temp;
    const std::string expected = runCompilerPreprocessor(temp / "gcc.out");
    ASSERT_FALSE(expected.empty()) << "gcc -E -P failed";

    const std::string source = morvane::testing::readFile(kTree / "main.c");
    DefaultPresetValues presets;
    presets.defines = {"FOO=3", "BAR(x)=((x)*2)", "FLAG"};
    presets.includePaths = {(kTree / "sysinc").string()};
    Command command;
    command.function = PREP_FUNC_REPLACE;
    std::string result, errors;
    auto report = std::make_shared<std::map<std::string, std::string>>();
    ASSERT_TRUE(Checker::PreprocessFile((kTree / "main.c").string(), source, result, command, presets, errors, report))
        << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(lineCount(result), lineCount(source));

    // The include lines stay in the text (the headers themselves do not);
    // the compiler puts the headers' text there, which here is none.
    std::string withoutIncludes;
    std::istringstream lines(result);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#include", 0) != 0)
            withoutIncludes += line + "\n";
    }
    EXPECT_EQ(significant(withoutIncludes), significant(expected)) << result;

    // Spot checks of the line placement.
    std::vector<std::string> resultLines;
    std::istringstream again(result);
    for (std::string line; std::getline(again, line);)
        resultLines.push_back(line);
    ASSERT_GT(resultLines.size(), 26U);
    EXPECT_EQ(resultLines[22], "int values[] = { 3, ((3)*2), (10 + 1), 10, 40 };");
    EXPECT_EQ(resultLines[26], "\t int e = SELF + 1;");
}

}  // namespace
}  // namespace MacroPreprocessorChecker
