// Vqe::U8CString: white space and sets of code points (trimming,
// FindOneOf, ReverseFindOneOf, Tokenize) and case mapping.
//
// A set is a NUL-terminated UTF-8 text whose code points are its members.
// Members are compared as raw bytes against the string's bytes, which keeps
// the common case (a handful of delimiter or quote characters) free of
// decoding.
#include "strings/U8CString.h"

#include "unicode/CodePoint.h"
#include "unicode/UnicodeData.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace Vqe {

namespace {

std::vector<U8CString::UTF8CodepointMatcher> BuildCodepointMatchers(const char* set)
{
    std::vector<U8CString::UTF8CodepointMatcher> matchers;
    if (!set || !*set) return matchers;
    const std::size_t n = std::strlen(set);
    matchers.reserve(n);
    for (std::size_t off = 0; off < n;) {
        // A member cut short by the end of the set is as long as it goes.
        std::size_t w = utf8_lead_width(static_cast<unsigned char>(set[off]));
        if (w > n - off) w = n - off;
        matchers.push_back({set + off, w});
        off += w;
    }
    return matchers;
}

bool IsByteSpace(unsigned char b) { return std::isspace(b) != 0; }

// Simple case mapping without tailoring. Bytes that do not begin a complete
// sequence are kept as they are, so the measuring and the writing pass walk
// alike and neither leaves the text.
template <class Map>
std::size_t MapCase(const char* src, std::size_t length, char* dest, std::size_t capacity, Map map)
{
    const char* p = src;
    const char* end = src + length;
    std::size_t total = 0;
    while (p < end) {
        std::size_t len = 0;
        const std::uint32_t cp = utf8_to_codepoint(p, end, len);
        if (len == 0) {
            if (dest && total < capacity) dest[total] = *p;
            ++total;
            ++p;
            continue;
        }
        p += len;
        const std::uint32_t mapped = map(cp);
        const std::size_t w = utf8_codepoint_width(mapped);
        if (dest && total + w <= capacity) utf8_from_codepoint(mapped, dest + total);
        total += w;
    }
    return total;
}

// The text with every code point mapped: one pass measures, one writes.
std::string CaseMapped(const std::string& text, std::uint32_t (*map)(std::uint32_t) noexcept)
{
    std::string out(MapCase(text.data(), text.size(), nullptr, 0, map), ' ');
    MapCase(text.data(), text.size(), out.data(), out.size(), map);
    return out;
}

} // namespace

// ---------------------------------------------------------------- primitives

bool U8CString::MatchesAt(const UTF8CodepointMatcher* m, std::size_t count, std::size_t off) const noexcept
{
    const std::size_t avail = Size() - off;
    for (std::size_t k = 0; k < count; ++k)
        if (m[k].count <= avail && std::memcmp(m_data.text.data() + off, m[k].bytes, m[k].count) == 0) return true;
    return false;
}

std::optional<std::size_t> U8CString::FindMatching(const UTF8CodepointMatcher* m, std::size_t count,
                                                   std::size_t start) const
{
    for (std::size_t off = start; off < Size(); off = Next(off))
        if (MatchesAt(m, count, off)) return off;
    return std::nullopt;
}

std::optional<std::size_t> U8CString::FindNotMatching(const UTF8CodepointMatcher* m, std::size_t count,
                                                      std::size_t start) const
{
    for (std::size_t off = start; off < Size(); off = Next(off))
        if (!MatchesAt(m, count, off)) return off;
    return std::nullopt;
}

std::optional<std::size_t> U8CString::FindNotMatchingBackwards(const UTF8CodepointMatcher* m, std::size_t count,
                                                               std::size_t start) const
{
    if (IsEmpty()) return std::nullopt;
    std::size_t off = start != 0 && start < Size() ? start : Prev(Size());
    for (;;) {
        if (!MatchesAt(m, count, off)) return off;
        if (off == 0) return std::nullopt;
        off = Prev(off);
    }
}

std::optional<std::size_t> U8CString::FindNonSpace(std::size_t start) const
{
    for (std::size_t off = start; off < Size(); ++off)
        if (!IsByteSpace(ByteAt(off))) return off;
    return std::nullopt;
}

std::optional<std::size_t> U8CString::FindNonSpaceBackwards(std::size_t) const
{
    if (IsEmpty()) return std::nullopt;
    const char* end = m_data.text.data() + Size();
    std::size_t off = Prev(Size());
    for (;;) {
        std::size_t len = 0;
        if (!u8char::isspace(utf8_to_codepoint(m_data.text.data() + off, end, len))) return off;
        if (off == 0) return std::nullopt;
        off = Prev(off);
    }
}

// ---------------------------------------------------------------- trimming

