// Quoted texts, comments and sql_mode assignments of a MySQL-family script,
// read as the mariadb client and server read them.
#include "reading/scripts/MySqlText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <strings.h>
#include <utility>
#include <vector>

namespace reading {

namespace {

bool WordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '@' || u >= 0x80;
}

bool StartsWith(const std::string& text, std::size_t at, const char* word)
{
    const std::size_t n = std::strlen(word);
    return at + n <= text.size() && strncasecmp(text.data() + at, word, n) == 0;
}

// Whether one of the words of `value` (apart by anything but letters,
// digits and "_") is one of `words`.
bool NamesAny(const std::string& value, std::initializer_list<const char*> words)
{
    std::size_t i = 0;
    while (i < value.size()) {
        const auto word = [&](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        if (!word(value[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < value.size() && word(value[end]))
            ++end;
        for (const char* w : words)
            if (std::strlen(w) == end - i && strncasecmp(value.data() + i, w, end - i) == 0)
                return true;
        i = end;
    }
    return false;
}

// ANSI_QUOTES and the combination modes that hold it (MariaDB's ANSI,
// DB2, MAXDB, MSSQL, ORACLE and POSTGRESQL).
bool NamesAnsiQuotes(const std::string& value)
{
    return NamesAny(value, {"ANSI_QUOTES", "ANSI", "DB2", "MAXDB", "MSSQL", "ORACLE", "POSTGRESQL"});
}

} // namespace

bool BackslashEscapes(char quote, const SqlModeQuoting& mode)
{
    if (quote == '`' || (quote == '"' && mode.ansiQuotes))
        return false;
    return !mode.noBackslashEscapes;
}

std::size_t QuotedEnd(const std::string& s, std::size_t at, const SqlModeQuoting& mode)
{
    const char quote = s[at];
    const bool escapes = BackslashEscapes(quote, mode);
    const std::size_t n = s.size();
    std::size_t j = at + 1;
    while (j < n) {
        if (escapes && s[j] == '\\' && j + 1 < n) {
            j += 2;
            continue;
        }
        if (s[j] == quote) {
            if (j + 1 < n && s[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return n;
}

std::string StringBytes(const std::string& s, std::size_t at, std::size_t end, const SqlModeQuoting& mode)
{
    const char quote = s[at];
    const bool escapes = BackslashEscapes(quote, mode);
    const std::size_t bodyEnd = end > at + 1 && s[end - 1] == quote ? end - 1 : end;
    std::string bytes;
    bytes.reserve(bodyEnd - at);
    for (std::size_t j = at + 1; j < bodyEnd; ++j) {
        const char c = s[j];
        if (escapes && c == '\\' && j + 1 < bodyEnd) {
            const char e = s[++j];
            switch (e) {
            case '0':
                bytes += '\0';
                break;
            case 'b':
                bytes += '\b';
                break;
            case 'n':
                bytes += '\n';
                break;
            case 'r':
                bytes += '\r';
                break;
            case 't':
                bytes += '\t';
                break;
            case 'Z':
                bytes += '\x1A';
                break;
            case '%':
            case '_':
                bytes += '\\';
                bytes += e;
                break;
            default:
                bytes += e;
                break;
            }
        } else if (c == quote && j + 1 < bodyEnd && s[j + 1] == quote) {
            bytes += c;
            ++j;
        } else {
            bytes += c;
        }
    }
    return bytes;
}

std::size_t CommentEnd(const std::string& s, std::size_t at)
{
    const std::size_t n = s.size();
    const char c = s[at];
    if ((c == '-' && at + 1 < n && s[at + 1] == '-' &&
         (at + 2 >= n || std::isspace(static_cast<unsigned char>(s[at + 2])))) ||
        c == '#') {
        const std::size_t end = s.find('\n', at);
        return end == std::string::npos ? n : end;
    }
    if (c == '/' && at + 1 < n && s[at + 1] == '*' && !(at + 2 < n && s[at + 2] == '!')) {
        const std::size_t close = s.find("*/", at + 2);
        return close == std::string::npos ? n : close + 2;
    }
    return at;
}

namespace {

// Whether the word that ends at `end` (one past its last letter) is one of
// the scopes that set the server's mode rather than the session's: GLOBAL,
// PERSIST, PERSIST_ONLY.
bool GlobalScopeBefore(const std::string& s, std::size_t end)
{
    std::size_t from = end;
    while (from > 0 && WordCharacter(s[from - 1]))
        --from;
    while (from < end && s[from] == '@')
        ++from;
    const std::string word = s.substr(from, end - from);
    for (const char* scope : {"GLOBAL", "PERSIST", "PERSIST_ONLY"})
        if (word.size() == std::char_traits<char>::length(scope) && StartsWith(s, from, scope))
            return true;
    return false;
}

} // namespace

SqlModeAssignment AssignmentOfSqlMode(const std::string& s, std::size_t i, const SqlModeQuoting& before)
{
    SqlModeAssignment found;
    const std::size_t n = s.size();
    // The word, not part of a longer one (@OLD_SQL_MODE) nor of the global
    // setting, then "=" or ":=" (@@SQL_MODE without one is a read of it).
    if (!((s[i] == 's' || s[i] == 'S') && StartsWith(s, i, "SQL_MODE") &&
          (i == 0 || !WordCharacter(s[i - 1]) || (i >= 2 && s[i - 1] == '@' && s[i - 2] == '@') ||
           (i >= 1 && s[i - 1] == '.')) &&
          (i + 8 >= n || !WordCharacter(s[i + 8]))))
        return found;
    // SET GLOBAL sql_mode and @@GLOBAL.sql_mode change the server's mode,
    // which a later session takes, not this one's.
    if (i >= 1 && s[i - 1] == '.' && GlobalScopeBefore(s, i - 1))
        return found;
    if (i >= 1 && s[i - 1] != '.' && s[i - 1] != '@') {
        std::size_t k = i;
        while (k > 0 && std::isspace(static_cast<unsigned char>(s[k - 1])))
            --k;
        if (k < i && GlobalScopeBefore(s, k))
            return found;
    }
    std::size_t j = i + 8;
    while (j < n && (s[j] == ' ' || s[j] == '\t'))
        ++j;
    if (!(j < n && (s[j] == '=' || (s[j] == ':' && j + 1 < n && s[j + 1] == '='))))
        return found;
    j += s[j] == '=' ? 1 : 2;
    while (j < n && std::isspace(static_cast<unsigned char>(s[j])))
        ++j;
    // The value: a quoted list, or an expression up to the statement's
    // end or the versioned comment's, a "," or a FOR outside its brackets
    // (the next assignment's, or the statement a SET STATEMENT runs, name
    // no mode of this one).
    std::size_t end = j;
    if (j < n && (s[j] == '\'' || s[j] == '"')) {
        end = QuotedEnd(s, j, before);
    } else {
        int depth = 0;
        while (end < n && s[end] != ';' && !(s[end] == '*' && end + 1 < n && s[end + 1] == '/')) {
            const char c = s[end];
            if (c == '\'' || c == '"' || c == '`') {
                end = QuotedEnd(s, end, before);
                continue;
            }
            if (depth == 0 && (c == ',' || (StartsWith(s, end, "FOR") && !WordCharacter(s[end - 1]) &&
                                            (end + 3 >= n || !WordCharacter(s[end + 3])))))
                break;
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            ++end;
        }
    }
    const std::string value = s.substr(j, end - j);
    const bool backslashes = NamesAny(value, {"NO_BACKSLASH_ESCAPES"});
    const bool quotes = NamesAnsiQuotes(value);
    found.valueAt = j;
    if (j < n && (s[j] == '\'' || s[j] == '"')) {
        found.after = {backslashes, quotes};
    } else if (StartsWith(s, j, "CONCAT")) {
        found.after = {before.noBackslashEscapes || backslashes, before.ansiQuotes || quotes};
    } else if (StartsWith(s, j, "REPLACE")) {
        // Only the named mode is taken out: REPLACE(@@sql_mode, 'ANSI', '')
        // leaves the ANSI_QUOTES the server listed beside it.
        found.after = {before.noBackslashEscapes && !backslashes,
                       before.ansiQuotes && !NamesAny(value, {"ANSI_QUOTES"})};
    }
    return found;
}

SqlModeQuoting SessionQuoting(const SqlModeQuoting& mode)
{
    if (!mode.forOneStatement)
        return {mode.noBackslashEscapes, mode.ansiQuotes};
    return {mode.sessionNoBackslashEscapes, mode.sessionAnsiQuotes};
}

namespace {

// The extents of the quoted texts and comments of [start, end) read in
// `mode`.
std::vector<std::pair<std::size_t, std::size_t>> QuotedExtents(const std::string& s, std::size_t start,
                                                              std::size_t end, const SqlModeQuoting& mode)
{
    std::vector<std::pair<std::size_t, std::size_t>> extents;
    for (std::size_t i = start; i < end;) {
        const char c = s[i];
        std::size_t past = i;
        if (c == '\'' || c == '"' || c == '`')
            past = QuotedEnd(s, i, mode);
        else
            past = CommentEnd(s, i);
        if (past == i) {
            ++i;
            continue;
        }
        extents.emplace_back(i, past);
        i = past;
    }
    return extents;
}

// Where the word FOR stands that ends the assignments of the SET STATEMENT
// the statement [start, end) is (after blanks, comments and the opening
// of a versioned comment), read in `mode`; npos where it is none.
std::size_t SetStatementFor(const std::string& s, std::size_t start, std::size_t end, const SqlModeQuoting& mode)
{
    const auto word = [&](std::size_t at, const char* w) {
        const std::size_t k = std::strlen(w);
        return at + k <= end && StartsWith(s, at, w) && (at + k == end || !WordCharacter(s[at + k]));
    };
    const auto blanks = [&](std::size_t i) {
        for (;;) {
            while (i < end && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            if (const std::size_t past = CommentEnd(s, i); past != i && past <= end) {
                i = past;
            } else if (StartsWith(s, i, "/*!") || StartsWith(s, i, "/*M!")) {
                i += s[i + 2] == '!' ? 3 : 4;
                while (i < end && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            } else {
                return i;
            }
        }
    };
    std::size_t i = blanks(start);
    if (!word(i, "SET"))
        return std::string::npos;
    i = blanks(i + 3);
    if (!word(i, "STATEMENT"))
        return std::string::npos;
    int depth = 0;
    for (i += 9; i < end;) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            i = QuotedEnd(s, i, mode);
        } else if (const std::size_t past = CommentEnd(s, i); past != i) {
            i = past;
        } else if (WordCharacter(c)) {
            if (depth == 0 && word(i, "FOR"))
                return i;
            while (i < end && WordCharacter(s[i]))
                ++i;
        } else {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            ++i;
        }
    }
    return std::string::npos;
}

} // namespace

bool ReadApartFromTheSession(const std::string& s, std::size_t start, std::size_t end, const SqlModeQuoting& mode)
{
    const SqlModeQuoting session = SessionQuoting(mode);
    if (!mode.forOneStatement ||
        (mode.noBackslashEscapes == session.noBackslashEscapes && mode.ansiQuotes == session.ansiQuotes))
        return false;
    return QuotedExtents(s, start, end, {mode.noBackslashEscapes, mode.ansiQuotes}) !=
           QuotedExtents(s, start, end, session);
}

SqlModeQuoting QuotingAfterStatement(const std::string& s, std::size_t start, std::size_t end, SqlModeQuoting mode)
{
    // Refused, it reports nothing: the client keeps the mode.
    if (ReadApartFromTheSession(s, start, end, mode))
        return mode;
    const SqlModeQuoting read{mode.noBackslashEscapes, mode.ansiQuotes};
    SqlModeQuoting session = SessionQuoting(mode);
    // A SET STATEMENT's own assignments set the mode of the statement after
    // its FOR, computed from the session's (@@sql_mode in them is that).
    const std::size_t forAt = SetStatementFor(s, start, end, read);
    SqlModeQuoting one = session;
    bool setsOne = false;
    for (std::size_t i = start; i < end;) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            i = QuotedEnd(s, i, read);
        } else if (const std::size_t past = CommentEnd(s, i); past != i) {
            i = past;
        } else if (forAt != std::string::npos && i < forAt) {
            if (const SqlModeAssignment set = AssignmentOfSqlMode(s, i, one); set.valueAt != std::string::npos) {
                one = set.after;
                setsOne = true;
                i = set.valueAt;
            } else {
                ++i;
            }
        } else if (const SqlModeAssignment set = AssignmentOfSqlMode(s, i, session);
                   set.valueAt != std::string::npos) {
            session = set.after;
            i = set.valueAt;
        } else {
            ++i;
        }
    }
    if (setsOne && (one.noBackslashEscapes != session.noBackslashEscapes || one.ansiQuotes != session.ansiQuotes))
        return {one.noBackslashEscapes, one.ansiQuotes, true, session.noBackslashEscapes, session.ansiQuotes};
    return session;
}

std::string BlankCarriageReturnsInLineComments(const std::string& s)
{
    if (s.find('\r') == std::string::npos)
        return s;
    std::string out = s;
    const std::size_t n = s.size();
    SqlModeQuoting mode;
    std::size_t statement = 0;
    for (std::size_t i = 0; i < n;) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            i = QuotedEnd(s, i, mode);
        } else if (c == '\\') {
            // Outside a quote the client reads a backslash and the byte
            // after it as one of its commands ("\'" opens no string).
            i += 2;
        } else if (const std::size_t end = CommentEnd(s, i); end != i) {
            if (c != '/')
                for (std::size_t j = i; j < end; ++j)
                    if (s[j] == '\r' && j + 1 < end)
                        out[j] = ' ';
            i = end;
        } else if (c == ';') {
            // The next statement's strings read in the mode this one set.
            mode = QuotingAfterStatement(s, statement, i, mode);
            statement = ++i;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace reading
