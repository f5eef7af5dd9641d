// Construction, statement life, fetching with value formatting, errors and
// the accessors of the result-set connection.
#include "manager/ODBCManager.h"
#include "manager/SqliteSource.h"

#include "database/SqlLiteral.h"
#include "encoding/Utf16Buffers.h"
#include "dbms/NameSplitting.h"
#include "dbms/ReservedWords.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "names/converter/NormalizeName.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Tells whether the printed text reads back to the same number at the column's own width. A REAL
// value of 0.1f held in a double is about 0.100000001490116; the text 0.1 parsed as a double would
// differ from it, while both narrowed to float are equal.
bool SameDouble(const char* text, double value, bool real)
{
    if (real)
        return std::strtof(text, nullptr) == static_cast<float>(value);
    return std::strtod(text, nullptr) == value;
}

} // namespace

// The buffer keeps its size and is only zeroed, so a binding to its address stays usable. The
// indicator of -1 is ODBC's mark for NULL.
void CODBCWideColumn::Clean()
{
    std::fill(buffer.begin(), buffer.end(), SQLWCHAR(0));
    indicator = -1;
    text = Vqe::U8CString();
}

// The indicator is a count of bytes, and the text ends at the smallest of that count, the buffer
// and the first zero unit. An indicator of 10 over a buffer that holds abc and then a zero gives 5
// units, cut to 3. Zero or a negative indicator gives empty text.
void CODBCWideColumn::ConvertWcharToUTF8()
{
    if (indicator <= 0) {
        text = Vqe::U8CString();
        return;
    }
    std::size_t units = std::min<std::size_t>(static_cast<std::size_t>(indicator) / 2, buffer.size());
    units = std::min<std::size_t>(units, static_cast<std::size_t>(std::find(buffer.begin(), buffer.end(), 0) - buffer.begin()));
    // One UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two
    // units, so three bytes a unit is enough; 3 units get 25 bytes with the spare 16.
    std::vector<unsigned char> out(units * 3 + 16);
    long outLength = static_cast<long>(out.size());
    long inLength = static_cast<long>(units * 2);
    VQDB::UTF16LEToUTF8(out.data(), &outLength, reinterpret_cast<const unsigned char*>(buffer.data()), &inLength);
    text = Vqe::U8CString(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(std::max(outLength, 0L)));
}

CODBCManager::CODBCManager(std::shared_ptr<IVQDBDatabaseSession> session, DB_VERSION_INFO target, int charBindType)
    : m_target(target), m_dimensionName(std::make_unique<CODBCWideColumn>(1, 32767)), m_charBindType(charBindType),
      m_session(std::move(session))
{
}

// The block reader is stopped before any handle is freed, since it may still be fetching on
// m_statement.
CODBCManager::~CODBCManager()
{
    StopBlockReader();
    if (m_sliceRead.statement && Api())
        Api()->SQLFreeStmt(m_sliceRead.statement, SQL_DROP);
    if (m_statementOpen && m_statement && Api())
        Api()->SQLFreeStmt(m_statement, SQL_DROP);
    if (m_lobFile)
        std::fclose(m_lobFile);
}

// Null when there is no link to a database. Callers test for it before they use the driver, which
// is what lets a manager built on a null session answer with error codes.
CDatabaseApi* CODBCManager::Api() const { return Link() ? Link()->GetDatabaseApi() : nullptr; }

void* CODBCManager::ConnectionHandle() const { return Link() ? Link()->GetHDBC() : nullptr; }

// Without a session the answer is a default-made version, so code that branches on the DBMS type
// needs no null check of its own.
DB_VERSION_INFO CODBCManager::Source() const
{
    DB_VERSION_INFO version;
    if (m_session)
        m_session->get_DbmsVersion(&version);
    return version;
}

// The caller gets the driver's code in result and a handle only on success or success with
// information. With no driver interface the code is SQL_ERROR.
void* CODBCManager::AllocStatement(short& result)
{
    void* statement = nullptr;
    CDatabaseApi* api = Api();
    result = api ? api->SQLAllocStmt(ConnectionHandle(), &statement) : SQL_ERROR;
    return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO ? statement : nullptr;
}

