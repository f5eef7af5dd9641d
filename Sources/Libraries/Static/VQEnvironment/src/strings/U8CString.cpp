// Vqe::U8CString: construction, comparison, positions, searching,
// extraction, editing, the buffer interface and formatting. The operations
// on sets of code points and case mapping are in U8CStringSets.cpp.
#include "strings/U8CString.h"

#include "encoding/WideConversion.h"
#include "unicode/CodePoint.h"
#include "unicode/Collation.h"
#include "unicode/UnicodeData.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace Vqe {

// ---------------------------------------------------------------- Data

void U8CString::Data::Assign(const char* s)
{
    // Null counts as an empty text. The caches describe the old bytes, so they go in either case.
    if (s)
        text.assign(s);
    else
        text.clear();
    DropCaches();
}

// Null and "" equal just the empty text. The length is compared with the full size, so a text with
// a NUL inside equals no C string.
bool U8CString::Data::IsEqual(const char* s) const noexcept
{
    if (!s || !*s) return text.empty();
    const std::size_t n = std::strlen(s);
    return n == text.size() && std::memcmp(s, text.data(), n) == 0;
}

// ---------------------------------------------------------------- walking

// A code point is its lead byte and the continuation bytes that follow it,
// up to the width the lead announces: a sequence cut short, by the end of
// the text or by a byte that cannot continue it, ends there. The backward
// walk asks the forward one where the candidate lead's code point ends, so
// both place every boundary at the same offset and no answer depends on the
// position an earlier call left in the cache.
std::size_t U8CString::Next(std::size_t off) const noexcept
{
    const std::size_t n = Size();
    // An offset at or past the end gives the end, so walks can call this without a check of their
    // own.
    if (off >= n) return n;
    const std::size_t width = utf8_lead_width(ByteAt(off));
    std::size_t next = off + 1;
    while (next < n && next - off < width && utf8_is_continuation(ByteAt(next))) ++next;
    // At least one byte further than off, so a walk that repeats this call ends. For E2 82 41 the
    // width is 3, but 41 continues nothing, so the first code point ends at offset 2.
    return next;
}

// Expects off to be a code-point boundary, and goes back over continuation bytes to a candidate
// lead.
std::size_t U8CString::Prev(std::size_t off) const noexcept
{
    if (off == 0) return 0;
    // No code point is longer than six bytes.
    std::size_t lead = off - 1;
    while (lead > 0 && off - lead < 6 && utf8_is_continuation(ByteAt(lead))) --lead;
    // In C3 A9 A9 with off 3 the candidate is offset 0, but its code point ends at 2, so the
    // answer is 2, the stray last byte.
    if (Next(lead) == off) return lead;
    // The byte before off continues nothing that ends at off: a stray
    // continuation byte, a code point of its own.
    return off - 1;
}

// Offset of the first NUL, or the size without one. The operations that treat the text as a C
// string stop here, while Size() also counts what follows the NUL.
std::size_t U8CString::NulLimit() const noexcept
{
    const std::size_t nul = m_data.text.find('\0');
    return nul == std::string::npos ? Size() : nul;
}

// Turns a code-point index into a byte offset. The index just past the last character gives
// Size(); a larger one gives nullopt and leaves the cache as it was. A position found is cached
// even though the method is const.
std::optional<std::size_t> U8CString::Resolve(std::size_t i) const
{
    if (i == 0) return 0;
    const std::size_t n = Size();
    const std::size_t c = m_data.posIndex;
    if (c != 0 && c == i) return m_data.posOffset;

    std::size_t idx = 0;
    std::size_t off = 0;
    // Starts from the cached position when that is nearer than the start of the text. For i = 10 a
    // cached 8 saves eight steps, while a cached 30 is 20 steps away and is passed over.
    if (c != 0 && (i > c ? i - c : c - i) < i) {
        idx = c;
        off = m_data.posOffset;
    }
    while (idx < i) {
        // Tested before the step, so arriving exactly at the end still succeeds.
        if (off >= n) return std::nullopt;
        off = Next(off);
        ++idx;
    }
    while (idx > i) {
        off = Prev(off);
        --idx;
    }
    // Index and offset belong together and must change together; index 0 stands for nothing
    // cached.
    m_data.posIndex = i;
    m_data.posOffset = off;
    return off;
}

// Expects from to be a boundary. A character that to falls inside is counted as well.
std::size_t U8CString::CountBetween(std::size_t from, std::size_t to) const noexcept
{
    std::size_t count = 0;
    while (from < to) {
        from = Next(from);
        ++count;
    }
    return count;
}

