#include "tables/parallel/MorvaneProxyHub.h"

#include "driver/Morvane.h"
#include "interfaces/IMorvaneInternal.h"
#include "dbms/DBMSTypes.h"
#include "runtime/logging/LogWrapper.h"

std::mutex MorvaneProxyHub::m_mutex;

namespace {
void Unexpected(const char* operation)
{
    CLogWrapper::WriteTraceF("\n !!ATTENTION!!QTX_TEST not expected behavior MorvaneProxyHub> %s \n", operation);
}
} // namespace

MorvaneProxyHub::~MorvaneProxyHub()
{
    ReleaseLock();
}

void MorvaneProxyHub::PushStash() const
{
    if (const char* name = m_host->GetOutFilesName())
        m_stashOutFilesName = name;
    m_stashConflictDataFile = m_host->GetConflictDataFile();
    m_stashDataFilePartCurrent = m_host->GetDataFilePartCurrent();
    m_stashNeedDelFile = m_host->GetNeedDelFile();
    m_stashDelDataFilePartCurrent = m_host->GetDelDataFilePartCurrent();
    PutValues();
    if (auto* driver = dynamic_cast<Morvane*>(m_host); driver && m_table)
        m_stashCurrentObject = driver->ExchangeCurrentObject(m_table);
}

void MorvaneProxyHub::PutValues() const
{
    m_host->SetOutFilesName(m_outFilesName);
    m_host->SetConflictDataFile(m_conflictDataFile);
    m_host->SetDataFilePartCurrent(m_dataFilePartCurrent);
    m_host->SetNeedDelFile(m_needDelFile);
    m_host->SetDelDataFilePartCurrent(m_delDataFilePartCurrent);
}

void MorvaneProxyHub::PopStash() const
{
    if (auto* driver = dynamic_cast<Morvane*>(m_host); driver && m_table)
        driver->ExchangeCurrentObject(std::move(m_stashCurrentObject));
    m_host->SetOutFilesName(m_stashOutFilesName);
    m_host->SetConflictDataFile(m_stashConflictDataFile);
    m_host->SetDataFilePartCurrent(m_stashDataFilePartCurrent);
    m_host->SetNeedDelFile(m_stashNeedDelFile);
    m_host->SetDelDataFilePartCurrent(m_stashDelDataFilePartCurrent);
}

IMorvaneInternal* MorvaneProxyHub::ReleaseAfterExportData()
{
    m_mutex.lock();
    m_released = true;
    PutValues();
    return m_host;
}

void MorvaneProxyHub::ReleaseLock()
{
    if (!m_released)
        return;
    m_released = false;
    m_mutex.unlock();
}

// Served by the driver, no lock.
#define MORVANE_FORWARD(type, name, signature, args, qualifier) \
    type MorvaneProxyHub::name signature qualifier { return m_host->name args; }
// Served under the lock with this proxy's values in the driver, after a
// trace: the data exporters are not expected to ask a proxy for these.
#define MORVANE_WARNED(type, name, signature, args, qualifier) \
    type MorvaneProxyHub::name signature qualifier               \
    {                                                            \
        Unexpected(#name);                                       \
        MorvaneProxyHubAgent agent(this);                        \
        return m_host->name args;                                \
    }

MORVANE_FORWARD(StrColDelimiter*, GetDelim, (), (), const)
MORVANE_FORWARD(char, GetDecPoint, (), (), const)
MORVANE_FORWARD(const char*, GetLobDir, (), (), const)
MORVANE_FORWARD(const char*, GetImpLOBDir, (), (), const)
MORVANE_FORWARD(bool, GetDDLOnly, (), (), const)
MORVANE_FORWARD(KRV_OUT, GetOutFormat, (), (), const)
MORVANE_FORWARD(short, GetImportSystem, (), (), const)
MORVANE_FORWARD(long, GetDataFilePartSize, (), (), const)
MORVANE_FORWARD(long, GetDelDataFilePartSize, (), (), const)
MORVANE_FORWARD(long, GetMaxRows, (), (), const)
MORVANE_FORWARD(DB_VERSION_INFO, GetInSourceDB, (), (), const)
MORVANE_FORWARD(DB_VERSION_INFO, GetOutTargetDB, (), (), const)
MORVANE_FORWARD(Vqe::U8CString, GetOutTableName, (std::shared_ptr<IVQDBObjectInfo> o, bool a, bool b), (o, a, b), const)
MORVANE_FORWARD(bool, GetConvertIdentityColumns, (), (), const)
// Run settings, fixed before any table is read, that the serial data
// exporter asks for each row or value: under the lock, with the swap of the
// proxy's values and a trace line, every row of every table waited for the
// others and for the DDL thread.
MORVANE_FORWARD(bool, GetResolveDelimiterConflicts, (), (), )
MORVANE_FORWARD(bool, GetConvertEmptyString2NULL, (), (), )
MORVANE_FORWARD(long, GetStartRow, (), (), )

bool MorvaneProxyHub::SerialTableExport(const DB_VERSION_INFO& source)
{
    // The sources of this platform's drivers, which take any number of
    // sessions at once (SQLite, the unknown DBMS of the generic catalogue,
    // reads a file that many connections may read): each table is read on
    // a connection of its own by the serial exporter (over COPY for
    // PostgreSQL), faster for one table than the row pipeline's single
    // ODBC fetch thread, and through the serial row writer, so that the
    // files are those of a serial run.
    switch (source.dbmsType) {
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_MySQL:
    case VQDB_DB_MARIADB:
    case kVQDBUnknownDatabaseType:
        return true;
    default:
        return false;
    }
}

bool MorvaneProxyHub::CheckEnableMultiExport() const
{
    return m_host->CheckEnableMultiExport() && !SerialTableExport(m_host->GetInSourceDB());
}

// Names are translated by the run's one converter plug-in and its XSLT
// context, which the DDL thread drives under the hub's lock: a download
// thread asking for a name waits for it like any other shared work. The
// name does not depend on the per-table values, so nothing is swapped.
Vqe::U8CString MorvaneProxyHub::GetTranslatedName(const char* name, const char* table, unsigned long kind)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_host->GetTranslatedName(name, table, kind);
}

