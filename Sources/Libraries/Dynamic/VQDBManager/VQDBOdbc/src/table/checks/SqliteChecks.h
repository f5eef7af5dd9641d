// SQLite keeps a table's CHECK constraints nowhere but in the text of its
// CREATE TABLE (sqlite_master.sql): no catalogue table or pragma lists them.
// They are read from that text here.
#pragma once

#include <string>
#include <vector>

namespace VQDBTable {

struct SqliteCheck {
    std::string name;    // as declared, unquoted; empty when none was given
    std::string clause;  // the expression inside CHECK ( ), as written
    std::string column;  // the column a column constraint stands on; empty for a table constraint
};

// Every CHECK of a CREATE TABLE text, column constraints and table
// constraints in the order they are written. Quoted names and literals,
// comments and nested parentheses are read as SQLite reads them: a
// parenthesis, comma or the word CHECK inside one of them is no part of the
// structure. A comment inside an expression becomes one blank. A text that
// holds no definition list (CREATE TABLE ... AS SELECT) or whose list does
// not close gives none.
std::vector<SqliteCheck> SqliteChecksOf(const std::string& createTable);

// The checks with a name each that no other of the table holds: SQLite lets
// a table give two checks one name, and most give none, while the targets
// name every constraint of a table apart. An unnamed check of a column is
// named <table>_<column>_check, one of the table <table>_check, and a name
// taken already gets the lowest number after it that is free, as PostgreSQL
// names its own.
std::vector<SqliteCheck> NamedApart(std::vector<SqliteCheck> checks, const std::string& table);

} // namespace VQDBTable
