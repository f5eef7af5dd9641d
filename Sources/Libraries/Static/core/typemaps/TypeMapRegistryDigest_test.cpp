// Every row the registry holds, pinned: the neutral list, every
// DBMS-to-neutral record and every declared sheaf, each as one digest over
// all fields of all its rows in order. The digests are read from the
// registry itself (not from the manifest), so a change to how the tables are
// written or registered that moves, drops or alters any row, or declares the
// sheaves in another order, fails here and names the map.
//
// After an intended change of rows: MORVANE_WRITE_GOLDEN=<folder> writes the
// new digest file there; compare it with fixtures/registry.digest and copy.
#include "datatypes/DataTypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// FNV-1a, 64 bits: a stable digest of text, the same on every build.
std::uint64_t Digest(const std::string& text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(std::uint64_t value)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

std::string Text(const SDataTypeParams& r)
{
    std::ostringstream out;
    out << r.vqdbDataType << '|' << r.name << '|' << r.maxColumnSize << '|' << r.columnSizePurpose << '|'
        << r.maxLeadingPrecision << '|' << r.leadingPrecisionValid << '|' << r.minScale << '|' << r.maxScale << '|'
        << r.scaleValid << '|' << r.precScaleFixed << '|' << r.createParams << '|' << r.synonym << '\n';
    return out.str();
}

std::string Text(const SVQDBToDBMSDataType& r)
{
    std::ostringstream out;
    out << r.dataType << '|' << r.columnSize << '|' << r.leadingPrecision << '|' << r.minScale << '|' << r.maxScale
        << '|' << r.typeName << '\n';
    return out.str();
}

template <class Rows>
std::string Line(const std::string& what, const Rows& rows)
{
    std::string all;
    for (const auto& row : rows)
        all += Text(row);
    return what + " rows=" + std::to_string(rows.size()) + " digest=" + Hex(Digest(all)) + "\n";
}

std::string VersionText(const DB_VERSION_INFO& v)
{
    std::ostringstream out;
    out << v.dbmsType << '/' << v.dbmsSubType << '/' << v.majorVersion << '.' << v.minorVersion << '.'
        << v.subMinorVersion << '.' << v.extraVersion << " second " << v.secondDbmsType << '/'
        << v.secondDbmsSubType << '/' << v.secondMajorVersion << '.' << v.secondMinorVersion << '.'
        << v.secondSubMinorVersion << '.' << v.secondExtraVersion;
    return out.str();
}

// One line a map, in a fixed order: the neutral list, the records by type
// and subtype, the sheaves by declaration.
std::vector<std::string> RegistryDigests()
{
    std::vector<std::string> lines;
    lines.push_back(Line("neutral", VQDB::GetVQDBDataTypeParamsList()));
    for (std::int64_t type = -1; type <= 140; ++type) {
        for (std::int64_t subtype = -1; subtype <= 8; ++subtype) {
            DB_VERSION_INFO v;
            v.dbmsType = type;
            v.dbmsSubType = subtype;
            if (VQDB::HasOwnDBMSDataTypeParamsList(v))
                lines.push_back(Line("record " + std::to_string(type) + "/" + std::to_string(subtype),
                                     VQDB::GetDBMSDataTypeParamsList(v)));
        }
    }
    for (std::size_t sheaf = 0; sheaf < VQDB::GetVQDBToDBMSDataTypeSheafCount(); ++sheaf)
        lines.push_back(Line("sheaf " + std::to_string(sheaf) + " " +
                                 VersionText(VQDB::GetVQDBToDBMSDataTypeSheafVersion(sheaf)),
                             VQDB::GetVQDBToDBMSDataTypeSheafRows(sheaf)));
    return lines;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

} // namespace

TEST(TypeMapRegistry, EveryMapHoldsTheRowsItWasKnownBy)
{
    const std::vector<std::string> now = RegistryDigests();
    if (const char* out = std::getenv("MORVANE_WRITE_GOLDEN")) {
        std::ofstream file(std::string(out) + "/registry.digest");
        for (const auto& line : now)
            file << line;
    }
    const std::vector<std::string> known = ReadLines(MORVANE_FIXTURES_DIR "/registry.digest");
    ASSERT_FALSE(known.empty()) << "no " MORVANE_FIXTURES_DIR "/registry.digest";
    // 1 neutral list, 95 records, 112 sheaves.
    EXPECT_EQ(known.size(), 208u);
    for (std::size_t i = 0; i < std::max(known.size(), now.size()); ++i) {
        const std::string want = i < known.size() ? known[i] : "(none)\n";
        const std::string got = i < now.size() ? now[i] : "(none)\n";
        EXPECT_EQ(got, want) << "map " << i;
    }
}
