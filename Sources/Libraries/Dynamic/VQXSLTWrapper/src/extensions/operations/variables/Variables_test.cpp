// Conversion variables through real transforms over one context: string
// and XML variables, local and global, in memory and through files of the
// run folder, the append idiom, saved nodes, the call-graph collector, and
// the statistics text built from counters.
#include <gtest/gtest.h>
#include <libxml/xpath.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "extensions/testing/DatabaseCalls.h"
#include "extensions/testing/TextCalls.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;

const char* kSource = "<r><a>1</a><b>2</b><c><d>x</d></c></r>";

struct Step {
    std::string expression;
    std::string expected;
};

testing::StylesheetRun Call(TransformContext& context, const std::string& expression,
                           const std::vector<std::string>& texts = {})
{
    testing::TextCall call{expression, texts, kSource};
    return testing::RunTextCall(context, call);
}

void RunSteps(TransformContext& context, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        testing::StylesheetRun run = Call(context, step.expression);
        EXPECT_TRUE(run.ok) << step.expression << run.logs;
        EXPECT_TRUE(run.xpathErrors.empty()) << step.expression << run.traces;
        EXPECT_EQ(run.output, step.expected) << step.expression;
    }
}

TEST(Variables, StringVariablesLocalAndGlobal) {
    TransformContext context;
    RunSteps(context, {
        {"db:SetVariable('a', '1', 'S')", ""},
        {"db:GetVariable('a', 'S')", "1"},
        {"db:GetVariable('a', 's')", ""},  // scopes are case-sensitive
        {"db:SetVariable('a', '2', 'S')", ""},
        {"db:GetVariable('a', 'S')", "2"},
        {"db:GetGlobalVariable('a', 'S')", ""},  // the two lifetimes are apart
        {"db:SetGlobalVariable('g', 'abc', 'S')", ""},
        {"db:SetGlobalVariable('g', 'xyz', 'S')", ""},
        {"db:GetGlobalVariable('g', 'S')", "xyz"},
        {"db:ResetVariableMap()", "1"},
        {"db:GetVariable('a', 'S')", "2"},
    });
    EXPECT_EQ(context.m_globalVariablesSize, 6u); // replaced values are not subtracted
    const std::string missing = Call(context, "db:GetVariable('none', 'S')").traces;
    EXPECT_NE(missing.find("Local Variable [S].[none] IS NOT FOUND"), std::string::npos) << missing;
}

TEST(Variables, ClearRemovesEveryKeyHoldingTheSearchText) {
    TransformContext context;
    RunSteps(context, {
        {"db:SetVariable('X', '1', 'S')", ""},
        {"db:SetVariable('XY', '2', 'S')", ""},
        {"db:SetVariable('X', '3', 'AS')", ""},
        {"db:SetVariable('X', '4', 'T')", ""},
        {"db:SetVariable('Z', '5', 'S')", ""},
    });
    const std::string traces = Call(context, "db:ClearVariable('X', 'S')").traces;
    EXPECT_NE(traces.find("Local Variable Cleaned [S].[X] 3 times (mapSize: 2)"), std::string::npos) << traces;
    RunSteps(context, {
        {"db:GetVariable('X', 'T')", "4"},
        {"db:GetVariable('Z', 'S')", "5"},
        {"db:ClearVariable('', 'S')", ""},
        {"db:GetVariable('Z', 'S')", ""},
        {"db:GetVariable('X', 'T')", "4"},
        {"db:SetGlobalVariable('G', '1', 'S')", ""},
        {"db:ClearGlobalVariable('G', 'S')", ""},
        {"db:GetGlobalVariable('G', 'S')", ""},
        {"db:ClearAllVariables()", "0"},
        {"db:GetVariable('X', 'T')", ""},
    });
}

