// Reusable stylesheet transforms: LIBXMLTransform takes and gives texts,
// LIBXMLTransformDoc takes the caller's tree and hands the result tree over.
//
// String parameters come in two forms. SetParam binds an XPath expression
// (evaluated before any source node is current, so a literal must carry its
// own quotes); SetParamString binds the text itself as a string, whatever
// quotes or apostrophes it holds: names and paths go that way.
#pragma once

#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

#include <map>
#include <memory>
#include <string>

#include "engine/XsltWrapper.h"
#include "interfaces/XMLTransform.h"
#include "xml/XmlDocument.h"

struct DB_VERSION_INFO;

namespace xsltwrap {

class TransformContext;

struct StringParam {
    std::string value;
    bool literal = false; // bound as the text itself, not evaluated
};
using StringParams = std::map<std::string, StringParam>;
// A tree parameter is read-only to the stylesheets, and every transform of a
// run is given the same options document: transforms given the same text
// share one tree, freed with its last holder.
using XmlParams = std::map<std::string, std::shared_ptr<xmlDoc>>;

// What both transforms hold and set alike: the compiled stylesheet, the
// source and result trees, and the parameters. The parts free the
// stylesheet and the tree parameters; the trees are each owner's to free
// (the text transform owns both, the tree transform neither).
class XSLTWRAP_API TransformParts {
public:
    TransformParts() = default;
    TransformParts(const TransformParts&) = delete;
    TransformParts& operator=(const TransformParts&) = delete;
    ~TransformParts() { FreeStylesheetAndParams(); }

    bool SetStylesheet(const std::string& stylesheet);
    bool SetParam(const std::string& name, const std::string& xpath);
    bool SetParamString(const std::string& name, const std::string& text);
    bool SetParamXML(const std::string& name, const std::string& xml);
    void ResetParam(bool alsoXml);

protected:
    void FreeStylesheetAndParams();
    // The stylesheet run over the source; null without either, or when the
    // run failed. The result is the caller's.
    xmlDocPtr RunParts();

    // Shared by the transforms given the same text (SharedStylesheet).
    std::shared_ptr<xsltStylesheet> m_stylesheet;
    xsltStylesheetPtr m_pStylesheet = nullptr;
    xmlDocPtr m_pSource = nullptr;
    xmlDocPtr m_pResult = nullptr;
    StringParams m_params;
    XmlParams m_xmlParams;
    // The text each tree parameter was read from: the same text again keeps
    // the tree read before.
    std::map<std::string, std::string> m_xmlParamTexts;
};

class XSLTWRAP_API LIBXMLTransform : public XMLTransform, private TransformParts {
public:
    LIBXMLTransform() = default;
    LIBXMLTransform(const LIBXMLTransform&) = delete;
    LIBXMLTransform& operator=(const LIBXMLTransform&) = delete;
    ~LIBXMLTransform() override;

    bool IsValid() override { return m_pStylesheet != nullptr; }
    bool SetStylesheet(const std::string& stylesheet) override { return TransformParts::SetStylesheet(stylesheet); }
    bool SetSource(const std::string& source, const std::string& unused = std::string()) override;
    void ResetParam(bool alsoXml) override { TransformParts::ResetParam(alsoXml); }
    void ResetDocuments() override;
    bool SetParam(const std::string& name, const std::string& xpath) override
    {
        return TransformParts::SetParam(name, xpath);
    }
    bool SetParamXML(const std::string& name, const std::string& xml) override
    {
        return TransformParts::SetParamXML(name, xml);
    }
    bool Transform(const DB_VERSION_INFO* version) override;
    std::string GetResult(bool textOnly, bool keepUtf8) override;
    bool SetParamString(const std::string& name, const std::string& text) override
    {
        return TransformParts::SetParamString(name, text);
    }

    bool Transform(TransformContext& context, bool useSourceDatabase);
    bool RunTransform();
};

class XSLTWRAP_API LIBXMLTransformDoc : public TransformParts {
public:
    bool IsValid() const { return m_pStylesheet != nullptr; }
    // The document stays the caller's.
    bool SetSource(Vqe::XmlDocument doc);
    void ResetDocuments() {}
    // The result of the last run, null when it failed; the caller frees it.
    Vqe::XmlDocument GetResult() const { return Vqe::XmlDocument(m_pResult); }

    bool Transform(TransformContext& context);
    bool RunTransform();
};

// Binds a document as the node-set parameter name (libxslt's user-parameter
// binding with a document in place of an evaluated expression).
int xsltProcessUserParamXMLTree(xsltTransformContextPtr ctxt, const xmlChar* name, xmlDocPtr doc);

// Every control byte a source text may not hold, replaced by "^".
std::string EscapeInvalidChars(const std::string& text);
std::string UTF8ToIsolat1(const char* text);
std::string UTF8FromIsolat1(const std::string& text);

// Whether text is well-formed UTF-8 up to its end.
bool IsValidUTF8(const std::string& text);
// The encoding the XML declaration names, empty when none.
std::string DeclaredEncoding(const std::string& text);

} // namespace xsltwrap
