// Parsing of text the rules hold (a query in a string, a fragment of a
// comment, a body built by earlier stages) with the grammar of any DBMS or
// language of the catalogue, into a tree the same transform works on; a
// plain object added to the source model; the source preprocessor over a
// text.
//
// Short texts are parsed once per parser and text: the cache keeps a copy
// of each result for the life of the context.
#include "extensions/Extensions.h"

#include <libxml/tree.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "engine/FileGuard.h"
#include "extensions/operations/text/ConversionSides.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "Preprocessor.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace {

using Text = Vqe::U8CString;

enum class Form { Named, Ext, Ext2 };

// The parser's name and the text kept apart: "ab" + "c" and "a" + "bc"
// are two entries. No catalogue name holds the separator.
Text CacheKey(const Text& parser, const Text& text)
{
    return Text((parser.str() + '\x01' + text.str()).c_str());
}

Vqe::XmlNode Parse(Extensions& ext, Form form, const Text& objectName, const Text& textIn, const Text& parserName)
{
    TransformContext& context = ext.Context();
    std::string text = textIn.str();
    Vqe::XmlNode result;
    std::string status = form == Form::Named ? "" : "Ok";
    const size_t characters = Utf8Characters(text);
    const bool fileMode = form != Form::Named && !context.m_bOptimizationByPerformance && characters > 100;
    static const char* kHeads[] = {"\nTranslator> ParseNamedObject: [%s] using [%s] parser...\nQuery: '%s' ",
                                   "\nTranslator> ParseNamedObjectExt [%s] using [%s] parser...\nQuery: '%s' ",
                                   "\nTranslator> ParseNamedObjectExt2 [%s] using [%s] parser...\nQuery: '%s' "};
    static const char* kBuilt[] = {"\nTranslator> ParseNamedObject, %d symbols nodeset",
                                   "\nTranslator> ParseNamedObjectExt: %d symbols nodeset",
                                   "\nTranslator> ParseNamedObjectExt2: %d symbols nodeset"};
    const int f = static_cast<int>(form);
    CLogWrapper::WriteTraceF(kHeads[f], objectName.c_str(), parserName.c_str(), text.c_str());
    const auto start = std::chrono::steady_clock::now();
    int lines = 0;
    int foundInMap = 0, writtenToFile = 0, nodeCreated = 0;
    std::string failure;
    if (text.empty()) {
        failure = "<Error>Empty query</Error>";
        result = context.GetErrorNode();
    } else {
        try {
            lines = 1;
            for (char c : text)
                lines += c == '\n';
            const bool cached = characters < 100;
            const Text key = cached ? CacheKey(parserName, textIn) : Text();
            auto& cache = context.m_parsedObjects;
            auto hit = cached ? cache.find(key) : cache.end();
            if (hit != cache.end()) {
                result = Vqe::XmlNode(hit->second);
                foundInMap = 1;
            } else {
                if (form == Form::Ext && text::SourceSide(context).type == VQDB_DB_4GL_PROGRESS) {
                    const size_t end = text.find_last_not_of(" \t\r\n\v\f");
                    text = (end == std::string::npos ? std::string() : text.substr(0, end + 1)) + "\n";
                }
                std::shared_ptr<IVQDBSQLParser> parser;
                Text tree, message;
                if (!ext.GetParser(parserName, parser) || !parser) {
                    failure = "<Error>Can not create parser</Error>";
                    result = context.GetErrorNode();
                } else if (RawParseQuery(Text(text.c_str()), parser, tree, message) < 0) {
                    failure = "<Error>Can not parse sql</Error>";
                    result = context.GetErrorNode();
                } else {
                    bool built = false;
                    if (fileMode) {
                        const Text folder = ext.CreateDirInResultFolder();
                        const Text path = folder.IsEmpty() ? Text() : Text((folder.str() + "/ParseRes.xml").c_str());
                        if (!path.IsEmpty() && ext.WriteToFile(path, tree)) {
                            writtenToFile = 1;
                            built = true;
                            if (form == Form::Ext) {
                                result = context.ParseXMLFile(path);
                                if (result.isNull())
                                    result = context.GetErrorNode();
                                RemoveGuardedFile(path.str(), context);
                            } else {
                                result = context.GetInfoUseExternalXmlNode();
                                context.m_globalVariables[Text("ParsedXmlPath_MORVA_VAR_DEL_ParsedXmlPath")] = path;
                                context.m_globalVariablesSize += Utf8Characters(path.str());
                            }
                        }
                    }
                    if (!built) {
                        result = context.ParseXML(tree);
                        if (result.isNull())
                            result = context.GetErrorNode();
                        CLogWrapper::WriteTraceF(kBuilt[f], static_cast<int>(Utf8Characters(tree.str())));
                        nodeCreated = 1;
                    }
                }
                if (cached && !result.isNull()) {
                    auto old = cache.find(key);
                    xmlNodePtr copy = CopyOwnedNode(result.getNode());
                    if (old != cache.end()) {
                        // The rules may still hold the node handed out for
                        // it: freed when the stage ends.
                        context.RetireCachedNode(old->second);
                        old->second = copy;
                    } else {
                        cache.emplace(key, copy);
                    }
                }
            }
        } catch (const std::exception&) {
            CLogWrapper::WriteTraceF(form == Form::Named ? "\nERROR: ParseObject FAILED" : "\nERROR: ParseObjectExt FAILED");
            status = "Failed";
        }
    }
    if (!failure.empty())
        status = "Failed " + failure;
    const long long seconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count() /
        1000000000LL;
    const int entries = static_cast<int>(context.m_parsedObjects.size());
    if (form == Form::Named) {
        CLogWrapper::WriteTraceF(" %s (%d bytes, %d lines, %d sec", status.c_str(), static_cast<int>(characters), lines,
                                 static_cast<int>(seconds));
        CLogWrapper::WriteTraceF(", Found in map: %d, Was not written to file, Node created: %d, %d elements)",
                                 foundInMap, nodeCreated, entries);
    } else {
        CLogWrapper::WriteTraceF(" %s (%d bytes, %d lines, %lld sec", status.c_str(), static_cast<int>(characters),
                                 lines, seconds);
        CLogWrapper::WriteTraceF(", Found in map: %d, Was written to file: %d, Node created: %d, %d elements)",
                                 foundInMap, writtenToFile, nodeCreated, entries);
    }
    return result;
}

} // namespace

