// The one reader of a script's statements (see the header): a pass over the
// text that steps over literals, quoted names, comments, client lines and
// COPY rows, and gives each statement's extent.
#include "texthelpers/ScriptStatements.h"

#include "strings/AsciiCase.h"
#include "texthelpers/CopyFromStdin.h"
#include "texthelpers/StringsSetting.h"

#include <algorithm>
#include <iterator>
#include <optional>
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
        // PostgreSQL ends a line comment at a carriage return too; sqlite3
        // and the MySQL family at a line feed only.
        const std::size_t end = m_d == ScriptDialect::PostgreSql ? m_t.find_first_of("\r\n", i) : m_t.find('\n', i);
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
// after standard_conforming_strings was set off, but U&'..', which psql
// reads without escapes whatever the setting), never in SQLite.
bool ScriptLexer::BackslashEscapes(std::size_t i) const
{
    if (m_d == ScriptDialect::MySql)
        return true;
    if (m_d != ScriptDialect::PostgreSql || m_t[i] != '\'')
        return false;
    if (m_plainEscapes)
        return !(i >= 2 && m_t[i - 1] == '&' && (m_t[i - 2] == 'U' || m_t[i - 2] == 'u') &&
                 (i < 3 || !IsScriptWordByte(m_t[i - 3])));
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

} // namespace

namespace {

// psql's \copy, which psql alone of its commands knows in any letter case
// (\COPY loads rows as \copy does; \Q, \IF or \G is a command it refuses).
bool IsPsqlCopyCommand(std::string_view name) { return AsciiSameNoCase(name, "copy"); }

// The words of \copy's arguments as psql cuts them: blanks (" \t\n\r",
// no form feed) part them; a byte of `delims` is a word alone; a word that
// opens with a byte of `quotes` (or with E' where `eStrings`) runs to its
// closing quote, a doubled quote being one and a backslash stepping over
// the next byte inside an E'' string; any other word runs to a blank, a
// delimiter or a quote. The quotes stay in the word.
class CopyArgumentWords {
public:
    explicit CopyArgumentWords(std::string_view s) : m_s(s) {}

    std::optional<std::string_view> Next(std::string_view delims, std::string_view quotes, bool eStrings = false)
    {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        const auto in = [](std::string_view set, char c) { return set.find(c) != std::string_view::npos; };
        const std::size_t n = m_s.size();
        while (m_i < n && blank(m_s[m_i]))
            ++m_i;
        if (m_i >= n)
            return std::nullopt;
        const std::size_t start = m_i;
        if (in(delims, m_s[m_i]))
            return m_s.substr(start, ++m_i - start);
        std::size_t p = m_i;
        char escape = '\0';
        if (eStrings && (m_s[p] == 'E' || m_s[p] == 'e') && p + 1 < n && m_s[p + 1] == '\'') {
            quotes = "'";
            escape = '\\';
            ++p;
        }
        if (in(quotes, m_s[p])) {
            const char quote = m_s[p];
            for (++p; p < n; ++p) {
                if (escape != '\0' && m_s[p] == escape && p + 1 < n) {
                    ++p;
                } else if (m_s[p] == quote && p + 1 < n && m_s[p + 1] == quote) {
                    ++p;
                } else if (m_s[p] == quote) {
                    ++p;
                    break;
                }
            }
            m_i = std::min(p, n);
            return m_s.substr(start, m_i - start);
        }
        while (m_i < n && !blank(m_s[m_i]) && !in(delims, m_s[m_i]) && !in(quotes, m_s[m_i]))
            ++m_i;
        return m_s.substr(start, m_i - start);
    }

private:
    std::string_view m_s;
    std::size_t m_i = 0;
};

// Whether psql's \copy with the arguments `args` (the rest of its line)
// reads its rows from the script's next lines: psql takes its arguments
// apart before it sends anything, as [BINARY] table [. table] [(columns)]
// or (query), then FROM or TO, then one word cut at a blank, a ";" or a
// quote, which is stdin in any letter case or else a file's name
// ('stdin', "stdin", -stdin and stdin.csv are files), PROGRAM or pstdin
// (psql's own input, not the script's). Arguments it cannot take apart are
// refused with no rows read. Where it sends COPY ... FROM STDIN it reads
// the rows up to their "\." even when the server refuses that COPY.
bool PsqlCopyReadsScriptRows(std::string_view args)
{
    // psql drops the blanks before them, form feeds too.
    while (!args.empty() && IsScriptBlank(args.front()))
        args.remove_prefix(1);
    CopyArgumentWords words(args);
    constexpr std::string_view kNameDelims = ".,()";
    auto word = words.Next(kNameDelims, "\"");
    if (word && AsciiSameNoCase(*word, "binary"))
        word = words.Next(kNameDelims, "\"");
    if (!word)
        return false;
    if ((*word)[0] == '(') {
        for (int parens = 1; parens > 0;) {
            word = words.Next("()", "\"'", true);
            if (!word)
                return false;
            if ((*word)[0] == '(')
                ++parens;
            else if ((*word)[0] == ')')
                --parens;
        }
    }
    word = words.Next(kNameDelims, "\"");
    if (word && (*word)[0] == '.') {
        word = words.Next(kNameDelims, "\"");
        if (word)
            word = words.Next(kNameDelims, "\"");
    }
    if (word && (*word)[0] == '(') {
        do
            word = words.Next("()", "\"");
        while (word && (*word)[0] != ')');
        if (word)
            word = words.Next(kNameDelims, "\"");
    }
    if (!word || !AsciiSameNoCase(*word, "from"))
        return false;
    word = words.Next(";", "'");
    return word && AsciiSameNoCase(*word, "stdin");
}

// Whether the COPY ... FROM stdin or \copy whose text is `head` reads
// binary rows: the word BINARY after its stdin (FORMAT binary, WITH
// BINARY; quoted, in lower case only), or first of a \copy's words. psql
// then reads the rest of the script as the rows, up to its end: no line
// "\." ends binary rows.
bool CopyReadsBinaryRows(std::string_view head, bool copyCommand)
{
    const auto wordAt = [&](std::size_t at, std::string_view word) {
        return at + word.size() <= head.size() && AsciiSameNoCase(head.substr(at, word.size()), word) &&
            (at == 0 || !IsScriptWordByte(head[at - 1])) &&
            (at + word.size() == head.size() || !IsScriptWordByte(head[at + word.size()]));
    };
    std::size_t from = 0;
    while (from < head.size() && IsScriptBlank(head[from]))
        ++from;
    if (copyCommand && wordAt(from, "binary"))
        return true;
    std::size_t stdinAt = std::string_view::npos;
    for (std::size_t at = 0; at < head.size(); ++at)
        if (wordAt(at, "stdin"))
            stdinAt = at;
    if (stdinAt == std::string_view::npos)
        return false;
    // A quoted value is the server's in its own spelling: 'BINARY' and
    // "BINARY" name no format, and the server refuses the COPY.
    for (std::size_t at = stdinAt + 5; at < head.size(); ++at)
        if (wordAt(at, "binary") &&
            (at == 0 || (head[at - 1] != '\'' && head[at - 1] != '"') || head.substr(at, 6) == "binary"))
            return true;
    return false;
}

// The commands that take the rest of their line as their one argument,
// backslashes and quotes included.
bool TakesWholeLine(std::string_view name)
{
    if (IsPsqlCopyCommand(name))
        return true;
    // "\." outside a COPY's rows is no command psql knows: it throws the
    // rest of the line away, "\\" and back quotes included, and runs none.
    if (!name.empty() && name[0] == '.')
        return true;
    // \watch sends the query until the server refuses it, and then throws
    // the rest of its line away (a \q and a "\\" too). \unrestrict takes
    // the line as its key (tried on psql 15.20: `\unrestrict k x` is a
    // wrong key for k, and so is `'k'`).
    for (const char* whole : {"!", "h", "help", "ef", "ev", "sf", "sf+", "sv", "sv+", "watch", "unrestrict"})
        if (name == whole)
            return true;
    return false;
}

// Whether psql knows the command `name` (in lower case, but \copy). After
// one it does not know it throws away the rest of the line, "\\" and all,
// and runs nothing of it, a back-quoted word neither. It refuses some of
// the \d family and of \lo_ by their letters; any of them is taken for
// known, and so are the commands later versions than 15 know (the
// pipeline's and the prepared statements'), so that nothing a psql may run
// is taken for thrown away.
bool KnownToPsql(std::string_view name)
{
    if (IsPsqlCopyCommand(name))
        return true;
    if (name.starts_with("d") || name.starts_with("lo_"))
        return true;
    // Its names, each between blanks.
    constexpr std::string_view kKnown =
        " a C c connect cd conninfo copyright crosstabview e edit echo ef ev elif else endif encoding"
        " errverbose f g gdesc getenv gexec gset gx h help H html i include if ir include_relative l list l+"
        " list+ o out p print password prompt pset q quit qecho r reset restrict unrestrict s set setenv sf"
        " sf+ sv sv+ t T timing unset w write warn watch x z ! ? bind bind_named close close_prepared parse"
        " startpipeline endpipeline syncpipeline sendpipeline flushrequest flush getresults ";
    return kKnown.find(" " + std::string(name) + " ") != std::string_view::npos;
}

// The commands that send the query buffer, as its ";" does.
bool SendsQuery(std::string_view name)
{
    for (const char* sends : {"g", "gx", "gset", "gexec", "gdesc", "crosstabview", "watch"})
        if (name == sends)
            return true;
    return false;
}

// psql's reading of a boolean (\if): a prefix of true, false, yes or no, on,
// off (two letters at least), 1 or 0; 1 true, 0 false, -1 neither.
int PsqlBool(std::string_view value)
{
    if (value.empty())
        return -1;
    const auto prefixOf = [&](const char* word, std::size_t least) {
        const std::string_view w(word);
        return value.size() >= least && value.size() <= w.size() && AsciiSameNoCase(w.substr(0, value.size()), value);
    };
    if (prefixOf("true", 1) || prefixOf("yes", 1) || prefixOf("on", 2) || value == "1")
        return 1;
    if (prefixOf("false", 1) || prefixOf("no", 1) || prefixOf("off", 2) || value == "0")
        return 0;
    return -1;
}

} // namespace

