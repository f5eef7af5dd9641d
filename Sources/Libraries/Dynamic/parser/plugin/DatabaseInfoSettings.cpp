#include "plugin/DatabaseInfoSettings.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <typeinfo>
#include <vector>

#include "interfaces/IVQDBErrorInfo.h"
#include "access/CVQDBOptionWrapper.h"
#include "defaults/DefaultValues.h"
#include "sets/OptionTypeKeys.h"

namespace {

int CopyText(const std::string& text, char* buffer, unsigned long size, unsigned long* length)
{
    if (length)
        *length = static_cast<unsigned long>(text.size());
    if (!buffer)
        return 0;
    if (size <= text.size())
        return -1;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

} // namespace

// Options come through the option system's typed accessors: the info's own
// value, else the run-wide default; values the parser stores are owned by
// the info's set.
template <class T>
bool DatabaseInfoSettings::Get(const std::string& name, T& value) const
{
    return CVQDBOptionWrapper::GetOptSetParam(static_cast<IVQDBOptionSet*>(m_info.get()), name, value);
}

template <class T>
void DatabaseInfoSettings::Set(const std::string& name, const T& value)
{
    CVQDBOptionWrapper::SetOptSetParam(static_cast<IVQDBOptionSet*>(m_info.get()), name, value);
}

DB_VERSION_INFO DatabaseInfoSettings::GetDbmsVersion() const
{
    DB_VERSION_INFO version;
    version.dbmsType = kVQDBUnknownDatabaseType;
    m_info->get_DbmsVersion(&version);
    return version;
}

bool DatabaseInfoSettings::GetText(const std::string& name, std::string& value) const
{
    Vqe::U8CString text;
    if (!Get(name, text))
        return false;
    value = text.c_str();
    return true;
}

// Flags and numbers are read through their text form: the run-wide defaults
// hold the table's options as text, and the ini reader stores values as text
// or under the table's own number type, none of which a read under the asked
// type finds. A value held under the asked type itself (the info's own, else
// a typed default such as MORV_CHILD) has no text form in its set and is read
// as it is.
template <class T>
bool DatabaseInfoSettings::GetFlagOrNumber(const std::string& name, T& value) const
{
    IVQDBOptionSet* set = static_cast<IVQDBOptionSet*>(m_info.get());
    if (!set)
        return Get(name, value);
    const char* key = Vqo::OptionTypeKey<T>();
    void* held = nullptr;
    int code = set->GetOptValue(name.c_str(), key, &held);
    if (code == 1)
        code = GetDefaultsValues()->GetOptValue(name.c_str(), key, &held);
    if (code == 0)
        return Get(name, value);
    return CVQDBOptionWrapper::GetOptSetStrParamT<T, CVQDBOptionWrapper::CGetOptSetStrParam>(set, name, value);
}

bool DatabaseInfoSettings::GetBool(const std::string& name, bool& value) const
{
    return GetFlagOrNumber(name, value);
}

bool DatabaseInfoSettings::GetInt(const std::string& name, int32_t& value) const
{
    int v = 0;
    if (!GetFlagOrNumber(name, v))
        return false;
    value = v;
    return true;
}

std::map<int32_t, uint64_t> DatabaseInfoSettings::GetWarningsCount() const
{
    std::map<int32_t, uint64_t> counts;
    Get("WARNINGS_COUNT", counts);
    return counts;
}

void DatabaseInfoSettings::SetWarningsCount(const std::map<int32_t, uint64_t>& counts)
{
    Set("WARNINGS_COUNT", counts);
}

std::map<std::string, int32_t> DatabaseInfoSettings::GetWarningsTypes() const
{
    std::map<std::string, int32_t> counts;
    Get("WARNINGS_TYPES", counts);
    return counts;
}

void DatabaseInfoSettings::SetWarningsTypes(const std::map<std::string, int32_t>& counts)
{
    Set("WARNINGS_TYPES", counts);
}

int ParserErrorInfo::get_ErrorList(void** list)
{
    if (!list)
        return -4;
    *list = &m_record.errors;
    return 0;
}

int ParserErrorInfo::get_Code(long* code)
{
    if (!code)
        return -4;
    *code = static_cast<long>(m_record.code);
    return 0;
}

int ParserErrorInfo::get_Description(char* buffer, unsigned long size, unsigned long* length)
{
    return CopyText(m_record.description, buffer, size, length);
}

int ParserErrorInfo::get_NativeInfo(char* buffer, unsigned long size, unsigned long* length)
{
    return CopyText(m_record.nativeInfo, buffer, size, length);
}

int ParserErrorInfo::get_FailedQuery(char* buffer, unsigned long size, unsigned long* length)
{
    return CopyText(m_record.failedQuery, buffer, size, length);
}
