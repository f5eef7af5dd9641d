// The multi-threaded tables exporter: several download threads export one
// table each at a time, each through its own host proxy, connection and
// parallel data exporter; one DDL thread writes each finished table's DDL
// and load commands; a service thread keeps the state machine moving.
#pragma once

#include "driver/ITablesExporter.h"
#include "tables/parallel/DDLController.h"

#include "interfaces/IDataExporterOwner.h"
#include "strings/U8CString.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class IDBConnection;
class IDataExporter;
class IDataExporterManager;
class ILog;
class IMorvaneInternal;
class MorvaneProxyHub;

namespace TablesExporterMulti {
class CTablesExporterMultiSM;
}

// The owner every data exporter of a parallel run gets: primary keys by
// table, no nested tables.
class CTablesExporterPlug : public IDataExporterOwner {
public:
    CTablesExporterPlug(IMorvaneInternal* host, std::shared_ptr<IVQDBDatabaseSession> session)
        : m_host(host), m_session(std::move(session))
    {
    }
    void AddNestedTable(const char* column, const char* table, unsigned long position) override;
    bool GetColumWithPrimaryKey(std::shared_ptr<IVQDBTableInfo> table, Vqe::U8CString& column) const override;
    void FindPrimaryKeys(const std::list<std::shared_ptr<IVQDBObjectInfo>>& list);

private:
    IMorvaneInternal* m_host;
    std::shared_ptr<IVQDBDatabaseSession> m_session;
    std::map<Vqe::U8CString, Vqe::U8CString> m_primaryKeys;
};

// The owner one table's data exporter gets in a parallel run: the shared
// owner's answers, and the rows read so far put on this table, so that each
// long table in flight shows its own rows while it is read.
class CTableRowsOwner : public IDataExporterOwner {
public:
    CTableRowsOwner(std::shared_ptr<CTablesExporterPlug> plug, std::shared_ptr<IVQDBTableInfo> table)
        : m_plug(std::move(plug)), m_table(std::move(table))
    {
    }
    void AddNestedTable(const char* column, const char* table, unsigned long position) override
    {
        m_plug->AddNestedTable(column, table, position);
    }
    bool GetColumWithPrimaryKey(std::shared_ptr<IVQDBTableInfo> table, Vqe::U8CString& column) const override
    {
        return m_plug->GetColumWithPrimaryKey(std::move(table), column);
    }
    void RowsExportedSoFar(std::uint64_t rows) override;

private:
    std::shared_ptr<CTablesExporterPlug> m_plug;
    std::shared_ptr<IVQDBTableInfo> m_table;
};

class CTablesExporterMulti : public ITablesExporter, public TablesExporterMulti::IErrorHandler {
public:
    static constexpr unsigned kMaxThreads = 64;

    // Thread counts outside 1..64 are brought into range (traced).
    CTablesExporterMulti(IMorvaneInternal* host, std::shared_ptr<IDataExporterManager> exporters, unsigned threads,
                         std::shared_ptr<ILog> log);
    ~CTablesExporterMulti() override;

    int ExportTables(VQDBObjectInfoListPtr objects) override;
    TableList GetTableLists() override;
    std::uint64_t GetTotalTabExported() override { return m_totalExported; }
    void SendErrorEvent(const std::string& text) override;

    // The state machine's steps.
    bool PrepareDownload();
    // The order the download threads take the tables in: the largest first,
    // as the source's catalogue gives their sizes, so that the longest
    // export does not start once the others are done; tables of unknown or
    // equal size, and every table of a source that keeps no size, in the
    // run's order. One download thread takes them in the run's order.
    std::list<std::shared_ptr<IVQDBTableInfo>> LargestFirst(const std::list<std::shared_ptr<IVQDBTableInfo>>& tables);
    void StartDDLController();
    int StartDownloadThreads();
    void StartWaitEndWork();
    void StopedDownloadTreads();
    void StopedDDLController();
    void ErrorStoped();
    void Finish();
    // `reportDataError`: the report is told the table's data failed; false
    // when the table's own error is in the report already.
    void MarkFailDownloadTable(std::shared_ptr<IVQDBTableInfo> table, bool reportDataError = true,
                               const std::string& loggedError = {});
    void WriteLogMessage(const char* text);
    void WriteTrace(const char* text);

