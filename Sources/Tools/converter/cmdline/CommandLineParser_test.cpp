// The converter's command-line syntax as the wizard and nested conversions
// compose it: splitting, quoting, errors, and the composed copy for logs.
#include "cmdline/CommandLineParser.h"
#include "cmdline/PermitParams.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A parser over a joined command line: the line is handed over as one
// argument, which the constructor appends after one blank.
struct Parsed {
    explicit Parsed(const std::string& line)
        : text(line), argv{const_cast<char*>("Morvane"), text.data(), nullptr},
          parser(line.empty() ? 1 : 2, argv, PermitParams)
    {
        result = parser.Parse();
    }
    std::string text;
    char* argv[3];
    CVQCommandLineParser parser;
    int result = 0;
};

constexpr const char* kUnknown = "\n\nCommand line error: Parameter %s is unknown.";
constexpr const char* kTwice = "\n\nCommand line error: Parameter is defined more than once - %s.";
constexpr const char* kParsing = "\n\nCommand line parsing error.";

std::string With(const char* format, const char* name)
{
    std::string text = format;
    text.replace(text.find("%s"), 2, name);
    return text;
}

struct Row {
    std::string line;
    int result;
    std::string error;  // when result is -1
    std::vector<std::pair<const char*, const char*>> values;  // null: not given
};

