#include "lists/routines/StoredProcedureList.h"

#include "lists/routines/HeaderNames.h"
#include "lists/routines/ProcedureParams.h"

#include "records/CatalogueRecords.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/AsciiCase.h"

#include <string>
#include <vector>

namespace {

constexpr std::int16_t kCWChar = -8;

bool StartsNoCase(const std::string& text, const std::string& word)
{
    return text.size() >= word.size() && Vqe::AsciiLower(text.substr(0, word.size())) == Vqe::AsciiLower(word);
}

void SkipLeading(std::string& text, const char* set)
{
    const std::size_t at = text.find_first_not_of(set);
    text.erase(0, at == std::string::npos ? text.size() : at);
}

} // namespace

namespace VQDBLists {

bool IsWrappedSource(const Vqe::U8CString& line, const char* word, const Vqe::U8CString& name)
{
    std::string text = line.str();
    SkipLeading(text, " ");
    if (!StartsNoCase(text, word))
        return false;
    text.erase(0, std::string(word).size());
    SkipLeading(text, " '\"");
    if (!StartsNoCase(text, name.str()))
        return false;
    text.erase(0, name.str().size());
    SkipLeading(text, " '\"");
    return StartsNoCase(text, "WRAPPED");
}

Vqe::U8CString HeaderDefault(const Vqe::U8CString& text)
{
    std::string value = text.str();
    SkipLeading(value, "= ");
    if (!StartsNoCase(value, "DEFAULT"))
        value = "DEFAULT " + value;
    return Vqe::U8CString(value);
}

} // namespace VQDBLists

CODBCStoredProcedureList::CODBCStoredProcedureList(SessionLink session) : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_STOREDPROCEDURE, "StoredProcedureList"})
{
    m_bSecondBodyColumn = true;
    // Overloads are objects of their own, as functions are.
    m_extraNamesObject = IsPostgresFamily();
}

int CODBCStoredProcedureList::Load(const char* catalog, const char* schema, const char* object, const char* specific,
                                   bool loadBody)
{
    if (specific)
        m_specificName = specific;
    return CODBCObjectWithBodyList::Load(catalog, schema, object, loadBody);
}

Vqe::U8CString CODBCStoredProcedureList::GetObjectPattern() const
{
    return m_specificName.IsEmpty() ? m_objectName : m_specificName;
}

Vqe::U8CString CODBCStoredProcedureList::GetQuery()
{
    return GetQuery(m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str(), m_specificName.c_str());
}

Vqe::U8CString CODBCStoredProcedureList::GetQuery(const char*, const char* schema, const char* object,
                                                  const char* specific)
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    if (IsDb2ForI() && specific && *specific) {
        std::map<Vqe::U8CString, Vqe::U8CString> params;
        params["ObjectPatternOperator"] = "=";
        params["SchemaPatternOperator"] = "=";
        params["ObjectIdPatternOperator"] = "=";
        params["ObjectPattern"] = object ? object : "";
        params["SchemaPattern"] = schema ? schema : "";
        params["ObjectIdPattern"] = specific;
        return session->GetQuery(VQDB_QUERY_STOREDPROCEDURELIST, params);
    }
    const bool preprocessor =
        IsType(VQDB_DB_ORA) && VQDBLists::SessionFlag(*session, "ORACLE_USE_PREPROCESSOR", false);
    return session->GetQuery(VQDB_QUERY_STOREDPROCEDURELIST, schema, object, m_bLoadBody, preprocessor);
}

int CODBCStoredProcedureList::OpenCursor()
{
    m_usedCatalogueFunction = false;
    if (!IsType(VQDB_DB_ACCESS) || (m_objectName == Vqe::U8CString("%") && !m_bLoadBody))
        return CODBCObjectWithBodyList::OpenCursor();
    return VQDBLists::AsResult([&] {
        // The pattern is a value of the catalogue function, not SQL: it
        // goes unchanged.
        m_usedCatalogueFunction = true;
        m_tempCache->Clear();
        m_tempCache->Reset();
        if (Api().SQLProceduresW(m_hStmt, Vqe::U8CString(), Vqe::U8CString(), m_objectName) < 0) {
            Session()->OnSQLError("Open cursor failed.", m_hStmt, nullptr);
            return -1;
        }
        return 0;
    });
}

