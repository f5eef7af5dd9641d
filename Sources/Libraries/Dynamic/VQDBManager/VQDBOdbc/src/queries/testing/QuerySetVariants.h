// The variants of a built-in query set, one by one: each comes back as a
// set of its own without conditions, so that a test builder fills exactly
// that variant's body with the test's parameters.
#pragma once

#include "queries/VQDBQueries.h"

#include <map>
#include <string>
#include <vector>

namespace morvane::testing {

struct QueryVariant {
    std::string kind;        // the Queries name
    int index = 0;           // position among the kind's variants
    std::map<std::string, std::string> conditions;  // the Query's attributes
    std::string singleSet;   // a query set holding only this variant, unconditioned
    bool emptyBody = false;
};

std::vector<QueryVariant> VariantsOf(const std::string& setText);

// A builder over given set texts.
class SetBuilder : public CQueryBuilder {
public:
    SetBuilder(DB_VERSION_INFO version, std::string dbmsSet, std::string allSet)
        : CQueryBuilder(version)
    {
        m_dbmsSetText = std::move(dbmsSet);
        m_allSetText = std::move(allSet);
    }
};

// The text of one variant with the parameters filled in.
std::string BuildVariant(const QueryVariant& v, DB_VERSION_INFO version, CQueryBuilder::Params params);

} // namespace morvane::testing
