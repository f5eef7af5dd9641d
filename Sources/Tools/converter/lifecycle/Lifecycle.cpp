// The driver's single instance, its run and its tear-down. The run follows
// a fixed order of steps; a step that fails throws, and main reports it like
// any other error.
#include "driver/Morvane.h"
#include "ddl/writers/conventions/WriterConventions.h"

#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "names/fileslog/NamesKeeper.h"
#include "names/converter/NormalizeName.h"
#include "report/progress/ProgressController.h"
#include "report/manager/ReportManager.h"
#include "channel/SocketEventSender.h"
#include "sinks/Log.h"
#include "engine/XsltWrapper.h"
#include "context/TransformContext.h"
#include "access/CVQDBOptionWrapper.h"
#include "texthelpers/StringHelpers.h"
#include "driver/PathManager.h"
#include "driver/ProjectXml.h"
#include "lifecycle/ExitCodes.h"
#include "output/OutputOptions.h"
#include "output/RunFolder.h"
#include "reading/structure/MemoryStatus.h"
#include "resources/system/SystemInfoHelper.h"
#include "runtime/rules/RulesFolder.h"
#include "files/File.h"
#include "files/Path.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <malloc.h>
#include <strings.h>

namespace {

// The trace file beside the log: every ".log" becomes ".trc", or ".trc" is
// appended to a name without one.
Vqe::U8CString TraceFileName(const Vqe::U8CString& logName)
{
    std::string name = logName.c_str();
    std::string::size_type at = name.find(".log");
    if (at == std::string::npos)
        return Vqe::U8CString((name + ".trc").c_str());
    while (at != std::string::npos) {
        name.replace(at, 4, ".trc");
        at = name.find(".log", at + 4);
    }
    return Vqe::U8CString(name.c_str());
}

// A run that converts script files holds, per file or per batch of a long
// one, a parse tree's text and the rule stages' trees, tens of bytes a
// source byte each, in blocks of megabytes. glibc serves blocks up to the
// largest mapped block freed so far from its heap (its mapping threshold
// follows them), where the room of each freed block is kept for the whole
// run in pieces the next blocks of other sizes do not fit: the peak grew by
// a third. A fixed threshold gives every block of a megabyte or more a
// mapping of its own, returned to the system when the block is freed, at a
// system call per such block. Runs that read tables keep glibc's own
// choice, as does a threshold the environment sets.
void MapLargeBlocksOfScriptRuns(const char* files, const char* listFile)
{
    if ((!files || !*files) && (!listFile || !*listFile))
        return;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_MMAP_THRESHOLD_") || (tunables && std::strstr(tunables, "mmap_threshold")))
        return;
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

// The process's own driver: only it ends the process-wide transformation
// engine. Other drivers (a test program holds many) release their own
// parts and leave the engine to the others still using it.
const Morvane* g_processDriver = nullptr;

} // namespace

Morvane* Morvane::GetInstance(int argc, char** argv)
{
    // Constructed once, on first use, and destroyed from the exit handlers.
    static Morvane instance(argc, argv);
    g_processDriver = &instance;
    static std::once_flag banner;
    std::call_once(banner, [] {
        // Every start shows the banner before the command line is read.
        std::fputs(instance.GetCopyrightMessage().c_str(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
    });
    return &instance;
}

Vqe::U8CString Morvane::GetCopyrightMessage() const
{
    std::string text = "\n";
    text += m_shortVersion.c_str();
    text += " - ";
    text += "Database and Application Migration Software.\n";
    return Vqe::U8CString(text.c_str());
}

Vqe::U8CString Morvane::TraceFileNameOf(const Vqe::U8CString& logName) { return TraceFileName(logName); }

void Morvane::InitLogSystem()
{
    if (m_spLog)
        return;
    const Vqe::U8CString trace = m_traceMode ? TraceFileName(m_logFileName) : Vqe::U8CString();
    m_spLog = std::make_shared<CLog>(m_dirExportFiles, m_logFileName, trace, m_profiling, m_traceLevel);
    CLogWrapper::Init(m_spLog);
}

void Morvane::CreateNamesKeeper()
{
    if (m_pNamesKeeper)
        return;
    m_pNamesKeeper = new NamesKeeper(m_fileNamesDump);
    if (!m_pNamesKeeper->Initialize(m_dirExportFiles))
        CLogWrapper::WriteLog("\nError during Names Keeper log initialization.");
}

void Morvane::OpenProgressChannel()
{
    int mode = ProgressController::kNone;
    if (GetSwitchValue("/SHOWPROGRESS")) {
        const char* port = GetSwitchValue("/EVENTPORT");
        if (port && *port) {
            try {
                const unsigned long number = std::stoul(port);
                auto sender = std::make_shared<SocketEventSender>(static_cast<std::uint16_t>(number & 0xFFFF));
                m_spEventSender = sender;
                m_progressController->setEventSender(sender);
                mode = ProgressController::kEvents;
            } catch (const std::exception& error) {
                CLogWrapper::WriteTraceF("\nFailed to bind to givent port.\n%s\n", error.what());
                mode = ProgressController::kScreen;
            }
        } else {
            mode = ProgressController::kScreen;
        }
    }
    m_progressController->useProgressManager(mode);
    m_progressController->initProgress();
    m_progressController->startPhaseInitialization();
}

int Morvane::Make()
{
    // 1. The profile of the whole run.
    CProfilerWrapper::SetWatchPoint("MakeALL");
    m_conversionPass = 0;
    VQDB::SystemInfoHelper::getInstance().FetchProcessMemoryInfoInitial();

    // 2. The run settings; their result decides after the session exists.
    int settings = 0;
    try {
        settings = SetParams();
    } catch (...) {
        CLogWrapper::WriteTraceF("\nERROR: SetParams() is completed uncorrectly: %s", Vqe::CurrentExceptionText().c_str());
        settings = -1;
    }

    MapLargeBlocksOfScriptRuns(GetSwitchValue("/F"), GetSwitchValue("/FF"));

    // The earlier run's general scripts (of either import system) and marker
    // leave the folder before this run writes anything into it
    // (output/RunFolder.h). A run whose settings fail ends here, but an
    // earlier run's script left in its folder would be imported by whatever
    // runs the import next, as if this run had made it: they go too, when
    // the folder is known. A nested run for the embedded SQL of a parent
    // conversion works in the parent's folder and leaves the marks to the
    // parent.
    if (!GetSwitchValue("/MORVCHLD")) {
        const std::vector<std::string> generalScripts = {"morvane_all.sh", "morvane_all.bat"};
        if (settings == 0) {
            if (!output::RunFolder::Begin(GetDirExportFiles() ? GetDirExportFiles() : "", GetGeneralCmdFile(),
                                          generalScripts))
                settings = -1;
        } else if (settings < 0) {
            const char* folder = GetDirExportFiles();
            if (!folder || !*folder)
                folder = GetSwitchValue("/DIR");
            if (folder && *folder)
                output::RunFolder::Begin(folder, GetGeneralCmdFile(), generalScripts);
        }
    }

    // 3. Assessment definitions.
    if (GetAssessorIsParentOpt())
        SetDefsFilesDefaultDirectory();

    // 4. Log, names keeper. An output folder that cannot be made leaves no
    // log to say so: the screen does, and the run fails as any other that
    // cannot start.
    try {
        InitLogSystem();
    } catch (const std::filesystem::filesystem_error& error) {
        const std::string folder = GetDirExportFiles() ? GetDirExportFiles() : "";
        std::fprintf(stderr, "\nError: the output folder %s cannot be made: %s; the run stops.\n",
                     DDL::ShownName(folder.empty() ? error.path1().string() : folder).c_str(),
                     std::strerror(error.code().value()));
        return -1;
    }
    CreateNamesKeeper();
    if (settings == 0)
        WriteLogHeader();
    reading::ShowGlobalMemStat(m_traceMode, "Morvane::Make: Beginning");

    // 5. Progress.
    OpenProgressChannel();

    // 6. The source session.
    if (CreateDatabaseSession(m_spDatabaseSession) != 0)
        return -1;

    // 7. The options ini file into the session.
    try {
        const DB_VERSION_INFO target = GetOutTargetDB();
        std::uint64_t dbms = 0;
        const std::uint64_t* section = nullptr;
        if (target.dbmsType == VQDB_DB_MSSQL && target.dbmsSubType == 0) {
            dbms = VQDB_DB_MS_AZURE_SQL;
            section = &dbms;
        } else if (target.dbmsType == VQDB_DB_MSSQL && target.dbmsSubType == 1) {
            dbms = VQDB_DB_MS_AZURE_SQL_WAREHOUSE;
            section = &dbms;
        }
        m_iniReader.Compute(m_spDatabaseSession, section);
        ApplyStatementDelimiter();
    } catch (...) {
        CLogWrapper::WriteTraceF("\nERROR: Reading ini options is completed incorrectly: %s", Vqe::CurrentExceptionText().c_str());
    }

    // 9-11. Run settings the plug-ins read from the session.
    CopySettingsToSession();

    // 12. The usage text, or the settings' own stop. Asked for (/HELP, /?)
    // it is the run's whole answer and a success; shown because the start
    // gave nothing to do, the run failed.
    if (settings > 0) {
        PrintUsage(settings == 2, m_argc > 0 && m_argv ? m_argv[0] : nullptr);
        return settings == 1 ? 0 : -1;
    }
    if (settings < 0)
        return settings;

    // The project file is the user's: one that libxml2 refuses (not
    // well-formed, or entities that would expand a few hundred bytes into
    // gigabytes when its text is read) ends the run here, before any step
    // reads it.
    if (const char* project = GetSwitchValue("/PRJF"); project && *project) {
        const Vqe::U8CString path = Vqe::Path::GetFullPath(project);
        const std::string refusal = ProjectXml::Refusal(Vqe::File::ReadAllText(path));
        if (!refusal.empty()) {
            CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "Project file \"%s\" is refused: %s", path.c_str(),
                                   refusal.c_str());
            return -1;
        }
    }

    // 13. A nested run for the embedded SQL of a parent conversion.
    m_childConversion = false;
    if (GetSwitchValue("/MORVCHLD") && IsParentProcessMorvane()) {
        CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "MORV_CHILD", true);
        if (DoWeConvertSQLCode()) {
            CLogWrapper::WriteTrace("\nThis is a child process of Morvane for dynamic/embedded SQL conversion.");
            m_childConversion = true;
        }
    }

    // 14. The time point of the run.
    const time_t started = std::time(nullptr);

    // 15. The report model the report page and the wizard read.
    if (CreateDataModelForAnOutside() != 0) {
        CLogWrapper::WriteTrace("\nDataModelForAnOutside failed.");
        return -1;
    }

    // 16. The source credentials, then connect.
    if (m_pathManager)
        m_pathManager->SetMorvaneData(this, m_ddlOnly);
    GetSourceDBName();
    if (Connect(m_spDatabaseSession, m_datasource, m_userName, m_password, false) == -1)
        return -1;

    // 17. The switch combinations.
    if (ParameterCombinationCheck() != 0)
        return -1;
    {
        long trim = -1;
        if (!CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "TRIM_BLANK_SPACES", trim))
            trim = -1;
        const DB_VERSION_INFO source = GetInSourceDB();
        // Old DB2 releases pad their character columns.
        const bool oldDb2 = source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType != 1 && source.majorVersion <= 7;
        if (m_spDatabaseSession && (trim == 1 || (trim == 2 && oldDb2)))
            m_spDatabaseSession->set_TrimBlankSpaces(true);
    }
    if (SetParamsAfterConnect() != 0)
        return -1;
    if (auto reports = ReportManager::GetObj())
        reports->RefreshSourceAndTarget();