int CODBCStoredProcedureList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        if (IsType(VQDB_DB_ACCESS)) {
            m_schemaColumn->m_column = 2;
            m_nameColumn->m_column = m_usedCatalogueFunction ? 3 : 1;
            return CODBCObjectList::BindColumns();
        }
        if (IsType(VQDB_DB_TERADATA) && m_bLoadBody) {
            m_BodyLine.m_column = 1;
            return BindWide(1, m_BodyLine.m_wide, 0x3FFFE, &m_BodyLine.m_indicator) < 0 ? -1 : 0;
        }
        if (IsType(VQDB_DB_ORA) && m_bLoadBody) {
            m_attribute2.m_column = m_BodyLine.m_column;
            if (BindWide(static_cast<std::uint16_t>(m_attribute2.m_column), m_attribute2.m_wide, 2046,
                         &m_attribute2.m_indicator) < 0)
                return -1;
            m_BodyLine.m_column += 1;
            m_LineNumberColumn += 1;
        } else if (IsType(VQDB_DB_ORA)) {
            m_WrapMarker.m_column = 3;
            if (BindWide(3, m_WrapMarker.m_wide, 2046, &m_WrapMarker.m_indicator) < 0)
                return -1;
        }
        return CODBCObjectWithBodyList::BindColumns();
    });
}

int CODBCStoredProcedureList::PostFetch()
{
    const int r = CODBCObjectWithBodyList::PostFetch();
    // CHAR name columns: the item is named without the padding. Each
    // procedure is handed out once, when the next one begins.
    if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD) || IsType(VQDB_DB_INGRES))
        m_fetchedName.TrimRight();
    return r;
}

int CODBCStoredProcedureList::get_StoredProcedureParams(
    std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list)
{
    return VQDBLists::OpenSubList<CODBCStoredProcedureParamsList>(m_pDatabaseSession, list, m_fetchedSchema,
                                                                  m_fetchedName);
}

void CODBCStoredProcedureList::RebuildFirebirdHeader()
{
    const Vqe::U8CString kept = m_BodyLine.m_text;
    std::string inputs, outputs;
    std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > > params;
    if (get_StoredProcedureParams(params) == 0 && params) {
        using Param = std::shared_ptr<CStoredProcedureParamInfo>;
        VQDBLists::ForEachItem<CStoredProcedureParamInfo>(*params, [&](const Param& param) {
            std::string name = VQDBLists::HeaderName(m_DbVersion, param->m_ParamName).str();
            std::string type = param->m_ParamFieldType.str();
            if (!param->m_ColumnName.IsEmpty()) {
                if (!param->m_TableName.IsEmpty())
                    type = "type of column " + VQDBLists::HeaderName(m_DbVersion, param->m_TableName).str() + "." +
                           VQDBLists::HeaderName(m_DbVersion, param->m_ColumnName).str();
            } else {
                const std::string upper = Vqe::AsciiLower(type);
                const char* charset = param->m_CharacterSetId == 3   ? " CHARACTER SET UNICODE_FSS"
                                      : param->m_CharacterSetId == 4 ? " CHARACTER SET UTF8"
                                                                     : "";
                if (upper == "double")
                    type = "DOUBLE PRECISION";
                else if (upper == "char" || upper == "varchar")
                    type += "(" + std::to_string(param->m_FieldLength) + ")" + charset;
                else if (upper == "blob sub_type text")
                    type += charset;
                else if (upper == "decimal" || upper == "numeric")
                    type += " (" + std::to_string(param->m_FieldPrecision) + "," +
                            std::to_string(param->m_FieldScale) + ")";
            }
            if (Vqe::AsciiLower(name) == "null")
                name = "\"" + name + "\"";
            std::string& target = param->m_ParamType != 0 ? outputs : inputs;
            if (!target.empty())
                target += ", ";
            target += name + " " + type;
            if (param->m_ParamType == 0 && !param->m_DefaultValue.IsEmpty())
                target += " " + VQDBLists::HeaderDefault(param->m_DefaultValue).str();
        });
    }
    // The output parameters are a parenthesised list in every dialect that
    // has them; without the parentheses the statement does not compile.
    SetRoutineHead("PROCEDURE", inputs, outputs.empty() ? std::string() : "\nRETURNS (" + outputs + ") ", kept);
}