TEST(CommandLineParser, ExamplesOfTheSyntax)
{
    const std::vector<Row> rows = {
        {"/NSTOP /DIR=out", 0, "", {{"/NSTOP", ""}, {"/DIR", "out"}}},
        {"/DIR = out", 0, "", {{"/DIR", "out"}}},
        {"/dir=a /Dir=b", -1, With(kTwice, "/Dir"), {{"/DIR", "a"}}},
        {"/DIR=/home/me/out /LOG=x.log", 0, "", {{"/DIR", "/home/me/out"}, {"/LOG", "x.log"}}},
        {"/D=dsn xyz", 0, "", {{"/D", "dsn xyz"}}},
        {"/D=dsn abc/x", -1, With(kUnknown, "/x"), {{"/D", "dsn abc"}}},
        {"/S=select a / b from t", -1, With(kUnknown, "/"), {{"/S", "select a"}}},
        {"/S=\"select a / b from t\"", 0, "", {{"/S", "select a / b from t"}}},
        {"/DIR=\"my dir\"x", -1, kParsing, {{"/DIR", nullptr}}},
        {"/DIR=\"\"", 0, "", {{"/DIR", ""}}},
        {"/DIR=", -1, kParsing, {{"/DIR", nullptr}}},
        {"/DIR= /LOG=a", 0, "", {{"/DIR", "/LOG=a"}, {"/LOG", nullptr}}},
        {"abc", -1, kParsing, {}},
        {"/Q=1", -1, With(kUnknown, "/Q"), {}},
        {"/NSTOP=1", 0, "", {{"/NSTOP", "1"}}},
        // More of the same rules.
        {"/NSTOP /", -1, kParsing, {{"/NSTOP", ""}}},
        {"/NSTOP\t/DDL", -1, With(kUnknown, "/NSTOP\t/DDL"), {}},
        {"/DIR=\"a \"\"b\"\"\" /LOG=c", -1, kParsing, {}},
        {"/DIR=\"unclosed value", 0, "", {{"/DIR", "unclosed value"}}},
        {"/LOG=a.log   ", 0, "", {{"/LOG", "a.log"}}},
        {"/TVER=12.1 /X=y=z", -1, With(kUnknown, "/X"), {{"/TVER", "12.1"}}},
        {"/SROW=a=b", 0, "", {{"/SROW", "a=b"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Parsed p(row.line);
        EXPECT_EQ(p.result, row.result);
        if (row.result != 0) {
            EXPECT_EQ(p.parser.GetErrorText(), row.error);
        }
        for (const auto& [name, value] : row.values) {
            const char* got = p.parser.GetValue(name);
            if (!value) {
                EXPECT_EQ(got, nullptr) << name;
            } else {
                ASSERT_NE(got, nullptr) << name;
                EXPECT_STREQ(got, value) << name;
            }
        }
    }
}

TEST(CommandLineParser, NoArgumentsGiveAnEmptyLineAndNoValues)
{
    char* argv[] = {const_cast<char*>("Morvane"), nullptr};
    CVQCommandLineParser parser(1, argv, PermitParams);
    EXPECT_EQ(parser.GetCommandLine(), "");
    EXPECT_EQ(parser.Parse(), 0);
    for (std::size_t i = 0; i < parser.GetParamCount(); ++i)
        EXPECT_EQ(parser.GetValue(parser.GetParamName(i)), nullptr) << parser.GetParamName(i);
}

TEST(CommandLineParser, ArgumentsAreJoinedAsTheyAre)
{
    // No quotes are added: an argument with blanks becomes several words.
    char* argv[] = {const_cast<char*>("Morvane"), const_cast<char*>("/D=my dsn"),
                    const_cast<char*>("/DIR=\"a b\""), nullptr};
    CVQCommandLineParser parser(3, argv, PermitParams);
    EXPECT_EQ(parser.GetCommandLine(), " /D=my dsn /DIR=\"a b\"");
    ASSERT_EQ(parser.Parse(), 0);
    EXPECT_STREQ(parser.GetValue("/D"), "my dsn");
    EXPECT_STREQ(parser.GetValue("/DIR"), "a b");
}

TEST(CommandLineParser, NestedBatchChildLineKeepsConnectionValuesWhole)
{
    // The arguments as a parent's batch conversion starts its child: the
    // connection values quoted, so that " /" inside them adds no switch, and
    // no /P (the password comes in the environment).
    std::vector<std::string> args = {"Morvane", "/MORVCHLD", "/D=\"DS 1 /X\"", "/U=\"U /P=1\"", "/SOURCE=Pascal",
                                     "FRM", "/TARGET=CS", "/PARENT_SOURCE=\"DELPHI\"", "/DIR=\".\"",
                                     "/PRJF=\"sqlsource.xml\"", "/RPT=\"r.html\"", "/NSTOP", "/TRACE"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    CVQCommandLineParser parser(static_cast<int>(args.size()), argv.data(), PermitParams);
    ASSERT_EQ(parser.Parse(), 0) << parser.GetErrorText();
    EXPECT_STREQ(parser.GetValue("/D"), "DS 1 /X");
    EXPECT_STREQ(parser.GetValue("/U"), "U /P=1");
    EXPECT_EQ(parser.GetValue("/P"), nullptr);
    EXPECT_STREQ(parser.GetValue("/SOURCE"), "Pascal FRM");
    EXPECT_STREQ(parser.GetValue("/PARENT_SOURCE"), "DELPHI");
    EXPECT_STREQ(parser.GetValue("/PRJF"), "sqlsource.xml");
    EXPECT_STREQ(parser.GetValue("/MORVCHLD"), CVQCommandLineParser::kEmptyString);
}

TEST(CommandLineParser, LookUpsByName)
{
    Parsed p("/EX=E1 /nstop /TRACE");
    ASSERT_EQ(p.result, 0);
    // "/EV" is not permitted, whatever the line holds.
    EXPECT_EQ(p.parser.GetValue("/EV"), nullptr);
    EXPECT_EQ(p.parser.GetParamIndex("/EV"), -1);
    // A name without its slash, or longer or shorter, is no switch.
    EXPECT_EQ(p.parser.GetValue("EX"), nullptr);
    EXPECT_EQ(p.parser.GetValue("/EXX"), nullptr);
    EXPECT_STREQ(p.parser.GetValue("/ex"), "E1");
    // Given without a value: the one shared empty text, not null.
    EXPECT_EQ(p.parser.GetValue("/NSTOP"), CVQCommandLineParser::kEmptyString);
    EXPECT_EQ(p.parser.GetValue("/TRACE"), CVQCommandLineParser::kEmptyString);
    EXPECT_EQ(p.parser.GetParamIndex("/d"), 0);
    EXPECT_EQ(p.parser.GetParamIndex("/TARGET_ENCODING"), 91);
    EXPECT_TRUE(p.parser.IsParamExist("/Source"));
    EXPECT_FALSE(p.parser.IsParamExist("/EV"));
}

TEST(CommandLineParser, SetValueRecordsLikeAGivenSwitch)
{
    Parsed p("/SOURCE=Oracle /U=scott");
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.parser.SetValue("/D", "FIXED"), 0);
    EXPECT_STREQ(p.parser.GetValue("/D"), "FIXED");
    // Given on the line: refused, the given value kept.
    EXPECT_EQ(p.parser.SetValue("/u", "other"), -1);
    EXPECT_EQ(std::string(p.parser.GetErrorText()), With(kTwice, "/u"));
    EXPECT_STREQ(p.parser.GetValue("/U"), "scott");
    // Not permitted: refused without a message of its own.
    EXPECT_EQ(p.parser.SetValue("/EV", "x"), -1);
    EXPECT_EQ(p.parser.SetValue("/O", ""), 0);
    EXPECT_EQ(p.parser.GetValue("/O"), CVQCommandLineParser::kEmptyString);
}

TEST(CommandLineParser, ValuesOfAnyLength)
{
    std::string big(200000, 'x');
    Parsed unquoted("/S=" + big);
    ASSERT_EQ(unquoted.result, 0);
    EXPECT_EQ(std::string(unquoted.parser.GetValue("/S")), big);
    // The quoted form is not held to a 16-bit counter either.
    std::string blanks;
    for (int i = 0; i < 40000; ++i)
        blanks += "a ";
    blanks.pop_back();
    Parsed quoted("/S=\"" + blanks + "\"");
    ASSERT_EQ(quoted.result, 0);
    EXPECT_EQ(std::string(quoted.parser.GetValue("/S")), blanks);
}

TEST(CommandLineParser, WizardLineAndItsComposedCopies)
{
    // Composed as the wizard does: paths with blanks quoted, an application
    // kind with its database, both passwords.
    const std::string line =
        "/SOURCE=Java\\Oracle /TARGET=Postgre /D=\"Sales DSN\" /U=scott /P=tiger /DIR=\"/home/me/Morvane out\" "
        "/LOG=\"/home/me/Morvane out/run.log\" /TH=db.example /TU=admin /TP=\"s3 cret\" /NSTOP /TRACE=3";
    Parsed p(line);
    ASSERT_EQ(p.result, 0) << p.parser.GetErrorText();
    EXPECT_STREQ(p.parser.GetValue("/SOURCE"), "Java\\Oracle");
    EXPECT_STREQ(p.parser.GetValue("/D"), "Sales DSN");
    EXPECT_STREQ(p.parser.GetValue("/DIR"), "/home/me/Morvane out");
    EXPECT_STREQ(p.parser.GetValue("/LOG"), "/home/me/Morvane out/run.log");
    EXPECT_STREQ(p.parser.GetValue("/P"), "tiger");
    EXPECT_STREQ(p.parser.GetValue("/TP"), "s3 cret");

    EXPECT_EQ(p.parser.GetComposedCommandLine(true),
              " /D=Sales DSN /U=scott /P=***** /TARGET=Postgre /TH=db.example /TU=admin /TP=*****"
              " /DIR=/home/me/Morvane out /NSTOP /LOG=/home/me/Morvane out/run.log /TRACE=3"
              " /SOURCE=Java\\Oracle");
    EXPECT_EQ(p.parser.GetComposedCommandLine(false),
              " /D=Sales DSN /U=scott /P=tiger /TARGET=Postgre /TH=db.example /TU=admin /TP=s3 cret"
              " /DIR=/home/me/Morvane out /NSTOP /LOG=/home/me/Morvane out/run.log /TRACE=3"
              " /SOURCE=Java\\Oracle");
    // An empty password shows that none was given, and hides nothing.
    Parsed empty("/P /TP=\"\"");
    ASSERT_EQ(empty.result, 0);
    EXPECT_EQ(empty.parser.GetComposedCommandLine(true), " /P /TP");
}

TEST(PermitParams, NinetyTwoNamesEachOnce)
{
    std::set<std::string> seen;
    std::size_t count = 0;
    for (const char* const* p = PermitParams; *p; ++p, ++count) {
        std::string name = *p;
        ASSERT_EQ(name[0], '/') << name;
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    EXPECT_EQ(count, kPermitParamCount);
    EXPECT_EQ(count, 92u);
    EXPECT_STREQ(PermitParams[0], "/D");
    EXPECT_STREQ(PermitParams[91], "/TARGET_ENCODING");
    EXPECT_EQ(seen.count("/EV"), 0u);
}

TEST(PermitParams, OnlyThePasswordsAreMasked)
{
    std::vector<std::string> masked;
    for (const char* const* p = PermitParams; *p; ++p)
        if (CVQCommandLineParser::IsSecretSwitch(*p))
            masked.push_back(*p);
    EXPECT_EQ(masked, (std::vector<std::string>{"/P", "/TP"}));
}

} // namespace
