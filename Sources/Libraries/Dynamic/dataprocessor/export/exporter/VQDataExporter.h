// The single-threaded table exporter: one table after another on the
// calling thread. Per table it runs the converter's query on the
// result-set connection (with long-data columns moved last when the
// driver needs them there), prepares and binds the columns, builds the
// INSERT texts and runs the engine of the output format.
#pragma once

#include "exporter/IVQDataExporterInternal.h"
#include "interfaces/WrittenColumnTypes.h"

#include "dbms/DBMSTypes.h"
#include "runtime/errors/MorvaneError.h"

#include <map>
#include <memory>
#include <string>

#include "exporter/CopyRows.h"
#include "exporter/MariaDbRows.h"

class ILog;
class IMorvane;

class VQDataExporter : public IVQDataExporterInternal {
public:
    VQDataExporter();
    ~VQDataExporter() override;
    VQDataExporter(const VQDataExporter&) = delete;
    VQDataExporter& operator=(const VQDataExporter&) = delete;

    // IDataExporter
    int Initialization(IMorvane* host, std::shared_ptr<IVQDBDatabaseSession> session, IDataExporterOwner* owner,
                       std::shared_ptr<ILog> log) override;
    void InitAddConnection(std::shared_ptr<IDBConnection> connection) override;
    int ExportData(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query) override;
    int ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo> table, bool flag, const Vqe::U8CString& query) override;
    unsigned long GetLOBFilesCount() const override { return static_cast<unsigned long>(m_LOBFilesCount); }
    unsigned long GetLastNotSkippedCol() const override { return static_cast<unsigned long>(m_LastNotSkippedCol); }
    std::shared_ptr<IVQDBColumnInfo> GetIdentityColumn() const override;
    std::shared_ptr<IColumnDescription> GetColumnDescription(unsigned long position) const override;
    int GetCountColumnLong() const override;

    // IVQDataExporterInternal
    short ExecuteQuery(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query) override;
    int Execute(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query) override;
    Vqe::U8CString EncloseColumnData(const char* text) override;
    void DefineOutputFile(char* path, std::size_t size) override;
    RSColumnDesc* GetColumnDesc(unsigned long position) const override;
    unsigned long GetColumnDescOrder(unsigned long position) const override;
    unsigned long long GetOraSpatialType() const override { return m_OraSpatialType; }
    unsigned long long GetXMLColOverheadLen() const override { return m_XMLColOverheadLen; }
    unsigned long long GetInsRowOverheadLen() const override { return m_InsRowOverheadLen; }
    unsigned long long GetInsHeaderLen() const override { return m_InsHeaderLen; }
    unsigned long long GetPrepareLen() const override { return m_PrepareLen; }
    const char* GetInsClauseHeader() const override { return m_InsClauseHeader; }
    const char* GetPrepareClause() const override { return m_PrepareClause; }
    void SetLOBFilesCount(unsigned long long count) override { m_LOBFilesCount = count; }
    CODBCManager* GetOdbcManager() override { return m_OdbcManager; }
    std::shared_ptr<IVQDBTableInfo> GetCurrentTable() override { return m_CurrentTable; }
    Vqe::U8CString GetCharEncoding() override;
    IDataExporterOwner* GetOwner() const override { return m_Owner; }
    ServerRows* GetServerRows() override;

    // Query building
    bool GetPlaceLOBsToEnd() const;
    Vqe::U8CString ReWriteQueryForEndLOBs(std::shared_ptr<IVQDBTableInfo> table, const char* query);
    std::string MySqlToPostgreSqlItem(RSColumnDesc* column, const std::string& e) const;
    // A PostgreSQL source's time stamps with a zone go into the MySQL
    // family's DATETIME, which holds none: they are read in UTC, the
    // source session set to it before a table that holds one, so that two
    // instants never become one time. ZonedStampIntoMySql tells such a
    // column.
    bool ZonedStampsInUtc() const;
    void UtcSourceSession(const std::shared_ptr<IVQDBTableInfo>& table);
    bool ZonedStampIntoMySql(const RSColumnDesc* column) const;
    // The column's type as the catalogue names it, in small letters.
    std::string CataloguedTypeName(const RSColumnDesc* column) const;
    void SetColumnDescOrder(unsigned long position, unsigned long index) { m_ColumnOrder[position] = index; }
    void SetColumnDescDefaultOrder() { m_ColumnOrder.clear(); }

    // Column preparation
    int PrepareColumns();
    void SetAdditioalConvertingInfo(RSColumnDesc* column);
    // What the row writer checks each value of the column against, from its
    // target type, by the rules of the target's family (ValueChecks.h).
    void TargetValueChecks(RSColumnDesc* column, const std::string& type);
    // The column's type as the table's DDL writes it (upper case) and the
    // character set it names, from the table's "WrittenColumnTypes"; false
    // where the converter noted none for it.
    bool WrittenColumnType(const RSColumnDesc* column, std::string& type, std::string& charset) const;
    // The declared length TargetValueChecks gives a column from its
    // written type, where the source's own type does not hold every value
    // within it.
    void TargetLengthCheck(RSColumnDesc* column, const std::string& type, const std::string& charset);
    // Whether the MySQL-family source's column holds the check
    // json_valid(column) (MariaDB's JSON), asked of the source's catalogue.
    bool JsonChecked(const RSColumnDesc* column);
    bool IsExportedColumn(RSColumnDesc* column);
    int AllocateBuffers();
    void MarkSpatialColumns();
    void MarkColumnByPrimaryKey();
    void ResolveOutFormat();

    // Headers and value helpers
    char* GetInsertHeader(unsigned long* length);
    char* GetPrepareHeader(unsigned long* length);
    char* GetPrepareBody(unsigned long* length);
    bool DatetimeWithFraction(RSColumnDesc* column);
    bool TimeToInteger(RSColumnDesc* column, Vqe::U8CString targetType);
    bool BooleanToChar(RSColumnDesc* column, Vqe::U8CString targetType);
    bool ConvertE2A(RSColumnDesc* column, Vqe::U8CString targetType);

    // Table statistics of DDL-only runs: "RowsCount" and "TableDataSize".
    void SaveTableStatistics(std::shared_ptr<IVQDBTableInfo> table);
    void UpdateStatistics(std::shared_ptr<IVQDBTableInfo> table);

    // The prepared source identifier of a name (delimited, its closing
    // delimiter doubled), so no described name can change the query.
    Vqe::U8CString SourceIdentifier(const Vqe::U8CString& name) const;

