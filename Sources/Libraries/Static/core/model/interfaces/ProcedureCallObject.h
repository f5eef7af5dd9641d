// The description of a stored-procedure call, passed to and filled by a
// database's GetProcedureCallObject and run by its CallProcedure.
#pragma once

#include "strings/U8CString.h"

#include <map>

struct PROCEDURE_CALL_OBJECT {
    Vqe::U8CString SchemaName;  // may be empty
    Vqe::U8CString ProcedureName;
    // Parameter name (without & < > ' " @ and form feed) to the value to pass.
    std::map<Vqe::U8CString, Vqe::U8CString> Params;
};
