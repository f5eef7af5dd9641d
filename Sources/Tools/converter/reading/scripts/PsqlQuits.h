// Where psql may quit at a \q that the grammar's scanner reads otherwise.
#pragma once

#include <string>

namespace reading {

// psql runs the commands before a \q on its line one after the other, and
// quits at the \q where they succeed; where one fails it throws the rest of
// the line away, the \q with it, and reads on. Whether \dt, \d t, \c db,
// \i file or \o file fails hangs on what the server and the machine hold,
// which no reading of the script knows: the statements after such a line
// may never run, or run. The scanner takes a \q for a quit only after the
// commands that succeed whatever the server holds (\echo, \r, \g file,
// ...), and would read the line after another as a command and convert the
// statements after it. The script with the text from the first command of
// each such line to the script's end inside a dollar quote of a tag the
// script holds nowhere (a blank before it), so that the grammar reads it as
// one statement and flags it by that line: nothing of it reaches the
// target, and nothing is dropped as surely unread. No line break is added.
std::string StatementsAfterAQuitThatMayFail(const std::string& script);

// Under `\set SINGLELINE` on psql sends each line at its end, as if it
// ended in ";", and under `\set AUTOCOMMIT` off it leaves what follows in a
// transaction that the script's end rolls back unless the script commits
// it (tried on psql 15): the statements after such a \set are not those the
// conversion, which drops a \set with a note, would write. The script with
// the text from the \set to its end inside a dollar quote of a tag
// the script holds nowhere: one statement the grammar flags by that line,
// nothing of it reaching the target (from the first of the commands that
// begin the \set's line, which the conversion drops with the line's rest).
// A value psql may read either way (a variable, a back-quoted command) is
// taken to change the reading, and so is a name psql may read as either
// setting (quoted, a variable), `\unset AUTOCOMMIT` (psql's "off") and a
// \getenv of either (the environment's value); so is a `\set
// ON_ERROR_STOP` that ErrorStopsOfTheScript does not write through, and its
// \unset or \getenv (after a statement that fails, psql may stop where the
// converted script would go on, or go on where it stops). No line break is
// added.
std::string StatementsAfterASettingOfTheReading(const std::string& script);

// A source psql script's own `\set ON_ERROR_STOP` whose value psql decides
// as the script stands (on, true, 1, yes, a start of one, in any case,
// quoted or bare, none at all; off, false, 0, no, ...), on a line it ends,
// where psql runs it whatever the script's branches: psql stops at the
// first error after it is on, and so must the converted script. The script
// with each such command in place a mark of the converter's own setting
// (ErrorStopMark) and a note to the line's end, which the converted text
// reads back as the same setting (ErrorStopsWrittenThrough): into the
// MySQL family, whose client the import runs with --force, as nothing, the
// statements after the first flagged while it is on flagged. Any other (a
// variable, a back-quoted word, a branch psql may skip) is left to
// StatementsAfterASettingOfTheReading, to be run first. No line break is
// added.
std::string ErrorStopsOfTheScript(const std::string& script, bool intoPostgreSql = true);

// psql reads the binary rows of a COPY ... FROM stdin (FORMAT binary, WITH
// BINARY, \copy binary) from the script up to its end: no line "\." ends
// them, and nothing after the head runs (the server refuses the text as
// rows). The scanner would end them at a "\." and convert the statements
// after it. The script with the text from the COPY (or the \copy) to its
// end inside a dollar quote of a tag the script holds nowhere, a blank
// before it: one statement the grammar flags by the COPY's line. No line
// break is added.
std::string StatementsAfterBinaryCopyRows(const std::string& script);

// psql sends the statement it sent last again at a \g (\g file, \g |cmd,
// \gx, \gset, \gexec, \crosstabview) that meets an empty query buffer:
// after a COPY ... FROM stdin it reads the lines after the command's own as
// that COPY's rows, up to a line "\." (ForEachPsqlUnit). The scanner would
// read the command as a statement's end and convert the rows as
// statements. The script with each such command and its rows inside a
// dollar quote of a tag the script holds nowhere (a blank before it, a ";"
// after it): one statement the grammar flags by the command's line, none
// of its rows reaching the target. Binary rows, and those of a \watch
// (which sends the COPY again after each "\."), run to the script's end.
// No line break is added.
std::string CopiesSentAgainWithTheirRows(const std::string& script);

// psql stops the script at a command it refuses (one it does not know, a
// conditional's command out of its place, any but \unrestrict of its key
// after \restrict) where ON_ERROR_STOP is on,
// as the script's own \set of it decides (ErrorStopsOfTheScript's reading):
// it sends nothing more, not the statement it holds either (tried on psql
// 15.20). The conversion drops such a command with a note and would
// convert what follows. The script with the text from the first command of
// that line to its end inside a dollar quote of a tag the script holds
// nowhere: one statement the grammar flags by that line. So is the text
// from a \restrict whose key psql may read otherwise than it is written (a
// quote, a variable, a back quote, a backslash in it), after which no
// reading knows which \unrestrict ends it. No line break is added.
std::string StatementsAfterAnErrorStop(const std::string& script);

} // namespace reading
