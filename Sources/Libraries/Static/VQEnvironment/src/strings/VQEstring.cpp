// Vqe::VQEstring and the bounded formatter.
#include "strings/VQEstring.h"

#include "buffers/VQBuffer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>

namespace Vqe {

// Reading through c_str() is what cuts the copy at the first NUL; the defaulted move keeps all
// bytes.
VQEstring::VQEstring(const VQEstring& other) : m_str(other.c_str()) {}

VQEstring::VQEstring(const char* text) : m_str(text) {}

VQEstring& VQEstring::operator=(const VQEstring& other)
{
    // Without this test, assigning a string to itself would cut it at its first NUL.
    if (this != &other) m_str.assign(other.c_str());
    return *this;
}

VQEstring& VQEstring::operator=(const char* text)
{
    m_str.assign(text);
    return *this;
}

VQEstring& VQEstring::operator=(char c)
{
    m_str.assign(1, c);
    return *this;
}

VQEstring& VQEstring::operator=(const std::string& s)
{
    m_str = s;
    return *this;
}

bool VQEstring::operator==(const VQEstring& other) const noexcept { return std::strcmp(c_str(), other.c_str()) == 0; }

bool VQEstring::operator==(const char* text) const noexcept { return std::strcmp(c_str(), text) == 0; }

// An empty text is found at offset 0, so the answer for it is true.
bool VQEstring::Contains(const char* text) const noexcept { return m_str.find(text) != std::string::npos; }

bool VQEstring::EqualNoCase(const char* text) const
{
    const std::size_t n = std::strlen(text);
    // Equal sizes are required before the loop, which indexes both texts with the same k.
    if (n != m_str.size()) return false;
    // A copy of the global C++ locale taken once, so one set of rules serves the whole comparison.
    const std::locale global;
    for (std::size_t k = 0; k < n; ++k)
        if (std::toupper(m_str[k], global) != std::toupper(text[k], global)) return false;
    return true;
}

VQEstring& VQEstring::TrimLeft(char c)
{
    std::size_t k = 0;
    while (k < m_str.size() && m_str[k] == c) ++k;
    m_str.erase(0, k);
    return *this;
}

VQEstring& VQEstring::TrimRight(char c)
{
    // k is one past the last byte kept: "**a**" goes from 5 down to 3. Testing k > 0 first keeps
    // the index valid when every byte matches, as in "***".
    std::size_t k = m_str.size();
    while (k > 0 && m_str[k - 1] == c) --k;
    m_str.erase(k);
    return *this;
}

VQEstring& VQEstring::Trim(char c) { return TrimLeft(c).TrimRight(c); }

VQEstring& VQEstring::ToUpper()
{
    // The cast is needed because toupper accepts just unsigned char values and EOF, and a byte
    // such as C3 may be negative as a char. This form follows the C locale set by setlocale, not
    // the std::locale that EqualNoCase uses.
    for (auto& ch : m_str) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return *this;
}

VQEstring& VQEstring::ToLower()
{
    for (auto& ch : m_str) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return *this;
}

VQEstring& VQEstring::Replace(const char* oldText, const char* newText)
{
    const std::size_t oldLen = std::strlen(oldText);
    // An empty text matches at every position, so the loop below would never end.
    if (oldLen == 0) return *this;
    const std::size_t newLen = std::strlen(newText);
    // The search resumes behind the inserted text. For "aaa" with a to aa the hits are at 0, 2 and
    // 4, giving six letters.
    for (std::size_t at = m_str.find(oldText); at != std::string::npos; at = m_str.find(oldText, at + newLen))
        m_str.replace(at, oldLen, newText);
    return *this;
}

namespace {

// Replaces the first or the last occurrence of a text; an empty one has none.
void ReplaceOne(std::string& text, const char* oldText, const char* newText, bool last)
{
    const std::size_t oldLen = std::strlen(oldText);
    if (oldLen == 0) return;
    const std::size_t at = last ? text.rfind(oldText) : text.find(oldText);
    if (at != std::string::npos) text.replace(at, oldLen, newText);
}

} // namespace

VQEstring& VQEstring::ReplaceFirst(const char* oldText, const char* newText)
{
    ReplaceOne(m_str, oldText, newText, false);
    return *this;
}

VQEstring& VQEstring::ReplaceLast(const char* oldText, const char* newText)
{
    ReplaceOne(m_str, oldText, newText, true);
    return *this;
}

VQEstring& VQEstring::itoa(std::uint64_t value, unsigned width)
{
    std::string digits = std::to_string(value);
    // Comparing first keeps the unsigned subtraction from wrapping. 42 at width 5 gets three
    // zeros; a number longer than width is kept whole.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    m_str = std::move(digits);
    return *this;
}

// A number out of range gives LONG_MAX or LONG_MIN, as strtol does.
long VQEstring::atoi() const { return std::strtol(c_str(), nullptr, 10); }

VQEstring& VQEstring::Format(const char* format, ...)
{
    // Caught here because FormatArgs takes the length of format, which a null pointer does not
    // have.
    if (!format || !*format) {
        m_str.clear();
        return *this;
    }
    va_list args;
    va_start(args, format);
    // FormatArgs can throw, and va_end has to run on that path too.
    try {
        FormatArgs(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    return *this;
}

VQEstring& VQEstring::FormatArgs(const char* format, va_list args)
{
    // Start from twice the format's length, then grow to what the formatter
    // asks for; one try normally suffices. A formatting error asks for a
    // size no allocation can give, so it surfaces as the buffer's
    // allocation failure and the text stays as it was.
    VQBuffer buffer(2 * std::strlen(format));
    for (;;) {
        // vsnprintf uses up the list it is given, so each try needs its own copy.
        va_list copy;
        va_copy(copy, args);
        const int needed = VQVsnprintf(reinterpret_cast<char*>(buffer.m_pData), buffer.m_nCapacity, format, copy);
        va_end(copy);
        if (needed >= 0 && static_cast<std::uint64_t>(needed) < buffer.m_nCapacity) {
            // The text is replaced only after a successful try, so the arguments may point into
            // this very string.
            m_str.assign(reinterpret_cast<const char*>(buffer.m_pData), static_cast<std::size_t>(needed));
            return *this;
        }
        // If 1001 bytes do not fit, needed is 2002 and 2003 are asked for. An error of -1 arrives
        // as -2, and -2 + 1 becomes 2^64 - 1 once unsigned.
        buffer.Realloc(static_cast<std::uint64_t>(static_cast<std::int64_t>(needed) + 1));
    }
}

int VQVsnprintf(char* buffer, std::size_t size, const char* format, va_list args)
{
    const int n = std::vsnprintf(buffer, size, format, args);
    if (n >= 0 && static_cast<std::size_t>(n) < size) return n;
    // Doubling keeps an error negative, and a length that did not fit stays at or above size, so
    // the caller can tell both from success.
    return 2 * n;
}

std::string FormattedOrFormat(const char* format, va_list args)
{
    va_list again;
    // Copied before the first pass, which leaves args unusable for a second one.
    va_copy(again, args);
    char small[1024];
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string text;
    if (needed < 0) {
        text = format;
    } else if (static_cast<std::size_t>(needed) < sizeof small) {
        text.assign(small, static_cast<std::size_t>(needed));
    } else {
        // The extra byte is for the NUL that vsnprintf writes; the resize after it takes that byte
        // off again.
        text.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(needed));
    }
    va_end(again);
    return text;
}

} // namespace Vqe
