// The launcher's sender of progress and final events to the wizard. The
// number of steps is the number of sub-script calls (". ./" at a line's
// start) in the import script; each finished sub-script sends the fraction
// done, capped at 0.95, and the end of the run sends the final counts of
// the report controller. Where the report data gives the rows the run
// exported, each progress event also says the rows loaded so far and those
// rows, and a client's count of rows sends one more. Nothing is sent
// without a port.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
    // A sub-script ended; rowsLoaded: the rows loaded so far.
    void FinishScript(std::uint64_t rowsLoaded = 0);
    // The rows loaded so far changed (the fraction stays); sent only when
    // they did and the exported rows are known.
    void SendRows(std::uint64_t rowsLoaded);
    void SendFinalMesssage();

    std::uint16_t Port() const { return m_port; }
    bool IsEnabled() const { return m_enabled; }
    std::uint16_t TotalScripts() const { return m_totalScripts; }
    std::uint16_t FinishedScripts() const { return m_finishedScripts; }

    static CWizzardInspectionController* m_controller;

private:
    CWizzardInspectionController() = default;
    void Send(std::uint64_t rowsLoaded);
    std::uint64_t RowsTotal();

    bool m_enabled = false;
    std::uint16_t m_finishedScripts = 0;
    std::uint16_t m_totalScripts = 0;
    double m_progress = 0;
    // The rows last sent; -1 before any.
    std::int64_t m_rowsSent = -1;
    std::optional<std::uint64_t> m_rowsTotal;
    std::shared_ptr<IEventSender> m_sender;
    std::uint16_t m_port = 0;
};

} // namespace Vqa
