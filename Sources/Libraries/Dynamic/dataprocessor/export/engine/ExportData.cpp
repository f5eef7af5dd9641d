// The engine's row loop, row buffer, counters, statistics and conflict
// file. The derived writers decide the layout through the hooks.
#include "engine/ExportData.h"

#include "exporter/ServerRows.h"
#include "exporter/IVQDataExporterInternal.h"
#include "outputers/DataOutputer.h"

#include "descriptor/RSColumnDesc.h"
#include "keepers/DataSaver.h"
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IDataExporterOwner.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/StrColDelimiter.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Makes two spellings of one location comparable component by component, which PathInside relies
// on. An empty text stands for the current directory. Both filesystem calls report through the
// error code, so a path that does not exist or cannot be read gives a result instead of an
// exception.
std::filesystem::path Normal(const std::string& text)
{
    std::error_code error;
    std::filesystem::path p = text.empty() ? std::filesystem::path(".") : std::filesystem::u8path(text);
    p = std::filesystem::absolute(p, error);
    // Links that exist are followed, the rest is normalised by its text.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(p, error);
    // When links cannot be resolved the path is normalised by its text alone:
    // "/data/out/../in/./t.txt" becomes "/data/in/t.txt".
    if (error)
        resolved = p.lexically_normal();
    return resolved;
}

} // namespace

// ---- string routines ----------------------------------------------------

const char* StringRutinesANSI::strstr(const char* text, const char* search) const { return std::strstr(text, search); }
char* StringRutinesANSI::strstr(char* text, const char* search) const { return std::strstr(text, search); }
// As in the C library, a search for 0 returns the address of the terminator, not null, so callers
// that pass a variable character must expect a hit at the end of the text.
const char* StringRutinesANSI::strchr(const char* text, int c) const { return std::strchr(text, c); }
char* StringRutinesANSI::strchr(char* text, int c) const { return std::strchr(text, c); }

// ---- life cycle -----------------------------------------------------------

CExportData::CExportData(IMorvane* host, IVQDataExporterInternal* exporter, int outputerKind)
    : m_morvane(host), m_exporter(exporter), m_scratch(new char[163840]), m_outputerKind(outputerKind)
{
    m_dataOutputer = IDataOutputer::Factory(outputerKind, host);
    m_stringRoutines = new StringRutinesANSI;
    // One byte more than m_rowBufferCapacity is allocated. AppendBytes compares against the
    // capacity itself and so stops short of the real end.
    m_rowBuffer = new char[static_cast<std::size_t>(m_rowBufferCapacity) + 1];
    m_cursor = m_rowBuffer;
    m_lobReference[0] = '\0';
    m_scratch[0] = '\0';
    m_xmlHeader = "<?xml version=\"1.0\"?>\r\n<rowset>\r\n";
    // The source version comes from the live session when there is one and from the host's
    // settings otherwise. With no host at all both m_source and m_target keep their initial
    // values.
    std::shared_ptr<IVQDBDatabaseSession> session = host ? host->GetDatabaseSession() : nullptr;
    if (session)
        session->get_DbmsVersion(&m_source);
    else if (host)
        m_source = host->GetInSourceDB();
    if (host)
        m_target = host->GetOutTargetDB();
    // While m_assessment is set, the rejected and conflict outputers are made without creating
    // their files.
    if (session)
        CVQDBOptionWrapper::GetOptSetParam<bool>(session.get(), "AssessorIsParent", m_assessment);
}

// The object owns its outputers, row buffer and string routines. The conflict and rejected
// outputers are still null when no row needed them, which delete accepts. The column descriptors
// in m_columns come from the exporter and are not deleted here.
CExportData::~CExportData()
{
    delete m_stringRoutines;
    delete[] m_rowBuffer;
    delete m_conflictOutputer;
    delete m_rejectedOutputer;
    delete m_dataOutputer;
}

// Returns -1 on every call, so a caller can report and return in one statement, as WriteBuffer
// does. Each call replaces m_lastFailure; callers that want to keep an earlier text must copy it
// first.
int CExportData::FailAction(const char* action)
{
    CLogWrapper::WriteLog("Failed");
    const char* failure = m_systemError.GetErrorMessage(action);
    m_lastFailure = failure ? failure : "";
    CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", failure);
    CLogWrapper::WriteTrace(CProfilerWrapper::GetCallStack(10));
    return -1;
}