int PsqlConditionValue(std::string_view arguments)
{
    std::string value;
    bool inWord = false;
    bool anyWord = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char c = arguments[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n') {
            inWord = false;
            continue;
        }
        if (!inWord && anyWord)
            value += ' ';
        inWord = anyWord = true;
        if (c == ':' || c == '`' || c == '"' || c == '\\')
            return -2;
        if (c != '\'') {
            value += c;
            continue;
        }
        // A single-quoted part of the word: '' is a quote; psql reads
        // escapes after a backslash, which this does not.
        for (++i;; ++i) {
            if (i >= arguments.size() || arguments[i] == '\\')
                return -2;
            if (arguments[i] == '\'') {
                if (i + 1 < arguments.size() && arguments[i + 1] == '\'') {
                    value += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            value += arguments[i];
        }
    }
    return PsqlBool(value);
}

namespace {

// One level of \if ... \endif.
struct PsqlBranch {
    bool outerRuns = true; // whether the text around the \if runs
    bool taken = false;    // a branch known to run came before
    bool runs = true;      // whether this branch may run
    bool outerDecided = true;
    bool decided = true;   // whether every condition read so far was decided
    bool afterElse = false; // its \else was read
    // What psql holds at the \if, which it holds again after a branch it
    // skips: the statement begun before it and its brackets.
    bool begun = false;
    std::size_t start = 0;
    int parens = 0;
    int blocks = 0;
    std::size_t words = 0;
    char firsts[4] = {};
    bool copy = false, afterFrom = false, fromStdin = false;
};

class PsqlReader {
public:
    PsqlReader(std::string_view t, const std::function<bool(const PsqlUnit&)>& each, bool quoted)
        : m_t(t), m_each(each), m_quoted(quoted)
    {
    }

    void Read();

private:
    enum class Mode { Sql, Plain, Escaped, Name, Dollar, Comment };

    bool Runs() const { return m_branches.empty() || m_branches.back().runs; }
    bool Decided() const { return m_branches.empty() || m_branches.back().decided; }
    bool Emit(const PsqlUnit& unit) { return m_each(unit); }
    // The literal, quoted name or comment [m_open, end), where asked for;
    // `closed` where its close was read.
    bool Closed(std::size_t end, bool closed = true)
    {
        m_mode = Mode::Sql;
        if (!m_quoted)
            return true;
        PsqlUnit unit;
        unit.kind = PsqlUnitKind::Quoted;
        unit.start = m_open;
        unit.end = unit.next = end;
        unit.runs = Runs();
        unit.decided = Decided();
        unit.closed = closed;
        return Emit(unit);
    }
    void Begin(std::size_t at)
    {
        if (!m_begun) {
            m_begun = true;
            m_start = at;
        }
    }
    // What psql holds of the statement being read, kept by a branch, and
    // held again from it.
    void Hold(PsqlBranch& branch) const
    {
        branch.begun = m_begun;
        branch.start = m_start;
        branch.parens = m_parens;
        branch.blocks = m_blocks;
        branch.words = m_words;
        std::copy(std::begin(m_firsts), std::end(m_firsts), std::begin(branch.firsts));
        branch.copy = m_copy;
        branch.afterFrom = m_afterFrom;
        branch.fromStdin = m_fromStdin;
    }
    void TakeBack(const PsqlBranch& branch)
    {
        m_begun = branch.begun;
        m_start = branch.start;
        m_parens = branch.parens;
        m_blocks = branch.blocks;
        m_words = branch.words;
        std::copy(std::begin(branch.firsts), std::end(branch.firsts), std::begin(m_firsts));
        m_copy = branch.copy;
        m_afterFrom = branch.afterFrom;
        m_fromStdin = branch.fromStdin;
    }
    bool EndStatement(std::size_t end, std::size_t next, PsqlStatementEnd how);
    void Word(std::size_t from, std::size_t to);
    bool MetaCommand(std::size_t& i);
    bool Rows(std::size_t from, bool binary);

    std::string_view m_t;
    const std::function<bool(const PsqlUnit&)>& m_each;
    bool m_quoted;
    Mode m_mode = Mode::Sql;
    std::size_t m_open = 0;     // where the literal, name or comment being read opened
    int m_depth = 0;            // comment nesting
    std::string_view m_tag;     // dollar quote's tag
    pgstrings::Session m_session;
    bool m_plainEscapes = false;
    // The statement being read.
    bool m_begun = false;
    std::size_t m_start = 0;
    int m_parens = 0;
    int m_blocks = 0;           // BEGIN ... END in a routine's body
    std::size_t m_words = 0;
    char m_firsts[4] = {};      // create, or, replace, function, procedure
    bool m_copy = false;        // its first word is COPY
    bool m_afterFrom = false;   // its last word at the top level was FROM
    bool m_fromStdin = false;
    // The line break after which rows were read, and where they end: psql
    // reads the rest of the line they were asked for on after them.
    std::size_t m_skipAt = std::string_view::npos;
    std::size_t m_skipTo = 0;
    std::vector<PsqlBranch> m_branches;
    bool m_stopped = false;
    // The last statement psql sent from its query buffer, which \g and its
    // kin send again where the buffer is empty: whether it asked for rows
    // (and binary ones). A \copy is no statement of the buffer.
    bool m_previousCopies = false;
    bool m_previousBinary = false;
    // After \restrict KEY psql refuses every command but \unrestrict KEY.
    bool m_restricted = false;
    std::string_view m_restrictKey;
};

bool PsqlReader::EndStatement(std::size_t end, std::size_t next, PsqlStatementEnd how)
{
    PsqlUnit unit;
    unit.kind = PsqlUnitKind::Statement;
    unit.start = m_begun ? m_start : end;
    unit.end = end;
    unit.next = next;
    unit.runs = Runs();
    unit.decided = Decided();
    unit.how = how;
    // psql sends the head, and the server asks for rows, only where the
    // branch runs; after a head sent with a bracket open (at \g), which
    // the server refuses, psql reads no rows (tried on psql 15).
    unit.copiesFromStdin = how == PsqlStatementEnd::Sent && unit.runs && m_copy && m_fromStdin && m_parens == 0;
    unit.binaryRows = unit.copiesFromStdin && CopyReadsBinaryRows(m_t.substr(unit.start, end - unit.start), false);
    if (how == PsqlStatementEnd::Sent && unit.runs) {
        m_session.After(pgstrings::ReadStatement(m_t.substr(unit.start, end - unit.start)));
        m_plainEscapes = m_session.Off();
        m_previousCopies = unit.copiesFromStdin;
        m_previousBinary = unit.binaryRows;
    }
    unit.plainStringsEscape = m_plainEscapes;
    m_begun = false;
    m_parens = m_blocks = 0;
    m_words = 0;
    std::fill(std::begin(m_firsts), std::end(m_firsts), '\0');
    m_copy = m_afterFrom = m_fromStdin = false;
    return Emit(unit) && (!unit.copiesFromStdin || Rows(unit.next, unit.binaryRows));
}

// A word of the statement: its first words tell a routine's body, whose
// BEGIN ... END (and a CASE inside) a ";" does not end, and a COPY's FROM
// stdin. A variable after that FROM (FROM :src, not :'f', a file's name) is
// read as stdin: psql sends what it holds, which may be stdin, and the
// server then asks for rows; so the lines after it are read as rows, never
// as statements.
void PsqlReader::Word(std::size_t from, std::size_t to)
{
    const std::string_view w = m_t.substr(from, to - from);
    if (m_words < 4)
        for (const char* first : {"create", "function", "procedure", "or", "replace"})
            if (AsciiSameNoCase(w, first))
                m_firsts[m_words] = first[0];
    ++m_words;
    const bool routine = m_firsts[0] == 'c' &&
                         (m_firsts[1] == 'f' || m_firsts[1] == 'p' ||
                          (m_firsts[1] == 'o' && m_firsts[2] == 'r' && (m_firsts[3] == 'f' || m_firsts[3] == 'p')));
    if (routine && m_parens == 0) {
        if (AsciiSameNoCase(w, "begin"))
            ++m_blocks;
        else if (AsciiSameNoCase(w, "case") && m_blocks >= 1)
            ++m_blocks;
        else if (AsciiSameNoCase(w, "end") && m_blocks > 0)
            --m_blocks;
    }
    if (m_words == 1)
        m_copy = AsciiSameNoCase(w, "copy");
    if (m_copy && m_parens == 0) {
        const bool variable = from >= 1 && m_t[from - 1] == ':' && (from < 2 || m_t[from - 2] != ':');
        // psql 15 reads rows after a head whose stdin any byte of no name
        // follows, whatever the server answers it (tried: `stdin, x;`,
        // `stdin\x04CREATE ...;`, `stdin nosuch;`, refused by the server's
        // syntax, are followed by rows to their "\."); a byte of a name
        // (`stdin$`, `stdin5`) makes another word, and the lines after it
        // are SQL.
        const std::size_t after = from + w.size();
        const bool taken = after >= m_t.size() || !IsScriptWordByte(m_t[after]);
        m_fromStdin = m_fromStdin || (m_afterFrom && (variable || (AsciiSameNoCase(w, "stdin") && taken)));
        m_afterFrom = AsciiSameNoCase(w, "from");
    }
}

// The meta-command whose backslash stands at `i`; `i` is left where psql
// reads on.
bool PsqlReader::MetaCommand(std::size_t& i)
{
    const std::size_t n = m_t.size();
    PsqlUnit unit;
    unit.kind = PsqlUnitKind::MetaCommand;
    unit.start = i;
    unit.runs = Runs();
    unit.decided = Decided();
    std::size_t j = i + 1;
    while (j < n && !IsScriptBlank(m_t[j]) && m_t[j] != '\\')
        ++j;
    unit.name = m_t.substr(i + 1, j - i - 1);
    const std::size_t lineEnd = std::min(n, m_t.find('\n', j));
    unit.wholeLine = TakesWholeLine(unit.name);
    std::vector<std::string_view> words;
    if (unit.wholeLine) {
        j = lineEnd;
    } else {
        // Its words, up to the line's end or a backslash outside quotes.
        while (j < lineEnd) {
            const char c = m_t[j];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++j;
                continue;
            }
            if (c == '\\')
                break;
            if (c == '|' && words.empty() &&
                (unit.name == "o" || unit.name == "out" || unit.name == "g" || unit.name == "gx" ||
                 unit.name == "w" || unit.name == "write")) {
                words.push_back(m_t.substr(j, lineEnd - j));
                j = lineEnd;
                break;
            }
            const std::size_t wordStart = j;
            while (j < lineEnd && !IsScriptBlank(m_t[j]) && m_t[j] != '\\') {
                const char q = m_t[j];
                if (q == '\'' || q == '"' || q == '`') {
                    std::size_t k = j + 1;
                    for (; k < lineEnd; ++k) {
                        if (q == '\'' && m_t[k] == '\\' && k + 1 < lineEnd) {
                            ++k;
                            continue;
                        }
                        if (m_t[k] == q) {
                            if (q != '`' && k + 1 < lineEnd && m_t[k + 1] == q) {
                                ++k;
                                continue;
                            }
                            break;
                        }
                    }
                    const std::size_t close = std::min(k + 1, lineEnd);
                    if (q == '`')
                        unit.backquotes.emplace_back(j, close);
                    j = close;
                } else {
                    ++j;
                }
            }
            words.push_back(m_t.substr(wordStart, j - wordStart));
        }
        // The rest of the line psql throws away, expanding none of it.
        if (!KnownToPsql(unit.name)) {
            unit.wholeLine = true;
            unit.backquotes.clear();
            j = lineEnd;
        }
    }
    // A command psql refuses: one it does not know, and under \restrict
    // any but \unrestrict of its key (the line's words, blanks around them
    // aside). psql says so, throws the rest of the line away and runs
    // nothing of it: a \q quits nothing, a \if opens no branch, a \copy
    // reads no rows and a \g sends nothing (tried on psql 15.20). One
    // \restrict refuses is given without its name, as one psql does not
    // know, so that no reading takes it for the command it spells.
    unit.refused = !KnownToPsql(unit.name);
    if (m_restricted && unit.name == "unrestrict") {
        const std::size_t from = i + 1 + unit.name.size();
        std::string_view key = m_t.substr(from, lineEnd - from);
        while (!key.empty() && IsScriptBlank(key.front()))
            key.remove_prefix(1);
        while (!key.empty() && IsScriptBlank(key.back()))
            key.remove_suffix(1);
        if (key == m_restrictKey) {
            if (Runs())
                m_restricted = false;
        } else {
            unit.refused = true;
        }
    } else if (m_restricted) {
        unit.refused = true;
        unit.name = m_t.substr(i + 1, 0);
        unit.wholeLine = true;
        unit.backquotes.clear();
        j = lineEnd;
    } else if (unit.name == "unrestrict") {
        unit.refused = true;
    } else if (unit.name == "restrict") {
        // Its first word is the key; none is an error.
        unit.refused = words.empty();
        if (!words.empty() && Runs()) {
            m_restricted = true;
            m_restrictKey = words.front();
        }
    }
    unit.end = j;
    unit.next = m_t.compare(j, 2, "\\\\") == 0 ? j + 2 : j;
    i = unit.next;
    if (m_restricted && unit.refused)
        return Emit(unit);
    const std::string_view name = unit.name;
    // The conditionals, which psql reads in every branch.
    if (name == "if" || name == "elif" || name == "else" || name == "endif") {
        int value = 1;
        // A value psql takes from a variable or a shell command may be
        // true: the branch is read as one that runs.
        if (name == "if" || name == "elif") {
            const std::size_t arguments = unit.start + 1 + name.size();
            value = PsqlConditionValue(m_t.substr(arguments, unit.end - arguments));
        }
        if (name == "if") {
            PsqlBranch branch;
            branch.outerRuns = Runs();
            branch.outerDecided = Decided();
            // Inside a branch that surely does not run, nothing runs.
            branch.decided = branch.outerDecided && (!branch.outerRuns || value != -2);
            branch.runs = branch.outerRuns && value != 0 && value != -1;
            branch.taken = branch.outerRuns && value == 1;
            Hold(branch);
            // The \if itself is read in the text around it. (A condition
            // that is no boolean is an error psql reads on after, under
            // ON_ERROR_STOP too, taking it as false: tried on psql 15.20.)
            unit.runs = branch.outerRuns;
            m_branches.push_back(branch);
        } else if (!m_branches.empty()) {
            PsqlBranch& branch = m_branches.back();
            unit.runs = branch.outerRuns;
            unit.decided = branch.outerDecided;
            // After \else psql refuses another \else or an \elif, and its
            // branch goes on across it.
            if (branch.afterElse && name != "endif") {
                unit.refused = true;
                return Emit(unit);
            }
            branch.afterElse = branch.afterElse || name == "else";
            // psql drops what a branch it skipped added, its brackets too.
            if (!branch.runs) {
                TakeBack(branch);
            } else if (name != "endif") {
                // At the end of a branch that ran, psql keeps what it holds
                // (a statement the branch sent is no longer held) as what
                // it holds again after the branches it skips from there.
                Hold(branch);
            }
            if (name == "endif") {
                m_branches.pop_back();
            } else {
                // After a branch that surely ran, the others surely do not.
                if (branch.outerRuns && !branch.taken)
                    branch.decided = branch.decided && value != -2;
                branch.runs = branch.outerRuns && !branch.taken && value != 0 && value != -1;
                branch.taken = branch.taken || (branch.outerRuns && value == 1);
            }
        } else {
            // One no \if opened, which psql refuses.
            unit.refused = true;
        }
        return Emit(unit);
    }
    if (unit.runs) {
        // With nothing in its buffer psql sends the statement it sent last
        // again (tried on psql 15: `\g`, `\g |cmd`, `\gx`, `\gset`,
        // `\gexec` and `\crosstabview` after a COPY ... FROM stdin read the
        // lines after their own as its rows, up to a line "\."; \gdesc
        // runs nothing); \watch sends it again after each "\.", so that
        // it takes every line after it.
        if (SendsQuery(name) && name != "gdesc" && !m_begun && m_previousCopies) {
            unit.copiesFromStdin = true;
            unit.binaryRows = m_previousBinary || name == "watch";
        }
        if (IsPsqlCopyCommand(name)) {
            const std::size_t arguments = unit.start + 1 + name.size();
            unit.copiesFromStdin = PsqlCopyReadsScriptRows(m_t.substr(arguments, unit.end - arguments));
            unit.binaryRows =
                unit.copiesFromStdin && CopyReadsBinaryRows(m_t.substr(arguments, unit.end - arguments), true);
        }
        if (name == "q" || name == "quit") {
            if (!Emit(unit))
                return false;
            m_stopped = true;
            PsqlUnit stop;
            stop.kind = PsqlUnitKind::Stopped;
            stop.start = unit.start;
            stop.end = stop.next = n;
            if (m_begun) {
                PsqlUnit open;
                open.start = m_start;
                open.end = open.next = unit.start;
                open.how = PsqlStatementEnd::Unended;
                if (!Emit(open))
                    return false;
            }
            return Emit(stop);
        }
    }
    if (!Emit(unit) || (unit.copiesFromStdin && !Rows(unit.next, unit.binaryRows)))
        return false;
    if (name == "r" || name == "reset") {
        if (m_begun)
            return EndStatement(unit.start, unit.next, PsqlStatementEnd::Cleared);
        return true;
    }
    if (SendsQuery(name) && m_begun)
        return EndStatement(unit.start, unit.next, PsqlStatementEnd::Sent);
    return true;
}

// The rows of a COPY from stdin that psql sent at `from`: the script's
// lines after that line (after the rows of another COPY sent on it), up to
// a line "\.", or to the script's end where they are `binary`.
bool PsqlReader::Rows(std::size_t from, bool binary)
{
    const std::size_t n = m_t.size();
    const std::size_t lineEnd = m_t.find('\n', from);
    if (lineEnd == std::string_view::npos)
        return true;
    PsqlUnit rows;
    rows.kind = PsqlUnitKind::CopyRows;
    rows.decided = Decided();
    rows.start = std::min(n, m_skipAt == lineEnd ? m_skipTo + 1 : lineEnd + 1);
    rows.end = rows.next = binary ? n : CopyRowsClose(m_t, rows.start);
    m_skipAt = lineEnd;
    m_skipTo = rows.end;
    return Emit(rows);
}

void PsqlReader::Read()
{
    const std::size_t n = m_t.size();
    std::size_t i = 0;
    while (i < n && !m_stopped) {
        const char c = m_t[i];
        const char next = i + 1 < n ? m_t[i + 1] : '\0';
        if (i == m_skipAt) {
            // Rows were read after this line, whatever it left open: a
            // string or a comment goes on after them.
            i = m_skipTo;
            m_skipAt = std::string_view::npos;
            continue;
        }
        switch (m_mode) {
        case Mode::Plain:
        case Mode::Escaped:
        case Mode::Name: {
            const char close = m_mode == Mode::Name ? '"' : '\'';
            if (m_mode == Mode::Escaped && c == '\\' && i + 1 < n && m_t[i + 1] != '\n') {
                i += 2;
            } else if (c == close && next == close) {
                i += 2;
            } else {
                ++i;
                if (c == close && !Closed(i))
                    return;
            }
            continue;
        }
        case Mode::Dollar:
            if (m_t.compare(i, m_tag.size(), m_tag) == 0) {
                i += m_tag.size();
                if (!Closed(i))
                    return;
            } else {
                ++i;
            }
            continue;
        case Mode::Comment:
            if (c == '*' && next == '/') {
                i += 2;
                if (--m_depth == 0 && !Closed(i))
                    return;
            } else if (c == '/' && next == '*') {
                i += 2;
                ++m_depth;
            } else {
                ++i;
            }
            continue;
        case Mode::Sql:
            break;
        }
        if (IsScriptBlank(c)) {
            ++i;
        } else if (c == '-' && next == '-') {
            // psql ends a line comment at a carriage return as at a line feed.
            m_open = i;
            i = std::min(n, m_t.find_first_of("\r\n", i));
            if (!Closed(i))
                return;
        } else if (c == '/' && next == '*') {
            m_mode = Mode::Comment;
            m_open = i;
            m_depth = 1;
            i += 2;
        } else if (c == '\'') {
            Begin(i);
            const bool e = i > 0 && (m_t[i - 1] == 'E' || m_t[i - 1] == 'e') &&
                           (i < 2 || !IsScriptWordByte(m_t[i - 2]));
            // U&'..' never escapes, standard_conforming_strings off too.
            const bool unicode = i >= 2 && m_t[i - 1] == '&' && (m_t[i - 2] == 'U' || m_t[i - 2] == 'u') &&
                                 (i < 3 || !IsScriptWordByte(m_t[i - 3]));
            m_open = e ? i - 1 : i;
            m_mode = e || (m_plainEscapes && !unicode) ? Mode::Escaped : Mode::Plain;
            ++i;
        } else if (c == '"') {
            Begin(i);
            m_open = i;
            m_mode = Mode::Name;
            ++i;
        } else if (c == '$' && ScriptLexer(m_t, ScriptDialect::PostgreSql).QuotedAt(i)) {
            Begin(i);
            std::size_t j = i + 1;
            while (m_t[j] != '$')
                ++j;
            m_tag = m_t.substr(i, j + 1 - i);
            m_open = i;
            m_mode = Mode::Dollar;
            i = j + 1;
        } else if (c == '\\') {
            if (next == ';' || next == ':') {
                // \; and \: are the query's own text.
                Begin(i);
                i += 2;
            } else if (!MetaCommand(i)) {
                return;
            }
        } else if (c == ';') {
            if (m_parens == 0 && m_blocks == 0) {
                if (!EndStatement(i, i + 1, PsqlStatementEnd::Sent))
                    return;
            }
            ++i;
        } else if (IsScriptWordByte(c) && c != '$' && !(c >= '0' && c <= '9')) {
            Begin(i);
            std::size_t j = i;
            while (j < n && IsScriptWordByte(m_t[j]))
                ++j;
            Word(i, j);
            i = j;
        } else {
            Begin(i);
            if (c == '(')
                ++m_parens;
            else if (c == ')' && m_parens > 0)
                --m_parens;
            else if (c >= '0' && c <= '9')
                while (i + 1 < n && IsScriptWordByte(m_t[i + 1]) && m_t[i + 1] != '$')
                    ++i;
            ++i;
        }
    }
    // What is left open runs to the text's end.
    if (!m_stopped && m_mode != Mode::Sql && !Closed(n, false))
        return;
    if (!m_stopped && m_begun)
        EndStatement(n, n, PsqlStatementEnd::Unended);
}

} // namespace

