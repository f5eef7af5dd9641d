// The run after the converter plug-in exists: the exporters, the conversion
// passes, the files beside the converted objects, the general import script
// and the closing lines of the log. Each failure ends the run at once with
// the result its step gives; what was made so far stays for Destroy.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "frameworks/SSGenerator.h"
#include "output/RunFolder.h"
#include "reading/structure/ViewOrder.h"
#include "report/manager/ReportManager.h"
#include "resources/system/SystemInfoHelper.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "runtime/rules/RulesFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void InfoLine(const char* text) { CLogWrapper::WriteLogF(TRACE_INFO, nullptr, 0, 0, "%s", text); }

// The folder is removed only when it is a real directory of this user: a
// link or someone else's folder of that name is left as it is, and nothing
// below it is followed through a link.
void RemoveOwnFolder(const fs::path& folder)
{
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        return;
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        CLogWrapper::WriteTraceF("\nThe folder %s is not a folder of this user; it is kept.", folder.c_str());
        return;
    }
    std::error_code error;
    fs::remove_all(folder, error);
    if (error)
        CLogWrapper::WriteTraceF("\nThe folder %s cannot be removed: %s", folder.c_str(), error.message().c_str());
}

// Whether the path, made absolute and with its links resolved as far as
// they exist, lies below the folder.
bool Below(const fs::path& path, const fs::path& folder)
{
    const fs::path base = fs::weakly_canonical(fs::absolute(folder));
    const fs::path full = fs::weakly_canonical(fs::absolute(path));
    auto b = base.begin();
    auto f = full.begin();
    for (; b != base.end() && !b->empty(); ++b, ++f)
        if (f == full.end() || *f != *b)
            return false;
    return f != full.end();
}

} // namespace

void Morvane::CopyInconvertibleFilesToResult()
{
    const std::string folder = GetDir() ? GetDir() : "";
    for (const auto& [source, relative] : m_sourceFileNames) {
        const fs::path sourcePath(source.c_str());
        const std::string target = folder + relative.c_str() + sourcePath.extension().string();
        // The relative name comes from the project: it may not lead out of
        // the export folder.
        if (!Below(target, folder.empty() ? fs::path(".") : fs::path(folder))) {
            CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0,
                                   "\nError: the copy of %s would leave the export folder (%s); it is not made.",
                                   source.c_str(), target.c_str());
            continue;
        }
        const fs::path targetPath(target);
        if (targetPath.has_parent_path())
            fs::create_directories(targetPath.parent_path());
        // A re-run into the same folder refreshes the earlier copy.
        fs::copy_file(sourcePath, targetPath, fs::copy_options::overwrite_existing);
    }
}

void Morvane::RemoveTemporaryConvertFolders()
{
    const char* dir = GetDir();
    RemoveOwnFolder(fs::path(dir && *dir ? dir : ".") / "tmp_convert_sql");
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (!error)
        RemoveOwnFolder(temp / "tmp_convert_sql");
}

