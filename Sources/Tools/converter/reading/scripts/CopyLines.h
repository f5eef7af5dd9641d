// The statements a PostgreSQL script holds after a COPY ... FROM stdin's
// head on its line, moved where psql runs them.
#pragma once

#include <string>
#include <string_view>

namespace reading {

// psql sends a COPY ... FROM stdin at its ";", reads the rows from the next
// line up to the line "\.", and only then reads the rest of the head's line:
// in `COPY t (id) FROM stdin; INSERT INTO t VALUES (1);` the INSERT runs
// after the rows. The grammar reads a COPY's rows from the text after its
// head, so such a statement would be the first row, a statement no rule
// sees and the run never counts. Each run of whole statements there (each
// ended by its ";" on that line, none of them a COPY from stdin, with
// blanks, comments and nothing else before, between and after them; a
// line comment ends at a carriage return, as psql ends it) goes to the
// start of the line after the rows' "\.", before what that line holds,
// where psql reads it; the head's line keeps the rest of its text (blanks,
// a comment). A line "\." at the text's end gets a line break and the
// statements after it. Line breaks are never added elsewhere, so every
// later statement keeps its line. Anything else on a head's line (a
// meta-command, a statement the line does not end, a second COPY's head)
// stays where it is, and the head is read as before: flagged with it.
//
// Where `markLines` is set, each moved run is written between two comments
// of the run's own spelling (CopyLineMark: no text of a source can spell
// it), "/*MARK-k*/" before it and "/*MARK+k*/" after it, k the lines it
// moved down: the grammar's scanner counts the run's lines k fewer, so that
// a statement of it is named by the head's line, where its first byte
// stands in the script, and the next statement by its own again. The
// converted text reads them back as nothing (WithoutCopyLineMarks).
std::string StatementsAfterTheirCopyRows(const std::string& script, bool markLines = false);

// A statement psql begins on a COPY ... FROM stdin's head line and does not
// end there is held across the rows and goes on after their "\.", joined
// to the lines after it: `COPY t FROM stdin; SELECT 1`, rows, then `COPY t
// FROM stdin;` sends `SELECT 1 COPY t FROM stdin` after the rows (refused),
// and the second head's rows are lines of SQL (tried on psql 15). The
// script with the text from the head to that statement's end inside a
// dollar quote of a tag the script holds nowhere: one statement the
// grammar flags by the head's line, nothing of it reaching the target. No
// line break is added.
std::string StatementsHeldAcrossTheirCopyRows(const std::string& script);

// psql reads the rows after a COPY ... FROM stdin up to their line "\."
// whatever the server answers its head: after `COPY t FROM stdin nosuch;`
// (refused by its syntax) it runs none of them
// (tried on psql 15). The scanner takes a head only where a ";", a bracket
// or an opening word of its options follows the stdin, and read such rows
// as statements. The script with each such head and its rows inside a
// dollar quote of a tag the script holds nowhere: one statement the grammar
// flags by the head's line, nothing of it reaching the target.
std::string CopyHeadsTheScannerDoesNotTake(const std::string& script);

// The spelling of the marks above: "copy_line_" and 32 hexadecimal digits,
// drawn once for the run at random.
const std::string& CopyLineMark();

// The text without the marks above; `taken`, where given, gets each mark
// taken out, in order.
std::string WithoutCopyLineMarks(std::string_view text, std::string* taken = nullptr);

} // namespace reading
