#include "exporter/VQDataExporter.h"

#include "engine/ExportData.h"
#include "engine/IExportData.h"
#include "exporter/ColumnDescriptionAdapter.h"
#include "exporter/RefusedInsertName.h"

#include "manager/ODBCManager.h"
#include "sinks/Profiler.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IDataExporterOwner.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <chrono>
#include <stdexcept>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

// The steps a table's failure names.
const char* const kExportingRows = "exporting the rows";
const char* const kPreparingOutput = "preparing the output";

template <class F>
struct AtExit {
    F f;
    ~AtExit() { f(); }
};

unsigned long Milliseconds(Clock::time_point start)
{
    return static_cast<unsigned long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The connection as the result-set connection class, by the connection's
// own answer: the converter makes it with its own copy of that class.
CODBCManager* AsOdbcManager(IDBConnection* connection)
{
    return connection ? connection->AsResultSetManager() : nullptr;
}

} // namespace

VQDataExporter::VQDataExporter() = default;

VQDataExporter::~VQDataExporter()
{
    delete[] m_InsClauseHeader;
    delete[] m_PrepareClause;
    m_Connection.reset();
    m_ColumnOrder.clear();
    m_Log.reset();
    m_CurrentTable.reset();
    m_Session.reset();
}

int VQDataExporter::Initialization(IMorvane* host, std::shared_ptr<IVQDBDatabaseSession> session,
                                   IDataExporterOwner* owner, std::shared_ptr<ILog> log)
{
    if (!host)
        throw std::logic_error(" fail: morvane null!!!");
    m_Morvane = host;
    m_SourceVersion = host->GetInSourceDB();
    m_TraceMode = host->IsTraceMode();
    m_Session = std::move(session);
    if (!owner)
        throw std::logic_error(" fail: owner null!!!");
    m_Owner = owner;
    m_Log = std::move(log);
    if (m_Log)
        CLogWrapper::Init(m_Log);
    CProfilerWrapper::Init(std::make_shared<CProfiler>());
    return 0;
}

void VQDataExporter::InitAddConnection(std::shared_ptr<IDBConnection> connection)
{
    m_Connection = std::move(connection);
    m_OdbcManager = AsOdbcManager(m_Connection.get());
    if (!m_OdbcManager)
        throw std::logic_error(" fail: connectToDB not ODBCManager!!!");
}

ServerRows* VQDataExporter::GetServerRows()
{
    if (m_CopyRowsActive)
        return m_CopyRows.get();
    if (m_MariaDbRowsActive)
        return m_MariaDbRows.get();
    return nullptr;
}

Vqe::U8CString VQDataExporter::TableName() const
{
    return m_Morvane->GetOutTableName(m_CurrentTable, false, true);
}

Vqe::MorvaneError VQDataExporter::TableError(const std::shared_ptr<IVQDBTableInfo>& table, const char* operation,
                                             const std::string& message) const
{
    std::string said = message;
    if (said.empty() && m_OdbcManager)
        said = m_OdbcManager->GetErrorMessage().str();
    return Vqe::MorvaneError(m_Morvane->GetObjectLogName(table).str(), operation, said);
}

int VQDataExporter::Fail(const Vqe::MorvaneError& error, int result)
{
    if (!m_Morvane->GetNonStop())
        throw error;
    CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: %s", error.what());
    m_Connection->CloseStatement();
    return result;
}