void ForEachPsqlUnit(std::string_view script, const std::function<bool(const PsqlUnit&)>& each, bool quoted)
{
    PsqlReader(script, each, quoted).Read();
}

namespace {

// The statements of a PostgreSQL script as psql reads them (ForEachPsqlUnit),
// each with the rows of a COPY from stdin it sends in its `next`, and
// whether it stands at the top level of the script (outside \if ... \endif).
void ForEachPsqlStatement(std::string_view t,
                          const std::function<bool(const ScriptStatement&, const ScriptLexer&, bool)>& each)
{
    ScriptLexer lexer(t, ScriptDialect::PostgreSql);
    std::optional<ScriptStatement> held;
    bool heldEscapes = false;
    bool heldTop = true;
    std::size_t branches = 0;
    bool more = true;
    const auto give = [&]() {
        if (held && more) {
            lexer.SetPlainStringsEscape(heldEscapes);
            more = each(*held, lexer, heldTop);
        }
        held.reset();
        return more;
    };
    ForEachPsqlUnit(t, [&](const PsqlUnit& unit) {
        switch (unit.kind) {
        case PsqlUnitKind::Statement:
            if (!give())
                return false;
            held = ScriptStatement{unit.start, unit.end, unit.next, ";"};
            heldEscapes = unit.plainStringsEscape;
            heldTop = branches == 0;
            return true;
        case PsqlUnitKind::CopyRows:
            // The rows are read after the head's line: the statement that
            // asked for them reads on after them.
            if (held)
                held->next = std::max(held->next, unit.end);
            return true;
        case PsqlUnitKind::MetaCommand:
            if (unit.name == "if")
                ++branches;
            else if (unit.name == "endif" && branches > 0)
                --branches;
            return true;
        case PsqlUnitKind::Stopped:
            return give();
        case PsqlUnitKind::Quoted:
            return true;
        }
        return true;
    });
    give();
}

} // namespace

