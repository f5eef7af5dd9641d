/*
 * Decodes XML escapes in a single left-to-right scan. Text between escapes is copied in runs; a
 * recognised escape is replaced and the scan jumps past it, so decoded output is not read again.
 * At an unrecognised "&" that one character is copied and the scan resumes right after it.
 */
#include "xml/XmlEntities.h"

#include "unicode/CodePoint.h"

#include <cstdint>

namespace Vqe {

namespace {

// The code point of a reference's digits ("10", "xA"), or 0 when they are
// none, not digits of their base, or beyond Unicode.
std::uint32_t ReferencedCodePoint(std::string_view digits)
{
    const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    if (hex)
        digits.remove_prefix(1);
    // Leading zeros count towards the eight digits.
    if (digits.empty() || digits.size() > 8)
        return 0;
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        // Checking after every digit keeps the next multiplication by 16 well inside 32 bits.
        if (value > 0x10FFFF)
            return 0;
    }
    // Surrogates are not characters and have no UTF-8 form.
    if (value >= 0xD800 && value <= 0xDFFF)
        return 0;
    return value;
}

} // namespace

std::string XmlTextDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        i = amp;
        // The longest escape is "&#x10FFFF;" or "&#1114111;" (10 bytes).
        const std::size_t semicolon = text.substr(amp, 11).find(';');
        if (semicolon == std::string_view::npos) {
            out += '&';
            ++i;
            continue;
        }
        // semicolon is an offset from amp: in "&lt;" it is 3, which leaves a name of 2 characters.
        const std::string_view name = text.substr(amp + 1, semicolon - 1);
        char named = 0;
        if (name == "amp")
            named = '&';
        else if (name == "lt")
            named = '<';
        else if (name == "gt")
            named = '>';
        else if (name == "quot")
            named = '"';
        else if (name == "apos")
            named = '\'';
        if (named != 0) {
            out += named;
            i = amp + semicolon + 1;
            continue;
        }
        const std::uint32_t code = name.size() > 1 && name[0] == '#' ? ReferencedCodePoint(name.substr(1)) : 0;
        if (code == 0) {
            // In "&amp&lt;" the first name read is "amp&lt", which is unknown. Copying just its
            // "&" lets the later "&lt;" still be decoded, giving "&amp<".
            out += '&';
            ++i;
            continue;
        }
        utf8_append(out, code);
        i = amp + semicolon + 1;
    }
    return out;
}

} // namespace Vqe
