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

} // namespace DDL
