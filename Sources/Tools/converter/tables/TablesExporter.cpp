/*
 * Turns a list of source objects into exported data files, DDL and import scripts, one table at a
 * time. ExportTables prepares the list, cuts it into groups of one table plus its sub-objects, and
 * passes each group to ConvertTable, or just writes the table's name when a list file is asked
 * for. ConvertTable runs the data step, then the DDL and script step, and lets the two results
 * decide whether the load files are recorded or removed. The host carries the shared state
 * (current object, output names, current data file part), so file names have to be asked for while
 * it still stands on the table concerned. A result of 0 is success, -1 a failed table and -2 a
 * request to stop.
 */
#include "tables/TablesExporter.h"

#include "ddl/writers/CCommon_DDL_Writer.h"

#include "ddl/generator/CTableDDLGenerator.h"
#include "reading/scripts/WrittenScriptCheck.h"
#include "driver/Morvane.h"
#include "driver/PathManager.h"
#include "output/RunFolder.h"
#include "reading/structure/MemoryStatus.h"
#include "report/manager/ReportManager.h"
#include "report/progress/ProgressController.h"

#include "access/CVQDBOptionWrapper.h"
#include "files/Path.h"
#include "output/OutputPaths.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "sinks/LoggedErrors.h"
#include "session/DatabaseApi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stops the stage it holds when it goes out of scope, whatever way the
// table's data step ends.
class ProgressStageGuard {
public:
    explicit ProgressStageGuard(ProgressStagePtr stage) : m_stage(std::move(stage)) {}
    ~ProgressStageGuard()
    {
        if (m_stage)
            m_stage->stop();
    }
    // A copy would stop the same stage a second time when it went out of scope, so the guard
    // cannot be copied.
    ProgressStageGuard(const ProgressStageGuard&) = delete;
    ProgressStageGuard& operator=(const ProgressStageGuard&) = delete;
    // Null when the run has no progress controller, so callers test it before use.
    const ProgressStagePtr& get() const { return m_stage; }

private:
    ProgressStagePtr m_stage;
};

// False for sub-objects and also for a null pointer, since casting a null shared pointer gives
// null again.
bool IsTable(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    return std::dynamic_pointer_cast<IVQDBTableInfo>(object) != nullptr;
}

// The text from ctime ends with its own newline, so callers append none. Building the string
// copies it out of the static buffer that a later ctime call overwrites.
std::string Now()
{
    const std::time_t now = std::time(nullptr);
    return std::ctime(&now);
}

// Uses the steady clock, so a change of the system time during a long export cannot give a
// negative or inflated duration. Fractions are cut off: 2.9 seconds count as 2.
long SecondsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
}

// An option text has three outcomes. Empty means not set and gives the fallback; "1" or "yes" in
// any letter case gives true; any other text, "true" included, gives false.
bool TextFlag(const Vqe::U8CString& text, bool fallback)
{
    if (text.IsEmpty())
        return fallback;
    return text == "1" || strcasecmp(text.c_str(), "yes") == 0;
}

// The files through which a table's rows reach the target: its data files
// (every part, and the delete file of a run that writes one), the load
// command files that the target writers name after a data file (.ldi, .ctl,
// .fmt) and the table's import script. Valid while the host holds the
// table's names.
struct TableLoadFiles {
    // RemoveLoadFiles deletes the files of both lists, while RecordDataFiles and DataFilesOf use
    // this one alone.
    std::vector<std::string> data;
    std::vector<std::string> commands;
};

// The paths are candidates built from names; nothing here checks that a file exists, so callers
// must cope with missing ones. The host's current part is moved during the walk, because the host
// names the data file of whichever part is current.
TableLoadFiles LoadFilesOf(IMorvane& host, const char* scriptFolder)
{
    TableLoadFiles files;
    auto add = [&](const Vqe::U8CString& path) {
        const std::string data = path.str();
        if (data.empty())
            return;
        files.data.push_back(data);
        // The last dot starts an extension only if it comes after the last slash. "/out/t1.dat"
        // gives the base "/out/t1" and so "/out/t1.ldi", while "/out.d/t1" has no extension and
        // stays whole.
        const std::size_t slash = data.rfind('/');
        const std::size_t dot = data.rfind('.');
        const std::string base =
            dot != std::string::npos && (slash == std::string::npos || dot > slash) ? data.substr(0, dot) : data;
        // A data file that itself has one of these extensions is not listed again as a command
        // file.
        for (const char* extension : {".ldi", ".ctl", ".fmt"})
            if (base + extension != data)
                files.commands.push_back(base + extension);
    };
    // This is the index of the last part, not the number of parts: a value of 2 means parts 0, 1
    // and 2, and 0 means a single file. Hence the loop includes its upper bound.
    const int parts = host.GetDataFilePartCurrent();
    for (int part = 0; part <= parts; ++part) {
        host.SetDataFilePartCurrent(part);
        add(host.GetOutputDataFileFullName(0));
    }
    if (host.GetNeedDelFile())
        add(host.GetOutputDataFileFullName(-1));
    // The host is left on the last part, because the next caller reads that value to learn how
    // many parts there are.
    host.SetDataFilePartCurrent(parts);
    // With no output name set there is no script path to build. The extension follows the same
    // import system test by which ConvertTable chooses between the command file and the shell
    // script.
    const char* name = host.GetOutFilesName();
    if (name && *name)
        files.commands.push_back(Vqe::CreatePath(scriptFolder, name, false).str() +
                                 (host.GetImportSystem() == 1 ? ".bat" : ".sh"));
    // The command file of the pieces of the table's one data file, which the
    // writer names once for the table, written before its load lines are.
    Vqe::U8CString pieces;
    if (auto* internal = dynamic_cast<IMorvaneInternal*>(&host);
        internal && CVQDBOptionWrapper::GetParam(internal->GetCurrentObject(), "PiecesControlFile", pieces) &&
        !pieces.IsEmpty())
        files.commands.push_back(Vqe::CreatePath(scriptFolder, (pieces.str() + ".ldi").c_str(), false).str());
    return files;
}

} // namespace

