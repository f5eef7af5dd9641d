#include "dbms/DBMSTypes.h"

#include <type_traits>

#include <gtest/gtest.h>

namespace {

TEST(DBMSTypes, EnumerationKeepsItsNumbers) {
    EXPECT_EQ(VQDB_DB_DB2, 0);
    EXPECT_EQ(VQDB_DB_ORA, 1);
    EXPECT_EQ(VQDB_DB_MySQL, 5);
    EXPECT_EQ(VQDB_DB_POSTGRESQL, 8);
    EXPECT_EQ(VQDB_DB_MARIADB, 45);
    EXPECT_EQ(VQDB_DB_JUPYTER_NOTEBOOKS, 59);
    EXPECT_EQ(kVQDBUnknownDatabaseType, 60);
    EXPECT_EQ(VQDB_DB_ADVANTAGE, 61);
    EXPECT_EQ(VQDB_DB_COMMON, 64);
    EXPECT_EQ(VQDB_DB_SNOWFLAKE, 127);
    EXPECT_EQ(VQDB_DB_PostgresPro, 129);
    EXPECT_EQ(VQDB_DB_SingleStoreDB, 130);
    EXPECT_EQ(kVQDBLastDatabaseType, 130);
    EXPECT_EQ(sizeof(enVQDB_DATABASE_TYPE), 4u);
}

TEST(DBMSTypes, SubtypesKeepTheirNumbers) {
    EXPECT_EQ(VQDB_DB_SUB_TYPE_UNKNOWN, -1);
    EXPECT_EQ(VQDB_DB2_UDB_FOR_zOS_AND_OS390, 1);
    EXPECT_EQ(VQDB_SYBASE_IQ, 3);
    EXPECT_EQ(VQDB_MySQL_FOR_MariaDB, 1);
    EXPECT_EQ(VQDB_ENTERPRISEDB_PPAS, 1);
}

TEST(DBMSTypes, VersionRecordStartsUnsetAndKeepsTheFieldsNotGiven) {
    static_assert(std::is_aggregate_v<DB_VERSION_INFO>);
    const DB_VERSION_INFO unset;
    const DB_VERSION_INFO expected{60, -1, -1, -1, -1, -1, 60, -1, -1, -1, -1, -1};
    EXPECT_EQ(unset, expected);

    const DB_VERSION_INFO ora{VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 12, 1};
    EXPECT_EQ(ora.dbmsType, 1);
    EXPECT_EQ(ora.majorVersion, 12);
    EXPECT_EQ(ora.minorVersion, 1);
    EXPECT_EQ(ora.subMinorVersion, -1);
    EXPECT_EQ(ora.secondDbmsType, 60);
    EXPECT_EQ(ora.secondExtraVersion, -1);
    EXPECT_NE(ora, unset);
}

}  // namespace
