// Where the scanner must read a PostgreSQL script's skipped branches and
// unknown meta-commands as psql reads them.
#include "reading/scripts/PsqlBranches.h"
#include "reading/scripts/CopyLines.h"
#include "reading/scripts/PsqlQueryBuffer.h"

#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace reading {

// The script with each span (ascending, apart) held in a dollar quote of
// the tag's name (one no text of the script holds), a blank before it:
// one text to the grammar's scanner, whatever the span holds.
std::string HeldInDollarQuotes(const std::string& script, const std::vector<std::pair<std::size_t, std::size_t>>& held,
                               const std::string& name)
{
    if (held.empty())
        return script;
    std::string tag = "$" + name + "$";
    for (int k = 0; script.find(tag) != std::string::npos; ++k)
        tag = "$" + name + std::to_string(k) + "$";
    std::string out;
    out.reserve(script.size() + held.size() * (2 * tag.size() + 1));
    std::size_t copied = 0;
    const std::string lineMark = "/*" + CopyLineMark();
    for (const auto& [from, to] : held) {
        out.append(script, copied, from - copied);
        out += ' ';
        out += tag;
        const std::string_view span(script.data() + from, to - from);
        std::string marks;
        if (span.find(lineMark) == std::string_view::npos)
            out += span;
        else
            out += WithoutCopyLineMarks(span, &marks);
        out += tag;
        out += marks;
        copied = to;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

namespace {


bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The offsets in `text` of each word STDIN right after a FROM and blanks,
// as the scanner's reading of a \copy that loads rows looks for them
// (STDIN ended by a blank, a ";", a quote or the line's end): anywhere on
// the line, inside a quote of psql's too.
std::vector<std::size_t> StdinsAfterFrom(std::string_view text)
{
    std::vector<std::size_t> words;
    for (std::size_t at = 0; at + 4 <= text.size(); ++at) {
        if (!SameNoCase(text.substr(at, 4), "from") || (at > 0 && VQDB::IsScriptWordByte(text[at - 1])))
            continue;
        std::size_t i = at + 4;
        const std::size_t blanks = i;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
        if (i > blanks && SameNoCase(text.substr(i, 5), "stdin") &&
            (i + 5 == text.size() || std::string_view(" \t\r\n;'").find(text[i + 5]) != std::string_view::npos))
            words.push_back(i);
    }
    return words;
}

// A meta-command the scanner takes for \q or \copy that psql surely does
// not run as one: inside a branch it skips (`runs` is false only where it
// surely does), or a \q spelt otherwise than psql's lower-case name (the
// scanner reads the name in any case; psql compares only \copy's name so).
// One in a branch psql may take keeps the scanner's reading, the one that
// runs nothing after it.
bool ScannerMisreads(const VQDB::PsqlUnit& unit)
{
    const std::string_view name = unit.name;
    if (SameNoCase(name, "copy"))
        return !unit.runs;
    for (const std::string_view quit : {"q", "quit"})
        if (SameNoCase(name, quit))
            return !unit.runs || name != quit;
    return false;
}

// Whether the letters of `word` (lower case), in any case, stand anywhere
// in `script`: a script without "begin" or "case" holds no BEGIN or CASE
// the readings below look for.
bool HoldsLetters(std::string_view script, std::string_view word)
{
    const char first[] = {word[0], static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))), '\0'};
    for (std::size_t at = script.find_first_of(first); at != std::string_view::npos;
         at = script.find_first_of(first, at + 1))
        if (SameNoCase(script.substr(at, word.size()), word))
            return true;
    return false;
}

// Whether `word`, whole, stands at `at`, before `end`.
bool WordAt(std::string_view script, std::size_t at, std::size_t end, std::string_view word)
{
    return at + word.size() <= end && SameNoCase(script.substr(at, word.size()), word) &&
        (at + word.size() == script.size() || !VQDB::IsScriptWordByte(script[at + word.size()]));
}

// Whether the word COPY, whole, stands at `word`, before `end`.
bool BeginsWithCopy(std::string_view script, std::size_t word, std::size_t end)
{
    return WordAt(script, word, end, "copy");
}

// The one statement the server takes with a ";" inside brackets: a rule's
// list of actions, "CREATE [OR REPLACE] RULE ... DO ( a; b )", as pg_dump
// writes it, which the grammar reads whole as it stands.
bool CreatesARule(const VQDB::ScriptLexer& lexer, std::string_view script, std::size_t at, std::size_t end)
{
    const auto word = [&](std::string_view w) {
        at = lexer.SkipBlanks(at);
        if (!WordAt(script, at, end, w))
            return false;
        at += w.size();
        return true;
    };
    if (!word("create"))
        return false;
    const std::size_t beforeOr = at;
    if (!(word("or") && word("replace")))
        at = beforeOr;
    return word("rule");
}

bool Quits(const VQDB::PsqlUnit& unit)
{
    return unit.kind == VQDB::PsqlUnitKind::MetaCommand && unit.runs && unit.decided &&
        (unit.name == "q" || unit.name == "quit");
}

} // namespace

