// Readers and writers of the grammar table files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "grammar/VQGrammarKeeper.h"
#include "support/ParserError.h"
#include "testing/GrammarTesting.h"
#include "support/TempDir.h"

namespace vqparser {
namespace {

namespace fs = std::filesystem;
using K = VQDBGrammarKeeper;

TEST(GrammarKeeper, TableNinfRemap)
{
    const int a[] = {5, -7, 2};
    const int b[] = {3, 4};
    EXPECT_EQ(K::TableNinfRemap(a, 3), -7);
    EXPECT_EQ(K::TableNinfRemap(b, 2), 0);
    // An empty table may come with a null pointer. The count alone must end the scan, so nothing
    // is read and the result stays at the starting value 0.
    EXPECT_EQ(K::TableNinfRemap(nullptr, 0), 0);
}

TEST(GrammarKeeper, FinalStateAndSourceKind)
{
    EXPECT_EQ(K::GetFinalStateNum("OTHER 3\nYYFINAL 42\n"), 42);
    EXPECT_EQ(K::GetFinalStateNum("YYFINAL 1\nYYFINAL 9\n"), 9);
    EXPECT_EQ(K::GetFinalStateNum("OTHER 3\n"), 0);
    EXPECT_TRUE(K::IsFileLexer("/build/TestSQLLexer.c"));
    EXPECT_FALSE(K::IsFileLexer("/build/Lexer/parser.c"));
    EXPECT_TRUE(K::IsFileLexer("C:\\g\\MyLexer.c"));
    // The names are table names without their yy or yy_ prefix, joined by a bar. The writer tests
    // below show the same names as file names: yy_accept ends up in accept.dat and yypact in
    // pact.dat.
    EXPECT_EQ(K::GetTableNames("x/aLexer.c"), "accept|base|chk|def|NUL_trans|nxt|rule_can_match_eol|acclist");
    EXPECT_EQ(K::GetTableNames("x/p.c"), "translate|defact|defgoto|table|pgoto|pact|check|r1|r2|stos");
    EXPECT_EQ(K::GetTType("toknum"), 0);
    EXPECT_EQ(K::GetTType("stos"), 2);
    EXPECT_EQ(K::GetTType("pact"), 1);
}

TEST(GrammarKeeper, DefinesMap)
{
    K::DefinesMap m;
    // The repeated A keeps its last value, 7, which is also the largest. B has the value 0, so bit
    // 32 is set as well and the whole result is 0x100000007.
    const uint64_t r = K::CreateDefinesMap("A 5\nB 0\nA 7\n", m);
    EXPECT_EQ(m.at("A"), 7);
    EXPECT_EQ(m.at("B"), 0);
    EXPECT_EQ(static_cast<uint32_t>(r), 7u);
    EXPECT_TRUE(r >> 32);
    K::DefinesMap n;
    // No value is 0 here, so the upper half must stay clear. The largest value, 4, sits in the low
    // half and is shifted out.
    EXPECT_EQ(K::CreateDefinesMap("X 3\nY 4\n", n) >> 32, 0u);
}

TEST(GrammarKeeper, ActionsMap)
{
    ActionsTable t;
    K::CreateActionsMap("3 \n"
                        "4 EMPTY x\n"
                        "5 TOKEN_ACTION A TOKEN_ACTION B\n"
                        "6 strtmp.Format \"%d \" - yyleng more\n"
                        "7 TOKEN_ACTIONE X 2 BEGIN S\n",
                        t.map);
    // The entries are fetched with at() below, which throws on a missing rule, so the count is
    // settled first and a failure ends the test here.
    ASSERT_EQ(t.map.size(), 5u);
    ASSERT_EQ(t.map.at(3)->size(), 1u);
    // Rule 3 has a number and nothing after it. It still gets an entry, so a rule that does
    // nothing can be told from a rule missing from the map.
    EXPECT_EQ(t.map.at(3)->at("NULL_ACTION"), nullptr);
    EXPECT_EQ(*t.map.at(4)->at("EMPTY#0"), std::vector<std::string>{"x"});
    const auto& r5 = *t.map.at(5);
    ASSERT_EQ(r5.size(), 2u);
    // The number after # counts repeats of a verb within one rule, from 0, so the second
    // TOKEN_ACTION does not overwrite the first. The map sorts by key, which puts #0 at the front.
    EXPECT_EQ(r5.begin()->first, "TOKEN_ACTION#0");
    EXPECT_EQ(*r5.at("TOKEN_ACTION#1"), std::vector<std::string>{"B"});
    // The format line is split at the closing quote and the dash, not at spaces. The first
    // argument keeps its opening quote and the space after %d but loses the closing quote; the
    // rest of the line, with its inner space, is the second.
    EXPECT_EQ(*t.map.at(6)->at("strtmp.Format#0"), (std::vector<std::string>{"\"%d ", "yyleng more"}));
    // TOKEN_ACTIONE begins with the letters of TOKEN_ACTION, so the whole word has to decide. It
    // takes two arguments here, and BEGIN then starts an action of its own.
    EXPECT_EQ(*t.map.at(7)->at("TOKEN_ACTIONE#0"), (std::vector<std::string>{"X", "2"}));
    EXPECT_EQ(*t.map.at(7)->at("BEGIN#0"), std::vector<std::string>{"S"});
}

TEST(GrammarKeeper, UnknownActionNameThrows)
{
    morvane::testing::RecordingLog capture{255};
    ActionsTable t;
    try {
        K::CreateActionsMap("1 BEGIN A\n2 BEGIN B\n3 FROBNICATE x\n4 BEGIN C\n", t.map);
        FAIL() << "loaded";
    } catch (const ParserErrorText& e) {
        EXPECT_STREQ(e.c_str(), "\nVQParser ERROR: Unknown function: FROBNICATE");
    }
    // Loading is not undone on an error. Rules 1 and 2 stay in the map, rule 3 leaves no entry and
    // rule 4 is not reached. The table t still owns the two and frees them.
    EXPECT_EQ(t.map.size(), 2u);
    // The log gets the text without the "VQParser ERROR: " part that the exception carries.
    EXPECT_NE(capture.sink().trace.find("\nUnknown function: FROBNICATE"), std::string::npos);
}

TEST(GrammarKeeper, FileTableItems)
{
    const char* items = " 0x10, 010, 7 } ;";
    // Element 0 is the number of entries. The unsigned reader goes by the C prefix: 0x10 is 16 and
    // 010 is octal 8.
    EXPECT_EQ(K::GetFileTableUnsigned(items), (std::vector<unsigned>{3, 16, 8, 7}));
    // The signed reader takes every item as decimal: 0x10 stops at the x and gives 0, and 010
    // gives 10. A table with hexadecimal entries therefore needs the unsigned reader.
    EXPECT_EQ(K::GetFileTable(items), (std::vector<int>{3, 0, 10, 7}));
    EXPECT_EQ(K::GetFileTable("\n  -5,\n 6\n  } ;"), (std::vector<int>{2, -5, 6}));
}

// A generated source with everything the writers look for.
const char* kScannerSource = R"(
static const flex_int16_t yy_accept[4] =
    {   0,
        1,    2,    3
    } ;
static const flex_int32_t yy_rule_can_match_eol[3] =
    {   0,
0, 1,     };
do_action:
	switch ( yy_act )
	{ /* beginning of action switch */
case 1:
YY_RULE_SETUP
#line 4 "x.l"
{ CREATE_NODE(yyvsp[-1], 3); PATTERN_ACTION(5); }
	YY_BREAK
case 2:
YY_RULE_SETUP
ECHO;
	YY_BREAK
case 3:
YY_RULE_SETUP
{ }
	YY_BREAK
case 4:
{ TOKEN_ACTIONE(X, 2); BEGIN COMMENT; }
	YY_BREAK
case 5:
YY_RULE_SETUP
{ yy_push_state(COMMENT); }
	YY_BREAK
case 6:
YY_RULE_SETUP
{ yy_pop_state(); }
	YY_BREAK
case YY_STATE_EOF(INITIAL):
	yyterminate();
	} /* end of action switch */
#ifdef YY_HEADER_EXPORT_START_CONDITIONS
#define INITIAL 0
#define LATER something
#define COMMENT 1
#endif
)";

TEST(GrammarKeeper, WritersOfAScannerSource)
{
    morvane::testing::TempDir dir;
    const std::string src = dir.write("xLexer.c", kScannerSource).string();
    const std::string out = dir.path().string() + "/";
    EXPECT_EQ(K::SaveActionsToFile(src, out), 0);
    // Case 2 has only ECHO and gets no line, while the empty braces of case 3 give the bare "3 "
    // that loads as NULL_ACTION. Case 4 counts without YY_RULE_SETUP, and the end-of-file case,
    // having no number, is left out.
    EXPECT_EQ(testing::ReadBytes(dir / "actions.dat"), "1 CREATE_NODE yyvsp[-1] 3 PATTERN_ACTION 5\n3 \n4 TOKEN_ACTIONE X 2 BEGIN COMMENT\n"
                                                        "5 yy_push_state COMMENT\n6 yy_pop_state\n");
    std::string text;
    EXPECT_EQ(K::SaveDefinesToFile(src, out, text), 0);
    // LATER is dropped because its value is not a number.
    EXPECT_EQ(text, "INITIAL 0\nCOMMENT 1\n");
    EXPECT_EQ(testing::ReadBytes(dir / "defines.dat"), text);
    EXPECT_EQ(K::SaveConstantsToFile(src, out), 0);
    // A scanner source has no constants to save. The call above still reports success and leaves
    // no file behind.
    EXPECT_FALSE(fs::exists(dir / "const.dat"));
    // The source holds just two of the scanner tables; the absent ones do not make the save fail.
    EXPECT_EQ(K::SaveTablesToFile(src, out), 0);
    size_t n = 0;
    std::unique_ptr<int[]> accept(K::GetBinaryTableFromFile((dir / "accept.dat").string(), n));
    ASSERT_EQ(n, 4u);
    EXPECT_EQ(accept[3], 3);
    std::unique_ptr<int[]> eol(K::GetBinaryTableFromFile((dir / "rule_can_match_eol.dat").string(), n));
    // The last row of this table ends in a comma before the brace. That comma must not add a
    // fourth entry.
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(eol[2], 1);
}

const char* kParserSource = R"(
#define YYFINAL     28
#define YYTABLE_NINF (-10)
static const yytype_int8 yytranslate[] =
{
       0,     2,     0x10
};
static const yytype_int16 yypact[] =
{
     -30,   5
};
  enum yytokentype
  {
    YYEMPTY = -2,
    YYEOF = 0,                     /* "end of file"  */
    TSELECT = 258,                 /* TSELECT  */
    TFROM = 259
  };
)";

