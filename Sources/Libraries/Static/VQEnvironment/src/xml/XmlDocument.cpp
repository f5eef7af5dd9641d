/*
 * Turns XML files and texts into document handles, copies them, and writes them back as UTF-8
 * text. Parsing goes through one set of options, shared with the context made for SAX readers. A
 * failed parse gives a null handle, which the copy and save methods accept.
 */
#include "xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>
#include <string>

#include "xml/XmlText.h"

namespace Vqe {

using xmltext::Refused;

namespace {

// Huge documents are ours (parse trees of whole scripts, deeper than
// libxml2's default limit of 256 levels); what users hand in is read by
// HandedInXml.cpp. Entities stay unexpanded and no DTD is loaded; NONET
// keeps any stray external reference from reaching the network.
constexpr int kParseOptions = XML_PARSE_HUGE | XML_PARSE_NONET;

} // namespace

XmlDocument XmlDocument::createDocument(const u8string& path) {
    if (path.empty())
        return XmlDocument();
    return XmlDocument(xmlReadFile(path.c_str(), nullptr, kParseOptions));
}

XmlDocument XmlDocument::createDocumentXml(const u8string& xml) {
    if (Refused(xml))
        return XmlDocument();
    // Naming the encoding here makes libxml2 ignore the one in the text's declaration.
    return XmlDocument(xmlReadMemory(xml.c_str(), static_cast<int>(xml.bytes()), nullptr, "UTF-8", kParseOptions));
}

xmlParserCtxtPtr CreateOwnXmlParser(const std::string& xml) {
    // The size is checked before it is narrowed to int below.
    if (xml.size() >= xmltext::kMaxBytes)
        return nullptr;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(xml.data(), static_cast<int>(xml.size()));
    if (!ctxt)
        return nullptr;
    xmlCtxtUseOptions(ctxt, kParseOptions);
    // The switch must come before parsing starts, as the context does not take an encoding when it
    // is created.
    if (xmlCharEncodingHandlerPtr utf8 = xmlFindCharEncodingHandler("UTF-8"))
        xmlSwitchToEncoding(ctxt, utf8);
    return ctxt;
}

XmlDocument XmlDocument::cloneDoc() const {
    if (!isDocument())
        return XmlDocument();
    return XmlDocument(xmlCopyDoc(getDoc(), 1));
}

// Comments and processing instructions ahead of the root are skipped.
XmlElement XmlDocument::getRootElement() const { return firstChildElement(); }

XmlNode XmlDocument::copyNode(const XmlNode& node, int extended) const {
    if (!node.getNode())
        return XmlNode();
    return XmlNode(xmlDocCopyNode(node.getNode(), isDocument() ? getDoc() : nullptr, extended));
}

u8string XmlDocument::save(const XmlDocument& doc, bool omitDeclaration, bool format) {
    return save(doc.isDocument() ? doc.getDoc() : nullptr, omitDeclaration, format);
}

u8string XmlDocument::save(xmlDocPtr doc, bool omitDeclaration, bool format) {
    if (!doc)
        return u8string();
    xmlChar* mem = nullptr;
    int size = 0;
    int keepBlanks = xmlKeepBlanksDefault(0);
    xmlDocDumpFormatMemoryEnc(doc, &mem, &size, "UTF-8", format ? 1 : 0);
    xmlKeepBlanksDefault(keepBlanks);
    if (!mem)
        return u8string();
    // The text is copied out because mem belongs to libxml2 and is freed next.
    std::string text(reinterpret_cast<const char*>(mem), size > 0 ? static_cast<size_t>(size) : 0);
    xmlFree(mem);
    // Cuts everything through "?>" and the line breaks and tabs after it: "<?xml
    // version="1.0"?>\n<r/>" becomes "<r/>". Without a declaration, close is npos and the text
    // stays whole.
    if (omitDeclaration && text.size() > 4) {
        size_t open = text.find("<?xml");
        size_t close = open == std::string::npos ? open : text.find("?>", open);
        if (close != std::string::npos) {
            size_t start = close + 2;
            while (start < text.size() && (text[start] == '\r' || text[start] == '\n' || text[start] == '\t'))
                ++start;
            text.erase(0, start);
        }
    }
    return xmltext::FromBytes(text.data(), text.size());
}

} // namespace Vqe
