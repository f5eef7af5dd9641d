#include "reading/scripts/WrittenScriptCheck.h"

#include "names/converter/FitName.h"
#include "reading/scripts/MySqlText.h"
#include "strings/AsciiCase.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace DDL {

namespace {

enum class Kind { Own, Foreign, Word, Punct };

struct Token {
    Token(Kind k, std::string t) : kind(k), text(std::move(t)) {}
    Kind kind;
    bool lineStart = false;  // the first text of its line outside comments
    std::string text;        // a quoted token's text without its quotes
    std::size_t from = 0, to = 0;  // where it stands in the text read, quotes included
};
// Held in blocks: a walk over a converted file of SQL gives up the tokens
// behind it from the front (ScriptTokens), and a list grows without a copy
// beside it; the flag beside the kind takes no room of its own.
using Tokens = std::deque<Token>;

// Marks the first token a tokenizer's step added, if it added any, as the
// first of its line where nothing but blanks stood before it there, and
// every token it added with the text the step read (`from` to `to`).
void MarkLineStart(Tokens& tokens, std::size_t before, bool& lineStart, std::size_t from, std::size_t to)
{
    for (std::size_t i = before; i < tokens.size(); ++i) {
        tokens[i].from = from;
        tokens[i].to = to;
    }
    if (tokens.size() > before) {
        tokens[before].lineStart = lineStart;
        lineStart = false;
    }
}

bool WordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The text of a quoted token from `at` (its opening quote) on, the closing
// quote doubled inside it, and a backslash an escape where `escapes`; `at`
// is left after the closing quote (or at the end of a token left open).
std::string Quoted(const std::string& s, std::size_t& at, char quote, bool escapes)
{
    std::string text;
    for (++at; at < s.size(); ++at) {
        if (escapes && s[at] == '\\' && at + 1 < s.size()) {
            text += s[++at];
            continue;
        }
        if (s[at] == quote) {
            if (at + 1 < s.size() && s[at + 1] == quote) {
                text += quote;
                ++at;
                continue;
            }
            ++at;
            return text;
        }
        text += s[at];
    }
    return text;
}

std::size_t SkipQuoted(const std::string& s, std::size_t at, char quote, bool escapes)
{
    Quoted(s, at, quote, escapes);
    return at;
}

// The word or the single punctuation character at `at`, which both
// families read alike, as the next token; where it ends.
std::size_t WordOrPunct(const std::string& s, std::size_t at, Tokens& tokens)
{
    if (!WordChar(s[at])) {
        tokens.push_back({Kind::Punct, std::string(1, s[at])});
        return at + 1;
    }
    const std::size_t start = at;
    while (at < s.size() && WordChar(s[at]))
        ++at;
    tokens.push_back({Kind::Word, s.substr(start, at - start)});
    return at;
}

bool IsWord(const Token& token, const char* word)
{
    if (token.kind != Kind::Word || token.text.size() != std::strlen(word))
        return false;
    for (std::size_t i = 0; i < token.text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(token.text[i])) != word[i])
            return false;
    return true;
}

bool IsPunct(const Token& token, char c) { return token.kind == Kind::Punct && token.text.size() == 1 && token.text[0] == c; }

// Whether a psql meta-command's words end before the token: at the next
// command's backslash, or at the "\\" after which its line is SQL again.
bool EndsCommandWords(const Token& token)
{
    return IsPunct(token, '\\') || (token.kind == Kind::Punct && token.text == "\\\\");
}

// A meta-command of a PostgreSQL script: from its backslash to where psql
// ends its words (`end`), and where psql reads on (`next`, after a "\\").
struct PsqlCommand {
    std::size_t start = 0, end = 0, next = 0;
};

// How psql reads a PostgreSQL script, as the one reader of psql's units
// finds it: where its meta-commands stand; its rows that psql reads as
// data (the rows of a COPY or a \copy from stdin), each from the line after
// its command's own to the line break of the line "\." that ends it (the
// rest of a command's line is script, which psql reads once the rows are
// in); and its literals (E'..' and every string after
// standard_conforming_strings was set off, dollar quotes), quoted names and
// comments (nested), in the order of the text. One that nothing closes
// runs to the end of the text psql reads it in: `unclosed` is where it
// opens.
//
// The rows of a COPY in a branch of \if whose condition the script alone
// does not decide are rows where psql takes the branch and script where it
// does not: `undecidedAsScript` reads them as script, as psql would read
// them from there (and `undecided` tells whether there are any).
//
// The lists are deques: a converted file of SQL of tens of thousands of
// statements has some fifteen quoted names a statement, and a vector of
// them would stand twice over (its old room and its new) each time it grew,
// beside the text, at the largest peak of the run's end.
struct PsqlReading {
    std::deque<PsqlCommand> commands;
    std::deque<std::pair<std::size_t, std::size_t>> rows;
    std::deque<std::pair<std::size_t, std::size_t>> quoted;
    std::size_t unclosed = std::string::npos;
    bool undecided = false;
};

// Adds what psql reads in `text` (from `offset` on in the script) to
// `reading`.
void ReadPsqlInto(std::string_view text, std::size_t offset, bool undecidedAsScript, PsqlReading& reading)
{
    VQDB::ForEachPsqlUnit(
        text,
        [&](const VQDB::PsqlUnit& unit) {
            const std::size_t start = offset + unit.start, end = offset + unit.end;
            if (unit.kind == VQDB::PsqlUnitKind::CopyRows && !unit.decided)
                reading.undecided = true;
            if (unit.kind == VQDB::PsqlUnitKind::CopyRows && (unit.decided || !undecidedAsScript)) {
                reading.rows.emplace_back(start, end);
            } else if (unit.kind == VQDB::PsqlUnitKind::CopyRows) {
                ReadPsqlInto(text.substr(unit.start, unit.end - unit.start), start, undecidedAsScript, reading);
            } else if (unit.kind == VQDB::PsqlUnitKind::MetaCommand) {
                reading.commands.push_back({start, end, offset + unit.next});
            } else if (unit.kind == VQDB::PsqlUnitKind::Quoted) {
                reading.quoted.emplace_back(start, end);
                if (!unit.closed)
                    reading.unclosed = start;
            }
            return true;
        },
        true);
}

std::shared_ptr<const PsqlReading> ReadPsql(const std::string& s, bool undecidedAsScript = false)
{
    auto reading = std::make_shared<PsqlReading>();
    ReadPsqlInto(s, 0, undecidedAsScript, *reading);
    // psql reads the rest of a COPY's line after its rows, and an
    // undecided branch's rows are read apart: each list in the order of
    // the text.
    std::sort(reading->quoted.begin(), reading->quoted.end());
    std::sort(reading->commands.begin(), reading->commands.end(),
              [](const PsqlCommand& a, const PsqlCommand& b) { return a.start < b.start; });
    std::sort(reading->rows.begin(), reading->rows.end());
    return reading;
}

// The meta-command psql reads at `at`, if any, the first of `commands`
// from `*first` on that does not stand before `at`.
const PsqlCommand* PsqlCommandAt(const std::deque<PsqlCommand>& commands, std::size_t& first, std::size_t at)
{
    while (first < commands.size() && commands[first].start < at)
        ++first;
    return first < commands.size() && commands[first].start == at ? &commands[first] : nullptr;
}

// How the mysql client reads a MySQL-family script, as its reader finds it
// (MySqlClientReader): the literals, quoted names and comments it steps
// over, each with the quoting the server had reported when the client read
// it (a statement's sql_mode takes effect from the next statement: the
// server reads a statement whole), and the extents of its one-letter
// commands, whose arguments the client reads itself, up to the delimiter or
// the line's end, where a quote opens no string beyond them. Read as far as
// a walk over the tokens has come, and given up behind it, so that a long
// script's literals are never held all at once.
struct MySqlQuotedText {
    std::size_t start = 0, end = 0;
    char open = 0;  // as VQDB::MySqlQuoted gives it
    reading::SqlModeQuoting mode;
};

class MySqlReading {
public:
    explicit MySqlReading(const std::string& s) : m_s(s), m_reader(s)
    {
        m_reader.KeepQuoted(&m_kept);
        // The look reads what follows a quit too (a source of the script
        // may read it on).
        m_reader.SetReadsPastQuit(true);
    }
    // A reading given whole: a statement's share of its script's reading
    // (MySqlStatements), which the client made in the delimiter and the
    // sql_mode in force where the statement stands.
    MySqlReading(const std::string& s, std::deque<MySqlQuotedText> quoted,
                 std::deque<std::pair<std::size_t, std::size_t>> commands)
        : m_s(s), m_reader(s), m_quoted(std::move(quoted)), m_commands(std::move(commands)), m_done(true)
    {
    }
    MySqlReading(const MySqlReading&) = delete;
    MySqlReading& operator=(const MySqlReading&) = delete;

    // The quoted text that opens at `at`, if one does; asked in the order
    // of the text.
    const MySqlQuotedText* QuotedAt(std::size_t at)
    {
        ReadPast(at);
        while (!m_quoted.empty() && m_quoted.front().start < at)
            m_quoted.pop_front();
        return !m_quoted.empty() && m_quoted.front().start == at ? &m_quoted.front() : nullptr;
    }

    // The end of the one-letter command whose backslash stands at `at`
    // (its argument's end), or npos; asked in the order of the text.
    std::size_t CommandAt(std::size_t at)
    {
        ReadPast(at);
        while (!m_commands.empty() && m_commands.front().first < at)
            m_commands.pop_front();
        return !m_commands.empty() && m_commands.front().first == at ? m_commands.front().second : std::string::npos;
    }

private:
    // Reads units until the reader has passed `at`: every extent that
    // opens at or before it is known then.
    void ReadPast(std::size_t at)
    {
        while (!m_done && m_readTo <= at) {
            VQDB::MySqlClientUnit unit;
            m_done = !m_reader.Next(unit);
            for (const VQDB::MySqlQuoted& q : m_kept)
                m_quoted.push_back({q.start, q.end, q.open, m_mode});
            m_kept.clear();
            if (m_done)
                break;
            m_readTo = std::max(m_readTo, unit.next);
            if (unit.kind == VQDB::MySqlUnitKind::Statement) {
                m_mode = reading::QuotingAfterStatement(m_s, unit.start, unit.end, m_mode);
                m_reader.SetQuoting(m_mode.noBackslashEscapes, m_mode.ansiQuotes);
            } else if ((unit.kind == VQDB::MySqlUnitKind::Command || unit.kind == VQDB::MySqlUnitKind::Delimiter) &&
                       !unit.named && unit.end > unit.start + 2) {
                m_commands.emplace_back(unit.start, unit.end);
            }
        }
    }

    const std::string& m_s;
    VQDB::MySqlClientReader m_reader;
    std::vector<VQDB::MySqlQuoted> m_kept;
    std::deque<MySqlQuotedText> m_quoted;
    std::deque<std::pair<std::size_t, std::size_t>> m_commands;
    reading::SqlModeQuoting m_mode;
    std::size_t m_readTo = 0;
    bool m_done = false;
};

// A statement of a script as its client sends it, or a line the client
// runs itself (a DELIMITER line, a backslash command, psql's meta-command),
// with its share of the client's reading of the whole script: where the
// literals, names, comments and one-letter commands of a MySQL-family
// statement stand (offsets into `text`) and the quoting they were read in;
// where those of a PostgreSQL one stand, read with the string setting in
// force. Its tokens are read from that share (StatementTokens), never from
// its text read again alone, which would lose what the statements before
// it set: the sql_mode, the delimiter, standard_conforming_strings.
struct Statement {
    std::string text;
    bool clientLine = false;
    std::deque<MySqlQuotedText> quoted;
    std::deque<std::pair<std::size_t, std::size_t>> commands;
    // A PostgreSQL statement's share of psql's reading.
    std::shared_ptr<const PsqlReading> psql;
};

// Reads a script's tokens as the family's client and server read it, one
// step at a time. A look at a whole converted file of SQL reads it as
// it walks (ScriptTokens), holding the tokens of the statement at hand and
// no more; a statement of a writer's script is read from its share of the
// script's reading (StatementTokens), a text read alone (a name, a block's
// body) to its end at once (MySqlTokens, PgTokens). What one statement's reading leaves for the next
// is the reader's own state: for a MySQL-family script the sql_mode its
// statements set and an open /*! */ text, for a PostgreSQL one where the
// rows psql reads as data stand; for both, whether a line has begun.
class TokenReader {
public:
    TokenReader(const std::string& text, bool mySql, bool undecidedRowsAsScript = false)
        : m_s(&text), m_mySql(mySql), m_psql(mySql ? nullptr : ReadPsql(text, undecidedRowsAsScript)),
          m_mySqlReading(mySql ? std::make_shared<MySqlReading>(text) : nullptr)
    {
    }
    // The tokens of one statement, from its share of its script's reading.
    TokenReader(const Statement& statement, bool mySql)
        : m_s(&statement.text), m_mySql(mySql), m_psql(mySql ? nullptr : statement.psql),
          m_mySqlReading(mySql ? std::make_shared<MySqlReading>(statement.text, statement.quoted, statement.commands)
                               : nullptr)
    {
    }
    // A copy would share the mysql client's reading, which reads on as
    // either walks: a reader is moved, never copied.
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;
    TokenReader(TokenReader&&) = default;
    TokenReader& operator=(TokenReader&&) = default;

    // Reads on from where the last step stopped: a blank, a comment, a
    // string (or COPY rows) adds nothing to `tokens`, a name, a word or a
    // punctuation character adds its token. False once the text is read.
    bool Step(Tokens& tokens) { return m_at < m_s->size() && (m_mySql ? MySqlStep(tokens) : PgStep(tokens)); }

    // The first of `tokens` that the reader may read again: none.
    std::size_t Reread(const Tokens& tokens) const { return tokens.size(); }

    // The first `count` of the tokens it read were given up.
    void Dropped(std::size_t) {}

private:
    bool MySqlStep(Tokens& tokens);
    bool PgStep(Tokens& tokens);

    const std::string* m_s;
    bool m_mySql;
    std::size_t m_at = 0;
    bool m_lineStart = true;
    // psql's reading of a PostgreSQL script, the first of its rows that the
    // reading has not stepped over yet and the first of its meta-commands
    // not read yet.
    std::shared_ptr<const PsqlReading> m_psql;
    std::size_t m_nextRows = 0;
    std::size_t m_nextCommand = 0;
    std::size_t m_nextQuoted = 0;
    // The mysql client's reading of a MySQL-family script, and the end of
    // the command whose argument is being read.
    std::shared_ptr<MySqlReading> m_mySqlReading;
    std::size_t m_commandEnd = 0;

    // The tokens of the meta-command `command`: its name, and its words as
    // psql reads them, whose quotes end at its end.
    void PgCommand(const PsqlCommand& command, Tokens& tokens);

    // Steps over the rows that the reading reached or ran into: a string
    // or a comment that runs from a command's line into them leaves them
    // rows all the same.
    void PastRows();
};

