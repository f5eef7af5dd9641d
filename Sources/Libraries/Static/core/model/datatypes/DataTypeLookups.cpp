/*
 * Turns a DBMS type name into table entries and neutral ids, and reads the properties of a neutral
 * id from the canonical list. The DBMS look-ups all pass through FindName, which reduces the name
 * with NormalizeTypeName and finds its first and last position among the entries of the version's
 * record. The id look-ups work on those positions directly, while the property accessors go
 * through GetDBMSDataTypeParams, which picks one entry of the range. Entry pointers handed out
 * refer to the shared tables and are not the caller's to free.
 */
#include "datatypes/DataTypeCore.h"
#include "datatypes/DataTypeText.h"

namespace VQDB::DataTypeCore {

std::string NormalizeTypeName(std::string_view name, std::string& removed, const DB_VERSION_INFO& version, int mode)
{
    std::string result = mode == 3 ? std::string(name) : DataTypeUpper(name);
    removed.clear();
    std::size_t p = result.find('(');
    while (p != std::string::npos) {
        const std::size_t q = result.find(')', p + 1);
        if (q == std::string::npos)
            break; // an unclosed "(" stays as written
        // An empty pair adds no text but still gets its ";" below, which keeps the count of
        // separators equal to the count of pairs.
        if (q > p + 1)
            removed.append(result, p + 1, q - p - 1);
        removed += ';';
        if (version.dbmsType == VQDB_DB_MSSQL && q + 1 == result.size()) {
            result.erase(p);
            return result;
        }
        result.erase(p + 1, q - p - 1);
        // The pair is now "()" at p and p + 1, so the search goes on behind it; starting at p
        // would find the same "(" for ever.
        p = result.find('(', p + 2);
    }
    return result;
}

std::string NormalizeTypeName(std::string_view name, const DB_VERSION_INFO& version)
{
    std::string removed;
    return NormalizeTypeName(name, removed, version, -1);
}

std::int64_t GetVQDBDataType(std::string_view name)
{
    // Compares exactly, case included, and the first match wins; several names may share one id.
    for (const SDataTypeParams& e : GetVQDBDataTypeParamsList())
        if (name == e.name)
            return e.vqdbDataType;
    return -1;
}

const SDataTypeParams* GetVQDBDataTypeParams(std::int64_t id)
{
    const auto& index = GetVQDBDataTypeParamsMap();
    const auto it = index.find(id);
    if (it == index.end())
        return nullptr;
    return &GetVQDBDataTypeParamsList()[it->second];
}

std::string GetVQDBDataTypeName(std::int64_t id)
{
    // -1 is the "no type" answer of the look-ups, so it reads as UNKNOWN without asking the list.
    const SDataTypeParams* e = id == -1 ? nullptr : GetVQDBDataTypeParams(id);
    return e ? std::string(e->name) : std::string("UNKNOWN");
}

std::int64_t GetVQDBDataTypeColumnSizePurpose(std::int64_t id)
{
    const SDataTypeParams* e = GetVQDBDataTypeParams(id);
    return e ? e->columnSizePurpose : -1;
}

std::string GetVQDBDataTypeCreateParams(std::int64_t id)
{
    const SDataTypeParams* e = GetVQDBDataTypeParams(id);
    return e ? std::string(e->createParams) : std::string();
}

bool IsVQDBDataTypePrecScaleFixed(std::int64_t id)
{
    const SDataTypeParams* e = GetVQDBDataTypeParams(id);
    return e && e->precScaleFixed;
}

bool IsVQDBDataTypeScaleValid(std::int64_t id)
{
    const SDataTypeParams* e = GetVQDBDataTypeParams(id);
    return e && e->scaleValid;
}

namespace {

// Positions of a name in the record's entries, both inclusive. When found is false they stay 0,
// which is also a valid position, so test found before using them.
struct NameRange {
    const DBMSDataTypeInfo* record = nullptr;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    bool found = false;
};

NameRange FindName(const DB_VERSION_INFO& version, std::string_view name)
{
    NameRange r;
    const std::string key = NormalizeTypeName(name, version);
    r.record = &GetDBMSDataTypeInfo(version);
    const auto f = r.record->first.find(std::string_view(key));
    const auto l = r.record->last.find(std::string_view(key));
    if (f == r.record->first.end() || l == r.record->last.end())
        return r;
    r.first = f->second;
    r.last = l->second;
    r.found = true;
    return r;
}

} // namespace

std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, std::string_view name)
{
    const NameRange r = FindName(version, name);
    // The bound is checked because the position comes from a separate map, not from the entries
    // themselves.
    if (!r.found || r.last >= r.record->entries.size())
        return -1;
    return r.record->entries[r.last].vqdbDataType;
}

