// CODBCDataTypeInfo: the data type of one column (or one type the driver
// lists), as the access plug-in reads it. The model's data type does the
// work; the plug-in's own class keeps the session it was read on, without
// owning it (a session's cache holds the columns that hold these).
#pragma once

#include "objects/DataTypeInfo.h"

#include <memory>

class CODBCDataTypeInfo : public CDataTypeInfo {
public:
    explicit CODBCDataTypeInfo(const std::shared_ptr<IVQDBDatabaseSession>& session) : CDataTypeInfo(session) {}
};
