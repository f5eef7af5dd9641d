// The converter's last-error record: a code, a description, a native-info
// text and the error list of unexpected tokens. Callers read the list as a
// map from token text to count (VQDBGetUnexpectedTokens), the form the parser
// plug-in hands out too, so the record keeps a map rather than the core's
// list of nested records.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "interfaces/IVQDBErrorInfo.h"
#include "objects/StrValue.h"
#include "strings/U8CString.h"

class ConverterErrorInfo : public IVQDBErrorInfo {
public:
    using ErrorList = std::map<std::string, int>;

    ConverterErrorInfo(std::int64_t code, const char* description, const char* nativeInfo, const ErrorList* errors)
        : m_Code(code), m_Description(description ? description : ""), m_NativeInfo(nativeInfo ? nativeInfo : "")
    {
        if (errors)
            m_ErrorList = *errors;
    }

    int get_ErrorList(void** list) override
    {
        if (!list)
            return -4;
        *list = &m_ErrorList;
        return 0;
    }
    int get_Code(long* code) override
    {
        if (!code)
            return -4;
        *code = static_cast<long>(m_Code);
        return 0;
    }
    int get_Description(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_Description.c_str(), b, s, l);
    }
    int get_NativeInfo(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_NativeInfo.c_str(), b, s, l);
    }
    int get_FailedQuery(char* b, unsigned long s, unsigned long* l) override { return VQDBGetStrValue("", b, s, l); }

    std::int64_t m_Code;
    Vqe::U8CString m_Description;
    Vqe::U8CString m_NativeInfo;
    ErrorList m_ErrorList;
};
