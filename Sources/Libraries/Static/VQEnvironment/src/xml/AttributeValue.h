// Reading one attribute of a libxml2 element into a std::string: the read,
// the copy and the xmlFree in one place, with "missing" kept apart from
// "empty" for the callers that care.
#pragma once

#include <libxml/tree.h>

#include <optional>
#include <string>

namespace Vqe {

// The attribute's value as xmlGetProp reads it (entity references expanded,
// a default from the document's DTD where it has one), as UTF-8; nothing
// when the node is null, not an element, or has no such attribute.
std::optional<std::string> XmlAttributeValue(const xmlNode* node, const char* name);

// The same, with an empty text for a missing attribute.
std::string XmlAttributeText(const xmlNode* node, const char* name);

} // namespace Vqe