    // 18. The plug-in options.
    try {
        BuildOptions();
        CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "IS_TABLE_LIST_CALLED", IsTableListCalled());
        CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "TABLE_TYPE_NAME", Vqe::U8CString(GetTableTypeName().c_str()));
    } catch (...) {
        CLogWrapper::WriteTraceF("\nERROR: Building options is completed uncorrectly: %s", Vqe::CurrentExceptionText().c_str());
    }

    // 19. The project's system schemas.
    if (const char* project = GetSwitchValue("/PRJF"); project && *project)
        SetSystemSchemas(Vqe::File::ReadAllText(Vqe::Path::GetFullPath(project)));

    // 20. The helper transforms; a run without them goes on.
    try {
        InitTransformHelpers();
    } catch (...) {
        CLogWrapper::WriteTraceF("\nERROR: Transformation helpers initialization is completed uncorrectly: %s",
                                 Vqe::CurrentExceptionText().c_str());
    }

    // 21.
    int convertDatabaseToSchema = 0;
    int emptySchema = 0;
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "CONVERT_DATABASE_TO_SCHEMA", convertDatabaseToSchema);
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "EMPTY_SCHEMA", emptySchema);
    CLogWrapper::WriteTraceF("\nINFO: Option CONVERT_DATABASE_TO_SCHEMA = %d", convertDatabaseToSchema);
    CLogWrapper::WriteTraceF("\nINFO: Option EMPTY_SCHEMA = %d", emptySchema);

    // 22.
    if (GetInSourceDB().dbmsType == VQDB_DB_PASCAL && strcasecmp(m_sourceKind.c_str(), "Delphi") == 0)
        CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "PARENT_SRC_DELPHI", Vqe::U8CString("Yes"));

    // 23. The source structure.
    CProfilerWrapper::SetWatchPoint("ReadDataSourceStructure");
    try {
        if (ReadDataSourceStructure(m_spDatabaseSession, m_spObjectList) != 0) {
            CLogWrapper::WriteProfile(CProfilerWrapper::GetWatchPoint("ReadDataSourceStructure"));
            // Files that are not there gave the run nothing to convert.
            return m_inputReadNothing ? lifecycle::kExitNothingRead : -1;
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        // The run ends here: the log says why.
        CLogWrapper::WriteLog("failed");
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: reading the source structure failed: %s",
                               Vqe::CurrentExceptionText().c_str());
        return -1;
    }

    // A name that no XML text carries would stop the run when the
    // converter plug-in reads the database's description: its object fails
    // alone.
    RefuseUnwritableNames();

    // 24. Dependencies.
    try {
        MakeDepend(m_spDatabaseSession, -1, m_spObjectList[0]);
    } catch (...) {
        CLogWrapper::WriteTraceF("\nERROR: Building dependencies is completed uncorrectly: %s", Vqe::CurrentExceptionText().c_str());
    }
    CLogWrapper::WriteProfile(CProfilerWrapper::GetWatchPoint("ReadDataSourceStructure"));

    // 25.
    if (GetAssessorIsParentOpt())
        WriteAssessmentDefsFile();

    // 26. The converter plug-in. One that refuses its settings (the
    // translator finds the rule set damaged, or none for the direction, and
    // says so) ends the run as a failed step, before anything is written.
    int converter = -1;
    try {
        converter = CreateConverter("");
    } catch (const char* message) {
        CLogWrapper::WriteTrace(("\n" + std::string(message ? message : "") + "\n").c_str());
    }
    if (converter != 0) {
        ReportRefusedRun();
        return -1;
    }
    // The names as the target gets them are known from here on: two
    // objects never become one there.
    RefuseClashingNames();

    // 27 onwards: the exporters and the conversion passes.
    const int result = RunConversionSteps(started);

    // A failed list read is converted as far as it goes, but the run says so;
    // so does a general import script that could not be written whole, and
    // so do objects that failed to convert and what the run left for manual
    // work (a table's index left out, an aggregate or rule of the source): a
    // run that lost objects is no success, whatever else it wrote.
    // A script whose only fault is statements flagged for manual work, and
    // an input file that is empty, have exit codes of their own.
    if (result != 0)
        return result;
    lifecycle::RunOutcome outcome;
    outcome.failed = SourceReadFailed() || ImportScriptFailed() || m_refusedObjects;
    outcome.nothingRead = m_inputReadNothing;
    if (const std::shared_ptr<ReportManager> reports = ReportManager::GetObj()) {
        if (reports->GetLeftForManualWorkCount() > 0)
            ++outcome.otherFailed;
        for (const std::shared_ptr<IVQDBObjectInfo>& object : reports->GetFailedObjects()) {
            // A script read from a file names it.
            Vqe::U8CString file;
            if (object)
                CVQDBOptionWrapper::GetParam(object, "FilePath", file);
            const bool script = !file.IsEmpty();
            Vqe::U8CString unreadable;
            if (script)
                CVQDBOptionWrapper::GetParam(object, "SourceFileError", unreadable);
            std::error_code sizeError;
            if (output::FlaggedScriptOnly(object)) {
                ++outcome.flagged;
            } else if (script && unreadable.IsEmpty() &&
                       std::filesystem::file_size(file.c_str(), sizeError) == 0 && !sizeError) {
                CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the input file %s is empty: nothing of it was read.\n",
                                       file.c_str());
                outcome.nothingRead = true;
            } else {
                ++outcome.otherFailed;
            }
        }
    }
    return lifecycle::RunExitCode(outcome);
}

