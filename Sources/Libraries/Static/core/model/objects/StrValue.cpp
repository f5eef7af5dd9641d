/*
 * Copies a text into a caller's buffer under one rule for length and truncation, and reads a whole
 * text back through a getter that follows it.
 */
#include "objects/StrValue.h"

#include <cstring>

int VQDBGetStrValue(const char* text, char* buffer, unsigned long size, unsigned long* length)
{
    if (!length)
        return -1;
    if (!text)
        text = "";
    const unsigned long n = std::strlen(text);
    *length = n;
    if (size == 0)
        return 0;
    if (!buffer)
        return -1;
    if (n < size) {
        std::memcpy(buffer, text, n + 1);
        return 0;
    }
    std::memcpy(buffer, text, size - 1);
    buffer[size - 1] = '\0';
    *length = size - 1;
    return 0;
}

namespace VQDB {

Vqe::U8CString ReadTextOut(const std::function<int(char*, unsigned long, unsigned long*)>& getter)
{
    Vqe::U8CString result;
    unsigned long n = 0;
    if (getter(nullptr, 0, &n) != 0 || n == 0)
        return result;
    char* buffer = result.GetBufferBytes(n);
    unsigned long got = 0;
    // The size counts the NUL: for 300 bytes, passing 300 would cut the text to 299.
    if (getter(buffer, n + 1, &got) != 0)
        got = 0;
    result.ReleaseBufferBytes(got < n ? got : n);
    // A getter may deliver less than it announced; the NUL ends the text.
    result.ReleaseBuffer(-1);
    return result;
}

} // namespace VQDB
