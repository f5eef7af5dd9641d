// The strings of a PostgreSQL script read in the standard_conforming_strings
// of their transaction: SET LOCAL holds inside a transaction only.
#include "reading/scripts/LocalSettings.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <strings.h>

namespace reading {

namespace {

bool IdentifierCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool Contains(const std::string& text, const char* word)
{
    const std::size_t n = std::strlen(word);
    for (std::size_t at = 0; at + n <= text.size(); ++at)
        if (strncasecmp(text.data() + at, word, n) == 0)
            return true;
    return false;
}

// The word at `at`, whole (no identifier character after it).
bool WordAt(const std::string& s, std::size_t at, const char* word)
{
    const std::size_t n = std::strlen(word);
    return at + n <= s.size() && strncasecmp(s.data() + at, word, n) == 0 &&
        (at + n == s.size() || !IdentifierCharacter(s[at + n]));
}

// The end of the comment opening at `at` ("--" up to the line break, which
// is left; "/*" up to its own "*/", nested ones inside), or `at`.
std::size_t CommentEnd(const std::string& s, std::size_t at)
{
    const std::size_t n = s.size();
    if (s.compare(at, 2, "--") == 0) {
        const std::size_t end = s.find('\n', at);
        return end == std::string::npos ? n : end;
    }
    if (s.compare(at, 2, "/*") != 0)
        return at;
    int depth = 0;
    std::size_t i = at;
    while (i < n) {
        if (s.compare(i, 2, "/*") == 0) {
            ++depth;
            i += 2;
        } else if (s.compare(i, 2, "*/") == 0) {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return n;
}

// Blanks and comments from `at` on.
std::size_t SkipBlanks(const std::string& s, std::size_t at)
{
    while (at < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[at]))) {
            ++at;
            continue;
        }
        const std::size_t end = CommentEnd(s, at);
        if (end == at)
            break;
        at = end;
    }
    return at;
}

// One past the closing quote of the quoted text opening at `at`; a doubled
// quote stands for one, a backslash escapes where `escapes`.
std::size_t QuotedEnd(const std::string& s, std::size_t at, bool escapes)
{
    const char quote = s[at];
    std::size_t j = at + 1;
    while (j < s.size()) {
        if (escapes && s[j] == '\\' && j + 1 < s.size()) {
            j += 2;
            continue;
        }
        if (s[j] == quote) {
            if (j + 1 < s.size() && s[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

// The value of a SET of the setting at `at` (after "=" or TO): whether it
// turns the setting off; `known` is false for a value the server refuses.
bool ValueIsOff(const std::string& s, std::size_t at, bool& known)
{
    std::size_t begin = at, end = at;
    if (at < s.size() && s[at] == '\'') {
        begin = at + 1;
        end = s.find('\'', begin);
        if (end == std::string::npos)
            end = s.size();
    } else {
        while (end < s.size() && IdentifierCharacter(s[end]))
            ++end;
    }
    const std::string value = s.substr(begin, end - begin);
    known = true;
    for (const char* off : {"off", "false", "no", "0"})
        if (strcasecmp(value.c_str(), off) == 0)
            return true;
    for (const char* on : {"on", "true", "yes", "1", "default"})
        if (strcasecmp(value.c_str(), on) == 0)
            return false;
    known = false;
    return false;
}

} // namespace

std::string StringsOfTheirLocalSettings(const std::string& s)
{
    if (!Contains(s, "LOCAL") || !Contains(s, "STANDARD_CONFORMING_STRINGS"))
        return s;
    const std::size_t n = s.size();
    std::string out;
    out.reserve(n + 64);
    bool sessionOff = false; // the session's value, which the scanner follows
    bool inTransaction = false;
    int localOff = -1; // a SET LOCAL of the transaction: -1 none, 1 off, 0 on
    bool statementStart = true;
    const auto off = [&] { return inTransaction && localOff >= 0 ? localOff == 1 : sessionOff; };
    // A statement is read whole in the setting before it: what it changes
    // holds from the next statement on.
    struct State {
        bool sessionOff;
        bool inTransaction;
        int localOff;
    } next{false, false, -1};
    const auto endStatement = [&] {
        sessionOff = next.sessionOff;
        inTransaction = next.inTransaction;
        localOff = next.localOff;
        statementStart = true;
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            out += c;
            ++i;
            continue;
        }
        if (const std::size_t end = CommentEnd(s, i); end != i) {
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (statementStart) {
            statementStart = false;
            // A meta-command of psql: its line.
            if (c == '\\') {
                const std::size_t end = s.find('\n', i);
                const std::size_t stop = end == std::string::npos ? n : end;
                out.append(s, i, stop - i);
                i = stop;
                endStatement();
                continue;
            }
            if (WordAt(s, i, "BEGIN") || (WordAt(s, i, "START") && WordAt(s, SkipBlanks(s, i + 5), "TRANSACTION"))) {
                next.inTransaction = true;
                next.localOff = -1;
            } else if (WordAt(s, i, "COMMIT") || WordAt(s, i, "END") || WordAt(s, i, "ABORT") ||
                       (WordAt(s, i, "ROLLBACK") && !WordAt(s, SkipBlanks(s, i + 8), "TO"))) {
                next.inTransaction = false;
                next.localOff = -1;
            } else if (WordAt(s, i, "RESET") || WordAt(s, i, "DISCARD")) {
                // Back to the default, on: RESET of the setting or of every
                // setting, and DISCARD ALL, which resets them all.
                const bool discard = WordAt(s, i, "DISCARD");
                const std::size_t name = SkipBlanks(s, i + (discard ? 7 : 5));
                if ((!discard && WordAt(s, name, "STANDARD_CONFORMING_STRINGS")) || WordAt(s, name, "ALL")) {
                    next.sessionOff = false;
                    next.localOff = -1;
                }
            } else if (WordAt(s, i, "SET")) {
                std::size_t name = SkipBlanks(s, i + 3);
                const bool local = WordAt(s, name, "LOCAL");
                if (local)
                    name = SkipBlanks(s, name + 5);
                else if (WordAt(s, name, "SESSION"))
                    name = SkipBlanks(s, name + 7);
                if (WordAt(s, name, "STANDARD_CONFORMING_STRINGS")) {
                    const std::size_t nameEnd = name + std::strlen("STANDARD_CONFORMING_STRINGS");
                    std::size_t value = SkipBlanks(s, nameEnd);
                    if (value < n && s[value] == '=')
                        value = SkipBlanks(s, value + 1);
                    else if (WordAt(s, value, "TO"))
                        value = SkipBlanks(s, value + 2);
                    bool known = false;
                    const bool valueOff = ValueIsOff(s, value, known);
                    if (local) {
                        if (known && inTransaction)
                            next.localOff = valueOff ? 1 : 0;
                        out.append(s, i, name - i);
                        out += "\"standard_conforming_strings\"";
                        i = nameEnd;
                        continue;
                    }
                    if (known) {
                        next.sessionOff = valueOff;
                        next.localOff = -1;
                    }
                }
            }
        }
        if (c == ';') {
            out += c;
            ++i;
            endStatement();
            continue;
        }
        if (c == '"') {
            const std::size_t end = QuotedEnd(s, i, false);
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        // A dollar-quoted text, up to its own tag.
        if (c == '$' && (i == 0 || !IdentifierCharacter(s[i - 1]))) {
            std::size_t t = i + 1;
            if (t < n && !std::isdigit(static_cast<unsigned char>(s[t])))
                while (t < n && IdentifierCharacter(s[t]) && s[t] != '$')
                    ++t;
            if (t < n && s[t] == '$') {
                const std::string tag = s.substr(i, t + 1 - i);
                const std::size_t close = s.find(tag, t + 1);
                const std::size_t end = close == std::string::npos ? n : close + tag.size();
                out.append(s, i, end - i);
                i = end;
                continue;
            }
        }
        if (c == '\'') {
            const bool readOff = off();
            const std::size_t end = QuotedEnd(s, i, readOff);
            if (readOff == sessionOff) {
                out.append(s, i, end - i);
            } else {
                // The string as the escape string of its value.
                out += 'E';
                for (std::size_t j = i; j < end; ++j) {
                    out += s[j];
                    if (s[j] == '\\' && !readOff)
                        out += '\\';
                }
            }
            i = end;
            continue;
        }
        if (IdentifierCharacter(c)) {
            std::size_t end = i;
            while (end < n && IdentifierCharacter(s[end]))
                ++end;
            const std::string word = s.substr(i, end - i);
            // A string behind its prefix: E'...' escapes whatever the mode,
            // B'...' and X'...' hold no backslash, N'...' follows the mode.
            if (end < n && s[end] == '\'' && word.size() == 1) {
                const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
                const bool escapes = p == 'E' || (p == 'N' && off());
                const std::size_t close = QuotedEnd(s, end, escapes);
                out.append(s, i, close - i);
                i = close;
                continue;
            }
            if (word.size() == 1 && (word[0] == 'U' || word[0] == 'u') && end + 1 < n && s[end] == '&' &&
                s[end + 1] == '\'') {
                const std::size_t close = QuotedEnd(s, end + 1, false);
                out.append(s, i, close - i);
                i = close;
                continue;
            }
            out += word;
            i = end;
            // COPY ... FROM stdin; its rows, up to their "\." line, are data.
            if (strcasecmp(word.c_str(), "STDIN") == 0) {
                std::size_t semi = i;
                while (semi < n && (s[semi] == ' ' || s[semi] == '\t'))
                    ++semi;
                if (semi < n && s[semi] == ';') {
                    std::size_t row = s.find('\n', semi);
                    row = row == std::string::npos ? n : row + 1;
                    while (row < n && s.compare(row, 2, "\\.") != 0) {
                        const std::size_t next = s.find('\n', row);
                        row = next == std::string::npos ? n : next + 1;
                    }
                    const std::size_t lineEnd = row < n ? s.find('\n', row) : std::string::npos;
                    const std::size_t stop = lineEnd == std::string::npos ? n : lineEnd;
                    out.append(s, i, stop - i);
                    i = stop;
                    endStatement();
                }
            }
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace reading
