// Small per-object helpers of the extraction and the conversion: the DDL
// file option and the ordering of the driver's set of extracted objects.
#pragma once

#include "access/CVQDBOptionWrapper.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/U8CString.h"

#include <memory>

class IVQDBObjectInfo;

// Orders objects by their "ObjectID" (-1 without one), and objects of the
// same id by their address: objects without an id, or sharing one, stay
// distinct members of a set and of dependency walks instead of vanishing.
struct SortObjectInfoById {
    bool operator()(const std::shared_ptr<IVQDBObjectInfo>& a, const std::shared_ptr<IVQDBObjectInfo>& b) const;
};

template <class Owner>
void SetObjDDLFile(Owner object, const Vqe::U8CString& path)
{
    CLogWrapper::WriteTraceF("\nINFO set param %s (value: %s)", "DDLFile", path.c_str());
    CVQDBOptionWrapper::SetParam(object, "DDLFile", path);
}

template <class Owner>
void GetObjDDLFile(Owner object, Vqe::U8CString& path)
{
    CVQDBOptionWrapper::GetParam(object, "DDLFile", path);
    CLogWrapper::WriteTraceF("\nINFO param %s (value: %s)", "DDLFile", path.c_str());
}