// Tells whether the last code point has all the bytes its lead announces. E2 82 alone fails, since
// 0 + 3 exceeds 2; a stray continuation byte passes. AppendImpl needs this to know whether added
// bytes could join the last character.
bool U8CString::TailIsComplete() const noexcept
{
    const std::size_t n = Size();
    if (n == 0) return true;
    const std::size_t lead = Prev(n);
    return lead + utf8_lead_width(ByteAt(lead)) <= n || utf8_is_continuation(ByteAt(lead));
}

void U8CString::ReplaceText(std::string text)
{
    m_data.text = std::move(text);
    m_data.DropCaches();
}

// ---------------------------------------------------------------- construction

U8CString::U8CString(const char* s)
{
    if (s) m_data.text.assign(s);
}

U8CString::U8CString(const unsigned char* s) : U8CString(reinterpret_cast<const char*>(s)) {}

U8CString::U8CString(const char* p, std::size_t n)
{
    // Takes all n bytes, NULs included, unlike the constructor for a plain C string.
    if (p) m_data.text.assign(p, n);
}

U8CString::U8CString(char c) { m_data.text.assign(1, c); }

U8CString::U8CString(char c, int n)
{
    // Must come before the cast, which would turn a negative count into a huge one.
    if (n < 0) throw std::length_error("U8CString: negative repeat count");
    m_data.text.assign(static_cast<std::size_t>(n), c);
}

U8CString::U8CString(const wchar_t* s)
{
    if (s) *this = WideToUTF8(std::wstring_view(s));
}

U8CString::U8CString(const std::string& s) : U8CString(std::string_view(s)) {}

U8CString::U8CString(std::string&& s) noexcept { m_data.text = std::move(s); }

U8CString::U8CString(std::string_view s) { m_data.text.assign(s.data(), s.size()); }

// Copies through c_str(), so the copy ends at the first NUL, whereas a move keeps all bytes. The
// copy starts without cached positions.
U8CString::U8CString(const U8CString& other) { m_data.text.assign(other.c_str()); }

U8CString::U8CString(U8CString&& other) noexcept : m_data(std::move(other.m_data))
{
    // A moved-from std::string has an unspecified value, so it is emptied, and the caches that
    // described its old text go with it.
    other.m_data.text.clear();
    other.m_data.DropCaches();
}

U8CString& U8CString::operator=(const U8CString& other)
{
    if (this != &other) m_data.Assign(other.c_str());
    return *this;
}

U8CString& U8CString::operator=(U8CString&& other) noexcept
{
    if (this != &other) {
        m_data.text.swap(other.m_data.text);
        // The cached values describe the text just taken over, so they come along with it.
        m_data.posIndex = other.m_data.posIndex;
        m_data.posOffset = other.m_data.posOffset;
        m_data.length = other.m_data.length;
        other.m_data.text.clear();
        other.m_data.DropCaches();
    }
    return *this;
}

// ---------------------------------------------------------------- comparison

bool U8CString::operator<(const U8CString& other) const noexcept
{
    // Compared as unsigned bytes: where char is signed, bytes from 0x80 up would otherwise sort
    // before ASCII.
    const auto* a = reinterpret_cast<const unsigned char*>(m_data.text.data());
    const auto* b = reinterpret_cast<const unsigned char*>(other.c_str());
    const std::size_t an = Size();
    const std::size_t bn = std::strlen(other.c_str());
    const std::size_t common = an < bn ? an : bn;
    for (std::size_t k = 0; k < common; ++k)
        if (a[k] != b[k]) return a[k] < b[k];
    return an < bn;
}

int U8CString::Collate(const char* s) const
{
    // Empty texts are settled here and sort before all others, with null taken as empty, so
    // utf8_collate gets two non-empty texts.
    if (!s || !*s) return IsEmpty() ? 0 : 1;
    if (IsEmpty()) return -1;
    return utf8_collate(c_str(), -1, s, -1);
}

int U8CString::CollateNoCase(const char* s) const
{
    if (!s || !*s) return IsEmpty() ? 0 : 1;
    if (IsEmpty()) return -1;
    struct Free {
        void operator()(char* p) const noexcept { utf8_free(p); }
    };
    // The folded texts are allocated by utf8_casefold and belong to this call; the deleter hands
    // them back through utf8_free on every way out.
    std::unique_ptr<char, Free> a(utf8_casefold(c_str(), -1));
    std::unique_ptr<char, Free> b(utf8_casefold(s, -1));
    return utf8_collate(a.get(), -1, b.get(), -1);
}

// Compares bytes up to the first NUL, with no regard to case or collation; null counts as "".
int U8CString::Compare(const char* s) const noexcept { return std::strcmp(c_str(), s ? s : ""); }

