// The binding table against what the engine registers: every function in
// its namespace and in no other, found by function-available(), and a call
// of each with its own count reaching its operation, a call with one
// argument more refused unless the function takes surplus arguments.
#include "extensions/Bindings.h"

#include <gtest/gtest.h>
#include <libxslt/extensions.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "context/TransformContext.h"
#include "engine/XsltWrapper.h"
#include "extensions/Extensions.h"
#include "extensions/testing/StylesheetHarness.h"

namespace xsltwrap {
namespace {

using testing::RunStylesheet;
using testing::StylesheetWith;

// The operations built so far; every other one answers "not built yet".
const std::set<std::string> kBuilt = {"EscapeXML", "MakeUpper", "NormalizeIdentifier", "StrEscapeXML"};
// Built by the text family. Called with "1" for every argument they may
// still fail on their own terms, but never as not built yet.
const std::set<std::string> kBuiltText = {
    "AfterFormatingSQL", "Ascii2Str", "CntSubStrInStr", "CommentSing2Mult", "Compare", "ConvertComment",
    "ConvertCommentNested", "ConvertDecimalNumToNewBase", "ConvertHexNumToChar", "ConvertNumToDecimalBase",
    "ConvertSingleComment", "DeleteChar", "Find", "FindCommon", "FormatIndent", "FormatTargetScript",
    "FormatingSQL", "GenGuid", "GetComments", "GetConvertStrNum", "GetCurrentDatetime", "GetDateStr",
    "GetDiffDate", "GetFormattedDatetime", "GetPrecSpace", "GetRandomValue", "GetSpace", "HexToBin",
    "HexToInt", "HexToNumber", "IncCounter", "InsertSpaces", "IntToHex", "IsComments", "IsEOL", "IsNumber",
    "Locate", "MakeLower", "MakeLowerUppers", "MakeUniqueLabel", "NormalizeSpaces", "ParseCppComments",
    "ParseDelimitedString", "PowerOfNum", "RegExp2Nodeset", "RegExpTest", "RegexMatch", "RegexReplace",
    "RemoveSpaces", "RemoveStringQuotes", "Replace", "ReplaceStr", "SetConcat", "SetPrecSpace", "StrDeescapeXML",
    "StrTrimFn", "StrTrimLeft", "StrTrimLeftStr", "StrTrimRight", "StrTrimRightStr", "SubStrLast",
    "TestFuncLen", "Trim", "UTF8ToUnicodeCP", "Unicode2Str", "abs"};

// Built by the database family; they answer every call with their own
// results, failures included.
// Built by the trace, report and nested-conversion families (Terminate came
// with the translator, which stops a run on it).
const std::set<std::string> kBuiltConversion = {
    "CollectConvertXml", "CollectUserReport", "ConvertStrQuery", "ConvertStrQueryFromXml", "ConvertStrQueryToNodeset",
    "ConvertStrQueryToNodesetEx", "DebugString", "DeleteReportFile", "GetBuildVersion", "GetConvertingObjectId",
    "GetExecuteFolder", "GetNameTabPage", "GetNumberTabPage", "GetOutputFolder", "GetStatMode", "GetTmpConvertXML",
    "Profiler_Profiler", "StartPattern", "StopPattern", "Terminate", "WriteStr2Log", "WriteStr2Trace", "WriteTrace",
    "WriteXml2Trace", "getBlockMap", "getColorMap", "prof_end", "prof_start"};
// Built by the names, data-type and table-column families.
const std::set<std::string> kBuiltNames = {
    "AddChildObject", "AddDepend", "AddIdentifierTarget", "AddIdentifierType", "AddTableTarget", "ClearRefOjectsInfo",
    "CorrectCOBOLName", "FindIdentifierTarget", "GetCatTableColumns", "GetDBMSToDBMS",
    "GetDBMSToDBMSDataTypeMappingRange", "GetDBMSToDBMSStr", "GetDefDBMSToDBMS", "GetDefDBMSToDBMSStr",
    "GetFullQualifiedIdentifier", "GetIdentifierTargetName", "GetIdentifierType", "GetObjectFromDotNameSource",
    "GetObjectID", "GetObjectName", "GetObjectTargetName", "GetSchemaFromDotNameSource", "GetSchemaName",
    "GetTableColumns", "GetTableColumnsEx", "GetTableColumnsEx2", "GetTableTarget", "GlobalTypes",
    "MapFromManyTables", "NormalizeCobolIdentifier", "PrepareIdentifier", "PrepareObjectName",
    "PrepareObjectNameDest", "RefCursorIndex", "RemoveIdentifiers", "SetDatatypeInfo", "SplitIdentifier",
    "SplitIdentifierEx", "TranslateObjectName", "TranslateObjectNameExt", "TranslateObjectNameStr",
    "TranslateQualifiedIdentifier"};
// Built by the application-language family (COBOL, host variables, Progress,
// tables scripts, Delphi, VB, C#, JavaScript and report files).
const std::set<std::string> kBuiltLegacy = {
    "EscapeProgressNonAsciiSymbols", "FormatCOBOLSQL", "FormatQueryStringCS",
    "FormatStringFromCPPtoCS", "FrxExtractPropertyValue", "GetConvertedVBPart", "GetPasScriptWithoutDirectives",
    "GetSizeOfCobolDatatype", "IsProgressTransactionLine", "NormalizeJSFileName", "Ora2CSNameConvert",
    "ParseDelphiFormatStr", "ParseDelphiTSpaces", "ProcessCOBOLAnsiScript", "ProcessProgress4GLScript",
    "ProcessTablesDDL", "ReplaceCOBOLParameters", "ReplaceORACLEParameters", "ReplacePlaceholders",
    "ReplaceVBCodeblocks", "ReplaceXMLParameters", "WrappCOBOLComments"};
// Built by the variables and files family.
const std::set<std::string> kBuiltFiles = {
    "ClearAllVariables", "ClearAllXMLVariables", "ClearGlobalVariable", "ClearVariable", "ClearVariableXML",
    "CopyVariables", "CreateScriptObject", "ExtractStatistics", "GetAbsPathStr", "GetConvertingFileName",
    "GetDatFile", "GetFileContent", "GetFileExtension", "GetFileFromStr", "GetGlobalVariable",
    "GetGlobalVariableByRegExp", "GetGlobalXMLVariable", "GetGlobalXMLVariableExt", "GetPathFromStr",
    "GetRealFileName", "GetVariable", "GetVariableXML", "GetVariableXMLExt", "GetXMLFile", "GetXMLFileEx",
    "GraphBuilder_CollectString", "GraphBuilder_Count", "GraphBuilder_PatternIsNotCalled", "IsFileExists",
    "ParseNamedObject", "ParseNamedObjectExt", "ParseNamedObjectExt2", "ParseObject", "ParseObjectToFile",
    "PreprocessFile", "RemoveFile", "ResetVariableMap", "RestoreNode", "SaveNode", "Save_Node", "SetGlobalVariable",
    "SetGlobalXMLVariable", "SetGlobalXMLVariableExt", "SetVariable", "SetVariableXML", "SetVariableXMLExt",
    "SetXml", "WriteHexStrToFile", "WriteText2File", "WriteXml2File", "WriteXmlFile", "Xml2String"};
const std::set<std::string> kBuiltDatabase = {"nodeset",
    "AddAtribute", "AddObjectsToCache", "AddScriptToTable", "AddToCache", "CheckObject", "Connect", "CreateObject", "ExecuteQuery",
    "ExecuteQueryEx", "GetAtribute", "GetCobolTableColumns", "GetColumnOption", "GetColumnParamValue",
    "GetDatabaseName", "GetDatabaseParamValue", "GetDatabaseXml", "GetDestDatabase", "GetDestDatabaseFull",
    "GetIdentityMaxColumnValue", "GetObjectBody", "GetObjectBodyFromDB", "GetObjectDateStr", "GetObjectFromCache",
    "GetObjectLevelPrivileges", "GetObjectParamValue", "GetOption", "GetOraDirectory", "GetPartitionInfo",
    "GetProcedureOutParams", "GetProcedureParamType", "GetProcedureParamTypeEx", "GetQuery", "GetSourceDatabase",
    "GetSourceDatabaseFull", "GetSourceDatabaseMajorVersion", "GetSourceDatabaseMinorVersion",
    "GetSourceDatabaseSubMinorVersion", "GetSourceDatabaseSubType", "GetSourceObjectBody", "GetSourceSchema",
    "GetStatementDelimiter", "GetTableColumnType", "GetTableOption", "GetTableParamValue", "GetTableSpace",
    "GetTargetDatabaseMajorVersion", "GetTargetDatabaseMinorVersion", "GetTargetDatabaseSubMinorVersion",
    "GetTargetDatabaseSubType", "GetTargetIdentifierCase", "GetTriggerNameList", "GetUndefsValuesList",
    "IfCommentObject", "InitOptionModel", "InitOptions", "IsLastSelectedObject", "IsMixedSearchMode",
    "ParseConnectionString", "SetColumnOption", "SetColumnParamValue", "SetDatabaseParamValue", "SetDirtyObject",
    "SetDirtyTableDDL", "SetDirtyTableData", "SetDirtyTableShell", "SetObjectParamValue", "SetOption",
    "SetOutputNames", "SetTableOption", "SetTableParamValue", "UpdateDestDatabaseFull", "UpdateSourceDatabaseFull",
    "getODBCInfo", "getODBCInfoCount"};

std::vector<RegisteredFunction> InNamespace(const char* uri) {
    std::vector<RegisteredFunction> found;
    for (const RegisteredFunction& f : RegisteredFunctions())
        if (std::string(f.uri) == uri)
            found.push_back(f);
    return found;
}

std::string Prefix(const RegisteredFunction& f) { return std::string(f.uri) == kDatabaseInfoNamespace ? "db" : "ms"; }

TEST(Bindings, TableHoldsTheTwoNamespacesWithoutOverlap) {
    EXPECT_EQ(RegisteredFunctions().size(), 291u);
    auto ms = InNamespace(kMsXsltNamespace);
    auto db = InNamespace(kDatabaseInfoNamespace);
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(db.size(), 289u);
    std::set<std::string> names;
    for (const RegisteredFunction& f : RegisteredFunctions())
        EXPECT_TRUE(names.insert(f.name).second) << "registered twice: " << f.name;
    EXPECT_EQ(names.count("node-set") + names.count("string-compare"), 2u);
}

// The operations' own descriptions give each function's name and count;
// they are kept in a fixture apart from the table so that a slip in either
// shows against the other.
TEST(Bindings, NamesAndCountsEqualThoseOfTheOperations) {
    std::ifstream in(MORVANE_FIXTURES_DIR "/extensions/operation_arities.txt");
    ASSERT_TRUE(in) << "operation_arities.txt";
    std::map<std::string, int> expected;
    std::string name;
    int arity = 0;
    while (in >> name >> arity)
        expected[name] = arity;
    std::map<std::string, int> table;
    for (const RegisteredFunction& f : InNamespace(kDatabaseInfoNamespace))
        table[f.name] = f.arity;
    EXPECT_EQ(expected.size(), 289u);
    EXPECT_EQ(table, expected);
}

TEST(Bindings, CountRules) {
    std::map<std::string, RegisteredFunction> byName;
    for (const RegisteredFunction& f : RegisteredFunctions())
        byName.emplace(f.name, f);
    // Without arguments, and still checked.
    for (const char* checked : {"IsLastSelectedObject", "GetUndefsValuesList", "ClearRefOjectsInfo"}) {
        EXPECT_EQ(byName.at(checked).arity, 0) << checked;
        EXPECT_TRUE(byName.at(checked).countTested) << checked;
    }
    for (const char* surplus : {"ClearAllVariables", "ResetVariableMap", "GraphBuilder_Count", "GetBuildVersion",
                                "GetDateStr", "ProcessTablesDDL", "GetSourceDatabaseMajorVersion"})
        EXPECT_FALSE(byName.at(surplus).countTested) << surplus;
    size_t surplusCount = 0;
    for (const RegisteredFunction& f : InNamespace(kDatabaseInfoNamespace)) {
        if (f.arity > 0) {
            EXPECT_TRUE(f.countTested) << f.name;
        }
        surplusCount += f.countTested ? 0 : 1;
    }
    EXPECT_EQ(surplusCount, 35u);
    EXPECT_EQ(byName.at("replace").function, &wrapReplace);
    EXPECT_EQ(byName.at("abs").function, &wrapabs);
}

TEST(Bindings, EachNameIsAvailableInItsNamespaceOnly) {
    std::string body;
    for (const RegisteredFunction& f : RegisteredFunctions()) {
        std::string own = Prefix(f), other = own == "db" ? "ms" : "db";
        body += "<xsl:if test=\"not(function-available('" + own + ":" + f.name + "'))\">missing " + own + ":" +
                f.name + ";</xsl:if>";
        body += "<xsl:if test=\"function-available('" + other + ":" + f.name + "')\">misplaced " + other + ":" +
                f.name + ";</xsl:if>";
    }
    TransformContext context;
    testing::RunOptions options;
    options.textOnly = true;
    auto run = RunStylesheet(context, StylesheetWith(body), options);
    ASSERT_TRUE(run.ok) << run.logs;
    EXPECT_EQ(run.output, "");
}

// Every argument is the node-set /r/a, which converts to any kind.
std::string CallOf(const RegisteredFunction& f, int count) {
    std::string call = "db:" + std::string(f.name) + "(";
    for (int i = 0; i < count; ++i)
        call += i ? ", /r/a" : "/r/a";
    return call + ")";
}

TEST(Bindings, EachCallWithItsCountReachesItsOperation) {
    TransformContext context;
    context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_POSTGRESQL));
    context.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_POSTGRESQL));
    testing::RunOptions options;
    options.source = "<r><a>1</a></r>";
    for (const RegisteredFunction& f : InNamespace(kDatabaseInfoNamespace)) {
        auto run = RunStylesheet(context, testing::ValueOf(CallOf(f, f.arity)), options);
        std::string operation = std::string(f.name) == "replace" ? "Replace" : f.name;
        if (operation == "nodeset") { // nodes pass through without the operation
            EXPECT_TRUE(run.ok) << run.logs;
            EXPECT_TRUE(run.xpathErrors.empty());
            run = RunStylesheet(context, testing::ValueOf("db:nodeset('<x/>')"), options);
        }
        if (kBuilt.count(operation)) {
            EXPECT_TRUE(run.ok) << f.name << run.logs;
            EXPECT_TRUE(run.xpathErrors.empty()) << f.name;
            continue;
        }
        if (kBuiltText.count(operation) || kBuiltDatabase.count(operation) || kBuiltConversion.count(operation) ||
            kBuiltNames.count(operation) || kBuiltFiles.count(operation) || kBuiltLegacy.count(operation)) {
            EXPECT_EQ(run.traces.find("is not built yet"), std::string::npos) << f.name << run.traces;
            continue;
        }
        EXPECT_FALSE(run.ok) << f.name;
        EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_UNKNOWN_FUNC_ERROR}) << f.name;
        EXPECT_NE(run.traces.find(operation + " is not built yet"), std::string::npos) << f.name << run.traces;
    }
    EXPECT_TRUE(ExtensionFuncs().empty());
}

