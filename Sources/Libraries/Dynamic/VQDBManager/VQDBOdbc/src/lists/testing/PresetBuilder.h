// A query builder whose DBMS set and generic set are one given query-set
// text: a test serves exactly the variants it writes.
#pragma once

#include "queries/VQDBQueries.h"

#include <string>

namespace VQDBTesting {

class PresetBuilder : public CQueryBuilder {
public:
    explicit PresetBuilder(const std::string& set)
    {
        m_dbmsSetText = set;
        m_allSetText = set;
    }
};

} // namespace VQDBTesting