// Runs a query on a handle apart from m_statement, so the main result set is not disturbed. On
// true the caller owns the statement and must drop it.
bool CODBCManager::RunOwnStatement(void*& statement, const Vqe::U8CString& query, short& rc)
{
    rc = 0;
    statement = AllocStatement(rc);
    if (rc != SQL_SUCCESS)
        return false;
    rc = Api()->SQLExecDirectW(statement, query);
    // Codes from zero up count as run, so SQL_NO_DATA (100) passes as well as success with
    // information.
    if (rc >= 0)
        return true;
    // The driver's message belongs to the handle, so it has to be read before the drop.
    SetErrorMessage(SQL_HANDLE_STMT, statement);
    DropStatement(statement);
    return false;
}

// Takes the handle by reference and nulls it, which makes a second call on the same variable do
// nothing.
void CODBCManager::DropStatement(void*& statement)
{
    if (statement && Api())
        Api()->SQLFreeStmt(statement, SQL_DROP);
    statement = nullptr;
}

Vqe::U8CString CODBCManager::Identifier(const Vqe::U8CString& name, std::uint64_t kind) const
{
    const Vqe::U8CString bare = TrimDelimited(name);
    // The DBMS's own delimiters, the closing one doubled: a name can never
    // end the identifier early.
    const DB_VERSION_INFO source = Source();
    const bool grave = source.dbmsType == VQDB_DB_MySQL || source.dbmsType == 130;
    const char open = grave ? '`' : '"';
    // Builds the delimited form by hand, with the delimiter inside the name doubled. With the
    // double quote as delimiter, the name a"b becomes "a""b"; a grave accent in that name would be
    // copied once.
    std::string own(1, open);
    for (char c : bare.str()) {
        own += c;
        if (c == open)
            own += c;
    }
    own += open;
    CNormalizeName* converter = m_session ? m_session->GetIdentifierConverter() : nullptr;
    auto database = m_session ? std::dynamic_pointer_cast<IVQDBDatabaseInfo2>(m_session) : nullptr;
    if (converter && database) {
        // The session's rules decide whether the name needs delimiters; a
        // form that is neither the name itself nor the safely delimited one
        // (a name that holds a delimiter, characters the rules would drop)
        // is not used.
        const Vqe::U8CString prepared =
            converter->PrepareSingleObjectName(bare, kind, database, kPrepareCaseCheck | kPrepareAlwaysQuote);
        if (prepared.str() == bare.str() || prepared.str() == own)
            return prepared;
    }
    return Vqe::U8CString(own);
}

// Owner and table are delimited apart and the dot is put between them; delimiting the whole text
// would turn it into one name that contains a dot. A name without an owner gives the table part
// alone.
Vqe::U8CString CODBCManager::QualifiedIdentifier(const Vqe::U8CString& name) const
{
    Vqe::U8CString owner, table;
    ::SplitTableName(name, owner, table, Source());
    if (owner.IsEmpty())
        return Identifier(table, 0);
    return Vqe::U8CString(Identifier(owner, 36).str() + "." + Identifier(table, 0).str());
}

Vqe::U8CString CODBCManager::Literal(const Vqe::U8CString& text) const
{
    return VQDBEscapeSqlLiteral(TrimDelimited(text), Source());
}

// Opens nothing: the session already holds the connection, and this reports whether there is a
// handle, 0 for yes and -1 for no.
short CODBCManager::Connect() { return ConnectionHandle() ? 0 : -1; }

// Only a connection the manager owns has its statements dropped here; otherwise the call is passed
// to the session, or answers -1 without one.
short CODBCManager::Disconnect()
{
    if (!m_own)
        return m_session ? static_cast<short>(m_session->Disconnect()) : -1;
    // The driver frees a connection's statements with it: none may be
    // dropped again afterwards.
    DropOpenStatements();
    return static_cast<short>(m_own->Disconnect());
}

void CODBCManager::DropOpenStatements()
{
    // Slices and the row block are ended while their statements still exist.
    EndSlices();
    EndRowBlock(false);
    if (m_statementOpen && m_statement)
        DropStatement(m_statement);
    m_statement = nullptr;
    m_statementOpen = false;
    // The members are visited by address so that DropStatement nulls the members themselves and
    // not copies of them.
    for (void** statement : {&m_identityStatement, &m_geometryElementStatement, &m_geometryOrdinateStatement,
                             &m_geometrySridStatement, &m_geometryDimensionStatement, &m_geometryTypeStatement})
        DropStatement(*statement);
}

