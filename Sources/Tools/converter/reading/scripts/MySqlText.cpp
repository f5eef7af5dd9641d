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

// The length of the word at `at` of `text` (letters, digits, "_", "$").
std::size_t WordLength(const std::string& text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && WordCharacter(text[end]) && text[end] != '@')
        ++end;
    return end - at;
}

// The length of the session's mode named at `at` (@@sql_mode,
// @@session.sql_mode, @@local.sql_mode), or 0.
std::size_t SessionModeLength(const std::string& text, std::size_t at)
{
    for (const char* name : {"@@SQL_MODE", "@@SESSION.SQL_MODE", "@@LOCAL.SQL_MODE"}) {
        const std::size_t k = std::strlen(name);
        if (StartsWith(text, at, name) && (at + k == text.size() || !WordCharacter(text[at + k])))
            return k;
    }
    return 0;
}

// Whether `value` is made of the session's mode, quoted texts, CONCAT,
// CONCAT_WS, NULLIF and REPLACE only: the mode it gives is then computed
// from the one before.
// Texts the server joins (`joined`) must each begin or end a list's item
// (",NO_BACKSLASH_ESCAPES"): two joined into one name (CONCAT('NO_BACK',
// 'SLASH_ESCAPES')) name none the reader sees.
bool OnlyModesAndTexts(const std::string& value, const SqlModeQuoting& before, bool joined)
{
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == ',') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const std::size_t end = QuotedEnd(value, i, before);
            if (end > value.size() || value[end - 1] != c || end == i + 1)
                return false;
            if (joined && end > i + 2 && value[i + 1] != ',' && value[end - 2] != ',')
                return false;
            i = end;
        } else if (const std::size_t mode = SessionModeLength(value, i); mode != 0) {
            i += mode;
        } else if (const std::size_t word = WordLength(value, i);
                   (word == 6 && StartsWith(value, i, "CONCAT")) || (word == 9 && StartsWith(value, i, "CONCAT_WS")) ||
                   (word == 6 && StartsWith(value, i, "NULLIF")) || (word == 7 && StartsWith(value, i, "REPLACE"))) {
            i += word;
        } else {
            return false;
        }
    }
    return true;
}

