// The transaction blocks of a converted script that psql runs into
// PostgreSQL going on past a refused statement. A block (BEGIN or START
// TRANSACTION ... COMMIT or END) that holds a refused statement is rolled
// back whole at its COMMIT: the statements before the refused one ran, and
// psql says nothing of them. Before such a COMMIT the script is given psql
// lines that, when the block is aborted (psql's ERROR is true then), name
// on the error output, as an error line of the script, the block and every
// statement in it.
#pragma once

#include <string>

namespace DDL {

struct NotedBlocks {
    std::string text;    // the script with the lines added
    int blocks = 0;      // how many blocks were given them
};

// `text` is the script as psql reads it; `shownFile` its file name as the
// error lines name it. A script whose strings are read with backslash
// escapes (standard_conforming_strings off) or that holds psql's own \if,
// and a block whose COMMIT does not begin its line, are left as they are.
NotedBlocks NoteTransactionBlocks(const std::string& text, const std::string& shownFile);

} // namespace DDL
