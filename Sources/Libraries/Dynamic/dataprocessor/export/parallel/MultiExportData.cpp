#include "parallel/MultiExportData.h"

#include "parallel/IVQDataExporterMulti.h"
#include "parallel/MultiConvertRows.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IMemoryAgent.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "platform/Compat.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "parserglue/VQDBConverterHelpers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <system_error>

using namespace MultiExportData;

namespace {

std::mutex mtx_done;
std::condition_variable condition_done;

using Clock = std::chrono::steady_clock;

// How long the service thread sleeps at most: progress is written at most
// every 2 s and the trace note every 6 s, so a tenth of a second is close
// enough for both.
constexpr std::chrono::milliseconds kServiceTurn{100};

std::string CallStack()
{
    return CProfilerWrapper::GetCallStack(10);
}

std::string ErrorNumber()
{
    return std::to_string(Vqe::Compat::GetLastError());
}

std::int64_t WholeSeconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count() / 1000000000;
}

void AddExportTime(const std::shared_ptr<IVQDBTableInfo>& table, std::int64_t seconds)
{
    if (!table) {
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)",
                                 "St10shared_ptrI14IVQDBTableInfoE");
        CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)",
                                 "St10shared_ptrI14IVQDBTableInfoE");
        return;
    }
    std::int64_t previous = 0;
    CVQDBOptionWrapper::GetParam(table, "ExportTime", previous);
    CVQDBOptionWrapper::SetParam(table, "ExportTime", previous + seconds);
}

} // namespace

// ---- statistics ---------------------------------------------------------------------------

void CExportDataStatistic::InitStatistic(const std::shared_ptr<IVQDBTableInfo>& table)
{
    m_tableName = table ? ConversionObjectLogName(table->get_SchemaName(), table->get_ObjectName()).str() : std::string();
}

bool CExportDataStatistic::WriteExportRowProgress()
{
    static std::atomic<std::int64_t> stamp{0};
    const std::int64_t now = Clock::now().time_since_epoch().count();
    std::int64_t seen = stamp.load();
    if (seen == 0 && stamp.compare_exchange_strong(seen, now))
        return false;
    if (now - seen <= 1999999999 || !stamp.compare_exchange_strong(seen, now))
        return false;
    char line[512];
    std::snprintf(line, sizeof line, "Exporting rows(%s)... %d\n", m_tableName.c_str(), static_cast<int>(m_rows.load()));
    CLogWrapper::WriteLogScreen(line);
    std::fflush(stdout);
    return true;
}

// ---- the pipeline -------------------------------------------------------------------------

std::atomic<std::uint32_t> CMultiExportData::s_nCurrentId{0};

CMultiExportData::CMultiExportData(IMorvane* host, IVQDataExporterMulti* exporter, int writerFlag,
                                   unsigned convertThreads, unsigned boxBankSize)
    : m_host(host), m_exporter(exporter), m_convertThreads(static_cast<int>(convertThreads)),
      m_boxBankSize(static_cast<int>(boxBankSize)), m_id(++s_nCurrentId)
{
    // Only 8 thread handles exist and the queue holds 10100 boxes: a box
    // that found no queue entry would be lost.
    if (convertThreads < 1 || convertThreads > kMaxConvertThreads) {
        m_convertThreads = convertThreads < 1 ? 1 : kMaxConvertThreads;
        CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%u]> convert threads %u out of 1..%d, using %d\n", m_id,
                                 convertThreads, kMaxConvertThreads, m_convertThreads);
    }
    if (boxBankSize < 1 || boxBankSize > kQueueCapacity) {
        m_boxBankSize = boxBankSize < 1 ? 1 : kQueueCapacity;
        CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%u]> box bank %u out of 1..%d, using %d\n", m_id, boxBankSize,
                                 kQueueCapacity, m_boxBankSize);
    }
    m_output = std::make_shared<COutputerManager>(static_cast<int>(m_id), host, exporter, writerFlag, *this);
}