Vqe::XmlNode Extensions::ParseObject(const Vqe::U8CString& text, const Vqe::U8CString& parser)
{
    CLogWrapper::WriteTraceF("\nTranslator> ParseObject");
    return ParseNamedObjectExt(Text(), text, parser);
}

Vqe::XmlNode Extensions::ParseObjectToFile(const Vqe::U8CString& text, const Vqe::U8CString& parser)
{
    CLogWrapper::WriteTraceF("\nTranslator> ParseObjectToFile");
    return ParseNamedObjectExt2(Text(), text, parser);
}

Vqe::XmlNode Extensions::ParseNamedObject(const Vqe::U8CString& name, const Vqe::U8CString& text,
                                          const Vqe::U8CString& parser)
{
    return Parse(*this, Form::Named, name, text, parser);
}

Vqe::XmlNode Extensions::ParseNamedObjectExt(const Vqe::U8CString& name, const Vqe::U8CString& text,
                                             const Vqe::U8CString& parser)
{
    return Parse(*this, Form::Ext, name, text, parser);
}

Vqe::XmlNode Extensions::ParseNamedObjectExt2(const Vqe::U8CString& name, const Vqe::U8CString& text,
                                              const Vqe::U8CString& parser)
{
    return Parse(*this, Form::Ext2, name, text, parser);
}

double Extensions::CreateScriptObject(const Vqe::U8CString& kind)
{
    const auto& source = m_context.GetDatabaseInfos().source;
    std::shared_ptr<IVQDBObjectInfo> object;
    if (!source || source->create_new_object(object, 29) < 0 || !object) {
        CLogWrapper::WriteTraceF("\nTranslator> CreateScriptObject: no object of kind [%s] could be made", kind.c_str());
        return -1;
    }
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(object, "XMLName", kind);
    int id = -1;
    CVQDBOptionWrapper::GetParam<int>(object, "ObjectID", id);
    return id;
}

Vqe::U8CString Extensions::PreprocessFile(const Vqe::U8CString& textIn, const Vqe::U8CString& definitions)
{
    std::string marker;
    std::string text = textIn.str();
    if (!definitions.IsEmpty()) {
        marker = definitions.str() + "\n/*VELMORA_TAG*/\n";
        text = marker + text;
    }
    const auto& source = m_context.GetDatabaseInfos().source;
    std::shared_ptr<IVQDBObjectInfo> object;
    const long id = std::strtol(m_context.m_strTrId.c_str(), nullptr, 10);
    if (!source || source->get_ObjectId(static_cast<int>(id), object) < 0 || !object) {
        CLogWrapper::WriteTraceF("\nTranslator>PreprocessFile error: can't get current object.");
        return Text();
    }
    Text filePath;
    CVQDBOptionWrapper::GetParam(object, "FilePath", filePath);
    Preprocessor preprocessor;
    preprocessor.Init(source);
    std::string output, message;
    std::string result;
    if (preprocessor.Run(text, filePath.str(), output, message)) {
        result = output;
        if (!marker.empty()) {
            // The marker's last line feed stays in front of the text.
            const size_t drop = Utf8Characters(marker) - 1;
            size_t at = 0;
            for (size_t n = 0; n < drop && at < result.size(); ++n) {
                ++at;
                while (at < result.size() && (static_cast<unsigned char>(result[at]) & 0xC0) == 0x80)
                    ++at;
            }
            result.erase(0, at);
        }
    }
    if (!message.empty())
        CLogWrapper::WriteTraceF("\nTranslator>PreprocessFile error: %s.", message.c_str());
    return Text(result.c_str());
}

} // namespace xsltwrap
