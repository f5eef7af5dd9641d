#include "lists/routines/ProcedureParams.h"

#include "records/CatalogueRecords.h"

namespace {

using namespace VQDBListStream;

void Convert(CODBCCharAttribute<2048>& a)
{
    ConvertCODBCCharAttributeToUTF8(a);
}

Vqe::U8CString Trimmed(const CODBCCharAttribute<2048>& a)
{
    Vqe::U8CString text(a.m_narrow);
    text.TrimRight();
    return text;
}

} // namespace

namespace VQDBLists {

const char* FirebirdTypeName(std::int32_t code)
{
    switch (code) {
    case 2: return "NUMERIC";
    case 3: return "DECIMAL";
    case 7: return "SMALLINT";
    case 8: return "INTEGER";
    case 9: return "QUAD";
    case 10: return "FLOAT";
    case 11: return "D_FLOAT";
    case 12: return "DATE";
    case 13: return "TIME";
    case 14: return "CHAR";
    case 16: return "INT64";
    case 17: case 23: return "BOOLEAN";
    case 27: return "DOUBLE";
    case 35: return "TIMESTAMP";
    case 37: return "VARCHAR";
    case 40: return "CSTRING";
    case 45: return "BLOB_ID";
    case 261: return "BLOB";
    case 262: return "BLOB SUB_TYPE TEXT";
    default: return nullptr;
    }
}

} // namespace VQDBLists

CODBCStoredProcedureParamsList::CODBCStoredProcedureParamsList(SessionLink session)
    : CODBCParamsListBase(std::move(session), true)
{
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        m_texts[i].m_column = static_cast<std::int16_t>(i + 1);
    m_paramType.column = 1;
    m_name.m_column = 2;
    m_typeCode.column = 3;
    m_length.column = 4;
    m_precision.column = 5;
    m_scale.column = 6;
    m_charset.column = 7;
    m_columnName.m_column = 8;
    m_tableName.m_column = 9;
    m_default.m_column = 10;
}

bool CODBCStoredProcedureParamsList::IsDb2ForI()
{
    const DB_VERSION_INFO& v = *Session()->get_DbmsVersion();
    return v.dbmsType == VQDB_DB_DB2 && v.dbmsSubType == 2;
}

bool CODBCStoredProcedureParamsList::IsFirebird() { return Session()->get_DbmsVersion()->dbmsType == VQDB_DB_FIREBIRD; }

int CODBCStoredProcedureParamsList::Load(const char* schema, const char* object)
{
    return LoadNamed(schema, object);
}

Vqe::U8CString CODBCStoredProcedureParamsList::GetQuery()
{
    return Session()->GetQuery(VQDB_QUERY_STOREDPROCEDUREPARAMSLIST, m_schema.c_str(), m_objectName.c_str(), true,
                               false);
}

int CODBCStoredProcedureParamsList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        ColumnBinder bind(*this);
        if (IsDb2ForI()) {
            for (auto& a : m_texts)
                bind.Text(a);
        } else {
            bind.Number(m_paramType).Text(m_name).Number(m_typeCode);
            bind.Number(m_length).Number(m_precision).Number(m_scale);
            if (IsFirebird()) {
                bind.Number(m_charset);
                if (static_cast<std::uint64_t>(Session()->get_DbmsVersion()->majorVersion) > 2)
                    bind.Text(m_columnName).Text(m_tableName);
                bind.Text(m_default);
            }
        }
        return bind.Result();
    });
}

int CODBCStoredProcedureParamsList::PreFetch()
{
    for (auto& a : m_texts)
        a.clean();
    for (auto* a : {&m_name, &m_columnName, &m_tableName, &m_default})
        a->clean();
    for (auto* n : {&m_paramType, &m_typeCode, &m_length, &m_precision, &m_scale, &m_charset})
        n->Clean();
    m_typeName = Vqe::U8CString();
    return 0;
}

int CODBCStoredProcedureParamsList::Fetch()
{
    const int rc = CODBCParamsListBase::Fetch();
    for (auto& a : m_texts)
        Convert(a);
    for (auto* a : {&m_name, &m_columnName, &m_tableName, &m_default})
        Convert(*a);
    return rc;
}

