// Which statements of a PostgreSQL script change the session's
// standard_conforming_strings, and to what: one reading for every part that
// follows the setting through a script (the script reader that readies it
// for the scanner, the cutting of long INSERTs, psql's reading of the
// scripts written for a PostgreSQL target).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pgstrings {

enum class Value { kUnknown, kOn, kOff };

// What one statement does to the setting, as the server runs it. Only a
// statement that is itself a SET, SET SESSION, SET LOCAL, RESET of the
// setting or of all, DISCARD ALL or a SELECT of set_config alone changes
// it: a mention of the setting inside another statement (ALTER ROLE r SET
// ..., ALTER DATABASE d RESET ALL, a function's SET clause, SHOW) leaves the
// session as it was.
struct Statement {
    enum class Kind {
        kOther,
        // Names the setting in a statement that may change it when it runs
        // (set_config among other items or of a computed value, a SET
        // inside a DO block): what it does depends on the run.
        kMayChange,
        // SET, SET SESSION, RESET of the setting or of all, DISCARD ALL,
        // SELECT set_config(name, value, false): the session's value from
        // the next statement on.
        kSet,
        // SET LOCAL, SELECT set_config(name, value, true): the value up to
        // the end of the transaction it stands in; outside one, nothing.
        kSetLocal,
        kBegin, // BEGIN, START TRANSACTION
        kCommit, // COMMIT, END, PREPARE TRANSACTION
        kRollback, // ROLLBACK, ABORT
        kSavepoint, // SAVEPOINT name
        kRelease, // RELEASE [SAVEPOINT] name
        kRollbackTo, // ROLLBACK [WORK | TRANSACTION] TO [SAVEPOINT] name
    };
    Kind kind = Kind::kOther;
    // Of kSet and kSetLocal: kUnknown where the server refuses the value.
    // RESET and DEFAULT give the default, on.
    Value value = Value::kUnknown;
    // COMMIT AND CHAIN, ROLLBACK AND CHAIN: a new transaction begins at once.
    bool chain = false;
    // Of the savepoint statements: the name as the server compares it
    // (a bare name lower-cased, a quoted one as written).
    std::string savepoint;
};

// Reads the statement `text` (from its start, blanks and comments before it
// passed over, up to its end; a ";" ends it).
Statement ReadStatement(std::string_view text);

// The end of the comment opening at `at` as PostgreSQL reads it ("--" up to
// the line break, which is left; "/*" up to its own "*/", the ones nested
// inside passed over), or `at` where none opens there.
std::size_t CommentEnd(std::string_view s, std::size_t at);

// The end of the dollar-quoted text opening at `at` ($$...$$, $tag$...$tag$,
// up to its own tag, or the end of `s`), or `at` where none opens there (a
// "$" inside a word, $1).
std::size_t DollarEnd(std::string_view s, std::size_t at);

// The value a session leaves after each statement, as the server keeps it:
// a SET LOCAL holds up to its transaction's end; a ROLLBACK undoes the
// transaction's SETs, a ROLLBACK TO a savepoint those after the savepoint.
// A statement's change holds from the next statement on: feed it the
// statement once its text has been read. The session starts at the
// server's default, on; a failed statement is not known here.
class Session {
public:
    bool Off() const { return m_inBlock && m_local != Value::kUnknown ? m_local == Value::kOff : m_sessionOff; }
    bool InBlock() const { return m_inBlock; }
    void After(const Statement& statement);

private:
    void Begin();

    struct Mark {
        std::string name;
        bool sessionOff;
        Value local;
    };
    bool m_sessionOff = false;
    bool m_inBlock = false;
    Value m_local = Value::kUnknown;
    bool m_offAtBegin = false;
    std::vector<Mark> m_marks;
};

} // namespace pgstrings
