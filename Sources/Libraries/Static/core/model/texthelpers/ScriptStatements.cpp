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

std::vector<std::size_t> ScriptPieceStarts(std::string_view t, ScriptDialect dialect, std::size_t pieceBytes)
{
    std::vector<std::size_t> cuts;
    std::size_t pieceStart = 0;
    std::size_t statements = 0;
    ForEachStatement(t, dialect, [&](const ScriptStatement& s, const ScriptLexer&) {
        const bool lineStart = s.start > 0 && t[s.start - 1] == '\n';
        if (statements >= 2 && s.start - pieceStart >= pieceBytes && lineStart && s.delimiter == ";" &&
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

namespace VQDB {

namespace {

// The commands of the mysql and mariadb clients: each name, its letter,
// and whether it takes an argument.
struct MySqlCommand {
    const char* name;
    char letter;
    bool takesArgument;
};
constexpr MySqlCommand kMySqlCommands[] = {
    {"?", '?', true},          {"charset", 'C', true},  {"clear", 'c', false},   {"connect", 'r', true},
    {"delimiter", 'd', true},  {"edit", 'e', false},    {"ego", 'G', false},     {"exit", 'q', false},
    {"go", 'g', false},        {"help", 'h', true},     {"nopager", 'n', false}, {"notee", 't', false},
    {"nowarning", 'w', false}, {"pager", 'P', true},    {"print", 'p', false},   {"prompt", 'R', true},
    {"quit", 'q', false},      {"rehash", '#', false},  {"sandbox", '-', false}, {"source", '.', true},
    {"status", 's', false},    {"system", '!', true},   {"tee", 'T', true},      {"use", 'u', true},
    {"warnings", 'W', false},
};

const MySqlCommand* MySqlCommandOfLetter(char letter)
{
    for (const MySqlCommand& command : kMySqlCommands)
        if (command.letter == letter)
            return &command;
    return nullptr;
}

const MySqlCommand* MySqlCommandNamed(std::string_view word)
{
    for (const MySqlCommand& command : kMySqlCommands)
        if (AsciiSameNoCase(word, command.name))
            return &command;
    return nullptr;
}

bool LineBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::size_t MySqlClientReader::LineEnd(std::size_t i) const
{
    const std::size_t end = m_t.find('\n', i);
    return end == std::string_view::npos ? m_t.size() : end;
}

// A line the client runs as a command by its name, where no statement has
// begun: its first word names one, it holds no \g, and no delimiter unless
// it is a DELIMITER line; a command that takes no argument stands alone.
bool MySqlClientReader::LineCommand(std::size_t lineAt, MySqlClientUnit& unit)
{
    std::size_t j = lineAt;
    while (j < m_t.size() && IsScriptBlank(m_t[j]) && m_t[j] != '\n')
        ++j;
    const std::size_t lineEnd = LineEnd(j);
    std::size_t last = lineEnd;
    while (last > j && IsScriptBlank(m_t[last - 1]))
        --last;
    const std::string_view line = m_t.substr(j, last - j);
    std::size_t word = 0;
    while (word < line.size() && !LineBlank(line[word]))
        ++word;
    const MySqlCommand* command = word == 0 ? nullptr : MySqlCommandNamed(line.substr(0, word));
    if (command == nullptr || line.find("\\g") != std::string_view::npos)
        return false;
    if (command->letter != 'd' && line.find(m_delimiter) != std::string_view::npos)
        return false;
    std::size_t argument = word;
    while (argument < line.size() && LineBlank(line[argument]))
        ++argument;
    if (argument < line.size() && !command->takesArgument)
        return false;
    unit = MySqlClientUnit{};
    unit.start = j;
    unit.end = last;
    unit.next = lineEnd;
    unit.command = command->letter;
    unit.named = true;
    unit.argumentStart = j + argument;
    unit.argumentEnd = last;
    unit.delimiter = m_delimiter;
    if (command->letter == 'q') {
        unit.kind = MySqlUnitKind::Quit;
        m_quit = !m_readsPastQuit;
    } else if (command->letter == 'd') {
        unit.kind = MySqlUnitKind::Delimiter;
        std::size_t e = argument;
        while (e < line.size() && !LineBlank(line[e]))
            ++e;
        if (e > argument)
            m_delimiter.assign(line.substr(argument, e - argument));
        unit.delimiter = m_delimiter;
    } else {
        unit.kind = MySqlUnitKind::Command;
    }
    m_at = lineEnd;
    return true;
}

bool MySqlClientReader::Next(MySqlClientUnit& unit)
{
    const std::size_t n = m_t.size();
    if (m_quitAfter) {
        // The quit or exit the client sent, after which it stops.
        m_quitAfter = false;
        m_quit = !m_readsPastQuit;
        unit = MySqlClientUnit{};
        unit.kind = MySqlUnitKind::Quit;
        unit.start = unit.end = unit.next = m_at;
        unit.command = 'q';
        unit.named = true;
        unit.delimiter = m_delimiter;
        return true;
    }
    while (!m_quit) {
        const std::size_t i = m_at;
        if (i >= n) {
            if (m_statement == std::string_view::npos)
                return false;
            // What the text's end leaves the client sends.
            unit = MySqlClientUnit{};
            unit.start = m_statement;
            unit.end = unit.next = n;
            unit.delimiter = m_delimiter;
            m_statement = std::string_view::npos;
            return true;
        }
        if ((i == 0 || m_t[i - 1] == '\n') && m_statement == std::string_view::npos && !m_inComment &&
            LineCommand(i, unit))
            return true;
        const char c = m_t[i];
        if (m_inComment) {
            // A versioned comment's close ends it even inside a plain
            // comment; the plain comment's own close then ends that.
            if (m_t.compare(i, 2, "*/") == 0) {
                if (m_inVersioned)
                    m_inVersioned = false;
                else
                    m_inComment = false;
                m_at = i + 2;
            } else {
                m_at = i + 1;
            }
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= n) {
                m_at = n;
                continue;
            }
            const char letter = m_t[i + 1];
            const MySqlCommand* command = letter == 'N' ? nullptr : MySqlCommandOfLetter(letter);
            if (command == nullptr) {
                // \N, or a letter the client knows no command by: it
                // reports the latter and keeps both in the statement.
                if (m_statement == std::string_view::npos)
                    m_statement = i;
                m_at = i + 2;
                continue;
            }
            unit = MySqlClientUnit{};
            unit.delimiter = m_delimiter;
            unit.command = letter;
            unit.start = i;
            if (letter == 'q' && m_statement != std::string_view::npos) {
                // The statement read so far is sent before the client stops.
                unit.start = m_statement;
                unit.end = unit.next = i;
                m_statement = std::string_view::npos;
                return true;
            }
            if (letter == 'g' || letter == 'G') {
                m_at = i + 2;
                if (m_statement == std::string_view::npos)
                    continue;
                unit.start = m_statement;
                unit.end = i;
                unit.next = i + 2;
                unit.sentBy = letter;
                m_statement = std::string_view::npos;
                return true;
            }
            if (letter == 'c') {
                unit.kind = MySqlUnitKind::Cleared;
                if (m_statement != std::string_view::npos)
                    unit.start = m_statement;
                unit.end = unit.next = i + 2;
                m_statement = std::string_view::npos;
                m_at = i + 2;
                return true;
            }
            std::size_t argumentEnd = i + 2;
            std::size_t next = i + 2;
            if (letter == 'd') {
                // The client sets the delimiter the first word of the rest of
                // the line names, then skips up to that new delimiter.
                const std::size_t lineEnd = LineEnd(i);
                std::size_t a = i + 2;
                while (a < lineEnd && IsScriptBlank(m_t[a]))
                    ++a;
                std::size_t b = a;
                while (b < lineEnd && !IsScriptBlank(m_t[b]))
                    ++b;
                if (b > a)
                    m_delimiter.assign(m_t.substr(a, b - a));
            }
            if (command->takesArgument) {
                if (m_inVersioned) {
                    const std::size_t close = m_t.find("*/", i + 2);
                    argumentEnd = next = close == std::string_view::npos ? n : close;
                } else {
                    const std::size_t lineEnd = LineEnd(i);
                    const std::size_t delimiter = m_t.substr(0, lineEnd).find(m_delimiter, i + 2);
                    argumentEnd = delimiter == std::string_view::npos ? lineEnd : delimiter;
                    next = delimiter == std::string_view::npos ? lineEnd : delimiter + m_delimiter.size();
                }
            }
            unit.end = argumentEnd;
            unit.next = next;
            unit.argumentStart = std::min(i + 2, argumentEnd);
            unit.argumentEnd = argumentEnd;
            m_at = next;
            if (letter == 'q') {
                unit.kind = MySqlUnitKind::Quit;
                m_quit = !m_readsPastQuit;
            } else if (letter == 'd') {
                unit.kind = MySqlUnitKind::Delimiter;
                unit.delimiter = m_delimiter;
            } else {
                unit.kind = MySqlUnitKind::Command;
            }
            return true;
        }
        if (m_t.compare(i, m_delimiter.size(), m_delimiter) == 0) {
            m_at = i + m_delimiter.size();
            if (m_statement == std::string_view::npos)
                continue;
            unit = MySqlClientUnit{};
            unit.start = m_statement;
            unit.end = i;
            unit.next = m_at;
            unit.delimiter = m_delimiter;
            unit.sentBy = ';';
            m_statement = std::string_view::npos;
            // A statement that begins with a command's name the client
            // runs itself; quit and exit it sends, then stops; go and ego
            // it sends.
            std::size_t word = unit.start;
            while (word < i && IsScriptWordByte(m_t[word]) && m_t[word] != '$')
                ++word;
            std::size_t argument = word;
            while (argument < i && IsScriptBlank(m_t[argument]))
                ++argument;
            const MySqlCommand* command =
                word == unit.start ? nullptr : MySqlCommandNamed(m_t.substr(unit.start, word - unit.start));
            if (command != nullptr && (argument == i || (word < i && IsScriptBlank(m_t[word]))) &&
                (argument == i || command->takesArgument)) {
                if (command->letter == 'q') {
                    m_quitAfter = argument == i;
                } else if (command->letter != 'g' && command->letter != 'G' && command->letter != 'd') {
                    unit.kind = MySqlUnitKind::Command;
                    unit.command = command->letter;
                    unit.named = true;
                    unit.argumentStart = argument;
                    unit.argumentEnd = i;
                }
            }
            return true;
        }
        if (c == '#' || (c == '-' && i + 1 < n && m_t[i + 1] == '-' && (i + 2 >= n || IsScriptBlank(m_t[i + 2])))) {
            m_at = LineEnd(i);
            continue;
        }
        if (c == '/' && i + 1 < n && m_t[i + 1] == '*') {
            const bool versioned = m_t.compare(i + 2, 1, "!") == 0 || m_t.compare(i + 2, 2, "M!") == 0;
            if (versioned) {
                // Its text the client sends and reads as the script's own.
                m_inVersioned = true;
                if (m_statement == std::string_view::npos)
                    m_statement = i;
                m_at = i + (m_t[i + 2] == '!' ? 3 : 4);
            } else {
                m_inComment = true;
                m_at = i + 2;
            }
            continue;
        }
        if (IsScriptBlank(c)) {
            m_at = i + 1;
            continue;
        }
        if (m_statement == std::string_view::npos)
            m_statement = i;
        if (m_inVersioned && m_t.compare(i, 2, "*/") == 0) {
            m_inVersioned = false;
            m_at = i + 2;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            const bool escapes =
                !m_noBackslashEscapes && (m_escapesInNames || (c != '`' && !(c == '"' && m_ansiQuotes)));
            std::size_t j = i + 1;
            while (j < n && m_t[j] != c) {
                if (escapes && m_t[j] == '\\' && j + 1 < n)
                    ++j;
                ++j;
            }
            m_at = j < n ? j + 1 : n;
            continue;
        }
        m_at = i + 1;
    }
    return false;
}

void ForEachMySqlClientUnit(std::string_view script, const std::function<bool(const MySqlClientUnit&)>& each)
{
    MySqlClientReader reader(script);
    MySqlClientUnit unit;
    while (reader.Next(unit))
        if (!each(unit))
            return;
}

} // namespace VQDB
