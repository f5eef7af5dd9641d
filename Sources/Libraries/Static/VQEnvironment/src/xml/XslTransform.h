// One compiled XSLT stylesheet that can be applied to XML text or to a
// document, with named parameters: XPath expressions, or whole XML
// documents passed as node sets.
//
// This is the small self-contained way of running one stylesheet (the
// rule-stage engine with its extension functions lives elsewhere). Nothing
// here throws: failures are null results, and compilation problems also set
// the error flag and text. Stylesheets and inputs never reach the network:
// parsing is done without network access and the transformation runs with
// security preferences that forbid network reads and writes.
//
// Construction swaps libxslt's process-wide error handler and default
// security preferences for its duration: it must not overlap with other
// libxslt work on other threads.
#pragma once

#include <libxslt/xsltInternals.h>
#include <libxslt/security.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "strings/u8string.h"
#include "xml/XmlDocument.h"

namespace Vqe {

class XslTransform {
public:
    explicit XslTransform(const u8string& stylesheet);
    explicit XslTransform(const std::string& stylesheet);
    explicit XslTransform(std::string_view stylesheet);
    XslTransform(const char* stylesheet, size_t length);
    XslTransform(const XslTransform&) = delete;
    XslTransform& operator=(const XslTransform&) = delete;
    ~XslTransform();

    // The result document belongs to the caller (xmlFreeDoc); null on failure.
    xmlDocPtr apply(const u8string& xml);
    // The same with a step run on the parsed input before the stylesheet:
    // it may rearrange the input, and answering false ends the run (null).
    xmlDocPtr apply(const u8string& xml, const std::function<bool(xmlDocPtr)>& prepare);
    // The plain application without parameters; the input is left alone.
    xmlDocPtr apply(const XmlDocument& doc);

    // The value is an XPath expression: a literal string must be quoted.
    void addParam(const u8string& name, const u8string& xpath);
    void addParamXML(const u8string& name, const u8string& xml);
    void resetParams();

    void error(const u8string& text);
    bool hasError() const { return m_bError; }
    const u8string& errorText() const { return m_sError; }

    // The compiled stylesheet (null when compilation failed), for callers
    // that serialise a result by its xsl:output settings.
    xsltStylesheetPtr stylesheet() const { return m_pStylesheet; }

private:
    void Compile(const char* text, size_t length);

    xmlDocPtr m_pStyleDoc = nullptr;
    xsltStylesheetPtr m_pStylesheet = nullptr;
    std::map<u8string, u8string> m_Params;
    std::map<u8string, XmlDocument> m_XmlParams;
    bool m_bError = false;
    u8string m_sError;
    xsltSecurityPrefsPtr m_pSecurity = nullptr;
};

// Replaces the control characters that XML 1.0 cannot carry (all of
// 0x01-0x1F except tab, line feed, carriage return and 0x10) by '^'.
u8string EscapeInvalidChars(const u8string& text);

// Error sink installed for libxslt while a stylesheet compiles; the context
// is the XslTransform. Messages of any length are kept whole.
void funcGenericError(void* context, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace Vqe
