// The table statistics of assessment runs: the core's table-size query of
// the source DBMS family (statistics/TableSizeQuery), its answer stored as
// the table's "RowsCount" and "TableDataSize".
#include "statistics/TableStatistic.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "statistics/TableSizeQuery.h"
#include "parserglue/VQDBConverterHelpers.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <stdexcept>

namespace TableStatistic {

// ---- the common steps ------------------------------------------------------------------------

Vqe::U8CString CTableStatistic::GetExecudeQuery()
{
    m_rawSchema = m_table ? m_table->get_SchemaName().str() : std::string();
    m_rawTable = m_table ? m_table->get_ObjectName().str() : std::string();
    m_sourceSubType = m_host->GetInSourceDB().dbmsSubType;
    Vqe::U8CString schema(m_rawSchema);
    Vqe::U8CString table(m_rawTable);
    ConvertSpecificBaseName(schema, table);
    return GetSpecQueryExecude(schema, table);
}

Vqe::U8CString CTableStatistic::GetSpecQueryExecude(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    return Vqe::U8CString(VQDB::TableSizeQuery(VQDB::TableSizeSourceOf(*m_host), schema.str(), table.str()));
}

int CTableStatistic::ExecudeQuery()
{
    short r = m_connection->Connect();
    if (r != 0)
        throw std::runtime_error("fail: not connect to source DB :" + std::to_string(r) + m_connection->GetLastErrorMessage());
    r = m_connection->SQLExecDirect(GetExecudeQuery());
    if (r != 0)
        throw std::runtime_error("fail: exec query :" + std::to_string(r) + m_connection->GetLastErrorMessage());
    return 0;
}

int CTableStatistic::WriteAndSaveTableStatistics()
{
    const short r = m_connection->SQLFetch();
    if (r != 0)
        throw std::runtime_error("fail: fetch :" + std::to_string(r) + m_connection->GetLastErrorMessage());
    const int read = ReadAnsewer();
    if (read != 0)
        throw std::runtime_error("fail: ReadAnsewer :" + std::to_string(read) + m_connection->GetLastErrorMessage());
    return m_connection->Disconnect() != 0 ? -1 : 0;
}

void CTableStatistic::ConvertSpecificBaseName(Vqe::U8CString&, Vqe::U8CString&) {}

bool CTableStatistic::ReadNumber(unsigned short column, std::uint64_t& value)
{
    Vqe::U8CString text;
    long size = 0;
    if (m_connection->SQLColAttribute(column, SQL_DESC_DISPLAY_SIZE, text, &size) != 0 || size == 0)
        return false;
    CMemoryAgentFixedSizeWCHAR agent(column, std::max<long>(2 * size + 2, 10));
    if (m_connection->SQLGetData(&agent) != 0)
        return false;
    agent.TransformPureData();
    value = std::strtoull(agent.GetDataBuffer(), nullptr, 10);
    return true;
}

int CCommonTS::ReadAnsewer()
{
    std::uint64_t rows = 0;
    if (ReadNumber(1, rows))
        CVQDBOptionWrapper::SetParam(m_table, "RowsCount", rows);
    return 0;
}

int CReadCountAndSize::ReadAnsewer()
{
    std::uint64_t rows = 0, size = 0;
    if (ReadNumber(3, rows))
        CVQDBOptionWrapper::SetParam(m_table, "RowsCount", rows);
    if (ReadNumber(4, size))
        CVQDBOptionWrapper::SetParam(m_table, "TableDataSize", ConvertRowSizeSpec(size));
    return 0;
}

// ---- the sizes in bytes ------------------------------------------------------------------------

std::uint64_t COracleTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
std::uint64_t CDB2TS::ConvertRowSizeSpec(std::uint64_t size) { return m_sourceSubType == 2 ? size * 1024 : size; }
std::uint64_t CMSSqlTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
std::uint64_t CSybaseTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
std::uint64_t CMySQLTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
std::uint64_t CInformixTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
std::uint64_t CSeaBaseTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
std::uint64_t CPostgreTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
std::uint64_t CTeradataTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
std::uint64_t CIngresTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
std::uint64_t CProgressTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }

} // namespace TableStatistic

