// Script formatting against the astyle program, Progress 4GL literal
// escapes, the translation document, and the file-name memo.
#include "passes/Progress4GlLiterals.h"
#include "passes/TargetScriptFormat.h"
#include "passes/TranslationDocument.h"

#include "ddl/testing/DdlTestHost.h"
#include "ddl/testing/Golden.h"
#include "support/RecordingLog.h"
#include "testing/TestMorvane.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using morvane::testing::RecordingLog;

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(MORVANE_FIXTURES_DIR) + "/passes/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The astyle program's output for the same text and options.
std::string AstyleProgram(const std::string& text, const std::string& options, const std::string& suffix)
{
    fs::path file = fs::path(::testing::TempDir()) / ("astyle-" + std::to_string(::getpid()) + suffix);
    std::ofstream(file, std::ios::binary) << text;
    std::vector<std::string> argv{"astyle", "--quiet", "--suffix=none"};
    std::istringstream words(options);
    for (std::string word; words >> word;)
        argv.push_back(word);
    argv.push_back(file.string());
    auto run = ddltest::RunTool(argv);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    fs::remove(file);
    return out.str();
}

TEST(TargetScriptFormat, EqualsTheAstyleProgram)
{
    RecordingLog log;
    auto session = std::make_shared<ddltest::Session>();
    const std::pair<const char*, int> rows[] = {{"Sample.java", Passes::kJava}, {"sample.c", Passes::kC}};
    for (const auto& [fixture, format] : rows) {
        const std::string source = ReadFixture(fixture);
        Vqe::U8CString script(source);
        Passes::FormatTargetScript(session, script, format);
        std::string expected = AstyleProgram(source, Passes::AStyleOptions(format), fs::path(fixture).extension());
        // The program ends the file with a line break; the library's text
        // ends where the last line does.
        if (!expected.empty() && expected.back() == '\n' && script.str().back() != '\n')
            expected.pop_back();
        EXPECT_EQ(script.str(), expected) << fixture;
        EXPECT_NE(script.str(), source) << fixture;
    }
    EXPECT_NE(log.sink().trace.find("\nTarget script was successfully formatted.\n"), std::string::npos);
}

TEST(TargetScriptFormat, OptionAndRepairs)
{
    RecordingLog log;
    auto session = std::make_shared<ddltest::Session>();
    const std::string java = "class A{int f(){return 1;}}";
    for (const char* value : {"No", "no", "NO"}) {
        session->SetText("FORMAT_TARGET_SCRIPTS", value);
        Vqe::U8CString script(java);
        Passes::FormatTargetScript(session, script, Passes::kJava);
        EXPECT_EQ(script.str(), java) << value;
    }
    for (const char* value : {"Yes", "", "maybe"}) {
        session->SetText("FORMAT_TARGET_SCRIPTS", value);
        Vqe::U8CString script(java);
        Passes::FormatTargetScript(session, script, Passes::kJava);
        EXPECT_NE(script.str(), java) << value;
    }
    // JavaScript: strict comparisons come back whole.
    session->SetText("FORMAT_TARGET_SCRIPTS", "Yes");
    Vqe::U8CString js("function f(a,b){if(a===b){return 1;}if(a!==b){return 2;}}");
    Passes::FormatTargetScript(session, js, Passes::kJavaScript);
    EXPECT_NE(js.str().find("a === b"), std::string::npos) << js.str();
    EXPECT_NE(js.str().find("a !== b"), std::string::npos) << js.str();
    EXPECT_EQ(js.str().find("== ="), std::string::npos);
    // The driver reads the option from its own session.
    morvane::testing::TestMorvane driver;
    driver.m_spDatabaseSession = session;
    session->SetText("FORMAT_TARGET_SCRIPTS", "no");
    Vqe::U8CString kept(java);
    driver.FormatTargetScript(kept, Passes::kJava);
    EXPECT_EQ(kept.str(), java);
    session->SetText("FORMAT_TARGET_SCRIPTS", "Yes");
    driver.FormatTargetScript(kept, Passes::kJava);
    EXPECT_NE(kept.str(), java);
    // Unknown formats use the C# options.
    EXPECT_STREQ(Passes::AStyleOptions(9), Passes::AStyleOptions(Passes::kCSharp));
    // A bad option reaches the trace through the error callback.
    delete[] AStyleRun("int a;", "--no-such-option");
    EXPECT_NE(log.sink().trace.find("An error occured during formatting target script"), std::string::npos);
}

TEST(Progress4GlLiterals, EscapesInsideLiteralsOnly)
{
    const std::pair<std::string, std::string> rows[] = {
        {"x = \"a\tb\".", "x = \"a~tb\"."},
        {"x = \"e\x80\".", "x = \"e~u20ac\"."},
        {"\tx = 1.", "\tx = 1."},
        {"a\x1b\"b\x1b\"", "aMORVANE_REPLACE_ESCAPE\"bMORVANE_REPLACE_ESCAPE\""},
        {"\"a~\"b\tc\" \"\t\"", "\"a~\"b~tc\" \"~t\""},
        {"\"a~~\"\t\"b\"", "\"a~~\"\t\"b\""},
        {"\"\x08\x0c\x81\x01\"", "\"~b~f~u0000~u0001\""},
        {"no literal\x18\x1f", "no literalMORVANE_REPLACE_CANCELMORVANE_REPLACE_INFORMATION_SEPARATOR_ONE"},
    };
    for (const auto& [in, out] : rows) {
        std::string text = in;
        Passes::EscapeProgress4GlLiterals(text);
        EXPECT_EQ(text, out) << in;
    }
}

TEST(TranslationDocument, EscapesTextAndKeepsWellFormedIdentifiers)
{
    const std::pair<const char*, const char*> rows[] = {
        {"a < b", "<SQL>a &lt; b</SQL>"},
        {"x\f\x10y'\"&>", "<SQL>xMORVANE_CONTROL_BYTE_0C_REPLACERMORVANE_DATA_LINK_ESCAPE_REPLACERy&apos;&quot;&amp;&gt;</SQL>"},
        {"CREATE TABLE <qualified_sql_identifier><name>a&amp;b</name></qualified_sql_identifier> (x < 1)",
         "<SQL>CREATE TABLE <qualified_sql_identifier><name>a&amp;b</name></qualified_sql_identifier> (x &lt; 1)</SQL>"},
        // Markup that only looks like an identifier element stays text.
        {"'<qualified_sql_identifier><x></qualified_sql_identifier>'",
         "<SQL>&apos;&lt;qualified_sql_identifier&gt;&lt;x&gt;&lt;/qualified_sql_identifier&gt;&apos;</SQL>"},
        {"<qualified_sql_identifier>open", "<SQL>&lt;qualified_sql_identifier&gt;open</SQL>"},
        {"", "<SQL></SQL>"},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(Passes::TranslationDocument(in), out) << in;
}

TEST(NormalizeFileNameMemo, KeyedByNameAndKeepCase)
{
    morvane::testing::TestMorvane driver;
    const std::string name = "MemoKey" + std::to_string(::getpid());
    Vqe::U8CString lower = driver.NormalizeFileName(name.c_str(), false);
    Vqe::U8CString kept = driver.NormalizeFileName(name.c_str(), true);
    EXPECT_EQ(lower.str(), "memokey" + std::to_string(::getpid()));
    EXPECT_NE(kept.str(), lower.str());
    EXPECT_EQ(driver.NormalizeFileName(name.c_str(), false).str(), lower.str());
    EXPECT_EQ(driver.NormalizeFileName(name.c_str(), true).str(), kept.str());
}

} // namespace
