// CODBCColumnInfo: one column of a source table (object kind 17), as the
// column list builds it. The model's column template holds the fields; the
// plug-in's class adds the link to the session the column was read on.
//
// The link does not own the session: the session's object cache holds the
// column lists, so an owning link would keep the session, its connection
// and its ODBC environment alive for ever.
#pragma once

#include "objects/ColumnInfo.h"
#include "objects/DataTypeInfo.h"

#include <memory>

class CODBCDatabaseSession;

class CODBCColumnInfo : public CColumnInfoT<CDataTypeInfo> {
public:
    explicit CODBCColumnInfo(std::weak_ptr<CODBCDatabaseSession> session) : m_pSession(std::move(session)) {}

    std::shared_ptr<CODBCDatabaseSession> GetSession() const { return m_pSession.lock(); }

    // Kept with the column for the identifier map of DB2 for iSeries; no
    // operation of the interface answers it.
    Vqe::U8CString m_SystemColumnName;

private:
    std::weak_ptr<CODBCDatabaseSession> m_pSession;
};
