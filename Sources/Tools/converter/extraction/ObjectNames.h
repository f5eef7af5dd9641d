// The internal statement delimiter marker that converted text carries at
// statement ends, in the form that belongs to a target.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

// "--MorvaneSD" for DB2, SQL Server, Pervasive and Sybase ASE, whose
// statements end without a semicolon; ";--MorvaneSD" for every other target.
Vqe::U8CString GetTargetInternalDelimeter(DB_VERSION_INFO target);

#include <memory>

class IVQDBObjectInfo;

// One XML attribute of an object; empty when the object has none.
Vqe::U8CString GetXMLAttribute(std::shared_ptr<IVQDBObjectInfo> object, const char* name);
