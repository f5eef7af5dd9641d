// The client's DELIMITER lines of a MySQL-family script, rewritten to the
// ends the scanner knows.
#include "reading/scripts/Delimiters.h"

#include "reading/scripts/MySqlText.h"

#include <cctype>
#include <cstddef>
#include <strings.h>

namespace reading {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A character that continues a word of the scanner ("$" included).
bool WordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool MentionsDelimiter(const std::string& text)
{
    for (std::size_t at = 0; at + 9 <= text.size(); ++at)
        if ((text[at] == 'D' || text[at] == 'd') && strncasecmp(text.data() + at, "DELIMITER", 9) == 0)
            return true;
    return false;
}

bool KnownEnd(const std::string& delimiter)
{
    return delimiter == ";" || delimiter == ";;" || delimiter == "$$" || delimiter == "//";
}

} // namespace

std::string ReadableDelimiters(const std::string& s)
{
    if (!MentionsDelimiter(s))
        return s;
    const std::size_t n = s.size();
    std::string out;
    out.reserve(n + 64);
    std::string delimiter = ";";
    SqlModeQuoting mode;
    // Only blanks since the last line break that no quoted text holds: a
    // DELIMITER command may begin here.
    bool lineStart = true;
    std::size_t i = 0;
    const auto toLineEnd = [&](std::size_t from) {
        const std::size_t end = s.find('\n', from);
        return end == std::string::npos ? n : end;
    };
    while (i < n) {
        const char c = s[i];
        if (lineStart) {
            std::size_t j = i;
            while (j < n && (s[j] == ' ' || s[j] == '\t'))
                ++j;
            if (n - j > 9 && strncasecmp(s.data() + j, "DELIMITER", 9) == 0 && (s[j + 9] == ' ' || s[j + 9] == '\t')) {
                std::size_t k = j + 9;
                while (k < n && (s[k] == ' ' || s[k] == '\t'))
                    ++k;
                std::size_t e = k;
                while (e < n && !std::isspace(static_cast<unsigned char>(s[e])))
                    ++e;
                if (e > k) {
                    const std::size_t end = toLineEnd(e);
                    delimiter = s.substr(k, e - k);
                    if (KnownEnd(delimiter)) {
                        out.append(s, i, end - i);
                    } else {
                        out.append(s, i, j - i);
                        out += "DELIMITER ;;";
                        out.append(s, e, end - e);
                    }
                    i = end;
                    lineStart = false;
                    continue;
                }
            }
        }
        if (c == '\n') {
            out += c;
            ++i;
            lineStart = true;
            continue;
        }
        if (!Blank(c))
            lineStart = false;
        // A quoted text or name, whole, and a comment, up to its end, as
        // the script's sql_mode reads them.
        if (c == '\'' || c == '"' || c == '`') {
            const std::size_t end = QuotedEnd(s, i, mode);
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (const std::size_t end = CommentEnd(s, i); end != i) {
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (const SqlModeAssignment set = AssignmentOfSqlMode(s, i, mode); set.valueAt != std::string::npos) {
            std::size_t end = set.valueAt;
            if (end < n && (s[end] == '\'' || s[end] == '"'))
                end = QuotedEnd(s, end, mode);
            out.append(s, i, end - i);
            i = end;
            mode = set.after;
            continue;
        }
        if (delimiter != ";" && s.compare(i, delimiter.size(), delimiter) == 0) {
            if (delimiter == "$$" && !out.empty() && WordCharacter(out.back()))
                out += ' ';
            out += KnownEnd(delimiter) ? delimiter : std::string(";;");
            i += delimiter.size();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace reading
