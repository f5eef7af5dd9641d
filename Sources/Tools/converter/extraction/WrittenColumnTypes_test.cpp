// The columns of a written CREATE TABLE as the target's client reads
// them: names quoted with their quotes doubled, comments and literals that
// spell other columns or tables, parameters with blanks, the character set
// a MySQL-family column names, constraints that are no columns.
#include "extraction/WrittenColumnTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* text;
    bool backquotes;
    std::vector<WrittenColumns::Column> columns;
};

std::string Shown(const std::vector<WrittenColumns::Column>& columns)
{
    std::string text;
    for (const auto& column : columns)
        text += "[" + column.name + "|" + column.type + "|" + column.charset + "]";
    return text;
}

} // namespace

TEST(WrittenColumnTypes, EachColumnsTypeIsReadAsTheTargetsClientReadsTheText)
{
    const Case cases[] = {
        {"-- CREATE TABLE x (y int)\nDROP TABLE IF EXISTS \"s\".\"t\";\n"
         "CREATE TABLE \"s\".\"t\" (\n \"a\"\",b\" VARCHAR(5) NOT NULL,\n \"c\" character varying ( 10 ),\n"
         " \"d\" NUMERIC(10, 2) DEFAULT '(1,' /* , \"e\" int */,\n \"f\" TEXT[],\n"
         " CONSTRAINT \"pk\" PRIMARY KEY (\"a\"\",b\"),\n \"g\" bpchar(3) CHECK (\"g\" <> ')')\n);",
         false,
         {{"a\",b", "VARCHAR(5)", ""},
          {"c", "CHARACTER VARYING(10)", ""},
          {"d", "NUMERIC(10,2)", ""},
          {"f", "TEXT[]", ""},
          {"g", "BPCHAR(3)", ""}}},
        {"CREATE TABLE IF NOT EXISTS `d`.`t``x` (\n `a` varchar(5) CHARACTER SET latin1 COLLATE latin1_bin,"
         " # `z` int,\n `b` TINYTEXT CHARSET utf8mb4 DEFAULT 'it\\'s (,',\n `c` VARBINARY(4),\n"
         " `\"q` DOUBLE PRECISION, KEY `k` (`a`), UNIQUE KEY (`b`(10))) ENGINE=InnoDB;",
         true,
         {{"a", "VARCHAR(5)", "LATIN1"},
          {"b", "TINYTEXT", "UTF8MB4"},
          {"c", "VARBINARY(4)", ""},
          {"\"q", "DOUBLE PRECISION", ""}}},
        {"CREATE TEMPORARY TABLE t (Bare int unsigned zerofill, c char(2) character set ascii)", true,
         {{"Bare", "INT UNSIGNED ZEROFILL", ""}, {"c", "CHAR(2)", "ASCII"}}},
        {"CREATE VIEW v AS SELECT 1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto columns = extraction::WrittenCreateTableColumns(c.text, c.backquotes);
        EXPECT_EQ(Shown(columns), Shown(c.columns));
    }
}

TEST(WrittenColumnTypes, TheTableOptionHoldsAnyName)
{
    const std::vector<WrittenColumns::Column> columns = {{"a:1", "VARCHAR(5)", ""}, {"12:x\n", "", "UTF8MB4"}, {"", "T", ""}};
    std::vector<WrittenColumns::Column> read;
    ASSERT_TRUE(WrittenColumns::Decode(WrittenColumns::Encode(columns), read));
    EXPECT_EQ(Shown(read), Shown(columns));
    EXPECT_FALSE(WrittenColumns::Decode("5:ab", read));
    EXPECT_TRUE(read.empty());
}