// The tokens of a MySQL-family script as the client and the server read
// it, the client's reader telling where its literals, names and comments
// stand and the quoting they were read in: '...' is a string, "..." one too
// in the default mode and a name under ANSI_QUOTES (a backslash escapes in a
// string unless NO_BACKSLASH_ESCAPES is set), `...` a name; "-- " (a blank
// after), # and /* */ comments, /*! ... */ a text the server runs. Outside
// them a backslash and the character after it are one of the client's
// commands (\u, \g, \!, ...) or an unknown one that it reports: \' opens
// no string. A script the converter writes for a table never sets the
// mode; a file of SQL carried within the family may, and its double-quoted
// names are then the target's own.
bool TokenReader::MySqlStep(Tokens& tokens)
{
    const std::string& s = *m_s;
    std::size_t& at = m_at;
    const char c = s[at];
    const std::size_t before = tokens.size();
    const std::size_t from = at;
    const MySqlQuotedText* text = at >= m_commandEnd ? m_mySqlReading->QuotedAt(at) : nullptr;
    if (std::isspace(static_cast<unsigned char>(c))) {
        m_lineStart = m_lineStart || c == '\n';
        ++at;
        return true;
    } else if (text != nullptr && (text->open == '#' || text->open == '-')) {
        at = text->end;
        m_lineStart = true;
        return true;
    } else if (text != nullptr && text->open == '!') {
        // A versioned comment's mark: its text is the script's own.
        at = text->end;
        return true;
    } else if (text != nullptr && (text->open == '/' || text->open == '*' || text->open == '\'')) {
        at = text->end;
    } else if (text != nullptr && text->open == '"') {
        const Kind kind = text->mode.ansiQuotes ? Kind::Own : Kind::Foreign;
        tokens.push_back({kind, Quoted(s, at, '"', reading::BackslashEscapes('"', text->mode))});
        at = text->end;
    } else if (text != nullptr && text->open == '`') {
        // A back-quoted name ends at its next back quote (where older
        // clients read it apart, MySqlClientCommand tells).
        tokens.push_back({Kind::Own, Quoted(s, at, '`', false)});
        at = text->end;
    } else if (at < m_commandEnd && (c == '\'' || c == '"' || c == '`')) {
        // A quote in a command's argument, which the client reads itself:
        // it ends at the argument's end.
        const std::string argument = s.substr(at, m_commandEnd - at);
        std::size_t past = 0;
        const std::string name = Quoted(argument, past, c, false);
        if (c == '`')
            tokens.push_back({Kind::Own, name});
        at += past;
    } else if (c == '\\') {
        // One of the client's one-letter commands, or an unknown one that
        // it reports: the character is never a quote that opens a string.
        if (const std::size_t end = m_mySqlReading->CommandAt(at); end != std::string::npos)
            m_commandEnd = end;
        tokens.push_back({Kind::Punct, "\\"});
        if (at + 1 < s.size()) {
            const char command = s[at + 1];
            tokens.push_back({WordChar(command) ? Kind::Word : Kind::Punct, std::string(1, command)});
            at += 2;
        } else {
            ++at;
        }
    } else {
        at = WordOrPunct(s, at, tokens);
    }
    MarkLineStart(tokens, before, m_lineStart, from, at);
    m_lineStart = false;
    return true;
}

// The tokens of a PostgreSQL script as psql and the server read it, its
// literals, quoted names and comments where psql's reading finds them
// (ReadPsql: '...' a string, E'...' one whose backslash escapes, and so
// every string after standard_conforming_strings was set off, $tag$...$tag$
// a string, "..." a name; -- and nested /* */ comments). A back quote has no meaning in SQL, and in a psql
// meta-command it runs a shell command: every back-quoted text is foreign.
// The rows of a COPY ... FROM STDIN (pg_dump's) are data, which psql sends
// as they stand: a quote or a back quote in a row is neither a string nor
// a name, and is not read. A psql meta-command ends at its line's end.
void TokenReader::PastRows()
{
    const auto& rows = m_psql->rows;
    while (m_nextRows < rows.size() && m_at >= rows[m_nextRows].first) {
        m_at = std::max(m_at, rows[m_nextRows].second);
        ++m_nextRows;
    }
}

void TokenReader::PgCommand(const PsqlCommand& command, Tokens& tokens)
{
    const std::string& s = *m_s;
    tokens.push_back({Kind::Punct, "\\"});
    std::size_t j = command.start + 1;
    while (j < command.end && !std::isspace(static_cast<unsigned char>(s[j])))
        j = WordOrPunct(s, j, tokens);
    while (j < command.end) {
        const char q = s[j];
        if (std::isspace(static_cast<unsigned char>(q))) {
            ++j;
        } else if (q == '\'' || q == '"' || q == '`') {
            // A quoted word; a back-quoted one is a shell command psql runs
            // to expand it.
            std::string text;
            std::size_t k = j + 1;
            for (; k < command.end; ++k) {
                if (q == '\'' && s[k] == '\\' && k + 1 < command.end) {
                    text += s[++k];
                    continue;
                }
                if (s[k] == q) {
                    if (q != '`' && k + 1 < command.end && s[k + 1] == q) {
                        text += q;
                        ++k;
                        continue;
                    }
                    break;
                }
                text += s[k];
            }
            if (q != '\'')
                tokens.push_back({q == '`' ? Kind::Foreign : Kind::Own, text});
            j = std::min(k + 1, command.end);
        } else {
            j = WordOrPunct(s, j, tokens);
        }
    }
    // The "\\" after its words, after which the line is SQL again.
    if (command.next > command.end)
        tokens.push_back({Kind::Punct, "\\\\"});
    m_at = command.next;
}

bool TokenReader::PgStep(Tokens& tokens)
{
    PastRows();
    if (m_at >= m_s->size())
        return true;
    const std::string& s = *m_s;
    std::size_t& at = m_at;
    const char c = s[at];
    const std::size_t before = tokens.size();
    const std::size_t from = at;
    // The literal, quoted name or comment psql reads from here, if any.
    const auto& quoted = m_psql->quoted;
    while (m_nextQuoted < quoted.size() && quoted[m_nextQuoted].first < at)
        ++m_nextQuoted;
    const std::pair<std::size_t, std::size_t>* text =
        m_nextQuoted < quoted.size() && quoted[m_nextQuoted].first == at ? &quoted[m_nextQuoted] : nullptr;
    if (std::isspace(static_cast<unsigned char>(c))) {
        m_lineStart = m_lineStart || c == '\n';
        ++at;
        PastRows();
        return true;
    } else if (text != nullptr && s.compare(at, 2, "--") == 0) {
        at = text->second;
        PastRows();
        return true;
    } else if (text != nullptr && s.compare(at, 2, "/*") == 0) {
        at = text->second;
        // A comment that PostgreSQL never closes, where a "/*" inside it
        // opened another, though text follows its first "*/" (a comment of
        // a dialect that does not nest them): that text would never run.
        // Its mark is a token of its own.
        if (const std::size_t first = s.find("*/", from + 2);
            first != std::string::npos && m_psql->unclosed == from &&
            s.find_first_not_of(" \t\r\n", first + 2) != std::string::npos)
            tokens.push_back({Kind::Punct, "/*"});
    } else if (text != nullptr && c == '"') {
        // A quoted name: its text, a doubled quote one.
        std::string name;
        const std::size_t close = m_psql->unclosed == from ? text->second : text->second - 1;
        for (std::size_t k = at + 1; k < close; ++k) {
            name += s[k];
            if (s[k] == '"')
                ++k;
        }
        tokens.push_back({Kind::Own, name});
        at = text->second;
    } else if (text != nullptr) {
        // A literal: '..', E'..', a dollar quote.
        at = text->second;
    } else if (c == '`') {
        // A back quote has no meaning in SQL: the text up to the next one,
        // where psql reads no literal, name or comment before it, is
        // foreign.
        // foreign (a doubled one, as the other family reads it, one).
        const std::size_t limit = m_nextQuoted < quoted.size() ? quoted[m_nextQuoted].first : s.size();
        std::string name;
        for (++at; at < limit; ++at) {
            if (s[at] == '`' && at + 1 < limit && s[at + 1] == '`') {
                name += s[++at];
            } else if (s[at] == '`') {
                ++at;
                break;
            } else {
                name += s[at];
            }
        }
        tokens.push_back({Kind::Foreign, name});
    } else if (c == '$') {
        // $1 is a parameter ($tag$ opens a literal, which psql read).
        tokens.push_back({Kind::Punct, "$"});
        ++at;
    } else if (const PsqlCommand* command = c == '\\' ? PsqlCommandAt(m_psql->commands, m_nextCommand, at) : nullptr) {
        PgCommand(*command, tokens);
    } else {
        at = WordOrPunct(s, at, tokens);
    }
    MarkLineStart(tokens, before, m_lineStart, from, at);
    PastRows();
    m_lineStart = false;
    return true;
}

// The tokens of a text read to its end at once.
Tokens ReadTokens(const std::string& s, bool mySql)
{
    Tokens tokens;
    TokenReader reader(s, mySql);
    while (reader.Step(tokens)) {
    }
    return tokens;
}

Tokens MySqlTokens(const std::string& s) { return ReadTokens(s, true); }

Tokens StatementTokens(const Statement& statement, bool mySql)
{
    Tokens tokens;
    TokenReader reader(statement, mySql);
    while (reader.Step(tokens)) {
    }
    return tokens;
}

Tokens PgTokens(const std::string& s) { return ReadTokens(s, false); }

// The tokens of a whole converted file of SQL as a look walks them from
// its start: each read when the look first asks for it, and given up once
// the look says it needs none before it (KeepFrom), so that the look holds
// the tokens of the statement at hand, however many statements the script
// has (of a PostgreSQL script, psql's reading is held whole beside them:
// ReadPsql). It stands for the list of all of them: the same tokens at the same
// places, and their count, counted by a reading of its own. A walk that
// asks again for a token given up (another walk from the start) reads the
// text again from its start.
class ScriptTokens {
public:
    ScriptTokens(const std::string& text, bool mySql, bool undecidedRowsAsScript = false)
        : m_text(text), m_mySql(mySql), m_undecidedRowsAsScript(undecidedRowsAsScript),
          m_reader(text, mySql, undecidedRowsAsScript)
    {
        while (m_reader.Step(m_held))
            KeepFrom(m_dropped + m_held.size());
        m_count = m_dropped + m_held.size();
    }

    std::size_t size() const { return m_count; }

    const Token& operator[](std::size_t i) const
    {
        if (i >= m_count)
            throw std::out_of_range("a token after the script's last");
        if (i < m_dropped) {
            m_reader = TokenReader(m_text, m_mySql, m_undecidedRowsAsScript);
            m_held.clear();
            m_dropped = 0;
        }
        while (i >= m_dropped + m_held.size() && m_reader.Step(m_held)) {
        }
        return m_held[i - m_dropped];
    }

    // The walk needs no token before the `i`th any more (the reader may).
    void KeepFrom(std::size_t i) const
    {
        const std::size_t keep = std::min(i, m_dropped + m_reader.Reread(m_held));
        if (keep <= m_dropped)
            return;
        const std::size_t count = keep - m_dropped;
        m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(count));
        m_dropped = keep;
        m_reader.Dropped(count);
    }

private:
    const std::string& m_text;
    bool m_mySql;
    bool m_undecidedRowsAsScript;
    // What was read and is still held: the tokens from the `m_dropped`th on.
    mutable TokenReader m_reader;
    mutable Tokens m_held;
    mutable std::size_t m_dropped = 0;
    std::size_t m_count = 0;
};

// A list read whole keeps every token.
void KeepFrom(const Tokens&, std::size_t) {}

void KeepFrom(const ScriptTokens& tokens, std::size_t i) { tokens.KeepFrom(i); }

// A token the target reads as a name where a CREATE TABLE names its table
// or a column: one in the family's own quoting, or a bare word (a plain
// name, or the first word of a key, a check or an index of the list).
bool ReadAsName(const Token& token) { return token.kind == Kind::Own || token.kind == Kind::Word; }

// The fault of the name a CREATE statement gives its object from `at` on
// (after IF NOT EXISTS): its parts joined by dots, each read as a name;
// `at` is left after the name.
template <class TokenList>
std::optional<QuotingFault> CheckCreatedName(const TokenList& tokens, std::size_t& at, const char* says,
                                             const char* quoting)
{
    if (at + 2 < tokens.size() && IsWord(tokens[at], "IF") && IsWord(tokens[at + 1], "NOT") &&
        IsWord(tokens[at + 2], "EXISTS"))
        at += 3;
    while (at < tokens.size()) {
        const Token& part = tokens[at];
        if (!ReadAsName(part))
            return QuotingFault{part.text, says + std::string(quoting)};
        ++at;
        if (at < tokens.size() && IsPunct(tokens[at], '.'))
            ++at;
        else
            break;
    }
    return std::nullopt;
}

// The fault of the CREATE TABLE whose TABLE word stands at `at`, if any.
template <class TokenList>
std::optional<QuotingFault> CheckCreateTable(const TokenList& tokens, std::size_t at, const char* quoting)
{
    ++at;
    if (auto fault = CheckCreatedName(tokens, at, "a CREATE TABLE names its table other than in ", quoting))
        return fault;
    if (at >= tokens.size() || !IsPunct(tokens[at], '('))
        return std::nullopt;
    // Each definition of the column list, at the list's own depth.
    int depth = 0;
    bool first = true;
    for (++at; at < tokens.size(); ++at) {
        const Token& token = tokens[at];
        if (depth == 0 && first) {
            first = false;
            if (IsPunct(token, ')'))
                return std::nullopt;
            if (!ReadAsName(token))
                return QuotingFault{token.text, std::string("a column of a CREATE TABLE is named other than in ") + quoting};
        }
        if (IsPunct(token, '('))
            ++depth;
        else if (IsPunct(token, ')') && depth-- == 0)
            return std::nullopt;
        else if (depth == 0 && IsPunct(token, ','))
            first = true;
    }
    return std::nullopt;
}

// Whether a CREATE [OR REPLACE] [GLOBAL|LOCAL] [TEMPORARY|TEMP|UNLOGGED]
// TABLE begins at `at`; `word` is left at its TABLE word (or the word that
// is none).
template <class TokenList>
bool CreatesTable(const TokenList& tokens, std::size_t at, std::size_t& word)
{
    if (!IsWord(tokens[at], "CREATE"))
        return false;
    word = at + 1;
    while (word < tokens.size() && (IsWord(tokens[word], "OR") || IsWord(tokens[word], "REPLACE") ||
                                    IsWord(tokens[word], "GLOBAL") || IsWord(tokens[word], "LOCAL") ||
                                    IsWord(tokens[word], "TEMPORARY") || IsWord(tokens[word], "TEMP") ||
                                    IsWord(tokens[word], "UNLOGGED")))
        ++word;
    return word < tokens.size() && IsWord(tokens[word], "TABLE");
}

// Skips the MySQL family's attributes of a view that stand between CREATE
// [OR REPLACE] and VIEW, as mariadb-dump writes them: ALGORITHM = word,
// DEFINER = user[@host] (or CURRENT_USER[()]), SQL SECURITY DEFINER|INVOKER.
template <class TokenList>
void SkipViewAttributes(const TokenList& tokens, std::size_t& at)
{
    const auto punct = [&](std::size_t k, char c) { return k < tokens.size() && IsPunct(tokens[k], c); };
    while (at + 2 < tokens.size()) {
        if (IsWord(tokens[at], "ALGORITHM") && punct(at + 1, '=')) {
            at += 3;
        } else if (IsWord(tokens[at], "DEFINER") && punct(at + 1, '=')) {
            at += 3;
            if (punct(at, '@') && at + 1 < tokens.size())
                at += 2;
            if (punct(at, '(') && punct(at + 1, ')'))
                at += 2;
        } else if (IsWord(tokens[at], "SQL") && IsWord(tokens[at + 1], "SECURITY")) {
            at += 3;
        } else {
            break;
        }
    }
}

bool IsOneOf(const Token& token, std::initializer_list<const char*> words);