std::shared_ptr<IVQDBDatabaseSession> MorvaneProxyHub::GetDatabaseSession()
{
    MorvaneProxyHubAgent agent(this);
    return m_host->GetDatabaseSession();
}

Vqe::U8CString MorvaneProxyHub::GetOutputDataFileFullName(int part) const
{
    MorvaneProxyHubAgent agent(this);
    return m_host->GetOutputDataFileFullName(part);
}

MORVANE_WARNED(bool, IsTraceMode, (), (), const)
MORVANE_WARNED(const char*, GetSelectClause, (), (), )
MORVANE_WARNED(const Vqe::U8CString&, GetIniFilePath, (), (), )
MORVANE_WARNED(const char*, GetOutTextFileName, (), (), )
MORVANE_WARNED(bool, GetOutTextFileNameDefined, (), (), )
MORVANE_WARNED(const char*, GetDir, (), (), )
MORVANE_WARNED(const char*, GetDateFormat, (), (), )
MORVANE_WARNED(const char*, GetTimeFormat, (), (), )
MORVANE_WARNED(const char*, GetDatetimeFormat, (), (), )
MORVANE_WARNED(const char*, GetReplaceNewline, (), (), )
MORVANE_WARNED(const char*, GetStmtDel, (), (), )
MORVANE_WARNED(const char*, GetBooleanRepresentation, (), (), )
MORVANE_WARNED(const char*, GetExcludeColList, (), (), )
MORVANE_WARNED(bool, GetUseODBCFloatConvert, (), (), )
MORVANE_WARNED(long, GetPrefetchRows, (), (), )
MORVANE_WARNED(long, GetInsCommitCount, (), (), )
MORVANE_WARNED(bool, GetNonStop, (), (), )
MORVANE_WARNED(bool, ColumnNamesFirstRow, (), (), )
MORVANE_WARNED(bool, GetPlaceLOBsInsideText, (), (), )
MORVANE_WARNED(bool, GetRemoveTrailSpacesVarchar, (), (), )
MORVANE_WARNED(bool, GetSqlplusToDate, (), (), )
MORVANE_WARNED(bool, GetRemoveNewline, (), (), )
MORVANE_WARNED(bool, GetSqlplusExitCmd, (), (), )
MORVANE_WARNED(bool, GetSaveTableInUTF16, (), (), )
MORVANE_WARNED(bool, GetDB2NativeTimestamp, (), (), )
MORVANE_WARNED(void, SetOutFormat, (KRV_OUT f), (f), )
MORVANE_WARNED(long, GetFixColumnGaps, (), (), )
MORVANE_WARNED(long, GetIniValueLogic, (const char* s, const char* k), (s, k), const)
MORVANE_WARNED(Vqe::U8CString, GetObjectFullName, (int k, std::shared_ptr<IVQDBObjectInfo> o), (k, o), )
MORVANE_WARNED(Vqe::U8CString, GetObjectLogName, (std::shared_ptr<IVQDBObjectInfo> o), (o), )
// The column-type mappings of the proxy's table, asked by the serial data
// exporter for each column: served under the lock with the table as the
// driver's current object.
#define MORVANE_OF_TABLE(type, name, signature, args)  \
    type MorvaneProxyHub::name signature                \
    {                                                   \
        MorvaneProxyHubAgent agent(this);               \
        return m_host->name args;                       \
    }
MORVANE_OF_TABLE(Vqe::U8CString, GetTableColumnType, (const char* t, std::shared_ptr<IColumnDescription> c), (t, c))
MORVANE_OF_TABLE(void, SetUDTColumnType, (std::shared_ptr<IColumnDescription> c), (c))
MORVANE_OF_TABLE(bool, IsDefaultTargetDataTypeMapping, (std::shared_ptr<IColumnDescription> c), (c))
MORVANE_WARNED(std::vector<std::string>, GetTargetTypesFromXML, (), (), )
MORVANE_WARNED(std::vector<std::string>, GetColumnNamesFromXML, (), (), )
MORVANE_WARNED(Vqe::U8CString, GetOutTargetDBStr, (), (), const)
