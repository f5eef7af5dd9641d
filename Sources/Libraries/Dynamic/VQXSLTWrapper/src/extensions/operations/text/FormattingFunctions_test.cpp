// Script formatting and version comments through real transforms, and the
// generated texts checked by the tools that must accept them: javac and
// g++ for concatenated literals, javac and mcs for formatted scripts, jq for
// notebooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/Extensions.h"
#include "extensions/operations/text/ScriptFormatting.h"
#include "extensions/testing/TextCalls.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;
using testing::RunTextCall;
using testing::TextCall;

// Runs the formatting functions as "db:" expressions in real transforms and compares the output
// with exact texts, golden files or the verdict of an external tool. A test builds a Conversion
// from a source and a target DBMS type, sets options on it where needed, and evaluates expressions
// through Call. Options stay set for the rest of the test, so the order of the checks matters. The
// version comment tests use an Extensions object on the same context instead. javac, java, mcs,
// g++ and jq must be installed for the tests that start them.
std::string Fixture(const std::string& name) { return morvane::testing::readFile(std::string(MORVANE_FIXTURES_DIR) + "/text/" + name); }

struct Conversion {
    explicit Conversion(int64_t source, int64_t target)
        : sourceInfo(testing::MakeDatabase(source)), targetInfo(testing::MakeDatabase(target))
    {
        context.set_SourceDatabaseInfo(sourceInfo);
        context.set_TargetDatabaseInfo(targetInfo);
    }
    // Options go on the source info because the text functions look them up there, even when the
    // option concerns the generated target code.
    void Option(const std::string& name, const std::string& value)
    {
        CVQDBOptionWrapper::SetParam<Text>(sourceInfo, name, Text(value));
    }
    // The texts are the values of the expression's variables, the first being $a. They carry line
    // breaks and tabs that would be awkward inside an XPath literal. A failed transform is
    // recorded but does not stop the test, and the traces are those of the latest call only.
    std::string Call(const std::string& expression, const std::vector<std::string>& texts = {})
    {
        auto run = RunTextCall(context, TextCall{expression, texts});
        EXPECT_TRUE(run.ok) << expression << run.logs;
        traces = run.traces;
        return run.output;
    }
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> sourceInfo, targetInfo;
    std::string traces;
};

TEST(ScriptFormatting, LineBreaksWithTheIndentationOfALevel) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_ORA);
    // An empty text is replaced by the trimmed fallback, and the line break is still added.
    EXPECT_EQ(c.Call("db:FormatingSQL(0, '', ' x ')"), "x\n");
    EXPECT_EQ(c.Call("db:FormatingSQL(0, '', '')"), "\n");
    // Only blanks follow the last line break, so they are replaced rather than a second break
    // added: two levels of three spaces give six.
    EXPECT_EQ(c.Call("db:FormatingSQL(2, $a, 'ignored')", {"a\n  "}), "a\n      ");
    // A fractional level rounds up: the loop runs for 0 and 1 while below 1.5, which gives two
    // units.
    EXPECT_EQ(c.Call("db:FormatingSQL(1.5, 'a', '')"), "a\n      ");
    EXPECT_EQ(c.Call("db:FormatingSQL(1, $a, '')", {"a\nb"}), "a\nb\n   ");
    EXPECT_EQ(c.Call("db:FormatingSQL(-1, 'a', '')"), "a\n");
    // NaN compares false with every number, so the indentation loop never starts, as with a
    // negative level.
    EXPECT_EQ(c.Call("db:FormatingSQL(number('x'), 'a', '')"), "a\n");
    // A no-break space is not blank: the line stays and a new break follows.
    EXPECT_EQ(c.Call("db:FormatingSQL(1, $a, '')", {"a\n\xC2\xA0"}), "a\n\xC2\xA0\n   ");
    Conversion progress(VQDB_DB_4GL_PROGRESS, VQDB_DB_ORA);
    // A Progress source alone keeps the three-space unit; tabs need a Java target with it, while a
    // Python target uses them for any source.
    EXPECT_EQ(progress.Call("db:FormatingSQL(2, $a, '')", {"a\n"}), "a\n      ");
    Conversion python(VQDB_DB_ORA, VQDB_DB_PYTHON);
    EXPECT_EQ(python.Call("db:FormatingSQL(2, $a, '')", {"a\n"}), "a\n\t\t");
    python.Option("FORMATTING_INDENT_WITH_SPACES", "Yes");
    EXPECT_EQ(python.Call("db:FormatingSQL(2, $a, '')", {"a\n"}), "a\n        ");
    Conversion java(VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA);
    EXPECT_EQ(java.Call("db:FormatingSQL(1, 'a', '')"), "a\n\t");
}

