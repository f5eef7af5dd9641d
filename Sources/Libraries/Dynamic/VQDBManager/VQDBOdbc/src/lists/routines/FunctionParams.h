// CODBCFunctionParamsList: the parameter catalogue of one function. The
// column layout depends on the DBMS (DB2 for i: six texts; the PostgreSQL
// family: name and type; Firebird: mode, name, type code, sizes, character
// set, column, table and default). Only on Firebird does each row become a
// CFunctionParamInfo record; elsewhere the function list reads the row's
// texts from the list itself.
#pragma once

#include "lists/AdditionalQuery.h"
#include "lists/routines/ProcedureParams.h"

#include "interfaces/IVQDBObjectInterfaces.h"

class CFunctionParamInfo : public IVQDBFunctionParamInfo {
public:
    long GetParamType() override { return static_cast<long>(m_paramType); }
    Vqe::U8CString GetParamName() override { return m_name; }
    Vqe::U8CString GetParamFieldType() override { return m_type; }
    Vqe::U8CString GetParamFieldLength() override { return m_length; }
    Vqe::U8CString GetParamFieldPrecision() override { return m_precision; }
    Vqe::U8CString GetParamFieldScale() override { return m_scale; }
    long GetCharacterSetId() override { return static_cast<long>(m_charset); }
    Vqe::U8CString GetColumnName() override { return m_columnName; }
    Vqe::U8CString GetTableName() override { return m_tableName; }
    Vqe::U8CString GetDefaultValue() override { return m_default; }

    std::int64_t m_paramType = 0;
    Vqe::U8CString m_name, m_type, m_length, m_precision, m_scale;
    std::int64_t m_charset = 0;
    Vqe::U8CString m_columnName, m_tableName, m_default;
};

class CODBCFunctionParamsList : public CODBCRowParamsListBase {
public:
    explicit CODBCFunctionParamsList(SessionLink session);

    Vqe::U8CString GetQuery() override;
    int PostFetch() override;
    int CreateItem(Item& item) override;
    Vqe::U8CString GetTypeStr() override { return "FunctionParamsList"; }
    virtual int Load(const char* schema, const char* object, const char* specific);

    const Vqe::U8CString& Name() const { return m_name.m_text; }
    const Vqe::U8CString& Type() const { return m_type.m_text; }
    const Vqe::U8CString& Mode() const { return m_mode.m_text; }
    const Vqe::U8CString& Length() const { return m_length.m_text; }
    const Vqe::U8CString& Precision() const { return m_precision.m_text; }
    const Vqe::U8CString& Scale() const { return m_scale.m_text; }

private:
    using CODBCRowParamsListBase::Load;
    enum class Layout { Db2ForI, Postgres, Firebird };
    Layout GetLayout();

    CODBCCharAttribute<2048> m_name, m_type, m_mode, m_length, m_precision, m_scale;
    VQDBLists::NumberColumn m_typeCode, m_charset;
    CODBCCharAttribute<2048> m_columnName, m_tableName, m_default;
    Vqe::U8CString m_specificName;
};
