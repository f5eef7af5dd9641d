#include "xml/XslTransform.h"

#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/xpathInternals.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "strings/VQEstring.h"
#include "xml/XmlText.h"

namespace Vqe {

namespace {

constexpr int kParseOptions = XML_PARSE_HUGE | XML_PARSE_NONET;
// Rule stylesheets recurse deeply over large parse trees.
constexpr int kMaxTemplateDepth = 40000;
constexpr int kMaxTemplateVars = 40000;

bool IsInvalidControl(unsigned char c) {
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || c == 0x0C || c == 0x0E || c == 0x0F || (c >= 0x11 && c <= 0x1F);
}

std::string EscapeBytes(const char* p, size_t n) {
    std::string out(p, n);
    for (char& c : out)
        if (IsInvalidControl(static_cast<unsigned char>(c)))
            c = '^';
    return out;
}

xsltSecurityPrefsPtr NewNetworkForbiddingPrefs() {
    xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
    if (prefs) {
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    }
    return prefs;
}

// Adds a document as a global parameter whose value is the node set of its
// document node, as libxslt does for its own user parameters.
void AddDocumentParam(xsltTransformContextPtr ctxt, xsltStylesheetPtr style, const u8string& qname, xmlDocPtr doc) {
    std::string name = qname.c_str();
    const xmlChar* href = nullptr;
    size_t colon = name.find(':');
    if (colon != std::string::npos) {
        std::string prefix = name.substr(0, colon);
        name.erase(0, colon + 1);
        xmlNodePtr root = xmlDocGetRootElement(style->doc);
        xmlNsPtr ns = root ? xmlSearchNs(style->doc, root, reinterpret_cast<const xmlChar*>(prefix.c_str())) : nullptr;
        if (ns)
            href = ns->href;
        else
            xsltTransformError(ctxt, style, nullptr, "user param : no namespace bound to prefix %s\n", prefix.c_str());
    }
    const xmlChar* xname = xmlDictLookup(ctxt->dict, reinterpret_cast<const xmlChar*>(name.c_str()), -1);
    if (href)
        href = xmlDictLookup(ctxt->dict, href, -1);
    if (!xname)
        return;
    // libxslt makes the table on the first user parameter; there may be none.
    if (!ctxt->globalVars)
        ctxt->globalVars = xmlHashCreate(20);
    if (!ctxt->globalVars)
        return;
    if (xmlHashLookup2(ctxt->globalVars, xname, href)) {
        xsltTransformError(ctxt, style, nullptr, "Global parameter %s already defined\n", name.c_str());
        xsltTransformError(ctxt, style, nullptr, "Global parameter %s already defined\n", name.c_str());
        return;
    }
    auto* elem = static_cast<xsltStackElemPtr>(xmlMalloc(sizeof(xsltStackElem)));
    if (!elem)
        return;
    std::memset(elem, 0, sizeof(xsltStackElem));
    elem->name = xname;
    elem->nameURI = href;
    elem->computed = 1;
    // The set holds the document node only; the document stays ours.
    elem->value = xmlXPathNewNodeSet(reinterpret_cast<xmlNodePtr>(doc));
    if (!elem->value || xmlHashAddEntry2(ctxt->globalVars, xname, href, elem) != 0) {
        if (elem->value)
            xmlXPathFreeObject(elem->value);
        xmlFree(elem);
    }
}

} // namespace

void funcGenericError(void* context, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormattedOrFormat(format, args);
    va_end(args);
    if (!context)
        return;
    static_cast<XslTransform*>(context)->error(u8string(text.c_str()));
}

XslTransform::XslTransform(const u8string& stylesheet) { Compile(stylesheet.c_str(), stylesheet.bytes()); }
XslTransform::XslTransform(const std::string& stylesheet) { Compile(stylesheet.data(), stylesheet.size()); }
XslTransform::XslTransform(std::string_view stylesheet) { Compile(stylesheet.data(), stylesheet.size()); }
XslTransform::XslTransform(const char* stylesheet, size_t length) { Compile(stylesheet, length); }

void XslTransform::Compile(const char* text, size_t length) {
    m_pSecurity = NewNetworkForbiddingPrefs();
    if (!text || length >= xmltext::kMaxBytes)
        return;
    xmlGenericErrorFunc oldHandler = xsltGenericError;
    void* oldContext = xsltGenericErrorContext;
    // Imports and includes are read while compiling, under the default
    // preferences: make them ours for that time.
    xsltSecurityPrefsPtr oldDefault = xsltGetDefaultSecurityPrefs();
    xsltSetGenericErrorFunc(this, reinterpret_cast<xmlGenericErrorFunc>(funcGenericError));
    xsltSetDefaultSecurityPrefs(m_pSecurity);

    m_pStyleDoc = xmlReadMemory(text, static_cast<int>(length), nullptr, "UTF-8", kParseOptions);
    if (m_pStyleDoc)
        m_pStylesheet = xsltParseStylesheetDoc(m_pStyleDoc);

    xsltSetDefaultSecurityPrefs(oldDefault);
    xsltSetGenericErrorFunc(oldContext, oldHandler);
}

XslTransform::~XslTransform() {
    resetParams();
    if (m_pStylesheet)
        xsltFreeStylesheet(m_pStylesheet);  // frees the stylesheet document too
    else if (m_pStyleDoc)
        xmlFreeDoc(m_pStyleDoc);
    if (m_pSecurity)
        xsltFreeSecurityPrefs(m_pSecurity);
}

xmlDocPtr XslTransform::apply(const u8string& xml) {
    return apply(xml, nullptr);
}

xmlDocPtr XslTransform::apply(const u8string& xml, const std::function<bool(xmlDocPtr)>& prepare) {
    if (!m_pStylesheet || xml.empty() || xmltext::Refused(xml))
        return nullptr;
    xmlDocPtr doc;
    {
        std::string input = EscapeBytes(xml.c_str(), xml.bytes());
        doc = xmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, "UTF-8", kParseOptions);
    }
    if (!doc)
        return nullptr;
    if (prepare && !prepare(doc)) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    xsltTransformContextPtr ctxt = xsltNewTransformContext(m_pStylesheet, doc);
    if (!ctxt) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    ctxt->maxTemplateDepth = kMaxTemplateDepth;
    ctxt->maxTemplateVars = kMaxTemplateVars;
    if (m_pSecurity)
        xsltSetCtxtSecurityPrefs(m_pSecurity, ctxt);
    // Documents read by document() keep to the local machine as well.
    xsltSetCtxtParseOptions(ctxt, XSLT_PARSE_OPTIONS | XML_PARSE_NONET);

