// The places of a PostgreSQL script where the grammar's scanner would read
// rows or the script's end that psql does not read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reading {

// The script with each span (ascending, apart) held in a dollar quote of
// the tag's name (one no text of the script holds), a blank before it:
// one text to the grammar's scanner, whatever the span holds. The marks of
// the lines a statement moved over (CopyLines.h) that a span holds go right
// after its quote: the scanner counts lines by the marks between its tokens
// only, and the lines after the span would be counted otherwise.
std::string HeldInDollarQuotes(const std::string& script, const std::vector<std::pair<std::size_t, std::size_t>>& held,
                               const std::string& name);

// psql reads a branch of \if that it skips (\if false, 0 or off, an \elif or
// \else after a branch that ran, ...) without running a command of it or
// sending a statement: a COPY ... FROM stdin there reads no rows, \copy
// none either, and \q does not stop the script, so the lines after them are
// the branch's text, up to the \endif psql ends it at. Nor does psql know
// \Q or \QUIT: it knows \q by its lower-case name only (\COPY, though, is
// \copy). The scanner, which knows no branch and reads names in any case,
// would read those lines as rows (or the rest of the script as the \q's),
// and find the conditional's end elsewhere than psql: the statements psql
// runs after it were lost with it. The offsets given (ascending) are where
// a word of such a COPY head or meta-command is broken for the scanner
// (with the word the converted text reads back as nothing, ControlBytes.h),
// so that it reads the head as a statement and the command as the line
// psql reads. A branch whose condition psql takes from a variable or a
// shell command is read as one that runs: what the scanner reads as rows
// there stays inside the conditional, which is flagged whole.
std::vector<std::size_t> PsqlWordBreaks(std::string_view script);

// psql run on a file sends the statement it holds when it meets \q (as it
// does at the file's end), then stops. The scanner would read that
// statement as one that never ends, flagged with the \q: the script with a
// ";" after each such statement, right before its \q, so that it converts
// and arrives as psql sends it, and the \q is flagged by its line (but for
// a COPY, which reads its rows from the lines after the \q: the scanner
// reads it with all after it as the \q's). No line break is added.
std::string StatementsSentAtQuit(const std::string& script);

// psql ends no statement at a ";" inside a bracket it holds open (strings,
// quoted names, comments and dollar quotes apart): `SELECT (1;` and the
// statements after it are one statement, sent where a ";" ends it outside
// brackets, at a command that sends it (\g) or at the text's end, which the
// server refuses. The scanner would end it at the first ";" and convert
// the statements after it, which then run in the target. The script with
// the text of each such statement from that first ";" to its end inside a
// dollar quote of a tag the script holds nowhere (a blank before it), so
// that the grammar reads it as that one statement and flags it whole by
// its line. No line break is added.
std::string StatementsSentWithABracketOpen(const std::string& script);

// The same reading for the grammar's scanner, which must also end such a
// statement where psql ends it: the held text hides the ")" that close the
// statement's brackets, so a statement the grammar does not know would keep
// its "(" open and take every statement after it (`FOO (x;);` then
// `SELECT 1;`, which psql runs). Right before each held statement's end
// (its ";", the \g that sends it, or the text's end) `closeMark` stands
// once for each bracket open at its first ";" and once more, a ")" no "("
// matches, so that the grammar reads no statement of it as one it knows
// (the held text is one literal, which could complete one: in `CREATE
// TABLE u (a text DEFAULT ;, b int);` it would be the default). The mark is
// a ")" between control bytes the script holds nowhere (empty where nothing
// is held), so that psql's reader, which the later readings of the text go
// by, ends the statement at its end too.
// WithoutBracketCloseMarks takes the marks out once every offset of the
// text is read, giving those where the scanner is given each ")"
// (ControlBytes.h, kBracketCloseMarker: the converted text reads it back as
// nothing).
struct BracketOpenReading {
    std::string script;
    std::string closeMark;
};
BracketOpenReading StatementsSentWithABracketOpenClosed(const std::string& script);

