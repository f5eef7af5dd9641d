// CODBCStoredProcedureParamsList: the parameter catalogue of one stored
// procedure, one row per parameter. On InterBase and Firebird each row
// becomes a CStoredProcedureParamInfo record whose numeric type code is
// named by the catalogue's type table; on DB2 for i the list makes no
// items, and its caller reads the six text columns of each row.
#pragma once

#include "lists/AdditionalQuery.h"
#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"
#include "lists/RowColumns.h"

#include <array>
#include <cstdint>

namespace VQDBLists {

// The type name of an InterBase/Firebird parameter type code; null for a
// code outside the table.
const char* FirebirdTypeName(std::int32_t code);

} // namespace VQDBLists

using CODBCParamsListBase = CODBCListT<IVQDBList<std::shared_ptr<IVQDBObject> >, IVQDBObject>;
using CODBCRowParamsListBase = CODBCRowListT<IVQDBList<std::shared_ptr<IVQDBObject> >, IVQDBObject>;

// The parameter or column list of one object: the query set's entry of its
// kind for the schema and name it is loaded with, recorded under the kind's
// label.
class CODBCOneObjectRowList : public CODBCRowParamsListBase {
public:
    using Kind = VQDBLists::OneObjectKind;

    CODBCOneObjectRowList(SessionLink session, const Kind& kind)
        : CODBCRowParamsListBase(std::move(session), true), m_kind(kind)
    {
    }
    Vqe::U8CString GetQuery() override
    {
        return Session()->GetQuery(m_kind.query, m_schema.c_str(), m_objectName.c_str(), true, false);
    }
    Vqe::U8CString GetTypeStr() override { return m_kind.label; }
    virtual int Load(const char* schema, const char* name) { return LoadNamed(schema, name); }

protected:
    using CODBCRowParamsListBase::Load;

private:
    Kind m_kind;
};

class CODBCStoredProcedureParamsList : public CODBCOneObjectRowList {
public:
    explicit CODBCStoredProcedureParamsList(SessionLink session);

    int PostFetch() override;
    int CreateItem(Item& item) override;

    // DB2 for i: mode, name, data type, length, precision, scale.
    const Vqe::U8CString& Text(int n) const { return m_texts[static_cast<std::size_t>(n)].m_text; }

private:
    bool IsDb2ForI();
    bool IsFirebird();

    std::array<CODBCCharAttribute<2048>, 6> m_texts;
    VQDBLists::NumberColumn m_paramType;
    CODBCCharAttribute<2048> m_name;
    VQDBLists::NumberColumn m_typeCode;
    Vqe::U8CString m_typeName;
    VQDBLists::NumberColumn m_length, m_precision, m_scale, m_charset;
    CODBCCharAttribute<2048> m_columnName, m_tableName, m_default;
};

namespace VQDBLists {

// The characteristics of one DB2-for-i routine read through its header
// query (CODBCOneObjectQuery::kFunctionHeader or kProcedureHeader): DETERMINISTIC, its SQL data
// access, with resultSets a procedure's dynamic result sets, and LANGUAGE
// SQL. 0, or the query's failure.
int Db2RoutineHeader(CODBCAdditionalDatabaseQuery& query, const Vqe::U8CString& schema, const Vqe::U8CString& routine,
                     bool resultSets, Vqe::U8CString& header);

} // namespace VQDBLists
