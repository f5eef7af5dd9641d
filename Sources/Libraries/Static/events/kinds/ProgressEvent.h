// "progress": the fraction of the run done (0 to 1) and the sender's process
// id. "progress" is always written as a floating-point number: the wizard
// drops a progress given as an integer.
#pragma once

#include "channel/IEvent.h"

#include <cstdint>
#include <memory>
#include <string>

class ProgressEvent : public IEvent {
public:
    static const std::string kType;

    ProgressEvent(double progress, std::int32_t pid) : m_progress(progress), m_pid(pid) {}

    std::string type() override { return kType; }
    // {"pid": <integer>, "progress": <double>}
    rapidjson::Document serialize() const override;

    double progress() const { return m_progress; }
    std::int32_t pid() const { return m_pid; }

private:
    double m_progress;
    std::int32_t m_pid;
};

using ProgressEventPtr = std::shared_ptr<ProgressEvent>;

// No event without a floating-point "progress"; the process id is "pid"
// when it holds an unsigned integer, else this process's own.
class ProgressEventCreator : public IEventCreator {
public:
    std::string type() const override { return ProgressEvent::kType; }
    std::shared_ptr<IEvent> createEvent(const rapidjson::Value& data) override;
};
