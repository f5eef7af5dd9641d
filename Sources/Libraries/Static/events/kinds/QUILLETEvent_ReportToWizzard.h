// "quillet_report": the object list of an application-conversion run, in the
// form of "export_report".
#pragma once

#include "kinds/ObjectsReport.h"

// Keeps its own object list and leaves the JSON form to ObjectsReport, so a change there changes
// this event's text as well.
class QUILLETEvent_ReportToWizzard : public IEvent {
public:
    static const std::string kType;

    explicit QUILLETEvent_ReportToWizzard(ObjectsToWED items) : m_items(std::move(items)) {}

    std::string type() override { return kType; }
    rapidjson::Document serialize() const override { return ObjectsReport::Serialize(m_items); }

    const ObjectsToWED& items() const { return m_items; }

private:
    ObjectsToWED m_items;
};

class QUILLETEventCreator_ReportToWizzard : public IEventCreator {
public:
    std::string type() const override { return QUILLETEvent_ReportToWizzard::kType; }
    // Makes no check of its own: what becomes of malformed data is settled by ObjectsReport::Read,
    // and the event takes whatever list it returns.
    std::shared_ptr<IEvent> createEvent(const rapidjson::Value& data) override
    {
        return std::make_shared<QUILLETEvent_ReportToWizzard>(ObjectsReport::Read(data));
    }
};
