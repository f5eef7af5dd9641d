// A map that is another map with a few rows changed: a later version of one
// DBMS, or a product whose map was taken from a kin's. Writing it as the
// other map's rows plus its edits keeps the rows both share in one place,
// and the edits say what the later map changed.
#pragma once

#include "datatypes/DataTypeParams.h"

#include <span>

namespace VQDB::TypeMaps {

enum SheafEditKind { Replace, InsertBefore, InsertAfter, Erase };

// One change to a row list. `at` names the row it applies to by its whole
// content (the first row equal to it in the list as the earlier edits left
// it), so that a change to the base map that takes the row away fails the
// derived map loudly instead of editing another row; `row` is the new row
// (unused by Erase, which leaves it empty).
struct SheafEdit {
    SheafEditKind kind;
    SVQDBToDBMSDataType at;
    SVQDBToDBMSDataType row;
};

// The rows of `base` with `edits` applied in order. Built once for each edit
// list and kept for the life of the process, so every map value that reads
// one derived map gets the same rows. Throws std::logic_error naming the row
// when an edit's `at` row is not in the list.
std::span<const SVQDBToDBMSDataType> EditedSheaf(std::span<const SVQDBToDBMSDataType> base,
                                                 std::span<const SheafEdit> edits);

} // namespace VQDB::TypeMaps
