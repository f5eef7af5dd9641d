// What psql holds in its query buffer where a meta-command stands inside a
// statement (PsqlQueryBuffer.h).
#include "reading/scripts/PsqlQueryBuffer.h"

#include "reading/scripts/CopyLines.h"
#include "strings/AsciiCase.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace reading {

namespace {

using Span = std::pair<std::size_t, std::size_t>;

bool WordIs(std::string_view word, std::string_view name)
{
    if (word.size() != name.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != name[i])
            return false;
    return true;
}

// The word at `i` in [i, end): its bytes up to the first that is no word
// byte.
std::string_view WordFrom(std::string_view script, std::size_t i, std::size_t end)
{
    std::size_t j = i;
    while (j < end && VQDB::IsScriptWordByte(script[j]))
        ++j;
    return script.substr(i, j - i);
}

// Where the next word after `i` begins: blanks and the spans of `apart`
// (comments among them) stepped over.
std::size_t NextWordAt(std::string_view script, std::size_t i, std::size_t end, const std::vector<Span>& apart)
{
    while (i < end) {
        if (VQDB::IsScriptBlank(script[i])) {
            ++i;
            continue;
        }
        const auto span = std::upper_bound(apart.begin(), apart.end(), i,
                                           [](std::size_t at, const Span& s) { return at < s.first; });
        if (span != apart.begin() && std::prev(span)->first <= i && i < std::prev(span)->second) {
            i = std::prev(span)->second;
            continue;
        }
        break;
    }
    return i;
}

// The commands, besides \copy, that psql runs where it meets them inside a
// statement and that leave the text it holds as it stands, which it sends
// once the statement ends (tried on psql 15: a \! runs, a \set's value is
// there for the lines after it, after \c the text is sent to the other
// database; \o, \echo, \warn, \qecho, \pset, \timing, \t, \x, \unset,
// \setenv and \getenv each act as they are met, and the text is sent
// whole at its ";"). \i and \ir read more lines into the held text, \r,
// \p, \w, \e and the \g family act on it, and are no such command; nor
// is \encoding, under which psql reads the held text's later bytes.
bool RunsWhileTheTextIsHeld(std::string_view name)
{
    if (WordIs(name, "copy"))
        return true;
    constexpr std::string_view kHeld =
        " ! set c connect o out echo qecho warn pset timing t x a H html C f unset setenv getenv ";
    return !name.empty() && kHeld.find(" " + std::string(name) + " ") != std::string_view::npos;
}

// The commands of those psql runs while it holds the text that the scanner
// reads before a statement on their line, their words ended by a "\\"
// (the grammar's commands psql runs and reads SQL after).
bool WritesBeforeAStatement(std::string_view name)
{
    constexpr std::string_view kBefore = " set unset echo qecho warn pset timing t x a H html C f ";
    return !name.empty() && kBefore.find(" " + std::string(name) + " ") != std::string_view::npos;
}

// Whether the command at `at` follows a blank after text of its line: psql
// joins what follows its "\\" to the text it holds as it stands, so that
// the blank keeps their words apart; where the command begins its line,
// psql takes away the line break before it too (a "--" comment there
// takes the rest of the line; tried on psql 15).
bool AfterTextOnItsLine(std::string_view script, std::size_t at)
{
    if (at == 0 || (script[at - 1] != ' ' && script[at - 1] != '\t'))
        return false;
    const std::size_t text = script.find_last_not_of(" \t", at - 1);
    return text != std::string_view::npos && script[text] != '\n';
}

// A command of those that write a line and do nothing else, whatever the
// server holds.
bool WritesALine(std::string_view name) { return name == "echo" || name == "qecho" || name == "warn"; }

// The text the scanner is given for `command` before its statement: its
// words and a "\\" after them; empty where psql would not read that text as
// this one command ending at its "\\", with a statement after it (a quote
// its line left open would take the statement too).
std::string MovedCommand(std::string_view script, const VQDB::PsqlUnit& command)
{
    std::string moved(script.substr(command.start, command.end - command.start));
    moved += "\\\\";
    const std::string tried = moved + " x;";
    int units = 0;
    bool same = true;
    VQDB::ForEachPsqlUnit(tried, [&](const VQDB::PsqlUnit& unit) {
        if (++units == 1)
            same = unit.kind == VQDB::PsqlUnitKind::MetaCommand && unit.name == command.name &&
                   unit.next == moved.size() && !unit.wholeLine && unit.backquotes.empty();
        else
            same = same && units == 2 && unit.kind == VQDB::PsqlUnitKind::Statement && unit.start == moved.size() + 1;
        return same;
    });
    return same && units == 2 ? moved : std::string();
}

// Whether psql sends the text around `command` as it stands with the
// command cut out, and the command only writes a line.
bool CutCleanly(std::string_view script, const VQDB::PsqlUnit& command)
{
    if (!WritesALine(command.name) || !command.runs || !command.decided || command.wholeLine ||
        !command.backquotes.empty())
        return false;
    if (command.start == 0 || (script[command.start - 1] != ' ' && script[command.start - 1] != '\t'))
        return false;
    // Where the scanner read a quoted word otherwise than psql, it would take
    // the rest of the moved command's line as its words, the statement's
    // first words with them: only a command of plain words is moved.
    if (script.substr(command.start, command.end - command.start).find_first_of("'\"`") != std::string_view::npos)
        return false;
    // After its "\\" anything may follow: the blank before it keeps the
    // words apart.
    return command.next == command.end + 2 || (command.end < script.size() && script[command.end] == '\n');
}

} // namespace

