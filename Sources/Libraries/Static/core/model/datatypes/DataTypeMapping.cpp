#include "datatypes/DataTypeCore.h"
#include "datatypes/DataTypeText.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace VQDB::DataTypeCore {
namespace {

constexpr std::int64_t kVarchar = 1;

// ODBC SQL data-type code -> neutral id. 9, 10 and 11 are the version 2
// date, time and timestamp codes, listed before their version 3 codes so
// that the neutral-to-ODBC direction answers with them.
constexpr std::array<std::pair<std::int64_t, std::int64_t>, 39> g_ODBCToVQDBDataType{{
    {1, 0},    {12, 1},   {-1, 4},   {-8, 8},   {-9, 9},   {-10, 10}, {3, 25},   {2, 26},
    {5, 34},   {4, 35},   {7, 42},   {6, 43},   {8, 46},   {-7, 27},  {-6, 33},  {-5, 37},
    {-2, 16},  {-3, 17},  {-4, 20},  {9, 48},   {91, 48},  {10, 49},  {92, 49},  {11, 53},
    {93, 53},  {101, 61}, {107, 62}, {102, 63}, {103, 64}, {108, 65}, {109, 66}, {110, 67},
    {104, 69}, {111, 70}, {112, 71}, {105, 72}, {113, 73}, {106, 74}, {-11, 103},
}};

// Filled once, under the guard of the static, and only read afterwards.
const std::unordered_map<std::int64_t, std::int64_t>& ODBCMap()
{
    static const std::unordered_map<std::int64_t, std::int64_t> mapODBCToVQDBDataType = [] {
        std::unordered_map<std::int64_t, std::int64_t> m;
        InitODBCToVQDBDataTypeMap(m);
        return m;
    }();
    return mapODBCToVQDBDataType;
}

// Targets whose data is loaded into a database, as opposed to languages and
// tools whose type names only describe variables.
bool IsDatabaseTarget(std::int64_t type)
{
    static constexpr std::int64_t kDatabases[] = {
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 21, 26, 30, 31, 32, 34,
        35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 58, 61, 63, 71, 75, 88,
        105, 122, 123, 127, 129, 130,
    };
    return std::find(std::begin(kDatabases), std::end(kDatabases), type) != std::end(kDatabases);
}

// For a binary neutral type, the binary types to try in the target's map,
// closest kin first; empty for every other type.
std::span<const std::int64_t> BinaryKin(std::int64_t id)
{
    static constexpr std::int64_t kFixed[] = {16, 17, 20, 23};
    static constexpr std::int64_t kVarying[] = {17, 20, 23, 16};
    static constexpr std::int64_t kLarge[] = {23, 20, 17, 16};
    switch (id) {
    case 16:  // BINARY
    case 31:  // BYTE
    case 125: // CHAR() FOR BIT DATA
        return kFixed;
    case 17:  // VARBINARY
    case 32:  // VARBYTE
    case 126: // VARCHAR() FOR BIT DATA
        return kVarying;
    case 20:  // LONG VARBINARY
    case 23:  // BLOB
        return kLarge;
    default:
        return {};
    }
}

} // namespace

void VQDBToDBMSDataTypesRange(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                              std::int64_t /*precision*/, std::int64_t scale,
                              CArray<const SVQDBToDBMSDataType*>& out, bool inverse)
{
    const auto& rows = GetVQDBToDBMSDataTypeList(version);
    const auto& first = GetVQDBToDBMSDataTypeMapFirst(version);
    const auto& last = GetVQDBToDBMSDataTypeMapLast(version);
    const auto f = first.find(id);
    const auto l = last.find(id);
    if (f == first.end() || l == last.end())
        return;
    for (std::uint64_t i = f->second; i < rows.size(); ++i) {
        const SVQDBToDBMSDataType& row = rows[i];
        if (i == l->second) {
            // The id's catch-all, whatever its size and scale.
            if (!inverse)
                out.push_back(&row);
            break;
        }
        if (static_cast<std::uint64_t>(row.columnSize) >= size) {
            if (!inverse && row.minScale <= scale && scale <= row.maxScale)
                out.push_back(&row);
        } else if (inverse) {
            out.push_back(&row);
        }
    }
}

std::string VQDBToDBMSDataType2(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                                std::int64_t precision, std::int64_t scale)
{
    CArray<const SVQDBToDBMSDataType*> rows;
    VQDBToDBMSDataTypesRange(version, id, size, precision, scale, rows, false);
    if (rows.empty()) {
        if (id == kVarchar)
            return "UNKNOWN"; // a sheaf without a VARCHAR row: nothing to fall back to
        if (IsDatabaseTarget(version.dbmsType)) {
            // A binary column must stay binary: VARCHAR would corrupt its
            // data on load. Take the closest binary type the map has.
            const auto& first = GetVQDBToDBMSDataTypeMapFirst(version);
            for (const std::int64_t kin : BinaryKin(id))
                if (kin != id && first.count(kin))
                    return VQDBToDBMSDataType2(version, kin, size, 0, 0);
        }
        return VQDBToDBMSDataType2(version, kVarchar, size, 0, 0);
    }
    const SVQDBToDBMSDataType* row = rows.front();
    DataTypeTrace("\nDatatype mapping: %s, %d, %d, %d", row->typeName ? row->typeName : "",
                  static_cast<int>(row->columnSize), static_cast<int>(row->minScale), static_cast<int>(row->maxScale));
    return row->typeName ? std::string(row->typeName) : std::string("UNKNOWN");
}

std::string VQDBToDBMSDataType(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                               std::int64_t precision, std::int64_t scale, bool identity)
{
    if (identity && version.dbmsType == VQDB_DB_PERVASIVE)
        return id == 34 ? "SMALLIDENTITY" : "IDENTITY";
    if (identity && version.dbmsType == VQDB_DB_SYBASE)
        return "NUMERIC";
    return VQDBToDBMSDataType2(version, id, size, precision, scale);
}

std::string GetDefaultDBMSDataType(const DB_VERSION_INFO& version, std::int64_t& id, std::uint64_t& size,
                                   std::int64_t& precision, std::int64_t& scale)
{
    id = kVarchar;
    size = 255;
    precision = 0;
    scale = 0;
    return VQDBToDBMSDataType2(version, kVarchar, 255, 0, 0);
}

std::int64_t VQDBToODBCDataType(const DB_VERSION_INFO& /*version*/, std::int64_t id)
{
    for (const auto& [code, neutral] : g_ODBCToVQDBDataType)
        if (neutral == id)
            return code;
    return 12; // SQL_VARCHAR
}

void InitODBCToVQDBDataTypeMap(std::unordered_map<std::int64_t, std::int64_t>& map)
{
    map.reserve(156);
    for (const auto& [code, neutral] : g_ODBCToVQDBDataType)
        map[code] = neutral;
}

std::int64_t ODBCToVQDBDataType(const DB_VERSION_INFO& version, std::int64_t code, std::string_view name,
                                std::uint64_t size, std::int64_t precision, std::int64_t scale)
{
    const std::int64_t id = DBMSToVQDBDataType(version, name, size, precision, scale);
    if (id != -1)
        return id;
    if (DataTypeEqualsNoCase(name, "SMALLMONEY"))
        return 58;
    if (DataTypeEqualsNoCase(name, "MONEY"))
        return 59;
    const auto& map = ODBCMap();
    const auto it = map.find(code);
    return it != map.end() ? it->second : -1;
}

} // namespace VQDB::DataTypeCore