// Whether the unit of the mysql client's reading of `s` is a line the
// converter writes itself in a converted file of SQL, in its own form: a
// DELIMITER line of its own (";;", "$$" or "//" around a text the server
// runs whole or a stored program, ";" after it), standing alone on its
// line, or the USE the conversion keeps of a database the script creates
// and keeps apart (a USE of any other is dropped before), by its name and
// one name, bare or back-quoted, as the source's client took it.
bool OwnMySqlClientLine(const std::string& s, const VQDB::MySqlClientUnit& unit)
{
    std::string text = s.substr(unit.start, unit.end - unit.start);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (unit.kind == VQDB::MySqlUnitKind::Command && unit.named && unit.command == 'u') {
        if (!text.empty() && text.back() == ';')
            text.pop_back();
        if (text.size() < 5 || Vqe::AsciiUpper(text.substr(0, 4)) != "USE ")
            return false;
        const std::string name = text.substr(text.find_first_not_of(" \t", 4));
        if (name.size() >= 3 && name.front() == '`' && name.back() == '`') {
            for (std::size_t k = 1; k + 1 < name.size(); ++k)
                if (name[k] == '`' && name[++k] != '`')
                    return false;
            return true;
        }
        return std::all_of(name.begin(), name.end(), [](char c) { return WordChar(c) && c != '$'; });
    }
    if (unit.kind != VQDB::MySqlUnitKind::Delimiter || !unit.named)
        return false;
    // The word and the delimiter, as the converter writes them; the client
    // takes the delimiter's word and leaves the rest of the line, where
    // only a comment kept with it may stand (PRESERVE_COMMENTS), and only
    // blanks or a comment's end stand before it on its line (the converter
    // writes a blank before it after a note it ends).
    bool own = false;
    for (const char* delimiter : {";;", ";", "$$", "//"})
        own = own || unit.delimiter == delimiter;
    // (The word in any case: a source's own `delimiter ;` line is kept as
    // it stands.)
    const std::string written = "DELIMITER " + std::string(unit.delimiter);
    if (!own || text.size() < written.size() || Vqe::AsciiUpper(text.substr(0, 10)) != "DELIMITER " ||
        text.compare(10, unit.delimiter.size(), unit.delimiter) != 0)
        return false;
    std::size_t rest = unit.start + written.size();
    while (rest < s.size() && (s[rest] == ' ' || s[rest] == '\t' || s[rest] == '\r'))
        ++rest;
    const bool restOfLine = rest >= s.size() || s[rest] == '\n' || s.compare(rest, 3, "-- ") == 0 ||
                            s.compare(rest, 3, "--\t") == 0 || s.compare(rest, 3, "--\n") == 0 || s[rest] == '#' ||
                            s.compare(rest, 2, "/*") == 0;
    std::size_t before = unit.start;
    while (before > 0 && (s[before - 1] == ' ' || s[before - 1] == '\t'))
        --before;
    const bool lineStart = before == 0 || s[before - 1] == '\n' || (before >= 2 && s.compare(before - 2, 2, "*/") == 0);
    return restOfLine && lineStart;
}

// The first command of the mysql client in a MySQL-family script that runs
// a shell command (\!, system), or, where `every`, any command of the client
// at all but the converter's own DELIMITER lines (OwnMySqlClientLine): its
// one-letter commands (\u, \r, \T, \g, \G, \c, \p, \W, \q, ...), each
// by its name too (use, connect, tee, go, print, quit, ...), and a DELIMITER
// or a USE in any other form; as the client's reader gives its units:
// wherever the client finds them, stored programs and versioned comments
// included. The script is also read as older clients read it,
// which end a back-quoted name at a backslash apart from the server: a
// command only that reading finds is told by the name's mark, \`.
std::optional<QuotingFault> MySqlClientCommand(const std::string& s, bool every)
{
    const auto find = [&](bool escapesInNames) {
        std::optional<QuotingFault> fault;
        VQDB::MySqlClientReader reader(s);
        reader.SetEscapesInNames(escapesInNames);
        // What follows a quit the client never reads; the script may yet be
        // read on by another reading (a source of it), so it is looked at.
        reader.SetReadsPastQuit(true);
        reading::SqlModeQuoting mode;
        VQDB::MySqlClientUnit unit;
        while (!fault && reader.Next(unit)) {
            if (unit.kind == VQDB::MySqlUnitKind::Statement) {
                mode = reading::QuotingAfterStatement(s, unit.start, unit.end, mode);
                reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
                // A statement the client sends at its \g or \G (go, ego),
                // which the converter never writes.
                if (every && (unit.sentBy == 'g' || unit.sentBy == 'G')) {
                    std::size_t from = unit.end;
                    while (from < unit.next && std::isspace(static_cast<unsigned char>(s[from])))
                        ++from;
                    std::size_t to = from < s.size() && s[from] == '\\' ? std::min(from + 2, s.size()) : from;
                    while (to < s.size() && WordChar(s[to]))
                        ++to;
                    const std::string written = s.substr(from, to - from);
                    fault = QuotingFault{written, "the script holds the client's command " + written +
                                                      ", which sends the statement before it and which the "
                                                      "converter never writes"};
                }
                continue;
            }
            const bool shell = unit.kind == VQDB::MySqlUnitKind::Command && unit.command == '!';
            if (!shell && (!every || OwnMySqlClientLine(s, unit)))
                continue;
            const bool named = unit.named || unit.kind == VQDB::MySqlUnitKind::Delimiter;
            std::size_t word = unit.start;
            while (word < s.size() && !std::isspace(static_cast<unsigned char>(s[word])) && s[word] != ';')
                ++word;
            // A cleared statement's unit runs from the text it clears to its \c.
            const std::size_t from = unit.kind == VQDB::MySqlUnitKind::Cleared ? unit.end - 2 : unit.start;
            const std::string written = named ? s.substr(from, word - from) : s.substr(from, 2);
            if (shell)
                fault = QuotingFault{written,
                                     "the script holds the client's shell command " + written + " outside a string"};
            else if (named)
                fault = QuotingFault{written, "the script holds the client's command " + written +
                                                  ", which the client runs itself and the converter never writes "
                                                  "in that form, at the start of a statement or a line"};
            else
                fault = QuotingFault{written, "the script holds the client's command " + written +
                                                  ", which the client runs itself and the converter never writes, "
                                                  "outside a string"};
        }
        return fault;
    };
    if (auto fault = find(false))
        return fault;
    if (auto older = find(true))
        return QuotingFault{"\\`",
                            "the script holds a back-quoted name that older clients end elsewhere than the "
                            "server, and they would run the client's command " +
                                older->name + " that follows it"};
    return std::nullopt;
}

// Whether psql holds a variable of the name `name` when it reads a
// converted file of SQL: one it sets itself (those psql 15 sets at its
// start, ERROR and its kin after a statement, LASTOID after an INSERT, and
// a later version's SHELL_ERROR and SHELL_EXIT_CODE) or the import gives
// it (ON_ERROR_STOP). The converter's own psql lines set none, and any
// other line that would (\set, \gset) is refused itself.
bool PsqlHoldsVariable(const std::string& name)
{
    static const std::unordered_set<std::string> held = {
        "AUTOCOMMIT", "COMP_KEYWORD_CASE", "DBNAME", "ECHO", "ECHO_HIDDEN", "ENCODING", "ERROR", "FETCH_COUNT",
        "HIDE_TABLEAM", "HIDE_TOAST_COMPRESSION", "HISTCONTROL", "HISTFILE", "HISTSIZE", "HOST", "IGNOREEOF",
        "LASTOID", "LAST_ERROR_MESSAGE", "LAST_ERROR_SQLSTATE", "ON_ERROR_ROLLBACK", "ON_ERROR_STOP", "PORT",
        "PROMPT1", "PROMPT2", "PROMPT3", "QUIET", "ROW_COUNT", "SERVER_VERSION_NAME", "SERVER_VERSION_NUM",
        "SHELL_ERROR", "SHELL_EXIT_CODE", "SHOW_ALL_RESULTS", "SHOW_CONTEXT", "SINGLELINE", "SINGLESTEP", "SQLSTATE",
        "USER", "VERBOSITY", "VERSION", "VERSION_NAME", "VERSION_NUM"};
    return held.count(name) != 0;
}

// The characters of a psql variable's name.
bool PsqlVariableChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// The variable psql puts in place of the text at `at` of `s`, a ":" of the
// query text outside its strings, names, comments and rows: ":name",
// ":'name'" and ":\"name\"" where psql holds the variable (elsewhere psql
// leaves the text as it stands: an array's slice a[1:n], a view's
// (t.a)[t.lo:t.hi]), and ":{?name}", which psql turns into TRUE or FALSE
// whatever the name; never the "::" of a cast. The text replaced, or "".
std::string PsqlInterpolation(const std::string& s, std::size_t at)
{
    if (at + 1 >= s.size() || s[at + 1] == ':' || (at > 0 && s[at - 1] == ':'))
        return {};
    std::size_t k = at + 1;
    if (s.compare(k, 2, "{?") == 0) {
        const std::size_t close = s.find('}', k);
        return close == std::string::npos ? std::string() : s.substr(at, close + 1 - at);
    }
    const char quote = s[k] == '\'' || s[k] == '"' ? s[k] : '\0';
    if (quote != '\0')
        ++k;
    const std::size_t first = k;
    while (k < s.size() && PsqlVariableChar(s[k]))
        ++k;
    if (k == first || (quote != '\0' && (k >= s.size() || s[k] != quote)))
        return {};
    if (!PsqlHoldsVariable(s.substr(first, k - first)))
        return {};
    return s.substr(at, k + (quote != '\0' ? 1 : 0) - at);
}

// Whether `text`, one psql meta-command from its backslash to where psql
// ends its words (its blanks after them cut), is one of the psql lines the
// converter writes itself in a converted file of SQL, in its own form: the
// conditions on ERROR around the statements of a text the source's client
// sent whole and after a COMMIT (\if :ERROR, \else, \endif), the warnings
// that name what a refused statement took with it (\warn and one quoted
// word, with no backslash inside but a doubled one, as PsqlQuoted gives it),
// the client's encoding (\encoding and one word), and the stop at a first
// error that a SQLite source's .bail asks for (\set ON_ERROR_STOP on or
// off). Any other command, or
// one of these in another form (another variable, a back-quoted word, a
// second word, a "\\" after it), is none of the converter's.
bool OwnPsqlLine(const std::string& text)
{
    if (text == "\\if :ERROR" || text == "\\else" || text == "\\endif")
        return true;
    if (text == "\\set ON_ERROR_STOP on" || text == "\\set ON_ERROR_STOP off")
        return true;
    if (text.rfind("\\encoding ", 0) == 0) {
        const std::string word = text.substr(10);
        return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        });
    }
    if (text.rfind("\\warn '", 0) != 0 || text.size() < 9 || text.back() != '\'')
        return false;
    for (std::size_t k = 7; k + 1 < text.size(); ++k) {
        if (text[k] == '\'' && text[k + 1] == '\'')
            ++k;
        else if (text[k] == '\\' && text[k + 1] == '\\')
            ++k;
        else if (text[k] == '\'' || text[k] == '\\' || text[k] == '\n' || text[k] == '\r')
            return false;
    }
    return true;
}

// The name psql gives the meta-command `text` begins (its backslash and
// its word, or the one character after the backslash that is no letter).
std::string PsqlCommandName(const std::string& text)
{
    std::size_t k = 1;
    if (k < text.size() && !PsqlVariableChar(text[k]))
        return text.substr(0, 2);
    while (k < text.size() && PsqlVariableChar(text[k]))
        ++k;
    return text.substr(0, k);
}

// The psql command that the token at `at` begins, if it runs one outside
// the script's strings, names and comments, as psql reads it: its \!, its
// \o, \g, \gx and \w into a pipe, \copy with a PROGRAM, which run a
// shell command, and \gexec, which runs what a query gives back as
// statements. The writers' own psql lines (\set, \if, \gset, \copy of a
// file, ...) run nothing of the kind. (The MySQL family's client commands
// are read by MySqlClientCommand, through the client's own reader; a
// converted file of SQL is held to the converter's own lines, OwnPsqlLine.)
template <class TokenList>
std::optional<QuotingFault> PsqlCommandFault(const TokenList& tokens, std::size_t at)
{
    const Token& token = tokens[at];
    if (!IsPunct(token, '\\') || at + 1 >= tokens.size())
        return std::nullopt;
    const Token& command = tokens[at + 1];
    if (IsPunct(command, '!'))
        return QuotingFault{"\\!", "the script holds psql's shell command \\! outside a string"};
    if (command.kind != Kind::Word)
        return std::nullopt;
    std::string word = command.text;
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool pipes = word == "o" || word == "out" || word == "g" || word == "gx" || word == "w" || word == "write";
    bool runs = word == "gexec";
    // The command's line: its words up to the next line's first token
    // or the next backslash command.
    for (std::size_t arg = at + 2; !runs && arg < tokens.size() && !tokens[arg].lineStart && !EndsCommandWords(tokens[arg]);
         ++arg)
        runs = (pipes && arg == at + 2 && IsPunct(tokens[arg], '|')) || (word == "copy" && IsWord(tokens[arg], "PROGRAM"));
    if (!runs)
        return std::nullopt;
    return QuotingFault{"\\" + command.text, "the script holds psql's command \\" + command.text +
                                                 ", which runs a shell command or what a query gives back, "
                                                 "outside a string"};
}

// The fault of the CREATE TABLE or CREATE VIEW whose CREATE stands at
// `at`, if any.
template <class TokenList>
std::optional<QuotingFault> CreatedNameFault(const TokenList& tokens, std::size_t at, const char* own)
{
    std::size_t word = at + 1;
    if (CreatesTable(tokens, at, word))
        if (auto fault = CheckCreateTable(tokens, word, own))
            return fault;
    // CREATE [OR REPLACE] [TEMPORARY|RECURSIVE] [ALGORITHM = ...]
    // [DEFINER = ...] [SQL SECURITY ...] VIEW: its name.
    while (word < tokens.size() && IsWord(tokens[word], "RECURSIVE"))
        ++word;
    SkipViewAttributes(tokens, word);
    if (std::size_t name = word + 1; word < tokens.size() && IsWord(tokens[word], "VIEW"))
        return CheckCreatedName(tokens, name, "a CREATE VIEW names its view other than in ", own);
    return std::nullopt;
}

// anyForeign: a script the writer made whole, where no text stands in the
// other family's quoting at all (a MySQL-family script's double quotes, a
// PostgreSQL script's back quotes): whatever it holds, the client reads it
// as something else than the name the writer meant. A file of SQL holds
// texts of its own in either quoting: only the names of the run are looked
// for there. Where `clientCommands`, the first command of the client that
// runs a shell command or query results is told before all; then the first
// name in the other family's quoting, then the first CREATE that names its
// object other than in the family's own. One walk looks for all three.
template <class TokenList>
std::optional<QuotingFault> CheckTokens(const TokenList& tokens, bool mySql,
                                        const std::unordered_set<std::string>& names, bool anyForeign,
                                        bool clientCommands)
{
    const char* own = mySql ? "the MySQL family's back quotes" : "PostgreSQL's double quotes";
    const char* foreign = mySql ? "PostgreSQL's double quotes, which the MySQL family reads as a string"
                                : "the MySQL family's back quotes, which PostgreSQL does not read as a name";
    std::optional<QuotingFault> foreignName, created;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        KeepFrom(tokens, at == 0 ? 0 : at - 1);
        if (clientCommands)
            if (auto fault = PsqlCommandFault(tokens, at))
                return fault;
        const Token& token = tokens[at];
        if (!foreignName && token.kind == Kind::Foreign && (anyForeign || names.count(token.text) != 0)) {
            foreignName = QuotingFault{token.text, std::string("the script names it in ") + foreign};
            if (!clientCommands)
                return foreignName;
        }
        if (!foreignName && !created && at + 1 < tokens.size() && IsWord(token, "CREATE"))
            created = CreatedNameFault(tokens, at, own);
    }
    return foreignName ? foreignName : created;
}

