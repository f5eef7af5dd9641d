// Quoted texts and comments of a SQLite script, read as sqlite3 reads them.
#include "reading/scripts/SqliteText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <strings.h>
#include <utility>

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

std::string SqliteShellLines(const std::string& s)
{
    if (s.find('\0') == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    // The next NUL byte at or after the read, looked for again only once
    // the read has passed it: a long script is read once.
    std::size_t nul = s.find('\0');
    for (std::size_t p = 0; p < s.size();) {
        // One line as the shell reads it: the buffer's size grows as it
        // does (to twice and a hundred more where fewer than a hundred
        // bytes are left), each read up to a line break or one byte short
        // of the room left, kept up to its first NUL.
        std::size_t room = 100;
        const std::size_t begun = out.size();
        while (p < s.size()) {
            const std::size_t n = out.size() - begun;
            if (n + 100 > room)
                room = room * 2 + 100;
            std::size_t k = 0;
            while (k + 1 < room - n && p + k < s.size())
                if (s[p + k++] == '\n')
                    break;
            if (nul < p)
                nul = s.find('\0', p);
            out.append(s, p, (nul < p + k ? nul : p + k) - p);
            p += k;
            if (out.size() > begun && out.back() == '\n')
                break;
        }
    }
    return out;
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

namespace {

// A word byte of SQLite's names and keywords.
bool SqliteWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Tells, word by word, whether the statement so far is a CREATE [TEMP|
// TEMPORARY] TRIGGER, as sqlite3 tells one: a trigger's body holds ";" of
// its own up to its END, where sqlite3 and the grammar end it.
struct SqliteTriggerWords {
    bool inBody = false;
    bool endedByEnd = false;
    bool createsTrigger = false;
    std::size_t words = 0;  // of the statement so far

    // Reads one word; is() tells it apart from a keyword.
    template <typename Is> void Word(const Is& is)
    {
        if (words == 0)
            createsTrigger = is("CREATE");
        else if (createsTrigger && !inBody && words <= 2 && is("TRIGGER"))
            inBody = true;
        else if (createsTrigger && !inBody && !(words == 1 && (is("TEMP") || is("TEMPORARY"))))
            createsTrigger = false;
    }
    void Counted(bool isEnd)
    {
        ++words;
        endedByEnd = isEnd;
    }
    void Ended()
    {
        inBody = false;
        createsTrigger = false;
        words = 0;
    }
};

} // namespace

std::vector<std::size_t> SqliteOpenBracketCloses(const std::string& s)
{
    std::vector<std::size_t> closes;
    if (s.find('(') == std::string::npos)
        return closes;
    std::size_t depth = 0;
    SqliteTriggerWords t;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t quoted = SqliteQuotedOrCommentEnd(s, i);
        if (quoted != std::string::npos) {
            i = quoted;
            continue;
        }
        const char c = s[i];
        if (SqliteWordByte(c)) {
            std::size_t j = i;
            while (j < s.size() && SqliteWordByte(s[j]))
                ++j;
            const std::string_view word(s.data() + i, j - i);
            const auto is = [&](std::string_view w) {
                return word.size() == w.size() && strncasecmp(word.data(), w.data(), w.size()) == 0;
            };
            t.Word(is);
            t.Counted(is("END"));
            i = j;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth > 0)
                --depth;
        } else if (c == ';') {
            // A trigger's body is given no ")".
            if (depth > 0 && !t.inBody)
                closes.insert(closes.end(), depth + 1, i);
            if (!t.inBody || t.endedByEnd)
                t.Ended();
            depth = 0;
        }
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            t.endedByEnd = false;
        ++i;
    }
    return closes;
}

std::vector<std::size_t> SqliteUnclosedBlockBreaks(const std::string& s, std::vector<std::size_t>* bracketCloses)
{
    std::vector<std::size_t> breaks;
    if (strcasestr(s.c_str(), "begin") == nullptr && strcasestr(s.c_str(), "case") == nullptr)
        return breaks;
    // The BEGIN, CASE and "(" of the statement so far that nothing closed
    // yet, outermost first (the offset of each, and what it is).
    std::vector<std::pair<std::size_t, char>> open;
    SqliteTriggerWords t;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t quoted = SqliteQuotedOrCommentEnd(s, i);
        if (quoted != std::string::npos) {
            i = quoted;
            continue;
        }
        const char c = s[i];
        if (SqliteWordByte(c)) {
            std::size_t j = i;
            while (j < s.size() && SqliteWordByte(s[j]))
                ++j;
            const std::string_view word(s.data() + i, j - i);
            const auto is = [&](std::string_view w) {
                return word.size() == w.size() && strncasecmp(word.data(), w.data(), w.size()) == 0;
            };
            t.Word(is);
            if (!t.inBody) {
                if ((is("BEGIN") && t.words > 0) || is("CASE"))
                    open.emplace_back(i, 'b');
                else if (is("END") && !open.empty() && open.back().second == 'b')
                    open.pop_back();
            }
            t.Counted(is("END"));
            i = j;
            continue;
        }
        if (c == '(' && !t.inBody) {
            open.emplace_back(i, '(');
        } else if (c == ')' && !t.inBody) {
            const auto bracket = std::find_if(open.rbegin(), open.rend(), [](const auto& o) { return o.second == '('; });
            if (bracket != open.rend())
                open.erase(std::prev(bracket.base()), open.end());
        } else if (c == ';' && (!t.inBody || t.endedByEnd)) {
            // The shell runs the statements of a line at once and stops at
            // the first it refuses: where any follows this one on its line,
            // the grammar's reading on to the END, which flags them with it,
            // is the one that runs none of them.
            std::size_t after = i + 1;
            while (after < s.size() && (s[after] == ' ' || s[after] == '\t' || s[after] == '\r'))
                ++after;
            const bool endsItsLine = after == s.size() || s[after] == '\n' || s.compare(after, 2, "--") == 0;
            bool broken = false;
            for (const auto& [at, what] : open)
                if (what == 'b' && endsItsLine) {
                    breaks.push_back(at + 2);
                    broken = true;
                }
            if (broken && bracketCloses != nullptr)
                bracketCloses->push_back(i);
            open.clear();
            t.Ended();
        }
        if (std::isspace(static_cast<unsigned char>(c)) == 0)
            t.endedByEnd = false;
        ++i;
    }
    return breaks;
}

} // namespace reading