TEST(Variables, StartFunctionMappingAndPrefixedCopies) {
    TransformContext context;
    RunSteps(context, {
        {"db:SetGlobalVariable('StartFnMain', 'Main.Start', 'FnMainConvMapp')", ""},
        {"db:GetGlobalVariableByRegExp('PASCAL', 'CS', 'StartFnMain(1)', 'FnMainConvMapp')", "Main.Start"},
        {"db:GetGlobalVariableByRegExp('CRYSTAL', 'CS', 'StartFnMain(1)', 'FnMainConvMapp')", "Main.Start"},
        {"db:GetGlobalVariableByRegExp('PASCAL', 'JAVA', 'StartFnMain(1)', 'FnMainConvMapp')", ""},
        {"db:GetGlobalVariableByRegExp('PASCAL', 'CS', 'Other(1)', 'FnMainConvMapp')", ""},
        {"db:GetGlobalVariableByRegExp('PASCAL', 'CS', 'StartFnMain(1)', '')", ""},
    });
    EXPECT_EQ(Call(context, "db:GetGlobalVariableByRegExp('PASCAL', 'JAVA', 'x', 'y')").traces.find("IS NOT FOUND"),
              std::string::npos);

    context.m_nObjectId = 17;
    RunSteps(context, {
        {"db:SetVariable('Old_x', 'v', 'A_Unit')", ""},
        {"db:CopyVariables('Nothing', 'New', 'Unit', true(), '17')", "Error"},
    });
    testing::StylesheetRun first = Call(context, "db:CopyVariables('Old', 'New', 'Unit', true(), '17')");
    EXPECT_EQ(first.output, "Ok");
    EXPECT_NE(first.traces.find("CopyVariables: emplace variables for object 17, result = 1"), std::string::npos);
    EXPECT_EQ(Call(context, "db:GetVariable('x_New', 'A_Unit')").output, "v");
    testing::StylesheetRun second = Call(context, "db:CopyVariables('Old', 'New', 'Unit', true(), '17')");
    EXPECT_EQ(second.output, "Ok");
    EXPECT_NE(second.traces.find("result = 0"), std::string::npos);
    // Type definitions bring their XML variable along, under the new name.
    RunSteps(context, {
        {"db:SetVariable('Old_t_TypeDef', 'record', 'B_Unit')", ""},
        {"db:SetVariableXML('Old_t_TypeDefXml', /r/c, 'TypeDefXml_Pascal')", ""},
        {"db:CopyVariables('Old', 'New', 'Unit', false(), '0')", "Ok"},
        {"string(db:GetVariableXML('t_TypeDefXml_New', 'TypeDefXml_Pascal'))", "x"},
        {"db:CopyVariables('Old', 'New', 'Unit', false(), '0')", "Ok"},
        {"count(db:GetVariableXML('t_TypeDefXml_New', 'TypeDefXml_Pascal'))", "1"},
    });
    // The snapshot comes back when object 17's translation begins.
    context.ClearVariables();
    EXPECT_EQ(Call(context, "db:GetVariable('x_New', 'A_Unit')").output, "v");
    EXPECT_EQ(Call(context, "db:GetVariable('Old_x', 'A_Unit')").output, "");
}

