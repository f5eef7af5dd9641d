#include "objects/DataTypeInfo.h"

#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeMapping.h"

#include <string_view>

CDataTypeInfo::CDataTypeInfo(const std::shared_ptr<IVQDBDatabaseSession>& session) : m_session(session) {}

int CDataTypeInfo::get_DataType(long* type)
{
    if (!type)
        return -4;
    *type = GetDataType();
    return 0;
}

int CDataTypeInfo::get_OriginalTypeName(char* buffer, unsigned long size, unsigned long* length)
{
    return VQDBGetStrValue(m_OriginalTypeName.c_str(), buffer, size, length);
}

int CDataTypeInfo::get_Length(long* length)
{
    if (!IsLengthValid())
        return 300;
    if (!length)
        return -4;
    *length = static_cast<long>(m_Size);
    return 0;
}

void CDataTypeInfo::set_Length(long length)
{
    m_Size = length;
    m_SizeKnown = true;
}

int CDataTypeInfo::get_Precision(long* precision)
{
    if (!IsPrecisionValid())
        return 300;
    if (!precision)
        return -4;
    *precision = static_cast<long>(m_Size);
    return 0;
}

int CDataTypeInfo::get_MinScale(long* scale)
{
    if (!m_MinScaleKnown)
        return 300;
    if (!scale)
        return -4;
    *scale = static_cast<long>(m_MinScale);
    return 0;
}

int CDataTypeInfo::get_MaxScale(long* scale)
{
    if (!m_MaxScaleKnown)
        return 300;
    if (!scale)
        return -4;
    *scale = static_cast<long>(m_MaxScale);
    return 0;
}

void CDataTypeInfo::set_MaxScale(long scale)
{
    m_MaxScale = scale;
    m_MaxScaleKnown = true;
}

int CDataTypeInfo::IsPrecScaleFixed(bool* fixed)
{
    if (!fixed)
        return -4;
    *fixed = m_PrecScaleFixed;
    return 0;
}

int CDataTypeInfo::get_CreateParams(char* buffer, unsigned long size, unsigned long* length)
{
    return VQDBGetStrValue(m_CreateParams.c_str(), buffer, size, length);
}

int CDataTypeInfo::IsUnsigned(bool* isUnsigned)
{
    if (!IsUnsignedValid())
        return 300;
    if (!isUnsigned)
        return -4;
    *isUnsigned = IsUnsigned();
    return 0;
}

int CDataTypeInfo::get_LeadingPrecision(long* precision)
{
    if (!m_LeadingPrecisionKnown)
        return 300;
    if (!precision)
        return -4;
    *precision = static_cast<long>(m_LeadingPrecision);
    return 0;
}

long CDataTypeInfo::GetUserType() { return static_cast<long>(m_UserType); }

int CDataTypeInfo::get_ArrayType(char* buffer, unsigned long size, unsigned long* length)
{
    return VQDBGetStrValue(m_ArrayType.c_str(), buffer, size, length);
}

int CDataTypeInfo::get_TypeName(char* buffer, unsigned long size, unsigned long* length)
{
    return VQDBGetStrValue(m_TypeName.c_str(), buffer, size, length);
}

int CDataTypeInfo::set_TypeName(const char* name)
{
    if (name)
        m_TypeName = VQDB::CleanObjectName(AsOptions(), name);
    return 0;
}

long CDataTypeInfo::GetDataType() { return static_cast<long>(m_DataType); }

long CDataTypeInfo::GetDataType(DB_VERSION_INFO version)
{
    if (m_DataType != -1)
        return static_cast<long>(m_DataType);
    m_DataType = VQDB::ODBCToVQDBDataType(version, m_OdbcType, std::string_view(m_TypeName.c_str()),
                                          static_cast<std::uint64_t>(m_Size), m_MinScale, m_MaxScale);
    return static_cast<long>(m_DataType);
}

bool CDataTypeInfo::IsLengthValid()
{
    return m_SizeKnown && !m_MinScaleKnown && !m_MaxScaleKnown && VQDB::GetVQDBDataTypeColumnSizePurpose(GetDataType()) == 0;
}

bool CDataTypeInfo::IsPrecisionValid()
{
    return m_SizeKnown && (m_MinScaleKnown || m_MaxScaleKnown || VQDB::GetVQDBDataTypeColumnSizePurpose(GetDataType()) == 1);
}

namespace {
bool IsUnsignedId(long id) { return id >= 38 && id <= 41; }
} // namespace

bool CDataTypeInfo::IsUnsigned() { return IsUnsignedId(GetDataType()) || m_Unsigned; }

bool CDataTypeInfo::IsUnsignedValid() { return IsUnsignedId(GetDataType()) || m_UnsignedValid; }
