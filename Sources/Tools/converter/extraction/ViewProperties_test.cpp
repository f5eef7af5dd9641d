#include "extraction/ViewProperties.h"

#include "dbms/VQDBObjectTypes.h"

#include <gtest/gtest.h>

namespace {

DB_VERSION_INFO Version(std::int64_t type, std::int64_t major, std::int64_t subType = 0)
{
    DB_VERSION_INFO version{};
    version.dbmsType = type;
    version.dbmsSubType = subType;
    version.majorVersion = major;
    return version;
}

} // namespace

// A MySQL-family view's converted CREATE VIEW and what each target makes of
// its catalogue's properties: carried into the text, or named.
TEST(ViewProperties, EachPropertyIsCarriedWhereTheTargetHasItOrNamed)
{
    const DB_VERSION_INFO mariaDb = Version(VQDB_DB_MySQL, 10, VQDB_MySQL_FOR_MariaDB);
    const DB_VERSION_INFO pg15 = Version(VQDB_DB_POSTGRESQL, 15);
    const DB_VERSION_INFO pg14 = Version(VQDB_DB_POSTGRESQL, 14);
    const struct {
        const char* what;
        DB_VERSION_INFO target;
        extraction::ViewProperties properties;
        const char* converted;
        const char* carried;
        std::size_t leftOut;
        bool definerNamed;
    } cases[] = {
        {"MariaDB, every property", mariaDb, {"CASCADED", "INVOKER", "MERGE", "root@localhost"},
         "DROP VIEW IF EXISTS `v`;\nCREATE OR REPLACE VIEW `v` AS select 1 AS `a`\n;\n",
         "DROP VIEW IF EXISTS `v`;\nCREATE OR REPLACE ALGORITHM=MERGE SQL SECURITY INVOKER VIEW `v` AS select 1 AS "
         "`a`\nWITH CASCADED CHECK OPTION\n;\n",
         0, false},
        {"MariaDB, the defaults", mariaDb, {"NONE", "DEFINER", "UNDEFINED", "u@h"},
         "CREATE VIEW `v` AS select 1 AS `a`", "CREATE VIEW `v` AS select 1 AS `a`", 0, true},
        {"MariaDB, a local check, a statement not closed", mariaDb, {"LOCAL", "DEFINER", "TEMPTABLE", ""},
         "CREATE VIEW `a;b` AS select ';' AS `x`", "CREATE ALGORITHM=TEMPTABLE VIEW `a;b` AS select ';' AS `x`\nWITH "
         "LOCAL CHECK OPTION", 0, false},
        {"PostgreSQL 15, a name of quotes and dots", pg15, {"CASCADED", "INVOKER", "MERGE", "root@localhost"},
         "CREATE VIEW \"s\".\"a\"\"b.c\" AS select 1 AS \"x\";\n",
         "CREATE VIEW \"s\".\"a\"\"b.c\" AS select 1 AS \"x\"\nWITH CASCADED CHECK OPTION;\nALTER VIEW "
         "\"s\".\"a\"\"b.c\" SET (security_invoker = true);\n",
         1, false},
        {"PostgreSQL 14 has no security_invoker", pg14, {"NONE", "INVOKER", "UNDEFINED", "u@h"},
         "CREATE VIEW v AS select 1;", "CREATE VIEW v AS select 1;", 1, false},
        {"MariaDB, made under utf8mb3, its DROP before it", mariaDb, {"NONE", "INVOKER", "UNDEFINED", "", "utf8mb3_general_ci"},
         "DROP VIEW IF EXISTS `v`;\nCREATE OR REPLACE VIEW `v` AS select 'y' collate utf8mb3_bin AS `c`\n;\n",
         "DROP VIEW IF EXISTS `v`;\nSET collation_connection = 'utf8mb3_general_ci';\nCREATE OR REPLACE SQL SECURITY "
         "INVOKER VIEW `v` AS select 'y' collate utf8mb3_bin AS `c`\n;\nSET NAMES utf8mb4;\n",
         0, false},
        {"MariaDB, made under latin1, not closed", mariaDb, {"", "", "", "", "latin1_swedish_ci"},
         "CREATE VIEW `v` AS select 'a' AS `x`",
         "SET collation_connection = 'latin1_swedish_ci';\nCREATE VIEW `v` AS select 'a' AS `x`;\nSET NAMES utf8mb4;", 0,
         false},
        {"MariaDB, the scripts' own character set", mariaDb, {"", "", "", "", "utf8mb4_bin"},
         "CREATE VIEW `v` AS select 1", "CREATE VIEW `v` AS select 1", 0, false},
        {"MariaDB, a collation no name of the catalogue has", mariaDb, {"", "", "", "", "x'; DROP TABLE t; --"},
         "CREATE VIEW `v` AS select 1", "CREATE VIEW `v` AS select 1", 0, false},
        {"PostgreSQL has no connection collation", pg15, {"", "", "", "", "utf8mb3_general_ci"},
         "CREATE VIEW v AS select 'y';", "CREATE VIEW v AS select 'y';", 0, false},
        {"a text that is no CREATE VIEW", pg15, {"LOCAL", "INVOKER", "TEMPTABLE", "u@h"},
         "-- Unconverted statement\n-- CREATE VIEW v AS select 1;\n",
         "-- Unconverted statement\n-- CREATE VIEW v AS select 1;\n", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const extraction::CarriedView view = extraction::WithViewProperties(c.converted, c.properties, c.target);
        EXPECT_EQ(view.text, c.carried);
        EXPECT_EQ(view.leftOut.size(), c.leftOut);
        EXPECT_EQ(!view.definerNote.empty(), c.definerNamed) << view.definerNote;
    }
}