namespace {
long SessionNumber(IMorvane* host, const char* name, long fallback)
{
    const auto session = host ? host->GetDatabaseSession() : nullptr;
    if (!session)
        return fallback;
    std::int64_t number = 0;
    if (CVQDBOptionWrapper::GetOptSetParam<std::int64_t>(session.get(), name, number))
        return static_cast<long>(number);
    Vqe::U8CString text;
    if (CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), name, text) && !text.IsEmpty())
        return std::strtol(text.c_str(), nullptr, 10);
    return fallback;
}
} // namespace

CMultiExportData* CMultiExportData::Create(IMorvane* host, IVQDataExporterMulti* exporter, int writerFlag)
{
    const long threads = SessionNumber(host, "MULTIPROCESS_COUNT_CONVERT_THREAD", 2);
    const long boxes = SessionNumber(host, "MULTIPROCESS_SIZE_BOX_BANK", 400 * std::max(1L, std::min(8L, threads)));
    return new CMultiExportData(host, exporter, writerFlag, static_cast<unsigned>(std::max(0L, threads)),
                                static_cast<unsigned>(std::max(0L, boxes)));
}

CMultiExportData::~CMultiExportData()
{
    {
        std::unique_lock<std::mutex> lock(mtx_done);
        condition_done.wait(lock, [this] { return m_done.load() || !m_sm; });
    }
    // Threads an unfinished run left behind (never the normal road).
    StopFetching();
    StopConverting();
    if (m_fetchThread.joinable())
        m_fetchThread.join();
    for (auto& t : m_convertThreadHandles)
        if (t.joinable())
            t.join();
    if (m_serviceThread.joinable())
        m_serviceThread.join();
    if (m_output)
        m_output->StopWriteThread();
    m_output.reset();
    RowBox* box = nullptr;
    while (m_queue.pop(box)) {
    }
}

bool CMultiExportData::Init()
{
    m_rows = 0;
    m_bytes = 0;
    m_boxes.clear();
    m_boxes.reserve(static_cast<std::size_t>(m_boxBankSize));
    for (int i = 0; i < m_boxBankSize; ++i)
        m_boxes.push_back(std::make_shared<RowBox>(m_exporter));
    m_stopRequest = false;
    m_posted = false;
    return m_output ? m_output->Init() : false;
}

bool CMultiExportData::InitWithOutWork()
{
    return m_output ? m_output->Init() : false;
}

int CMultiExportData::compute(std::shared_ptr<IVQDBTableInfo> table)
{
    InitStatistic(table);
    CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> enter compute(%s)\n", m_id, m_tableName.c_str());
    const auto start = Clock::now();
    m_done = false;
    m_sm = new CMultiDataSM(*this);
    try {
        m_sm->safely_process_event(EvStart());
    } catch (const std::exception& e) {
        // The machine ended without its finish: nothing else will wake us.
        CLogWrapper::WriteTrace(std::string("\nMULTIEXPORTDATA> compute: ") + e.what() + "\n");
        ErrorStoped();
        m_finishFailed = true;
        ExportFinish();
    }
    // Events the threads posted while this thread was processing ran here:
    // the service thread has not seen what they changed.
    WakeService();
    std::unique_lock<std::mutex> lock(mtx_done);
    condition_done.wait(lock, [this] { return m_done.load(); });
    // The service thread may still be ending the processing that finished
    // the run; nothing it uses may be freed before it has ended.
    lock.unlock();
    if (m_serviceThread.joinable())
        m_serviceThread.join();
    lock.lock();
    const auto end = Clock::now();
    int exitCode = m_sm->ExitCode();
    if (m_finishFailed)
        exitCode = ExitError;
    const char* status = exitCode == ExitOk ? "Ok" : "Failed";
    m_sm->Destroy();
    m_sm = nullptr;
    const std::int64_t seconds = WholeSeconds(start, end);
    AddExportTime(table, seconds);
    UpdateReportStatistic(table);
    CLogWrapper::WriteLogF("\nData exported (%s): %s (%lu rows exported, %lluKb, %lld sec).", m_tableName.c_str(),
                           status, static_cast<unsigned long>(m_rows.load()),
                           static_cast<unsigned long long>((m_bytes.load() + 512) / 1024),
                           static_cast<long long>(seconds));
    m_done = true;
    return exitCode == ExitOk ? 0 : -1;
}

