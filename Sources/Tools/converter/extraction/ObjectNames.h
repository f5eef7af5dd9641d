// The internal statement delimiter marker that converted text carries at
// statement ends, in the form that belongs to a target.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <string>

// "--MorvaneSD" for DB2, SQL Server, Pervasive and Sybase ASE, whose
// statements end without a semicolon; ";--MorvaneSD" for every other target.
Vqe::U8CString GetTargetInternalDelimeter(DB_VERSION_INFO target);

// The converted text with each marker the rules wrote with a blank after its
// hyphens ("-- MorvaneSD", as the decode stage of a source writes every line
// comment, so that the MySQL family reads it as a comment) spelt as the
// marker again, where it ends its line as the access plug-in's stylesheets
// write it. A comment that goes on after those words is no marker.
std::string WithInternalDelimitersUnspaced(std::string text);

#include <memory>

class IVQDBObjectInfo;

// One XML attribute of an object; empty when the object has none.
Vqe::U8CString GetXMLAttribute(std::shared_ptr<IVQDBObjectInfo> object, const char* name);
