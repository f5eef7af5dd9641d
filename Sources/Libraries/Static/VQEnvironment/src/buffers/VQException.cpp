#include "buffers/VQException.h"

#include <cstdarg>
#include <cstdio>

namespace Vqe {

VQException::VQException(int code, const std::string& message, const char* file, int line)
    : m_nCode(code), m_sMessage(message), m_pszFile(file), m_nLine(line) {}

VQException::~VQException() = default;

const char* VQException::ErrMsg() const { return m_sMessage.c_str(); }

void ThrowVQException(int code, const char* file, int line, const char* format, ...) {
    std::string message;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[256];
    int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        message = format;
    } else if (static_cast<size_t>(needed) < sizeof small) {
        message.assign(small, static_cast<size_t>(needed));
    } else {
        message.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(message.data(), message.size(), format, again);
        message.resize(static_cast<size_t>(needed));
    }
    va_end(again);
    throw new VQException(code, message, file, line);
}

} // namespace Vqe
