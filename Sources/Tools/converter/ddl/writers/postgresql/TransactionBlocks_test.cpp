// Which transaction blocks of a psql script get the lines that name them
// when PostgreSQL rolls them back, and that nothing else of the script
// changes: a BEGIN or COMMIT inside a routine's dollar-quoted body, a
// string, a comment or COPY data is no block's; a block ended by ROLLBACK
// was rolled back by the script itself; strings are read in the
// standard_conforming_strings psql reads them in; the lines stand in the
// branch of psql's \if their block does, on lines of their own where the
// COMMIT shares its line with other statements. The scripts then run in psql
// against a throwaway PostgreSQL, with and without the lines, in each
// branch: the same rows arrive, and the lines name what was lost. The e2e
// tests run such scripts converted and imported by the launcher.
#include "ddl/writers/postgresql/TransactionBlocks.h"

#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* label;
    std::string script;
    int blocks;
    // What the notes name, when there are any.
    const char* named;
    // Every block was given lines.
    bool whole = true;
    // The script as the noted one holds it, the notes taken out, where the
    // notes broke a line: psql reads the same statements.
    const char* unnoted = nullptr;
};

// The script without the lines the notes added: a conditional of psql's
// that warns when ERROR is true, or a warning, each naming s.sql; and
// without the check after a COMMIT on its line.
std::string WithoutNotes(std::string text)
{
    const std::string check = " \\if :ERROR \\warn 'psql:s.sql:";
    for (std::size_t at = text.find(check); at != std::string::npos; at = text.find(check))
        text.erase(at, text.find("' \\endif", at) + 8 - at);
    for (const std::string head : {"\\if :ERROR\n\\warn 'psql:s.sql:", "\\warn 'psql:s.sql:"}) {
        for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head)) {
            std::size_t end = text.find('\n', at + head.size());
            if (head.front() == '\\' && head[1] == 'i')
                end = text.find("\\endif\n", at) + 6;
            text.erase(at, end + 1 - at);
        }
    }
    return text;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"a block", "CREATE TABLE a (id int);\nBEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n", 1,
         "psql:s.sql:7: ERROR:  the transaction block of lines 2-7 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 3 INSERT INTO a"},
        {"START TRANSACTION ... END, lower case, two blocks",
         "start transaction;\ninsert into a values (1);\nend;\nbegin;\ninsert into \"it's\" values ('x');\ncommit;\n", 2,
         "line 8 insert into \"it?s\""},
        {"a routine's body", "CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $body$\nBEGIN\nCOMMIT;\nEND\n$body$;\n",
         0, nullptr},
        // psql ends no statement at a semicolon inside parentheses or
        // inside a routine's body of SQL's standard form.
        {"a routine's BEGIN ATOMIC body",
         "BEGIN;\nCREATE OR REPLACE PROCEDURE p() LANGUAGE sql\nBEGIN ATOMIC\n  SELECT CASE WHEN true THEN 1 END;\n"
         "  INSERT INTO a VALUES (1);\nEND;\nINSERT INTO a VALUES (2);\nCOMMIT;\n",
         1,
         "psql:s.sql:11: ERROR:  the transaction block of lines 1-11 was rolled back at its COMMIT after a refused "
         "statement; none of its 2 statement(s) was imported: line 2 CREATE OR REPLACE, line 7 INSERT INTO a"},
        {"a rule's statements in parentheses",
         "BEGIN;\nCREATE RULE r AS ON INSERT TO a DO ALSO (NOTIFY a;\nEND);\nCOMMIT;\n", 1,
         "psql:s.sql:7: ERROR:  the transaction block of lines 1-7 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 2 CREATE RULE r"},
        {"strings and comments",
         "INSERT INTO a VALUES ('BEGIN;'), (E'\\';BEGIN;'), ($$;BEGIN;$$), (U&'\\';BEGIN;');\n-- BEGIN;\n"
         "/* BEGIN; /* COMMIT; */ */\nCOMMIT;\n",
         0, nullptr},
        {"COPY data", "BEGIN;\nCOPY a FROM stdin;\nCOMMIT;\n\\.\nCOMMIT;\n", 1, "line 2 COPY a FROM"},
        {"COPY data after FROM and stdin on two lines",
         "BEGIN;\nCOPY a FROM\n\tstdin;\nCOMMIT;\n\\.\nCOMMIT;\n", 1,
         "psql:s.sql:9: ERROR:  the transaction block of lines 1-9 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 2 COPY a FROM"},
        {"a table whose name begins with stdin is no COPY's input",
         "BEGIN;\nCOPY (SELECT * FROM stdin_copy) TO STDOUT;\nCOMMIT;\n", 1, "line 2 COPY (SELECT *"},
        {"COPY data after a comment on the COPY's line",
         "BEGIN;\nCOPY a FROM stdin; -- the rows\nCOMMIT;\n\\.\nCOMMIT;\n", 1, "line 2 COPY a FROM"},
        // psql runs what follows the COPY on its line after the rows: it is
        // moved to a line of its own after them, exactly as it stands, and
        // the lines after the rows are one more.
        {"a COMMIT on the COPY's line",
         "BEGIN;\nCOPY a FROM stdin; COMMIT;\n1\n\\.\nINSERT INTO a VALUES (2);\nBEGIN;\nINSERT INTO a VALUES (3);\n",
         2,
         "psql:s.sql:8: ERROR:  the transaction block of lines 1-8 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 2 COPY a FROM'\n\\endif\n COMMIT; \\if :ERROR",
         true, "BEGIN;\nCOPY a FROM stdin;\n1\n\\.\n COMMIT;\nINSERT INTO a VALUES (2);\nBEGIN;\nINSERT INTO a VALUES (3);\n"},
        {"statements, a string and comments on the COPY's line",
         "BEGIN;\nCOPY a FROM stdin; INSERT INTO a VALUES ('x; -- y'); /* c */ COMMIT; -- end\n1\n\\.\nSELECT 1;\n", 1,
         "psql:s.sql:9: ERROR:  the transaction block of lines 1-9 was rolled back at its COMMIT after a refused "
         "statement; none of its 2 statement(s) was imported: line 2 COPY a FROM, line 5 INSERT INTO a'",
         true,
         "BEGIN;\nCOPY a FROM stdin;\n1\n\\.\n INSERT INTO a VALUES ('x; -- y'); /* c */ \nCOMMIT;\n -- end\n"
         "SELECT 1;\n"},
        {"a string the COPY's line leaves open goes on after the rows",
         "BEGIN;\nCOPY a FROM stdin; INSERT INTO a VALUES ('x\n1\n\\.\ny');\nCOMMIT;\n", 1,
         "psql:s.sql:10: ERROR:  the transaction block of lines 1-10 was rolled back at its COMMIT after a refused "
         "statement; none of its 2 statement(s) was imported: line 2 COPY a FROM, line 5 INSERT INTO a'",
         true, "BEGIN;\nCOPY a FROM stdin;\n1\n\\.\n INSERT INTO a VALUES ('x\ny');\nCOMMIT;\n"},
        {"rows ended by the script's last line",
         "BEGIN;\nCOPY a FROM stdin; COMMIT;\n1\n\\.", 1,
         "psql:s.sql:8: ERROR:  the transaction block of lines 1-8 was rolled back at its COMMIT", true,
         "BEGIN;\nCOPY a FROM stdin;\n1\n\\.\n COMMIT;\n"},
        // Rows up to the script's end: where psql runs the rest is not
        // known.
        {"rows without their end", "BEGIN;\nCOPY a FROM stdin; COMMIT;\n1\n", 0, nullptr, false},
        {"psql's \\copy data", "\\copy a from stdin\nit's\n\\.\nBEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n", 1,
         "line 5 INSERT INTO a"},
        {"ROLLBACK TO SAVEPOINT stays in the block",
         "BEGIN;\nSAVEPOINT s;\nINSERT INTO a VALUES (1);\nROLLBACK TO SAVEPOINT s;\nCOMMIT;\n", 1,
         "none of its 3 statement(s)"},
        {"COMMIT AND CHAIN opens the next block",
         "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT AND CHAIN;\nINSERT INTO a VALUES (2);\nCOMMIT;\n", 2,
         "block of lines 6-11 was rolled back at its COMMIT after a refused statement; none of its 1 statement(s) was "
         "imported: line 7 INSERT INTO a"},
        {"ROLLBACK AND CHAIN opens the next block too",
         "BEGIN;\nINSERT INTO a VALUES (1);\nROLLBACK AND CHAIN;\nINSERT INTO a VALUES (2);\nCOMMIT;\n", 1,
         "psql:s.sql:8: ERROR:  the transaction block of lines 3-8 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 4 INSERT INTO a"},
        {"their noise words",
         "BEGIN WORK;\nSAVEPOINT s;\nINSERT INTO a VALUES (1);\nROLLBACK WORK TO SAVEPOINT s;\n"
         "COMMIT TRANSACTION AND CHAIN;\nINSERT INTO a VALUES (2);\nEND WORK;\n", 2,
         "the transaction block of lines 1-8 was rolled back at its COMMIT after a refused statement; none of its 3 "
         "statement(s) was imported: line 2 SAVEPOINT s, line 3 INSERT INTO a, line 4 ROLLBACK WORK TO'\n\\endif\n"
         "COMMIT TRANSACTION AND CHAIN; \\if :ERROR \\warn 'psql:s.sql:8: ERROR:  the transaction block of lines 1-8 "
         "was rolled back: the server refused its COMMIT; none of its 3 statement(s) was imported: line 2 SAVEPOINT "
         "s, line 3 INSERT INTO a, line 4 ROLLBACK WORK TO' \\endif\nINSERT INTO a VALUES (2);\n\\if :ERROR\n"
         "\\warn 'psql:s.sql:13: ERROR:  the transaction block of lines 8-13"},
        {"ended by the script's own ROLLBACK", "BEGIN;\nINSERT INTO a VALUES (1);\nROLLBACK;\n", 0, nullptr},

        // A COMMIT the server refuses is named by a check on its line,
        // after its semicolon, as its refusal.
        {"a check after the COMMIT", "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n", 1,
         "'\n\\endif\nCOMMIT; \\if :ERROR \\warn 'psql:s.sql:6: ERROR:  the transaction block of lines 1-6 was "
         "rolled back: the server refused its COMMIT; none of its 1 statement(s) was imported: line 2 INSERT INTO a' "
         "\\endif\n"},
        {"a last COMMIT without its semicolon is given one for the check", "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT",
         1,
         "'\n\\endif\nCOMMIT; \\if :ERROR \\warn 'psql:s.sql:6: ERROR:  the transaction block of lines 1-6 was "
         "rolled back: the server refused its COMMIT; none of its 1 statement(s) was imported: line 2 INSERT INTO a' "
         "\\endif",
         true, "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;"},
        {"... on the line of its semicolon",
         "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT\n;\n", 1,
         "\n; \\if :ERROR \\warn 'psql:s.sql:7: ERROR:  the transaction block of lines 1-6 was rolled back: the server "
         "refused its COMMIT"},
        {"... before a line's carriage return", "BEGIN;\r\nINSERT INTO a VALUES (1);\r\nEND;\r\n", 1,
         "END; \\if :ERROR \\warn 'psql:s.sql:6: ERROR:  the transaction block of lines 1-6 was rolled back: the "
         "server refused its COMMIT; none of its 1 statement(s) was imported: line 2 INSERT INTO a' \\endif\r\n"},
        {"... with a comment after it, on the next line",
         "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT; -- done\nSELECT 1;\n", 1,
         "refused its COMMIT; none of its 1 statement(s) was imported: line 2 INSERT INTO a' \\endif\n -- done\n", true,
         "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n -- done\nSELECT 1;\n"},

        // A COMMIT after other statements on its line is moved to a line
        // of its own, the lines numbered as psql then counts them.
        {"a COMMIT that does not begin its line, then one that does",
         "BEGIN;\nINSERT INTO a VALUES (1); COMMIT;\nBEGIN;\nINSERT INTO a VALUES (2);\nCOMMIT;\n", 2,
         "psql:s.sql:6: ERROR:  the transaction block of lines 1-6 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 2 INSERT INTO a'\n\\endif\nCOMMIT; \\if :ERROR "
         "\\warn 'psql:s.sql:6: ERROR:  the transaction block of lines 1-6 was rolled back: the server refused its "
         "COMMIT; none of its 1 statement(s) was imported: line 2 INSERT INTO a' \\endif\nBEGIN;\n"
         "INSERT INTO a VALUES (2);\n\\if :ERROR\n\\warn 'psql:s.sql:12: ERROR:  the transaction block of lines 7-12",
         true, "BEGIN;\nINSERT INTO a VALUES (1); \nCOMMIT;\nBEGIN;\nINSERT INTO a VALUES (2);\nCOMMIT;\n"},
        {"a block on one line, a statement after its COMMIT",
         "CREATE TABLE a (id int);\nBEGIN; INSERT INTO a VALUES (1); COMMIT; INSERT INTO a VALUES (2);\n", 1,
         "psql:s.sql:6: ERROR:  the transaction block of lines 2-6 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 2 INSERT INTO a'\n\\endif\n"
         "COMMIT; \\if :ERROR \\warn 'psql:s.sql:6: ERROR:  the transaction block of lines 2-6 was rolled back: the "
         "server refused its COMMIT; none of its 1 statement(s) was imported: line 2 INSERT INTO a' \\endif\n"
         " INSERT INTO a VALUES (2);\n",
         true, "CREATE TABLE a (id int);\nBEGIN; INSERT INTO a VALUES (1); \nCOMMIT;\n INSERT INTO a VALUES (2);\n"},
        {"a COMMIT after a string holding one, and a comment",
         "INSERT INTO a VALUES (0); BEGIN;\nINSERT INTO a VALUES ('; COMMIT;'); /* COMMIT; */ COMMIT;\n", 1,
         "psql:s.sql:6: ERROR:  the transaction block of lines 1-6 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 2 INSERT INTO a",
         true, "INSERT INTO a VALUES (0); BEGIN;\nINSERT INTO a VALUES ('; COMMIT;'); /* COMMIT; */ \nCOMMIT;\n"},
        {"a COMMIT after a comment of two lines",
         "BEGIN;\nINSERT INTO a VALUES (1); /* two\nlines */ COMMIT;\n", 1,
         "psql:s.sql:7: ERROR:  the transaction block of lines 1-7 was rolled back",
         true, "BEGIN;\nINSERT INTO a VALUES (1); /* two\nlines */ \nCOMMIT;\n"},

        // standard_conforming_strings, followed statement by statement.
        {"strings read with backslash escapes",
         "SET standard_conforming_strings = off;\nBEGIN;\nINSERT INTO a VALUES ('it\\'s;\nCOMMIT;');\nCOMMIT;\n", 1,
         "block of lines 2-8 was rolled back at its COMMIT after a refused statement; none of its 1 statement(s) was "
         "imported: line 3 INSERT INTO a"},
        {"RESET and SET ... TO DEFAULT give them back",
         "SET SESSION standard_conforming_strings TO 'off';\nRESET standard_conforming_strings;\nBEGIN;\n"
         "INSERT INTO a VALUES ('C:\\');\nCOMMIT;\nSET standard_conforming_strings = off;\n"
         "SET standard_conforming_strings = DEFAULT;\nBEGIN;\nINSERT INTO a VALUES ('D:\\');\nCOMMIT;\n",
         2, "line 12 INSERT INTO a"},
        {"a SET LOCAL ends with its block",
         "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nINSERT INTO a VALUES (E'it\\'s');\nCOMMIT;\n"
         "BEGIN;\nINSERT INTO a VALUES ('C:\\');\nCOMMIT;\n",
         2, "line 9 INSERT INTO a"},
        {"a SET LOCAL outside a block changes nothing",
         "SET LOCAL standard_conforming_strings = off;\nBEGIN;\nINSERT INTO a VALUES ('C:\\');\nCOMMIT;\n", 1,
         "line 3 INSERT INTO a"},
        {"ALTER ROLE's SET names the setting and leaves the session's",
         "ALTER ROLE r SET standard_conforming_strings = off;\nBEGIN;\nINSERT INTO a VALUES ('C:\\');\nCOMMIT;\n", 1,
         "line 3 INSERT INTO a"},
        {"a setting a rolled-back block may undo: a string read alike either way",
         "BEGIN;\nSET standard_conforming_strings = off;\nINSERT INTO a VALUES (1);\nCOMMIT;\nBEGIN;\n"
         "INSERT INTO a VALUES ('x\\ny');\nCOMMIT;\n",
         2, "line 9 INSERT INTO a"},
        {"a setting a rolled-back block may undo: a string read otherwise stops the reading",
         "BEGIN;\nSET standard_conforming_strings = off;\nINSERT INTO a VALUES (1);\nCOMMIT;\nBEGIN;\n"
         "INSERT INTO a VALUES ('x\\');\nCOMMIT;\n",
         1, "line 3 INSERT INTO a", false},
        {"the script's own ROLLBACK undoes it",
         "BEGIN;\nSET standard_conforming_strings = off;\nROLLBACK;\nBEGIN;\nINSERT INTO a VALUES ('x\\');\nCOMMIT;\n", 1,
         "line 5 INSERT INTO a"},
        // ROLLBACK WORK TO a savepoint leaves the block open, so the SET
        // before it may still be committed; ROLLBACK AND CHAIN opens a
        // block whose rollback undoes a SET inside it.
        {"a ROLLBACK WORK TO leaves the block and its setting open",
         "BEGIN;\nSET standard_conforming_strings = off;\nSAVEPOINT s;\nROLLBACK WORK TO SAVEPOINT s;\n"
         "INSERT INTO a VALUES (1);\nCOMMIT;\nBEGIN;\nINSERT INTO a VALUES ('x\\');\nCOMMIT;\n",
         1, "line 5 INSERT INTO a", false},
        {"a chained block's rollback undoes its setting",
         "BEGIN;\nINSERT INTO a VALUES (1);\nROLLBACK AND CHAIN;\nSET standard_conforming_strings = off;\nROLLBACK;\n"
         "BEGIN;\nINSERT INTO a VALUES ('x\\');\nCOMMIT;\n",
         1, "line 7 INSERT INTO a"},
        {"a setting in a branch of psql's if",
         "\\if :flag\nSET standard_conforming_strings = off;\n\\endif\nBEGIN;\nINSERT INTO a VALUES ('x\\');\nCOMMIT;\n",
         0, nullptr, false},

        // psql's own conditionals.
        {"blocks inside the branches",
         "\\if :flag\nBEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n\\elif :other\nSELECT 1;\n\\else\nBEGIN;\n"
         "INSERT INTO a VALUES (2);\nCOMMIT;\n\\endif\n",
         2, "block of lines 11-16 was rolled back at its COMMIT after a refused statement; none of its 1 statement(s) "
            "was imported: line 12 INSERT INTO a"},
        {"branches inside a block",
         "BEGIN;\nINSERT INTO a VALUES (0);\n\\if :flag\nINSERT INTO a VALUES (1);\n\\else\nINSERT INTO a VALUES (2);\n"
         "\\endif\nCOMMIT;\n",
         1, "none of its 3 statement(s) was imported: line 2 INSERT INTO a, line 4 INSERT INTO a (if its branch of "
            "psql''s if ran), line 6 INSERT INTO a (if its branch of psql''s if ran)"},
        {"a block that begins in a branch and ends after it",
         "\\if :flag\nBEGIN;\n\\endif\nINSERT INTO a VALUES (1);\nCOMMIT;\nBEGIN;\nINSERT INTO a VALUES (2);\nCOMMIT;\n",
         1, "line 7 INSERT INTO a", false},

        // A text left open: the rest of the script is one statement.
        {"a block before a text left open",
         "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\nINSERT INTO a VALUES ('open);\nBEGIN;\nCOMMIT;\n", 1,
         "line 2 INSERT INTO a"},
        {"a block still open at a text left open",
         "BEGIN;\nINSERT INTO a VALUES (1);\nINSERT INTO a VALUES ('open);\nCOMMIT;\n", 1,
         "psql:s.sql:4: ERROR:  the transaction block of lines 1-4 is not ended before line 4, whose text is left "
         "open: psql sends it with the rest of the script as one statement, which the server refuses; none of its 1 "
         "statement(s) was imported: line 2 INSERT INTO a"},
        {"a comment left open", "BEGIN;\nINSERT INTO a VALUES (1);\n/* open\nCOMMIT;\n", 1,
         "is not ended before line 4, whose text is left open"},
        {"a text left open after a statement on its line",
         "BEGIN;\nINSERT INTO a VALUES (1); INSERT INTO a VALUES ('open);\nCOMMIT;\n", 1,
         "psql:s.sql:4: ERROR:  the transaction block of lines 1-4 is not ended before line 4, whose text is left "
         "open: psql sends it with the rest of the script as one statement, which the server refuses; none of its 1 "
         "statement(s) was imported: line 2 INSERT INTO a'\nINSERT INTO a VALUES ('open);\n",
         true, "BEGIN;\nINSERT INTO a VALUES (1); \nINSERT INTO a VALUES ('open);\nCOMMIT;\n"},
        {"a name and a dollar quote left open",
         "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\nBEGIN;\nINSERT INTO \"open VALUES ($$x);\nCOMMIT;\n", 1,
         "line 2 INSERT INTO a"},
        {"a block the script leaves open", "BEGIN;\nINSERT INTO a VALUES (1);\n", 1,
         "psql:s.sql:3: ERROR:  the transaction block that begins at line 1 is not ended by the end of the script, "
         "where it is rolled back; none of its 1 statement(s) was imported: line 2 INSERT INTO a"},
        {"a block the script leaves open, its last statement without a semicolon",
         "BEGIN;\nINSERT INTO a VALUES (1);\nINSERT INTO a VALUES (2)", 1,
         "psql:s.sql:4: ERROR:  the transaction block that begins at line 1 is not ended by the end of the script, "
         "where it is rolled back; none of its 2 statement(s) was imported: line 2 INSERT INTO a, line 3 INSERT INTO a'"
         "\n",
         true, "BEGIN;\nINSERT INTO a VALUES (1);\nINSERT INTO a VALUES (2)\n"},
        {"... and a comment after it", "BEGIN;\nINSERT INTO a VALUES (1) -- the last\n", 1,
         "psql:s.sql:3: ERROR:  the transaction block that begins at line 1 is not ended by the end of the script"},

        // psql connecting anew ends the block open there.
        {"psql connects anew inside a block",
         "BEGIN;\nINSERT INTO a VALUES (1);\n\\c other\nBEGIN;\nINSERT INTO a VALUES (2);\nCOMMIT;\n", 2,
         "psql:s.sql:4: ERROR:  the transaction block of lines 1-4 is not ended before line 4, where psql connects "
         "anew: its session ends, which rolls the block back; none of its 1 statement(s) was imported: line 2 INSERT "
         "INTO a'\n\\c other\nBEGIN;\nINSERT INTO a VALUES (2);\n\\if :ERROR\n\\warn 'psql:s.sql:10: ERROR:  the "
         "transaction block of lines 5-10 was rolled back"},
        {"... after a statement on its line",
         "BEGIN;\nINSERT INTO a VALUES (1); \\connect other\n", 1,
         "psql:s.sql:4: ERROR:  the transaction block of lines 1-4 is not ended before line 4, where psql connects "
         "anew",
         true, "BEGIN;\nINSERT INTO a VALUES (1); \n\\connect other\n"},
        {"... in a branch of its own", "BEGIN;\nINSERT INTO a VALUES (1);\n\\if :flag\n\\c other\n\\endif\nCOMMIT;\n",
         0, nullptr, false},
        {"the new session reads strings in the server's default",
         "SET standard_conforming_strings = off;\n\\c other\nBEGIN;\nINSERT INTO a VALUES ('C:\\');\nCOMMIT;\n", 1,
         "line 4 INSERT INTO a"},
        {"... which a branch may not give",
         "SET standard_conforming_strings = off;\n\\if :flag\n\\c other\n\\endif\nBEGIN;\n"
         "INSERT INTO a VALUES ('C:\\');\nCOMMIT;\n",
         0, nullptr, false},

        // Another file's statements: its blocks are counted by the part,
        // it may end a block open at it or leave one open.
        {"another file", "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n\\i other.sql\nBEGIN;\nSELECT 1;\nCOMMIT;\n", 1,
         "line 2 INSERT INTO a", false},
        {"a block after another file and a COMMIT",
         "\\i other.sql\nCOMMIT;\nBEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n\\ir other.sql\nBEGIN;\nSELECT 1;\n"
         "COMMIT;\n",
         1, "psql:s.sql:8: ERROR:  the transaction block of lines 3-8 was rolled back", false},
        {"a block open at another file", "BEGIN;\nINSERT INTO a VALUES (1);\n\\include other.sql\nCOMMIT;\n", 0,
         nullptr, false},
        {"strings after another file read alike either way",
         "\\i other.sql\nROLLBACK;\nBEGIN;\nINSERT INTO a VALUES ('x\\ny');\nCOMMIT;\n", 1, "line 4 INSERT INTO a",
         false},
        {"strings after another file read otherwise",
         "\\i other.sql\nROLLBACK;\nBEGIN;\nINSERT INTO a VALUES ('x\\');\nCOMMIT;\n", 0, nullptr, false},

        // What this reading cannot follow: nothing after it gets lines.
        {"a meta-command inside a statement", "SELECT 1 AS x \\gset\nBEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n", 0,
         nullptr, false},
    };
    return cases;
}

