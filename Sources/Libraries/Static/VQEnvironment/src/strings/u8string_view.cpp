// Vqe::u8string_view: code-point positions over viewed bytes.
#include "strings/u8string_view.h"

#include "strings/CodePointRules.h"
#include "unicode/CodePoint.h"
#include "unicode/Collation.h"
#include "unicode/UnicodeData.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Vqe {

using namespace cprules;

namespace {

// Whether the NUL-terminated set holds the code point; an empty set holds
// nothing.
struct SetMembers {
    // A null set leaves cps null and count at 0, so contains then answers false for each code
    // point. The default member initialisers run before this body, so the count written here is
    // not reset afterwards.
    explicit SetMembers(const char* set)
    {
        if (set) cps.reset(utf8_to_ucs4_fast(set, npos, &count));
    }
    // A linear scan in which the end pointer doubles as the not-found result. With no decoded
    // array both ends are the same null pointer and nothing matches.
    bool contains(std::uint32_t cp) const { return std::find(cps.get(), cps.get() + count, cp) != cps.get() + count; }
    // The decoded array is owned here and released through utf8_free, which is why the deleter is
    // a plain function pointer given at initialisation.
    std::unique_ptr<std::uint32_t, void (*)(void*)> cps{nullptr, utf8_free};
    std::size_t count = 0;
};

} // namespace

// ---------------------------------------------------------------- construction

u8string_view u8string_view::Counted(std::string_view source, size_type pos, size_type count) noexcept
{
    // Clamping to the source size turns a position past the end into an empty view that points at
    // the end of the source, not outside it.
    const std::size_t start = std::min(PositionToOffset(source, pos), source.size());
    std::size_t off = start;
    std::size_t taken = 0;
    // Stops at whichever comes first, the requested count or the end, so npos as count means the
    // rest. For the bytes 61 C3 B1 62 with pos 1 and count 100, off goes 1, 3, 4 and taken ends at
    // 2.
    while (taken < count && off < source.size()) {
        off = NextOffset(source, off);
        ++taken;
    }
    // Both lengths are known by now, so the private constructor stores them without a second count
    // over the bytes.
    return u8string_view(source.data() + start, off - start, taken);
}

// Null text keeps the member defaults: null data, zero bytes, zero code points.
u8string_view::u8string_view(const char* text) noexcept
{
    if (!text) return;
    m_data = text;
    m_bytes = std::strlen(text);
    m_count = CountCodepoints(bytes());
}

// The count is in code points and is turned into bytes here; npos means up to the NUL. Two code
// points of a, U+00F1, b become three bytes.
u8string_view::u8string_view(const char* text, size_type count) noexcept
{
    if (!text) return;
    const std::size_t n = count == npos ? std::strlen(text) : TextCountToBytes(text, count);
    m_data = text;
    m_bytes = n;
    // Counted from the bytes and not copied from count, since count may ask for more than the text
    // holds: asking for 100 of a three-character text must still give a length of 3.
    m_count = CountCodepoints(bytes());
}

// Goes through c_str() and strlen, so the view ends at the first NUL.
u8string_view::u8string_view(const u8string& s) noexcept : u8string_view(s.c_str()) {}

u8string_view::u8string_view(const u8string& s, size_type count) noexcept : u8string_view(s.c_str(), count) {}

// Works on str() and its size, with no search for a NUL, unlike the two forms above. The range is
// clamped by Counted.
u8string_view::u8string_view(const u8string& s, size_type pos, size_type count) noexcept
    : u8string_view(Counted(s.str(), pos, count))
{
}

u8string_view::u8string_view(const u8string_view& v, size_type pos, size_type count) noexcept
    : u8string_view(Counted(v.bytes(), pos, count))
{
}

// The size comes from the string itself, so embedded NUL bytes are part of the view.
u8string_view::u8string_view(const std::string& s) noexcept : u8string_view(std::string_view(s)) {}

u8string_view::u8string_view(std::string_view v) noexcept
    : m_bytes(v.size()), m_data(v.data()), m_count(CountCodepoints(v))
{
}

// ---------------------------------------------------------------- access

std::uint32_t u8string_view::operator[](size_type i) const noexcept
{
    // The code-point index has to be turned into a byte offset before decoding. An index past the
    // end gives 0; a view may also contain NUL characters, so 0 alone does not tell the two cases
    // apart.
    const std::size_t off = PositionToOffset(bytes(), i);
    return off < m_bytes ? CodepointAt(bytes(), off) : 0;
}

