// The rows of a PostgreSQL COPY ... FROM stdin that a script holds inline:
// where they end, for the reader of psql's units, which steps over them as
// data (a row is no SQL: a quote or a ";" in it opens and ends nothing).
// Where a head asks for rows is that reader's to say (ForEachPsqlUnit), as
// the server's answer to a statement psql sent.
#pragma once

#include <cstddef>
#include <string_view>

namespace VQDB {

// The end of the line "\." that closes the rows beginning at `rowsBegin`
// (the position of its line break, or the text's end), found at the start
// of a line, in every form of the rows: psql ends the rows there even inside
// a quoted CSV field, and reads what follows as script. The text's end when
// no such line comes.
std::size_t CopyRowsClose(std::string_view text, std::size_t rowsBegin);

} // namespace VQDB
