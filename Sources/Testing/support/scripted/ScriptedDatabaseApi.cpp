/*
 * Plays the part of an ODBC driver for tests, answering calls from results and failures scripted
 * beforehand instead of from a database. A statement handle leads to its own state in
 * m_statements, and Execute ties that state to the script stored in queries under the exact SQL
 * text. From there SQLFetch moves through the rows and fills bound buffers, SQLGetData hands out
 * single values in pieces, and SQLMoreResults steps to the next result set. Catalogue functions
 * take the same path, with a text key built from their arguments in place of SQL. Failures leave
 * their details in one diagnostic shared by the whole object, not kept per handle, which SQLErrorW
 * and SQLGetDiagRecW read.
 */
#include "support/scripted/ScriptedDatabaseApi.h"

#include "encoding/SqlWchar.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace VQDBTesting {

namespace {

// Converts UTF-8 to the two-byte units a wide buffer takes. The converter reports its size in
// bytes, hence the division by 2, and the array it allocates is released here once copied. When it
// hands back no array the result is empty.
std::vector<SQLWCHAR> ToUnits(const std::string& text)
{
    SQLWCHAR* units = nullptr;
    long bytes = 0;
    Vqe::UTF8StringToSqlWchar(Vqe::U8CString(text), &units, &bytes);
    std::vector<SQLWCHAR> out;
    if (units) {
        out.assign(units, units + bytes / 2);
        delete[] units;
    }
    return out;
}

} // namespace

// Calling this again with the same SQL appends a further result set to the same script rather than
// replacing the first; the reader reaches it through SQLMoreResults. The text must match what is
// later executed character for character, since Execute looks it up as a key.
void ScriptedDatabaseApi::AddResult(const std::string& sql, std::vector<std::string> columns, std::vector<Row> rows)
{
    Script& script = queries[sql];
    script.sets.push_back(ResultSet{std::move(columns), std::move(rows)});
}

// A failure wins over results added for the same SQL: Execute tests executeResult before it
// attaches the script, so the sets are then never reached.
void ScriptedDatabaseApi::AddFailure(const std::string& sql, Integer nativeCode, const std::string& message)
{
    Script& script = queries[sql];
    script.executeResult = SQL_ERROR;
    script.nativeCode = nativeCode;
    script.message = message;
}

// The returned function ignores its argument and hands out this same object each time, so a test
// can inspect what the code under test did with it. It holds only a weak reference: it does not
// keep the object alive, and it yields null once the last owner is gone. The object must already
// be owned by a shared_ptr when this is called, or the reference is empty from the start.
std::function<std::shared_ptr<CDatabaseApi>(const Vqe::U8CString&)> ScriptedDatabaseApi::Factory()
{
    std::weak_ptr<ScriptedDatabaseApi> self = weak_from_this();
    return [self](const Vqe::U8CString&) -> std::shared_ptr<CDatabaseApi> { return self.lock(); };
}

bool ScriptedDatabaseApi::Called(const std::string& prefix) const { return CountCalls(prefix) > 0; }

// Counts the recorded lines that begin with prefix, so a short prefix can take in more than one
// kind of call: "SQLFreeStmt" also counts "SQLFreeStmt drop", and "SQLSetConnectAttr" also counts
// the "SQLSetConnectAttrW" lines. An empty prefix counts every line.
std::size_t ScriptedDatabaseApi::CountCalls(const std::string& prefix) const
{
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    }));
}

// Handles are made-up numbers 0x10 apart, shared by environments, connections and statements, so
// no two are alike. They serve as map keys and must never be dereferenced.
CDatabaseApi::Handle ScriptedDatabaseApi::NewHandle()
{
    m_nextHandle += 0x10;
    return reinterpret_cast<Handle>(m_nextHandle);
}

