// The guarded foreign keys script run by the real mariadb client against a
// throwaway MariaDB: a key the rows hold is added, one they do not hold is
// refused by name with its count of rows.
#include "ddl/writers/mysql/CheckedForeignKeys.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using morvane::testing::MariaDbServer;

TEST(CheckedForeignKeys, StatementsOfOtherShapesStayAsTheyAre)
{
    for (const char* script : {"", "-- header\n\n", "ALTER TABLE `t` ADD CONSTRAINT `u` UNIQUE (`a`);\n",
                               "ALTER TABLE t ADD FOREIGN KEY (a) REFERENCES p (id);",
                               "ALTER TABLE `t` ADD CONSTRAINT `$$morvane_fk$$` FOREIGN KEY (`a`) REFERENCES `p` (`id`);"})
        EXPECT_EQ(DDL::CheckedForeignKeysForMariaDb(script), script);
}

TEST(CheckedForeignKeys, AKeyIsAddedInPlaceOnlyWhereTheRowsHoldIt)
{
    MariaDbServer& server = MariaDbServer::instance();
    server.query("DROP DATABASE IF EXISTS `ck fk`; CREATE DATABASE `ck fk`;");
    server.query("CREATE TABLE `pa``rent` (id INT, k2 INT, PRIMARY KEY (id, k2));"
                 " INSERT INTO `pa``rent` VALUES (1, 1), (2, 2);"
                 " CREATE TABLE good (id INT PRIMARY KEY, a INT, b INT);"
                 " INSERT INTO good VALUES (1, 1, 1), (2, 2, 2), (3, NULL, 7), (4, 9, NULL);"
                 " CREATE TABLE `ba;d` (id INT PRIMARY KEY, a INT, b INT);"
                 " INSERT INTO `ba;d` VALUES (1, 1, 1), (2, 3, 3), (3, 4, 4);",
                 "ck fk");
    const std::string script =
        "-- foreign keys\n"
        "ALTER TABLE `good` ADD  CONSTRAINT `good_fk` \n FOREIGN KEY (`a`, `b`)\nREFERENCES `pa``rent` (`id`, `k2`)"
        "   ON DELETE CASCADE  ON UPDATE NO ACTION;\n\n"
        "ALTER TABLE `ck fk`.`ba;d` ADD  CONSTRAINT `it's; \\ bad` \n FOREIGN KEY (`a`, `b`)\nREFERENCES `ck fk`.`pa``rent`"
        " (`id`, `k2`)   ON DELETE NO ACTION  ON UPDATE NO ACTION;\n";
    const std::string guarded = DDL::CheckedForeignKeysForMariaDb(script);
    ASSERT_NE(guarded, script);
    const auto run = server.mysql("SET SESSION sql_mode = 'STRICT_ALL_TABLES';\n" + guarded, "ck fk");
    EXPECT_NE(run.err.find("ERROR 1644 (45000)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("foreign key it's; \\ bad: 2 row(s) refer to no row; the key is not added"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(server.query("SELECT GROUP_CONCAT(CONSTRAINT_NAME, ':', DELETE_RULE ORDER BY CONSTRAINT_NAME) FROM "
                           "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'ck fk'"),
              "good_fk:CASCADE");
    // The key added in place checks what comes after it.
    EXPECT_NE(server.mysql("INSERT INTO good VALUES (5, 8, 8)", "ck fk").exitCode, 0);
    server.query("DROP DATABASE `ck fk`");
}

} // namespace
