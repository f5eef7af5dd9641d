// The converter's reads of its naming options, through the option system's
// typed access, so that an option the database does not hold falls back to
// the run-wide defaults.
//
// Flags and numbers are read as text and converted, as the option table
// holds them: this reads the same value whatever type the database or the
// defaults keep it under. A missing database writes the accessor's trace
// line and reads nothing, so the caller's preset stays.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "optionhost/OptionsHost.h"
#include "strings/U8CString.h"

#include <memory>
#include <unordered_map>

namespace names {

using TextMap = std::unordered_map<Vqe::U8CString, Vqe::U8CString, VQDB::U8CStringHash>;

bool ReadOption(IVQDBOptionSet* set, const char* name, Vqe::U8CString& value);
bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, Vqe::U8CString& value);
bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, TextMap& value);

// Shorthands with the caller's preset for an absent option. A flag is on
// for "1" or "Yes" in any case.
bool BoolOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, bool preset = false);
long IntOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, long preset = 0);
Vqe::U8CString TextOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name);

} // namespace names