TEST(ScriptFormatting, BlankLinesLeaveOracleCode) {
    Conversion oracle(VQDB_DB_MSSQL, VQDB_DB_ORA);
    EXPECT_EQ(oracle.Call("db:AfterFormatingSQL($a)", {"a\n\n\n\tb"}), "a\n\tb");
    // The search restarts from the beginning after each removal: the first pass takes the blank
    // lines after "a", the second the one after "b".
    EXPECT_EQ(oracle.Call("db:AfterFormatingSQL($a)", {"a\n \t\n  \nb\n\nc"}), "a\nb\nc");
    EXPECT_EQ(oracle.Call("db:AfterFormatingSQL($a)", {"a\nb"}), "a\nb");
    Conversion other(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    EXPECT_EQ(other.Call("db:AfterFormatingSQL($a)", {"a\n\n\n\tb"}), "a\n\n\n\tb");
}

TEST(ScriptFormatting, TabIndentedBlocksMoveToALevel) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_JAVA);
    // The first line sets the depth, here 2, so level 1 removes one tab from every line and "b"
    // ends with none.
    EXPECT_EQ(c.Call("db:FormatIndent($a, 1)", {"\t\ta\n\tb"}), "\ta\nb");
    // The empty line after the final break is indented as well, hence the trailing tab.
    EXPECT_EQ(c.Call("db:FormatIndent($a, 2)", {"\ta\n"}), "\t\ta\n\t");
    // The first line starts with spaces and cannot give the depth, so it comes from the second
    // line. A line with no tabs has none to lose and stays.
    EXPECT_EQ(c.Call("db:FormatIndent($a, 0)", {"  a\n\tb"}), "  a\nb");
    EXPECT_EQ(c.Call("db:FormatIndent($a, 1)", {"\ta\n\t\tb"}), "\ta\n\t\tb");
    EXPECT_EQ(c.Call("db:FormatIndent($a, 1.9)", {"a\nb"}), "\ta\n\tb");
}

TEST(ScriptFormatting, JavaWhiteSpaceReducedToItsComments) {
    Conversion java(VQDB_DB_MSSQL, VQDB_DB_JAVA);
    const std::string text = "\n\n/* block\n text */\n\n\n// line\n\n";
    EXPECT_EQ(java.Call("db:NormalizeSpaces($a)", {text}), text); // option not set
    java.Option("MULTIPLE_NEW_LINES2ONE", "yes");
    // Only the comments survive, each followed by one line break, after a single leading break.
    // The break inside the block comment belongs to its text and is kept.
    EXPECT_EQ(java.Call("db:NormalizeSpaces($a)", {text}), "\n/* block\n text */\n// line\n");
    // With no comment to keep, the text comes back unchanged instead of being reduced to one line
    // break.
    EXPECT_EQ(java.Call("db:NormalizeSpaces($a)", {"\n\n\n"}), "\n\n\n");
    Conversion other(VQDB_DB_MSSQL, VQDB_DB_CS);
    other.Option("MULTIPLE_NEW_LINES2ONE", "Yes");
    EXPECT_EQ(other.Call("db:NormalizeSpaces($a)", {text}), text);
}

