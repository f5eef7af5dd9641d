// UTF-16 <-> UTF-8 buffer converters with in-out lengths.
#include "encoding/Utf16Buffers.h"
#include "unicode/CodePoint.h"

#include <cstdint>

namespace VQDB {

namespace {

bool IsHigh(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Used for big-endian input only, where the output may be filled to its last byte; little-endian
// input goes by a fixed margin instead.
long Utf8Width(std::uint32_t cp)
{
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    return 4;
}

unsigned char* PutUtf8(std::uint32_t cp, unsigned char* out)
{
    return reinterpret_cast<unsigned char*>(Vqe::utf8_from_codepoint(cp, reinterpret_cast<char*>(out)));
}

long FromUtf16(unsigned char* out, long* outlen, const unsigned char* in, long* inlen, bool little)
{
    if (!out || !outlen || !inlen) return -1;
    // No input is an empty success, unlike a null output or length pointer.
    if (!in) {
        *outlen = 0;
        *inlen = 0;
        return 0;
    }
    if (*inlen < 0) *inlen = 0;
    // The odd byte is not counted as consumed, so the caller can pass it again with its other
    // half.
    if (*inlen % 2) --*inlen;
    // Both lengths are read before the results overwrite them. For little-endian input a capacity
    // of 5 converts nothing, as 0 + 5 >= 5, and one of 6 takes a single character.
    const long capacity = *outlen;
    const long size = *inlen;
    auto unit = [in, little](long at) -> std::uint32_t {
        return little ? (in[at] | (in[at + 1] << 8)) : ((in[at] << 8) | in[at + 1]);
    };
    long written = 0;
    long consumed = 0;
    while (consumed < size) {
        // Little-endian input is converted only while a whole code point of
        // up to four bytes, and a margin, is sure to fit.
        if (little && written + 5 >= capacity) break;
        std::uint32_t cp = unit(consumed);
        long units = 1;
        if (IsHigh(cp)) {
            // Big-endian input is taken as complete, so a high surrogate at its end is ill-formed
            // there. Little-endian input stops with success, and the consumed count stays in front
            // of the surrogate.
            if (consumed + 2 >= size) {
                if (little) break; // the pair may follow in the next piece
                *outlen = written;
                *inlen = consumed;
                return -2;
            }
            const std::uint32_t low = unit(consumed + 2);
            if (!IsLow(low)) {
                *outlen = written;
                *inlen = consumed;
                return -2;
            }
            cp = 0x10000 + (((cp & 0x3FF) << 10) | (low & 0x3FF));
            units = 2;
        }
        if (!little && written + Utf8Width(cp) > capacity) break;
        written = static_cast<long>(PutUtf8(cp, out + written) - out);
        // Moves on only after the write, so any stop leaves the count at the start of a code
        // point.
        consumed += 2 * units;
    }
    *outlen = written;
    *inlen = consumed;
    return written;
}

} // namespace

long UTF16LEToUTF8(unsigned char* out, long* outlen, const unsigned char* in, long* inlen)
{
    return FromUtf16(out, outlen, in, inlen, true);
}

long UTF16BEToUTF8(unsigned char* out, long* outlen, const unsigned char* in, long* inlen)
{
    return FromUtf16(out, outlen, in, inlen, false);
}

long UTF8ToUTF16LE(unsigned char* out, long* outlen, const unsigned char* in, long* inlen)
{
    if (!out || !outlen || !inlen) return -1;
    if (!in) {
        *outlen = 0;
        *inlen = 0;
        return 0;
    }
    // Rounded down to whole units: 5 bytes of room count as 4.
    const long capacity = *outlen < 0 ? 0 : (*outlen & ~1L);
    const long size = *inlen < 0 ? 0 : *inlen;
    long written = 0;
    long consumed = 0;
    while (consumed < size) {
        const unsigned char c = in[consumed];
        std::uint32_t value;
        long trailing;
        if (c < 0x80) {
            value = c;
            trailing = 0;
        } else if (c >= 0xC0 && c <= 0xDF) {
            value = c & 0x1F;
            trailing = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            value = c & 0x0F;
            trailing = 2;
        } else if (c >= 0xF0 && c <= 0xF7) {
            value = c & 0x07;
            trailing = 3;
        } else {
            *outlen = written;
            *inlen = consumed;
            // Reached for a lead byte of 80 to BF or F8 to FF; the consumed count points at that
            // byte.
            return -2;
        }
        // A sequence cut off by the end of input is left for the next call: E2 82 alone has one
        // byte after the lead where two are needed, so nothing is consumed.
        if (size - consumed - 1 < trailing) break;
        // Kept apart from consumed, so that stopping for lack of room leaves the whole sequence
        // unread.
        long next = consumed + 1;
        for (long k = 0; k < trailing; ++k) {
            const unsigned char b = in[next++];
            // A byte that does not continue the sequence ends it; it is
            // consumed with it.
            if ((b & 0xC0) != 0x80) break;
            // Six bits a step: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            value = (value << 6) | (b & 0x3F);
        }
        if (value > 0x10FFFF) break;
        const long room = value < 0x10000 ? 2 : 4;
        // Room for both units is checked at once, so a surrogate pair is never split between two
        // calls.
        if (written + room > capacity) break;
        if (value < 0x10000) {
            out[written++] = static_cast<unsigned char>(value & 0xFF);
            out[written++] = static_cast<unsigned char>(value >> 8);
        } else {
            // For 0x1F600, 0xF600 >> 10 = 0x3D gives D83D. Taking off 0x10000 leaves the low ten
            // bits alone, so the other half comes straight from value: 0x200 gives DE00.
            const std::uint32_t high = 0xD800 | ((value - 0x10000) >> 10);
            const std::uint32_t low = 0xDC00 | (value & 0x3FF);
            out[written++] = static_cast<unsigned char>(high & 0xFF);
            out[written++] = static_cast<unsigned char>(high >> 8);
            out[written++] = static_cast<unsigned char>(low & 0xFF);
            out[written++] = static_cast<unsigned char>(low >> 8);
        }
        consumed = next;
    }
    *outlen = written;
    *inlen = consumed;
    return written;
}

} // namespace VQDB
