// The objects of a PostgreSQL source that no list of the run reads and no
// rule set converts (aggregates, rules, table inheritance, partitions, enum,
// composite and range types, row security policies) or converts as something
// else (a materialized view, made a plain view): read once after the
// structure, and named in the log with their kind, so that nothing the
// catalogue holds is left behind without a word.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace reading {

struct NotConvertedObject {
    std::string kind;    // "aggregate", "rule", ...
    std::string schema;
    std::string name;    // the object's name, a function's with its argument types
    std::string note;    // what became of it, or what it belongs to
};

// The catalogue query of PostgreSQL 11 and later: one row per object (kind,
// schema_name, object_name, note), objects of extensions and of the system
// schemas left out.
const char* PostgresNotConvertedQuery();

// The same rows of a MySQL-family source: its FULLTEXT and SPATIAL
// indexes (kind "fulltext index" or "spatial index", object_name
// table.index, note its columns): the run leaves a SPATIAL one out, and a
// PostgreSQL-family target makes a FULLTEXT one a GIN index; and its keys
// on a prefix of a column (kind "prefix key", note the column and the
// length), which a PostgreSQL-family target keys by an expression.
const char* MySqlNotConvertedQuery();

// The same rows of the MySQL family's columns of another collation than
// their table's, one per table and collation (kind "column collation",
// object_name table.column[, column...], note the collation), and of its
// tables of another collation than their database's (kind "table
// collation", object_name the table), which PostgreSQL has none of: a JSON
// column's (a text of json_valid, which becomes jsonb) is none of them. A query of its own,
// since servers before the check catalogue cannot run it.
const char* MySqlColumnCollationQuery();

// The MySQL family's columns whose ENUM or SET members or literal DEFAULT
// hold a '?' in the catalogue (schema_name, table_name, column_name,
// column_type, column_default), where the catalogue may stand for a
// character beyond three-byte UTF-8: the run reads them again from the
// column (database/MySqlExactTexts.h), and names what the server does not
// give.
const char* MySqlMarkedTextsQuery();

// The functions of a PostgreSQL source that a column's DEFAULT, a CHECK
// (of a table or a domain) or a view's text calls (schema_name,
// function_name, and before_types 1 where a domain's CHECK or DEFAULT
// calls it), from the server's dependencies: into PostgreSQL they are made
// before the tables and views, and those a domain calls before the
// domains, which the server would refuse without them.
const char* PostgresFunctionsCalledByTablesQuery();

// The note of a PostgreSQL view's options ("WITH (...) is not carried")
// without the two the MySQL family's CREATE VIEW writes as its own clauses
// (check_option as WITH ... CHECK OPTION, security_invoker as SQL
// SECURITY): "" where no other option is left; another note as it is.
std::string ViewOptionsLeftOut(const std::string& note);

// The stored functions of a MySQL-family database that a view's text calls
// (`f`(...) or `db`.`f`(...), as the server writes a call): the catalogue
// keeps no such dependency, so the views' texts are searched for the
// function's back-quoted name before a "(".
const char* MySqlFunctionsCalledByViewsQuery();

// The rows of a query result document (<Result><Row a="..." .../></Result>)
// as attribute maps, values unescaped, in row order.
std::vector<std::map<std::string, std::string>> ParseResultRows(const std::string& result);

// The rows of a query result document (<Result><Row a="..." .../></Result>,
// attribute values escaped) as objects; rows without a kind are skipped.
std::vector<NotConvertedObject> ParseNotConverted(const std::string& result);

// The log text for the objects of the given schemas (every schema when the
// set is empty): one line per object, then the count per kind. Empty when
// there is none.
std::string NotConvertedText(const std::vector<NotConvertedObject>& objects, const std::set<std::string>& schemas);

// A PostgreSQL table's plain scan also returns the rows of its inheritance
// descendants. The rows (parent_schema, parent_name, child_schema,
// child_name, child_oid) of plain inheritance (partitions left out: a
// partitioned table holds no rows of its own, and the run reads its
// partitions through it).
const char* PostgresInheritanceQuery();

// What an exported table's scan must leave out so that no row arrives
// twice: the rows of every table below an exported descendant (that
// descendant's own scan brings them). "ONLY" when that is every table
// below it, else a condition on tableoid naming the tables by their oids;
// tables not in the map keep the plain scan, so that the rows of tables
// the run does not export still arrive with their nearest exported
// ancestor.
std::map<std::pair<std::string, std::string>, std::string>
InheritedRowFilters(const std::string& result, const std::set<std::pair<std::string, std::string>>& exported);

} // namespace reading
