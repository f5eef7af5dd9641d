// Test parts for the parallel pipeline without a server: a connection whose
// rows are computed from their number (with failures and slow values where
// a test asks for them), columns whose descriptions a test sets, and an
// exporter that hands them to the pipeline.
#pragma once

#include "parallel/Columns.h"
#include "parallel/IVQDataExporterMulti.h"
#include "parallel/MemoryAgents.h"

#include "interfaces/IDBConnection.h"
#include "interfaces/IMemoryAgent.h"
#include "objects/ColumnInfo.h"
#include "objects/DataTypeInfo.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ParallelTesting {

using ColumnInfo = CColumnInfoT<CDataTypeInfo>;

inline std::shared_ptr<IVQDBColumnInfo> MakeColumnInfo(const std::string& name, long neutralType = -1,
                                                       const std::string& typeName = "varchar",
                                                       const std::string& originalTypeName = {}, long length = 0,
                                                       long maxScale = -1)
{
    auto info = std::make_shared<ColumnInfo>();
    std::string n = name;
    info->set_ColumnName(n.data());
    auto type = std::make_shared<CDataTypeInfo>();
    type->set_TypeName(typeName.c_str());
    type->m_OriginalTypeName = originalTypeName;
    if (length > 0)
        type->set_Length(length);
    if (maxScale >= 0)
        type->set_MaxScale(maxScale);
    type->m_DataType = neutralType;
    info->set_DataTypeInfo(type);
    return info;
}

// A column whose description the test fills in.
class TestColumn : public CDefaultColumn {
public:
    TestColumn(const std::string& name, short sqlType, long colSize = 0, bool longData = false, int lobType = 1)
        : CDefaultColumn(MakeColumnInfo(name), "TEST")
    {
        Desc().dataType = sqlType;
        Desc().colSize = colSize;
        Desc().displaySize = colSize;
        Desc().longData = longData;
        Desc().lobType = lobType;
    }
    Vqe::U8CString ConvertNameForSelectQuery(const Vqe::U8CString& p) override { return p; }
    // Rows whose conversion should take this long (a slow writer side).
    std::function<void(std::uint64_t)> slow;
};

// Values of one scripted column: the text (or bytes) of row r, or NULL.
struct ScriptedValue {
    bool null = false;
    std::string bytes;
};
using ValueOf = std::function<ScriptedValue(std::uint64_t row, int column)>;

class ScriptedConnection : public IDBConnection {
public:
    ScriptedConnection(std::uint64_t rows, std::vector<short> cTypes, ValueOf value)
        : m_rows(rows), m_types(std::move(cTypes)), m_value(std::move(value))
    {
    }
    short Connect() override { return 0; }
    short Disconnect() override { return 0; }
    short CloseStatement() override { return 0; }
    short SQLExecDirect(const Vqe::U8CString& query) override
    {
        queries.push_back(query.str());
        return 0;
    }
    short SQLGetNumberColumnsFromExec(short* count) override
    {
        *count = static_cast<short>(m_types.size());
        return 0;
    }
    short SQLColAttribute(unsigned short, unsigned short, Vqe::U8CString&, long*) override { return -1; }
    short SQLFetch() override
    {
        ++fetches;
        if (fetchDelay.count())
            std::this_thread::sleep_for(fetchDelay);
        if (m_current + 1 == failFetchAt) {
            m_error = "fetch failed here";
            return -1;
        }
        if (m_current >= m_rows)
            return 100;
        ++m_current;
        return 0;
    }
    short SQLBindParameter(int, short, void*, const long&, long&) override { return -1; }
    // Like the export connections: an agent's exception is a failed read.
    short SQLGetData(IMemoryAgent* agent) override
    {
        try {
            return Fill(agent);
        } catch (const std::exception&) {
            return -1;
        }
    }
    short Fill(IMemoryAgent* agent)
    {
        return agent->ExecFillMemory(
            [this](int column, short type, void* buffer, long length, long& indicator) -> short {
                return Read(column, type, buffer, length, indicator);
            },
            [this](int column, short type, long& indicator) -> short {
                const ScriptedValue v = Value(column);
                if (v.null) {
                    indicator = -1;
                    return 0;
                }
                indicator = static_cast<long>(type == -8 ? Wide(v.bytes).size() : v.bytes.size());
                return indicator == 0 ? 0 : 1;
            });
    }
    const char* GetLastErrorMessage() override { return m_error.c_str(); }

