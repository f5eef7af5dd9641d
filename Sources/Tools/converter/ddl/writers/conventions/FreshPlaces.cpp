#include "ddl/writers/conventions/FreshPlaces.h"

#include "ddl/files/ScriptDialect.h"
#include "sqlcheck/ScriptGate.h"

#include <algorithm>
#include <cctype>

namespace DDL {
namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Hex(const std::string& text)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

std::vector<std::string> FreshPlacesOf(const std::string& script, bool postgres, const std::set<std::string>& own)
{
    scriptgate::Places places;
    places.family = postgres ? scriptgate::Family::PostgreSql : scriptgate::Family::MySql;
    scriptgate::ReadCreated(script, places);
    std::set<std::string> ownLower;
    for (const std::string& place : own)
        ownLower.insert(Lower(place));
    std::vector<std::string> out;
    for (const std::string& place : places.created)
        if (!ownLower.count(Lower(place)))
            out.push_back(place);
    return out;
}

std::string FreshPlacesQuery(const std::vector<std::string>& places, bool postgres)
{
    std::string list;
    for (const std::string& place : places) {
        if (!list.empty())
            list += ", ";
        list += postgres ? "convert_from(decode('" + Hex(place) + "', 'hex'), 'UTF8')"
                         : "LOWER(CONVERT(X'" + Hex(place) + "' USING utf8mb4))";
    }
    if (postgres)
        return "SELECT coalesce('standing: ' || string_agg(quote_ident(nspname), ', ' ORDER BY nspname), 'none')"
               " FROM pg_catalog.pg_namespace WHERE nspname IN (" + list + ");\n";
    return "SELECT COALESCE(CONCAT('standing: ', GROUP_CONCAT(SCHEMA_NAME ORDER BY SCHEMA_NAME SEPARATOR ', ')),"
           " 'none') FROM information_schema.SCHEMATA WHERE LOWER(CONVERT(SCHEMA_NAME USING utf8mb4)) IN (" + list +
           ");\n";
}

std::string FreshPlacesShellGuard(const std::string& command, const std::string& scriptFile,
                                  const std::vector<std::string>& places)
{
    const ScriptDialect& sh = ScriptDialect::Shell();
    std::string names;
    for (const std::string& place : places)
        names += (names.empty() ? "" : ", ") + place;
    return "echo " + sh.EchoWord("Checking that the target holds none of the places " + scriptFile +
                                 " creates afresh: " + names) +
           "\nmorvane_places=$(" + command + " 2>&1)\n"
           "if test \"$morvane_places\" != none; then\n"
           "    echo " + sh.EchoWord("Error: nothing of " + scriptFile + " is imported, nor anything after it: it creates "
                                     "afresh " + names + ", and the target holds one of them already (where the "
                                     "script's CREATE fails, the statements after it would reach the place the target "
                                     "holds) or could not be asked; drop or rename the place on the target, or place "
                                     "the script elsewhere with /OSN. The target answered:") + " >&2\n"
           "    printf '%s\\n' \"$morvane_places\" >&2\n"
           "    exit 1\n"
           "fi\n";
}

} // namespace DDL
