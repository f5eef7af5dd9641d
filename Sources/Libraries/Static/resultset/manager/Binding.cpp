// Binding every result column so that each fetch leaves its value as text:
// character or wide text of a generous width, doubles and timestamp
// structures that the fetch formats, bytes for a few columns, and a buffer
// without binding for long data.
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"
#include "texthelpers/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <thread>

namespace {

bool Present(const char* format) { return format && *format; }

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsPgFamily(std::int64_t t) { return t == 8 || t == 9 || t == 10 || t == 39 || t == 48 || t == 49 || t == 58; }

bool IsTextType(short t)
{
    return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR;
}

// The longest text of a PostgreSQL numeric without declared precision:
// 131,072 digits before the point, 16,383 after, a sign and the point.
constexpr std::int64_t kPgNumericText = 131072 + 16383 + 3;

// A declared width beyond this is no width worth a buffer of its own.
constexpr std::int64_t kLongestBoundText = 1 << 20;

} // namespace

short CODBCManager::BindColumnsToChar(const char* excludedList, bool convertFloats, const char* datetimeFormat,
                                      const char* dateFormat, const char* timeFormat, bool wideText)
{
    CDatabaseApi* api = Api();
    if (!api)
        return -1;
    const DB_VERSION_INFO source = Source();
    const std::int64_t src = source.dbmsType;
    const std::int64_t target = m_target.dbmsType;
    Vqe::U8CString charset, codePage;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "CHARACTER_SET", charset);
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "CODE_PAGE", codePage);
    bool utf8 = false;
    if (charset.CollateNoCase("utf8") == 0 && (target == VQDB_DB_MySQL || target == 37 || target == 130))
        utf8 = true;
    else if (codePage.CollateNoCase("65001 (UTF-8)") == 0 && target == VQDB_DB_MSSQL)
        utf8 = true;
    CLogWrapper::WriteTrace("\n");
    m_stampsAsText.clear();
    EndRowBlock(true);
    const bool stampsAsText = TextAsUtf8() && StampsAsTextAllowed();

    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        RSColumnDesc& c = m_columns[i];
        if (c.sqlType == 0) {
            c.excluded = true;
            continue;
        }
        if (Present(excludedList) && isWordInString(excludedList, c.GetColName())) {
            c.excluded = true;
            if (c.longData && m_longDataCount > 0) {
                --m_longDataCount;
                if (c.lobKind == 2)
                    --m_byteLobCount;
                else
                    --m_textLobCount;
            }
            continue;
        }
        if (c.longData) {
            // Room for a chunk turned from UTF-16 into UTF-8, with a header.
            c.AllocateBuffer(65500, 65500 * 3 / 2 + 8);
            continue;
        }
        // B1
        if (std::find(m_geometryColumns.begin(), m_geometryColumns.end(), i) != m_geometryColumns.end())
            c.displaySize = 8;
        const std::string typeName = Upper(c.GetTypeName());
        if (src == VQDB_DB_INFORMIX && target == VQDB_DB_MSSQL && typeName.find("DATETIME HOUR TO FRACTION") != std::string::npos)
            c.sqlType = SQL_TYPE_TIME;
        const short t = c.sqlType;
        const bool recognised = src != kVQDBUnknownDatabaseType;
        const bool fraction = c.flag(RSColumnDesc::kDatetimeWithFraction);
        void* target_value = nullptr;
        // B2, B3
        enum { kDouble, kStamp, kChar } kind = kChar;
        if (convertFloats && (t == SQL_FLOAT || t == SQL_REAL || t == SQL_DOUBLE))
            kind = kDouble;
        else if (t == SQL_TIMESTAMP || t == SQL_TYPE_TIMESTAMP) {
            if (Present(datetimeFormat)) {
                c.valueFormat = datetimeFormat;
                kind = kStamp;
            } else if (recognised && target == 4) {
                c.valueFormat = fraction ? "YYYY-MM-DD HH24:MI:SS.FFF" : "YYYY-MM-DD HH24:MI:SS";
                kind = kStamp;
            }
        } else if (t == SQL_DATE || t == SQL_TYPE_DATE) {
            if (Present(dateFormat)) {
                c.valueFormat = dateFormat;
                kind = kStamp;
            } else if (recognised && target == 4) {
                c.valueFormat = "YYYY-MM-DD";
                kind = kStamp;
            }
        } else if (t == SQL_TIME || t == SQL_TYPE_TIME) {
            if (Present(timeFormat)) {
                c.valueFormat = timeFormat;
                kind = kStamp;
            } else if (c.flag(RSColumnDesc::kTimeAsNumber) || (recognised && (target == VQDB_DB_MSSQL || target == 4))) {
                std::string format = "HH24:MI:SS";
                if (fraction) {
                    if (src == VQDB_DB_INFORMIX && target == VQDB_DB_MSSQL && typeName.find("DATETIME") != std::string::npos) {
                        if (c.decimalDigits > 0)
                            format += "." + std::string(static_cast<std::size_t>(c.decimalDigits), 'F');
                    } else
                        format += ".FFF";
                }
                c.valueFormat = format;
                kind = kStamp;
            }
        }
        SQLLEN length = 0;
        if (kind == kDouble) {
            c.AllocateBuffer(2 * c.displaySize + 1, std::max<std::int64_t>(2 * c.displaySize + 1, 40));
            target_value = &c.doubleValue;
            c.bindType = SQL_C_DOUBLE;
            length = 8;
            c.numberFormat = t == SQL_REAL ? "%.7g" : "%.15g";
            m_floatFormatting = true;
        } else if (kind == kStamp) {
            c.bindType = SQL_C_TIMESTAMP;
            length = 16;
            const std::int64_t formatLength = static_cast<std::int64_t>(c.valueFormat.GetLengthBytes());
            const std::int64_t textLength =
                (t == SQL_TIMESTAMP || t == SQL_TYPE_TIMESTAMP) ? std::max(formatLength, c.displaySize) : formatLength;
            // A format's text can be longer than the format (MON, YYYY of
            // long years): the buffer holds the longest text.
            c.AllocateBuffer(textLength + 1, std::max<std::int64_t>(textLength + 1, formatLength * 2 + 16));
            target_value = &c.timestamp;
            m_dateFormatting = true;
        } else {
            // B4
            std::int64_t size = c.displaySize + 1;
            bool utf8Road = false;
            const bool numeric = (t >= SQL_NUMERIC && t <= SQL_DOUBLE) || t == -114;
            if (c.flag(RSColumnDesc::kBytesBinding)) {
                c.bindType = SQL_C_BINARY;
            } else {
                if (src == 88 && (t == SQL_TYPE_TIMESTAMP || t == SQL_CHAR || t == SQL_VARCHAR))
                    size *= 2;
                else if (src == VQDB_DB_ORA && t == SQL_TYPE_TIMESTAMP)
                    size += 3;
                if (src == VQDB_DB_INFORMIX && t == SQL_DECIMAL) {
                    size += 1;
                    if (c.flag(RSColumnDesc::kCharacterTarget))
                        size = std::max<std::int64_t>(c.displaySize + 1, 32768);
                } else if (t == SQL_CHAR || t == SQL_WCHAR || t == SQL_VARCHAR || t == SQL_WVARCHAR ||
                           c.flag(RSColumnDesc::kCharacterTarget))
                    size = std::max<std::int64_t>(c.displaySize + 1, 32768);
                // Numbers of unconstrained precision are longer than any
                // display size the driver can give.
                if (IsPgFamily(src) && (t == SQL_NUMERIC || t == SQL_DECIMAL))
                    size = std::max(size, kPgNumericText + 1);
                const bool informixNumber = numeric && src == VQDB_DB_INFORMIX;
                if (c.forBitData) {
                    c.bindType = SQL_C_BINARY;
                    CLogWrapper::WriteTraceF("Binding for bit data column bind type %d.\n", c.bindType);
                } else if (!c.flag(RSColumnDesc::kGuidAsBytes)) {
                    c.bindType = informixNumber ? SQL_C_CHAR : m_charBindType;
                    if (!(target == VQDB_DB_POSTGRESQL || target == 10 || src == VQDB_DB_POSTGRESQL) &&
                        src != VQDB_DB_MySQL && t != SQL_CHAR && t != SQL_VARCHAR) {
                        const bool keep = (t == SQL_WVARCHAR && (src == VQDB_DB_ORA || target == VQDB_DB_ORA)) ||
                                          (t == SQL_WCHAR && target == VQDB_DB_ORA);
                        if (!keep)
                            c.bindType = SQL_C_CHAR;
                    }
                    if (wideText)
                        c.bindType = SQL_C_WCHAR;
                }
                const bool utf16Target =
                    c.flag(RSColumnDesc::kGraphicTarget) || c.flag(RSColumnDesc::kUnivarcharTarget);
                if (!informixNumber && TextAsUtf8() && !utf16Target &&
                    (c.bindType == SQL_C_WCHAR || c.bindType == SQL_C_CHAR)) {
                    // The MySQL family's driver turns some text into wrong
                    // UTF-16 (a unit whose low byte is D8-DB ends the value),
                    // while its UTF-8 on the utf8mb4 connection is whole: the
                    // text is read as it is sent, at its declared width of up
                    // to four bytes a character. A longer value is a
                    // truncation the fetch reports.
                    c.bindType = SQL_C_CHAR;
                    const std::int64_t width = std::max(c.displaySize, static_cast<std::int64_t>(c.columnSize));
                    if (IsTextType(t) && width > 0 && width < kLongestBoundText)
                        size = width * 4 + 1;
                    // A TIME runs from -838:59:59 to 838:59:59: its display
                    // size counts two hour digits and no sign, so a value
                    // of 100 hours or more, or a negative one, was cut.
                    if (t == SQL_TIME || t == SQL_TYPE_TIME)
                        size = std::max(size, c.displaySize + 3);
                    utf8Road = true;
                } else if (!informixNumber) {
                    if (utf16Target || utf8) {
                        c.bindType = SQL_C_WCHAR;
                        size *= 4;
                    } else if (c.bindType == SQL_C_WCHAR)
                        size *= 4;
                }
                if (c.flag(RSColumnDesc::kUniqueidentifierTarget) && (t == SQL_INTEGER || t == SQL_SMALLINT))
                    size = 37;
            }
            // Room beyond the bound length for the value rules that grow a
            // value in place (bytes as hex): a bound buffer cannot grow.
            c.AllocateBuffer(size, utf8Road ? 2 * size + 16 : size + 1);
            target_value = c.buffer();
            length = static_cast<SQLLEN>(size);
        }
        c.bufferLength = kind == kChar ? length : c.bufferLength;
        // A DATETIME or TIMESTAMP of its declared form (display size 19,
        // or 20 plus its fraction digits) read as UTF-8 text: the driver
        // fills a timestamp structure and the fetch writes the text (the
        // column stays SQL_C_CHAR for everything that reads it).
        SQLSMALLINT driverType = static_cast<SQLSMALLINT>(c.bindType);
        if (kind == kChar && stampsAsText && c.bindType == SQL_C_CHAR && (t == SQL_TIMESTAMP || t == SQL_TYPE_TIMESTAMP) &&
            c.decimalDigits >= 0 && c.decimalDigits <= 6 &&
            c.displaySize == 19 + (c.decimalDigits > 0 ? c.decimalDigits + 1 : 0) && c.bufferLength > c.displaySize &&
            !c.flag(RSColumnDesc::kBytesBinding) && !c.forBitData) {
            driverType = SQL_C_TYPE_TIMESTAMP;
            target_value = &c.timestamp;
            length = sizeof(TIMESTAMP_STRUCT);
            m_stampsAsText.push_back(i);
        }
        // B5
        CLogWrapper::WriteTraceF("Binding Column: %d, %s, %d, %d\n", c.columnNumber, c.GetColName(), driverType,
                                 static_cast<int>(length));
        const short rc = api->SQLBindCol(m_statement, c.columnNumber, driverType, target_value, length, &c.lengthIndicator);
        if (rc != SQL_SUCCESS) {
            SetErrorMessage(SQL_HANDLE_STMT, m_statement);
            extract_error(api, m_statement, SQL_HANDLE_STMT);
            return rc;
        }
    }
    return stampsAsText ? BindRowBlock() : 0;
}

