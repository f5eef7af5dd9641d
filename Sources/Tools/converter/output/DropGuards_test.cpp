// Drop options and statements by target, the register of written file
// items, and the section guards of the general import script.
#include "output/testing/OutputHost.h"

#include <gtest/gtest.h>

namespace {

using outputtest::Host;

// Each number stands for an object kind, and kinds without a drop option answer null instead of an
// empty string, so a caller has to check the pointer before printing it.
TEST(DropGuards, OptionNames)
{
    Host d;
    EXPECT_STREQ(d.GetDropOptionName(0), "GENERATE_DROP_TABLE");
    EXPECT_STREQ(d.GetDropOptionName(6), "GENERATE_DROP_PROCEDURES");
    EXPECT_STREQ(d.GetDropOptionName(12), "GENERATE_DROP_USER_DEFINED_TYPES");
    EXPECT_STREQ(d.GetDropOptionName(13), "GENERATE_DROP_VIEWS");
    EXPECT_STREQ(d.GetDropOptionName(16), "GENERATE_DROP_EVENTS");
    for (int type : {1, 10, 11, 17, -1})
        EXPECT_EQ(d.GetDropOptionName(type), nullptr) << type;
}

TEST(DropGuards, DropStatementsByTarget)
{
    // Rows for PostgreSQL, MySQL and SingleStoreDB expect IF EXISTS, while those for Oracle and
    // SQL Server expect a bare DROP. The spelling of the kind matters only in part:
    // "storedprocedure" still becomes PROCEDURE, but the text ends in ";" without the "//" line
    // that the exactly spelled Function and Trigger rows get. An empty kind leaves two spaces
    // after DROP.
    struct Row {
        std::int64_t target;
        const char* delimiter;
        const char* type;
        const char* name;
        const char* expected;
    } rows[] = {
        {VQDB_DB_POSTGRESQL, ";", "Table", "s.t", "DROP TABLE IF EXISTS s.t;\n"},
        {VQDB_DB_POSTGRESQL, "//", "Table", "t", "DROP TABLE IF EXISTS t//\n"},
        // A view that views of an earlier run read goes with them.
        {VQDB_DB_POSTGRESQL, ";", "View", "\"s\".\"v\"", "DROP VIEW IF EXISTS \"s\".\"v\" CASCADE;\n"},
        {VQDB_DB_MySQL, ";", "View", "v", "DROP VIEW IF EXISTS v;\n"},
        {VQDB_DB_MySQL, "//", "StoredProcedure", "p", "DROP PROCEDURE IF EXISTS p\n//\n"},
        {VQDB_DB_MySQL, ";", "storedprocedure", "p", "DROP PROCEDURE IF EXISTS p;\n"},  // kind names are exact
        {VQDB_DB_SingleStoreDB, ";", "Function", "f", "DROP FUNCTION IF EXISTS f;\n//\n"},
        {VQDB_DB_SingleStoreDB, "//", "Function", "f", "DROP FUNCTION IF EXISTS f\n//\n"},
        {VQDB_DB_MySQL, ";", "Trigger", "tr", "DROP TRIGGER IF EXISTS tr;\n//\n"},
        {VQDB_DB_ORA, ";", "Table", "t", "DROP TABLE t;\n"},
        {VQDB_DB_ORA, ";", "STOREDPROCEDURE", "p", "DROP PROCEDURE p;\n"},
        {VQDB_DB_MSSQL, ";", "", "x", "DROP  x;\n"},
    };
    // A new Host for each row keeps the delimiter and target of one row from reaching the next.
    for (const Row& row : rows) {
        Host d;
        d.target = DB_VERSION_INFO{row.target, -1, 8, 0};
        d.SetDelimiter(row.delimiter);
        EXPECT_EQ(d.GenerateDropStatement(row.type, row.name), row.expected) << row.type << " " << row.target;
    }
}

TEST(DropGuards, RegisteredFileItemsOfOtherTypes)
{
    Host d;
    d.m_writtenFileItems[2] = {"v1"};
    // The name stands under type 2 itself, which does not count as taken. Once type 0 holds "v1"
    // as well, the same question for type 2 answers true.
    EXPECT_FALSE(d.IfTargetExists(2, "v1"));
    d.m_writtenFileItems[0] = {"t1", "v1"};
    EXPECT_TRUE(d.IfTargetExists(2, "v1"));
    // Names are compared by exact case.
    EXPECT_FALSE(d.IfTargetExists(2, "V1"));
    EXPECT_FALSE(d.IfTargetExists(0, "t2"));
}

TEST(DropGuards, SectionLabels)
{
    Host d;
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    Vqe::U8CString text;
    d.WriteBLObjectsStartLabel(text, 2);
    d.WriteBLObjectsFinishLabel(text, 2);
    // Type 9 is opened and not closed here, so the expected text ends after its "then" line.
    d.WriteBLObjectsStartLabel(text, 9);
    EXPECT_EQ(text.str(), "if test $import_view -eq 1; then\nfi\nif test $import_business_logic_object -eq 1; then\n");

    d.m_importSystem = IMPORT_SYSTEM_WINDOWS;
    // The label writers append to the text, so it is emptied before each new comparison.
    text.Empty();
    d.WriteBLObjectsStartLabel(text, 9);
    d.WriteBLObjectsFinishLabel(text, 9);
    // The batch form has no block to close: a "true" variable jumps to the import label, and
    // anything else runs into the goto that skips to the endif label written by the finish call.
    EXPECT_EQ(text.str(),
              "\nif \"%import_business_logic_object%\"==\"true\" goto import_business_logic_packages\n"
              "goto endif_import_business_logic_packages\n\n:import_business_logic_packages\n"
              "\n:endif_import_business_logic_packages\n");

    // These types have no guard, so both calls have to leave the text untouched; a start label
    // without its finish would break the script.
    for (int type : {0, 4, 10, 11, 13, 14, 15}) {
        text.Empty();
        d.WriteBLObjectsStartLabel(text, type);
        d.WriteBLObjectsFinishLabel(text, type);
        EXPECT_TRUE(text.IsEmpty()) << type;
    }
}

} // namespace