std::string StatementsSentAtQuit(const std::string& script)
{
    std::vector<std::size_t> ends;
    bool quitting = false;
    const VQDB::ScriptLexer lexer(script, VQDB::ScriptDialect::PostgreSql);
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        // The statement psql holds at its \q comes after the \q's unit,
        // ending where the \q begins. A COPY held so reads its rows from
        // the lines after the \q, where psql then stops: the scanner keeps
        // reading the COPY and all after it as the \q's.
        if (quitting && unit.kind == VQDB::PsqlUnitKind::Statement && unit.how == VQDB::PsqlStatementEnd::Unended &&
            unit.end > unit.start && !BeginsWithCopy(script, lexer.SkipBlanks(unit.start), unit.end))
            ends.push_back(unit.end);
        quitting = Quits(unit);
        return true;
    });
    if (ends.empty())
        return script;
    std::string out;
    out.reserve(script.size() + ends.size());
    std::size_t copied = 0;
    for (const std::size_t end : ends) {
        out.append(script, copied, end - copied);
        out += ';';
        copied = end;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

namespace {

// Each statement psql sends with a ";" inside an open bracket: [first such
// ";", the statement's end), and the brackets open at that ";".
struct HeldOpen {
    std::size_t from = 0;
    std::size_t to = 0;
    int open = 0;
    // A COPY's head held with the rows psql reads after it: `to` is the
    // rows' end, after which the grammar needs the head's ";" again.
    bool rows = false;
};

std::vector<HeldOpen> StatementsHeldOpen(const std::string& script)
{
    std::vector<HeldOpen> held;
    // What psql reads as no statement text: literals, names, comments,
    // meta-commands and rows, as the reader reports them before the
    // statement they stand in.
    std::vector<std::pair<std::size_t, std::size_t>> apart;
    const VQDB::ScriptLexer lexer(script, VQDB::ScriptDialect::PostgreSql);
    // Whether the last unit was a COPY's head held so.
    bool heldCopy = false;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            const bool afterHeldCopy = std::exchange(heldCopy, false);
            if (unit.kind != VQDB::PsqlUnitKind::Statement) {
                // psql reads the lines after such a head as its rows up to
                // a "\." line, though the server refused the head (by its
                // syntax: no ";" stands inside a COPY's brackets), and sends
                // none of them: they are held with the head, never statements.
                if (afterHeldCopy && unit.kind == VQDB::PsqlUnitKind::CopyRows && unit.end > unit.start) {
                    held.back().to = unit.end;
                    held.back().rows = true;
                    return true;
                }
                // The \g that sends the head stands before its rows.
                heldCopy = afterHeldCopy && unit.kind == VQDB::PsqlUnitKind::MetaCommand &&
                    unit.start == held.back().to && (unit.name == "g" || unit.name == "gx");
                apart.emplace_back(unit.start, unit.end);
                return true;
            }
            if (unit.how != VQDB::PsqlStatementEnd::Cleared && !CreatesARule(lexer, script, unit.start, unit.end)) {
                int depth = 0;
                bool copy = false;
                bool found = false;
                ForEachStatementTextByte(unit.start, unit.end, apart, [&](std::size_t i) {
                    const char c = script[i];
                    if (c == '(') {
                        ++depth;
                    } else if (c == ')' && depth > 0) {
                        --depth;
                    } else if (c == ';' && depth > 0 && !found) {
                        // A COPY's head is held from its first word: the
                        // scanner would read its options to that ";" and
                        // the lines after it as rows, where the server
                        // refuses the text psql sends.
                        const std::size_t first = lexer.SkipBlanks(unit.start);
                        copy = BeginsWithCopy(script, first, unit.end);
                        held.push_back({copy ? first : i, unit.end, depth});
                        found = true;
                        // The brackets a COPY's head closes again tell
                        // whether psql reads rows after it.
                        return copy ? i + 1 : unit.end;
                    }
                    return i + 1;
                });
                // psql reads rows after a refused COPY ... FROM stdin it sent
                // with its brackets closed (tried on psql 15), none after one
                // sent with a bracket open: the lines after that are its own.
                heldCopy = copy && depth == 0 && unit.how == VQDB::PsqlStatementEnd::Sent;
            }
            apart.clear();
            return true;
        },
        true);
    return held;
}

// Each statement psql sends at a command (\g and its kin) with a bracket
// open and no ";" inside one: {its end (a COPY's first word), its end, the
// brackets open there}.
// The grammar, which reads no such command inside brackets as an end,
// would read a statement it does not know on past it.
std::vector<HeldOpen> StatementsSentOpenByACommand(const std::string& script)
{
    std::vector<HeldOpen> sent;
    std::vector<std::pair<std::size_t, std::size_t>> apart;
    const VQDB::ScriptLexer lexer(script, VQDB::ScriptDialect::PostgreSql);
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::Statement) {
                apart.emplace_back(unit.start, unit.end);
                return true;
            }
            if (unit.how == VQDB::PsqlStatementEnd::Sent && unit.runs && unit.end < script.size() &&
                script[unit.end] == '\\' && !CreatesARule(lexer, script, unit.start, unit.end)) {
                int depth = 0;
                bool held = false;
                ForEachStatementTextByte(unit.start, unit.end, apart, [&](std::size_t i) {
                    const char c = script[i];
                    if (c == '(') {
                        ++depth;
                    } else if (c == ')' && depth > 0) {
                        --depth;
                    } else if (c == ';' && depth > 0) {
                        held = true;
                        return unit.end;
                    }
                    return i + 1;
                });
                // A COPY's head is held from its first word, as one held
                // by a ";": the scanner would read the lines after it as
                // rows, where psql reads none after a head it sends with a
                // bracket open (the server refuses it by its syntax, tried
                // on psql 15) and runs them as its own.
                const std::size_t first = lexer.SkipBlanks(unit.start);
                if (!held && depth > 0)
                    sent.push_back({BeginsWithCopy(script, first, unit.end) ? first : unit.end, unit.end, depth});
            }
            apart.clear();
            return true;
        },
        true);
    return sent;
}

std::vector<std::pair<std::size_t, std::size_t>> HeldSpans(const std::vector<HeldOpen>& held)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    spans.reserve(held.size());
    for (const HeldOpen& h : held)
        spans.emplace_back(h.from, h.to);
    return spans;
}

} // namespace

std::string StatementsSentWithABracketOpen(const std::string& script)
{
    return HeldInDollarQuotes(script, HeldSpans(StatementsHeldOpen(script)), "HeldOpen");
}

