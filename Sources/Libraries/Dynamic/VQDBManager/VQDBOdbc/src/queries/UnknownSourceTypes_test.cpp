// The DDL script of a table of an unrecognised DBMS (SQLite, read through
// the generic set) keeps the column types its driver reported, and SQLite
// reads the script back with those types.
#include "queries/testing/StylesheetHarness.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using morvane::testing::StylesheetHarness;

namespace {

const char* kTable =
    "<DatabaseInfo><Table schema=\"\" name=\"products\"><Columns>"
    "<Column name=\"product_id\" nullable=\"0\"><DataType name=\"INTEGER\" type=\"UNKNOWN\" completeName=\"INTEGER\"/></Column>"
    "<Column name=\"title\" nullable=\"0\"><DataType name=\"VARCHAR\" type=\"UNKNOWN\" completeName=\"VARCHAR(200)\"/></Column>"
    "<Column name=\"price\" nullable=\"1\"><DataType name=\"NUMERIC\" type=\"UNKNOWN\" completeName=\"NUMERIC(10,2)\"/></Column>"
    "<Column name=\"picture\" nullable=\"1\"><DataType name=\"BLOB\" type=\"UNKNOWN\" completeName=\"BLOB\"/></Column>"
    "<Column name=\"email\" nullable=\"1\"><DataType name=\"VARCHAR()\" type=\"UNKNOWN\" completeName=\"VARCHAR()\"/></Column>"
    "<Column name=\"sku\" nullable=\"1\"><DataType name=\"VARCHAR()\" type=\"VARCHAR\" precision=\"20\" completeName=\"VARCHAR()\"/></Column>"
    "<Column name=\"cost\" nullable=\"1\"><DataType name=\"NUMERIC()\" type=\"DOUBLE\" precision=\"2\" completeName=\"NUMERIC()\"/></Column>"
    "<Column name=\"odd\" nullable=\"1\"><DataType name=\"\" type=\"UNKNOWN\" completeName=\"\"/></Column>"
    "</Columns></Table></DatabaseInfo>";

} // namespace

TEST(UnknownSourceTypes, TheDriversTypeNamesAreKept)
{
    StylesheetHarness h;
    h.sourceDB = "UNKNOWN";
    h.destDB = "POSTGRESQL";
    std::string ddl;
    ASSERT_NO_THROW(ddl = h.Run(9, kTable));
    EXPECT_NE(ddl.find("product_id INTEGER"), std::string::npos) << ddl;
    EXPECT_NE(ddl.find("title VARCHAR(200)"), std::string::npos) << ddl;
    EXPECT_NE(ddl.find("price NUMERIC(10,2)"), std::string::npos) << ddl;
    EXPECT_NE(ddl.find("picture BLOB"), std::string::npos) << ddl;
    // A size the type tables could not fill leaves no empty list behind.
    EXPECT_NE(ddl.find("email VARCHAR,"), std::string::npos) << ddl;
    // A character type whose length the driver reported keeps it; other
    // types are left without a size the driver may have reported wrongly.
    EXPECT_NE(ddl.find("sku VARCHAR(20),"), std::string::npos) << ddl;
    EXPECT_NE(ddl.find("cost NUMERIC,"), std::string::npos) << ddl;
    // A column without a reported type still gets one.
    EXPECT_NE(ddl.find("odd char"), std::string::npos) << ddl;

    morvane::testing::TempDir folder;
    const auto created = morvane::testing::runProcess(
        {"sqlite3", "-bail", (folder / "t.db").string(), ddl + "\nSELECT name, type FROM pragma_table_info('products');"});
    ASSERT_EQ(created.exitCode, 0) << created.err << ddl;
    EXPECT_EQ(created.out, "product_id|INTEGER\ntitle|VARCHAR(200)\nprice|NUMERIC(10,2)\npicture|BLOB\nemail|VARCHAR\nsku|VARCHAR(20)\ncost|NUMERIC\nodd|char\n");

    // Another source outside the named list still gets "char".
    StylesheetHarness other;
    other.sourceDB = "NETEZZA";
    ASSERT_NO_THROW(ddl = other.Run(9, kTable));
    EXPECT_NE(ddl.find("product_id char"), std::string::npos) << ddl;
}
