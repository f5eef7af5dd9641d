/*
 * Turns the progress of a running import into events on a socket. Init has to come first: it opens
 * the sender and counts the steps, and until then the other calls return without sending.
 * FinishScript advances the fraction and SendRows only the row count; both end in Send, which adds
 * the rows when the exported total is known. The final event reads its counts from the report
 * controller, so they must be set before it.
 */
#include "controllers/WizzardInspectionController.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

#include "channel/SocketEventSender.h"
#include "controllers/ReportController.h"
#include "kinds/ImportEvent_ObjectsToWizzard.h"
#include "kinds/ProgressEvent.h"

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
    if (m_enabled || port == 0)
        return;
    m_enabled = true;
    m_port = port;
    m_sender = std::make_shared<SocketEventSender>(port);
    std::ifstream script(scriptPath, std::ios::in | std::ios::binary);
    std::string line;
    // A script that cannot be opened leaves the total at 0, and FinishScript then returns before
    // dividing by it.
    while (script && std::getline(script, line))
        if (line.rfind(VQIMLA_SCRIPT_CALL, 0) == 0)
            ++m_totalScripts;
}

void CWizzardInspectionController::FinishScript(std::uint64_t rowsLoaded)
{
    if (!m_enabled || m_totalScripts == 0 || !m_sender)
        return;
    ++m_finishedScripts;
    // Four calls give 0.25, 0.5, 0.75 and then 0.95 instead of 1; further finishes stay there.
    m_progress = std::min(static_cast<double>(m_finishedScripts) / static_cast<double>(m_totalScripts), 0.95);
    Send(rowsLoaded);
}

void CWizzardInspectionController::SendRows(std::uint64_t rowsLoaded)
{
    if (!m_enabled || !m_sender || static_cast<std::int64_t>(rowsLoaded) == m_rowsSent)
        return;
    if (RowsTotal() == 0)
        return;
    Send(rowsLoaded);
}

std::uint64_t CWizzardInspectionController::RowsTotal()
{
    // The report data is read before the script runs and its exported rows
    // do not change: they are summed once, not on every client's count.
    if (!m_rowsTotal && CReportController::GetInstance()->IsInitialized())
        m_rowsTotal = CReportController::GetInstance()->ExportedRowsTotal();
    // Nothing is stored while the report is not initialised, so a later call can still find the
    // total.
    return m_rowsTotal.value_or(0);
}

void CWizzardInspectionController::Send(std::uint64_t rowsLoaded)
{
    const std::uint64_t total = RowsTotal();
    const auto pid = static_cast<std::int32_t>(::getpid());
    // The rows go along only when the run's records give the rows to load.
    if (total == 0) {
        m_sender->send(std::make_shared<ProgressEvent>(m_progress, pid));
        return;
    }
    // Remembered so that SendRows skips an unchanged count. The initial -1 lets a first count of 0
    // through.
    m_rowsSent = static_cast<std::int64_t>(rowsLoaded);
    m_sender->send(
        std::make_shared<ProgressEvent>(m_progress, pid, m_rowsSent, static_cast<std::int64_t>(total)));
}

void CWizzardInspectionController::SendFinalMesssage()
{
    if (!m_enabled || !m_sender)
        return;
    CReportController* report = CReportController::GetInstance();
    m_sender->send(std::make_shared<ImportEvent_ObjectsToWizzard>(static_cast<std::int32_t>(report->SuccessCount()),
                                                                   static_cast<std::int32_t>(report->FailedCount()),
                                                                   static_cast<std::int32_t>(report->WarningCount())));
}

} // namespace Vqa
