#include "runtime/plugins/PluginHelpers.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace PluginHelpers::Detail {

void ThrowLoadFailure(const char* format, const char* libraryFile, const std::exception& cause)
{
    const char* reason = cause.what();
    int n = std::snprintf(nullptr, 0, format, libraryFile, reason);
    std::string message(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::snprintf(message.data(), message.size() + 1, format, libraryFile, reason);
    throw std::runtime_error(message);
}

} // namespace PluginHelpers::Detail
