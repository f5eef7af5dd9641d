// Building state of the XML parse tree, shared by the building operations of
// a parse. Only one parse runs at a time in a process (the parser objects are
// used by one conversion thread).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tree/ParserNode.h"

namespace vqparser {

struct TreeBuildState {
    ParserNode node;
    ParserNode child;
    int32_t lastChildEnd = -1;
    int32_t errorPosition = -1;
    bool errorReported = false;
};

TreeBuildState& BuildState();

// Escapes element text the way every tree text is escaped: & < > ' " as
// entities, form feeds dropped, data-link escapes (0x10) replaced by a marker.
// The other control bytes that XML cannot hold (all below 0x20 but tab, line
// feed and carriage return) become references to their control pictures,
// U+2400 plus the byte ("&#x2401;" for 0x01), so that the tree stays
// well-formed and a stylesheet still sees which byte stood there.
std::string EscapeTreeText(const std::string& text);
// The same for the text of a token, which keeps its form feeds (as the
// reference "&#x240C;") and its carriage returns (as "&#13;", which the XML
// reader does not turn into a line feed): they belong to what the token
// spells.
std::string EscapeTokenText(const std::string& text);
// The same escapes appended to out: no copy of the text on the way.
void AppendEscapedTreeText(std::string& out, const char* text, size_t length);
void AppendEscapedTokenText(std::string& out, const char* text, size_t length);
// The token escapes written at out, which has room for kMaxEscapedBytes
// bytes per text byte; answers the end of what it wrote.
char* WriteEscapedTokenText(char* out, const char* text, size_t length);
char* WriteEscapedTreeText(char* out, const char* text, size_t length);
// The byte counts those escapes give.
size_t EscapedTokenTextLength(const char* text, size_t length);
size_t EscapedTreeTextLength(const char* text, size_t length);
// The line breaks of a gap as the XML reader gives them, each a line feed,
// told apart in order: "n" for a line end of the script (a line feed, or a
// carriage return before one, which the reader folds into it), "r" for a
// lone carriage return, which the reader makes a line feed too where no
// client of a file of SQL ends a line. The rule that names a flagged
// statement by its line reads it from the gap's "breaks" attribute, which
// the tree and its serial form write only where this is not empty: empty
// for a gap without a lone carriage return.
std::string GapBreaks(std::string_view gap);
inline constexpr char kGapBreaksAttribute[] = "breaks";
inline constexpr char kDataLinkEscapeMarker[] = "MORVANE_DATA_LINK_ESCAPE_REPLACER";
inline constexpr size_t kMaxEscapedBytes = sizeof kDataLinkEscapeMarker - 1;

} // namespace vqparser
