// The transaction blocks of a converted script that psql runs into
// PostgreSQL going on past a refused statement. A block (BEGIN or START
// TRANSACTION ... COMMIT or END) that holds a refused statement is rolled
// back whole at its COMMIT: the statements before the refused one ran, and
// psql says nothing of them. Before such a COMMIT the script is given psql
// lines that, when the block is aborted (psql's ERROR is true then), name
// on the error output, as an error line of the script, the block and every
// statement in it.
//
// The lines go where psql reads them as lines of their own whatever the
// run does:
// - a COMMIT after other statements on its line (BEGIN; INSERT ...;
//   COMMIT; as scripts written by hand have it) is moved to a line of its
//   own, the line broken where it begins, between statements: psql runs
//   the statements of a line one by one, so that those before it have run
//   when psql reads the lines; a text left open after other statements on
//   its line is moved so too. The lines named are those of the script as
//   psql reads it, with the added ones;
// - strings are read in the standard_conforming_strings psql reads them
//   in, followed statement by statement (SET, SET SESSION, SET LOCAL inside
//   a block, RESET, DISCARD ALL); where the value depends on the run (set
//   inside a block that may roll back, or inside a branch of psql's \if)
//   and a string is read otherwise in the two values, psql's reading of
//   the rest is not known: nothing from there on is given lines;
// - inside psql's \if ... \endif the lines are a conditional of their own,
//   valid in every branch and changing none; a block is given them when its
//   BEGIN and its COMMIT stand in one branch, its statements of a nested
//   branch named as such;
// - psql connecting anew (\c, \connect) ends the session, and a block still
//   open there, which is rolled back: a line before it names the block;
//   the new session reads strings in the server's default again. After
//   another file's statements (\i, \ir, \include ...) the setting may be
//   either value, and a block the script did not begin may be open: a
//   block open at the include, and one begun after it before the script
//   ends a block, get no lines; nor do the other file's own blocks;
// - what follows a COPY ... FROM stdin on its line psql runs after the
//   rows, where no line can stand before it: it is moved, exactly as it
//   stands, to a line of its own after the line "\." that ends the rows,
//   where psql runs it all the same, and read there (the lines from there
//   on are one more); where the rows have no such end, or a branch of \if
//   that does not run reads them as statements, the reading stops there;
// - the server may refuse the COMMIT itself (a deferred constraint, a
//   serialization failure), which rolls back a block whose statements all
//   ran: a check right after the COMMIT's semicolon, on its line, names the
//   block when psql's ERROR is true there (after a COMMIT that ends an
//   aborted block, answered ROLLBACK, it is false); what follows the COMMIT
//   on its line is moved to the next one;
// - a text left open (a string, name, comment or dollar quote that does not
//   end) makes the rest of the script one statement, which psql sends at
//   its end and the server refuses: nothing can be written after it, and a
//   block still open there is named by a line before it, as is a block the
//   script leaves open at its end (rolled back when psql disconnects).
#pragma once

#include <string>

namespace DDL {

struct NotedBlocks {
    std::string text;    // the script with the lines added
    int blocks = 0;      // how many blocks were given them
    // Every transaction block of the script was given them: false where a
    // block could not be (its BEGIN and COMMIT stand in different branches
    // of psql's \if, the script includes another file, or psql's reading
    // of the script from some point on is not known), so that the part
    // still names the rolled-back blocks by their count.
    bool whole = true;
};

// `text` is the script as psql reads it; `shownFile` its file name as the
// error lines name it (one holding a control character gets no lines).
// Where no block is given lines, the result's text is `text` as psql
// reads it: as it came, but for the text after a COPY's line moved after
// its rows.
NotedBlocks NoteTransactionBlocks(std::string text, const std::string& shownFile);

} // namespace DDL