// ---------------------------------------------------------------- length and access

int U8CString::GetLength() const
{
    if (m_data.length) return static_cast<int>(*m_data.length);
    const std::size_t n = Size();
    std::size_t idx = 0;
    std::size_t off = 0;
    // Counts on from the cached position: with code point 5 known to be at offset 9, the count
    // starts at 5 and just the bytes from 9 on are walked.
    if (m_data.posIndex != 0) {
        idx = m_data.posIndex;
        off = m_data.posOffset;
    }
    while (off < n) {
        off = Next(off);
        ++idx;
    }
    m_data.length = idx;
    return static_cast<int>(idx);
}

// The view points into the string's own text, so an edit can leave it dangling.
std::string_view U8CString::GetUTF8At(int i) const
{
    if (i < 0) throw std::out_of_range("idx");
    const auto off = Resolve(static_cast<std::size_t>(i));
    if (!off) throw std::out_of_range("idx");
    // The index just past the last character yields the terminating NUL as a one-byte view, not an
    // empty one.
    if (*off >= Size()) return std::string_view(m_data.text.c_str() + Size(), 1);
    return std::string_view(m_data.text.data() + *off, Next(*off) - *off);
}

// ---------------------------------------------------------------- searching

int U8CString::Find(const char* s, int start) const
{
    // An empty needle is found at 0, whatever start says.
    if (!s || !*s) return 0;
    if (IsEmpty()) return -1;
    std::size_t from = 0;
    std::size_t base = 0;
    if (start >= 1) {
        const auto off = Resolve(static_cast<std::size_t>(start));
        if (!off) return -1;
        from = *off;
        base = static_cast<std::size_t>(start);
    }
    // Searches bytes, then counts code points from the start position up to the match. For "b" in
    // 61 C3 A9 62 the match is at byte 3 and the walk goes 1, 3, giving index 2.
    const std::size_t match = m_data.text.find(s, from);
    if (match == std::string::npos) return -1;
    std::size_t index = base;
    std::size_t at = from;
    while (at < match) {
        at = Next(at);
        ++index;
    }
    // A needle that begins inside a character (ill-formed needles only)
    // matches off the code-point boundaries: such a position is not cached.
    if (index != 0 && at == match) {
        m_data.posIndex = index;
        m_data.posOffset = match;
    }
    return static_cast<int>(index);
}

// Looks for the first code point of s alone: "ab" finds the last "a", whatever follows it.
int U8CString::ReverseFind(const char* s) const
{
    if (!s || !*s || IsEmpty()) return -1;
    // A first code point cut short by the end of s is compared as far as it
    // goes, never beyond s.
    std::size_t w = utf8_lead_width(static_cast<unsigned char>(s[0]));
    for (std::size_t k = 1; k < w; ++k)
        if (s[k] == '\0') {
            w = k;
            break;
        }
    const int length = GetLength();
    std::size_t off = Prev(Size());
    for (int idx = length - 1; idx >= 0; --idx) {
        const std::size_t width = Next(off) - off;
        // The equal width makes sure a whole character is compared, and keeps memcmp within the
        // text.
        if (width == w && std::memcmp(m_data.text.data() + off, s, w) == 0) return idx;
        if (off == 0) break;
        off = Prev(off);
    }
    return -1;
}

// ---------------------------------------------------------------- extraction

U8CString U8CString::Left(int n) const
{
    if (n <= 0) return U8CString();
    const std::size_t limit = NulLimit();
    std::size_t off = 0;
    // Stops at the limit, so an n larger than the length gives the whole text up to its first NUL.
    for (int k = 0; k < n && off < limit; ++k) off = Next(off);
    return U8CString(m_data.text.data(), off < limit ? off : limit);
}

U8CString U8CString::Right(int n) const
{
    if (n <= 0) return U8CString();
    std::size_t off = Size();
    for (int k = 0; k < n && off > 0; ++k) off = Prev(off);
    // Built from a C string, so the result ends at the first NUL after off.
    return U8CString(m_data.text.c_str() + off);
}

U8CString U8CString::Mid(int start, int n) const
{
    if (n <= 0) return U8CString();
    // A negative start counts as 0 and does not shorten n. A start past the end gives an empty
    // string, where GetUTF8At would throw.
    const std::size_t first = start <= 0 ? 0 : static_cast<std::size_t>(start);
    const auto off = Resolve(first);
    if (!off) return U8CString();
    const std::size_t limit = NulLimit();
    if (*off >= limit) return U8CString();
    std::size_t end = *off;
    for (int k = 0; k < n && end < limit; ++k) end = Next(end);
    if (end > limit) end = limit;
    return U8CString(m_data.text.data() + *off, end - *off);
}

