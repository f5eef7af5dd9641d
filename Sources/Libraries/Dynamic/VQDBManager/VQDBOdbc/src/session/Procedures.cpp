// Stored-procedure calls: the parameters a procedure takes, from the
// driver's procedure columns, and the call itself in the ODBC escape form.
#include "session/ODBCDatabaseSession.h"

#include "dbms/IdentifierRules.h"
#include "encoding/SqlWchar.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A procedure column's name as a parameter name: without the characters
// that no parameter map key carries.
Vqe::U8CString ParameterName(const Vqe::U8CString& column)
{
    std::string name;
    for (char c : column.str())
        if (c != '&' && c != '<' && c != '>' && c != '\'' && c != '"' && c != '@' && c != '\f')
            name += c;
    return Vqe::U8CString(name);
}

const Vqe::U8CString* Field(const std::vector<Vqe::U8CString>& columns, const std::vector<Vqe::U8CString>& row,
                            const char* name)
{
    for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i)
        if (columns[i] == name)
            return &row[i];
    return nullptr;
}

class WideText {
public:
    explicit WideText(const Vqe::U8CString& text)
    {
        long bytes = 0;
        Vqe::UTF8StringToSqlWchar(text, &m_units, &bytes);
    }
    ~WideText() { delete[] m_units; }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    SQLWCHAR* get() const { return m_units; }
    SQLSMALLINT length() const { return m_units ? SQL_NTS : 0; }

private:
    SQLWCHAR* m_units = nullptr;
};

} // namespace

int CODBCDatabaseSession::ReadProcedureColumns(const Vqe::U8CString& schema, const Vqe::U8CString& procedure,
                                               RowSet& columns)
{
    void* statement = AllocateStatement();
    if (!statement)
        return -1;
    // The procedure-column catalogue function has no place in the driver
    // API layer: it goes to the driver manager itself.
    WideText s(schema), p(procedure), all(Vqe::U8CString("%"));
    const SQLRETURN rc =
        ::SQLProcedureColumnsW(statement, nullptr, 0, s.get(), s.length(), p.get(), p.length(), all.get(), SQL_NTS);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        OnSQLError("Open cursor failed.", statement, nullptr);
        FreeStatement(statement);
        return -1;
    }
    std::vector<RowSet> sets;
    const int read = ReadResults(statement, sets, true);
    FreeStatement(statement);
    if (read != 0 || sets.empty())
        return -1;
    columns = std::move(sets.front());
    return 0;
}

int CODBCDatabaseSession::GetProcedureCallObject(PROCEDURE_CALL_OBJECT& call)
{
    try {
        RowSet columns;
        if (ReadProcedureColumns(call.SchemaName, call.ProcedureName, columns) != 0)
            return -1;
        for (const auto& row : columns.rows) {
            const Vqe::U8CString* name = Field(columns.columns, row, "column_name");
            call.Params[ParameterName(name ? *name : Vqe::U8CString())] = Vqe::U8CString();
        }
        return 0;
    } catch (...) {
        return -1;
    }
}

