/*
 * Exports the tables of a run through several download threads, while a DDL controller takes over
 * each table whose rows were read. ExportTables starts a state machine and blocks until m_done is
 * set. The machine fills the queue, then starts the DDL controller, the download threads and the
 * service thread, in that order. Download threads take tables under mtx_download and only post
 * events; the service thread processes them. Once each download slot has reported its end, or an
 * error arrives, the machine stops the threads, and its last state calls Finish, which releases
 * ExportTables.
 */
#include "tables/parallel/TablesExporterMulti.h"

#include "ddl/writers/CCommon_DDL_Writer.h"

#include "output/RunFolder.h"

#include "tables/parallel/MorvaneProxyHub.h"
#include "tables/parallel/SourceTableSizes.h"
#include "tables/parallel/TablesExporterMultiSM.h"

#include "driver/Morvane.h"
#include "driver/PathManager.h"
#include "tables/TablesExporter.h"
#include "report/manager/ReportManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/NormalizeIdentifier.h"
#include "dbms/VQDBObjectTypes.h"
#include "files/Directory.h"
#include "interfaces/IDBConnection.h"
#include "manager/ODBCManager.h"
#include "interfaces/IDBConnectionManager.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IDataExporterManager.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "platform/Compat.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "sinks/LoggedErrors.h"

#include <boost/statechart/transition.hpp>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <system_error>

namespace {

// The table as the serial export names it in the log and the report: a
// table without a schema (SQLite's, a file's) has no "." before its name.
std::string LogName(const std::shared_ptr<IVQDBTableInfo>& table)
{
    return ConversionObjectLogName(table->get_SchemaName(), table->get_ObjectName()).str();
}

// These are shared by all exporter objects of the process, so a waiter must test its own m_done
// after each wake-up.
std::mutex mtx_done;
std::condition_variable condition_done;
// Guards the pick position, m_stopTaking and m_firstFailed while download threads run.
std::mutex mtx_download;
// The two factory locks cover only the setting up of a table; the reading of rows runs outside
// them, side by side.
std::mutex mtx_exporterFactory;
std::mutex mtx_proxyFactory;

using Clock = std::chrono::steady_clock;

// How often the service thread notes how long the run has taken.
constexpr std::chrono::seconds kServiceNote{6};

// ctime_r ends its text with a line break, so trace formats that close with this text need none of
// their own.
std::string Now()
{
    const std::time_t t = std::time(nullptr);
    char buffer[64] = {0};
    ctime_r(&t, buffer);
    return buffer;
}

// Whole seconds, cut and not rounded: 5.9 seconds give 5. The steady clock keeps the figure right
// when the system time is changed during a run.
std::int64_t SecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A null object gives an empty string, so callers can compare the result without a check of their
// own.
std::string XmlName(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    Vqe::U8CString name;
    if (object)
        CVQDBOptionWrapper::GetParam(object, "XMLName", name);
    return name.str();
}

std::string Attribute(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    Vqe::U8CString value;
    if (object)
        CVQDBOptionWrapper::GetParam(object, name, value);
    return value.str();
}

// Whether `path` lies inside `folder` (both resolved): the only place the
// run may empty.
bool Inside(const std::string& path, const std::string& folder)
{
    namespace fs = std::filesystem;
    if (path.empty() || folder.empty())
        return false;
    std::error_code ec;
    // Symbolic links and ".." are resolved in the part of the path that exists; a link inside the
    // output folder is therefore judged by its target. The rest may be missing, as for a LOB
    // folder not yet created.
    const fs::path p = fs::weakly_canonical(fs::absolute(path), ec);
    if (ec)
        return false;
    const fs::path f = fs::weakly_canonical(fs::absolute(folder), ec);
    // Equal paths are refused too: emptying the LOB folder must not empty the whole output folder.
    if (ec || p == f || p == p.root_path())
        return false;
    // Compared component by component: /out/lob lies inside /out, but /out2/lob does not, although
    // its text begins with /out.
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi)
        if (pi == p.end() || *pi != *fi) {
            // A folder written with a trailing slash ends in an empty component, which stands for
            // no folder name and so must not count as a difference.
            if (fi->empty())
                continue;
            return false;
        }
    return true;
}

} // namespace

// ---- the owner of the data exporters -------------------------------------------------------

void CTablesExporterPlug::AddNestedTable(const char*, const char*, unsigned long)
{
    CLogWrapper::WriteTraceF("\n !!ATTENTION!!QTX_TEST not expected behavior %s \n", "AddNestedTable");
}

// Looks the table up under the same GetSQLTableName form that FindPrimaryKeys stores. The map is
// filled before the download threads start and only read here, so lookups need no lock. `column`
// is empty whenever the result is false.
bool CTablesExporterPlug::GetColumWithPrimaryKey(std::shared_ptr<IVQDBTableInfo> table, Vqe::U8CString& column) const
{
    column = "";
    if (!table) {
        CLogWrapper::WriteLog("\nWARNING: object table not initialized.\n");
        return false;
    }
    const Vqe::U8CString key = m_host->GetSQLTableName(table->get_SchemaName(), table->get_ObjectName(), false, m_session);
    const auto found = m_primaryKeys.find(key);
    if (found == m_primaryKeys.end())
        return false;
    column = found->second;
    return true;
}

// Collects the key columns of the run's tables once, in PrepareDownload. Objects that are not
// tables, null members and keys without a column list are passed over.
void CTablesExporterPlug::FindPrimaryKeys(const std::list<std::shared_ptr<IVQDBObjectInfo>>& list)
{
    const std::int64_t primaryKey = VQDBIdentifierStringToType("PrimaryKey");
    for (const auto& object : list) {
        if (XmlName(object) != "Table")
            continue;
        auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
        if (!table)
            continue;
        for (const auto& member : m_host->CreateTableObjectList(table)) {
            if (!member || VQDBIdentifierStringToType(XmlName(member).c_str()) != primaryKey)
                continue;
            VQDBObjectInfoList* columns = member->get_ChildObjects();
            if (!columns)
                continue;
            // The name comes from the key's own schema and object attributes; it must go through
            // the same call with the same flags as in GetColumWithPrimaryKey, or the lookup
            // misses.
            const Vqe::U8CString name =
                m_host->GetSQLTableName(Attribute(member, "schema"), Attribute(member, "object"), false, m_session);
            for (const auto& column : *columns)
                m_primaryKeys[name] = Attribute(column, "column");
        }
    }
}

