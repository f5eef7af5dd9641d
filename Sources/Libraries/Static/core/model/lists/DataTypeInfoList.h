// The data types of a session's DBMS: one new data-type object per entry of
// the data-type map of the session's current DBMS version, made as the list
// is read. The list holds no objects of its own.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "lists/VQDBList.h"

#include <memory>

class CDataTypeInfoList : public CVQDBListT<IVQDBList<std::shared_ptr<IVQDBDataTypeInfo> > > {
public:
    // The list keeps its session alive while it lives.
    explicit CDataTypeInfoList(std::shared_ptr<IVQDBDatabaseSession> session) : m_session(std::move(session)) {}

    // 400 for an entry that is another spelling of a type (no object, the
    // cursor moves on), 100 at the end.
    int get_Next(std::shared_ptr<IVQDBDataTypeInfo>& item) override;
    // Throws "CDataTypeInfoList::Add not implemented!" (a const char*).
    int Add(std::shared_ptr<IVQDBObject> object) override;

    // The data type of the entry at the cursor.
    virtual int CreateItem(std::shared_ptr<IVQDBDataTypeInfo>& item);
    // 300 when the DBMS has no data types.
    virtual int Load();

private:
    DB_VERSION_INFO SessionVersion();

    std::shared_ptr<IVQDBDatabaseSession> m_session;
};
