// CODBCTableList: the tables of the source database (object kind 0, label
// "TableList"), one table item per row with its table type. The columns,
// keys and the rest of a table are read later by the item itself.
//
// The rows come from the query set's table list or, where the set has none
// (or an exact name is looked up), from the driver's SQLTables; a few
// system tables are skipped, and at the end the whole list goes to the
// session's object cache. No bodies are read.
#pragma once

#include "lists/ObjectWithBodyList.h"

#include <array>
#include <memory>

class CODBCTableList : public CODBCObjectWithBodyList {
public:
    // Oracle-supplied schemas, compared as exact texts.
    static const std::array<const char*, 49> sysSchemasOra;

    explicit CODBCTableList(SessionLink session);

    int OpenCursor() override;
    int BindColumns() override;
    int PreFetch() override;
    int Fetch() override;
    int PostFetch() override;
    int CreateItem(Item& item) override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
    void SetTemplateNameCheck(bool on) override { m_templateNameCheck = on; }

    // The table type, remarks and type name of the current row.
    const Vqe::U8CString& TypeText() const { return m_TypeColumn->m_text; }

private:
    int CallTablesFunction(const Vqe::U8CString& catalog, const Vqe::U8CString& schema, const Vqe::U8CString& name,
                           Vqe::U8CString types);

    std::unique_ptr<CODBWCharBindColumn> m_TypeColumn;
    std::unique_ptr<CODBWCharBindColumn> m_TypeNameColumn;
    std::unique_ptr<CODBWCharBindColumn> m_RemarksColumn;
    bool m_typeNameBound = false;
};