// Gives the report a running row count with size 0; DownloadThread replaces it with the final rows
// and size when the table's export ends.
void CTableRowsOwner::RowsExportedSoFar(std::uint64_t rows)
{
    if (auto reports = ReportManager::GetObj())
        reports->SetObjInfo_ToMFAO(m_table, rows, 0, 0);
}

// ---- the exporter --------------------------------------------------------------------------

unsigned CTablesExporterMulti::DownloadThreads(const std::shared_ptr<IVQDBDatabaseSession>& session)
{
    // A non-empty option wins over the processor count. Text that is not a number gives 0, which
    // the constructor raises to 1.
    Vqe::U8CString text;
    if (session && CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), "MULTIPROCESS_COUNT_TABLE", text) &&
        !text.IsEmpty())
        return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
    // The processors this process may run on (taskset, cgroup cpusets), not
    // the machine's: a run pinned to four cores gets two threads.
    cpu_set_t set;
    CPU_ZERO(&set);
    // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of 1. The
    // value is used only if the affinity mask cannot be read.
    unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = static_cast<unsigned>(CPU_COUNT(&set));
    // Integer division: 1 processor gives 1 thread, 4 give 2, 12 give 5.
    return cpus / 3 + 1;
}

CTablesExporterMulti::CTablesExporterMulti(IMorvaneInternal* host, std::shared_ptr<IDataExporterManager> exporters,
                                           unsigned threads, std::shared_ptr<ILog> log)
    : m_host(host), m_exporterManager(std::move(exporters)), m_log(std::move(log)), m_threadCount(threads)
{
    // 64 thread slots; a run without download threads would never finish.
    if (threads < 1 || threads > kMaxThreads) {
        // The thread loops index the slots by this count, so it must stay within 1 and
        // kMaxThreads: 0 becomes 1, and 100 becomes 64.
        m_threadCount = threads < 1 ? 1 : kMaxThreads;
        CLogWrapper::WriteTraceF("\nTablesExporterMulti> download threads %u out of 1..%u, using %u\n", threads,
                                 kMaxThreads, m_threadCount);
    }
    // Nothing can be taken until PrepareDownload has filled the queue and set the iterator to its
    // start.
    m_nextTable = m_pickQueue.end();
}

CTablesExporterMulti::~CTablesExporterMulti()
{
    // A std::thread that is still joinable when destroyed ends the process, so the destructor
    // waits for the run and joins its threads. The lock is given up before the joins because other
    // exporters share this mutex.
    std::unique_lock<std::mutex> lock(mtx_done);
    condition_done.wait(lock, [this] { return m_done.load(); });
    lock.unlock();
    if (m_serviceThread.joinable())
        m_serviceThread.join();
    StopDownloads();
}

ITablesExporter::TableList CTablesExporterMulti::GetTableLists()
{
    // A copy in the run's dependency order, not in the largest-first order in which the threads
    // take the tables.
    return TableList(m_downloadQueue.begin(), m_downloadQueue.end());
}

// Runs the whole export and returns when its threads have ended. The result is 0 on success, -1
// when a failed table stopped the run, and -2 after an error event.
int CTablesExporterMulti::ExportTables(VQDBObjectInfoListPtr objects)
{
    CLogWrapper::WriteTraceF("\nExportTables START %s", Now().c_str());
    const auto start = Clock::now();
    m_totalExported = 0;
    // A select clause replaces the objects passed in: the tables are then built from the queries.
    const char* clause = m_host->GetSelectClause();
    if (clause) {
        CLogWrapper::WriteTraceF("\nExportTables -> CreateTableListFromSelects: %s", clause);
        m_tables = m_host->CreateTableListFromSelects(clause);
        InitExportWithCustumQuery();
    } else {
        m_tables = std::move(objects);
    }
    // Left before m_done is cleared: no machine starts here, so no Finish would come to set it
    // again.
    if (!m_tables) {
        CLogWrapper::WriteTrace("\nExportTables skip, table list is empty");
        return 0;
    }
    // Cleared before the machine starts, since the machine's last state sets it and may be reached
    // while EvStart is being handled.
    m_done = false;
    // The constructor only enters the idle state. The pointer must be set before EvStart, because
    // the threads started from there post their events through it.
    m_stateMachine = new TablesExporterMulti::CTablesExporterMultiSM(*this);
    try {
        m_stateMachine->safely_process_event(TablesExporterMulti::EvStart());
    } catch (const std::exception& e) {
        // The machine can no longer reach its last state, so the stop and the Finish are done
        // here; the wait below then returns at once.
        CLogWrapper::WriteTrace(std::string("\nTablesExporterMulti> ") + e.what() + "\n");
        ErrorStoped();
        Finish();
    }
    {
        // The predicate is tested before sleeping, so a Finish that has already happened is not
        // missed.
        std::unique_lock<std::mutex> lock(mtx_done);
        condition_done.wait(lock, [this] { return m_done.load(); });
    }
    // The service thread may still be working off the processing that
    // finished the run: it ends before the machine and the run's state go.
    if (m_serviceThread.joinable())
        m_serviceThread.join();
    // Download threads use the machine up to their last event, so they are joined before it is
    // destroyed. After this, m_firstFailed can be read without its lock.
    StopDownloads();
    int result = m_stateMachine->m_result;
    if (m_firstFailed) {
        MarkTablesNotStarted();
        // Only a result of 0 is changed to -1; the -2 of an error event is kept.
        if (result == 0)
            result = -1;
    }
    m_stateMachine->Destroy();
    m_stateMachine = nullptr;
    const std::int64_t seconds = SecondsSince(start);
    CLogWrapper::WriteTraceF("\nExportTables END(%d) %s [duration %d sec]", result, Now().c_str(),
                             static_cast<int>(seconds));
    if (auto session = m_host->GetDatabaseSession())
        CVQDBOptionWrapper::SetParam(session, "ConvertTime", seconds);
    return result;
}

