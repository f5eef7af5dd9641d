// A script file's text goes to the parser through an XML body and the
// object transformer. XML 1.0 cannot hold most control bytes, and its reader
// turns every carriage return into a line feed, so a form feed, a vertical
// tab or a carriage return inside a string literal would be dropped or
// changed on the way. Those bytes cross the XML as plain-letter markers and
// are put back once the text is out of it. The first letter of the markers'
// common beginning is written as a word of its own where the text already
// holds that beginning, so that no text of the source is ever read as a
// marker. The XML escaping of a live source's texts (TextFileHelpers)
// writes the same markers for the control bytes, which the reading of an
// object's body and the converted text read back.
#pragma once

#include "strings/AsciiCase.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvane_scripts {

inline constexpr std::string_view kControlMarkerPrefix = "MORVANE_CONTROL_BYTE_";
inline constexpr std::string_view kControlMarkerSuffix = "_REPLACER";

// The bytes that do not cross an XML body as themselves: the control bytes
// XML 1.0 refuses and the carriage return its reader rewrites. Tab and line
// feed cross unchanged; 0x10 has its own marker, which the parser's tree
// and the target's post-processing know.
inline bool IsMarkedControl(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != 0x10 && c != 0;
}

inline void AppendControlMarker(std::string& out, unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    out += kControlMarkerPrefix;
    out += hex[c >> 4];
    out += hex[c & 0xF];
    out += kControlMarkerSuffix;
}

// A NUL byte ends every C string the text passes through on its way to the
// parser (the rest of the script would be lost). It crosses as this word,
// which stays in the text the converter plug-in gets; the plug-in gives the
// parser the NUL's control picture in its place and writes the statement
// that holds it back as a comment flagged with its line (no text of the
// targets holds a NUL), so that the rest of the script converts.
inline constexpr std::string_view kNulByteMarker = "MORVANE_NUL_BYTE_REPLACER";

// U+FFFE and U+FFFF are no XML characters either. Their markers stay in the
// text the parser reads (inside a string literal they are letters of it,
// as the data-link escape's marker is) and the converted text gets the
// characters back (the converter's post-processing).
inline constexpr std::string_view kNoncharacterFFFEMarker = "MORVANE_NONCHARACTER_FFFE_REPLACER";
inline constexpr std::string_view kNoncharacterFFFFMarker = "MORVANE_NONCHARACTER_FFFF_REPLACER";

// A backslash of a MySQL-family string that is itself (the script set
// NO_BACKSLASH_ESCAPES) in a script whose target of the same family runs
// the script's SET sql_mode and so reads the string as written: the
// grammar's scanner reads every backslash of a string as an escape and
// would run 'C:\dir\' on into the statements after it. Such a backslash
// crosses the body and the trees as this word, letters of its string to
// the scanner, and the converted text gets the backslash back
// (RestoreSourceLetters): the target reads the string byte for byte as the
// script wrote it. The reading of the script's sql_mode says which
// backslashes these are (reading/scripts/SqlMode.h).
inline constexpr std::string_view kLiteralBackslashMarker = "MORVANE_LITERAL_BACKSLASH_REPLACER";

// A place where the grammar's scanner must not read on in one token, where
// the source's client reads the text otherwise than the scanner would
// (reading/scripts/PsqlBranches.h): this word stands there, a letter of a
// word or a command's name to the scanner, and the converted text reads it
// back as nothing.
inline constexpr std::string_view kWordBreakMarker = "MORVANE_WORD_BREAK_REPLACER";

// A ")" the grammar's scanner reads where the source's client ends a stored
// program that a "(" of it leaves open (reading/scripts/Delimiters.h): this
// word stands, after a blank, before the delimiter the client ends the
// program at; the scanner reads it as ")", so that the program's text, which
// the grammar reads as words, ends at that delimiter and not past it, and
// the converted text reads it back, with its blank, as nothing.
inline constexpr std::string_view kBracketCloseMarker = "MORVANE_BRACKET_CLOSE_REPLACER";

// An END the grammar's scanner reads where psql throws away a routine's
// body that a BEGIN or CASE of it leaves open (reading/scripts/
// PsqlQueryBuffer.h): this word stands, after a blank, right before the
// psql command that clears it (after any kBracketCloseMarker there); the
// scanner reads it as END, so that the body, whose ";" the grammar reads
// inside it as psql does, ends there, and the cleared text is one
// statement. The converted text reads it back, with its blank, as nothing.
inline constexpr std::string_view kBlockEndMarker = "MORVANE_BLOCK_END_REPLACER";

// Every marker word begins with "MORVANE_". Where the source text spells
// that beginning itself, in any case, its first letter is written as one of
// these words instead (in the letter's case, so that a rule that folds a
// name's case folds the word with it), and the converted text gets the
// letter back after every marker is read (the converter's post-processing,
// RestoreSourceLetters here): no text of the source is ever read as a
// marker, not even after the markers of the control bytes are read back
// (UnmarkControlBytes keeps these words).
inline constexpr std::string_view kMarkerWordPrefix = "MORVANE_";
inline constexpr std::string_view kSourceLetterUpper = "MORVANE_SOURCE_LETTER_M_REPLACER";
inline constexpr std::string_view kSourceLetterLower = "morvane_source_letter_m_replacer";

inline bool StartsMarkerWord(std::string_view text, size_t at)
{
    return Vqe::AsciiSameNoCase(text.substr(at, kMarkerWordPrefix.size()), kMarkerWordPrefix);
}

