#include "parallel/OutputerManager.h"
#include "exporter/InsertColumnName.h"
#include "files/StagingObserver.h"
#include "files/WholeFile.h"

#include "parallel/Columns.h"
#include "parallel/IVQDataExporterMulti.h"

#include "outputers/DataOutputer.h"

#include "access/CVQDBOptionWrapper.h"
#include "files/Directory.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"
#include "platform/Compat.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "text/SystemError.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace MultiExportData {

std::mutex output_query_lock;

namespace {

std::string CallStack()
{
    return CProfilerWrapper::GetCallStack(10);
}

std::string SystemMessage(const char* text)
{
    CSystemError error;
    return error.GetErrorMessage(text);
}

Vqe::U8CString ConflictFileName(const Vqe::U8CString& data)
{
    const std::filesystem::path p(data.str());
    const std::filesystem::path name = p.stem().string() + "_del" + p.extension().string();
    return (p.parent_path() / name).string();
}

} // namespace

COutputerManager::COutputerManager(int id, IMorvane* host, IVQDataExporterMulti* exporter, int writerFlag,
                                   IPipelineSink& owner)
    : m_id(id), m_host(host), m_exporter(exporter), m_owner(owner), m_writerFlag(writerFlag)
{
    m_dataFileName = m_host->GetOutputDataFileFullName(0);
    m_host->SetConflictDataFile(ConflictFileName(m_dataFileName));
    m_dataPartSize = m_host->GetDataFilePartSize();
}

COutputerManager::~COutputerManager()
{
    if (m_writer.joinable()) {
        RequestStop();
        m_writer.join();
    }
    std::lock_guard<std::mutex> lock(output_query_lock);
    for (_WriteBox* box : m_queue)
        delete box;
    m_queue.clear();
}

bool COutputerManager::Init()
{
    try {
        const std::int64_t target = m_host->GetOutTargetDB().dbmsType;
        const int format = static_cast<int>(m_host->GetOutFormat());
        bool accepted = false;
        switch (target) {
        case VQDB_DB_ORA:
            accepted = format == 0;
            break;
        case VQDB_DB_MSSQL:
            accepted = format == 2;
            break;
        case VQDB_DB_MySQL:
            accepted = format == 0 || format == 2;
            break;
        case VQDB_DB_POSTGRESQL:
            accepted = format == 0 || format == 4;
            break;
        default:
            throw std::logic_error("target base not support");
        }
        if (!accepted)
            throw std::logic_error("outFormat not support");
        if (target == VQDB_DB_POSTGRESQL && format == 4) {
            const auto table = m_exporter->GetCurrentTable();
            const Vqe::U8CString outName = m_host->GetOutTableName(table, false, true);
            // The name the converter's load command would name the table by
            // (see the single-threaded export's header).
            Vqe::U8CString tableName;
            if (table)
                CVQDBOptionWrapper::GetParam(table, "InsertTableName", tableName);
            if (tableName.IsEmpty())
                tableName = m_host->GetTranslatedName(outName.c_str(), "", 0);
            std::string columns;
            for (unsigned long i = 0; i < m_exporter->GetLastNotSkippedCol(); ++i) {
                const auto d = m_exporter->GetColumnDescription(i);
                if (!d || d->IsExcluded())
                    continue;
                const std::string name = Export::PgInsertColumnName(*m_host, d->GetColName(), outName.c_str());
                if (name.empty())
                    continue;
                if (!columns.empty())
                    columns += ", ";
                columns += name;
            }
            // As the single-threaded export writes it: the source's keys
            // go into an identity column GENERATED ALWAYS too.
            const std::int64_t major = m_host->GetOutTargetDB().majorVersion;
            const char* overriding = major < 0 || major >= 10 ? " OVERRIDING SYSTEM VALUE" : "";
            m_partHeader = "INSERT INTO " + tableName.str() + " (" + columns + ")" + overriding + " VALUES " +
                           m_host->GetDelim()->m_statementLineBreak;
            m_partTrailer = ";";
        }
        CreateOutputer(m_dataFileName);
        StartWriteThread();
        return true;
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("Init") + " failed \n" + CallStack());
        CLogWrapper::WriteTrace(std::string("Cannot support outformat for this target [%s]") + e.what() + "\n");
        CLogWrapper::WriteLog("Failed ");
        return false;
    }
}

