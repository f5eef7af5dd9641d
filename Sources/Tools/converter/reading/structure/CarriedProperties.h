// The properties of a PostgreSQL source's tables, views and their parts
// that the table and view writers do not carry (UNLOGGED, storage
// parameters and view options, a check's NO INHERIT, a unique constraint
// whose NULLs are not distinct, extended statistics, a trigger's state):
// PostgreSQL into PostgreSQL they are set again from the catalogue's own
// values by statements that run after the objects are made and their rows
// loaded. What cannot be set safely that way stays named for manual work.
#pragma once

#include "reading/structure/EnumTypes.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace reading {

// One row per property (kind, schema_name, object_name as the names of
// PostgresNotConvertedQuery give them; table_name, part_name, option_name,
// option_value, part_schema, definition, stat_target), objects of
// extensions and of the system schemas left out. Extended statistics only
// `withStatistics` (the server's text of their columns is PostgreSQL 14's).
std::string PostgresCarriedPropertiesQuery(bool withStatistics);

struct CarriedProperties {
    std::string statements;  // one statement a line, names quoted for the target
    // The same statements by the kind of object each alters, under the word
    // of the general script's arguments that makes that kind ("table",
    // "view", "trigger"): a run of the import for some kinds only sets the
    // properties of the objects it makes.
    std::map<std::string, std::string> parts;
    // (kind, schema, object name) of each property the statements set.
    std::set<std::tuple<std::string, std::string, std::string>> carried;
};

// The statements for the rows of the query result document `result` whose
// relation (schema, table) is in `relations` (and, for a trigger's state,
// whose trigger is too), each in the schema `placed` gives. A row whose
// option name is not a word of PostgreSQL's reloptions, whose definition
// is not of the form the server writes, or whose state is unknown, is not
// carried.
CarriedProperties CarryPostgresProperties(const std::string& result,
                                          const std::set<std::pair<std::string, std::string>>& relations,
                                          const SchemaPlacement& placed);

} // namespace reading
