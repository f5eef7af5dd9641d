// The strings of a MySQL-family script whose bytes are not UTF-8, written
// as hexadecimal literals of the same bytes.
#include "reading/scripts/ByteStrings.h"

#include "reading/scripts/MySqlText.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace reading {

namespace {

bool WordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

// The offset of the first byte of s[from, to) that is no part of a UTF-8
// character, or npos.
std::size_t FirstForeign(const std::string& s, std::size_t from, std::size_t to)
{
    const auto begin = s.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = s.begin() + static_cast<std::ptrdiff_t>(to);
    const auto bad = utf8::find_invalid(begin, end);
    return bad == end ? std::string::npos : static_cast<std::size_t>(bad - s.begin());
}

// Whether a string (not a name) opens at `at` in that mode.
bool StringAt(const std::string& s, std::size_t at, const SqlModeQuoting& mode)
{
    return s[at] == '\'' || (s[at] == '"' && !mode.ansiQuotes);
}

// Whether the quoted text from `at` to `end` (as QuotedEnd gives) is closed.
bool Closed(const std::string& s, std::size_t at, std::size_t end)
{
    return end > at + 1 && s[end - 1] == s[at];
}

void AppendHex(const std::string& bytes, std::string& out)
{
    static const char digits[] = "0123456789ABCDEF";
    out += "X'";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        out += digits[u >> 4];
        out += digits[u & 0xF];
    }
    out += '\'';
}

} // namespace

HexByteStrings ByteStringsAsHex(const std::string& s)
{
    HexByteStrings result;
    const std::size_t n = s.size();
    if (FirstForeign(s, 0, n) == std::string::npos) {
        result.text = s;
        return result;
    }
    std::string& out = result.text;
    out.reserve(n + n / 4);
    // The text since the last string rewritten is copied in one piece when
    // the next one is met, and its bytes checked then.
    std::size_t copiedTo = 0;
    const auto copyUntil = [&](std::size_t at) {
        if (result.foreignAt == std::string::npos)
            result.foreignAt = FirstForeign(s, copiedTo, at);
        out.append(s, copiedTo, at - copiedTo);
    };
    SqlModeQuoting mode;
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            const std::size_t end = QuotedEnd(s, i, mode);
            if (!StringAt(s, i, mode) || !Closed(s, i, end)) {
                i = end;
                continue;
            }
            // Strings apart by blanks and comments only are one value to
            // the server ('a' '\xFF' is "a\xFF"), which a hexadecimal
            // literal cannot go on from: such a run becomes one literal.
            const auto gapEnd = [&](std::size_t at, std::size_t stop) {
                while (at < stop) {
                    if (std::isspace(static_cast<unsigned char>(s[at])))
                        ++at;
                    else if (const std::size_t comment = CommentEnd(s, at); comment != at)
                        at = comment;
                    else
                        break;
                }
                return at;
            };
            bool foreign = FirstForeign(s, i + 1, end - 1) != std::string::npos;
            std::size_t runEnd = end;
            for (;;) {
                const std::size_t next = gapEnd(runEnd, n);
                if (next == n || !StringAt(s, next, mode))
                    break;
                const std::size_t nextEnd = QuotedEnd(s, next, mode);
                if (!Closed(s, next, nextEnd))
                    break;
                foreign = foreign || FirstForeign(s, next + 1, nextEnd - 1) != std::string::npos;
                runEnd = nextEnd;
            }
            if (!foreign) {
                i = runEnd;
                continue;
            }
            // A word against the quote is its introducer (_latin1'...'),
            // which a blank keeps apart from the X; N'...' is a national
            // string, of UTF-8 text only, and stays to be refused.
            std::size_t word = i;
            while (word > 0 && WordByte(s[word - 1]))
                --word;
            if (word != i && s[word] != '_') {
                i = runEnd;
                continue;
            }
            // A hexadecimal literal is a binary string already: _binary
            // before it says nothing more, and the grammar reads no
            // introducer there, so it goes (with the blank after it, as
            // mysqldump writes one). Another character set's introducer
            // stays, since it changes what the bytes mean; the target of
            // the family reads it so.
            std::size_t introducer = i;
            if (word == i)
                while (introducer > 0 && (s[introducer - 1] == ' ' || s[introducer - 1] == '\t'))
                    --introducer;
            std::size_t introducerStart = introducer;
            while (introducerStart > 0 && WordByte(s[introducerStart - 1]))
                --introducerStart;
            const bool binary = introducer - introducerStart == 7 &&
                strncasecmp(s.data() + introducerStart, "_binary", 7) == 0 &&
                (introducerStart == 0 || !WordByte(s[introducerStart - 1]));
            if (binary && introducerStart >= copiedTo) {
                copyUntil(introducerStart);
            } else {
                copyUntil(i);
                if (word != i)
                    out += ' ';
            }
            std::string bytes;
            for (std::size_t at = i; at < runEnd;) {
                if (const std::size_t gap = gapEnd(at, runEnd); gap != at) {
                    at = gap;
                    continue;
                }
                const std::size_t stringEnd = QuotedEnd(s, at, mode);
                bytes += StringBytes(s, at, stringEnd, mode);
                at = stringEnd;
            }
            AppendHex(bytes, out);
            out.append(static_cast<std::size_t>(std::count(s.begin() + static_cast<std::ptrdiff_t>(i),
                                                           s.begin() + static_cast<std::ptrdiff_t>(runEnd), '\n')),
                       '\n');
            copiedTo = i = runEnd;
            continue;
        }
        if (const std::size_t end = CommentEnd(s, i); end != i) {
            i = end;
            continue;
        }
        if (const SqlModeAssignment set = AssignmentOfSqlMode(s, i, mode); set.valueAt != std::string::npos) {
            // The value's own string is read in the mode before it.
            i = set.valueAt;
            if (i < n && (s[i] == '\'' || s[i] == '"'))
                i = QuotedEnd(s, i, mode);
            mode = set.after;
            continue;
        }
        ++i;
    }
    copyUntil(n);
    return result;
}

} // namespace reading
