/*
 * The decoder takes a whole sequence when it is well formed and otherwise carries one byte as an
 * escape. It never produces a surrogate from a real sequence, so the encoder can treat the escape
 * range as bytes without ambiguity.
 */
#include "unicode/ByteEscapes.h"

#include "unicode/CodePoint.h"

namespace Vqe {

namespace {

constexpr char32_t kByteEscapeFirst = 0xDC80;
constexpr char32_t kByteEscapeLast = 0xDCFF;

} // namespace

std::u32string decode_keeping_bytes(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The leading bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. Continuation bytes and 0xF8 upwards give 0 and are escaped.
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        // Checking the length first keeps text[i + k] below inside the text.
        bool ok = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = utf8_is_continuation(c);
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates would not come back byte for byte.
        if (ok && ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            // A byte under 0x80 is always accepted, so b is at least 0x80 here and the result lies
            // in U+DC80 to U+DCFF.
            out.push_back(0xDC00 + b);
            // Steps one byte, not n, so the rest is examined afresh: E2 82 41 gives U+DCE2, U+DC82
            // and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

std::string encode_keeping_bytes(std::u32string_view points)
{
    std::string out;
    out.reserve(points.size());
    for (const char32_t cp : points) {
        if (cp >= kByteEscapeFirst && cp <= kByteEscapeLast)
            out.push_back(static_cast<char>(cp - 0xDC00));
        else
            utf8_append(out, cp);
    }
    return out;
}

} // namespace Vqe
