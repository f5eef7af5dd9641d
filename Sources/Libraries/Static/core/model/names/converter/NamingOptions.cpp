/*
 * Reads naming options through the option system's wrapper. The ReadOption overloads report
 * whether a value was found, and the shorthands below them turn that answer into a typed value or
 * the caller's preset.
 */
#include "names/converter/NamingOptions.h"

#include "access/CVQDBOptionWrapper.h"
#include "access/OptionConversions.h"

namespace names {

bool ReadOption(IVQDBOptionSet* set, const char* name, Vqe::U8CString& value)
{
    return CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(set, name, value);
}

bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, Vqe::U8CString& value)
{
    return CVQDBOptionWrapper::GetParam(database, name, value);
}

bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, TextMap& value)
{
    return CVQDBOptionWrapper::GetParam<TextMap>(database, name, value);
}

bool BoolOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, bool preset)
{
    Vqe::U8CString text;
    // The preset counts only when the read fails; a stored value that converts to false still
    // overrides a preset of true.
    return ReadOption(database, name, text) ? Vqo::ReadFlag(text) : preset;
}

long IntOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, long preset)
{
    Vqe::U8CString text;
    return ReadOption(database, name, text) ? Vqo::FromText<long>(text) : preset;
}

Vqe::U8CString TextOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name)
{
    Vqe::U8CString value;
    // The read's result is dropped, so a caller can't tell an absent option from an empty one.
    ReadOption(database, name, value);
    return value;
}

} // namespace names