int CODBCStoredProcedureParamsList::Serialize(Vqe::VQInputStream* in)
{
    if (!ReplayHere(in))
        return 0;
    bool ok = ReadAttributes(in, m_texts) && ReadNumberColumn(in, m_paramType) && ReadAttribute(in, m_name) &&
              ReadNumberColumn(in, m_typeCode) && ReadText(in, m_typeName) && ReadNumberColumn(in, m_length) &&
              ReadNumberColumn(in, m_precision) && ReadNumberColumn(in, m_scale);
    if (ok && IsFirebird())
        ok = ReadNumberColumn(in, m_charset) && ReadAttributes(in, {&m_columnName, &m_tableName, &m_default});
    if (!ok)
        ReplayFailed();
    return 0;
}

int CODBCStoredProcedureParamsList::Serialize(Vqe::VQOutputStream* out)
{
    if (!out)
        return 0;
    WriteAttributes(out, m_texts);
    WriteNumberColumn(out, m_paramType);
    WriteAttribute(out, m_name);
    WriteNumberColumn(out, m_typeCode);
    WriteText(out, m_typeName.bytes());
    for (const auto* n : {&m_length, &m_precision, &m_scale})
        WriteNumberColumn(out, *n);
    if (IsFirebird()) {
        WriteNumberColumn(out, m_charset);
        WriteAttributes(out, {&m_columnName, &m_tableName, &m_default});
    }
    return 0;
}

int CODBCStoredProcedureParamsList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        Serialize(Input());
        Serialize(Output());
        if (IsDb2ForI()) {
            for (auto& a : m_texts)
                a.m_text = Vqe::U8CString(a.m_narrow);
            return m_texts[2].m_text.IsEmpty() ? VQDBLists::kNoData : 0;
        }
        m_name.m_text = Trimmed(m_name);
        if (m_name.m_text.IsEmpty())
            return VQDBLists::kNoData;
        if (const char* type = VQDBLists::FirebirdTypeName(m_typeCode.value))
            m_typeName = type;
        m_columnName.m_text = Trimmed(m_columnName);
        m_tableName.m_text = Trimmed(m_tableName);
        m_default.m_text = Trimmed(m_default);
        return 0;
    });
}

int CODBCStoredProcedureParamsList::CreateItem(Item& item)
{
    item.reset();
    return VQDBLists::AsResult([&] {
        if (IsDb2ForI())
            return 0;
        auto record = std::make_shared<CStoredProcedureParamInfo>(Session());
        record->m_ParamType = m_paramType.value;
        record->m_ParamName = m_name.m_text;
        record->m_ParamFieldType = m_typeName;
        record->m_FieldLength = m_length.value;
        record->m_FieldPrecision = m_precision.value;
        record->m_FieldScale = m_scale.value;
        record->m_CharacterSetId = m_charset.value;
        record->m_ColumnName = m_columnName.m_text;
        record->m_TableName = m_tableName.m_text;
        record->m_DefaultValue = m_default.m_text;
        item = record;
        return 0;
    });
}

int VQDBLists::Db2RoutineHeader(CODBCAdditionalDatabaseQuery& query, const Vqe::U8CString& schema,
                                const Vqe::U8CString& routine, bool resultSets, Vqe::U8CString& header)
{
    int rc = query.Load(schema.c_str(), routine.c_str());
    if (rc < 0)
        return rc;
    std::shared_ptr<IVQDBObject> row;
    rc = query.get_Next(row);
    if (rc < 0)
        return rc;
    std::string text;
    if (query.GetParameter(0) == Vqe::U8CString("YES"))
        text += "DETERMINISTIC \n";
    const Vqe::U8CString access = query.GetParameter(1);
    if (access == Vqe::U8CString("CONTAINS"))
        text += access.str() + " SQL\n";
    else if (access != Vqe::U8CString("NONE"))
        text += access.str() + " SQL DATA\n";
    const Vqe::U8CString sets = query.GetParameter(2);
    if (resultSets && sets != Vqe::U8CString("0") && sets != Vqe::U8CString("NULL"))
        text += "DYNAMIC RESULT SETS " + sets.str() + "\n";
    text += "LANGUAGE SQL";
    header = Vqe::U8CString(text);
    return 0;
}

Vqe::U8CString CODBCStoredProcedureHeader::GetQuery()
{
    return Session()->GetQuery(VQDB_QUERY_STOREDPROCEDUREHEADER, m_schema.c_str(), m_objectName.c_str(), true, false);
}