TEST(Bindings, OneArgumentMoreIsRefusedUnlessTheFunctionTakesSurplus) {
    TransformContext context;
    testing::RunOptions options;
    options.source = "<r><a>1</a></r>";
    for (const RegisteredFunction& f : InNamespace(kDatabaseInfoNamespace)) {
        auto run = RunStylesheet(context, testing::ValueOf(CallOf(f, f.arity + 1)), options);
        EXPECT_FALSE(run.ok) << f.name;
        ASSERT_FALSE(run.xpathErrors.empty()) << f.name;
        if (f.countTested)
            EXPECT_EQ(run.xpathErrors.front(), XPATH_INVALID_ARITY) << f.name;
        else if (kBuiltText.count(f.name) || kBuiltDatabase.count(f.name) || kBuiltConversion.count(f.name) ||
                 kBuiltNames.count(f.name) || kBuiltFiles.count(f.name) || kBuiltLegacy.count(f.name)) // answers, and leaves the surplus below its result
            EXPECT_EQ(run.xpathErrors.front(), XPATH_STACK_ERROR) << f.name;
        else // reaches the operation, which is not built yet
            EXPECT_EQ(run.xpathErrors.front(), XPATH_UNKNOWN_FUNC_ERROR) << f.name;
    }
}

TEST(Bindings, OneArgumentFewerIsRefused) {
    TransformContext context;
    testing::RunOptions options;
    options.source = "<r><a>1</a></r>";
    for (const RegisteredFunction& f : InNamespace(kDatabaseInfoNamespace)) {
        if (f.arity == 0)
            continue;
        auto run = RunStylesheet(context, testing::ValueOf(CallOf(f, f.arity - 1)), options);
        EXPECT_FALSE(run.ok) << f.name;
        EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_INVALID_ARITY}) << f.name;
    }
}

