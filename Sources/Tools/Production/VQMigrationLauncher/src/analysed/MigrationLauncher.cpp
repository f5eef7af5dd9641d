#include "analysed/MigrationLauncher.h"

#include <filesystem>
#include <stdexcept>

#include "controllers/ReportController.h"
#include "trace/VQETrace.h"

#ifndef MORVANE_SUPPORT_EMAIL
#define MORVANE_SUPPORT_EMAIL "support@morvane.example"
#endif

namespace Vqa {

std::string MissingScriptError(const std::string& path)
{
    return "Initialization>\n\nError: The import process was not initiated because the import script (" + path +
           " file) is missed.\n\nSolution: Please re-run the conversion process and wait until it is completed and "
           "rerun the import. If the issue persists, kindly reach out to our support team at " MORVANE_SUPPORT_EMAIL
           " for further assistance.";
}

std::vector<Vqe::VQEstring> MigrationLauncher::SplitArgs(const std::string& value)
{
    std::vector<Vqe::VQEstring> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = value.find(';', start);
        Vqe::VQEstring piece;
        piece = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // "x;" gives one piece and ";" one empty piece: a trailing empty
        // piece after the last ";" is not one.
        if (end == std::string::npos) {
            if (!piece.empty() || pieces.empty())
                pieces.push_back(piece);
            break;
        }
        pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

int MigrationLauncher::Init(Vqe::VQEstring title)
{
    m_title = title;
    const Vqe::U8CString bat = Value("BAT");
    const Vqe::U8CString echoLog = Value("ECHOLOG");
    m_targetDb = Vqe::VQEstring(Value("D").c_str());
    m_targetHost = Vqe::VQEstring(Value("H").c_str());
    m_reportDir = Vqe::VQEstring(Value("RPT_DIR").c_str());
    m_scriptArgs = SplitArgs(Value("ARG").c_str());

    m_scriptPath = NormalizeScriptPath(bat);
    const Vqe::U8CString folder = ScriptFolder(m_scriptPath);
    m_scriptFolder = Vqe::VQEstring(folder.c_str());
    std::string echo = echoLog.c_str();
    for (char& c : echo)
        if (c == '\\')
            c = '/';
    if (echo.find('/') == std::string::npos && !folder.IsEmpty())
        echo = std::string(folder.c_str()) + "/" + echo;
    m_echoLogPath = Vqe::U8CString(echo);
    m_workDir = Vqe::VQEstring(WorkFolder(folder).c_str());

    Vqe::VQTrace::GetInstance()->SetDetailingLevel(Has("DEBUG") ? 4 : 3);

    if (Has("RPT")) {
        const int rc = CReportController::GetInstance()->Init(true, m_workDir, m_reportDir, m_targetDb);
        if (rc != 0)
            return rc;
        m_reportLogName = "import_log.html";
    }

    m_analyzer = std::make_shared<LogAnalyzer>();
    m_analyzer->SetOption(Vqe::VQOPT_PSZ, "ANALYZE_FILE", m_scriptPath.c_str());
    m_analyzer->SetOption(Vqe::VQOPT_PSZ, "import_ver_info", m_title.c_str());
    m_analyzer->SetOption(Vqe::VQOPT_PSZ, "import_db", m_targetDb.c_str());
    m_analyzer->SetOption(Vqe::VQOPT_PSZ, "import_host", m_targetHost.c_str());
    m_analyzer->SetOption(Vqe::VQOPT_PSZ, "export_path", m_scriptFolder.c_str());
    m_analyzer->SetOption(Vqe::VQOPT_PSZ, "report_dir", m_reportDir.c_str());

    // The throwing form: a status that cannot be read (no permission on a
    // folder of the path) is an error of its own, not a missing script.
    if (!std::filesystem::exists(std::filesystem::status(m_scriptPath.c_str())))
        throw std::logic_error(MissingScriptError(m_scriptPath.c_str()));

    m_analyzer->Init(Has("RPT"));
    return 0;
}

int MigrationLauncher::Make()
{
    Vqe::VQTrace::GetInstance()->Error("Migration launcher",
                                       "The analysed import run is not built yet: %s was not run. Use the generic "
                                       "launcher (switch D with a target without rule sets) to run it.",
                                       m_scriptPath.c_str());
    return 1;
}

} // namespace Vqa
