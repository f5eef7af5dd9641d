// The texts the mysql client sends whole, read back in a converted script
// as one text again (into PostgreSQL as queries psql runs one after the
// other while none is refused).
#include "reading/scripts/ServerTexts.h"

#include "reading/scripts/Delimiters.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reading {

namespace {

bool AllBlank(std::string_view text)
{
    for (const char c : text)
        if (!VQDB::IsScriptBlank(c))
            return false;
    return true;
}

// One statement of a marked text as the conversion wrote it, up to the
// mark after it: its source line (0 for the text's first, whose line the
// flags name otherwise) and where its end stands.
struct Part {
    std::string_view text;
    long line = 0;
    // Whether its mark stands inside a line comment (LineComments).
    bool inComment = false;
};

// Where each statement of `part`, the converted text of one statement of
// the source's text (`last`: the text's last, ended by the delimiter
// itself), ends (one past its ";"), where the part is statements the
// target's client sends whole and nothing else: no comment of the
// conversion in its place, no client command, no COPY. Empty where it is
// not. One statement of the source may be written as several (a CREATE
// TABLE with its comments, the move of an identity's sequence after rows
// given its key): each runs after the one before it as the text's do.
// Into the MySQL family the statement ends in the delimiter `end` the
// reading gave the scanner, after a blank but for the last; a SQLite
// source's (`end` ";") in its own ";", the scanner's.
std::vector<std::size_t> StatementEnds(std::string_view part, bool last, bool intoPostgreSql, std::string_view end)
{
    std::vector<std::size_t> ends;
    bool other = false;
    if (intoPostgreSql) {
        std::size_t sentAt = 0;
        VQDB::ForEachPsqlUnit(part, [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::Statement || unit.copiesFromStdin || !unit.runs) {
                other = true;
            } else if (unit.how == VQDB::PsqlStatementEnd::Sent) {
                ends.push_back(unit.next);
                sentAt = unit.next;
            } else if (!AllBlank(part.substr(unit.start, unit.end - unit.start))) {
                other = true;
            }
            return !other;
        });
        const std::size_t lastByte = part.find_last_not_of(" \t\r\n");
        if (other || ends.empty() || !AllBlank(part.substr(sentAt)) || lastByte == std::string_view::npos ||
            part[lastByte] != ';')
            return {};
        return ends;
    }
    std::string_view body = part;
    if (!last && end != ";") {
        if (body.size() <= end.size() || body.substr(body.size() - end.size()) != end ||
            body[body.size() - end.size() - 1] != ' ')
            return {};
    }
    const std::string text = "DELIMITER " + std::string(end) + "\n" + std::string(part);
    const std::size_t head = text.size() - part.size();
    std::size_t sentAt = 0;
    bool delimiterSeen = false;
    VQDB::ForEachMySqlClientUnit(text, [&](const VQDB::MySqlClientUnit& unit) {
        if (!delimiterSeen && unit.kind == VQDB::MySqlUnitKind::Delimiter) {
            delimiterSeen = true;
        } else if (unit.kind != VQDB::MySqlUnitKind::Statement || unit.delimiter != end) {
            other = true;
        } else if (unit.sentBy == ';') {
            ends.push_back(unit.next - head);
            sentAt = unit.next;
        } else if (!AllBlank(std::string_view(text).substr(unit.start, unit.end - unit.start))) {
            other = true;
        }
        return !other;
    });
    // Under another delimiter than ";" the client sends the part whole.
    if (!delimiterSeen || other || ends.empty() || (end != ";" && ends.size() != 1) ||
        !AllBlank(std::string_view(text).substr(sentAt)))
        return {};
    return ends;
}

