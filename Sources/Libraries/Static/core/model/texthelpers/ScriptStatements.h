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
#include <string>
#include <string_view>
#include <utility>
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

// What psql reads from a script, in the order it reads it (ForEachPsqlUnit).
enum class PsqlUnitKind {
    // Query text up to where psql sends it or throws it away: [start, end)
    // without its ";" (meta-commands met on the way are units of their own
    // that stand inside it).
    Statement,
    // A backslash command: [start, end) from its backslash to where psql
    // ends its arguments (a line break, or a backslash outside its quotes,
    // "\\" included in `next`); `name` its name without the backslash.
    MetaCommand,
    // The rows psql sends to a COPY ... FROM stdin or a \copy ... from
    // stdin: [start, end) from the line after the command's own to the end
    // of the line "\." that closes them (or the text's end).
    CopyRows,
    // \q or \quit, after which psql reads nothing: [start, end) to the
    // text's end.
    Stopped,
    // A literal ('..', E'..', $tag$..$tag$), a quoted name or a comment of
    // the query text, quotes and marks included (to the text's end where it
    // is never closed; rows psql reads after its line stand inside it):
    // given only where asked for.
    Quoted,
};

// How a statement ends.
enum class PsqlStatementEnd {
    Sent,    // by its ";" (or \g and the other commands that send the query)
    Cleared, // by \r (\reset): psql throws the text away
    Unended, // by the text's end or \q, with no ";": psql run on a file sends it then, as it stops
};

struct PsqlUnit {
    PsqlUnitKind kind = PsqlUnitKind::Statement;
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;    // where psql reads on
    // Whether psql runs it: false inside a branch of \if ... \endif that it
    // skips (read, never sent nor run). A branch whose condition the script
    // alone does not decide (a variable) is taken to run.
    bool runs = true;
    // Whether the script alone decides `runs`: false inside a branch whose
    // condition (or that of an earlier branch of its \if) psql takes from a
    // variable or a shell command, so that psql may read it either way.
    bool decided = true;
    PsqlStatementEnd how = PsqlStatementEnd::Sent; // Statement
    // Statement, MetaCommand: rows follow its line (a \copy from stdin, or
    // \g and its kin sending a COPY ... FROM stdin again).
    bool copiesFromStdin = false;
    // Statement, MetaCommand: the rows that follow are binary (FORMAT binary,
    // BINARY), which psql reads to the script's end, no "\." ending them.
    bool binaryRows = false;
    // Statement: whether a backslash escapes in plain strings from the next
    // statement on (standard_conforming_strings off, as the server keeps it).
    bool plainStringsEscape = false;
    std::string_view name;                         // MetaCommand
    // MetaCommand: takes the rest of its line, as its argument (\!, \copy,
    // ...) or as what psql throws away after a command it does not know (a
    // command it knows is taken to succeed: after its "\\" it reads SQL
    // again, as it does where the command does not fail).
    bool wholeLine = false;
    // MetaCommand: psql refuses it, an error (where ON_ERROR_STOP is on it
    // stops there): a command it does not know; a \elif, \else or \endif no
    // \if opened, a \elif or \else after \else; or under \restrict any but
    // \unrestrict of its key, which is given with an empty `name` and
    // `wholeLine`, as one psql does not know.
    bool refused = false;
    // MetaCommand: the back-quoted words psql runs as shell commands to
    // expand them (where `runs`), each [first, second) quotes included.
    std::vector<std::pair<std::size_t, std::size_t>> backquotes;
    // Quoted: whether its close was read; one nothing closes runs to the
    // text's end (a comment whose "/*" inside it opened another, nested).
    bool closed = true;
};

// Calls `each` for every unit of `script` as psql 15 reads it with -f:
// strings with and without backslash escapes (E'..', and every string after
// standard_conforming_strings was set off), quoted names, nested comments,
// dollar quotes, brackets and the BEGIN ... END of a routine's body, which
// a ";" inside does not end; meta-commands and where their arguments end;
// the rows of a COPY from stdin, read from the line after the one the head
// was sent on, while the rest of that line is read once the rows are in;
// \q; \if branches; with `quoted`, the literals, quoted names and comments
// too. `each` answering false ends the reading.
void ForEachPsqlUnit(std::string_view script, const std::function<bool(const PsqlUnit&)>& each,
                     bool quoted = false);

