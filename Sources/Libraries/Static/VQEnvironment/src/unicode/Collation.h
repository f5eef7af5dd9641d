// Ordering of UTF-8 texts: both sides normalised to NFKC, then compared by
// strcoll in the process's current collation locale, so that texts which
// only differ in their composition or compatibility form order equal.
#pragma once

#include <cstddef>

namespace Vqe {

// Negative, zero or positive; 0 when either text is null. A text that the
// normaliser rejects takes part as an empty text.
int utf8_collate(const char* a, const char* b);
// The same over the given byte lengths (-1: up to the NUL).
int utf8_collate(const char* a, std::ptrdiff_t alen, const char* b, std::ptrdiff_t blen);

} // namespace Vqe
