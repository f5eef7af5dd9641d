// The public data-type operations: the text type of the system at the
// boundary, plain byte strings inside (see DataTypeCore.h). A U8CString
// must not be shared between threads even for reading, so nothing of the
// registry is kept in one.
#include "datatypes/DataTypeConversion.h"
#include "datatypes/DataTypeCore.h"
#include "datatypes/DataTypeFormatting.h"
#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeMapping.h"

namespace VQDB {
namespace core = DataTypeCore;

// ---- Neutral and DBMS-to-neutral look-ups --------------------------------

Vqe::U8CString NormalizeTypeName(const Vqe::U8CString& name, std::string& removed, const DB_VERSION_INFO& version,
                                 int mode)
{
    return core::NormalizeTypeName(name.bytes(), removed, version, mode);
}

Vqe::U8CString NormalizeTypeName(const Vqe::U8CString& name, const DB_VERSION_INFO& version)
{
    return core::NormalizeTypeName(name.bytes(), version);
}

std::int64_t GetVQDBDataType(const Vqe::U8CString& name)
{
    return core::GetVQDBDataType(name.bytes());
}

const SDataTypeParams* GetVQDBDataTypeParams(std::int64_t id)
{
    return core::GetVQDBDataTypeParams(id);
}

Vqe::U8CString GetVQDBDataTypeName(std::int64_t id)
{
    return core::GetVQDBDataTypeName(id);
}

std::int64_t GetVQDBDataTypeColumnSizePurpose(std::int64_t id)
{
    return core::GetVQDBDataTypeColumnSizePurpose(id);
}

Vqe::U8CString GetVQDBDataTypeCreateParams(std::int64_t id)
{
    return core::GetVQDBDataTypeCreateParams(id);
}

bool IsVQDBDataTypePrecScaleFixed(std::int64_t id)
{
    return core::IsVQDBDataTypePrecScaleFixed(id);
}

bool IsVQDBDataTypeScaleValid(std::int64_t id)
{
    return core::IsVQDBDataTypeScaleValid(id);
}

std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, const Vqe::U8CString& name)
{
    return core::DBMSToVQDBDataType(version, name.bytes());
}

std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::uint64_t size,
                                std::int64_t precision, std::int64_t scale)
{
    return core::DBMSToVQDBDataType(version, name.bytes(), size, precision, scale);
}

void DBMSToVQDBDataTypeRange(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                             CArray<const SDataTypeParams*>& out)
{
    core::DBMSToVQDBDataTypeRange(version, name.bytes(), out);
}

const SDataTypeParams* GetDBMSDataTypeParams(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                                             std::int64_t id)
{
    return core::GetDBMSDataTypeParams(version, name.bytes(), id);
}

Vqe::U8CString GetDBMSDataTypeCreateParams(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                                           std::int64_t id)
{
    return core::GetDBMSDataTypeCreateParams(version, name.bytes(), id);
}

std::int64_t GetDBMSDataTypeColumnSizePurpose(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                                              std::int64_t id)
{
    return core::GetDBMSDataTypeColumnSizePurpose(version, name.bytes(), id);
}

bool IsDBMSDataTypeScaleValid(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id)
{
    return core::IsDBMSDataTypeScaleValid(version, name.bytes(), id);
}

bool IsDBMSDataTypeLeadingPrecisionValid(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id)
{
    return core::IsDBMSDataTypeLeadingPrecisionValid(version, name.bytes(), id);
}

bool IsDBMSDataTypePrecScaleFixed(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id)
{
    return core::IsDBMSDataTypePrecScaleFixed(version, name.bytes(), id);
}

// ---- Neutral to DBMS and ODBC -------------------------------------------

void VQDBToDBMSDataTypesRange(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                              std::int64_t precision, std::int64_t scale, CArray<const SVQDBToDBMSDataType*>& out,
                              bool inverse)
{
    core::VQDBToDBMSDataTypesRange(version, id, size, precision, scale, out, inverse);
}

Vqe::U8CString VQDBToDBMSDataType2(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                                   std::int64_t precision, std::int64_t scale)
{
    return core::VQDBToDBMSDataType2(version, id, size, precision, scale);
}

Vqe::U8CString VQDBToDBMSDataType(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                                  std::int64_t precision, std::int64_t scale, bool identity)
{
    return core::VQDBToDBMSDataType(version, id, size, precision, scale, identity);
}

