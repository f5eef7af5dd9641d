// "import_report": the final counts of an import run, which the launcher
// sends once at its end; -1 means the launcher gives no count.
#pragma once

#include "channel/IEvent.h"

#include <cstdint>
#include <memory>
#include <string>

class ImportEvent_ObjectsToWizzard : public IEvent {
public:
    static const std::string kType;

    ImportEvent_ObjectsToWizzard(std::int32_t success, std::int32_t fail, std::int32_t warnings)
        : m_success(success), m_fail(fail), m_warnings(warnings)
    {
    }

    std::string type() override { return kType; }
    // {"success_import", "fail_import", "warnings_import"}, integers, in
    // this order.
    rapidjson::Document serialize() const override;

    std::int32_t success() const { return m_success; }
    std::int32_t fail() const { return m_fail; }
    std::int32_t warnings() const { return m_warnings; }

private:
    std::int32_t m_success;
    std::int32_t m_fail;
    std::int32_t m_warnings;
};

using ImportEvent_ObjectsToWizzardPtr = std::shared_ptr<ImportEvent_ObjectsToWizzard>;

// Always makes an event; a count that is missing or no 32-bit integer is 0.
class ImportEventCreator_ObjectsToWizzard : public IEventCreator {
public:
    std::string type() const override { return ImportEvent_ObjectsToWizzard::kType; }
    std::shared_ptr<IEvent> createEvent(const rapidjson::Value& data) override;
};