// Gives the tables made from select queries their target names, one line of the names file per
// query, matched by position.
void CTablesExporterMulti::InitExportWithCustumQuery()
{
    const auto session = m_host->GetDatabaseSession();
    bool fromFile = false;
    Vqe::U8CString useQuery;
    if (session) {
        CVQDBOptionWrapper::GetStrParam(session, "EXPORT_QUERY_FROM_FILE", fromFile);
        CVQDBOptionWrapper::GetParam(session, "USE_QUERY_FOR_EXPORT", useQuery);
    }
    // Only the value "0" turns the names file off; an empty option leaves it on.
    if (strcasecmp(useQuery.c_str(), "0") != 0) {
        std::string file;
        if (fromFile && session) {
            Vqe::U8CString named;
            CVQDBOptionWrapper::GetParam(session, "EXPORTQUERYTARGETNAMESFILE", named);
            file = named.str();
        } else {
            const char* folder = m_host->GetPathTableNamesFile();
            file = std::string(folder ? folder : "") + "/morvane_table_names.sql";
        }
        std::ifstream in(file, std::ios::binary);
        std::string names;
        if (!in) {
            CLogWrapper::WriteTrace("\nWARNING: Target table names file did not open.");
        } else {
            std::ostringstream all;
            all << in.rdbuf();
            names = ReplaceAll(ReplaceAll(all.str(), "\r", ""), "\n", "\\n");
            // A doubled backslash before the n is reduced to one, as otherwise a stray backslash
            // would stay at the end of the name before it.
            names = ReplaceAll(names, "\\\\n", "\\n");
        }
        if (!names.empty() && m_tables) {
            m_tables->Reset();
            std::shared_ptr<IVQDBObjectInfo> object;
            // Stops at whichever ends first: surplus names are ignored, and tables beyond the last
            // name keep the name they have.
            while (!names.empty() && m_tables->get_Next(object) == 0) {
                const auto at = names.find("\\n");
                // Without a further separator, substr takes the whole rest, so the last name needs
                // no line end. The 2 below is the length of the separator.
                std::string name = names.substr(0, at);
                names = at == std::string::npos ? std::string() : names.substr(at + 2);
                name = ReplaceAll(name, ";", "");
                const Vqe::U8CString normalised = NormalizeIdentifier(name.c_str(), session, nullptr);
                // A name that normalises to nothing still uses up its table, which keeps the later
                // names in step with their queries.
                if (normalised.IsEmpty() || !object)
                    continue;
                // Read again in GetNewMorvaneProxyHub, where it replaces the table's name before
                // the output files are named.
                CVQDBOptionWrapper::SetParam(object, "TargetTableName", normalised);
            }
            // The list has one cursor, so it is rewound for the next walk.
            m_tables->Reset();
        }
    }
    m_host->MakeDepend(session, -1, m_tables);
}

std::list<std::shared_ptr<IVQDBTableInfo>>
CTablesExporterMulti::LargestFirst(const std::list<std::shared_ptr<IVQDBTableInfo>>& tables)
{
    // Sorts a copy; m_downloadQueue keeps the dependency order. One thread or one table gains
    // nothing from sorting, so no query is sent for them.
    std::list<std::shared_ptr<IVQDBTableInfo>> order(tables);
    std::shared_ptr<IVQDBDatabaseSession> session = m_host->GetDatabaseSession();
    if (m_threadCount < 2 || order.size() < 2 || !session)
        return order;
    std::set<std::string> schemas;
    for (const auto& table : order)
        schemas.insert(table->get_SchemaName().str());
    const std::string query = tables::SourceTableSizesQuery(m_host->GetInSourceDB(), schemas);
    if (query.empty())
        return order;
    Vqe::U8CString rows;
    // A failed size query costs only the sorting: the tables are still exported, in the order
    // given.
    if (session->TryExecuteQuery(query.c_str(), rows) < 0) {
        WriteTrace("\nTablesExporterMulti> the sizes of the tables are not read: they export in the run's order");
        return order;
    }
    const auto sizes = tables::ParseSourceTableSizes(rows.str());
    std::map<const IVQDBTableInfo*, std::int64_t> bytes;
    for (const auto& table : order) {
        const auto found = sizes.find({table->get_SchemaName().str(), table->get_ObjectName().str()});
        // Schema and name must match the catalogue's exactly. A table without a size gets -1 and
        // so sorts behind an empty one: sizes of 0, unknown and 500 come out as 500, 0, unknown.
        bytes[table.get()] = found == sizes.end() ? -1 : found->second;
    }
    // A stable sort: tables of equal or unknown size keep the run's order.
    order.sort([&](const auto& a, const auto& b) { return bytes[a.get()] > bytes[b.get()]; });
    // Only for the trace, which shows the order the threads will follow.
    std::string names;
    for (const auto& table : order)
        names += (names.empty() ? "" : ", ") + LogName(table);
    WriteTrace(("\nTablesExporterMulti> the tables export largest first: " + names).c_str());
    return order;
}