TEST(Bindings, UnregistrationRemovesEveryFunctionAndStartUpBringsThemBack) {
    auto lookUpAll = [] {
        size_t found = 0;
        for (const RegisteredFunction& f : RegisteredFunctions())
            found += xsltExtModuleFunctionLookup(reinterpret_cast<const xmlChar*>(f.name),
                                                 reinterpret_cast<const xmlChar*>(f.uri)) == f.function;
        return found;
    };
    ASSERT_EQ(lookUpAll(), 291u);
    UnregisterBindings();
    EXPECT_EQ(lookUpAll(), 0u);
    // EXSLT stays until the global clean-up.
    EXPECT_NE(xsltExtModuleFunctionLookup(reinterpret_cast<const xmlChar*>("tokenize"),
                                          reinterpret_cast<const xmlChar*>("http://exslt.org/strings")),
              nullptr);
    RegisterBindings();
    EXPECT_EQ(lookUpAll(), 291u);

    Shutdown();
    EXPECT_EQ(lookUpAll(), 0u);
    Initialize();
    EXPECT_EQ(lookUpAll(), 291u);
    TransformContext context;
    auto run = RunStylesheet(context, testing::ValueOf("db:MakeUpper('after a restart')"));
    EXPECT_TRUE(run.ok) << run.logs;
    EXPECT_NE(run.output.find("AFTER A RESTART"), std::string::npos) << run.output;
}

