// The data-type look-ups on plain byte strings, as the public operations
// (DataTypeLookups.h, DataTypeMapping.h, DataTypeFormatting.h and
// DataTypeConversion.h) use them internally. Type names are ASCII in every
// table, but the upper-casing goes through the text core so that a name in
// another script is folded as the rest of the system folds it.
#pragma once

#include "datatypes/DataTypeConversion.h"
#include "datatypes/DataTypeRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace VQDB::DataTypeCore {

// ---- DataTypeLookups
// The key form of a type name: upper case (unless mode is 3), every
// parenthesised text emptied to "()"; for SQL Server a parenthesised tail
// is cut off with its parentheses. removed receives the emptied texts, each
// followed by ";".
std::string NormalizeTypeName(std::string_view name, std::string& removed, const DB_VERSION_INFO& version, int mode);
std::string NormalizeTypeName(std::string_view name, const DB_VERSION_INFO& version);

// Canonical neutral list.
std::int64_t GetVQDBDataType(std::string_view name);   // first entry of that exact name; -1 if none
const SDataTypeParams* GetVQDBDataTypeParams(std::int64_t id);  // nullptr if the id has no entry
std::string GetVQDBDataTypeName(std::int64_t id);      // "UNKNOWN" if none
std::int64_t GetVQDBDataTypeColumnSizePurpose(std::int64_t id);
std::string GetVQDBDataTypeCreateParams(std::int64_t id);
bool IsVQDBDataTypePrecScaleFixed(std::int64_t id);
bool IsVQDBDataTypeScaleValid(std::int64_t id);

// DBMS to neutral: the last entry of the name.
std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, std::string_view name);
// DBMS to neutral by size and scale: the first entry from the name's first
// position that fits, else the name's last entry. precision is not used.
std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, std::string_view name, std::uint64_t size,
                                std::int64_t precision, std::int64_t scale);
// Appends every entry from the name's first to its last position.
void DBMSToVQDBDataTypeRange(const DB_VERSION_INFO& version, std::string_view name,
                             CArray<const SDataTypeParams*>& out);
// The first entry of the name's range with the neutral id, else the range's
// last entry, else the null entry.
const SDataTypeParams* GetDBMSDataTypeParams(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id);

std::string GetDBMSDataTypeCreateParams(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id);
std::int64_t GetDBMSDataTypeColumnSizePurpose(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id);
bool IsDBMSDataTypeScaleValid(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id);
bool IsDBMSDataTypeLeadingPrecisionValid(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id);
bool IsDBMSDataTypePrecScaleFixed(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id);

// ---- DataTypeMapping
// Appends the rows of the chosen sheaf that fit (inverse: the bounded rows
// smaller than the size; the id's catch-all row is then never taken).
// precision is not used.
void VQDBToDBMSDataTypesRange(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                              std::int64_t precision, std::int64_t scale,
                              CArray<const SVQDBToDBMSDataType*>& out, bool inverse);

// The target type name; a neutral id without a row falls back to VARCHAR of
// the same size (for database targets a binary id first falls back to a
// binary type of the target's map, so binary data never becomes text).
std::string VQDBToDBMSDataType2(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                                std::int64_t precision, std::int64_t scale);
// The same, with the identity-column names of Pervasive and Sybase.
std::string VQDBToDBMSDataType(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                               std::int64_t precision, std::int64_t scale, bool identity);
// The default target type: VARCHAR(255).
std::string GetDefaultDBMSDataType(const DB_VERSION_INFO& version, std::int64_t& id, std::uint64_t& size,
                                   std::int64_t& precision, std::int64_t& scale);

// ODBC SQL data-type codes.
std::int64_t VQDBToODBCDataType(const DB_VERSION_INFO& version, std::int64_t id);  // 12 when none
std::int64_t ODBCToVQDBDataType(const DB_VERSION_INFO& version, std::int64_t code, std::string_view name,
                                std::uint64_t size, std::int64_t precision, std::int64_t scale);
void InitODBCToVQDBDataTypeMap(std::unordered_map<std::int64_t, std::int64_t>& map);

// ---- DataTypeFormatting
// mode goes to NormalizeTypeName (callers pass -1).
void PreFormatDBMSDataType(const DB_VERSION_INFO& source, std::string& name, std::uint64_t& size, bool& sizeGiven,
                           std::int64_t& scale, bool& scaleGiven, std::int64_t& leadingPrecision,
                           bool& leadingPrecisionGiven, int mode);
void PreFormatDBMSDataType(const DB_VERSION_INFO& source, std::string& name, std::uint64_t& size,
                           std::int64_t& scale);

// The full form: the numbers are written into the create params ("LENGTH",
// "PRECISION,SCALE", "LEADING PRECISION;SCALE", ...), cut to the limits.
std::string FormatDBMSDataType(const DB_VERSION_INFO& target, std::string_view name, std::uint64_t size,
                               std::int64_t maxSize, std::int64_t leadingPrecision, std::int64_t maxLeadingPrecision,
                               std::int64_t scale, std::int64_t minScale, std::int64_t maxScale,
                               std::string_view createParams);
// The short form: takes the limits and create params from the target's
// table entry of the name that fits the neutral id and the size.
std::string FormatDBMSDataType(const DB_VERSION_INFO& target, std::string_view name, std::uint64_t size,
                               std::int64_t scale, std::int64_t leadingPrecision, std::int64_t id);

// The name without the text between its first "[" and first "]".
std::string GetArrayDataType(std::string_view name);

// ---- DataTypeConversion
// The full classification: returns the target declaration; name receives
// the bare target name, idOut (when given) the neutral id.
std::string DBMSToDBMSDataType(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target, std::string& name,
                               std::uint64_t& size, bool& sizeGiven, std::int64_t& leadingPrecision,
                               bool& leadingPrecisionGiven, std::int64_t& scale, bool& scaleGiven,
                               const bool& identity, std::int64_t odbcCode, std::int64_t* idOut);

// The built-in conversion: the declaration when format is set, else the
// bare target name. id: the neutral id when known (-1 to classify), updated.
std::string GetDefDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                       std::string_view name, std::int64_t& id, std::uint64_t length,
                                       std::uint64_t precision, std::int64_t furtherNumber, std::int64_t scale,
                                       bool identity, bool format);



SDataTypeConversionResult ConvertParams(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                        const SDataTypeConversionRequest& request);

// <DataType name="..." type="..." source="..." target="...">target</DataType>
std::string GetDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                    const SDataTypeConversionRequest& request);
// The four parts joined by "__VQ_DELIM_DOT__"; the source and rule source
// names are upper-cased and stripped of array dimensions first.
std::string GetDBMSToDBMSConvertingEx(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                      const SDataTypeConversionRequest& request);

} // namespace VQDB::DataTypeCore
