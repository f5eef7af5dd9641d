// The partitions of a table (object kind 26; the query sets hold a query
// for Sybase Adaptive Server Enterprise 15 and later): one item per
// partition, key column and stored piece of the partition text, in the
// query's order, with the partition text trimmed.
#pragma once

#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"

#include "dbinfoxml/ErrorAndPartitionRecords.h"
#include "interfaces/IVQDBObjectInterfaces.h"

#include <array>
#include <memory>

// The link does not own the session (the session's cache holds the items).
class CODBCPartitionInfo : public CPartitionInfo {
public:
    explicit CODBCPartitionInfo(std::weak_ptr<CODBCDatabaseSession> session) : m_pSession(std::move(session)) {}
    std::shared_ptr<CODBCDatabaseSession> GetSession() const { return m_pSession.lock(); }

private:
    std::weak_ptr<CODBCDatabaseSession> m_pSession;
};

class CODBCPartitionList : public CODBCListT<IVQDBList<std::shared_ptr<IVQDBPartitionInfo> >, IVQDBPartitionInfo> {
public:
    using Base = CODBCListT<IVQDBList<std::shared_ptr<IVQDBPartitionInfo> >, IVQDBPartitionInfo>;

    explicit CODBCPartitionList(SessionLink session);

    Vqe::U8CString GetQuery() override { return GetQuery(m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str()); }
    virtual Vqe::U8CString GetQuery(const char* catalog, const char* schema, const char* name);
    int BindColumns() override;
    int PreFetch() override;
    int Fetch() override;
    bool NeedToCreate() override;
    int PostFetch() override;
    int CreateItem(Item& item) override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
    Vqe::U8CString GetTypeStr() override { return "PartitionList"; }
    virtual int Load(const char* schema, const char* name);
    virtual int Load(const char* catalog, const char* schema, const char* name);

private:
    using Base::Load;
    std::array<CODBCCharAttribute<2048>, 4> m_columns;
    Vqe::U8CString m_type, m_column, m_name, m_text;
};
