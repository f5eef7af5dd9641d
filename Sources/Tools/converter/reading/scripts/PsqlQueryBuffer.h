// What psql holds in its query buffer where a meta-command stands inside a
// statement: the text \r throws away, and the statement that goes on around
// a command that only writes a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reading {

// Walks the bytes psql reads as a statement's own text in [start, end),
// stepping over the spans of `apart` (ascending: the literals, names,
// comments and meta-commands psql's reader reports before the statement
// they stand in). `at(i)` is given each such offset and returns the one to
// go on from (i + 1 for the next byte), or `end` to stop.
template <typename At>
void ForEachStatementTextByte(std::size_t start, std::size_t end,
                              const std::vector<std::pair<std::size_t, std::size_t>>& apart, At at)
{
    std::size_t a = 0;
    for (std::size_t i = start; i < end;) {
        while (a < apart.size() && apart[a].second <= i)
            ++a;
        if (a < apart.size() && apart[a].first <= i) {
            i = apart[a].second;
            continue;
        }
        i = at(i);
    }
}

// How the grammar's scanner and parser read the words of a statement they
// do not know, taken from its first word: a "(" opens a body its ")"
// closes, BEGIN and CASE open one an END closes (END CASE closes a CASE
// with its CASE; END IF inside a body is the body's words), and a ";" ends
// the statement where no body is open. Its bytes are those of [start,
// end) outside `apart` (ascending: the literals, names, comments and
// meta-commands psql's reader reports before the statement).
struct GrammarBodies {
    enum class Kind { Bracket, Begin, Case };
    // The first ";" the grammar ends the statement at before `end`, or npos.
    std::size_t firstEnd = std::string_view::npos;
    // The first ";" of the text outside `apart`, or npos: one psql reads as
    // the statement's own text where it is before `end`.
    std::size_t firstSemicolon = std::string_view::npos;
    // The first BEGIN read outside brackets, or npos: the one psql counts
    // in a routine.
    std::size_t firstBegin = std::string_view::npos;
    // What is open at `end` (where no ";" ended it before), outermost
    // first: each body's kind and the offset of its "(" or word.
    std::vector<std::pair<Kind, std::size_t>> open;
    // A ")" inside a BEGIN or CASE body, or an END alone inside brackets:
    // words the grammar reads by its recovery from an error, which no
    // reading here follows.
    bool uncertain = false;
};
GrammarBodies ReadGrammarBodies(std::string_view script, std::size_t start, std::size_t end,
                                const std::vector<std::pair<std::size_t, std::size_t>>& apart);

// Whether the statement at `start` creates a routine psql reads the BEGIN
// ... END body of as its text, a ";" inside it too: CREATE [OR REPLACE]
// FUNCTION or PROCEDURE (psql 15 counts its BEGIN, and a CASE inside it,
// outside brackets; each END closes one).
bool CreatesAPsqlHeldRoutine(std::string_view script, std::size_t start, std::size_t end,
                             const std::vector<std::pair<std::size_t, std::size_t>>& apart);

// Whether the grammar reads a statement psql clears at its \r, [start,
// end) and read so (ReadGrammarBodies), whole once each BEGIN and CASE it
// leaves open gets an END and each bracket a ")": a routine's body psql
// holds, every ";" of the text inside its first BEGIN, outside brackets,
// and nothing the reading cannot follow.
bool ClearedRoutineClosedAtItsReset(std::string_view script, std::size_t start, std::size_t end,
                                    const std::vector<std::pair<std::size_t, std::size_t>>& apart,
                                    const GrammarBodies& read);

// psql's \r (\reset) throws away the statement it holds, with every bracket
// and BEGIN or CASE block the statement leaves open, and reads the next
// line as a new statement. The scanner ends the cleared text at the line
// break (or the "\\") after the \r, but the grammar reads a "(" or a BEGIN
// it meets after an error as the start of a body that only its ")" or END
// closes, with the ";" of later statements inside it: the statements psql
// runs after the \r were flagged with the cleared text. For each cleared
// statement the offsets (ascending) where the scanner is given a ")" for
// each bracket it leaves open, right before its \r, are added to
// `bracketCloses`. A routine's body psql holds (CreatesAPsqlHeldRoutine),
// whose ";" the grammar reads inside the body as psql does, gets an END
// for each BEGIN or CASE it leaves open there too, in `blockEnds` (after
// the ")"s: a BEGIN or CASE left open inside a bracket is broken), so that
// the grammar reads the cleared text whole, one statement by its line, as
// psql throws it away whole. In any other cleared statement, where a ";"
// psql holds may stand in a bracket the grammar read before its error
// (StatementsClearedOrSentWithABodyHeld takes those into a dollar quote),
// the offsets inside each of its words BEGIN and CASE where the word is
// broken for the scanner (so that it opens no block) go to `wordBreaks`
// (ControlBytes.h: the converted text reads all three back as nothing).
// The cleared text stays flagged by its line, as the \r does.
void ClearedStatementMarks(std::string_view script, std::vector<std::size_t>& wordBreaks,
                           std::vector<std::size_t>& bracketCloses, std::vector<std::size_t>& blockEnds);

