/*
 * Tests path simplification, on-disk name look-up and header search, partly by direct calls and
 * partly through runPass on files in a temporary folder. In replace mode the include line stays in
 * the result, so the macro value on a later line tells which header was read. The caches behind
 * the look-ups last for the whole process and are not reset between tests.
 */
#include "macro/IncludeResolution.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "macro/testing/RunHelpers.h"
#include "support/TempDir.h"

namespace MacroPreprocessorChecker {
namespace {

using internal::simplifyPath;
using testing::runPass;
namespace fs = std::filesystem;

TEST(IncludeResolution, SimplifyPath)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Components that are not found on disk keep their spelling, so these rows need no files to
    // exist.
    const Case cases[] = {
        {"", ""},
        {"a\\b\\\\c.h", "a/b/c.h"},
        {"./x/./y.h", "x/y.h"},
        {"a/b/../c.h", "a/c.h"},
        {"../../x.h", "../../x.h"},
        {"a/..", "."},
        {"x./y.h", "x./y.h"},
        {"a/b/.", "a/b/"},
        {"//srv/share/x.h", "//srv/share/x.h"},
        {"/usr/include/../include/stdio.h", "/usr/include/stdio.h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(simplifyPath(c.in), c.out) << c.in;
}

// The on-disk name comes from a real look-up: as written when the path
// exists, from a case-insensitive scan of the folder otherwise; a missing
// file gives false.
TEST(IncludeResolution, RealNameLookUp)
{
    morvane::testing::TempDir temp;
    temp.write("Sub/Header.H", "#define FROM_HEADER 1\n");
    const std::string base = temp.path().string();
    std::string name;
    EXPECT_TRUE(internal::realFileName(base + "/Sub/Header.H", &name));
    EXPECT_EQ(name, "Header.H");
    EXPECT_TRUE(internal::realFileName(base + "/Sub/header.h", &name));
    EXPECT_EQ(name, "Header.H");
    EXPECT_FALSE(internal::realFileName(base + "/Sub/missing.h", &name));
    EXPECT_FALSE(internal::realFileName(base + "/Sub/123", &name));  // no letter: not looked up
    // Both components are in the wrong case: the folder has to be respelled before the file can be
    // found in it.
    EXPECT_EQ(internal::realFilename(base + "/sub/HEADER.h"), base + "/Sub/Header.H");
    EXPECT_EQ(internal::realFilename(base + "/nowhere/x.h"), base + "/nowhere/x.h");
}

TEST(IncludeResolution, HeadersInAnyCaseAreFollowed)
{
    morvane::testing::TempDir temp;
    temp.write("Sub/Header.H", "#define FROM_HEADER 7\n");
    // The source path is passed to runPass below because the quoted header is sought beside it.
    const fs::path source = temp.write("main.c", "#include \"sub/header.h\"\nint x = FROM_HEADER;\n");
    const auto run = runPass(morvane::testing::readFile(source), PREP_FUNC_REPLACE, {}, source.string());
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.result, "#include \"sub/header.h\"\nint x = 7;\n");
}

TEST(IncludeResolution, SearchOrder)
{
    morvane::testing::TempDir temp;
    temp.write("src/x.h", "#define WHERE beside\n");
    temp.write("inc1/x.h", "#define WHERE inc1\n");
    temp.write("inc2/x.h", "#define WHERE inc2\n");
    temp.write("inc2/y.h", "#define WHERE2 inc2\n");
    DefaultPresetValues presets;
    // One folder comes without a trailing separator and one with it, so both ways of joining a
    // folder and a header are used.
    presets.includePaths = {(temp / "inc1").string(), (temp / "inc2").string() + "/"};
    const std::string source = (temp / "src" / "a.c").string();

    // The quoted form finds the copy beside the source before either include folder.
    EXPECT_EQ(runPass("#include \"x.h\"\nWHERE\n", PREP_FUNC_REPLACE, presets, source).result,
              "#include \"x.h\"\nbeside\n");
    // The angle form skips the source's folder, so the first include folder wins.
    EXPECT_EQ(runPass("#include <x.h>\nWHERE\n", PREP_FUNC_REPLACE, presets, source).result, "#include <x.h>\ninc1\n");
    // inc1 has no y.h, and the search goes on to inc2.
    EXPECT_EQ(runPass("#include <y.h>\nWHERE2\n", PREP_FUNC_REPLACE, presets, source).result, "#include <y.h>\ninc2\n");
    const std::string absolute = "#include \"" + (temp / "inc2" / "x.h").string() + "\"\nWHERE\n";
    // The include line holds the temporary path, so the comparison starts after the first line
    // break.
    EXPECT_EQ(runPass(absolute, PREP_FUNC_REPLACE, presets, source).result.substr(absolute.find('\n') + 1), "inc2\n");
}

TEST(IncludeResolution, PragmaOnceAndNesting)
{
    morvane::testing::TempDir temp;
    temp.write("once.h", "#pragma once\nint counted = __COUNTER__;\n");
    temp.write("twice.h", "int counted = __COUNTER__;\n");
    // Includes itself without a guard, so the nesting limit is what ends it.
    temp.write("self.h", "#define SELF_SEEN\n#include \"self.h\"\n");
    const std::string source = (temp / "a.c").string();

    // __COUNTER__ shows how often a header was processed: once.h uses up 0 in a single pass and
    // leaves 1 for the source, while twice.h below uses up 0 and 1 and leaves 2.
    const auto once = runPass("#include \"once.h\"\n#include \"once.h\"\nint n = __COUNTER__;\n", PREP_FUNC_REPLACE, {}, source);
    EXPECT_EQ(once.result, "#include \"once.h\"\n#include \"once.h\"\nint n = 1;\n");
    const auto twice = runPass("#include \"twice.h\"\n#include \"twice.h\"\nint n = __COUNTER__;\n", PREP_FUNC_REPLACE, {}, source);
    EXPECT_EQ(twice.result, "#include \"twice.h\"\n#include \"twice.h\"\nint n = 2;\n");

    const auto deep = runPass("#include \"self.h\"\n#ifdef SELF_SEEN\nseen\n#endif\n", PREP_FUNC_REPLACE, {}, source);
    // Reaching the nesting limit adds a message but does not fail the run, and the definition made
    // on the way down still holds.
    EXPECT_TRUE(deep.ok) << deep.errors;
    EXPECT_EQ(deep.errors, "#include nested too deeply\n");
    EXPECT_NE(deep.result.find("seen"), std::string::npos);
}

TEST(IncludeResolution, MissingFilesAreRememberedForTheProcess)
{
    morvane::testing::TempDir temp;
    const std::string source = (temp / "a.c").string();
    const auto first = runPass("#include \"late.h\"\n", PREP_FUNC_REPLACE, {}, source);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.errors, "Preprocessor> Header not found : \"late.h\"\n");
    // The file exists from here on, yet the second run repeats the message, because the first miss
    // was cached under the same path.
    temp.write("late.h", "#define LATE\n");
    const auto second = runPass("#include \"late.h\"\n", PREP_FUNC_REPLACE, {}, source);
    EXPECT_EQ(second.errors, "Preprocessor> Header not found : \"late.h\"\n");
}

TEST(IncludeResolution, ExplicitIncludes)
{
    morvane::testing::TempDir temp;
    const fs::path forced = temp.write("forced.h", "#define FORCED 42\nint hidden;\n");
    DefaultPresetValues presets;
    // Explicit includes act before the first source line. The text of forced.h stays out of the
    // result, and the absent file gives a message without failing the run.
    presets.includes = {forced.string(), (temp / "absent.h").string()};
    const auto run = runPass("int v = FORCED;\n", PREP_FUNC_REPLACE, presets, (temp / "a.c").string());
    ASSERT_TRUE(run.ok) << run.errors;
    EXPECT_EQ(run.result, "int v = 42;\n");
    EXPECT_EQ(run.errors, "Preprocessor> Can not open include file '" + (temp / "absent.h").string() +
                              "' that is explicitly included.\n");
}

TEST(IncludeResolution, HeaderDiagnosticsFailTheRun)
{
    morvane::testing::TempDir temp;
    temp.write("bad.h", "const char *s = \"open;\n");
    // The include sits in a skipped group, yet the unclosed quote in the header is still reported
    // and fails the run.
    const auto run = runPass("#if 0\n#include \"bad.h\"\n#endif\n", PREP_FUNC_REPLACE, {}, (temp / "a.c").string());
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.errors.find("bad.h : 1 : syntax error: No pair for character (\")"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace MacroPreprocessorChecker
