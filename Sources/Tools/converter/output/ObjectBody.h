// What follows a database object's converted text in its file, by object
// type and target: an empty line, the delimiter, a slash, "#" or "GO" line,
// or a MySQL DELIMITER block, so that the target's client tool runs the
// file as it stands. A fixed decision table; the writer gathers its inputs.
#pragma once

#include "dbms/DBMSTypes.h"

#include <string>

namespace output {

struct BodyInputs {
    int type = -1;
    DB_VERSION_INFO target;
    DB_VERSION_INFO source;
    std::string delimiter;
    bool createdInTranslator = false;  // "TargetObjectCreatedInTranslator"
    std::string targetCommented;       // "TARGET_COMMENTED"
    std::string withoutDelimiter;      // "WITHOUT_DELIMITER"
    std::string exclude;               // "Exclude"
    std::string doNotAddDelimiter;     // "DoNotAddDelimiter"
    std::string logicalTable;          // "LOGICAL_TABLE"
    std::string viewUniqueIndex;       // "VIEW_UNQ_IDX"
};

// Appends the object's text `text` and its ending to `out`. True when a
// MySQL synonym of a routine was written (the driver's synonym delimiter
// flag).
bool AppendBody(const BodyInputs& in, std::string text, std::string& out);

} // namespace output