GrammarBodies ReadGrammarBodies(std::string_view script, std::size_t start, std::size_t end,
                                const std::vector<Span>& apart)
{
    using Kind = GrammarBodies::Kind;
    GrammarBodies read;
    auto& open = read.open;
    ForEachStatementTextByte(start, end, apart, [&](std::size_t i) {
        const char c = script[i];
        if (c == ';') {
            if (read.firstSemicolon == std::string_view::npos)
                read.firstSemicolon = i;
            if (open.empty()) {
                read.firstEnd = i;
                return end;
            }
        } else if (c == '(') {
            open.emplace_back(Kind::Bracket, i);
        } else if (c == ')') {
            if (!open.empty() && open.back().first == Kind::Bracket)
                open.pop_back();
            else if (!open.empty())
                read.uncertain = true;
        } else if (VQDB::IsScriptWordByte(c) && c != '$') {
            const std::string_view word = WordFrom(script, i, end);
            std::size_t next = i + word.size();
            if (WordIs(word, "begin")) {
                if (read.firstBegin == std::string_view::npos &&
                    std::none_of(open.begin(), open.end(), [](const auto& o) { return o.first == Kind::Bracket; }))
                    read.firstBegin = i;
                open.emplace_back(Kind::Begin, i);
            } else if (WordIs(word, "case")) {
                open.emplace_back(Kind::Case, i);
            } else if (WordIs(word, "end") && !open.empty()) {
                const std::size_t after = NextWordAt(script, next, end, apart);
                const std::string_view following = WordFrom(script, after, end);
                if (WordIs(following, "if")) {
                    next = after + following.size();
                } else if (open.back().first == Kind::Bracket) {
                    read.uncertain = true;
                } else {
                    if (open.back().first == Kind::Case && WordIs(following, "case"))
                        next = after + following.size();
                    open.pop_back();
                }
            }
            return next;
        }
        return i + 1;
    });
    return read;
}

bool CreatesAPsqlHeldRoutine(std::string_view script, std::size_t start, std::size_t end,
                             const std::vector<Span>& apart)
{
    std::size_t at = NextWordAt(script, start, end, apart);
    const auto word = [&](std::string_view name) {
        const std::string_view w = WordFrom(script, at, end);
        if (!WordIs(w, name))
            return false;
        at = NextWordAt(script, at + w.size(), end, apart);
        return true;
    };
    if (!word("create"))
        return false;
    const std::size_t beforeOr = at;
    if (!(word("or") && word("replace")))
        at = beforeOr;
    return word("function") || word("procedure");
}

namespace {

// Adds the ascending offsets of `more` to the ascending `to`, once each
// where `once`.
void MergeOffsets(std::vector<std::size_t>& to, const std::vector<std::size_t>& more, bool once)
{
    if (more.empty())
        return;
    std::vector<std::size_t> merged;
    merged.reserve(to.size() + more.size());
    std::size_t w = 0, b = 0;
    while (w < to.size() || b < more.size()) {
        const bool fromMore = w == to.size() || (b < more.size() && more[b] < to[w]);
        const std::size_t at = fromMore ? more[b++] : to[w++];
        if (!once || merged.empty() || merged.back() != at)
            merged.push_back(at);
    }
    to = std::move(merged);
}

} // namespace

