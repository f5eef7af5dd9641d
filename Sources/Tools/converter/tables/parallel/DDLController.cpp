/*
 * Runs one worker thread that takes downloaded tables from a queue, first in first out, and
 * generates DDL and import scripts for them. AddTable feeds the queue, while MarkFailTable records
 * a failed download without queueing it. For each queued table, DDLConvertWork finds the stretch
 * of the flat object list that belongs to it and passes that stretch to the generator, then stores
 * the outcome in the table's options and the report. One mutex guards the queue and the report
 * updates made with it. StartWork comes first; DoFinishJob works off the queue before joining,
 * EmergencyStop drops what is still waiting.
 */
#include "tables/parallel/DDLController.h"

#include "tables/parallel/MorvaneProxyHub.h"

#include "ddl/generator/CTableDDLGenerator.h"
#include "reading/scripts/WrittenScriptCheck.h"
#include "tables/TablesExporter.h"
#include "report/manager/ReportManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "sinks/LoggedErrors.h"

#include <chrono>
#include <sstream>
#include <stdexcept>

namespace TablesExporterMulti {

namespace {

// A null entry counts as no table, so the list walks below can pass over it.
bool IsTable(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    return object && std::dynamic_pointer_cast<IVQDBTableInfo>(object) != nullptr;
}

std::shared_ptr<IVQDBObjectInfo> ParentOf(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    std::shared_ptr<IVQDBObjectInfo> parent;
    if (object)
        CVQDBOptionWrapper::GetParam(object, "Parent", parent);
    return parent;
}

// The table as the serial export names it in the log and the report: a
// table without a schema (SQLite's, a file's) has no "." before its name.
std::string NameOf(const std::shared_ptr<IVQDBTableInfo>& table)
{
    return ConversionObjectLogName(table->get_SchemaName(), table->get_ObjectName()).str();
}

} // namespace

CDDLController::CDDLController(IMorvaneInternal* host, VQDBObjectInfoListPtr objects, FlatList flatList,
                               IErrorHandler* errorHandler)
    : m_host(host), m_flatList(std::move(flatList)), m_objects(std::move(objects)), m_errorHandler(errorHandler)
{
}

// Destroying a std::thread that is still joinable ends the process, so a controller that was not
// finished stops its thread here. After DoFinishJob there is nothing left to join.
CDDLController::~CDDLController()
{
    if (m_thread.joinable())
        EmergencyStop();
}

void CDDLController::StartWork()
{
    m_finish = false;
    try {
        m_thread = std::thread(&CDDLController::Work, this);
    } catch (const std::exception& e) {
        // A thread that cannot start is reported, not thrown. m_thread then stays unjoinable, so
        // the later stop calls skip the join.
        CLogWrapper::WriteTrace(std::string("StartWork") + " failed \n" + CProfilerWrapper::GetCallStack(10));
        m_errorHandler->SendErrorEvent(std::string("exception when start ddl_controller_thread e=") + e.what() + "\n");
    }
}

void CDDLController::AddTable(std::shared_ptr<IVQDBTableInfo> table, std::shared_ptr<IDataExporter> exporter,
                              std::shared_ptr<MorvaneProxyHub> proxy)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // The table pointer is copied, not moved like the other two, because the report call below
        // still needs it.
        m_queue.emplace_back(table, std::move(exporter), std::move(proxy));
        // Done while the queue is locked: the worker cannot take the table until this status is
        // set, so "downloaded" cannot overwrite the final OK or failed status.
        if (auto reports = ReportManager::GetObj())
            reports->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_DATA_DOWNLOADED);
    }
    m_queueCondition.notify_all();
}

void CDDLController::MarkFailTable(std::shared_ptr<IVQDBTableInfo> table, bool reportDataError,
                                   const std::string& loggedError)
{
    {
        // The table is not put in the queue, so this method writes everything the worker would
        // otherwise record: the status -1, the report entries and the cleared Dirty mark.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        CVQDBOptionWrapper::SetParam(table, "ConvertStatus", -1);
        if (auto reports = ReportManager::GetObj()) {
            reports->AddTable(table);
            reports->AddObject(table);
            if (reportDataError)
                CTablesExporter::ReportFailure(table, NameOf(table), loggedError, true);
            reports->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_FAILED);
        }
        CVQDBOptionWrapper::SetStrParam(table, "Dirty", false);
    }
    m_queueCondition.notify_all();
    // Called after the lock is released, unlike the call the worker makes from DDLConvertWork.
    m_errorHandler->TableFailed(table);
}

