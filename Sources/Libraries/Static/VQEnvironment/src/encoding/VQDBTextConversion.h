// Wide and narrow string helpers of the database model, the byte copies
// that stand where other platforms convert from and to Latin-1, and two
// UTF-8 checks.
#pragma once

#include <cstddef>
#include <string>

namespace Vqe {
class u8string;
}

namespace VQDB {

// UTF-8 (up to the first NUL) to a wide string of UTF-16 code units.
std::wstring s2ws(const std::string& text);
// Each wide element taken as a code point, to UTF-8.
std::string ws2s(const std::wstring& text);
std::string WCSToMBS(const wchar_t* text, std::size_t unused = 0);
// Allocates (new[], the caller delete[]s) the NUL-terminated UTF-8 bytes of
// the text; outLength receives their count without the NUL.
void WideToMultibyteUTF8(const wchar_t* text, std::size_t unused, char** out, int* outLength);

// The system encoding is UTF-8: these copy the bytes unchanged.
void UTF8Toisolat1(const char* in, std::string& out);
void isolat1ToUTF8(const std::string& in, std::string& out);
void isolat1ToUTF8(const std::string& in, Vqe::u8string& out);

// Whether the text begins with the UTF-8 byte-order mark EF BB BF.
bool IsUtf8(const char* text);
// Whether the whole string is well-formed UTF-8 (RFC 3629: shortest forms,
// no surrogates, nothing above U+10FFFF).
bool IsValidUTF8(const std::string& text);

} // namespace VQDB