// m_statementOpen stays set while m_statement becomes null. A later FreeStatementResources
// therefore still clears the columns and flags but does not drop the handle a second time. With
// nothing open the answer is 0.
short CODBCManager::CloseStatement()
{
    if (!m_statementOpen || !m_statement || !Api())
        return 0;
    EndRowBlock(false);
    const short rc = Api()->SQLFreeStmt(m_statement, SQL_DROP);
    m_statement = nullptr;
    return rc;
}

short CODBCManager::CloseStatement(void* statement)
{
    // The reader works on m_statement, so it is stopped only when that very handle is being freed;
    // closing another handle leaves the block running.
    if (statement && statement == m_statement)
        StopBlockReader();
    return Api() ? Api()->SQLFreeStmt(statement, SQL_DROP) : -1;
}

short CODBCManager::SQLExecDirect(const Vqe::U8CString& query)
{
    short rc = 0;
    m_longTextOptions = LongTextOptions{};
    // The new statement reads one row a fetch until it is bound.
    EndRowBlock(false);
    m_statement = AllocStatement(rc);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return rc;
    CDatabaseApi* api = Api();
    rc = api->SQLExecDirectW(m_statement, query);
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
        // Success with information runs the query all the same; what the
        // driver had to say goes to the trace.
        if (rc == SQL_SUCCESS_WITH_INFO)
            extract_error(api, m_statement, SQL_HANDLE_STMT);
        m_statementOpen = true;
        return rc;
    }
    // The trace is written first: SQLGetDiagRec leaves the records in place, so SetErrorMessage
    // can still read them. Both must come before the handle is dropped.
    extract_error(api, m_statement, SQL_HANDLE_STMT);
    SetErrorMessage(SQL_HANDLE_STMT, m_statement);
    api->SQLFreeStmt(m_statement, SQL_CLOSE);
    api->SQLFreeStmt(m_statement, SQL_UNBIND);
    api->SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
    api->SQLFreeStmt(m_statement, SQL_DROP);
    m_statement = nullptr;
    return rc;
}

// The next four operations of the connection interface are not served here. They return -1 and
// leave the caller's output arguments as they were, so a count of 5 passed in is still 5
// afterwards.
short CODBCManager::SQLGetNumberColumnsFromExec(short*) { return -1; }
short CODBCManager::SQLColAttribute(unsigned short, unsigned short, Vqe::U8CString&, long*) { return -1; }
short CODBCManager::SQLBindParameter(int, short, void*, const long&, long&) { return -1; }
short CODBCManager::SQLGetData(IMemoryAgent*) { return -1; }
// The pointer leads into m_lastError and holds only until the message is next changed; a caller
// that keeps the text must copy it.
const char* CODBCManager::GetLastErrorMessage() { return m_lastError.c_str(); }

// Finds the first bound column whose value was longer than its buffer. NULLs, long data and
// excluded columns are passed over, and so are doubles and timestamps, which have a fixed size and
// are not cut like text.
bool CODBCManager::TruncatedColumn(Vqe::U8CString& name) const
{
    for (const RSColumnDesc& c : m_columns) {
        if (c.excluded || c.longData || !c.buffer() || c.lengthIndicator < 0 || c.bindType == SQL_C_DOUBLE ||
            c.bindType == SQL_C_TIMESTAMP)
            continue;
        // Room is the buffer less its terminator: none for binary, two bytes for wide text, one
        // for narrow text. In a buffer of 11 a narrow value of 10 bytes fits and one of 11 was
        // cut, while 11 bytes of binary fit.
        const std::int64_t room = c.bindType == SQL_C_BINARY ? c.bufferLength
                                  : c.bindType == SQL_C_WCHAR ? c.bufferLength - 2
                                                              : c.bufferLength - 1;
        if (c.lengthIndicator == SQL_NO_TOTAL || c.lengthIndicator > room) {
            name = c.GetColName();
            return true;
        }
    }
    return false;
}

