// Model objects of a few kinds for the report tests, named and with the
// options the reports read.
#pragma once

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/ObjectInfo.h"

#include <memory>
#include <string>

namespace ReportTesting {

// The child-object calls return 0 and leave the caller's list pointer as it was, so a caller that
// starts with an empty pointer still has one afterwards.
class Table : public CObjectInfoT<0, IVQDBTableInfo> {
public:
    int get_ObjectsFromCache(long, std::shared_ptr<VQDBObjectList>&, const char*) override { return 0; }
    int get_Objects(long, std::shared_ptr<VQDBObjectList>&, const char*) override { return 0; }
    int CreateObjects(long, std::shared_ptr<VQDBObjectList>) override { return 0; }
    int CreateObjects(long, Vqe::U8CString) override { return 0; }
    Vqe::U8CString get_TableType() override { return "TABLE"; }
    // The type is accepted and dropped; get_TableType goes on answering "TABLE".
    int set_TableType(const Vqe::U8CString&) override { return 0; }
};

class View : public CObjectInfoT<2, IVQDBViewInfo> {
public:
    // The list pointer is not assigned, so the caller has to cope with null despite the 0.
    int get_ViewDependencies(std::shared_ptr<VQDBObjectInfoListIface>&) override { return 0; }
};

class Procedure : public CObjectInfoT<6, IVQDBStoredProcedureInfo> {
public:
    int get_StoredProcedureDependencies(std::shared_ptr<VQDBObjectInfoListIface>&) override { return 0; }
};
class Package : public CObjectInfoT<9, IVQDBPackageInfo> {};

// T must be default-constructible and offer the name setters, as the kinds above do. The status is
// stored as an int option on the object itself; a reader should ask for "ConvertStatus" with that
// same type.
template <class T>
std::shared_ptr<T> Make(const std::string& schema, const std::string& name, int convertStatus)
{
    auto object = std::make_shared<T>();
    object->set_SchemaName(schema.c_str());
    object->set_ObjectName(name.c_str());
    CVQDBOptionWrapper::SetOptSetParam<int>(object.get(), "ConvertStatus", convertStatus);
    return object;
}

} // namespace ReportTesting