// A failed table leaves no data file and no script that would load one: a
// half-written data file imported as a whole table is lost data that looks
// like success, and the general script of this run skips the table anyway.
void CTablesExporter::RemoveLoadFiles(IMorvane& host, const char* scriptFolder, const std::string& logName)
{
    // Must run while the host still holds the failed table's names; after they are reset the list
    // would no longer point at its files.
    const TableLoadFiles files = LoadFilesOf(host, scriptFolder);
    for (const auto* list : {&files.data, &files.commands}) {
        for (const std::string& path : *list) {
            // lstat looks at the path itself, so a symbolic link is judged and removed as a link
            // and its target stays. Candidates that were not written fail here and are passed over
            // silently, and directories are left alone.
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
                continue;
            // A file that cannot be removed is logged as an error and the loop goes on, so that
            // one stubborn file does not keep the others in place.
            if (::unlink(path.c_str()) == 0)
                CLogWrapper::WriteLogF("\nRemoved %s: the table %s failed, and no import may load it in part.",
                                       path.c_str(), logName.c_str());
            else
                CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0,
                                       "\nError: %s of the failed table %s cannot be removed: %s", path.c_str(),
                                       logName.c_str(), std::strerror(errno));
        }
    }
}

// Counterpart of RemoveLoadFiles for a table that converted: registers its data files with the run
// folder and stores their total size in the table's DataBytes option.
void CTablesExporter::RecordDataFiles(IMorvane& host, const char* scriptFolder,
                                      const std::shared_ptr<IVQDBTableInfo>& table)
{
    std::int64_t bytes = 0;
    for (const std::string& data : LoadFilesOf(host, scriptFolder).data) {
        output::RunFolder::AddDataFile(data);
        struct stat info {};
        // Only regular files that exist add to the sum; a missing part is still registered but
        // counts as 0 bytes. Parts of 100 and 50 bytes give 150.
        if (::stat(data.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            bytes += info.st_size;
    }
    if (table)
        CVQDBOptionWrapper::SetParam(table, "DataBytes", bytes);
}

// Puts one reason for the failure into the report. loggedError is the first error logged by the
// step that failed, and dataStep selects the wording.
void CTablesExporter::ReportFailure(const std::shared_ptr<IVQDBTableInfo>& table, const std::string& logName,
                                    const std::string& loggedError, bool dataStep)
{
    auto reports = ReportManager::GetObj();
    // An error already reported for the table stays as its reason, so nothing is added on top of
    // it.
    if (!reports || reports->HasError_ToMFAO(table))
        return;
    std::string text;
    if (loggedError.empty()) {
        text = dataStep ? "The export of the table's data failed; see the log."
                        : "The table's DDL or import script failed; see the log.";
    } else {
        // The message gets the table's log name in front only if it does not already mention the
        // object name. For a table ORDERS, "disk full" in the data step becomes the log name
        // followed by ": the export of its data failed: disk full", while a message containing
        // ORDERS is used unchanged.
        const std::string name = table ? table->get_ObjectName().str() : std::string();
        text = (name.empty() || loggedError.find(name) == std::string::npos) && !logName.empty()
                   ? logName + (dataStep ? ": the export of its data failed: " : ": ") + loggedError
                   : loggedError;
    }
    reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, table, Vqe::U8CString(text.c_str()));
}

std::vector<std::string> CTablesExporter::DataFilesOf(IMorvane& host, const char* scriptFolder)
{
    return LoadFilesOf(host, scriptFolder).data;
}

// Returns true when the table has been failed here and the caller must stop working on it. A
// missing or empty StructureReadError option means that there is nothing to report.
bool CTablesExporter::FailUnreadStructure(const std::shared_ptr<IVQDBTableInfo>& table, const std::string& logName)
{
    Vqe::U8CString why;
    CVQDBOptionWrapper::GetParam(table, "StructureReadError", why);
    if (why.IsEmpty())
        return false;
    const std::string text = "the structure of " + logName + " could not be read (" + why.str() +
                             "); nothing of the table is written";
    CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: %s.\n", text.c_str());
    // The table is registered before its error and status are set, so the method does not depend
    // on what the caller has reported so far.
    if (auto reports = ReportManager::GetObj()) {
        reports->AddTable(table);
        reports->AddObject(table);
        reports->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, table, Vqe::U8CString(text.c_str()));
        reports->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_FAILED);
    }
    return true;
}

