// The object list that the converter sends to the parent: one item per
// object of the run so far, with its type word, its name as the report model
// holds it and its status word, and for a table whose data was exported its
// row count. "export_report" carries it for database runs, "quillet_report"
// for application-conversion runs.
#pragma once

#include "channel/IEvent.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ObjectToWED {
    // "TABLE", "VIEW", "SYNONYM", "SEQUENCE", "STORED_PROCEDURE", "FUNCTION",
    // "TRIGGER", "PACKAGE", "USER_ACCOUNT", "USER_DEFINED_TYPES", ...
    std::string type;
    Vqe::U8CString name;
    // "processing", "ok", "ok_skip_import", "failed", "stage_1_ok", ...
    std::string status;
    // The rows exported, or while a table's data is exported the rows so
    // far; -1 when none are known (no table, data not yet begun). Sent only
    // when known, so older readers see no change.
    std::int64_t rows = -1;
};

using ObjectsToWED = std::vector<ObjectToWED>;

namespace ObjectsReport {

// {"object_info": [{"type", "name", "status"[, "rows"]}, ...]}
rapidjson::Document Serialize(const ObjectsToWED& items);

// The items of "object_info", in order; a member that is missing or holds
// no string gives empty text (rows: -1 unless a whole number of 0 or more),
// an element that is no object an empty item, and a missing or ill-typed
// "object_info" no items.
ObjectsToWED Read(const rapidjson::Value& data);

} // namespace ObjectsReport
