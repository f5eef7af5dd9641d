#include "lists/routines/FunctionList.h"

#include "lists/routines/FunctionParams.h"
#include "lists/routines/HeaderNames.h"
#include "lists/routines/StoredProcedureList.h"
#include "runtime/errors/MorvaneError.h"
#include "strings/AsciiCase.h"

#include <string>

namespace {

using namespace VQDBListStream;

bool IsTriggerType(const Vqe::U8CString& type)
{
    const std::string lower = Vqe::AsciiLower(type.str());
    // format_type writes the pseudo-type bare; a quoted form is accepted too.
    return lower == "\"trigger\"" || lower == "trigger";
}

// A dollar-quote tag that the source does not contain, so that no text of
// the function can end its quoted body.
std::string DollarTag(const std::string& source)
{
    if (source.find("$$") == std::string::npos)
        return "$$";
    for (int n = 0;; ++n) {
        const std::string tag = "$morvane" + (n ? std::to_string(n) : std::string()) + "$";
        if (source.find(tag) == std::string::npos)
            return tag;
    }
}

// A comment's text that cannot close the comment.
std::string CommentText(std::string text)
{
    for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at))
        text.replace(at, 2, "* /");
    return text;
}

} // namespace

CODBCFunctionList::CODBCFunctionList(SessionLink session) : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_FUNCTION, "FunctionList"})
{
    m_languageColumn.m_column = 6;
    m_returnTypeColumn.m_column = 7;
    m_bSecondBodyColumn = true;
    // Overloads (one name, other arguments) are objects of their own: the
    // rows of one are told from the next one's by the specific name.
    m_extraNamesObject = IsPostgresFamily();
    m_further.Text(m_languageColumn, false).Text(m_returnTypeColumn, false);
}

bool CODBCFunctionList::Rebuilds()
{
    if (IsDb2ForI() || IsType(VQDB_DB_ENTERPRISEDB) || IsType(VQDB_DB_GREENPLUM) || IsType(VQDB_DB_VPOSTGRES))
        return true;
    if (!IsType(VQDB_DB_POSTGRESQL))
        return false;
    const std::uint64_t major = static_cast<std::uint64_t>(m_DbVersion.majorVersion);
    return major <= 7 || (major == 8 && static_cast<std::uint64_t>(m_DbVersion.minorVersion) <= 3);
}

int CODBCFunctionList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        if (IsType(VQDB_DB_TERADATA) && m_bLoadBody) {
            m_BodyLine.m_column = 1;
            return BindWide(1, m_BodyLine.m_wide, static_cast<long>(sizeof m_BodyLine.m_wide),
                            &m_BodyLine.m_indicator) < 0
                       ? -1
                       : 0;
        }
        const int base = CODBCObjectWithBodyList::BindColumns();
        if (base != 0)
            return base;
        if (IsPostgresFamily() && m_bLoadBody) {
            // Room for any language and type name, not just the catalogue's
            // short ones.
            if (BindWide(6, m_languageColumn.m_wide, 4096, &m_languageColumn.m_indicator) < 0 ||
                BindWide(7, m_returnTypeColumn.m_wide, 4096, &m_returnTypeColumn.m_indicator) < 0)
                return -1;
        } else if (IsDb2ForI() && m_bLoadBody) {
            m_returnTypeColumn.m_column = 4;
            if (BindWide(4, m_returnTypeColumn.m_wide, 4096, &m_returnTypeColumn.m_indicator) < 0)
                return -1;
        } else if (IsType(VQDB_DB_ORA) && !m_bLoadBody) {
            m_WrapMarker.m_column = 3;
            if (BindWide(3, m_WrapMarker.m_wide, 4096, &m_WrapMarker.m_indicator) < 0)
                return -1;
        }
        return 0;
    });
}

int CODBCFunctionList::PreFetch()
{
    if (m_bPendingData)
        return 0;
    m_languageColumn.clean();
    m_returnTypeColumn.clean();
    return CODBCObjectWithBodyList::PreFetch();
}

