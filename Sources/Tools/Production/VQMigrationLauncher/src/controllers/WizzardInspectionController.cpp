#include "controllers/WizzardInspectionController.h"

namespace Vqa {

CWizzardInspectionController* CWizzardInspectionController::m_controller = nullptr;

CWizzardInspectionController* CWizzardInspectionController::GetInstance()
{
    if (!m_controller)
        m_controller = new CWizzardInspectionController();
    return m_controller;
}

void CWizzardInspectionController::Init(std::uint16_t port, const std::string& scriptPath)
{
    m_port = port;
    m_scriptPath = scriptPath;
}

void CWizzardInspectionController::SendFinalMesssage() {}

} // namespace Vqa
