// Default cleaning: MySQL-family literals stay one literal whatever they
// hold, and only a pair of parentheses that belong together is stripped.
#include "table/defaults/ColumnDefaultValue.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnDefaultValue, MySqlDefaultsBecomeOneLiteral)
{
    struct Case {
        const char* value;
        const char* type;
        bool doubleInner;
        const char* expected;
    } cases[] = {
        {"abc", "VARCHAR(10)", true, "'abc'"},
        {"it's", "VARCHAR(10)", true, "'it''s'"},
        {"a\\' OR 1=1 --", "CHAR(20)", true, "'a\\\\'' OR 1=1 --'"},
        {"'already'", "VARCHAR(10)", true, "'already'"},
        {"x", "ENUM('x','y')", true, "'x'"},
        {"2024-01-02", "DATE", true, "'2024-01-02'"},
        {"CURRENT_TIMESTAMP", "TIMESTAMP", true, "CURRENT_TIMESTAMP"},
        {"current_timestamp()", "DATETIME", true, "current_timestamp()"},
        {"NULL", "DATETIME", true, "NULL"},
        {"now", "DATETIME", true, "now"},
        {"42", "INT", true, "42"},
        {"'Empty_Default'", "VARCHAR(5)", true, "''"},
        {"", "VARCHAR(5)", true, ""},
        // SQLite's driver doubles inner quotes already.
        {"it''s", "TEXT CHAR", false, "'it''s'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VQDBTable::QuoteMySqlDefault(c.value, c.type, c.doubleInner).bytes()), c.expected)
            << c.value << " as " << c.type;
}

TEST(ColumnDefaultValue, OnlyAMatchingOuterPairIsStripped)
{
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"(1)", "1"},
        {"((getdate()))", "(getdate())"},
        {"(a) + (b)", "(a) + (b)"},
        {"('(x')", "'(x'"},
        {"(')')", "')'"},
        {"()", ""},
        {"x", "x"},
        {"(", "("},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VQDBTable::StripOuterParentheses(c.value).bytes()), c.expected) << c.value;
}

} // namespace
