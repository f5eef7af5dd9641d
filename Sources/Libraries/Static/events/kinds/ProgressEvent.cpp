#include "kinds/ProgressEvent.h"

#include <unistd.h>

#include <cmath>

const std::string ProgressEvent::kType = "progress";

rapidjson::Document ProgressEvent::serialize() const
{
    rapidjson::Document data(rapidjson::kObjectType);
    auto& allocator = data.GetAllocator();
    data.AddMember("pid", rapidjson::Value(m_pid), allocator);
    // JSON has no NaN or infinity; a writer given one would end the text.
    data.AddMember("progress", rapidjson::Value(std::isfinite(m_progress) ? m_progress : 0.0), allocator);
    return data;
}

std::shared_ptr<IEvent> ProgressEventCreator::createEvent(const rapidjson::Value& data)
{
    if (!data.IsObject())
        return nullptr;
    const auto progress = data.FindMember("progress");
    if (progress == data.MemberEnd() || !progress->value.IsDouble())
        return nullptr;
    std::int32_t pid = static_cast<std::int32_t>(getpid());
    const auto given = data.FindMember("pid");
    if (given != data.MemberEnd() && given->value.IsUint())
        pid = static_cast<std::int32_t>(given->value.GetUint());
    return std::make_shared<ProgressEvent>(progress->value.GetDouble(), pid);
}