// Builds all that the download threads share: the queue, flags, queries and key columns. It takes
// no locks because it runs before those threads start, and they treat the flags, queries and keys
// as read only. False ends the run before a table is touched.
bool CTablesExporterMulti::PrepareDownload()
{
    m_downloadQueue.clear();
    m_tableFlags.clear();
    m_tableQueries.clear();
    m_ddlController.reset();
    // The LOB folder is emptied for the run, so it must lie inside the
    // run's output folder: never "/", a home folder or an empty path.
    const char* lobDir = m_host->GetLobDir();
    const char* outDir = m_host->GetDir();
    if (lobDir && *lobDir) {
        // A null output folder is passed as an empty path, which Inside refuses, so nothing is
        // deleted without a known output folder.
        if (!Inside(lobDir, outDir ? outDir : "")) {
            const std::string text = std::string("\nERROR: the LOB folder ") + lobDir +
                                     " lies outside the output folder " + (outDir ? outDir : "") +
                                     "; it is not emptied and no table is exported.\n";
            WriteLogMessage(text.c_str());
            WriteTrace(text.c_str());
            return false;
        }
        Vqe::Directory::Delete(lobDir, true);
    }
    std::list<std::shared_ptr<IVQDBObjectInfo>> tablesOnly;
    for (const auto& object : m_host->CreateFlatObjectList(m_tables))
        if (std::dynamic_pointer_cast<IVQDBTableInfo>(object))
            tablesOnly.push_back(object);
    // This order goes to the DDL controller and into m_downloadQueue; the order in which rows are
    // read is settled separately in m_pickQueue.
    const auto sorted = m_host->SortTableListByDepend(VQDBObjectInfoList(tablesOnly.begin(), tablesOnly.end()));
    m_sortedTables.assign(sorted.begin(), sorted.end());
    m_tables->Reset();
    WriteTrace("\nTablesExporterMulti>\nTableList:");
    // Tables read by the serial data exporter get the query the serial
    // tables export would give them.
    std::unique_ptr<CTablesExporter> queries;
    // This exporter only builds query texts, which is why it is given no data exporter. For other
    // sources the pointer stays null and the tables get an empty query.
    if (auto* driver = dynamic_cast<Morvane*>(m_host);
        driver && MorvaneProxyHub::SerialTableExport(m_host->GetInSourceDB()))
        queries = std::make_unique<CTablesExporter>(driver, std::shared_ptr<IDataExporter>());
    // A table's row search (its WHERE condition) becomes its query, as in
    // the serial export.
    if (queries) {
        VQDBObjectInfoList tables(m_sortedTables.begin(), m_sortedTables.end());
        // Done for the whole list before the loop below asks for each table's query.
        queries->ProcessRowSearch(tables);
    }
    for (const auto& object : m_sortedTables) {
        auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
        if (!table)
            continue;
        m_downloadQueue.push_back(table);
        if (queries)
            m_tableQueries[table] = queries->GetTableDataQuery(table);
        bool needConvert = true;
        CVQDBOptionWrapper::GetStrParam(table, "NeedConvert", needConvert);
        // First is "DDL only", second is "needs converting". Rows are read only for {false, true};
        // the other combinations export the structure alone.
        m_tableFlags[table] = {m_host->GetDDLOnly(), needConvert};
        CLogWrapper::WriteTraceF("\nTable: %s.%s", table->get_SchemaName().c_str(), table->get_ObjectName().c_str());
    }
    m_host->SetTotalTabCount(static_cast<unsigned long>(m_downloadQueue.size()));
    m_host->SetNeedDelFile(false);
    m_tables->Reset();
    m_pickQueue = LargestFirst(m_downloadQueue);
    // Set after the assignment to m_pickQueue, which invalidates iterators into the old list.
    m_nextTable = m_pickQueue.begin();
    // The three marks of an earlier run are cleared; a leftover m_stopTaking would keep the
    // threads from taking a single table.
    m_firstFailed.reset();
    m_stopTaking = false;
    m_eventPosted = false;
    if (auto paths = m_host->GetPathManager())
        if (const char* folder = m_host->GetDirExportFiles())
            paths->PreProcces(folder);
    // One object serves the owners of all tables, so the key columns are searched only once.
    m_plug = std::make_shared<CTablesExporterPlug>(m_host, m_host->GetDatabaseSession());
    m_plug->FindPrimaryKeys(m_sortedTables);
    return true;
}

void CTablesExporterMulti::StartDDLController()
{
    // Must exist before the first download ends: a table that finishes or fails without a
    // controller is passed on to nobody.
    m_ddlController =
        std::make_unique<TablesExporterMulti::CDDLController>(m_host, m_tables, m_sortedTables, this);
    m_ddlController->StartWork();
}

int CTablesExporterMulti::StartDownloadThreads()
{
    // Cleared before the first thread starts, as a thread that finds it set ends without taking a
    // table.
    m_stopDownload = false;
    CLogWrapper::WriteLogF("\nTables are exported side by side by %u download threads.\n", m_threadCount);
    for (unsigned i = 0; i < m_threadCount; ++i) {
        try {
            m_downloadThreads[i] = std::thread(&CTablesExporterMulti::DownloadThread, this, i);
        } catch (const std::exception& e) {
            // With 4 threads and a failure at index 2, ends are posted here for slots 2 and 3, so
            // the machine can still count to 4.
            SendErrorEvent(std::string("\nTablesExporterMulti> exception when start convertThread e=") + e.what() + "\n");
            // The threads that did not start post no end of their own.
            for (unsigned k = i; k < m_threadCount; ++k)
                m_stateMachine->safely_post_event(TablesExporterMulti::EvDownloadNothing(static_cast<int>(k)));
            EventPosted();
            break;
        }
    }
    // The full count even after a failed start, because the missing threads have been reported as
    // ended above.
    return static_cast<int>(m_threadCount);
}

void CTablesExporterMulti::StartWaitEndWork()
{
    try {
        // Events posted before this thread runs are not lost: m_eventPosted stays set, and the
        // thread tests it before it first sleeps.
        m_serviceThread = std::thread(&CTablesExporterMulti::ServiceThread, this);
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("StartWaitEndWork") + " failed \n" + CProfilerWrapper::GetCallStack(10));
        SendErrorEvent(std::string("TablesExporterMulti> exception when start servicethread e=") + e.what() + "\n");
    }
}

