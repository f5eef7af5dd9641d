// The object list that the converter sends to the parent: one item per
// object of the run so far, with its type word, its name as the report model
// holds it and its status word. "export_report" carries it for database
// runs, "quillet_report" for application-conversion runs.
#pragma once

#include "channel/IEvent.h"
#include "strings/U8CString.h"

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
};

using ObjectsToWED = std::vector<ObjectToWED>;

namespace ObjectsReport {

// {"object_info": [{"type", "name", "status"}, ...]}
rapidjson::Document Serialize(const ObjectsToWED& items);

// The items of "object_info", in order; a member that is missing or holds
// no string gives empty text, an element that is no object an empty item,
// and a missing or ill-typed "object_info" no items.
ObjectsToWED Read(const rapidjson::Value& data);

} // namespace ObjectsReport
