// Vqe::u8string: the UTF-8 string of the XML DOM and the stylesheet
// wrappers, and the key type of their ordered maps.
//
// It has the interface of a standard byte string in which every position
// and count means code points; only bytes, capacity, reserve, max_size and
// the iterators speak of bytes. After a position or count has been turned
// into bytes, each operation does what the standard byte string does with
// them, errors included (a position of npos raises std::out_of_range, a
// text count of npos std::length_error). Comparison and ordering are by
// locale collation of the NFKC forms, never by raw bytes: keys that collate
// equal are one key. Nothing is cached, so positions cost a walk from the
// start of the text.
#pragma once

#include "unicode/UnicodeData.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vqe {

class u8string_view;

class u8string {
public:
    using size_type = std::size_t;
    using iterator = std::string::iterator;
    using const_iterator = std::string::const_iterator;
    static constexpr size_type npos = static_cast<size_type>(-1);

    // ---- construction and assignment ----
    u8string() = default;
    u8string(const char* text);
    u8string(const char* text, size_type count);
    u8string(const u8string& other) = default;
    u8string(u8string&& other) noexcept;
    u8string(const u8string& s, size_type pos, size_type count = npos);
    u8string(size_type count, std::uint32_t cp);
    u8string(size_type count, char c);
    u8string(const u8string_view& view);
    explicit u8string(std::string bytes) noexcept : m_str(std::move(bytes)) {}
    ~u8string() = default;

    u8string& operator=(const u8string& other) = default;
    // The two strings exchange their texts.
    u8string& operator=(u8string&& other) noexcept;
    u8string& operator=(const u8string_view& view);
    u8string& operator=(const char* text);
    u8string& assign(u8string&& other) noexcept { return *this = std::move(other); }
    u8string& assign(const char* text, size_type count);
    u8string& assign(const char* text);
    u8string& assign(const u8string& other);

    // ---- access ----
    std::uint32_t operator[](size_type pos) const;
    size_type size() const noexcept;
    size_type length() const noexcept { return size(); }
    size_type bytes() const noexcept { return m_str.size(); }
    bool empty() const noexcept { return m_str.empty(); }
    size_type capacity() const noexcept { return m_str.capacity(); }
    void reserve(size_type bytes) { m_str.reserve(bytes); }
    size_type max_size() const noexcept { return m_str.max_size(); }
    const char* data() const noexcept { return m_str.data(); }
    char* data() noexcept { return m_str.data(); }
    const char* c_str() const noexcept { return m_str.c_str(); }
    iterator begin() noexcept { return m_str.begin(); }
    iterator end() noexcept { return m_str.end(); }
    const_iterator begin() const noexcept { return m_str.begin(); }
    const_iterator end() const noexcept { return m_str.end(); }
    const_iterator cbegin() const noexcept { return m_str.cbegin(); }
    const_iterator cend() const noexcept { return m_str.cend(); }
    void clear() noexcept { m_str.clear(); }
    u8string& erase()
    {
        m_str.clear();
        return *this;
    }
    // The UTF-8 bytes.
    const std::string& str() const noexcept { return m_str; }
    operator std::string_view() const noexcept { return m_str; }

    // ---- changing the text ----
    u8string& append(const u8string& s);
    u8string& append(const u8string& s, size_type pos, size_type count);
    u8string& append(const char* text);
    u8string& append(const char* text, size_type count);
    u8string& append(size_type count, std::uint32_t cp);
    u8string& append(size_type count, char c);
    u8string& operator+=(const u8string& s) { return append(s); }
    u8string& operator+=(const char* text) { return append(text); }
    u8string& operator+=(char c) { return append(1, c); }

    u8string& insert(size_type pos, const u8string& s);
    u8string& insert(size_type pos, const u8string& s, size_type spos, size_type count);
    u8string& insert(size_type pos, const char* text);
    u8string& insert(size_type pos, const char* text, size_type count);
    u8string& insert(size_type pos, size_type count, std::uint32_t cp);
    u8string& insert(size_type pos, size_type count, char c);

    u8string& replace(size_type pos, size_type n, const u8string& s);
    u8string& replace(size_type pos, size_type n, const u8string& s, size_type spos, size_type count);
    u8string& replace(size_type pos, size_type n, const char* text);
    u8string& replace(size_type pos, size_type n, const char* text, size_type count);
    u8string& replace(size_type pos, size_type n, size_type count, std::uint32_t cp);
    u8string& replace(size_type pos, size_type n, size_type count, char c);

