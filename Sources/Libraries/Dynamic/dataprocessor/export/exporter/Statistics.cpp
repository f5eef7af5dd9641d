// Figures of assessment runs: the Oracle statistics refresh before a
// table's query, and the row count and size taken from the row a DDL-only
// export fetched.
#include "exporter/VQDataExporter.h"

#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/SqlLiteral.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdint>
#include <string>

namespace {

// A name inside an Oracle string literal (only Oracle sources get here).
std::string QuotedLiteral(const std::string& text)
{
    return VQDBEscapeSqlLiteral(Vqe::U8CString(text.c_str()), DB_VERSION_INFO{VQDB_DB_ORA}).c_str();
}

// Reads digits from the first character and stops at the first other one: "1234.5" gives 1234,
// while a null pointer, an empty text, a leading blank or a sign gives 0.
std::uint64_t LeadingNumber(const char* text)
{
    std::uint64_t value = 0;
    for (const char* p = text ? text : ""; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    return value;
}

// Tells whether this source's fetched row can be read as a row count in column 2 and a size in
// column 3. DB2 and Sybase qualify by subtype only.
bool Sized(const DB_VERSION_INFO& v)
{
    switch (v.dbmsType) {
    case VQDB_DB_ORA:
    case VQDB_DB_MSSQL:
    case VQDB_DB_MySQL:
    case VQDB_DB_INFORMIX:
    case VQDB_DB_POSTGRESQL:
    case 34:
    case 35:
    case 36:
    case 42:
    case 71:
        return true;
    case VQDB_DB_DB2:
        return v.dbmsSubType >= 0 && v.dbmsSubType <= 2;
    case VQDB_DB_SYBASE:
        return v.dbmsSubType == 1 || v.dbmsSubType == 2;
    default:
        return false;
    }
}

// Every source accepted here is accepted by Sized too, so a new entry belongs in both. DB2
// differs: Sized takes subtypes 0 to 2, this one only 2.
bool SizeInKilobytes(const DB_VERSION_INFO& v)
{
    switch (v.dbmsType) {
    case VQDB_DB_MSSQL:
    case VQDB_DB_MySQL:
    case VQDB_DB_POSTGRESQL:
    case 35:
    case 36:
    case 42:
        return true;
    case VQDB_DB_SYBASE:
        return v.dbmsSubType == 1 || v.dbmsSubType == 2;
    case VQDB_DB_DB2:
        return v.dbmsSubType == 2;
    default:
        return false;
    }
}

} // namespace

void VQDataExporter::UpdateStatistics(std::shared_ptr<IVQDBTableInfo> table)
{
    if (m_Morvane->GetInSourceDB().dbmsType != VQDB_DB_ORA || !table)
        return;
    std::string schema = table->get_SchemaName().str();
    // Oracle treats an empty literal as NULL, so a table without a schema name passes % as the
    // owner instead.
    if (schema.empty())
        schema = "%";
    const std::string text = "begin DBMS_STATS.GATHER_TABLE_STATS (ownname => '" + QuotedLiteral(schema) +
                             "', tabname => '" + QuotedLiteral(table->get_ObjectName().str()) + "' ); end; ";
    // The one statement of a run that writes to the source.
    CLogWrapper::WriteTrace(("\n" + text).c_str());
    // A failure is traced and not thrown, so the table's export can go on without fresh
    // statistics.
    if (m_OdbcManager->SQLExecDirect(text) != 0)
        CLogWrapper::WriteTrace("\n UpdateStatistics query is failed.");
    m_OdbcManager->CloseStatement();
}

// Reads the row still held by the ODBC manager, so it has to run after the engine's
// computeRowsCount and before the statement is closed, as ExportDataDdlOnly does. Outside an
// assessment run it stores nothing.
void VQDataExporter::SaveTableStatistics(std::shared_ptr<IVQDBTableInfo> table)
{
    CLogWrapper::WriteTrace("DATAEXPORT> Enter SaveTableStatistics(...)\n");
    bool assessment = false;
    bool collectSize = false;
    CVQDBOptionWrapper::GetOptSetParam<bool>(m_Session.get(), "AssessorIsParent", assessment);
    CVQDBOptionWrapper::GetOptSetParam<bool>(m_Session.get(), "COLLECT_DATA_SIZE", collectSize);
    const DB_VERSION_INFO source = m_Morvane->GetInSourceDB();
    // Column indexes count from 0. A column the result lacks, or a null text, reads as empty,
    // which LeadingNumber turns into 0.
    auto column = [this](int index) -> const char* {
        if (static_cast<std::size_t>(index) >= m_OdbcManager->GetColumnCount())
            return "";
        const char* text = m_OdbcManager->GetColData(index);
        return text ? text : "";
    };
    if (assessment) {
        if (Sized(source) && collectSize) {
            int bindType = 0;
            // Wide-bound texts are kept converted to UTF-8 in the same buffers.
            m_OdbcManager->GetColBindType(2, bindType);
            const char* rowsText = column(2);
            const char* sizeText = column(3);
            const std::uint64_t rows = LeadingNumber(rowsText);
            std::uint64_t size = LeadingNumber(sizeText);
            // A size text of "2048" is stored as 2097152 for MySQL but stays 2048 for Oracle.
            if (SizeInKilobytes(source))
                size *= 1024;
            CVQDBOptionWrapper::SetParam(table, "RowsCount", static_cast<std::uint64_t>(rows));
            CVQDBOptionWrapper::SetParam(table, "TableDataSize", static_cast<std::uint64_t>(size));
        } else {
            // Here the count comes from the first column and TableDataSize is left unset, either
            // because the source is not Sized or because COLLECT_DATA_SIZE is off.
            CVQDBOptionWrapper::SetParam(table, "RowsCount", static_cast<std::uint64_t>(LeadingNumber(column(0))));
        }
    }
    CLogWrapper::WriteTrace("DATAEXPORT> Leave SaveTableStatistics(...)\n");
}
