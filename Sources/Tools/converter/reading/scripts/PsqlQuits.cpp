// Where psql reads no more of a script as statements, and the grammar's
// scanner would: after a \q it may quit at, inside binary COPY rows.
#include "reading/scripts/PsqlQuits.h"
#include "reading/scripts/PsqlBranches.h"

#include "reading/scripts/ServerTexts.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>

#include <cstddef>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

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

namespace {

// Whether psql's boolean `value` (its case aside, quotes taken off; a
// prefix of on, off, true, false, yes, no, or 1, 0) may be other than
// `standing`, as psql reads it: anything it does not take for that one
// (none, a variable, a back-quoted command too).
bool MayBeOtherThan(std::string value, bool standing)
{
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        value = value.substr(1, value.size() - 2);
    for (char& c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (value.empty())
        return true;
    const auto prefixOf = [&](std::string_view word, std::size_t least) {
        return value.size() >= least && value.size() <= word.size() && word.compare(0, value.size(), value) == 0;
    };
    const bool on = value == "1" || prefixOf("true", 1) || prefixOf("yes", 1) || prefixOf("on", 2);
    const bool off = value == "0" || prefixOf("false", 1) || prefixOf("no", 1) || prefixOf("off", 2);
    return standing ? !on : !off;
}

// The words of a \set (\unset, \getenv) command's text after its name of
// `name` characters: the variable, then the words of its value.
std::vector<std::string> SetWords(std::string_view text, std::size_t name = 3)
{
    std::vector<std::string> words;
    for (std::size_t k = name + 1; k < text.size();) {
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\r'))
            ++k;
        std::size_t e = k;
        while (e < text.size() && text[e] != ' ' && text[e] != '\t' && text[e] != '\r' && text[e] != '\n')
            ++e;
        if (e > k)
            words.emplace_back(text.substr(k, e - k));
        k = e;
    }
    return words;
}

// How psql 15 reads the value of `\set ON_ERROR_STOP` given the words
// after the variable: 1 on (no value at all is on too), 0 off, -1 a value
// it takes at run time (a variable, a back-quoted command), one it refuses
// (which keeps the setting, an error where psql stops at one), or one
// whose reading this cannot tell (other quotes, a backslash).
int ErrorStopValue(const std::vector<std::string>& words)
{
    if (words.size() > 2)
        return -1;
    if (words.size() == 1)
        return 1;
    std::string value = words[1];
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        value = value.substr(1, value.size() - 2);
    if (value.find_first_of("'\"\\:`") != std::string::npos)
        return -1;
    if (!MayBeOtherThan(value, true))
        return 1;
    if (!MayBeOtherThan(value, false))
        return 0;
    return -1;
}

// The value a `\set ON_ERROR_STOP` psql runs whatever the script's branches
// gives it, as psql decides it from the script alone, on a line it ends: 1
// on, 0 off; -1 for any other unit.
int DecidedErrorStop(const std::string& script, const VQDB::PsqlUnit& unit)
{
    if (unit.kind != VQDB::PsqlUnitKind::MetaCommand || unit.name != "set" || !unit.runs || !unit.decided ||
        (unit.end < script.size() && script[unit.end] != '\n'))
        return -1;
    const std::vector<std::string> words = SetWords(std::string_view(script).substr(unit.start, unit.end - unit.start));
    if (words.empty() || words[0] != "ON_ERROR_STOP")
        return -1;
    return ErrorStopValue(words);
}

} // namespace

std::string ErrorStopsOfTheScript(const std::string& script, bool intoPostgreSql)
{
    if (script.find("ON_ERROR_STOP") == std::string::npos)
        return script;
    struct Setting {
        std::size_t from;
        std::size_t to;
        bool on;
    };
    std::vector<Setting> settings;
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (const int value = DecidedErrorStop(script, unit); value >= 0)
            settings.push_back({unit.start, unit.end, value == 1});
        return true;
    });
    if (settings.empty())
        return script;
    std::string out;
    out.reserve(script.size() + settings.size() * 160);
    std::size_t copied = 0;
    long line = 1;
    for (const Setting& setting : settings) {
        line += static_cast<long>(std::count(script.begin() + static_cast<std::ptrdiff_t>(copied),
                                             script.begin() + static_cast<std::ptrdiff_t>(setting.from), '\n'));
        out.append(script, copied, setting.from - copied);
        out += ErrorStopMark(setting.on) + "-- psql's \\set ON_ERROR_STOP " + (setting.on ? "on" : "off") +
               " (line " + std::to_string(line) + "): " +
               (setting.on ? "psql stops at its first error from here" : "psql goes on past an error from here") +
               (intoPostgreSql ? "" : setting.on ? ", where the mariadb client goes on" : "");
        copied = setting.to;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

std::string StatementsAfterASettingOfTheReading(const std::string& script)
{
    if (script.find("set") == std::string::npos && script.find("getenv") == std::string::npos)
        return script;
    std::size_t held = std::string::npos;
    // The first command of the current line: a command before the \set on
    // its line that the conversion drops with its line's rest, or a \g
    // whose words it would read as its file, would take the hold with it.
    std::size_t lineStart = 0;
    std::size_t first = std::string::npos;
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind != VQDB::PsqlUnitKind::MetaCommand)
            return true;
        const std::size_t line = script.rfind('\n', unit.start == 0 ? 0 : unit.start - 1);
        const std::size_t at = line == std::string::npos || unit.start == 0 ? 0 : line + 1;
        if (at != lineStart || first == std::string::npos) {
            lineStart = at;
            first = unit.start;
        }
        const bool set = unit.name == "set";
        const bool unset = unit.name == "unset";
        const bool fromEnvironment = unit.name == "getenv";
        if ((!set && !unset && !fromEnvironment) || !unit.runs)
            return true;
        // Its words: the variable, then its value (the rest of the words
        // joined, as psql joins them, read here as one).
        const std::vector<std::string> words =
            SetWords(std::string_view(script.data() + unit.start, unit.end - unit.start), unit.name.size());
        if (words.empty())
            return true;
        // psql takes the quotes off a name and puts a variable's value or a
        // command's output in its place: such a name may be either setting.
        const bool eitherName = words[0].find_first_of("'`:") != std::string::npos;
        const bool singleLine = eitherName || words[0] == "SINGLELINE";
        const bool autocommit = eitherName || words[0] == "AUTOCOMMIT";
        // \unset makes either "off"; \getenv gives the environment's value.
        const std::string value = unset               ? std::string("off")
                                  : fromEnvironment   ? std::string("?")
                                  : words.size() == 2 ? words[1]
                                  : words.size() > 2  ? std::string("?")
                                                      : std::string();
        // ON_ERROR_STOP of a value psql reads at run time, or on a line
        // that goes on after it (ErrorStopsOfTheScript writes through only
        // a \set of it that psql decides, ending its line), or in a branch
        // psql may skip; its \unset and \getenv, and a name that may be it.
        const bool errorStop = words[0] == "ON_ERROR_STOP";
        const bool changes =
            (singleLine && MayBeOtherThan(value, false)) || (autocommit && MayBeOtherThan(value, true)) ||
            (eitherName && ErrorStopValue(words) != 0) ||
            (errorStop && (!set || ErrorStopValue(words) < 0 || !unit.decided ||
                           (unit.end < script.size() && script[unit.end] != '\n')));
        if (!changes)
            return true;
        held = first;
        return false;
    });
    if (held == std::string::npos)
        return script;
    return HeldInDollarQuotes(script, {{held, script.size()}}, "HeldAfterASetting");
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

