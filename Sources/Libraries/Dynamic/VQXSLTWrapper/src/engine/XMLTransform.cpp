#include "engine/XMLTransform.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "context/TransformContext.h"
#include "engine/FileGuard.h"
#include "engine/MatchPatterns.h"
#include "defaults/DefaultValues.h"
#include "extensions/Extensions.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace {

// Documents of the engine are huge parse trees and rule sets; nothing they
// refer to is fetched from the network.
constexpr int kParseOptions = XML_PARSE_HUGE | XML_PARSE_NONET;

// Documents read while the transform runs (document()) follow the same
// rules: no network, no external entities or DTDs.
constexpr int kRunParseOptions = XML_PARSE_HUGE | XML_PARSE_NONET | XML_PARSE_NOCDATA;

bool IsEscapedControl(unsigned char c) {
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || c == 0x0C || c == 0x0E || c == 0x0F || (c >= 0x11 && c <= 0x1F);
}

xsltStylesheetPtr CompileStylesheet(const std::string& text) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", kParseOptions);
    if (!doc)
        return nullptr;
    JoinMatchPredicates(doc);
    xsltStylesheetPtr style = xsltParseStylesheetDoc(doc);
    if (!style)
        xmlFreeDoc(doc);
    return style;
}

// The compiled stylesheets, by text, while a transform holds them: each
// translator of a script's batches running side by side runs the same
// stages, and libxslt runs one compiled stylesheet in several transform
// contexts at once (a run only reads it; what it makes goes into its own
// context, its dictionary a child of the stylesheet's).
std::shared_ptr<xsltStylesheet> SharedStylesheet(const std::string& text) {
    struct Cache {
        std::mutex lock;
        std::unordered_map<std::string, std::weak_ptr<xsltStylesheet>> styles;
    };
    // Never destroyed, as the parameter trees' below.
    static Cache* const cache = new Cache;
    std::lock_guard<std::mutex> hold(cache->lock);
    auto found = cache->styles.find(text);
    if (found != cache->styles.end())
        if (std::shared_ptr<xsltStylesheet> style = found->second.lock())
            return style;
    xsltStylesheetPtr compiled = CompileStylesheet(text);
    if (!compiled)
        return nullptr;
    std::shared_ptr<xsltStylesheet> style(compiled, [](xsltStylesheetPtr freed) { xsltFreeStylesheet(freed); });
    for (auto at = cache->styles.begin(); at != cache->styles.end();)
        at = at->second.expired() ? cache->styles.erase(at) : std::next(at);
    cache->styles[text] = style;
    return style;
}

xmlDocPtr ParseXmlParam(const std::string& xml) {
    return xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", kParseOptions);
}

// The trees read from parameter texts, by text, while a transform holds
// them: the options document is some tens of kilobytes and its tree near a
// megabyte, and a run gives it to each of its helper transforms and to each
// rule stage. Transforms of threads of their own may ask at once.
std::shared_ptr<xmlDoc> SharedXmlParam(const std::string& xml) {
    struct Cache {
        std::mutex lock;
        std::unordered_map<std::string, std::weak_ptr<xmlDoc>> trees;
    };
    // Never destroyed: a transform may free its trees after the static
    // objects of the library are gone.
    static Cache* const cache = new Cache;
    std::lock_guard<std::mutex> hold(cache->lock);
    auto found = cache->trees.find(xml);
    if (found != cache->trees.end())
        if (std::shared_ptr<xmlDoc> tree = found->second.lock())
            return tree;
    xmlDocPtr doc = ParseXmlParam(xml);
    if (!doc)
        return nullptr;
    std::shared_ptr<xmlDoc> tree(doc, [](xmlDocPtr freed) { xmlFreeDoc(freed); });
    // The texts no transform holds a tree of any longer go.
    for (auto at = cache->trees.begin(); at != cache->trees.end();)
        at = at->second.expired() ? cache->trees.erase(at) : std::next(at);
    cache->trees[xml] = tree;
    return tree;
}