namespace {

// The statements as the dialect's lexer (ScriptLexer) parts them: up to
// the delimiter outside literals, quoted names and comments, a versioned
// comment skipped whole as one, after a line DELIMITER.
void ForEachLexedStatement(std::string_view t, ScriptDialect dialect,
                           const std::function<bool(const ScriptStatement&, const ScriptLexer&)>& each)
{
    ScriptLexer lexer(t, dialect);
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
        if (!each(statement, lexer))
            return;
        i = statement.next;
    }
}

// The statements the mysql and mariadb clients send (MySqlClientReader),
// up to a quit: a versioned comment's text is the script's own, so a
// delimiter inside one ends a statement there; the client's commands,
// DELIMITER lines and what \c throws away are none.
void ForEachMySqlClientStatement(std::string_view t,
                                 const std::function<bool(const ScriptStatement&, const ScriptLexer&)>& each)
{
    const ScriptLexer lexer(t, ScriptDialect::MySql);
    ForEachMySqlClientUnit(t, [&](const MySqlClientUnit& unit) {
        if (unit.kind != MySqlUnitKind::Statement)
            return true;
        ScriptStatement statement;
        statement.start = unit.start;
        statement.end = unit.end;
        statement.next = unit.next;
        statement.delimiter = unit.delimiter;
        return each(statement, lexer);
    });
}

} // namespace