CODBCManager::BlockReader::~BlockReader()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stop = true;
    }
    changed.notify_all();
    if (thread.joinable())
        thread.join();
}

void CODBCManager::StopBlockReader()
{
    if (!m_block.reader)
        return;
    // The reader finishes the fetch it is in and leaves the statement.
    m_block.reader.reset();
}

void CODBCManager::EndRowBlock(bool statementKept)
{
    StopBlockReader();
    // A statement that is bound again reads one row a fetch once more: its
    // old array size would write a block into buffers of one row.
    if (m_block.active && statementKept && m_statement) {
        ::SQLSetStmtAttr(static_cast<SQLHSTMT>(m_statement), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        ::SQLSetStmtAttr(static_cast<SQLHSTMT>(m_statement), SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        ::SQLSetStmtAttr(static_cast<SQLHSTMT>(m_statement), SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        ::SQLSetStmtAttr(static_cast<SQLHSTMT>(m_statement), SQL_ATTR_ROW_BIND_OFFSET_PTR, nullptr, 0);
        // Nor may a column stay bound to the block's arrays.
        if (CDatabaseApi* api = Api())
            api->SQLFreeStmt(m_statement, SQL_UNBIND);
    }
    m_block = RowBlock{};
}

short CODBCManager::BindRowBlock()
{
    CDatabaseApi* api = Api();
    if (!api || !m_statement || m_longDataCount > 0 || m_slices.active || m_floatFormatting || m_dateFormatting ||
        !m_geometryColumns.empty())
        return 0;
    std::vector<BlockColumn> columns;
    std::int64_t rowBytes = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const RSColumnDesc& c = m_columns[i];
        if (c.excluded)
            continue;
        const bool stamp = std::find(m_stampsAsText.begin(), m_stampsAsText.end(), i) != m_stampsAsText.end();
        if (c.longData || !c.buffer() || c.bufferLength <= 1 ||
            (!stamp && c.bindType != SQL_C_CHAR && c.bindType != SQL_C_BINARY))
            return 0;
        BlockColumn b;
        b.index = i;
        b.number = c.columnNumber;
        b.stamp = stamp && c.nullable == SQL_NO_NULLS;
        b.type = b.stamp ? SQL_C_TYPE_TIMESTAMP : static_cast<SQLSMALLINT>(c.bindType);
        b.width = b.stamp ? static_cast<SQLLEN>(sizeof(TIMESTAMP_STRUCT)) : static_cast<SQLLEN>(c.bufferLength);
        rowBytes += b.width + static_cast<std::int64_t>(sizeof(SQLLEN));
        columns.push_back(b);
    }
    // As many rows as fit a few megabytes, up to 500; a row too wide for
    // a block worth having is read one a fetch. Each of the slots holds
    // one block.
    constexpr std::int64_t kBlockBytes = 4 << 20;
    const std::int64_t rows =
        rowBytes > 0 ? std::min<std::int64_t>(static_cast<std::int64_t>(kMostBlockRows), kBlockBytes / rowBytes) : 0;
    if (columns.empty() || rows < 16)
        return 0;
    const auto statement = static_cast<SQLHSTMT>(m_statement);
    if (!SQL_SUCCEEDED(::SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE,
                                        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_BIND_BY_COLUMN)), 0)) ||
        !SQL_SUCCEEDED(::SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE,
                                        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)), 0))) {
        m_block = RowBlock{};
        return 0;
    }
    m_block.active = true;
    m_block.size = static_cast<SQLULEN>(rows);
    m_block.columns = std::move(columns);
    // Each slot: every column's values, then its indicators, each part on
    // a boundary of 64 bytes.
    const auto rounded = [](std::size_t n) { return (n + 63) & ~std::size_t{63}; };
    std::size_t at = 0;
    for (BlockColumn& b : m_block.columns) {
        b.valuesAt = at;
        at += rounded(static_cast<std::size_t>(rows * b.width));
        b.indicatorsAt = at;
        at += rounded(static_cast<std::size_t>(rows) * sizeof(SQLLEN));
    }
    m_block.slotBytes = at;
    m_block.arena = std::make_unique<char[]>(at * kBlockSlots);
    m_block.slots.resize(kBlockSlots);
    for (std::size_t k = 0; k < kBlockSlots; ++k) {
        m_block.slots[k].at = k * at;
        m_block.slots[k].status.assign(static_cast<std::size_t>(rows), SQL_ROW_NOROW);
    }
    m_block.target = std::make_unique<BlockTarget>();
    BlockTarget& target = *m_block.target;
    if (!SQL_SUCCEEDED(::SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &target.fetched, 0)) ||
        !SQL_SUCCEEDED(::SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, target.status, 0)) ||
        !SQL_SUCCEEDED(::SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_OFFSET_PTR, &target.bindOffset, 0))) {
        EndRowBlock(true);
        return 0;
    }
    for (const BlockColumn& b : m_block.columns) {
        char* values = m_block.arena.get() + b.valuesAt;
        auto* indicators = reinterpret_cast<SQLLEN*>(m_block.arena.get() + b.indicatorsAt);
        const short rc = api->SQLBindCol(m_statement, b.number, b.type, values, b.width, indicators);
        if (rc != SQL_SUCCESS) {
            SetErrorMessage(SQL_HANDLE_STMT, m_statement);
            extract_error(api, m_statement, SQL_HANDLE_STMT);
            EndRowBlock(true);
            return rc;
        }
    }
    // A DATETIME that may be NULL is read as the driver's text in a block.
    m_stampsAsText.erase(std::remove_if(m_stampsAsText.begin(), m_stampsAsText.end(),
                                        [&](std::size_t i) { return m_columns[i].nullable != SQL_NO_NULLS; }),
                         m_stampsAsText.end());
    CLogWrapper::WriteTraceF("Rows are fetched %d at a time.\n", static_cast<int>(rows));
    return 0;
}

