// The strings of a MySQL-family script whose bytes are not UTF-8, written
// as hexadecimal literals of the same bytes; a script under a session's
// character set of one byte a character, read as the server reads it.
#include "reading/scripts/ByteStrings.h"

#include "reading/scripts/MySqlText.h"
#include "reading/scripts/StringColumns.h"

#include <utf8.h>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>
#include <vector>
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

// The server's character sets of one byte a character whose bytes the
// reading reads as the server does: glibc's iconv decodes each byte, and
// where the server reads one otherwise (each byte of each set tried on the
// 10.11 server, SELECT HEX(CONVERT(_cp1251 0xC0 USING utf8mb4)), and held
// so by a test against the server) the server's character is written here,
// or 0 where the server has none for it (it gives "?" and refuses such a
// string for a column in strict mode). MariaDB's latin1 is Windows-1252,
// its five undefined bytes kept as the C1 controls of their value. A set
// whose low half is not ASCII (swe7), one whose high bytes the server
// reads as ASCII punctuation (armscii8: 0xFF an apostrophe, 0xA4 a
// bracket), one glibc lacks (keybcs2, geostd8 as the server has it) and
// every set of more bytes a character are not read (CharsetNamed).
struct SetOfBytes {
    const char* name;
    const char* decoder;
    std::vector<std::pair<unsigned char, char32_t>> server;
    // A byte of 0x80 to 0x9F the decoder has no character for is the C1
    // control of its value to the server.
    bool controls = false;
};

const std::vector<SetOfBytes>& SetsOfBytes()
{
    static const std::vector<SetOfBytes> sets = {
        {"latin1", "CP1252", {}, true},
        {"latin2", "ISO-8859-2", {}},
        {"latin5", "ISO-8859-9", {}},
        {"latin7", "ISO-8859-13", {}},
        {"greek", "ISO-8859-7", {{0xA1, 0x02BD}, {0xA2, 0x02BC}, {0xA4, 0}, {0xA5, 0}, {0xAA, 0}}},
        {"hebrew", "ISO-8859-8", {{0xAF, 0x203E}}},
        {"cp1250", "CP1250", {}},
        {"cp1251", "CP1251", {}},
        {"cp1256", "CP1256", {{0x8A, 0}, {0x8F, 0}, {0x98, 0}, {0x9A, 0}, {0x9F, 0}, {0xAA, 0}, {0xC0, 0}, {0xFF, 0}}},
        {"cp1257", "CP1257", {}},
        {"cp850", "CP850", {}},
        {"cp852", "CP852", {}},
        {"cp866", "CP866", {{0xFC, 0x207F}, {0xFD, 0x00B2}}},
        {"koi8r", "KOI8-R", {}},
        {"koi8u", "KOI8-U", {{0x95, 0x2022}}},
        {"macce", "MAC-CENTRALEUROPE", {}},
        {"macroman", "MACINTOSH", {{0xC6, 0x2206}, {0xF0, 0xF8FF}}},
        {"dec8", "DEC-MCS", {{0xA0, 0x00A0}}},
        {"hp8", "HP-ROMAN8", {}},
        {"tis620",
         "TIS-620",
         {{0xA0, 0xFFFD},
          {0xDB, 0xFFFD},
          {0xDC, 0xFFFD},
          {0xDD, 0xFFFD},
          {0xDE, 0xFFFD},
          {0xFC, 0xFFFD},
          {0xFD, 0xFFFD},
          {0xFE, 0xFFFD},
          {0xFF, 0xFFFD}},
         true},
        {"ascii", "ASCII", {}},
    };
    return sets;
}

// The characters of bytes 0x80 to 0xFF of a set, 0 where it has none.
using HighCharacters = std::array<char32_t, 128>;

// The character iconv gives for one byte, 0 where it gives none, or not
// one character above ASCII (a set's high byte never reads as a quote or
// a backslash here).
char32_t DecodedByte(iconv_t decoder, unsigned char byte)
{
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char out[16];
    char* from = &in;
    char* to = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (iconv(decoder, &from, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        iconv(decoder, nullptr, nullptr, &to, &outLeft) == static_cast<std::size_t>(-1))
        return 0;
    const char* at = out;
    if (at == to || !utf8::is_valid(at, static_cast<const char*>(to)))
        return 0;
    const char32_t c = utf8::next(at, static_cast<const char*>(to));
    return at == to && c >= 0x80 ? c : 0;
}

} // namespace