void ForEachStatement(std::string_view t, ScriptDialect dialect,
                      const std::function<bool(const ScriptStatement&, const ScriptLexer&)>& each)
{
    if (dialect == ScriptDialect::PostgreSql) {
        ForEachPsqlStatement(t, [&](const ScriptStatement& s, const ScriptLexer& lexer, bool) { return each(s, lexer); });
        return;
    }
    if (dialect == ScriptDialect::MySql) {
        ForEachMySqlClientStatement(t, each);
        return;
    }
    ForEachLexedStatement(t, dialect, each);
}

std::vector<std::size_t> ScriptPieceStarts(std::string_view t, ScriptDialect dialect, std::size_t pieceBytes,
                                           const std::vector<std::string_view>& delimiters)
{
    std::vector<std::size_t> cuts;
    std::size_t pieceStart = 0;
    std::size_t statements = 0;
    // A piece of a PostgreSQL script never begins inside \if ... \endif,
    // which the grammar reads whole.
    const auto at = [&](const ScriptStatement& s, bool top) {
        const bool lineStart = s.start > 0 && t[s.start - 1] == '\n';
        if (statements >= 2 && s.start - pieceStart >= pieceBytes && lineStart && top &&
            std::find(delimiters.begin(), delimiters.end(), s.delimiter) != delimiters.end() &&
            IsScriptWordByte(t[s.start])) {
            cuts.push_back(s.start);
            pieceStart = s.start;
            statements = 0;
        }
        ++statements;
        return true;
    };
    if (dialect == ScriptDialect::PostgreSql) {
        ForEachPsqlStatement(t, [&](const ScriptStatement& s, const ScriptLexer&, bool top) { return at(s, top); });
    } else if (dialect == ScriptDialect::MySql) {
        // A piece begins where the client begins a statement: the
        // grammar's scanner reads a versioned comment's marks as blanks
        // and its text as the script's own, as the client does (a
        // delimiter in it ends a statement, a quote in it opens a string
        // that its close inside does not end). After the client's quit
        // nothing is cut: the scanner takes the quit and all after it as
        // one command, which a cut would end early.
        ForEachMySqlClientStatement(t, [&](const ScriptStatement& s, const ScriptLexer&) {
            // A quit by its name as the reading of the script gives it to
            // the scanner ("\ quit", "\ exit"), which the scanner takes
            // with all after it as one command, as it does \q.
            if (t.compare(s.start, 2, "\\ ") == 0 && s.start + 6 <= t.size() &&
                (AsciiSameNoCase(t.substr(s.start + 2, 4), "quit") || AsciiSameNoCase(t.substr(s.start + 2, 4), "exit")) &&
                (s.start + 6 == t.size() || IsScriptBlank(t[s.start + 6])))
                return false;
            return at(s, true);
        });
    } else {
        ForEachLexedStatement(t, dialect, [&](const ScriptStatement& s, const ScriptLexer&) { return at(s, true); });
    }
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

// The delimiter the client's DELIMITER command sets where it reads it at
// its delimiter, from a statement whose text begins with the word (after a
// comment or a statement on the line, where the client reads no command by
// its name): the client holds the text without its comments and reads the
// argument there, after the word and any blanks (line breaks too), up to
// the first space (tried on the mariadb client 10.11: a tab or a line
// break does not end it, so `/* c */ DELIMITER //` sets "//", a line break
// and the next line's first word, which no line it reads ever holds), or
// in quotes. Empty where it sets none: nothing there, a quote never
// closed, a backslash (the client says so and keeps its delimiter).
// [argumentStart, to) is the argument's text as written; `wordEnd` is
// where the word ends.
std::string DelimiterAtAStatementsEnd(std::string_view t, std::size_t wordEnd, std::size_t to,
                                      std::size_t& argumentStart)
{
    // The extent of a comment the client drops, at `i` (npos where none).
    const auto commentEnd = [&](std::size_t i) -> std::size_t {
        if (t.compare(i, 2, "/*") == 0 && t.compare(i, 3, "/*!") != 0 && t.compare(i, 4, "/*M!") != 0) {
            const std::size_t close = t.find("*/", i + 2);
            return close == std::string_view::npos || close + 2 > to ? to : close + 2;
        }
        if (t[i] == '#' || (t.compare(i, 2, "--") == 0 && i + 2 < to && IsScriptBlank(t[i + 2]))) {
            const std::size_t lineEnd = t.find('\n', i);
            return lineEnd == std::string_view::npos || lineEnd > to ? to : lineEnd;
        }
        return std::string_view::npos;
    };
    std::size_t i = wordEnd;
    while (i < to) {
        if (const std::size_t end = commentEnd(i); end != std::string_view::npos)
            i = end;
        else if (IsScriptBlank(t[i]))
            ++i;
        else
            break;
    }
    argumentStart = i;
    if (i >= to)
        return {};
    std::string delimiter;
    if (t[i] == '\'' || t[i] == '"' || t[i] == '`') {
        std::size_t end = i;
        delimiter = MySqlDelimiterArgument(t.substr(0, to), i, end);
    } else {
        while (i < to && t[i] != ' ') {
            if (const std::size_t end = commentEnd(i); end != std::string_view::npos) {
                i = end;
                continue;
            }
            delimiter += t[i++];
        }
    }
    if (delimiter.find('\\') != std::string::npos)
        return {};
    return delimiter;
}

// Whether the client reads the argument at `at` of a command's line, as it
// asks before it takes the line for that command (tried on the mariadb
// client 10.11): a word up to a blank, or a text in quotes that closes on
// the line and holds something (a quote doubled, or behind a backslash but
// in back quotes, stands inside it). Where it reads none (`use 'db`,
// `system 'ls`, `DELIMITER ''`), the line is no command to it: it is the
// text of a statement, whose quote it reads on into the lines after it.
bool ClientReadsTheArgument(std::string_view line, std::size_t at)
{
    if (at >= line.size())
        return false;
    const char quote = line[at];
    if (quote != '\'' && quote != '"' && quote != '`')
        return true;
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        if ((line[i] == '\\' && quote != '`' && i + 1 < line.size()) ||
            (line[i] == quote && i + 1 < line.size() && line[i + 1] == quote))
            ++i;
        else if (line[i] == quote)
            return i > at + 1;
    }
    return false;
}

