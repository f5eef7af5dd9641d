// The strings of a MySQL-family script whose bytes are not UTF-8, written
// as hexadecimal literals of the same bytes.
#include "reading/scripts/ByteStrings.h"

#include "reading/scripts/MySqlText.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>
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

// MariaDB's latin1 is Windows-1252, its five undefined bytes kept as the
// C1 controls of their value (SELECT HEX(CONVERT(_latin1 0x81 USING
// utf8mb4)) gives C281 on the 10.11 server).
const char16_t kLatin1High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendLatin1AsUtf8(const std::string& s, std::size_t from, std::size_t to, std::string& out)
{
    for (std::size_t at = from; at < to; ++at) {
        const auto u = static_cast<unsigned char>(s[at]);
        if (u < 0x80) {
            out += s[at];
            continue;
        }
        const char32_t c = u < 0xA0 ? kLatin1High[u - 0x80] : u;
        utf8::append(c, std::back_inserter(out));
    }
}

bool WordAt(const std::string& s, std::size_t at, const char* word)
{
    const std::size_t n = std::strlen(word);
    return at + n <= s.size() && strncasecmp(s.data() + at, word, n) == 0 &&
        (at + n == s.size() || !WordByte(s[at + n]));
}

std::size_t BlanksEnd(const std::string& s, std::size_t at)
{
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r'))
        ++at;
    return at;
}

// The character set named at `at` (a word, or one quoted by any quote),
// and one past its end; kOther when none is named there.
std::pair<SessionCharset, std::size_t> CharsetNamedAt(const std::string& s, std::size_t at)
{
    std::size_t from = at;
    std::size_t to = at;
    std::size_t end = at;
    if (at < s.size() && (s[at] == '\'' || s[at] == '"' || s[at] == '`')) {
        from = at + 1;
        to = s.find(s[at], from);
        if (to == std::string::npos)
            return {SessionCharset::kOther, at};
        end = to + 1;
    } else {
        while (to < s.size() && WordByte(s[to]))
            ++to;
        end = to;
    }
    const std::string name(s, from, to - from);
    const auto is = [&](const char* n) { return strcasecmp(name.c_str(), n) == 0; };
    if (is("utf8") || is("utf8mb3") || is("utf8mb4") || is("default"))
        return {SessionCharset::kUtf8, end};
    if (is("latin1"))
        return {SessionCharset::kLatin1, end};
    if (is("ascii"))
        return {SessionCharset::kAscii, end};
    return {SessionCharset::kOther, end};
}

// Whether the string opening at `at` has an introducer (_latin1 'x', with
// or without blanks) or is a national one (N'x'): such a string is not in
// the session's character set.
bool IntroducedAt(const std::string& s, std::size_t at)
{
    if (at > 0 && WordByte(s[at - 1]))
        return true;
    std::size_t word = at;
    while (word > 0 && (s[word - 1] == ' ' || s[word - 1] == '\t'))
        --word;
    std::size_t start = word;
    while (start > 0 && WordByte(s[start - 1]))
        --start;
    return start != word && s[start] == '_';
}

// Whether the strings of a latin1 session may all be read as text: the
// script creates a table and names no binary type anywhere (BLOB, BINARY,
// VARBINARY and their kin, in its strings and comments too). A string the
// server stores into a binary column keeps its bytes, which no reading of
// the string alone can tell from text; where such a column may stand (or
// the script creates no table, as a dump of rows only) the strings of
// non-UTF-8 bytes become hexadecimal literals as in a session of no set,
// which a text column refuses aloud rather than store other characters.
bool Latin1StringsAreText(const std::string& s)
{
    bool creates = false;
    for (std::size_t at = 0; at < s.size(); ++at) {
        if (at > 0 && WordByte(s[at - 1]))
            continue;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[at])));
        if (c == 'c' && WordAt(s, at, "create") && WordAt(s, BlanksEnd(s, at + 6), "table"))
            creates = true;
        else if (c == 'b' && (WordAt(s, at, "blob") || WordAt(s, at, "binary")))
            return false;
        else if ((c == 't' && WordAt(s, at, "tinyblob")) || (c == 'm' && WordAt(s, at, "mediumblob")) ||
                 (c == 'l' && WordAt(s, at, "longblob")) || (c == 'v' && WordAt(s, at, "varbinary")))
            return false;
    }
    return creates;
}

// Whether no statement has begun at `at` as far as a plain look tells: the
// text before it is blanks, or ends at a ";" (a comment before it, or a
// delimiter of another spelling, reads as a statement begun: the command
// is then not taken, and the strings after it are read as before).
bool NoStatementBegunAt(const std::string& s, std::size_t at)
{
    while (at > 0 && std::isspace(static_cast<unsigned char>(s[at - 1])) != 0)
        --at;
    return at == 0 || s[at - 1] == ';';
}

} // namespace

bool MaySetSessionCharset(const std::string& s)
{
    for (std::size_t at = s.find_first_of("sScC\\"); at != std::string::npos; at = s.find_first_of("sScC\\", at + 1)) {
        const SessionCharsetChange set = SessionCharsetSetAt(s, at);
        if (set.end != std::string::npos && set.charset != SessionCharset::kUtf8)
            return true;
    }
    return false;
}