int VQDataExporter::ExportData(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query)
{
    Export::FailRefusedInsertName(*m_Morvane, table);
    m_LastNotSkippedCol = 0;
    m_CurrentTable = table;
    // A copy left unread (a failed table) is ended on every way out.
    auto endCopy = [this] {
        if (m_CopyRowsActive && m_CopyRows)
            m_CopyRows->Finish();
        m_CopyRowsActive = false;
        if (m_MariaDbRowsActive && m_MariaDbRows)
            m_MariaDbRows->Finish();
        m_MariaDbRowsActive = false;
    };
    AtExit<decltype(endCopy)> copyEnds{endCopy};
    // A message left from an earlier table must not be told as this
    // table's cause.
    if (m_OdbcManager)
        m_OdbcManager->SetErrorMessage("");
    UtcSourceSession(table);
    if (!ExecuteOverCopy(table, query) && !ExecuteOverMariaDb(table, query))
        ExecuteTableQuery(table, query);
    ResolveOutFormat();
    CLogWrapper::WriteTrace("DATAEXPORT> call Export::compute()\n");
    const Vqe::U8CString watch = Vqe::U8CString("ConvertRows (") + m_Morvane->GetOutTableName(table, false, true) + ")";
    CProfilerWrapper::SetWatchPoint(watch);
    int r = -1;
    std::optional<Vqe::MorvaneError> failure;
    // The engine's own words for a failed step (a file it could not make
    // or write), taken before it goes: it closes its files as it goes, and
    // must be gone before a re-export writes them again.
    std::shared_ptr<IExportData> engine;
    std::string engineSaid;
    try {
        engine.reset(IExportData::Factory(m_Morvane, this, 0));
        r = engine->compute(table);
        CLogWrapper::WriteProfile(CProfilerWrapper::GetWatchPoint(watch));
        CLogWrapper::WriteTrace(watch.c_str());
    } catch (const CExportData::Error&) {
        CLogWrapper::WriteTrace("DATAEXPORT> ERROR catch(CExportData::Error err)\n");
        engine.reset();
        const Vqe::U8CString q = ReWriteQueryForEndLOBs(table, nullptr);
        if (q == query)
            throw TableError(table, kExportingRows);
        CLogWrapper::WriteLog("\nRe-exporting rows to fix data...");
        return ExportData(table, ReWriteQueryForEndLOBs(table, nullptr));
    } catch (const Vqe::MorvaneError& error) {
        failure = error;
    } catch (const std::exception& error) {
        // The readers of the server's own protocol name the server's reason
        // this way.
        failure = TableError(table, kExportingRows, error.what());
    } catch (...) {
        engineSaid = engine ? engine->LastFailure() : std::string();
        const Vqe::MorvaneError known = TableError(table, kExportingRows, engineSaid);
        failure = known.message().empty() ? TableError(table, kExportingRows, Vqe::CurrentExceptionText()) : known;
    }
    if (engine)
        engineSaid = engine->LastFailure();
    engine.reset();
    if (failure) {
        CLogWrapper::WriteTrace("\nDATAEXPORT> ERROR: ConvertRows - exception\n");
        CLogWrapper::WriteTrace(CProfilerWrapper::GetCallStack(10));
        CLogWrapper::WriteTrace(CProfilerWrapper::GetWatchPoint(watch));
        CLogWrapper::WriteTrace("\nLeave ConvertRows - Failed");
        return Fail(*failure, -1);
    }
    if (r == 0 || r == 2 || r == 3) {
        m_Connection->CloseStatement();
        return r;
    }
    CLogWrapper::WriteTrace("\nLeave ConvertRows - Failed");
    return Fail(TableError(table, kExportingRows, engineSaid), r);
}

int VQDataExporter::ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo> table, bool flag, const Vqe::U8CString& query)
{
    m_CurrentTable = table;
    if (m_OdbcManager)
        m_OdbcManager->SetErrorMessage("");
    ExecuteTableQuery(table, query);
    CLogWrapper::WriteTrace("DATAEXPORT> DDLOnly\n");
    ResolveOutFormat();
    const Vqe::U8CString watch = Vqe::U8CString("ConvertRows (") + m_Morvane->GetOutTableName(table, false, true) + ")";
    CProfilerWrapper::SetWatchPoint(watch);
    int result = 0;
    try {
        std::shared_ptr<IExportData> engine(IExportData::Factory(m_Morvane, this, 0));
        engine->computeRowsCount(table, flag);
        SaveTableStatistics(table);
    } catch (...) {
        CLogWrapper::WriteTraceF("\nDATAEXPORT> ERROR: computeRowsCount - exception: %s\n",
                                 Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(CProfilerWrapper::GetCallStack(10));
        CLogWrapper::WriteTrace(CProfilerWrapper::GetWatchPoint(watch));
        CLogWrapper::WriteTrace("\nLeave computeRowsCount - Failed");
        const Vqe::MorvaneError driver = TableError(table, kPreparingOutput);
        return Fail(driver.message().empty() ? TableError(table, kPreparingOutput, Vqe::CurrentExceptionText()) : driver,
                    -1);
    }
    m_Connection->CloseStatement();
    return result;
}

void VQDataExporter::ExecuteTableQuery(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query)
{
    const auto start = Clock::now();
    if (m_OdbcManager)
        m_OdbcManager->GeometryColumns().clear();
    if (Execute(table, query) != 0) {
        CLogWrapper::WriteTrace("\nLeave Execute - Failed");
        throw TableError(table, "running its query");
    }
    CLogWrapper::WriteLogF("\n");
    const long seconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / 1000000000);
    long exportTime = 0;
    CVQDBOptionWrapper::GetParam(table, "ExportTime", exportTime);
    CVQDBOptionWrapper::SetParam(table, "ExportTime", exportTime + seconds);
    CLogWrapper::WriteTrace("DATAEXPORT> execute query finished\n");
}

void VQDataExporter::LogExecutingQuery(const std::shared_ptr<IVQDBTableInfo>& table) const
{
    // One write: tables exported side by side log at once, and a line
    // written in parts would take another table's words into it. A name's
    // control characters are shown escaped, so that a line break in it
    // writes no line of its own.
    CLogWrapper::WriteLog(
        ("\nExecuting query " + Vqe::MorvaneError::OneLine(m_Morvane->GetObjectLogName(table).str()) + ".").c_str());
}

