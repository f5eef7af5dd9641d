#include "text/CSVString.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace {

const char kQuotedBlank[] = "\" \"";
const char kSingleBlank[] = " ";

} // namespace

const char* CCSVString::ConvertIntoCSV(const char* text, int* length, char delimiter, bool encloseEmpty)
{
    const int given = length ? *length : 0;
    if (given <= 0) {
        if (length)
            *length = 0;
        if (!text)
            return nullptr;
        if (length)
            *length = encloseEmpty ? 3 : 1;
        return encloseEmpty ? kQuotedBlank : kSingleBlank;
    }
    const auto size = static_cast<std::size_t>(given);
    // The old buffer goes only once the new result is made: the text given
    // may be an earlier result of this object.
    std::unique_ptr<char[]> buffer(new char[2 * size + 3]);
    std::size_t out = 0;
    buffer[out++] = '"';
    bool quote = text[0] == ' ' || text[size - 1] == ' ';
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '"' || c == delimiter)
            quote = true;
        buffer[out++] = c;
        if (c == '"')
            buffer[out++] = '"';
    }
    if (!quote)
        return text;
    buffer[out++] = '"';
    buffer[out] = '\0';
    // A field of more than a thousand million bytes quotes past what the
    // length can say; refusing it beats handing back a wrong length.
    if (out > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("CSV field too long to quote");
    *length = static_cast<int>(out);
    m_buffer = std::move(buffer);
    return m_buffer.get();
}

const char* CCSVString::ConvertFromCSV(const char* text)
{
    if (!text)
        return nullptr;
    const char* p = text;
    while (*p == ' ')
        ++p;
    if (*p != '"')
        return text;
    ++p;
    const std::size_t rest = std::strlen(p);
    std::unique_ptr<char[]> buffer(new char[rest + 1]);
    std::size_t out = 0;
    for (std::size_t i = 0; i < rest; ++i) {
        if (p[i] == '"') {
            if (i + 1 < rest && p[i + 1] == '"') {
                buffer[out++] = '"';
                ++i;
                continue;
            }
            break;
        }
        buffer[out++] = p[i];
    }
    buffer[out] = '\0';
    m_buffer = std::move(buffer);
    return m_buffer.get();
}
