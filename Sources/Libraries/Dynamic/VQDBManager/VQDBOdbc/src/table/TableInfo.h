// CODBCTableInfo: a source table (object kind 0) that reads its own
// structure on demand, one kind at a time: from the session's object cache
// first, then with the kind's list (columns, defaults and identities on
// every DBMS; keys, constraints, indexes, bindings and comments on the DBMSs
// whose query sets read them), else through an executed query whose
// "<Result>" document the kind's CreateObject stylesheet attaches to the
// table.
//
// Failures are returned, not thrown: the callers of the model's interface
// test the result.
#pragma once

#include "objectinfo/ODBCObjectInfo.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <list>
#include <map>
#include <memory>

class CODBCSubObjectQuery;

class CODBCTableInfo : public CODBCObjectInfoT<0, IVQDBTableInfo> {
public:
    // The table's data (kind 28, "TableData") is made on the session as the
    // table's first child.
    explicit CODBCTableInfo(SessionLink session);

    int get_ObjectsFromCache(long kind, std::shared_ptr<VQDBObjectList>& list, const char* further) override;
    int get_Objects(long kind, std::shared_ptr<VQDBObjectList>& list, const char* further) override;
    int CreateObjects(long kind, std::shared_ptr<VQDBObjectList> list) override;
    int CreateObjects(long kind, Vqe::U8CString text) override;
    Vqe::U8CString get_TableType() override { return m_tableType; }
    int set_TableType(const Vqe::U8CString& type) override
    {
        m_tableType = type;
        return 0;
    }

    // The stored "BodyXML", else (unless the translator made the table) the
    // table's part of the database-info document. Always 0.
    int get_BodyXML_Option(Vqe::U8CString& body) override;

    // The "<Result>" document the query route read last (empty before).
    const Vqe::U8CString& LastResult() const { return m_lastResult; }

    // How the last completed read of a kind ended on this table (or, for
    // 300, on any table of the session).
    bool GetReadStructureStatus(long kind, int& status);
    void SetReadStructureStatus(long kind, int status);

private:
    int Read(CODBCDatabaseSession& session, long kind, std::shared_ptr<VQDBObjectList>& list);
    int ReadByQuery(CODBCDatabaseSession& session, long kind, std::shared_ptr<VQDBObjectList>& list);
    int ReadByList(CODBCDatabaseSession& session, long kind, std::shared_ptr<VQDBObjectList>& list);
    int ReadColumns(CODBCDatabaseSession& session, std::shared_ptr<VQDBObjectList>& list);
    int ReadObjects(const std::shared_ptr<CODBCSubObjectQuery>& query, long kind,
                    const std::list<Vqe::U8CString>& names);
    template <class List>
    int ReadAll(std::shared_ptr<List> rows, long kind, std::shared_ptr<VQDBObjectList>& list);

    std::map<long, int> m_ReadStatusMap;
    Vqe::U8CString m_tableType;
    Vqe::U8CString m_lastResult;
};