bool ClearedRoutineClosedAtItsReset(std::string_view script, std::size_t start, std::size_t end,
                                    const std::vector<Span>& apart, const GrammarBodies& read)
{
    if (read.firstSemicolon >= end || read.firstEnd != std::string_view::npos || read.uncertain ||
        !CreatesAPsqlHeldRoutine(script, start, end, apart))
        return false;
    // The first ";" stands after the routine's first BEGIN, still open, so
    // that the grammar, which knows no CREATE FUNCTION, has met its error
    // before it.
    const auto begin = std::find_if(read.open.begin(), read.open.end(),
                                    [](const auto& o) { return o.first == GrammarBodies::Kind::Begin; });
    return begin != read.open.end() && begin->second == read.firstBegin && begin->second < read.firstSemicolon &&
           std::none_of(read.open.begin(), begin, [](const auto& o) { return o.first == GrammarBodies::Kind::Bracket; });
}

void ClearedStatementMarks(std::string_view script, std::vector<std::size_t>& wordBreaks,
                           std::vector<std::size_t>& bracketCloses, std::vector<std::size_t>& blockEnds)
{
    std::vector<std::size_t> breaks;
    std::vector<std::size_t> closes;
    std::vector<std::size_t> ends;
    // What psql reads as no statement text (literals, names, comments,
    // meta-commands, rows), reported before the statement they stand in.
    std::vector<Span> apart;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::Statement) {
                apart.emplace_back(unit.start, unit.end);
                return true;
            }
            if (unit.how == VQDB::PsqlStatementEnd::Cleared && unit.runs && unit.decided) {
                const GrammarBodies read = ReadGrammarBodies(script, unit.start, unit.end, apart);
                if (ClearedRoutineClosedAtItsReset(script, unit.start, unit.end, apart, read)) {
                    // Each BEGIN or CASE above the first bracket left open
                    // is broken, so that the ")"s, given first, close the
                    // brackets, and the ENDs the blocks below them.
                    bool inBracket = false;
                    for (const auto& [kind, at] : read.open) {
                        if (kind == GrammarBodies::Kind::Bracket) {
                            inBracket = true;
                            closes.push_back(unit.end);
                        } else if (inBracket) {
                            breaks.push_back(at + 2);
                        } else {
                            ends.push_back(unit.end);
                        }
                    }
                } else {
                    int depth = 0;
                    ForEachStatementTextByte(unit.start, unit.end, apart, [&](std::size_t i) {
                        const char c = script[i];
                        if (c == '(') {
                            ++depth;
                        } else if (c == ')' && depth > 0) {
                            --depth;
                        } else if (VQDB::IsScriptWordByte(c) && c != '$') {
                            const std::string_view word = WordFrom(script, i, unit.end);
                            if (WordIs(word, "begin") || WordIs(word, "case"))
                                breaks.push_back(i + 2);
                            return i + word.size();
                        }
                        return i + 1;
                    });
                    closes.insert(closes.end(), static_cast<std::size_t>(depth), unit.end);
                }
            }
            apart.clear();
            return true;
        },
        true);
    std::sort(breaks.begin(), breaks.end());
    MergeOffsets(wordBreaks, breaks, true);
    MergeOffsets(bracketCloses, closes, false);
    MergeOffsets(blockEnds, ends, false);
}

std::string LineWritersOutOfTheirStatements(const std::string& script)
{
    struct Move {
        std::size_t at = 0;       // the statement's first word
        std::string moved;        // the commands, as the scanner reads them there
        std::vector<Span> cuts;   // each command's text and its "\\", ascending
    };
    std::vector<Move> moves;
    std::vector<VQDB::PsqlUnit> commands;
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::MetaCommand) {
            commands.push_back(unit);
            return true;
        }
        if (unit.kind != VQDB::PsqlUnitKind::Statement)
            return true;
        Move move;
        move.at = unit.start;
        bool clean = unit.how == VQDB::PsqlStatementEnd::Sent && unit.runs && unit.decided &&
                     !unit.copiesFromStdin && unit.end < script.size() && script[unit.end] == ';';
        for (const VQDB::PsqlUnit& command : commands) {
            if (command.start <= unit.start || command.start >= unit.end)
                continue;
            std::string moved;
            if (clean && CutCleanly(script, command))
                moved = MovedCommand(script, command);
            clean = clean && !moved.empty();
            move.moved += moved;
            move.moved += ' ';
            move.cuts.emplace_back(command.start, command.next);
        }
        commands.clear();
        if (clean && !move.cuts.empty())
            moves.push_back(std::move(move));
        return true;
    });
    if (moves.empty())
        return script;
    std::string out;
    out.reserve(script.size() + moves.size() * 2);
    std::size_t copied = 0;
    for (const Move& move : moves) {
        out.append(script, copied, move.at - copied);
        out += move.moved;
        copied = move.at;
        for (const auto& [from, to] : move.cuts) {
            out.append(script, copied, from - copied);
            copied = to;
        }
    }
    out.append(script, copied, std::string::npos);
    return out;
}

