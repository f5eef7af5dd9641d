#include "optionhost/ModelOptions.h"

#include "interfaces/IVQDBOptionValueOwner.h"
#include "runtime/logging/LogWrapper.h"

#include <string>
#include <typeinfo>

namespace VQDBModelOptions {

namespace {

template <class T>
int Store(IVQDBOptionSet* set, const char* name, const T& value)
{
    if (!set) {
        CLogWrapper::WriteTraceF("\nFAILED to set option %s (pObject is NULL)", name ? name : "");
        return -1;
    }
    const char* key = typeid(T).name();
    void* held = nullptr;
    int r = set->GetOptValue(name, key, &held);
    if (r == 0 && held) {
        *static_cast<T*>(held) = value;
        return 0;
    }
    if (r == 1 || (r == 0 && !held)) {
        auto object = std::make_shared<T>(value);
        r = set->SetOptValue(name, key, object.get());
        if (r == 0) {
            if (auto* owner = dynamic_cast<IVQDBOptionValueOwner*>(set))
                owner->AdoptOptValue(name, std::move(object));
            else
                new std::shared_ptr<T>(std::move(object));  // the set cannot own it: it lives on
            return 0;
        }
    }
    CLogWrapper::WriteTraceF("\nFAILED to set option %s (type: %s, result: %d)", name ? name : "", key, r);
    return -1;
}

template <class T>
const T* Held(IVQDBOptionSet* set, const char* name)
{
    if (!set)
        return nullptr;
    void* held = nullptr;
    if (set->GetOptValue(name, typeid(T).name(), &held) != 0)
        return nullptr;
    return static_cast<const T*>(held);
}

} // namespace

int SetText(IVQDBOptionSet* set, const char* name, const Vqe::U8CString& text) { return Store(set, name, text); }
int SetInt(IVQDBOptionSet* set, const char* name, int value) { return Store(set, name, value); }
int SetLong(IVQDBOptionSet* set, const char* name, long value) { return Store(set, name, value); }
int SetFlagText(IVQDBOptionSet* set, const char* name, bool flag)
{
    return SetText(set, name, Vqe::U8CString(flag ? "1" : "0"));
}

bool GetText(IVQDBOptionSet* set, const char* name, Vqe::U8CString& out)
{
    if (const auto* text = Held<Vqe::U8CString>(set, name)) {
        out = *text;
        return true;
    }
    if (const auto* number = Held<int>(set, name)) {
        out = std::to_string(*number).c_str();
        return true;
    }
    if (const auto* number = Held<long>(set, name)) {
        out = std::to_string(*number).c_str();
        return true;
    }
    if (const auto* flag = Held<bool>(set, name)) {
        out = *flag ? "1" : "0";
        return true;
    }
    return false;
}

bool GetInt(IVQDBOptionSet* set, const char* name, int& out)
{
    if (const auto* number = Held<int>(set, name)) {
        out = *number;
        return true;
    }
    return false;
}

bool GetFlagFromText(IVQDBOptionSet* set, const char* name, bool& out)
{
    Vqe::U8CString text;
    if (!GetText(set, name, text))
        return false;
    out = text == "1" || text.CollateNoCase("Yes") == 0;
    return true;
}

int SetSessionLink(IVQDBOptionSet* set, const char* name, const std::shared_ptr<IVQDBDatabaseSession>& link)
{
    return Store(set, name, link);
}

bool GetSessionLink(IVQDBOptionSet* set, const char* name, std::shared_ptr<IVQDBDatabaseSession>& out)
{
    if (const auto* link = Held<std::shared_ptr<IVQDBDatabaseSession> >(set, name)) {
        out = *link;
        return true;
    }
    return false;
}

} // namespace VQDBModelOptions