TEST(ScriptFormatting, NotebooksAsJsonWithTheirNumbersAsWritten) {
    Conversion c(VQDB_DB_PYTHON, VQDB_DB_JUPYTER_NOTEBOOKS);
    EXPECT_EQ(c.Call("db:FormatTargetScript($a)", {"{\"a\":1}"}), "{\n    \"a\": 1\n}");
    EXPECT_EQ(c.Call("db:FormatTargetScript($a)", {"{"}), "{");
    // Parsing stops after the first root value, and the second one then makes the whole text count
    // as no JSON, so it is returned as it was.
    EXPECT_EQ(c.Call("db:FormatTargetScript($a)", {"{} {}"}), "{} {}");
    // Numbers are copied as text. Read as doubles, the long integer and the long fraction would
    // lose digits, and "1E+2" its spelling.
    EXPECT_EQ(c.Call("db:FormatTargetScript($a)", {"[12345678901234567890, 0.1000000000000000055, -0.0, 1E+2]"}),
              "[\n    12345678901234567890,\n    0.1000000000000000055,\n    -0.0,\n    1E+2\n]");
    const std::string notebook = Fixture("Notebook.ipynb");
    const std::string formatted = c.Call("db:FormatTargetScript($a)", {notebook});
    EXPECT_NE(formatted, notebook);
    EXPECT_NE(formatted.find("\"execution_count\": 12345678901234567890"), std::string::npos) << formatted;
    EXPECT_NE(formatted.find("0.1000000000000000055"), std::string::npos);
    auto canonical = [](const std::string& json) {
        auto result = morvane::testing::runProcess({"jq", "-S", "."}, json);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    // jq sorts the keys and prints both documents in its own layout, so equality here means the
    // same data whatever the white space.
    EXPECT_EQ(canonical(formatted), canonical(notebook));
    // RDL reports are never formatted, whatever the case of the option.
    c.Option("REPORT_TYPE", "rdl");
    // The input is the one that was expanded in the first check. This comes last because the
    // option cannot be unset here.
    EXPECT_EQ(c.Call("db:FormatTargetScript($a)", {"{\"a\":1}"}), "{\"a\":1}");
}

// The formatted text compiles, and its program still prints what the
// unformatted one printed.
TEST(ScriptFormatting, FormattedJavaAndCSharpCompile) {
    morvane::testing::TempDir dir;
    Conversion java(VQDB_DB_ORA, VQDB_DB_JAVA);
    const std::string javaText = java.Call("db:FormatTargetScript($a)", {Fixture("Unformatted.java")});
    // The success trace tells a formatted result from the fallback, which returns the script
    // unchanged when the formatter fails.
    EXPECT_NE(java.traces.find("\nTarget script was successfully formatted.\n"), std::string::npos) << java.traces;
    EXPECT_NE(javaText, Fixture("Unformatted.java"));
    EXPECT_NE(javaText.find("\tprivate int count = 0;"), std::string::npos) << javaText;
    // The directory matches the package of the class, which is run below as sample.Unformatted.
    std::filesystem::create_directories(dir / "sample");
    dir.write("sample/Unformatted.java", javaText);
    auto javac = morvane::testing::runProcess({"javac", "-d", (dir / "classes").string(), (dir / "sample/Unformatted.java").string()});
    // A fatal check, since running a class that did not compile would only hide the compiler's
    // message.
    ASSERT_EQ(javac.exitCode, 0) << javac.err << javaText;
    auto run = morvane::testing::runProcess({"java", "-cp", (dir / "classes").string(), "sample.Unformatted"});
    EXPECT_EQ(run.out, "6\n") << run.err;

    Conversion cs(VQDB_DB_MSSQL, VQDB_DB_CS);
    const std::string csText = cs.Call("db:FormatTargetScript($a)", {Fixture("Unformatted.cs")});
    EXPECT_NE(csText, Fixture("Unformatted.cs"));
    // Allman braces: the class body opens on a line of its own.
    EXPECT_NE(csText.find("public class Unformatted\n\t{"), std::string::npos) << csText;
    dir.write("Unformatted.cs", csText);
    auto mcs = morvane::testing::runProcess({"mcs", "-out:" + (dir / "Unformatted.exe").string(), (dir / "Unformatted.cs").string()});
    EXPECT_EQ(mcs.exitCode, 0) << mcs.out << mcs.err << csText;
}

TEST(ScriptFormatting, AStyleCallbacks) {
    // The buffer is released with delete[], as FormatTargetScript does with the formatter's
    // result, so the allocator must keep using new[].
    char* buffer = AStyleAlloc(16);
    ASSERT_NE(buffer, nullptr);
    delete[] buffer;
    std::string formatted;
    // White space around the root value is accepted and does not reach the output, while other
    // trailing text or an empty document is refused.
    EXPECT_TRUE(FormatJsonDocument(" [1] \n", formatted));
    EXPECT_EQ(formatted, "[\n    1\n]");
    EXPECT_FALSE(FormatJsonDocument("[1] x", formatted));
    EXPECT_FALSE(FormatJsonDocument("", formatted));
}

// The literal SetConcat gives, put between the caller's quotes, compiles.
// Java keeps the comments out of the literal; C++ keeps them in it.
TEST(ConcatenatedLiteral, JavaAndCppProgramsPrintTheQuery) {
    morvane::testing::TempDir dir;
    Conversion c(VQDB_DB_ORA, VQDB_DB_JAVA);
    const std::string query = Fixture("Query.sql");
    // As the rules do it: SQL line comments become Java ones first.
    const std::string javaLiteral = c.Call("db:SetConcat(db:ConvertComment($a, 'SqlToJava'), 'java')", {query});
    // The outer quotes are written here, so the literal must bring any inner quotes and line joins
    // in a form that fits between them.
    dir.write("Concat.java", "public class Concat {\n  public static void main(String[] args) {\n    String s = \"" +
                                 javaLiteral + "\";\n    System.out.print(s);\n  }\n}\n");
    auto javac = morvane::testing::runProcess({"javac", "-d", dir.path().string(), (dir / "Concat.java").string()});
    ASSERT_EQ(javac.exitCode, 0) << javac.err << javaLiteral;
    auto java = morvane::testing::runProcess({"java", "-cp", dir.path().string(), "Concat"});
    EXPECT_EQ(java.out, Fixture("Query.java.golden")) << javaLiteral;

    // The same conversion serves both languages, although its target is Java: the second argument
    // selects the form of the literal.
    const std::string cppLiteral = c.Call("db:SetConcat($a, 'cpp')", {query});
    dir.write("concat.cpp", "#include <cstdio>\nint main() {\n  const char* s = \"" + cppLiteral +
                                "\";\n  std::fputs(s, stdout);\n  return 0;\n}\n");
    auto gpp = morvane::testing::runProcess({"g++", "-o", (dir / "concat").string(), (dir / "concat.cpp").string()});
    ASSERT_EQ(gpp.exitCode, 0) << gpp.err << cppLiteral;
    auto cpp = morvane::testing::runProcess({(dir / "concat").string()});
    EXPECT_EQ(cpp.out, Fixture("Query.cpp.golden")) << cppLiteral;
}

TEST(VersionComments, HeaderPerTargetAndExtension) {
    Conversion cs(VQDB_DB_MSSQL, VQDB_DB_CS);
    cs.context.m_strBuildVersion = "7.1.2 64bit";
    Extensions ext(cs.context);
    const std::string csComment = ext.GenerateVersionTimestampComment("Program.cs", "cs").str();
    // A fatal check, because back() below must not be called on an empty string.
    ASSERT_FALSE(csComment.empty());
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(csComment.rfind("/// <summary>\n", 0), 0u) << csComment;
    EXPECT_EQ(csComment.back(), '\n');
    EXPECT_EQ(std::count(csComment.begin(), csComment.end(), '\n'), 4) << csComment;
    EXPECT_NE(csComment.find("7.1.2 64bit"), std::string::npos) << csComment;
    EXPECT_EQ(ext.GenerateVersionTimestampComment("Program.txt", "txt").str(), "");
    // Off: nothing for any file.
    cs.Option("GENERATE_VERSION_TIMESTAMP", "No");
    // The same Extensions object sees the changed option, so it is looked up at each call. Before
    // it was set, the comment was generated by default.
    EXPECT_EQ(ext.GenerateVersionTimestampComment("Program.cs", "cs").str(), "");
    cs.Option("GENERATE_VERSION_TIMESTAMP", "yes");
    EXPECT_NE(ext.GenerateVersionTimestampComment("Program.cs", "cs").str(), "");

    Conversion oracle(VQDB_DB_MSSQL, VQDB_DB_ORA);
    Extensions toOracle(oracle.context);
    EXPECT_EQ(toOracle.GenerateVersionTimestampComment("Tables.sql", "sql").str(), "");
    EXPECT_EQ(toOracle.GenerateVersionTimestampComment("Other.xml", "xml").str(), "");
    // For an Oracle target the file name decides, not just the extension: "Other.xml" above gets
    // nothing, and this file gets an XML comment.
    const std::string objects = toOracle.GenerateVersionTimestampComment("ObjectsInfo.xml", "xml").str();
    EXPECT_EQ(objects.rfind("<!--\n", 0), 0u) << objects;

    Conversion java(VQDB_DB_ORA, VQDB_DB_JAVA);
    java.context.m_strBuildVersion = "7.1.2";
    Extensions toJava(java.context);
    const std::string js = toJava.GenerateVersionTimestampComment("app.js", "js").str();
    EXPECT_EQ(js.rfind("//", 0), 0u) << js;
    // The size check keeps substr from throwing when the comment is shorter than two characters,
    // so the test fails with a readable message.
    EXPECT_EQ(js.size() >= 2 ? js.substr(js.size() - 2) : js, "\n\n") << js;
    java.Option("GENERATE_VERSION_SHORT_COMMENT", "1");
    const std::string shortForm = toJava.GenerateVersionTimestampComment("App.java", "java").str();
    EXPECT_NE(shortForm.find("Morvane"), std::string::npos) << shortForm;
    EXPECT_EQ(std::count(shortForm.begin(), shortForm.end(), '\n'), 1) << shortForm;

    // A context without any database info gives the empty text rather than an error.
    TransformContext none;
    Extensions noSource(none);
    EXPECT_EQ(noSource.GenerateVersionTimestampComment("Program.cs", "cs").str(), "");
}

} // namespace
} // namespace xsltwrap
