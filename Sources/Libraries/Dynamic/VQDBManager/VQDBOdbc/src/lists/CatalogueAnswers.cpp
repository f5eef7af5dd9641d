/*
 * Runs one catalogue query and picks decoded texts out of its answer: CatalogueSets turns a
 * failure into an empty vector, which FirstRowValues and FirstValue then read as no row and no
 * value.
 */
#include "lists/CatalogueAnswers.h"

#include "bodies/ObjectBody.h"
#include "runtime/errors/MorvaneError.h"

namespace VQDBLists {

std::vector<QueryResultSet> CatalogueSets(const std::shared_ptr<CODBCDatabaseSession>& session, const std::string& sql,
                                          const char* caller)
{
    std::vector<QueryResultSet> sets;
    try {
        CODBCExecuteDatabaseQuery query(session, false);
        // A query can load and still answer "<Error/>", so both are checked before the sets are
        // taken.
        if (query.Load(Vqe::U8CString(sql)) == 0 && query.GetResult() != "<Error/>")
            sets = query.GetResultVect();
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", caller, Vqe::CurrentExceptionText().c_str());
    }
    return sets;
}

std::vector<std::pair<std::string, std::string>> FirstRowValues(const std::vector<QueryResultSet>& sets)
{
    std::vector<std::pair<std::string, std::string>> values;
    if (sets.empty() || sets.front().rows.empty())
        return values;
    for (const auto& [column, value] : sets.front().rows.front().values)
        values.emplace_back(column.str(), VQDBUnescapeXML(value).str());
    return values;
}

std::optional<std::string> FirstValue(const std::vector<QueryResultSet>& sets)
{
    // Sets without a row are passed over here, while FirstRowValues looks at the first set only.
    for (const QueryResultSet& set : sets)
        if (!set.rows.empty() && !set.rows.front().values.empty())
            return VQDBUnescapeXML(set.rows.front().values.front().second).str();
    return std::nullopt;
}

} // namespace VQDBLists
