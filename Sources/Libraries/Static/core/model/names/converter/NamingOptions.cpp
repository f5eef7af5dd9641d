#include "names/converter/NamingOptions.h"

#include "runtime/logging/LogWrapper.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>

namespace names {
namespace {

// The stored value as text, whatever its scalar type; false when the option
// is absent or of a type that has no text form.
bool storedAsText(IVQDBOptionSet* set, const char* name, std::string& text)
{
    if (!set || !set->IsOptionValid(name))
        return false;
    Vqe::U8CString type;
    if (!set->GetOptTypeName(name, type))
        return false;
    void* held = nullptr;
    if (set->GetOptValue(name, type.c_str(), &held) != 0 || !held)
        return false;
    const std::string t = type.str();
    if (t == kVQDBTextTypeKey)
        text = static_cast<const Vqe::U8CString*>(held)->str();
    else if (t == typeid(bool).name())
        text = *static_cast<const bool*>(held) ? "1" : "0";
    else if (t == typeid(int).name())
        text = std::to_string(*static_cast<const int*>(held));
    else if (t == typeid(unsigned).name())
        text = std::to_string(*static_cast<const unsigned*>(held));
    else if (t == typeid(long).name())
        text = std::to_string(*static_cast<const long*>(held));
    else if (t == typeid(unsigned long).name())
        text = std::to_string(*static_cast<const unsigned long*>(held));
    else if (t == typeid(long long).name())
        text = std::to_string(*static_cast<const long long*>(held));
    else if (t == typeid(unsigned long long).name())
        text = std::to_string(*static_cast<const unsigned long long*>(held));
    else if (t == typeid(double).name())
        text = std::to_string(static_cast<long>(*static_cast<const double*>(held)));
    else {
        CLogWrapper::WriteTraceF("\nFAILED to get typed option. Unsupported option type (value type: %s)", t.c_str());
        return false;
    }
    return true;
}

} // namespace

bool ReadOption(IVQDBOptionSet* set, const char* name, bool& value)
{
    std::string text;
    if (!storedAsText(set, name, text))
        return false;
    value = text == "1" || strcasecmp(text.c_str(), "yes") == 0 || strcasecmp(text.c_str(), "true") == 0;
    return true;
}

bool ReadOption(IVQDBOptionSet* set, const char* name, long& value)
{
    std::string text;
    if (!storedAsText(set, name, text))
        return false;
    if (strcasecmp(text.c_str(), "yes") == 0 || strcasecmp(text.c_str(), "true") == 0)
        value = 1;
    else
        value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

bool ReadOption(IVQDBOptionSet* set, const char* name, Vqe::U8CString& value)
{
    std::string text;
    if (!storedAsText(set, name, text))
        return false;
    value = Vqe::U8CString(text);
    return true;
}

bool ReadOption(IVQDBOptionSet* set, const char* name, TextMap& value)
{
    if (!set)
        return false;
    void* held = nullptr;
    if (set->GetOptValue(name, typeid(TextMap).name(), &held) != 0 || !held)
        return false;
    value = *static_cast<const TextMap*>(held);
    return true;
}

template <class T>
bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, T& value)
{
    if (!database) {
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)",
                                 typeid(std::shared_ptr<IVQDBDatabaseInfo2>).name());
        return false;
    }
    return ReadOption(static_cast<IVQDBOptionSet*>(database.get()), name, value);
}

template bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>&, const char*, bool&);
template bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>&, const char*, long&);
template bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>&, const char*, Vqe::U8CString&);
template bool ReadOption(const std::shared_ptr<IVQDBDatabaseInfo2>&, const char*, TextMap&);

bool BoolOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, bool preset)
{
    ReadOption(database, name, preset);
    return preset;
}

long IntOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name, long preset)
{
    ReadOption(database, name, preset);
    return preset;
}

Vqe::U8CString TextOption(const std::shared_ptr<IVQDBDatabaseInfo2>& database, const char* name)
{
    Vqe::U8CString value;
    ReadOption(database, name, value);
    return value;
}

} // namespace names
