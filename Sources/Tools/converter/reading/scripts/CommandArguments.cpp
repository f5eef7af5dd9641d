#include "reading/scripts/CommandArguments.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <deque>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace reading {

namespace {

// The quoting the client reads on in after the statement `unit` (a SET of
// sql_mode changes it), given to the reader; false where the mode it sets
// is not known, where no reading after it is certain.
bool ReadOnAfter(VQDB::MySqlClientReader& reader, const std::string& script, const VQDB::MySqlClientUnit& unit,
                 SqlModeQuoting& mode)
{
    mode = QuotingAfterStatement(script, unit.start, unit.end, mode);
    if (mode.unknown)
        return false;
    reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
    return true;
}

} // namespace

std::vector<std::size_t> QuitsInCommandArguments(const std::string& script)
{
    std::vector<std::size_t> breaks;
    if (script.find("\\q") == std::string::npos)
        return breaks;
    VQDB::MySqlClientReader reader(script);
    SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind == VQDB::MySqlUnitKind::Statement) {
            if (!ReadOnAfter(reader, script, unit, mode))
                break;
            continue;
        }
        // A command by its name takes its whole line, which the scanner
        // reads as one command already.
        if (unit.kind != VQDB::MySqlUnitKind::Command || unit.named || unit.command == 0 ||
            std::strchr("uCT.rPR!?h", unit.command) == nullptr)
            continue;
        for (std::size_t i = unit.argumentStart; i + 1 < unit.argumentEnd; ++i)
            if (script[i] == '\\' && script[i + 1] == 'q')
                breaks.push_back(i + 1);
    }
    return breaks;
}

} // namespace reading

namespace reading {

namespace {

// The commands of no argument the client runs as it reads, after which
// it reads on in the statement: those that write or set its output, and
// \e, which gives the statement to $EDITOR and reads back what the editor
// leaves (tried on the mariadb client 10.11 with no terminal: an editor
// that records its file, one that fails and vim each leave the statement
// as it was, and the client sends it without the command).
bool ReadsOnInTheStatement(char letter)
{
    return letter != 0 && std::strchr("psntwW#e", letter) != nullptr;
}

bool AllBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return VQDB::IsScriptBlank(c) || c == '\n'; });
}

// Whether two characters the client read apart would join into a comment's
// mark once the text between them is gone.
bool JoinsAMark(char before, char after)
{
    return (before == '-' && after == '-') || (before == '/' && after == '*') || (before == '*' && after == '/');
}

// Whether the cut of [from, to) out of `script` leaves a text the server and
// the scanner read as the client read it: no comment's mark joined (nor a
// "--" before the cut, which a blank after it would make a comment: the
// client sends `SELECT 1 --\p 2` as `SELECT 1 -- 2`), no backslash before it
// that would take the character after it, and no delimiter of more than one
// character joined across it (the client reads `/\p/` under `DELIMITER //`
// as text, and sends it as "//").
bool CutKeepsTheText(const std::string& script, std::size_t from, std::size_t to, std::string_view delimiter)
{
    if (from == 0 || to >= script.size())
        return true;
    const char before = script[from - 1];
    if (JoinsAMark(before, script[to]) || before == '\\' || (from >= 2 && script.compare(from - 2, 2, "--") == 0))
        return false;
    for (std::size_t k = 1; k < delimiter.size(); ++k)
        if (from >= k && script.compare(from - k, k, delimiter.substr(0, k)) == 0 &&
            script.compare(to, delimiter.size() - k, delimiter.substr(k)) == 0)
            return false;
    return true;
}

} // namespace

