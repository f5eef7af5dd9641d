// Identity columns: the source's catalogue query of a table's identity
// columns (start, increment, generation kind), a column's current maximum,
// stored as its option "IdentityMax", and SQLite's row id aliases.
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "dbms/NameSplitting.h"
#include "interfaces/DMColExtendedInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"

#include <cstring>
#include <string>

namespace {

// Takes the owner first, then the table. The default code 'I' becomes 'A' and 'J' becomes 'D', so
// the fourth column carries the generation kind as in the other queries.
const char* kQ1 =
    "select sdep.dcolname, seq.start, seq.increment,           case col.default when 'I' then 'A' else 'D' end from "
    "sysibm.syssequences as seq,        sysibm.syssequencesdep sdep,        sysibm.syscolumns col where "
    "sdep.dcreator='%s' and sdep.dname='%s' and seq.sequenceid=sdep.bsequenceid and col.default in ('I', 'J') and "
    "col.tbcreator=sdep.dcreator and col.tbname=sdep.dname ";
// Takes the table first, then the schema, the reverse of kQ1. The two extra columns at the end are
// left unbound; the first four must keep their order because they are bound by position.
const char* kQ2 =
    "select col.colname, seq.start, seq.increment, col.generated , col.tabname, col.tabschema \tfrom "
    "sysibm.syssequences as seq, sysibm.sysdependencies sdep, \tsyscat.columns col \twhere sdep.dtype='T' and "
    "sdep.btype='Q' and \tsdep.dname = '%s' and sdep.dschema = '%s' and \tseq.seqname=sdep.bname and "
    "seq.seqschema=sdep.bschema and \tcol.tabschema=sdep.dschema and col.tabname=sdep.dname and col.identity='Y'";
// Has four placeholders: table, schema, then schema, table again for the catalogue's column view.
const char* kQ3 =
    "select col.colname, int(seq.start), int(seq.increment), col.generated from sysibm.syssequences as seq, "
    "sysibm.sysdependencies sdep, syscat.columns col where sdep.dtype='Q' and sdep.btype='T' and sdep.bname='%s' and "
    "sdep.bschema='%s' and seq.seqname=sdep.dname and seq.seqschema=sdep.dschema and col.tabschema='%s' and "
    "col.tabname='%s' and col.identity='Y'";
// Takes the owner, then the table. The generation kind is the constant 'A', and the status bit
// 0x80 picks out the identity column.
const char* kQ4 =
    "select                col.name as COLUMN_NAME,              IDENT_SEED(USER_NAME(obj.uid)+'.'+obj.name) as seed, "
    "             IDENT_INCR(USER_NAME(obj.uid)+'.'+obj.name) as incr,              'A' as gen  from                   "
    "sysobjects obj,              syscolumns col where              obj.id=col.id              AND "
    "(col.status&0x80)=0x80             AND USER_NAME(obj.uid)='%s'             AND obj.name='%s' ";

} // namespace

// Starts the listing that ColumnIdentityGet then fetches row by row. The bound addresses lie
// inside info, so the same object must stay alive and in place until the last fetch. A source
// without a query here gives 100, the value of SQL_NO_DATA, so a caller sees it as a table with no
// identity columns.
int CODBCManager::ColumnIdentityBuild(const Vqe::U8CString& tableName, DMColExtendedInfo* info)
{
    const DB_VERSION_INFO source = Source();
    Vqe::U8CString owner, table;
    ::SplitTableNameWithOwner("", tableName, owner, table, source);
    const std::string o = Literal(owner).str();
    const std::string t = Literal(table).str();
    const std::uint64_t major = static_cast<std::uint64_t>(source.majorVersion);
    Vqe::U8CString query;
    // The order of the tests matters: DB2 of subtype 1 at version 8 would also satisfy the next
    // branch, and at version 7 the one after it. Other DB2 sources use kQ2 from version 8 and kQ3
    // at 7; older ones fall through to 100.
    if (source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType == 1 && major > 6)
        query.FormatImpl(kQ1, o.c_str(), t.c_str());
    else if (source.dbmsType == VQDB_DB_DB2 && major > 7)
        query.FormatImpl(kQ2, t.c_str(), o.c_str());
    else if (source.dbmsType == VQDB_DB_DB2 && major == 7)
        query.FormatImpl(kQ3, t.c_str(), o.c_str(), o.c_str(), t.c_str());
    else if (source.dbmsType == 11)
        query.FormatImpl(kQ2, t.c_str(), o.c_str());
    else if (source.dbmsType == VQDB_DB_MSSQL)
        query.FormatImpl(kQ4, o.c_str(), t.c_str());
    else
        return 100;
    short rc = 0;
    if (!RunOwnStatement(m_identityStatement, query, rc))
        return rc;
    CDatabaseApi* api = Api();
    // Binding only registers the addresses; the values arrive with each SQLFetch in
    // ColumnIdentityGet.
    api->SQLBindCol(m_identityStatement, 1, SQL_C_WCHAR, info->columnName, sizeof info->columnName,
                    &info->columnNameIndicator);
    api->SQLBindCol(m_identityStatement, 2, SQL_C_DOUBLE, &info->start, 8, &info->startIndicator);
    api->SQLBindCol(m_identityStatement, 3, SQL_C_DOUBLE, &info->increment, 8, &info->incrementIndicator);
    return api->SQLBindCol(m_identityStatement, 4, SQL_C_WCHAR, info->generation, sizeof info->generation,
                           &info->generationIndicator);
}

