// The column declarations the maps produce for PostgreSQL and MySQL targets
// are accepted by real servers: every row of the built-in maps is turned into
// a declaration and created as a column.
#include "datatypes/DataTypeFormatting.h"
#include "datatypes/DataTypeMapping.h"
#include "datatypes/DataTypeRegistry.h"
#include "datatypes/testing/TestSheaves.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Column {
    std::string declaration;
    std::string what;
};

// One declaration per row of the map chosen for the target: a size within
// the row (and within what one column may take), a scale within its range.
std::vector<Column> Declarations(const DB_VERSION_INFO& target)
{
    std::vector<Column> columns;
    for (const SVQDBToDBMSDataType& row : VQDB::GetVQDBToDBMSDataTypeList(target)) {
        const std::uint64_t size = std::min<std::uint64_t>(static_cast<std::uint64_t>(row.columnSize), 4000);
        const std::int64_t scale = row.minScale > 0 ? row.minScale : std::min<std::int64_t>(row.maxScale, 2);
        const Vqe::U8CString name = VQDB::VQDBToDBMSDataType2(target, row.dataType, size, 0, scale);
        const Vqe::U8CString declaration =
            VQDB::FormatDBMSDataType(target, name, size, scale, row.leadingPrecision, row.dataType);
        columns.push_back({declaration.str(), "neutral " + std::to_string(row.dataType) + " size " +
                                                  std::to_string(size) + " scale " + std::to_string(scale)});
    }
    return columns;
}

} // namespace

TEST(DataTypeServers, PostgreSQLAcceptsTheDeclarations)
{
    morvane::testing::DeclareTestSheaves();
    const auto columns = Declarations(morvane::testing::PostgreSQL84());
    ASSERT_FALSE(columns.empty());
    const auto& pg = morvane::testing::PgServer::instance();
    // The map names the spatial types, which come with the spatial extension.
    const auto postgis = pg.psql("CREATE EXTENSION IF NOT EXISTS postgis");
    ASSERT_EQ(postgis.exitCode, 0) << postgis.err;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string sql = "CREATE TABLE t" + std::to_string(i) + " (c " + columns[i].declaration + ");";
        const auto result = pg.psql(sql);
        EXPECT_EQ(result.exitCode, 0) << columns[i].what << ": " << sql << "\n" << result.err;
    }
}

TEST(DataTypeServers, MySQLTargetsAreAcceptedByMariaDB)
{
    morvane::testing::DeclareTestSheaves();
    const auto columns = Declarations(morvane::testing::MySQL51());
    ASSERT_FALSE(columns.empty());
    const auto& db = morvane::testing::MariaDbServer::instance();
    ASSERT_EQ(db.mysql("CREATE DATABASE typemaps").exitCode, 0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string sql = "CREATE TABLE t" + std::to_string(i) + " (c " + columns[i].declaration + ");";
        const auto result = db.mysql(sql, "typemaps");
        EXPECT_EQ(result.exitCode, 0) << columns[i].what << ": " << sql << "\n" << result.err;
    }
}