// Common end of all the ways to run a statement. An SQL text without a script is an error whose
// message quotes the text, which shows a test exactly what it has to script.
CDatabaseApi::Return ScriptedDatabaseApi::Execute(Handle statement, const std::string& sql)
{
    const auto found = m_statements.find(statement);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    Statement& s = found->second;
    // Everything from the previous run goes, bindings and read positions included, so columns have
    // to be bound after the execution and not before. Because this comes before the lookup, a
    // failed run also leaves no old result set to fetch from.
    s = Statement{};
    const auto script = queries.find(sql);
    if (script == queries.end()) {
        m_hasDiagnostic = true;
        m_lastState = "HY000";
        m_lastNative = 0;
        m_lastMessage = "no scripted result for: " + sql;
        return SQL_ERROR;
    }
    if (script->second.executeResult < 0) {
        m_hasDiagnostic = true;
        m_lastState = "HY000";
        m_lastNative = script->second.nativeCode;
        m_lastMessage = script->second.message;
        return script->second.executeResult;
    }
    // This points into queries, it is no copy: the entry has to stay there as long as the
    // statement may read from it.
    s.script = &script->second;
    return script->second.executeResult;
}

// Null means there is no result set: nothing was run, the run failed, the cursor was closed, or
// the script has no sets. Callers have to test for it.
const ScriptedDatabaseApi::ResultSet* ScriptedDatabaseApi::CurrentSet(const Statement& s) const
{
    if (!s.script || s.set >= s.script->sets.size())
        return nullptr;
    return &s.script->sets[s.set];
}

// Two kinds of "nothing" are kept apart. A null pointer means there is no such place to read: no
// current row, or column 0. A pointer to an empty optional means SQL NULL. A row shorter than the
// column asked for reads as NULL: with two cells, column 2 gives row[1] and column 3 gives kNull,
// which is static so that its address outlives the call.
const std::optional<std::string>* ScriptedDatabaseApi::Value(const Statement& s, USmall column) const
{
    const ResultSet* set = CurrentSet(s);
    if (!set || s.row < 0 || static_cast<std::size_t>(s.row) >= set->rows.size() || column == 0)
        return nullptr;
    const Row& row = set->rows[static_cast<std::size_t>(s.row)];
    static const std::optional<std::string> kNull;
    return column <= row.size() ? &row[column - 1] : &kNull;
}