std::string NoArgumentCommandsOutOfTheirStatements(const std::string& script)
{
    if (script.find('\\') == std::string::npos)
        return script;
    struct Move {
        std::size_t at = 0; // the statement's first word, or after the \q that sends it
        std::string moved; // the commands, as written there
        std::vector<std::size_t> cuts; // each command's backslash, ascending
        bool afterTheQuit = false;
    };
    std::vector<Move> moves;
    std::vector<VQDB::MySqlClientUnit> commands;
    // The strings, names and plain comments the client reads, and the
    // versioned comments' marks, by the time it gives the unit after them.
    std::vector<VQDB::MySqlClientMark> marks;
    VQDB::MySqlClientReader reader(script);
    reader.SetMarks([&](const VQDB::MySqlClientMark& mark) { marks.push_back(mark); });
    SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind != VQDB::MySqlUnitKind::Statement) {
            commands.push_back(unit);
            continue;
        }
        Move move;
        move.at = unit.start;
        const std::string_view delimiter = unit.delimiter;
        // Sent at its delimiter, at a \g or \G (the scanner reads both as
        // ends), or at the script's end.
        const bool atDelimiter = unit.sentBy == ';' && !delimiter.empty() &&
            delimiter.find('\n') == std::string_view::npos && unit.end < script.size() &&
            script.compare(unit.end, delimiter.size(), delimiter) == 0;
        const bool atGo = (unit.sentBy == 'g' || unit.sentBy == 'G') && unit.end + 1 < script.size() &&
            script[unit.end] == '\\' && script[unit.end + 1] == unit.sentBy;
        const bool atTheEnd = unit.sentBy == 0 && AllBlank(std::string_view(script).substr(unit.end));
        // Sent at a \q, the client's last text: the commands go after the
        // \q, where the scanner reads them with it and all after it, as
        // one command it flags by the quit's line; before the statement
        // the scanner would read the line from the first to the \q as a
        // command whose \q may be its argument's, the statement with it.
        move.afterTheQuit = unit.sentBy == 0 && unit.end + 1 < script.size() && script[unit.end] == '\\' &&
            script[unit.end + 1] == 'q';
        if (move.afterTheQuit)
            move.at = unit.end + 2;
        bool clean = atDelimiter || atGo || atTheEnd || move.afterTheQuit;
        for (const VQDB::MySqlClientUnit& command : commands) {
            if (command.start <= unit.start || command.start >= unit.end)
                continue;
            clean = clean && command.kind == VQDB::MySqlUnitKind::Command && !command.named &&
                ReadsOnInTheStatement(command.command) && command.end == command.start + 2 && script[command.start] == '\\';
            if (!clean)
                break;
            if (move.afterTheQuit)
                move.moved.append(" ").append(script, command.start, 2);
            else
                move.moved.append(script, command.start, 2).append(" ");
            move.cuts.push_back(command.start);
        }
        commands.clear();
        // Comments the client drops (and the scanner with it) may stand in
        // the statement, and versioned comments, whose text the client
        // sends with the statement's (it runs a command in one as outside
        // it, and sends `/*!50000 (1) \p */` as `/*!50000 (1)  */`); a
        // comment's mark the client reads as no comment ("1--1", a "*/" of
        // no comment, a "*$" the conversion wrote for one) may not: there
        // the scanner's reading is not surely the client's. Nor may a cut
        // touch a versioned comment's digits, which the conversion has
        // read already as they stand (`/*!5000\p0` is sent as a version of
        // five digits).
        const std::string_view text(script.data() + unit.start, unit.end - unit.start);
        clean = clean && !move.cuts.empty() && text.find("*$") == std::string_view::npos;
        const auto insideAMark = [&](std::size_t at) {
            return std::any_of(marks.begin(), marks.end(), [&](const VQDB::MySqlClientMark& mark) {
                if (mark.kind == VQDB::MySqlMarkKind::VersionedOpen || mark.kind == VQDB::MySqlMarkKind::VersionedClose)
                    return mark.start == at;
                return (mark.kind == VQDB::MySqlMarkKind::Quoted || mark.kind == VQDB::MySqlMarkKind::Comment) &&
                    mark.start <= at && at < mark.end;
            });
        };
        for (const VQDB::MySqlClientMark& mark : marks) {
            if (mark.kind != VQDB::MySqlMarkKind::VersionedOpen || mark.start < unit.start || mark.start >= unit.end)
                continue;
            std::size_t digits = mark.end;
            while (digits < script.size() && std::isdigit(static_cast<unsigned char>(script[digits])))
                ++digits;
            for (const std::size_t cut : move.cuts)
                clean = clean && (cut < mark.start || cut > digits);
        }
        for (const std::string_view sign : {"/*", "*/", "--", "#"})
            for (std::size_t at = text.find(sign); clean && !move.cuts.empty() && at != std::string_view::npos;
                 at = text.find(sign, at + 1))
                // The "#" of \# is the command's.
                clean = insideAMark(unit.start + at) ||
                    (sign == "#" &&
                     std::find(move.cuts.begin(), move.cuts.end(), unit.start + at - 1) != move.cuts.end());
        marks.erase(std::remove_if(marks.begin(), marks.end(),
                                   [&](const VQDB::MySqlClientMark& mark) { return mark.end <= unit.next; }),
                    marks.end());
        if (clean && !move.cuts.empty()) {
            // The characters on each side of the commands, once they are gone.
            std::size_t i = 0;
            while (clean && i < move.cuts.size()) {
                std::size_t j = i;
                while (j + 1 < move.cuts.size() && move.cuts[j + 1] == move.cuts[j] + 2)
                    ++j;
                clean = CutKeepsTheText(script, move.cuts[i], move.cuts[j] + 2, delimiter);
                i = j + 1;
            }
        }
        if (clean && !move.cuts.empty())
            moves.push_back(std::move(move));
        if (!ReadOnAfter(reader, script, unit, mode))
            break;
    }
    if (moves.empty())
        return script;
    std::string out;
    out.reserve(script.size() + moves.size() * 3);
    std::size_t copied = 0;
    for (const Move& move : moves) {
        if (!move.afterTheQuit) {
            out.append(script, copied, move.at - copied);
            out += move.moved;
            copied = move.at;
        }
        for (const std::size_t cut : move.cuts) {
            out.append(script, copied, cut - copied);
            copied = cut + 2;
        }
        if (move.afterTheQuit) {
            out.append(script, copied, move.at - copied);
            out += move.moved;
            copied = move.at;
        }
    }
    out.append(script, copied, std::string::npos);
    return out;
}

} // namespace reading