// The flag is looked at between tables only, so a join can last as long as the table being read.
// Joined slots are skipped, which allows repeated calls. It must not run on a download thread,
// which would then wait for itself.
void CTablesExporterMulti::StopDownloads()
{
    m_stopDownload = true;
    for (unsigned i = 0; i < m_threadCount; ++i)
        if (m_downloadThreads[i].joinable())
            m_downloadThreads[i].join();
}

void CTablesExporterMulti::StopedDownloadTreads()
{
    StopDownloads();
}

void CTablesExporterMulti::StopedDDLController()
{
    // Comes after the download threads are joined, when no more tables can be added.
    if (m_ddlController)
        m_ddlController->DoFinishJob();
}

void CTablesExporterMulti::ErrorStoped()
{
    // The controller is told to stop before the joins, which may have to wait for tables still
    // being read.
    if (m_ddlController)
        m_ddlController->EmergencyStop();
    StopDownloads();
}

void CTablesExporterMulti::Finish()
{
    // No object of this run stays the host's current one.
    m_host->SetCurrentObject(nullptr);
    try {
        // m_done is set under the lock so that a waiter between its test and its sleep cannot miss
        // it. ExportTables cannot pass its wait until the lock is free, so the members used in
        // WakeServiceForDone are still there. The service mutex is taken inside mtx_done, an order
        // to keep elsewhere too.
        std::lock_guard<std::mutex> lock(mtx_done);
        m_done = true;
        WakeServiceForDone();
        condition_done.notify_all();
    } catch (const std::system_error& e) {
        CLogWrapper::WriteTrace(std::string("Finish") + ": " + "TablesExporterMulti> Caught system_error with code " +
                                e.code().category().name() + ":" + std::to_string(e.code().value()) + " meaning " +
                                e.what() + "\n");
    }
}

void CTablesExporterMulti::MarkFailDownloadTable(std::shared_ptr<IVQDBTableInfo> table, bool reportDataError,
                                                 const std::string& loggedError)
{
    if (m_ddlController)
        m_ddlController->MarkFailTable(std::move(table), reportDataError, loggedError);
}

void CTablesExporterMulti::WriteLogMessage(const char* text)
{
    CLogWrapper::WriteLogScreen(text);
}

void CTablesExporterMulti::WriteTrace(const char* text)
{
    CLogWrapper::WriteTrace(text);
}

// Only posts; the event is handled by the thread that drives the machine. Handling joins the
// download threads, which a download thread reporting its own error could not do.
void CTablesExporterMulti::SendErrorEvent(const std::string& text)
{
    if (m_stateMachine)
        m_stateMachine->safely_post_event(TablesExporterMulti::EvError(text));
    EventPosted();
}

// Call it after the event is in the machine's queue, because the flag tells the service thread to
// look there. Setting it under the mutex keeps the wake-up from falling between that thread's test
// and its sleep. Several posts may share one wake-up.
void CTablesExporterMulti::EventPosted()
{
    {
        std::lock_guard<std::mutex> lock(m_serviceMutex);
        m_eventPosted = true;
    }
    m_serviceWake.notify_all();
}

void CTablesExporterMulti::WakeServiceForDone()
{
    {
        // m_done is set: a service thread that read it false is asleep
        // once the lock is free, and this wakes it.
        std::lock_guard<std::mutex> lock(m_serviceMutex);
    }
    m_serviceWake.notify_all();
}

// Applies the stop rule. In a non-stop run a failure holds nobody up; otherwise the first failed
// table is kept as the reason, and later failures change nothing.
void CTablesExporterMulti::TableFailed(const std::shared_ptr<IVQDBTableInfo>& table)
{
    if (m_host->GetNonStop())
        return;
    // The same lock as in GetNextTableToDownload: once the flag is set, no further table can be
    // taken.
    std::lock_guard<std::mutex> lock(mtx_download);
    if (m_firstFailed)
        return;
    m_firstFailed = table;
    m_stopTaking = true;
    const std::string name = table ? LogName(table) : std::string();
    CLogWrapper::WriteLogF("\nThe table %s failed: no further table is started, the tables being read finish.\n",
                           name.c_str());
}

// Reports the tables that the stop left in the queue. It runs after the threads are joined and
// names m_firstFailed as the cause.
void CTablesExporterMulti::MarkTablesNotStarted()
{
    auto* driver = dynamic_cast<Morvane*>(m_host);
    if (!driver)
        return;
    std::set<const IVQDBObjectInfo*> left;
    {
        std::lock_guard<std::mutex> lock(mtx_download);
        // From the pick position to the end: with 5 tables queued and 3 taken, the last 2 of the
        // pick order are left.
        for (auto it = m_nextTable; it != m_pickQueue.end(); ++it)
            left.insert(it->get());
        // At the end nothing remains to be taken, and a second call would find no table left.
        m_nextTable = m_pickQueue.end();
    }
    // The tables in the run's order, each with the sub-objects listed with it.
    VQDBObjectInfoList notStarted;
    for (const auto& object : m_host->CreateFlatObjectList(m_tables)) {
        std::shared_ptr<IVQDBObjectInfo> parent;
        CVQDBOptionWrapper::GetParam(object, "Parent", parent);
        // A sub-object is not in the queue itself, so it is recognised by its parent.
        if (left.count(object.get()) || (parent && left.count(parent.get())))
            notStarted.push_back(object);
    }
    m_tables->Reset();
    CTablesExporter::MarkNotProcessed(*driver, m_firstFailed, notStarted.begin(), notStarted.end());
}

// Null means that the queue is empty or the run is stopping, and it ends the calling thread's
// loop. The position moves under the lock, so no table is given to two threads.
std::shared_ptr<IVQDBTableInfo> CTablesExporterMulti::GetNextTableToDownload()
{
    std::lock_guard<std::mutex> lock(mtx_download);
    if (m_stopTaking || m_nextTable == m_pickQueue.end())
        return nullptr;
    auto table = *m_nextTable;
    ++m_nextTable;
    return table;
}

