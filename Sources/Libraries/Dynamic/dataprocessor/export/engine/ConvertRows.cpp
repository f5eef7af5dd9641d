// The text-row writer's life cycle and file housekeeping: the data file and
// its parts, the conflict file, the end of a table and the NonStop SQL
// format file. The layout of one row is in RowLayout.cpp, the value rules
// in ValueRules.cpp.
#include "engine/ConvertRows.h"
#include "files/StagingObserver.h"
#include "files/WholeFile.h"
#include "engine/RowState.h"

#include "exporter/IVQDataExporterInternal.h"
#include "outputers/DataOutputer.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "files/Directory.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/RowStarts.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <sql.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

CConvertRows::CConvertRows(IMorvane* host, IVQDataExporterInternal* exporter, int outputerKind)
    : CExportData(host, exporter, outputerKind)
{
    if (m_target.dbmsType == VQDB_DB_HPNonStop) {
        std::shared_ptr<IVQDBDatabaseSession> session = host->GetDatabaseSession();
        Vqe::U8CString text;
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), "SINGLE_INSERT_BUFFER_SIZE", text);
        if (!text.IsEmpty() && std::strtoll(text.c_str(), nullptr, 10) > 0)
            m_singleInsertBufferSize = static_cast<std::uint64_t>(std::strtoll(text.c_str(), nullptr, 10));
        Vqe::U8CString mode;
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), "DATA_INSERT", mode);
        m_insertMode = mode.CollateNoCase("Single") == 0 ? 1 : mode.CollateNoCase("Prepare") == 0 ? 2 : 0;
    }
}

// DB2 LUW, HiRDB and SAP HANA keep the locator of every LOB value read until
// the transaction ends: a long LOB export commits the source connection now
// and then, and once more at the end.
bool CConvertRows::KeepsLobLocators() const
{
    return (m_source.dbmsType == VQDB_DB_DB2 && m_source.dbmsSubType == 0) || m_source.dbmsType == VQDB_DB_HIRDB ||
           m_source.dbmsType == VQDB_DB_SAP_HANA;
}

void CConvertRows::CommitSource()
{
    std::shared_ptr<IVQDBDatabaseSession> session = m_morvane ? m_morvane->GetDatabaseSession() : nullptr;
    void* connection = session ? session->GetHDBC() : nullptr;
    if (!connection)
        return;
    const SQLRETURN rc = ::SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        CLogWrapper::WriteTraceF("\nCConvertRows: commit of the source connection failed: %d", static_cast<int>(rc));
}

void CConvertRows::CountLobValue()
{
    if (!KeepsLobLocators())
        return;
    if (m_lobCommitCount < m_lobCommitLimit) {
        ++m_lobCommitCount;
        return;
    }
    CommitSource();
    m_lobCommitCount = 0;
}

CConvertRows::~CConvertRows()
{
    if (KeepsLobLocators())
        CommitSource();
}

bool CConvertRows::WriteOpening()
{
    std::uint64_t written = 0;
    return m_opening.empty() || (m_dataOutputer->Write(m_opening.data(), m_opening.size(), &written, nullptr) &&
                                 written == m_opening.size());
}

int CConvertRows::MovePart(IDataOutputer* outputer, bool conflict, const char* action)
{
    outputer->Destroy();
    if (conflict)
        m_morvane->SetDelDataFilePartCurrent(m_morvane->GetDelDataFilePartCurrent() + 1);
    else
        m_morvane->SetDataFilePartCurrent(m_morvane->GetDataFilePartCurrent() + 1);
    m_fileName = m_morvane->GetOutputDataFileFullName(conflict ? -1 : 0);
    const Vqe::U8CString folder = m_morvane->GetDir() ? m_morvane->GetDir() : "";
    if (!PathInside(folder, m_fileName)) {
        errno = EACCES;
        return FailAction(action);
    }
    // A part is not whole before the table's export has ended: a stop
    // meanwhile removes it, with the table's other parts.
    if (!conflict)
        Vqe::TellStaging(m_fileName.str(), true);
    outputer->CreateOutputer(m_fileName.c_str());
    if (!outputer->OutputerValidP())
        return FailAction(action);
    // Each part is run by the client on its own.
    if (!conflict && !WriteOpening())
        return FailAction(action);
    // The offsets listed were the part's before; a table of parts never
    // loads in pieces.
    if (!conflict) {
        m_rowStarts.clear();
        m_listRowStarts = false;
    }
    return 0;
}

