// Turns the enumerator names of DBMSs written in files (for instance in the
// conditions of the rule-stage map) into their values, and tells which values
// are databases, which are applications and for which statistics are kept.
#pragma once

#include "dbms/DBMSTypes.h"

#include <string_view>
#include <unordered_map>

namespace VQDB {

class NamesHelper {
public:
    // The process-wide table, built on first use (thread-safe) and read-only
    // afterwards.
    static const NamesHelper& getInstance();

    // The value whose enumerator name equals name exactly (case-sensitive, no
    // trimming), or 60 when there is none. A null name finds nothing.
    enVQDB_DATABASE_TYPE GetDBType(const char* name) const;

    // The lists follow the ranges of the enumeration, not the nature of each
    // product: values above 59 count as applications, 129 and 130 as
    // databases.
    bool isDatabase(long long type) const;
    bool isApp(long long type) const;
    bool isNeedStatisticsCollection(long long type) const;
    // Whether the value lies in the enumeration's range 0..130 (60 and 128
    // included).
    static bool isValid(long long type);

private:
    NamesHelper();

    std::unordered_map<std::string_view, enVQDB_DATABASE_TYPE> typesByName;
};

} // namespace VQDB
