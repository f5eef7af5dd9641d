// Lenient UTF-8 / UTF-16 conversions.
#include "encoding/LenientUtf.h"
#include "unicode/CodePoint.h"

namespace Vqe::lenient {

// s must not be empty, as its first byte is read unchecked. On a negative result cp may hold a
// partial value and must not be used.
int utf8_sequence(std::string_view s, char32_t& cp) noexcept
{
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    int need;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED one above
        // 0x9F would be a surrogate; the bounds for 0xF0 and 0xF4 likewise keep the value within
        // U+10000 to U+10FFFF.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i <= need; ++i) {
        if (static_cast<std::size_t>(i) >= s.size()) return -i;
        const unsigned char b = byte(static_cast<std::size_t>(i));
        const bool ok = i == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        // i bytes have fitted so far: E2 82 41 fails at i = 2 and gives -2, leaving 41 to be
        // decoded on its own.
        if (!ok) return -i;
        cp = (cp << 6) | (b & 0x3F);
    }
    return need + 1;
}

void append_utf8(std::string& out, char32_t cp)
{
    utf8_append(out, cp);
}

std::u16string utf8_to_utf16(std::string_view s) { return utf8_to_utf16_units<std::u16string>(s); }

std::string utf16_to_utf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size() * 3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // For D83D DE00 this is 0x10000 + (0x3D << 10 | 0x200), which is 0x1F600.
            append_utf8(out, 0x10000 + ((static_cast<char32_t>(u & 0x3FF) << 10) | (s[i + 1] & 0x3FF)));
            ++i;
        } else {
            append_utf8(out, scalar_or_replacement(u));
        }
    }
    return out;
}

} // namespace Vqe::lenient
