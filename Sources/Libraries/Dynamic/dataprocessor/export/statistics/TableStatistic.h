// Table statistics of assessment runs: per source DBMS family a catalogue
// query that gives a table's row count and data size (the core's table-size
// query, statistics/TableSizeQuery.h), read back into the table's options
// "RowsCount" and "TableDataSize".
#pragma once

#include "parallel/MemoryAgents.h"
#include "interfaces/ITableStatisticExporter.h"

#include "strings/U8CString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IDBConnection;
class IMorvane;
class IVQDBTableInfo;
class ILog;

class ITableStatistic {
public:
    // The virtual destructor lets a concrete statistic be destroyed properly through this
    // interface, which declares nothing else to call.
    virtual ~ITableStatistic() = default;
    static std::shared_ptr<ITableStatistic> Factory(IMorvane* host, std::shared_ptr<IVQDBTableInfo> table,
                                                    std::shared_ptr<IDBConnection> connection);
};

namespace TableStatistic {

class CTableStatistic : public ITableStatistic {
public:
    // The host is kept as a plain pointer and must outlive the statistic, while table and
    // connection are shared.
    CTableStatistic(IMorvane* host, std::shared_ptr<IVQDBTableInfo> table, std::shared_ptr<IDBConnection> connection)
        : m_host(host), m_table(std::move(table)), m_connection(std::move(connection))
    {
    }
    virtual Vqe::U8CString GetExecudeQuery();
    virtual int ExecudeQuery();
    virtual int WriteAndSaveTableStatistics();
    // Both names come in by non-const reference, so an override can rewrite them in place for its
    // DBMS.
    virtual void ConvertSpecificBaseName(Vqe::U8CString& schema, Vqe::U8CString& table);
    // The core's table-size query for the table's stored names.
    virtual Vqe::U8CString GetSpecQueryExecude(const Vqe::U8CString& schema, const Vqe::U8CString& table);
    // Hook that turns the size figure into the unit to be stored. The base returns it unchanged,
    // and a DBMS whose figure has another unit overrides it.
    virtual std::uint64_t ConvertRowSizeSpec(std::uint64_t size) { return size; }
    // Pure virtual, so this class cannot be created itself; CCommonTS and CReadCountAndSize each
    // supply a way to read the fetched row.
    virtual int ReadAnsewer() = 0;

protected:
    // A value of the fetched row as a whole number; false when unreadable.
    bool ReadNumber(unsigned short column, std::uint64_t& value);
    std::string rawSchema() const { return m_rawSchema; }
    std::string rawTable() const { return m_rawTable; }
    long long m_sourceSubType = -1;

    // These members are private: derived classes get the names as copies through rawSchema() and
    // rawTable(), and row values through ReadNumber().
    IMorvane* m_host;
    std::shared_ptr<IVQDBTableInfo> m_table;
    std::shared_ptr<IDBConnection> m_connection;
    std::string m_rawSchema;
    std::string m_rawTable;
};

class CCommonTS : public CTableStatistic {
public:
    using CTableStatistic::CTableStatistic;
    int ReadAnsewer() override;
};

class CReadCountAndSize : public CTableStatistic {
public:
    using CTableStatistic::CTableStatistic;
    int ReadAnsewer() override;
};

// Declares a reader that differs from its base in the size conversion alone. The conversion is
// only declared here, so each name listed below needs its own definition elsewhere. The body ends
// without a semicolon because each use supplies it.
#define MORVANE_TS(Name, Scaled)                                                                        \
    class Name : public CReadCountAndSize {                                                             \
    public:                                                                                             \
        using CReadCountAndSize::CReadCountAndSize;                                                     \
        std::uint64_t ConvertRowSizeSpec(std::uint64_t size) override;                                  \
    }
MORVANE_TS(COracleTS, false);
MORVANE_TS(CDB2TS, false);
MORVANE_TS(CMSSqlTS, true);
MORVANE_TS(CSybaseTS, true);
MORVANE_TS(CMySQLTS, true);
MORVANE_TS(CInformixTS, false);
MORVANE_TS(CPostgreTS, true);
MORVANE_TS(CTeradataTS, false);
MORVANE_TS(CIngresTS, true);
MORVANE_TS(CSeaBaseTS, false);
MORVANE_TS(CProgressTS, false);
#undef MORVANE_TS

class CInterbaseTS : public CReadCountAndSize {
public:
    using CReadCountAndSize::CReadCountAndSize;
    // Multiplies a figure counted in units of 1024 bytes back to bytes: 12 becomes 12288. The
    // arithmetic is unsigned 64-bit, so a figure of 2^54 or more would wrap.
    std::uint64_t ConvertRowSizeSpec(std::uint64_t size) override { return size * 1024; }
};

} // namespace TableStatistic

class CTableStatisticExporter : public ITableStatisticExporter {
public:
    // The tests expect std::logic_error for a null connection, while a null log is accepted.
    int Initialization(IMorvane* host, std::shared_ptr<IDBConnection> connection, std::shared_ptr<ILog> log) override;
    // A table that cannot be measured still gives 0: the failure goes to the log as a warning, so
    // a run over many tables carries on.
    int CollectTableStatistic(std::shared_ptr<IVQDBTableInfo> table) override;

    std::shared_ptr<ITableStatistic> statistic() const { return m_statistic; }

private:
    IMorvane* m_host = nullptr;
    std::shared_ptr<IDBConnection> m_connection;
    std::shared_ptr<ILog> m_log;
    std::shared_ptr<IVQDBTableInfo> m_table;
    std::shared_ptr<ITableStatistic> m_statistic;
};
