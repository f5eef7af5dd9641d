// How a version's rows are found in the table of sources: as written, through
// a chain of edited maps, and the slips in a table that must fail loudly.
#include "sheaves/SheafTables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace VQDB::TypeMaps;

namespace {

constexpr std::int64_t U = VQDB_DB_SUB_TYPE_UNKNOWN;

DB_VERSION_INFO V(std::int64_t type, std::int64_t major, std::int64_t minor = 0)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = U;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

const SVQDBToDBMSDataType kRows[] = {
    {0, 255, 0, 0, 0, "CHAR"},
    {1, 255, 0, 0, 0, "VARCHAR"},
};
const SheafEdit kWiden[] = {{Replace, {1, 255, 0, 0, 0, "VARCHAR"}, {1, 4000, 0, 0, 0, "VARCHAR"}}};
const SheafEdit kAddText[] = {{InsertAfter, {1, 4000, 0, 0, 0, "VARCHAR"}, {1, 65535, 0, 0, 0, "TEXT"}}};
const SheafEdit kDropChar[] = {{Erase, {0, 255, 0, 0, 0, "CHAR"}, {}}};

// A table as the reader meets it: an edited map may come before its base,
// and a version's minor number tells it apart.
const SSheafSource kSources[] = {
    {.version = {1, U, 3, 0}, .base = {1, U, 2, 0}, .edits = kAddText},
    {{1, U, 1, 0}, kRows},
    {.version = {1, U, 2, 0}, .base = {1, U, 1, 0}, .edits = kWiden},
    {{1, U, 3, 1}, kRows},
    {.version = {2, U, 0, 0}, .base = {9, U, 0, 0}, .edits = kDropChar},
    {.version = {3, U, 0, 0}, .base = {3, U, 1, 0}, .edits = kDropChar},
    {.version = {3, U, 1, 0}, .base = {3, U, 0, 0}, .edits = kDropChar},
};

std::string Text(std::span<const SVQDBToDBMSDataType> rows)
{
    std::string out;
    for (const auto& row : rows)
        out += std::to_string(row.dataType) + ":" + std::to_string(row.columnSize) + ":" + row.typeName + " ";
    return out;
}

} // namespace

TEST(SheafSources, AVersionReadsItsRowsOrItsBasesWithTheEdits)
{
    const struct {
        const char* name;
        DB_VERSION_INFO version;
        const char* rows;
    } cases[] = {
        {"as written", V(1, 1), "0:255:CHAR 1:255:VARCHAR "},
        {"edited", V(1, 2), "0:255:CHAR 1:4000:VARCHAR "},
        {"edited from an edited map", V(1, 3), "0:255:CHAR 1:4000:VARCHAR 1:65535:TEXT "},
        {"another minor version", V(1, 3, 1), "0:255:CHAR 1:255:VARCHAR "},
        {"named by no table", V(1, 4), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(SheafRows(c.version, kSources)), c.rows);
    }
    EXPECT_EQ(FindSheafSource(V(1, 3, 1), kSources), &kSources[3]);
    EXPECT_EQ(FindSheafSource(V(1, 4), kSources), nullptr);
}

TEST(SheafSources, ABaseWithoutRowsOrALoopOfBasesFailsNamingTheVersion)
{
    const struct {
        DB_VERSION_INFO version;
        const char* says;
    } cases[] = {
        {V(2, 0), "type map 2/-1 0.0: its base map 9/-1 0.0 has no rows"},
        {V(3, 0), "type map 3/-1 0.0: its chain of base maps is a loop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            SheafRows(c.version, kSources);
            ADD_FAILURE() << "rows were given";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), c.says);
        }
    }
}
