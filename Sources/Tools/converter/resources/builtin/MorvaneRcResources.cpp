/*
 * Turns a stored resource into text by deleting its carriage returns, which would damage binary
 * entries such as the zipped pages.
 */
#include "resources/builtin/MorvaneRcResources.h"

#include <algorithm>
#include <string>

namespace VQ {

Vqe::U8CString readResource(const std::uint32_t& id)
{
    std::string text = MorvaneRc::ResourceManager::getInstance().getResource(static_cast<unsigned int>(id));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return Vqe::U8CString(text);
}

} // namespace VQ
