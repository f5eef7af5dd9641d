// Parsing of XML that a user or another program hands in (project files,
// name dumps). XmlDocument's own parse is for the program's documents,
// which may be huge and deep, and so runs with XML_PARSE_HUGE; that option
// also switches off libxml2's guard against entities that expand a few
// hundred bytes into gigabytes when the text is read. These keep every
// limit of libxml2 on: such a document is refused (null) at once.
// The parsed document belongs to the caller, as with XmlDocument.
#pragma once

#include "xml/XmlDocument.h"

namespace Vqe {

// A file; null when it cannot be read or parsed. Never reaches the network.
XmlDocument ParseHandedInXmlFile(const u8string& path);
// A text, as UTF-8 whatever its declaration says; null on failure.
XmlDocument ParseHandedInXml(const u8string& xml);

} // namespace Vqe
