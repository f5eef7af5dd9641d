// SQLite keeps a table's CHECK constraints, and its columns' collations,
// nowhere but in the text of its CREATE TABLE (sqlite_master.sql): no
// catalogue table or pragma lists them. They are read from that text here.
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

// The collation each column of a CREATE TABLE text declares (COLLATE
// NOCASE, RTRIM, BINARY or one of the application's own), by the column's
// name as declared, unquoted; a column that declares none is not listed
// (its collation is BINARY). A COLLATE inside an expression (a CHECK, a
// default, a generated column's) is the expression's, not the column's; of
// two on one column the last holds, as in SQLite.
struct SqliteCollation {
    std::string column;
    std::string collation;
};
std::vector<SqliteCollation> SqliteCollationsOf(const std::string& createTable);

// The foreign keys of a CREATE TABLE text that SQLite checks at COMMIT
// (DEFERRABLE INITIALLY DEFERRED; every other form is checked at each
// statement): each key's columns and the table it refers to, as declared,
// unquoted. The SQLite driver's catalogue says nothing of it.
struct SqliteForeignKey {
    std::vector<std::string> columns;
    std::string table;
};
std::vector<SqliteForeignKey> SqliteDeferredKeysOf(const std::string& createTable);

// The generated columns of a CREATE TABLE text, in the order they are
// written: each column's name as declared, unquoted, the expression inside
// AS ( ) as written (comments made blanks), and whether it is STORED (a
// column that names no kind is VIRTUAL, as in SQLite). SQLite's catalogue
// gives a generated column's kind (pragma_table_xinfo's hidden) but never
// its expression, and the SQLite driver lists no generated column at all.
// An AS inside a parenthesis (a CAST, a CHECK) is no generated column's.
struct SqliteGenerated {
    std::string column;
    std::string expression;
    bool stored = false;
};
std::vector<SqliteGenerated> SqliteGeneratedOf(const std::string& createTable);

// The condition of a partial index (CREATE INDEX ... WHERE condition) as
// written, comments made blanks; empty for an index of every row.
std::string SqliteIndexWhereOf(const std::string& createIndex);

} // namespace VQDBTable
