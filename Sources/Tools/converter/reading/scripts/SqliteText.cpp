// Quoted texts and comments of a SQLite script, read as sqlite3 reads them.
#include "reading/scripts/SqliteText.h"

namespace reading {

namespace {

// One past the close of the quoted text or name opening at `at` (the end of
// the script when it is never closed): a doubled quote stands for one, a
// bracketed name ends at its first "]".
std::size_t SqliteQuotedEnd(const std::string& s, std::size_t at)
{
    const char close = s[at] == '[' ? ']' : s[at];
    for (std::size_t j = at + 1; j < s.size(); ++j) {
        if (s[j] != close)
            continue;
        if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

} // namespace

std::string BlankCarriageReturnsInSqliteLineComments(const std::string& s)
{
    if (s.find('\r') == std::string::npos)
        return s;
    std::string out = s;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const char c = s[i];
        const char next = i + 1 < n ? s[i + 1] : '\0';
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            i = SqliteQuotedEnd(s, i);
        } else if (c == '-' && next == '-') {
            const std::size_t lineEnd = s.find('\n', i);
            const std::size_t end = lineEnd == std::string::npos ? n : lineEnd;
            for (std::size_t j = i; j < end; ++j)
                if (s[j] == '\r' && j + 1 < end)
                    out[j] = ' ';
            i = end;
        } else if (c == '/' && next == '*') {
            const std::size_t close = s.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace reading