// Whether the text [from, to) the client holds for a statement holds the
// delimiter outside the comments it drops from what it holds (inside a
// string too): where it does, the client sends the text rather than run it
// as a command by its first word (tried on the mariadb client 10.11:
// `use 'a;b';` is sent to the server, `use v /* ; */;` changes the
// database).
bool HoldsTheDelimiter(std::string_view t, std::size_t from, std::size_t to, std::string_view delimiter,
                       bool noBackslashEscapes, bool ansiQuotes)
{
    char quote = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (t.compare(i, delimiter.size(), delimiter) == 0 && i + delimiter.size() <= to)
            return true;
        const char c = t[i];
        if (quote != 0) {
            if (c == '\\' && !noBackslashEscapes && quote != '`' && !(quote == '"' && ansiQuotes))
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '#' || (t.compare(i, 2, "--") == 0 && i + 2 < to && IsScriptBlank(t[i + 2]))) {
            while (i + 1 < to && t[i + 1] != '\n')
                ++i;
        } else if (t.compare(i, 2, "/*") == 0 && t.compare(i, 3, "/*!") != 0 && t.compare(i, 4, "/*M!") != 0) {
            const std::size_t close = t.find("*/", i + 2);
            i = close == std::string_view::npos || close + 2 > to ? to : close + 1;
        }
    }
    return false;
}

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
    if (argument < line.size() && (!command->takesArgument || !ClientReadsTheArgument(line, argument)))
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
        if (std::string set = MySqlDelimiterArgument(line, argument, e); !set.empty())
            m_delimiter = std::move(set);
        unit.delimiter = m_delimiter;
    } else {
        unit.kind = MySqlUnitKind::Command;
    }
    m_at = lineEnd;
    return true;
}

