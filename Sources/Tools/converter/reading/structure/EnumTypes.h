// The enumerated types of a PostgreSQL source, read once after the
// structure: the MySQL family takes their labels into each column's own
// ENUM (the table's source text gets the type's CREATE TYPE in front, which
// the rule set reads and drops), PostgreSQL targets create the types once,
// before any table, in a script of their own.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace reading {

// (schema, type name) -> the labels in their order.
using EnumTypes = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;

// One row per label (schema_name, type_name, label) in label order; types
// of extensions and of the system schemas left out.
const char* PostgresEnumQuery();

// The rows of the query's result document as types, labels in row order.
EnumTypes ParseEnumTypes(const std::string& result);

// The CREATE TYPE statements, in PostgreSQL's text, of the types that the
// table's source text names as a word: what the rule set reads to write the
// labels into the MySQL family's ENUM columns (the target's writer escapes
// a backslash for the MySQL family, as in every literal).
std::string EnumStatementsForMySql(const EnumTypes& types, const std::string& tableScript);

// The schema a type of a source schema is made in on the target (the run's
// /OSN, none for /EMPS, else the source's); empty: no schema, the target's
// search path places it.
using SchemaPlacement = std::function<std::string(const std::string& schema, const std::string& name)>;

// The script that makes every type of the given schemas on a PostgreSQL
// target, each in a block of its own: a type that exists with the same
// labels (a rerun) is kept, one that exists with other labels fails the
// script with its name. Names are quoted identifiers, labels literals; the
// block's dollar quote is one that no label holds. Empty without types.
std::string PostgresEnumScript(const EnumTypes& types, const std::set<std::string>& schemas,
                               const SchemaPlacement& placed = {});

// The composite types of a PostgreSQL source: one row per attribute
// (schema_name, type_name, attribute) in the attributes' order, each
// attribute as the source server writes it (its name quoted where it needs
// it, then its type, qualified where the search path would not find it,
// and a collation of its own); types of extensions, of the system schemas
// and those a table or view makes for its rows left out.
const char* PostgresCompositeQuery();

// The domains of a PostgreSQL source: one row each (schema_name,
// type_name, label), the label the domain's definition as the catalogue
// query of the user-defined types reads it (its base type, own collation,
// default, NOT NULL and named checks), which is also what its CREATE DOMAIN
// gives after AS; domains of extensions and of the system schemas left out.
const char* PostgresDomainQuery();

// The script that makes every domain of `types` (PostgresDomainQuery's
// rows) of the given schemas on a PostgreSQL target, each in the block that
// keeps a domain of its name and the same definition (a rerun, or the
// domain's own script of a run that selects it too) and fails by name on
// one of another definition.
std::string PostgresDomainScript(const EnumTypes& types, const std::set<std::string>& schemas,
                                 const SchemaPlacement& placed = {});

// The script that makes every composite type of the given schemas on a
// PostgreSQL target, as PostgresEnumScript makes the enumerated ones: a
// type that exists with the same attributes (a rerun) is kept, one that
// exists with others fails the script with its name. `types` holds each
// type's attributes, in their order.
std::string PostgresCompositeScript(const EnumTypes& types, const std::set<std::string>& schemas,
                                    const SchemaPlacement& placed = {});

// A PostgreSQL table's source text whose columns (and casts) name a type of
// `types` by its bare name: the name qualified by the schema the type is
// made in, so that the table's script finds it whatever its search path
// holds. The type of the table's own schema is meant where two schemas have
// one of that name. Only names of lower-case letters, digits and
// underscores are qualified (the grammar reads no quoted type name);
// others stay as written.
std::string QualifyEnumColumns(const EnumTypes& types, const std::string& tableSchema, const std::string& script,
                               const SchemaPlacement& placed);

} // namespace reading