int CMultiExportData::computeRowsCount(std::shared_ptr<IVQDBTableInfo> table, bool)
{
    CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> Enter computeRowsCount(...)\n", m_id);
    const auto start = Clock::now();
    m_bytes = 0;
    const auto connection = m_exporter->GetConnect();
    const short status = connection ? connection->SQLFetch() : -1;
    m_done = false;
    m_sm = new CMultiDataSM(*this);
    try {
        m_sm->safely_process_event(EvStartWithoutWork());
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("\nMULTIEXPORTDATA> computeRowsCount: ") + e.what() + "\n");
        ExportFinish();
    }
    std::unique_lock<std::mutex> lock(mtx_done);
    condition_done.wait(lock, [this] { return m_done.load(); });
    AddExportTime(table, WholeSeconds(start, Clock::now()));
    CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> Leave(SUCCESS) computeRowsCount(...)\n", m_id);
    m_sm->Destroy();
    m_sm = nullptr;
    return status;
}

void CMultiExportData::UpdateReportStatistic(std::shared_ptr<IVQDBTableInfo> table)
{
    if (!table) {
        CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)",
                                 "St10shared_ptrI14IVQDBTableInfoE");
        CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)",
                                 "St10shared_ptrI14IVQDBTableInfoE");
        return;
    }
    CVQDBOptionWrapper::SetParam(table, "RowsCount", static_cast<std::uint64_t>(m_rows.load()));
    CVQDBOptionWrapper::SetParam(table, "TableDataSize", static_cast<std::uint64_t>(m_bytes.load()));
}

// ---- starting and stopping ----------------------------------------------------------------

void CMultiExportData::StartConvertThreads()
{
    m_convertStop = false;
    for (int i = 0; i < m_convertThreads; ++i) {
        try {
            m_convertThreadHandles[static_cast<std::size_t>(i)] = std::thread(&CMultiExportData::ConvertThread, this, i);
        } catch (const std::exception& e) {
            CLogWrapper::WriteTrace(std::string("StartConvertThreads") + " failed \n" + CallStack());
            SendErrorEvent(std::string("exception when start convertThread e=") + e.what() + "\n");
            return;
        }
    }
}

void CMultiExportData::StartFetchThread()
{
    m_fetchStop = false;
    try {
        m_fetchThread = std::thread(&CMultiExportData::FetchThread, this);
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("StartFetchThread") + " failed \n" + CallStack());
        SendErrorEvent(std::string("exception when start fetchthread e=") + e.what() + "\n");
    }
}

void CMultiExportData::StartServiceThread()
{
    try {
        m_serviceThread = std::thread(&CMultiExportData::ServiceThread, this);
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("StartServiceThread") + " failed \n" + CallStack());
        SendErrorEvent(std::string("exception when start servicethread e=") + e.what() + "\n");
    }
}

void CMultiExportData::StopFetchThread()
{
    StopFetching();
    if (m_fetchThread.joinable())
        m_fetchThread.join();
}

void CMultiExportData::StopConvertThreads()
{
    StopConverting();
    for (int i = 0; i < m_convertThreads; ++i)
        if (m_convertThreadHandles[static_cast<std::size_t>(i)].joinable())
            m_convertThreadHandles[static_cast<std::size_t>(i)].join();
}

int CMultiExportData::ErrorStoped()
{
    if (m_sm && m_sm->ExitCode() == ExitOk)
        return 0;
    m_done = true;
    WakeService();
    StopFetching();
    StopConverting();
    if (m_fetchThread.joinable())
        m_fetchThread.join();
    for (int i = 0; i < m_convertThreads; ++i)
        if (m_convertThreadHandles[static_cast<std::size_t>(i)].joinable())
            m_convertThreadHandles[static_cast<std::size_t>(i)].join();
    if (m_output)
        m_output->StopWriteThread();
    return 0;
}