BracketOpenReading StatementsSentWithABracketOpenClosed(const std::string& script)
{
    std::vector<HeldOpen> held = StatementsHeldOpen(script);
    std::vector<HeldOpen> sentOpen;
    // A COPY's head sent so is held in a quote as the others are.
    for (const HeldOpen& s : StatementsSentOpenByACommand(script))
        (s.from < s.to ? held : sentOpen).push_back(s);
    std::sort(held.begin(), held.end(), [](const HeldOpen& a, const HeldOpen& b) { return a.from < b.from; });
    BracketOpenReading read;
    if (held.empty() && sentOpen.empty()) {
        read.script = script;
        return read;
    }
    // A ")" between two of a control byte the script holds nowhere (where
    // it holds each, a word it holds nowhere): the passes after this one
    // add quotes, blanks and ";" and join only bytes of the script, so none
    // can make one of its own; and psql's reader, which they read the text
    // with, counts its ")" and so ends the statement where psql does.
    for (char c = '\x01'; c <= '\x1f' && read.closeMark.empty(); ++c)
        if (c != '\t' && c != '\n' && c != '\r' && script.find(c) == std::string::npos)
            read.closeMark = std::string(1, c) + ")" + c;
    if (read.closeMark.empty()) {
        read.closeMark = "\x01)\x01";
        for (int k = 0; script.find(read.closeMark) != std::string::npos; ++k)
            read.closeMark = "\x01)" + std::to_string(k) + "\x01";
    }
    const std::string quoted = HeldInDollarQuotes(script, HeldSpans(held), "HeldOpen");
    // Each statement's end moved by the dollar quotes inserted before it.
    const std::size_t perQuote = held.empty() ? 0 : (quoted.size() - script.size()) / held.size();
    // Where the ")" go in the quoted text, and how many: one for each
    // bracket open at the held ";" (or at the command that sends it), and
    // one more that no "(" of it matches: the grammar then reads no
    // statement of it whole (a held text is one literal, which could
    // complete one it knows: `CREATE TABLE u (a text DEFAULT ;, b int);`
    // with it as the default; `CREATE TABLE u (a text \g` psql sends as it
    // stands, refused), and ends the one it does not know where psql ends it.
    // A head held with its rows ends there with a ";" of its own (its own
    // is held with the rows): the statement after the rows is one apart.
    std::vector<std::tuple<std::size_t, int, bool>> closes;
    for (std::size_t k = 0; k < held.size(); ++k)
        closes.emplace_back(held[k].to + (k + 1) * perQuote, held[k].open + 1, held[k].rows);
    for (const HeldOpen& s : sentOpen) {
        const auto before = std::count_if(held.begin(), held.end(), [&](const HeldOpen& h) { return h.to <= s.to; });
        closes.emplace_back(s.to + static_cast<std::size_t>(before) * perQuote, s.open + 1, false);
    }
    std::sort(closes.begin(), closes.end());
    read.script.reserve(quoted.size() + closes.size() * (2 * read.closeMark.size() + 1));
    std::size_t copied = 0;
    for (const auto& [end, count, ends] : closes) {
        read.script.append(quoted, copied, end - copied);
        for (int c = 0; c < count; ++c)
            read.script += read.closeMark;
        if (ends)
            read.script += ';';
        copied = end;
    }
    read.script.append(quoted, copied, std::string::npos);
    return read;
}

std::string WithoutBracketCloseMarks(const std::string& script, const std::string& mark,
                                     std::vector<std::size_t>& closes,
                                     const std::vector<std::vector<std::size_t>*>& offsets)
{
    if (mark.empty() || script.find(mark) == std::string::npos)
        return script;
    // Where each mark stood in the text given.
    std::vector<std::size_t> marks;
    for (std::size_t at = script.find(mark); at != std::string::npos; at = script.find(mark, at + mark.size()))
        marks.push_back(at);
    std::string out;
    out.reserve(script.size());
    std::size_t copied = 0;
    for (const std::size_t at : marks) {
        out.append(script, copied, at - copied);
        closes.push_back(out.size());
        copied = at + mark.size();
    }
    out.append(script, copied, std::string::npos);
    // An offset of the text given, less the marks that stand before it.
    for (std::vector<std::size_t>* list : offsets)
        for (std::size_t& offset : *list)
            offset -= mark.size() *
                static_cast<std::size_t>(std::lower_bound(marks.begin(), marks.end(), offset) - marks.begin());
    return out;
}

std::string StatementsHeldWholeAsPsqlHoldsThem(const std::string& script)
{
    // psql holds a ";" outside brackets in a routine's BEGIN alone, and
    // clears one at \r: a script with neither is read as it stands.
    if (!HoldsLetters(script, "begin") && script.find("\\r") == std::string::npos)
        return script;
    // [first ";", the statement's end) of each such statement.
    std::vector<std::pair<std::size_t, std::size_t>> held;
    std::vector<std::pair<std::size_t, std::size_t>> apart;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::Statement) {
                apart.emplace_back(unit.start, unit.end);
                return true;
            }
            // One psql holds on to the text's end (a body no END closes
            // before it) it sends whole there, as it stops.
            const bool sent = (unit.how == VQDB::PsqlStatementEnd::Sent && unit.end < script.size() &&
                               script[unit.end] == ';') ||
                              unit.how == VQDB::PsqlStatementEnd::Unended;
            const bool cleared = unit.how == VQDB::PsqlStatementEnd::Cleared;
            if (unit.runs && unit.decided && (sent || cleared)) {
                const GrammarBodies read = ReadGrammarBodies(script, unit.start, unit.end, apart);
                if (read.firstSemicolon < unit.end) {
                    const bool same = sent ? read.firstEnd == std::string::npos && read.open.empty() && !read.uncertain
                                           : ClearedRoutineClosedAtItsReset(script, unit.start, unit.end, apart, read);
                    // A body psql sends is taken from its BEGIN, so that
                    // psql, which counts it, reads the text as before; one
                    // it clears from the first ";", the \r clearing all.
                    if (!same && !sent)
                        held.emplace_back(read.firstSemicolon, unit.end);
                    else if (!same && read.firstBegin < read.firstSemicolon)
                        held.emplace_back(read.firstBegin, unit.end);
                }
            }
            apart.clear();
            return true;
        },
        true);
    return HeldInDollarQuotes(script, held, "HeldWhole");
}

