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
// A SQLite source's ".bail" marks (StatementsTheSqliteShellReads) are read
// back as ErrorStopsWrittenThrough reads them (`stoppedLines`).
std::string JoinServerTexts(std::string_view converted, bool intoPostgreSql, std::vector<long>& flaggedLines,
                            bool sqliteTexts = false, std::vector<long>* stoppedLines = nullptr);

// The mark of a setting of the converter's own stop at an error that a
// reading writes in a source's line in place of the source client's own
// (a SQLite source's ".bail", a psql source's `\set ON_ERROR_STOP`): on
// or off.
std::string ErrorStopMark(bool on);

// The converted text with each live mark of ErrorStopMark read back: into
// PostgreSQL psql's "\set ON_ERROR_STOP on" or "off" on a line of its own;
// into the MySQL family nothing. While it is on, psql stops at a
// statement that fails, as the source's client stops; the source's client
// stops too at a statement the conversion flags where that one fails as it
// runs, which the converted script never sends: after each flagged
// statement (its "-- Unconverted statement (line N)" comment and the
// comment lines after it, at the first point after them where psql holds
// no statement) a statement that always fails, naming that line, so that
// psql stops there. A mark psql reads inside a comment, a string or a
// statement (one a rule took into its text) goes, and sets nothing. Into
// the MySQL family, whose client the import runs with --force, which no
// line turns off (where `stoppedLines` is given): from the first statement
// flagged while the setting is on to the script's end (the source's client
// that stopped there reads no setting off after it), every statement the
// client would send is written back as comments, flagged by that flag's
// line, which `stoppedLines` gets for each.
std::string ErrorStopsWrittenThrough(std::string_view converted, bool intoPostgreSql,
                                     std::vector<long>* stoppedLines = nullptr);

// Whether the converted text holds a mark of such a text.
bool HoldsServerTextMarks(std::string_view converted);

} // namespace reading