// Returns the error instead of throwing it, so the call sites read "throw FileFailure(...)". The
// order matters: FailAction fills m_lastFailure, the error is built from that text, and only then
// does m_lastFailure take the error's full text.
Vqe::MorvaneError CExportData::FileFailure(const Vqe::U8CString& file, const char* step)
{
    FailAction("Creating text file");
    Vqe::MorvaneError failure(file.str(), step, m_lastFailure);
    // The table's failure names the file, whichever handler reports it: the
    // row loop's (which keeps m_lastFailure) or the exporter's (the error).
    m_lastFailure = failure.what();
    // The finished rows go to the data file before the exception unwinds the row in progress.
    WriteKeptRows();
    return failure;
}

// ---- the row loop -----------------------------------------------------------

int CExportData::compute(std::shared_ptr<IVQDBTableInfo> table)
{
    CLogWrapper::WriteTrace("CExportData> Enter compute(...)\n");
    const auto start = Clock::now();
    m_bytesWritten = 0;
    m_rejectedRows = 0;
    m_zeroDates.clear();
    m_rowZeroDates.clear();
    m_tableLogName.clear();
    m_lastFailure.clear();
    // Without a table the log name stays empty. With schema "sales" and object "orders" it is
    // "sales.orders"; with an empty schema it is just "orders".
    if (table) {
        const std::string schema = table->get_SchemaName().str();
        m_tableLogName = (schema.empty() ? std::string() : schema + ".") + table->get_ObjectName().str();
    }
    // A failed preparation leaves before the row loop, so no hook runs and neither the statistics
    // nor ExportTime change.
    const int r = InitExport();
    if (r != 0) {
        CLogWrapper::WriteLogF("\nData exported: %s (%lu rows exported, %lluKb, %lld sec).", "Skipped", 0UL, 0ULL,
                               0LL);
        CLogWrapper::WriteTrace("CExportData> Leave(FAILED) compute(...)\n");
        return r;
    }
    CLogWrapper::WriteLog("\nExporting rows.\n");
    if (m_morvane->GetStartRow() != 1)
        CLogWrapper::WriteLogF("Searching for rows starting with %d\n", static_cast<int>(m_morvane->GetStartRow()));

    // The run's settings of the row loop, read once: a host call for each
    // of them at every row was a cost of its own on narrow rows.
    const int outFormat = m_morvane->GetOutFormat();
    const StrColDelimiter* delimiters = m_morvane->GetDelim();
    const long maxRows = m_morvane->GetMaxRows();
    const long startRow = m_morvane->GetStartRow();
    int failure = 0;
    for (;;) {
        WriteExportRowProgress();
        // Runs before each fetch, including the one that finds the end of the data, so a writer's
        // hook must not assume that a row will follow.
        const int p = PreFetchRow(m_columns, outFormat, m_dataOutputer);
        if (p != 0) {
            failure = p;
            break;
        }
        try {
            m_lastFetch = Fetch();
        } catch (...) {
            // A deeper layer may already have stored a more exact text, as Fetch does for server
            // rows; the general exception text only fills the gap.
            if (m_lastFailure.empty())
                m_lastFailure = Vqe::CurrentExceptionText();
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, m_lastFailure.c_str());
            // A row that cannot be read must not leave the table looking
            // complete: the rows so far are kept, the table failed.
            CLogWrapper::WriteTrace("\nCExportData> Fetch() column TERMINATED\n");
            WriteKeptRows();
            m_dataOutputer->Destroy();
            failure = -1;
            break;
        }
        // Result 1 means that the row arrived together with a driver message, so the row is
        // exported like any other. The message is logged only when it differs from the last one
        // logged, which keeps one warning repeated on a million rows to a single line.
        if (m_lastFetch == 1) {
            const Vqe::U8CString message = m_exporter->GetOdbcManager()->GetErrorMessage();
            if (!(message == m_lastWarning)) {
                CLogWrapper::WriteLogF("\nWarning(conversion): %s", message.c_str());
                m_lastWarning = message;
            }
        } else if (m_lastFetch != 0) {
            break;
        }
        // The limit is tested after the fetch: with a maximum of 10 the eleventh row is read and
        // dropped. m_lastFetch is then set to 100, the ODBC code for no more data, so PostFetchRow
        // sees the same state as at a natural end. A maximum of -1 means no limit.
        if (maxRows != -1 && static_cast<long>(m_rowsExported) == maxRows) {
            m_lastFetch = 100;
            CLogWrapper::WriteTrace("\nPCIXF>m_morvane->GetMaxRows() != -1");
            break;
        }
        // With a start row of 3 the first two rows are skipped (1 < 3, 2 < 3) and the third
        // passes, since 2 + 1 is not below 3. Skipped rows do not count towards the maximum, which
        // looks at m_rowsExported alone.
        if (static_cast<long>(m_rowsSkipped) + 1 < startRow) {
            ++m_rowsSkipped;
            CLogWrapper::WriteTrace("\nPCIXF>dwRowSkipped + 1 < m_morvane->GetStartRow()");
            continue;
        }
        int c = 0;
        try {
            // The last argument is true until one row has been exported, so a writer can tell the
            // first row that is really written from rows passed over by the start row.
            c = ConvertRow(m_columns, outFormat, delimiters, m_dataOutputer, m_rowsExported == 0);
            // A row kept in the rejected file loads none of its NULLs.
            for (const std::string& name : m_rowZeroDates) {
                if (m_rejectRowRequest)
                    break;
                // The list is searched in sequence and keeps the columns in the order in which
                // they first showed a zero date; the warnings below come out in that order.
                auto counted = std::find_if(m_zeroDates.begin(), m_zeroDates.end(),
                                            [&](const auto& column) { return column.first == name; });
                if (counted == m_zeroDates.end())
                    m_zeroDates.emplace_back(name, 1u);
                else
                    ++counted->second;
            }
            // Emptied for rejected rows too, otherwise their names would be counted with the next
            // row.
            m_rowZeroDates.clear();
        } catch (...) {
            if (m_lastFailure.empty())
                m_lastFailure = Vqe::CurrentExceptionText();
            CLogWrapper::WriteTraceF("\nCExportData> ConvertRow(...) TERMINATED: %s\n", m_lastFailure.c_str());
            WriteKeptRows();
            m_dataOutputer->Destroy();
            failure = -1;
            break;
        }
        // A nonzero code ends the table before the counter moves, so the failed row is not among
        // the exported ones.
        if (c != 0) {
            CLogWrapper::WriteTrace("CExportData> ConvertRow(...) FAILED\n");
            failure = c;
            break;
        }
        // Counts each row that ConvertRow accepted, also one it put in the conflict or rejected
        // file.
        ++m_rowsExported;
    }
    // Serves the failure codes of PreFetchRow and ConvertRow. After an exception the rows were
    // already written and m_keptRowBytes is 0, so this second call writes nothing twice.
    if (failure != 0)
        WriteKeptRows();
    if (failure == 0) {
        // Runs after a successful loop even when no row was exported, so a writer can still close
        // its layout and flush the buffer.
        const int q = PostFetchRow(m_columns, outFormat, m_dataOutputer);
        if (q != 0) {
            CLogWrapper::WriteTrace("CExportData> PostFetchRow(...) FAILED\n");
            failure = q;
        }
    }

    // Whole seconds, cut off and not rounded: 2.9 s is reported as 2.
    const long long seconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / 1000000000;
    // The seconds are added to what the table already holds, so several exports of one table sum
    // up: 40 stored and 5 now give 45.
    long exportTime = 0;
    CVQDBOptionWrapper::GetParam(table, "ExportTime", exportTime);
    CVQDBOptionWrapper::SetParam(table, "ExportTime", exportTime + static_cast<long>(seconds));
    const char* status = failure == 0 ? "Ok" : "Failed";
    const bool resolve = m_morvane->GetResolveDelimiterConflicts();
    // The format must hold exactly one %u, since the count is the only argument passed to it.
    auto warn = [&](const char* format, std::uint32_t count) {
        std::snprintf(m_scratch.get(), 163840, format, count);
        CLogWrapper::WriteLogF("\nWarning(conversion): %s", m_scratch.get());
    };
    // Delimiters in the data are only worth a warning when conflict resolution is off; with it on,
    // the counters serve the UTF-16 step below.
    if (m_rowDelimiterRows != 0 && !resolve)
        warn("%u row(s) contain(s) row delimiters in the data. This may cause import errors. Please choose another "
             "row delimiter.",
             m_rowDelimiterRows);
    if (m_columnDelimiterRows != 0 && !resolve)
        warn("%u row(s) contain(s) column delimiters in the data. This may cause import errors. Please choose "
             "another column delimiter.",
             m_columnDelimiterRows);
    for (const auto& [column, count] : m_zeroDates)
        CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s: %u zero date(s) (0000-00-00, or a zero "
                               "month or day) have no PostgreSQL value; they are loaded as NULL.",
                               m_tableLogName.c_str(), column.c_str(), count);
    if (m_rejectedRows != 0) {
        // The rows count as exported: the import compares what it loaded
        // with them and names the table.
        CLogWrapper::WriteLogF("\nWarning(conversion): %u row(s) of %s hold values that the target type cannot "
                               "hold; they are not loaded and are kept in %s for manual work.",
                               m_rejectedRows, m_tableLogName.c_str(), m_rejectedFileName.c_str());
    }
    if (m_outOfRangeRows != 0)
        warn("%u row(s) contain(s) numeric value out of range. This may cause import errors. Please choose "
             "\"Allocate space for sign in data file\" option.",
             m_outOfRangeRows);
    if (m_morvane->GetSaveTableInUTF16()) {
        ConvertFilesToUTF16(false);
        // Every conflict file this table opened is converted with its data
        // file, also one that holds rows of the conflict-row format.
        if (m_rowDelimiterRows != 0 || m_columnDelimiterRows != 0 || m_conflictOutputer) {
            // GetConflictOutputer creates the outputer if only the counters are set, so there is
            // an object to call Destroy on. Destroy comes before the conversion so that the
            // outputer is finished with the file first.
            GetConflictOutputer()->Destroy();
            ConvertFilesToUTF16(true);
        }
    }
    // Failed tables are recorded as well, with the rows and bytes reached so far.
    UpdateReportStatistic(table);
    // The size is rounded to the nearest kilobyte: 1535 bytes print as 1Kb, 1536 as 2Kb and 511 as
    // 0Kb.
    CLogWrapper::WriteLogF("\nData exported: %s (%lu rows exported, %lluKb, %lld sec).", status,
                           static_cast<unsigned long>(m_rowsExported),
                           static_cast<unsigned long long>((m_bytesWritten + 512) / 1024), seconds);
    CLogWrapper::WriteTrace("CExportData> Leave compute(...)\n");
    return failure;
}