// Without /NSTOP the walk ends at the first failed table. The tables after
// it count in the totals as not processed (skipped) and are named, so that
// a run that stopped early never reads as a smaller run that went well.
// They stay dirty, but no further pass is made for them.
void CTablesExporter::MarkNotProcessed(Morvane& host, const std::shared_ptr<IVQDBTableInfo>& failed,
                                       VQDBObjectInfoList::const_iterator first, VQDBObjectInfoList::const_iterator last)
{
    auto reports = ReportManager::GetObj();
    std::string names;
    std::size_t count = 0;
    for (auto it = first; it != last; ++it) {
        // An object without the option counts as dirty, that is, not yet handled. Those already
        // clean keep their earlier result and are not listed.
        bool dirty = true;
        CVQDBOptionWrapper::GetParam(*it, "Dirty", dirty);
        if (!dirty)
            continue;
        // The tables' sub-objects as well: nothing of them is left to do.
        CVQDBOptionWrapper::SetParam(*it, "NotProcessed", true);
        // Sub-objects carry the NotProcessed mark but are neither counted nor named, so the total
        // in the message is a number of tables.
        auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(*it);
        if (!table)
            continue;
        if (reports) {
            reports->AddTable(table);
            reports->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_NOT_STARTED);
        }
        // The postfix increment yields 0 for the first table, which therefore gets no separator:
        // "A", then "A, B".
        names += (count++ ? ", " : "") + host.GetObjectLogName(table).str();
    }
    // Nothing is logged when the failed table was the last one left to do.
    if (count == 0)
        return;
    CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0,
                           "\nThe tables are not processed after the failed table %s (%zu table%s: %s). "
                           "Use the /NSTOP option to go on past a failed table.\n",
                           host.GetObjectLogName(failed).c_str(), count, count == 1 ? "" : "s", names.c_str());
}

// The host is kept as a plain pointer that the destructor does not delete. A null host is
// tolerated here and leaves the session empty.
CTablesExporter::CTablesExporter(Morvane* host, std::shared_ptr<IDataExporter> dataExporter)
    : m_pHost(host), m_spSession(host ? host->GetDatabaseSession() : nullptr), m_spDataExporter(std::move(dataExporter))
{
}

// The session is released last, after the tables, the data exporter and the object list.
CTablesExporter::~CTablesExporter()
{
    m_lstTables.clear();
    m_mapPrimaryKeys.clear();
    m_spDataExporter.reset();
    m_vecNestedTables.clear();
    m_spObjects.reset();
    m_spSession.reset();
}

// Builds a new list in the order of m_lstTables with the sub-objects left out; the entries are
// shared with it, not cloned.
ITablesExporter::TableList CTablesExporter::GetTableLists()
{
    TableList tables;
    for (const auto& object : m_lstTables)
        if (auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object))
            tables.push_back(table);
    return tables;
}

// Queues a nested table for ConvertTable, which exports the queue after the rows of the outer
// table and then empties it. Null names are stored as empty strings.
void CTablesExporter::AddNestedTable(const char* column, const char* table, unsigned long position)
{
    m_vecNestedTables.push_back({Vqe::U8CString(column ? column : ""), Vqe::U8CString(table ? table : ""), position});
}

// Searches the half-open range from first up to, but not including, last. Callers recognise "no
// table" by comparing with the same last they passed, which may be the end of a group and not of
// the list.
VQDBObjectInfoList::iterator CTablesExporter::GetFirstTable(VQDBObjectInfoList::iterator first,
                                                           VQDBObjectInfoList::iterator last)
{
    for (; first != last; ++first)
        if (IsTable(*first))
            return first;
    return last;
}

// Gives 0 in either case; when the range holds no table, the host's current object stays as it
// was.
int CTablesExporter::SetNextITableInfo(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last)
{
    const auto table = GetFirstTable(first, last);
    if (table != last)
        m_pHost->SetCurrentObject(*table);
    return 0;
}

