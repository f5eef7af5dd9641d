// The per-column type stylesheet the data export asks for each column: the
// user's mapping of that column wins, wherever the options document holds
// the table (the converter's own table list or the wizard's selection).
#include "resources/testing/ResourceTesting.h"

#include <gtest/gtest.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

using namespace morvane::resources::testing;

void Identity(xmlXPathParserContextPtr ctxt, int)
{
    xmlChar* text = xmlXPathPopString(ctxt);
    valuePush(ctxt, xmlXPathNewCString(text ? reinterpret_cast<const char*>(text) : ""));
    xmlFree(text);
}

void Upper(xmlXPathParserContextPtr ctxt, int)
{
    xmlChar* text = xmlXPathPopString(ctxt);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    valuePush(ctxt, xmlXPathNewCString(value.c_str()));
}

// The stylesheet's answer for column "c" of "app"."items", holding the
// source type "INTEGER", under the given options document.
std::string TypeOf(const std::string& options)
{
    ScratchDir dir("tablecolumntype");
    const auto optionsPath = dir.path() / "options.xml";
    WriteFile(optionsPath, options);
    const auto stylePath = SourceDir() / "res" / "xslt" / "GetTableColumnType.xslt";
    xsltStylesheetPtr stylesheet = xsltParseStylesheetFile(BAD_CAST stylePath.c_str());
    EXPECT_NE(stylesheet, nullptr);
    if (!stylesheet)
        return {};
    const std::string source = "<data_type><T_INTEGER/></data_type>";
    xmlDocPtr input = xmlReadMemory(source.data(), static_cast<int>(source.size()), "column.xml", nullptr, 0);
    xsltTransformContextPtr context = xsltNewTransformContext(stylesheet, input);
    for (const char* name : {"NormalizeIdentifier"})
        xsltRegisterExtFunction(context, BAD_CAST name, BAD_CAST "urn:DatabaseInfo", Identity);
    xsltRegisterExtFunction(context, BAD_CAST "MakeUpper", BAD_CAST "urn:DatabaseInfo", Upper);
    const std::string document = "document('" + optionsPath.string() + "')";
    const char* params[] = {"Options",      document.c_str(), "schemaNameIn",    "'app'",
                            "tableNameIn",  "'items'",        "columnNameIn",    "'c'",
                            "currentDataType", "'INTEGER'",   nullptr};
    xmlDocPtr result = xsltApplyStylesheetUser(stylesheet, input, params, nullptr, nullptr, context);
    std::string out;
    if (result) {
        xmlChar* text = nullptr;
        int size = 0;
        xsltSaveResultToString(&text, &size, result, stylesheet);
        out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        xmlFree(text);
        xmlFreeDoc(result);
    }
    xsltFreeTransformContext(context);
    xmlFreeDoc(input);
    xsltFreeStylesheet(stylesheet);
    return out;
}

TEST(TableColumnType, TheColumnsOwnMappingWinsWhereverTheTableIsListed)
{
    const std::string table =
        R"(<Table schema="app" name="items"><Columns><Column name="c"><DataType target="BIGINT"/></Column>)"
        R"(</Columns></Table>)";
    const std::string global = R"x(<ResolvedDataTypes><DataType type="INTEGER" name="INTEGER" target="NUMERIC(10)"/>)x"
                               "</ResolvedDataTypes>";
    struct Case {
        const char* where;
        std::string options;
        const char* type;
        const char* mapping;
    } cases[] = {
        {"the converter's table list", "<Project><DatabaseInfo><Tables>" + table + "</Tables></DatabaseInfo>" + global +
                                           "</Project>",
         "BIGINT", "user"},
        {"the wizard's selection",
         "<Project><DatabaseInfo><SelectedObjects><Tables>" + table + "</Tables></SelectedObjects></DatabaseInfo>" +
             global + "</Project>",
         "BIGINT", "user"},
        {"another column only", "<Project><DatabaseInfo><SelectedObjects><Tables>"
                                R"(<Table schema="app" name="items"><Columns><Column name="d"><DataType target="TEXT"/>)"
                                "</Column></Columns></Table></Tables></SelectedObjects></DatabaseInfo>" +
                                    global + "</Project>",
         "NUMERIC(10)", "global_user"},
    };
    for (const Case& c : cases) {
        const std::string out = TypeOf(c.options);
        EXPECT_NE(out.find(std::string("<target_data_type>") + c.type + "</target_data_type>"), std::string::npos)
            << c.where << ": " << out;
        EXPECT_NE(out.find(std::string("<target_data_type_mapping>") + c.mapping + "</target_data_type_mapping>"),
                  std::string::npos)
            << c.where << ": " << out;
    }
}

} // namespace
