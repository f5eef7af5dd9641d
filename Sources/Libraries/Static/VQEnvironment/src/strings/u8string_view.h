// Vqe::u8string_view: a non-owning view of UTF-8 text that counts in code
// points, the companion of Vqe::u8string.
//
// Unlike u8string, size() is the byte length and length() the code-point
// count. The viewed bytes must outlive the view; they need not be
// NUL-terminated, but a set given to the set forms (trim, find_one_of) is
// read up to a NUL byte.
#pragma once

#include "strings/u8string.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace Vqe {

// The state is a pointer, a byte length and a cached code-point count, and the three must always
// describe the same text: whatever moves the start or the end has to bring m_count along. Copies
// share the viewed bytes. Positions and counts in the interface are code points, apart from
// size(), the setBytes arguments and the pointers.
class u8string_view {
public:
    using size_type = std::size_t;
    // Plays three parts: the result of a search without a match, the start of a backward search
    // from the end, and, as a count, everything that is left.
    static constexpr size_type npos = static_cast<size_type>(-1);

    // ---- construction ----
    u8string_view() noexcept = default;
    // Not explicit, so literals and strings can be passed wherever a view is expected. Null text
    // gives an empty view.
    u8string_view(const char* text) noexcept;
    u8string_view(const char* text, size_type count) noexcept;
    u8string_view(const u8string& s) noexcept;
    u8string_view(const u8string& s, size_type count) noexcept;
    u8string_view(const u8string& s, size_type pos, size_type count) noexcept;
    u8string_view(const u8string_view& v, size_type pos, size_type count) noexcept;
    u8string_view(const std::string& s) noexcept;
    u8string_view(std::string_view v) noexcept;
    u8string_view(const u8string_view&) noexcept = default;
    u8string_view(u8string_view&&) noexcept = default;
    u8string_view& operator=(const u8string_view&) noexcept = default;
    u8string_view& operator=(u8string_view&&) noexcept = default;
    // Builds the view through the u8string constructor, so it too ends at the first NUL.
    u8string_view& operator=(const u8string& s) noexcept { return *this = u8string_view(s); }
    ~u8string_view() = default;

    // ---- access ----
    const char* data() const noexcept { return m_data; }
    // Iteration runs over bytes, not characters; a range-based loop sees C3 and B1 separately for
    // U+00F1.
    const char* begin() const noexcept { return m_data; }
    const char* cbegin() const noexcept { return m_data; }
    const char* end() const noexcept { return m_data + m_bytes; }
    const char* cend() const noexcept { return m_data + m_bytes; }
    size_type size() const noexcept { return m_bytes; }
    // Returns the stored count, so no pass over the text is needed.
    size_type length() const noexcept { return m_count; }
    bool empty() const noexcept { return m_bytes == 0; }
    std::uint32_t operator[](size_type i) const noexcept;
    void swap(u8string_view& other) noexcept;
    // Swaps a null pointer for an empty literal, so the pointer handed to other functions is never
    // null; data() does return null for a default view. A null m_data always goes with zero bytes.
    std::string_view bytes() const noexcept { return std::string_view(m_data ? m_data : "", m_bytes); }

    // ---- narrowing ----
    u8string_view substr(size_type pos, size_type count = npos) const noexcept
    {
        // Clamps instead of throwing, unlike std::string_view::substr: a position past the end
        // gives an empty view.
        return u8string_view(*this, pos, count);
    }
    // n counts characters, not bytes, here and in remove_suffix; more than the view holds leaves
    // it empty.
    void remove_prefix(size_type n) noexcept;
    void remove_suffix(size_type n) noexcept;
    // The trim family changes this view and returns it, so calls can be chained. The viewed bytes
    // are not touched.
    u8string_view& trim() noexcept;
    u8string_view& trim_left() noexcept;
    u8string_view& trim_right() noexcept;
    u8string_view& trim(const char* set);
    u8string_view& trim_left(const char* set);
    u8string_view& trim_right(const char* set);
    u8string_view& trim(std::string_view set) { return trim(set.data()); }
    u8string_view& trim_left(std::string_view set) { return trim_left(set.data()); }
    u8string_view& trim_right(std::string_view set) { return trim_right(set.data()); }
    u8string_view& trim(const std::string& set) { return trim(set.c_str()); }
    u8string_view& trim_left(const std::string& set) { return trim_left(set.c_str()); }
    u8string_view& trim_right(const std::string& set) { return trim_right(set.c_str()); }
    // A default view hands over a null pointer here, which the pointer form takes as an empty set,
    // so nothing is trimmed.
    u8string_view& trim(const u8string_view& set) { return trim(set.data()); }
    u8string_view& trim_left(const u8string_view& set) { return trim_left(set.data()); }
    u8string_view& trim_right(const u8string_view& set) { return trim_right(set.data()); }
    u8string_view& trim(const u8string& set) { return trim(set.c_str()); }
    u8string_view& trim_left(const u8string& set) { return trim_left(set.c_str()); }
    u8string_view& trim_right(const u8string& set) { return trim_right(set.c_str()); }

    // ---- producing a u8string ----
    u8string remove(std::uint32_t cp) const;
    u8string remove(const char* text) const;
    u8string make_reverse() const;
    u8string casefold() const;

