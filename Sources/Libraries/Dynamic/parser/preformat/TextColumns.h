// Column work of the fixed-format formatters: columns count code points, so
// a line is decoded before it is cut. A byte that is not valid UTF-8 is kept
// as a code point of its own (U+DC80..U+DCFF) and written back unchanged, so
// a source in another encoding loses nothing.
#pragma once

#include <string>
#include <string_view>

namespace vqparser::preformat {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);

// Code points [first, first + count) of the text, clipped at its end.
std::u32string Columns(const std::u32string& line, size_t first, size_t count = std::u32string::npos);

bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string ToUpper(std::string text);
std::string Trim(std::string_view text, std::string_view chars = " \t\r\n\f\v");
std::string TrimLeft(std::string_view text, std::string_view chars = " \t\r\n\f\v");
std::string TrimRight(std::string_view text, std::string_view chars = " \t\r\n\f\v");
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

} // namespace vqparser::preformat
