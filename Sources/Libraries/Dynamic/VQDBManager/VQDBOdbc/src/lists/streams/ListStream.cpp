#include "lists/streams/ListStream.h"

#include <algorithm>
#include <string>

namespace VQDBListStream {

void WriteBytes(Vqe::VQOutputStream* out, const void* bytes, std::size_t n)
{
    if (out && n > 0)
        out->Write(bytes, n);
}

void WriteText(Vqe::VQOutputStream* out, std::string_view text)
{
    WriteNumber<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
    WriteBytes(out, text.data(), text.size());
}

bool ReadBytes(Vqe::VQInputStream* in, void* bytes, std::size_t n)
{
    if (!in)
        return false;
    auto* at = static_cast<unsigned char*>(bytes);
    std::size_t got = 0;
    while (got < n) {
        const std::uint64_t read = in->Read(at + got, n - got);
        if (read == 0)
            return false;
        got += static_cast<std::size_t>(read);
    }
    return true;
}

bool ReadText(Vqe::VQInputStream* in, Vqe::U8CString& text, std::uint32_t longest)
{
    text = Vqe::U8CString();
    std::uint32_t length = 0;
    if (!ReadNumber(in, length) || length > longest)
        return false;
    // In pieces: a damaged length on a short stream fails at the stream's
    // end without first allocating what it claims.
    std::string bytes;
    char piece[1024];
    while (bytes.size() < length) {
        const std::size_t n = std::min<std::size_t>(sizeof piece, length - bytes.size());
        if (!ReadBytes(in, piece, n))
            return false;
        bytes.append(piece, n);
    }
    text = Vqe::U8CString(bytes.data(), bytes.size());
    return true;
}

bool ReadText(Vqe::VQInputStream* in, char* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return false;
    buffer[0] = '\0';
    std::uint32_t length = 0;
    if (!ReadNumber(in, length) || length >= capacity)
        return false;
    if (!ReadBytes(in, buffer, length)) {
        buffer[0] = '\0';
        return false;
    }
    buffer[length] = '\0';
    return true;
}

} // namespace VQDBListStream
