// The pieces a client reads apart, of which the harnesses of a file of SQL
// build their scripts, one piece a byte of their input: quotes, comments,
// dollar quotes, COPY heads and rows, \copy, \., backslash commands of both
// clients and their clears, DELIMITER lines, versioned comments.
#pragma once

#include <cstddef>

namespace fuzzpieces {

inline const char* const kClientPieces[] = {
    "SELECT 1;\n", "'", "\"", "`", "$$", "$q$", "E'", "\\'", "\\\"", "\\`", "/*", "*/", "/*!50000 ", "/*M!100000 ",
    "-- c\n", "# c\n", ";", "\n", " ", "COPY t FROM stdin;", "COPY t FROM stdin WITH (FORMAT csv);", "\\copy t FROM stdin",
    "\\.", "\\! x", "\\u v", "\\c v", "\\set x `y`", "DELIMITER ;;\n", "DELIMITER ;\n", ";;", "\\q", "quit\n",
    "CREATE PROCEDURE p() BEGIN SELECT 1; END", "\\N", "x", "\\",
    "\\c", "\\r", "\\reset x \\\\ ", "SELECT * FROM stdin;", "COPY stdin (a) FROM stdin;",
    "/*!50001 CREATE */ /*!50013 DEFINER=x */ /*!50001 VIEW v AS SELECT 1 */;",
};
inline constexpr std::size_t kClientPieceCount = sizeof kClientPieces / sizeof kClientPieces[0];

} // namespace fuzzpieces
