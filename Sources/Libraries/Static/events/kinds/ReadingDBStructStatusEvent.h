// "reading_db_struct_status": how reading the source's structure ended; the
// converter sends "OK", "Failed" or another word.
#pragma once

#include "channel/IEvent.h"

#include <memory>
#include <string>

class ReadingDBStructStatusEvent : public IEvent {
public:
    static const std::string kType;

    explicit ReadingDBStructStatusEvent(std::string status) : m_status(std::move(status)) {}

    std::string type() override { return kType; }
    // {"status": <string>}
    rapidjson::Document serialize() const override;

    const std::string& status() const { return m_status; }

private:
    std::string m_status;
};

using ReadingDBStructStatusEventPtr = std::shared_ptr<ReadingDBStructStatusEvent>;

// A "status" that is missing or not a string throws std::runtime_error.
class ReadingDBStructStatusEventCreator : public IEventCreator {
public:
    std::string type() const override { return ReadingDBStructStatusEvent::kType; }
    std::shared_ptr<IEvent> createEvent(const rapidjson::Value& data) override;
};
