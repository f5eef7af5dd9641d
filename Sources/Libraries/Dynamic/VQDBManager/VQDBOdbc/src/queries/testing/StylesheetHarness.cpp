#include "queries/testing/StylesheetHarness.h"

#include "resources/VQDBOdbcRc/ResourceManager.h"
#include "runtime/rules/PcreRegex.h"

#include <libxml/parser.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>
#include <pcre.h>

#include <cctype>
#include <memory>
#include <stdexcept>

namespace morvane::testing {

StylesheetHarness* StylesheetHarness::current = nullptr;

namespace {

const xmlChar* kNs = BAD_CAST "urn:DatabaseInfo";

class PluginSheet : public XsltResource {
public:
    explicit PluginSheet(unsigned int id) : XsltResource(id) {}
    std::string load() override { return VQDBOdbcRc::ResourceManager::getInstance().getResource(id()); }
};

std::vector<std::string> Args(xmlXPathParserContextPtr ctxt, int nargs)
{
    std::vector<std::string> out(static_cast<std::size_t>(nargs));
    for (int i = nargs - 1; i >= 0; --i) {
        xmlChar* s = xmlXPathPopString(ctxt);
        out[static_cast<std::size_t>(i)] = s ? reinterpret_cast<const char*>(s) : "";
        xmlFree(s);
    }
    return out;
}

void ReturnString(xmlXPathParserContextPtr ctxt, const std::string& s)
{
    valuePush(ctxt, xmlXPathNewString(BAD_CAST s.c_str()));
}

StylesheetHarness& H()
{
    return *StylesheetHarness::current;
}

std::string Lookup(const std::map<std::string, std::map<std::string, std::string> >& m, const std::string& id,
                   const std::string& name)
{
    const auto o = m.find(id);
    if (o == m.end())
        return "";
    const auto v = o->second.find(name);
    return v == o->second.end() ? "" : v->second;
}

// A name as the source DBMS reads it back: bare when it is a plain name in
// the case unquoted names fold to, else enclosed.
std::string Prepare(const std::string& name, const std::string& kind)
{
    if (kind == "DataType" || kind == "UserDefinedType" || name.empty())
        return name;
    bool plain = !std::isdigit(static_cast<unsigned char>(name[0]));
    for (const char c : name) {
        const bool letter = H().foldsToUpper ? (c >= 'A' && c <= 'Z') : (c >= 'a' && c <= 'z');
        plain = plain && (letter || (c >= '0' && c <= '9') || c == '_');
    }
    if (plain)
        return name;
    std::string out(1, H().quoteOpen);
    for (const char c : name) {
        if (c == H().quoteClose)
            out += c;
        out += c;
    }
    return out + H().quoteClose;
}

#define FN(NAME) void NAME(xmlXPathParserContextPtr ctxt, int nargs)

FN(PrepareObjectName) { auto a = Args(ctxt, nargs); ReturnString(ctxt, Prepare(a[0], a.size() > 1 ? a[1] : "")); }
FN(NormalizeIdentifier) { auto a = Args(ctxt, nargs); ReturnString(ctxt, a[0]); }
FN(GetStatementDelimiter) { Args(ctxt, nargs); ReturnString(ctxt, H().delimiter); }
FN(GetSourceDatabase) { Args(ctxt, nargs); ReturnString(ctxt, H().sourceDB); }
FN(GetDestDatabase) { Args(ctxt, nargs); ReturnString(ctxt, H().destDB); }
FN(GetSourceDatabaseSubType) { Args(ctxt, nargs); valuePush(ctxt, xmlXPathNewFloat(H().subtype)); }
FN(GetTargetDatabaseSubType) { Args(ctxt, nargs); valuePush(ctxt, xmlXPathNewFloat(H().targetSubtype)); }
FN(GetSourceDatabaseMajorVersion) { Args(ctxt, nargs); valuePush(ctxt, xmlXPathNewFloat(H().major)); }
FN(GetSourceDatabaseMinorVersion) { Args(ctxt, nargs); valuePush(ctxt, xmlXPathNewFloat(H().minor)); }
FN(GetSourceDatabaseFull) { Args(ctxt, nargs); ReturnString(ctxt, H().sourceDB); }
FN(GetDatabaseParamValue)
{
    auto a = Args(ctxt, nargs);
    const auto it = H().settings.find(a[0]);
    ReturnString(ctxt, it == H().settings.end() ? "" : it->second);
}
FN(SetDatabaseParamValue) { auto a = Args(ctxt, nargs); H().settings[a[0]] = a[1]; ReturnString(ctxt, ""); }
FN(GetOption)
{
    auto a = Args(ctxt, nargs);
    const int id = std::atoi(a[0].c_str());
    const auto c = H().created.find(id);
    if (c != H().created.end() && c->second.options.count(a[1])) {
        ReturnString(ctxt, c->second.options[a[1]]);
        return;
    }
    ReturnString(ctxt, Lookup(H().objectOptions, a[0], a[1]));
}
FN(GetColumnOption) { auto a = Args(ctxt, nargs); ReturnString(ctxt, Lookup(H().columnOptions, a[0], a[1])); }
FN(SetColumnOption) { auto a = Args(ctxt, nargs); H().columnOptions[a[0]][a[1]] = a[2]; ReturnString(ctxt, ""); }
FN(GetAtribute)
{
    auto a = Args(ctxt, nargs);
    const auto c = H().created.find(std::atoi(a[0].c_str()));
    ReturnString(ctxt, c == H().created.end() ? Lookup(H().objectAttributes, a[0], a[1]) : c->second.attributes[a[1]]);
}
FN(SetOption)
{
    auto a = Args(ctxt, nargs);
    const int id = std::atoi(a[0].c_str());
    if (H().created.count(id))
        H().created[id].options[a[1]] = a[2];
    else
        H().objectOptions[a[0]][a[1]] = a[2];
    ReturnString(ctxt, "");
}
FN(AddAtribute)
{
    auto a = Args(ctxt, nargs);
    const int id = std::atoi(a[0].c_str());
    if (H().created.count(id))
        H().created[id].attributes[a[1]] = a[2];
    else
        H().objectAttributes[std::to_string(id)][a[1]] = a[2];
    ReturnString(ctxt, "");
}
FN(CreateScriptObject)
{
    auto a = Args(ctxt, nargs);
    const int id = 1000 + static_cast<int>(H().created.size());
    H().created[id].kind = a[0];
    valuePush(ctxt, xmlXPathNewFloat(id));
}
FN(AddScriptToTable)
{
    auto a = Args(ctxt, nargs);
    H().created[std::atoi(a[1].c_str())].table = std::atoi(a[0].c_str());
    ReturnString(ctxt, "");
}
FN(AddChildObject)
{
    auto a = Args(ctxt, nargs);
    H().created[std::atoi(a[0].c_str())].children.push_back(std::atoi(a[1].c_str()));
    ReturnString(ctxt, "");
}
FN(GetObjectFromCache)
{
    auto a = Args(ctxt, nargs);
    for (const auto& [id, o] : H().created)
        if (o.kind == a[0] && o.attributes.count("schema") && o.attributes.at("schema") == a[1] &&
            o.attributes.count("object") && o.attributes.at("object") == a[2]) {
            for (const auto& c : H().cached)
                if (c.first == std::to_string(id)) {
                    valuePush(ctxt, xmlXPathNewFloat(id));
                    return;
                }
        }
    valuePush(ctxt, xmlXPathNewFloat(-1));
}
FN(AddObjectsToCache)
{
    auto a = Args(ctxt, nargs);
    H().cached.emplace_back(std::to_string(static_cast<int>(std::atof(a[0].c_str()))), "");
    ReturnString(ctxt, "");
}
FN(ClearRefOjectsInfo) { Args(ctxt, nargs); ReturnString(ctxt, ""); }
FN(WriteStr2Trace) { auto a = Args(ctxt, nargs); H().trace.push_back(a[0]); ReturnString(ctxt, ""); }
FN(MakeUpper)
{
    auto a = Args(ctxt, nargs);
    for (char& c : a[0])
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ReturnString(ctxt, a[0]);
}
FN(Replace)
{
    auto a = Args(ctxt, nargs);
    std::string out;
    std::size_t pos = 0;
    while (!a[1].empty()) {
        const std::size_t hit = a[0].find(a[1], pos);
        if (hit == std::string::npos)
            break;
        out += a[0].substr(pos, hit - pos) + a[2];
        pos = hit + a[1].size();
    }
    ReturnString(ctxt, out + a[0].substr(pos));
}
int Options(const std::string& flags)
{
    return flags.find_first_of("iI") != std::string::npos ? PCRE_CASELESS : 0;
}
FN(RegExpTest)
{
    auto a = Args(ctxt, nargs);
    const char* error = nullptr;
    int offset = 0;
    pcre* re = pcre_compile(a[1].c_str(), Options(a[2]) | PCRE_UTF8, &error, &offset, nullptr);
    int ov[30];
    const bool found = re && pcre_exec(re, nullptr, a[0].data(), static_cast<int>(a[0].size()), 0, 0, ov, 30) >= 0;
    pcre_free(re);
    valuePush(ctxt, xmlXPathNewBoolean(found));
}
FN(RegExp2Nodeset)
{
    auto a = Args(ctxt, nargs);
    const char* error = nullptr;
    int offset = 0;
    pcre* re = pcre_compile(a[1].c_str(), Options(a[2]) | PCRE_UTF8, &error, &offset, nullptr);
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr items = xmlNewDocNode(doc, nullptr, BAD_CAST "Items", nullptr);
    xmlDocSetRootElement(doc, items);
    int ov[30];
    int start = 0;
    while (re && pcre_exec(re, nullptr, a[0].data(), static_cast<int>(a[0].size()), start, 0, ov, 30) >= 0) {
        xmlNodePtr item = xmlNewChild(items, nullptr, BAD_CAST "Item", nullptr);
        xmlNewProp(item, BAD_CAST "res0", BAD_CAST a[0].substr(ov[0], ov[1] - ov[0]).c_str());
        start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
        if (start > static_cast<int>(a[0].size()))
            break;
    }
    pcre_free(re);
    xsltTransformContextPtr tctxt = xsltXPathGetTransformContext(ctxt);
    xsltRegisterLocalRVT(tctxt, doc);
    valuePush(ctxt, xmlXPathNewNodeSet(reinterpret_cast<xmlNodePtr>(doc)));
}
FN(Nodeset)
{
    auto a = Args(ctxt, nargs);
    xmlDocPtr doc = xmlReadMemory(a[0].data(), static_cast<int>(a[0].size()), "n.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        doc = xmlReadMemory("<Error/>", 8, "n.xml", nullptr, 0);
    xsltRegisterLocalRVT(xsltXPathGetTransformContext(ctxt), doc);
    valuePush(ctxt, xmlXPathNewNodeSet(reinterpret_cast<xmlNodePtr>(doc)));
}
FN(AddDepend)
{
    auto a = Args(ctxt, nargs);
    H().depends.push_back({a[0], a[1], a[2]});
    ReturnString(ctxt, "");
}
FN(SetDatatypeInfo)
{
    auto a = Args(ctxt, nargs);
    H().datatypeLinks.emplace_back(a[0], a[1]);
    ReturnString(ctxt, "");
}
FN(GetIdentityMaxColumnValue)
{
    auto a = Args(ctxt, nargs);
    const auto it = H().identityMax.find(a[0] + "|" + a[1]);
    ReturnString(ctxt, it == H().identityMax.end() ? "" : it->second);
}
FN(SaveNode)
{
    auto a = Args(ctxt, nargs - 1);
    xmlXPathFreeObject(valuePop(ctxt));
    H().saved.push_back(a[0]);
    ReturnString(ctxt, "");
}
FN(ExecuteQuery)
{
    auto a = Args(ctxt, nargs);
    H().queries.push_back(a[0]);
    std::string answer = "<Result/>";
    for (const auto& [key, result] : H().queryAnswers)
        if (a[0].find(key) != std::string::npos) {
            answer = result;
            break;
        }
    valuePush(ctxt, xmlXPathNewString(BAD_CAST answer.c_str()));
    Nodeset(ctxt, 1);
}
FN(ParseObject)
{
    Args(ctxt, nargs);
    valuePush(ctxt, xmlXPathNewString(BAD_CAST "<Tree/>"));
    Nodeset(ctxt, 1);
}
// The text of a catalogue query kind: its name and parameters, so that a
// test answers it through queryAnswers.
FN(GetQuery)
{
    auto a = Args(ctxt, nargs);
    std::string text = "QUERY";
    for (const auto& s : a)
        text += " " + s;
    ReturnString(ctxt, text);
}
FN(EmptyText) { Args(ctxt, nargs); ReturnString(ctxt, ""); }

#undef FN

struct Function {
    const char* name;
    xmlXPathFunction fn;
};

const Function kFunctions[] = {
    {"PrepareObjectName", PrepareObjectName}, {"NormalizeIdentifier", NormalizeIdentifier},
    {"GetStatementDelimiter", GetStatementDelimiter}, {"GetSourceDatabase", GetSourceDatabase},
    {"GetDestDatabase", GetDestDatabase}, {"GetSourceDatabaseSubType", GetSourceDatabaseSubType},
    {"GetTargetDatabaseSubType", GetTargetDatabaseSubType},
    {"GetSourceDatabaseMajorVersion", GetSourceDatabaseMajorVersion},
    {"GetSourceDatabaseMinorVersion", GetSourceDatabaseMinorVersion}, {"GetSourceDatabaseFull", GetSourceDatabaseFull},
    {"GetDatabaseParamValue", GetDatabaseParamValue}, {"SetDatabaseParamValue", SetDatabaseParamValue},
    {"GetOption", GetOption}, {"SetOption", SetOption}, {"GetColumnOption", GetColumnOption},
    {"SetColumnOption", SetColumnOption}, {"GetTableOption", GetOption}, {"GetAtribute", GetAtribute},
    {"AddAtribute", AddAtribute}, {"CreateScriptObject", CreateScriptObject}, {"AddScriptToTable", AddScriptToTable},
    {"AddChildObject", AddChildObject}, {"GetObjectFromCache", GetObjectFromCache},
    {"AddObjectsToCache", AddObjectsToCache}, {"ClearRefOjectsInfo", ClearRefOjectsInfo},
    {"WriteStr2Trace", WriteStr2Trace}, {"MakeUpper", MakeUpper}, {"replace", Replace}, {"RegExpTest", RegExpTest},
    {"RegExp2Nodeset", RegExp2Nodeset}, {"nodeset", Nodeset}, {"ExecuteQuery", ExecuteQuery},
    {"GetTableSpace", EmptyText}, {"GetQuery", GetQuery}, {"GetDBMSToDBMSStr", EmptyText},
    {"GetDefDBMSToDBMSStr", EmptyText}, {"GetIdentityMaxColumnValue", GetIdentityMaxColumnValue}, {"GetObjectBody", EmptyText},
    {"SetDatatypeInfo", SetDatatypeInfo}, {"AddDepend", AddDepend}, {"SaveNode", SaveNode},
    {"ParseObject", ParseObject},
    {"GetSchemaFromDotNameSource", NormalizeIdentifier}, {"GetObjectFromDotNameSource", NormalizeIdentifier},
};

std::string g_errors;

void CollectError(void*, const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_errors += buffer;
}

} // namespace

StylesheetHarness::StylesheetHarness()
{
    current = this;
    for (const auto& f : kFunctions)
        xsltRegisterExtModuleFunction(BAD_CAST f.name, kNs, f.fn);
    for (unsigned int id = 1; id <= 19; ++id)
        registry.defineResource(std::make_shared<PluginSheet>(id));
    settings = {{"USE_CONSTRAINT_NAMES", "1"}, {"CONVERT_DEFAULTS", "1"}, {"CONVERT_INDEXES", "1"},
                {"USE_SOURCE_TABLESPACE_NAMES", "0"}, {"USE_PCT_FREE", "0"},
                {"ConstraintsForIdentityInCreateTable", "0"}, {"REMOVE_NOTNULL_EXCEPT_PK", "0"},
                {"REMOVE_SPECIAL_COLUMNS", "0"}, {"EXCLUDED_COLUMNS", ""}};
}

StylesheetHarness::~StylesheetHarness()
{
    for (const auto& f : kFunctions)
        xsltUnregisterExtModuleFunction(BAD_CAST f.name, kNs);
    current = nullptr;
}

std::string StylesheetHarness::CompileError(unsigned int id)
{
    g_errors.clear();
    xsltSetGenericErrorFunc(nullptr, CollectError);
    xmlSetGenericErrorFunc(nullptr, CollectError);
    std::string text;
    try {
        text = registry.getResource(id);
    } catch (const std::exception& e) {
        return e.what();
    }
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "sheet.xslt", nullptr, XML_PARSE_NONET);
    if (!doc)
        return "not well-formed: " + g_errors;
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(doc);
    if (!sheet || sheet->errors) {
        if (sheet)
            xsltFreeStylesheet(sheet);
        else
            xmlFreeDoc(doc);
        return "does not compile: " + g_errors;
    }
    xsltFreeStylesheet(sheet);
    return "";
}

std::string StylesheetHarness::Run(unsigned int id, const std::string& document,
                                   const std::map<std::string, std::string>& params)
{
    g_errors.clear();
    xsltSetGenericErrorFunc(nullptr, CollectError);
    xmlSetGenericErrorFunc(nullptr, CollectError);
    const std::string text = registry.getResource(id);
    xmlDocPtr sheetDoc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "sheet.xslt", nullptr, XML_PARSE_NONET);
    xsltStylesheetPtr sheet = sheetDoc ? xsltParseStylesheetDoc(sheetDoc) : nullptr;
    if (!sheet)
        throw std::runtime_error("stylesheet " + std::to_string(id) + " does not compile: " + g_errors);
    xmlDocPtr input = xmlReadMemory(document.data(), static_cast<int>(document.size()), "in.xml", nullptr, XML_PARSE_NONET);
    if (!input) {
        xsltFreeStylesheet(sheet);
        throw std::runtime_error("input does not parse: " + g_errors);
    }
    std::vector<std::string> quoted;
    quoted.reserve(params.size());
    std::vector<const char*> argv;
    for (const auto& [name, value] : params) {
        // Values are XPath string literals; the tests' values hold no apostrophe.
        quoted.push_back("'" + value + "'");
        argv.push_back(name.c_str());
        argv.push_back(quoted.back().c_str());
    }
    argv.push_back(nullptr);
    xsltTransformContextPtr ctxt = xsltNewTransformContext(sheet, input);
    xmlDocPtr result = xsltApplyStylesheetUser(sheet, input, argv.data(), nullptr, nullptr, ctxt);
    const bool failed = !result || ctxt->state != XSLT_STATE_OK;
    xsltFreeTransformContext(ctxt);
    std::string out;
    if (result) {
        xmlChar* bytes = nullptr;
        int length = 0;
        xsltSaveResultToString(&bytes, &length, result, sheet);
        if (bytes)
            out.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        xmlFree(bytes);
        xmlFreeDoc(result);
    }
    xmlFreeDoc(input);
    xsltFreeStylesheet(sheet);
    if (failed)
        throw std::runtime_error("stylesheet " + std::to_string(id) + " failed: " + g_errors);
    return out;
}

} // namespace morvane::testing
