// Cases of the dispatch and of the formatters that the golden fixtures do
// not show: when a formatter runs, the shared operations, the errors, and
// the limits put on include files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "dbms/DBMSTypes.h"
#include "Preprocessor.h"
#include "support/TempDir.h"
#include "testing/GrammarTesting.h"
#include "testing/PreformatTesting.h"

namespace vqparser::testing {
namespace {

namespace fs = std::filesystem;
using morvane::testing::TempDir;
using preformat::ScriptFormatter;

using Options = std::map<std::string, std::string>;

// The three bytes are the UTF-8 form of the zero-width space. Oracle has no formatter in the
// dispatch, so the result shows the replacement alone.
TEST(PreformatDispatch, ZeroWidthSpacesBetweenTokensBecomeSpaces)
{
    EXPECT_EQ(RunPreformat(VQDB_DB_ORA, {}, "SELECT\xE2\x80\x8BX").text, "SELECT X");
    // Two plain blanks stay two: the replacement does not collapse runs.
    EXPECT_EQ(RunPreformat(VQDB_DB_ORA, {}, "SELECT  X").text, "SELECT  X");
    // A table's name and a value that hold one keep it.
    const std::string insert = "INSERT INTO \"t\xE2\x80\x8B\" VALUES ('a\xE2\x80\x8B')";
    // Double quotes hold a name and single quotes a value, the two places where the character
    // belongs to the object.
    EXPECT_EQ(RunPreformat(VQDB_DB_POSTGRESQL, {}, insert).text, insert);
}

// Whether a formatter ran is read off the text: it ran if the text changed. A new case therefore
// needs a text that its formatter really alters, or `formatted` says nothing.
TEST(PreformatDispatch, EachFormatterRunsOnlyUnderItsCondition)
{
    const std::string cobol = "000100 MOVE A TO B.";
    // 72 columns plus a tail that the JCL formatter cuts off, so a run is visible as a shorter
    // text.
    const std::string jcl = std::string(72, 'J') + "SEQ";
    struct Case {
        int dbms;
        Options options;
        std::string text;
        std::string path;
        bool formatted;
    } cases[] = {
        {VQDB_DB_COBOL, {{"COBOLFORMAT", "no"}}, cobol, "", false},
        {VQDB_DB_COBOL, {}, cobol, "", false},
        {VQDB_DB_TELON_COBOL, {{"COBOLFORMAT", "Ansi"}}, cobol, "", true},
        {VQDB_DB_JCL, {{"JCLANSIFORMAT", "yes"}}, jcl, "", false},
        {VQDB_DB_JCL, {{"JCLANSIFORMAT", "YES"}}, jcl, "", true},
        {VQDB_DB_JCL, {{"JCLANSIFORMAT", "1"}}, jcl, "", true},
        {VQDB_DB_ASP, {}, "<% x %>", "/src/PAGE.ASP", true},
        {VQDB_DB_ASP, {}, "<% x %>", "/src/part.inc", true},
        {VQDB_DB_ASP, {}, "<% x %>", "/src/page.aspx", false},
        {VQDB_DB_PASCAL, {}, "{$IFDEF RELEASE}\na\n{$ENDIF}\n", "", false},
        {VQDB_DB_PASCAL, {{"UNIK_DEFINE", "YES"}}, "{$IFDEF RELEASE}\na\n{$ENDIF}\n", "", true},
        {VQDB_DB_4GL_PROGRESS, {}, "{ x.i }", "", false},
        {VQDB_DB_4GL_PROGRESS, {{"INCLUDE_FILES", "Yes"}}, "a { x.i }", "", true},
    };
    for (const Case& c : cases) {
        const PreformatRun run = RunPreformat(c.dbms, c.options, c.text, c.path);
        // For Progress with the option on, "a { x.i }" changes although there is no x.i: a file
        // that is not found expands to nothing.
        EXPECT_EQ(run.text != c.text, c.formatted) << c.dbms << " " << c.text << " -> " << run.text;
    }
}

// Three ways through the end of PreformatQuery: an empty source, a source whose one line is too
// short to reach column 6 and is dropped, and a text that passes without a formatter.
TEST(PreformatDispatch, EmptyResultIs100AndAnErrorMakesItMinus1)
{
    EXPECT_EQ(RunPreformat(VQDB_DB_IBM_CL, {}, "").result, 100);
    EXPECT_EQ(RunPreformat(VQDB_DB_IBM_RPG, {{"IBMRPG_VERSION", "0"}}, "12345\n").result, 100);
    EXPECT_EQ(RunPreformat(VQDB_DB_ORA, {}, "x").result, 0);
}

// A wrong setting must not pass for a source that holds nothing.
TEST(PreformatDispatch, WrongLayoutSettingsAreErrorsNotEmptySources)
{
    // The letter C stands in column 6, so the line is formatted under a valid version, and the
    // empty result below comes from the setting alone.
    const std::string rpg = "00010C                   EVAL      X = 1\n";
    struct Case {
        int dbms;
        Options options;
        std::string text;
        std::string message;
    } cases[] = {
        {VQDB_DB_COBOL, {{"COBOLFORMAT", "FIXED"}}, "000100 MOVE A TO B.", "Unknown COBOLFORMAT value \"FIXED\""},
        {VQDB_DB_IBM_RPG, {}, rpg, "IBMRPG_VERSION"},
        {VQDB_DB_IBM_RPG, {{"IBMRPG_VERSION", "RPG3"}}, rpg, "Unknown IBMRPG_VERSION value \"RPG3\""},
        {VQDB_DB_IBM_RPG, {{"IBMRPG_VERSION", "2"}}, rpg, "Unknown IBMRPG_VERSION value \"2\""},
    };
    // All three are checked because they belong together: -1 needs an empty text and a message.
    // The message is searched as a part, so its wording may go on behind it.
    for (const Case& c : cases) {
        const PreformatRun run = RunPreformat(c.dbms, c.options, c.text);
        EXPECT_EQ(run.result, -1) << c.message;
        EXPECT_EQ(run.text, "");
        EXPECT_NE(run.context.error.find(c.message), std::string::npos) << run.context.error;
    }
    // The number and the name of a version are equally accepted: "0" and "ILE", "1" and "400".
    for (const char* valid : {"0", "1", "ILE", "400"})
        EXPECT_EQ(RunPreformat(VQDB_DB_IBM_RPG, {{"IBMRPG_VERSION", valid}}, rpg).result, 0) << valid;
}

// A run of blanks, tabs or form feeds becomes a single blank. The doubled quote in 'IT''S  SO'
// must not end the literal, or the two blanks behind it would shrink.
TEST(RemoveDuplicatedDelimiters, CollapsesBlankRunsOutsideLiterals)
{
    const std::pair<std::string, std::string> cases[] = {
        {"MOVE  A   TO B", "MOVE A TO B"},
        {"MOVE 'A   B'  TO C", "MOVE 'A   B' TO C"},
        {"MOVE \"X  Y\" TO\t\tC", "MOVE \"X  Y\" TO C"},
        {"MOVE 'IT''S  SO' TO  C", "MOVE 'IT''S  SO' TO C"},
        {"A\t \fB", "A B"},
        {"no runs", "no runs"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        ScriptFormatter::RemoveDuplicatedDelimiters(text);
        EXPECT_EQ(text, out) << in;
    }
}

// DELPHI7_OR_HIGHER and RELEASE count as defined, so {$IFNDEF RELEASE} takes its {$ELSE} branch.
// Symbols are matched in their exact case: the lower-case spelling is unknown, and its directive
// stays whole with both branches.
TEST(ProcessMultiLineDirective, DecidesBranchesOfKnownSymbolsOnly)
{
    const std::pair<std::string, std::string> oneLine[] = {
        {"x := {$IFDEF DELPHI7_OR_HIGHER}1{$ELSE}2{$ENDIF};", "x := 1;"},
        {"x := {$IFNDEF RELEASE}1{$ELSE}2{$ENDIF};", "x := 2;"},
        {"x := {$IFDEF delphi7_or_higher}1{$ELSE}2{$ENDIF};", "x := {$IFDEF delphi7_or_higher}1{$ELSE}2{$ENDIF};"},
    };
    for (const auto& [in, out] : oneLine) {
        std::string text = in;
        ScriptFormatter::ProcessMultiLineDirective(text, true);
        EXPECT_EQ(text, out) << in;
    }
    // The same rule for a block over several lines: with the unknown symbol OTHER neither branch
    // is chosen and no line is lost.
    std::string block = "{$IFDEF OTHER}\na\n{$ELSE}\nb\n{$ENDIF}";
    ScriptFormatter::ProcessMultiLineDirective(block, false);
    EXPECT_EQ(block, "{$IFDEF OTHER}\na\n{$ELSE}\nb\n{$ENDIF}");
}

// Without {$ENDIF} the end of the branch is unknown. The text comes back as it was, its last line
// break included.
TEST(PascalFormatter, AnUnclosedBlockIsKeptNotDropped)
{
    const PreformatRun run = RunPreformat(VQDB_DB_PASCAL, {{"UNIK_DEFINE", "Yes"}}, "a;\n{$IFDEF RELEASE}\nb;\nc;\n");
    EXPECT_EQ(run.text, "a;\n{$IFDEF RELEASE}\nb;\nc;\n");
}

TEST(CobolFormatter, FixedFormatColumns)
{
    // 7 + 65 characters fill columns 1 to 72, so "IDENTIF!" lies exactly in columns 73 to 80, the
    // part that is cut off.
    const std::string over = std::string("000100 ") + std::string(65, 'X') + "IDENTIF!";
    // The same widths with "*" in column 7: a comment line is cut too, unless
    // SAVE_COBOL_DEBUG_INFO asks to keep its tail.
    const std::string comment = std::string("000100*") + std::string(65, 'C') + "IDENTIF!";
    // The cases pair up to show where a rule ends: "D" in column 7 is kept but "X" is not, a final
    // comma goes after IF but stays after MOVE, and REMOVE_SRC_FORMATTING shrinks blanks in code
    // but not in a comment line. A "$" line keeps its text beyond column 72, and a "-INC" line
    // passes untouched.
    struct Case {
        Options options;
        std::string in;
        std::string out;
    } cases[] = {
        {{}, "123456 IDENTIFICATION DIVISION.", "       IDENTIFICATION DIVISION."},
        {{}, over, "       " + std::string(65, 'X')},
        {{}, comment, "      *" + std::string(65, 'C')},
        {{{"SAVE_COBOL_DEBUG_INFO", "yes"}}, comment, "      *" + std::string(65, 'C') + "IDENTIF!"},
        {{}, "000100$SET SOURCEFORMAT \"FIXED\"" + std::string(60, ' ') + "KEPT", "      $SET SOURCEFORMAT \"FIXED\"" + std::string(60, ' ') + "KEPT"},
        {{}, "000100X    MOVE A TO B.", "          MOVE A TO B."},
        {{}, "000100D    DISPLAY X.", "      D    DISPLAY X."},
        {{}, "000100\tMOVE A TO B.", "          MOVE A TO B."},
        {{{"COBOL_TAB_WIDTH", "2"}}, "000100 \tMOVE\tA.", "         MOVE  A."},
        {{}, "000100     IF A = B,", "           IF A = B"},
        {{}, "000100     MOVE A TO B,", "           MOVE A TO B,"},
        {{{"REMOVE_SRC_FORMATTING", "1"}}, "000100     MOVE  'A  B'   TO C.", "       MOVE 'A  B' TO C."},
        {{{"REMOVE_SRC_FORMATTING", "1"}}, "000100*    KEEP   AS  IS", "      *    KEEP   AS  IS"},
        {{}, "-INC MEMBER1", "-INC MEMBER1"},
    };
    for (Case& c : cases) {
        // Set here for every case, which is why the loop variable is not const; without it the
        // formatter would not run.
        c.options["COBOLFORMAT"] = "ANSI";
        EXPECT_EQ(RunPreformat(VQDB_DB_COBOL, c.options, c.in).text, c.out) << c.in;
    }
}

TEST(CobolFormatter, FixedFormatKeepsTrailingLineBreaksAndDropsShortLines)
{
    // "12" has no column 7 and leaves a line of six blanks; the three line breaks at the end come
    // back as three.
    const PreformatRun run = RunPreformat(VQDB_DB_COBOL, {{"COBOLFORMAT", "ANSI"}}, "000100 A.\n12\n000200 B.\n\n\n");
    EXPECT_EQ(run.text, "       A.\n      \n       B.\n\n\n");
    const PreformatRun removed = RunPreformat(VQDB_DB_COBOL, {{"COBOLFORMAT", "ANSI"}, {"REMOVE_SRC_FORMATTING", "1"}}, "12\n000200 B.\n");
    // The dropped first line still counts as the first one written.
    EXPECT_EQ(removed.text, "\n       B.\n");
}

// Lays out a fresh folder tree for each test: src holds the source, inc lies beside it and may be
// read only when a test names it as an include folder, and secret.i lies above both, where no
// include may reach. The tests look for the file's text, or its absence, in the result.
class IncludeLimits : public ::testing::Test {
protected:
    TempDir dir;
    fs::path source;
    void SetUp() override
    {
        fs::create_directories(dir / "src/sub");
        fs::create_directories(dir / "inc");
        source = dir.write("src/main.p", "");
        dir.write("secret.i", "SECRET");
        dir.write("inc/shared.i", "SHARED {&v}");
        dir.write("src/sub/ok.i", "OK");
    }
    // Fills the context by hand because include folders have to be set on it. The file path
    // matters as much as the text: the source's folder, from which includes may be read, follows
    // from it.
    PreformatRun Progress(const std::string& text, bool folders = false)
    {
        PreformatCase c;
        c.dbms = VQDB_DB_4GL_PROGRESS;
        c.settings.options = {{"INCLUDE_FILES", "YES"}};
        c.input = source;
        PreformatRun run;
        run.text = text;
        run.context.settings = &c.settings;
        run.context.filePath = source.string();
        if (folders)
            run.context.includeFolders = {(dir / "inc").string()};
        run.result = preformat::PreformatQuery(c.dbms, run.text, run.context);
        return run;
    }
};

// A refused reference leaves "a  b", with the blanks from both of its sides. The ways out tried
// are a climbing path, an absolute path, a path that climbs after going down, and a link.
TEST_F(IncludeLimits, ProgressIncludesStayInTheSourceTreeAndIncludeFolders)
{
    EXPECT_EQ(Progress("a {sub/ok.i} b").text, "a OK b");
    EXPECT_EQ(Progress("a {../secret.i} b").text, "a  b");
    EXPECT_EQ(Progress("a {" + (dir / "secret.i").string() + "} b").text, "a  b");
    EXPECT_EQ(Progress("a {sub/../../secret.i} b").text, "a  b");
    EXPECT_EQ(Progress("a {shared.i &v=1} b").text, "a  b");
    // The same reference as before, now with inc as an include folder: the file is read and its
    // {&v} becomes 1.
    EXPECT_EQ(Progress("a {shared.i &v=1} b", true).text, "a SHARED 1 b");
    // The link lies in src but leads to secret.i; the place it leads to decides, not the place of
    // the link.
    fs::create_symlink(dir / "secret.i", dir / "src/link.i");
    EXPECT_EQ(Progress("a {link.i} b").text, "a  b");
}

// One file that includes itself, and two that include each other. Either way the run ends with -1
// instead of a partly expanded text.
TEST_F(IncludeLimits, ProgressSelfInclusionStopsWithAnError)
{
    dir.write("src/self.i", "again {self.i}");
    dir.write("src/ping.i", "ping {pong.i}");
    // Written with a detour on purpose: the loop is found only if the canonical path is compared
    // and not the name.
    dir.write("src/pong.i", "pong {sub/../ping.i}");
    for (const char* text : {"x {self.i}", "x {ping.i}"}) {
        const PreformatRun run = Progress(text);
        EXPECT_EQ(run.result, -1) << text;
        EXPECT_NE(run.context.error.find("includes itself"), std::string::npos) << run.context.error;
    }
}

TEST_F(IncludeLimits, AChainDeeperThanTheLimitSaysSo)
{
    // 70 different files, each including the next: no file includes itself.
    for (int i = 0; i < 70; ++i)
        dir.write("src/d" + std::to_string(i) + ".i", "{d" + std::to_string(i + 1) + ".i}");
    dir.write("src/d70.i", "bottom");
    const PreformatRun run = Progress("x {d0.i}");
    EXPECT_EQ(run.result, -1);
    // The chain then holds 64 paths, main.p and d0.i to d62.i, so d63.i is the first file not to
    // be expanded.
    EXPECT_EQ(run.context.error, "Include file d63.i lies deeper than the limit of 64 include levels; the source is "
                                 "not expanded.");
    // A chain within the limit is expanded whole.
    dir.write("src/d20.i", "bottom");
    // d20.i now ends the chain after 21 files. The nested texts close up without extra characters.
    EXPECT_EQ(Progress("x {d0.i}").text, "x bottom");
}

// The refusal does not fail the run: the text still comes out without the file, and the log tells
// which one was left out and why.
TEST_F(IncludeLimits, ARefusedIncludeIsLoggedWithItsName)
{
    morvane::testing::RecordingLog capture{255};
    EXPECT_EQ(Progress("a {../secret.i} b").text, "a  b");
    EXPECT_EQ(capture.sink().file, "\nError(parser): Include file ../secret.i is outside the source folder and the include "
                           "folders; it is not read.\n\n");
}

// "$&", "\1" and "$1" would mean something in a regex replacement; in the file and in the values
// they must come out unchanged. The first value is quoted because it holds a blank, the second
// ends with the argument text.
TEST_F(IncludeLimits, IncludedTextAndArgumentsAreInsertedLiterally)
{
    dir.write("src/lit.i", "A $& \\1 $1 {&v} {&w}");
    EXPECT_EQ(Progress("{lit.i &v=\"$0 \\\\\" &w=$`}").text, "A $& \\1 $1 $0 \\\\ $`");
}

// Of the four references only part.inc yields text; the climbing, the absolute and the missing one
// yield nothing. The "|" between them shows which reference gave what, and "\\n" in the file is a
// backslash and an "n", not a line break.
TEST_F(IncludeLimits, AspIncludesStayInTheSourceTree)
{
    dir.write("src/part.inc", "PART$1\\n");
    PreformatCase c;
    c.dbms = VQDB_DB_ASP;
    c.input = dir / "src/page.asp";
    const std::string page = "<!--#include file=\"part.inc\"-->|<!--#include file=\"../secret.i\"-->|<!--#include file=\"" +
                             (dir / "secret.i").string() + "\"-->|<!--#include file=\"none.inc\"-->";
    EXPECT_EQ(RunPreformat(c, page).text, "PART$1\\n|||");
}

// Each script block is stored as an option of the converting object under a numbered marker, and
// the blocks together as one option of the database info.
TEST(AspFormatter, BlocksBecomeMarkedOptions)
{
    PreformatCase c = LoadPreformatCase("asp");
    const PreformatRun run = RunPreformat(c, morvane::testing::readFile(c.input));
    ASSERT_EQ(run.context.objectOptions.size(), 3u);
    EXPECT_EQ(run.context.objectOptions[0].first, "'MORVANE_VB_CODEBLOCK_0");
    EXPECT_EQ(run.context.objectOptions[0].second, "\nDim a\na = \"$1 \\\\ path\"\n");
    EXPECT_EQ(run.context.objectOptions[1].second, " Response.Write \"b\" ");
    EXPECT_EQ(run.context.objectOptions[2].first, "'MORVANE_VB_CODEBLOCK_2");
    ASSERT_EQ(run.context.infoOptions.size(), 1u);
    EXPECT_EQ(run.context.infoOptions[0].first, "PAGE1VBPart");
    // The joined option repeats the blocks in order, each between two copies of its marker with a
    // line break after both, which is how one block can be told from the next.
    std::string all;
    for (const auto& [marker, code] : run.context.objectOptions)
        all += marker + "\n" + code + marker + "\n";
    EXPECT_EQ(run.context.infoOptions[0].second, all);
}

// Answers for PREPROCESSOR alone; every other option counts as not set, so the preprocessor runs
// with what it does by default.
class PreprocessorOptions : public PreprocessorOptionSource {
public:
    bool GetIntOption(const std::string& name, int32_t& value) const override
    {
        if (name != "PREPROCESSOR")
            return false;
        value = 0; // the value that switches it on
        return true;
    }
    bool GetTextOption(const std::string&, std::string&) const override { return false; }
};

TEST(CppFormatter, PreprocessorRunsAndItsPlacedFailureIsTheError)
{
    Preprocessor preprocessor;
    preprocessor.Init(std::make_shared<PreprocessorOptions>());
    ASSERT_TRUE(preprocessor.IsEnabled());
    PreformatCase c;
    c.dbms = VQDB_DB_C;
    c.input = "/src/a.c";
    PreformatRun ok;
    // The branch under "#if 0" must be gone while the code behind it stays, which shows that the
    // preprocessor really worked on the text.
    ok.text = "#if 0\nint hidden;\n#endif\nint a;\n";
    ok.context.preprocessor = &preprocessor;
    ok.context.settings = &c.settings;
    EXPECT_EQ(preformat::PreformatQuery(c.dbms, ok.text, ok.context), 0);
    EXPECT_EQ(ok.text.find("hidden"), std::string::npos) << ok.text;
    EXPECT_NE(ok.text.find("int a;"), std::string::npos) << ok.text;

    PreformatRun bad;
    // The byte E9 followed by ";" is not valid UTF-8, and it stands on the second line so that the
    // line number in the message can be checked.
    bad.text = "int a;\nint \xE9;\n";
    bad.context.preprocessor = &preprocessor;
    bad.context.settings = &c.settings;
    EXPECT_EQ(preformat::PreformatQuery(c.dbms, bad.text, bad.context), -1) << bad.text;
    // rfind from position 0 tests the start of the message: the line number, then the offending
    // character in quotes.
    EXPECT_EQ(bad.context.error.rfind("2 '\xE9' ", 0), 0u) << bad.context.error;
}

// A ";" at the end of a line joins the next one with a blank in place of the break, so "a ;" and
// "b" give two blanks. Inside an open string no blank is added. A ";" within a line, quoted or
// not, stays; at the very end of the text it is dropped.
TEST(FoxProFormatter, ContinuationsAndStrings)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a ;\nb ;\nc", "a  b  c"},
        {"x = \"open ;\nrest\"", "x = \"open rest\""},
        {"x = 'a;b'", "x = 'a;b'"},
        {"x = 1; y = 2", "x = 1; y = 2"},
        {"x = \"é;\" ;\ny", "x = \"é;\"  y"},
        {"last ;", "last "},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RunPreformat(VQDB_DB_FOXPRO_PROGRAMS, {}, in).text, out) << in;
}

TEST(JobControlFormatters, EdgeLines)
{
    // "+" drops the leading blanks of the next line and "-" keeps them: "A " and "B " close up,
    // while "C" brings its three blanks along.
    EXPECT_EQ(RunPreformat(VQDB_DB_IBM_CL, {}, "A +\n   B -\n   C").text, "A B    C");
    // With text before them two final line breaks shrink to one; a source of line breaks alone, as
    // in the next case, stays as it is.
    EXPECT_EQ(RunPreformat(VQDB_DB_IBM_CL, {}, "A\n\n").text, "A\n");
    EXPECT_EQ(RunPreformat(VQDB_DB_IBM_CL, {}, "\n\n").text, "\n\n");
    // Exactly 72 columns: nothing to cut, and the line break is kept.
    EXPECT_EQ(RunPreformat(VQDB_DB_JCL, {{"JCLANSIFORMAT", "1"}}, std::string(72, 'a') + "\n").text, std::string(72, 'a') + "\n");
    // The accented letter is two bytes but one column, so 71 of the 80 letters remain; counting
    // bytes would leave 70.
    EXPECT_EQ(RunPreformat(VQDB_DB_JCL, {{"JCLANSIFORMAT", "1"}}, "\xC3\xA9" + std::string(80, 'b')).text,
              "\xC3\xA9" + std::string(71, 'b'));
}

} // namespace
} // namespace vqparser::testing
