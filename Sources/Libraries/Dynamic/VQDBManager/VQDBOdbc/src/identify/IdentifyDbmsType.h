// The DBMS a driver talks to, from the DBMS name it reports and the
// description of its data source in the driver manager's list.
#pragma once

#include "strings/U8CString.h"

// The DBMS value (enVQDB_DATABASE_TYPE); 60 when nothing matches. Each test
// is a substring search in the upper-cased DBMS name and the first that
// holds decides, so the order of the table is part of the answer: a name
// with "SQL SERVER" but not "MICROSOFT" is Sybase, and any name that holds
// "AS" and matched nothing before it is unknown (DB2 when it is exactly
// "AS", the name DB2 for AS/400 reports).
long IdentifyDbmsType(const Vqe::U8CString& dbmsName, const Vqe::U8CString& description);