// How psql 15 reads the condition of \if or \elif, given the command's
// arguments (the text after its name, to where psql ends them): 1 true, 0
// false, -1 no boolean (psql says so, an error, and takes it as false), -2
// a value psql takes from a variable or a shell command, or one whose
// reading this cannot tell for sure (a double quote, a backslash inside
// single quotes, a quote never closed). psql joins the command's words,
// each with its single quotes read, by one blank, and reads the whole as
// a boolean: a prefix of true, false, yes or no, of on or off (two letters
// at least), 1 or 0, in any letter case ("true false" is none).
int PsqlConditionValue(std::string_view arguments);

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

// The units of a MySQL-family script as the mysql and mariadb clients read
// it, in the order they act: a statement the client sends to the server, a
// command it runs itself, a DELIMITER line, a statement its \c threw away,
// its \q (quit, exit), after which it reads nothing more.
enum class MySqlUnitKind { Statement, Command, Delimiter, Cleared, Quit };

struct MySqlClientUnit {
    MySqlUnitKind kind = MySqlUnitKind::Statement;
    // [start, end) the unit's text as written (a statement's without what
    // ended it; a command's with its argument), `next` where reading goes
    // on. A command written inside a statement comes before it, and the
    // statement's extent holds it: the client runs it while it reads on.
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    // The delimiter in force (for a Delimiter line, the one it sets).
    std::string_view delimiter;
    // A command's letter as the client's table gives it ('u' use, '.'
    // source, '!' system, 'T' tee, 'c' clear, 'q' quit, ...), whether it
    // was written by its name (use, source, ...) rather than its letter,
    // and where its argument begins and ends.
    char command = 0;
    bool named = false;
    std::size_t argumentStart = 0;
    std::size_t argumentEnd = 0;
    // How a statement was sent: by the delimiter (';'), by \g ('g') or
    // \G ('G'), by the text's end or a quit (0); a command by its name
    // that a delimiter ended (rather than its line) has ';' too.
    char sentBy = 0;
};

// A literal, a quoted name or a comment as the clients read it
// (MySqlClientReader::KeepQuoted): [start, end) with its quotes or marks
// (to the text's end where it is never closed; a quote doubled inside is
// the same extent), and what opened it: its quote (', ", `), '#', '-' or
// '/' for a comment whose text the client drops, '!' for the opening of a
// versioned comment ("/*!50000", "/*M!100000", its number included) and
// '*' for that comment's "*/", whose text between is the script's own.
struct MySqlQuoted {
    std::size_t start = 0;
    std::size_t end = 0;
    char open = 0;
};

// What the client's reader passes inside a unit (MySqlClientReader::
// SetMarks): a literal or quoted name, quotes included; a plain comment
// ("-- ", "#" to the line's end, "/* */" with its marks); the opening of a
// versioned comment ("/*!", "/*M!", without its version's digits, which
// the server reads), and its "*/".
enum class MySqlMarkKind { Quoted, Comment, VersionedOpen, VersionedClose };

struct MySqlClientMark {
    MySqlMarkKind kind = MySqlMarkKind::Quoted;
    std::size_t start = 0;
    std::size_t end = 0;
    // Whether a statement had begun where it starts.
    bool inStatement = false;
};

// The reading of the clients: strings in single and double quotes (a
// backslash escapes in them unless the server's sql_mode says otherwise),
// back-quoted names (no escape), "-- " and "#" comments to the line's end,
// "/* */" comments, whose text the client drops, versioned comments
// ("/*!", "/*M!"), whose text it sends and reads as the script's own (a
// delimiter, a "--" or a command in one acts as outside it); backslash
// commands outside strings and comments, the letter after the backslash
// naming one in the case written (\N is the server's NULL, an unknown
// letter a text it keeps), a backslash at a line's end one it drops;
// a command that takes an argument takes the text up to the delimiter
// (which it swallows), the line's end, or, in a versioned comment, the
// comment's end; a command by its name at the start of a line where no
// statement has begun (the line holds no delimiter then, but for
// DELIMITER) takes the line, and one at the start of a statement the
// delimiter ends takes that statement (but for quit and exit, which the
// client sends and then stops, and go and ego, which it sends).
class MySqlClientReader {
public:
    explicit MySqlClientReader(std::string_view text) : m_t(text) {}