U8CString& U8CString::KeepRange(std::size_t from, std::size_t to)
{
    if (from >= to) {
        if (!IsEmpty()) Empty();
        return *this;
    }
    if (from == 0 && to == Size()) return *this;
    ReplaceText(m_data.text.substr(from, to - from));
    return *this;
}

U8CString& U8CString::TrimLeft()
{
    if (IsEmpty()) return *this;
    return KeepRange(FindNonSpace(0).value_or(Size()), Size());
}

U8CString& U8CString::TrimRight()
{
    if (IsEmpty()) return *this;
    const auto last = FindNonSpaceBackwards(0);
    return KeepRange(0, last ? Next(*last) : 0);
}

U8CString& U8CString::Trim()
{
    if (IsEmpty()) return *this;
    const std::size_t p = FindNonSpace(0).value_or(Size());
    const auto last = FindNonSpaceBackwards(0);
    return KeepRange(p, last ? Next(*last) : 0);
}

U8CString& U8CString::TrimLeft(const char* set)
{
    const auto m = BuildCodepointMatchers(set);
    if (IsEmpty() || m.empty()) return *this;
    return KeepRange(FindNotMatching(m.data(), m.size(), 0).value_or(Size()), Size());
}

U8CString& U8CString::TrimRight(const char* set)
{
    const auto m = BuildCodepointMatchers(set);
    if (IsEmpty() || m.empty()) return *this;
    const auto last = FindNotMatchingBackwards(m.data(), m.size(), 0);
    return KeepRange(0, last ? Next(*last) : 0);
}

U8CString& U8CString::Trim(const char* set)
{
    const auto m = BuildCodepointMatchers(set);
    if (IsEmpty() || m.empty()) return *this;
    const std::size_t p = FindNotMatching(m.data(), m.size(), 0).value_or(Size());
    const auto last = FindNotMatchingBackwards(m.data(), m.size(), 0);
    return KeepRange(p, last ? Next(*last) : 0);
}

// ---------------------------------------------------------------- set searches

int U8CString::FindOneOf(const char* set) const
{
    const auto m = BuildCodepointMatchers(set);
    if (IsEmpty() || m.empty()) return -1;
    const std::size_t limit = NulLimit();
    int index = 0;
    for (std::size_t off = 0; off < limit; off = Next(off), ++index)
        if (MatchesAt(m.data(), m.size(), off)) return index;
    return -1;
}

int U8CString::ReverseFindOneOf(const char* set, int start) const
{
    if (IsEmpty()) return -1;
    const int n = GetLength();
    const auto m = BuildCodepointMatchers(set);
    if (m.empty()) return -1;

    int index;
    std::size_t off;
    std::optional<std::size_t> resolved;
    if (start > 0 && start < n && (resolved = Resolve(static_cast<std::size_t>(start))) && *resolved < Size()) {
        index = start;
        off = *resolved;
    } else if (start == 0) {
        index = 0;
        off = 0;
    } else {
        index = n - 1;
        off = Prev(Size());
    }
    for (;;) {
        if (MatchesAt(m.data(), m.size(), off)) return index;
        if (index == 0 || off == 0) return -1;
        off = Prev(off);
        --index;
    }
}

U8CString U8CString::Tokenize(const char* delimiters, int& position) const
{
    if (position < 0) throw std::out_of_range("Invalid position (negative)");
    if (IsEmpty() || position >= GetLength()) {
        position = -1;
        return U8CString();
    }
    const auto off = Resolve(static_cast<std::size_t>(position));
    if (!off) {
        position = -1;
        return U8CString();
    }
    const auto m = BuildCodepointMatchers(delimiters);
    if (m.empty()) return U8CString(m_data.text.c_str() + *off);

    const auto s = FindNotMatching(m.data(), m.size(), *off);
    if (!s) {
        position = -1;
        return U8CString();
    }
    const auto d = FindMatching(m.data(), m.size(), Next(*s));
    if (d) {
        // The delimiter's index, counted on from the token's start and the
        // known index of the position.
        const std::size_t index = static_cast<std::size_t>(position) + CountBetween(*off, *d);
        m_data.posIndex = index;
        m_data.posOffset = *d;
        position = static_cast<int>(index) + 1;
        return U8CString(m_data.text.data() + *s, *d - *s);
    }
    position = GetLength() + 1;
    return U8CString(m_data.text.c_str() + *s);
}

// ---------------------------------------------------------------- case mapping

U8CString& U8CString::MakeLower()
{
    if (!IsEmpty()) ReplaceText(CaseMapped(m_data.text, UnicodeToLower));
    return *this;
}

U8CString& U8CString::MakeUpper()
{
    if (!IsEmpty()) ReplaceText(CaseMapped(m_data.text, UnicodeToUpper));
    return *this;
}

} // namespace Vqe
