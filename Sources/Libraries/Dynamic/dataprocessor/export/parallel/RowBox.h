// One fetched row on its way through the pipeline: a row box holds one
// column box per exported column (its fetch buffer and, once a value rule
// changed the value, a result buffer of its own). The objects working on
// the row (the thread's row converter, its rules through the converter,
// its row text agent) attach to the box and send each other events
// through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class IColumnDescriptionInternal;
class IDataContainer;
class IMemoryAgent;
class IVQDataExporterMulti;

class CEvent {
public:
    explicit CEvent(const char* name) : m_name(name) {}
    virtual ~CEvent() = default;
    const char* Name() const { return m_name; }
    bool Is(const char* name) const;

private:
    const char* m_name;
};

class CEventNominateLobFileId : public CEvent {
public:
    explicit CEventNominateLobFileId(std::uint64_t id) : CEvent("nominate_lob_file_id"), m_id(id) {}
    std::uint64_t Id() const { return m_id; }

private:
    std::uint64_t m_id;
};

class IRowObserver {
public:
    virtual ~IRowObserver() = default;
    virtual void Reset(unsigned long row) = 0;
    virtual void ProcessEvent(const CEvent& event) = 0;
};

class IRowDispatcher {
public:
    virtual ~IRowDispatcher() = default;
    virtual void NotifyEvent(const CEvent& event) = 0;
    virtual void Attach(IRowObserver* observer) = 0;
};

namespace MultiExportData {

class ColumnBox {
public:
    // The box is the container's only holder: the exporter makes one per
    // row box and column.
    explicit ColumnBox(std::shared_ptr<IDataContainer> container);
    ~ColumnBox();
    ColumnBox(const ColumnBox&) = delete;
    ColumnBox& operator=(const ColumnBox&) = delete;

    const char* GetDataBuffer() const;
    long GetDataLen() const;
    // `data` may point into the column's fetched value, never into the
    // result buffer a reallocation frees.
    void SetRowResultData(const char* data, long length);
    // Hands a buffer built elsewhere to the box; the caller gets the old one
    // back (possibly null) and frees it with delete[].
    void SwapRowResultData(unsigned char** buffer, long* capacity, long* length);
    void Free() { m_hasResult = false; }

    IColumnDescriptionInternal* Description() const { return m_description; }
    IMemoryAgent* Agent() const { return m_agent; }
    long ResultCapacity() const { return m_resultCapacity; }

private:
    std::shared_ptr<IDataContainer> m_container;
    IColumnDescriptionInternal* m_description = nullptr;
    IMemoryAgent* m_agent = nullptr;
    bool m_hasResult = false;
    char* m_result = nullptr;
    long m_resultLength = 0;
    long m_resultCapacity = 0;
};

class RowBox : public IRowDispatcher {
public:
    explicit RowBox(IVQDataExporterMulti* exporter);
    ~RowBox() override;

    void NotifyEvent(const CEvent& event) override;
    void Attach(IRowObserver* observer) override;
    void CopyDataComplete(const unsigned long& row);
    void Free();

    bool InUse() const { return m_inUse.load(); }
    std::uint64_t RowNumber() const { return m_row; }
    std::uint64_t ColumnCount() const { return m_columnCount; }
    const std::vector<std::shared_ptr<ColumnBox>>& Columns() const { return m_columns; }

private:
    std::uint64_t m_row = 0;
    std::atomic<bool> m_inUse{false};
    std::uint64_t m_columnCount = 0;
    std::vector<std::shared_ptr<ColumnBox>> m_columns;
    std::vector<IRowObserver*> m_observers;
};

} // namespace MultiExportData