void CMultiExportData::ExportFinish()
{
    try {
        if (m_output) {
            m_output->Finalize();
            // Every row the convert threads handed over must be in the
            // file; one that is not is a failed table, never a quiet one.
            if (m_output->NotWritten() != 0 || m_output->Written() != m_output->Handed())
                throw std::runtime_error(std::to_string(m_output->Written()) + " of " +
                                         std::to_string(m_output->Handed()) + " rows written to the data file");
        }
    } catch (const std::exception& e) {
        // A part that could not be completed, or rows that never reached
        // the file: the table has lost rows.
        m_finishFailed = true;
        CLogWrapper::WriteTrace(std::string("\nMULTIEXPORTDATA[") + std::to_string(m_id) + "]> Finalize: " + e.what() +
                                "\n");
        CLogWrapper::WriteLog((std::string("\nData export (") + m_tableName.str() + "): " + e.what() + "\n").c_str());
    }
    try {
        std::lock_guard<std::mutex> lock(mtx_done);
        m_done = true;
        // A service thread asleep ends its loop on it.
        WakeService();
        condition_done.notify_all();
    } catch (const std::system_error& e) {
        CLogWrapper::WriteTrace(std::string("ExportFinish") + ": " + "Caught system_error with code " +
                                std::to_string(e.code().value()) + " meaning " + e.what() + "\n");
    }
}

bool CMultiExportData::SendErrorEvent(const std::string& message)
{
    if (m_sm)
        m_sm->safely_post_event(EvError(message));
    const bool before = m_stopRequest.exchange(true);
    WakeService();
    return before;
}

void CMultiExportData::StopFetching()
{
    m_fetchStop = true;
    m_boxWake.NotifyAll();
}

void CMultiExportData::StopConverting()
{
    m_convertStop = true;
    m_queueWake.NotifyAll();
}

void CMultiExportData::WakeService()
{
    m_posted = true;
    m_serviceWake.NotifyAll();
    m_boxWake.NotifyAll();
}

void CMultiExportData::WriteLogMessage(const char* text)
{
    CLogWrapper::WriteLogScreen(text);
}

void CMultiExportData::WriteTrace(const char* text)
{
    CLogWrapper::WriteTrace(text);
}

// ---- box bank -----------------------------------------------------------------------------

RowBox* CMultiExportData::GetFreeBox(int& index)
{
    while (index < static_cast<int>(m_boxes.size())) {
        RowBox* box = m_boxes[static_cast<std::size_t>(index)].get();
        ++index;
        if (!box->InUse())
            return box;
    }
    return nullptr;
}

bool CMultiExportData::IsBoxFree() const
{
    for (const auto& box : m_boxes)
        if (!box->InUse())
            return true;
    return false;
}

bool CMultiExportData::IsBoxUsed() const
{
    for (const auto& box : m_boxes)
        if (box->InUse())
            return true;
    return false;
}

int CMultiExportData::CountFreeBox() const
{
    int n = 0;
    for (const auto& box : m_boxes)
        n += box->InUse() ? 0 : 1;
    return n;
}

int CMultiExportData::CountUsedBox() const
{
    return static_cast<int>(m_boxes.size()) - CountFreeBox();
}

// ---- threads ------------------------------------------------------------------------------

