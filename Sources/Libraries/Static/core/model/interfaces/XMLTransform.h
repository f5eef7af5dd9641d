// The reusable stylesheet transform, as every deliverable sees it: the XSLT
// engine implements it (LIBXMLTransform), database descriptions hand it out
// for their built-in stylesheets and the dependency analysis drives it.
//
// One declaration for all: the model and the engine call each other through
// these slots, so their order (destructor first, then as below) is the
// contract between the libraries. New operations go at the end.
#pragma once

#include <string>

struct DB_VERSION_INFO;

namespace xsltwrap {

class XMLTransform {
public:
    virtual ~XMLTransform() = default;

    // True once a stylesheet is compiled.
    virtual bool IsValid() = 0;
    // Compiles the stylesheet text; a failure leaves no stylesheet.
    virtual bool SetStylesheet(const std::string& stylesheet) = 0;
    // Parses the text as the source document, replacing any loaded before;
    // true when it parsed. The second text is not used.
    virtual bool SetSource(const std::string& source, const std::string& unused = std::string()) = 0;
    // Forgets the string parameters, and the XML parameters when asked to.
    virtual void ResetParam(bool alsoXml) = 0;
    // Frees the source and result trees; the stylesheet and parameters
    // stay. libxml2's global state is left alone: it is cleaned up once, as
    // the program ends, since other threads may be using it.
    virtual void ResetDocuments() = 0;
    // Sets or replaces a parameter bound as an XPath expression.
    virtual bool SetParam(const std::string& name, const std::string& xpath) = 0;
    // Sets or replaces a parameter bound to a parsed XML document.
    virtual bool SetParamXML(const std::string& name, const std::string& xml) = 0;
    // Applies the stylesheet to the loaded source; false without a transform
    // context. A null version means the context's own.
    virtual bool Transform(const DB_VERSION_INFO* version) = 0;
    virtual std::string GetResult(bool textOnly, bool keepUtf8) = 0;
    // Sets or replaces a parameter bound to the text itself: names and paths
    // go this way, whatever quotes they hold.
    virtual bool SetParamString(const std::string& name, const std::string& text) = 0;
};

} // namespace xsltwrap