void CODBCManager::FetchBlock(BlockSlot& slot, const BlockHandles& handles)
{
    slot.fetched = 0;
    slot.diagnostics.clear();
    slot.nextDiagnostic = 0;
    CDatabaseApi* api = handles.api;
    if (!api) {
        slot.rc = SQL_ERROR;
        return;
    }
    BlockTarget& target = *m_block.target;
    target.bindOffset = static_cast<SQLLEN>(slot.at);
    target.fetched = 0;
    slot.rc = api->SQLFetch(handles.statement);
    slot.fetched = target.fetched;
    if (SQL_SUCCEEDED(slot.rc))
        std::copy(target.status, target.status + slot.status.size(), slot.status.begin());
    if (slot.rc == SQL_SUCCESS || slot.rc == SQL_NO_DATA)
        return;
    // What the driver said of this fetch, read now: the next fetch clears it.
    for (int record = 0; record < 64; ++record) {
        Vqe::U8CString state, message;
        SQLINTEGER native = 0;
        const short rc = api->SQLErrorW(handles.environment, handles.connection, handles.statement, state, &native,
                                        message);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        slot.diagnostics.push_back(message);
    }
}

void CODBCManager::ReadBlocks(BlockReader& reader, const BlockHandles& handles)
{
    for (;;) {
        std::size_t k = 0;
        {
            std::unique_lock<std::mutex> guard(reader.lock);
            reader.changed.wait(guard, [&] { return reader.stop || !reader.free.empty(); });
            if (reader.stop)
                return;
            k = reader.free.front();
            reader.free.pop_front();
        }
        BlockSlot& slot = m_block.slots[k];
        try {
            FetchBlock(slot, handles);
        } catch (...) {
            // No memory for the driver's words: the block fails, and the
            // row loop with it, instead of the process.
            slot.rc = SQL_ERROR;
            slot.fetched = 0;
        }
        const bool last = !SQL_SUCCEEDED(slot.rc) || slot.fetched == 0 || slot.fetched > m_block.size;
        {
            std::lock_guard<std::mutex> guard(reader.lock);
            reader.filled.push_back(k);
        }
        reader.changed.notify_all();
        // Nothing is fetched after the driver's last block or an error: the
        // row loop decides whether to read on, as it did one fetch at a time.
        if (last)
            return;
    }
}

