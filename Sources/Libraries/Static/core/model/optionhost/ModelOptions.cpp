#include "optionhost/ModelOptions.h"

#include "access/CVQDBOptionWrapper.h"

namespace VQDBModelOptions {

int SetText(IVQDBOptionSet* set, const char* name, const Vqe::U8CString& text)
{
    return CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(set, name ? name : "", text);
}

int SetInt(IVQDBOptionSet* set, const char* name, int value)
{
    return CVQDBOptionWrapper::SetOptSetParam<int>(set, name ? name : "", value);
}

int SetLong(IVQDBOptionSet* set, const char* name, long value)
{
    return CVQDBOptionWrapper::SetOptSetParam<long>(set, name ? name : "", value);
}

int SetFlagText(IVQDBOptionSet* set, const char* name, bool flag)
{
    return SetText(set, name, Vqe::U8CString(flag ? "1" : "0"));
}

bool GetText(IVQDBOptionSet* set, const char* name, Vqe::U8CString& out)
{
    return CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(set, name ? name : "", out);
}

bool GetInt(IVQDBOptionSet* set, const char* name, int& out)
{
    return CVQDBOptionWrapper::GetOptSetParam<int>(set, name ? name : "", out);
}

bool GetFlagFromText(IVQDBOptionSet* set, const char* name, bool& out)
{
    if (!set) {
        CLogWrapper::WriteTraceF("\nFAILED to get str param. Unsupported object type (type: %s)",
                                 kVQDBObjectInfoPtrTypeKey);
        return false;
    }
    Vqe::U8CString text;
    if (!GetText(set, name, text))
        return false;
    out = text == "1" || text.CollateNoCase("Yes") == 0;
    return true;
}

int SetSessionLink(IVQDBOptionSet* set, const char* name, const std::shared_ptr<IVQDBDatabaseSession>& link)
{
    return CVQDBOptionWrapper::SetOptSetParam<std::shared_ptr<IVQDBDatabaseSession> >(set, name ? name : "", link);
}

bool GetSessionLink(IVQDBOptionSet* set, const char* name, std::shared_ptr<IVQDBDatabaseSession>& out)
{
    return CVQDBOptionWrapper::GetOptSetParam<std::shared_ptr<IVQDBDatabaseSession> >(set, name ? name : "", out);
}

} // namespace VQDBModelOptions
