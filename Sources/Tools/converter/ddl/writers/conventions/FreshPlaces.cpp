#include "ddl/writers/conventions/FreshPlaces.h"

#include "ddl/files/ScriptDialect.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "files/WholeFile.h"
#include "sqlcheck/ScriptGate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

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

const char* const kStopped = "is imported, nor anything after it: it creates afresh ";

std::string StoppedWhy()
{
    return ", and the target holds one of them already (where the script's CREATE fails, the statements after it "
           "would reach the place the target holds) or could not be asked; drop or rename the place on the target, "
           "or place the script elsewhere with /OSN. The target answered:";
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
           "    echo " + sh.EchoWord("Error: nothing of " + scriptFile + " " + kStopped + names + StoppedWhy()) + " >&2\n"
           "    printf '%s\\n' \"$morvane_places\" >&2\n"
           "    exit 1\n"
           "fi\n";
}

std::string FreshPlacesCmdGuard(const std::string& command, const std::string& scriptFile,
                                const std::string& checkBase)
{
    const ScriptDialect& cmd = ScriptDialect::Cmd();
    const std::string out = FileWord(kImportWindows, checkBase.c_str(), "", "out");
    const std::string err = FileWord(kImportWindows, checkBase.c_str(), "", "err");
    const std::string query = checkBase + ".sql";
    // Its own scope without delayed expansion: the file words of the lines
    // below are read as written, whether the general command file (which
    // turns it on) or a user calls it; the answer alone is compared under
    // delayed expansion, which expands a variable after the line is read.
    return "setlocal disabledelayedexpansion\n"
           "echo " + cmd.Literal("Checking that the target holds none of the places " + scriptFile +
                                 " creates afresh (" + query + " names them)") + "\n" +
           command + " > " + out + " 2> " + err + "\n"
           "set morvane_places_exit=%errorlevel%\n"
           // The answer is read only where it is "none" and its line end
           // by its size (5 or 6 bytes), so that no longer answer is ever
           // held in a variable; the error output must be empty.
           "set morvane_places_sizes=\n"
           "for %%f in (" + out + ") do set morvane_places_sizes=%%~zf\n"
           "for %%f in (" + err + ") do set morvane_places_sizes=%morvane_places_sizes%:%%~zf\n"
           "set \"morvane_places=\"\n"
           "if \"%morvane_places_exit%:%morvane_places_sizes%\"==\"0:5:0\" set /p morvane_places=<" + out + "\n"
           "if \"%morvane_places_exit%:%morvane_places_sizes%\"==\"0:6:0\" set /p morvane_places=<" + out + "\n"
           "set morvane_places_ok=0\n"
           "setlocal enabledelayedexpansion\n"
           "if \"!morvane_places!\"==\"none\" set morvane_places_ok=1\n"
           "endlocal & set morvane_places_ok=%morvane_places_ok%\n"
           "if \"%morvane_places_ok%\"==\"1\" exit /b 0\n"
           "echo " + cmd.Literal("Error: nothing of " + scriptFile + " " + kStopped + "the places " + query +
                                 " names" + StoppedWhy()) + " 1>&2\n"
           "type " + out + " 1>&2\n"
           "type " + err + " 1>&2\n"
           "exit /b 1\n";
}

std::string FreshPlacesCheckFile(const std::string& base, bool cmd)
{
    return base + (cmd ? "_places.bat" : "_places.sh");
}

std::string WriteFreshPlacesCheck(const std::string& folder, bool cmd, const std::string& base,
                                  const std::string& scriptFile, const std::vector<std::string>& places,
                                  bool postgres, const std::string& command)
{
    const std::filesystem::path dir(folder);
    const std::string checkBase = base + "_places";
    const std::string lines = FreshPlacesCheckFile(base, cmd);
    if (places.empty()) {
        // An earlier run's check under these names would be run by the
        // general script, for places this script no longer creates.
        std::error_code ignored;
        std::filesystem::remove(dir / lines, ignored);
        std::filesystem::remove(dir / (checkBase + ".sql"), ignored);
        return {};
    }
    const std::string text = cmd ? FreshPlacesCmdGuard(command, scriptFile, checkBase)
                                 : "#!/bin/bash\n" + FreshPlacesShellGuard(command, scriptFile, places);
    std::string error;
    const bool written = Vqe::WriteWholeFile((dir / (checkBase + ".sql")).string(), FreshPlacesQuery(places, postgres),
                                             0600, &error) &&
                         Vqe::WriteWholeFile((dir / lines).string(), text, 0600, &error);
    const ScriptDialect& dialect = cmd ? ScriptDialect::Cmd() : ScriptDialect::Shell();
    if (!written) {
        // Without its check the part would run a script whose places may
        // stand on the target: it refuses instead.
        const std::string said = dialect.Literal("Error: nothing of " + scriptFile + " is imported: its check of the "
                                                 "places it creates afresh could not be written (" + error + ")");
        return cmd ? "echo " + said + " 1>&2\nexit /b 1\n" : "echo " + said + " >&2\nexit 1\n";
    }
    const std::string file = FileWord(cmd ? kImportWindows : kImportUnix, checkBase.c_str(), "", cmd ? "bat" : "sh");
    // No general command file is written for a run of files of SQL: each
    // part of it runs its own check.
    if (cmd)
        return "call " + file + "\nif errorlevel 1 exit /b 1\n";
    return std::string("if test \"${") + kFreshPlacesChecked + "-}\" != \"$$\"; then\n    . ./" + file + "\nfi\n";
}

} // namespace DDL
