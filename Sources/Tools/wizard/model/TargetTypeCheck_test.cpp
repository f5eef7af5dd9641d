// The check of a typed target type against the target's type table: types
// a user writes for PostgreSQL and MariaDB pass, malformed texts and names
// the target does not know are refused with a reason. Each type taken for
// PostgreSQL or MariaDB is then declared on the real server, which takes
// it too.
#include "model/TargetTypeCheck.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

using MorvaneDMWzd::targetTypeRefusal;

namespace {

DB_VERSION_INFO version(std::int64_t type)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.majorVersion = 15;
    return v;
}

} // namespace

TEST(TargetTypeCheck, TypesTheTargetKnowsPassAndOthersAreRefusedWithTheirReason)
{
    const struct {
        std::int64_t target;
        const char* type;
        const char* refusal;  // a part of the reason; nullptr when taken
    } cases[] = {
        {VQDB_DB_POSTGRESQL, "VARCHAR(99)", nullptr},
        {VQDB_DB_POSTGRESQL, "varchar (99)", nullptr},
        {VQDB_DB_POSTGRESQL, "character varying(10)", nullptr},
        {VQDB_DB_POSTGRESQL, "NUMERIC(12, 3)", nullptr},
        {VQDB_DB_POSTGRESQL, "TIMESTAMP(3) WITH TIME ZONE", nullptr},
        {VQDB_DB_POSTGRESQL, "DOUBLE PRECISION", nullptr},
        {VQDB_DB_POSTGRESQL, "TEXT", nullptr},
        {VQDB_DB_POSTGRESQL, "INTEGER[]", nullptr},
        {VQDB_DB_POSTGRESQL, "bigint", nullptr},
        {VQDB_DB_POSTGRESQL, "NOTATYPE((", "brackets"},
        {VQDB_DB_POSTGRESQL, "NOTATYPE", "PostgreSQL has no data type NOTATYPE"},
        {VQDB_DB_POSTGRESQL, "VARCHAR(99", "brackets"},
        {VQDB_DB_POSTGRESQL, "VARCHAR)99(", "brackets"},
        {VQDB_DB_POSTGRESQL, "VARCHAR(9,)", "no size"},
        {VQDB_DB_POSTGRESQL, "(10)", "name"},
        {VQDB_DB_POSTGRESQL, "TEXT; DROP TABLE t", "\";\""},
        {VQDB_DB_POSTGRESQL, "TEXT -- x", "\"-\""},
        {VQDB_DB_POSTGRESQL, "INTEGER[", "square brackets"},
        {VQDB_DB_POSTGRESQL, "   ", "empty"},
        {VQDB_DB_MARIADB, "VARCHAR(99)", nullptr},
        {VQDB_DB_MARIADB, "INT UNSIGNED", nullptr},
        {VQDB_DB_MARIADB, "ENUM('a','b''c')", nullptr},
        {VQDB_DB_MARIADB, "ENUM('x,y', 'z')", nullptr},
        {VQDB_DB_MARIADB, "SET('x', 'y')", nullptr},
        {VQDB_DB_MARIADB, "LONGTEXT", nullptr},
        {VQDB_DB_MARIADB, "BYTEA", "has no data type BYTEA"},
        {VQDB_DB_MARIADB, "ENUM('a)", "closing quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string reason = targetTypeRefusal(c.type, version(c.target)).toStdString();
        if (!c.refusal) {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        }
    }
    // Without a target the shape is checked alone.
    EXPECT_EQ(targetTypeRefusal("ANYNAME(3)", DB_VERSION_INFO{}).toStdString(), "");
    EXPECT_NE(targetTypeRefusal("ANYNAME((", DB_VERSION_INFO{}).toStdString(), "");

    // What passes for PostgreSQL, PostgreSQL takes.
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_typecheck");
    pg.query("CREATE DATABASE wz_typecheck");
    int n = 0;
    for (const auto& c : cases) {
        if (c.target != VQDB_DB_POSTGRESQL || c.refusal)
            continue;
        SCOPED_TRACE(c.type);
        EXPECT_NO_THROW(pg.query("CREATE TABLE t" + std::to_string(n++) + " (c " + std::string(c.type) + ")",
                                 "wz_typecheck"));
    }
    pg.query("DROP DATABASE wz_typecheck");
    auto& my = morvane::testing::MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS wz_typecheck; CREATE DATABASE wz_typecheck");
    for (const auto& c : cases) {
        if (c.target != VQDB_DB_MARIADB || c.refusal)
            continue;
        SCOPED_TRACE(c.type);
        EXPECT_NO_THROW(my.query("CREATE TABLE t" + std::to_string(n++) + " (c " + std::string(c.type) + ")",
                                 "wz_typecheck"));
    }
    my.query("DROP DATABASE wz_typecheck");
}