short CODBCManager::SQLFetch()
{
    // Every indicator starts as NULL, so a column the fetch does not write cannot keep the length
    // of the previous row's value.
    for (RSColumnDesc& c : m_columns)
        c.lengthIndicator = -1;
    CDatabaseApi* api = Api();
    if (!api)
        return SQL_ERROR;
    // The slices of the last row's values are done with.
    EndSlices();
    m_pieceColumn = 0;
    // One row comes either from the fetched block or straight from the driver; the steps below
    // treat both alike. The end of data returns at once, before any buffer is rewritten.
    short rc = m_block.active ? NextBlockRow() : api->SQLFetch(m_statement);
    if (rc == SQL_NO_DATA)
        return rc;
    if (!m_stampsAsText.empty() && SQL_SUCCEEDED(rc) && WriteStampsAsText() != SQL_SUCCESS)
        return SQL_ERROR;
    if (m_slices.active) {
        // The row's key as the driver gave it, before any value rule
        // rewrites the buffer: its slices are found by it.
        const RSColumnDesc* key = GetColumn(m_slices.keyName.c_str());
        // The key counts only when it is narrow text, not NULL and complete. A length equal to the
        // buffer length leaves no place for the terminator, which means the key was cut and could
        // not find its row again.
        m_slices.rowKeyPresent = key && key->buffer() && key->bindType == SQL_C_CHAR && key->lengthIndicator >= 0 &&
                                 key->lengthIndicator < key->bufferLength;
        m_slices.rowKey = m_slices.rowKeyPresent
                              ? std::string(key->buffer(), static_cast<std::size_t>(key->lengthIndicator))
                              : std::string();
    }
    if (rc != SQL_SUCCESS) {
        // In a block the driver's words were read when the block was
        // fetched (the statement may be fetching the next one by now).
        if (m_block.active)
            TakeBlockDiagnostic();
        else
            SetErrorMessage(SQL_HANDLE_STMT, m_statement);
        // A value the driver had to cut would reach the data file short:
        // that is an error of the row, named by its column.
        Vqe::U8CString column;
        if (rc == SQL_SUCCESS_WITH_INFO && TruncatedColumn(column)) {
            SetErrorMessageF("The value of column %s does not fit its buffer and was truncated by the driver. %s",
                             column.c_str(), m_lastError.c_str());
            rc = SQL_ERROR;
        }
    }
    if (!m_floatFormatting && !m_dateFormatting)
        return rc;
    const DB_VERSION_INFO source = Source();
    for (RSColumnDesc& c : m_columns) {
        if (m_floatFormatting && c.lengthIndicator != -1 && c.bindType == SQL_C_DOUBLE &&
            (c.sqlType == SQL_FLOAT || c.sqlType == SQL_REAL || c.sqlType == SQL_DOUBLE) && c.buffer()) {
            // The driver filled doubleValue; the text goes to the column's buffer and the
            // indicator changes from the size of the number to the length of that text.
            c.lengthIndicator = static_cast<SQLLEN>(
                FormatDouble(c.buffer(), static_cast<std::size_t>(c.capacity()), c.doubleValue, c.sqlType == SQL_REAL));
            continue;
        }
        if (c.valueFormat.IsEmpty() || !c.buffer())
            continue;
        if (source.dbmsType == VQDB_DB_MySQL && source.dbmsSubType == 1 && c.nullable == 0 && c.lengthIndicator == -1) {
            // MariaDB hands a zero date of a NOT NULL column over as NULL.
            c.timestamp = TIMESTAMP_STRUCT{};
            c.lengthIndicator = 0;
            const char* zero = "0000-00-00 00:00:00";
            // The text is cut to the buffer, one byte kept for the terminator. A capacity of 20 or
            // more takes all 19 characters; a capacity of 11 takes 10 and leaves 0000-00-00.
            const std::size_t n = std::min<std::size_t>(std::strlen(zero), static_cast<std::size_t>(c.capacity()) - 1);
            std::memcpy(c.buffer(), zero, n);
            c.buffer()[n] = '\0';
            c.lengthIndicator = static_cast<SQLLEN>(n);
            continue;
        }
        // Applies only when the format writes a year, so a column formatted as time alone keeps
        // its value. Year 1752 is replaced and 1753 is kept, the first year that SQL Server's
        // datetime type can hold.
        if (m_target.dbmsType == VQDB_DB_MSSQL && c.lengthIndicator != -1 &&
            (c.valueFormat.Find("Y") >= 0 || c.valueFormat.Find("y") >= 0) && c.timestamp.year <= 1752) {
            CLogWrapper::WriteLogF("\nWarning: column %s holds the date %04d-%02d-%02d, before the first date SQL Server "
                                   "takes; it is written as 1900-01-01 00:00:00.",
                                   c.GetColName(), static_cast<int>(c.timestamp.year), static_cast<int>(c.timestamp.month),
                                   static_cast<int>(c.timestamp.day));
            c.timestamp = TIMESTAMP_STRUCT{1900, 1, 1, 0, 0, 0, 0};
        }
        if (c.lengthIndicator != -1) {
            // The text form must fit the bind buffer made for it.
            char text[512];
            long length = 0;
            FormatDateTime(text, c.valueFormat.c_str(), c.timestamp, length);
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), static_cast<std::size_t>(c.capacity()) - 1);
            std::memcpy(c.buffer(), text, n);
            c.buffer()[n] = '\0';
            c.lengthIndicator = static_cast<SQLLEN>(n);
        }
    }
    return rc;
}