// Shares InitExport and Fetch with compute but reads one row at most and calls neither ConvertRow
// nor PostFetchRow. An empty result also returns 0.
int CExportData::computeRowsCount(std::shared_ptr<IVQDBTableInfo> table, bool)
{
    CLogWrapper::WriteTrace("CExportData> Enter computeRowsCount(...)\n");
    const auto start = Clock::now();
    m_bytesWritten = 0;
    const int r = InitExport();
    if (r != 0) {
        CLogWrapper::WriteTrace("CExportData> Leave(FAILED) computeRowsCount(...)\n");
        return r;
    }
    PreFetchRow(m_columns, m_morvane->GetOutFormat(), m_dataOutputer);
    // Results 0 and 1 both carry a row. Long columns are left out below, so no large value is read
    // just for the figures.
    m_lastFetch = Fetch();
    // The first row carries the figures the DDL-only export reads.
    if (m_lastFetch == 0 || m_lastFetch == 1)
        for (RSColumnDesc* column : m_columns)
            if (!column->longData)
                column->UpdateData();
    const long seconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count() / 1000000000);
    long exportTime = 0;
    CVQDBOptionWrapper::GetParam(table, "ExportTime", exportTime);
    CVQDBOptionWrapper::SetParam(table, "ExportTime", exportTime + seconds);
    CLogWrapper::WriteTrace("CExportData> Leave(SUCCESS) computeRowsCount(...)\n");
    return 0;
}

