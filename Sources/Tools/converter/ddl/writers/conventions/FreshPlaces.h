// A converted file of SQL that creates a schema or database afresh (CREATE
// SCHEMA x, CREATE DATABASE x, no IF NOT EXISTS) counts it among the run's
// places: where the target holds one of that name already, the CREATE
// fails by name, but psql and the mysql client (run with --force) go on,
// and the statements after it that name the place reach the one the target
// holds. The part that imports such a script asks the target first, with
// the script's own client, whether any of those places stands, and stops
// the import there, before any statement of the script runs, naming them.
// The check is a query of the catalogue written beside the script, its
// names as data (hexadecimal text), never as SQL of their own.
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

} // namespace DDL
