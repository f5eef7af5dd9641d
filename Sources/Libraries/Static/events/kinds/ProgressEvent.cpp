/*
 * Turns a progress report into a JSON object and back. The creator checks each member before
 * reading it, as rapidjson's getters assert the type they are asked for, and passes -1 for row
 * counts it cannot use; serialize() takes a negative count as the sign to leave both out.
 */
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
    // 0 of 0 rows counts as known and is written.
    if (m_rows >= 0 && m_rowsTotal >= 0) {
        data.AddMember("rows", rapidjson::Value(static_cast<int64_t>(m_rows)), allocator);
        data.AddMember("rows_total", rapidjson::Value(static_cast<int64_t>(m_rowsTotal)), allocator);
    }
    return data;
}

std::shared_ptr<IEvent> ProgressEventCreator::createEvent(const rapidjson::Value& data)
{
    if (!data.IsObject())
        return nullptr;
    const auto progress = data.FindMember("progress");
    // IsDouble() is true for 0.5 or 1.0 but false for a plain 1, which rapidjson parses as an
    // integer; so 1 gives no event.
    if (progress == data.MemberEnd() || !progress->value.IsDouble())
        return nullptr;
    std::int32_t pid = static_cast<std::int32_t>(getpid());
    const auto given = data.FindMember("pid");
    if (given != data.MemberEnd() && given->value.IsUint())
        pid = static_cast<std::int32_t>(given->value.GetUint());
    std::int64_t rows = -1;
    std::int64_t total = -1;
    const auto done = data.FindMember("rows");
    const auto all = data.FindMember("rows_total");
    if (done != data.MemberEnd() && all != data.MemberEnd() && done->value.IsInt64() && all->value.IsInt64() &&
        done->value.GetInt64() >= 0 && all->value.GetInt64() >= 0) {
        rows = done->value.GetInt64();
        total = all->value.GetInt64();
    }
    return std::make_shared<ProgressEvent>(progress->value.GetDouble(), pid, rows, total);
}
