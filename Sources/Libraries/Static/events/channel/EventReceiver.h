// EventReceiver: the receiving side's registry of event factories (one per
// type name) and handlers. A received message {"type", "data"} is made into
// an event by the factory of its type and handed to every handler that
// wants that type, in registration order; a type without a factory is
// ignored.
#pragma once

#include "channel/IEvent.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class EventReceiver {
public:
    virtual ~EventReceiver() = default;

    // Throws std::runtime_error when a factory of that type is registered.
    void registerEventCreator(const std::shared_ptr<IEventCreator>& creator);
    void registerEventHandler(const std::shared_ptr<IEventHandler>& handler);

    // Exceptions of a factory or a handler pass through.
    void processEvent(const rapidjson::Value& message);

private:
    std::map<std::string, std::shared_ptr<IEventCreator> > m_creators;
    std::vector<std::shared_ptr<IEventHandler> > m_handlers;
};
