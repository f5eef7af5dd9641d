#include "controllers/ReportController.h"

namespace Vqa {

CReportController* CReportController::m_controller = nullptr;

CReportController* CReportController::GetInstance()
{
    if (!m_controller)
        m_controller = new CReportController();
    return m_controller;
}

int CReportController::Init(bool, const Vqe::VQEstring&, const Vqe::VQEstring&, const Vqe::VQEstring&)
{
    m_initialized = true;
    return 0;
}

void CReportController::CloseReport() {}

} // namespace Vqa
