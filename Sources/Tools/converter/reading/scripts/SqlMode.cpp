// The strings of a MySQL-family script read in the sql_mode its statements
// set: NO_BACKSLASH_ESCAPES followed statement by statement.
#include "reading/scripts/SqlMode.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <strings.h>

namespace reading {

namespace {

bool WordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '@' || u >= 0x80;
}

bool Contains(const std::string& text, const char* word)
{
    const std::size_t n = std::strlen(word);
    for (std::size_t at = 0; at + n <= text.size(); ++at)
        if (strncasecmp(text.data() + at, word, n) == 0)
            return true;
    return false;
}

bool StartsWith(const std::string& text, std::size_t at, const char* word)
{
    const std::size_t n = std::strlen(word);
    return at + n <= text.size() && strncasecmp(text.data() + at, word, n) == 0;
}

} // namespace

std::string StringsOfTheirSqlMode(const std::string& s)
{
    if (!Contains(s, "NO_BACKSLASH_ESCAPES"))
        return s;
    const std::size_t n = s.size();
    std::string out;
    out.reserve(n + 64);
    bool plain = false;  // NO_BACKSLASH_ESCAPES in force
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '`') {
            std::size_t j = i + 1;
            std::string text(1, c);
            while (j < n) {
                if (s[j] == '\\' && c != '`' && !plain && j + 1 < n) {
                    text.append(s, j, 2);
                    j += 2;
                    continue;
                }
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        text.append(2, c);
                        j += 2;
                        continue;
                    }
                    text += c;
                    ++j;
                    break;
                }
                if (s[j] == '\\' && c != '`' && plain)
                    text += '\\';
                text += s[j];
                ++j;
            }
            out += text;
            i = j;
            continue;
        }
        if ((c == '-' && i + 1 < n && s[i + 1] == '-' && (i + 2 >= n || std::isspace(static_cast<unsigned char>(s[i + 2])))) ||
            c == '#') {
            const std::size_t end = s.find('\n', i);
            const std::size_t stop = end == std::string::npos ? n : end;
            out.append(s, i, stop - i);
            i = stop;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*' && !(i + 2 < n && s[i + 2] == '!')) {
            const std::size_t close = s.find("*/", i + 2);
            const std::size_t end = close == std::string::npos ? n : close + 2;
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        // An assignment of the session's sql_mode: the word, not part of
        // a longer one (@OLD_SQL_MODE) nor of the global setting, then "="
        // or ":=" (@@SQL_MODE without one is a read of it).
        if ((c == 's' || c == 'S') && StartsWith(s, i, "SQL_MODE") && (i == 0 || !WordCharacter(s[i - 1]) ||
                                                                      (i >= 2 && s[i - 1] == '@' && s[i - 2] == '@') ||
                                                                      (i >= 1 && s[i - 1] == '.')) &&
            (i + 8 >= n || !WordCharacter(s[i + 8]))) {
            std::size_t j = i + 8;
            while (j < n && (s[j] == ' ' || s[j] == '\t'))
                ++j;
            if (j < n && (s[j] == '=' || (s[j] == ':' && j + 1 < n && s[j + 1] == '='))) {
                j += s[j] == '=' ? 1 : 2;
                while (j < n && std::isspace(static_cast<unsigned char>(s[j])))
                    ++j;
                // The value, up to the statement's end or the comment's.
                std::size_t end = j;
                while (end < n && s[end] != ';' && !(s[end] == '*' && end + 1 < n && s[end + 1] == '/'))
                    ++end;
                const std::string value = s.substr(j, end - j);
                const bool names = Contains(value, "NO_BACKSLASH_ESCAPES");
                if (j < n && (s[j] == '\'' || s[j] == '"'))
                    plain = names;
                else if (StartsWith(s, j, "CONCAT"))
                    plain = plain || names;
                else if (StartsWith(s, j, "REPLACE"))
                    plain = plain && !names;
                else
                    plain = false;
                // The value's string itself is read in the mode before it.
                out.append(s, i, j - i);
                i = j;
                if (j < n && (s[j] == '\'' || s[j] == '"')) {
                    const std::size_t close = s.find(s[j], j + 1);
                    const std::size_t stop = close == std::string::npos ? n : close + 1;
                    out.append(s, j, stop - j);
                    i = stop;
                }
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace reading