    std::uint64_t failFetchAt = 0;  // 1-based row whose fetch fails
    std::uint64_t failGetDataAt = 0;
    int failGetDataColumn = 0;
    std::chrono::microseconds fetchDelay{0};
    std::vector<std::string> queries;
    std::atomic<std::uint64_t> fetches{0};

    static std::string Wide(const std::string& utf8)
    {
        std::string out;
        for (std::size_t i = 0; i < utf8.size();) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            std::uint32_t cp = c;
            int extra = 0;
            if (c >= 0xF0) { cp = c & 7; extra = 3; }
            else if (c >= 0xE0) { cp = c & 15; extra = 2; }
            else if (c >= 0xC0) { cp = c & 31; extra = 1; }
            for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 63);
            i += extra + 1;
            auto unit = [&out](std::uint32_t u) {
                out += static_cast<char>(u & 0xFF);
                out += static_cast<char>(u >> 8);
            };
            if (cp >= 0x10000) {
                cp -= 0x10000;
                unit(0xD800 + (cp >> 10));
                unit(0xDC00 + (cp & 0x3FF));
            } else {
                unit(cp);
            }
        }
        return out;
    }

private:
    ScriptedValue Value(int column) const { return m_value(m_current - 1, column); }

    short Read(int column, short type, void* buffer, long length, long& indicator)
    {
        if (m_current == failGetDataAt && column == failGetDataColumn) {
            m_error = "get data failed here";
            return -1;
        }
        std::memset(buffer, 0, static_cast<std::size_t>(length));
        const ScriptedValue v = Value(column);
        if (v.null) {
            indicator = -1;
            return 0;
        }
        std::string bytes = type == -8 ? Wide(v.bytes) : v.bytes;
        if (type == 93) {
            std::memcpy(buffer, v.bytes.data(), std::min<std::size_t>(v.bytes.size(), static_cast<std::size_t>(length)));
            indicator = 16;
            return 0;
        }
        const long room = type == -8 ? length - 2 : length;
        const long n = std::min<long>(room, static_cast<long>(bytes.size()));
        std::memcpy(buffer, bytes.data(), static_cast<std::size_t>(std::max(0L, n)));
        indicator = static_cast<long>(bytes.size());
        return n < static_cast<long>(bytes.size()) ? 1 : 0;
    }

    std::uint64_t m_rows;
    std::uint64_t m_current = 0;
    std::vector<short> m_types;
    ValueOf m_value;
    std::string m_error;
};

class TestExporter : public IVQDataExporterMulti {
public:
    int Initialization(IMorvane*, std::shared_ptr<IVQDBDatabaseSession>, IDataExporterOwner*, std::shared_ptr<ILog>) override
    {
        return 0;
    }
    void InitAddConnection(std::shared_ptr<IDBConnection> c) override { connection = std::move(c); }
    int ExportData(std::shared_ptr<IVQDBTableInfo>, const Vqe::U8CString&) override { return 0; }
    int ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo>, bool, const Vqe::U8CString&) override { return 0; }
    unsigned long GetLOBFilesCount() const override { return lobFiles; }
    unsigned long GetLastNotSkippedCol() const override { return static_cast<unsigned long>(columns.size()); }
    std::shared_ptr<IVQDBColumnInfo> GetIdentityColumn() const override { return {}; }
    std::shared_ptr<IColumnDescription> GetColumnDescription(unsigned long i) const override
    {
        return i < columns.size() ? columns[i]->GetColumnDescription() : nullptr;
    }
    int GetCountColumnLong() const override { return 0; }
    void SetLOBFilesCount(unsigned long count) override { lobFiles = count; }
    std::shared_ptr<IVQDBTableInfo> GetCurrentTable() const override { return table; }
    std::shared_ptr<IDBConnection> GetConnect() const override { return connection; }
    std::shared_ptr<IDataContainer> CreateDataContainer(unsigned long i) const override
    {
        if (i >= columns.size())
            return {};
        return std::shared_ptr<IDataContainer>(columns[i]->CreateDataContainer().release());
    }
    void Add(std::shared_ptr<CDefaultColumn> column)
    {
        column->SetNumberInQuery(static_cast<unsigned short>(columns.size() + 1));
        columns.push_back(std::move(column));
    }

    std::vector<std::shared_ptr<CDefaultColumn>> columns;
    std::shared_ptr<IDBConnection> connection;
    std::shared_ptr<IVQDBTableInfo> table;
    unsigned long lobFiles = 0;
};

} // namespace ParallelTesting