Vqe::U8CString GetDefaultDBMSDataType(const DB_VERSION_INFO& version, std::int64_t& id, std::uint64_t& size,
                                      std::int64_t& precision, std::int64_t& scale)
{
    return core::GetDefaultDBMSDataType(version, id, size, precision, scale);
}

std::int64_t VQDBToODBCDataType(const DB_VERSION_INFO& version, std::int64_t id)
{
    return core::VQDBToODBCDataType(version, id);
}

std::int64_t ODBCToVQDBDataType(const DB_VERSION_INFO& version, std::int64_t code, const Vqe::U8CString& name,
                                std::uint64_t size, std::int64_t precision, std::int64_t scale)
{
    return core::ODBCToVQDBDataType(version, code, name.bytes(), size, precision, scale);
}

void InitODBCToVQDBDataTypeMap(std::unordered_map<std::int64_t, std::int64_t>& map)
{
    core::InitODBCToVQDBDataTypeMap(map);
}

// ---- Parsing and formatting ----------------------------------------------

void PreFormatDBMSDataType(const DB_VERSION_INFO& source, Vqe::U8CString& name, std::uint64_t& size,
                           bool& sizeGiven, std::int64_t& scale, bool& scaleGiven, std::int64_t& leadingPrecision,
                           bool& leadingPrecisionGiven, int mode)
{
    std::string text = name.str();
    core::PreFormatDBMSDataType(source, text, size, sizeGiven, scale, scaleGiven, leadingPrecision,
                                leadingPrecisionGiven, mode);
    name = text;
}

void PreFormatDBMSDataType(const DB_VERSION_INFO& source, Vqe::U8CString& name, std::uint64_t& size,
                           std::int64_t& scale)
{
    std::string text = name.str();
    core::PreFormatDBMSDataType(source, text, size, scale);
    name = text;
}

Vqe::U8CString FormatDBMSDataType(const DB_VERSION_INFO& target, const Vqe::U8CString& name, std::uint64_t size,
                                  std::int64_t maxSize, std::int64_t leadingPrecision,
                                  std::int64_t maxLeadingPrecision, std::int64_t scale, std::int64_t minScale,
                                  std::int64_t maxScale, const Vqe::U8CString& createParams)
{
    return core::FormatDBMSDataType(target, name.bytes(), size, maxSize, leadingPrecision, maxLeadingPrecision, scale,
                                    minScale, maxScale, createParams.bytes());
}

Vqe::U8CString FormatDBMSDataType(const DB_VERSION_INFO& target, const Vqe::U8CString& name, std::uint64_t size,
                                  std::int64_t scale, std::int64_t leadingPrecision, std::int64_t id)
{
    return core::FormatDBMSDataType(target, name.bytes(), size, scale, leadingPrecision, id);
}

Vqe::U8CString GetArrayDataType(const Vqe::U8CString& name)
{
    return core::GetArrayDataType(name.bytes());
}

// ---- DBMS to DBMS ---------------------------------------------------------

Vqe::U8CString DBMSToDBMSDataType(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target, Vqe::U8CString& name,
                                  std::uint64_t& size, bool& sizeGiven, std::int64_t& leadingPrecision,
                                  bool& leadingPrecisionGiven, std::int64_t& scale, bool& scaleGiven,
                                  const bool& identity, std::int64_t odbcCode, std::int64_t* idOut)
{
    std::string text = name.str();
    std::string result = core::DBMSToDBMSDataType(source, target, text, size, sizeGiven, leadingPrecision,
                                                  leadingPrecisionGiven, scale, scaleGiven, identity, odbcCode, idOut);
    name = text;
    return result;
}

Vqe::U8CString GetDefDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                          const Vqe::U8CString& name, std::int64_t& id, std::uint64_t length,
                                          std::uint64_t precision, std::int64_t furtherNumber, std::int64_t scale,
                                          bool identity, bool format)
{
    return core::GetDefDBMSToDBMSConverting(source, target, name.bytes(), id, length, precision, furtherNumber, scale,
                                            identity, format);
}

SDataTypeConversionResult ConvertParams(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                        const SDataTypeConversionRequest& request)
{
    return core::ConvertParams(source, target, request);
}

Vqe::U8CString GetDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                       const SDataTypeConversionRequest& request)
{
    return core::GetDBMSToDBMSConverting(source, target, request);
}

Vqe::U8CString GetDBMSToDBMSConvertingEx(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                         const SDataTypeConversionRequest& request)
{
    return core::GetDBMSToDBMSConvertingEx(source, target, request);
}

} // namespace VQDB