// Skips the words of `words` that stand at `at`, in any order.
template <class TokenList>
void SkipWords(const TokenList& tokens, std::size_t& at, std::initializer_list<const char*> words)
{
    for (bool skipped = true; skipped && at < tokens.size();) {
        skipped = false;
        for (const char* word : words)
            if (IsWord(tokens[at], word)) {
                ++at;
                skipped = true;
                break;
            }
    }
}

// Whether `token` is one of `words`.
bool IsOneOf(const Token& token, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (IsWord(token, word))
            return true;
    return false;
}

// From a '(' at `at`, the token after its closing ')' (or the end, or the
// statement's end, which a parenthesis never spans in a script that runs).
template <class TokenList>
std::size_t AfterParentheses(const TokenList& tokens, std::size_t at)
{
    int depth = 0;
    for (; at < tokens.size() && !IsPunct(tokens[at], ';'); ++at) {
        if (IsPunct(tokens[at], '('))
            ++depth;
        else if (IsPunct(tokens[at], ')') && --depth == 0)
            return at + 1;
    }
    return at;
}

// A relation a statement names from `at` on, its parts joined by dots, as
// a statement that changes, fills, indexes or refers to a relation gives
// it: each part that the target reads as a name joins `names`; one in the
// other family's quoting is the fault. Anything else (a parenthesis, a
// keyword list's end) ends the name: such a statement is read no further
// than a client would need to find its relation, so that no text of a real
// dump is taken for a name it is not. Where `calls`, a name followed by '('
// is a function called in the place of a relation (FROM
// generate_series(1, 3), JOIN LATERAL f(x)) and is taken for none. `at` is
// left after the name.
template <class TokenList>
std::optional<QuotingFault> TakeRelation(const TokenList& tokens, std::size_t& at, const char* says,
                                         const char* quoting, std::vector<std::string>& names, bool calls)
{
    std::vector<std::string> parts;
    std::optional<QuotingFault> fault;
    while (at < tokens.size() && (ReadAsName(tokens[at]) || tokens[at].kind == Kind::Foreign)) {
        if (tokens[at].kind == Kind::Foreign && !fault)
            fault = QuotingFault{tokens[at].text, says + std::string(quoting)};
        else if (tokens[at].kind != Kind::Foreign)
            parts.push_back(tokens[at].text);
        ++at;
        if (at + 1 < tokens.size() && IsPunct(tokens[at], '.'))
            ++at;
        else
            break;
    }
    if (calls && at < tokens.size() && IsPunct(tokens[at], '('))
        return std::nullopt;
    names.insert(names.end(), parts.begin(), parts.end());
    return fault;
}

// The relations of a comma list from `at` on (FROM a x, b AS y, LATERAL
// (...) z; DROP TABLE a, b; LOCK TABLES a WRITE, b READ): each item's words
// of `prefixes` skipped, its relation taken (a parenthesised item, a
// subquery, is read by the walk itself), and what follows it up to the next
// comma of the list (an alias, a lock mode, a join's ON) passed over. The
// list ends at the statement's end, at the parenthesis that closes it, or at
// one of `ends` (WHERE, GROUP, ...) at its own depth.
template <class TokenList>
std::optional<QuotingFault> TakeRelationList(const TokenList& tokens, std::size_t at, const char* says,
                                             const char* quoting, std::vector<std::string>& names,
                                             std::initializer_list<const char*> prefixes,
                                             std::initializer_list<const char*> ends, bool calls)
{
    std::optional<QuotingFault> first;
    while (at < tokens.size()) {
        SkipWords(tokens, at, prefixes);
        if (at < tokens.size() && !IsPunct(tokens[at], '(')) {
            if (auto fault = TakeRelation(tokens, at, says, quoting, names, calls); fault && !first)
                first = fault;
        } else if (at < tokens.size()) {
            // A parenthesised join, FROM ((a JOIN b ...) JOIN c): its first
            // relation, which no JOIN names (a subquery's words are read
            // by the walk itself).
            std::size_t inner = at;
            while (inner < tokens.size() && IsPunct(tokens[inner], '('))
                ++inner;
            if (inner < tokens.size() && !IsOneOf(tokens[inner], {"SELECT", "WITH", "VALUES", "TABLE"}))
                if (auto fault = TakeRelation(tokens, inner, says, quoting, names, calls); fault && !first)
                    first = fault;
        }
        // A DELETE's USING list follows its FROM as a comma would (not
        // the column list of JOIN ... USING (a)).
        while (at < tokens.size() && !IsPunct(tokens[at], ',') &&
               !(IsWord(tokens[at], "USING") && at + 1 < tokens.size() && !IsPunct(tokens[at + 1], '('))) {
            if (IsPunct(tokens[at], ';') || IsPunct(tokens[at], ')') || IsOneOf(tokens[at], ends))
                return first;
            at = IsPunct(tokens[at], '(') ? AfterParentheses(tokens, at) : at + 1;
        }
        ++at;
    }
    return first;
}

// Whether the word at `at` begins a statement: the script's first, one
// after a statement's end or a psql meta-command's line, or the first of a
// routine's or trigger's body or a rule's action (BEGIN, THEN, ELSE, FOR
// EACH ROW, DO ALSO, ...); where `nested`, also one that opens a
// parenthesis or follows one (a data-changing WITH query, WITH x AS (...)
// UPDATE). Not a word of a clause: ON UPDATE, FOR UPDATE, KEY UPDATE, OR
// UPDATE, a privilege of a list.
template <class TokenList>
bool BeginsStatement(const TokenList& tokens, std::size_t at, bool nested)
{
    if (at == 0)
        return true;
    const Token& before = tokens[at - 1];
    return IsPunct(before, ';') || IsPunct(before, '\\') ||
           (nested && (IsPunct(before, '(') || IsPunct(before, ')'))) ||
           IsOneOf(before, {"BEGIN", "THEN", "ELSE", "ROW", "ALSO", "INSTEAD", "DO", "LOOP", "REPEAT"});
}

// The words that end a FROM or an UPDATE's list at its own depth (the
// clauses after it; ON DUPLICATE KEY UPDATE a = 1, b = 2 and ON CONFLICT DO
// UPDATE SET, whose commas part no relations).
const std::initializer_list<const char*> kListEnds = {
    "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "OFFSET", "FETCH", "WINDOW", "UNION", "INTERSECT", "EXCEPT",
    "MINUS", "FOR", "INTO", "RETURNING", "SET", "DUPLICATE", "CONFLICT", "DO", "LOCK", "PROCEDURE"};

// The kinds of object a GRANT or a REVOKE gives rights on other than a
// table (ON SCHEMA s, ON ALL TABLES IN SCHEMA s, ON FUNCTION f(...)).
bool NamesNoTable(const Token& token)
{
    return IsOneOf(token, {"SCHEMA", "SCHEMAS", "DATABASE", "FUNCTION", "FUNCTIONS", "PROCEDURE", "PROCEDURES",
                           "ROUTINE", "ROUTINES", "SEQUENCE", "SEQUENCES", "TABLES", "TYPE", "TYPES", "DOMAIN",
                           "LANGUAGE", "LARGE", "FOREIGN", "TABLESPACE", "PARAMETER", "ALL", "PACKAGE", "SERVER"});
}

// The table of a sequence's OWNED BY table.column, where the statement
// that makes or changes the sequence from `at` on gives one: every part
// of the name but the column joins `names`.
template <class TokenList>
std::optional<QuotingFault> TakeOwner(const TokenList& tokens, std::size_t at, const char* quoting,
                                      std::vector<std::string>& names)
{
    for (; at + 2 < tokens.size() && !IsPunct(tokens[at], ';'); ++at) {
        if (!IsWord(tokens[at], "OWNED") || !IsWord(tokens[at + 1], "BY") || IsWord(tokens[at + 2], "NONE"))
            continue;
        at += 2;
        std::vector<std::string> parts;
        auto fault = TakeRelation(tokens, at, "a sequence's OWNED BY names its table other than in ", quoting, parts,
                                  false);
        if (!parts.empty())
            parts.pop_back();
        names.insert(names.end(), parts.begin(), parts.end());
        return fault;
    }
    return std::nullopt;
}

