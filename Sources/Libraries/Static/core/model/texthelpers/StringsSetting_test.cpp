// The value of standard_conforming_strings a PostgreSQL session has after
// each statement of a script: every row as psql showed it (SHOW) against a
// PostgreSQL 15 server.
#include "texthelpers/StringsSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the reading of single statements and the session state built from them, using two tables.
// The first test cuts a script at its semicolons, passes each piece through ReadStatement into one
// Session per row, and records Off() as a digit, so transaction and savepoint effects add up along
// the row. The second test calls ReadStatement alone and compares the kind, for statements whose
// effect can't be told from their text or that only mention the setting.
struct SessionCase {
    const char* label;
    // Statements, each ended by ";" (none of them holds one of its own).
    const char* script;
    // The value after each statement: 0 on, 1 off.
    const char* offAfter;
};

// A row needs as many digits as its script has semicolons. In the SET LOCAL row, 0011010 reads: no
// effect outside a block (0), BEGIN (0), local off (1), SAVEPOINT keeps it (1), local on (0),
// ROLLBACK TO brings back off (1), and COMMIT drops the local value, so the session's own on shows
// again (0).
const SessionCase kSessionCases[] = {
    {"SET and SET SESSION", "SET standard_conforming_strings = off; SET SESSION standard_conforming_strings TO 'yes';",
     "10"},
    {"boolean words the server takes",
     "SET standard_conforming_strings = of; SET standard_conforming_strings = t;"
     "SET standard_conforming_strings = 'n'; SET standard_conforming_strings = \"TRUE\";"
     "SET standard_conforming_strings = E'off'; SET standard_conforming_strings = tr;"
     "SET standard_conforming_strings = 0; SET standard_conforming_strings TO DEFAULT;",
     "10101010"},
    {"values it refuses change nothing",
     "SET standard_conforming_strings = off; SET standard_conforming_strings = 'default';"
     "SET standard_conforming_strings = o; SET standard_conforming_strings = on, off;",
     "1111"},
    {"RESET, RESET ALL, DISCARD ALL",
     "SET standard_conforming_strings = off; RESET standard_conforming_strings;"
     "SET standard_conforming_strings = off; RESET ALL; SET \"standard_conforming_strings\" = off; DISCARD ALL;",
     "101010"},
    {"statements that store the setting for others",
     "SET standard_conforming_strings = off; ALTER ROLE r SET standard_conforming_strings = on;"
     "ALTER DATABASE d RESET ALL; ALTER ROLE r IN DATABASE d RESET standard_conforming_strings;"
     "CREATE FUNCTION f() RETURNS int LANGUAGE sql SET standard_conforming_strings = on AS $$SELECT 1$$;"
     "ALTER FUNCTION f() SET standard_conforming_strings TO on; SHOW standard_conforming_strings;",
     "1111111"},
    {"a ROLLBACK and ABORT undo the block's SETs, a COMMIT keeps them",
     "BEGIN; SET standard_conforming_strings = off; ROLLBACK;"
     "START TRANSACTION; SET standard_conforming_strings = off; ABORT;"
     "BEGIN; SET standard_conforming_strings = off; COMMIT;",
     "010010011"},
    {"savepoints",
     "BEGIN; SAVEPOINT a; SET standard_conforming_strings = off; ROLLBACK TO a; SET standard_conforming_strings = off;"
     "SAVEPOINT \"A\"; SET standard_conforming_strings = on; ROLLBACK TO SAVEPOINT \"A\"; RELEASE a; COMMIT;",
     "0010110111"},
    {"a RELEASE leaves the values to the block",
     "BEGIN; SET standard_conforming_strings = off; SAVEPOINT a; SET standard_conforming_strings = on; RELEASE a;"
     "ROLLBACK;",
     "011000"},
    {"COMMIT AND CHAIN begins the next block",
     "BEGIN; SET standard_conforming_strings = off; COMMIT AND CHAIN; SET standard_conforming_strings = on; ROLLBACK;",
     "01101"},
    {"SET LOCAL holds in its block only, a savepoint's rollback undoes it",
     "SET LOCAL standard_conforming_strings = off; BEGIN; SET LOCAL standard_conforming_strings = off;"
     "SAVEPOINT s; SET LOCAL standard_conforming_strings = on; ROLLBACK TO s; COMMIT;",
     "0011010"},
    {"set_config alone, false for the session, true for the transaction",
     "SELECT set_config('standard_conforming_strings', 'off', false); SELECT pg_catalog.set_config("
     "'STANDARD_CONFORMING_STRINGS', 'on', 'f'); SELECT set_config(E'standard_conforming_strings', 'of', FALSE);"
     "SELECT set_config('standard_conforming_strings', 'maybe', false); SELECT \"pg_catalog\".\"set_config\"("
     "'standard_conforming_strings', 'true', false); BEGIN; SELECT set_config('standard_conforming_strings', "
     "'off', true); COMMIT; SELECT set_config('standard_conforming_strings', 'off', true);",
     "101100100"},
    {"a set_config in a rolled-back block is undone",
     "BEGIN; SELECT set_config('standard_conforming_strings', 'off', false); ROLLBACK;", "010"},
};

