// Small text helpers shared by several deliverables: in-place edits of
// NUL-terminated byte buffers for the data exporter and the command line,
// escapes of switch values, look-alike Cyrillic letters in object names,
// the case of a first letter, and a wildcard match over regular
// expressions. Where a helper writes into a caller's buffer, the caller owns
// it and guarantees its size.
#pragma once

#include "strings/U8CString.h"

#include <cstddef>
#include <string>
#include <vector>

// Replaces the first occurrence of search, from the start, until there is
// none left; returns buffer. Works on text of any length; buffer must hold
// the longest intermediate text. An empty search text changes nothing (it
// would never stop), and so must the replacement not contain search.
char* str_replace(char* buffer, const char* search, const char* replacement);
char* str_replace_char(char* buffer, char c, char replacement);
// Removes trailing blanks and bytes that are not printable in the current
// locale.
char* str_rtrim(char* buffer);
// Whether word is an item of a list separated by blanks or commas, ignoring
// ASCII case.
bool isWordInString(const char* list, const char* word);
// "0x41" gives 'A', any other text its first byte, null 0.
char getchar_from_str(const char* text);
// Copies input to output decoding \\, \r, \n, \t and 0xHH.
void getstr_from_str(const char* input, char* output);
// Copies input writing every c twice; output must hold 2 * length + 1.
void str_dup_symb(const char* input, char* output, char c, std::size_t* outLength);
void str_dup_symb_bin(const char* input, char* output, char c, std::size_t inLength, std::size_t* outLength);
bool isHexStr(const char* buffer, std::size_t length);
// Two upper-case hexadecimal digits per byte, no terminator.
void ConvertToHexStr(const unsigned char* input, char* output, std::size_t length);

// Every occurrence of `from` replaced by `to`, left to right; a
// replacement is not searched again, and an empty `from` changes nothing.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

// Replaces the Cyrillic letters that look like Latin A, C, a and c by those.
void ReplaceRussSym(std::string& text);
namespace VQDB {
Vqe::U8CString ChangeFirstLetterCase(const Vqe::U8CString& text, bool upper);
}
// output = '"' + input + '"'.
void AddQuota(const std::vector<char>& input, std::vector<char>& output);
// Appends one byte per pair of hexadecimal characters (a last single one
// makes a byte of its own).
void StringToHex(const std::string& text, std::vector<unsigned char>& output);
// Upper-cases every code point with the current locale's towupper; throws
// the UTF-8 decoder's error (utf8::exception) on malformed text, which is
// then left unchanged.
void Utf8MakeUpper(Vqe::U8CString& text);

// Escapes * + ? { ^ . $ | ( ) [ with a backslash.
Vqe::U8CString VQDBESCRegExp(const char* text);
// Whether subject matches the wildcard pattern (* any text, ? one
// character, [...] a class), ignoring case; a pattern without wildcards
// matches any subject that contains it. A pattern that does not compile
// matches nothing, and the trace says why.
bool VQDBMatchRegExp(const char* subject, const char* pattern);