    for (const auto& [name, value] : m_Params)
        xsltEvalOneUserParam(ctxt, xmltext::X(name), xmltext::X(value));
    for (const auto& [name, param] : m_XmlParams)
        AddDocumentParam(ctxt, m_pStylesheet, name, param.getDoc());
    // A refused parameter is reported but does not stop the run.
    if (ctxt->state == XSLT_STATE_ERROR)
        ctxt->state = XSLT_STATE_OK;

    xmlDocPtr result = xsltApplyStylesheetUser(m_pStylesheet, doc, nullptr, nullptr, nullptr, ctxt);
    xsltFreeTransformContext(ctxt);
    xmlFreeDoc(doc);
    return result;
}

xmlDocPtr XslTransform::apply(const XmlDocument& doc) {
    if (!m_pStylesheet || !doc.isDocument())
        return nullptr;
    xsltTransformContextPtr ctxt = xsltNewTransformContext(m_pStylesheet, doc.getDoc());
    if (!ctxt)
        return nullptr;
    if (m_pSecurity)
        xsltSetCtxtSecurityPrefs(m_pSecurity, ctxt);
    xsltSetCtxtParseOptions(ctxt, XSLT_PARSE_OPTIONS | XML_PARSE_NONET);
    xmlDocPtr result = xsltApplyStylesheetUser(m_pStylesheet, doc.getDoc(), nullptr, nullptr, nullptr, ctxt);
    xsltFreeTransformContext(ctxt);
    return result;
}

void XslTransform::addParam(const u8string& name, const u8string& xpath) { m_Params[name] = xpath; }

void XslTransform::addParamXML(const u8string& name, const u8string& xml) {
    XmlDocument doc = XmlDocument::createDocumentXml(u8string(xml.c_str()));
    if (doc.isNull())
        return;
    auto it = m_XmlParams.find(name);
    if (it != m_XmlParams.end()) {
        xmlFreeDoc(it->second.getDoc());
        it->second = doc;
    } else {
        m_XmlParams.emplace(name, doc);
    }
}

void XslTransform::resetParams() {
    for (auto& [name, doc] : m_XmlParams) {
        XmlNode node = doc;
        XmlRelease(node);
    }
    m_XmlParams.clear();
    m_Params.clear();
}

void XslTransform::error(const u8string& text) {
    m_bError = true;
    m_sError = text;
}

u8string EscapeInvalidChars(const u8string& text) {
    std::string escaped = EscapeBytes(text.c_str(), text.bytes());
    return u8string(escaped.c_str());
}

} // namespace Vqe
