/*
 * Feeds source text to the pass that turns dollar-sign SQL into EXEC SQL and compares what comes
 * out. A table of small inputs covers statements, declaration sections, comments and learned type
 * names, while separate tests cover splitting, one very long line and a fixture file. The
 * rewritten fixture is also handed to ecpg, so that test needs the tool on the search path.
 */
#include "esql/ESQLPreprocessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

namespace {

// Each call builds its own pass, so type names learned from one text cannot leak into the next.
// The two marker strings keep failures apart: "<false>" means that the pass declined the text,
// "<untouched>" that it reported success without writing its output.
std::string rewrite(const std::string& text)
{
    ESQLPreprocessor pass;
    std::string out = "<untouched>";
    if (!pass.CheckESQL(text, out))
        return "<false>";
    return out;
}

struct Case {
    const char* name;
    std::string in;
    std::string out;
};

TEST(ESQLPreprocessor, RewritesTheDollarNotation)
{
    // In the declaration rows the expected text gains three line ends per section: one after the
    // begin marker, one after the end marker and one for the empty line behind it. The typedef
    // rows put x() between the typedef and the next dollar line, so the learned name has to be
    // recognised at the start of a section of its own.
    const Case cases[] = {
        {"host variables", "$select a into $x from t;\n", "EXEC SQL select a into :x from t;\n"},
        {"include", "$include sqlca;\n", "EXEC SQL include sqlca;\n"},
        {"directive with blank", "$ifdef X\n", "EXEC SQL ifdef X\n"},
        {"directive glued to a name", "$ifdefX\n", "$ifdefX\n"},
        {"unknown keyword", "$foo bar;\n", "$foo bar;\n"},
        {"string literal is not special", "$select a from t where b = '$x';\n",
         "EXEC SQL select a from t where b = ':x';\n"},
        {"declaration section", "$int a;\n$char b[10];\n",
         "EXEC SQL BEGIN DECLARE SECTION;\nint a;\nchar b[10];\nEXEC SQL END DECLARE SECTION;\n\n"},
        {"crlf markers", "$int a;\r\n",
         "EXEC SQL BEGIN DECLARE SECTION;\r\nint a;\r\nEXEC SQL END DECLARE SECTION;\r\n\r\n"},
        {"comment between declarations keeps one section", "$int a;\n/* note */\n$int b;\n",
         "EXEC SQL BEGIN DECLARE SECTION;\nint a;\n/* note */\nint b;\nEXEC SQL END DECLARE SECTION;\n\n"},
        {"code between declarations makes two sections", "$int a;\nx = 1;\n$int b;\n",
         "EXEC SQL BEGIN DECLARE SECTION;\nint a;\nEXEC SQL END DECLARE SECTION;\n\nx = 1;\n"
         "EXEC SQL BEGIN DECLARE SECTION;\nint b;\nEXEC SQL END DECLARE SECTION;\n\n"},
        {"one-line comment hides a declaration", "/* $int a; */\n", "/* $int a; */\n"},
        {"line comment hides a statement", "// $select a;\n", "// $select a;\n"},
        {"comment over lines is code", "/*\n$int a;\n*/\n",
         "/*\nEXEC SQL BEGIN DECLARE SECTION;\nint a;\nEXEC SQL END DECLARE SECTION;\n\n*/\n"},
        {"typedef struct teaches its name", "$typedef struct { int a; } pair_t;\nx();\n$pair_t p;\n",
         "EXEC SQL BEGIN DECLARE SECTION;\ntypedef struct { int a; } pair_t;\nEXEC SQL END DECLARE SECTION;\n\nx();\n"
         "EXEC SQL BEGIN DECLARE SECTION;\npair_t p;\nEXEC SQL END DECLARE SECTION;\n\n"},
        {"typedef teaches every declarator", "$typedef int myint, otherint;\nx();\n$otherint o;\n",
         "EXEC SQL BEGIN DECLARE SECTION;\ntypedef int myint, otherint;\nEXEC SQL END DECLARE SECTION;\n\nx();\n"
         "EXEC SQL BEGIN DECLARE SECTION;\notherint o;\nEXEC SQL END DECLARE SECTION;\n\n"},
        // A learned name full of pattern characters is taken literally.
        {"learned names are escaped", "$typedef struct { int a; } *(p+t;\nx();\n$select a into $b from t;\n",
         "EXEC SQL BEGIN DECLARE SECTION;\ntypedef struct { int a; } *(p+t;\nEXEC SQL END DECLARE SECTION;\n\nx();\n"
         "EXEC SQL select a into :b from t;\n"},
        {"no dollar sign", "int main() { return 0; }\n", "<false>"},
    };
    // The case name is streamed so that a mismatch tells which row broke, and EXPECT lets the
    // remaining rows run.
    for (const Case& c : cases)
        EXPECT_EQ(rewrite(c.in), c.out) << c.name;
}

TEST(ESQLPreprocessor, SplitKeepsInnerEmptyPiecesOnly)
{
    using List = std::list<std::string>;
    EXPECT_EQ(esql::split("", ','), List{});
    EXPECT_EQ(esql::split("a,b", ','), (List{"a", "b"}));
    EXPECT_EQ(esql::split("a,,b", ','), (List{"a", "", "b"}));
    EXPECT_EQ(esql::split("a,", ','), List{"a"});
    EXPECT_EQ(esql::split(",a", ','), (List{"", "a"}));
}

TEST(ESQLPreprocessor, LongLinesDoNotExhaustTheStack)
{
    // The loop adds 200,000 items of two characters, which makes the statement a single line of
    // more than 400,000 characters. A matcher that recursed for each character would run out of
    // stack here.
    std::string text = "$select a into $x from t where b in (";
    for (int i = 0; i < 200000; ++i)
        text += "1,";
    text += "2);\n";
    const std::string out = rewrite(text);
    ASSERT_NE(out, "<false>");
    // The first 31 characters reach the blank after "from", enough to show that both the statement
    // and its host variable were rewritten.
    EXPECT_EQ(out.compare(0, 31, "EXEC SQL select a into :x from "), 0);
}

// The rewritten fixture is standard embedded SQL: PostgreSQL's embedded-SQL
// preprocessor accepts it.
TEST(ESQLPreprocessor, RewrittenFixtureIsAcceptedByEcpg)
{
    const std::filesystem::path fixture = std::filesystem::path(MORVANE_FIXTURES_DIR) / "esql" / "dollar.ec";
    const std::string source = morvane::testing::readFile(fixture);
    const std::string out = rewrite(source);
    ASSERT_NE(out, "<false>");
    // This comment must survive unchanged before the dollar signs are counted: its two are the two
    // that may remain.
    const std::string comment = "/* $select a into $b from t; stays a comment */";
    ASSERT_NE(out.find(comment), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '$'), 2) << out;
    // A declaration section adds three line ends, as in the table above, so nine is what three
    // sections add.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::count(source.begin(), source.end(), '\n') + 9);

    morvane::testing::TempDir temp;
    const auto input = temp.write("rewritten.pgc", out);
    const std::string command = "ecpg -o '" + (temp / "rewritten.c").string() + "' '" + input.string() + "' > '" +
                                (temp / "ecpg.log").string() + "' 2>&1";
    // The command sends both output streams of ecpg to a log in the temporary directory, which the
    // failure message then shows.
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << morvane::testing::readFile(temp / "ecpg.log") << "\n" << out;
    EXPECT_TRUE(std::filesystem::exists(temp / "rewritten.c"));
}

}  // namespace
