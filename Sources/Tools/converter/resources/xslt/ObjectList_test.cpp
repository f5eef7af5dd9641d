// The selected-objects stylesheet over sample selections, with recording
// stand-ins of the extension functions it calls: the list it returns and the
// calls it makes, in order, against golden files.
#include "resources/MorvaneRc/ResourceManager.h"
#include "resources/testing/ResourceTesting.h"

#include <gtest/gtest.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace morvane::resources::testing;

constexpr const char* kUri = "urn:DatabaseInfo";

// What the stand-ins answer, and what they heard.
struct Model {
    std::string sourceDatabase;
    int subtype = 0;
    std::map<std::string, int> cache;                // "schema.name" of known tables
    std::map<std::string, std::string> files;        // file contents
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> matches;  // text: (res0, res1)
    int nextId = 100;
    std::vector<std::string> calls;
    xmlDocPtr items = nullptr;
};

Model* g_model = nullptr;

std::vector<std::string> PopStrings(xmlXPathParserContextPtr ctxt, int count)
{
    std::vector<std::string> args(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        xmlChar* text = xmlXPathPopString(ctxt);
        args[static_cast<std::size_t>(i)] = text ? reinterpret_cast<const char*>(text) : "";
        xmlFree(text);
    }
    return args;
}

void Record(const char* name, const std::vector<std::string>& args)
{
    std::string call = std::string(name) + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        call += (i ? ", '" : "'") + args[i] + "'";
    g_model->calls.push_back(call + ")");
}

#define RECORDING(NAME, RESULT)                                                       \
    void NAME(xmlXPathParserContextPtr ctxt, int count)                               \
    {                                                                                 \
        const auto args = PopStrings(ctxt, count);                                    \
        Record(#NAME, args);                                                          \
        RESULT;                                                                       \
    }

RECORDING(AddIdentifierTarget, valuePush(ctxt, xmlXPathNewFloat(0)))
RECORDING(AddIdentifierType, valuePush(ctxt, xmlXPathNewFloat(0)))
RECORDING(AddTableTarget, valuePush(ctxt, xmlXPathNewFloat(0)))
RECORDING(SetTableOption, valuePush(ctxt, xmlXPathNewBoolean(1)))
RECORDING(SetOption, valuePush(ctxt, xmlXPathNewCString("")))
RECORDING(AddAtribute, valuePush(ctxt, xmlXPathNewCString("")))
RECORDING(AddToCache, valuePush(ctxt, xmlXPathNewCString("")))
RECORDING(GetSourceDatabase, valuePush(ctxt, xmlXPathNewCString(g_model->sourceDatabase.c_str())))
RECORDING(GetSourceDatabaseSubType, valuePush(ctxt, xmlXPathNewFloat(g_model->subtype)))
RECORDING(CreateScriptObject, valuePush(ctxt, xmlXPathNewFloat(g_model->nextId++)))
RECORDING(GetObjectFromCache, {
    const auto found = g_model->cache.find(args[1] + "." + args[2]);
    valuePush(ctxt, xmlXPathNewFloat(found == g_model->cache.end() ? -1 : found->second));
})
RECORDING(GetFileContent, valuePush(ctxt, xmlXPathNewCString(g_model->files[args[0]].c_str())))

void RegExp2Nodeset(xmlXPathParserContextPtr ctxt, int count)
{
    const auto args = PopStrings(ctxt, count);
    Record("RegExp2Nodeset", args);
    xmlNodeSetPtr set = xmlXPathNodeSetCreate(nullptr);
    xmlNodePtr root = xmlDocGetRootElement(g_model->items);
    for (const auto& [whole, name] : g_model->matches[args[0]]) {
        xmlNodePtr item = xmlNewChild(root, nullptr, BAD_CAST "Item", nullptr);
        xmlNewProp(item, BAD_CAST "res0", BAD_CAST whole.c_str());
        xmlNewProp(item, BAD_CAST "res1", BAD_CAST name.c_str());
        xmlXPathNodeSetAdd(set, item);
    }
    valuePush(ctxt, xmlXPathWrapNodeSet(set));
}

void Register(xsltTransformContextPtr context)
{
    struct {
        const char* name;
        xmlXPathFunction function;
    } functions[] = {{"AddIdentifierTarget", AddIdentifierTarget}, {"AddIdentifierType", AddIdentifierType},
                     {"AddTableTarget", AddTableTarget},           {"SetTableOption", SetTableOption},
                     {"SetOption", SetOption},                     {"AddAtribute", AddAtribute},
                     {"AddToCache", AddToCache},                   {"GetSourceDatabase", GetSourceDatabase},
                     {"GetSourceDatabaseSubType", GetSourceDatabaseSubType},
                     {"CreateScriptObject", CreateScriptObject},   {"GetObjectFromCache", GetObjectFromCache},
                     {"GetFileContent", GetFileContent},           {"RegExp2Nodeset", RegExp2Nodeset}};
    for (const auto& f : functions)
        ASSERT_EQ(xsltRegisterExtFunction(context, BAD_CAST f.name, BAD_CAST kUri, f.function), 0);
}

// Runs one pass; the OUT element's text and the calls, as the golden files
// hold them.
std::string Pass(Model& model, const std::string& selection, const char* objType)
{
    g_model = &model;
    model.calls.clear();
    model.items = xmlNewDoc(BAD_CAST "1.0");
    xmlDocSetRootElement(model.items, xmlNewNode(nullptr, BAD_CAST "Items"));
    const std::string text = MorvaneRc::ResourceManager::getInstance().getResource(9);
    xmlDocPtr styleDoc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "objectlist.xslt", nullptr, 0);
    xsltStylesheetPtr stylesheet = xsltParseStylesheetDoc(styleDoc);
    EXPECT_NE(stylesheet, nullptr);
    xmlDocPtr input = xmlReadMemory(selection.data(), static_cast<int>(selection.size()), "selection.xml", nullptr, 0);
    EXPECT_NE(input, nullptr);
    xsltTransformContextPtr context = xsltNewTransformContext(stylesheet, input);
    Register(context);
    const std::string param = std::string("'") + objType + "'";
    const char* params[] = {"obj_type", param.c_str(), nullptr};
    xmlDocPtr result = xsltApplyStylesheetUser(stylesheet, input, params, nullptr, nullptr, context);
    EXPECT_NE(result, nullptr);
    EXPECT_EQ(context->state, XSLT_STATE_OK);
    std::string out = std::string("pass ") + objType + "\nOUT: ";
    if (result) {
        xmlNodePtr root = xmlDocGetRootElement(result);
        EXPECT_TRUE(root && xmlStrEqual(root->name, BAD_CAST "OUT"));
        for (xmlNodePtr item = root ? root->children : nullptr; item; item = item->next) {
            xmlChar* content = xmlNodeGetContent(item);
            out += std::string("<") + reinterpret_cast<const char*>(item->name) + ">" +
                   reinterpret_cast<const char*>(content);
            xmlFree(content);
        }
        xmlFreeDoc(result);
    }
    out += "\n";
    for (const auto& call : model.calls)
        out += "  " + call + "\n";
    xsltFreeTransformContext(context);
    xmlFreeDoc(input);
    xsltFreeStylesheet(stylesheet);
    xmlFreeDoc(model.items);
    g_model = nullptr;
    return out;
}

