// "rawstring": one text for the parent to show as it is.
#pragma once

#include "channel/IEvent.h"

#include <memory>
#include <string>

class RawStringEvent : public IEvent {
public:
    static const std::string kType;

    explicit RawStringEvent(std::string text) : m_text(std::move(text)) {}

    std::string type() override { return kType; }
    // {"text": <string>}
    rapidjson::Document serialize() const override;

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// A "text" that is missing or not a string gives an empty text.
class RawStringEventCreator : public IEventCreator {
public:
    std::string type() const override { return RawStringEvent::kType; }
    std::shared_ptr<IEvent> createEvent(const rapidjson::Value& data) override;
};