// A SQLite source's text of several statements into the MySQL family:
// `joined`, its statements apart by their ";" (the last's its end), ended
// by a delimiter other than ";" and written between DELIMITER lines, so
// that the client sends it whole as the one text the server runs in turn
// up to the first it refuses. The first of ";;", "$$" and "//" under which
// the client reads it as one statement sent at its end; empty where none
// does (a delimiter the text holds outside its quotes and comments).
std::string UnderADelimiter(std::string_view joined)
{
    for (const std::string_view delimiter : {";;", "$$", "//"}) {
        // ";;" takes the last ";" for its first half.
        const std::string ended =
            std::string(joined) + std::string(delimiter == ";;" ? delimiter.substr(1) : delimiter);
        const std::string text = "DELIMITER " + std::string(delimiter) + "\n" + ended;
        std::size_t statements = 0;
        bool whole = true;
        VQDB::ForEachMySqlClientUnit(text, [&](const VQDB::MySqlClientUnit& unit) {
            if (unit.kind == VQDB::MySqlUnitKind::Delimiter && statements == 0 && unit.start == 0)
                return true;
            if (unit.kind != VQDB::MySqlUnitKind::Statement || unit.delimiter != delimiter || unit.sentBy != ';' ||
                ++statements > 1 || !AllBlank(std::string_view(text).substr(unit.next)))
                whole = false;
            return whole;
        });
        if (whole && statements == 1)
            return "DELIMITER " + std::string(delimiter) + "\n" + ended + "\nDELIMITER ;\n";
    }
    return {};
}

// Whether the part holds anything the target's client would send or run:
// what the rules write in a statement's place (a flag, a note) is lines
// that begin with "--" alone. A part whose mark stands inside a line
// comment (`inComment`) goes on with that comment to its line's end.
bool Runs(std::string_view part, bool inComment)
{
    std::size_t start = 0;
    if (inComment) {
        const std::size_t lineEnd = part.find('\n');
        if (lineEnd == std::string_view::npos)
            return false;
        start = lineEnd + 1;
    }
    for (std::size_t from = start; from < part.size();) {
        std::size_t lineEnd = part.find('\n', from);
        if (lineEnd == std::string_view::npos)
            lineEnd = part.size();
        const std::string_view row = part.substr(from, lineEnd - from);
        const std::size_t first = row.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && row.substr(first, 2) != "--")
            return true;
        from = lineEnd + 1;
    }
    return false;
}

// Whether the part is the note the rules write in place of a session
// setting they drop (SET, SET NAMES, USE), and nothing else.
bool DroppedSessionSetting(std::string_view part)
{
    const std::size_t first = part.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos &&
        part.substr(first).rfind("-- Session statement of the source dropped: ", 0) == 0 && !Runs(part, false);
}

// Whether the text goes on past the part: a session setting dropped with a
// note; in a SQLite source's text (`sqliteTexts`) also what the conversion
// wrote in place of any statement it drops (lines of "--" alone, or the
// rest of a comment's line that took the part's start): the target runs
// the text's statements before and after it as one text still, each after
// it waiting on those before it as on the shell. Only a dropped PRAGMA is
// passed so: a statement the conversion flags, or a dropped BEGIN, COMMIT,
// END, ROLLBACK, SAVEPOINT or RELEASE, the shell may refuse as it runs
// (its table missing, a trigger of its name made before, a transaction
// open or none), and then runs nothing after it in the text, which the
// conversion cannot tell.
bool Passed(const Part& part, bool sqliteTexts)
{
    if (!sqliteTexts)
        return !part.inComment && DroppedSessionSetting(part.text);
    if (Runs(part.text, part.inComment) || part.text.find("-- Unconverted statement") != std::string_view::npos ||
        part.text.find("-- Statement of the source dropped") != std::string_view::npos)
        return false;
    constexpr std::string_view kDropped = "of the source dropped: ";
    for (std::size_t at = part.text.find(kDropped); at != std::string_view::npos;
         at = part.text.find(kDropped, at + 1)) {
        const std::string_view word = part.text.substr(at + kDropped.size(), 6);
        const auto same = [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; };
        if (word.size() < 6 || !std::equal(word.begin(), word.end(), "PRAGMA", same))
            return false;
    }
    return true;
}