void CDDLController::DoFinishJob()
{
    {
        // The flag is set under the mutex so that the worker cannot miss the wake-up between
        // testing its wait condition and going to sleep. Call this after the last AddTable, since
        // a table added once the worker has left stays in the queue.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_finish = true;
    }
    m_queueCondition.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CDDLController::EmergencyStop()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Set before m_finish, because Work reads m_finish without the lock and then looks at this
        // flag. In the other order it could take the stop for a normal finish and work off the
        // whole queue. A table already being converted is still completed, as the join waits for
        // it.
        m_emergencyStop = true;
        m_finish = true;
    }
    m_queueCondition.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Finds where the group of the first table at or after start ends. With the list A, A_pk, B_idx,
// B, C, where B_idx names B as its parent, a start at A gives B_idx: the walk back from B takes in
// B_idx and stops at A_pk. A start at B_idx then gives C, and a start at C gives the end. Without
// a table after start the result is also the end.
CDDLController::FlatList::iterator CDDLController::GetEndIter(FlatList::iterator start)
{
    const auto end = m_flatList.end();
    auto it = start;
    while (it != end && !IsTable(*it))
        ++it;
    if (it == end)
        return end;
    auto p = std::next(it);
    if (p == end)
        return end;
    auto next = p;
    while (next != end && !IsTable(*next))
        ++next;
    if (next == end)
        return end;
    // Objects just in front of the next table that name it as their parent
    // belong to its group; the current table always stays in its own.
    auto groupEnd = next;
    // The walk stops at p, just behind the current table, so a group is never empty and the search
    // in DDLConvertWork always moves forward.
    while (groupEnd != p) {
        auto before = std::prev(groupEnd);
        if (ParentOf(*before) != *next)
            break;
        groupEnd = before;
    }
    return groupEnd;
}

// Returns 0 for success, -1 when the script step fails, -2 when an exception ends the work, or
// else the generator's own result. It runs with m_queueMutex held by Work, so neither it nor a
// TableFailed handler may call AddTable, MarkFailTable or a stop method on the same thread: the
// mutex is not recursive.
int CDDLController::DDLConvertWork(const Element& element)
{
    const auto& [table, exporter, proxy] = element;
    int result = 0;
    try {
        const auto start = std::chrono::steady_clock::now();
        const std::string name = NameOf(table);
        CLogWrapper::WriteTraceF("\nCDDLController> DDLConvert start %s \n", name.c_str());
        IMorvaneInternal* tableHost = proxy->ReleaseAfterExportData();
        // The lock goes back on this thread when the table's work ends.
        struct Release {
            MorvaneProxyHub* proxy;
            ~Release() { proxy->ReleaseLock(); }
        } release{proxy.get()};
        if (auto reports = ReportManager::GetObj()) {
            reports->AddTable(table);
            reports->AddObject(table);
        }
        auto first = m_flatList.begin();
        FlatList::iterator last;
        // Goes through the list group by group from the start, each group beginning where the last
        // one ended. Leading objects that belong to a table are thus skipped over to reach it.
        for (;;) {
            last = GetEndIter(first);
            auto candidate = first;
            while (candidate != last && !IsTable(*candidate))
                ++candidate;
            // Reached when no further table is left, which means the queued table is not in the
            // flat list. The exception ends as result -2 below.
            if (candidate == m_flatList.end())
                throw std::runtime_error("not find table in FlatObjectsList");
            // Compares the objects themselves, not their names, so the queue and the flat list
            // must share the same table object.
            if (std::dynamic_pointer_cast<IVQDBTableInfo>(*candidate) == table)
                break;
            first = last;
        }
        m_host->SetCurrentObject(table);
        CTableDDLGenerator generator(tableHost, exporter, table);
        // What the DDL step writes as errors: the first is why it failed.
        LoggedErrors errors;
        result = generator.Generate(table, first, last);
        // Scripts are written only after the DDL succeeded and when the host wants them. Without
        // them the result stays 0 and the data files are still recorded.
        if (result == 0 && !tableHost->GetNoCmd()) {
            // As in the serial export: an import script or load file that
            // cannot be written (one refused for its quoting of a name)
            // fails this table, not the run.
            try {
                if (tableHost->GetImportSystem() == 1)
                    generator.CreateCmdFile();
                else
                    generator.CreateBourneShellScript();
            } catch (const DDL::RefusedScript& refused) {
                DDL::LogRefusedTableScript(name, refused.Fault());
                result = -1;
            } catch (const std::exception& e) {
                CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the import script of %s could not be written: %s",
                                       name.c_str(), e.what());
                result = -1;
            }
        }
        // As in the serial export: no file of a failed table is left for
        // an import to load.
        if (result == 0)
            CTablesExporter::RecordDataFiles(*tableHost, tableHost->GetDirExportFiles(), table);
        if (result != 0) {
            CTablesExporter::RemoveLoadFiles(*tableHost, tableHost->GetDirExportFiles(), name);
            // Only -1 adds a failure entry here, with the first error line caught since the
            // generator was started.
            if (result == -1)
                CTablesExporter::ReportFailure(table, name, errors.First(), false);
        }
        CLogWrapper::WriteTraceF("\nCDDLController> DDLConvert finsh %s (%d sec) \n", name.c_str(),
                                 static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                      std::chrono::steady_clock::now() - start)
                                                      .count()));
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("DDLConvertWork") + " failed \n" + CProfilerWrapper::GetCallStack(10));
        const std::string text = std::string("\nGenerateDDL - Failed: [") + e.what() + "] \n";
        m_errorHandler->SendErrorEvent(text);
        CVQDBOptionWrapper::SetParam(table, "ErrorDescription", Vqe::U8CString(text));
        // Differs from the -1 of an ordinary failure. The block for failed tables above was left
        // by the exception, so the reason is kept in ErrorDescription instead.
        result = -2;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(std::string("DDLConvertWork") + " failed \n" + CProfilerWrapper::GetCallStack(10));
        m_errorHandler->SendErrorEvent("\nGenerateDDL - Failed: unknown exception\n");
        CVQDBOptionWrapper::SetParam(table, "ErrorDescription", Vqe::U8CString("GenerateDDL - Failed"));
        result = -2;
    }
    // Placed after the try block so that a table gets its status and loses its Dirty mark on every
    // path, exceptions included.
    CVQDBOptionWrapper::SetParam(table, "ConvertStatus", result);
    CVQDBOptionWrapper::SetStrParam(table, "Dirty", false);
    if (auto reports = ReportManager::GetObj())
        reports->SetObjStatus_ToMFAO(table, result == 0 ? ConversionReport::STATUS_OK : ConversionReport::STATUS_FAILED);
    if (result != 0)
        m_errorHandler->TableFailed(table);
    return result;
}