short CODBCManager::NextBlockRow()
{
    BlockSlot* slot = m_block.current < m_block.slots.size() ? &m_block.slots[m_block.current] : nullptr;
    if (!slot || m_block.next >= slot->fetched || !SQL_SUCCEEDED(slot->rc)) {
        if (!m_block.reader) {
            // The first fetch of a run of blocks: the reader starts with
            // every slot free.
            m_block.reader = std::make_unique<BlockReader>();
            for (std::size_t k = 0; k < m_block.slots.size(); ++k)
                m_block.reader->free.push_back(k);
            m_block.current = kBlockSlots;
            slot = nullptr;
            // The reader is handed what it uses of the connection: nothing
            // of the manager that the row loop changes is read on its thread.
            BlockHandles handles;
            handles.api = Api();
            handles.environment = Link() ? Link()->GetEnv() : nullptr;
            handles.connection = ConnectionHandle();
            handles.statement = m_statement;
            BlockReader* reader = m_block.reader.get();
            reader->thread = std::thread([this, reader, handles] { ReadBlocks(*reader, handles); });
        }
        BlockReader& reader = *m_block.reader;
        {
            std::unique_lock<std::mutex> guard(reader.lock);
            if (slot)
                reader.free.push_back(m_block.current);
            reader.changed.notify_all();
            reader.changed.wait(guard, [&] { return !reader.filled.empty(); });
            m_block.current = reader.filled.front();
            reader.filled.pop_front();
        }
        slot = &m_block.slots[m_block.current];
        m_block.next = 0;
        if (!SQL_SUCCEEDED(slot->rc) || slot->fetched == 0 || slot->fetched > m_block.size) {
            // The reader has ended with this block: a later fetch starts
            // another run.
            m_block.reader.reset();
            if (!SQL_SUCCEEDED(slot->rc))
                return slot->rc;
            slot->fetched = 0;
            return SQL_NO_DATA;
        }
    }
    const std::size_t r = static_cast<std::size_t>(m_block.next++);
    const char* arena = m_block.arena.get() + slot->at;
    for (const BlockColumn& b : m_block.columns) {
        RSColumnDesc& c = m_columns[b.index];
        const char* value = arena + b.valuesAt + r * static_cast<std::size_t>(b.width);
        SQLLEN n = 0;
        std::memcpy(&n, arena + b.indicatorsAt + r * sizeof(SQLLEN), sizeof n);
        c.lengthIndicator = n;
        if (b.stamp) {
            std::memcpy(&c.timestamp, value, sizeof c.timestamp);
            continue;
        }
        char* out = c.buffer();
        if (n == SQL_NULL_DATA) {
            out[0] = '\0';
            continue;
        }
        // What the driver put in the row's slot, as it would have put it in
        // the column's own buffer (a longer length is a truncation the
        // fetch's check reports).
        const bool bytes = c.bindType == SQL_C_BINARY;
        const SQLLEN room = bytes ? b.width : b.width - 1;
        const SQLLEN copy = n == SQL_NO_TOTAL || n > room ? room : std::max<SQLLEN>(n, 0);
        std::memcpy(out, value, static_cast<std::size_t>(copy));
        if (!bytes)
            out[copy] = '\0';
    }
    const SQLUSMALLINT status = slot->status[r];
    if (status == SQL_ROW_ERROR)
        return SQL_ERROR;
    return status == SQL_ROW_SUCCESS_WITH_INFO ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

void CODBCManager::TakeBlockDiagnostic()
{
    m_lastError = Vqe::U8CString();
    if (m_block.current >= m_block.slots.size())
        return;
    BlockSlot& slot = m_block.slots[m_block.current];
    if (slot.nextDiagnostic < slot.diagnostics.size())
        m_lastError = slot.diagnostics[slot.nextDiagnostic++];
}

bool CODBCManager::StampsAsTextAllowed()
{
    CDatabaseApi* api = Api();
    void* connection = ConnectionHandle();
    if (!api || !connection)
        return false;
    // What the text is made from was checked against this driver's own
    // text (zero dates and dates with zero parts included); another
    // driver keeps its text.
    char name[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(api->SQLGetInfo(connection, SQL_DRIVER_NAME, name, sizeof name - 1, &length)))
        return false;
    std::string driver = name;
    for (char& ch : driver)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (driver.find("maodbc") == std::string::npos)
        return false;
    // A value the structure cannot carry is read again as text, after the
    // fetch, from its bound column.
    SQLUINTEGER extensions = 0;
    if (!SQL_SUCCEEDED(api->SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)))
        return false;
    return (extensions & SQL_GD_BOUND) != 0 && (extensions & SQL_GD_ANY_ORDER) != 0 &&
           (extensions & SQL_GD_ANY_COLUMN) != 0;
}

