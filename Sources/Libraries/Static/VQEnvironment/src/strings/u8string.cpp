// Vqe::u8string: code-point positions over a standard byte string.
#include "strings/u8string.h"

#include "strings/CodePointRules.h"
#include "strings/u8string_view.h"
#include "unicode/CaseMapping.h"
#include "unicode/CodePoint.h"
#include "unicode/Collation.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace Vqe {

using namespace cprules;

namespace {

// Builds the bytes of cp repeated count times, for the overloads that append, insert or replace
// with a repeated code point. A zero count gives an empty string.
std::string Encoded(std::size_t count, std::uint32_t cp)
{
    std::string out;
    // Code points up to 0x7F are their own single UTF-8 byte, so a plain fill is enough and no
    // encoding loop runs.
    if (cp <= 0x7F) {
        out.assign(count, static_cast<char>(cp));
        return out;
    }
    // Four bytes hold the longest UTF-8 sequence. The encoder returns the end of what it wrote, so
    // w is the sequence length: for 0x20AC it is 3, and a count of 3 gives 9 bytes.
    char buf[4];
    const char* end = utf8_from_codepoint(cp, buf);
    const std::size_t w = static_cast<std::size_t>(end - buf);
    out.reserve(count * w);
    for (std::size_t k = 0; k < count; ++k) out.append(buf, w);
    return out;
}

// The (text, count) argument pair as bytes: a count of npos stays npos, so
// that the byte string raises its length error.
std::size_t TextBytes(const char* text, std::size_t count) { return TextCountToBytes(text, count); }

} // namespace

// ---------------------------------------------------------------- construction

u8string::u8string(const char* text)
{
    // A null pointer gives an empty string. operator= and assign with a lone pointer have no such
    // check, so they need a real NUL-terminated text.
    if (text) m_str.assign(text);
}

u8string::u8string(const char* text, size_type count)
{
    // This check runs before the count is converted, so a null text gives an empty string whatever
    // the count is, npos included. With a real text, a count of 2 on "a\xC3\xB1" "b" takes 3
    // bytes.
    if (count == 0 || !text) return;
    m_str.assign(text, TextBytes(text, count));
}

// The standard leaves a moved-from string valid but with unspecified contents. The clear turns
// that into a guarantee that the source is empty afterwards.
u8string::u8string(u8string&& other) noexcept : m_str(std::move(other.m_str)) { other.m_str.clear(); }

// Copies count code points of s, starting at code point pos. A start past the end gives an empty
// string; only npos is passed on as an offset that the byte string rejects.
u8string::u8string(const u8string& s, size_type pos, size_type count)
{
    const std::size_t off = PositionToOffset(s.m_str, pos);
    // CountToBytes is skipped for an npos offset because there is no place to count from; the zero
    // is just a filler, since assign throws on the offset. With pos 1 and count 1 on "a\xC3\xB1"
    // "b", the range is offset 1, length 2.
    m_str.assign(s.m_str, off, off == npos ? 0 : CountToBytes(s.m_str, off, count));
}

u8string::u8string(size_type count, std::uint32_t cp) : m_str(Encoded(count, cp)) {}

// Repeats one raw byte with no encoding. A char above 0x7F is stored as that lone byte, whereas
// the std::uint32_t overload writes the whole UTF-8 sequence of the value.
u8string::u8string(size_type count, char c) : m_str(count, c) {}

// A view's data pointer may be null, so an empty literal stands in and the byte string is never
// built from a null pointer.
u8string::u8string(const u8string_view& view) : m_str(view.data() ? view.data() : "", view.size()) {}

// After the swap, other holds the former text of this string instead of being empty as after move
// construction. Assigning a string to itself this way leaves it unchanged.
u8string& u8string::operator=(u8string&& other) noexcept
{
    m_str.swap(other.m_str);
    return *this;
}

u8string& u8string::operator=(const u8string_view& view)
{
    m_str.assign(view.data() ? view.data() : "", view.size());
    return *this;
}

u8string& u8string::operator=(const char* text)
{
    m_str.assign(text);
    return *this;
}

u8string& u8string::assign(const char* text, size_type count)
{
    // A zero count clears without looking at text, so the pointer may be null in that case. An
    // npos count stays npos through TextBytes and raises std::length_error.
    if (count == 0)
        m_str.clear();
    else
        m_str.assign(text, TextBytes(text, count));
    return *this;
}

