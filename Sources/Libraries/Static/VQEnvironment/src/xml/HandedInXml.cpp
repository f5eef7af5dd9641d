#include "xml/HandedInXml.h"

#include <libxml/parser.h>

#include "xml/XmlText.h"

namespace Vqe {

namespace {

// libxml2's defaults: at most 256 levels, 10 MB in one text node, and
// entity expansion bounded by the size of the document.
constexpr int kHandedInOptions = XML_PARSE_NONET;

} // namespace

XmlDocument ParseHandedInXmlFile(const u8string& path)
{
    if (path.empty())
        return XmlDocument();
    return XmlDocument(xmlReadFile(path.c_str(), nullptr, kHandedInOptions));
}

XmlDocument ParseHandedInXml(const u8string& xml)
{
    if (xmltext::Refused(xml))
        return XmlDocument();
    return XmlDocument(xmlReadMemory(xml.c_str(), static_cast<int>(xml.bytes()), nullptr, "UTF-8", kHandedInOptions));
}

} // namespace Vqe
