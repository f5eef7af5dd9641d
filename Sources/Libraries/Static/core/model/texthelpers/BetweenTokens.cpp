#include "texthelpers/BetweenTokens.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "dbms/DBMSTypes.h"
#include "texthelpers/ScriptStatements.h"

namespace VQDB {

TokenRules TokenRulesFor(std::int64_t dbmsType)
{
    TokenRules rules;
    switch (dbmsType) {
    case VQDB_DB_MySQL:
    case VQDB_DB_MARIADB:
        rules.backslashEscapes = true;
        rules.hashComments = true;
        rules.client = TokenClient::MySql;
        break;
    case VQDB_DB_MSSQL:
    case VQDB_DB_SYBASE:
    case VQDB_DB_ACCESS:
        rules.brackets = true;
        break;
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_NETEZZA:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_REDSHIFT:
        rules.dollarQuotes = true;
        rules.copyRows = true;
        rules.nestedComments = true;
        rules.client = TokenClient::Psql;
        break;
    default:
        break;
    }
    return rules;
}

namespace {

// The end (one past) of the quoted text opened at `at` by `open` and
// closed by `close`, a doubled `close` standing for itself; the text's end
// when it is not closed.
std::size_t QuotedEnd(std::string_view text, std::size_t at, char close, bool backslashEscapes)
{
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (backslashEscapes && text[i] == '\\') {
            ++i;
        } else if (text[i] == close) {
            if (i + 1 < text.size() && text[i + 1] == close)
                ++i;
            else
                return i + 1;
        }
    }
    return text.size();
}

bool IsTagCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The end of a dollar-quoted text opened at `at` ($$ or $tag$), or npos
// when no such quote opens there ($1 is a parameter).
std::size_t DollarQuotedEnd(std::string_view text, std::size_t at)
{
    std::size_t j = at + 1;
    while (j < text.size() && IsTagCharacter(text[j]))
        ++j;
    if (j >= text.size() || text[j] != '$' || (j > at + 1 && text[at + 1] >= '0' && text[at + 1] <= '9'))
        return std::string_view::npos;
    const std::string_view tag = text.substr(at, j - at + 1);
    const std::size_t close = text.find(tag, j + 1);
    return close == std::string_view::npos ? text.size() : close + tag.size();
}

// The rows psql reads as data in a script of its own (TokenRules::copyRows),
// as the one reader of its units finds them, whatever the shape of the
// COPY's or the \copy's head: each from the line break of its command's
// line (kept as it stands, a carriage return before it too) up to and with
// the line "\." that closes it. The rest of the command's line is SQL.
// Asked in the order of the text.
class PsqlRows {
public:
    PsqlRows(std::string_view text, const TokenRules& rules)
    {
        if (!rules.copyRows)
            return;
        ForEachPsqlUnit(text, [&](const PsqlUnit& unit) {
            if (unit.kind != PsqlUnitKind::CopyRows)
                return true;
            std::size_t start = unit.start;
            if (start > 0 && text[start - 1] == '\n')
                --start;
            if (start > 0 && text[start - 1] == '\r')
                --start;
            m_rows.push_back({start, unit.start, unit.end < text.size() ? unit.end + 1 : unit.end});
            return true;
        });
    }

