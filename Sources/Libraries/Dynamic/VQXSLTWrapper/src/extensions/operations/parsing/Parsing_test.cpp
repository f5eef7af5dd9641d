// The parsing functions through real transforms, the loaded parser plug-in
// and the parser's test grammar (installed under the Oracle module name in
// the test folder): trees that xmllint accepts, the cache of short texts,
// results handed over through a file, the failures told apart in the
// trace; model objects made by the rules and the preprocessor over a text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "database/VQDBDatabaseInfo.h"
#include "dbms/DBMSTypes.h"
#include "dbms/DbInfoAccessors.h"
#include "extensions/testing/DatabaseCalls.h"
#include "extensions/testing/TextCalls.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using Text = Vqe::U8CString;

std::string OracleName()
{
    DB_VERSION_INFO version{};
    version.dbmsType = VQDB_DB_ORA;
    version.dbmsSubType = -1;
    version.majorVersion = -1;
    version.minorVersion = -1;
    return GetDbFullName(version).str();
}

// The tree the expression gives, serialised, and what xmllint says of it.
std::string XmllintErrors(const std::string& xml)
{
    morvane::testing::TempDir dir;
    const fs::path file = dir / "tree.xml";
    std::ofstream(file) << xml;
    const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        if (pclose(pipe) != 0 && out.empty())
            out = "xmllint failed";
    }
    return out;
}

testing::StylesheetRun Call(TransformContext& context, const std::string& expression,
                            const std::vector<std::string>& texts = {})
{
    testing::StylesheetRun run = testing::RunTextCall(context, testing::TextCall{expression, texts});
    EXPECT_TRUE(run.xpathErrors.empty()) << expression << run.traces;
    return run;
}

// A text of exactly n characters that the test grammar parses.
std::string Query(size_t n) { return "SELECT a" + std::string(n - 14, ' ') + "FROM t"; }

TEST(Parsing, ParseObjectGivesATreeAndTheCacheAnswersTheSecondCall) {
    TransformContext context;
    context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_ORA));
    const std::string oracle = OracleName();
    ASSERT_FALSE(oracle.empty());
    const std::string tree = testing::Nodes(context, "db:ParseObject($a, $b)", {"SELECT a FROM t", oracle});
    ASSERT_NE(tree.find("T__"), std::string::npos) << tree;
    EXPECT_EQ(XmllintErrors(tree), "");
    EXPECT_EQ(context.m_parsedObjects.size(), 1u);
    const testing::StylesheetRun second = Call(context, "name(db:ParseObject($a, $b)/*)", {"SELECT a FROM t", oracle});
    EXPECT_NE(second.traces.find("Found in map: 1"), std::string::npos) << second.traces;
    EXPECT_EQ(testing::Nodes(context, "db:ParseObject($a, $b)", {"SELECT a FROM t", oracle}), tree);
    EXPECT_EQ(context.m_parsedObjects.size(), 1u);
    // The plain form parses the same way, and its cache is the same.
    EXPECT_NE(Call(context, "name(db:ParseNamedObject('n', $a, $b)/*)", {"SELECT a FROM t", oracle})
                  .traces.find("Found in map: 1"),
              std::string::npos);
    // Parser name and text are kept apart in the key: this name is no
    // parser, whatever text follows it.
    const testing::StylesheetRun apart =
        Call(context, "name(db:ParseObject($a, $b)/*)", {"ELECT a FROM t", oracle + "S"});
    EXPECT_EQ(apart.output, "Error");
    EXPECT_NE(apart.traces.find("<Error>Can not create parser</Error>"), std::string::npos) << apart.traces;
}

