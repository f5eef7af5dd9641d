// The canonical neutral list and the accessors over the DBMS tables.
#include "datatypes/DataTypeLookups.h"

#include <gtest/gtest.h>

TEST(DataTypeLookups, CanonicalNeutralList)
{
    struct Case {
        const char* name;
        std::int64_t id;
    };
    // The match is exact, so "VARCHAR" gives 1 and "varchar" -1. GUID and UUID share the id 103.
    for (const Case& c : {Case{"VARCHAR", 1}, Case{"NUMERIC", 26}, Case{"DOUBLE", 46}, Case{"MONEY", 59},
                          Case{"GUID", 103}, Case{"UUID", 103}, Case{"INTERVAL DAY() TO SECOND()", 68},
                          Case{"varchar", -1}, Case{"", -1}})
        EXPECT_EQ(VQDB::GetVQDBDataType(c.name), c.id) << c.name;
    // The way back from 103 can name only one of the two, and it is UUID.
    EXPECT_EQ(VQDB::GetVQDBDataTypeName(103), "UUID");
    EXPECT_EQ(VQDB::GetVQDBDataTypeName(-1), "UNKNOWN");
    // 140 has no entry, so each accessor has to give its own default instead of following the null
    // pointer.
    EXPECT_EQ(VQDB::GetVQDBDataTypeName(140), "UNKNOWN");
    EXPECT_EQ(VQDB::GetVQDBDataTypeParams(140), nullptr);
    EXPECT_EQ(VQDB::GetVQDBDataTypeColumnSizePurpose(140), -1);
    EXPECT_EQ(VQDB::GetVQDBDataTypeCreateParams(1), "LENGTH");
    EXPECT_EQ(VQDB::GetVQDBDataTypeCreateParams(140), "");
    EXPECT_FALSE(VQDB::IsVQDBDataTypeScaleValid(140));
    EXPECT_FALSE(VQDB::IsVQDBDataTypePrecScaleFixed(140));
}

TEST(DataTypeLookups, RangeAppendsAndTheNullEntry)
{
    DB_VERSION_INFO access;
    access.dbmsType = VQDB_DB_ACCESS;
    // Starts with one element, so that the checks below show appending rather than replacing.
    VQDB::CArray<const SDataTypeParams*> range{&VQDBHelpers::kNullSDataTypeParams};
    // Lower case works here, unlike in the canonical list, because the name is normalised before
    // the search.
    VQDB::DBMSToVQDBDataTypeRange(access, "number", range);
    ASSERT_EQ(range.size(), 1u + 27u);  // rows 26 to 52, after what was there
    EXPECT_EQ(range[0], &VQDBHelpers::kNullSDataTypeParams);
    EXPECT_STREQ(range[1]->name, "NUMBER");
    EXPECT_STREQ(range[3]->name, "BIT");  // other names inside the range count
    // An unknown name returns before anything is appended, so the size stays 1 + 27 = 28.
    VQDB::DBMSToVQDBDataTypeRange(access, "nonesuch", range);
    EXPECT_EQ(range.size(), 28u);

    EXPECT_TRUE(VQDBHelpers::IsNullSDataTypeParams(VQDBHelpers::kNullSDataTypeParams));
    SDataTypeParams entry = VQDBHelpers::kNullSDataTypeParams;
    entry.name = "REAL";
    EXPECT_FALSE(VQDBHelpers::IsNullSDataTypeParams(entry));  // id -1 alone is a real entry
    // Both accessors get the null entry for this name and must answer with their defaults.
    EXPECT_EQ(VQDB::GetDBMSDataTypeCreateParams(access, "nonesuch", 1), "");
    EXPECT_FALSE(VQDB::IsDBMSDataTypeLeadingPrecisionValid(access, "nonesuch", 1));
}