void u8string_view::swap(u8string_view& other) noexcept
{
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_data, other.m_data);
    std::swap(m_count, other.m_count);
}

// ---------------------------------------------------------------- narrowing

void u8string_view::remove_prefix(size_type n) noexcept
{
    // The cut is measured against the unchanged view and applied once afterwards; moving m_data
    // inside the loop would make the offsets in cut refer to a different start.
    std::size_t cut = 0;
    for (size_type k = 0; k < n && cut < m_bytes; ++k) cut = NextOffset(bytes(), cut);
    m_data += cut;
    m_bytes -= cut;
    // The comparison keeps the unsigned subtraction from wrapping when n exceeds the length.
    // Removing 2 from a, U+00F1, b moves cut to 1 and then 3, leaving one byte and a count of 1.
    m_count = n >= m_count ? 0 : m_count - n;
}

void u8string_view::remove_suffix(size_type n) noexcept
{
    std::size_t end = m_bytes;
    for (size_type k = 0; k < n && end > 0; ++k) end = PrevOffset(bytes(), end);
    m_bytes = end;
    // Stepping back over ill-formed text can disagree with the forward
    // count, so count what is left.
    m_count = CountCodepoints(bytes());
}

u8string_view& u8string_view::trim_left() noexcept
{
    // Testing the lead byte is enough because each pass drops one byte and one code point
    // together, which agrees only for one-byte white space. The cast keeps bytes from 0x80 up from
    // turning negative before they become a code point.
    while (m_bytes > 0 && u8char::isspace(static_cast<unsigned char>(m_data[0]))) {
        ++m_data;
        --m_bytes;
        --m_count;
    }
    return *this;
}

u8string_view& u8string_view::trim_right() noexcept
{
    while (m_bytes > 0) {
        // The whole last character is decoded, not just its last byte: a trailing A0 may be the
        // second half of C2 A0, which has to stay.
        const std::size_t last = PrevOffset(bytes(), m_bytes);
        if (!u8char::isspace(CodepointAt(bytes(), last))) break;
        // White space is one byte wide.
        --m_bytes;
        --m_count;
    }
    return *this;
}

// The right trim runs on the view already shortened on the left, through the returned reference.
u8string_view& u8string_view::trim() noexcept { return trim_left().trim_right(); }

u8string_view& u8string_view::trim_left(const char* set)
{
    // With nothing to trim, the set is not decoded at all.
    if (m_bytes == 0) return *this;
    const SetMembers members(set);
    while (m_bytes > 0) {
        if (!members.contains(CodepointAt(bytes(), 0))) break;
        // The view's start moves on each pass, so the next character is again at offset 0. The
        // width is taken before m_data changes, and the count drops by one per character whatever
        // its width.
        const std::size_t w = NextOffset(bytes(), 0);
        m_data += w;
        m_bytes -= w;
        --m_count;
    }
    return *this;
}

u8string_view& u8string_view::trim_right(const char* set)
{
    if (m_bytes == 0) return *this;
    const SetMembers members(set);
    // The count is left alone while characters are dropped and redone once at the end, for the
    // reason given in remove_suffix. The flag saves that pass over the text when nothing was
    // removed.
    bool trimmed = false;
    while (m_bytes > 0) {
        const std::size_t last = PrevOffset(bytes(), m_bytes);
        if (!members.contains(CodepointAt(bytes(), last))) break;
        m_bytes = last;
        trimmed = true;
    }
    if (trimmed) m_count = CountCodepoints(bytes());
    return *this;
}

// Each side decodes the set for itself. With set x, xax becomes ax and then a; if the left trim
// empties the view, the right one returns at once.
u8string_view& u8string_view::trim(const char* set) { return trim_left(set).trim_right(set); }

// ---------------------------------------------------------------- producing

u8string u8string_view::remove(std::uint32_t cp) const
{
    if (m_count == 0) return u8string();
    std::string out;
    // The result can only be as long as the view or shorter, so one reservation is enough.
    out.reserve(m_bytes);
    const auto b = bytes();
    for (std::size_t off = 0; off < m_bytes;) {
        const std::size_t next = NextOffset(b, off);
        // Kept characters are copied as slices of the original bytes and not encoded again, so the
        // decoded value serves only for the comparison.
        if (CodepointAt(b, off) != cp) out.append(b.substr(off, next - off));
        off = next;
    }
    return u8string(std::move(out));
}

