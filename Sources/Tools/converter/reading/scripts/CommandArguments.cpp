#include "reading/scripts/CommandArguments.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cstring>

namespace reading {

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
            mode = QuotingAfterStatement(script, unit.start, unit.end, mode);
            if (mode.unknown)
                break;
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
            continue;
        }
        // A command by its name takes its whole line, which the scanner
        // reads as one command already.
        if (unit.kind != VQDB::MySqlUnitKind::Command || unit.named || unit.command == 0 ||
            std::strchr("uCT.r", unit.command) == nullptr)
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

bool OnlyWritesOutput(char letter)
{
    return letter != 0 && std::strchr("psntwW#", letter) != nullptr;
}

// Whether two characters the client read apart would join into a comment's
// mark once the text between them is gone.
bool JoinsAMark(char before, char after)
{
    return (before == '-' && after == '-') || (before == '/' && after == '*') || (before == '*' && after == '/');
}

} // namespace

std::string NoArgumentCommandsOutOfTheirStatements(const std::string& script)
{
    if (script.find('\\') == std::string::npos)
        return script;
    struct Move {
        std::size_t at = 0; // the statement's first word
        std::string moved; // the commands, as written there
        std::vector<std::size_t> cuts; // each command's backslash, ascending
    };
    std::vector<Move> moves;
    std::vector<VQDB::MySqlClientUnit> commands;
    VQDB::MySqlClientReader reader(script);
    SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind != VQDB::MySqlUnitKind::Statement) {
            commands.push_back(unit);
            continue;
        }
        Move move;
        move.at = unit.start;
        bool clean = unit.sentBy == ';' && unit.delimiter == ";" && unit.end < script.size() &&
            script[unit.end] == ';' && script.find("/*", unit.start) >= unit.end &&
            script.find("*/", unit.start) >= unit.end && script.find("--", unit.start) >= unit.end;
        for (const VQDB::MySqlClientUnit& command : commands) {
            if (command.start <= unit.start || command.start >= unit.end)
                continue;
            clean = clean && command.kind == VQDB::MySqlUnitKind::Command && !command.named &&
                OnlyWritesOutput(command.command) && command.end == command.start + 2 && script[command.start] == '\\';
            if (!clean)
                break;
            move.moved.append(script, command.start, 2).append(" ");
            move.cuts.push_back(command.start);
        }
        commands.clear();
        // A "#" comment (the "#" of \# is the command's).
        for (std::size_t hash = script.find('#', unit.start); clean && hash < unit.end;
             hash = script.find('#', hash + 1))
            clean = std::find(move.cuts.begin(), move.cuts.end(), hash - 1) != move.cuts.end();
        if (clean && !move.cuts.empty()) {
            // The characters on each side of the commands, once they are gone.
            std::size_t i = 0;
            while (clean && i < move.cuts.size()) {
                std::size_t j = i;
                while (j + 1 < move.cuts.size() && move.cuts[j + 1] == move.cuts[j] + 2)
                    ++j;
                const std::size_t from = move.cuts[i];
                const std::size_t to = move.cuts[j] + 2;
                clean = from == 0 || to >= script.size() || !JoinsAMark(script[from - 1], script[to]);
                i = j + 1;
            }
        }
        if (clean && !move.cuts.empty())
            moves.push_back(std::move(move));
        mode = QuotingAfterStatement(script, unit.start, unit.end, mode);
        if (mode.unknown)
            break;
        reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
    }
    if (moves.empty())
        return script;
    std::string out;
    out.reserve(script.size() + moves.size() * 3);
    std::size_t copied = 0;
    for (const Move& move : moves) {
        out.append(script, copied, move.at - copied);
        out += move.moved;
        copied = move.at;
        for (const std::size_t cut : move.cuts) {
            out.append(script, copied, cut - copied);
            copied = cut + 2;
        }
    }
    out.append(script, copied, std::string::npos);
    return out;
}

} // namespace reading