namespace reading {

namespace {

// The commands cut out at `cuts`, as written after the statement, each with
// a blank before it: a \u, which the conversion drops with a note as a USE,
// after the others, which the scanner would read into that note (it reads
// the commands there as one, by the first).
std::string MovedCommands(const std::string& script, const std::vector<std::pair<std::size_t, std::size_t>>& cuts)
{
    std::string moved, uses;
    for (const auto& [from, to] : cuts)
        (script[from + 1] == 'u' ? uses : moved).append(" ").append(script, from, to - from);
    return moved + uses;
}

} // namespace

std::string ArgumentCommandsOutOfTheirStatements(const std::string& script)
{
    if (script.find('\\') == std::string::npos)
        return script;
    struct Move {
        std::vector<std::pair<std::size_t, std::size_t>> cuts; // each command, to where the client reads on
        std::size_t at = 0;                                    // after the statement's delimiter
        std::string moved;                                     // the commands, as written there
    };
    std::vector<Move> moves;
    std::vector<VQDB::MySqlClientUnit> commands;
    VQDB::MySqlClientReader reader(script);
    SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    // A command that begins its line's text where no statement has begun,
    // its argument ended by the delimiter on that line (`\u db; INSERT ...`):
    // the client runs it and reads the rest of the line as statements, which
    // the scanner, reading the command to its line's end, would take into
    // its flag (or, for \u, into its note, a row lost unsaid). The command
    // stands after the statements that follow it, each begun on the line
    // the one before it ends on, up to one that ends its line.
    struct LineStart {
        std::size_t start = 0, next = 0; // the command, to where the client reads on
        std::size_t from = 0, lineEnd = 0; // where the next statement begins, on that line
    };
    std::optional<LineStart> lineStart;
    auto blank = [&](std::size_t at) { return script[at] == ' ' || script[at] == '\t' || script[at] == '\r'; };
    while (reader.Next(unit)) {
        if (unit.kind != VQDB::MySqlUnitKind::Statement) {
            // A command on the line after the line's first may stand inside
            // the statement the reader gives next (it gives such a command
            // first): that statement tells.
            if (!lineStart || unit.kind != VQDB::MySqlUnitKind::Command || unit.start < lineStart->from ||
                unit.start >= lineStart->lineEnd) {
                lineStart.reset();
            } else {
                commands.push_back(unit);
                continue;
            }
            if (unit.kind == VQDB::MySqlUnitKind::Command && !unit.named && unit.command != 0 &&
                std::strchr("uT.rPR?h", unit.command) != nullptr && script[unit.start] == '\\' &&
                unit.next > unit.start && unit.next <= script.size() && script[unit.next - 1] != '\n') {
                std::size_t lineBegin = unit.start;
                while (lineBegin > 0 && blank(lineBegin - 1))
                    --lineBegin;
                const std::size_t lineEnd = script.find('\n', unit.start);
                const std::size_t end = lineEnd == std::string::npos ? script.size() : lineEnd;
                if ((lineBegin == 0 || script[lineBegin - 1] == '\n') && unit.next < end &&
                    !AllBlank(std::string_view(script).substr(unit.next, end - unit.next)))
                    lineStart = LineStart{unit.start, unit.next, unit.next, end};
            }
            commands.push_back(unit);
            continue;
        }
        const std::string_view delimiter = unit.delimiter;
        bool clean = unit.sentBy == ';' && !delimiter.empty() && delimiter.find('\n') == std::string_view::npos &&
            unit.end < script.size() && script.compare(unit.end, delimiter.size(), delimiter) == 0;
        // Nothing but blanks after the delimiter on its line, where the
        // commands go: the scanner reads a command to its line's end.
        std::size_t lineEnd = unit.next;
        while (lineEnd < script.size() && (script[lineEnd] == ' ' || script[lineEnd] == '\t' || script[lineEnd] == '\r'))
            ++lineEnd;
        const bool endsItsLine = lineEnd == script.size() || script[lineEnd] == '\n';
        const std::string_view text(script.data() + unit.start, unit.end - unit.start);
        const bool noVersionedComment = text.find("/*!") == std::string_view::npos &&
            text.find("/*M!") == std::string_view::npos && text.find("*$") == std::string_view::npos;
        // The commands of an argument inside the statement, each cut out to
        // where the client reads on and written after its delimiter; none
        // where one of them cannot be.
        Move inside;
        inside.at = unit.next;
        bool insideClean = clean && endsItsLine && noVersionedComment;
        for (const VQDB::MySqlClientUnit& command : commands) {
            if (command.start <= unit.start || command.start >= unit.end)
                continue;
            insideClean = insideClean && command.kind == VQDB::MySqlUnitKind::Command && !command.named &&
                command.command != 0 && std::strchr("uCT.rPR?h", command.command) != nullptr &&
                script[command.start] == '\\' && command.next <= unit.end &&
                CutKeepsTheText(script, command.start, command.next, delimiter);
            if (!insideClean)
                break;
            inside.cuts.emplace_back(command.start, command.next);
        }
        if (!insideClean)
            inside.cuts.clear();
        const bool holdsACommand = std::any_of(commands.begin(), commands.end(), [&](const VQDB::MySqlClientUnit& c) {
            return c.start > unit.start && c.start < unit.end;
        });
        const bool aCommandBefore =
            lineStart && std::any_of(commands.begin(), commands.end(), [&](const VQDB::MySqlClientUnit& c) {
                return c.start > lineStart->start && c.start <= unit.start;
            });
        commands.clear();
        if (lineStart) {
            // A statement holding commands of its own may follow the line's
            // command where those move after it too (`\u db; SELECT 1 \T f;
            // 2;` is sent as `SELECT 1  2`): both stand after its delimiter,
            // the line's first.
            const bool onTheLine = clean && unit.start >= lineStart->from && unit.start < lineStart->lineEnd &&
                noVersionedComment && !aCommandBefore && (!holdsACommand || (endsItsLine && !inside.cuts.empty()));
            if (!onTheLine) {
                lineStart.reset();
            } else if (endsItsLine) {
                Move move;
                move.cuts.emplace_back(lineStart->start, lineStart->next);
                move.cuts.insert(move.cuts.end(), inside.cuts.begin(), inside.cuts.end());
                move.at = unit.next;
                move.moved = MovedCommands(script, move.cuts);
                moves.push_back(std::move(move));
                lineStart.reset();
                if (!ReadOnAfter(reader, script, unit, mode))
                    break;
                continue;
            } else {
                // The next statement begins on the line this one ends on.
                const std::size_t nextLineEnd = script.find('\n', unit.next);
                lineStart->from = unit.next;
                lineStart->lineEnd = nextLineEnd == std::string::npos ? script.size() : nextLineEnd;
            }
        }
        if (!inside.cuts.empty()) {
            inside.moved = MovedCommands(script, inside.cuts);
            moves.push_back(std::move(inside));
        }
        if (!ReadOnAfter(reader, script, unit, mode))
            break;
    }
    if (moves.empty())
        return script;
    std::string out;
    out.reserve(script.size() + 16);
    std::size_t copied = 0;
    for (const Move& move : moves) {
        for (const auto& [from, to] : move.cuts) {
            out.append(script, copied, from - copied);
            copied = to;
        }
        out.append(script, copied, move.at - copied);
        out += move.moved;
        copied = move.at;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

} // namespace reading

namespace reading {

namespace {

// The commands of an argument the line-start moves take: those whose
// argument the delimiter ends and after which the client reads on. \C
// stays where it stands, the reading of the character set following it
// there; so does \r, which takes the next word of its line for the host
// (`\r db; INSERT ...` tries the host "INSERT" and, failing, stops the
// client, --force or not: tried), the rest of the line no statement.
bool MovesAhead(const std::string& script, const VQDB::MySqlClientUnit& unit)
{
    return unit.kind == VQDB::MySqlUnitKind::Command && !unit.named && unit.command != 0 &&
        std::strchr("uT.PR?h", unit.command) != nullptr && script[unit.start] == '\\' && unit.next > unit.start &&
        unit.next <= script.size() && script[unit.next - 1] != '\n';
}

// Whether nothing the client reads follows `at` on its line: blanks, and a
// "#" or "-- " comment to the line's end (the client drops it).
bool EndsItsLine(const std::string& script, std::size_t at)
{
    while (at < script.size() && (script[at] == ' ' || script[at] == '\t' || script[at] == '\r'))
        ++at;
    if (at == script.size() || script[at] == '\n' || script[at] == '#')
        return true;
    return script.compare(at, 2, "--") == 0 &&
        (at + 2 == script.size() || VQDB::IsScriptBlank(script[at + 2]) || script[at + 2] == '\n');
}

// The units of a script as the client reads them, by their index, read
// only as far as they are asked for (up to where the sql_mode a statement
// sets is not known), and the marks of its versioned comments: a command's
// place may hang on the statements after it on its line, and a dump of
// millions of statements is never held whole.
class ClientUnits {
public:
    explicit ClientUnits(const std::string& script) : m_script(script), m_reader(script)
    {
        m_reader.SetMarks([this](const VQDB::MySqlClientMark& mark) {
            if (mark.kind == VQDB::MySqlMarkKind::VersionedOpen || mark.kind == VQDB::MySqlMarkKind::VersionedClose)
                m_versioned.push_back(mark);
        });
    }
    // The unit of index `at`; null past the last, or where it is forgotten.
    const VQDB::MySqlClientUnit* At(std::size_t at)
    {
        while (!m_done && at >= m_first + m_units.size()) {
            Kept kept;
            if (!m_reader.Next(kept.unit)) {
                m_done = true;
                break;
            }
            kept.delimiter = kept.unit.delimiter;
            m_units.push_back(std::move(kept));
            // The reader's view of its delimiter changes with it.
            Kept& last = m_units.back();
            last.unit.delimiter = last.delimiter;
            if (last.unit.kind == VQDB::MySqlUnitKind::Statement && !ReadOnAfter(m_reader, m_script, last.unit, m_mode))
                m_done = true;
        }
        return at >= m_first && at < m_first + m_units.size() ? &m_units[at - m_first].unit : nullptr;
    }
    // Forgets the units before `at`, and the marks before all those kept.
    void Forget(std::size_t at)
    {
        while (m_first < at && !m_units.empty()) {
            m_units.pop_front();
            ++m_first;
        }
        std::size_t from = m_units.empty() ? m_script.size() : m_units.front().unit.start;
        for (const Kept& kept : m_units)
            from = std::min(from, kept.unit.start);
        while (!m_versioned.empty() && m_versioned.front().start < from)
            m_versioned.pop_front();
    }
    const std::deque<VQDB::MySqlClientMark>& Versioned() const { return m_versioned; }

private:
    struct Kept {
        VQDB::MySqlClientUnit unit;
        std::string delimiter;
    };
    const std::string& m_script;
    VQDB::MySqlClientReader m_reader;
    SqlModeQuoting m_mode;
    std::deque<Kept> m_units;
    std::size_t m_first = 0;
    bool m_done = false;
    std::deque<VQDB::MySqlClientMark> m_versioned;
};

// Where the commands of a line none of whose statements ends a line
// before it (none since the script's start or a DELIMITER line) stand
// after the statements the client runs on that line: after the first of
// them, each begun on the line the one before it ends on, that ends its
// line (sent at its delimiter, at a \g or a \G, nothing but blanks or a
// comment after it), or after a command of an argument (or of none)
// between them that ends it. The scanner reads a command there to its
// line's end, so that every statement the client runs on the line is
// read as one. Where the run ends at a statement the script's end sends
// (a quote it opens never closed), after the statement before that one,
// `through` the end of the line that one begins on: the scanner reads the
// command there to that line's end, the lines of that statement joined to
// it. None where such a run of statements is broken: a statement holding
// a command of the client or a versioned comment it leaves open, a
// DELIMITER line, a \c, a quit, the shell's line, a command by its name,
// one that reads the line's end as its argument.
struct LinePlace {
    std::size_t at = 0;
    std::optional<std::size_t> through;
};
std::optional<LinePlace> AfterTheLinesStatements(const std::string& script, ClientUnits& units, std::size_t from,
                                                 std::size_t lineEnd)
{
    // Whether [from, to) closes each versioned comment it opens: a command
    // written after it stands outside them (the client ends a statement
    // at a delimiter inside one, whose "*/" is then the next one's text).
    const auto closesItsComments = [&](std::size_t from, std::size_t to) {
        int open = 0;
        for (const VQDB::MySqlClientMark& mark : units.Versioned())
            if (mark.start >= from && mark.start < to)
                open += mark.kind == VQDB::MySqlMarkKind::VersionedOpen ? 1 : -1;
        return open == 0;
    };
    const auto lineEndOf = [&](std::size_t at) {
        const std::size_t end = script.find('\n', at);
        return end == std::string::npos ? script.size() : end;
    };
    // Whether the statement `units[at]` holds a command of the client: the
    // reader gives such a command before the statement it stands in.
    const auto holdsACommand = [&](std::size_t at) {
        const std::size_t start = units.At(at)->start;
        for (std::size_t k = at; k > 0 && units.At(k - 1) && units.At(k - 1)->kind == VQDB::MySqlUnitKind::Command;
             --k)
            if (units.At(k - 1)->start > start)
                return true;
        return false;
    };
    // After the last statement of the run, where one is.
    std::optional<std::size_t> last;
    for (std::size_t i = from; const VQDB::MySqlClientUnit* read = units.At(i); ++i) {
        const VQDB::MySqlClientUnit& unit = *read;
        if (unit.start >= lineEnd)
            return std::nullopt;
        if (unit.kind == VQDB::MySqlUnitKind::Command) {
            if (!MovesAhead(script, unit) &&
                (unit.named || unit.end != unit.start + 2 || script[unit.start] != '\\' ||
                 !ReadsOnInTheStatement(unit.command)))
                return std::nullopt;
            if (EndsItsLine(script, unit.next)) {
                // Unless it stands in a statement the next unit holds.
                const VQDB::MySqlClientUnit* after = units.At(i + 1);
                if (after && after->kind == VQDB::MySqlUnitKind::Statement && after->start < unit.start)
                    return std::nullopt;
                return LinePlace{unit.next, std::nullopt};
            }
            continue;
        }
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            return std::nullopt;
        const std::string_view delimiter = unit.delimiter;
        const std::string_view text(script.data() + unit.start, unit.end - unit.start);
        const bool atDelimiter = unit.sentBy == ';' && !delimiter.empty() &&
            delimiter.find('\n') == std::string_view::npos && unit.end < script.size() &&
            script.compare(unit.end, delimiter.size(), delimiter) == 0;
        const bool atGo = (unit.sentBy == 'g' || unit.sentBy == 'G') && unit.end + 1 < script.size() &&
            script[unit.end] == '\\' && script[unit.end + 1] == unit.sentBy;
        if (holdsACommand(i))
            return std::nullopt;
        if (unit.sentBy == 0 && unit.next == script.size() && last)
            return LinePlace{*last, lineEnd};
        if ((!atDelimiter && !atGo) || text.find("*$") != std::string_view::npos ||
            !closesItsComments(unit.start, unit.end))
            return std::nullopt;
        if (EndsItsLine(script, unit.next))
            return LinePlace{unit.next, std::nullopt};
        last = unit.next;
        lineEnd = lineEndOf(unit.next);
    }
    return std::nullopt;
}

} // namespace

std::string ArgumentCommandsAheadOfTheirLines(const std::string& script, std::vector<long>* heldLines)
{
    if (script.find('\\') == std::string::npos)
        return script;
    struct Move {
        std::size_t start = 0, next = 0; // the command, to where the client reads on
        std::size_t at = 0;              // after the delimiter of a statement that ends its line
    };
    std::vector<Move> moves;
    ClientUnits units(script);
    const auto lineEndOf = [&](std::size_t at) {
        const std::size_t end = script.find('\n', at);
        return end == std::string::npos ? script.size() : end;
    };
    // Right after the delimiter of the last statement that ended its line
    // with nothing but blanks after it: none has begun there, and the
    // scanner reads a command written there to that line's end.
    std::optional<std::size_t> point;
    // A command where no statement has begun, its argument ended by the
    // delimiter, text after it on its line; moved once the unit after it
    // shows that no statement it stands in began before it.
    std::optional<VQDB::MySqlClientUnit> pending;
    // Commands before it on its line, each followed by another command.
    std::vector<VQDB::MySqlClientUnit> waiting;
    // Where none stands, the lines of a statement the command's line
    // begins and leaves open, [from, to), joined to that line (their line
    // breaks after it): the scanner takes them into the command's flag or
    // note with the rest of the line, as the client takes them into that
    // statement, never reading them as statements of their own.
    std::vector<std::pair<std::size_t, std::size_t>> joins;
    std::optional<std::size_t> joinedLineEnd;
    // The statements the client runs that a command left where it stands
    // holds, [from, to) of the units from the i-th on: the scanner reads
    // them into its flag, one statement to the run's account.
    std::set<std::size_t> held;
    const auto hold = [&](std::size_t i, std::size_t from, std::size_t to) {
        for (const VQDB::MySqlClientUnit* unit = units.At(i); unit && unit->start < to; unit = units.At(++i))
            if (unit->kind == VQDB::MySqlUnitKind::Statement && unit->start >= from)
                held.insert(unit->start);
    };
    // The units before the last one not a command are read no more (the
    // commands the reader gives before a statement they stand in are).
    std::size_t keepFrom = 0;
    for (std::size_t i = 0; const VQDB::MySqlClientUnit* read = units.At(i); ++i) {
        if (i > 0 && units.At(i - 1)->kind != VQDB::MySqlUnitKind::Command)
            keepFrom = i - 1;
        units.Forget(keepFrom);
        const VQDB::MySqlClientUnit& unit = *read;
        bool joined = false;
        if (pending) {
            waiting.push_back(*pending);
            pending.reset();
        }
        if (!waiting.empty()) {
            const std::size_t lineEnd = lineEndOf(waiting.front().start);
            if (unit.start >= waiting.back().next && unit.start < lineEnd && unit.kind == VQDB::MySqlUnitKind::Command) {
                // Another command after them on their line: they wait for
                // a statement on the line (commands alone after a
                // statement, as the earlier move leaves them, stay where
                // they stand).
            } else if (unit.start < lineEnd &&
                       (unit.start >= waiting.back().next ||
                        (unit.kind == VQDB::MySqlUnitKind::Statement && unit.start >= waiting.front().next))) {
                // Where no statement ending its line stands before them,
                // they go after the statements of their line instead. One
                // inside the statement after them stays, as the earlier
                // move left it.
                // The scanner reads a command left inside the statement to
                // its line's end, the statement's delimiter with it: those
                // before the statement stay too, so that it ends on its
                // line, in their flag.
                const bool holdsOne = std::any_of(waiting.begin(), waiting.end(),
                                                  [&](const VQDB::MySqlClientUnit& c) { return c.start > unit.start; });
                std::vector<const VQDB::MySqlClientUnit*> ahead;
                for (const VQDB::MySqlClientUnit& command : waiting) {
                    if (command.start > unit.start)
                        continue;
                    if (holdsOne) {
                        hold(i, command.next, lineEnd);
                        if (!joinedLineEnd)
                            joinedLineEnd = lineEnd;
                    } else if (point && command.command != 'C') {
                        moves.push_back(Move{command.start, command.next, *point});
                    } else if (MovesAhead(script, command)) {
                        ahead.push_back(&command);
                    } else {
                        hold(i, command.next, lineEnd);
                        if (!joinedLineEnd)
                            joinedLineEnd = lineEnd;
                    }
                }
                if (!ahead.empty()) {
                    if (const std::optional<LinePlace> place =
                            AfterTheLinesStatements(script, units, i, lineEnd)) {
                        for (const VQDB::MySqlClientUnit* command : ahead)
                            moves.push_back(Move{command->start, command->next, place->at});
                        if (place->through) {
                            hold(i, place->at, *place->through);
                            if (!joinedLineEnd)
                                joinedLineEnd = place->through;
                        }
                    } else {
                        hold(i, ahead.front()->next, lineEnd);
                        if (!joinedLineEnd)
                            joinedLineEnd = lineEnd;
                    }
                }
                waiting.clear();
            } else {
                // Commands alone on their line (`\u db; \T f;`): the
                // scanner reads them as one, by the first, and a \u's note
                // would hold the others: each \u goes after the last.
                const VQDB::MySqlClientUnit* last = i > 0 ? units.At(i - 1) : nullptr;
                const bool charset = last && last->kind == VQDB::MySqlUnitKind::Command && last->command == 'C' &&
                    !last->named && script[last->next - 1] != '\n';
                if (last && (MovesAhead(script, *last) || charset) && last->start >= waiting.back().next &&
                    last->start < lineEnd && EndsItsLine(script, last->next))
                    for (const VQDB::MySqlClientUnit& command : waiting)
                        if (command.command == 'u' && MovesAhead(script, command))
                            moves.push_back(Move{command.start, command.next, last->next});
                waiting.clear();
            }
        }
        if (joinedLineEnd) {
            if (unit.start >= *joinedLineEnd) {
                joinedLineEnd.reset();
            } else if (unit.kind == VQDB::MySqlUnitKind::Statement && unit.end > *joinedLineEnd &&
                       unit.next <= script.size()) {
                joins.emplace_back(*joinedLineEnd, unit.next);
                joinedLineEnd.reset();
                joined = true;
            }
        }
        if (unit.kind == VQDB::MySqlUnitKind::Command) {
            if (!unit.named && unit.command != 0 && std::strchr("uCT.rPR?h", unit.command) != nullptr &&
                script[unit.start] == '\\' && unit.next > unit.start && unit.next <= script.size() &&
                script[unit.next - 1] != '\n') {
                const std::size_t lineEnd = lineEndOf(unit.start);
                if (unit.next < lineEnd && !AllBlank(std::string_view(script).substr(unit.next, lineEnd - unit.next)))
                    pending = unit;
            }
            continue;
        }
        if (unit.kind != VQDB::MySqlUnitKind::Statement) {
            // A DELIMITER line, a cleared statement or a quit: the scanner
            // reads each otherwise than a statement's end.
            point.reset();
            continue;
        }
        const std::string_view delimiter = unit.delimiter;
        const std::string_view text(script.data() + unit.start, unit.end - unit.start);
        std::size_t lineEnd = unit.next;
        while (lineEnd < script.size() && (script[lineEnd] == ' ' || script[lineEnd] == '\t' || script[lineEnd] == '\r'))
            ++lineEnd;
        if (unit.sentBy == ';' && !delimiter.empty() && delimiter.find('\n') == std::string_view::npos &&
            unit.end < script.size() && script.compare(unit.end, delimiter.size(), delimiter) == 0 &&
            lineEnd < script.size() && script[lineEnd] == '\n' && text.find("/*!") == std::string_view::npos &&
            text.find("/*M!") == std::string_view::npos && text.find("*$") == std::string_view::npos && !joined)
            point = unit.next;
        else if (joined)
            point.reset();
    }
    if (heldLines != nullptr)
        for (const std::size_t at : held)
            heldLines->push_back(
                1 +
                static_cast<long>(std::count(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(at), '\n')));
    if (moves.empty() && joins.empty())
        return script;
    std::string out = script;
    struct Insert {
        std::size_t at = 0;
        std::string text;
        bool use = false; // a \u, after the others of its place
    };
    std::vector<Insert> inserts;
    for (const Move& move : moves) {
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(move.start), out.begin() + static_cast<std::ptrdiff_t>(move.next), ' ');
        inserts.push_back(Insert{move.at, " " + script.substr(move.start, move.next - move.start), script[move.start + 1] == 'u'});
    }
    for (const auto& [from, to] : joins) {
        std::size_t breaks = 0;
        for (std::size_t k = from; k < to; ++k)
            if (out[k] == '\n') {
                out[k] = ' ';
                ++breaks;
            }
        inserts.push_back(Insert{to, std::string(breaks, '\n'), false});
    }
    // The commands of one place in their order, but each \u after the
    // others: the scanner reads the first to the line's end, and a \u's
    // note would hold a command the run flags.
    std::stable_sort(inserts.begin(), inserts.end(), [](const Insert& a, const Insert& b) {
        return a.at != b.at ? a.at < b.at : !a.use && b.use;
    });
    std::string written;
    written.reserve(out.size() + 32);
    std::size_t copied = 0;
    for (const Insert& insert : inserts) {
        written.append(out, copied, insert.at - copied);
        written += insert.text;
        copied = insert.at;
    }
    written.append(out, copied, std::string::npos);
    return written;
}

} // namespace reading