// One walk over a converted file's statements for the names the naming
// step rendered in them, with what the statement that names each needs of
// the walk (each is read no further than a client would need to find its
// relation, so that no text of a real dump is taken for a name it is not):
// - the tables its CREATE TABLE statements make (each part up to the first
//   that is no name there, which the check of the statement finds itself),
//   the views, sequences, and indexes' tables it makes, the tables of its
//   triggers, rules and policies;
// - the relations its ALTER TABLE, ALTER VIEW, ALTER SEQUENCE (with the
//   table of OWNED BY), INSERT or REPLACE INTO, REFERENCES, UPDATE,
//   TRUNCATE, DROP TABLE and DROP VIEW, LOCK TABLE(S), COPY, COMMENT ON,
//   GRANT and REVOKE ... ON name;
// - the relations a query or a DELETE reads: FROM where it belongs to a
//   SELECT, a DELETE or an UPDATE at the same parenthesis depth (not the
//   FROM of EXTRACT(YEAR FROM d), of REVOKE ... FROM role, of COPY t FROM
//   stdin), its whole comma list, and every JOIN.
// UPDATE counts only as a statement (not ON UPDATE, FOR UPDATE, a
// trigger's event, a privilege), DELETE only with its FROM or as a
// statement. These names join `names`; the first in the other family's
// quoting where its statement names it is the fault, which the walk gives
// after it has taken every name. A statement of a shape not listed is left
// alone: a refusal fails the whole file.
template <class TokenList>
std::optional<QuotingFault> TakeRelationNames(const TokenList& tokens, bool mySql,
                                              std::unordered_set<std::string>& taken)
{
    const char* own = mySql ? "the MySQL family's back quotes" : "PostgreSQL's double quotes";
    std::optional<QuotingFault> first;
    // For each parenthesis depth open at the walk, the statement (S)ELECT,
    // (D)ELETE or (U)PDATE there whose FROM is still to come; and whether
    // the statement gives or takes privileges, whose SELECT, UPDATE and
    // DELETE are no statements and whose FROM names a role.
    std::vector<char> awaitsFrom(1, 0);
    bool privileges = false;
    // The names the statement at hand gave; those of the statements before
    // it are in `taken`.
    std::vector<std::string> names;
    const auto take = [&]() {
        taken.insert(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
        names.clear();
    };
    for (std::size_t at = 0; at + 1 < tokens.size(); ++at) {
        take();
        KeepFrom(tokens, at == 0 ? 0 : at - 1);
        const Token& token = tokens[at];
        if (IsPunct(token, '(')) {
            awaitsFrom.push_back(0);
            continue;
        }
        if (IsPunct(token, ')')) {
            if (awaitsFrom.size() > 1)
                awaitsFrom.pop_back();
            continue;
        }
        if (IsPunct(token, ';') || (!mySql && IsPunct(token, '\\'))) {
            awaitsFrom.assign(1, 0);
            privileges = false;
            continue;
        }
        if (token.kind != Kind::Word)
            continue;
        std::size_t word = at + 1;
        std::optional<QuotingFault> fault;
        if (CreatesTable(tokens, at, word)) {
            std::size_t part = word + 1;
            SkipWords(tokens, part, {"IF", "NOT", "EXISTS"});
            while (part < tokens.size() && ReadAsName(tokens[part])) {
                names.push_back(tokens[part].text);
                if (part + 2 < tokens.size() && IsPunct(tokens[part + 1], '.'))
                    part += 2;
                else
                    break;
            }
        } else if (IsWord(token, "CREATE")) {
            SkipWords(tokens, word, {"OR", "REPLACE", "TEMPORARY", "TEMP", "UNLOGGED", "RECURSIVE", "UNIQUE",
                                     "FULLTEXT", "SPATIAL"});
            SkipViewAttributes(tokens, word);
            if (word < tokens.size() && IsWord(tokens[word], "VIEW")) {
                std::size_t name = word + 1;
                SkipWords(tokens, name, {"IF", "NOT", "EXISTS"});
                fault = TakeRelation(tokens, name, "a CREATE VIEW names its view other than in ", own, names, false);
            } else if (word < tokens.size() && IsWord(tokens[word], "INDEX")) {
                // CREATE INDEX [CONCURRENTLY] [IF NOT EXISTS] [name] [USING ...] ON [ONLY] table.
                std::size_t name = word + 1;
                SkipWords(tokens, name, {"CONCURRENTLY", "IF", "NOT", "EXISTS"});
                if (name < tokens.size() && !IsWord(tokens[name], "ON")) {
                    std::vector<std::string> indexName;
                    fault = TakeRelation(tokens, name, "a CREATE INDEX names its index other than in ", own,
                                         indexName, false);
                }
                while (!fault && name < tokens.size() && !IsWord(tokens[name], "ON") && !IsPunct(tokens[name], ';') &&
                       !IsPunct(tokens[name], '('))
                    ++name;
                if (!fault && name < tokens.size() && IsWord(tokens[name], "ON")) {
                    ++name;
                    SkipWords(tokens, name, {"ONLY"});
                    fault = TakeRelation(tokens, name, "a CREATE INDEX names its table other than in ", own, names, false);
                }
            } else if (word < tokens.size() && IsWord(tokens[word], "SEQUENCE")) {
                std::size_t name = word + 1;
                SkipWords(tokens, name, {"IF", "NOT", "EXISTS"});
                fault = TakeRelation(tokens, name, "a CREATE SEQUENCE names its sequence other than in ", own, names,
                                     false);
                if (auto owner = TakeOwner(tokens, name, own, names); !fault)
                    fault = owner;
            } else if (word + 6 < tokens.size() && IsWord(tokens[word], "RULE") && IsWord(tokens[word + 2], "AS") &&
                       IsWord(tokens[word + 3], "ON") && IsWord(tokens[word + 5], "TO")) {
                // CREATE RULE name AS ON event TO table.
                std::size_t name = word + 6;
                fault = TakeRelation(tokens, name, "a CREATE RULE names its table other than in ", own, names, false);
            } else if (word + 3 < tokens.size() && IsWord(tokens[word], "POLICY") && IsWord(tokens[word + 2], "ON")) {
                std::size_t name = word + 3;
                fault = TakeRelation(tokens, name, "a CREATE POLICY names its table other than in ", own, names,
                                     false);
            }
        } else if (IsWord(token, "TRIGGER")) {
            // [CREATE [DEFINER = ...]] [CONSTRAINT] TRIGGER [IF NOT EXISTS]
            // name BEFORE|AFTER|INSTEAD OF events ON table: the events
            // (INSERT OR UPDATE OF a, b) are passed over to the ON.
            std::size_t name = word;
            SkipWords(tokens, name, {"IF", "NOT", "EXISTS"});
            std::vector<std::string> trigger;
            TakeRelation(tokens, name, "", own, trigger, false);
            if (name < tokens.size() && IsOneOf(tokens[name], {"BEFORE", "AFTER", "INSTEAD"})) {
                while (name < tokens.size() && !IsWord(tokens[name], "ON") && !IsPunct(tokens[name], ';'))
                    ++name;
                if (name < tokens.size() && IsWord(tokens[name], "ON")) {
                    ++name;
                    fault = TakeRelation(tokens, name, "a CREATE TRIGGER names its table other than in ", own, names,
                                         false);
                }
            }
        } else if (IsWord(token, "ALTER") && IsWord(tokens[word], "TABLE")) {
            std::size_t name = word + 1;
            SkipWords(tokens, name, {"ONLY", "IF", "EXISTS"});
            fault = TakeRelation(tokens, name, "an ALTER TABLE names its table other than in ", own, names, false);
        } else if (IsWord(token, "ALTER") && IsWord(tokens[word], "VIEW")) {
            std::size_t name = word + 1;
            SkipWords(tokens, name, {"IF", "EXISTS"});
            fault = TakeRelation(tokens, name, "an ALTER VIEW names its view other than in ", own, names, false);
        } else if (IsWord(token, "ALTER") && IsWord(tokens[word], "SEQUENCE")) {
            std::size_t name = word + 1;
            SkipWords(tokens, name, {"IF", "EXISTS"});
            fault = TakeRelation(tokens, name, "an ALTER SEQUENCE names its sequence other than in ", own, names,
                                 false);
            if (auto owner = TakeOwner(tokens, name, own, names); !fault)
                fault = owner;
        } else if (IsWord(token, "INSERT") || (IsWord(token, "REPLACE") && IsWord(tokens[word], "INTO"))) {
            // Not the event of a trigger or a rule, nor the privilege of a
            // GRANT (INSERT ON, INSERT TO, INSERT OR ...).
            SkipWords(tokens, word, {"LOW_PRIORITY", "DELAYED", "HIGH_PRIORITY", "IGNORE", "INTO"});
            if (word < tokens.size() && !IsWord(tokens[word], "ON") && !IsWord(tokens[word], "TO") &&
                !IsWord(tokens[word], "OR"))
                fault = TakeRelation(tokens, word, "an INSERT names its table other than in ", own, names, false);
        } else if (IsWord(token, "REFERENCES") && !IsWord(tokens[word], "ON")) {
            // Not the privilege of a GRANT (REFERENCES ON, REFERENCES (column)).
            fault = TakeRelation(tokens, word, "a REFERENCES clause names its table other than in ", own, names, false);
        } else if (IsWord(token, "GRANT") || IsWord(token, "REVOKE")) {
            privileges = true;
            // GRANT privileges ON [TABLE] name, ... TO; REVOKE ... FROM.
            std::size_t on = word;
            while (on < tokens.size() && !IsPunct(tokens[on], ';') && !IsOneOf(tokens[on], {"ON", "TO", "FROM"}))
                on = IsPunct(tokens[on], '(') ? AfterParentheses(tokens, on) : on + 1;
            if (!IsWord(tokens[word], "PROXY") && on + 1 < tokens.size() && IsWord(tokens[on], "ON")) {
                ++on;
                SkipWords(tokens, on, {"TABLE"});
                if (on < tokens.size() && !NamesNoTable(tokens[on]))
                    fault = TakeRelationList(tokens, on,
                                             IsWord(token, "GRANT") ? "a GRANT names its table other than in "
                                                                    : "a REVOKE names its table other than in ",
                                             own, names, {}, {"TO", "FROM"}, false);
            }
        } else if (privileges) {
            // SELECT, UPDATE, DELETE, TRUNCATE here are privileges.
        } else if (IsWord(token, "SELECT")) {
            // Not the event of a rule (ON SELECT TO).
            if (at == 0 || !IsWord(tokens[at - 1], "ON"))
                awaitsFrom.back() = 'S';
        } else if (IsWord(token, "DELETE")) {
            SkipWords(tokens, word, {"LOW_PRIORITY", "QUICK", "IGNORE"});
            // DELETE FROM; a multi-table DELETE t1 FROM t1 JOIN t2 as a
            // statement (not ON DELETE, a trigger's or a rule's event).
            if (word < tokens.size() && (IsWord(tokens[word], "FROM") ||
                                         (BeginsStatement(tokens, at, false) && !IsWord(tokens[word], "ON"))))
                awaitsFrom.back() = 'D';
        } else if (IsWord(token, "UPDATE")) {
            // UPDATE [LOW_PRIORITY] [IGNORE] [ONLY] t [, u] [JOIN ...] SET;
            // not DO UPDATE SET of ON CONFLICT.
            SkipWords(tokens, word, {"LOW_PRIORITY", "IGNORE"});
            if (word < tokens.size() && BeginsStatement(tokens, at, true) && !IsWord(tokens[word], "SET")) {
                fault = TakeRelationList(tokens, word, "an UPDATE names its table other than in ", own, names,
                                         {"ONLY"}, kListEnds, false);
                awaitsFrom.back() = 'U';
            }
        } else if (IsWord(token, "FROM")) {
            // Not IS [NOT] DISTINCT FROM.
            const char kind = awaitsFrom.back();
            if (kind != 0 && !IsWord(tokens[at - 1], "DISTINCT")) {
                awaitsFrom.back() = 0;
                fault = TakeRelationList(tokens, word,
                                         kind == 'S'   ? "a SELECT's FROM names its relation other than in "
                                         : kind == 'D' ? "a DELETE names its table other than in "
                                                       : "an UPDATE's FROM names its relation other than in ",
                                         own, names, {"ONLY", "LATERAL"}, kListEnds, true);
            }
        } else if (IsWord(token, "JOIN") || IsWord(token, "STRAIGHT_JOIN")) {
            // Not STRAIGHT_JOIN as a SELECT's modifier, nor FOR JOIN (index) of an index hint.
            if ((at == 0 || !IsWord(tokens[at - 1], "SELECT")) && !IsPunct(tokens[word], '(')) {
                SkipWords(tokens, word, {"ONLY", "LATERAL"});
                fault = TakeRelation(tokens, word, "a JOIN names its relation other than in ", own, names, true);
            }
        } else if (IsWord(token, "TRUNCATE")) {
            // Not a trigger's event (BEFORE TRUNCATE ON t).
            if (IsWord(tokens[word], "TABLE") || (BeginsStatement(tokens, at, false) && !IsWord(tokens[word], "ON"))) {
                SkipWords(tokens, word, {"TABLE"});
                fault = TakeRelationList(tokens, word, "a TRUNCATE names its table other than in ", own, names,
                                         {"ONLY"}, {}, false);
            }
        } else if (IsWord(token, "DROP")) {
            SkipWords(tokens, word, {"TEMPORARY"});
            if (word + 1 < tokens.size() && (IsWord(tokens[word], "TABLE") || IsWord(tokens[word], "VIEW"))) {
                const bool view = IsWord(tokens[word], "VIEW");
                ++word;
                SkipWords(tokens, word, {"IF", "EXISTS"});
                fault = TakeRelationList(tokens, word,
                                         view ? "a DROP VIEW names its view other than in "
                                              : "a DROP TABLE names its table other than in ",
                                         own, names, {}, {}, false);
            }
        } else if (IsWord(token, "LOCK")) {
            // LOCK TABLES t [AS a] READ, u WRITE; LOCK TABLE [ONLY] t, u IN ... MODE.
            if (IsWord(tokens[word], "TABLES") || IsWord(tokens[word], "TABLE"))
                fault = TakeRelationList(tokens, word + 1, "a LOCK TABLE names its table other than in ", own, names,
                                         {"ONLY"}, {"IN"}, false);
        } else if (IsWord(token, "COPY")) {
            // COPY t [(a, b)] FROM|TO ...; not COPY (query) TO.
            if (BeginsStatement(tokens, at, false))
                fault = TakeRelation(tokens, word, "a COPY names its table other than in ", own, names, false);
        } else if (IsWord(token, "COMMENT") && IsWord(tokens[word], "ON")) {
            // COMMENT ON TABLE|VIEW|MATERIALIZED VIEW|FOREIGN TABLE name,
            // or COLUMN relation.column.
            std::size_t name = word + 1;
            SkipWords(tokens, name, {"MATERIALIZED", "FOREIGN"});
            if (name + 1 < tokens.size() && IsOneOf(tokens[name], {"TABLE", "VIEW", "COLUMN"})) {
                const bool column = IsWord(tokens[name], "COLUMN");
                ++name;
                std::vector<std::string> parts;
                fault = TakeRelation(tokens, name, "a COMMENT ON names its relation other than in ", own, parts, false);
                if (column && !parts.empty())
                    parts.pop_back();
                names.insert(names.end(), parts.begin(), parts.end());
            }
        }
        if (fault && !first)
            first = fault;
    }
    take();
    return first;
}

// The lines by which the table generator parts the scripts of a table
// (----CREATE INDEX SCRIPT DELIMITER-----): no file holds them.
std::string WithoutPartMarks(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t line = 0; line < s.size();) {
        std::size_t end = s.find('\n', line);
        const std::size_t next = end == std::string::npos ? s.size() : end + 1;
        if (end == std::string::npos)
            end = s.size();
        const std::string text = s.substr(line, end - line);
        const bool mark = text.size() > 18 && text.compare(0, 4, "----") == 0 &&
                          text.compare(text.size() - 14, 14, "DELIMITER-----") == 0 &&
                          text.find_first_of("';\"`\\") == std::string::npos;
        if (!mark)
            out.append(s, line, end - line);
        if (next > end)
            out += '\n';
        line = next;
    }
    return out;
}

// The statements of a MySQL-family script as the mariadb and mysql clients
// part them, by the client's reader: each statement it sends (a command it
// runs inside one comes before it), and as lines of their own a DELIMITER
// line, each backslash command (a \c its own two letters, not the text it
// clears, which the client never sends). A command by its name (source,
// use, quit, ...) is read as a statement: the writer's own is a load's
// "source /dev/fd/4", any other is none of its statements. The reader
// reads each statement in the sql_mode the statements before it set (a
// routine's script sets the mode it was made under: under ANSI_QUOTES a
// double-quoted name may end in a backslash), and each statement keeps its
// share of that reading.
std::vector<Statement> MySqlStatements(const std::string& s)
{
    std::vector<Statement> out;
    VQDB::MySqlClientReader reader(s);
    std::vector<VQDB::MySqlQuoted> kept;
    reader.KeepQuoted(&kept);
    reading::SqlModeQuoting mode;
    // What the reader has read and no statement has taken yet, in the
    // order of the text.
    std::deque<MySqlQuotedText> quoted;
    std::deque<std::pair<std::size_t, std::size_t>> commands;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        for (const VQDB::MySqlQuoted& q : kept)
            quoted.push_back({q.start, q.end, q.open, mode});
        kept.clear();
        const bool cleared = unit.kind == VQDB::MySqlUnitKind::Cleared;
        if ((unit.kind == VQDB::MySqlUnitKind::Command || unit.kind == VQDB::MySqlUnitKind::Delimiter) &&
            !unit.named && unit.end > unit.start + 2)
            commands.emplace_back(unit.start, unit.end);
        const std::size_t from = cleared ? unit.end - 2 : unit.start;
        Statement statement;
        statement.text = s.substr(from, unit.end - from);
        const bool named = unit.named && unit.kind != VQDB::MySqlUnitKind::Delimiter;
        statement.clientLine = unit.kind != VQDB::MySqlUnitKind::Statement && !named;
        // Its share of the reading, from its start on; what stands before
        // it was between statements (a comment) or is a command's, which
        // comes before the statement it stands in.
        while (!quoted.empty() && quoted.front().start < from)
            quoted.pop_front();
        for (const MySqlQuotedText& q : quoted) {
            if (q.start >= unit.end)
                break;
            statement.quoted.push_back({q.start - from, std::min(q.end, unit.end) - from, q.open, q.mode});
        }
        for (const auto& [start, end] : commands)
            if (start >= from && start < unit.end)
                statement.commands.emplace_back(start - from, std::min(end, unit.end) - from);
        while (!commands.empty() && commands.front().first < unit.end)
            commands.pop_front();
        if (unit.kind == VQDB::MySqlUnitKind::Statement) {
            mode = reading::QuotingAfterStatement(s, unit.start, unit.end, mode);
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        }
        if (statement.text.find_first_not_of(" \t\r\n") != std::string::npos)
            out.push_back(std::move(statement));
    }
    return out;
}

// The statements of a PostgreSQL script as psql parts them, by psql's
// reader (at a semicolon outside literals, quoted names, comments and
// brackets, and a routine's BEGIN ... END; at a command that sends the
// query), each with its share of that reading, and as lines of their own
// its meta-commands to where psql ends their words, each before the
// statement it stands in. A statement's text is the query psql sends: the
// meta-commands psql runs while it reads the statement and the rows of a
// COPY psql reads inside it (the rest of the head's line after them) are
// blanks there, line breaks kept. The rows of a COPY ... FROM STDIN are
// data, not statements.
std::vector<Statement> PgStatements(const std::string& s)
{
    std::vector<Statement> out;
    std::deque<std::pair<std::size_t, std::size_t>> quoted, blanks;
    std::size_t unclosed = std::string::npos;
    VQDB::ForEachPsqlUnit(
        s,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind == VQDB::PsqlUnitKind::Quoted) {
                quoted.emplace_back(unit.start, unit.end);
                if (!unit.closed)
                    unclosed = unit.start;
            } else if (unit.kind == VQDB::PsqlUnitKind::CopyRows) {
                blanks.emplace_back(unit.start, unit.end);
            } else if (unit.kind == VQDB::PsqlUnitKind::MetaCommand) {
                blanks.emplace_back(unit.start, unit.next);
                auto reading = std::make_shared<PsqlReading>();
                const std::size_t length = unit.end - unit.start;
                reading->commands.push_back({0, length, length});
                Statement line{s.substr(unit.start, length), true, {}, {}, reading};
                if (line.text.find_first_not_of(" \t\r\n") != std::string::npos)
                    out.push_back(std::move(line));
            } else if (unit.kind == VQDB::PsqlUnitKind::Statement) {
                // With its ";", as written.
                const std::size_t end =
                    unit.how == VQDB::PsqlStatementEnd::Sent && unit.end < s.size() && s[unit.end] == ';'
                        ? unit.end + 1
                        : unit.end;
                Statement statement{s.substr(unit.start, end - unit.start), false, {}, {}, nullptr};
                for (const auto& [from, to] : blanks)
                    for (std::size_t k = std::max(from, unit.start); k < std::min(to, end); ++k)
                        if (statement.text[k - unit.start] != '\n')
                            statement.text[k - unit.start] = ' ';
                blanks.clear();
                auto reading = std::make_shared<PsqlReading>();
                while (!quoted.empty() && quoted.front().first < unit.start)
                    quoted.pop_front();
                while (!quoted.empty() && quoted.front().first < end) {
                    const auto [from, to] = quoted.front();
                    reading->quoted.emplace_back(from - unit.start, std::min(to, end) - unit.start);
                    if (from == unclosed)
                        reading->unclosed = from - unit.start;
                    quoted.pop_front();
                }
                // psql sends a "\\;" as a ";" of the query, which the
                // server ends a statement at: each is a statement of its own.
                std::size_t piece = 0;
                std::size_t inQuoted = 0;
                for (std::size_t k = 0; k <= statement.text.size(); ++k) {
                    while (inQuoted < reading->quoted.size() && reading->quoted[inQuoted].second <= k)
                        ++inQuoted;
                    const bool quotedHere =
                        inQuoted < reading->quoted.size() && reading->quoted[inQuoted].first <= k;
                    const bool ends = k == statement.text.size() ||
                                      (!quotedHere && statement.text.compare(k, 2, "\\;") == 0);
                    if (!ends)
                        continue;
                    const std::size_t to = std::min(k + 2, statement.text.size());
                    auto share = std::make_shared<PsqlReading>();
                    for (const auto& [from, until] : reading->quoted)
                        if (from >= piece && from < to) {
                            share->quoted.emplace_back(from - piece, until - piece);
                            if (from == reading->unclosed)
                                share->unclosed = from - piece;
                        }
                    Statement part{statement.text.substr(piece, to - piece), false, {}, {}, share};
                    if (part.text.find_first_not_of(" \t\r\n") != std::string::npos)
                        out.push_back(std::move(part));
                    if (k == statement.text.size())
                        break;
                    piece = to;
                    k = to - 1;
                }
            }
            return true;
        },
        true);
    return out;
}

std::string Upper(std::string text) { return Vqe::AsciiUpper(std::move(text)); }

// A name of the object as the writer spells it in a script, each part as
// the target keeps it (KeptPart).
using Spelling = std::vector<std::string>;

