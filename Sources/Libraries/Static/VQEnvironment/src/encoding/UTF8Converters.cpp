// UTF-16 / UTF-32 / system bytes to UTF-8.
#include "encoding/UTF8Converters.h"
#include "unicode/CodePoint.h"

namespace Vqe::Encoding {

namespace {

// Gives the room a value needs before anything is written, by the same ranges as the byte patterns
// of cp2UTF8. The two must agree, or the capacity checks below would let a write pass the end of
// the buffer.
std::size_t PatternWidth(std::uint32_t cp) noexcept
{
    if (cp <= 0x7F) return 1;
    if (cp <= 0x7FF) return 2;
    if (cp <= 0xFFFF) return 3;
    return 4;
}

bool IsHigh(std::uint32_t u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(std::uint32_t u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }

// Built from single bytes, so the input needs no alignment and the machine's own byte order plays
// no part: AC 20 read as little-endian gives 0x20AC.
std::uint32_t Unit16(const unsigned char* p, bool little) noexcept
{
    return little ? (p[0] | (p[1] << 8)) : ((p[0] << 8) | p[1]);
}

std::uint32_t Unit32(const unsigned char* p, bool little) noexcept
{
    return little ? (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                     std::uint32_t(p[3]) << 24)
                  : (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
                     std::uint32_t(p[3]));
}

std::optional<std::size_t> FromUTF16(const void* input, std::size_t inBytes, char* out, std::size_t capacity,
                                     bool little) noexcept
{
    const auto* in = static_cast<const unsigned char*>(input);
    const std::size_t units = inBytes / 2;
    std::size_t written = 0;
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t cp = Unit16(in + 2 * i, little);
        if (IsHigh(cp)) {
            // A high surrogate as the last unit: little-endian input drops it,
            // big-endian input counts it as ill-formed.
            if (i + 1 == units) return little ? std::optional<std::size_t>(written) : std::nullopt;
            const std::uint32_t low = Unit16(in + 2 * (i + 1), little);
            // Only a high surrogate leads to this check. A low one met on its own passes the test
            // above and is written as a plain three-byte value.
            if (!IsLow(low)) return std::nullopt;
            // Each surrogate carries ten bits: D83D DE00 gives 0x3D << 10 | 0x200 = 0xF600, and
            // adding 0x10000 makes 0x1F600.
            cp = 0x10000 + (((cp & 0x3FF) << 10) | (low & 0x3FF));
            ++i;
        }
        // Tested before the write, so the output never ends inside a character.
        if (written + PatternWidth(cp) > capacity) break;
        written = static_cast<std::size_t>(UTF8::cp2UTF8(cp, out + written) - out);
    }
    return written;
}

std::optional<std::size_t> FromUTF32(const void* input, std::size_t inBytes, char* out, std::size_t capacity,
                                     bool little) noexcept
{
    const auto* in = static_cast<const unsigned char*>(input);
    std::size_t written = 0;
    // With 9 input bytes this runs at 0 and 4 and stops at 8, since 8 + 4 > 9.
    for (std::size_t i = 0; i + 4 <= inBytes; i += 4) {
        const std::uint32_t cp = Unit32(in + i, little);
        if (written + PatternWidth(cp) > capacity) break;
        written = static_cast<std::size_t>(UTF8::cp2UTF8(cp, out + written) - out);
    }
    return written;
}

template <class Convert>
U8CString Converted(const void* in, std::size_t inBytes, std::size_t capacity, Convert convert)
{
    // Leaves before convert is called, so a null pointer with length 0 is never read.
    if (inBytes == 0) return U8CString();
    U8CString result;
    char* buf = result.GetBufferBytes(capacity);
    const auto n = convert(in, inBytes, buf, capacity);
    // The partial output of a failed conversion is dropped along with result.
    if (!n) return U8CString();
    result.ReleaseBufferBytes(*n);
    return result;
}

} // namespace

char* UTF8::cp2UTF8(std::uint32_t cp, char* out) noexcept
{
    return utf8_from_codepoint(cp, out);
}

std::optional<std::size_t> UTF8::UTF16LEToUTF8(const void* in, std::size_t inBytes, char* out,
                                               std::size_t capacity) noexcept
{
    return FromUTF16(in, inBytes, out, capacity, true);
}

std::optional<std::size_t> UTF8::UTF16BEToUTF8(const void* in, std::size_t inBytes, char* out,
                                               std::size_t capacity) noexcept
{
    return FromUTF16(in, inBytes, out, capacity, false);
}

std::optional<std::size_t> UTF8::UTF32LEToUTF8(const void* in, std::size_t inBytes, char* out,
                                               std::size_t capacity) noexcept
{
    return FromUTF32(in, inBytes, out, capacity, true);
}

std::optional<std::size_t> UTF8::UTF32BEToUTF8(const void* in, std::size_t inBytes, char* out,
                                               std::size_t capacity) noexcept
{
    return FromUTF32(in, inBytes, out, capacity, false);
}

U8CString UTF8::FromUTF16LE(const void* in, std::size_t inBytes)
{
    // Twice the input is always enough: a two-byte unit becomes at most three bytes and a
    // four-byte pair becomes four, so the conversion cannot stop early for lack of room.
    return Converted(in, inBytes, 2 * inBytes, UTF16LEToUTF8);
}

U8CString UTF8::FromUTF16BE(const void* in, std::size_t inBytes)
{
    return Converted(in, inBytes, 2 * inBytes, UTF16BEToUTF8);
}

U8CString UTF8::FromUTF32LE(const void* in, std::size_t inBytes)
{
    // Four input bytes give at most four output bytes, so the input size is enough room.
    return Converted(in, inBytes, inBytes, UTF32LEToUTF8);
}

U8CString UTF8::FromUTF32BE(const void* in, std::size_t inBytes)
{
    return Converted(in, inBytes, inBytes, UTF32BEToUTF8);
}

// A null pointer counts as empty whatever length comes with it.
U8CString UTF8::FromSystem(const char* in, std::size_t inBytes) { return U8CString(in, in ? inBytes : 0); }

} // namespace Vqe::Encoding