// Delivers one row per call through the buffers ColumnIdentityBuild bound, so info must be the
// object given there. The statement stays open between rows and is dropped at the end of the rows
// or on an error, after which no further call may follow without a new build.
int CODBCManager::ColumnIdentityGet(DMColExtendedInfo* info)
{
    // For a NULL the driver sets only the indicator, so without clearing, the previous row's text
    // would still stand here.
    std::memset(info->columnName, 0, sizeof info->columnName);
    std::memset(info->generation, 0, sizeof info->generation);
    info->columnNameIndicator = info->generationIndicator = -1;
    CDatabaseApi* api = Api();
    const short rc = api->SQLFetch(m_identityStatement);
    if (rc < 0) {
        // The diagnostics belong to the statement handle, so they are read before it is dropped.
        SetErrorMessage(SQL_HANDLE_STMT, m_identityStatement);
        DropStatement(m_identityStatement);
    } else if (rc == SQL_NO_DATA)
        DropStatement(m_identityStatement);
    return rc;
}

// Stores the maximum as an option of the column and returns the fetch's code. If the query cannot
// be run, the option is left untouched and the error code is returned. It works on the same
// statement member as ColumnIdentityBuild, so a listing must be fetched to its end before this is
// called.
int CODBCManager::ColumnIdentityGetCurrMax(const Vqe::U8CString& tableName, std::shared_ptr<IVQDBColumnInfo> column)
{
    if (!column)
        return -1;
    unsigned long length = 0;
    // This call passes no buffer and serves only to learn the length; the second one fills a
    // string with one byte more for the terminator, which the resize then cuts off.
    column->get_ColumnName(nullptr, 0, &length);
    std::string name(length + 1, '\0');
    column->get_ColumnName(name.data(), length + 1, &length);
    name.resize(std::min<std::size_t>(length, name.size()));
    Vqe::U8CString owner, table;
    ::SplitTableNameWithOwner("", tableName, owner, table, Source());
    const std::string col = Identifier(Vqe::U8CString(name), 17).str();
    Vqe::U8CString query;
    if (!owner.IsEmpty())
        query.FormatImpl("select max(%s) from %s.%s", col.c_str(), Identifier(owner, 36).c_str(), Identifier(table, 0).c_str());
    else
        query.FormatImpl("select max(%s) from %s", col.c_str(), Identifier(table, 0).c_str());
    CLogWrapper::WriteTraceF("\nGet current identity max: %s", query.c_str());
    short rc = 0;
    m_identityStatement = AllocStatement(rc);
    if (rc != SQL_SUCCESS)
        return rc;
    CDatabaseApi* api = Api();
    rc = api->SQLExecDirectW(m_identityStatement, query);
    // A failed query is tried once more on a statement taken directly from the link; only the
    // second failure is reported.
    if (rc < 0) {
        DropStatement(m_identityStatement);
        m_identityStatement = Link()->AllocateStatement();
        rc = m_identityStatement ? api->SQLExecDirectW(m_identityStatement, query) : SQL_ERROR;
        if (rc < 0) {
            SetErrorMessage(SQL_HANDLE_STMT, m_identityStatement);
            CLogWrapper::WriteTraceF("\nQuery failed: %s", m_lastError.c_str());
            DropStatement(m_identityStatement);
            return rc;
        }
    }
    // Read as text: an identity beyond 2^53 has no exact double.
    char value[128] = {};
    // Starts as SQL_NULL_DATA (-1), so a fetch that brings no row is treated like a NULL maximum.
    SQLLEN indicator = -1;
    api->SQLBindCol(m_identityStatement, 1, SQL_C_CHAR, value, sizeof value, &indicator);
    rc = api->SQLFetch(m_identityStatement);
    std::string text(value);
    // Some sources give the number with decimals: "1200.00" becomes "1200". A text such as "-.5"
    // would leave a bare "-", which the test below turns into "0".
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text.erase(point);
    if (rc == SQL_SUCCESS && indicator != -1 && !text.empty() && text != "-") {
        CLogWrapper::WriteTraceF("\nOK, set identity max = %s", text.c_str());
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(column, "IdentityMax", Vqe::U8CString(text));
    } else {
        // max() over an empty table yields one row holding NULL, which lands here and is stored as
        // "0".
        CLogWrapper::WriteTrace("\nResult SQL_NULL_DATA, set identity max = 0");
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(column, "IdentityMax", Vqe::U8CString("0"));
    }
    // The bound value and indicator are locals of this call, so the statement must not outlive it.
    DropStatement(m_identityStatement);
    return rc;
}

