// The one reader of a script's statements (see the header): a pass over the
// text that steps over literals, quoted names, comments, client lines and
// COPY rows, and gives each statement's extent.
#include "texthelpers/ScriptStatements.h"

#include "strings/AsciiCase.h"
#include "texthelpers/CopyFromStdin.h"
#include "texthelpers/StringsSetting.h"

#include <algorithm>
#include <string>

namespace VQDB {

using Vqe::AsciiSameNoCase;

bool IsScriptBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool IsScriptWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' ||
           u >= 0x80;
}

bool ScriptLexer::CommentAt(std::size_t i) const
{
    const std::size_t n = m_t.size();
    const char c = m_t[i];
    if (c == '#' && m_d == ScriptDialect::MySql)
        return true;
    if (c == '/' && i + 1 < n && m_t[i + 1] == '*')
        return true;
    if (c == '-' && i + 1 < n && m_t[i + 1] == '-') {
        // The MySQL family reads "--" as a comment only before a blank or a
        // control character ("1--1" is arithmetic).
        if (m_d != ScriptDialect::MySql)
            return true;
        return i + 2 >= n || static_cast<unsigned char>(m_t[i + 2]) <= ' ';
    }
    return false;
}

bool ScriptLexer::QuotedAt(std::size_t i) const
{
    const char c = m_t[i];
    if (c == '\'' || c == '"' || c == '`')
        return true;
    if (c == '[' && m_d == ScriptDialect::Sqlite)
        return true;
    if (c == '$' && m_d == ScriptDialect::PostgreSql)
        return DollarTagEnd(i) != 0;
    return CommentAt(i);
}

