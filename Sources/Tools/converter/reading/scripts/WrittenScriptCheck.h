// The last look at a script before it is written for a target of the MySQL
// or the PostgreSQL family (a table's DDL, a view's, a load file, a table's
// load lines, a converted file of SQL): whatever the rules did, the names
// the run placed reach it in the target's own quoting. The rules carry the defences
// against a name that holds the other family's quote; a script that names
// the table or a column in the other family's quoting is read by the
// target's client as something else (a string, a shell command in a psql
// meta-command), so it is not written and its object fails by name. A
// script the writer made whole is also read statement by statement, as its
// client parts it, for the statements the writer meant and no other
// (CheckMeantStatements). It reads every script through the readers the
// conversion reads by (texthelpers/ScriptStatements.h: psql's units, the
// mysql client's reader, in the sql_mode the statements set), never by a
// tokenizer of its own, so that it finds a statement, a string, a name, a
// comment or a client command exactly where the target's client does.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace DDL {

enum class QuotingFamily { MySql, PostgreSql };

struct QuotingFault {
    std::string name;   // the name as the script holds it, unquoted
    std::string cause;  // what is wrong with it, in words
};

// Reads `script` as the family's client reads it (literals, comments, the
// family's quoted identifiers) and gives the first fault:
// - one of `sourceNames` (the table's schema and name and its columns' names
//   as the source gives them) stands in the other family's quoting
//   (double quotes in a MySQL-family script, back quotes in a PostgreSQL
//   one) outside the family's literals, quoted names and comments;
// - a CREATE TABLE names its table, or a definition of its column list
//   names its column, by a token the target does not read as a name: one
//   neither in the family's own quoting nor a bare word (a plain name the
//   target reads as it stands);
// - a CREATE VIEW names its view by such a token;
// - where `writerScript` (a script the writer made whole, a table's or a
//   view's), any text at all in the other family's quoting, and a command
//   of the target's client that runs a shell command (the MySQL family's
//   \! and system, psql's \!, a pipe of \o, \g or \w, \copy ... PROGRAM)
//   or runs query results (\gexec) outside a string.
// A load file is read the same way, with the names of its table; it holds
// the writer's own client lines around its load, so it is read without
// `writerScript`.
std::optional<QuotingFault> CheckNameQuoting(const std::string& script, QuotingFamily family,
                                             const std::vector<std::string>& sourceNames, bool writerScript = true);

// The same look at a converted file of SQL, whose statements the converter
// did not make one by one: `placedNames` are the names the run placed in it
// (the schema or database /OSN names), and the names the naming step
// rendered in its statements join them: the tables, views and sequences it
// makes, the tables of its indexes, triggers, rules and policies, the
// relations its ALTER TABLE, ALTER VIEW, ALTER SEQUENCE (and its OWNED BY),
// INSERT (or REPLACE) INTO, REFERENCES, UPDATE, DELETE, TRUNCATE, DROP
// TABLE or VIEW, LOCK TABLE(S), COPY, COMMENT ON and GRANT or REVOKE ... ON
// name, and those its queries read (FROM and JOIN, also in views, WITH
// queries and subqueries). A client command that runs a shell command or
// query results, as above, is a fault too. Such a name in the other family's quoting where
// the statement names it is a fault too, told with the statement's kind. A
// statement of another shape is not read for names. The script's tokens
// are read as it is walked, so that the look does not hold them all (psql's
// reading of a PostgreSQL script, where its literals, names, comments,
// meta-commands and rows stand, is made once before the walk: an extent
// for each); the rows of a PostgreSQL COPY ... FROM STDIN are data, not read. A
// MySQL-family script is read in the sql_mode it sets, so that under its
// ANSI_QUOTES a double-quoted name is the target's own.
std::optional<QuotingFault> CheckScriptNameQuoting(const std::string& script, QuotingFamily family,
                                                   std::vector<std::string> placedNames);

// The first command of the target's client in a converted file of SQL,
// read as that client reads the file, that is none of the client lines the
// converter writes itself in its own forms: into PostgreSQL every psql
// meta-command but \if :ERROR, \else, \endif, \warn of one quoted word
// and \encoding of one word, and every :name, :'name' or :"name" of a
// variable psql holds and every :{?name} in the query text, where psql
// puts a value in its place; into the MySQL family every command of the
// mysql client, by its letter or its name (\!, \u, \g, \c, \q, system,
// source, go, quit, ...), but a DELIMITER ;;, $$, // or ; on a line of
// its own and a USE of one back-quoted name. Outside strings, names,
// comments, dollar quotes and COPY rows (which start on the line after a
// COPY's head and run to their line \.), inside stored programs and
// versioned comments too.
std::optional<QuotingFault> CheckScriptClientCommands(const std::string& script, QuotingFamily family);

