// The columns of the CREATE TABLE a table's conversion wrote, read from
// its text as the target's client reads it: each column's name, its type
// as written and the character set it names. The export checks each value
// against that type, which no other mapping of the run may decide.
#pragma once

#include "interfaces/WrittenColumnTypes.h"

#include <string>
#include <vector>

namespace extraction {

// The columns of the first CREATE TABLE of `text` (comments, literals and
// quoted names of both families read as such; a backquote quotes a name
// only where `backquotes`). Constraints of the table are no columns.
std::vector<WrittenColumns::Column> WrittenCreateTableColumns(const std::string& text, bool backquotes);

} // namespace extraction