int CConvertRows::InitExport()
{
    m_fileName = m_morvane->GetOutputDataFileFullName(0);
    const std::filesystem::path data = std::filesystem::u8path(m_fileName.str());
    const std::filesystem::path conflict = data.parent_path() / (data.stem().string() + "_del" + data.extension().string());
    m_conflictFileName = Vqe::U8CString(conflict.string());
    m_morvane->SetConflictDataFile(m_conflictFileName);
    m_rejectedFileName =
        Vqe::U8CString((data.parent_path() / (data.stem().string() + "_rejected" + data.extension().string())).string());
    const Vqe::U8CString folder = m_morvane->GetDir() ? m_morvane->GetDir() : "";
    if (!folder.IsEmpty())
        Vqe::Directory::Create(folder);
    if (!m_assessment) {
        // Whatever the out-files name holds, the data file and its conflict
        // file stay inside the output folder.
        if (m_fileName.IsEmpty() || !PathInside(folder, m_fileName) || !PathInside(folder, m_conflictFileName)) {
            errno = EACCES;
            return FailAction("Creating text file");
        }
        if (!m_dataOutputer->CreateOutputer(m_fileName.c_str()) && !m_dataOutputer->OutputerValidP())
            return FailAction("Creating text file");
        // On the first statement's line: the line numbers the client gives
        // for a refused statement stay the file's own.
        m_opening.clear();
        const auto table = m_exporter ? m_exporter->GetCurrentTable() : nullptr;
        Vqe::U8CString opening;
        if (table && m_morvane->GetOutFormat() == 4 && CVQDBOptionWrapper::GetParam(table, "InsertOpening", opening))
            m_opening = opening.str();
        if (!WriteOpening())
            return FailAction("Creating text file");
        // A list of an earlier run would cut this file where no row starts.
        std::error_code gone;
        std::filesystem::remove(std::filesystem::u8path(m_fileName.str() + RowStarts::kSuffix), gone);
    }
    // A MySQL-family row keeps a line feed of a value raw (enclosed, or in
    // a byte value): its data file's lines are not its rows, so the offsets
    // where rows start are listed for the load script to cut at. The list
    // holds for the bytes as written, not for a file converted after.
    m_rowStarts.clear();
    m_listRowStarts = !m_assessment && (RowRules::MySqlFamily(m_target.dbmsType) || m_target.dbmsType == 42) &&
                      dynamic_cast<DataOutputerFile*>(m_dataOutputer) != nullptr && !m_morvane->GetSaveTableInUTF16();
    m_rowsExported = 0;
    m_rowsSkipped = 0;
    m_cursor = m_rowBuffer;
    m_commitWritten = false;
    m_keptLength = m_morvane->GetOutFormat() == 2 || m_target.dbmsType == VQDB_DB_MSSQL ? 1 : 0;
    m_xmlHeaderWritten = false;
    m_firstGeometryRow = true;
    m_geometryRow = false;
    m_dataFileOffset = m_dataFileState = 0;
    m_partRowStart = m_partRowStartState = 0;
    m_rowStart = m_rowStartState = 0;
    m_keptRowBytes = 0;
    m_delimiterConflict = false;
    const int r = CExportData::InitExport();
    if (r == 0 && m_morvane->ColumnNamesFirstRow()) {
        std::vector<std::unique_ptr<RSColumnDesc>> owned;
        Columns names;
        unsigned short number = 1;
        for (RSColumnDesc* column : m_columns) {
            auto t = std::make_unique<RSColumnDesc>(number++);
            t->AllocateBuffer(4096);
            const std::size_t n = std::min<std::size_t>(std::strlen(column->GetColName()), 4095);
            std::memcpy(t->buffer(), column->GetColName(), n);
            t->buffer()[n] = '\0';
            t->lengthIndicator = static_cast<SQLLEN>(n);
            t->rowConverted = true;
            names.push_back(t.get());
            owned.push_back(std::move(t));
        }
        ConvertRow(names, m_morvane->GetOutFormat(), m_morvane->GetDelim(), m_dataOutputer, false);
    }
    return r;
}