TEST(GrammarKeeper, WritersOfAParserSource)
{
    morvane::testing::TempDir dir;
    const std::string src = dir.write("p.c", kParserSource).string();
    const std::string out = dir.path().string() + "/";
    std::string text;
    EXPECT_EQ(K::SaveDefinesToFile(src, out, text), 0);
    // YYEMPTY is left out with its negative value, YYEOF stays with 0, and TFROM is found although
    // no comma follows it.
    EXPECT_EQ(text, "YYEOF 0\nTSELECT 258\nTFROM 259\n");
    EXPECT_EQ(K::SaveConstantsToFile(src, out), 0);
    // The brackets around -10 are stripped, so the file holds plain name and number pairs.
    EXPECT_EQ(testing::ReadBytes(dir / "const.dat"), "YYFINAL 28\nYYTABLE_NINF -10\n");
    EXPECT_EQ(K::SaveTablesToFile(src, out), 0);
    size_t n = 0;
    std::unique_ptr<unsigned[]> translate(K::GetBinaryTableFromFileUnsigned((dir / "translate.dat").string(), n));
    ASSERT_EQ(n, 3u);
    // The source spells this entry 0x10. A result of 16 shows that translate was written through
    // the unsigned reader; the decimal one would have stored 0.
    EXPECT_EQ(translate[2], 16u);
    std::unique_ptr<int[]> pact(K::GetBinaryTableFromFile((dir / "pact.dat").string(), n));
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(pact[0], -30);
    EXPECT_EQ(K::SaveActionsToFile(src, out), -1); // no "yyreduce:" label
    EXPECT_EQ(K::SaveTablesToFile((dir / "missing.c").string(), out), -1);
}

