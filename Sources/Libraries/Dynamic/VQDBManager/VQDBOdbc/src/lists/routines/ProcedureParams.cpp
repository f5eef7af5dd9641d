#include "lists/routines/ProcedureParams.h"

#include "records/CatalogueRecords.h"

namespace {

using namespace VQDBListStream;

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
    : CODBCOneObjectRowList(std::move(session), {VQDB_QUERY_STOREDPROCEDUREPARAMSLIST, "StoredProcedureParamsList"})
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
    DB_VERSION_INFO v;
    if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock())
        v = *s->get_DbmsVersion();
    // DB2 for i reads six texts; the others the numbers and texts of the
    // InterBase and Firebird catalogues, Firebird's further columns only
    // where it has them (the column and table from version 3).
    const bool db2 = v.dbmsType == VQDB_DB_DB2 && v.dbmsSubType == 2;
    const bool firebird = v.dbmsType == VQDB_DB_FIREBIRD;
    const bool sources = firebird && static_cast<std::uint64_t>(v.majorVersion) > 2;
    for (auto& a : m_texts)
        m_row.Text(a, db2);
    m_row.Number(m_paramType, !db2).Text(m_name, !db2).Number(m_typeCode, !db2).Derived(m_typeName);
    m_row.Number(m_length, !db2).Number(m_precision, !db2).Number(m_scale, !db2);
    m_row.Number(m_charset, firebird, firebird).Text(m_columnName, sources, firebird);
    m_row.Text(m_tableName, sources, firebird).Text(m_default, firebird, firebird);
}

bool CODBCStoredProcedureParamsList::IsDb2ForI()
{
    const DB_VERSION_INFO& v = *Session()->get_DbmsVersion();
    return v.dbmsType == VQDB_DB_DB2 && v.dbmsSubType == 2;
}

bool CODBCStoredProcedureParamsList::IsFirebird() { return Session()->get_DbmsVersion()->dbmsType == VQDB_DB_FIREBIRD; }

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

