// The statements of a script as its dialect's client parts them: the
// MySQL family's and SQLite's literals, quoted names and comments,
// PostgreSQL's E'..' strings, dollar quotes and nested comments, a changed
// DELIMITER of the MySQL client, psql's meta-commands and the inline rows
// of COPY ... FROM stdin, which are data. The readers that cut a script
// (its long INSERTs into parts, the whole of it into pieces parsed one
// after another) read it through this one reader, so that they agree on
// where a statement ends.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace VQDB {

enum class ScriptDialect { MySql, PostgreSql, Sqlite };

// A blank between tokens: space, tab, line feed, carriage return, form
// feed, vertical tab.
bool IsScriptBlank(char c);
// A byte of an unquoted name or word: letters, digits, _ and $, and every
// byte of a character beyond ASCII.
bool IsScriptWordByte(char c);

// Where literals, quoted names and comments begin and end in a dialect.
class ScriptLexer {
public:
    ScriptLexer(std::string_view text, ScriptDialect dialect) : m_t(text), m_d(dialect) {}

    // Whether a comment starts at `i`.
    bool CommentAt(std::size_t i) const;
    // Whether a literal, a quoted name or a comment starts at `i`.
    bool QuotedAt(std::size_t i) const;
    // The end of the literal, quoted name or comment that starts at `i`
    // (QuotedAt), the text's end when it is not closed.
    std::size_t QuotedEnd(std::size_t i) const;
    // The first byte at or after `i` that is neither a blank nor inside a
    // comment.
    std::size_t SkipBlanks(std::size_t i) const;
    // The MySQL family's conditional comment (/*! ... */, /*M! ... */),
    // whose text the server runs.
    bool ConditionalCommentAt(std::size_t i) const;
    // Whether a backslash escapes in PostgreSQL's plain literals (after
    // standard_conforming_strings was set off).
    void SetPlainStringsEscape(bool on) { m_plainEscapes = on; }

private:
    std::size_t DollarTagEnd(std::size_t i) const;
    bool BackslashEscapes(std::size_t i) const;

    std::string_view m_t;
    ScriptDialect m_d;
    bool m_plainEscapes = false;
};

// One statement: [start, end) is its text without its delimiter, `next`
// where reading goes on (after the delimiter, or after the rows of a COPY
// from stdin), `delimiter` the delimiter in force.
struct ScriptStatement {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    std::string_view delimiter;
};

// Calls `each` for every statement of `script` in order; the client's
// DELIMITER lines and psql's meta-commands are no statements. `each`
// answering false ends the reading.
void ForEachStatement(std::string_view script, ScriptDialect dialect,
                      const std::function<bool(const ScriptStatement&, const ScriptLexer&)>& each);

// Where `script` may be cut into pieces of whole statements that are read
// one after another as the whole would be: before a statement that begins
// a line, while the delimiter is one of `delimiters` (";" alone unless the
// reader of the pieces goes on in the delimiter in force, as a scanner that
// keeps its start condition from one piece to the next does), each piece
// holding two statements at least and ending after `pieceBytes` or more
// (the last piece too: a short tail stays with the piece before it). Empty
// when the script is one piece.
std::vector<std::size_t> ScriptPieceStarts(std::string_view script, ScriptDialect dialect, std::size_t pieceBytes,
                                           const std::vector<std::string_view>& delimiters = {";"});

} // namespace VQDB
