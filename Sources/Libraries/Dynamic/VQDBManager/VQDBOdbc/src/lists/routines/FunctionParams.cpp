#include "lists/routines/FunctionParams.h"

namespace {

using namespace VQDBListStream;

Vqe::U8CString Narrow(const CODBCCharAttribute<2048>& a) { return Vqe::U8CString(a.m_narrow); }

Vqe::U8CString Trimmed(const CODBCCharAttribute<2048>& a)
{
    Vqe::U8CString text(a.m_narrow);
    text.TrimRight();
    return text;
}

} // namespace

CODBCFunctionParamsList::CODBCFunctionParamsList(SessionLink session) : CODBCRowParamsListBase(std::move(session), true)
{
    Layout layout = Layout::Firebird;
    if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock()) {
        const DB_VERSION_INFO& v = *s->get_DbmsVersion();
        if (v.dbmsType == VQDB_DB_DB2 && v.dbmsSubType == 2)
            layout = Layout::Db2ForI;
        else if (v.dbmsType == VQDB_DB_POSTGRESQL || v.dbmsType == VQDB_DB_ENTERPRISEDB ||
                 v.dbmsType == VQDB_DB_GREENPLUM || v.dbmsType == VQDB_DB_VPOSTGRES)
            layout = Layout::Postgres;
    }
    switch (layout) {
    case Layout::Db2ForI:
        m_mode.m_column = 1, m_name.m_column = 2, m_type.m_column = 3;
        m_length.m_column = 4, m_precision.m_column = 5, m_scale.m_column = 6;
        break;
    case Layout::Postgres:
        m_name.m_column = 1, m_type.m_column = 2;
        break;
    case Layout::Firebird:
        m_mode.m_column = 1, m_name.m_column = 2, m_typeCode.column = 3;
        m_length.m_column = 4, m_precision.m_column = 5, m_scale.m_column = 6;
        m_charset.column = 7, m_columnName.m_column = 8, m_tableName.m_column = 9, m_default.m_column = 10;
        break;
    }
    // Parameter names and type names can be long: every text column gets a
    // buffer of 2,048 characters. The six texts every layout has travel
    // with a recorded row, and after them the Firebird layout's own
    // columns, without which a replayed row names no type.
    const bool db2 = layout == Layout::Db2ForI, postgres = layout == Layout::Postgres,
               firebird = layout == Layout::Firebird;
    m_row.Text(m_name, true).Text(m_type, db2 || postgres).Text(m_mode, db2 || firebird);
    m_row.Text(m_length, db2 || firebird).Text(m_precision, db2 || firebird).Text(m_scale, db2 || firebird);
    m_row.Number(m_typeCode, firebird, firebird).Number(m_charset, firebird, firebird);
    m_row.Text(m_columnName, firebird, firebird).Text(m_tableName, firebird, firebird);
    m_row.Text(m_default, firebird, firebird);
}

CODBCFunctionParamsList::Layout CODBCFunctionParamsList::GetLayout()
{
    const DB_VERSION_INFO& v = *Session()->get_DbmsVersion();
    if (v.dbmsType == VQDB_DB_DB2 && v.dbmsSubType == 2)
        return Layout::Db2ForI;
    if (v.dbmsType == VQDB_DB_POSTGRESQL || v.dbmsType == VQDB_DB_ENTERPRISEDB || v.dbmsType == VQDB_DB_GREENPLUM ||
        v.dbmsType == VQDB_DB_VPOSTGRES)
        return Layout::Postgres;
    return Layout::Firebird;
}

int CODBCFunctionParamsList::Load(const char* schema, const char* object, const char* specific)
{
    if (specific)
        m_specificName = specific;
    return LoadNamed(schema, object);
}

Vqe::U8CString CODBCFunctionParamsList::GetQuery()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    if (GetLayout() == Layout::Db2ForI)
        return session->GetQuery(VQDB_QUERY_FUNCTIONPARAMSLIST, m_schema.c_str(), m_specificName.c_str(), true, false);
    return session->GetQuery(VQDB_QUERY_FUNCTIONPARAMSLIST, m_schema.c_str(), m_objectName.c_str(),
                             m_specificName.c_str(), true);
}

int CODBCFunctionParamsList::PostFetch()
{
    return VQDBLists::AsResult([&] {
        Serialize(Input());
        Serialize(Output());
        switch (GetLayout()) {
        case Layout::Db2ForI:
            for (auto* a : {&m_name, &m_type, &m_mode, &m_length, &m_precision, &m_scale})
                a->m_text = Narrow(*a);
            break;
        case Layout::Postgres:
            m_name.m_text = Narrow(m_name);
            m_type.m_text = Narrow(m_type);
            break;
        case Layout::Firebird: {
            for (auto* a : {&m_mode, &m_name, &m_length, &m_precision, &m_scale})
                a->m_text = Narrow(*a);
            const char* type = VQDBLists::FirebirdTypeName(m_typeCode.value);
            if (!type)
                return VQDBLists::kNoData;
            m_type.m_text = type;
            for (auto* a : {&m_columnName, &m_tableName, &m_default})
                a->m_text = Narrow(*a);
            break;
        }
        }
        return m_type.m_text.IsEmpty() ? VQDBLists::kNoData : 0;
    });
}

int CODBCFunctionParamsList::CreateItem(Item& item)
{
    item.reset();
    return VQDBLists::AsResult([&] {
        if (GetLayout() != Layout::Firebird)
            return 0;
        auto record = std::make_shared<CFunctionParamInfo>();
        record->m_paramType = m_mode.m_text == Vqe::U8CString("0") ? 0 : 1;
        record->m_name = Trimmed(m_name);
        record->m_type = m_type.m_text;
        record->m_length = Trimmed(m_length);
        record->m_precision = m_precision.m_text;
        record->m_scale = m_scale.m_text;
        record->m_charset = m_charset.value;
        record->m_columnName = Trimmed(m_columnName);
        record->m_tableName = Trimmed(m_tableName);
        record->m_default = Trimmed(m_default);
        item = record;
        return 0;
    });
}

