// Typed reads of the naming options from a database's option set, for the
// identifier converter. A value stored under another type than the one asked
// for is converted; an absent option leaves the caller's preset. A missing
// database writes the accessor trace line and reads nothing.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "optionhost/OptionsHost.h"
#include "strings/U8CString.h"

#include <memory>
#include <unordered_map>

namespace names {

using TextMap = std::unordered_map<Vqe::U8CString, Vqe::U8CString, VQDB::U8CStringHash>;

bool ReadOption(IVQDBOptionSet* set, const char* name, bool& value);
bool ReadOption(IVQDBOptionSet* set, const char* name, long& value);
bool ReadOption(IVQDBOptionSet* set, const char* name, Vqe::U8CString& value);
bool ReadOption(IVQDBOptionSet* set, const char* name, TextMap& value);

template <class T>
bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, T& value);

// Shorthands with the caller's default.
bool BoolOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, bool preset = false);
long IntOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, long preset = 0);
Vqe::U8CString TextOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name);

} // namespace names
