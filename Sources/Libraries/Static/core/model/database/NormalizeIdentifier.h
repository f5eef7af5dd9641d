// The name as a source database stores it, with the rules read from the
// source and target descriptions.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "strings/U8CString.h"

#include <memory>

// The name unchanged when there is no source, or when the source fails to
// give its version, identifier case, quote text or quoted case (other than
// by -3, which takes the DBMS's defaults).
Vqe::U8CString NormalizeIdentifier(const char* name, const std::shared_ptr<IVQDBDatabaseInfo2>& source,
                                   const std::shared_ptr<IVQDBDatabaseInfo2>& target);