std::string StatementsHeldAcrossACopyCommand(const std::string& script)
{
    if (script.find('\\') == std::string::npos)
        return script;
    const std::string_view s(script);
    // One command psql runs inside the statement: from its backslash to the
    // line after it, or after its rows up to the "\."; `close` where the
    // rows run to the text's end, which a line "\." is written after, so
    // that the held text after them is no row.
    struct Copy {
        std::size_t command, next;
        bool close = false;
    };
    struct Move {
        std::size_t from; // the statement's first byte
        std::vector<Copy> copies;
    };
    std::vector<Move> moves;
    // The meta-commands met inside the statement being read, each with the
    // rows that follow it where it reads rows.
    struct Met {
        VQDB::PsqlUnit unit;
        std::size_t rowsStart = std::string_view::npos;
        std::size_t rowsEnd = std::string_view::npos;
    };
    std::vector<Met> commands;
    VQDB::ForEachPsqlUnit(s, [&](const VQDB::PsqlUnit& unit) {
        using Kind = VQDB::PsqlUnitKind;
        if (unit.kind == Kind::MetaCommand) {
            commands.push_back({unit});
            return true;
        }
        if (unit.kind == Kind::CopyRows) {
            if (!commands.empty() && commands.back().rowsStart == std::string_view::npos) {
                commands.back().rowsStart = unit.start;
                commands.back().rowsEnd = unit.end;
            }
            return true;
        }
        if (unit.kind != Kind::Statement)
            return true;
        // psql sends the statement at its ";" (a bracket it holds open takes
        // the ";" of later lines too) or at the text's end or a \q, which
        // the readings after this one read as it sends it there; one it
        // clears at \r is read with the \r, another command.
        // The \q that sends it is no command inside it (psql reports it
        // before the statement it ends).
        if (commands.size() > 1 && unit.how == VQDB::PsqlStatementEnd::Unended &&
            commands.back().unit.start == unit.end &&
            (commands.back().unit.name == "q" || commands.back().unit.name == "quit"))
            commands.pop_back();
        // Each \copy from stdin psql runs where it meets it, in the order
        // it meets them; any other command stays where it stands, in the
        // statement's text (\echo is taken out by a reading after this one,
        // any other is flagged with the statement, never written).
        Move move{unit.start, {}};
        bool certain = unit.runs && unit.decided && unit.how != VQDB::PsqlStatementEnd::Cleared;
        for (const Met& met : commands) {
            const VQDB::PsqlUnit& command = met.unit;
            if (command.start < unit.start)
                continue;
            const std::size_t lineEnd = s.find('\n', command.start);
            const bool runsAsReadOut = command.runs && command.decided && lineEnd != std::string_view::npos;
            if (met.rowsStart != std::string_view::npos) {
                // Rows up to a line "\.", or to the text's end, where psql
                // ends them too and sends the held text after them.
                const bool toTheEnd = met.rowsEnd >= s.size() && s.back() == '\n';
                if (command.copiesFromStdin && !command.binaryRows && runsAsReadOut && met.rowsStart == lineEnd + 1 &&
                    ((met.rowsEnd < s.size() && s.compare(s.rfind('\n', met.rowsEnd - 1) + 1, 2, "\\.") == 0 &&
                      unit.end > met.rowsEnd) ||
                     toTheEnd))
                    move.copies.push_back({command.start, toTheEnd ? s.size() : met.rowsEnd + 1, toTheEnd});
                else
                    certain = false;
            } else if (RunsWhileTheTextIsHeld(command.name) && unit.end > command.next &&
                       (unit.end > lineEnd || command.next < lineEnd)) {
                // psql runs it where it reads it and holds the text on:
                // one that takes its line, or whose words end there, goes
                // first. A command that changes what
                // the statement reads or where it runs, or runs a program,
                // left so keeps every command of its statement where it
                // stands; one that only writes or sets the output keeps its
                // place in the held text, where the readings after this one
                // take it out or flag it with the statement.
                if (runsAsReadOut && command.next == lineEnd && !command.copiesFromStdin)
                    move.copies.push_back({command.start, lineEnd + 1});
                else if (runsAsReadOut && command.next == command.end + 2 && unit.end > command.next &&
                         WritesBeforeAStatement(command.name) && AfterTextOnItsLine(s, command.start) &&
                         !MovedCommand(s, command).empty())
                    // Its words end at a "\\" and the statement goes on
                    // after it on its line: the command and its "\\" go
                    // first, where the scanner reads such a command before
                    // a statement on its line, the rest of the line with
                    // the held text.
                    move.copies.push_back({command.start, command.next});
                else if ((command.runs || !command.decided) &&
                         (WordIs(command.name, "copy") || command.name == "!" || command.name == "set" ||
                          command.name == "c" || command.name == "connect" || !command.backquotes.empty()))
                    // (One in a branch psql skips, as the script decides,
                    // never runs: it changes nothing.)
                    certain = false;
            }
        }
        // A command moved with its "\\" reads the held text after it on
        // its line: another command moved after it would stand there.
        for (std::size_t i = 0; i + 1 < move.copies.size(); ++i)
            if (s[move.copies[i].next - 1] != '\n')
                certain = false;
        if (certain && !move.copies.empty())
            moves.push_back(std::move(move));
        commands.clear();
        return true;
    });
    if (moves.empty())
        return script;
    const auto mark = [](std::string& out, char sign, std::ptrdiff_t lines) {
        out.append("/*").append(CopyLineMark()).append(1, sign).append(std::to_string(lines)).append("*/");
    };
    const auto lines = [&](std::size_t from, std::size_t to) {
        return std::count(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to),
                          '\n');
    };
    std::string out;
    out.reserve(script.size() + 96 * moves.size());
    std::size_t copied = 0;
    for (const Move& m : moves) {
        out.append(s, copied, m.from - copied);
        // The pieces psql holds: the text before the first command, then
        // each from the line after a command's rows to the next command,
        // the last to where the statement goes on after the last rows.
        std::vector<Span> held;
        held.emplace_back(m.from, m.copies.front().command);
        for (std::size_t i = 1; i < m.copies.size(); ++i)
            held.emplace_back(m.copies[i - 1].next, m.copies[i].command);
        // Each command and its rows go first, where psql runs them, in
        // their order, each marked down past the held text before it, so
        // that they keep their lines; the held pieces follow whole, their
        // line breaks with them (those inside strings, comments and dollar
        // quotes are their text, which psql sends as it stands, each joined
        // to the line after the rows by a line break), the first marked
        // back up to its own line, each after it down past the rows between.
        std::ptrdiff_t down = 0;
        for (std::size_t i = 0; i < m.copies.size(); ++i) {
            const auto piece = lines(held[i].first, held[i].second);
            if (piece > 0)
                mark(out, '+', piece);
            out.append(s, m.copies[i].command, m.copies[i].next - m.copies[i].command);
            down += piece + lines(m.copies[i].command, m.copies[i].next);
            if (m.copies[i].close) {
                out += "\\.\n";
                ++down;
            }
        }
        if (down > 0)
            mark(out, '-', down);
        char last = '\n';
        for (std::size_t i = 0; i < m.copies.size(); ++i) {
            out.append(s, held[i].first, held[i].second - held[i].first);
            if (held[i].second > held[i].first)
                last = s[held[i].second - 1];
            const std::size_t after = m.copies[i].next;
            if (const auto rows = lines(m.copies[i].command, after); rows > 0)
                mark(out, '+', rows);
            // psql joins the two by a line break: a blank keeps their last
            // and first words apart once the marks are read back as nothing.
            const std::size_t nextEnd = i + 1 < m.copies.size() ? held[i + 1].second : s.size();
            if (after < nextEnd && last != '\n' && s[after] != '\n' && s[after] != '\r' && s[after] != ' ' &&
                s[after] != '\t')
                out += ' ';
        }
        copied = m.copies.back().next;
    }
    out.append(s, copied, std::string_view::npos);
    return out;
}

