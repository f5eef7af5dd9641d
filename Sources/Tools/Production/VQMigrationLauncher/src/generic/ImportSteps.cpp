/*
 * Sorts the output lines of an import script into a few counters and, when asked, turns those
 * counters into a reason why nothing was imported. Note takes the lines one by one in printed
 * order, because a helper marker changes how a later announcement is counted. NothingImported only
 * reads the totals, so its answer holds for the lines noted so far.
 */
#include "generic/ImportSteps.h"

#include <cctype>

namespace Vqa {

namespace {

// The kinds of object whose scripts announce themselves, as the converter's
// scripts spell them.
constexpr std::string_view kObjectKinds[] = {
    "Table",   "View",  "StoredProcedure", "Trigger",     "Function", "Package",   "UserAccount", "Sequence",
    "Synonym", "Exception", "Event",       "UserDefinedType", "Script", "Macro", "Rule",        "DataType",
};

// The text is shortened only on a match, so a caller can try an optional phrase and ignore the
// result.
bool Eat(std::string_view& text, std::string_view word)
{
    if (!text.starts_with(word))
        return false;
    text.remove_prefix(word.size());
    return true;
}

// The count in "(N table)" or "(N tables)", the whole rest of the line.
bool ListedCount(std::string_view rest, std::size_t& count)
{
    if (!Eat(rest, "("))
        return false;
    std::size_t digits = 0;
    std::size_t value = 0;
    // Twelve digits at most, so a 64-bit value cannot overflow. A thirteenth digit stays in the
    // rest and fails the comparison below.
    while (digits < rest.size() && digits < 12 && std::isdigit(static_cast<unsigned char>(rest[digits])))
        value = value * 10 + static_cast<std::size_t>(rest[digits++] - '0');
    if (digits == 0)
        return false;
    rest.remove_prefix(digits);
    if (!(rest == " table)" || rest == " tables)"))
        return false;
    count = value;
    return true;
}

// "<script>.sh: line N: text" (bash) or "<script>.sh: N: text" (dash).
bool ShellStepError(std::string_view line)
{
    const std::size_t at = line.find(".sh: ");
    if (at == std::string_view::npos || at == 0)
        return false;
    std::string_view rest = line.substr(at + 5);
    Eat(rest, "line ");
    std::size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
        ++digits;
    // For "./t.sh: 40: psql: not found" the rest is "40: psql: not found": two digits, then ": "
    // and at least one more character.
    return digits > 0 && rest.substr(digits).starts_with(": ") && rest.size() > digits + 2;
}

} // namespace

void ImportSteps::Note(std::string_view line)
{
    // Also drops the "\r" of a CRLF line, which would otherwise defeat the exact comparisons
    // below.
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.remove_suffix(1);
    if (m_shellError.empty() && ShellStepError(line)) {
        m_shellError = std::string(line);
        return;
    }
    // The flag survives the lines in between until the next object announcement uses it up.
    if (line == "Additional object") {
        m_additional = true;
        return;
    }
    std::string_view rest = line;
    if (!Eat(rest, "Importing "))
        return;
    // The general script's table step: "Importing tables (2 tables)", or
    // "Importing tables ordered by referential constraints (2 tables)".
    std::string_view header = rest;
    if (Eat(header, "tables ")) {
        Eat(header, "ordered by referential constraints ");
        std::size_t count = 0;
        if (ListedCount(header, count))
            m_listed += count;
        return;
    }
    for (std::string_view kind : kObjectKinds) {
        std::string_view named = rest;
        // The space must follow the kind directly, so "Tablet" is not taken for "Table".
        if (!Eat(named, kind) || !Eat(named, " "))
            continue;
        // The last " to " separates name and target, because a name may contain " to " itself.
        // Position 0 would mean an empty name.
        const std::size_t to = named.rfind(" to ");
        if (to == std::string_view::npos || to == 0)
            return;
        if (!m_additional) {
            ++m_objects;
            if (kind == "Table")
                ++m_tables;
        }
        m_additional = false;
        return;
    }
}

std::string ImportSteps::NothingImported(const std::string& script, const std::string& arguments) const
{
    const std::string given = " (arguments: " + (arguments.empty() ? std::string("none") : arguments) + ")";
    if (m_objects == 0)
        return "Import script " + script + " ran no object's script" + given + ": nothing was imported";
    // Reached only when some object ran, for example a view while three listed tables stayed out.
    // One table run out of three listed gives no reason.
    if (m_listed > 0 && m_tables == 0)
        return "Import script " + script + " listed " + std::to_string(m_listed) +
               (m_listed == 1 ? " table" : " tables") + " but ran no table's script" + given +
               ": no table was imported";
    return {};
}

} // namespace Vqa
