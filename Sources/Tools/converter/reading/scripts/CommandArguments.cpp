#include "reading/scripts/CommandArguments.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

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
