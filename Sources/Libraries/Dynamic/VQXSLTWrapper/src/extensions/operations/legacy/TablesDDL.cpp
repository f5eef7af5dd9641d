// Table definitions from DDL scripts: for a conversion without a live
// source, the permanent and temporary tables scripts are cleaned of what
// does not describe tables, parsed with the source grammar, made into Table
// elements by the built-in stylesheet and cached for the column look-ups.
#include "extensions/Extensions.h"

#include <boost/regex.hpp>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "context/TransformContext.h"
#include "extensions/operations/text/ConversionSides.h"
#include "files/File.h"
#include "names/fileslog/NamesKeeper.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "resources/VQXSLTWrapperRc/ResourceManager.h"
#include "xml/AttributeValue.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "xml/XslTransform.h"

namespace xsltwrap {

namespace {

std::string OptimizeTablesDDLScript(const std::string& script)
{
    try {
        static const boost::regex statements("^((--)|(SET\\b)|(COMMENT\\b)|(COMMIT\\b)|(CONNECT\\b)|(TERMINATE\\b))[^\\n]+",
                                             boost::regex::perl);
        static const boost::regex viewsAndSchemas("\\bCREATE\\s+(?:VIEW|SCHEMA)\\s+[^;]+;", boost::regex::perl);
        static const boost::regex tableOptions("\\)\\s*([^;\\(\\)]+);", boost::regex::perl);
        static const boost::regex blankLines("^(\\s*[\\r]?\\n){2,}", boost::regex::perl);
        std::string text = boost::regex_replace(script, statements, "");
        text = boost::regex_replace(text, viewsAndSchemas, "");
        text = boost::regex_replace(text, tableOptions, ");");
        return boost::regex_replace(text, blankLines, "\n");
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nTranslator> OptimizeTablesDDLScript: Failed. Unknown error.");
        return script;
    }
}

struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// One script: read, cleaned, parsed, its tables cached under the fixed
// schema. Every failure ends this script only.
void ProcessScript(Extensions& ext, TransformContext& context, const Vqe::U8CString& grammar, const char* kind, int& count)
{
    count = 0;
    std::string path = text::SourceOption(context, kind).str();
    const bool temporary = std::strcmp(kind, "TEMP_TABLES_DDL") == 0;
    if (!path.empty() && !Vqe::File::Exists(Vqe::U8CString(path))) {
        const size_t slash = path.find_last_of('/');
        const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        if (last.find('.') == std::string::npos)
            path += temporary ? "/TempTables_ddl.sql" : "/Tables_ddl.sql";
    }
    if (path.empty() || !Vqe::File::Exists(Vqe::U8CString(path))) {
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: DDL file not found.");
        return;
    }
    std::string script;
    {
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "r"), &std::fclose);
        if (!file) {
            CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: could not open DDL file.");
            return;
        }
        std::unique_ptr<char[]> buffer(new char[65536]);
        size_t n;
        while ((n = std::fread(buffer.get(), 1, 65535, file.get())) > 0) {
            buffer[n] = '\0';
            script.append(buffer.get(), std::strlen(buffer.get()));
        }
    }
    if (script.empty()) {
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: DDL file is empty.");
        return;
    }
    if (context.m_pNamesKeeper)
        context.m_pNamesKeeper->SaveSource(Vqe::U8CString(path));
    const std::string original = script;
    std::string cleaned = OptimizeTablesDDLScript(script);
    bool haveCleaned = true;
    if (cleaned.empty()) {
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: Script optimization is failed.");
        cleaned = original;
        haveCleaned = false;
    }
    CLogWrapper::WriteTraceF("\nTranslator> Parsing DDL using [%s] parser...", grammar.c_str());
    std::shared_ptr<IVQDBSQLParser> parser;
    if (!ext.GetParser(grammar, parser) || !parser) {
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: Failed. Could not create a parser.");
        return;
    }
    Vqe::U8CString tree, message;
    if (RawParseQuery(Vqe::U8CString(cleaned), parser, tree, message) < 0) {
        CLogWrapper::WriteTraceF("\nTranslator>Failed.");
        if (!haveCleaned)
            return;
        CLogWrapper::WriteTraceF(" Trying to parse not optimized DDL.");
        tree.Empty();
        if (RawParseQuery(Vqe::U8CString(original), parser, tree, message) < 0) {
            CLogWrapper::WriteTraceF("\nTranslator>Failed.");
            return;
        }
    }
    context.m_tablesScriptProcessed = true;
    const std::string stylesheet = VQXSLTWrapperRc::ResourceManager::getInstance().getResource(1);
    Vqe::XslTransform transform(stylesheet);
    if (temporary)
        transform.addParam(Vqe::u8string("temptable"), Vqe::u8string("'1'"));
    Doc result(transform.apply(Vqe::u8string(tree.str())));
    if (!result)
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: could not transform parsed DDL.");
    xmlChar* dumped = nullptr;
    int size = 0;
    if (result)
        xmlDocDumpMemoryEnc(result.get(), &dumped, &size, "UTF-8");
    Doc dom(dumped ? xmlReadMemory(reinterpret_cast<const char*>(dumped), size, nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_HUGE)
                   : nullptr);
    xmlFree(dumped);
    if (!dom) {
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: Unabled to create DOMDocument.");
        return;
    }
    xmlXPathContextPtr xpath = xmlXPathNewContext(dom.get());
    if (xpath)
        xpath->node = reinterpret_cast<xmlNodePtr>(dom.get());
    xmlXPathObjectPtr tables = xpath ? xmlXPathEval(BAD_CAST ".//Table", xpath) : nullptr;
    if (tables && tables->nodesetval) {
        for (int i = 0; i < tables->nodesetval->nodeNr; ++i) {
            xmlNodePtr table = tables->nodesetval->nodeTab[i];
            const std::string tableName = Vqe::XmlAttributeText(table, "name");
            if (tableName.empty())
                continue;
            xmlBufferPtr buffer = xmlBufferCreate();
            xmlNodeDump(buffer, dom.get(), table, 0, 0);
            context.m_strCacheXml = Vqe::U8CString(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
            xmlBufferFree(buffer);
            ext.AddXmlToCache(0, Vqe::U8CString(), Vqe::U8CString("MORVANE_SCHEMA"), Vqe::U8CString(tableName),
                              Vqe::XmlNode(table));
            ++count;
        }
    }
    xmlXPathFreeObject(tables);
    xmlXPathFreeContext(xpath);
}

} // namespace

Vqe::U8CString Extensions::ProcessTablesDDL()
{
    if (m_context.m_tablesScriptProcessed)
        return Vqe::U8CString();
    Vqe::U8CString grammar = text::SourceOption(m_context, "SOURCE_DB");
    if (text::SourceOption(m_context, "USE_DB").CompareNoCase("TARGET") == 0)
        grammar = text::SourceOption(m_context, "TARGET_DB");
    if (grammar.IsEmpty()) {
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: could not identify parser type.");
        return Vqe::U8CString();
    }
    CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL started...");
    int count = 0;
    try {
        ProcessScript(*this, m_context, grammar, "TablesDDL", count);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: Failed. Unknown error.");
    }
    CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: Tables_ddl.sql - %d object(s) added.", count);
    try {
        ProcessScript(*this, m_context, grammar, "TEMP_TABLES_DDL", count);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: Failed. Unknown error.");
    }
    CLogWrapper::WriteTraceF("\nTranslator> ProcessTablesDDL: TempTables_ddl.sql -  %d object(s) added.", count);
    return Vqe::U8CString();
}

} // namespace xsltwrap