// The scripts the writer makes whole for an object of a live source, each
// of which holds statements of its own kinds only.
enum class WriterScript {
    Table,  // DROP TABLE, CREATE TABLE, ALTER TABLE, CREATE or DROP INDEX, COMMENT ON, SET, SELECT, DO
    View,   // DROP VIEW, CREATE VIEW, ALTER VIEW or TABLE, COMMENT ON, SET
    Load,   // LOAD DATA or \COPY, the load's transaction, SET, SELECT, the writer's own client lines
    Definition,  // a sequence's, routine's or trigger's: its DROP, CREATE, ALTER and COMMENT ON, SET, SELECT
};

// The statements of `script` as its client parts them (at the delimiter its
// DELIMITER lines set, outside strings, comments, dollar quotes and a
// routine's BEGIN ... END; psql's meta-commands to their line's end), each
// of a kind the writer puts in a script of `kind`, and naming as its
// relation the object as the writer spells it. `subjects` are those
// spellings as the converter gives the names (each part the name itself,
// bare up to a dot or in either family's quotes), and a statement's name
// matches one only part for part, the schema's too, as the target keeps
// names: into PostgreSQL an unquoted part lowered, a quoted one as it
// stands, either cut to 63 bytes; into the MySQL family as written. The
// rules place and spell the object themselves (a MySQL-family target
// drops a source's schema, a naming option changes a name's case): the
// statement that makes it (or a load file's load) spells it too, as
// MadeObjectName takes it; a script of the object made apart from the one
// that makes it takes `made`, the name MadeObjectName gave there. The
// first statement that is not is the fault. A view's body is read as part
// of its CREATE VIEW. The SELECT statements, the values of SET statements
// and the statements of a block may call only the functions the writer
// calls in a script of that kind for that family. Client lines are the
// writer's own only, each in the one form the writer writes it: a
// DELIMITER of its delimiters, psql's settings and conditions (the stop at
// an error, \gset after its query and \if on what that set, the
// encoding, the warnings of a converted text), and in a load file its
// \COPY of its table, its conditions on its pieces and the lines of a
// load in pieces exactly as WriterClientLines gives them.
std::optional<QuotingFault> CheckMeantStatements(const std::string& script, QuotingFamily family, WriterScript kind,
                                                 const std::vector<std::string>& subjects,
                                                 const std::vector<std::string>& sourceNames = {},
                                                 const std::string& made = {});

// The name that the statements making the object in `script` give it (a
// table's CREATE TABLE, a view's CREATE VIEW, a definition's CREATE, a
// load file's LOAD DATA or \COPY), as the target keeps it and each part in
// the family's own quotes, where each part is one of the parts of
// `subjects` or of `sourceNames` (the object's schema and name as the
// source gives them, the schema the run places it in) in any case and
// every such statement names it alike; "" otherwise (a CREATE TABLE "T"
// added before t's spells nothing). Scripts of the table made apart from
// its own (the MariaDB foreign keys' checks in parts) spell it so too.
std::string MadeObjectName(const std::string& script, QuotingFamily family, WriterScript kind,
                           const std::vector<std::string>& subjects, const std::vector<std::string>& sourceNames);

// The parts of a name as the family's client reads them (a.b, "a"."b",
// `a`.`b`), each without its quotes; a text that is no name gives its
// words.
std::vector<std::string> NameParts(const std::string& name, QuotingFamily family);

// The name a data file of INSERT statements gives its table, as the rules
// gave it back: read as the family's client reads it, it is one name (its
// parts, each a bare word or in the family's own quotes, joined by dots,
// and nothing else: no statement, comment, literal or client command
// around or between them) that is the table as one of `subjects` spells
// it, compared as CheckMeantStatements compares names. The fault holds
// the text as it stands.
std::optional<QuotingFault> CheckOneTableName(const std::string& name, QuotingFamily family,
                                              const std::vector<std::string>& subjects);

// The client lines that run a shell command which the writers put in a
// load file for a load in pieces, each as a whole line: the only ones a
// load file may hold.
const std::vector<std::string>& WriterClientLines(QuotingFamily family);