// The longest part of a name each family keeps: PostgreSQL 63 bytes, the
// MySQL family 64 characters.
constexpr std::size_t kPgNameBytes = 63;
constexpr std::size_t kMySqlNameCharacters = 64;

// A part of a name the converter gives as the target keeps it: PostgreSQL
// cuts it to 63 bytes at a character.
std::string KeptGivenPart(std::string part, bool mySql)
{
    if (!mySql && part.size() > kPgNameBytes) {
        std::size_t keep = kPgNameBytes;
        while (keep > 0 && (static_cast<unsigned char>(part[keep]) & 0xC0) == 0x80)
            --keep;
        part.resize(keep);
    }
    return part;
}

// A part of a name as the target keeps it, or nullopt where the target
// reads no name there (the other family's quoting). PostgreSQL lowers the
// ASCII letters of an unquoted part and keeps a quoted one as it stands,
// each cut to 63 bytes at a character. The MySQL family is left as written:
// under lower_case_table_names = 0 two cases are two tables, and a
// comparison that folded no case never takes one table for another, under
// any setting of the server.
std::optional<std::string> KeptPart(const Token& part, bool mySql)
{
    if (part.kind != Kind::Own && part.kind != Kind::Word)
        return std::nullopt;
    std::string kept = part.text;
    if (mySql)
        return kept;
    if (part.kind == Kind::Word)
        kept = Vqe::AsciiLower(std::move(kept));
    return KeptGivenPart(kept, mySql);
}

std::size_t Utf8Characters(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The parts of a name as the converter gives it (`public.Order Lines`,
// "app"."T", `db`.`t`): a part in either family's quotes is its text with
// the quote undoubled, a bare one runs to the next dot; each is the name
// itself, in its case (the converter's names are the objects' own, not
// text a client folds).
std::vector<std::string> GivenParts(const std::string& name)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < name.size();) {
        std::string part;
        if (name[at] == '`' || name[at] == '"') {
            const char quote = name[at];
            std::size_t end = at + 1;
            for (; end < name.size(); ++end) {
                if (name[end] == quote) {
                    if (end + 1 < name.size() && name[end + 1] == quote) {
                        part += quote;
                        ++end;
                        continue;
                    }
                    break;
                }
                part += name[end];
            }
            at = end < name.size() ? end + 1 : end;
        } else {
            const std::size_t dot = name.find('.', at);
            part = name.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
            at = dot == std::string::npos ? name.size() : dot;
        }
        parts.push_back(part);
        if (at < name.size() && name[at] == '.')
            ++at;
        else if (at < name.size())
            return {};
    }
    return parts;
}

// The spellings of the object that `subjects` give (each a name as the
// converter gives it, GivenParts); a part longer than the target keeps
// counts also in the form the run cuts it to, its beginning, "_" and 8
// hexadecimal digits of its digest. Where the script's own statement that
// makes the object spells it (`made`), that spelling counts, and every
// name of `subjects` counts also where that statement places the object
// (a MySQL-family target drops the source's schema, /OSN names another):
// the converter places the other tables a script names (those of the keys
// it holds) alike.
std::vector<Spelling> Spellings(const std::vector<std::string>& subjects, bool mySql,
                                const std::optional<Spelling>& made = std::nullopt)
{
    std::vector<Spelling> out;
    const auto add = [&](const Spelling& spelling) {
        if (spelling.empty() || std::find(out.begin(), out.end(), spelling) != out.end())
            return;
        out.push_back(spelling);
        if (made && made->size() >= 1 && spelling.size() >= 1) {
            Spelling placed(made->begin(), made->end() - 1);
            placed.push_back(spelling.back());
            if (std::find(out.begin(), out.end(), placed) == out.end())
                out.push_back(placed);
        }
    };
    if (made)
        out.push_back(*made);
    for (const std::string& subject : subjects) {
        const std::vector<std::string> parts = GivenParts(subject);
        Spelling kept, fitted;
        bool cut = false;
        for (const std::string& part : parts) {
            kept.push_back(KeptGivenPart(part, mySql));
            const bool tooLong = mySql ? Utf8Characters(part) > kMySqlNameCharacters : part.size() > kPgNameBytes;
            if (tooLong) {
                cut = true;
                fitted.push_back(mySql ? names::FitName(part, kMySqlNameCharacters, names::LengthUnit::Characters)
                                       : names::FitName(part, kPgNameBytes, names::LengthUnit::Bytes));
            } else {
                fitted.push_back(kept.back());
            }
        }
        add(kept);
        if (cut)
            add(fitted);
    }
    return out;
}

// Whether the relation a statement names (its parts) is the object as the
// writer spells it, every part, the schema's too, as the target keeps it:
// into PostgreSQL "T" beside t, or other.t beside t, is another table.
bool Meant(const std::vector<Token>& parts, const std::vector<Spelling>& spellings, bool mySql)
{
    Spelling kept;
    for (const Token& part : parts) {
        const std::optional<std::string> k = KeptPart(part, mySql);
        if (!k)
            return false;
        kept.push_back(*k);
    }
    return !kept.empty() && std::find(spellings.begin(), spellings.end(), kept) != spellings.end();
}

// The parts of the relation a statement names from `at` on (joined by
// dots); none where no name stands there. `at` is left after it.
std::vector<Token> RelationPartsAt(const Tokens& tokens, std::size_t& at)
{
    std::vector<Token> parts;
    while (at < tokens.size() && tokens[at].kind != Kind::Punct) {
        parts.push_back(tokens[at]);
        ++at;
        if (at + 1 < tokens.size() && IsPunct(tokens[at], '.'))
            ++at;
        else
            break;
    }
    return parts;
}

// The last part of that relation, "" where none stands there.
std::string RelationAt(const Tokens& tokens, std::size_t& at)
{
    const std::vector<Token> parts = RelationPartsAt(tokens, at);
    return parts.empty() ? std::string() : parts.back().text;
}

// The relation's parts as a fault names them, joined by dots.
std::string ShownRelation(const std::vector<Token>& parts)
{
    std::string shown;
    for (const Token& part : parts)
        shown += (shown.empty() ? "" : ".") + part.text;
    return shown;
}

