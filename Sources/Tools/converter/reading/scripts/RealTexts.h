// The REAL values of a SQLite script as the shortest texts of their doubles.
#pragma once

#include <string>

namespace reading {

// sqlite3's .dump writes a REAL with twenty significant digits (8.97 as
// 8.9700000000000006394, 1e300 as 1.0000000000000000047e+300): the double
// it stands for, but not the decimal, which a DECIMAL column of the target
// takes from the text (a note that it cut the text, on which the import
// fails, or more places than the source ever held). SQLite reads every
// such literal as a double, and no double needs more than seventeen digits:
// each number literal of the script with a fraction or an exponent and
// more than seventeen significant digits becomes the shortest text that
// reads back as the same double (8.97, 1e+300; a whole number keeps its
// ".0", 3.0, so that it stays a REAL). Strings, quoted names,
// comments, blob literals and every shorter number stay as written, and
// so does a number that is no finite double (9.0e+999, SQLite's
// infinity). Nothing else of the script changes, its line breaks included.
std::string ShortestRealTexts(const std::string& script);

} // namespace reading