void CDDLController::Work()
{
    CLogWrapper::WriteTraceF("%s", "\nstart ddl_controller_thread \n");
    std::ostringstream stream;
    try {
        for (;;) {
            if (m_finish) {
                // An emergency stop leaves at once, whereas a normal finish first converts all
                // that is still queued.
                if (m_emergencyStop)
                    break;
                std::unique_lock<std::mutex> lock(m_queueMutex);
                while (!m_queue.empty()) {
                    // A copy is needed because the erase on the next line destroys the queue's own
                    // element; the copy keeps table, exporter and proxy alive during the
                    // conversion.
                    const Element element = m_queue.front();
                    m_queue.erase(m_queue.begin());
                    DDLConvertWork(element);
                }
                break;
            }
            std::unique_lock<std::mutex> lock(m_queueMutex);
            // Also wakes for a finish with an empty queue. The body below is then skipped and the
            // next round takes the finish branch.
            m_queueCondition.wait(lock, [this] { return m_finish.load() || !m_queue.empty(); });
            // The stop flag is tested again after the wait, since an emergency stop may have come
            // while tables were queued; they must not be started then.
            if (!m_emergencyStop && !m_queue.empty()) {
                Element element = m_queue.front();
                m_queue.erase(m_queue.begin());
                // The lock is still held here, so AddTable and MarkFailTable wait until this table
                // is done.
                DDLConvertWork(element);
            }
        }
    } catch (const std::exception& e) {
        stream.str("");
        stream << "ddl_controller_thread exception[" << e.what() << "]" << "\n";
        m_errorHandler->SendErrorEvent(stream.str());
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CProfilerWrapper::GetCallStack(10));
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(std::string("\nDATAEXPORT> ERROR: DDL_generate Failed") + CProfilerWrapper::GetCallStack(10));
        stream.str("");
        stream << "ddl_controller_thread uncnown exception errorcode" << "\n";
        m_errorHandler->SendErrorEvent(stream.str());
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CProfilerWrapper::GetCallStack(10));
    }
    stream.str("");
    stream << "finish ddl_controller_thread\n" << "\n";
    CLogWrapper::WriteTrace(stream.str());
}

} // namespace TablesExporterMulti
