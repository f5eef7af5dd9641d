// The per-character Unicode data under the string types, taken from GLib:
// simple case mappings, full case folding, normalisation and decoding into
// code points. Each function is a thin call of one GLib facility; the text
// functions first make sure that GLib, which trusts its input to be valid
// UTF-8, is never handed a sequence that would make it read past the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vqe {

// Passed to g_utf8_normalize as its GNormalizeMode, value for value.
enum class NormalizeMode : int {
    NFD = 0,  // G_NORMALIZE_DEFAULT
    NFC = 1,  // G_NORMALIZE_DEFAULT_COMPOSE
    NFKD = 2, // G_NORMALIZE_ALL
    NFKC = 3, // G_NORMALIZE_ALL_COMPOSE
};

// Tailoring of the text case mapping: 1 applies the Turkic and Azeri rules
// for the dotted and dotless i, every other value none.
enum class Locale : int {
    Default = 0,
    Turkic = 1,
};

// Simple (one code point to one code point) case mappings; a code point
// without a mapping maps to itself.
std::uint32_t UnicodeToUpper(std::uint32_t cp) noexcept;
std::uint32_t UnicodeToLower(std::uint32_t cp) noexcept;

// Full Unicode case folding of `length` bytes of text (-1: up to the NUL).
// Returns a NUL-terminated text allocated by GLib, to be released with
// utf8_free; null for a null text. Bytes that are not well-formed UTF-8 are
// carried into the result unchanged.
char* utf8_casefold(const char* text, std::ptrdiff_t length);

// Normalises `length` bytes of text (-1: up to the NUL). Returns a
// NUL-terminated text to be released with utf8_free, or null when the text
// is rejected: null, or not well-formed UTF-8.
char* utf8_normalize(const char* text, std::ptrdiff_t length, NormalizeMode mode);

// Decodes `length` bytes of text (npos: up to the NUL) into an array of code
// points followed by a 0, to be released with utf8_free; count receives the
// number of code points (it may be null). A byte that does not begin a
// complete sequence decodes to 0xFFFFFFFF.
std::uint32_t* utf8_to_ucs4_fast(const char* text, std::size_t length, std::size_t* count);

// Releases what the functions above return.
void utf8_free(void* p) noexcept;

// Case-folded copy of `length` bytes of text (-1: up to the NUL); empty
// when folding yields nothing.
std::string casefold_impl(const char* text, std::ptrdiff_t length);

} // namespace Vqe
