// The launcher's sender of progress and final events to the wizard. The
// event channel is not built into the launcher yet: Init records the port
// and the script but opens nothing, and nothing is ever sent.
#pragma once

#include <cstdint>
#include <string>

namespace Vqa {

class CWizzardInspectionController {
public:
    static CWizzardInspectionController* GetInstance();

    void Init(std::uint16_t port, const std::string& scriptPath);
    void SendFinalMesssage();

    std::uint16_t Port() const { return m_port; }
    bool IsEnabled() const { return m_enabled; }

    static CWizzardInspectionController* m_controller;

private:
    CWizzardInspectionController() = default;

    bool m_enabled = false;
    std::uint16_t m_port = 0;
    std::string m_scriptPath;
};

} // namespace Vqa
