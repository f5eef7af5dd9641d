// LOB values in files of their own: each value of a row is read from the
// connection piece by piece and written to a new file under the LOB
// folder, and the row gets the reference the target's loader reads.
#include "engine/ExportData.h"
#include "files/WholeFile.h"
#include "engine/LobPieces.h"
#include "engine/SqliteHexText.h"
#include "engine/SqliteReal.h"

#include "exporter/ServerRows.h"
#include "exporter/IVQDataExporterInternal.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "files/Directory.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/StringHelpers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace LobPieces {

std::uint64_t PieceBytes(const RSColumnDesc* column, short result)
{
    // The chunked read already says how many bytes the piece holds, for
    // every read type: a constant would cut or pad character data.
    (void)result;
    return column->lengthIndicator > 0 ? static_cast<std::uint64_t>(column->lengthIndicator) : 0;
}

std::uint64_t AccessPictureStart(const char* piece, std::uint64_t length)
{
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, 200));
    std::string hex(n * 2, '\0');
    ConvertToHexStr(reinterpret_cast<const unsigned char*>(piece), hex.data(), n);
    const std::size_t h = hex.find("61696E742E50696374757265");
    if (h == std::string::npos)
        return 0;
    const std::uint64_t k = (h + 24) / 2;
    if (k + 33 < length && static_cast<unsigned char>(piece[k + 32]) == 0x42 &&
        static_cast<unsigned char>(piece[k + 33]) == 0x4D)
        return k + 32;
    return 0;
}

} // namespace LobPieces

short CExportData::ReadLobPiece(RSColumnDesc* column, short readType)
{
    if (ServerRows* copy = m_exporter->GetServerRows()) {
        const short rc = copy->Piece(column, readType);
        if (rc == -1)
            CLogWrapper::WriteLogF("\nError(conversion): column %s is not long data of the copy of its rows.",
                                   column->GetColName());
        return rc;
    }
    return m_exporter->GetOdbcManager()->SQLGetData(column, readType, nullptr, false);
}

