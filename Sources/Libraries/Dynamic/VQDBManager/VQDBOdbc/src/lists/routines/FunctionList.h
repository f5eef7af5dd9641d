// CODBCFunctionList: the functions of a schema (object kind 7, label
// "FunctionList"), with or without their bodies. Where the catalogue gives
// only a function's source, its definition is rebuilt: on Firebird from the
// parameter catalogue, on DB2 for i from the header and parameter
// catalogues, and on EnterpriseDB, Greenplum, vPostgres and PostgreSQL up
// to 8.3 from the parameters, language and return type. Overloads, which
// arrive one after the other under one name, become one item whose body
// holds one definition after the other.
//
// Every item gets "TRIGGER_FUNCTION": whether the function returns the
// trigger pseudo-type. The return type is kept with the function it was
// read for, so that each item is judged by its own.
#pragma once

#include "lists/ObjectWithBodyList.h"

#include <memory>

class CODBCFunctionList : public CODBCObjectWithBodyList {
public:
    explicit CODBCFunctionList(SessionLink session);

    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int CreateItem(Item& item) override;
    void SetFirstBodyLine() override;
    void AddNextBodyLine() override;
    virtual void BuildBody();

    int BuildHeader(Vqe::U8CString& header);
    int get_FunctionParams(std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list);

private:
    bool Rebuilds();
    void RebuildFirebird();
    void BuildPostgres();
    void BuildDb2();

    CODBCCharAttribute<2048> m_languageColumn;
    CODBCCharAttribute<2048> m_returnTypeColumn;
    Vqe::U8CString m_language;
    Vqe::U8CString m_returnType;
    // The return type of the row just read, of the function being
    // accumulated, and of the function being handed out.
    Vqe::U8CString m_rowReturnType;
    Vqe::U8CString m_openReturnType;
    Vqe::U8CString m_emitReturnType;
};
