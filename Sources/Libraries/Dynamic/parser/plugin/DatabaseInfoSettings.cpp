#include "plugin/DatabaseInfoSettings.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <typeinfo>
#include <vector>

#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBOptionValueOwner.h"

namespace {

// Values stored in an option set that cannot own them must outlive every
// reader of the set, which may be any later conversion of the process.
void KeepAlive(std::shared_ptr<void> value)
{
    static std::mutex lock;
    static std::vector<std::shared_ptr<void>> kept;
    std::lock_guard<std::mutex> guard(lock);
    kept.push_back(std::move(value));
}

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

template <class T>
bool DatabaseInfoSettings::Get(const std::string& name, T& value) const
{
    void* p = nullptr;
    if (m_info->GetOptValue(name.c_str(), typeid(T).name(), &p) != 0 || !p)
        return false;
    value = *static_cast<const T*>(p);
    return true;
}

template <class T>
void DatabaseInfoSettings::Set(const std::string& name, const T& value)
{
    auto stored = std::make_shared<T>(value);
    if (m_info->SetOptValue(name.c_str(), typeid(T).name(), stored.get()) != 0)
        return;
    if (auto* owner = dynamic_cast<IVQDBOptionValueOwner*>(m_info.get()))
        owner->AdoptOptValue(name.c_str(), stored);
    else
        KeepAlive(stored);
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

bool DatabaseInfoSettings::GetBool(const std::string& name, bool& value) const
{
    if (Get(name, value))
        return true;
    std::string text;
    if (!GetText(name, text))
        return false;
    value = text == "1" || strcasecmp(text.c_str(), "Yes") == 0 || strcasecmp(text.c_str(), "true") == 0;
    return true;
}

bool DatabaseInfoSettings::GetInt(const std::string& name, int32_t& value) const
{
    int v = 0;
    if (Get(name, v)) {
        value = v;
        return true;
    }
    std::string text;
    if (!GetText(name, text))
        return false;
    value = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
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
