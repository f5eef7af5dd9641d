// Column buffers of the catalogue lists: the driver writes each fetched value
// as UTF-16 into a buffer bound with SQLBindCol, and the list reads it back
// as UTF-8 after the fetch.
//
//   CODBWCharBindColumn   a heap buffer of n wide characters (the object
//                         lists' catalogue, schema and name columns);
//   CODBCCharAttribute<N> a fixed buffer of N wide characters with a UTF-8
//                         copy and a leading text (a column or parameter
//                         name), owned by value by the lists.
//
// Neither ever cuts a UTF-8 text inside a character: a value whose UTF-8
// form does not fit its narrow buffer is cut at the last whole character.
#pragma once

#include "encoding/SqlWchar.h"
#include "strings/U8CString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace VQDBLists {

// The length of the longest prefix of text, at most maxBytes long, that
// ends at a character boundary.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);

// Copies text into a buffer of capacity bytes (terminator included), cut at
// a character boundary; returns the bytes copied.
std::size_t CopyUtf8(std::string_view text, char* buffer, std::size_t capacity);

// The UTF-8 form of at most `units` UTF-16 units (stopping at a zero unit);
// a high surrogate left alone at the end by a cut is dropped, so that a cut
// value still converts.
Vqe::U8CString WideToUtf8(const Vqe::SqlWchar* text, std::size_t units);

// UTF-8 into a zero-filled wide buffer of `capacity` units (terminator
// included), cut before a character that does not fit; returns the units
// written.
std::size_t Utf8ToWide(std::string_view text, Vqe::SqlWchar* buffer, std::size_t capacity);

// A 32-bit number column.
struct NumberColumn {
    std::uint16_t column = 0;
    std::int32_t value = 0;
    long indicator = -1;  // SQLLEN
    void Clean()
    {
        value = 0;
        indicator = -1;
    }
};

} // namespace VQDBLists

class CODBWCharBindColumn {
public:
    static constexpr std::uint16_t kNotBound = 0xFFFF;

    // n wide characters, zero-filled; a value of up to n - 1 characters
    // fits with its terminator.
    CODBWCharBindColumn(std::uint16_t column, std::int64_t n)
        : m_column(column), m_buffer(new Vqe::SqlWchar[static_cast<std::size_t>(n)]()), m_capacity(n),
          m_bindLength(2 * n)
    {
    }
    CODBWCharBindColumn(const CODBWCharBindColumn&) = delete;
    CODBWCharBindColumn& operator=(const CODBWCharBindColumn&) = delete;

    void Clean()
    {
        std::fill_n(m_buffer.get(), static_cast<std::size_t>(m_capacity), Vqe::SqlWchar(0));
        m_indicator = -1;
        m_text = Vqe::U8CString();
    }
    // The value as far as the indicator gives it and the buffer holds it;
    // a NULL value, or a length the driver does not give, reads as empty.
    void ConvertWcharToUTF8()
    {
        if (m_indicator <= 0) {
            m_text = Vqe::U8CString();
            return;
        }
        const std::size_t units = std::min<std::size_t>(static_cast<std::size_t>(m_indicator) / 2,
                                                        static_cast<std::size_t>(m_capacity));
        m_text = VQDBLists::WideToUtf8(m_buffer.get(), units);
    }

    std::uint16_t m_column;
    std::unique_ptr<Vqe::SqlWchar[]> m_buffer;
    std::int64_t m_capacity;
    std::int64_t m_bindLength;
    long m_indicator = -1;  // SQLLEN
    Vqe::U8CString m_text;
};

template <std::size_t N>
class CODBCCharAttribute {
public:
    static constexpr std::size_t kLeading = 2048;
    static constexpr std::size_t kNarrow = N + 2048;
    static constexpr std::size_t kWide = N;

    CODBCCharAttribute() { clean(); }

    // The value, not the name: the leading text and the length limit stay.
    void clean()
    {
        std::memset(m_narrow, 0, N);
        std::fill_n(m_wide, N, Vqe::SqlWchar(0));
        m_indicator = -1;
        m_text = Vqe::U8CString();
    }
    void SetLeading(std::string_view text) { VQDBLists::CopyUtf8(text, m_leading, kLeading); }
    void SetNarrow(std::string_view text)
    {
        std::memset(m_narrow, 0, std::min<std::size_t>(std::max<std::size_t>(static_cast<std::size_t>(m_limit), N),
                                                      kNarrow));
        VQDBLists::CopyUtf8(text, m_narrow, kNarrow);
    }

    char m_leading[kLeading] = {};
    char m_narrow[kNarrow] = {};
    Vqe::SqlWchar m_wide[kWide] = {};
    std::int16_t m_column = 0;
    long m_indicator = -1;  // SQLLEN
    Vqe::U8CString m_text;
    std::int32_t m_limit = static_cast<std::int32_t>(N);
};

// After a fetch: the wide value as UTF-8 into the narrow value. The length
// limit grows with the longest value seen, so that a later shorter value is
// copied over a zeroed range as long as that one.
template <std::size_t N>
void ConvertCODBCCharAttributeToUTF8(CODBCCharAttribute<N>& attribute)
{
    const Vqe::U8CString value = VQDBLists::WideToUtf8(attribute.m_wide, N);
    if (value.GetLengthBytes() > static_cast<std::size_t>(attribute.m_limit))
        attribute.m_limit = static_cast<std::int32_t>(value.GetLengthBytes());
    attribute.SetNarrow(value.bytes());
}