std::shared_ptr<IOutputerAgent> COutputerManager::CreateOutputerAgent()
{
    const StrColDelimiter* d = m_host->GetDelim();
    if (static_cast<int>(m_host->GetOutFormat()) == 4)
        return std::make_shared<COutputerAgentINSERT>(d, m_exporter);
    if (m_host->GetOutTargetDB().dbmsType == VQDB_DB_ORA)
        return std::make_shared<COutputerAgentOracleTxt>(d, m_exporter);
    return std::make_shared<COutputerAgentTxt>(d, m_exporter);
}

bool COutputerManager::Write(const std::shared_ptr<IOutputerAgent>& agent)
{
    auto* box = new _WriteBox();
    {
        std::lock_guard<std::mutex> lock(output_query_lock);
        box->row = static_cast<std::uint64_t>(agent->GetIndex());
        box->text = agent->GetResultStr();
        m_queue.push_back(box);
        ++m_handed;
    }
    m_queueChanged.notify_one();
    return true;
}

void COutputerManager::StartWriteThread()
{
    try {
        m_stop = false;
        m_writer = std::thread(&COutputerManager::WriteThread, this);
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("StartWriteThread") + " failed \n" + CallStack());
        m_owner.SendErrorEvent(std::string("exception when start WriteThread e=") + e.what() + "\n");
    }
}

void COutputerManager::RequestStop()
{
    {
        // Under the writer's lock: a writer that found the queue empty and
        // no stop yet is asleep by the time this gets the lock.
        std::lock_guard<std::mutex> lock(output_query_lock);
        m_stop = true;
    }
    m_queueChanged.notify_all();
}

void COutputerManager::StopWriteThread()
{
    RequestStop();
    if (m_writer.joinable())
        m_writer.join();
}

void COutputerManager::Finalize()
{
    StopWriteThread();
    DestroyOutputer();
}

std::shared_ptr<IDataOutputer> COutputerManager::CreateOutputer(const Vqe::U8CString& path)
{
    if (!m_dataOutputer)
        m_dataOutputer.reset(IDataOutputer::Factory(m_writerFlag, m_host));
    // A part after the first is not whole before the table's export has
    // ended: a stop meanwhile removes it, with the table's other parts.
    if (m_dataPartCounter != 0)
        Vqe::TellStaging(path.str(), true);
    if (!m_dataOutputer->CreateOutputer(path.c_str()) && !m_dataOutputer->OutputerValidP()) {
        CLogWrapper::WriteLog("Failed");
        CLogWrapper::WriteLog((SystemMessage("Creating text file") + " " + path.str() + "\n").c_str());
        CLogWrapper::WriteTrace(CallStack());
        throw std::logic_error("!m_dataOutputer->CreateOutputer");
    }
    if (m_dataPartCounter != 0)
        m_host->SetDataFilePartCurrent(m_dataPartCounter);
    ++m_dataPartCounter;
    m_partOpen = true;
    m_partHasRows = false;
    // The INSERT head waits for the part's first row: a part without rows
    // holds no statement at all.
    return m_dataOutputer;
}

std::shared_ptr<IDataOutputer> COutputerManager::GetOutputer()
{
    if (m_partOpen)
        return m_dataOutputer;
    m_host->SetDataFilePartCurrent(m_dataPartCounter);
    return CreateOutputer(m_host->GetOutputDataFileFullName(0));
}

void COutputerManager::DestroyOutputer()
{
    if (!m_partOpen || !m_dataOutputer)
        return;
    bool ok = true;
    if (!m_partTrailer.empty() && m_partHasRows)
        ok = m_dataOutputer->WriteBuffer(m_partTrailer.data(), m_partTrailer.size()) >= 0;
    const bool closed = m_dataOutputer->Destroy();
    m_partOpen = false;
    if (!ok || !closed)
        throw std::runtime_error("data file part could not be completed");
}

void COutputerManager::WriteText(const std::string& row)
{
    std::string_view text(row);
    std::shared_ptr<IDataOutputer> outputer = GetOutputer();
    if (m_dataPartSize != 0) {
        std::streampos size = 0;
        if (!outputer->VQGetFileSizeEx(&size))
            size = 0;
        const long pending = !m_partHasRows && !m_partTrailer.empty() ? static_cast<long>(m_partHeader.size()) : 0;
        // The trailer that closes the part counts too: a part never grows
        // past the size the run asked for.
        const long closing = static_cast<long>(m_partTrailer.size());
        if (m_dataPartSize < static_cast<long>(size) + pending + static_cast<long>(text.size()) + closing) {
            DestroyOutputer();
            outputer = GetOutputer();
        }
    }
    if (!m_partTrailer.empty() && !m_partHasRows) {
        // A part's INSERT starts with its own first row: no leading comma.
        if (!text.empty() && text.front() == ',')
            text.remove_prefix(1);
        if (outputer->WriteBuffer(m_partHeader.data(), m_partHeader.size()) < 0)
            throw std::runtime_error("WriteBuffer failed on the data file");
    }
    m_partHasRows = true;
    if (!text.empty() && outputer->WriteBuffer(text.data(), text.size()) < 0)
        throw std::runtime_error("WriteBuffer failed on the data file");
    m_owner.AddBytes(text.size());
}

