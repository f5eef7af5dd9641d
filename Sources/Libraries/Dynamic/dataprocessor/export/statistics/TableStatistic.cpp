// The table statistics of assessment runs: one catalogue query per source
// DBMS family, its answer stored as the table's "RowsCount" and
// "TableDataSize".
//
// Names reach the queries in three forms: an identifier position takes the
// name delimited as an identifier of the source (its closing delimiter
// doubled); a single-quoted position takes the catalogue's own name with its
// quotes doubled, so that the comparison meets the stored name exactly; a
// LIKE position escapes the wildcards too, so that a_b does not also match
// axb.
#include "statistics/TableStatistic.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <strings.h>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return out;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace


namespace TableStatistic {

// ---- names -----------------------------------------------------------------------------------

std::string CTableStatistic::Identifier(const std::string& name) const
{
    const auto source = m_host->GetInSourceDB().dbmsType;
    char open = '"', close = '"';
    if (source == VQDB_DB_MySQL || source == 130)
        open = close = '`';
    else if (source == VQDB_DB_MSSQL || source == VQDB_DB_SYBASE) {
        open = '[';
        close = ']';
    }
    std::string out(1, open);
    for (char c : name) {
        if (c == close)
            out += close;
        out += c;
    }
    return out + close;
}

std::string CTableStatistic::Literal(const std::string& name) const
{
    std::string out;
    for (char c : name) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out;
}

std::string CTableStatistic::LikeLiteral(const std::string& name) const
{
    const auto source = m_host->GetInSourceDB().dbmsType;
    std::string out;
    for (char c : name) {
        if (source == VQDB_DB_SYBASE) {
            // Sybase: a wildcard in brackets stands for itself.
            if (c == '%' || c == '_' || c == '[')
                out += std::string("[") + c + "]";
            else if (c == '\'')
                out += "''";
            else
                out += c;
        } else {
            // MySQL: a backslash escapes the wildcards; in the literal a
            // backslash is itself written twice.
            if (c == '\\')
                out += "\\\\\\\\";
            else if (c == '%' || c == '_')
                out += std::string("\\") + c;
            else if (c == '\'')
                out += "''";
            else
                out += c;
        }
    }
    return out;
}

// ---- the common steps ------------------------------------------------------------------------

Vqe::U8CString CTableStatistic::GetExecudeQuery()
{
    m_rawSchema = m_table ? m_table->get_SchemaName().str() : std::string();
    m_rawTable = m_table ? m_table->get_ObjectName().str() : std::string();
    m_sourceSubType = m_host->GetInSourceDB().dbmsSubType;
    Vqe::U8CString schema = m_rawSchema.empty() ? Vqe::U8CString() : Vqe::U8CString(Identifier(m_rawSchema));
    Vqe::U8CString table(Identifier(m_rawTable));
    ConvertSpecificBaseName(schema, table);
    return GetSpecQueryExecude(schema, table);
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

// ---- the queries -------------------------------------------------------------------------------

Vqe::U8CString CCommonTS::GetSpecQueryExecude(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    return Vqe::U8CString("select count(*) from " + schema.str() + "." + table.str());
}

std::uint64_t COracleTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
Vqe::U8CString COracleTS::GetSpecQueryExecude(const Vqe::U8CString&, const Vqe::U8CString&)
{
    const std::string t = Literal(m_rawTable);
    const std::string o = m_rawSchema.empty() ? std::string("%") : Literal(m_rawSchema);
    return Format("SELECT dt.owner, dt.table_name, CASE WHEN dt.num_rows IS NULL THEN 0 ELSE num_rows END number_of_rows, "
                  "CASE WHEN at.bytes IS NULL THEN 0 ELSE at.bytes END Bytes FROM (SELECT owner, table_name, num_rows  "
                  "from dba_tables  WHERE table_name = '%s' AND owner = '%s') dt CROSS JOIN  (  SELECT SUM(a.bytes) bytes "
                  "FROM dba_segments a LEFT JOIN dba_lobs b on a.segment_name=b.segment_name AND b.table_name = '%s' AND "
                  "b.owner= '%s' WHERE a.segment_type = 'TABLE' AND a.segment_name =  '%s' AND a.owner = '%s' OR "
                  "b.segment_name IS NOT NULL) at ",
                  t.c_str(), o.c_str(), t.c_str(), o.c_str(), t.c_str(), o.c_str());
}

std::uint64_t CDB2TS::ConvertRowSizeSpec(std::uint64_t size) { return m_sourceSubType == 2 ? size * 1024 : size; }
Vqe::U8CString CDB2TS::GetSpecQueryExecude(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    const char* s = schema.c_str();
    const char* t = table.c_str();
    const std::string rs = Literal(m_rawSchema), rt = Literal(m_rawTable);
    switch (m_sourceSubType) {
    case 0:
        return Format("SELECT TABSCHEMA,TABNAME,(select count(*) from %s.%s) RowNumber, SUM(DATA_OBJECT_P_SIZE) + "
                      "SUM(INDEX_OBJECT_P_SIZE) + SUM(LONG_OBJECT_P_SIZE) + SUM(LOB_OBJECT_P_SIZE) + SUM(XML_OBJECT_P_SIZE) "
                      "TOTAL_SIZE FROM SYSIBMADM.ADMINTABINFO WHERE TABSCHEMA NOT LIKE 'SYS%%' and tabschema = '%s' and "
                      "tabname = '%s' GROUP BY TABSCHEMA, TABNAME;",
                      s, t, rs.c_str(), rt.c_str());
    case 1:
        return Format("SELECT DISTINCT s.NAME AS \"TableName\", s.CREATOR AS \"SchemaName\", i.RowNumber AS \"RowNumber\", "
                      "i.RowNumber * s.RECLENGTH AS \"TotalSizeB\" FROM SYSIBM.SYSTABLES s, (select count(*) as RowNumber "
                      "from %s.%s) i WHERE s.CREATOR = '%s' AND s.NAME = '%s' ",
                      s, t, rs.c_str(), rt.c_str());
    case 2:
        return Format("SELECT DISTINCT tb1.table_name AS TableName, tb1.table_schema AS SchemaName, tb2.RowNumber, "
                      "CAST(tb2.RowNumber AS DECIMAL(31,0)) *CAST(tb1.row_length AS DECIMAL(31,0)) /CAST(1024 AS "
                      "DECIMAL(31,0)) AS TotalSizeKB FROM QSYS2.SYSTABLES tb1, ( SELECT count(*) AS RowNumber FROM %s.%s "
                      ") tb2 WHERE tb1.table_schema = '%s' AND tb1.table_name = '%s' ",
                      s, t, rs.c_str(), rt.c_str());
    default:
        return Vqe::U8CString();
    }
}

std::uint64_t CMSSqlTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
Vqe::U8CString CMSSqlTS::GetSpecQueryExecude(const Vqe::U8CString&, const Vqe::U8CString&)
{
    const std::string t = Literal(m_rawTable), s = Literal(m_rawSchema);
    if (m_host->GetInSourceDB().majorVersion == 8)
        return Format("SELECT t.NAME AS TableName, s.Name AS SchemaName, i.rowcnt AS RowNumber, SUM((i.used + i.dpages)) * "
                      "8 AS TotalSizeKB FROM sysobjects t INNER JOIN sysindexes i ON t.id = i.id LEFT OUTER JOIN sysusers s "
                      "ON t.uid = s.uid WHERE t.NAME = '%s' AND t.xtype = 'U' AND t.NAME <> 'dtproperties' AND s.Name = '%s' "
                      "AND i.indid < 2 AND OBJECTPROPERTY(t.id, 'IsMSShipped') = 0 GROUP BY t.Name, s.Name, i.rowcnt",
                      t.c_str(), s.c_str());
    return Format("SELECT t.name as TableName, s.Name as SchemaName, p.rows AS RowNumber, SUM (CASE WHEN (i.index_id < 2) "
                  "THEN (in_row_data_page_count + lob_used_page_count + row_overflow_used_page_count) ELSE "
                  "lob_used_page_count + row_overflow_used_page_count END) * 8. as TotalSizeKB FROM "
                  "sys.dm_db_partition_stats AS ps JOIN sys.tables AS t ON ps.object_id = t.object_id JOIN sys.indexes AS i "
                  "ON i.[object_id] = t.[object_id] AND ps.index_id = i.index_id INNER JOIN sys.partitions p ON "
                  "i.object_id = p.OBJECT_ID AND i.index_id = p.index_id LEFT OUTER JOIN sys.schemas s ON t.schema_id = "
                  "s.schema_id WHERE t.NAME = '%s' AND s.Name = '%s' AND t.is_ms_shipped = 0 AND i.OBJECT_ID > 255 GROUP "
                  "BY t.name, s.Name, p.Rows",
                  t.c_str(), s.c_str());
}

std::uint64_t CSybaseTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
Vqe::U8CString CSybaseTS::GetSpecQueryExecude(const Vqe::U8CString&, const Vqe::U8CString&)
{
    const DB_VERSION_INFO v = m_host->GetInSourceDB();
    const std::string literalTable = Literal(m_rawTable);
    const std::string s = LikeLiteral(m_rawSchema), t = LikeLiteral(m_rawTable);
    if (v.dbmsSubType == 1 && v.majorVersion >= 15)
        return Format("select convert(varchar(30),o.name) AS table_name, user_name(o.uid) AS SchemaName, "
                      "row_count(db_id(), o.id) AS row_count, data_pages(db_id(), o.id, 0) * (@@maxpagesize/1024) AS "
                      "Max_size_kbs from sysobjects o where type = 'U' and o.name = '%s' order by table_name",
                      literalTable.c_str());
    if (v.dbmsSubType == 1 && (v.majorVersion == 13 || v.majorVersion == 14 || (v.majorVersion == 12 && v.minorVersion <= 50)))
        return Format("select o.name AS TableName, user_name(o.uid) AS SchemaName, s.rowcnt as RowNumber, "
                      "round(datarowsize*rowcnt/1024,2) TotalSizeKB from sysobjects o, systabstats s where "
                      "user_name(o.uid) like '%s' and o.name like '%s' and o.id = s.id and o.type = 'U' and indid in (0,1) ",
                      s.c_str(), t.c_str());
    if (v.dbmsSubType == 1)
        return Format("SELECT DISTINCT      o.name AS TableName,      user_name(o.uid) AS SchemaName,      "
                      "sum(stat.rowcnt) AS RowNumber,      case sum(stat.rowcnt) when 0 then 0 else sum(stat.oampagecnt * "
                      "(d.low / 1024)) end AS TotalSizeKB FROM      master.dbo.spt_values d, sysobjects o      left outer "
                      "join systabstats stat ON stat.id = o.id WHERE      user_name(o.uid) like '%s' AND      o.name like "
                      "'%s' AND      d.number = 1 AND      d.type = 'E' AND      o.type = 'U' GROUP BY      o.name, "
                      "user_name(o.uid)",
                      s.c_str(), t.c_str());
    if (v.dbmsSubType == 2)
        return Format("SELECT DISTINCT t.table_name AS TableName, user_name(o.uid) AS SchemaName, t.count AS RowNumber, "
                      "(t.table_page_count * DB_PROPERTY('PageSize')/1024) AS TotalSizeKB FROM sysobjects o, systable t "
                      "WHERE user_name(o.uid) like '%s' AND t.table_name like '%s'",
                      s.c_str(), t.c_str());
    return Vqe::U8CString();
}

std::uint64_t CMySQLTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
Vqe::U8CString CMySQLTS::GetSpecQueryExecude(const Vqe::U8CString&, const Vqe::U8CString&)
{
    std::string schema = LikeLiteral(m_rawSchema);
    if (m_rawSchema.empty()) {
        std::shared_ptr<IVQDBDatabaseSession> session = m_host->GetDatabaseSession();
        std::string database;
        if (session) {
            char name[1024] = {};
            std::size_t needed = 0;
            if (session->get_DatabaseName(name, sizeof name, &needed) == 0)
                database = name;
        }
        schema = database.empty() ? std::string("%") : LikeLiteral(database);
    }
    const std::string table = LikeLiteral(m_rawTable);
    return Format("SELECT tc.TABLE_NAME AS TableName, tc.TABLE_SCHEMA AS SchemaName, IFNULL(tc.TABLE_ROWS,0) AS RowNumber, "
                  "CASE tc.TABLE_ROWS WHEN 0 THEN 0 ELSE CAST(IFNULL(tc.DATA_LENGTH,0)/1024 as DECIMAL(31,4)) END AS "
                  "TotalSizeKB FROM information_schema.TABLES tc WHERE tc.TABLE_NAME like '%s' AND tc.TABLE_SCHEMA like "
                  "'%s' AND tc.TABLE_TYPE = 'BASE TABLE'",
                  table.c_str(), schema.c_str());
}

static std::string InformixQuery(const std::string& table, const std::string& owner)
{
    return Format("select owner,tabname,nrows as rows_number,nrows*rowsize as size from systables where tabname='%s' and "
                  "owner='%s' and tabtype='T'",
                  table.c_str(), owner.c_str());
}
std::uint64_t CInformixTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
Vqe::U8CString CInformixTS::GetSpecQueryExecude(const Vqe::U8CString&, const Vqe::U8CString&)
{
    return Vqe::U8CString(InformixQuery(Literal(m_rawTable), Literal(m_rawSchema)));
}
std::uint64_t CSeaBaseTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
Vqe::U8CString CSeaBaseTS::GetSpecQueryExecude(const Vqe::U8CString&, const Vqe::U8CString&)
{
    return Vqe::U8CString(InformixQuery(Literal(m_rawTable), Literal(m_rawSchema)));
}

std::uint64_t CPostgreTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
Vqe::U8CString CPostgreTS::GetSpecQueryExecude(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    // The stored names are compared as they are: lower() would miss a
    // quoted mixed-case name.
    const std::string from = schema.IsEmpty() ? table.str() : schema.str() + "." + table.str();
    const std::string s = m_rawSchema.empty() ? std::string("%") : Literal(m_rawSchema);
    return Format("SELECT DISTINCT u.relname AS TableName, u.schemaname AS SchemaName, (select count(*) AS RowCount from "
                  "%s) AS RowNumber, (pg_total_relation_size(u.relid))/1024 AS TotalSizeKB FROM pg_stat_user_tables u "
                  "WHERE u.schemaname = '%s' AND u.relname = '%s' ",
                  from.c_str(), s.c_str(), Literal(m_rawTable).c_str());
}

std::uint64_t CTeradataTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
Vqe::U8CString CTeradataTS::GetSpecQueryExecude(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    return Format("SELECT DISTINCT tb1.DATABASENAME AS SchemaName, tb1.TABLENAME AS TableName, tb2.RowNumber, "
                  "SUM(tb1.CURRENTPERM) AS TotalSizeB FROM DBC.TABLESIZE AS tb1, ( SELECT count(*) AS RowNumber FROM %s.%s "
                  ") tb2 WHERE tb1.DATABASENAME = '%s' AND tb1.TABLENAME = '%s' GROUP BY 1,2,3; ",
                  schema.c_str(), table.c_str(), Literal(m_rawSchema).c_str(), Literal(m_rawTable).c_str());
}

std::uint64_t CIngresTS::ConvertRowSizeSpec(std::uint64_t size) { return size * 1024; }
Vqe::U8CString CIngresTS::GetSpecQueryExecude(const Vqe::U8CString&, const Vqe::U8CString&)
{
    return Format("SELECT DISTINCT trim(table_name) AS TableName, trim(table_owner) AS SchemaName, num_rows AS RowNumber, "
                  "(allocated_pages*table_pagesize)/1024 AS TotalSizeKB FROM iitables WHERE table_owner='%s' AND "
                  "table_name='%s' ",
                  Literal(m_rawSchema).c_str(), Literal(m_rawTable).c_str());
}

std::uint64_t CProgressTS::ConvertRowSizeSpec(std::uint64_t size) { return size; }
Vqe::U8CString CProgressTS::GetSpecQueryExecude(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    return Format("SELECT DISTINCT tb1.TableName AS \"TableName\",  tb1.SchemaName AS \"SchemaName\", tb2.RowNumber AS "
                  "\"RowNumber\", 0 AS \"TotalSizeB\" FROM ( SELECT DISTINCT s.tbl AS TableName, s.OWNER AS SchemaName "
                  "FROM sysprogress.SYSTABLES s WHERE s.OWNER='%s' AND s.TBL='%s' ) tb1, ( SELECT count(*) AS RowNumber "
                  "FROM %s.%s ) tb2 ",
                  Literal(m_rawSchema).c_str(), Literal(m_rawTable).c_str(), schema.c_str(), table.c_str());
}

void CInterbaseTS::ConvertSpecificBaseName(Vqe::U8CString&, Vqe::U8CString&)
{
    // Names are delimited already (GetExecudeQuery), which keeps a mixed-case
    // name as it is stored.
}

Vqe::U8CString CInterbaseTS::GetSpecQueryExecude(const Vqe::U8CString&, const Vqe::U8CString& table)
{
    long pageSize = 0;
    std::shared_ptr<IVQDBDatabaseSession> session = m_host->GetDatabaseSession();
    if (session)
        CVQDBOptionWrapper::GetOptSetParam<long>(session.get(), "PAGE_SIZE", pageSize);
    if (pageSize == 0)
        pageSize = 4096;
    // The stored name is compared as it is (UPPER would miss a quoted
    // mixed-case name).
    return Format("SELECT r.rdb$relation_name AS TableName, r.rdb$owner_name AS SchemaName, (SELECT COUNT(*) FROM %s) as "
                  "RowNumber, COUNT(rdb$page_number) * %ld / 1024 TotalSizeKB FROM rdb$relations r , rdb$pages p WHERE "
                  "r.rdb$relation_name = '%s' AND r.rdb$owner_name LIKE '%%' AND p.rdb$relation_id = r.rdb$relation_id "
                  "GROUP BY r.rdb$relation_name ,r.rdb$owner_name ",
                  table.c_str(), pageSize, Literal(m_rawTable).c_str());
}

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
    const std::string name = table ? table->get_SchemaName().str() + "." + table->get_ObjectName().str() : std::string();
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
        CLogWrapper::WriteTrace("\nTablesExporterAssessment> unknown exception\n");
        CLogWrapper::WriteTrace(CProfilerWrapper::GetCallStack(10));
        CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0, "Statistics of table %s could not be collected",
                               name.c_str());
        result = -2;
    }
    CLogWrapper::WriteTraceF("CTableStatisticExporter> collect_table_statistic end(%d)\n", result);
    return result;
}
