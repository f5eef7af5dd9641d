// The model's own typed reads and writes of options: the object id, the
// kind's XML name, text flags and the link to the creating database, over
// the option system's typed access (its type keys, its traces, and the
// process-wide defaults for options the set does not hold).
#pragma once

#include "interfaces/IVQDBOptionSet.h"
#include "strings/U8CString.h"

#include <memory>

class IVQDBDatabaseSession;

namespace VQDBModelOptions {

// 0 stored, -1 refused (null set, bad name or held under another type).
int SetText(IVQDBOptionSet* set, const char* name, const Vqe::U8CString& text);
int SetInt(IVQDBOptionSet* set, const char* name, int value);
int SetLong(IVQDBOptionSet* set, const char* name, long value);
// A flag stored as the text "1" or "0".
int SetFlagText(IVQDBOptionSet* set, const char* name, bool flag);

// The set's value, else the defaults' value, as text; false and out
// untouched when neither holds it.
bool GetText(IVQDBOptionSet* set, const char* name, Vqe::U8CString& out);
bool GetInt(IVQDBOptionSet* set, const char* name, int& out);
// A flag read from text: "1" or "yes" in any case is true, any other text
// ("true" included) false; false without touching out when not held.
bool GetFlagFromText(IVQDBOptionSet* set, const char* name, bool& out);

// The database link. The stored pointer is whatever the caller gives; the
// database descriptions give one that does not own them.
int SetSessionLink(IVQDBOptionSet* set, const char* name, const std::shared_ptr<IVQDBDatabaseSession>& link);
bool GetSessionLink(IVQDBOptionSet* set, const char* name, std::shared_ptr<IVQDBDatabaseSession>& out);

} // namespace VQDBModelOptions