    u8string& erase(size_type pos, size_type n = npos);

    // ---- searching (results are code-point indexes, npos when none) ----
    size_type find(const u8string& s, size_type pos = 0) const noexcept;
    size_type find(const char* text, size_type pos = 0) const noexcept;
    size_type find(const char* text, size_type pos, size_type count) const noexcept;
    size_type find(std::uint32_t cp, size_type pos = 0) const noexcept;
    size_type find(char c, size_type pos = 0) const noexcept;
    size_type rfind(const u8string& s, size_type pos = npos) const noexcept;
    size_type rfind(const char* text, size_type pos = npos) const noexcept;
    size_type rfind(const char* text, size_type pos, size_type count) const noexcept;
    size_type rfind(std::uint32_t cp, size_type pos = npos) const noexcept;
    size_type rfind(char c, size_type pos = npos) const noexcept;

    // The set is the needle's code points; setBytes limits the set text.
    size_type find_first_of(const u8string& set, size_type pos = 0) const;
    size_type find_first_of(const char* set, size_type pos = 0) const;
    size_type find_first_of(const char* set, size_type pos, size_type setBytes) const;
    size_type find_first_of(std::uint32_t cp, size_type pos = 0) const noexcept { return find(cp, pos); }
    size_type find_first_of(char c, size_type pos = 0) const noexcept { return find(c, pos); }
    size_type find_last_of(const u8string& set, size_type pos = npos) const;
    size_type find_last_of(const char* set, size_type pos = npos) const;
    size_type find_last_of(const char* set, size_type pos, size_type setBytes) const;
    size_type find_last_of(std::uint32_t cp, size_type pos = npos) const noexcept { return rfind(cp, pos); }
    size_type find_last_of(char c, size_type pos = npos) const noexcept { return rfind(c, pos); }
    size_type find_first_not_of(const u8string& set, size_type pos = 0) const;
    size_type find_first_not_of(const char* set, size_type pos = 0) const;
    size_type find_first_not_of(const char* set, size_type pos, size_type setBytes) const;
    size_type find_first_not_of(std::uint32_t cp, size_type pos = 0) const noexcept;
    size_type find_first_not_of(char c, size_type pos = 0) const noexcept;
    size_type find_last_not_of(const u8string& set, size_type pos = npos) const;
    size_type find_last_not_of(const char* set, size_type pos = npos) const;
    size_type find_last_not_of(const char* set, size_type pos, size_type setBytes) const;
    size_type find_last_not_of(std::uint32_t cp, size_type pos = npos) const noexcept;
    size_type find_last_not_of(char c, size_type pos = npos) const noexcept;

    // ---- comparing (collation of the NFKC forms) ----
    int compare(const u8string& s) const;
    int compare(size_type pos, size_type n, const u8string& s) const;
    int compare(size_type pos, size_type n, const u8string& s, size_type spos, size_type sn) const;
    int compare(size_type pos, size_type n, const char* text, size_type tn) const;
    int compare_nocase(const u8string& s) const;
    int compare_nocase(size_type pos, size_type n, const u8string& s) const;
    int compare_nocase(size_type pos, size_type n, const u8string& s, size_type spos, size_type sn) const;
    int compare_nocase(size_type pos, size_type n, const char* text, size_type tn) const;

    // ---- case and normalisation (new strings) ----
    // Upper- and lower-casing apply the Turkic rules for the letter i.
    u8string uppercase() const;
    u8string lowercase() const;
    u8string casefold() const;
    // Empty when the text is not well-formed UTF-8.
    u8string normalize(NormalizeMode mode) const;

    // ---- formatting ----
    static u8string printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

private:
    std::string m_str;
};

inline bool operator<(const u8string& a, const u8string& b) { return a.compare(b) < 0; }
inline bool operator==(const u8string& a, const u8string& b) { return a.compare(b) == 0; }
inline bool operator!=(const u8string& a, const u8string& b) { return a.compare(b) != 0; }
u8string operator+(const u8string& a, const u8string& b);
u8string operator+(const u8string& a, const char* b);

// printf-style formatting into a newly allocated NUL-terminated buffer, to
// be released with delete[]; null for a null format or a formatting error.
char* vprintf(const char* format, va_list args);

} // namespace Vqe