// Resets the counters of one table and collects its column descriptors. The descriptors are
// appended, so m_columns has to be empty on entry or the columns of two results would be mixed.
int CExportData::InitExport()
{
    m_partSize = m_morvane->GetDataFilePartSize();
    m_outOfRangeRows = 0;
    m_rowDelimiterRows = 0;
    m_columnDelimiterRows = 0;
    m_exporter->SetLOBFilesCount(0);
    // Without a connection the column count is 0 and the method succeeds with an empty list.
    CODBCManager* connection = m_exporter->GetOdbcManager();
    const std::size_t count = connection ? connection->GetColumnCount() : 0;
    for (std::size_t i = 0; i < count; ++i)
        m_columns.push_back(m_exporter->GetColumnDesc(static_cast<unsigned long>(i)));
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        RSColumnDesc* column = m_columns[i];
        // Refusing a null descriptor here lets the loops over m_columns in Fetch, NotSkippedCol
        // and the rest dereference without a test.
        if (!column)
            return -1;
        if (column->GetTypeName()[0] == '\0' && m_source.dbmsType == VQDB_DB_TERADATA) {
            CLogWrapper::WriteTraceF("\nExport failed: unsupported column type (column name %s)", column->GetColName());
            return -1;
        }
        // Such a column takes the next four with it: at index 2 the columns 3 to 6 are marked
        // excluded, fewer if the list ends sooner. NotSkippedCol then reports them as skipped, and
        // ConvertRowOraGeometry reads them through their head column.
        if (column->typeExtension == 5)
            for (std::size_t k = i + 1; k < m_columns.size() && k <= i + 4; ++k)
                m_columns[k]->excluded = true;
    }
    return 0;
}

