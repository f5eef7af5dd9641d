// A PostgreSQL partial index (CREATE INDEX ... WHERE predicate) has no
// counterpart in the MySQL family, whose indexes cover every row.
#pragma once

#include <string>
#include <string_view>

namespace extraction {

struct PartialIndex {
    bool unique = false;
    // Where the predicate's WHERE begins in the text (npos: not partial).
    std::size_t where = std::string_view::npos;
    // The predicate as written, after WHERE, up to the statement's end.
    std::string predicate;
};

// Reads an index definition as PostgreSQL writes it (pg_get_indexdef:
// CREATE [UNIQUE] INDEX name ON table USING method (columns) [INCLUDE ...]
// [WITH ...] [TABLESPACE ...] [WHERE predicate]): the WHERE that stands
// outside quotes and parentheses, after the column list.
PartialIndex ReadPartialIndex(std::string_view definition);

// The definition without its predicate, ended as it was (its semicolon and
// the text behind it kept).
std::string WithoutPredicate(std::string_view definition, const PartialIndex& partial);

// The predicate only asks that key columns of the index are not NULL
// ((a IS NOT NULL) AND ...): a unique index of the MySQL family over every
// row refuses the same rows, since its UNIQUE admits any number of rows
// with a NULL in the key.
bool OnlyKeyColumnsNotNull(std::string_view definition, const PartialIndex& partial);

} // namespace extraction
