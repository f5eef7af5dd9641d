#include "xml/AttributeValue.h"

#include <memory>

namespace Vqe {

std::optional<std::string> XmlAttributeValue(const xmlNode* node, const char* name)
{
    if (!node || !name || node->type != XML_ELEMENT_NODE)
        return std::nullopt;
    std::unique_ptr<xmlChar, void (*)(void*)> value(xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)),
                                                    [](void* p) { xmlFree(p); });
    if (!value)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(value.get()));
}

std::string XmlAttributeText(const xmlNode* node, const char* name)
{
    return XmlAttributeValue(node, name).value_or(std::string());
}

} // namespace Vqe
