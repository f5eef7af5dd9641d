// Look-ups over the neutral list and the DBMS-to-neutral tables: what a DBMS
// type name means in the neutral vocabulary, which entry of a DBMS's table
// describes a name (and, for a name with several entries, which one fits a
// size and scale), and what the canonical list says about a neutral id.
//
// Look-ups do not fail: an unknown name gives the neutral id -1 or the null
// entry, an unknown id "UNKNOWN", -1, the empty text or false. They only read
// the registry and may run on several threads at once.
#pragma once

#include "datatypes/DataTypeRegistry.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "strings/U8CString.h"

namespace VQDB {

// The key form of a type name: upper case (unless mode is 3), every
// parenthesised text emptied to "()"; for SQL Server a parenthesised tail
// is cut off with its parentheses. removed receives the emptied texts, each
// followed by ";".
Vqe::U8CString NormalizeTypeName(const Vqe::U8CString& name, std::string& removed, const DB_VERSION_INFO& version, int mode);
Vqe::U8CString NormalizeTypeName(const Vqe::U8CString& name, const DB_VERSION_INFO& version);

// Canonical neutral list.
std::int64_t GetVQDBDataType(const Vqe::U8CString& name);   // first entry of that exact name; -1 if none
const SDataTypeParams* GetVQDBDataTypeParams(std::int64_t id);  // nullptr if the id has no entry
Vqe::U8CString GetVQDBDataTypeName(std::int64_t id);      // "UNKNOWN" if none
std::int64_t GetVQDBDataTypeColumnSizePurpose(std::int64_t id);
Vqe::U8CString GetVQDBDataTypeCreateParams(std::int64_t id);
bool IsVQDBDataTypePrecScaleFixed(std::int64_t id);
bool IsVQDBDataTypeScaleValid(std::int64_t id);

// DBMS to neutral: the last entry of the name.
std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, const Vqe::U8CString& name);
// DBMS to neutral by size and scale: the first entry from the name's first
// position that fits, else the name's last entry. precision is not used.
std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::uint64_t size,
                                std::int64_t precision, std::int64_t scale);
// Appends every entry from the name's first to its last position.
void DBMSToVQDBDataTypeRange(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                             CArray<const SDataTypeParams*>& out);
// The first entry of the name's range with the neutral id, else the range's
// last entry, else the null entry.
const SDataTypeParams* GetDBMSDataTypeParams(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id);

Vqe::U8CString GetDBMSDataTypeCreateParams(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id);
std::int64_t GetDBMSDataTypeColumnSizePurpose(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id);
bool IsDBMSDataTypeScaleValid(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id);
bool IsDBMSDataTypeLeadingPrecisionValid(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id);
bool IsDBMSDataTypePrecScaleFixed(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id);

} // namespace VQDB
