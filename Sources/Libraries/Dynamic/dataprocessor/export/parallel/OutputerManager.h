// The writer side of one table's pipeline: convert threads hand finished
// rows over in whatever order they finish; one writer thread puts them back
// in fetch order and writes them into the data file and its parts. LOB
// files of the value rules are written here too.
#pragma once

#include "parallel/FreeFileWriter.h"
#include "parallel/OutputerAgents.h"

#include "strings/U8CString.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

class IDataOutputer;
class IMorvane;
class IVQDataExporterMulti;

namespace MultiExportData {

// What the writer reports to its pipeline.
class IPipelineSink {
public:
    virtual ~IPipelineSink() = default;
    virtual void AddBytes(std::uint64_t bytes) = 0;
    virtual bool SendErrorEvent(const std::string& message) = 0;
};

// Guards the write queues of every manager in the process.
extern std::mutex output_query_lock;

class COutputerManager : public IFreeFileWriter {
public:
    struct _WriteBox {
        virtual ~_WriteBox() = default;
        std::uint64_t row = 0;
        std::string text;
    };

    COutputerManager(int id, IMorvane* host, IVQDataExporterMulti* exporter, int writerFlag, IPipelineSink& owner);
    ~COutputerManager() override;

    bool WriteDataToFile(const char* path, const char* data, long length, const char* directory) override;

    bool Init();
    std::shared_ptr<IOutputerAgent> CreateOutputerAgent();
    bool Write(const std::shared_ptr<IOutputerAgent>& agent);
    void StartWriteThread();
    void StopWriteThread();
    void Finalize();

    // Rows that never got their turn, counted at the writer's end (NWR).
    std::uint64_t NotWritten() const { return m_notWritten; }
    // Rows handed over by Write and rows written into the data file: once
    // the writer has stopped, a table whose counts differ has lost rows.
    std::uint64_t Handed() const { return m_handed; }
    std::uint64_t Written() const { return m_written; }

protected:
    // The writer thread has just looked at the hand-over queue. Does
    // nothing; a test makes the writer lose its processor here, the moment
    // at which the convert threads may hand over their last rows and the
    // pipeline ask the writer to stop.
    virtual void QueueLookedAt(bool /*empty*/) {}
    bool StopRequested() const { return m_stop.load(); }

private:
    std::shared_ptr<IDataOutputer> CreateOutputer(const Vqe::U8CString& path);
    std::shared_ptr<IDataOutputer> GetOutputer();
    void DestroyOutputer();
    void WriteThread();
    void TryToWriteThread(std::unordered_map<std::uint64_t, _WriteBox*>& waiting, std::uint64_t& next);
    void WriteText(const std::string& text);
    // Sets the stop and wakes the writer waiting for rows.
    void RequestStop();

    int m_id;
    IMorvane* m_host;
    IVQDataExporterMulti* m_exporter;
    IPipelineSink& m_owner;
    int m_writerFlag;
    std::shared_ptr<IDataOutputer> m_dataOutputer;
    bool m_partOpen = false;
    Vqe::U8CString m_dataFileName;
    int m_dataPartCounter = 0;
    std::string m_partHeader;
    std::string m_partTrailer;
    long m_dataPartSize = 0;
    // INSERT output: the open part has its header and first row yet.
    bool m_partHasRows = false;
    std::list<_WriteBox*> m_queue;
    // A row queued or the stop (with output_query_lock).
    std::condition_variable m_queueChanged;
    std::thread m_writer;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_notWritten{0};
    std::atomic<std::uint64_t> m_handed{0};
    std::atomic<std::uint64_t> m_written{0};
};

} // namespace MultiExportData