// Writes the short form when it reads back to the same value and the long one otherwise. 0.1 stays
// 0.1, but one third as 0.333333333333333 reads back as another double, so it becomes
// 0.33333333333333331. Nine digits for a float and seventeen for a double are enough to restore
// the value. The result is the length without the terminator.
std::size_t CODBCManager::FormatDouble(char* out, std::size_t size, double value, bool real)
{
    if (!out || size == 0)
        return 0;
    char text[64];
    std::snprintf(text, sizeof text, real ? "%.7g" : "%.15g", value);
    if (!SameDouble(text, value, real))
        std::snprintf(text, sizeof text, real ? "%.9g" : "%.17g", value);
    // Only a text of exactly 0 gets a decimal part; 5 stays 5.
    if (std::strcmp(text, "0") == 0)
        std::strcpy(text, "0.0");
    const std::size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

// Scans the format from left to right and replaces the tokens it knows; other characters are
// copied, lower-case letters among them. No size is passed, so out must hold the whole text and
// its terminator; SQLFetch gives it 512 bytes. Longer tokens must be tested before their own
// beginnings: with YY ahead of YYYY the year 2024 would come out as 2424.
void CODBCManager::FormatDateTime(char* out, const char* format, const TIMESTAMP_STRUCT& v, long& length)
{
    static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::string text;
    char part[32];
    auto add = [&](const char* f, int value) {
        std::snprintf(part, sizeof part, f, value);
        text += part;
    };
    const std::string f = format ? format : "";
    std::size_t i = 0;
    while (i < f.size()) {
        auto at = [&](const char* token) { return f.compare(i, std::strlen(token), token) == 0; };
        if (at("YYYY")) {
            add("%.4d", static_cast<int>(v.year));
            i += 4;
        } else if (at("YY")) {
            add("%.2d", static_cast<int>(v.year) % 100);
            i += 2;
        } else if (at("MON")) {
            if (v.month >= 1 && v.month <= 12) {
                text += kMonths[v.month - 1];
                i += 3;
            } else {
                // With a month outside 1 to 12 there is no name to write. Only the M is consumed
                // here and the next two turns copy O and N, so DD-MON-YYYY over an all-zero date
                // gives 00-MON-0000.
                text += 'M';
                i += 1;
            }
        } else if (at("MM")) {
            add("%.2d", v.month);
            i += 2;
        } else if (at("MI")) {
            add("%.2d", v.minute);
            i += 2;
        } else if (at("DD")) {
            add("%.2d", v.day);
            i += 2;
        } else if (at("HH24")) {
            add("%.2d", v.hour);
            i += 4;
        } else if (at("HH")) {
            // Twelve-hour clock: hour 0 becomes 12, 12 stays and 13 becomes 01. HH24 was tested
            // above, or its 24 would be left over as plain text.
            const int hour = v.hour == 0 ? 12 : v.hour > 12 ? v.hour - 12 : v.hour;
            add("%.2d", hour);
            i += at("HH12") ? 4 : 2;
        } else if (at("SS")) {
            add("%.2d", v.second);
            i += 2;
        } else if (f[i] == 'F') {
            std::size_t n = 0;
            while (i + n < f.size() && f[i + n] == 'F')
                ++n;
            char digits[16];
            // The fraction counts billionths of a second, so it is padded to nine digits and read
            // from the left. A fraction of 120000000 under FFF gives 120, and 5000000 gives 005.
            // Digits past the run of F are cut, not rounded. The remainder keeps the text at nine
            // digits.
            std::snprintf(digits, sizeof digits, "%.9u", static_cast<unsigned>(v.fraction % 1000000000u));
            // Positions past the ninth have no digit of their own: zeros.
            for (std::size_t k = 0; k < n; ++k)
                text += k < 9 ? digits[k] : '0';
            i += n;
        } else {
            text += f[i];
            ++i;
        }
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    length = static_cast<long>(text.size());
}

// Returns the manager to the state before a query. The reader stops first because the handle it
// fetches on is dropped below. A nonzero keepDescriptors leaves the column descriptions in place
// for another use. The counts and formatting flags are reset even when no statement was open.
short CODBCManager::FreeStatementResources(int keepDescriptors)
{
    StopBlockReader();
    EndSlices();
    m_pieceColumn = 0;
    short rc = 0;
    if (m_statementOpen) {
        if (m_statement && Api())
            rc = Api()->SQLFreeStmt(m_statement, SQL_DROP);
        m_statement = nullptr;
        if (keepDescriptors == 0)
            m_columns.clear();
        m_statementOpen = false;
    }
    m_longDataCount = m_byteLobCount = m_textLobCount = 0;
    m_getDataRequired = m_floatFormatting = m_dateFormatting = false;
    m_stampsAsText.clear();
    // When a statement was open its handle is already null here, so the flag passed is false.
    EndRowBlock(m_statement != nullptr);
    return rc;
}

void CODBCManager::DeleteColumnsBuffers() { m_columns.clear(); }

// Never returns null: an index out of range or a column without a buffer gives an empty text. The
// pointer leads into the column's own buffer, which the next fetch writes over.
const char* CODBCManager::GetColData(int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_columns.size() || !m_columns[n].buffer())
        return "";
    return m_columns[n].buffer();
}

// Compares names exactly, upper and lower case included, and the first match wins. The pointer
// ends with the column list, which DeleteColumnsBuffers and FreeStatementResources can clear.
RSColumnDesc* CODBCManager::GetColumn(const char* name)
{
    for (RSColumnDesc& c : m_columns)
        if (name && std::strcmp(c.GetColName(), name) == 0)
            return &c;
    return nullptr;
}

bool CODBCManager::GetColBindType(int n, int& out) const
{
    // On a bad index out is left as it was, so callers must look at the result first.
    if (n < 0 || static_cast<std::size_t>(n) >= m_columns.size())
        return false;
    out = m_columns[n].bindType;
    return true;
}

bool CODBCManager::ExtractAsUnicode(const RSColumnDesc& c) const
{
    return c.flag(RSColumnDesc::kGraphicTarget) || c.flag(RSColumnDesc::kUnivarcharTarget);
}

bool CODBCManager::TextAsUtf8() const
{
    const std::int64_t source = Source().dbmsType;
    return source == VQDB_DB_MySQL || source == VQDB_DB_MARIADB || source == VQDB_DB_MySQL_AMAZON_AURORA ||
           source == VQDB_DB_MySQL_GOOGLE_CLOUD_SQL || source == VQDB_DB_SingleStoreDB;
}

bool CODBCManager::SqliteSource() const
{
    // Asked for every value read: the answer is kept once the session has
    // one (a DBMS known by its type is no SQLite).
    const int kept = m_sqliteSource.load(std::memory_order_relaxed);
    // A negative value means the question is still open, 0 is no and 1 is yes. Relaxed order is
    // enough because the number guards no other data.
    if (kept >= 0)
        return kept == 1;
    const std::int64_t type = Source().dbmsType;
    const bool sqlite = IsSqliteSource(m_session, type);
    // A no is kept only when the DBMS type is known; with an unknown type the next call asks
    // again, since the session may know more by then.
    if (sqlite || type != kVQDBUnknownDatabaseType)
        m_sqliteSource.store(sqlite ? 1 : 0, std::memory_order_relaxed);
    return sqlite;
}

// The caller's two buffers must be large enough for the parts and their terminators, as no sizes
// are passed. The leading :: picks the free function; without it the name would mean this member.
void CODBCManager::SplitTableName(const char* name, char* owner, char* table)
{
    Vqe::U8CString o, t;
    ::SplitTableName(name ? name : "", o, t, Source());
    std::strcpy(owner, o.c_str());
    std::strcpy(table, t.c_str());
}

void CODBCManager::SplitTableNameWithOwner(const char* name, char* owner, char* table)
{
    Vqe::U8CString o, t;
    ::SplitTableNameWithOwner("", name ? name : "", o, t, Source());
    std::strcpy(owner, o.c_str());
    std::strcpy(table, t.c_str());
}

bool CODBCManager::IsReservedWord(const char* word, short dbmsType)
{
    DB_VERSION_INFO version;
    version.dbmsType = dbmsType;
    return ::IsReservedWord(version, word);
}

// Clears the old message first, so a call that finds nothing leaves an empty text and not the
// words of an earlier error.
void CODBCManager::SetErrorMessage(short handleType, void* handle)
{
    m_lastError = Vqe::U8CString();
    CDatabaseApi* api = Api();
    if (!api || handleType < SQL_HANDLE_ENV || handleType > SQL_HANDLE_STMT)
        return;
    void* env = Link()->GetEnv();
    // ODBC numbers environment, connection and statement 1, 2 and 3, so the comparison passes the
    // connection for both later kinds. SQLError reports on the innermost handle it is given.
    void* dbc = handleType >= SQL_HANDLE_DBC ? ConnectionHandle() : nullptr;
    void* stmt = handleType == SQL_HANDLE_STMT ? handle : nullptr;
    Vqe::U8CString state, message;
    SQLINTEGER native = 0;
    const short rc = api->SQLErrorW(env, dbc, stmt, state, &native, message);
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
        m_lastError = message;
}

void CODBCManager::SetErrorMessage(const char* text)
{
    if (text)
        m_lastError = Vqe::U8CString(text);
}

void CODBCManager::SetErrorMessageF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SetErrorMessageFV(format, args);
    va_end(args);
}

