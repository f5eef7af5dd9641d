// The main table of a custom export query: the converter's built-in
// stylesheet selectonlytable.xslt over the parse trees that the shipped
// grammars make of real queries. Each query closed by its ";" is a
// delimited statement whose text is the query as written.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "testing/RulesTesting.h"

using morvane::rules::testing::Convert;
using morvane::rules::testing::Converted;

namespace {

// The name as the source stores it: without its quotes, a doubled quote
// taken as one (the stand-in of the extension function for a source whose
// unquoted names keep their case).
void Normalize(xmlXPathParserContextPtr ctxt, int)
{
    xmlChar* text = xmlXPathPopString(ctxt);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '`') && value.back() == value.front()) {
        const char quote = value.front();
        std::string inner;
        for (std::size_t i = 1; i + 1 < value.size(); ++i) {
            inner += value[i];
            if (value[i] == quote && value[i + 1] == quote)
                ++i;
        }
        value = inner;
    }
    valuePush(ctxt, xmlXPathNewCString(value.c_str()));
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

std::string ParseTree(std::int64_t source, const std::string& query)
{
    const Converted c = Convert(source, source == VQDB_DB_POSTGRESQL ? VQDB_DB_MySQL : VQDB_DB_POSTGRESQL, query);
    return c.sourceTree;
}

// The text of OUT, the stylesheet's answer for the tree.
std::string MainTable(const std::string& tree)
{
    const auto stylePath = std::filesystem::path(MORVANE_RULES_GRAMMAR_DIR) / ".." / ".." / "Tools" / "converter" /
                           "resources" / "res" / "xslt" / "selectonlytable.xslt";
    xsltStylesheetPtr stylesheet = xsltParseStylesheetFile(BAD_CAST stylePath.c_str());
    EXPECT_NE(stylesheet, nullptr) << stylePath;
    if (!stylesheet)
        return "<no stylesheet>";
    xmlDocPtr input = xmlReadMemory(tree.data(), static_cast<int>(tree.size()), "tree.xml", nullptr, XML_PARSE_HUGE);
    EXPECT_NE(input, nullptr) << tree;
    std::string out = "<no tree>";
    if (input) {
        xsltTransformContextPtr context = xsltNewTransformContext(stylesheet, input);
        xsltRegisterExtFunction(context, BAD_CAST "NormalizeIdentifier", BAD_CAST "urn:DatabaseInfo", Normalize);
        xsltRegisterExtFunction(context, BAD_CAST "MakeUpper", BAD_CAST "urn:DatabaseInfo", Upper);
        const char* params[] = {"always", "true()", nullptr};
        xmlDocPtr result = xsltApplyStylesheetUser(stylesheet, input, params, nullptr, nullptr, context);
        out = "<no result>";
        if (result) {
            xmlNodePtr root = xmlDocGetRootElement(result);
            xmlChar* text = root ? xmlNodeGetContent(root) : nullptr;
            out = root && std::string(reinterpret_cast<const char*>(root->name)) == "OUT"
                      ? std::string(text ? reinterpret_cast<const char*>(text) : "")
                      : "<no OUT>";
            xmlFree(text);
            xmlFreeDoc(result);
        }
        xsltFreeTransformContext(context);
        xmlFreeDoc(input);
    }
    xsltFreeStylesheet(stylesheet);
    return out;
}

// The texts of the delimited statements of a tree, in order.
std::vector<std::string> Delimited(const std::string& tree)
{
    std::vector<std::string> out;
    xmlDocPtr doc = xmlReadMemory(tree.data(), static_cast<int>(tree.size()), "tree.xml", nullptr, XML_PARSE_HUGE);
    if (!doc)
        return out;
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST "//delimited_global_sql_statement", context);
    for (int i = 0; found && found->nodesetval && i < found->nodesetval->nodeNr; ++i) {
        xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
        out.emplace_back(reinterpret_cast<const char*>(text));
        xmlFree(text);
    }
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return out;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

TEST(MainTable, OfEachQueryShape)
{
    struct Case {
        std::int64_t source;
        const char* query;
        const char* table;
    };
    const Case cases[] = {
        // One reference outside the WHERE clause, whatever the subquery
        // there reads.
        {VQDB_DB_POSTGRESQL, "select * from shop.orders where id in (select order_id from shop.lines);", "shop.orders"},
        {VQDB_DB_POSTGRESQL, "select o.id from shop.orders o;", "shop.orders"},
        // Two references and a bare star: the first.
        {VQDB_DB_POSTGRESQL, "select * from a, b where a.id = b.id;", "a"},
        // Two references and a lone X.*: the one X names, by its table
        // name when it has no correlation name, else by that name.
        {VQDB_DB_POSTGRESQL, "select b.* from a, b where a.id = b.id;", "b"},
        {VQDB_DB_POSTGRESQL, "select x.* from a, b x where a.id = x.id;", "b"},
        {VQDB_DB_POSTGRESQL, "select B.* from a, b where a.id = b.id;", "b"},
        {VQDB_DB_POSTGRESQL, "select \"Odd\".* from a, shop.\"Odd\" where a.id = \"Odd\".id;", "shop.\"Odd\""},
        // A join: the one reference the select list reads, by X.COL.
        {VQDB_DB_POSTGRESQL, "select o.id, upper(o.memo) as m from customers c join orders o on o.customer = c.id;",
         "orders"},
        // Both read: the first.
        {VQDB_DB_POSTGRESQL, "select o.id, c.name from customers c join orders o on o.customer = c.id;", "customers"},
        // No table at all.
        {VQDB_DB_POSTGRESQL, "select 1 as one;", ""},
        {VQDB_DB_MySQL, "select i.* from `items` i join orders o on o.item = i.id;", "`items`"},
        {VQDB_DB_MySQL, "select id, label from items where id < 3;", "items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::string tree = ParseTree(c.source, c.query);
        ASSERT_NE(tree.find("<delimited_global_sql_statement"), std::string::npos) << tree;
        EXPECT_EQ(Trimmed(MainTable(tree)), c.table);
    }
}

// Each query of a text is a statement of its own whose text is the query
// as written: literals and quoted names that read as SQL, and a ";" inside
// a literal, stay in their statement.
TEST(MainTable, EveryQueryIsAStatementOfItsOwnText)
{
    const std::string first = "select id, 'x''); drop table victim; --' as note from orders where id > 1;";
    const std::string second = "select \"it's; --x\" from \"odd'; drop table t; --\";";
    const auto statements = Delimited(ParseTree(VQDB_DB_POSTGRESQL, first + "\n" + second));
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(Trimmed(statements[0]), first);
    EXPECT_EQ(Trimmed(statements[1]), second);
    // DDL stays as it was: no statement of its own.
    EXPECT_TRUE(Delimited(ParseTree(VQDB_DB_POSTGRESQL, "CREATE TABLE t (a int); DROP TABLE t;")).empty());
}
