// The interfaces of the event channel to the parent process.
//
// An event is one JSON object {"type": <type name>, "data": <its fields>}
// sent as one zlib-compressed UDP datagram to 127.0.0.1 at the port the
// parent gave. The sending side needs an IEvent and an IEventSender
// (SocketEventSender); the receiving side registers an IEventCreator per
// type name, which turns "data" back into an event, and IEventHandlers that
// get the events (EventReceiver, SocketEventReceiver).
//
// The slot orders below are shared by the converter, the launcher and the
// wizard: keep them.
#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>

class IEvent {
public:
    virtual ~IEvent() = default;
    // The class-wide type name (kType of the event class).
    virtual std::string type() = 0;
    // The "data" object of the datagram.
    virtual rapidjson::Document serialize() const = 0;
};

class IEventSender {
public:
    virtual ~IEventSender() = default;
    // Sends one event; delivery is not confirmed.
    virtual void send(const std::shared_ptr<IEvent>& event) = 0;
};

class IEventCreator {
public:
    virtual ~IEventCreator() = default;
    // The type name of the events it makes.
    virtual std::string type() const = 0;
    // The event made from the datagram's "data" (a null value when it had
    // none); empty when no event is made.
    virtual std::shared_ptr<IEvent> createEvent(const rapidjson::Value& data) = 0;
};

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual bool canHandle(std::string type) = 0;
    virtual void handle(const std::shared_ptr<IEvent>& event) = 0;
};
