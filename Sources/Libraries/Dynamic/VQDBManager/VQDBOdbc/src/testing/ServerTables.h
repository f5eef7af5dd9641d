// Sessions and table objects for the tests that reach a real server through
// its driver: a session connected to one of the test process's data
// sources, the driver's native message of its last error, and a table
// object cached on a session as the table list leaves it.
#pragma once

#include "session/ODBCDatabaseSession.h"
#include "support/OdbcTestSources.h"

#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VQDBTesting {

inline std::string NativeError(CODBCDatabaseSession& session)
{
    std::shared_ptr<IVQDBErrorInfo> error;
    session.get_LastError(error);
    if (!error)
        return "<none>";
    unsigned long length = 0;
    error->get_NativeInfo(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    error->get_NativeInfo(text.data(), length + 1, &length);
    text.resize(length);
    return text;
}

inline std::shared_ptr<CODBCDatabaseSession> Connected(const std::string& dsn, const char* user,
                                                       const char* password)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(dsn.c_str());
    session->set_UserName(user);
    session->set_Password(password);
    EXPECT_EQ(session->Connect(), 0) << dsn << ": " << NativeError(*session);
    return session;
}

// A table object made on the session, cached as the table list would.
inline std::shared_ptr<IVQDBTableInfo> Table(CODBCDatabaseSession& session, const char* schema, const char* name)
{
    std::shared_ptr<IVQDBObjectInfo> object;
    EXPECT_EQ(session.create_new_object(object, 0), 0);
    auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
    EXPECT_TRUE(table);
    table->set_SchemaName(schema);
    table->set_ObjectName(name);
    auto tables = std::make_shared<CVQDBUnknownList>();
    tables->Add(object);
    session.AddObjectsToCache(0, "", schema, name, tables);
    return table;
}

// The same tables of the MariaDB test database read two ways, for tests
// that hold the catalogue queries' form for one table asked by its exact
// name to the form that reads the whole database. One session reads table
// by table (nothing precached), the other the whole database at the first
// table's request; both know every table first, as the table list leaves
// them. one[i] and all[i] are the table names[i] on each.
struct TwoReads {
    std::shared_ptr<CODBCDatabaseSession> perTable, whole;
    std::vector<std::shared_ptr<IVQDBTableInfo> > one, all;
};

inline TwoReads MariaDbTwoReads(const std::vector<std::string>& names)
{
    TwoReads reads;
    reads.perTable = Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                               OdbcTestSources::kMariaDbPassword);
    VQDBModelOptions::SetText(reads.perTable.get(), "PRECACHE_OBJECTS", "0");
    reads.whole = Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                            OdbcTestSources::kMariaDbPassword);
    for (const std::string& name : names) {
        reads.one.push_back(Table(*reads.perTable, "morvane", name.c_str()));
        reads.all.push_back(Table(*reads.whole, "morvane", name.c_str()));
    }
    return reads;
}

} // namespace VQDBTesting