void CMultiExportData::FetchThread()
{
    CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> start fetch_thread \n", m_id);
    const long maxRows = m_host->GetMaxRows();
    const std::uint64_t limit = maxRows < 0 ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                                            : static_cast<std::uint64_t>(maxRows);
    std::shared_ptr<IDBConnection> connection = m_exporter->GetConnect();
    int position = 0;
    bool queued = false;
    try {
        for (;;) {
            if (m_fetchStop)
                break;
            if (position == static_cast<int>(m_boxes.size()))
                position = 0;
            RowBox* box = GetFreeBox(position);
            if (!box) {
                if (queued)
                    ++m_fetchWaitCount;
                // Woken by the convert thread that frees a box, or by the stop.
                const bool woken = m_boxWake.WaitFor(std::chrono::nanoseconds(999999999),
                                                     [this] { return m_fetchStop.load() || IsBoxFree(); });
                if (woken)
                    continue;
                // No row is fetched before a box is free: a pause loses none.
                m_sm->safely_post_event(EvPause());
                m_stopRequest = true;
                WakeService();
                break;
            }
            const short rc = connection->SQLFetch();
            if (rc == 100 || m_fetchedRows >= limit) {
                m_sm->safely_post_event(EvFinishFetch());
                m_stopRequest = true;
                WakeService();
                break;
            }
            if (rc != 0 && rc != 1) {
                std::string message = "connectToDB->SQLFetch ret:" + std::to_string(rc) + " ";
                const char* error = connection->GetLastErrorMessage();
                if (error && *error)
                    message += std::string("error[") + error + "] in fetch_count=" + std::to_string(m_fetchedRows) +
                               "\n";
                throw std::logic_error(message);
            }
            const auto& columns = box->Columns();
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const short got = connection->SQLGetData(columns[i]->Agent());
                if (got != 0) {
                    const char* error = connection->GetLastErrorMessage();
                    throw std::logic_error("SQLGetData not SUCCESS [" + std::to_string(got) +
                                           "] col_number=" + std::to_string(i + 1) + " : " + (error ? error : ""));
                }
            }
            const unsigned long row = static_cast<unsigned long>(m_fetchedRows.load());
            box->CopyDataComplete(row);
            if (!m_queue.push(box))
                throw std::logic_error("row queue full");
            m_queueWake.NotifyOne();
            ++m_fetchedRows;
            queued = true;
        }
    } catch (const std::exception& e) {
        SendErrorEvent("\nMULTIEXPORTDATA[" + std::to_string(m_id) + "]> FetchThreads exception[" + e.what() +
                       "]  errorcode[" + ErrorNumber() + "] in fetch_count=" + std::to_string(m_fetchedRows) + "\n");
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CallStack());
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> ERROR: ConvertRow Failed", m_id);
        CLogWrapper::WriteTrace(CallStack());
        SendErrorEvent("FetchThreads uncnown exception errorcode[" + ErrorNumber() + " ] in fetch_count=" +
                       std::to_string(m_fetchedRows) + "\n");
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CallStack());
    }
    connection.reset();
    CLogWrapper::WriteTrace("\nMULTIEXPORTDATA[" + std::to_string(m_id) +
                            "]> finish fetch_thread wait_count=" + std::to_string(m_fetchWaitCount) + "\n");
}

void CMultiExportData::ConvertThread(int number)
{
    CLogWrapper::WriteTrace("\nMULTIEXPORTDATA[" + std::to_string(m_id) + "]> start convert_thread " +
                            std::to_string(number) + "\n");
    int waitCount = 0;
    bool handed = false;
    try {
        auto converter = std::make_shared<CMultiConvertRows>(m_host, std::weak_ptr<IFreeFileWriter>(m_output));
        auto agent = m_output->CreateOutputerAgent();
        if (converter->Init(m_exporter) != 0)
            throw std::logic_error("init converter fail");
        for (;;) {
            if (m_convertStop)
                break;
            RowBox* box = nullptr;
            if (!m_queue.pop(box)) {
                if (handed)
                    ++waitCount;
                m_queueWake.Wait([this] { return m_convertStop.load() || !m_queue.empty(); });
                continue;
            }
            agent->SetCurrentRowBox(box);
            const int rc = converter->Convert(box);
            if (rc != 0) {
                SendErrorEvent("ConvertRow retcode[" + std::to_string(rc) + "]   errorcode[" + ErrorNumber() +
                               "] in rowcount=" + std::to_string(box->RowNumber()) + "\n");
                break;
            }
            agent->CalcResultString();
            if (!m_output->Write(agent)) {
                SendErrorEvent("OutputerManager errorcode[" + ErrorNumber() + "] in rowcount=" +
                               std::to_string(box->RowNumber()) + "\n");
                break;
            }
            box->Free();
            m_boxWake.NotifyAll();
            ++m_rows;
            handed = true;
        }
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CallStack());
        SendErrorEvent(std::string("ConvertThreads std::exception[") + e.what() + "]  errorcode[" + ErrorNumber() +
                       " ]\n");
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CallStack());
        CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> ERROR: ConvertRow Failed", m_id);
        CLogWrapper::WriteTrace(CallStack());
        SendErrorEvent("ConvertThreads unknown exception errorcode[" + ErrorNumber() + " ]\n");
    }
    CLogWrapper::WriteTrace("\nMULTIEXPORTDATA[" + std::to_string(m_id) + "]>finish convert_thread " +
                            std::to_string(number) + " wait_count=" + std::to_string(waitCount) + "\n");
}

