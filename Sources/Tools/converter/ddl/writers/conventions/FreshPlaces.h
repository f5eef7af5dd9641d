// A converted file of SQL that creates a schema or database afresh (CREATE
// SCHEMA x, CREATE DATABASE x, no IF NOT EXISTS) counts it among the run's
// places: where the target holds one of that name already, the CREATE
// fails by name, but psql and the mysql client (run with --force) go on,
// and the statements after it that name the place reach the one the target
// holds. The part that imports such a script asks the target first, with
// the script's own client, whether any of those places stands, and stops
// the import there, before any statement of the script runs, naming them.
// The check is a query of the catalogue written beside the script, its
// names as data (hexadecimal text), never as SQL of their own, and the
// lines that run it stand in a file of their own beside it: the general
// shell script runs every part's check before the first part of the run
// imports anything (a run of several files is refused whole, not after its
// earlier files have run), and a part run alone runs its own. For Windows
// no general command file is written for a run of files of SQL: each
// part's command file runs its own check.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace DDL {

// The places `script` (a converted file of SQL of PostgreSQL, or else of
// the MySQL family) creates afresh, as its target names them, in order;
// none of `own` (the run's own places, which the run means the script to
// fill: public, /OSN's, the import's database), compared in lower case.
std::vector<std::string> FreshPlacesOf(const std::string& script, bool postgres, const std::set<std::string>& own);

// The query that prints "none" where the target holds none of `places`,
// else "standing: " and those it holds (the MySQL family's compared in
// lower case, as a server that folds names would).
std::string FreshPlacesQuery(const std::vector<std::string>& places, bool postgres);

// The shell lines of a part, before its client line: run `command` (the
// client on the query's file, its output the query's answer) and end the
// import where it answers anything but "none" (a place stands, or the
// target could not be asked), naming `scriptFile` and the places.
std::string FreshPlacesShellGuard(const std::string& command, const std::string& scriptFile,
                                  const std::vector<std::string>& places);

// The same lines for cmd.exe, a command file of their own that ends with
// 0 where the target answered "none" (the client ended with 0, wrote
// nothing on its error output and printed "none" alone), else with 1 after
// showing the client's answer. The place names stand in no line of it:
// the client reads them from `checkBase`.sql, and what it answers is shown
// by type and compared under delayed expansion, which no character of it
// can change into a command. `command` ends with the client's own words
// (its output redirected here into `checkBase`.out and .err).
std::string FreshPlacesCmdGuard(const std::string& command, const std::string& scriptFile,
                                const std::string& checkBase);

// The file name of a part's check: `base` (the script's part, without
// ".sql") and "_places.sh" or "_places.bat".
std::string FreshPlacesCheckFile(const std::string& base, bool cmd);

// The variable the general shell script sets once it has run every part's
// check, to its shell's process id, so that a value the environment hands
// a part run alone is never taken for it.
inline constexpr const char* kFreshPlacesChecked = "morvane_places_checked";

// Writes the check of the part `base` of `scriptFile` into `folder`: the
// query (`base`_places.sql) and the lines that run it (FreshPlacesCheckFile),
// `command` being the client's line on the query (without its output
// redirection); where `places` is empty, removes the files an earlier run
// left under those names, which the general script would run. Returns the
// part's lines that run the check where the general script has not, empty
// where there is nothing to check, and lines that refuse the part (exit 1)
// where the files could not be written.
std::string WriteFreshPlacesCheck(const std::string& folder, bool cmd, const std::string& base,
                                  const std::string& scriptFile, const std::vector<std::string>& places,
                                  bool postgres, const std::string& command);

} // namespace DDL
