// The converter's command-line syntax as the wizard and nested conversions
// compose it: splitting, quoting, errors, and the composed copy for logs.
#include "cmdline/CommandLineParser.h"
#include "cmdline/PermitParams.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A parser over the arguments as a program gets them.
// A line cut into arguments at blanks outside double quotes, as a shell
// or a program that starts the converter from one line does.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        if (c == ' ' && !quoted) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
            continue;
        }
        word += c;
        any = true;
    }
    if (any)
        words.push_back(word);
    return words;
}

struct Parsed {
    explicit Parsed(const std::string& line) : Parsed(Words(line)) {}
    explicit Parsed(std::vector<std::string> arguments) : args(std::move(arguments))
    {
        argv.push_back(const_cast<char*>("Morvane"));
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        parser = std::make_unique<CVQCommandLineParser>(static_cast<int>(argv.size() - 1), argv.data(), PermitParams);
        result = parser->Parse();
    }
    std::vector<std::string> args;
    std::vector<char*> argv;
    std::unique_ptr<CVQCommandLineParser> parser;
    int result = 0;
};

constexpr const char* kUnknown = "\n\nCommand line error: Parameter %s is unknown.";
constexpr const char* kTwice = "\n\nCommand line error: Parameter is defined more than once - %s.";

std::string With(const char* format, const char* name)
{
    std::string text = format;
    text.replace(text.find("%s"), 2, name);
    return text;
}

struct Row {
    std::vector<std::string> args;
    int result;
    std::string error;  // when result is -1; "" for a parsing error of any text
    std::vector<std::pair<const char*, const char*>> values;  // null: not given
};

TEST(CommandLineParser, ExamplesOfTheSyntax)
{
    const std::vector<Row> rows = {
        {{"/NSTOP", "/DIR=out"}, 0, "", {{"/NSTOP", ""}, {"/DIR", "out"}}},
        // Blanks around the "=", as a shell passes them.
        {{"/DIR", "=", "out"}, 0, "", {{"/DIR", "out"}}},
        {{"/DIR", "=out"}, 0, "", {{"/DIR", "out"}}},
        {{"/DIR = out"}, 0, "", {{"/DIR", "out"}}},
        {{"/dir=a", "/Dir=b"}, -1, With(kTwice, "/Dir"), {{"/DIR", "a"}}},
        {{"/DIR=/home/me/out", "/LOG=x.log"}, 0, "", {{"/DIR", "/home/me/out"}, {"/LOG", "x.log"}}},
        // A value is the rest of its argument: " /" inside adds no switch.
        {{"/D=dsn abc/x"}, 0, "", {{"/D", "dsn abc/x"}}},
        {{"/S=select a / b from t"}, 0, "", {{"/S", "select a / b from t"}}},
        {{"/P=pa /TP=ss /x"}, 0, "", {{"/P", "pa /TP=ss /x"}, {"/TP", nullptr}}},
        // Words after a value continue it, as a caller that split a line at
        // its blanks passes them.
        {{"/D=dsn", "xyz"}, 0, "", {{"/D", "dsn xyz"}}},
        {{"/S=\"select", "a", "/", "b\""}, 0, "", {{"/S", "select a / b"}}},
        {{"/S=\"select a / b from t\""}, 0, "", {{"/S", "select a / b from t"}}},
        {{"/DIR=\"my dir\"x"}, -1, "", {{"/DIR", nullptr}}},
        {{"/DIR=\"\""}, 0, "", {{"/DIR", ""}}},
        {{"/DIR="}, 0, "", {{"/DIR", ""}}},
        {{"/DIR=", "/LOG=a"}, 0, "", {{"/DIR", ""}, {"/LOG", "a"}}},
        {{"/DIR=\"a \"\"b\"\"\"", "/LOG=c"}, 0, "", {{"/DIR", "a \"b\""}, {"/LOG", "c"}}},
        {{"/DIR=\"unclosed value"}, 0, "", {{"/DIR", "unclosed value"}}},
        // A value is used as given: a blank at its end is part of a name
        // (the shell has taken the quotes of /DIR="folder " off already).
        {{"/LOG=a.log   "}, 0, "", {{"/LOG", "a.log   "}}},
        {{"/DIR=folder ", "/LOG=a.log"}, 0, "", {{"/DIR", "folder "}, {"/LOG", "a.log"}}},
        {{"/DIR = folder "}, 0, "", {{"/DIR", "folder "}}},
        {{"/DIR", "=", "folder "}, 0, "", {{"/DIR", "folder "}}},
        {{"/DIR=\"folder \""}, 0, "", {{"/DIR", "folder "}}},
        {{"/T=sch .tab "}, 0, "", {{"/T", "sch .tab "}}},
        {{"/DIR=my", "folder "}, 0, "", {{"/DIR", "my folder "}}},
        {{"/DIR=\t"}, 0, "", {{"/DIR", "\t"}}},
        // Blanks after a closing quote are syntax, not value.
        {{"/DIR=\"folder \"  "}, 0, "", {{"/DIR", "folder "}}},
        {{"/DIR=\"folder\" "}, 0, "", {{"/DIR", "folder"}}},
        {{"abc"}, -1, "", {}},
        {{"/NSTOP", "abc"}, -1, "", {{"/NSTOP", ""}}},
        {{"/Q=1"}, -1, With(kUnknown, "/Q"), {}},
        {{"/NSTOP=1"}, 0, "", {{"/NSTOP", "1"}}},
        {{"/NSTOP", "/"}, -1, "", {{"/NSTOP", ""}}},
        {{"/NSTOP\t/DDL"}, -1, With(kUnknown, "/NSTOP\t/DDL"), {}},
        {{"/TVER=12.1", "/X=y=z"}, -1, With(kUnknown, "/X"), {{"/TVER", "12.1"}}},
        {{"/SROW=a=b"}, 0, "", {{"/SROW", "a=b"}}},
        // The help switch of every program of the kit.
        {{"/?"}, 0, "", {{"/HELP", ""}}},
        {{"/?", "/HELP"}, -1, With(kTwice, "/HELP"), {}},
    };
    for (const Row& row : rows) {
        std::string label;
        for (const std::string& a : row.args)
            label += "[" + a + "]";
        SCOPED_TRACE(label);
        Parsed p(row.args);
        EXPECT_EQ(p.result, row.result);
        if (row.result != 0 && !row.error.empty()) {
            EXPECT_EQ(p.parser->GetErrorText(), row.error);
        }
        if (row.result != 0) {
            EXPECT_NE(std::string(p.parser->GetErrorText()).find("Command line"), std::string::npos);
        }
        for (const auto& [name, value] : row.values) {
            const char* got = p.parser->GetValue(name);
            if (!value) {
                EXPECT_EQ(got, nullptr) << name;
            } else {
                ASSERT_NE(got, nullptr) << name;
                EXPECT_STREQ(got, value) << name;
            }
        }
    }
}

