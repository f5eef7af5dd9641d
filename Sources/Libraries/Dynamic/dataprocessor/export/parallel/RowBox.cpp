#include "parallel/RowBox.h"

#include "parallel/Columns.h"
#include "parallel/IVQDataExporterMulti.h"

#include "interfaces/IMemoryAgent.h"

#include <cstring>
#include <stdexcept>

bool CEvent::Is(const char* name) const
{
    return m_name && name && std::strcmp(m_name, name) == 0;
}

namespace MultiExportData {

ColumnBox::ColumnBox(std::shared_ptr<IDataContainer> container) : m_container(std::move(container))
{
    if (m_container) {
        m_description = m_container->GetColumnDescription();
        m_agent = m_container->GetMemoryAgent();
    }
}

ColumnBox::~ColumnBox()
{
    delete[] m_result;
}

const char* ColumnBox::GetDataBuffer() const
{
    if (m_hasResult)
        return m_result;
    return m_agent ? m_agent->GetDataBuffer() : "";
}

long ColumnBox::GetDataLen() const
{
    if (m_hasResult)
        return m_resultLength;
    return m_agent ? m_agent->GetDataLength() : -1;
}

void ColumnBox::SetRowResultData(const char* data, long length)
{
    if (length < 0) {
        m_resultLength = -1;
        m_hasResult = true;
        return;
    }
    if (length >= m_resultCapacity) {
        char* fresh = new char[static_cast<std::size_t>(length) + 1]();
        if (length > 0)
            std::memcpy(fresh, data, static_cast<std::size_t>(length));
        delete[] m_result;
        m_result = fresh;
        m_resultCapacity = length + 1;
    } else if (length > 0) {
        std::memmove(m_result, data, static_cast<std::size_t>(length));
    }
    m_result[length] = 0;
    m_resultLength = length;
    m_hasResult = true;
}

void ColumnBox::SwapRowResultData(unsigned char** buffer, long* capacity, long* length)
{
    char* previous = m_result;
    const long previousCapacity = m_resultCapacity;
    const long previousLength = m_resultLength;
    m_result = reinterpret_cast<char*>(*buffer);
    m_resultCapacity = *capacity;
    m_resultLength = *length;
    *buffer = reinterpret_cast<unsigned char*>(previous);
    *capacity = previousCapacity;
    *length = previousLength;
    m_hasResult = true;
}

RowBox::RowBox(IVQDataExporterMulti* exporter)
{
    m_columnCount = exporter ? exporter->GetLastNotSkippedCol() : 0;
    m_columns.reserve(m_columnCount);
    for (std::uint64_t i = 0; i < m_columnCount; ++i) {
        std::shared_ptr<IDataContainer> shared = exporter->CreateDataContainer(static_cast<unsigned long>(i));
        if (!shared)
            throw std::runtime_error("CreateDataContainer fail");
        m_columns.push_back(std::make_shared<ColumnBox>(std::move(shared)));
    }
}

RowBox::~RowBox() = default;

void RowBox::NotifyEvent(const CEvent& event)
{
    for (IRowObserver* observer : m_observers)
        observer->ProcessEvent(event);
}

void RowBox::Attach(IRowObserver* observer)
{
    m_observers.push_back(observer);
    observer->Reset(static_cast<unsigned long>(m_row));
}

void RowBox::CopyDataComplete(const unsigned long& row)
{
    m_row = row;
    m_inUse.exchange(true);
}

void RowBox::Free()
{
    for (const auto& column : m_columns)
        column->Free();
    m_observers.clear();
    // Last: the fetch thread takes the box only once nothing of the old row
    // is left in it.
    m_inUse.exchange(false);
}

} // namespace MultiExportData