u8string& u8string::assign(const char* text)
{
    m_str.assign(text);
    return *this;
}

u8string& u8string::assign(const u8string& other)
{
    m_str = other.m_str;
    return *this;
}

// ---------------------------------------------------------------- access

std::uint32_t u8string::operator[](size_type pos) const
{
    // An npos offset also passes the size test below, so no position makes this throw. The result
    // 0 can mean either the end of the text or a stored NUL. Each call walks from the start, so a
    // loop over indexes takes quadratic time.
    const std::size_t off = PositionToOffset(m_str, pos);
    if (off >= m_str.size()) return 0;
    return CodepointAt(m_str, off);
}

// Counts the code points afresh on each call, in time linear in the text. Where only emptiness or
// the byte length matters, empty() and bytes() answer at once.
u8string::size_type u8string::size() const noexcept { return CountCodepoints(m_str); }

// ---------------------------------------------------------------- changing

u8string& u8string::append(const u8string& s)
{
    m_str.append(s.m_str);
    return *this;
}

u8string& u8string::append(const u8string& s, size_type pos, size_type count)
{
    const std::size_t off = PositionToOffset(s.m_str, pos);
    m_str.append(s.m_str, off, off == npos ? 0 : CountToBytes(s.m_str, off, count));
    return *this;
}

u8string& u8string::append(const char* text)
{
    m_str.append(text);
    return *this;
}

u8string& u8string::append(const char* text, size_type count)
{
    // With a zero count the text pointer is not read at all.
    if (count != 0) m_str.append(text, TextBytes(text, count));
    return *this;
}

u8string& u8string::append(size_type count, std::uint32_t cp)
{
    m_str.append(Encoded(count, cp));
    return *this;
}

u8string& u8string::append(size_type count, char c)
{
    m_str.append(count, c);
    return *this;
}

u8string& u8string::insert(size_type pos, const u8string& s)
{
    // A position past the end becomes the end offset, so inserting at 10 in "abc" appends. Only
    // npos stays out of range and makes the byte string throw.
    m_str.insert(PositionToOffset(m_str, pos), s.m_str);
    return *this;
}

u8string& u8string::insert(size_type pos, const u8string& s, size_type spos, size_type count)
{
    const std::size_t off = PositionToOffset(s.m_str, spos);
    // Both offsets and the length are worked out before the byte string changes, so they still
    // describe the old text when s is this same string.
    m_str.insert(PositionToOffset(m_str, pos), s.m_str, off, off == npos ? 0 : CountToBytes(s.m_str, off, count));
    return *this;
}

u8string& u8string::insert(size_type pos, const char* text)
{
    m_str.insert(PositionToOffset(m_str, pos), text);
    return *this;
}

u8string& u8string::insert(size_type pos, const char* text, size_type count)
{
    m_str.insert(PositionToOffset(m_str, pos), text, count == 0 ? 0 : TextBytes(text, count));
    return *this;
}

u8string& u8string::insert(size_type pos, size_type count, std::uint32_t cp)
{
    m_str.insert(PositionToOffset(m_str, pos), Encoded(count, cp));
    return *this;
}

u8string& u8string::insert(size_type pos, size_type count, char c)
{
    m_str.insert(PositionToOffset(m_str, pos), count, c);
    return *this;
}

namespace {
// Byte range (offset, count) of n code points from pos, for replace and
// erase; an offset of npos is left for the byte string to reject.
std::pair<std::size_t, std::size_t> ByteRange(const std::string& s, std::size_t pos, std::size_t n)
{
    // On "a\xC3\xB1" "b", position 1 with n of 1 gives offset 1 and length 2, which covers the
    // two-byte character whole. An n larger than what remains stops at the end of the text.
    const std::size_t off = PositionToOffset(s, pos);
    return {off, off == npos ? 0 : CountToBytes(s, off, n)};
}
} // namespace

u8string& u8string::replace(size_type pos, size_type n, const u8string& s)
{
    const auto [off, len] = ByteRange(m_str, pos, n);
    m_str.replace(off, len, s.m_str);
    return *this;
}

u8string& u8string::replace(size_type pos, size_type n, const u8string& s, size_type spos, size_type count)
{
    // Each range is measured in its own string, so the two sides may differ in bytes per
    // character. Replacing (1, 2) in "aNNb" by (1, 1) of "\xC3\xB1\xC3\xB1" swaps bytes 1 to 2 for
    // source bytes 2 to 3.
    const auto [off, len] = ByteRange(m_str, pos, n);
    const auto [soff, slen] = ByteRange(s.m_str, spos, count);
    m_str.replace(off, len, s.m_str, soff, slen);
    return *this;
}