TEST(TransactionBlocks, OnlyTheScriptsOwnBlocksAreNotedWherePsqlReadsTheLinesAsTheirOwn)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.label);
        const DDL::NotedBlocks noted = DDL::NoteTransactionBlocks(c.script, "s.sql");
        EXPECT_EQ(noted.blocks, c.blocks) << noted.text;
        EXPECT_EQ(noted.whole, c.whole) << noted.text;
        if (c.blocks == 0) {
            EXPECT_EQ(noted.text, c.script);
            continue;
        }
        EXPECT_NE(noted.text.find(c.named), std::string::npos) << noted.text;
        // The script's own text is all there, in order, only lines added.
        EXPECT_EQ(WithoutNotes(noted.text), c.unnoted ? c.unnoted : c.script) << noted.text;
    }
}

// A name psql's quoting would read otherwise is doubled or escaped in the
// note; one holding a line break gets no note.
TEST(TransactionBlocks, TheFileNameIsQuotedForPsqlOrTheScriptLeftAsItIs)
{
    const std::string script = "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n";
    EXPECT_NE(DDL::NoteTransactionBlocks(script, "it's\\x.sql").text.find("'psql:it''s\\\\x.sql:6: ERROR:"),
              std::string::npos);
    const DDL::NotedBlocks lines = DDL::NoteTransactionBlocks(script, "two\nlines.sql");
    EXPECT_EQ(lines.blocks, 0);
    EXPECT_FALSE(lines.whole);
}

