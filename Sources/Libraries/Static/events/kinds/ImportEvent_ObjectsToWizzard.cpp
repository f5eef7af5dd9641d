/*
 * Writes the three import counts as a JSON object and reads them back, replacing each unusable
 * count with 0 on its own.
 */
#include "kinds/ImportEvent_ObjectsToWizzard.h"

const std::string ImportEvent_ObjectsToWizzard::kType = "import_report";

rapidjson::Document ImportEvent_ObjectsToWizzard::serialize() const
{
    rapidjson::Document data(rapidjson::kObjectType);
    auto& allocator = data.GetAllocator();
    data.AddMember("success_import", rapidjson::Value(m_success), allocator);
    data.AddMember("fail_import", rapidjson::Value(m_fail), allocator);
    data.AddMember("warnings_import", rapidjson::Value(m_warnings), allocator);
    return data;
}

std::shared_ptr<IEvent> ImportEventCreator_ObjectsToWizzard::createEvent(const rapidjson::Value& data)
{
    // FindMember may only be called on an object, so data such as null is turned away first.
    auto count = [&data](const char* name) -> std::int32_t {
        if (!data.IsObject())
            return 0;
        const auto member = data.FindMember(name);
        // IsInt holds only for integers that fit 32 bits: -1 passes, while 1.5, "2" and 3000000000
        // count as 0.
        if (member == data.MemberEnd() || !member->value.IsInt())
            return 0;
        return member->value.GetInt();
    };
    const std::int32_t success = count("success_import");
    const std::int32_t fail = count("fail_import");
    const std::int32_t warnings = count("warnings_import");
    return std::make_shared<ImportEvent_ObjectsToWizzard>(success, fail, warnings);
}
