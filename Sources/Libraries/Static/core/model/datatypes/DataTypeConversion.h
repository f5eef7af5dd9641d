// DBMS to DBMS: where a source column's data type becomes a target data type.
// The path: pre-format the source name, classify it into a neutral id (with
// the ODBC code as the last resort), apply the rules that fix particular
// source and target pairs, map the neutral id to the target's name and
// format it. A user's mapping rule (a source name with size and scale bounds,
// and a neutral type or a target text) can take over; the rules' extension
// functions call GetDBMSToDBMSConverting and GetDBMSToDBMSConvertingEx.
#pragma once

#include "dbms/DBMSTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "strings/U8CString.h"

namespace VQDB {

// The full classification: returns the target declaration; name receives
// the bare target name, idOut (when given) the neutral id.
Vqe::U8CString DBMSToDBMSDataType(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target, Vqe::U8CString& name,
                               std::uint64_t& size, bool& sizeGiven, std::int64_t& leadingPrecision,
                               bool& leadingPrecisionGiven, std::int64_t& scale, bool& scaleGiven,
                               const bool& identity, std::int64_t odbcCode, std::int64_t* idOut);

// The built-in conversion: the declaration when format is set, else the
// bare target name. id: the neutral id when known (-1 to classify), updated.
Vqe::U8CString GetDefDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                       const Vqe::U8CString& name, std::int64_t& id, std::uint64_t length,
                                       std::uint64_t precision, std::int64_t furtherNumber, std::int64_t scale,
                                       bool identity, bool format);

// A conversion request: the source type and, optionally, a mapping rule.
// Scale bounds of kNoScaleBound do not bound.
struct SDataTypeConversionRequest {
    static constexpr std::int64_t kNoScaleBound = -2147483648LL;
    std::string sourceName;          // as declared, without parameters
    std::string neutralName;         // a rule's neutral type by canonical name, or empty
    std::uint64_t length = 0;
    std::uint64_t precision = 0;     // also the leading precision of intervals
    std::int64_t furtherNumber = 0;  // carried, not used
    std::int64_t scale = 0;
    bool identity = false;
    std::string ruleSourceName;      // the source name the rule is for
    std::uint64_t ruleLength = static_cast<std::uint64_t>(-1);
    std::uint64_t rulePrecision = static_cast<std::uint64_t>(-1);
    std::int64_t ruleMinScale = kNoScaleBound;
    std::int64_t ruleMaxScale = kNoScaleBound;
    bool furtherFlag = false;        // carried, not used
    std::string ruleTarget;          // the target text the rule prescribes, or empty
    bool format = false;             // the target as a full declaration
    bool exactSizes = false;         // rule length and precision must match exactly
};

// The four result parts, each escaped for XML: the source name, the neutral
// type's canonical name ("UNKNOWN" when none), the source written out and
// the target. A rule that does not apply leaves source and target empty.
struct SDataTypeConversionResult {
    std::string name;
    std::string type;
    std::string source;
    std::string target;
};

SDataTypeConversionResult ConvertParams(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                        const SDataTypeConversionRequest& request);

// The sizes of a source column checked against the source DBMS's type
// table, as the rules' data-type mapping does before it converts (and as
// the wizard's mapping grid does, so that it shows what the conversion will
// write): a type without parameters takes the table's sizes; a declaration
// whose formatted form holds no size is converted without parameters
// unless the source and target pair keeps them. size is the larger of
// length and precision; withParams holds the caller's wish on entry.
void CheckColumnSizes(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target, const Vqe::U8CString& typeName,
                      std::int64_t neutralId, std::int64_t& size, std::int64_t& scale, bool& withParams);

// The rules' default mapping of one column (no user rule): the sizes
// checked as above, then the conversion of a request whose rule is the
// column's own type. The target declaration as text, not escaped.
std::string DefaultColumnTargetType(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                    const Vqe::U8CString& typeName, const Vqe::U8CString& neutralName,
                                    std::int64_t size, std::int64_t minScale, std::int64_t scale, bool identity,
                                    bool withParams);

// <DataType name="..." type="..." source="..." target="...">target</DataType>
Vqe::U8CString GetDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                    const SDataTypeConversionRequest& request);
// The four parts joined by "__VQ_DELIM_DOT__"; the source and rule source
// names are upper-cased and stripped of array dimensions first.
Vqe::U8CString GetDBMSToDBMSConvertingEx(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                      const SDataTypeConversionRequest& request);

} // namespace VQDB
