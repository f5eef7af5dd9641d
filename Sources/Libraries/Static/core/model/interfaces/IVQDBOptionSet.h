// A bag of named values of any type: the second face of every model object
// and the first of every database description.
//
// A value is an untyped pointer tagged with a type key, the mangled name that
// the run-time type information gives for the value's type
// (typeid(T).name(), e.g. "N3Vqe9U8CStringE" or
// "St10shared_ptrI20IVQDBDatabaseSessionE"). Sets travel between separately
// built libraries, so the virtual slot order below and the keys are fixed.
//
// Result codes of GetOptValue and SetOptValue:
//    0  held under the given key / stored
//    1  not held (GetOptValue only)
//   -1  held under another key (the pointer is still handed out by a get)
//   -2  a value is held but no key is recorded
//   -3  name null, -4 name empty, -5 key null, -6 key empty
#pragma once

#include "strings/U8CString.h"

class IVQDBOptionSet {
public:
    virtual ~IVQDBOptionSet() = default;

    virtual int GetOptValue(const char* name, const char* typeName, void** value) = 0;
    virtual int SetOptValue(const char* name, const char* typeName, const void* value) = 0;
    // Whether a value is held under the name, whatever its type.
    virtual bool IsOptionValid(const char* name) = 0;
    // The recorded type key; false and typeName untouched when there is none.
    virtual bool GetOptTypeName(const char* name, Vqe::U8CString& typeName) = 0;
    virtual bool IsEmpty() = 0;
    // The text option "BodyXML" (0 read, 1 not held, -1 held under another
    // type); model objects answer it with their own body.
    virtual int get_BodyXML_Option(Vqe::U8CString& body) = 0;
};

// Type keys that the model itself reads and writes.
inline constexpr const char* kVQDBTextTypeKey = "N3Vqe9U8CStringE";
inline constexpr const char* kVQDBSessionPtrTypeKey = "St10shared_ptrI20IVQDBDatabaseSessionE";
inline constexpr const char* kVQDBObjectInfoPtrTypeKey = "St10shared_ptrI15IVQDBObjectInfoE";
