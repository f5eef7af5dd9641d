// Decoder and encoder of single UTF-8 code points.
#include "unicode/CodePoint.h"

#include <utf8.h>

namespace Vqe {

namespace {

// Sequence length announced by a lead byte for the decoder (1 to 4), or 0
// for a byte that cannot begin a sequence.
std::size_t announced_length(unsigned char b) noexcept
{
    if (b < 0x80) return 1;
    if (b < 0xC0) return 0;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    return 0;
}

// avail == nullptr: the text has no known end, but its terminating NUL is
// not a continuation byte, so checking each byte before taking the next
// never runs past the terminator.
std::uint32_t decode(const unsigned char* p, const std::size_t* avail, std::size_t& length) noexcept
{
    length = 0;
    if (avail && *avail == 0) return kInvalidCodepoint;
    const unsigned char b = p[0];
    const std::size_t n = announced_length(b);
    if (n == 0) return kInvalidCodepoint;
    if (n == 1) {
        length = 1;
        return b;
    }
    if (avail && *avail < n) return kInvalidCodepoint;
    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    std::uint32_t cp = b & kLeadMask[n];
    for (std::size_t i = 1; i < n; ++i) {
        if (!utf8_is_continuation(p[i])) return kInvalidCodepoint;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    length = n;
    return cp;
}

} // namespace

std::uint32_t utf8_to_codepoint(const char* p) noexcept
{
    std::size_t length;
    return utf8_to_codepoint(p, length);
}

std::uint32_t utf8_to_codepoint(const char* p, std::size_t& length) noexcept
{
    return decode(reinterpret_cast<const unsigned char*>(p), nullptr, length);
}

std::uint32_t utf8_to_codepoint(const char* p, const char* end, std::size_t& length) noexcept
{
    const std::size_t avail = end > p ? static_cast<std::size_t>(end - p) : 0;
    return decode(reinterpret_cast<const unsigned char*>(p), &avail, length);
}

char* utf8_from_codepoint(std::uint32_t cp, char* out) noexcept
{
    return utf8::unchecked::append(cp, out);
}

void utf8_append(std::string& out, std::uint32_t cp)
{
    char bytes[4];
    out.append(bytes, utf8_from_codepoint(cp, bytes));
}

std::string latin1_to_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes)
        utf8_append(out, c);
    return out;
}

} // namespace Vqe
