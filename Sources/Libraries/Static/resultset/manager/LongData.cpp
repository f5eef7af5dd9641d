// Long values read after the fetch: chunk by chunk for the LOB writer, or
// whole into a new bind buffer, and LOB files that a select list wrote; a
// value the row holds no room for is read from slices of its own row.
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"
#include "text/SystemError.h"
#include "parserglue/VQDBConverterHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <strings.h>
#include <unistd.h>

namespace {

constexpr long kChunk = 65500;
// The least room a value's first read asks for, the width of a usual
// value: a driver may fill all the room it is given (SQLite's pads it with
// zeros), so a short value's read costs the room, not the value; a value
// longer than the room goes on in chunks, and the column's next value is
// given the room this one took.
constexpr long kFirstPiece = 256;

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

short CODBCManager::FileChunkRead(RSColumnDesc* c, const char* fileName)
{
    if (fileName) {
        const std::size_t n = std::min<std::size_t>(std::strlen(fileName), static_cast<std::size_t>(c->capacity()) - 1);
        std::memcpy(c->buffer(), fileName, n);
        c->buffer()[n] = '\0';
    }
    if (c->lengthIndicator == -1)
        return 0;
    if (!m_lobFile) {
        m_lobFileName = Vqe::U8CString(c->buffer());
        m_lobFile = std::fopen(m_lobFileName.c_str(), "rb");
        if (!m_lobFile) {
            CLogWrapper::WriteTraceF("\nFile %s not found. Trying to update file name.", m_lobFileName.c_str());
            std::string shorter = m_lobFileName.str();
            if (!shorter.empty())
                shorter.pop_back();
            m_lobFile = std::fopen(shorter.c_str(), "rb");
            if (!m_lobFile) {
                CSystemError error;
                SetErrorMessage(error.GetErrorMessage(m_lobFileName.c_str()));
                return -1;
            }
            m_lobFileName = Vqe::U8CString(shorter);
        }
    }
    const std::size_t got = std::fread(c->buffer(), 1, kChunk, m_lobFile);
    if (got == 0) {
        // A file whose size is a multiple of a chunk ends with an empty read:
        // the value was complete with the previous chunk.
        const bool continuing = std::ftell(m_lobFile) > 0;
        std::fclose(m_lobFile);
        m_lobFile = nullptr;
        if (continuing) {
            ::unlink(m_lobFileName.c_str());
            c->lengthIndicator = 0;
            return 0;
        }
        return -1;
    }
    c->lengthIndicator = static_cast<SQLLEN>(got);
    if (got == static_cast<std::size_t>(kChunk))
        return 1;
    std::fclose(m_lobFile);
    m_lobFile = nullptr;
    ::unlink(m_lobFileName.c_str());
    return 0;
}

long CODBCManager::FirstPieceRoom(const RSColumnDesc& c, long terminator) const
{
    const long last = c.columnNumber < m_longWidths.size() ? m_longWidths[c.columnNumber] : 0;
    long room = kFirstPiece;
    while (room < last + terminator && room < kChunk)
        room *= 2;
    return std::min(room, kChunk);
}

void CODBCManager::NoteLongWidth(const RSColumnDesc& c, long bytes)
{
    if (m_longWidths.size() <= c.columnNumber)
        m_longWidths.resize(static_cast<std::size_t>(c.columnNumber) + 1, 0);
    m_longWidths[c.columnNumber] = bytes;
}

const CODBCManager::LongTextOptions& CODBCManager::LongTextOptionsOfStatement()
{
    if (!m_longTextOptions.read) {
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "CHAR_DATA_CASE", m_longTextOptions.dataCase);
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "DB_LOCALE", m_longTextOptions.locale);
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "CHARACTER_SET", m_longTextOptions.charset);
        m_longTextOptions.lower = m_longTextOptions.dataCase.CollateNoCase("LOWER") == 0;
        m_longTextOptions.upper = m_longTextOptions.dataCase.CollateNoCase("UPPER") == 0;
        m_longTextOptions.read = true;
    }
    return m_longTextOptions;
}

