// What the legacy-language text functions share: texts as code points (so
// that columns and positions count characters, not bytes), and the COBOL
// literal and comment scanner that both the SQL layout and the renaming of
// host variables ask.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "strings/U8CString.h"

namespace xsltwrap::legacy {

// A byte that starts no valid UTF-8 sequence becomes a code point of its
// own (0xDC00 + byte) and is written back as the same byte, so that no
// input byte is lost or changed on the way through.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view points);

inline bool IsWhite(char32_t c) { return c == U' ' || (c >= 9 && c <= 13); }
std::u32string TrimLeft(std::u32string_view text);
std::u32string TrimRight(std::u32string_view text);

// Scan states: " " outside literals and comments, "'" or "\"" inside a
// literal of that quote, "/*" inside a block comment, "*/" once the comment
// markers came out of order, "" for a position outside the text.
bool IsCOBOLQuote(std::u32string_view state);
bool IsCOBOLEscapedQuote(std::u32string_view text, int index);
std::u32string ScanState(std::u32string_view text, int position, bool acrossLines);
// The state before every position 0 .. length, in one pass.
std::vector<std::u32string> ScanStates(std::u32string_view text, bool acrossLines);

Vqe::U8CString IsInCOBOLStringOrCommentLiteral(const Vqe::U8CString& text, int position, bool acrossLines);
Vqe::U8CString RemoveEOLFromCOBOLStringLiterals(const Vqe::U8CString& text);
// The layout of FormatCOBOLSQL: every line, the last included, ends in "\n".
std::u32string FormatCOBOLLines(std::u32string_view text, int indent, int limit, int commentIndent, bool wrap);

} // namespace xsltwrap::legacy

namespace xsltwrap {
class TransformContext;
}

namespace xsltwrap::legacy {

// The "Table" element of a COBOL record, from its metadata file in the
// input folder; false (result unchanged) when the file is missing, refused,
// unreadable or names no table.
bool ParseCobolMetalDatFile(TransformContext& context, const std::string& record, std::string& result);

// The path of a file named in converted input, below one of the roots;
// "" (traced with the caller's label) when the name is absolute or leads out
// of the roots by ".." or a link.
std::string InputFileBelow(const std::string& folder, const std::string& name, const std::vector<std::string>& roots,
                           const char* caller);

} // namespace xsltwrap::legacy
