// Settings exchanged with the outside: the server's language and character
// settings, and the parameters injected into every catalogue query.
#include "session/ODBCDatabaseSession.h"

#include "queries/VQDBQueries.h"

#include "encoding/SqlWchar.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <vector>

namespace {

// One run of a two-column query into the map; true when it ran through and
// its statement was dropped cleanly.
bool ReadPairs(CDatabaseApi& api, void* connection, const char* sql, std::map<Vqe::U8CString, Vqe::U8CString>& out)
{
    SQLHANDLE statement = nullptr;
    const SQLRETURN alloc = api.SQLAllocStmt(connection, &statement);
    if (alloc != SQL_SUCCESS && alloc != SQL_SUCCESS_WITH_INFO)
        return false;
    // Any result but plain success, a warning included, counts as a failed run.
    if (api.SQLExecDirectW(statement, Vqe::U8CString(sql)) != SQL_SUCCESS) {
        api.SQLFreeStmt(statement, SQL_DROP);
        return false;
    }
    // 257 units are allocated but only 256 offered to the driver, so the last stays zero. The
    // driver writes into this memory at each fetch, so the vectors must not be resized while
    // bound.
    std::vector<SQLWCHAR> name(257, 0);
    std::vector<SQLWCHAR> value(257, 0);
    SQLLEN nameLength = 0;
    SQLLEN valueLength = 0;
    if (api.SQLBindCol(statement, 1, SQL_C_WCHAR, name.data(), 256 * sizeof(SQLWCHAR), &nameLength) < 0 ||
        api.SQLBindCol(statement, 2, SQL_C_WCHAR, value.data(), 256 * sizeof(SQLWCHAR), &valueLength) < 0) {
        api.SQLFreeStmt(statement, SQL_DROP);
        return false;
    }
    while (api.SQLFetch(statement) == SQL_SUCCESS) {
        auto text = [](const std::vector<SQLWCHAR>& units, SQLLEN length) {
            // The length is in bytes. It is negative for a null value, which becomes an empty
            // string, and can exceed the buffer when a long value was cut off, hence the cap at
            // 512.
            return length > 0 ? Vqe::SqlWcharToUTF8String(units.data(), std::min<long>(length, 512))
                              : Vqe::U8CString();
        };
        out[text(name, nameLength)] = text(value, valueLength);
        std::fill(name.begin(), name.end(), 0);
        std::fill(value.begin(), value.end(), 0);
    }
    return api.SQLFreeStmt(statement, SQL_DROP) == SQL_SUCCESS;
}

} // namespace

int CODBCDatabaseSession::getDatabaseSetupParams(std::map<Vqe::U8CString, Vqe::U8CString>& params)
{
    // The map is emptied even when nothing is read afterwards; a DBMS other than Oracle gets -1 at
    // once.
    params.clear();
    if (m_dbmsVersion.dbmsType != VQDB_DB_ORA || !m_api)
        return -1;
    if (ReadPairs(*m_api, m_connectionHandle, "SELECT PARAMETER, VALUE FROM V$NLS_PARAMETERS;", params))
        return 0;
    // Second choice when the first query fails: the settings of the database instead of those in
    // force for the session.
    return ReadPairs(*m_api, m_connectionHandle, "SELECT PARAMETER, VALUE FROM NLS_DATABASE_PARAMETERS;", params)
               ? 0
               : -1;
}

int CODBCDatabaseSession::InjectQueryBuilderParam(const char* name, const char* value)
{
    // Null arguments are passed on as empty strings.
    m_builder->InjectParam(name ? name : "", value ? value : "");
    return 0;
}
