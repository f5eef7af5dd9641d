// The error record that sessions and plug-ins hand out as their last error,
// and the partition record that the table writer reads. Both hand their
// texts out by the model's text-accessor rule (VQDBGetStrValue).
#pragma once

#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/StrValue.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <list>
#include <memory>

// The error list is what get_ErrorList hands out; its readers cast it back
// to the list type of the component that made the record.
template <class I, class List = std::list<std::shared_ptr<IVQDBErrorInfo> > >
class CVQDBErrorInfoT : public I {
public:
    using ErrorList = List;

    CVQDBErrorInfoT() = default;
    CVQDBErrorInfoT(std::int64_t code, const char* description, const char* nativeInfo = "",
                    const char* failedQuery = "")
        : m_Code(code), m_Description(description), m_NativeInfo(nativeInfo), m_FailedQuery(failedQuery)
    {
    }

    // -4 for a null pointer, as the other getters.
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
    int get_FailedQuery(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_FailedQuery.c_str(), b, s, l);
    }

    std::int64_t m_Code = 0;
    Vqe::U8CString m_Description;
    Vqe::U8CString m_NativeInfo;
    Vqe::U8CString m_FailedQuery;
    ErrorList m_ErrorList;
};

class CPartitionInfo : public IVQDBPartitionInfo {
public:
    CPartitionInfo() = default;
    CPartitionInfo(const char* type, const char* column, const char* name, const char* text)
        : m_PartitionType(type), m_PartitionColumn(column), m_PartitionName(name), m_PartitionText(text)
    {
    }

    int get_PartitionType(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_PartitionType.c_str(), b, s, l);
    }
    int get_PartitionColumn(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_PartitionColumn.c_str(), b, s, l);
    }
    int get_PartitionName(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_PartitionName.c_str(), b, s, l);
    }
    int get_PartitionText(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_PartitionText.c_str(), b, s, l);
    }

    Vqe::U8CString m_PartitionType;
    Vqe::U8CString m_PartitionColumn;
    Vqe::U8CString m_PartitionName;
    Vqe::U8CString m_PartitionText;
};
