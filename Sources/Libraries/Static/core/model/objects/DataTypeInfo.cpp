/*
 * Answers a data type's attributes from its fields, with a known flag or a test on the neutral
 * type id deciding whether a value may be given. One stored size serves as length or as precision,
 * depending on the scales and the id. The id may start as -1 and is then mapped from the ODBC
 * type, name, size and scales when a caller supplies the DBMS version.
 */
#include "objects/DataTypeInfo.h"

#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeMapping.h"

#include <string_view>

namespace {

// A described value: 300 while it is not known, -4 without a place to put it
// (some values are always known).
template <class T>
int KnownValue(bool known, T* out, T value)
{
    if (!known)
        return 300;
    if (!out)
        return -4;
    *out = value;
    return 0;
}

} // namespace

CDataTypeInfo::CDataTypeInfo(const std::shared_ptr<IVQDBDatabaseSession>& session) : m_session(session) {}

int CDataTypeInfo::get_DataType(long* type)
{
    // Always counts as known, so an unmapped type answers -1 with code 0 and not 300.
    return KnownValue(true, type, GetDataType());
}

int CDataTypeInfo::get_OriginalTypeName(char* buffer, unsigned long size, unsigned long* length)
{
    return VQDBGetStrValue(m_OriginalTypeName.c_str(), buffer, size, length);
}

int CDataTypeInfo::get_Length(long* length)
{
    return KnownValue(IsLengthValid(), length, static_cast<long>(m_Size));
}

// Writes the size that get_Precision reads too; which of the two getters answers it is settled at
// read time.
void CDataTypeInfo::set_Length(long length)
{
    m_Size = length;
    m_SizeKnown = true;
}

int CDataTypeInfo::get_Precision(long* precision)
{
    return KnownValue(IsPrecisionValid(), precision, static_cast<long>(m_Size));
}

int CDataTypeInfo::get_MinScale(long* scale)
{
    return KnownValue(m_MinScaleKnown, scale, static_cast<long>(m_MinScale));
}

int CDataTypeInfo::get_MaxScale(long* scale)
{
    return KnownValue(m_MaxScaleKnown, scale, static_cast<long>(m_MaxScale));
}

void CDataTypeInfo::set_MaxScale(long scale)
{
    m_MaxScale = scale;
    m_MaxScaleKnown = true;
}

int CDataTypeInfo::IsPrecScaleFixed(bool* fixed)
{
    return KnownValue(true, fixed, m_PrecScaleFixed);
}

int CDataTypeInfo::get_CreateParams(char* buffer, unsigned long size, unsigned long* length)
{
    return VQDBGetStrValue(m_CreateParams.c_str(), buffer, size, length);
}

int CDataTypeInfo::IsUnsigned(bool* isUnsigned)
{
    return KnownValue(IsUnsignedValid(), isUnsigned, IsUnsigned());
}

int CDataTypeInfo::get_LeadingPrecision(long* precision)
{
    return KnownValue(m_LeadingPrecisionKnown, precision, static_cast<long>(m_LeadingPrecision));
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

// Cleaning depends on the object's option at the time of the call, so set the option before the
// name. Null keeps the old name.
int CDataTypeInfo::set_TypeName(const char* name)
{
    if (name)
        m_TypeName = VQDB::CleanObjectName(AsOptions(), name);
    return 0;
}

long CDataTypeInfo::GetDataType() { return static_cast<long>(m_DataType); }

long CDataTypeInfo::GetDataType(DB_VERSION_INFO version)
{
    // The first successful mapping is kept: a later call with another version, or after a change
    // of name or size, gets the same id. While the result is -1 the next call maps again.
    if (m_DataType != -1)
        return static_cast<long>(m_DataType);
    m_DataType = VQDB::ODBCToVQDBDataType(version, m_OdbcType, std::string_view(m_TypeName.c_str()),
                                          static_cast<std::uint64_t>(m_Size), m_MinScale, m_MaxScale);
    return static_cast<long>(m_DataType);
}

bool CDataTypeInfo::IsLengthValid()
{
    // With size 10 and an id of purpose 0 this is true; once set_MaxScale(2) is called it turns
    // false and the 10 becomes a precision. The id is taken as it stands, without mapping it.
    return m_SizeKnown && !m_MinScaleKnown && !m_MaxScaleKnown && VQDB::GetVQDBDataTypeColumnSizePurpose(GetDataType()) == 0;
}

bool CDataTypeInfo::IsPrecisionValid()
{
    return m_SizeKnown && (m_MinScaleKnown || m_MaxScaleKnown || VQDB::GetVQDBDataTypeColumnSizePurpose(GetDataType()) == 1);
}

namespace {
// Both ends count: 38 and 41 are unsigned, 37 and 42 are not.
bool IsUnsignedId(long id) { return id >= 38 && id <= 41; }
} // namespace

bool CDataTypeInfo::IsUnsigned() { return IsUnsignedId(GetDataType()) || m_Unsigned; }

// Must accept the same ids as IsUnsigned, so that id 40 is reported as known and unsigned even
// with both fields false.
bool CDataTypeInfo::IsUnsignedValid() { return IsUnsignedId(GetDataType()) || m_UnsignedValid; }
