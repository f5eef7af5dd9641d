// The rows of a PostgreSQL COPY ... FROM stdin that a script holds inline:
// where its head ends and where its rows end, for the readers of a script's
// text that must step over them as data (a row is no SQL: a quote or a ";"
// in it opens and ends nothing). The scanner of the "PostgreSQL" grammar
// module reads the same shapes.
#pragma once

#include <cstddef>
#include <string_view>

namespace VQDB {

// The rows' form: lines, as pg_dump writes them in the text format (and
// where the options give the CSV format a quote or an escape of its own),
// or CSV records with the format's own quote, whose quoted fields may hold
// line breaks.
enum class CopyRowsForm { Lines, Csv };

// The position of the ";" that ends the head of a COPY whose "stdin" ends
// at `afterStdin` (the word may be followed by blanks and ";", or by
// options opened by a bracket or by a word of either syntax: WITH, BINARY,
// DELIMITER, NULL, CSV, USING, DELIMITERS), with the form of its rows; npos
// when no such head stands there.
std::size_t CopyHeadEnd(std::string_view text, std::size_t afterStdin, CopyRowsForm& form);

// The end of the line "\." that closes the rows beginning at `rowsBegin`
// (the position of its line break, or the text's end), found at the start
// of a line, in every form of the rows: psql ends the rows there even inside
// a quoted CSV field, and reads what follows as script. The text's end when
// no such line comes.
std::size_t CopyRowsClose(std::string_view text, std::size_t rowsBegin);

} // namespace VQDB