// Builds the hub for one table and settles its output file name. The naming calls run one thread
// at a time, under the factory lock and the hub's own lock.
std::shared_ptr<MorvaneProxyHub> CTablesExporterMulti::GetNewMorvaneProxyHub(const std::shared_ptr<IVQDBTableInfo>& table)
{
    auto proxy = std::make_shared<MorvaneProxyHub>(m_host);
    proxy->SetTable(table);
    std::lock_guard<std::mutex> factory(mtx_proxyFactory);
    proxy->Lock();
    // Releases the hub's lock on exceptions as well. It holds a plain pointer because the returned
    // shared_ptr may already have been moved out when this runs, while the hub itself lives on in
    // the result.
    struct Unlock {
        MorvaneProxyHub* p;
        ~Unlock() { p->UnLock(); }
    } unlock{proxy.get()};
    Vqe::U8CString target;
    // The new name must be in place before GetOutTableName is asked, because the file name is
    // derived from it.
    if (CVQDBOptionWrapper::GetParam(table, "TargetTableName", target) && !target.IsEmpty())
        table->set_ObjectName(target.c_str());
    std::string name = m_host->GetOutTableName(table, false, true).str();
    name = m_host->GetTranslatedObjectName(name.c_str(), 0).str();
    name = m_host->TranslateScript(name).str();
    // Named as the serial export names them: keyed on the catalogue name,
    // so that two tables whose names clean alike never share a file.
    if (auto* driver = dynamic_cast<Morvane*>(m_host)) {
        name = CTablesExporter::TableFilesName(*driver, m_host->GetDatabaseSession(), table, name).str();
    } else {
        // For a host of another type: "dbo.My Table" becomes "dbo_My_Table" before the host's own
        // clean-up.
        name = ReplaceAll(ReplaceAll(name, ".", "_"), " ", "_");
        name = m_host->NormalizeFileName(name, false).str();
    }
    proxy->SetOutFilesName(name);
    m_host->SetFileNames(table, proxy->GetOutFilesName());
    DDL::NoteInsertTableName(*m_host, table);
    return proxy;
}

// Opens the table's connection and hands it back through `connection`, so the caller can close it.
// Null means no connection and fails just this table; a missing exporter throws and ends the run.
std::shared_ptr<IDataExporter> CTablesExporterMulti::GetNewDataExporter(const std::shared_ptr<MorvaneProxyHub>& proxy,
                                                                        IDataExporterOwner* owner,
                                                                        std::shared_ptr<IDBConnection>& connection)
{
    // The serial data exporter reads through a result-set connection, as
    // in the serial tables export, but on an ODBC connection of its own:
    // the session's one connection serves the DDL thread. The row pipeline
    // reads through a plain ODBC connection of its own.
    const bool serial = MorvaneProxyHub::SerialTableExport(m_host->GetInSourceDB());
    auto connections = m_host->GetDBConnectionManager();
    connection = connections ? connections->CreateConnectToDataBase(serial ? CONNECTION_RESULT_SET_OWN
                                                                           : CONNECTION_EXPORT_DATA)
                             : nullptr;
    if (!connection)
        return nullptr;
    // Only a connection with a result-set manager needs this; its use of the session is guarded by
    // the lock that the hubs share.
    if (CODBCManager* manager = connection->AsResultSetManager())
        manager->GuardSessionWith(&MorvaneProxyHub::SharedLock());
    // Taken after the connection is open, so slow connects do not hold up the other threads.
    std::lock_guard<std::mutex> factory(mtx_exporterFactory);
    auto exporter = m_exporterManager ? m_exporterManager->Factory(proxy.get()) : nullptr;
    // Thrown outside DownloadThread's per-table try, so it reaches the outer handler and becomes
    // an error event.
    if (!exporter)
        throw std::logic_error("the export library gave no data exporter");
    exporter->Initialization(proxy.get(), m_host->GetDatabaseSession(), owner, m_log);
    exporter->InitAddConnection(connection);
    return exporter;
}

void CTablesExporterMulti::FinshDownloadTable(std::shared_ptr<IVQDBTableInfo> table, std::shared_ptr<IDataExporter> exporter,
                                              std::shared_ptr<MorvaneProxyHub> proxy)
{
    if (m_ddlController)
        m_ddlController->AddTable(std::move(table), std::move(exporter), std::move(proxy));
    ++m_totalExported;
}