// The defaults of the three hooks accept everything and write nothing; with them alone compute
// just fetches and counts the rows.
int CExportData::PreFetchRow(Columns&, int, IDataOutputer*) { return 0; }
int CExportData::ConvertRow(Columns&, int, const StrColDelimiter*, IDataOutputer*, bool) { return 0; }
int CExportData::PostFetchRow(Columns&, int, IDataOutputer*) { return 0; }

// Takes the row from the exporter's server rows when it has them and from the ODBC connection
// otherwise. Either way the result is stored in m_lastFetch as well as returned, and long columns
// get a new data keeper so that no piece of the previous row's value stays behind.
short CExportData::Fetch()
{
    if (ServerRows* copy = m_exporter->GetServerRows()) {
        try {
            m_lastFetch = copy->Next();
        } catch (const std::exception& e) {
            // The text is logged and stored before the exception travels on, so that compute finds
            // m_lastFailure filled and does not replace it.
            CLogWrapper::WriteLogF("\nError(conversion): %s: %s", m_tableLogName.c_str(), e.what());
            m_lastFailure = e.what();
            throw;
        }
        // A long value read again for the conflict file is kept as on the
        // ODBC road (below).
        if (m_lastFetch == 0)
            for (RSColumnDesc* column : m_columns)
                if (column->longData) {
                    column->DeleteDataKeeper();
                    column->CreateDataKeeper(true);
                }
        return m_lastFetch;
    }
    const short result = m_exporter->GetOdbcManager()->SQLFetch();
    m_lastFetch = result;
    for (RSColumnDesc* column : m_columns) {
        // Clears the mark of the previous row's conversion, so that UpdateData does not take the
        // old text for the new row's value.
        column->rowConverted = false;
        if (column->longData) {
            column->DeleteDataKeeper();
            // A value read again for the conflict file is kept in memory up
            // to one piece and in an owner-only temporary file beyond it.
            column->CreateDataKeeper(true);
        }
    }
    return result;
}

// ---- the row buffer -----------------------------------------------------------

int CExportData::WriteBuffer(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    // Nothing to write counts as success, even with no outputer; a null outputer fails only when
    // there are bytes for it.
    if (length == 0)
        return 0;
    std::uint64_t written = 0;
    if (outputer && outputer->Write(bytes, length, &written, nullptr)) {
        // Adds what the outputer reports as written, whichever outputer was passed, so bytes sent
        // to the conflict file through here count in the table's size.
        m_bytesWritten += written;
        return 0;
    }
    return FailAction("Writing to the text file");
}

// Empties the whole buffer, finished rows and the row in progress alike, which is why
// m_keptRowBytes drops to 0 with it. The cursor moves back only after a successful write.
int CExportData::FlushBuffer(IDataOutputer* outputer)
{
    if (WriteBuffer(outputer, m_rowBuffer, BufferUsed()) == 0) {
        m_cursor = m_rowBuffer;
        m_keptRowBytes = 0;
        return 0;
    }
    FailAction("Writing to the text file");
    m_dataOutputer->Destroy();
    return -1;
}

// Saves the finished rows at the front of the buffer and keeps the unfinished one. With 900 bytes
// used and 700 of them kept, 700 are written, the other 200 move to the front and the cursor
// stands at 200.
int CExportData::WriteKeptRows()
{
    // The minimum keeps the subtraction below from wrapping around, as both values are unsigned.
    const std::uint64_t kept = std::min<std::uint64_t>(m_keptRowBytes, BufferUsed());
    if (kept == 0)
        return 0;
    const std::uint64_t rest = BufferUsed() - kept;
    if (WriteBuffer(m_dataOutputer, m_rowBuffer, kept) != 0)
        return -1;
    // The two ranges overlap whenever the rest is longer than the kept part, for example 300 kept
    // and 600 left, so memcpy would not do.
    std::memmove(m_rowBuffer, m_rowBuffer + kept, static_cast<std::size_t>(rest));
    m_cursor = m_rowBuffer + rest;
    m_keptRowBytes = 0;
    return 0;
}

