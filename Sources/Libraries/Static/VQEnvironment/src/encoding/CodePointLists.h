// Small text functions of the database model for the rule extension
// functions and the data-type conversions: texts as comma-separated lists
// of code-point numbers and back, code page 1252, hexadecimal escapes of
// code points (the "~u" escape of Progress 4GL text among them), the system
// ANSI code page, and the bytes per character of MySQL character sets.
#pragma once

#include <string>

namespace VQDB {

// Every wide element as "%X" (base 16) or "%u" (any other base), joined
// with ",".
std::string GetUTF8ListFromString(const std::wstring& text, int base);
// The reverse: items split at "," (empty ones skipped), each read by strtol
// in the base (no digits: 0), appended as UTF-8 without validation.
std::string ConvertUTF8ListToString(const std::wstring& list, int base);
std::string ConvertUTF8ListToString(const std::string& list, int base);

// The system ANSI code page (Vqe::Compat::GetACP; 0 on this platform).
unsigned int GetACP();
// Whether the system code page needs Unicode handling (never here).
bool DoesCodePageRequireUnicode(bool flag);

// Unicode value of a code-page 1252 byte value: 0x80-0x9F by the
// Windows-1252 table (0 for its five undefined positions), any other value
// unchanged.
int CP1252ToUnicode(int value);
// "~u" and that value in lower-case hexadecimal, right-aligned in width.
std::string CP1252ToUnicode(unsigned char byte, char fill, int width);
// value in upper-case hexadecimal, right-aligned in width (never cut).
std::wstring UTF8ToUnicode(int value, wchar_t fill, int width);

// Maximum bytes per character of a MySQL character set (case-insensitive
// name); 1 for any set not in the table.
int GetMySQLCharsetMaxSize(const char* charset);

} // namespace VQDB