TEST(Bindings, NodesetHandsNodesAndFragmentsToLibxslt) {
    TransformContext context;
    testing::RunOptions options;
    options.source = "<r><a>x</a><a>y</a></r>";
    options.textOnly = true;
    auto run = RunStylesheet(context,
                             StylesheetWith("<xsl:variable name=\"f\"><b>1</b><b>2</b></xsl:variable>"
                                            "<xsl:value-of select=\"count(db:nodeset(/r/a))\"/>"
                                            "<xsl:value-of select=\"db:nodeset($f)/b[2]\"/>"),
                             options);
    EXPECT_TRUE(run.ok) << run.logs;
    EXPECT_EQ(run.output, "22");
    // Outside a transform and with a wrong count the convention holds.
    run = RunStylesheet(context, testing::ValueOf("count(db:nodeset(/r/a, /r/a))"), options);
    EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_INVALID_ARITY});
}

// A family registered through the start-up hook is registered at once when
// the engine runs, and again at every later start-up, after the table.
int g_registrarCalls = 0;
void RegistrarProbe(xmlXPathParserContextPtr ctxt, int) { valuePush(ctxt, xmlXPathNewCString("family")); }
void TestRegistrar() {
    ++g_registrarCalls;
    xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("probe"),
                                  reinterpret_cast<const xmlChar*>("urn:test-registrar"), RegistrarProbe);
}

TEST(Bindings, FamiliesAddedThroughTheHookJoinTheTable) {
    ASSERT_TRUE(IsInitialized());
    AddExtensionRegistrar(TestRegistrar);
    EXPECT_EQ(g_registrarCalls, 1);
    Shutdown();
    Initialize();
    EXPECT_EQ(g_registrarCalls, 2);
    TransformContext context;
    testing::RunOptions options;
    options.textOnly = true;
    auto run = RunStylesheet(context,
                             StylesheetWith("<xsl:value-of select=\"concat(f:probe(), db:MakeUpper('x'))\"/>",
                                            " xmlns:f=\"urn:test-registrar\""),
                             options);
    EXPECT_TRUE(run.ok) << run.logs;
    EXPECT_EQ(run.output, "familyX");
}

} // namespace
} // namespace xsltwrap
