// How a SQLite column is read, from the ODBC code its driver gives the
// declared type and the declared words: the words that make a target number
// type win over the driver's text or date, the bytes codes stay bytes.
#include "manager/SqliteSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SqliteSource, DeclaredWordsGiveTheColumnsReading)
{
    constexpr long kVarchar = 12, kDouble = 8, kNumeric = 2, kInteger = 4, kBit = -7, kDate = 91, kTime = 92,
                   kStamp = 93, kBlob = -4, kText = -1;
    struct Case {
        long code;
        const char* declared;
        SqliteRead read;
        const char* number;  // SqliteNumberTargetType
    };
    const Case cases[] = {
        {kVarchar, "MONEYISH", SqliteRead::Number, "DECIMAL(65,30)"},
        {kVarchar, "FOO", SqliteRead::Number, "DECIMAL(65,30)"},
        {kVarchar, "STRING(12)", SqliteRead::Number, "DECIMAL(12)"},
        {kVarchar, "MONEYISH()", SqliteRead::Number, "DECIMAL()"},
        {kDouble, "NUMERIC", SqliteRead::Number, "DECIMAL(65,30)"},
        {kNumeric, "DECIMAL()", SqliteRead::Number, "DECIMAL()"},
        {kDouble, "DOUBLE PRECISION", SqliteRead::Number, "DOUBLE"},
        {kVarchar, "MYREAL", SqliteRead::Number, "DOUBLE"},
        {kVarchar, "VARCHAR()", SqliteRead::Text, ""},
        {kText, "TEXT", SqliteRead::Text, ""},
        {kVarchar, "NATIVE CHARACTER", SqliteRead::Text, ""},
        {kDate, "DATE", SqliteRead::DateTime, ""},
        {kTime, "TIME", SqliteRead::DateTime, ""},
        {kStamp, "DATETIME", SqliteRead::DateTime, ""},
        {kStamp, "TIMESTAMP", SqliteRead::DateTime, ""},
        {kInteger, "INTEGER", SqliteRead::Plain, ""},
        {kInteger, "POINT", SqliteRead::Plain, ""},
        {kBit, "BOOLEAN", SqliteRead::Plain, ""},
        {kBlob, "BLOB", SqliteRead::Bytes, ""},
        {kBlob, "", SqliteRead::Bytes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.declared) + " " + std::to_string(c.code));
        EXPECT_EQ(SqliteReadOf(c.code, c.declared), c.read);
        EXPECT_EQ(SqliteNumberTargetType(c.declared), c.number);
    }
}

// Every kind but bytes and integers reads a real as its pair, and any other
// value as SqliteTextItem does; an integer column is read by its name.
TEST(SqliteSource, EveryColumnButIntegersAndBytesReadsRealsAsPairs)
{
    const std::string name = "\"a\"\"b\"";
    for (SqliteRead read : {SqliteRead::Text, SqliteRead::Number, SqliteRead::DateTime})
        EXPECT_EQ(SqliteItem(read, name, true), SqliteRealItem(name, true));
    EXPECT_EQ(SqliteItem(SqliteRead::Plain, name, true), name);
    EXPECT_EQ(SqliteItem(SqliteRead::Bytes, name, true), SqliteBytesItem(name, true));
    EXPECT_EQ(SqliteItem(SqliteRead::Bytes, name, false), SqliteBytesItem(name, false));
    EXPECT_NE(SqliteRealItem(name, true).find("typeof(" + name + ") <> 'real'"), std::string::npos);
}

} // namespace
