// The parts of a MySQL-family script that its client and server read before
// its statements: quoted texts and names, comments, and the sql_mode that
// decides how a quoted text is read. Shared by every pass over a script
// that must not take a character inside a text or a comment for its own.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace reading {

// The two settings of sql_mode that change how a script's quoted texts read.
// The two are the ones the client reads the next statement's strings by:
// the mode the server reported with the statement before it. That is the
// session's, but after a SET STATEMENT sql_mode = ... FOR ..., which
// reports the mode its statement ran in while the session's stays:
// `forOneStatement` then, with the session's mode, which the server reads
// the next statement in and reports after it.
// A mode the reader cannot compute (`unknown`: a SET sql_mode = @v whose
// @v it does not know, a value the server computes, a CALL of a program
// or an EXECUTE, which may set a mode the server reports after it) leaves the two
// settings as the reading took them before (the server's default for a
// value it cannot read), which every reading but one that reads the
// statements in each possible mode (ModesAReaderCannotTell) goes on by.
// `unknownForOneStatement`: only the statement after this one is read in
// a mode not known; the session's is the one the settings give (a SET
// STATEMENT sql_mode = @v FOR ...). `unknownUntilSet`: after a CALL, the
// server reports the mode the program set (the mariadb server 10.11 keeps
// reporting it, though the session's mode is back) until a statement sets
// one: the client reads every statement in a mode not known, the server in
// the session's, which the settings give. `reportedUntilSet`: the mode is
// one such report (read in the settings, the server in the session's).
// `saved`: the user variables
// the script set to a mode the reader knows (SET @saved = @@sql_mode, SET
// @v = '...'), by their names in lower case, and that mode.
struct SqlModeQuoting {
    bool noBackslashEscapes = false;  // a backslash is itself in a string
    bool ansiQuotes = false;          // a double-quoted text is a name
    bool forOneStatement = false;
    bool sessionNoBackslashEscapes = false;
    bool sessionAnsiQuotes = false;
    bool unknown = false;
    bool unknownForOneStatement = false;
    bool unknownUntilSet = false;
    bool reportedUntilSet = false;
    std::vector<std::pair<std::string, std::pair<bool, bool>>> saved;
};

// Whether the two read every text alike and report the same after it.
bool SameQuoting(const SqlModeQuoting& a, const SqlModeQuoting& b);

// The modes the client may read the next statement in after `mode`, which
// is not known: NO_BACKSLASH_ESCAPES and ANSI_QUOTES on and off, each
// reporting what the server then would (for one statement only, the
// session's after it, where only that one is not known). The first is the
// one the settings of `mode` give.
std::vector<SqlModeQuoting> ModesAReaderCannotTell(const SqlModeQuoting& mode);

// The mode the server reads a statement in after `mode` was reported: the
// session's.
SqlModeQuoting SessionQuoting(const SqlModeQuoting& mode);

// Whether the quoted text opening at `at` ('...', "..." or `...`) takes a
// backslash as an escape in that mode: a string does unless
// NO_BACKSLASH_ESCAPES is set, a name never does.
bool BackslashEscapes(char quote, const SqlModeQuoting& mode);

// One past the closing quote of the quoted text opening at `at` (the end of
// the text when it is never closed): a doubled quote stands for one.
std::size_t QuotedEnd(const std::string& s, std::size_t at, const SqlModeQuoting& mode);

// The bytes the server takes from the string from `at` to `end` (its
// opening quote to one past its closing one, as QuotedEnd gives), read in
// that mode: a doubled quote is one, and where backslashes escape, \0 \b
// \n \r \t \Z are NUL, backspace, line feed, carriage return, tab and
// 0x1A, \% and \_ keep their backslash (LIKE reads them), and before any
// other byte the backslash is dropped.
std::string StringBytes(const std::string& s, std::size_t at, std::size_t end, const SqlModeQuoting& mode);

// One past the end of the comment opening at `at` ("-- " and "#" up to the
// line break, which is left; "/*" up to its "*/"), or `at` when none opens
// there. A versioned comment ("/*!") is no comment: the server runs its
// text.
std::size_t CommentEnd(const std::string& s, std::size_t at);