std::string CopiesSentAgainWithTheirRows(const std::string& script)
{
    if (script.find("\\g") == std::string::npos && script.find("\\crosstabview") == std::string::npos &&
        script.find("\\watch") == std::string::npos)
        return script;
    std::vector<std::pair<std::size_t, std::size_t>> held;
    bool again = false;
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::MetaCommand) {
            // (A \copy's rows are the command's own, which the scanner
            // reads with it.)
            std::string lower(unit.name);
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            again = unit.copiesFromStdin && lower != "copy";
            if (again)
                held.emplace_back(unit.start, script.size());
        } else if (unit.kind == VQDB::PsqlUnitKind::CopyRows && again) {
            held.back().second = unit.end;
            again = false;
        } else {
            again = false;
        }
        return true;
    });
    if (held.empty())
        return script;
    // A ";" after each, which the dollar quote goes before: the statement
    // the grammar reads ends there, and the one after it is its own.
    std::string ended;
    ended.reserve(script.size() + held.size());
    std::size_t copied = 0;
    for (auto& [from, to] : held) {
        ended.append(script, copied, to - copied);
        ended += ';';
        copied = to;
        const std::size_t shift = ended.size() - 1 - to;
        from += shift;
        to += shift;
    }
    ended.append(script, copied, std::string::npos);
    return HeldInDollarQuotes(ended, held, "HeldRowsSentAgain");
}

std::string StatementsAfterAnErrorStop(const std::string& script)
{
    if (script.find("ON_ERROR_STOP") == std::string::npos && script.find("restrict") == std::string::npos)
        return script;
    std::size_t held = std::string::npos;
    bool stops = false;
    // The first command of the current line: psql throws away what
    // follows a refused command on its line, and the commands before it
    // the conversion drops with the line's rest.
    std::size_t lineStart = 0;
    std::size_t first = std::string::npos;
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind != VQDB::PsqlUnitKind::MetaCommand)
            return true;
        const std::size_t line = script.rfind('\n', unit.start == 0 ? 0 : unit.start - 1);
        const std::size_t at = line == std::string::npos || unit.start == 0 ? 0 : line + 1;
        if (at != lineStart || first == std::string::npos) {
            lineStart = at;
            first = unit.start;
        }
        if (const int value = DecidedErrorStop(script, unit); value >= 0) {
            stops = value == 1;
            return true;
        }
        // psql reads a key with quotes, a variable or a back quote in it
        // otherwise than it stands (\unrestrict compares the line as it
        // stands).
        if (unit.name == "restrict" && !unit.refused && unit.runs) {
            std::string_view key = std::string_view(script).substr(unit.start + 9, unit.end - unit.start - 9);
            while (!key.empty() && VQDB::IsScriptBlank(key.front()))
                key.remove_prefix(1);
            if (key.find_first_of("'\"`:\\") < key.find_first_of(" \t\r\f\v")) {
                held = first;
                return false;
            }
        }
        if (stops && unit.refused && (unit.runs || !unit.decided)) {
            held = first;
            return false;
        }
        return true;
    });
    if (held == std::string::npos)
        return script;
    return HeldInDollarQuotes(script, {{held, script.size()}}, "HeldAfterAnErrorStop");
}

} // namespace reading
