#include "analysed/MigrationLauncher.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "controllers/ReportController.h"
#include "controllers/WizzardInspectionController.h"
#include "files/RunMarker.h"
#include "files/VQFile.h"
#include "log/VqimlaLogger.h"
#include "trace/VQETrace.h"

namespace Vqa {

std::string MissingScriptError(const std::string& path)
{
    return "Initialization>\n\nError: The import process was not initiated because the import script (" + path +
           " file) is missed.\n\nSolution: Please re-run the conversion process and wait until it is completed and "
           "rerun the import. If the issue persists, the conversion's log and its report (reports/index.html) "
           "name what stopped it.";
}

std::string RunMarkerError(const std::string& problem)
{
    return "Initialization>\n\nError: The import process was not initiated because " + problem;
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
        // A script path without a folder keeps the log under the work
        // folder, not at the file system's root.
        const Vqe::VQEstring base = m_scriptFolder.empty() ? m_workDir : m_scriptFolder;
        VqimlaLogger::GetInstance()->CreateAndOpenReportLog(base, Vqe::VQEstring(), m_targetDb, m_targetHost,
                                                            "import_log.html", Vqe::TraceInfo, m_reportDir);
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
    // A general script of a run that did not finish, or of another run than
    // the data files beside it, is never imported.
    std::vector<std::string> changed;
    if (const std::string problem = Vqe::RunMarker::Check(m_scriptPath.c_str(), &changed); !problem.empty())
        throw std::logic_error(RunMarkerError(problem));
    // One import of a folder at a time: a second one beside a first that
    // still loads (or whose clients do) would load the tables twice.
    try {
        m_lock = std::make_unique<ImportLock>(m_scriptPath.c_str());
    } catch (const std::runtime_error& refusal) {
        throw std::logic_error(RunMarkerError(refusal.what()));
    }
    for (const std::string& warning : changed) {
        Vqe::VQTrace::GetInstance()->Write(Vqe::TraceWarning, nullptr, "Warning: %s.", warning.c_str());
        std::printf("Warning: %s.\n", warning.c_str());
    }
    std::fflush(stdout);

    m_analyzer->Init(Has("RPT"));
    return 0;
}

int MigrationLauncher::Make()
{
    const std::int32_t result = RunImportScript();
    VqimlaLogger* log = VqimlaLogger::GetInstance();
    log->FinishReportLog(m_title);
    if (Has("RPT"))
        log->CloseReportLog();
    if (m_stopSignal != 0)
        return 128 + m_stopSignal;
    return result > 0 ? 1 : 0;
}

std::shared_ptr<ImpLogAnalyzerActionManager> MigrationLauncher::Actions() const
{
    auto rules = m_analyzer ? m_analyzer->GetRulesManager() : nullptr;
    return rules ? rules->GetActionManager() : nullptr;
}

std::int32_t MigrationLauncher::RunImportScript()
{
    std::vector<std::string> argv;
    std::string stage;
    for (const auto& piece : m_scriptArgs) {
        argv.push_back(piece.str());
        stage += piece.str() + " ";
    }
    argv.emplace_back("2>&1");
    const std::string script = m_scriptPath.c_str();
    VqimlaLogger* log = VqimlaLogger::GetInstance();
    Vqe::VQTrace* trace = Vqe::VQTrace::GetInstance();
    log->WriteActionBegin("Start child process: %s", (script + " " + stage).c_str());
    m_analyzer->SetImportStage(Vqe::VQEstring(stage.c_str()));

    auto report = [trace](const std::string& text) {
        trace->Write(Vqe::TraceError, nullptr, "%s", text.c_str());
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    };
    std::int32_t errors = 0;
    try {
        const ChildRunResult run = RunChild(
            script, argv,
            [&](const std::string& line) {
                Vqe::VQEstring text;
                text = line + "\n";
                m_analyzer->AddInput(text);
                errors += m_analyzer->Analyze(1);
                // The line just analysed: a client's count of loaded rows
                // belongs to the object it announced last, and the wizard
                // follows the rows.
                if (auto actions = Actions())
                    if (actions->NoteLoadedRows(line, m_analyzer->GetAnalyzeStorage()->GetPos() - 1))
                        CWizzardInspectionController::GetInstance()->SendRows(actions->RowsLoaded());
            },
            m_lock.get());
        // The signal handler only noted the stop (and passed it on to the
        // script's group); what it means for the log and the report is done
        // here, once the script's last line has been read.
        m_stopSignal = run.stopSignal;
        errors += m_analyzer->Analyze(1);
        const auto actions = Actions();
        // A script that failed is no clean import, whatever its output said.
        if (run.stopSignal != 0) {
            ++errors;
            const std::string text = "The import was stopped by signal " + std::to_string(run.stopSignal) + " (" +
                                     strsignal(run.stopSignal) +
                                     "): tables it was loading may be partly loaded; run the import again to load "
                                     "them whole\n";
            // Said once: the log's error line reaches the console, the trace
            // and the HTML log already, and is what the user reads.
            const std::uint64_t position = m_analyzer->GetAnalyzeStorage()->GetPos();
            log->Error(position, "Import script", "%s", text.c_str());
            // The script never reached its end, where the counts are written:
            // what the import did up to the stop is written now.
            if (actions)
                actions->StopImport(position);
        } else if (run.signalled || run.exitCode != 0) {
            ++errors;
            const std::uint64_t position = m_analyzer->GetAnalyzeStorage()->GetPos();
            if (run.signalled)
                log->Error(position, "Import script", "Import script %s ended by signal %d", script.c_str(),
                           run.exitCode);
            else
                log->Error(position, "Import script", "Import script %s ended with exit code %d", script.c_str(),
                           run.exitCode);
            // A script that ended before the import's end (no password
            // given, a refused login in its first step) leaves objects it
            // never reached: the report says so of each, instead of keeping
            // what an earlier import of the folder wrote on them.
            if (actions)
                actions->EndUnfinishedImport(position);
        }
        if (actions)
            errors += actions->LoadErrors();
        // A script that ran no object's script (an import stage the
        // general script does not know, a script of another target, a
        // folder without objects) imported nothing: no success either.
        if (run.stopSignal == 0 && errors == 0 && actions) {
            bool any = false;
            for (const ImportObject& object : actions->Stat().Objects())
                any = any || !object.additional;
            if (!any) {
                ++errors;
                std::string given = stage;
                while (!given.empty() && given.back() == ' ')
                    given.pop_back();
                log->Error(m_analyzer->GetAnalyzeStorage()->GetPos(), "Import script",
                           "Import script %s ran no object's script (arguments: %s): nothing was imported",
                           script.c_str(), given.empty() ? "none" : given.c_str());
            }
        }
    } catch (const std::exception& e) {
        report("\nFailed to run import script " + script + " : " + e.what() + "\n");
        // The import did not run: that is a failure, not an empty import,
        // and no object keeps an earlier import's outcome in the report.
        ++errors;
        if (const auto actions = Actions())
            actions->EndUnfinishedImport(m_analyzer->GetAnalyzeStorage()->GetPos());
    }
    log->WriteActionEnd("Finish child process");
    return errors;
}

int MigrationLauncher::WriteEchoLogFile(const Vqe::VQEstring& path, const Vqe::VQEstring& text)
{
    Vqe::VQFile file;
    file.Create(path.c_str());
    file.Write(text.data(), text.size());
    file.Close();
    return 0;
}

} // namespace Vqa