// Whether RestoreSourceLetters has a word to read back in the text.
inline bool HoldsSourceLetterWords(std::string_view text)
{
    return text.find(kSourceLetterUpper) != std::string_view::npos ||
           text.find(kSourceLetterLower) != std::string_view::npos ||
           text.find(kLiteralBackslashMarker) != std::string_view::npos ||
           text.find(kWordBreakMarker) != std::string_view::npos ||
           text.find(kBracketCloseMarker) != std::string_view::npos ||
           text.find(kBlockEndMarker) != std::string_view::npos;
}

// The text with each source letter's word read back as the letter, each
// literal backslash's word as the backslash, each word break's word as
// nothing and each closing bracket's or block end's word, with the blank
// before it, as nothing, in one pass from the left.
inline std::string RestoreSourceLetters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t upper = text.find(kSourceLetterUpper, i);
        const size_t lower = text.find(kSourceLetterLower, i);
        const size_t backslash = text.find(kLiteralBackslashMarker, i);
        const size_t wordBreak = text.find(kWordBreakMarker, i);
        const size_t bracket = text.find(kBracketCloseMarker, i);
        const size_t blockEnd = text.find(kBlockEndMarker, i);
        const size_t at = std::min({upper, lower, backslash, wordBreak, bracket, blockEnd});
        if (at == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, at - i));
        if (at == bracket) {
            if (!out.empty() && out.back() == ' ')
                out.pop_back();
            i = at + kBracketCloseMarker.size();
            continue;
        }
        if (at == blockEnd) {
            if (!out.empty() && out.back() == ' ')
                out.pop_back();
            i = at + kBlockEndMarker.size();
            continue;
        }
        if (at == wordBreak) {
            i = at + kWordBreakMarker.size();
            continue;
        }
        if (at == backslash) {
            out += '\\';
            i = at + kLiteralBackslashMarker.size();
            continue;
        }
        out += at == upper ? 'M' : 'm';
        i = at + kSourceLetterUpper.size();
    }
    return out;
}

// The text as it crosses the XML body; the backslashes at the offsets
// `literalBackslashes` lists (ascending) cross as kLiteralBackslashMarker,
// kWordBreakMarker stands before each offset `wordBreaks` lists
// (ascending), and a blank and kBracketCloseMarker before each offset
// `bracketCloses` lists (ascending, one for each bracket: an offset may
// stand there more than once), and after those a blank and kBlockEndMarker
// before each offset `blockEnds` lists (alike).
inline std::string MarkControlBytes(std::string_view text, const std::vector<size_t>& literalBackslashes = {},
                                    const std::vector<size_t>& wordBreaks = {},
                                    const std::vector<size_t>& bracketCloses = {},
                                    const std::vector<size_t>& blockEnds = {})
{
    std::string out;
    out.reserve(text.size());
    size_t next = 0;
    size_t nextBreak = 0;
    size_t nextClose = 0;
    size_t nextEnd = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        for (; nextClose < bracketCloses.size() && bracketCloses[nextClose] <= i; ++nextClose) {
            out += ' ';
            out += kBracketCloseMarker;
        }
        for (; nextEnd < blockEnds.size() && blockEnds[nextEnd] <= i; ++nextEnd) {
            out += ' ';
            out += kBlockEndMarker;
        }
        while (nextBreak < wordBreaks.size() && wordBreaks[nextBreak] < i)
            ++nextBreak;
        if (nextBreak < wordBreaks.size() && wordBreaks[nextBreak] == i) {
            out += kWordBreakMarker;
            ++nextBreak;
        }
        while (next < literalBackslashes.size() && literalBackslashes[next] < i)
            ++next;
        if (c == '\\' && next < literalBackslashes.size() && literalBackslashes[next] == i) {
            out += kLiteralBackslashMarker;
        } else if (IsMarkedControl(c)) {
            AppendControlMarker(out, c);
        } else if (c == 0) {
            out += kNulByteMarker;
        } else if ((c == 'M' || c == 'm') && StartsMarkerWord(text, i)) {
            out += c == 'M' ? kSourceLetterUpper : kSourceLetterLower;
        } else if (c == 0xEF && text.substr(i, 3) == "\xEF\xBF\xBE") {
            out += kNoncharacterFFFEMarker;
            i += 2;
        } else if (c == 0xEF && text.substr(i, 3) == "\xEF\xBF\xBF") {
            out += kNoncharacterFFFFMarker;
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The inverse of MarkControlBytes, in one pass from the left, but for the
// markers of U+FFFE and U+FFFF and the source letters' words, which stay.
inline std::string UnmarkControlBytes(std::string_view text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    const size_t width = kControlMarkerPrefix.size() + 2 + kControlMarkerSuffix.size();
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = text.find(kControlMarkerPrefix, i);
        if (at == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, at - i));
        if (text.size() - at >= width) {
            const int high = digit(text[at + kControlMarkerPrefix.size()]);
            const int low = digit(text[at + kControlMarkerPrefix.size() + 1]);
            const auto c = static_cast<unsigned char>(high * 16 + low);
            if (high >= 0 && low >= 0 &&
                text.substr(at + kControlMarkerPrefix.size() + 2, kControlMarkerSuffix.size()) == kControlMarkerSuffix &&
                (IsMarkedControl(c) || c == static_cast<unsigned char>(kControlMarkerPrefix[0]))) {
                out += static_cast<char>(c);
                i = at + width;
                continue;
            }
        }
        out += text[at];
        i = at + 1;
    }
    return out;
}

} // namespace morvane_scripts