TEST(Variables, XmlVariablesInMemoryKeepTheirOwnCopies) {
    TransformContext context;
    context.m_bOptimizationByPerformance = true;
    for (const char* scope : {"Local", "Global"}) {
        const std::string set = std::string(scope) == "Local" ? "db:SetVariableXML" : "db:SetGlobalXMLVariable";
        const std::string get = std::string(scope) == "Local" ? "db:GetVariableXML" : "db:GetGlobalXMLVariable";
        RunSteps(context, {
            {set + "('v', /r/a, 'S')", ""},
            {"count(" + get + "('v', 'S'))", "1"},
            {"string(" + get + "('v', 'S'))", "1"},
            // The append idiom: the old value is read while the new one is made.
            {set + "('v', " + get + "('v', 'S') | /r/b, 'S')", ""},
            {"count(" + get + "('v', 'S'))", "2"},
            {set + "('v', " + get + "('v', 'S') | /r/c/d, 'S')", ""},
            {"concat(" + get + "('v', 'S')[1], " + get + "('v', 'S')[2], " + get + "('v', 'S')[3])", "12x"},
            // An empty set leaves the value alone.
            {set + "('v', /r/none, 'S')", ""},
            {"count(" + get + "('v', 'S'))", "3"},
            {"name(" + get + "('never', 'S')/*)", "Error"},
            {"count(" + get + "('never', 'S'))", "1"},
        });
    }
    EXPECT_EQ(testing::Nodes(context, "db:GetVariableXML('v', 'S')"), "<out><a>1</a><b>2</b><d>x</d></out>\n");
    RunSteps(context, {
        {"db:ClearVariableXML('v', 'S')", ""},
        {"name(db:GetVariableXML('v', 'S')/*)", "Error"},
        {"db:SetVariableXML('w', /r/a, 'S')", ""},
        {"db:ClearAllXMLVariables()", "0"},
        {"name(db:GetVariableXML('w', 'S')/*)", "Error"},
        {"string(db:GetGlobalXMLVariable('v', 'S'))", "1"},
        // The Ext forms are the plain ones in memory mode.
        {"db:SetVariableXMLExt('e', /r/b, 'S')", ""},
        {"string(db:GetVariableXMLExt('e', 'S'))", "2"},
        {"db:SetGlobalXMLVariableExt('e', /r/b, 'S')", ""},
        {"db:SetGlobalXMLVariableExt('e', /r/a, 'S')", ""},
        {"string(db:GetGlobalXMLVariableExt('e', 'S'))", "1"},
    });
}

TEST(Variables, XmlVariablesInFileModeGoThroughTheRunFolder) {
    TransformContext context;
    context.m_bOptimizationByPerformance = false;
    RunSteps(context, {
        {"db:SetVariableXMLExt('v', /r/a | /r/b, 'S')", ""},
        {"name(db:GetVariableXMLExt('v', 'S')/*)", "Info"},
        {"name(db:GetVariableXMLExt('none', 'S')/*)", "Error"},
    });
    const std::string path = Call(context, "db:GetGlobalVariable('XmlVariablePath', 'XmlVariablePath')").output;
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(context.m_strRunFolder.c_str()));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string content = morvane::testing::readFile(path);
    EXPECT_NE(content.find("<SQL><a>1</a><b>2</b></SQL>"), std::string::npos) << content;
    // The file key takes quotes and bars as "_".
    RunSteps(context, {
        {"db:SetVariableXMLExt('a|b', /r/a, 'S')", ""},
        {"name(db:GetVariableXMLExt('a_b', 'S')/*)", "Info"},
        {"db:SetGlobalXMLVariableExt('g', /r/none, 'S')", ""},
        {"name(db:GetGlobalXMLVariableExt('g', 'S')/*)", "Info"},
        {"name(db:GetGlobalXMLVariableExt('h', 'S')/*)", "Error"},
    });
    const std::string global = Call(context, "db:GetGlobalVariable('GlobalXmlVariablePath', 'GlobalXmlVariablePath')").output;
    EXPECT_NE(morvane::testing::readFile(global).find("<SQL></SQL>"), std::string::npos);
    // Clearing deletes the variable's file.
    Call(context, "db:ClearVariableXML('v', 'S')");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Call(context, "name(db:GetVariableXMLExt('v', 'S')/*)").output, "Error");
    const std::string folder = context.m_strRunFolder.c_str();
    {
        // The run folder goes with the context.
        auto other = std::make_unique<TransformContext>();
        other->m_bOptimizationByPerformance = false;
        Call(*other, "db:SetVariableXMLExt('v', /r/a, 'S')");
        const std::string otherFolder = other->m_strRunFolder.c_str();
        ASSERT_TRUE(fs::exists(otherFolder));
        other.reset();
        EXPECT_FALSE(fs::exists(otherFolder));
    }
    EXPECT_TRUE(fs::exists(folder));
}

