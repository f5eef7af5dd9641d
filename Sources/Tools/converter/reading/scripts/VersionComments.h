// The versioned comments of a MySQL-family script read as its source
// server reads them.
#pragma once

#include <string>

namespace reading {

// "/*!NNNNN ... */" holds text the server runs when its own version is
// NNNNN or later; an older server reads a comment. MariaDB also reads one
// of the versions 50700 to 99999 (MySQL 5.7 and later) as a comment. The
// source server is the one the dump's header names ("-- Server version
// 10.11.6-MariaDB", "-- Server version 8.0.36"); without one the newest
// release the conversion knows of its family (`mariaDb` says which).
// Each versioned comment that server would skip gets a blank in place of
// its "!": a plain comment, which neither target runs, and the ";" right
// after it, which would end a statement of nothing, a blank too. Into the
// MySQL family (`intoMySqlFamily`), which writes the script's text back,
// one that runs and holds a whole statement the run drops (USE, CREATE or
// DROP DATABASE or SCHEMA) before its ";" loses its marks (blanks in their
// place): the statement stands bare and is dropped as a bare one is, where
// its note inside the comment would hide the comment's end and the next
// statement. Nothing else changes, and no line break is added or removed.
std::string VersionCommentsOfTheSource(const std::string& script, bool mariaDb, bool intoMySqlFamily = false);

} // namespace reading
