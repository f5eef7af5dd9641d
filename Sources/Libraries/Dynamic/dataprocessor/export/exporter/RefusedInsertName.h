// A table whose INSERT statements the converter would not name: its data
// files would run whatever the rules put in the name's place.
#pragma once

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/errors/MorvaneError.h"

#include <memory>

namespace Export {

// Fails the table, as any failed export does (the converter's table loop
// names it and the cause), when the converter recorded why the name its
// INSERT statements would carry is refused ("InsertTableNameFault"): before
// a row is read or a file written.
inline void FailRefusedInsertName(IMorvane& host, const std::shared_ptr<IVQDBTableInfo>& table)
{
    if (!table)
        return;
    Vqe::U8CString fault;
    CVQDBOptionWrapper::GetParam(table, "InsertTableNameFault", fault);
    if (!fault.IsEmpty())
        throw Vqe::MorvaneError(host.GetObjectLogName(table).str(), "writing its INSERT statements", fault.str());
}

} // namespace Export
