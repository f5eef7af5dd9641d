// Conversions between UTF-8 text and the platform's wide strings.
//
// Wide characters are 32 bits here, but the wide strings the system hands
// around hold UTF-16 code units, one per element (a code point above U+FFFF
// is two elements holding a surrogate pair). Both directions are lenient:
// ill-formed input becomes U+FFFD, never an error.
#pragma once

#include "strings/U8CString.h"

#include <string>
#include <string_view>

namespace Vqe {

// UTF-16 code units of the text; every ill-formed UTF-8 sequence becomes one
// U+FFFD element.
std::wstring UTF8ToWide(const U8CString& text);
std::wstring UTF8ToWide(std::string_view text);

// Each element taken as a code point: surrogates (0xD800-0xDFFF) and values
// above 0x10FFFF become U+FFFD, so a surrogate pair split over two elements
// gives two U+FFFD.
U8CString WideToUTF8(std::wstring_view text);

} // namespace Vqe