int CODBCDatabaseSession::CallProcedure(PROCEDURE_CALL_OBJECT call, Vqe::U8CString& result)
{
    result = "<Error/>";
    try {
        RowSet columns;
        if (ReadProcedureColumns(call.SchemaName, call.ProcedureName, columns) != 0)
            return -1;

        struct Parameter {
            Vqe::U8CString name;
            SQLSMALLINT direction = SQL_PARAM_INPUT;
            SQLSMALLINT type = SQL_WVARCHAR;
        };
        std::vector<Parameter> parameters;
        bool returnValue = false;
        for (const auto& row : columns.rows) {
            const Vqe::U8CString* name = Field(columns.columns, row, "column_name");
            const Vqe::U8CString* kind = Field(columns.columns, row, "column_type");
            const Vqe::U8CString* type = Field(columns.columns, row, "data_type");
            Parameter parameter;
            parameter.name = name ? *name : Vqe::U8CString();
            const long columnType = kind ? std::strtol(kind->c_str(), nullptr, 10) : SQL_PARAM_INPUT;
            // Result-set columns the driver lists are no parameters.
            if (columnType == SQL_RESULT_COL)
                continue;
            parameter.direction = columnType == SQL_PARAM_INPUT_OUTPUT ? SQL_PARAM_INPUT_OUTPUT
                                  : (columnType == SQL_PARAM_OUTPUT || columnType == SQL_RETURN_VALUE)
                                      ? SQL_PARAM_OUTPUT
                                      : SQL_PARAM_INPUT;
            if (type && !type->IsEmpty())
                parameter.type = static_cast<SQLSMALLINT>(std::strtol(type->c_str(), nullptr, 10));
            Vqe::U8CString upper(parameter.name);
            upper.MakeUpper();
            if (upper.Find("RETURN_VALUE") >= 0 || columnType == SQL_RETURN_VALUE) {
                returnValue = true;
                parameter.direction = SQL_PARAM_OUTPUT;
                parameters.insert(parameters.begin(), parameter);
            } else
                parameters.push_back(parameter);
        }

        // The names are identifiers of the call, never SQL of their own.
        auto quoted = [&](const Vqe::U8CString& name) {
            const char open = GetDBMSEncloseOpenAsChar(m_dbmsVersion);
            const char close = GetDBMSEncloseCloseAsChar(m_dbmsVersion);
            std::string text(1, open);
            for (char c : name.str()) {
                text += c;
                if (c == close)
                    text += close;
            }
            return text + close;
        };
        std::string sql = "{";
        if (returnValue)
            sql += "? = ";
        sql += "call ";
        if (!call.SchemaName.IsEmpty())
            sql += quoted(call.SchemaName) + ".";
        sql += quoted(call.ProcedureName) + "(";
        for (std::size_t i = returnValue ? 1 : 0; i < parameters.size(); ++i)
            sql += i + 1 < parameters.size() ? "?," : "?";
        sql += ")}";

        void* statement = AllocateStatement();
        if (!statement)
            return -1;
        CDatabaseApi& api = *GetCurrentDatabaseApi();
        if (api.SQLPrepareW(statement, Vqe::U8CString(sql)) < 0) {
            OnSQLError("Prepare query failed.", statement, nullptr);
            FreeStatement(statement);
            return -1;
        }
        // Each value in a buffer of its own, as UTF-16 with its byte length;
        // a parameter without a value is NULL.
        constexpr std::size_t kUnits = 2048;
        std::vector<std::vector<SQLWCHAR> > buffers(parameters.size(), std::vector<SQLWCHAR>(kUnits, 0));
        std::vector<SQLLEN> indicators(parameters.size(), SQL_NULL_DATA);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const auto found = call.Params.find(ParameterName(parameters[i].name));
            if (found != call.Params.end() && parameters[i].direction != SQL_PARAM_OUTPUT) {
                SQLWCHAR* units = nullptr;
                long bytes = 0;
                Vqe::UTF8StringToSqlWchar(found->second, &units, &bytes);
                const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(bytes) / 2, kUnits - 1);
                if (units)
                    std::copy_n(units, count, buffers[i].begin());
                delete[] units;
                indicators[i] = static_cast<SQLLEN>(count * 2);
            }
            const SQLRETURN bound = ::SQLBindParameter(
                statement, static_cast<SQLUSMALLINT>(i + 1), parameters[i].direction, SQL_C_WCHAR, parameters[i].type,
                kUnits - 1, 0, buffers[i].data(), static_cast<SQLLEN>(kUnits * sizeof(SQLWCHAR)), &indicators[i]);
            if (bound != SQL_SUCCESS && bound != SQL_SUCCESS_WITH_INFO) {
                OnSQLError("Bind parameter failed.", statement, nullptr);
                FreeStatement(statement);
                return -1;
            }
        }
        const SQLRETURN executed = api.SQLExecute(statement);
        if (executed != SQL_SUCCESS && executed != SQL_SUCCESS_WITH_INFO && executed != SQL_NO_DATA) {
            OnSQLError("Execute query failed.", statement, nullptr);
            FreeStatement(statement);
            return -1;
        }
        std::vector<RowSet> sets;
        const int read = ReadResults(statement, sets, true);
        FreeStatement(statement);
        if (read != 0)
            return -1;
        result = ResultXml(sets);
        return 0;
    } catch (...) {
        result = "<Error/>";
        return -1;
    }
}
