// Small helpers the text functions share: a text cut into its code points,
// the white-space set of the text functions, and the one-character view in
// which every multi-byte character reads as a backtick.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "strings/U8CString.h"

namespace xsltwrap::text {

// The bytes of each code point, in order. A byte that starts no valid
// sequence stands alone, so that every byte of the text is kept.
std::vector<std::string> SplitCodePoints(std::string_view text);
std::string Join(const std::vector<std::string>& points, size_t from = 0, size_t to = std::string::npos);

// TAB, LF, VT, FF, CR and SPACE; a multi-byte character never is.
inline bool IsWhite(std::string_view point) { return point.size() == 1 && (point[0] == ' ' || (point[0] >= 9 && point[0] <= 13)); }
inline bool IsWhiteByte(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The character as the one-character access of the text class gives it: a
// one-byte character as itself, any other as '`'.
inline char SingleChar(std::string_view point) { return point.size() == 1 ? point[0] : '`'; }

// Every occurrence of from replaced by to, left to right, without overlap;
// an empty from changes nothing.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

// The code-point index of a byte offset.
int CodePointIndex(std::string_view text, size_t byteOffset);

} // namespace xsltwrap::text
