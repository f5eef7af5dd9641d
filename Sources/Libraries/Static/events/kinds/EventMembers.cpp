/*
 * Reads and builds JSON strings for the event kinds, treating unusable members as empty text.
 */
#include "kinds/EventMembers.h"

std::string EventMembers::Text(const rapidjson::Value& data, const char* name)
{
    if (!data.IsObject())
        return std::string();
    const auto member = data.FindMember(name);
    if (member == data.MemberEnd() || !member->value.IsString())
        return std::string();
    // Passing the length keeps text with an embedded zero character whole.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

rapidjson::Value EventMembers::String(const std::string& text, rapidjson::Document::AllocatorType& allocator)
{
    return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}
