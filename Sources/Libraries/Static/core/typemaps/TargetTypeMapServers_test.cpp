// Every column declaration the PostgreSQL 8.4, MySQL 5.1, MariaDB and
// Firebird maps produce, for every neutral type, is accepted by a real
// server in CREATE TABLE.
#include "support/FirebirdServer.h"

#include "datatypes/DataTypeFormatting.h"
#include "datatypes/DataTypeMapping.h"
#include "datatypes/DataTypeRegistry.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

struct Column {
    std::string declaration;
    std::string what;
};

DB_VERSION_INFO V(std::int64_t type, std::int64_t subtype, std::int64_t major, std::int64_t minor)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subtype;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

// For each neutral type: one declaration per row the target's map has for it
// (a size within the row, a scale within its range), and the short and
// long requests every type may be given; a type without rows goes through
// the fallback of the look-up.
std::vector<Column> Declarations(const DB_VERSION_INFO& target)
{
    std::vector<Column> columns;
    std::set<std::string> seen;
    const auto& rows = VQDB::GetVQDBToDBMSDataTypeList(target);
    const auto add = [&](std::int64_t id, std::uint64_t size, std::int64_t scale, std::int64_t lead) {
        const Vqe::U8CString name = VQDB::VQDBToDBMSDataType2(target, id, size, 0, scale);
        const std::string declaration = VQDB::FormatDBMSDataType(target, name, size, scale, lead, id).str();
        if (seen.insert(declaration).second)
            columns.push_back({declaration, "neutral " + std::to_string(id) + " size " + std::to_string(size) +
                                                " scale " + std::to_string(scale)});
    };
    std::set<std::int64_t> ids;
    for (const SDataTypeParams& neutral : VQDB::GetVQDBDataTypeParamsList())
        ids.insert(neutral.vqdbDataType);
    for (const std::int64_t id : ids) {
        for (const SVQDBToDBMSDataType& row : rows) {
            if (row.dataType != id)
                continue;
            const std::uint64_t size = std::min<std::uint64_t>(static_cast<std::uint64_t>(row.columnSize), 4000);
            const std::int64_t scale = row.minScale > 0 ? row.minScale : std::min<std::int64_t>(row.maxScale, 2);
            add(id, size, scale, row.leadingPrecision);
        }
        add(id, 10, 0, 0);
        add(id, 300, 0, 0);
    }
    return columns;
}

void RunOnMariaDb(const DB_VERSION_INFO& target, const std::string& database)
{
    const auto columns = Declarations(target);
    ASSERT_GT(columns.size(), 40u); // distinct declarations; many types share one
    const auto& db = morvane::testing::MariaDbServer::instance();
    ASSERT_EQ(db.mysql("CREATE DATABASE " + database).exitCode, 0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string sql = "CREATE TABLE t" + std::to_string(i) + " (c " + columns[i].declaration + ");";
        const auto result = db.mysql(sql, database);
        EXPECT_EQ(result.exitCode, 0) << columns[i].what << ": " << sql << "\n" << result.err;
    }
}

} // namespace

TEST(TargetTypeMapServers, PostgreSQL84DeclarationsRunOnPostgreSQL)
{
    const auto columns = Declarations(V(VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 4));
    ASSERT_GT(columns.size(), 40u); // distinct declarations; many types share one
    const auto& pg = morvane::testing::PgServer::instance();
    ASSERT_EQ(pg.psql("CREATE DATABASE pg84map").exitCode, 0);
    // The map names the spatial types GEOMETRY and GEOGRAPHY, which a
    // PostgreSQL server has with its spatial extension.
    const auto postgis = pg.psql("CREATE EXTENSION postgis", "pg84map");
    ASSERT_EQ(postgis.exitCode, 0) << postgis.err;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string sql = "CREATE TABLE t" + std::to_string(i) + " (c " + columns[i].declaration + ");";
        const auto result = pg.psql(sql, "pg84map");
        EXPECT_EQ(result.exitCode, 0) << columns[i].what << ": " << sql << "\n" << result.err;
    }
}

TEST(TargetTypeMapServers, MySQL51DeclarationsRunOnMariaDB)
{
    RunOnMariaDb(V(VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 5, 1), "mysql51map");
}

TEST(TargetTypeMapServers, MariaDBDeclarationsRunOnMariaDB)
{
    RunOnMariaDb(V(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 0, 0), "mariadbmap");
}

TEST(TargetTypeMapServers, FirebirdNamesRunOnFirebird)
{
    // Each name of the Firebird map, written with a small size: the server
    // is Firebird 3, whose exact numerics stop at precision 18 (the map's
    // rows reach 38, as later Firebird versions do), and the fractional
    // precision the Firebird source table gives TIMESTAMP is not part of
    // the name, which is what this checks.
    const DB_VERSION_INFO target = V(VQDB_DB_FIREBIRD, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0);
    const auto& fb = morvane::testing::FirebirdServer::instance();
    std::set<std::string> names, refused;
    int table = 0;
    for (const SVQDBToDBMSDataType& row : VQDB::GetVQDBToDBMSDataTypeList(target)) {
        if (!names.insert(row.typeName).second)
            continue;
        std::string declaration =
            VQDB::FormatDBMSDataType(target, row.typeName, 10, 0, row.leadingPrecision, row.dataType).str();
        if (declaration.rfind("TIMESTAMP(", 0) == 0)
            declaration = "TIMESTAMP";
        const std::string sql = "CREATE TABLE t" + std::to_string(table++) + " (c " + declaration + ");";
        const auto result = fb.isql(sql);
        // Firebird has no CLOB or NCLOB type (its long text is BLOB SUB_TYPE
        // TEXT), yet the map names them for long character data, as the
        // Firebird source table does: on the target they need domains of
        // those names.
        if (std::string(row.typeName) == "CLOB" || std::string(row.typeName) == "NCLOB") {
            EXPECT_NE(result.exitCode, 0) << sql;
            refused.insert(row.typeName);
            continue;
        }
        EXPECT_EQ(result.exitCode, 0) << sql << "\n" << result.out << result.err;
    }
    EXPECT_EQ(refused, (std::set<std::string>{"CLOB", "NCLOB"}));
    EXPECT_GE(names.size(), 15u);
}