std::size_t ScriptLexer::QuotedEnd(std::size_t i) const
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
            } else if (m_d == ScriptDialect::PostgreSql && m_t[j] == '/' && m_t[j + 1] == '*') {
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

std::size_t ScriptLexer::SkipBlanks(std::size_t i) const
{
    while (i < m_t.size()) {
        if (IsScriptBlank(m_t[i]))
            ++i;
        else if (CommentAt(i))
            i = QuotedEnd(i);
        else
            break;
    }
    return i;
}

bool ScriptLexer::ConditionalCommentAt(std::size_t i) const
{
    return m_d == ScriptDialect::MySql && m_t.compare(i, 2, "/*") == 0 &&
           (m_t.compare(i + 2, 1, "!") == 0 || m_t.compare(i + 2, 2, "M!") == 0);
}

// After `$` at `i`: the end of a dollar-quote tag ($$, $name$), 0 when none
// starts there ($1 is a parameter, a$b$ a name).
std::size_t ScriptLexer::DollarTagEnd(std::size_t i) const
{
    if (i > 0 && IsScriptWordByte(m_t[i - 1]))
        return 0;
    std::size_t j = i + 1;
    if (j < m_t.size() && m_t[j] >= '0' && m_t[j] <= '9')
        return 0;
    while (j < m_t.size() && IsScriptWordByte(m_t[j]) && m_t[j] != '$')
        ++j;
    return j < m_t.size() && m_t[j] == '$' ? j + 1 : 0;
}

// Whether a backslash escapes the next byte in the literal opened at `i`:
// always in the MySQL family, in PostgreSQL in E'..' (or in every literal
// after standard_conforming_strings was set off), never in SQLite.
bool ScriptLexer::BackslashEscapes(std::size_t i) const
{
    if (m_d == ScriptDialect::MySql)
        return true;
    if (m_d != ScriptDialect::PostgreSql || m_t[i] != '\'')
        return false;
    if (m_plainEscapes)
        return true;
    return i > 0 && (m_t[i - 1] == 'E' || m_t[i - 1] == 'e') && (i < 2 || !IsScriptWordByte(m_t[i - 2]));
}

namespace {

// Calls `each` with every word of [start, end) outside literals, quoted
// names and comments, and the position after it, until it answers false.
template <class Each>
void ForEachWord(const ScriptLexer& lexer, std::string_view t, std::size_t start, std::size_t end, Each each)
{
    for (std::size_t i = start; i < end;) {
        if (lexer.QuotedAt(i)) {
            i = lexer.QuotedEnd(i);
        } else if (IsScriptWordByte(t[i])) {
            std::size_t j = i;
            while (j < end && IsScriptWordByte(t[j]))
                ++j;
            if (!each(t.substr(i, j - i), j))
                return;
            i = j;
        } else {
            ++i;
        }
    }
}

// Whether the statement [start, end) is a COPY: its first word.
bool IsCopy(const ScriptLexer& lexer, std::string_view t, std::size_t start, std::size_t end)
{
    bool copy = false;
    ForEachWord(lexer, t, start, end, [&](std::string_view word, std::size_t) {
        copy = AsciiSameNoCase(word, "copy");
        return false;
    });
    return copy;
}

// Where the inline rows of the COPY [start, end) end, or `end` when it
// reads no rows from stdin.
std::size_t AfterCopyRows(const ScriptLexer& lexer, std::string_view t, std::size_t start, std::size_t end)
{
    std::size_t stdinEnd = std::string_view::npos;
    ForEachWord(lexer, t, start, end, [&](std::string_view word, std::size_t after) {
        if (!AsciiSameNoCase(word, "stdin"))
            return true;
        stdinEnd = after;
        return false;
    });
    CopyRowsForm form = CopyRowsForm::Lines;
    if (stdinEnd == std::string_view::npos || CopyHeadEnd(t, stdinEnd, form) != end)
        return end;
    const std::size_t line = t.find('\n', end);
    return line == std::string_view::npos ? t.size() : CopyRowsClose(t, line + 1);
}

} // namespace

void ForEachStatement(std::string_view t, ScriptDialect dialect,
                      const std::function<bool(const ScriptStatement&, const ScriptLexer&)>& each)
{
    ScriptLexer lexer(t, dialect);
    pgstrings::Session session;
    const std::size_t n = t.size();
    std::string delimiter = ";";
    for (std::size_t i = lexer.SkipBlanks(0); i < n; i = lexer.SkipBlanks(i)) {
        const bool lineStart = i == 0 || t[i - 1] == '\n';
        // The MySQL client's DELIMITER, a line of its own.
        if (dialect == ScriptDialect::MySql && lineStart && n - i > 10 && AsciiSameNoCase(t.substr(i, 9), "delimiter") &&
            (t[i + 9] == ' ' || t[i + 9] == '\t')) {
            std::size_t lineEnd = t.find('\n', i);
            if (lineEnd == std::string_view::npos)
                lineEnd = n;
            std::size_t a = i + 9;
            while (a < lineEnd && (t[a] == ' ' || t[a] == '\t'))
                ++a;
            std::size_t b = a;
            while (b < lineEnd && !IsScriptBlank(t[b]))
                ++b;
            if (b > a)
                delimiter.assign(t.substr(a, b - a));
            i = lineEnd;
            continue;
        }
        // psql's meta-commands (\connect, \restrict, ...) take their line.
        if (dialect == ScriptDialect::PostgreSql && t[i] == '\\') {
            const std::size_t lineEnd = t.find('\n', i);
            i = lineEnd == std::string_view::npos ? n : lineEnd;
            continue;
        }
        // The statement: up to its delimiter outside literals and comments.
        ScriptStatement statement;
        statement.start = i;
        statement.end = n;
        statement.delimiter = delimiter;
        while (i < n) {
            if (lexer.QuotedAt(i)) {
                i = lexer.QuotedEnd(i);
                continue;
            }
            if (t.compare(i, delimiter.size(), delimiter) == 0) {
                statement.end = i;
                break;
            }
            ++i;
        }
        statement.next = statement.end == n ? n : statement.end + delimiter.size();
        if (dialect == ScriptDialect::PostgreSql) {
            // The setting's session value, as the server keeps it through
            // transactions and savepoints, reads the next statement's
            // strings; a COPY's rows follow as data up to a line "\.".
            session.After(pgstrings::ReadStatement(t.substr(statement.start, statement.end - statement.start)));
            lexer.SetPlainStringsEscape(session.Off());
            if (IsCopy(lexer, t, statement.start, statement.end)) {
                const std::size_t rowsEnd = AfterCopyRows(lexer, t, statement.start, statement.end);
                if (rowsEnd != statement.end)
                    statement.next = rowsEnd;
            }
        }
        if (!each(statement, lexer))
            return;
        i = statement.next;
    }
}

std::vector<std::size_t> ScriptPieceStarts(std::string_view t, ScriptDialect dialect, std::size_t pieceBytes,
                                           const std::vector<std::string_view>& delimiters)
{
    std::vector<std::size_t> cuts;
    std::size_t pieceStart = 0;
    std::size_t statements = 0;
    ForEachStatement(t, dialect, [&](const ScriptStatement& s, const ScriptLexer&) {
        const bool lineStart = s.start > 0 && t[s.start - 1] == '\n';
        if (statements >= 2 && s.start - pieceStart >= pieceBytes && lineStart &&
            std::find(delimiters.begin(), delimiters.end(), s.delimiter) != delimiters.end() &&
            IsScriptWordByte(t[s.start])) {
            cuts.push_back(s.start);
            pieceStart = s.start;
            statements = 0;
        }
        ++statements;
        return true;
    });
    // A short tail, or one of a single statement, stays with the piece
    // before it.
    if (!cuts.empty() && (statements < 2 || t.size() - cuts.back() < pieceBytes))
        cuts.pop_back();
    return cuts;
}

} // namespace VQDB
