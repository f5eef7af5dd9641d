/*
 * Runs one statement and turns its rows into both an XML text and an in-memory copy. A Load stores
 * the text and hands over to the base class; the first request for a result then runs compute(),
 * whose loop goes PreFetch, Fetch, PostFetch for each row and MoreResults after each result set.
 * Live values come from the statement during Fetch, replayed ones from the input stream during
 * PostFetch. The outcome of that single run is kept, so later getters answer from the stored
 * members.
 */
#include "lists/ExecuteQuery.h"

#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "texthelpers/TextFileHelpers.h"
#include "runtime/errors/MorvaneError.h"

#include <cstdlib>

namespace VQDBLists {

int DescribeResultColumns(CODBCDatabaseSession& session, CDatabaseApi& api, void* statement,
                          std::deque<ResultColumn>& columns, const std::list<Vqe::U8CString>& names)
{
    std::int16_t count = 0;
    const int rc = api.SQLNumResultCols(statement, &count);
    if (rc != 0)
        return rc;
    columns.clear();
    // A statement without a result set reports 0 columns; the list stays empty and the call still
    // succeeds.
    columns.resize(static_cast<std::size_t>(std::max<std::int16_t>(count, 0)));
    auto name = names.begin();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Vqe::U8CString driverName;
        long number = 0;
        // The driver is asked even for a column that has a given name, so an unreadable name fails
        // the call either way. With the given name "x" and driver columns A and B, the result is
        // "x" and "b".
        if (api.SQLColAttributeW(statement, static_cast<std::uint16_t>(i + 1), 1011 /* SQL_DESC_NAME */,
                                 driverName, &number) != 0) {
            session.OnSQLError("get  column name failed.", statement, nullptr);
            return -1;
        }
        if (name != names.end())
            columns[i].SetLeading((name++)->bytes());
        else
            columns[i].SetLeading(driverName.MakeLower().bytes());
        columns[i].m_column = static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

// Collects UTF-16 pieces and converts them once at the end, because a piece may end inside a
// surrogate pair. With 2-byte units a piece carries 4095, so a value of 9000 units arrives as
// 4095, 4095 and 810.
bool ReadWholeValue(CDatabaseApi& api, void* statement, std::uint16_t column, Vqe::U8CString& value, bool& null)
{
    constexpr long kPieceBytes = 8192;
    std::vector<Vqe::SqlWchar> units;
    std::vector<Vqe::SqlWchar> piece(kPieceBytes / sizeof(Vqe::SqlWchar), 0);
    null = false;
    for (;;) {
        long indicator = 0;
        std::fill(piece.begin(), piece.end(), 0);
        const int rc = api.SQLGetData(statement, column, -8 /* SQL_C_WCHAR */, piece.data(), kPieceBytes, &indicator);
        // No data on the first call leaves an empty value that is not null; after earlier pieces
        // it just ends the value.
        if (rc == kNoData)
            break;
        if (!Succeeded(rc))
            return false;
        if (indicator == -1 /* SQL_NULL_DATA */) {
            // NULL counts only if no piece came before it.
            null = units.empty();
            break;
        }
        // A piece holds at most its buffer less the terminator; the last
        // one says its own length.
        const std::size_t room = piece.size() - 1;
        std::size_t held = room;
        // The indicator gives the bytes left before this call, so it can exceed the buffer and is
        // capped. A negative one, such as an unknown total, means a full piece.
        if (indicator >= 0)
            held = std::min<std::size_t>(room, static_cast<std::size_t>(indicator) / sizeof(Vqe::SqlWchar));
        units.insert(units.end(), piece.begin(), piece.begin() + static_cast<long>(held));
        if (rc == 0)
            break;
    }
    value = WideToUtf8(units.data(), units.size());
    return true;
}

Vqe::U8CString RowTextValue(const DB_VERSION_INFO& version, const Vqe::U8CString& value)
{
    switch (version.dbmsType) {
    case VQDB_DB_DB2:
    case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD:
    case VQDB_DB_SAP_HANA:
    case VQDB_DB_INGRES: {
        Vqe::U8CString trimmed(value);
        trimmed.TrimRight();
        return VQDB::EscapeAttributeValue(trimmed.c_str());
    }
    default:
        return VQDB::EscapeAttributeValue(value.c_str());
    }
}

} // namespace VQDBLists

using namespace VQDBListStream;

int CODBCExecuteDatabaseQuery::Load(const Vqe::U8CString& text)
{
    m_query = text;
    return CODBCExecuteQueryBase::Load();
}

int CODBCExecuteDatabaseQuery::Load(const char* schema, const char* name)
{
    // A null argument leaves the member as it was. Both are set before GetQuery(), whose override
    // may build its text from them.
    if (schema)
        m_schema = schema;
    if (name)
        m_objectName = name;
    return VQDBLists::AsResult([&] {
        return Load(GetQuery());
    });
}

int CODBCExecuteDatabaseQuery::Fetch()
{
    // Without columns there is nothing to fetch, which is how an update statement ends as
    // "<Result></Result>".
    if (!ColumnsCleaned())
        return VQDBLists::kNoData;
    m_replayedFetch = ReplayHere(Input());
    const int rc = CODBCExecuteQueryBase::Fetch();
    if (rc != 0)
        return rc;
    if (!m_replayedFetch) {
        CDatabaseApi& api = Api();
        for (auto& column : m_columns) {
            if (!VQDBLists::ReadWholeColumn(api, m_hStmt, column))
                return -1;
            VQDBLists::Utf8ToWide(column.m_text.bytes(), column.m_wide, VQDBLists::ResultColumn::kWide);
        }
    }
    // Added only once every column has been read; PostFetch fills this last row.
    if (!m_resultSets.empty())
        m_resultSets.back().rows.emplace_back();
    return 0;
}

int CODBCExecuteDatabaseQuery::PostFetch()
{
    // Input goes first: on replay it fills the columns that the output stream and the row text
    // then use.
    Serialize(Input());
    Serialize(Output());
    const DB_VERSION_INFO version = *Session()->get_DbmsVersion();
    std::string row = "<Row ";
    QueryRow* target = m_resultSets.empty() || m_resultSets.back().rows.empty() ? nullptr
                                                                                : &m_resultSets.back().rows.back();
    for (const auto& column : m_columns) {
        // The pair keeps the value without RowTextValue's trimming, so on a padding DBMS it can
        // differ from the XML text.
        if (target)
            target->values.emplace_back(Vqe::U8CString(column.m_leading), VQDBEscapeXML(column.m_text.c_str()));
        row += column.m_leading;
        row += "=\"";
        row += VQDBLists::RowTextValue(version, column.m_text).str();
        row += "\" ";
    }
    row += "/>";
    CLogWrapper::WriteTraceF("\n\t%s", row.c_str());
    m_result += row;
    return 0;
}

bool CODBCExecuteDatabaseQuery::MoreResults()
{
    Vqe::VQInputStream* in = Input();
    std::int16_t rc = VQDBLists::kNoData;
    if (ReplayHere(in)) {
        if (!ReadNumber(in, rc))
            ReplayFailed();
    } else if (m_hStmt)
        rc = Api().SQLMoreResults(m_hStmt);
    // Written on replay too, so that a recording made while replaying holds the same answer.
    WriteNumber<std::int16_t>(Output(), rc);
    return rc == 0;
}

int CODBCExecuteDatabaseQuery::FetchAll(bool)
{
    for (;;) {
        PreFetch();
        const int rc = Fetch();
        if (rc == 0) {
            PostFetch();
            continue;
        }
        if (rc != VQDBLists::kNoData)
            return -1;
        if (!MoreResults()) {
            // Only a loop that ended without failure closes the element. Rows of further result
            // sets join the same element and the same m_resultSets entry.
            m_result += "</Result>";
            return 0;
        }
        // A further result set: its own columns, named afresh.
        m_columns.clear();
        // The next PreFetch takes the new column count from the recording, so there is no
        // statement to describe.
        if (ReplayHere(Input()))
            continue;
        if (BindColumns() != 0)
            return -1;
    }
}

int CODBCExecuteDatabaseQuery::compute()
{
    m_resultSets.emplace_back();
    m_result = "<Result>";
    try {
        return FetchAll(true);
    } catch (int code) {
        // A thrown 0 or positive code must not pass for success, so it becomes -1.
        return code < 0 ? code : -1;
    } catch (const Vqe::MorvaneError& error) {
        return VQDBLists::Failed(error);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

// The loop runs once: a text cut short by a failed fetch is never handed
// out as if it were whole.
int CODBCExecuteDatabaseQuery::Computed()
{
    // A failure is remembered as well. A second run would find the statement's rows already
    // consumed and would add another entry to m_resultSets.
    if (!m_computed) {
        m_computeResult = compute();
        m_computed = true;
    }
    return m_computeResult;
}

Vqe::U8CString CODBCExecuteDatabaseQuery::GetResult()
{
    return Computed() == 0 ? m_result : Vqe::U8CString("<Error/>");
}

std::vector<QueryResultSet> CODBCExecuteDatabaseQuery::GetResultVect()
{
    return Computed() == 0 ? m_resultSets : std::vector<QueryResultSet>();
}

Vqe::U8CString CODBCTableRowCountQuery::GetQuery()
{
    return Session()->GetQuery(VQDB_QUERY_TABLEROWCOUNT, m_schema.c_str(), m_objectName.c_str(), true, false);
}

int CODBCTableRowCountQuery::compute()
{
    const int rc = CODBCExecuteDatabaseQuery::compute();
    if (!m_resultSets.empty() && !m_resultSets.front().rows.empty() &&
        !m_resultSets.front().rows.front().values.empty()) {
        const Vqe::U8CString& value = m_resultSets.front().rows.front().values.front().second;
        char* end = nullptr;
        m_rowCount = std::strtoll(value.c_str(), &end, 10);
        // The whole text must be digits to count as read: "42" gives 42 and true, "42.0" stops at
        // the point and gives 42 and false. With no row at all, count and flag keep their initial
        // 0 and false.
        m_rowCountRead = !value.IsEmpty() && end && *end == '\0';
    }
    return rc;
}