void Morvane::ApplyStatementDelimiter()
{
    Vqe::U8CString use;
    if (!CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "USE_STATEMENT_DELIMITER", use) || use != "1")
        return;
    Vqe::U8CString value;
    if (GetSwitchValue("/STDEL")) {
        const char* given = GetSwitchValue("/STDEL");
        value = given ? given : "";
    } else {
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "STATEMENT_DELIMITER", value);
    }
    if (value.IsEmpty())
        return;
    // Unescaping never lengthens the text.
    std::string unescaped(std::strlen(value.c_str()) + 1, '\0');
    getstr_from_str(value.c_str(), unescaped.data());
    unescaped.resize(std::strlen(unescaped.c_str()));
    const std::int64_t target = GetOutTargetDB().dbmsType;
    if (target == VQDB_DB_SYBASE || target == VQDB_DB_MSSQL)
        unescaped = "\n" + unescaped;
    SetStatementDelimiter(unescaped);
}

void Morvane::SetStatementDelimiter(const std::string& text)
{
    // Cut to the buffer, which always keeps its terminator.
    m_stmtDelimiter.fill(0);
    std::memcpy(m_stmtDelimiter.data(), text.data(), std::min(text.size(), m_stmtDelimiter.size() - 1));
}

void Morvane::CopySettingsToSession()
{
    auto& session = m_spDatabaseSession;
    for (const char* name : {"PARENT_SOURCE", "OUTPUT_FOLDER", "PARENT_TARGET", "INPUT_FOLDER"}) {
        const std::string sw = std::string("/") + name;
        if (GetSwitchValue(sw.c_str())) {
            const char* value = GetSwitchValue(sw.c_str());
            CVQDBOptionWrapper::SetParam(session, name, Vqe::U8CString(value ? value : ""));
        }
    }
    Vqe::U8CString tablesDdl;
    if (const char* given = GetSwitchValue("/TBLDDL"))
        tablesDdl = given;
    else
        CVQDBOptionWrapper::GetParam(session, "TABLES_DDL", tablesDdl);
    if (!tablesDdl.IsEmpty())
        CVQDBOptionWrapper::SetParam(session, "TablesDDL", tablesDdl);
    CVQDBOptionWrapper::SetParam(session, "OUTPUT", m_outputKind);
    if (!m_reportFolder.IsEmpty())
        CVQDBOptionWrapper::SetParam(session, "REPORT_PATH", m_reportFolder);
    if (m_traceMode)
        CVQDBOptionWrapper::SetParam(session, "TRACE_MODE", Vqe::U8CString("1"));
    if (GetOutTargetDB().dbmsType == VQDB_DB_SAP_HANA && m_datasource != "FIXED" &&
        GetIniValueLogic("_wzd_ddl", "use_statement_delimiter") != 0 /* YES */) {
        SetStatementDelimiter("#");
        CVQDBOptionWrapper::SetParam(session, "USE_STATEMENT_DELIMITER", Vqe::U8CString("1"));
        CVQDBOptionWrapper::SetParam(session, "STATEMENT_DELIMITER", Vqe::U8CString("#"));
    }
    CVQDBOptionWrapper::SetParam(session, "GENRPT", m_generateReport);
    CVQDBOptionWrapper::SetParam(session, "PDQPRIORITY", m_pdqPriority);
    if (!m_targetDBVersion.IsEmpty())
        CVQDBOptionWrapper::SetParam(session, "TARGET_VERSION", m_targetDBVersion);
    CVQDBOptionWrapper::SetParam(session, "AssessorIsParent", GetAssessorIsParentOpt());

    // 10. An offline source says which target version it converts for.
    if (m_datasource == "FIXED") {
        Vqe::U8CString version;
        CVQDBOptionWrapper::GetParam(session, "TARGET_VERSION", version);
        if (version.IsEmpty())
            CLogWrapper::WriteLogFile("\nTarget version: unknown");
        else
            CLogWrapper::WriteLogFileF("\nTarget version: %s", version.c_str());
    }
    // 11.
    if (m_statInfoMode)
        CVQDBOptionWrapper::SetParam(session, "MULTIPROCESS_CONVERSION", false);
}

