#include "lists/ProcedureCall.h"

#include "api/WideArgument.h"

#include "encoding/SqlWchar.h"
#include "output/OutputPaths.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstdlib>
#include <cstring>

namespace {

long Number(const Vqe::U8CString& text) { return std::strtol(text.c_str(), nullptr, 10); }

} // namespace

namespace VQDBLists {

Vqe::U8CString ProcedureParameterName(const Vqe::U8CString& column)
{
    std::string name;
    for (char c : column.str())
        if (c != '&' && c != '<' && c != '>' && c != '\'' && c != '"' && c != '@' && c != '\f')
            name += c;
    return Vqe::U8CString(name);
}

Vqe::U8CString RowValue(const QueryRow& row, const char* name)
{
    for (const auto& [key, value] : row.values)
        if (key == name)
            return value;
    return Vqe::U8CString();
}

} // namespace VQDBLists

// The procedure-column catalogue function has no place in the driver API
// layer: it goes to the driver manager itself.
int CODBCProcedureColumnQuery::OpenCursor()
{
    try {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        char catalog[2048] = {};
        std::size_t length = 0;
        session->get_CatalogName(catalog, sizeof catalog, &length);
        VQDBApi::WideArgument c{Vqe::U8CString(catalog)}, s(m_schema), p(m_objectName), all(Vqe::U8CString("%"));
        const SQLRETURN rc = ::SQLProcedureColumnsW(m_hStmt, c.get(), c.lengthOrZero(), s.get(), s.lengthOrZero(),
                                                    p.get(), p.lengthOrZero(), all.get(), SQL_NTS);
        if (rc < 0) {
            session->OnSQLError("Open cursor failed.", m_hStmt, nullptr);
            return -1;
        }
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

std::vector<const QueryRow*> CODBCExecuteDatabaseProcedure::Parameters() const
{
    std::vector<const QueryRow*> rows;
    if (m_parameterRows.empty())
        return rows;
    for (const QueryRow& row : m_parameterRows.front().rows)
        if (Number(VQDBLists::RowValue(row, "column_type")) != SQL_RESULT_COL)
            rows.push_back(&row);
    return rows;
}

int CODBCExecuteDatabaseProcedure::Load(PROCEDURE_CALL_OBJECT call)
{
    return VQDBLists::AsResult([&] {
        m_call = std::move(call);
        m_schema = m_call.SchemaName;
        m_objectName = m_call.ProcedureName;
        {
            CODBCProcedureColumnQuery columns(m_pDatabaseSession);
            if (columns.Load(m_call.SchemaName.c_str(), m_call.ProcedureName.c_str()) != 0)
                return -1;
            Vqe::OutputDebugStringEx(columns.GetResult().c_str());
            m_parameterRows = columns.GetResultVect();
        }
        m_query = GetQuery();
        return CODBCExecuteQueryBase::Load();
    });
}

Vqe::U8CString CODBCExecuteDatabaseProcedure::GetQuery()
{
    const DB_VERSION_INFO version = *Session()->get_DbmsVersion();
    std::string text = "call ";
    // The names are identifiers of the call, never SQL of their own.
    if (!m_schema.IsEmpty())
        text += VQDBLists::QuoteIdentifier(version, m_schema).str() + ".";
    text += VQDBLists::QuoteIdentifier(version, m_objectName).str() + "(";
    bool returnValue = false;
    for (const QueryRow* row : Parameters()) {
        Vqe::U8CString name = VQDBLists::RowValue(*row, "column_name");
        name.MakeUpper();
        if (name.Find("RETURN_VALUE") >= 0 || Number(VQDBLists::RowValue(*row, "column_type")) == SQL_RETURN_VALUE)
            returnValue = true;
        else
            text += "?,";
    }
    text += ")}";
    if (returnValue)
        text = "? = " + text;
    text = "{" + text;
    Vqe::U8CString call(text);
    call.Replace(",)", ")");
    return call;
}

int CODBCExecuteDatabaseProcedure::Prepare(const Vqe::U8CString& text)
{
    const int rc = Api().SQLPrepareW(m_hStmt, text);
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    m_parameters.clear();
    m_directions.clear();
    m_narrowParameters.clear();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    SQLUSMALLINT n = 0;
    for (const QueryRow* row : Parameters()) {
        ++n;
        long direction = Number(VQDBLists::RowValue(*row, "column_type"));
        if (direction == SQL_RETURN_VALUE)
            direction = SQL_PARAM_OUTPUT;
        if (direction != SQL_PARAM_INPUT_OUTPUT && direction != SQL_PARAM_OUTPUT)
            direction = SQL_PARAM_INPUT;
        VQDBLists::ResultColumn& buffer = m_parameters.emplace_back();
        buffer.m_column = 0;
        const Vqe::U8CString name = VQDBLists::ProcedureParameterName(VQDBLists::RowValue(*row, "column_name"));
        buffer.SetLeading(name.bytes());
        const auto given = m_call.Params.find(name);
        const Vqe::U8CString value = given != m_call.Params.end() ? given->second : Vqe::U8CString();
        buffer.SetNarrow(value.bytes());
        buffer.m_text = value;
        // MariaDB's connector hands output values bound as wide text back
        // in UTF-8: there they are bound as UTF-8 text, which its
        // connections speak.
        const bool narrow = direction != SQL_PARAM_INPUT && version.dbmsType == VQDB_DB_MySQL;
        m_narrowParameters.push_back(narrow);
        // The value goes to the driver as UTF-16 (or UTF-8) with its byte
        // length; a parameter without a value is NULL.
        buffer.m_indicator = SQL_NULL_DATA;
        if (!value.IsEmpty() && direction != SQL_PARAM_OUTPUT) {
            if (narrow)
                buffer.m_indicator = static_cast<long>(std::strlen(buffer.m_narrow));
            else {
                const std::size_t units =
                    VQDBLists::Utf8ToWide(value.bytes(), buffer.m_wide, VQDBLists::ResultColumn::kWide);
                buffer.m_indicator = static_cast<long>(units * sizeof(SQLWCHAR));
            }
        }
        SQLSMALLINT sqlType = static_cast<SQLSMALLINT>(Number(VQDBLists::RowValue(*row, "data_type")));
        if (sqlType == 0)
            sqlType = SQL_WVARCHAR;
        SQLPOINTER target = narrow ? static_cast<SQLPOINTER>(buffer.m_narrow) : static_cast<SQLPOINTER>(buffer.m_wide);
        const SQLLEN capacity = narrow ? static_cast<SQLLEN>(sizeof buffer.m_narrow) : static_cast<SQLLEN>(sizeof buffer.m_wide);
        const SQLRETURN bound = ::SQLBindParameter(m_hStmt, n, static_cast<SQLSMALLINT>(direction),
                                                   narrow ? SQL_C_CHAR : SQL_C_WCHAR, sqlType,
                                                   VQDBLists::ResultColumn::kWide - 1, 0, target, capacity,
                                                   &buffer.m_indicator);
        if (bound < 0) {
            session->OnSQLError("Prepare query failed.", m_hStmt, nullptr);
            VQDBLists::Fail(RecordLabel(), ("binding parameter " + std::to_string(n)).c_str(),
                            VQDBLists::DriverMessage(session.get()));
        }
        m_directions.push_back(direction);
    }
    return rc;
}

int CODBCExecuteDatabaseProcedure::compute()
{
    m_resultSets.emplace_back();
    m_result = "<Result>";
    try {
        FetchAll(false);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
    const int closed = CloseCursor();

    // The parameters: output values as the driver left them (they are
    // complete once every result set has been read), input values as given.
    Vqe::U8CString results = m_result;
    m_result = "<Params>";
    try {
        Vqe::VQInputStream* in = Input();
        m_columns.clear();
        for (std::size_t i = 0; i < m_parameters.size(); ++i) {
            VQDBLists::ResultColumn& p = m_parameters[i];
            const long direction = m_directions[i];
            if (direction == SQL_PARAM_OUTPUT || direction == SQL_PARAM_INPUT_OUTPUT) {
                Vqe::U8CString value;
                if (m_narrowParameters[i]) {
                    if (p.m_indicator > 0)
                        value = Vqe::U8CString(std::string(
                            p.m_narrow, std::min<std::size_t>(static_cast<std::size_t>(p.m_indicator),
                                                              std::strlen(p.m_narrow))));
                } else if (p.m_indicator > 0)
                    value = VQDBLists::WideToUtf8(
                        p.m_wide, std::min<std::size_t>(static_cast<std::size_t>(p.m_indicator) / sizeof(SQLWCHAR),
                                                        VQDBLists::ResultColumn::kWide));
                p.m_text = value;
                p.SetNarrow(value.bytes());
            }
            m_columns.push_back(p);
        }
        std::uint64_t count = m_columns.size();
        if (ReplayHere(in)) {
            if (!VQDBListStream::ReadNumber(in, count) || count > 32767)
                ReplayFailed();
            m_columns.resize(static_cast<std::size_t>(count));
        }
        VQDBListStream::WriteNumber<std::uint64_t>(Output(), count);
        if (!m_columns.empty()) {
            m_resultSets.back().rows.emplace_back();
            PostFetch();
        }
    } catch (int code) {
        m_result += "</Params>";
        m_result += results;
        return code;
    } catch (const Vqe::MorvaneError& error) {
        m_result += "</Params>";
        m_result += results;
        return VQDBLists::Failed(error);
    }
    m_result += "</Params>";
    m_result += results;
    return closed;
}