short CODBCManager::SQLGetData(RSColumnDesc* c, short requested, const char* fileName, bool utf8Header)
{
    if (!c || !c->buffer())
        return -1;
    if (fileName || c->typeExtension == 50)
        return FileChunkRead(c, fileName);
    // A chunk needs the long-data buffer: a bound column's buffer is the
    // driver's and may be smaller than a chunk.
    if (!c->longData || c->capacity() < kChunk + 1) {
        SetErrorMessageF("Column %s is bound and cannot be read in pieces", c->GetColName());
        return -1;
    }
    short readType = requested;
    if (requested == -1) {
        if (c->lobKind == 2)
            readType = SQL_C_BINARY;
        else if (ExtractAsUnicode(*c))
            readType = SQL_C_WCHAR;
        else
            readType = SqliteSource() || TextAsUtf8() ? SQL_C_CHAR : static_cast<short>(m_charBindType);
    } else if (requested == 1) {
        readType = SqliteSource() || TextAsUtf8() ? SQL_C_CHAR : static_cast<short>(m_charBindType);
        if (c->lobKind == 2 && m_charBindType == SQL_C_WCHAR && m_target.dbmsType == VQDB_DB_MSSQL)
            readType = SQL_C_CHAR;
    }
    CDatabaseApi* api = Api();
    // A high surrogate that ended the previous chunk starts this one.
    const int carried = readType == SQL_C_WCHAR ? c->carryLength : 0;
    if (carried)
        std::memcpy(c->buffer(), c->carry, static_cast<std::size_t>(carried));
    c->carryLength = 0;
    const long terminator = readType == SQL_C_WCHAR ? 2 : readType == SQL_C_BINARY ? 0 : 1;
    // A value's first read asks for the room its column's last value took;
    // the pieces after it for whole chunks.
    const bool firstPiece = m_pieceColumn != c->columnNumber;
    if (firstPiece)
        m_pieceBytes = 0;
    const long room = firstPiece ? FirstPieceRoom(*c, terminator) : kChunk - carried;
    long valid = 0;
    bool isNull = false;
    const short rc = ReadLongPiece(c, readType, c->buffer() + carried, room, terminator, valid, isNull);
    if ((rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && !isNull) {
        m_pieceBytes += valid;
        if (rc == SQL_SUCCESS)
            NoteLongWidth(*c, m_pieceBytes);
    }
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        if (rc == SQL_NO_DATA && carried) {
            // Only the carried half is left: a lone surrogate, dropped.
            c->lengthIndicator = 0;
            return 0;
        }
        extract_error(api, m_statement, SQL_HANDLE_STMT);
        // A slice's failure has said what failed already.
        if (!m_sliceFailed)
            SetErrorMessage(SQL_HANDLE_STMT, m_statement);
        return rc;
    }
    c->longDataReadType = readType;
    if (isNull) {
        c->lengthIndicator = -1;
        return rc;
    }
    c->lengthIndicator = valid + carried;
    const LongTextOptions& options = LongTextOptionsOfStatement();
    const bool longText = c->sqlType == SQL_LONGVARCHAR || c->sqlType == SQL_WLONGVARCHAR;
    if (c->lengthIndicator > 0 && readType == SQL_C_WCHAR && longText) {
        if (options.lower)
            c->MakeLower();
        else if (options.upper)
            c->MakeUpper();
    } else if (c->lengthIndicator > 0 && readType == SQL_C_CHAR && longText && TextAsUtf8()) {
        // The text the MySQL family's driver is no longer asked for wide.
        if (options.lower || options.upper)
            c->ChangeUtf8Case(options.upper);
        if (utf8Header && m_charBindType == SQL_C_WCHAR)
            c->InsertUtf8Header();
    }
    if (m_charBindType == SQL_C_WCHAR && readType == SQL_C_WCHAR) {
        const DB_VERSION_INFO source = Source();
        const std::string l = Lower(options.locale.str());
        const Vqe::U8CString& charset = options.charset;
        if (source.dbmsType == VQDB_DB_INFORMIX && m_target.dbmsType == VQDB_DB_POSTGRESQL &&
            (l.find("utf8") != std::string::npos || l.find("57372") != std::string::npos) &&
            (charset.CollateNoCase("UTF-8") == 0 || charset.CollateNoCase("UTF8") == 0))
            c->UpdateWideDataToUTF8();
        else if (!c->flag(RSColumnDesc::kUtf16Output)) {
            c->UpdateDataUTF16toUTF8();
            if (utf8Header)
                c->InsertUtf8Header();
        }
    } else if (c->flag(RSColumnDesc::kEbcdic))
        c->ConvertE2A();
    else if (c->flag(RSColumnDesc::kGraphicTarget) && readType == SQL_C_WCHAR && c->lengthIndicator > 0)
        c->UpdateDataUTF16LEtoUTF16BE();
    return rc;
}