std::string StatementsSentAcrossABranch(const std::string& script)
{
    struct Span {
        std::size_t start = 0;
        std::size_t end = 0;
    };
    // One \if ... \endif: where its commands stand, and its whole text (to
    // the text's end where no \endif closes it).
    struct Conditional {
        std::vector<std::size_t> commands;
        Span whole;
        bool computed = false; // a condition psql takes from a variable or a shell command
        bool closed = false;   // its \endif was read (the last of `commands`)
        // Whether psql may hold a statement past its \endif that no
        // statement of the reading below crosses the \endif with: one
        // crosses another of its commands (psql holds it there, and may
        // skip every branch after it), none its \endif.
        bool carries = false;
    };
    const std::size_t n = script.size();
    // Each statement psql reads, with the rows it reads after it.
    std::vector<Span> statements;
    std::vector<std::size_t> ends; // where a statement ends before its ";", \g, \r or the text's end
    std::vector<Conditional> conditionals;
    std::vector<std::size_t> open; // the conditionals not closed yet
    std::vector<std::size_t> commands;
    std::size_t stopped = std::string::npos;
    bool afterHead = false; // the unit before read rows
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        const bool head = afterHead;
        afterHead = false;
        switch (unit.kind) {
        case VQDB::PsqlUnitKind::Statement:
            statements.push_back({unit.start, unit.end});
            ends.push_back(unit.end);
            afterHead = unit.copiesFromStdin;
            break;
        case VQDB::PsqlUnitKind::MetaCommand: {
            const std::string_view name = unit.name;
            const bool computed =
                script.substr(unit.start, unit.end - unit.start).find_first_of(":`") != std::string::npos;
            if (name == "if") {
                open.push_back(conditionals.size());
                conditionals.push_back({{unit.start}, {unit.start, n}, computed});
                commands.push_back(unit.start);
            } else if ((name == "elif" || name == "else" || name == "endif") && !open.empty()) {
                Conditional& conditional = conditionals[open.back()];
                conditional.computed = conditional.computed || (name == "elif" && computed);
                conditional.commands.push_back(unit.start);
                commands.push_back(unit.start);
                if (name == "endif") {
                    conditional.whole.end = unit.next;
                    conditional.closed = true;
                    open.pop_back();
                }
            }
            // A \copy's rows go with it.
            if (unit.copiesFromStdin) {
                statements.push_back({unit.start, unit.end});
                afterHead = true;
            }
            break;
        }
        case VQDB::PsqlUnitKind::CopyRows:
            if (head)
                statements.back().end = std::max(statements.back().end, unit.end);
            break;
        case VQDB::PsqlUnitKind::Stopped:
            stopped = unit.start;
            break;
        case VQDB::PsqlUnitKind::Quoted:
            break;
        }
        return true;
    });
    // The statements a conditional's command stands inside.
    std::sort(commands.begin(), commands.end());
    const auto holdsACommand = [&](std::size_t from, std::size_t to) {
        const auto at = std::upper_bound(commands.begin(), commands.end(), from);
        return at != commands.end() && *at < to;
    };
    std::vector<Span> joined;
    for (const Span& statement : statements)
        if (holdsACommand(statement.start, statement.end))
            joined.push_back(statement);
    if (joined.empty())
        return script;
    for (Conditional& conditional : conditionals) {
        const auto crossed = [&](std::size_t command) {
            return std::any_of(statements.begin(), statements.end(), [&](const Span& statement) {
                return statement.start < command && command < statement.end;
            });
        };
        const std::size_t ends = conditional.closed ? conditional.commands.size() - 1 : conditional.commands.size();
        conditional.carries = std::any_of(conditional.commands.begin(), conditional.commands.begin() + ends, crossed) &&
                              !(conditional.closed && crossed(conditional.commands.back()));
    }
    // Each grows by the conditionals whose commands it holds and the
    // statements it overlaps, until none is left to take; psql reads
    // nothing after a \q it holds. The reader takes a branch of a computed
    // condition as one that runs, but psql may skip it and join what it
    // held at the \if (or at the end of a branch it took) to the statement
    // after the \endif: that one goes with it too, where the reader holds
    // nothing across the \endif (a statement that crosses it ends where
    // psql's joined one does, and the one after it psql sends alone).
    //
    // The spans are kept in order and apart, so that the one a position
    // or a statement falls in is found by a search: a pass reads every
    // statement and command once. A pass that grows a span may leave them
    // out of order until its end, where they are ordered and joined again;
    // the passes end with one that grows none, read in order.
    std::vector<Span> byStart = statements;
    std::sort(byStart.begin(), byStart.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    const auto order = [&]() {
        std::sort(joined.begin(), joined.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
        std::vector<Span> merged;
        bool joinedAny = false;
        for (const Span& span : joined) {
            if (!merged.empty() && span.start < merged.back().end) {
                merged.back().end = std::max(merged.back().end, span.end);
                joinedAny = true;
            } else {
                merged.push_back(span);
            }
        }
        joined = std::move(merged);
        return joinedAny;
    };
    // The last span that begins before `to`, or none.
    const auto lastBefore = [&](std::size_t to) -> Span* {
        const auto at = std::lower_bound(joined.begin(), joined.end(), to,
                                         [](const Span& span, std::size_t value) { return span.start < value; });
        return at == joined.begin() ? nullptr : &*(at - 1);
    };
    order();
    for (bool grown = true; grown;) {
        grown = false;
        const auto take = [&](Span& span, const Span& other) {
            if (other.start < span.start || other.end > span.end) {
                span.start = std::min(span.start, other.start);
                span.end = std::max(span.end, other.end);
                grown = true;
            }
        };
        for (const Conditional& conditional : conditionals)
            for (const std::size_t command : conditional.commands) {
                Span* const span = lastBefore(command + 1);
                if (span == nullptr || command >= span->end)
                    continue;
                take(*span, conditional.whole);
                if (conditional.computed && conditional.carries) {
                    const auto next = std::lower_bound(
                        byStart.begin(), byStart.end(), conditional.whole.end,
                        [](const Span& statement, std::size_t value) { return statement.start < value; });
                    if (next != byStart.end())
                        take(*span, *next);
                }
                break;
            }
        for (const Span& statement : statements)
            if (Span* const span = lastBefore(statement.end); span != nullptr && span->end > statement.start)
                take(*span, statement);
        if (stopped != std::string::npos)
            if (Span* const span = lastBefore(stopped + 1); span != nullptr && stopped < span->end)
                take(*span, {span->start, n});
        grown = order() || grown;
    }
    std::sort(ends.begin(), ends.end());
    std::string tag = "$SentAcross$";
    for (int k = 0; script.find(tag) != std::string::npos; ++k)
        tag = "$SentAcross" + std::to_string(k) + "$";
    std::string out;
    out.reserve(script.size() + joined.size() * (2 * tag.size() + 2));
    std::size_t copied = 0;
    for (const Span& span : joined) {
        out.append(script, copied, span.start - copied);
        // A blank where the tag would join the text before it into a word.
        if (span.start > 0 && (VQDB::IsScriptWordByte(script[span.start - 1]) || script[span.start - 1] == '$'))
            out += ' ';
        out += tag;
        out.append(script, span.start, span.end - span.start);
        out += tag;
        // Where it ends at a conditional's end or a COPY's rows, psql holds
        // nothing there: the grammar's statement ends there too.
        if (span.end < n && !std::binary_search(ends.begin(), ends.end(), span.end))
            out += ';';
        copied = span.end;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

namespace {

// Which decided conditionals TakenBranches reads as psql takes them: those
// that stand between statements, or those a statement psql holds crosses.
enum class Crossing { Between, Held };

// Whether a blank or a line's end is all that stands at `at` on its line.
bool BlankToTheLinesEnd(std::string_view script, std::size_t at)
{
    for (; at < script.size() && script[at] != '\n'; ++at)
        if (script[at] != ' ' && script[at] != '\t' && script[at] != '\r' && script[at] != '\f' && script[at] != '\v')
            return false;
    return true;
}

// After a "\\" that ends a meta-command psql reads on on the same line,
// adding what follows to what it holds with nothing between: `SELECT 1 AS
// a\if true \\b;` sends `SELECT 1 AS ab;`. And psql adds a line break to
// what it holds before each line it reads (an empty line it skips), and
// takes it off again where the line begins with a meta-command, so a
// command first on its line joins the rest after its "\\" to what psql
// holds without a line break: `X -- c`, then `\endif \\ Y;`, sends `X --
// c Y;`, whose comment runs over Y (tried on psql 15). Whether such a join
// at the command [at, next) reads otherwise than the text with the command
// gone: the rest begins without a blank (two words may become one), or the
// command begins its line and what psql holds before it, going back over
// the commands first on their lines, the empty lines and the text `gone`
// (each [start, end) psql holds nothing of), ends in a "--" comment of
// `lineComments`.
bool JoinReadsOtherwise(std::string_view script, std::size_t at, std::size_t next,
                        const std::map<std::size_t, std::size_t>& gone,
                        const std::vector<std::pair<std::size_t, std::size_t>>& lineComments)
{
    if (script.compare(next - std::min<std::size_t>(next, 2), 2, "\\\\") != 0 || BlankToTheLinesEnd(script, next))
        return false;
    if (script[next] != ' ' && script[next] != '\t')
        return true;
    if (at > 0 && script[at - 1] != '\n')
        return false;
    std::size_t p = at;
    for (bool stripping = true;;) {
        // What psql holds nothing of, ending here: a command or a branch
        // it skips.
        if (const auto region = gone.find(p); region != gone.end() && region->second < p) {
            p = region->second;
            stripping = true;
            continue;
        }
        // The line break before a command first on its line, or before an
        // empty line.
        if (p > 0 && script[p - 1] == '\n' && (stripping || (p < script.size() && script[p] == '\n'))) {
            --p;
            stripping = false;
            continue;
        }
        break;
    }
    return std::any_of(lineComments.begin(), lineComments.end(),
                       [&](const auto& comment) { return comment.first < p && p <= comment.second; });
}

// The script with the conditionals `crossing` names, of those whose
// conditions the script spells as booleans, as psql takes them (see
// DecidedBranchesAsPsqlTakesThem and DecidedBranchesOfHeldStatements).
std::string TakenBranches(const std::string& script, Crossing crossing)
{
    if (script.find("\\if") == std::string::npos)
        return script;
    struct Command {
        std::size_t start = 0;
        std::size_t end = 0; // of its arguments
        std::size_t next = 0;
        std::string_view name;
    };
    struct Conditional {
        std::vector<Command> commands;
        bool decided = false; // read where psql surely runs it, not from inside another that stays
        bool closed = false;
        bool runs = true; // not inside a branch psql skips, which goes blank with it
    };
    std::vector<Conditional> conditionals;
    std::vector<std::size_t> open;
    // What psql holds as a statement or reads as rows, [start, end).
    struct Held {
        std::size_t start = 0;
        std::size_t end = 0;
    };
    std::vector<Held> held;
    // Every meta-command, [start, next), and every "--" comment.
    std::vector<std::pair<std::size_t, std::size_t>> commandsRead;
    std::vector<std::pair<std::size_t, std::size_t>> lineComments;
    // psql reads to the text's end (no \q stops it), closing there each
    // conditional no \endif closed; or it quits at `quitAt`, inside the
    // branch it runs of each conditional still open there.
    bool toTheEnd = true;
    std::size_t quitAt = script.size();
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind == VQDB::PsqlUnitKind::Stopped) {
                toTheEnd = false;
                quitAt = unit.start;
            }
            if (unit.kind == VQDB::PsqlUnitKind::Statement || unit.kind == VQDB::PsqlUnitKind::CopyRows) {
                held.push_back({unit.start, unit.end});
            } else if (unit.kind == VQDB::PsqlUnitKind::Quoted) {
                if (script.compare(unit.start, 2, "--") == 0)
                    lineComments.emplace_back(unit.start, unit.end);
            } else if (unit.kind == VQDB::PsqlUnitKind::MetaCommand) {
                commandsRead.emplace_back(unit.start, unit.next);
                const Command command{unit.start, unit.end, unit.next, unit.name};
                if (unit.name == "if") {
                    open.push_back(conditionals.size());
                    conditionals.push_back({{command}, unit.runs && unit.decided, false, unit.runs});
                } else if ((unit.name == "elif" || unit.name == "else" || unit.name == "endif") && !open.empty()) {
                    conditionals[open.back()].commands.push_back(command);
                    if (unit.name == "endif") {
                        conditionals[open.back()].closed = true;
                        open.pop_back();
                    }
                }
            }
            return true;
        },
        true);
    if (conditionals.empty())
        return script;
    // The held spans that stand across `at`, innermost first.
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.start < b.start; });
    std::vector<std::size_t> reach(held.size());
    for (std::size_t k = 0; k < held.size(); ++k)
        reach[k] = std::max(held[k].end, k > 0 ? reach[k - 1] : 0);
    const auto across = [&](std::size_t at) {
        std::vector<std::size_t> spans;
        const auto after = std::lower_bound(held.begin(), held.end(), at,
                                            [](const Held& span, std::size_t value) { return span.start < value; });
        for (std::size_t k = static_cast<std::size_t>(after - held.begin()); k > 0 && reach[k - 1] > at; --k)
            if (held[k - 1].end > at)
                spans.push_back(k - 1);
        return spans;
    };
    const auto crossed = [&](std::size_t at) { return !across(at).empty(); };
    std::vector<std::size_t> lineBreaks;
    for (std::size_t at = script.find('\n'); at != std::string::npos; at = script.find('\n', at + 1))
        lineBreaks.push_back(at);
    const auto lineOf = [&](std::size_t at) {
        return std::to_string(std::lower_bound(lineBreaks.begin(), lineBreaks.end(), at) - lineBreaks.begin() + 1);
    };
    struct Edit {
        std::size_t start = 0;
        std::size_t end = 0;
        std::string text; // what stands there instead
        bool blank = false; // the text left out but for its line breaks
    };
    // Each conditional's edits, empty where it stays as it stands.
    std::vector<std::vector<Edit>> edits(conditionals.size());
    for (std::size_t c = 0; c < conditionals.size(); ++c) {
        const Conditional& conditional = conditionals[c];
        // One that no \endif closes, its \endif read as a COPY's row or
        // never written, psql reads to the text's end, running the branch
        // it takes there, and sends what that branch holds at the end
        // (nothing of a branch it skips), then reports the conditional left
        // open. Where a statement psql holds crosses its commands and the
        // text ends inside a branch psql skips, psql sends nothing of what
        // it held (`INSERT INTO t VALUES`, `\if false`, `(1)`; `\if true`,
        // `INSERT INTO t VALUES`, `\else`, `(1);`), where the text with its
        // skipped branches left out would be sent: that one stays as it
        // stands. One psql quits inside (a \q of the branch it runs, after
        // which it reads nothing, no \endif either) is read alike up to the
        // \q, which the scanner reads as the quit it is.
        const bool leftOpen = !conditional.closed;
        if (!conditional.decided)
            continue;
        const bool isCrossed = std::any_of(conditional.commands.begin(), conditional.commands.end(),
                                           [&](const Command& command) { return crossed(command.start); });
        if (isCrossed != (crossing == Crossing::Held))
            continue;
        std::vector<Edit> own;
        bool taken = false, afterElse = false, runs = true, decided = true;
        const std::vector<Command>& commands = conditional.commands;
        for (std::size_t k = 0; k < commands.size() && decided; ++k) {
            const Command& command = commands[k];
            const std::string_view name = command.name;
            const std::string line = lineOf(command.start);
            std::string what;
            if (name == "endif") {
                what = "the end of a conditional of psql";
            } else if (afterElse) {
                // psql refuses it: the branch before it goes on.
                what = "a command of a conditional of psql that psql refuses after its else branch";
            } else {
                int value = 1;
                if (name != "else") {
                    const std::size_t arguments = std::min(command.start + 1 + name.size(), command.end);
                    value = VQDB::PsqlConditionValue(
                        std::string_view(script).substr(arguments, command.end - arguments));
                }
                // Not evaluated after a branch that ran.
                if (value == -2 && !taken) {
                    decided = false;
                    break;
                }
                runs = !taken && value == 1;
                afterElse = name == "else";
                const std::string to = k + 1 < commands.size() ? "line " + lineOf(commands[k + 1].start)
                                       : leftOpen               ? std::string("the script's end")
                                                                : "line " + line;
                if (runs)
                    what = "a conditional of psql the script decides: psql runs the branch after it, converted";
                else if (taken)
                    what = "a conditional of psql the script decides: a branch before ran, so psql skips the branch "
                           "after it, to " + to + ", left out";
                else if (value == -1)
                    what = "a conditional of psql whose condition psql reads as no boolean (an error) and takes as "
                           "false: psql skips the branch after it, to " + to + ", left out";
                else
                    what = "a conditional of psql whose condition is false: psql skips the branch after it, to " +
                           to + ", left out";
                taken = taken || runs;
            }
            if (leftOpen && k + 1 == commands.size())
                what += toTheEnd ? "; no end of this conditional follows, and psql reports it left open at the script's end"
                                 : "; psql quits inside this branch, at line " + lineOf(quitAt);
            std::string text = "/* line " + line + ": " + what + " */";
            // Inside a statement, apart from the word before it.
            if (crossing == Crossing::Held && command.start > 0 &&
                !VQDB::IsScriptBlank(script[command.start - 1]) && script[command.start - 1] != '\n')
                text.insert(0, " ");
            own.push_back({command.start, command.next, std::move(text), false});
            if (!runs && (k + 1 < commands.size() || leftOpen))
                own.push_back({command.next, k + 1 < commands.size() ? commands[k + 1].start : script.size(),
                               std::string(), true});
        }
        if (decided && !(leftOpen && crossing == Crossing::Held && !runs))
            edits[c] = std::move(own);
    }
    if (crossing == Crossing::Held) {
        // psql's text is read as it sends it only where it is sure: no
        // statement psql holds across the conditional's commands crosses
        // one that stays, and no line break psql drops there changes what
        // it sends.
        std::map<std::size_t, std::size_t> gone; // end -> start
        const auto goneTo = [&](std::size_t start, std::size_t end) {
            const auto [at, added] = gone.emplace(end, start);
            if (!added)
                at->second = std::min(at->second, start);
        };
        for (const auto& [start, next] : commandsRead)
            goneTo(start, next);
        for (const std::vector<Edit>& own : edits)
            for (const Edit& edit : own)
                if (edit.blank)
                    goneTo(edit.start, edit.end);
        std::vector<std::vector<std::size_t>> conditionalsOf(held.size());
        for (std::size_t c = 0; c < conditionals.size(); ++c)
            for (const Command& command : conditionals[c].runs ? conditionals[c].commands : std::vector<Command>()) {
                const std::vector<std::size_t> spans = across(command.start);
                for (const std::size_t span : spans)
                    conditionalsOf[span].push_back(c);
                if (edits[c].empty())
                    continue;
                if (!spans.empty() && JoinReadsOtherwise(script, command.start, command.next, gone, lineComments))
                    edits[c].clear();
            }
        for (bool dropped = true; dropped;) {
            dropped = false;
            for (const std::vector<std::size_t>& crossedBy : conditionalsOf)
                if (std::any_of(crossedBy.begin(), crossedBy.end(), [&](std::size_t c) { return edits[c].empty(); }))
                    for (const std::size_t c : crossedBy)
                        if (!edits[c].empty()) {
                            edits[c].clear();
                            dropped = true;
                        }
        }
    }
    std::vector<Edit> all;
    for (std::vector<Edit>& own : edits)
        all.insert(all.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    if (all.empty())
        return script;
    // Where two begin at one place, the longer first: a branch left out
    // goes whole.
    std::sort(all.begin(), all.end(),
              [](const Edit& a, const Edit& b) { return a.start != b.start ? a.start < b.start : a.end > b.end; });
    std::string out;
    out.reserve(script.size() + all.size() * 96);
    std::size_t copied = 0;
    for (const Edit& edit : all) {
        // A conditional inside a branch another leaves out is blank with it.
        if (edit.start < copied)
            continue;
        out.append(script, copied, edit.start - copied);
        if (edit.blank) {
            // Its line breaks, or a blank between the comments around it.
            const std::size_t breaks = static_cast<std::size_t>(
                std::count(script.begin() + static_cast<std::ptrdiff_t>(edit.start),
                           script.begin() + static_cast<std::ptrdiff_t>(edit.end), '\n'));
            out.append(breaks, '\n');
            if (breaks == 0)
                out += ' ';
        } else {
            out += edit.text;
        }
        copied = edit.end;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

} // namespace

std::string DecidedBranchesAsPsqlTakesThem(const std::string& script)
{
    return TakenBranches(script, Crossing::Between);
}

std::string DecidedBranchesOfHeldStatements(const std::string& script)
{
    return TakenBranches(script, Crossing::Held);
}

std::vector<std::size_t> PsqlWordBreaks(std::string_view script)
{
    std::vector<std::size_t> breaks;
    const VQDB::ScriptLexer lexer(script, VQDB::ScriptDialect::PostgreSql);
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::MetaCommand &&
            (ScannerMisreads(unit) ||
             (unit.refused && unit.name.empty() && unit.start + 1 < script.size() &&
              !VQDB::IsScriptBlank(script[unit.start + 1]) && script[unit.start + 1] != '\n'))) {
            // After the backslash: the scanner reads a meta-command of
            // another name, up to its line's end (one \restrict refuses
            // too, whatever it spells: psql throws its line away).
            breaks.push_back(unit.start + 1);
        } else if (unit.kind == VQDB::PsqlUnitKind::MetaCommand && SameNoCase(unit.name, "copy") &&
                   !unit.copiesFromStdin) {
            // A \copy psql runs and reads no rows for, whose words the
            // scanner would read as one that does (a ")" and "from stdin"
            // inside a quote of its query, which psql takes as one word):
            // inside each such STDIN, so that the lines after it are
            // statements, as psql reads them.
            for (const std::size_t word : StdinsAfterFrom(script.substr(unit.start, unit.end - unit.start)))
                breaks.push_back(unit.start + word + 1);
        } else if (unit.kind == VQDB::PsqlUnitKind::Statement && !unit.runs) {
            // Inside the word COPY, which then opens no head.
            const std::size_t word = lexer.SkipBlanks(unit.start);
            if (BeginsWithCopy(script, word, unit.end))
                breaks.push_back(word + 2);
        }
        return true;
    });
    return breaks;
}