void COutputerManager::TryToWriteThread(std::unordered_map<std::uint64_t, _WriteBox*>& waiting, std::uint64_t& next)
{
    for (auto found = waiting.find(next); found != waiting.end(); found = waiting.find(next)) {
        std::unique_ptr<_WriteBox> box(found->second);
        waiting.erase(found);
        WriteText(box->text);
        ++m_written;
        ++next;
    }
}

void COutputerManager::WriteThread()
{
    std::unordered_map<std::uint64_t, _WriteBox*> waiting;
    std::uint64_t next = 0;
    int waitCount = 0;
    bool taken = false;
    CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]>_O start write_thread \n", m_id);
    try {
        for (;;) {
            // The stop is read before the queue: it is asked for only once
            // every row has been handed over, so a queue found empty after
            // it is the end. Read after the queue, a stop could be one
            // asked for while this thread was away, after the last rows
            // came, and they would be left in the queue unwritten.
            const bool stopping = m_stop.load();
            bool empty = false;
            {
                std::lock_guard<std::mutex> lock(output_query_lock);
                empty = m_queue.empty();
            }
            QueueLookedAt(empty);
            if (stopping && empty) {
                TryToWriteThread(waiting, next);
                break;
            }
            if (empty) {
                if (taken)
                    ++waitCount;
                std::unique_lock<std::mutex> lock(output_query_lock);
                m_queueChanged.wait(lock, [this] { return m_stop.load() || !m_queue.empty(); });
                continue;
            }
            _WriteBox* box = nullptr;
            {
                std::lock_guard<std::mutex> lock(output_query_lock);
                box = m_queue.front();
                m_queue.pop_front();
            }
            taken = true;
            if (!waiting.emplace(box->row, box).second)
                delete box;
            TryToWriteThread(waiting, next);
        }
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace(std::string("WriteThread") + " failed \n" + CallStack());
        m_owner.SendErrorEvent(std::string("WriteThread std::exception[") + e.what() + "]  errorcode[" +
                               std::to_string(Vqe::Compat::GetLastError()) + " ]\n");
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(std::string("WriteThread") + ": " + "\nMULTIEXPORTDATA>_O ERROR: WriteThread Failed");
        m_owner.SendErrorEvent(std::string("WriteThread: not a standard exception errorcode[") +
                               std::to_string(Vqe::Compat::GetLastError()) + " ]\n");
    }
    m_notWritten = waiting.size();
    for (auto& [row, box] : waiting)
        delete box;
    CLogWrapper::WriteTrace("\nMULTIEXPORTDATA[" + std::to_string(m_id) + "]>_O finish write_thread wait_count = " +
                            std::to_string(waitCount) + " NWR=" + std::to_string(m_notWritten.load()) + "\n");
}

bool COutputerManager::WriteDataToFile(const char* path, const char* data, long length, const char* directory)
{
    if (directory)
        Vqe::Directory::Create(directory);
    // Emptied before and opened without a truncate, which would make its
    // close write it back at once.
    std::ofstream out;
    if (Vqe::PrepareEmptyOutputFile(path))
        out.open(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out.is_open() || !out) {
        CLogWrapper::WriteTraceF("\nMULTIEXPORTDATA[%d]>_O Failed \n", m_id);
        CLogWrapper::WriteLog((SystemMessage("Writing to the LOB file") + "\n").c_str());
        CLogWrapper::WriteTrace(std::string("Path: ") + path + "\n");
        throw std::logic_error(std::string("WriteDataToFile error[") + SystemMessage("Creating text file") +
                               "] in file=" + path + "\n");
    }
    if (length > 0)
        out.write(data, length);
    out.close();
    if (!out) {
        CLogWrapper::WriteLog("Failed");
        const std::string message = SystemMessage("Writing to the LOB data file");
        CLogWrapper::WriteLog((message + "\n").c_str());
        throw std::logic_error("! WriteFile error[" + message + "] in file=" + path + "\n");
    }
    m_owner.AddBytes(static_cast<std::uint64_t>(std::max(0L, length)));
    return true;
}

} // namespace MultiExportData
