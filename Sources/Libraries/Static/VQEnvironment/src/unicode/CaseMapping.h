// Case mapping of whole UTF-8 texts, by the simple (single code point)
// mappings, with an optional Turkic tailoring of the letter i.
//
// Used in two passes: with a null buffer to learn the mapped length, then
// with a buffer of exactly that many bytes (no terminating NUL is written).
// Bytes that do not begin a complete sequence inside the given length are
// copied unchanged, so both passes agree and nothing outside the text or
// the buffer is touched.
#pragma once

#include "unicode/UnicodeData.h"

#include <cstddef>

namespace Vqe {

std::size_t utf8_to_uppercase(const char* text, std::size_t length, char* out, Locale locale);
std::size_t utf8_to_lowercase(const char* text, std::size_t length, char* out, Locale locale);

} // namespace Vqe