// The script without each `mark`: the offset (in the text given back) where
// each stood is added to `closes`, ascending (marks standing together give
// one offset as often), and each offset of the lists `offsets` names, one
// of the text given, is moved to the same place of the text given back.
std::string WithoutBracketCloseMarks(const std::string& script, const std::string& mark,
                                     std::vector<std::size_t>& closes,
                                     const std::vector<std::vector<std::size_t>*>& offsets = {});

// psql reads \if, \elif, \else and \endif as commands even while it holds
// a statement begun before them: a branch it takes adds its text to that
// statement, a branch it skips adds none (a ";" there ends nothing), and
// what follows the \endif is joined to it. `/` then `\if false`,
// `DELETE FROM k;`, `\endif` is the one statement `/` psql sends (refused),
// and a statement begun inside a branch goes on after its \endif. The
// grammar reads a conditional as an item of its own, between statements:
// it would end the begun statement at the first ";" of the branch and
// convert the skipped DELETE, which would run on the target. The script
// with each such statement, the conditionals it crosses whole and every
// statement they cross (the rows of a COPY among them too) inside a dollar
// quote of a tag the script holds nowhere (a ";" after it where no
// statement of psql's ends there), so that the grammar reads
// them as one statement it does not know and flags it whole by its line:
// nothing runs that psql skips, and nothing psql sends joined is cut. No
// line break is added.
std::string StatementsSentAcrossABranch(const std::string& script);

// psql holds a ";" inside the BEGIN ... END body of a CREATE FUNCTION or
// PROCEDURE as the statement's text, counting each BEGIN, and each CASE
// inside one, to an END (END IF and END CASE are such ENDs to psql): it
// sends `... BEGIN IF x THEN y; END IF;` at that ";" (the statements
// after it run), and holds `... BEGIN CASE ... END CASE; z; END;` on past
// its first END. The grammar reads END IF and END CASE otherwise, and
// would end the statement elsewhere than psql: statements psql runs were
// flagged, or ones it holds converted and run. And psql's \r throws away
// all it holds, a ";" in a bracket or a body too, where the grammar would
// end the cleared text at that ";" (after a bracket it read before its
// error) and convert what follows, which then ran. The script with the
// text of each such statement inside a dollar quote of a tag the script
// holds nowhere (a blank before it), from the routine's BEGIN (which psql
// then no longer counts, reading the statement to the same ";") or, for
// one \r clears, from its first ";" to its end (a body left open before
// it is broken and a bracket closed by ClearedStatementMarks), so that the
// grammar reads it as that one statement and flags it whole by its line. A
// routine's body the grammar reads as psql does stays as it stands, and so
// does one psql clears that the scanner is given its ENDs for
// (ClearedRoutineClosedAtItsReset). No line break is added.
std::string StatementsHeldWholeAsPsqlHoldsThem(const std::string& script);

// psql runs one branch of a conditional whose conditions the script spells
// as booleans (\if true, \elif off, 'yes', a value that is no boolean,
// which psql refuses and takes as false, ...) and skips the others. The
// grammar reads a conditional whole, flagged, so that nothing of it
// arrived. The script with each such conditional as psql takes it: its
// \if, \elif, \else and \endif each a comment naming its line, the
// branch psql takes left as it stands, to be converted, and each branch
// psql skips left out but for its line breaks (never written: the comment
// before it names the line it ends at). A conditional stays as it is where psql
// takes a condition it reads from a variable or a shell command, where it
// stands inside another that stays, where a statement psql holds crosses
// one of its commands (DecidedBranchesOfHeldStatements reads those, or
// StatementsSentAcrossABranch where psql's text is not sure), or where a
// \q stops psql inside it. One no \endif closes (its \endif a COPY's row,
// which psql reads with no regard for the conditional, or never written)
// psql reads to the text's end, then reports it left open: it is read so,
// its last command's comment saying no end follows (one a statement psql
// holds crosses is DecidedBranchesOfHeldStatements' to read, but where the
// text ends inside a branch psql skips: psql sends nothing of what it held
// there). Lines stay where they stand.
std::string DecidedBranchesAsPsqlTakesThem(const std::string& script);