// Appends in one of three ways. With a capacity of 100 and 60 bytes used, 38 more fit (99 < 100);
// 39 do not, so the buffer is flushed and they go to its start; 99 or more do not fit even an
// empty buffer and are written directly.
int CExportData::AppendBytes(IDataOutputer* outputer, const char* bytes, std::uint64_t length)
{
    if (BufferUsed() + length + 1 < m_rowBufferCapacity) {
        std::memcpy(m_cursor, bytes, static_cast<std::size_t>(length));
        m_cursor += length;
        return 0;
    }
    // The flush must come before the direct write as well, or the long value would reach the file
    // ahead of the bytes that precede it.
    if (FlushBuffer(outputer) != 0)
        return -1;
    if (length + 1 < m_rowBufferCapacity) {
        std::memcpy(m_cursor, bytes, static_cast<std::size_t>(length));
        m_cursor += length;
        return 0;
    }
    return WriteBuffer(outputer, bytes, length);
}

// Works on the caller's cursor, not on m_cursor, so the caller has to carry the moved position on.
// The header must be shorter than the buffer: after the write there is no second check of the
// room.
int CExportData::WriteXMLHeader(IDataOutputer* outputer, char** cursor)
{
    const std::uint64_t header = m_xmlHeader.GetLengthBytes();
    if (header + static_cast<std::uint64_t>(*cursor - m_rowBuffer) + 1 >= m_rowBufferCapacity) {
        if (WriteBuffer(outputer, m_rowBuffer, static_cast<std::uint64_t>(*cursor - m_rowBuffer)) != 0)
            return -1;
        *cursor = m_rowBuffer;
    }
    std::memcpy(*cursor, m_xmlHeader.c_str(), static_cast<std::size_t>(header));
    *cursor += header;
    return 0;
}

void CExportData::WriteExportRowProgress()
{
    // The clock is read once every m_progressStride rows, not for each
    // one (a read costs about as much as writing a short row): the stride
    // doubles, up to 256 rows, while reads come closer than 20 ms apart, and
    // falls back to every row once they are more than 200 ms apart, so that
    // slow rows (large values) after fast ones delay the progress by one
    // stride at most.
    if (++m_rowsSinceClock < m_progressStride)
        return;
    m_rowsSinceClock = 0;
    // One progress line per 2 s for the whole process: the tables of a
    // parallel export share it, each from its own thread.
    static std::atomic<Clock::rep> progressAt{Clock::now().time_since_epoch().count()};
    const auto now = Clock::now();
    const auto sinceRead = now - m_clockReadAt;
    m_clockReadAt = now;
    if (sinceRead < std::chrono::milliseconds(20) && m_progressStride < 256)
        m_progressStride *= 2;
    else if (sinceRead > std::chrono::milliseconds(200))
        m_progressStride = 1;
    // Once a second: the wizard's bar and status tree move with the rows
    // of a long table.
    if (m_rowsExported != 0 && now - m_rowsToldAt >= std::chrono::seconds(1)) {
        m_rowsToldAt = now;
        // Each table tells its owner on its own one-second timer, independent of the shared
        // two-second line below.
        if (IDataExporterOwner* owner = m_exporter ? m_exporter->GetOwner() : nullptr)
            owner->RowsExportedSoFar(m_rowsExported);
    }
    Clock::rep seen = progressAt.load();
    // When several threads find the time due, the exchange succeeds for one of them and the others
    // stay silent. The row count is tested before the exchange, so a table without rows does not
    // use up the turn of another.
    if (Clock::duration(now.time_since_epoch().count() - seen) > std::chrono::nanoseconds(1999999999) &&
        m_rowsExported != 0 && progressAt.compare_exchange_strong(seen, now.time_since_epoch().count())) {
        CLogWrapper::WriteLogScreenF("Exporting rows... %d\n", static_cast<int>(m_rowsExported));
        // Output to a pipe or file is buffered, so without the flush the progress would show late.
        std::fflush(stdout);
    }
}

// Adds up the byte lengths of the current row, excluded columns included. NULL (-1) and other
// negative indicators add nothing: 8, -1 and 12 give 20.
std::uint64_t CExportData::ComputeTableNextRowDataSize(std::shared_ptr<IVQDBTableInfo>)
{
    std::uint64_t size = 0;
    for (RSColumnDesc* column : m_columns)
        if (column->lengthIndicator != -1 && column->lengthIndicator > 0)
            size += static_cast<std::uint64_t>(column->lengthIndicator);
    return size;
}