// The script with each carriage return inside a "-- " or "#" comment
// written as a blank, but for one that a line feed follows (the comment's
// line end). The clients and the server end such a comment at a line feed
// only, so a lone carriage return is text of the comment; written into
// PostgreSQL, whose comments end at a carriage return too, or read as a
// line end where a converted script's line ends are made line feeds, it
// would end the comment there and make the rest of its line statements.
// Strings, quoted names and block comments keep theirs, and a versioned
// comment's text is read as the script's own.
std::string BlankCarriageReturnsInLineComments(const std::string& s);

// The script as the mariadb client runs it where a line holds a NUL byte:
// the client stops the script at that line, with --force too, and sends
// neither that line nor the statement begun before it (tried on the
// mariadb client 10.11: "ASCII '\0' appeared in the statement ... Set
// --binary-mode"). The text is kept up to that line's start, and one NUL
// byte stands for the rest: the statement begun before it, or the NUL
// alone, is flagged by its line, and nothing the client never reads is
// written where the target runs it. Text without a NUL byte is the script
// as it stands.
std::string MySqlClientTextToItsNul(const std::string& s);

// The script as the mariadb client and the sqlite3 shell read its lines:
// each drops the carriage return right before a line feed, in a string, a
// quoted name or a comment too, so that 'c<CR><LF>d' is stored as c, a line
// feed and d (tried on the mariadb client 10.11 and sqlite3 3.40). A lone
// carriage return, or all but the last of several before a line feed,
// stays. The line feeds, and so every line's number, are kept.
std::string WithoutCarriageReturnsBeforeLineFeeds(const std::string& s);

// The script as the mysql client reads a file's lines: without the
// carriage return right before each line feed
// (WithoutCarriageReturnsBeforeLineFeeds), but as it stands into the MySQL
// family, whose client drops the same carriage returns of the text as
// written, the last of several before a line feed too; and up to the line
// of its first NUL byte (MySqlClientTextToItsNul), whatever bytes its
// strings hold before it.
std::string MySqlClientFileLines(const std::string& s, bool intoMySqlFamily);

// An assignment of the session's sql_mode beginning at `at` (the word
// SQL_MODE, alone or as @@SQL_MODE, @@SESSION.SQL_MODE, then "=" or ":=";
// not after GLOBAL or PERSIST, nor as @@GLOBAL.SQL_MODE, which set the
// server's mode, not the session's):
// where its value begins and the mode after it. A quoted list sets what it
// names; CONCAT(...) adds and REPLACE(...) removes what it names; any other
// value gives the server's default, which sets neither: DEFAULT does, and
// so does a user variable the script saved a mode in (`before.saved`)
// give that mode. Any other value (a variable the reader does not know, a
// CONCAT of something but @@sql_mode and quoted texts, a subquery) sets a
// mode the reader cannot compute: `after.unknown`.
// `valueAt` is npos when no assignment begins at `at`.
struct SqlModeAssignment {
    std::size_t valueAt = std::string::npos;
    SqlModeQuoting after;
};
SqlModeAssignment AssignmentOfSqlMode(const std::string& s, std::size_t at, const SqlModeQuoting& before);

// Whether the client, reading the statement [start, end) of `s` in `mode`
// after a SET STATEMENT reported another mode than the session's, and the
// server, reading it in the session's, read its strings apart: they end a
// quoted text or a comment in it at different places. The server then reads
// another statement than the client sent and refuses it (tried on the
// mariadb client and server 10.11: ERROR 1064), and sends no status.
bool ReadApartFromTheSession(const std::string& s, std::size_t start, std::size_t end, const SqlModeQuoting& mode);

// The quoting after the statement [start, end) of `s`, which the client
// read in `mode`: the server reports the sql_mode its statements set to
// the client, which reads the next statement's strings by it (its own
// strings it read in `mode`). A SET STATEMENT that sets sql_mode reports
// that mode for the next statement only; after that one the session's
// holds again, but where the server refuses it for reading its strings
// apart from the client (ReadApartFromTheSession), which reports nothing,
// and the client keeps the mode it read it in. A statement that sets a mode
// the reader cannot compute (AssignmentOfSqlMode), a CALL or an EXECUTE of
// a prepared statement, gives a mode `unknown`; one that sets one it can, from a quoted list, DEFAULT or a
// saved variable, makes it known again. After a statement read in a mode
// unknown for it alone, the session's is reported where each of the modes
// it may have been read in reads it as the session's does; otherwise the
// client may have kept one of them, and the mode stays unknown.
SqlModeQuoting QuotingAfterStatement(const std::string& s, std::size_t start, std::size_t end, SqlModeQuoting mode);

} // namespace reading
