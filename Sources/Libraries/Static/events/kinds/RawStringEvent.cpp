/*
 * Carries one string through the JSON member "text"; writer and reader must agree on that name,
 * since a text not found is read as empty.
 */
#include "kinds/RawStringEvent.h"

#include "kinds/EventMembers.h"

const std::string RawStringEvent::kType = "rawstring";

rapidjson::Document RawStringEvent::serialize() const
{
    rapidjson::Document data(rapidjson::kObjectType);
    data.AddMember("text", EventMembers::String(m_text, data.GetAllocator()), data.GetAllocator());
    return data;
}

std::shared_ptr<IEvent> RawStringEventCreator::createEvent(const rapidjson::Value& data)
{
    return std::make_shared<RawStringEvent>(EventMembers::Text(data, "text"));
}
