// Names handed to the driver's catalogue functions (SQLTablesW,
// SQLProceduresW), which read them as search patterns: a name meant
// exactly escapes its "_" and "%" with the driver's search-pattern escape,
// so that t_1 does not also list tx1. Nothing else is changed: the
// functions take the name as a value, never as SQL text.
#pragma once

#include "session/ODBCDatabaseSession.h"

#include "strings/U8CString.h"

namespace VQDBLists {

// name with "_", "%" and the escape itself preceded by the escape; the name
// unchanged when the driver has no escape.
Vqe::U8CString LiteralPattern(const Vqe::U8CString& name, const Vqe::U8CString& escape);

// The driver's SQL_SEARCH_PATTERN_ESCAPE (empty when it gives none).
Vqe::U8CString SearchPatternEscape(CODBCDatabaseSession& session);

} // namespace VQDBLists
