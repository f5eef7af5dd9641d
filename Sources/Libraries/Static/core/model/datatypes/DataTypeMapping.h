// Neutral to DBMS: a neutral data type with a size and scale becomes a type
// name of the target through the sheaf chosen for the target's version; and
// the mapping between neutral types and ODBC SQL data-type codes, through
// which a name that its DBMS table does not know is still classified.
#pragma once

#include "datatypes/DataTypeRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "strings/U8CString.h"

namespace VQDB {

// Appends the rows of the chosen sheaf that fit (inverse: the bounded rows
// smaller than the size; the id's catch-all row is then never taken).
// precision is not used.
void VQDBToDBMSDataTypesRange(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                              std::int64_t precision, std::int64_t scale,
                              CArray<const SVQDBToDBMSDataType*>& out, bool inverse);

// The target type name; a neutral id without a row falls back to VARCHAR of
// the same size (for database targets a binary id first falls back to a
// binary type of the target's map, so binary data never becomes text).
Vqe::U8CString VQDBToDBMSDataType2(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                                std::int64_t precision, std::int64_t scale);
// The same, with the identity-column names of Pervasive and Sybase.
Vqe::U8CString VQDBToDBMSDataType(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                               std::int64_t precision, std::int64_t scale, bool identity);
// The default target type: VARCHAR(255).
Vqe::U8CString GetDefaultDBMSDataType(const DB_VERSION_INFO& version, std::int64_t& id, std::uint64_t& size,
                                   std::int64_t& precision, std::int64_t& scale);

// ODBC SQL data-type codes.
std::int64_t VQDBToODBCDataType(const DB_VERSION_INFO& version, std::int64_t id);  // 12 when none
std::int64_t ODBCToVQDBDataType(const DB_VERSION_INFO& version, std::int64_t code, const Vqe::U8CString& name,
                                std::uint64_t size, std::int64_t precision, std::int64_t scale);
void InitODBCToVQDBDataTypeMap(std::unordered_map<std::int64_t, std::int64_t>& map);

} // namespace VQDB