std::string Lowered(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The mode the user variable `name` was saved with, or null.
const std::pair<bool, bool>* SavedMode(const SqlModeQuoting& mode, const std::string& name)
{
    const std::string lowered = Lowered(name);
    for (const auto& [saved, quoting] : mode.saved)
        if (saved == lowered)
            return &quoting;
    return nullptr;
}

void Forget(SqlModeQuoting& mode, const std::string& name)
{
    const std::string lowered = Lowered(name);
    mode.saved.erase(std::remove_if(mode.saved.begin(), mode.saved.end(),
                                    [&](const auto& saved) { return saved.first == lowered; }),
                     mode.saved.end());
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
    std::string value = s.substr(j, end - j);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.pop_back();
    const bool backslashes = NamesAny(value, {"NO_BACKSLASH_ESCAPES"});
    const bool quotes = NamesAnsiQuotes(value);
    found.valueAt = j;
    // The server's default, where the value is none the reader can read.
    found.after.saved = before.saved;
    found.after.unknown = true;
    if (j < n && (s[j] == '\'' || s[j] == '"')) {
        found.after.noBackslashEscapes = backslashes;
        found.after.ansiQuotes = quotes;
        found.after.unknown = false;
    } else if (StartsWith(s, j, "CONCAT")) {
        // The session's mode with the modes its texts add; without it, only
        // theirs.
        const bool session = value.find("@@") != std::string::npos;
        found.after.noBackslashEscapes = (session && before.noBackslashEscapes) || backslashes;
        found.after.ansiQuotes = (session && before.ansiQuotes) || quotes;
        // CONCAT_WS(',', ...) puts the comma between its items itself.
        std::size_t open = value.find('(');
        while (open != std::string::npos && open + 1 < value.size() &&
               std::isspace(static_cast<unsigned char>(value[open + 1])))
            ++open;
        const bool separated = WordLength(value, 0) == 9 && open != std::string::npos &&
                               value.compare(open + 1, 3, "','") == 0;
        found.after.unknown = (session && before.unknown) || !OnlyModesAndTexts(value, before, !separated);
    } else if (StartsWith(s, j, "REPLACE")) {
        // Only the named mode is taken out: REPLACE(@@sql_mode, 'ANSI', '')
        // leaves the ANSI_QUOTES the server listed beside it.
        found.after.noBackslashEscapes = before.noBackslashEscapes && !backslashes;
        found.after.ansiQuotes = before.ansiQuotes && !NamesAny(value, {"ANSI_QUOTES"});
        found.after.unknown = before.unknown || !OnlyModesAndTexts(value, before, false);
    } else if (const std::size_t word = WordLength(value, 0); word == value.size() && word == 7 &&
                                                               StartsWith(value, 0, "DEFAULT")) {
        found.after.unknown = false;
    } else if (const std::size_t mode = SessionModeLength(value, 0); mode != 0 && mode == value.size()) {
        // The session's own mode set again.
        found.after = before;
        found.after.forOneStatement = false;
    } else if (StartsWith(value, 0, "@@GLOBAL.SQL_MODE") && value.size() == 17) {
        found.after.unknown = false;
    } else if (value.size() > 1 && value[0] == '@' && value[1] != '@' && WordLength(value, 1) + 1 == value.size()) {
        if (const auto* saved = SavedMode(before, value.substr(1))) {
            found.after.noBackslashEscapes = saved->first;
            found.after.ansiQuotes = saved->second;
            found.after.unknown = false;
        }
    }
    return found;
}

SqlModeQuoting SessionQuoting(const SqlModeQuoting& mode)
{
    SqlModeQuoting session;
    session.noBackslashEscapes = mode.forOneStatement ? mode.sessionNoBackslashEscapes : mode.noBackslashEscapes;
    session.ansiQuotes = mode.forOneStatement ? mode.sessionAnsiQuotes : mode.ansiQuotes;
    session.unknown = mode.unknown && !mode.unknownForOneStatement && !mode.unknownUntilSet;
    session.saved = mode.saved;
    return session;
}

bool SameQuoting(const SqlModeQuoting& a, const SqlModeQuoting& b)
{
    return a.noBackslashEscapes == b.noBackslashEscapes && a.ansiQuotes == b.ansiQuotes &&
           a.forOneStatement == b.forOneStatement &&
           (!a.forOneStatement || (a.sessionNoBackslashEscapes == b.sessionNoBackslashEscapes &&
                                   a.sessionAnsiQuotes == b.sessionAnsiQuotes)) &&
           a.unknown == b.unknown && a.unknownForOneStatement == b.unknownForOneStatement &&
           a.unknownUntilSet == b.unknownUntilSet && a.reportedUntilSet == b.reportedUntilSet && a.saved == b.saved;
}

std::vector<SqlModeQuoting> ModesAReaderCannotTell(const SqlModeQuoting& mode)
{
    const SqlModeQuoting session = SessionQuoting(mode);
    std::vector<SqlModeQuoting> modes;
    const bool first[2] = {mode.noBackslashEscapes, mode.ansiQuotes};
    for (int k = 0; k < 4; ++k) {
        SqlModeQuoting one;
        one.noBackslashEscapes = (k & 1) != 0 ? !first[0] : first[0];
        one.ansiQuotes = (k & 2) != 0 ? !first[1] : first[1];
        one.saved = mode.saved;
        if ((mode.unknownForOneStatement || mode.unknownUntilSet) && k != 0) {
            // The session's after it, unless the server refuses it, or
            // after a CALL the same until a statement sets a mode.
            one.forOneStatement = true;
            one.reportedUntilSet = mode.unknownUntilSet;
            one.sessionNoBackslashEscapes = session.noBackslashEscapes;
            one.sessionAnsiQuotes = session.ansiQuotes;
        } else if (!mode.unknownForOneStatement && !mode.unknownUntilSet && mode.forOneStatement) {
            one.forOneStatement = true;
            one.sessionNoBackslashEscapes = mode.sessionNoBackslashEscapes;
            one.sessionAnsiQuotes = mode.sessionAnsiQuotes;
        }
        modes.push_back(std::move(one));
    }
    return modes;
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

// Where the first word of [at, end) begins, after blanks, comments and the
// opening of a versioned comment.
std::size_t FirstWord(const std::string& s, std::size_t i, std::size_t end)
{
    for (;;) {
        while (i < end && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (const std::size_t past = CommentEnd(s, i); i < end && past != i && past <= end) {
            i = past;
        } else if (StartsWith(s, i, "/*!") || StartsWith(s, i, "/*M!")) {
            i += s[i + 2] == '!' ? 3 : 4;
            while (i < end && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
        } else {
            return i;
        }
    }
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
    const auto blanks = [&](std::size_t i) { return FirstWord(s, i, end); };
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

namespace {

SqlModeQuoting QuotingAfter(const std::string& s, std::size_t start, std::size_t end, SqlModeQuoting mode,
                            bool& setsMode);

} // namespace

SqlModeQuoting QuotingAfterStatement(const std::string& s, std::size_t start, std::size_t end, SqlModeQuoting mode)
{
    bool setsMode = false;
    return QuotingAfter(s, start, end, std::move(mode), setsMode);
}

namespace {

SqlModeQuoting QuotingAfter(const std::string& s, std::size_t start, std::size_t end, SqlModeQuoting mode,
                            bool& setsMode)
{
    setsMode = false;
    if (mode.unknown && mode.unknownUntilSet) {
        // The report of a CALL holds until a statement sets a mode.
        SqlModeQuoting session = mode;
        session.unknown = session.unknownUntilSet = false;
        SqlModeQuoting after = QuotingAfter(s, start, end, session, setsMode);
        if (setsMode)
            return after;
        mode.saved = after.saved;
        return mode;
    }
    if (mode.unknown && mode.unknownForOneStatement) {
        // Read in one of the modes the client may have been given: where each
        // reads it as the session's does, the server ran it and reported
        // the session's after it; otherwise the client may keep another.
        SqlModeQuoting session = mode;
        session.unknown = session.unknownForOneStatement = false;
        SqlModeQuoting after = QuotingAfter(s, start, end, session, setsMode);
        for (const SqlModeQuoting& may : ModesAReaderCannotTell(mode))
            if (ReadApartFromTheSession(s, start, end, may)) {
                after.unknown = true;
                after.unknownForOneStatement = false;
                break;
            }
        return after;
    }
    // Refused, it reports nothing: the client keeps the mode.
    if (ReadApartFromTheSession(s, start, end, mode))
        return mode;
    SqlModeQuoting read;
    read.noBackslashEscapes = mode.noBackslashEscapes;
    read.ansiQuotes = mode.ansiQuotes;
    SqlModeQuoting session = SessionQuoting(mode);
    // A SET STATEMENT's own assignments set the mode of the statement after
    // its FOR, computed from the session's (@@sql_mode in them is that).
    const std::size_t forAt = SetStatementFor(s, start, end, read);
    SqlModeQuoting one = session;
    bool setsOne = false;
    bool afterInto = false;
    for (std::size_t i = start; i < end;) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            i = QuotedEnd(s, i, read);
        } else if (const std::size_t past = CommentEnd(s, i); past != i) {
            i = past;
        } else if (c == '@' && i + 1 < end && s[i + 1] == '@') {
            i += 2;
        } else if (c == '@' && (i == start || s[i - 1] != '@')) {
            // A user variable: one set to the session's mode or to a quoted
            // list keeps that mode for a later SET sql_mode = @it; any other
            // value, or a SELECT ... INTO it, leaves it unknown.
            const std::size_t length = WordLength(s, i + 1);
            const std::string name = s.substr(i + 1, length);
            i += 1 + length;
            if (name.empty())
                continue;
            std::size_t j = i;
            while (j < end && (s[j] == ' ' || s[j] == '\t'))
                ++j;
            const bool assigned = j < end && (s[j] == '=' || (s[j] == ':' && j + 1 < end && s[j + 1] == '='));
            if (afterInto || assigned)
                Forget(session, name);
            if (afterInto || !assigned)
                continue;
            j += s[j] == '=' ? 1 : 2;
            while (j < end && std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
            std::pair<bool, bool> saved;
            std::size_t past = j;
            if (const std::size_t modeLength = SessionModeLength(s.substr(j, 20), 0);
                modeLength != 0 && !session.unknown) {
                saved = {session.noBackslashEscapes, session.ansiQuotes};
                past = j + modeLength;
            } else if (j < end && (s[j] == '\'' || s[j] == '"')) {
                past = QuotedEnd(s, j, read);
                const std::string value = s.substr(j, past - j);
                saved = {NamesAny(value, {"NO_BACKSLASH_ESCAPES"}), NamesAnsiQuotes(value)};
            }
            std::size_t k = past;
            while (k < end && std::isspace(static_cast<unsigned char>(s[k])))
                ++k;
            if (past != j && (k >= end || s[k] == ',' || s[k] == ';' || StartsWith(s, k, "*/")))
                session.saved.emplace_back(Lowered(name), saved);
        } else if (WordCharacter(c) && (i == start || !WordCharacter(s[i - 1]) || s[i - 1] == '@')) {
            if (WordLength(s, i) == 4 && StartsWith(s, i, "INTO"))
                afterInto = true;
            if (forAt != std::string::npos && i < forAt) {
                if (const SqlModeAssignment set = AssignmentOfSqlMode(s, i, one); set.valueAt != std::string::npos) {
                    one = set.after;
                    setsOne = setsMode = true;
                    i = set.valueAt;
                    continue;
                }
            } else if (const SqlModeAssignment set = AssignmentOfSqlMode(s, i, session);
                       set.valueAt != std::string::npos) {
                session = set.after;
                setsMode = true;
                i = set.valueAt;
                continue;
            }
            i += std::max<std::size_t>(1, WordLength(s, i));
        } else {
            ++i;
        }
    }
    one.saved = session.saved;
    // A CALL (after a SET STATEMENT's FOR too): the program may set a mode,
    // which the server reports after it, and goes back to the session's.
    const std::size_t first = FirstWord(s, forAt != std::string::npos ? forAt + 3 : start, end);
    if (WordLength(s, first) == 4 && StartsWith(s, first, "CALL")) {
        session.unknownUntilSet = !session.unknown;
        session.unknown = true;
        return session;
    }
    // A prepared statement run (EXECUTE, EXECUTE IMMEDIATE) may set the
    // session's mode, which the server then reads in and reports.
    if (WordLength(s, first) == 7 && StartsWith(s, first, "EXECUTE")) {
        session.unknown = true;
        return session;
    }
    // A CALL's report holds where the statement sets no mode.
    if (mode.reportedUntilSet && !setsMode) {
        mode.saved = session.saved;
        return mode;
    }
    if (setsOne && one.unknown) {
        session.unknownForOneStatement = !session.unknown;
        session.unknown = true;
        return session;
    }
    if (setsOne && (one.noBackslashEscapes != session.noBackslashEscapes || one.ansiQuotes != session.ansiQuotes)) {
        SqlModeQuoting after;
        after.noBackslashEscapes = one.noBackslashEscapes;
        after.ansiQuotes = one.ansiQuotes;
        after.forOneStatement = true;
        after.sessionNoBackslashEscapes = session.noBackslashEscapes;
        after.sessionAnsiQuotes = session.ansiQuotes;
        after.unknown = session.unknown;
        after.saved = session.saved;
        return after;
    }
    return session;
}

} // namespace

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

std::string MySqlClientTextToItsNul(const std::string& s)
{
    const std::size_t nul = s.find('\0');
    if (nul == std::string::npos)
        return s;
    const std::size_t lineStart = s.rfind('\n', nul);
    std::string out = s.substr(0, lineStart == std::string::npos ? 0 : lineStart + 1);
    out.push_back('\0');
    return out;
}

std::string WithoutCarriageReturnsBeforeLineFeeds(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != '\r' || i + 1 == s.size() || s[i + 1] != '\n')
            out.push_back(s[i]);
    return out;
}

std::string MySqlClientFileLines(const std::string& s, bool intoMySqlFamily)
{
    std::string lines = !intoMySqlFamily && s.find("\r\n") != std::string::npos ? WithoutCarriageReturnsBeforeLineFeeds(s) : s;
    if (lines.find('\0') != std::string::npos)
        lines = MySqlClientTextToItsNul(lines);
    return lines;
}

} // namespace reading
