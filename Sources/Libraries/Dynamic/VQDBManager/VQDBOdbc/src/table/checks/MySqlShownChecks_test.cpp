#include "table/checks/MySqlShownChecks.h"

#include <gtest/gtest.h>

using VQDBTable::MySqlColumnCheck;
using VQDBTable::MySqlShownCheck;

namespace {

// SHOW CREATE TABLE's text of a MariaDB 10.11 table, as the server writes it.
const char* kTable = "CREATE TABLE `s` (\n"
                     "  `id` int(11) NOT NULL,\n"
                     "  `v` int(11) DEFAULT NULL CHECK (`v` between 1 and 10),\n"
                     "  `w` varchar(20) DEFAULT ' CHECK (x)' COMMENT 'a ) b' CHECK (`w` regexp '^[a-z(]+$'),\n"
                     "  `we``ird` int(11) DEFAULT NULL CHECK ((`we``ird` > 0)),\n"
                     "  `e` enum('x','?') DEFAULT NULL,\n"
                     "  PRIMARY KEY (`id`),\n"
                     "  CONSTRAINT `smile` CHECK (`e` <> '\xF0\x9F\x98\x80' or `id` > 0),\n"
                     "  CONSTRAINT `it``s` CHECK (`v` <> 3 and 'it''s )' <> `w`)\n"
                     ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci";

} // namespace

TEST(MySqlShownChecks, EachCheckOfATableOrAColumnByItsName)
{
    const struct {
        const char* name;
        const char* clause;
    } cases[] = {
        {"v", "`v` between 1 and 10"},
        {"w", "`w` regexp '^[a-z(]+$'"},
        {"we`ird", "(`we``ird` > 0)"},
        {"smile", "`e` <> '\xF0\x9F\x98\x80' or `id` > 0"},
        {"it`s", "`v` <> 3 and 'it''s )' <> `w`"},
        {"e", ""},
        {"id", ""},
        {"none", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MySqlShownCheck(kTable, c.name), c.clause) << c.name;
}

TEST(MySqlShownChecks, ATextThatDoesNotCloseGivesNone)
{
    EXPECT_EQ(MySqlShownCheck("CREATE TABLE `t` (\n  CONSTRAINT `c` CHECK (`a` <> ')'", "c"), "");
    EXPECT_EQ(MySqlShownCheck("CREATE TABLE `t` (\n  `a` int CHECK (`a` <> 'x)\n)", "a"), "");
    EXPECT_EQ(MySqlShownCheck("", "a"), "");
}

// A check on its column's line is the column's; one on a line of its own
// is the table's, even where a column bears its name, and a column's line
// whose quoted text holds the word CHECK has none.
TEST(MySqlShownChecks, AColumnsOwnCheckByItsLine)
{
    const struct {
        const char* name;
        bool column;
    } cases[] = {
        {"v", true}, {"w", true}, {"we`ird", true}, {"smile", false}, {"it`s", false}, {"e", false}, {"none", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MySqlColumnCheck(kTable, c.name), c.column) << c.name;
    EXPECT_FALSE(MySqlColumnCheck("CREATE TABLE `t` (\n  `v` int CHECK (`v` > 0),\n  CONSTRAINT `v` CHECK (`v` < 9)\n)", "v"));
    EXPECT_FALSE(MySqlColumnCheck("CREATE TABLE `t` (\n  `v` varchar(9) DEFAULT ' CHECK (x)'\n)", "v"));
    EXPECT_FALSE(MySqlColumnCheck("", "v"));
}
