// The built-in DDL-to-table stylesheet, served as resource 1, over
// hand-written parse trees in the parser's element vocabulary; results are
// compared with golden Table XML in canonical form (xmllint --c14n).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "context/TransformContext.h"
#include "extensions/testing/StylesheetHarness.h"
#include "resources/VQXSLTWrapperRc/ResourceManager.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

const std::string kFixtures = MORVANE_FIXTURES_DIR "/extensions/ddl/";

std::string Stylesheet() {
    return VQXSLTWrapperRc::ResourceManager::getInstance().getResource(1);
}

// Laid out by xmllint first, so that the golden files may be indented.
std::string Canonical(const std::string& xml) {
    TempDir temp;
    auto formatted = runProcess({"xmllint", "--format", temp.write("doc.xml", xml).string()});
    EXPECT_EQ(formatted.exitCode, 0) << formatted.err;
    auto canonical = runProcess({"xmllint", "--c14n", temp.write("formatted.xml", formatted.out).string()});
    EXPECT_EQ(canonical.exitCode, 0) << canonical.err;
    return canonical.out;
}

std::string Transform(const std::string& parseTree, bool temporary) {
    TransformContext context;
    context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_MSSQL));
    context.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_POSTGRESQL));
    testing::RunOptions options;
    options.source = readFile(kFixtures + parseTree);
    if (temporary)
        options.stringParams["temptable"] = "1";
    auto run = RunStylesheet(context, Stylesheet(), options);
    EXPECT_TRUE(run.ok) << run.logs;
    EXPECT_TRUE(run.xpathErrors.empty());
    return run.output;
}

TEST(ScriptDDL2Table, ResourceOneIsTheStylesheetByNumberAndByExactName) {
    auto& resources = VQXSLTWrapperRc::ResourceManager::getInstance();
    std::string text = resources.getResource(1);
    EXPECT_EQ(resources.getResource("res/ScriptDDL2Table.xslt"), text);
    EXPECT_NE(text.find("id=\"ScriptDDL2Table.xslt\""), std::string::npos);
    EXPECT_NE(text.find("xmlns:dbinfo=\"urn:DatabaseInfo\""), std::string::npos);
    for (auto fetch : {+[] { VQXSLTWrapperRc::ResourceManager::getInstance().getResource(2); },
                       +[] { VQXSLTWrapperRc::ResourceManager::getInstance().getResource(0); },
                       +[] { VQXSLTWrapperRc::ResourceManager::getInstance().getResource("res/scriptddl2table.xslt"); },
                       +[] { VQXSLTWrapperRc::ResourceManager::getInstance().getResource("ScriptDDL2Table.xslt"); },
                       +[] { VQXSLTWrapperRc::ResourceManager::getInstance().getResource("res/ScriptDDL2Table.xslt "); }}) {
        try {
            fetch();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "unknown resource id");
        }
    }
}

TEST(ScriptDDL2Table, TablesColumnsIndexesAndKeys) {
    EXPECT_EQ(Canonical(Transform("orders.parse.xml", false)), Canonical(readFile(kFixtures + "orders.table.xml")));
}

TEST(ScriptDDL2Table, TemporaryTablesAreMarked) {
    EXPECT_EQ(Canonical(Transform("orders.parse.xml", true)), Canonical(readFile(kFixtures + "orders.temp.table.xml")));
}

// Without a CREATE TABLE the template never matches: the built-in rules
// copy the text of the tree and no Table element is made.
TEST(ScriptDDL2Table, ATreeWithoutCreateTableGivesNoTable) {
    std::string output = Transform("no-table.parse.xml", false);
    EXPECT_EQ(output.find("<Table"), std::string::npos) << output;
    EXPECT_NE(output.find("IX_Only"), std::string::npos) << output;
}

} // namespace
} // namespace xsltwrap
