/*
 * Exercises the exchange helpers of the tools: stuffed strings there and back, the cutting out of
 * unexpected tokens, the transfer check and command-line errors, along with the switch lists a
 * parser builds. Results are read from returned strings, from a recording log, from captured
 * standard streams and from files in a temporary folder.
 */
#include <gtest/gtest.h>

#include "plugin/ToolExchange.h"
#include "plugin/VQParser.h"
#include "support/TempDir.h"
#include "testing/GrammarTesting.h"

namespace {

using interprocess::ExchangeMap;

TEST(ToolExchange, StuffedStringsRoundTrip)
{
    // Covers a plain "@", a key used twice, a value that already holds the escape pair, and an
    // empty value. "x@>y" must travel as "x@>>y" to come back unchanged.
    ExchangeMap map{{3, "a@b"}, {3, "second"}, {7, "x@>y"}, {9, ""}};
    std::string text;
    interprocess::GenerateStuffedStr(map, text);
    EXPECT_EQ(text, "@<3@<a@>b@<3@<second@<7@<x@>>y@<9@<");
    ExchangeMap back;
    interprocess::ConvertStuffedStr(back, text);
    // The comparison also checks the order of the two values under key 3.
    EXPECT_EQ(back, map);
    std::string empty;
    interprocess::GenerateStuffedStr(ExchangeMap{}, empty);
    EXPECT_TRUE(empty.empty());
}

TEST(ToolExchange, UnexpectedTokensAreLeft)
{
    // Only the rest of the line behind the marker may remain of the first text, without the line
    // number or the lines around it; the second has no match and must stay untouched.
    ExchangeMap map{{1, "\n/*PARSER ERROR: X ()\n    line 12 - unexpected token SELECT\n    Code lines:\n"}, {2, "no error"}};
    interprocess::LeaveUnexpectedTokens(map);
    EXPECT_EQ(map.find(1)->second, "SELECT");
    EXPECT_EQ(map.find(2)->second, "no error");
}

TEST(ToolExchange, SwitchLists)
{
    morvane::testing::RecordingLog quiet{255};
    CVQDBSQLParser parser;
    ASSERT_EQ(parser.Load("TestSQL"), 0);
    std::string text = "VQParserUtil";
    // The switches are appended to the program name already in text, and the 42 comes back as
    // QUERYSIZE.
    ASSERT_EQ(parser.CreateVQParserCmdParameterList(text, true, 42), 0);
    EXPECT_EQ(text, "VQParserUtil /DBNAME=TestSQL /DBTYPE=60 /SHOWERR=1 /COLORING=0 /COMMENT=0 /PARSER_PR4GL=1 /MSSQL_QID=1"
                    " /CURCOLOR=0 /LLINE=0 /PRCHAR=0 /CHAR=0 /SSTATE=0 /LBRACKETS=0 /PATTERNVER=0 /QUERYSIZE=42"
                    " /IPCMD_OPT_PARSE_DIRECTIVES=0 /IPCMD_OPT_PARSE_DELPHI_DIRECTIVES=1");
    std::string translator;
    parser.CreateVQTranslatorCmdParameterList(translator, 7);
    EXPECT_EQ(translator, " /XSLTPATH=.Precompiled\\tree2serial.crs /QUERYSIZE=7");
}

TEST(ToolExchange, TransferCheck)
{
    morvane::testing::RecordingLog capture{255};
    morvane::testing::TempDir dir;
    const auto pre = dir.write("pre.txt", "start");
    const auto post = dir.write("post.txt", "done");
    // The start query matches its file but "other" is not "done": one difference is enough for the
    // error, and the files must survive it for the second call.
    CheckTransfer(pre.string(), post.string(), "start", "other");
    EXPECT_NE(capture.sink().trace.find("\nTransfer error: Start query in VQParser: start\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(pre));
    CheckTransfer(pre.string(), post.string(), "start", "done");
    EXPECT_NE(capture.sink().trace.find("\nTransfer is correct\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pre));
    EXPECT_FALSE(std::filesystem::exists(post));
}

TEST(ToolExchange, CommandLineErrorsAreReported)
{
    namespace po = boost::program_options;
    po::options_description description("Options");
    description.add_options()("DBNAME", po::value<std::string>()->required(), "grammar")("CFG", po::value<std::string>(), "config");
    // Never opened; it only fills the parameter.
    std::ofstream log;
    {
        po::variables_map map;
        const char* argv[] = {"tool", "--DBNAME=TestSQL"};
        EXPECT_FALSE(interprocess::CreateOptionsMap(2, argv, description, map, po::command_line_style::default_style, "CFG", log));
        EXPECT_EQ(map["DBNAME"].as<std::string>(), "TestSQL");
    }
    {
        po::variables_map map;
        const char* argv[] = {"tool", "--NOSUCH=1"};
        // Both streams are captured because the header and option list go to standard output while
        // the message goes to standard error.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(interprocess::CreateOptionsMap(2, argv, description, map, po::command_line_style::default_style, "CFG", log));
        // Fetching the text also ends the capture, so the call is needed although its result is
        // dropped.
        testing::internal::GetCapturedStdout();
        // rfind with position 0 looks at the start of the text only.
        EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Command line error: ", 0), 0u);
    }
}

} // namespace