    // The next unit; false once the text is read (or after a Quit).
    bool Next(MySqlClientUnit& unit);
    // The quoting the server reports after the last statement it ran
    // (SET sql_mode): whether a backslash escapes in strings, whether a
    // double-quoted text is a name.
    void SetQuoting(bool noBackslashEscapes, bool ansiQuotes)
    {
        m_noBackslashEscapes = noBackslashEscapes;
        m_ansiQuotes = ansiQuotes;
    }
    // Read as older releases of the clients read, which take a backslash
    // in a back-quoted name (and in a double-quoted one under ANSI_QUOTES)
    // as an escape where the server does not: they end such a name
    // elsewhere than the server, and read what follows otherwise.
    void SetEscapesInNames(bool on) { m_escapesInNames = on; }
    // Read on after a quit as if the client did (for a pass that rewrites
    // the whole text): a Quit unit is given all the same.
    void SetReadsPastQuit(bool on) { m_readsPastQuit = on; }
    // Reads a text the conversion has marked for its grammar: there a "*$"
    // stands for a plain comment's close that the client took for a
    // versioned comment's (the grammar reads the comment on past it, as the
    // client drops it), and clears the client's mark as that close did.
    void SetReadsConversionMarks(bool on) { m_conversionMarks = on; }
    // Adds to `into` (when not null) each literal, quoted name and comment
    // the reader steps over, in the order of the text, by the time it
    // gives the unit that holds it (a comment that closes no statement
    // before the next unit is given, or the text's end is met).
    void KeepQuoted(std::vector<MySqlQuoted>* into) { m_quoted = into; }
    // Adds to `into` (when not null) where each backslash stands that the
    // client drops at its line's end (or the text's end) outside strings,
    // names and comments, in the order of the text, by the time the reader
    // has passed it.
    void KeepDroppedBackslashes(std::vector<std::size_t>* into) { m_dropped = into; }
    // Calls `each` for every mark the reader passes, in order. A versioned
    // comment's opening is given before the reader reads it: `each` may
    // change the bytes of the text from there on in place (the text is
    // then the caller's, kept at its length), as a pass that writes the
    // text the client will see does, and the reader reads what they hold.
    void SetMarks(std::function<void(const MySqlClientMark&)> each) { m_marks = std::move(each); }

private:
    void Quoted(std::size_t start, std::size_t end, char open);

    bool LineCommand(std::size_t lineAt, MySqlClientUnit& unit);
    std::size_t LineEnd(std::size_t i) const;

    std::string_view m_t;
    std::size_t m_at = 0;
    std::string m_delimiter = ";";
    bool m_noBackslashEscapes = false;
    bool m_ansiQuotes = false;
    bool m_escapesInNames = false;
    bool m_readsPastQuit = false;
    bool m_quit = false;
    bool m_quitAfter = false;
    // A statement being read: where it began (npos when none has).
    std::size_t m_statement = std::string_view::npos;
    bool m_inVersioned = false;
    bool m_inComment = false;
    std::size_t m_commentAt = 0;
    // The client's mark of a "/*!" read on the line being read, which the
    // next "*/" on that line clears, whatever it closes (tried on the
    // mariadb client 10.11): a plain comment's close it takes for that
    // clearing while the mark stands, so that the comment runs on to the
    // next "*/". Set up to the end of the "/*!"'s line (npos when none is
    // set); whether a versioned comment's opening set it, or a "/*!" inside
    // a plain comment.
    std::size_t m_markedUntil = std::string_view::npos;
    bool m_markedByVersioned = false;
    bool m_conversionMarks = false;
    std::vector<MySqlQuoted>* m_quoted = nullptr;
    std::vector<std::size_t>* m_dropped = nullptr;
    std::function<void(const MySqlClientMark&)> m_marks;
    void Mark(MySqlMarkKind kind, std::size_t start, std::size_t end) const
    {
        if (m_marks)
            m_marks(MySqlClientMark{kind, start, end, m_statement != std::string_view::npos});
    }
};

// The delimiter a DELIMITER line sets from its argument at `at` of `line`,
// as the client takes it: the word up to a blank, or a text in quotes ('$',
// "//", `x`) without them, a doubled quote standing for one and a backslash
// (but in back quotes) for the byte after it; `end` one past what it took.
// Empty where the line sets none (nothing there, or a quote never closed):
// the client keeps its delimiter then.
std::string MySqlDelimiterArgument(std::string_view line, std::size_t at, std::size_t& end);

// Calls `each` for every unit of `script` as the clients read it, in
// order, until it answers false.
void ForEachMySqlClientUnit(std::string_view script, const std::function<bool(const MySqlClientUnit&)>& each);

} // namespace VQDB