private:
    // The log line that a table's query is run, written whole.
    void LogExecutingQuery(const std::shared_ptr<IVQDBTableInfo>& table) const;
    // For a PostgreSQL source: the query described over ODBC without its
    // rows and the rows started over COPY. False (with a log line saying
    // why, where the road was open) when the rows must come over ODBC.
    bool ExecuteOverCopy(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query);
    std::string CopyConnect();
    // For a MariaDB or MySQL source: the query described over ODBC without
    // its rows and the rows started with the MariaDB client library. False
    // (with a log line saying why, where the road was open) when the rows
    // must come over ODBC.
    bool ExecuteOverMariaDb(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query);
    std::string MariaDbConnect();
    void ExecuteTableQuery(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query);
    Vqe::U8CString TableName() const;
    // The failure of one step of the table, with the driver's last
    // message (or `message` when the step knows better).
    Vqe::MorvaneError TableError(const std::shared_ptr<IVQDBTableInfo>& table, const char* operation,
                                 const std::string& message = std::string()) const;
    // A failed step ends the table: thrown to the converter, which logs it
    // and fails the table; with /NSTOP logged here and `result` returned,
    // as the parallel export's threads expect of it.
    int Fail(const Vqe::MorvaneError& error, int result);
    void SetInsertTexts(char* header, unsigned long headerLength, char* prepare, unsigned long prepareLength);

    std::shared_ptr<IDBConnection> m_Connection;
    CODBCManager* m_OdbcManager = nullptr;
    std::shared_ptr<IVQDBDatabaseSession> m_Session;
    std::shared_ptr<IVQDBTableInfo> m_CurrentTable;
    // The current table's written column types (WrittenColumnType).
    mutable std::shared_ptr<IVQDBTableInfo> m_writtenColumnsOf;
    mutable std::vector<WrittenColumns::Column> m_writtenColumns;
    DB_VERSION_INFO m_SourceVersion;
    IMorvane* m_Morvane = nullptr;
    IDataExporterOwner* m_Owner = nullptr;
    bool m_TraceMode = false;
    std::shared_ptr<ILog> m_Log;
    std::map<unsigned long long, unsigned long long> m_ColumnOrder;
    unsigned long long m_XMLColOverheadLen = 0;
    unsigned long long m_OraSpatialType = 0;
    unsigned long long m_LOBFilesCount = 0;
    bool m_OraLongVarchar = false;
    char* m_InsClauseHeader = nullptr;
    char* m_PrepareClause = nullptr;
    unsigned long long m_InsRowOverheadLen = 0;
    unsigned long long m_InsHeaderLen = 0;
    unsigned long long m_PrepareLen = 0;
    unsigned long long m_LastNotSkippedCol = 0;
    // Set by ExecuteQuery when it replaced the query with one of its own.
    bool m_QueryRewritten = false;
    std::unique_ptr<CopyRows> m_CopyRows;
    bool m_CopyRowsActive = false;
    // Why the COPY connection could not be made, kept for the run.
    std::string m_CopyUnavailable;
    std::unique_ptr<MariaDbRows> m_MariaDbRows;
    bool m_MariaDbRowsActive = false;
    std::string m_MariaDbUnavailable;
    // Execute describes the query's columns and reads none of its rows.
    bool m_DescribeOnly = false;
};
