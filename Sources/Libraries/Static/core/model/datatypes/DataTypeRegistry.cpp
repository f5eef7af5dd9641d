// The registry's storage and the sheaf choice.
//
// The storage is one object built on first use (so that it exists before any
// map is registered, whatever the order of static initialisation), and the
// registry is filled by the manifest exactly once, under the guard of a
// function-local static: a thread that reads while another fills waits until
// the fill is complete. The fill waits for the first look-up: a run loads
// several deliverables that each hold the core, and most of them never look
// a type up (a script conversion, say, has no use for the copies in the
// database and data plug-ins), so building every copy at load time cost each
// run its memory and time for nothing.
#include "datatypes/DataTypeRegistry.h"

#include <array>
#include <atomic>
#include <thread>
#include <map>
#include <memory>

namespace VQDB {
namespace {

constexpr std::int64_t kDBMSTypeCount = 131; // values 0 to 130
constexpr std::int64_t kCommonDBMSType = 64;  // VQDB_DB_COMMON

struct RegistryStorage {
    CArray<SDataTypeParams> neutralList;
    DataTypeIdIndex neutralIndex;
    // Per DBMS type value: subtype + 1 (so "any subtype" is key 0) -> record.
    std::array<std::map<std::uint64_t, std::unique_ptr<DBMSDataTypeInfo>>, kDBMSTypeCount> dbmsTables;
    // The sheaves, four parallel arrays indexed by sheaf number.
    CArray<DB_VERSION_INFO> sheafVersions;
    CArray<CArray<SVQDBToDBMSDataType>> sheafRows;
    CArray<DataTypeIdIndex> sheafFirst;
    CArray<DataTypeIdIndex> sheafLast;
};

RegistryStorage& Storage()
{
    static RegistryStorage storage;
    return storage;
}

// The thread that runs the manifest while it fills the registry. Not a
// thread_local: the core is also linked into plug-ins that are loaded with
// dlopen, whose dynamic TLS LeakSanitizer's exit scan of the threads has
// crashed on.
std::atomic<std::thread::id> g_filler{};

// The complete registry. The first caller fills it; everyone after reads.
const RegistryStorage& Registry()
{
    static const bool filled = [] {
        // Cleared however the fill ends: a manifest fault throws.
        struct Filling {
            Filling() { g_filler.store(std::this_thread::get_id()); }
            ~Filling() { g_filler.store(std::thread::id()); }
        } filling;
        FillDataTypeMaps();
        return true;
    }();
    (void)filled;
    return Storage();
}

// The storage for a registration. The manifest's own registrations fill it;
// any other comes after the manifest's maps (the order decides GetIndex), so
// the registry is complete first, as it was when it was built at load time.
RegistryStorage& Writable()
{
    if (g_filler.load() != std::this_thread::get_id())
        (void)Registry();
    return Storage();
}

const DBMSDataTypeInfo& EmptyDBMSDataTypeInfo()
{
    static const DBMSDataTypeInfo empty;
    return empty;
}

std::uint64_t SubtypeKey(std::int64_t subtype)
{
    return static_cast<std::uint64_t>(subtype + 1);
}

bool ValidDBMSType(std::int64_t type)
{
    return type >= 0 && type < kDBMSTypeCount;
}

const DBMSDataTypeInfo* FindRecord(const RegistryStorage& storage, std::int64_t type, std::int64_t subtype)
{
    if (!ValidDBMSType(type))
        return nullptr;
    const auto& tables = storage.dbmsTables[static_cast<std::size_t>(type)];
    const auto it = tables.find(SubtypeKey(subtype));
    return it != tables.end() ? it->second.get() : nullptr;
}

// The sheaf rule. Walks the declared sheaves from the newest; see the header.
std::int64_t ChooseSheaf(const RegistryStorage& storage, const DB_VERSION_INFO& want)
{
    std::int64_t chosen = -1;
    bool subEqual = false, majorEqual = false, minorEqual = false;
    const auto adopt = [&](std::int64_t i) {
        const DB_VERSION_INFO& v = storage.sheafVersions[static_cast<std::size_t>(i)];
        chosen = i;
        subEqual = v.dbmsSubType == want.dbmsSubType;
        majorEqual = v.majorVersion == want.majorVersion;
        minorEqual = v.minorVersion == want.minorVersion;
    };
    for (auto i = static_cast<std::int64_t>(storage.sheafVersions.size()) - 1; i >= 0; --i) {
        const DB_VERSION_INFO& s = storage.sheafVersions[static_cast<std::size_t>(i)];
        if (s.dbmsType != want.dbmsType)
            continue;
        if (chosen < 0) {
            adopt(i);
            continue;
        }
        if (s.dbmsSubType != want.dbmsSubType)
            continue;
        if (!subEqual) {
            adopt(i);
            continue;
        }
        // Unsigned, so that an unknown major (-1) counts as the newest.
        if (static_cast<std::uint64_t>(s.majorVersion) < static_cast<std::uint64_t>(want.majorVersion))
            continue;
        if (!majorEqual) {
            adopt(i);
            continue;
        }
        if (s.minorVersion != want.minorVersion)
            continue;
        if (!minorEqual)
            adopt(i);
    }
    if (chosen < 0 && want.dbmsType != kCommonDBMSType) {
        // A type without sheaves of its own reads the common sheaf. Without a
        // common sheaf there is nothing to return: -1, an empty table.
        DB_VERSION_INFO common;
        common.dbmsType = kCommonDBMSType;
        return ChooseSheaf(storage, common);
    }
    return chosen;
}

template <class T>
const T& EmptyOf()
{
    static const T empty{};
    return empty;
}

// Registry-independent guard against reading a sheaf that is not there.
template <class T>
const T& SheafPart(const CArray<T>& parts, std::int64_t sheaf)
{
    if (sheaf < 0 || static_cast<std::size_t>(sheaf) >= parts.size())
        return EmptyOf<T>();
    return parts[static_cast<std::size_t>(sheaf)];
}

} // namespace

// ---- Registration -----------------------------------------------------------

void RegisterVQDBDataTypeParams(std::span<const SDataTypeParams> entries)
{
    RegistryStorage& s = Writable();
    s.neutralIndex.reserve(128);
    for (const SDataTypeParams& e : entries) {
        s.neutralList.push_back(e);
        s.neutralIndex[e.vqdbDataType] = s.neutralList.size() - 1;
    }
}

void SetDBMSDataTypeParamsList(const DB_VERSION_INFO& version)
{
    if (!ValidDBMSType(version.dbmsType))
        return;
    auto& slot = Writable().dbmsTables[static_cast<std::size_t>(version.dbmsType)][SubtypeKey(version.dbmsSubType)];
    if (!slot)
        slot = std::make_unique<DBMSDataTypeInfo>();
}

void RegisterDBMSDataTypeParams(const DB_VERSION_INFO& version, std::span<const SDataTypeParams> rows)
{
    if (!ValidDBMSType(version.dbmsType))
        return;
    SetDBMSDataTypeParamsList(version);
    DBMSDataTypeInfo& record =
        *Writable().dbmsTables[static_cast<std::size_t>(version.dbmsType)][SubtypeKey(version.dbmsSubType)];
    record.first.rehash(128);
    record.last.rehash(128);
    for (const SDataTypeParams& row : rows) {
        record.entries.push_back(row);
        const std::uint64_t position = record.entries.size() - 1;
        record.first.try_emplace(row.name, position);
        record.last.insert_or_assign(row.name, position);
    }
}

void DeclareVQDBToDBMSDataTypeSheaf(const DB_VERSION_INFO& version)
{
    RegistryStorage& s = Writable();
    s.sheafVersions.push_back(version);
    s.sheafRows.emplace_back();
    s.sheafFirst.emplace_back();
    s.sheafLast.emplace_back();
}

void RegisterVQDBToDBMSDataTypeSheaf(const DB_VERSION_INFO& version, std::span<const SVQDBToDBMSDataType> rows)
{
    DeclareVQDBToDBMSDataTypeSheaf(version);
    RegistryStorage& s = Writable();
    // The sheaf just declared is the one GetIndex picks for its own version:
    // it is met first and matches type, subtype, major and minor.
    const std::size_t sheaf = s.sheafVersions.size() - 1;
    auto& target = s.sheafRows[sheaf];
    auto& first = s.sheafFirst[sheaf];
    auto& last = s.sheafLast[sheaf];
    first.rehash(128);
    last.rehash(128);
    for (const SVQDBToDBMSDataType& row : rows) {
        target.push_back(row);
        const std::uint64_t position = target.size() - 1;
        first.try_emplace(row.dataType, position);
        last.insert_or_assign(row.dataType, position);
    }
}

// ---- Read access ------------------------------------------------------------

const CArray<SDataTypeParams>& GetVQDBDataTypeParamsList()
{
    return Registry().neutralList;
}

const DataTypeIdIndex& GetVQDBDataTypeParamsMap()
{
    return Registry().neutralIndex;
}

const DBMSDataTypeInfo& GetDBMSDataTypeInfo(const DB_VERSION_INFO& version)
{
    const RegistryStorage& s = Registry();
    if (const DBMSDataTypeInfo* own = FindRecord(s, version.dbmsType, version.dbmsSubType))
        return *own;
    if (const DBMSDataTypeInfo* any = FindRecord(s, version.dbmsType, -1))
        return *any;
    return EmptyDBMSDataTypeInfo();
}

const CArray<SDataTypeParams>& GetDBMSDataTypeParamsList(const DB_VERSION_INFO& version)
{
    return GetDBMSDataTypeInfo(version).entries;
}

const DataTypeNameIndex& GetDBMSDataTypeParamsMapFirst(const DB_VERSION_INFO& version)
{
    return GetDBMSDataTypeInfo(version).first;
}

const DataTypeNameIndex& GetDBMSDataTypeParamsMapLast(const DB_VERSION_INFO& version)
{
    return GetDBMSDataTypeInfo(version).last;
}

bool HasOwnDBMSDataTypeParamsList(const DB_VERSION_INFO& version)
{
    return FindRecord(Registry(), version.dbmsType, version.dbmsSubType) != nullptr;
}

std::int64_t GetIndex(const DB_VERSION_INFO& version)
{
    return ChooseSheaf(Registry(), version);
}

const CArray<SVQDBToDBMSDataType>& GetVQDBToDBMSDataTypeList(const DB_VERSION_INFO& version)
{
    const RegistryStorage& s = Registry();
    return SheafPart(s.sheafRows, ChooseSheaf(s, version));
}

const DataTypeIdIndex& GetVQDBToDBMSDataTypeMapFirst(const DB_VERSION_INFO& version)
{
    const RegistryStorage& s = Registry();
    return SheafPart(s.sheafFirst, ChooseSheaf(s, version));
}

const DataTypeIdIndex& GetVQDBToDBMSDataTypeMapLast(const DB_VERSION_INFO& version)
{
    const RegistryStorage& s = Registry();
    return SheafPart(s.sheafLast, ChooseSheaf(s, version));
}

std::size_t GetVQDBToDBMSDataTypeSheafCount()
{
    return Registry().sheafVersions.size();
}

const DB_VERSION_INFO& GetVQDBToDBMSDataTypeSheafVersion(std::size_t sheaf)
{
    return SheafPart(Registry().sheafVersions, static_cast<std::int64_t>(sheaf));
}

const CArray<SVQDBToDBMSDataType>& GetVQDBToDBMSDataTypeSheafRows(std::size_t sheaf)
{
    return SheafPart(Registry().sheafRows, static_cast<std::int64_t>(sheaf));
}

} // namespace VQDB

namespace VQDBHelpers {

bool IsNullSDataTypeParams(const SDataTypeParams& entry)
{
    return entry.vqdbDataType == -1 && entry.name != nullptr && std::string_view(entry.name) == "%inVlD%";
}

} // namespace VQDBHelpers