// The line comments of the converted text as the target's client reads
// them ("--" and, into the MySQL family, "#" to the line's end), each
// [first, second), in the order of the text. A statement the rules flag is
// written back as such comments, a line each: where the grammar read the
// start of a text the client sends whole into the flag of a statement
// before it, the text's marks stand in those lines, and what follows a
// mark there to its line's end is that flag's, counted and flagged with it
// already. The note the rules write in place of a statement they drop is
// no such comment: the converted text after it goes on on its line (the
// join puts it on lines of its own).
std::vector<std::pair<std::size_t, std::size_t>> LineComments(std::string_view t, bool intoPostgreSql)
{
    std::vector<std::pair<std::size_t, std::size_t>> comments;
    const auto keep = [&](std::size_t start, std::size_t end) {
        for (const std::string_view note :
             {"-- Session statement of the source dropped", "-- Statement of the source dropped",
              "-- Privilege statement of the source dropped"})
            if (t.compare(start, note.size(), note) == 0)
                return;
        comments.emplace_back(start, end);
    };
    if (intoPostgreSql) {
        VQDB::ForEachPsqlUnit(
            t,
            [&](const VQDB::PsqlUnit& unit) {
                if (unit.kind == VQDB::PsqlUnitKind::Quoted && t.compare(unit.start, 2, "--") == 0)
                    keep(unit.start, unit.end);
                return true;
            },
            true);
    } else {
        std::vector<VQDB::MySqlQuoted> quoted;
        VQDB::MySqlClientReader reader(t);
        reader.SetReadsPastQuit(true);
        reader.KeepQuoted(&quoted);
        VQDB::MySqlClientUnit unit;
        while (reader.Next(unit)) {
        }
        for (const VQDB::MySqlQuoted& q : quoted)
            if (q.open == '-' || q.open == '#')
                keep(q.start, q.end);
    }
    std::sort(comments.begin(), comments.end());
    return comments;
}

// Whether `at` stands inside one of `comments` (LineComments).
bool InLineComment(const std::vector<std::pair<std::size_t, std::size_t>>& comments, std::size_t at)
{
    auto after = std::upper_bound(comments.begin(), comments.end(), std::make_pair(at, std::string_view::npos));
    return after != comments.begin() && std::prev(after)->first < at && at < std::prev(after)->second;
}

// The part's text as comments, flagged by its line, on lines of its own.
std::string FlaggedPart(std::string_view part, long line)
{
    std::string out = "\n-- Unconverted statement (line " + std::to_string(line) +
        "), needs manual work: the source's server runs it only after the statement before it in "
        "the one text its client sends, which is not converted:\n";
    std::size_t from = part.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos)
        from = part.size();
    const std::size_t to = part.find_last_not_of(" \t\r\n") + 1;
    while (from < to) {
        std::size_t lineEnd = part.find('\n', from);
        if (lineEnd == std::string_view::npos || lineEnd > to)
            lineEnd = to;
        out += "-- ";
        out.append(part.substr(from, lineEnd - from));
        out += '\n';
        from = lineEnd + 1;
    }
    return out;
}

// The text after its blanks up to and with its first line break, where
// only blanks stand before that break; else the text as it is.
std::string_view AfterALineBreak(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && text[first] == '\n')
        return text.substr(first + 1);
    return text;
}

// A statement of the text after its first, into PostgreSQL, as psql runs
// it only where the query psql sent before it succeeded: the source's
// server runs a text's statements in turn, each in its own transaction
// where no block is open, and none after the first it refuses. psql sets
// ERROR after each query it sends (and after no other line: comments,
// blanks and these commands leave it as it was), so each statement of the
// text stands in the false branch of its own "\if :ERROR", on lines of
// their own: one refused leaves ERROR true for every later test of the
// text, and the statements after it are skipped, whether or not psql stops
// at an error (ON_ERROR_STOP). `part` is one statement psql sends whole
// (StatementEnds), its blanks and comments before it; `atLineStart` whether
// the text written so far ends a line. The \endif ends its line.
std::string RunOnlyAfterTheOneBefore(std::string_view part, bool atLineStart)
{
    const std::size_t first = part.find_first_not_of(" \t\r\n");
    const std::size_t semicolon = part.find_last_of(';');
    std::string out = atLineStart ? "" : "\n";
    out += "\\if :ERROR\n\\else\n";
    out.append(part.substr(first, semicolon + 1 - first));
    out += "\n\\endif\n";
    return out;
}