namespace {

// psql's reading of a script's lines from `from` on (input.c's
// gets_fromFile): each line in pieces of up to 1023 bytes, each piece kept
// up to its first NUL byte; a line ends where what it kept ends with its
// line break. Appended to `out`; `lineStarts` gets, for each line that
// follows a kept line break, its offset in `out` and in `script`.
void PsqlReadLines(const std::string& script, std::size_t from, std::string& out,
                   std::vector<std::pair<std::size_t, std::size_t>>& lineStarts)
{
    constexpr std::size_t kPiece = 1023;
    std::size_t nul = script.find('\0', from);
    for (std::size_t p = from; p < script.size();) {
        // One piece: up to its line break, or 1023 bytes.
        std::size_t k = 0;
        while (k < kPiece && p + k < script.size())
            if (script[p + k++] == '\n')
                break;
        // The next NUL byte is looked for again only once the read has
        // passed it: a long script is read once.
        if (nul < p)
            nul = script.find('\0', p);
        out.append(script, p, (nul < p + k ? nul : p + k) - p);
        p += k;
        if (!(nul < p) && script[p - 1] == '\n')
            lineStarts.emplace_back(out.size(), p);
    }
}

// psql's reading of the rows of a COPY from stdin from `from` on (copy.c's
// handleCopyIn, text rows): each read is a piece of up to 8191 bytes less
// what its buffer of 8192 holds since it last sent it (it sends once the
// buffer holds 8187), kept up to its first NUL byte. A row's line is done
// where the buffer's last byte is a line break, which a read that kept
// nothing after a done line leaves so too: such a line is lost, counted
// as a line. A read that kept nothing into an empty buffer, or less than
// its piece, leaves the line open, so that the next line joins it, and
// psql ends the rows only at a line "\." (or "\.\r\n") read whole at a
// line's start: a NUL byte before a line break hides the "\." after it.
// What psql sends is appended to `out`, up to a line "\." in it (where the
// server ends the rows, as the conversion does: a line "\." that a join
// made, which psql reads on after); `blanks` is given the count of the
// lines psql reads after that line and of the lost lines, the line breaks
// that the lines after the rows count as psql counts them by. Returns
// where psql reads on in `script`.
std::size_t PsqlReadCopyRows(const std::string& script, std::size_t from, std::string& out, std::size_t& blanks)
{
    constexpr std::size_t kBuffer = 8192;
    const auto closing = [](std::string_view line) { return line == "\\.\n" || line == "\\.\r\n"; };
    std::size_t held = 0;     // bytes in psql's buffer
    char last = '\0';         // its last byte, where it holds any
    bool lineStart = true;    // psql's read begins a line
    bool serverEnded = false; // the text sent holds a line "\." psql read on after
    std::size_t lineAt = out.size();
    std::size_t p = from;
    while (p < script.size()) {
        const std::size_t room = kBuffer - held - 1;
        std::size_t k = 0;
        while (k < room && p + k < script.size())
            if (script[p + k++] == '\n')
                break;
        const std::string_view piece(script.data() + p, k);
        const std::string_view kept = piece.substr(0, piece.find('\0'));
        p += k;
        held += kept.size();
        if (!kept.empty())
            last = kept.back();
        const bool lineDone = held > 0 && last == '\n';
        const bool done = lineDone && lineStart && closing(kept);
        lineStart = lineDone;
        if (serverEnded) {
            blanks += lineDone ? 1 : 0;
        } else {
            out += kept;
            if (lineDone && kept.empty())
                ++blanks;
            if (lineDone && !kept.empty()) {
                serverEnded = !done && closing(std::string_view(out).substr(lineAt));
                lineAt = out.size();
            }
        }
        if (held >= kBuffer - 5 || done) {
            held = 0;
            last = '\0';
        }
        if (done)
            break;
    }
    return p;
}

} // namespace

