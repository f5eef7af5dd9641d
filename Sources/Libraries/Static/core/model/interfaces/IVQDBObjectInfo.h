// The named model object: names, extra XML attributes, weighted references
// with back references, children and conversion messages, plus the option
// bag of its second base.
//
// Text out: every getter taking (char* buffer, unsigned long size,
// unsigned long* length) follows VQDBGetStrValue (texthelpers/StrValue.h).
// The containers handed out by pointer belong to the object and stay valid
// for its whole life. The virtual slot order is a contract between
// separately built libraries: append, never reorder.
#pragma once

#include "interfaces/IVQDBObject.h"
#include "interfaces/IVQDBOptionSet.h"
#include "strings/U8CString.h"

#include <list>
#include <map>
#include <memory>
#include <set>

class IVQDBObjectInfo;
class IVQDBDatabaseSession;

using VQDBAttributeMap = std::map<Vqe::U8CString, Vqe::U8CString>;
// Ordered by pointer value.
using VQDBObjectInfoSet = std::set<std::shared_ptr<IVQDBObjectInfo> >;
using VQDBObjectInfoList = std::list<std::shared_ptr<IVQDBObjectInfo> >;
using VQDBMessageList = std::list<Vqe::U8CString>;

class IVQDBObjectInfo : public IVQDBObject, public IVQDBOptionSet {
public:
    ~IVQDBObjectInfo() override = default;

    virtual int get_DatabaseName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_SchemaName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_ObjectName(char* buffer, unsigned long size, unsigned long* length) = 0;
    virtual int get_TypeName(char* buffer, unsigned long size, unsigned long* length) = 0;
    // The same texts, always read through the text-out forms above.
    virtual Vqe::U8CString get_DatabaseName() = 0;
    virtual Vqe::U8CString get_SchemaName() = 0;
    virtual Vqe::U8CString get_ObjectName() = 0;
    virtual Vqe::U8CString get_TypeName() = 0;
    virtual int set_DatabaseName(const char* name) = 0;
    virtual int set_SchemaName(const char* name) = 0;
    virtual int set_ObjectName(const char* name) = 0;
    virtual int set_TypeName(const char* name) = 0;
    virtual int Set_XMLAttributes_attrib(const char* name, const char* value) = 0;
    // 100 when the object has no attribute of that name.
    virtual int Get_XMLAttributes_attrib(const char* name, char* buffer, unsigned long size,
                                         unsigned long* length) = 0;
    // The creating database; not owned, null when there is none.
    virtual IVQDBDatabaseSession* GetDatabaseInfo() = 0;
    virtual VQDBAttributeMap* get_XMLAttributes() = 0;
    virtual VQDBObjectInfoSet* get_RefObjects() = 0;
    virtual VQDBObjectInfoSet* get_BackRefObjects() = 0;
    virtual int RefObjects_erase(std::shared_ptr<IVQDBObjectInfo> target) = 0;
    virtual int RefObjects_insert(std::shared_ptr<IVQDBObjectInfo> target, int weight) = 0;
    // 100 when there is no weight or the target is excluded.
    virtual int RefObjects_GetWeight(std::shared_ptr<IVQDBObjectInfo> target, int* weight) = 0;
    virtual int RefObjects_clear() = 0;
    virtual int ChildObjects_insert(std::shared_ptr<IVQDBObjectInfo> child) = 0;
    virtual VQDBObjectInfoList* get_ChildObjects() = 0;
    virtual void clear_ConvErrors() = 0;
    virtual void add_ConvError(const char* text) = 0;
    virtual VQDBMessageList* get_ConvErrors() = 0;
    virtual void clear_ConvWarnings() = 0;
    virtual void add_ConvWarning(const char* text) = 0;
    virtual VQDBMessageList* get_ConvWarnings() = 0;
    virtual void clear_ConvInfos() = 0;
    virtual void add_ConvInfo(const char* text) = 0;
    virtual VQDBMessageList* get_ConvInfos() = 0;
};
