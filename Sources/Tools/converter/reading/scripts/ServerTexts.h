// The texts the mysql client sends whole, holding several statements, read
// back in a converted script: written again as one text the target's client
// sends whole, so that the target's server runs them as the source's did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reading {

// The converted text of a MySQL-family script whose texts the reading
// marked (ReadableDelimiters with markServerTexts), or of a SQLite script
// whose texts of several statements the reading of the sqlite3 shell
// marked (`sqliteTexts`, StatementsTheSqliteShellReads), with the marks
// read back. The source's server (the sqlite3 shell) runs a text's
// statements in turn up to the first it refuses, and none after it. Where
// each statement of a text converts to statements the target's client
// reads whole (one, or several that the conversion writes for it), they
// are written as one text again: into the MySQL family apart by ";" before
// the delimiter in force (a SQLite script's between DELIMITER lines of a
// delimiter its text does not hold), which the target's server runs by
// the same rule; into
// PostgreSQL each its own query, every one after the first in the false
// branch of a psql "\if :ERROR" of its own (psql sets ERROR after each
// query), so that each runs in its own transaction and none runs after one
// the server refuses, whether psql goes on past an error or stops there.
// A move of an identity's sequence the conversion writes after an INSERT
// in such a conditional is written again after the text, where it runs
// whatever was refused, so that the rows that arrived stay behind it.
// A session setting the conversion drops with a note (SET, SET NAMES, USE),
// which the source's server takes, leaves the text going on past its note;
// so, in a SQLite source's text, does any statement the conversion flags or
// drops with a note (a trigger), which the sqlite3 shell runs and goes on
// after where it succeeds: only that statement is left out.
// From the first statement that does not so convert (one flagged, another
// one dropped with a note, a COPY, a meta-command) the text is cut:
// the statements before it stay one text, it stays as converted, and each
// statement after it that would run is written back as a comment, flagged:
// the source's server may have refused that statement, and run none after
// it. `flaggedLines` gets the source line of each of those. A text with no
// mark comes back as it is.
// A SQLite source's ".bail" marks (StatementsTheSqliteShellReads) become
// psql's "\set ON_ERROR_STOP on" or "off" there, each on a line of its own.
std::string JoinServerTexts(std::string_view converted, bool intoPostgreSql, std::vector<long>& flaggedLines,
                            bool sqliteTexts = false);

// Whether the converted text holds a mark of such a text.
bool HoldsServerTextMarks(std::string_view converted);

} // namespace reading
