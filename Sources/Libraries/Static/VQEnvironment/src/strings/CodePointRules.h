// The conversions between code-point positions and byte offsets shared by
// Vqe::u8string and Vqe::u8string_view, and the set searches both run over
// their bytes. Every walk goes by the lead-byte width rule, is cut at the
// end of the bytes it is given and never reads past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Vqe::cprules {

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Rule P: byte offset of code point pos, stopping early at a NUL byte; a
// position at or past the end gives the end. 0 stays 0, npos stays npos.
std::size_t PositionToOffset(std::string_view bytes, std::size_t pos) noexcept;

// Rule N: bytes taken by count code points from byte offset from; npos when
// the text ends before the count is used up. 0 stays 0, npos stays npos.
std::size_t CountToBytes(std::string_view bytes, std::size_t from, std::size_t count) noexcept;

// Rule T: bytes taken by count code points of a NUL-terminated text,
// stopping early at its NUL (even inside a sequence). 0 stays 0, npos stays
// npos.
std::size_t TextCountToBytes(const char* text, std::size_t count) noexcept;

// Rule R: code-point index of the character at (or spanning) byte offset
// off; npos stays npos.
std::size_t OffsetToIndex(std::string_view bytes, std::size_t off) noexcept;

// Number of characters in the bytes.
std::size_t CountCodepoints(std::string_view bytes) noexcept;

// Offset after the character at off, cut at the end.
std::size_t NextOffset(std::string_view bytes, std::size_t off) noexcept;
// Offset of the lead byte before off (never before 0).
std::size_t PrevOffset(std::string_view bytes, std::size_t off) noexcept;
// Code point of the character at off, decoded within the bytes.
std::uint32_t CodepointAt(std::string_view bytes, std::size_t off) noexcept;

// Forward set search (find_first_of / find_first_not_of): index of the
// first character at or after code point start whose membership in the set
// differs from negate. The set is the code points of setBytes bytes of set
// (npos: up to its NUL, and never beyond a NUL).
std::size_t FindFirstOfSet(std::string_view bytes, std::size_t start, const char* set, std::size_t setBytes,
                           bool negate);
// Backward set search (find_last_of / find_last_not_of), the character at
// start included; start npos searches from the end.
std::size_t FindLastOfSet(std::string_view bytes, std::size_t start, const char* set, std::size_t setBytes,
                          bool negate);

// Negated searches for a single code point, or for a byte compared with the
// first byte of each character.
std::size_t FindFirstNotCodepoint(std::string_view bytes, std::size_t start, std::uint32_t cp) noexcept;
std::size_t FindFirstNotByte(std::string_view bytes, std::size_t start, char c) noexcept;
std::size_t FindLastNotCodepoint(std::string_view bytes, std::size_t start, std::uint32_t cp) noexcept;
std::size_t FindLastNotByte(std::string_view bytes, std::size_t start, char c) noexcept;

} // namespace Vqe::cprules