    unsigned ThreadCount() const { return m_threadCount; }
    // The download-thread count of the run: "MULTIPROCESS_COUNT_TABLE", or
    // a third of the processors plus one.
    static unsigned DownloadThreads(const std::shared_ptr<IVQDBDatabaseSession>& session);

private:
    void InitExportWithCustumQuery();
    std::shared_ptr<IVQDBTableInfo> GetNextTableToDownload();
    std::shared_ptr<MorvaneProxyHub> GetNewMorvaneProxyHub(const std::shared_ptr<IVQDBTableInfo>& table);
    // Empty when no connection to the source could be opened for it.
    std::shared_ptr<IDataExporter> GetNewDataExporter(const std::shared_ptr<MorvaneProxyHub>& proxy,
                                                      IDataExporterOwner* owner,
                                                      std::shared_ptr<IDBConnection>& connection);
    void FinshDownloadTable(std::shared_ptr<IVQDBTableInfo> table, std::shared_ptr<IDataExporter> exporter,
                            std::shared_ptr<MorvaneProxyHub> proxy);
    void DownloadThread(unsigned index);
    void ServiceThread();
    // An event was posted for the service thread to run: wakes it.
    void EventPosted();
    // The run is done: the service thread ends its loop.
    void WakeServiceForDone();
    void StopDownloads();
    // A table failed: without /NSTOP no further table is started (the ones
    // in flight finish), as the serial export stops at its first failure.
    void TableFailed(const std::shared_ptr<IVQDBTableInfo>& table) override;
    // After the download threads: the tables a stopped run never started
    // are named and counted as not processed.
    void MarkTablesNotStarted();

    IMorvaneInternal* m_host;
    std::shared_ptr<IDataExporterManager> m_exporterManager;
    std::shared_ptr<ILog> m_log;
    std::list<std::shared_ptr<IVQDBObjectInfo>> m_sortedTables;
    VQDBObjectInfoListPtr m_tables;
    TablesExporterMulti::CTablesExporterMultiSM* m_stateMachine = nullptr;
    std::atomic<bool> m_done{true};
    std::atomic<bool> m_eventPosted{false};
    // The service thread sleeps on it until an event is posted or the run
    // is done (both flags written under the mutex or before taking it).
    std::mutex m_serviceMutex;
    std::condition_variable m_serviceWake;
    std::thread m_serviceThread;
    unsigned m_threadCount;
    std::atomic<bool> m_stopDownload{false};
    std::array<std::thread, kMaxThreads> m_downloadThreads;
    std::shared_ptr<CTablesExporterPlug> m_plug;
    // Each table's owner lives as long as its exporter may ask it.
    std::mutex m_ownersMutex;
    std::list<std::shared_ptr<CTableRowsOwner>> m_owners;
    // The first failed table of a run without /NSTOP (under mtx_download).
    std::shared_ptr<IVQDBTableInfo> m_firstFailed;
    std::atomic<bool> m_stopTaking{false};
    std::unique_ptr<TablesExporterMulti::CDDLController> m_ddlController;
    std::atomic<std::uint64_t> m_totalExported{0};
    // The run's tables in the order of their references, and the same
    // tables in the order the download threads take them (the next one
    // under mtx_download).
    std::list<std::shared_ptr<IVQDBTableInfo>> m_downloadQueue;
    std::list<std::shared_ptr<IVQDBTableInfo>> m_pickQueue;
    std::list<std::shared_ptr<IVQDBTableInfo>>::iterator m_nextTable;
    std::map<std::shared_ptr<IVQDBTableInfo>, std::pair<bool, bool>> m_tableFlags;
    // The query of each table whose rows the serial data exporter reads
    // (it is given its query, as the serial tables export gives it); made
    // before the download threads start, read only by them.
    std::map<std::shared_ptr<IVQDBTableInfo>, Vqe::U8CString> m_tableQueries;
};