TEST(StringsSetting, TheSessionsValueAfterEachStatement)
{
    for (const SessionCase& c : kSessionCases) {
        // A mismatch doesn't stop the loop, so the label tells which row failed.
        SCOPED_TRACE(c.label);
        const std::string script = c.script;
        // Made anew for each row, so a row starts at on and outside a block; it must outlive the
        // inner loop, because open blocks and savepoints carry over from one statement to the
        // next.
        pgstrings::Session session;
        std::string offAfter;
        // The search knows nothing of quotes, so a semicolon inside a literal or a dollar-quoted
        // body would split a statement in two. Text after the last semicolon is not read.
        for (std::size_t at = 0, end; (end = script.find(';', at)) != std::string::npos; at = end + 1) {
            // The piece keeps its semicolon: in "BEGIN; SET ..." the first is 6 characters from 0,
            // and the next starts at 6 with the blank, which ReadStatement passes over.
            session.After(pgstrings::ReadStatement(std::string_view(script).substr(at, end + 1 - at)));
            // Read after the statement is applied, since a change counts from the next statement
            // on.
            offAfter += session.Off() ? '1' : '0';
        }
        EXPECT_EQ(offAfter, c.offAfter);
    }
}

// The DO row holds semicolons inside its dollar quotes, so it couldn't stand in the table above.
// These statements also have no closing semicolon, so the end of the text must end them.
TEST(StringsSetting, ANameInATextMayChangeItWhenItRuns)
{
    using Kind = pgstrings::Statement::Kind;
    // A lone set_config with literal arguments is kSet or kSetLocal; a second item, a column as
    // value, a cast or a computed flag makes it kMayChange.
    const struct {
        const char* statement;
        Kind kind;
    } cases[] = {
        {"SELECT set_config('standard_conforming_strings', 'off', false), 1", Kind::kMayChange},
        {"SELECT set_config('standard_conforming_strings', value, false) FROM t", Kind::kMayChange},
        {"SELECT set_config('standard_conforming_strings', 'off'::text, false)", Kind::kMayChange},
        {"SELECT set_config('standard_conforming_strings', 'off', is_local)", Kind::kMayChange},
        {"DO $$BEGIN SET standard_conforming_strings = off; END$$", Kind::kMayChange},
        {"/* first */ SET standard_conforming_strings = off", Kind::kSet},
        {"ALTER ROLE r SET standard_conforming_strings = 'off'", Kind::kOther},
        {"SELECT standard_conforming_strings FROM t", Kind::kOther},
        {"COMMIT PREPARED 'standard_conforming_strings'", Kind::kOther},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pgstrings::ReadStatement(c.statement).kind, c.kind) << c.statement;
}

} // namespace