u8string& u8string::replace(size_type pos, size_type n, const char* text)
{
    const auto [off, len] = ByteRange(m_str, pos, n);
    m_str.replace(off, len, text);
    return *this;
}

u8string& u8string::replace(size_type pos, size_type n, const char* text, size_type count)
{
    const auto [off, len] = ByteRange(m_str, pos, n);
    m_str.replace(off, len, text, count == 0 ? 0 : TextBytes(text, count));
    return *this;
}

u8string& u8string::replace(size_type pos, size_type n, size_type count, std::uint32_t cp)
{
    const auto [off, len] = ByteRange(m_str, pos, n);
    m_str.replace(off, len, Encoded(count, cp));
    return *this;
}

u8string& u8string::replace(size_type pos, size_type n, size_type count, char c)
{
    const auto [off, len] = ByteRange(m_str, pos, n);
    m_str.replace(off, len, count, c);
    return *this;
}

// With n left at npos, everything from pos onwards goes. The overload without arguments, in the
// class, clears the whole text instead.
u8string& u8string::erase(size_type pos, size_type n)
{
    const auto [off, len] = ByteRange(m_str, pos, n);
    m_str.erase(off, len);
    return *this;
}

// ---------------------------------------------------------------- searching

namespace {
// Searches bytes and converts only the ends: pos to a byte offset before, the hit back to a
// code-point index after. An empty needle beyond the end is found at the end, so a start of 7 in a
// text of 3 code points gives 3.
std::size_t Find(const std::string& s, std::string_view needle, std::size_t pos)
{
    const std::size_t off = PositionToOffset(s, pos);
    if (off == npos) return npos;
    return OffsetToIndex(s, s.find(needle.data(), off, needle.size()));
}
std::size_t RFind(const std::string& s, std::string_view needle, std::size_t pos)
{
    // Unlike in Find, npos needs no early return: it reaches rfind as npos, which there means to
    // search from the end. The offset limits where a match may start, not where it ends.
    return OffsetToIndex(s, s.rfind(needle.data(), PositionToOffset(s, pos), needle.size()));
}
// The returned view points into buf, so the caller must keep the buffer alive until the search is
// over.
std::string_view CodepointNeedle(std::uint32_t cp, char (&buf)[4])
{
    const char* end = utf8_from_codepoint(cp, buf);
    return std::string_view(buf, static_cast<std::size_t>(end - buf));
}
} // namespace

u8string::size_type u8string::find(const u8string& s, size_type pos) const noexcept { return Find(m_str, s.m_str, pos); }

u8string::size_type u8string::find(const char* text, size_type pos) const noexcept { return Find(m_str, text, pos); }

u8string::size_type u8string::find(const char* text, size_type pos, size_type count) const noexcept
{
    // The needle forms that take a count are noexcept, so npos is answered as no match here, where
    // append or assign would raise std::length_error.
    if (count == npos) return npos;
    return Find(m_str, std::string_view(text, TextBytes(text, count)), pos);
}

u8string::size_type u8string::find(std::uint32_t cp, size_type pos) const noexcept
{
    char buf[4];
    return Find(m_str, CodepointNeedle(cp, buf), pos);
}

u8string::size_type u8string::find(char c, size_type pos) const noexcept
{
    // The needle is the single raw byte c, which can match inside a multi-byte character. The
    // index then counts that character as passed: byte 0xB1 in "a\xC3\xB1" "b" gives 2.
    return Find(m_str, std::string_view(&c, 1), pos);
}

u8string::size_type u8string::rfind(const u8string& s, size_type pos) const noexcept
{
    return RFind(m_str, s.m_str, pos);
}

u8string::size_type u8string::rfind(const char* text, size_type pos) const noexcept { return RFind(m_str, text, pos); }

u8string::size_type u8string::rfind(const char* text, size_type pos, size_type count) const noexcept
{
    if (count == npos) return npos;
    return RFind(m_str, std::string_view(text, TextBytes(text, count)), pos);
}

u8string::size_type u8string::rfind(std::uint32_t cp, size_type pos) const noexcept
{
    char buf[4];
    return RFind(m_str, CodepointNeedle(cp, buf), pos);
}

