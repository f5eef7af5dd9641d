// Application-code text through real transforms: printf formats whose C#
// composite form prints under mono what gcc's printf prints, query formats,
// identifiers, JavaScript file names, VB code blocks and report files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/testing/TextCalls.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

struct Code {
    Code(int64_t sourceDbms, int64_t targetDbms)
        : source(testing::MakeDatabase(sourceDbms)), target(testing::MakeDatabase(targetDbms))
    {
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(target);
    }
    std::string Call(const std::string& expression, const std::vector<std::string>& texts = {}, bool fails = false)
    {
        auto run = testing::RunTextCall(context, testing::TextCall{expression, texts});
        EXPECT_EQ(run.ok, !fails) << expression << run.logs;
        traces = run.traces;
        errors = run.xpathErrors;
        return run.output;
    }
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source, target;
    std::string traces;
    std::vector<int> errors;
};

TEST(FormatStringFromCPPtoCS, CompositeFormatsPrintWhatPrintfPrints) {
    struct Case {
        std::string format, cArgs, csArgs;
    } cases[] = {
        {"%d items", "3", "3"},
        {"%s and %s", "\"ab\", \"cd\"", "\"ab\", \"cd\""},
        {"%ld / %lld", "7L, 8LL", "7L, 8L"},
        {"%hd|%hhd", "(short)4, (char)5", "4, 5"},
        {"%c=%i", "'x', 42", "'x', 42"},
        {"%u%%", "17u", "17u"},
        {"id %zu of %jd", "(size_t)5, (intmax_t)6", "5, 6"},
        {"plain %s", "\"text\"", "\"text\""},
    };
    Code c(VQDB_DB_C, VQDB_DB_CS);
    std::string cProgram = "#include <stdio.h>\n#include <stdint.h>\n#include <stddef.h>\nint main(void) {\n";
    std::string csProgram = "class P { static void Main() {\n";
    for (const Case& k : cases) {
        const std::string composite = c.Call("db:FormatStringFromCPPtoCS($a)", {k.format});
        EXPECT_EQ(composite.find('%' + std::string("d")), std::string::npos) << composite;
        cProgram += "  printf(\"" + k.format + "\\n\", " + k.cArgs + ");\n";
        csProgram += "  System.Console.WriteLine(System.String.Format(\"" + composite + "\", " + k.csArgs + "));\n";
    }
    cProgram += "  return 0;\n}\n";
    csProgram += "} }\n";
    TempDir dir;
    auto gcc = runProcess({"gcc", "-Wall", "-Wno-format", "-o", (dir / "c").string(), dir.write("p.c", cProgram).string()});
    ASSERT_EQ(gcc.exitCode, 0) << gcc.err;
    auto mcs = runProcess({"mcs", "-nologo", "-out:" + (dir / "p.exe").string(), dir.write("p.cs", csProgram).string()});
    ASSERT_EQ(mcs.exitCode, 0) << mcs.out << mcs.err;
    auto printed = runProcess({(dir / "c").string()});
    auto formatted = runProcess({"mono", (dir / "p.exe").string()});
    ASSERT_EQ(formatted.exitCode, 0) << formatted.err;
    EXPECT_NE(printed.out.find("ab and cd"), std::string::npos);
    EXPECT_EQ(formatted.out, printed.out);
}

