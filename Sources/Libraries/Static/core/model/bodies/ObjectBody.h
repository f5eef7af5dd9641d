// The source text of one object of the source database, for rules that
// need the body of an object other than the one they convert, the clause
// of a rule or default, or the table that carries a named constraint.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "strings/U8CString.h"

#include <memory>

// The body (trimmed, XML escaping undone), the clause, the constraint
// document, or one of the texts "Error GetDbInfoSource", "Error
// QueryInterface" and "Error GetBody schema='%s' object='%s'". Never throws.
Vqe::U8CString VQDBGetObjectBody(Vqe::U8CString kindName, Vqe::U8CString schema, Vqe::U8CString name,
                                 std::shared_ptr<IVQDBDatabaseInfo2> database);

// XML escaping undone, the data-link marker back to the control byte 0x10.
Vqe::U8CString VQDBUnescapeXML(const Vqe::U8CString& text);