std::size_t PsqlUnclosedName(std::string_view script)
{
    std::size_t open = std::string_view::npos;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::Quoted || unit.end < script.size())
                return true;
            // A name, U&"..." too, whose last quote is its opening one or one
            // of a doubled pair inside it.
            const std::size_t quote = script.find('"', unit.start);
            if (quote == std::string_view::npos || quote > unit.start + 2)
                return true;
            std::size_t i = quote + 1;
            for (;;) {
                const std::size_t next = script.find('"', i);
                if (next == std::string_view::npos || next >= unit.end) {
                    open = quote;
                    break;
                }
                if (next + 1 < unit.end && script[next + 1] == '"') {
                    i = next + 2;
                    continue;
                }
                break;
            }
            return false;
        },
        true);
    return open;
}

std::string PsqlClosedBlockComment(const std::string& script)
{
    std::size_t open = std::string::npos;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind == VQDB::PsqlUnitKind::Quoted && unit.end >= script.size() &&
                script.compare(unit.start, 2, "/*") == 0)
                open = unit.start;
            return open == std::string::npos;
        },
        true);
    if (open == std::string::npos)
        return script;
    // How deep the comment stands at the text's end.
    std::size_t depth = 0;
    for (std::size_t i = open; i + 1 < script.size();) {
        if (script.compare(i, 2, "/*") == 0) {
            ++depth;
            i += 2;
        } else if (script.compare(i, 2, "*/") == 0) {
            if (--depth == 0)
                return script;
            i += 2;
        } else {
            ++i;
        }
    }
    if (depth == 0)
        return script;
    std::size_t at = script.size();
    while (at > open + 2 && (script[at - 1] == '\n' || script[at - 1] == '\r'))
        --at;
    // A blank before each close: "/" "*/" would read as an opening.
    std::string closes;
    for (std::size_t i = 0; i < depth; ++i)
        closes += " */";
    return script.substr(0, at) + closes + script.substr(at);
}

