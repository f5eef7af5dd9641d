// Vqe::VQEstring: the older 8-bit string kept by interfaces that predate
// Vqe::U8CString (file paths of VQFile, keys of serialised maps, buffer
// error messages, option readers). It knows nothing of code points: every
// position, length and comparison is in bytes, and the case operations work
// byte by byte.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Vqe {

class VQEstring {
public:
    VQEstring() = default;
    // Copies take the source's bytes up to its first NUL.
    VQEstring(const VQEstring& other);
    VQEstring(VQEstring&& other) noexcept = default;
    // text must not be null.
    VQEstring(const char* text);
    ~VQEstring() = default;

    VQEstring& operator=(const VQEstring& other);
    VQEstring& operator=(VQEstring&& other) noexcept = default;
    VQEstring& operator=(const char* text);
    VQEstring& operator=(char c);
    // A full copy, NUL bytes included.
    VQEstring& operator=(const std::string& s);

    const char* c_str() const noexcept { return m_str.c_str(); }
    const char* data() const noexcept { return m_str.data(); }
    std::size_t size() const noexcept { return m_str.size(); }
    std::size_t length() const noexcept { return m_str.size(); }
    bool empty() const noexcept { return m_str.empty(); }
    const std::string& str() const noexcept { return m_str; }

    // Both texts read up to their first NUL, compared byte for byte.
    bool operator==(const VQEstring& other) const noexcept;
    bool operator==(const char* text) const noexcept;
    bool operator!=(const VQEstring& other) const noexcept { return !(*this == other); }
    bool operator!=(const char* text) const noexcept { return !(*this == text); }
    // Unsigned byte order (for ordered maps keyed by this type).
    bool operator<(const VQEstring& other) const noexcept { return m_str < other.m_str; }

    bool Contains(const char* text) const noexcept;
    // Same byte length, and bytes equal after upper-casing in the program's
    // global locale.
    bool EqualNoCase(const char* text) const;

    VQEstring& TrimLeft(char c);
    VQEstring& TrimRight(char c);
    VQEstring& Trim(char c);
    VQEstring& ToUpper();
    VQEstring& ToLower();
    // Every occurrence, left to right; inserted text is never searched again.
    VQEstring& Replace(const char* oldText, const char* newText);
    VQEstring& ReplaceFirst(const char* oldText, const char* newText);
    VQEstring& ReplaceLast(const char* oldText, const char* newText);

    // The decimal digits of value, zero-padded on the left to width.
    VQEstring& itoa(std::uint64_t value, unsigned width);
    // The leading decimal integer by strtol's rules (0 when there is none).
    long atoi() const;

    // An empty format empties the string; otherwise FormatArgs.
    VQEstring& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    VQEstring& FormatArgs(const char* format, va_list args);

private:
    std::string m_str;
};

// vsnprintf that reports the size a retry needs: the formatted length n when
// 0 <= n < size, otherwise 2 * n.
int VQVsnprintf(char* buffer, std::size_t size, const char* format, va_list args);

// The text a printf format makes of its arguments; the format's own text
// when it cannot be formatted. args is used as vsnprintf uses it.
std::string FormattedOrFormat(const char* format, va_list args);

} // namespace Vqe