u8string::size_type u8string::rfind(char c, size_type pos) const noexcept
{
    return RFind(m_str, std::string_view(&c, 1), pos);
}

u8string::size_type u8string::find_first_of(const u8string& set, size_type pos) const
{
    // The set searches share two scanners, one forward and one backward. The last argument picks
    // the test: false stops at a code point in the set, true at one outside it. A length of npos
    // means the set has no byte limit and ends at its NUL.
    return FindFirstOfSet(m_str, pos, set.c_str(), npos, false);
}
u8string::size_type u8string::find_first_of(const char* set, size_type pos) const
{
    return FindFirstOfSet(m_str, pos, set, npos, false);
}
// setBytes counts bytes of the set, whereas pos and the result count code points. A limit that
// must cover a two-byte character therefore has to be 2.
u8string::size_type u8string::find_first_of(const char* set, size_type pos, size_type setBytes) const
{
    return FindFirstOfSet(m_str, pos, set, setBytes, false);
}
u8string::size_type u8string::find_last_of(const u8string& set, size_type pos) const
{
    return FindLastOfSet(m_str, pos, set.c_str(), npos, false);
}
u8string::size_type u8string::find_last_of(const char* set, size_type pos) const
{
    return FindLastOfSet(m_str, pos, set, npos, false);
}
u8string::size_type u8string::find_last_of(const char* set, size_type pos, size_type setBytes) const
{
    return FindLastOfSet(m_str, pos, set, setBytes, false);
}
u8string::size_type u8string::find_first_not_of(const u8string& set, size_type pos) const
{
    return FindFirstOfSet(m_str, pos, set.c_str(), npos, true);
}
u8string::size_type u8string::find_first_not_of(const char* set, size_type pos) const
{
    return FindFirstOfSet(m_str, pos, set, npos, true);
}
u8string::size_type u8string::find_first_not_of(const char* set, size_type pos, size_type setBytes) const
{
    return FindFirstOfSet(m_str, pos, set, setBytes, true);
}
// The positive forms for one code point are plain find and rfind calls in the class; the negated
// forms cannot be a substring search and need a scan of their own.
u8string::size_type u8string::find_first_not_of(std::uint32_t cp, size_type pos) const noexcept
{
    return FindFirstNotCodepoint(m_str, pos, cp);
}
u8string::size_type u8string::find_first_not_of(char c, size_type pos) const noexcept
{
    return FindFirstNotByte(m_str, pos, c);
}
u8string::size_type u8string::find_last_not_of(const u8string& set, size_type pos) const
{
    return FindLastOfSet(m_str, pos, set.c_str(), npos, true);
}
u8string::size_type u8string::find_last_not_of(const char* set, size_type pos) const
{
    return FindLastOfSet(m_str, pos, set, npos, true);
}
u8string::size_type u8string::find_last_not_of(const char* set, size_type pos, size_type setBytes) const
{
    return FindLastOfSet(m_str, pos, set, setBytes, true);
}
u8string::size_type u8string::find_last_not_of(std::uint32_t cp, size_type pos) const noexcept
{
    return FindLastNotCodepoint(m_str, pos, cp);
}
u8string::size_type u8string::find_last_not_of(char c, size_type pos) const noexcept
{
    return FindLastNotByte(m_str, pos, c);
}

// ---------------------------------------------------------------- comparing

namespace {
// Folds both texts before collating, so differences that folding removes cannot affect the order:
// "STRASSE" and "stra\xC3\x9F" "e" compare equal. The folded strings are locals because
// utf8_collate reads them through bare pointers.
int CollateNoCase(const std::string& a, const std::string& b)
{
    const std::string fa = casefold_impl(a.data(), static_cast<std::ptrdiff_t>(a.size()));
    const std::string fb = casefold_impl(b.data(), static_cast<std::ptrdiff_t>(b.size()));
    return utf8_collate(fa.c_str(), fb.c_str());
}
} // namespace

// The operators in the header rest on this, and so does std::map ordering. The collation locale
// must stay the same while such a map holds keys, or their stored order no longer matches the
// comparison.
int u8string::compare(const u8string& s) const { return utf8_collate(c_str(), s.c_str()); }

int u8string::compare(size_type pos, size_type n, const u8string& s) const
{
    // The range is copied into a string of its own because collation takes a NUL-terminated text
    // and cannot stop in the middle of this one. An npos position throws from that copy.
    return u8string(*this, pos, n).compare(s);
}