// Only the first code point of text counts; anything after it is ignored. Null or empty text
// passes kInvalidCodepoint on to the form above.
u8string u8string_view::remove(const char* text) const
{
    std::size_t len = 0;
    const std::uint32_t cp = text && *text ? utf8_to_codepoint(text, len) : kInvalidCodepoint;
    return remove(cp);
}

u8string u8string_view::make_reverse() const
{
    if (m_count == 0) return u8string();
    std::string out;
    out.reserve(m_bytes);
    const auto b = bytes();
    std::size_t end = m_bytes;
    for (size_type k = 0; k < m_count && end > 0; ++k) {
        // Characters are taken from the back, but the bytes within each keep their order: 61 C3 B1
        // 62 becomes 62 C3 B1 61. The unit is the code point, so a combining mark ends up ahead of
        // its base letter.
        const std::size_t start = PrevOffset(b, end);
        out.append(b.substr(start, end - start));
        end = start;
    }
    return u8string(std::move(out));
}

u8string u8string_view::casefold() const
{
    // Reading the pointer through bytes() gives casefold_impl a non-null pointer even for a
    // default view.
    return u8string(casefold_impl(bytes().data(), static_cast<std::ptrdiff_t>(m_bytes)));
}

// ---------------------------------------------------------------- searching

namespace {
// Takes and returns code-point positions but searches bytes in between. Looking for b in a,
// U+00F1, b hits byte offset 3, which is reported as index 2.
std::size_t Find(std::string_view s, std::string_view needle, std::size_t pos)
{
    const std::size_t off = PositionToOffset(s, pos);
    if (off == npos) return npos;
    return OffsetToIndex(s, s.find(needle, off));
}
// No early return for npos is needed as in Find: std::string_view::rfind takes an offset of npos
// as a search from the very end, which is what the default position asks for.
std::size_t RFind(std::string_view s, std::string_view needle, std::size_t pos)
{
    return OffsetToIndex(s, s.rfind(needle, PositionToOffset(s, pos)));
}
// The returned view points into buf, so the caller's array must stay alive until the search is
// over. Four bytes hold the longest UTF-8 sequence.
std::string_view CodepointNeedle(std::uint32_t cp, char (&buf)[4])
{
    const char* end = utf8_from_codepoint(cp, buf);
    return std::string_view(buf, static_cast<std::size_t>(end - buf));
}
} // namespace

using size_type = u8string_view::size_type;

size_type u8string_view::find(const u8string_view& v, size_type pos) const noexcept { return Find(bytes(), v.bytes(), pos); }
size_type u8string_view::find(const u8string& s, size_type pos) const noexcept { return Find(bytes(), s.str(), pos); }
// The text turns into a std::string_view on the way, so it must be non-null and NUL-terminated.
size_type u8string_view::find(const char* text, size_type pos) const noexcept { return Find(bytes(), text, pos); }
size_type u8string_view::find(const char* text, size_type pos, size_type count) const noexcept
{
    // An npos count is reported as a miss here, whereas the constructor from text and count reads
    // it as up to the NUL.
    if (count == npos) return npos;
    return Find(bytes(), std::string_view(text, TextCountToBytes(text, count)), pos);
}
size_type u8string_view::find(std::uint32_t cp, size_type pos) const noexcept
{
    char buf[4];
    return Find(bytes(), CodepointNeedle(cp, buf), pos);
}
// Compares a single raw byte; the one-byte view of the parameter is valid for the duration of the
// call.
size_type u8string_view::find(char c, size_type pos) const noexcept { return Find(bytes(), std::string_view(&c, 1), pos); }

size_type u8string_view::rfind(const u8string_view& v, size_type pos) const noexcept { return RFind(bytes(), v.bytes(), pos); }
size_type u8string_view::rfind(const u8string& s, size_type pos) const noexcept { return RFind(bytes(), s.str(), pos); }
size_type u8string_view::rfind(const char* text, size_type pos) const noexcept { return RFind(bytes(), text, pos); }
size_type u8string_view::rfind(const char* text, size_type pos, size_type count) const noexcept
{
    if (count == npos) return npos;
    return RFind(bytes(), std::string_view(text, TextCountToBytes(text, count)), pos);
}
size_type u8string_view::rfind(std::uint32_t cp, size_type pos) const noexcept
{
    char buf[4];
    return RFind(bytes(), CodepointNeedle(cp, buf), pos);
}
size_type u8string_view::rfind(char c, size_type pos) const noexcept { return RFind(bytes(), std::string_view(&c, 1), pos); }

