// The guarded foreign keys script run by the real mariadb client against a
// throwaway MariaDB: a key the rows hold is added, one they do not hold is
// refused by name with its count of rows.
#include "ddl/writers/mysql/CheckedForeignKeys.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The parts of a key's check run as the table script runs them, each on a
// client of its own that stops at the first error: together they find
// every row that refers to no row, whatever the number of parts and
// wherever the row's value falls in its range.
TEST(CheckedForeignKeys, ThePartsOfTheChecksTogetherFindEveryRowThatRefersToNoRow)
{
    MariaDbServer& server = MariaDbServer::instance();
    server.query("DROP DATABASE IF EXISTS `ck parts`; CREATE DATABASE `ck parts`;");
    server.query("CREATE TABLE `pa``rent` (id BIGINT PRIMARY KEY, code VARCHAR(10) UNIQUE, k2 INT,"
                 " UNIQUE (id, k2));"
                 " INSERT INTO `pa``rent` VALUES (-9223372036854775808, 'a', 1), (-5, 'b', 1), (0, 'c', 1),"
                 " (7, 'd', 1), (9223372036854775807, 'e', 1);"
                 " CREATE TABLE big (id BIGINT UNSIGNED PRIMARY KEY);"
                 " INSERT INTO big VALUES (0), (18446744073709551615);",
                 "ck parts");
    struct Case {
        const char* rows;    // the child's rows: (id, ref, code, k2)
        bool holds;          // every row refers to a row
    };
    const Case cases[] = {
        {"", true},
        {"(1, NULL, NULL, NULL), (2, -9223372036854775808, 'a', 1), (3, 9223372036854775807, 'e', 1)", true},
        {"(1, -9223372036854775807, 'a', 1), (2, 9223372036854775807, 'e', 1)", false},    // next to the least
        {"(1, -9223372036854775808, 'a', 1), (2, 9223372036854775806, 'e', 1)", false},    // next to the greatest
        {"(1, 0, 'a', 1), (2, 7, 'd', 1), (3, 6, 'c', 1)", false},                         // inside
        {"(1, 0, 'c', 1), (2, 7, 'zz', 1)", false},                                        // the text key
        {"(1, 0, 'c', 2), (2, 7, 'd', NULL)", false},                                      // the second column
        {"(1, 5, NULL, NULL)", false},                                                     // one row alone
    };
    const std::string script =
        "ALTER TABLE `ck parts`.`ch;i``ld` ADD CONSTRAINT `to id` FOREIGN KEY (`r``ef`)"
        " REFERENCES `ck parts`.`pa``rent` (`id`);\n"
        "ALTER TABLE `ch;i``ld` ADD CONSTRAINT `to code` FOREIGN KEY (`code`) REFERENCES `pa``rent` (`code`);\n"
        "ALTER TABLE `ch;i``ld` ADD CONSTRAINT `to both` FOREIGN KEY (`r``ef`, `k2`)"
        " REFERENCES `pa``rent` (`id`, `k2`);\n";
    // The parts read ranges of the table's key `id`, of each key's first
    // column where the table's key is not given, or holds no integers.
    for (const char* rowColumn : {"`id`", "", "`code`"}) {
        for (const Case& c : cases)
            for (int parts = 1; parts <= 4; ++parts) {
                const DDL::MariaDbForeignKeySteps steps = DDL::ForeignKeyStepsForMariaDb(script, rowColumn);
                ASSERT_EQ(steps.checked, DDL::CheckedForeignKeysForMariaDb(script));
                ASSERT_FALSE(steps.parts.empty());
                SCOPED_TRACE(std::string(c.rows) + ", parts: " + std::to_string(parts) + ", split on " + rowColumn);
                server.query(
                    "DROP TABLE IF EXISTS `ch;i``ld`; CREATE TABLE `ch;i``ld` (id INT PRIMARY KEY, `r``ef` BIGINT,"
                    " code VARCHAR(10), k2 INT);" +
                        (*c.rows ? std::string(" INSERT INTO `ch;i``ld` VALUES ") + c.rows + ";" : std::string()),
                    "ck parts");
                bool passed = true;
                for (int part = 0; part < parts; ++part) {
                    const auto run =
                        server.mysql("SET @morvane_part = " + std::to_string(part) +
                                         ", @morvane_parts = " + std::to_string(parts) + ";\n" + steps.parts,
                                     "ck parts");
                    if (run.exitCode != 0) {
                        EXPECT_NE(run.err.find("rows refer to no row"), std::string::npos) << run.err;
                        passed = false;
                    }
                }
                EXPECT_EQ(passed, c.holds);
            }
    }
    const DDL::MariaDbForeignKeySteps steps = DDL::ForeignKeyStepsForMariaDb(script, "`id`");
    EXPECT_LT(steps.parts.find("MIN(c.`id`)"), steps.parts.find("MIN(c.`r``ef`)")) << steps.parts;
    // A key of a table to itself: the parts read the table on both sides,
    // split on its key's own column or on its primary key's (a name with a
    // backquote).
    const char* selfKey = "ALTER TABLE `se``lf` ADD CONSTRAINT `up` FOREIGN KEY (`up`) REFERENCES `se``lf` (`i``d`);";
    const DDL::MariaDbForeignKeySteps self = DDL::ForeignKeyStepsForMariaDb(selfKey);
    for (const char* rowColumn : {"", "`i``d`"})
        for (const bool holds : {true, false}) {
            const DDL::MariaDbForeignKeySteps steps = DDL::ForeignKeyStepsForMariaDb(selfKey, rowColumn);
            server.query(std::string("DROP TABLE IF EXISTS `se``lf`; CREATE TABLE `se``lf` (`i``d` BIGINT PRIMARY KEY,"
                                     " up BIGINT); INSERT INTO `se``lf` VALUES (1, NULL), (2, 1), (3, 2),"
                                     " (1000000, 3)") +
                             (holds ? ";" : ", (5, 999999);"),
                         "ck parts");
            for (int parts = 1; parts <= 4; ++parts) {
                bool passed = true;
                for (int part = 0; part < parts; ++part)
                    passed = server.mysql("SET @morvane_part = " + std::to_string(part) + ", @morvane_parts = " +
                                              std::to_string(parts) + ";\n" + steps.parts,
                                          "ck parts")
                                     .exitCode == 0 &&
                             passed;
                EXPECT_EQ(passed, holds) << "self, parts: " << parts << ", split on " << rowColumn;
            }
        }
    server.query("DELETE FROM `se``lf` WHERE `i``d` = 5", "ck parts");
    const auto selfAdded = server.mysql(self.added, "ck parts");
    EXPECT_EQ(selfAdded.exitCode, 0) << selfAdded.err;
    EXPECT_NE(server.mysql("INSERT INTO `se``lf` VALUES (6, 999999)", "ck parts").exitCode, 0);
    server.query("DROP TABLE `se``lf`", "ck parts");
    // A part run without its number never passes.
    EXPECT_NE(server.mysql(steps.parts, "ck parts").exitCode, 0);
    EXPECT_NE(server.mysql("SET @morvane_part = 2, @morvane_parts = 2;\n" + steps.parts, "ck parts").exitCode, 0);
    // A key on the greatest unsigned values is split without running over.
    const DDL::MariaDbForeignKeySteps wide = DDL::ForeignKeyStepsForMariaDb(
        "ALTER TABLE `wide` ADD CONSTRAINT `w` FOREIGN KEY (`b`) REFERENCES `big` (`id`);");
    server.query("CREATE TABLE wide (b BIGINT UNSIGNED); INSERT INTO wide VALUES (0), (18446744073709551615),"
                 " (18446744073709551614);",
                 "ck parts");
    std::vector<int> failed;
    for (int part = 0; part < 3; ++part)
        if (server.mysql("SET @morvane_part = " + std::to_string(part) + ", @morvane_parts = 3;\n" + wide.parts,
                         "ck parts")
                .exitCode != 0)
            failed.push_back(part);
    EXPECT_EQ(failed, std::vector<int>{2});
    // Once the parts have passed, the keys are added in place.
    server.query("DROP TABLE `ch;i``ld`; CREATE TABLE `ch;i``ld` (id INT PRIMARY KEY, `r``ef` BIGINT,"
                 " code VARCHAR(10), k2 INT); INSERT INTO `ch;i``ld` VALUES (1, 7, 'd', 1);",
                 "ck parts");
    const auto added = server.mysql(steps.added, "ck parts");
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(server.query("SELECT GROUP_CONCAT(CONSTRAINT_NAME ORDER BY CONSTRAINT_NAME) FROM "
                           "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'ck parts'"),
              "to both,to code,to id");
    EXPECT_NE(server.mysql("INSERT INTO `ch;i``ld` VALUES (2, 8, 'd', 1)", "ck parts").exitCode, 0);
    server.query("DROP DATABASE `ck parts`");
}

