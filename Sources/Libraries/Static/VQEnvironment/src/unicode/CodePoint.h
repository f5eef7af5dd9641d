// Single code points in UTF-8: the lead-byte width rule that every walk over
// the string types uses, the decoder and encoder, and the white-space
// predicates of `Vqe::u8char`.
//
// Nothing here validates text: the string types promise results by the width
// rule, never errors. What the decoders do promise is that they never read
// beyond the text they are given: a sequence cut short by the end (or, for
// the forms without an end, by any byte that is not a continuation byte,
// which includes the terminating NUL) decodes to the invalid marker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace Vqe {

// The decoder's answer for a byte that cannot begin a sequence.
inline constexpr std::uint32_t kInvalidCodepoint = 0xFFFFFFFFu;

// Width in bytes of the character that begins with byte b (GLib's
// g_utf8_skip table): a stray continuation byte counts as one character.
constexpr std::size_t utf8_lead_width(unsigned char b) noexcept
{
    if (b < 0xC0) return 1;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    if (b < 0xFC) return 5;
    if (b < 0xFE) return 6;
    return 1;
}

constexpr bool utf8_is_continuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// Bytes the UTF-8 form of a code-point value takes, 1 to 6.
constexpr std::size_t utf8_codepoint_width(std::uint32_t cp) noexcept
{
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    if (cp < 0x200000) return 4;
    if (cp < 0x4000000) return 5;
    return 6;
}

// Decodes the 1- to 4-byte sequence at p. Overlong forms and surrogate
// values are returned as they are; kInvalidCodepoint (length 0) for a byte
// that cannot begin a sequence or for a sequence whose announced
// continuation bytes are not all there.
std::uint32_t utf8_to_codepoint(const char* p) noexcept;
std::uint32_t utf8_to_codepoint(const char* p, std::size_t& length) noexcept;
// The same, reading nothing at or after end.
std::uint32_t utf8_to_codepoint(const char* p, const char* end, std::size_t& length) noexcept;

// Writes cp as 1 to 4 bytes (no range check: callers pass up to U+10FFFF);
// returns the position after the last byte written. This is the one UTF-8
// encoder of the tree: every writer of a code point goes through it or
// through utf8_append.
char* utf8_from_codepoint(std::uint32_t cp, char* out) noexcept;
// The same, appended to out.
void utf8_append(std::string& out, std::uint32_t cp);
// Bytes taken as Latin-1 code points, each written as UTF-8.
std::string latin1_to_utf8(std::string_view bytes);

namespace detail {
template <class It>
std::uint32_t codepoint_by_accumulation(It it, const It* end) noexcept
{
    const auto first = static_cast<unsigned char>(*it);
    if (first < 0x80) return first;
    // A stray continuation byte or 0xFE/0xFF announces no sequence.
    if (first < 0xC0 || first >= 0xFE) return kInvalidCodepoint;
    std::uint32_t v = first;
    std::uint32_t m = 0x40;
    do {
        ++it;
        if (end && it == *end) return kInvalidCodepoint;
        const auto b = static_cast<unsigned char>(*it);
        if (!utf8_is_continuation(b)) return kInvalidCodepoint;
        m <<= 5;
        v = v * 64 + b - 0x80;
    } while (v & m);
    return v & (m - 1);
}
} // namespace detail

// Decodes the sequence of 1 to 6 bytes at it, reading exactly as many bytes
// as the lead byte announces (fewer when a byte is missing: then the
// invalid marker).
template <class It>
std::uint32_t get_codepoint_from_std_iterator(It it) noexcept
{
    return detail::codepoint_by_accumulation<It>(it, nullptr);
}
template <class It>
std::uint32_t get_codepoint_from_std_iterator(It it, It end) noexcept
{
    if (it == end) return kInvalidCodepoint;
    return detail::codepoint_by_accumulation<It>(it, &end);
}

class u8char {
public:
    // U+0009 to U+000D and U+0020.
    static constexpr bool isspace(std::uint32_t cp) noexcept { return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20; }
    // Unicode white space without the no-break spaces U+00A0, U+2007, U+202F.
    static constexpr bool iswspace(std::uint32_t cp) noexcept
    {
        return isspace(cp) || cp == 0x1680 || cp == 0x180E || (cp >= 0x2000 && cp <= 0x2006) ||
               (cp >= 0x2008 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x205F || cp == 0x3000;
    }
    static constexpr bool isnewline(std::uint32_t cp) noexcept { return cp == 0x0A || cp == 0x0D; }
};

} // namespace Vqe
