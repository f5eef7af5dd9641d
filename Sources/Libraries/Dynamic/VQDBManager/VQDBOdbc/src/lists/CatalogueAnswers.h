// The answer of one catalogue query that a reader runs on its own (a view's
// SHOW CREATE VIEW and properties, a column's exact default): the query run
// and traced in one place, and every text of its answer decoded whole by the
// one decoder of the row texts (VQDBUnescapeXML: the named entities and the
// character references, so a tab or a line break of a name or a value
// arrives as itself, never as "&#xA;").
#pragma once

#include "lists/ExecuteQuery.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VQDBLists {

// The result sets of `sql` on the session; none where the query fails,
// which the trace says under `caller`'s name.
std::vector<QueryResultSet> CatalogueSets(const std::shared_ptr<CODBCDatabaseSession>& session, const std::string& sql,
                                          const char* caller);

// The first row of the first of `sets`, column by column, its values
// decoded; empty where there is none.
std::vector<std::pair<std::string, std::string>> FirstRowValues(const std::vector<QueryResultSet>& sets);

// The first value of the first row of the first of `sets` that has one,
// decoded; nullopt where none has (NULL is an empty text).
std::optional<std::string> FirstValue(const std::vector<QueryResultSet>& sets);

} // namespace VQDBLists