// psql runs each noted script of the cases, in each value of the \if
// conditions, against a table whose key the block's statements repeat, so
// that the server refuses one and rolls the block back: with and without
// the lines the same rows arrive and psql reports the same refusals (the
// lines change no branch and no statement), and the lines name, as errors
// of their own, every block that lost statements.
TEST(TransactionBlocks, PsqlRunsTheNotedScriptsAsWrittenAndTheLinesNameTheLostBlocks)
{
    auto& pg = morvane::testing::PgServer::instance();
    struct Run {
        const char* label;
        std::string script;
        // What the lines name when the run's flag is true, and when false.
        std::vector<std::string> named;
        std::vector<std::string> namedOff;
        bool whole = true;
        // A block whose lines would not name all it lost: given none.
        const char* unnoted = nullptr;
        // What psql says of the run itself, that the run is the one meant.
        const char* psqlSays = nullptr;
    };
    // A file the script includes, which leaves a block open: the script's
    // statements after it run in that block up to the script's COMMIT.
    const morvane::testing::TempDir folder;
    const std::string included = folder.write("other.sql", "BEGIN;\nINSERT INTO a VALUES (5, 'included');\n").string();
    // The table holds key 9 before each run: a statement inserting 9 is
    // refused.
    const std::vector<Run> runs = {
        {"settings",
         "SET standard_conforming_strings = off;\nBEGIN;\nINSERT INTO a VALUES (1, 'it\\'s;\nCOMMIT;');\n"
         "INSERT INTO a VALUES (9, 'x');\nCOMMIT;\nRESET standard_conforming_strings;\nINSERT INTO a VALUES (2, 'C:\\');\n"
         "BEGIN;\nSET LOCAL \"standard_conforming_strings\" = off;\nINSERT INTO a VALUES (3, E'D:\\\\');\nCOMMIT;\n"
         "BEGIN;\nINSERT INTO a VALUES (4, 'E:\\');\nINSERT INTO a VALUES (9, 'x');\nCOMMIT;\n",
         {"block of lines 2-9 was rolled back", "line 3 INSERT INTO a, line 5 INSERT INTO a",
          "block of lines 19-25 was rolled back", "line 20 INSERT INTO a, line 21 INSERT INTO a"},
         {"block of lines 2-9 was rolled back", "block of lines 19-25 was rolled back"}},
        {"branches",
         "\\if :flag\nBEGIN;\nINSERT INTO a VALUES (1, 'true branch');\nINSERT INTO a VALUES (9, 'x');\nCOMMIT;\n"
         "\\else\nBEGIN;\nINSERT INTO a VALUES (2, 'false branch');\nCOMMIT;\n\\endif\n"
         "BEGIN;\nINSERT INTO a VALUES (3, 'outer');\n\\if :flag\nINSERT INTO a VALUES (4, 'nested');\n\\else\n"
         "INSERT INTO a VALUES (9, 'nested');\n\\endif\nCOMMIT;\nINSERT INTO a VALUES (5, 'after');\n",
         {"block of lines 2-8 was rolled back"},
         {"line 18 INSERT INTO a, line 20 INSERT INTO a (if its branch of psql's if ran), line 22 INSERT INTO a "
          "(if its branch of psql's if ran)"}},
        {"statements sharing their lines",
         "BEGIN; INSERT INTO a VALUES (1, 'x'); INSERT INTO a VALUES (9, 'y'); COMMIT; INSERT INTO a VALUES (2, 'a');\n"
         "INSERT INTO a VALUES (3, 'b'); BEGIN;\nINSERT INTO a VALUES (4, 'c'); /* c; */ COMMIT;\n"
         "BEGIN; INSERT INTO a VALUES (5, 'lost'); INSERT INTO a VALUES (6, 'open);\n",
         {"psql:s.sql:5: ERROR:  the transaction block of lines 1-5 was rolled back",
          "line 1 INSERT INTO a, line 1 INSERT INTO a\n",
          "psql:s.sql:15: ERROR:  the transaction block of lines 13-15 is not ended before line 15",
          "line 13 INSERT INTO a\n"},
         {"block of lines 1-5 was rolled back", "block of lines 13-15 is not ended before line 15"}},
        {"a last statement without a semicolon",
         "INSERT INTO a VALUES (9, 'x');\nBEGIN;\nINSERT INTO a VALUES (1, 'lost');\n"
         "INSERT INTO a VALUES (2, 'lost too') -- the last",
         {"psql:s.sql:5: ERROR:  the transaction block that begins at line 2 is not ended by the end of the script, "
          "where it is rolled back; none of its 2 statement(s) was imported: line 3 INSERT INTO a, line 4 INSERT INTO a"},
         {"the transaction block that begins at line 2 is not ended"}},
        {"a routine's BEGIN ATOMIC body",
         "BEGIN;\nCREATE FUNCTION f() RETURNS int LANGUAGE sql\nBEGIN ATOMIC\n  SELECT 1;\nEND;\n"
         "INSERT INTO a VALUES (1, 'x');\nINSERT INTO a VALUES (9, 'y');\nCOMMIT;\nINSERT INTO a VALUES (2, 'z');\n",
         {"psql:s.sql:11: ERROR:  the transaction block of lines 1-11 was rolled back at its COMMIT after a refused "
          "statement; none of its 3 statement(s) was imported: line 2 CREATE FUNCTION f(), line 6 INSERT INTO a, "
          "line 7 INSERT INTO a\n"},
         {"block of lines 1-11 was rolled back"}},
        {"ROLLBACK AND CHAIN",
         "BEGIN;\nINSERT INTO a VALUES (1, 'undone');\nROLLBACK AND CHAIN;\nINSERT INTO a VALUES (2, 'lost');\n"
         "INSERT INTO a VALUES (9, 'x');\nCOMMIT;\nINSERT INTO a VALUES (3, 'kept');\n",
         {"psql:s.sql:9: ERROR:  the transaction block of lines 3-9 was rolled back at its COMMIT after a refused "
          "statement; none of its 2 statement(s) was imported: line 4 INSERT INTO a, line 5 INSERT INTO a\n"},
         {"block of lines 3-9 was rolled back"}},
        {"another file leaves a block open",
         "\\i " + included + "\nINSERT INTO a VALUES (1, 'in its block');\nBEGIN;\nINSERT INTO a VALUES (9, 'x');\n"
         "COMMIT;\nBEGIN;\nINSERT INTO a VALUES (2, 'lost');\nINSERT INTO a VALUES (9, 'y');\nCOMMIT;\n",
         {"psql:s.sql:12: ERROR:  the transaction block of lines 6-12 was rolled back at its COMMIT after a refused "
          "statement; none of its 2 statement(s) was imported: line 7 INSERT INTO a, line 8 INSERT INTO a\n"},
         {"block of lines 6-12 was rolled back"}, false, "block of lines 3-",
         ":3: WARNING:  there is already a transaction in progress"},
        {"psql connects anew",
         "BEGIN;\nINSERT INTO a VALUES (1, 'lost');\n\\c\nINSERT INTO a VALUES (9, 'x');\nBEGIN;\n"
         "INSERT INTO a VALUES (2, 'lost');\nINSERT INTO a VALUES (9, 'y');\nCOMMIT;\n"
         "INSERT INTO a VALUES (3, 'kept');\n",
         {"psql:s.sql:4: ERROR:  the transaction block of lines 1-4 is not ended before line 4, where psql connects "
          "anew",
          "line 2 INSERT INTO a\n", "psql:s.sql:12: ERROR:  the transaction block of lines 6-12 was rolled back",
          "line 7 INSERT INTO a, line 8 INSERT INTO a\n"},
         {"block of lines 1-4 is not ended before line 4", "block of lines 6-12 was rolled back"}},
        // A deferred foreign key violated at COMMIT: the statements ran,
        // and the COMMIT's check names them; the aborted block's COMMIT
        // after it is answered ROLLBACK, which its check leaves unnamed.
        {"a COMMIT the server refuses",
         "CREATE TABLE d (id int REFERENCES a DEFERRABLE);\nBEGIN;\nSET CONSTRAINTS ALL DEFERRED;\n"
         "INSERT INTO d VALUES (7);\nINSERT INTO a VALUES (1, 'lost');\nCOMMIT; INSERT INTO a VALUES (2, 'kept');\n"
         "BEGIN;\nINSERT INTO a VALUES (3, 'lost');\nINSERT INTO a VALUES (9, 'x');\nCOMMIT;\n",
         {"psql:s.sql:9: ERROR:  the transaction block of lines 2-9 was rolled back: the server refused its COMMIT; "
          "none of its 3 statement(s) was imported: line 3 SET CONSTRAINTS ALL, line 4 INSERT INTO d, line 5 INSERT "
          "INTO a\n",
          "psql:s.sql:17: ERROR:  the transaction block of lines 11-17 was rolled back at its COMMIT after a refused "
          "statement; none of its 2 statement(s) was imported: line 12 INSERT INTO a, line 13 INSERT INTO a\n"},
         {"block of lines 2-9 was rolled back: the server refused its COMMIT",
          "block of lines 11-17 was rolled back at its COMMIT"},
         true, "lines 11-17 was rolled back: the server refused", "violates foreign key constraint"},
        // The same for a last COMMIT left without its semicolon, a comment
        // after it.
        {"a last COMMIT without its semicolon that the server refuses",
         "CREATE TABLE d (id int REFERENCES a DEFERRABLE);\nBEGIN;\nSET CONSTRAINTS ALL DEFERRED;\n"
         "INSERT INTO d VALUES (7);\nINSERT INTO a VALUES (1, 'lost');\nCOMMIT /* done */ -- the last",
         {"psql:s.sql:9: ERROR:  the transaction block of lines 2-9 was rolled back: the server refused its COMMIT; "
          "none of its 3 statement(s) was imported: line 3 SET CONSTRAINTS ALL, line 4 INSERT INTO d, line 5 INSERT "
          "INTO a\n"},
         {"block of lines 2-9 was rolled back: the server refused its COMMIT"},
         true, nullptr, "violates foreign key constraint"},
        // What follows a COPY on its line runs after the rows, moved there.
        {"a COPY whose line goes on",
         "BEGIN;\nINSERT INTO a VALUES (1, 'lost');\nCOPY a (id, v) FROM stdin; INSERT INTO a VALUES (9, 'x'); COMMIT; "
         "INSERT INTO a VALUES (3, 'after;'); -- done\n2\tcopied\n\\.\nINSERT INTO a VALUES (4, 'kept');\n",
         {"psql:s.sql:10: ERROR:  the transaction block of lines 1-10 was rolled back at its COMMIT after a refused "
          "statement; none of its 3 statement(s) was imported: line 2 INSERT INTO a, line 3 COPY a (id,, line 6 INSERT "
          "INTO a\n"},
         {"block of lines 1-10 was rolled back at its COMMIT"}},
        {"a text left open",
         "BEGIN;\nINSERT INTO a VALUES (1, 'x');\nINSERT INTO a VALUES (9, 'y');\nCOMMIT;\nBEGIN;\n"
         "INSERT INTO a VALUES (2, 'lost');\nINSERT INTO a VALUES (3, 'open);\nCOMMIT;\n",
         {"block of lines 1-7 was rolled back", "block of lines 8-11 is not ended before line 11",
          "line 9 INSERT INTO a"},
         {"block of lines 1-7 was rolled back", "block of lines 8-11 is not ended before line 11"}},
    };
    for (const Run& r : runs) {
        const DDL::NotedBlocks noted = DDL::NoteTransactionBlocks(r.script, "s.sql");
        ASSERT_EQ(noted.whole, r.whole) << r.label;
        for (const bool flag : {true, false}) {
            SCOPED_TRACE(std::string(r.label) + (flag ? ", flag true" : ", flag false"));
            std::string rows[2], refusals[2], notes;
            for (int noting = 0; noting < 2; ++noting) {
                const std::string db = "txn_blocks_" + std::to_string(noting);
                pg.freshDatabase(db);
                pg.query("CREATE TABLE a (id int PRIMARY KEY, v text); INSERT INTO a VALUES (9, 'kept')", db);
                const morvane::testing::ProcessResult ran = morvane::testing::runProcess(
                    {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=0", "-v", flag ? "flag=true" : "flag=false", "-v",
                     "other=false", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(), "-d", db,
                     "-f", "-"},
                    noting ? noted.text : r.script);
                EXPECT_EQ(ran.exitCode, 0) << ran.err;
                if (r.psqlSays)
                    EXPECT_NE(ran.err.find(r.psqlSays), std::string::npos) << ran.err;
                rows[noting] = pg.query("SELECT string_agg(id || '=' || v, ',' ORDER BY id) FROM a", db);
                // psql's own error lines, not the notes, up to their line
                // number (which the notes move).
                std::string line;
                for (std::size_t at = 0; at < ran.err.size(); at = ran.err.find('\n', at) + 1) {
                    line = ran.err.substr(at, ran.err.find('\n', at) - at);
                    if (line.find("ERROR:  the transaction block") != std::string::npos)
                        notes += line + "\n";
                    else if (line.find("ERROR:") != std::string::npos)
                        refusals[noting] += line.substr(line.find("ERROR:")) + "\n";
                    if (ran.err.find('\n', at) == std::string::npos)
                        break;
                }
            }
            EXPECT_EQ(rows[1], rows[0]);
            EXPECT_EQ(refusals[1], refusals[0]);
            EXPECT_FALSE(refusals[0].empty());
            for (const std::string& named : flag ? r.named : r.namedOff)
                EXPECT_NE(notes.find(named), std::string::npos) << named << "\n" << notes << noted.text;
            if (r.unnoted)
                EXPECT_EQ(notes.find(r.unnoted), std::string::npos) << notes;
            if ((flag ? r.named : r.namedOff).empty())
                EXPECT_TRUE(notes.empty()) << notes;
        }
    }
}

} // namespace
