// LOB values written inside the data row: the value is read piece by
// piece and each piece goes straight to the outputer in the form the
// target's loader reads (quoted, hexadecimal, COPY text or bytea
// notations, raw bytes behind a length for Oracle LONG RAW), so no value
// is ever held whole in memory. Pieces of PostgreSQL-family targets are
// kept in the column's keeper (one piece in memory, the rest in an
// owner-only temporary file) so that the row can be written again into the
// conflict file.
#include "engine/ExportData.h"
#include "engine/InsertLiteral.h"
#include "engine/ValueChecks.h"
#include "engine/SqliteReal.h"
#include "engine/LobPieces.h"
#include "engine/RowState.h"
#include "engine/SqliteHexText.h"
#include "engine/Utf8Scan.h"

#include "exporter/IVQDataExporterInternal.h"
#include "outputers/DataOutputer.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/StrColDelimiter.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/AsciiCase.h"
#include "texthelpers/StringHelpers.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

bool PgFamily(std::int64_t t) { return t == 8 || t == 9 || t == 10 || t == 39; }
bool MySqlFamily(std::int64_t t) { return t == VQDB_DB_MySQL || t == 130; }
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A value's bytes with each column and then each line delimiter they hold
// replaced by its escape mark, which the loader turns back.
std::string EscapedDelimiters(std::string bytes, const std::string& colDelimiter, const std::string& lineDelimiter)
{
    bytes = RSColumnDesc_ns::EscapeDataBuffer("<<MORVANE_ESC_CDEL>>", colDelimiter, bytes.size(),
                                              reinterpret_cast<const unsigned char*>(bytes.data()))
                .str();
    return RSColumnDesc_ns::EscapeDataBuffer("<<MORVANE_ESC_LDEL>>", lineDelimiter, bytes.size(),
                                             reinterpret_cast<const unsigned char*>(bytes.data()))
        .str();
}

bool GeographyColumn(const RSColumnDesc* c, std::int64_t source, std::int64_t target)
{
    if (source != VQDB_DB_MSSQL || target != VQDB_DB_POSTGRESQL || !c->columnInfo)
        return false;
    std::shared_ptr<IVQDBDataTypeInfo> type;
    c->columnInfo->get_DataType(type);
    return type && Vqe::AsciiUpper(type->get_ObjectName().str()) == "GEOGRAPHY";
}

std::size_t Count(const char* piece, std::uint64_t d, const std::string& delimiter)
{
    std::size_t hits = 0;
    for (std::uint64_t p = 0; p < d; ++p)
        if (delimiter.empty() || (p + delimiter.size() <= d && std::memcmp(piece + p, delimiter.data(), delimiter.size()) == 0))
            ++hits;
    return hits;
}

// The length of the longest end of the text that is the start of one of the
// delimiters (and not the whole of it).
std::size_t HeldBack(const std::string& text, const std::string& a, const std::string& b)
{
    std::size_t best = 0;
    for (const std::string* d : {&a, &b}) {
        if (d->size() < 2)
            continue;
        for (std::size_t k = std::min(d->size() - 1, text.size()); k > best; --k)
            if (text.compare(text.size() - k, k, *d, 0, k) == 0) {
                best = k;
                break;
            }
    }
    return best;
}

} // namespace

