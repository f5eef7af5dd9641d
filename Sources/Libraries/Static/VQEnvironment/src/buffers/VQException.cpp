#include "buffers/VQException.h"

#include "strings/VQEstring.h"

#include <cstdarg>
#include <cstdio>

namespace Vqe {

VQException::VQException(int code, const std::string& message, const char* file, int line)
    : m_nCode(code), m_sMessage(message), m_pszFile(file), m_nLine(line) {}

VQException::~VQException() = default;

const char* VQException::ErrMsg() const { return m_sMessage.c_str(); }

void ThrowVQException(int code, const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = FormattedOrFormat(format, args);
    va_end(args);
    throw new VQException(code, message, file, line);
}

} // namespace Vqe
