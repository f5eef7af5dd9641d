// SQL wide-character text: the 16-bit units in UTF-16 little-endian order
// that the ODBC driver manager exchanges (SQLWCHAR is an unsigned short
// here, the same type as std::uint16_t). Text goes to a wide ODBC call as a
// unit array and comes back from column data, diagnostics and catalogue
// names as UTF-8.
#pragma once

#include "strings/U8CString.h"

#include <cstdint>

namespace Vqe {

using SqlWchar = std::uint16_t;

// The units of lengthBytes bytes as UTF-8, up to the first NUL unit; empty
// for a length <= 0, nothing converted, or ill-formed input.
U8CString SqlWcharToUTF8String(const SqlWchar* units, long lengthBytes);

// Converts n units into the caller's buffer (no terminator); the bytes
// written, or -2 for ill-formed input.
long SqlWcharToUTF8Char(const SqlWchar* units, long n, unsigned char* out, long capacity);

// Allocates (new[], the caller delete[]s) a zeroed array large enough for
// the whole text and a terminating zero unit, and converts the text into it.
// On return outLength holds the bytes written and the converter's result is
// returned (bytes written, or -2). An empty text returns 0 and leaves both
// outputs untouched.
long UTF8StringToSqlWchar(const U8CString& text, SqlWchar** out, long* outLength);
long UTF8StringToSqlWchar(const char* bytes, long n, SqlWchar** out, long* outLength);

} // namespace Vqe
