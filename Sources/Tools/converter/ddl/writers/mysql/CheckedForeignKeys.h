// MariaDB adds a foreign key to a loaded table by copying the whole table
// while its key checks are on (ALGORITHM=COPY), and in place, without
// looking at a row, while they are off. The foreign keys script of a
// MariaDB target adds each key in place after an anti-join of its own rows
// has found none that refers to no row: a key whose data does not hold it
// is refused by name with the count of such rows, as the check would have.
#pragma once

#include <string>

namespace DDL {

// The foreign keys script with each `ALTER TABLE ... ADD [CONSTRAINT n]
// FOREIGN KEY (...) REFERENCES ... (...)` statement so guarded, in a block
// of its own (MariaDB's BEGIN NOT ATOMIC, under a DELIMITER no name can
// hold); the checks are on again after each block, whatever its end. A
// statement of any other shape, or one whose names the guard cannot read,
// stays as it is, with the checks on.
std::string CheckedForeignKeysForMariaDb(const std::string& script);

// The same keys in two more steps, for a table script that runs the
// checks on several clients at once: `parts` holds every key's anti-join
// as one part of the rows (the part and the number of parts set at the
// client's start in @morvane_part and @morvane_parts), failing where a part
// finds a row that refers to no row; `added` adds the keys in place, for
// once every part has passed. `checked` is the script above. Without a
// key so guarded, `parts` is empty and the others are the script.
// `rowColumn`, the backquoted first column of the table's primary key (or
// empty), is the column whose ranges the parts read where it holds
// integers: its ranges are read apart, and every row has a value.
struct MariaDbForeignKeySteps {
    std::string checked;
    std::string parts;
    std::string added;
};
MariaDbForeignKeySteps ForeignKeyStepsForMariaDb(const std::string& script, const std::string& rowColumn = {});

// The backquoted first column of the first PRIMARY KEY (...) in a table's
// converted script (its CREATE TABLE or the ALTER that adds the key), or
// empty.
std::string PrimaryKeyFirstColumn(const std::string& tableScript);

// The object type a table's shell script gives the writer for the client
// line of one part of those checks: no output kept, the client's exit code
// telling whether the part passed, the part's number and the number of
// parts taken from the script's morvane_fk_part and morvane_fk_parts.
constexpr int kForeignKeyCheckPartLine = -2;

// The most clients a table's checks take beside its own: the parts are at
// most one more. Under the general script's parallel loads the step is
// handed such client slots as it starts (their numbers in
// MORVANE_PART_SLOTS), takes what more it finds free up to this count, and
// gives them all back once the parts have ended.
constexpr int kForeignKeyCheckExtraClients = 3;

} // namespace DDL