int CODBCFunctionList::PostFetch()
{
    const bool opened = !m_PrevSchema.IsEmpty() || !m_PrevName.IsEmpty();
    const Vqe::U8CString openBefore = m_openReturnType;
    // The record and replay of the two columns run inside the base (Serialize).
    const int r = CODBCObjectWithBodyList::PostFetch();
    m_languageColumn.m_text = Vqe::U8CString(m_languageColumn.m_narrow);
    m_returnTypeColumn.m_text = Vqe::U8CString(m_returnTypeColumn.m_narrow);
    if (r < 0)
        return r;
    // The base's columns were read before the boundary was decided; the
    // row's own return type is the column's, whichever object it opened.
    m_rowReturnType = m_returnTypeColumn.m_text;
    if (!m_bLoadBody)
        m_emitReturnType = m_rowReturnType;
    else if (r == 0) {
        m_emitReturnType = openBefore;
        m_openReturnType = m_rowReturnType;
    } else if (r == 1 && (!opened || m_openReturnType.IsEmpty()))
        m_openReturnType = m_rowReturnType;
    return r;
}

int CODBCFunctionList::CreateItem(Item& item)
{
    const int rc = CODBCObjectWithBodyList::CreateItem(item);
    m_returnType.MakeLower();
    if (item)
        CVQDBOptionWrapper::SetParam<bool>(item, "TRIGGER_FUNCTION", IsTriggerType(m_emitReturnType));
    else
        CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)", "IVQDBObjectInfo");
    return rc;
}

int CODBCFunctionList::get_FunctionParams(std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list)
{
    return VQDBLists::OpenSubList<CODBCFunctionParamsList>(m_pDatabaseSession, list, m_fetchedSchema, m_fetchedName,
                                                           m_attribute1.m_text);
}

void CODBCFunctionList::RebuildFirebird()
{
    const Vqe::U8CString kept = m_BodyLine.m_text;
    std::string inputs, returns;
    std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > > params;
    if (get_FunctionParams(params) == 0 && params) {
        VQDBLists::ForEachItem<CFunctionParamInfo>(*params, [&](const std::shared_ptr<CFunctionParamInfo>& param) {
            std::string name = VQDBLists::HeaderName(m_DbVersion, param->m_name).str();
            std::string type = param->m_type.str();
            if (!param->m_columnName.IsEmpty() && !param->m_tableName.IsEmpty())
                type = "type of column " + VQDBLists::HeaderName(m_DbVersion, param->m_tableName).str() + "." +
                       VQDBLists::HeaderName(m_DbVersion, param->m_columnName).str();
            if (Vqe::AsciiLower(name) == "null")
                name = "\"" + name + "\"";
            const std::string lowerType = Vqe::AsciiLower(type);
            if (!param->m_length.IsEmpty() && (lowerType == "char" || lowerType == "varchar"))
                type += "(" + param->m_length.str() + ")";
            if (param->m_paramType != 0) {
                returns = " " + type;
                return;
            }
            if (!inputs.empty())
                inputs += ", ";
            inputs += name + " " + type;
            if (!param->m_default.IsEmpty())
                inputs += " " + VQDBLists::HeaderDefault(param->m_default).str();
        });
    }
    SetRoutineHead("FUNCTION", inputs, returns.empty() ? std::string() : "\nRETURNS " + returns + " ", kept);
}

void CODBCFunctionList::BuildPostgres()
{
    const std::string kept = m_BodyLine.m_text.str();
    if (!Vqe::U8CString(m_returnTypeColumn.m_narrow).IsEmpty())
        m_returnType = Vqe::U8CString(m_returnTypeColumn.m_narrow);
    std::string params;
    auto list = std::make_shared<CODBCFunctionParamsList>(m_pDatabaseSession);
    const int rc = list->Load(m_fetchedSchema.c_str(), m_fetchedName.c_str(), m_attribute1.m_text.c_str());
    if (rc >= 0 && rc != VQDBLists::kNotSupported) {
        VQDBLists::ForEachRow(*list, [&] {
            if (!params.empty())
                params += ", ";
            if (!list->Name().IsEmpty())
                params += VQDBLists::HeaderName(m_DbVersion, list->Name()).str();
            params += " " + list->Type().str();
        });
    }
    Vqe::U8CString name = m_fetchedName;
    name.TrimRight();
    const std::string tag = DollarTag(kept);
    std::string line = "CREATE OR REPLACE  FUNCTION " +
                       VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, name).str() + " /*" +
                       CommentText(m_attribute1.m_text.str()) + "*/" + " (" + params + ")\nRETURNS " +
                       Vqe::U8CString(m_returnTypeColumn.m_narrow).str() + "\n" + "\nAS " + tag + kept;
    if (!Vqe::U8CString(m_languageColumn.m_narrow).IsEmpty())
        m_language = Vqe::U8CString(m_languageColumn.m_narrow);
    line += tag + " LANGUAGE " + m_language.str() + "\n\n\n";
    m_BodyLine.m_text = Vqe::U8CString(line);
}

