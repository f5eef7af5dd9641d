/*
 * Fills the caller's format with the library file and then the loader's reason, and throws it as
 * std::runtime_error.
 */
#include "runtime/plugins/PluginHelpers.h"

#include "strings/U8CString.h"

#include <stdexcept>

namespace PluginHelpers::Detail {

void ThrowLoadFailure(const char* format, const char* libraryFile, const std::exception& cause)
{
    Vqe::U8CString message;
    message.Format(format, libraryFile, cause.what());
    throw std::runtime_error(message.c_str());
}

} // namespace PluginHelpers::Detail