int CConvertRows::PreFetchRow(Columns& columns, int outFormat, IDataOutputer* outputer)
{
    if (ChangeRowFormat(columns, outFormat, outputer, m_conflictRowRequest, 8) != 0)
        return -1;
    if (ResolveDelimiterConflicts(columns) != 0)
        return -1;
    return SplitLargeDataFile() != 0 ? -1 : 0;
}

int CConvertRows::ChangeRowFormat(Columns& columns, int, IDataOutputer*, bool& request, int format)
{
    if (m_assessment || !request)
        return 0;
    std::streampos length = 0;
    if (m_rowPending) {
        // The row follows the whole rows kept in the buffer before it.
        length = std::streampos(static_cast<std::streamoff>(BufferUsed() - m_keptRowBytes));
        m_cursor = m_rowBuffer + m_keptRowBytes;
        m_rowPending = false;
    } else if (auto* file = dynamic_cast<DataOutputerFile*>(m_dataOutputer)) {
        // Only the row's length is needed: it is cut off, never read back.
        std::streampos size = 0;
        file->VQGetFileSizeEx(&size);
        length = std::streampos(std::streamoff(size) - m_rowStart);
        if (!file->CutTo(std::streampos(m_rowStart)))
            return FailAction("Writing to the text file");
        m_dataFileOffset = m_rowStart;
    } else {
        std::streampos size = 0;
        m_dataOutputer->VQGetFileSizeEx(&size);
        m_dataFileOffset = std::streamoff(size);
        std::unique_ptr<char[]> row(m_dataOutputer->GetLastRow(size, std::streampos(m_rowStart), &length));
        if (!row) {
            // A row left in the data file would be loaded twice (or broken):
            // the table fails instead.
            return FailAction("Writing to the text file");
        }
    }
    if (m_rejectRowRequest) {
        // Written whole, in the escaped form, where no load reads it.
        m_rejectRowRequest = false;
        request = false;
        m_switch2 = m_switch3 = m_switch4 = false;
        ++m_rejectedRows;
        return ConvertRow(columns, format, m_morvane->GetDelim(), GetRejectedOutputer(), false);
    }
    IDataOutputer* conflict = GetConflictOutputer();
    if (conflict->OutputerValidP()) {
        std::streampos at = 0;
        conflict->VQGetFileSizeEx(&at);
        m_conflictFileOffset = std::streamoff(at);
        const long partSize = m_morvane->GetDelDataFilePartSize();
        if (partSize != 0 && partSize < m_conflictFileOffset + std::streamoff(length)) {
            if (MovePart(conflict, true, "Creating next text file") != 0)
                return -1;
            m_conflictFileOffset = 0;
        }
    }
    request = false;
    m_switch2 = m_switch3 = m_switch4 = false;
    return ConvertRow(columns, format, m_morvane->GetDelim(), conflict, false);
}

