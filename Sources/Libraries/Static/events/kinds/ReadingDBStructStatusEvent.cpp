/*
 * Carries one status word through the JSON member "status"; a read without it throws instead of
 * giving an empty status.
 */
#include "kinds/ReadingDBStructStatusEvent.h"

#include "kinds/EventMembers.h"

#include <stdexcept>

const std::string ReadingDBStructStatusEvent::kType = "reading_db_struct_status";

rapidjson::Document ReadingDBStructStatusEvent::serialize() const
{
    rapidjson::Document data(rapidjson::kObjectType);
    data.AddMember("status", EventMembers::String(m_status, data.GetAllocator()), data.GetAllocator());
    return data;
}

std::shared_ptr<IEvent> ReadingDBStructStatusEventCreator::createEvent(const rapidjson::Value& data)
{
    if (data.IsObject()) {
        const auto status = data.FindMember("status");
        // The string is built from pointer and length, so a status with a NUL character inside is
        // kept whole.
        if (status != data.MemberEnd() && status->value.IsString())
            return std::make_shared<ReadingDBStructStatusEvent>(
                std::string(status->value.GetString(), status->value.GetStringLength()));
    }
    throw std::runtime_error("The reading_db_struct_status event has no status text.");
}