std::vector<std::size_t> PsqlUnclosedBlockBreaks(std::string_view script)
{
    std::vector<std::size_t> breaks;
    if (!HoldsLetters(script, "case") && !HoldsLetters(script, "begin"))
        return breaks;
    std::vector<std::pair<std::size_t, std::size_t>> quoted;
    std::vector<std::pair<std::size_t, std::size_t>> sent;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind == VQDB::PsqlUnitKind::Quoted)
                quoted.emplace_back(unit.start, unit.end);
            else if (unit.kind == VQDB::PsqlUnitKind::Statement && unit.how == VQDB::PsqlStatementEnd::Sent &&
                     unit.end < script.size() && script[unit.end] == ';')
                sent.emplace_back(unit.start, unit.end);
            return true;
        },
        true);
    std::sort(quoted.begin(), quoted.end());
    enum Kind { Case, Begin, Open };
    for (const auto& [start, end] : sent) {
        std::vector<std::pair<Kind, std::size_t>> open;
        std::vector<std::string_view> words;
        auto q = std::lower_bound(quoted.begin(), quoted.end(), std::make_pair(start, std::size_t(0)));
        bool routine = false;
        for (std::size_t i = start; i < end;) {
            while (q != quoted.end() && q->first < i)
                ++q;
            if (q != quoted.end() && q->first == i) {
                i = std::max(q->second, i + 1);
                continue;
            }
            const char c = script[i];
            if (!VQDB::IsScriptWordByte(c)) {
                if (c == '(') {
                    open.emplace_back(Open, i);
                } else if (c == ')') {
                    const auto bracket = std::find_if(open.rbegin(), open.rend(),
                                                      [](const auto& o) { return o.first == Open; });
                    if (bracket != open.rend())
                        open.erase(std::prev(bracket.base()), open.end());
                }
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < end && VQDB::IsScriptWordByte(script[j]))
                ++j;
            const std::string_view word = script.substr(i, j - i);
            // CREATE [OR REPLACE] [CONSTRAINT] FUNCTION, PROCEDURE or TRIGGER.
            if (words.size() < 4 && !words.empty() && SameNoCase(words.front(), "create"))
                for (const std::string_view kind : {"function", "procedure", "trigger"})
                    routine = routine || SameNoCase(word, kind);
            if (SameNoCase(word, "case")) {
                open.emplace_back(Case, i);
            } else if (SameNoCase(word, "begin")) {
                if (routine && !words.empty())
                    open.emplace_back(Begin, i);
            } else if (SameNoCase(word, "end") && !open.empty()) {
                // As the grammar reads it: END IF inside a body is its words,
                // END CASE closes a CASE with its CASE.
                std::size_t k = j;
                while (k < end && VQDB::IsScriptBlank(script[k]))
                    ++k;
                std::size_t l = k;
                while (l < end && VQDB::IsScriptWordByte(script[l]))
                    ++l;
                const std::string_view following = script.substr(k, l - k);
                if (SameNoCase(following, "if")) {
                    j = l;
                } else if (open.back().first != Open) {
                    if (open.back().first == Case && SameNoCase(following, "case"))
                        j = l;
                    open.pop_back();
                }
            }
            words.push_back(word);
            i = j;
        }
        // A bracket psql holds open is read with the statement it sends.
        if (std::any_of(open.begin(), open.end(), [](const auto& o) { return o.first == Open; }))
            continue;
        for (const auto& [kind, at] : open)
            breaks.push_back(at + 2);
    }
    std::sort(breaks.begin(), breaks.end());
    return breaks;
}

