// CSystemError: a message and the calling thread's last system error as one
// text for the log ("<message>\nOS Error: <number> - <description>").
// The exporters and data-file writers each hold one and log its text when a
// file operation fails; the converter hands out copies.
#pragma once

#include <cstdint>

class CSystemError {
public:
    CSystemError() = default;
    virtual ~CSystemError() = default;

    // Reads errno before anything else can change it; the text is cut to
    // 511 bytes. The result lives in the object until the next call.
    const char* GetErrorMessage(const char* message);

    std::uint64_t GetLastError() const { return m_lastError; }

private:
    char m_message[512] = {};
    std::uint64_t m_lastError = 0;
};