int VQDataExporter::Execute(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query)
{
    const auto start = Clock::now();
    LogExecutingQuery(table);
    m_ColumnOrder.clear();
    bool failed = false;
    try {
        // A driver that holds a whole result from the execution on (the
        // MySQL family's) first describes the table's columns without its
        // rows; the rows are read once, by the rewritten query or by this
        // one. The rewritten query is what reads large values in slices.
        Vqe::U8CString custom;
        if (table)
            CVQDBOptionWrapper::GetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "SelectClause", custom);
        const bool describeFirst = m_DescribeOnly || (m_OdbcManager->HoldsWholeResults() && !m_Morvane->GetDDLOnly() &&
                                                      m_Morvane->GetSelectClause() == nullptr && custom.IsEmpty());
        short r = ExecuteQuery(table, describeFirst ? CODBCManager::DescribingQuery(query) : query);
        // Described only, the columns stay in the query's order: the rows
        // come from elsewhere, whole.
        const bool rewrite = !m_DescribeOnly && ((m_OdbcManager->getDataRequired() && GetPlaceLOBsToEnd()) ||
                                                 (describeFirst && m_OdbcManager->longDataCount() > 0 &&
                                                  !CODBCManager::PlainTableOf(query).IsEmpty()));
        const bool goesOn = (m_SourceVersion.dbmsType == VQDB_DB_ORA &&
                             m_Morvane->GetOutTargetDB().dbmsType == VQDB_DB_HIRDB) ||
                            !m_OdbcManager->geometryColumns().empty() || r == 0;
        if (!goesOn)
            failed = true;
        // The statement that was run first is replaced by the one that reads
        // the rows. The map says where each column went; the re-execution
        // must not empty it, so the query runs here and not through Execute.
        auto reExecute = [&](const Vqe::U8CString& rows) {
            m_OdbcManager->CloseStatement();
            m_OdbcManager->FreeStatementResources(0);
            const auto order = m_ColumnOrder;
            if (ExecuteQuery(table, rows) != 0)
                failed = true;
            m_ColumnOrder = order;
        };
        if (!failed && rewrite) {
            CLogWrapper::WriteTrace("\nRewrite query for end LOBs...");
            reExecute(ReWriteQueryForEndLOBs(table, query.c_str()));
        } else if (!failed && describeFirst && !m_DescribeOnly) {
            reExecute(query);
        }
        if (!failed) {
            CVQDBOptionWrapper::SetParam(
                table, "TableName",
                m_Morvane->GetTranslatedName(m_Morvane->GetOutTableName(table, false, true).c_str(), "", 0));
            if (PrepareColumns() != 0) {
                failed = true;
            } else if (AllocateBuffers() != 0) {
                CLogWrapper::WriteTrace("\nLeave AllocateBuffers - Failed");
                failed = true;
            }
        }
    } catch (...) {
        // What stopped the preparation is the cause the log and the
        // table's error name when the driver had nothing to say.
        failed = true;
        if (m_OdbcManager && m_OdbcManager->GetErrorMessage().IsEmpty())
            m_OdbcManager->SetErrorMessage(Vqe::CurrentExceptionText().c_str());
    }
    if (!failed) {
        m_Morvane->SetDataFilePartCurrent(0);
        m_Morvane->SetDelDataFilePartCurrent(0);
        CLogWrapper::WriteLogF("\nQuery executed: %s(%lu msec).", "Ok", Milliseconds(start));
        return 0;
    }
    const unsigned long ms = Milliseconds(start);
    const Vqe::U8CString message = m_OdbcManager ? m_OdbcManager->GetErrorMessage() : Vqe::U8CString();
    if (message.Find("Invalid object name") >= 0)
        CVQDBOptionWrapper::SetParam(table, "InvalidTable", Vqe::U8CString("1"));
    if (!message.IsEmpty())
        CLogWrapper::WriteLog(CLogWrapper::GetLogFormatError("\nError(conversion): %s\n", message.c_str()).c_str());
    LogExecutingQuery(table);
    CLogWrapper::WriteLogF("\nQuery executed: %s(%lu msec).", "Failed", ms);
    return -1;
}

unsigned long VQDataExporter::GetColumnDescOrder(unsigned long position) const
{
    const auto found = m_ColumnOrder.find(position);
    return found == m_ColumnOrder.end() ? position : static_cast<unsigned long>(found->second);
}

RSColumnDesc* VQDataExporter::GetColumnDesc(unsigned long position) const
{
    if (!m_OdbcManager || m_OdbcManager->GetColumnCount() == 0)
        throw Vqe::MorvaneError(TableName().str(), "describing result column " + std::to_string(position),
                                "no query with result columns has run");
    return m_OdbcManager->GetColumnDesc(GetColumnDescOrder(position));
}

std::shared_ptr<IColumnDescription> VQDataExporter::GetColumnDescription(unsigned long position) const
{
    RSColumnDesc* column = GetColumnDesc(position);
    if (!column)
        throw Vqe::MorvaneError(TableName().str(), "describing result column " + std::to_string(position),
                                "the query has no such column");
    return std::make_shared<CColumnDescriptionAdapter>(*column);
}

int VQDataExporter::GetCountColumnLong() const
{
    return m_OdbcManager ? m_OdbcManager->longDataCount() : 0;
}
