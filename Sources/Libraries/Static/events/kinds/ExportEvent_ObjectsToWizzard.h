// "export_report": the object list of a database run so far, sent each time
// the report model changes; every event carries the whole list.
#pragma once

#include "kinds/ObjectsReport.h"

class ExportEvent_ObjectsToWizzard : public IEvent {
public:
    static const std::string kType;

    explicit ExportEvent_ObjectsToWizzard(ObjectsToWED items) : m_items(std::move(items)) {}

    std::string type() override { return kType; }
    rapidjson::Document serialize() const override { return ObjectsReport::Serialize(m_items); }

    const ObjectsToWED& items() const { return m_items; }

private:
    ObjectsToWED m_items;
};

using ExportEvent_ObjectsToWizzardPtr = std::shared_ptr<ExportEvent_ObjectsToWizzard>;

class ExportEventCreator_ObjectsToWizzard : public IEventCreator {
public:
    std::string type() const override { return ExportEvent_ObjectsToWizzard::kType; }
    std::shared_ptr<IEvent> createEvent(const rapidjson::Value& data) override
    {
        return std::make_shared<ExportEvent_ObjectsToWizzard>(ObjectsReport::Read(data));
    }
};
