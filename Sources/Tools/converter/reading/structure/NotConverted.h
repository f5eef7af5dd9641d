// The objects of a PostgreSQL source that no list of the run reads and no
// rule set converts (aggregates, rules, table inheritance, partitions, enum,
// composite and range types, row security policies): read once after the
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

// The rows of a query result document (<Result><Row a="..." .../></Result>,
// attribute values escaped) as objects; rows without a kind are skipped.
std::vector<NotConvertedObject> ParseNotConverted(const std::string& result);

// The log text for the objects of the given schemas (every schema when the
// set is empty): one line per object, then the count per kind. Empty when
// there is none.
std::string NotConvertedText(const std::vector<NotConvertedObject>& objects, const std::set<std::string>& schemas);

} // namespace reading