int CODBCFunctionList::BuildHeader(Vqe::U8CString& header)
{
    if (!IsDb2ForI())
        return 0;
    auto query = std::make_shared<CODBCOneObjectQuery>(m_pDatabaseSession, CODBCOneObjectQuery::kFunctionHeader);
    return VQDBLists::Db2RoutineHeader(*query, m_fetchedSchema, m_attribute1.m_text, false, header);
}

void CODBCFunctionList::BuildDb2()
{
    Vqe::U8CString header;
    BuildHeader(header);
    const bool table = Vqe::AsciiLower(Vqe::U8CString(m_returnTypeColumn.m_narrow).str()) == "t";
    std::string params, returns;
    auto list = std::make_shared<CODBCFunctionParamsList>(m_pDatabaseSession);
    const int rc = list->Load(m_fetchedSchema.c_str(), m_fetchedName.c_str(), m_attribute1.m_text.c_str());
    if (rc >= 0 && rc != VQDBLists::kNotSupported) {
        VQDBLists::ForEachRow(*list, [&] {
            std::string sizes;
            if (list->Length() != Vqe::U8CString("0"))
                sizes += "(" + list->Length().str() + ")";
            if (list->Precision() != Vqe::U8CString("0"))
                sizes += "(" + list->Precision().str() + "," + list->Scale().str() + ")";
            const std::string name = VQDBLists::HeaderName(m_DbVersion, list->Name()).str();
            if (list->Mode() == Vqe::U8CString("OUT")) {
                if (table)
                    returns += "\n" + name + " ";
                returns += list->Type().str() + sizes + ",";
            } else
                params += "\n" + name + " " + list->Type().str() + sizes + ",";
        });
    }
    while (!params.empty() && params.back() == ',')
        params.pop_back();
    while (!returns.empty() && returns.back() == ',')
        returns.pop_back();
    if (table)
        returns = "TABLE (" + returns + ")";
    if (returns.empty())
        returns = "INT";
    Vqe::U8CString name = m_fetchedName;
    name.TrimRight();
    const std::string line = "CREATE FUNCTION " + VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, name).str() +
                             "\n(" + params + "\n)\n" + "RETURNS " + returns + "\n" + header.str() + "\n" +
                             m_BodyLine.m_text.str();
    m_BodyLine.m_text = Vqe::U8CString(line);
}

void CODBCFunctionList::BuildBody()
{
    if (!Rebuilds())
        return;
    if (IsDb2ForI())
        BuildDb2();
    else
        BuildPostgres();
}

void CODBCFunctionList::SetFirstBodyLine()
{
    if (IsType(VQDB_DB_ORA)) {
        StartOracleSource("FUNCTION");
        return;
    }
    if (IsType(VQDB_DB_FIREBIRD)) {
        RebuildFirebird();
        return;
    }
    BuildBody();
    m_Body = m_BodyLine.m_text;
}

void CODBCFunctionList::AddNextBodyLine()
{
    BuildBody();
    if (IsType(VQDB_DB_ORA) && VQDBLists::IsWrappedSource(m_BodyLine.m_text, "FUNCTION", m_fetchedName))
        m_bEncrypted = true;
    // Each further row of a PostgreSQL-family function is an overload with
    // a definition of its own: the one before it is ended, so that the
    // body is a script of statements rather than one run-on statement.
    if (IsPostgresFamily() && !Rebuilds() && !m_BodyLine.m_text.IsEmpty()) {
        std::string body = m_Body.str();
        const std::size_t last = body.find_last_not_of(" \t\r\n");
        if (last != std::string::npos && body[last] != ';')
            m_Body += ";\n";
    }
    CODBCObjectWithBodyList::AddNextBodyLine();
}
