// The two row records of the data-type maps and the record that holds one
// DBMS's DBMS-to-neutral table.
//
// Every data-type decision passes through the neutral (VQDB) data types: a
// DBMS type name is classified into a neutral id through its DBMS's table of
// SDataTypeParams rows, and a neutral id becomes a target type name through
// the target's rows of SVQDBToDBMSDataType. The rows are constant data of the
// type-map tables; texts are pointers to literals that live as long as the
// process, so rows are copied by value and own nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace VQDB {

// A growable array; candidate lists of the look-ups are arrays of pointers
// into the registry's rows.
template <class T>
using CArray = std::vector<T>;

// Hash of a type name: the standard string hash over its bytes, so names that
// differ only in case are different keys. Transparent, so that a look-up by a
// string_view builds no key.
struct CStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept
    {
        return std::hash<std::string_view>{}(name);
    }
};

// Name -> position in a table's entries (first or last entry of that name).
using DataTypeNameIndex = std::unordered_map<std::string, std::uint64_t, CStringHash, std::equal_to<>>;
// Neutral id -> position (in the neutral list, or of a sheaf's first or last row).
using DataTypeIdIndex = std::unordered_map<std::int64_t, std::uint64_t>;

} // namespace VQDB

// One row of a DBMS-to-neutral table, and of the canonical neutral list.
struct SDataTypeParams {
    std::int64_t vqdbDataType;       // neutral id the DBMS type stands for (-1: none)
    const char* name;                // upper case, "()" where parameters stand inside the name
    std::int64_t maxColumnSize;      // largest length or precision, compared unsigned
    std::int64_t columnSizePurpose;  // 0 length, 1 precision; above 1 never wins a size match
    std::int64_t maxLeadingPrecision;
    bool leadingPrecisionValid;
    std::int64_t minScale;
    std::int64_t maxScale;
    bool scaleValid;                 // only then must a scale lie in [minScale, maxScale]
    bool precScaleFixed;             // integer and money types
    const char* createParams;        // "", "LENGTH", "PRECISION,SCALE", "LEADING PRECISION;SCALE", ...
    bool synonym;                    // another spelling: not listed as a type of its own
};

// One row of a neutral-to-DBMS map (a sheaf).
struct SVQDBToDBMSDataType {
    std::int64_t dataType;           // neutral id the row maps
    std::int64_t columnSize;         // largest length or precision, compared unsigned
    std::int64_t leadingPrecision;   // carried for listings only
    std::int64_t minScale;
    std::int64_t maxScale;
    const char* typeName;            // as the target spells it
};

namespace VQDBHelpers {

// Stands for "no entry": recognised by id -1 together with the name
// "%inVlD%" (an entry with id -1 and another name is a real entry).
inline constexpr SDataTypeParams kNullSDataTypeParams{-1, "%inVlD%", 0, 0, 0, false, 0, 0, false, false, "", false};

bool IsNullSDataTypeParams(const SDataTypeParams& entry);

} // namespace VQDBHelpers

// The DBMS-to-neutral table of one DBMS type and subtype.
struct DBMSDataTypeInfo {
    VQDB::CArray<SDataTypeParams> entries;  // registration order
    VQDB::DataTypeNameIndex first;          // name -> position of its first entry
    VQDB::DataTypeNameIndex last;           // name -> position of its last entry
};