// Walks the whole list. A table's own result is kept in its ConvertStatus option and
// m_nTotalTabExported counts those that gave 0. Failing to prepare the list is not a table's
// fault, so it throws instead of returning a code.
int CTablesExporter::ExportTables(VQDBObjectInfoListPtr objects)
{
    CLogWrapper::WriteTrace("\nExportTables START");
    m_spObjects = std::move(objects);
    m_nTotalTabExported = 0;
    int result = 0;

    CProfilerWrapper::SetWatchPoint("SetAllTables");
    const int prepared = SetAllTables();
    CLogWrapper::WriteProfile(CProfilerWrapper::GetWatchPoint("SetAllTables"));
    if (prepared != 0)
        throw Vqe::MorvaneError("", "preparing the list of tables to export", "");

    // Both passes take the full list, so they have to come before the loop starts cutting it into
    // groups.
    ProcessRowSearch(m_lstTables);
    FindPrimaryKeys(m_lstTables);
    if (PathManager* paths = m_pHost->GetPathManager())
        paths->PreProcces(m_pHost->GetDirExportFiles());

    const DB_VERSION_INFO source = m_pHost->GetInSourceDB();
    auto head = m_lstTables.begin();
    while (head != m_lstTables.end()) {
        m_pHost->InitBeforeExport();
        // A group is the half-open range from head to groupEnd with one table in it. For the list
        // A, a1, b1, B, where b1 has B as its parent, the search finds B, steps back over b1 and
        // stops at a1. The first group is then A, a1 and the next one starts at b1.
        const auto tableA = GetFirstTable(head, m_lstTables.end());
        auto groupEnd = m_lstTables.end();
        if (tableA != m_lstTables.end()) {
            const auto tableB = GetFirstTable(std::next(tableA), m_lstTables.end());
            groupEnd = tableB;
            if (tableB != m_lstTables.end()) {
                // Sub-objects of B listed before it belong to B's group; the
                // group of A keeps at least A itself.
                auto back = tableB;
                while (back != std::next(tableA)) {
                    auto previous = std::prev(back);
                    std::shared_ptr<IVQDBObjectInfo> parent;
                    // An object without a Parent option ends the walk back as well, so it stays in
                    // the group of A.
                    if (!CVQDBOptionWrapper::GetParam(*previous, "Parent", parent) || parent != *tableB)
                        break;
                    back = previous;
                }
                groupEnd = back;
            }
        }
        // The cut above cannot remove tableA from its group, so this equals groupEnd only if no
        // table is left from head to the end of the list.
        const auto first = GetFirstTable(head, groupEnd);
        if (first == groupEnd) {
            // Nothing but sub-objects left: no table to process.
            head = groupEnd == head ? std::next(head) : groupEnd;
            continue;
        }
        auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(*first);
        // Missing means dirty, so a table seen for the first time is converted. One that is no
        // longer dirty was handled by an earlier pass and is not exported again.
        bool dirty = true;
        CVQDBOptionWrapper::GetParam(table, "Dirty", dirty);
        if (dirty) {
            // With a list file set, the table's name is written there and neither its data nor its
            // DDL is produced.
            const char* listFile = m_pHost->GetTabLst();
            if (listFile && *listFile) {
                result = WriteToListFile(table);
            } else {
                if (source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType == 2) {
                    // A failure in this extra step is only traced; the table still goes through
                    // the normal conversion below.
                    try {
                        ConvertMultiMemberedTable(table);
                    } catch (...) {
                        CLogWrapper::WriteTraceF("\nERROR: Convertion MultiMembered table is completed uncorrectly: %s",
                                                 Vqe::CurrentExceptionText().c_str());
                    }
                }
                try {
                    // The range starts at head and not at the table itself, so that sub-objects
                    // listed ahead of their table reach the DDL generator too.
                    result = ConvertTable(table, head, groupEnd);
                } catch (...) {
                    CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
                    // Whatever escaped the table's steps fails the table,
                    // not the run: the loop below decides whether to go on.
                    CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the table %s failed: %s",
                                           m_pHost->GetObjectLogName(table).c_str(),
                                           Vqe::CurrentExceptionText().c_str());
                    // An exception can leave ConvertTable before it sets a final status, and the
                    // table would then stay "in progress" in the report.
                    if (auto reports = ReportManager::GetObj())
                        reports->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_FAILED);
                    result = -1;
                }
            }
            CLogWrapper::WriteTraceF("ExportTables convertion status set to %d\n", result);
            // Stored before -2 is turned into -1 further down, so a later pass that meets this
            // table clean reads back the original code.
            CVQDBOptionWrapper::SetParam(table, "ConvertStatus", result);
            CVQDBOptionWrapper::SetParam(table, "Dirty", false);
        } else {
            SetOutPutTableInfo(table);
            // The default if no status was stored: a clean table without a recorded result counts
            // as failed.
            result = -1;
            CVQDBOptionWrapper::GetParam(table, "ConvertStatus", result);
        }
        if (result == 0) {
            ++m_nTotalTabExported;
        } else if (m_pHost->GetNonStop()) {
            // /NSTOP: the table is counted failed and the run goes on, also
            // when a rule asked to stop (-2), up to the general script of
            // the tables that converted.
            result = -1;
        } else {
            // The tables behind are marked only if this pass worked on the failed table. A failure
            // merely read back from ConvertStatus ends the walk without marking them.
            if (dirty)
                MarkNotProcessed(*m_pHost, table, groupEnd, m_lstTables.end());
            break;
        }
        // The next table is made current before the host is initialised again. The output name is
        // then cleared, because script paths are built from it and a leftover would point at the
        // script of the table just finished.
        SetNextITableInfo(groupEnd, m_lstTables.end());
        m_pHost->InitBeforeExport();
        m_pHost->SetOutFilesName(Vqe::U8CString());
        head = groupEnd;
    }
    // Done after the loop, since head and groupEnd are iterators into the list that is replaced
    // here. The new list holds tables only, in dependency order, and is also built when the loop
    // ended early.
    if (source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType == 2) {
        VQDBObjectInfoList tablesOnly;
        for (const auto& object : m_lstTables)
            if (IsTable(object))
                tablesOnly.push_back(object);
        m_lstTables = m_pHost->SortTableListByDepend(tablesOnly);
    }
    CLogWrapper::WriteTrace("\nExportTables END");
    return result;
}