void MySqlClientReader::Quoted(std::size_t start, std::size_t end, char open)
{
    if (m_quoted == nullptr)
        return;
    // 'it''s' is read as two strings that touch: one extent.
    if (!m_quoted->empty() && m_quoted->back().end == start && m_quoted->back().open == open &&
        (open == '\'' || open == '"' || open == '`')) {
        m_quoted->back().end = end;
        return;
    }
    m_quoted->push_back({start, end, open});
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
            if (m_inComment) {
                // A comment never closed runs to the text's end.
                m_inComment = m_inVersioned = false;
                Quoted(m_commentAt, n, '/');
            }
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
            // The client reads a line at a time and marks a "/*!" it reads
            // on it: the first "*/" after it on that line clears the mark
            // and no more, even inside a plain comment, which the next
            // "*/" ends. So a plain comment opened on a versioned comment's
            // first line ends at the versioned one's close ("/*!50003 ...
            // BEGIN /* c */ SET ...; END */;;" is sent as "/*!50003 ...
            // BEGIN ", refused), and one on a later line at its own ("/*
            // c */" on a line of the routine's body is dropped, and the
            // routine created). MariaDB's "/*M!" sets no mark.
            if (m_t.compare(i, 3, "/*!") == 0) {
                if (m_markedUntil == std::string_view::npos || i >= m_markedUntil) {
                    m_markedUntil = LineEnd(i);
                    m_markedByVersioned = false;
                }
                m_at = i + 1;
                continue;
            }
            const bool marked = m_markedUntil != std::string_view::npos && i < m_markedUntil;
            if (marked && m_conversionMarks && m_t.compare(i, 2, "*$") == 0) {
                m_markedUntil = std::string_view::npos;
                if (m_markedByVersioned && m_inVersioned) {
                    m_inVersioned = false;
                    Mark(MySqlMarkKind::VersionedClose, i, i + 2);
                }
                m_at = i + 2;
                continue;
            }
            if (m_t.compare(i, 2, "*/") == 0) {
                const bool byVersioned = m_markedByVersioned;
                m_markedUntil = std::string_view::npos;
                if (marked) {
                    if (byVersioned && m_inVersioned) {
                        m_inVersioned = false;
                        Mark(MySqlMarkKind::VersionedClose, i, i + 2);
                    }
                } else {
                    m_inComment = false;
                    Quoted(m_commentAt, i + 2, '/');
                    Mark(MySqlMarkKind::Comment, m_commentAt, i + 2);
                }
                m_at = i + 2;
            } else {
                m_at = i + 1;
            }
            continue;
        }
        if (c == '\\') {
            // One at its line's end (the carriage return before the line
            // feed dropped with the line's end) or the text's end the client
            // drops and reads on (tried on the mariadb client 10.11: in a
            // statement, a versioned comment, a routine under DELIMITER ;;):
            // no statement begins on it, so that the next line is read as
            // any line is: after a backslash alone on its line, "use victim"
            // is a command by its name.
            if (i + 1 >= n || m_t[i + 1] == '\n' || m_t.compare(i + 1, 2, "\r\n") == 0) {
                if (m_dropped != nullptr)
                    m_dropped->push_back(i);
                m_at = i + 1;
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
                const char quote = b > a ? m_t[a] : '\0';
                if (quote == '\'' || quote == '"' || quote == '`') {
                    // A quoted one it takes without its quotes, a backslash
                    // escaping the byte after it (in back quotes too); none
                    // where its line does not close the quote or it holds
                    // nothing: the client says so and keeps its delimiter
                    // (tried on the mariadb client 10.11: after `\d 'x` the
                    // next statements end at ";", after `\d 'y'` at "y").
                    std::string set;
                    for (std::size_t k = a + 1; k < lineEnd; ++k) {
                        if (m_t[k] == '\\' && k + 1 < lineEnd) {
                            set += m_t[++k];
                        } else if (m_t[k] == quote) {
                            if (!set.empty())
                                m_delimiter = std::move(set);
                            break;
                        } else {
                            set += m_t[k];
                        }
                    }
                } else if (b > a) {
                    m_delimiter.assign(m_t.substr(a, b - a));
                }
            }
            if (command->takesArgument) {
                if (m_inVersioned) {
                    // Up to the comment's close on the command's line, or
                    // to the line's end where none closes it there (tried
                    // on the mariadb client 10.11: the client reads on in
                    // the comment on the next line, and sends the trigger
                    // after it in pieces at each ";").
                    const std::size_t close = m_t.find("*/", i + 2);
                    const std::size_t lineEnd = LineEnd(i);
                    argumentEnd = next = close == std::string_view::npos || close > lineEnd ? lineEnd : close;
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
        // A delimiter that holds a line break (set by a DELIMITER command
        // read at a delimiter) the client never finds: it looks for it in
        // each line it reads, without its line break.
        if (m_t.compare(i, m_delimiter.size(), m_delimiter) == 0 && m_delimiter.find('\n') == std::string::npos) {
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
            // Nor does the client take the text for a command's where it
            // holds the delimiter (but for DELIMITER's), or an argument it
            // does not read (`use 'a;b';`, `use ''` and a line after it).
            if (command != nullptr && (argument == i || (word < i && IsScriptBlank(m_t[word]))) &&
                (argument == i || (command->takesArgument &&
                                   (command->letter == 'd' || ClientReadsTheArgument(m_t.substr(0, i), argument)))) &&
                (command->letter == 'd' ||
                 !HoldsTheDelimiter(m_t, unit.start, i, m_delimiter, m_noBackslashEscapes, m_ansiQuotes))) {
                if (command->letter == 'q') {
                    m_quitAfter = argument == i;
                } else if (command->letter == 'd') {
                    // The client runs it as its DELIMITER command, which
                    // sends nothing and sets the delimiter: where that
                    // holds a line break the client never finds it, and
                    // sends the rest of the script as one text at its end
                    // (or at a \g). One that sets no delimiter it refuses
                    // with a message, and it stays a statement here, which
                    // the conversion flags.
                    std::size_t argumentStart = i;
                    if (word < i && m_t[word] == ' ') {
                        if (std::string set = DelimiterAtAStatementsEnd(m_t, word, i, argumentStart); !set.empty()) {
                            m_delimiter = std::move(set);
                            unit.kind = MySqlUnitKind::Delimiter;
                            unit.command = 'd';
                            unit.named = true;
                            unit.argumentStart = argumentStart;
                            unit.argumentEnd = i;
                            unit.delimiter = m_delimiter;
                        }
                    }
                } else if (command->letter != 'g' && command->letter != 'G') {
                    unit.kind = MySqlUnitKind::Command;
                    unit.command = command->letter;
                    unit.named = true;
                    unit.argumentStart = argument;
                    unit.argumentEnd = i;
                }
            }
            return true;
        }
        // "--" begins a comment before a blank, and anywhere no statement
        // has begun (the client drops such a line, as mysqldump may write
        // one): "--DELETE ..." after a statement's delimiter on its line is
        // a comment, "1--1" in a statement arithmetic.
        if (c == '#' || (c == '-' && i + 1 < n && m_t[i + 1] == '-' &&
                         (i + 2 >= n || IsScriptBlank(m_t[i + 2]) || m_statement == std::string_view::npos))) {
            m_at = LineEnd(i);
            Quoted(i, m_at, c);
            Mark(MySqlMarkKind::Comment, i, m_at);
            continue;
        }
        if (c == '/' && i + 1 < n && m_t[i + 1] == '*') {
            const auto versionedHere = [&] {
                return m_t.compare(i + 2, 1, "!") == 0 || m_t.compare(i + 2, 2, "M!") == 0;
            };
            if (versionedHere() && m_marks) {
                // The caller may make it another text before it is read.
                Mark(MySqlMarkKind::VersionedOpen, i, i + (m_t[i + 2] == '!' ? 3 : 4));
                if (m_t.compare(i, 2, "/*") != 0 || !versionedHere())
                    continue;
            }
            if (versionedHere()) {
                // Its text the client sends and reads as the script's own.
                m_inVersioned = true;
                if (m_t[i + 2] == '!') {
                    m_markedUntil = LineEnd(i);
                    m_markedByVersioned = true;
                }
                if (m_statement == std::string_view::npos)
                    m_statement = i;
                m_at = i + (m_t[i + 2] == '!' ? 3 : 4);
                std::size_t number = m_at;
                while (number < n && m_t[number] >= '0' && m_t[number] <= '9')
                    ++number;
                Quoted(i, number, '!');
            } else {
                m_inComment = true;
                m_commentAt = i;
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
        if (m_t.compare(i, 2, "*/") == 0)
            m_markedUntil = std::string_view::npos;
        if (m_inVersioned && m_t.compare(i, 2, "*/") == 0) {
            m_inVersioned = false;
            m_at = i + 2;
            Quoted(i, i + 2, '*');
            Mark(MySqlMarkKind::VersionedClose, i, i + 2);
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
            Quoted(i, m_at, c);
            Mark(MySqlMarkKind::Quoted, i, m_at);
            continue;
        }
        m_at = i + 1;
    }
    return false;
}

std::string MySqlDelimiterArgument(std::string_view line, std::size_t at, std::size_t& end)
{
    end = at;
    if (at >= line.size())
        return {};
    const char quote = line[at];
    if (quote != '\'' && quote != '"' && quote != '`') {
        while (end < line.size() && !LineBlank(line[end]))
            ++end;
        return std::string(line.substr(at, end - at));
    }
    std::string delimiter;
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        if (line[i] == '\\' && quote != '`' && i + 1 < line.size()) {
            delimiter += line[++i];
        } else if (line[i] == quote && i + 1 < line.size() && line[i + 1] == quote) {
            delimiter += line[++i];
        } else if (line[i] == quote) {
            end = i + 1;
            return delimiter;
        } else {
            delimiter += line[i];
        }
    }
    return {};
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