    // ---- searching (indexes from the view's start, npos when none) ----
    size_type find(const u8string_view& v, size_type pos = 0) const noexcept;
    size_type find(const u8string& s, size_type pos = 0) const noexcept;
    size_type find(const char* text, size_type pos = 0) const noexcept;
    size_type find(const char* text, size_type pos, size_type count) const noexcept;
    // Chosen for unsigned arguments, while a char selects the byte form below. A plain int
    // converts equally well to both and is ambiguous, hence spellings such as 0xF1u.
    size_type find(std::uint32_t cp, size_type pos = 0) const noexcept;
    size_type find(char c, size_type pos = 0) const noexcept;
    // pos is the last place where a match may start, and the result is the index of the match's
    // first character, counted from the front as in find.
    size_type rfind(const u8string_view& v, size_type pos = npos) const noexcept;
    size_type rfind(const u8string& s, size_type pos = npos) const noexcept;
    size_type rfind(const char* text, size_type pos = npos) const noexcept;
    size_type rfind(const char* text, size_type pos, size_type count) const noexcept;
    size_type rfind(std::uint32_t cp, size_type pos = npos) const noexcept;
    size_type rfind(char c, size_type pos = npos) const noexcept;

    size_type find_first_of(const u8string_view& set, size_type pos = 0) const;
    size_type find_first_of(const u8string& set, size_type pos = 0) const;
    size_type find_first_of(const char* set, size_type pos = 0) const;
    size_type find_first_of(const char* set, size_type pos, size_type setBytes) const;
    // A set of one code point is an ordinary search, so this and the char form forward to find,
    // and the find_last_of pair to rfind.
    size_type find_first_of(std::uint32_t cp, size_type pos = 0) const noexcept { return find(cp, pos); }
    size_type find_first_of(char c, size_type pos = 0) const noexcept { return find(c, pos); }
    size_type find_last_of(const u8string_view& set, size_type pos = npos) const;
    size_type find_last_of(const u8string& set, size_type pos = npos) const;
    size_type find_last_of(const char* set, size_type pos = npos) const;
    size_type find_last_of(const char* set, size_type pos, size_type setBytes) const;
    size_type find_last_of(std::uint32_t cp, size_type pos = npos) const noexcept { return rfind(cp, pos); }
    size_type find_last_of(char c, size_type pos = npos) const noexcept { return rfind(c, pos); }
    size_type find_first_not_of(const u8string_view& set, size_type pos = 0) const;
    size_type find_first_not_of(const u8string& set, size_type pos = 0) const;
    size_type find_first_not_of(const char* set, size_type pos = 0) const;
    size_type find_first_not_of(const char* set, size_type pos, size_type setBytes) const;
    size_type find_first_not_of(std::uint32_t cp, size_type pos = 0) const noexcept;
    size_type find_first_not_of(char c, size_type pos = 0) const noexcept;
    size_type find_last_not_of(const u8string_view& set, size_type pos = npos) const;
    size_type find_last_not_of(const u8string& set, size_type pos = npos) const;
    size_type find_last_not_of(const char* set, size_type pos = npos) const;
    size_type find_last_not_of(const char* set, size_type pos, size_type setBytes) const;
    size_type find_last_not_of(std::uint32_t cp, size_type pos = npos) const noexcept;
    size_type find_last_not_of(char c, size_type pos = npos) const noexcept;

    // Index of the first character whose code point is in the set (a
    // NUL-terminated text, or the length() code points of a view).
    size_type find_one_of(const char* set) const;
    // Takes the set's extent from the view and not from a NUL, so part of a longer text can serve
    // as the set.
    size_type find_one_of(const u8string_view& set) const;
    // Whether the NUL-terminated text contains the code point.
    static bool is_raw_str_contain(const char* text, std::uint32_t cp) noexcept;

    // ---- comparing ----
    // Byte-wise, unsigned; a prefix orders first.
    int compare(const u8string_view& v) const noexcept;
    // pos and n select characters of this view and are clamped to it; vpos and vn do the same for
    // the other side.
    int compare(size_type pos, size_type n, const u8string_view& v) const noexcept;
    int compare(size_type pos, size_type n, const u8string_view& v, size_type vpos, size_type vn) const noexcept;
    int compare(size_type pos, size_type n, const char* text, size_type tn) const noexcept;
    // Both sides case-folded, then collated.
    int compare_nocase(const u8string_view& v) const;
    // Not noexcept, in contrast to compare, because folding builds new strings.
    int compare_nocase(size_type pos, size_type n, const u8string_view& v) const;
    int compare_nocase(size_type pos, size_type n, const u8string_view& v, size_type vpos, size_type vn) const;
    int compare_nocase(size_type pos, size_type n, const char* text, size_type tn) const;

private:
    // Stores count as given, so the caller must pass the exact number of code points in those
    // bytes. It is private because the public forms with a count mean something else by it.
    u8string_view(const char* data, size_type bytes, size_type count) noexcept
        : m_bytes(bytes), m_data(data), m_count(count)
    {
    }
    // The shared range cutter behind substr, the position constructors and Range: it clamps the
    // range and counts the characters while walking them.
    static u8string_view Counted(std::string_view source, size_type pos, size_type count) noexcept;
    std::string_view Range(size_type pos, size_type n) const noexcept;

    size_type m_bytes = 0;
    // Not owned and never written through.
    const char* m_data = nullptr;
    // Has to be updated together with m_bytes, since length() returns it unchecked and
    // remove_prefix and make_reverse rely on it.
    size_type m_count = 0;
};

std::ostream& operator<<(std::ostream& out, const u8string_view& v);

} // namespace Vqe
