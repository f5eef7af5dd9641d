// Names placed into a routine header that a list rebuilds from the
// catalogue (Firebird, DB2 for i, the PostgreSQL family). A catalogue name
// is text of the source database, not SQL: one that the DBMS would not read
// back as the same plain identifier (a blank, a quote, a semicolon, a
// letter of the other case, a leading digit) is written as a delimited
// identifier with its closing delimiter doubled, so that no name can end
// the header or add a statement to it.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

namespace VQDBLists {

// Whether the DBMS reads name unquoted as itself.
bool IsPlainIdentifier(const DB_VERSION_INFO& version, const Vqe::U8CString& name);

// name as it goes into a rebuilt header: unchanged when plain, else quoted.
Vqe::U8CString HeaderName(const DB_VERSION_INFO& version, const Vqe::U8CString& name);

// schema "." name, or the name alone when there is no schema.
Vqe::U8CString HeaderFullName(const DB_VERSION_INFO& version, const Vqe::U8CString& schema,
                              const Vqe::U8CString& name);

} // namespace VQDBLists
