// The byte order of the binary export formats (Btrieve MicroKernel files,
// PC/IXF): a number written over its low bytes, least significant first,
// whatever the order of the machine that writes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace VQDBExport {

template <class T>
void Little(unsigned char* out, T value, std::size_t bytes)
{
    const auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

} // namespace VQDBExport
