// The ready drop statement that a "DropTable" object gets for the
// conversion directions that have one, instead of its converted text.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <map>

struct DropTableKey {
    std::int64_t sourceType;
    std::int64_t sourceSubType;  // -1: any subtype
    std::int64_t targetType;
    std::int64_t targetSubType;
};

// Field by field, each as an unsigned number (so -1 sorts last).
bool operator<(const DropTableKey& a, const DropTableKey& b);

namespace DropTables {

// Format texts with three "%s", each standing for the table name.
extern const std::map<DropTableKey, const char*> DropTablesMap;

// The format of the direction, or of the same direction from any source
// subtype; null when the direction has none.
const char* Find(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target);

// The drop statement of a table. The format's places are the table name in
// the target's N'...' string literals (quotes doubled) and after "drop
// table" (a quoted identifier of the target, each part of a qualified name
// quoted): a name taken from the source can only name a table.
Vqe::U8CString Fill(const char* format, const Vqe::U8CString& name, const DB_VERSION_INFO& target);

} // namespace DropTables