// Whether `name` is one of `names` (the object's names as the source and
// the writer give them, and their parts) in any case, or one longer than
// PostgreSQL keeps (63 bytes) cut as the run cuts it: its beginning, "_"
// and 8 hexadecimal digits, or its first 63 bytes or more. The statement
// that makes the object (or loads it) is read so, since the rules place
// and spell it (a MySQL-family target drops the source's schema, a
// naming option changes the case); it then names the object as the
// writer spells it in that script.
bool NamedAlike(const std::string& name, const std::vector<std::string>& names)
{
    const std::string upper = Upper(name);
    const std::size_t n = upper.size();
    const bool digest = n > 9 && upper[n - 9] == '_' &&
                        std::all_of(upper.end() - 8, upper.end(),
                                    [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    for (const std::string& given : names) {
        const std::string other = Upper(given);
        if (other == upper)
            return true;
        if (other.size() <= 63)
            continue;
        if (digest && other.compare(0, n - 9, upper, 0, n - 9) == 0)
            return true;
        if (n >= 63 && other.compare(0, n, upper) == 0)
            return true;
    }
    return false;
}

// The relation that the statement making (or loading) the object names,
// where `statement` is one: a table script's CREATE TABLE, a view's CREATE
// VIEW, a definition's CREATE SEQUENCE, FUNCTION, PROCEDURE or TRIGGER, a
// load file's LOAD DATA ... INTO TABLE or \COPY.
std::vector<Token> MadeRelation(const Statement& statement, bool mySql, WriterScript script)
{
    const Tokens tokens = StatementTokens(statement, mySql);
    std::size_t at = 0;
    if (tokens.empty())
        return {};
    if (script == WriterScript::Load) {
        if (statement.clientLine && !mySql && tokens.size() > 2 && IsPunct(tokens[0], '\\') &&
            IsWord(tokens[1], "COPY")) {
            at = 2;
            return RelationPartsAt(tokens, at);
        }
        if (!mySql || statement.clientLine || !IsWord(tokens[0], "LOAD"))
            return {};
        for (at = 1; at + 1 < tokens.size(); ++at)
            if (IsWord(tokens[at], "INTO") && IsWord(tokens[at + 1], "TABLE")) {
                at += 2;
                return RelationPartsAt(tokens, at);
            }
        return {};
    }
    if (statement.clientLine || !IsWord(tokens[0], "CREATE"))
        return {};
    std::size_t kind = 0;
    if (script == WriterScript::Table) {
        if (!CreatesTable(tokens, 0, kind))
            return {};
        at = kind + 1;
    } else {
        at = 1;
        SkipWords(tokens, at, {"OR", "REPLACE", "CONSTRAINT", "TEMPORARY", "TEMP", "RECURSIVE"});
        SkipViewAttributes(tokens, at);
        SkipWords(tokens, at, {"CONSTRAINT"});
        const bool made = script == WriterScript::View
                              ? at < tokens.size() && IsWord(tokens[at], "VIEW")
                              : at < tokens.size() && IsOneOf(tokens[at], {"SEQUENCE", "FUNCTION", "PROCEDURE", "TRIGGER"});
        if (!made)
            return {};
        ++at;
    }
    SkipWords(tokens, at, {"IF", "NOT", "EXISTS"});
    return RelationPartsAt(tokens, at);
}

// A function that the writer's own statements call in a script of one
// kind for one family: its name as the target keeps it, with the schema
// where the writer writes one, and the literal its first argument must be
// where the argument says what the call changes.
struct WriterCall {
    QuotingFamily family;
    WriterScript script;
    const char* function;
    const char* firstArgument;  // nullptr: any
};

// Every function that the writers' SELECT statements, the values of their
// SET statements and the statements of their blocks (PostgreSQL's DO, the
// MySQL family's BEGIN NOT ATOMIC) call, for each family and script kind.
// A server function can write or read a file, end other sessions or run a
// program: a call of any other there is a statement the writer did not
// mean. A script kind not listed calls none.
constexpr WriterCall kWriterCalls[] = {
    // A PostgreSQL table's identity or serial column goes on after the
    // loaded keys (the generator's continuation, the rules' setval; into
    // PostgreSQL from it only where the sequence's own value falls short
    // of them), and the session that builds its indexes may use more
    // memory.
    {QuotingFamily::PostgreSql, WriterScript::Table, "setval", nullptr},
    {QuotingFamily::PostgreSql, WriterScript::Table, "pg_get_serial_sequence", nullptr},
    {QuotingFamily::PostgreSql, WriterScript::Table, "pg_sequence_last_value", nullptr},
    {QuotingFamily::PostgreSql, WriterScript::Table, "max", nullptr},
    {QuotingFamily::PostgreSql, WriterScript::Table, "greatest", nullptr},
    {QuotingFamily::PostgreSql, WriterScript::Table, "pg_catalog.set_config", "'maintenance_work_mem'"},
    // A PostgreSQL sequence made into PostgreSQL is set where the source's
    // stands, after its CREATE SEQUENCE.
    {QuotingFamily::PostgreSql, WriterScript::Definition, "pg_catalog.setval", nullptr},
    // A MySQL-family table's foreign keys are checked, whole and in parts,
    // before they are added.
    {QuotingFamily::MySql, WriterScript::Table, "count", nullptr},
    {QuotingFamily::MySql, WriterScript::Table, "min", nullptr},
    {QuotingFamily::MySql, WriterScript::Table, "max", nullptr},
    {QuotingFamily::MySql, WriterScript::Table, "floor", nullptr},
    {QuotingFamily::MySql, WriterScript::Table, "concat", nullptr},
    {QuotingFamily::MySql, WriterScript::Table, "left", nullptr},
    {QuotingFamily::MySql, WriterScript::Table, "database", nullptr},
    {QuotingFamily::MySql, WriterScript::Table, "cast", nullptr},
    // A MySQL-family load keeps a key 0 in its session's sql_mode.
    {QuotingFamily::MySql, WriterScript::Load, "concat_ws", nullptr},
    {QuotingFamily::MySql, WriterScript::Load, "nullif", nullptr},
};

// The words before a parenthesis that open a subquery, a list or a
// clause's condition there, and call no function.
bool OpensNoCall(const Token& token)
{
    return IsOneOf(token, {"EXISTS", "IN", "ARRAY", "ANY", "ALL", "SOME", "NOT", "AND", "OR", "FROM", "JOIN", "ON",
                           "USING", "AS", "SELECT", "WHERE", "THEN", "ELSE", "WHEN", "IF", "ELSEIF", "ELSIF", "WHILE",
                           "UNTIL", "RETURN", "VALUES", "CASE", "IS", "BY", "LATERAL", "WITH", "UNION", "INTERSECT",
                           "EXCEPT", "ROW", "DISTINCT", "INTO", "HAVING", "SET", "DEFAULT", "LIKE", "BETWEEN", "GROUP",
                           "LIMIT", "OFFSET", "EXCEPTION"});
}

// A call the writer does not make: the function's name as the statement
// writes it, and where it stands among the tokens.
struct Call {
    std::string function;
    std::size_t at;
};

// The first call in `tokens` (read from `text`) from `from` to `to` of a
// function that the writer calls in no script of `script`'s kind, or one
// of its own whose first argument is not the writer's. A name right after
// AS or :: is a type (CAST(x AS DECIMAL(10, 2)), '1'::numeric(3)), not a
// call.
std::optional<Call> UnmeantCall(const Tokens& tokens, const std::string& text, std::size_t from,
                                       std::size_t to, bool mySql, WriterScript script)
{
    const QuotingFamily family = mySql ? QuotingFamily::MySql : QuotingFamily::PostgreSql;
    for (std::size_t open = from + 1; open < to; ++open) {
        const Token& name = tokens[open - 1];
        if (!IsPunct(tokens[open], '(') || (name.kind != Kind::Word && name.kind != Kind::Own))
            continue;
        if (name.kind == Kind::Word && OpensNoCall(name))
            continue;
        std::size_t first = open - 1;
        while (first >= from + 2 && IsPunct(tokens[first - 1], '.') &&
               (tokens[first - 2].kind == Kind::Word || tokens[first - 2].kind == Kind::Own))
            first -= 2;
        if (first > from && (IsWord(tokens[first - 1], "AS") || IsPunct(tokens[first - 1], ':')))
            continue;
        std::string called, shown;
        for (std::size_t k = first; k < open; k += 2) {
            std::string part = *KeptPart(tokens[k], mySql);
            // The MySQL family takes a function's name in any case.
            if (mySql)
                part = Vqe::AsciiLower(std::move(part));
            called += (k == first ? "" : ".") + part;
            shown += (k == first ? "" : ".") + tokens[k].text;
        }
        // The first argument as it stands, up to its comma or the call's
        // end at the call's own depth.
        std::size_t end = open + 1;
        for (int depth = 0; end < to; ++end) {
            if (IsPunct(tokens[end], '('))
                ++depth;
            else if (IsPunct(tokens[end], ')') && depth-- == 0)
                break;
            else if (depth == 0 && IsPunct(tokens[end], ','))
                break;
        }
        std::string argument;
        if (end < tokens.size() && tokens[end].from >= tokens[open].to)
            argument = text.substr(tokens[open].to, tokens[end].from - tokens[open].to);
        argument.erase(0, argument.find_first_not_of(" \t\r\n"));
        argument.erase(argument.find_last_not_of(" \t\r\n") + 1);
        const bool listed = std::any_of(std::begin(kWriterCalls), std::end(kWriterCalls), [&](const WriterCall& call) {
            return call.family == family && call.script == script && called == call.function &&
                   (!call.firstArgument || argument == call.firstArgument);
        });
        if (!listed)
            return Call{shown, first};
    }
    return std::nullopt;
}

// Whether `shown`, a DELIMITER line of a MySQL-family script the writer
// made, is one in the writer's own form: the word, one of the delimiters it
// writes (";" after a block, its own blocks' tags, and those a converted
// definition is written under), and nothing after them.
bool WriterDelimiterLine(const std::string& shown)
{
    std::string line = shown;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    if (line.size() < 11 || line.compare(0, 10, "DELIMITER ") != 0)
        return false;
    const std::string delimiter = line.substr(10);
    for (const char* own : {";", ";;", "$$", "//", kMySqlForeignKeyDelimiter, kMySqlPieceDelimiter})
        if (delimiter == own)
            return true;
    return false;
}

// Whether `shown`, a psql meta-command of a PostgreSQL script the writer
// made, is one of the writer's psql lines in the one form it writes it:
// those a converted file of SQL holds too (OwnPsqlLine: the conditions on
// ERROR, a warning, the encoding, the stop at a first error), the \gset
// after a query of its own and the \if on the variable that query set, and
// in a load file its conditions on the pieces and its word on a piece not
// kept. No other \set, \if or output line: a setting of another variable
// changes how psql reads the rest of the script (SINGLELINE, AUTOCOMMIT),
// and psql runs a back-quoted text of a meta-command's line in the shell.
bool WriterPsqlLine(const std::string& shown, bool load)
{
    std::string line = shown;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    if (OwnPsqlLine(line) || line == "\\gset")
        return true;
    const auto testsOneOf = [&line](std::initializer_list<const char*> variables) {
        return std::any_of(variables.begin(), variables.end(),
                           [&line](const char* variable) { return line == std::string("\\if :") + variable; });
    };
    if (testsOneOf({kPgKeyFreeVariable, kPgKeyBuiltVariable, kPgKeyDroppedVariable}))
        return true;
    return load && (testsOneOf({kPgPieceWholeVariable, kPgPieceRestVariable, kPgPieceKeptVariable}) ||
                    line == kPgPieceNotKeptLine);
}

// The statement kinds a script of each kind holds, as the writer makes
// them, and the relation each names.
std::optional<QuotingFault> CheckStatement(const Statement& statement, bool mySql, WriterScript script,
                                           const std::vector<Spelling>& spellings)
{
    const Tokens tokens = StatementTokens(statement, mySql);
    if (tokens.empty())
        return std::nullopt;
    std::string shown = statement.text.substr(statement.text.find_first_not_of(" \t\r\n"));
    if (const std::size_t line = shown.find('\n'); line != std::string::npos)
        shown = shown.substr(0, line);
    else if (!statement.clientLine && !shown.empty() && shown.back() == ';')
        shown.pop_back();
    const char* what = script == WriterScript::Table        ? "a table's script"
                       : script == WriterScript::View       ? "a view's script"
                       : script == WriterScript::Definition ? "the script of its definition"
                                                            : "a load file";
    const char* noun = script == WriterScript::Table        ? "table's script"
                       : script == WriterScript::View       ? "view's script"
                       : script == WriterScript::Definition ? "script of a definition"
                                                            : "load file";
    const auto unmeant = [&]() {
        return QuotingFault{shown, std::string("the statement is none that the writer puts in ") + what +
                                       ", and the client would run it"};
    };
    const auto unmeantCall = [&](const std::string& function) {
        return QuotingFault{shown, "the statement calls the function " + function + ", which the writer calls in no " +
                                       noun + ", and the server would run it"};
    };
    const auto subject = [&](std::size_t at) -> std::optional<QuotingFault> {
        const std::vector<Token> parts = RelationPartsAt(tokens, at);
        if (!Meant(parts, spellings, mySql))
            return QuotingFault{parts.empty() ? shown : ShownRelation(parts),
                                std::string("the statement names a relation that is not the one the writer put in ") +
                                    what + ", and the client would run it"};
        return std::nullopt;
    };
    const bool load = script == WriterScript::Load;
    if (statement.clientLine) {
        // The client's own lines the writers put in: DELIMITER; psql's
        // settings and conditions; a load file's \COPY of its table.
        const std::vector<std::string>& writers =
            WriterClientLines(mySql ? QuotingFamily::MySql : QuotingFamily::PostgreSql);
        if (load && std::find(writers.begin(), writers.end(), shown) != writers.end())
            return std::nullopt;
        if (mySql) {
            if (WriterDelimiterLine(shown))
                return std::nullopt;
            return QuotingFault{shown, std::string("the script holds the client's command ") + shown.substr(0, 2) +
                                           " outside a string, which the writer puts in no " +
                                           (load ? "load file in that form" : "script")};
        }
        if (tokens.size() < 2 || tokens[1].kind != Kind::Word)
            return QuotingFault{shown, std::string("the script holds a psql meta-command the writer puts in no ") +
                                           (load ? "load file in that form" : "such script")};
        const std::string command = Upper(tokens[1].text);
        if (command == "COPY" && load) {
            std::size_t at = 2;
            if (auto fault = subject(at))
                return fault;
            // PROGRAM only in the writer's own form, which reads the rest of the data file.
            const std::size_t program = Upper(shown).find(" PROGRAM ");
            if (program == std::string::npos ||
                shown.compare(program, std::strlen(kPieceRestProgram), kPieceRestProgram) == 0)
                return std::nullopt;
            return QuotingFault{shown, "the \\COPY runs a program the writer does not make"};
        }
        if (WriterPsqlLine(shown, load))
            return std::nullopt;
        return QuotingFault{shown, "the script holds psql's command \\" + tokens[1].text +
                                       ", which the writer puts in no such script in that form"};
    }
    std::size_t at = 0;
    const Token& first = tokens[0];
    const auto word = [&](std::size_t k, const char* w) { return k < tokens.size() && IsWord(tokens[k], w); };
    if (IsWord(first, "SET")) {
        // The session's own settings, none of the server's, the rights' or
        // a password.
        if (word(1, "GLOBAL") || word(1, "PERSIST") || word(1, "PERSIST_ONLY") || word(1, "PASSWORD") ||
            word(1, "ROLE") || word(1, "DEFAULT") || (word(1, "SESSION") && word(2, "AUTHORIZATION")) ||
            word(1, "STATEMENT"))
            return unmeant();
        for (const Token& token : tokens)
            if (IsOneOf(token, {"GLOBAL", "PERSIST", "PERSIST_ONLY"}))
                return unmeant();
        // The MySQL family's values may call functions.
        if (const auto call = UnmeantCall(tokens, statement.text, 0, tokens.size(), mySql, script))
            return unmeantCall(call->function);
        return std::nullopt;
    }
    if (script == WriterScript::Definition) {
        // DROP, CREATE [OR REPLACE] [DEFINER = ...] [CONSTRAINT], ALTER or
        // COMMENT ON of a sequence, routine or trigger of the object's name.
        static const std::initializer_list<const char*> kinds = {"SEQUENCE", "FUNCTION", "PROCEDURE", "TRIGGER"};
        if (IsOneOf(first, {"DROP", "CREATE", "ALTER"})) {
            at = 1;
            SkipWords(tokens, at, {"OR", "REPLACE", "CONSTRAINT", "TEMPORARY", "TEMP", "UNLOGGED"});
            SkipViewAttributes(tokens, at);
            SkipWords(tokens, at, {"CONSTRAINT"});
            if (at >= tokens.size() || !IsOneOf(tokens[at], kinds))
                return unmeant();
            ++at;
            SkipWords(tokens, at, {"IF", "NOT", "EXISTS"});
            return subject(at);
        }
        if (IsWord(first, "COMMENT") && word(1, "ON") && at + 2 < tokens.size() && IsOneOf(tokens[2], kinds))
            return subject(3);
    }
    if (IsWord(first, "SELECT") && script != WriterScript::View) {
        // The writers' probes and settings, calling only the functions
        // they call; never one that writes a file, nor into PostgreSQL one
        // that makes a table (SELECT ... INTO t).
        for (std::size_t k = 0; k + 1 < tokens.size(); ++k)
            if (IsWord(tokens[k], "INTO") &&
                (!mySql || IsWord(tokens[k + 1], "OUTFILE") || IsWord(tokens[k + 1], "DUMPFILE")))
                return unmeant();
        if (const auto call = UnmeantCall(tokens, statement.text, 0, tokens.size(), mySql, script))
            return unmeantCall(call->function);
        return std::nullopt;
    }
    if (IsWord(first, "DROP")) {
        at = 1;
        SkipWords(tokens, at, {"TEMPORARY"});
        const bool view = word(at, "VIEW");
        if (word(at, "TRIGGER") && script == WriterScript::Table) {
            // DROP TRIGGER [IF EXISTS] name [ON table].
            ++at;
            SkipWords(tokens, at, {"IF", "EXISTS"});
            RelationAt(tokens, at);
            return word(at, "ON") ? subject(at + 1) : std::nullopt;
        }
        if (word(at, "INDEX") && script == WriterScript::Table) {
            // DROP INDEX name [ON table] (the MySQL family's): its table.
            ++at;
            SkipWords(tokens, at, {"IF", "EXISTS", "CONCURRENTLY"});
            RelationAt(tokens, at);
            return word(at, "ON") ? subject(at + 1) : std::nullopt;
        }
        if (!(view ? script == WriterScript::View : word(at, "TABLE") && script != WriterScript::Load))
            return unmeant();
        ++at;
        SkipWords(tokens, at, {"IF", "EXISTS"});
        for (;;) {
            if (auto fault = subject(at))
                return fault;
            RelationAt(tokens, at);
            if (at < tokens.size() && IsPunct(tokens[at], ','))
                ++at;
            else
                return std::nullopt;
        }
    }
    if (IsWord(first, "CREATE") && script != WriterScript::Load) {
        std::size_t kind = 0;
        if (CreatesTable(tokens, 0, kind) && script == WriterScript::Table) {
            at = kind + 1;
            SkipWords(tokens, at, {"IF", "NOT", "EXISTS"});
            return subject(at);
        }
        at = 1;
        SkipWords(tokens, at, {"OR", "REPLACE", "UNIQUE", "FULLTEXT", "SPATIAL", "TEMPORARY", "TEMP", "RECURSIVE"});
        SkipViewAttributes(tokens, at);
        if (word(at, "VIEW") && script == WriterScript::View) {
            ++at;
            SkipWords(tokens, at, {"IF", "NOT", "EXISTS"});
            return subject(at);
        }
        if (word(at, "TRIGGER") && script == WriterScript::Table) {
            // A trigger of the table itself (the one that keeps its
            // ON UPDATE columns): BEFORE|AFTER ... ON the table.
            while (at < tokens.size() && !IsWord(tokens[at], "ON"))
                ++at;
            return subject(at + 1);
        }
        if (word(at, "FUNCTION") && script == WriterScript::Table && !mySql) {
            // That trigger's function, which the table's name names
            // ("<table>_on_update"), returning a trigger.
            ++at;
            const std::string name = RelationAt(tokens, at);
            const std::string ending = "_ON_UPDATE";
            const std::string upper = Upper(name);
            const bool own = upper.size() > ending.size() &&
                             upper.compare(upper.size() - ending.size(), ending.size(), ending) == 0;
            const bool trigger = at + 3 < tokens.size() && IsPunct(tokens[at], '(') && IsPunct(tokens[at + 1], ')') &&
                                 IsWord(tokens[at + 2], "RETURNS") && IsWord(tokens[at + 3], "TRIGGER");
            return own && trigger ? std::nullopt : std::optional<QuotingFault>(unmeant());
        }
        // A PostgreSQL collation the source's DBA created, which a column
        // of the table takes, made where it is missing: the server wrote
        // its name and options quoted (format's %I and %L).
        if (word(at, "COLLATION") && script == WriterScript::Table && !mySql)
            return std::nullopt;
        if (word(at, "INDEX") && script == WriterScript::Table) {
            while (at < tokens.size() && !IsWord(tokens[at], "ON"))
                ++at;
            ++at;
            SkipWords(tokens, at, {"ONLY"});
            return subject(at);
        }
        return unmeant();
    }
    if (IsWord(first, "ALTER") && script != WriterScript::Load) {
        // PostgreSQL into PostgreSQL, a serial's sequence owned by its
        // column again: ALTER SEQUENCE name OWNED BY table.column, the
        // table the writer's.
        if (!mySql && script == WriterScript::Table && word(1, "SEQUENCE")) {
            at = 2;
            RelationAt(tokens, at);
            if (!word(at, "OWNED") || !word(at + 1, "BY"))
                return unmeant();
            at += 2;
            std::vector<Token> parts = RelationPartsAt(tokens, at);
            if (at < tokens.size() && !IsPunct(tokens[at], ';'))
                return unmeant();
            if (!parts.empty())
                parts.pop_back();
            if (!Meant(parts, spellings, mySql))
                return QuotingFault{parts.empty() ? shown : ShownRelation(parts),
                                    std::string("the statement names a relation that is not the one the writer put "
                                                "in ") + what + ", and the client would run it"};
            return std::nullopt;
        }
        if (!(word(1, "TABLE") || (word(1, "VIEW") && script == WriterScript::View)))
            return unmeant();
        at = 2;
        SkipWords(tokens, at, {"ONLY", "IF", "EXISTS"});
        return subject(at);
    }
    if (IsWord(first, "COMMENT") && word(1, "ON") && script != WriterScript::Load) {
        at = 2;
        SkipWords(tokens, at, {"MATERIALIZED", "FOREIGN"});
        if (word(at, "TABLE") || word(at, "VIEW"))
            return subject(at + 1);
        if (word(at, "COLUMN")) {
            ++at;
            // relation.column: the relation is the parts before the last.
            std::vector<Token> parts = RelationPartsAt(tokens, at);
            if (!parts.empty())
                parts.pop_back();
            if (!Meant(parts, spellings, mySql))
                return QuotingFault{parts.empty() ? shown : ShownRelation(parts),
                                    std::string("the statement names a relation that is not the one the writer put "
                                                "in ") + what + ", and the client would run it"};
            return std::nullopt;
        }
        if (word(at, "CONSTRAINT") || word(at, "TRIGGER") || word(at, "RULE") || word(at, "POLICY")) {
            ++at;
            RelationAt(tokens, at);
            return word(at, "ON") ? subject(at + 1) : unmeant();
        }
        if (word(at, "INDEX") || word(at, "SEQUENCE"))
            return std::nullopt;
        return unmeant();
    }
    // The writer's conditional steps, PostgreSQL's DO block and the MySQL
    // family's compound statement: each statement of the body is read on
    // its own, where one ends (;) and where a branch, a handler or a loop
    // begins one.
    // Its conditions and values may call only the functions the writer's
    // own blocks call; the definitions it holds (ALTER TABLE, CREATE TYPE,
    // a declaration's type) are not read for calls.
    const auto bodyFault = [&](const Tokens& body, const std::string& bodyText,
                               std::size_t from) -> std::optional<QuotingFault> {
        std::vector<bool> definition(body.size(), false);
        for (std::size_t k = from; k < body.size(); ++k) {
            const bool starts = k == from || IsPunct(body[k - 1], ';') ||
                                IsOneOf(body[k - 1], {"THEN", "ELSE", "DO", "LOOP", "REPEAT", "BEGIN"});
            if (!starts || IsPunct(body[k], ';'))
                continue;
            std::size_t stop = k;
            while (stop < body.size() && !IsPunct(body[stop], ';'))
                ++stop;
            const auto has = [&](std::initializer_list<const char*> words) {
                for (std::size_t j = k; j < stop; ++j)
                    if (IsOneOf(body[j], words))
                        return true;
                return false;
            };
            const Token& head = body[k];
            if (IsWord(head, "DECLARE") || (IsOneOf(head, {"ALTER", "CREATE"}) && k + 1 < stop &&
                                            IsOneOf(body[k + 1], {"TABLE", "TYPE"})))
                for (std::size_t j = k; j < stop && !IsWord(body[j], "DEFAULT"); ++j)
                    definition[j] = true;
            if (IsOneOf(head, {"DECLARE", "IF", "ELSEIF", "ELSIF", "ELSE", "END", "SIGNAL", "RESIGNAL", "LEAVE",
                               "ITERATE", "WHILE", "LOOP", "REPEAT", "UNTIL", "CASE", "WHEN", "BEGIN", "EXCEPTION",
                               "RAISE", "RETURN", "NULL", "EXIT", "CONTINUE"}))
                continue;
            if (IsWord(head, "SET") && !has({"GLOBAL", "PERSIST", "PERSIST_ONLY", "PASSWORD", "ROLE", "AUTHORIZATION"}))
                continue;
            if (IsWord(head, "SELECT") && !has({"OUTFILE", "DUMPFILE"}))
                continue;
            // An enumeration type the table's columns take.
            if (!mySql && IsWord(head, "CREATE") && k + 1 < stop && IsWord(body[k + 1], "TYPE") && has({"ENUM"}))
                continue;
            if (IsWord(head, "ALTER") && script == WriterScript::Table && k + 1 < body.size() &&
                IsWord(body[k + 1], "TABLE")) {
                std::size_t name = k + 2;
                SkipWords(body, name, {"ONLY", "IF", "EXISTS"});
                const std::vector<Token> relation = RelationPartsAt(body, name);
                if (!Meant(relation, spellings, mySql))
                    return QuotingFault{relation.empty() ? head.text : ShownRelation(relation),
                                        std::string("the statement names a relation that is not the one the writer "
                                                    "put in ") + what + ", and the client would run it"};
                continue;
            }
            return QuotingFault{head.text, std::string("the block holds a statement that the writer puts in no ") +
                                               noun + ", and the server would run it"};
        }
        for (std::size_t k = from; k < body.size();) {
            std::size_t end = k;
            while (end < body.size() && !definition[end])
                ++end;
            if (const auto call = UnmeantCall(body, bodyText, k, end, mySql, script)) {
                // The block's line that calls it.
                const std::size_t at = body[call->at].from;
                const std::size_t begin = bodyText.rfind('\n', at);
                std::string line = bodyText.substr(begin == std::string::npos ? 0 : begin + 1);
                line = line.substr(line.find_first_not_of(" \t"));
                line = line.substr(0, line.find('\n'));
                return QuotingFault{line, "the block calls the function " + call->function +
                                              ", which the writer calls in no " + noun + ", and the server would run it"};
            }
            k = end;
            while (k < body.size() && definition[k])
                ++k;
        }
        return std::nullopt;
    };
    if (script == WriterScript::Table && !mySql && IsWord(first, "DO")) {
        // The block's body, the first dollar-quoted text psql read in it,
        // which the server runs: read as a text of its own, as the server
        // reads it.
        const std::string& text = statement.text;
        for (const auto& [open, end] : statement.psql->quoted) {
            if (text[open] != '$')
                continue;
            const std::size_t tagEnd = text.find('$', open + 1);
            const std::size_t length = tagEnd + 1 - open;
            if (statement.psql->unclosed == open || end - open < 2 * length)
                return unmeant();
            const std::string body = text.substr(tagEnd + 1, end - length - tagEnd - 1);
            return bodyFault(PgTokens(body), body, 0);
        }
        return unmeant();
    }
    if ((script == WriterScript::Table || load) && mySql && IsWord(first, "BEGIN") && word(1, "NOT") &&
        word(2, "ATOMIC"))
        return bodyFault(tokens, statement.text, 3);
    if (load) {
        if (mySql && IsWord(first, "LOAD") && word(1, "DATA")) {
            for (at = 2; at + 1 < tokens.size(); ++at)
                if (IsWord(tokens[at], "INTO") && IsWord(tokens[at + 1], "TABLE"))
                    return subject(at + 2);
            return unmeant();
        }
        // The transaction of a load, its warnings, and a piece's commit
        // read from the descriptor the import gives it.
        if (IsOneOf(first, {"BEGIN", "COMMIT", "ROLLBACK", "START"}) || (IsWord(first, "SHOW") && word(1, "WARNINGS")))
            return std::nullopt;
        if (mySql && shown == "source /dev/fd/4")
            return std::nullopt;
        if (!mySql && IsWord(first, "TRUNCATE")) {
            at = 1;
            SkipWords(tokens, at, {"TABLE", "ONLY"});
            return subject(at);
        }
    }
    return unmeant();
}

} // namespace

const std::vector<std::string>& WriterClientLines(QuotingFamily family)
{
    static const std::vector<std::string> mySql = {kMySqlPieceShellLine};
    static const std::vector<std::string> pg = {kPgPieceWholeLine, kPgPieceRestLine, kPgPieceDrainLine,
                                                kPgPieceKeptLine};
    return family == QuotingFamily::MySql ? mySql : pg;
}

std::vector<std::string> NameParts(const std::string& name, QuotingFamily family)
{
    std::vector<std::string> parts;
    for (const Token& token : family == QuotingFamily::MySql ? MySqlTokens(name) : PgTokens(name))
        if (token.kind != Kind::Punct)
            parts.push_back(token.text);
    return parts;
}

std::optional<QuotingFault> CheckOneTableName(const std::string& name, QuotingFamily family,
                                              const std::vector<std::string>& subjects)
{
    const bool mySql = family == QuotingFamily::MySql;
    const char quote = mySql ? '`' : '"';
    const Tokens tokens = mySql ? MySqlTokens(name) : PgTokens(name);
    const std::size_t first = name.find_first_not_of(" \t");
    const std::size_t end = name.find_last_not_of(" \t") + 1;
    if (tokens.empty() || first == std::string::npos)
        return QuotingFault{name, "is no name at all"};
    // The tokenizer passes over comments, literals and blanks without a
    // token of their own: any text between the parts and their dots is one
    // of those, which a name never holds.
    std::size_t at = first;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.from != at)
            return QuotingFault{name, "holds text that is no part of a name (a comment, a literal or a blank) before " +
                                          name.substr(token.from, token.to - token.from)};
        at = token.to;
        if (i % 2 == 1) {
            if (!IsPunct(token, '.'))
                return QuotingFault{name, "holds " + token.text + " after a name, which no name holds"};
            continue;
        }
        if (token.kind == Kind::Foreign)
            return QuotingFault{name, "holds a part in the other family's quoting"};
        if (token.kind != Kind::Own && token.kind != Kind::Word)
            return QuotingFault{name, "holds " + token.text + " where a name's part should stand"};
        if (token.kind == Kind::Own) {
            // A quote left open runs to the end of the text.
            std::string closed(1, quote);
            for (const char c : token.text)
                closed += c == quote ? std::string(2, c) : std::string(1, c);
            closed += quote;
            if (name.compare(token.from, token.to - token.from, closed) != 0)
                return QuotingFault{name, "holds a quoted part that is not closed"};
        }
    }
    if (at != end)
        return QuotingFault{name, "holds text that is no part of a name (a comment, a literal or a blank) at its end"};
    if (tokens.size() % 2 == 0)
        return QuotingFault{name, "ends in a dot"};
    std::vector<Token> parts;
    for (std::size_t i = 0; i < tokens.size(); i += 2)
        parts.push_back(tokens[i]);
    if (!Meant(parts, Spellings(subjects, mySql), mySql))
        return QuotingFault{name, "is not the table's own name as the writer spells it"};
    return std::nullopt;
}