int CConvertRows::ResolveDelimiterConflicts(Columns&)
{
    if (m_assessment || !m_delimiterConflict || !m_morvane->GetResolveDelimiterConflicts())
        return 0;
    std::streampos size = 0;
    m_dataOutputer->VQGetFileSizeEx(&size);
    m_dataFileOffset = std::streamoff(size);
    std::streampos length = 0;
    std::unique_ptr<char[]> row(m_dataOutputer->GetLastRow(size, std::streampos(m_rowStart), &length));
    if (!row)
        return FailAction("Writing to the text file");
    const std::int64_t n = std::streamoff(length);
    IDataOutputer* conflict = GetConflictOutputer();
    std::streampos at = 0;
    conflict->VQGetFileSizeEx(&at);
    m_conflictFileOffset = std::streamoff(at);
    const long partSize = m_morvane->GetDelDataFilePartSize();
    if (partSize != 0 && m_conflictFileOffset + n > partSize) {
        if (MovePart(conflict, true, "Creating next text file") != 0)
            return -1;
        m_conflictFileOffset = 0;
    }
    const StrColDelimiter* d = m_morvane->GetDelim();
    const std::string line = d->m_lineDelimiter;
    const std::string column = d->m_colDelimiter;
    const bool skipColumn = m_target.dbmsType == VQDB_DB_ORA && m_source.dbmsType != VQDB_DB_ORA;
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    const char* text = row.get();
    for (std::int64_t p = 0; p < n;) {
        const auto fits = [&](const std::string& s) {
            return !s.empty() && p + static_cast<std::int64_t>(s.size()) <= n && std::memcmp(text + p, s.data(), s.size()) == 0;
        };
        if (fits(line)) {
            out += d->m_linePlaceholder.str();
            p += static_cast<std::int64_t>(line.size());
        } else if (!skipColumn && fits(column)) {
            out += d->m_colPlaceholder.str();
            p += static_cast<std::int64_t>(column.size());
        } else if (p + 20 < n + 1 && (std::memcmp(text + p, "<<MORVANE_ESC_LDEL>>", 20) == 0 ||
                                       std::memcmp(text + p, "<<MORVANE_ESC_CDEL>>", 20) == 0)) {
            p += 20;
            // The delimiter byte that stood inside the value is written as
            // it is.
            if (p < n)
                out += text[p++];
        } else {
            out += text[p++];
        }
    }
    std::uint64_t written = 0;
    if (!out.empty() && !conflict->Write(out.data(), out.size(), &written, nullptr))
        return FailAction("Writing to the text file");
    m_delimiterConflict = false;
    return 0;
}

int CConvertRows::SplitLargeDataFile()
{
    if (m_assessment)
        return 0;
    std::streampos size = 0;
    m_dataOutputer->VQGetFileSizeEx(&size);
    m_dataFileOffset = std::streamoff(size);
    m_rowStart = m_dataFileOffset + static_cast<std::int64_t>(BufferUsed());
    // Every row before this offset is in the file for good (a row moved to
    // another file has gone just now): the next row starts here, and a row
    // that leaves later is followed by the next one at the same offset.
    if (m_listRowStarts && (m_rowStarts.empty() || m_rowStart >= m_rowStarts.back() + RowStarts::kSpacingBytes))
        m_rowStarts.push_back(m_rowStart);
    const long s = m_partSize;
    if (s == 0) {
        m_partRowStart = m_rowStart;
        return 0;
    }
    // A part keeps at least its first row: a row longer than the part size
    // fills a part of its own instead of leaving an empty one behind.
    if (s < m_dataFileOffset && m_partRowStart > 0) {
        std::streampos length = 0;
        std::unique_ptr<char[]> tail(
            m_dataOutputer->GetLastRow(std::streampos(m_rowStart), std::streampos(m_partRowStart), &length));
        if (!tail)
            return FailAction("Writing to the text file");
        if (MovePart(m_dataOutputer, false, "Creating next text file") != 0)
            return -1;
        std::uint64_t written = 0;
        const std::int64_t n = std::streamoff(length);
        if (n > 0 && !m_dataOutputer->Write(tail.get(), static_cast<std::uint64_t>(n), &written, nullptr))
            return FailAction("Writing to the text file");
        const auto opening = static_cast<std::int64_t>(m_opening.size());
        m_dataFileOffset = opening + static_cast<std::int64_t>(written);
        m_rowStart = opening + n;
        // The rows moved over begin the new part.
        m_partRowStart = 0;
    }
    if (s > m_rowStart || m_partRowStart == 0)
        m_partRowStart = m_rowStart;
    return 0;
}