// Takes interim row counts from the running export. m_exportingTable is set only around
// ExportData, so calls at other times are ignored. The size is passed as 0 until ConvertTable
// reports the final figures.
void CTablesExporter::RowsExportedSoFar(std::uint64_t rows)
{
    if (!m_exportingTable)
        return;
    if (auto reports = ReportManager::GetObj())
        reports->SetObjInfo_ToMFAO(m_exportingTable, rows, 0, 0);
}

// Converts one table: data step, DDL, import script, then the verdict. Errors in these steps are
// turned into dataResult and ddlResult so that the later steps, the clean-up and the report still
// run. The range first to last is the table's group and is just handed to the DDL generator.
int CTablesExporter::ConvertTable(std::shared_ptr<IVQDBTableInfo> table, VQDBObjectInfoList::iterator first,
                                  VQDBObjectInfoList::iterator last)
{
    auto reports = ReportManager::GetObj();
    if (reports) {
        reports->AddTable(table);
        reports->AddObject(table);
        reports->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_IN_PROGRESS);
    }
    const std::string logName = m_pHost->GetObjectLogName(table).str();
    // Checked before any output name is set or file written, so there is nothing to clean up on
    // this return.
    if (FailUnreadStructure(table, logName))
        return -1;
    // What the table's steps write as errors: the first is why it failed.
    LoggedErrors dataErrors;
    // Created only after the data step, so that its first error belongs to the DDL or script step
    // and is not one left over from the data.
    std::unique_ptr<LoggedErrors> ddlErrors;
    CTableDDLGenerator generator(m_pHost, m_spDataExporter, table);
    SetOutPutTableInfo(table);
    CLogWrapper::WriteLogFile(("\n\nTimestamp: " + Now()).c_str());

    const auto start = std::chrono::steady_clock::now();
    const bool needConvert = m_pHost->CheckNeedConvertRowAndCmd();
    const DB_VERSION_INFO target = m_pHost->GetOutTargetDB();
    const DB_VERSION_INFO source = m_pHost->GetInSourceDB();

    const auto queryStart = std::chrono::steady_clock::now();
    const Vqe::U8CString query = GetTableDataQuery(table);
    // Covers the building of the query, not the transfer of the rows; the time for the whole table
    // goes into ConvertTime at the end.
    CVQDBOptionWrapper::SetParam(table, "ExportTime", static_cast<std::int64_t>(SecondsSince(queryStart)));

    int dataResult = 0;
    ProgressController* progress = m_pHost->get_ProgressController();
    // A notebook target skips the data step, and dataResult then stays 0 so that the DDL step
    // alone decides.
    if (target.dbmsType != VQDB_DB_JUPYTER_NOTEBOOKS) {
        m_pHost->SetStartTime();
        Vqe::U8CString tableType;
        if (m_spSession)
            CVQDBOptionWrapper::GetParam(m_spSession, "TABLE_TYPE_NAME", tableType);
        const Vqe::U8CString schema = table->get_SchemaName();
        const Vqe::U8CString name = table->get_ObjectName();
        ProgressStageGuard stage(progress ? progress->startStageExport(logName, 0) : nullptr);

        CDatabaseApi* api = m_spSession ? m_spSession->GetDatabaseApi() : nullptr;
        // Without a session or an API there is nothing to load first, which counts as success.
        // Only the low 16 bits of the answer signal a failure: 0x10000 passes, 0x10001 does not.
        const int loaded = api ? api->LoadDataToLocalBackEnd(schema, name) : 0;
        if ((loaded & 0xffff) != 0) {
            // The rows never reached the local back end, so nothing can be
            // exported: the table fails instead of passing with no data.
            CLogWrapper::WriteLogFile("\nUnable to load data");
            dataResult = -1;
        } else if ((source.dbmsType == VQDB_DB_INTERBASE || source.dbmsType == VQDB_DB_FIREBIRD) &&
                   (tableType == "GLOBAL_TEMPORARY_PRESERVE" || tableType == "GLOBAL_TEMPORARY_DELETE")) {
            // dataResult stays 0, so the temporary table can still succeed on its DDL alone.
            CLogWrapper::WriteLogFileF("\nNOTICE:  For GLOBAL TEMPORARY TABLE %s data was not extracted", logName.c_str());
        } else {
            bool tableNeedConvert = true;
            CVQDBOptionWrapper::GetParam(table, "NeedConvert", tableNeedConvert);
            // The export library throws when the query fails or the
            // connection is lost: that fails this table only.
            try {
                // Rows are exported only if all three conditions hold. Otherwise the exporter is
                // still called with the query, through its DDL-only entry.
                if (!m_pHost->GetDDLOnly() && needConvert && tableNeedConvert) {
                    // Set before the export starts so that RowsExportedSoFar can name the table,
                    // and reset on success and in both handlers; otherwise later counts would be
                    // credited to a table that is no longer being exported.
                    m_exportingTable = table;
                    // A stop meanwhile removes what the export has written.
                    const output::RunFolder::Unfinished writing(
                        [this] { return DataFilesOf(*m_pHost, m_pHost->GetDirExportFiles()); });
                    DDL::NoteInsertTableName(*m_pHost, table);
                    dataResult = m_spDataExporter->ExportData(table, query);
                    m_exportingTable.reset();
                } else {
                    dataResult = m_spDataExporter->ExportDataDdlOnly(table, needConvert, query);
                    if (!needConvert)
                        CLogWrapper::WriteLogF("\nData exported: %s (%lu rows exported, %lluKb, %lld sec).", "Skipped",
                                               0UL, 0ULL, 0LL);
                }
            } catch (const Vqe::MorvaneError& error) {
                // The export library's error names the table, the step and
                // the driver's message: that line is why the table failed.
                m_exportingTable.reset();
                // Written as an ordinary line, so that the error line after it is the one
                // collected as the reason for the failure.
                CLogWrapper::WriteLogF("\nThe export of %s did not complete.", logName.c_str());
                CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: %s", error.what());
                dataResult = -1;
            } catch (...) {
                CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
                m_exportingTable.reset();
                CLogWrapper::WriteLogF("\nThe export of %s did not complete.", logName.c_str());
                // Unlike the library's own error, an arbitrary exception text may not say which
                // table it concerns, so the name is added here.
                CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: %s: exporting the rows failed: %s",
                                       logName.c_str(), Vqe::CurrentExceptionText().c_str());
                dataResult = -1;
            }
            // Any failure code is reduced to -1, which means that a -2 from this method can come
            // only from the DDL generator.
            if (dataResult != 0) {
                CLogWrapper::WriteTrace("ExportData finished with errors\n");
                dataResult = -1;
            }
            CLogWrapper::WriteTrace("m_spDataExporter->ExportData(...)\n");
            // Nested tables are tried even if the outer rows failed, and their success does not
            // clear that failure.
            if (!m_vecNestedTables.empty()) {
                const double weight = stage.get() ? stage.get()->remainingWeight() : 0.0;
                // One step more than there are nested tables, so the stage keeps a share in
                // reserve after the last of them.
                ProgressStagePtr nestedStage =
                    stage.get() ? stage.get()->makeSubStage(m_vecNestedTables.size() + 1, weight) : nullptr;
                CLogWrapper::WriteTrace("Exporting nested tables...\n");
                unsigned long done = 0;
                for (const NestedTable& nested : m_vecNestedTables) {
                    ProgressStagePtr one;
                    if (nestedStage) {
                        // Divides what is left by the shares still open. With 3 nested tables and
                        // a weight of 1.0 the divisors are 4, 3 and 2; as long as each share is
                        // taken off the remaining weight, every table gets 0.25 and 0.25 is left
                        // over.
                        const double left = static_cast<double>(m_vecNestedTables.size() + 1 - done);
                        one = nestedStage->makeSubStage(0, left > 1.0 ? nestedStage->remainingWeight() / left
                                                                      : nestedStage->remainingWeight());
                    }
                    int nestedResult = -1;
                    try {
                        nestedResult = ExportDataFromNestedTab(table, nested);
                    } catch (...) {
                        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
                        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the nested table %s of %s failed: %s",
                                               nested.tableName.c_str(), logName.c_str(),
                                               Vqe::CurrentExceptionText().c_str());
                        nestedResult = -1;
                    }
                    if (one)
                        one->stop();
                    ++done;
                    // The first nested table that fails fails the outer table and ends the loop;
                    // those behind it are dropped when the queue is cleared.
                    if (nestedResult != 0) {
                        CLogWrapper::WriteTrace("ExportData finished with errors\n");
                        dataResult = -1;
                        break;
                    }
                }
                // Emptied so that the next table does not export these again.
                m_vecNestedTables.clear();
                if (nestedStage)
                    nestedStage->stop();
            }
        }
        CLogWrapper::WriteTrace("ExportData finished...");
        // Stopped here, before the end time is taken and the data is reported as done. The guard
        // calls stop() once more when the block ends, so the stage gets the call twice on this
        // path.
        if (stage.get())
            stage.get()->stop();
        m_pHost->SetEndTime();
        // The data step's end, as the parallel export reports it: the
        // wizard's status tree shows the table's data done, with its rows,
        // while its DDL is generated.
        if (reports && dataResult == 0) {
            std::uint64_t rows = 0;
            std::uint64_t size = 0;
            CVQDBOptionWrapper::GetParam(table, "RowsCount", rows);
            CVQDBOptionWrapper::GetParam(table, "TableDataSize", size);
            reports->SetObjInfo_ToMFAO(table, rows, size, 0);
            reports->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_DATA_DOWNLOADED);
        }
    }

    // DDL step.
    ddlErrors = std::make_unique<LoggedErrors>();
    // Opened here and closed by stopStagePostConversion once the verdict is known; the two calls
    // belong together.
    if (progress)
        progress->startStagePreConversion(logName, 0, false);
    Vqe::U8CString ddlFlag;
    CVQDBOptionWrapper::GetParam(table, "NeedCreateDDL", ddlFlag);
    // DDL is created unless the option says otherwise, because a missing value falls back to true.
    const bool needCreateDDL = TextFlag(ddlFlag, true);
    int ddlResult = 0;
    if (!m_pHost->GetNoDDL() && needCreateDDL) {
        CLogWrapper::WriteTrace("\n");
        Vqe::U8CString openLink = "0";
        if (m_spSession)
            CVQDBOptionWrapper::GetParam(m_spSession, "OLD_OPENLINK", openLink);
        // With a select clause, given as text or in a file, the columns are set from here before
        // the generator runs, as it builds the DDL from the table.
        const char* clause = m_pHost->GetSelectClause();
        const char* clauseFile = m_pHost->GetSelectClauseFile();
        if ((clause && *clause) || (clauseFile && *clauseFile) ||
            (source.dbmsType == VQDB_DB_PROGRESS && openLink == "1"))
            SetTableColumns(table);
        CProfilerWrapper::SetWatchPoint("GenerateDDL");
        try {
            ddlResult = generator.Generate(table, first, last);
        } catch (...) {
            CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the DDL of %s could not be generated: %s",
                                   logName.c_str(), Vqe::CurrentExceptionText().c_str());
            ddlResult = -1;
        }
        CLogWrapper::WriteTrace(CProfilerWrapper::GetWatchPoint("GenerateDDL"));
        const StrColDelimiter* delimiter = m_pHost->GetDelim();
        // Makes a C string of the single character, so only a delimiter of exactly that character
        // matches: "," against ',' warns, ",," does not. It is a warning and leaves the result
        // alone.
        const char point[2] = {m_pHost->GetDecPoint(), 0};
        if (delimiter && std::string(point) == delimiter->m_colDelimiter)
            CLogWrapper::WriteLog("\nWARNING: Column delimiter and decimal point character are the same. This may cause "
                                  "import errors. Please choose another column delimiter.\n");
    }
    // Reached even if the data or the DDL has already failed; the script written then is deleted
    // again by RemoveLoadFiles. A failure here sets -1, also over a -2 from the generator.
    if (!m_pHost->GetNoCmd() && needConvert) {
        try {
            if (m_pHost->GetImportSystem() == 1)
                generator.CreateCmdFile();
            else
                generator.CreateBourneShellScript();
        } catch (const DDL::RefusedScript& refused) {
            // A refusal carries its own description of the fault and is therefore handled before
            // the general case.
            DDL::LogRefusedTableScript(logName, refused.Fault());
            ddlResult = -1;
        } catch (...) {
            CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the import script of %s could not be written: %s",
                                   logName.c_str(), Vqe::CurrentExceptionText().c_str());
            ddlResult = -1;
        }
    }
    WriteLogForTable();

    int result = 0;
    ConversionReport::StatusObjects status = ConversionReport::STATUS_OK;
    // The DDL result takes precedence. With dataResult -1 and ddlResult -2 the method returns -2,
    // so the request to stop is not lost; any other DDL failure becomes -1.
    if (ddlResult != 0) {
        CLogWrapper::WriteTrace("Generate DDL returned error\n");
        result = ddlResult == -2 ? -2 : -1;
        status = ConversionReport::STATUS_FAILED;
    } else {
        result = dataResult;
        status = dataResult == 0 ? ConversionReport::STATUS_OK : ConversionReport::STATUS_FAILED;
    }
    if (result != 0) {
        RemoveLoadFiles(*m_pHost, m_pHost->GetDirExportFiles(), logName);
        // If both steps failed, the data error is given as the reason. A step that logged no error
        // falls back to the first one collected since the start, and if that is empty too,
        // ReportFailure uses its general text.
        const bool dataStep = dataResult != 0;
        std::string logged = dataStep ? dataErrors.First() : ddlErrors->First();
        if (logged.empty())
            logged = dataErrors.First();
        ddlErrors.reset();
        ReportFailure(table, logName, logged, dataStep);
    } else {
        RecordDataFiles(*m_pHost, m_pHost->GetDirExportFiles(), table);
    }
    if (reports)
        reports->SetObjStatus_ToMFAO(table, status);
    if (progress)
        progress->stopStagePostConversion(logName, 0, false);
    const long seconds = SecondsSince(start);
    CVQDBOptionWrapper::SetParam(table, "ConvertTime", static_cast<std::int64_t>(seconds));
    if (reports) {
        std::uint64_t rows = 0;
        std::uint64_t size = 0;
        CVQDBOptionWrapper::GetParam(table, "RowsCount", rows);
        CVQDBOptionWrapper::GetParam(table, "TableDataSize", size);
        // Sent again for each table that gets this far, because the report after the data step is
        // made only for a successful one and not at all for a notebook target.
        reports->SetObjInfo_ToMFAO(table, rows, size, 0);
        reports->SetConvertTime_ToMFAO(table, seconds);
    }
    reading::ShowGlobalMemStat(m_pHost->IsTraceMode(), "Converter");
    return result;
}