int Morvane::RunConversionSteps(time_t started)
{
    // 27. The export connections.
    if (CreateConnectionManager() != 0) {
        CLogWrapper::WriteTrace("\nCreateConnectionManager failed.");
        return -1;
    }
    CLogWrapper::WriteTrace("\nConnectionManager is created.");

    // 28. UTF-16 data for SQL Server from the sources whose drivers give it.
    {
        const DB_VERSION_INFO source = GetInSourceDB();
        const std::int64_t kind = source.dbmsType;
        const bool utf16Source = (kind == VQDB_DB_DB2 && source.dbmsSubType == 0) || kind == VQDB_DB_ORA ||
                                 kind == VQDB_DB_SYBASE || kind == VQDB_DB_INFORMIX || kind == VQDB_DB_POSTGRESQL ||
                                 kind == VQDB_DB_ENTERPRISEDB || kind == VQDB_DB_GREENPLUM ||
                                 kind == VQDB_DB_TERADATA;
        if (utf16Source && GetOutTargetDB().dbmsType == VQDB_DB_MSSQL && m_codePage.c_str() &&
            strcasecmp(m_codePage.c_str(), "UTF-16") == 0) {
            m_saveTableInUtf16 = true;
            m_codePage = "RAW";
        }
    }

    // 29. The export library's managers.
    if (GetAssessorIsParentOpt()) {
        if (CreateTableStatisticManager() != 0) {
            CLogWrapper::WriteTrace("\nCreateTableStatisticManager failed.\n");
            return -1;
        }
        CLogWrapper::WriteTrace("\nCreateTableStatisticManager is created.\n");
    } else {
        if (CreateDataExporterManager() != 0) {
            CLogWrapper::WriteTrace("\nCreateDataExporterManager failed.\n");
            return -1;
        }
        CLogWrapper::WriteTrace("\nCreateDataExporterManager is created.\n");
    }

    // 30. The tables exporter.
    int exporter = -1;
    try {
        exporter = CreateTableExporter();
    } catch (const std::exception& error) {
        CLogWrapper::WriteTraceF("Morvane: %s.", error.what());
    } catch (...) {
        CLogWrapper::WriteTraceF("CreateTableExporter: %s", Vqe::CurrentExceptionText().c_str());
    }
    if (exporter != 0) {
        CLogWrapper::WriteTrace("\nCreateTableExporter failed.\n");
        return -1;
    }
    CLogWrapper::WriteTrace("\nCreateTableExporter is created.\n");

    // 31.
    CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "MAIN_PRECACHE_OBJECTS", false);

    // 32. The conversion passes.
    PreConvert();
    int result = Convert(10);
    if (result == -1 || result == -2)
        return result;

    // 33. The translator's report is asked for (the pattern statistics it
    // gathers are set on the source model as it answers); then the files
    // copied instead of converted, where a copy that fails throws and ends
    // the run.
    GetTranslatorReportXML();
    CopyInconvertibleFilesToResult();

    // 34. The conversion's scratch folders, kept for a traced run.
    if (!m_traceMode)
        RemoveTemporaryConvertFolders();

    // 35. Application frameworks.
    try {
        if (SSGenerator* generator = SSGenerator::GetInstance(this))
            if (generator->Generate() == -1)
                return -1;
    } catch (...) {
        CLogWrapper::WriteTraceF("\nERROR: Generation of static scripts is failed: %s", Vqe::CurrentExceptionText().c_str());
    }

    // A view over a view whose conversion failed fails on the target too:
    // it is named before the scripts that would create it are written.
    {
        const VQDBObjectInfoList views = GetOutObjects(VQDB_DBO_VIEW);
        reading::WarnOnViewsReadingFailedViews({views.begin(), views.end()});
    }

    // 36. The general import script.
    const DB_VERSION_INFO target = GetOutTargetDB();
    if (target.dbmsType != kVQDBUnknownDatabaseType && target.dbmsType != VQDB_DB_CS && !GetTabLst()) {
        if (!GetNoDDL() && m_totalTabCount != 0)
            CLogWrapper::WriteLogF(TRACE_INFO, nullptr, 0, 0, "\nImport order \"%s\" used.",
                                   m_importOrderName.c_str());
        CreateGeneralCmdOrScript();
    }

    auto reports = ReportManager::Factory(this);

    // 37. The list of files with errors.
    if (GetSwitchValue("/ERRFILE")) {
        const char* name = GetSwitchValue("/ERRFILE");
        FILE* file = CreateOutFile(name ? name : "", "Creating Error list file");
        if (!file)
            return -1;
        const Vqe::U8CString list = reports ? reports->GetErrorFileList() : Vqe::U8CString();
        const std::size_t length = std::strlen(list.c_str());
        const bool written = std::fwrite(list.c_str(), 1, length, file) == length;
        if (std::fclose(file) != 0 || !written) {
            CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the error list file %s is not written whole: %s",
                                   name ? name : "", std::strerror(errno));
            return -1;
        }
    }

    // 38.
    if (m_datasource != "FIXED")
        CLogWrapper::WriteLogF(TRACE_INFO, nullptr, 0, 0, "\nDisconnected from %s.\n", m_datasource.c_str());
    else
        CLogWrapper::WriteLog("\n\n");

    // 39. Summaries per object type, then the totals.
    if (reports) {
        reports->ClearTotalStats();
        for (int type = 0; type <= 16; ++type) {
            const Vqe::U8CString summary = reports->GetSummaryReport(0, type, true, false);
            if (!summary.IsEmpty()) {
                InfoLine(summary.c_str());
                InfoLine("\n");
            }
        }
        InfoLine(reports->GetSummaryReport(0, -1, false, true).c_str());
        const std::string left = reports->LeftForManualWorkByKind();
        if (!left.empty())
            InfoLine(("\nLeft for manual work: " + left).c_str());
    }

    // 40.
    m_unexpectedTokens.WriteReportInLogFile();
    const time_t now = std::time(nullptr);
    char calendar[64] = {};
    ctime_r(&now, calendar);
    CLogWrapper::WriteLogFileF(TRACE_DETAIL, nullptr, 0, 0, "\nTimestamp: %s", calendar);
    if (m_spDatabaseSession)
        m_spDatabaseSession->Disconnect();

    // 41.
    CLogWrapper::WriteLogF(TRACE_INFO, nullptr, 0, 0, "Elapsed time: %lu sec\n",
                           static_cast<unsigned long>(now >= started ? now - started : 0));

    // 42. The report readers learn that the run is over.
    if (reports)
        if (auto model = reports->GetModel()) {
            if (IDataModelElement* general = model->Root("GeneralInformation", false))
                if (IDataModelElement* end = general->Get("end_work_morvane"))
                    if (auto* number = end->cast<IDataModelElementNumber>())
                        number->SetValue(1);
            model->UpdateManual();
        }

    // 43.
    VQDB::SystemInfoHelper::getInstance().FetchProcessMemoryInfoFinal();
    CLogWrapper::WriteTrace(CProfilerWrapper::GetWatchPoint("MakeALL").c_str());

    // 44. The import is never started from here on this platform.
    if (m_statInfo == 0 && GetSwitchValue("/START_IMPORT"))
        CLogWrapper::WriteLogF(TRACE_DETAIL, nullptr, 0, 0, "%s", "Can't start import automatically.");

    // 45.
    if (m_datasource != "FIXED" && reports)
        CLogWrapper::WriteLogF(TRACE_INFO, nullptr, 0, 0, "\n%s\n", reports->GetFinalReport(0).c_str());

    // The run has finished: the marker goes last, and only beside a general
    // script that was written whole.
    if (!ImportScriptFailed() && !output::RunFolder::Finish() && result == 0)
        result = -1;
    return result;
}
