// The access plug-in's table sub-object items (keys, constraints, comments,
// bindings, indexes): the model's item over CDataTypeInfo, with the session
// the row was read on. On the DBMSs whose catalogues pad names and values
// with blanks (DB2, InterBase, Firebird, Ingres) the row body drops them.
//
// The link does not own the session: the session's object cache holds these
// items, and an owning link would keep the session, its connection and its
// ODBC environment alive for ever. The DBMS is taken when the item is made,
// so an item of an ended session still renders its body as it was read.
#pragma once

#include "session/ODBCDatabaseSession.h"

#include "objects/DataTypeInfo.h"
#include "objects/SubObjectInfo.h"

#include <memory>

template <class Core>
class CODBCSubObjectInfoT : public Core {
public:
    using SessionLink = std::weak_ptr<CODBCDatabaseSession>;

    explicit CODBCSubObjectInfoT(SessionLink session) : m_pSession(std::move(session))
    {
        if (std::shared_ptr<CODBCDatabaseSession> held = m_pSession.lock())
            m_dbmsType = held->get_DbmsVersion()->dbmsType;
    }

    int get_XmlBody(Vqe::U8CString& body) override
    {
        const bool trim = m_dbmsType == VQDB_DB_DB2 || m_dbmsType == VQDB_DB_INTERBASE ||
                          m_dbmsType == VQDB_DB_FIREBIRD || m_dbmsType == VQDB_DB_INGRES;
        body = this->RowBody(trim);
        return 0;
    }

    // The list files the item under its table: the names are written as
    // they are, not through the setters' option treatment.
    void SetTableNames(const Vqe::U8CString& database, const Vqe::U8CString& schema, const Vqe::U8CString& table)
    {
        this->m_databaseName = database;
        this->m_schemaName = schema;
        this->m_objectName = table;
    }

    std::shared_ptr<CODBCDatabaseSession> GetSession() const { return m_pSession.lock(); }

private:
    SessionLink m_pSession;
    long m_dbmsType = -1;
};

#define MORVANE_ODBC_SUB_OBJECT_ITEM(Name, Core)                                                                      \
    class Name : public CODBCSubObjectInfoT<Core<CDataTypeInfo> > {                                                   \
    public:                                                                                                           \
        using CODBCSubObjectInfoT<Core<CDataTypeInfo> >::CODBCSubObjectInfoT;                                         \
    };

MORVANE_ODBC_SUB_OBJECT_ITEM(CODBCPrimaryKeyInfo, CPrimaryKeyInfoT)
MORVANE_ODBC_SUB_OBJECT_ITEM(CODBCForeignKeyInfo, CForeignKeyInfoT)
MORVANE_ODBC_SUB_OBJECT_ITEM(CODBCUniqueConstraintsInfo, CUniqueConstraintsInfoT)
MORVANE_ODBC_SUB_OBJECT_ITEM(CODBCCheckConstraintsInfo, CCheckConstraintsInfoT)
MORVANE_ODBC_SUB_OBJECT_ITEM(CODBCCommentsInfo, CCommentsInfoT)
MORVANE_ODBC_SUB_OBJECT_ITEM(CODBCRuleBindingInfo, CRuleBindingInfoT)
MORVANE_ODBC_SUB_OBJECT_ITEM(CODBCDefaultBindingInfo, CDefaultBindingInfoT)
MORVANE_ODBC_SUB_OBJECT_ITEM(CODBCIndexesInfo, CIndexesInfoT)

#undef MORVANE_ODBC_SUB_OBJECT_ITEM
