// The cutting of long multi-row INSERTs (see the header). One pass over
// the script finds its statements; a statement longer than the limit is
// read once more for its head and rows, and written in parts only when the
// whole of it has the shape of a plain multi-row INSERT.
#include "plugin/LongInserts.h"

#include "texthelpers/CopyFromStdin.h"
#include "texthelpers/StringsSetting.h"

#include <vector>

namespace longinserts {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A byte of an unquoted name or word: letters, digits, _ and $, and every
// byte of a character beyond ASCII.
bool IsWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
           u >= 0x80;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view text, std::string_view lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != lowerWord[i])
            return false;
    return true;
}

class Lexer {
public:
    Lexer(std::string_view text, Dialect dialect) : m_t(text), m_d(dialect) {}

    // Whether a comment starts at `i`.
    bool CommentAt(std::size_t i) const
    {
        const std::size_t n = m_t.size();
        const char c = m_t[i];
        if (c == '#' && m_d == Dialect::MySql)
            return true;
        if (c == '/' && i + 1 < n && m_t[i + 1] == '*')
            return true;
        if (c == '-' && i + 1 < n && m_t[i + 1] == '-') {
            // The MySQL family reads "--" as a comment only before a blank
            // or a control character ("1--1" is arithmetic).
            if (m_d != Dialect::MySql)
                return true;
            return i + 2 >= n || static_cast<unsigned char>(m_t[i + 2]) <= ' ';
        }
        return false;
    }

    // Whether a literal, a quoted name or a comment starts at `i`.
    bool QuotedAt(std::size_t i) const
    {
        const char c = m_t[i];
        if (c == '\'' || c == '"' || c == '`')
            return true;
        if (c == '[' && m_d == Dialect::Sqlite)
            return true;
        if (c == '$' && m_d == Dialect::PostgreSql)
            return DollarTagEnd(i) != 0;
        return CommentAt(i);
    }

    // The end of the literal, quoted name or comment that starts at `i`
    // (QuotedAt), the text's end when it is not closed.
    std::size_t QuotedEnd(std::size_t i) const
    {
        const std::size_t n = m_t.size();
        const char c = m_t[i];
        if (c == '#' || (c == '-' && i + 1 < n && m_t[i + 1] == '-')) {
            const std::size_t end = m_t.find('\n', i);
            return end == std::string_view::npos ? n : end;
        }
        if (c == '/') {
            // PostgreSQL's block comments nest, the others' do not.
            std::size_t depth = 1;
            for (std::size_t j = i + 2; j + 1 < n; ++j) {
                if (m_t[j] == '*' && m_t[j + 1] == '/') {
                    if (--depth == 0)
                        return j + 2;
                    ++j;
                } else if (m_d == Dialect::PostgreSql && m_t[j] == '/' && m_t[j + 1] == '*') {
                    ++depth;
                    ++j;
                }
            }
            return n;
        }
        if (c == '$') {
            const std::size_t tagEnd = DollarTagEnd(i);
            const std::string_view tag = m_t.substr(i, tagEnd - i);
            const std::size_t close = m_t.find(tag, tagEnd);
            return close == std::string_view::npos ? n : close + tag.size();
        }
        const char close = c == '[' ? ']' : c;
        const bool escapes = c != '`' && c != '[' && BackslashEscapes(i);
        for (std::size_t j = i + 1; j < n; ++j) {
            if (escapes && m_t[j] == '\\') {
                ++j;
                continue;
            }
            if (m_t[j] == close) {
                if (c != '[' && j + 1 < n && m_t[j + 1] == close) {
                    ++j;
                    continue;
                }
                return j + 1;
            }
        }
        return n;
    }

    // The first byte at or after `i` that is neither a blank nor inside a
    // comment.
    std::size_t SkipBlanks(std::size_t i) const
    {
        while (i < m_t.size()) {
            if (IsSpace(m_t[i]))
                ++i;
            else if (CommentAt(i))
                i = QuotedEnd(i);
            else
                break;
        }
        return i;
    }

    // The MySQL family's conditional comment (/*! ... */, /*M! ... */),
    // whose text the server runs.
    bool ConditionalCommentAt(std::size_t i) const
    {
        return m_d == Dialect::MySql && m_t.compare(i, 2, "/*") == 0 &&
               (m_t.compare(i + 2, 1, "!") == 0 || m_t.compare(i + 2, 2, "M!") == 0);
    }

    void SetPlainStringsEscape(bool on) { m_plainEscapes = on; }

private:
    // After `$` at `i`: the end of a dollar-quote tag ($$, $name$), 0 when
    // none starts there ($1 is a parameter, a$b$ a name).
    std::size_t DollarTagEnd(std::size_t i) const
    {
        if (i > 0 && IsWordByte(m_t[i - 1]))
            return 0;
        std::size_t j = i + 1;
        if (j < m_t.size() && m_t[j] >= '0' && m_t[j] <= '9')
            return 0;
        while (j < m_t.size() && IsWordByte(m_t[j]) && m_t[j] != '$')
            ++j;
        return j < m_t.size() && m_t[j] == '$' ? j + 1 : 0;
    }

