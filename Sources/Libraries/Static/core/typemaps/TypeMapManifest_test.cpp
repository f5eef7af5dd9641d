// The manifest is the registry's build order: these tests walk it against
// what the registry holds after the deliverable is loaded.
#include "TypeMapManifest.h"

#include "datatypes/DataTypeRegistry.h"
#include "params/DataTypeParamsTables.h"
#include "sheaves/SheafTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>
#include <tuple>

using VQDB::TypeMaps::enTypeMapKind;
using VQDB::TypeMaps::GetTypeMapManifest;

namespace {

DB_VERSION_INFO Version(std::int64_t type, std::int64_t subtype = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subtype;
    return v;
}

using VersionKey = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

VersionKey KeyOf(const DB_VERSION_INFO& v)
{
    return {v.dbmsType, v.dbmsSubType, v.majorVersion, v.minorVersion};
}

} // namespace

TEST(TypeMapManifest, HoldsAllObjectsInTheGlobalOrder)
{
    const auto manifest = GetTypeMapManifest();
    ASSERT_EQ(manifest.size(), 208u);
    for (std::size_t i = 0; i < manifest.size(); ++i) {
        SCOPED_TRACE("object " + std::to_string(manifest[i].object));
        EXPECT_EQ(manifest[i].object, static_cast<int>(i + 1));
        const enTypeMapKind expected = i == 0   ? enTypeMapKind::NeutralList
                                       : i < 96 ? enTypeMapKind::DBMSToNeutral
                                                : enTypeMapKind::NeutralToDBMS;
        EXPECT_EQ(manifest[i].kind, expected);
    }
}

TEST(TypeMapManifest, EveryDBMSToNeutralTableIsRegisteredWithItsRows)
{
    std::set<std::pair<std::int64_t, std::int64_t>> keys;
    std::size_t tables = 0;
    for (const auto& entry : GetTypeMapManifest()) {
        if (entry.kind != enTypeMapKind::DBMSToNeutral)
            continue;
        SCOPED_TRACE("object " + std::to_string(entry.object));
        ++tables;
        EXPECT_TRUE(keys.emplace(entry.version.dbmsType, entry.version.dbmsSubType).second) << "registered twice";
        ASSERT_TRUE(VQDB::HasOwnDBMSDataTypeParamsList(entry.version));
        const auto& rows = VQDB::GetDBMSDataTypeParamsList(entry.version);
        ASSERT_EQ(rows.size(), entry.rows);
        EXPECT_STREQ(rows.front().name, entry.firstName);
        EXPECT_STREQ(rows.back().name, entry.lastName);
        // The indexes: every name at its first and last position, and only those.
        const auto& first = VQDB::GetDBMSDataTypeParamsMapFirst(entry.version);
        const auto& last = VQDB::GetDBMSDataTypeParamsMapLast(entry.version);
        std::map<std::string_view, std::pair<std::uint64_t, std::uint64_t>> expected;
        for (std::uint64_t p = 0; p < rows.size(); ++p) {
            auto [it, fresh] = expected.try_emplace(rows[p].name, p, p);
            if (!fresh)
                it->second.second = p;
        }
        ASSERT_EQ(first.size(), expected.size());
        ASSERT_EQ(last.size(), expected.size());
        for (const auto& [name, positions] : expected) {
            EXPECT_EQ(first.at(std::string(name)), positions.first) << name;
            EXPECT_EQ(last.at(std::string(name)), positions.second) << name;
        }
        // A table's subtype record never stands without its type's any-subtype record.
        EXPECT_TRUE(VQDB::HasOwnDBMSDataTypeParamsList(Version(entry.version.dbmsType)));
    }
    EXPECT_EQ(tables, 95u);
}

TEST(TypeMapManifest, NeutralListHas136EntriesAndTheLaterUuidWinsTheIndex)
{
    const auto& list = VQDB::GetVQDBDataTypeParamsList();
    ASSERT_EQ(list.size(), GetTypeMapManifest().front().rows);
    ASSERT_EQ(list.size(), 136u);
    EXPECT_STREQ(list.front().name, "CHAR");
    const auto& index = VQDB::GetVQDBDataTypeParamsMap();
    EXPECT_STREQ(list[index.at(103)].name, "UUID");
    for (const std::int64_t unused : {6, 15, 18, 19, 21, 55, 140})
        EXPECT_EQ(index.count(unused), 0u) << unused;
    EXPECT_EQ(index.size(), 135u); // 103 twice
}

TEST(TypeMapManifest, SheavesAscendByVersionWithinEachDBMSAndSubtype)
{
    std::map<std::pair<std::int64_t, std::int64_t>, std::pair<std::int64_t, std::int64_t>> newest;
    for (const auto& entry : GetTypeMapManifest()) {
        if (entry.kind != enTypeMapKind::NeutralToDBMS)
            continue;
        SCOPED_TRACE("object " + std::to_string(entry.object));
        const auto key = std::make_pair(entry.version.dbmsType, entry.version.dbmsSubType);
        const auto version = std::make_pair(entry.version.majorVersion, entry.version.minorVersion);
        const auto it = newest.find(key);
        if (it != newest.end()) {
            EXPECT_LT(it->second, version);
        }
        newest[key] = version;
    }
}

TEST(TypeMapManifest, DeclaredSheavesFollowTheManifestOrder)
{
    // A map without rows would declare nothing; the declared ones must
    // appear in the manifest's order.
    std::size_t sheaf = 0;
    for (const auto& entry : GetTypeMapManifest()) {
        if (entry.kind != enTypeMapKind::NeutralToDBMS || sheaf >= VQDB::GetVQDBToDBMSDataTypeSheafCount())
            continue;
        const DB_VERSION_INFO& declared = VQDB::GetVQDBToDBMSDataTypeSheafVersion(sheaf);
        if (std::tie(declared.dbmsType, declared.dbmsSubType, declared.majorVersion, declared.minorVersion) ==
            std::tie(entry.version.dbmsType, entry.version.dbmsSubType, entry.version.majorVersion,
                     entry.version.minorVersion))
            ++sheaf;
    }
    EXPECT_EQ(sheaf, VQDB::GetVQDBToDBMSDataTypeSheafCount());
    EXPECT_GE(sheaf, 1u); // the common map at least
}

TEST(TypeMapManifest, EveryTableEntryIsAMapOfTheManifestAndNoVersionIsWrittenTwice)
{
    // The registry reads only the versions the manifest names: an entry of a
    // table the manifest does not name would be rows no target ever gets,
    // and a version in two entries would read the first one only.
    std::map<VersionKey, int> named[2];
    for (const auto& entry : GetTypeMapManifest())
        if (entry.kind != enTypeMapKind::NeutralList)
            ++named[entry.kind == enTypeMapKind::NeutralToDBMS][KeyOf(entry.version)];
    std::map<VersionKey, int> written[2];
    for (const auto& source : VQDB::TypeMaps::DBMSToNeutralTables())
        ++written[0][KeyOf(source.version)];
    for (const auto& source : VQDB::TypeMaps::SheafSources())
        ++written[1][KeyOf(source.version)];
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind ? "neutral-to-DBMS" : "DBMS-to-neutral");
        for (const auto& [key, count] : written[kind]) {
            const auto [type, subtype, major, minor] = key;
            SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(subtype) + " " + std::to_string(major) + "." +
                         std::to_string(minor));
            EXPECT_EQ(count, 1) << "written more than once";
            EXPECT_EQ(named[kind].count(key), 1u) << "not in the manifest";
        }
        EXPECT_EQ(written[kind].size(), named[kind].size());
    }
}
