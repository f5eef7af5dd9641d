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

namespace VQDB {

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

// Trace lines of the look-ups; dropped while no trace sink is attached.
void DataTypeTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace VQDB