void Morvane::Destroy()
{
    m_destroyed = true;
    if (auto session = std::move(m_spDatabaseSession)) {
        session->ReleaseTransformers();
        // The translator's set-up binds the session's identifier converter
        // to the session itself and to the target info: without this the
        // session, the target info and all they hold are never freed.
        if (CNormalizeName* names = session->GetIdentifierConverter())
            names->ReleaseDatabases();
    }
    // The engine's own context holds the session too. The session carries
    // option values made by the translator, so its last holder must let go
    // while that plug-in is still loaded: before the converter goes, not at
    // the engine's shutdown.
    if (auto context = xsltwrap::localTransformContext()) {
        context->set_SourceDatabaseInfo(nullptr);
        context->set_TargetDatabaseInfo(nullptr);
    }
    if (auto connections = std::move(m_spConnectionManager))
        connections->DestroyConnetions();
    m_transformGetTableColumnType.reset();
    m_transformTraceTableInfo.reset();
    m_transformReporting.reset();
    m_transformObjectList.reset();
    m_transformSelectOnlyTable.reset();
    m_transformReplicationControlReader.reset();
    m_transformFindExportedColumn.reset();
    // The report manager keeps every object of the run, and their options
    // hold values the translator made: it lets go while that plug-in is
    // still loaded, not at the program's exit.
    ReportManager::Release();
    // So does the last object the run worked on (a table with its options).
    m_spCurrentObject.reset();
    // The tables exporter holds the session as well; the converter goes
    // last, so that the session ends inside its translator.
    m_spTablesExporter.reset();
    m_spTranslatorInfo.reset();
    m_spSQLConverter.reset();
    m_spLog.reset();
    if (NamesKeeper* keeper = m_pNamesKeeper) {
        m_pNamesKeeper = nullptr;
        keeper->Finish();
        delete keeper;
    }
    if (this == g_processDriver)
        xsltwrap::Shutdown();
}