short CODBCManager::SQLGetData(RSColumnDesc* c, CDLOB_TYPE type)
{
    if (!c)
        return -1;
    // The buffer of a bound column belongs to the driver until the
    // statement ends: it is never replaced.
    if (!c->longData) {
        SetErrorMessageF("Column %s is bound and cannot be read as a long value", c->GetColName());
        return -1;
    }
    CDatabaseApi* api = Api();
    short readType;
    if (type == 2)
        readType = SQL_C_BINARY;
    else if (ExtractAsUnicode(*c))
        readType = SQL_C_WCHAR;
    else if (SqliteSource() || Source().dbmsType == VQDB_DB_INFORMIX || TextAsUtf8())
        readType = SQL_C_CHAR;
    else
        readType = static_cast<short>(m_charBindType);
    c->longDataReadType = readType;
    c->lengthIndicator = -1;
    const long terminator = readType == SQL_C_WCHAR ? 2 : readType == SQL_C_BINARY ? 0 : 1;

    // Read in pieces until the driver says the value is complete; each
    // piece keeps what the driver really wrote.
    // The first piece asks for the room of the column's last value, the
    // ones after it for whole chunks; the room is not cleared first, as the
    // driver writes what it holds.
    std::vector<char> value;
    bool isNull = false;
    short rc = 0;
    long room = FirstPieceRoom(*c, terminator);
    std::unique_ptr<char[]> chunk(new char[static_cast<std::size_t>(kChunk)]);
    for (;;) {
        long valid = 0;
        rc = ReadLongPiece(c, readType, chunk.get(), room, terminator, valid, isNull);
        room = kChunk;
        if (rc == SQL_NO_DATA) {
            rc = SQL_SUCCESS;
            break;
        }
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        if (isNull)
            break;
        value.insert(value.end(), chunk.get(), chunk.get() + valid);
        if (rc == SQL_SUCCESS)
            break;
    }
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        extract_error(api, m_statement, SQL_HANDLE_STMT);
        // A slice's failure has said what failed already.
        if (!m_sliceFailed)
            SetErrorMessage(SQL_HANDLE_STMT, m_statement);
        return rc;
    }
    if (isNull)
        return rc;
    NoteLongWidth(*c, static_cast<long>(value.size()));
    // An empty value is empty, not NULL.
    c->AllocateBuffer(static_cast<std::int64_t>(value.size()), static_cast<std::int64_t>(value.size() * 3 / 2 + 8));
    if (!value.empty())
        std::memcpy(c->buffer(), value.data(), value.size());
    c->lengthIndicator = static_cast<SQLLEN>(value.size());
    return rc;
}

// ---- large values in slices -------------------------------------------------------------

