// The parts of a MySQL-family script that its client and server read before
// its statements: quoted texts and names, comments, and the sql_mode that
// decides how a quoted text is read. Shared by every pass over a script
// that must not take a character inside a text or a comment for its own.
#pragma once

#include <cstddef>
#include <string>

namespace reading {

// The two settings of sql_mode that change how a script's quoted texts read.
// The two are the ones the client reads the next statement's strings by:
// the mode the server reported with the statement before it. That is the
// session's, but after a SET STATEMENT sql_mode = ... FOR ..., which
// reports the mode its statement ran in while the session's stays:
// `forOneStatement` then, with the session's mode, which the server reads
// the next statement in and reports after it.
struct SqlModeQuoting {
    bool noBackslashEscapes = false;  // a backslash is itself in a string
    bool ansiQuotes = false;          // a double-quoted text is a name
    bool forOneStatement = false;
    bool sessionNoBackslashEscapes = false;
    bool sessionAnsiQuotes = false;
};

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

// An assignment of the session's sql_mode beginning at `at` (the word
// SQL_MODE, alone or as @@SQL_MODE, @@SESSION.SQL_MODE, then "=" or ":=";
// not after GLOBAL or PERSIST, nor as @@GLOBAL.SQL_MODE, which set the
// server's mode, not the session's):
// where its value begins and the mode after it. A quoted list sets what it
// names; CONCAT(...) adds and REPLACE(...) removes what it names; any other
// value (DEFAULT, a saved @variable) gives the server's default, which sets
// neither. `valueAt` is npos when no assignment begins at `at`.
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
// and the client keeps the mode it read it in.
SqlModeQuoting QuotingAfterStatement(const std::string& s, std::size_t start, std::size_t end, SqlModeQuoting mode);

} // namespace reading
