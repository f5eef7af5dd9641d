// The converter's maker of export connections. Each request makes a new,
// not yet connected connection; nothing is cached. Slot order is a contract
// between the converter and the export library.
#pragma once

#include <memory>

class IDBConnection;

enum CONNECTION_TYPE : int {
    CONNECTION_EXPORT_DATA = 1,  // an own ODBC connection to the source
    CONNECTION_ODBC_MANAGER = 2, // the result-set manager over the session
    CONNECTION_RESULT_SET = 3,   // the same as 2
    // The result-set manager over a connection of its own, opened as the
    // session's own connection is; empty when it cannot be opened.
    CONNECTION_RESULT_SET_OWN = 4,
};

class IDBConnectionManager {
public:
    // 0, 1
    virtual ~IDBConnectionManager() = default;
    // 2
    virtual void DestroyConnetions() = 0;
    // 3: empty for an unknown type.
    virtual std::shared_ptr<IDBConnection> CreateConnectToDataBase(CONNECTION_TYPE type) = 0;
};
