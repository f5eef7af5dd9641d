/*
 * Checks the shared table that turns DBMS enumerator names into values, and the tests that sort
 * those values into databases, applications and languages with statistics. Name lookups must match
 * to the letter and otherwise give 60. The sorting is checked at the edges of the ranges and then
 * by totals over the whole enumeration.
 */
#include "dbms/vqdbDbNames.h"

#include <gtest/gtest.h>

namespace {

const VQDB::NamesHelper& names()
{
    return VQDB::NamesHelper::getInstance();
}

TEST(NamesHelper, FindsEnumeratorsByExactName)
{
    EXPECT_EQ(names().GetDBType("VQDB_DB_ORA"), 1);
    EXPECT_EQ(names().GetDBType("VQDB_DB_SingleStoreDB"), 130);
    EXPECT_EQ(names().GetDBType("VQDB_DB_PostgresPro"), 129);
    EXPECT_EQ(names().GetDBType("VQDB_DB_Etalon"), 115);
    EXPECT_EQ(names().GetDBType("VQDB_DB_DB2"), 0);
    // A change of case or one blank at either end is enough to miss.
    for (const char* wrong : {"vqdb_db_ora", "", " VQDB_DB_ORA", "VQDB_DB_ORA ", "VQDB_DB_ETALON"})
        EXPECT_EQ(names().GetDBType(wrong), 60) << wrong;
    EXPECT_EQ(names().GetDBType(nullptr), 60);
}

TEST(NamesHelper, KeepsTheSpellingOfEachName)
{
    EXPECT_EQ(names().GetDBType("VQDB_DB_HPNonStop"), VQDB_DB_HPNonStop);
    EXPECT_EQ(names().GetDBType("VQDB_DB_MySQL"), VQDB_DB_MySQL);
    EXPECT_EQ(names().GetDBType("VQDB_DB_4GL_ACCELL_FORM"), 126);
}

TEST(NamesHelper, KindsFollowTheEnumerationRanges)
{
    EXPECT_TRUE(names().isApp(60));
    EXPECT_FALSE(names().isDatabase(60));
    EXPECT_TRUE(names().isDatabase(129));
    EXPECT_TRUE(names().isDatabase(130));
    EXPECT_TRUE(names().isDatabase(VQDB_DB_VB));
    EXPECT_TRUE(names().isApp(VQDB_DB_SNOWFLAKE));
    EXPECT_FALSE(names().isApp(128));
    EXPECT_FALSE(names().isDatabase(128));
    EXPECT_TRUE(names().isValid(128));
    EXPECT_TRUE(names().isValid(130));
    // 60 is a valid value as well as the answer for an unknown name, so isValid cannot tell
    // whether GetDBType found something.
    EXPECT_TRUE(names().isValid(60));
    EXPECT_FALSE(names().isValid(131));
    EXPECT_FALSE(names().isValid(-1));

    int databases = 0, apps = 0, statistics = 0;
    // Runs past both ends of 0..130, so a value accepted outside the range raises a total.
    // Databases are 0..59 plus 129 and 130, which makes 62; applications are 60..127, which makes
    // 68; 128 is neither, and 62 + 68 + 1 = 131 values.
    for (int t = -5; t < 140; ++t) {
        databases += names().isDatabase(t);
        apps += names().isApp(t);
        statistics += names().isNeedStatisticsCollection(t);
    }
    EXPECT_EQ(databases, 62);
    EXPECT_EQ(apps, 68);
    EXPECT_EQ(statistics, 49);
}

TEST(NamesHelper, StatisticsOnlyForTheListedLanguages)
{
    EXPECT_FALSE(names().isNeedStatisticsCollection(1));
    EXPECT_TRUE(names().isNeedStatisticsCollection(90));
    // 93 and 105 lie in the application range and are still refused: being an application is not
    // enough.
    EXPECT_FALSE(names().isNeedStatisticsCollection(93));
    EXPECT_FALSE(names().isNeedStatisticsCollection(105));
}

} // namespace