TEST(Variables, SavedNodesAndTexts) {
    TransformContext context;
    context.EndStage();
    RunSteps(context, {
        {"db:SaveNode(/r/a, 1)", ""},
        {"db:SaveNode(/r/b, 1)", ""},  // the first save wins
        {"string(db:RestoreNode(1))", "1"},
        {"count(db:RestoreNode(2))", "0"},
        // None saved before: the node given; then the one saved before. The
        // node itself is kept, so only within the transform of its document.
        {"concat(db:Save_Node(/r/a), db:Save_Node(/r/b), db:Save_Node(/r/c), count(db:Save_Node(/r/none)))",
         "1120"},
        {"db:Xml2String(/r/a | /r/b)", "<ROOT>\n<a>1</a>\n<b>2</b></ROOT>"},
        {"db:Xml2String(/r/none)", "<ROOT></ROOT>"},
        {"db:SetXml(/r, 'X', 'n')", "OK"},
    });
    EXPECT_EQ(testing::Nodes(context, "db:nodeset('<p><q/></p>')/p/q"), "<out><q/></out>\n");
    EXPECT_EQ(Call(context, "name(db:nodeset('<p>')/*)").output, "Error");
    // The kept copy outlives the document it was taken from.
    context.EndStage();
    EXPECT_EQ(Call(context, "string(db:RestoreNode(1))").output, "1");
    // Declarations of serialised documents are dropped.
    EXPECT_EQ(Call(context, "db:Xml2String(db:nodeset('<p/>'))").output.find("<?xml"), std::string::npos);
}

TEST(Variables, CallGraphCollector) {
    TransformContext context;
    RunSteps(context, {
        {"db:GraphBuilder_Count()", "1"},
        {"db:GraphBuilder_Count()", "2"},
        {"db:GraphBuilder_Count()", "3"},
        {"db:GraphBuilder_PatternIsNotCalled('p')", "FALSE"},
    });
    context.m_graphBuilder = GraphBuilder{};
    context.m_graphBuilder.building = true;
    RunSteps(context, {
        {"db:GraphBuilder_Count()", "1"},
        {"db:GraphBuilder_PatternIsNotCalled('p')", "TRUE"},
        {"db:GraphBuilder_PatternIsNotCalled('p')", "FALSE"},
        {"db:GraphBuilder_PatternIsNotCalled('q')", "TRUE"},
        {"db:GraphBuilder_CollectString('call', /r/a)", "OK"},
        {"db:GraphBuilder_CollectString('', db:nodeset('<e>&lt;x&gt;</e>')/e)", "OK"},
    });
    EXPECT_EQ(context.m_graphBuilder.collected.str(), "call\t#<a>1</a>#\n\t#<e><x></e>#\n");
}

TEST(Variables, StatisticsFromCounters) {
    TransformContext context;
    struct Counter {
        const char* scope;
        const char* name;
        const char* count;
    } counters[] = {
        {"S", "Print_FnNameSystem", "5"},
        {"S", "x_VarName_Count_ClassName_TForm1_UnitName_Main", "2"},
        {"S", "ObjectExtent_TForm1", "3"},
        {"S", "E_EnumNameUnit_U", "4"},
        {"S", "no markers at all", "9"},
        {"T", "ObjectExtent_Other", "1"},
        {"AS", "ObjectExtent_Ended", "6"},
    };
    for (const Counter& c : counters)
        context.SetVariable(c.name, c.count, c.scope);
    const std::string text = Call(context, "db:ExtractStatistics('S')").output;
    // Sections in order; a line per counter; the scope AS ends in S and is
    // read, its name cut by the length of S.
    const std::string extent = "Class \tTForm1\t\t3\toccurence(s);\n";
    const std::string ended = "Class \tEnded\t\t6\toccurence(s);\n";
    const std::string variable = "Class Variable\tTForm1.Count.x\tMain\t2\toccurence(s);\n";
    const std::string enumeration = "Enum Unit Variable\tU.E\t\t4\toccurence(s);\n";
    const std::string system = "System Function\tSystem.Print\t\t5\toccurence(s);\n";
    const std::string sectionOne = text.substr(0, extent.size() + ended.size());
    EXPECT_TRUE(sectionOne == extent + ended || sectionOne == ended + extent) << text;
    EXPECT_EQ(text.substr(sectionOne.size()), variable + enumeration + system);
    EXPECT_EQ(Call(context, "db:ExtractStatistics('Q')").output, "");
}

} // namespace
} // namespace xsltwrap
