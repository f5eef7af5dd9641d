// Document handle of the XML DOM: parsing, copying and saving whole
// documents. Like every handle it frees nothing; a parsed or cloned document
// belongs to the caller (release it with `Vqe::XmlRelease` or xmlFreeDoc).
#pragma once

#include "xml/XmlNode.h"

namespace Vqe {

class XmlDocument : public XmlNode {
public:
    XmlDocument() = default;
    XmlDocument(xmlDocPtr doc) : XmlNode(reinterpret_cast<xmlNodePtr>(doc)) {}

    xmlDocPtr getDoc() const { return reinterpret_cast<xmlDocPtr>(m_pNode); }

    static XmlDocument createDocument(xmlDocPtr doc) { return XmlDocument(doc); }
    // Parses a file; null on failure. Never reaches the network.
    static XmlDocument createDocument(const u8string& path);
    // Parses a text as UTF-8 whatever its declaration says; null on failure.
    static XmlDocument createDocumentXml(const u8string& xml);

    XmlDocument cloneDoc() const;
    XmlElement getRootElement() const;
    XmlNode copyNode(const XmlNode& node, int extended) const;

    static u8string save(const XmlDocument& doc, bool omitDeclaration, bool format);
    static u8string save(xmlDocPtr doc, bool omitDeclaration, bool format);
};

// A parser context over a text of the program's own XML, with the options
// createDocumentXml parses with (huge, no network, UTF-8 whatever a
// declaration says), for a caller that reads it through SAX callbacks of
// its own; null when the text is too long for libxml2 or no context can be
// made. The context belongs to the caller (xmlFreeParserCtxt).
xmlParserCtxtPtr CreateOwnXmlParser(const std::string& xml);

} // namespace Vqe