void ExpectGolden(const std::string& name, const std::string& actual)
{
    const auto path = SourceDir() / "fixtures" / "objectlist" / name;
    if (std::getenv("MORVANE_WRITE_GOLDEN"))
        WriteFile(path, actual);
    EXPECT_EQ(actual, ReadFile(path)) << name;
}

std::string Passes(Model& model, const char* selection, std::initializer_list<const char*> passes)
{
    const std::string text = ReadFile(SourceDir() / "fixtures" / "objectlist" / selection);
    std::string all;
    for (const char* pass : passes)
        all += Pass(model, text, pass);
    return all;
}

TEST(ObjectList, SqlServerNamesWithDotsExclusionsAndRowSearch)
{
    Model model;
    model.sourceDatabase = "MSSQL";
    model.cache["dbo.lines"] = 7;
    ExpectGolden("mssql.golden", Passes(model, "mssql.xml", {"table", "view", "trigger", "rows_search", "macro"}));
}

TEST(ObjectList, OracleObjectsOfEveryKind)
{
    Model model;
    model.sourceDatabase = "ORA";
    ExpectGolden("ora.golden",
                 Passes(model, "ora.xml",
                        {"stored procedure", "function", "package", "sequence", "synonym", "user account",
                         "user defined type", "exception", "event", "macro", "table"}));
}

TEST(ObjectList, Db2SpecificNamesOnlyForSubtypeTwo)
{
    Model model;
    model.sourceDatabase = "DB2";
    model.subtype = 2;
    std::string all = Passes(model, "db2.xml", {"stored procedure"});
    model.subtype = 1;
    all += Passes(model, "db2.xml", {"stored procedure"});
    ExpectGolden("db2.golden", all);
}

TEST(ObjectList, ScriptsAndForms)
{
    Model model;
    model.sourceDatabase = "INFORMIX";
    model.files["src/lib.4gl"] = "function a()\nend function\nfunction b()\nend function\n";
    model.matches[model.files["src/lib.4gl"]] = {{"function a()\nend function", "a"},
                                                 {"function b()\nend function", "b"}};
    ExpectGolden("scripts.golden", Passes(model, "scripts.xml", {"script", "table"}));
}

} // namespace
