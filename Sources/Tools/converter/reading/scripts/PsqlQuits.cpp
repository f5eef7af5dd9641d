// Where psql reads no more of a script as statements, and the grammar's
// scanner would: after a \q it may quit at, inside binary COPY rows.
#include "reading/scripts/PsqlQuits.h"
#include "reading/scripts/PsqlBranches.h"

#include "texthelpers/ScriptStatements.h"

#include <cstddef>
#include <string_view>

namespace reading {

namespace {

// A command after which psql surely reads on to the next one on its line,
// and which the scanner reads so before a \q: one that takes any words and
// needs nothing of the server (\echo, \p ...), and \r and the \g family
// with words that open no pipe (\crosstabview is of it).
bool SurelySucceeds(std::string_view script, const VQDB::PsqlUnit& unit)
{
    for (const std::string_view name : {"echo", "qecho", "warn", "a", "H", "html", "C", "f", "p", "print", "conninfo",
                                        "copyright", "errverbose"})
        if (unit.name == name)
            return true;
    for (const std::string_view name : {"r", "reset", "g", "gx", "gset", "gexec", "gdesc", "crosstabview"})
        if (unit.name == name)
            return script.substr(unit.start, unit.end - unit.start).find('|') == std::string_view::npos;
    return false;
}

} // namespace

std::string StatementsAfterAQuitThatMayFail(const std::string& script)
{
    if (script.find("\\q") == std::string::npos)
        return script;
    std::size_t held = std::string::npos;
    // The first command of the current line, and whether every command of
    // the line so far surely succeeds.
    std::size_t lineStart = 0;
    std::size_t first = std::string::npos;
    bool sure = true;
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind != VQDB::PsqlUnitKind::MetaCommand)
            return true;
        const std::size_t line = script.rfind('\n', unit.start == 0 ? 0 : unit.start - 1);
        const std::size_t at = line == std::string::npos || unit.start == 0 ? 0 : line + 1;
        if (at != lineStart || first == std::string::npos) {
            lineStart = at;
            first = unit.start;
            sure = true;
        }
        // A conditional's line is the conditional's reading's.
        if (unit.name == "if" || unit.name == "elif" || unit.name == "else" || unit.name == "endif")
            return true;
        if (unit.name == "q" || unit.name == "quit") {
            if (unit.runs && unit.decided && !sure && first < unit.start) {
                held = first;
                return false;
            }
            return true;
        }
        sure = sure && SurelySucceeds(script, unit);
        return true;
    });
    if (held == std::string::npos)
        return script;
    return HeldInDollarQuotes(script, {{held, script.size()}}, "HeldAfterQuit");
}

std::string StatementsAfterBinaryCopyRows(const std::string& script)
{
    if (script.find("inary") == std::string::npos && script.find("INARY") == std::string::npos)
        return script;
    std::size_t held = std::string::npos;
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.binaryRows && unit.runs && unit.decided) {
            held = unit.start;
            return false;
        }
        return true;
    });
    if (held == std::string::npos)
        return script;
    return HeldInDollarQuotes(script, {{held, script.size()}}, "HeldBinaryRows");
}

} // namespace reading