// psql holds a statement begun before a decided conditional's command (or
// inside one of its branches) across it: the branch it takes adds its text,
// a branch it skips adds none, the commands none (tried on psql 15 with the
// server's log of each statement: `INSERT INTO t` then `\if false`,
// `(1);`, `\else`, `VALUES (2);`, `\endif` sends `INSERT INTO t\nVALUES
// (2);`). The script with each such conditional read as
// DecidedBranchesAsPsqlTakesThem reads one between statements (a comment
// for each command, set apart by a blank from a word before it, each
// skipped branch left out but for its line breaks), so that the statement
// converts as the one text psql sends. Left as it stands
// (StatementsSentAcrossABranch flags it whole) where psql's text is not
// that one for sure: a statement held across it that crosses a
// conditional that stays too, and a command ended by "\\" with more on its line, which psql joins to what it
// holds with nothing between (a command first on its line without the line
// break before it): with no blank after the "\\", or after a "--" comment
// (which then runs over the rest), the text psql sends reads otherwise;
// and one no \endif closes whose last branch, where the text ends, psql
// skips (it sends nothing of what it held there). Lines stay where they
// stand.
std::string DecidedBranchesOfHeldStatements(const std::string& script);

// psql ends a statement at a ";" whatever CASE or BEGIN it holds open
// (it holds a BEGIN open in a CREATE FUNCTION or PROCEDURE only, whose body
// it reads to its END): `SELECT CASE WHEN x THEN 1;` is sent there and
// refused, and the statements after it run. The grammar's scanner would
// read on to an END and take them into that statement, flagged with it:
// they were lost. The offsets given (ascending) are where such a CASE, or
// the BEGIN of a statement that creates a routine or a trigger, is broken
// for the scanner (ControlBytes.h), so that the statement ends where psql
// ends it and stays flagged by its line. A BEGIN elsewhere may be a name
// (`SELECT begin FROM t`) and is not broken (PsqlPlainBeginWords reads
// it); a statement psql sends with a bracket open is read with it
// (StatementsSentWithABracketOpen).
std::vector<std::size_t> PsqlUnclosedBlockBreaks(std::string_view script);

// psql counts a BEGIN, to hold the ";" after it, only in a statement whose
// first words are CREATE [OR REPLACE] FUNCTION or PROCEDURE: any other it
// sends at its ";" whatever BEGIN it holds (tried on psql 15: `CREATE
// )UNCTION f() BEGIN SELECT 1;` and `DO BEGIN x;` are sent there, refused,
// and the statements after them run). The grammar reads a BEGIN it meets
// after failing on a statement as a body that only an END closes, with
// the ";" of later statements inside it: they were flagged with it. The
// offsets given (ascending) are where each word BEGIN of such a statement
// begins, but its first word (a transaction's) and a statement that creates
// a trigger (whose BEGIN PsqlUnclosedBlockBreaks reads): the word break's
// word stands there, so that the scanner gives the BEGIN as a name, as it
// stands where the grammar knows the statement (`SELECT begin FROM t`), and
// a plain word where it does not. Strings, names, comments, dollar quotes
// and meta-commands stay as they are, and so does a statement psql clears
// at \r (ClearedStatementMarks reads those).
std::vector<std::size_t> PsqlPlainBeginWords(std::string_view script);

// psql reads a literal or a quoted name nothing closes to the text's end,
// and sends what it holds there as one statement, which the server refuses
// (`SELECT 'a;` then `DROP TABLE k;`: nothing of it runs). The scanner
// would end that statement at the first ";" inside the quote and convert
// the statements after it, which then run in the target. The script with
// the quote closed at its end and a "$" after it, a mark the grammar knows
// no token by: the rest is the one statement psql sends, flagged whole by
// its line. Nothing else changes.
std::string StatementsSentWithAQuoteOpen(const std::string& script);

} // namespace reading