TEST(CommandLineParser, NoErrorTextHoldsAValue)
{
    // Each line goes wrong after a password: the error names switches and
    // positions, never what a switch holds.
    const std::string secret = "Pw0rd-Secret";
    const std::vector<std::vector<std::string>> lines = {
        {"/P=" + secret, "/BOGUS=" + secret},
        {"/P " + secret},
        {"/P", secret},
        {"/TP=\"" + secret + "\"tail"},
        {"/P=" + secret, "/P=" + secret},
        {secret},
        {"/NSTOP", secret},
        {"/TP=" + secret, "/TARGET=x", "/TARGET=y"},
    };
    for (const auto& line : lines) {
        Parsed p(line);
        EXPECT_EQ(p.result, -1) << line[0];
        EXPECT_EQ(std::string(p.parser->GetErrorText()).find(secret), std::string::npos)
            << line[0] << ": " << p.parser->GetErrorText();
    }
}

TEST(CommandLineParser, SecretArgumentsAreOverwrittenInPlace)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> after;
        bool found;
    };
    const std::vector<Case> cases = {
        {{"/D=dsn", "/P=tiger", "/TP=s3 cret /x", "/U=scott"},
         {"/D=dsn", "/P=xxxxx", "/TP=xxxxxxxxxx", "/U=scott"},
         true},
        // Any case of the name; a value given in several arguments; the
        // "=" in an argument of its own.
        {{"/p=a", "b", "/tp", "=", "c"}, {"/p=x", "x", "/tp", "x", "x"}, true},
        {{"/P", "/TP=", "/PRJF=p.xml"}, {"/P", "/TP=", "/PRJF=p.xml"}, false},
        {{"/PRJF=pw.xml", "/D=P=x", "/U=/P=x"}, {"/PRJF=pw.xml", "/D=P=x", "/U=/P=x"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        std::vector<char*> argv{const_cast<char*>("Morvane")};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The parser keeps its own copy: the values stay readable to it.
        CVQCommandLineParser parser(static_cast<int>(argv.size() - 1), argv.data(), PermitParams);
        EXPECT_EQ(CVQCommandLineParser::HideSecretArguments(static_cast<int>(argv.size() - 1), argv.data()), c.found)
            << c.args[0];
        for (std::size_t i = 0; i < args.size(); ++i)
            EXPECT_STREQ(argv[i + 1], c.after[i].c_str()) << c.args[0];
        ASSERT_EQ(parser.Parse(), 0) << parser.GetErrorText();
        if (c.found) {
            EXPECT_NE(std::string(parser.GetValue("/P")), "") << c.args[0];
            EXPECT_EQ(std::string(parser.GetValue("/P")).find('x'), std::string::npos) << c.args[0];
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

TEST(CommandLineParser, ArgumentsAreTakenAsTheyAre)
{
    // An argument with blanks is one value; quotes around a value go, and
    // the display copy joins the arguments by blanks.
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
    EXPECT_EQ(p.parser->GetValue("/EV"), nullptr);
    EXPECT_EQ(p.parser->GetParamIndex("/EV"), -1);
    // A name without its slash, or longer or shorter, is no switch.
    EXPECT_EQ(p.parser->GetValue("EX"), nullptr);
    EXPECT_EQ(p.parser->GetValue("/EXX"), nullptr);
    EXPECT_STREQ(p.parser->GetValue("/ex"), "E1");
    // Given without a value: the one shared empty text, not null.
    EXPECT_EQ(p.parser->GetValue("/NSTOP"), CVQCommandLineParser::kEmptyString);
    EXPECT_EQ(p.parser->GetValue("/TRACE"), CVQCommandLineParser::kEmptyString);
    EXPECT_EQ(p.parser->GetParamIndex("/d"), 0);
    EXPECT_EQ(p.parser->GetParamIndex("/TARGET_ENCODING"), 91);
    EXPECT_TRUE(p.parser->IsParamExist("/Source"));
    EXPECT_FALSE(p.parser->IsParamExist("/EV"));
}

TEST(CommandLineParser, SetValueRecordsLikeAGivenSwitch)
{
    Parsed p("/SOURCE=Oracle /U=scott");
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.parser->SetValue("/D", "FIXED"), 0);
    EXPECT_STREQ(p.parser->GetValue("/D"), "FIXED");
    // Given on the line: refused, the given value kept.
    EXPECT_EQ(p.parser->SetValue("/u", "other"), -1);
    EXPECT_EQ(std::string(p.parser->GetErrorText()), With(kTwice, "/u"));
    EXPECT_STREQ(p.parser->GetValue("/U"), "scott");
    // Not permitted: refused without a message of its own.
    EXPECT_EQ(p.parser->SetValue("/EV", "x"), -1);
    EXPECT_EQ(p.parser->SetValue("/O", ""), 0);
    EXPECT_EQ(p.parser->GetValue("/O"), CVQCommandLineParser::kEmptyString);
}

TEST(CommandLineParser, ValuesOfAnyLength)
{
    std::string big(200000, 'x');
    Parsed unquoted("/S=" + big);
    ASSERT_EQ(unquoted.result, 0);
    EXPECT_EQ(std::string(unquoted.parser->GetValue("/S")), big);
    // The quoted form is not held to a 16-bit counter either.
    std::string blanks;
    for (int i = 0; i < 40000; ++i)
        blanks += "a ";
    blanks.pop_back();
    Parsed quoted("/S=\"" + blanks + "\"");
    ASSERT_EQ(quoted.result, 0);
    EXPECT_EQ(std::string(quoted.parser->GetValue("/S")), blanks);
}

TEST(CommandLineParser, WizardLineAndItsComposedCopies)
{
    // Composed as the wizard does: paths with blanks quoted, an application
    // kind with its database, both passwords.
    const std::string line =
        "/SOURCE=Java\\Oracle /TARGET=Postgre /D=\"Sales DSN\" /U=scott /P=tiger /DIR=\"/home/me/Morvane out\" "
        "/LOG=\"/home/me/Morvane out/run.log\" /TH=db.example /TU=admin /TP=\"s3 cret\" /NSTOP /TRACE=3";
    Parsed p(line);
    ASSERT_EQ(p.result, 0) << p.parser->GetErrorText();
    EXPECT_STREQ(p.parser->GetValue("/SOURCE"), "Java\\Oracle");
    EXPECT_STREQ(p.parser->GetValue("/D"), "Sales DSN");
    EXPECT_STREQ(p.parser->GetValue("/DIR"), "/home/me/Morvane out");
    EXPECT_STREQ(p.parser->GetValue("/LOG"), "/home/me/Morvane out/run.log");
    EXPECT_STREQ(p.parser->GetValue("/P"), "tiger");
    EXPECT_STREQ(p.parser->GetValue("/TP"), "s3 cret");

    EXPECT_EQ(p.parser->GetComposedCommandLine(true),
              " /D=Sales DSN /U=scott /P=***** /TARGET=Postgre /TH=db.example /TU=admin /TP=*****"
              " /DIR=/home/me/Morvane out /NSTOP /LOG=/home/me/Morvane out/run.log /TRACE=3"
              " /SOURCE=Java\\Oracle");
    EXPECT_EQ(p.parser->GetComposedCommandLine(false),
              " /D=Sales DSN /U=scott /P=tiger /TARGET=Postgre /TH=db.example /TU=admin /TP=s3 cret"
              " /DIR=/home/me/Morvane out /NSTOP /LOG=/home/me/Morvane out/run.log /TRACE=3"
              " /SOURCE=Java\\Oracle");
    // An empty password shows that none was given, and hides nothing.
    Parsed empty("/P /TP=\"\"");
    ASSERT_EQ(empty.result, 0);
    EXPECT_EQ(empty.parser->GetComposedCommandLine(true), " /P /TP");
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