    // The end of the rows that begin at `at` (or of the line break before
    // them, where a comment took the carriage return), npos where none do.
    std::size_t EndAt(std::size_t at)
    {
        while (m_next < m_rows.size() && m_rows[m_next].rows < at)
            ++m_next;
        return m_next < m_rows.size() && m_rows[m_next].start <= at ? m_rows[m_next].end : std::string_view::npos;
    }

private:
    struct Rows {
        std::size_t start; // the line break before them
        std::size_t rows;  // their first line
        std::size_t end;
    };
    std::vector<Rows> m_rows;
    std::size_t m_next = 0;
};

// The end of the block comment opening at `at` where each "/*" inside
// opens one more that its own "*/" closes (of "*/*" the close comes first);
// the text's end when it is never closed.
std::size_t NestedCommentEnd(std::string_view text, std::size_t at)
{
    std::size_t depth = 1;
    for (std::size_t i = at + 2; i + 1 < text.size(); ++i) {
        if (text[i] == '*' && text[i + 1] == '/') {
            if (--depth == 0)
                return i + 2;
            ++i;
        } else if (text[i] == '/' && text[i + 1] == '*') {
            ++depth;
            ++i;
        }
    }
    return text.size();
}

// The end of the literal, quoted name, comment or COPY rows that open at
// `at`, or npos when none does.
std::size_t ProtectedEnd(std::string_view text, std::size_t at, const TokenRules& rules, PsqlRows& rows)
{
    if (const std::size_t end = rows.EndAt(at); end != std::string_view::npos)
        return end;
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    switch (c) {
    case '\'':
        return QuotedEnd(text, at, '\'', rules.backslashEscapes);
    case '"':
        return QuotedEnd(text, at, '"', rules.backslashEscapes);
    case '`':
        return QuotedEnd(text, at, '`', false);
    case '[':
        return rules.brackets ? QuotedEnd(text, at, ']', false) : std::string_view::npos;
    case '$':
        return rules.dollarQuotes ? DollarQuotedEnd(text, at) : std::string_view::npos;
    case '\\': {
        // Outside a quote the mysql client takes a backslash and the
        // character after it as one of its commands: a command it knows
        // runs to the line's end (the scanner reads it so), one it does not
        // is the two characters. "\'", "\"" and "\`" open nothing. "\N"
        // is the server's NULL.
        if (!rules.backslashEscapes || next == '\0' || next == '\n' || next == '\r' || next == 'n' || next == 'N')
            return std::string_view::npos;
        static const std::string_view known = " ?cdeghpqrstuw#.!-";
        if (known.find(static_cast<char>(std::tolower(static_cast<unsigned char>(next)))) == std::string_view::npos)
            return at + 2;
        const std::size_t line = text.find('\n', at);
        return line == std::string_view::npos ? text.size() : line;
    }
    case '#':
        break;
    case '-':
        if (next != '-')
            return std::string_view::npos;
        break;
    case '/': {
        if (next != '*')
            return std::string_view::npos;
        if (rules.nestedComments)
            return NestedCommentEnd(text, at);
        const std::size_t close = text.find("*/", at + 2);
        return close == std::string_view::npos ? text.size() : close + 2;
    }
    default:
        return std::string_view::npos;
    }
    if (c == '#' && !rules.hashComments)
        return std::string_view::npos;
    const std::size_t line = text.find('\n', at);
    return line == std::string_view::npos ? text.size() : line;
}

// Appends the replacement of the first of the pairs whose text stands at
// i, or the byte at i where none does; gives the offset after it.
std::size_t AppendReplacedAt(std::string_view text, std::size_t i,
                             const std::vector<std::pair<std::string_view, std::string_view> >& replacements,
                             std::string& out)
{
    for (const auto& [from, to] : replacements)
        if (!from.empty() && text.compare(i, from.size(), from) == 0) {
            out += to;
            return i + from.size();
        }
    out += text[i];
    return i + 1;
}

// The replacements, line ends and names of a text read by the flags of
// its rules alone (a dialect no client of ours reads, and what follows
// psql's \q, which psql never reads but the converter does).
std::string ReplaceByRules(std::string_view text,
                                 const std::vector<std::pair<std::string_view, std::string_view> >& replacements,
                                 const TokenRules& rules)
{
    bool any = false;
    for (const auto& replacement : replacements)
        any = any || (!replacement.first.empty() && text.find(replacement.first) != std::string_view::npos);
    if (!any)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    PsqlRows rows(text, rules);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = ProtectedEnd(text, i, rules, rows);
        if (end != std::string_view::npos) {
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        i = AppendReplacedAt(text, i, replacements, out);
    }
    return out;
}

std::string NormalizedLineEndsByRules(std::string_view text, const TokenRules& rules)
{
    if (text.find('\r') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    PsqlRows rows(text, rules);
    for (std::size_t i = 0; i < n;) {
        // Rows keep their line ends, whatever their first character, and
        // so does the line of their command.
        if (const std::size_t end = rows.EndAt(i); end != std::string_view::npos) {
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        const std::size_t end = ProtectedEnd(text, i, rules, rows);
        const char c = text[i];
        const bool comment = c == '#' || c == '-' || c == '/';
        if (end != std::string_view::npos && !comment) {
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        // A comment's line ends are the text's own: a "\r\n" may end one.
        for (const std::size_t stop = end == std::string_view::npos ? i + 1 : end; i < stop;) {
            if (text[i] == '\r' || text[i] == '\n') {
                const char pair = text[i] == '\r' ? '\n' : '\r';
                out += '\n';
                i += i + 1 < n && text[i + 1] == pair ? 2 : 1;
            } else {
                out += text[i++];
            }
        }
    }
    return out;
}

std::string FirstQuotedNameByRules(std::string_view text, std::string_view bytes, const TokenRules& rules)
{
    PsqlRows rows(text, rules);
    for (std::size_t i = 0; i < text.size();) {
        // Rows hold no name, whatever their first character.
        if (const std::size_t end = rows.EndAt(i); end != std::string_view::npos) {
            i = end;
            continue;
        }
        const std::size_t end = ProtectedEnd(text, i, rules, rows);
        if (end == std::string_view::npos) {
            ++i;
            continue;
        }
        const char c = text[i];
        // In the MySQL family a double quote opens a string.
        const bool name = c == '`' || c == '[' || (c == '"' && !rules.backslashEscapes);
        if (name && text.substr(i, end - i).find_first_of(bytes) != std::string_view::npos)
            return std::string(text.substr(i, end - i));
        i = end;
    }
    return {};
}

// What a client reads as its own rather than as SQL between tokens: data
// (a literal, COPY rows), a quoted name, a comment, or the words of one of
// its commands.
enum class Own { Data, Name, Comment, Command };

struct Extent {
    std::size_t start;
    std::size_t end;
    Own what;
};

// A text as its client reads it: the rows psql reads as data, each from the
// line break before its first line (`first`) up to and with the line break
// after its "\."; the client's other extents, in order and apart; where the
// client stops reading (psql's \q), after which the rules alone read on.
struct ClientReading {
    struct Rows {
        std::size_t start;
        std::size_t first;
        std::size_t end;
    };
    std::vector<Rows> rows;
    std::vector<Extent> others;
    std::size_t readTo = 0;
};

void Tidy(std::vector<Extent>& others)
{
    // A command's extent holds the quotes in its words: the outer wins.
    std::sort(others.begin(), others.end(), [](const Extent& a, const Extent& b) {
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    std::vector<Extent> apart;
    for (const Extent& e : others) {
        if (e.end <= e.start)
            continue;
        if (!apart.empty() && e.start < apart.back().end) {
            apart.back().end = std::max(apart.back().end, e.end);
            continue;
        }
        apart.push_back(e);
    }
    others.swap(apart);
}

// Whether an extent matters to the pass (it holds what the pass would
// change): only those are kept, so that a long script's thousands of
// literals take no room.
using Worth = std::function<bool(std::string_view, Own)>;

ClientReading ReadAsPsql(std::string_view text, const Worth& worth)
{
    ClientReading reading;
    reading.readTo = text.size();
    std::size_t commandStart = std::string_view::npos, commandEnd = 0;
    ForEachPsqlUnit(
        text,
        [&](const PsqlUnit& unit) {
            switch (unit.kind) {
            case PsqlUnitKind::CopyRows: {
                std::size_t start = unit.start;
                if (start > 0 && text[start - 1] == '\n')
                    --start;
                if (start > 0 && text[start - 1] == '\r')
                    --start;
                reading.rows.push_back({start, unit.start, unit.end < text.size() ? unit.end + 1 : unit.end});
                break;
            }
            case PsqlUnitKind::Quoted: {
                const char c = text[unit.start];
                const Own what = c == '"' ? Own::Name : c == '-' || c == '/' ? Own::Comment : Own::Data;
                // psql ends a line comment at a carriage return: it is the
                // comment's line end, mended with it (a "\r\n" as one).
                const std::size_t end =
                    c == '-' && unit.end < text.size() && text[unit.end] == '\r' ? unit.end + 1 : unit.end;
                if (worth(text.substr(unit.start, end - unit.start), what))
                    reading.others.push_back({unit.start, end, what});
                break;
            }
            case PsqlUnitKind::MetaCommand:
                commandStart = unit.start;
                commandEnd = unit.next;
                if (worth(text.substr(unit.start, unit.next - unit.start), Own::Command))
                    reading.others.push_back({unit.start, unit.next, Own::Command});
                break;
            case PsqlUnitKind::Stopped:
                // psql reads nothing after its \q.
                reading.readTo = commandStart == unit.start ? commandEnd : unit.start;
                return false;
            case PsqlUnitKind::Statement:
                break;
            }
            return true;
        },
        true);
    std::sort(reading.rows.begin(), reading.rows.end(),
              [](const ClientReading::Rows& a, const ClientReading::Rows& b) { return a.start < b.start; });
    Tidy(reading.others);
    return reading;
}

ClientReading ReadAsMySqlClient(std::string_view text, const Worth& worth)
{
    ClientReading reading;
    reading.readTo = text.size();
    std::vector<MySqlQuoted> quoted;
    MySqlClientReader reader(text);
    reader.KeepQuoted(&quoted);
    // What follows a quit is read on as the client would, were it to read
    // it: the converter reads it all the same.
    reader.SetReadsPastQuit(true);
    const auto keep = [&](std::size_t start, std::size_t end, Own what) {
        if (worth(text.substr(start, end - start), what))
            reading.others.push_back({start, end, what});
    };
    MySqlClientUnit unit;
    for (bool more = true; more;) {
        more = reader.Next(unit);
        if (more && (unit.kind == MySqlUnitKind::Command || unit.kind == MySqlUnitKind::Delimiter))
            keep(unit.start, unit.end, Own::Command);
        for (const MySqlQuoted& q : quoted)
            keep(q.start, q.end,
                 q.open == '\'' || q.open == '"' ? Own::Data : q.open == '`' ? Own::Name : Own::Comment);
        quoted.clear();
    }
    Tidy(reading.others);
    return reading;
}

ClientReading ReadAsClient(std::string_view text, const TokenRules& rules, const Worth& worth)
{
    return rules.client == TokenClient::Psql ? ReadAsPsql(text, worth) : ReadAsMySqlClient(text, worth);
}

// Walks a ClientReading from the text's start, asked in the order of the
// text: the extent `at` stands in, to its end (where rows begin inside it,
// up to them), and what it is.
class ClientWalk {
public:
    explicit ClientWalk(const ClientReading& reading) : m_reading(reading) {}

    bool At(std::size_t at, std::size_t& end, Own& what)
    {
        const auto& rows = m_reading.rows;
        const auto& others = m_reading.others;
        while (m_row < rows.size() && rows[m_row].end <= at)
            ++m_row;
        const bool nearRows = m_row < rows.size() && rows[m_row].start <= at;
        if (nearRows && rows[m_row].first <= at) {
            end = rows[m_row].end;
            what = Own::Data;
            return true;
        }
        while (m_other < others.size() && others[m_other].end <= at)
            ++m_other;
        if (m_other < others.size() && others[m_other].start <= at &&
            (!nearRows || others[m_other].what == Own::Comment)) {
            end = others[m_other].end;
            what = others[m_other].what;
            // Rows are data whatever is open around them. A comment ends
            // at its own line end, the head's; other extents leave that
            // line end to the rows.
            if (m_row < rows.size()) {
                const std::size_t rowsAt = what == Own::Comment || rows[m_row].start <= at ? rows[m_row].first
                                                                                             : rows[m_row].start;
                if (rowsAt > at && rowsAt < end)
                    end = rowsAt;
            }
            return true;
        }
        if (nearRows) {
            end = rows[m_row].end;
            what = Own::Data;
            return true;
        }
        return false;
    }

private:
    const ClientReading& m_reading;
    std::size_t m_row = 0;
    std::size_t m_other = 0;
};

} // namespace

std::string ReplaceBetweenTokens(std::string_view text,
                                 const std::vector<std::pair<std::string_view, std::string_view> >& replacements,
                                 const TokenRules& rules)
{
    if (rules.client == TokenClient::None)
        return ReplaceByRules(text, replacements, rules);
    bool any = false;
    for (const auto& replacement : replacements)
        any = any || (!replacement.first.empty() && text.find(replacement.first) != std::string_view::npos);
    if (!any)
        return std::string(text);
    // An extent that holds none of the texts replaced reads alike either
    // way (they are not ASCII, and no extent begins or ends inside one).
    const ClientReading reading = ReadAsClient(text, rules, [&](std::string_view extent, Own) {
        for (const auto& replacement : replacements)
            if (!replacement.first.empty() && extent.find(replacement.first) != std::string_view::npos)
                return true;
        return false;
    });
    ClientWalk walk(reading);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < reading.readTo) {
        std::size_t end = 0;
        Own what = Own::Data;
        if (walk.At(i, end, what)) {
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        i = AppendReplacedAt(text, i, replacements, out);
    }
    if (i < text.size())
        out += ReplaceByRules(text.substr(i), replacements, rules);
    return out;
}

std::string NormalizedLineEnds(std::string_view text, const TokenRules& rules)
{
    if (rules.client == TokenClient::None)
        return NormalizedLineEndsByRules(text, rules);
    if (text.find('\r') == std::string_view::npos)
        return std::string(text);
    // A comment's or a command's line ends are mended as the gaps' are;
    // rows take the line end before them unless a comment ends there.
    const ClientReading reading = ReadAsClient(text, rules, [](std::string_view extent, Own) {
        return extent.find('\r') != std::string_view::npos;
    });
    ClientWalk walk(reading);
    std::string out;
    out.reserve(text.size());
    const std::size_t n = reading.readTo;
    std::size_t i = 0;
    while (i < n) {
        std::size_t end = i + 1;
        Own what = Own::Command;
        // A literal, a quoted name and rows keep their line ends, which
        // are data; a comment's and a command's are the text's own.
        if (walk.At(i, end, what) && (what == Own::Data || what == Own::Name)) {
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        // A "\r\n" may end a comment or a command.
        while (i < end) {
            if (text[i] == '\r' || text[i] == '\n') {
                const char pair = text[i] == '\r' ? '\n' : '\r';
                out += '\n';
                i += i + 1 < text.size() && text[i + 1] == pair ? 2 : 1;
            } else {
                out += text[i++];
            }
        }
    }
    if (i < text.size())
        out += NormalizedLineEndsByRules(text.substr(i), rules);
    return out;
}

std::string FirstQuotedNameHolding(std::string_view text, std::string_view bytes, const TokenRules& rules)
{
    if (rules.client == TokenClient::None)
        return FirstQuotedNameByRules(text, bytes, rules);
    const ClientReading reading = ReadAsClient(text, rules, [&](std::string_view extent, Own what) {
        return what == Own::Name && extent.find_first_of(bytes) != std::string_view::npos;
    });
    for (const Extent& e : reading.others) {
        if (e.start >= reading.readTo)
            break;
        if (e.what == Own::Name && text.substr(e.start, e.end - e.start).find_first_of(bytes) != std::string_view::npos)
            return std::string(text.substr(e.start, e.end - e.start));
    }
    return reading.readTo < text.size() ? FirstQuotedNameByRules(text.substr(reading.readTo), bytes, rules)
                                        : std::string();
}

} // namespace VQDB