SessionCharsetChange SessionCharsetSetAt(const std::string& s, std::size_t at)
{
    SessionCharsetChange none;
    if (at > 0 && WordByte(s[at - 1]))
        return none;
    std::size_t name = std::string::npos;
    if (WordAt(s, at, "set")) {
        const std::size_t what = BlanksEnd(s, at + 3);
        if (what == at + 3)
            return none;
        if (WordAt(s, what, "names")) {
            name = what + 5;
        } else if (WordAt(s, what, "charset")) {
            name = what + 7;
        } else if (WordAt(s, what, "character")) {
            const std::size_t set = BlanksEnd(s, what + 9);
            if (set == what + 9 || !WordAt(s, set, "set"))
                return none;
            name = set + 3;
        } else {
            // SET [SESSION] [@@[session.]]character_set_client = x, which
            // mariadb-dump writes around each CREATE TABLE, its saved
            // value given back after it.
            std::size_t var = what;
            if (WordAt(s, var, "session"))
                var = BlanksEnd(s, var + 7);
            if (s.compare(var, 2, "@@") == 0)
                var += 2;
            if (var + 8 <= s.size() && strncasecmp(s.data() + var, "session.", 8) == 0)
                var += 8;
            if (!WordAt(s, var, "character_set_client"))
                return none;
            std::size_t value = BlanksEnd(s, var + 20);
            if (s.compare(value, 2, ":=") == 0)
                ++value;
            if (value >= s.size() || s[value] != '=')
                return none;
            value = BlanksEnd(s, value + 1);
            if (value < s.size() && s[value] == '@') {
                std::size_t end = value + 1;
                while (end < s.size() && WordByte(s[end]))
                    ++end;
                SessionCharsetChange back;
                back.restore = true;
                back.end = end;
                return back;
            }
            name = value;
            const auto [charset, end] = CharsetNamedAt(s, name);
            if (end == name)
                return none;
            return {charset, false, end, name};
        }
    } else if (WordAt(s, at, "charset") && (at == 0 || s[at - 1] == '\n') && NoStatementBegunAt(s, at)) {
        // The client's own command, by its name at a line's start where no
        // statement has begun (inside one, as a table's option written
        // "CHARSET latin1" on a line of its own, it is the statement's text).
        name = at + 7;
    } else if (at + 1 < s.size() && s[at] == '\\' && s[at + 1] == 'C') {
        name = at + 2;
    } else {
        return none;
    }
    const std::size_t named = BlanksEnd(s, name);
    if (named == name && s[at] != '\\')
        return none;
    const auto [charset, end] = CharsetNamedAt(s, named);
    if (end == named)
        return none;
    return {charset, false, end, named};
}

HexByteStrings ByteStringsAsHex(const std::string& s)
{
    HexByteStrings result;
    const std::size_t n = s.size();
    if (FirstForeign(s, 0, n) == std::string::npos && !MaySetSessionCharset(s)) {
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
    const bool latin1AsText = Latin1StringsAreText(s);
    SessionCharset charset = SessionCharset::kUtf8;
    // The set before the last change, which a set from a saved variable
    // gives back.
    SessionCharset saved = SessionCharset::kUtf8;
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            const std::size_t end = QuotedEnd(s, i, mode);
            if (!StringAt(s, i, mode) || !Closed(s, i, end)) {
                i = end;
                continue;
            }
            // The server reads a string with no introducer in the session's
            // character set: under latin1 each of its bytes is a character,
            // written as that character's UTF-8 (quotes, backslashes and the
            // rest of ASCII keep their bytes, so the string ends and escapes
            // as it did).
            if (charset == SessionCharset::kLatin1 && latin1AsText && !IntroducedAt(s, i)) {
                copyUntil(i);
                AppendLatin1AsUtf8(s, i, end, out);
                copiedTo = i = end;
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
        if (const SessionCharsetChange set = SessionCharsetSetAt(s, i); set.end != std::string::npos) {
            const SessionCharset was = charset;
            charset = set.restore ? saved : set.charset;
            saved = was;
            // The strings after it are written as UTF-8: a target of the
            // family that keeps the SET reads them so, with the collation
            // of latin1 it may name gone with it.
            if (set.charset == SessionCharset::kLatin1 && !set.restore && latin1AsText) {
                copyUntil(set.nameAt);
                out += "utf8mb4";
                std::size_t end = set.end;
                const std::size_t collate = BlanksEnd(s, end);
                if (collate != end && WordAt(s, collate, "collate")) {
                    const std::size_t named = BlanksEnd(s, collate + 7);
                    if (const std::size_t after = CharsetNamedAt(s, named).second; after != named) {
                        out.append(static_cast<std::size_t>(std::count(s.begin() + static_cast<std::ptrdiff_t>(end),
                                                                       s.begin() + static_cast<std::ptrdiff_t>(after), '\n')),
                                   '\n');
                        end = after;
                    }
                }
                copiedTo = end;
                i = end;
                continue;
            }
            i = set.end;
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