int CConvertRows::PostFetchRow(Columns& columns, int outFormat, IDataOutputer* outputer)
{
    // The rows so far reach the data file whatever follows: the table's
    // closing text, or its failure.
    if (WriteKeptRows() != 0)
        return -1;
    const std::string statementDelimiter = m_morvane->GetStmtDel() ? m_morvane->GetStmtDel() : "";
    if (m_target.dbmsType == VQDB_DB_HPNonStop) {
        if (outFormat == 4)
            PutText(outputer, m_insertMode == 1 ? statementDelimiter + "\nEXIT" + statementDelimiter
                                                : "EXIT" + statementDelimiter);
        else
            WriteNonStopFormat(columns);
    }
    if (!m_firstGeometryRow)
        m_exporter->GetOdbcManager()->GeometryFree();
    if (m_lastFetch != 100) {
        m_lastWarning = m_exporter->GetOdbcManager()->GetErrorMessage();
        if (!UnknownIssueP(m_lastWarning)) {
            CLogWrapper::WriteTraceF("\nLastErrorMessage = %s\n", m_lastWarning.c_str());
            throw CExportData::Error();
        }
        CLogWrapper::WriteLog("Failed");
        CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", m_lastWarning.c_str());
        CLogWrapper::WriteLogFileF("%ld rows exported\n", static_cast<long>(m_rowsExported));
        m_dataOutputer->Destroy();
        return -1;
    }
    const long commitCount = m_morvane->GetInsCommitCount();
    if (m_rowsExported != 0 && outFormat == 4 && m_target.dbmsType != VQDB_DB_HPNonStop && !m_commitWritten &&
        commitCount != 0 && commitCount != -1)
        PutText(outputer, "COMMIT" + statementDelimiter);
    if (outFormat == 5 && m_xmlHeaderWritten)
        PutText(outputer, "</rowset>\r\n");
    if (outFormat == 4 && m_target.dbmsType == VQDB_DB_ORA && m_morvane->GetSqlplusExitCmd())
        PutText(outputer, "EXIT" + statementDelimiter);
    if (FlushBuffer(outputer) != 0)
        return -1;
    // A data file whose last bytes did not reach the disk is not complete.
    if (!m_dataOutputer->Destroy())
        return FailAction("Writing to the text file");
    if (m_conflictOutputer && !m_conflictOutputer->Destroy())
        return FailAction("Writing to the text file");
    if (m_rejectedOutputer && !m_rejectedOutputer->Destroy())
        return FailAction("Writing to the text file");
    if (WriteRowStarts() != 0)
        return -1;
    m_columns.clear();
    return 0;
}

int CConvertRows::WriteRowStarts()
{
    if (!m_listRowStarts || m_rowStarts.empty())
        return 0;
    std::error_code sizeUnknown;
    const auto size = std::filesystem::file_size(std::filesystem::u8path(m_fileName.str()), sizeUnknown);
    if (sizeUnknown || static_cast<long long>(size) < RowStarts::kPiecesFromBytes)
        return 0;
    std::string text;
    text.reserve(m_rowStarts.size() * 12);
    for (const std::int64_t start : m_rowStarts)
        text += std::to_string(start) + "\n";
    std::string error;
    if (Vqe::WriteWholeFile(m_fileName.str() + RowStarts::kSuffix, text, Vqe::CreationMode(0666), &error))
        return 0;
    m_lastFailure = "the offsets of the rows of table " + m_tableLogName + ": " + error;
    CLogWrapper::WriteLogF("\nError(conversion): %s", m_lastFailure.c_str());
    return -1;
}

bool CConvertRows::UnknownIssueP(const Vqe::U8CString& message)
{
    return message.Find("Invalid datetime format") < 0;
}

int CConvertRows::WriteNonStopFormat(const Columns& columns)
{
    const Vqe::U8CString path =
        Vqe::CreatePath(m_morvane->GetDir() ? m_morvane->GetDir() : "",
                        SafeComponent(m_morvane->GetOutFilesName() ? m_morvane->GetOutFilesName() : "")) +
        ".for";
    std::FILE* file = Vqe::PrepareOutputFile(path.str()) ? std::fopen(path.c_str(), "w") : nullptr;
    if (!file)
        return FailAction("Creating text file");
    std::string text = "[DATE FORMAT]\nDateOrder=DMY\nDateDelimiter=/\nTimeDelimiter=:\nFourDigitYear=N\n"
                       "DecimalSymbol=.\nNormalizeDate=Y\n\n[COLUMN FORMAT]\n";
    for (const RSColumnDesc* column : columns)
        text += std::string("COL=") + column->GetColName() + "\n";
    text += "\n[DELIMITED FORMAT]\nFieldDelimiter=|\nRowDelimiter=\\n\nQualifier='\n";
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !ok)
        return FailAction("Writing to the text file");
    return 0;
}
