// Vqe::U8CString: the text type of the whole system (names, option values,
// SQL and script text, messages, command lines; also thrown by value as an
// error report).
//
// The bytes are UTF-8, and every position, length and count the interface
// takes or returns counts code points; the operations that speak of bytes
// say so in their names. The width of a code point is read from its lead
// byte, and a sequence cut short (by the end of the text or by a byte that
// cannot continue it) ends where it is cut; nothing validates the text:
// ill-formed text gives results by the width rule, never an error, and no
// operation reads outside the string's own bytes.
//
// To make positional access cheap the string caches one (code-point index,
// byte offset) pair and the code-point length. The constant operations fill
// these caches, so a string must not be used from two threads at once, not
// even for reading.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vqe {

class u8string;

class U8CString {
public:
    // The value: the bytes and the two caches. The caches belong to the
    // value's state but not to its meaning; they are either empty or
    // describe the current bytes.
    struct Data {
        std::string text;
        // Code-point index of the cached position; 0 means none is cached.
        mutable std::uint64_t posIndex = 0;
        // Byte offset of the code point at posIndex.
        mutable std::uint64_t posOffset = 0;
        mutable std::optional<std::uint64_t> length;

        // Replaces the text by the bytes up to the NUL (null: empty).
        void Assign(const char* s);
        // Byte-for-byte equality with s; a null or empty s equals exactly
        // the empty text.
        bool IsEqual(const char* s) const noexcept;
        void DropCaches() const noexcept
        {
            posIndex = 0;
            posOffset = 0;
            length.reset();
        }
    };

    // One member of a set of code points: its bytes inside the set text.
    struct UTF8CodepointMatcher {
        const char* bytes;
        std::size_t count;
    };

    U8CString() noexcept = default;
    U8CString(const char* s);
    U8CString(const unsigned char* s);
    // Exactly n bytes from p, NUL bytes included; a null p gives "".
    U8CString(const char* p, std::size_t n);
    explicit U8CString(char c);
    // n copies of c; a negative n throws std::length_error.
    U8CString(char c, int n);
    // Each element up to the terminating zero taken as one code point;
    // surrogates and values above U+10FFFF become U+FFFD.
    explicit U8CString(const wchar_t* s);
    U8CString(const std::string& s);
    // Takes the string's bytes over, every one of them as a copy would.
    U8CString(std::string&& s) noexcept;
    U8CString(std::string_view s);

    // Copies take the bytes up to the first NUL and start with empty caches.
    U8CString(const U8CString& other);
    U8CString(U8CString&& other) noexcept;
    ~U8CString() = default;

    U8CString& operator=(const U8CString& other);
    U8CString& operator=(U8CString&& other) noexcept;
    U8CString& operator=(const char* s)
    {
        m_data.Assign(s);
        return *this;
    }
    U8CString& operator=(const std::string& s) { return *this = s.c_str(); }

    // ---- access to the bytes ----
    const char* c_str() const noexcept { return m_data.text.c_str(); }
    const char* GetString() const noexcept { return m_data.text.c_str(); }
    operator const char*() const noexcept { return m_data.text.c_str(); }
    std::string_view bytes() const noexcept { return m_data.text; }
    const std::string& str() const noexcept { return m_data.text; }
    std::size_t GetLengthBytes() const noexcept { return m_data.text.size(); }
    bool IsEmpty() const noexcept { return m_data.text.empty(); }
    void Empty() noexcept
    {
        m_data.text.clear();
        m_data.DropCaches();
    }
    const Data& GetData() const noexcept { return m_data; }

    // ---- comparison ----
    // Unsigned byte order up to the other's first NUL: the order of ordered
    // maps keyed by this type.
    bool operator<(const U8CString& other) const noexcept;
    friend bool operator==(const U8CString& a, const char* b) noexcept { return a.m_data.IsEqual(b); }
    friend bool operator==(const U8CString& a, const U8CString& b) noexcept { return a.m_data.IsEqual(b.c_str()); }
    friend bool operator==(const U8CString& a, const std::string& b) noexcept { return a.m_data.IsEqual(b.c_str()); }
    // Locale collation of the NFKC forms; see the empty-text rules in the
    // implementation.
    int Collate(const char* s) const;
    int CollateNoCase(const char* s) const;
    int Compare(const char* s) const noexcept;
    int CompareNoCase(const char* s) const { return CollateNoCase(s); }

    // ---- length and positions ----
    int GetLength() const;
    // The bytes of the code point at index i (i == length: one byte over
    // the terminating NUL); std::out_of_range "idx" outside 0..length.
    std::string_view GetUTF8At(int i) const;

    // ---- searching for a text ----
    int Find(const char* s, int start = 0) const;
    int Find(char c, int start = 0) const
    {
        const char s[2] = {c, '\0'};
        return Find(s, start);
    }
    // Index of the last code point equal to the first code point of s.
    int ReverseFind(const char* s) const;
    int ReverseFind(char c) const
    {
        const char s[2] = {c, '\0'};
        return ReverseFind(s);
    }

    // ---- sets of code points ----
    int FindOneOf(const char* set) const;
    int ReverseFindOneOf(const char* set, int start = -1) const;
    U8CString Tokenize(const char* delimiters, int& position) const;

    // ---- extraction ----
    U8CString Left(int n) const;
    U8CString Right(int n) const;
    U8CString Mid(int start, int n) const;
    U8CString Mid(int start) const;

