// What psql holds in its query buffer where a meta-command stands inside a
// statement: the text \r throws away.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace reading {

// psql's \r (\reset) throws away the statement it holds, with every bracket
// and BEGIN or CASE block the statement leaves open, and reads the next
// line as a new statement. The scanner ends the cleared text at the line
// break (or the "\\") after the \r, but the grammar reads a "(" or a BEGIN
// it meets after an error as the start of a body that only its ")" or END
// closes, with the ";" of later statements inside it: the statements psql
// runs after the \r were flagged with the cleared text. For each cleared
// statement the offsets (ascending) where the scanner is given a ")" for
// each bracket it leaves open, right before its \r, are added to
// `bracketCloses`, and the offsets inside each of its words BEGIN and CASE
// where the word is broken for the scanner (so that it opens no block) to
// `wordBreaks` (ControlBytes.h: the converted text reads both back as
// nothing). The cleared text stays flagged by its line, as the \r does.
void ClearedStatementMarks(std::string_view script, std::vector<std::size_t>& wordBreaks,
                           std::vector<std::size_t>& bracketCloses);

} // namespace reading
