// Position rules and set searches of the code-point string and view.
#include "strings/CodePointRules.h"

#include "unicode/CodePoint.h"
#include "unicode/UnicodeData.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Vqe::cprules {

namespace {

// The cast keeps bytes of 0x80 and above from turning negative where char is signed. The offset
// must lie below the size.
unsigned char Byte(std::string_view s, std::size_t off) { return static_cast<unsigned char>(s[off]); }

struct Ucs4Free {
    void operator()(std::uint32_t* p) const noexcept { utf8_free(p); }
};

// The set's code points, decoded within its bytes and never beyond a NUL.
struct DecodedSet {
    // A setBytes of npos means a NUL-terminated set; otherwise the set ends at setBytes or at an
    // earlier NUL. A null set is empty, so contains is false for every code point.
    DecodedSet(const char* set, std::size_t setBytes)
    {
        if (!set) set = "";
        std::size_t n = setBytes == npos ? std::strlen(set) : static_cast<std::size_t>(
                                                                   std::find(set, set + setBytes, '\0') - set);
        cps.reset(utf8_to_ucs4_fast(set, n, &count));
    }
    bool contains(std::uint32_t cp) const
    {
        return std::find(cps.get(), cps.get() + count, cp) != cps.get() + count;
    }
    std::unique_ptr<std::uint32_t, Ucs4Free> cps;
    std::size_t count = 0;
};

} // namespace

// Needs an offset below the size, as it reads the byte there. The minimum holds a sequence cut off
// at the end inside the text: width 3 at offset 4 of 5 bytes gives 5, not 7.
std::size_t NextOffset(std::string_view bytes, std::size_t off) noexcept
{
    return std::min(bytes.size(), off + utf8_lead_width(Byte(bytes, off)));
}

// Steps over continuation bytes to the start of the code point before off. In "aéb" (61 C3 A9 62)
// offset 3 goes to 2, a continuation byte, and on to 1. Offset 0 stays 0, so backward loops must
// test for it themselves.
std::size_t PrevOffset(std::string_view bytes, std::size_t off) noexcept
{
    if (off == 0) return 0;
    --off;
    while (off > 0 && utf8_is_continuation(Byte(bytes, off))) --off;
    return off;
}

std::uint32_t CodepointAt(std::string_view bytes, std::size_t off) noexcept
{
    // Required by the decoder but not used: the scans move on with NextOffset.
    std::size_t len = 0;
    return utf8_to_codepoint(bytes.data() + off, bytes.data() + bytes.size(), len);
}

// A position past the end gives the offset where the walk stopped, at a NUL or at the size: in
// "aéb" position 2 gives 3 and position 9 gives 4. npos passes through, so callers must handle it.
std::size_t PositionToOffset(std::string_view bytes, std::size_t pos) noexcept
{
    if (pos == 0 || pos == npos) return pos;
    std::size_t off = 0;
    for (std::size_t k = 0; k < pos && off < bytes.size() && bytes[off] != '\0'; ++k) off = NextOffset(bytes, off);
    return off;
}

std::size_t CountToBytes(std::string_view bytes, std::size_t from, std::size_t count) noexcept
{
    if (count == 0 || count == npos) return count;
    std::size_t off = from;
    for (std::size_t k = 0; k < count; ++k) {
        // Too few code points left gives npos, meaning the rest of the text. In "aéb" from offset
        // 1, a count of 2 gives 3 bytes and a count of 3 gives npos. A NUL does not stop this
        // walk.
        if (off >= bytes.size()) return npos;
        off = NextOffset(bytes, off);
    }
    return off - from;
}

std::size_t TextCountToBytes(const char* text, std::size_t count) noexcept
{
    if (count == 0 || count == npos) return count;
    if (!text) return 0;
    std::size_t off = 0;
    for (std::size_t k = 0; k < count && text[off] != '\0'; ++k) {
        const std::size_t w = utf8_lead_width(static_cast<unsigned char>(text[off]));
        // The text has no known size, so a sequence is crossed byte by byte and a cut-off one
        // cannot carry the walk past the terminator: E2 82 00 with count 1 gives 2, although the
        // lead byte announces 3.
        std::size_t step = 1;
        while (step < w && text[off + step] != '\0') ++step;
        off += step;
    }
    return off;
}