    // Whether a backslash escapes the next byte in the literal opened at
    // `i`: always in the MySQL family, in PostgreSQL in E'..' (or in every
    // literal after standard_conforming_strings was set off), never in
    // SQLite.
    bool BackslashEscapes(std::size_t i) const
    {
        if (m_d == Dialect::MySql)
            return true;
        if (m_d != Dialect::PostgreSql || m_t[i] != '\'')
            return false;
        if (m_plainEscapes)
            return true;
        return i > 0 && (m_t[i - 1] == 'E' || m_t[i - 1] == 'e') && (i < 2 || !IsWordByte(m_t[i - 2]));
    }

    std::string_view m_t;
    Dialect m_d;
    bool m_plainEscapes = false;
};

// The words of a statement outside its literals, lower-cased: enough to
// tell a COPY from stdin.
std::vector<std::string> WordsOf(const Lexer& lexer, std::string_view text, std::size_t from, std::size_t to,
                                 std::size_t most)
{
    std::vector<std::string> words;
    for (std::size_t i = from; i < to && words.size() < most;) {
        if (lexer.QuotedAt(i)) {
            const std::size_t end = lexer.QuotedEnd(i);
            // A quoted value (SET x = 'off') reads as its word.
            if (text[i] == '\'' && end - i >= 2)
                words.emplace_back(text.substr(i + 1, end - i - 2));
            i = end;
        } else if (IsWordByte(text[i])) {
            std::size_t j = i;
            std::string word;
            while (j < to && IsWordByte(text[j]))
                word += Lower(text[j++]);
            words.push_back(std::move(word));
            i = j;
        } else {
            ++i;
        }
    }
    for (std::string& w : words)
        for (char& c : w)
            c = Lower(c);
    return words;
}

struct CutPoint {
    std::size_t previousEnd;  // after the ")" of the part's last row
    std::size_t nextStart;    // the "(" of the next part's first row
};

// Reads the statement [start, end) as a multi-row INSERT: its head written
// again for every part after the first, and the points between rows where
// parts end. False where the statement is not cut.
bool PlanCuts(const Lexer& lexer, std::string_view t, Dialect dialect, std::size_t start, std::size_t end,
              std::size_t part, std::string& head, std::vector<CutPoint>& cuts)
{
    head.clear();
    cuts.clear();
    const auto wordAt = [&](std::size_t i) {
        std::size_t j = i;
        while (j < end && IsWordByte(t[j]))
            ++j;
        return t.substr(i, j - i);
    };
    const std::string_view first = wordAt(start);
    if (!SameWord(first, "insert") && !(dialect == Dialect::MySql && SameWord(first, "replace")))
        return false;
    // The head, up to and with VALUES, as tokens with one blank between.
    std::size_t i = start;
    int depth = 0;
    bool found = false;
    while (i < end && !found) {
        if (IsSpace(t[i]) || lexer.CommentAt(i)) {
            for (; i < end && (IsSpace(t[i]) || lexer.CommentAt(i));) {
                if (lexer.ConditionalCommentAt(i))
                    return false;
                i = IsSpace(t[i]) ? i + 1 : lexer.QuotedEnd(i);
            }
            if (!head.empty() && head.back() != ' ')
                head += ' ';
            continue;
        }
        if (lexer.QuotedAt(i)) {
            const std::size_t q = lexer.QuotedEnd(i);
            const std::string_view token = t.substr(i, q - i);
            if (q >= end || token.find_first_of("\r\n") != std::string_view::npos)
                return false;
            head.append(token);
            i = q;
            continue;
        }
        if (IsWordByte(t[i])) {
            const std::string_view word = wordAt(i);
            if (depth == 0 && SameWord(word, "select"))
                return false;
            // VALUE is the MySQL family's other spelling; PostgreSQL's
            // OVERRIDING SYSTEM VALUE comes before VALUES.
            if (depth == 0 && (SameWord(word, "values") || (dialect == Dialect::MySql && SameWord(word, "value"))))
                found = true;
            head.append(word);
            i += word.size();
            continue;
        }
        if (t[i] == '(')
            ++depth;
        else if (t[i] == ')' && --depth < 0)
            return false;
        head += t[i++];
    }
    if (!found || depth != 0)
        return false;
    // The rows: "(" ... ")" separated by commas, up to the statement's end.
    std::size_t partStart = std::string_view::npos;
    std::size_t previousEnd = 0;
    for (i = lexer.SkipBlanks(i);;) {
        if (i >= end || t[i] != '(')
            return false;
        const std::size_t rowStart = i;
        depth = 0;
        for (; i < end; ) {
            if (lexer.QuotedAt(i)) {
                i = lexer.QuotedEnd(i);
                continue;
            }
            if (t[i] == '(')
                ++depth;
            else if (t[i] == ')' && --depth == 0)
                break;
            ++i;
        }
        if (i >= end)
            return false;
        const std::size_t rowEnd = ++i;
        if (partStart == std::string_view::npos)
            partStart = rowStart;
        else if (rowEnd - partStart > part) {
            cuts.push_back({previousEnd, rowStart});
            partStart = rowStart;
        }
        previousEnd = rowEnd;
        i = lexer.SkipBlanks(i);
        if (i >= end)
            break;
        if (t[i] != ',')
            return false;  // a tail after the rows: the statement stays whole
        i = lexer.SkipBlanks(i + 1);
    }
    return !cuts.empty();
}

} // namespace

