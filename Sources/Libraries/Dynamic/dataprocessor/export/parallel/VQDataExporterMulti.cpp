#include "parallel/VQDataExporterMulti.h"

#include "engine/IExportData.h"
#include "exporter/RefusedInsertName.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/DatabaseInfoHelper.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "parserglue/VQDBConverterHelpers.h"

#include <chrono>
#include <mutex>
#include <cstdlib>
#include <stdexcept>
#include <strings.h>
#include <vector>

std::atomic<std::uint32_t> VQDataExporterMulti::s_nCurrentId{0};

namespace {

const char* const kTableType = "St10shared_ptrI14IVQDBTableInfoE";
const char* const kColumnType = "St10shared_ptrI15IVQDBColumnInfoE";

// The database session and its model are shared by every download thread
// and keep no lock of their own: building a table's columns (which reads
// the model's cache or registers new column objects) runs one table at a
// time.
std::mutex& ModelMutex()
{
    static std::mutex m;
    return m;
}

std::int64_t SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count() /
           1000000000;
}

Vqe::U8CString ColumnNameOf(IVQDBColumnInfo& info)
{
    unsigned long length = 0;
    info.get_ColumnName(nullptr, 0, &length);
    std::vector<char> buffer(length + 1, 0);
    if (info.get_ColumnName(buffer.data(), length + 1, &length) != 0)
        return {};
    return Vqe::U8CString(buffer.data());
}

} // namespace

VQDataExporterMulti::VQDataExporterMulti() : m_id(++s_nCurrentId)
{
    m_source.dbmsType = 60;
    m_source.secondDbmsType = 60;
    m_source.dbmsSubType = -1;
    m_source.secondDbmsSubType = -1;
}

VQDataExporterMulti::~VQDataExporterMulti()
{
    if (m_connection)
        m_connection->Disconnect();
}

int VQDataExporterMulti::Initialization(IMorvane* host, std::shared_ptr<IVQDBDatabaseSession> session,
                                        IDataExporterOwner* owner, std::shared_ptr<ILog> log)
{
    if (!host)
        throw std::logic_error(" ffail: morvane null!!!");
    m_host = host;
    m_source = host->GetInSourceDB();
    if (!owner)
        throw std::logic_error(" fail: owner null!!!");
    m_session = std::move(session);
    m_owner = owner;
    m_log = std::move(log);
    if (m_log)
        CLogWrapper::Init(m_log);
    CColumnFactory::Init(host);
    CTypesConverter::Init(host);
    return 0;
}

void VQDataExporterMulti::InitAddConnection(std::shared_ptr<IDBConnection> connection)
{
    if (!connection)
        throw std::logic_error(" fail: connectToDB null!!!");
    m_connection = std::move(connection);
}

Vqe::U8CString VQDataExporterMulti::PrepareSourceName(const Vqe::U8CString& name, std::int64_t dbmsType)
{
    const char open = dbmsType == VQDB_DB_MSSQL ? '[' : '"';
    const char close = dbmsType == VQDB_DB_MSSQL ? ']' : '"';
    std::string out(1, open);
    for (char c : name.str()) {
        out += c;
        if (c == close)
            out += close;
    }
    out += close;
    return out;
}

Vqe::U8CString VQDataExporterMulti::QualifiedTableName() const
{
    if (!m_table)
        return {};
    const std::string schema = m_table->get_SchemaName().str();
    const Vqe::U8CString name = PrepareSourceName(m_table->get_ObjectName(), m_source.dbmsType);
    if (schema.empty())
        return name;
    return PrepareSourceName(schema, m_source.dbmsType).str() + "." + name.str();
}