bool StoreXmlParam(XmlParams& params, const std::string& name, const std::string& xml) {
    if (xml.size() >= (size_t(1) << 31))
        return false;
    std::shared_ptr<xmlDoc> tree = SharedXmlParam(xml);
    if (!tree)
        return false;
    params[name] = std::move(tree);
    return true;
}

void FreeXmlParams(XmlParams& params) {
    params.clear();
}

// libxml2 reads a node's string value (each attribute test, each text a
// rule compares) into a fresh buffer of its default size, 4 KB, which it
// frees at once: over a script's tree that is one large allocation per
// test, and each makes glibc's allocator sweep its small free chunks. The
// values the rules read are short; a buffer still grows by doubling.
// libxml2 keeps the size per thread, and it is restored after the run.
class SmallStringBuffers {
public:
    SmallStringBuffers() : m_saved(xmlDefaultBufferSize) { xmlDefaultBufferSize = 256; }
    ~SmallStringBuffers() { xmlDefaultBufferSize = m_saved; }
    SmallStringBuffers(const SmallStringBuffers&) = delete;
    SmallStringBuffers& operator=(const SmallStringBuffers&) = delete;

private:
    int m_saved;
};

// One run of a stylesheet over a source: the libxslt context with the
// engine's limits, the parameters in map order, the application.
xmlDocPtr Run(xsltStylesheetPtr style, xmlDocPtr source, const StringParams& params, const XmlParams& xmlParams) {
    xsltTransformContextPtr ctxt = xsltNewTransformContext(style, source);
    if (!ctxt)
        return nullptr;
    ctxt->globalVars = xmlHashCreate(20);
    ctxt->maxTemplateDepth = 40000;
    ctxt->maxTemplateVars = 40000;
    ctxt->parserOptions = kRunParseOptions;
    for (const auto& [name, param] : params) {
        const xmlChar* n = reinterpret_cast<const xmlChar*>(name.c_str());
        const xmlChar* v = reinterpret_cast<const xmlChar*>(param.value.c_str());
        if (param.literal)
            xsltQuoteOneUserParam(ctxt, n, v);
        else
            xsltEvalOneUserParam(ctxt, n, v);
    }
    for (const auto& [name, doc] : xmlParams)
        if (doc)
            xsltProcessUserParamXMLTree(ctxt, reinterpret_cast<const xmlChar*>(name.c_str()), doc.get());
    xmlDocPtr result = nullptr;
    {
        OutputGuardScope guard;
        SmallStringBuffers buffers;
        result = xsltApplyStylesheetUser(style, source, nullptr, nullptr, nullptr, ctxt);
    }
    xsltFreeTransformContext(ctxt);
    return result;
}

// The first context transform of each kind reads the run-wide default
// options for its database's version, once in the process.
// Transforms of threads of their own may be the first at once.
std::mutex g_defaultsLock;

void ReadDefaultsOnce(std::atomic<bool>& isDefaultRead, TransformContext& context, bool useSource) {
    if (isDefaultRead.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> hold(g_defaultsLock);
    if (isDefaultRead.load(std::memory_order_relaxed))
        return;
    const DatabaseInfos& infos = context.GetDatabaseInfos();
    IVQDBDatabaseInfo2* info = useSource ? infos.source.get() : infos.target.get();
    if (!info)
        return; // read later, once a transform runs with a database info
    DB_VERSION_INFO version{};
    if (const DB_VERSION_INFO* held = info->get_DbmsVersion())
        version = *held;
    else
        info->get_DbmsVersion(&version);
    ReadDefaultOptions(version);
    isDefaultRead.store(true, std::memory_order_release);
}

// Pushes the run's extension object and pops it on every way out.
class ExtensionScope {
public:
    explicit ExtensionScope(TransformContext& context) {
        ExtensionFuncs().push_back(std::make_shared<Extensions>(context));
        m_height = ExtensionFuncs().size();
    }
    ~ExtensionScope() {
        ExtensionStack& stack = ExtensionFuncs();
        if (stack.size() == m_height)
            stack.pop_back();
    }

private:
    size_t m_height = 0;
};

std::atomic<bool> g_isDefaultReadText{false};
std::atomic<bool> g_isDefaultReadDoc{false};

} // namespace

