// Block comments of a converted MySQL-family script that the mysql client
// keeping its comments would read as the start of a statement, before a
// line it must take as its own command.
#include "reading/scripts/KeptComments.h"

#include "reading/scripts/MySqlText.h"

#include "texthelpers/ScriptStatements.h"

#include <utility>
#include <vector>

namespace reading {

std::optional<std::string> BlockCommentsBeforeClientCommandsAsLineComments(const std::string& script)
{
    // A dump's versioned comments are no plain ones: a script without a
    // plain "/*" is not read again.
    bool plain = false;
    for (std::size_t at = script.find("/*"); at != std::string::npos && !plain; at = script.find("/*", at + 2))
        plain = script.compare(at + 2, 1, "!") != 0 && script.compare(at + 2, 2, "M!") != 0;
    if (!plain)
        return std::nullopt;
    // The block comments read since the last unit, where no statement had
    // begun, and those a command by name follows.
    std::vector<std::pair<std::size_t, std::size_t>> pending;
    std::vector<std::pair<std::size_t, std::size_t>> rewritten;
    VQDB::MySqlClientReader reader(script);
    reader.SetReadsPastQuit(true);
    reader.SetMarks([&](const VQDB::MySqlClientMark& mark) {
        if (mark.kind == VQDB::MySqlMarkKind::Comment && !mark.inStatement && script.compare(mark.start, 2, "/*") == 0)
            pending.emplace_back(mark.start, mark.end);
    });
    SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        // A DELIMITER line (not the client's \d, which it reads anywhere),
        // or another command it takes by its name at a line's start.
        const bool byName = unit.kind == VQDB::MySqlUnitKind::Delimiter ? script[unit.start] != '\\' : unit.named;
        // Only a comment whose line holds nothing more (blanks and comments
        // alone stand between it and the command): one on the command's
        // own line ("/* c */ USE v;") would take the command with it.
        for (const auto& comment : pending)
            if (byName && script.find('\n', comment.second) < unit.start)
                rewritten.push_back(comment);
        pending.clear();
        if (unit.kind == VQDB::MySqlUnitKind::Statement) {
            mode = QuotingAfterStatement(script, unit.start, unit.end, mode);
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        }
    }
    if (rewritten.empty())
        return std::nullopt;
    std::string out;
    out.reserve(script.size() + 64);
    std::size_t copied = 0;
    for (const auto& [start, end] : rewritten) {
        out.append(script, copied, start - copied);
        // "--" needs a blank after it to be a comment to the client and the
        // server; the comment's "*/" stays as text of the last line comment.
        out += "--";
        if (start + 2 >= end || !VQDB::IsScriptBlank(script[start + 2]))
            out += ' ';
        for (std::size_t i = start + 2; i < end; ++i) {
            out += script[i];
            if (script[i] == '\n')
                out += "-- ";
        }
        copied = end;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

} // namespace reading