std::size_t CutLongInserts(std::string_view t, Dialect dialect, std::size_t longer, std::size_t part,
                           std::string& out)
{
    out.clear();
    Lexer lexer(t, dialect);
    pgstrings::Session session;
    const std::size_t n = t.size();
    std::string delimiter = ";";
    std::size_t copied = 0;
    std::size_t added = 0;
    std::string head;
    std::vector<CutPoint> cuts;
    for (std::size_t i = lexer.SkipBlanks(0); i < n; i = lexer.SkipBlanks(i)) {
        const bool lineStart = i == 0 || t[i - 1] == '\n';
        // The MySQL client's DELIMITER, a line of its own.
        if (dialect == Dialect::MySql && lineStart && n - i > 10 && SameWord(t.substr(i, 9), "delimiter") &&
            (t[i + 9] == ' ' || t[i + 9] == '\t')) {
            std::size_t lineEnd = t.find('\n', i);
            if (lineEnd == std::string_view::npos)
                lineEnd = n;
            std::size_t a = i + 9;
            while (a < lineEnd && (t[a] == ' ' || t[a] == '\t'))
                ++a;
            std::size_t b = a;
            while (b < lineEnd && !IsSpace(t[b]))
                ++b;
            if (b > a)
                delimiter.assign(t.substr(a, b - a));
            i = lineEnd;
            continue;
        }
        // psql's meta-commands (\connect, \restrict, ...) take their line.
        if (dialect == Dialect::PostgreSql && t[i] == '\\') {
            const std::size_t lineEnd = t.find('\n', i);
            i = lineEnd == std::string_view::npos ? n : lineEnd;
            continue;
        }
        // The statement: up to its delimiter outside literals and comments.
        const std::size_t start = i;
        std::size_t end = n;
        while (i < n) {
            if (lexer.QuotedAt(i)) {
                i = lexer.QuotedEnd(i);
                continue;
            }
            if (t.compare(i, delimiter.size(), delimiter) == 0) {
                end = i;
                break;
            }
            ++i;
        }
        i = end == n ? n : end + delimiter.size();

        if (dialect == Dialect::PostgreSql) {
            // The setting's session value, as the server keeps it through
            // transactions and savepoints, reads the next statement's
            // strings.
            session.After(pgstrings::ReadStatement(t.substr(start, end - start)));
            lexer.SetPlainStringsEscape(session.Off());
            const std::vector<std::string> words = WordsOf(lexer, t, start, end, 1);
            if (!words.empty() && words[0] == "copy") {
                // Its rows follow as data up to a line "\.", read as its
                // options say.
                std::size_t stdinEnd = std::string_view::npos;
                for (std::size_t k = start; k < end;) {
                    if (lexer.QuotedAt(k)) {
                        k = lexer.QuotedEnd(k);
                    } else if (IsWordByte(t[k])) {
                        std::size_t j = k;
                        while (j < end && IsWordByte(t[j]))
                            ++j;
                        if (SameWord(t.substr(k, j - k), "stdin") && stdinEnd == std::string_view::npos)
                            stdinEnd = j;
                        k = j;
                    } else {
                        ++k;
                    }
                }
                VQDB::CopyRowsForm form = VQDB::CopyRowsForm::Lines;
                if (stdinEnd != std::string_view::npos && VQDB::CopyHeadEnd(t, stdinEnd, form) == end) {
                    const std::size_t line = t.find('\n', end);
                    i = line == std::string_view::npos ? n : VQDB::CopyRowsClose(t, line + 1, form);
                }
            }
        }
        if (end - start <= longer || !PlanCuts(lexer, t, dialect, start, end, part, head, cuts))
            continue;
        if (out.empty())
            out.reserve(n + n / 64);
        for (const CutPoint& cut : cuts) {
            out.append(t, copied, cut.previousEnd - copied);
            out += delimiter;
            // The line breaks between the two rows stay, so that every
            // later line keeps its number.
            bool broke = false;
            for (std::size_t k = cut.previousEnd; k < cut.nextStart; ++k)
                if (t[k] == '\n') {
                    out += '\n';
                    broke = true;
                }
            if (!broke)
                out += ' ';
            out += head;
            out += ' ';
            copied = cut.nextStart;
        }
        added += cuts.size();
    }
    if (added == 0) {
        out.clear();
        return 0;
    }
    out.append(t, copied, n - copied);
    return added;
}

} // namespace longinserts