void CODBCManager::SetErrorMessageFV(const char* format, va_list args)
{
    // The text is completed in a local buffer before m_lastError is replaced, because an argument
    // may point into m_lastError, as in SQLFetch. Anything past 10239 characters is cut, and a
    // formatting failure leaves an empty message.
    char text[10240];
    const int n = std::vsnprintf(text, sizeof text, format, args);
    m_lastError = n < 0 ? Vqe::U8CString() : Vqe::U8CString(text);
}

// The prefix becomes part of the stored message, so calls add up: prefix A on the message x gives
// A and x on two lines, and a second call puts another A above them.
Vqe::U8CString CODBCManager::GetErrorMessage(const char* prefix)
{
    m_lastError = Vqe::U8CString(std::string(prefix ? prefix : "") + "\n" + m_lastError.str());
    return m_lastError;
}

// Writes the handle's diagnostic records to the trace, counting from 1 until the driver has no
// more. It does not touch the manager's last error, which SetErrorMessage fills.
void extract_error(CDatabaseApi* api, void* handle, short handleType)
{
    if (!api)
        return;
    for (short record = 1;; ++record) {
        Vqe::U8CString state, message;
        SQLINTEGER native = 0;
        const short rc = api->SQLGetDiagRecW(handleType, handle, record, state, &native, message);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            return;
        CLogWrapper::WriteTraceF("\n%s:%ld:%ld:%s\n", state.c_str(), static_cast<long>(record), static_cast<long>(native),
                                 message.c_str());
        // Success with information means the message was longer than its buffer; that record is
        // still written, and the reading ends with it.
        if (rc == SQL_SUCCESS_WITH_INFO)
            return;
    }
}
