// Byte-buffer converters from UTF-16 and UTF-32 (either byte order) and
// from the system narrow encoding into UTF-8, as text files and platform
// interfaces hand them over. The caller strips any byte-order mark first.
//
// The UTF-8 written for a numeric value follows the plain 1- to 4-byte
// patterns by range, without a range check: a surrogate value gives its
// three-byte form, and a value above 0x10FFFF four bytes that are not valid
// UTF-8.
#pragma once

#include "strings/U8CString.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Vqe::Encoding {

class UTF8 {
public:
    // Writes cp (1 to 4 bytes; the caller provides 4) and returns the
    // position after the last byte written.
    static char* cp2UTF8(std::uint32_t cp, char* out) noexcept;

    // Each converts whole units of the input (an odd or incomplete last unit
    // is ignored) and stops with success before a code point that no longer
    // fits. The result is the number of bytes written, or empty after an
    // ill-formed surrogate sequence (the bytes written so far stay).
    static std::optional<std::size_t> UTF16LEToUTF8(const void* in, std::size_t inBytes, char* out,
                                                    std::size_t capacity) noexcept;
    static std::optional<std::size_t> UTF16BEToUTF8(const void* in, std::size_t inBytes, char* out,
                                                    std::size_t capacity) noexcept;
    static std::optional<std::size_t> UTF32LEToUTF8(const void* in, std::size_t inBytes, char* out,
                                                    std::size_t capacity) noexcept;
    static std::optional<std::size_t> UTF32BEToUTF8(const void* in, std::size_t inBytes, char* out,
                                                    std::size_t capacity) noexcept;

    // The whole input converted; the empty string for no input or for a
    // failed conversion.
    static U8CString FromUTF16LE(const void* in, std::size_t inBytes);
    static U8CString FromUTF16BE(const void* in, std::size_t inBytes);
    static U8CString FromUTF32LE(const void* in, std::size_t inBytes);
    static U8CString FromUTF32BE(const void* in, std::size_t inBytes);
    // The system encoding is UTF-8 here: the bytes unchanged.
    static U8CString FromSystem(const char* in, std::size_t inBytes);
};

} // namespace Vqe::Encoding