namespace {

// A text as an SQLite string literal: SQLite reads no escape but the
// doubled quote, so a backslash in a name stays itself.
std::string SqliteLiteral(const std::string& text)
{
    // For example, the name a'b becomes 'a''b'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace

// Returns true if the column is another name for the table's row id. In that case next holds the
// following value of the table's counter, or stays empty when there is none; on false it is empty
// too.
bool CODBCManager::SqliteRowidAlias(const Vqe::U8CString& tableName, const std::string& column, std::string& next)
{
    next.clear();
    Vqe::U8CString owner, table;
    ::SplitTableNameWithOwner("", tableName, owner, table, Source());
    const std::string t = SqliteLiteral(TrimDelimited(table).str());
    // The declared type must be INTEGER itself (INT or BIGINT make an
    // ordinary column), the key must have no other column, and the table
    // must keep row ids: a WITHOUT ROWID table, and an INTEGER PRIMARY KEY
    // DESC, keep their key in an index of origin "pk".
    const std::string query = "SELECT count(*) FROM pragma_table_info(" + t + ") p WHERE p.name = " +
                              SqliteLiteral(column) + " AND p.pk = 1 AND upper(p.type) = 'INTEGER'"
                              " AND (SELECT count(*) FROM pragma_table_info(" + t + ") WHERE pk > 0) = 1"
                              " AND NOT EXISTS (SELECT 1 FROM pragma_index_list(" + t + ") WHERE origin = 'pk')";
    CDatabaseApi* api = Api();
    // Runs a query on a statement of its own and reads the first column of its first row as text.
    // A failed query, no row and a NULL all give false and leave value unchanged.
    auto single = [&](const std::string& sql, std::string& value) {
        short rc = 0;
        void* statement = AllocStatement(rc);
        if (rc != SQL_SUCCESS || !statement)
            return false;
        bool found = false;
        if (api->SQLExecDirectW(statement, Vqe::U8CString(sql)) >= 0) {
            char text[64] = {};
            SQLLEN indicator = -1;
            api->SQLBindCol(statement, 1, SQL_C_CHAR, text, sizeof text, &indicator);
            const short fetched = api->SQLFetch(statement);
            if ((fetched == SQL_SUCCESS || fetched == SQL_SUCCESS_WITH_INFO) && indicator != SQL_NULL_DATA) {
                value = text;
                found = true;
            }
        }
        DropStatement(statement);
        return found;
    };
    std::string count;
    // The count is "1" when the column passes every condition and "0" otherwise. A query that
    // could not run also counts as no alias.
    if (!single(query, count) || count != "1")
        return false;
    // sqlite_sequence exists once some table has AUTOINCREMENT; without it
    // (or without the table's row) the largest row id is what counts.
    std::string counter;
    // A stored seq of 41 gives "42". A failure here does not change the result: the column is
    // still an alias, only without a counter.
    if (single("SELECT seq + 1 FROM sqlite_sequence WHERE name = " + t, counter))
        next = counter;
    CLogWrapper::WriteTraceF("\nSQLite row id alias %s, counter %s", column.c_str(), next.c_str());
    return true;
}
