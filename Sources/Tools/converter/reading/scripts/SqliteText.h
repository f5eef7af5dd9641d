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

// The script as the sqlite3 shell reads it a line at a time (sqlite3 db <
// script): it takes each line into a buffer in pieces (the first of 99
// bytes, each later one as long as the buffer then grows to take) and goes
// on from the first NUL byte of a piece, so that the rest of that piece is
// lost; where the line's break was in it, the next line joins this one.
// Text without a NUL byte is the script as it stands. A statement after a
// NUL on its line, which sqlite3 never reads, would otherwise run in the
// target; the lines after such a join count as sqlite3 counts them.
std::string SqliteShellLines(const std::string& s);

// The script as the sqlite3 shell reads a file's lines: without the
// carriage return right before each line feed, which the shell drops as
// the mysql client does (MySqlText.h's
// WithoutCarriageReturnsBeforeLineFeeds), into either target; and, where
// its text is UTF-8, without what its NUL bytes lose (SqliteShellLines).
std::string SqliteShellFileLines(const std::string& s, bool utf8Text);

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

// Where the grammar's scanner reads a BEGIN or a CASE of a SQLite script
// as a plain word (offsets inside each word, ascending, for the word breaks
// of ControlBytes.h): in a statement that is no trigger, each BEGIN (not
// its first word, a transaction's) or CASE that no END closes before the
// ";" sqlite3 ends it at (CREATE TRIGGER alone holds ";" to its END;
// sqlite3 ends any other statement at its ";", and refuses it there). The
// grammar reads BEGIN ... END and CASE ... END as a body that holds ";": one
// left open would read on to the next END, and the statements sqlite3 runs
// between would be flagged with it. A BEGIN or CASE inside brackets that
// close is a name there (CREATE TABLE t (begin int)) and opens nothing. At
// the ";" of each such statement `bracketCloses` (where not null) is given
// one ")" (kBracketCloseMarker), so that a statement the word's break would
// make one the grammar knows stays one it flags, never one that runs.
// Only where nothing but blanks or a "--" comment follows that ";" on its
// line: the shell runs a line's statements at once and stops at the first
// it refuses. Where libsqlite3 refuses the statement by its syntax, the
// statements after it on its line are a note's comment by then
// (StatementsTheSqliteShellDrops); where it does not, they stay flagged
// with it.
std::vector<std::size_t> SqliteUnclosedBlockBreaks(const std::string& s,
                                                   std::vector<std::size_t>* bracketCloses = nullptr);

} // namespace reading

namespace reading {

// A statement of a SQLite script that the sqlite3 shell reads but never
// runs: the line it begins on, and that of the statement before it that
// sqlite3 refuses by its syntax.
struct SqliteShellDrop {
    long line = 0;
    long refusedLine = 0;
};

struct SqliteShellDrops {
    std::string script;  // empty where no statement is dropped
    std::vector<SqliteShellDrop> drops;
};

// The script with the statements the sqlite3 shell reads but never runs
// written as line comments, after a note that says so (no line is added or
// taken away), and each such statement with its line. The shell (sqlite3 db
// < script, -bail off) gathers lines until sqlite3_complete() says their
// text is complete at a line's end (a line of "/" or "go" alone ends it too,
// where a ";" would), runs that text's statements in turn and, at the first
// it refuses, drops the rest of that text: "FOO; INSERT INTO t VALUES (1);"
// on one line inserts nothing. A statement is known refused where
// libsqlite3 refuses its syntax on an empty database ("syntax error",
// "unrecognized token", "incomplete input"); one it refuses for a name the
// script's own database may hold, or at its run (a constraint), only
// running it tells, and the statements after it are read as the script's.
// The script is read as the shell reads it, with its NUL bytes gone
// (SqliteShellLines).
SqliteShellDrops StatementsTheSqliteShellDrops(const std::string& s);

// The drops as the text of an object's option, and read back from it
// ("line:refused" apart by ","); a text of another form gives none.
std::string PackedSqliteShellDrops(const std::vector<SqliteShellDrop>& drops);
std::vector<SqliteShellDrop> SqliteShellDropsOf(const std::string& packed);

// A statement of a SQLite script that libsqlite3 refuses by its syntax on
// an empty database: the line it begins on and what sqlite3 says of it
// ("near \"=\": syntax error"), its control bytes written as blanks.
struct SqliteRefusal {
    long line = 0;
    std::string message;
};

struct SqliteShellReading {
    std::string script;  // empty where nothing is refused
    std::vector<SqliteRefusal> refused;
    std::vector<SqliteShellDrop> drops;
    // The shell's own commands (a line beginning with "." where no
    // statement has begun), each with why it is flagged as its message.
    std::vector<SqliteRefusal> commands;
};

// The script as the sqlite3 shell runs it: each statement it refuses by
// its syntax, wherever it stands, written as line comments after a note
// that names it with sqlite3's message (it is never converted nor run),
// together with the rest of the text the shell read with it, whose
// statements are dropped as StatementsTheSqliteShellDrops tells; and each
// command of the shell (a line that begins with "." where no statement has
// begun: ".shell", ".read", ".open", ...), which it runs on the importing
// machine, written so as its own line, so that the statement after it is
// read alone, and at its quit (".quit", ".exit" or a start of either) the
// rest of the script, which the shell never reads; and each line of "/" or
// "go" that the shell reads as the ";" of the text before it written as
// that ";" (as blanks where no statement has begun). No line is added or
// taken away. An INSERT of the shape the shell's own .dump
// writes ("INSERT INTO <name> VALUES(...);", alone on its text) is not
// asked: the converter's grammar reads its syntax, and a dump holds
// millions of them. Each text of several statements that none of them is
// refused in by its syntax (or the statements of a text before the first
// that is, where they are several) is marked as the mysql client's texts
// of several statements are (ServerTextMark, Delimiters.h): one mark
// before its first statement, one after the ";" of each but its last
// (naming the line of the next), one after its last. The shell runs them
// in turn and, at the first that fails as it runs (a table its database
// does not hold, a row a constraint refuses), none after it; the converted
// text writes them so again (JoinServerTexts, ServerTexts.h). A text of one
// statement, the shape of every line of a .dump, is not marked.
//
// Into PostgreSQL (`intoPostgreSql`) a ".bail" the shell reads as on or
// off is no refused command: it stays its line, a note after a mark that
// the converted text reads back as psql's ON_ERROR_STOP (JoinServerTexts),
// so that psql stops at the first error after ".bail on" as the shell does.
SqliteShellReading StatementsTheSqliteShellReads(const std::string& s, bool intoPostgreSql = false);

// The refusals as the text of an object's option ("line<TAB>message" a
// line each), and read back from it; a text of another form gives none.
std::string PackedSqliteRefusals(const std::vector<SqliteRefusal>& refused);
std::vector<SqliteRefusal> SqliteRefusalsOf(const std::string& packed);

} // namespace reading
