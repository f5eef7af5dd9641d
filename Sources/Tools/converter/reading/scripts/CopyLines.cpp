// The statements after a COPY ... FROM stdin's head on its line, moved
// after its rows, where psql runs them.
#include "reading/scripts/CopyLines.h"

#include "reading/scripts/PsqlBranches.h"
#include "reading/scripts/PsqlQueryBuffer.h"
#include "strings/AsciiCase.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <random>
#include <string_view>
#include <vector>

namespace reading {

namespace {

// Blanks and comments as psql reads them on one line: all that may stay on
// a head's line once its statements are moved, and stand between its ";"
// and them. A line comment ends at a carriage return, as psql ends it (what
// follows is SQL); a block comment closes on the line, and holds no other
// (the grammar's reading of the head's line does not nest them).
bool BlanksAndComments(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            i = std::min(text.size(), text.find('\r', i));
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos || text.substr(i + 2, close - i - 2).find('/') != std::string_view::npos)
                return false;
            i = close + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Whether the rows [start, end) end with their line "\.": rows never
// closed run to the text's end, and nothing is read after them.
bool ClosedRows(std::string_view s, std::size_t start, std::size_t end)
{
    if (end <= start)
        return false;
    const std::size_t before = s.rfind('\n', end - 1);
    const std::size_t line = before == std::string_view::npos || before < start ? start : before + 1;
    const std::string_view last = s.substr(line, end - line);
    return last == "\\." || last == "\\.\r";
}

struct Move {
    std::size_t from; // the statements, [from, to) of the head's line
    std::size_t to;
    std::size_t at;   // the start of the line after the rows' "\." (or the text's end)
    bool close;       // the rows run to the text's end: a line "\." ends them first
};

// Whether the server refuses a COPY's head by its syntax: a ";" psql holds
// inside its brackets ([start, end) outside the spans of `apart`).
bool RefusedBySyntax(std::string_view s, std::size_t start, std::size_t end,
                     const std::vector<std::pair<std::size_t, std::size_t>>& apart)
{
    int depth = 0;
    bool refused = false;
    ForEachStatementTextByte(start, end, apart, [&](std::size_t i) {
        if (s[i] == '(')
            ++depth;
        else if (s[i] == ')' && depth > 0)
            --depth;
        else if (s[i] == ';' && depth > 0)
            refused = true;
        return refused ? end : i + 1;
    });
    return refused;
}

} // namespace

const std::string& CopyLineMark()
{
    static const std::string mark = [] {
        std::random_device random;
        static const char hex[] = "0123456789abcdef";
        std::string drawn = "copy_line_";
        for (int k = 0; k < 4; ++k)
            for (unsigned value = random(), n = 0; n < 8; ++n, value >>= 4)
                drawn += hex[value & 0xF];
        return drawn;
    }();
    return mark;
}

std::string WithoutCopyLineMarks(std::string_view text, std::string* taken)
{
    const std::string head = "/*" + CopyLineMark();
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (std::size_t at = text.find(head); at != std::string_view::npos; at = text.find(head, i)) {
        std::size_t e = at + head.size();
        bool whole = e < text.size() && (text[e] == '-' || text[e] == '+');
        const std::size_t digits = ++e;
        while (whole && e < text.size() && text[e] >= '0' && text[e] <= '9')
            ++e;
        whole = whole && e > digits && text.compare(e, 2, "*/") == 0;
        out.append(text, i, (whole ? at : at + 1) - i);
        if (whole && taken != nullptr)
            taken->append(text, at, e + 2 - at);
        i = whole ? e + 2 : at + 1;
    }
    out.append(text, i, std::string_view::npos);
    return out;
}

std::string StatementsAfterTheirCopyRows(const std::string& script, bool markLines)
{
    // A script without the word asks psql for no rows, and is not read
    // unit by unit (a dump's data runs to gigabytes).
    if (!Vqe::AsciiContainsNoCase(script, "stdin"))
        return script;
    const std::string_view s(script);
    const std::size_t n = s.size();
    std::vector<Move> moves;
    // The head psql sent, and its line's end; then the rows it asked for.
    bool headSent = false;
    std::size_t headNext = 0;
    std::size_t lineEnd = 0;
    bool afterRows = false;
    std::size_t rowsStart = 0;
    std::size_t rowsEnd = 0;
    // The head was refused by its syntax, and its rows run to the text's end.
    bool refusedHead = false;
    bool rowsToTheEnd = false;
    bool movable = true;
    // The literals, names and comments before the statement they stand in.
    std::vector<std::pair<std::size_t, std::size_t>> apart;
    std::size_t from = std::string_view::npos;
    std::size_t to = 0;
    const auto close = [&] {
        if (afterRows && movable && from != std::string_view::npos &&
            BlanksAndComments(s.substr(headNext, from - headNext)) && BlanksAndComments(s.substr(to, lineEnd - to)))
            moves.push_back({from, to, rowsEnd < n ? rowsEnd + 1 : n, rowsToTheEnd});
        afterRows = false;
        movable = true;
        from = std::string_view::npos;
    };
    VQDB::ForEachPsqlUnit(
        s,
        [&](const VQDB::PsqlUnit& unit) {
        using Kind = VQDB::PsqlUnitKind;
        if (unit.kind == Kind::Quoted) {
            apart.emplace_back(unit.start, unit.end);
            return true;
        }
        if (afterRows && unit.start < rowsStart) {
            // A unit of the head's line, which psql reads after the rows.
            if (unit.kind == Kind::Statement && unit.how == VQDB::PsqlStatementEnd::Sent && unit.runs &&
                unit.decided && !unit.copiesFromStdin && unit.next <= lineEnd) {
                from = std::min(from, unit.start);
                to = std::max(to, unit.next);
            } else {
                movable = false;
            }
            return true;
        }
        close();
        if (headSent && unit.kind == Kind::CopyRows) {
            headSent = false;
            // The rows right after the head's line: a second head on that
            // line reads its rows after these, and stays as it is. Rows no
            // line "\." ends run to the text's end, and psql then reads on
            // with the head's line; but where the server may take the rows,
            // what it makes of them is its own (a line "\.x" among them
            // refuses them all): only those of a head refused by its syntax,
            // which no statement of the target takes, are read so.
            rowsToTheEnd = refusedHead && unit.end == n && unit.end > unit.start && s.back() == '\n';
            if (unit.start == lineEnd + 1 && (ClosedRows(s, unit.start, unit.end) || rowsToTheEnd)) {
                afterRows = true;
                rowsStart = unit.start;
                rowsEnd = unit.end;
                to = 0;
            }
            return true;
        }
        headSent = unit.kind == Kind::Statement && unit.copiesFromStdin && unit.runs && unit.decided;
        if (headSent) {
            headNext = unit.next;
            lineEnd = s.find('\n', unit.next);
            headSent = lineEnd != std::string_view::npos;
            refusedHead = RefusedBySyntax(s, unit.start, unit.end, apart);
        }
        if (unit.kind == Kind::Statement)
            apart.clear();
        return true;
        },
        true);
    close();
    if (moves.empty())
        return script;
    std::string out;
    out.reserve(n + 16 * moves.size());
    // Each move's removal comes before its insertion, and before the next
    // move's removal: one walk from the start writes them all.
    struct Event {
        std::size_t at;
        bool insert;
        std::size_t move;
    };
    std::vector<Event> events;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        events.push_back({moves[m].from, false, m});
        events.push_back({moves[m].at, true, m});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    std::size_t cur = 0;
    for (const Event& e : events) {
        const Move& m = moves[e.move];
        out.append(s.substr(cur, e.at - cur));
        if (!e.insert) {
            cur = m.to;
            continue;
        }
        const std::string_view moved = s.substr(m.from, m.to - m.from);
        if (e.at == n && !out.empty() && out.back() != '\n')
            out += '\n';
        if (m.close)
            out += "\\.\n";
        // The lines between the run's place on the head's line and its new
        // one, the line break and the "\." added at the text's end with them.
        const auto down = std::count(s.begin() + static_cast<std::ptrdiff_t>(m.from),
                                     s.begin() + static_cast<std::ptrdiff_t>(e.at), '\n') +
                          (e.at == n && (n == 0 || s[n - 1] != '\n') ? 1 : 0) + (m.close ? 1 : 0);
        if (markLines)
            out.append("/*").append(CopyLineMark()).append("-").append(std::to_string(down)).append("*/");
        out.append(moved);
        if (markLines)
            out.append("/*").append(CopyLineMark()).append("+").append(std::to_string(down)).append("*/");
        if (e.at == n)
            out.append("\n");
        else if (s[e.at] != '\n' && s[e.at] != '\r')
            out += ' ';
        cur = e.at;
    }
    out.append(s.substr(cur));
    return out;
}

std::string StatementsHeldAcrossTheirCopyRows(const std::string& script)
{
    if (!Vqe::AsciiContainsNoCase(script, "stdin"))
        return script;
    const std::string_view s(script);
    std::vector<std::pair<std::size_t, std::size_t>> held;
    // The head psql sent and its line's end; then the rows right after it.
    bool headSent = false;
    std::size_t headStart = 0;
    std::size_t lineEnd = 0;
    bool afterRows = false;
    std::size_t rowsStart = 0;
    VQDB::ForEachPsqlUnit(s, [&](const VQDB::PsqlUnit& unit) {
        using Kind = VQDB::PsqlUnitKind;
        if (afterRows) {
            // A statement of the head's line that goes on past the rows (in
            // pieces where a branch psql skips stands inside it), and the
            // commands psql reads while it holds it.
            if (unit.kind == Kind::Statement && unit.start < rowsStart) {
                if (unit.end > rowsStart && !held.empty() && held.back().first == headStart)
                    held.back().second = std::max(held.back().second, unit.end);
                else if (unit.end > rowsStart && (held.empty() || held.back().second <= headStart))
                    held.emplace_back(headStart, unit.end);
                return true;
            }
            if (unit.kind != Kind::Statement)
                return true;
            afterRows = false;
        }
        if (headSent && unit.kind == Kind::CopyRows) {
            headSent = false;
            afterRows = unit.start == lineEnd + 1;
            rowsStart = unit.start;
            return true;
        }
        headSent = unit.kind == Kind::Statement && unit.copiesFromStdin && unit.runs && unit.decided;
        if (headSent) {
            headStart = unit.start;
            lineEnd = s.find('\n', unit.next);
            headSent = lineEnd != std::string_view::npos;
        }
        return true;
    });
    if (held.empty())
        return script;
    return HeldInDollarQuotes(script, held, "HeldAcrossCopyRows");
}

namespace {

bool WordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

// Where the options of a COPY's head begin, just past its FROM stdin (at
// no bracket's depth, outside strings, names and comments), in [from, to)
// of `s`; npos where it has none (a variable, a file).
std::size_t AfterFromStdin(std::string_view s, std::size_t from, std::size_t to)
{
    int depth = 0;
    bool afterFrom = false;
    for (std::size_t i = from; i < to;) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const bool escapes = c == '\'' && i > from && (s[i - 1] == 'E' || s[i - 1] == 'e');
            std::size_t k = i + 1;
            while (k < to && s[k] != c)
                k += escapes && s[k] == '\\' ? 2 : 1;
            i = k + 1;
            afterFrom = false;
        } else if (s.compare(i, 2, "--") == 0) {
            while (i < to && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            int comments = 0;
            do {
                if (s.compare(i, 2, "/*") == 0)
                    ++comments, i += 2;
                else if (s.compare(i, 2, "*/") == 0)
                    --comments, i += 2;
                else
                    ++i;
            } while (i < to && comments > 0);
        } else if (WordByte(c) && !(c >= '0' && c <= '9')) {
            std::size_t k = i;
            while (k < to && WordByte(s[k]))
                ++k;
            const std::string_view word = s.substr(i, k - i);
            if (depth == 0 && afterFrom && Vqe::AsciiSameNoCase(word, "stdin"))
                return k;
            afterFrom = depth == 0 && Vqe::AsciiSameNoCase(word, "from");
            i = k;
        } else {
            if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            if (!std::isspace(static_cast<unsigned char>(c)))
                afterFrom = false;
            ++i;
        }
    }
    return std::string_view::npos;
}

// Whether the scanner takes a COPY's head by what stands after its FROM
// stdin: its ";", blanks and comments before it, or options that open with
// a bracket or one of the words WITH, BINARY, DELIMITER(S), NULL, CSV,
// USING, WHERE followed by a blank or a bracket.
bool ScannerTakesTheHead(std::string_view s, std::size_t at, std::size_t to)
{
    while (at < to) {
        if (std::isspace(static_cast<unsigned char>(s[at]))) {
            ++at;
        } else if (s.compare(at, 2, "--") == 0) {
            while (at < to && s[at] != '\n')
                ++at;
        } else if (s.compare(at, 2, "/*") == 0) {
            const std::size_t close = s.find("*/", at + 2);
            if (close == std::string_view::npos)
                return false;
            at = close + 2;
        } else {
            break;
        }
    }
    if (at >= to || s[at] == ';' || s[at] == '(')
        return true;
    std::size_t k = at;
    while (k < to && WordByte(s[k]))
        ++k;
    const std::string_view word = s.substr(at, k - at);
    const bool followed = k < to && (std::isspace(static_cast<unsigned char>(s[k])) || s[k] == '(');
    for (const char* lead : {"with", "binary", "delimiter", "null", "csv", "using", "delimiters", "where"})
        if (followed && Vqe::AsciiSameNoCase(word, lead))
            return true;
    return false;
}

} // namespace

