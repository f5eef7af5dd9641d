// The model's data type: one type of a DBMS as its catalogue describes it,
// or the type of one column.
//
// Results: 0; 300 when the attribute is not known or does not apply (tested
// before the output pointer); -4 for a null output.
#pragma once

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/ObjectInfo.h"

#include <cstdint>
#include <memory>

class CDataTypeInfo : public CObjectInfoT<1, IVQDBDataTypeInfo> {
public:
    // The session is remembered without being owned: a session's columns
    // hold data types, and the session must not be kept alive by them.
    explicit CDataTypeInfo(const std::shared_ptr<IVQDBDatabaseSession>& session = {});

    using CObjectInfoBaseT::get_TypeName;

    int get_DataType(long* type) override;
    int get_OriginalTypeName(char* buffer, unsigned long size, unsigned long* length) override;
    int get_Length(long* length) override;
    void set_Length(long length) override;
    int get_Precision(long* precision) override;
    int get_MinScale(long* scale) override;
    int get_MaxScale(long* scale) override;
    void set_MaxScale(long scale) override;
    int IsPrecScaleFixed(bool* fixed) override;
    int get_CreateParams(char* buffer, unsigned long size, unsigned long* length) override;
    int IsUnsigned(bool* isUnsigned) override;
    int get_LeadingPrecision(long* precision) override;
    long GetUserType() override;
    int get_ArrayType(char* buffer, unsigned long size, unsigned long* length) override;
    int get_TypeName(char* buffer, unsigned long size, unsigned long* length) override;
    int set_TypeName(const char* name) override;

    // The neutral id as it stands (-1 while unknown).
    virtual long GetDataType();
    // The neutral id, mapped from the ODBC type, name and sizes on first use
    // for the given DBMS version.
    virtual long GetDataType(DB_VERSION_INFO version);

    bool IsLengthValid();
    bool IsPrecisionValid();
    bool IsUnsigned();
    bool IsUnsignedValid();

    // The session that made the object, while it lives.
    std::shared_ptr<IVQDBDatabaseSession> GetSession() const { return m_session.lock(); }

    std::weak_ptr<IVQDBDatabaseSession> m_session;
    Vqe::U8CString m_TypeName;
    Vqe::U8CString m_OriginalTypeName;
    Vqe::U8CString m_CreateParams;
    std::int64_t m_DataType = -1;
    std::int64_t m_Size = 0;
    bool m_SizeKnown = false;
    std::int64_t m_MinScale = 0;
    bool m_MinScaleKnown = false;
    std::int64_t m_MaxScale = 0;
    bool m_MaxScaleKnown = false;
    bool m_PrecScaleFixed = false;
    bool m_Unsigned = false;
    bool m_UnsignedValid = false;
    std::int64_t m_LeadingPrecision = 0;
    bool m_LeadingPrecisionKnown = false;
    std::int64_t m_OdbcType = -1;
    std::int64_t m_UserType = 0;
    Vqe::U8CString m_ArrayType;
};
