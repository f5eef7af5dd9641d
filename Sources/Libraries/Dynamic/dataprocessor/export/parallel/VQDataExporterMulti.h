// The parallel data exporter: per table it builds the columns and the
// SELECT on its own connection, runs the table's pipeline, records the
// outcome on the table's options and the maxima of its identity columns.
#pragma once

#include "parallel/Columns.h"
#include "parallel/IVQDataExporterMulti.h"

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <atomic>
#include <memory>
#include <vector>

class IDataExporterOwner;
class ILog;

class VQDataExporterMulti : public IVQDataExporterMulti {
public:
    VQDataExporterMulti();
    ~VQDataExporterMulti() override;
    VQDataExporterMulti(const VQDataExporterMulti&) = delete;
    VQDataExporterMulti& operator=(const VQDataExporterMulti&) = delete;

    int Initialization(IMorvane* host, std::shared_ptr<IVQDBDatabaseSession> session, IDataExporterOwner* owner,
                       std::shared_ptr<ILog> log) override;
    void InitAddConnection(std::shared_ptr<IDBConnection> connection) override;
    int ExportData(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& name) override;
    int ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo> table, bool flag, const Vqe::U8CString& name) override;
    unsigned long GetLOBFilesCount() const override { return m_lobFilesCount.load(); }
    unsigned long GetLastNotSkippedCol() const override { return static_cast<unsigned long>(m_columns.size()); }
    std::shared_ptr<IVQDBColumnInfo> GetIdentityColumn() const override;
    std::shared_ptr<IColumnDescription> GetColumnDescription(unsigned long index) const override;
    int GetCountColumnLong() const override;

    void SetLOBFilesCount(unsigned long count) override { m_lobFilesCount = count; }
    std::shared_ptr<IVQDBTableInfo> GetCurrentTable() const override { return m_table; }
    std::shared_ptr<IDBConnection> GetConnect() const override { return m_connection; }
    std::shared_ptr<IDataContainer> CreateDataContainer(unsigned long index) const override;

    std::uint32_t Id() const { return m_id; }
    const Vqe::U8CString& Query() const { return m_query; }
    const std::vector<std::shared_ptr<IColumn>>& Columns() const { return m_columns; }

    // A name of the source as a delimited identifier of its DBMS, the
    // closing delimiter doubled: no model name can change the query.
    static Vqe::U8CString PrepareSourceName(const Vqe::U8CString& name, std::int64_t dbmsType);

    void PrepareExport();
    void CreateColumns();
    void CreateColumnsFromQuery();
    bool ChechForExcludeColumn(const std::shared_ptr<IVQDBColumnInfo>& column);
    Vqe::U8CString CreateSelectAllQuery();
    Vqe::U8CString AddWhereBlock();
    void CheckMaxIDForAutoIncrement();

private:
    Vqe::U8CString QualifiedTableName() const;

    IMorvane* m_host = nullptr;
    IDataExporterOwner* m_owner = nullptr;
    DB_VERSION_INFO m_source;
    std::shared_ptr<IVQDBDatabaseSession> m_session;
    std::shared_ptr<IDBConnection> m_connection;
    Vqe::U8CString m_tableName;
    std::shared_ptr<ILog> m_log;
    std::uint32_t m_id;
    std::shared_ptr<IVQDBTableInfo> m_table;
    std::vector<std::shared_ptr<IColumn>> m_columns;
    std::atomic<unsigned long> m_lobFilesCount{0};
    Vqe::U8CString m_query;

    static std::atomic<std::uint32_t> s_nCurrentId;
};