namespace {

char* Digits(char* out, unsigned value, int width)
{
    for (int k = width - 1; k >= 0; --k) {
        out[k] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

// "YYYY-MM-DD HH:MM:SS" and, with fraction digits, "." and that many of the
// microseconds' six: the text of the driver's client library. False for a
// value that text would not hold as it is.
bool StampText(const TIMESTAMP_STRUCT& v, int digits, char* out, std::size_t& length)
{
    if (v.year < 0 || v.year > 9999 || v.month > 99 || v.day > 99 || v.hour > 99 || v.minute > 99 || v.second > 99 ||
        v.fraction >= 1000000000u || v.fraction % 1000u != 0)
        return false;
    char* p = out;
    p = Digits(p, static_cast<unsigned>(v.year), 4);
    *p++ = '-';
    p = Digits(p, v.month, 2);
    *p++ = '-';
    p = Digits(p, v.day, 2);
    *p++ = ' ';
    p = Digits(p, v.hour, 2);
    *p++ = ':';
    p = Digits(p, v.minute, 2);
    *p++ = ':';
    p = Digits(p, v.second, 2);
    if (digits > 0) {
        char micro[6];
        Digits(micro, v.fraction / 1000u, 6);
        *p++ = '.';
        std::memcpy(p, micro, static_cast<std::size_t>(digits));
        p += digits;
    }
    *p = '\0';
    length = static_cast<std::size_t>(p - out);
    return true;
}

} // namespace

short CODBCManager::WriteStampsAsText()
{
    CDatabaseApi* api = Api();
    for (const std::size_t i : m_stampsAsText) {
        RSColumnDesc& c = m_columns[i];
        char* out = c.buffer();
        std::size_t length = 0;
        if (c.lengthIndicator != SQL_NULL_DATA && StampText(c.timestamp, c.decimalDigits, out, length)) {
            c.lengthIndicator = static_cast<SQLLEN>(length);
            continue;
        }
        if (m_block.active) {
            // In a block only NOT NULL columns are read as structures, and
            // the driver gives NULL for the date whose every part is zero.
            if (c.lengthIndicator == SQL_NULL_DATA && c.nullable == SQL_NO_NULLS) {
                static const char kZero[] = "0000-00-00 00:00:00.000000";
                length = 19 + (c.decimalDigits > 0 ? static_cast<std::size_t>(c.decimalDigits) + 1 : 0);
                std::memcpy(out, kZero, length);
                out[length] = '\0';
                c.lengthIndicator = static_cast<SQLLEN>(length);
                continue;
            }
            SetErrorMessageF("The value of column %s could not be read as text.", c.GetColName());
            return SQL_ERROR;
        }
        // A zero date arrives as NULL in the structure and as its text in
        // characters: what is NULL is told by the text.
        SQLLEN indicator = SQL_NULL_DATA;
        const short rc = api ? api->SQLGetData(m_statement, c.columnNumber, SQL_C_CHAR, out, c.bufferLength, &indicator)
                             : SQL_ERROR;
        if (!SQL_SUCCEEDED(rc) || indicator == SQL_NO_TOTAL || indicator >= c.bufferLength) {
            if (!SQL_SUCCEEDED(rc))
                SetErrorMessage(SQL_HANDLE_STMT, m_statement);
            SetErrorMessageF("The value of column %s could not be read as text. %s", c.GetColName(), m_lastError.c_str());
            out[0] = '\0';
            c.lengthIndicator = SQL_NULL_DATA;
            return SQL_ERROR;
        }
        c.lengthIndicator = indicator;
    }
    return SQL_SUCCESS;
}