bool CMultiExportData::ServiceHasWork() const
{
    if (m_done || m_posted)
        return true;
    switch (m_sm->WorkState()) {
    case WorkPaused:
        return IsBoxFree();
    case WorkFetchFinished:
        return m_queue.empty() && !IsBoxUsed();
    default:
        return false;
    }
}

void CMultiExportData::ServiceThread()
{
    CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> start service_thread \n", m_id);
    auto noted = Clock::now();
    try {
        while (!m_done) {
            // Progress and the trace note need a turn every so often; the
            // rest wakes this thread when it happens. Paused or with the
            // fetch done, the thread waits for freed boxes; while the
            // fetch runs, it must not be woken by each of them.
            const int seen = m_sm->WorkState();
            WakeUp& wake = seen == WorkPaused || seen == WorkFetchFinished ? m_boxWake : m_serviceWake;
            wake.WaitFor(kServiceTurn, [this] { return ServiceHasWork(); });
            if (m_sm->WorkState() != WorkPaused && !m_done)
                WriteExportRowProgress();
            if (m_done)
                break;
            if (Clock::now() - noted > std::chrono::nanoseconds(5999999999LL)) {
                CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> fetch complete %d", m_id,
                                         static_cast<int>(m_fetchedRows.load()));
                noted = Clock::now();
            }
            if (m_posted.exchange(false))
                m_sm->safely_process_event(EvCheckPostEvent());
            if (m_done)
                break;
            const int state = m_sm->WorkState();
            bool sent = true;
            if (state == WorkPaused && IsBoxFree())
                m_sm->safely_process_event(EvResume());
            else if (state == WorkFetchFinished && m_queue.empty() && !IsBoxUsed())
                m_sm->safely_process_event(EvFinishWork());
            else
                sent = false;
            // Queued behind the processing of another thread (the start's):
            // the condition still holds, and that thread wakes this one
            // once it has run the event.
            if (sent && !m_done && m_sm->WorkState() == state)
                m_serviceWake.WaitFor(kServiceTurn, [this] { return m_done.load() || m_posted.load(); });
        }
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CallStack());
        SendErrorEvent(std::string("ServiceThreads std::exception[") + e.what() + "]  errorcode[" + ErrorNumber() +
                       " ]\n");
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(std::string("operator()") + " failed \n" + CallStack());
        SendErrorEvent("ServiceThreads uncnown exception errorcode[" + ErrorNumber() + " ]\n");
    }
    if (!m_done) {
        // The machine could not process the error (it ended on an exception
        // of its own): stop the run here, or compute would wait forever.
        m_finishFailed = true;
        StopFetching();
        StopConverting();
        if (m_fetchThread.joinable())
            m_fetchThread.join();
        for (auto& t : m_convertThreadHandles)
            if (t.joinable())
                t.join();
        ExportFinish();
    }
    CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]> finish service_thread \n", m_id);
}