TEST(GrammarKeeper, WritersReportFilesThatCouldNotBeWrittenCompletely)
{
    morvane::testing::RecordingLog quiet{255};
    morvane::testing::TempDir dir;
    const std::string scanner = dir.write("xLexer.c", kScannerSource).string();
    const std::string parser = dir.write("p.c", kParserSource).string();
    fs::create_directory(dir / "full");
    const std::string out = (dir / "full").string() + "/";
    // Every file the writers make lands on a device that is always full.
    for (const char* name : {"accept.dat", "rule_can_match_eol.dat", "defines.dat", "const.dat", "actions.dat", "translate.dat", "pact.dat"})
        fs::create_symlink("/dev/full", dir / "full" / name);
    std::string text;
    // Opening /dev/full succeeds and the error comes only when data is written out, possibly as
    // late as the flush or close. The sources are readable, so -1 here has to come from the
    // writing.
    EXPECT_EQ(K::SaveTablesToFile(scanner, out), -1);
    EXPECT_EQ(K::SaveTablesToFile(parser, out), -1);
    EXPECT_EQ(K::SaveDefinesToFile(scanner, out, text), -1);
    EXPECT_EQ(K::SaveDefinesToFile(parser, out, text), -1);
    // The parser source is used because a scanner source writes no const.dat and would return 0.
    EXPECT_EQ(K::SaveConstantsToFile(parser, out), -1);
    // The scanner source is needed here: the parser source has no "yyreduce:" label and would
    // return -1 before any write was tried.
    EXPECT_EQ(K::SaveActionsToFile(scanner, out), -1);
    EXPECT_EQ(K::WriteToFile("abc", out + "defines.dat"), -1);
    // The same call on an ordinary file succeeds, which ties the -1 above to the full device.
    EXPECT_EQ(K::WriteToFile("abc", (dir / "ok.txt").string()), 0);
}