// Counts the code points that start before off, so an offset inside one counts it as passed: in
// "aéb" both 2 and 3 give index 2.
std::size_t OffsetToIndex(std::string_view bytes, std::size_t off) noexcept
{
    if (off == npos) return npos;
    std::size_t index = 0;
    for (std::size_t o = 0; o < off && o < bytes.size(); o = NextOffset(bytes, o)) ++index;
    return index;
}

std::size_t CountCodepoints(std::string_view bytes) noexcept
{
    std::size_t count = 0;
    for (std::size_t o = 0; o < bytes.size(); o = NextOffset(bytes, o)) ++count;
    return count;
}

std::size_t FindFirstOfSet(std::string_view bytes, std::size_t start, const char* set, std::size_t setBytes,
                           bool negate)
{
    if (start == npos) return npos;
    std::size_t off = PositionToOffset(bytes, start);
    const DecodedSet members(set, setBytes);
    // The offset moves in bytes and the index in code points, and the index is what is returned:
    // "b" in "aéb" is found at offset 3 and reported as 2. With negate set, the test accepts code
    // points outside the set.
    for (std::size_t index = start; off < bytes.size(); off = NextOffset(bytes, off), ++index)
        if (members.contains(CodepointAt(bytes, off)) != negate) return index;
    return npos;
}

std::size_t FindLastOfSet(std::string_view bytes, std::size_t start, const char* set, std::size_t setBytes,
                          bool negate)
{
    const DecodedSet members(set, setBytes);
    std::size_t limit = bytes.size();
    if (start != npos) {
        const std::size_t q = PositionToOffset(bytes, start);
        // PrevOffset looks strictly before its argument, so the limit is one byte past the start
        // of the code point at start, which makes that one the first tested. In "aéb" start 1
        // gives limit 2, and the first step lands on 1. A start past the end searches the whole
        // text.
        if (q < bytes.size()) limit = q + 1;
    }
    std::size_t p = limit;
    while (p > 0) {
        p = PrevOffset(bytes, p);
        // The index is worked out on a match alone, since OffsetToIndex walks from the front each
        // time.
        if (members.contains(CodepointAt(bytes, p)) != negate) return OffsetToIndex(bytes, p);
    }
    return npos;
}

std::size_t FindFirstNotCodepoint(std::string_view bytes, std::size_t start, std::uint32_t cp) noexcept
{
    if (start == npos) return npos;
    std::size_t off = PositionToOffset(bytes, start);
    for (std::size_t index = start; off < bytes.size(); off = NextOffset(bytes, off), ++index)
        if (CodepointAt(bytes, off) != cp) return index;
    return npos;
}

// Compares the first byte of each code point. For an ASCII c that is a full comparison, as UTF-8
// lead bytes of longer sequences are all above 0x7F: in "aaé" with 'a' the result is 2.
std::size_t FindFirstNotByte(std::string_view bytes, std::size_t start, char c) noexcept
{
    if (start == npos) return npos;
    std::size_t off = PositionToOffset(bytes, start);
    for (std::size_t index = start; off < bytes.size(); off = NextOffset(bytes, off), ++index)
        if (bytes[off] != c) return index;
    return npos;
}

// Walks forward and remembers the latest mismatch, so the index needs no second pass. The code
// point at start is included, and npos as start covers the whole text. If all of them equal cp, or
// the text is empty, the result is npos.
std::size_t FindLastNotCodepoint(std::string_view bytes, std::size_t start, std::uint32_t cp) noexcept
{
    std::size_t found = npos;
    std::size_t index = 0;
    for (std::size_t off = 0; off < bytes.size() && index <= start; off = NextOffset(bytes, off), ++index)
        if (CodepointAt(bytes, off) != cp) found = index;
    return found;
}

std::size_t FindLastNotByte(std::string_view bytes, std::size_t start, char c) noexcept
{
    std::size_t found = npos;
    std::size_t index = 0;
    // Continuation bytes are stepped over and not compared, so "éaa" with 'a' gives 0, the index
    // of the é.
    for (std::size_t off = 0; off < bytes.size() && index <= start; off = NextOffset(bytes, off), ++index)
        if (bytes[off] != c) found = index;
    return found;
}

} // namespace Vqe::cprules
