// The row writer of the parallel exporter: one table's pipeline. A fetch
// thread reads rows into free row boxes and queues them; 1 to 8 convert
// threads turn each box into a row text and hand it to the output
// manager, whose writer thread writes the rows back in fetch order; a
// service thread writes progress, runs the events the others post, resumes
// a paused fetch and sees the end of the work. The state machine sequences
// the threads; compute waits for its end.
#pragma once

#include "engine/IExportData.h"
#include "parallel/MultiDataSM.h"
#include "parallel/OutputerManager.h"
#include "parallel/RowBox.h"
#include "parallel/RowQueue.h"
#include "parallel/WakeUp.h"

#include "strings/U8CString.h"


#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IMorvane;
class IVQDataExporterMulti;
class IVQDBTableInfo;

class CExportDataStatistic {
public:
    virtual ~CExportDataStatistic() = default;
    virtual void UpdateReportStatistic(std::shared_ptr<IVQDBTableInfo> table) = 0;

    void InitStatistic(const std::shared_ptr<IVQDBTableInfo>& table);
    // At most one progress line per 2 s in the whole process.
    bool WriteExportRowProgress();

    std::atomic<std::uint32_t> m_rows{0};
    std::atomic<std::uint64_t> m_bytes{0};
    Vqe::U8CString m_tableName;
};

class CMultiExportData : public CExportDataStatistic,
                         public IExportData,
                         public MultiExportData::IMultiDataSMOwner,
                         public MultiExportData::IPipelineSink {
public:
    static constexpr int kMaxConvertThreads = 8;
    static constexpr int kQueueCapacity = 10100;

    // Thread counts outside 1..8 and box banks above the queue's capacity
    // are brought into range (traced).
    CMultiExportData(IMorvane* host, IVQDataExporterMulti* exporter, int writerFlag, unsigned convertThreads,
                     unsigned boxBankSize);
    ~CMultiExportData() override;

    // The pipeline for the run's settings: the session options
    // "MULTIPROCESS_COUNT_CONVERT_THREAD" (default 2) and
    // "MULTIPROCESS_SIZE_BOX_BANK" (default 400 per convert thread).
    static CMultiExportData* Create(IMorvane* host, IVQDataExporterMulti* exporter, int writerFlag);

    // IExportData
    int compute(std::shared_ptr<IVQDBTableInfo> table) override;
    int computeRowsCount(std::shared_ptr<IVQDBTableInfo> table, bool flag) override;
    void UpdateReportStatistic(std::shared_ptr<IVQDBTableInfo> table) override;

    // The state machine's actions.
    bool Init() override;
    bool InitWithOutWork() override;
    void StartConvertThreads() override;
    void StartFetchThread() override;
    void StartServiceThread() override;
    void StopFetchThread() override;
    void StopConvertThreads() override;
    int ErrorStoped() override;
    void ExportFinish() override;
    void WriteLogMessage(const char* text) override;
    void WriteTrace(const char* text) override;
    void WriteCallStack() override {}

    // The threads' reports.
    bool SendErrorEvent(const std::string& message) override;
    void AddBytes(std::uint64_t bytes) override { m_bytes += bytes; }

    // Box bank queries.
    MultiExportData::RowBox* GetFreeBox(int& index);
    bool IsBoxFree() const;
    bool IsBoxUsed() const;
    int CountFreeBox() const;
    int CountUsedBox() const;

    int ConvertThreadCount() const { return m_convertThreads; }
    int BoxBankSize() const { return m_boxBankSize; }
    std::uint32_t Id() const { return m_id; }
    std::uint64_t FetchedRows() const { return m_fetchedRows; }

private:
    void FetchThread();
    void ConvertThread(int number);
    void ServiceThread();
    // Each sets its flag and wakes the threads that wait on it.
    void StopFetching();
    void StopConverting();
    // An event was posted, the run is done, or the state changed under a
    // processing the service thread did not run: it looks again.
    void WakeService();
    // What the service thread waits for in the state it last saw.
    bool ServiceHasWork() const;

    IMorvane* m_host;
    IVQDataExporterMulti* m_exporter;
    MultiExportData::CMultiDataSM* m_sm = nullptr;
    int m_convertThreads;
    int m_boxBankSize;
    std::uint32_t m_id;
    std::vector<std::shared_ptr<MultiExportData::RowBox>> m_boxes;
    MultiExportData::RowQueue<MultiExportData::RowBox*, kQueueCapacity> m_queue;
    std::atomic<bool> m_stopRequest{false};
    // An event was posted for the service thread to run (cleared by it).
    std::atomic<bool> m_posted{false};
    std::atomic<bool> m_done{false};
    // A box freed (the fetch thread waits for one, the service thread for
    // one while paused and for the last after the fetch), a fetch stop.
    MultiExportData::WakeUp m_boxWake;
    // A box queued or the convert threads' stop.
    MultiExportData::WakeUp m_queueWake;
    // An event posted or the run done, while the fetch runs.
    MultiExportData::WakeUp m_serviceWake;
    std::thread m_serviceThread;
    std::atomic<bool> m_convertStop{false};
    std::array<std::thread, kMaxConvertThreads> m_convertThreadHandles;
    std::int32_t m_fetchWaitCount = 0;
    std::atomic<std::uint64_t> m_fetchedRows{0};
    std::atomic<bool> m_fetchStop{false};
    std::thread m_fetchThread;
    std::shared_ptr<MultiExportData::COutputerManager> m_output;
    // Closing the data file failed: the rows are not all on disk.
    std::atomic<bool> m_finishFailed{false};

    static std::atomic<std::uint32_t> s_nCurrentId;
};