namespace {

// Values longer than this many bytes are read in slices unless the option
// says otherwise: well below the 1 MB documents whose whole result would
// otherwise grow with the rows, well above the text most columns hold.
constexpr std::int64_t kDefaultSliceThreshold = 256 * 1024;

// The MySQL family's identifier: backquoted, a backquote doubled.
std::string Backquoted(const std::string& name)
{
    std::string out = "`";
    for (char c : name) {
        out += c;
        if (c == '`')
            out += '`';
    }
    return out + "`";
}

bool NumberKey(short t)
{
    return t == SQL_TINYINT || t == SQL_SMALLINT || t == SQL_INTEGER || t == SQL_BIGINT || t == SQL_DECIMAL ||
           t == SQL_NUMERIC;
}

bool TextKey(short t) { return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR; }

// The key of a row as a literal of the statement that reads its slices:
// digits as they are, text as UTF-8 bytes in hexadecimal under the utf8mb4
// introducer, so that no byte of it can end the literal whatever the
// server's SQL mode says about backslashes.
std::string KeyLiteral(const std::string& key, bool number)
{
    if (number && !key.empty() &&
        key.find_first_not_of("0123456789+-.eE") == std::string::npos)
        return key;
    static const char* digits = "0123456789ABCDEF";
    std::string out = "_utf8mb4 X'";
    for (unsigned char c : key) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + "'";
}

std::string Lowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The table of " from <name>[.<name>]" and nothing else (names plain or
// backquoted), or "" for any other clause.
std::string BareTableReference(const std::string& tail)
{
    std::size_t i = 0;
    auto blanks = [&] {
        while (i < tail.size() && std::isspace(static_cast<unsigned char>(tail[i])))
            ++i;
    };
    blanks();
    if (tail.size() < i + 5 || strncasecmp(tail.c_str() + i, "from", 4) != 0 ||
        !std::isspace(static_cast<unsigned char>(tail[i + 4])))
        return {};
    i += 4;
    blanks();
    const std::size_t start = i;
    for (int part = 0; part < 2; ++part) {
        if (i < tail.size() && tail[i] == '`') {
            for (++i;; ++i) {
                if (i >= tail.size())
                    return {};
                if (tail[i] == '`') {
                    if (i + 1 < tail.size() && tail[i + 1] == '`') {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
            }
        } else {
            const std::size_t word = i;
            while (i < tail.size() && (std::isalnum(static_cast<unsigned char>(tail[i])) || tail[i] == '_' || tail[i] == '$'))
                ++i;
            if (i == word)
                return {};
        }
        if (part == 0 && i < tail.size() && tail[i] == '.')
            ++i;
        else
            break;
    }
    const std::string reference = tail.substr(start, i - start);
    blanks();
    while (i < tail.size() && tail[i] == ';')
        ++i;
    blanks();
    return i == tail.size() ? reference : std::string();
}

} // namespace

Vqe::U8CString CODBCManager::PlainTableOf(const Vqe::U8CString& query)
{
    const std::string q = query.str();
    std::size_t i = 0;
    while (i < q.size() && std::isspace(static_cast<unsigned char>(q[i])))
        ++i;
    if (q.size() < i + 8 || strncasecmp(q.c_str() + i, "select", 6) != 0)
        return {};
    i += 6;
    while (i < q.size() && std::isspace(static_cast<unsigned char>(q[i])))
        ++i;
    if (i >= q.size() || q[i] != '*')
        return {};
    return Vqe::U8CString(BareTableReference(q.substr(i + 1)));
}

Vqe::U8CString CODBCManager::DescribingQuery(const Vqe::U8CString& query)
{
    std::string q = query.str();
    while (!q.empty() && (q.back() == ';' || q.back() == ' ' || q.back() == '\t' || q.back() == '\r' || q.back() == '\n'))
        q.pop_back();
    // On a line of its own: a line comment at the query's end cannot swallow it.
    return Vqe::U8CString(q + "\nLIMIT 0");
}

bool CODBCManager::PlanSlices(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& fromClause)
{
    EndSlices();
    m_slices = SlicePlan{};
    m_slicesTable = table;
    if (!HoldsWholeResults() || !table || fromClause.IsEmpty())
        return false;
    Vqe::U8CString text;
    std::int64_t threshold = kDefaultSliceThreshold;
    if (CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_session.get(), "LOB_SLICE_THRESHOLD", text) &&
        !text.IsEmpty())
        threshold = std::strtoll(text.c_str(), nullptr, 10);
    if (threshold <= 0)
        return false;
    bool longEnough = false;
    for (const RSColumnDesc& c : m_columns)
        longEnough = longEnough || (c.longData && static_cast<std::int64_t>(c.columnSize) > threshold);
    if (!longEnough)
        return false;

    const std::string tableName = ConversionObjectLogName(table->get_SchemaName(), table->get_ObjectName()).str();
    auto whole = [&](const std::string& why) {
        CLogWrapper::WriteLogF("\nValues of %s are read whole: %s.", tableName.c_str(), why.c_str());
        return false;
    };
    // The key: the table's primary key, when it is one column.
    CDatabaseApi* api = Api();
    short rc = 0;
    void* keys = AllocStatement(rc);
    if (!keys)
        return whole("its primary key could not be read");
    std::vector<std::string> keyColumns;
    rc = api->SQLPrimaryKeysW(keys, table->get_SchemaName(), Vqe::U8CString(), table->get_ObjectName());
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        std::vector<char> name(4 * 1024 + 1, 0);
        SQLLEN indicator = -1;
        api->SQLBindCol(keys, 4, SQL_C_CHAR, name.data(), static_cast<SQLLEN>(name.size()), &indicator);
        while ((rc = api->SQLFetch(keys)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
            if (indicator >= 0 && indicator < static_cast<SQLLEN>(name.size()))
                keyColumns.emplace_back(name.data(), static_cast<std::size_t>(indicator));
            else
                keyColumns.emplace_back();
        }
    }
    DropStatement(keys);
    if (keyColumns.size() != 1 || keyColumns.front().empty())
        return whole("the table has no primary key of one column to find a row by");
    const RSColumnDesc* key = nullptr;
    for (const RSColumnDesc& c : m_columns)
        if (Lowered(c.GetColName()) == Lowered(keyColumns.front()))
            key = &c;
    if (!key || key->longData || (!NumberKey(key->sqlType) && !TextKey(key->sqlType)))
        return whole("its primary key is not a number or a short text of the result");

    // The server refuses to send a row longer than its packet limit.
    std::int64_t packet = 16 * 1024 * 1024;
    if (void* probe = AllocStatement(rc)) {
        char value[64] = {0};
        SQLLEN indicator = -1;
        if (SQL_SUCCEEDED(api->SQLExecDirectW(probe, Vqe::U8CString("SELECT @@max_allowed_packet"))) &&
            SQL_SUCCEEDED(api->SQLBindCol(probe, 1, SQL_C_CHAR, value, sizeof value, &indicator)) &&
            SQL_SUCCEEDED(api->SQLFetch(probe)) && indicator > 0)
            packet = std::strtoll(value, nullptr, 10);
        DropStatement(probe);
    }
    m_slices.sliceBytes = std::clamp<std::int64_t>(packet / 2, 64 * 1024, kLongestSlice);
    m_slices.active = true;
    m_slices.threshold = threshold;
    m_slices.fromClause = fromClause;
    m_slices.keyName = Vqe::U8CString(key->GetColName());
    m_slices.keyItem = Vqe::U8CString(Backquoted(key->GetColName()));
    m_slices.keyIsNumber = NumberKey(key->sqlType);
    CLogWrapper::WriteLogF("\nValues of %s longer than %lld bytes are read in slices of their rows, found by %s.",
                           tableName.c_str(), static_cast<long long>(threshold), key->GetColName());
    return true;
}

Vqe::U8CString CODBCManager::LongValueItem(const RSColumnDesc& column, const Vqe::U8CString& item,
                                           const Vqe::U8CString& alias)
{
    const std::string name = alias.IsEmpty() ? item.str() : alias.str();
    if (!m_slices.active || !column.longData || static_cast<std::int64_t>(column.columnSize) <= m_slices.threshold)
        return alias.IsEmpty() ? item : Vqe::U8CString(item.str() + " AS " + name);
    m_slices.columns.emplace_back(column.GetColName(), item);
    // '' stands for a value longer than the threshold: the row keeps what
    // the driver has to hold small, and an empty value is read again from
    // its row to tell the two apart. The item keeps the column's type,
    // character set and name.
    const std::string e = item.str();
    return Vqe::U8CString("IF(OCTET_LENGTH(" + e + ") > " + std::to_string(m_slices.threshold) + ", '', " + e +
                          ") AS " + name);
}

std::int64_t CODBCManager::SliceUnits(const RSColumnDesc& column) const
{
    // SUBSTRING counts characters of text, of up to four bytes each.
    return column.lobKind == 2 ? m_slices.sliceBytes : m_slices.sliceBytes / 4;
}

void CODBCManager::EndSlices()
{
    if (m_sliceRead.statement)
        DropStatement(m_sliceRead.statement);
    m_sliceRead = SliceRead{};
}

short CODBCManager::ReadLongPiece(RSColumnDesc* c, short readType, char* buffer, long room, long terminator,
                                  long& valid, bool& isNull)
{
    valid = 0;
    isNull = false;
    m_sliceFailed = false;
    if (m_sliceRead.column != 0 && m_sliceRead.column == c->columnNumber)
        return ReadSlicePiece(c, readType, buffer, room, terminator, valid, isNull);
    const bool first = m_pieceColumn != c->columnNumber;
    SQLLEN indicator = -1;
    const short rc = Api()->SQLGetData(m_statement, c->columnNumber, readType, buffer, room, &indicator);
    const bool sliced = first && m_slices.active &&
                        std::any_of(m_slices.columns.begin(), m_slices.columns.end(),
                                    [&](const auto& planned) { return planned.first == c->GetColName(); });
    m_pieceColumn = 0;
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        if (!(rc == SQL_NO_DATA && sliced))
            return rc;
    } else if (indicator == SQL_NULL_DATA) {
        isNull = true;
        return rc;
    } else {
        // The bytes this chunk really holds: the driver's length when it
        // fits, otherwise the buffer less the terminator of the read type.
        valid = room - terminator;
        if (rc == SQL_SUCCESS && indicator >= 0 && indicator <= room - terminator)
            valid = static_cast<long>(indicator);
        if (readType == SQL_C_WCHAR)
            valid &= ~1L;
        if (rc == SQL_SUCCESS_WITH_INFO)
            m_pieceColumn = c->columnNumber;
        if (!(sliced && rc == SQL_SUCCESS && valid == 0))
            return rc;
    }
    // An empty value in the row: empty, or one longer than the threshold.
    EndSlices();
    m_sliceRead.column = c->columnNumber;
    return ReadSlicePiece(c, readType, buffer, room, terminator, valid, isNull);
}

short CODBCManager::OpenSlice(RSColumnDesc* c)
{
    const auto planned = std::find_if(m_slices.columns.begin(), m_slices.columns.end(),
                                      [&](const auto& p) { return p.first == c->GetColName(); });
    if (planned == m_slices.columns.end() || !m_slices.rowKeyPresent) {
        SetErrorMessageF("The value of column %s cannot be read in slices: its row has no key", c->GetColName());
        return SQL_ERROR;
    }
    const std::string& e = planned->second.str();
    const std::string where = " FROM " + m_slices.fromClause.str() + " WHERE " + m_slices.keyItem.str() + " = " +
                              KeyLiteral(m_slices.rowKey, m_slices.keyIsNumber);
    CDatabaseApi* api = Api();
    short rc = SQL_NO_DATA;
    auto run = [&](const std::string& query) {
        if (m_sliceRead.statement)
            DropStatement(m_sliceRead.statement);
        short allocated = 0;
        m_sliceRead.statement = AllocStatement(allocated);
        if (!m_sliceRead.statement)
            return static_cast<short>(SQL_ERROR);
        short r = api->SQLExecDirectW(m_sliceRead.statement, Vqe::U8CString(query));
        if (r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO)
            r = api->SQLFetch(m_sliceRead.statement);
        return r;
    };
    if (m_sliceRead.next == 1) {
        // A value of up to a slice's bytes comes whole, without SUBSTRING
        // (which counts characters from the start on every call); no row
        // means a longer value, read in slices.
        rc = run("SELECT " + e + where + " AND OCTET_LENGTH(" + e + ") <= " + std::to_string(m_slices.sliceBytes));
        m_sliceRead.whole = rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
    }
    if (rc == SQL_NO_DATA)
        rc = run("SELECT SUBSTRING(" + e + ", " + std::to_string(m_sliceRead.next) + ", " +
                 std::to_string(SliceUnits(*c)) + ")" + where);
    if (!m_sliceRead.statement) {
        SetErrorMessageF("No statement to read the value of column %s in slices", c->GetColName());
        return SQL_ERROR;
    }
    if (rc == SQL_NO_DATA) {
        SetErrorMessageF("The row of column %s's value (key %s = %s) is no longer in the table", c->GetColName(),
                         m_slices.keyName.c_str(), m_slices.rowKey.c_str());
        return SQL_ERROR;
    }
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        extract_error(api, m_sliceRead.statement, SQL_HANDLE_STMT);
        SetErrorMessage(SQL_HANDLE_STMT, m_sliceRead.statement);
        SetErrorMessageF("Reading a slice of column %s failed: %s", c->GetColName(), m_lastError.c_str());
        return rc;
    }
    m_sliceRead.sliceOpen = true;
    m_sliceRead.sliceBytes = 0;
    return SQL_SUCCESS;
}