    // ---- editing ----
    void AppendImpl(const char* s, std::optional<std::size_t> n = std::nullopt);
    U8CString& Append(const char* s)
    {
        AppendImpl(s);
        return *this;
    }
    U8CString& operator+=(const char* s) { return Append(s); }
    U8CString& operator+=(const U8CString& s) { return Append(s.c_str()); }
    U8CString& operator+=(const std::string& s) { return Append(s.c_str()); }
    U8CString& operator+=(char c)
    {
        const char s[2] = {c, '\0'};
        return Append(s);
    }
    int Insert(int i, const char* s);
    int Insert(int i, char c)
    {
        const char s[2] = {c, '\0'};
        return Insert(i, s);
    }
    int Delete(int i, int n = 1);
    int Replace(const char* oldText, const char* newText);
    int Replace(char oldChar, char newChar)
    {
        const char o[2] = {oldChar, '\0'};
        const char n[2] = {newChar, '\0'};
        return Replace(o, n);
    }
    U8CString& MakeReverse();
    U8CString& MakeLower();
    U8CString& MakeUpper();

    U8CString& TrimLeft();
    U8CString& TrimRight();
    U8CString& Trim();
    U8CString& TrimLeft(const char* set);
    U8CString& TrimRight(const char* set);
    U8CString& Trim(const char* set);

    // ---- direct buffer access ----
    char* GetBuffer();
    char* GetBuffer(int n);
    char* GetBufferBytes(std::size_t n);
    void ReleaseBuffer(int n = -1);
    void ReleaseBufferBytes(std::size_t n);
    // The text takes `bytes` over without a copy, up to a NUL as a copy of
    // its C string would (its storage lent as a buffer and swapped with
    // them); `bytes` is left empty, its room let go. A script's text is the
    // longest of a run, and a copy would stand beside it.
    void TakeBytes(std::string& bytes)
    {
        GetBufferBytes(0);
        std::string& storage = const_cast<std::string&>(str());
        storage.swap(bytes);
        ReleaseBufferBytes(std::char_traits<char>::length(storage.c_str()));
        std::string().swap(bytes);
    }
    // The bytes handed over without a copy, the other way from TakeBytes;
    // the text is left empty, without their room.
    std::string GiveBytes() noexcept
    {
        m_data.DropCaches();
        std::string bytes;
        bytes.swap(m_data.text);
        return bytes;
    }

    // ---- formatting and conversion ----
    void FormatV(const char* format, bool append, va_list args);
    void FormatImpl(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatImpl(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // printf-style front ends: string arguments (U8CString, std::string,
    // u8string) are passed as their NUL-terminated UTF-8 bytes.
    template <class... Args>
    U8CString& Format(const char* format, const Args&... args)
    {
        FormatImpl(format, FormatArg(args)...);
        return *this;
    }
    template <class... Args>
    U8CString& AppendFormat(const char* format, const Args&... args)
    {
        AppendFormatImpl(format, FormatArg(args)...);
        return *this;
    }
    // UTF-16 code units, one per element; ill-formed parts become U+FFFD.
    std::wstring toWide() const;

    // ---- set-matching primitives (byte offsets) ----
    std::optional<std::size_t> FindMatching(const UTF8CodepointMatcher* m, std::size_t count, std::size_t start) const;
    std::optional<std::size_t> FindNotMatching(const UTF8CodepointMatcher* m, std::size_t count, std::size_t start) const;
    std::optional<std::size_t> FindNotMatchingBackwards(const UTF8CodepointMatcher* m, std::size_t count,
                                                        std::size_t start) const;
    std::optional<std::size_t> FindNonSpace(std::size_t start) const;
    std::optional<std::size_t> FindNonSpaceBackwards(std::size_t unused) const;

private:
    template <class T>
    static decltype(auto) FormatArg(const T& v)
    {
        if constexpr (std::is_same_v<T, U8CString> || std::is_same_v<T, std::string> || std::is_same_v<T, u8string>)
            return v.c_str();
        else
            return (v);
    }

    std::size_t Size() const noexcept { return m_data.text.size(); }
    unsigned char ByteAt(std::size_t off) const noexcept { return static_cast<unsigned char>(m_data.text[off]); }
    // Offset after the code point at off, cut at the end of the text or at
    // the first byte that cannot continue it.
    std::size_t Next(std::size_t off) const noexcept;
    // Offset of the code point that ends at off, as Next places it (never
    // before 0).
    std::size_t Prev(std::size_t off) const noexcept;
    // Offset where the first NUL byte stands, or the byte length.
    std::size_t NulLimit() const noexcept;
    // Byte offset of code point i (caching it), or none when i lies beyond
    // the end.
    std::optional<std::size_t> Resolve(std::size_t i) const;
    std::size_t CountBetween(std::size_t from, std::size_t to) const noexcept;
    bool TailIsComplete() const noexcept;
    bool MatchesAt(const UTF8CodepointMatcher* m, std::size_t count, std::size_t off) const noexcept;
    void ReplaceText(std::string text);
    U8CString& KeepRange(std::size_t from, std::size_t to);

    Data m_data;
};

inline bool operator!=(const U8CString& a, const char* b) noexcept { return !(a == b); }
inline bool operator!=(const U8CString& a, const U8CString& b) noexcept { return !(a == b); }
inline bool operator==(const char* a, const U8CString& b) noexcept { return b == a; }
inline bool operator!=(const char* a, const U8CString& b) noexcept { return !(b == a); }

U8CString operator+(const U8CString& a, const U8CString& b);
U8CString operator+(const U8CString& a, const char* b);
U8CString operator+(const char* a, const U8CString& b);
U8CString operator+(const U8CString& a, char b);

static_assert(std::is_nothrow_move_constructible_v<U8CString>);

} // namespace Vqe
