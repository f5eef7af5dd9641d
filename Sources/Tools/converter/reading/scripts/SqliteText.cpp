// Quoted texts and comments of a SQLite script, read as sqlite3 reads them.
#include "reading/scripts/SqliteText.h"

#include <cctype>
#include <string_view>
#include <strings.h>

namespace reading {

namespace {

// One past the close of the quoted text or name opening at `at`, npos when
// it is never closed: a doubled quote stands for one, a bracketed name ends
// at its first "]".
std::size_t SqliteClosedQuoteEnd(const std::string& s, std::size_t at)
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
    return std::string::npos;
}

// The same, the end of the script when it is never closed.
std::size_t SqliteQuotedEnd(const std::string& s, std::size_t at)
{
    const std::size_t end = SqliteClosedQuoteEnd(s, at);
    return end == std::string::npos ? s.size() : end;
}

} // namespace

std::size_t SqliteQuotedOrCommentEnd(const std::string& s, std::size_t at)
{
    const char c = s[at];
    const char next = at + 1 < s.size() ? s[at + 1] : '\0';
    if (c == '\'' || c == '"' || c == '`' || c == '[')
        return SqliteQuotedEnd(s, at);
    if (c == '-' && next == '-') {
        const std::size_t lineEnd = s.find('\n', at);
        return lineEnd == std::string::npos ? s.size() : lineEnd;
    }
    if (c == '/' && next == '*') {
        const std::size_t close = s.find("*/", at + 2);
        return close == std::string::npos ? s.size() : close + 2;
    }
    return std::string::npos;
}

std::size_t SqliteUnclosedOpening(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t end = SqliteQuotedOrCommentEnd(s, i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        if (end == s.size() && s[i] != '-') {
            const bool closed = s[i] == '/' ? s.find("*/", i + 2) != std::string::npos
                                            : SqliteClosedQuoteEnd(s, i) != std::string::npos;
            if (!closed)
                return i;
        }
        i = end;
    }
    return std::string::npos;
}

std::string ClosedSqliteBlockComment(const std::string& s)
{
    const std::size_t open = SqliteUnclosedOpening(s);
    if (open == std::string::npos || s[open] != '/')
        return s;
    std::size_t at = s.size();
    while (at > open + 2 && (s[at - 1] == '\n' || s[at - 1] == '\r'))
        --at;
    // A blank before the close: "/" "*/" would read as an opening in
    // PostgreSQL, which nests comments.
    return s.substr(0, at) + " */" + s.substr(at);
}

std::string BlankCarriageReturnsInSqliteLineComments(const std::string& s)
{
    if (s.find('\r') == std::string::npos)
        return s;
    std::string out = s;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t end = SqliteQuotedOrCommentEnd(s, i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        if (s[i] == '-')
            for (std::size_t j = i; j < end; ++j)
                if (s[j] == '\r' && j + 1 < end)
                    out[j] = ' ';
        i = end;
    }
    return out;
}

std::string UnnestedSqliteBlockComments(const std::string& s)
{
    if (s.find("/*") == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size() + 8);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t end = SqliteQuotedOrCommentEnd(s, i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        if (s[i] == '/')
            // A "/*" whose star is the close's own ("/*/") is written apart
            // too: PostgreSQL would read it as an opening.
            for (std::size_t j = i + 2; j + 1 < end; ++j)
                if (s[j] == '/' && s[j + 1] == '*') {
                    out.append(s, copied, j + 1 - copied);
                    out += ' ';
                    copied = j + 1;
                }
        i = end;
    }
    out.append(s, copied, std::string::npos);
    return out;
}

} // namespace reading

namespace reading {

std::vector<std::size_t> SqliteOpenBracketCloses(const std::string& s)
{
    std::vector<std::size_t> closes;
    if (s.find('(') == std::string::npos)
        return closes;
    const auto wordByte = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    std::size_t depth = 0;
    // A trigger's body holds ";" of its own up to its END, where sqlite3
    // and the grammar end it: none of it is given a ")".
    bool inBody = false;
    bool endedByEnd = false;
    bool createsTrigger = false;
    std::size_t words = 0;  // of the statement so far
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t quoted = SqliteQuotedOrCommentEnd(s, i);
        if (quoted != std::string::npos) {
            i = quoted;
            continue;
        }
        const char c = s[i];
        if (wordByte(c)) {
            std::size_t j = i;
            while (j < s.size() && wordByte(s[j]))
                ++j;
            const std::string_view word(s.data() + i, j - i);
            const auto is = [&](std::string_view w) {
                return word.size() == w.size() && strncasecmp(word.data(), w.data(), w.size()) == 0;
            };
            // CREATE [TEMP|TEMPORARY] TRIGGER, as sqlite3 tells a trigger.
            if (words == 0)
                createsTrigger = is("CREATE");
            else if (createsTrigger && !inBody && words <= 2 && is("TRIGGER"))
                inBody = true;
            else if (createsTrigger && !inBody && !(words == 1 && (is("TEMP") || is("TEMPORARY"))))
                createsTrigger = false;
            ++words;
            endedByEnd = is("END");
            i = j;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0)
                --depth;
        } else if (c == ';') {
            if (depth > 0 && !inBody)
                closes.insert(closes.end(), depth + 1, i);
            if (!inBody || endedByEnd) {
                inBody = false;
                createsTrigger = false;
                words = 0;
            }
            depth = 0;
        }
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            endedByEnd = false;
        ++i;
    }
    return closes;
}

} // namespace reading