std::string PsqlFileLines(const std::string& script)
{
    if (script.find('\0') == std::string::npos)
        return script;
    // The lines psql reads as statements and meta-commands, then, from the
    // first COPY from stdin whose rows hold a NUL byte, those rows as psql
    // reads them and the lines after them again (the reading of what comes
    // before them is what it was); rows with no NUL byte are read the same
    // either way. Binary rows are read to the script's end, as they stand
    // to the conversion, which holds them whole.
    std::string out;
    std::size_t from = 0;     // where the lines of `out`'s end go on in the script
    std::size_t rowsRead = 0; // the COPY rows of `out` read already
    // The blank lines after the last rows read: where a second COPY of the
    // head's line reads its rows from there, they go after its rows.
    std::size_t blanksAt = 0;
    std::size_t blanks = 0;
    for (;;) {
        std::string read = out;
        std::vector<std::pair<std::size_t, std::size_t>> lineStarts;
        PsqlReadLines(script, from, read, lineStarts);
        std::size_t index = 0;
        bool binary = false;
        bool found = false;
        std::size_t nul = script.find('\0', from);
        VQDB::ForEachPsqlUnit(read, [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::CopyRows) {
                if (unit.copiesFromStdin)
                    binary = unit.binaryRows;
                return true;
            }
            if (index++ < rowsRead)
                return true;
            if (binary)
                return false;
            const bool afterBlanks = blanks > 0 && unit.start == blanksAt;
            std::size_t rowsFrom = std::string::npos;
            if (afterBlanks) {
                rowsFrom = from;
            } else if (unit.start >= out.size()) {
                const auto line = std::lower_bound(lineStarts.begin(), lineStarts.end(),
                                                   std::make_pair(unit.start, std::size_t{0}));
                if (line != lineStarts.end() && line->first == unit.start)
                    rowsFrom = line->second;
            }
            if (rowsFrom == std::string::npos)
                return false;
            // Rows psql reads up to a line "\." with no NUL byte before it
            // are read alike by both readings. The next NUL is looked for
            // again only once the rows have passed it: a dump of many COPYs
            // is read once.
            if (nul < rowsFrom)
                nul = script.find('\0', rowsFrom);
            if (nul == std::string::npos && !afterBlanks)
                return false;
            std::string rows;
            std::size_t lost = 0;
            const std::size_t end = PsqlReadCopyRows(script, rowsFrom, rows, lost);
            if (nul >= end && !afterBlanks)
                return true;
            const std::size_t kept = afterBlanks ? blanks : 0;
            out = read.substr(0, unit.start) + rows;
            blanksAt = out.size();
            blanks = lost + kept;
            out.append(blanks, '\n');
            from = end;
            found = true;
            return false;
        });
        if (!found)
            return read;
        rowsRead = index;
    }
}

} // namespace reading
