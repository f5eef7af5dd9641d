/*
 * Passes the driver API's operations on to the ODBC driver manager and hands its return codes back
 * unchanged. Plain forms forward their arguments as they are; forms with Text convert between
 * UTF-8 and 16-bit characters, reading results through zero-filled buffers. With m_narrowBeyondBmp
 * set, column names, and calls that Narrows picks out, use the narrow entry points with UTF-8
 * instead. Handles from SQLAllocStmt and SQLAllocEnv are recorded under one mutex until they are
 * freed, and SQLDisconnect traces what is left. The stored DBMS version decides whether
 * SQLFreeHandle reaches the driver manager or merely reports success.
 */
#include "api/DatabaseApiODBC.h"

#include "api/WideArgument.h"

#include "encoding/SqlWchar.h"
#include "encoding/Utf8CharacterLocale.h"
#include "runtime/logging/LogWrapper.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

// The layer's own spelling of the ODBC types must be the driver manager's.
static_assert(std::is_same_v<SQLRETURN, VQDBApi::Return>);
static_assert(std::is_same_v<SQLSMALLINT, VQDBApi::Small>);
static_assert(std::is_same_v<SQLUSMALLINT, VQDBApi::USmall>);
static_assert(std::is_same_v<SQLINTEGER, VQDBApi::Integer>);
// The width of SQLLEN and SQLULEN depends on the platform and on how the ODBC headers are
// configured. Len* and ULen* go to the driver as output addresses, so a narrower type here would
// let it write past the caller's variable.
static_assert(std::is_same_v<SQLLEN, VQDBApi::Len>);
static_assert(std::is_same_v<SQLULEN, VQDBApi::ULen>);
static_assert(std::is_same_v<SQLCHAR, VQDBApi::Char>);
// Lets the same buffer serve the driver manager and the UTF-8 conversion without a cast.
static_assert(std::is_same_v<SQLWCHAR, Vqe::SqlWchar>);

