// Reading of the cross-reference XML files another tool writes in the
// Windows-1252 code page: inside their double-quoted literals, characters
// that cannot be shown are rewritten as tilde escapes before the file is used.
#pragma once

#include <string>

#include "strings/U8CString.h"

namespace xsltwrap {

// The escaped content of a ".xref.xml" file (suffix in any case), or the
// empty string for any other path, "<Error/>", or a file that cannot be read.
std::string ReplaceXMLInvalidSymbols(const Vqe::U8CString& path);

// Inside every literal ("..." whose closing quote has two tildes or none
// before it): 8, 9 and 12 as "~b", "~t", "~f"; the printable ASCII bytes as
// they are; every other byte as "~u" and the four hex digits of its
// Windows-1252 code point. Text outside literals stays.
void UnicodeEscapeNonDisplayedSymbols(std::string& text);

} // namespace xsltwrap