// The file is created on the first call, so a table without rejected rows leaves none. Later calls
// return the same outputer, which the destructor deletes.
IDataOutputer* CExportData::GetRejectedOutputer()
{
    if (m_rejectedOutputer)
        return m_rejectedOutputer;
    m_rejectedOutputer = IDataOutputer::Factory(m_outputerKind, m_morvane);
    if (!m_assessment) {
        const Vqe::U8CString folder = m_morvane->GetDir() ? m_morvane->GetDir() : "";
        // The location is tested first, so that CreateOutputer is not called for a name outside
        // the export folder.
        if (!PathInside(folder, m_rejectedFileName) || !m_rejectedOutputer->CreateOutputer(m_rejectedFileName.c_str())) {
            // A refusal by PathInside is no failed system call and would leave an unrelated error
            // code behind, so EACCES is set before the message is built.
            if (!PathInside(folder, m_rejectedFileName))
                errno = EACCES;
            throw FileFailure(m_rejectedFileName, "creating the rejected rows file");
        }
    }
    return m_rejectedOutputer;
}

// Opens on first use like the rejected file, but also sets the host's NeedDelFile flag, once,
// after the outputer is ready. An exception on creation skips the flag.
IDataOutputer* CExportData::GetConflictOutputer()
{
    if (m_conflictOutputer)
        return m_conflictOutputer;
    m_conflictOutputer = IDataOutputer::Factory(m_outputerKind, m_morvane);
    if (!m_assessment) {
        const Vqe::U8CString folder = m_morvane->GetDir() ? m_morvane->GetDir() : "";
        if (!PathInside(folder, m_conflictFileName) || !m_conflictOutputer->CreateOutputer(m_conflictFileName.c_str())) {
            if (!PathInside(folder, m_conflictFileName))
                errno = EACCES;
            throw FileFailure(m_conflictFileName, "creating the conflict rows file");
        }
    }
    m_morvane->SetNeedDelFile(true);
    return m_conflictOutputer;
}

// Bytes still waiting in the row buffer are not in m_bytesWritten yet, so this belongs after the
// final flush.
void CExportData::UpdateReportStatistic(std::shared_ptr<IVQDBTableInfo> table)
{
    CVQDBOptionWrapper::SetParam(table, "RowsCount", static_cast<std::uint64_t>(m_rowsExported));
    CVQDBOptionWrapper::SetParam(table, "TableDataSize", m_bytesWritten);
}

// Walks back from the end, stepping before it looks because end() cannot be dereferenced. Of a, b
// and an excluded c it finds b. An empty list or one with all columns excluded gives end(), which
// the caller must test for.
CExportData::Columns::iterator CExportData::LastNotSkippedCol(Columns& columns)
{
    for (auto it = columns.end(); it != columns.begin();) {
        --it;
        if (NotSkippedCol(*it))
            return it;
    }
    return columns.end();
}

bool CExportData::NotSkippedCol(const RSColumnDesc* column) { return !column->excluded; }

// ---- paths ------------------------------------------------------------------------

bool CExportData::PathInside(const Vqe::U8CString& folder, const Vqe::U8CString& path)
{
    // Whole components are compared, not the text: for the folder /data/out the file
    // /data/out/t.txt is inside, while /data/out2/t.txt is not, although its text begins the same
    // way.
    const std::filesystem::path base = Normal(folder.str());
    // The file's own name is not followed: a link planted in its place is
    // replaced by the file the run writes, never taken for where it points.
    const std::filesystem::path named = std::filesystem::u8path(path.str());
    // Links among the parent directories are followed, so a directory link that leads out of the
    // folder is seen as outside.
    const std::filesystem::path file =
        named.has_filename() ? Normal(named.parent_path().string()) / named.filename() : Normal(path.str());
    auto b = base.begin();
    auto f = file.begin();
    for (; b != base.end(); ++b, ++f) {
        if (b->empty())
            continue;
        // The end is tested first, as a path with fewer components than the folder runs out here.
        if (f == file.end() || *b != *f)
            return false;
    }
    // The file itself must be below the folder, not the folder.
    return f != file.end();
}

// Turns a name into a single path component: "a/b" becomes "a_b", ".." becomes "__" and an empty
// name becomes "_". Different names can give the same result, so it does not make names unique.
Vqe::U8CString CExportData::SafeComponent(const Vqe::U8CString& name)
{
    std::string out = name.str();
    for (char& c : out)
        if (c == '/' || c == '\\')
            c = '_';
    if (out.empty() || out == "." || out == "..")
        out = std::string(out.empty() ? 1 : out.size(), '_');
    return Vqe::U8CString(out);
}

