// The strings of a PostgreSQL script read in the standard_conforming_strings
// of their transaction: a SET LOCAL outside one changes nothing, inside one
// it holds up to the transaction's end.
#include "reading/scripts/LocalSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One row of either table: a script handed in and the exact text expected back. The rows are
// filled by position, so reordering the fields, all of them const char*, would still compile and
// swap input with expectation.
struct LocalCase {
    // Never compared; it is only what a failing row prints to say which one it was.
    const char* label;
    // Written as a C++ literal, so each backslash of the SQL is doubled here: 'a\\' in a row is
    // the SQL string 'a\', closed where backslashes are plain and still open where they escape.
    // The text is taken up to its first NUL, so a row cannot test one inside a script.
    const char* script;
    // The whole output, with the statements that must stay as they were, not just the changed
    // strings. A row whose script needs no rewriting repeats it unchanged, as the first one does.
    const char* readable;
};

// Rows about SET LOCAL. Its name is expected back quoted even where it has no effect, so the
// scanner stays at the session's value while the server may be at another. In the third row the
// scanner reads on and the server off: 'it\'s' gains only an E, because its escapes already mean
// the same there, and 'b''c' gains one too without holding a backslash. In the fourth the server
// reads on under a session that is off, so the backslashes of 'C:\dir\' are plain characters and
// come back doubled, E'C:\\dir\\'.
const LocalCase kCases[] = {
    {"no SET LOCAL", "SET standard_conforming_strings = off;\nSELECT 'a\\nb';\n",
     "SET standard_conforming_strings = off;\nSELECT 'a\\nb';\n"},
    {"outside a transaction it changes nothing", "SET LOCAL standard_conforming_strings = off;\nSELECT 'a\\';\n",
     "SET LOCAL \"standard_conforming_strings\" = off;\nSELECT 'a\\';\n"},
    {"inside one, up to its end",
     "BEGIN;\nSET LOCAL standard_conforming_strings TO 'off';\nSELECT 'it\\'s', E'x\\ty', 'b''c';\nCOMMIT;\nSELECT 'a\\';\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" TO 'off';\nSELECT E'it\\'s', E'x\\ty', E'b''c';\nCOMMIT;\nSELECT 'a\\';\n"},
    {"on inside one while the session's is off",
     "SET standard_conforming_strings = off;\nSTART TRANSACTION;\nset local standard_conforming_strings = on;\n"
     "SELECT 'C:\\dir\\';\nROLLBACK;\nSELECT 'a\\nb';\n",
     "SET standard_conforming_strings = off;\nSTART TRANSACTION;\nset local \"standard_conforming_strings\" = on;\n"
     "SELECT E'C:\\\\dir\\\\';\nROLLBACK;\nSELECT 'a\\nb';\n"},
    {"a session SET inside the transaction takes over",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\nSET standard_conforming_strings = on;\nSELECT 'a\\';\nEND;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nSET standard_conforming_strings = on;\nSELECT E'a\\\\';\n"
     "END;\n"},
    {"a RESET inside the transaction takes over",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\nRESET ALL;\nSELECT 'a\\';\nCOMMIT;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nRESET ALL;\nSELECT E'a\\\\';\nCOMMIT;\n"},
    {"DISCARD ALL gives the session its default",
     "SET standard_conforming_strings = off;\nDISCARD ALL;\nBEGIN;\nSET LOCAL standard_conforming_strings = on;\n"
     "SELECT 'a\\';\nCOMMIT;\n",
     "SET standard_conforming_strings = off;\nDISCARD ALL;\nBEGIN;\nSET LOCAL \"standard_conforming_strings\" = on;\n"
     "SELECT 'a\\';\nCOMMIT;\n"},
    {"texts, comments, dollar quotes and COPY rows are no statements",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\n-- COMMIT;\nSELECT $$COMMIT;$$, \"COMMIT;\", /* ; COMMIT; */ 1;\n"
     "COPY t FROM stdin;\n'x'\tCOMMIT;\n\\.\nSELECT '\\\\';\nCOMMIT;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\n-- COMMIT;\nSELECT $$COMMIT;$$, \"COMMIT;\", /* ; COMMIT; */ 1;\n"
     "COPY t FROM stdin;\n'x'\tCOMMIT;\n\\.\nSELECT E'\\\\';\nCOMMIT;\n"},
    // psql sends a COPY's head at its ";" after a line break or a comment
    // too, and its rows are data: a quote in them opens nothing.
    {"the rows of COPY heads whose \";\" stands on another line or after a comment",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\nCOPY t FROM stdin\n;\n'x\n\\.\n"
     "COPY t FROM stdin /* rows */;\n'y\n\\.\nSELECT '\\\\';\nCOMMIT;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nCOPY t FROM stdin\n;\n'x\n\\.\n"
     "COPY t FROM stdin /* rows */;\n'y\n\\.\nSELECT E'\\\\';\nCOMMIT;\n"},
    // A query on a table named stdin reads no rows: the lines after it are
    // the script's.
    {"a query on a table named stdin",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\nSELECT * FROM stdin;\nSELECT '\\\\';\nCOMMIT;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nSELECT * FROM stdin;\nSELECT E'\\\\';\nCOMMIT;\n"},
    {"the inline rows of psql's \\copy",
     "\\copy t FROM stdin\n'x\n\\.\nBEGIN;\nSET LOCAL standard_conforming_strings = off;\nSELECT '\\\\';\nCOMMIT;\n",
     "\\copy t FROM stdin\n'x\n\\.\nBEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nSELECT E'\\\\';\nCOMMIT;\n"},
    {"a COPY of a table named stdin",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\nCOPY stdin (id) FROM stdin;\n'x\\\n\\.\nSELECT '\\\\';\nCOMMIT;\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nCOPY stdin (id) FROM stdin;\n'x\\\n\\.\nSELECT E'\\\\';\nCOMMIT;\n"},
};

// Mentions of the setting inside other statements, and session SETs that a
// transaction's end or a savepoint undoes: each value as psql against a
// PostgreSQL 15 server shows it (SHOW, and what the string holds).
const LocalCase kSessionCases[] = {
    {"ALTER ROLE stores a value for later sessions",
     "SET standard_conforming_strings = off;\nALTER ROLE r SET standard_conforming_strings = on;\nSELECT 'it\\'s';\n",
     "SET standard_conforming_strings = off;\nALTER ROLE r SET \"standard_conforming_strings\" = on;\n"
     "SELECT 'it\\'s';\n"},
    {"ALTER DATABASE too", "ALTER DATABASE d SET standard_conforming_strings TO off;\nSELECT 'a\\';\n",
     "ALTER DATABASE d SET \"standard_conforming_strings\" TO off;\nSELECT 'a\\';\n"},
    {"ALTER ROLE's RESET ALL",
     "SET standard_conforming_strings = off;\nALTER ROLE r RESET ALL;\nALTER ROLE r IN DATABASE d RESET\n"
     "standard_conforming_strings;\nSELECT 'it\\'s';\n",
     "SET standard_conforming_strings = off;\nALTER ROLE r RESET/**/ ALL;\nALTER ROLE r IN DATABASE d RESET\n"
     "\"standard_conforming_strings\";\nSELECT 'it\\'s';\n"},
    {"a function's SET clause, and SHOW",
     "CREATE FUNCTION f() RETURNS text LANGUAGE sql SET standard_conforming_strings = off AS $$SELECT 'a\\'$$;\n"
     "ALTER FUNCTION f() SET standard_conforming_strings = off;\nSHOW standard_conforming_strings;\nSELECT 'a\\';\n",
     "CREATE FUNCTION f() RETURNS text LANGUAGE sql SET \"standard_conforming_strings\" = off AS $$SELECT 'a\\'$$;\n"
     "ALTER FUNCTION f() SET \"standard_conforming_strings\" = off;\nSHOW \"standard_conforming_strings\";\n"
     "SELECT 'a\\';\n"},
    {"the session's own RESET keeps its name, a quoted one is the server's",
     "SET standard_conforming_strings = off;\nreset\n  standard_conforming_strings ;\nSELECT 'a\\';\n"
     "SET standard_conforming_strings = off;\nRESET \"standard_conforming_strings\";\nSELECT 'a\\';\n",
     "SET standard_conforming_strings = off;\nreset\n  standard_conforming_strings ;\nSELECT 'a\\';\n"
     "SET standard_conforming_strings = off;\nRESET \"standard_conforming_strings\";\nSELECT E'a\\\\';\n"},
    {"a ROLLBACK undoes the transaction's SET",
     "BEGIN;\nSET standard_conforming_strings = off;\nSELECT 'a\\\\b';\nROLLBACK;\nSELECT 'c\\d', 'it''s';\n",
     "BEGIN;\nSET standard_conforming_strings = off;\nSELECT E'a\\\\b';\nROLLBACK;\nSELECT E'c\\\\d', E'it''s';\n"},
    {"ABORT too", "SET standard_conforming_strings = off;\nBEGIN;\nSET standard_conforming_strings = on;\nABORT;\n"
                  "SELECT 'it\\'s';\n",
     "SET standard_conforming_strings = off;\nBEGIN;\nSET standard_conforming_strings = on;\nABORT;\n"
     "SELECT E'it\\'s';\n"},
    // The target may not run a SET inside a block, or roll the block back:
    // a string with a backslash after it is read alike either way.
    {"a COMMIT keeps it", "BEGIN;\nSET standard_conforming_strings = off;\nCOMMIT;\nSELECT 'it\\'s', 'plain';\n"
     "SET standard_conforming_strings = off;\nSELECT 'a\\'s';\n",
     "BEGIN;\nSET standard_conforming_strings = off;\nCOMMIT;\nSELECT E'it\\'s', 'plain';\n"
     "SET standard_conforming_strings = off;\nSELECT 'a\\'s';\n"},
    {"ROLLBACK TO a savepoint undoes the SETs after it, up to the next SET",
     "BEGIN;\nSAVEPOINT a;\nSET standard_conforming_strings = off;\nROLLBACK TO a;\nSELECT 'c\\d';\nCOMMIT;\n"
     "SELECT 'e\\f';\nSET standard_conforming_strings = on;\nSELECT 'g\\h';\n",
     "BEGIN;\nSAVEPOINT a;\nSET standard_conforming_strings = off;\nROLLBACK TO a;\nSELECT E'c\\\\d';\nCOMMIT;\n"
     "SELECT E'e\\\\f';\nSET standard_conforming_strings = on;\nSELECT 'g\\h';\n"},
    {"the scanner's value after a rolled-back SET is written as it stands",
     "BEGIN;\nSET standard_conforming_strings = off;\nROLLBACK;\nSET standard_conforming_strings = 'on';\n"
     "SELECT 'a\\';\n",
     "BEGIN;\nSET standard_conforming_strings = off;\nROLLBACK;\nSET standard_conforming_strings = 'on';\n"
     "SELECT 'a\\';\n"},
    // A national string is of the character type, whose trailing blanks
    // are no part of its value.
    {"a national string the scanner would read otherwise",
     "BEGIN;\nSET LOCAL standard_conforming_strings = off;\nSELECT N'a\\'s  ';\nCOMMIT;\n"
     "BEGIN;\nSET standard_conforming_strings = on;\nCOMMIT;\nSELECT N'C:\\ ', N'plain ';\n"
     "SET standard_conforming_strings = off;\nBEGIN;\nSET standard_conforming_strings = off;\nCOMMIT;\n"
     "SELECT N'x\\ ', N'y\\\\ ';\n",
     "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nSELECT E'a\\'s';\nCOMMIT;\n"
     "BEGIN;\nSET standard_conforming_strings = on;\nCOMMIT;\nSELECT E'C:\\\\', N'plain ';\n"
     "SET standard_conforming_strings = off;\nBEGIN;\nSET standard_conforming_strings = off;\nCOMMIT;\n"
     "SELECT E'x', E'y\\\\';\n"},
    {"a quoted name and a value the scanner does not take are the server's",
     "SET \"standard_conforming_strings\" = off;\nSELECT 'it\\'s';\nSET standard_conforming_strings = t;\n"
     "SELECT 'a\\';\nSET standard_conforming_strings = of;\nSELECT 'it\\'s';\n",
     "SET \"standard_conforming_strings\" = off;\nSELECT E'it\\'s';\nSET standard_conforming_strings = t;\n"
     "SELECT 'a\\';\nSET standard_conforming_strings = of;\nSELECT E'it\\'s';\n"},
    {"set_config reads as SET does: false for the session, true for the transaction",
     "SELECT set_config('standard_conforming_strings', 'off', false);\nSELECT 'it\\'s';\n"
     "SELECT pg_catalog.set_config('standard_conforming_strings', 'on', false);\nSELECT 'a\\';\n"
     "BEGIN;\nSELECT set_config('standard_conforming_strings', 'off', true);\nSELECT 'b\\'s';\nCOMMIT;\n"
     "SELECT set_config('standard_conforming_strings', 'off', true);\nSELECT 'c\\';\n",
     "SELECT set_config('standard_conforming_strings', 'off', false);\nSELECT E'it\\'s';\n"
     "SELECT pg_catalog.set_config(E'standard_conforming_strings', E'on', false);\nSELECT 'a\\';\n"
     "BEGIN;\nSELECT set_config('standard_conforming_strings', 'off', true);\nSELECT E'b\\'s';\nCOMMIT;\n"
     "SELECT set_config('standard_conforming_strings', 'off', true);\nSELECT 'c\\';\n"},
};

// Rows where the session's value itself moves or is only mentioned. After BEGIN, SET off and
// ROLLBACK, the server is back at on while the scanner still holds off, so 'c\d' becomes E'c\\d'
// and even 'it''s' gets an E. After a COMMIT both hold off, and only the string with a backslash
// is rewritten: 'plain' stays. Despite the test's name, a SELECT of set_config with false moves
// the session's value too; the scanner does not follow it, so even the texts of the next
// set_config call become escape strings.
TEST(StringsOfTheirLocalSettings, OnlyTheSessionsOwnStatementsChangeIt)
{
    // All rows run in one test, and the checks below are the non-fatal EXPECT kind, so one wrong
    // row does not hide the rows after it.
    for (const LocalCase& c : kSessionCases) {
        // The trace lasts to the end of this pass of the loop, so it must stand before the checks
        // and inside the body to name the right row.
        SCOPED_TRACE(c.label);
        // Each script is passed alone and starts from the server's default of on; a row that needs
        // off has to set it itself.
        const std::string readable = reading::StringsOfTheirLocalSettings(c.script);
        EXPECT_EQ(readable, c.readable);
        // The row holds a plain pointer, and the count below needs begin() and end().
        const std::string script = c.script;
        // Counted against the input, not the expected text, so a row whose expectation itself
        // gained or lost a line fails here although the comparison above passes. In the row for
        // ALTER ROLE's RESET ALL both counts are 5: the empty comment put after RESET adds no
        // line.
        EXPECT_EQ(std::count(readable.begin(), readable.end(), '\n'), std::count(script.begin(), script.end(), '\n'));
    }
}

// Rows where the value must end with the transaction. The last string of the third row, 'a\' after
// COMMIT, stays plain because server and scanner are both at on again. A session SET or RESET ALL
// inside the block replaces the local value at once, yet 'a\' after it is still written E'a\\',
// since the block may not take effect on the target.
TEST(StringsOfTheirLocalSettings, ASetLocalHoldsInsideItsTransactionOnly)
{
    for (const LocalCase& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::string readable = reading::StringsOfTheirLocalSettings(c.script);
        // For the COPY rows this shows where data ends: were the lone quote in 'x taken as the
        // start of a string, the text after it would be read out of step, and the later SELECT
        // '\\' would not come back as E'\\'.
        EXPECT_EQ(readable, c.readable);
        const std::string script = c.script;
        // The rows of a COPY are counted with the rest: the case with two COPY heads has 11 line
        // breaks before and after, including the one between the first head and its semicolon.
        EXPECT_EQ(std::count(readable.begin(), readable.end(), '\n'), std::count(script.begin(), script.end(), '\n'));
    }
}

} // namespace