// Takes tables until none is left or a stop is asked for. A table whose export fails is marked and
// the loop goes on; an exception outside the export itself ends this thread and is posted as an
// error for the whole run.
void CTablesExporterMulti::DownloadThread(unsigned index)
{
    const int i = static_cast<int>(index);
    CLogWrapper::WriteTrace("\nTablesExporterMulti[" + std::to_string(i) + "]> start download_thread \n");
    std::string name;
    try {
        while (!m_stopDownload) {
            // After a failure in a run that stops, this returns null while tables are still
            // queued; MarkTablesNotStarted reports those.
            auto table = GetNextTableToDownload();
            if (!table)
                break;
            bool dirty = true;
            CVQDBOptionWrapper::GetStrParam(table, "Dirty", dirty);
            // A table left out keeps the report status it has.
            if (!dirty)
                continue;
            if (auto reports = ReportManager::GetObj()) {
                reports->AddTable(table);
                reports->AddObject(table);
                reports->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_IN_PROGRESS);
            }
            const auto start = Clock::now();
            // Declared outside the try so that the handlers below can say which table was being
            // worked on.
            name = LogName(table);
            // Checked before the hub and the connection are made, so neither is set up for a table
            // whose structure was not read.
            if (CTablesExporter::FailUnreadStructure(table, name)) {
                MarkFailDownloadTable(table, false);
                continue;
            }
            // What the table's data step writes as errors: the first is why
            // it failed.
            LoggedErrors errors;
            auto proxy = GetNewMorvaneProxyHub(table);
            auto owner = std::make_shared<CTableRowsOwner>(m_plug, table);
            {
                std::lock_guard<std::mutex> lock(m_ownersMutex);
                // The exporter gets the owner as a plain pointer and goes on to the DDL thread
                // after this pass of the loop, so m_owners keeps the owner alive.
                m_owners.push_back(owner);
            }
            std::shared_ptr<IDBConnection> connection;
            auto exporter = GetNewDataExporter(proxy, owner.get(), connection);
            if (!exporter) {
                // Told in the log by the connection's maker; the table is
                // failed, the others go on.
                CLogWrapper::WriteLogF("\nERROR: the rows of %s are not exported: no connection to the source.\n",
                                       name.c_str());
                MarkFailDownloadTable(table, true, errors.First());
                continue;
            }
            CLogWrapper::WriteTraceF("\nTablesExporterMulti[%d]>ExportData start %s \n", i, name.c_str());
            // Read only: every download thread looks here at once.
            const auto found = m_tableFlags.find(table);
            // A table without an entry counts as {false, true}, so its rows are exported.
            const std::pair<bool, bool> flags = found != m_tableFlags.end() ? found->second : std::make_pair(false, true);
            const auto query = m_tableQueries.find(table);
            const Vqe::U8CString text = query != m_tableQueries.end() ? query->second : Vqe::U8CString();
            // The export library throws when the query fails or the
            // connection is lost (a run without /NSTOP): that fails this
            // table, as in the serial export, and the stop rule decides on
            // the others.
            int result = -1;
            try {
                // A stop meanwhile removes what the export has written.
                const output::RunFolder::Unfinished writing(
                    [&] { return CTablesExporter::DataFilesOf(*proxy, m_host->GetDirExportFiles()); });
                // An empty text means that no query was prepared for this table.
                result = flags.first || !flags.second ? exporter->ExportDataDdlOnly(table, false, text)
                                                      : exporter->ExportData(table, text);
            } catch (const Vqe::MorvaneError& error) {
                CLogWrapper::WriteLogF("\nThe export of %s did not complete.", name.c_str());
                CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: %s", error.what());
                result = -1;
            } catch (const std::exception& error) {
                CLogWrapper::WriteLogF("\nThe export of %s did not complete.", name.c_str());
                CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: %s: exporting the rows failed: %s",
                                       name.c_str(), error.what());
                result = -1;
            }
            // A connection of the table's own is closed with its rows: the
            // DDL thread needs only what the exporter has read, and the
            // tables waiting for it hold no connection to the source.
            if (MorvaneProxyHub::SerialTableExport(m_host->GetInSourceDB()))
                connection->Disconnect();
            // Counted from before the connection was opened and taken before the hand-over; the
            // time given to the report below is the exporter's own ExportTime.
            const std::int64_t seconds = SecondsSince(start);
            CVQDBOptionWrapper::SetParam(table, "ConvertTime", seconds);
            // All three start at 0 and are reported as such if the exporter has set no value, for
            // instance after an early failure.
            std::int64_t exportTime = 0;
            std::uint64_t rows = 0, size = 0;
            CVQDBOptionWrapper::GetParam(table, "ExportTime", exportTime);
            CVQDBOptionWrapper::GetParam(table, "RowsCount", rows);
            CVQDBOptionWrapper::GetParam(table, "TableDataSize", size);
            if (auto reports = ReportManager::GetObj()) {
                reports->SetObjInfo_ToMFAO(table, rows, size, 0);
                reports->SetConvertTime_ToMFAO(table, static_cast<long>(exportTime));
            }
            // Last: from the hand-over on, the DDL thread writes this
            // table's options; the two must not write them at once.
            if (result == 0) {
                FinshDownloadTable(table, exporter, proxy);
            } else {
                CLogWrapper::WriteTraceF("\nTablesExporterMulti[%d]>ExportData FAIL(%d) \n", i, result);
                // What the table wrote before it failed is no table's data.
                CTablesExporter::RemoveLoadFiles(*proxy, m_host->GetDirExportFiles(), name);
                // Marked only after the files are removed, so the controller does not learn of the
                // failure while they are still there.
                MarkFailDownloadTable(table, true, errors.First());
            }
            CLogWrapper::WriteTraceF("\nTablesExporterMulti[%d]>ExportData finished %s ( %d sec)\n", i, name.c_str(),
                                     static_cast<int>(seconds));
        }
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CProfilerWrapper::GetCallStack(10));
        SendErrorEvent("\nTablesExporterMulti[" + std::to_string(i) + "]> exception[" + e.what() +
                       "]  system errorcode[" + std::to_string(Vqe::Compat::GetLastError()) + "]" + " for :" + name +
                       "\n");
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        SendErrorEvent("\nTablesExporterMulti[" + std::to_string(i) +
                       "]> CTablesExporterMulti unknown exception system errorcode[" +
                       std::to_string(Vqe::Compat::GetLastError()) + " ]\n for :" + name + "\n");
    }
    // Posted on every way out of the loop, after any error event. The machine counts these ends,
    // and a thread that left without one would keep the run from finishing.
    m_stateMachine->safely_post_event(TablesExporterMulti::EvDownloadNothing(i));
    EventPosted();
    CLogWrapper::WriteTrace("TablesExporterMulti[" + std::to_string(i) + "]> finish download_thread \n");
}