// The statement of `part` (blanks and comments before it, its ";") where it
// is the move of an identity's sequence past the rows an INSERT gave its
// key, which the conversion writes after the INSERTs into such a table
// (SELECT setval(pg_get_serial_sequence(...), ...)); else empty. Written in
// a conditional of a text, it is skipped where a statement before it in
// the text was refused, and so would the rows an INSERT before the refused
// one gave it be left behind the sequence, where the source's next key
// comes after them: run again after the text, where nothing of the text
// waits on it, it moves the sequence past every row that arrived (and
// leaves it where it is otherwise).
std::string SequenceMove(std::string_view part)
{
    constexpr std::string_view kMove = "SELECT setval(pg_get_serial_sequence(";
    const std::size_t first = part.find_first_not_of(" \t\r\n");
    const std::size_t semicolon = part.find_last_of(';');
    if (first == std::string_view::npos || semicolon == std::string_view::npos || semicolon < first ||
        part.compare(first, kMove.size(), kMove) != 0)
        return {};
    return std::string(part.substr(first, semicolon + 1 - first));
}

} // namespace

std::string ErrorStopMark(bool on)
{
    return "/*" + ServerTextMark() + (on ? "!on*/" : "!off*/");
}

namespace {

// Into the MySQL family, whose client the import runs with --force: after
// the first statement flagged while the source's client stops at an error
// (its "-- Unconverted statement (line N)" comment, but the flag of the
// setting itself, which stands right after the mark), every statement the
// client would send, to the script's end, written back as comments,
// flagged: the source's client stopped there where that one failed, and
// read none of them, a setting off after it neither (tried on sqlite3
// 3.40). `stoppedLines` gets the flag's line for each.
std::string FlaggedAfterAStop(std::string_view t, const std::string& on, const std::string& off,
                              std::vector<long>& stoppedLines)
{
    constexpr std::string_view kFlag = "-- Unconverted statement (line ";
    std::vector<VQDB::MySqlQuoted> quoted;
    std::vector<VQDB::MySqlClientUnit> units;
    {
        VQDB::MySqlClientReader reader(t);
        reader.SetReadsPastQuit(true);
        reader.KeepQuoted(&quoted);
        VQDB::MySqlClientUnit unit;
        while (reader.Next(unit))
            units.push_back(unit);
    }
    // The marks and flags the client reads as comments of their own.
    struct Event {
        std::size_t at;
        int kind;  // 1 on, 0 off, 2 a flag
        long line;
    };
    std::vector<Event> events;
    for (const VQDB::MySqlQuoted& q : quoted) {
        if (q.open == '/' && q.end - q.start == on.size() && t.compare(q.start, on.size(), on) == 0)
            events.push_back({q.start, 1, 0});
        else if (q.open == '/' && q.end - q.start == off.size() && t.compare(q.start, off.size(), off) == 0)
            events.push_back({q.start, 0, 0});
        else if (q.open == '-' && t.compare(q.start, kFlag.size(), kFlag) == 0 &&
                 !(q.start >= on.size() && t.compare(q.start - on.size(), on.size(), on) == 0))
            events.push_back({q.start, 2,
                              std::strtol(std::string(t.substr(q.start + kFlag.size(), 12)).c_str(), nullptr, 10)});
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    // The spans flagged: from a flag to the setting off, each with the
    // flag's line.
    struct Span {
        std::size_t from;
        std::size_t to;
        long line;
    };
    std::vector<Span> spans;
    bool stopping = false;
    for (const Event& event : events) {
        if (event.kind != 2) {
            stopping = event.kind == 1;
        } else if (stopping) {
            spans.push_back({event.at, std::string_view::npos, event.line});
            break;
        }
    }
    if (spans.empty())
        return std::string(t);
    std::string out;
    out.reserve(t.size() + t.size() / 4);
    std::size_t copied = 0;
    std::size_t span = 0;
    for (const VQDB::MySqlClientUnit& unit : units) {
        while (span < spans.size() && spans[span].to <= unit.start)
            ++span;
        if (span == spans.size())
            break;
        if (unit.start < spans[span].from || unit.kind == VQDB::MySqlUnitKind::Delimiter ||
            AllBlank(t.substr(unit.start, unit.end - unit.start)))
            continue;
        // Its text and what ended it (the delimiter, \g), up to its line's
        // end where only blanks stand after it.
        std::size_t to = std::min(unit.next, t.size());
        if (unit.kind == VQDB::MySqlUnitKind::Quit)
            to = t.size();
        out.append(t.substr(copied, unit.start - copied));
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        out += "-- Unconverted statement (line " + std::to_string(spans[span].line) +
               "), needs manual work: the source's client stops at its first error here, and may stop at the "
               "statement of that line, which is not converted, where the mariadb client goes on:\n";
        for (std::size_t from = unit.start; from < to;) {
            std::size_t lineEnd = t.find('\n', from);
            if (lineEnd == std::string_view::npos || lineEnd > to)
                lineEnd = to;
            out += "-- ";
            for (std::size_t i = from; i < lineEnd; ++i)
                out += t[i] == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n') ? ' ' : t[i];
            out += '\n';
            from = lineEnd + 1;
        }
        copied = to;
        if (copied < t.size() && t[copied] == '\n')
            ++copied;
        stoppedLines.push_back(spans[span].line);
        if (unit.kind == VQDB::MySqlUnitKind::Quit)
            break;
    }
    out.append(t.substr(std::min(copied, t.size())));
    return out;
}

} // namespace

std::string ErrorStopsWrittenThrough(std::string_view t, bool intoPostgreSql, std::vector<long>* stoppedLines)
{
    std::string flagged;
    if (!intoPostgreSql && stoppedLines != nullptr) {
        flagged = FlaggedAfterAStop(t, ErrorStopMark(true), ErrorStopMark(false), *stoppedLines);
        t = flagged;
    }
    const std::string on = ErrorStopMark(true);
    const std::string off = ErrorStopMark(false);
    // Each mark, its place and whether psql reads it as a comment of its
    // own (a live one); the comments psql reads, and what it sends.
    struct Mark {
        std::size_t at;
        std::size_t size;
        bool on;
        bool live;
    };
    std::vector<Mark> marks;
    for (const std::string* mark : {&on, &off})
        for (std::size_t at = t.find(*mark); at != std::string_view::npos; at = t.find(*mark, at + 1))
            marks.push_back({at, mark->size(), mark == &on, !intoPostgreSql});
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
    struct Flag {
        std::size_t at;
        long line;
    };
    std::vector<Flag> flags;
    std::vector<std::pair<std::size_t, std::size_t>> comments;
    std::vector<std::pair<std::size_t, std::size_t>> statements;  // [start, next)
    constexpr std::string_view kFlag = "-- Unconverted statement (line ";
    if (intoPostgreSql) {
        VQDB::ForEachPsqlUnit(
            t,
            [&](const VQDB::PsqlUnit& unit) {
                if (unit.kind == VQDB::PsqlUnitKind::Quoted &&
                    (t.compare(unit.start, 2, "--") == 0 || t.compare(unit.start, 2, "/*") == 0)) {
                    comments.emplace_back(unit.start, unit.end);
                    auto mark = std::lower_bound(marks.begin(), marks.end(), unit.start,
                                                 [](const Mark& m, std::size_t at) { return m.at < at; });
                    if (mark != marks.end() && mark->at == unit.start && unit.end == unit.start + mark->size)
                        mark->live = unit.runs;
                    if (unit.runs && t.compare(unit.start, kFlag.size(), kFlag) == 0)
                        flags.push_back({unit.start, std::strtol(std::string(t.substr(unit.start + kFlag.size(), 12)).c_str(),
                                                                 nullptr, 10)});
                } else if (unit.kind == VQDB::PsqlUnitKind::Statement) {
                    statements.emplace_back(unit.start, unit.next);
                }
                return true;
            },
            true);
        std::sort(comments.begin(), comments.end());
        std::sort(statements.begin(), statements.end());
        std::sort(flags.begin(), flags.end(), [](const Flag& a, const Flag& b) { return a.at < b.at; });
    }
    // Where each statement's text begins (its first byte but blanks and
    // comments), found once.
    std::vector<std::size_t> firstDark(statements.size(), std::string_view::npos - 1);
    // Whether psql holds a statement's text at `at`: one begun before it
    // and sent after it; where it does, where psql reads on after it.
    const auto inAStatement = [&](std::size_t at) -> std::size_t {
        // The statements do not overlap: the last begun before `at`.
        auto after = std::upper_bound(statements.begin(), statements.end(), std::make_pair(at, std::size_t{0}));
        if (after == statements.begin())
            return std::string_view::npos;
        const std::size_t k = static_cast<std::size_t>(std::prev(after) - statements.begin());
        const auto [start, next] = statements[k];
        if (!(start < at && at < next))
            return std::string_view::npos;
        if (firstDark[k] == std::string_view::npos - 1) {
            firstDark[k] = std::string_view::npos;
            for (std::size_t i = start; i < next; ++i) {
                auto comment = std::upper_bound(comments.begin(), comments.end(), std::make_pair(i, std::string_view::npos));
                if (comment != comments.begin() && std::prev(comment)->first <= i && i < std::prev(comment)->second) {
                    i = std::prev(comment)->second - 1;
                    continue;
                }
                if (!VQDB::IsScriptBlank(t[i])) {
                    firstDark[k] = i;
                    break;
                }
            }
        }
        return firstDark[k] < at ? next : std::string_view::npos;
    };
    // Where the failing statement of each flag read while psql stops at an
    // error goes: the line after its comment lines, where psql holds no
    // statement.
    struct Stop {
        std::size_t at;
        long line;
    };
    std::vector<Stop> stops;
    bool stopping = false;
    std::size_t nextMark = 0;
    for (const Flag& flag : flags) {
        for (; nextMark < marks.size() && marks[nextMark].at < flag.at; ++nextMark)
            if (marks[nextMark].live)
                stopping = marks[nextMark].on;
        if (!stopping)
            continue;
        std::size_t at = flag.at;
        for (bool more = true; more;) {
            const std::size_t lineEnd = t.find('\n', at);
            at = lineEnd == std::string_view::npos ? t.size() : lineEnd + 1;
            const std::size_t first = t.find_first_not_of(" \t\r", at);
            more = first != std::string_view::npos && t.compare(first, 2, "--") == 0;
            if (!more)
                for (std::size_t next = inAStatement(at); next != std::string_view::npos; next = inAStatement(at)) {
                    const std::size_t lineEnd = t.find('\n', next);
                    at = lineEnd == std::string_view::npos ? t.size() : lineEnd + 1;
                }
        }
        if (stops.empty() || stops.back().at != at)
            stops.push_back({at, flag.line});
    }
    std::string out;
    out.reserve(t.size() + stops.size() * 200 + marks.size() * 24);
    std::size_t copied = 0;
    std::size_t stop = 0;
    const auto writeStopsUpTo = [&](std::size_t at) {
        for (; stop < stops.size() && stops[stop].at <= at; ++stop) {
            out.append(t.substr(copied, stops[stop].at - copied));
            copied = stops[stop].at;
            if (!out.empty() && out.back() != '\n')
                out += '\n';
            out += "DO $$BEGIN RAISE EXCEPTION 'line " + std::to_string(stops[stop].line) +
                   ": a statement not converted, where the client of the source stops at an error: the script "
                   "stops here'; END$$;\n";
        }
    };
    for (const Mark& mark : marks) {
        writeStopsUpTo(mark.at);
        out.append(t.substr(copied, mark.at - copied));
        copied = mark.at + mark.size;
        if (intoPostgreSql && mark.live) {
            if (!out.empty() && out.back() != '\n')
                out += '\n';
            out += mark.on ? "\\set ON_ERROR_STOP on\n" : "\\set ON_ERROR_STOP off\n";
        }
    }
    writeStopsUpTo(t.size());
    out.append(t.substr(copied));
    return out;
}

bool HoldsServerTextMarks(std::string_view converted)
{
    return converted.find("/*" + ServerTextMark()) != std::string_view::npos;
}

std::string JoinServerTexts(std::string_view t, bool intoPostgreSql, std::vector<long>& flaggedLines, bool sqliteTexts,
                            std::vector<long>* stoppedLines)
{
    const std::string prefix = "/*" + ServerTextMark();
    const std::string open = prefix + "<*/";
    const std::string close = prefix + ">*/";
    const std::string join = prefix + ":";
    if (t.find(prefix) == std::string_view::npos)
        return std::string(t);
    const std::vector<std::pair<std::size_t, std::size_t>> comments = LineComments(t, intoPostgreSql);
    std::string out;
    out.reserve(t.size());
    std::size_t at = 0;
    for (std::size_t start = t.find(open); start != std::string_view::npos; start = t.find(open, at)) {
        out.append(t.substr(at, start - at));
        // The text's parts, each up to the mark after it, and its close.
        std::vector<Part> parts;
        std::size_t from = start + open.size();
        long line = 0;
        bool inComment = InLineComment(comments, start);
        bool closed = false;
        while (true) {
            const std::size_t next = t.find(prefix, from);
            if (next == std::string_view::npos)
                break;
            parts.push_back({t.substr(from, next - from), line, inComment});
            inComment = InLineComment(comments, next);
            if (t.compare(next, close.size(), close) == 0) {
                from = next + close.size();
                closed = true;
                break;
            }
            if (t.compare(next, join.size(), join) != 0)
                break;
            const std::size_t markEnd = t.find("*/", next + join.size());
            if (markEnd == std::string_view::npos)
                break;
            line = std::strtol(std::string(t.substr(next + join.size(), markEnd - next - join.size())).c_str(), nullptr,
                               10);
            from = markEnd + 2;
        }
        if (!closed || parts.size() < 2) {
            // Not read as it was marked (a rule took a mark into its own
            // text): the text stays as converted, without its marks.
            at = start + open.size();
            continue;
        }
        // The delimiter the reading gave the scanner, which a statement
        // written into the MySQL family ends in, after a blank, right before
        // its join mark; a SQLite source's statements end in ";".
        std::string end = sqliteTexts && !intoPostgreSql ? ";" : "";
        for (std::size_t k = 0; !intoPostgreSql && end.empty() && k + 1 < parts.size(); ++k)
            for (const char* known : {";;", "$$", "//"}) {
                const std::string_view part = parts[k].text;
                const std::string ending = std::string(" ") + known;
                if (part.size() >= ending.size() && part.substr(part.size() - ending.size()) == ending)
                    end = known;
            }
        // The parts that stay one text: each statements the client sends
        // whole, or a session setting the conversion dropped with a note
        // (the source's server takes it, and runs on), or in a SQLite
        // source's text any statement the conversion did not write
        // (Passed), up to the first that is none of these. The last
        // statement of those keeps its end.
        std::size_t joined = 0;
        std::size_t lastStatement = 0;
        std::size_t firstStatement = 0;
        bool anyStatement = false;
        std::vector<std::vector<std::size_t>> ends(parts.size());
        while (joined < parts.size() && (intoPostgreSql || !end.empty())) {
            if (!parts[joined].inComment) {
                ends[joined] = StatementEnds(parts[joined].text, joined + 1 == parts.size(), intoPostgreSql, end);
            }
            if (!ends[joined].empty()) {
                if (!anyStatement)
                    firstStatement = joined;
                lastStatement = joined, anyStatement = true;
            } else if (!Passed(parts[joined], sqliteTexts)) {
                break;
            }
            ++joined;
        }
        // A SQLite source's text into the MySQL family, where it holds
        // several statements: written whole under a delimiter of its own, in
        // place of its parts up to its last statement. Where none can be
        // its delimiter, its first statement is a text of its own, and the
        // statements after it are flagged.
        std::string sqliteText;
        if (sqliteTexts && !intoPostgreSql && anyStatement) {
            std::size_t statements = 0;
            std::string whole;
            for (std::size_t k = 0; k <= lastStatement; ++k) {
                statements += ends[k].size();
                whole.append(parts[k].text);
            }
            if (statements > 1) {
                sqliteText = UnderADelimiter(std::string_view(whole).substr(0, whole.find_last_of(';') + 1));
                if (sqliteText.empty()) {
                    lastStatement = firstStatement;
                    joined = firstStatement + 1;
                } else if (!out.empty() && out.back() != '\n') {
                    sqliteText.insert(0, "\n");
                }
            }
        }
        // Into PostgreSQL, whether a statement of the text is written:
        // each one after it waits on the one before it.
        bool statementWritten = false;
        // A psql \endif just written, whose line the next text must not go
        // on: its blanks up to a line break go.
        bool afterEndif = false;
        // The moves of a sequence written in a conditional, run again after
        // the text (SequenceMove).
        std::vector<std::string> moves;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            std::string_view part = parts[k].text;
            if (!sqliteText.empty() && k <= lastStatement) {
                if (k == 0)
                    out += sqliteText;
                continue;
            }
            if (afterEndif)
                part = AfterALineBreak(part);
            afterEndif = false;
            const bool passed = DroppedSessionSetting(part) || (sqliteTexts && Passed(parts[k], true));
            if (intoPostgreSql && anyStatement && k <= lastStatement && !passed) {
                // Each statement of the part (the blanks a line break took
                // off its start aside), and the blanks after its last where
                // that one stands in no conditional.
                const std::size_t shift = parts[k].text.size() - part.size();
                std::size_t from = 0;
                for (const std::size_t next : ends[k]) {
                    const std::string_view one = part.substr(from, next - shift - from);
                    afterEndif = statementWritten;
                    if (statementWritten) {
                        out += RunOnlyAfterTheOneBefore(one, !out.empty() && out.back() == '\n');
                        if (const std::string move = SequenceMove(one);
                            !move.empty() && std::find(moves.begin(), moves.end(), move) == moves.end())
                            moves.push_back(move);
                    } else {
                        out.append(one);
                    }
                    statementWritten = true;
                    from = next - shift;
                }
                if (!afterEndif)
                    out.append(part.substr(from));
            } else if (!intoPostgreSql && k < lastStatement && !passed) {
                // Joined to the next: its end becomes the text's ";".
                out.append(part.substr(0, part.size() - end.size() - 1));
                out += ';';
            } else if ((k > joined || (k == joined && anyStatement)) && Runs(part, parts[k].inComment)) {
                // After a statement the target's server may refuse, or one
                // that is not converted: the source's server may have run
                // none of it.
                out += FlaggedPart(part, parts[k].line);
                flaggedLines.push_back(parts[k].line);
            } else {
                out.append(part);
            }
        }
        if (!moves.empty()) {
            if (!out.empty() && out.back() != '\n')
                out += '\n';
            for (const std::string& move : moves)
                out += move + "\n";
        }
        at = from;
        // The DELIMITER line after a SQLite source's text ends its line too.
        if (afterEndif || (!sqliteText.empty() && lastStatement + 1 == parts.size()))
            at += t.size() - at - AfterALineBreak(t.substr(at)).size();
    }
    out.append(t.substr(at));
    // A SQLite source's ".bail on" and ".bail off" (StatementsTheSqliteShellReads)
    // into PostgreSQL: psql's ON_ERROR_STOP, on a line of its own, so that
    // psql stops at the first error after it as the shell does.
    if (out.find(prefix + "!o") != std::string::npos)
        out = ErrorStopsWrittenThrough(out, intoPostgreSql, stoppedLines);
    // A mark a rule took into a text of its own, or one of a text not read
    // back above, goes.
    for (std::size_t mark = out.find(prefix); mark != std::string::npos; mark = out.find(prefix, mark)) {
        const std::size_t markEnd = out.find("*/", mark + prefix.size());
        out.erase(mark, markEnd == std::string::npos ? std::string::npos : markEnd + 2 - mark);
    }
    return out;
}

} // namespace reading