// The narrow form only works out the text, up to its terminator for SQL_NTS or else length bytes,
// and passes it to the wide form. Both therefore log the same "SQLPrepareW" line and find the same
// script.
CDatabaseApi::Return ScriptedDatabaseApi::SQLPrepare(Handle s, Char* text, Integer length)
{
    const std::string sql = length == SQL_NTS ? std::string(reinterpret_cast<char*>(text))
                                              : std::string(reinterpret_cast<char*>(text), static_cast<std::size_t>(length));
    return SQLPrepareW(s, Vqe::U8CString(sql));
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLPrepareW(Handle s, const Text& text)
{
    Log("SQLPrepareW " + text.str());
    const auto found = m_statements.find(s);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    found->second.prepared = text.str();
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLExecute(Handle s)
{
    Log("SQLExecute");
    const auto found = m_statements.find(s);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    // A copy: Execute starts the statement afresh, prepared text included.
    const std::string prepared = found->second.prepared;
    // Since the run wipes the prepared text, each SQLExecute needs an SQLPrepare or SQLPrepareW of
    // its own before it.
    return Execute(s, prepared);
}

// This and its wide form are other names for SQLExecDirect and SQLExecDirectW, and appear in the
// log as "SQLExecDirectW".
CDatabaseApi::Return ScriptedDatabaseApi::SQLExecuteDirect(Handle s, Char* text, Integer length)
{
    return SQLExecDirect(s, text, length);
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLExecuteDirectW(Handle s, const Text& text)
{
    return SQLExecDirectW(s, text);
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLExecDirect(Handle s, Char* text, Integer length)
{
    const std::string sql = length == SQL_NTS ? std::string(reinterpret_cast<char*>(text))
                                              : std::string(reinterpret_cast<char*>(text), static_cast<std::size_t>(length));
    return SQLExecDirectW(s, Vqe::U8CString(sql));
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLExecDirectW(Handle s, const Text& text)
{
    Log("SQLExecDirectW " + text.str());
    return Execute(s, text.str());
}

// Moves to the next row and writes each bound column into its buffer, converted to the bound C
// type. At the end of the rows it returns before touching a binding, so the buffers still hold the
// last row.
CDatabaseApi::Return ScriptedDatabaseApi::SQLFetch(Handle statement)
{
    Log("SQLFetch");
    const auto found = m_statements.find(statement);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    Statement& s = found->second;
    const ResultSet* set = CurrentSet(s);
    if (!set)
        return SQL_ERROR;
    // The row stands at -1 before the first fetch, so this brings it to 0. The read positions
    // belong to the row just left; without clearing them SQLGetData would take up the new row's
    // values in the middle.
    ++s.row;
    s.readBytes.clear();
    if (static_cast<std::size_t>(s.row) >= set->rows.size())
        return SQL_NO_DATA;
    bool truncated = false;
    for (auto& [column, binding] : s.bindings) {
        const std::optional<std::string>* value = Value(s, column);
        // For NULL only the indicator is written. The buffer keeps what it held, so a caller has
        // to look at the indicator first.
        if (!value || !value->has_value()) {
            if (binding.indicator)
                *binding.indicator = SQL_NULL_DATA;
            continue;
        }
        const std::string& text = **value;
        switch (binding.type) {
        case SQL_C_WCHAR: {
            const std::vector<SQLWCHAR> units = ToUnits(text);
            // The capacity is in bytes and one unit is kept for the terminator. With 10 bytes and
            // "abcdef", room is 10 / 2 - 1 = 4: "abcd" and a zero are written, the indicator says
            // 12, the full length in bytes, and the column counts as truncated.
            const std::size_t room = binding.capacity >= 2 ? static_cast<std::size_t>(binding.capacity) / 2 - 1 : 0;
            const std::size_t copied = std::min(room, units.size());
            auto* out = static_cast<SQLWCHAR*>(binding.buffer);
            if (binding.capacity >= 2) {
                std::copy_n(units.begin(), copied, out);
                out[copied] = 0;
            }
            if (binding.indicator)
                *binding.indicator = static_cast<Len>(units.size() * 2);
            truncated = truncated || copied < units.size();
            break;
        }
        case SQL_C_CHAR: {
            const std::size_t room = binding.capacity >= 1 ? static_cast<std::size_t>(binding.capacity) - 1 : 0;
            const std::size_t copied = std::min(room, text.size());
            auto* out = static_cast<char*>(binding.buffer);
            if (binding.capacity >= 1) {
                std::memcpy(out, text.data(), copied);
                out[copied] = 0;
            }
            if (binding.indicator)
                *binding.indicator = static_cast<Len>(text.size());
            truncated = truncated || copied < text.size();
            break;
        }
        case SQL_C_BINARY: {
            // Bytes get no terminator, so a value of 4 bytes fits a buffer of 4, where SQL_C_CHAR
            // would need 5. A negative capacity counts as 0.
            const std::size_t copied = std::min(static_cast<std::size_t>(std::max<Len>(binding.capacity, 0)), text.size());
            if (copied)
                std::memcpy(binding.buffer, text.data(), copied);
            if (binding.indicator)
                *binding.indicator = static_cast<Len>(text.size());
            truncated = truncated || copied < text.size();
            break;
        }
        case SQL_C_DOUBLE: {
            const double number = std::strtod(text.c_str(), nullptr);
            // Fixed-size types do not consult the capacity: the buffer must hold the whole value.
            // Copying with memcpy asks no alignment of it. Text that does not begin with a number
            // gives 0.
            std::memcpy(binding.buffer, &number, sizeof number);
            if (binding.indicator)
                *binding.indicator = sizeof number;
            break;
        }
        case SQL_C_TIMESTAMP:
        case SQL_C_TYPE_TIMESTAMP: {
            // "YYYY-MM-DD HH:MM:SS.fffffffff", every part optional from the end.
            SQL_TIMESTAMP_STRUCT stamp{};
            int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
            char fraction[16] = {};
            std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%9[0-9]", &year, &month, &day, &hour, &minute, &second, fraction);
            std::string nanos(fraction);
            // The digits after the point are padded on the right to nanoseconds: ".5" becomes
            // "500000000", and no fraction at all becomes nine zeros. Padding on the left would
            // turn half a second into 5 ns.
            nanos.resize(9, '0');
            stamp.year = static_cast<SQLSMALLINT>(year);
            stamp.month = static_cast<SQLUSMALLINT>(month);
            stamp.day = static_cast<SQLUSMALLINT>(day);
            stamp.hour = static_cast<SQLUSMALLINT>(hour);
            stamp.minute = static_cast<SQLUSMALLINT>(minute);
            stamp.second = static_cast<SQLUSMALLINT>(second);
            stamp.fraction = static_cast<SQLUINTEGER>(std::strtoul(nanos.c_str(), nullptr, 10));
            std::memcpy(binding.buffer, &stamp, sizeof stamp);
            if (binding.indicator)
                *binding.indicator = sizeof stamp;
            break;
        }
        case SQL_C_SLONG:
        case SQL_C_LONG: {
            const std::int32_t number = static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
            std::memcpy(binding.buffer, &number, sizeof number);
            if (binding.indicator)
                *binding.indicator = sizeof number;
            break;
        }
        case SQL_C_SSHORT:
        case SQL_C_SHORT: {
            const std::int16_t number = static_cast<std::int16_t>(std::strtol(text.c_str(), nullptr, 10));
            std::memcpy(binding.buffer, &number, sizeof number);
            if (binding.indicator)
                *binding.indicator = sizeof number;
            break;
        }
        default:
            // A bound type without a case above fails the whole fetch, though the statement has
            // already moved on to the new row.
            return SQL_ERROR;
        }
    }
    // With reportTruncation off a cut value still returns SQL_SUCCESS; only an indicator larger
    // than the buffer gives it away.
    if (truncated && reportTruncation) {
        m_hasDiagnostic = true;
        m_lastState = "01004";
        m_lastNative = 0;
        m_lastMessage = "String data, right truncated";
        return SQL_SUCCESS_WITH_INFO;
    }
    return SQL_SUCCESS;
}

// SQL_DROP forgets the handle, and later statement calls with it get SQL_INVALID_HANDLE. SQL_CLOSE
// only detaches the results and leaves the bindings, SQL_UNBIND does the reverse, and any other
// option succeeds without effect.
CDatabaseApi::Return ScriptedDatabaseApi::SQLFreeStmt(Handle s, USmall option)
{
    Log(option == SQL_DROP ? "SQLFreeStmt drop" : "SQLFreeStmt");
    if (option == SQL_DROP)
        return m_statements.erase(s) ? SQL_SUCCESS : SQL_INVALID_HANDLE;
    const auto found = m_statements.find(s);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    if (option == SQL_UNBIND)
        found->second.bindings.clear();
    else if (option == SQL_CLOSE)
        found->second.script = nullptr;
    return SQL_SUCCESS;
}

// A statement without a result set has 0 columns and still succeeds, which is how a caller tells
// an update from a query.
CDatabaseApi::Return ScriptedDatabaseApi::SQLNumResultCols(Handle statement, Small* count)
{
    const auto found = m_statements.find(statement);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    const ResultSet* set = CurrentSet(found->second);
    if (count)
        *count = set ? static_cast<Small>(set->columns.size()) : 0;
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLColAttributeW(Handle statement, USmall column, USmall field, Text& text,
                                                           Len* number)
{
    const auto found = m_statements.find(statement);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    const ResultSet* set = CurrentSet(found->second);
    if (!set || column == 0 || column > set->columns.size())
        return SQL_ERROR;
    // The descriptions run parallel to the column names but may be fewer, or absent. Only the type
    // name comes from them; for every other field the text is the column's name.
    const bool described = column <= set->described.size();
    if (described && field == SQL_DESC_TYPE_NAME)
        text = Vqe::U8CString(set->described[column - 1].typeName);
    else
        text = Vqe::U8CString(set->columns[column - 1]);
    if (number)
        *number = 0;
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLColAttribute(Handle statement, USmall column, USmall field, Pointer,
                                                          Small, Small*, Len* number)
{
    const auto found = m_statements.find(statement);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    const ResultSet* set = CurrentSet(found->second);
    // Numeric attributes exist only for described columns. SQLDescribeColW, in contrast, has
    // default answers for the rest.
    if (!set || column == 0 || column > set->described.size())
        return SQL_ERROR;
    const ColumnDesc& d = set->described[column - 1];
    Len value = 0;
    switch (field) {
    case SQL_DESC_DISPLAY_SIZE: value = d.displaySize; break;
    case SQL_DESC_AUTO_UNIQUE_VALUE: value = d.autoUnique; break;
    case SQL_DESC_CONCISE_TYPE:
    case SQL_DESC_TYPE: value = d.type; break;
    case SQL_DESC_LENGTH: value = static_cast<Len>(d.size); break;
    case SQL_DESC_NULLABLE: value = d.nullable; break;
    default: return SQL_ERROR;
    }
    if (number)
        *number = value;
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLDescribeColW(Handle statement, USmall column, Text& name, Small* type,
                                                          ULen* size, Small* digits, Small* nullable)
{
    Len unused = 0;
    const Return rc = SQLColAttributeW(statement, column, SQL_DESC_NAME, name, &unused);
    if (rc != SQL_SUCCESS)
        return rc;
    // The lookup needs no test: SQLColAttributeW has just succeeded, so the handle is known and
    // the column lies within the set.
    const ResultSet* set = CurrentSet(m_statements.find(statement)->second);
    if (set && column <= set->described.size()) {
        const ColumnDesc& d = set->described[column - 1];
        if (type)
            *type = d.type;
        if (size)
            *size = d.size;
        if (digits)
            *digits = d.digits;
        if (nullable)
            *nullable = d.nullable;
        return SQL_SUCCESS;
    }
    // A column scripted by name alone passes for a nullable wide string of 4000 characters.
    if (type)
        *type = SQL_WVARCHAR;
    if (size)
        *size = 4000;
    if (digits)
        *digits = 0;
    if (nullable)
        *nullable = SQL_NULLABLE;
    return SQL_SUCCESS;
}

// Only the addresses are kept. Each later SQLFetch writes through them, so buffer and indicator
// must live until the column is unbound or bound anew, or the statement is run again or dropped. A
// null buffer unbinds the column.
CDatabaseApi::Return ScriptedDatabaseApi::SQLBindCol(Handle statement, USmall column, Small type, Pointer buffer,
                                                     Len capacity, Len* indicator)
{
    Log("SQLBindCol " + std::to_string(column));
    const auto found = m_statements.find(statement);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    if (!buffer) {
        found->second.bindings.erase(column);
        return SQL_SUCCESS;
    }
    found->second.bindings[column] = Binding{type, buffer, capacity, indicator};
    return SQL_SUCCESS;
}

// Hands out one value of the current row over as many calls as the buffer needs. Take "abcdef" as
// SQL_C_WCHAR, 12 bytes, with a capacity of 10: the first call copies 8 bytes, sets the indicator
// to 12 and returns SQL_SUCCESS_WITH_INFO; the second copies the last 4, sets it to 4 and returns
// SQL_SUCCESS; the third returns SQL_NO_DATA.
CDatabaseApi::Return ScriptedDatabaseApi::SQLGetData(Handle statement, USmall column, Small type, Pointer buffer,
                                                     Len capacity, Len* indicator)
{
    const auto found = m_statements.find(statement);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    Statement& s = found->second;
    const std::optional<std::string>* value = Value(s, column);
    if (!value)
        return SQL_ERROR;
    // Has to be read before the next line, whose operator[] creates the entry. It is what lets an
    // empty or NULL value be delivered once, with success, before SQL_NO_DATA follows.
    const bool started = s.readBytes.count(column) != 0;
    std::size_t& done = s.readBytes[column];
    if (!value->has_value()) {
        if (started)
            return SQL_NO_DATA;
        if (indicator)
            *indicator = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    if (type != SQL_C_WCHAR && type != SQL_C_CHAR && type != SQL_C_BINARY)
        return SQL_ERROR;
    const std::size_t unit = type == SQL_C_WCHAR ? 2 : 1;
    // Bytes have no terminator: a piece fills the whole buffer.
    const std::size_t terminator = type == SQL_C_BINARY ? 0 : unit;
    std::vector<unsigned char> bytes;
    if (type == SQL_C_WCHAR) {
        const std::vector<SQLWCHAR> units = ToUnits(**value);
        bytes.resize(units.size() * 2);
        if (!units.empty())
            std::memcpy(bytes.data(), units.data(), bytes.size());
    } else
        bytes.assign((*value)->begin(), (*value)->end());
    if (started && done >= bytes.size())
        return SQL_NO_DATA;
    const std::size_t remaining = bytes.size() - done;
    // Rounded down to whole units so that no wide character is split between two pieces, then less
    // the terminator. A capacity below one unit gives 0: nothing is written, and the call merely
    // reports the length.
    const std::size_t room = capacity >= static_cast<Len>(unit)
                                 ? (static_cast<std::size_t>(capacity) / unit) * unit - terminator
                                 : 0;
    const std::size_t copied = std::min(room, remaining);
    auto* out = static_cast<unsigned char*>(buffer);
    if (capacity >= static_cast<Len>(unit)) {
        if (copied)
            std::memcpy(out, bytes.data() + done, copied);
        if (terminator)
            std::memset(out + copied, 0, terminator);
    }
    // What was left before this piece, not the number of bytes copied.
    if (indicator)
        *indicator = static_cast<Len>(remaining);
    done += copied;
    return remaining > room ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLMoreResults(Handle statement)
{
    Log("SQLMoreResults");
    const auto found = m_statements.find(statement);
    if (found == m_statements.end())
        return SQL_INVALID_HANDLE;
    Statement& s = found->second;
    // On the last set this leaves the statement where it is. When it does move, the row goes back
    // to -1 for the next SQLFetch, and the bindings carry over to the new set.
    if (!s.script || s.set + 1 >= s.script->sets.size())
        return SQL_NO_DATA;
    ++s.set;
    s.row = -1;
    return SQL_SUCCESS;
}

// Reading the diagnostic uses it up, so a caller that loops until SQL_NO_DATA comes to an end. The
// handles are ignored.
CDatabaseApi::Return ScriptedDatabaseApi::SQLErrorW(Handle, Handle, Handle, Text& state, Integer* native,
                                                    Text& message)
{
    Log("SQLErrorW");
    if (!m_hasDiagnostic)
        return SQL_NO_DATA;
    m_hasDiagnostic = false;
    state = Vqe::U8CString(m_lastState);
    if (native)
        *native = m_lastNative;
    message = Vqe::U8CString(m_lastMessage);
    return SQL_SUCCESS;
}

// Unlike SQLErrorW this leaves the diagnostic in place. A loop ends through the record number
// instead, as there is only ever record 1.
CDatabaseApi::Return ScriptedDatabaseApi::SQLGetDiagRecW(Small, Handle, Small record, Text& state, Integer* native,
                                                         Text& message)
{
    if (record != 1 || !m_hasDiagnostic)
        return SQL_NO_DATA;
    state = Vqe::U8CString(m_lastState);
    if (native)
        *native = m_lastNative;
    message = Vqe::U8CString(m_lastMessage);
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLAllocConnect(Handle, Handle* dbc)
{
    Log("SQLAllocConnect");
    if (allocConnectResult < 0)
        return allocConnectResult;
    if (dbc)
        *dbc = NewHandle();
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLSetConnectAttr(Handle, Integer attribute, Pointer, Integer)
{
    Log("SQLSetConnectAttr " + std::to_string(attribute));
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLSetConnectAttrW(Handle, Integer attribute, const Text& value)
{
    Log("SQLSetConnectAttrW " + std::to_string(attribute) + " " + value.str());
    return setConnectAttrResult;
}

// The password parameter has no name and stays out of the log. Only negative results set a
// diagnostic; others, SQL_SUCCESS_WITH_INFO among them, are passed on as they are.
CDatabaseApi::Return ScriptedDatabaseApi::SQLConnectW(Handle, const Text& dsn, const Text& user, const Text&)
{
    Log("SQLConnectW " + dsn.str() + " " + user.str());
    if (connectResult < 0) {
        m_hasDiagnostic = true;
        m_lastState = "HY000";
        m_lastNative = connectNativeCode;
        m_lastMessage = connectMessage;
    }
    return connectResult;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLFreeConnect(Handle)
{
    Log("SQLFreeConnect");
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLAllocStmt(Handle, Handle* statement)
{
    Log("SQLAllocStmt");
    if (allocStatementResult < 0) {
        m_hasDiagnostic = true;
        m_lastState = "HY000";
        m_lastMessage = "no statement";
        return allocStatementResult;
    }
    if (statement) {
        *statement = NewHandle();
        // Registers the handle with an empty state. Without the entry every later call on the
        // statement would return SQL_INVALID_HANDLE.
        m_statements[*statement];
    }
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLDriverConnectW(Handle, Handle, const Text& in, Text& out, USmall)
{
    // The connection string itself is not logged: it holds the password.
    Log("SQLDriverConnectW");
    // Stored before the outcome is decided, so a test can check the string of a refused connection
    // too. The failure shares its code and message with SQLConnectW.
    lastConnectionString = in.str();
    if (driverConnectResult < 0) {
        m_hasDiagnostic = true;
        m_lastState = "HY000";
        m_lastNative = connectNativeCode;
        m_lastMessage = connectMessage;
        return driverConnectResult;
    }
    out = in;
    return driverConnectResult;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLGetInfo(Handle, USmall type, Pointer value, Small capacity, Small* length)
{
    const auto found = numbers.find(type);
    if (found == numbers.end())
        return SQL_ERROR;
    // The capacity picks the width: 4 or 0 writes 32 bits, anything else 16. With 0 the caller
    // must still provide four bytes. In the narrow form a large number loses its upper half: 70000
    // arrives as 4464.
    if (capacity == 4 || capacity == 0) {
        const std::uint32_t number = found->second;
        std::memcpy(value, &number, sizeof number);
        if (length)
            *length = sizeof number;
    } else {
        const std::uint16_t number = static_cast<std::uint16_t>(found->second);
        std::memcpy(value, &number, sizeof number);
        if (length)
            *length = sizeof number;
    }
    return SQL_SUCCESS;
}

// Text answers come from info and numeric ones from numbers, so a type scripted in one of them is
// still an error when asked for through the other function.
CDatabaseApi::Return ScriptedDatabaseApi::SQLGetInfoW(Handle, USmall type, Text& out)
{
    const auto found = info.find(type);
    if (found == info.end())
        return SQL_ERROR;
    out = Vqe::U8CString(found->second);
    return SQL_SUCCESS;
}

// Walks dataSources with one position for the whole object. SQL_FETCH_FIRST starts over, any other
// direction goes on, and after the end SQL_NO_DATA repeats until the next SQL_FETCH_FIRST.
CDatabaseApi::Return ScriptedDatabaseApi::SQLDataSourcesW(Handle, USmall direction, Text& name, Text& description)
{
    if (direction == SQL_FETCH_FIRST)
        m_nextSource = 0;
    if (m_nextSource >= dataSources.size())
        return SQL_NO_DATA;
    name = Vqe::U8CString(dataSources[m_nextSource].first);
    description = Vqe::U8CString(dataSources[m_nextSource].second);
    ++m_nextSource;
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLDisconnect(Handle)
{
    Log("SQLDisconnect");
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLGetConnectAttrW(Handle, Integer attribute, Text& out)
{
    // The current catalogue is the one attribute that can be read, and only when the test has set
    // it.
    if (attribute != SQL_ATTR_CURRENT_CATALOG || !currentCatalog)
        return SQL_ERROR;
    out = Vqe::U8CString(*currentCatalog);
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLAllocEnv(Handle* env)
{
    if (env)
        *env = NewHandle();
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLFreeEnv(Handle) { return SQL_SUCCESS; }

// Succeeds for unknown handles as well, where SQLFreeStmt with SQL_DROP reports them.
CDatabaseApi::Return ScriptedDatabaseApi::SQLFreeHandle(Small type, Handle handle)
{
    Log("SQLFreeHandle " + std::to_string(type));
    if (type == SQL_HANDLE_STMT)
        m_statements.erase(handle);
    return SQL_SUCCESS;
}

// Statement handles get their state here just as in SQLAllocStmt, but the scripted results
// allocConnectResult and allocStatementResult play no part.
CDatabaseApi::Return ScriptedDatabaseApi::SQLAllocHandle(Small type, Handle, Handle* out)
{
    Log("SQLAllocHandle " + std::to_string(type));
    if (!out)
        return SQL_ERROR;
    *out = NewHandle();
    if (type == SQL_HANDLE_STMT)
        m_statements[*out];
    return SQL_SUCCESS;
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLSetEnvAttr(Handle, Integer, Pointer, Integer) { return SQL_SUCCESS; }

} // namespace VQDBTesting

namespace VQDBTesting {

namespace {

// Builds the text under which a catalogue call is both logged and looked up, so a test scripts it
// with AddResult as if it were SQL. Empty arguments keep their place: catalogue "db", no schema,
// table "t" and column "%" give "SQLColumnsW db||t|%".
std::string CatalogueCall(const char* function, std::initializer_list<const CDatabaseApi::Text*> arguments)
{
    std::string key = std::string(function) + " ";
    bool first = true;
    for (const CDatabaseApi::Text* argument : arguments) {
        if (!first)
            key += "|";
        key += argument->str();
        first = false;
    }
    return key;
}

} // namespace

CDatabaseApi::Return ScriptedDatabaseApi::SQLColumnsW(Handle s, const Text& catalog, const Text& schema,
                                                     const Text& table, const Text& column)
{
    const std::string key = CatalogueCall("SQLColumnsW", {&catalog, &schema, &table, &column});
    Log(key);
    return Execute(s, key);
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLPrimaryKeysW(Handle s, const Text& catalog, const Text& schema,
                                                         const Text& table)
{
    const std::string key = CatalogueCall("SQLPrimaryKeysW", {&catalog, &schema, &table});
    Log(key);
    return Execute(s, key);
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLStatisticsW(Handle s, const Text& catalog, const Text& schema,
                                                        const Text& table, USmall unique, USmall)
{
    // The unique argument is part of the key, so a request for unique indexes and one for all
    // indexes are scripted separately, e.g. "SQLStatisticsW db||t|0" and "SQLStatisticsW db||t|1".
    // The last parameter is left out of it.
    const std::string key = CatalogueCall("SQLStatisticsW", {&catalog, &schema, &table}) + "|" + std::to_string(unique);
    Log(key);
    return Execute(s, key);
}

CDatabaseApi::Return ScriptedDatabaseApi::SQLForeignKeysW(Handle s, const Text& pkCatalog, const Text& pkSchema,
                                                         const Text& pkTable, const Text& fkCatalog,
                                                         const Text& fkSchema, const Text& fkTable)
{
    // The primary key's side comes first. Asking for the foreign keys of table "t" in "db" with
    // that side empty gives "SQLForeignKeysW |||db||t", while asking who refers to "t" gives
    // "SQLForeignKeysW db||t|||".
    const std::string key =
        CatalogueCall("SQLForeignKeysW", {&pkCatalog, &pkSchema, &pkTable, &fkCatalog, &fkSchema, &fkTable});
    Log(key);
    return Execute(s, key);
}

} // namespace VQDBTesting
