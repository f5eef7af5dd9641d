/*
 * Converts object lists to and from the JSON that the export and quillet reports share, and
 * defines the type words of both. Reading is lenient: bad members become defaults instead of
 * errors.
 */
#include "kinds/ObjectsReport.h"

#include "kinds/EventMembers.h"
#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/QUILLETEvent_ReportToWizzard.h"

const std::string ExportEvent_ObjectsToWizzard::kType = "export_report";
const std::string QUILLETEvent_ReportToWizzard::kType = "quillet_report";

rapidjson::Document ObjectsReport::Serialize(const ObjectsToWED& items)
{
    rapidjson::Document data(rapidjson::kObjectType);
    auto& allocator = data.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const ObjectToWED& item : items) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("type", EventMembers::String(item.type, allocator), allocator);
        entry.AddMember("name", EventMembers::String(item.name.str(), allocator), allocator);
        entry.AddMember("status", EventMembers::String(item.status, allocator), allocator);
        // A count of 0 is written; -1 means unknown and is left out.
        if (item.rows >= 0)
            entry.AddMember("rows", rapidjson::Value(item.rows), allocator);
        // PushBack moves the entry into the list, so both must use the document's allocator.
        list.PushBack(entry, allocator);
    }
    data.AddMember("object_info", list, allocator);
    return data;
}

ObjectsToWED ObjectsReport::Read(const rapidjson::Value& data)
{
    ObjectsToWED items;
    if (!data.IsObject())
        return items;
    const auto list = data.FindMember("object_info");
    if (list == data.MemberEnd() || !list->value.IsArray())
        return items;
    for (const rapidjson::Value& element : list->value.GetArray()) {
        ObjectToWED item;
        item.type = EventMembers::Text(element, "type");
        item.name = Vqe::U8CString(EventMembers::Text(element, "name"));
        item.status = EventMembers::Text(element, "status");
        // Text checks for an object itself, but FindMember needs this check before it.
        if (element.IsObject()) {
            const auto rows = element.FindMember("rows");
            if (rows != element.MemberEnd() && rows->value.IsInt64() && rows->value.GetInt64() >= 0)
                item.rows = rows->value.GetInt64();
        }
        // Added even when the element was unusable, so positions match the array.
        items.push_back(std::move(item));
    }
    return items;
}