U8CString U8CString::Mid(int start) const { return Mid(start, INT32_MAX); }

// ---------------------------------------------------------------- editing

void U8CString::AppendImpl(const char* s, std::optional<std::size_t> n)
{
    // The limit n counts code points, not bytes; without it s is taken up to its NUL.
    if (!s || !*s || (n && *n == 0)) return;
    std::size_t bytes = 0;
    std::size_t added = 0;
    if (n) {
        while (added < *n && s[bytes] != '\0') {
            // Counted as the walk counts: a sequence cut short ends there.
            std::size_t w = utf8_lead_width(static_cast<unsigned char>(s[bytes]));
            std::size_t k = 1;
            while (k < w && utf8_is_continuation(static_cast<unsigned char>(s[bytes + k]))) ++k;
            bytes += k;
            ++added;
        }
    } else {
        bytes = std::strlen(s);
    }
    // A cut-off sequence at the end would take the appended bytes in and
    // move the code-point boundaries the caches describe.
    const bool keep = TailIsComplete();
    m_data.text.append(s, bytes);
    // With C3 at the end and A9 appended, the text has one code point before and after, so adding
    // one to the cached length would be wrong. The test must run before the append, which changes
    // the tail.
    if (!keep) {
        m_data.DropCaches();
    } else if (m_data.length && n) {
        *m_data.length += added;
    } else {
        // Without n the added characters were not counted, so the length is left for GetLength to
        // recount. The cached position stays valid, as the bytes before it have not moved.
        m_data.length.reset();
    }
}

int U8CString::Insert(int i, const char* s)
{
    if (!s) return GetLength();
    std::optional<std::size_t> off = 0;
    // Negative positions insert at the start; positions at or past the end append.
    if (i > 0) off = Resolve(static_cast<std::size_t>(i));
    if (!off || *off >= Size()) {
        AppendImpl(s);
    } else {
        m_data.text.insert(*off, s);
    }
    // Resolve may just have cached a position in the old text, and the length has changed too.
    m_data.DropCaches();
    return GetLength();
}

int U8CString::Delete(int i, int n)
{
    if (n <= 0) return GetLength();
    const std::size_t first = i <= 0 ? 0 : static_cast<std::size_t>(i);
    const auto off = Resolve(first);
    if (!off || *off >= Size()) return GetLength();
    std::size_t end = *off;
    // An n that reaches beyond the end removes the rest of the text.
    for (int k = 0; k < n && end < Size(); ++k) end = Next(end);
    m_data.text.erase(*off, end - *off);
    m_data.DropCaches();
    return GetLength();
}

// Returns the number of replacements. The result is built from the text before the first NUL, so
// after a hit anything behind that NUL is gone; without a hit the string stays as it is.
int U8CString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !*oldText) return 0;
    const std::size_t limit = NulLimit();
    const std::string_view text(m_data.text.data(), limit);
    const std::string_view old(oldText);
    const std::string_view repl(newText ? newText : "");

    std::vector<std::size_t> hits;
    // Goes on after the whole match, so hits do not overlap: in "aaa" the text "aa" is found once,
    // at 0.
    for (std::size_t at = text.find(old); at != std::string_view::npos; at = text.find(old, at + old.size()))
        hits.push_back(at);
    if (hits.empty()) return 0;

    std::string result;
    // The exact final size: 10 bytes with two hits of 3 bytes replaced by 5 give 10 - 6 + 10 = 14.
    // As hits do not overlap, the subtraction cannot go below zero.
    result.reserve(limit - hits.size() * old.size() + hits.size() * repl.size());
    std::size_t from = 0;
    for (std::size_t at : hits) {
        result.append(text.substr(from, at - from));
        result.append(repl);
        from = at + old.size();
    }
    result.append(text.substr(from));
    // Comes last because text views the old bytes, and newText may point into them as well.
    ReplaceText(std::move(result));
    return static_cast<int>(hits.size());
}

U8CString& U8CString::MakeReverse()
{
    const std::size_t n = Size();
    if (n == 0) return *this;
    // Units: a byte below 0x80, a byte 0xC0-0xFF with the continuation
    // bytes that follow it, or a continuation byte that follows no lead
    // byte (kept as a unit of its own, so no byte is lost).
    std::string reversed(n, '\0');
    std::size_t write = n;
    std::size_t off = 0;
    while (off < n) {
        std::size_t end = off + 1;
        // Takes every continuation byte that follows, without the width limit Next applies, so
        // surplus ones stay behind their lead.
        if (ByteAt(off) >= 0xC0)
            while (end < n && utf8_is_continuation(ByteAt(end))) ++end;
        // Fills from the back while the bytes of a unit keep their order: 61 C3 A9 puts 61 at
        // offset 2 and then C3 A9 at 0.
        write -= end - off;
        std::memcpy(&reversed[write], m_data.text.data() + off, end - off);
        off = end;
    }
    ReplaceText(std::move(reversed));
    return *this;
}