int VQDataExporterMulti::ExportData(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString&)
{
    const auto start = std::chrono::steady_clock::now();
    // Thrown past the handlers below, which keep only a description: the
    // converter's table loop logs the cause with the table's name.
    if (m_host)
        Export::FailRefusedInsertName(*m_host, table);
    m_table = table;
    auto lastError = [this] { return m_connection ? m_connection->GetLastErrorMessage() : ""; };
    try {
        m_tableName = table ? ConversionObjectLogName(table->get_SchemaName(), table->get_ObjectName()).str() : std::string();
        CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]>  Start export data [%s]\n", m_id, m_tableName.c_str());
        PrepareExport();
        CLogWrapper::WriteTraceF("DATAEXPORT[%d]> call Export::compute()\n", m_id);
        std::shared_ptr<IExportData> writer(IExportData::Factory(m_host, this, 0));
        const int result = writer->compute(table);
        if (result != 0) {
            CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> fail: compute=%s conn_err=%s\n", m_id,
                                     std::to_string(result).c_str(), lastError());
            if (table)
                CVQDBOptionWrapper::SetParam(table, "ErrorDescription", Vqe::U8CString(lastError()));
        }
        m_connection->Disconnect();
        CheckMaxIDForAutoIncrement();
        writer.reset();
        CLogWrapper::WriteTraceF("DATAEXPORT[%d]> ConvertRows (res:%d) ( %s )\n", m_id, result,
                                 m_host->GetOutTableName(table, false, true).c_str());
        if (table)
            CVQDBOptionWrapper::SetParam(table, "ExportTime", SecondsSince(start));
        else
            CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)", kTableType);
        return result;
    } catch (const std::exception& e) {
        CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> fail: exception (%s) conn_err=%s\n", m_id, e.what(), lastError());
        CLogWrapper::WriteLogScreen(lastError());
        if (table)
            CVQDBOptionWrapper::SetParam(table, "ErrorDescription", Vqe::U8CString(e.what()));
        return -2;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> fail: exception conn_err=%s\n", m_id, lastError());
        if (table)
            CVQDBOptionWrapper::SetParam(table, "ErrorDescription", Vqe::U8CString(lastError()));
        return -2;
    }
}

int VQDataExporterMulti::ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo> table, bool flag, const Vqe::U8CString&)
{
    const auto start = std::chrono::steady_clock::now();
    m_table = table;
    auto lastError = [this] { return m_connection ? m_connection->GetLastErrorMessage() : ""; };
    try {
        m_tableName = table ? ConversionObjectLogName(table->get_SchemaName(), table->get_ObjectName()).str() : std::string();
        CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]>  Start ddlonli [%s]\n", m_id, m_tableName.c_str());
        PrepareExport();
        CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> call Export::computeRowsCount()\n", m_id);
        std::shared_ptr<IExportData> writer(IExportData::Factory(m_host, this, 0));
        writer->computeRowsCount(table, flag);
        CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> computeRowsCount (%s)\n", m_id,
                                 m_host->GetOutTableName(table, false, true).c_str());
        if (table)
            CVQDBOptionWrapper::SetParam(table, "ExportTime", SecondsSince(start));
        return static_cast<short>(m_connection->Disconnect());
    } catch (const std::exception& e) {
        CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> fail: exception (%s) conn_err=%s\n", m_id, e.what(), lastError());
        return -2;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> fail: exception conn_err=%s\n", m_id, lastError());
        return -3;
    }
}

void VQDataExporterMulti::PrepareExport()
{
    if (!m_connection)
        throw std::runtime_error("fail: not connect to source DB :no connection");
    const short connected = m_connection->Connect();
    if (connected != 0)
        throw std::runtime_error("fail: not connect to source DB :" + std::to_string(connected) +
                                 m_connection->GetLastErrorMessage());
    Vqe::U8CString custom;
    bool haveCustom = false;
    if (!m_table)
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", kTableType);
    else
        haveCustom = CVQDBOptionWrapper::GetParam(m_table, "SelectClause", custom) && !custom.IsEmpty();
    auto execute = [this](const Vqe::U8CString& query) {
        const short rc = m_connection->SQLExecDirect(query);
        if (rc != 0)
            throw std::runtime_error("fail: exec query :" + std::to_string(rc) + m_connection->GetLastErrorMessage());
    };
    if (haveCustom) {
        m_query = custom;
        CLogWrapper::WriteTraceF("DATAEXPORT[%d]> custom_execute query [ %s ]\n", m_id, m_query.c_str());
        execute(m_query);
        {
            std::lock_guard<std::mutex> lock(ModelMutex());
            CreateColumnsFromQuery();
        }
        CLogWrapper::WriteTraceF("DATAEXPORT[%d]> execute query OK \n", m_id);
    } else {
        {
            std::lock_guard<std::mutex> lock(ModelMutex());
            CreateColumns();
        }
        // A select list without columns is no query: say so instead of
        // sending the server a syntax error.
        if (m_columns.empty())
            throw std::runtime_error("fail: no columns to export for " + m_tableName.str());
        m_query = CreateSelectAllQuery();
        CLogWrapper::WriteTraceF("DATAEXPORT[%d]> execute query [ %s ]\n", m_id, m_query.c_str());
        execute(m_query);
        CLogWrapper::WriteTraceF("DATAEXPORT[%d]> execute query OK \n", m_id);
        for (const auto& column : m_columns)
            column->FillDataParam(m_connection.get());
    }
    std::string list;
    for (const auto& column : m_columns) {
        if (CTypesConverter::converter_ && !CTypesConverter::converter_->IsNone())
            CTypesConverter::converter_->ConvertColumn(column, m_host);
        list += static_cast<const std::string>(*column) + "\n";
    }
    CLogWrapper::WriteTraceF("DATAEXPORT[%d]> obj_columns:\n%s", m_id, list.c_str());
}