std::shared_ptr<ITableStatistic> ITableStatistic::Factory(IMorvane* host, std::shared_ptr<IVQDBTableInfo> table,
                                                          std::shared_ptr<IDBConnection> connection)
{
    using namespace TableStatistic;
    switch (host->GetInSourceDB().dbmsType) {
    case VQDB_DB_ORA: return std::make_shared<COracleTS>(host, table, connection);
    case VQDB_DB_DB2: return std::make_shared<CDB2TS>(host, table, connection);
    case VQDB_DB_MSSQL: return std::make_shared<CMSSqlTS>(host, table, connection);
    case VQDB_DB_SYBASE: return std::make_shared<CSybaseTS>(host, table, connection);
    case VQDB_DB_MySQL:
    case 130: return std::make_shared<CMySQLTS>(host, table, connection);
    case VQDB_DB_INFORMIX: return std::make_shared<CInformixTS>(host, table, connection);
    case VQDB_DB_POSTGRESQL: return std::make_shared<CPostgreTS>(host, table, connection);
    case VQDB_DB_TERADATA: return std::make_shared<CTeradataTS>(host, table, connection);
    case 35:
    case 36: return std::make_shared<CInterbaseTS>(host, table, connection);
    case 42: return std::make_shared<CIngresTS>(host, table, connection);
    case 43: return std::make_shared<CSeaBaseTS>(host, table, connection);
    case VQDB_DB_PROGRESS: return std::make_shared<CProgressTS>(host, table, connection);
    default: return std::make_shared<CCommonTS>(host, table, connection);
    }
}

// ---- the exporter ------------------------------------------------------------------------------------

int CTableStatisticExporter::Initialization(IMorvane* host, std::shared_ptr<IDBConnection> connection,
                                            std::shared_ptr<ILog> log)
{
    m_host = host;
    m_log = std::move(log);
    if (!connection)
        throw std::logic_error(" fail: connectToDB null!!!");
    m_connection = std::move(connection);
    if (m_log)
        CLogWrapper::Init(m_log);
    return 0;
}

int CTableStatisticExporter::CollectTableStatistic(std::shared_ptr<IVQDBTableInfo> table)
{
    CLogWrapper::WriteTrace("\nCTableStatisticExporter> collect_table_statistic\n");
    m_table = table;
    // Each table gets a connection of its own, opened by the statistic.
    m_connection->Disconnect();
    int result = 0;
    const std::string name = table ? ConversionObjectLogName(table->get_SchemaName(), table->get_ObjectName()).str() : std::string();
    try {
        m_statistic = ITableStatistic::Factory(m_host, table, m_connection);
        auto* statistic = static_cast<TableStatistic::CTableStatistic*>(m_statistic.get());
        const Vqe::U8CString query = statistic->GetExecudeQuery();
        CLogWrapper::WriteTraceF("CTableStatisticExporter> execute query [ %s ]\n", query.c_str());
        if (statistic->ExecudeQuery() == 0)
            result = statistic->WriteAndSaveTableStatistics();
    } catch (const std::exception& e) {
        CLogWrapper::WriteTrace("\nTablesExporterAssessment>  CollectTableStatistic exception[");
        CLogWrapper::WriteTrace(e.what());
        CLogWrapper::WriteTrace("] \n");
        CLogWrapper::WriteTrace("CollectTableStatistic failed \n");
        CLogWrapper::WriteTrace(CProfilerWrapper::GetCallStack(10));
        // The figures stay as they were (0 for the callers); the log says
        // which table could not be measured.
        CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0, "Statistics of table %s could not be collected: %s",
                               name.c_str(), e.what());
        m_connection->Disconnect();
        result = 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\nTablesExporterAssessment: %s\n", Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(CProfilerWrapper::GetCallStack(10));
        CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0, "Statistics of table %s could not be collected",
                               name.c_str());
        result = -2;
    }
    CLogWrapper::WriteTraceF("CTableStatisticExporter> collect_table_statistic end(%d)\n", result);
    return result;
}
