/*
 * Looks options up through the option wrapper and writes the caller's value only after a
 * successful read, so a default the caller put there beforehand survives a missing option or, for
 * numbers, an empty info.
 */
#include "DatabaseInfoOptions.h"

#include "access/CVQDBOptionWrapper.h"
#include "strings/U8CString.h"

bool DatabaseInfoOptions::GetIntOption(const std::string& name, int32_t& value) const
{
    if (!info)
        return false;
    int number = 0;
    if (!CVQDBOptionWrapper::GetOptSetStrParamT<int, CVQDBOptionWrapper::CGetOptSetStrParam>(
            static_cast<IVQDBOptionSet*>(info.get()), name, number))
        return false;
    value = number;
    return true;
}

bool DatabaseInfoOptions::GetTextOption(const std::string& name, std::string& value) const
{
    Vqe::U8CString text;
    if (!CVQDBOptionWrapper::GetParam(info, name, text))
        return false;
    value = text.c_str();
    return true;
}
