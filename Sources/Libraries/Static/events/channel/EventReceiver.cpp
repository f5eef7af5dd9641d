#include "channel/EventReceiver.h"

#include <stdexcept>

void EventReceiver::registerEventCreator(const std::shared_ptr<IEventCreator>& creator)
{
    if (!creator)
        return;
    if (!m_creators.emplace(creator->type(), creator).second)
        throw std::runtime_error("Factory with the specified type already registered.");
}

void EventReceiver::registerEventHandler(const std::shared_ptr<IEventHandler>& handler)
{
    if (handler)
        m_handlers.push_back(handler);
}

void EventReceiver::processEvent(const rapidjson::Value& message)
{
    if (!message.IsObject())
        return;
    const auto type = message.FindMember("type");
    if (type == message.MemberEnd() || !type->value.IsString())
        return;
    const std::string name(type->value.GetString(), type->value.GetStringLength());
    const auto creator = m_creators.find(name);
    if (creator == m_creators.end())
        return;
    static const rapidjson::Value kNull;
    const auto data = message.FindMember("data");
    const std::shared_ptr<IEvent> event =
        creator->second->createEvent(data == message.MemberEnd() ? kNull : data->value);
    if (!event)
        return;
    for (const auto& handler : m_handlers) {
        if (handler->canHandle(name))
            handler->handle(event);
    }
}
