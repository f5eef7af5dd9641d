// The launcher's sender of progress and final events to the wizard. The
// number of steps is the number of sub-script calls (". ./" at a line's
// start) in the import script; each finished sub-script sends the fraction
// done, capped at 0.95, and the end of the run sends the final counts of
// the report controller. Nothing is sent without a port.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "channel/IEvent.h"

namespace Vqa {

// The start of a script line that runs a sub-script.
inline constexpr const char* VQIMLA_SCRIPT_CALL = ". ./";

class CWizzardInspectionController {
public:
    static CWizzardInspectionController* GetInstance();

    // Opens the channel to 127.0.0.1:port and counts the calls in the
    // script; port 0 or a second call does nothing.
    void Init(std::uint16_t port, const std::string& scriptPath);
    void FinishScript();
    void SendFinalMesssage();

    std::uint16_t Port() const { return m_port; }
    bool IsEnabled() const { return m_enabled; }
    std::uint16_t TotalScripts() const { return m_totalScripts; }
    std::uint16_t FinishedScripts() const { return m_finishedScripts; }

    static CWizzardInspectionController* m_controller;

private:
    CWizzardInspectionController() = default;

    bool m_enabled = false;
    std::uint16_t m_finishedScripts = 0;
    std::uint16_t m_totalScripts = 0;
    std::shared_ptr<IEventSender> m_sender;
    std::uint16_t m_port = 0;
};

} // namespace Vqa
