// The client character set statement in front of a MySQL-family script's
// first line: the lines keep their numbers, and DELIMITER lines at the top
// stay commands the client reads.
#include "ddl/writers/conventions/WriterConventions.h"

#include <gtest/gtest.h>

namespace {

TEST(WithOpeningOnFirstLine, StandsInFrontOfTheFirstLineThatIsNoDelimiterCommand)
{
    const std::string opening = "SET NAMES utf8mb4; ";
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"CREATE TABLE t (i int);\n", "SET NAMES utf8mb4; CREATE TABLE t (i int);\n"},
        // Nothing that runs: a script of comments and blanks stays so.
        {"", ""},
        {"-- ----Error: line 2\n-- CREATE TABLE t (\n\n  # a note\n", "-- ----Error: line 2\n-- CREATE TABLE t (\n\n  # a note\n"},
        {"-- a comment\nINSERT INTO t VALUES (1);\n", "SET NAMES utf8mb4; -- a comment\nINSERT INTO t VALUES (1);\n"},
        {"DELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END//\n",
         "DELIMITER //\nSET NAMES utf8mb4// CREATE PROCEDURE p() BEGIN SELECT 1; END//\n"},
        {"  delimiter $$\r\nDELIMITER ;;\nSELECT 1;;\n", "  delimiter $$\r\nDELIMITER ;;\nSET NAMES utf8mb4;; SELECT 1;;\n"},
        {"DELIMITER '//'\nSELECT 1//\n", "DELIMITER '//'\nSET NAMES utf8mb4// SELECT 1//\n"},
        // Not a command: a word that only begins like one, and DELIMITER
        // without its argument, which the client refuses as written.
        {"DELIMITERS x\n", "SET NAMES utf8mb4; DELIMITERS x\n"},
        {"DELIMITER \nSELECT 1;\n", "SET NAMES utf8mb4; DELIMITER \nSELECT 1;\n"},
        {"DELIMITER //\nSELECT 1//", "DELIMITER //\nSET NAMES utf8mb4// SELECT 1//"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DDL::WithOpeningOnFirstLine(opening, c.script), c.expected) << c.script;
        // A writer that puts the opening between the script's two parts as
        // it writes them writes the same file.
        const DDL::OpeningPlace place = DDL::OpeningOnFirstLinePlace(opening, c.script);
        std::string written = c.script;
        ASSERT_LE(place.at, written.size()) << c.script;
        written.insert(place.at, place.text);
        EXPECT_EQ(written, c.expected) << c.script;
    }
    EXPECT_EQ(DDL::WithOpeningOnFirstLine("", "DELIMITER //\nSELECT 1//\n"), "DELIMITER //\nSELECT 1//\n");
    EXPECT_TRUE(DDL::OpeningOnFirstLinePlace("", "DELIMITER //\nSELECT 1//\n").text.empty());
    // An opening without a statement's end stands in front of the script.
    EXPECT_EQ(DDL::WithOpeningOnFirstLine("/* x */ ", "SELECT 1;\n"), "/* x */ SELECT 1;\n");
    EXPECT_EQ(DDL::OpeningOnFirstLinePlace("/* x */ ", "SELECT 1;\n").at, 0u);
}

} // namespace
