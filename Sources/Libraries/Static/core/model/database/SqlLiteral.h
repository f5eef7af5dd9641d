// Text made safe for use inside a quoted SQL string literal of a DBMS.
//
// Names read from a source catalogue or from object lists are filled into
// catalogue queries; a name holding a quote must not end the literal and
// change what the query does.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

// Doubles every single quote; for the MySQL family, whose literals also
// take backslash escapes, doubles every backslash as well.
Vqe::U8CString VQDBEscapeSqlLiteral(const Vqe::U8CString& text, const DB_VERSION_INFO& version);