short CODBCManager::ReadSlicePiece(RSColumnDesc* c, short readType, char* buffer, long room, long terminator,
                                   long& valid, bool& isNull)
{
    CDatabaseApi* api = Api();
    isNull = false;
    for (;;) {
        if (!m_sliceRead.sliceOpen) {
            const short opened = OpenSlice(c);
            if (opened != SQL_SUCCESS) {
                EndSlices();
                m_pieceColumn = 0;
                m_sliceFailed = true;
                return opened;
            }
        }
        SQLLEN indicator = -1;
        short rc = api->SQLGetData(m_sliceRead.statement, 1, readType, buffer, room, &indicator);
        if (rc == SQL_NO_DATA) {
            rc = SQL_SUCCESS;
            indicator = 0;
        }
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
            extract_error(api, m_sliceRead.statement, SQL_HANDLE_STMT);
            SetErrorMessage(SQL_HANDLE_STMT, m_sliceRead.statement);
            SetErrorMessageF("Reading a slice of column %s failed: %s", c->GetColName(), m_lastError.c_str());
            EndSlices();
            m_pieceColumn = 0;
            m_sliceFailed = true;
            return rc;
        }
        // A value that became NULL after its row was read ends as the row
        // had it: empty.
        if (indicator == SQL_NULL_DATA)
            indicator = 0;
        valid = room - terminator;
        if (rc == SQL_SUCCESS && indicator >= 0 && indicator <= room - terminator)
            valid = static_cast<long>(indicator);
        if (readType == SQL_C_WCHAR)
            valid &= ~1L;
        m_sliceRead.sliceBytes += valid;
        if (rc == SQL_SUCCESS_WITH_INFO) {
            m_pieceColumn = c->columnNumber;
            return rc;
        }
        // The slice is read. One of fewer bytes than a slice has characters
        // holds fewer characters too: the value's last.
        const bool more = !m_sliceRead.whole && m_sliceRead.sliceBytes >= SliceUnits(*c);
        DropStatement(m_sliceRead.statement);
        m_sliceRead.sliceOpen = false;
        m_sliceRead.next += SliceUnits(*c);
        if (!more) {
            EndSlices();
            m_pieceColumn = 0;
            return SQL_SUCCESS;
        }
        if (valid > 0) {
            m_pieceColumn = c->columnNumber;
            return SQL_SUCCESS_WITH_INFO;
        }
    }
}