std::array<char32_t, 128> IconvHighCharacters(const char* decoder)
{
    std::array<char32_t, 128> high{};
    if (const iconv_t opened = iconv_open("UTF-8", decoder); opened != reinterpret_cast<iconv_t>(-1)) {
        for (int b = 0x80; b < 0x100; ++b)
            high[static_cast<std::size_t>(b - 0x80)] = DecodedByte(opened, static_cast<unsigned char>(b));
        iconv_close(opened);
    }
    return high;
}

namespace {

const HighCharacters* HighCharactersOf(const std::string& name)
{
    static const std::map<std::string, HighCharacters> tables = [] {
        std::map<std::string, HighCharacters> made;
        for (const SetOfBytes& set : SetsOfBytes()) {
            HighCharacters& high = made[set.name];
            high = IconvHighCharacters(set.decoder);
            for (int b = 0x80; set.controls && b < 0xA0; ++b)
                if (high[static_cast<std::size_t>(b - 0x80)] == 0)
                    high[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(b);
            for (const auto& [byte, c] : set.server)
                high[static_cast<std::size_t>(byte - 0x80)] = c;
        }
        return made;
    }();
    const auto found = tables.find(name);
    return found == tables.end() ? nullptr : &found->second;
}

// The offset of the first byte of s[from, to) above ASCII, or npos.
std::size_t FirstHigh(const std::string& s, std::size_t from, std::size_t to)
{
    for (std::size_t at = from; at < to; ++at)
        if (static_cast<unsigned char>(s[at]) >= 0x80)
            return at;
    return std::string::npos;
}

// Appends s[from, to) read in a set of one byte a character as UTF-8;
// the offset of the first byte the set has no character for, or npos
// (what is appended is then of no use).
std::size_t AppendDecoded(const std::string& s, std::size_t from, std::size_t to, const HighCharacters& high,
                          std::string& out)
{
    for (std::size_t at = from; at < to; ++at) {
        const auto u = static_cast<unsigned char>(s[at]);
        if (u < 0x80) {
            out += s[at];
            continue;
        }
        const char32_t c = high[u - 0x80];
        if (c == 0)
            return at;
        utf8::append(c, std::back_inserter(out));
    }
    return std::string::npos;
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

// The character sets the server knows as a session's and the reading
// does not read as the server does: sets of more bytes a character (whose
// second byte may be a quote or a backslash to the server where the
// client, which goes on reading the script in its own set after SET
// NAMES, reads it as one: tried with sjis), the pseudo set binary, and
// those of SetsOfBytes' note.
const char* const kUnreadSets[] = {"big5",   "sjis",   "cp932", "ujis",    "eucjpms", "euckr",   "gbk",
                                   "gb2312", "binary", "swe7",  "keybcs2", "geostd8", "armscii8"};

SessionCharsetChange CharsetNamed(const std::string& name)
{
    SessionCharsetChange change;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    change.name = lower;
    if (lower == "utf8" || lower == "utf8mb3" || lower == "utf8mb4" || lower == "default") {
        change.charset = SessionCharset::kUtf8;
    } else if (HighCharactersOf(lower) != nullptr) {
        change.charset = SessionCharset::kDecoded;
    } else if (std::any_of(std::begin(kUnreadSets), std::end(kUnreadSets),
                           [&](const char* unread) { return lower == unread; })) {
        change.charset = SessionCharset::kUnread;
    } else {
        // The server refuses the SET of a set it does not know, or of one no
        // client may use (ucs2, utf16, utf32): the session keeps its own.
        change.charset = SessionCharset::kUnknown;
    }
    return change;
}

// The character set named at `at` (a word, or one quoted by any quote),
// with one past its end as `end`; `end` is `at` where none is named there.
SessionCharsetChange CharsetNamedAt(const std::string& s, std::size_t at)
{
    std::size_t from = at;
    std::size_t to = at;
    std::size_t end = at;
    if (at < s.size() && (s[at] == '\'' || s[at] == '"' || s[at] == '`')) {
        from = at + 1;
        to = s.find(s[at], from);
        if (to == std::string::npos) {
            SessionCharsetChange none;
            none.end = at;
            return none;
        }
        end = to + 1;
    } else {
        while (to < s.size() && WordByte(s[to]))
            ++to;
        end = to;
    }
    SessionCharsetChange change = CharsetNamed(std::string(s, from, to - from));
    change.end = end;
    change.nameAt = at;
    return change;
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

// Whether the strings of a session in a set of one byte a character may
// all be read as text: the script creates a table and names no binary
// type anywhere (BLOB, BINARY, VARBINARY and their kin, a text type's BYTE,
// in its strings and comments too). A string the server stores into a binary column keeps
// its bytes, which no reading of the string alone can tell from text: the
// values of an INSERT are told by their columns (StringsOfStatement), and a
// string of another statement (a SELECT, an UPDATE, a SET of a variable)
// is read as text only where this holds.
bool StringsAreText(const std::string& s)
{
    bool creates = false;
    for (std::size_t at = 0; at < s.size(); ++at) {
        if (at > 0 && WordByte(s[at - 1]))
            continue;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[at])));
        if (c == 'c' && WordAt(s, at, "create") && WordAt(s, BlanksEnd(s, at + 6), "table"))
            creates = true;
        else if (c == 'b' && (WordAt(s, at, "blob") || WordAt(s, at, "binary") || WordAt(s, at, "byte")))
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

std::vector<std::string> DecodedCharsets()
{
    std::vector<std::string> names;
    for (const SetOfBytes& set : SetsOfBytes())
        names.emplace_back(set.name);
    return names;
}

std::string CharacterOfByte(const std::string& charset, unsigned char byte)
{
    const HighCharacters* high = HighCharactersOf(charset);
    if (high == nullptr)
        return {};
    if (byte < 0x80)
        return std::string(1, static_cast<char>(byte));
    std::string out;
    if (const char32_t c = (*high)[byte - 0x80]; c != 0)
        utf8::append(c, std::back_inserter(out));
    return out;
}

bool MaySetSessionCharset(const std::string& s)
{
    for (std::size_t at = s.find_first_of("sScC\\"); at != std::string::npos; at = s.find_first_of("sScC\\", at + 1)) {
        const SessionCharsetChange set = SessionCharsetSetAt(s, at);
        if (set.end != std::string::npos &&
            (set.charset == SessionCharset::kDecoded || set.charset == SessionCharset::kUnread))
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
    const bool statement = WordAt(s, at, "set");
    if (statement) {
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
            const SessionCharsetChange change = CharsetNamedAt(s, value);
            return change.end == value ? none : change;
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
    SessionCharsetChange change = CharsetNamedAt(s, named);
    change.clientCommand = !statement;
    return change.end == named ? none : change;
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
    SqlModeQuoting mode;
    // A string of a statement the reading does not follow (a SELECT, an
    // UPDATE, a SET of a variable) is text where the script's every string
    // may be, untold where it is not.
    const StringGoes otherwise = StringsAreText(s)
        ? StringGoes{ColumnKind::kText, nullptr}
        : StringGoes{ColumnKind::kUntold, "its statement is no INSERT the reading follows, and the script names a binary type or "
                                    "creates no table"};
    ScriptTables tables;
    // The statement the reading stands in, and where its strings go once
    // read (`readAt` is the start of the statement they are of).
    std::size_t statementAt = 0;
    std::size_t readAt = std::string::npos;
    std::map<std::size_t, StringGoes> strings;
    const auto readStatement = [&](bool tablesOnly) {
        if (tablesOnly && !MayChangeTables(s, statementAt, mode))
            return;
        strings = StringsOfStatement(s, statementAt, mode, tables, otherwise);
        readAt = statementAt;
    };
    const auto goesAt = [&](std::size_t at) {
        if (readAt != statementAt)
            readStatement(false);
        const auto found = strings.find(at);
        return found == strings.end() ? StringGoes{} : found->second;
    };
    // The session's character set where the reading stands, and the one
    // before its last change, which a set from a saved variable gives back.
    struct Session {
        SessionCharset charset = SessionCharset::kUtf8;
        std::string name;
        // The characters of its bytes, where the reading reads them as the
        // set's (a set of one byte a character, whose strings are text).
        const HighCharacters* high = nullptr;
    };
    Session session;
    Session saved;
    // The byte at `at` cannot be read as the server reads it in the
    // session's set: the script is refused by it.
    const auto refuse = [&](std::size_t at, bool undefined) {
        if (result.foreignAt != std::string::npos)
            return;
        result.foreignAt = at;
        result.foreignCharset = session.name;
        result.undefinedInCharset = undefined;
    };
    // The text since the last string rewritten is copied in one piece when
    // the next one is met (or the session's set changes), and its bytes
    // checked then: in a set the reading reads, each is written as the
    // UTF-8 of its character (names and comments are read in the session's
    // set too); in one it does not, a byte above ASCII refuses the script.
    std::size_t copiedTo = 0;
    const auto copyUntil = [&](std::size_t at) {
        if (session.high != nullptr) {
            if (const std::size_t undefined = AppendDecoded(s, copiedTo, at, *session.high, out);
                undefined != std::string::npos)
                refuse(undefined, true);
            return;
        }
        if (session.charset == SessionCharset::kUnread)
            if (const std::size_t high = FirstHigh(s, copiedTo, at); high != std::string::npos)
                refuse(high, false);
        if (result.foreignAt == std::string::npos)
            result.foreignAt = FirstForeign(s, copiedTo, at);
        out.append(s, copiedTo, at - copiedTo);
    };
    // A string of its own introducer's set (or a national one) keeps its
    // bytes whatever the session's set, and is checked as UTF-8.
    const auto copyAsItStands = [&](std::size_t from, std::size_t to) {
        copyUntil(from);
        if (result.foreignAt == std::string::npos)
            result.foreignAt = FirstForeign(s, from, to);
        out.append(s, from, to - from);
        copiedTo = to;
    };
    std::size_t i = 0;
    while (i < n && result.foreignAt == std::string::npos) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            const std::size_t end = QuotedEnd(s, i, mode);
            if (!StringAt(s, i, mode) || !Closed(s, i, end)) {
                i = end;
                continue;
            }
            // In a set the reading does not read, a string of a byte above
            // ASCII (introduced or not) refuses the script.
            if (session.charset == SessionCharset::kUnread) {
                if (const std::size_t high = FirstHigh(s, i, end); high != std::string::npos) {
                    copyUntil(i);
                    refuse(high, false);
                    break;
                }
            }
            // The server reads a string with no introducer in the session's
            // character set: each of its bytes is a character of that set,
            // written as that character's UTF-8 (quotes, backslashes and the
            // rest of ASCII keep their bytes, so the string ends and escapes
            // as it did).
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
            if (session.high != nullptr && !IntroducedAt(s, i)) {
                // A run of ASCII reads alike in every set; one going to a
                // text column is written as its characters with the text
                // around it, one going to a binary column as its bytes.
                // Where its column cannot be told, a run of UTF-8 bytes
                // refuses the script, and one of other bytes is written as
                // its bytes (a text column refuses them).
                const StringGoes goes =
                    FirstHigh(s, i, runEnd) == std::string::npos ? StringGoes{ColumnKind::kText, nullptr} : goesAt(i);
                if (goes.goes == ColumnKind::kText) {
                    i = runEnd;
                    continue;
                }
                if (goes.goes == ColumnKind::kUntold && !foreign) {
                    copyUntil(i);
                    refuse(i, false);
                    result.untoldColumn = goes.why;
                    break;
                }
                foreign = true;
            }
            if (!foreign) {
                if (session.high != nullptr)
                    copyAsItStands(i, runEnd);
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
                if (session.high != nullptr)
                    copyAsItStands(i, runEnd);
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
        if (const SessionCharsetChange set = SessionCharsetSetAt(s, i);
            set.end != std::string::npos && (set.restore || set.charset != SessionCharset::kUnknown)) {
            // The text before it is read in the set it stood in.
            copyUntil(i);
            copiedTo = i;
            const Session was = session;
            if (set.restore) {
                session = saved;
            } else {
                session = Session{set.charset, set.name, nullptr};
                if (set.charset == SessionCharset::kDecoded)
                    session.high = HighCharactersOf(set.name);
            }
            saved = was;
            // The strings after it are written as UTF-8: a target of the
            // family that keeps the SET reads them so, with the collation
            // of the set it may name gone with it. The client's own
            // command keeps its text: it is flagged, and its note quotes
            // what the script says.
            if (session.high != nullptr && !set.restore && !set.clientCommand) {
                copyUntil(set.nameAt);
                out += "utf8mb4";
                std::size_t end = set.end;
                const std::size_t collate = BlanksEnd(s, end);
                if (collate != end && WordAt(s, collate, "collate")) {
                    const std::size_t named = BlanksEnd(s, collate + 7);
                    if (const std::size_t after = CharsetNamedAt(s, named).end; after != named) {
                        out.append(
                            static_cast<std::size_t>(std::count(s.begin() + static_cast<std::ptrdiff_t>(end),
                                                                s.begin() + static_cast<std::ptrdiff_t>(after), '\n')),
                            '\n');
                        end = after;
                    }
                }
                copiedTo = end;
                i = statementAt = end;
                continue;
            }
            i = statementAt = set.end;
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
        if (c == ';') {
            // The statement ends: a table it creates or changes is known
            // to the statements after it.
            if (readAt != statementAt)
                readStatement(true);
            statementAt = i + 1;
        }
        ++i;
    }
    copyUntil(n);
    return result;
}

} // namespace reading