// psql runs a meta-command inside the statement it is reading as it reads
// it, and sends the statement at its ";" without the command: from the
// command's backslash to the end of its words, and the "\\" that ends them
// (`INSERT INTO t \echo x \\ VALUES (1);` inserts 1). The scanner would read
// the command as a word of the statement, flagged with it. The script with
// each such command that only writes a line (\echo, \qecho, \warn, with no
// quoted or back-quoted word) taken out of its statement and written, with a "\\"
// after it, before the statement's first word, where the scanner reads it
// as a meta-command, dropped with a note: the statement converts as psql
// sends it. Only where psql's text stays the same around the cut: a blank
// before the backslash (psql keeps it, so that no two words join; at a
// line's start psql also drops the line break before the command, which
// may join a comment or a string to what follows), and a "\\" or the
// line's end after the command's words; a statement
// that holds any other meta-command, that psql sends otherwise than at its
// ";", or that asks for COPY rows is left as it stands (and flagged). No
// line break is added or taken away.
std::string LineWritersOutOfTheirStatements(const std::string& script);

// psql runs a \copy ... from stdin where it meets it inside the statement it
// is reading, reads the command's rows from the lines after the command's
// line up to "\.", and then reads on with the statement: in
// `INSERT INTO t VALUES ('a')\copy t from stdin`, rows, "\.", `, ('b');`
// it runs the COPY, then sends `INSERT INTO t VALUES ('a')` and `, ('b');`
// as one statement (tried on psql 15: t holds the row and a and b; the
// shape a NUL byte makes of a statement's line and a \copy after it). The
// grammar would read the command inside the statement, the two flagged as
// one. So would a statement psql holds open by a ";" inside a bracket
// (`FOO (x;`, the \copy, its rows, `SELECT 1;`, sent at the text's end and
// refused) be one flagged text with the command and its rows, which psql
// loads. Where psql sends the statement after the rows (at a ";", at the
// text's end or at a \q) and each \copy's rows end at a line "\.", the
// statement's text before the command goes to the start of the line after
// the rows, before what that line holds, with its own line breaks (a
// string, a comment or an E'..\' over lines is sent as it stands, as psql
// joins the lines: tried on psql 15), between the marks of the lines it
// moved (CopyLines.h), and a blank after them where neither side has one,
// for the line break psql joins them by. The command and its rows take the
// head's place, marked as many lines down as the head held, and are read
// as any \copy's. Several \copy commands in one statement (psql runs each
// where it meets it) go first in their order, each marked down past the
// held text before it, and the held pieces follow them, joined so. Rows
// the text's end ends (psql ends them there, then sends the statement) get
// a line "\." after them, marked as no line of the script. psql runs a
// \copy of another shape (a file's, which may fail), a \!, a \set, a \c
// and the commands that only write or set the output (\o, \echo, \warn,
// \qecho, \pset, \timing, \t, \x, \unset, \setenv, \getenv and the like)
// the same way, holding the text, which it sends once the statement ends
// (tried on psql 15: `INSERT INTO t VALUES ('a')`, `\! cmd`, `, ('b');`
// runs cmd and inserts both; so with `\o f` or `\pset null x` there):
// each that ends at its line's end goes first too, by its own line, where
// the readings after this one flag it or drop it with a note as anywhere.
// Another meta-command (\i, which reads more lines into the text, a
// conditional), and one of those whose words end at a "\\" with the
// statement going on after it on its line, stays where it stands in the
// held text, which the readings after this one read with it (an \echo is
// taken out, any other flagged with the statement). No line break is added
// or taken away but that "\.".
std::string StatementsHeldAcrossACopyCommand(const std::string& script);

// The script as psql -f reads it a line at a time: it takes each line in
// pieces of up to 1023 bytes (fgets into a buffer of 1024) and keeps each
// piece up to its first NUL byte, so that the rest of that piece is lost;
// where the line's break was in it, the next line joins this one (tried on
// psql 15: "CREATE TABLE t <NUL>(id int);" then "DELETE FROM keepme;" sends
// "CREATE TABLE t DELETE FROM keepme;", refused). A COPY's rows from stdin
// are read as psql reads rows: reads of what is left of a buffer of 8192
// bytes, each kept up to its first NUL byte, the rows ended only by a line
// "\." read whole at a line's start; the lines psql reads as rows after a
// line "\." a join made, where the server ends the rows, become blank
// lines. Text without a NUL byte is the script as it stands. The statement
// after such a NUL, which psql never sends, would otherwise run in the
// target; the lines after a join count as psql counts them.
std::string PsqlFileLines(const std::string& script);

// Where a double quote opens a name psql never closes (the name runs to the
// text's end), or npos. psql sends the statements before it as they stand
// and, at the text's end, the rest as one text that the server refuses.
std::size_t PsqlUnclosedName(std::string_view script);

// The script with a block comment psql never closes (it nests them) closed
// at the text's end, before its last line breaks: psql sends the statement
// before it with the comment, which the server refuses; the conversion
// flags that statement by its line, and the comment, written open, would
// take the target's client to the end of the script.
std::string PsqlClosedBlockComment(const std::string& script);

} // namespace reading