namespace {

using Wide = VQDBApi::WideArgument;

// A zero-filled result buffer of `units` 16-bit characters.
struct WideBuffer {
    // The count includes the terminator. Callers announce one unit less to the driver, for example
    // 8192 for a buffer of 8193, so the last unit stays zero even if the driver fills all it was
    // offered.
    explicit WideBuffer(std::size_t units) : data(units, 0) {}
    SQLWCHAR* get() { return data.data(); }
    // At most what the buffer holds without its terminator, whatever length
    // the driver reported for a text it had to cut.
    Vqe::U8CString Text(long reportedUnits) const
    {
        // Covers a failed call that left the length at its initial 0, and a negative length, which
        // must not reach the conversion.
        if (reportedUnits <= 0)
            return Vqe::U8CString();
        // For a buffer of 2049 units, held is 2048: a reported length of 5000 is cut to 2048 units
        // and passed on as 4096 bytes, while a reported 10 becomes 20 bytes. Without the limit, a
        // truncated result would be read past the end of the vector.
        const long held = static_cast<long>(data.size()) - 1;
        return Vqe::SqlWcharToUTF8String(data.data(), 2 * std::min(reportedUnits, held));
    }
    std::vector<SQLWCHAR> data;
};

// ODBC declares its input texts non-const although it does not change them, hence the const_cast.
// The pointer borrows the text's own storage, so the text must outlive the call. Null matters for
// catalogue calls, where it means no restriction, while an empty string would ask for objects
// without a catalogue or schema.
SQLCHAR* Bytes(const Vqe::U8CString& text)
{
    return text.IsEmpty() ? nullptr : reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

// A text as the narrow entry points take it: a null pointer and 0 when
// empty, as the wide ones are given.
SQLSMALLINT BytesLength(const Vqe::U8CString& text) { return text.IsEmpty() ? 0 : SQL_NTS; }

} // namespace

// Tells whether a call must use the narrow entry point. One text with a character beyond the BMP
// is enough to move the whole call, since a single ODBC call cannot mix narrow and wide arguments.
bool CDatabaseApiODBC::Narrows(std::initializer_list<const Text*> texts) const
{
    // With the flag off the texts are not even scanned, and the wide route is taken whatever they
    // contain.
    if (!m_narrowBeyondBmp)
        return false;
    // Looks for the lead byte of a four-byte UTF-8 sequence, the form used for characters from
    // U+10000 up. U+1F600 starts with F0, and F0 & F8 is F0, so it matches; U+00E9 starts with C3,
    // which masks to C0, and does not. Continuation bytes mask to 80 through B8 and cannot match
    // by accident.
    for (const Text* text : texts)
        for (const char c : text->str())
            if ((static_cast<unsigned char>(c) & 0xF8) == 0xF0)
                return true;
    return false;
}

CDatabaseApi::Return CDatabaseApiODBC::SQLPrepare(Handle s, Char* text, Integer length)
{
    return ::SQLPrepare(s, text, length);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLPrepareW(Handle s, const Text& text)
{
    // The narrow function receives the UTF-8 bytes as they are. SQL_NTS makes the driver look for
    // the terminator, so a zero character inside the text would end the statement early.
    if (Narrows({&text}))
        return ::SQLPrepare(s, Bytes(text), SQL_NTS);
    Wide sql(text);
    return ::SQLPrepareW(s, sql.get(), SQL_NTS);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLExecute(Handle s) { return ::SQLExecute(s); }

// Leads to the same ODBC function as SQLExecDirect; the interface has a separate slot for each
// name, so both must stay. The same holds for their wide forms.
CDatabaseApi::Return CDatabaseApiODBC::SQLExecuteDirect(Handle s, Char* text, Integer length)
{
    return ::SQLExecDirect(s, text, length);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLExecuteDirectW(Handle s, const Text& text)
{
    if (Narrows({&text}))
        return ::SQLExecDirect(s, Bytes(text), SQL_NTS);
    Wide sql(text);
    return ::SQLExecDirectW(s, sql.get(), SQL_NTS);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLFetch(Handle s) { return ::SQLFetch(s); }

CDatabaseApi::Return CDatabaseApiODBC::SQLFreeStmt(Handle s, USmall option)
{
    {
        // The entry is removed before the driver frees the statement. Afterwards the handle value
        // could be given out again to another thread, and a late erase would remove that thread's
        // new entry. The inner scope releases the mutex first, so a slow driver does not block
        // other threads. Erasing an unknown handle has no effect.
        std::lock_guard<std::mutex> lock(m_handlesMutex);
        m_statements.erase(s);
    }
    return ::SQLFreeStmt(s, option);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLNumResultCols(Handle s, Small* count) { return ::SQLNumResultCols(s, count); }

CDatabaseApi::Return CDatabaseApiODBC::SQLColAttribute(Handle s, USmall column, USmall field, Pointer buffer,
                                                        Small capacity, Small* length, Len* number)
{
    return ::SQLColAttribute(s, column, field, buffer, capacity, length, number);
}

// The capacity and the reported length count bytes here, not characters, even though the text is
// wide. Numeric fields arrive through number instead of the buffer.
CDatabaseApi::Return CDatabaseApiODBC::SQLColAttributeW(Handle s, USmall column, USmall field, Pointer buffer,
                                                         Small capacity, Small* length, Len* number)
{
    return ::SQLColAttributeW(s, column, field, buffer, capacity, length, number);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLColAttributeW(Handle s, USmall column, USmall field, Text& text,
                                                         Len* number)
{
    // SQLite's driver writes a name beyond the BMP into a wide result byte
    // by byte; its narrow result is the name in UTF-8.
    if (m_narrowBeyondBmp) {
        // The driver is offered 16383 bytes, which fits the signed 16-bit capacity argument and
        // leaves the last byte as a zero terminator.
        std::vector<char> bytes(16384, 0);
        SQLSMALLINT length = 0;
        const SQLRETURN rc = ::SQLColAttribute(s, column, field, bytes.data(), static_cast<SQLSMALLINT>(bytes.size() - 1),
                                               &length, number);
        // Keeps the length between 0 and 16383: a negative one gives an empty text, and a reported
        // 20000 for a truncated name is cut to what the buffer holds.
        text = Vqe::U8CString(std::string(bytes.data(), std::min<std::size_t>(std::max<SQLSMALLINT>(length, 0),
                                                                              bytes.size() - 1)));
        return rc;
    }
    // SQLColAttributeW counts in bytes, so 8192 offers room for 4096 characters including the
    // terminator, well inside the 8193 units allocated.
    WideBuffer buffer(8193);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = ::SQLColAttributeW(s, column, field, buffer.get(), 8192, &length, number);
    // Bytes to characters: a reported 20 means a name of 10 units. A numeric field that leaves the
    // length at 0 gives an empty text.
    text = buffer.Text(length / 2);
    return rc;
}

// The driver keeps the buffer and indicator addresses and writes to them on later fetches, so both
// must stay valid until the column is unbound or the statement is freed.
CDatabaseApi::Return CDatabaseApiODBC::SQLBindCol(Handle s, USmall column, Small type, Pointer buffer, Len capacity,
                                                   Len* indicator)
{
    return ::SQLBindCol(s, column, type, buffer, capacity, indicator);
}

// A long value is read in pieces by calling again for the same column. The driver remembers the
// position; this layer holds none of it.
CDatabaseApi::Return CDatabaseApiODBC::SQLGetData(Handle s, USmall column, Small type, Pointer buffer, Len capacity,
                                                   Len* indicator)
{
    return ::SQLGetData(s, column, type, buffer, capacity, indicator);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLMoreResults(Handle s) { return ::SQLMoreResults(s); }

CDatabaseApi::Return CDatabaseApiODBC::SQLTables(Handle s, Char* c, Small cl, Char* sc, Small sl, Char* t, Small tl,
                                                  Char* ty, Small tyl)
{
    return ::SQLTables(s, c, cl, sc, sl, t, tl, ty, tyl);
}

// Sends UTF-8 bytes whatever the texts contain, without asking Narrows. An empty catalogue or
// schema goes as a null pointer with length 0; table and type keep SQL_NTS even when their pointer
// is null.
CDatabaseApi::Return CDatabaseApiODBC::SQLTables(Handle s, const Text& catalog, const Text& schema, const Text& table,
                                                  const Text& type)
{
    return ::SQLTables(s, Bytes(catalog), catalog.IsEmpty() ? 0 : SQL_NTS, Bytes(schema),
                       schema.IsEmpty() ? 0 : SQL_NTS, Bytes(table), SQL_NTS, Bytes(type), SQL_NTS);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLTablesW(Handle s, const Text& catalog, const Text& schema, const Text& table,
                                                   const Text& type)
{
    // The type list takes no part in the decision, but it follows the other arguments onto
    // whichever route they choose.
    if (Narrows({&catalog, &schema, &table}))
        return ::SQLTables(s, Bytes(catalog), BytesLength(catalog), Bytes(schema), BytesLength(schema), Bytes(table),
                           SQL_NTS, Bytes(type), SQL_NTS);
    Wide c(catalog), sc(schema), t(table), ty(type);
    return ::SQLTablesW(s, c.get(), c.lengthOrZero(), sc.get(), sc.lengthOrZero(), t.get(), SQL_NTS, ty.get(), SQL_NTS);
}

// The tables given decide the question: with just the primary side filled, ODBC lists the foreign
// keys that refer to that table; with just the foreign side, the keys that table contains. The
// unused side must therefore arrive as null with length 0, not as an empty name.
CDatabaseApi::Return CDatabaseApiODBC::SQLForeignKeysW(Handle s, const Text& pkCatalog, const Text& pkSchema,
                                                        const Text& pkTable, const Text& fkCatalog,
                                                        const Text& fkSchema, const Text& fkTable)
{
    if (Narrows({&pkCatalog, &pkSchema, &pkTable, &fkCatalog, &fkSchema, &fkTable}))
        return ::SQLForeignKeys(s, Bytes(pkCatalog), BytesLength(pkCatalog), Bytes(pkSchema), BytesLength(pkSchema),
                                Bytes(pkTable), BytesLength(pkTable), Bytes(fkCatalog), BytesLength(fkCatalog),
                                Bytes(fkSchema), BytesLength(fkSchema), Bytes(fkTable), BytesLength(fkTable));
    Wide a(pkCatalog), b(pkSchema), c(pkTable), d(fkCatalog), e(fkSchema), f(fkTable);
    return ::SQLForeignKeysW(s, a.get(), a.lengthOrZero(), b.get(), b.lengthOrZero(), c.get(), c.lengthOrZero(),
                             d.get(), d.lengthOrZero(), e.get(), e.lengthOrZero(), f.get(), f.lengthOrZero());
}

CDatabaseApi::Return CDatabaseApiODBC::SQLPrimaryKeysW(Handle s, const Text& catalog, const Text& schema,
                                                        const Text& table)
{
    if (Narrows({&catalog, &schema, &table}))
        return ::SQLPrimaryKeys(s, Bytes(catalog), BytesLength(catalog), Bytes(schema), BytesLength(schema),
                                Bytes(table), BytesLength(table));
    Wide c(catalog), sc(schema), t(table);
    return ::SQLPrimaryKeysW(s, c.get(), c.lengthOrZero(), sc.get(), sc.lengthOrZero(), t.get(), t.lengthOrZero());
}

CDatabaseApi::Return CDatabaseApiODBC::SQLProcedures(Handle s, Char* c, Small cl, Char* sc, Small sl, Char* p,
                                                      Small pl)
{
    return ::SQLProcedures(s, c, cl, sc, sl, p, pl);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLProceduresW(Handle s, const Text& catalog, const Text& schema,
                                                       const Text& procedure)
{
    Wide c(catalog), sc(schema), p(procedure);
    return ::SQLProceduresW(s, c.get(), c.lengthOrZero(), sc.get(), sc.lengthOrZero(), p.get(), p.lengthOrZero());
}

CDatabaseApi::Return CDatabaseApiODBC::SQLColumns(Handle s, Char* c, Small cl, Char* sc, Small sl, Char* t, Small tl,
                                                   Char* co, Small col)
{
    return ::SQLColumns(s, c, cl, sc, sl, t, tl, co, col);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLColumns(Handle s, const Text& catalog, const Text& schema,
                                                   const Text& table, const Text& column)
{
    return ::SQLColumns(s, Bytes(catalog), catalog.IsEmpty() ? 0 : SQL_NTS, Bytes(schema),
                        schema.IsEmpty() ? 0 : SQL_NTS, Bytes(table), SQL_NTS, Bytes(column), SQL_NTS);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLColumnsW(Handle s, const Text& catalog, const Text& schema,
                                                    const Text& table, const Text& column)
{
    // The narrow route reuses the Text form of SQLColumns, which treats empty arguments the same
    // way as the wide call below. Naming the class bypasses virtual dispatch, so an override in a
    // derived class would not be entered.
    if (Narrows({&catalog, &schema, &table, &column}))
        return CDatabaseApiODBC::SQLColumns(s, catalog, schema, table, column);
    Wide c(catalog), sc(schema), t(table), co(column);
    return ::SQLColumnsW(s, c.get(), c.lengthOrZero(), sc.get(), sc.lengthOrZero(), t.get(), SQL_NTS, co.get(),
                         SQL_NTS);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLGetTypeInfo(Handle s, Small type) { return ::SQLGetTypeInfo(s, type); }
CDatabaseApi::Return CDatabaseApiODBC::SQLGetTypeInfoW(Handle s, Small type) { return ::SQLGetTypeInfoW(s, type); }

CDatabaseApi::Return CDatabaseApiODBC::SQLError(Handle env, Handle dbc, Handle s, Char* state, Integer* native,
                                                 Char* message, Small capacity, Small* length)
{
    return ::SQLError(env, dbc, s, state, native, message, capacity, length);
}

// Reads one diagnostic record of the innermost handle given: the statement if it is not null, then
// the connection, then the environment. ODBC removes a record once SQLError has returned it, so
// repeated calls walk through the list and a record cannot be read twice.
CDatabaseApi::Return CDatabaseApiODBC::SQLErrorW(Handle env, Handle dbc, Handle s, Text& state, Integer* native,
                                                  Text& message)
{
    WideBuffer stateBuffer(6);
    WideBuffer messageBuffer(8193);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = ::SQLErrorW(env, dbc, s, stateBuffer.get(), native, messageBuffer.get(), 8192, &length);
    // An SQLSTATE has a fixed length of five characters and the driver reports no length for it,
    // so five is given here and the buffer has six units.
    state = stateBuffer.Text(5);
    // This length already counts characters, so it is not halved as in SQLColAttributeW.
    message = messageBuffer.Text(length);
    return rc;
}

// Records are chosen by number, starting at 1, and reading one does not remove it, unlike
// SQLErrorW. A message longer than 16384 characters is reported with its full length and cut by
// Text.
CDatabaseApi::Return CDatabaseApiODBC::SQLGetDiagRecW(Small type, Handle handle, Small record, Text& state,
                                                       Integer* native, Text& message)
{
    WideBuffer stateBuffer(6);
    WideBuffer messageBuffer(16385);
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        ::SQLGetDiagRecW(type, handle, record, stateBuffer.get(), native, messageBuffer.get(), 16384, &length);
    state = stateBuffer.Text(5);
    message = messageBuffer.Text(length);
    return rc;
}

CDatabaseApi::Return CDatabaseApiODBC::SQLAllocConnect(Handle env, Handle* dbc)
{
    // A connection's text reaches a driver without wide entry points as
    // UTF-8, whatever the process's locale.
    const Vqe::ScopedUtf8CharacterLocale utf8;
    // The guard is a local object, so it is destroyed after the driver manager has returned and
    // covers the whole call. Connection handles are not recorded; the bookkeeping knows just
    // statements and environments.
    return ::SQLAllocConnect(env, dbc);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLSetConnectAttr(Handle dbc, Integer attribute, Pointer value, Integer length)
{
    return ::SQLSetConnectAttr(dbc, attribute, value, length);
}

// Meant for attributes whose value is a character string. Attributes with a number carry it in the
// pointer itself and have to go through SQLSetConnectAttr.
CDatabaseApi::Return CDatabaseApiODBC::SQLSetConnectAttrW(Handle dbc, Integer attribute, const Text& value)
{
    Wide text(value);
    return ::SQLSetConnectAttrW(dbc, attribute, text.get(), SQL_NTS);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLConnect(Handle dbc, Char* dsn, Small dl, Char* user, Small ul, Char* pwd,
                                                   Small pl)
{
    return ::SQLConnect(dbc, dsn, dl, user, ul, pwd, pl);
}

// The three lengths are SQL_NTS even for an empty user or password, unlike the catalogue calls,
// which pass 0 for an empty name.
CDatabaseApi::Return CDatabaseApiODBC::SQLConnectW(Handle dbc, const Text& dsn, const Text& user, const Text& password)
{
    Wide d(dsn), u(user), p(password);
    return ::SQLConnectW(dbc, d.get(), SQL_NTS, u.get(), SQL_NTS, p.get(), SQL_NTS);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLDrivers(Handle env, USmall direction, Char* description, Small dc,
                                                   Small* dl, Char* attributes, Small ac, Small* al)
{
    return ::SQLDrivers(env, direction, description, dc, dl, attributes, ac, al);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLFreeConnect(Handle dbc) { return ::SQLFreeConnect(dbc); }

CDatabaseApi::Return CDatabaseApiODBC::SQLAllocStmt(Handle dbc, Handle* statement)
{
    const SQLRETURN rc = ::SQLAllocStmt(dbc, statement);
    // A failed call may leave the output null or unchanged, so its value must not enter the
    // record. The null test protects the dereference below; the driver manager has by then judged
    // the pointer itself.
    if (rc == SQL_SUCCESS && statement) {
        std::lock_guard<std::mutex> lock(m_handlesMutex);
        m_statements.insert(*statement);
    }
    return rc;
}

CDatabaseApi::Return CDatabaseApiODBC::SQLDriverConnect(Handle dbc, Handle window, Char* in, Small inLength, Char* out,
                                                         Small capacity, Small* outLength, USmall completion)
{
    return ::SQLDriverConnect(dbc, static_cast<SQLHWND>(window), in, inLength, out, capacity, outLength, completion);
}

// Connects with a connection string and returns the completed one, to which the driver may have
// added values. The completion argument decides whether the driver may show a dialog, for which
// window is the parent.
CDatabaseApi::Return CDatabaseApiODBC::SQLDriverConnectW(Handle dbc, Handle window, const Text& in, Text& out,
                                                          USmall completion)
{
    Wide text(in);
    WideBuffer completed(2049);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = ::SQLDriverConnectW(dbc, static_cast<SQLHWND>(window), text.get(), SQL_NTS, completed.get(),
                                             2048, &length, completion);
    // The length counts characters here. The conversion has to come before the buffer is cleared,
    // because it reads from that buffer.
    out = completed.Text(length);
    // The completed string holds the password: wipe the driver's copy here.
    std::fill(completed.data.begin(), completed.data.end(), 0);
    return rc;
}

// For numeric information the driver writes a 16-bit or 32-bit value and ignores the capacity, so
// value must point to a variable of the size that the type calls for.
CDatabaseApi::Return CDatabaseApiODBC::SQLGetInfo(Handle dbc, USmall type, Pointer value, Small capacity, Small* length)
{
    return ::SQLGetInfo(dbc, type, value, capacity, length);
}

// Serves information types that are character strings; numeric ones need SQLGetInfo.
CDatabaseApi::Return CDatabaseApiODBC::SQLGetInfoW(Handle dbc, USmall type, Text& out)
{
    WideBuffer buffer(2049);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = ::SQLGetInfoW(dbc, type, buffer.get(), 2048, &length);
    // SQLGetInfoW reports bytes: a name of 10 characters comes back as 20 and is halved to 10
    // units.
    out = buffer.Text(length / 2);
    return rc;
}

CDatabaseApi::Return CDatabaseApiODBC::SQLDataSources(Handle env, USmall direction, Char* name, Small nc, Small* nl,
                                                       Char* description, Small dc, Small* dl)
{
    return ::SQLDataSources(env, direction, name, nc, nl, description, dc, dl);
}

// Returns one data source per call. The driver manager keeps the position in the environment, so a
// listing starts with SQL_FETCH_FIRST and goes on with SQL_FETCH_NEXT on the same handle.
CDatabaseApi::Return CDatabaseApiODBC::SQLDataSourcesW(Handle env, USmall direction, Text& name, Text& description)
{
    WideBuffer nameBuffer(2049);
    WideBuffer descriptionBuffer(2049);
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    const SQLRETURN rc = ::SQLDataSourcesW(env, direction, nameBuffer.get(), 2048, &nameLength,
                                           descriptionBuffer.get(), 2048, &descriptionLength);
    // Both lengths count characters and are used unhalved. A length still at its initial 0 gives
    // an empty text.
    name = nameBuffer.Text(nameLength);
    description = descriptionBuffer.Text(descriptionLength);
    return rc;
}

CDatabaseApi::Return CDatabaseApiODBC::SQLExecDirect(Handle s, Char* text, Integer length)
{
    return ::SQLExecDirect(s, text, length);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLExecDirectW(Handle s, const Text& text)
{
    if (Narrows({&text}))
        return ::SQLExecDirect(s, Bytes(text), SQL_NTS);
    Wide sql(text);
    return ::SQLExecDirectW(s, sql.get(), SQL_NTS);
}

// Traces handles that are still recorded and then disconnects regardless. The record belongs to
// this object as a whole, not to one connection, so a statement allocated on another connection
// through the same object is counted too.
CDatabaseApi::Return CDatabaseApiODBC::SQLDisconnect(Handle dbc)
{
    bool statements = false, environments = false;
    {
        // Copies the two answers under the lock, so that neither the trace nor the possibly slow
        // disconnect runs while the mutex is held.
        std::lock_guard<std::mutex> lock(m_handlesMutex);
        statements = !m_statements.empty();
        environments = !m_environments.empty();
    }
    if (statements)
        CLogWrapper::WriteTrace("Not all SQLHSTMT were released");
    if (environments)
        CLogWrapper::WriteTrace("Not all SQLHENV were released");
    return ::SQLDisconnect(dbc);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLGetConnectAttr(Handle dbc, Integer attribute, Pointer value,
                                                          Integer capacity, Integer* length)
{
    return ::SQLGetConnectAttr(dbc, attribute, value, capacity, length);
}

// Serves character string attributes. The reported length is in bytes, hence the halving below,
// and is a 32-bit integer here, not the 16-bit one of the other calls.
CDatabaseApi::Return CDatabaseApiODBC::SQLGetConnectAttrW(Handle dbc, Integer attribute, Text& out)
{
    WideBuffer buffer(2049);
    SQLINTEGER length = 0;
    const SQLRETURN rc = ::SQLGetConnectAttrW(dbc, attribute, buffer.get(), 2048, &length);
    out = buffer.Text(length / 2);
    return rc;
}

CDatabaseApi::Return CDatabaseApiODBC::SQLAllocEnv(Handle* env)
{
    const SQLRETURN rc = ::SQLAllocEnv(env);
    // Follows the rule of SQLAllocStmt: a handle is recorded after success alone, and the mutex is
    // taken once the driver manager has returned.
    if (rc == SQL_SUCCESS && env) {
        std::lock_guard<std::mutex> lock(m_handlesMutex);
        m_environments.insert(*env);
    }
    return rc;
}

CDatabaseApi::Return CDatabaseApiODBC::SQLFreeEnv(Handle env)
{
    {
        // Removed before the handle is freed, for the same reason as in SQLFreeStmt: its value may
        // be reused as soon as the driver manager lets go of it.
        std::lock_guard<std::mutex> lock(m_handlesMutex);
        m_environments.erase(env);
    }
    return ::SQLFreeEnv(env);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLDescribeCol(Handle s, USmall column, Char* name, Small capacity,
                                                       Small* nameLength, Small* type, ULen* size, Small* digits,
                                                       Small* nullable)
{
    return ::SQLDescribeCol(s, column, name, capacity, nameLength, type, size, digits, nullable);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLDescribeColW(Handle s, USmall column, Text& name, Small* type, ULen* size,
                                                        Small* digits, Small* nullable)
{
    // Column names take the narrow route for the whole session when the flag is set, because a
    // name's characters are not known before it is read. The type, size, digits and nullable
    // outputs are filled on either route.
    if (m_narrowBeyondBmp) {
        std::vector<SQLCHAR> bytes(16384, 0);
        SQLSMALLINT length = 0;
        const SQLRETURN rc = ::SQLDescribeCol(s, column, bytes.data(), static_cast<SQLSMALLINT>(bytes.size() - 1),
                                              &length, type, size, digits, nullable);
        name = Vqe::U8CString(std::string(reinterpret_cast<const char*>(bytes.data()),
                                          std::min<std::size_t>(std::max<SQLSMALLINT>(length, 0), bytes.size() - 1)));
        return rc;
    }
    WideBuffer buffer(8193);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = ::SQLDescribeColW(s, column, buffer.get(), 8192, &length, type, size, digits, nullable);
    // SQLDescribeColW reports characters where SQLColAttributeW reports bytes; halving here would
    // lose the second half of each name.
    name = buffer.Text(length);
    return rc;
}

// The version is looked at on each call, so a change through SetDbVersion takes effect at once,
// and it applies to handles of any type. SQLFreeStmt, SQLFreeConnect and SQLFreeEnv do not consult
// it.
CDatabaseApi::Return CDatabaseApiODBC::SQLFreeHandle(Small type, Handle handle)
{
    // These drivers have been seen to fail when their handles are freed
    // while the process still runs; their handles are left to its end.
    switch (m_version.dbmsType) {
    case VQDB_DB_MySQL:
    case VQDB_DB_INFORMIX:
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_INGRES:
        // Reports success so that callers carry on with their cleanup, although the handle is
        // still live.
        return SQL_SUCCESS;
    default:
        return ::SQLFreeHandle(type, handle);
    }
}

CDatabaseApi::Return CDatabaseApiODBC::SQLStatistics(Handle s, Char* c, Small cl, Char* sc, Small sl, Char* t,
                                                      Small tl, USmall unique, USmall reserved)
{
    return ::SQLStatistics(s, c, cl, sc, sl, t, tl, unique, reserved);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLStatisticsW(Handle s, const Text& catalog, const Text& schema,
                                                       const Text& table, USmall unique, USmall reserved)
{
    if (Narrows({&catalog, &schema, &table}))
        return ::SQLStatistics(s, Bytes(catalog), BytesLength(catalog), Bytes(schema), BytesLength(schema),
                               Bytes(table), BytesLength(table), unique, reserved);
    Wide c(catalog), sc(schema), t(table);
    return ::SQLStatisticsW(s, c.get(), c.lengthOrZero(), sc.get(), sc.lengthOrZero(), t.get(), t.lengthOrZero(),
                            unique, reserved);
}

CDatabaseApi::Return CDatabaseApiODBC::SQLAllocHandle(Small type, Handle input, Handle* out)
{
    // A connection's text reaches a driver without wide entry points as
    // UTF-8, whatever the process's locale.
    if (type == SQL_HANDLE_DBC) {
        const Vqe::ScopedUtf8CharacterLocale utf8;
        return ::SQLAllocHandle(type, input, out);
    }
    return ::SQLAllocHandle(type, input, out);
}

// Integer attributes such as SQL_ATTR_ODBC_VERSION travel in the pointer value itself, with the
// length ignored. That version has to be set before a connection is allocated from an environment
// made by SQLAllocHandle.
CDatabaseApi::Return CDatabaseApiODBC::SQLSetEnvAttr(Handle env, Integer attribute, Pointer value, Integer length)
{
    return ::SQLSetEnvAttr(env, attribute, value, length);
}