TEST(GrammarKeeper, ShortAndNegativeTables)
{
    morvane::testing::TempDir dir;
    const auto table = [](std::initializer_list<int32_t> values) {
        // Entries are raw 32-bit values in the byte order of the machine, without compression, so
        // this also covers the plain form of a table file.
        return std::string(reinterpret_cast<const char*>(values.begin()), values.size() * 4);
    };
    size_t n = 0;
    // The count promises 3 entries but only 2 follow: 12 bytes where 16 are needed.
    const fs::path shortFile = dir.write("short.dat", table({3, 1, 2}));
    try {
        delete[] K::GetBinaryTableFromFile(shortFile.string(), n);
        FAIL() << "loaded";
    } catch (const ParserErrorText& e) {
        EXPECT_EQ(std::string(e.c_str()), "\nVQParser ERROR: Could not construct a table from file: " + shortFile.string());
    }
    // A negative count is refused like a short table, with the load's own
    // error.
    const fs::path negative = dir.write("neg.dat", table({-1}));
    try {
        // Only ParserErrorText is caught. If -1 were taken as a huge size, the allocation error
        // would get past the handler and fail the test.
        delete[] K::GetBinaryTableFromFile(negative.string(), n);
        FAIL() << "loaded";
    } catch (const ParserErrorText& e) {
        EXPECT_EQ(std::string(e.c_str()), "\nVQParser ERROR: Could not construct a table from file: " + negative.string());
    }
    const fs::path empty = dir.write("empty.dat", "");
    // Starting from 5 shows that the call itself sets the count to 0. A file without even a count
    // is an empty table, not an error.
    n = 5;
    std::unique_ptr<int[]> e(K::GetBinaryTableFromFile(empty.string(), n));
    EXPECT_EQ(n, 0u);
}

} // namespace
} // namespace vqparser