namespace {

// The spelling that MadeObjectName gives.
std::optional<Spelling> MadeSpelling(const std::string& text, bool mySql, WriterScript kind,
                                     const std::vector<std::string>& subjects,
                                     const std::vector<std::string>& sourceNames)
{
    std::vector<std::string> names = sourceNames;
    for (const std::string& subject : subjects) {
        names.push_back(subject);
        for (const std::string& part : GivenParts(subject))
            names.push_back(part);
    }
    // Only where every such statement names it alike: one added before
    // the writer's own (a CREATE TABLE "T" before t's) spells nothing.
    std::optional<Spelling> madeAs;
    for (const Statement& statement : mySql ? MySqlStatements(text) : PgStatements(text)) {
        const std::vector<Token> made = MadeRelation(statement, mySql, kind);
        if (made.empty())
            continue;
        Spelling kept;
        for (const Token& part : made)
            if (const std::optional<std::string> k = KeptPart(part, mySql); k && NamedAlike(part.text, names))
                kept.push_back(*k);
        if (kept.size() != made.size() || (madeAs && *madeAs != kept))
            return std::nullopt;
        madeAs = kept;
    }
    return madeAs;
}

} // namespace

std::string MadeObjectName(const std::string& script, QuotingFamily family, WriterScript kind,
                           const std::vector<std::string>& subjects, const std::vector<std::string>& sourceNames)
{
    const bool mySql = family == QuotingFamily::MySql;
    const std::optional<Spelling> made = MadeSpelling(WithoutPartMarks(script), mySql, kind, subjects, sourceNames);
    if (!made)
        return {};
    // As the target keeps it, each part in the family's own quotes.
    const char quote = mySql ? '`' : '"';
    std::string name;
    for (const std::string& part : *made) {
        name += name.empty() ? "" : ".";
        name += quote;
        for (const char c : part)
            name += c == quote ? std::string(2, c) : std::string(1, c);
        name += quote;
    }
    return name;
}

std::optional<QuotingFault> CheckMeantStatements(const std::string& script, QuotingFamily family, WriterScript kind,
                                                 const std::vector<std::string>& subjects,
                                                 const std::vector<std::string>& sourceNames, const std::string& made)
{
    const bool mySql = family == QuotingFamily::MySql;
    const std::string text = WithoutPartMarks(script);
    std::optional<Spelling> madeAs = MadeSpelling(text, mySql, kind, subjects, sourceNames);
    if (!madeAs && !made.empty()) {
        madeAs = Spelling();
        for (const Token& part : mySql ? MySqlTokens(made) : PgTokens(made))
            if (const std::optional<std::string> k = KeptPart(part, mySql))
                madeAs->push_back(*k);
    }
    const std::vector<Spelling> spellings = Spellings(subjects, mySql, madeAs);
    const std::vector<Statement> statements = mySql ? MySqlStatements(text) : PgStatements(text);
    for (const Statement& statement : statements)
        if (auto fault = CheckStatement(statement, mySql, kind, spellings))
            return fault;
    return std::nullopt;
}

namespace {

} // namespace

std::optional<QuotingFault> CheckNameQuoting(const std::string& script, QuotingFamily family,
                                             const std::vector<std::string>& sourceNames, bool writerScript)
{
    const bool mySql = family == QuotingFamily::MySql;
    const std::unordered_set<std::string> names(sourceNames.begin(), sourceNames.end());
    // The client's shell commands are told before all.
    if (mySql && writerScript)
        if (auto fault = MySqlClientCommand(script, false))
            return fault;
    return CheckTokens(mySql ? MySqlTokens(script) : PgTokens(script), mySql, names, writerScript,
                       writerScript && !mySql);
}

std::optional<QuotingFault> CheckScriptNameQuoting(const std::string& script, QuotingFamily family,
                                                   std::vector<std::string> placedNames)
{
    const bool mySql = family == QuotingFamily::MySql;
    // Each walk holds the tokens of the statement at hand; the names carry
    // from statement to statement, each once (a file of SQL names its few
    // tables in every statement).
    const ScriptTokens tokens(script, mySql);
    std::unordered_set<std::string> names(std::make_move_iterator(placedNames.begin()),
                                          std::make_move_iterator(placedNames.end()));
    const std::optional<QuotingFault> misplaced = TakeRelationNames(tokens, mySql, names);
    names.erase(std::string());
    // A placed name in the other family's quoting is told first, with what
    // the target's client makes of it; a shell command of the client
    // before it.
    if (mySql)
        if (auto fault = MySqlClientCommand(script, false))
            return fault;
    if (auto fault = CheckTokens(tokens, mySql, names, false, !mySql))
        return fault;
    return misplaced;
}

std::optional<QuotingFault> CheckScriptClientCommands(const std::string& script, QuotingFamily family)
{
    const bool mySql = family == QuotingFamily::MySql;
    if (mySql)
        return MySqlClientCommand(script, true);
    const auto look = [&](bool undecidedRowsAsScript) -> std::optional<QuotingFault> {
        const ScriptTokens tokens(script, mySql, undecidedRowsAsScript);
        // The end of the meta-command judged last: the tokens of its words
        // are its own.
        std::size_t commandEnd = 0;
        for (std::size_t at = 0; at < tokens.size(); ++at) {
            KeepFrom(tokens, at == 0 ? 0 : at - 1);
            const Token& token = tokens[at];
            if (token.from < commandEnd)
                continue;
            if (IsPunct(token, '\\')) {
                // A meta-command psql reads is one step of the reading, to
                // where psql reads on; a backslash read as script (in rows
                // psql may read either way) begins one up to the next
                // backslash or the line's end.
                std::size_t end = token.to;
                if (end <= token.from + 1) {
                    end = script.find_first_of("\\\n", token.from + 1);
                    if (end == std::string::npos)
                        end = script.size();
                }
                commandEnd = end;
                std::string text = script.substr(token.from, end - token.from);
                while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
                    text.pop_back();
                if (!OwnPsqlLine(text)) {
                    const std::string name = PsqlCommandName(text);
                    return QuotingFault{name, "the script holds psql's command " + name +
                                                  ", which psql runs itself and the converter never writes in "
                                                  "that form, outside a string"};
                }
                continue;
            }
            if (IsPunct(token, ':'))
                if (const std::string variable = PsqlInterpolation(script, token.from); !variable.empty())
                    return QuotingFault{variable, "the script holds " + variable +
                                                      " outside a string, where psql puts the value of its "
                                                      "variable, which the converter never writes"};
            if (!mySql && tokens[at].kind == Kind::Punct && tokens[at].text == "/*")
                return QuotingFault{"/*", "the script holds a comment that PostgreSQL never closes, since a \"/*\" "
                                          "inside it opens another: what follows its first \"*/\" would never run"};
        }
        return std::nullopt;
    };
    // Rows psql may read either way are looked at both ways.
    if (auto fault = look(false))
        return fault;
    if (!mySql && ReadPsql(script)->undecided)
        return look(true);
    return std::nullopt;
}

std::optional<QuotingFault> CheckLoadScriptWords(const std::string& written, const std::string& translated)
{
    if (translated == written)
        return std::nullopt;
    std::size_t differs = 0;
    while (differs < written.size() && differs < translated.size() && written[differs] == translated[differs])
        ++differs;
    // The shell words of the writer's script as the shell splits them: a
    // quoted stretch ('...' as it stands, "..." and a bare backslash with
    // their escapes) belongs to its word; blanks and the shell's operators
    // end one.
    std::string word, lastWord;
    bool inWord = false;
    for (std::size_t at = 0; at < written.size();) {
        const char c = written[at];
        if (std::isspace(static_cast<unsigned char>(c)) || std::strchr(";&|<>()", c) != nullptr) {
            if (inWord && at > differs)
                break;
            if (inWord)
                lastWord = word;
            inWord = false;
            word.clear();
            ++at;
            continue;
        }
        const std::size_t start = at;
        if (c == '\'')
            at = SkipQuoted(written, at, '\'', false);
        else if (c == '"')
            at = SkipQuoted(written, at, '"', true);
        else
            at += c == '\\' && at + 1 < written.size() ? 2 : 1;
        word += written.substr(start, at - start);
        inWord = true;
    }
    if (!inWord || word.empty())
        word = lastWord;
    return QuotingFault{word, "the load script the rules gave back does not hold it as the writer quoted it for the "
                              "shell, and the client line would run otherwise"};
}

} // namespace DDL
