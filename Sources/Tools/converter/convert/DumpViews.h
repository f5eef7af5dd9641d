// The views of a MySQL-family dump as PostgreSQL needs them. mariadb-dump
// (and mysqldump) writes each view first as a stand-in of its name (a view
// of NULLs or of 1s, or a table of its columns in older servers), among the
// tables in the order of the names, and only at its end drops each stand-in
// and creates the view, again in the order of the names. MariaDB takes a
// view over a stand-in and replaces it in place; PostgreSQL does neither:
// a view over a stand-in of NULLs reads text columns ("operator does not
// exist: text > integer"), a stand-in another view reads cannot be dropped,
// and on a rerun a DROP TABLE meets the views over the table, or a view of
// the stand-in's name ("is not a table").
#pragma once

#include <cstddef>
#include <string>

namespace convert {

// In the converted PostgreSQL text of such a dump, within the statements
// that one search_path holds (wherever its SETs of that path stand): every
// stand-in, and every drop of a view's name
// before its view is created, becomes a note; the views are dropped at the
// part's start (each before the views it reads, so that a rerun into the
// same target drops what the first run made before any table under them);
// and the views are created where the last of them stood, each after the
// views it reads (ordered by the names each definition references, the
// script's order otherwise). A view whose name the query of another
// statement reads before its definition is left as written. The number
// of views so placed; 0 leaves the text as it was.
std::size_t PlaceDumpViews(std::string& text);

} // namespace convert