const char* CExportData::WriteLOBInside(IDataOutputer* outputer, RSColumnDesc* c, std::uint64_t* length,
                                        bool& conflict, int format)
{
    *length = 0;
    const std::int64_t target = m_target.dbmsType;
    const std::int64_t source = m_source.dbmsType;
    const std::int64_t hostSource = m_morvane->GetInSourceDB().dbmsType;
    const StrColDelimiter* d = m_morvane->GetDelim();
    const std::string colDelimiter = d ? d->m_colDelimiter : "";
    const std::string lineDelimiter = d ? d->m_lineDelimiter : "";
    const bool byteLob = c->lobKind == 2;
    const bool bytea = c->flag(RSColumnDesc::kByteaTarget);
    const bool insert = m_morvane->GetOutFormat() == 4;
    CODBCManager* connection = m_exporter->GetOdbcManager();
    std::uint64_t written = 0;
    // The value joins the rest of its row in the row buffer, so that a row
    // of short text LOBs costs no write of its own and, when it must go to
    // the conflict file, is taken back from the buffer instead of being cut
    // out of the data file. A piece too long for the buffer still goes out
    // whole, after what the buffer held. Every write below that bypasses the
    // buffer empties it first.
    auto emit = [&](const char* bytes, std::uint64_t n) {
        if (n == 0)
            return true;
        if (AppendBytes(outputer, bytes, n) != 0)
            return false;
        written = n;
        return true;
    };
    // Oracle LONG RAW is written straight to the outputer, behind the
    // length the loader reads first.
    auto emitDirect = [&](const char* bytes, std::uint64_t n) {
        if (n == 0)
            return true;
        if (!outputer->Write(bytes, n, &written, nullptr))
            return false;
        m_bytesWritten += written;
        return true;
    };
    auto writeFailed = [&](const char* bytes, std::uint64_t n) -> const char* {
        CLogWrapper::WriteTraceF("\nWritingLob... dataBuffer: %s, NumberOfBytesToWrite: %zd, NumberOfBytesWritten: %zd.",
                                 bytes ? "..." : "NULL", static_cast<std::size_t>(n), static_cast<std::size_t>(written));
        CLogWrapper::WriteLog("\nFailed");
        CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0, "%s",
                               m_systemError.GetErrorMessage("Writing the LOB to the text file"));
        return nullptr;
    };

    // ---- Oracle LONG RAW: raw bytes behind their length ----------------------
    const bool forBitData = source == VQDB_DB_DB2 && std::strcmp(c->GetTypeName(), "VARCHAR() FOR BIT DATA") == 0 &&
                            c->flag(RSColumnDesc::kLongRawTarget);
    if (target == VQDB_DB_ORA && (c->flag(RSColumnDesc::kLongRawTarget) || c->flag(RSColumnDesc::kLongRawToBlob)) &&
        !forBitData) {
        bool isNull = false;
        for (int piece = 1;; ++piece) {
            const short rc = ReadLobPiece(c, -1);
            if (rc != 0 && rc != 1) {
                CLogWrapper::WriteLog("Failed");
                CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                                       m_systemError.GetErrorMessage("Retrieving RAW data"));
                return nullptr;
            }
            if (c->lengthIndicator == -1) {
                isNull = piece == 1;
                if (isNull && c->nullable != 0) {
                    const char zeros[4] = {0, 0, 0, 0};
                    emitDirect(zeros, 4);
                }
                break;
            }
            std::uint64_t n = LobPieces::PieceBytes(c, rc);
            if (piece == 1) {
                c->maxDataLength = n;
                m_dataOutputer->Write(reinterpret_cast<const char*>(&n), sizeof n, &written, nullptr);
            }
            std::string bytes(c->buffer(), static_cast<std::size_t>(n));
            conflict = conflict || lineDelimiter.empty() || bytes.find(lineDelimiter) != std::string::npos;
            if (m_morvane->GetResolveDelimiterConflicts() && conflict) {
                bytes = EscapedDelimiters(bytes, colDelimiter, lineDelimiter);
            }
            WriteBuffer(m_dataOutputer, bytes.data(), bytes.size());
            if (rc == 0)
                break;
        }
        if (!isNull)
            m_exporter->SetLOBFilesCount(m_exporter->GetLOBFilesCount() + 1);
        m_lobReference[0] = '\0';
        return m_lobReference;
    }

    // ---- the text layout: read type, hex flag, quote flag ----------------------
    short readType = 1;
    bool hex = true;
    bool quote = false;
    bool insertBytea = false;
    std::string prefix;
    if (byteLob && (hostSource == VQDB_DB_MySQL || hostSource == 42 || hostSource == 35 || hostSource == 36 ||
                    hostSource == VQDB_DB_INFORMIX))
        readType = -2;
    if (c->flag(RSColumnDesc::kCharacterTarget) && source == VQDB_DB_SYBASE) {
        hex = false;
        readType = -2;
    }
    if ((MySqlFamily(target) || target == 42) && byteLob) {
        readType = -2;
        hex = hex && (source == VQDB_DB_DB2 || source == VQDB_DB_MSSQL) && MySqlFamily(target);
    }
    if (PgFamily(target) && byteLob) {
        const bool geography = GeographyColumn(c, source, target);
        if (bytea) {
            readType = -2;
            hex = false;
        } else if (hex && !geography) {
            prefix += "\\x";
        }
        quote = geography;
    }
    if (target == VQDB_DB_MSSQL && (c->flag(RSColumnDesc::kTextTarget) || c->flag(RSColumnDesc::kCharacterTarget)) &&
        m_source.dbmsSubType != 2) {
        hex = false;
        readType = -2;
    }
    if ((target == VQDB_DB_SYBASE && (m_target.dbmsSubType == 2 || m_target.dbmsSubType == 3) && byteLob) ||
        (target == VQDB_DB_ACCESS && byteLob)) {
        readType = -2;
        hex = false;
    }
    bool rule8 = false;
    if (byteLob && target != VQDB_DB_ACCESS) {
        if (hostSource == VQDB_DB_ORA) {
            rule8 = true;
            readType = -2;
            const bool oldMySql = MySqlFamily(target) &&
                                  (m_target.majorVersion < 5 || (m_target.majorVersion == 5 && m_target.minorVersion <= 4));
            hex = !(target == VQDB_DB_ORA || target == 42 || oldMySql);
        } else if (target == VQDB_DB_ORA) {
            rule8 = true;
            hex = c->flag(RSColumnDesc::kBlobTarget);
            if (hex)
                readType = -2;
        } else if (m_source.dbmsSubType == 2) {
            rule8 = true;
            readType = -2;
            hex = true;
        }
    }
    if (!byteLob && target == VQDB_DB_ORA)
        hex = false;
    if (source == VQDB_DB_ORA && target == VQDB_DB_MSSQL && !rule8)
        readType = 1;
    if (target == VQDB_DB_POSTGRESQL && bytea && insert) {
        // The bytes in hexadecimal inside one quoted bytea literal: raw
        // bytes are read and encoded here, never hex text encoded again.
        insertBytea = true;
        readType = -2;
    }
    // The MySQL family's INSERT statements take binary values as
    // hexadecimal literals (X'...'), read as raw bytes as for PostgreSQL.
    const bool insertBinary = insert && byteLob && MySqlFamily(target);
    if (insertBinary)
        readType = -2;

    // ---- options ------------------------------------------------------------------
    if (!m_lobOptionsRead) {
        std::shared_ptr<IVQDBDatabaseSession> session = m_morvane->GetDatabaseSession();
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), "OPT_DATA_LOAD_FORMAT", m_lobLoadFormat);
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), "TRIM_TRAILING_BLANKS_IN_CHAR",
                                                           m_lobTrimOption);
        m_lobHexFormat = m_lobLoadFormat.CollateNoCase("HEX") == 0;
        m_lobTrimYes = m_lobTrimOption.CollateNoCase("Yes") == 0;
        m_lobOptionsRead = true;
    }
    const Vqe::U8CString& loadFormat = m_lobLoadFormat;
    const bool hexMode = target == VQDB_DB_POSTGRESQL || target == 39 || m_lobHexFormat;
    if (hexMode && bytea && !insertBytea)
        prefix += "\\\\x";
    const bool trim = m_lobTrimYes && (c->sqlType == -1 || c->sqlType == -10);
    // A value of one piece (most values) never reads the clock: a long
    // value's time counts from its second piece.
    std::optional<std::chrono::steady_clock::time_point> progressTime;
    std::uint64_t piecesSeen = 0;
    long progressSeconds = 0;

    // What the value gets around it. The prefixes wait for the first piece:
    // a NULL value must not be written as an empty one.
    const bool postgresWriters = format >= 8 && format <= 11;
    // COPY text is the loader's format only for delimited files; INSERT and
    // XML values are never escaped for it.
    const int hostFormat = m_morvane->GetOutFormat();
    const bool copyText = !postgresWriters && (hostFormat == 0 || hostFormat == 2);
    const bool xml = hostFormat == 5 && !postgresWriters;
    bool enclose = false;
    if (!postgresWriters && !insert && !xml) {
        if (target == 9 || target == 10 || target == 42)
            enclose = true;
        else if (MySqlFamily(target))
            enclose = !(source == VQDB_DB_MSSQL && c->sqlType == -151);
        else if (target == VQDB_DB_ORA)
            enclose = hostSource != VQDB_DB_ORA && format != 4 && !forBitData;
    }
    const bool pgRaw = (target == VQDB_DB_POSTGRESQL || target == 39) && copyText;
    // A value read in pieces is kept as it is read, for the row written
    // again into the conflict or the rejected file: the driver gives it
    // once, and a row kept apart for a later column's value would lose it.
    const bool keeping = PgFamily(target) || MySqlFamily(target);
    const bool fromKeeper = keeping && c->SavedDataP();
    const bool keep = keeping && !fromKeeper;

    // A text value is looked at as it is read; the row written again
    // takes its pieces from the keeper, looked at already.
    // INSERT statements take the values the load command would: they meet
    // the same checks.
    const bool judged = copyText || (insert && RowRules::InsertsJudged(target));
    const bool scanText = !byteLob && !fromKeeper && judged && !m_rejectRowRequest && ScanTextValue(target);
    Utf8Scan scan;
    std::string firstBytes;
    std::size_t valueBytes = 0;
    // A SQLite number column read in pieces (the driver calls a DECIMAL(10,2)
    // text), or a value its target type is checked for (a JSON text): its
    // value is looked at whole at the end.
    const bool numberCheck = !byteLob && !fromKeeper && judged && !m_rejectRowRequest &&
        (c->flag(RSColumnDesc::kSqliteInteger) || c->flag(RSColumnDesc::kSqliteNumber) || c->ValueChecked());
    std::string numberBytes;
    // The value's length as its column's declared length counts it, over
    // every piece (numberBytes keeps the first KiB only).
    std::uint64_t lengthUnits = 0;
    // Blanks at the value's end so far, which a CHAR(n) leaves out of its
    // length (RSColumnDesc::targetPadded).
    std::uint64_t trailingBlanks = 0;
    // The bytes of a byte value whose column's declared length counts
    // bytes (a VARBINARY(n), a BLOB), and its first bytes to name it by.
    const bool byteLength = byteLob && !fromKeeper && judged && !m_rejectRowRequest && c->targetLength > 0 &&
        c->targetLengthInBytes;
    std::uint64_t byteUnits = 0;
    std::string byteStart;
    // A SQLite text holding a NUL byte arrives as the hexadecimal of its
    // bytes (SqliteTextItem), turned back here.
    const bool sqliteText = !byteLob && c->flag(RSColumnDesc::kSqliteTextBytes);
    bool hexText = false;
    bool pairUnread = false;
    bool realRead = false;  // the value is a SQLite real, read as its pair
    SqliteHexText sqliteHex;
    std::size_t lineHits = 0, columnHits = 0;
    std::string carry;
    std::string pendingBlanks;
    bool started = false;
    bool opened = false;  // an opening quote was written
    bool isNull = false;
    for (int piece = 0;; ++piece) {
        short rc;
        if (fromKeeper) {
            rc = static_cast<short>(c->LoadData());
            if (c->lengthIndicator == -1 && !c->CheckNullDataDataKeeper())
                c->lengthIndicator = 0;  // an empty value, kept as such
        } else {
            rc = ReadLobPiece(c, readType);
            if (rc == 100 && piece == 0) {
                c->lengthIndicator = 0;
                rc = 0;
            }
            if ((rc == 0 || rc == 1) && keep)
                c->SaveData();
        }
        if (quote && piece == 0 && c->lengthIndicator != -1 && !emit("\"", 1))
            return writeFailed("\"", 1);
        if (rc == 100) {
            c->lengthIndicator = -1;
            break;
        }
        if (rc != 0 && rc != 1) {
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                                   connection->GetErrorMessage("Retrieving LOB data inside").c_str());
            CLogWrapper::WriteTraceF(TRACE_DETAIL, __FILE__, __LINE__, 0, "column position %d, name %s, rowpart %d",
                                     static_cast<int>(c->columnNumber), c->GetColName(), piece);
            return nullptr;
        }
        if (c->lengthIndicator == -1) {
            isNull = piece == 0;
            break;
        }
        if (insert && byteLob && target != VQDB_DB_PERVASIVE && target != VQDB_DB_ACCESS && target != 12 &&
            !insertBytea && !insertBinary) {
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                                   "Cannot generate INSERT statements for NOT NULL binary LOB columns");
            return nullptr;
        }
        char* data = c->buffer();
        std::uint64_t n = LobPieces::PieceBytes(c, rc);
        if (sqliteText && piece == 0)
            hexText = SqliteHexText::Marked(data, static_cast<std::size_t>(n));
        if (hexText)
            n = sqliteHex.Decode(data, static_cast<std::size_t>(n));
        // A SQLite real, read as its pair, is short: its first piece holds
        // it whole.
        // A text sent as its hexadecimal is no pair, whatever its bytes.
        if (piece == 0 && (c->flag(RSColumnDesc::kSqliteNumber) || c->flag(RSColumnDesc::kSqliteRealPairs)) &&
            !hexText && n > 0 && n < 64 && data[0] == kSqliteRealPair) {
            std::int64_t length = static_cast<std::int64_t>(n);
            realRead = RealFromPair(data, length, c->capacity());
            if (realRead)
                n = static_cast<std::uint64_t>(length);
            // A number column names the pair it could not read itself
            // (RejectNotNumber).
            else if (!c->flag(RSColumnDesc::kSqliteNumber))
                pairUnread = true;
        }
        // A SQLite bytes column's first byte tells a real's pair from any
        // other value (SqliteBytesItem); only its raw bytes carry it.
        if (piece == 0 && byteLob && c->flag(RSColumnDesc::kSqliteBytesReals) && readType == -2) {
            std::int64_t length = static_cast<std::int64_t>(n);
            if (!BytesFromPair(data, length, c->capacity()))
                pairUnread = true;
            n = static_cast<std::uint64_t>(length);
        }
        if (scanText) {
            scan.Feed(data, static_cast<std::size_t>(n));
            if (firstBytes.size() < 16)
                firstBytes.append(data, static_cast<std::size_t>(std::min<std::uint64_t>(n, 16 - firstBytes.size())));
            valueBytes += static_cast<std::size_t>(n);
        }
        if (numberCheck && c->targetLength > 0) {
            const std::string_view part(data, static_cast<std::size_t>(n));
            lengthUnits += c->targetLengthInBytes ? part.size() : TargetLengthUnits(part);
            const std::size_t kept = part.find_last_not_of(' ');
            trailingBlanks = kept == std::string_view::npos ? trailingBlanks + part.size() : part.size() - kept - 1;
        }
        if (byteLength) {
            byteUnits += n;
            if (byteStart.size() < 16)
                byteStart.append(data, static_cast<std::size_t>(std::min<std::uint64_t>(n, 16 - byteStart.size())));
        }
        if (numberCheck && c->jsonKeysOnce)
            numberBytes.append(data, static_cast<std::size_t>(n));
        else if (numberCheck && numberBytes.size() <= 1024)
            numberBytes.append(data, static_cast<std::size_t>(std::min<std::uint64_t>(n, 1025 - numberBytes.size())));
        if (target == VQDB_DB_MSSQL && !m_morvane->GetConvertEmptyString2NULL() && n == 0 && piece == 0) {
            data[0] = '\0';
            n = 1;
        }
        if (trim) {
            // Only the end of the value is trimmed: blanks at the end of a
            // piece wait until a later piece shows whether the value goes on.
            std::uint64_t kept = n;
            while (kept > 0 && Blank(data[kept - 1]))
                --kept;
            if (kept > 0 && !pendingBlanks.empty()) {
                std::string joined = pendingBlanks + std::string(data, static_cast<std::size_t>(kept));
                pendingBlanks.assign(data + kept, static_cast<std::size_t>(n - kept));
                // The joined text is written below through the same rules.
                std::string held = joined;
                c->EnsureCapacity(static_cast<std::int64_t>(held.size()));
                data = c->buffer();
                std::memcpy(data, held.data(), held.size());
                n = held.size();
            } else {
                pendingBlanks.append(data + kept, static_cast<std::size_t>(n - kept));
                n = kept;
            }
        }
        if (!started) {
            started = true;
            if (!prefix.empty() && AppendBytes(outputer, prefix.data(), prefix.size()) != 0)
                return nullptr;
            if (insertBytea && !emit("E'\\\\x", 5))
                return writeFailed("E'\\\\x", 5);
            if (insertBinary && !emit("X'", 2))
                return writeFailed("X'", 2);
        }

        // ---- the PostgreSQL writers -------------------------------------------------
        if (postgresWriters || (byteLob && (target == 8 || target == 9 || target == 10)) || insertBinary) {
            // Text joins the row buffer; the bytea notations are written
            // straight out, after it.
            const bool appended = (!bytea || !byteLob) && !insertBinary;
            if (!appended && FlushBuffer(outputer) != 0)
                CLogWrapper::WriteTrace("\n(FlushBuffer for outputer failed)");
            if (piecesSeen++ > 0) {
                const auto now = std::chrono::steady_clock::now();
                if (!progressTime) {
                    progressTime = now;
                } else if (now - *progressTime > std::chrono::nanoseconds(10999999999LL)) {
                    progressSeconds += static_cast<long>(
                        std::chrono::duration_cast<std::chrono::seconds>(now - *progressTime).count());
                    progressTime = now;
                    CLogWrapper::WriteLogScreenF("\nExporting the large binary object... (%d s)",
                                                 static_cast<int>(progressSeconds));
                }
            }
            int r;
            const char* name;
            if (appended) {
                r = AppendPostgreTextFormat(outputer, data, n);
                name = "WritePostgreTextFormat - error";
            } else if (hexMode || insertBytea || insertBinary) {
                r = WritePostgreHexFormat(outputer, data, n);
                name = "WritePostgreHexFormat - error";
            } else if (loadFormat.CollateNoCase("ESCAPE") == 0) {
                r = WritePostgreEscapeFormat(outputer, data, n);
                name = "WritePostgreEscapeFormat - error";
            } else if (loadFormat.CollateNoCase("ESCAPE_OCT") == 0) {
                r = WritePostgreByteaOctFormat(outputer, data, n, true);
                name = "WritePostgreByteaOctFormat - error";
            } else {
                CLogWrapper::WriteTraceF("\nDataExport: Bytea Format, %d, %zu, %zu", piece, static_cast<std::size_t>(n),
                                         static_cast<std::size_t>(n));
                r = WritePostgreTextForByteaFormat(outputer, data, n);
                name = "WritePostgreTextForByteaFormat - error";
            }
            if (r != 0)
                throw std::runtime_error(name);
            if (!appended)
                m_bytesWritten += n;
        } else if (format == 12) {
            FlushBuffer(outputer);
            if (!emit(data, n))
                throw std::runtime_error("WriteSybaseIQTextFormat - error");
        } else if (target == VQDB_DB_SYBASE && (m_target.dbmsSubType == 2 || m_target.dbmsSubType == 3)) {
            FlushBuffer(outputer);
            if (WriteSybaseASATextFormat(outputer, data, n) != 0)
                throw std::runtime_error("WriteSybaseASATextFormat - error");
            m_bytesWritten += n;
        } else if (target == VQDB_DB_ACCESS) {
            FlushBuffer(outputer);
            if (WriteAccessTextFormat(outputer, data, n) != 0)
                throw std::runtime_error("WriteAccessTextFormat - error");
            m_bytesWritten += n;
        } else {
            // ---- every other target: prepare the piece, then write it -----------
            std::string out;
            bool pieceHex = hex;
            if ((!byteLob) && (MySqlFamily(target) || target == 42 || target == 9 || target == 10))
                pieceHex = false;
            bool converted = false;
            std::string text(data, static_cast<std::size_t>(n));
            if (source == VQDB_DB_DB2 && m_source.dbmsSubType == 2 && c->flag(RSColumnDesc::kEbcdic)) {
                pieceHex = false;
            } else if (byteLob && pieceHex) {
                const bool already = m_source.dbmsSubType != 2 && isHexStr(text.data(), text.size());
                if (!already || (target == VQDB_DB_ORA && c->flag(RSColumnDesc::kBlobTarget)) ||
                    (target == VQDB_DB_MSSQL && readType == -2)) {
                    std::string h(text.size() * 2, '\0');
                    ConvertToHexStr(reinterpret_cast<const unsigned char*>(text.data()), h.data(), text.size());
                    text.swap(h);
                    converted = true;
                }
            }
            // A delimiter split between two pieces must still be seen: the
            // bytes at a piece's end that could begin one wait for the next.
            if (!carry.empty()) {
                text = carry + text;
                carry.clear();
            }
            if (rc == 1 && (m_morvane->GetResolveDelimiterConflicts() || target == VQDB_DB_ORA || target == VQDB_DB_MSSQL ||
                            target == VQDB_DB_SYBASE)) {
                const std::size_t held = HeldBack(text, lineDelimiter, colDelimiter);
                carry = text.substr(text.size() - held);
                text.resize(text.size() - held);
            }
            bool pieceEnclose = enclose;
            if (target == VQDB_DB_ORA && !pieceHex && !forBitData && isHexStr(text.data(), text.size())) {
                pieceHex = true;
                pieceEnclose = false;
            }
            if (pieceHex && target == VQDB_DB_ORA)
                pieceEnclose = false;
            if ((target == VQDB_DB_DB2 || target == VQDB_DB_HIRDB || target == 37) &&
                (m_morvane->GetOutFormat() == 0 || m_morvane->GetOutFormat() == 2) && !converted) {
                std::string line = lineDelimiter;
                std::erase(line, '\r');
                pieceEnclose = text.find('"') != std::string::npos ||
                               (!colDelimiter.empty() && text.find(colDelimiter) != std::string::npos) ||
                               (!line.empty() && text.find(line) != std::string::npos);
            }
            const bool resolve = m_morvane->GetResolveDelimiterConflicts();
            const bool scanBoth = target == VQDB_DB_MSSQL ||
                                  (target == VQDB_DB_SYBASE && (m_target.dbmsSubType == 1 || m_target.dbmsSubType == 3));
            if (target == VQDB_DB_ORA && !resolve) {
                lineHits += Count(text.data(), text.size(), lineDelimiter);
            } else if (scanBoth || (resolve && !PgFamily(target) && copyText)) {
                // With resolution on, delimiters inside the value are marked
                // for every target, so that a moved row keeps them.
                lineHits += Count(text.data(), text.size(), lineDelimiter);
                columnHits += Count(text.data(), text.size(), colDelimiter);
            }
            if (lineHits || columnHits)
                conflict = true;
            if ((target == 9 || target == 10) && !pieceHex) {
                for (std::size_t p = 0; p < text.size(); ++p) {
                    const char ch = text[p];
                    const bool last = p + 1 == text.size();
                    if (ch == '\r') {
                        if (last)
                            break;
                        if (text[p + 1] != '\n' ||
                            (p + 2 < text.size() && (text[p + 2] == '\r' || text[p + 2] == '\n')) ||
                            m_morvane->GetImportSystem() == 2) {
                            m_conflictRowRequest = true;
                            break;
                        }
                        ++p;
                    } else if ((ch == '\n' && p > 0) || ch == '\\' || ch == '\0') {
                        m_conflictRowRequest = true;
                        break;
                    }
                }
            }
            const bool pgText = target == VQDB_DB_POSTGRESQL && hexMode && pieceHex && copyText;
            if (pgRaw && !pgText) {
                // COPY text cannot carry these raw: the row goes to the
                // conflict file, where every value is escaped.
                for (char ch : text)
                    if (ch == '\\' || ch == '\r' || ch == '\n' || ch == '\0' ||
                        (!colDelimiter.empty() && ch == colDelimiter[0])) {
                        m_conflictRowRequest = true;
                        break;
                    }
            }
            if (resolve && conflict && (lineHits || columnHits || scanBoth || target == VQDB_DB_ORA) &&
                !PgFamily(target)) {
                text = EscapedDelimiters(text, colDelimiter, lineDelimiter);
            }
            if (insert && RowRules::InsertsJudged(target)) {
                // The pieces of one quoted literal of the family, as the row
                // writer writes a shorter value.
                if (!opened) {
                    out += InsertLiteral::Opening(MySqlFamily(target));
                    opened = true;
                }
                InsertLiteral::Append(out, text);
            } else if (insert) {
                if (!opened) {
                    out += '\'';
                    opened = true;
                }
                for (char ch : text) {
                    if (ch == '\0')
                        break;
                    if (ch == '\'')
                        out += '\'';
                    out += ch;
                }
            } else if (xml) {
                // A value inside an XML element keeps the document
                // well-formed.
                for (char ch : text) {
                    if (ch == '&')
                        out += "&amp;";
                    else if (ch == '<')
                        out += "&lt;";
                    else if (ch == '>')
                        out += "&gt;";
                    else
                        out += ch;
                }
            } else if (pieceEnclose || opened) {
                if (!opened) {
                    out += '"';
                    opened = true;
                }
                for (char ch : text) {
                    if (ch == '"')
                        out += target == 37 && readType == 1 ? '\\' : '"';
                    out += ch;
                }
            } else {
                out.swap(text);
            }
            if (pgText) {
                if (AppendPostgreTextFormat(outputer, out.data(), out.size()) != 0)
                    throw std::runtime_error("WritePostgreTextFormat - error");
            } else if (!emit(out.data(), out.size())) {
                return writeFailed(out.data(), out.size());
            }
        }
        if (rc == 0)
            break;
    }

    // ---- end of the value ---------------------------------------------------------------
    if (scanText && !isNull && (!scan.Valid() || (PgFamily(target) && scan.HasNul())))
        RejectNotText(c, firstBytes.data(), std::max(valueBytes, firstBytes.size()), scan.Valid());
    if (numberCheck && !isNull && !m_rejectRowRequest)
        RejectNotNumber(c, numberBytes, target);
    if (numberCheck && !isNull && !m_rejectRowRequest)
        RejectLongerThanColumn(c, numberBytes, lengthUnits - (c->targetPadded ? std::min(trailingBlanks, lengthUnits) : 0));
    if (byteLength && !isNull && !m_rejectRowRequest) {
        static const char kHex[] = "0123456789ABCDEF";
        std::string shown = "(bytes X'";
        for (const char b : byteStart)
            shown += std::string{kHex[(static_cast<unsigned char>(b) >> 4) & 15], kHex[static_cast<unsigned char>(b) & 15]};
        shown += byteUnits > byteStart.size() ? "...')" : "')";
        RejectLongerThanColumn(c, shown, byteUnits);
    }
    if (numberCheck && !isNull && !m_rejectRowRequest && c->ValueChecked())
        RejectNoTargetValue(c, numberBytes, realRead);
    if (pairUnread && !isNull && !m_rejectRowRequest) {
        // A real whose pair did not read as a double: any bytes written for
        // it could be another's.
        m_rejectRowRequest = m_conflictRowRequest = true;
        CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: a real could not be read back "
                               "as its double; the row is not loaded.",
                               m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1);
    }
    if (!carry.empty()) {
        std::string out;
        if (opened && insert && RowRules::InsertsJudged(target)) {
            InsertLiteral::Append(out, carry);
        } else {
            for (char ch : carry) {
                if (opened && ch == (insert ? '\'' : '"'))
                    out += ch;
                out += ch;
            }
        }
        if (!emit(out.data(), out.size()))
            return writeFailed(out.data(), out.size());
    }
    c->lengthIndicator = -1;
    const int outFormat = m_morvane->GetOutFormat();
    if (isNull) {
        // A NULL value must read back as NULL, not as an empty value: each
        // loader's own NULL form is written in the value's place.
        const char* form = nullptr;
        if (insert)
            form = "NULL";
        else if (PgFamily(target) && (outFormat == 0 || outFormat == 2 || postgresWriters))
            form = "\\N";
        else if ((MySqlFamily(target) || target == 42) && (outFormat == 0 || outFormat == 2))
            form = "NULL";
        if (form) {
            if (!emit(form, std::strlen(form)))
                return writeFailed(nullptr, 4);
        }
    } else {
        const char* closing = insertBytea || insertBinary || (insert && opened) ? "'" : opened ? "\"" : nullptr;
        if (closing && !emit(closing, 1))
            return writeFailed(closing, 1);
        if (quote && !emit("\"", 1))
            return writeFailed("\"", 1);
    }
    if (lineHits)
        ++m_rowDelimiterRows;
    if (columnHits)
        ++m_columnDelimiterRows;
    m_lobReference[0] = '\0';
    return m_lobReference;
}