int CODBCStoredProcedureList::BuildHeader(Vqe::U8CString& header)
{
    if (!IsDb2ForI())
        return 0;
    auto query = std::make_shared<CODBCOneObjectQuery>(m_pDatabaseSession, CODBCOneObjectQuery::kProcedureHeader);
    return VQDBLists::Db2RoutineHeader(*query, m_fetchedSchema, GetObjectPattern(), true, header);
}

void CODBCStoredProcedureList::RebuildDb2Header()
{
    Vqe::U8CString header;
    BuildHeader(header);
    std::string params;
    auto list = std::make_shared<CODBCStoredProcedureParamsList>(m_pDatabaseSession);
    const int rc = list->Load(m_fetchedSchema.c_str(), m_fetchedName.c_str());
    if (rc >= 0 && rc != VQDBLists::kNotSupported) {
        VQDBLists::ForEachRow(*list, [&] {
            params += "\n" + list->Text(0).str() + " " + VQDBLists::HeaderName(m_DbVersion, list->Text(1)).str() +
                      " " + list->Text(2).str();
            if (list->Text(3) != Vqe::U8CString("0"))
                params += "(" + list->Text(3).str() + ")";
            if (list->Text(4) != Vqe::U8CString("0"))
                params += "(" + list->Text(4).str() + "," + list->Text(5).str() + ")";
            params += ",";
        });
    }
    while (!params.empty() && params.back() == ',')
        params.pop_back();
    Vqe::U8CString name = m_fetchedName;
    name.TrimRight();
    const std::string line = "CREATE PROCEDURE " +
                             VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, name).str() + "\n(" + params +
                             "\n)\n" + header.str() + "\n" + m_BodyLine.m_text.str();
    m_BodyLine.m_text = Vqe::U8CString(line);
    m_Body = m_BodyLine.m_text;
}

void CODBCStoredProcedureList::SetFirstBodyLine()
{
    if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD)) {
        RebuildFirebirdHeader();
        return;
    }
    if (IsDb2ForI()) {
        RebuildDb2Header();
        return;
    }
    if (IsType(VQDB_DB_ORA)) {
        StartOracleSource("PROCEDURE");
        return;
    }
    CODBCObjectWithBodyList::SetFirstBodyLine();
}

void CODBCStoredProcedureList::AddNextBodyLine()
{
    std::string copy = Vqe::AsciiLower(m_BodyLine.m_text.str());
    if (copy.find("create procedure") != std::string::npos || copy.find("create\tprocedure") != std::string::npos)
        SkipLeading(copy, "\n\r\t ");
    if ((IsType(VQDB_DB_MSSQL) || IsAse()) &&
        (copy.rfind("create procedure", 0) == 0 || copy.rfind("create\tprocedure", 0) == 0))
        m_BodyLine.m_text = Vqe::U8CString("\nGO\n") + m_BodyLine.m_text;
    if (IsType(VQDB_DB_ORA) && VQDBLists::IsWrappedSource(m_BodyLine.m_text, "PROCEDURE", m_fetchedName))
        m_bEncrypted = true;
    CODBCObjectWithBodyList::AddNextBodyLine();
}
