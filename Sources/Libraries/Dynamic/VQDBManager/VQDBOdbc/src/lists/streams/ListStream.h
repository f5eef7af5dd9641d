// The record and replay format of the catalogue lists: fixed-width integers
// in the machine's byte order, texts as a 32-bit byte length followed by the
// bytes (no terminator), a column buffer as its name, its value, its column
// number, its length indicator and its text.
//
// Writing is plain. Reading is checked: a number that cannot be read whole,
// a text shorter than its recorded length, or a length longer than the
// buffer it goes to makes the read fail, so that a truncated or damaged
// recording fails the list reading it instead of overrunning a buffer or
// handing out a half-read row.
#pragma once

#include "lists/BindBuffers.h"

#include "buffers/VQStreams.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <string_view>

namespace VQDBListStream {

// The longest text a replay accepts where no buffer bounds it (a whole
// query value, a fetched name): a damaged length must not make the reader
// allocate without end.
constexpr std::uint32_t kLongestText = 256u * 1024u * 1024u;

void WriteBytes(Vqe::VQOutputStream* out, const void* bytes, std::size_t n);
template <class T>
void WriteNumber(Vqe::VQOutputStream* out, T value)
{
    WriteBytes(out, &value, sizeof value);
}
void WriteText(Vqe::VQOutputStream* out, std::string_view text);

template <std::size_t N>
void WriteAttribute(Vqe::VQOutputStream* out, const CODBCCharAttribute<N>& a)
{
    WriteText(out, std::string_view(a.m_leading));
    WriteText(out, std::string_view(a.m_narrow));
    WriteNumber<std::int16_t>(out, a.m_column);
    WriteNumber<std::int64_t>(out, a.m_indicator);
    WriteText(out, a.m_text.bytes());
}

// Each Read answers false for a short or oversized record; the destination
// is then left in a safe state (empty text, terminated buffer).
bool ReadBytes(Vqe::VQInputStream* in, void* bytes, std::size_t n);
template <class T>
bool ReadNumber(Vqe::VQInputStream* in, T& value)
{
    T read{};
    if (!ReadBytes(in, &read, sizeof read))
        return false;
    value = read;
    return true;
}
bool ReadText(Vqe::VQInputStream* in, Vqe::U8CString& text, std::uint32_t longest = kLongestText);
// Into a buffer of capacity bytes, terminator included.
bool ReadText(Vqe::VQInputStream* in, char* buffer, std::size_t capacity);

template <std::size_t N>
bool ReadAttribute(Vqe::VQInputStream* in, CODBCCharAttribute<N>& a)
{
    std::int64_t indicator = -1;
    const bool ok = ReadText(in, a.m_leading, CODBCCharAttribute<N>::kLeading) &&
                    ReadText(in, a.m_narrow, CODBCCharAttribute<N>::kNarrow) &&
                    ReadNumber<std::int16_t>(in, a.m_column) && ReadNumber<std::int64_t>(in, indicator) &&
                    ReadText(in, a.m_text);
    a.m_indicator = static_cast<long>(indicator);
    return ok;
}

// A number column as the recordings carry it: the value, then its
// indicator in 64 bits.
inline void WriteNumberColumn(Vqe::VQOutputStream* out, const VQDBLists::NumberColumn& n)
{
    WriteNumber<std::int32_t>(out, n.value);
    WriteNumber<std::int64_t>(out, n.indicator);
}
inline bool ReadNumberColumn(Vqe::VQInputStream* in, VQDBLists::NumberColumn& n)
{
    std::int64_t indicator = -1;
    const bool ok = ReadNumber(in, n.value) && ReadNumber(in, indicator);
    n.indicator = static_cast<long>(indicator);
    return ok;
}

// The columns of a row one after the other.
template <class Columns>
void WriteAttributes(Vqe::VQOutputStream* out, const Columns& columns)
{
    for (const auto& a : columns)
        WriteAttribute(out, a);
}
template <class Columns>
bool ReadAttributes(Vqe::VQInputStream* in, Columns& columns)
{
    for (auto& a : columns)
        if (!ReadAttribute(in, a))
            return false;
    return true;
}

} // namespace VQDBListStream