bool VQDataExporterMulti::ChechForExcludeColumn(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    if (!column) {
        CLogWrapper::WriteTraceF("\nFAILED to get str param. Unsupported object type (type: %s)", kColumnType);
        return true;
    }
    bool excluded = false;
    CVQDBOptionWrapper::GetStrParam(column, "Exclude", excluded);
    char virt[64] = {0};
    unsigned long length = 0;
    column->get_Virtual(virt, sizeof virt, &length);
    long computed = 0;
    column->get_Computed(&computed);
    if (strcasecmp(virt, "YES") == 0 || computed == 1 || CDatabaseInfoHelper::IsGeneratedColumn(*column)) {
        CLogWrapper::WriteTraceF("DATAEXPORT[%d]> mark exclude column %s\n", m_id, ColumnNameOf(*column).c_str());
        return true;
    }
    return excluded;
}

void VQDataExporterMulti::CreateColumns()
{
    const auto infos = CDatabaseInfoHelper::GetTableCachedColumnVector(m_table);
    m_columns.clear();
    for (auto info : infos) {
        if (ChechForExcludeColumn(info))
            continue;
        m_columns.push_back(CColumnFactory::factory_->CreateColumn(info));
    }
}

void VQDataExporterMulti::CreateColumnsFromQuery()
{
    m_columns.clear();
    short count = 0;
    m_connection->SQLGetNumberColumnsFromExec(&count);
    std::shared_ptr<VQDBObjectList> list;
    if (m_table)
        m_table->get_Objects(VQDB_DBO_COLUMN, list, "UnknownList");
    if (!list) {
        CLogWrapper::WriteTraceF("DATAEXPORT[%d]> WARNING!! get_Objects !spColumns\n", m_id);
        return;
    }
    long length = 0;
    if (list->get_Length(&length) == 0 && length != 0)
        list->Clear();
    for (int number = 1; number <= count; ++number)
        m_columns.push_back(CColumnFactory::factory_->CreateColumn(m_session, m_connection.get(), number, list));
}

Vqe::U8CString VQDataExporterMulti::CreateSelectAllQuery()
{
    std::string query = "select ";
    for (std::size_t k = 0; k < m_columns.size(); ++k) {
        if (k != 0)
            query += ", ";
        const auto& column = m_columns[k];
        const Vqe::U8CString prepared = PrepareSourceName(column->GetColumnDescription()->GetColName(), m_source.dbmsType);
        const Vqe::U8CString expression = column->ConvertNameForSelectQuery(prepared);
        if (!expression.IsEmpty())
            query += expression.str();
        column->SetNumberInQuery(static_cast<unsigned short>(k + 1));
    }
    const Vqe::U8CString qualified = QualifiedTableName();
    query += " from " + qualified.str();
    bool rowsSearch = false;
    if (!m_table)
        CLogWrapper::WriteTraceF("\nFAILED to get str param. Unsupported object type (type: %s)", kTableType);
    else
        CVQDBOptionWrapper::GetStrParam(m_table, "RowsSearchUsing", rowsSearch);
    if (rowsSearch) {
        query += AddWhereBlock().str();
        CLogWrapper::WriteLogScreenF("\nFor table (%s) extracting DATA using where condition\n(full query-> %s)\n",
                                     qualified.c_str(), query.c_str());
    }
    return query;
}

Vqe::U8CString VQDataExporterMulti::AddWhereBlock()
{
    Vqe::U8CString condition;
    if (!m_table || !CVQDBOptionWrapper::GetParam(m_table, "RowsSearch", condition)) {
        if (!m_table)
            CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", kTableType);
        throw std::runtime_error("fail: OPT_RowsSearch not found");
    }
    CLogWrapper::WriteTraceF("DATAEXPORT[%d]> add to query RowsSearch (%s)\n", m_id, condition.c_str());
    return " where " + condition.str();
}