std::string CopyHeadsTheScannerDoesNotTake(const std::string& script)
{
    if (!Vqe::AsciiContainsNoCase(script, "stdin"))
        return script;
    const std::string_view s(script);
    std::vector<std::pair<std::size_t, std::size_t>> held;
    std::size_t head = std::string_view::npos;
    VQDB::ForEachPsqlUnit(s, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::CopyRows) {
            if (head != std::string_view::npos)
                held.emplace_back(head, unit.end);
            head = std::string_view::npos;
            return true;
        }
        if (unit.kind != VQDB::PsqlUnitKind::Statement || !unit.copiesFromStdin)
            return true;
        const std::size_t after = AfterFromStdin(s, unit.start, unit.end);
        if (after == std::string_view::npos)
            return true;
        if (unit.copiesFromStdin && !ScannerTakesTheHead(s, after, unit.end))
            head = unit.start;
        return true;
    });
    if (held.empty())
        return script;
    // Each held text a statement of its own: a ";" after its closing tag
    // (the tag's every second time in the text, which holds it nowhere
    // else).
    std::string out = HeldInDollarQuotes(script, held, "HeldCopyHead");
    const std::size_t open = out.find("$HeldCopyHead");
    const std::string tag = out.substr(open, out.find('$', open + 1) + 1 - open);
    for (std::size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at)) {
        at = out.find(tag, at + tag.size()) + tag.size();
        out.insert(at, 1, ';');
    }
    return out;
}

} // namespace reading
