// The table DDL generator as the table exporters see it. Slot order: the
// destructor, Generate, CreateCmdFile, CreateBourneShellScript.
#pragma once

#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObjectInfo.h"

#include <memory>

class IVQDBTableInfo;

class ITableDDLGenerator {
public:
    virtual ~ITableDDLGenerator() = default;
    // 0 success or nothing to do, -1 an error, -2 the conversion of the
    // table's objects returned -2 and nothing else failed.
    virtual int Generate(std::shared_ptr<IVQDBTableInfo> table, VQDBObjectInfoList::iterator first,
                         VQDBObjectInfoList::iterator last) = 0;
    virtual void CreateCmdFile() = 0;
    virtual void CreateBourneShellScript() = 0;
};