// The forms from here to find_last_not_of share a few helpers. The final flag selects members
// (false) or non-members (true); a view passes its byte length because it may lack a NUL, the
// others pass npos.
size_type u8string_view::find_first_of(const u8string_view& set, size_type pos) const
{
    return FindFirstOfSet(bytes(), pos, set.bytes().data(), set.size(), false);
}
size_type u8string_view::find_first_of(const u8string& set, size_type pos) const
{
    return FindFirstOfSet(bytes(), pos, set.c_str(), npos, false);
}
size_type u8string_view::find_first_of(const char* set, size_type pos) const
{
    return FindFirstOfSet(bytes(), pos, set, npos, false);
}
// The set length is in bytes here, unlike the count of find and rfind, which is in code points.
size_type u8string_view::find_first_of(const char* set, size_type pos, size_type setBytes) const
{
    return FindFirstOfSet(bytes(), pos, set, setBytes, false);
}
size_type u8string_view::find_last_of(const u8string_view& set, size_type pos) const
{
    return FindLastOfSet(bytes(), pos, set.bytes().data(), set.size(), false);
}
size_type u8string_view::find_last_of(const u8string& set, size_type pos) const
{
    return FindLastOfSet(bytes(), pos, set.c_str(), npos, false);
}
size_type u8string_view::find_last_of(const char* set, size_type pos) const
{
    return FindLastOfSet(bytes(), pos, set, npos, false);
}
size_type u8string_view::find_last_of(const char* set, size_type pos, size_type setBytes) const
{
    return FindLastOfSet(bytes(), pos, set, setBytes, false);
}
size_type u8string_view::find_first_not_of(const u8string_view& set, size_type pos) const
{
    return FindFirstOfSet(bytes(), pos, set.bytes().data(), set.size(), true);
}
size_type u8string_view::find_first_not_of(const u8string& set, size_type pos) const
{
    return FindFirstOfSet(bytes(), pos, set.c_str(), npos, true);
}
size_type u8string_view::find_first_not_of(const char* set, size_type pos) const
{
    return FindFirstOfSet(bytes(), pos, set, npos, true);
}
size_type u8string_view::find_first_not_of(const char* set, size_type pos, size_type setBytes) const
{
    return FindFirstOfSet(bytes(), pos, set, setBytes, true);
}
size_type u8string_view::find_first_not_of(std::uint32_t cp, size_type pos) const noexcept
{
    return FindFirstNotCodepoint(bytes(), pos, cp);
}
size_type u8string_view::find_first_not_of(char c, size_type pos) const noexcept
{
    return FindFirstNotByte(bytes(), pos, c);
}
size_type u8string_view::find_last_not_of(const u8string_view& set, size_type pos) const
{
    return FindLastOfSet(bytes(), pos, set.bytes().data(), set.size(), true);
}
size_type u8string_view::find_last_not_of(const u8string& set, size_type pos) const
{
    return FindLastOfSet(bytes(), pos, set.c_str(), npos, true);
}
size_type u8string_view::find_last_not_of(const char* set, size_type pos) const
{
    return FindLastOfSet(bytes(), pos, set, npos, true);
}
size_type u8string_view::find_last_not_of(const char* set, size_type pos, size_type setBytes) const
{
    return FindLastOfSet(bytes(), pos, set, setBytes, true);
}
size_type u8string_view::find_last_not_of(std::uint32_t cp, size_type pos) const noexcept
{
    return FindLastNotCodepoint(bytes(), pos, cp);
}
size_type u8string_view::find_last_not_of(char c, size_type pos) const noexcept
{
    return FindLastNotByte(bytes(), pos, c);
}

size_type u8string_view::find_one_of(const char* set) const
{
    if (m_bytes == 0) return npos;
    const SetMembers members(set);
    const auto b = bytes();
    size_type index = 0;
    // off moves by bytes and index by characters, in step, so the result is a code-point position
    // without a conversion afterwards.
    for (std::size_t off = 0; off < m_bytes; off = NextOffset(b, off), ++index)
        if (members.contains(CodepointAt(b, off))) return index;
    return npos;
}