const char* CExportData::WriteLOB(RSColumnDesc* column, std::uint64_t* length)
{
    const std::uint64_t n = m_exporter->GetLOBFilesCount();
    // The out-files name is one path component here, whatever it holds: a
    // LOB file never lands outside the LOB folder.
    const std::string name = SafeComponent(m_morvane->GetOutFilesName() ? m_morvane->GetOutFilesName() : "").str();
    std::string tableFolder = name;
    if (n + 1 > 10000)
        tableFolder += "/" + std::to_string(n / 10000 * 10000);
    const std::string fileName = name + "." + std::to_string(n);
    const Vqe::U8CString lobDir = m_morvane->GetLobDir() ? m_morvane->GetLobDir() : "";
    const Vqe::U8CString folderOnDisk = Vqe::CreatePath(lobDir, Vqe::U8CString(tableFolder));
    const Vqe::U8CString pathOnDisk = Vqe::CreatePath(folderOnDisk, Vqe::U8CString(fileName));
    const Vqe::U8CString relative = Vqe::CreatePath(Vqe::U8CString(tableFolder), Vqe::U8CString(fileName));

    std::shared_ptr<IVQDBDatabaseSession> session = m_morvane->GetDatabaseSession();
    std::string reference;
    const auto target = m_target.dbmsType;
    if (target == VQDB_DB_ORA) {
        Vqe::U8CString option;
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), "LOBDIR", option);
        reference = option.IsEmpty() ? ".\\" + Vqe::CreatePath("lobs", relative).str()
                                     : Vqe::CreatePath(m_morvane->GetImpLOBDir() ? m_morvane->GetImpLOBDir() : "", relative).str();
    } else if (target == VQDB_DB_INFORMIX) {
        reference = Vqe::CreatePath(m_morvane->GetImpLOBDir() ? m_morvane->GetImpLOBDir() : "", relative).str();
    } else if (target == 15) {
        reference = Vqe::CreatePath("lobs", relative).str();
    } else {
        reference = relative.str();
    }
    if (reference.size() >= sizeof m_lobReference) {
        CLogWrapper::WriteLog("Failed");
        CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "LOB file reference too long: %s",
                               reference.c_str());
        return nullptr;
    }
    std::memcpy(m_lobReference, reference.c_str(), reference.size() + 1);

    CODBCManager* connection = m_exporter->GetOdbcManager();
    std::FILE* file = nullptr;
    bool pictureTrailer = false;
    bool hexText = false;
    SqliteHexText sqliteHex;
    for (int piece = 1;; ++piece) {
        const short rc = ReadLobPiece(column, -1);
        if (rc != 0 && rc != 1) {
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                                   connection->GetErrorMessage("Retrieving LOB data").c_str());
            CLogWrapper::WriteTraceF(TRACE_DETAIL, __FILE__, __LINE__, 0, "column position %d, name %s, rowpart %d",
                                     static_cast<int>(column->columnNumber), column->GetColName(), piece);
            if (file)
                std::fclose(file);
            return nullptr;
        }
        if (column->lengthIndicator == -1) {
            if (piece == 1) {
                if (target == VQDB_DB_ORA && m_morvane->GetOutFormat() == 0 && column->nullable == 1)
                    std::strcpy(m_lobReference, "\" \"");
                else if (column->nullable != 0)
                    m_lobReference[0] = '\0';
            }
            break;
        }
        if (!file) {
            if (!PathInside(lobDir, pathOnDisk)) {
                errno = EACCES;
                FailAction("Writing to the LOB file");
                return nullptr;
            }
            Vqe::Directory::Create(folderOnDisk);
            // Emptied before and opened without a truncate, which would
            // make its close write it back at once.
            file = Vqe::PrepareEmptyOutputFile(std::string(pathOnDisk.c_str())) ? std::fopen(pathOnDisk.c_str(), "r+b")
                                                                                  : nullptr;
            if (!file) {
                CLogWrapper::WriteLog("Failed");
                CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                                       m_systemError.GetErrorMessage("Writing to the LOB file"));
                CLogWrapper::WriteTrace("Path: ");
                CLogWrapper::WriteTrace(pathOnDisk.c_str());
                CLogWrapper::WriteTrace("\n");
                return nullptr;
            }
        }
        std::uint64_t d = LobPieces::PieceBytes(column, rc);
        // A SQLite text holding a NUL byte, selected as the hexadecimal of
        // its bytes (SqliteTextItem).
        if (piece == 1 && column->flag(RSColumnDesc::kSqliteTextBytes))
            hexText = SqliteHexText::Marked(column->buffer(), static_cast<std::size_t>(d));
        if (hexText)
            d = sqliteHex.Decode(column->buffer(), static_cast<std::size_t>(d));
        // A SQLite bytes column's real, read as its pair, as its double's
        // shortest text (SqliteBytesItem); a pair that reads as no double
        // cannot come from SQLite's arithmetic, and keeps its bytes.
        if (piece == 1 && column->flag(RSColumnDesc::kSqliteBytesReals)) {
            std::int64_t length = static_cast<std::int64_t>(d);
            if (BytesFromPair(column->buffer(), length, column->capacity()))
                d = static_cast<std::uint64_t>(length);
        }
        // Any other column's real, read as its pair (SqliteItem), likewise.
        if (piece == 1 && !hexText && column->flag(RSColumnDesc::kSqliteRealPairs) && d > 0 && d < 64) {
            std::int64_t length = static_cast<std::int64_t>(d);
            if (RealFromPair(column->buffer(), length, column->capacity()))
                d = static_cast<std::uint64_t>(length);
        }
        const char* data = column->buffer();
        if (m_source.dbmsType == VQDB_DB_ACCESS) {
            if (piece == 1) {
                const std::uint64_t skip = LobPieces::AccessPictureStart(data, d);
                if (skip) {
                    data += skip;
                    d -= skip;
                    pictureTrailer = true;
                }
            }
            if (pictureTrailer && rc == 0 && d > 12)
                d -= 12;
        }
        if (target == VQDB_DB_MSSQL && piece == 1 && d == 0 &&
            (column->flag(RSColumnDesc::kVarbinaryMaxTarget) || column->flag(RSColumnDesc::kTextTarget))) {
            data = " ";
            d = 1;
        }
        if (d > 0 && std::fwrite(data, 1, static_cast<std::size_t>(d), file) != d) {
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0, "%s",
                                   m_systemError.GetErrorMessage("Writing to the LOB data file"));
            std::fclose(file);
            return nullptr;
        }
        if (rc == 0)
            break;
    }
    if (file) {
        const bool closed = std::fclose(file) == 0;
        m_exporter->SetLOBFilesCount(n + 1);
        // A file that lost bytes on close is not a LOB file the load can use.
        if (!closed) {
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0, "%s",
                                   m_systemError.GetErrorMessage("Writing to the LOB data file"));
            return nullptr;
        }
    }
    if (m_morvane->GetImportSystem() == 2 || target == VQDB_DB_INFORMIX)
        for (char* p = m_lobReference; *p; ++p)
            if (*p == '\\')
                *p = '/';
    *length = std::strlen(m_lobReference);
    return m_lobReference;
}