TEST(Parsing, FailuresAreToldApartInTheTrace) {
    TransformContext context;
    context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_ORA));
    struct Case {
        std::string expression, text, parser, status;
    } cases[] = {
        {"db:ParseObject($a, $b)", "", OracleName(), "Failed <Error>Empty query</Error>"},
        {"db:ParseNamedObject('o', $a, $b)", "", OracleName(), "Failed <Error>Empty query</Error>"},
        {"db:ParseObject($a, $b)", "SELECT a FROM t", "No Such DBMS", "Failed <Error>Can not create parser</Error>"},
    };
    for (const Case& c : cases) {
        const testing::StylesheetRun run = Call(context, "name(" + c.expression + "/*)", {c.text, c.parser});
        EXPECT_EQ(run.output, "Error") << c.text;
        EXPECT_NE(run.traces.find(" " + c.status + " ("), std::string::npos) << c.text << run.traces;
    }
}

TEST(Parsing, LengthLimitsOfTheCacheAndTheFileMode) {
    TransformContext context;
    context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_ORA));
    context.m_bOptimizationByPerformance = false;
    const std::string oracle = OracleName();
    Call(context, "db:ParseNamedObjectExt('', $a, $b)", {Query(99), oracle});
    EXPECT_EQ(context.m_parsedObjects.size(), 1u);
    const testing::StylesheetRun hundred = Call(context, "name(db:ParseNamedObjectExt2('', $a, $b)/*)", {Query(100), oracle});
    EXPECT_NE(hundred.output, "Info"); // neither cached nor sent through a file
    EXPECT_EQ(context.m_parsedObjects.size(), 1u);
    // 101 characters in file mode: handed over through ParseRes.xml.
    const testing::StylesheetRun handed = Call(context, "name(db:ParseObjectToFile($a, $b)/*)", {Query(101), oracle});
    EXPECT_EQ(handed.output, "Info");
    const std::string path = context.m_globalVariables[Text("ParsedXmlPath_MORVA_VAR_DEL_ParsedXmlPath")].str();
    EXPECT_EQ(fs::path(path).filename(), "ParseRes.xml");
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(context.m_strRunFolder.c_str()));
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(XmllintErrors(morvane::testing::readFile(path)), "");
    // The Ext form reads the file back and removes it.
    const std::string back = testing::Nodes(context, "db:ParseObject($a, $b)", {Query(101), oracle});
    EXPECT_NE(back.find("T__"), std::string::npos);
    EXPECT_FALSE(fs::exists(path));
    // In memory mode nothing goes through a file.
    context.m_bOptimizationByPerformance = true;
    EXPECT_NE(Call(context, "name(db:ParseObjectToFile($a, $b)/*)", {Query(101), oracle}).output, "Info");
}

TEST(Parsing, ScriptObjectsAndThePreprocessor) {
    TransformContext context;
    DB_VERSION_INFO version{};
    version.dbmsType = VQDB_DB_C;
    auto source = std::make_shared<CVQDBDatabaseInfo>(version);
    context.set_SourceDatabaseInfo(source);
    // Without a current object the preprocessor is not run.
    const testing::StylesheetRun none = Call(context, "db:PreprocessFile('x', '')");
    EXPECT_EQ(none.output, "");
    EXPECT_NE(none.traces.find("PreprocessFile error: can't get current object."), std::string::npos);

    const std::string first = Call(context, "db:CreateScriptObject('Script')").output;
    const std::string second = Call(context, "db:CreateScriptObject('Unit')").output;
    ASSERT_NE(first, second);
    std::shared_ptr<IVQDBObjectInfo> object;
    ASSERT_GE(source->get_ObjectId(std::stoi(second), object), 0);
    ASSERT_TRUE(object);
    Text kind;
    CVQDBOptionWrapper::GetParam(object, "XMLName", kind);
    EXPECT_EQ(kind.str(), "Unit");

    context.m_strTrId = Text((second + "_rest").c_str());
    EXPECT_EQ(Call(context, "db:PreprocessFile($a, '')", {"int a;\nint b;\n"}).output, "int a;\nint b;\n");
    // The definitions travel in front of the text and are cut off again,
    // all but the marker's last line feed.
    EXPECT_EQ(Call(context, "db:PreprocessFile($a, 'D')", {"int a;\n"}).output, "\nint a;\n");
}

} // namespace
} // namespace xsltwrap
