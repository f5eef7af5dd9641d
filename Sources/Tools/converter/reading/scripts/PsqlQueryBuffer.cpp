// What psql holds in its query buffer where a meta-command stands inside a
// statement (PsqlQueryBuffer.h).
#include "reading/scripts/PsqlQueryBuffer.h"

#include "texthelpers/ScriptStatements.h"

#include <cctype>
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

void ClearedStatementMarks(std::string_view script, std::vector<std::size_t>& wordBreaks,
                           std::vector<std::size_t>& bracketCloses)
{
    std::vector<std::size_t> breaks;
    std::vector<std::size_t> closes;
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
                int depth = 0;
                ForEachStatementTextByte(unit.start, unit.end, apart, [&](std::size_t i) {
                    const char c = script[i];
                    if (c == '(') {
                        ++depth;
                    } else if (c == ')' && depth > 0) {
                        --depth;
                    } else if (VQDB::IsScriptWordByte(c) && c != '$') {
                        std::size_t j = i;
                        while (j < unit.end && VQDB::IsScriptWordByte(script[j]))
                            ++j;
                        const std::string_view word = script.substr(i, j - i);
                        if (WordIs(word, "begin") || WordIs(word, "case"))
                            breaks.push_back(i + 2);
                        return j;
                    }
                    return i + 1;
                });
                closes.insert(closes.end(), static_cast<std::size_t>(depth), unit.end);
            }
            apart.clear();
            return true;
        },
        true);
    if (!breaks.empty()) {
        std::vector<std::size_t> merged;
        merged.reserve(wordBreaks.size() + breaks.size());
        std::size_t w = 0, b = 0;
        while (w < wordBreaks.size() || b < breaks.size()) {
            const bool fromBreaks = w == wordBreaks.size() || (b < breaks.size() && breaks[b] < wordBreaks[w]);
            const std::size_t at = fromBreaks ? breaks[b++] : wordBreaks[w++];
            if (merged.empty() || merged.back() != at)
                merged.push_back(at);
        }
        wordBreaks = std::move(merged);
    }
    if (!closes.empty()) {
        std::vector<std::size_t> merged;
        merged.reserve(bracketCloses.size() + closes.size());
        std::size_t w = 0, b = 0;
        while (w < bracketCloses.size() || b < closes.size()) {
            const bool fromCloses = w == bracketCloses.size() || (b < closes.size() && closes[b] < bracketCloses[w]);
            merged.push_back(fromCloses ? closes[b++] : bracketCloses[w++]);
        }
        bracketCloses = std::move(merged);
    }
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

std::string PsqlFileLines(const std::string& script)
{
    std::size_t nul = script.find('\0');
    if (nul == std::string::npos)
        return script;
    constexpr std::size_t kPiece = 1023;
    std::string out;
    out.reserve(script.size());
    for (std::size_t p = 0; p < script.size();) {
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
    }
    return out;
}

} // namespace reading