TEST(FormatStringFromCPPtoCS, ConversionsBySource) {
    Code c(VQDB_DB_C, VQDB_DB_CS);
    struct Case {
        std::string in, out;
    } cases[] = {
        {"%d and %5s", "{0} and {1}"}, {"%lld", "{0}"},       {"%5.2f", "{0}.2f"},
        {"50% %d %d", "50% {1} {3}"},  {"%%%%", "%"},         {"100%", "100%"},
        {"%hq", "{0}q"},               {"%l", "%l"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.Call("db:FormatStringFromCPPtoCS($a)", {k.in}), k.out) << k.in;
    EXPECT_NE(c.traces.find("FormatStringFromCPPtoCS"), std::string::npos);
    EXPECT_EQ(c.Call("db:FormatQueryStringCS($a)", {"x = %s"}), "x = '{0}'");
    EXPECT_EQ(c.Call("db:FormatQueryStringCS($a)", {"x = '%s'"}), "x = '{0}'");
    EXPECT_EQ(c.Call("db:FormatQueryStringCS($a)", {"%s = 1"}), "{0} = 1");
    Code informix(VQDB_DB_4GL_INFORMIX, VQDB_DB_CS);
    EXPECT_EQ(informix.Call("db:FormatStringFromCPPtoCS($a)", {"%1, %2"}), "{0}, {1}");
    EXPECT_EQ(informix.Call("db:FormatStringFromCPPtoCS($a)", {"%a %3"}), "%a {2}");
    informix.Call("db:FormatStringFromCPPtoCS($a)", {"%99999999999"}, true);
    EXPECT_FALSE(informix.errors.empty()); // a number beyond an int is the call's error
    Code oracle(VQDB_DB_ORA, VQDB_DB_CS);
    EXPECT_EQ(oracle.Call("db:FormatStringFromCPPtoCS($a)", {"%s %x %d"}), "{0} %x {2}");
    Code pascal(VQDB_DB_PASCAL, VQDB_DB_CS);
    EXPECT_EQ(pascal.Call("db:FormatStringFromCPPtoCS($a)", {"%s %x %d"}), "{0} {1} {2}");
}

TEST(Ora2CSNameConvert, IdentifiersByDirection) {
    Code oracle(VQDB_DB_MSSQL, VQDB_DB_ORA);
    struct Case {
        std::string in;
        bool keepUpper;
        std::string out;
    } toOracle[] = {
        {"EMP_NAME", false, "empName"}, {"EMP_NAME", true, "EmpName"}, {"ORDER_2", false, "order2"},
        {"2ND-ITEM", false, "_2ndItem"}, {"A__B_", false, "aB"},       {"", false, ""},
        {"PLAIN", true, "Plain"},
    };
    for (const Case& k : toOracle)
        EXPECT_EQ(oracle.Call("db:Ora2CSNameConvert($a, " + std::string(k.keepUpper ? "true()" : "false()") + ")", {k.in}),
                  k.out)
            << k.in;
    Code java(VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA);
    struct Case toJava[] = {
        {"Cust-Name&Co", false, "CustNameAndCo"}, {"a&", false, "aAnd"}, {"RATE%", false, "RATEPct"},
        {"Cust-Name", true, "CustName"},          {"my_var", false, "myVar"},
    };
    for (const Case& k : toJava)
        EXPECT_EQ(java.Call("db:Ora2CSNameConvert($a, " + std::string(k.keepUpper ? "true()" : "false()") + ")", {k.in}),
                  k.out)
            << k.in;
}

TEST(NormalizeJSFileName, HyphenatedLowerCase) {
    Code c(VQDB_DB_ORA, VQDB_DB_JAVA);
    struct Case {
        std::string in, out;
    } cases[] = {{"MyFileName", "my-file-name"}, {"HTMLView", "h-t-m-l-view"}, {"ABC", "abc"},
                 {"a1B", "a1b"},                 {"A", "a"},                   {"my-Name", "my-name"}};
    for (const Case& k : cases)
        EXPECT_EQ(c.Call("db:NormalizeJSFileName($a)", {k.in}), k.out) << k.in;
}

TEST(VBCodeBlocks, MarkerLinesAndConvertedParts) {
    Code c(VQDB_DB_VB, VQDB_DB_CS);
    const std::string marker = "'MORVANE_VB_CODEBLOCK_";
    EXPECT_EQ(c.Call("db:ReplaceVBCodeblocks($a)", {"a\n" + marker + "7\nb"}), "ab");
    EXPECT_EQ(c.Call("db:ReplaceVBCodeblocks($a)", {marker + "7\nrest\n" + marker + "8\nend"}), "restend");
    // A marker that no line feed follows stays, and the call ends.
    EXPECT_EQ(c.Call("db:ReplaceVBCodeblocks($a)", {"x\n" + marker + "9"}), "x\n" + marker + "9");
    EXPECT_EQ(c.Call("db:ReplaceVBCodeblocks($a)", {"a\n" + marker + "1\nb " + marker + "2"}), "ab " + marker + "2");

    const std::string text = "Sub A()\n" + marker + "7\nEnd Sub";
    EXPECT_EQ(c.Call("db:GetConvertedVBPart('Form1', $a)", {text}), text); // no variable
    c.context.SetVariable(Text("VBPart_MORVA_VAR_DEL_Form1_Target"),
                          Text("void A() {\n//MORVANE_VB_CODEBLOCK_7\n  B();\n//MORVANE_VB_CODEBLOCK_7\n}"),
                          Text("VBPart_MORVA_VAR_DEL_Form1"));
    EXPECT_EQ(c.Call("db:GetConvertedVBPart('Form1', $a)", {text}), text); // not a C# target language
    CVQDBOptionWrapper::SetParam<Text>(c.source, "TARGET_PROGRAMMING_LANGUAGE", Text("cs"));
    EXPECT_EQ(c.Call("db:GetConvertedVBPart('Form1', $a)", {text}), "\n  B();\n");
    EXPECT_EQ(c.Call("db:GetConvertedVBPart('Form1', $a)", {"no marker"}), "no marker");
    c.context.SetVariable(Text("VBPart_MORVA_VAR_DEL_Form2_Target"), Text("//MORVANE_VB_CODEBLOCK_7 once"),
                          Text("VBPart_MORVA_VAR_DEL_Form2"));
    EXPECT_EQ(c.Call("db:GetConvertedVBPart('Form2', $a)", {text}), text);
}

TEST(FrxExtractPropertyValue, ValuesBetweenSeparators) {
    Code c(VQDB_DB_VB, VQDB_DB_CS);
    TempDir dir;
    std::filesystem::create_directories(dir / "in");
    c.context.m_strInputFolder = (dir / "in").string();
    const std::string bytes = std::string("HDRx\x05" "AB\x05\x05" "C\0D\x05" "EF", 15);
    const std::string path = dir.write("in/form.frx", bytes).string();
    auto call = [&](const std::string& file, const std::string& offset) {
        return c.Call("db:FrxExtractPropertyValue('', '', $a, $b)", {file, offset});
    };
    EXPECT_EQ(call(path, "3"), "AB__VQ_DELIM_DOT__C__VQ_DELIM_DOT__EF");
    EXPECT_EQ(call(path, "0x3"), "AB__VQ_DELIM_DOT__C__VQ_DELIM_DOT__EF");
    EXPECT_EQ(call(path, "a"), "D__VQ_DELIM_DOT__EF"); // the byte at the offset itself is skipped
    EXPECT_EQ(call(path, "f"), "");
    EXPECT_EQ(call(path, "zz"), "DRx__VQ_DELIM_DOT__AB__VQ_DELIM_DOT__C__VQ_DELIM_DOT__EF"); // no number reads as 0
    EXPECT_EQ(call((dir / "in/missing.frx").string(), "0"), "");
    EXPECT_NE(c.traces.find("Exception during FrxExtractPropertyValue()"), std::string::npos);
    const std::string outside = dir.write("outside.frx", bytes).string();
    std::filesystem::create_symlink(outside, dir / "in/link.frx");
    for (const std::string& p : {outside, (dir / "in/link.frx").string(), (dir / "in/../outside.frx").string()}) {
        EXPECT_EQ(call(p, "3"), "") << p;
        EXPECT_NE(c.traces.find("is outside the input folders"), std::string::npos) << p;
    }
}

} // namespace
} // namespace xsltwrap