std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, std::string_view name, std::uint64_t size,
                                std::int64_t /*precision*/, std::int64_t scale)
{
    const NameRange r = FindName(version, name);
    if (!r.found)
        return -1;
    const auto& entries = r.record->entries;
    std::int64_t result = -1;
    // Walks by position and does not compare names, so entries of other names between first and
    // last take part as well.
    for (std::uint64_t i = r.first; i < entries.size(); ++i) {
        const SDataTypeParams& e = entries[i];
        DataTypeTrace("SourceDataType: %d, %s, %d, %d, %d", static_cast<int>(e.vqdbDataType), e.name,
                      static_cast<int>(e.maxColumnSize), static_cast<int>(e.minScale), static_cast<int>(e.maxScale));
        // Set before any test, so the entry at r.last answers for the name even when its size or
        // scale does not fit.
        result = e.vqdbDataType;
        if (i == r.last)
            break;
        // The unsigned casts decide the negative values: a purpose of -1 becomes huge and never
        // fits, while a maxColumnSize of -1 becomes the largest value and fits every size. With
        // purpose 0, limit 38 and scales 0 to 38, size 10 and scale 2 fit, but size 39 moves on to
        // the next entry.
        const bool fits = static_cast<std::uint64_t>(e.columnSizePurpose) <= 1 &&
                          static_cast<std::uint64_t>(e.maxColumnSize) >= size &&
                          (!e.scaleValid || (e.minScale <= scale && scale <= e.maxScale));
        if (fits) {
            DataTypeTrace("SourceDataType: %d, %s, %d, %d, %d", static_cast<int>(e.vqdbDataType), e.name,
                          static_cast<int>(e.maxColumnSize), static_cast<int>(e.minScale),
                          static_cast<int>(e.maxScale));
            break;
        }
    }
    return result;
}

void DBMSToVQDBDataTypeRange(const DB_VERSION_INFO& version, std::string_view name,
                             CArray<const SDataTypeParams*>& out)
{
    const NameRange r = FindName(version, name);
    if (!r.found)
        return;
    const auto& entries = r.record->entries;
    // Appends without clearing out, so a caller may collect several names in one array.
    for (std::uint64_t i = r.first; i <= r.last && i < entries.size(); ++i)
        out.push_back(&entries[i]);
}

// Never returns nullptr, so callers may dereference at once but must test for the null entry. With
// an id the range lacks, the last entry answers, and its neutral id then differs from the one
// asked for.
const SDataTypeParams* GetDBMSDataTypeParams(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id)
{
    CArray<const SDataTypeParams*> range;
    DBMSToVQDBDataTypeRange(version, name, range);
    if (range.empty())
        return &VQDBHelpers::kNullSDataTypeParams;
    for (const SDataTypeParams* e : range)
        if (e->vqdbDataType == id)
            return e;
    return range.back();
}

std::string GetDBMSDataTypeCreateParams(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id)
{
    const SDataTypeParams* e = GetDBMSDataTypeParams(version, name, id);
    return VQDBHelpers::IsNullSDataTypeParams(*e) ? std::string() : std::string(e->createParams);
}

std::int64_t GetDBMSDataTypeColumnSizePurpose(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id)
{
    const SDataTypeParams* e = GetDBMSDataTypeParams(version, name, id);
    // Without this test an unknown name would report whatever the null entry holds instead of -1.
    return VQDBHelpers::IsNullSDataTypeParams(*e) ? -1 : e->columnSizePurpose;
}

bool IsDBMSDataTypeScaleValid(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id)
{
    const SDataTypeParams* e = GetDBMSDataTypeParams(version, name, id);
    // False means either an unknown name or an entry without a valid scale; the caller can't tell
    // the two apart.
    return !VQDBHelpers::IsNullSDataTypeParams(*e) && e->scaleValid;
}

bool IsDBMSDataTypeLeadingPrecisionValid(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id)
{
    const SDataTypeParams* e = GetDBMSDataTypeParams(version, name, id);
    return !VQDBHelpers::IsNullSDataTypeParams(*e) && e->leadingPrecisionValid;
}

bool IsDBMSDataTypePrecScaleFixed(const DB_VERSION_INFO& version, std::string_view name, std::int64_t id)
{
    const SDataTypeParams* e = GetDBMSDataTypeParams(version, name, id);
    return !VQDBHelpers::IsNullSDataTypeParams(*e) && e->precScaleFixed;
}

} // namespace VQDB::DataTypeCore