// The first column of the table's primary key, as the converted table
// script writes it, wherever the key stands; nothing in a comment or a
// literal counts.
TEST(CheckedForeignKeys, ThePrimaryKeysFirstColumnIsReadFromTheTableScript)
{
    struct Case {
        const char* script;
        const char* column;
    };
    for (const Case& c : {
             Case{"", ""},
             Case{"CREATE TABLE `t` (`a` INT, `b` INT, PRIMARY KEY (`a`, `b`));", "`a`"},
             Case{"-- PRIMARY KEY (`no`)\nCREATE TABLE `t` (`a` INT);\nALTER TABLE `d`.`t` ADD  CONSTRAINT `t_pkey`\n"
                  " primary key (`x``y`);",
                  "`x``y`"},
             Case{"CREATE TABLE `t` (`a` VARCHAR(9) DEFAULT 'PRIMARY KEY (`no`)', /* PRIMARY KEY (`no`) */ "
                  "`primary key` INT, `myprimary` INT, UNIQUE KEY (`a`));",
                  ""},
             Case{"CREATE TABLE `t` (`a` INT);\nALTER TABLE `t` ADD UNIQUE (`a`);", ""},
         })
        EXPECT_EQ(DDL::PrimaryKeyFirstColumn(c.script), c.column) << c.script;
}

} // namespace