// ---------------------------------------------------------------- buffer access

char* U8CString::GetBuffer()
{
    // The caller may write through the pointer unseen, so nothing cached may outlive this call.
    m_data.DropCaches();
    return m_data.text.data();
}

char* U8CString::GetBuffer(int n)
{
    // Room is made for four bytes per code point, so n = 10 gives 40 bytes. What fits of the old
    // text stays and new bytes are zero.
    if (n < 0) throw std::length_error("U8CString: negative buffer size");
    m_data.DropCaches();
    if (n == 0)
        m_data.text.clear();
    else
        m_data.text.resize(4 * static_cast<std::size_t>(n), '\0');
    return m_data.text.data();
}

char* U8CString::GetBufferBytes(std::size_t n)
{
    m_data.DropCaches();
    if (n == 0)
        m_data.text.clear();
    else
        m_data.text.resize(n, '\0');
    return m_data.text.data();
}

// Sets the final size after writing through the buffer: 0 empties the string, a negative n keeps
// the text up to its first NUL, and a positive n keeps at most that many code points before the
// NUL. With "ab" written into a zeroed 12-byte buffer, -1 leaves 2 bytes.
void U8CString::ReleaseBuffer(int n)
{
    m_data.DropCaches();
    if (n == 0) {
        m_data.text.clear();
        return;
    }
    const std::size_t limit = NulLimit();
    if (n < 0) {
        m_data.text.resize(limit);
        return;
    }
    std::size_t off = 0;
    for (int k = 0; k < n && off < limit; ++k) off = Next(off);
    m_data.text.resize(off < limit ? off : limit);
}

void U8CString::ReleaseBufferBytes(std::size_t n)
{
    m_data.DropCaches();
    // Takes the size as given, without looking for a NUL; growing adds zero bytes.
    m_data.text.resize(n, '\0');
}

// ---------------------------------------------------------------- formatting

void U8CString::FormatV(const char* format, bool append, va_list args)
{
    if (!format) format = "";
    va_list measure;
    // Formatting runs twice, to measure and to write, and each run uses up its va_list, so both
    // work on copies and args is left to the caller.
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n < 0) {
        m_data.DropCaches();
        throw std::length_error("U8CString: formatting error");
    }
    if (n == 0) {
        if (!append) Empty();
        return;
    }
    m_data.DropCaches();
    // Written to a separate block first, because an argument may point into this very string, as
    // when its own c_str() is passed for "%s". The extra byte is for the NUL.
    std::unique_ptr<char[]> scratch(new char[static_cast<std::size_t>(n) + 1]);
    va_list write;
    va_copy(write, args);
    std::vsnprintf(scratch.get(), static_cast<std::size_t>(n) + 1, format, write);
    va_end(write);
    if (append)
        m_data.text.append(scratch.get(), static_cast<std::size_t>(n));
    else
        m_data.text.assign(scratch.get(), static_cast<std::size_t>(n));
    // A "%c" of a zero argument at the end leaves NUL bytes behind.
    while (!m_data.text.empty() && m_data.text.back() == '\0') m_data.text.pop_back();
}

void U8CString::FormatImpl(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        FormatV(format, false, args);
    } catch (...) {
        // FormatV can throw, and va_end has to run in this function on that way out too.
        va_end(args);
        throw;
    }
    va_end(args);
}

void U8CString::AppendFormatImpl(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        // Differs from FormatImpl in the append flag, which keeps the present text and adds the
        // result behind it.
        FormatV(format, true, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

std::wstring U8CString::toWide() const { return UTF8ToWide(*this); }

// ---------------------------------------------------------------- concatenation

U8CString operator+(const U8CString& a, const U8CString& b)
{
    // The left side goes through the copy constructor, so it is taken up to its first NUL.
    U8CString r(a);
    r += b;
    return r;
}

U8CString operator+(const U8CString& a, const char* b)
{
    U8CString r(a);
    r += b;
    return r;
}

U8CString operator+(const char* a, const U8CString& b)
{
    U8CString r(a);
    r += b;
    return r;
}

U8CString operator+(const U8CString& a, char b)
{
    U8CString r(a);
    r += b;
    return r;
}

} // namespace Vqe