// Works off the events posted by other threads. Handling them here lets the machine join the
// download threads, since this thread is not one of them.
void CTablesExporterMulti::ServiceThread()
{
    CLogWrapper::WriteTrace("TablesExporterMulti> start service_thread \n");
    const auto start = Clock::now();
    auto reported = start;
    try {
        while (!m_done) {
            {
                // Asleep until a download thread ends, an error is posted,
                // the run is done, or the next memory note is due.
                std::unique_lock<std::mutex> lock(m_serviceMutex);
                // The deadline runs from the last note, so wake-ups in between do not put the next
                // note off.
                m_serviceWake.wait_until(lock, reported + kServiceNote,
                                         [this] { return m_done.load() || m_eventPosted.load(); });
            }
            // The flag is cleared before the events are handled: one posted meanwhile sets it
            // again and gets another round.
            if (m_eventPosted.exchange(false))
                m_stateMachine->safely_process_event(TablesExporterMulti::EvCheckPostEvent());
            if (Clock::now() - reported >= kServiceNote) {
                CLogWrapper::WriteTraceF("\nTablesExporterMulti> (%d sec) memory statistics %s",
                                         static_cast<int>(SecondsSince(start)), "");
                reported = Clock::now();
            }
        }
    } catch (const std::exception& e) {
        // The machine ended on an exception of its own: stop the run here.
        CLogWrapper::WriteTrace(std::string("\nTablesExporterMulti> service_thread: ") + e.what() + "\n");
        // If Finish has already run, the stop is done and must not be repeated.
        if (!m_done) {
            ErrorStoped();
            Finish();
        }
    }
    CLogWrapper::WriteTrace("\nTablesExporterMulti> finish service_thread \n");
}

// ---- the state machine ---------------------------------------------------------------------

namespace TablesExporterMulti {

CTablesExporterMultiSM::CTablesExporterMultiSM(CTablesExporterMulti& exporter) : m_exporter(exporter)
{
    // Enters the idle state only; no work starts until ExportTables sends EvStart.
    initiate();
}

void CTablesExporterMultiSM::OnException(const sc::exception_thrown&)
{
    m_exporter.WriteLogMessage("!!ERROR!! something do wrong");
    // The text is empty because the message has just been written; the reaction to EvError then
    // logs nothing more but still sets -2 and stops the run.
    safely_process_event(EvError(std::string()));
}

sc::result StateIdle::react(const EvStart&)
{
    return transit<StateWorking>();
}

StateWorking::StateWorking(my_context context) : my_base(context)
{
    // Counts the download slots that have ended, whether their threads ran or never started.
    m_finished = 0;
    // An outer state is constructed before its inner one, so this event is queued ahead of the
    // inner state's EvStartState: the tables are prepared before the controller and the threads
    // start.
    outermost_context().safely_post_event(EvInitWork());
}

sc::result StateWorking::react(const EvInitWork&)
{
    auto& m = outermost_context();
    // A refused preparation goes straight to the last state, so no controller and no thread is
    // started.
    if (!m.m_exporter.PrepareDownload()) {
        m.m_exporter.WriteLogMessage("!!ERROR!! PrepareDownload not good!");
        return transit<StateDone>();
    }
    return discard_event();
}

sc::result StateWorking::react(const EvDownloadNothing&)
{
    auto& m = outermost_context();
    // With 4 slots the fourth end posts EvFinishWork. The equality makes it fire once.
    if (++m_finished == m.m_threadCount)
        m.safely_post_event(EvFinishWork());
    return discard_event();
}

// Stops the run from whichever step it has reached. The threads are joined before the last state
// calls Finish, so none is still reading when ExportTables is released.
sc::result StateWorking::react(const EvError& event)
{
    auto& m = outermost_context();
    m.m_result = -2;
    if (!event.text.empty()) {
        m.m_exporter.WriteTrace("\nStateWorking Error: ");
        m.m_exporter.WriteTrace(event.text.c_str());
        m.m_exporter.WriteTrace("\n");
        m.m_exporter.WriteLogMessage(event.text.c_str());
    }
    m.m_exporter.ErrorStoped();
    return transit<StateDone>();
}

sc::result StateWorking::react(const sc::exception_thrown& event)
{
    outermost_context().OnException(event);
    return discard_event();
}

StateStartDDLController::StateStartDDLController(my_context context) : my_base(context)
{
    // The work is left to a reaction because a state's constructor cannot change the state; the
    // later steps follow the same pattern.
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateStartDDLController::react(const EvStartState&)
{
    outermost_context().m_exporter.StartDDLController();
    return transit<StateStartDownloadThreads>();
}

StateStartDownloadThreads::StateStartDownloadThreads(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateStartDownloadThreads::react(const EvStartState&)
{
    auto& m = outermost_context();
    // A thread may end before this assignment, but its event waits in the queue until this
    // reaction is over, so the ends are compared with the right count.
    m.m_threadCount = m.m_exporter.StartDownloadThreads();
    return transit<StateWaitEndWork>();
}

StateWaitEndWork::StateWaitEndWork(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateWaitEndWork::react(const EvStartState&)
{
    outermost_context().m_exporter.StartWaitEndWork();
    // The machine rests in this state until the last download slot has ended.
    return discard_event();
}

sc::result StateWaitEndWork::react(const EvFinishWork&)
{
    // The one place that sets success: reaching it means that every slot has reported its end
    // without an error event before it.
    outermost_context().m_result = 0;
    return transit<StateStopedDownloadTreads>();
}

StateStopedDownloadTreads::StateStopedDownloadTreads(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateStopedDownloadTreads::react(const EvStartState&)
{
    // The threads have posted their ends but may still be writing their last trace line, so they
    // are joined before the controller is told to finish.
    outermost_context().m_exporter.StopedDownloadTreads();
    return transit<StateStopedDDLController>();
}

StateStopedDDLController::StateStopedDDLController(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateStopedDDLController::react(const EvStartState&)
{
    outermost_context().m_exporter.StopedDDLController();
    return transit<StateDone>();
}

StateDone::StateDone(my_context context) : my_base(context)
{
    // Reached after success, a refused preparation or an error. It may run on the ExportTables
    // thread itself, which takes mtx_done only after its event is handled, so Finish can lock it
    // here.
    outermost_context().m_exporter.Finish();
}

} // namespace TablesExporterMulti