std::vector<std::size_t> PsqlPlainBeginWords(std::string_view script)
{
    std::vector<std::size_t> words;
    if (!HoldsLetters(script, "begin"))
        return words;
    // What psql reads as no statement text (literals, names, comments,
    // meta-commands, rows), reported before the statement they stand in.
    std::vector<std::pair<std::size_t, std::size_t>> apart;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::Statement) {
                apart.emplace_back(unit.start, unit.end);
                return true;
            }
            if (unit.how != VQDB::PsqlStatementEnd::Cleared) {
                // Its words in order: the first four say whether it creates
                // a routine (CREATE [OR REPLACE] [CONSTRAINT] FUNCTION,
                // PROCEDURE or TRIGGER), whose BEGIN is read as before.
                std::vector<std::size_t> begun;
                std::size_t count = 0;
                bool create = false;
                bool routine = false;
                ForEachStatementTextByte(unit.start, unit.end, apart, [&](std::size_t i) {
                    if (!VQDB::IsScriptWordByte(script[i]))
                        return i + 1;
                    std::size_t j = i;
                    while (j < unit.end && VQDB::IsScriptWordByte(script[j]))
                        ++j;
                    const std::string_view word = script.substr(i, j - i);
                    if (count == 0)
                        create = SameNoCase(word, "create");
                    else if (create && count < 4)
                        for (const std::string_view kind : {"function", "procedure", "trigger"})
                            routine = routine || SameNoCase(word, kind);
                    if (count > 0 && SameNoCase(word, "begin"))
                        begun.push_back(i);
                    ++count;
                    return j;
                });
                if (!routine)
                    words.insert(words.end(), begun.begin(), begun.end());
            }
            apart.clear();
            return true;
        },
        true);
    return words;
}