// ---- Oracle geometry ----------------------------------------------------------------

int CExportData::ConvertRowOraGeometry(IDataOutputer* outputer, Columns::iterator geometry, bool buildCollections)
{
    const StrColDelimiter* d = m_morvane->GetDelim();
    // An Oracle target gets the export's own column delimiter; other targets, or a missing
    // delimiter set, get "|".
    const std::string separator = m_target.dbmsType == VQDB_DB_ORA && d ? d->m_colDelimiter : "|";
    const unsigned long long kind = m_exporter->GetOraSpatialType();
    // Kinds 0 and 1 write the first five columns of the group, the others only two.
    const int n = kind == 0 || kind == 1 ? 5 : 2;
    // The group spans seven columns: up to five parts at offsets 0 to 4 and two element counts at
    // 5 and 6. The test comes before the first access.
    if (m_columns.end() - geometry < 7)
        return -1;
    std::string text;
    for (int i = 0; i < n; ++i) {
        RSColumnDesc* c = *(geometry + i);
        if (c->excluded)
            c->UpdateData();
        // A NULL part leaves an empty field but keeps its separator, so the positions stay fixed:
        // 7, NULL, 9 gives "7||9" when nothing is enclosed.
        if (c->lengthIndicator != -1)
            text += m_exporter->EncloseColumnData(std::string(c->buffer(), static_cast<std::size_t>(c->lengthIndicator)).c_str()).str();
        if (i + 1 < n)
            text += separator;
    }
    std::uint64_t written = 0;
    // Kind 1 ends after the five parts, with no trailing separator, counts or collections.
    if (kind == 1) {
        outputer->Write(text.data(), text.size(), &written, nullptr);
        return 0;
    }
    text += separator;
    long counts[2] = {0, 0};
    const char* traces[2] = {"\nGeometryElemCount>", "\nGeometryOrdinatesCount>"};
    for (int k = 0; k < 2; ++k) {
        RSColumnDesc* c = *(geometry + 5 + k);
        // The counts steer the two loops below and are not data of their own, so they are hidden
        // from the ordinary column output. A NULL count returns -1 before anything of this value
        // is written.
        c->excluded = true;
        if (c->lengthIndicator == -1)
            return -1;
        c->UpdateData();
        CLogWrapper::WriteTrace(traces[k]);
        CLogWrapper::WriteTrace(c->buffer());
        CLogWrapper::WriteTrace("\n");
        counts[k] = std::strtol(c->buffer(), nullptr, 10);
    }
    CODBCManager* connection = m_exporter->GetOdbcManager();
    // The element info is built before the ordinates, and a failure there stops the value before
    // the ordinates are asked for.
    if (buildCollections) {
        const Vqe::U8CString table = m_morvane->GetOutTableName(m_exporter->GetCurrentTable(), false, true);
        const Vqe::U8CString column = (*geometry)->GetColName();
        if (connection->GeometryElemInfoBuild(table, column) != 0) {
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", connection->GetErrorMessage().c_str());
            return -1;
        }
        connection->GeometryOrdinatesBuild(table, column);
    }
    // Items are separated but not followed by a separator, and "/" closes each list. Counts of 3
    // and 4 give a tail such as "1|2|3/0|0|5|5/", and two zero counts give "//".
    for (long i = 0; i < counts[0]; ++i) {
        double value = 0;
        // Starts at -1 in each round, so an item whose indicator is not filled in stays empty
        // instead of repeating the previous one.
        std::int64_t indicator = -1;
        if (connection->GeometryElemInfoGet(value, indicator) != 0)
            CLogWrapper::WriteTrace("GeometryElemInfoGet - failed\n");
        if (indicator != -1)
            text += m_exporter->EncloseColumnData(PrintDouble(value).c_str()).str();
        if (i + 1 < counts[0])
            text += separator;
    }
    text += "/";
    for (long i = 0; i < counts[1]; ++i) {
        double value = 0;
        connection->GeometryOrdinatesGet(value);
        text += m_exporter->EncloseColumnData(PrintDouble(value).c_str()).str();
        if (i + 1 < counts[1])
            text += separator;
    }
    text += "/";
    // The whole value goes out in one write, past the row buffer, so earlier bytes of the row must
    // already have reached the outputer to keep the order.
    outputer->Write(text.data(), text.size(), &written, nullptr);
    (*geometry)->maxDataLength = written;
    return 0;
}