// Writes the table's summary to the log file. It describes the host's current object, so it has to
// run before ExportTables moves on to the next table.
void CTablesExporter::WriteLogForTable()
{
    const auto current = m_pHost->GetCurrentObject();
    const char* clause = m_pHost->GetSelectClause();
    if (clause && *clause) {
        const char* file = m_pHost->GetSelectClauseFile();
        if (file && *file)
            CLogWrapper::WriteLogFileF("\nSELECT statement: see the file %s", file);
        else
            CLogWrapper::WriteLogFileF("\nSELECT statement: %s", clause);
    } else {
        CLogWrapper::WriteLogFileF("\nSource table:     %s", m_pHost->GetOutTableName(current, false, true).c_str());
    }
    const Vqe::U8CString outName = m_pHost->GetOutTableName(current, false, true);
    CLogWrapper::WriteLogFileF(
        "\nOutput table:     %s",
        m_pHost->TranslateScript(m_pHost->GetTranslatedObjectName(outName.c_str(), 0)).c_str());

    // Collected first and written afterwards, so a table without excluded columns gets no such
    // line. A column without a name adds an empty entry.
    std::string excluded;
    if (m_spDataExporter) {
        const unsigned long count = m_spDataExporter->GetLastNotSkippedCol();
        for (unsigned long i = 0; i < count; ++i) {
            auto column = m_spDataExporter->GetColumnDescription(i);
            if (column && column->IsExcluded()) {
                if (!excluded.empty())
                    excluded += ", ";
                excluded += column->GetColName() ? column->GetColName() : "";
            }
        }
    }
    if (!excluded.empty())
        CLogWrapper::WriteLogFile(("\nExcluded columns: " + excluded).c_str());

    // The answer for format numbers that the switch does not list, such as 0 or 3.
    const char* format = "column delimited (CSV)";
    switch (static_cast<int>(m_pHost->GetOutFormat())) {
    case 1: format = "FIX (fixed length)"; break;
    case 2: format = "TAB (tab delimited)"; break;
    case 4: format = "INSERT statements"; break;
    case 5: format = "XML"; break;
    case 6: format = "BTR (Btrieve data file)"; break;
    case 7: format = "PC/IXF File Format"; break;
    default: break;
    }
    // The index of the last part, so 2 is reported as 3 files; a single file gets no such heading.
    const int parts = m_pHost->GetDataFilePartCurrent();
    if (parts > 0)
        CLogWrapper::WriteLogFileF("\nData file was divided into %d files:", parts + 1);
    for (int part = 0; part <= parts; ++part) {
        // The file name depends on the host's current part, so it has to be set before the name is
        // asked for.
        m_pHost->SetDataFilePartCurrent(part);
        CLogWrapper::WriteLogFileF("\nOutput data file: %s", m_pHost->GetOutputDataFileFullName(0).c_str());
    }
    if (m_pHost->GetNeedDelFile())
        CLogWrapper::WriteLogFileF("\nOutput data file: %s", m_pHost->GetOutputDataFileFullName(-1).c_str());
    m_pHost->SetDataFilePartCurrent(parts);
    CLogWrapper::WriteLogFileF("\nOutput format: %s\n", format);
}

