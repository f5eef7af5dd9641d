// Conversions between UTF-8 and the system narrow encoding. On this
// platform the system encoding is UTF-8 itself, so they copy the bytes.
#pragma once

#include "strings/U8CString.h"
#include "strings/VQEstring.h"

#include <string>

namespace Vqe {

std::string SystemToUTF8(const std::string& text);
std::string SystemToUTF8(const VQEstring& text);
// The bytes up to the first NUL.
U8CString UTF8ToSystem(const U8CString& text);

} // namespace Vqe