size_type u8string_view::find_one_of(const u8string_view& set) const
{
    if (m_bytes == 0) return npos;
    std::size_t count = 0;
    // SetMembers reads up to a NUL, which a view need not have, so the set is decoded here with
    // its byte length.
    std::unique_ptr<std::uint32_t, void (*)(void*)> members(
        utf8_to_ucs4_fast(set.bytes().data(), set.size(), &count), utf8_free);
    const auto b = bytes();
    size_type index = 0;
    for (std::size_t off = 0; off < m_bytes; off = NextOffset(b, off), ++index) {
        const std::uint32_t cp = CodepointAt(b, off);
        if (std::find(members.get(), members.get() + count, cp) != members.get() + count) return index;
    }
    return npos;
}

bool u8string_view::is_raw_str_contain(const char* text, std::uint32_t cp) noexcept
{
    if (!text) return false;
    const char* end = text + std::strlen(text);
    for (const char* p = text; p < end;) {
        std::size_t len = 0;
        // The end pointer bounds the decoder, so a sequence cut short by the NUL is not read past
        // it: E2 82 at the end does not match U+20AC.
        if (utf8_to_codepoint(p, end, len) == cp) return true;
        // A reported length of 0 still moves on by one byte; otherwise the loop would never
        // finish.
        p += len ? len : 1;
    }
    return false;
}

// ---------------------------------------------------------------- comparing

std::string_view u8string_view::Range(size_type pos, size_type n) const noexcept
{
    // Counted clamps both ends, so a range past the end compares as empty text and no exception is
    // raised.
    return Counted(bytes(), pos, n).bytes();
}

namespace {
int CompareBytes(std::string_view a, std::string_view b) noexcept
{
    const std::size_t common = std::min(a.size(), b.size());
    // memcmp compares unsigned bytes, which for well-formed UTF-8 is also code-point order. It is
    // skipped for zero bytes, since an empty range can carry a null pointer.
    const int c = common ? std::memcmp(a.data(), b.data(), common) : 0;
    if (c != 0) return c;
    // Reached when the common part is equal: abc against abcdef ties over 3 bytes, and the shorter
    // side gives -1.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
// Null text counts as empty, tn is in code points, and npos takes everything up to the NUL.
std::string_view TextRange(const char* text, size_type tn) noexcept
{
    if (!text) return {};
    return std::string_view(text, tn == npos ? std::strlen(text) : TextCountToBytes(text, tn));
}
// Folding produces owned strings, which also supplies the terminating NUL that a view's own bytes
// may lack. Both must live until the collation returns.
int CollateFolded(std::string_view a, std::string_view b)
{
    const std::string fa = casefold_impl(a.data(), static_cast<std::ptrdiff_t>(a.size()));
    const std::string fb = casefold_impl(b.data(), static_cast<std::ptrdiff_t>(b.size()));
    return utf8_collate(fa.c_str(), fb.c_str());
}
} // namespace

int u8string_view::compare(const u8string_view& v) const noexcept { return CompareBytes(bytes(), v.bytes()); }
int u8string_view::compare(size_type pos, size_type n, const u8string_view& v) const noexcept
{
    return CompareBytes(Range(pos, n), v.bytes());
}
int u8string_view::compare(size_type pos, size_type n, const u8string_view& v, size_type vpos, size_type vn) const noexcept
{
    return CompareBytes(Range(pos, n), v.Range(vpos, vn));
}
int u8string_view::compare(size_type pos, size_type n, const char* text, size_type tn) const noexcept
{
    return CompareBytes(Range(pos, n), TextRange(text, tn));
}

int u8string_view::compare_nocase(const u8string_view& v) const { return CollateFolded(bytes(), v.bytes()); }
int u8string_view::compare_nocase(size_type pos, size_type n, const u8string_view& v) const
{
    return CollateFolded(Range(pos, n), v.bytes());
}
int u8string_view::compare_nocase(size_type pos, size_type n, const u8string_view& v, size_type vpos,
                                  size_type vn) const
{
    return CollateFolded(Range(pos, n), v.Range(vpos, vn));
}
int u8string_view::compare_nocase(size_type pos, size_type n, const char* text, size_type tn) const
{
    return CollateFolded(Range(pos, n), TextRange(text, tn));
}

std::ostream& operator<<(std::ostream& out, const u8string_view& v)
{
    // write() sends exactly size() bytes, embedded NULs included, and ignores any field width set
    // on the stream.
    return out.write(v.bytes().data(), static_cast<std::streamsize>(v.size()));
}

} // namespace Vqe