// Takes the place of ConvertTable when only a list of tables is wanted: appends one line with the
// output table name and returns 0, or -1 if any write failed.
int CTablesExporter::WriteToListFile(std::shared_ptr<IVQDBTableInfo> table)
{
    const char* name = m_pHost->GetTabLst();
    const Vqe::U8CString file = name && *name ? Vqe::U8CString(name) : Vqe::U8CString("morvane.lst");
    const Vqe::U8CString path = Vqe::Path::Combine(m_pHost->GetDir(), file);
    struct stat info {};
    // Tested before opening, because fopen creates the file. An existing list is appended to
    // without a second header, so the tables of one run, and those of an earlier run, end up in
    // the same file.
    const bool exists = ::stat(path.c_str(), &info) == 0;
    FILE* out = nullptr;
    if (exists) {
        out = std::fopen(path.c_str(), "a+");
    } else {
        CLogWrapper::WriteLogF("\nSaving list of tables (%s)...", path.c_str());
        out = std::fopen(path.c_str(), "w+");
    }
    bool ok = out != nullptr;
    if (ok && !exists) {
        ok = std::fputs(";List of tables\n", out) >= 0;
        if (ok && m_pHost->GetGenerateVersionTimestamp())
            ok = std::fprintf(out, ";Generated by (c) %s\n", m_pHost->GetSignVerInfo().c_str()) >= 0 &&
                 std::fprintf(out, ";Timestamp: %s", m_pHost->SetEndTime().c_str()) >= 0;
    }
    if (ok)
        ok = std::fprintf(out, "%s\n", m_pHost->GetOutTableName(table, false, true).c_str()) >= 0;
    // Closing flushes the buffered text, so a full disk may show up only here. The file is closed
    // even after a failed write, and a failed close counts as a failed write.
    if (out && std::fclose(out) != 0)
        ok = false;
    if (!ok) {
        // A list that lost a line reads as complete to whoever takes it up:
        // a failed write fails the table like a failed open.
        CLogWrapper::WriteLog("Failed");
        CSystemError error = m_pHost->GetSysError();
        CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", error.GetErrorMessage("Creating the table list file"));
        return -1;
    }
    return 0;
}