std::string StatementsSentWithAQuoteOpen(const std::string& script)
{
    // The last literal or quoted name psql reads, and whether the text's
    // end is inside it.
    std::size_t last = std::string::npos;
    std::size_t lastEnd = 0;
    bool escapes = false;
    bool statementAtTheEnd = false;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind == VQDB::PsqlUnitKind::Quoted) {
                last = unit.start;
                lastEnd = unit.end;
            } else if (unit.kind == VQDB::PsqlUnitKind::Statement) {
                statementAtTheEnd = unit.how == VQDB::PsqlStatementEnd::Unended && unit.end >= script.size();
                if (!statementAtTheEnd)
                    escapes = unit.plainStringsEscape;
            } else {
                statementAtTheEnd = false;
            }
            return true;
        },
        true);
    if (!statementAtTheEnd || last == std::string::npos || lastEnd < script.size())
        return script;
    std::size_t open = last;
    if (script[open] == 'E' || script[open] == 'e') {
        escapes = true;
        ++open;
    }
    const char quote = script[open];
    if (quote != '\'' && quote != '"')
        return script;
    if (quote == '"')
        escapes = false;
    // Closed at its last byte, or still open there.
    bool closed = false;
    for (std::size_t i = open + 1; i < script.size(); ++i) {
        if (escapes && script[i] == '\\') {
            ++i;
        } else if (script[i] == quote) {
            if (i + 1 < script.size() && script[i + 1] == quote) {
                ++i;
            } else {
                closed = true;
                break;
            }
        }
    }
    if (closed)
        return script;
    // A backslash the literal ends with would escape the quote added.
    std::size_t backslashes = 0;
    for (std::size_t i = script.size(); escapes && i > open + 1 && script[i - 1] == '\\'; --i)
        ++backslashes;
    std::string out = script;
    if (backslashes % 2 == 1)
        out += '\\';
    out += quote;
    out += '$';
    return out;
}

} // namespace reading
