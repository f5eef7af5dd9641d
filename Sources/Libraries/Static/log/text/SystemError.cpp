#include "text/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* CSystemError::GetErrorMessage(const char* message)
{
    const int number = errno;
    m_lastError = static_cast<std::uint64_t>(static_cast<unsigned int>(number));
    char description[256] = {};
    // The GNU form may return a static text instead of filling the buffer.
    const char* text = strerror_r(number, description, sizeof(description));
    std::snprintf(m_message, sizeof(m_message), "%s\nOS Error: %lu - %s", message ? message : "",
                  static_cast<unsigned long>(m_lastError), text ? text : "");
    return m_message;
}