// Those lines, as the writers write them.
inline constexpr const char* kMySqlPieceShellLine =
    "\\! : >\"$MORVANE_PIECE.loaded\"; "
    "morvane_k=1; morvane_n=1; while test \"$morvane_n\" -le \"$MORVANE_PIECE_COUNT\"; do "
    "morvane_p=\"$MORVANE_PIECE_DIR/$morvane_n\"; until test -e \"$morvane_p.loaded\" -o -e \"$morvane_p.failed\"; "
    "do sleep 0.005; done; test -e \"$morvane_p.loaded\" || morvane_k=0; morvane_n=$((morvane_n + 1)); done; "
    "if test \"$morvane_k\" -eq 1; then printf 'COMMIT;\\nSET @morvane_kept = 1;\\n' >\"$MORVANE_PIECE.sql\"; fi";
inline constexpr const char* kPgPieceWholeLine =
    "\\! test -z \"${MORVANE_PIECE-}\" || printf '' >\"$MORVANE_PIECE.whole\"";
inline constexpr const char* kPgPieceRestLine = "\\set morvane_rest `test -n \"${MORVANE_REST-}\" && echo on || echo off`";
inline constexpr const char* kPgPieceDrainLine = "\\! cat >/dev/null";
inline constexpr const char* kPgPieceKeptLine =
    "\\set morvane_kept `if test -z \"${MORVANE_PIECE-}\"; then echo on; else printf '' >\"$MORVANE_PIECE.loaded\"; "
    "morvane_k=on; morvane_n=1; "
    "while test \"$morvane_n\" -le \"$MORVANE_PIECE_COUNT\"; do morvane_p=\"$MORVANE_PIECE_DIR/$morvane_n\"; "
    "until test -e \"$morvane_p.loaded\" -o -e \"$morvane_p.failed\" -o -e \"$morvane_p.whole\"; do sleep 0.005; "
    "done; test -e \"$morvane_p.loaded\" || morvane_k=off; morvane_n=$((morvane_n + 1)); done; "
    "echo $morvane_k; fi`";
// The psql variables the writers set by a query's \gset and test by an
// \if of their own: a key's in any script, a load's in a load file.
inline constexpr const char* kPgKeyFreeVariable = "morvane_key_free";
inline constexpr const char* kPgKeyBuiltVariable = "morvane_key_built";
inline constexpr const char* kPgKeyDroppedVariable = "morvane_key_dropped";
inline constexpr const char* kPgPieceWholeVariable = "morvane_whole";
inline constexpr const char* kPgPieceRestVariable = "morvane_rest";
inline constexpr const char* kPgPieceKeptVariable = "morvane_kept";
// The delimiters the MySQL-family writers put their own blocks under: the
// checked foreign keys' and a piece's last load.
inline constexpr const char* kMySqlForeignKeyDelimiter = "$$morvane_fk$$";
inline constexpr const char* kMySqlPieceDelimiter = "$$morvane_ld$$";
// What a piece's load says where its rows are not kept.
inline constexpr const char* kPgPieceNotKeptLine =
    "\\echo The rows of this piece of the data file are not kept: another piece did not load";
// The program of the \COPY that loads the rest of a data file beside a piece.
inline constexpr const char* kPieceRestProgram = " PROGRAM 'tail -c +\"$MORVANE_REST\" -- \"$MORVANE_DATA\"'";

// The last look at a table's load lines (the client lines of its import
// script that VQImLA runs): the writer gives every name they carry (the
// database, the command, log and data files) as a shell word it quoted
// itself, marks none for the rules, and writes the SQL the client runs into
// load files of their own; so the lines the rules' script translation gives
// back must be the writer's own, word for word. The fault is the first shell
// word of the writer's lines that the translation changed, as the writer
// wrote it.
std::optional<QuotingFault> CheckLoadScriptWords(const std::string& written, const std::string& translated);

// A script refused by its last look where it is made deep inside an import
// script (a table's load lines): its object fails by name with the fault,
// and the script is not written.
class RefusedScript : public std::runtime_error {
public:
    explicit RefusedScript(QuotingFault fault)
        : std::runtime_error(fault.name + ": " + fault.cause + "; its script is not written"), m_fault(std::move(fault))
    {
    }
    const QuotingFault& Fault() const { return m_fault; }

private:
    QuotingFault m_fault;
};

} // namespace DDL