// ---- free routines ----

std::string EscapeInvalidChars(const std::string& text) {
    std::string copy = text;
    for (char& c : copy) {
        if (c == '\0')
            break;
        if (IsEscapedControl(static_cast<unsigned char>(c)))
            c = '^';
    }
    return copy;
}

std::string UTF8ToIsolat1(const char* text) { return text ? std::string(text) : std::string(); }

std::string UTF8FromIsolat1(const std::string& text) { return text; }

bool IsValidUTF8(const std::string& text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        int extra;
        uint32_t cp;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

std::string DeclaredEncoding(const std::string& text) {
    size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    if (text.compare(start, 5, "<?xml") != 0)
        return std::string();
    size_t close = text.find("?>", start);
    if (close == std::string::npos)
        return std::string();
    std::string decl = text.substr(start, close - start);
    size_t at = decl.find("encoding");
    if (at == std::string::npos)
        return std::string();
    at = decl.find_first_of("\"'", at);
    if (at == std::string::npos)
        return std::string();
    size_t stop = decl.find(decl[at], at + 1);
    if (stop == std::string::npos)
        return std::string();
    return decl.substr(at + 1, stop - at - 1);
}

// Reported through the generic handler: a clash of names is a message, not
// a failure of the run.
int xsltProcessUserParamXMLTree(xsltTransformContextPtr ctxt, const xmlChar* name, xmlDocPtr doc) {
    if (!ctxt || !name || !doc)
        return -1;
    const xmlChar* prefix = nullptr;
    const xmlChar* local = xsltSplitQName(ctxt->dict, name, &prefix);
    const xmlChar* href = nullptr;
    if (prefix) {
        xmlNsPtr ns = xmlSearchNs(ctxt->style->doc, xmlDocGetRootElement(ctxt->style->doc), prefix);
        if (ns)
            href = ns->href;
        else
            xsltGenericError(xsltGenericErrorContext, "user param : no namespace bound to prefix %s\n", prefix);
    }
    if (!local)
        return 0;
    if (xmlHashLookup2(ctxt->globalVars, local, href))
        xsltGenericError(xsltGenericErrorContext, "Global parameter %s already defined\n", local);
    auto* elem = static_cast<xsltStackElemPtr>(xmlMalloc(sizeof(xsltStackElem)));
    if (!elem) {
        xsltGenericError(xsltGenericErrorContext, "xsltNewStackElem : malloc failed\n");
        return -1;
    }
    std::memset(elem, 0, sizeof(xsltStackElem));
    elem->name = local;
    elem->nameURI = href ? xmlDictLookup(ctxt->dict, href, -1) : nullptr;
    elem->computed = 1;
    elem->value = xmlXPathNewNodeSet(reinterpret_cast<xmlNodePtr>(doc));
    if (xmlHashAddEntry2(ctxt->globalVars, local, elem->nameURI, elem) != 0) {
        // Frees the node set, never the document.
        xsltFreeStackElemList(elem);
        xsltGenericError(xsltGenericErrorContext, "Global parameter %s already defined\n", local);
    }
    return 0;
}

// ---- the parts both transforms share ----

void TransformParts::FreeStylesheetAndParams() {
    m_stylesheet.reset();
    m_pStylesheet = nullptr;
    ResetParam(true);
}

bool TransformParts::SetStylesheet(const std::string& stylesheet) {
    m_stylesheet = SharedStylesheet(stylesheet);
    m_pStylesheet = m_stylesheet.get();
    return m_pStylesheet != nullptr;
}

bool TransformParts::SetParam(const std::string& name, const std::string& xpath) {
    m_params[name] = StringParam{xpath, false};
    return true;
}

bool TransformParts::SetParamString(const std::string& name, const std::string& text) {
    m_params[name] = StringParam{text, true};
    return true;
}

bool TransformParts::SetParamXML(const std::string& name, const std::string& xml) {
    // A run gives every stage, and every batch of a long script, the same
    // options document, some tens of kilobytes: it is read once in the
    // process (SharedXmlParam). The stylesheets only read their parameters.
    auto text = m_xmlParamTexts.find(name);
    if (text != m_xmlParamTexts.end() && text->second == xml && m_xmlParams.count(name))
        return true;
    // A text that does not read keeps the tree (and the text) before it.
    if (!StoreXmlParam(m_xmlParams, name, xml))
        return false;
    m_xmlParamTexts[name] = xml;
    return true;
}

void TransformParts::ResetParam(bool alsoXml) {
    m_params.clear();
    if (alsoXml) {
        FreeXmlParams(m_xmlParams);
        m_xmlParamTexts.clear();
    }
}

xmlDocPtr TransformParts::RunParts() {
    if (!m_pStylesheet || !m_pSource)
        return nullptr;
    return Run(m_pStylesheet, m_pSource, m_params, m_xmlParams);
}

// ---- LIBXMLTransform ----

LIBXMLTransform::~LIBXMLTransform() {
    FreeStylesheetAndParams();
    ResetDocuments();
}

namespace {

// The text read into its tree piece by piece, as from a file: a text given
// whole (xmlReadMemory) is first copied whole into the parser's buffer,
// which a script's body, read here, would stand in once more beside its
// string and its tree.
xmlDocPtr ReadInPieces(const std::string& text, const char* encoding) {
    struct Cursor {
        const std::string& text;
        std::size_t at = 0;
    } cursor{text};
    const auto read = [](void* context, char* buffer, int length) -> int {
        auto& c = *static_cast<Cursor*>(context);
        const std::size_t n = std::min(static_cast<std::size_t>(length), c.text.size() - c.at);
        std::memcpy(buffer, c.text.data() + c.at, n);
        c.at += n;
        return static_cast<int>(n);
    };
    return xmlReadIO(read, nullptr, &cursor, nullptr, encoding, kParseOptions);
}

} // namespace

bool LIBXMLTransform::SetSource(const std::string& source, const std::string&) {
    if (m_pSource)
        xmlFreeDoc(m_pSource);
    m_pSource = nullptr;
    // The text is read as it stands unless a byte must be changed first
    // (a control byte XML refuses, a NUL that ends it): a long script's
    // body would stand once more while its tree is read.
    size_t nul = source.find('\0');
    bool changed = nul != std::string::npos;
    for (size_t at = 0; !changed && at < source.size(); ++at)
        changed = IsEscapedControl(static_cast<unsigned char>(source[at]));
    std::string escaped;
    if (changed) {
        escaped = EscapeInvalidChars(source);
        nul = escaped.find('\0');
        if (nul != std::string::npos)
            escaped.resize(nul);
    }
    const std::string& copy = changed ? escaped : source;
    if (copy.size() >= (size_t(1) << 31))
        return false;
    const char* encoding = "UTF-8";
    std::string declared;
    if (!IsValidUTF8(copy)) {
        // A text in another encoding is read in the encoding it declares;
        // one that declares none (or UTF-8) is refused, not half-read.
        declared = DeclaredEncoding(copy);
        std::string upper;
        for (char c : declared)
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (declared.empty() || upper == "UTF-8" || upper == "UTF8") {
            CLogWrapper::WriteLog("\nXSLT ERROR: the source text is not valid UTF-8 and declares no other encoding; "
                                  "it is not transformed\n");
            return false;
        }
        encoding = declared.c_str();
    }
    m_pSource = ReadInPieces(copy, encoding);
    if (!m_pSource && !declared.empty())
        CLogWrapper::WriteLogF("\nXSLT ERROR: the source text could not be read in its declared encoding \"%s\"\n",
                               declared.c_str());
    return m_pSource != nullptr;
}

void LIBXMLTransform::ResetDocuments() {
    if (m_pSource)
        xmlFreeDoc(m_pSource);
    if (m_pResult)
        xmlFreeDoc(m_pResult);
    m_pSource = nullptr;
    m_pResult = nullptr;
}

bool LIBXMLTransform::RunTransform() {
    if (!m_pStylesheet || !m_pSource)
        return false;
    if (m_pResult)
        xmlFreeDoc(m_pResult);
    m_pResult = RunParts();
    return m_pResult != nullptr;
}

bool LIBXMLTransform::Transform(TransformContext& context, bool useSourceDatabase) {
    ExtensionScope scope(context);
    ReadDefaultsOnce(g_isDefaultReadText, context, useSourceDatabase);
    try {
        return RunTransform();
    } catch (const std::exception& e) {
        CLogWrapper::WriteLogF("\nXSLT ERROR: the transform stopped: %s\n", e.what());
        return false;
    }
}

bool LIBXMLTransform::Transform(const DB_VERSION_INFO* version) {
    std::shared_ptr<TransformContext> context = localTransformContext();
    if (!context)
        return false;
    bool useSource = false;
    if (version) {
        const DB_VERSION_INFO* source = context->GetSourceVersion();
        useSource = source && std::memcmp(source, version, sizeof(DB_VERSION_INFO)) == 0;
    }
    return Transform(*context, useSource);
}

std::string LIBXMLTransform::GetResult(bool textOnly, bool keepUtf8) {
    if (!m_pResult)
        return std::string();
    std::string text;
    if (textOnly) {
        // A stylesheet with text output leaves its text as top-level nodes
        // of a result without a root element: that text is the result too.
        xmlNodePtr root = xmlDocGetRootElement(m_pResult);
        xmlNodePtr holder = root ? root : reinterpret_cast<xmlNodePtr>(m_pResult);
        // Where it holds text nodes alone (a script's text, as the reading
        // stylesheet writes it), they are joined into room of their size:
        // libxml2's own join grows a buffer of its own to the text's length
        // and more, beside the copy made of it.
        size_t bytes = 0;
        bool plain = true;
        for (xmlNodePtr child = holder->children; plain && child; child = child->next) {
            plain = (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE);
            if (plain && child->content)
                bytes += std::strlen(reinterpret_cast<const char*>(child->content));
        }
        if (plain) {
            text.reserve(bytes);
            for (xmlNodePtr child = holder->children; child; child = child->next)
                if (child->content)
                    text += reinterpret_cast<const char*>(child->content);
        } else if (xmlChar* content = xmlNodeGetContent(holder)) {
            text = reinterpret_cast<const char*>(content);
            xmlFree(content);
        }
    } else {
        text = std::string(Vqe::XmlDocument::save(m_pResult, true, false).c_str());
    }
    if (!keepUtf8)
        text = UTF8ToIsolat1(text.c_str());
    size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

// ---- LIBXMLTransformDoc ----

bool LIBXMLTransformDoc::SetSource(Vqe::XmlDocument doc) {
    m_pSource = doc.getDoc();
    return true;
}

bool LIBXMLTransformDoc::RunTransform() {
    if (!m_pStylesheet || !m_pSource)
        return false;
    // The previous result already belongs to the caller.
    m_pResult = RunParts();
    return m_pResult != nullptr;
}

bool LIBXMLTransformDoc::Transform(TransformContext& context) {
    ExtensionScope scope(context);
    ReadDefaultsOnce(g_isDefaultReadDoc, context, false);
    try {
        return RunTransform();
    } catch (const std::exception& e) {
        m_pResult = nullptr;
        CLogWrapper::WriteLogF("\nXSLT ERROR: the transform stopped: %s\n", e.what());
        return false;
    }
}

} // namespace xsltwrap