std::shared_ptr<IVQDBColumnInfo> VQDataExporterMulti::GetIdentityColumn() const
{
    if (!m_host || !m_host->GetConvertIdentityColumns())
        return {};
    for (const auto& column : m_columns) {
        const auto info = column->GetColumnDescription()->GetColumnInfo();
        if (!info)
            continue;
        bool identity = false;
        CVQDBOptionWrapper::GetStrParam(info, "IsIdentity", identity);
        CLogWrapper::WriteTraceF("(GetIdentityColumn) GetStrParam isIdentity value: %d", identity ? 1 : 0);
        if (identity)
            return info;
    }
    return {};
}

std::shared_ptr<IColumnDescription> VQDataExporterMulti::GetColumnDescription(unsigned long index) const
{
    if (index >= m_columns.size())
        return {};
    return m_columns[index]->GetColumnDescription();
}

int VQDataExporterMulti::GetCountColumnLong() const
{
    int n = 0;
    for (const auto& column : m_columns)
        n += column->GetColumnDescription()->IsLongData() ? 1 : 0;
    return n;
}

std::shared_ptr<IDataContainer> VQDataExporterMulti::CreateDataContainer(unsigned long index) const
{
    if (index >= m_columns.size())
        return {};
    return std::shared_ptr<IDataContainer>(m_columns[index]->CreateDataContainer().release());
}

void VQDataExporterMulti::CheckMaxIDForAutoIncrement()
{
    for (const auto& column : m_columns) {
        const auto desc = column->GetColumnDescription();
        if (!desc->IsColumAutoIncrementing())
            continue;
        const auto info = desc->GetColumnInfo();
        const Vqe::U8CString name = info ? ColumnNameOf(*info) : Vqe::U8CString(desc->GetColName());
        // The column goes in as a delimited identifier, like the export's
        // own query: its name cannot change the statement.
        const std::string query = "select max(" + PrepareSourceName(name, m_source.dbmsType).str() + ") from " +
                                  QualifiedTableName().str();
        CLogWrapper::WriteTraceF("\n\nDATAEXPORT[%d]> Get current identity max: %s\n", m_id, query.c_str());
        const short connected = m_connection->Connect();
        if (connected != 0)
            throw std::runtime_error("fail: not connect to source DB :" + std::to_string(connected) +
                                     m_connection->GetLastErrorMessage());
        const short executed = m_connection->SQLExecDirect(query);
        if (executed != 0) {
            CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> WARNING, cann't set colum identity max for table %s: %s\n", m_id,
                                     QualifiedTableName().c_str(),
                                     ("fail: exec query :" + std::to_string(executed) +
                                      m_connection->GetLastErrorMessage())
                                         .c_str());
            return;
        }
        // The maximum is read as text: a double would lose the digits of a
        // bigint past 2^53.
        char text[128] = {0};
        long indicator = 0;
        const long length = sizeof text;
        const short bound = m_connection->SQLBindParameter(1, 1, text, length, indicator);
        if (bound != 0)
            throw std::runtime_error("fail: BindParameter :" + std::to_string(bound) + m_connection->GetLastErrorMessage());
        const short fetched = m_connection->SQLFetch();
        m_connection->Disconnect();
        std::string maximum = "0";
        if (fetched != 0 || indicator == -1) {
            CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> Result SQL_NULL_DATA, set identity max = 0\n", m_id);
        } else {
            maximum = text;
            const auto point = maximum.find('.');
            if (point != std::string::npos)
                maximum.erase(point);
            CLogWrapper::WriteTraceF("\nDATAEXPORT[%d]> OK, set colum(%s) identity max = %s\n", m_id, name.c_str(),
                                     maximum.c_str());
        }
        if (!info) {
            CLogWrapper::WriteTraceF("\nFAILED to set str option. Unsupported object type (type: %s)", kColumnType);
            CLogWrapper::WriteTraceF("\nFAILED to set str option. Unsupported object type (type: %s)", kColumnType);
            continue;
        }
        CVQDBOptionWrapper::SetStrParam(info, "IsIdentity", true);
        CVQDBOptionWrapper::SetParam(info, "IdentityMax", Vqe::U8CString(maximum));
    }
}