int u8string::compare(size_type pos, size_type n, const u8string& s, size_type spos, size_type sn) const
{
    return u8string(*this, pos, n).compare(u8string(s, spos, sn));
}

int u8string::compare(size_type pos, size_type n, const char* text, size_type tn) const
{
    // The temporary built from text brings the constructor's rules along: null counts as empty,
    // and a tn of npos on a real text raises std::length_error.
    return u8string(*this, pos, n).compare(u8string(text, tn));
}

int u8string::compare_nocase(const u8string& s) const { return CollateNoCase(m_str, s.m_str); }

int u8string::compare_nocase(size_type pos, size_type n, const u8string& s) const
{
    return u8string(*this, pos, n).compare_nocase(s);
}

int u8string::compare_nocase(size_type pos, size_type n, const u8string& s, size_type spos, size_type sn) const
{
    return u8string(*this, pos, n).compare_nocase(u8string(s, spos, sn));
}

int u8string::compare_nocase(size_type pos, size_type n, const char* text, size_type tn) const
{
    return u8string(*this, pos, n).compare_nocase(u8string(text, tn));
}

// ---------------------------------------------------------------- case

u8string u8string::uppercase() const
{
    // A call with a null output only returns the size needed; the second call writes. Both need
    // the same locale, since the mapping can change the length: "it" is 2 bytes and becomes 3, as
    // its i turns into a dotted capital.
    std::string out(utf8_to_uppercase(m_str.data(), m_str.size(), nullptr, Locale::Turkic), '\0');
    utf8_to_uppercase(m_str.data(), m_str.size(), out.data(), Locale::Turkic);
    return u8string(std::move(out));
}

u8string u8string::lowercase() const
{
    std::string out(utf8_to_lowercase(m_str.data(), m_str.size(), nullptr, Locale::Turkic), '\0');
    utf8_to_lowercase(m_str.data(), m_str.size(), out.data(), Locale::Turkic);
    return u8string(std::move(out));
}

u8string u8string::casefold() const
{
    // No locale is passed here, unlike in uppercase and lowercase, so folding does not follow
    // their choice of the Turkic rules.
    return u8string(casefold_impl(m_str.data(), static_cast<std::ptrdiff_t>(m_str.size())));
}

u8string u8string::normalize(NormalizeMode mode) const
{
    // The returned buffer belongs to this function and must go back through utf8_free, which the
    // unique_ptr ensures even if copying the text throws.
    std::unique_ptr<char, void (*)(void*)> n(utf8_normalize(m_str.data(), static_cast<std::ptrdiff_t>(m_str.size()), mode),
                                             utf8_free);
    // An empty result also comes from an empty input, so a caller looking for malformed text must
    // check empty() on the source first.
    return n ? u8string(n.get()) : u8string();
}

// ---------------------------------------------------------------- formatting

char* vprintf(const char* format, va_list args)
{
    if (!format) return nullptr;
    va_list measure;
    // A va_list can be walked only once, and the arguments are needed twice, first to measure and
    // then to write. Working on copies also leaves args unread; ending it remains the caller's
    // job.
    va_copy(measure, args);
    char one[1];
    // vsnprintf returns the full length without the NUL even when the buffer is too small, so one
    // byte is enough to measure. For "%03d" with 5 it returns 3, and 4 bytes are allocated.
    const int n = std::vsnprintf(one, sizeof one, format, measure);
    va_end(measure);
    if (n < 0) return nullptr;
    char* out = new char[static_cast<std::size_t>(n) + 1];
    va_list write;
    va_copy(write, args);
    std::vsnprintf(out, static_cast<std::size_t>(n) + 1, format, write);
    va_end(write);
    return out;
}

u8string u8string::printf(const char* format, ...)
{
    if (!format) return u8string();
    va_list args;
    va_start(args, format);
    // The qualified name selects the allocating function above, not the C library function of the
    // same name. The char[] form of unique_ptr releases with delete[], matching the new[] there.
    std::unique_ptr<char[]> text(Vqe::vprintf(format, args));
    va_end(args);
    return text ? u8string(text.get()) : u8string();
}

u8string operator+(const u8string& a, const u8string& b)
{
    u8string r(a);
    r.append(b);
    return r;
}

u8string operator+(const u8string& a, const char* b)
{
    u8string r(a);
    // Takes the pointer overload of append, so b is added without first becoming a u8string.
    r.append(b);
    return r;
}

} // namespace Vqe
