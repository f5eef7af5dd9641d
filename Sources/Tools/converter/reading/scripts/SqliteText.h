// The parts of a SQLite script that sqlite3 reads before its statements:
// quoted texts and names, and comments.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace reading {

// Where the quoted text or name, the "--" comment or the "/*" comment of a
// SQLite script that opens at `at` ends, as sqlite3 reads it: one past its
// close (a doubled quote standing for one, a [...] name closing at its
// first "]", a block comment at its first "*/"), a line comment at its line
// feed, the script's end where none closes it; npos where none opens there.
std::size_t SqliteQuotedOrCommentEnd(const std::string& s, std::size_t at);

// Where the quoted text, the name or the "/*" comment that nothing closes
// opens in a SQLite script, as sqlite3 reads it (a quote or a "[" with no
// close after it, a "/*" with no "*/"); npos where each one closes. What
// follows it is no name, string or statement of its own to sqlite3: an
// unclosed quote or "[" is one token to the text's end, which it refuses
// with its statement, and a "/*" a comment to the text's end.
std::size_t SqliteUnclosedOpening(const std::string& s);

// The script with a "/*" comment that nothing closes closed at the text's
// end (before its last line break, so that no line moves), where sqlite3
// ends it. The statement before it, which sqlite3 runs, stays a statement,
// and the comment is one in every target: written open, the target's
// client would send that statement inside it to the server, which refuses
// an unterminated comment.
std::string ClosedSqliteBlockComment(const std::string& s);

// The script with each carriage return inside a "--" comment written as a
// blank, but for one that a line feed follows (the comment's line end).
// sqlite3 ends such a comment at a line feed only, so a lone carriage
// return is text of the comment; written into PostgreSQL, whose comments
// end at a carriage return too, or read as a line end where a converted
// script's line ends are made line feeds, it would end the comment there
// and make the rest of its line statements. Read by SQLite's own quoting:
// '...', "..." and `...` with a doubled quote for one and no backslash
// escapes, [...] names, and "/*" comments up to their "*/" (not nested),
// which keep their carriage returns.
std::string BlankCarriageReturnsInSqliteLineComments(const std::string& s);

// The script with each "/*" inside a "/* */" comment written "/ *".
// sqlite3 ends such a comment at its first "*/" whatever it holds;
// PostgreSQL nests them, so that the "/*" would open another comment that
// the "*/" does not close, and the rest of the script would be read as a
// comment (the statement's end, the statements after it). Read by
// SQLite's own quoting, as above: a "/*" in a string, a quoted name or a
// line comment stays.
std::string UnnestedSqliteBlockComments(const std::string& s);

// Where the grammar's scanner is given ")" (kBracketCloseMarker) in a
// SQLite script: at the ";" of each statement sqlite3 ends there with a
// "(" left open (outside a trigger's body, which sqlite3 ends at its END),
// once for each such "(" and once more. sqlite3 ends the statement at its
// ";" (and refuses it) and runs what follows; the grammar reads a
// statement it does not know with its brackets as bodies that hold ";",
// and would take the rest of the script into its flag. The one ")" more
// keeps a statement the grammar knows one it refuses and flags.
std::vector<std::size_t> SqliteOpenBracketCloses(const std::string& s);

} // namespace reading
