// Lenient conversions between the Unicode encoding forms: well-formed input
// converts exactly, and every ill-formed part becomes one U+FFFD.
//
// An ill-formed UTF-8 sequence is replaced by its maximal subpart, the
// longest prefix that could still have begun a well-formed sequence (the
// practice the Unicode standard recommends, chapter 3.9): so a sequence cut
// off by a foreign byte gives one U+FFFD and the foreign byte is decoded
// on its own, while a byte that can never occur (0xC0, 0xC1, 0xF5-0xFF) or a
// stray continuation byte gives one U+FFFD each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vqe::lenient {

inline constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at the start of s (1 to 4), or, as a
// negative number, minus the length of the maximal subpart to replace.
int utf8_sequence(std::string_view s, char32_t& cp) noexcept;

// Calls f(code point) for each scalar value of the text, f(U+FFFD) for each
// ill-formed part.
template <class F>
void for_each_codepoint(std::string_view s, F&& f)
{
    while (!s.empty()) {
        char32_t cp = 0;
        const int n = utf8_sequence(s, cp);
        if (n > 0) {
            f(cp);
            s.remove_prefix(static_cast<std::size_t>(n));
        } else {
            f(kReplacement);
            s.remove_prefix(static_cast<std::size_t>(-n));
        }
    }
}

// Appends the UTF-8 form of a scalar value (callers pass no surrogates and
// nothing above U+10FFFF).
void append_utf8(std::string& out, char32_t cp);

// A code unit or element taken as a code point: surrogates and values above
// U+10FFFF are not scalar values and become U+FFFD.
constexpr char32_t scalar_or_replacement(std::uint32_t v) noexcept
{
    return (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF ? kReplacement : static_cast<char32_t>(v);
}

// The text as UTF-16 code units in a string of 16-bit or wider units
// (std::u16string, or a std::wstring that holds UTF-16).
template <class Units>
Units utf8_to_utf16_units(std::string_view s)
{
    using Unit = typename Units::value_type;
    Units out;
    out.reserve(s.size());
    for_each_codepoint(s, [&out](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<Unit>(cp);
        } else {
            out += static_cast<Unit>(0xD800 | ((cp - 0x10000) >> 10));
            out += static_cast<Unit>(0xDC00 | (cp & 0x3FF));
        }
    });
    return out;
}

std::u16string utf8_to_utf16(std::string_view s);
// Lone surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view s);

} // namespace Vqe::lenient
