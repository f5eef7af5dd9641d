// Data types as declaration text. Pre-formatting reduces a type name as a
// source catalogue or declaration gives it to the key form of the type
// tables and corrects the numbers by the source DBMS's conventions;
// formatting writes a declaration from a table name and the numbers by the
// entry's create params and the target DBMS's conventions.
#pragma once

#include "dbms/DBMSTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "strings/U8CString.h"

namespace VQDB {

// mode goes to NormalizeTypeName (callers pass -1).
void PreFormatDBMSDataType(const DB_VERSION_INFO& source, Vqe::U8CString& name, std::uint64_t& size, bool& sizeGiven,
                           std::int64_t& scale, bool& scaleGiven, std::int64_t& leadingPrecision,
                           bool& leadingPrecisionGiven, int mode);
void PreFormatDBMSDataType(const DB_VERSION_INFO& source, Vqe::U8CString& name, std::uint64_t& size,
                           std::int64_t& scale);

// The full form: the numbers are written into the create params ("LENGTH",
// "PRECISION,SCALE", "LEADING PRECISION;SCALE", ...), cut to the limits.
Vqe::U8CString FormatDBMSDataType(const DB_VERSION_INFO& target, const Vqe::U8CString& name, std::uint64_t size,
                               std::int64_t maxSize, std::int64_t leadingPrecision, std::int64_t maxLeadingPrecision,
                               std::int64_t scale, std::int64_t minScale, std::int64_t maxScale,
                               const Vqe::U8CString& createParams);
// The short form: takes the limits and create params from the target's
// table entry of the name that fits the neutral id and the size.
Vqe::U8CString FormatDBMSDataType(const DB_VERSION_INFO& target, const Vqe::U8CString& name, std::uint64_t size,
                               std::int64_t scale, std::int64_t leadingPrecision, std::int64_t id);

// The name without the text between its first "[" and first "]".
Vqe::U8CString GetArrayDataType(const Vqe::U8CString& name);

} // namespace VQDB
